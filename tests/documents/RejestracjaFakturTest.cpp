// The start-up of the document classes: class ids, stores and templates, the goods store's
// shard files and the invoices store's files of other kinds and yearly archives; constructors
// of the family; a document with lines stored in its store and read back from the file.
#include "DokumentyFixture.h"

#include "core/woxClasses.h"
#include "core/woxDefs.h"
#include "documents/woxWplaty.h"
#include "store/woxBazaX1.h"

#include <QDate>

namespace {

// Follows documents from start-up to file: the first test checks what registration left in the
// class table and the stores, the next ones build, fill and copy documents in memory, and the last
// one stores an invoice and reads it back. The fixture supplies the registered classes, the stores
// and the helpers that make a document and its lines. In the file test the same path is opened by
// separate store objects, so what they return must have been written to it.
class RejestracjaFakturTest : public DokumentyTest {};

TEST_F(RejestracjaFakturTest, KlasyISklepy)
{
    // Each row gives a class id, the class it must resolve to and the one store number whose bit
    // must be set.
    const struct {
        quint16 id;
        const TwoxClass* klasa;
        int baza;
    } klasy[] = {
        {4047, &TFaktura::StaticClass(), 11}, {4147, &TKorekta::StaticClass(), 11},   {41692, &TRachunek::StaticClass(), 11},
        {14047, &TFaEksport::StaticClass(), 11}, {14063, &TFakturaWDT::StaticClass(), 11}, {4039, &TTowar::StaticClass(), 87},
        {44039, &TUsluga::StaticClass(), 87},  {721, &TNaleznosc::StaticClass(), 77},  {725, &TWplata::StaticClass(), 77},
    };
    for (const auto& k : klasy) {
        SCOPED_TRACE(k.id);
        TWoxRecObject* e = FindClassById(k.id);
        // Has to stop the test here, since the entry is dereferenced on the next lines.
        ASSERT_NE(e, nullptr);
        EXPECT_EQ(e->Class(), k.klasa);
        EXPECT_TRUE(e->Stores().test(size_t(k.baza)));
        // With the bit above already proved set, a count of one shows that the class is registered
        // in no other store.
        EXPECT_EQ(e->Stores().count(), 1u);
    }
    EXPECT_EQ(FindClassById(4047)->Templates().size(), 10);
    EXPECT_TRUE(FindClassById(4047)->Templates().contains(QStringLiteral("wzorzec_umowa_abonamentowa.wox")));

    QStringList towary;
    for (const auto& e : BazaTowarow()->PlikiDodatkowe())
        towary << e.Baza->NazwaPliku();
    // 26 shards numbered 0 to 25 and the price list after them make 27. The assertion also guards
    // the fixed index 25 below.
    ASSERT_EQ(towary.size(), 27);
    EXPECT_EQ(towary.first(), QStringLiteral("Towary0.wox"));
    EXPECT_EQ(towary[25], QStringLiteral("Towary25.wox"));
    EXPECT_EQ(towary.last(), QStringLiteral("Cennik.wox"));

    QStringList faktury;
    QList<int> tagi;
    for (const auto& e : BazaFaktur()->PlikiDodatkowe()) {
        faktury << e.Baza->NazwaPliku();
        tagi << e.Tag;
    }
    const int rok = QDate::currentDate().year();
    // Both end years count, hence the added one: a first year of 2020 and a current year of 2026
    // would give 7 archives. The expected number follows the clock and grows by one each January.
    const int lat = rok - ProgramFirstYear + 1;
    // The files of other kinds come first, so the yearly archives start at index 4, with the first
    // program year.
    ASSERT_EQ(faktury.size(), 4 + lat);
    EXPECT_EQ(faktury.mid(0, 4), (QStringList{QStringLiteral("Rachunki.wox"), QStringLiteral("UE.wox"), QStringLiteral("Eksport.wox"),
                                              QStringLiteral("Marza.wox")}));
    EXPECT_EQ(faktury[4], QStringLiteral("Faktury%1.wox").arg(ProgramFirstYear));
    EXPECT_EQ(tagi[4], ProgramFirstYear);
    EXPECT_EQ(BazaBrudnopisow()->NazwaPliku(), QStringLiteral("Faktury brudnopisy.wox"));

    ZarejestrujFaktury();
    EXPECT_EQ(BazaFaktur()->PlikiDodatkowe().size(), 4 + lat) << "a second start-up adds nothing";
}

TEST_F(RejestracjaFakturTest, KonstruktoryRodziny)
{
    std::unique_ptr<TFaktura> f(TFaktura::CreateBrudnopis(TFaktura::StaticClass()));
    EXPECT_TRUE(f->Brudnopis());
    std::unique_ptr<TFaktura> r(TFaktura::CreateBrudnopis(TRachunek::StaticClass()));
    EXPECT_FALSE(r->Brudnopis()) << "only the plain invoice is a working copy";
    // The class asked for is the one made, even though the working-copy flag is not set on it.
    EXPECT_EQ(r->KierunekMagazynowy(), 1);

    auto d = nowy();
    linia(*d, "1", "10");
    // The payment goes between two goods lines, so index 1 is a valid position whose item is no
    // line. Pozycja must answer null there without shifting the line at index 2.
    d->Pozycje()->AddItem(new TWplata(0, nullptr));
    linia(*d, "2", "10");
    EXPECT_EQ(d->IlePozycji(), 3) << "every item of the list counts";
    EXPECT_EQ(d->Pozycja(1), nullptr) << "an item that is no line";
    ASSERT_NE(d->Pozycja(2), nullptr);
    EXPECT_EQ(d->Pozycja(-1), nullptr);
    // 1 x 10 and 2 x 10 make 30.00 net, and 23% adds 6.90.
    EXPECT_EQ(d->Brutto(), Kw("36.90")) << "items that are no lines are left out of the totals";

    EXPECT_TRUE(d->DokSprzedazy());
    EXPECT_TRUE(d->Faktura());
    d->SetPoleProForma(true);
    EXPECT_FALSE(d->DokSprzedazy());
    // The price kind is checked in rising order of precedence: the default, then the buyer's
    // second price, then gross pricing. The buyer's flag stays set to the end, so the last check
    // shows that the document's gross setting wins over it.
    EXPECT_EQ(d->TypCeny(), tcCena1);
    d->Nabywca()->SetCena2(true);
    EXPECT_EQ(d->TypCeny(), tcCena2);
    d->SetWgCenBrutto(true);
    EXPECT_EQ(d->TypCeny(), tcCenaBrutto);
}

TEST_F(RejestracjaFakturTest, PozycjaZeStaregoElementu)
{
    // The arguments after the name are the EAN, the unit, the price, the quantity and the VAT
    // rate, as the checks below read them back.
    std::unique_ptr<TGenTowarUsluga> e(NowaPozycjaTowarUsluga(QStringLiteral("Usługa serwisowa"), QStringLiteral("5901234123457"),
                                                               QStringLiteral("godz."), Kw("80"), Kw("2.5"), Kw("8")));
    e->SetUsluga(true);
    e->SetGUID_Magazyn(QStringLiteral("{MAG}"));
    auto f = nowy();
    auto* t = new TTowar(0, f.get());
    // The line joins the document while still empty and is filled afterwards. The document's net
    // and its services-only answer must therefore come from the values copied in later.
    f->DodajPozycje(t);
    PozycjaZElementuGenerycznego(*t, *e);
    EXPECT_TRUE(t->Usluga());
    EXPECT_EQ(t->Nazwa(), QStringLiteral("Usługa serwisowa"));
    EXPECT_EQ(t->jm(), QStringLiteral("godz."));
    EXPECT_EQ(t->EAN(), QStringLiteral("5901234123457"));
    EXPECT_EQ(t->Ilosc(), Kw("2.5"));
    EXPECT_EQ(t->StawkaVAT(), Kw("8"));
    EXPECT_EQ(t->GUID_Magazynu(), QStringLiteral("{MAG}"));
    // 2.5 hours at 80 give 200 net.
    EXPECT_EQ(f->Netto(), Kw("200"));
    EXPECT_TRUE(f->SameUslugi());
}

TEST_F(RejestracjaFakturTest, KopiaDokumentuKopiujePozycje)
{
    auto z = nowy();
    z->SetNumer(QStringLiteral("FV 3"));
    linia(*z, "2", "10.00")->SetNazwa(QStringLiteral("Młotek"));
    // 2 x 10.00 plus 23% is 24.60. The source's totals are worked out before copying, and the copy
    // has to arrive at the same gross from its own lines.
    EXPECT_EQ(z->Brutto(), Kw("24.60"));
    auto k = nowy();
    k->CopyDaneFrom(z.get());
    ASSERT_EQ(k->IlePozycji(), 1);
    // The copy must hold a line object of its own; a shared one would let a change in one document
    // alter the other.
    EXPECT_NE(k->Pozycja(0), z->Pozycja(0));
    EXPECT_EQ(k->Pozycja(0)->Nazwa(), QStringLiteral("Młotek"));
    EXPECT_EQ(k->Brutto(), Kw("24.60"));
}

TEST_F(RejestracjaFakturTest, DokumentWBazieWczytanyZPliku)
{
    // Made with plain new because the store receives it below; the test keeps using the pointer
    // but does not delete it.
    auto* f = new TFaktura();
    f->SetNumer(QStringLiteral("FV 12/2026"));
    f->Nabywca()->SetFirma(QStringLiteral("Kupiec"));
    linia(*f, "3", "33.33", "23")->SetNazwa(QStringLiteral("Łopata"));
    linia(*f, "1", "12.00", "8");
    BazaFaktur()->AddItem(f);
    // Taken before the file is read, as the reference for the reloaded invoice: 3 x 33.33 and 1 x
    // 12.00 make 111.99 net.
    const TSumyDokumentu przed = f->Sumy();

    std::unique_ptr<TBazaX1> ponownie(TBazaX1::CreateNumer(0));
    // The path has to be set before loading. A second store object on the same file cannot pass by
    // handing back the invoice already in memory.
    ponownie->SetPlik(BazaFaktur()->Plik());
    ponownie->WczytajJesliTrzeba();
    ASSERT_EQ(ponownie->Count(), 1);
    auto* g = dynamic_cast<TFaktura*>(ponownie->GetItem(0));
    ASSERT_NE(g, nullptr);
    EXPECT_EQ(g->Numer(), QStringLiteral("FV 12/2026"));
    EXPECT_EQ(g->NazwaNabywcy(), QStringLiteral("Kupiec"));
    ASSERT_EQ(g->IlePozycji(), 2);
    EXPECT_EQ(g->Pozycja(0)->Nazwa(), QStringLiteral("Łopata"));
    const TSumyDokumentu po = g->Sumy();
    EXPECT_EQ(po.Netto, przed.Netto);
    EXPECT_EQ(po.VAT, przed.VAT);
    EXPECT_EQ(po.Brutto, przed.Brutto);

    // A change made after saving reaches the file too.
    f->Pozycja(1)->SetIlosc(Kw("2"));
    // A fresh store is used again because the second one already holds the invoice as it was
    // before the change. No save is called after SetIlosc, so the setter alone must bring the new
    // quantity to the file: the second line becomes 24.00 net and the gross 148.91.
    std::unique_ptr<TBazaX1> trzeci(TBazaX1::CreateNumer(0));
    trzeci->SetPlik(BazaFaktur()->Plik());
    trzeci->WczytajJesliTrzeba();
    ASSERT_EQ(trzeci->Count(), 1);
    EXPECT_EQ(dynamic_cast<TFaktura*>(trzeci->GetItem(0))->Brutto(), f->Brutto());
}

} // namespace
