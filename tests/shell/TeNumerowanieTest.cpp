// The numbering editor: patterns typed with plain slashes become quoted ones, today's suffix
// follows the pattern, invalid prefixes and patterns are refused without writing, and the next
// number restarts for a new prefix.
#include "ShellFixtures.h"

#include "core/woxTypes.h"
#include "platform/Clock.h"
#include "shell/ui/Numerowanie.h"
#include "shell/ui/Numerowania.h"
#include "shell/woxNumerowanieFormat.h"
#include "store/woxNumerowanie.h"

#include <QComboBox>
#include <QLineEdit>
#include <QSpinBox>
#include <QTableWidget>

namespace {


} // namespace

class NumerowanieTest : public ShellTest {
protected:
    void SetUp() override
    {
        ShellTest::SetUp();
        platform::Clock::setFixed(QDateTime(QDate(2024, 5, 20), QTime(10, 0)));
    }
    void TearDown() override
    {
        platform::Clock::reset();
        ShellTest::TearDown();
    }
};

TEST_F(NumerowanieTest, PatternsGiveTheirSuffixes)
{
    const TDateTime dzien = QDateToDateTime(QDate(2024, 5, 20));
    const QString s = SeparatorSufiksu;
    struct { QString wzorzec, sufiks; } przypadki[] = {
        {QString(), QString()},
        {s + QStringLiteral("mm") + s + QStringLiteral("yy"), QStringLiteral("/05/24")},
        {s + QStringLiteral("mm") + s + QStringLiteral("yyyy"), QStringLiteral("/05/2024")},
        {s + QStringLiteral("yy"), QStringLiteral("/24")},
        {s + QStringLiteral("yyyy"), QStringLiteral("/2024")},
    };
    ASSERT_EQ(WzorceSufiksu().size(), 5);
    for (int i = 0; i < 5; ++i) {
        EXPECT_EQ(WzorceSufiksu()[i], przypadki[i].wzorzec);
        EXPECT_EQ(AktualnySufiks(przypadki[i].wzorzec, dzien), przypadki[i].sufiks) << i;
    }
    EXPECT_EQ(PoprawWzorzecSufiksu(QStringLiteral("mm/yyyy")), QString(QStringLiteral("mm") + s + QStringLiteral("yyyy")));
    EXPECT_EQ(AktualnySufiks(PoprawWzorzecSufiksu(QStringLiteral("mm/yyyy")), dzien), QStringLiteral("05/2024"));
    EXPECT_EQ(PoprawWzorzecSufiksu(s + QStringLiteral("mm/yyyy")), s + QStringLiteral("mm/yyyy"));
    struct { const char* prefiks; QString wzorzec; bool dobry; } formaty[] = {
        {"FV/", s + QStringLiteral("yyyy"), true}, {"", QString(), true}, {"FV", s + QStringLiteral("yyyy"), false},
        {"FV/", QStringLiteral("yyyy"), false},
    };
    for (const auto& f : formaty)
        EXPECT_EQ(FormatNumerowaniaPoprawny(QString::fromUtf8(f.prefiks), f.wzorzec), f.dobry) << f.prefiks;
}

TEST_F(NumerowanieTest, EditorTurnsSlashesQuotedAndWritesTheSeries)
{
    TNumerowanie n(QStringLiteral("Faktury testowe"), QStringLiteral("TEST"), QStringLiteral("FT/"), {}, true, QString());
    TeNumerowanie okno(n);
    EXPECT_EQ(okno.windowTitle(), QStringLiteral("Numerowanie · Faktury testowe"));
    EXPECT_TRUE(okno.lbJakaCena->isVisibleTo(&okno));
    okno.ePrefiks->setText(QStringLiteral("FV/"));
    okno.eWzorzecSufiksu->setEditText(QStringLiteral("mm/yyyy"));
    okno.eWzorzecSufiksuExit();
    EXPECT_EQ(okno.eWzorzecSufiksu->currentText(), QStringLiteral("mm\"/\"yyyy"));
    EXPECT_EQ(okno.eAktualnySufiks->text(), QStringLiteral("05/2024"));
    okno.eWzorzecSufiksu->setEditText(QStringLiteral("\"/\"mm\"/\"yyyy"));
    EXPECT_EQ(okno.eAktualnySufiks->text(), QStringLiteral("/05/2024"));
    okno.lbJakaCena->setCurrentIndex(4);
    okno.bOKClick();
    EXPECT_EQ(n.Prefiks(), QStringLiteral("FV/"));
    EXPECT_EQ(n.WzorzecSufiksu(), QStringLiteral("\"/\"mm\"/\"yyyy"));
    EXPECT_EQ(n.TypCeny(), 4);

    // Refusals keep the series as it was.
    struct { const char* prefiks; const char* wzorzec; const char* blad; } odmowy[] = {
        {"FV", "\"/\"yyyy", "Jeśli chcesz nadać prefiks, musi zostać oddzielony znakiem łamania (/)."},
        {"F\"V/", "\"/\"yyyy", "Prefiks nie może zawierać cudzysłowu."},
        {"FV/", "yyyy", "Sufiks musi być oddzielony znakiem łamania w cudzysłowie (\"/\")."},
    };
    for (const auto& o : odmowy) {
        Komunikaty().clear();
        okno.ePrefiks->setText(QString::fromUtf8(o.prefiks));
        okno.eWzorzecSufiksu->setEditText(QString::fromUtf8(o.wzorzec));
        EXPECT_THROW(okno.bOKClick(), EAbort);
        ASSERT_EQ(Komunikaty().shown.size(), 1);
        EXPECT_TRUE(Komunikaty().shown[0].text.startsWith(QStringLiteral("Nie mogę zaakceptować takiego formatu.")));
        EXPECT_TRUE(Komunikaty().shown[0].text.endsWith(QString::fromUtf8(o.blad))) << Komunikaty().shown[0].text.toStdString();
        EXPECT_EQ(n.Prefiks(), QStringLiteral("FV/"));
    }

    // An empty prefix and pattern are accepted; the next number restarts for them.
    okno.ePrefiks->clear();
    okno.eWzorzecSufiksu->setEditText(QString());
    Komunikaty().clear();
    okno.lbKolejnyClick();
    EXPECT_EQ(n.Prefiks(), QString());
    EXPECT_EQ(okno.eAktualnySufiks->text(), QString());
    ASSERT_EQ(Komunikaty().shown.size(), 1);
    EXPECT_TRUE(Komunikaty().shown[0].text.startsWith(QStringLiteral("Kolejny numer:\r\n")));
    EXPECT_TRUE(Komunikaty().shown[0].text.contains(QStringLiteral("Faktury testowe\r\nNumeracja jest restartowana przy zmianie prefiksu.")));
}

TEST_F(NumerowanieTest, ListMarksInvalidFormatsAndKsefSeries)
{
    TNumerowanie dobra(QStringLiteral("Dobra"), QStringLiteral("T1"), QStringLiteral("D/"), {}, false, QString());
    TNumerowanie zla(QStringLiteral("Zła"), QStringLiteral("T2"), QStringLiteral("Z"), {}, true, QString());
    zla.SetKSEF(true);
    TeNumerowania okno;
    okno.WypelnijNumerowania();
    int wDobrej = -1, wZlej = -1;
    for (int r = 0; r < okno.sgN->rowCount(); ++r) {
        if (okno.sgN->item(r, 1)->text() == QLatin1String("T1"))
            wDobrej = r;
        if (okno.sgN->item(r, 1)->text() == QLatin1String("T2"))
            wZlej = r;
    }
    ASSERT_GE(wDobrej, 0);
    ASSERT_GE(wZlej, 0);
    EXPECT_EQ(okno.sgN->item(wZlej, 3)->text(), QStringLiteral("KSEF · Zła"));
    EXPECT_TRUE(okno.sgN->item(wZlej, 3)->font().bold());
    EXPECT_EQ(okno.sgN->item(wZlej, 4)->background().color(), QColor(255, 214, 74));
    EXPECT_EQ(okno.sgN->item(wDobrej, 4)->background().style(), Qt::NoBrush);
    EXPECT_EQ(okno.sgN->item(wDobrej, 8)->text(), QString());   // no price type
    EXPECT_EQ(okno.sgN->item(wZlej, 8)->text(), QStringLiteral("automatycznie"));
}
