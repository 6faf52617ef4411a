// The monthly tax check-list: deadlines by type (moved to the next working day), the type read
// from a stored number, finding or making a task once per type and exact month date, the task
// dialog's rules, and which tasks the check-list shows and how it colours them.
#include "PodatkiFixture.h"

#include "core/woxDaty.h"

#include "core/woxKalendarz.h"
#include "core/woxIndeks.h"
#include "store/woxBazaX1.h"
#include "store/woxBazy.h"
#include "tax/woxZadanie.h"

namespace {

TDateTime zadDzien(int r, int m, int d) { return EncodeDateTime(r, m, d); }

// Fixture for the task tests. The task dialog is replaced through the global ZadaniaHooks, so a
// test plays the user's part by passing a step to okno() and can then look in pokazane at what the
// dialog was given.
class ZadaniaTest : public PodatkiTest {
protected:
    void SetUp() override
    {
        PodatkiTest::SetUp();
        ZarejestrujZadania();
        ZadaniaHooks = TZadaniaHooks();
    }
    void TearDown() override
    {
        // The installed hook holds a pointer to this fixture, so it must be gone before the
        // fixture is destroyed.
        ZadaniaHooks = TZadaniaHooks();
        delete BazaX1WgNumeru(baza_ZadaniaPodatkowe);
        PodatkiTest::TearDown();
    }
    // The dialog answers with what the step does to the shown values; returns ok.
    void okno(std::function<bool(TOknoZadania&)> krok)
    {
        // The values are copied before the step runs, so pokazane keeps what the program offered
        // and not the answers. The step is captured by value because it is called after okno() has
        // returned.
        ZadaniaHooks.Okno = [this, krok](TOknoZadania& o) {
            pokazane = o;
            return krok(o);
        };
    }
    // What the latest dialog was opened with; each further dialog overwrites it.
    TOknoZadania pokazane;
};

// One row of the deadline table: the task type, the month the duty concerns and the deadline
// expected for it, which falls in the following month.
struct TerminCase {
    int typ;
    TDateTime miesiac;
    TDateTime termin;
};

TEST_F(ZadaniaTest, TerminPadaNaDzienTabeliAlboNastepnyRoboczy)
{
    // The move skips public holidays as well as weekends. 20 April 2025 is Easter Sunday and the
    // 21st is Easter Monday, a holiday in Poland, so the book's task for March falls due on
    // Tuesday the 22nd.
    const TerminCase przypadki[] = {
        // March 2025: VAT due 25 April (Friday), the book 20 April is a Sunday → Monday 21
        {zadVAT_Zaplacic, zadDzien(2025, 3, 1), zadDzien(2025, 4, 25)},
        {zadKsiazka_Zaplacic, zadDzien(2025, 3, 1), zadDzien(2025, 4, 22)},
        // May 2025: 25 June is a Wednesday, 20 June a Friday
        {zadVAT_Zassac_Zamknac, zadDzien(2025, 5, 1), zadDzien(2025, 6, 25)},
        {zadZUS_Zaplacic, zadDzien(2025, 5, 1), zadDzien(2025, 6, 20)},
        // September 2025: 25 October is a Saturday (not a working day) → Monday 27
        {zadVAT_JPK_UPO, zadDzien(2025, 9, 1), zadDzien(2025, 10, 27)},
        // December: the deadline falls in the next year
        {zadSrodkiTrwale_DW, zadDzien(2025, 12, 1), zadDzien(2026, 1, 20)},
    };
    for (const TerminCase& c : przypadki) {
        std::unique_ptr<TZadanie> z(TZadanie::Create(c.typ, c.miesiac));
        EXPECT_EQ(z->Termin(), c.termin) << c.typ << " " << DateTimeToQDate(c.miesiac).toString().toStdString() << " → "
                                         << DateTimeToQDate(z->Termin()).toString(Qt::ISODate).toStdString();
        // The task's start date is the first day of the month after the one it concerns: 1 April
        // 2025 for March, 1 January 2026 for December 2025.
        EXPECT_EQ(z->DataOd(), AddMonths(1, StartOfMonth(c.miesiac)));
    }
}

TEST_F(ZadaniaTest, TerminKsiazkiZaMarzec2026To20KwietniaGdyRoboczy)
{
    // 20 April 2026 is a Monday: no move
    std::unique_ptr<TZadanie> z(TZadanie::Create(zadKsiazka_Zassac_Zamknac, zadDzien(2026, 3, 1)));
    EXPECT_EQ(z->Termin(), zadDzien(2026, 4, 20));
    // The description joins the module and the name with " - ".
    EXPECT_EQ(z->Opis(), QStringLiteral("Książka - zassać i zamknąć"));
}

TEST_F(ZadaniaTest, TypSpozaZakresuCzytaSieJakoNieokreslony)
{
    // 20 is the first number past the last valid type, 19; the others lie further above and below
    // the range.
    for (int zapisany : {25, -1, 20}) {
        TZadanie z;
        z.SetintTyp(zapisany);
        z.SetMiesiac(zadDzien(2025, 3, 1));
        EXPECT_EQ(z.Typ(), zad_Nieokreslone) << zapisany;
        EXPECT_FALSE(z.Aktywne());
        EXPECT_TRUE(z.Modul().isEmpty());
        EXPECT_TRUE(z.Nazwa().isEmpty());
        // Zero stands for no deadline, so code that compares dates has to allow for it with such a
        // task.
        EXPECT_EQ(z.Termin(), 0);
        // Only the reading falls back to the undefined type; the record is not rewritten, so a
        // number this program does not know survives.
        EXPECT_EQ(z.intTyp(), zapisany) << "the stored number is kept as it was";
    }
}

TEST_F(ZadaniaTest, ZnajdzZadanieRazNaTypIDokladnaDateMiesiaca)
{
    const TDateTime marzec = zadDzien(2025, 3, 1);
    // The second argument asks for a missing task to be made. For a type out of range even true
    // gives null and adds nothing to the base.
    EXPECT_EQ(TZadanie::ZnajdzZadanie(0, true, marzec), nullptr);
    EXPECT_EQ(TZadanie::ZnajdzZadanie(20, true, marzec), nullptr);
    EXPECT_EQ(BazaZadan()->Count(), 0) << "no task is made for types outside 1..19";

    // With false the call is a pure lookup: null as long as the task does not exist, and the same
    // object as before once it does.
    EXPECT_EQ(TZadanie::ZnajdzZadanie(zadVAT_Zaplacic, false, marzec), nullptr);
    TZadanie* a = TZadanie::ZnajdzZadanie(zadVAT_Zaplacic, true, marzec);
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(TZadanie::ZnajdzZadanie(zadVAT_Zaplacic, true, marzec), a);
    EXPECT_EQ(TZadanie::ZnajdzZadanie(zadVAT_Zaplacic, false, marzec), a);
    // Half a day added means noon. The key is the full date and time, so callers must pass the
    // month in one fixed form, here midnight on the first, or they get duplicates.
    EXPECT_NE(TZadanie::ZnajdzZadanie(zadVAT_Zaplacic, true, marzec + 0.5), a) << "another time of day is another task";
    EXPECT_NE(TZadanie::ZnajdzZadanie(zadKsiazka_Zaplacic, true, marzec), a);
    // The three are VAT at midnight, VAT at noon and the book at midnight; the repeated calls
    // added none.
    EXPECT_EQ(BazaZadan()->Count(), 3);

    // Deletion is only a mark on the record. If the lookup passed over marked tasks, a call with
    // true would make a second one for the same month.
    a->SetUsuniety(true);
    EXPECT_EQ(TZadanie::ZnajdzZadanie(zadVAT_Zaplacic, true, marzec), a) << "a deleted task is still the month's task";
}

TEST_F(ZadaniaTest, WlasneZadanieMaTerminKoncaMiesiacaINazweZastepcza)
{
    std::unique_ptr<TZadanie> z(TZadanie::Create(zad_Wlasne, zadDzien(2025, 2, 10)));
    // An own task is due at the end of its own month, February here, while the table types fall
    // due in the month after.
    EXPECT_EQ(z->WlasnyTermin(), EndOfMonth(zadDzien(2025, 2, 10)));
    EXPECT_EQ(z->Termin(), z->WlasnyTermin());
    EXPECT_EQ(z->Nazwa(), QStringLiteral("- zadanie własne"));
    EXPECT_EQ(z->Modul(), QStringLiteral("-"));
    z->SetWlasnaNazwa(QStringLiteral("Przegląd kasy"));
    z->SetWlasnyModul(QStringLiteral("Kasa"));
    EXPECT_EQ(z->Opis(), QStringLiteral("Kasa - Przegląd kasy"));
}

// One case of marking a task done without giving a date: the month of the duty and the completion
// date that should be stored.
struct WykonanieCase {
    const char* opis;
    TDateTime miesiac;   // today is 15 June 2026
    TDateTime oczekiwana;
};

TEST_F(ZadaniaTest, WykonaneBezDatyZapisujeTerminPoTerminieADzisPrzedNim)
{
    // The stored date is the earlier of deadline and today. On 15 June 2026 the April task, due 25
    // May, gets 25 May; the May task, due 25 June, gets 15 June.
    const WykonanieCase przypadki[] = {
        {"deadline 25 May passed", zadDzien(2026, 4, 1), zadDzien(2026, 5, 25)},
        {"deadline 25 June ahead", zadDzien(2026, 5, 1), zadDzien(2026, 6, 15)},
    };
    // The step ticks the box and leaves the completion date as offered, so the date has to come
    // from EdytujProsto.
    okno([](TOknoZadania& o) {
        o.Wykonane = true;
        return true;
    });
    for (const WykonanieCase& c : przypadki) {
        TZadanie* z = TZadanie::ZnajdzZadanie(zadVAT_Zaplacic, true, c.miesiac);
        ASSERT_TRUE(z->EdytujProsto()) << c.opis;
        EXPECT_TRUE(z->Wykonane()) << c.opis;
        // floor() drops the time of day, so only the calendar date is compared.
        EXPECT_EQ(std::floor(z->DataWykonania()), c.oczekiwana) << c.opis;
    }
    // An empty label is how the dialog is told to leave the name field out; an own task gets a
    // label here.
    EXPECT_TRUE(pokazane.EtykietaNazwy.isEmpty()) << "a standard task has no name field";
    EXPECT_TRUE(pokazane.EtykietaDatyWykonania.startsWith(QStringLiteral("Data wykonania (")));
}

TEST_F(ZadaniaTest, WlasneZadanieBezDatAlboNazwyJestOdrzucane)
{
    TZadanie* z = TZadanie::Create(zad_Wlasne, zadDzien(2026, 6, 1));
    BazaZadan()->AddItem(z);
    // Each row lacks exactly one required value, so the message can be tied to that value.
    struct {
        const char* opis;
        QString nazwa;
        TDateTime wykonania, termin;
        const char* komunikat;
    } przypadki[] = {
        {"no date done", QStringLiteral("Spis z natury"), 0, zadDzien(2026, 6, 30), "musi mieć podaną datę wykonania i termin"},
        {"no deadline", QStringLiteral("Spis z natury"), zadDzien(2026, 6, 10), 0, "musi mieć podaną datę wykonania i termin"},
        {"no name", QString(), zadDzien(2026, 6, 10), zadDzien(2026, 6, 30), "musi mieć podaną nazwę czynności"},
    };
    for (const auto& c : przypadki) {
        okno([&c](TOknoZadania& o) {
            o.Nazwa = c.nazwa;
            o.DataWykonania = c.wykonania;
            o.Termin = c.termin;
            // The remark is valid in itself. That it stays out of the task shows the checks run
            // before any field is written, not field by field.
            o.Uwagi = QStringLiteral("nie zapisuj");
            return true;
        });
        EXPECT_ANY_THROW(z->EdytujProsto()) << c.opis;
        EXPECT_TRUE(ostatniKomunikat().contains(QString::fromUtf8(c.komunikat))) << c.opis << ": "
                                                                                  << ostatniKomunikat().toStdString();
        EXPECT_TRUE(z->Uwagi().isEmpty()) << c.opis << ": nothing is stored";
        EXPECT_TRUE(z->WlasnaNazwa().isEmpty()) << c.opis;
    }
    // The label comes from the last refused dialog, as pokazane is filled even when the edit
    // fails.
    EXPECT_EQ(pokazane.EtykietaNazwy, QStringLiteral("Nazwa czynności"));

    okno([](TOknoZadania& o) {
        o.Nazwa = QStringLiteral("Spis z natury");
        o.DataWykonania = zadDzien(2026, 6, 10);
        // 5 July 2026 is a Sunday, and Termin() still returns it: a deadline the user sets is not
        // moved to a working day.
        o.Termin = zadDzien(2026, 7, 5);
        return true;
    });
    ASSERT_TRUE(z->EdytujProsto());
    EXPECT_EQ(z->WlasnaNazwa(), QStringLiteral("Spis z natury"));
    EXPECT_EQ(z->Termin(), zadDzien(2026, 7, 5));

    // Returning false means cancel, so the name changed in the dialog's values must not reach the
    // task.
    okno([](TOknoZadania& o) {
        o.Nazwa = QStringLiteral("zmienione");
        return false;
    });
    EXPECT_FALSE(z->EdytujProsto());
    EXPECT_EQ(z->WlasnaNazwa(), QStringLiteral("Spis z natury")) << "a cancelled dialog changes nothing";
}

TEST_F(ZadaniaTest, OkresCheckListyZaczynaSieNajwczesniej2022)
{
    const TDateTime dzis = zadDzien(2026, 6, 15);
    TDateTime od = zadDzien(2021, 11, 1), doDnia = zadDzien(2021, 11, 30);
    // Both dates are changed in place and each is limited on its own. Here the start is raised to
    // 1 January 2022 while the end stays in November 2021, so the result can be a period that ends
    // before it starts.
    OkresCheckListy(od, doDnia, dzis);
    EXPECT_EQ(od, zadDzien(2022, 1, 1));
    EXPECT_EQ(doDnia, zadDzien(2021, 11, 30));
    od = zadDzien(2029, 3, 1);
    doDnia = zadDzien(2029, 3, 31);
    OkresCheckListy(od, doDnia, dzis);
    EXPECT_EQ(od, zadDzien(2029, 3, 1));
    // Next year is counted from the day passed in, 15 June 2026, which gives 31 December 2027. The
    // start in 2029 is left alone.
    EXPECT_EQ(doDnia, zadDzien(2027, 12, 31)) << "no further than the end of next year";
}

TEST_F(ZadaniaTest, CheckListaTworzyZadaniaDwochMiesiecyIPokazujePominieteNaZyczenie)
{
    const TDateTime czerwiec = zadDzien(2026, 6, 1), lipiec = zadDzien(2026, 7, 1);
    // June's and July's tasks are made; none of them falls due in June itself
    EXPECT_TRUE(ZadaniaCheckListy(czerwiec, zadDzien(2026, 6, 30), false, false).isEmpty());
    // A call makes tasks for the period's month and the one after it: 18 types times 2 months.
    // May's tasks, which would fall due in June, are not made, hence the empty list above.
    EXPECT_EQ(BazaZadan()->Count(), 36) << "types 2-19 of June and of July";
    const QList<TZadanie*> lista = ZadaniaCheckListy(lipiec, zadDzien(2026, 7, 31), false, false);
    EXPECT_EQ(BazaZadan()->Count(), 54) << "August's are added, June's and July's are found";
    // The list is chosen by deadline, not by the task's month, so July shows June's 18 duties and
    // leaves out those of July and August.
    ASSERT_EQ(lista.size(), 18);
    for (TZadanie* z : lista)
        EXPECT_EQ(z->Miesiac(), czerwiec) << "June's duties fall due in July";

    // The list holds the base's own objects, so the mark set here is seen by the next calls, and
    // contains() can compare pointers.
    TZadanie* pominiete = lista.first();
    pominiete->SetPominiete(true);
    EXPECT_FALSE(ZadaniaCheckListy(lipiec, zadDzien(2026, 7, 31), false, false).contains(pominiete));
    EXPECT_TRUE(ZadaniaCheckListy(lipiec, zadDzien(2026, 7, 31), true, false).contains(pominiete));
    // Column 3 is plain for an ordinary task, so grey here shows that a skipped task is greyed
    // outside the date and done columns too.
    const TWygladZadania szary = WygladZadania(*pominiete, 3, zadDzien(2026, 6, 15));
    EXPECT_EQ(szary.Tlo, 15724527);
    EXPECT_EQ(szary.Pismo, 0x808080);

    // A different task from the skipped one, so each of the two switches is tested by itself: the
    // third argument shows skipped tasks, the fourth deleted ones.
    TZadanie* usuniete = lista.last();
    usuniete->SetUsuniety(true);
    EXPECT_FALSE(ZadaniaCheckListy(lipiec, zadDzien(2026, 7, 31), false, false).contains(usuniete));
    EXPECT_TRUE(ZadaniaCheckListy(lipiec, zadDzien(2026, 7, 31), false, true).contains(usuniete));
}

// One cell of the check-list and the look expected for it. A colour of -1 means that none is set.
struct KolorCase {
    const char* opis;
    TDateTime miesiac;
    bool wykonane;
    int kolumna;
    qint32 tlo, pismo;
    bool pogrubienie;
};

TEST_F(ZadaniaTest, KoloryTerminuOdSierpnia2022)
{
    const TDateTime dzis = zadDzien(2026, 6, 20);
    // The cut-off goes by the month the task concerns: July 2022 stays plain though long overdue,
    // August 2022 is coloured. An overdue task colours the writing in column 1 but the background
    // in column 9, and being done outranks being overdue. On 20 June the deadline of 25 June is 5
    // days off and so yellow; June's own, in late July, is too far away.
    const KolorCase przypadki[] = {
        {"July 2022 overdue: never coloured", zadDzien(2022, 7, 1), false, 1, -1, -1, false},
        {"July 2022 overdue, done cell", zadDzien(2022, 7, 1), false, 9, -1, -1, false},
        {"August 2022 overdue: red bold date", zadDzien(2022, 8, 1), false, 1, -1, 1720267, true},
        {"August 2022 overdue: red done cell", zadDzien(2022, 8, 1), false, 9, 1720267, -1, false},
        {"done: green", zadDzien(2022, 8, 1), true, 9, 6017209, -1, false},
        {"due 25 June, within a week: yellow", zadDzien(2026, 5, 1), false, 1, 4904703, -1, false},
        {"due later: plain", zadDzien(2026, 6, 1), false, 1, -1, -1, false},
        {"other columns: plain", zadDzien(2022, 8, 1), false, 3, -1, -1, false},
    };
    for (const KolorCase& c : przypadki) {
        std::unique_ptr<TZadanie> z(TZadanie::Create(zadVAT_Zaplacic, c.miesiac));
        z->SetWykonane(c.wykonane);
        const TWygladZadania w = WygladZadania(*z, c.kolumna, dzis);
        EXPECT_EQ(w.Tlo, c.tlo) << c.opis;
        EXPECT_EQ(w.Pismo, c.pismo) << c.opis;
        EXPECT_EQ(w.Pogrubienie, c.pogrubienie) << c.opis;
    }
}

TEST_F(ZadaniaTest, ZadanieZapisaneWBazieWracaZTymiSamymiPolami)
{
    // The create flag also puts the task in the base, so the test does not delete it.
    TZadanie* z = TZadanie::ZnajdzZadanie(zadVAT_Zaplacic, true, zadDzien(2026, 3, 1));
    z->SetUwagi(QStringLiteral("przelew z konta firmowego"));
    z->SetKwota(Zl("1234.56"));
    z->SetWykonane(true);
    z->SetDataWykonania(zadDzien(2026, 4, 20));
    // The checks read the index entry, which repeats the task's data for lists: the month, the
    // deadline already moved to a working day, and a title.
    TIndeks* ix = z->GetIndeks();
    ASSERT_NE(ix, nullptr);
    EXPECT_EQ(ix->Data, zadDzien(2026, 3, 1));
    EXPECT_EQ(ix->Termin, zadDzien(2026, 4, 27)) << "25 April 2026 is a Saturday";
    // The title starts with the description, and for a task marked done the word "wykonane"
    // follows it.
    EXPECT_TRUE(ix->Tytul.startsWith(QStringLiteral("VAT - zapłacić wykonane"))) << ix->Tytul.toStdString();
}

} // namespace
