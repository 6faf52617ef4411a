// Warehouse documents: names, internal flag, stock effect, numbering series and store of each
// class; validation of services and of an MM's warehouses; the WZ and PZ of an invoice (a
// second one refused with the first one's GUID, a cancelled editor stores nothing).
#include "MagazynFixture.h"
#include "AwariePlikow.h"

#include "core/woxDefs.h"
#include "store/Wox_dm.h"
#include "store/woxBazaX1.h"
#include "store/woxBazy.h"
#include "documents/woxTabeleWydruku.h"
#include "store/woxNumerowanie.h"

#include <QDate>

namespace {

class DokumentyMagazynoweTest : public MagazynTest {
protected:
    void SetUp() override
    {
        MagazynTest::SetUp();
        OknoDokumentuMagazynowegoHook = [this](TFaMagazynowa& d) {
            otwarte << &d;
            return akceptuj;
        };
    }
    void TearDown() override
    {
        OknoDokumentuMagazynowegoHook = nullptr;
        MagazynTest::TearDown();
    }
    bool akceptuj = true;
    QList<TFaMagazynowa*> otwarte;
};

TEST_F(DokumentyMagazynoweTest, KlasyNazwyKierunkiSerie)
{
    const struct {
        const TwoxClass* klasa;
        bool flagaWewnetrzne;
        QString nazwa;
        bool wewnetrzny;
        int kierunek;
        QString seria;
    } przypadki[] = {
        {&TWZ::StaticClass(), false, QStringLiteral("WZ: Wydanie na zewnątrz"), false, 1, QStringLiteral("WZ")},
        {&TRW::StaticClass(), false, QStringLiteral("RW: Rozchód wewnętrzny"), true, 1, QStringLiteral("WZ")},
        {&T_WZ::StaticClass(), true, QStringLiteral("RW: Rozchód wewnętrzny"), true, 1, QStringLiteral("WZ")},
        {&T_WZ::StaticClass(), false, QStringLiteral("WZ: Wydanie na zewnątrz"), false, 1, QStringLiteral("WZ")},
        {&TPZ::StaticClass(), false, QStringLiteral("PZ: Przyjęcie z zewnątrz"), false, 2, QStringLiteral("PZ")},
        {&TPW::StaticClass(), false, QStringLiteral("PW: Przyjęcie z produkcji"), true, 2, QStringLiteral("PZ")},
        {&TMMka::StaticClass(), false, QStringLiteral("MM: Przesunięcie międzymagazynowe"), false, 3, QStringLiteral("MM")},
        {&T_DowodDostawy::StaticClass(), false, QStringLiteral("Dowód dostawy"), false, 1, QStringLiteral("WZ")},
    };
    for (const auto& p : przypadki) {
        SCOPED_TRACE(p.nazwa.toStdString());
        auto d = std::unique_ptr<TFaMagazynowa>(dynamic_cast<TFaMagazynowa*>(p.klasa->Create(0, nullptr)));
        ASSERT_TRUE(d);
        if (p.flagaWewnetrzne)
            d->SetPoleex_WZPZ_Wewnetrzne(true);
        EXPECT_EQ(d->NazwaDokumentu(), p.nazwa);
        EXPECT_EQ(d->Wewnetrzny(), p.wewnetrzny);
        EXPECT_EQ(d->KierunekMagazynowy(), p.kierunek);
        ASSERT_NE(d->GetNumerowanie(), nullptr);
        EXPECT_EQ(d->GetNumerowanie()->RegID(), p.seria);
        EXPECT_TRUE(d->FormaPlatnosci().isEmpty());
        EXPECT_EQ(d->TerminPlatnosci(), Date());
        d->SetBrudnopis(true);
        EXPECT_EQ(d->KierunekMagazynowy(), 0) << "a working copy moves nothing";
    }
}

TEST_F(DokumentyMagazynoweTest, SklepZPlikamiStarszymiIRocznymi)
{
    TBazaX1* b = BazaMagazynu();
    EXPECT_EQ(b->NazwaPliku(), QStringLiteral("MagazynX3.wox"));
    QStringList pliki;
    QList<int> lata;
    for (const auto& e : b->PlikiDodatkowe()) {
        pliki << e.Baza->NazwaPliku();
        if (e.Tag)
            lata << e.Tag;
    }
    EXPECT_TRUE(pliki.contains(QStringLiteral("WuZetki.wox")));
    EXPECT_TRUE(pliki.contains(QStringLiteral("DowodyDostawy.wox")));
    EXPECT_EQ(lata.size(), 11) << "the current year and the ten before it";
    EXPECT_EQ(lata.first(), 2016);
    EXPECT_EQ(lata.last(), 2026);
    EXPECT_TRUE(pliki.contains(QStringLiteral("Magazyn 2026.wox")));
    // A WZ stored and read back by its class id.
    auto* wz = new TWZ();
    wz->SetNumer(QStringLiteral("WZ/1/2026"));
    b->AddItem(wz);
    EXPECT_EQ(TRuch::ZnajdzDokument(wz->sGUID(), QString()).Obiekt, wz) << "the warehouse store is a document store";
}

TEST_F(DokumentyMagazynoweTest, WalidacjaUslugIMagazynowMM)
{
    TTowar* a = towar(QStringLiteral("Łyżka"), "10");
    TBazaX1* drugi = BazaTowarow()->PlikiDodatkowe()[0].Baza;
    TTowar* b = towar(QStringLiteral("Widelec"), "10", false, drugi);
    TTowar* usluga = towar(QStringLiteral("Montaż"), "0", true);

    std::unique_ptr<TFaktura> wz = dokument(TWZ::StaticClass());
    linia(*wz, a, "1");
    linia(*wz, usluga, "1");
    linia(*wz, usluga, "2");
    TSprawdzenie s;
    wz->SprawdzPoprawnosc(s);
    EXPECT_FALSE(s.Ok);
    EXPECT_EQ(s.Powod.count(QStringLiteral("Montaż jest usługą. Na dokumencie magazynowym nie powinno być usług.")), 2);

    std::unique_ptr<TMMka> mm(TMMka::CreateDoMagazynu(drugi, {a, b}));
    EXPECT_EQ(mm->DokadMM(), drugi->GetNazwaWyswietlana());
    TSprawdzenie m;
    mm->SprawdzPoprawnosc(m);
    EXPECT_FALSE(m.Ok);
    EXPECT_TRUE(m.Powod.contains(QStringLiteral("Towar Widelec jest z tego samego magazynu. Wykonam tylko podział pozycji.")))
        << m.Powod.toStdString();
    EXPECT_TRUE(m.Powod.contains(QStringLiteral("Ilość docelowych magazynów jest inna niż 1. ") +
                                 BazaTowarow()->GetNazwaWyswietlana() + QStringLiteral(", ") + drugi->GetNazwaWyswietlana()))
        << m.Powod.toStdString();
    EXPECT_EQ(mm->KierunekMagazynowy(), 3);

    WybierzMagazynDocelowyHook = nullptr;
    EXPECT_THROW(TMMka::CreateDoMagazynu(nullptr, {a}), EAbort) << "no target picked cancels silently";
    BazaMagazynu()->AddItem(wz.release());
    BazaMagazynu()->AddItem(mm.release());
}

// The goods window makes an MM through CreateDoMagazynu with the target picked by the user:
// each line's stock leaves the source item and enters its counterpart in the target warehouse.
TEST_F(DokumentyMagazynoweTest, MMPrzyjmujeTowarWMagazynieDocelowym)
{
    TBazaX1* drugi = BazaTowarow()->PlikiDodatkowe()[0].Baza;
    TTowar* a = towar(QStringLiteral("Łyżka"), "10");
    TTowar* b = towar(QStringLiteral("Widelec"), "10");
    TTowar* odpowiednik = towar(QStringLiteral("Łyżka"), "0", false, drugi);
    odpowiednik->SetDrugiGUID_Magazynu(a->sGUID());
    WybierzMagazynDocelowyHook = [drugi](const QVector<TBazaX1*>&) { return drugi; };
    auto stan = [this](TTowar* t) {
        Currency s;
        for (Currency r : ruchy(t->sGUID()))
            s += r;
        return s;
    };

    std::unique_ptr<TMMka> mm(TMMka::CreateDoMagazynu(nullptr, {a, b}));
    ASSERT_EQ(mm->IlePozycji(), 2);
    EXPECT_EQ(mm->Pozycja(0)->DrugiGUID_Magazynu(), odpowiednik->sGUID());
    EXPECT_TRUE(mm->Pozycja(1)->DrugiGUID_Magazynu().isEmpty()) << "an item without a counterpart has no second link";
    mm->Pozycja(0)->SetIlosc(Ilo("4"));
    EXPECT_EQ(stan(a), Ilo("-4"));
    EXPECT_EQ(stan(odpowiednik), Ilo("4"));

    // a line added in the window later finds the counterpart the same way
    TTowar* pozniej = TTowar::CreateZMagazynu(Ilo("2"), mm.get(), *a, mm.get());
    EXPECT_EQ(pozniej->DrugiGUID_Magazynu(), odpowiednik->sGUID());
    mm->DodajPozycje(pozniej);
    EXPECT_EQ(stan(odpowiednik), Ilo("6"));
    EXPECT_EQ(stan(a), Ilo("-6"));

    WybierzMagazynDocelowyHook = nullptr;
    BazaMagazynu()->AddItem(mm.release());
}

// The warehouse's file takes the WZ and the invoices' file refuses the invoice's link to it (an
// immutable file): no WZ stays, the user is told once; after a restart the invoice has no WZ,
// and issuing it again makes one.
TEST_F(DokumentyMagazynoweTest, FakturaOdrzuconaPrzezPlikNieZostawiaWZ)
{
    TTowar* a = towar(QStringLiteral("Łyżka"), "10");
    TFaktura* f = dokument().release();
    f->SetNumer(QStringLiteral("FV/4/2026"));
    linia(*f, a, "2");
    BazaFaktur()->AddItem(f);
    const QString guid = f->sGUID();
    ASSERT_TRUE(BazaMagazynu()->ZapiszPlik(true, true));
    const QString plikFaktur = BazaFaktur()->Plik();
    const QMap<QString, QByteArray> przed = BajtyPlikowBaz(folder);
    const auto restart = [] {
        for (int numer : {BazaFakturNumer, BazaMagazynuNumer})
            delete BazaX1WgNumeru(numer);
    };
    // The WZ of this year's invoice may sit in the warehouse's file of its year.
    const auto dokumentowWZ = [] {
        int n = 0;
        QList<TBazaX1*> bazy{BazaMagazynu()};
        for (const TBazaX1::TPlikDodatkowy& d : BazaMagazynu()->PlikiDodatkowe())
            if (d.Baza)
                bazy << d.Baza;
        for (TBazaX1* b : bazy)
            for (int i = 0; i < b->Count(); ++i)
                if (auto* wz = dynamic_cast<TWZ*>(b->GetItem(i)); wz && !wz->GetUsuniety())
                    ++n;
        return n;
    };
    akceptuj = true;
    ScriptedMessages::instance().clear();
    {
        NiezmiennyPlik niezmienny(plikFaktur);
        if (!niezmienny.ustawiony())
            GTEST_SKIP() << "the file system here has no immutable files";
        ScriptedMessages::instance().answer({true});
        EXPECT_FALSE(WystawWZ(*f));
    }
    QString teksty;
    for (const auto& m : ScriptedMessages::instance().shown)
        teksty += m.text + QLatin1Char('\n');
    EXPECT_EQ(teksty.count(QStringLiteral("Ostatnia zmiana nie została zapisana!")), 1) << teksty.toStdString();
    EXPECT_TRUE(teksty.contains(QStringLiteral("nic z niej nie zostało zapisane"))) << teksty.toStdString();
    EXPECT_EQ(BajtyPlikowBaz(folder), przed) << "every store file as before";

    restart();
    EXPECT_EQ(dokumentowWZ(), 0);
    f = dynamic_cast<TFaktura*>(BazaFaktur()->ZnajdzWgGUID(guid));
    ASSERT_NE(f, nullptr);
    EXPECT_TRUE(f->GUID_WzPz().isEmpty());
    ScriptedMessages::instance().answer({true});
    ASSERT_TRUE(WystawWZ(*f));
    restart();
    EXPECT_EQ(dokumentowWZ(), 1) << "one WZ";
    f = dynamic_cast<TFaktura*>(BazaFaktur()->ZnajdzWgGUID(guid));
    ASSERT_NE(f, nullptr);
    EXPECT_FALSE(f->GUID_WzPz().isEmpty());
}

TEST_F(DokumentyMagazynoweTest, WZDoFakturyRazIOdmowaDrugiego)
{
    TTowar* a = towar(QStringLiteral("Łyżka"), "10");
    TTowar* usluga = towar(QStringLiteral("Montaż"), "0", true);
    TFaktura* f = dokument().release();
    f->SetNumer(QStringLiteral("FV/3/2026"));
    linia(*f, a, "2");
    linia(*f, usluga, "1");
    BazaFaktur()->AddItem(f);
    EXPECT_EQ(a->Ilosc(), Ilo("8"));

    ScriptedMessages::instance().answer({false});
    EXPECT_FALSE(WystawWZ(*f)) << "declined question";
    EXPECT_TRUE(f->GUID_WzPz().isEmpty());

    akceptuj = false;
    ScriptedMessages::instance().answer({true});
    EXPECT_FALSE(WystawWZ(*f)) << "editor cancelled";
    EXPECT_TRUE(f->GUID_WzPz().isEmpty());
    EXPECT_EQ(BazaMagazynu()->NieUsunietych(), 0);

    akceptuj = true;
    ScriptedMessages::instance().answer({true});
    ASSERT_TRUE(WystawWZ(*f));
    ASSERT_EQ(otwarte.size(), 2);
    auto* wz = dynamic_cast<TWZ*>(otwarte.last());
    ASSERT_NE(wz, nullptr);
    EXPECT_EQ(wz->IlePozycji(), 1) << "services stay out";
    EXPECT_EQ(wz->DoDokumentu(), QStringLiteral("FV/3/2026"));
    EXPECT_EQ(wz->GUID_Faktury_do_tegoDokumentu(), f->sGUID());
    EXPECT_EQ(f->GUID_WzPz(), wz->sGUID());
    EXPECT_EQ(f->KierunekMagazynowy(), 0);
    EXPECT_EQ(a->Ilosc(), Ilo("8")) << "the WZ of an invoice moves nothing a second time";

    ScriptedMessages::instance().clear();
    EXPECT_THROW(WystawWZ(*f), EAbort);
    const QString tekst = ostatniKomunikat();
    EXPECT_TRUE(tekst.contains(QStringLiteral("Do tego dokumentu już wystawiano WZ."))) << tekst.toStdString();
    EXPECT_TRUE(tekst.contains(wz->sGUID())) << tekst.toStdString();
    EXPECT_EQ(otwarte.size(), 2);
}

TEST_F(DokumentyMagazynoweTest, PZDoFakturyTylkoZUslugamiJestPuste)
{
    TTowar* usluga = towar(QStringLiteral("Transport"), "0", true);
    TFaktura* f = dokument().release();
    linia(*f, usluga, "1");
    BazaFaktur()->AddItem(f);
    ScriptedMessages::instance().answer({true});
    ASSERT_TRUE(WystawPZ(*f));
    auto* pz = dynamic_cast<TPZ*>(otwarte.last());
    ASSERT_NE(pz, nullptr);
    EXPECT_EQ(pz->IlePozycji(), 0);
    EXPECT_EQ(NumerObrazkaMagazynowego(*pz), 278);
    EXPECT_EQ(NumerObrazkaMagazynowego(*f), 0);
}

// The header row of the printed line table.
QString naglowekTabeli(TFaktura& d) { return d.NaglowekTabeliPozycji().Wiersze.value(0); }

TEST_F(DokumentyMagazynoweTest, CenyNaWydrukuWedlugUstawienDokumentu)
{
    // Options 146 (MM), 147 (PZ), 148 (WZ); the delivery note always prints prices.
    const struct {
        const TwoxClass* klasa;
        int opcja;   // 0: none decides
    } przypadki[] = {
        {&TWZ::StaticClass(), 148}, {&TRW::StaticClass(), 148}, {&TPZ::StaticClass(), 147},
        {&TPW::StaticClass(), 147}, {&TMMka::StaticClass(), 146}, {&T_DowodDostawy::StaticClass(), 0},
    };
    for (const auto& p : przypadki) {
        for (int wlaczona : {146, 147, 148}) {
            SCOPED_TRACE(p.klasa->Name().toStdString() + " z opcją " + std::to_string(wlaczona));
            MagUstawienia::wartosci.clear();
            MagUstawienia::wartosci[wlaczona] = true;
            auto d = std::unique_ptr<TFaktura>(dynamic_cast<TFaktura*>(p.klasa->Create(0, nullptr)));
            const bool ceny = p.opcja == 0 || p.opcja == wlaczona;
            EXPECT_EQ(d->GetDrukujCeny(), ceny);
            EXPECT_EQ(naglowekTabeli(*d).contains(QStringLiteral("cena")), ceny) << naglowekTabeli(*d).toStdString();
        }
    }
}

TEST_F(DokumentyMagazynoweTest, CechyWydrukuMagazynowegoIRemanentowego)
{
    TTowar* a = towar(QStringLiteral("Łyżka"), "10");
    const struct {
        const TwoxClass* klasa;
        bool kolumnaVAT;
    } przypadki[] = {{&TWZ::StaticClass(), false}, {&TMMka::StaticClass(), false}, {&TFaRemanentowa::StaticClass(), true}};
    for (const auto& p : przypadki) {
        SCOPED_TRACE(p.klasa->Name().toStdString());
        MagUstawienia::wartosci[155] = true;   // GTU printed where a document has it
        std::unique_ptr<TFaktura> d = dokument(*p.klasa);
        d->SetBrudnopis(true);   // lines without stock movements
        TTowar* l = linia(*d, a, "2");
        l->SetGTU(QStringLiteral("GTU_01"));
        l->SetRabatProcent(Ilo("10"));
        l->SetRabatKwotowy(Ilo("1"));
        EXPECT_EQ(d->GetMaKolumneVAT(), p.kolumnaVAT);
        EXPECT_FALSE(d->DrukowacGTU());
        EXPECT_FALSE(d->GetMaPozycjezRabatemProcentowym());
        EXPECT_FALSE(d->GetMaPozycjezRabatemKwotowym());
        EXPECT_FALSE(d->DrukowacWage());
        l->SetWagaJednostkowa(Ilo("0.25"));
        EXPECT_TRUE(d->DrukowacWage()) << "a line with a weight prints weights";
        EXPECT_FALSE(naglowekTabeli(*d).contains(QStringLiteral("rabat"))) << naglowekTabeli(*d).toStdString();
    }
}

TEST_F(DokumentyMagazynoweTest, KodyDokumentuMagazynowegoStojaPodNaglowkiemKod)
{
    // a warehouse document with prices prints codes in a column of their own
    MagUstawienia::wartosci[148] = true;
    MagUstawienia::wartosci[151] = true;
    TTowar* a = towar(QStringLiteral("Łyżka"), "10");
    std::unique_ptr<TFaktura> d = dokument(TWZ::StaticClass());
    d->SetBrudnopis(true);
    TTowar* l = linia(*d, a, "2");
    l->SetEAN(QStringLiteral("5901234123457"));
    ASSERT_TRUE(d->DrukowacEAN());
    const QStringList wiersze = d->TabelaPozycji().Wiersze;
    ASSERT_EQ(wiersze.size(), 2);
    const QStringList naglowek = wiersze[0].split(QLatin1Char('|'));
    const QStringList pierwszy = wiersze[1].split(QLatin1Char('|'));
    ASSERT_EQ(pierwszy.size(), naglowek.size()) << wiersze[0].toStdString() << "\n" << wiersze[1].toStdString();
    EXPECT_EQ(pierwszy.value(int(naglowek.indexOf(QStringLiteral("kod")))), QStringLiteral("5901234123457"));
    EXPECT_EQ(pierwszy.value(int(naglowek.indexOf(QStringLiteral("nazwa")))), QStringLiteral("Łyżka"));
}

TEST_F(DokumentyMagazynoweTest, DokumentRemanentowy)
{
    TFaRemanentowa r;
    EXPECT_EQ(r.NazwaDokumentu(), QStringLiteral("Remanent"));
    EXPECT_EQ(r.NazwaDatySprzedazy(), QStringLiteral("Data rozliczenia"));
    ASSERT_NE(r.GetNumerowanie(), nullptr);
    EXPECT_EQ(r.GetNumerowanie()->RegID(), QStringLiteral("Remanent"));
    // A counted line moves no stock: the stocktaking only records what is on the shelf.
    TTowar* a = towar(QStringLiteral("Łyżka"), "10");
    linia(r, a, "7");
    EXPECT_EQ(r.KierunekMagazynowy(), 0);
    EXPECT_EQ(a->Ilosc(), Ilo("10"));
    TwoxTempList wynik;
    EXPECT_EQ(r.WybierzZWlasnejBazy(wynik, 0, 0), 0) << "no remanent store opened: nothing to pick";
}

} // namespace
