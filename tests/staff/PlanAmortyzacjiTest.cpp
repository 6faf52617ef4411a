// The depreciation plan: linear, degressive with its switch to linear, one-off, the final year,
// a sale in a later year and in the first year, and the preconditions that leave it empty.
#include "SrodkiFixture.h"

namespace {

struct planOczekiwany {
    int rok;
    std::array<const char*, 12> miesiace;   // nullptr: 0
};

void planSprawdz(const TSrodekTrwaly& s, std::initializer_list<planOczekiwany> lata)
{
    for (const planOczekiwany& o : lata)
        for (int m = 1; m <= 12; ++m) {
            const Currency w = o.miesiace[m - 1] ? Kw(o.miesiace[m - 1]) : Currency();
            EXPECT_EQ(s.OdpisMiesiaca(o.rok, m), w) << o.rok << "/" << m;
        }
}

Currency planSuma(const TSrodekTrwaly& s)
{
    Currency suma;
    for (const auto& r : s.OdpisyMiesieczne())
        for (const Currency& k : r)
            suma += k;
    return suma;
}

} // namespace

class PlanAmortyzacjiTest : public SrodkiTest {};

TEST_F(PlanAmortyzacjiTest, LiniowyOdMiesiacaPoPrzyjeciuDoWyczerpaniaWartosci)
{
    std::unique_ptr<TSrodekTrwaly> s(srodek("12000", "20", Dzien(2023, 5, 15)));
    EXPECT_EQ(s->RoczneOdpisyAmortyzacyjne(), Kw("2400"));
    EXPECT_EQ(s->PierwszyRokOdpisow(), 2023);
    planSprawdz(*s, {{2023, {nullptr, nullptr, nullptr, nullptr, nullptr, "200", "200", "200", "200", "200", "200", "200"}},
                     {2024, {"200", "200", "200", "200", "200", "200", "200", "200", "200", "200", "200", "200"}},
                     // 1 000.00 left at 200.00 a month: five months, not 12 × 0.42 = 6 of 166.67
                     {2028, {"200", "200", "200", "200", "200", nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr}}});
    ASSERT_EQ(s->IleLatOdpisow(), 6);
    EXPECT_EQ(s->SumyRoku()[0][2], Kw("1400"));
    EXPECT_EQ(s->SumyRoku()[5][0], Kw("1000"));
    EXPECT_EQ(s->SumyRoku()[5][4], Currency());
    EXPECT_EQ(planSuma(*s), Kw("12000"));
    EXPECT_EQ(s->SumaOdpisow(), Kw("12000"));
    EXPECT_EQ(s->PierwszyOdpisMiesieczny(), Kw("200"));
    // 15 June 2026: 1 400 + 2 × 2 400 + 6 × 200
    EXPECT_EQ(s->Umorzenie(), Kw("7400"));
    EXPECT_EQ(s->WartoscKsiegowa(), Kw("4600"));
    EXPECT_EQ(s->Status(), QStringLiteral("trwa amortyzacja"));
}

// The last year goes on at the monthly write-off A / 12 until the value is used up, the last
// month taking the rest; figures worked out by hand.
TEST_F(PlanAmortyzacjiTest, OstatniRokTyleMiesiecyIleZostaloPoOdpisieMiesiecznym)
{
    struct Przypadek {
        const char* wp;
        TDateTime przyjety;
        int ostatniRok;
        int lat;
        std::array<const char*, 12> miesiace;
    };
    const Przypadek tabela[] = {
        // 12 000.00 at 20 %: 1 400.00 in 2023, 2 400.00 a year, 1 000.00 left = 5 × 200.00
        {"12000", Dzien(2023, 5, 15), 2028, 6, {"200", "200", "200", "200", "200"}},
        // a car of 81 766.80 at 20 % (A = 16 353.36, 1 362.78 a month) from December 2026:
        // 1 362.78, four years of A, then 14 990.58 = 11 months, not 12 months of 1 249.22
        {"81766.80", Dzien(2026, 11, 20), 2031, 6,
         {"1362.78", "1362.78", "1362.78", "1362.78", "1362.78", "1362.78", "1362.78", "1362.78", "1362.78", "1362.78", "1362.78"}},
        // 80 000.00 from April 2026: 12 000.00, four years of 16 000.00, 4 000.00 left = three
        // months, the third taking the grosz the rounded month leaves
        {"80000", Dzien(2026, 3, 10), 2031, 6, {"1333.33", "1333.33", "1333.34"}},
    };
    for (const Przypadek& p : tabela) {
        SCOPED_TRACE(p.wp);
        std::unique_ptr<TSrodekTrwaly> s(srodek(p.wp, "20", p.przyjety));
        ASSERT_EQ(s->IleLatOdpisow(), p.lat);
        planSprawdz(*s, {{p.ostatniRok, p.miesiace}});
        EXPECT_EQ(planSuma(*s), Kw(p.wp));
        EXPECT_EQ(s->SumyRoku()[p.lat - 1][4], Currency());
    }
}

TEST_F(PlanAmortyzacjiTest, PrzyjetyWListopadzieOdpisujeCalyPierwszyRokWGrudniu)
{
    std::unique_ptr<TSrodekTrwaly> s(srodek("1000", "10", Dzien(2023, 11, 20)));
    planSprawdz(*s, {{2023, {nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, "8.33"}}});
}

TEST_F(PlanAmortyzacjiTest, OstatniRokPonizejPolProcentaRocznegoOdpisuMaJedenMiesiac)
{
    // 100.00 a year for ten years leaves 0.04: Rem / A rounds to 0.00, still one month
    std::unique_ptr<TSrodekTrwaly> s(srodek("1000.04", "10", Dzien(2022, 12, 5)));
    ASSERT_EQ(s->IleLatOdpisow(), 11);
    planSprawdz(*s, {{2033, {"0.04", nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr}}});
    EXPECT_EQ(planSuma(*s), Kw("1000.04"));
}

TEST_F(PlanAmortyzacjiTest, DegresywnyPrzechodziNaLiniowyGdy20ProcentWartosciJestWiecej)
{
    std::unique_ptr<TSrodekTrwaly> s(srodek("10000", "20", Dzien(2022, 12, 5)));
    s->SetNumerKST(QStringLiteral("400"));
    s->SetDegresywna(true);
    s->SetWspolczynnik(Kw("2"));
    s->PrzeliczPlan();
    ASSERT_GE(s->IleLatOdpisow(), 4);
    EXPECT_EQ(s->SumyRoku()[0][2], Kw("4000"));   // 40 % of 10 000
    EXPECT_EQ(s->SumyRoku()[1][2], Kw("2400"));   // 40 % of 6 000
    EXPECT_EQ(s->SumyRoku()[2][2], Kw("2000"));   // 40 % of 3 600 is less than 20 % of WP
    EXPECT_EQ(s->SumyRoku()[3][2], Kw("1600"));
    EXPECT_EQ(s->OdpisMiesiaca(2023, 1), Kw("333.33"));
    EXPECT_EQ(s->OdpisMiesiaca(2023, 12), Kw("333.37"));
    EXPECT_EQ(planSuma(*s), Kw("10000"));
}

TEST_F(PlanAmortyzacjiTest, JednorazowyCalaWartoscWMiesiacuPoPrzyjeciu)
{
    std::unique_ptr<TSrodekTrwaly> s(srodek("9000", "20", Dzien(2023, 3, 10)));
    s->SetJednorazowa(true);
    s->PrzeliczPlan();
    ASSERT_EQ(s->IleLatOdpisow(), 1);
    planSprawdz(*s, {{2023, {nullptr, nullptr, nullptr, "9000", nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr}}});
    EXPECT_EQ(s->FormulaAmortyzacji(), QStringLiteral("jednorazowa"));
}

TEST_F(PlanAmortyzacjiTest, SprzedazWPozniejszymRokuKonczyPlanNaMiesiacuSprzedazy)
{
    std::unique_ptr<TSrodekTrwaly> s(srodek("12000", "20", Dzien(2023, 5, 15)));
    s->SetSprzedany(true);
    s->SetDataSprzedazy(Dzien(2025, 3, 10));
    s->PrzeliczPlan();
    ASSERT_EQ(s->IleLatOdpisow(), 3);
    planSprawdz(*s, {{2025, {"200", "200", "200", nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr}}});
    EXPECT_EQ(s->Status(), QStringLiteral("sprzedany"));
}

// The first plan year's fraction is applied once: June to September at A/12, not A × 7/12 × 7/12
// spread to December.
TEST_F(PlanAmortyzacjiTest, SprzedazWPierwszymRokuOdpisujeOdPoczatkuDoMiesiacaSprzedazy)
{
    std::unique_ptr<TSrodekTrwaly> s(srodek("12000", "20", Dzien(2023, 5, 15)));
    s->SetSprzedany(true);
    s->SetDataSprzedazy(Dzien(2023, 9, 20));
    s->PrzeliczPlan();
    ASSERT_EQ(s->IleLatOdpisow(), 1);
    planSprawdz(*s, {{2023, {nullptr, nullptr, nullptr, nullptr, nullptr, "200", "200", "200", "200", nullptr, nullptr, nullptr}}});
    EXPECT_EQ(s->SumyRoku()[0][2], Kw("800"));
    EXPECT_EQ(s->SumyRoku()[0][4], Kw("11200"));
}

TEST_F(PlanAmortyzacjiTest, KazdyNiespelnionyWarunekZostawiaPustyPlan)
{
    const std::pair<const char*, std::function<void(TSrodekTrwaly&)>> przypadki[] = {
        {"bez amortyzacji", [](TSrodekTrwaly& s) { s.SetAmortyzowany(false); }},
        {"stawka ponizej 1", [](TSrodekTrwaly& s) { s.SetStawkaRocznaWgKST(Kw("0.99")); }},
        {"wartosc 0", [](TSrodekTrwaly& s) { s.SetWartoscPoczatkowa(Currency()); }},
        {"wspolczynnik 0.9", [](TSrodekTrwaly& s) { s.SetWspolczynnik(Kw("0.9")); }},
        {"wspolczynnik 2.1", [](TSrodekTrwaly& s) { s.SetWspolczynnik(Kw("2.1")); }},
        // 1 % of 0.40 rounds to no annual amount at all: the plan would never end
        {"odpis roczny 0", [](TSrodekTrwaly& s) { s.SetWartoscPoczatkowa(Kw("0.40")); s.SetStawkaRocznaWgKST(Kw("1")); }},
    };
    for (const auto& [opis, zmiana] : przypadki) {
        std::unique_ptr<TSrodekTrwaly> s(srodek("12000", "20", Dzien(2023, 5, 15)));
        ASSERT_GT(s->IleLatOdpisow(), 0) << opis;
        zmiana(*s);
        s->PrzeliczPlan();
        EXPECT_EQ(s->IleLatOdpisow(), 0) << opis;
        EXPECT_EQ(s->OdpisMiesiaca(2023, 6), Currency()) << opis;
        EXPECT_TRUE(s->NowyFormatRat()) << opis;
    }
}

TEST_F(PlanAmortyzacjiTest, OdpisyKUPZWpolczynnikiemLimitu)
{
    // the coefficient and the percentage the window shows
    const std::tuple<const char*, const char*, const char*, const char*> przypadki[] = {
        {"200000", "150000", "0.75", "75"},
        {"200000", "250000", "1", "100"},
        {"200000", "0", "1", "100"},
    };
    for (const auto& [wp, limit, wsp, proc] : przypadki) {
        std::unique_ptr<TSrodekTrwaly> s(srodek(wp, "20", Dzien(2023, 12, 1)));
        s->SetLimitKUP(Kw(limit));
        s->PrzeliczPlan();
        EXPECT_EQ(s->WspolczynnikKUP(), Kw(wsp)) << limit;
        EXPECT_EQ(s->WspolczynnikKUPProc(), Kw(proc)) << limit;
        EXPECT_EQ(s->OdpisKUPMiesiaca(2024, 3), RoundMoney(s->OdpisMiesiaca(2024, 3) * Kw(wsp))) << limit;
    }
}

TEST_F(PlanAmortyzacjiTest, UlepszenieDodajeWartoscWRokuUlepszenia)
{
    std::unique_ptr<TSrodekTrwaly> s(srodek("10000", "20", Dzien(2022, 12, 5)));
    s->SetUlepszony(true);
    s->SetDataUlepszenia(Dzien(2024, 4, 1));
    s->SetWartoscUlepszenia(Kw("3000"));
    s->PrzeliczPlan();
    ASSERT_GE(s->IleLatOdpisow(), 2);
    EXPECT_EQ(s->SumyRoku()[1][1], Kw("3000"));
    EXPECT_EQ(planSuma(*s), Kw("13000"));
    EXPECT_EQ(s->ZaktualizowanaWartoscPoczatkowa(), Kw("13000"));
}
