// Line warehouse links and stock movements: a line's quantity change moves its linked items by
// the document's stock effect, its own record of changes, services and unlinked lines, the
// catalogue item's own quantity, stock at a date, a line's stock state and the removal of the
// movements of a document that was never stored.
#include "MagazynFixture.h"

#include "core/woxUtils.h"
#include "documents/woxKorektyFaktur.h"
#include "store/woxBazaX1.h"
#include "store/woxBazy.h"
#include "core/woxIndeks.h"
#include "warehouse/woxAktualizacjaStanow.h"

namespace {

class RuchyPozycjiTest : public MagazynTest {};

// Own movements of a line, as signed quantities.
QList<Currency> wlasne(const TTowar& linia)
{
    QList<Currency> w;
    if (TWoxList* l = linia.ListaRuchow())
        for (int i = 0; i < l->Count(); ++i)
            w << dynamic_cast<TRuch*>(l->GetItem(i))->Ilosc();
    return w;
}

TEST_F(RuchyPozycjiTest, ZmianaIlosciWedlugKierunkuDokumentu)
{
    // 0 -> 5 -> 3 on one line, by the document's stock effect.
    const struct {
        const char* opis;
        const TwoxClass* klasa;
        QList<Currency> pierwszy;   // movements of the GUID_Magazynu item
        QList<Currency> drugi;      // movements of the DrugiGUID_Magazynu item
    } przypadki[] = {
        {"wydanie (faktura)", &TFaktura::StaticClass(), {Ilo("-5"), Ilo("2")}, {}},
        {"wydanie (WZ)", &TWZ::StaticClass(), {Ilo("-5"), Ilo("2")}, {}},
        {"przyjęcie (PZ): drugi link bez znaczenia", &TPZ::StaticClass(), {Ilo("5"), Ilo("-2")}, {}},
        {"przesunięcie (MM): dwa ruchy przeciwnych znaków", &TMMka::StaticClass(), {Ilo("-5"), Ilo("2")},
         {Ilo("5"), Ilo("-2")}},
        {"oferta pro forma bez skutku", &TFaktura::StaticClass(), {}, {}},
    };
    for (const auto& p : przypadki) {
        SCOPED_TRACE(p.opis);
        TTowar* a = towar(QStringLiteral("Łyżka"), "10");
        TTowar* b = towar(QStringLiteral("Widelec"), "10");
        std::unique_ptr<TFaktura> dok = dokument(*p.klasa);
        if (QString::fromLatin1(p.opis).startsWith(QLatin1String("oferta")))
            dok->SetPoleProForma(true);
        TTowar* l = linia(*dok, a, "0");
        l->SetDrugiGUID_Magazynu(b->sGUID());
        l->SetIlosc(Ilo("5"));
        l->SetIlosc(Ilo("3"));
        EXPECT_EQ(wlasne(*l), (QList<Currency> {Ilo("5"), Ilo("-2")}));
        EXPECT_EQ(l->Ilosc(), Ilo("3"));
        EXPECT_EQ(ruchy(a->sGUID()), p.pierwszy);
        EXPECT_EQ(ruchy(b->sGUID()), p.drugi);
        l->SetIlosc(Ilo("3"));
        EXPECT_EQ(wlasne(*l).size(), 2) << "the same quantity again makes no movement";
        dok->Pozycje()->RemoveItem(l);
        delete l;
        BazaX1WgNumeru(BazaFakturNumer)->AddItem(dok.release());   // stored: its movements stay
        TearDown();
        SetUp();
    }
}

TEST_F(RuchyPozycjiTest, UslugaIPozycjaBezPowiazaniaNieRuszajaMagazynu)
{
    TTowar* usluga = towar(QStringLiteral("Montaż"), "0", true);
    std::unique_ptr<TFaktura> dok = dokument();
    TTowar* lu = linia(*dok, usluga, "1");
    TTowar* lb = linia(*dok, nullptr, "1");
    lu->SetIlosc(Ilo("4"));
    lb->SetIlosc(Ilo("4"));
    EXPECT_EQ(wlasne(*lu), QList<Currency> {Ilo("3")}) << "a service line records its own change";
    // the line's index entry refers to those movements and carries its price
    TIndeks* ix = lu->BuildIndeks();
    EXPECT_EQ(ix->_items1(), lu->ListaRuchow());
    EXPECT_EQ(ix->Lista1(), 1);
    EXPECT_EQ(ix->Kwota, lu->Cena());
    EXPECT_TRUE(ruchy(usluga->sGUID()).isEmpty());
    EXPECT_EQ(BazaRuchow()->NieUsunietych(), 0);
    EXPECT_EQ(TRuch::DodajRuch(usluga, dok.get(), Ilo("1"), nullptr), nullptr);
    BazaFaktur()->AddItem(dok.release());
}

TEST_F(RuchyPozycjiTest, WstawienieIUsunieciePozycjiRuszaCalaIlosc)
{
    TTowar* a = towar(QStringLiteral("Łyżka"), "10");
    std::unique_ptr<TFaktura> dok = dokument();
    TTowar* l = linia(*dok, a, "4");
    EXPECT_EQ(a->Ilosc(), Ilo("6"));
    dok->Pozycje()->RemoveItem(l);
    EXPECT_EQ(a->Ilosc(), Ilo("10")) << "a line taken out gives its quantity back";
    delete l;
    BazaFaktur()->AddItem(dok.release());
}

TEST_F(RuchyPozycjiTest, TowarKatalogowyIStanNaDzien)
{
    TTowar* a = towar(QStringLiteral("Łyżka"), "10");
    a->SetIlosc(Ilo("12"));
    EXPECT_EQ(ruchy(a->sGUID()), QList<Currency> {Ilo("2")});
    EXPECT_EQ(a->Ilosc(), Ilo("12"));
    // A movement late on 16 June, one on 20 June.
    auto ruch = [&](const char* ilosc, QDateTime kiedy) {
        auto* r = new TRuch();
        r->SetGUID_Towaru(a->sGUID());
        r->SetIlosc(Ilo(ilosc));
        r->SetData(QDateTimeToDateTime(kiedy));
        BazaRuchow()->AddItem(r);
    };
    ruch("-3", QDateTime(QDate(2026, 6, 16), QTime(23, 59)));
    ruch("5", QDateTime(QDate(2026, 6, 20), QTime(8, 0)));
    const struct {
        QDate dzien;
        const char* stan;
    } przypadki[] = {
        {QDate(2026, 6, 1), "10"},   // before every movement: the start quantity
        {QDate(2026, 6, 15), "12"},
        {QDate(2026, 6, 16), "9"},   // 23:59 of that day counts
        {QDate(2026, 6, 19), "9"},
        {QDate(2026, 6, 20), "14"},
    };
    for (const auto& p : przypadki)
        EXPECT_EQ(StanNaDzien(*a, QDateTimeToDateTime(QDateTime(p.dzien, QTime(0, 0)))), Ilo(p.stan))
            << p.dzien.toString(Qt::ISODate).toStdString();
    EXPECT_EQ(a->Ilosc(), Ilo("14"));
    EXPECT_EQ(IloscRuchowTowaru(*a), 3);
}

TEST_F(RuchyPozycjiTest, StanPozycjiIStanyDokumentu)
{
    TTowar* a = towar(QStringLiteral("Łyżka"), "10");
    TTowar* b = towar(QStringLiteral("Widelec"), "10");
    TTowar* usluga = towar(QStringLiteral("Montaż"), "0", true);
    std::unique_ptr<TFaktura> pz = dokument(TPZ::StaticClass());
    TTowar* zgodna = linia(*pz, a, "3");
    TTowar* brak = linia(*pz, b, "3");
    linia(*pz, usluga, "1");
    linia(*pz, nullptr, "1");
    // 4 ordered and 3 recorded: one missing.
    brak->Set_Ilosc_Startowa(brak->_Ilosc_Startowa() + Ilo("1"));
    const TStanyTowaru s = StanTowaru(*brak);
    EXPECT_EQ(s.Oczekiwane, Ilo("4"));
    EXPECT_EQ(s.Zapisane, Ilo("3"));
    EXPECT_EQ(s.Roznica, Ilo("1"));
    EXPECT_TRUE(s.OpisStanu.endsWith(QLatin1String(" 1"))) << s.OpisStanu.toStdString();
    EXPECT_EQ(StanTowaru(*zgodna).OpisStanu, QStringLiteral("OK"));
    TStanyDokumentu stany;
    pz->GetStanyDokumentu(stany);
    EXPECT_FALSE(stany.Kompletne);
    EXPECT_EQ(stany.Opis, QStringLiteral("1 brak, 1 niepowiązana"));
    EXPECT_EQ(stany.PozycjiOK, 2) << "the matching line and the service";

    std::unique_ptr<TFaktura> uslugi = dokument();
    linia(*uslugi, usluga, "2");
    TStanyDokumentu tylkoUslugi;
    uslugi->GetStanyDokumentu(tylkoUslugi);
    EXPECT_TRUE(tylkoUslugi.Kompletne);
    EXPECT_TRUE(tylkoUslugi.Opis.isEmpty());
    BazaMagazynu()->AddItem(pz.release());
    BazaFaktur()->AddItem(uslugi.release());
}

TEST_F(RuchyPozycjiTest, DokumentNigdyNieZapisanyZabieraSwojeRuchy)
{
    TTowar* a = towar(QStringLiteral("Łyżka"), "10");
    TTowar* b = towar(QStringLiteral("Widelec"), "10");
    {
        std::unique_ptr<TFaktura> dok = dokument();
        dok->SetNumer(QStringLiteral("FV/1/2026"));
        linia(*dok, a, "2");
        linia(*dok, b, "3");
        EXPECT_EQ(a->Ilosc(), Ilo("8"));
        EXPECT_EQ(TRuch::IleRuchowDokumentu(dok->sGUID()), 2);
    }
    EXPECT_EQ(a->Ilosc(), Ilo("10"));
    EXPECT_EQ(b->Ilosc(), Ilo("10"));
    const QString raport = ostatniKomunikat();
    EXPECT_TRUE(raport.contains(QLatin1String("Ruchy magazynowe do dokumentu"))) << raport.toStdString();
    EXPECT_EQ(raport.count(QStringLiteral("- ruch usunięty")), 2) << raport.toStdString();

    // A stored document keeps its movements when its object goes with the store.
    auto* zapisany = dokument().release();
    linia(*zapisany, a, "1");
    BazaFaktur()->AddItem(zapisany);
    delete BazaX1WgNumeru(BazaFakturNumer);
    EXPECT_EQ(a->Ilosc(), Ilo("9"));
}

// A KSeF correction starts from the corrected invoice's quantities: making it moves nothing
// but what its mode takes back, and a quantity changed on it moves only the difference
// (10 sold, corrected to 8: two come back, not eight more go out).
TEST_F(RuchyPozycjiTest, KorektaKSEFRuszaTylkoRoznice)
{
    const struct {
        quint8 tryb;
        const char* poUtworzeniu;   // stock once the correction is made
        const char* poZmianie;      // stock once its line says 8
    } przypadki[] = {
        {1, "20", "12"},
        {2, "20", "12"},
        {3, "10", "12"},
    };
    for (const auto& p : przypadki) {
        SCOPED_TRACE(p.tryb);
        TTowar* papier = towar(QStringLiteral("Papier"), "20");
        auto* f = dokument().release();
        f->SetNumer(QStringLiteral("FV/1/2026"));
        linia(*f, papier, "10");
        BazaFaktur()->AddItem(f);
        ASSERT_EQ(papier->Ilosc(), Ilo("10"));

        std::unique_ptr<TKorekta> k(TKorekta::CreateDoFaktury(f, TTrybKorektyRes{p.tryb, QStringLiteral("zwrot")}));
        ASSERT_EQ(k->IlePozycji(), 1);
        EXPECT_EQ(k->Pozycja(0)->IloscPrzedKorekta(), Ilo("10"));
        EXPECT_EQ(k->Pozycja(0)->Ilosc(), p.tryb == 3 ? Ilo("10") : Currency());
        EXPECT_EQ(papier->Ilosc(), Ilo(p.poUtworzeniu));
        k->Pozycja(0)->SetIlosc(Ilo("8"));
        EXPECT_EQ(papier->Ilosc(), Ilo(p.poZmianie));
        BazaFaktur()->AddItem(k.release());
        TearDown();
        SetUp();
    }
}

TEST_F(RuchyPozycjiTest, KierunekMagazynowyDokumentu)
{
    const struct {
        const char* opis;
        std::function<void(TFaktura&)> ustaw;
        int kierunek;
    } przypadki[] = {
        {"faktura sprzedaży wydaje", [](TFaktura&) {}, 1},
        {"brudnopis nie rusza magazynu", [](TFaktura& f) { f.SetBrudnopis(true); }, 0},
        {"po wystawieniu WZ niesie je WZ", [](TFaktura& f) { f.SetGUID_WzPz(NewGUIDString()); }, 0},
        {"wewnętrzna unijna przyjmuje",
         [](TFaktura& f) {
             f.SetFakturaUnijna(true);
             f.SetPoleWewnetrzna(true);
         },
         2},
        {"pro forma bez skutku", [](TFaktura& f) { f.SetPoleProForma(true); }, 0},
    };
    for (const auto& p : przypadki) {
        std::unique_ptr<TFaktura> f = dokument();
        p.ustaw(*f);
        EXPECT_EQ(f->KierunekMagazynowy(), p.kierunek) << p.opis;
    }
}

} // namespace
