// Orders, offers, pro-formas and supplier orders: their kinds and series, the offer and
// pro-forma statuses, the conversions along the chain, the offer clone, an order's advances and
// its final invoice, the supplier order's own picker and the accept of the order windows.
#include "ZamowieniaFixture.h"

#include "core/woxClasses.h"
#include "core/woxDaty.h"
#include "core/woxStrings.h"
#include "documents/woxDokumentyWybor.h"
#include "platform/Clock.h"
#include "store/woxNumerowanie.h"

#include <QDate>

namespace {

class ZamowieniaDokumentyTest : public ZamowieniaTest {
protected:
    void TearDown() override
    {
        PickHook = nullptr;
        ZamowieniaTest::TearDown();
    }
};

// The named pickers of orders and pro-formas: their own titles, newest first, and only orders
// still waiting for their advances when open ones are asked for; nothing chosen cancels.
TEST_F(ZamowieniaDokumentyTest, PickeryZamowienIProFormNajnowszeNajpierw)
{
    TZamowienie* otwarte = zamowienie("1230", "23", "Zam/1");
    BazaZamowien()->AddItem(otwarte);
    TZamowienie* pokryte = zamowienie("500", "23", "Zam/2");
    BazaZamowien()->AddItem(pokryte);
    zaliczkaDo(*pokryte, "500");
    TZamowienie* zamkniete = zamowienie("100", "23", "Zam/3");
    zamkniete->SetPoleOczekujaca(false);
    BazaZamowien()->AddItem(zamkniete);
    for (const char* numer : {"PF/1", "PF/2"}) {
        auto* pf = new TProForma();
        pf->SetNumer(QString::fromLatin1(numer));
        linia(*pf, "1", "10");
        BazaProForm()->AddItem(pf);
    }
    QStringList pokazane;
    QString tytul;
    PickHook = [&](const QStringList& lines, int wybrana, const QString& caption, const QString&) {
        pokazane = lines;
        tytul = caption;
        EXPECT_EQ(wybrana, -1) << "nothing preselected";
        TPickResult r;
        r.Chosen = true;
        r.Index = 0;
        return r;
    };
    const struct {
        std::function<TFaBazowa*()> wybierz;
        QString tytul, pierwszy;
        int linii;
    } przypadki[] = {
        {[] { return WybierzZamowienie(false); }, QStringLiteral("Wybierz zamówienie"), QStringLiteral("Zam/3"), 3},
        {[] { return WybierzZamowienie(true); }, QStringLiteral("Wybierz zamówienie"), QStringLiteral("Zam/1"), 1},
        {[] { return WybierzProForme(); }, QStringLiteral("Wybierz pro-formę"), QStringLiteral("PF/2"), 2},
    };
    for (const auto& c : przypadki) {
        TFaBazowa* d = c.wybierz();
        ASSERT_NE(d, nullptr) << c.pierwszy.toStdString();
        EXPECT_EQ(d->Numer(), c.pierwszy);
        EXPECT_EQ(tytul, c.tytul);
        EXPECT_EQ(pokazane.size(), c.linii) << c.pierwszy.toStdString();
    }
    PickHook = [](const QStringList&, int, const QString&, const QString&) { return TPickResult(); };
    EXPECT_THROW(WybierzZamowienie(true), EAbort);
    EXPECT_THROW(WybierzProForme(), EAbort);
}

TEST_F(ZamowieniaDokumentyTest, KlasyMajaSwojeBazySerieIFlagi)
{
    const struct {
        const TwoxClass* klasa;
        quint16 id;
        int baza;
        QString nazwa, seria;
        bool oczekuje, proForma, brutto, vatPozycji;
    } przypadki[] = {
        {&TZamowienie::StaticClass(), ZamowienieClassId, 105, QStringLiteral("Zamówienie"), SeriaZamowien, true, false, true, true},
        {&TOferta::StaticClass(), OfertaClassId, 59, QStringLiteral("Oferta"), SeriaOfert, true, false, false, false},
        {&TProForma::StaticClass(), ProFormaClassId, 69, QStringLiteral("Pro-forma"), SeriaProForm, true, true, false, false},
        {&TZamDostawy::StaticClass(), ZamDostawyClassId, 7, QStringLiteral("Zamówienie dla dostawcy"), SeriaZamowienDostawcow,
         false, false, false, false},
        {&TFaZaliczkowa::StaticClass(), FaZaliczkowaClassId, 104, QStringLiteral("Faktura (zaliczka)"), QStringLiteral("Zaliczka"),
         false, false, true, false},
    };
    for (const auto& p : przypadki) {
        SCOPED_TRACE(p.nazwa.toStdString());
        ASSERT_NE(FindClassById(p.id), nullptr);
        EXPECT_EQ(FindClassById(p.id)->Class(), p.klasa);
        std::unique_ptr<TFaktura> d = nowy(*p.klasa);
        EXPECT_EQ(d->NazwaDokumentu(), p.nazwa);
        // a document marked for KSeF keeps its own series all the same
        d->SetMaBycKSEF(true);
        ASSERT_NE(d->GetNumerowanie(), nullptr);
        EXPECT_EQ(d->GetNumerowanie()->RegID(), p.seria);
        EXPECT_EQ(d->PoleOczekujaca(), p.oczekuje);
        EXPECT_EQ(d->PoleProForma(), p.proForma);
        EXPECT_EQ(d->WgCenBrutto(), p.brutto);
        EXPECT_EQ(d->VATdlaKazdejPozycji(), p.vatPozycji);
        EXPECT_EQ(d->KierunekMagazynowy(), 0) << "nothing before a sale moves stock";
        if (!d->InheritsFrom(TFaZaliczkowa::StaticClass()))
            EXPECT_FALSE(d->DokSprzedazy()) << "nothing before a sale reaches the VAT register";
        // stored in its own store, its class and number come back from it
        d->SetNumer(QStringLiteral("N/1"));
        TFaktura* w = d.release();
        BazaX1WgNumeru(p.baza)->AddItem(w);
        EXPECT_EQ(w->GetBazaX1(), BazaX1WgNumeru(p.baza));
    }
}

TEST_F(ZamowieniaDokumentyTest, StatusOferty)
{
    const TDateTime dzis = Date();
    enum Termin { Brak, Wczoraj, Dzis, Jutro };
    const struct {
        const char* opis;
        bool usunieta, oczekuje;
        Termin termin;
        bool zamowienie, faktura;
        TOfertaTypStatusu typ;
        QString tekst;
        bool wazna;
    } przypadki[] = {
        {"bez terminu ważna zawsze", false, true, Brak, false, false, ofOczekujaca, QStringLiteral("do akceptacji"), true},
        {"ważna przez cały dzień terminu", false, true, Dzis, false, false, ofOczekujaca, QStringLiteral("do akceptacji"), true},
        {"dzień po terminie", false, true, Wczoraj, false, false, ofPoTerminie, QStringLiteral("po terminie"), false},
        {"przyjęta ręcznie", false, false, Jutro, false, false, ofZaakceptowana, QStringLiteral("zaakceptowana"), true},
        {"z zamówieniem", false, false, Jutro, true, false, ofZamowienie, QStringLiteral("zaakceptowana, zamówienie"), true},
        {"z zamówieniem i fakturą", false, false, Wczoraj, true, true, ofFaktura,
         QStringLiteral("zaakceptowana, zamówienie, faktura"), false},
        {"czekająca z fakturą", false, true, Jutro, false, true, ofFaktura, QStringLiteral("do akceptacji, faktura"), true},
        {"usunięta nie czeka i nie jest ważna", true, true, Jutro, false, false, ofZaakceptowana, QStringLiteral("usunięta"), false},
    };
    for (const auto& p : przypadki) {
        SCOPED_TRACE(p.opis);
        TOferta o;
        o.SetPoleOczekujaca(p.oczekuje);
        o.SetTerminPlatnosci(p.termin == Brak ? 0 : p.termin == Wczoraj ? dzis - 1 : p.termin == Dzis ? dzis + 0.9 : dzis + 1);
        if (p.zamowienie)
            o.SetGUID_Zamowienia(QStringLiteral("{11111111-1111-1111-1111-111111111111}"));
        if (p.faktura)
            o.SetGUID_Faktury_do_tegoDokumentu(QStringLiteral("{22222222-2222-2222-2222-222222222222}"));
        o.SetUsuniety(p.usunieta);
        EXPECT_EQ(o.TypStatusu(), p.typ);
        EXPECT_EQ(o.Status(), p.tekst);
        EXPECT_EQ(o.Wazna(), p.wazna);
        EXPECT_EQ(o.Oczekuje(), p.oczekuje && !p.usunieta);
        // a link to an invoice that is nowhere gives no invoice and no number
        EXPECT_EQ(o.ZnajdzFakture(), nullptr);
        EXPECT_EQ(o.NumerFaktury(), QString());
    }
}

TEST_F(ZamowieniaDokumentyTest, StatusProFormy)
{
    const TDateTime dzis = Date();
    const struct {
        const char* opis;
        bool oczekuje;
        TDateTime termin;
        bool zamowienie, faktura;
        TProFormaTypStatusu typ;
    } przypadki[] = {
        {"czeka bez terminu: po terminie", true, 0, false, false, pfPoTerminie},
        {"czeka do dziś", true, dzis, false, false, pfOczekujaca},
        {"czeka do jutra", true, dzis + 1, false, false, pfOczekujaca},
        {"czekała do wczoraj", true, dzis - 1, false, false, pfPoTerminie},
        {"zrealizowana", false, dzis - 1, false, false, pfZrealizowana},
        {"z zamówienia", true, dzis - 1, true, false, pfZamowienie},
        {"z fakturą przed zamówieniem", false, dzis, true, true, pfFaktura},
    };
    for (const auto& p : przypadki) {
        SCOPED_TRACE(p.opis);
        TProForma pf;
        pf.SetPoleOczekujaca(p.oczekuje);
        pf.SetTerminPlatnosci(p.termin);
        if (p.zamowienie)
            pf.SetGUID_Zamowienia(QStringLiteral("{11111111-1111-1111-1111-111111111111}"));
        if (p.faktura)
            pf.SetGUID_Faktury_do_tegoDokumentu(QStringLiteral("{22222222-2222-2222-2222-222222222222}"));
        EXPECT_EQ(pf.TypStatusu(), p.typ);
    }
}

TEST_F(ZamowieniaDokumentyTest, ZamowienieIProFormaZOfertyPrzejmujaDaneILinie)
{
    platform::Clock::setFixed(QDateTime(QDate(2026, 6, 1), QTime(9, 0)));
    TOferta oferta;
    oferta.SetNumer(QStringLiteral("Of/3"));
    oferta.SetFormaPlatnosci(QStringLiteral("przelew"));
    oferta.SetTerminPlatnosci(Date() + 30);
    oferta.SetNrObcegoDokumentu(QStringLiteral("ZK-77"));
    oferta.SetWgCenBrutto(true);
    oferta.Nabywca()->SetFirma(QStringLiteral("Gęś i Żuraw s.c."));
    TTowar* l = linia(oferta, "3", "10", "8");
    l->SetNazwa(QStringLiteral("Łopata"));
    l->SetRabatProcent(Kw("5"));
    platform::Clock::setFixed(QDateTime(QDate(2026, 6, 15), QTime(10, 0)));

    std::unique_ptr<TZamowienie> z(TZamowienie::CreateZOferty(oferta));
    std::unique_ptr<TProForma> pf(TProForma::CreateZOferty(oferta));
    for (TFaZamowieniowa* d : {static_cast<TFaZamowieniowa*>(z.get()), static_cast<TFaZamowieniowa*>(pf.get())}) {
        SCOPED_TRACE(d->NazwaDokumentu().toStdString());
        EXPECT_EQ(d->DoDokumentu(), QStringLiteral("Oferta Of/3"));
        EXPECT_EQ(d->NumerZamowienia(), QStringLiteral("Of/3"));
        EXPECT_EQ(d->Numer(), QString()) << "the number comes with the accept";
        EXPECT_EQ(d->DataWystawienia(), Date());
        EXPECT_EQ(d->TerminPlatnosci(), oferta.TerminPlatnosci());
        EXPECT_EQ(d->FormaPlatnosci(), QStringLiteral("przelew"));
        EXPECT_EQ(d->NrObcegoDokumentu(), QStringLiteral("ZK-77"));
        EXPECT_TRUE(d->WgCenBrutto());
        EXPECT_TRUE(d->PoleOczekujaca());
        EXPECT_EQ(d->Nabywca()->Firma(), QStringLiteral("Gęś i Żuraw s.c."));
        ASSERT_EQ(d->IlePozycji(), 1);
        TTowar* n = d->Pozycja(0);
        EXPECT_EQ(n->Nazwa(), QStringLiteral("Łopata"));
        EXPECT_EQ(n->Ilosc(), Kw("3"));
        EXPECT_EQ(n->Cena(), Kw("10"));
        EXPECT_EQ(n->StawkaVAT(), Kw("8"));
        EXPECT_EQ(n->RabatProcent(), Kw("5"));
        EXPECT_EQ(n->ListaRuchow(), nullptr) << "building the document moves no stock";
        EXPECT_NE(n, l);
    }
    EXPECT_EQ(z->GUID_Oferty(), oferta.sGUID());
    EXPECT_EQ(z->GUID_Zamowienia(), QString());
    EXPECT_EQ(pf->GUID_Zamowienia(), oferta.sGUID()) << "a pro-forma links to its offer through the order link";
    EXPECT_TRUE(pf->PoleProForma());
    EXPECT_EQ(oferta.IlePozycji(), 1) << "the source keeps its lines";
}

TEST_F(ZamowieniaDokumentyTest, FakturaZProFormy)
{
    std::unique_ptr<TZamowienie> z(zamowienie());
    std::unique_ptr<TProForma> pf(TProForma::CreateZZamowienia(*z));
    EXPECT_EQ(pf->DoDokumentu(), QStringLiteral("Zamówienie Zam/1"));
    EXPECT_EQ(pf->GUID_Zamowienia(), z->sGUID());
    pf->SetNumer(QStringLiteral("FP/9"));
    pf->SetDataWystawienia(Date() - 10);
    linia(*pf, "2", "5", "23");

    std::unique_ptr<TFaktura> f(pf->WystawFakture());
    EXPECT_EQ(&f->ClassType(), &TFaktura::StaticClass());
    EXPECT_EQ(f->DoDokumentu(), QStringLiteral("PF:FP/9"));
    EXPECT_EQ(f->Numer(), QString());
    EXPECT_EQ(f->DataWystawienia(), Date());
    EXPECT_EQ(f->GUID_ProFormy(), pf->sGUID());
    EXPECT_EQ(f->GUID_Zamowienia(), z->sGUID());
    EXPECT_EQ(f->NumerZamowienia(), QStringLiteral("FP/9"));
    EXPECT_FALSE(f->PoleProForma());
    EXPECT_TRUE(f->DokSprzedazy());
    EXPECT_EQ(f->IlePozycji(), 2);
    EXPECT_EQ(f->Brutto(), pf->Brutto());

    // the other order-like documents issue nothing
    TZamDostawy zd;
    EXPECT_THROW(z->WystawFakture(), EAbort);
    EXPECT_THROW(zd.WystawFakture(), EAbort);
}

TEST_F(ZamowieniaDokumentyTest, KlonOfertyKorygujeCenyIProponujeTermin)
{
    const struct {
        const char* opis;
        const char* korekta;
        int dniTerminu;   // due date minus issue date of the source
        const char* cena;
        int nowyTermin;   // days after today
    } przypadki[] = {
        {"+10 %", "10", 14, "11", 14},
        {"-10 %", "-10", 14, "9", 14},
        {"bez korekty", "0", 7, "10", 7},
        {"termin w dniu wystawienia: dziś", "0", 0, "10", 0},
        {"termin przed wystawieniem: dziś", "0", -3, "10", 0},
    };
    for (const auto& p : przypadki) {
        SCOPED_TRACE(p.opis);
        pytaniaZam.clear();
        TOferta o;
        o.SetNumer(QStringLiteral("Of/5"));
        o.SetDataWystawienia(Date() - 40);
        o.SetDataSprzedazy(Date() - 38);
        o.SetTerminPlatnosci(Date() - 40 + p.dniTerminu);
        o.SetFormaPlatnosci(QStringLiteral("gotówka"));
        o.SetTekstPrzed(QStringLiteral("Oferta na łopaty"));
        linia(o, "2", "10", "23");
        odpowiedzZam = [&](TPytanieZamowien& q) {
            q.Kwota = Kw(p.korekta);
            return true;
        };
        ScriptedMessages::instance().answer({true});
        std::unique_ptr<TOferta> k(TOferta::Sklonuj(o));
        ASSERT_EQ(pytaniaZam.size(), 1);
        EXPECT_EQ(pytaniaZam[0].Tytul, QStringLiteral("Sklonuj TOferta Of/5"));
        EXPECT_EQ(pytaniaZam[0].Data, Date() + p.nowyTermin);
        EXPECT_EQ(pytaniaZam[0].Tekst2, QStringLiteral("gotówka"));
        EXPECT_TRUE(ostatniKomunikat().contains(QStringLiteral("Oferta na łopaty")));
        EXPECT_EQ(k->Pozycja(0)->Cena(), Kw(p.cena));
        EXPECT_EQ(k->Pozycja(0)->Ilosc(), Kw("2"));
        EXPECT_EQ(k->TerminPlatnosci(), Date() + p.nowyTermin);
        EXPECT_EQ(k->DataWystawienia(), Date());
        EXPECT_EQ(k->DataSprzedazy(), Date() + 2);
        EXPECT_EQ(k->Numer(), QString());
        EXPECT_TRUE(k->PoleOczekujaca());
        EXPECT_EQ(k->TekstPrzed(), QStringLiteral("Oferta na łopaty"));
        EXPECT_TRUE(k->Nabywca()->Puste()) << "another contractor unless asked";
        EXPECT_EQ(o.Pozycja(0)->Cena(), Kw("10")) << "the source keeps its prices";
    }
}

TEST_F(ZamowieniaDokumentyTest, KlonOfertyDlaTegoSamegoKontrahentaINarzuconegoNumeru)
{
    TOferta o;
    o.Nabywca()->SetFirma(QStringLiteral("Żabka"));
    odpowiedzZam = [](TPytanieZamowien& q) {
        q.Tekst1 = QStringLiteral("Of/99");
        q.Znacznik2 = true;
        return true;
    };
    ScriptedMessages::instance().answer({true});
    std::unique_ptr<TOferta> k(TOferta::Sklonuj(o));
    EXPECT_EQ(k->Numer(), QStringLiteral("Of/99"));
    EXPECT_EQ(k->Nabywca()->Firma(), QStringLiteral("Żabka"));

    // declining the question or cancelling the box makes nothing
    ScriptedMessages::instance().answer({false});
    EXPECT_THROW(TOferta::Sklonuj(o), EAbort);
    odpowiedzZam = nullptr;
    ScriptedMessages::instance().answer({true});
    EXPECT_THROW(TOferta::Sklonuj(o), EAbort);
}

// An offer whose expected realisation date was cleared gives a clone without one, not a date of 1900.
TEST_F(ZamowieniaDokumentyTest, KlonOfertyBezOczekiwanejDatyRealizacji)
{
    TOferta o;
    o.SetDataWystawienia(Date() - 40);
    o.SetDataSprzedazy(0);
    odpowiedzZam = [](TPytanieZamowien&) { return true; };
    ScriptedMessages::instance().answer({true});
    std::unique_ptr<TOferta> k(TOferta::Sklonuj(o));
    EXPECT_EQ(k->DataSprzedazy(), 0.0);
    EXPECT_EQ(k->DataWystawienia(), Date());
}

TEST_F(ZamowieniaDokumentyTest, ZaliczkiZamowieniaISumy)
{
    std::unique_ptr<TZamowienie> z(zamowienie("1230"));
    EXPECT_EQ(z->IleZaliczek(), 0);
    EXPECT_EQ(z->SumaZaliczek(), Currency());
    EXPECT_EQ(z->PozostajeDoFakturyKoncowej(), Kw("1230"));
    EXPECT_EQ(z->DoZaplaty(), Kw("1230"));
    EXPECT_FALSE(z->MoznaWystawicFaktureKoncowa());

    std::unique_ptr<TZamowienie> inne(zamowienie("100"));
    zaliczkaDo(*z, "500");
    zaliczkaDo(*z, "100", true);
    zaliczkaDo(*inne, "40");
    EXPECT_EQ(z->IleZaliczek(), 1) << "a deleted advance and another order's advance do not count";
    EXPECT_EQ(z->SumaZaliczek(), Kw("500"));
    EXPECT_EQ(z->PozostajeDoFakturyKoncowej(), Kw("730"));
    EXPECT_EQ(z->DoZaplaty(), Kw("730"));
    EXPECT_TRUE(z->MoznaWystawicFaktureKoncowa());

    // the list is read again on every request: a later advance and a deletion show at once
    TFaZaliczkowa* druga = zaliczkaDo(*z, "730");
    EXPECT_EQ(z->IleZaliczek(), 2);
    EXPECT_FALSE(z->MoznaWystawicFaktureKoncowa()) << "nothing left for a final invoice";
    druga->SetUsuniety(true);
    EXPECT_EQ(z->IleZaliczek(), 1);
}

TEST_F(ZamowieniaDokumentyTest, FakturaKoncowaOdejmujeZaliczki)
{
    std::unique_ptr<TZamowienie> z(zamowienie("1230"));
    z->SetDataWystawienia(Date() - 5);
    {
        std::unique_ptr<TFaktura> f(FakturaZZamowienia(*z));
        EXPECT_FALSE(f->ZamykajacaZaliczki()) << "no advances: a plain invoice";
        EXPECT_EQ(f->Brutto(), Kw("1230"));
    }
    zaliczkaDo(*z, "500");
    std::unique_ptr<TFaktura> f(FakturaZZamowienia(*z));
    EXPECT_TRUE(f->ZamykajacaZaliczki());
    EXPECT_TRUE(f->WgCenBrutto());
    EXPECT_TRUE(f->VATdlaKazdejPozycji());
    EXPECT_EQ(f->GUID_Zamowienia(), z->sGUID());
    EXPECT_EQ(f->NumerZamowienia(), QStringLiteral("Zam/1"));
    EXPECT_EQ(f->DataZamowienia(), z->DataWystawienia());
    ASSERT_EQ(f->IlePozycji(), 2);
    EXPECT_FALSE(f->Pozycja(0)->Zaliczka());
    EXPECT_TRUE(f->Pozycja(1)->Zaliczka());
    EXPECT_EQ(f->Pozycja(1)->Cena(), Kw("-500"));
    EXPECT_EQ(f->Brutto(), Kw("730"));
}

// A net-priced order: without advances the invoice keeps its scheme; with them the invoice is
// priced gross, so the order's net prices become gross ones, and each deduction names its advance.
TEST_F(ZamowieniaDokumentyTest, FakturaKoncowaZamowieniaNettoWCenachBrutto)
{
    std::unique_ptr<TZamowienie> z(zamowienie("1000"));
    z->SetWgCenBrutto(false);
    z->SetVATdlaKazdejPozycji(false);
    {
        std::unique_ptr<TFaktura> f(FakturaZZamowienia(*z));
        EXPECT_FALSE(f->WgCenBrutto());
        EXPECT_FALSE(f->VATdlaKazdejPozycji()) << "copied from the order, not the settings";
        EXPECT_EQ(f->Brutto(), Kw("1230"));
    }
    TFaZaliczkowa* a = zaliczkaDo(*z, "500");
    a->Pozycja(0)->SetNazwa(QStringLiteral("Zaliczka"));
    std::unique_ptr<TFaktura> f(FakturaZZamowienia(*z));
    ASSERT_EQ(f->IlePozycji(), 2);
    EXPECT_TRUE(f->WgCenBrutto());
    EXPECT_EQ(f->Pozycja(0)->Cena(), Kw("1230"));
    EXPECT_EQ(f->Brutto(), Kw("730"));
    EXPECT_EQ(f->Pozycja(1)->Nazwa(), QStringLiteral("Zaliczka · ") + a->NazwaDokumentu() + QStringLiteral(" · Zal/1 · ") +
                                          DateTimeText(0, a->DataWystawienia()));
}

TEST_F(ZamowieniaDokumentyTest, ZamowienieDostawcyWybieraZeSwojejBazy)
{
    auto* zd = new TZamDostawy();
    zd->SetNumer(QStringLiteral("ZamO/1"));
    BazaZamowienDostawcow()->AddItem(zd);
    auto* stare = new TZamDostawy();
    stare->SetDataWystawienia(Date() - 100);
    BazaZamowienDostawcow()->AddItem(stare);
    BazaFaktur()->AddItem(faktura(QStringLiteral("FV/1"), Date()));

    TwoxTempList wynik;
    EXPECT_EQ(zd->WybierzZWlasnejBazy(wynik, Date() - 10, Date()), 1);
    ASSERT_EQ(wynik.Count(), 1);
    EXPECT_EQ(wynik.GetItem(0), zd);
    TZamowienie z;
    TwoxTempList zamowienia;
    EXPECT_EQ(z.WybierzZWlasnejBazy(zamowienia, 0, 0), 0) << "each class reads its own store";
}

TEST_F(ZamowieniaDokumentyTest, AkceptOknaZamowieniaNumerujeSprawdzaIPrzejmujePlatnosc)
{
    std::unique_ptr<TOferta> o(new TOferta());
    o->Nabywca()->SetFirma(QStringLiteral("Mąka i Sól"));
    linia(*o, "1", "10", "23");
    const QString kolejny = o->KolejnyNumer();
    EXPECT_TRUE(kolejny.startsWith(QStringLiteral("Of/")));
    TPlatnoscOkna platnosc;
    platnosc.Widoczny = true;
    platnosc.FormaPlatnosci = QStringLiteral("przelew");
    platnosc.TerminPlatnosci = Date() + 14;
    platnosc.KontoWidoczne = true;
    platnosc.Konto = QStringLiteral("PL61109010140000071219812874");
    AkceptujZamowienie(*o, QStringLiteral("Dziękujemy"), platnosc);
    EXPECT_EQ(o->Numer(), kolejny);
    EXPECT_EQ(o->StopkaFaktury(), QStringLiteral("Dziękujemy"));
    EXPECT_EQ(o->FormaPlatnosci(), QStringLiteral("przelew"));
    EXPECT_EQ(o->TerminPlatnosci(), Date() + 14);
    EXPECT_EQ(o->Sprzedawca()->Konto(), QStringLiteral("PL61109010140000071219812874"));

    // an imposed number stays; a hidden panel writes nothing
    std::unique_ptr<TZamowienie> z(zamowienie());
    z->SetNumer(QStringLiteral("Moje/7"));
    z->SetFormaPlatnosci(QStringLiteral("gotówka"));
    AkceptujZamowienie(*z, QString(), TPlatnoscOkna());
    EXPECT_EQ(z->Numer(), QStringLiteral("Moje/7"));
    EXPECT_EQ(z->FormaPlatnosci(), QStringLiteral("gotówka"));

    // a document that fails its check asks; "Nie" cancels with the footer and number written
    std::unique_ptr<TZamowienie> bez(new TZamowienie());
    ScriptedMessages::instance().answer({false});
    EXPECT_THROW(AkceptujZamowienie(*bez, QStringLiteral("stopka"), platnosc), EAbort);
    EXPECT_TRUE(ostatniKomunikat().startsWith(QStringLiteral("Czy na pewno chcesz zaakceptować ten dokument?")));
    EXPECT_EQ(bez->StopkaFaktury(), QStringLiteral("stopka"));
    EXPECT_FALSE(bez->Numer().isEmpty());
    EXPECT_NE(bez->FormaPlatnosci(), QStringLiteral("przelew"));
}

} // namespace
