// The calendar and the day plan on the documents' fixture (Monday 15 June 2026): which cell
// holds a record (year, month and day layouts, the hour rows, a weekly entry, finished orders),
// the colours of rows and days, the weeks of a quarter and of a January that starts in the
// year before, the kept period kind; the plan's rows of entries and of other modules'
// records, its refusal to delete those, its reminders mode and its iCalendar export.
#include "DokumentyFixture.h"

#include "core/woxDaty.h"
#include "core/woxFileInfo.h"
#include "core/woxJoin.h"
#include "core/woxKalendarz.h"
#include "core/woxReg.h"
#include "modules/medical/wox_dm_Gabinet.h"
#include "modules/office/Terminarz_dm.h"
#include "modules/office/ui/PlanDnia.h"
#include "modules/office/ui/Terminarz.h"
#include "modules/office/woxDef_Sprawy.h"
#include "modules/workshop/wox_Dm_Warsztat.h"
#include "modules/workshop/wox_dm_Serwis.h"
#include "registers/woxUzytkownik.h"
#include "shell/woxAplikacja.h"
#include "store/WoxList.h"
#include "store/woxBazaX1.h"
#include "store/woxBazy.h"
#include "ui/WoxBelkaFiltrujaca.h"
#include "ui/woxClickableLabel.h"
#include "ui/woxGrid.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QMap>
#include <QMenu>
#include <QPlainTextEdit>

namespace {

// With the hour and minute left out the result is midnight, so one helper gives both the plain
// days that DataKomorki returns for year and month cells and the full times of records: tdz(2026,
// 6, 15) is the day, tdz(2026, 6, 15, 9, 40) a moment in it.
TDateTime tdz(int r, int m, int d, int h = 0, int min = 0) { return EncodeDateTime(r, m, d, h, min); }

// Fixture for both windows. The hooks, the current program and the stores are shared by the whole
// process, so SetUp keeps the earlier values and TearDown puts them back. Some tests install hooks
// that capture their own local variables by reference; such a hook must not outlive its test, so a
// test that replaces another global hook needs it saved and restored here too.
class TerminarzOknaTest : public DokumentyTest {
protected:
    // The base fixture comes first, then the registrations of the modules whose records the tests
    // put in stores. The earlier program number and hooks are read before anything replaces them;
    // read later, they would hold this fixture's own values and TearDown would restore nothing.
    void SetUp() override
    {
        DokumentyTest::SetUp();
        ZarejestrujKlaseUzytkownika();
        ZarejestrujTerminarz();
        ZarejestrujSprawy();
        ZarejestrujWarsztat();
        ZarejestrujSerwis();
        ZarejestrujGabinet();
        // the other modules' records join the day lists: the suite's program holds every trade
        opcja(236, true);
        dawnyProgram_ = WoxApplication()->CurProg();
        WoxApplication()->SetCurProg(1);
        dawnyDialog_ = FileDialogHook;
        dawneHaki_ = TerminarzHooks;
        dawnyWydruk_ = TwoxGrid::TablePrintHook;
        // Stands in for the printing of a grid: the call is noted in wydruki and 1 is returned.
        // The lambda holds this fixture's address, so the previous hook has to be back before the
        // fixture is destroyed.
        TwoxGrid::TablePrintHook = [this](TwoxGrid*, const QString& nazwa, const QString& tytul, int opcja) {
            wydruki << JoinValues(QStringLiteral("|"), {nazwa, tytul, QString::number(opcja)}, jvKeepEmpty);
            return 1;
        };
    }
    // Hooks go back first, then the stores are deleted by number so that records of one test do
    // not show up in the day lists of the next, and the base fixture is taken down last, mirroring
    // SetUp. A test that fills a further store needs its number in this list.
    void TearDown() override
    {
        WoxApplication()->SetCurProg(dawnyProgram_);
        FileDialogHook = dawnyDialog_;
        TerminarzHooks = dawneHaki_;
        TwoxGrid::TablePrintHook = dawnyWydruk_;
        for (int numer : {BazaTerminarzaNumer, BazaSprawNumer, BazaZlecenWarsztatowychNumer, BazaZlecenSerwisowychNumer,
                          BazaZlecenSerwisowych2Numer, BazaPacjentowNumer, BazaWizytNumer})
            delete BazaX1WgNumeru(numer);
        ZapomnijDomyslnegoUzytkownika();
        DokumentyTest::TearDown();
    }

    // The text is read as UTF-8, so Polish letters in a literal survive. The entry goes straight
    // into the scheduler's store and the tests do not delete it; the returned pointer serves to
    // set repetition, marks or deletion, which the tests mostly do before a window collects its
    // records.
    TTerminarz* wpis(const char* co, TDateTime kiedy)
    {
        auto* t = new TTerminarz();
        t->SetCo(QString::fromUtf8(co));
        t->SetData(kiedy);
        BazaTerminarza()->AddItem(t);
        return t;
    }
    // The order date is fixed at 1 June 2026, 8:15. The week view of the day plan test expects
    // exactly this hour for an order due after the first day, so changing it here breaks that
    // check.
    TWarsztat* zlecenie(const char* numer, TDateTime termin, bool zakonczone)
    {
        auto* z = new TWarsztat();
        z->SetNumer(QString::fromUtf8(numer));
        z->SetDataZlecenia(tdz(2026, 6, 1, 8, 15));
        z->SetTerminWykonania(termin);
        z->SetZakonczone(zakonczone);
        BazaZlecenWarsztatowych()->AddItem(z);
        return z;
    }
    // Each call makes its own patient, Anna Nowak, and stores it before the visit that refers to
    // it by GUID; the plan's "Nowak Anna" comes from that link. Passing 0 as kontakt means no next
    // contact, as the month tests do, while the day plan test gives one to see which of the two
    // dates is shown.
    TWizyta* wizyta(TDateTime data, TDateTime kontakt)
    {
        auto* p = new TPacjent();
        p->Odbiorca()->SetImie(QStringLiteral("Anna"));
        p->Odbiorca()->SetNazwisko(QStringLiteral("Nowak"));
        BazaPacjentow()->AddItem(p);
        auto* w = new TWizyta();
        w->Set_GUIDPacjenta(p->sGUID());
        w->SetData(data);
        w->SetNazwa(QStringLiteral("Kontrola"));
        w->SetNastepnyKontakt(kontakt);
        BazaWizyt()->AddItem(w);
        return w;
    }
    // The bar on the period of the kind that holds the day.
    static void okres(TWoxBelkaFiltrujaca* belka, TwoxTypOkresu typ, TDateTime dzien)
    {
        // The range is first set to the single day and the kind is chosen after it, so the period
        // is built around that day and not around whatever the bar held before. For 17 June 2026,
        // a Wednesday, and tzTydzien the view starts on Monday 15 June.
        belka->UstawOkres(dzien, dzien);
        belka->SetTypOkresu(typ);
    }
    // Column first, then row, the same order as DataKomorki. Row 0 is the header and column 1 the
    // calendar's row captions, so the first calendar cell that can hold a day is (2, 1).
    static QString komorka(TwoxGrid* g, int kol, int wiersz) { return g->GetCellText(kol, wiersz, true); }
    // With WOX_SCREENSHOTS=<folder> set, the window is saved there under the name.
    static void zrzut(QWidget& okno, const char* nazwa)
    {
        // An unset or empty variable ends the helper here, so an ordinary run writes no pictures.
        const QByteArray folder = qgetenv("WOX_SCREENSHOTS");
        if (folder.isEmpty())
            return;
        QDir().mkpath(QString::fromLocal8Bit(folder));
        // Pending layout and paint events are handled before the grab, otherwise the picture could
        // show the window as it was before the last change of period.
        QApplication::processEvents();
        okno.grab().save(QString::fromLocal8Bit(folder) + QLatin1Char('/') + QString::fromLatin1(nazwa));
    }

    TFileDialogHook dawnyDialog_;
    quint8 dawnyProgram_ = 0;
    TTerminarzHooks dawneHaki_;
    std::function<int(TwoxGrid*, const QString&, const QString&, int)> dawnyWydruk_;
    QStringList wydruki;   // name|title|option of each printed table
};

} // namespace

// ---- Calendar ----

TEST_F(TerminarzOknaTest, RokZaczynaStyczenOdCzwartegoWierszaAKoloryIdaZaDniami)
{
    // New Year's Day is chosen because it is a holiday on a Thursday: the same cell then tests the
    // offset of the month's first row, the text of an entry and the holiday colour.
    wpis("Nowy rok", tdz(2026, 1, 1, 10, 0));
    TeTerminarz w;
    w.show();
    okres(w.belka, tzRok, tdz(2026, 6, 15));
    // The captions are counted from 0 and the grid's columns from 1, so caption 1, January,
    // belongs to column 2 and caption 12, December, to column 13.
    ASSERT_EQ(w.NaglowkiKolumn().size(), 13);
    EXPECT_EQ(w.NaglowkiKolumn().first(), QStringLiteral("dzień"));
    EXPECT_EQ(w.NaglowkiKolumn().at(1), QStringLiteral("styczeń"));
    EXPECT_EQ(w.NaglowkiKolumn().last(), QStringLiteral("grudzień"));
    EXPECT_EQ(w.sg->RowCount(), 39) << "a header and 38 rows";
    // 1 January 2026 is a Thursday; 1 February a Sunday
    EXPECT_EQ(w.DataKomorki(2, 3), 0);
    // In the year layout a month sits in column month + 1 and a day in row weekday of the 1st
    // (Monday = 1) + day - 1. January 2026 starts on a Thursday, so the 1st is in row 4 and the
    // 31st in 4 + 30 = 34; February starts on a Sunday, so its 1st is in row 7. A month of 31 days
    // starting on a Sunday reaches row 37, which still fits in the 38 rows.
    EXPECT_EQ(w.DataKomorki(2, 4), tdz(2026, 1, 1));
    EXPECT_EQ(w.DataKomorki(2, 34), tdz(2026, 1, 31));
    EXPECT_EQ(w.DataKomorki(2, 35), 0);
    EXPECT_EQ(w.DataKomorki(3, 7), tdz(2026, 2, 1));
    EXPECT_EQ(w.DataKomorki(14, 4), 0) << "no column after December";
    EXPECT_EQ(komorka(w.sg, 1, 1), QStringLiteral("poniedziałek"));
    EXPECT_EQ(komorka(w.sg, 1, 7), QStringLiteral("niedziela"));
    EXPECT_EQ(komorka(w.sg, 1, 8), QStringLiteral("poniedziałek"));
    // A cell with records reads day, count in brackets, then their text. A day without records is
    // its number alone and a cell outside the month is empty, which the next lines tell apart.
    EXPECT_TRUE(komorka(w.sg, 2, 4).startsWith(QStringLiteral("1 · (1) "))) << komorka(w.sg, 2, 4).toStdString();
    EXPECT_TRUE(komorka(w.sg, 2, 4).contains(QStringLiteral("Nowy rok")));
    EXPECT_EQ(komorka(w.sg, 2, 5), QStringLiteral("2"));
    EXPECT_EQ(komorka(w.sg, 2, 3), QString());

    struct Przypadek {
        const char* opis;
        int kol, wiersz, indeks;
    };
    // Index 0 is a Sunday caption or a cell without a day, 1 a working day, 6 Saturday, 7 Sunday
    // and 8 a holiday. The holiday wins over the weekday: 1 January is a Thursday and 11 November
    // a Wednesday, yet both give 8 and not 1. The captions repeat weekly, so row 14 is a Sunday
    // again.
    for (const Przypadek& p : {
             Przypadek {"nagłówek niedzieli", 1, 7, 0}, Przypadek {"nagłówek poniedziałku", 1, 1, 1},
             Przypadek {"nagłówek soboty", 1, 6, 6}, Przypadek {"nagłówek drugiej niedzieli", 1, 14, 0},
             Przypadek {"1 stycznia, święto", 2, 4, 8}, Przypadek {"2 stycznia, piątek", 2, 5, 1},
             Przypadek {"3 stycznia, sobota", 2, 6, 6}, Przypadek {"4 stycznia, niedziela", 2, 7, 7},
             Przypadek {"komórka bez dnia", 2, 1, 0}, Przypadek {"11 listopada, środa i święto", 12, 17, 8},
         })
        EXPECT_EQ(w.IndeksKoloru(p.kol, p.wiersz), p.indeks) << p.opis;
    EXPECT_EQ(w.DataKomorki(12, 17), tdz(2026, 11, 11)) << "1 November 2026 is a Sunday";
    EXPECT_EQ(w.KolorTla(0), QColor(242, 242, 242));
    EXPECT_EQ(w.KolorCzcionki(0), QColor(203, 63, 26));
    EXPECT_TRUE(w.Pogrubienie(0));
    EXPECT_EQ(w.KolorTla(1), QColor(Qt::white));
    EXPECT_FALSE(w.Pogrubienie(6));
    EXPECT_TRUE(w.Pogrubienie(8));
    EXPECT_EQ(w.KolorCzcionki(8), QColor(Qt::white));
    // Only the order of the shades is held, through their red part: Saturday below the caption's
    // 242, Sunday below Saturday, a holiday below Sunday. The exact tints may change as long as
    // that order stays.
    EXPECT_LT(w.KolorTla(8).red(), w.KolorTla(7).red());
    EXPECT_LT(w.KolorTla(7).red(), w.KolorTla(6).red());
    EXPECT_LT(w.KolorTla(6).red(), 242);
}

// In the day layout an hour h sits in row h + 1, which makes 24 rows and a header. The entry of
// 9:40 belongs to row 10 and the one of exactly 10:00 to row 11. The entry at 9:40 on the next day
// is there to show that the date counts as well as the hour: with it the cell would read (2).
TEST_F(TerminarzOknaTest, DzienLiczyWpisO940WWierszuGodziny9AKlikniecieGoPokazuje)
{
    wpis("Spotkanie z klientem", tdz(2026, 6, 15, 9, 40));
    wpis("Telefon do banku", tdz(2026, 6, 15, 10, 0));
    wpis("Jutro", tdz(2026, 6, 16, 9, 40));
    TeTerminarz w;
    w.show();
    okres(w.belka, tzDzien, tdz(2026, 6, 15));
    ASSERT_EQ(w.NaglowkiKolumn().size(), 2);
    EXPECT_EQ(w.NaglowkiKolumn().first(), QStringLiteral("godzina"));
    EXPECT_EQ(w.sg->RowCount(), 25);
    EXPECT_EQ(komorka(w.sg, 1, 10), QStringLiteral("9:00 - 9:59"));
    EXPECT_EQ(komorka(w.sg, 1, 1), QStringLiteral("0:00 - 0:59"));
    // The two moments are compared in the form DateTimeText writes, so the check is about the date
    // and hour and not about the last digits of a day's fraction.
    EXPECT_EQ(DateTimeText(1, w.DataKomorki(2, 10)), DateTimeText(1, tdz(2026, 6, 15, 9, 0)));
    EXPECT_TRUE(komorka(w.sg, 2, 10).startsWith(QStringLiteral("9:00 · (1) "))) << komorka(w.sg, 2, 10).toStdString();
    EXPECT_TRUE(komorka(w.sg, 2, 10).contains(QStringLiteral("Spotkanie")));
    EXPECT_FALSE(komorka(w.sg, 2, 10).contains(QStringLiteral("Telefon")));
    EXPECT_TRUE(komorka(w.sg, 2, 11).contains(QStringLiteral("Telefon"))) << "a full hour opens its own row";
    EXPECT_EQ(komorka(w.sg, 2, 9), QStringLiteral("8:00"));
    // hour headers: the working hours plain, the night grey
    EXPECT_EQ(w.IndeksKoloru(1, 7), 1);
    // Rows 7 and 19 are the first and last working hours, 6:00 - 6:59 and 18:00 - 18:59. Rows 6
    // and 20, the hours 5 and 19, are already grey, so both edges are checked from each side.
    EXPECT_EQ(w.IndeksKoloru(1, 19), 1);
    EXPECT_EQ(w.IndeksKoloru(1, 6), 0);
    EXPECT_EQ(w.IndeksKoloru(1, 20), 0);

    // The handler works on the focused cell, so the focus is set first and sgClick is then called
    // directly, without a mouse event.
    w.sg->FocusCell(2, 10, true);
    w.sgClick();
    EXPECT_TRUE(w.mLista->toPlainText().contains(QStringLiteral("Spotkanie"))) << w.mLista->toPlainText().toStdString();
    // The text of the previous click is still in mLista at this point, so the empty result proves
    // that a click on a caption clears it.
    w.sg->FocusCell(1, 10, true);
    w.sgClick();
    EXPECT_EQ(w.mLista->toPlainText(), QString()) << "a row header has no day";
}

TEST_F(TerminarzOknaTest, MiesiacPokazujeWpisTygodniowyTylkoWJegoDniuIPomijaZakonczoneZlecenia)
{
    // The weekly entry starts on Monday 1 June and would fall on the 8th too; the table below
    // expects the 8th to stay bare, because the month view shows the entry on its own date only.
    TTerminarz* tygodniowy = wpis("Zebranie", tdz(2026, 6, 1, 8, 0));
    tygodniowy->SetPowtarzanie(true);
    tygodniowy->SetJakPowtarzac(6);
    // A done scheduler entry stays in the calendar, unlike a finished workshop order (4 June) and
    // a carried-out visit (12 June), which leave their days empty.
    wpis("Raport", tdz(2026, 6, 3, 12, 0))->SetZrobione(true);
    zlecenie("Z/1", tdz(2026, 6, 4, 9, 0), true);
    zlecenie("Z/2", tdz(2026, 6, 5, 9, 0), false);
    auto* sprawa = new TSprawa();
    sprawa->SetNumer(QStringLiteral("S/5"));
    sprawa->SetTermin(tdz(2026, 6, 10, 11, 0));
    BazaSpraw()->AddItem(sprawa);
    wizyta(tdz(2026, 6, 11, 10, 0), 0);
    wizyta(tdz(2026, 6, 12, 10, 0), 0)->SetWykonana(true);
    auto* serwis = new TSerwis();
    serwis->SetNumer(QStringLiteral("SE/3"));
    serwis->SetTerminWykonania(tdz(2026, 6, 16, 9, 0));
    BazaZlecenSerwisowych()->AddItem(serwis);

    TeTerminarz w;
    w.show();
    okres(w.belka, tzMiesiac, tdz(2026, 6, 15));
    // June 2026 begins on a Monday and ends on a Tuesday
    ASSERT_EQ(w.DatyKolumn().size(), 5);
    // DatyKolumn holds the Monday of each week and starts with grid column 2. Cell (3, 7) is
    // therefore the second week's Monday, 8 June, plus 6 days: 14 June. Row 8 lies below Sunday
    // and has no date.
    EXPECT_EQ(w.DatyKolumn().first(), tdz(2026, 6, 1));
    EXPECT_EQ(w.DatyKolumn().last(), tdz(2026, 6, 29));
    EXPECT_EQ(w.NaglowkiKolumn().at(1), QStringLiteral("1 - 7 cze"));
    EXPECT_EQ(w.NaglowkiKolumn().at(5), QStringLiteral("29 cze - 5 lip"));
    EXPECT_EQ(w.sg->RowCount(), 8);
    EXPECT_EQ(w.DataKomorki(2, 1), tdz(2026, 6, 1));
    EXPECT_EQ(w.DataKomorki(3, 7), tdz(2026, 6, 14));
    EXPECT_EQ(w.DataKomorki(3, 8), 0);

    // Finds the cell by its date, so the table of cases does not depend on the layout. A day that
    // is in no cell gives "?", which fails both kinds of check below instead of passing unnoticed.
    auto dzien = [&](int d) {
        const TDateTime data = tdz(2026, 6, d);
        for (int k = 2; k < w.sg->ColCount(); ++k)
            for (int r = 1; r <= 7; ++r)
                if (w.DataKomorki(k, r) == data)
                    return komorka(w.sg, k, r);
        return QStringLiteral("?");
    };
    struct Przypadek {
        int dzien;
        // An empty text switches the check from "contains" to exact equality with the day number,
        // so even a bare count such as "(1)" in the cell would fail it.
        const char* ma;   // what the cell holds; empty: the day alone
    };
    for (const Przypadek& p : {
             Przypadek {1, "Zebranie"}, Przypadek {8, ""}, Przypadek {3, "Raport"}, Przypadek {4, ""},
             Przypadek {5, "Z/2"}, Przypadek {10, "S/5"}, Przypadek {11, "(1)"}, Przypadek {12, ""},
             Przypadek {16, "SE/3"},
         }) {
        const QString tekst = dzien(p.dzien);
        if (*p.ma)
            EXPECT_TRUE(tekst.contains(QString::fromUtf8(p.ma))) << p.dzien << ": " << tekst.toStdString();
        else
            EXPECT_EQ(tekst, QString::number(p.dzien)) << "nothing falls on " << p.dzien;
    }

    // the long text of a click lists the day's records with their count
    for (int k = 2; k < w.sg->ColCount(); ++k)
        for (int r = 1; r <= 7; ++r)
            if (w.DataKomorki(k, r) == tdz(2026, 6, 1))
                w.sg->FocusCell(k, r, true);
    // The loop above has focused 1 June; the click then writes the long list of that day, headed
    // by the full date and the number of entries.
    w.sgClick();
    const QString lista = w.mLista->toPlainText();
    EXPECT_TRUE(lista.startsWith(QStringLiteral("poniedziałek, 1 czerwca 2026 · 1 wpis"))) << lista.toStdString();
    EXPECT_TRUE(lista.contains(QStringLiteral("Zebranie")));
    // The pictures reuse this window and are taken after the checks, as each change of period
    // refills the grid. With no folder set, the year and week views are still filled, only without
    // an expectation.
    zrzut(w, "calendar-month.png");
    okres(w.belka, tzRok, tdz(2026, 6, 15));
    zrzut(w, "calendar-year.png");
    okres(w.belka, tzTydzien, tdz(2026, 6, 15));
    zrzut(w, "calendar-week.png");
}

// A deleted record of any module's store counts in no cell and is listed nowhere, as in the day lists.
TEST_F(TerminarzOknaTest, MiesiacPomijaUsunieteRekordyKazdegoModulu)
{
    // Each record is put in its store first and marked as deleted afterwards, one per module, on
    // days of its own so that a failure names the module. "Zostaje" is left unmarked to show that
    // the view is not simply empty.
    wpis("Zebranie", tdz(2026, 6, 2, 8, 0))->SetUsuniety(true);
    zlecenie("Z/2", tdz(2026, 6, 3, 9, 0), false)->SetUsuniety(true);
    auto* sprawa = new TSprawa();
    sprawa->SetNumer(QStringLiteral("S/5"));
    sprawa->SetTermin(tdz(2026, 6, 4, 11, 0));
    BazaSpraw()->AddItem(sprawa);
    sprawa->SetUsuniety(true);
    auto* serwis = new TSerwis();
    serwis->SetNumer(QStringLiteral("SE/3"));
    serwis->SetTerminWykonania(tdz(2026, 6, 5, 9, 0));
    BazaZlecenSerwisowych()->AddItem(serwis);
    serwis->SetUsuniety(true);
    wizyta(tdz(2026, 6, 8, 10, 0), 0)->SetUsuniety(true);
    wpis("Zostaje", tdz(2026, 6, 9, 8, 0));

    TeTerminarz w;
    w.show();
    okres(w.belka, tzMiesiac, tdz(2026, 6, 15));
    // Unlike its namesake in the other month tests, this one also focuses and clicks the cell. The
    // checks of mLista therefore have to follow the call for the same day: dzien(4) leaves the
    // list of 4 June there.
    auto dzien = [&](int d) {
        for (int k = 2; k < w.sg->ColCount(); ++k)
            for (int r = 1; r <= 7; ++r)
                if (w.DataKomorki(k, r) == tdz(2026, 6, d)) {
                    w.sg->FocusCell(k, r, true);
                    w.sgClick();
                    return komorka(w.sg, k, r);
                }
        return QStringLiteral("?");
    };
    const struct {
        int dzien;
        const char* usuniety;
    } przypadki[] = {{2, "Zebranie"}, {3, "Z/2"}, {4, "S/5"}, {5, "SE/3"}, {8, "Kontrola"}};
    for (const auto& p : przypadki) {
        EXPECT_EQ(dzien(p.dzien), QString::number(p.dzien)) << p.usuniety;
        EXPECT_FALSE(w.mLista->toPlainText().contains(QString::fromUtf8(p.usuniety))) << w.mLista->toPlainText().toStdString();
    }
    EXPECT_TRUE(dzien(9).contains(QStringLiteral("Zostaje")));
    EXPECT_TRUE(w.mLista->toPlainText().contains(QStringLiteral("Zostaje")));
}

// December 2026 in the month view, as the office walked it: a court hearing on 22 December at
// 10:00 (a deadline kept in its legal case), the case's own term, a scheduler entry and a visit on
// 18 December at 9:00 each show on their day, as they do in the events list.
TEST_F(TerminarzOknaTest, MiesiacGrudzienPokazujeRozpraweTerminyIWizyte)
{
    auto* sprawa = new TSprawa();
    sprawa->SetNumer(QStringLiteral("S/7"));
    sprawa->SetTermin(tdz(2026, 12, 21, 9, 0));
    // The hearing is created with the case as its parent and added to the case's Terminy, not to
    // the scheduler's store, so the view can reach it only through the case. That is why its cell
    // is expected to read "Sprawa S/7" and not the hearing's own text.
    auto* rozprawa = new TTerminarz(0, sprawa);
    rozprawa->SetCo(QStringLiteral("Rozprawa w sądzie"));
    rozprawa->SetData(tdz(2026, 12, 22, 10, 0));
    sprawa->Terminy()->Add(rozprawa);
    BazaSpraw()->AddItem(sprawa);
    wpis("Spotkanie z klientem", tdz(2026, 12, 23, 14, 30));
    wizyta(tdz(2026, 12, 18, 9, 0), 0);
    // the events list of the month holds all four
    {
        // The four are the case's own term, the hearing, the scheduler entry and the visit. The
        // list is asked before any window exists, so if it holds and a cell fails, the fault is in
        // how the calendar fills its cells.
        TwoxTempList zdarzenia;
        TTerminarz::WpisyOkresu(&zdarzenia, false, QString(), tdz(2026, 12, 1), tdz(2026, 12, 31));
        EXPECT_EQ(zdarzenia.Count(), 4);
    }

    TeTerminarz w;
    w.show();
    okres(w.belka, tzMiesiac, tdz(2026, 12, 17));
    ASSERT_FALSE(w.DatyKolumn().isEmpty());
    // 1 December 2026 is a Tuesday, so the first column starts on Monday 30 November and the fifth
    // on 28 December.
    EXPECT_EQ(w.DatyKolumn().first(), tdz(2026, 11, 30));
    EXPECT_EQ(w.DatyKolumn().last(), tdz(2026, 12, 28));
    auto dzien = [&](int d) {
        const TDateTime data = tdz(2026, 12, d);
        for (int k = 2; k < w.sg->ColCount(); ++k)
            for (int r = 1; r <= 7; ++r)
                if (w.DataKomorki(k, r) == data)
                    return komorka(w.sg, k, r);
        return QStringLiteral("?");
    };
    struct Przypadek {
        int dzien;
        const char* ma;
    };
    // the hearing is listed under its case
    for (const Przypadek& p : {Przypadek {18, "(1)"}, Przypadek {21, "(1) Sprawa S/7"}, Przypadek {22, "(1) Sprawa S/7"},
                               Przypadek {23, "Spotkanie z klientem"}}) {
        // The same text is expected on the 21st and the 22nd: one is the term of the case, the
        // other its hearing. The count of 1 in each shows that the two dates are not added
        // together on one day.
        const QString tekst = dzien(p.dzien);
        EXPECT_TRUE(tekst.contains(QString::fromUtf8(p.ma))) << p.dzien << ": " << tekst.toStdString();
    }
    EXPECT_EQ(dzien(24), QStringLiteral("24"));
    // the week view of the hearing counts it in the hour 10
    okres(w.belka, tzTydzien, tdz(2026, 12, 22));
    // In the week layout the columns are days and the rows hours: Tuesday 22 December is column 3,
    // after Monday in column 2, and 10:00 is row 10 + 1 = 11.
    EXPECT_EQ(komorka(w.sg, 3, 11), QStringLiteral("10:00 · (1) Sprawa S/7"));
}

// "Nowe zdarzenie lub plan" of the calendar's menu makes an entry at the chosen hour of the week
// and shows it; a refused entry is not stored.
TEST_F(TerminarzOknaTest, NoweZdarzenieZMenuKalendarzaWWybranejGodzinie)
{
    TeTerminarz w;
    w.show();
    okres(w.belka, tzTydzien, tdz(2026, 12, 22));
    QAction* nowe = nullptr;
    // The menu item is found by its caption, so renaming it in the window stops the test at the
    // assertion below.
    for (QAction* a : w.pm->actions())
        if (a->text() == QStringLiteral("Nowe zdarzenie lub plan"))
            nowe = a;
    ASSERT_TRUE(nowe);
    bool potwierdz = false;
    QList<TDateTime> terminy;
    // Takes the place of the entry window: it notes the date the calendar proposed, fills in the
    // text and answers with potwierdz whether the entry was confirmed. The date is read before any
    // change, so terminy holds the calendar's own proposal.
    TerminarzHooks.OknoZdarzenia = [&](TTerminarz& t) {
        terminy << t.Data();
        t.SetCo(QStringLiteral("Narada"));
        return potwierdz;
    };
    w.sg->SetCol(3);
    w.sg->SetRow(11);
    ASSERT_EQ(w.DataKomorki(3, 11), tdz(2026, 12, 22, 10, 0));
    const int przed = BazaTerminarza()->Count();
    // The first call is refused and the second confirmed from the same cell, so the difference in
    // the store's count comes from the answer alone.
    nowe->trigger();
    EXPECT_EQ(BazaTerminarza()->Count(), przed);
    potwierdz = true;
    nowe->trigger();
    ASSERT_EQ(terminy.size(), 2);
    EXPECT_EQ(terminy.last(), tdz(2026, 12, 22, 10, 0));
    EXPECT_EQ(BazaTerminarza()->Count(), przed + 1);
    EXPECT_TRUE(komorka(w.sg, 3, 11).startsWith(QStringLiteral("10:00 · (1)"))) << komorka(w.sg, 3, 11).toStdString();
    EXPECT_TRUE(komorka(w.sg, 3, 11).contains(QStringLiteral("Narada"))) << komorka(w.sg, 3, 11).toStdString();
}

TEST_F(TerminarzOknaTest, TygodnieKwartaluIStycznia)
{
    TeTerminarz w;
    w.show();
    // the fourth quarter of 2025 ends in week 1 of 2026: its weeks stop at the year's last one
    okres(w.belka, tzKwartal, tdz(2025, 11, 15));
    // 1 October 2025 is a Wednesday, so the first week begins on 29 September; 12 weeks later is
    // 22 December. The week of 29 December holds Thursday 1 January 2026 and so counts as week 1
    // of 2026 in ISO numbering, which leaves 13 columns.
    ASSERT_EQ(w.DatyKolumn().size(), 13);
    EXPECT_EQ(w.DatyKolumn().first(), tdz(2025, 9, 29));
    EXPECT_EQ(w.DatyKolumn().last(), tdz(2025, 12, 22));
    EXPECT_EQ(w.NaglowkiKolumn().at(1), QStringLiteral("29 wrz - 5 paź"));
    // 1 January 2027 is a Friday of the last week of 2026: January still shows its own weeks
    okres(w.belka, tzMiesiac, tdz(2027, 1, 15));
    // The five Mondays are 28 December and 4, 11, 18 and 25 January. The 1st, a Friday, is in row
    // 5 of the first column.
    ASSERT_EQ(w.DatyKolumn().size(), 5);
    EXPECT_EQ(w.DatyKolumn().first(), tdz(2026, 12, 28));
    EXPECT_EQ(w.DatyKolumn().last(), tdz(2027, 1, 25));
    EXPECT_EQ(w.DataKomorki(2, 5), tdz(2027, 1, 1));
    // a week view: a column per day, captioned with its weekday
    okres(w.belka, tzTydzien, tdz(2026, 6, 17));
    ASSERT_EQ(w.DatyKolumn().size(), 7);
    EXPECT_EQ(w.DatyKolumn().first(), tdz(2026, 6, 15));
    EXPECT_EQ(w.NaglowkiKolumn().at(1), QStringLiteral("poniedziałek, 15 czerwca"));
    // the print is titled with the kind of period and gets the period's text
    w.bDrukujClick();
    // The print goes to the hook set in SetUp, which adds one line per printed table; the size
    // check shows that one click prints once.
    ASSERT_EQ(wydruki.size(), 1);
    EXPECT_EQ(wydruki.first(), QStringLiteral("Plan na tydzień|") + w.belka->GetOkresTekst() + QStringLiteral("|1"));
}

TEST_F(TerminarzOknaTest, RodzajOkresuZostajeMiedzyOtwarciami)
{
    // The kept kind outlives a window, so it is removed first; otherwise a value left by an
    // earlier window would hide the default of a month.
    TwoxReg(QStringLiteral("TeTerminarz")).DeleteValue(QStringLiteral("typZakresu"));
    {
        // The inner block closes and destroys the first window before the stored value is read and
        // a second window is opened.
        TeTerminarz w;
        w.show();
        EXPECT_EQ(w.belka->TypOkresu(), tzMiesiac) << "a month when nothing is kept";
        okres(w.belka, tzTydzien, tdz(2026, 6, 15));
        w.close();
    }
    EXPECT_EQ(TwoxReg(QStringLiteral("TeTerminarz")).GetInteger(QStringLiteral("typZakresu")), int(tzTydzien));
    TeTerminarz w;
    w.show();
    // No period is set on this second window, so the week it shows, with 7 days and 24 hour rows
    // under a header, can only come from the kept value.
    EXPECT_EQ(w.belka->TypOkresu(), tzTydzien);
    EXPECT_EQ(w.DatyKolumn().size(), 7);
    EXPECT_EQ(w.sg->RowCount(), 25);
}

// ---- Day plan ----

TEST_F(TerminarzOknaTest, PlanDniaPokazujeWpisyIRekordyInnychModulowWKolejnosciGodzin)
{
    TTerminarz* spotkanie = wpis("Spotkanie", tdz(2026, 6, 15, 9, 30));
    // A duration is a TDateTime without a day: 30 December 1899 is day zero, so this value is just
    // 1 hour 15 minutes. Added to 9:30 it gives the "09:30 do 10:45" expected below.
    spotkanie->SetCzasTrwania(tdz(1899, 12, 30, 1, 15));
    spotkanie->SetKto(QStringLiteral("Jan Kowal"));
    spotkanie->SetEmail(QStringLiteral("jan@example.com"));
    spotkanie->SetGdzie(QStringLiteral("biuro"));
    spotkanie->SetKwota(Kw("150"));
    // 15 June is the second Monday after 1 June, so the plan of that day lists this weekly entry,
    // whereas the calendar's month view shows it on its first date only.
    TTerminarz* tygodniowy = wpis("Zebranie", tdz(2026, 6, 1, 8, 0));
    tygodniowy->SetPowtarzanie(true);
    tygodniowy->SetJakPowtarzac(6);
    wpis("Wtorek", tdz(2026, 6, 16, 8, 0));
    zlecenie("Z/9", tdz(2026, 6, 15, 14, 0), false);
    zlecenie("Z/10", tdz(2026, 6, 16, 14, 0), false);
    // The visit and its next contact fall on the same day at 7:00 and 16:20. The row must come
    // last with 16:20; sorted by the visit's own hour it would be first.
    wizyta(tdz(2026, 6, 15, 7, 0), tdz(2026, 6, 15, 16, 20));

    TePlanDnia w;
    w.show();
    okres(w.belka, tzDzien, tdz(2026, 6, 15));
    EXPECT_EQ(w.lbTenDzien->text(), LongDateText(tdz(2026, 6, 15)));
    QStringList wiersze;
    // Each row is reduced to hour, person and content. An empty person keeps its place between the
    // bars, as in "08:00||Zebranie", so a text in the wrong column is noticed.
    for (int r = w.sg->FirstDataRow(); r <= w.sg->LastDataRow(); ++r)
        wiersze << JoinValues(QStringLiteral("|"), {komorka(w.sg, 1, r), komorka(w.sg, 2, r), komorka(w.sg, 3, r)}, 1);
    ASSERT_EQ(wiersze.size(), 4) << wiersze.join(QStringLiteral("\n")).toStdString();
    // in the order of the day's hours, the weekly entry from 1 June at its hour too
    EXPECT_EQ(wiersze.at(0), QStringLiteral("08:00||Zebranie"));
    EXPECT_EQ(wiersze.at(1), QStringLiteral("09:30 do 10:45|jan@example.com Jan Kowal|Spotkanie biuro"));
    EXPECT_TRUE(wiersze.at(2).startsWith(QStringLiteral("14:00||"))) << "a repair order due that day shows its due time";
    EXPECT_TRUE(wiersze.at(3).startsWith(QStringLiteral("16:20|Nowak Anna|"))) << "a visit shows its next contact";
    const QString tekst = wiersze.join(QStringLiteral("\n"));
    EXPECT_TRUE(tekst.contains(QStringLiteral("Kontakt po wizycie z 15-06-2026 07:00 Kontrola"))) << tekst.toStdString();
    EXPECT_FALSE(tekst.contains(QStringLiteral("Wtorek")));
    zrzut(w, "day-plan.png");
    // The row is looked up by the record and not by a number, and the amount is compared only up
    // to the decimal comma, which leaves the rest of the money format open.
    const int wierszSpotkania = w.sg->RowOfObject(spotkanie);
    EXPECT_TRUE(komorka(w.sg, 5, wierszSpotkania).startsWith(QStringLiteral("150,"))) << komorka(w.sg, 5, wierszSpotkania).toStdString();

    // a week lists the weekly entry once; an order due after the period's first day shows the
    // time of its order date
    okres(w.belka, tzTydzien, tdz(2026, 6, 16));
    int zebrania = 0;
    QMap<QString, QString> godzinyZlecen;
    for (int r = w.sg->FirstDataRow(); r <= w.sg->LastDataRow(); ++r) {
        // The comparison gives true or false and adds 1 or 0, so zebrania is the number of rows
        // with the weekly entry.
        zebrania += komorka(w.sg, 3, r).contains(QStringLiteral("Zebranie"));
        if (komorka(w.sg, 4, r).startsWith(QStringLiteral("Z/")))
            godzinyZlecen[komorka(w.sg, 4, r)] = komorka(w.sg, 1, r);
    }
    EXPECT_EQ(zebrania, 1);
    EXPECT_EQ(godzinyZlecen.value(QStringLiteral("Z/9")), QStringLiteral("14:00"));
    // Z/10 is due on 16 June, after the week's first day, so it shows 08:15 from the order date
    // set in zlecenie(); Z/9, due on the 15th itself, shows its due hour.
    EXPECT_EQ(godzinyZlecen.value(QStringLiteral("Z/10")), QStringLiteral("08:15"));
    w.bDrukujClick();
    ASSERT_EQ(wydruki.size(), 1);
    EXPECT_TRUE(wydruki.first().endsWith(QStringLiteral("|15 czerwca 2026 poniedziałek, 15 czerwca 2026|1")))
        << wydruki.first().toStdString();
}

TEST_F(TerminarzOknaTest, PlanDniaDodajeIZmieniaWpisyPrzezOknoWpisu)
{
    TTerminarz* pozniej = wpis("Później", tdz(2026, 6, 15, 15, 0));
    TePlanDnia w;
    w.show();
    okres(w.belka, tzDzien, tdz(2026, 6, 15));
    // the entry window moves the new entry to 8:00 and confirms it; a refused one is not stored
    QList<TTerminarz*> otwarte;
    bool potwierdz = false;
    TerminarzHooks.OknoZdarzenia = [&](TTerminarz& t) {
        // The addresses are only counted and never followed, because a refused entry need not
        // exist any more after bNowyClick returns.
        otwarte << &t;
        t.SetCo(QStringLiteral("Nowe"));
        t.SetData(tdz(2026, 6, 15, 8, 0));
        return potwierdz;
    };
    const int przed = BazaTerminarza()->Count();
    w.bNowyClick();
    ASSERT_EQ(otwarte.size(), 1);
    EXPECT_EQ(BazaTerminarza()->Count(), przed) << "a refused entry is not stored";
    potwierdz = true;
    w.bNowyClick();
    ASSERT_EQ(otwarte.size(), 2);
    EXPECT_EQ(BazaTerminarza()->Count(), przed + 1);
    ASSERT_EQ(w.sg->DataRowCount(), 2);
    // The entry was added last but the hook moved it to 8:00, before the one at 15:00, so it is
    // first only if the plan sorts again after adding.
    EXPECT_EQ(komorka(w.sg, 3, w.sg->FirstDataRow()), QStringLiteral("Nowe")) << "the plan keeps the day's order";

    // editing the later entry to 7:00 brings it to the top
    TerminarzHooks.OknoZdarzenia = [](TTerminarz& t) {
        t.SetData(tdz(2026, 6, 15, 7, 0));
        return true;
    };
    // The entry is chosen by its pointer, since its row has changed once already and changes again
    // after the edit to 7:00.
    w.sg->SelectObject(pozniej);
    w.bZmienDzisClick();
    EXPECT_EQ(w.sg->GetObject(w.sg->FirstDataRow()), pozniej);
    EXPECT_EQ(komorka(w.sg, 1, w.sg->FirstDataRow()), QStringLiteral("07:00"));
}

TEST_F(TerminarzOknaTest, PlanDniaNieUsuwaRekorduInnegoModulu)
{
    TWarsztat* z = zlecenie("Z/9", tdz(2026, 6, 15, 14, 0), false);
    TePlanDnia w;
    w.show();
    okres(w.belka, tzDzien, tdz(2026, 6, 15));
    w.sg->SelectObject(z);
    ASSERT_EQ(w.sg->CurrentObject(), z);
    // Earlier messages are dropped so that the last one shown belongs to this deletion.
    ScriptedMessages::instance().clear();
    // The refusal shows its message and then raises EAbort, which is the expected way out. A
    // normal return is reported as a failure, and an exception of another type is not caught here,
    // so it fails the test too.
    try {
        w.Usu1Click();
        ADD_FAILURE() << "the deletion went through";
    } catch (const EAbort&) {
    }
    ASSERT_FALSE(ScriptedMessages::instance().shown.isEmpty());
    EXPECT_EQ(ScriptedMessages::instance().shown.last().text, QStringLiteral("Tego obiektu nie można usunąć!"));
    // Both outcomes of a deletion are ruled out: the order is neither marked as deleted nor
    // missing from its own store.
    EXPECT_FALSE(z->GetUsuniety());
    EXPECT_GE(BazaZlecenWarsztatowych()->IndexOf(z), 0);
}

TEST_F(TerminarzOknaTest, PlanPrzypomnienTrzymaPodaneWierszeIEksportujeOkresDoICal)
{
    TTerminarz* a = wpis("Zadzwonić", tdz(2026, 6, 15, 9, 0));
    wpis("Inny", tdz(2026, 6, 15, 11, 0));
    // Only the first of two entries of the same day is handed over; the second is there so that a
    // plan that collects by date would show two rows.
    TwoxTempList przypomnienia;
    przypomnienia.DodajObiekt(a, false);

    TePlanDnia p;
    // The mode is set before the window is shown, so the checks below see the window as it first
    // opens.
    p.UstawPrzypomnienia(przypomnienia);
    p.show();
    EXPECT_TRUE(p.windowTitle().endsWith(QStringLiteral(": Przypomnienia na dziś"))) << p.windowTitle().toStdString();
    // isHidden reads the widget's own state, so it does not depend on whether the window around it
    // is on the screen.
    EXPECT_TRUE(p.pToolbar->isHidden());
    EXPECT_FALSE(p.lbPrzypomnieniaInfo->isHidden());
    EXPECT_EQ(p.size(), QSize(480, 480));
    ASSERT_EQ(p.sg->LastDataRow() - p.sg->FirstDataRow() + 1, 1);
    // The week of 15 June holds "Inny" as well, so a change of period would bring a second row if
    // this mode still collected records.
    okres(p.belka, tzTydzien, tdz(2026, 6, 15));
    ASSERT_EQ(p.sg->LastDataRow() - p.sg->FirstDataRow() + 1, 1) << "reminders mode collects nothing";
    EXPECT_EQ(p.sg->CurrentObject(), a);
    zrzut(p, "day-plan-reminders.png");

    // "Więcej" carries the export; the entries of the plan's period go to the chosen file
    TePlanDnia w;
    w.show();
    okres(w.belka, tzDzien, tdz(2026, 6, 15));
    QStringList pozycje;
    for (QAction* akcja : w.bWiecej->DropDownMenu()->actions())
        pozycje << akcja->text();
    EXPECT_TRUE(pozycje.contains(QStringLiteral("Eksport do iCal"))) << pozycje.join(QStringLiteral(", ")).toStdString();
    // Both entries lie in the plan's period and only this one is marked for export, so the file
    // shows that the mark decides and not the date alone.
    a->Set_Eksport(true);
    const QString plik = folder + QStringLiteral("/plan.ics");
    // Answers the file dialog with a fixed path in the fixture's folder, so no dialog opens. The
    // path is captured by value and stays valid for as long as the hook is set.
    FileDialogHook = [plik](const TFileDialogRequest&) { return std::optional<QString>(plik); };
    ScriptedMessages::instance().clear();
    w.doiCalGoogle1Click();
    QFile f(plik);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QString ics = QString::fromUtf8(f.readAll());
    EXPECT_TRUE(ics.contains(QStringLiteral("SUMMARY:Zadzwonić"))) << ics.toStdString();
    EXPECT_FALSE(ics.contains(QStringLiteral("Inny"))) << "only marked entries are written";
}
