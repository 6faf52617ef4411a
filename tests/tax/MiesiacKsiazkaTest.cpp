// The book month and year: the recomputation into income, tax and advance on the scale and the
// flat tax, the chain of months through the year and the year item, the health contribution
// with its minima, the column totals, the numbering through the year with empty months, the
// accounting form, dates and captions, the payment box, and the stored record through the store.
#include "KsiegaFixture.h"

#include "core/woxIndeks.h"
#include "core/woxKalendarz.h"
#include "core/woxKwoty.h"
#include "core/woxStream.h"
#include "store/woxBazaX1.h"
#include "store/woxBazy.h"
#include "tax/ui/TeKsiazka_Miesiac.h"
#include "ui/woxClickableLabel.h"
#include "ui/woxGrid.h"

#include <QCoreApplication>
#include <QDate>

namespace {

class MiesiacKsiazkaTest : public KsiegaTest {
protected:
    // Saves a month (and the entries it holds) to its store file.
    static void zapisz(TMiesiacKsiazka* m)
    {
        m->Lock();
        m->SetModified(true);
        m->Unlock();
    }
    static void ustaw(TMiesiacKsiazka* m, const std::function<void(TMiesiacKsiazka&)>& f)
    {
        m->Lock();
        f(*m);
        m->Unlock();
    }
};

TEST_F(MiesiacKsiazkaTest, PrzeliczenieMiesiacaSkalaILiniowy)
{
    struct Przypadek {
        const char* nazwa;
        bool liniowy;
        const char* przychod;
        const char* koszty;
        const char* zus;
        const char* odliczenia;
        const char* dochod;
        const char* strata;
        const char* netto;
        const char* nettoNarast;
        const char* podatek;
        const char* zaliczka;
    };
    const Przypadek przypadki[] = {
        {"scale", false, "50000", "10000", "1000", "0", "40000", "0", "39000", "39000", "1080", "1080"},
        {"flat", true, "50000", "10000", "1000", "0", "40000", "0", "39000", "39000", "7410", "7410"},
        {"loss", false, "1000", "3000", "500", "0", "0", "2000", "-2500", "-2500", "0", "0"},
        {"scale deducts from income", false, "50000", "10000", "0", "2000", "40000", "0", "38000", "38000", "960", "960"},
        {"flat does not", true, "50000", "10000", "0", "2000", "40000", "0", "40000", "40000", "7600", "7600"},
        {"halves go up", true, "10000.50", "0", "0", "0", "10000.50", "0", "10000.50", "10000.50", "1900.19", "1900"},
    };
    int rok = 2022;
    for (const auto& p : przypadki) {
        SCOPED_TRACE(p.nazwa);
        TMiesiacKsiazka* m = ksiazka(rok++, 1);
        m->SetPodatekLiniowy(p.liniowy);
        wpisKsiazki(m, 5, {{rkSprzedazHandlowa, p.przychod}});
        wpisKsiazki(m, 6, {{rkZakupTowarow, p.koszty}});
        ustaw(m, [&](TMiesiacKsiazka& x) {
            x.SetZUSspoleczne(Zl(p.zus));
            x.SetOdliczeniaOdDochodu(Zl(p.odliczenia));
        });
        m->Przelicz();
        EXPECT_EQ(m->PrzychodMiesiaca(), Zl(p.przychod));
        EXPECT_EQ(m->KosztyMiesiaca(), Zl(p.koszty));
        EXPECT_EQ(m->OdliczeniaZUSOdDochodu(), Zl(p.zus));
        EXPECT_EQ(m->DochodMiesiaca(), Zl(p.dochod));
        EXPECT_EQ(m->StrataMiesiaca(), Zl(p.strata));
        EXPECT_EQ(m->DochodNettoMiesiaca(), Zl(p.netto));
        EXPECT_EQ(m->DochodNettoNarastajaco(), Zl(p.nettoNarast));
        EXPECT_EQ(m->PodatekRocznyWyliczony(), Zl(p.podatek));
        EXPECT_EQ(m->PodatekRocznyZaokraglony(), ZaokraglijDoZlotych(Zl(p.podatek)));
        EXPECT_EQ(m->ZaliczkaDoZaplaty(), Zl(p.zaliczka));
        EXPECT_TRUE(m->Przeliczony());
        EXPECT_FALSE(m->WymagaPrzeliczenia());
    }
}

TEST_F(MiesiacKsiazkaTest, LancuchMiesiecyIRok)
{
    firma(false);
    TMiesiacKsiazka* sty = ksiazka(2025, 1);
    TMiesiacKsiazka* lut = ksiazka(2025, 2);
    TMiesiacKsiazka* mar = ksiazka(2025, 3);
    wpisKsiazki(sty, 10, {{rkSprzedazHandlowa, "40000"}});
    wpisKsiazki(lut, 10, {{rkPozostalePrzychody, "20000"}});
    wpisKsiazki(mar, 10, {{rkPozostaleWydatki, "30000"}});
    sty->PubSetPodatekZaplacony(true);
    for (TMiesiacKsiazka* m : {sty, lut, mar})
        m->Przelicz();

    EXPECT_EQ(sty->ZaliczkaDoZaplaty(), Zl("1200"));
    EXPECT_EQ(sty->ZaliczkaZaplacona(), Zl("1200")) << "a ticked payment without an amount pays what is due";
    EXPECT_EQ(lut->PrzychodNarastajaco(), Zl("60000"));
    EXPECT_EQ(lut->PodatekRocznyWyliczony(), Zl("3600"));
    EXPECT_EQ(lut->ZaliczkiDoZaplatyOdPoczatkuRoku(), Zl("1200"));
    EXPECT_EQ(lut->ZaliczkaDoZaplaty(), Zl("2400"));
    EXPECT_EQ(lut->PrognozowanaKwotaDoplaty(), Currency());
    EXPECT_EQ(lut->PrognozowanaKwotaZwrotu(), Currency());
    EXPECT_EQ(mar->DochodNettoNarastajaco(), Zl("30000"));
    EXPECT_EQ(mar->ZaliczkaDoZaplaty(), Currency()) << "the advances due earlier exceed this month's: nothing owed";
    EXPECT_EQ(mar->ZaliczkiZaplaconeOdPoczatkuRoku(), Zl("1200"));
    EXPECT_EQ(mar->Nadplata(), Zl("1200"));
    EXPECT_EQ(mar->Niedoplata(), Currency());
    EXPECT_EQ(mar->PrognozowanaKwotaZwrotu(), Zl("3600"));
    EXPECT_EQ(mar->PrognozowanaKwotaDoplaty(), Currency());

    // Column totals of the month, accumulated, carried over.
    EXPECT_EQ(lut->RazemPrzychod(), Zl("20000"));
    EXPECT_EQ(lut->RazemPrzychod_OdPoczatkuRoku(), Zl("60000"));
    EXPECT_EQ(lut->K_P_9(), Zl("40000"));
    EXPECT_EQ(sty->K_P_7(), Currency());
    EXPECT_EQ(sty->K_N_7(), sty->K_7());
    EXPECT_EQ(mar->K_N_13(), Zl("30000"));

    TMiesiacKsiazka* rok = TMiesiacKsiazka::Rok(2025);
    EXPECT_EQ(TMiesiacKsiazka::Rok(2025), rok) << "one year item per year";
    rok->Przelicz();
    EXPECT_EQ(rok->PrzychodNarastajaco(), Zl("60000"));
    EXPECT_EQ(rok->KosztyNarastajaco(), Zl("30000"));
    EXPECT_EQ(rok->ZaliczkiDoZaplatyOdPoczatkuRoku(), Zl("3600"));
    EXPECT_EQ(rok->ZaliczkiZaplaconeOdPoczatkuRoku(), Zl("1200"));
    EXPECT_EQ(rok->PodatekRocznyPoOdliczeniachZaokraglony(), Currency());
    EXPECT_EQ(rok->Roczny_Nadplata(), Zl("3600"));
    EXPECT_EQ(rok->Roczny_DoZaplaty(), Currency());
    EXPECT_TRUE(rok->Przeliczony());
    EXPECT_EQ(BazaKsiazki()->Count(), 14) << "twelve months, the year item and December before, whose stock opens the year";
}

TEST_F(MiesiacKsiazkaTest, StalaZaliczkaIZamknietyMiesiac)
{
    TMiesiacKsiazka* m = ksiazka(2025, 5);
    wpisKsiazki(m, 2, {{rkPozostaleWydatki, "900"}});
    ustaw(m, [](TMiesiacKsiazka& x) {
        x.SetJestStalaZaliczka(true);
        x.SetStalaZaliczka(Zl("123.45"));
    });
    m->Przelicz();
    EXPECT_EQ(m->ZaliczkaDoZaplaty(), Zl("123.45")) << "whatever the income, and not rounded";
    EXPECT_EQ(m->ZaliczkaPoOdliczeniach(), Zl("123.45"));
    EXPECT_EQ(m->FormulaKsiegowania(), QStringLiteral("stała zaliczka"));

    TMiesiacKsiazka* z = ksiazka(2025, 6);
    wpisKsiazki(z, 3, {{rkSprzedazHandlowa, "1000"}});
    z->PubSetZamkniety(true);
    z->Przelicz();
    EXPECT_EQ(z->PrzychodMiesiaca(), Currency()) << "a closed month keeps its stored results";
    EXPECT_EQ(z->DataPrzeliczenia(), 0.0);
    EXPECT_EQ(z->GetWpis(0)->Numer(), 0);
}

TEST_F(MiesiacKsiazkaTest, AnulowaneIUsunieteWpisyPozaSumamiIKosztamiZUS)
{
    TMiesiacKsiazka* m = ksiazka(2024, 2);
    wpisKsiazki(m, 1, {{rkSprzedazHandlowa, "1000"}});
    TWpisKsiazki* spoleczne = wpisKsiazki(m, 2, {{rkPozostaleWydatki, "1500"}});
    TWpisKsiazki* zdrowotne = wpisKsiazki(m, 3, {{rkPozostaleWydatki, "400"}});
    TWpisKsiazki* anulowane = wpisKsiazki(m, 4, {{rkPozostaleWydatki, "9000"}, {rkSprzedazHandlowa, "50"}});
    TWpisKsiazki* usuniete = wpisKsiazki(m, 5, {{rkPozostaleWydatki, "7000"}});
    for (TWpisKsiazki* w : {spoleczne, anulowane})
        w->SetKoszt_ZUS_spoleczne(true);
    for (TWpisKsiazki* w : {zdrowotne, anulowane, usuniete})
        w->SetKoszt_ZUS_zdrowotne(true);
    anulowane->SetAnulowany(true);
    usuniete->SetUsuniety(true);
    m->Przelicz();
    EXPECT_EQ(m->PrzychodMiesiaca(), Zl("1000"));
    EXPECT_EQ(m->KosztyMiesiaca(), Zl("1900"));
    EXPECT_EQ(m->PozostaleWydatki(), Zl("1900"));
    EXPECT_EQ(m->KosztyZUS_spoleczne(), Zl("1500"));
    EXPECT_EQ(m->KosztyZUS_zdrowotne(), Zl("400")) << "cancelled and deleted entries use up no health-cost limit";
    EXPECT_EQ(m->KosztyZUS_razem(), Zl("1900"));
    TWpisKsiazki* styczniowe = wpisKsiazki(ksiazka(2024, 1), 9, {{rkPozostaleWydatki, "300"}});
    styczniowe->SetKoszt_ZUS_zdrowotne(true);
    EXPECT_EQ(m->KosztyZUS_zdrowotne_OdPoczatkuRoku(), Zl("700"));
    EXPECT_EQ(anulowane->K_13(), QStringLiteral("9000.00")) << "a cancelled entry still prints its columns";
}

TEST_F(MiesiacKsiazkaTest, KolumnaCzternastaTylkoWynagrodzeniaIPozostale)
{
    TMiesiacKsiazka* m = ksiazka(2025, 7);
    wpisKsiazki(m, 1, {{rkZakupTowarow, "100"}, {rkKosztUboczny, "10"}, {rkWynagrodzenia, "3000"}, {rkPozostaleWydatki, "200"},
                       {rkInne, "5"}, {rkBR, "7"}});
    EXPECT_EQ(m->RazemKoszty(), Zl("3200"));
    EXPECT_EQ(m->K_14(), Zl("3200"));
    EXPECT_EQ(m->K_10(), Zl("100"));
    EXPECT_EQ(m->K_16B(), Zl("7"));
    EXPECT_TRUE(m->K_16A().isEmpty());
    m->Przelicz();
    EXPECT_EQ(m->KosztyMiesiaca(), Zl("3310")) << "the month's costs are columns 10 to 13";
}

TEST_F(MiesiacKsiazkaTest, NumeracjaPrzezRokZPustymMiesiacem)
{
    TMiesiacKsiazka* sty = ksiazka(2025, 1);
    for (int d : {9, 3, 3, 20, 1})
        wpisKsiazki(sty, d, {{rkPozostaleWydatki, "1"}}, d == 3 ? QStringLiteral("b/%1").arg(d) : QStringLiteral("x"));
    sty->GetWpis(2)->SetNumerDokumentu(QStringLiteral("A/3"));
    TMiesiacKsiazka* lut = ksiazka(2025, 2);
    TMiesiacKsiazka* mar = ksiazka(2025, 3);
    wpisKsiazki(mar, 2, {{rkPozostaleWydatki, "1"}});
    wpisKsiazki(mar, 1, {{rkPozostaleWydatki, "1"}});
    for (TMiesiacKsiazka* m : {sty, lut, mar})
        m->Przelicz();

    QStringList kolejnosc;
    for (int i = 0; i < sty->IleWpisow(); ++i)
        kolejnosc << QStringLiteral("%1:%2").arg(sty->GetWpis(i)->Numer()).arg(sty->GetWpis(i)->NumerDokumentu());
    EXPECT_EQ(kolejnosc.join(QLatin1Char(' ')), QStringLiteral("1:x 2:A/3 3:b/3 4:x 5:x"))
        << "by date, then document number without regard to case";
    EXPECT_EQ(sty->NumerOstatniegoWpisu(), 5);
    EXPECT_EQ(lut->NumerPierwszegoWpisu(), 6);
    EXPECT_EQ(lut->NumerOstatniegoWpisu(), 6) << "a month without entries takes no number";
    EXPECT_EQ(mar->NumerPierwszegoWpisu(), 6);
    EXPECT_EQ(mar->GetWpis(0)->Numer(), 6);
    EXPECT_EQ(mar->GetWpis(1)->Numer(), 7);
    EXPECT_EQ(DateTimeToQDate(mar->GetWpis(0)->DataWpisu()), QDate(2025, 3, 1));

    // A correction keeps its order and numbers.
    TMiesiacKsiazka* kor = ksiazka(2025, 4);
    wpisKsiazki(kor, 9, {{rkPozostaleWydatki, "1"}});
    wpisKsiazki(kor, 2, {{rkPozostaleWydatki, "1"}});
    kor->PubSetKorekta(true);
    kor->Przelicz();
    EXPECT_EQ(DateTimeToQDate(kor->GetWpis(0)->DataWpisu()), QDate(2025, 4, 9));
    EXPECT_EQ(kor->GetWpis(0)->Numer(), 0);
}

TEST_F(MiesiacKsiazkaTest, SkladkaZdrowotnaIJejPodstawa)
{
    struct Przypadek {
        const char* nazwa;
        bool liniowy;
        const char* zusStycznia;
        const char* pominLutego;
        // The base and the contribution of January, February, March and April 2024.
        std::array<const char*, 4> podstawy;
        std::array<const char*, 4> skladki;
    };
    const Przypadek przypadki[] = {
        {"scale", false, "0", "0", {"3490", "10000", "15000", "4242"}, {"314.10", "900", "1350", "381.78"}},
        {"flat", true, "0", "0", {"3490", "10000", "15000", "4242"}, {"314.10", "490", "735", "381.78"}},
        {"social deduction", false, "1000", "0", {"3490", "9000", "15000", "4242"}, {"314.10", "810", "1350", "381.78"}},
        {"left out of the health income", false, "0", "5000", {"3490", "10000", "10000", "4242"},
         {"314.10", "900", "900", "381.78"}},
    };
    for (const auto& p : przypadki) {
        SCOPED_TRACE(p.nazwa);
        TearDown();
        SetUp();
        std::array<TMiesiacKsiazka*, 4> m {};
        for (int n = 1; n <= 4; ++n) {
            m[size_t(n - 1)] = ksiazka(2024, n);
            m[size_t(n - 1)]->SetPodatekLiniowy(p.liniowy);
        }
        wpisKsiazki(m[0], 5, {{rkSprzedazHandlowa, "10000"}});
        wpisKsiazki(m[1], 5, {{rkSprzedazHandlowa, "20000"}, {rkPozostaleWydatki, "5000"}})
            ->SetPominDlaZdrowotnej(Zl(p.pominLutego));
        wpisKsiazki(m[2], 5, {{rkSprzedazHandlowa, "1000"}});
        ustaw(m[0], [&](TMiesiacKsiazka& x) { x.SetZUSspoleczne(Zl(p.zusStycznia)); });
        for (int n = 0; n < 3; ++n)
            m[size_t(n)]->Przelicz();
        for (int n = 0; n < 4; ++n) {
            SCOPED_TRACE(n + 1);
            EXPECT_EQ(m[size_t(n)]->PodstawaZdrowotnego(), Zl(p.podstawy[size_t(n)]));
            EXPECT_EQ(m[size_t(n)]->NoweZdrowotne(), Zl(p.skladki[size_t(n)]));
        }
    }
}

TEST_F(MiesiacKsiazkaTest, ZdrowotneMinimaWedlugRokuPoprzedniegoMiesiaca)
{
    struct Przypadek {
        int rok, mm;
        const char* minimalna;
    };
    const Przypadek przypadki[] = {
        {2022, 2, "270.90"}, {2023, 1, "270.90"}, {2023, 2, "314.10"}, {2024, 1, "314.10"},
        {2024, 6, "381.78"}, {2025, 3, "419.94"}, {2026, 1, "419.94"}, {2026, 2, "432.54"},
    };
    for (const auto& p : przypadki) {
        TMiesiacKsiazka* m = ksiazka(p.rok, p.mm);
        EXPECT_EQ(m->MinimalneZdrowotne(), Zl(p.minimalna)) << p.rok << "-" << p.mm;
        EXPECT_EQ(m->NoweZdrowotne(), Zl(p.minimalna)) << "an empty book pays the minimum";
    }
    TMiesiacKsiazka* sty2022 = ksiazka(2022, 1);
    wpisKsiazki(sty2022, 3, {{rkSprzedazHandlowa, "99999"}});
    sty2022->Przelicz();
    EXPECT_EQ(sty2022->NoweZdrowotne(), Zl("419.92"));
    EXPECT_EQ(sty2022->PodstawaZdrowotnego(), Zl("4665.78"));
    EXPECT_EQ(sty2022->DochodDlaZdrowotnej(), Currency());
    EXPECT_EQ(ksiazka(2021, 12)->NoweZdrowotne(), Currency()) << "the old rules have no such contribution";
    EXPECT_EQ(TMiesiacKsiazka::Rok(2024)->NoweZdrowotne(), Currency());
}

TEST_F(MiesiacKsiazkaTest, TerminyOkresyIFormyRozliczenia)
{
    struct Termin {
        int rok, mm;
        QDate zdrowotne;
        QString dra;
    };
    for (const Termin& t : {Termin {2024, 3, QDate(2024, 3, 20), QStringLiteral("03/2024")},
                            Termin {2024, 4, QDate(2024, 4, 22), QStringLiteral("04/2024")},
                            Termin {2021, 1, QDate(2021, 1, 11), QString()}}) {
        TMiesiacKsiazka* m = ksiazka(t.rok, t.mm);
        EXPECT_EQ(DateTimeToQDate(m->ZdrowotnePlatneDo()), t.zdrowotne) << t.rok << "-" << t.mm;
        EXPECT_EQ(m->DRAza(), t.dra);
    }

    // Quarterly settlement only up to 2021.
    TMiesiacKsiazka* luty2021 = ksiazka(2021, 2);
    TMiesiacKsiazka* marzec2021 = ksiazka(2021, 3);
    TMiesiacKsiazka* luty2022 = ksiazka(2022, 2);
    for (TMiesiacKsiazka* m : {luty2021, marzec2021, luty2022})
        ustaw(m, [](TMiesiacKsiazka& x) { x.Set_Kwartalne(true); });
    EXPECT_TRUE(luty2021->Kwartalne());
    EXPECT_FALSE(luty2022->Kwartalne());
    EXPECT_EQ(DateTimeToQDate(luty2021->TerminRozliczenia()), QDate(2021, 4, 20));
    EXPECT_EQ(DateTimeToQDate(luty2022->TerminRozliczenia()), QDate(2022, 3, 21));
    EXPECT_EQ(luty2021->FormulaKsiegowania(), QStringLiteral("kwartalnie, wg skali"));
    EXPECT_EQ(luty2022->FormulaKsiegowania(), QStringLiteral("wg skali"));
    TKoloryWiersza k1, k3;
    luty2021->KoloryWiersza(k1);
    marzec2021->KoloryWiersza(k3);
    EXPECT_EQ(k1.Tlo, 0xFFFFFF);
    EXPECT_EQ(k1.Pismo, 0x808080) << "grey on white";
    EXPECT_EQ(k3.Tlo, -1);
    EXPECT_EQ(k3.Pismo, -1);
}

TEST_F(MiesiacKsiazkaTest, FormulaRokuZgodnaZZaznaczeniemFirmy)
{
    struct Przypadek {
        const char* nazwa;
        bool firmaLiniowa;
        int zmienionyMiesiac;   // 0: none
        const char* formula;
    };
    const Przypadek przypadki[] = {
        {"scale company, scale year", false, 0, "wg skali"},
        {"flat company, flat year", true, 0, "liniowy"},
        {"one month differs", false, 7, "wg skali, sprawdź!"},
    };
    for (const auto& p : przypadki) {
        SCOPED_TRACE(p.nazwa);
        TearDown();
        SetUp();
        firma(p.firmaLiniowa);
        TMiesiacKsiazka* rok = TMiesiacKsiazka::Rok(2025);
        EXPECT_EQ(rok->PodatekLiniowy(), p.firmaLiniowa) << "a new year item takes the company's mark";
        if (p.zmienionyMiesiac)
            ksiazka(2025, p.zmienionyMiesiac)->SetPodatekLiniowy(!p.firmaLiniowa);
        EXPECT_EQ(rok->FormulaKsiegowania(), QString::fromUtf8(p.formula));
        EXPECT_EQ(rok->FormulyOK(), p.zmienionyMiesiac == 0);
    }
}

TEST_F(MiesiacKsiazkaTest, NazwyIndeksStanIPodatnik)
{
    firma(true);
    TMiesiacKsiazka* rok = TMiesiacKsiazka::Rok(2024);
    TMiesiacKsiazka* mar = ksiazka(2024, 3);
    EXPECT_EQ(rok->GetNazwaObiektu(), QStringLiteral("Rok 2024"));
    EXPECT_EQ(rok->MM(), 0);
    EXPECT_EQ(rok->BuildIndeks()->Numer, QStringLiteral("2024 · 0"));
    EXPECT_EQ(mar->BuildIndeks()->Numer, QStringLiteral("2024 · 3"));
    EXPECT_EQ(mar->MiesiacRoczny(), rok);
    EXPECT_EQ(rok->MiesiacRoczny(), rok);
    EXPECT_TRUE(TMiesiacKsiazka::Rok(2026)->Status().endsWith(QStringLiteral(" w trakcie")))
        << "the year item is under way all its year: " << TMiesiacKsiazka::Rok(2026)->Status().toStdString();
    EXPECT_FALSE(rok->Status().contains(QStringLiteral("w trakcie")));
    EXPECT_EQ(mar->NazwaPodatnika(), QStringLiteral("Zakład Ślusarski Żuraw"));
    EXPECT_EQ(mar->AdresPodatnika(), QStringLiteral("ul. Źródlana 5, 00-950 Łódź"));
    EXPECT_EQ(mar->RodzajDzialalnosciPodatnika(), QStringLiteral("usługi ślusarskie"));
    // the class name and the month's caption
    EXPECT_TRUE(mar->GetPdfFileName().endsWith(QStringLiteral("/TMiesiacKsiazka marzec 2024.pdf")))
        << mar->GetPdfFileName().toStdString();

    EXPECT_TRUE(mar->StanPrzeliczenia().isEmpty());
    mar->Przelicz();
    EXPECT_FALSE(mar->StanPrzeliczenia().isEmpty());
    EXPECT_NE(mar->StanPrzeliczenia(), QStringLiteral("przelicz!"));
    ustaw(mar, [](TMiesiacKsiazka& x) { x.SetWymagaPrzeliczenia(true); });
    EXPECT_EQ(mar->StanPrzeliczenia(), QStringLiteral("przelicz!"));
    EXPECT_FALSE(mar->Przeliczony()) << "any change clears the computed mark";
}

TEST_F(MiesiacKsiazkaTest, PodsumowanieRokuTworzyMiesiace)
{
    TMiesiacKsiazka* lip = ksiazka(2025, 7);
    wpisKsiazki(lip, 4, {{rkSprzedazHandlowa, "1500.50"}});
    lip->Przelicz();
    TMiesiacKsiazka* rok = TMiesiacKsiazka::Rok(2025);
    QString tekst;
    rok->PodsumowanieRoku(tekst);
    const QStringList linie = tekst.split(QStringLiteral("\r\n"));
    ASSERT_EQ(linie.size(), 18);
    EXPECT_EQ(linie[0], QStringLiteral("<titlefont>KPiR - Podsumowanie roku 2025</font><hr>"));
    EXPECT_EQ(linie[1], QStringLiteral("Uwaga: Rok 2025 jeszcze nie jest zamknięty"));
    EXPECT_EQ(linie[3], QStringLiteral("miesiąc|przychód|koszty|dochód|strata|odliczenia|ZUS|dochód netto|zaliczka|zapłacona"));
    EXPECT_TRUE(linie[10].startsWith(lip->NazwaMiesiaca() + QStringLiteral("|<p align=\"alRight\">") + AmountText(true, Zl("1500.50"))))
        << linie[10].toStdString();
    EXPECT_TRUE(linie[16].startsWith(QStringLiteral("Razem:|<p align=\"alRight\">") + AmountText(true, Zl("1500.50"))));
    EXPECT_EQ(linie[17], QStringLiteral("</table>"));
    EXPECT_EQ(BazaKsiazki()->Count(), 13);

    QString tytul, wydrukowany;
    KsiazkaHooks.DrukujTekst = [&](const QString& t, const QString& x) {
        tytul = t;
        wydrukowany = x;
        return true;
    };
    EXPECT_TRUE(rok->DrukujPodsumowanieRoku());
    EXPECT_EQ(tytul, QStringLiteral("Podsumowanie roku"));
    EXPECT_EQ(wydrukowany, tekst);
}

TEST_F(MiesiacKsiazkaTest, ZaplataZaliczkiPrzezOkno)
{
    TMiesiacKsiazka* m = ksiazka(2025, 8);
    wpisKsiazki(m, 4, {{rkSprzedazHandlowa, "50000"}});
    m->Przelicz();
    ASSERT_EQ(m->ZaliczkaDoZaplaty(), Zl("2400"));
    QString etykietaKwoty;
    bool anuluj = true;
    KsiazkaHooks.ZaplataPodatku = [&](const QString&, const QString&, TDateTime& data, const QString& ek, Currency& kwota,
                                      const QString&, bool& zaplacony) {
        etykietaKwoty = ek;
        data = 0;
        kwota = Currency();
        zaplacony = true;
        return !anuluj;
    };
    EXPECT_FALSE(m->ZaplataPodatku());
    EXPECT_FALSE(m->PodatekZaplacony()) << "cancelling changes nothing";
    anuluj = false;
    EXPECT_TRUE(m->ZaplataPodatku());
    EXPECT_TRUE(m->PodatekZaplacony());
    EXPECT_EQ(DateTimeToQDate(m->DataZaplatyPodatku()), QDate(2025, 9, 22));
    EXPECT_EQ(m->ZaliczkaZaplacona(), Zl("2400"));
    EXPECT_TRUE(etykietaKwoty.startsWith(QStringLiteral("Kwota zapłacona (")));

    KsiazkaHooks.ZaplataPodatku = nullptr;
    EXPECT_THROW(m->ZaplataPodatku(), std::exception);
}

TEST_F(MiesiacKsiazkaTest, OpisKsiegowaniaDokumentuWKsiazce)
{
    TFaktura* f = faktura(EncodeDateTime(2026, 5, 12), "100");   // 100 net, 23 VAT, 123 gross
    TMiesiacKsiazka* maj = ksiazka(2026, 5);
    struct Przypadek {
        const char* nazwa;
        int rodzaj;
        const char* kwota;
        bool zgodne;
    };
    const Przypadek przypadki[] = {
        {"the net amount", rkSprzedazHandlowa, "100", true},
        {"a cost of the net amount", rkPozostaleWydatki, "100", true},
        {"75 % of the gross less half the VAT", rkPozostaleWydatki, "83.63", true},   // 83.625 rounds up
        {"another amount", rkPozostaleWydatki, "83.62", false},
    };
    for (const auto& p : przypadki) {
        SCOPED_TRACE(p.nazwa);
        maj->Wpisy()->FreeAll();
        TWpisKsiazki* w = wpisKsiazki(maj, 12, {{p.rodzaj, p.kwota}});
        w->SetGUID_Dokumentu(f->sGUID());
        TKsiegowanieDokumentu k;
        maj->OpisKsiegowania(f, k);
        EXPECT_TRUE(k.Wymagane);
        EXPECT_TRUE(k.Znaleziony);
        EXPECT_TRUE(k.WTymMiesiacu);
        EXPECT_EQ(k.KwotyUstalone, 1);
        EXPECT_EQ(k.Przychod, w->SumaPrzychodu());
        EXPECT_EQ(k.Koszty, w->SumaKosztu());
        EXPECT_EQ(k.KwotyZgodne, p.zgodne);
    }
    // Booked in the month before: found, but not in this month.
    maj->Wpisy()->FreeAll();
    wpisKsiazki(ksiazka(2026, 4), 30, {{rkSprzedazHandlowa, "100"}})->SetGUID_Dokumentu(f->sGUID());
    TKsiegowanieDokumentu k;
    maj->OpisKsiegowania(f, k);
    EXPECT_TRUE(k.Znaleziony);
    EXPECT_FALSE(k.WTymMiesiacu);
}

TEST_F(MiesiacKsiazkaTest, EdycjaMiesiacaKazePrzeliczycRok)
{
    TMiesiacKsiazka* m = ksiazka(2025, 10);
    EXPECT_THROW(m->EdytujProsto(), std::exception) << "no month window: the function is unavailable";
    int miesiecy = 0, lat = 0;
    KsiazkaHooks.EdytujMiesiac = [&](TMiesiacKsiazka&) { return ++miesiecy > 0; };
    KsiazkaHooks.EdytujRok = [&](TMiesiacKsiazka&) { return ++lat > 0; };
    EXPECT_TRUE(m->EdytujProsto());
    TMiesiacKsiazka* rok = TMiesiacKsiazka::Rok(2025);
    EXPECT_TRUE(rok->WymagaPrzeliczenia());
    EXPECT_EQ(rok->StanPrzeliczenia(), QStringLiteral("przelicz!"));
    EXPECT_TRUE(rok->EdytujProsto());
    EXPECT_EQ(miesiecy, 1);
    EXPECT_EQ(lat, 1);
}

TEST_F(MiesiacKsiazkaTest, BlednyWpisNaLiscie)
{
    TMiesiacKsiazka* m = ksiazka(2025, 9);
    m->Wpisy()->AddItem(new TWpisVAT());
    EXPECT_THROW(m->GetWpis(0), std::exception);
    EXPECT_TRUE(ostatniKomunikat().startsWith(QStringLiteral("Błąd w dostępie do listy wpisów.")));
    EXPECT_TRUE(ostatniKomunikat().contains(QStringLiteral("Prosty wpis VAT")));
    EXPECT_THROW(m->GetWpis(5), std::exception);
    EXPECT_TRUE(ostatniKomunikat().contains(QStringLiteral("Obiekt jest pusty.")));
}

TEST_F(MiesiacKsiazkaTest, SkalaNieznanegoRokuMowiRazNaMiesiac)
{
    TMiesiacKsiazka* m = ksiazka(2027, 1);
    wpisKsiazki(m, 4, {{rkSprzedazHandlowa, "50000"}});
    m->Przelicz();
    EXPECT_EQ(m->PodatekRocznyWyliczony(), Currency());
    EXPECT_EQ(m->ZaliczkaDoZaplaty(), Currency());
    int informacji = 0;
    for (const auto& k : pokazane())
        informacji += k.text.startsWith(QStringLiteral("Przeliczanie skali podatkowej za rok 2027")) ? 1 : 0;
    EXPECT_EQ(informacji, 1);
}

// The month's record after what the mega item writes.
QByteArray blokKsiazki(const TMiesiacKsiazka& m)
{
    TwoxStream calosc;
    m.SaveToStream(calosc);
    TwoxStream bazowa;
    m.T_MiesiacKsiazka::SaveToStream(bazowa);
    return calosc.Data().mid(bazowa.Size());
}

TEST_F(MiesiacKsiazkaTest, UkladZapisuMiesiaca)
{
    TMiesiacKsiazka m;
    m.PubSetMiesiac(EncodeDateTime(2025, 3, 1));
    const QByteArray pusty = blokKsiazki(m);
    EXPECT_EQ(pusty.toHex().toStdString(),
              QByteArray(QByteArray(199 + 18, 0) + QByteArray::fromHex("000000000000")).toHex().toStdString())
        << "199 reserved bytes, three 6-byte slots, the empty entry list";
    auto* w = TWpisKsiazki::Create(&m);
    m.Wpisy()->AddItem(w);
    EXPECT_EQ(blokKsiazki(m).left(217), QByteArray(217, '\0'));
    EXPECT_GT(blokKsiazki(m).size(), pusty.size());
}

TEST_F(MiesiacKsiazkaTest, MiesiaceIRokPrzezBazeITamZPowrotem)
{
    firma(true);
    TMiesiacKsiazka* m = ksiazka(2025, 3);
    TWpisKsiazki* w = wpisKsiazki(m, 12, {{rkPozostaleWydatki, "321.09"}, {rkBR, "5"}}, QStringLiteral("FK/Ż/1"));
    w->Lock();
    w->SetNazwaKontrahenta(QStringLiteral("Źródło S.A."));
    w->SetKoszt_ZUS_spoleczne(true);
    w->SetPominDlaZdrowotnej(Zl("1.5"));
    w->Unlock();
    wpisKsiazki(m, 13, {{rkSprzedazHandlowa, "1000"}});
    ustaw(m, [](TMiesiacKsiazka& x) {
        x.SetZUSspoleczne(Zl("1400.22"));
        x.SetUwagi(QStringLiteral("uwagi ąę"));
        x.SetSpis_Koniec(Zl("77"));
    });
    m->Przelicz();
    TMiesiacKsiazka* rok = TMiesiacKsiazka::Rok(2025);
    ustaw(rok, [](TMiesiacKsiazka& x) { x.SetRoczny_DoZaplaty(Zl("12.34")); });
    zapisz(m);
    const Currency zaliczka = m->ZaliczkaDoZaplaty();
    const QString guid = m->sGUID();
    delete BazaX1WgNumeru(baza_KsiazkaPrzychodowRozchodow);

    TBazaX1* baza = BazaKsiazki();
    baza->WczytajJesliTrzeba();
    auto* r = dynamic_cast<TMiesiacKsiazka*>(baza->ZnajdzWgGUID(guid));
    ASSERT_NE(r, nullptr);
    EXPECT_EQ(r->Miesiac(), EncodeDateTime(2025, 3, 1));
    EXPECT_TRUE(r->PodatekLiniowy());
    EXPECT_EQ(r->ZUSspoleczne(), Zl("1400.22"));
    EXPECT_EQ(r->Uwagi(), QStringLiteral("uwagi ąę"));
    EXPECT_EQ(r->Spis_Koniec(), Zl("77"));
    EXPECT_EQ(r->ZaliczkaDoZaplaty(), zaliczka);
    EXPECT_NE(r->DataPrzeliczenia(), 0.0);
    EXPECT_FALSE(r->Przeliczony()) << "the computed mark is not stored";
    ASSERT_EQ(r->IleWpisow(), 2);
    TWpisKsiazki* rw = r->GetWpis(0);
    EXPECT_EQ(rw->NumerDokumentu(), QStringLiteral("FK/Ż/1"));
    EXPECT_EQ(rw->NazwaKontrahenta(), QStringLiteral("Źródło S.A."));
    EXPECT_EQ(rw->PozostaleWydatki(), Zl("321.09"));
    EXPECT_EQ(rw->KosztyBR(), Zl("5"));
    EXPECT_EQ(rw->PominDlaZdrowotnej(), Zl("1.5"));
    EXPECT_TRUE(rw->Koszt_ZUS_spoleczne());
    EXPECT_EQ(rw->Numer(), 1);
    EXPECT_EQ(rw->MiesiacKsiazki(), r);
    EXPECT_EQ(r->GetWpis(1)->Numer(), 2);
    TMiesiacKsiazka* rr = TMiesiacKsiazka::Rok(2025);
    EXPECT_TRUE(rr->_Roczny());
    EXPECT_EQ(rr->Roczny_DoZaplaty(), Zl("12.34"));
}

TEST_F(MiesiacKsiazkaTest, KorektaKopiujeWpisyDoBazy)
{
    TMiesiacKsiazka* m = ksiazka(2025, 2);
    wpisKsiazki(m, 3, {{rkPozostaleWydatki, "10"}});
    m->PubSetZamkniety(true);
    odpowiedzi({true});
    auto* k = dynamic_cast<TMiesiacKsiazka*>(m->Koryguj());
    ASSERT_NE(k, nullptr);
    EXPECT_EQ(k->GetBazaX1(), BazaKsiazki());
    EXPECT_TRUE(k->Korekta());
    EXPECT_TRUE(m->Korygowany());
    ASSERT_EQ(k->IleWpisow(), 1);
    EXPECT_EQ(k->GetWpis(0)->PozostaleWydatki(), Zl("10"));
    EXPECT_NE(k->GetWpis(0), m->GetWpis(0));
    EXPECT_EQ(TMiesiacKsiazka::MiesiacRoku(2025, 2), k) << "the lookup finds the correction, not the corrected month";
}

// The month window's "Odśwież" refills the entry list: an entry that came into the month after
// the list was filled is listed once it is clicked.
TEST_F(MiesiacKsiazkaTest, OdswiezWOknieMiesiacaWypelniaListe)
{
    TMiesiacKsiazka* m = ksiazka(2025, 4);
    wpisKsiazki(m, 3, {{7, "100"}}, QStringLiteral("FV/1"));
    TeKsiazka_Miesiac okno;
    okno.UstawMiesiac(m);
    okno.FormShow();
    okno.show();
    QCoreApplication::processEvents();
    const auto wierszy = [&] {
        int n = 0;
        for (int r = okno.sg->FixedRows(); r < okno.sg->FixedRows() + okno.sg->DataRowCount(); ++r)
            n += okno.sg->GetObject(r) != nullptr;
        return n;
    };
    ASSERT_EQ(wierszy(), 1);
    wpisKsiazki(m, 4, {{7, "50"}}, QStringLiteral("FV/2"));
    ASSERT_EQ(wierszy(), 1);
    auto* odswiez = okno.findChild<TwoxClickableLabel*>(QStringLiteral("bOdswiez"));
    ASSERT_NE(odswiez, nullptr);
    EXPECT_EQ(odswiez->Caption(), QStringLiteral("Odśwież"));
    odswiez->Click();
    EXPECT_EQ(wierszy(), 2);
    okno.close();
}

} // namespace
