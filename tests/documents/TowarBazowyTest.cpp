/*
 * Checks what a goods line works out from its stored fields: prices, VAT and sums on a document,
 * the promotion fund, the VAT register kind, the KSeF rate kind and small texts. Most tests are
 * tables: a row sets up a line, with a DokumentProby around it where document features matter, and
 * the getters are compared with literal amounts. The last tests turn to storage, writing a record
 * to a stream and back and pinning the slot numbers behind the property names. A line taken from
 * dok.Pozycja reads the features of its document, so dok.cechy is filled before the getters are
 * called.
 */
#include "PozycjeFixture.h"

#include "core/woxStream.h"
#include "core/woxClasses.h"
#include "core/woxKwoty.h"
#include "core/woxProperties.h"
#include "core/woxRtti.h"

#include <QUuid>

// ---- Values of a line on its document: one table ----

namespace {

// Selects the document around the line. Katalog stands for no document at all: the item is then a
// free-standing TTowar.
enum class RodzajDok { Katalog, Netto, NettoPozycja, Brutto, Marza, Ksef };

// Amounts are kept as text and go through K(), so the expected decimals are exact and not
// floating-point approximations. The first five amounts are inputs, the rest are expected results.
struct WierszWartosci {
    const char* opis;
    RodzajDok dok;
    const char* ilosc;
    const char* cena;
    const char* rabat;
    const char* stawka;
    const char* zakup;
    const char* cenaPoRabacie;
    const char* vat;
    const char* netto;
    const char* brutto;
};

// Katalog keeps the default features, which no line reads, because the test does not put that item
// in the document. NettoPozycja, Marza and Ksef each differ by one flag from a plain net or gross
// invoice, so a changed result points to that flag.
TCechyDokumentu cechyWgRodzaju(RodzajDok r)
{
    TCechyDokumentu c;
    switch (r) {
    case RodzajDok::Katalog:
        break;
    case RodzajDok::Netto:
        c = FakturaNetto();
        break;
    case RodzajDok::NettoPozycja:
        c = FakturaNetto();
        c.VatDlaKazdejPozycji = true;
        break;
    case RodzajDok::Brutto:
        c = FakturaBrutto();
        break;
    case RodzajDok::Marza:
        c = FakturaBrutto();
        c.VatMarza = true;
        break;
    case RodzajDok::Ksef:
        c = FakturaNetto();
        c.CenyDokladne = true;
        break;
    }
    return c;
}

// In the margin row the tax is taken from the margin only: 150 - 100 = 50, and 50 * 23 / 123 =
// 9.35. The net is then 50 - 9.35 = 40.65, so net and VAT add up to the margin and not to the
// gross of 150. In the last three rows the price 12.3456 stays whole only with CenyDokladne, yet
// the net is 12.35 in each; the VAT of 2.8405 is rounded to 2.84 only for the catalogue item.
const WierszWartosci wierszeWartosci[] = {
    {"brutto 123 przy 23 %", RodzajDok::Brutto, "1", "123", "0", "23", "0", "123", "23", "100", "123"},
    {"marża 150/100", RodzajDok::Marza, "1", "150", "0", "23", "100", "150", "9.35", "40.65", "150"},
    {"netto 100 przy 23 %", RodzajDok::Netto, "1", "100", "0", "23", "0", "100", "23", "100", "123"},
    // from the sum: the VAT of one line keeps four decimals until the document rounds its total
    {"netto 0,33 od sumy", RodzajDok::Netto, "1", "0.33", "0", "23", "0", "0.33", "0.0759", "0.33", "0.4059"},
    {"netto 0,33 dla pozycji", RodzajDok::NettoPozycja, "1", "0.33", "0", "23", "0", "0.33", "0.08", "0.33", "0.41"},
    {"rabat 5 % od 100", RodzajDok::Netto, "2", "100", "5", "23", "0", "95", "43.7", "190", "233.7"},
    {"rabat 100 %", RodzajDok::Netto, "3", "100", "100", "23", "0", "0", "0", "0", "0"},
    {"zwolniona", RodzajDok::Netto, "1", "50", "0", "-1", "0", "50", "0", "50", "50"},
    {"KSeF: cena po rabacie 4 miejsca", RodzajDok::Ksef, "1", "12.3456", "0", "23", "0", "12.3456", "2.8405", "12.35", "15.1905"},
    {"bez KSeF: grosze", RodzajDok::Netto, "1", "12.3456", "0", "23", "0", "12.35", "2.8405", "12.35", "15.1905"},
    {"pozycja katalogu: grosze", RodzajDok::Katalog, "1", "12.3456", "0", "23", "0", "12.35", "2.84", "12.35", "15.19"},
};

class WartosciPozycji : public ::testing::TestWithParam<WierszWartosci> {};

} // namespace

TEST_P(WartosciPozycji, JakNaDokumencie)
{
    const WierszWartosci& w = GetParam();
    DokumentProby dok;
    dok.cechy = cechyWgRodzaju(w.dok);
    TTowar katalogowy;
    TTowar* t = &katalogowy;
    // The line is created with zeros and filled by the setters below, so a catalogue item and a
    // document line take the same path and differ only in having a document.
    if (w.dok != RodzajDok::Katalog)
        t = dok.Pozycja("0", "0", "0");
    t->SetIlosc(K(w.ilosc));
    t->SetCena(K(w.cena));
    t->SetRabatProcent(K(w.rabat));
    t->SetStawkaVAT(K(w.stawka));
    // The purchase price matters in the margin row alone; the other rows pass 0.
    t->SetCenaZakupu(K(w.zakup));
    EXPECT_EQ(t->CenaPoRabacie(), K(w.cenaPoRabacie)) << w.opis;
    EXPECT_EQ(t->VATnaFakturze(), K(w.vat)) << w.opis;
    EXPECT_EQ(t->NettoNaFakturze(), K(w.netto)) << w.opis;
    EXPECT_EQ(t->BruttoNaFakturze(), K(w.brutto)) << w.opis;
    // the value columns follow the pricing: gross first on a gross-priced document
    const bool brutto = dok.cechy.WgCenBrutto && w.dok != RodzajDok::Katalog;
    // Compares the getters with each other, as the amounts themselves were checked above. For the
    // row of 123 gross the first column gives 123 and the second 100; for a net row of 100 it is
    // the other way round.
    EXPECT_EQ(t->WartoscNaFakturze(), brutto ? t->BruttoNaFakturze() : t->NettoNaFakturze()) << w.opis;
    EXPECT_EQ(t->DrugaWartoscNaFakturze(), brutto ? t->NettoNaFakturze() : t->BruttoNaFakturze()) << w.opis;
}

// Makes one test case of each table row, so a new row needs no further code.
INSTANTIATE_TEST_SUITE_P(Tabela, WartosciPozycji, ::testing::ValuesIn(wierszeWartosci));

// SumyPozycji taxes the whole gross even on a margin document: 150 * 23 / 123 = 28.05, which
// leaves 121.95 net. The purchase price of 100 is set to show that it has no effect here, while
// VATnaFakturze gives 9.35 for the same line.
TEST(TowarBazowy, SumyPozycjiNieStosujaRegulyMarzy)
{
    DokumentProby dok;
    dok.cechy = cechyWgRodzaju(RodzajDok::Marza);
    TTowar* t = dok.Pozycja("1", "150", "23");
    t->SetCenaZakupu(K("100"));
    const TSumyPozycji s = t->SumyPozycji();
    EXPECT_EQ(s.Brutto, K("150"));
    EXPECT_EQ(s.VAT, K("28.05"));
    EXPECT_EQ(s.Netto, K("121.95"));
}

// Sums in złoty divide the rate by the currency's units: HUF is quoted per 100.
TEST(TowarBazowy, SumyPLNWgKursuNaJednostke)
{
    struct Wiersz {
        const char* opis;
        bool brutto;
        const char* kurs;
        int jednostki;
        const char* cena;
        const char* netto;
        const char* vat;
        const char* bruttoPLN;
    };
    // With 100 units, 10000 HUF at 1.2 gives 10000 * 1.2 / 100 = 120 net and 27.6 VAT. The gross
    // row reaches the same sums from the other end: 12300 * 1.2 / 100 = 147.6, of which 23/123 is
    // 27.6.
    const Wiersz wiersze[] = {
        {"EUR netto", false, "4.30", 1, "100", "430", "98.9", "528.9"},
        {"HUF netto za 100", false, "1.2", 100, "10000", "120", "27.6", "147.6"},
        {"HUF brutto za 100", true, "1.2", 100, "12300", "120", "27.6", "147.6"},
    };
    for (const Wiersz& w : wiersze) {
        DokumentProby dok;
        dok.cechy = w.brutto ? FakturaBrutto() : FakturaNetto();
        // The features are completed before the line is added and its sums are read, since the
        // sums take the rate and its units from the document.
        dok.cechy.Walutowy = true;
        dok.cechy.Waluta = 1;
        dok.cechy.Kurs = K(w.kurs);
        dok.cechy.JednostkiKursu = w.jednostki;
        TTowar* t = dok.Pozycja("1", w.cena, "23");
        const TSumyPozycji s = t->SumyPozycjiPLN();
        EXPECT_EQ(s.Netto, K(w.netto)) << w.opis;
        EXPECT_EQ(s.VAT, K(w.vat)) << w.opis;
        EXPECT_EQ(s.Brutto, K(w.bruttoPLN)) << w.opis;
    }
}

// The state before the correction has its own quantity, price, discount and rate. They differ from
// the current 1, 80 and 23 %, so a getter mixing the two sets would show: 50 less 10 % is 45,
// times 2 is 90, and 8 % of that is 7.2.
TEST(TowarBazowy, DanePrzedKorekta)
{
    DokumentProby dok;
    dok.cechy = FakturaNetto();
    dok.cechy.Korekta = true;
    TTowar* t = dok.Pozycja("1", "80", "23");
    t->SetIloscPrzedKorekta(K("2"));
    t->SetCenaPrzedKorekta(K("50"));
    t->SetRabatPrzedKorektaProc(K("10"));
    t->SetStawkaVATPrzedKorekta(K("8"));
    EXPECT_EQ(t->CenaPrzedKorektaPoRabacie(), K("45"));
    EXPECT_EQ(t->PrzedKorWartosc(), K("90"));
    EXPECT_EQ(t->KwotaPrzedKorVAT(), K("7.2"));
    // The parentheses around the braced value are needed: the preprocessor does not group commas
    // by braces and would split it into several macro arguments.
    EXPECT_EQ(t->SumyPrzedKorektaPozycji(), (TSumyPozycji {K("90"), K("7.2"), K("97.2")}));
}

// ---- Old records: values kept as floating point in the date store ----

TEST(TowarBazowy, StareWartosciPrzechodzaDoKwot)
{
    // Pairs a property with its two slots: kwota is the index in the currency store, data the
    // index in the date store where an old record has the same value.
    struct Wiersz {
        const char* nazwa;
        int kwota;
        int data;
    };
    const Wiersz pola[] = {{"RabatProcent", 12, 1}, {"RabatPrzedKorektaProc", 13, 2}, {"StanMinimum", 14, 3},
                           {"WagaJednostkowa", 15, 6}, {"WagaOpakowania", 16, 7}, {"SztywnaCenaBrutto", 17, 8},
                           {"KGO", 18, 9}};
    for (const Wiersz& w : pola) {
        TTowar t;
        const TPropInfo* p = t.ClassType().FindProperty(QString::fromLatin1(w.nazwa));
        ASSERT_NE(p, nullptr) << w.nazwa;
        // Only the old slot is filled, as in an old record, and the property must still read 7.5
        // from it.
        t.SetDateTime(w.data, 7.5);
        EXPECT_EQ(p->Read(t).value<Currency>(), K("7.5")) << w.nazwa;
        // A write moves the value over: 10 lands in the currency slot and the date slot is
        // cleared. Were the old 7.5 left behind, the record would carry two different values for
        // one property.
        p->Write(t, QVariant::fromValue(K("10")));
        EXPECT_EQ(t.GetCurrency(w.kwota), K("10")) << w.nazwa;
        EXPECT_EQ(t.GetDateTime(w.data), 0.0) << w.nazwa;
        EXPECT_EQ(p->Read(t).value<Currency>(), K("10")) << w.nazwa;
    }
}

// A full discount must give a multiplier of exactly zero and so a zero price, while 5 % gives
// 0.95. A zero discount prints as an empty text, not as "0,00%".
TEST(TowarBazowy, RabatStuProcentZerujeMnoznik)
{
    TTowar t;
    t.SetCena(K("80"));
    t.SetRabatProcent(K("100"));
    EXPECT_EQ(t.MnoznikRabatu(), Currency());
    EXPECT_EQ(t.CenaPoRabacie(), Currency());
    t.SetRabatProcent(K("5"));
    EXPECT_EQ(t.MnoznikRabatu(), K("0.95"));
    // The format settings are shared by the whole program and this test has no fixture to restore
    // them, so they are saved here and put back at the end. The decimal comma in "5,00%" depends
    // on the Polish settings.
    const TFormatSettings dotad = FormatSettings();
    SetFormatSettings(TFormatSettings::Polish());
    EXPECT_EQ(t.RabatStr(), QStringLiteral("5,00%"));
    t.SetRabatProcent(Currency());
    EXPECT_EQ(t.RabatStr(), QString());
    SetFormatSettings(dotad);
}

// ---- Promotion fund from PKWiU ----

TEST(TowarBazowy, FunduszPromocjiZPKWiU)
{
    struct Wiersz {
        const char* pkwiu;
        TFunduszPromocji fundusz;
    };
    const Wiersz wiersze[] = {
        {"01.41.20.0", fpMleka},           {"01.45.22.0", fpMleka},
        {"1.41.200.0", fpNIC},             {"01.46.10.0", fpMiesaWieprzowego},
        {"01.42.12.0", fpMiesaWolowego},   {"01.11.33.0", fpZiarnaZboz},
        {"01.13.14.0", fpOwocowWarzyw},    {"01.24.29.0", fpOwocowWarzyw},
        {"01.24.30.0", fpNIC},             {"01.49.12.01", fpMiesaDrobiowego},
        {"01.49.12.05", fpNIC},            {"03.00.22.0", fpRyb},
        {"", fpNIC},                       {"mleko", fpNIC},
    };
    for (const Wiersz& w : wiersze) {
        TTowar t;
        t.SetPKWiU(QString::fromLatin1(w.pkwiu));
        EXPECT_EQ(t.FunduszPromocji(), w.fundusz) << w.pkwiu;
    }
    TTowar mleko;
    mleko.SetPKWiU(QStringLiteral("01.41.20.0"));
    mleko.Setjm(QStringLiteral("kg"));
    EXPECT_EQ(mleko.NazwaFunduszuPromocjiText(), QStringLiteral("Fundusz Promocji Mleka"));
    EXPECT_EQ(mleko.KrotkaNazwaFunduszuPromocji(), QStringLiteral("Mleka"));
    // The two funds tried here charge in different ways: milk has an amount per kilogram and no
    // percentage, oil plants a percentage and no amount per kilogram. The rate that does not apply
    // reads as zero.
    EXPECT_EQ(mleko.StawkaKgFunduszu(), K("0.001"));
    EXPECT_EQ(mleko.StawkaProcFunduszu(), Currency());
    // a stored fund wins over the code
    mleko.SetFunduszPromocji(fpRoslinOleistych);
    EXPECT_EQ(mleko.FunduszPromocji(), fpRoslinOleistych);
    EXPECT_EQ(mleko.StawkaProcFunduszu(), K("0.002"));
    EXPECT_EQ(mleko.StawkaKgFunduszu(), Currency());
}

// ---- VAT register kind ----

TEST(TowarBazowy, RodzajV7)
{
    struct Wiersz {
        const char* opis;
        TCechyDokumentu cechy;
        const char* stawka;
        TKsiegowanieZakupu zakup;
        TKsiegowanieVAT7 v7;
    };
    TCechyDokumentu eksport = FakturaNetto();
    eksport.Eksport = true;
    TCechyDokumentu unijnaUslugi = FakturaNetto();
    unijnaUslugi.Unijna = unijnaUslugi.Uslugi = true;
    TCechyDokumentu unijnaOO = FakturaNetto();
    unijnaOO.Unijna = unijnaOO.OdwrotneObciazenie = true;
    TCechyDokumentu unijna = FakturaNetto();
    unijna.Unijna = true;
    // On the plain sales rows the rate decides, and one without a bracket, such as 7, gives
    // v7_nieznane. The document flags come before the rate: services with the Unijna flag keep
    // their kind although the rate is 23. On the purchase rows the booking kind decides, which is
    // why the same 23 leads to several results.
    const Wiersz wiersze[] = {
        {"sprzedaż 23", FakturaNetto(), "23", kzZwyklyZakup, v7_p19_p20_kraj_stawka_23},
        {"sprzedaż 8,5 liczy się jako 8", FakturaNetto(), "8.5", kzZwyklyZakup, v7_p17_p18_kraj_stawka_8},
        {"sprzedaż 5", FakturaNetto(), "5", kzZwyklyZakup, v7_p15_p16_kraj_stawka_5},
        {"sprzedaż 0", FakturaNetto(), "0", kzZwyklyZakup, v7_p13_kraj_stawka_0},
        {"sprzedaż 7", FakturaNetto(), "7", kzZwyklyZakup, v7_nieznane},
        // a supply outside the country is no exempt supply here (K_11, not K_10)
        {"sprzedaż np.", FakturaNetto(), "-2", kzZwyklyZakup, v7_p11_poza_terytorium_kraju},
        {"sprzedaż zw", FakturaNetto(), "-1", kzZwyklyZakup, v7_p10_terytorium_kraju_zwolnione_od_podatku},
        {"sprzedaż oo", FakturaNetto(), "-4", kzZwyklyZakup, v7_p11_poza_terytorium_kraju},
        {"eksport", eksport, "0", kzZwyklyZakup, v7_p22_Eksport_towarow},
        // services to an EU taxpayer: K_11 and K_12 (art. 100 ust. 1 pkt 4)
        {"UE usługi", unijnaUslugi, "23", kzZwyklyZakup, v7_p11_p12_poza_terytorium_kraju_art_100_ust_1_pkt_4},
        {"UE odwrotne", unijnaOO, "0", kzZwyklyZakup, v7_WDT},
        {"UE towary", unijna, "0", kzZwyklyZakup, v7_WNT},
        {"zakup zwykły", FakturaZakupu(), "23", kzZwyklyZakup, v7_nabycie_pozostale},
        {"zakup ŚT", FakturaZakupu(), "23", kzZakupSrodkaTrwalego, v7_nabycie_srodkow_trwalych},
        {"zakup WNT", FakturaZakupu(), "0", kzNabycieUEtowary, v7_WNT},
        {"zakup brutto", FakturaZakupu(), "23", kzBrutto, v7_nieznane},
        {"zakup import usług UE", FakturaZakupu(), "23", kzImportUslugzUE, v7_Import_uslug_od_podatnikow_VAT_art28b},
        {"zakup import usług spoza UE", FakturaZakupu(), "23", kzImportUslugzPozaUE, v7_Import_uslug_bez_art28b},
        {"zakup odwrotne obciążenie", FakturaZakupu(), "23", kzOdwrotneObciazenie, v7_odwrotne_obciazenie_nabywca},
    };
    for (const Wiersz& w : wiersze) {
        DokumentProby dok;
        dok.cechy = w.cechy;
        TTowar* t = dok.Pozycja("1", "10", w.stawka);
        // Set on sales lines too, where kzZwyklyZakup must not turn the result into a purchase
        // kind.
        t->SetKsiegowanieZakupu(w.zakup);
        EXPECT_EQ(t->V7(), w.v7) << w.opis;
    }
    // a sales line's KSeF rate kind tells the supplies its technical rate leaves open apart
    const struct {
        const char* kod;
        const char* stawka;
        TKsiegowanieVAT7 v7;
    } kodyKSEF[] = {
        {"np I", "-2", v7_p11_poza_terytorium_kraju},
        {"np II", "-2", v7_p11_p12_poza_terytorium_kraju_art_100_ust_1_pkt_4},
        {"oo", "-4", v7_p11_poza_terytorium_kraju},
        {"zw", "-1", v7_p10_terytorium_kraju_zwolnione_od_podatku},
        {"0 KR", "0", v7_p13_kraj_stawka_0},
        {"0 WDT", "0", v7_WDT},
        {"0 EX", "0", v7_p22_Eksport_towarow},
    };
    for (const auto& k : kodyKSEF) {
        DokumentProby dok;
        // The document carries neither the Eksport nor the Unijna flag, so "0 WDT" and "0 EX" get
        // their kinds from the identifier alone; all three codes with rate 0 would otherwise look
        // the same.
        dok.cechy = FakturaNetto();
        TTowar* t = dok.Pozycja("1", "10", k.stawka);
        t->SetIdStawkiKSEF(QString::fromUtf8(k.kod));
        EXPECT_EQ(t->V7(), k.v7) << k.kod;
    }
    // a stored kind wins; an item outside a document has no kind to derive
    TTowar katalog;
    // The same rate on a sales invoice gives v7_p19_p20_kraj_stawka_23; without a document it is
    // not enough.
    katalog.SetStawkaVAT(K("23"));
    EXPECT_EQ(katalog.V7(), v7_nieznane);
    katalog.SetV7(v7_WDT);
    EXPECT_EQ(katalog.V7(), v7_WDT);
    // reports, XML and the property list show the kind by its own name
    const TPropInfo* p = katalog.ClassType().FindProperty(QStringLiteral("V7"));
    ASSERT_NE(p, nullptr);
    // The names are looked up by the number of the enumerator, so a missing or extra name would
    // shift those after it. The count guards the list as a whole, the samples below its order.
    ASSERT_EQ(p->EnumNames.size(), LiczbaKsiegowanVAT7);
    const std::pair<TKsiegowanieVAT7, const char*> nazwy[] = {
        {v7_nieznane, "v7_nieznane"}, {v7_WDT, "v7_WDT"}, {__ex_v7_odwrotne_obciazenie_sprzedawca, "__ex_v7_odwrotne_obciazenie_sprzedawca"},
        {v7_spis_z_natury, "v7_spis_z_natury"}, {v7_WNT_jakoST, "v7_WNT_jakoST"}};
    for (const auto& [v7, nazwa] : nazwy)
        EXPECT_EQ(p->EnumNames.value(v7), QString::fromLatin1(nazwa)) << nazwa;
    EXPECT_TRUE(PropsTextOf(katalog, QStringLiteral("V7")).contains(QStringLiteral("v7_WDT")))
        << PropsTextOf(katalog, QStringLiteral("V7")).toStdString();
}

// ---- Codes, texts and KSeF kinds ----

TEST(TowarBazowy, KodGUIDToBrakKodu)
{
    // A GUID in the EAN field counts as no code: the code, its text and the country of origin all
    // come back empty. A real barcode put in its place is returned unchanged and yields a country.
    TTowar t;
    t.SetEAN(QUuid::createUuid().toString());
    EXPECT_TRUE(t.Kod().isEmpty());
    EXPECT_TRUE(t.EANstr().isEmpty());
    EXPECT_TRUE(t.KrajPochodzenia().isEmpty());
    t.SetEAN(QStringLiteral("5901234123457"));
    EXPECT_EQ(t.Kod(), QStringLiteral("5901234123457"));
    EXPECT_FALSE(t.KrajPochodzenia().isEmpty());
}

// Both names read and write one stored value, so setting either date replaces the other.
TEST(TowarBazowy, DataUbojuIDataPrzecenyToJednaWartosc)
{
    TTowar t;
    t.SetDataUboju(45000);
    EXPECT_EQ(t.DataPrzeceny(), 45000);
    t.SetDataPrzeceny(45100);
    EXPECT_EQ(t.DataUboju(), 45100);
}

// The text is split at the colon. Grupa still returns the full "Nabiał:Sery", Podgrupa only what
// follows the colon. With nothing before the colon the group counts as empty, and without a colon
// there is no subgroup.
TEST(TowarBazowy, GrupaIPodgrupa)
{
    TTowar t;
    t.SetGrupa(QStringLiteral("Nabiał:Sery"));
    EXPECT_EQ(t.Podgrupa(), QStringLiteral("Sery"));
    EXPECT_EQ(t.Grupa(), QStringLiteral("Nabiał:Sery"));
    t.SetGrupa(QStringLiteral(":Sery"));
    EXPECT_EQ(t.Grupa(), QString());
    t.SetGrupa(QStringLiteral("Nabiał"));
    EXPECT_EQ(t.Grupa(), QStringLiteral("Nabiał"));
    EXPECT_EQ(t.Podgrupa(), QString());
}

TEST(TowarBazowy, StawkaKSEF)
{
    struct Wiersz {
        const char* id;
        const char* stawka;
        TTypStawkiKSEF rodzaj;
        const char* ksef;
    };
    // Without an identifier the kind is derived from the rate, and 0, -1 and 10 leave it open,
    // with an empty text. An identifier decides the kind even against the rate: "0 WDT" with 23
    // gives sk0_WDT, though the text then follows the rate and reads "23". The identifier "23"
    // names no kind.
    const Wiersz wiersze[] = {
        {"", "23", sk23_22, "23"},      {"", "22", sk23_22, "22"},   {"", "7", sk8_7, "7"},
        {"", "3", sk5_3, "3"},          {"", "4", sk4_taxi, "4"},    {"", "0", sk_, ""},
        {"", "-1", sk_, ""},            {"0 WDT", "23", sk0_WDT, "23"}, {"23", "23", sk_, "23"},
        {"0 KR", "0", sk0_KR, "0 KR"},  {"", "10", sk_, ""},
    };
    for (const Wiersz& w : wiersze) {
        TTowar t;
        t.SetIdStawkiKSEF(QString::fromLatin1(w.id));
        t.SetStawkaVAT(K(w.stawka));
        EXPECT_EQ(t.TypStawkiKSEF(), w.rodzaj) << w.id << " " << w.stawka;
        EXPECT_EQ(t.StawkaVATksef(), QString::fromLatin1(w.ksef)) << w.id << " " << w.stawka;
    }
    // the setter writes the rate and the identifier a line keeps, and the kind reads back
    for (int k = 1; k < LiczbaStawekKSEF; ++k) {
        TTowar t;
        t.SetTypStawkiKSEF(TTypStawkiKSEF(k));
        EXPECT_EQ(int(t.TypStawkiKSEF()), k);
        EXPECT_EQ(t.StawkaVAT(), TStawkaKSEF::Stawka(k));
    }
    // Choosing sk_ means no kind, so the rate already on the line stays; the other kinds overwrite
    // it.
    TTowar bez;
    bez.SetStawkaVAT(K("8"));
    bez.SetTypStawkiKSEF(sk_);
    EXPECT_EQ(bez.StawkaVAT(), K("8"));
}

TEST(TowarBazowy, CreateZDanychZachowujeStawke)
{
    std::unique_ptr<TTowarBazowy> t(TTowarBazowy::CreateZDanych(QStringLiteral("Śruba"), K("3"), QStringLiteral("szt"),
                                                                K("2.5"), K("8"), QString(), QStringLiteral("M6"),
                                                                K("10"), QStringLiteral("Okucia"), false));
    EXPECT_EQ(t->StawkaVAT(), K("8"));
    EXPECT_EQ(t->Ilosc(), K("3"));
    EXPECT_EQ(t->RabatProcent(), K("10"));
    EXPECT_EQ(t->OpisTowaru(), QStringLiteral("M6"));
    EXPECT_EQ(t->TypTowaru(), QStringLiteral("towar"));
    // The type text depends on both the service flag and the warehouse GUID; here any non-empty
    // text serves as the GUID.
    t->SetGUID_Magazynu(QStringLiteral("x"));
    t->SetUsluga(true);
    EXPECT_EQ(t->TypTowaru(), QStringLiteral("usługa, z magazynu"));
    // a catalogue item counts its value in grosze
    EXPECT_EQ(t->Wartosc(), K("6.75"));
}

// ---- Stored form: every typed-store index of the record round-trips ----

namespace {

// Builds a test value from the property and its position n. Texts, amounts, integers and dates
// change with n, so two properties sharing or swapping a slot read back wrong. The quarter of a
// day in the dates is exact in binary, which allows comparing without a tolerance. Other kinds get
// an invalid QVariant.
QVariant wartoscProby(const TPropInfo& p, int n)
{
    switch (p.Kind) {
    case TPropKind::String:
        return QStringLiteral("ąż-%1-%2").arg(p.Name).arg(n);
    case TPropKind::Currency:
        return QVariant::fromValue(Currency::fromUnits(12345 + 1000 * n));
    case TPropKind::Boolean:
        return true;
    case TPropKind::Integer:
        return 3 + n;
    case TPropKind::DateTime:
        return 45000.25 + n;
    default:
        return {};
    }
}

} // namespace

TEST(TowarBazowy, KazdyIndeksMagazynuWracaZeStrumienia)
{
    ZarejestrujTowary();
    TTowar t;
    const auto& wlasne = T_Towar::StaticClass().OwnProperties();
    // The position counter must run the same way in both loops, because the expected values are
    // not kept but built again from n.
    int n = 0;
    for (const TPropInfo& p : wlasne)
        p.Write(t, wartoscProby(p, n++));
    // the indexes without a property of their own on the stored layer
    t.SetRodzajKsiazka(rkZakupTowarow);
    t.SetKsiegowanieZakupu(kzProporcja);
    t.SetV7(v7_WNT);
    t.SetFunduszPromocji(fpRyb);
    t.SetCurrency(11, K("1.5"));
    // Must follow the loop, which has just written true to this property; the comparison below
    // expects false for it.
    t.Set_SaRuchy(false);   // a movement list needs the movement records

    TwoxStream s;
    ASSERT_TRUE(s.WriteObject(&t));
    // Writing leaves the position at the end, so the stream is rewound before reading.
    s.Seek(0);
    std::unique_ptr<T_WoxBaseObject> o = s.ReadObject(nullptr);
    // The cast also checks that the stream brought back a TTowar and not merely some base object.
    auto* r = dynamic_cast<TTowar*>(o.get());
    ASSERT_NE(r, nullptr);
    n = 0;
    for (const TPropInfo& p : wlasne) {
        const QVariant oczekiwana = p.Name == QLatin1String("_SaRuchy") ? QVariant(false) : wartoscProby(p, n);
        // Advances before the skip below, so that leaving out DataUboju does not shift the
        // expected values of the properties after it.
        ++n;
        // DataUboju and DataPrzeceny share index 10: the later write is what both read
        if (p.Name == QLatin1String("DataUboju"))
            continue;
        EXPECT_EQ(p.Read(*r), oczekiwana) << p.Name.toStdString();
    }
    EXPECT_EQ(r->RodzajKsiazka(), rkZakupTowarow);
    EXPECT_EQ(r->KsiegowanieZakupu(), kzProporcja);
    EXPECT_EQ(r->V7(), v7_WNT);
    EXPECT_EQ(r->FunduszPromocji(), fpRyb);
    EXPECT_EQ(r->GetCurrency(11), K("1.5"));
}

// The published names sit on the slots the stored format fixes.
TEST(TowarBazowy, IndeksyWlasciwosci)
{
    struct Wiersz {
        const char* nazwa;
        int indeks;
    };
    // Numbers count within one typed store: "_Nazwa" here and "Cena" in the next table both have 0
    // without clashing.
    const Wiersz teksty[] = {{"_Nazwa", 0}, {"PKWiU", 2}, {"EAN", 4}, {"_Grupa", 6}, {"GUID_Magazynu", 12},
                             {"GTU", 18}, {"GUID_produktu", 21}, {"GUID_Procedury", 25}, {"IdStawkiKSEF", 28}};
    for (const Wiersz& w : teksty)
        EXPECT_EQ(T_Towar::StaticClass().FindProperty(QString::fromLatin1(w.nazwa))->Index, w.indeks) << w.nazwa;
    const Wiersz kwoty[] = {{"Cena", 0},          {"StawkaVAT", 1},   {"_Ilosc_Startowa", 2}, {"_CenaZakupu", 4},
                            {"IloscPrzedKorekta", 7}, {"CenaEUR", 10}, {"_RabatProcent", 12}, {"_KGO", 18},
                            {"RabatPrzedKorektaKwotowy", 21}};
    for (const Wiersz& w : kwoty)
        EXPECT_EQ(T_Towar::StaticClass().FindProperty(QString::fromLatin1(w.nazwa))->Index, w.indeks) << w.nazwa;
    TTowar t;
    t.SetKsiegowanieZakupu(kzBrutto);
    t.SetRodzajKsiazka(rkInne);
    t.SetV7(v7_WDT);
    t.SetFunduszPromocji(fpRyb);
    t.SetRyczalt(4);
    // These kinds are kept as plain integers, so the numeric values of the enumerators belong to
    // the stored form as well: renumbering them would change the meaning of saved records.
    EXPECT_EQ(t.GetInteger(8), int(kzBrutto));
    EXPECT_EQ(t.GetInteger(2), int(rkInne));
    EXPECT_EQ(t.GetInteger(9), int(v7_WDT));
    EXPECT_EQ(t.GetInteger(10), int(fpRyb));
    EXPECT_EQ(t.GetInteger(1), 4);
}
