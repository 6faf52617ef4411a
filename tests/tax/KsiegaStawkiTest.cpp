// The statutory figures of the book: the income tax by the scale and the flat rate at the
// edges of the brackets and of rounding, the years the scale is known for, and the health
// contribution's minima, rates, due days and yearly cost limits.
#include "KsiegaFixture.h"

#include "tax/woxKsiegaStawki.h"

namespace {

using KsiegaStawkiTest = KsiegaTest;

// The base is the income rounded to whole złoty, and the tax is worked out from that base. By the
// scale the first 30000 is free, the part up to 120000 bears 12% and the rest 32%: for 150000 that
// is 90000 * 12% + 30000 * 32% = 10800 + 9600 = 20400. A loss keeps its negative base but gives no
// tax.
TEST_F(KsiegaStawkiTest, PodatekWedlugSkaliILiniowyNaGranicach)
{
    struct Przypadek {
        int rok;
        bool liniowy;
        const char* dochod;
        const char* podstawa;
        const char* podatek;
    };
    const Przypadek przypadki[] = {
        {2025, false, "30000.49", "30000", "0"},
        {2025, false, "30000.50", "30001", "0.12"},   // the half złoty goes up
        {2025, false, "45000", "45000", "1800"},
        {2025, false, "120000", "120000", "10800"},
        {2025, false, "120000.50", "120001", "10800.32"},
        {2025, false, "150000", "150000", "20400"},
        {2022, false, "30001.70", "30002", "0.24"},
        {2026, false, "-500", "-500", "0"},
        {2025, true, "100000", "100000", "19000"},
        {2031, true, "100000", "100000", "19000"},    // the flat rate knows no year
        {2025, true, "0.49", "0", "0"},
        {2025, true, "10.50", "11", "2.09"},
        {2030, false, "0", "0", "0"},                 // nothing to tax: no message either
        {2030, false, "-1", "-1", "0"},
    };
    for (const auto& p : przypadki) {
        SCOPED_TRACE(std::to_string(p.rok) + (p.liniowy ? " liniowy " : " skala ") + p.dochod);
        const TWynikPodatku w = ObliczPodatek(p.rok, p.liniowy, Zl(p.dochod));
        EXPECT_EQ(w.Podstawa, Zl(p.podstawa));
        EXPECT_EQ(w.Podatek, Zl(p.podatek));
    }
    // This covers the 2030 rows too: an unknown year is reported only when there is income to tax.
    EXPECT_TRUE(pokazane().isEmpty());
}

// A tax of zero alone would look like an income below the free amount, so Obliczony tells a year
// without a scale from a true zero. The years 2021 and 2027 lie just outside the table on either
// side.
TEST_F(KsiegaStawkiTest, SkalaPozaTabelaMowiOTymIDajeZero)
{
    for (int rok : {2021, 2027}) {
        const TWynikPodatku w = ObliczPodatek(rok, false, Zl("50000"));
        EXPECT_FALSE(w.Obliczony);
        EXPECT_EQ(w.Podatek, Currency());
        EXPECT_TRUE(ostatniKomunikat().contains(QStringLiteral("Przeliczanie skali podatkowej za rok %1").arg(rok)))
            << ostatniKomunikat().toStdString();
        EXPECT_TRUE(ostatniKomunikat().contains(QStringLiteral("Podatek nie został obliczony.")));
    }
    EXPECT_EQ(pokazane().size(), 2);
    EXPECT_FALSE(ObliczPodatekCicho(2027, false, Zl("50000")).Obliczony);
    EXPECT_EQ(pokazane().size(), 2) << "the quiet form reports nothing";
}

// The minimum contribution is 9% of the minimum base, such as 3010 * 9% = 270.90 for 2022. A zero
// limit has two meanings: 2021 is known and has none, while 2027 is unknown, and only the flag
// tells them apart.
TEST_F(KsiegaStawkiTest, ZdrowotneMinimaStawkiTerminyILimity)
{
    struct Rok {
        int rok;
        const char* minimalnaPodstawa;
        const char* minimalnaSkladka;
        const char* limit;
        bool znany;
        int dzien;
    };
    const Rok lata[] = {
        {2021, "0", "0", "0", true, 10},
        {2022, "3010", "270.90", "8700", true, 20},
        {2023, "3490", "314.10", "10200", true, 20},
        {2024, "4242", "381.78", "11600", true, 20},
        {2025, "4666", "419.94", "12900", true, 20},
        {2026, "4806", "432.54", "14100", true, 20},
        {2027, "0", "0", "0", false, 20},
    };
    for (const auto& r : lata) {
        SCOPED_TRACE(r.rok);
        EXPECT_EQ(MinimalnaPodstawaZdrowotnej(r.rok), Zl(r.minimalnaPodstawa));
        EXPECT_EQ(MinimalnaSkladkaZdrowotna(r.rok), Zl(r.minimalnaSkladka));
        // Starting from the opposite value proves that the function writes the flag in both cases.
        bool znany = !r.znany;
        EXPECT_EQ(LimitZdrowotnejWKoszty(r.rok, &znany), Zl(r.limit));
        EXPECT_EQ(znany, r.znany);
        EXPECT_EQ(DzienPlatnosciZdrowotnej(r.rok), r.dzien);
    }
    // Rates are in hundredths of a percent: 900 is 9% and 490 is 4.9%.
    EXPECT_EQ(StawkaZdrowotnejBp(false), 900);
    EXPECT_EQ(StawkaZdrowotnejBp(true), 490);
    // The two January 2022 figures belong together: 4665.78 * 9% = 419.9202, which gives 419.92.
    EXPECT_EQ(SkladkaZdrowotnaStyczen2022(), Zl("419.92"));
    EXPECT_EQ(PodstawaZdrowotnaStyczen2022(), Zl("4665.78"));
}

TEST_F(KsiegaStawkiTest, ProcentZaokraglanyRazDoGroszy)
{
    struct Przypadek {
        const char* kwota;
        int bp;
        const char* wynik;
    };
    const Przypadek przypadki[] = {
        {"4665.78", 490, "228.62"},    // 228.62322
        {"10.1011", 490, "0.49"},      // 0.4949539: rounding first to ten-thousandths would give 0.50
        {"5.50", 900, "0.50"},         // 0.495 exactly: the half goes up
        {"3010", 900, "270.90"},
        {"-5.50", 900, "-0.50"},
    };
    for (const auto& p : przypadki)
        EXPECT_EQ(ProcentDoGroszy(Zl(p.kwota), p.bp), Zl(p.wynik)) << p.kwota;
}

} // namespace
