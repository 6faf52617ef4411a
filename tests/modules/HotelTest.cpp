// The hotel's records: nights and the free departure day, overbooking, the price list and the
// room price, capacities and free rooms, housekeeping and meals, offers and their next dates,
// the board texts, confirming, cancelling and moving a stay, the reservation query, the stored
// forms (the old layout too) and the invoice of a stay with its goods.
#include "DokumentyFixture.h"
#include "AwariePlikow.h"
#include "ScriptedMessages.h"
#include "core/woxDane.h"
#include "core/woxDaty.h"
#include "core/woxKwoty.h"
#include "core/woxStream.h"
#include "core/woxStrings.h"
#include "documents/Wox_dm_Faktury.h"
#include "documents/woxDef_Towary.h"
#include "documents/woxRegulyDokumentow.h"
#include "documents/woxWplaty.h"
#include "modules/hotel/wox_dm_Hotel.h"
#include "registers/woxKontrahent.h"
#include "registers/woxUzytkownik.h"
#include "store/WoxList.h"
#include "store/woxBazaX1.h"
#include "store/woxBazy.h"

#include <limits>

namespace {

// Fixture for the hotel tests. Its helpers put rooms and stays into the shared bases that the
// hotel code itself queries, so a test sets up records, asks the code a question and compares the
// answer. Message boxes are answered in advance and read back through ScriptedMessages, and
// windows are replaced by hooks. Each test starts from the fixture's SetUp and hands back bases
// and hooks in TearDown.
class HotelTest : public DokumentyTest {
protected:
    void SetUp() override
    {
        DokumentyTest::SetUp();
        ZarejestrujKlaseUzytkownika();
        ZarejestrujKlaseKontrahenta();
        ZarejestrujHotel();
        // The hooks are globals shared by the whole test program. They are saved here so that a
        // test may replace a chooser or a window freely without the next test meeting the
        // replacement.
        dawneHaki_ = HotelHooks;
        dawneOknoFaktury_ = RegulyDokumentowHooks.OknoFakturyKlasycznej;
        dawneOknoKSEF_ = RegulyDokumentowHooks.OknoFakturyKSEF;
    }
    void TearDown() override
    {
        // The lambdas that tests install capture local variables by reference, and those are gone
        // once the test body has ended. Putting the old hooks back first keeps anything later in
        // the teardown from calling into them.
        HotelHooks = dawneHaki_;
        RegulyDokumentowHooks.OknoFakturyKlasycznej = dawneOknoFaktury_;
        RegulyDokumentowHooks.OknoFakturyKSEF = dawneOknoKSEF_;
        // The list holds pointers to reservations, so it has to be emptied before the loop below
        // deletes the bases they live in.
        ZarejestrujHotel();   // empties the overbooking list
        // Deleting a base drops its records from memory; the next access by accessor builds it
        // anew. Pointers that a test got from pokoj() or rezerwacja() are dead after this loop.
        for (int numer : {22, 23, 24, 25, 26, 6, 90, 91, 39})
            delete BazaX1WgNumeru(numer);
        ZapomnijDomyslnegoUzytkownika();
        DokumentyTest::TearDown();
    }

    // Month comes first, then day: dzien(6, 10) is midnight on 10 June 2026. Whole dates matter
    // here, since nights are counted by adding days to the arrival.
    static TDateTime dzien(int m, int d) { return EncodeDateTime(2026, m, d, 0, 0); }
    // The room goes into the shared room base, which is where PokojWgNumeru and ListaWolnychPokoi
    // find it. The caller gets a plain pointer for further setup and must not delete it.
    static TPokoj* pokoj(const char* numer, int lozek = 2, bool malzenskie = false, bool dostawka = false)
    {
        auto* p = new TPokoj();
        p->SetNumer(QString::fromLatin1(numer));
        p->SetIleLozek(lozek);
        p->SetLozkoMalzenskie(malzenskie);
        p->SetMozliwaDostawka(dostawka);
        BazaPokoi()->AddItem(p);
        return p;
    }
    // Adds a stay to the shared reservation base. The room is linked by number only, so it need
    // not exist yet, and several rooms are given as one string with CR LF between the numbers.
    // noce counts nights, so the departure date is przyjazd plus noce.
    static TRezerwacja* rezerwacja(const QString& nrPokoju, TDateTime przyjazd, int noce, int osob = 2, int serwis = 0)
    {
        auto* r = new TRezerwacja();
        r->SetNrPokoju(nrPokoju);
        r->SetDataPrzyjazdu(przyjazd);
        r->SetIleDni(noce);
        r->SetIleOsob(osob);
        r->Set_Serwis(serwis);
        BazaRezerwacji()->AddItem(r);
        return r;
    }
    // Gives the stored form of a record. Comparing it with the stored form of a reloaded copy
    // checks all written fields at once, without naming them one by one.
    static QByteArray bajty(const TWoxBaseObject& o)
    {
        TwoxStream s;
        o.SaveToStream(s);
        return s.Data();
    }
    // Builds a free-standing record with no parent and no base, owned by the returned pointer. T
    // needs a default constructor, and LoadFromStream is expected to fill everything that was
    // written.
    template <class T> static std::unique_ptr<T> odczytaj(const QByteArray& b)
    {
        TwoxStream s(b);
        auto o = std::make_unique<T>();
        o->LoadFromStream(s);
        return o;
    }
    // Looks for a fragment in all messages recorded so far, so a test that cares when a message
    // came must clear the record first.
    static bool pokazano(const QString& tekst)
    {
        for (const auto& m : ScriptedMessages::instance().shown)
            if (m.text.contains(tekst))
                return true;
        return false;
    }
    // Gives an empty string when nothing was shown, so a comparison fails cleanly instead of
    // reading past an empty list.
    static QString ostatniKomunikat()
    {
        const auto& l = ScriptedMessages::instance().shown;
        return l.isEmpty() ? QString() : l.last().text;
    }

private:
    THotelHooks dawneHaki_;
    // decltype follows the hook's own type, so a change of the window's signature needs no change
    // here.
    decltype(RegulyDokumentowHooks.OknoFakturyKlasycznej) dawneOknoFaktury_;
    decltype(RegulyDokumentowHooks.OknoFakturyKSEF) dawneOknoKSEF_;
};

TEST_F(HotelTest, NoceIDzienWyjazduWolny)
{
    pokoj("7");
    // Three nights from 10 June are the nights of the 10th, 11th and 12th; 10 + 3 gives the
    // departure on the 13th.
    TRezerwacja* trzy = rezerwacja(QStringLiteral("7"), dzien(6, 10), 3);
    EXPECT_EQ(trzy->DataWyjazdu(), dzien(6, 13));
    TRezerwacja dwie;
    dwie.SetDataPrzyjazdu(dzien(6, 10));
    dwie.SetIleDni(2);
    // For each day: whether the three-night stay occupies it, then whether the board cell has text
    // for the three-night and for the two-night stay. Three nights show text on the first and the
    // last night but not on the middle one. Two nights show it on the first only, so the 11th is
    // empty for both.
    const struct {
        int d;
        bool zajety, komorka3, komorka2;
    } dni[] = {{9, false, false, false}, {10, true, true, true}, {11, true, false, false},
               {12, true, true, false},  {13, false, false, false}};
    for (const auto& c : dni) {
        SCOPED_TRACE(c.d);
        EXPECT_EQ(ZajmujeDzien(trzy, dzien(6, c.d)), c.zajety);
        EXPECT_EQ(!trzy->TekstKomorki(false, false, dzien(6, c.d)).isEmpty(), c.komorka3);
        EXPECT_EQ(!dwie.TekstKomorki(false, false, dzien(6, c.d)).isEmpty(), c.komorka2);
    }
    // with prices the last night shows the value in place of the text, also for one night
    trzy->SetCenaZaDobe(Kw("200"));
    // The value is that of the whole stay: 200 for each of 3 nights makes 600.
    EXPECT_EQ(trzy->TekstKomorki(false, true, dzien(6, 12)), MoneyText(true, Kw("600")));
    // The number of nights is left unset on purpose of the check: a new record counts as one
    // night, so its first night is also its last and the cell shows 90.
    TRezerwacja jedna;
    jedna.SetDataPrzyjazdu(dzien(6, 10));
    jedna.SetCenaZaDobe(Kw("90"));
    EXPECT_EQ(jedna.TekstKomorki(false, true, dzien(6, 10)), MoneyText(true, Kw("90")));
    // the departure day is free: a stay leaving on 13 June and one arriving then do not meet
    TPokoj* p = PokojWgNumeru(QStringLiteral("7"), true);
    // Two nights from the 13th need the 13th and 14th, and the stay has left by then. From the 9th
    // they need the 9th and 10th, and the 10th is taken, so one shared night is enough to refuse.
    EXPECT_TRUE(p->WolnyOd(2, dzien(6, 13)));
    EXPECT_FALSE(p->WolnyOd(2, dzien(6, 9)));
    rezerwacja(QStringLiteral("7"), dzien(6, 13), 2);
    EXPECT_EQ(ListaOverbookingu().Count(), 0);
}

TEST_F(HotelTest, OverbookingIAnulowane)
{
    TPokoj* p = pokoj("12");
    // The nights are a: 10 and 11, b: 12 and 13, c: 13, 14 and 15. Only the 13th is shared, by b
    // and c; a leaves on the day b arrives and must stay off the overbooking list.
    TRezerwacja* a = rezerwacja(QStringLiteral("12"), dzien(5, 10), 2);
    TRezerwacja* b = rezerwacja(QStringLiteral("12"), dzien(5, 12), 2);
    EXPECT_EQ(p->RezerwacjaNaDzien(false, dzien(5, 12)), b);
    EXPECT_EQ(ListaOverbookingu().Count(), 0);
    TRezerwacja* c = rezerwacja(QStringLiteral("12"), dzien(5, 13), 3);
    // With two stays on the same night the query returns the one added later and, as a side
    // effect, puts both on the overbooking list.
    EXPECT_EQ(p->RezerwacjaNaDzien(false, dzien(5, 13)), c);
    ASSERT_EQ(ListaOverbookingu().Count(), 2);
    EXPECT_GE(ListaOverbookingu().IndexOf(b), 0);
    EXPECT_GE(ListaOverbookingu().IndexOf(c), 0);
    EXPECT_LT(ListaOverbookingu().IndexOf(a), 0);
    // asked again, nobody stands there twice
    p->RezerwacjaNaDzien(false, dzien(5, 13));
    EXPECT_EQ(ListaOverbookingu().Count(), 2);

    // a cancelled stay blocks nothing and eats nothing
    BiezacyHotel()->SetSprzatanieCo(0);
    TPokoj* q = pokoj("14");
    // Full board is chosen so that all three meals would count for a valid stay; the meal query
    // below can then give 0 only because the stay is cancelled.
    TRezerwacja* x = rezerwacja(QStringLiteral("14"), dzien(5, 20), 3, 2, serwisFB);
    x->SetAnulowana(true);
    EXPECT_TRUE(q->WolnyOd(3, dzien(5, 20)));
    EXPECT_EQ(q->OsobyNaPosilek(3, dzien(5, 21)), 0);
    EXPECT_EQ(q->SprzatanieNaDzien(dzien(5, 21)), 0);
    // No list is passed to be filled; only the returned count is checked.
    EXPECT_EQ(BiezacyHotel()->RezerwacjeNaDzien(nullptr, QStringLiteral("14"), false, dzien(5, 21)), 0);
}

// The archive is read only on request; a damaged archived stay (a date that is no day, nights
// below zero) is named in an error box and passed over, and the query goes on to the next one.
TEST_F(HotelTest, UszkodzonaRezerwacjaZArchiwum)
{
    TPokoj* p = pokoj("21");
    // These stays go into the archive base, not the current one, so a query reaches them only when
    // it is told to look there.
    auto archiwalna = [](const QString& numer, TDateTime przyjazd, int noce) {
        auto* r = new TRezerwacja();
        r->SetNumer(numer);
        r->SetNrPokoju(QStringLiteral("21"));
        r->SetDataPrzyjazdu(przyjazd);
        r->SetIleDni(noce);
        BazaArchiwumRezerwacji()->AddItem(r);
        return r;
    };
    // Ordered comparisons with NaN are false, so a date like this can slip through a check made
    // only of "less than" and "greater than". It needs a test of its own.
    archiwalna(QStringLiteral("REZ/1/2019"), std::numeric_limits<double>::quiet_NaN(), 2);
    archiwalna(QStringLiteral("REZ/2/2019"), dzien(3, 1), -4);
    // The good stay is added after both damaged ones, so it can be found only if the query
    // survives them. Its nights are 2, 3 and 4 March, which covers the 3 March asked for.
    TRezerwacja* dobra = archiwalna(QStringLiteral("REZ/3/2019"), dzien(3, 2), 3);
    ScriptedMessages::instance().shown.clear();
    // With the first argument false the archive is left alone: no stay is found and, just as
    // important, no box complains about damaged records nobody asked for.
    EXPECT_EQ(p->RezerwacjaNaDzien(false, dzien(3, 3)), nullptr);
    EXPECT_TRUE(ScriptedMessages::instance().shown.isEmpty());
    EXPECT_EQ(p->RezerwacjaNaDzien(true, dzien(3, 3)), dobra);
    QStringList uszkodzone;
    // Only boxes with this opening are collected, so an unrelated message would not spoil the
    // count of two. The checks that follow also expect them in the order in which the records were
    // added.
    for (const auto& m : ScriptedMessages::instance().shown)
        if (m.text.startsWith(QStringLiteral("Rezerwacja jest uszkodzona.")))
            uszkodzone << m.text;
    ASSERT_EQ(uszkodzone.size(), 2) << uszkodzone.join(QLatin1Char('|')).toStdString();
    EXPECT_TRUE(uszkodzone[0].contains(QStringLiteral("REZ/1/2019")));
    EXPECT_TRUE(uszkodzone[1].contains(QStringLiteral("REZ/2/2019")));
}

TEST_F(HotelTest, CennikICenaPokoju)
{
    THotel* h = BiezacyHotel();
    // Cena1 to Cena4 are prices of the room for that many guests. The extra bed is added once,
    // while the board supplements below are multiplied by the number of guests.
    h->SetCena1(Kw("150"));
    h->SetCena2(Kw("200"));
    h->SetCena3(Kw("260"));
    h->SetCena4(Kw("300"));
    h->SetCenaDostawki(Kw("40"));
    h->SetDoplataBB(Kw("30"));
    h->SetDoplataHB(Kw("60"));
    h->SetDoplataFB(Kw("90"));
    // Worked rows: 2 guests with BB give 200 + 2 × 30 = 260; 3 guests with an extra bed and HB
    // give 260 + 40 + 3 × 60 = 480; 4 with FB give 300 + 4 × 90 = 660. For 0 or 5 guests there is
    // no list price, and the result is 0 even with an extra bed and board.
    const struct {
        int osoby;
        bool dostawka;
        int serwis;
        const char* cena;
    } cennik[] = {{1, false, serwisNocleg, "150"}, {2, false, serwisBB, "260"}, {3, true, serwisHB, "480"},
                  {4, false, serwisFB, "660"},     {5, false, serwisNocleg, "0"}, {5, true, serwisFB, "0"},
                  {0, true, serwisBB, "0"}};
    for (const auto& c : cennik) {
        SCOPED_TRACE(c.osoby);
        EXPECT_EQ(CenaZCennika(h, c.osoby, c.dostawka, c.serwis), Kw(c.cena));
    }
    // a room without its own price takes the list; with no list price only the supplements stay
    TPokoj* p = pokoj("3");
    // The room has no price of its own, so the list is used: 200 + 40 + 2 × 30 = 300.
    EXPECT_EQ(p->CenaDlaOsob(2, true, serwisBB), Kw("200") + Kw("40") + Kw("60"));
    // Here the room differs from CenaZCennika: five guests have no list price, yet the extra bed
    // and the board are still charged, 40 + 5 × 30 = 190.
    EXPECT_EQ(p->CenaDlaOsob(5, true, serwisBB), Kw("40") + Kw("150"));
    p->SetCena(Kw("500"));
    // The room's own price replaces the list price as a whole and is not multiplied by guests; the
    // board still is: 500 + 2 × 60 = 620.
    EXPECT_EQ(p->CenaDlaOsob(2, false, serwisHB), Kw("620"));
}

TEST_F(HotelTest, PojemnoscIWolnePokoje)
{
    // A double bed adds one place to the bed count, so 2 beds hold 3. The extra bed adds another
    // only when the room allows it and the caller asks for it; either one alone changes nothing.
    // The icon text depends on the room only: it shows +D whenever an extra bed is possible. Six
    // places have no icon, just the number.
    const struct {
        int lozek;
        bool malzenskie, mozliwaDostawka, dostawka;
        int miejsc;
        const char* ikony;
    } pojemnosci[] = {{2, true, false, false, 3, "<IMG SRC=\"RES://H3M\"> 3"},
                      {2, true, true, true, 4, "<IMG SRC=\"RES://H3M\"> 3+D"},
                      {2, false, false, true, 2, "<IMG SRC=\"RES://H2\"> 2"},
                      {1, false, true, false, 1, "<IMG SRC=\"RES://H1\"> 1+D"},
                      {6, false, false, false, 6, "6"}};
    for (const auto& c : pojemnosci) {
        TPokoj p;
        p.SetIleLozek(c.lozek);
        p.SetLozkoMalzenskie(c.malzenskie);
        p.SetMozliwaDostawka(c.mozliwaDostawka);
        EXPECT_EQ(MiejscWPokoju(&p, c.dostawka), c.miejsc);
        EXPECT_EQ(p.IkonyMiejsc(), QString::fromLatin1(c.ikony));
    }
    pokoj("21", 2, true, true);
    TPokoj* remont = pokoj("22", 4);
    // Room 22 has four beds and would fit the groups asked for below, so its absence from the
    // first results shows that the renovation keeps it out.
    remont->SetRemont(true);
    TWoxStrings l;
    // Reads the current content of l at each call. It relies on every object in the list being a
    // TPokoj; another type would make the cast null and crash here.
    auto numery = [&l] {
        QStringList n;
        for (int i = 0; i < l.Count(); ++i)
            n << dynamic_cast<TPokoj*>(l.Objects(i))->Numer();
        return n;
    };
    // Three guests fit in room 21 because its double bed makes 2 beds count as 3 places.
    ListaWolnychPokoi(l, 2, 3, true, false, false, 1, false, 1, dzien(7, 1));
    EXPECT_EQ(numery(), QStringList{QStringLiteral("21")});
    // Four guests do not fit without the extra bed. The empty result also shows that the call
    // replaces the content of l, since 21 was in it before. The next call differs only in the
    // extra bed flag, which brings the room back with 4 places.
    ListaWolnychPokoi(l, 2, 4, true, false, false, 1, false, 1, dzien(7, 1));
    EXPECT_TRUE(numery().isEmpty());
    ListaWolnychPokoi(l, 2, 4, true, false, false, 1, true, 1, dzien(7, 1));
    EXPECT_EQ(numery(), QStringList{QStringLiteral("21")});
    // several rooms wanted: only whether they are free, not their size
    ListaWolnychPokoi(l, 2, 9, false, false, false, 2, false, 9, dzien(7, 1));
    // Room 22 is listed here although it is under renovation, and nine guests rule out neither
    // room. Calls of this kind must not be read as a promise that the rooms suit the group.
    EXPECT_EQ(numery(), (QStringList{QStringLiteral("21"), QStringLiteral("22")}));
    // a stay leaving on the arrival date leaves the room free
    rezerwacja(QStringLiteral("21"), dzien(6, 29), 2);
    // The stay from 29 June takes the nights of the 29th and 30th, so 1 July is its departure day.
    // Starting one day earlier, as in the next call, meets its last night and leaves no room at
    // all.
    ListaWolnychPokoi(l, 2, 2, true, false, false, 1, false, 1, dzien(7, 1));
    EXPECT_EQ(numery(), QStringList{QStringLiteral("21")});
    ListaWolnychPokoi(l, 2, 2, true, false, false, 1, false, 1, dzien(6, 30));
    EXPECT_TRUE(numery().isEmpty());
}

TEST_F(HotelTest, HousekeepingIPosilki)
{
    THotel* h = BiezacyHotel();
    TPokoj* p = pokoj("5");
    // 3 nights from 1 July, 2 adults and a child, half board
    TRezerwacja* r = rezerwacja(QStringLiteral("5"), dzien(7, 1), 3, 2, serwisHB);
    // The child is there to show that towels and bedding are counted for adults only, while meals
    // report children separately.
    r->SetIleDzieci(1);
    // The interval is compared with the nights already slept. On 3 July two nights are over:
    // cleaning every 2 days falls due, towels every day do too, bedding every 3 days does not but
    // every 2 days does. An interval of 0 means daily for cleaning but no change at all for
    // towels. Cleaning gives 1 for the room, the other two give the number of adults.
    const struct {
        int sprzatanieCo, recznikiCo, poscielCo;
        int d;
        int sprzatanie, reczniki, posciel;
    } prace[] = {
        {0, 0, 3, 1, 0, 0, 0},  // before the first night: nothing
        {0, 0, 3, 2, 1, 0, 0},  // cleaning every day, towels never counted
        {2, 1, 3, 2, 0, 2, 0},  // first night over: towels for the two adults
        {2, 1, 3, 3, 1, 2, 0},  // second night: cleaning every 2 days
        {2, 1, 2, 3, 1, 2, 2},  //
        {5, 5, 5, 4, 1, 2, 2},  // departure day always counts
        {5, 5, 5, 5, 0, 0, 0},  // the day after: empty room
    };
    for (const auto& c : prace) {
        SCOPED_TRACE(c.d);
        h->SetSprzatanieCo(c.sprzatanieCo);
        h->SetRecznikiCo(c.recznikiCo);
        h->SetPoscielCo(c.poscielCo);
        EXPECT_EQ(p->SprzatanieNaDzien(dzien(7, c.d)), c.sprzatanie);
        EXPECT_EQ(p->RecznikiNaDzien(dzien(7, c.d)), c.reczniki);
        EXPECT_EQ(p->PoscielNaDzien(dzien(7, c.d)), c.posciel);
    }
    // Breakfast looks at the night before the given day, the second meal at the night that follows
    // it. So on 1 July there is no breakfast but a second meal, and on 4 July, the departure day,
    // it is the other way round. The board decides which meals exist at all: HB stops at the
    // second.
    const struct {
        int rodzaj, d, dorosli, dzieci;
    } posilki[] = {
        {1, 1, 0, 0},  // breakfast on arrival day: nobody slept there
        {1, 2, 2, 1},  // breakfast counts the night before
        {1, 4, 2, 1},  // departure morning too
        {2, 1, 2, 1},  // the second meal counts the guests of the day
        {2, 4, 0, 0},  // not on the departure day
        {3, 2, 0, 0},  // half board has no third meal
        {0, 3, 2, 1},
    };
    for (const auto& c : posilki) {
        SCOPED_TRACE(QStringLiteral("%1/%2").arg(c.rodzaj).arg(c.d).toStdString());
        EXPECT_EQ(p->OsobyNaPosilek(c.rodzaj, dzien(7, c.d)), c.dorosli);
        EXPECT_EQ(p->DzieciNaPosilek(c.rodzaj, dzien(7, c.d)), c.dzieci);
    }
    // A date of 0 stands for no date. Breakfast looks one day further back, and the query must
    // still come out with nobody.
    EXPECT_EQ(p->OsobyNaPosilek(1, 0), 0);
    // The three fives are left over from the last row of the housekeeping table above; changing
    // that row changes this text.
    EXPECT_EQ(h->OpisHousekeepingu(), QStringLiteral("ręczniki co 5 dni, pościel co 5 dni, sprzątanie co 5 dni"));
}

TEST_F(HotelTest, OfertyINajblizszeDaty)
{
    TOfertaHotelu o;
    TWoxStrings daty;
    // With no arrival day chosen the offer works every day, so 90 days ahead give 90 entries,
    // starting with today.
    o.NajblizszeDaty(daty, 90);
    EXPECT_EQ(daty.Count(), 90);
    // Info keeps the date as a whole number, the day multiplied by 100, so entries can be matched
    // without parsing their text.
    EXPECT_EQ(daty.Info(0), qint32(Date() * 100));
    EXPECT_EQ(DniPrzyjazduOferty(o), QStringLiteral("codziennie"));

    o.SetPrzyjazd_Sobota(true);
    o.NajblizszeDaty(daty, 90);
    // 90 days are 12 weeks and 6 days, which gives 13 Saturdays unless the count starts on a
    // Sunday.
    ASSERT_EQ(daty.Count(), 13);
    // Entries after the first carry their own line break in front, so the list can be joined into
    // one HTML text without a blank line at the top.
    EXPECT_FALSE(daty.Strings(0).startsWith(QStringLiteral("<br>")));
    for (int i = 1; i < daty.Count(); ++i)
        EXPECT_TRUE(daty.Strings(i).startsWith(QStringLiteral("<br>"))) << daty.Strings(i).toStdString();
    // 20 June 2026 is a Saturday. For it to be the first one found, Date() must lie in the week
    // that ends on it, so the test depends on the fixture's current date.
    EXPECT_EQ(daty.Strings(0), FormatDatePL(QStringLiteral("ddd, d mmm"), dzien(6, 20)));
    EXPECT_TRUE(o.DzialaDnia(dzien(6, 20)));
    EXPECT_FALSE(o.DzialaDnia(dzien(6, 19)));

    // An arrival period that ended yesterday leaves no dates, even though Saturdays still lie
    // ahead. Setting 0 afterwards removes the limit again.
    o.SetPrzyjazdDo(Date() - 1);
    o.NajblizszeDaty(daty, 90);
    EXPECT_EQ(daty.Count(), 0);
    o.SetPrzyjazdDo(0);
    o.SetPrzyjazdOd(dzien(7, 1));
    // 27 June and 4 July are both Saturdays, so only the start of the period on 1 July can tell
    // them apart.
    EXPECT_FALSE(o.DzialaDnia(dzien(6, 27)));
    EXPECT_TRUE(o.DzialaDnia(dzien(7, 4)));

    o.SetID(QStringLiteral("LATO"));
    o.SetNazwa(QStringLiteral("Lato nad morzem"));
    o.SetCena(Kw("199"));
    // The copy is a new object that the caller must delete. It loses the ID, so that two offers do
    // not share one, and its name is marked as a copy; prices and arrival days are carried over.
    std::unique_ptr<TOfertaHotelu> kopia(TOfertaHotelu::CreateKopia(&o));
    EXPECT_TRUE(kopia->ID().isEmpty());
    EXPECT_EQ(kopia->Nazwa(), QStringLiteral("Kopia Lato nad morzem"));
    EXPECT_EQ(kopia->Cena(), Kw("199"));
    EXPECT_TRUE(kopia->Przyjazd_Sobota());

    // Zero means no limit on that side. The singular "dzień" for 1 is covered as well as the
    // plural "dni".
    const struct {
        int min, maks;
        const char* pobyt;
    } pobyty[] = {{0, 0, "dowolny"}, {3, 7, "3 do 7 dni"}, {1, 0, "min 1 dzień"}, {0, 5, "max 5 dni"}};
    for (const auto& c : pobyty) {
        o.SetPobytMin(c.min);
        o.SetPobytMaks(c.maks);
        EXPECT_EQ(OpisPobytuOferty(o), QString::fromUtf8(c.pobyt));
    }
    EXPECT_EQ(OpisPokoiOferty(o), QStringLiteral("standard"));
    o.SetDwojki(true);
    o.SetApartament(true);
    // The text follows a fixed order of room kinds, not the order of setting: Dwojki was set first
    // but comes second. The arrival days below behave alike, with Monday before Saturday.
    EXPECT_EQ(OpisPokoiOferty(o), QStringLiteral("Apartament, dwójka"));
    o.SetPrzyjazd_Poniedzialek(true);
    EXPECT_EQ(DniPrzyjazduOferty(o), QStringLiteral("poniedziałek, sobota"));
    // A service outside the known range is stored as lodging only, so code that reads Serwis()
    // need not handle unknown values.
    o.Set_Serwis(17);
    EXPECT_EQ(o.Serwis(), serwisNocleg);
}

TEST_F(HotelTest, TekstySerwisu)
{
    // The last row uses 9, an unknown service, and expects exactly the texts of 0. The icon and
    // the offer text use different letter case in their tags and resource names, so they must be
    // compared as they stand.
    const struct {
        int serwis;
        const char *combo, *krotki, *literki, *ikona, *oferta;
    } serwisy[] = {
        {0, "BO tylko nocleg", "nocleg", "", "<IMG SRC=\"RES://H_BO\"> ", "BO <img src=\"res://h_BO\"> tylko nocleg"},
        {1, "BB nocleg + śniadanie", "BB: śniadanie", "BB", "<IMG SRC=\"RES://H_BB\"> ",
         "BB <img src=\"res://h_BB\"> nocleg + śniadanie"},
        {2, "HB nocleg + 2 posiłki", "HB: 2 posiłki", "HB", "<IMG SRC=\"RES://H_HB\"> ",
         "HB <img src=\"res://h_HB\"> nocleg + 2 posiłki"},
        {3, "FB nocleg + 3 posiłki", "FB: pełne wyżywienie", "FB", "<IMG SRC=\"RES://H_FB\"> ",
         "FB <img src=\"res://h_FB\"> nocleg + 3 posiłki"},
        {9, "BO tylko nocleg", "nocleg", "", "<IMG SRC=\"RES://H_BO\"> ", "BO <img src=\"res://h_BO\"> tylko nocleg"},
    };
    for (const auto& c : serwisy) {
        SCOPED_TRACE(c.serwis);
        EXPECT_EQ(SerwisCombo(c.serwis), QString::fromUtf8(c.combo));
        EXPECT_EQ(SerwisKrotki(c.serwis), QString::fromUtf8(c.krotki));
        EXPECT_EQ(SerwisLiterki(c.serwis), QString::fromUtf8(c.literki));
        EXPECT_EQ(SerwisIkona(c.serwis), QString::fromUtf8(c.ikona));
        EXPECT_EQ(SerwisOferta(c.serwis), QString::fromUtf8(c.oferta));
    }
    TRezerwacja r;
    r.Set_Serwis(serwisFB);
    r.SetIleOsob(2);
    r.SetIleDzieci(1);
    // The icon is repeated for each adult, so 2 adults give two of them, and the child is added as
    // +1D. Two of the three flags are set and two groups come out, joined by a comma.
    EXPECT_EQ(r.IkonyPosilkow(true, false, true),
              QStringLiteral("2<IMG SRC=\"RES://H_FB\"><IMG SRC=\"RES://H_FB\">+1D, 2<IMG SRC=\"RES://H_BB\"><IMG SRC=\"RES://H_BB\">+1D"));
    // The group's colour is made from the GUID's decimal digits: skipping the letters of
    // 12AB34CD-5678 leaves 123456, read as hexadecimal. The colour number holds red in its lowest
    // byte, while HTML writes red first, so 0x123456 appears as #563412 in the marker. Stays of
    // one group share the GUID and therefore the colour.
    r.SetGUID_grupy(QStringLiteral("{12AB34CD-5678-90EF-0000-000000000000}"));
    r.SetAnulowana(true);
    EXPECT_EQ(r.TekstSkrocony(false), QStringLiteral("<S>G2"));
    EXPECT_EQ(r.KolorGrupy(), 0x123456);
    EXPECT_EQ(r.ZnacznikGrupy(), QStringLiteral("<font color=\"#FFFFFF\" bgcolor=\"#563412\"> grupa </font> "));
    EXPECT_EQ(r.GetStatus(), QStringLiteral("anulowana"));
}

TEST_F(HotelTest, PotwierdzAnulujPrzenies)
{
    auto& msg = ScriptedMessages::instance();
    TRezerwacja* r = rezerwacja(QStringLiteral("31"), dzien(8, 1), 2);
    // confirming: a "no" changes nothing, a "yes" confirms, a second time is refused
    msg.answer({false});
    // A "no" leaves by an exception, not by a return value, so callers must be ready for it even
    // when nothing went wrong.
    EXPECT_THROW(r->Potwierdz(), std::exception);
    EXPECT_FALSE(r->Potwierdzona());
    msg.answer({true});
    r->Potwierdz();
    EXPECT_TRUE(r->Potwierdzona());
    EXPECT_THROW(r->Potwierdz(), std::exception);
    EXPECT_TRUE(ostatniKomunikat().startsWith(QStringLiteral("Ta rezerwacja jest już potwierdzona!")));
    // Confirmed and cancelled exclude each other: a confirmed stay cannot be cancelled, and
    // further down a cancelled one cannot be confirmed. That is why cancelling needs a second
    // reservation, s.
    EXPECT_THROW(r->Anuluj(), std::exception);
    EXPECT_TRUE(ostatniKomunikat().startsWith(QStringLiteral("Nie można anulować potwierdzonej rezerwacji!")));
    TRezerwacja* s = rezerwacja(QStringLiteral("31"), dzien(8, 5), 2);
    msg.answer({true});
    s->Anuluj();
    EXPECT_TRUE(s->Anulowana());
    EXPECT_THROW(s->Anuluj(), std::exception);
    EXPECT_TRUE(ostatniKomunikat().startsWith(QStringLiteral("Ta rezerwacja jest już anulowana!")));
    EXPECT_THROW(s->Potwierdz(), std::exception);
    EXPECT_TRUE(ostatniKomunikat().startsWith(QStringLiteral("Nie można potwierdzić anulowanej rezerwacji!")));

    // moving: refused when closed, settled or multi-room; else to the room picked
    const struct {
        bool zamknieta, rozliczona;
        const char* pokoje;
        const char* blad;
    } odmowy[] = {{true, false, "31", "Nie można przenieść zamkniętej rezerwacji!"},
                  {false, true, "31", "Nie można przenieść rezerwacji rozliczonej!"},
                  {false, false, "31\r\n32", "To jest rezerwacja multipokojowa, nie można jej przenieść w całości!"}};
    // These stays are in no base and no room exists yet, so the refusal must come from the
    // record's own state, before any search for rooms. The third case counts as multi-room because
    // its number holds two lines.
    for (const auto& c : odmowy) {
        TRezerwacja t;
        t.SetZamknieta(c.zamknieta);
        t.SetRozliczona(c.rozliczona);
        t.SetNrPokoju(QString::fromLatin1(c.pokoje));
        EXPECT_THROW(t.PrzeniesNaInnyPokoj(), std::exception);
        EXPECT_EQ(ostatniKomunikat(), QString::fromUtf8(c.blad));
    }
    pokoj("31");
    // Room 31 is now the only room, and it is the one the stay already has. It must not be offered
    // as a target, so nothing is left to choose.
    EXPECT_THROW(r->PrzeniesNaInnyPokoj(), std::exception);
    EXPECT_TRUE(ostatniKomunikat().startsWith(QStringLiteral("Nie ma innych wolnych pokoi na ten okres!")));
    TPokoj* drugi = pokoj("32");
    QStringList oferowane;
    // Stands in for the window where the user picks a room. It records what was offered and takes
    // the first entry, which is enough because only room 32 should be there.
    HotelHooks.WybierzObiekt = [&oferowane](const TCustomWoxStrings& l, const QString& tytul, const QString&) -> TObject* {
        EXPECT_EQ(tytul, QStringLiteral("Przenieś rezerwację z pokoju 31"));
        for (int i = 0; i < l.Count(); ++i)
            oferowane << dynamic_cast<TPokoj*>(l.Objects(i))->Numer();
        return l.Objects(0);
    };
    r->PrzeniesNaInnyPokoj();
    EXPECT_EQ(oferowane, QStringList{QStringLiteral("32")});
    // The number, the GUID and the room found through them must all point to the new room; if one
    // of them stayed behind, later lookups would disagree.
    EXPECT_EQ(r->NrPokoju(), QStringLiteral("32"));
    EXPECT_EQ(r->GUID_pokoju(), drugi->sGUID());
    EXPECT_EQ(r->GetPokoj(), drugi);
}

TEST_F(HotelTest, SzukanieWgPokojuINumeru)
{
    // The query for room 12 must match whole lines of the room number: 112 is not a match, while
    // the stay in rooms 5 and 12 is.
    TRezerwacja* a = rezerwacja(QStringLiteral("12"), dzien(7, 1), 2);
    rezerwacja(QStringLiteral("112"), dzien(7, 1), 2);
    TRezerwacja* c = rezerwacja(QStringLiteral("5\r\n12"), dzien(7, 3), 2);
    TRezerwacja* d = rezerwacja(QStringLiteral("12"), dzien(7, 9), 2);
    d->SetAnulowana(true);
    TRezerwacja* e = rezerwacja(QStringLiteral("12"), dzien(6, 1), 2);   // long gone
    TwoxTempList l;
    // Zero dates set no period. Without the extra flags the cancelled stay d and the past stay e
    // are left out, so only a and c remain.
    EXPECT_EQ(SzukajRezerwacji(l, QString(), QString(), QString(), false, false, true, false, false, QStringLiteral("12"),
                               QString(), 0, 0),
              2);
    EXPECT_GE(l.IndexOf(a), 0);
    EXPECT_GE(l.IndexOf(c), 0);
    // The sixth and eighth arguments are now true and bring in d and e, making four. Room 112
    // still stays out.
    EXPECT_EQ(SzukajRezerwacji(l, QString(), QString(), QString(), false, true, true, true, false, QStringLiteral("12"),
                               QString(), 0, 0),
              4);
    EXPECT_GE(l.IndexOf(e), 0);
    // No room is given, only the single day 2 July. The stays in rooms 12 and 112 from 1 July
    // cover it; c begins on the 3rd, so it does not.
    EXPECT_EQ(SzukajRezerwacji(l, QString(), QString(), QString(), false, false, true, false, false, QString(), QString(),
                               dzien(7, 2), dzien(7, 2)),
              2);
}

TEST_F(HotelTest, ZapisOdczytIDawnyUklad)
{
    // a reservation with all four lists, its payer and fields
    TRezerwacja r;
    r.SetNumer(QStringLiteral("REZ/7/2026"));
    r.SetNrPokoju(QStringLiteral("7"));
    r.SetCenaZaDobe(Kw("200"));
    r.SetPotwierdzona(true);
    r.SetZrealizowana(true);
    // 30 December 1899 is day zero of TDateTime, so the value holds only the time: 7:15 is about
    // 0.302 of a day.
    r.SetGodzinaBudzenia(EncodeDateTime(1899, 12, 30, 7, 15));
    r.Klient()->SetNazwisko(QStringLiteral("Żółw"));
    r.SetInnyPlatnik(true);
    r.Platnik()->SetFirma(QStringLiteral("Płatnik S.A."));
    auto* n = new TNaleznosc(0, &r);
    n->SetTytulem(QStringLiteral("Nocleg"));
    n->SetKwota(Kw("650"));
    r.Naleznosci()->AddItem(n);
    r.Goscie()->AddItem(new TKontrahent(0, &r));
    auto* w = new TWplata(0, &r);
    w->SetKwota(Kw("100"));
    r.Wplaty()->AddItem(w);
    auto* t = new TGenTowarUsluga(0, &r);
    t->SetNazwa(QStringLiteral("Parking"));
    r.TowaryUslugi()->AddItem(t);
    const QByteArray b = bajty(r);
    auto r2 = odczytaj<TRezerwacja>(b);
    // Loading and saving again must give the same bytes. This alone would miss a value that is
    // lost while saving, so the payer, the lists and the sum are checked by value as well.
    EXPECT_EQ(bajty(*r2), b);
    EXPECT_EQ(r2->Platnik()->Firma(), QStringLiteral("Płatnik S.A."));
    EXPECT_EQ(r2->Naleznosci()->Count(), 1);
    EXPECT_EQ(r2->Goscie()->Count(), 1);
    EXPECT_EQ(r2->SumaWplat(), Kw("100"));

    // written before the lists existed: the two parties only, then four empty lists
    TRezerwacja stara;
    stara.SetNumer(QStringLiteral("REZ/1/2009"));
    TwoxStream s;
    // The qualified call writes only the base class's own fields and skips the override that would
    // add parties and lists. The client and then the payer follow by hand, in the order in which
    // the old form had them.
    stara.T_Rezerwacja::SaveToStream(s);
    s.WriteDaneFields(*stara.Klient());
    s.WriteDaneFields(*stara.Platnik());
    // Without going back to the start, reading would begin at the end of the data just written.
    s.Seek(0);
    TRezerwacja odczytana;
    // An entry placed before loading shows that LoadFromStream empties the lists even when the
    // data has none; otherwise old entries would mix into the loaded stay.
    odczytana.Naleznosci()->AddItem(new TNaleznosc(0, &odczytana));
    odczytana.LoadFromStream(s);
    EXPECT_EQ(odczytana.Numer(), QStringLiteral("REZ/1/2009"));
    EXPECT_TRUE(odczytana._SaListy());
    for (TwoxInnerList* l : {odczytana.Naleznosci(), odczytana.Goscie(), odczytana.Wplaty(), odczytana.TowaryUslugi()})
        EXPECT_EQ(l->Count(), 0);

    // the old layout: a room inside the hotel and a stay inside the room
    THotel* h = BiezacyHotel();
    h->SetNazwaHotelu(QStringLiteral("Pod Lipą"));
    // Room, stay and table are created with their container as parent and then added to its list.
    // Nothing here is put into the shared bases of rooms and reservations.
    auto* p = new TPokoj(0, h);
    p->SetNumer(QStringLiteral("101"));
    auto* wewn = new TRezerwacja(0, p);
    wewn->SetNrPokoju(QStringLiteral("101"));
    wewn->SetDataPrzyjazdu(dzien(7, 1));
    wewn->SetIleDni(2);
    p->ListaRezerwacji()->AddItem(wewn);
    h->ListaPokoi()->AddItem(p);
    auto* stol = new TWzorStolika(0, h);
    stol->SetNumerStolika(QStringLiteral("S1"));
    stol->SetCol(2);
    stol->SetRow(3);
    h->ListaStolikow()->AddItem(stol);
    const QByteArray hb = bajty(*h);
    auto h2 = odczytaj<THotel>(hb);
    EXPECT_EQ(bajty(*h2), hb);
    ASSERT_EQ(h2->ListaPokoi()->Count(), 1);
    auto* p2 = dynamic_cast<TPokoj*>(h2->ListaPokoi()->GetItem(0));
    ASSERT_TRUE(p2);
    ASSERT_EQ(p2->ListaRezerwacji()->Count(), 1);
    // a stay kept inside a room belongs to that room, whatever number it was written with
    wewn->SetNrPokoju(QString());
    // The stay was saved with an empty room number and must come back as 101, taken from the room
    // that contains it.
    auto h3 = odczytaj<THotel>(bajty(*h));
    auto* p3 = dynamic_cast<TPokoj*>(h3->ListaPokoi()->GetItem(0));
    ASSERT_TRUE(p3 && p3->ListaRezerwacji()->Count() == 1);
    EXPECT_EQ(dynamic_cast<TRezerwacja*>(p3->ListaRezerwacji()->GetItem(0))->NrPokoju(), QStringLiteral("101"));
    // The number is restored because the queries and the move below work on this original stay,
    // not on the loaded copies.
    wewn->SetNrPokoju(QStringLiteral("101"));
    // The position is column 2, row 3, in that order, and it is looked up in the loaded hotel, so
    // it also shows that the tables were stored.
    EXPECT_EQ(dynamic_cast<TWzorStolika*>(h2->WzorStolikaWgPozycji(2, 3, false))->NumerStolika(), QStringLiteral("S1"));
    // the queries look inside the hotel's own rooms
    EXPECT_EQ(PokojWgNumeru(QStringLiteral("101"), true), p);
    EXPECT_EQ(p->RezerwacjaNaDzien(false, dzien(7, 2)), wewn);
    EXPECT_EQ(wewn->GetPokoj(), p);
    EXPECT_EQ(h->RezerwacjeNaDzien(nullptr, QString(), false, dzien(7, 1)), 1);
    // Moves the stays kept inside the room into the shared reservation base and returns how many.
    // The same object is moved, not copied, so wewn stays usable and only its ParentList changes;
    // the room number then links it to its room.
    EXPECT_EQ(PrzeniesRezerwacjePokoju(p), 1);
    EXPECT_EQ(wewn->ParentList(), BazaRezerwacji());
    EXPECT_EQ(wewn->NrPokoju(), QStringLiteral("101"));
    // With true as the second argument an unknown room is an error with a message and an
    // exception, so callers that pass it can use the result without a null check.
    EXPECT_THROW(PokojWgNumeru(QStringLiteral("999"), true), std::exception);
    EXPECT_TRUE(ostatniKomunikat().startsWith(QStringLiteral("Nie znaleziono pokoju o numerze 999!")));
}

TEST_F(HotelTest, RestauracjaZapisIObliczenia)
{
    TDanie zupa;
    zupa.SetNazwa(QStringLiteral("Żurek"));
    zupa.SetPierwsze(true);
    zupa.SetZupa(true);
    zupa.SetGramatura(300);
    zupa.SetCena(Kw("18.50"));
    zupa.SetIlosc(Kw("2"));
    TDanie stek;
    stek.SetDrugie(true);
    stek.SetGramatura(250);
    TDanie piwo;
    piwo.SetNazwa(QStringLiteral("Jasne"));
    piwo.SetNapoj(true);
    piwo.SetPiwo(true);
    piwo.SetAlkohol(true);
    piwo.SetPelnyVAT(true);
    piwo.SetCena(Kw("12"));
    piwo.SetIlosc(Kw("1"));
    TDanie woda;
    woda.SetNapoj(true);
    // Soup is measured in millilitres and other dishes in grams; with no amount set the text is
    // empty rather than "0g".
    EXPECT_EQ(zupa.GramaturaTekst(), QStringLiteral("300ml"));
    EXPECT_EQ(stek.GramaturaTekst(), QStringLiteral("250g"));
    EXPECT_EQ(woda.GramaturaTekst(), QString());
    EXPECT_EQ(zupa.RodzajDania(), QStringLiteral("zupa"));
    EXPECT_EQ(piwo.KolejnoscDania(), 54);
    // Beer has its own colour among drinks, so plain water must not share it.
    EXPECT_EQ(piwo.KolorDania(), 0xE7E9D7);
    EXPECT_NE(woda.KolorDania(), 0xE7E9D7);
    // The rate comes from the PelnyVAT flag set above, since no rate is entered on the dish
    // itself.
    EXPECT_EQ(piwo.StawkaVATDania(), Kw("23"));

    TStolik stolik;
    stolik.DoKuchni(zupa);
    stolik.DoKuchni(zupa);
    stolik.DoKuchni(piwo);
    auto* towar = new TTowar();
    towar->WypelnijZDanych(QStringLiteral("Woda 0,5"), Kw("2"), QStringLiteral("szt"), Kw("5"), Kw("23"), QString(),
                           QString(), Currency(), QString(), false);
    stolik.Pozycje()->AddItem(towar);
    ASSERT_EQ(stolik.Pozycje()->Count(), 4);
    // Each DoKuchni adds a separate entry of one portion, although zupa itself has a quantity of
    // 2. Two calls therefore give two entries with quantity 1, not one with 2 or two with 2.
    EXPECT_EQ(dynamic_cast<TDanieDoKuchni*>(stolik.Pozycje()->GetItem(1))->Ilosc(), Kw("1"));
    TSumyStolika bez, z;
    stolik.SumyStolika(false, bez);
    stolik.SumyStolika(true, z);
    // Without drinks: two soups at 18.50 make 37, and the goods add 2 × 5 = 10. The flag adds the
    // beer for 12, which is also the whole full-rate value: the goods are not counted there
    // despite their 23 rate.
    EXPECT_EQ(bez.Wartosc, Kw("37") + Kw("10"));
    EXPECT_EQ(bez.IloscNapojow, Currency());
    EXPECT_EQ(z.Wartosc, Kw("37") + Kw("10") + Kw("12"));
    EXPECT_EQ(z.WartoscPelnyVAT, Kw("12"));
    EXPECT_EQ(z.Pierwsze, QStringLiteral("Żurek, Żurek"));
    const QByteArray b = bajty(stolik);
    auto s2 = odczytaj<TStolik>(b);
    EXPECT_EQ(bajty(*s2), b);
    // The list mixes dishes and goods, so the stored form must keep the class of each entry; a
    // dish that came back as another type would give null here.
    EXPECT_NE(dynamic_cast<TDanieDoKuchni*>(s2->Pozycje()->GetItem(0)), nullptr);
    const QByteArray d = bajty(zupa);
    EXPECT_EQ(bajty(*odczytaj<TDanie>(d)), d);
}

// The invoices' file takes the stay's invoice and the reservations' file refuses the stay's
// settlement (an immutable file): no invoice stays, the user is told once; after a restart the
// stay is still to settle, and invoicing it again makes one invoice.
TEST_F(HotelTest, PobytOdrzuconyPrzezPlikNieZostawiaFaktury)
{
    // Stands in for the invoice window: it fills in the number and accepts. It is set on both
    // hooks, so it does not matter which kind of invoice the settings choose.
    auto okno = [](TFaktura& f) {
        f.SetNumer(QStringLiteral("FV/1/2026"));
        return true;
    };
    RegulyDokumentowHooks.OknoFakturyKlasycznej = okno;
    RegulyDokumentowHooks.OknoFakturyKSEF = okno;
    // Without a rate the invoicing would stop to ask for one, and the scripted answers would go to
    // the wrong questions.
    BiezacyHotel()->SetStawkaVAT(Kw("8"));
    TRezerwacja* r = rezerwacja(QStringLiteral("7"), dzien(6, 10), 3);
    auto* n = new TNaleznosc(0, r);
    n->SetTytulem(QStringLiteral("Usługa hotelowa"));
    n->SetKwota(Kw("650"));
    r->Naleznosci()->AddItem(n);
    // The GUID is kept because r dies with its base at the restart; the stay has to be found again
    // by it.
    const QString guid = r->sGUID();
    // Writes the invoice file first, so that there is a real state on disk to compare with after
    // the failed attempt.
    ASSERT_TRUE(BazaFaktur()->ZapiszPlik(true, true));
    const QString plikFaktur = BazaFaktur()->Plik();
    const QString plikRezerwacji = BazaRezerwacji()->Plik();
    const QByteArray fakturyPrzed = BajtyPliku(plikFaktur);
    const QByteArray rezerwacjePrzed = BajtyPliku(plikRezerwacji);
    // Plays a restart of the program: with the bases deleted, the next access reads them from
    // their files. What is checked afterwards is what reached the disk, not what was left in
    // memory.
    const auto restart = [] {
        for (int numer : {BazaFakturNumer, BazaRezerwacjiNumer})
            delete BazaX1WgNumeru(numer);
    };
    ScriptedMessages::instance().clear();
    {
        // The inner block limits how long the reservation file is immutable; the second attempt
        // below needs to write to it again.
        NiezmiennyPlik niezmienny(plikRezerwacji);
        if (!niezmienny.ustawiony())
            GTEST_SKIP() << "the file system here has no immutable files";
        ScriptedMessages::instance().answer({true, true, true});
        // The failed save is reported as false, not as an exception. The invoice file could be
        // written at this point, so it must be put back, which the byte comparison below checks.
        EXPECT_FALSE(r->Fakturuj());
    }
    QString pokazane;
    for (const auto& m : ScriptedMessages::instance().shown)
        pokazane += m.text + QLatin1Char('\n');
    EXPECT_EQ(pokazane.count(QStringLiteral("Ostatnia zmiana nie została zapisana!")), 1) << pokazane.toStdString();
    EXPECT_TRUE(pokazane.contains(QStringLiteral("nic z niej nie zostało zapisane"))) << pokazane.toStdString();
    EXPECT_EQ(BajtyPliku(plikFaktur), fakturyPrzed);
    EXPECT_EQ(BajtyPliku(plikRezerwacji), rezerwacjePrzed);

    restart();
    EXPECT_EQ(BazaFaktur()->Count(), 0);
    r = dynamic_cast<TRezerwacja*>(BazaRezerwacji()->ZnajdzWgGUID(guid));
    ASSERT_NE(r, nullptr);
    EXPECT_FALSE(r->Rozliczona());
    EXPECT_TRUE(r->FakturaNumer().isEmpty());
    ScriptedMessages::instance().answer({true, true, true});
    EXPECT_TRUE(r->Fakturuj());
    restart();
    // Exactly one shows that the first attempt left no trace, neither on disk nor as a record
    // saved along with the second.
    EXPECT_EQ(BazaFaktur()->Count(), 1) << "one invoice";
    r = dynamic_cast<TRezerwacja*>(BazaRezerwacji()->ZnajdzWgGUID(guid));
    ASSERT_NE(r, nullptr);
    EXPECT_TRUE(r->Rozliczona());
    EXPECT_EQ(r->FakturaNumer(), QStringLiteral("FV/1/2026"));
}

TEST_F(HotelTest, FakturaPobytuZTowarami)
{
    // Collects the invoices shown; the number comes from the count after adding, so the first is
    // FV/1/2026.
    QList<TFaktura*> pokazane;
    auto okno = [&pokazane](TFaktura& f) {
        pokazane << &f;
        f.SetNumer(QStringLiteral("FV/%1/2026").arg(pokazane.size()));
        return true;
    };
    RegulyDokumentowHooks.OknoFakturyKlasycznej = okno;
    RegulyDokumentowHooks.OknoFakturyKSEF = okno;
    BiezacyHotel()->SetStawkaVAT(Kw("8"));
    TRezerwacja* r = rezerwacja(QStringLiteral("7"), dzien(6, 10), 3);
    r->Klient()->SetNazwisko(QStringLiteral("Kowal"));
    auto* n = new TNaleznosc(0, r);
    n->SetTytulem(QStringLiteral("Usługa hotelowa"));
    n->SetKwota(Kw("650"));
    r->Naleznosci()->AddItem(n);
    auto* parking = new TGenTowarUsluga(0, r);
    parking->SetNazwa(QStringLiteral("Parking"));
    parking->SetIlosc(Kw("3"));
    parking->SetCena(Kw("20"));
    parking->SetStawkaVAT(Kw("23"));
    r->TowaryUslugi()->AddItem(parking);
    auto* wino = new TTowar();
    wino->WypelnijZDanych(QStringLiteral("Wino"), Kw("1"), QStringLiteral("szt"), Kw("45"), Kw("23"), QString(), QString(),
                          Currency(), QString(), false);
    r->TowaryUslugi()->AddItem(wino);
    const Currency sprzedaz = r->SumaNaleznosci() + r->SumaTowarowUslug();
    // 650 for the stay, 3 × 20 = 60 for parking and 45 for wine make 755. The goods of both
    // classes, TGenTowarUsluga and TTowar, have to be in the sum.
    EXPECT_EQ(sprzedaz, Kw("755"));

    // a refused invoice leaves the stay as it was
    RegulyDokumentowHooks.OknoFakturyKlasycznej = [](TFaktura&) { return false; };
    RegulyDokumentowHooks.OknoFakturyKSEF = RegulyDokumentowHooks.OknoFakturyKlasycznej;
    ScriptedMessages::instance().answer({true, true, true});
    // Refusing in the window returns false. The stay must not be marked as carried out or settled,
    // or it could not be invoiced normally in the next step.
    EXPECT_FALSE(r->Fakturuj());
    EXPECT_FALSE(r->Zrealizowana());
    EXPECT_FALSE(r->Rozliczona());
    EXPECT_TRUE(r->FakturaNumer().isEmpty());

    RegulyDokumentowHooks.OknoFakturyKlasycznej = okno;
    RegulyDokumentowHooks.OknoFakturyKSEF = okno;
    ScriptedMessages::instance().clear();
    ScriptedMessages::instance().answer({true, true, true});
    ASSERT_TRUE(r->Fakturuj());
    ASSERT_EQ(pokazane.size(), 1);
    TFaktura* f = pokazane.first();
    EXPECT_TRUE(pokazano(QStringLiteral("Wartość sprzedaży: ") + ZlotyText(false, sprzedaz)));
    ASSERT_EQ(f->Pozycje()->Count(), 3);
    EXPECT_EQ(f->Brutto(), sprzedaz);
    // The accommodation takes the hotel's rate of 8, while goods come with rates of their own. The
    // amounts due are gross, so the invoice is counted from gross prices and its total equals the
    // sale of 755 exactly.
    EXPECT_EQ(dynamic_cast<TTowar*>(f->Pozycje()->GetItem(0))->StawkaVAT(), Kw("8"));
    EXPECT_EQ(dynamic_cast<TTowar*>(f->Pozycje()->GetItem(1))->Nazwa(), QStringLiteral("Parking"));
    // The link runs both ways: the invoice keeps the stay's GUID, and the stay keeps the invoice's
    // number, gross value and GUID, checked below.
    EXPECT_EQ(f->GUID_Rezerwacji(), r->sGUID());
    EXPECT_EQ(f->Nabywca()->Nazwisko(), QStringLiteral("Kowal"));
    EXPECT_TRUE(f->WgCenBrutto());
    EXPECT_TRUE(r->Zrealizowana());
    EXPECT_TRUE(r->Zamknieta());
    EXPECT_TRUE(r->Rozliczona());
    EXPECT_EQ(r->FakturaNumer(), QStringLiteral("FV/1/2026"));
    EXPECT_EQ(r->FakturaBrutto(), sprzedaz);
    EXPECT_EQ(r->GUID_Faktury(), f->sGUID());

    // a second invoice asks first; "no" keeps the first one's data
    ScriptedMessages::instance().clear();
    ScriptedMessages::instance().answer({false});
    // Declining a further invoice throws, unlike a refusal in the invoice window, which returns
    // false. The link to the first invoice must stay untouched.
    EXPECT_THROW(r->Fakturuj(), std::exception);
    EXPECT_TRUE(pokazano(QStringLiteral("Już wystawiono fakturę do tej rezerwacji! Czy wystawić kolejną?")));
    EXPECT_EQ(r->GUID_Faktury(), f->sGUID());
}

// A new hotel has no VAT rate of its accommodation: the invoice is not made at 0 % but asks for
// the rate in the hotel's data, and without one refuses with a message and keeps nothing.
TEST_F(HotelTest, FakturaBezStawkiVATHoteluPytaOStawke)
{
    // The three rounds are: the user declines to enter a rate, agrees but cancels the hotel
    // window, and agrees and enters 8. Only the last may lead to an invoice.
    struct Przypadek {
        bool wprowadzic;       // the answer to the question about the rate
        const char* wpisana;   // the rate the hotel window leaves; nullptr: it is cancelled
        bool wystawiona;
    } przypadki[] = {
        {false, nullptr, false},
        {true, nullptr, false},
        {true, "8", true},
    };
    for (const Przypadek& c : przypadki) {
        // The hotel record is shared by all rounds, so the rate is cleared at the start of each
        // one; a round that entered it would otherwise spare the next one the question.
        BiezacyHotel()->SetStawkaVAT(Currency());
        int oknaFaktury = 0;
        TFaktura* faktura = nullptr;
        auto okno = [&](TFaktura& f) {
            ++oknaFaktury;
            faktura = &f;
            return true;
        };
        RegulyDokumentowHooks.OknoFakturyKlasycznej = okno;
        RegulyDokumentowHooks.OknoFakturyKSEF = okno;
        int oknaHotelu = 0;
        // Plays the hotel window and counts its openings. Returning false means cancelled and
        // leaves the rate empty.
        HotelHooks.OknoHotelu = [&](THotel& h) {
            ++oknaHotelu;
            if (!c.wpisana)
                return false;
            h.SetStawkaVAT(Kw(c.wpisana));
            return true;
        };
        TRezerwacja* r = rezerwacja(QStringLiteral("7"), dzien(6, 10), 2);
        auto* n = new TNaleznosc(0, r);
        n->SetTytulem(QStringLiteral("Usługa hotelowa"));
        n->SetKwota(Kw("500"));
        r->Naleznosci()->AddItem(n);
        ScriptedMessages::instance().clear();
        // the hotel record saved without a database asks on its own in this fixture: an answer more
        ScriptedMessages::instance().answer({c.wprowadzic, true, true, true, true});
        bool wynik = false;
        // A refusal may come as false or as EAbort; both leave wynik false. Any other exception is
        // not caught and fails the test.
        try {
            wynik = r->Fakturuj();
        } catch (const EAbort&) {
        }
        QStringList pokazane;
        for (const auto& m : ScriptedMessages::instance().shown)
            pokazane << m.text;
        EXPECT_EQ(wynik, c.wystawiona) << c.wprowadzic << pokazane.join(QStringLiteral("\n---\n")).toStdString();
        EXPECT_EQ(oknaHotelu, c.wprowadzic ? 1 : 0);
        EXPECT_TRUE(pokazano(QStringLiteral("W danych hotelu nie podano stawki VAT usługi noclegowej.")));
        if (!c.wystawiona) {
            EXPECT_EQ(oknaFaktury, 0) << "no invoice is made without the rate";
            EXPECT_TRUE(pokazano(QStringLiteral("Faktura nie zostanie wystawiona bez stawki VAT usługi noclegowej.")));
            EXPECT_FALSE(r->Zrealizowana());
            EXPECT_TRUE(r->FakturaNumer().isEmpty());
            EXPECT_TRUE(r->GUID_Faktury().isEmpty());
        } else {
            // Stops the test before a null pointer is used in the checks that follow.
            ASSERT_NE(faktura, nullptr);
            ASSERT_EQ(faktura->Pozycje()->Count(), 1);
            EXPECT_EQ(dynamic_cast<TTowar*>(faktura->Pozycje()->GetItem(0))->StawkaVAT(), Kw("8"));
            EXPECT_EQ(BiezacyHotel()->StawkaVAT(), Kw("8")) << "the rate stays in the hotel's data";
        }
    }
}

TEST_F(HotelTest, SumyISaldo)
{
    TRezerwacja r;
    // One valid and one cancelled entry on each side: amounts due of 300 and 50, payments of 500
    // and 70. The cancelled 50 and 70 must not appear in any sum.
    const struct {
        const char* kwota;
        bool anulowana, wplata;
    } pozycje[] = {{"300", false, false}, {"50", true, false}, {"500", false, true}, {"70", true, true}};
    for (const auto& c : pozycje) {
        // The casts give both branches one common type, which the conditional operator needs for
        // two unrelated pointer types.
        T_WplataNaleznosc* p = c.wplata ? static_cast<T_WplataNaleznosc*>(new TWplata(0, &r))
                                        : static_cast<T_WplataNaleznosc*>(new TNaleznosc(0, &r));
        p->SetKwota(Kw(c.kwota));
        p->SetAnulowana(c.anulowana);
        (c.wplata ? r.Wplaty() : r.Naleznosci())->AddItem(p);
    }
    EXPECT_EQ(r.SumaNaleznosci(), Kw("300"));
    EXPECT_EQ(r.SumaWplat(), Kw("500"));
    // The balance is payments less amounts due, 500 - 300 = 200, so a positive value means
    // overpaid. The amount to pay then stops at zero and does not become -200.
    EXPECT_EQ(r.Saldo(), Kw("200"));
    EXPECT_EQ(r.DoZaplaty(), Currency());
    BiezacyHotel()->SetStawkaVAT(Kw("8"));
    // Here the hotel's rate is added on top of the valid amounts: 300 × 1.08 = 324.
    EXPECT_EQ(r.SumaNaleznosciBrutto(), Kw("324"));
}

} // namespace
