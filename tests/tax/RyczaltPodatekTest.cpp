// The lump-sum month's tax: revenue per rate from the entries, the month-level deductions split
// by shares (capped at the revenue), the direct deductions of deduction entries, whole-złoty
// bases, the taxes and the tax payable; the health base by annual revenue and its thresholds;
// what a closed month keeps.
#include "RyczaltFixture.h"

#include "core/woxKalendarz.h"
#include "platform/Clock.h"
#include "core/woxStrings.h"
#include "platform/Clock.h"

namespace {

using RyczaltPodatekTest = RyczaltTest;

TEST_F(RyczaltPodatekTest, WektoryPodatkuMiesiaca)
{
    struct Przypadek {
        const char* opis;
        std::initializer_list<std::pair<int, const char*>> przychody;
        const char* zusSpoleczne;   // month-level deduction
        const char* odliczenieWpisem;   // a deduction entry, "" for none
        const char* proporcja3, *proporcja17;
        const char* odliczenie3, *odliczenie17;   // stored month-level parts
        const char* netto3, *netto17;
        const char* podstawa3, *podstawa17;
        const char* podatek3, *podatek17;
        const char* doZaplaty;
    };
    const Przypadek przypadki[] = {
        {"bez odliczeń", {{r3, "1000"}, {r17, "500"}}, "0", "", "0.6667", "0.3333", "0", "0", "1000", "500", "1000",
         "500", "30", "85", "115"},
        {"odliczenia miesiąca 100 zł", {{r3, "1000"}, {r17, "500"}}, "100", "", "0.6667", "0.3333", "66.67", "33.33",
         "933.33", "466.67", "933", "467", "27.99", "79.39", "107"},
        {"odliczenie wpisem 100 zł", {{r3, "1000"}, {r17, "500"}}, "0", "100", "0.6667", "0.3333", "0", "0", "933.33",
         "466.67", "933", "467", "27.99", "79.39", "107"},
        // capped at the revenue: each column keeps only the rounding of its share
        {"odliczenia większe niż przychód", {{r3, "1000"}, {r17, "500"}}, "2000", "", "0.6667", "0.3333", "1000.05",
         "499.95", "-0.05", "0.05", "0", "0", "0", "0", "0"},
        {"podatek 20,49 zł w dół", {{r3, "683"}}, "0", "", "1", "0", "0", "0", "683", "0", "683", "0", "20.49", "0", "20"},
        {"podatek 20,50 zł w górę", {{r10, "205"}}, "0", "", "0", "0", "0", "0", "0", "0", "0", "0", "0", "0", "21"},
    };
    int mm = 1;
    for (const auto& p : przypadki) {
        SCOPED_TRACE(p.opis);
        TMiesiacRyczalt* m = ryczalt(2025, mm++);
        przychod(m, p.przychody);
        if (*p.odliczenieWpisem)
            odliczenie(m, p.odliczenieWpisem);
        zusSpoleczne(m, p.zusSpoleczne);
        m->Przelicz();
        EXPECT_EQ(m->Proporcja_Ryczalt30(), Zl(p.proporcja3));
        EXPECT_EQ(m->Proporcja_Ryczalt17(), Zl(p.proporcja17));
        EXPECT_EQ(m->OdliczenieRyczalt30(), Zl(p.odliczenie3));
        EXPECT_EQ(m->OdliczenieRyczalt17(), Zl(p.odliczenie17));
        EXPECT_EQ(m->PrzychodNetto30(), Zl(p.netto3));
        EXPECT_EQ(m->PrzychodNetto17(), Zl(p.netto17));
        EXPECT_EQ(m->Podstawa30(), Zl(p.podstawa3));
        EXPECT_EQ(m->Podstawa17(), Zl(p.podstawa17));
        EXPECT_EQ(m->PodatekRyczalt30(), Zl(p.podatek3));
        EXPECT_EQ(m->PodatekRyczalt17(), Zl(p.podatek17));
        EXPECT_EQ(m->PodatekDoZaplaty(), Zl(p.doZaplaty));
        EXPECT_EQ(m->Podatek(), m->SumaRyczaltu());
    }
}

TEST_F(RyczaltPodatekTest, UdzialyIKolumnyRejestru)
{
    TMiesiacRyczalt* m = ryczalt(2025, 3);
    przychod(m, {{r3, "1000"}, {r17, "500"}, {r5_5, "0"}});
    odliczenie(m, "150");
    m->Przelicz();
    EXPECT_EQ(m->Udzial_Ryczalt30(), QStringLiteral("66,67%"));
    EXPECT_EQ(m->Udzial_Ryczalt17(), QStringLiteral("33,33%"));
    EXPECT_EQ(m->Udzial_Ryczalt55(), QStringLiteral("-"));
    // The register's columns show revenue less the direct deductions, in the machine form.
    // 150 zł split by 0.6667 and 0.3333: 100.005 and 49.995, each rounded up to grosze.
    EXPECT_EQ(m->K_13(), QStringLiteral("899.99"));
    EXPECT_EQ(m->K_5(), QStringLiteral("450.00"));
    EXPECT_EQ(m->K_6(), QStringLiteral("0.00"));
    EXPECT_EQ(m->K_14(), QStringLiteral("1349.99"));
    EXPECT_EQ(m->OdliczenBezposrednich(), 1);
    EXPECT_TRUE(m->OdliczonoBezposrednio());
    EXPECT_FALSE(m->OdliczonoPosrednio());
    // A month without revenue has no shares: a deduction splits to nothing.
    TMiesiacRyczalt* pusty = ryczalt(2025, 4);
    TWpisRyczalt* o = odliczenie(pusty, "100");
    pusty->Przelicz();
    for (int k = 0; k < KolumnRyczaltu; ++k) {
        EXPECT_TRUE(pusty->Proporcja(k).isZero());
        EXPECT_TRUE(o->OdliczenieKolumny(k).isZero());
    }
    EXPECT_TRUE(pusty->EfektywnaStawkaRyczaltu().isZero());
}

TEST_F(RyczaltPodatekTest, UjemnePrzychodyNettoDajaZerowepodstawy)
{
    TMiesiacRyczalt* m = ryczalt(2025, 5);
    przychod(m, {{r3, "100"}, {r17, "900"}});
    // 2000 zł split 0.1 / 0.9: 200 zł against 100 zł of 3 % revenue.
    odliczenie(m, "2000");
    m->Przelicz();
    EXPECT_EQ(m->PrzychodNetto30(), Zl("-100"));
    EXPECT_EQ(m->Podstawa30(), Currency());
    EXPECT_EQ(m->PodatekRyczalt30(), Currency());
    EXPECT_EQ(m->PrzychodNetto17(), Zl("-900"));
    EXPECT_EQ(m->PrzychodNetto(), Currency());
    EXPECT_EQ(m->PodatekDoZaplaty(), Currency());
}

// A cancelled entry neither adds revenue nor, as a deduction, lowers the tax.
TEST_F(RyczaltPodatekTest, AnulowanyWpisNieLiczySie)
{
    TMiesiacRyczalt* m = ryczalt(2025, 6);
    przychod(m, {{r3, "1000"}});
    TWpisRyczalt* p = przychod(m, {{r3, "500"}});
    TWpisRyczalt* o = odliczenie(m, "300");
    for (TWpisRyczalt* w : {p, o}) {
        w->Lock();
        w->SetAnulowany(true);
        w->Unlock();
    }
    m->Przelicz();
    EXPECT_EQ(m->RazemPrzychod(), Zl("1000"));
    EXPECT_EQ(m->RazemOdliczeniaBezposrednie(), Currency());
    EXPECT_EQ(m->OdliczenBezposrednich(), 0);
    EXPECT_EQ(m->PodatekRyczalt30(), Zl("30"));
    EXPECT_EQ(m->PodatekDoZaplaty(), Zl("30"));
}

TEST_F(RyczaltPodatekTest, ZamknietyMiesiacNiePrzeliczaSie)
{
    TMiesiacRyczalt* m = ryczalt(2026, 2);
    przychod(m, {{r3, "1000"}});
    m->Przelicz();
    const TDateTime przeliczony = m->DataPrzeliczenia();
    m->Lock();
    m->SetZamkniety(true);
    m->Unlock();
    przychod(m, {{r3, "5000"}});
    odliczenie(m, "100");
    platform::Clock::setFixed(QDateTime(QDate(2026, 6, 16), QTime(11, 0)));
    m->Przelicz();
    EXPECT_EQ(m->Przychod_Ryczalt30(), Zl("1000"));
    EXPECT_EQ(m->PodatekRyczalt30(), Zl("30"));
    EXPECT_EQ(m->PodatekDoZaplaty(), Zl("30"));
    EXPECT_DOUBLE_EQ(m->DataPrzeliczenia(), przeliczony);
    // The direct deductions are read from the entries at once, also in a closed month.
    EXPECT_EQ(m->RazemPrzychod(), Zl("1000"));
    EXPECT_EQ(m->K_13(), QStringLiteral("900.00"));
}

TEST_F(RyczaltPodatekTest, OdliczenieZdrowotnegoOdPodatkuTylkoDo2021)
{
    for (int rok : {2021, 2022}) {
        SCOPED_TRACE(rok);
        TMiesiacRyczalt* m = ryczalt(rok, 3);
        przychod(m, {{r3, "10000"}});
        m->Lock();
        m->SetOdliczZdrowotneOdPodatku(Zl("100"));
        m->Unlock();
        m->Przelicz();
        EXPECT_EQ(m->OdliczeniaOdPodatku(), rok == 2021 ? Zl("100") : Currency());
        EXPECT_EQ(m->PodatekDoZaplaty(), rok == 2021 ? Zl("200") : Zl("300"));
    }
}

TEST_F(RyczaltPodatekTest, PodstawaZdrowotnaWedlugPrzychoduRocznego)
{
    struct Przypadek {
        const char* narzucone;
        const char* podstawa;
        const char* skladka;
    };
    // 2024: the average salary 7767.85 zł times 0.6, 1.0 and 1.8.
    const Przypadek przypadki[] = {
        {"0", "4660.71", "419.46"},          {"60000", "4660.71", "419.46"},
        {"60000.01", "7767.85", "699.11"},   {"300000", "7767.85", "699.11"},
        {"300000.01", "13982.13", "1258.39"},
    };
    TRokRyczalt* rok = TRokRyczalt::ZnajdzRok(EncodeDateTime(2024, 5, 1));
    TMiesiacRyczalt* maj = ryczalt(2024, 5);
    for (const auto& p : przypadki) {
        SCOPED_TRACE(p.narzucone);
        rok->Lock();
        rok->SetNarzucPodstaweZdrowotnego(true);
        rok->SetNarzuconeObrotyRoczne(Zl(p.narzucone));
        rok->Unlock();
        EXPECT_EQ(maj->PodstawaZdrowotnego(), Zl(p.podstawa));
        EXPECT_EQ(maj->ZdrowotneWgRyczaltu(), Zl(p.skladka));
    }
    // The year record takes twelve salaries before the factor.
    EXPECT_EQ(rok->PodstawaZdrowotnego(), Zl("167785.56"));
}

TEST_F(RyczaltPodatekTest, PrzychodNarastajacoWybieraProgPodstawy)
{
    // Without an imposed revenue the year's revenue up to the month counts: 61 000 zł by March.
    przychod(ryczalt(2024, 1), {{r3, "30000"}});
    przychod(ryczalt(2024, 3), {{r3, "31000"}});
    przychod(ryczalt(2024, 4), {{r3, "500000"}});
    for (int mm : {1, 3, 4})
        ryczalt(2024, mm)->Przelicz();
    EXPECT_EQ(ryczalt(2024, 1)->PrzychodyNarastajacoWroku(), Zl("30000"));
    EXPECT_EQ(ryczalt(2024, 1)->PodstawaZdrowotnego(), Zl("4660.71"));
    EXPECT_EQ(ryczalt(2024, 3)->PrzychodyNarastajacoWroku(), Zl("61000"));
    EXPECT_EQ(ryczalt(2024, 3)->PrzychodPoprzednichMiesiecy(), Zl("30000"));
    EXPECT_EQ(ryczalt(2024, 3)->PodstawaZdrowotnego(), Zl("7767.85"));
    EXPECT_EQ(ryczalt(2024, 4)->PodstawaZdrowotnego(), Zl("13982.13"));
    EXPECT_EQ(TRokRyczalt::ZnajdzRok(EncodeDateTime(2024, 1, 1))->PrzychodyNarastajacoWroku(), Zl("561000"));
    // Before 2022 there is no such base.
    EXPECT_EQ(ryczalt(2021, 12)->PodstawaZdrowotnego(), Currency());
    EXPECT_EQ(ryczalt(2021, 12)->ZdrowotneWgRyczaltu(), Currency());
}

TEST_F(RyczaltPodatekTest, RokBezTabeliMowiOAktualizacji)
{
    TMiesiacRyczalt* m = ryczalt(2027, 1);
    EXPECT_EQ(m->PodstawaZdrowotnego(), Currency());
    EXPECT_TRUE(ostatniKomunikat().contains(QStringLiteral("Potrzebna jest aktualizacja programu.")));
    EXPECT_TRUE(ostatniKomunikat().contains(QStringLiteral("2027")));
}

TEST_F(RyczaltPodatekTest, ObciazenieWynikITerminy)
{
    TMiesiacRyczalt* m = ryczalt(2024, 8);
    przychod(m, {{r3, "10000"}});
    zusSpoleczne(m, "0");
    m->Przelicz();
    // 300 zł of tax and 419.46 zł of health (the 60 % base).
    EXPECT_EQ(m->Obciazenie(), Zl("719.46"));
    EXPECT_EQ(m->NaCzysto(), Zl("9280.54"));
    EXPECT_EQ(m->RyczaltPlusZdrowotne(), Zl("719.46"));
    // 20 September 2024 is a Friday; 20 April 2025 is Easter Sunday, its Monday a holiday too.
    EXPECT_EQ(DateTimeToQDate(m->TerminPlatnosciPodatku()), QDate(2024, 9, 20));
    EXPECT_EQ(DateTimeToQDate(ryczalt(2025, 3)->TerminPlatnosciPodatku()), QDate(2025, 4, 22));
    // The year's tax is due at the end of February of the next year (28 Feb 2025 is a Friday).
    EXPECT_EQ(DateTimeToQDate(TRokRyczalt::ZnajdzRok(EncodeDateTime(2024, 1, 1))->TerminPlatnosciPodatku()),
              QDate(2025, 2, 28));
    // The year's result adds its months: the eleven empty ones each owe the 60 % health contribution.
    EXPECT_EQ(TRokRyczalt::ZnajdzRok(EncodeDateTime(2024, 1, 1))->NaCzysto(), Zl("4666.48"));
}

} // namespace
