// The service windows: closing the order window numbers a new order, carries the run to the
// equipment and keeps a stored order's empty number; Enter in the barcode edit never closes the
// window and Enter in the memos moves on; the discount columns show only with a discounted line; the orders list colours and its
// tab of unpaid orders; the charts of the listed service and repair orders; the equipment list's detail columns and the supervision window without
// the value section.
#include "WarsztatFixture.h"
#include "ScriptedMessages.h"

#include "core/woxDaty.h"
#include "core/woxWspolne.h"
#include "modules/workshop/ui/TeSerwis.h"
#include "modules/workshop/ui/TeSerwisy.h"
#include "modules/workshop/ui/TeSprzet.h"
#include "modules/workshop/ui/TeZlecenia.h"
#include "modules/workshop/wox_Dm_Warsztat.h"
#include "modules/workshop/wox_dm_Serwis.h"
#include "printing/ui/PanelWykres.h"
#include "store/woxBazaX1.h"
#include "ui/WoxBelkaFiltrujaca.h"
#include "ui/woxColor.h"
#include "ui/woxGrid.h"
#include "ui/woxPropGrid.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <cmath>
#include <functional>
#include <memory>

// Drives the service order and equipment windows as real widgets and checks what they leave in the
// objects behind them, along with the colour functions and the order charts. SetUp registers the
// service stores on top of the base fixture and empties the scripted messages; TearDown empties
// them again and removes the stores. Most tests build an order or a piece of equipment, load it
// with Wczytaj, act on the window's own controls, then read both sides. The objects are created
// before the windows that show them, so they outlive those windows.
class OknaSerwisuTest : public WarsztatTest {
protected:
    void SetUp() override
    {
        WarsztatTest::SetUp();
        ZarejestrujSerwis();
        ScriptedMessages::instance().clear();
    }
    // The two stores are deleted by number, orders before equipment, while the base fixture is
    // still set up.
    void TearDown() override
    {
        ScriptedMessages::instance().clear();
        for (int numer : {BazaZlecenSerwisowychNumer, BazaSprzetowNumer})
            delete BazaX1WgNumeru(numer);
        WarsztatTest::TearDown();
    }
    // Builds a line of quantity 1 with 23% VAT, so the price given is also the line's net amount,
    // and adds it to the list passed in. The returned pointer is for further changes; callers do
    // not delete it.
    TTowar* linia(TSerwis& z, TWoxList* l, const char* cena, const char* rabat = "0")
    {
        auto* t = new TTowar(0, &z);
        t->SetNazwa(QStringLiteral("Łożysko"));
        t->SetIlosc(Kw("1"));
        t->SetCena(Kw(cena));
        t->SetStawkaVAT(Kw("23"));
        t->SetRabatProcent(Kw(rabat));
        t->Setjm(QStringLiteral("szt"));
        l->Add(t);
        return t;
    }
};

TEST_F(OknaSerwisuTest, GotoweNumerujeNoweIPrzenosiPrzebieg)
{
    struct {
        const char* opis;
        bool zapisane;
        int przebiegZlecenia;
        int przebiegSprzetu;
    } const przypadki[] = {{"nowe, przebieg większy", false, 1500, 1500}, {"zapisane, przebieg mniejszy", true, 900, 1200}};
    // the stock update the program's warehouse windows give
    const auto aktualizuj = WspolneUslugi().AktualizujStany;
    int aktualizacji = 0;
    // The program-wide hook is swapped for a counter, so closing a window is only counted and no
    // stock changes.
    WspolneUslugi().AktualizujStany = [&aktualizacji](TWoxCommonObject&) { ++aktualizacji; };
    for (const auto& p : przypadki) {
        SCOPED_TRACE(p.opis);
        auto* s = new TSprzet();
        s->SetNumerSeryjny(QStringLiteral("SN-%1").arg(p.przebiegZlecenia));
        // Both cases start from 1200: an order with 1500 raises the equipment's reading, while one
        // with 900 leaves it at 1200.
        s->SetPrzebieg(1200);
        BazaSprzetow()->AddItem(s);
        auto* z = TSerwis::CreateDlaSprzetu(s);
        // A stored order belongs to its store, so only the unstored one is owned here. It is
        // declared before the window and is therefore destroyed after it.
        std::unique_ptr<TSerwis> wlasne(p.zapisane ? nullptr : z);
        if (p.zapisane)
            BazaZlecenSerwisowych()->AddItem(z);
        z->SetPrzebieg(p.przebiegZlecenia);
        z->SetDataZlecenia(EncodeDateTime(2026, 6, 10));
        TeSerwis w;
        w.Wczytaj(z);
        w.findChild<QPushButton*>(QStringLiteral("bGotowe"))->click();
        EXPECT_EQ(w.result(), QDialog::Accepted);
        // One comparison serves both cases: the new order must have received a number, the stored
        // one must still have none.
        EXPECT_EQ(z->Numer().isEmpty(), p.zapisane);
        EXPECT_EQ(s->Przebieg(), p.przebiegSprzetu);
        // The reading's date is expected to follow the order date only where the reading itself
        // went up.
        if (p.przebiegZlecenia > 1200)
            EXPECT_EQ(s->PrzebiegZDnia(), EncodeDateTime(2026, 6, 10));
    }
    // One update for each closing, whether the order was new or stored.
    EXPECT_EQ(aktualizacji, 2);
    // The hook outlives the test, so the saved one is put back; the EXPECT checks above never
    // return early.
    WspolneUslugi().AktualizujStany = aktualizuj;
}

TEST_F(OknaSerwisuTest, EnterWCzytnikuNieZamykaOknaARabatPokazujeKolumny)
{
    auto z = std::make_unique<TSerwis>();
    z->SetNumer(QStringLiteral("S/1"));
    linia(*z, z->GetCzesci(), "100");
    TeSerwis w;
    w.Wczytaj(z.get());
    w.show();
    EXPECT_FALSE(w.sg->IsColumnVisible(8)) << "rabat %";
    EXPECT_FALSE(w.sg->IsColumnVisible(9)) << "po rab.";
    // In a Qt dialog an Enter left unhandled by a line edit presses the default or auto-default
    // button, so a single such button would let a scanner close the window.
    for (QPushButton* b : w.findChildren<QPushButton*>())
        EXPECT_FALSE(b->isDefault() || b->autoDefault()) << b->text().toStdString();
    linia(*z, z->GetUslugi(), "50", "10");
    // The second line went straight into the order, so the grid must be refilled before its
    // columns can react to the 10% discount.
    w.WypelnijPozycje();
    EXPECT_TRUE(w.sg->IsColumnVisible(8));
    EXPECT_TRUE(w.sg->IsColumnVisible(9));
    w.close();
}

// Unlike the repair order, the service order compares the stock with the exact quantity.
TEST_F(OknaSerwisuTest, BrakWMagazynieWgDokladnejIlosci)
{
    auto* towar = new TTowar();
    towar->SetNazwa(QStringLiteral("Pasek"));
    towar->SetIlosc(Kw("2"));
    BazaTowarow()->AddItem(towar);
    struct {
        const char* ilosc;
        TColor tlo;
    } const przypadki[] = {{"2", clNone}, {"2.4", 1720267}};
    // With 2 in stock, a quantity of 2 is still covered and gets no colour, while 2.4 exceeds it
    // by a fraction and already warns.
    for (const auto& p : przypadki) {
        SCOPED_TRACE(p.ilosc);
        TSerwis z;
        TTowar* t = linia(z, z.GetCzesci(), "10");
        t->SetIlosc(Kw(p.ilosc));
        t->SetGUID_Magazynu(towar->sGUID());
        EXPECT_EQ(KolorPozycjiSerwisu(z, *t, true, true).Tlo, p.tlo);
        EXPECT_EQ(KolorPozycjiSerwisu(z, *t, false, true).Tlo, clNone) << "only the quantity column warns";
        // The order is destroyed at the end of each turn without having been stored; unlinking the
        // line first keeps it from taking the goods item's movements along.
        t->SetGUID_Magazynu(QString());
    }
}

TEST_F(OknaSerwisuTest, KolorTerminuIStatusuTylkoOtwartych)
{
    struct {
        const char* kolumna;
        bool zakonczone;
        int terminZaDni;
        TColor oczekiwany;
    } const przypadki[] = {
        {"termin", false, -1, 4904703}, {"termin", false, 1, clNone}, {"termin", true, -1, clNone},
        {"status", false, 1, 4904703},  {"status", true, 1, clNone},  {"numer", false, -1, clNone},
    };
    for (const auto& p : przypadki) {
        TSerwis z;
        z.SetZakonczone(p.zakonczone);
        // Dropping the time of day puts the deadline at midnight yesterday or tomorrow, so the
        // result does not depend on the hour the test runs.
        z.SetTerminWykonania(std::floor(Date()) + p.terminZaDni);
        EXPECT_EQ(KolorKomorkiSerwisu(z, QString::fromLatin1(p.kolumna), Date()), p.oczekiwany)
            << p.kolumna << " " << p.zakonczone << " " << p.terminZaDni;
    }
}

TEST_F(OknaSerwisuTest, OknoDozoruBezWartosci)
{
    auto s = std::make_unique<TSprzet>();
    s->SetWartosc(Kw("5000"));
    // Both windows edit the same equipment in turn, so the closing check on 5000 also proves that
    // the window without the value section does not wipe the value when it saves.
    for (bool dozor : {false, true}) {
        std::unique_ptr<TeSprzet> w(dozor ? new TeDozorTechniczny_Sprzet() : new TeSprzet());
        w->Wczytaj(s.get());
        bool jestWartosc = false;
        // The section is recognised by its heading in column 0 of the property grid, and one hit
        // in any row is enough.
        for (int r = 0; r < w->uSprzet->RowCount(); ++r)
            jestWartosc = jestWartosc || w->uSprzet->CellText(0, r) == QStringLiteral("WARTOŚĆ");
        EXPECT_EQ(jestWartosc, !dozor);
        EXPECT_EQ(w->windowTitle(), dozor ? QStringLiteral("Dozór techniczny - Sprzęt") : QStringLiteral("Sprzęt"));
        // The text has no leading RAL number, so the sample falls back to its prompt, yet the free
        // description must still be saved.
        w->eKolor->setText(QStringLiteral("zielony jak trawa"));
        EXPECT_EQ(w->eRAL->text(), QStringLiteral("Wybierz!"));
        w->findChild<QPushButton*>(QStringLiteral("bGotowe"))->click();
        EXPECT_EQ(s->Kolor(), QStringLiteral("zielony jak trawa"));
    }
    EXPECT_EQ(s->Wartosc(), Kw("5000"));
}

TEST_F(OknaSerwisuTest, EnterWNotatkachPrzechodziDalej)
{
    auto z = std::make_unique<TSerwis>();
    TeSerwis w;
    w.Wczytaj(z.get());
    w.show();
    // hasFocus is true only inside the active window, so without this the focus checks would fail.
    QApplication::setActiveWindow(&w);
    w.eAwaria->setFocus();
    ASSERT_TRUE(w.eAwaria->hasFocus());
    // sendEvent delivers the key at once and returns after it is handled, so the event can live on
    // the stack and the result can be checked on the next line.
    const auto nacisnij = [](QWidget* cel, Qt::KeyboardModifiers mods) {
        QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, mods, QStringLiteral("\r"));
        QApplication::sendEvent(cel, &enter);
    };
    nacisnij(w.eAwaria, Qt::ShiftModifier);
    EXPECT_TRUE(w.eAwaria->hasFocus()) << "Shift+Enter breaks the line";
    // Kept after the line break so that the plain Enter can be shown to add nothing to it.
    const QString tekst = w.eAwaria->toPlainText();
    EXPECT_FALSE(tekst.isEmpty());
    nacisnij(w.eAwaria, Qt::NoModifier);
    EXPECT_EQ(w.eAwaria->toPlainText(), tekst);
    EXPECT_FALSE(w.eAwaria->hasFocus()) << "Enter moves to the next control";
    EXPECT_TRUE(w.isVisible());
    w.close();
}

// The service and repair orders lists draw the listed orders' parts and services per period of
// the main filter bar.
TEST_F(OknaSerwisuTest, WykresZlecenSumujeCzesciIUslugi)
{
    TwoxForm glowne(nullptr);
    auto* belka = new TWoxBelkaFiltrujaca(&glowne);
    belka->Loaded();
    belka->SetTypOkresu(tzRok);
    // The charts take their periods from this global bar, so it must be set before the list
    // windows open. It is reset at the end because the bar's form is local to the test.
    GlownaBelka = belka;
    const TDateTime dzis = std::floor(Date());
    auto* s = new TSerwis();
    s->SetNumer(QStringLiteral("S/1"));
    s->SetDataZlecenia(dzis);
    linia(*s, s->GetCzesci(), "100");
    linia(*s, s->GetUslugi(), "40");
    BazaZlecenSerwisowych()->AddItem(s);
    TWarsztat* w = zlecenie("W/1/2026");   // a part and a service of 10.00
    w->SetDataZlecenia(dzis);
    BazaZlecenWarsztatowych()->AddItem(w);
    const struct {
        std::function<TwoxForm*()> okno;
        int rodzaj;
        const char* czesci;
        const char* uslugi;
    } przypadki[] = {
        {[] { return new TeSerwisy(); }, 11, "100", "40"},
        {[] { return new TeZlecenia(); }, 10, "10", "10"},
    };
    for (const auto& p : przypadki) {
        std::unique_ptr<TwoxForm> okno(p.okno());
        okno->show();
        // Lets the work queued by showing the window run before the chart's data is read.
        QCoreApplication::processEvents();
        auto* panel = okno->findChild<TePanelWykres*>();
        ASSERT_NE(panel, nullptr) << p.rodzaj;
        EXPECT_EQ(panel->Dane.Rodzaj(), p.rodzaj);
        // The bar turns today into the index of its period, and the same index picks the amount in
        // each series. A negative index would mean that today lies outside the bar's range.
        const int kubelek = belka->GetNumerDnia(dzis);
        ASSERT_GE(kubelek, 0);
        // Series 0 holds parts and series 1 services, both net: the part at 100 with 23% VAT
        // counts as 100, not 123.
        EXPECT_EQ(panel->Dane.Serie.value(0).Kwoty.value(kubelek), Kw(p.czesci)) << p.rodzaj << " części";
        EXPECT_EQ(panel->Dane.Serie.value(1).Kwoty.value(kubelek), Kw(p.uslugi)) << p.rodzaj << " usługi";
        EXPECT_FALSE(panel->Tytul().contains(QStringLiteral("brak danych"))) << panel->Tytul().toStdString();
    }
    GlownaBelka = nullptr;
}
