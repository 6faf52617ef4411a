// The active-window history as the application sees it: names and counts of activated
// windows (the message box is counted but names nothing), the program's faces on the
// window's own fonts, and the main window's refresh after every change.
#include "ShellFixtures.h"

#include "core/woxDefs.h"
#include "core/woxStringList.h"
#include "core/woxSystem.h"
#include "shell/ui/woxHistoriaOkien.h"
#include "shell/woxAplikacja.h"
#include "ui/woxAlign.h"
#include "ui/woxMessageBox.h"
#include "ui/woxPanel.h"

#include <QLabel>
#include <QLineEdit>
#include <QTabWidget>
#include <QVBoxLayout>

TEST(WindowFonts, OnlyTheProgramsFacesAreKept)
{
    const struct { const char* przed; const char* po; } przypadki[] = {
        {"Segoe UI", "Segoe UI"}, {"Montserrat", "Montserrat"}, {"IBM Plex Sans", "IBM Plex Sans"},
        {"IBM Plex Sans Condensed", "IBM Plex Sans Condensed"}, {"IBM Plex Mono", "IBM Plex Mono"},
        {"Fira Sans", "Fira Sans"}, {"Gentium Book Plus", "Gentium Book Plus"},
        {"Arial", "Segoe UI"}, {"segoe ui", "Segoe UI"}, {"Fira Sans Condensed", "Segoe UI"}, {"", "Segoe UI"},
    };
    for (const auto& p : przypadki) {
        QFont f(QString::fromUtf8(p.przed), 11);
        f.setBold(true);
        UstawCzcionke(f);
        EXPECT_EQ(f.family(), QString::fromUtf8(p.po)) << p.przed;
        EXPECT_EQ(f.pointSize(), 11);
        EXPECT_TRUE(f.bold());
    }
}

TEST_F(ShellTest, AnActivatedWindowIsNamedCountedAndGetsTheProgramsFaces)
{
    QWidget okno;
    okno.setFont(QFont(QStringLiteral("Arial"), 10));
    auto* zWlasna = new QLabel(QStringLiteral("a"), &okno);
    zWlasna->setFont(QFont(QStringLiteral("Courier"), 9));
    auto* dziedziczy = new QLineEdit(&okno);
    auto* strony = new QTabWidget(&okno);
    auto* strona = new QWidget;
    strona->setFont(QFont(QStringLiteral("Times"), 8));
    strony->addTab(strona, QStringLiteral("s"));
    auto* belka = new TwoxPanel(&okno);
    belka->resize(200, 30);
    SetAlign(belka, alTop);
    auto* duzy = new TwoxPanel(&okno);
    duzy->resize(200, 300);
    SetAlign(duzy, alClient);

    int odswiezenia = 0;
    PodlaczHistorieOkien([&odswiezenia] { ++odswiezenia; });
    WindowCounts().Clear();
    ZmianaAktywnegoOknaUi(&okno);
    TWoxApplication* a = WoxApplication();
    EXPECT_EQ(a->BiezaceOkienko(), QStringLiteral("QWidget"));
    EXPECT_EQ(WindowCounts().Value(QStringLiteral("QWidget")), QStringLiteral("1"));
    EXPECT_EQ(odswiezenia, 1);
    EXPECT_EQ(okno.font().family(), QStringLiteral("Segoe UI"));
    EXPECT_EQ(zWlasna->font().family(), QStringLiteral("Segoe UI"));
    EXPECT_EQ(zWlasna->font().pointSize(), 9) << "the size stays";
    EXPECT_FALSE(dziedziczy->testAttribute(Qt::WA_SetFont)) << "a control that takes its window's font keeps doing so";
    EXPECT_EQ(strona->font().family(), QStringLiteral("Segoe UI"));
    EXPECT_EQ(strona->font().pointSize(), 8);
    EXPECT_EQ(belka->font().family(), QStringLiteral("Segoe UI"));
    EXPECT_FALSE(duzy->testAttribute(Qt::WA_SetFont));

    // the message box is counted but names nothing
    TeWoxMessageBox komunikat(0, QString(), QStringLiteral("Uwaga"));
    ZmianaAktywnegoOknaUi(&komunikat);
    EXPECT_EQ(a->BiezaceOkienko(), QStringLiteral("QWidget"));
    EXPECT_EQ(WindowCounts().Value(QStringLiteral("TeWoxMessageBox")), QStringLiteral("1"));
    ZmianaAktywnegoOknaUi(nullptr);
    EXPECT_EQ(a->PoprzednieOkienko(), QStringLiteral("QWidget"));
    EXPECT_EQ(a->BiezaceOkienko(), QString());
    ZmianaAktywnegoOknaUi(&okno);
    EXPECT_EQ(WindowCounts().Value(QStringLiteral("QWidget")), QStringLiteral("2"));
    EXPECT_EQ(odswiezenia, 4);

    // closing: the history lets go of the application and does nothing more
    ProgramClosing = true;
    ZmianaAktywnegoOknaUi(&okno);
    ProgramClosing = false;
    ZmianaAktywnegoOknaUi(&okno);
    EXPECT_EQ(odswiezenia, 4);
    EXPECT_EQ(WindowCounts().Value(QStringLiteral("QWidget")), QStringLiteral("3"));
}
