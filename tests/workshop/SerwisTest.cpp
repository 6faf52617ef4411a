// The equipment service order and the equipment: status texts, invoicing (one line or all),
// old cost fields of stored orders, equipment made from an order, the order count over the
// year files, the run carried to the equipment, cloning, deletion, the query by kind and the
// access code kept out of the object's XML and JSON but printed.
#include "WarsztatFixture.h"
#include "ScriptedMessages.h"
#include "AwariePlikow.h"
#include "core/woxDaty.h"
#include "core/woxObjectXml.h"
#include "core/woxStream.h"
#include "core/woxStringList.h"
#include "mail/woxChilkat.h"
#include "modules/workshop/wox_dm_Serwis.h"
#include "printing/woxPolaWzorca.h"
#include "printing/woxWzorce.h"
#include "warehouse/woxAktualizacjaStanow.h"
#include "warehouse/woxDef_Ruchy.h"

#include <QDir>
#include <QFile>
#include <cmath>

// Drives service orders and equipment through their stores, memory streams, invoicing and
// printing, and checks what the records say afterwards. ScriptedMessages plays the user: a test
// queues the answers before a call and reads the shown texts after it, so it is cleared between
// cases. An order or piece of equipment added to a store belongs to it; one that is not added must
// be freed by the test. Invoicing ties three stores together: the order keeps the invoice's GUID,
// and the payment is a record of its own.
class SerwisTest : public WarsztatTest {
protected:
    void SetUp() override
    {
        WarsztatTest::SetUp();
        ZarejestrujSerwis();
        // Copied after the registration, so what TearDown puts back is the state with the service
        // module registered. A test may then change the hooks freely.
        zapisaneSerwisHooks = SerwisHooks;
        ScriptedMessages::instance().clear();
    }
    void TearDown() override
    {
        SerwisHooks = zapisaneSerwisHooks;
        ScriptedMessages::instance().clear();
        // This class's own stores go first, before the base fixture takes down what it set up in
        // its SetUp.
        for (int numer : {BazaZlecenSerwisowychNumer, BazaSprzetowNumer})
            delete BazaX1WgNumeru(numer);
        WarsztatTest::TearDown();
    }

    // Adds one line of quantity 1, so the price is also the line's value. The list takes the line
    // and the returned pointer is only borrowed. The service flag does not follow from the list: a
    // caller adding to GetUslugi() has to pass true itself.
    TTowar* linia(TSerwis& z, TWoxList* l, const char* nazwa, const char* cena, const char* stawka = "23",
                  bool usluga = false)
    {
        auto* t = new TTowar(0, &z);
        t->SetNazwa(QString::fromUtf8(nazwa));
        t->SetIlosc(Kw("1"));
        t->SetCena(Kw(cena));
        t->SetStawkaVAT(Kw(stawka));
        t->SetUsluga(usluga);
        t->Setjm(QStringLiteral("szt"));
        l->Add(t);
        return t;
    }
    // A net-priced order of a part (100) and a service (50) at 23 %, with a client.
    TSerwis* serwis(const char* numer = "S/1/2026")
    {
        // The order is neither stored nor finished here; the caller adds it to a store or frees
        // it.
        auto* z = new TSerwis();
        z->SetNumer(QString::fromUtf8(numer));
        // Set outright so the sums do not hang on a default: 100 + 50 is 150 net, and 184.50 gross
        // at 23 %.
        z->SetCenyBrutto(false);
        z->Klient()->SetFirma(QStringLiteral("Pralnia Bąbel s.c."));
        z->Klient()->SetNIP(QStringLiteral("5260250274"));
        z->SetNazwaSprzetu(QStringLiteral("Pralka przemysłowa"));
        linia(*z, z->GetCzesci(), "Łożysko bębna", "100");
        linia(*z, z->GetUslugi(), "Wymiana łożyska", "50", "23", true);
        return z;
    }
    // Unlike serwis(), this one stores the equipment at once, so the caller must not delete it.
    TSprzet* sprzet(const char* sn = "SN-001", int przebieg = 0)
    {
        auto* s = new TSprzet();
        s->SetNazwa(QStringLiteral("Pralka przemysłowa"));
        s->SetMarka(QStringLiteral("Electrolux"));
        s->SetModel(QStringLiteral("WH6"));
        s->SetNumerSeryjny(QString::fromUtf8(sn));
        s->SetPrzebieg(przebieg);
        s->Wlasciciel()->SetFirma(QStringLiteral("Pralnia Bąbel s.c."));
        BazaSprzetow()->AddItem(s);
        return s;
    }
    void zaplac(TFaktura& f)
    {
        // Pays the whole gross amount with today's date. Nothing is set on the invoice itself:
        // this record in the settlements' store is what makes it paid, so the invoice's lines must
        // be final before the call.
        TWplata* w = TWplata::CreateDoDokumentu(0, nullptr, &f);
        w->SetKwota(f.Brutto());
        w->SetData(std::floor(Date()));
        BazaRozliczen()->AddItem(w);
    }
    TSerwisHooks zapisaneSerwisHooks;
};

namespace {
struct PrzypadekStatusu {
    const char* opis;
    // Days from today to the deadline; a negative number means it has passed.
    int terminZaDni;
    bool zakonczone;
    // The order's own mark of payment, which needs no invoice and is separate from a payment
    // recorded for one.
    bool zaplaconeWlasne;
    int faktura; // 0 none, 1 unpaid, 2 paid
    const char* wlasny;
    const char* oczekiwany;
};
} // namespace

TEST_F(SerwisTest, StatusWgTerminuFakturyIZaplaty)
{
    // The rows show which sign wins. A status typed by the user beats even a paid invoice and is
    // shown in capitals; an invoice beats the plain finished state; the deadline decides only for
    // an order still open. The order's own payment mark adds a second word to the open and future
    // texts.
    const PrzypadekStatusu przypadki[] = {
        {"przed terminem", 3, false, false, 0, "", "przyszłe"},
        {"po terminie", -3, false, false, 0, "", "otwarte"},
        {"zapłacone bez faktury, po terminie", -3, false, true, 0, "", "otwarte zapłacone"},
        {"zapłacone bez faktury, przed terminem", 3, false, true, 0, "", "przyszłe zapłacone"},
        {"zakończone", -1, true, false, 0, "", "zakończone"},
        {"faktura nieopłacona", -1, true, false, 1, "", "faktura"},
        {"faktura opłacona", -1, true, false, 2, "", "zakończone rozliczone"},
        {"własny status wielkimi literami", -1, true, false, 2, "do odbioru", "DO ODBIORU"},
    };
    for (const auto& p : przypadki) {
        SCOPED_TRACE(p.opis);
        TSerwis* z = serwis();
        BazaZlecenSerwisowych()->AddItem(z);
        // The deadline is a whole day counted from midnight today, so the result does not depend
        // on the hour of the run.
        z->SetTerminWykonania(std::floor(Date()) + p.terminZaDni);
        z->SetZakonczone(p.zakonczone);
        z->Set_Zaplacone(p.zaplaconeWlasne);
        z->Set_Status(QString::fromUtf8(p.wlasny));
        if (p.faktura) {
            // UtworzFakture only builds the invoice. Storing it and marking the order, which a
            // full WystawFakture leaves done, is therefore up to the test.
            TFaktura* f = z->UtworzFakture(true);
            BazaFaktur()->AddItem(f);
            if (p.faktura == 2)
                zaplac(*f);
            z->SetWystawionoFakture(true);
            // The GUID is the order's link to the invoice; without it the unpaid and the paid row
            // could not be told apart.
            z->SetGUID_Faktury(f->sGUID());
        }
        EXPECT_EQ(z->Status(), QString::fromUtf8(p.oczekiwany));
    }
}

// The invoices' file takes the service order's invoice and the orders' file refuses the order's
// mark (an immutable file): no invoice stays, the user is told once; after a restart the order
// is still to invoice, and invoicing it again makes one invoice.
TEST_F(SerwisTest, ZlecenieOdrzuconePrzezPlikNieZostawiaFaktury)
{
    TSerwis* z = serwis();
    // Already finished, so that invoicing does not stop to ask whether to finish the order.
    z->SetZakonczone(true);
    z->SetFakturuj1poz(true);
    z->SetFaktura1poz(QStringLiteral("Naprawa pralki"));
    BazaZlecenSerwisowych()->AddItem(z);
    // Kept by value, because restart() below destroys the order that z points to.
    const QString guid = z->sGUID();
    ASSERT_NE(z->GetBazaX1(), nullptr);
    // Writes out the still empty invoices' store, so that the bytes taken below come from a real
    // file.
    ASSERT_TRUE(BazaFaktur()->ZapiszPlik(true, true));
    const QString plikFaktur = BazaFaktur()->Plik();
    const QString plikZlecen = z->GetBazaX1()->Plik();
    // Whole contents are compared later, so even an invoice written and then marked as removed
    // would show.
    const QByteArray fakturyPrzed = BajtyPliku(plikFaktur);
    const QByteArray zleceniaPrzed = BajtyPliku(plikZlecen);
    // Stands for closing the program: the stores are deleted, and the next call of BazaFaktur() or
    // BazaZlecenSerwisowych() reads the files again. Every pointer to a record taken before it is
    // dead afterwards.
    const auto restart = [] {
        for (int numer : {BazaFakturNumer, BazaZlecenSerwisowychNumer})
            delete BazaX1WgNumeru(numer);
    };
    ScriptedMessages::instance().clear();
    {
        // The file is immutable only inside this block, since the second invoicing further down
        // has to write to it.
        NiezmiennyPlik niezmienny(plikZlecen);
        if (!niezmienny.ustawiony())
            GTEST_SKIP() << "the file system here has no immutable files";
        ScriptedMessages::instance().answer({true});
        // A failed save gives false, while the refusals tested in WystawianieFakturyOdmowy throw.
        EXPECT_FALSE(z->WystawFakture());
    }
    // All boxes are joined into one text, because the message must appear once among all of them
    // and not merely in the last.
    QString teksty;
    for (const auto& m : ScriptedMessages::instance().shown)
        teksty += m.text + QLatin1Char('\n');
    EXPECT_EQ(teksty.count(QStringLiteral("Ostatnia zmiana nie została zapisana!")), 1) << teksty.toStdString();
    EXPECT_TRUE(teksty.contains(QStringLiteral("nic z niej nie zostało zapisane"))) << teksty.toStdString();
    EXPECT_EQ(BajtyPliku(plikFaktur), fakturyPrzed);
    EXPECT_EQ(BajtyPliku(plikZlecen), zleceniaPrzed);

    restart();
    EXPECT_EQ(BazaFaktur()->Count(), 0);
    // Looked up anew by GUID, as the old z went with its store.
    z = dynamic_cast<TSerwis*>(BazaZlecenSerwisowych()->ZnajdzWgGUIDW(guid, nullptr, true));
    ASSERT_NE(z, nullptr);
    EXPECT_FALSE(z->WystawionoFakture());
    ScriptedMessages::instance().answer({true});
    EXPECT_TRUE(z->WystawFakture());
    // A second restart, so that the one invoice and the order's mark are read from disk and not
    // from memory.
    restart();
    EXPECT_EQ(BazaFaktur()->Count(), 1) << "one invoice";
    z = dynamic_cast<TSerwis*>(BazaZlecenSerwisowych()->ZnajdzWgGUIDW(guid, nullptr, true));
    ASSERT_NE(z, nullptr);
    EXPECT_TRUE(z->WystawionoFakture());
}

// A one-line invoice has a single VAT rate, so it can be made only when the parts, the services
// and the other items share one. The third row breaks this with 8 % on the service alone.
TEST_F(SerwisTest, FakturaJednopozycyjnaTylkoWJednejStawce)
{
    struct {
        const char* opis;
        bool brutto;
        const char* stawkaUslugi;
        bool wystawiona;
    } const przypadki[] = {
        {"netto, 23 %", false, "23", true},
        {"brutto, 23 %", true, "23", true},
        {"usługa 8 %", false, "8", false},
    };
    for (const auto& p : przypadki) {
        SCOPED_TRACE(p.opis);
        auto* z = new TSerwis();
        z->SetNumer(QStringLiteral("S/7/2026"));
        z->SetCenyBrutto(p.brutto);
        z->Set_RabatProcent(Kw("10"));
        z->SetFakturuj1poz(true);
        z->SetFaktura1poz(QStringLiteral("Naprawa pralki"));
        z->SetZakonczone(true);
        z->Klient()->SetFirma(QStringLiteral("Pralnia Bąbel s.c."));
        linia(*z, z->GetCzesci(), "Łożysko", "100");
        linia(*z, z->GetUslugi(), "Robocizna", "50", p.stawkaUslugi, true);
        // The third list counts too: without these 10 the totals checked below would not come out.
        linia(*z, z->GetInne(), "Utylizacja", "10");
        BazaZlecenSerwisowych()->AddItem(z);
        // Counted per row, because invoices from the earlier rows stay in the store.
        const int przed = BazaFaktur()->Count();
        ScriptedMessages::instance().clear();
        ScriptedMessages::instance().answer({true});
        if (!p.wystawiona) {
            // The refusal shows its box first and then throws, so the text can still be read after
            // the exception.
            EXPECT_ANY_THROW(z->WystawFakture());
            ASSERT_FALSE(ScriptedMessages::instance().shown.isEmpty());
            const QString tekst = ScriptedMessages::instance().shown.last().text;
            EXPECT_TRUE(tekst.contains(QStringLiteral("Nie można zafakturować zlecenia S/7/2026 jednopozycyjnie.")))
                << tekst.toStdString();
            EXPECT_TRUE(tekst.contains(QStringLiteral("Wszystkie pozycje muszą być w jednej stawce VAT.")));
            EXPECT_EQ(BazaFaktur()->Count(), przed);
            EXPECT_FALSE(z->WystawionoFakture());
            continue;
        }
        ASSERT_TRUE(z->WystawFakture());
        TFaktura* f = z->GetFaktura();
        ASSERT_NE(f, nullptr);
        ASSERT_EQ(f->IlePozycji(), 1);
        // The line takes its name from Faktura1poz and its rate from the order's lines; its unit
        // is "kpl" although the parts were entered in "szt".
        TTowar* t = f->Pozycja(0);
        EXPECT_EQ(t->Nazwa(), QStringLiteral("Naprawa pralki"));
        EXPECT_EQ(t->StawkaVAT(), Kw("23"));
        EXPECT_EQ(t->jm(), QStringLiteral("kpl"));
        // the discount once: in the price, not again on the document
        EXPECT_TRUE(f->GlobalnyRabatProc().isZero());
        EXPECT_EQ(f->Brutto(), z->SumaBrutto());
        // The lines make 100 + 50 + 10 = 160, and less 10 % that is 144. With gross prices this is
        // the total; with net prices VAT comes on top: 144 * 1.23 = 177.12.
        EXPECT_EQ(z->SumaBrutto(), p.brutto ? Kw("144") : Kw("177.12"));
        EXPECT_EQ(z->NumerFaktury(), f->Numer());
        EXPECT_TRUE(f->DodatkowyOpis().contains(QStringLiteral("Numer zlecenia=S/7/2026")));
    }
}

TEST_F(SerwisTest, WystawianieFakturyOdmowy)
{
    struct {
        const char* opis;
        // Run on a finished, stored order just before invoicing, to bring in the one reason for
        // refusal the row is about.
        std::function<void(TSerwis&)> przygotuj;
        const char* komunikat;
    } const przypadki[] = {
        {"już była faktura", [](TSerwis& z) { z.SetWystawionoFakture(true); }, "Już była faktura do tego zlecenia!"},
        {"bez pozycji", [](TSerwis& z) { z.GetCzesci()->FreeAll(); z.GetUslugi()->FreeAll(); },
         "Zlecenie nie ma żadnych części ani usług. Uzupełnij rozliczenie zlecenia!"},
        {"czeka na części", [](TSerwis& z) { z.SetZakonczone(false); z.SetCzekaNaCzesci(true); },
         "To zlecenie oczekuje na dostawę części!"},
    };
    for (const auto& p : przypadki) {
        SCOPED_TRACE(p.opis);
        TSerwis* z = serwis();
        // Finished first, so that the finishing question does not get in the way; the row about
        // awaited parts opens the order again itself.
        z->SetZakonczone(true);
        BazaZlecenSerwisowych()->AddItem(z);
        p.przygotuj(*z);
        ScriptedMessages::instance().clear();
        ScriptedMessages::instance().answer({true});
        EXPECT_ANY_THROW(z->WystawFakture());
        ASSERT_FALSE(ScriptedMessages::instance().shown.isEmpty());
        EXPECT_TRUE(ScriptedMessages::instance().shown.last().text.contains(QString::fromUtf8(p.komunikat)));
        // No row may leave an invoice behind, so the count stays 0 for the whole loop and not just
        // for the current row.
        EXPECT_EQ(BazaFaktur()->Count(), 0);
    }
    // an open order whose finishing is declined ends silently, nothing changed
    TSerwis* z = serwis("S/9/2026");
    BazaZlecenSerwisowych()->AddItem(z);
    ScriptedMessages::instance().clear();
    ScriptedMessages::instance().answer({false});
    // Declining also ends in an exception, but the question is the only box shown: no error text
    // follows it.
    EXPECT_ANY_THROW(z->WystawFakture());
    EXPECT_FALSE(z->Zakonczone());
    EXPECT_EQ(ScriptedMessages::instance().shown.size(), 1);
    // finished on the question, then the editor refuses: the order keeps the finish, no invoice
    edytorPrzyjmuje = false;
    ScriptedMessages::instance().clear();
    // (the fixture's stores have no SQL behind them: storing the finish shows a box, read as "yes")
    ScriptedMessages::instance().answer({true, true, true});
    // The same order is still open after the declined question, so it is asked again and now
    // accepted. The editor's refusal then gives false instead of an exception.
    EXPECT_FALSE(z->WystawFakture());
    EXPECT_TRUE(z->Zakonczone());
    // Finishing through the question also writes today as the day of completion, and the refused
    // invoice does not take that back.
    EXPECT_EQ(z->DataWykonania(), std::floor(Date()));
    EXPECT_FALSE(z->WystawionoFakture());
    EXPECT_TRUE(z->GUID_Faktury().isEmpty());
}

TEST_F(SerwisTest, StareKosztyZamienianeNaPozycjePrzyWczytaniu)
{
    // The cost fields go in as given and the members ending in "Po" are expected after loading. An
    // old parts cost becomes a line only when the parts list is empty; otherwise it stays in its
    // field and out of the sum, as in the second row: 120 kept, net 5. Labour and travel become
    // one service line each, 80 + 30 = 110.
    struct {
        const char* opis;
        bool majaCzesci;
        const char* czesci;
        const char* robocizna;
        const char* dojazd;
        QStringList czesciPo;
        QStringList uslugiPo;
        const char* kosztCzesciPo;
        const char* netto;
    } const przypadki[] = {
        {"części na pustej liście", false, "120", "0", "0", {QStringLiteral("Zużyte części")}, {}, "0", "120"},
        {"części, lista już ma pozycje", true, "120", "0", "0", {QStringLiteral("Filtr")}, {}, "120", "5"},
        {"robocizna i dojazd", false, "0", "80", "30", {}, {QStringLiteral("Robocizna"), QStringLiteral("Dojazd")}, "0", "110"},
    };
    for (const auto& p : przypadki) {
        SCOPED_TRACE(p.opis);
        auto z = std::make_unique<TSerwis>();
        if (p.majaCzesci)
            linia(*z, z->GetCzesci(), "Filtr", "5");
        z->Set_KosztCzesci(Kw(p.czesci));
        z->Set_KosztRobocizny(Kw(p.robocizna));
        z->Set_KosztDojazdu(Kw(p.dojazd));
        TwoxStream s;
        // The conversion happens on reading, so the order has to go through a stream; the object
        // being written keeps its old fields.
        ASSERT_TRUE(s.WriteObject(z.get(), true));
        TwoxStream r(s.Data());
        std::unique_ptr<T_WoxBaseObject> o = r.ReadObject(nullptr);
        auto* w = dynamic_cast<TSerwis*>(o.get());
        ASSERT_NE(w, nullptr);
        QStringList czesci, uslugi;
        for (int i = 0; i < w->GetCzesci()->Count(); ++i)
            czesci << dynamic_cast<TTowar*>(w->GetCzesci()->GetItem(i))->Nazwa();
        for (int i = 0; i < w->GetUslugi()->Count(); ++i) {
            auto* t = dynamic_cast<TTowar*>(w->GetUslugi()->GetItem(i));
            uslugi << t->Nazwa();
            // The service flag, the unit and the rate have no source in the old cost fields, so
            // the conversion has to supply them.
            EXPECT_TRUE(t->Usluga());
            EXPECT_EQ(t->jm(), QStringLiteral("kpl"));
            EXPECT_EQ(t->StawkaVAT(), Kw("23"));
        }
        EXPECT_EQ(czesci, p.czesciPo);
        EXPECT_EQ(uslugi, p.uslugiPo);
        EXPECT_EQ(w->_KosztCzesci(), Kw(p.kosztCzesciPo));
        // The fields are emptied once their amounts are lines; left filled, they would be
        // converted again at the next load.
        EXPECT_TRUE(w->_KosztRobocizny().isZero());
        EXPECT_TRUE(w->_KosztDojazdu().isZero());
        EXPECT_EQ(w->SumaNetto(), Kw(p.netto));
    }
}

TEST_F(SerwisTest, ZapisIOdczytZachowujeKlientaTrzyListyIPola)
{
    TSerwis* z = serwis();
    linia(*z, z->GetInne(), "Transport", "20");
    z->SetPIN(QStringLiteral("4321"));
    z->SetGUID_sprzetu(QStringLiteral("{ABC}"));
    z->SetPrzebieg(1500);
    // The fraction is the time of day, so 0.5 means noon; it shows that the reaction time survives
    // and not only its date.
    z->SetDataGodzinaReakcji(EncodeDateTime(2026, 6, 15) + 0.5);
    TwoxStream s;
    ASSERT_TRUE(s.WriteObject(z, true));
    TwoxStream r(s.Data());
    std::unique_ptr<T_WoxBaseObject> o = r.ReadObject(nullptr);
    auto* w = dynamic_cast<TSerwis*>(o.get());
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->Klient()->NIP(), QStringLiteral("5260250274"));
    EXPECT_EQ(w->IlePozycji(), 3);
    EXPECT_EQ(w->SumaInnych(), Kw("20"));
    EXPECT_EQ(w->PIN(), QStringLiteral("4321"));
    EXPECT_EQ(w->GUID_sprzetu(), QStringLiteral("{ABC}"));
    EXPECT_EQ(w->Przebieg(), 1500);
    EXPECT_EQ(w->DataGodzinaReakcji(), z->DataGodzinaReakcji());
    // Positions are numbered across the three lists, parts, then services, then other items, so
    // index 2 is the first of the other items. An index past the end throws.
    EXPECT_EQ(w->Pozycja(2)->Nazwa(), QStringLiteral("Transport"));
    EXPECT_ANY_THROW(w->Pozycja(3));

    // with WOX_ZAPISZ_ZIARNA set the records become the fuzz harness's seeds: this order with an
    // old labour cost, and a piece of equipment with its owner
    z->Set_KosztRobocizny(Kw("40"));
    // Written from z, where the labour cost is still a plain field; an order read back from a
    // stream would already hold it as a line.
    TwoxStream zStarymKosztem;
    ASSERT_TRUE(zStarymKosztem.WriteObject(z, true));
    TSprzet* sp = sprzet("SN-ZIARNO", 1200);
    sp->SetResurs(5000);
    TwoxStream zapisSprzetu;
    ASSERT_TRUE(zapisSprzetu.WriteObject(sp, true));
    TwoxStream odczytSprzetu(zapisSprzetu.Data());
    std::unique_ptr<T_WoxBaseObject> os = odczytSprzetu.ReadObject(nullptr);
    auto* ws = dynamic_cast<TSprzet*>(os.get());
    ASSERT_NE(ws, nullptr);
    EXPECT_EQ(ws->Wlasciciel()->Nazwa(), sp->Wlasciciel()->Nazwa());
    // The limit of 5000 less the run of 1200.
    EXPECT_EQ(ws->PozostalyResurs(), 3800);
    // The seeds lie in the source tree and are overwritten, so an ordinary run must not get here.
    if (qEnvironmentVariableIsSet("WOX_ZAPISZ_ZIARNA")) {
        for (const auto& [nazwa, dane] : {std::pair{"zlecenie", zStarymKosztem.Data()}, {"sprzet", zapisSprzetu.Data()}}) {
            QFile f(QStringLiteral(WOX_SOURCE_DIR "/fuzz/seeds/serwis/") + QString::fromLatin1(nazwa));
            ASSERT_TRUE(f.open(QIODevice::WriteOnly));
            f.write(dane);
        }
    }
    // This order was never added to a store, so nothing else frees it.
    delete z;
}

TEST_F(SerwisTest, SprzetZZleceniaIDuplikatNumeru)
{
    TSprzet* jest = sprzet("SN-001");
    TSerwis* z = serwis();
    z->SetNumerSeryjny(QStringLiteral("SN-001"));
    BazaZlecenSerwisowych()->AddItem(z);
    ScriptedMessages::instance().answer({true});
    // For a serial number already in the store the call returns the existing equipment, adds
    // nothing and does not link the order. A non-null result therefore does not mean that
    // something was added.
    EXPECT_EQ(z->DodajSprzetDoBazy(), jest);
    EXPECT_TRUE(z->GUID_sprzetu().isEmpty()) << "the existing equipment is not linked";
    EXPECT_EQ(BazaSprzetow()->Count(), 1);
    ASSERT_FALSE(ScriptedMessages::instance().shown.isEmpty());
    EXPECT_TRUE(ScriptedMessages::instance().shown.last().text.contains(
        QStringLiteral("Sprzęt o takim numerze seryjnym już istnieje w bazie, nie można dodać!")));

    z->SetNumerSeryjny(QStringLiteral("SN-002"));
    z->SetMarka(QStringLiteral("Miele"));
    TSprzet* nowy = z->DodajSprzetDoBazy();
    ASSERT_NE(nowy, jest);
    EXPECT_EQ(BazaSprzetow()->Count(), 2);
    // Only equipment really made from the order gets linked to it; its owner comes from the
    // order's client.
    EXPECT_EQ(z->GetSprzet(), nowy);
    EXPECT_EQ(nowy->Marka(), QStringLiteral("Miele"));
    EXPECT_EQ(nowy->Wlasciciel()->Nazwa(), z->Klient()->Nazwa());
    // the serial number is compared exactly
    EXPECT_EQ(ZnajdzSprzetPoNumerze(QStringLiteral("sn-002")), nullptr);
    EXPECT_EQ(ZnajdzSprzetPoNumerze(QString()), nullptr);

    z->SetNumerSeryjny(QString());
    // A missing serial number throws, unlike a repeated one, which only shows a message and
    // returns.
    EXPECT_ANY_THROW(z->DodajSprzetDoBazy());
    EXPECT_TRUE(ScriptedMessages::instance().shown.last().text.contains(
        QStringLiteral("Musisz podać numer seryjny, aby móc dodać sprzęt do bazy!")));
}

TEST_F(SerwisTest, PowiazanieZeSprzetemKopiujeDaneDoPustychPol)
{
    TSprzet* s = sprzet();
    s->SetUwagi(QStringLiteral("z sprzętu"));
    s->SetMechanik(QStringLiteral("Nowak"));
    s->SetWartosc(Kw("9000"));
    auto z = std::make_unique<TSerwis>();
    // Filled before linking, to show the two rules side by side: the make is overwritten by the
    // equipment's, while the mechanic set next is kept.
    z->SetMarka(QStringLiteral("stara marka"));
    z->SetMechanik(QStringLiteral("Kowalski"));
    z->SetSprzet(s);
    EXPECT_EQ(z->GUID_sprzetu(), s->sGUID());
    EXPECT_EQ(z->Marka(), QStringLiteral("Electrolux")) << "the equipment's data always win";
    EXPECT_EQ(z->Mechanik(), QStringLiteral("Kowalski")) << "a filled field is kept";
    EXPECT_EQ(z->Uwagi(), QStringLiteral("z sprzętu"));
    EXPECT_EQ(z->WartoscSprzetu(), Kw("9000"));
    EXPECT_EQ(z->Klient()->Nazwa(), s->Wlasciciel()->Nazwa());
    EXPECT_EQ(z->OpisSprzetu(), QStringLiteral("Pralka przemysłowa · Electrolux WH6 · SN-001"));
    // Linking to null clears only the GUID; the data copied from the equipment stay on the order.
    z->SetSprzet(nullptr);
    EXPECT_TRUE(z->GUID_sprzetu().isEmpty());
    EXPECT_EQ(z->Marka(), QStringLiteral("Electrolux"));
    EXPECT_EQ(z->GetSprzet(), nullptr);
}

TEST_F(SerwisTest, PozostalyResurs)
{
    struct {
        // A limit of 0 means that none is set, so the remainder is 0 and not -500. A limit that is
        // passed gives a negative remainder: 1000 - 1200 = -200.
        int resurs, przebieg, pozostalo;
    } const przypadki[] = {{0, 500, 0}, {1000, 300, 700}, {1000, 1200, -200}};
    for (const auto& p : przypadki) {
        TSprzet s;
        s.SetResurs(p.resurs);
        s.SetPrzebieg(p.przebieg);
        EXPECT_EQ(s.PozostalyResurs(), p.pozostalo) << p.resurs << " " << p.przebieg;
    }
}

TEST_F(SerwisTest, StatystykaSprzetuLiczyZleceniaZPlikowRocznych)
{
    TSprzet* s = sprzet();
    TBazaX1* baza = BazaZlecenSerwisowych();
    const int rok = DateTimeToQDate(Date()).year();
    TBazaX1* roczna = nullptr;
    // The additional files carry their year in Tag; last year's is picked by it, so the test holds
    // in whatever year it runs.
    for (const auto& plik : baza->PlikiDodatkowe())
        if (plik.Tag == rok - 1)
            roczna = plik.Baza;
    ASSERT_NE(roczna, nullptr);
    EXPECT_TRUE(roczna->Plik().endsWith(QStringLiteral("Serwis %1.wox").arg(rok - 1)));
    EXPECT_EQ(baza->PlikiDodatkowe().size(), 11);

    TSerwis* stare = serwis("S/4/stare");
    stare->SetSprzet(s);
    stare->SetDataZlecenia(EncodeDateTime(rok - 1, 3, 10));
    roczna->AddItem(stare);
    // The same client and the same equipment name but no link: it must not be counted, since only
    // the link ties an order to equipment.
    TSerwis* inne = serwis("S/5/inne");
    baza->AddItem(inne);
    EXPECT_EQ(s->IleZlecen(), 1);
    EXPECT_EQ(s->DataOstatniegoZlecenia(), EncodeDateTime(rok - 1, 3, 10));

    TSerwis* biezace = serwis("S/1/biezace");
    biezace->SetSprzet(s);
    baza->AddItem(biezace);
    // Called after the new order is stored and before the figures are asked again; they come from
    // the orders, and nothing else here touches the equipment object.
    s->Changed();
    EXPECT_EQ(s->IleZlecen(), 2);
    // The new order was given no date, so it counts as made today.
    EXPECT_EQ(s->DataOstatniegoZlecenia(), std::floor(Date()));

    TwoxTempList l;
    EXPECT_EQ(TSerwis::WczytajZleceniaSprzetu(&l, s, 0, 0), 2);
    // Two zeros set no limit on dates and find the orders of both years. In the next call both
    // ends are today and the day itself is included, which leaves the current order alone.
    EXPECT_EQ(TSerwis::WczytajZleceniaSprzetu(&l, s, std::floor(Date()), std::floor(Date())), 1);
    EXPECT_EQ(l.GetItem(0), biezace);
}

TEST_F(SerwisTest, PrzebiegZleceniaPrzechodziNaSprzet)
{
    // The equipment starts at 1200. A run of 1500 moves over together with the order's date; 900
    // would turn the meter back, so both the run and its date stay.
    struct {
        int przebiegZlecenia;
        int oczekiwany;
        bool zmianaDaty;
    } const przypadki[] = {{1500, 1500, true}, {900, 1200, false}};
    for (const auto& p : przypadki) {
        TSprzet* s = sprzet("SN-P", 1200);
        s->SetPrzebiegZDnia(EncodeDateTime(2025, 1, 2));
        // The order is not stored, so the pointer from CreateDlaSprzetu is freed here.
        auto z = std::unique_ptr<TSerwis>(TSerwis::CreateDlaSprzetu(s));
        z->SetDataZlecenia(EncodeDateTime(2026, 6, 10));
        z->SetPrzebieg(p.przebiegZlecenia);
        z->PrzeniesPrzebiegDoSprzetu();
        EXPECT_EQ(s->Przebieg(), p.oczekiwany);
        EXPECT_EQ(s->PrzebiegZDnia(), p.zmianaDaty ? EncodeDateTime(2026, 6, 10) : EncodeDateTime(2025, 1, 2));
    }
}

TEST_F(SerwisTest, KlonBezNumeruFakturyIZakonczeniaZeSprzetem)
{
    TSprzet* s = sprzet();
    TSerwis* z = serwis();
    z->SetSprzet(s);
    linia(*z, z->GetInne(), "Inne", "1");
    z->SetDataZlecenia(EncodeDateTime(2026, 1, 10));
    z->SetTerminWykonania(EncodeDateTime(2026, 1, 17));
    // From here on every trace of finishing, invoicing and payment is set, so that its absence in
    // the copy means it was cleared.
    z->SetZakonczone(true);
    z->SetWystawionoFakture(true);
    z->SetGUID_Faktury(QStringLiteral("{F}"));
    z->Set_NumerFaktury(QStringLiteral("FV/1"));
    z->Set_Zaplacone(true);
    z->SetAwaria(QStringLiteral("Nie wiruje"));
    BazaZlecenSerwisowych()->AddItem(z);
    std::unique_ptr<TSerwis> k(TSerwis::CreateKopia(z));
    EXPECT_TRUE(k->Numer().isEmpty());
    EXPECT_FALSE(k->Zakonczone());
    EXPECT_FALSE(k->WystawionoFakture());
    EXPECT_FALSE(k->_Zaplacone());
    EXPECT_TRUE(k->GUID_Faktury().isEmpty());
    EXPECT_TRUE(k->_NumerFaktury().isEmpty());
    EXPECT_EQ(k->DataZlecenia(), std::floor(Date()));
    // The original runs from 10 to 17 January, 7 days, and the copy has the same 7 days counted
    // from today.
    EXPECT_EQ(k->TerminWykonania(), std::floor(Date()) + 7);
    EXPECT_EQ(k->GetSprzet(), s);
    EXPECT_EQ(k->Awaria(), QStringLiteral("Nie wiruje"));
    EXPECT_EQ(k->Klient()->NIP(), QStringLiteral("5260250274"));
    EXPECT_EQ(k->GetCzesci()->Count(), 1);
    ASSERT_EQ(k->GetUslugi()->Count(), 1);
    // The service flag belongs to the line and has to be copied with it; being on the services'
    // list does not set it.
    EXPECT_TRUE(dynamic_cast<TTowar*>(k->GetUslugi()->GetItem(0))->Usluga());
    EXPECT_EQ(k->GetInne()->Count(), 0) << "the third list is not copied";
}

TEST_F(SerwisTest, UsuwanieTylkoPustegoOtwartegoBezSprzetu)
{
    auto pusty = std::make_unique<TSerwis>();
    EXPECT_NO_THROW(pusty->CheckCanDelete());
    EXPECT_TRUE(ScriptedMessages::instance().shown.isEmpty());
    // This order is open and has no equipment linked, so its value, 150 net, is what the deletion
    // stumbles on.
    std::unique_ptr<TSerwis> z(serwis());
    ScriptedMessages::instance().answer({false});
    EXPECT_ANY_THROW(z->CheckCanDelete());
    EXPECT_TRUE(ScriptedMessages::instance().shown.last().text.contains(
        QStringLiteral("Usuwanie zleceń o niezerowej wartości")));
}

TEST_F(SerwisTest, ZapytanieWgRodzajuITekstu)
{
    TSerwis* otwarte = serwis("S/1");
    TSerwis* zakonczone = serwis("S/2");
    zakonczone->SetZakonczone(true);
    TSerwis* zaplacone = serwis("S/3");
    zaplacone->SetZakonczone(true);
    zaplacone->Set_Zaplacone(true);
    TSerwis* inneKlienta = serwis("S/4");
    inneKlienta->Klient()->SetFirma(QStringLiteral("Hotel Pod Lipą"));
    inneKlienta->SetMechanik(QStringLiteral("Adam Nowak"));
    for (TSerwis* z : {otwarte, zakonczone, zaplacone, inneKlienta})
        BazaZlecenSerwisowych()->AddItem(z);
    struct {
        const char* opis;
        // The kinds overlap: the paid order is found under 2 and 3, the finished unpaid one under
        // 2 and 4. Only 0 finds them all.
        int rodzaj;
        const char* tekst;
        const char* mechanik;
        QList<TSerwis*> oczekiwane;
    } const przypadki[] = {
        {"wszystkie", 0, "", "", {otwarte, zakonczone, zaplacone, inneKlienta}},
        {"w toku", 1, "", "", {otwarte, inneKlienta}},
        {"zakończone", 2, "", "", {zakonczone, zaplacone}},
        {"zapłacone", 3, "", "", {zaplacone}},
        {"nieopłacone, zakończone lub nie", 4, "", "", {otwarte, zakonczone, inneKlienta}},
        {"tekst w danych klienta", 0, "Lipą", "", {inneKlienta}},
        {"mechanik", 0, "", "nowak", {inneKlienta}},
    };
    for (const auto& p : przypadki) {
        SCOPED_TRACE(p.opis);
        TwoxTempList l;
        // The count and the presence of each expected order together prove the exact set, whatever
        // its sequence. The mechanic is matched by part of the name and without regard to letter
        // case: "nowak" finds "Adam Nowak".
        EXPECT_EQ(TSerwis::WczytajZleceniaWgFiltra(&l, p.rodzaj, QString::fromUtf8(p.tekst), 0, 0, QString(),
                                                   QString::fromUtf8(p.mechanik)),
                  p.oczekiwane.size());
        for (TSerwis* z : p.oczekiwane)
            EXPECT_GE(l.IndexOf(z), 0) << z->Numer().toStdString();
    }
}

TEST_F(SerwisTest, PINPozaXMLiJSONAleNaWydruku)
{
    TSerwis* z = serwis();
    z->SetPIN(QStringLiteral("739154"));
    z->SetURLOnline(QStringLiteral("https://serwis.example/s/1"));
    BazaZlecenSerwisowych()->AddItem(z);
    const QString xml = z->GetXML();
    // The number must be there, or the missing code would prove nothing: an empty export lacks it
    // as well.
    EXPECT_TRUE(xml.contains(QStringLiteral("S/1/2026")));
    EXPECT_FALSE(xml.contains(QStringLiteral("739154"))) << xml.toStdString();
    QString json;
    TWoxChilkat::ObiektDoJSON(z, 0, json);
    EXPECT_TRUE(json.contains(QStringLiteral("S/1/2026")));
    EXPECT_FALSE(json.contains(QStringLiteral("739154"))) << json.toStdString();
    // a property that only contains the letters is no secret
    EXPECT_TRUE(IsSecretPropertyName(QStringLiteral("PIN")));
    EXPECT_FALSE(IsSecretPropertyName(QStringLiteral("Spinka")));

    // the order's print carries the address and the code for the client
    const QString nazwa = QStringLiteral("serwis_wzorzec_zlecenie.wox");
    // The template is copied from the source tree to the user's folder, because the print below
    // asks for it by its bare name.
    QFile zrodlo(QStringLiteral(WOX_SOURCE_DIR "/data/workshop/wzorce/") + nazwa);
    ASSERT_TRUE(zrodlo.open(QIODevice::ReadOnly));
    QDir().mkpath(FolderWzorcowUzytkownika());
    QFile cel(FolderWzorcowUzytkownika() + nazwa);
    ASSERT_TRUE(cel.open(QIODevice::WriteOnly));
    cel.write(zrodlo.readAll());
    // Closed before printing, so that the whole template is on disk when it is read.
    cel.close();
    const QString wydruk = TwoxWzorce::WypelnijWzorzecObiektu(z, nazwa);
    EXPECT_TRUE(wydruk.contains(QStringLiteral("PIN: <B>739154</B>"))) << wydruk.toStdString();
    EXPECT_TRUE(wydruk.contains(QStringLiteral("Wymiana łożyska")));
    // Removed so that the copy does not stay in the user's folder for tests run later.
    QFile::remove(FolderWzorcowUzytkownika() + nazwa);
}

// The two conditions are checked in turn: first that a guarantee was granted, then that it has an
// end date. Granting it without a date therefore moves the refusal from the first message to the
// second.
TEST_F(SerwisTest, GwarancjaWymagaUdzieleniaITerminu)
{
    TSerwis* z = serwis();
    BazaZlecenSerwisowych()->AddItem(z);
    EXPECT_ANY_THROW(z->DrukujGwarancje());
    EXPECT_TRUE(ScriptedMessages::instance().shown.last().text.contains(
        QStringLiteral("Nie udzielono gwarancji na tę usługę serwisową!")));
    z->SetUdzielonoGwarancji(true);
    EXPECT_ANY_THROW(z->DrukujGwarancje());
    EXPECT_TRUE(ScriptedMessages::instance().shown.last().text.contains(QStringLiteral("Nie podano terminu gwarancji!")));
}

TEST_F(SerwisTest, AktualizacjaStanowCzytaCzesciZlecenWarsztatuISerwisu)
{
    // A repair order's and a service order's linked parts without movements are proposed as
    // one issue each; their services and unlinked lines propose nothing.
    auto* towar = new TTowar();
    towar->SetNazwa(QStringLiteral("Łożysko"));
    towar->SetIlosc(Kw("10"));
    BazaTowarow()->AddItem(towar);
    std::unique_ptr<TWarsztat> warsztat(zlecenie("W/5/2026"));
    // The part has the stock item's name, but the name links nothing; the link is the GUID set in
    // the loop.
    TTowar* czescW = pozycja(*warsztat, warsztat->GetCzesci(), "Łożysko", "2", "10");
    std::unique_ptr<TSerwis> zlecenieSerwisu(serwis("S/5/2026"));
    TTowar* czescS = linia(*zlecenieSerwisu, zlecenieSerwisu->GetCzesci(), "Łożysko", "30");
    struct Case {
        // The order is held by its base type so that one loop serves both kinds; the pointers are
        // borrowed from the owners above.
        const char* opis;
        TWoxBaseObject* zlecenie;
        TTowar* czesc;
        Currency roznica;
    };
    // With no movements yet the whole quantity is missing from stock, as a minus: 2 pieces on the
    // repair order, 1 on the service order. The prices 10 and 30 play no part.
    const Case cases[] = {{"repair order", warsztat.get(), czescW, Kw("-2")}, {"service order", zlecenieSerwisu.get(), czescS, Kw("-1")}};
    for (const Case& c : cases) {
        c.czesc->SetGUID_Magazynu(towar->sGUID());
        ASSERT_TRUE(SzczegolyRuchu(*c.czesc).JestRoznica) << c.opis;
        TPropozycjeStanow p(*c.zlecenie);
        // Exactly one proposal, although the service order also carries a service line.
        ASSERT_EQ(p.DoZapisania(), 1) << c.opis;
        EXPECT_EQ(p.Propozycja(0)->Szczegoly().Roznica, c.roznica) << c.opis;
        EXPECT_EQ(p.Propozycja(0)->Szczegoly().GUID, towar->sGUID()) << c.opis;
        // the order is not stored: its lines let go of the item before it goes
        c.czesc->SetGUID_Magazynu(QString());
    }
}
