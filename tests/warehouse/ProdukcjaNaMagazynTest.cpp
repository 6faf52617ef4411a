// Production to stock: a PW numbered from its series and stored, receiving the quantity once and
// naming the product it comes from, or one plain movement with the product as its document; a
// service makes nothing.
#include "MagazynFixture.h"
#include "AwariePlikow.h"

#include "core/woxClasses.h"
#include "core/woxDane.h"
#include "core/woxUtils.h"
#include "documents/woxRegulyDokumentow.h"
#include "store/woxBazaUslugi.h"
#include "store/woxBazaX1.h"
#include "store/woxBazy.h"
#include "warehouse/woxAktualizacjaStanow.h"
#include "warehouse/wox_dm_Produkcja.h"

#include <utility>

namespace {

// Checks production to stock at two levels: the function Wyprodukuj, which receives one quantity
// of a goods item, and TProdukt::Wyprodukuj, which also draws the ingredients and can sell the
// result. The fixture stores one product, supplies the own company, connects the real stock update
// and counts the offers to correct stock. The tests then compare stock, movements and documents,
// in one case after the stores have been reloaded from their files. Deleting a store frees its
// objects, so pointers have to be fetched again by GUID afterwards.
constexpr int BazaProdukcji = BazaProduktowNumer;

// The hooks set up here point back to the fixture, so they are cleared before its members go.
class ProdukcjaNaMagazynTest : public MagazynTest {
protected:
    void SetUp() override
    {
        MagazynTest::SetUp();
        TBazaX1* b = BazaProduktow();
        // The product is handed to the store and not deleted by the fixture. Field 0 is its name,
        // as the later check of NazwaProduktu shows.
        produkt = new TProdukt();
        produkt->SetString(0, QStringLiteral("Chleb żytni"));
        b->AddItem(produkt);
        firma.SetFirma(QStringLiteral("Piekarnia Łęczyca"));
        // Returns the fixture's own member, which has to live as long as the hook is set. A PW
        // takes its buyer from here.
        StoreServices().WlasnaFirma = [this]() -> const TWoxBaseObject* { return &firma; };
        WspolneUslugi().AktualizujStany = [](TWoxCommonObject& o) { AktualizujStanyDokumentu(o); };
        // Declines the offer and counts it, so a test can tell that movements and document lines
        // already agreed.
        OknoAktualizacjiStanowHook = [this](TPropozycjeStanow&) {
            ++oknaAktualizacji;
            return false;
        };
    }
    void TearDown() override
    {
        StoreServices().WlasnaFirma = nullptr;
        WspolneUslugi().AktualizujStany = nullptr;
        OknoAktualizacjiStanowHook = nullptr;
        MagazynTest::TearDown();
        delete BazaX1WgNumeru(BazaProdukcji);
    }

    // A test that deletes the product store must look this pointer up again.
    TProdukt* produkt = nullptr;
    TDane firma;
    int oknaAktualizacji = 0;
};

TEST_F(ProdukcjaNaMagazynTest, BezDokumentuJedenRuchZProduktemJakoDokumentem)
{
    TTowar* chleb = towar(QStringLiteral("Chleb"), "2");
    // The report starts with text to show that the production appends to it after a comma instead
    // of replacing it.
    QString raport = QStringLiteral("Zużyłem mąkę");
    // Without a document the result is null, yet the stock still rises from 2 to 5.5.
    EXPECT_EQ(Wyprodukuj(*chleb, *produkt, raport, QString(), false, Ilo("3.5")), nullptr);
    EXPECT_EQ(chleb->Ilosc(), Ilo("5.5"));
    EXPECT_EQ(chleb->GUID_produktu(), produkt->sGUID());
    // The movement is selected by the product's GUID in the place of a document's. The caller owns
    // the returned list, hence the unique_ptr.
    std::unique_ptr<TwoxTempList> l(TRuch::WybierzRuchy(produkt->sGUID(), chleb->sGUID()));
    ASSERT_EQ(l->Count(), 1);
    auto* r = dynamic_cast<TRuch*>(l->GetItem(0));
    EXPECT_EQ(r->Ilosc(), Ilo("3.5"));
    EXPECT_EQ(r->GetDokument(), produkt);
    EXPECT_EQ(r->_Baza_Dokumentu(), BazaX1WgNumeru(BazaProdukcji)->GetNazwaWyswietlana());
    EXPECT_EQ(raport, QStringLiteral("Zużyłem mąkę, Wyprodukowałem na magazyn 3,5 produktu Chleb \t ") +
                          produkt->GetClassTitle());
    EXPECT_EQ(BazaMagazynu()->NieUsunietych(), 0) << "no document asked for, none made";
}

TEST_F(ProdukcjaNaMagazynTest, ZDokumentemPWPrzyjmujeIloscRaz)
{
    TTowar* chleb = towar(QStringLiteral("Chleb"), "2");
    QString raport;
    TPW* pw = Wyprodukuj(*chleb, *produkt, raport, QStringLiteral("Wypiek poranny"), true, Ilo("3"));
    ASSERT_NE(pw, nullptr);
    EXPECT_EQ(pw->GetBazaX1(), BazaMagazynu());
    // The PW carries the PZ/ prefix, so its type and the Wewnetrzny flag, not the number, set it
    // apart.
    EXPECT_TRUE(pw->Numer().startsWith(QStringLiteral("PZ/"))) << pw->Numer().toStdString();
    EXPECT_TRUE(pw->Wewnetrzny());
    EXPECT_EQ(pw->TekstPrzed(), QStringLiteral("Wypiek poranny"));
    ASSERT_NE(pw->NabywcaIfAny(), nullptr);
    EXPECT_EQ(pw->NabywcaIfAny()->Firma(), QStringLiteral("Piekarnia Łęczyca"));
    // The PW keeps the product's GUID and finds the name through the product store.
    EXPECT_EQ(pw->NazwaProduktu(), QStringLiteral("Chleb żytni"));
    ASSERT_EQ(pw->IlePozycji(), 1);
    EXPECT_EQ(pw->Pozycja(0)->GUID_Magazynu(), chleb->sGUID());
    EXPECT_EQ(pw->Pozycja(0)->GUID_produktu(), produkt->sGUID());
    EXPECT_EQ(pw->Pozycja(0)->Ilosc(), Ilo("3"));
    // Stock goes from 2 to 5. Had both the movement and the document's stock update added the
    // quantity, it would be 8.
    EXPECT_EQ(chleb->Ilosc(), Ilo("5")) << "the line moves the quantity once";
    EXPECT_EQ(pw->IleRuchowTegoDokumentu(), 1);
    EXPECT_EQ(oknaAktualizacji, 0) << "its movements match its line: no stock update to offer";
    // With a document the report stays empty; the line of text is written for the plain movement.
    EXPECT_TRUE(raport.isEmpty());

    // The next PW takes the next number of the series.
    TPW* drugi = Wyprodukuj(*chleb, *produkt, raport, QString(), true, Ilo("1"));
    ASSERT_NE(drugi, nullptr);
    EXPECT_NE(drugi->Numer(), pw->Numer());
    EXPECT_EQ(chleb->Ilosc(), Ilo("6"));
}

TEST_F(ProdukcjaNaMagazynTest, UslugaINieznanyProdukt)
{
    TTowar* montaz = towar(QStringLiteral("Montaż"), "0", true);
    QString raport = QStringLiteral("bez zmian");
    // Both ways are tried, since a service must leave the report, the product link, the movements
    // and the documents untouched in each.
    for (bool zDokumentem : {false, true}) {
        EXPECT_EQ(Wyprodukuj(*montaz, *produkt, raport, QString(), zDokumentem, Ilo("2")), nullptr);
        EXPECT_EQ(raport, QStringLiteral("bez zmian"));
        EXPECT_TRUE(montaz->GUID_produktu().isEmpty());
    }
    EXPECT_EQ(BazaRuchow()->NieUsunietych(), 0);
    EXPECT_EQ(BazaMagazynu()->NieUsunietych(), 0);

    // A PW whose product is gone names it by its GUID; one without a product names none.
    TPW pw;
    EXPECT_TRUE(pw.NazwaProduktu().isEmpty());
    // A new GUID matches no stored product, and the GUID itself is then shown so that the
    // reference is not lost from view.
    const QString guid = NewGUIDString();
    pw.SetGUID_Produktu(guid);
    EXPECT_EQ(pw.NazwaProduktu(), guid);
}

TEST_F(ProdukcjaNaMagazynTest, ProduktWyprodukowanyJawnymRuchem)
{
    TTowar* maka = towar(QStringLiteral("Mąka"), "10");
    maka->Setjm(QStringLiteral("kg"));
    TTowar* cukier = towar(QStringLiteral("Cukier"), "3");
    cukier->Setjm(QStringLiteral("kg"));
    // Quantities are per unit of product: 2 kg of flour and 0.5 kg of sugar.
    for (const auto& [t, ilosc] : {std::pair{maka, "2"}, std::pair{cukier, "0.5"}}) {
        auto* l = new TTowar(0, produkt);
        l->SetNazwa(t->Nazwa());
        l->SetGUID_Magazynu(t->sGUID());
        l->SetIlosc(Ilo(ilosc));
        produkt->DodajSkladnik(l);
    }
    // Labour belongs to the recipe but neither limits the quantity nor appears on the RW.
    auto* pieczenie = new TTowar(0, produkt);
    pieczenie->SetUsluga(true);
    pieczenie->SetIlosc(Ilo("1"));
    produkt->DodajSkladnik(pieczenie);
    // Flour allows 10 / 2 = 5 units and sugar 3 / 0.5 = 6, and the smaller number wins.
    ASSERT_EQ(produkt->DostepnaIlosc(), Ilo("5"));

    // more than stock allows is refused before anything moves
    TOpcjeProdukcji o;
    // One unit above the limit: the refusal has to come before any document is stored.
    o.Ilosc = Ilo("6");
    EXPECT_THROW(produkt->Wyprodukuj(o), EAbort);
    EXPECT_TRUE(ostatniKomunikat().startsWith(QStringLiteral("Nie można wyprodukować 6"))) << ostatniKomunikat().toStdString();
    EXPECT_EQ(BazaMagazynu()->NieUsunietych(), 0);

    // five with documents: the linked goods item is made on "yes", one PW and one RW
    o.Ilosc = Ilo("5");
    o.Tekst = QStringLiteral("Partia 7");
    // Answers the question whether to create the goods item, which this product does not have yet.
    ScriptedMessages::instance().answer({true});
    produkt->Wyprodukuj(o);
    TTowar* chleb = produkt->TowarMagazynowy();
    ASSERT_NE(chleb, nullptr);
    EXPECT_EQ(chleb->Ilosc(), Ilo("5"));
    // Five units use 5 × 2 = 10 kg of flour and 5 × 0.5 = 2.5 kg of sugar, leaving 0 and 0.5.
    EXPECT_EQ(maka->Ilosc(), Ilo("0"));
    EXPECT_EQ(cukier->Ilosc(), Ilo("0.5"));
    TPW* pw = nullptr;
    TRW* rw = nullptr;
    // std::exchange returns the pointer found earlier, which must still be null; a second PW or RW
    // would make the check fail.
    for (int i = 0; i < BazaMagazynu()->Count(); ++i) {
        if (auto* d = dynamic_cast<TPW*>(BazaMagazynu()->GetItem(i)))
            EXPECT_EQ(std::exchange(pw, d), nullptr);
        if (auto* d = dynamic_cast<TRW*>(BazaMagazynu()->GetItem(i)))
            EXPECT_EQ(std::exchange(rw, d), nullptr);
    }
    ASSERT_NE(pw, nullptr);
    ASSERT_NE(rw, nullptr);
    ASSERT_EQ(pw->IlePozycji(), 1);
    EXPECT_EQ(pw->Pozycja(0)->Ilosc(), Ilo("5"));
    ASSERT_EQ(rw->IlePozycji(), 2) << "one line per linked goods ingredient";
    EXPECT_EQ(rw->Pozycja(0)->Ilosc(), Ilo("10"));
    EXPECT_EQ(rw->Pozycja(1)->Ilosc(), Ilo("2.5"));
    EXPECT_EQ(rw->Pozycja(1)->GUID_produktu(), produkt->sGUID());
    EXPECT_EQ(rw->TekstPrzed(), QStringLiteral("Partia 7"));
    EXPECT_FALSE(rw->Numer().isEmpty());
    // The ingredients taken are reported to the user in one message, in the order of the recipe.
    EXPECT_EQ(ostatniKomunikat(), QStringLiteral("zdjąłem 10 kg Mąka na RW, zdjąłem 2.50 kg Cukier na RW"));

    // a service must be sold at once
    produkt->SetUsluga(true);
    // The flour is used up by now, yet the message is the one about services, so that rule is
    // checked ahead of the available quantity.
    o.Sprzedaj = false;
    o.Ilosc = Ilo("1");
    EXPECT_THROW(produkt->Wyprodukuj(o), EAbort);
    EXPECT_EQ(ostatniKomunikat(), QStringLiteral("To jest usługa. Musi być sprzedana od razu na fakturę!"));

    // an empty recipe cannot be produced
    TProdukt pusty;
    pusty.SetNazwa(QStringLiteral("Nic"));
    EXPECT_THROW(pusty.Wyprodukuj(), EAbort);
    EXPECT_TRUE(ostatniKomunikat().startsWith(QStringLiteral("Tego produktu nie można wyprodukować!"))) << ostatniKomunikat().toStdString();
}

// Production with documents: the movement of the produced quantity goes to the movements' file
// and the warehouse's file refuses the PW (an immutable file). Nothing of the production stays: after a restart the stock
// of the product and of its ingredients is as before and there is no PW nor RW; produced again,
// there is one of each and the stock moves once.
TEST_F(ProdukcjaNaMagazynTest, PlikMagazynuOdrzucajacyPWNieZostawiaRuchowAniStanow)
{
    TTowar* maka = towar(QStringLiteral("Mąka"), "10");
    TTowar* cukier = towar(QStringLiteral("Cukier"), "3");
    for (const auto& [t, ilosc] : {std::pair{maka, "2"}, std::pair{cukier, "0.5"}}) {
        auto* l = new TTowar(0, produkt);
        l->SetNazwa(t->Nazwa());
        l->SetGUID_Magazynu(t->sGUID());
        l->SetIlosc(Ilo(ilosc));
        produkt->DodajSkladnik(l);
    }
    // Created beforehand so that the production has no question to ask and the item's GUID is
    // known for the checks after the restart.
    TTowar* chleb = produkt->UtworzTowarMagazynowy();
    ASSERT_NE(chleb, nullptr);
    // The restart frees these objects, so their GUIDs are kept in place of the pointers.
    const QString guidChleba = chleb->sGUID(), guidMaki = maka->sGUID(), guidCukru = cukier->sGUID();
    const QString guidProduktu = produkt->sGUID();
    // Both files must exist before they are read, and the warehouse file before it can be made
    // immutable.
    ASSERT_TRUE(BazaMagazynu()->ZapiszPlik(true, true));
    ASSERT_TRUE(BazaRuchow()->ZapiszPlik(true, true));
    // The warehouse file comes first because pliki[0] is the one made immutable below.
    const QStringList pliki{BazaMagazynu()->Plik(), BazaRuchow()->Plik(), BazaTowarow()->Plik()};
    QList<QByteArray> przed;
    for (const QString& plik : pliki)
        przed << BajtyPliku(plik);
    // Stands for a program restart: the stores are deleted and open again from their files on the
    // next use. The register of movements is not one of the stores, so it is invalidated
    // separately.
    const auto restart = [] {
        for (int numer : {BazaMagazynuNumer, BazaProduktowNumer, BazaTowarowNumer, BazaRuchowNumer})
            delete BazaX1WgNumeru(numer);
        WykazRuchow().Uniewaznij();
    };
    // A missing goods item gives -1, which cannot be mistaken for an empty stock of 0.
    const auto ilosc = [](const QString& guid) {
        auto* t = dynamic_cast<TTowar*>(BazaTowarow()->ZnajdzWgGUID(guid));
        return t ? t->Ilosc() : Ilo("-1");
    };
    const auto dokumentow = [] {
        int pw = 0, rw = 0;
        for (int i = 0; i < BazaMagazynu()->Count(); ++i) {
            pw += dynamic_cast<TPW*>(BazaMagazynu()->GetItem(i)) ? 1 : 0;
            rw += dynamic_cast<TRW*>(BazaMagazynu()->GetItem(i)) ? 1 : 0;
        }
        return std::pair{pw, rw};
    };
    TOpcjeProdukcji o;
    o.Ilosc = Ilo("5");
    o.JawnyRuch = true;
    ScriptedMessages::instance().clear();
    {
        // The file refuses writing until the end of this block; the second production needs it
        // writable again.
        NiezmiennyPlik niezmienny(pliki[0]);
        // Where the file cannot be made immutable, the failure under test cannot be produced, so
        // the test is skipped.
        if (!niezmienny.ustawiony())
            GTEST_SKIP() << "the file system here has no immutable files";
        EXPECT_THROW(produkt->Wyprodukuj(o), EAbort);
    }
    QString pokazane;
    for (const auto& m : ScriptedMessages::instance().shown)
        pokazane += m.text + QLatin1Char('\n');
    // The failure touches several stores, but the user must be told of it once.
    EXPECT_EQ(pokazane.count(QStringLiteral("Ostatnia zmiana nie została zapisana!")), 1) << pokazane.toStdString();
    EXPECT_TRUE(pokazane.contains(QStringLiteral("nic z niej nie zostało zapisane"))) << pokazane.toStdString();
    EXPECT_FALSE(pokazane.contains(QStringLiteral("zdjąłem"))) << "no report of what was not kept";
    for (int i = 0; i < pliki.size(); ++i)
        EXPECT_EQ(BajtyPliku(pliki[i]), przed[i]) << pliki[i].toStdString();

    // Reading back from the files shows that the saved state, and not just the objects in memory,
    // is as before.
    restart();
    EXPECT_EQ(dokumentow(), (std::pair{0, 0}));
    EXPECT_EQ(ilosc(guidChleba), Ilo("0"));
    EXPECT_EQ(ilosc(guidMaki), Ilo("10"));
    EXPECT_EQ(ilosc(guidCukru), Ilo("3"));

    // The restart freed the old product, so the fixture's pointer is renewed before it is used.
    produkt = dynamic_cast<TProdukt*>(BazaProduktow()->ZnajdzWgGUID(guidProduktu));
    ASSERT_NE(produkt, nullptr);
    produkt->Wyprodukuj(o);
    // A second restart makes the counts and stock below come from what was really saved.
    restart();
    EXPECT_EQ(dokumentow(), (std::pair{1, 1})) << "one PW and one RW";
    EXPECT_EQ(ilosc(guidChleba), Ilo("5"));
    EXPECT_EQ(ilosc(guidMaki), Ilo("0"));
    EXPECT_EQ(ilosc(guidCukru), Ilo("0.5"));
    // The last restart freed the product again; the member is left pointing at the reloaded one.
    produkt = dynamic_cast<TProdukt*>(BazaProduktow()->ZnajdzWgGUID(guidProduktu));
}

// "- od razu sprzedaj na fakturę": after the stock steps a sales invoice of the quantity goes
// through its editor into the invoice store, naming the product, its line made from the linked
// goods item (or, for a service, from the product); a refused editor stores no invoice.
TEST_F(ProdukcjaNaMagazynTest, OdRazuSprzedajNaFakture)
{
    // Both editor hooks are replaced in the loop, so the whole set is saved and put back at the
    // end.
    const auto dawne = RegulyDokumentowHooks;
    struct Case {
        const char* opis;
        bool usluga;
        bool edytorPrzyjmuje;
    };
    for (const Case& c : {Case{"goods", false, true}, Case{"service", true, true}, Case{"refused", false, false}}) {
        SCOPED_TRACE(c.opis);
        auto* p = new TProdukt();
        p->SetString(0, QStringLiteral("Tort %1").arg(QString::fromUtf8(c.opis)));
        p->SetUsluga(c.usluga);
        p->SetCenaStala(Ilo("50"));
        // The only ingredient is labour, so no stock limits the two units produced.
        auto* l = new TTowar(0, p);
        l->SetUsluga(true);
        l->SetIlosc(Ilo("1"));
        p->DodajSkladnik(l);
        BazaProduktow()->AddItem(p);
        // A service has no goods item. For goods it is made in advance, which spares the
        // production its question.
        TTowar* magazyn = c.usluga ? nullptr : p->UtworzTowarMagazynowy();
        int edytorow = 0;
        // The lambda refers to variables of this pass of the loop, so it is set anew in each pass.
        RegulyDokumentowHooks.OknoFakturyKlasycznej = [&edytorow, &c](TFaktura&) {
            ++edytorow;
            return c.edytorPrzyjmuje;
        };
        // The copy shares the same counter, so one opening is counted whichever of the two editors
        // is used.
        RegulyDokumentowHooks.OknoFakturyKSEF = RegulyDokumentowHooks.OknoFakturyKlasycznej;
        // Invoices of earlier cases stay in the store, so the result is compared with the count
        // before the production.
        const int przed = BazaFaktur()->NieUsunietych();
        TOpcjeProdukcji o;
        o.Ilosc = Ilo("2");
        o.Tekst = QStringLiteral("Na urodziny");
        o.Sprzedaj = true;
        p->Wyprodukuj(o);
        EXPECT_EQ(edytorow, 1) << "the invoice goes through its editor";
        if (!c.edytorPrzyjmuje) {
            EXPECT_EQ(BazaFaktur()->NieUsunietych(), przed);
            continue;
        }
        ASSERT_EQ(BazaFaktur()->NieUsunietych(), przed + 1);
        // For the same reason the new invoice is found by its product's GUID and not by its
        // position.
        TFaktura* f = nullptr;
        for (int i = 0; i < BazaFaktur()->Count(); ++i)
            if (auto* d = dynamic_cast<TFaktura*>(BazaFaktur()->GetItem(i)); d && d->GUID_Produktu() == p->sGUID())
                f = d;
        ASSERT_NE(f, nullptr);
        EXPECT_EQ(f->TekstPrzed(), QStringLiteral("Na urodziny"));
        ASSERT_EQ(f->IlePozycji(), 1);
        TTowar* linia = f->Pozycja(0);
        EXPECT_EQ(linia->Ilosc(), Ilo("2"));
        EXPECT_EQ(linia->GUID_produktu(), p->sGUID());
        // The line of a service is made from the product and has no warehouse link; the line of
        // goods points to the item created above.
        if (c.usluga) {
            EXPECT_TRUE(linia->GUID_Magazynu().isEmpty());
            EXPECT_TRUE(linia->Usluga());
        } else {
            ASSERT_NE(magazyn, nullptr);
            EXPECT_EQ(linia->GUID_Magazynu(), magazyn->sGUID());
        }
    }
    RegulyDokumentowHooks = dawne;
}

} // namespace
