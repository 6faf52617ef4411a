// The JPK_V7 declaration of a VAT month: each field computed from the entries in whole złoty,
// the results gated in a quarter's first two months, the refresh into the stored fields (a
// quarter gathered into its third month), the comparison of the two, P_51 never below zero,
// the fixed-asset booking kinds, and the JPK structure names and file names of a month.
#include "PodatkiFixture.h"
#include "WartosciOpublikowane.h"

#include "core/woxDefs.h"
#include "core/woxKalendarz.h"

#include <QVector>

namespace {

using DeklaracjaVATTest = PodatkiTest;

TEST_F(DeklaracjaVATTest, PolaZWpisowWCalychZlotych)
{
    TMiesiacVAT* m = miesiac(2026, 4);
    wpis(m, 8, "100.50", "23.12");
    EXPECT_EQ(m->PoleWyliczone(19), Zl("101"));
    EXPECT_EQ(m->PoleWyliczone(20), Zl("23"));
    wpis(m, 8, "100.50", "23.12");
    EXPECT_EQ(m->PoleWyliczone(19), Zl("201")) << "201.00 summed before rounding";
    EXPECT_EQ(m->PoleWyliczone(20), Zl("46")) << "46.24";

    // FP as a whole word keeps an entry out of every field; a row is not tested for it.
    wpis(m, 8, "1000", "230", QStringLiteral("FP GTU_01"));
    wpis(m, 8, "10", "2.30", QStringLiteral("FPX"));
    TWpisVAT* anulowany = wpis(m, 8, "5000", "1150");
    anulowany->SetAnulowany(true);
    TWierszVAT* usuniety = wiersz(m, {{kv19, "7000"}});
    usuniety->SetUsuniety(true);
    wiersz(m, {{kv19, "0.40"}, {kv20, "0.10"}}, QStringLiteral("FP"));
    EXPECT_EQ(m->PoleWyliczone(19), Zl("211")) << "201 + 10 (FPX) + 0.40 (row)";
    EXPECT_EQ(m->PoleWyliczone(20), Zl("49")) << "46.24 + 2.30 + 0.10 = 48.64";
}

TEST_F(DeklaracjaVATTest, SumyJednymPrzebiegiemRowneSumomPolePoPolu)
{
    TMiesiacVAT* m = miesiac(2026, 4);
    for (int rodzaj : {1, 3, 5, 6, 8, 11, 14, 15, 18, 20, 21, 24, 25, 29, 30, 31})
        wpis(m, rodzaj, "100.50", "23.12");
    wpis(m, 8, "1000", "230", QStringLiteral("FP GTU_01"));
    wpis(m, 11, "10", "2.30", QStringLiteral("GTU_12"));
    wpis(m, 8, "5000", "1150")->SetAnulowany(true);
    wiersz(m, {{kv19, "7000"}, {kv20, "1610"}})->SetUsuniety(true);
    wiersz(m, {{kv19, "0.40"}, {kv20, "0.10"}, {kv42, "12.49"}, {kv43, "2.87"}}, QStringLiteral("FP"));
    m->UstawPoleZapisane(52, Zl("7"));

    QVector<Currency> poleZaPolem;
    for (int pole : TMiesiacVAT::PolaDeklaracji())
        poleZaPolem << m->PoleWyliczone(pole);
    {
        const TMiesiacVAT::TSumyJednymPrzebiegiem sumy(*m);
        const TMiesiacVAT::TSumyJednymPrzebiegiem zagniezdzone(*m);
        int i = 0;
        for (int pole : TMiesiacVAT::PolaDeklaracji())
            EXPECT_EQ(m->PoleWyliczone(pole), poleZaPolem[i++]) << "P_" << pole;
    }
    // Once the pass is over, the register is read afresh.
    wpis(m, 8, "100", "23");
    EXPECT_EQ(m->PoleWyliczone(19), poleZaPolem[TMiesiacVAT::PolaDeklaracji().indexOf(19)] + Zl("100"));
    m->AktualizujPolaJPK();
    EXPECT_FALSE(m->PolaJPKNiezgodne());
}

TEST_F(DeklaracjaVATTest, ZaokraglenieDoZlotychPolowkiWGore)
{
    // art. 63 § 1 of the tax ordinance: an ending of 50 grosze or more raises the amount to the
    // full złoty, a negative one (a correction's month) by its size
    for (auto [kwota, wynik] : {std::pair{"2.5", "3"}, {"-2.5", "-3"}, {"2.49", "2"}, {"-2.49", "-2"}, {"-2.51", "-3"},
                                {"0.5", "1"}, {"-57.50", "-58"}})
        EXPECT_EQ(ZaokraglijDoZlotych(Zl(kwota)), Zl(wynik)) << kwota;
    TMiesiacVAT* m = miesiac(2026, 4);
    wpis(m, 1, "-2.5", "0");
    EXPECT_EQ(m->PoleWyliczone(10), Zl("-3"));
}

TEST_F(DeklaracjaVATTest, RodzajeKsiegowaniaZasilajaSwojePola)
{
    struct Przypadek {
        int rodzaj;
        std::initializer_list<int> netto;
        std::initializer_list<int> vat;
    };
    // Kinds 29 to 31 feed every field their register rows carry; 0, 16, 17, 27, 28 feed none. A
    // tax the buyer accounts for himself is deducted with it: imports of services from outside
    // the EU (13, 15) in P_27/P_28, from EU taxpayers (14) in P_29/P_30, an import of goods under
    // art. 33a in P_25/P_26, the reverse charge in P_31/P_32, each with P_42/P_43.
    const Przypadek przypadki[] = {
        {1, {10}, {}},           {3, {11, 12}, {}},          {5, {13, 14}, {}},        {6, {15}, {16}},
        {11, {23, 42}, {24, 43}}, {12, {25, 42}, {26, 43}},   {13, {27, 42}, {28, 43}}, {14, {29, 42}, {30, 43}},
        {15, {27, 42}, {28, 43}}, {20, {31, 42}, {32, 43}},
        {21, {}, {33}},          {24, {}, {36}},             {25, {}, {44}},           {18, {40}, {41}},
        {29, {27, 40}, {28, 41}}, {30, {29, 40}, {30, 41}},   {31, {23, 40}, {24, 41}}, {0, {}, {}},
        {16, {}, {}},            {27, {}, {}},
    };
    for (const Przypadek& p : przypadki) {
        TMiesiacVAT m;
        m.PubSetMiesiac(EncodeDateTime(2026, 4, 1));
        auto* w = new TWpisVAT();
        w->UstawRodzaj(p.rodzaj);
        w->SetNetto(Zl("100"));
        w->SetVAT(Zl("23"));
        m.Wpisy()->AddItem(w);
        for (int pole : TMiesiacVAT::PolaDeklaracji()) {
            if (pole == 37 || pole == 38 || pole >= 48 || pole == 39)
                continue;
            const bool n = std::find(p.netto.begin(), p.netto.end(), pole) != p.netto.end();
            const bool v = std::find(p.vat.begin(), p.vat.end(), pole) != p.vat.end();
            EXPECT_EQ(m.PoleWyliczone(pole), n ? Zl("100") : v ? Zl("23") : Currency()) << "kind " << p.rodzaj << " P_" << pole;
        }
    }
}

TEST_F(DeklaracjaVATTest, OdswiezenieMiesieczneIPorownanie)
{
    TMiesiacVAT* m = miesiac(2026, 4);
    wpis(m, 8, "1000", "230");
    EXPECT_TRUE(m->PolaJPKNiezgodne());
    m->AktualizujPolaJPK();
    struct Oczekiwane {
        int pole;
        const char* kwota;
    };
    for (const Oczekiwane& o : {Oczekiwane{19, "1000"}, {20, "230"}, {37, "1000"}, {38, "230"}, {48, "0"}, {51, "230"},
                                {53, "0"}, {62, "0"}, {39, "0"}})
        EXPECT_EQ(m->PoleZapisane(o.pole), Zl(o.kwota)) << "P_" << o.pole;
    QString lista;
    EXPECT_FALSE(m->PolaJPKNiezgodne(&lista));
    EXPECT_TRUE(lista.isEmpty());
    EXPECT_TRUE(m->KwotyZgodne());

    wpis(m, 8, "100", "23");
    EXPECT_TRUE(m->PolaJPKNiezgodne(&lista));
    EXPECT_EQ(lista, QStringLiteral("19, 20, 37, 38, 51"));
    EXPECT_FALSE(m->KwotyZgodne());

    // A closed month keeps its stored declaration.
    odpowiedzi({true});
    m->Zamknij();
    EXPECT_EQ(m->PoleZapisane(19), Zl("1100")) << "closing refreshes first";
    wpis(m, 8, "100", "23");
    m->AktualizujPolaJPK();
    EXPECT_EQ(m->PoleZapisane(19), Zl("1100"));
}

TEST_F(DeklaracjaVATTest, P51NigdyPonizejZera)
{
    TMiesiacVAT* m = miesiac(2026, 4);
    wpis(m, 8, "1000", "230");
    m->UstawPoleZapisane(49, Zl("200"));
    m->UstawPoleZapisane(50, Zl("100"));
    EXPECT_EQ(m->PoleWyliczone(51), Currency()) << "reliefs over the tax leave 0, not -70";
    m->UstawPoleZapisane(50, Zl("10"));
    EXPECT_EQ(m->PoleWyliczone(51), Zl("20"));
}

TEST_F(DeklaracjaVATTest, NadwyzkaZPrzeniesieniem)
{
    TMiesiacVAT* marzec = miesiac(2026, 3);
    marzec->UstawPoleZapisane(62, Zl("500"));
    TMiesiacVAT* kwiecien = miesiac(2026, 4);
    wpis(kwiecien, 8, "1300", "300");
    kwiecien->UstawPoleZapisane(52, Zl("7"));
    kwiecien->UstawPoleZapisane(54, Zl("50"));
    EXPECT_EQ(kwiecien->PoleWyliczone(39), Zl("500"));
    kwiecien->AktualizujPolaJPK();
    EXPECT_EQ(kwiecien->PoleZapisane(39), Zl("500"));
    EXPECT_EQ(kwiecien->PoleZapisane(48), Zl("500")) << "P_48 takes the stored P_39";
    EXPECT_EQ(kwiecien->PoleZapisane(51), Currency());
    EXPECT_EQ(kwiecien->PoleZapisane(53), Zl("207"));
    EXPECT_EQ(kwiecien->PoleZapisane(62), Zl("157"));
}

TEST_F(DeklaracjaVATTest, PierwszyMiesiacTworzyPoprzedniPrzyOdczycieP39)
{
    TMiesiacVAT* m = miesiac(2026, 4);
    EXPECT_EQ(ileMiesiecy(), 1);
    EXPECT_EQ(m->PoleWyliczone(39), Currency());
    EXPECT_EQ(ileMiesiecy(), 2);
    EXPECT_NE(TMiesiacVAT::MiesiacRoku(2026, 3), nullptr);
}

TEST_F(DeklaracjaVATTest, KwartalZbieranyWTrzecimMiesiacu)
{
    TMiesiacVAT* grudzien = miesiac(2025, 12);
    grudzien->UstawPoleZapisane(62, Zl("50"));
    TMiesiacVAT* q[3] = {miesiac(2026, 1), miesiac(2026, 2), miesiac(2026, 3)};
    for (TMiesiacVAT* m : q) {
        m->SetKwartalny(true);
        wpis(m, 8, "434.78", "100");
    }
    // The first two months: results gated, stored zeros but for the carried amounts.
    EXPECT_EQ(q[1]->PoleWyliczone(20), Zl("100")) << "a gated month still shows its own sums";
    for (int pole : {37, 38, 48, 51})
        EXPECT_EQ(q[1]->PoleWyliczone(pole), Currency()) << "P_" << pole;
    q[0]->AktualizujPolaJPK();
    q[1]->AktualizujPolaJPK();
    EXPECT_EQ(q[0]->PoleZapisane(39), Zl("50"));
    EXPECT_EQ(q[0]->PoleZapisane(62), Currency());
    EXPECT_EQ(q[1]->PoleZapisane(39), q[0]->PoleZapisane(62));
    EXPECT_EQ(q[1]->PoleZapisane(20), Currency());
    EXPECT_TRUE(q[1]->PolaJPKPuste());

    q[2]->AktualizujPolaJPK();
    EXPECT_EQ(q[2]->PoleZapisane(20), Zl("300"));
    EXPECT_EQ(q[2]->PoleZapisane(19), Zl("1305")) << "435 three times";
    EXPECT_EQ(q[2]->PoleZapisane(37), Zl("1305"));
    EXPECT_EQ(q[2]->PoleZapisane(38), Zl("300"));
    EXPECT_EQ(q[2]->PoleZapisane(39), Zl("50")) << "December's carry, through January";
    EXPECT_EQ(q[2]->PoleZapisane(48), Zl("50"));
    EXPECT_EQ(q[2]->PoleZapisane(51), Zl("250"));
    EXPECT_FALSE(q[2]->PolaJPKPuste());
    EXPECT_TRUE(q[2]->PolaJPKNiezgodne()) << "the quarter differs from the month's own values";
}

// P_68 and P_69 state again the base and tax lowered by the creditor's bad-debt corrections
// (art. 89a ust. 1): the rows marked as such with a lowered amount; a marked row raising them
// after the payment (ust. 4) and a plain correction are none. The schema takes them at most 0.
TEST_F(DeklaracjaVATTest, KorektyZlychDlugowWP68IP69)
{
    TMiesiacVAT* m = miesiac(2026, 5);
    wiersz(m, {{kv19, "-400.00"}, {kv20, "-92.00"}})->SetKorektaPodstawyOpodt(true);
    wiersz(m, {{kv17, "-100.40"}, {kv18, "-8.03"}})->SetKorektaPodstawyOpodt(true);
    wiersz(m, {{kv19, "200.00"}, {kv20, "46.00"}})->SetKorektaPodstawyOpodt(true);   // paid after all
    wiersz(m, {{kv19, "-300.00"}, {kv20, "-69.00"}});                              // a price lowered
    TWierszVAT* usuniety = wiersz(m, {{kv19, "-1000.00"}, {kv20, "-230.00"}});
    usuniety->SetKorektaPodstawyOpodt(true);
    usuniety->SetUsuniety(true);
    m->AktualizujPolaJPK();
    // −400 − 100,40 = −500,40 → −500; −92 − 8,03 = −100,03 → −100
    EXPECT_EQ(m->PoleZapisane(68), Zl("-500"));
    EXPECT_EQ(m->PoleZapisane(69), Zl("-100"));
    // the register's own fields take every row: −400 + 200 − 300 = −500 and −92 + 46 − 69 = −115
    EXPECT_EQ(m->PoleZapisane(19), Zl("-500"));
    EXPECT_EQ(m->PoleZapisane(20), Zl("-115"));

    // a quarter states them in its third month, for the three months
    TMiesiacVAT* q[3] = {miesiac(2026, 7), miesiac(2026, 8), miesiac(2026, 9)};
    for (TMiesiacVAT* k : q)
        k->SetKwartalny(true);
    wiersz(q[0], {{kv19, "-1000.00"}, {kv20, "-230.00"}})->SetKorektaPodstawyOpodt(true);
    wiersz(q[2], {{kv15, "-60.00"}, {kv16, "-3.00"}})->SetKorektaPodstawyOpodt(true);
    for (TMiesiacVAT* k : q)
        k->AktualizujPolaJPK();
    EXPECT_EQ(q[0]->PoleZapisane(68), Currency()) << "a quarter's first month states nothing";
    EXPECT_EQ(q[2]->PoleZapisane(68), Zl("-1060"));
    EXPECT_EQ(q[2]->PoleZapisane(69), Zl("-233"));
}

TEST_F(DeklaracjaVATTest, NazwyJPKIPlikow)
{
    struct Przypadek {
        int rok, mm;
        bool kwartalny;
        TWersjaJPK_V7 wersja;
        const char* typ;
    };
    const Przypadek przypadki[] = {
        {2019, 12, false, jpkv7_, "JPK_VAT"},
        {2020, 9, false, jpkv7_v2, "JPK_VAT"},
        {2020, 10, true, jpkv7_v2, "JPK_V7K (2)"},
        {2026, 1, false, jpkv7_v2, "JPK_V7M (2)"},
        {2026, 2, false, jpkv7_v3, "JPK_V7M (3)"},
    };
    for (const Przypadek& p : przypadki) {
        TMiesiacVAT m;
        m.PubSetMiesiac(EncodeDateTime(p.rok, p.mm, 1));
        m.SetKwartalny(p.kwartalny);
        EXPECT_EQ(m.WersjaJPK(), p.wersja) << p.rok << "-" << p.mm;
        EXPECT_EQ(m.TypJPK(), QString::fromLatin1(p.typ)) << p.rok << "-" << p.mm;
    }
    TMiesiacVAT maj;
    maj.PubSetMiesiac(EncodeDateTime(2026, 5, 1));
    maj.SetKwartalny(true);
    maj.PubSetKorekta(true);
    EXPECT_TRUE(maj.PlikFiskalny().endsWith(QStringLiteral("/2026-05/JPK_V7K (3)_20260501_20260531_KOREKTA.xml")))
        << maj.PlikFiskalny().toStdString();
    maj.PubSetKorekta(false);
    maj.PubSetKorygowany(true);
    maj.SetKwartalny(false);
    EXPECT_TRUE(maj.PlikFiskalny().endsWith(QStringLiteral("JPK_V7M (3)_20260501_20260531_Korygowany.xml")));
}

TEST_F(DeklaracjaVATTest, SumaRO)
{
    TMiesiacVAT* m = miesiac(2026, 4);
    wpis(m, 22, "0", "40.40", QStringLiteral("RO"));
    wiersz(m, {{kv20, "10.20"}}, QStringLiteral("GTU_01 RO"));
    wpis(m, 8, "100", "23", QStringLiteral("ROX"));
    EXPECT_EQ(m->SumaRO(), Zl("51"));
}

} // namespace

namespace {

TEST_F(DeklaracjaVATTest, ZaplataPodatkuBezDatyDostajeTermin)
{
    TMiesiacVAT* m = miesiac(2026, 4);
    wpis(m, 8, "1000", "230");
    QString tytul, znacznik, etykietaDaty;
    bool zaznacz = true;
    TDateTime wpisana = 0;
    bool ok = true;
    bool przed = true;
    RejestrVATHooks.ZaplataPodatku = [&](const QString& t, const QString& z, bool& zaplacony, const QString& d,
                                         TDateTime& data) {
        tytul = t;
        znacznik = z;
        etykietaDaty = d;
        przed = zaplacony;
        zaplacony = zaznacz;
        data = wpisana;
        return ok;
    };
    ASSERT_TRUE(m->ZaplataPodatku());
    EXPECT_FALSE(przed) << "the tick starts from the month";
    EXPECT_EQ(tytul, QStringLiteral("Zapłata podatku za kwiecień 2026"));
    EXPECT_TRUE(znacznik.startsWith(QStringLiteral("Podatek zapłacony (230")));
    EXPECT_EQ(etykietaDaty, QStringLiteral("Data zapłaty (25-05-2026)"));
    EXPECT_TRUE(m->PodatekZaplacony());
    EXPECT_EQ(m->DataZaplatyPodatku(), EncodeDateTime(2026, 5, 25)) << "ticked without a date: the due day";

    ok = false;
    zaznacz = false;
    EXPECT_FALSE(m->ZaplataPodatku());
    EXPECT_TRUE(przed);
    EXPECT_TRUE(m->PodatekZaplacony()) << "a cancel changes nothing";
}

// The month's subtotals, as the VAT register's list and the declaration print read them.
TEST_F(DeklaracjaVATTest, SumyCzastkoweMiesiacaSaOpublikowane)
{
    TMiesiacVAT* m = miesiac(2026, 4);
    wpis(m, 8, "100.50", "23.12");
    SprawdzOpublikowane(*m, {
        {"Miesieczny_EwidencjaNalezny", TPropKind::Currency, QVariant::fromValue(m->Miesieczny_EwidencjaNalezny())},
        {"Miesieczny_PodatekNalezny", TPropKind::Currency, QVariant::fromValue(Zl("23"))},
        {"Miesieczny_EwidencjaNaliczony", TPropKind::Currency, QVariant::fromValue(m->Miesieczny_EwidencjaNaliczony())},
        {"Miesieczny_PodatekNaliczony", TPropKind::Currency, QVariant::fromValue(m->Miesieczny_PodatekNaliczony())},
    });
}

} // namespace
