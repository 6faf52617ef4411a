// Totals and VAT by rate: net- and gross-priced documents, VAT per line and on the summary,
// the global discount, foreign currencies (also one quoted per 100 units), the margin scheme
// and corrections; the cache of the totals and when it is dropped.
#include "DokumentyFixture.h"

#include "core/woxStream.h"
#include "documents/woxPodsumowanieStawek.h"
#include "store/woxBazaX1.h"
#include "core/woxKwoty.h"
#include "core/woxVAT.h"
#include "documents/woxDef_Towary.h"
#include "documents/woxFaVATmarza.h"
#include "warehouse/goods/woxDef_TowarBazowy.h"

#include <map>

namespace {

class SumyDokumentuTest : public DokumentyTest {};

struct LiniaCase {
    const char* ilosc;
    const char* cena;
    const char* stawka;
    const char* iloscPrzed = nullptr;   // before the correction (a correction's lines only)
    const char* cenaPrzed = nullptr;
    const char* stawkaPrzed = nullptr;
    const char* cenaZakupu = nullptr;
};

struct SumyCase {
    const char* opis;
    bool brutto;
    bool vatPozycji;
    std::vector<LiniaCase> linie;
    const char* netto;
    const char* vat;
    const char* bruttoSuma;
    const char* rabat = "0";
    int waluta = 0;
    const char* kurs = "0";
    const TwoxClass* klasa = nullptr;
    bool korekta = false;
    bool zbiorcza = false;
    const char* rabatPrzed = "0";
};

std::vector<LiniaCase> dziesiecRazy(const char* cena)
{
    return std::vector<LiniaCase>(10, LiniaCase{"1", cena, "23"});
}

TEST_F(SumyDokumentuTest, SumyWedlugSposobuLiczenia)
{
    const SumyCase przypadki[] = {
        {"net prices, VAT on the summary: 23% of 3.30 rounded once", false, false, dziesiecRazy("0.33"), "3.30", "0.76", "4.06"},
        {"net prices, VAT per line: ten rounded line VATs", false, true, dziesiecRazy("0.33"), "3.30", "0.80", "4.10"},
        {"gross prices, VAT on the summary", true, false, {{"1", "123.00", "23"}}, "100.00", "23.00", "123.00"},
        {"gross prices, VAT per line", true, true, {{"2", "61.50", "23"}, {"1", "10.80", "8"}}, "110.00", "23.80", "133.80"},
        {"two rates on the summary", false, false, {{"1", "100", "23"}, {"3", "10", "8"}, {"1", "50", "-1"}}, "180.00", "25.40", "205.40"},
        {"gross, VAT per line, 10% discount: gross and VAT cut, net the difference", true, true, {{"1", "123.00", "23"}},
         "90.00", "20.70", "110.70", "10"},
        {"net, VAT on the summary, 10% discount", false, false, {{"1", "100.00", "23"}}, "90.00", "20.70", "110.70", "10"},
        {"net, VAT per line, 5% discount", false, true, {{"1", "10.00", "23"}, {"1", "10.00", "23"}}, "19.00", "4.37", "23.37", "5"},
        {"euro at 4.30", false, false, {{"1", "100.00", "23"}}, "430.00", "98.90", "528.90", "0", 22, "4.30"},
        {"forint quoted per 100 units at 1.10", false, false, {{"1", "10000.00", "23"}}, "110.00", "25.30", "135.30", "0", 19, "1.10"},
        {"euro without a rate: the currency amounts", false, false, {{"1", "100.005", "23"}}, "100.01", "23.00", "123.01", "0", 22, "0"},
        {"margin: VAT from sale minus purchase", true, false, {{"1", "150.00", "23", nullptr, nullptr, nullptr, "100.00"}},
         "140.65", "9.35", "150.00", "0", 0, "0", &TFaVATmarza::StaticClass()},
        {"correction on the summary: after minus before", false, false, {{"1", "80.00", "23", "1", "100.00", "23"}},
         "-20.00", "-4.60", "-24.60", "0", 0, "0", nullptr, true},
        {"correction from 23% to 8% with VAT per line", false, true, {{"1", "100.00", "8", "1", "100.00", "23"}}, "0.00",
         "-15.00", "-15.00", "0", 0, "0", nullptr, true},
        {"correction with VAT per line: the values before keep the discount they had", false, true,
         {{"1", "100.00", "23", "1", "100.00", "23"}}, "-10.00", "-2.30", "-12.30", "10", 0, "0", nullptr, true, false, "0"},
        {"the same correction on the summary", false, false, {{"1", "100.00", "23", "1", "100.00", "23"}}, "-10.00", "-2.30",
         "-12.30", "10", 0, "0", nullptr, true, false, "0"},
        {"collective correction: its lines are differences already", false, false, {{"1", "-20.00", "23", "1", "100.00", "23"}},
         "-20.00", "-4.60", "-24.60", "0", 0, "0", nullptr, true, true},
    };
    for (const SumyCase& c : przypadki) {
        SCOPED_TRACE(c.opis);
        auto f = nowy(c.klasa ? *c.klasa : TFaktura::StaticClass());
        f->SetWgCenBrutto(c.brutto);
        f->SetVATdlaKazdejPozycji(c.vatPozycji);
        f->SetGlobalnyRabatProc(Kw(c.rabat));
        f->SetPoleGlobalnyRabatPrzedKorProc(Kw(c.rabatPrzed));
        f->SetWaluta(c.waluta);
        f->SetKurs(Kw(c.kurs));
        f->SetKorekta(c.korekta);
        f->SetKorektaZbiorcza(c.zbiorcza);
        for (const LiniaCase& l : c.linie) {
            TTowar* t = linia(*f, l.ilosc, l.cena, l.stawka);
            if (l.iloscPrzed) {
                t->SetIloscPrzedKorekta(Kw(l.iloscPrzed));
                t->SetCenaPrzedKorekta(Kw(l.cenaPrzed));
                t->SetStawkaVATPrzedKorekta(Kw(l.stawkaPrzed));
            }
            if (l.cenaZakupu)
                t->Set_CenaZakupu(Kw(l.cenaZakupu));
        }
        EXPECT_EQ(f->Netto(), Kw(c.netto));
        EXPECT_EQ(f->VAT(), Kw(c.vat));
        EXPECT_EQ(f->Brutto(), Kw(c.bruttoSuma));
    }
}

TEST_F(SumyDokumentuTest, WierszeStawekIIchWartosciPrzedKorekta)
{
    auto f = nowy();
    f->SetKorekta(true);
    f->SetVATdlaKazdejPozycji(true);
    TTowar* t = linia(*f, "1", "100.00", "8");
    t->SetIloscPrzedKorekta(Kw("1"));
    t->SetCenaPrzedKorekta(Kw("100.00"));
    t->SetStawkaVATPrzedKorekta(Kw("23"));
    ASSERT_EQ(f->IleStopki(), 2);
    TPodsumowanieStawek* r23 = f->StawkaWgStawkiVAT(Kw("23"));
    TPodsumowanieStawek* r8 = f->StawkaWgStawkiVAT(Kw("8"));
    ASSERT_TRUE(r23 && r8);
    EXPECT_EQ(f->Stawka(0), r8) << "rows stand in the order their rates first occur";
    EXPECT_EQ(r23->Netto, Currency());
    EXPECT_EQ(r23->PrzedKorektaNetto, Kw("100"));
    EXPECT_EQ(r23->PrzedKorektaVAT, Kw("23"));
    EXPECT_EQ(r8->Brutto, Kw("108"));
    EXPECT_EQ(r8->ilosc, 1);
    EXPECT_EQ(r23->ilosc, 0);
    EXPECT_EQ(f->NettoPrzedKorekta(), Kw("100"));
    EXPECT_EQ(f->BruttoPrzedKorekta(), Kw("123"));
}

TEST_F(SumyDokumentuTest, WierszeKluczowaneSamaStawka)
{
    auto f = nowy();
    linia(*f, "1", "10", "23")->SetV7(v7_WNT);
    linia(*f, "1", "10", "23")->SetV7(v7_WDT);
    ASSERT_EQ(f->IleStopki(), 1);
    EXPECT_EQ(f->Stawka(0)->ilosc, 2);
    EXPECT_EQ(f->Stawka(0)->V7, v7_WNT) << "the row keeps the kind of its first line";

    auto pusty = nowy();
    EXPECT_EQ(pusty->IleStopki(), 0);
    EXPECT_EQ(pusty->Brutto(), Currency());
    EXPECT_TRUE(pusty->JestJednolitaJM());
    EXPECT_TRUE(pusty->JednolitaJM().isEmpty());
}

TEST_F(SumyDokumentuTest, KursJednostkowyINaZlote)
{
    auto f = nowy();
    f->SetKurs(Kw("4.30"));
    EXPECT_EQ(f->KursJednostkowy(), Kw("1")) << "a złoty document";
    f->SetWaluta(19);
    f->SetKurs(Kw("1.10"));
    EXPECT_EQ(f->KursJednostkowy(), Kw("0.011"));
    EXPECT_EQ(f->NaZlote(Kw("12345")), Kw("135.80"));
    EXPECT_EQ(f->FormulaObliczen(), QStringLiteral("od netto, HUF"));
    f->SetKurs(Currency());
    EXPECT_EQ(f->NaZlote(Kw("12.345")), Kw("12.345")) << "without a rate the amount stays";
}

TEST_F(SumyDokumentuTest, KorektaBierzeSumyFakturyKorygowanej)
{
    auto* oryginal = new TFaktura();
    oryginal->SetNumer(QStringLiteral("FV 1"));
    linia(*oryginal, "1", "100", "23");
    linia(*oryginal, "1", "50", "8");
    BazaFaktur()->AddItem(oryginal);

    auto k = nowy(TKorekta::StaticClass());
    k->SetKorekta(true);
    k->SetGUID_FakturyKorygowanej(oryginal->sGUID());
    TTowar* a = linia(*k, "1", "90", "23");
    a->SetIloscPrzedKorekta(Kw("1"));
    a->SetCenaPrzedKorekta(Kw("100"));
    a->SetStawkaVATPrzedKorekta(Kw("23"));
    TTowar* b = linia(*k, "1", "50", "8");
    b->SetIloscPrzedKorekta(Kw("1"));
    b->SetCenaPrzedKorekta(Kw("50"));
    b->SetStawkaVATPrzedKorekta(Kw("8"));
    ASSERT_EQ(k->FakturaKorygowana(), oryginal);
    EXPECT_EQ(k->NettoPrzedKorekta(), Kw("150")) << "the corrected invoice's net, taken once";
    EXPECT_EQ(k->BruttoPrzedKorekta(), Kw("177"));
    EXPECT_EQ(k->Netto(), Kw("-10"));
    EXPECT_EQ(k->VAT(), Kw("-2.30"));

    k->SetKorektaZbiorcza(true);
    EXPECT_EQ(k->FakturaKorygowana(), nullptr) << "a collective correction has no one invoice";
}

TEST_F(SumyDokumentuTest, ZmianaPozycjiUniewaznniaSumy)
{
    auto f = nowy();
    TTowar* t = linia(*f, "1", "100", "23");
    EXPECT_EQ(f->Brutto(), Kw("123"));
    t->SetIlosc(Kw("2"));
    EXPECT_EQ(f->Brutto(), Kw("246")) << "a line's change drops the document's totals";
    f->SetWgCenBrutto(true);
    EXPECT_EQ(f->Brutto(), Kw("200")) << "so does a change of the document";
    EXPECT_EQ(f->IleStopki(), 1);
    linia(*f, "1", "10", "5");
    EXPECT_EQ(f->IleStopki(), 2) << "an added line makes the rows again";
}

// A line read again from a stream (another workstation's version) does not notify its
// document; the next change of any goods item or document elsewhere must still bring it into
// the totals, rows included.
TEST_F(SumyDokumentuTest, ZmianaGdzieIndziejOdbudowujeWiersze)
{
    TTowar nowa(0, nullptr);
    nowa.SetIlosc(Kw("3"));
    nowa.SetCena(Kw("100"));
    TwoxStream s;
    nowa.SaveObject(s);

    auto f = nowy();
    TTowar* t = linia(*f, "1", "100", "23");
    EXPECT_EQ(f->Brutto(), Kw("123"));
    TwoxStream r(s.Data());
    t->LoadObject(r);
    EXPECT_EQ(f->Brutto(), Kw("123")) << "nothing told the document yet";

    auto inna = nowy();
    inna->SetNumer(QStringLiteral("inna"));
    EXPECT_EQ(f->Brutto(), Kw("369"));
    EXPECT_EQ(f->Stawka(0)->Brutto, Kw("369")) << "the rows were made again, not only the totals over them";
}

// The features every line reads are kept by the document; a change of the document or of its
// buyer must reach the lines at once.
TEST_F(SumyDokumentuTest, CechyDlaPozycjiIdaZaZmianami)
{
    auto f = nowy();
    TTowar* t = linia(*f, "1", "123.00", "23");
    EXPECT_EQ(t->NettoNaFakturze(), Kw("123"));
    f->SetWgCenBrutto(true);
    EXPECT_EQ(t->NettoNaFakturze(), Kw("100"));
    EXPECT_EQ(f->CechyDlaPozycji().RabatNabywcy, Currency());
    f->Nabywca()->SetRabat(Kw("7"));
    EXPECT_EQ(f->CechyDlaPozycji().RabatNabywcy, Kw("7"));
    f->SetWaluta(19);
    f->SetKurs(Kw("1.10"));
    EXPECT_EQ(f->CechyDlaPozycji().JednostkiKursu, 100);
    EXPECT_TRUE(f->CechyDlaPozycji().Walutowy);

    TwoxStream s;
    auto inny = nowy();
    inny->SaveObject(s);
    TwoxStream r(s.Data());
    f->LoadObject(r);
    EXPECT_FALSE(f->CechyDlaPozycji().Walutowy) << "a document read again from a stream";
}

TEST_F(SumyDokumentuTest, IloscWagaIJednostki)
{
    auto f = nowy();
    TTowar* a = linia(*f, "2", "1");
    a->Setjm(QStringLiteral("kg"));
    a->SetWagaJednostkowa(Kw("1000"));
    TTowar* b = linia(*f, "3", "1");
    b->Setjm(QStringLiteral("KG"));
    b->SetWagaJednostkowa(Kw("500"));
    b->SetWagaOpakowania(Kw("100"));
    f->SetTara(Kw("250"));
    EXPECT_EQ(f->Ilosc(), Kw("5"));
    EXPECT_TRUE(f->JestJednolitaJM());
    EXPECT_EQ(f->JednolitaJM(), QStringLiteral("kg"));
    EXPECT_EQ(f->IloscJednolita(), Kw("5"));
    EXPECT_EQ(f->WagaNetto(), Kw("3500"));
    EXPECT_EQ(f->WagaBrutto(), Kw("4050"));
    b->Setjm(QStringLiteral("szt."));
    EXPECT_FALSE(f->JestJednolitaJM());
    EXPECT_EQ(f->IloscJednolita(), Currency());
}

TEST_F(SumyDokumentuTest, SposobLiczeniaFaktury)
{
    auto f = nowy();
    f->SetWgCenBrutto(true);
    f->SetVATdlaKazdejPozycji(true);
    EXPECT_EQ(f->FormulaObliczen(), QStringLiteral("detal"));
    linia(*f, "1", "10")->SetRabatProcent(Kw("5"));
    EXPECT_EQ(f->SposobLiczeniaFaktury(), QStringLiteral("ceny brutto · VAT dla pozycji · przeliczona cena jednostkowa"));
    f->SetWgCenBrutto(false);
    f->SetVATdlaKazdejPozycji(false);
    EXPECT_EQ(f->FormulaObliczen(), QStringLiteral("od netto"));
    f->SetPoleProForma(true);
    EXPECT_TRUE(f->VATodPozycji()) << "a pro-forma in net prices counts VAT per line";
}


// The totals work a line's values out from copies of its stored values read a batch of lines
// at a time, with shortcuts for a line without discount, purchase price or quantity before the
// correction; the line's own getters work them out from the record. At the edges of the money
// range, with discounts, surcharges, negative quantities and halves of a grosz, both must agree.
struct LiniaNaKrawedzi {
    const char* opis;
    const char* ilosc;
    const char* cena;
    const char* stawka;
    const char* rabat = "0";           // percent
    const char* rabatKwotowy = "0";
    const char* cenaZakupu = "0";
    const char* iloscPrzed = "0";
    const char* cenaPrzed = "0";
    const char* rabatPrzedKwotowy = "0";
    double rabatStaraPostac = 0;       // the discount kept where old records keep it
    const char* przed = "0";           // the value before the correction, worked out by hand
};

const LiniaNaKrawedzi linieNaKrawedzi[] = {
    {"plain", "3", "0.33", "23"},
    {"a price of half a grosz rounds away from zero", "1", "0.005", "23"},
    {"a negative quantity", "-3", "10.005", "8"},
    {"a 12.5% discount", "7", "19.99", "8", "12.5"},
    {"a surcharge (negative discount)", "2", "10.00", "5", "-7.5"},
    {"an amount discount of a grosz and a half", "1", "10.00", "23", "0", "0.015"},
    {"a purchase price", "3", "5.00", "23", "0", "0", "3.333"},
    {"a product beyond 64 bits", "900000000", "1000", "23"},
    {"a discount of a price whose product passes 64 bits", "1", "900000000000", "23", "10"},
    {"a discount taking the price out of range leaves the price", "1", "900000000000", "23", "-100000000"},
    {"a discount kept the old way", "2", "10.00", "23", "0", "0", "0", "0", "0", "0", 5.0},
    {"a damaged discount kept the old way leaves the price", "2", "10.00", "23", "0", "0", "0", "0", "0", "0", 1e300},
    {"no quantity before, half a grosz of amount discount before", "1", "10", "23", "0", "0", "0", "0", "0", "0.005", 0,
     "-0.01"},
    {"values before the correction", "1", "10", "23", "0", "0", "0", "2", "7.125", "0.5", 0, "13.75"},
    {"a price before out of range gives nothing before", "1", "10", "23", "0", "0", "0", "0", "3000000000", "1", 0, "0"},
    {"a damaged rate above 100%", "1", "10.00", "150"},
    {"a rate whose VAT leaves the range", "1000000", "1000", "1000000000"},
    {"exempt", "4", "2.50", "-1"},
};

// The price after the discount the old way, written out here as the record first defined it.
Currency cenaPoRabacieWzorem(const TTowar& t)
{
    Currency cena = t.Cena();
    try {
        cena = IlorazKwot(IloczynKwot(t.Cena(), Kw("100") - t.RabatProcent()), Kw("100"));
    } catch (const Exception&) {
    }
    return RoundMoney(cena);
}

TEST_F(SumyDokumentuTest, SumyZgadzajaSieZWartosciamiPozycjiNaKrawedziach)
{
    // A line with every value the table gives it.
    auto liniaNaKrawedzi = [this](TFaktura& f, const LiniaNaKrawedzi& l) {
        TTowar* t = linia(f, l.ilosc, l.cena, l.stawka);
        t->SetRabatProcent(Kw(l.rabat));
        if (l.rabatStaraPostac != 0)
            t->SetDateTime(1, l.rabatStaraPostac);
        t->SetRabatKwotowy(Kw(l.rabatKwotowy));
        t->Set_CenaZakupu(Kw(l.cenaZakupu));
        t->SetIloscPrzedKorekta(Kw(l.iloscPrzed));
        t->SetCenaPrzedKorekta(Kw(l.cenaPrzed));
        t->SetRabatPrzedKorektaKwotowy(Kw(l.rabatPrzedKwotowy));
        return t;
    };
    struct Sposob {
        const char* opis;
        bool brutto;
        bool vatPozycji;
        bool korekta;
        const TwoxClass* klasa;
    };
    const Sposob sposoby[] = {
        {"net, VAT on the summary", false, false, false, &TFaktura::StaticClass()},
        {"net, VAT per line", false, true, false, &TFaktura::StaticClass()},
        {"gross, VAT on the summary", true, false, false, &TFaktura::StaticClass()},
        {"gross, VAT per line", true, true, false, &TFaktura::StaticClass()},
        {"a correction, VAT per line", false, true, true, &TFaktura::StaticClass()},
        {"margin", true, false, false, &TFaVATmarza::StaticClass()},
    };
    // The rows may be asked for before the totals: the totals then sum the lines without them.
    for (const bool wierszeNajpierw : {false, true})
    for (const Sposob& sp : sposoby) {
        SCOPED_TRACE(sp.opis);
        SCOPED_TRACE(wierszeNajpierw ? "rows asked first" : "totals asked first");
        auto f = nowy(*sp.klasa);
        f->SetWgCenBrutto(sp.brutto);
        f->SetVATdlaKazdejPozycji(sp.vatPozycji);
        f->SetKorekta(sp.korekta);
        // Plain lines first, so that the lines at the edges straddle the batches the totals read.
        for (int i = 0; i < 60; ++i)
            linia(*f, "1", "1.00", "23");
        for (const LiniaNaKrawedzi& l : linieNaKrawedzi)
            liniaNaKrawedzi(*f, l)->SetStawkaVATPrzedKorekta(Kw(l.stawka));

        // The same sums from the lines' own getters, in the order the totals take them.
        struct Wiersz {
            int ilosc = 0;
            Currency sprzedaz, zakup, netto, vat, brutto;
        };
        std::map<int64_t, Wiersz> wiersze;
        Currency nettoPozycji, przed;
        for (int i = 0; i < f->IlePozycji(); ++i) {
            const TTowar* t = f->Pozycja(i);
            try {
                przed += t->WartoscPrzedKorekta();
                nettoPozycji += t->NettoNaFakturze();
            } catch (const std::exception&) {
            }
            Wiersz& w = wiersze[t->StawkaVAT().units()];
            if (sp.korekta)
                wiersze[t->StawkaVATPrzedKorekta().units()];   // the row of the rate before, summed apart
            try {
                if (sp.vatPozycji) {
                    w.netto += t->NettoNaFakturze();
                    w.vat += t->VATnaFakturze();
                    w.brutto += t->BruttoNaFakturze();
                }
                w.ilosc += 1;
                w.sprzedaz += t->Wartosc();
                w.zakup += t->WartoscWgCenyZakupu();
            } catch (const std::exception&) {
            }
        }

        if (wierszeNajpierw) {
            f->SetWynikiAktualne(true);
            ASSERT_GT(f->IleStopki(), 0);
        }
        const TSumyDokumentu s = f->Sumy();
        EXPECT_EQ(s.SumaNettoPozycji, nettoPozycji);
        EXPECT_EQ(s.SumaWartosciPrzedKorekta, przed);
        ASSERT_EQ(f->IleStopki(), int(wiersze.size()));
        for (const auto& [stawka, w] : wiersze) {
            SCOPED_TRACE(QString::number(stawka).toStdString());
            const TPodsumowanieStawek* r = f->StawkaWgStawkiVAT(Currency::fromUnits(stawka));
            ASSERT_TRUE(r);
            EXPECT_EQ(r->ilosc, w.ilosc);
            EXPECT_EQ(r->WalutaSumaCenSprzedazy, w.sprzedaz);
            EXPECT_EQ(r->WalutaSumaCenZakupu, w.zakup);
            if (sp.vatPozycji) {
                EXPECT_EQ(r->WalutaVAT, w.vat);
                if (sp.brutto)
                    EXPECT_EQ(r->WalutaBrutto, RoundMoney(w.brutto));
                else
                    EXPECT_EQ(r->WalutaNetto, RoundMoney(w.netto));
            }
        }
    }

    // The getters' own shortcuts against the values written out by hand or the old way.
    auto f = nowy();
    for (const LiniaNaKrawedzi& l : linieNaKrawedzi) {
        SCOPED_TRACE(l.opis);
        TTowar* t = liniaNaKrawedzi(*f, l);
        EXPECT_EQ(t->CenaPoRabacie(), cenaPoRabacieWzorem(*t));
        EXPECT_EQ(t->Wartosc(), RoundMoney(IloczynKwot(t->Ilosc(), cenaPoRabacieWzorem(*t))) - t->RabatKwotowy());
        EXPECT_EQ(t->WartoscWgCenyZakupu(), RoundMoney(IloczynKwot(t->Ilosc(), t->GetCenaZakupu())));
        EXPECT_EQ(t->WartoscPrzedKorekta(), Kw(l.przed));
    }
}

// The stock's quantity and purchase price, when the warehouse answers them, are what the totals
// sum, not the values stored in the line; and a discount before the correction kept the old way
// still gives the line a value before the correction.
TEST_F(SumyDokumentuTest, SumyBioraIloscICeneZakupuZMagazynuIRabatPrzedKorektaStarymSposobem)
{
    const TStanyMagazynoweHooks dawne = StanyMagazynoweHooks;
    StanyMagazynoweHooks.Ilosc = [](const TTowar& t) { return t._Ilosc_Startowa() + Currency::fromInt(2); };
    StanyMagazynoweHooks.CenaZakupu = [](const TTowar&) { return Currency::fromInt(4); };
    struct Przywroc {
        TStanyMagazynoweHooks h;
        ~Przywroc() { StanyMagazynoweHooks = h; }
    } przywroc{dawne};
    auto f = nowy(TFaVATmarza::StaticClass());
    f->SetWgCenBrutto(true);
    f->SetVATdlaKazdejPozycji(false);
    linia(*f, "1", "10.00", "23");   // 3 pieces by the stock, bought at 4.00
    const TSumyDokumentu s = f->Sumy();
    EXPECT_EQ(s.Brutto, Kw("30.00"));
    // VAT from the margin 30.00 - 12.00 = 18.00 at 23 %, from the gross
    EXPECT_EQ(s.VAT, VatFromGross(true, Kw("23"), Kw("18.00")));
    StanyMagazynoweHooks = dawne;

    // A damaged percentage before the correction kept the old way: the line's value before
    // cannot be read, so the line stays out of the lines' own sums, as its getters have it.
    auto k = nowy();
    linia(*k, "1", "5.00", "23");
    TTowar* t = linia(*k, "1", "10.00", "23");
    t->SetDateTime(2, 1e300);
    EXPECT_THROW(t->WartoscPrzedKorekta(), std::exception);
    EXPECT_EQ(k->Sumy().SumaNettoPozycji, Kw("5.00"));
    t->SetDateTime(2, 50.0);   // readable: 50 %, and with no quantity before no value before
    EXPECT_EQ(k->Sumy().SumaNettoPozycji, Kw("15.00"));
}

} // namespace
