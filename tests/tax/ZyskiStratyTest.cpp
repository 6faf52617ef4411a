// Profit and loss of a period's sales lines: the markup percentage without a purchase value,
// rows by goods (linked lines by their goods record, the rest by EAN, an empty EAN being one
// code), by document and by group, the period and the deleted invoices, and the chart's points
// (none for two lines, always in date order).
#include "PodatkiFixture.h"

#include "core/woxKalendarz.h"
#include "documents/woxDef_Towary.h"
#include "store/woxBazaX1.h"
#include "tax/woxZyskiStraty.h"

#include <memory>

namespace {

TDateTime zyskDzien(int r, int m, int d) { return EncodeDateTime(r, m, d); }

// One sales line as plain text. An empty guid means a line not linked to a goods record, an empty
// ean a line without a code, and a colon in grupa separates the group from the subgroup.
struct ZyskPozycja {
    const char* nazwa;
    const char* ean;
    const char* guid;
    const char* grupa;
    const char* cena;
    const char* zakup;
};

class ZyskiStratyTest : public PodatkiTest {
protected:
    TFaktura* sprzedaz(TDateTime data, const QString& numer, std::initializer_list<ZyskPozycja> pozycje)
    {
        auto* f = new TFaktura();
        f->SetNumer(numer);
        f->SetDataWystawienia(data);
        f->SetDataSprzedazy(data);
        f->Nabywca()->SetFirma(QStringLiteral("Żółw Sp. z o.o."));
        for (const ZyskPozycja& p : pozycje) {
            auto* t = new TTowar(0, f);
            // Names and groups contain Polish letters and must be read as UTF-8; the codes and
            // record links are plain ASCII, for which Latin-1 is enough.
            t->SetNazwa(QString::fromUtf8(p.nazwa));
            t->SetEAN(QString::fromLatin1(p.ean));
            t->SetGUID_Magazynu(QString::fromLatin1(p.guid));
            t->SetGrupa(QString::fromUtf8(p.grupa));
            t->SetIlosc(Zl("1"));
            t->SetCena(Zl(p.cena));
            t->SetCenaZakupu(Zl(p.zakup));
            t->SetStawkaVAT(Zl("23"));
            f->DodajPozycje(t);
        }
        BazaFaktur()->AddItem(f);
        return f;
    }
    // March: two invoices; a linked chair twice, an unlinked chair by EAN, two lines without EAN.
    void marzec()
    {
        // The later invoice is stored first, so the order of storage differs from the order of
        // dates and a lack of sorting would show. Sales are 150 + 10 = 160 here and 160 + 120 + 5
        // = 285 below, 445 together.
        sprzedaz(zyskDzien(2026, 3, 20), QStringLiteral("FV/2"),
                 {{"Krzesło", "590001", "G-KRZ", "Meble:Krzesła", "150", "100"},
                  {"Śruby", "", "", "Drobne", "10", "0"}});
        sprzedaz(zyskDzien(2026, 3, 5), QStringLiteral("FV/1"),
                 {{"Krzesło", "590001", "G-KRZ", "Meble:Krzesła", "160", "100"},
                  {"Krzesło bez karty", "590001", "", "Meble:Krzesła", "120", "90"},
                  {"Kołki", "", "", "Drobne", "5", "2"}});
        // outside the period, and a deleted invoice inside it
        sprzedaz(zyskDzien(2026, 4, 1), QStringLiteral("FV/3"), {{"Stół", "590002", "G-STO", "Meble:Stoły", "500", "300"}});
        sprzedaz(zyskDzien(2026, 3, 10), QStringLiteral("FV/X"), {{"Stół", "590002", "G-STO", "Meble:Stoły", "500", "300"}})
            ->SetUsuniety(true);
    }
    QList<TTowar*> pozycje(const TUstawieniaZysku& u)
    {
        // Besides returning the lines, the call fills the map from line to invoice. The rows and
        // chart points need that map, so this has to run before they are worked out.
        return PozycjeSprzedazy(zyskDzien(2026, 3, 1), zyskDzien(2026, 3, 31), QString(), u, dokumenty);
    }
    // Owns the rows, which come back as raw pointers, and frees them even when an assertion leaves
    // the test early. A copy would delete the same rows twice, so keep it as a local.
    struct Wiersze {
        QList<TWierszZysku*> w;
        ~Wiersze() { qDeleteAll(w); }
    };
    QHash<TTowar*, TFaktura*> dokumenty;
};

TEST_F(ZyskiStratyTest, MarzaBezWartosciZakupuToZero)
{
    TWierszZysku w;
    w.Sprzedaz = Zl("10");
    EXPECT_EQ(w.Marza(), 0.0);
    w.Zakup = Zl("3");
    // The percentage is the profit over the purchase value, rounded to four places: 7 / 3 gives
    // 233.3333. With no purchase value the result is zero, not a division by zero.
    EXPECT_DOUBLE_EQ(w.Marza(), 233.3333);
    EXPECT_EQ(w.Narzut(), Zl("7"));
}

struct GrupowanieCase {
    const char* opis;
    TUstawieniaZysku u;
    // the rows as name-or-group and sales
    QList<QPair<QString, Currency>> wiersze;
};

TEST_F(ZyskiStratyTest, GrupowaniePoTowarzeDokumencieIGrupie)
{
    marzec();
    // The linked chairs give 150 + 160 = 310. By EAN the unlinked chair joins them through the
    // shared code, which makes 430, and the two lines without a code add up to 10 + 5 = 15. The
    // April invoice and the deleted one would each add 500 to a total.
    const GrupowanieCase przypadki[] = {
        {"nothing ticked: one row", {}, {{QString(), Zl("445")}}},
        {"goods linked by GUID only: unlinked lines are gone",
         {.Towar = true, .TylkoGUID = true},
         {{QStringLiteral("Krzesło"), Zl("310")}}},
        {"goods by EAN: the chairs share theirs, the empty EAN is one row",
         {.Towar = true},
         {{QStringLiteral("Krzesło"), Zl("430")}, {QStringLiteral("Śruby"), Zl("15")}}},
        {"groups", {.Grupa = true}, {{QStringLiteral("Meble"), Zl("430")}, {QStringLiteral("Drobne"), Zl("15")}}},
        {"documents", {.Dokument = true}, {{QStringLiteral("FV/1"), Zl("285")}, {QStringLiteral("FV/2"), Zl("160")}}},
    };
    for (const GrupowanieCase& c : przypadki) {
        Wiersze r{WierszeZysku(pozycje(c.u), dokumenty, c.u)};
        QList<QPair<QString, Currency>> jest;
        // The label follows the ticked option, with an empty text when nothing is ticked. The
        // lists are then compared whole, so the order of the rows is checked too.
        for (TWierszZysku* w : r.w)
            jest << qMakePair(c.u.Towar ? w->NazwaTowaru() : c.u.Grupa ? w->GrupaWiersza : c.u.Dokument ? w->NumerDokumentu() : QString(),
                              w->Sprzedaz);
        EXPECT_EQ(jest, c.wiersze) << c.opis;
    }
}

TEST_F(ZyskiStratyTest, PodgrupaRozdzielaIZyskSieSumuje)
{
    sprzedaz(zyskDzien(2026, 3, 2), QStringLiteral("FV/9"),
             {{"Krzesło", "1", "", "Meble:Krzesła", "150", "100"}, {"Stół", "2", "", "Meble:Stoły", "500", "300"},
              {"Taboret", "3", "", "Meble:Krzesła", "50", "0"}});
    TUstawieniaZysku u;
    // Only the subgroup is ticked, yet the rows must carry the group name as well. The chairs sum
    // to 150 + 50 = 200 against a purchase of 100, and the table earns 200 on 300, which is
    // 66.6667 %.
    u.Podgrupa = true;
    Wiersze r{WierszeZysku(pozycje(u), dokumenty, u)};
    ASSERT_EQ(r.w.size(), 2);
    EXPECT_EQ(r.w[0]->GrupaWiersza, QStringLiteral("Meble"));
    EXPECT_EQ(r.w[0]->PodgrupaWiersza, QStringLiteral("Krzesła"));
    EXPECT_EQ(r.w[0]->Sprzedaz, Zl("200"));
    EXPECT_EQ(r.w[0]->Zakup, Zl("100"));
    EXPECT_EQ(r.w[1]->PodgrupaWiersza, QStringLiteral("Stoły"));
    EXPECT_DOUBLE_EQ(r.w[1]->Marza(), 66.6667);
}

TEST_F(ZyskiStratyTest, ChronologicznieZmieniaWierszeAleNiePunktyWykresu)
{
    marzec();
    TUstawieniaZysku u;
    u.Dokument = true;
    u.Chronologicznie = true;
    const QList<TTowar*> rosnaco = pozycje(u);
    Wiersze r1{WierszeZysku(rosnaco, dokumenty, u)};
    const auto punkty1 = PunktyWykresuZysku(rosnaco, dokumenty, true);
    u.Chronologicznie = false;
    const QList<TTowar*> malejaco = pozycje(u);
    Wiersze r2{WierszeZysku(malejaco, dokumenty, u)};
    const auto punkty2 = PunktyWykresuZysku(malejaco, dokumenty, true);

    ASSERT_EQ(r1.w.size(), 2);
    ASSERT_EQ(r2.w.size(), 2);
    EXPECT_EQ(r1.w[0]->NumerDokumentu(), QStringLiteral("FV/1"));
    EXPECT_EQ(r2.w[0]->NumerDokumentu(), QStringLiteral("FV/2"));
    // One point per sales line: three from FV/1 and two from FV/2. The labels must match pairwise
    // although the two input lists run in opposite directions.
    ASSERT_EQ(punkty1.size(), 5);
    ASSERT_EQ(punkty2.size(), 5);
    for (int i = 0; i < punkty1.size(); ++i)
        EXPECT_EQ(punkty1[i].Etykieta, punkty2[i].Etykieta) << i;
    EXPECT_TRUE(punkty1[0].Etykieta.startsWith(QStringLiteral("Krzesło · Żółw"))) << punkty1[0].Etykieta.toStdString();
    EXPECT_TRUE(punkty1[0].Etykieta.endsWith(QStringLiteral("FV/1 · 2026-03-05")));
    EXPECT_DOUBLE_EQ(punkty1[0].Pierwsza, 100.0) << "the purchase price in złoty";
    // The first line has quantity 1 and a purchase price of 100, so both settings of the last
    // argument have to give 100 for it.
    const auto wartosci = PunktyWykresuZysku(rosnaco, dokumenty, false);
    EXPECT_DOUBLE_EQ(wartosci[0].Pierwsza, 100.0);
}

TEST_F(ZyskiStratyTest, DwiePozycjeNieRysujaWykresu)
{
    sprzedaz(zyskDzien(2026, 3, 2), QStringLiteral("FV/9"),
             {{"Krzesło", "1", "", "", "150", "100"}, {"Stół", "2", "", "", "500", "300"}});
    TUstawieniaZysku u;
    EXPECT_TRUE(PunktyWykresuZysku(pozycje(u), dokumenty, true).isEmpty());
}

} // namespace
