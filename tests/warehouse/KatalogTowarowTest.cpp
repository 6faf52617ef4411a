// The goods catalogue: the price cut table (percentages, the price ending, the fixed gross
// price every cut leaves), its question and notes, the catalogue's tabs, letters and deleted
// records (services included), cloning, and the booking formula window for an item, a purchase
// line, a contractor and a list of invoices.
#include "MagazynFixture.h"
#include "OdpowiedziOkien.h"

#include "core/woxDefs.h"
#include "core/woxStrings.h"
#include "core/woxWspolne.h"
#include "documents/woxDokumentyWybor.h"
#include "documents/woxPozycjazReki.h"
#include "registers/woxKontrahent.h"
#include "store/WoxList.h"
#include "store/woxBazaUslugi.h"
#include "store/woxBazaX1.h"
#include "ui/woxEdit.h"
#include "ui/woxGrid.h"
#include "ui/woxLabel.h"
#include "ui/woxPanelGrida.h"
#include "ui/woxPanelObiektu.h"
#include "ui/woxPickDlg.h"
#include "warehouse/ui/TeTowar.h"
#include "warehouse/ui/TeTowar_Ksiegowanie.h"
#include "ui/woxForm.h"
#include "warehouse/ui/TeTowary.h"
#include "warehouse/woxDef_ZakupyKoszty.h"
#include "warehouse/woxPrzecena.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTabBar>

namespace {

// Keeps the catalogue tests apart: they replace a store service and a static filter callback that
// outlive a single test, and TearDown puts both back.
class KatalogTowarowTest : public MagazynTest {
protected:
    void SetUp() override
    {
        // The base set-up runs first, so the saved function is the one in force once the fixture
        // is ready.
        MagazynTest::SetUp();
        usuniete_ = StoreServices().OdczytajUsuniete;
    }
    void TearDown() override
    {
        // A test may install a lambda that refers to its own local variable. It has to be removed
        // here, because that variable no longer exists once the test body has returned.
        StoreServices().OdczytajUsuniete = usuniete_;
        TeUslugi::TekstFiltru = nullptr;
        MagazynTest::TearDown();
    }
    std::function<bool()> usuniete_;
};

// The result is the lowest price with the given ending that is not below the input. 12.99 already
// fits and stays, 13 has to go up to 13.99, and 0.5 misses 0.49 and so becomes 1.49.
TEST(KatalogTowarowLiczby, PodniesienieDoKoncowki)
{
    const struct {
        const char *cena, *koncowka, *wynik;
    } przypadki[] = {{"12.96", "0.99", "12.99"}, {"10.05", "0.99", "10.99"}, {"12.99", "0.99", "12.99"},
                     {"13", "0.99", "13.99"},    {"12.34", "0", "13"},        {"0.5", "0.49", "1.49"}};
    for (const auto& p : przypadki)
        EXPECT_EQ(PodniesDoKoncowki(Ilo(p.cena), Ilo(p.koncowka)), Ilo(p.wynik)) << p.cena << " " << p.koncowka;
}

TEST_F(KatalogTowarowTest, PrzecenaWgTabeli)
{
    // P1 changes the net prices and P2 the fixed gross price. In the first row 12.34 plus 5% is
    // 12.957, which the ending lifts to 12.99, and the base price 10.05 goes to 10.99 because all
    // prices are to be rounded.
    const struct {
        const char* opis;
        const char *cena, *sztywna, *cena2, *p1, *p2, *koncowka;
        bool ceny23, wszystkie;
        const char *nowaCena, *nowaCena2, *noweBrutto;
    } przypadki[] = {
        {"gross +5% to .99, base to .99", "10.05", "12.34", "0", "0", "5", "0.99", false, true, "10.99", "0", "12.99"},
        {"base keeps its price without 'all prices'", "10.05", "12.34", "0", "0", "5", "0.99", false, false, "10.05", "0", "12.99"},
        {"P1 = P2 = 0 keeps the prices to the grosz", "10.05", "12.34", "7", "0", "0", "0.99", true, true, "10.05", "7", "12.34"},
        {"P1 = 10 keeps the gross of the old net price", "10", "0", "0", "10", "0", "0.99", false, true, "11", "0", "12.3"},
        {"prices 2 and 3 follow the base price", "10", "0", "20", "-10", "0", "0", true, true, "9", "18", "12.3"},
    };
    for (const auto& p : przypadki) {
        TTowar* t = towar(QStringLiteral("Młotek"), "1");
        t->SetStawkaVAT(Ilo("23"));
        t->SetCena(Ilo(p.cena));
        t->SetCena2(Ilo(p.cena2));
        // A fixed gross price of 0 means there is none yet, and the gross is then taken from the
        // old net price: 10 plus 23% is 12.3. It is not 13.53, which the raised price 11 would
        // give.
        t->SetSztywnaCenaBrutto(Ilo(p.sztywna));
        TPrzecena pr;
        pr.P1 = Ilo(p.p1);
        pr.P2 = Ilo(p.p2);
        pr.Koncowka = Ilo(p.koncowka);
        pr.Ceny23 = p.ceny23;
        pr.ZaokraglijWszystkie = p.wszystkie;
        // In these rows the ending takes effect only where P2 is not zero. With P1 = 10 and P2 = 0
        // the base price becomes 11 and not 11.99, although the ending 0.99 is set. In the last
        // row 20 less 10% gives 18 for price 2.
        const TNoweCeny n = ObliczPrzecene(*t, pr);
        EXPECT_EQ(n.Cena, Ilo(p.nowaCena)) << p.opis;
        EXPECT_EQ(n.Cena2, Ilo(p.nowaCena2)) << p.opis;
        EXPECT_EQ(n.Cena3, Currency()) << p.opis << ": a zero price stays zero";
        EXPECT_EQ(n.Brutto, Ilo(p.noweBrutto)) << p.opis;
    }
}

TEST_F(KatalogTowarowTest, PrzecenaZatwierdzanaZapisujeCenyIUwagi)
{
    TTowar* mlotek = towar(QStringLiteral("Młotek"), "1");
    mlotek->SetCena(Ilo("10"));
    mlotek->SetStawkaVAT(Ilo("23"));
    mlotek->SetUwagi(QStringLiteral("stare"));
    TTowar* klucz = towar(QStringLiteral("Klucz"), "1");
    klucz->SetCena(Ilo("20"));
    TeTowary okno;
    okno.show();
    // The first call starts a new selection and the second, with false, adds another row to it.
    // The price cut works on the selected objects, so the count is confirmed before going on.
    okno.sg->FocusCell(1, 1, true);
    okno.sg->FocusCell(1, 2, false);
    ASSERT_EQ(okno.sg->SelectedObjects().size(), 2);
    TPrzecena p;   // P1 = P2 = 0: only the fixed gross price and the notes change
    ScriptedMessages::instance().clear();
    // The answers are used up in the order of the questions: no to the first item, yes to the
    // second. Earlier messages are cleared beforehand so that the list read below belongs to this
    // price cut.
    ScriptedMessages::instance().answer({false, true});
    okno.Przecena(p, QStringLiteral("wyprzedaż"), true);
    QStringList pytania;
    // Other messages may be recorded too, so the questions are picked out by their opening words
    // before they are counted.
    for (const auto& m : ScriptedMessages::instance().shown)
        if (m.text.startsWith(QStringLiteral("Czy chcesz przecenić towar")))
            pytania << m.text;
    ASSERT_EQ(pytania.size(), 2);
    EXPECT_TRUE(pytania[0].startsWith(QStringLiteral("Czy chcesz przecenić towar Klucz ("))) << pytania[0].toStdString();
    EXPECT_TRUE(pytania[1].contains(QStringLiteral("Sztywna cena brutto:"))) << pytania[1].toStdString();
    // Klucz (first by name) declined, Młotek confirmed
    EXPECT_EQ(klucz->SztywnaCenaBrutto(), Currency());
    // A refused item must be left wholly alone, including the date of the price cut, which stays
    // at zero.
    EXPECT_EQ(klucz->DataPrzeceny(), 0);
    EXPECT_EQ(mlotek->Cena(), Ilo("10"));
    // Młotek had no fixed gross price, so even a cut of zero percent writes one: 10 plus 23% VAT.
    // The net price stays at 10.
    EXPECT_EQ(mlotek->SztywnaCenaBrutto(), Ilo("12.3"));
    // The new note goes on its own line after the old one instead of replacing it.
    EXPECT_EQ(mlotek->Uwagi(), QStringLiteral("stare\r\nwyprzedaż"));
    EXPECT_EQ(mlotek->DataPrzeceny(), Now());
}

// "Magazyn »" offers every warehouse of the warehouse list under its caption; the chosen one gets
// its own tab and becomes the current one.
TEST_F(KatalogTowarowTest, MagazynZListyMagazynowDostajeZakladke)
{
    // The third extra file is at index 2 here but at index 3 in the dialog, where the goods store
    // itself takes position 0. The fixture has to provide at least three such files.
    TBazaX1* trzeci = BazaTowarow()->PlikiDodatkowe().at(2).Baza;
    TeTowary okno;
    okno.show();
    QStringList pokazane;
    QString tytul;
    // the pick dialog: the caption and lines it shows, then the goods store's third extra file
    OdpowiedziOkien odpowiedzi({[&](QWidget* w) {
        // A window of another type gives a null cast and is left without a choice; the title and
        // lines then stay empty and the checks below fail.
        auto* d = qobject_cast<TePickDlg*>(w);
        if (!d)
            return;
        tytul = d->windowTitle();
        for (const TePickDlg::Item& i : d->Items)
            pokazane << i.shown;
        d->Select(3);   // the goods store, then its extra files in order
        d->accept();
    }});
    QAction* magazyn = nullptr;
    // The command is looked up by its visible caption in the grid's popup menu, so renaming the
    // menu entry breaks this test.
    for (QAction* a : okno.sg->PopupMenu->actions())
        if (a->text() == QStringLiteral("Magazyn »"))
            magazyn = a;
    ASSERT_NE(magazyn, nullptr);
    // The number of tabs is taken before the command runs, so the check is for exactly one new tab
    // whatever the catalogue opened with.
    const int zakladek = okno.ts->count();
    // the list as the dialog is given it (the chosen store is read once it is chosen)
    const QStringList lista = ListaMagazynow(true).Lines();
    magazyn->trigger();
    EXPECT_EQ(tytul, QStringLiteral("Wybierz magazyn"));
    EXPECT_EQ(pokazane, lista);
    EXPECT_EQ(okno.ts->count(), zakladek + 1);
    EXPECT_EQ(okno.ts->tabText(okno.ts->currentIndex()), trzeci->GetNazwaWyswietlana());
}

TEST_F(KatalogTowarowTest, PaseckiKataloguMajaPanelObiektuIPanelTabeli)
{
    // The goods bar has the object panel (new goods, new service, change, delete, clone) and the
    // grid panel (list print, table, more, settings); the services bar has list print and more.
    towar(QStringLiteral("Łopata"), "5");
    TeTowary towary;
    towary.show();
    ASSERT_NE(towary.panelObiektu, nullptr);
    ASSERT_NE(towary.panelGrida, nullptr);
    // A null caption means that the label has to be present and visible but its text is not
    // compared.
    const struct {
        TwoxLabelPanel* panel;
        TwoxLabelType typ;
        const char* napis;
    } etykiety[] = {
        {towary.panelObiektu, ltDodaj, "Nowy towar"},      {towary.panelObiektu, ltDodaj2, "Nowa usługa"},
        {towary.panelObiektu, ltZmien, nullptr},           {towary.panelObiektu, ltUsun, nullptr},
        {towary.panelObiektu, ltSklonuj, nullptr},         {towary.panelGrida, ltWykaz, nullptr},
        {towary.panelGrida, ltTabela, nullptr},            {towary.panelGrida, ltWiecej, nullptr},
        {towary.panelGrida, ltUstawienia, nullptr},
    };
    for (const auto& e : etykiety) {
        TWoxLabel* l = e.panel->FindLabel(e.typ);
        ASSERT_NE(l, nullptr) << int(e.typ);
        // Qt reports a widget as visible only when its parents are shown as well, so this depends
        // on the show() call above.
        EXPECT_TRUE(l->isVisible()) << int(e.typ);
        // geometry() is given in the coordinates of the label's parent, so it is compared with the
        // panel's own rect and not with its position in the window.
        EXPECT_TRUE(e.panel->rect().contains(l->geometry())) << "label " << int(e.typ) << " stands inside its panel";
        if (e.napis)
            EXPECT_EQ(l->Caption(), QString::fromUtf8(e.napis));
    }
    for (TwoxLabelType t : {ltDrukuj, ltPDF, ltWyslij}) {
        TWoxLabel* l = towary.panelGrida->FindLabel(t);
        // Both states are accepted: the panel may not have the label at all, or may have it
        // hidden.
        EXPECT_TRUE(!l || !l->isVisible()) << "print, PDF and send stay in the popup: " << int(t);
    }
    // "Nowa usługa" of the object panel makes a service through the item's editor
    int nowych = 0;
    const auto dawna = PozycjeHooks.EdytujPozycje;
    // The item editor is replaced by a counter, so no window opens. The lambda refers to a local
    // variable, so the former hook has to be put back before the test ends.
    PozycjeHooks.EdytujPozycje = [&nowych](TTowar& t, TwoxSimpleObject*) {
        ++nowych;
        EXPECT_TRUE(t.Usluga());
        return false;
    };
    towary.panelObiektu->DoAction(ltDodaj2);
    PozycjeHooks.EdytujPozycje = dawna;
    EXPECT_EQ(nowych, 1);

    TeUslugi uslugi;
    uslugi.show();
    ASSERT_NE(uslugi.panelGrida, nullptr);
    for (TwoxLabelType t : {ltWykaz, ltWiecej}) {
        ASSERT_NE(uslugi.panelGrida->FindLabel(t), nullptr) << int(t);
        EXPECT_TRUE(uslugi.panelGrida->FindLabel(t)->isVisible()) << int(t);
    }
}

// Three live and two deleted records are stored, goods and services mixed. Each tab is counted
// twice, without and with the deleted ones, before the letter bar, the summary and the services
// window are tried on the same data.
TEST_F(KatalogTowarowTest, ZakladkiLiteryIUsuniete)
{
    towar(QStringLiteral("Łopata"), "5");
    towar(QStringLiteral("Grabie"), "0");
    towar(QStringLiteral("Montaż"), "0", true);
    towar(QStringLiteral("Dawny"), "3")->SetUsuniety(true);
    towar(QStringLiteral("Dawna usługa"), "0", true)->SetUsuniety(true);
    bool usuniete = false;
    // The hook reads the local flag by reference, so assigning the flag is enough to switch the
    // option. The grid shows the change after the next Refill().
    StoreServices().OdczytajUsuniete = [&usuniete] { return usuniete; };
    TeTowary okno;
    okno.show();
    const struct {
        int co;
        int wierszy, zUsunietymi;
    } zakladki[] = {{0, 3, 5}, {1, 2, 3}, {2, 1, 2}, {3, 1, 2}};
    // The first tab goes from 3 rows to 5. The other tabs gain one deleted record each, so 2
    // becomes 3 and 1 becomes 2.
    for (const auto& z : zakladki) {
        usuniete = false;
        okno.tcCo->setCurrentIndex(z.co);
        okno.Refill();
        EXPECT_EQ(okno.sg->DataRowCount(), z.wierszy) << z.co;
        usuniete = true;
        okno.Refill();
        EXPECT_EQ(okno.sg->DataRowCount(), z.zUsunietymi) << z.co;
    }
    // Deleted records are switched off again and the first tab is chosen, so the filter works on
    // the three live records and not on what the loop left behind.
    usuniete = false;
    okno.tcCo->setCurrentIndex(0);
    okno.eFiltr->setText(QStringLiteral("łopata"));
    okno.Refill();
    // The letter bar has no diacritics: a filter starting with "ł" selects the tab "L".
    EXPECT_EQ(okno.tsLitery->tabText(okno.tsLitery->currentIndex()), QStringLiteral("L"));
    EXPECT_EQ(okno.sg->DataRowCount(), 1);
    okno.eFiltr->clear();
    okno.Refill();
    EXPECT_EQ(okno.tsLitery->currentIndex(), 0) << "an emptied filter goes back to \"*\"";
    // the summary as the main window takes it from the active module for its tile
    TPodsumowanieModulu stan;
    // Łopata gives the 5 and Grabie has none in stock. The 3 of the deleted Dawny must stay out,
    // as it would turn the sum into 8.
    TwoxForm::CallGetStanModulu(&okno, stan);
    EXPECT_TRUE(stan.text.contains(QStringLiteral("5 szt. · "))) << stan.text.toStdString();

    // services from every warehouse: the deleted one only with the option
    TeUslugi uslugi;
    // The services window gets its filter text through this static callback. An empty text filters
    // nothing out, and it is set before the window is shown and filled.
    TeUslugi::TekstFiltru = [] { return QString(); };
    uslugi.show();
    EXPECT_EQ(uslugi.sg->DataRowCount(), 1);
    usuniete = true;
    // The flag alone does not alter a grid that is already filled; this call makes the window read
    // the services again and take in the deleted one.
    uslugi.Refiff();
    EXPECT_EQ(uslugi.sg->DataRowCount(), 2);
}

// "Dane towaru handlowego..." of the catalogue opens the item's window, whose VAT rate is the
// rate edit: besides a number it takes the exempt and not-taxed codes (zw -1, np -2, oo -4 as
// the program stores them), and the window opened again shows the rate's display text.
TEST_F(KatalogTowarowTest, DaneTowaruPrzyjmujaStawkiZwNpOo)
{
    // Each row is checked in both directions: what is typed must reach the item as zapisana, and
    // the stored number must come back as pokazana when the window is opened again.
    const struct {
        const char* wpisana;
        Currency zapisana;
        const char* pokazana;
    } przypadki[] = {
        {"zw", Currency::fromInt(-1), "zw."},
        {"np", Currency::fromInt(-2), "nie podl."},
        {"oo", Currency::fromInt(-4), "odwr.obc."},
        {"8", Currency::fromInt(8), "8%"},
    };
    TTowar* t = towar(QStringLiteral("Młotek"), "1");
    t->SetStawkaVAT(Ilo("23"));
    TeTowary okno;
    okno.show();
    QAction* dane = nullptr;
    for (QAction* a : okno.actions())
        if (a->text() == QStringLiteral("Dane towaru handlowego..."))
            dane = a;
    ASSERT_NE(dane, nullptr);
    for (const auto& c : przypadki) {
        SCOPED_TRACE(c.wpisana);
        // The command works on the current row, so the item is focused anew on each pass, and the
        // check makes sure that it is the one being edited.
        okno.sg->FocusCell(1, 1, true);
        ASSERT_EQ(okno.sg->CurrentObject(), t);
        {
            OdpowiedziOkien odp({[&](QWidget* w) {
                auto* o = qobject_cast<TeTowar*>(w);
                // A failed ASSERT inside the lambda leaves just the lambda, not the whole test.
                // The checks after the trigger still run and report the unchanged rate.
                ASSERT_NE(o, nullptr);
                o->eVAT->setText(QString::fromLatin1(c.wpisana));
                o->bGotowe->click();
            }});
            dane->trigger();
            // Shows that the window did open and use up its scripted answer; otherwise a rate left
            // from before could be mistaken for a saved one.
            EXPECT_EQ(odp.Pozostalo(), 0);
        }
        EXPECT_EQ(t->StawkaVAT(), c.zapisana);
        QString pokazana;
        {
            OdpowiedziOkien odp({[&](QWidget* w) {
                if (auto* o = qobject_cast<TeTowar*>(w))
                    pokazana = o->eVAT->text();
            }});
            okno.sg->FocusCell(1, 1, true);
            dane->trigger();
        }
        EXPECT_EQ(pokazana, QString::fromLatin1(c.pokazana));
    }
}

TEST(KatalogTowarowLiczby, LiteraFiltruIPodsumowanie)
{
    // Leading digits are skipped, so "5abc" gives A, while "123" has no letter left and gives "*".
    // The same star stands for an empty filter and for "xylofon", and Polish letters fall back to
    // their plain form.
    const struct {
        const char* filtr;
        const char* litera;
    } litery[] = {{"5abc", "A"}, {"123", "*"}, {"xylofon", "*"}, {"Żółw", "Z"}, {"łyżka", "L"}, {"", "*"}};
    for (const auto& l : litery)
        EXPECT_EQ(LiteraFiltru(QString::fromUtf8(l.filtr)), QString::fromLatin1(l.litera)) << l.filtr;
    // A zero quantity leaves out its number but keeps the unit and the separator, hence the two
    // spaces before "m". Fractions are written with a decimal comma.
    EXPECT_EQ(PodsumowanieJednostek({{QStringLiteral("szt."), Ilo("12")}, {QStringLiteral("kg"), Ilo("2.5")}, {QStringLiteral("m"), Currency()}}),
              QStringLiteral("12 szt. · 2,5 kg ·  m · "));
}

TEST_F(KatalogTowarowTest, FormulaKsiegowaniaPozycjiIKontrahenta)
{
    // a sales line offers every book column, a purchase line only the purchase ones
    std::unique_ptr<TFaktura> sprzedaz(new TFaktura());
    TTowar* ls = linia(*sprzedaz, nullptr, "1");
    TFaZakupowa zakup;
    TTowar* lz = linia(zakup, nullptr, "1");
    {
        TeTowar_Ksiegowanie okno;
        okno.UstawTowar(*ls);
        EXPECT_EQ(okno.cbKsiegowanieKsiazki->count(), 10);
        EXPECT_EQ(okno.cbV7->count(), LiczbaKsiegowanVAT7);
    }
    TeTowar_Ksiegowanie okno;
    // The lists are filled according to the document the line belongs to, so the purchase line
    // gets 8 book columns where the sales line had 10.
    okno.UstawTowar(*lz);
    ASSERT_EQ(okno.cbKsiegowanieKsiazki->count(), 8);
    EXPECT_EQ(okno.cbKsiegowanieKsiazki->itemText(0), QStringLiteral("- nie księguj"));
    EXPECT_EQ(okno.cbV7->count(), 13);
    EXPECT_EQ(okno.cbV7->itemText(0), QStringLiteral("23 24 42 43 WNT nabycie UE"));
    // Entries are chosen by their stored value and not by position, since the same value can stand
    // at a different index in the shorter purchase lists.
    TeTowar_Ksiegowanie::Wybierz(okno.cbKsiegowanieKsiazki, rkKosztUboczny);
    TeTowar_Ksiegowanie::Wybierz(okno.cbV7, v7_paliwa_silnikowe);
    // Index -1 leaves the list with nothing selected. The line's present value is remembered so
    // that Zapisz() can be shown to skip this field while writing the other two.
    okno.cbRyczalt->setCurrentIndex(-1);
    const qint32 ryczalt = lz->RodzajRyczalt();
    ASSERT_TRUE(okno.Zapisz());
    EXPECT_EQ(lz->RodzajKsiazka(), rkKosztUboczny);
    EXPECT_EQ(lz->V7(), v7_paliwa_silnikowe);
    EXPECT_EQ(lz->RodzajRyczalt(), ryczalt) << "a list without a selection leaves its field";

    TKontrahent k;
    TeTowar_Ksiegowanie dlaK;
    // The same window can be bound to a contractor instead of a line; Zapisz() then writes the
    // choices to the contractor's own booking fields.
    dlaK.UstawKontrahenta(k);
    EXPECT_EQ(dlaK.windowTitle(), QStringLiteral("Formuła księgowania dla kontrahenta"));
    TeTowar_Ksiegowanie::Wybierz(dlaK.cbKsiegowanieKsiazki, rkZakupTowarow);
    TeTowar_Ksiegowanie::Wybierz(dlaK.cbRyczalt, 2);
    ASSERT_TRUE(dlaK.Zapisz());
    EXPECT_EQ(k.KsiegowanieKsiazka(), int(rkZakupTowarow));
    EXPECT_EQ(k.KsiegowanieRyczalt(), 2);
}

TEST_F(KatalogTowarowTest, FormulaKsiegowaniaListyFaktur)
{
    auto* a = new TFaktura();
    a->SetNumer(QStringLiteral("FV 1"));
    a->SetOpisZdarzenia(QStringLiteral("stary opis"));
    linia(*a, nullptr, "1");
    linia(*a, nullptr, "2");
    BazaFaktur()->AddItem(a);
    TTowar obcy;   // counted in the question, left alone
    TwoxTempList lista;
    lista.Add(a);
    lista.Add(&obcy);
    TeTowar_Ksiegowanie okno;
    okno.UstawFaktury(lista);
    okno.show();
    // The tick for a common description has to be visible in the invoice list mode, which can be
    // tested only after show().
    EXPECT_TRUE(okno.cbOpisZdarzenia->isVisible());
    TeTowar_Ksiegowanie::Wybierz(okno.cbKsiegowanieKsiazki, rkPozostalePrzychody);
    okno.cbOpisZdarzenia->setChecked(true);
    // Answering no makes Zapisz() return false before anything is written, so the line checked
    // below must not have the chosen column yet.
    ScriptedMessages::instance().answer({false});
    EXPECT_FALSE(okno.Zapisz());
    EXPECT_TRUE(ostatniKomunikat().startsWith(QStringLiteral("Czy narzucić jednolite formuły księgowania dla 2 faktur?")))
        << ostatniKomunikat().toStdString();
    EXPECT_NE(a->Pozycja(0)->RodzajKsiazka(), rkPozostalePrzychody);
    // an empty description leaves the invoices' own
    ScriptedMessages::instance().answer({true});
    EXPECT_TRUE(okno.Zapisz());
    // The one formula goes to all lines of the invoice, so both lines are checked and not just the
    // first.
    for (int i = 0; i < a->IlePozycji(); ++i)
        EXPECT_EQ(a->Pozycja(i)->RodzajKsiazka(), rkPozostalePrzychody);
    EXPECT_EQ(a->OpisZdarzenia(), QStringLiteral("stary opis"));
    // The tick stayed on during the previous save without any effect, as there was no text. With
    // text entered, the same window saved once more replaces the description.
    okno.eOpisZdarzenia->setText(QStringLiteral("sprzedaż hurtowa"));
    ScriptedMessages::instance().answer({true});
    EXPECT_TRUE(okno.Zapisz());
    EXPECT_EQ(a->OpisZdarzenia(), QStringLiteral("sprzedaż hurtowa"));
}

} // namespace
