// A sole trader's December, registered for EU VAT, on the revenue-and-expense book at the tax
// scale, VAT monthly, run through the program's own start: two domestic invoices (23 % and 8 %
// with a discount; laptops to a VAT payer), a correction, an intra-Community supply in EUR at a
// typed rate, an intra-Community acquisition typed in after the month's end of its delivery,
// services bought from a US company under the line formula "27 28 42 43", fuel for a car used
// also privately, a computer bought as a fixed asset and its first write-off. Then the VAT
// month's JPK_V7M(3), its VAT-UE and the book, every figure worked out by hand from the documents.
#include "TransakcjeVATFixture.h"

#include "core/woxKalendarz.h"
#include "core/woxLiczby.h"
#include "documents/Wox_dm_Faktury.h"
#include "sales/woxEdytorFaktury.h"
#include "staff/woxDowodWewnetrzny.h"
#include "staff/woxSrodekTrwaly.h"
#include "store/woxBazaX1.h"
#include "tax/woxKsiegaWpis.h"
#include "tax/woxMiesiacKsiazka.h"

#include <QDate>

namespace {

class GrudzienPodatnikaVAT : public TransakcjeVAT {
protected:
    GrudzienPodatnikaVAT() : TransakcjeVAT(QStringLiteral("Grudzień podatnika VAT"), QStringLiteral("Jan Nowak Usługi Informatyczne")) {}

    static TLiniaTransakcji linia(const char* nazwa, const char* ilosc, const char* cena, const char* stawka, const char* rabat = "",
                                  bool usluga = true)
    {
        TLiniaTransakcji l;
        l.nazwa = QString::fromUtf8(nazwa);
        l.ilosc = QString::fromLatin1(ilosc);
        l.cena = QString::fromLatin1(cena);
        l.stawka = QString::fromUtf8(stawka);
        l.rabat = QString::fromLatin1(rabat);
        l.usluga = usluga;
        return l;
    }
    static TLiniaTransakcji zakupu(const char* nazwa, const char* cena, TKsiegowanieZakupu kz, TRodzajKsiazka rk, int v7 = 0)
    {
        TLiniaTransakcji l = linia(nazwa, "1", cena, "23");
        l.zakup = kz;
        l.ksiazka = rk;
        l.v7 = v7;
        return l;
    }
    static Currency zl(const char* t) { return StrToMoneyDef(QString::fromLatin1(t), Currency()); }
    // The row of the side whose proof has that number.
    static TElementyJPK wiersz(const QList<TElementyJPK>& wiersze, const char* dowod, const QString& numer)
    {
        for (const TElementyJPK& w : wiersze)
            if (w.value(QString::fromLatin1(dowod)) == numer)
                return w;
        return {};
    }
};

const TStronaTransakcji kupiecPL{QStringLiteral("Gęśla Jaźń s.c."), QStringLiteral("7251801126")};
const TStronaTransakcji kupiecDE{QStringLiteral("Schreibwaren Krause GmbH"), QStringLiteral("DE814753264"), QStringLiteral("DE"),
                                 QStringLiteral("Bahnhofstraße 3"), QStringLiteral("80335"), QStringLiteral("München")};
const TStronaTransakcji dostawcaCZ{QStringLiteral("Elektro Morava s.r.o."), QStringLiteral("CZ25741365"), QStringLiteral("CZ"),
                                   QStringLiteral("Masarykova 10"), QStringLiteral("602 00"), QStringLiteral("Brno")};
const TStronaTransakcji dostawcaUS{QStringLiteral("Cloudly Inc."), QString(), QStringLiteral("US"), QStringLiteral("500 Market St"),
                                   QStringLiteral("94105"), QStringLiteral("San Francisco")};
const TStronaTransakcji stacja{QStringLiteral("Orlen Stacja nr 77"), QStringLiteral("7740001454")};
const TStronaTransakcji sklep{QStringLiteral("Hurtownia Żak sp. z o.o."), QStringLiteral("7740001454")};

} // namespace

TEST_F(GrudzienPodatnikaVAT, DecemberOfAnEUVATRegisteredSoleTraderToItsJPKAndBook)
{
    // the car since last year and the computer accepted on the day it came, 28 November: its
    // write-offs start in December (30 % a year of 7 200: 180 a month)
    auto* samochod = new TSrodekTrwaly();
    samochod->SetNazwa(QStringLiteral("Skoda Octavia WX 12345"));
    samochod->SetNumerInwentarzowy(QStringLiteral("ST/1"));
    samochod->SetNumerKST(QStringLiteral("741"));
    samochod->SetSamochodOsobowy(true);
    BazaSrodkowTrwalych()->AddItem(samochod);
    auto* komputer = new TSrodekTrwaly();
    komputer->SetNazwa(QStringLiteral("Komputer Dell Precision"));
    komputer->SetNumerInwentarzowy(QStringLiteral("ST/2"));
    komputer->SetNumerKST(QStringLiteral("491"));
    komputer->SetWartoscPoczatkowa(zl("7200"));
    komputer->SetStawkaRocznaWgKST(zl("30"));
    komputer->SetPrzyjety(true);
    komputer->SetDataPrzyjecia(dzien(2026, 11, 28));
    komputer->PrzeliczPlan();
    BazaSrodkowTrwalych()->AddItem(komputer);

    // ---- sales ----
    // 4 × 125,00 less 20 % = 400,00 at 23 % (92,00); 1 × 125,00 less 20 % = 100,00 at 8 % (8,00)
    TFaktura* uslugi = sprzedaz({QStringLiteral("FV/1/12/2026"), dzien(2026, 12, 3), 0, kupiecPL,
                                 {linia("Konsultacja wdrożeniowa", "4", "125.00", "23", "20"),
                                  linia("Poradnik podatkowy", "1", "125.00", "8", "20", false)}});
    ASSERT_NE(uslugi, nullptr);
    // 4 laptops × 4 000,00 = 16 000,00 at 23 % (3 680,00): 19 680,00 gross
    TLiniaTransakcji laptopy = linia("Laptop Lenovo ThinkPad", "4", "4000.00", "23", "", false);
    laptopy.gtu = QStringLiteral("GTU_06");
    TFaktura* komputery = sprzedaz({QStringLiteral("FV/2/12/2026"), dzien(2026, 12, 7), 0, kupiecPL, {laptopy}});
    ASSERT_NE(komputery, nullptr);
    // annex-15 goods over 15 000 zł gross to a VAT payer: the save marks split payment and says so
    EXPECT_TRUE(komputery->MPP());
    EXPECT_TRUE(komunikatyTransakcji().contains(QStringLiteral("mechanizm podzielonej płatności"))) << komunikatyTransakcji().toStdString();
    const QString fa3 = QString::fromUtf8(XmlFA3Dokumentu(*komputery));
    EXPECT_TRUE(fa3.contains(QStringLiteral("<P_18A>1</P_18A>")));
    EXPECT_TRUE(fa3.contains(QStringLiteral("<GTU>GTU_06</GTU>")));
    // 2 000 EUR × 2 drukarki × 4,2315 = 16 926,00
    TSprzedaz wdt{QStringLiteral("FV/3/12/2026"), dzien(2026, 12, 10), 0, kupiecDE,
                  {linia("Drukarka etykiet", "2", "2000.00", "0 WDT", "", false)}};
    wdt.waluta = QStringLiteral("EUR");
    wdt.kurs = 42315;
    wdt.dzienKursu = dzien(2026, 12, 9);
    wdt.tabela = QStringLiteral("238/A/NBP/2026");
    ASSERT_NE(sprzedaz(wdt), nullptr);
    // one consultation less: −100,00 net, −23,00 VAT
    TKorekta* korekty = korekta(uslugi, dzien(2026, 12, 15), {QStringLiteral("3")}, QStringLiteral("Jedna konsultacja mniej"));
    ASSERT_NE(korekty, nullptr);

    // ---- purchases ----
    // the acquisition: invoice of the delivery day 4 December, received the 5th, typed in the 28th
    TZakup wnt{QStringLiteral("CZ-FV-2026-0871"), dzien(2026, 12, 4), dzien(2026, 12, 4), dzien(2026, 12, 5), dzien(2026, 12, 28),
               dostawcaCZ, {zakupu("Zasilacze serwerowe", "8450.00", kzNabycieUEtowary, rkZakupTowarow)}};
    ASSERT_NE(zakup(wnt), nullptr);
    // services of a US company performed the 7th, invoiced the 8th, received the 9th
    ASSERT_NE(koszt({QStringLiteral("INV-2026-118"), dzien(2026, 12, 8), dzien(2026, 12, 7), dzien(2026, 12, 9), dzien(2026, 12, 9),
                     dostawcaUS,
                     {zakupu("Subskrypcja chmury", "1095.00", kzImportUslugzPozaUE, rkPozostaleWydatki,
                             v7_import_uslug_naliczony_nalezny)}}),
              nullptr);
    // fuel: 200,00 + 46,00; half the VAT deducted, 75 % of the net and of the rest of the VAT
    // to the book: 0,75 × 223,00 = 167,25
    TZakup paliwo{QStringLiteral("ORL/2026/12/5521"), dzien(2026, 12, 12), 0, dzien(2026, 12, 12), dzien(2026, 12, 12), stacja,
                  {zakupu("Olej napędowy", "200.00", kzZakup75procSamochodST, rkPozostaleWydatki)}};
    paliwo.ksiegowanie = kzZakup75procSamochodST;
    paliwo.guidSrodka = samochod->sGUID();
    ASSERT_NE(koszt(paliwo), nullptr);
    // the computer: invoiced 28 November, received 2 December, deducted in December
    TZakup zestaw{QStringLiteral("FV/2026/11/918"), dzien(2026, 11, 28), 0, dzien(2026, 12, 2), dzien(2026, 12, 2), sklep,
                  {zakupu("Komputer Dell Precision", "7200.00", kzZakupSrodkaTrwalego, rkNieKsieguj)}};
    zestaw.ksiegowanie = kzZakupSrodkaTrwalego;
    zestaw.guidSrodka = komputer->sGUID();
    ASSERT_NE(koszt(zestaw), nullptr);
    // December's write-off on its voucher
    ustawCzas(2026, 12, 31);
    TDowodWewnetrzny* odpis = TDowodWewnetrzny::CreateOdpis(*komputer, 2026, 12);
    ASSERT_NE(odpis, nullptr);
    EXPECT_EQ(odpis->Kwota(), zl("180"));
    ASSERT_TRUE(BazaDowodowWewnetrznych()->AddEdited(odpis, true));

    // ---- the VAT month ----
    QString xml;
    const TPlikJPKTransakcji jpk = miesiacVAT(2026, 12, &xml);
    SCOPED_TRACE(xml.toStdString());
    // P_17..P_24 and P_27..P_30 by field: 8 %: 100 / 8; 23 %: 400 + 16 000 − 100 = 16 300 and
    // 92 + 3 680 − 23 = 3 749; WDT 16 926; WNT 8 450 and 1 943,50 → 1 944; imported services
    // 1 095 and 251,85 → 252, from outside the EU, so nothing in P_29/P_30
    const struct {
        const char* pole;
        const char* kwota;
    } deklaracja[] = {
        {"P_17", "100"},  {"P_18", "8"},    {"P_19", "16300"}, {"P_20", "3749"}, {"P_21", "16926"}, {"P_22", "0"},
        {"P_23", "8450"}, {"P_24", "1944"}, {"P_27", "1095"},  {"P_28", "252"},  {"P_29", "0"},     {"P_30", "0"},
        // 100 + 16 300 + 16 926 + 8 450 + 1 095; 8 + 3 749 + 1 944 + 252
        {"P_37", "42871"}, {"P_38", "5953"}, {"P_39", "0"},
        // the computer; the acquisition, the services and half the fuel: 8 450 + 1 095 + 100 and
        // 1 943,50 + 251,85 + 23,00 = 2 218,35
        {"P_40", "7200"}, {"P_41", "1656"}, {"P_42", "9645"}, {"P_43", "2218"}, {"P_44", "0"}, {"P_45", "0"},
        {"P_48", "3874"}, {"P_49", "0"}, {"P_50", "0"}, {"P_51", "2079"}, {"P_53", "0"},
    };
    for (const auto& p : deklaracja)
        EXPECT_EQ(StrToMoneyDef(jpk.deklaracja.value(QString::fromLatin1(p.pole)), Currency::fromInt(-1)), zl(p.kwota)) << p.pole;

    // the self-assessed rows: dated by the supplier's invoice and the supply, not by receipt
    const TElementyJPK wntS = wiersz(jpk.sprzedaz, "DowodSprzedazy", QStringLiteral("CZ-FV-2026-0871"));
    EXPECT_EQ(wntS.value(QStringLiteral("DataWystawienia")), QStringLiteral("2026-12-04"));
    EXPECT_FALSE(wntS.contains(QStringLiteral("DataSprzedazy"))) << "delivered on the invoice's day";
    EXPECT_EQ(StrToMoneyDef(wntS.value(QStringLiteral("K_23")), Currency()), zl("8450.00")) << "K_23";
    EXPECT_EQ(StrToMoneyDef(wntS.value(QStringLiteral("K_24")), Currency()), zl("1943.50")) << "K_24";
    const TElementyJPK uslS = wiersz(jpk.sprzedaz, "DowodSprzedazy", QStringLiteral("INV-2026-118"));
    EXPECT_EQ(uslS.value(QStringLiteral("DataWystawienia")), QStringLiteral("2026-12-08"));
    EXPECT_EQ(uslS.value(QStringLiteral("DataSprzedazy")), QStringLiteral("2026-12-07"));
    EXPECT_EQ(StrToMoneyDef(uslS.value(QStringLiteral("K_27")), Currency()), zl("1095.00")) << "K_27";
    EXPECT_EQ(StrToMoneyDef(uslS.value(QStringLiteral("K_28")), Currency()), zl("251.85")) << "K_28";
    EXPECT_FALSE(uslS.contains(QStringLiteral("K_29")));
    const TElementyJPK uslZ = wiersz(jpk.zakupy, "DowodZakupu", QStringLiteral("INV-2026-118"));
    EXPECT_EQ(StrToMoneyDef(uslZ.value(QStringLiteral("K_42")), Currency()), zl("1095.00")) << "K_42";
    EXPECT_EQ(StrToMoneyDef(uslZ.value(QStringLiteral("K_43")), Currency()), zl("251.85")) << "K_43";
    EXPECT_EQ(wiersz(jpk.sprzedaz, "DowodSprzedazy", QStringLiteral("FV/2/12/2026")).value(QStringLiteral("GTU_06")), QStringLiteral("1"));
    EXPECT_FALSE(wiersz(jpk.sprzedaz, "DowodSprzedazy", QStringLiteral("FV/1/12/2026")).contains(QStringLiteral("GTU_06")));
    const TElementyJPK wntZ = wiersz(jpk.zakupy, "DowodZakupu", QStringLiteral("CZ-FV-2026-0871"));
    EXPECT_EQ(wntZ.value(QStringLiteral("DataZakupu")), QStringLiteral("2026-12-04"));
    EXPECT_EQ(wntZ.value(QStringLiteral("DataWplywu")), QStringLiteral("2026-12-05"));

    // ---- VAT-UE ----
    // the declarations window's VAT-UE of December: part C the supply to Germany, 16 926,00;
    // part D the acquisition from the Czech supplier, 8 450,00; the US services are in no part
    EXPECT_EQ(vatUE(2026, 12), QStringList({QStringLiteral("C DE 814753264 16926 1"), QStringLiteral("D CZ 25741365 8450 1")}))
        << komunikatyTransakcji().toStdString();

    // ---- the book ----
    TMiesiacKsiazka* ksiazka = miesiacKsiazki(2026, 12);
    ASSERT_NE(ksiazka, nullptr);
    // the write-off comes with the month's vouchers, through the book's own pull-in
    EXPECT_NE(wpisKsiazki(ksiazka, odpis->Numer()), nullptr) << "the book's pull-in took the write-off";
    // 500 − 100 + 16 000 + 16 926; 8 450 + 1 095 + 167,25 + 180
    EXPECT_EQ(ksiazka->PrzychodMiesiaca(), zl("33326"));
    EXPECT_EQ(ksiazka->KosztyMiesiaca(), zl("9892.25"));
    EXPECT_EQ(ksiazka->DochodMiesiaca(), zl("23433.75"));
    TWpisKsiazki* wntK = wpisKsiazki(ksiazka, QStringLiteral("CZ-FV-2026-0871"));
    ASSERT_NE(wntK, nullptr);
    EXPECT_EQ(wntK->DataZdarzenia(), dzien(2026, 12, 4)) << "the invoice's day, not the day it was typed in";
    EXPECT_EQ(wntK->Kolumna(rkZakupTowarow), zl("8450"));
}
