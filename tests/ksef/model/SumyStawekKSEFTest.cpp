// Rate kinds of a line and the per-rate sums of a document: recognition, error rows for a rate
// of no kind, corrections counted after minus before, rounding per entry and the summary text.
#include "FakturyKsefFixture.h"
#include "ksef/model/woxSumyStawekKSEF.h"

namespace {

using SumyStawekTest = FakturyKsefTest;

TEST(RodzajeStawekKSEF, RecognisedFromIdentifierOrRate)
{
    struct Case {
        const char* id;
        const char* stawka;
        TTypStawkiKSEF rodzaj;
    };
    const Case cases[] = {
        {"", "23", sk23_22},   {"", "22", sk23_22}, {"", "8", sk8_7},        {"", "7", sk8_7},
        {"", "5", sk5_3},      {"", "3", sk5_3},    {"", "4", sk4_taxi},     {"", "0", sk_},
        {"", "-1", sk_},       {"", "19", sk_},     {"", "10", sk_},         {"0 WDT", "23", sk0_WDT},
        {"0 WDT", "0", sk0_WDT}, {"23", "23", sk_}, {"0 KR", "0", sk0_KR},   {"zw", "0", skZwolniony},
        {"ZW", "0", sk_},      {"np II", "0", skNp2_UslugiUE}, {"OSS", "19", skOSS},
    };
    for (const Case& c : cases)
        EXPECT_EQ(TStawkaKSEF::Rozpoznaj(QString::fromUtf8(c.id), KwotaKsef(c.stawka)), c.rodzaj) << c.id << " " << c.stawka;
}

TEST_F(SumyStawekTest, LinesAddUpPerKindAndUnknownRatesAreErrors)
{
    auto d = faktura();
    linia(*d, "2", "100", "23");
    linia(*d, "1", "50", "22");
    linia(*d, "3", "10", "8");
    linia(*d, "1", "40", "0", "zw");
    linia(*d, "1", "70", "19");  // a rate of no Polish kind
    linia(*d, "1", "30", "0");   // 0 % without its KSeF identifier
    const TSumyStawekKSEF s = SumyStawekKSEF(*d);
    EXPECT_TRUE(s.Obliczone);
    EXPECT_EQ(s.IloscPozycji, 6);
    EXPECT_EQ(s.KodWaluty, QStringLiteral("PLN"));
    struct Oczekiwane {
        int rodzaj;
        const char* netto;
        const char* vat;
    };
    const Oczekiwane oczekiwane[] = {{sk23_22, "250", "57"}, {sk8_7, "30", "2.4"}, {skZwolniony, "40", "0"}};
    for (const Oczekiwane& o : oczekiwane) {
        SCOPED_TRACE(o.rodzaj);
        EXPECT_TRUE(s.Stawki[o.rodzaj].Uzyta);
        EXPECT_EQ(s.Stawki[o.rodzaj].Netto, KwotaKsef(o.netto));
        EXPECT_EQ(s.Stawki[o.rodzaj].VAT, KwotaKsef(o.vat));
        EXPECT_EQ(s.Stawki[o.rodzaj].NettoPLN, KwotaKsef(o.netto));
    }
    for (int k : {int(sk_), int(sk5_3), int(sk4_taxi), int(sk0_KR), int(skOSS)})
        EXPECT_FALSE(s.Stawki[k].Uzyta) << k;
    EXPECT_EQ(s.Razem.Netto, KwotaKsef("320"));
    EXPECT_EQ(s.Razem.VAT, KwotaKsef("59.4"));
    EXPECT_EQ(s.IloscBledow, 2);
    const QStringList bledy = s.Bledy.split(QStringLiteral("\r\n"));
    ASSERT_EQ(bledy.size(), 2);
    EXPECT_TRUE(bledy[0].startsWith(QStringLiteral("Nie rozpoznałem stawki VAT dla KSEF. Coś jest nie tak z danymi. 19")))
        << bledy[0].toStdString();
    const QString tekst = TekstSumStawekKSEF(s);
    EXPECT_TRUE(tekst.contains(QStringLiteral("2 błędy\r\n"))) << tekst.toStdString();
}

TEST_F(SumyStawekTest, RoundedPerEntryAfterAllLines)
{
    // Three lines of 0.10 net at 23 %: VAT 0.023 each. Summed first, the entry holds 0.07;
    // only a document that rounds VAT per line has 0.06.
    for (const auto& [naPozycje, vat] : {std::pair{false, "0.07"}, std::pair{true, "0.06"}}) {
        auto d = faktura();
        d->SetVATdlaKazdejPozycji(naPozycje);
        for (int i = 0; i < 3; ++i)
            linia(*d, "1", "0.10", "23");
        const TSumyStawekKSEF s = SumyStawekKSEF(*d);
        EXPECT_EQ(s.Stawki[sk23_22].VAT, KwotaKsef(vat)) << naPozycje;
        EXPECT_EQ(s.Stawki[sk23_22].Netto, KwotaKsef("0.30"));
    }
}

TEST_F(SumyStawekTest, UnchangedCorrectionHasNoUsedEntryButATotalRow)
{
    auto d = faktura();
    d->SetKorekta(true);
    TTowar* t = linia(*d, "2", "100", "23");
    t->SetIloscPrzedKorekta(KwotaKsef("2"));
    t->SetCenaPrzedKorekta(KwotaKsef("100"));
    t->SetStawkaVATPrzedKorekta(KwotaKsef("23"));
    const TSumyStawekKSEF s = SumyStawekKSEF(*d);
    for (int k = 0; k < LiczbaStawekKSEF; ++k)
        EXPECT_FALSE(s.Stawki[k].Uzyta) << k;
    EXPECT_EQ(s.Razem.Brutto, Currency());
    EXPECT_TRUE(TekstSumStawekKSEF(s).contains(QStringLiteral("RAZEM\t")));

    // A lower quantity counts after minus before at the current rate.
    t->SetIlosc(KwotaKsef("1"));
    const TSumyStawekKSEF mniej = SumyStawekKSEF(*d);
    EXPECT_EQ(mniej.Stawki[sk23_22].Netto, KwotaKsef("-100"));
    EXPECT_EQ(mniej.Stawki[sk23_22].VAT, KwotaKsef("-23"));
}

// A correction states the difference per rate (art. 106j ust. 2 pkt 5, as the FA(3) fields
// P_13_x/P_14_x describe it): what a line is after the correction adds to the kind of its rate,
// what it was before is taken off the kind of the rate it had then. Amounts worked by hand.
TEST_F(SumyStawekTest, CorrectionOfTheRateMovesTheAmountsBetweenKinds)
{
    struct Linia {
        const char* ilosc;
        const char* cena;
        const char* stawka;
        const char* id;
        const char* iloscPrzed;
        const char* cenaPrzed;
        const char* stawkaPrzed;
    };
    struct Wpis {
        TTypStawkiKSEF rodzaj;
        const char* netto;
        const char* vat;
    };
    struct Case {
        const char* nazwa;
        std::vector<Linia> linie;
        std::vector<Wpis> wpisy;  // every used entry
        const char* brutto;       // the correction's total
        int bledy;
    };
    const Case cases[] = {
        {"8 % na 23 %", {{"1", "100", "23", "", "1", "100", "8"}},
         {{sk23_22, "100", "23"}, {sk8_7, "-100", "-8"}}, "15", 0},
        {"23 % na 8 %", {{"1", "1000", "8", "", "1", "1000", "23"}},
         {{sk23_22, "-1000", "-230"}, {sk8_7, "1000", "80"}}, "-150", 0},
        {"stawka i ilość", {{"3", "50", "8", "", "2", "50", "23"}},
         {{sk23_22, "-100", "-23"}, {sk8_7, "150", "12"}}, "39", 0},
        // 22 % and 23 % are one kind: the difference stays in it
        {"22 % na 23 %", {{"1", "100", "23", "", "1", "100", "22"}}, {{sk23_22, "0", "1"}}, "1", 0},
        {"23 % na zwolnioną", {{"1", "100", "-1", "zw", "1", "100", "23"}},
         {{sk23_22, "-100", "-23"}, {skZwolniony, "100", "0"}}, "-23", 0},
        // an exempt or reverse-charge line corrected to 23 %: the old amounts come off the
        // kind of the marker rate, not off 23 %
        {"zwolniona na 23 %", {{"1", "100", "23", "", "1", "100", "-1"}},
         {{sk23_22, "100", "23"}, {skZwolniony, "-100", "0"}}, "23", 0},
        {"odwrotne obciążenie na 23 %", {{"1", "100", "23", "", "1", "100", "-4"}},
         {{sk23_22, "100", "23"}, {skOdwrotneKraj, "-100", "0"}}, "23", 0},
        // 0 % is domestic, intra-EU or export: with no corrected invoice to tell, reported
        {"0 % na 23 % bez faktury korygowanej", {{"1", "100", "23", "", "1", "100", "0"}}, {{sk23_22, "100", "23"}}, "23", 1},
        {"np na 8 % bez faktury korygowanej", {{"1", "100", "8", "", "1", "100", "-2"}}, {{sk8_7, "100", "8"}}, "8", 1},
        // a line the correction added has nothing before: no former kind is needed
        {"nowa linia", {{"1", "100", "23", "", "0", "0", "0"}}, {{sk23_22, "100", "23"}}, "123", 0},
        {"dwie linie",
         {{"1", "100", "23", "", "2", "100", "23"}, {"1", "200", "8", "", "1", "200", "5"}},
         {{sk23_22, "-100", "-23"}, {sk8_7, "200", "16"}, {sk5_3, "-200", "-10"}}, "-117", 0},
        // a former rate of no kind cannot be taken off anywhere: reported, not dropped in silence
        {"19 % na 8 %", {{"1", "100", "8", "", "1", "100", "19"}}, {{sk8_7, "100", "8"}}, "-11", 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.nazwa);
        auto d = faktura();
        d->SetKorekta(true);
        for (const Linia& l : c.linie) {
            TTowar* t = linia(*d, l.ilosc, l.cena, l.stawka, l.id);
            t->SetIloscPrzedKorekta(KwotaKsef(l.iloscPrzed));
            t->SetCenaPrzedKorekta(KwotaKsef(l.cenaPrzed));
            t->SetStawkaVATPrzedKorekta(KwotaKsef(l.stawkaPrzed));
        }
        const TSumyStawekKSEF s = SumyStawekKSEF(*d);
        bool uzyta[LiczbaStawekKSEF] = {};
        for (const Wpis& w : c.wpisy) {
            SCOPED_TRACE(TStawkaKSEF::Nazwa(w.rodzaj).toStdString());
            uzyta[w.rodzaj] = true;
            EXPECT_TRUE(s.Stawki[w.rodzaj].Uzyta);
            EXPECT_EQ(s.Stawki[w.rodzaj].Netto, KwotaKsef(w.netto));
            EXPECT_EQ(s.Stawki[w.rodzaj].VAT, KwotaKsef(w.vat));
            EXPECT_EQ(s.Stawki[w.rodzaj].NettoPLN, KwotaKsef(w.netto));
            EXPECT_EQ(s.Stawki[w.rodzaj].VATPLN, KwotaKsef(w.vat));
        }
        for (int k = 0; k < LiczbaStawekKSEF; ++k)
            if (!uzyta[k])
                EXPECT_FALSE(s.Stawki[k].Uzyta) << k;
        EXPECT_EQ(s.IloscBledow, c.bledy);
        if (c.bledy == 0) {
            EXPECT_EQ(s.Razem.Brutto, KwotaKsef(c.brutto));
            // the document's own totals (after minus before) say the same
            EXPECT_EQ(d->Sumy().Brutto, KwotaKsef(c.brutto));
        }
    }
}

// The report of a former 0 % whose kind cannot be told says so in words, naming the line.
TEST_F(SumyStawekTest, FormerZeroRateOfNoKnownKindIsReportedByName)
{
    auto d = faktura();
    d->SetKorekta(true);
    TTowar* t = linia(*d, "1", "100", "23");
    t->SetIloscPrzedKorekta(KwotaKsef("1"));
    t->SetCenaPrzedKorekta(KwotaKsef("100"));
    t->SetStawkaVATPrzedKorekta(KwotaKsef("0"));
    const TSumyStawekKSEF s = SumyStawekKSEF(*d);
    EXPECT_EQ(s.IloscBledow, 1);
    EXPECT_TRUE(s.Bledy.startsWith(QStringLiteral("Nie rozpoznałem stawki KSEF sprzed korekty pozycji Usługa księgowa za czerwiec")))
        << s.Bledy.toStdString();
    EXPECT_TRUE(s.Bledy.contains(QStringLiteral("krajowa, WDT albo eksportem"))) << s.Bledy.toStdString();
    for (int k : {int(sk0_KR), int(sk0_WDT), int(sk0_EX)})
        EXPECT_FALSE(s.Stawki[k].Uzyta) << k;
}

TEST_F(SumyStawekTest, SummaryRowsByContent)
{
    struct Case {
        const char* nazwa;
        std::vector<std::pair<const char*, const char*>> linie;  // rate, identifier
        QStringList oczekiwane;                                  // whole lines of the summary
    };
    const Case cases[] = {
        {"pusta",
         {},
         {QStringLiteral("Stawka\tNetto\tVAT\tBrutto"), QStringLiteral("Faktura będzie pusta. Nie ma żadnych pozycji."),
          QStringLiteral("VAT liczony od netto, od sumy faktury.")}},
        {"standardowe",
         {{"23", ""}, {"8", ""}},
         {QStringLiteral("To będzie faktura w standardowych stawkach VAT.")}},
        {"zwolniona",
         {{"0", "zw"}},
         {QStringLiteral("Faktura zawiera stawkę KSEF zwolniona. Pamiętaj o opisie zwolnienia w polach P_19ABC.")}},
        {"WDT i eksport",
         {{"0", "0 WDT"}, {"0", "0 EX"}},
         {QStringLiteral("Faktura zawiera stawkę KSEF 0% WDT UE. Kontrahent powinien być z UE. "
                         "Faktura zawiera stawkę KSEF 0% eksport poza UE. Kontrahent powinien być spoza UE.")}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.nazwa);
        auto d = faktura();
        for (const auto& [stawka, id] : c.linie)
            linia(*d, "1", "100", stawka, id);
        QStringList linie;
        ASSERT_TRUE(OpisSumStawekKSEF(SumyStawekKSEF(*d), linie));
        if (c.linie.empty())
            EXPECT_EQ(linie, c.oczekiwane);
        for (const QString& o : c.oczekiwane)
            EXPECT_TRUE(linie.contains(o)) << linie.join(QStringLiteral(" | ")).toStdString();
    }
    QStringList nic;
    EXPECT_FALSE(OpisSumStawekKSEF(TSumyStawekKSEF(), nic));
    EXPECT_TRUE(TekstSumStawekKSEF(TSumyStawekKSEF()).isEmpty());
}

TEST_F(SumyStawekTest, ForeignCurrencyKeepsBothAmountsAndItsHeader)
{
    auto d = faktura();
    d->SetWaluta(978);
    d->SetKurs(KwotaKsef("4.25"));
    linia(*d, "1", "100", "23");
    const TSumyStawekKSEF s = SumyStawekKSEF(*d);
    EXPECT_TRUE(s.Walutowa);
    EXPECT_EQ(s.KodWaluty, QStringLiteral("EUR"));
    EXPECT_EQ(s.Stawki[sk23_22].Netto, KwotaKsef("100"));
    EXPECT_EQ(s.Stawki[sk23_22].VAT, KwotaKsef("23"));
    EXPECT_EQ(s.Stawki[sk23_22].VATPLN, KwotaKsef("97.75"));
    QStringList linie;
    ASSERT_TRUE(OpisSumStawekKSEF(s, linie));
    EXPECT_EQ(linie.value(0), QStringLiteral("Stawka\tNetto EUR\tVAT EUR\tVAT PLN\tBrutto EUR"));
    EXPECT_TRUE(linie.value(1).startsWith(QStringLiteral("23=100\t23\t"))) << linie.value(1).toStdString();
}

} // namespace
