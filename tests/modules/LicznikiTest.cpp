// Meters and readings: consumption across a restart, the 30-day rate, valuation across a
// change of media prices, the legacy reading array and the meter queries of a premises.
#include "WartosciOpublikowane.h"
#include "WspolnotyFixture.h"
#include "core/woxStream.h"

#include <cstring>

namespace {

// Adds a reading to the meter the way the program does, through the factory. The caller gets the
// pointer to look at the figures and must not delete it, because it is in the meter's list.
TOdczytLicznika* licznikOdczyt(TLicznik& l, TDateTime data, const char* stan)
{
    // The factory starts the reading at the meter's last state, so date and state are set
    // afterwards and replace what it prepared.
    auto* o = TOdczytLicznika::CreateDlaLicznika(&l);
    o->SetDataOdczytu(data);
    o->SetStan(Kw(stan));
    l.ListaOdczytow()->Add(o);
    return o;
}

// Builds one element of the old reading array: 128 bytes with the date at 0, the state at 8, a
// length byte at 16 and the text from 17, the rest zero. Numbers are copied as raw bytes in the
// machine's own order. The text may have at most 111 bytes, or it would run past the element; a
// GUID in braces takes 38.
QByteArray licznikElement(TDateTime data, Currency stan, const QByteArray& guid)
{
    QByteArray e(128, '\0');
    std::memcpy(e.data(), &data, 8);
    // The amount is stored as its whole number of units, not as a floating-point value, so it
    // comes back exactly.
    const qint64 u = stan.units();
    std::memcpy(e.data() + 8, &u, 8);
    e[16] = char(guid.size());
    std::memcpy(e.data() + 17, guid.constData(), size_t(guid.size()));
    return e;
}

} // namespace

using LicznikiTest = WspolnotyTest;

TEST_F(LicznikiTest, ZuzycieIZuzycie30Dni)
{
    TLicznik l;
    l.SetRodzaj(rlZW);
    l.SetDataMontazu(dzien(2026, 1, 1));
    l.SetStanPoczatkowy(Kw("100"));
    EXPECT_EQ(l.DataOdczytu(), dzien(2026, 1, 1)) << "without readings the installation";
    EXPECT_EQ(l.StanOdczytu(), Kw("100"));
    // With no reading there is nothing to subtract from, and the result is zero rather than the
    // initial 100.
    EXPECT_EQ(l.Zuzycie(), Currency());

    struct Case {
        const char* opis;
        // Days since the previous row, not since installation.
        int dni;
        const char* stan;
        const char* zuzycie;
        const char* zuz30;        // of the reading
        const char* licznik30;    // of the meter
    };
    // The rows build on each other: 105 − 100 is 5, then 109 − 105 is 4. A state below the last
    // one means the meter started again, so after 113 the state 2 is itself the consumption. The
    // rate is consumption × 30 / days: 5 in 31 days gives 4.8 after rounding, 2 in 10 days gives
    // 6. A reading reports 0 for a span of 3 days and a rate from 4 days on, while the meter
    // reports 40 for the same 3 days.
    const Case przypadki[] = {
        {"5 w 31 dni", 31, "105", "5", "4.8", "4.8"},
        {"4 w 3 dni", 3, "109", "4", "0", "40"},
        {"4 w 4 dni", 4, "113", "4", "30", "30"},
        {"licznik od nowa", 10, "2", "2", "6", "6"},
    };
    TDateTime d = dzien(2026, 1, 1);
    for (const Case& c : przypadki) {
        // The date moves on from row to row: 1, 4, 8 and 18 February. Changing the order or a day
        // count changes the rows after it.
        d += c.dni;
        TOdczytLicznika* o = licznikOdczyt(l, d, c.stan);
        EXPECT_EQ(o->Zuzycie(), Kw(c.zuzycie)) << c.opis;
        EXPECT_EQ(o->DniZuzycia(), c.dni) << c.opis;
        EXPECT_EQ(o->Zuz30dniowe(), Kw(c.zuz30)) << c.opis;
        EXPECT_EQ(l.Zuzycie30dni(), Kw(c.licznik30)) << c.opis;
    }
    // a prepared reading starts at the last state: no consumption yet
    std::unique_ptr<TOdczytLicznika> nowy(TOdczytLicznika::CreateDlaLicznika(&l));
    // This reading was made but not put into the list, so the test owns it and the meter's figures
    // stay as they were.
    EXPECT_EQ(nowy->Stan(), Kw("2"));
    EXPECT_EQ(nowy->Zuzycie(), Currency());
}

// The meter's figures as the charges print and the meters' list read them by name.
TEST_F(LicznikiTest, OstatniOdczytJestOpublikowany)
{
    TLicznik l;
    l.SetDataMontazu(dzien(2026, 1, 1));
    l.SetStanPoczatkowy(Kw("100"));
    TOdczytLicznika* o = licznikOdczyt(l, dzien(2026, 2, 1), "105");
    // The object is cast to its base pointer because a QVariant remembers the exact pointer type,
    // and the published property is compared as a TObject.
    SprawdzOpublikowane(l, {
        {"OstatniOdczyt", TPropKind::Object, QVariant::fromValue(static_cast<TObject*>(o))},
        {"DataOdczytu", TPropKind::DateTime, dzien(2026, 2, 1)},
        {"StanOdczytu", TPropKind::Currency, QVariant::fromValue(Kw("105"))},
        {"IleOdczytow", TPropKind::Integer, 1},
    });
}

TEST_F(LicznikiTest, WycenaPrzezZmianeCeny)
{
    TWspolnota* w = wspolnota();
    // A price list has just a starting date here and applies until a later one takes over.
    auto cennik = [&](TDateTime od, const char* zw, const char* scieki) {
        auto* s = new TStawkaZaMedia();
        s->SetWaznaOd(od);
        s->SetCena_ZW(Kw(zw));
        s->SetCena_Scieki(Kw(scieki));
        w->StawkiZaMedia()->Add(s);
    };
    // Water goes from 10 to 20 on 11 January while sewage stays at 5, so a wrong split of days
    // shows in the water value and leaves the sewage value alone.
    cennik(dzien(2026, 1, 1), "10", "5");
    cennik(dzien(2026, 1, 11), "20", "5");
    auto* l = TLicznik::CreateDlaWspolnoty(w, rlZW);
    // The store holds the meter from here on, which is why the test keeps a plain pointer and does
    // not delete it.
    BazaLicznikow()->AddItem(l);
    l->SetDataMontazu(dzien(2026, 1, 1));
    // within one price list: price × consumption
    EXPECT_EQ(l->WycenaOkresu(false, dzien(2026, 1, 1), dzien(2026, 1, 6), Kw("3")), Kw("30"));
    // 20 days after the reading of 1 January, 1 a day: 2-10 January at 10, 11-21 January at 20
    EXPECT_EQ(l->WycenaOkresu(false, dzien(2026, 1, 1), dzien(2026, 1, 21), Kw("20")), Kw("310"));
    // The first argument selects sewage. The reading day itself is not charged, so the water value
    // above was 9 × 10 + 11 × 20 = 310, and here 20 × 5 = 100.
    EXPECT_EQ(l->WycenaOkresu(true, dzien(2026, 1, 1), dzien(2026, 1, 21), Kw("20")), Kw("100"));
    // 7 over 3 days: a third at 10, two thirds at 20, the shares adding up to the whole 7
    EXPECT_EQ(l->WycenaOkresu(false, dzien(2026, 1, 9), dzien(2026, 1, 12), Kw("7")), Kw("116.67"));
    EXPECT_EQ(l->WycenaOkresu(false, dzien(2026, 1, 21), dzien(2026, 1, 1), Kw("20")), Currency()) << "a period backwards";
    // Water that does not drain away has no sewage value, although the same period and amount are
    // worth something as water.
    l->SetZW_Bezodplywowa(true);
    EXPECT_EQ(l->WycenaOkresu(true, dzien(2026, 1, 1), dzien(2026, 1, 6), Kw("3")), Currency());
    l->SetRodzaj(rlCO);
    EXPECT_EQ(l->WycenaOkresu(true, dzien(2026, 1, 1), dzien(2026, 1, 6), Kw("3")), Currency());
    // A number outside the known kinds becomes the unknown kind instead of being kept. Such a
    // meter fits no particular kind, but the filter 0 still accepts it.
    l->Set_intRodzaj(4);
    EXPECT_EQ(l->Rodzaj(), rlNieznany);
    EXPECT_FALSE(l->PasujeDoRodzaju(1));
    EXPECT_TRUE(l->PasujeDoRodzaju(0));
    EXPECT_EQ(NazwaRodzajuLicznika(l->Rodzaj()), QStringLiteral("nieokreślony"));
}

TEST_F(LicznikiTest, StaraTablicaOdczytowCzytanaRazJakoOdczyty)
{
    TLicznik zrodlo;
    zrodlo.SetNumer(QStringLiteral("ZW-1"));
    const QByteArray guid = "{6F9619FF-8B86-D011-B42D-00C04FC964FF}";
    // One element with a GUID, one with a text that is none and one without text, to show that the
    // text never decides whether a reading is taken over.
    zrodlo.StareOdczyty() << licznikElement(dzien(2025, 1, 1), Kw("10"), guid)
                          << licznikElement(dzien(2025, 2, 1), Kw("12"), QByteArray("nie-guid"))
                          << licznikElement(dzien(2025, 3, 1), Kw("15.5"), QByteArray());
    TwoxStream s;
    zrodlo.SaveToStream(s);
    // Writing leaves the position at the end, so the stream has to be rewound before it is read.
    s.Seek(0);
    TLicznik l;
    l.LoadFromStream(s);
    ASSERT_EQ(l.IleOdczytow(), 3);
    EXPECT_EQ(l._ImportowanychRec(), 3);
    // The flag for the old array is off after loading. If it stayed on, the next save would
    // announce the array again and the readings could be taken over twice.
    EXPECT_FALSE(l._JestArrOdczyty());
    auto* pierwszy = dynamic_cast<TOdczytLicznika*>(l.ListaOdczytow()->GetItem(0));
    EXPECT_EQ(pierwszy->GUIDstaregoZ(), QString::fromLatin1(guid));
    // The text that is no GUID is dropped, but its reading remains at its place.
    EXPECT_TRUE(dynamic_cast<TOdczytLicznika*>(l.ListaOdczytow()->GetItem(1))->GUIDstaregoZ().isEmpty());
    EXPECT_EQ(l.StanOdczytu(), Kw("15.5"));
    // From the last two states: 15.5 − 12.
    EXPECT_EQ(l.Zuzycie(), Kw("3.5"));
    // the next save writes the readings as objects, once
    TwoxStream s2;
    l.SaveToStream(s2);
    s2.Seek(0);
    TLicznik znowu;
    znowu.LoadFromStream(s2);
    EXPECT_EQ(znowu.IleOdczytow(), 3);
    // Reading ended exactly where writing did, so no old array was left behind the readings.
    EXPECT_EQ(s2.Position(), s2.Size());

    // a count the record cannot hold is refused, not believed
    TwoxStream zly;
    TLicznik pusty;
    pusty.Set_JestArrOdczyty(true);
    // The call is qualified to write the base record without the part TLicznik adds. The flag then
    // promises an array, and the count written next is followed by no data.
    pusty.T_Licznik::SaveToStream(zly);
    zly.WriteInteger(1000000);
    zly.Seek(0);
    TLicznik odczyt;
    EXPECT_THROW(odczyt.LoadFromStream(zly), std::exception);
}

TEST_F(LicznikiTest, LicznikiLokaluIWspolnoty)
{
    TWspolnota* w = wspolnota();
    TLokal* a = lokal(w, "1");
    TLokal* b = lokal(w, "2");
    // Puts the meter into the store and hands it back, so a line can go on to change it.
    auto dodaj = [](TLicznik* l, bool czynny) {
        l->SetCzynny(czynny);
        BazaLicznikow()->AddItem(l);
        return l;
    };
    // Five meters are added: premises 1 has one in use and one out of use, premises 2 has one in
    // use and one deleted, and one is the community's. The totals of 4 leave out the deleted one
    // but include the one out of use, which is missing from the list of kinds in use.
    dodaj(TLicznik::CreateDlaLokalu(a, rlZW), true);
    dodaj(TLicznik::CreateDlaLokalu(a, rlCW), false);
    dodaj(TLicznik::CreateDlaLokalu(b, rlCO), true);
    TLicznik* zbiorczy = dodaj(TLicznik::CreateDlaWspolnoty(w, rlZW), true);
    dodaj(TLicznik::CreateDlaLokalu(b, rlZW), true)->SetUsuniety(true);
    EXPECT_EQ(a->Licznikow(), 2);
    EXPECT_EQ(a->CzynnychLicznikow(), 1);
    EXPECT_EQ(a->WykazLicznikow(), QStringLiteral("ZW"));
    EXPECT_TRUE(b->MaCzynneLiczniki(rlCO));
    EXPECT_FALSE(b->MaCzynneLiczniki(rlZW)) << "a deleted meter does not count";
    EXPECT_EQ(TLicznik::PoliczLiczniki(w->sGUID(), 0, false), 4) << "collective and every premises' meter";
    EXPECT_EQ(w->IleLicznikow(), 4);
    TwoxTempList lista;
    TLicznik::WypelnijListeLicznikow(w->sGUID(), lista, QString(), 0);
    ASSERT_EQ(lista.Count(), 4);
    // It was added fourth, so the first place comes from the ordering and not from the order of
    // adding.
    EXPECT_EQ(lista.GetItem(0), zbiorczy) << "collective meters first";
    EXPECT_EQ(zbiorczy->Opis(), QStringLiteral("ZW zimna woda zbiorczy"));
}
