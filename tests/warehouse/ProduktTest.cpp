// The product recipe: how many units the stock of the ingredients allows (every goods line
// without its stock item alike, wherever it stands), cost and warehouse cost per unit, the
// price that follows the cost with its markups and ending, the conversion of older generic
// ingredients, the stored record with its four lists, and the withdrawal of ingredients.
#include "MagazynFixture.h"

#include "core/woxKwoty.h"
#include "core/woxStream.h"
#include "core/woxUtils.h"
#include "store/WoxList.h"
#include "store/woxBazaX1.h"
#include "store/woxBazy.h"
#include "store/woxDef_Items.h"
#include "warehouse/wox_dm_Produkcja.h"

#include <functional>

namespace {

// Builds products from recipe lines in memory and checks what they derive: the quantity that can
// be made, costs, price, descriptions, the stored record and the goods items created from them.
// Tables of cases give each row a fresh TProdukt, while the stock items come from towar() and are
// shared by the rows, so those tests read the stock without changing it. skladnik() ties a line to
// its stock item by GUID, and a test breaks that tie by passing no item or by overwriting the
// GUID.
class ProduktTest : public MagazynTest {
protected:
    // Removes the product store, looked up by its number, before the base fixture takes down the
    // rest, so that products of one test do not reach the next.
    void TearDown() override
    {
        delete BazaX1WgNumeru(BazaProduktowNumer);
        MagazynTest::TearDown();
    }

    // A recipe line of the product: linked to the goods item when one is given.
    TTowar* skladnik(TProdukt& p, TTowar* magazyn, const char* ilosc, const char* cena = "0", bool usluga = false)
    {
        // The product is given as the line's owner and takes the line in DodajSkladnik. The
        // returned pointer serves to adjust the line afterwards; callers must not delete it.
        auto* t = new TTowar(0, &p);
        t->SetNazwa(magazyn ? magazyn->Nazwa() : QStringLiteral("bez powiązania"));
        t->Setjm(QStringLiteral("kg"));
        // Without an item the GUID stays unset. Such a line blocks production as long as it is
        // goods, and limits nothing once usluga is true.
        if (magazyn)
            t->SetGUID_Magazynu(magazyn->sGUID());
        t->SetUsluga(usluga);
        t->SetIlosc(Ilo(ilosc));
        t->SetCena(Ilo(cena));
        p.DodajSkladnik(t);
        return t;
    }
};

TEST_F(ProduktTest, IleMoznaWyprodukowac)
{
    TTowar* maka = towar(QStringLiteral("Mąka"), "10");
    TTowar* cukier = towar(QStringLiteral("Cukier"), "3");
    // The recipe is a function and not a ready product, because the loop builds a new TProdukt for
    // each row and fills it there.
    struct Przypadek {
        const char* opis;
        std::function<void(TProdukt&)> receptura;
        bool mimoBrakow;
        Currency ilosc;
        QString tekst;
    };
    // The quantity is the smallest quotient of stock and recipe quantity among the goods lines. In
    // the first row flour gives 10 / 2 = 5 and sugar 3 / 1 = 3, hence 3; in the second sugar gives
    // 3 but flour 10 / 4 = 2.5, so the later line decides.
    const Przypadek przypadki[] = {
        {"2 kg flour of 10, 1 kg sugar of 3",
         [&](TProdukt& p) { skladnik(p, maka, "2"), skladnik(p, cukier, "1"); }, false, Ilo("3"), QStringLiteral("3 szt.")},
        {"a limit from a later line",
         [&](TProdukt& p) { skladnik(p, cukier, "1"), skladnik(p, maka, "4"); }, false, Ilo("2.5"), QStringLiteral("2,5 szt.")},
        {"shortages allowed",
         [&](TProdukt& p) { skladnik(p, maka, "2"); }, true, Ilo("5"), QStringLiteral("min. 5 szt.")},
        {"unlinked line first", [&](TProdukt& p) { skladnik(p, nullptr, "1"), skladnik(p, maka, "2"); }, false, Currency(),
         QStringLiteral("niemożliwe")},
        {"unlinked line second: the same", [&](TProdukt& p) { skladnik(p, maka, "2"), skladnik(p, nullptr, "1"); }, false,
         Currency(), QStringLiteral("niemożliwe")},
        {"unlinked, shortages allowed", [&](TProdukt& p) { skladnik(p, maka, "2"), skladnik(p, nullptr, "1"); }, true,
         Currency(), QStringLiteral("mimo braków")},
        {"a linked item that is gone", [&](TProdukt& p) {
             // Overwrites the valid link with a fresh GUID that no stock item bears. The line then
             // looks linked, yet must count like an unlinked one.
             skladnik(p, maka, "2")->SetGUID_Magazynu(NewGUIDString());
         }, false, Currency(), QStringLiteral("niemożliwe")},
        {"services only", [&](TProdukt& p) { skladnik(p, nullptr, "1", "0", true), skladnik(p, nullptr, "2", "0", true); },
         false, IloscBezLimitu, QStringLiteral("bez limitu")},
        {"a service beside goods limits nothing",
         [&](TProdukt& p) { skladnik(p, nullptr, "1", "0", true), skladnik(p, cukier, "1"); }, false, Ilo("3"),
         QStringLiteral("3 szt.")},
        {"empty recipe", [](TProdukt&) {}, false, Currency(), QStringLiteral("niemożliwe")},
        {"older ingredients not yet converted", [&](TProdukt& p) {
             // The arguments after the unit are price, quantity and VAT rate. This older
             // ingredient alone brings the result to zero: the flour line below would by itself
             // allow 10 / 1 = 10.
             p.StareSkladniki()->AddEdited(NowaPozycjaTowarUsluga(QStringLiteral("Mąka"), QString(), QStringLiteral("kg"),
                                                                   Ilo("2"), Ilo("1"), Ilo("23")), true);
             skladnik(p, maka, "1");
         }, false, Currency(), QStringLiteral("niemożliwe")},
    };
    for (const auto& c : przypadki) {
        TProdukt p;
        p.SetJm(QStringLiteral("szt."));
        p.SetProdukcjaMimoBrakow(c.mimoBrakow);
        c.receptura(p);
        EXPECT_EQ(p.DostepnaIlosc(), c.ilosc) << c.opis;
        EXPECT_EQ(p.MozliweStr(), c.tekst) << c.opis;
        // Allowed shortages make the product available even at quantity zero, as in the row with
        // an unlinked line and mimoBrakow set.
        EXPECT_EQ(p.Dostepny(), c.ilosc > Currency() || c.mimoBrakow) << c.opis;
    }
}

// With the floating price off, Cena() gives the fixed 4.44 whatever the cost. With it on, the
// percentage comes before the amount: 7 × 1.25 = 8.75, plus 1 is 9.75, and the ending lifts that
// to 9.99. The other order would give (7 + 1) × 1.25 = 10.
TEST_F(ProduktTest, KosztICenaPlynna)
{
    TTowar* maka = towar(QStringLiteral("Mąka"), "10");
    // The stock price 2.5 differs from the recipe price 2, so a mix-up of Koszt() and KosztMag()
    // shows. Sugar costs 3 in both.
    maka->SetCena(Ilo("2.5"));
    TTowar* cukier = towar(QStringLiteral("Cukier"), "3");
    cukier->SetCena(Ilo("3"));
    struct Przypadek {
        const char* opis;
        const char* mnoznik;
        bool plynna;
        const char *narzutProc, *narzutKwota, *koncowka;
        Currency koszt, kosztMag, cena;
        QString mnoznikStr;
    };
    // flour 2 × 2.00 and sugar 1 × 3.00 at recipe prices; 2 × 2.50 + 1 × 3.00 at warehouse prices
    const Przypadek przypadki[] = {
        {"multiplier 1", "1", false, "0", "0", "0", Ilo("7"), Ilo("8"), Ilo("4.44"), QStringLiteral("× 1 szt.")},
        {"multiplier 0 leaves the sums undivided", "0", false, "0", "0", "0", Ilo("7"), Ilo("8"), Ilo("4.44"), QString()},
        {"multiplier 3 to grosze", "3", false, "0", "0", "0", Ilo("2.33"), Ilo("2.67"), Ilo("4.44"),
         QStringLiteral("× 3 szt.")},
        {"price after cost", "1", true, "25", "1", "0", Ilo("7"), Ilo("8"), Ilo("9.75"), QStringLiteral("× 1 szt.")},
        {"price after cost, ending .99", "1", true, "25", "1", "0.99", Ilo("7"), Ilo("8"), Ilo("9.99"),
         QStringLiteral("× 1 szt.")},
    };
    for (const auto& c : przypadki) {
        TProdukt p;
        p.SetJm(QStringLiteral("szt."));
        // Set in the floating rows too, so that their results also show the fixed price being
        // ignored.
        p.SetCenaStala(Ilo("4.44"));
        skladnik(p, maka, "2", "2");
        skladnik(p, cukier, "1", "3");
        // Both sums are divided by the multiplier and rounded to two places: 7 / 3 gives 2.33 and
        // 8 / 3 gives 2.67.
        p.SetMnoznik(Ilo(c.mnoznik));
        p.SetCenaPlynna(c.plynna);
        p.SetNarzutProcNaKoszty(Ilo(c.narzutProc));
        p.SetNarzutKwotowy(Ilo(c.narzutKwota));
        p.SetZaokraglijCeneDo(Ilo(c.koncowka));
        EXPECT_EQ(p.Koszt(), c.koszt) << c.opis;
        EXPECT_EQ(p.KosztMag(), c.kosztMag) << c.opis;
        EXPECT_EQ(p.Cena(), c.cena) << c.opis;
        EXPECT_EQ(p.MnoznikStr(), c.mnoznikStr) << c.opis;
        // The expected markup is worked out from the recipe cost, so a markup based on the
        // warehouse cost would fail wherever the two give different percentages.
        EXPECT_EQ(p.MarzaProc(), MarkupPercent(c.koszt, c.cena)) << c.opis;
    }

    // cost 10.00, 25 % and 1.00 on top: 13.50, with the ending 0.99 13.99
    for (const auto& [koncowka, cena] : {std::pair{"0", "13.5"}, std::pair{"0.99", "13.99"}}) {
        TProdukt p;
        // The line has no stock item: the cost, and the price built on it, need only the line's
        // own quantity and price.
        skladnik(p, nullptr, "1", "10");
        p.SetCenaPlynna(true);
        p.SetNarzutProcNaKoszty(Ilo("25"));
        p.SetNarzutKwotowy(Ilo("1"));
        p.SetZaokraglijCeneDo(Ilo(koncowka));
        EXPECT_EQ(p.Cena(), Ilo(cena)) << koncowka;
    }
}

// The ending is reached upwards. 12.995 already lies past 12.99, so it goes on to 13.99, and a
// zero price stays zero instead of becoming 0.99.
TEST_F(ProduktTest, CenaDoKoncowki)
{
    const struct {
        const char *cena, *koncowka, *wynik;
    } przypadki[] = {
        {"12.34", "0.99", "12.99"}, {"12.995", "0.99", "13.99"}, {"13", "5", "13"}, {"12.34", "5", "17"}, {"0", "0.99", "0"},
    };
    for (const auto& c : przypadki)
        EXPECT_EQ(NicePrice(1, Ilo(c.koncowka), Ilo(c.cena)), Ilo(c.wynik)) << c.cena << " / " << c.koncowka;
}

TEST_F(ProduktTest, KonwersjaStarychSkladnikowIZapis)
{
    TTowar* maka = towar(QStringLiteral("Mąka"), "10");
    TProdukt p;
    p.SetNazwa(QStringLiteral("Chleb żytni"));
    p.SetJm(QStringLiteral("szt."));
    p.SetMnoznik(Ilo("1"));
    TGenTowarUsluga* stary = NowaPozycjaTowarUsluga(QStringLiteral("Mąka żytnia"), QStringLiteral("5901234123457"),
                                                   QStringLiteral("kg"), Ilo("2"), Ilo("2"), Ilo("5"));
    // The link that conversion must carry over to the recipe line; the quantity 10 / 2 = 5 checked
    // at the end depends on it.
    stary->SetGUID_Magazyn(maka->sGUID());
    p.StareSkladniki()->AddEdited(stary, true);
    p.StareSkladniki()->AddEdited(NowaPozycjaTowarUsluga(QStringLiteral("Pieczenie"), QString(), QStringLiteral("h"),
                                                          Ilo("30"), Ilo("0.5"), Ilo("23")), true);
    // Marks the second entry as a service. Left as goods without a stock item, it would bring the
    // quantity after conversion to zero instead of 5.
    dynamic_cast<TGenTowarUsluga*>(p.StareSkladniki()->GetItem(1))->SetUsluga(true);
    // Flour 2 × 2 = 4 and baking 0.5 h × 30 = 15 make 19. The same sum is expected after
    // conversion, so no ingredient may be lost or counted twice.
    EXPECT_EQ(p.Koszt(), Ilo("19")) << "older ingredients count in the cost before conversion";
    EXPECT_EQ(p.Sklad(), QStringLiteral("[5901234123457] Mąka żytnia|2 kg\r\n[] Pieczenie|0,5 h"));

    // The stored record keeps the four lists in their order.
    TwoxStream s;
    // Written before the conversion, while the older list is still filled; otherwise
    // MaStareSkladniki() on the copy would have nothing to show.
    ASSERT_TRUE(s.WriteObject(&p, true));
    TwoxStream r(s.Data());
    std::unique_ptr<T_WoxBaseObject> o = r.ReadObject(nullptr);
    auto* wczytany = dynamic_cast<TProdukt*>(o.get());
    ASSERT_NE(wczytany, nullptr);
    EXPECT_TRUE(wczytany->MaStareSkladniki());
    EXPECT_EQ(wczytany->Sklad(), p.Sklad());
    EXPECT_EQ(wczytany->StawkaVAT(), Ilo("23"));

    p.KonwertujSkladniki();
    EXPECT_FALSE(p.MaStareSkladniki());
    // Stops the test here on a wrong count, since the lines are fetched by index below.
    ASSERT_EQ(p.IleSkladnikow(), 2);
    TTowar* linia = p.Skladnik(0);
    EXPECT_EQ(linia->Nazwa(), QStringLiteral("Mąka żytnia"));
    EXPECT_EQ(linia->EAN(), QStringLiteral("5901234123457"));
    EXPECT_EQ(linia->Ilosc(), Ilo("2"));
    EXPECT_EQ(linia->Cena(), Ilo("2"));
    EXPECT_EQ(linia->StawkaVAT(), Ilo("5"));
    EXPECT_EQ(linia->GUID_Magazynu(), maka->sGUID());
    EXPECT_EQ(linia->GetWlasciciel(), &p);
    EXPECT_TRUE(p.Skladnik(1)->Usluga());
    EXPECT_EQ(p.DostepnaIlosc(), Ilo("5")) << "after conversion the ingredients limit as recipe lines";
    EXPECT_EQ(p.Koszt(), Ilo("19"));
    p.KonwertujSkladniki();
    EXPECT_EQ(p.IleSkladnikow(), 2) << "a second conversion finds nothing to do";
}

TEST_F(ProduktTest, PobranieSkladnikowBezRW)
{
    TTowar* maka = towar(QStringLiteral("Mąka"), "10");
    maka->Setjm(QStringLiteral("kg"));
    TProdukt p;
    skladnik(p, maka, "2");
    skladnik(p, nullptr, "1");
    skladnik(p, nullptr, "1", "50", true);
    QString log;
    // 1.5 units at 2 kg take 3 kg, leaving 10 - 3 = 7. The null result means that no document was
    // made, yet the movement is still recorded.
    EXPECT_EQ(p.PobierzSkladniki(false, log, QString(), Ilo("1.5")), nullptr);
    EXPECT_EQ(maka->Ilosc(), Ilo("7"));
    EXPECT_EQ(log, QStringLiteral("zdjąłem 3 kg Mąka")) << "unlinked lines and services are skipped";
    EXPECT_EQ(ruchy(maka->sGUID()).size(), 1);
}

TEST_F(ProduktTest, TowarZProduktuIPowiazanyTowar)
{
    TProdukt p;
    p.SetNazwa(QStringLiteral("Sernik"));
    p.SetOpisProduktu(QStringLiteral("z rodzynkami"));
    p.SetJm(QStringLiteral("szt."));
    p.SetEAN(QStringLiteral("5900000000001"));
    p.SetCenaStala(Ilo("40"));
    p.SetStawkaVAT(Ilo("8"));
    p.SetGrupa(QStringLiteral("Ciasta"));
    // A link to an item that does not exist. The line made from the product must not take it over,
    // and TowarMagazynowy() must answer null for it.
    p.SetGUID_magazynu(NewGUIDString());
    // Created without an owner, so the test has to hold and free the line itself.
    std::unique_ptr<TTowar> l(CreateZProduktu(Ilo("2"), p, nullptr));
    EXPECT_EQ(l->Nazwa(), QStringLiteral("Sernik"));
    EXPECT_EQ(l->OpisTowaru(), QStringLiteral("z rodzynkami"));
    EXPECT_EQ(l->Cena(), Ilo("40"));
    EXPECT_EQ(l->Ilosc(), Ilo("2"));
    EXPECT_EQ(l->StawkaVAT(), Ilo("8"));
    EXPECT_EQ(l->GUID_produktu(), p.sGUID());
    EXPECT_TRUE(l->GUID_Magazynu().isEmpty());

    EXPECT_EQ(p.TowarMagazynowy(), nullptr) << "a link to an item that is gone";
    // The new item belongs to the goods store, so it is not freed here. The call also replaces the
    // product's dead link with the item's GUID.
    TTowar* t = p.UtworzTowarMagazynowy();
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(t->GetBazaX1(), BazaTowarow());
    EXPECT_EQ(p.GUID_magazynu(), t->sGUID());
    EXPECT_EQ(p.TowarMagazynowy(), t);
    EXPECT_EQ(t->IndeksDostawcy(), p.EAN());
    EXPECT_EQ(t->GUID_produktu(), p.sGUID());
    EXPECT_EQ(t->Cena(), Ilo("40"));
}

} // namespace
