// A document from a received FA(3) invoice: every official sample and the project's own
// fixtures held with the file's sums (or refused with the reason), the refusals of amounts and
// rates that disagree, the currency rate, and the rules of rows, parties and payment.
#include "FakturyKsefFixture.h"
#include "core/Ustawienia.h"
#include "core/woxClasses.h"
#include "core/WoxFiles.h"
#include "core/woxKwoty.h"
#include "ksef/model/ksefImportFA3.h"
#include "ksef/model/ksefSekcjeFA3.h"
#include "ksef/model/woxSumyStawekKSEF.h"
#include "warehouse/woxDef_ZakupyKoszty.h"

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

// The sums an FA(3) states per KSeF rate kind.
struct PoleStawki {
    int rodzaj;
    const char* netto;
    const char* vat;
    const char* vatW;
};
const PoleStawki polaStawek[] = {
    {sk23_22, "P_13_1", "P_14_1", "P_14_1W"}, {sk8_7, "P_13_2", "P_14_2", "P_14_2W"}, {sk5_3, "P_13_3", "P_14_3", "P_14_3W"},
    {sk4_taxi, "P_13_4", "P_14_4", "P_14_4W"}, {sk0_KR, "P_13_6_1", nullptr, nullptr},   {sk0_WDT, "P_13_6_2", nullptr, nullptr},
    {sk0_EX, "P_13_6_3", nullptr, nullptr},   {skZwolniony, "P_13_7", nullptr, nullptr}, {skNp1_UslugiPozaUE, "P_13_8", nullptr, nullptr},
    {skNp2_UslugiUE, "P_13_9", nullptr, nullptr}, {skOdwrotneKraj, "P_13_10", nullptr, nullptr},
};

// Every sum per rate of the document equals the file's (net, VAT, VAT in złoty), and its total
// P_15 unless the file's P_15 disagrees with its own sums.
void oczekujSumPliku(TFaktura& d, const QString& xml)
{
    const TXMLFaktura plik = LoadFakturaXML(xml);
    const TXMLFaNode fa = plik.Fa();
    const TSumyStawekKSEF s = SumyStawekKSEF(d);
    Currency sumyPliku;
    for (const PoleStawki& p : polaStawek) {
        SCOPED_TRACE(p.netto);
        EXPECT_EQ(s.Stawki[p.rodzaj].Netto, fa.Decimal(QString::fromLatin1(p.netto)));
        sumyPliku += fa.Decimal(QString::fromLatin1(p.netto));
        if (p.vat) {
            EXPECT_EQ(s.Stawki[p.rodzaj].VAT, fa.Decimal(QString::fromLatin1(p.vat)));
            sumyPliku += fa.Decimal(QString::fromLatin1(p.vat));
        }
        if (p.vatW && !fa.Text(QString::fromLatin1(p.vatW)).isEmpty())
            EXPECT_EQ(s.Stawki[p.rodzaj].VATPLN, fa.Decimal(QString::fromLatin1(p.vatW)));
    }
    const Currency p15 = fa.Decimal(QStringLiteral("P_15"));
    if (sumyPliku == p15 || sumyPliku.isZero())
        EXPECT_EQ(s.Razem.Brutto, p15);
    else
        EXPECT_EQ(s.Razem.Brutto, sumyPliku) << "the file's P_15 contradicts its own sums";
}

QString wlasna(const char* nazwa)
{
    QFile f(QStringLiteral(WOX_SOURCE_DIR "/tests/common/fa3/") + QString::fromLatin1(nazwa));
    EXPECT_TRUE(f.open(QIODevice::ReadOnly)) << nazwa;
    return QString::fromUtf8(f.readAll());
}

TEST_F(CzytnikFA3, EverySampleHoldsItsSumsOrSaysWhyNot)
{
    // Held: the rows, or the sums where rows carry none (advances, corrections, a simplified
    // invoice, rows with a quantity only), give the file's sums. Held with a note: a purchase
    // under the margin procedure (its margin rows without VAT), a purchase whose rows have
    // several rates (the document in złoty, each row at its rate, with the file's VAT in złoty).
    // Refused: what the program's VAT rules cannot hold (a sale under the margin procedure or at
    // several rates; a foreign invoice that gives no rate; a VAT that is neither its net's nor
    // its rows').
    struct Case {
        const char* plik;
        const char* odmowa;        // the start of the refusal of a sale; nullptr: held
        const char* odmowaZakupu;  // the same of a purchase
        const char* uwaga;         // the start of the note of a document held otherwise than by its rows
    };
    const Case cases[] = {
        {"FA_3_Przykład_1.xml", nullptr, nullptr, nullptr},  {"FA_3_Przykład_10.xml", nullptr, nullptr, nullptr},
        {"FA_3_Przykład_11.xml", nullptr, nullptr, nullptr}, {"FA_3_Przykład_13.xml", nullptr, nullptr, nullptr},
        {"FA_3_Przykład_15.xml", nullptr, nullptr, nullptr},  {"FA_3_Przykład_2.xml", nullptr, nullptr, nullptr},
        {"FA_3_Przykład_21.xml", "Wiersze mają różne kursy waluty", nullptr, "Wiersze faktury w EUR mają różne kursy (4.3250, 4.4080, 4.5005)"},
        {"FA_3_Przykład_22.xml", "Faktura w walucie EUR nie podaje kursu", "Faktura w walucie EUR nie podaje kursu", nullptr},
        {"FA_3_Przykład_23.xml", "Faktura w walucie USD nie podaje kursu", "Faktura w walucie USD nie podaje kursu", nullptr},
        {"FA_3_Przykład_25.xml", nullptr, nullptr, nullptr}, {"FA_3_Przykład_26.xml", nullptr, nullptr, nullptr},
        {"FA_3_Przykład_4.xml", nullptr, nullptr, nullptr},  {"FA_3_Przykład_5.xml", nullptr, nullptr, nullptr},
        {"FA_3_Przykład_6.xml", nullptr, nullptr, nullptr},  {"FA_3_Przykład_7.xml", nullptr, nullptr, nullptr},
        {"FA_3_Przykład_8.xml", "Faktura podaje P_13_11", nullptr, "Faktura w procedurze marży (P_13_11 = 15000.00)"},
        {"FA_3_Przykład_9.xml", nullptr, nullptr, nullptr},  {"Fa_3_Przykład_14.xml", nullptr, nullptr, nullptr},
        {"Fa_3_Przykład_17.xml", nullptr, nullptr, nullptr},
        {"Fa_3_Przykład_18.xml", "Stawka 23%: pozycje dają netto 101.76 i VAT 23.40, a faktura podaje P_13_1 = 101.76 i P_14_1 = 23.41.",
         "Stawka 23%: pozycje dają netto 101.76 i VAT 23.40, a faktura podaje P_13_1 = 101.76 i P_14_1 = 23.41.", nullptr},
        // The margin rows are taken, but the file's VAT of its own service is neither its net's
        // nor its gross's.
        {"Fa_3_Przykład_19.xml", "Faktura podaje P_13_11", "Stawka 23%: pozycje dają netto 813.01 i VAT 186.99", nullptr},
    };
    const QDir dir(QStringLiteral(WOX_TEST_REFERENCE "/fa3/samples"));
    ASSERT_EQ(dir.entryList({QStringLiteral("*.xml")}, QDir::Files).size(), int(std::size(cases)));
    for (const Case& c : cases) {
        // As a sale and as a purchase: the same sums on either side.
        for (const auto& [klasa, dekretacja] : {std::pair{"TFaktura", tdSprzedaz}, std::pair{"TFaZakupowa", tdZakup}}) {
            SCOPED_TRACE(c.plik);
            SCOPED_TRACE(klasa);
            const QString xml = probkaFA3(QString::fromUtf8(c.plik));
            TWynikImportuFakturyKSEF w;
            auto d = CreateZXMLKSEF(QString::fromLatin1(klasa), dekretacja, false, w, QStringLiteral("{G}"), EncodeDateTime(2026, 6, 14),
                                    QStringLiteral("5261040828-20260614-0A1B2C3D4E5F-00"), xml);
            ASSERT_TRUE(d);
            EXPECT_TRUE(w.OK);
            const char* odmowa = dekretacja == tdSprzedaz ? c.odmowa : c.odmowaZakupu;
            if (odmowa) {
                ASSERT_FALSE(w.Odmowy.isEmpty());
                EXPECT_TRUE(w.Odmowy.join(u'\n').contains(QString::fromUtf8(odmowa))) << w.Odmowy.join(u'\n').toStdString();
                continue;
            }
            EXPECT_TRUE(w.Odmowy.isEmpty()) << w.Odmowy.join(u'\n').toStdString();
            if (c.uwaga) {
                ASSERT_EQ(w.Uwagi.size(), 1);
                EXPECT_TRUE(w.Uwagi[0].startsWith(QString::fromUtf8(c.uwaga))) << w.Uwagi[0].toStdString();
            } else {
                EXPECT_TRUE(w.Uwagi.isEmpty()) << w.Uwagi.join(u'\n').toStdString();
                oczekujSumPliku(*d, xml);
            }
            // What the file is stays what the document is.
            EXPECT_EQ(d->ImportKSEFrodzaj(), LoadFakturaXML(xml).Fa().Text(QStringLiteral("RodzajFaktury")));
        }
    }
}

// A received invoice the program cannot hold row by row, but can hold with the file's own sums:
// the margin rows of a purchase carry no VAT and give the file's total; rows at several rates
// become a document in złoty whose VAT is the file's VAT in złoty, the legal one.
TEST_F(CzytnikFA3, FilesOwnSumsWhereTheRowsCannotBeHeld)
{
    TWynikImportuFakturyKSEF w;
    auto marza = importuj(probkaFA3(QStringLiteral("FA_3_Przykład_8.xml")), w, tdZakup, TFaZakupowa::StaticClass());
    ASSERT_TRUE(marza);
    EXPECT_TRUE(w.Odmowy.isEmpty()) << w.Odmowy.join(u'\n').toStdString();
    ASSERT_EQ(marza->IlePozycji(), 1);
    EXPECT_EQ(marza->Pozycja(0)->TypStawkiKSEF(), skZwolniony);
    EXPECT_EQ(marza->Brutto(), KwotaKsef("15000"));
    EXPECT_EQ(marza->VAT(), Currency());

    auto kursy = importuj(probkaFA3(QStringLiteral("FA_3_Przykład_21.xml")), w, tdZakup, TFaZakupowa::StaticClass());
    ASSERT_TRUE(kursy);
    EXPECT_TRUE(w.Odmowy.isEmpty()) << w.Odmowy.join(u'\n').toStdString();
    EXPECT_EQ(kursy->Waluta(), 0);
    const TSumyStawekKSEF s = SumyStawekKSEF(*kursy);
    EXPECT_EQ(s.Stawki[sk23_22].VAT, KwotaKsef("13768.14"));   // the file's P_14_1W
    EXPECT_EQ(s.Stawki[sk23_22].Netto, KwotaKsef("59861.48"));  // 4060 × 4.4080 + 5000 × 4.5005 + 4500 × 4.3250
    ASSERT_EQ(w.Uwagi.size(), 1);
    EXPECT_TRUE(w.Uwagi[0].endsWith(QStringLiteral("Faktura w EUR: netto 13560.00, VAT 3118.80, brutto 16678.80."))) << w.Uwagi[0].toStdString();

    // A VAT in złoty the rows at their own rates do not give: refused.
    QString inny = probkaFA3(QStringLiteral("FA_3_Przykład_21.xml"));
    inny.replace(QStringLiteral("<P_14_1W>13768.14</P_14_1W>"), QStringLiteral("<P_14_1W>13768.20</P_14_1W>"));
    importuj(inny, w, tdZakup, TFaZakupowa::StaticClass());
    EXPECT_EQ(w.Odmowy, QStringList{QStringLiteral("Stawka 23%: wiersze przeliczone po swoich kursach dają VAT w złotych 13768.14, a "
                                                   "faktura podaje P_14_1W = 13768.20.")});
}

TEST_F(CzytnikFA3, OwnFixturesHoldTheFilesSums)
{
    // A utility bill: each row its value only, one unit at it.
    {
        TWynikImportuFakturyKSEF w;
        const QString xml = wlasna("rachunek_P11.xml");
        auto d = importuj(xml, w);
        ASSERT_TRUE(d);
        EXPECT_TRUE(w.Odmowy.isEmpty()) << w.Odmowy.join(u'\n').toStdString();
        oczekujSumPliku(*d, xml);
        ASSERT_EQ(d->IlePozycji(), 3);
        EXPECT_EQ(d->Pozycja(0)->Ilosc(), KwotaKsef("1"));
        EXPECT_EQ(d->Pozycja(0)->Wartosc(), KwotaKsef("123.45"));
        EXPECT_EQ(d->Pozycja(2)->StawkaVAT(), KwotaKsef("8"));
        EXPECT_EQ(d->Brutto(), KwotaKsef("246.15"));
        // The period, the term and the account to pay are the file's.
        EXPECT_EQ(d->SprzedazOd(), EncodeDateTime(2026, 2, 1));
        EXPECT_EQ(d->DataSprzedazy(), EncodeDateTime(2026, 2, 28));
        EXPECT_EQ(d->TerminPlatnosci(), EncodeDateTime(2026, 3, 24));
        EXPECT_EQ(d->Sprzedawca()->Konto(), QStringLiteral("61109010140000071219812874"));
        EXPECT_EQ(d->Sprzedawca()->OpisKonta(), QStringLiteral("rachunek do wpłat"));
    }
    // A simplified invoice: its total at its row's rate, priced gross.
    {
        TWynikImportuFakturyKSEF w;
        auto d = importuj(wlasna("uproszczona_P15.xml"), w);
        ASSERT_TRUE(d);
        EXPECT_TRUE(w.Odmowy.isEmpty()) << w.Odmowy.join(u'\n').toStdString();
        ASSERT_EQ(d->IlePozycji(), 1);
        EXPECT_TRUE(d->WgCenBrutto());
        const TSumyStawekKSEF s = SumyStawekKSEF(*d);
        EXPECT_EQ(s.Stawki[sk23_22].Netto, KwotaKsef("365.85"));
        EXPECT_EQ(s.Stawki[sk23_22].VAT, KwotaKsef("84.15"));
        EXPECT_EQ(d->Brutto(), KwotaKsef("450"));
        EXPECT_EQ(d->ImportKSEFrodzaj(), QStringLiteral("UPR"));
        EXPECT_TRUE(d->Nabywca()->Adres().isEmpty());
    }
    // A correction keeps what it corrects and its line's state before and after.
    {
        TWynikImportuFakturyKSEF w;
        const QString xml = wlasna("korekta_KOR.xml");
        auto d = importuj(xml, w);
        ASSERT_TRUE(d);
        EXPECT_TRUE(w.Odmowy.isEmpty()) << w.Odmowy.join(u'\n').toStdString();
        oczekujSumPliku(*d, xml);
        EXPECT_TRUE(d->Korekta());
        EXPECT_EQ(d->OpisZdarzenia(), QStringLiteral("obniżka ceny po reklamacji"));
        EXPECT_TRUE(d->tryb2korZwrotDoZera());
        EXPECT_FALSE(d->tryb1korDoZeraDataPierwotna());
        EXPECT_EQ(d->NumerKorygowany(), QStringLiteral("FV/2026/02/41"));
        EXPECT_EQ(d->DataFakturyKorygowanej(), EncodeDateTime(2026, 2, 5));
        EXPECT_EQ(d->KorygowanyNumerKSEF(), QStringLiteral("5261040828-20260205-0A1B2C3D4E5F-54"));
        ASSERT_EQ(d->IlePozycji(), 1);
        const TTowar* t = d->Pozycja(0);
        EXPECT_EQ(t->IloscPrzedKorekta(), KwotaKsef("10"));
        EXPECT_EQ(t->CenaPrzedKorekta(), KwotaKsef("100"));
        EXPECT_EQ(t->Ilosc(), KwotaKsef("10"));
        EXPECT_EQ(t->Cena(), KwotaKsef("90"));
        EXPECT_EQ(d->Brutto(), KwotaKsef("-123"));
        EXPECT_EQ(d->DataSprzedazy(), EncodeDateTime(2026, 2, 5));   // the corrected supply, as read
    }
    // A correction of an advance: its sums, below zero, on an advance line.
    {
        TWynikImportuFakturyKSEF w;
        const QString xml = wlasna("korekta_KOR_ZAL.xml");
        auto d = importuj(xml, w);
        ASSERT_TRUE(d);
        EXPECT_TRUE(w.Odmowy.isEmpty()) << w.Odmowy.join(u'\n').toStdString();
        oczekujSumPliku(*d, xml);
        EXPECT_TRUE(d->Korekta());
        EXPECT_EQ(d->NumerKorygowany(), QStringLiteral("ZAL/2026/02/9"));
        ASSERT_EQ(d->IlePozycji(), 1);
        EXPECT_TRUE(d->Pozycja(0)->Zaliczka());
        EXPECT_EQ(d->Netto(), KwotaKsef("-200"));
        EXPECT_EQ(d->VAT(), KwotaKsef("-46"));
    }
    // Euro: the VAT in złoty by the document's own rule is the file's P_14_1W; the rows' VAT
    // each taken into złoty would be a grosz more.
    {
        TWynikImportuFakturyKSEF w;
        const QString xml = wlasna("waluta_EUR.xml");
        auto d = importuj(xml, w);
        ASSERT_TRUE(d);
        EXPECT_TRUE(w.Odmowy.isEmpty()) << w.Odmowy.join(u'\n').toStdString();
        oczekujSumPliku(*d, xml);
        EXPECT_EQ(d->Kurs(), KwotaKsef("4.2935"));
        EXPECT_EQ(SumyStawekKSEF(*d).Stawki[sk23_22].VATPLN, KwotaKsef("29.63"));
        EXPECT_EQ(d->VAT(), KwotaKsef("29.63"));
        Currency poWierszach;
        for (int i = 0; i < d->IlePozycji(); ++i)
            poWierszach += d->Pozycja(i)->SumyPozycjiPLN().VAT;
        EXPECT_EQ(RoundMoney(poWierszach), KwotaKsef("29.64"));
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
        const char* odmowa;
    };
    const Case cases[] = {
        {"zgodna", "<P_15>31.5</P_15>", "<P_15>31.5</P_15>", {}, nullptr},
        // A total a grosz a row off the file's own sums (gross values rounded row by row): the
        // document holds the sums, and says so.
        {"suma o grosz", "<P_15>31.5</P_15>", "<P_15>31.51</P_15>",
         {QStringLiteral("Faktura nie zgrała się w kwotach. Wyszło ") + ZlotyText(false, KwotaKsef("31.5")) +
          QStringLiteral(" · - w XML podano ") + ZlotyText(false, KwotaKsef("31.51"))},
         nullptr},
        // Further off, the file contradicts itself: refused.
        {"suma", "<P_15>31.5</P_15>", "<P_15>31.6</P_15>",
         {QStringLiteral("Faktura nie zgrała się w kwotach. Wyszło ") + ZlotyText(false, KwotaKsef("31.5")) +
          QStringLiteral(" · - w XML podano ") + ZlotyText(false, KwotaKsef("31.6"))},
         "Pozycje dają razem 31.50, a faktura podaje P_15 = 31.60."},
        // A total that disagrees with the rows whose sums it is: refused.
        {"suma i sumy stawek", "<P_13_3>30</P_13_3><P_14_3>1.5</P_14_3><P_15>31.5</P_15>",
         "<P_13_3>30.10</P_13_3><P_14_3>1.5</P_14_3><P_15>31.6</P_15>",
         {QStringLiteral("Faktura nie zgrała się w stawce 5%"), QStringLiteral("Faktura nie zgrała się w kwotach. Wyszło ") +
                                                                     ZlotyText(false, KwotaKsef("31.5")) + QStringLiteral(" · - w XML podano ") +
                                                                     ZlotyText(false, KwotaKsef("31.6"))},
         "Stawka 5%: pozycje dają netto 30.00 i VAT 1.50, a faktura podaje P_13_3 = 30.10 i P_14_3 = 1.50."},
        {"netto stawki", "<P_13_3>30</P_13_3>", "<P_13_3>30.01</P_13_3>", {QStringLiteral("Faktura nie zgrała się w stawce 5%")},
         "Stawka 5%: pozycje dają netto 30.00 i VAT 1.50, a faktura podaje P_13_3 = 30.01 i P_14_3 = 1.50."},
        {"VAT stawki", "<P_14_3>1.5</P_14_3>", "<P_14_3>1.49</P_14_3>", {QStringLiteral("Faktura nie zgrała się w stawce 5%")},
         "Stawka 5%: pozycje dają netto 30.00 i VAT 1.50, a faktura podaje P_13_3 = 30.00 i P_14_3 = 1.49."},
        {"stawka nieobecna w wierszach", "<P_15>", "<P_13_7>1</P_13_7><P_15>", {QStringLiteral("Faktura nie zgrała się w stawce zw.")},
         "Stawka zwolniona: pozycje dają netto 0.00, a faktura podaje P_13_7 = 1.00."},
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
        EXPECT_EQ(w.Odmowy.value(0), c.odmowa ? QString::fromUtf8(c.odmowa) : QString()) << w.Odmowy.join(u'\n').toStdString();
        if (!c.odmowa && !linie.isEmpty())
            EXPECT_TRUE(w.Komunikaty.contains(QStringLiteral("różni się od sum stawek faktury"))) << w.Komunikaty.toStdString();
        EXPECT_TRUE(w.OK);
    }
}

TEST_F(CzytnikFA3, ForeignCurrencyInvoiceTakesItsRateFromTheFile)
{
    // The rows' one rate; without it the rate that gives the file's VAT in złoty; with none of
    // them the document cannot be the invoice, nor with rows at different rates whose VAT in
    // złoty is not the file's.
    const QString eur = wlasna("waluta_EUR.xml");
    QString bezKursu = eur;
    bezKursu.remove(QStringLiteral("<KursWaluty>4.2935</KursWaluty>"));
    TWynikImportuFakturyKSEF w;
    auto d = importuj(bezKursu, w);
    EXPECT_TRUE(w.Odmowy.isEmpty()) << w.Odmowy.join(u'\n').toStdString();
    EXPECT_EQ(SumyStawekKSEF(*d).Stawki[sk23_22].VATPLN, KwotaKsef("29.63"));
    EXPECT_FALSE(d->Kurs().isZero());

    QString nic = bezKursu;
    nic.remove(QStringLiteral("<P_14_1W>29.63</P_14_1W>"));
    importuj(nic, w);
    EXPECT_TRUE(w.Odmowy.value(0).startsWith(QStringLiteral("Faktura w walucie EUR nie podaje kursu (K"))) << w.Odmowy.join(u'\n').toStdString();

    QString rozne = eur;
    rozne.replace(rozne.lastIndexOf(QStringLiteral("4.2935")), 6, QStringLiteral("4.3000"));
    importuj(rozne, w);
    EXPECT_TRUE(w.Odmowy.value(0).startsWith(QStringLiteral("Wiersze mają różne kursy waluty (")))
        << w.Odmowy.join(u'\n').toStdString();
    // a purchase at several rates: each row at its own, and their VAT in złoty is not the file's
    importuj(rozne, w, tdZakup, TFaZakupowa::StaticClass());
    EXPECT_EQ(w.Odmowy, QStringList{QStringLiteral("Stawka 23%: wiersze przeliczone po swoich kursach dają VAT w złotych 29.64, a "
                                                   "faktura podaje P_14_1W = 29.63.")});

    QString zlyW = eur;
    zlyW.replace(QStringLiteral("<P_14_1W>29.63</P_14_1W>"), QStringLiteral("<P_14_1W>29.64</P_14_1W>"));
    importuj(zlyW, w);
    EXPECT_EQ(w.Odmowy, QStringList{QStringLiteral("Stawka 23%: VAT w złotych wychodzi 29.63 przy kursie 4.2935, a faktura podaje "
                                                   "P_14_1W = 29.64.")});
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
    // A gross invoice takes every row's gross price; a row with only a net price cannot be
    // one of its lines: the document says so.
    EXPECT_TRUE(w.Odmowy.contains(QStringLiteral("Wiersz 2 ma cenę netto i brutto w jednej fakturze: dokument ma jeden rodzaj cen.")))
        << w.Odmowy.join(u'\n').toStdString();
    EXPECT_EQ(d->Pozycja(0)->Cena(), KwotaKsef("10"));
    EXPECT_EQ(d->Pozycja(0)->StawkaVAT(), Currency());
    EXPECT_EQ(d->Pozycja(0)->IdStawkiKSEF(), QStringLiteral("zw"));
    // the line keeps the code as the GTU dictionary spells it
    EXPECT_EQ(d->Pozycja(0)->GTU(), QStringLiteral("GTU_05"));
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

    // A correction is read whole: its before-rows are the lines' state before it.
    auto k = importuj(probkaFA3(QStringLiteral("FA_3_Przykład_2.xml")), w);
    EXPECT_FALSE(w.Komunikaty.contains(QStringLiteral("nie może być importowana w ten sposób."))) << w.Komunikaty.toStdString();
    EXPECT_FALSE(w.Komunikaty.contains(QStringLiteral("Pominałęm wiersz")));
    ASSERT_EQ(k->IlePozycji(), 1);
    EXPECT_EQ(k->Pozycja(0)->CenaPrzedKorekta(), KwotaKsef("1626.01"));
    EXPECT_EQ(k->Pozycja(0)->Cena(), KwotaKsef("1463.41"));
    // A kind the program has no way to hold is still named.
    importuj(zamienRaz(probkaFA3(QStringLiteral("FA_3_Przykład_1.xml")), QStringLiteral("<RodzajFaktury>VAT"),
                       QStringLiteral("<RodzajFaktury>XYZ")), w);
    EXPECT_TRUE(w.Komunikaty.contains(QStringLiteral("Faktura w typie (XYZ) nie może być importowana w ten sposób.")));

    // No decree kind: shown as an error and cancelled.
    EXPECT_THROW(importuj(probkaFA3(QStringLiteral("FA_3_Przykład_1.xml")), w, td_), EAbort);
    ASSERT_EQ(komunikaty().size(), 1);
    EXPECT_TRUE(komunikaty()[0].startsWith(QStringLiteral("Faktura nie posiada typu dekretacji.")));

    // A class name that is no document.
    EXPECT_THROW(CreateZXMLKSEF(QStringLiteral("TDane"), tdSprzedaz, false, w, QString(), 0, QString(),
                                probkaFA3(QStringLiteral("FA_3_Przykład_1.xml"))),
                 Exception);
}

// The document's sale date: the file's P_6, else the end of its period, else, for a received
// invoice whose rows each give their own delivery date, the latest of the rows' dates (a sale
// keeps the rows' dates on its lines and writes no P_6 the file did not have).
TEST_F(CzytnikFA3, SaleDateFromTheInvoiceItsPeriodOrItsRows)
{
    const auto wiersz = [](int nr, const char* data) {
        return QStringLiteral("<FaWiersz><NrWierszaFa>%1</NrWierszaFa>%2<P_7>Towar</P_7><P_8B>1</P_8B><P_9A>10</P_9A>"
                              "<P_11>10</P_11><P_12>23</P_12></FaWiersz>")
            .arg(nr)
            .arg(data ? QStringLiteral("<P_6A>%1</P_6A>").arg(QString::fromLatin1(data)) : QString());
    };
    const QString sumy = QStringLiteral("<P_13_1>20</P_13_1><P_14_1>4.6</P_14_1><P_15>24.6</P_15>");
    const QString vat = QStringLiteral("<RodzajFaktury>VAT</RodzajFaktury>");
    struct Przypadek {
        const char* nazwa;
        QString fa;
        TDateTime data;
        bool tylkoZakup = false;   // the rows' rule: a received invoice only
    };
    const Przypadek przypadki[] = {
        {"P_6", QStringLiteral("<P_6>2026-05-20</P_6>") + sumy + vat + wiersz(1, "2026-05-02") + wiersz(2, "2026-05-28"),
         EncodeDateTime(2026, 5, 20)},
        {"okres", QStringLiteral("<OkresFa><P_6_Od>2026-05-01</P_6_Od><P_6_Do>2026-05-31</P_6_Do></OkresFa>") + sumy + vat +
                      wiersz(1, nullptr) + wiersz(2, nullptr),
         EncodeDateTime(2026, 5, 31)},
        {"daty wierszy", sumy + vat + wiersz(1, "2026-05-28") + wiersz(2, "2026-05-02"), EncodeDateTime(2026, 5, 28), true},
        {"data jednego wiersza", sumy + vat + wiersz(1, nullptr) + wiersz(2, "2026-05-12"), EncodeDateTime(2026, 5, 12), true},
        {"bez dat", sumy + vat + wiersz(1, nullptr) + wiersz(2, nullptr), 0},
    };
    for (const Przypadek& p : przypadki) {
        SCOPED_TRACE(p.nazwa);
        for (const auto& [klasa, dekretacja] : {std::pair{"TFaktura", tdSprzedaz}, std::pair{"TFaZakupowa", tdZakup}}) {
            SCOPED_TRACE(klasa);
            TWynikImportuFakturyKSEF w;
            auto d = CreateZXMLKSEF(QString::fromLatin1(klasa), dekretacja, false, w, QStringLiteral("{G}"), EncodeDateTime(2026, 6, 14),
                                    QStringLiteral("5261040828-20260614-0A1B2C3D4E5F-00"), fakturaZWierszy(p.fa));
            ASSERT_TRUE(d);
            EXPECT_TRUE(w.Odmowy.isEmpty()) << w.Odmowy.join(u'\n').toStdString();
            EXPECT_EQ(d->DataSprzedazy(), p.tylkoZakup && dekretacja == tdSprzedaz ? TDateTime(0) : p.data);
        }
    }
}

// The parties' addresses keep both lines and the country; the document states no term, form or
// payment the file does not give, whatever the program's defaults for new documents are.
TEST_F(CzytnikFA3, AddressesAsReadAndNothingInvented)
{
    UstawieniaCached.TerminPlatnosci = 14;
    UstawieniaCached.FormaPlatnosci = QStringLiteral("przelew");
    TWynikImportuFakturyKSEF w;
    const QString xml = zamienRaz(wlasna("rachunek_P11.xml"), QStringLiteral("<AdresL2>90-001 Łódź</AdresL2>"),
                                  QStringLiteral("<AdresL2>Osiedle Słoneczne, 90-001 Łódź</AdresL2>"));
    auto d = importuj(xml, w);
    ASSERT_TRUE(d);
    const TDane* s = d->Sprzedawca();
    EXPECT_EQ(s->Kraj(), QStringLiteral("PL"));
    EXPECT_EQ(s->Adres(), QStringLiteral("ul. Wodna 5"));
    EXPECT_EQ(s->Kod(), QStringLiteral("30-001"));
    EXPECT_EQ(s->Miasto(), QStringLiteral("Kraków"));
    // A second line that is no "postcode town" stays whole.
    EXPECT_EQ(d->Nabywca()->Adres(), QStringLiteral("ul. Chlebowa 12 lok. 3"));
    EXPECT_EQ(d->Nabywca()->Kod(), QString());
    EXPECT_EQ(d->Nabywca()->Miasto(), QStringLiteral("Osiedle Słoneczne, 90-001 Łódź"));
    // Written back: the same two lines.
    const TXMLFaktura x = BudujXMLKSEF(*d, true);
    ASSERT_TRUE(x.Przypisany());
    EXPECT_EQ(x.Podmiot1().Node(QStringLiteral("Adres")).Text(QStringLiteral("AdresL1")), QStringLiteral("ul. Wodna 5"));
    EXPECT_EQ(x.Podmiot1().Node(QStringLiteral("Adres")).Text(QStringLiteral("AdresL2")), QStringLiteral("30-001 Kraków"));
    EXPECT_EQ(x.Podmiot2().Node(QStringLiteral("Adres")).Text(QStringLiteral("AdresL2")),
              QStringLiteral("Osiedle Słoneczne, 90-001 Łódź"));

    // No term, no form, not paid: the file has none of them.
    auto bez = importuj(wlasna("uproszczona_P15.xml"), w);
    EXPECT_EQ(bez->TerminPlatnosci(), 0);
    EXPECT_EQ(bez->FormaPlatnosci(), QString());
    EXPECT_FALSE(bez->Rozliczona());
    EXPECT_EQ(bez->DataZaplaty(), 0);
    const TXMLFaktura xb = BudujXMLKSEF(*bez, true);
    ASSERT_TRUE(xb.Przypisany());
    EXPECT_EQ(xb.Fa().Node(QStringLiteral("Platnosc")).Ile(QStringLiteral("TerminPlatnosci")), 0);
    EXPECT_EQ(xb.Fa().Node(QStringLiteral("Platnosc")).Flag(QStringLiteral("Zaplacono")), 0);
    // A foreign address: the second line stays whole, the country as given.
    const QString obcy = zamienRaz(zamienRaz(wlasna("rachunek_P11.xml"), QStringLiteral("<KodKraju>PL</KodKraju>\r\n\t\t\t<AdresL1>ul. Chlebowa"),
                                             QStringLiteral("<KodKraju>DE</KodKraju>\r\n\t\t\t<AdresL1>ul. Chlebowa")),
                                   QStringLiteral("<AdresL2>90-001 Łódź</AdresL2>"), QStringLiteral("<AdresL2>10115 Berlin</AdresL2>"));
    auto o = importuj(obcy, w);
    EXPECT_EQ(o->Nabywca()->Kraj(), QStringLiteral("DE"));
    EXPECT_EQ(o->Nabywca()->Miasto(), QStringLiteral("10115 Berlin"));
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
