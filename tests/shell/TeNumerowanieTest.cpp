// The numbering editor: patterns typed with plain slashes become quoted ones, today's suffix
// follows the pattern, invalid prefixes and patterns are refused without writing, and the next
// number restarts for a new prefix.
#include "ShellFixtures.h"

#include "core/woxTypes.h"
#include "platform/Clock.h"
#include "shell/ui/Numerowanie.h"
#include "shell/ui/Numerowania.h"
#include "shell/woxModuly.h"
#include "shell/woxNumerowania.h"
#include "shell/woxNumerowanieFormat.h"
#include "store/woxNumerowanie.h"

#include "ui/woxGrid.h"
#include "ui/woxGridExport.h"
#include "ui/woxMenuLabel.h"
#include "ui/woxPanelGrida.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QSpinBox>

namespace {

// The row of the series with that ID, -1 when it is not listed.
int wierszNumerowania(TwoxGrid* sg, const QString& id)
{
    // Both bounds are inclusive and the result is a grid row, not a position in the list, so it
    // can go straight to GetCellText or DrawDataCell. Column 1 holds the ID. Sorting or refilling
    // moves the rows, so look the row up again afterwards.
    for (int r = sg->FirstDataRow(); r <= sg->LastDataRow(); ++r)
        if (sg->GetCellText(1, r, true) == id)
            return r;
    return -1;
}

// The series of the program's list (a freed one leaves an empty place).
int liczbaSerii()
{
    int n = 0;
    // dynamic_cast gives null for an empty place, which adds 0, so Count() may be larger than the
    // result. The list is shared by the program: it also holds series made outside the calling
    // test.
    for (int i = 0; i < ListaNumeracji().Count(); ++i)
        n += dynamic_cast<TNumerowanie*>(ListaNumeracji()[i]) ? 1 : 0;
    return n;
}

} // namespace

// The clock stands at 20 May 2024, 10:00 during each test, so a suffix made from today's date is a
// constant: mm is 05, yy is 24, yyyy is 2024. Changing the date here changes the suffixes expected
// in the editor test.
class NumerowanieTest : public ShellTest {
protected:
    void SetUp() override
    {
        ShellTest::SetUp();
        platform::Clock::setFixed(QDateTime(QDate(2024, 5, 20), QTime(10, 0)));
    }
    void TearDown() override
    {
        // The fixed time is set through a static call and would outlast the test, so it has to be
        // given back here.
        platform::Clock::reset();
        ShellTest::TearDown();
    }
};

TEST_F(NumerowanieTest, PatternsGiveTheirSuffixes)
{
    // The day is handed to AktualnySufiks explicitly, so this test does not read the fixed clock.
    const TDateTime dzien = QDateToDateTime(QDate(2024, 5, 20));
    const QString s = SeparatorSufiksu;
    // The rows stand in the order of WzorceSufiksu(), because both are compared by index. The
    // separator is a slash within double quotes, which the date format copies literally:
    // "/"mm"/"yy on 20 May 2024 gives /05/24.
    struct { QString wzorzec, sufiks; } przypadki[] = {
        {QString(), QString()},
        {s + QStringLiteral("mm") + s + QStringLiteral("yy"), QStringLiteral("/05/24")},
        {s + QStringLiteral("mm") + s + QStringLiteral("yyyy"), QStringLiteral("/05/2024")},
        {s + QStringLiteral("yy"), QStringLiteral("/24")},
        {s + QStringLiteral("yyyy"), QStringLiteral("/2024")},
    };
    // This must stop the test on a mismatch, as the loop below indexes both lists up to 4.
    ASSERT_EQ(WzorceSufiksu().size(), 5);
    for (int i = 0; i < 5; ++i) {
        EXPECT_EQ(WzorceSufiksu()[i], przypadki[i].wzorzec);
        EXPECT_EQ(AktualnySufiks(przypadki[i].wzorzec, dzien), przypadki[i].sufiks) << i;
    }
    EXPECT_EQ(PoprawWzorzecSufiksu(QStringLiteral("mm/yyyy")), QString(QStringLiteral("mm") + s + QStringLiteral("yyyy")));
    EXPECT_EQ(AktualnySufiks(PoprawWzorzecSufiksu(QStringLiteral("mm/yyyy")), dzien), QStringLiteral("05/2024"));
    // A pattern that already has a quoted separator comes back untouched, even with a plain slash
    // further on. The correction therefore does not work slash by slash: mm/yyyy is changed,
    // "/"mm/yyyy is not.
    EXPECT_EQ(PoprawWzorzecSufiksu(s + QStringLiteral("mm/yyyy")), s + QStringLiteral("mm/yyyy"));
    // Each half is judged on its own and may be empty. A prefix that is given must end with a
    // slash, so FV/ passes and FV does not; a pattern that is given must begin with the quoted
    // separator, so a bare yyyy fails even beside a good prefix.
    struct { const char* prefiks; QString wzorzec; bool dobry; } formaty[] = {
        {"FV/", s + QStringLiteral("yyyy"), true}, {"", QString(), true}, {"FV", s + QStringLiteral("yyyy"), false},
        {"FV/", QStringLiteral("yyyy"), false},
    };
    for (const auto& f : formaty)
        EXPECT_EQ(FormatNumerowaniaPoprawny(QString::fromUtf8(f.prefiks), f.wzorzec), f.dobry) << f.prefiks;
}

TEST_F(NumerowanieTest, EditorTurnsSlashesQuotedAndWritesTheSeries)
{
    // The fifth argument, true here, is what makes the price type label visible in the editor. The
    // series is declared before the window because the window writes into it, and locals are
    // destroyed in reverse order.
    TNumerowanie n(QStringLiteral("Faktury testowe"), QStringLiteral("TEST"), QStringLiteral("FT/"), {}, true, QString());
    TeNumerowanie okno(n);
    EXPECT_EQ(okno.windowTitle(), QStringLiteral("Numerowanie · Faktury testowe"));
    EXPECT_TRUE(okno.lbJakaCena->isVisibleTo(&okno));
    okno.ePrefiks->setText(QStringLiteral("FV/"));
    okno.eWzorzecSufiksu->setEditText(QStringLiteral("mm/yyyy"));
    // The exit handler is called by hand, since setting the text moves no focus. It is the step
    // that rewrites mm/yyyy as mm"/"yyyy in the field.
    okno.eWzorzecSufiksuExit();
    EXPECT_EQ(okno.eWzorzecSufiksu->currentText(), QStringLiteral("mm\"/\"yyyy"));
    EXPECT_EQ(okno.eAktualnySufiks->text(), QStringLiteral("05/2024"));
    okno.eWzorzecSufiksu->setEditText(QStringLiteral("\"/\"mm\"/\"yyyy"));
    // No exit handler ran this time: the suffix field follows each change of the pattern text by
    // itself.
    EXPECT_EQ(okno.eAktualnySufiks->text(), QStringLiteral("/05/2024"));
    okno.lbJakaCena->SetMenuIndex(4);
    // Until this call the values live only in the editor's fields; OK checks them and copies
    // prefix, pattern and price type to the series.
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
        // Cleared in each round, so that the count of 1 below covers this refusal alone.
        Komunikaty().clear();
        okno.ePrefiks->setText(QString::fromUtf8(o.prefiks));
        okno.eWzorzecSufiksu->setEditText(QString::fromUtf8(o.wzorzec));
        // A refusal shows its message first and then leaves bOKClick by throwing EAbort. The FV/
        // expected below is the value stored by the accepted OK above.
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
    // OK is not pressed here, yet the series ends up with the empty prefix: asking for the next
    // number first writes the editor's fields to the series.
    okno.lbKolejnyClick();
    EXPECT_EQ(n.Prefiks(), QString());
    EXPECT_EQ(okno.eAktualnySufiks->text(), QString());
    ASSERT_EQ(Komunikaty().shown.size(), 1);
    EXPECT_TRUE(Komunikaty().shown[0].text.startsWith(QStringLiteral("Kolejny numer:\r\n")));
    EXPECT_TRUE(Komunikaty().shown[0].text.contains(QStringLiteral("Faktury testowe\r\nNumeracja jest restartowana przy zmianie prefiksu.")));
}

TEST_F(NumerowanieTest, ListMarksInvalidFormatsAndKsefSeries)
{
    // Constructing a series is enough to put it on the program's list, so both must exist before
    // the window is filled. The prefix Z has no slash, which makes the second one invalid.
    TNumerowanie dobra(QStringLiteral("Dobra"), QStringLiteral("T1"), QStringLiteral("D/"), {}, false, QString());
    TNumerowanie zla(QStringLiteral("Zła"), QStringLiteral("T2"), QStringLiteral("Z"), {}, true, QString());
    zla.SetKSEF(true);
    TeNumerowania okno;
    okno.WypelnijNumerowania();
    TwoxGrid* sg = okno.sgN;
    const int wDobrej = wierszNumerowania(sg, QStringLiteral("T1"));
    const int wZlej = wierszNumerowania(sg, QStringLiteral("T2"));
    ASSERT_GE(wDobrej, 0);
    ASSERT_GE(wZlej, 0);
    EXPECT_EQ(sg->GetCellText(3, wZlej, true), QStringLiteral("KSEF · Zła"));
    EXPECT_EQ(sg->GetCellText(8, wDobrej, true), QString());   // no price type
    EXPECT_EQ(sg->GetCellText(8, wZlej, true), QStringLiteral("automatycznie"));

    // The marks are the cell colours of rows other than the current one.
    struct Komorka {
        QColor tlo, tekst;
        QFont styl;
    };
    // DrawDataCell hands the colours and the font back through its last three arguments, so a
    // cell's look can be read without showing the window. A colour it leaves unset stays an
    // invalid QColor, which differs from the yellow.
    const auto komorka = [sg](int kol, int wiersz) {
        Komorka k;
        sg->DrawDataCell(kol, wiersz, 0, k.tlo, k.tekst, k.styl);
        return k;
    };
    const QColor zolty(255, 214, 74);
    sg->SelectObject(&dobra);
    EXPECT_TRUE(komorka(3, wZlej).styl.bold());
    EXPECT_FALSE(komorka(3, wDobrej).styl.bold());
    // The format is marked as a pair: only the prefix Z is at fault, yet columns 4 and 5 both turn
    // yellow.
    for (int kol : {4, 5}) {
        EXPECT_EQ(komorka(kol, wZlej).tlo, zolty) << kol;
        EXPECT_NE(komorka(kol, wDobrej).tlo, zolty) << kol;
    }
    EXPECT_NE(komorka(3, wZlej).tlo, zolty) << "only the prefix and the pattern are marked";
    sg->SelectObject(&zla);
    EXPECT_NE(komorka(4, wZlej).tlo, zolty) << "the current row shows the selection, not the mark";
}

TEST_F(NumerowanieTest, ListIsTheProgramsListGrid)
{
    UtworzNumerowania();   // the program's own series, as after the start
    TNumerowanie a(QStringLiteral("Alfa"), QStringLiteral("A1"), QStringLiteral("A/"), {}, false, QString());
    TNumerowanie b(QStringLiteral("Beta"), QStringLiteral("B1"), QStringLiteral("B/"), {}, false, QString());
    // a series of a package of its own, outside the catalogue's descriptions
    int pakiet = 1;
    // Package numbers may have gaps, so this takes the first one from 1 up that has a name; the
    // bound of 100 ends the search if none has.
    while (pakiet < 100 && NazwaPakietuNr(pakiet).isEmpty())
        ++pakiet;
    ASSERT_FALSE(NazwaPakietuNr(pakiet).isEmpty());
    b.SetRuviro(pakiet);
    TeNumerowania okno;
    okno.resize(1200, 600);
    // Called directly because the window is never shown; this fills the grid, so the series and
    // their package must be set before it.
    okno.FormShow();
    TwoxGrid* sg = okno.sgN;
    EXPECT_EQ(sg->ColumnHeaders(), (QStringList{QStringLiteral("Lp"), QStringLiteral("ID"), QStringLiteral("Ruviro"),
                                                QStringLiteral("Opis"), QStringLiteral("Prefiks"), QStringLiteral("Wzorzec"),
                                                QStringLiteral("Sufiks"), QStringLiteral("Numer bieżący"),
                                                QStringLiteral("Typ ceny")}));
    EXPECT_EQ(sg->FixedFooters(), 1) << "one footer row";
    EXPECT_TRUE(sg->ColorBands());
    EXPECT_EQ(sg->DefaultRowHeight(), 31);
    EXPECT_EQ(sg->DataRowCount(), liczbaSerii());
    // "Ruviro" names the series' package; a series outside the catalogue has none
    EXPECT_EQ(sg->GetCellText(2, wierszNumerowania(sg, QStringLiteral("KSEF-VAT")), true), QStringLiteral("Faktury i KSeF"));
    EXPECT_EQ(sg->GetCellText(2, wierszNumerowania(sg, QStringLiteral("A1")), true), QString());
    EXPECT_EQ(sg->GetCellText(2, wierszNumerowania(sg, QStringLiteral("B1")), true), NazwaPakietuNr(pakiet));
    // The Lp text is the grid row number and a dot, so a series in row 3 shows "3.".
    EXPECT_EQ(sg->GetCellText(0, wierszNumerowania(sg, QStringLiteral("A1")), true),
              QString::number(wierszNumerowania(sg, QStringLiteral("A1"))) + QLatin1Char('.'));

    // Sorting by a column reorders the rows.
    ASSERT_TRUE(sg->GetCanSort());
    // The second argument is the descending flag: true puts B1 above A1, false puts A1 first.
    ASSERT_TRUE(sg->SortByColumn(1, true, false));
    EXPECT_LT(wierszNumerowania(sg, QStringLiteral("B1")), wierszNumerowania(sg, QStringLiteral("A1")));
    sg->SortByColumn(1, false, false);
    EXPECT_LT(wierszNumerowania(sg, QStringLiteral("A1")), wierszNumerowania(sg, QStringLiteral("B1")));

    // The popup: the window's items with their keys, the standard ones of every list around them.
    ASSERT_EQ(sg->PopupMenu, okno.pm);
    EXPECT_EQ(okno.miZmien->shortcut(), QKeySequence(Qt::ALT | Qt::Key_Return));
    EXPECT_EQ(okno.miKolejnyNumer->shortcut(), QKeySequence(Qt::Key_Space));
    QStringList pozycje;
    for (QAction* a : okno.pm->actions())
        if (!a->isSeparator())
            pozycje << a->text();
    EXPECT_TRUE(pozycje.contains(QStringLiteral("Zmień")));
    EXPECT_TRUE(pozycje.contains(QStringLiteral("Pokaż kolejny numer")));
    EXPECT_TRUE(pozycje.contains(QStringLiteral("Tabela... »"))) << pozycje.join(QLatin1Char('|')).toStdString();
    ASSERT_TRUE(bool(sg->OnFunkcjeTabeli)) << "a right click on a header opens the table functions";
    EXPECT_EQ(okno.panelGrida->Grid(), sg);

    // The export takes the rows as the grid shows them.
    QStringList linie;
    TwoxGridExport(sg).Eksportuj(linie, TwoxGridExport::ekCsv);
    // One header line and one line for each series is the least the export may give; further lines
    // are allowed.
    ASSERT_GE(linie.size(), 1 + liczbaSerii());
    EXPECT_TRUE(linie.first().contains(QStringLiteral("PREFIKS"), Qt::CaseInsensitive)) << linie.first().toStdString();
    EXPECT_TRUE(linie.join(QLatin1Char('\n')).contains(QStringLiteral("Beta")));

    // The column choices are kept for the window.
    TMoznaZapisacKolumny klucz;
    // The grid asks its window through this object, which comes back with the permission and the
    // key. The key ends with the window's class name, which keeps its columns apart from those of
    // other lists.
    sg->MayWriteColumns(klucz);
    EXPECT_TRUE(klucz.MayWrite);
    EXPECT_EQ(klucz.Key, QStringLiteral("SOFTWARE\\WOX\\TeNumerowania"));
}

TEST_F(NumerowanieTest, SpaceOnTheListShowsTheNextNumber)
{
    TNumerowanie a(QStringLiteral("Alfa"), QStringLiteral("A1"), QStringLiteral("A/"), {}, false, QString());
    TNumerowanie b(QStringLiteral("Beta"), QStringLiteral("B1"), QStringLiteral("B/"), {}, false, QString());
    TeNumerowania okno;
    okno.FormShow();
    // Beta is chosen explicitly so that the message proves the current row was used.
    okno.sgN->SelectObject(&b);
    Komunikaty().clear();
    QKeyEvent spacja(QEvent::KeyPress, Qt::Key_Space, Qt::NoModifier, QStringLiteral(" "));
    // sendEvent delivers the key straight to the grid and bypasses Qt's shortcut handling, so the
    // popup item's Space shortcut alone would not pass this test.
    QApplication::sendEvent(okno.sgN, &spacja);
    ASSERT_EQ(Komunikaty().shown.size(), 1);
    const QString tekst = Komunikaty().shown[0].text;
    EXPECT_TRUE(tekst.startsWith(QStringLiteral("Kolejny numer:"))) << tekst.toStdString();
    EXPECT_TRUE(tekst.contains(QStringLiteral("\r\nBeta\r\n"))) << "the number of the chosen series";
    EXPECT_FALSE(tekst.contains(QStringLiteral("Alfa")));
    EXPECT_EQ(b.Prefiks(), QStringLiteral("B/")) << "showing the number changes nothing";

    // Another key is the grid's own: Down moves to the next row, no message.
    Komunikaty().clear();
    okno.sgN->SelectObject(&a);
    QKeyEvent litera(QEvent::KeyPress, Qt::Key_X, Qt::NoModifier, QStringLiteral("x"));
    QApplication::sendEvent(okno.sgN, &litera);
    EXPECT_TRUE(Komunikaty().shown.isEmpty());
}
