// A document from a received FA(3) invoice: every official sample read and written again with
// the same sums, the refusal lines of amounts and rates that disagree, and the rules of rows,
// parties, currency and payment.
#include "FakturyKsefFixture.h"
#include "core/woxClasses.h"
#include "core/WoxFiles.h"
#include "core/woxKwoty.h"
#include "ksef/model/ksefImportFA3.h"
#include "ksef/model/ksefSekcjeFA3.h"

#include <QDir>
#include <QFile>

namespace {

using CzytnikFA3 = FakturyKsefTest;

QString probkaFA3(const QString& nazwa)
{
    QFile f(QStringLiteral(WOX_TEST_REFERENCE "/fa3/samples/") + nazwa);
    EXPECT_TRUE(f.open(QIODevice::ReadOnly)) << nazwa.toStdString();
    return QString::fromUtf8(f.readAll());
}

QString zamienRaz(QString tekst, const QString& z, const QString& na)
{
    const qsizetype at = tekst.indexOf(z);
    EXPECT_GE(at, 0) << z.toStdString();
    if (at >= 0)
        tekst.replace(at, z.size(), na);
    return tekst;
}

std::unique_ptr<TFaktura> importuj(const QString& xml, TWynikImportuFakturyKSEF& w, TTypDekretacji dekretacja = tdSprzedaz,
                                   const TwoxClass& klasa = TFaktura::StaticClass())
{
    return CreateZXMLKSEF(klasa, dekretacja, false, w, QStringLiteral("{5B1C0F4E-0000-4000-8000-000000000001}"),
                          EncodeDateTime(2026, 6, 14), QStringLiteral("5261040828-20260614-0A1B2C3D4E5F-00"), xml);
}

QStringList liniePorownania(const TWynikImportuFakturyKSEF& w)
{
    QStringList out;
    for (const QString& l : w.Komunikaty.split(QStringLiteral("\r\n")))
        if (l.startsWith(QStringLiteral("Faktura nie zgrała się")))
            out << l.section(QStringLiteral(". Wyszło"), 0, 0);
    return out;
}

// The refusal lines of the rate check with the elements each compares.
struct PolaStawki {
    const char* linia;
    std::vector<const char*> pola;
};
const PolaStawki polaStawek[] = {
    {"Faktura nie zgrała się w kwotach", {"P_15"}},
    {"Faktura nie zgrała się w stawce 23%", {"P_13_1", "P_14_1"}},
    {"Faktura nie zgrała się w stawce 8%", {"P_13_2", "P_14_2"}},
    {"Faktura nie zgrała się w stawce 5%", {"P_13_3", "P_14_3"}},
    {"Faktura nie zgrała się w stawce taxi.", {"P_13_4", "P_14_4"}},
    {"Faktura nie zgrała się w stawce 0 KR.", {"P_13_6_1"}},
    {"Faktura nie zgrała się w stawce 0 WDT.", {"P_13_6_2"}},
    {"Faktura nie zgrała się w stawce 0 EX.", {"P_13_6_3"}},
    {"Faktura nie zgrała się w stawce zw.", {"P_13_7"}},
    {"Faktura nie zgrała się w stawce np I.", {"P_13_8"}},
    {"Faktura nie zgrała się w stawce np II.", {"P_13_9"}},
    {"Faktura nie zgrała się w stawce OO.", {"P_13_10"}},
    {"Faktura nie zgrała się w stawce OSS.", {"P_13_5"}},
};

TEST_F(CzytnikFA3, EverySampleReadAndWrittenAgain)
{
    // Samples whose own sums are not those of their rows as a sale imports them: corrections
    // (only the rows after correction come in), advance invoices (order rows, no invoice
    // rows), settlements (the total less the advances), rows without unit prices, a row
    // discount that the sample counts per unit, and sample 1, whose P_15 is a grosz above its
    // own net and VAT sums. Three samples carry rows without a rate (margin and a quantity-only
    // correction) and one a buyer without an address: the writer refuses those.
    struct Case {
        const char* plik;
        QStringList niezgodne;  // refusal lines of the reader
        const char* odmowa;     // the start of the writer's refusal; nullptr: written
    };
    const QString kw = QStringLiteral("Faktura nie zgrała się w kwotach");
    const QString s23 = QStringLiteral("Faktura nie zgrała się w stawce 23%");
    const QString s8 = QStringLiteral("Faktura nie zgrała się w stawce 8%");
    const QString bezStawki = QStringLiteral("Dla pozycji z VAT 0 lub zw trzeba podać ID techniczny stawki KSEF");
    const Case cases[] = {
        {"FA_3_Przykład_1.xml", {kw}, nullptr},         {"FA_3_Przykład_10.xml", {kw, s23}, nullptr},
        {"FA_3_Przykład_11.xml", {s23, s8}, nullptr},   {"FA_3_Przykład_13.xml", {}, nullptr},
        {"FA_3_Przykład_15.xml", {kw, s23}, "Adres kontrahenta jest obowiązkowy."},
        {"FA_3_Przykład_2.xml", {kw, s23}, nullptr},    {"FA_3_Przykład_21.xml", {}, nullptr},
        {"FA_3_Przykład_22.xml", {}, nullptr},          {"FA_3_Przykład_23.xml", {}, nullptr},
        {"FA_3_Przykład_25.xml", {kw, s23}, nullptr},   {"FA_3_Przykład_26.xml", {}, nullptr},
        {"FA_3_Przykład_4.xml", {kw, s23}, nullptr},    {"FA_3_Przykład_5.xml", {}, nullptr},
        {"FA_3_Przykład_6.xml", {kw, s23}, nullptr},    {"FA_3_Przykład_7.xml", {kw, s23}, "Dla pozycji"},
        {"FA_3_Przykład_8.xml", {}, "Dla pozycji"},     {"FA_3_Przykład_9.xml", {}, nullptr},
        {"Fa_3_Przykład_14.xml", {kw, s23, s8}, nullptr}, {"Fa_3_Przykład_17.xml", {kw, s23, s8}, nullptr},
        {"Fa_3_Przykład_18.xml", {kw, s23, s8}, nullptr}, {"Fa_3_Przykład_19.xml", {s23}, "Dla pozycji"},
    };
    const QDir dir(QStringLiteral(WOX_TEST_REFERENCE "/fa3/samples"));
    ASSERT_EQ(dir.entryList({QStringLiteral("*.xml")}, QDir::Files).size(), int(std::size(cases)));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.plik);
        const QString xml = probkaFA3(QString::fromUtf8(c.plik));
        TWynikImportuFakturyKSEF w;
        auto d = importuj(xml, w);
        ASSERT_TRUE(d);
        EXPECT_TRUE(w.OK);
        EXPECT_EQ(liniePorownania(w), c.niezgodne) << w.Komunikaty.toStdString();
        const TXMLFaktura probka = LoadFakturaXML(xml);
        const QString logPrzed = ReadLogLines(LogFileName()).join(u'\n');
        const TXMLFaktura zapis = BudujXMLKSEF(*d, true);
        if (c.odmowa) {
            EXPECT_FALSE(zapis.Przypisany());
            const QString log = ReadLogLines(LogFileName()).join(u'\n').mid(logPrzed.size());
            EXPECT_TRUE(log.contains(QString::fromUtf8(c.odmowa))) << log.toStdString();
            continue;
        }
        oczekujPoprawnej(zapis);
        // An element differs between the sample and the document written again exactly when
        // the reader named its rate (or the total) as not agreeing.
        for (const PolaStawki& p : polaStawek) {
            bool rozne = false;
            for (const char* pole : p.pola)
                rozne = rozne || probka.Fa().Decimal(QString::fromLatin1(pole)) != zapis.Fa().Decimal(QString::fromLatin1(pole));
            EXPECT_EQ(rozne, c.niezgodne.contains(QString::fromUtf8(p.linia))) << p.linia;
        }
    }
}

TEST_F(CzytnikFA3, MismatchedAmountsAndRatesAreRefusedWithTheirLines)
{
    const QString xml = probkaFA3(QStringLiteral("FA_3_Przykład_26.xml"));
    struct Case {
        const char* nazwa;
        const char* z;
        const char* na;
        QStringList linie;
    };
    const Case cases[] = {
        {"zgodna", "<P_15>31.5</P_15>", "<P_15>31.5</P_15>", {}},
        {"suma", "<P_15>31.5</P_15>", "<P_15>31.6</P_15>",
         {QStringLiteral("Faktura nie zgrała się w kwotach. Wyszło ") + ZlotyText(false, KwotaKsef("31.5")) +
          QStringLiteral(" · - w XML podano ") + ZlotyText(false, KwotaKsef("31.6"))}},
        {"netto stawki", "<P_13_3>30</P_13_3>", "<P_13_3>30.01</P_13_3>", {QStringLiteral("Faktura nie zgrała się w stawce 5%")}},
        {"VAT stawki", "<P_14_3>1.5</P_14_3>", "<P_14_3>1.49</P_14_3>", {QStringLiteral("Faktura nie zgrała się w stawce 5%")}},
        {"stawka nieobecna w wierszach", "<P_15>", "<P_13_7>1</P_13_7><P_15>", {QStringLiteral("Faktura nie zgrała się w stawce zw.")}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.nazwa);
        TWynikImportuFakturyKSEF w;
        auto d = importuj(zamienRaz(xml, QString::fromUtf8(c.z), QString::fromUtf8(c.na)), w);
        ASSERT_TRUE(d);
        QStringList linie;
        for (const QString& l : w.Komunikaty.split(QStringLiteral("\r\n")))
            if (l.startsWith(QStringLiteral("Faktura nie zgrała")))
                linie << l;
        EXPECT_EQ(linie, c.linie) << w.Komunikaty.toStdString();
        EXPECT_TRUE(w.OK);
    }
}

TEST_F(CzytnikFA3, ForeignCurrencyInvoiceAgreesInItsCurrency)
{
    // P_15 and the rate sums of an EUR invoice are euro: compared with the document's euro
    // totals, the official sample agrees.
    TWynikImportuFakturyKSEF w;
    auto d = importuj(probkaFA3(QStringLiteral("FA_3_Przykład_21.xml")), w);
    ASSERT_TRUE(d);
    EXPECT_EQ(d->KodWaluty(), QStringLiteral("EUR"));
    EXPECT_FALSE(d->Kurs().isZero());
    EXPECT_TRUE(liniePorownania(w).isEmpty()) << w.Komunikaty.toStdString();
    EXPECT_EQ(d->SumaWalutowaStawek().Brutto, KwotaKsef("16678.80"));
    EXPECT_NE(d->Brutto(), KwotaKsef("16678.80"));  // the złoty total is not what P_15 holds

    // Two rows at different rates: the second is reported and the last rate kept.
    const QString xml = probkaFA3(QStringLiteral("FA_3_Przykład_21.xml"));
    const qsizetype pierwszy = xml.indexOf(QStringLiteral("<KursWaluty>"));
    ASSERT_GE(pierwszy, 0);
    const qsizetype drugi = xml.indexOf(QStringLiteral("<KursWaluty>"), pierwszy + 1);
    ASSERT_GT(drugi, pierwszy);
    QString zmieniony = xml;
    const qsizetype koniec = zmieniony.indexOf(u'<', drugi + 12);
    zmieniony.replace(drugi + 12, koniec - drugi - 12, QStringLiteral("4.5"));
    TWynikImportuFakturyKSEF w2;
    auto d2 = importuj(zmieniony, w2);
    EXPECT_TRUE(w2.Komunikaty.contains(QStringLiteral("ma inny kurs waluty (4.5000) niż"))) << w2.Komunikaty.toStdString();
    const QString ostatni = zmieniony.mid(zmieniony.lastIndexOf(QStringLiteral("<KursWaluty>")) + 12).section(u'<', 0, 0);
    EXPECT_EQ(d2->Kurs(), KwotaKsef(ostatni.toLatin1().constData()));
}

QString fakturaZWierszy(const QString& fa, const QString& poza = QString())
{
    return QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?><Faktura xmlns=\"") + QString::fromLatin1(FA3Namespace) +
           QStringLiteral("\"><Naglowek><KodFormularza kodSystemowy=\"FA (3)\" wersjaSchemy=\"1-0E\">FA</KodFormularza>"
                          "<WariantFormularza>3</WariantFormularza><DataWytworzeniaFa>2026-06-01T08:30:00</DataWytworzeniaFa>"
                          "<SystemInfo>Inny program</SystemInfo></Naglowek><Podmiot1><DaneIdentyfikacyjne><NIP>5261040828</NIP>"
                          "<Nazwa>Dostawca</Nazwa></DaneIdentyfikacyjne><Adres><KodKraju>PL</KodKraju><AdresL1>ul. A 1</AdresL1>"
                          "</Adres></Podmiot1><Podmiot2><DaneIdentyfikacyjne><NIP>7251801126</NIP><Nazwa>Odbiorca</Nazwa>"
                          "</DaneIdentyfikacyjne></Podmiot2>") +
           poza + QStringLiteral("<Fa><KodWaluty>PLN</KodWaluty><P_1>2026-06-01</P_1><P_2>F/9</P_2>") + fa +
           QStringLiteral("</Fa><Stopka><Rejestry><KRS>0000123456</KRS><REGON>012345678</REGON></Rejestry></Stopka></Faktura>");
}

TEST_F(CzytnikFA3, RowsRatesPartiesAndPayment)
{
    const QString xml = fakturaZWierszy(
        QStringLiteral("<P_15>0</P_15><RodzajFaktury>VAT</RodzajFaktury>"
                       "<DodatkowyOpis><Klucz>A</Klucz><Wartosc>1</Wartosc></DodatkowyOpis>"
                       "<DodatkowyOpis><Klucz>A</Klucz><Wartosc>2</Wartosc></DodatkowyOpis>"
                       "<DodatkowyOpis><Klucz>B</Klucz><Wartosc>3</Wartosc></DodatkowyOpis>"
                       "<FaWiersz><NrWierszaFa>1</NrWierszaFa><P_7>Zwolniona</P_7><P_8B>1</P_8B><P_9B>10</P_9B><P_12>zw</P_12>"
                       "<GTU>GTU_05</GTU></FaWiersz>"
                       "<FaWiersz><NrWierszaFa>2</NrWierszaFa><P_7>Netto tylko</P_7><P_8B>2</P_8B><P_9A>10</P_9A><P_12>23</P_12></FaWiersz>"
                       "<FaWiersz><NrWierszaFa>3</NrWierszaFa><P_7>Przed</P_7><P_8B>2</P_8B><P_9B>10</P_9B><P_12>8</P_12>"
                       "<StanPrzed>1</StanPrzed></FaWiersz>"
                       "<Platnosc><Zaplacono>1</Zaplacono><DataZaplaty>2026-06-02</DataZaplaty>"
                       "<TerminPlatnosci><Termin>2026-06-10</Termin></TerminPlatnosci><TerminPlatnosci><Termin>2026-06-20</Termin>"
                       "</TerminPlatnosci><FormaPlatnosci>6</FormaPlatnosci></Platnosc>"
                       "<WarunkiTransakcji><Umowy><NrUmowy>U1</NrUmowy></Umowy><Umowy><NrUmowy>U2</NrUmowy></Umowy>"
                       "<Zamowienia><DataZamowienia>2026-05-30</DataZamowienia><NrZamowienia>Z1</NrZamowienia></Zamowienia>"
                       "<WarunkiDostawy>FCA</WarunkiDostawy></WarunkiTransakcji>"),
        QStringLiteral("<Podmiot3><DaneIdentyfikacyjne><NIP>1111111111</NIP><Nazwa>Odbiorca towaru</Nazwa></DaneIdentyfikacyjne>"
                       "<Rola>2</Rola></Podmiot3>"
                       "<Podmiot3><DaneIdentyfikacyjne><NIP>9999999999</NIP><Nazwa>Płatnik</Nazwa></DaneIdentyfikacyjne>"
                       "<Rola>6</Rola></Podmiot3>"
                       "<Podmiot3><DaneIdentyfikacyjne><BrakID>1</BrakID><Nazwa>Faktor SA</Nazwa></DaneIdentyfikacyjne>"
                       "<Rola>1</Rola><OpisRoli>faktoring</OpisRoli></Podmiot3>"));
    TWynikImportuFakturyKSEF w;
    auto d = importuj(xml, w);
    ASSERT_TRUE(d);
    EXPECT_EQ(w.Wierszy, 3);
    EXPECT_EQ(w.WierszyBrutto, 2);
    EXPECT_EQ(w.WierszyNetto, 1);
    EXPECT_TRUE(d->WgCenBrutto());
    ASSERT_EQ(d->IlePozycji(), 2);
    // A gross invoice takes every row's gross price; a row with only a net price gets 0.
    EXPECT_EQ(d->Pozycja(0)->Cena(), KwotaKsef("10"));
    EXPECT_EQ(d->Pozycja(0)->StawkaVAT(), Currency());
    EXPECT_EQ(d->Pozycja(0)->IdStawkiKSEF(), QStringLiteral("zw"));
    EXPECT_EQ(d->Pozycja(0)->GTU(), QStringLiteral("05"));
    EXPECT_EQ(d->Pozycja(1)->Cena(), Currency());
    EXPECT_EQ(d->Pozycja(1)->StawkaVAT(), KwotaKsef("23"));
    EXPECT_TRUE(d->Pozycja(1)->IdStawkiKSEF().isEmpty());
    EXPECT_EQ(d->Pozycja(1)->Ilosc(), KwotaKsef("2"));
    EXPECT_EQ(d->Numer(), QStringLiteral("F/9"));
    EXPECT_EQ(d->Sprzedawca()->NIP(), QStringLiteral("5261040828"));
    EXPECT_EQ(d->Sprzedawca()->KRS(), QStringLiteral("0000123456"));
    EXPECT_EQ(d->Nabywca()->NIP(), QStringLiteral("7251801126"));
    ASSERT_NE(d->OdbiorcaTowaru(), nullptr);
    EXPECT_EQ(d->OdbiorcaTowaru()->Nazwa(), QStringLiteral("Odbiorca towaru"));
    ASSERT_NE(d->Platnik(), nullptr);
    EXPECT_EQ(d->Platnik()->Nazwa(), QStringLiteral("Płatnik"));
    EXPECT_EQ(d->DodatkowyOpis(), QStringLiteral("A=2\r\nB=3"));
    EXPECT_TRUE(d->Rozliczona());
    EXPECT_EQ(d->TerminPlatnosci(), EncodeDateTime(2026, 6, 10));
    EXPECT_EQ(d->FormaPlatnosci(), QStringLiteral("przelewem"));
    EXPECT_EQ(d->NumerUmowy(), QStringLiteral("U1"));
    EXPECT_EQ(d->NumerZamowienia(), QStringLiteral("Z1"));
    EXPECT_EQ(d->FormaDostawy(), QStringLiteral("FCA"));
    EXPECT_EQ(d->ImportKSEFsystemInfo(), QStringLiteral("Inny program"));
    EXPECT_TRUE(d->ImportKSEF());
    EXPECT_TRUE(d->MaBycKSEF());
    EXPECT_EQ(d->DataNumeruKSEF(), EncodeDateTime(2026, 6, 14));
    for (const char* linia : {"Pominałęm wiersz 3 przed korektą.", "Pominięto Podmiot3 nr 3 w roli 1 faktoring (Faktor SA)",
                              "Jest więcej, niż 1 termin płatności. (2)", "Jest więcej, niż 1 numer umowy. (2)"})
        EXPECT_TRUE(w.Komunikaty.split(QStringLiteral("\r\n")).contains(QString::fromUtf8(linia)))
            << linia << "\n" << w.Komunikaty.toStdString();
    EXPECT_EQ(w.Opis, QStringLiteral("FA (3) VAT F/9 od Dostawca (5261040828)"));
}

TEST_F(CzytnikFA3, WhatIsRefusedAndWhatOnlyReported)
{
    TWynikImportuFakturyKSEF w;
    EXPECT_THROW(importuj(QStringLiteral("to nie XML"), w), EAbort);
    EXPECT_TRUE(komunikaty().isEmpty());  // a silent cancel

    // No rows at all: reported, the document comes back without lines.
    auto d = importuj(fakturaZWierszy(QStringLiteral("<P_15>0</P_15><RodzajFaktury>VAT</RodzajFaktury>")), w);
    ASSERT_TRUE(d);
    EXPECT_EQ(d->IlePozycji(), 0);
    EXPECT_TRUE(w.Komunikaty.contains(QStringLiteral("Nie widzę żadnych pozycji na fakturze.")));

    // A correction: kind reported, rows before correction skipped.
    auto k = importuj(probkaFA3(QStringLiteral("FA_3_Przykład_2.xml")), w);
    EXPECT_TRUE(w.Komunikaty.contains(QStringLiteral("Faktura w typie (KOR) nie może być importowana w ten sposób.")));
    EXPECT_TRUE(w.Komunikaty.contains(QStringLiteral("Pominałęm wiersz")));

    // No decree kind: shown as an error and cancelled.
    EXPECT_THROW(importuj(probkaFA3(QStringLiteral("FA_3_Przykład_1.xml")), w, td_), EAbort);
    ASSERT_EQ(komunikaty().size(), 1);
    EXPECT_TRUE(komunikaty()[0].startsWith(QStringLiteral("Faktura nie posiada typu dekretacji.")));

    // A class name that is no document.
    EXPECT_THROW(CreateZXMLKSEF(QStringLiteral("TDane"), tdSprzedaz, false, w, QString(), 0, QString(),
                                probkaFA3(QStringLiteral("FA_3_Przykład_1.xml"))),
                 Exception);
}

// Purchase and cost documents are the warehouse area's classes, created by their names.
TEST_F(CzytnikFA3, PurchaseAndCostInvoicesPutTheSupplierOnTheOtherSide)
{
    for (const auto& [klasa, dekretacja] : {std::pair{"TFaZakupowa", tdZakup}, std::pair{"TFaKosztowa", tdKoszt}}) {
        SCOPED_TRACE(klasa);
        ASSERT_TRUE(FindClassByName(QString::fromLatin1(klasa)));
        TWynikImportuFakturyKSEF w;
        auto d = CreateZXMLKSEF(QString::fromLatin1(klasa), dekretacja, false, w, QStringLiteral("{G}"),
                                EncodeDateTime(2026, 6, 14), QStringLiteral("N"), probkaFA3(QStringLiteral("FA_3_Przykład_1.xml")));
        ASSERT_TRUE(d);
        EXPECT_EQ(d->ClassName(), QString::fromLatin1(klasa));
        EXPECT_EQ(d->Nabywca()->NIP(), QStringLiteral("9999999999"));  // the supplier
        EXPECT_EQ(d->Sprzedawca()->NIP(), QStringLiteral("1111111111"));
        EXPECT_EQ(d->NrObcegoDokumentu(), QStringLiteral("FV2026/02/150"));
        EXPECT_EQ(d->DataOryginalnejFaktury(), EncodeDateTime(2026, 2, 15));
        EXPECT_EQ(d->DataWystawienia(), EncodeDateTime(2026, 6, 14));
        EXPECT_EQ(d->Nabywca()->KRS(), QStringLiteral("0000099999"));
    }
}

} // namespace
