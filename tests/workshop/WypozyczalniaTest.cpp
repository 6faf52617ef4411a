// The rental fleet: a car's record and rental state, a rental's days, kilometres and values,
// the checks before a rental is accepted (overlaps of rentals of one car included) and the
// car picker.
#include "WarsztatFixture.h"

#include "core/woxDaneStream.h"
#include "core/woxDaty.h"
#include "core/woxGly.h"
#include "core/woxStream.h"
#include "core/woxStrings.h"
#include "core/woxTypes.h"
#include "documents/woxWplaty.h"
#include "modules/workshop/ui/TeWypozyczenia.h"
#include "modules/workshop/ui/TeZlecenia.h"
#include "modules/workshop/woxDef_Przejazdy.h"
#include "modules/workshop/woxDef_Wypozyczalnia.h"
#include "ui/woxGrid.h"

#include <QFile>

namespace {
// Every moment in these tests falls in June 2026, so a case gives just day, hour and minute:
// Chwila(15, 8, 30) is 15 June 2026, 08:30.
TDateTime Chwila(int dzien, int godzina, int minuta = 0) { return EncodeDateTime(2026, 6, dzien, godzina, minuta); }
}

// Adds a car store and a rental store to the workshop fixture, with helpers that fill them. The
// helpers return plain pointers to objects handed to a store, and no test deletes those. Rentals a
// test makes for itself outside the stores are held in unique_ptr or on the stack.
class WypozyczalniaTest : public WarsztatTest {
protected:
    void SetUp() override
    {
        // The base fixture is set up first and torn down last, so the registrations below and the
        // clean-up in TearDown both run while it is in place.
        WarsztatTest::SetUp();
        ZarejestrujWypozyczalnie();
        ZarejestrujPrzejazdy();
        // The hook is global and one test replaces it with a lambda that captures its own locals
        // by reference. The value found here is put back in TearDown, otherwise a later pick would
        // call into a finished test.
        pick = PickHook;
    }
    void TearDown() override
    {
        PickHook = pick;
        // The car store is looked up by its number and deleted here, so the cars of one test do
        // not reach the next one.
        delete BazaX1WgNumeru(BazaSamochodowNumer);
        WarsztatTest::TearDown();
    }

    // The default reading of 1000 matters: a rental made for the car takes it as its start
    // reading, and Sprawdz refuses an issued rental that starts at 0 km. Tests that do not set a
    // reading themselves depend on it.
    TSamochod* samochod(const char* nr = "WA 12345", int licznik = 1000)
    {
        auto* s = new TSamochod();
        s->SetNumerRej(QString::fromUtf8(nr));
        s->SetNazwa(QStringLiteral("Biała Octavia"));
        s->SetMarka(QStringLiteral("Skoda"));
        s->SetModel(QStringLiteral("Octavia"));
        s->SetStanLicznika(licznik);
        BazaSamochodow()->AddItem(s);
        return s;
    }
    // A rental of the car in the rental store (flags as given: issued, returned, closed).
    TWypozyczenie* wypozyczenie(TSamochod* s, TDateTime od, TDateTime do_, bool zwrocono = false, bool zamknieta = false)
    {
        // The rental starts with what CreateDlaSamochodu takes from the car, the issued mark
        // included. The setters below then replace its dates and state before it goes into the
        // store. A test that needs a planned or deleted rental changes the returned object
        // afterwards.
        auto* w = TWypozyczenie::CreateDlaSamochodu(s);
        w->SetWydanie(od);
        w->SetZwrot(do_);
        w->SetZwrocono(zwrocono);
        w->SetZamknieta(zamknieta);
        BazaWypozyczen()->AddItem(w);
        return w;
    }
    // Text of the last message shown. With nothing shown it gives an empty string, so a missing
    // message fails the comparison in the test instead of reading past an empty list.
    QString ostatniBlad() const
    {
        const auto& shown = ScriptedMessages::instance().shown;
        return shown.isEmpty() ? QString() : shown.last().text;
    }

    // The hook found by SetUp, put back by TearDown.
    TPickHook pick;
};

// The days are the time between issue and return in 24-hour periods, rounded up. From the 10th
// 10:00 to the 11th 10:00 is 1, and one more minute makes it 2. Equal moments give 0, and so does
// a missing issue or return, which is stored as 0.
TEST_F(WypozyczalniaTest, EveryStartedDayCounts)
{
    const struct {
        TDateTime wydanie, zwrot;
        int doby;
    } przypadki[] = {
        {Chwila(10, 10), Chwila(11, 10), 1},     {Chwila(10, 10), Chwila(11, 10, 1), 2},
        {Chwila(10, 10), Chwila(10, 12), 1},     {Chwila(10, 10), Chwila(12, 10), 2},
        {Chwila(10, 10), Chwila(12, 10, 1), 3},  {Chwila(10, 10), Chwila(10, 10), 0},
        {Chwila(10, 10), 0, 0},                  {0, Chwila(10, 10), 0},
    };
    for (const auto& p : przypadki) {
        TWypozyczenie w;
        w.SetWydanie(p.wydanie);
        w.SetZwrot(p.zwrot);
        EXPECT_EQ(w.GetDoby(), p.doby) << DateTimeText(1, p.wydanie).toStdString() << " → " << DateTimeText(1, p.zwrot).toStdString();
    }
}

// Value = days × day price + kilometres over the free ones × kilometre price + charges. Each case
// lasts two days at 100, so 200 is the base. With 1000 to 1010 and none free, 10 × 0.5 adds 5 and
// gives 205.
TEST_F(WypozyczalniaTest, NetValueChargesDaysKilometresOverTheFreeOnesAndLiveCharges)
{
    const struct {
        int start, koniec, gratis;
        const char* netto;
    } przypadki[] = {
        {1000, 1100, 100, "200"},   // 100 km driven, 100 free: days only
        {1000, 1101, 100, "200.5"}, // one km over
        {0, 1101, 0, "200"},        // no start reading: no kilometres
        {1000, 1010, 0, "205"},
    };
    for (const auto& p : przypadki) {
        TWypozyczenie w;
        w.SetWydanie(Chwila(10, 10));
        w.SetZwrot(Chwila(12, 10));
        w.SetCenaZaDobe(Kw("100"));
        w.SetCenaZaKm(Kw("0.5"));
        w.SetKmStart(p.start);
        w.SetKmZwrot(p.koniec);
        w.SetKmGratis(p.gratis);
        EXPECT_EQ(w.GetWartoscNetto(), Kw(p.netto)) << p.koniec;
    }
    // charges: a live one counts, a cancelled and a deleted one do not; without a return only
    // the charges make the value
    TWypozyczenie w;
    w.SetWydanie(Chwila(10, 10));
    // No return means zero days, so the day price set below must not enter the value.
    w.SetZwrot(0);
    w.SetCenaZaDobe(Kw("100"));
    // The first element names the tuple type and the two plain braces are converted to it. Only
    // the 30 is live, so a sum of 70, 80 or 120 would show which mark was overlooked.
    for (const auto& [kwota, anulowana, usunieta] : {std::tuple {"30", false, false}, {"40", true, false}, {"50", false, true}}) {
        auto* n = new TNaleznosc(0, &w);
        n->SetKwota(Kw(kwota));
        n->SetAnulowana(anulowana);
        w.Naleznosci()->Add(n);
        // The charge is marked deleted after it was added, so it sits in the list and has to be
        // left out because of its mark.
        if (usunieta)
            n->SetUsuniety(true);
    }
    EXPECT_EQ(w.GetDoby(), 0);
    EXPECT_EQ(w.GetWartoscNetto(), Kw("30"));
    // 30 net with 23 percent tax on top: 30 × 1.23 = 36.9.
    EXPECT_EQ(w.GetWartoscBrutto(), Kw("36.9"));
}

// The margins are added to the rental's own times and compared with the clock. A return at 08:30
// holds the car until 10:30, one at 07:59 until 09:59, which has passed. An issue at 10:50 takes
// the car from 09:50, one at 11:01 from 10:01, which is still to come. A returned, closed or
// deleted rental does not hold the car even when its dates cover the present moment.
TEST_F(WypozyczalniaTest, ACarIsRentedFromAnHourBeforeIssueUntilTwoHoursAfterReturn)
{
    // the clock stands at 15 June 10:00
    const struct {
        TDateTime wydanie, zwrot;
        bool zwrocono, zamknieta, usunieta, aktualne;
    } przypadki[] = {
        {Chwila(14, 10), Chwila(15, 8, 30), false, false, false, true},   // returned 90 minutes ago, not marked
        {Chwila(14, 10), Chwila(15, 7, 59), false, false, false, false},  // over two hours ago
        {Chwila(15, 10, 50), Chwila(16, 10), false, false, false, true},  // issued in 50 minutes
        {Chwila(15, 11, 1), Chwila(16, 10), false, false, false, false},  // in 61 minutes
        {Chwila(14, 10), Chwila(16, 10), true, false, false, false},
        {Chwila(14, 10), Chwila(16, 10), false, true, false, false},
        {Chwila(14, 10), Chwila(16, 10), false, false, true, false},
    };
    for (const auto& p : przypadki) {
        // Each case gets its own car, as the rentals of the earlier cases stay in the store. The
        // cars share a registration number, so the rental has to be matched by the car itself.
        TSamochod* s = samochod();
        TWypozyczenie* w = wypozyczenie(s, p.wydanie, p.zwrot, p.zwrocono, p.zamknieta);
        if (p.usunieta)
            w->SetUsuniety(true);
        EXPECT_EQ(s->AktualneWypozyczenie() == w, p.aktualne) << DateTimeText(1, p.zwrot).toStdString();
        // WypozyczonyDo gives the agreed return without the two-hour margin, and 0 when the car is
        // free.
        EXPECT_EQ(s->WypozyczonyDo(), p.aktualne ? p.zwrot : 0);
    }
}

TEST_F(WypozyczalniaTest, TheNextRentalIsAPlannedOneAndTheCountTakesEveryRental)
{
    TSamochod* s = samochod();
    EXPECT_EQ(s->IleWypozyczen(), 0);
    EXPECT_EQ(s->WypozyczonyDo(), 0);
    EXPECT_EQ(s->KolejneOd(), 0);
    TWypozyczenie* jutro = wypozyczenie(s, Chwila(16, 9), Chwila(18, 9));
    // CreateDlaSamochodu marks a rental as issued, so a planned one needs the mark taken off.
    jutro->SetWydano(false);
    EXPECT_EQ(s->AktualneWypozyczenie(), nullptr);   // a rental planned for tomorrow does not block today
    EXPECT_EQ(s->KolejneOd(), Chwila(16, 9));
    // The length of the next rental in days, from the 16th 09:00 to the 18th 09:00, not the days
    // left until it starts.
    EXPECT_EQ(s->KolejneDni(), 2);
    wypozyczenie(s, Chwila(1, 9), Chwila(2, 9))->SetUsuniety(true);
    // A rental of another car in the same store, which must stay out of the count.
    wypozyczenie(samochod("KR 1"), Chwila(1, 9), Chwila(2, 9));
    // This rental goes into the car's own list and not into the store. The count of 3 is made of
    // it, the planned one and the deleted one.
    s->Wypozyczenia()->Add(new TWypozyczenie(0, s));
    EXPECT_EQ(s->IleWypozyczen(), 3);   // own list, the store's, a deleted one included

    // The caller owns the returned list, hence the unique_ptr.
    std::unique_ptr<TwoxTempList> lista(s->ListaWypozyczen());
    ASSERT_EQ(lista->Count(), 3);
    EXPECT_EQ(static_cast<TWypozyczenie*>(lista->GetItem(0))->Wydanie(), Chwila(16, 9));   // newest first
    TwoxTempList wszystkie;
    // LoadWypozyczenia fills the list it is given from the store, here narrowed to one car by its
    // GUID. The rental in the car's own list is not among them, so there are 2 where
    // ListaWypozyczen gives 3. The deleted one is included and, being the oldest, comes first.
    TWypozyczenie::LoadWypozyczenia(&wszystkie, QString(), s->sGUID(), QString(), 0, 0);
    ASSERT_EQ(wszystkie.Count(), 2);
    EXPECT_EQ(static_cast<TWypozyczenie*>(wszystkie.GetItem(0))->Wydanie(), Chwila(1, 9));   // oldest first
}

// The message depends on which end collides. An issue that falls inside the other rental is blamed
// first, so identical times report the issue date. When the issue lies before the other rental, as
// with 09:00 to 19:00 around 10:00 to 18:00, the return is blamed. The ends themselves do not
// collide: a car returned at 18:00 can be issued at 18:00.
TEST_F(WypozyczalniaTest, RentalsOverlapWhenEachStartsBeforeTheOtherEnds)
{
    // another rental of the car from 15 June 10:00 to 18:00
    const struct {
        const char* opis;
        TDateTime wydanie, zwrot;
        bool zwrocono, zamknieta, usunieta;
        const char* blad;   // nullptr: accepted
    } przypadki[] = {
        {"encloses it", Chwila(15, 9), Chwila(15, 19), false, false, false, "Data zwrotu nakłada się na inne wypożyczenie!"},
        {"same moments", Chwila(15, 10), Chwila(15, 18), false, false, false, "Data wydania nakłada się na inne wypożyczenie!"},
        {"inside it", Chwila(15, 12), Chwila(15, 14), false, false, false, "Data wydania nakłada się na inne wypożyczenie!"},
        {"returned inside", Chwila(15, 8), Chwila(15, 11), false, false, false, "Data zwrotu nakłada się na inne wypożyczenie!"},
        {"back to back after", Chwila(15, 18), Chwila(15, 20), false, false, false, nullptr},
        {"back to back before", Chwila(15, 8), Chwila(15, 10), false, false, false, nullptr},
        {"the other returned", Chwila(15, 9), Chwila(15, 19), true, false, false, nullptr},
        {"the other closed", Chwila(15, 9), Chwila(15, 19), false, true, false, nullptr},
        {"the other deleted", Chwila(15, 9), Chwila(15, 19), false, false, true, nullptr},
    };
    for (const auto& p : przypadki) {
        SCOPED_TRACE(p.opis);
        // A fresh car for each case, otherwise the 10:00 to 18:00 rentals left in the store by
        // earlier cases would collide as well.
        TSamochod* s = samochod();
        // The returned and closed flags of a case describe this stored rental, not the one being
        // checked.
        TWypozyczenie* inne = wypozyczenie(s, Chwila(15, 10), Chwila(15, 18), p.zwrocono, p.zamknieta);
        inne->SetNumer(QStringLiteral("Wyp/7/2026"));
        if (p.usunieta)
            inne->SetUsuniety(true);
        // The checked rental stays out of the store, so the other one is the only rental it can
        // collide with. It is marked issued and takes the car's reading of 1000, which gets it
        // past the odometer check.
        std::unique_ptr<TWypozyczenie> w(TWypozyczenie::CreateDlaSamochodu(s));
        w->SetNumer(QStringLiteral("Wyp/8/2026"));
        w->SetWydanie(p.wydanie);
        w->SetZwrot(p.zwrot);
        // Messages of earlier cases are dropped, so the last one can only come from this check.
        ScriptedMessages::instance().clear();
        if (p.blad) {
            EXPECT_THROW(w->Sprawdz(), EAbort);
            EXPECT_TRUE(ostatniBlad().startsWith(QString::fromUtf8(p.blad))) << ostatniBlad().toStdString();
            // The refusal also has to name the rental that is in the way.
            EXPECT_TRUE(ostatniBlad().contains(inne->GetZnacznikText()));
        } else {
            EXPECT_NO_THROW(w->Sprawdz());
        }
    }
}

// Each reading is checked for its own stage: the start reading once the car is issued, the return
// reading once it is returned. A return at 999 after a start at 1000 is refused, an equal reading
// passes. A missing return of a returned car counts as earlier than the issue, while a return at
// the very moment of issue is accepted.
TEST_F(WypozyczalniaTest, TheChecksBeforeARentalIsAccepted)
{
    // One car serves all the cases, because the checked rentals never enter the store and so
    // cannot overlap one another.
    TSamochod* s = samochod();
    const struct {
        const char* opis;
        bool zSamochodem, wydano, zwrocono;
        TDateTime wydanie, zwrot;
        int kmStart, kmZwrot;
        const char* blad;
    } przypadki[] = {
        {"no car", false, true, false, Chwila(15, 10), Chwila(16, 10), 1000, 0, "Musisz wybrać samochód do tego wypożyczenia!"},
        {"no issue", true, true, false, 0, Chwila(16, 10), 1000, 0, "Podaj przynajmniej datę i godzinę wydania pojazdu."},
        {"issued at 0 km", true, true, false, Chwila(15, 10), Chwila(16, 10), 0, 0, "Podaj prawidłowy stan licznika na wyjeździe!"},
        {"not issued at 0 km", true, false, false, Chwila(15, 10), Chwila(16, 10), 0, 0, nullptr},
        {"returned without a return", true, true, true, Chwila(15, 10), 0, 1000, 1000, "Podano zwrot wcześniejszy niż wydanie!"},
        {"returned lower", true, true, true, Chwila(15, 10), Chwila(16, 10), 1000, 999, "Podaj prawidłowy stan licznika na zwrocie."},
        {"returned same reading", true, true, true, Chwila(15, 10), Chwila(16, 10), 1000, 1000, nullptr},
        {"returned at the issue", true, true, true, Chwila(15, 10), Chwila(15, 10), 1000, 1000, nullptr},
    };
    for (const auto& p : przypadki) {
        SCOPED_TRACE(p.opis);
        // Creating a rental without a car must succeed; the refusal is expected later, from
        // Sprawdz.
        std::unique_ptr<TWypozyczenie> w(TWypozyczenie::CreateDlaSamochodu(p.zSamochodem ? s : nullptr));
        w->SetNumer(QStringLiteral("Wyp/1/2026"));
        // The setters replace what the creation filled in, the issued mark and the start reading
        // among them, so each case stands on its own values.
        w->SetWydano(p.wydano);
        w->SetZwrocono(p.zwrocono);
        w->SetWydanie(p.wydanie);
        w->SetZwrot(p.zwrot);
        w->SetKmStart(p.kmStart);
        w->SetKmZwrot(p.kmZwrot);
        ScriptedMessages::instance().clear();
        if (p.blad) {
            EXPECT_THROW(w->Sprawdz(), EAbort);
            EXPECT_TRUE(ostatniBlad().startsWith(QString::fromUtf8(p.blad))) << ostatniBlad().toStdString();
        } else {
            EXPECT_NO_THROW(w->Sprawdz());
        }
    }
}

TEST_F(WypozyczalniaTest, NewRentalsCopiesAndThePicker)
{
    // with no car to rent the picker says so instead of showing an empty list
    ScriptedMessages::instance().clear();
    // This has to run before the first car is added below, while the store is still empty.
    EXPECT_THROW(TSamochod::WybierzSamochod(), EAbort);
    EXPECT_TRUE(ostatniBlad().startsWith(QStringLiteral("Nie ma samochodów do wypożyczenia."))) << ostatniBlad().toStdString();
    TSamochod* s = samochod("WA 1", 52000);
    s->Dane()->SetFirma(QStringLiteral("Flota Sp. z o.o."));
    // The new rental takes over the car's odometer reading and its company data, and is marked as
    // issued from the start.
    std::unique_ptr<TWypozyczenie> w(TWypozyczenie::CreateDlaSamochodu(s));
    EXPECT_EQ(w->Samochod(), s);
    EXPECT_EQ(w->KmStart(), 52000);
    EXPECT_EQ(w->Dane()->Firma(), QStringLiteral("Flota Sp. z o.o."));
    EXPECT_TRUE(w->Wydano());
    EXPECT_EQ(w->GetDoby(), 7);   // now + 7 days less a minute
    EXPECT_EQ(w->Status(), QStringLiteral("wydano"));

    w->SetWydanie(Chwila(1, 8));
    w->SetZwrot(Chwila(4, 8));
    w->SetCenaZaDobe(Kw("120"));
    w->SetKierowca(QStringLiteral("Jan Kowalski"));
    // The copy starts now and keeps the length, not the dates. The source runs from the 1st to the
    // 4th at 08:00, so with the clock at the 15th 10:00 the copy ends on the 18th at 10:00.
    std::unique_ptr<TWypozyczenie> kopia(TWypozyczenie::CreateKopia(w.get()));
    EXPECT_EQ(kopia->Samochod(), s);
    EXPECT_EQ(kopia->Wydanie(), Now());
    // A TDateTime counts days, so the difference of two moments is the length in days.
    EXPECT_DOUBLE_EQ(kopia->Zwrot() - kopia->Wydanie(), 3.0);   // keeps the source's length
    EXPECT_EQ(kopia->CenaZaDobe(), Kw("120"));
    EXPECT_EQ(kopia->Kierowca(), QStringLiteral("Jan Kowalski"));

    // the picker lists cars in use, neither archived, sold nor deleted; a cancel picks none
    samochod("WA 2")->SetArchiwalny(true);
    samochod("WA 3")->SetSprzedany(true);
    samochod("WA 4")->SetUsuniety(true);
    TSamochod* piaty = samochod("WA 5");
    // Declared outside the hook, which fills it by reference, so the lines offered can be checked
    // after the call. An empty list would also show that the hook was not called.
    QStringList pokazane;
    PickHook = [&](const QStringList& linie, int, const QString& tytul, const QString& info) {
        pokazane = linie;
        EXPECT_EQ(tytul, QStringLiteral("Samochód"));
        EXPECT_EQ(info, QStringLiteral("Wybierz samochód do wypożyczenia"));
        TPickResult r;
        r.Chosen = true;
        r.Index = 1;
        return r;
    };
    EXPECT_EQ(TSamochod::WybierzSamochod(), piaty);
    ASSERT_EQ(pokazane.size(), 2);
    EXPECT_TRUE(pokazane.at(0).startsWith(QStringLiteral("WA 1 · Skoda Octavia"))) << pokazane.at(0).toStdString();
    // A default result has no choice made, which stands for a cancelled picker. WybierzSamochod
    // then returns nullptr, unlike the empty store above, which aborts with a message.
    PickHook = [](const QStringList&, int, const QString&, const QString&) { return TPickResult(); };
    EXPECT_EQ(TSamochod::WybierzSamochod(), nullptr);
    // The order has no car set, so creating a rental for it asks the picker, and the cancelling
    // hook from above is still in place.
    auto zlecenie = std::make_unique<TWarsztat>();
    EXPECT_THROW(TWypozyczenie::CreateDlaZlecenia(zlecenie.get()), EAbort);   // no car chosen: silent cancel
}

// The lorry mark wins over the motorcycle mark when both are set, and a car with neither is a
// passenger car. The description joins the filled fields and leaves out the empty ones, so no
// separator stands in front of "Ford 2019" until there is a registration number.
TEST_F(WypozyczalniaTest, ACarsKindFuelAndDescription)
{
    const struct {
        bool ciezarowy, motocykl;
        const char* rodzaj;
    } rodzaje[] = {{false, false, "osobowy"}, {true, true, "ciężarowy"}, {false, true, "motocykl"}};
    for (const auto& r : rodzaje) {
        TSamochod s;
        s.SetCiezarowy(r.ciezarowy);
        s.SetMotocykl(r.motocykl);
        EXPECT_EQ(s.Rodzaj(), QString::fromUtf8(r.rodzaj));
    }
    TSamochod s;
    s.SetDiesel(true);
    s.SetLPG(true);
    EXPECT_EQ(s.Paliwo(), QStringLiteral("diesel LPG"));
    s.SetMarka(QStringLiteral("Ford"));
    s.SetRokProdukcji(2019);
    EXPECT_EQ(s.OpisSamochodu(), QStringLiteral("Ford 2019"));
    s.SetNumerRej(QStringLiteral("KR 9"));
    EXPECT_EQ(s.OpisSamochodu(), QStringLiteral("KR 9 · Ford 2019"));
}

namespace {
// The part of a car's record before its format byte, written as the record lays it out.
void PoczatekSamochodu(TwoxStream& s, TSamochod& car)
{
    // The qualified call writes just the base class part; a plain SaveToStream would write the
    // whole car with its format byte and months. The order of the steps here must stay that of
    // TSamochod's own record, because one test reads back what this writes and another takes the
    // position of the format byte from its length.
    car.T_Samochod::SaveToStream(s);
    WriteDane(s, car.Dane());
    car.Wypozyczenia()->SaveToStream(s);
    for (int i = 0; i < 9; ++i)
        s.WriteReserved();
}
} // namespace

// Builds a record of format 0 by hand and reads it into a car. Such a record holds 108 months,
// January 2002 to December 2010, while a car keeps 228, up to December 2020. The months from index
// 108 on must come out empty.
TEST_F(WypozyczalniaTest, ARecordOfTheOlderFormatReadsWithEmptyMonthsFrom2011)
{
    TSamochod zrodlo;
    zrodlo.SetNumerRej(QStringLiteral("WA 2010"));
    zrodlo.Dane()->SetFirma(QStringLiteral("Właściciel"));
    TwoxStream s;
    PoczatekSamochodu(s, zrodlo);
    // The format byte: 0 is the older layout, 1 the one written now.
    s.WriteByte(0);
    const QByteArray zera(2000, '\0');
    s.WriteBuffer(zera.constData(), zera.size());
    const int miesiecy0 = 9 * 12;
    for (int m = 0; m < miesiecy0; ++m) {
        // Each block is filled with its month's number counted from 1, so a block read into the
        // wrong month shows. The values run from 1 to 108 and fit in a byte.
        const QByteArray blok(52, char(m + 1));
        s.WriteBuffer(blok.constData(), blok.size());
        const QByteArray etykieta(228, 'x');   // skipped when read
        s.WriteBuffer(etykieta.constData(), etykieta.size());
    }
    // The two reserved fields follow for all 228 months, but the two lists before them exist for
    // the first 108 alone.
    for (int m = 0; m < 19 * 12; ++m) {
        if (m < miesiecy0) {
            TwoxInnerList pierwsza(&zrodlo), druga(&zrodlo);
            // One rental in the first list of a month in the middle proves that the lists land at
            // the right month, not merely that they are read.
            if (m == 40) {
                auto* w = new TWypozyczenie(0, &zrodlo);
                w->SetNumer(QStringLiteral("stary"));
                pierwsza.Add(w);
            }
            pierwsza.SaveToStream(s);
            druga.SaveToStream(s);
        }
        s.WriteReserved();
        s.WriteReserved();
    }
    // a later month block of a format-1 car is cleared by the read
    TSamochod car;
    TSamochod::TBlokMiesiaca pelny;
    pelny.fill(7);
    car.SetBlokMiesiaca(200, pelny);
    TwoxStream r(s.Data());
    car.LoadFromStream(r);
    // The read must end exactly at the end of the record; a part skipped or read twice would leave
    // the position elsewhere.
    EXPECT_EQ(r.Position(), r.Size());
    EXPECT_EQ(car.NumerRej(), QStringLiteral("WA 2010"));
    EXPECT_EQ(car.Dane()->Firma(), QStringLiteral("Właściciel"));
    EXPECT_EQ(car.BlokMiesiaca(0)[0], 1);
    // The last byte of the last stored block: month 107 was filled with 108.
    EXPECT_EQ(car.BlokMiesiaca(miesiecy0 - 1)[51], miesiecy0);
    // The first month the record lacks, the one filled with 7 beforehand, and the last one of the
    // car.
    for (int m : {miesiecy0, 200, 19 * 12 - 1})
        EXPECT_EQ(car.BlokMiesiaca(m), TSamochod::TBlokMiesiaca {}) << m;
    EXPECT_EQ(car.IleWListachMiesiecy(), 1);
    ASSERT_EQ(car.ListaMiesiaca(40, 0)->Count(), 1);
    EXPECT_EQ(static_cast<TWypozyczenie*>(car.ListaMiesiaca(40, 0)->GetItem(0))->Numer(), QStringLiteral("stary"));
}

TEST_F(WypozyczalniaTest, ACarIsSavedInTheNewFormatByteForByte)
{
    TSamochod car;
    car.SetNumerRej(QStringLiteral("WA 2020"));
    car.SetStawkaZaDobe(Kw("150"));
    TSamochod::TBlokMiesiaca blok;
    blok.fill(0xAB);
    // The last month, index 227, is where a wrong block size or month count would show first.
    car.SetBlokMiesiaca(19 * 12 - 1, blok);
    car.ListaMiesiaca(100, 1)->Add(new TWypozyczenie(0, &car));
    TwoxStream s;
    car.SaveToStream(s);
    TwoxStream poczatek;
    // Writes the same car's opening part on its own. Its length is the position of the format byte
    // in the full record.
    PoczatekSamochodu(poczatek, car);
    const QByteArray dane = s.Data();
    const qint64 format = poczatek.Size();
    // Guards the fixed positions read below: the format byte and the 2000 zero bytes after it.
    ASSERT_GT(dane.size(), format + 2001);
    EXPECT_EQ(dane.at(format), 1);
    EXPECT_EQ(dane.mid(format + 1, 2000), QByteArray(2000, '\0'));
    const qint64 bloki = format + 1 + 2000;
    // A month takes 280 bytes, 52 of data and 228 of label. The label of month 11 thus starts 11 ×
    // 280 + 52 = 3132 bytes after the first block.
    auto etykieta = [&](int m) { return dane.mid(bloki + m * 280 + 52, 228); };
    // Month 0 is January 2002, so 227 = 18 × 12 + 11 is December 2020. The text is padded with
    // zero bytes to the full 228.
    for (const auto& [m, tekst] : {std::pair {0, "***MIESIAC****2002-01"}, {11, "***MIESIAC****2002-12"}, {227, "***MIESIAC****2020-12"}}) {
        QByteArray oczekiwana(tekst);
        oczekiwana.append(QByteArray(228 - oczekiwana.size(), '\0'));
        EXPECT_EQ(etykieta(m), oczekiwana) << m;
    }
    EXPECT_EQ(dane.mid(bloki + 227 * 280, 52), QByteArray(52, char(0xAB)));

    TSamochod wczytany;
    TwoxStream r(dane);
    wczytany.LoadFromStream(r);
    EXPECT_EQ(r.Position(), r.Size());
    EXPECT_EQ(wczytany.StawkaZaDobe(), Kw("150"));
    EXPECT_EQ(wczytany.IleWListachMiesiecy(), 1);
    TwoxStream znowu;
    wczytany.SaveToStream(znowu);
    // Saving the loaded car again must give the same bytes, which also covers the fields not
    // compared one by one.
    EXPECT_EQ(znowu.Data(), dane);

    // an unknown format is refused with its number, nothing is guessed
    QByteArray zly = dane;
    // The format byte is the one change to an otherwise valid record, so the refusal can come from
    // nothing else.
    zly[int(format)] = 5;
    TSamochod inny;
    TwoxStream z(zly);
    EXPECT_THROW(inny.LoadFromStream(z), EAbort);
}

TEST_F(WypozyczalniaTest, StoredRecordsReadBack)
{
    TSamochod* s = samochod("PO 77");
    s->Dane()->SetFirma(QStringLiteral("Wypożyczalnia Żuraw"));
    auto* w = wypozyczenie(s, Chwila(10, 9), Chwila(12, 9));
    w->SetNumer(QStringLiteral("Wyp/3/2026"));
    w->SetKmStart(100);
    w->SetKmZwrot(250);
    w->Dane()->SetFirma(QStringLiteral("Jan Nowak"));
    auto* n = new TNaleznosc(0, w);
    n->SetKwota(Kw("45"));
    n->SetTytulem(QStringLiteral("Mycie"));
    w->Naleznosci()->Add(n);
    // The pair names the common base class, so a car and a rental pass through the same write and
    // read.
    for (const auto& [obiekt, ziarno] : {std::pair<T_WoxBaseObject*, const char*> {s, "samochod"}, {w, "wypozyczenie"}}) {
        TwoxStream zapis;
        ASSERT_TRUE(zapis.WriteObject(obiekt, true));
        // with WOX_ZAPISZ_ZIARNA set the records become the fuzz harness's seeds
        if (qEnvironmentVariableIsSet("WOX_ZAPISZ_ZIARNA")) {
            QFile f(QStringLiteral(WOX_SOURCE_DIR "/fuzz/seeds/wypozyczalnia/") + QString::fromLatin1(ziarno));
            // Opening a file for writing does not create its folder, so the seeds folder has to
            // exist already.
            ASSERT_TRUE(f.open(QIODevice::WriteOnly));
            f.write(zapis.Data());
        }
        TwoxStream odczyt(zapis.Data());
        // The reader picks the class from the record and hands the new object to the caller.
        std::unique_ptr<T_WoxBaseObject> o = odczyt.ReadObject(nullptr);
        ASSERT_NE(o, nullptr);
        EXPECT_EQ(o->ClassName(), obiekt->ClassName());
        if (auto* c = dynamic_cast<TWypozyczenie*>(o.get())) {
            EXPECT_EQ(c->Numer(), QStringLiteral("Wyp/3/2026"));
            // 250 on return less 100 at the start.
            EXPECT_EQ(c->GetKilometry(), 150);
            EXPECT_EQ(c->Dane()->Firma(), QStringLiteral("Jan Nowak"));
            EXPECT_EQ(c->SumaNaleznosci(), Kw("45"));
            // The same pointer is expected, not an equal car: the rental read back finds its car
            // in the car store.
            EXPECT_EQ(c->Samochod(), s);
        } else if (auto* c = dynamic_cast<TSamochod*>(o.get())) {
            EXPECT_EQ(c->NumerRej(), QStringLiteral("PO 77"));
            EXPECT_EQ(c->Dane()->Firma(), QStringLiteral("Wypożyczalnia Żuraw"));
        }
    }
}

// The done marks of the rentals list ("OK" of the issue and of the return) and of the repair
// orders list ("zak") are tick cells: a ticked row carries the tick and sorts after an unticked one.
TEST_F(WypozyczalniaTest, ZnacznikiWydaniaZwrotuIZakonczeniaSaPolamiWyboru)
{
    TSamochod* s = samochod();
    // For each list there is one record with the mark and one without, added to the stores before
    // the windows are opened.
    auto* oddany = TWypozyczenie::CreateDlaSamochodu(s);
    oddany->SetNumer(QStringLiteral("Wyp/1"));
    oddany->SetWydano(true);
    oddany->SetZwrocono(true);
    BazaWypozyczen()->AddItem(oddany);
    auto* wPlanie = TWypozyczenie::CreateDlaSamochodu(s);
    wPlanie->SetNumer(QStringLiteral("Wyp/2"));
    wPlanie->SetWydano(false);
    wPlanie->SetZwrocono(false);
    BazaWypozyczen()->AddItem(wPlanie);
    auto* zakonczone = zlecenie("W/1/2026");
    zakonczone->SetZakonczone(true);
    BazaZlecenWarsztatowych()->AddItem(zakonczone);
    auto* otwarte = zlecenie("W/2/2026");
    otwarte->SetZakonczone(false);
    BazaZlecenWarsztatowych()->AddItem(otwarte);

    TeWypozyczenia wypozyczenia;
    wypozyczenia.show();
    TeZlecenia zlecenia;
    zlecenia.show();
    const struct {
        const char* okno;
        TwoxGrid* sg;
        int kolumna;
        const char* naglowek;
        const char* zaznaczony;
    } przypadki[] = {
        {"wydanie", wypozyczenia.sg, 6, "OK", "Wyp/1"},
        {"zwrot", wypozyczenia.sg, 9, "OK", "Wyp/1"},
        {"zlecenia", zlecenia.sg, 6, "zak", "W/1/2026"},
    };
    for (const auto& c : przypadki) {
        SCOPED_TRACE(c.okno);
        // The columns are addressed by number and two of them share the header "OK". The header is
        // checked first, so a moved column stops the test here instead of testing the wrong cells.
        ASSERT_EQ(c.sg->GetColumnHeader(c.kolumna), QString::fromLatin1(c.naglowek));
        EXPECT_EQ(c.sg->GetColumnType(c.kolumna), ctBoolean);
        // Both rows must be there, as the row after the first one is read below.
        ASSERT_EQ(c.sg->DataRowCount(), 2);
        // After the sort the unticked record is in the first data row and the ticked one right
        // after it, which column 1 confirms by its number.
        c.sg->SortByColumn(c.kolumna, false, false);
        const int pierwszy = c.sg->FirstDataRow();
        EXPECT_EQ(c.sg->GetCellText(1, pierwszy + 1, true), QString::fromLatin1(c.zaznaczony));
        // An unticked cell has no text at all, while a ticked one holds a space and the image tag.
        EXPECT_TRUE(c.sg->GetCellText(c.kolumna, pierwszy, false).isEmpty());
        EXPECT_EQ(c.sg->GetCellText(c.kolumna, pierwszy + 1, false), QStringLiteral(" ") + TwoxGly::ImgTag(grid_OK_Yes));
    }
}
