// The per-rate row: its print variables and summary text, the value columns by pricing, the
// captions and the columns of the printed per-rate table.
#include "DokumentyFixture.h"

#include "core/woxKwoty.h"
#include "core/woxStrings.h"
#include "documents/woxPodsumowanieStawek.h"

namespace {

class PodsumowanieStawekTest : public DokumentyTest {};

// One line of quantity 1 at net 100.00 with 23% gives VAT 23 and gross 123, the three amounts
// checked below in the variables and in the summary text.
TEST_F(PodsumowanieStawekTest, ZmienneITekstWiersza)
{
    auto f = nowy();
    linia(*f, "1", "100.00", "23");
    TPodsumowanieStawek* r = f->Stawka(0);
    ASSERT_NE(r, nullptr);
    TWoxStrings zmienne;
    r->DodajZmienneZPrefiksem(zmienne, QStringLiteral("STAWKA1"));
    // The variables are read by position, so their order counts as well as their number: the rate,
    // net, VAT and gross come first, the purchase total before correction is last at index 11.
    ASSERT_EQ(zmienne.Count(), 12);
    EXPECT_EQ(zmienne.Strings(0), QStringLiteral("STAWKA1-STAWKA=23%"));
    EXPECT_EQ(zmienne.Strings(1), QStringLiteral("STAWKA1-NETTO=") + ZlotyText(false, Kw("100")));
    EXPECT_EQ(zmienne.Strings(2), QStringLiteral("STAWKA1-KWOTA=") + ZlotyText(false, Kw("23")));
    EXPECT_EQ(zmienne.Strings(3), QStringLiteral("STAWKA1-BRUTTO=") + ZlotyText(false, Kw("123")));
    EXPECT_TRUE(zmienne.Strings(11).startsWith(QStringLiteral("STAWKA1-PRZEDKOREKTA-SUMA-CEN-ZAKUPU=")));
    EXPECT_EQ(r->GetNazwaObiektu(), QStringLiteral("brutto ") + ZlotyText(false, Kw("123")) + QStringLiteral(" = netto ") +
                                        ZlotyText(false, Kw("100")) + QStringLiteral(" + ") + ZlotyText(false, Kw("23")) +
                                        QStringLiteral(" VAT"));
    EXPECT_EQ(r->Wartosc(), Kw("100"));
    f->SetWgCenBrutto(true);
    // The row is fetched again after the switch to gross prices, so the test does not rely on the
    // old pointer. The two values swap: the leading one is now gross and the second one net.
    r = f->Stawka(0);
    EXPECT_EQ(r->Wartosc(), r->Brutto);
    EXPECT_EQ(r->DrugaWartosc(), r->Netto);
}

TEST_F(PodsumowanieStawekTest, LiteraStawki)
{
    // The letter depends on the row's rate alone, so a bare row without a document is enough; -1
    // is a rate code here, not a percentage.
    TPodsumowanieStawek r;
    r.StawkaVAT = Kw("-1");
    EXPECT_EQ(r.LiteraVAT(), QStringLiteral("E"));
    r.StawkaVAT = Kw("8");
    EXPECT_EQ(r.LiteraVAT(), QStringLiteral("B"));
}

TEST_F(PodsumowanieStawekTest, KolumnyTabeliWalutowej)
{
    auto f = nowy();
    f->SetWaluta(22);
    f->SetKurs(Kw("4.30"));
    linia(*f, "1", "100.00", "0");
    QVector<TKolumnaStawek> k = KolumnyTabeliStawek(*f);
    // Four columns in złoty come first, at 0 to 3, then three in the currency at 4 to 6. Omitted
    // columns stay in the vector with their flag set, so the indexes do not move.
    ASSERT_EQ(k.size(), 7);
    EXPECT_EQ(k[0].Naglowek, QStringLiteral("stawka VAT"));
    EXPECT_EQ(k[1].Naglowek, QStringLiteral("suma netto zł"));
    EXPECT_EQ(k[4].Wlasciwosc, QStringLiteral("WalutaWartosc"));
    EXPECT_EQ(k[4].Naglowek, QStringLiteral("suma netto EUR"));
    EXPECT_TRUE(k[4].Pominieta);
    EXPECT_TRUE(k[5].Pominieta) << "no VAT on the document: the currency VAT column stays out";
    EXPECT_TRUE(k[6].Pominieta);

    linia(*f, "1", "100.00", "23");
    k = KolumnyTabeliStawek(*f);
    EXPECT_FALSE(k[5].Pominieta);
    EXPECT_TRUE(k[4].Pominieta);
    opcja(161, true);
    k = KolumnyTabeliStawek(*f);
    EXPECT_FALSE(k[4].Pominieta) << "full conversion shows every currency column";

    auto zl = nowy();
    zl->SetWgCenBrutto(true);
    k = KolumnyTabeliStawek(*zl);
    // Option 161 is still on here, yet a document without a foreign currency has just the four
    // columns, and their captions carry no currency.
    ASSERT_EQ(k.size(), 4);
    EXPECT_EQ(k[1].Naglowek, QStringLiteral("suma brutto"));
    EXPECT_EQ(k[2].Naglowek, QStringLiteral("kwota VAT"));
    EXPECT_EQ(k[3].Format, QStringLiteral("pfCurr00"));
}

} // namespace
