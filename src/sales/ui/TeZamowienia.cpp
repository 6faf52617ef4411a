/*
 * Shows orders in an upper grid and, below it, the items and advance invoices of the selected one.
 * Refill() gathers classic orders and, through ListaZamowienKSEFHooks, KSeF orders into one list,
 * lista_, which feeds the grid and is also what ListaWykresu() returns. sgClick() then fills the
 * lower grids for the current row. Rows of both kinds share the grid, so the code tests a row's
 * class before treating it as a TZamowienie, and tests each hook before calling it. Actions on
 * classic orders start from wybrane(), and those that issue a document end with Refill().
 */
#include "sales/ui/TeZamowienia.h"

#include "core/woxDane.h"
#include "core/woxDaty.h"
#include "core/woxDefs.h"
#include "documents/woxFaZaliczkowa.h"
#include "documents/woxZamowienia.h"
#include "sales/ui/woxOknaRozliczen.h"
#include "sales/woxRozliczenia.h"
#include "store/WoxGenericList.h"
#include "store/WoxList.h"
#include "store/ui/Wox_dmTabele.h"
#include "store/woxBazaX1.h"
#include "ui/WoxBelkaFiltrujaca.h"
#include "ui/woxClickableLabel.h"
#include "ui/woxGrid.h"
#include "ui/woxHandlers.h"

#include <QAction>
#include <QHBoxLayout>
#include <QMenu>
#include <QSplitter>
#include <QTabBar>
#include <QTabWidget>
#include <QVBoxLayout>

namespace {
const QString zamowCrlf = QStringLiteral("\r\n");
// Reply of the VAT and ZAL entries, both as buttons and in the menu. The ROZ entries have a
// slightly different text and so carry their own lambdas.
void zamKolejnaAktualizacja() { MsgInfo(QStringLiteral("Funkcja będzie dostępna w kolejnej aktualizacji.")); }
} // namespace

// lista_ is allocated before the body runs and belongs to this window, which deletes it in the
// destructor.
TeZamowienia::TeZamowienia(QWidget* owner)
    : TSprzedazOknoListy(owner, QStringLiteral("TeZamowienia"), QStringLiteral("Zamówienia"), 700, 12), lista_(new TwoxTempList())
{
    auto* pasek = PasekPrzyciskow();
    bZamowienie = PrzyciskRozliczen(this, pasek, QStringLiteral("bZamowienie"), QStringLiteral("Klasyczne zamówienie"), [this] { bZamowienieClick(); });
    bZamowienieKSEF = PrzyciskRozliczen(this, pasek, QStringLiteral("bZamowienieKSEF"), QStringLiteral("Zamówienie KSEF"),
                                    [this] { bZamowienieKSEFClick(); });
    bFakturaZaliczkowa = PrzyciskRozliczen(this, pasek, QStringLiteral("bFakturaZaliczkowa"), QStringLiteral("Klasyczna faktura zaliczkowa"),
                                       [this] { bFakturaZaliczkowaClick(); });
    bFaktura = PrzyciskRozliczen(this, pasek, QStringLiteral("bFaktura"), QStringLiteral("Klasyczna faktura do zamówienia"), [this] { bFakturaClick(); });
    bFakturaKSEF_VAT = PrzyciskRozliczen(this, pasek, QStringLiteral("bFakturaKSEF_VAT"), QStringLiteral("» Faktura VAT"), zamKolejnaAktualizacja);
    bFakturaKSEF_ZAL = PrzyciskRozliczen(this, pasek, QStringLiteral("bFakturaKSEF_ZAL"), QStringLiteral("» Faktura ZAL"), zamKolejnaAktualizacja);
    bFakturaKSEF_ROZ = PrzyciskRozliczen(this, pasek, QStringLiteral("bFakturaKSEF_ROZ"), QStringLiteral("» Faktura ROZ"),
                                     [] { MsgInfo(QStringLiteral("Funkcja będzie dostępna w kolejnych aktualizacjach.")); });
    bJakToDziala = PrzyciskRozliczen(this, pasek, QStringLiteral("bJakToDziala"), QStringLiteral("Jak to działa?"), [] { PokazPomocZamowienKSEF(); });
    pasek->addStretch(1);
    tsJakie = new QTabBar(this);
    tsJakie->setObjectName(QStringLiteral("tsJakie"));
    // The order of the tabs matters: Refill() passes the tab's index on as the kind of orders to
    // list, 0 for all, 1 for those waiting and 2 for those done.
    for (const char* t : {"wszystkie", "do realizacji", "zrealizowane"})
        tsJakie->addTab(QString::fromUtf8(t));
    uklad->addWidget(tsJakie);
    // The base class lays out the main grid from these captions, and sg and pcDolny are used only
    // after this call. The captions have to match the kz column numbers by which Refill() writes
    // the cells.
    UlozListe({QStringLiteral("lp"), QStringLiteral("rodzaj"), QStringLiteral("numer"), QStringLiteral("data"),
                      QStringLiteral("termin"), QStringLiteral("klient"), QStringLiteral("netto"), QStringLiteral("brutto"),
                      QStringLiteral("wal"), QStringLiteral("zaliczki"), QStringLiteral("do zapłaty"), QStringLiteral("do faktury"),
                      QStringLiteral("status"), QStringLiteral("faktura"), QStringLiteral("z dnia")});
    sg->SetColWidth(kzKlient, 240);
    auto* szczegoly = new QSplitter(Qt::Horizontal, pcDolny);
    szczegoly->setObjectName(QStringLiteral("tsSzczegoly"));
    sgDolny = SiatkaPozycjiZamowien(szczegoly);
    // sgClick() fills this grid by bare column numbers, so moving a caption here means changing
    // the numbers there.
    sgZaliczki = SiatkaRozliczen(szczegoly, QStringLiteral("sgZaliczki"),
                             {QStringLiteral("lp"), QStringLiteral("data zaliczki "), QStringLiteral("forma wpłaty zaliczki"),
                              QStringLiteral("zaliczka"), QStringLiteral("data faktury"), QStringLiteral("numer"), QStringLiteral("GTU")});
    szczegoly->addWidget(sgDolny);
    szczegoly->addWidget(sgZaliczki);
    // QSplitter shares out its width in proportion to these values, so equal numbers give both
    // grids half each, whatever the window's width.
    szczegoly->setSizes({1, 1});
    pcDolny->addTab(szczegoly, QStringLiteral("Szczegóły"));

    pm = new QMenu(this);
    PozycjaListy(this, pm, QStringLiteral("Zamówienie klasyczne"), [this] { bZamowienieClick(); }, QKeySequence(Qt::CTRL | Qt::Key_N));
    // This item and the next are kept in members because PrzedWypelnieniem() switches them on and
    // off.
    miZamowienieKSEF = PozycjaListy(this, pm, QStringLiteral("Zamówienie zgodne z KSEF"), [this] { bZamowienieKSEFClick(); });
    miKSEFNaBazie = PozycjaListy(this, pm, QStringLiteral("Zamówienie KSEF na bazie bieżącego zamówienia"), [this] { ZamowienieKSEFNaBazieClick(); });
    pm->addSeparator();
    PozycjaListy(this, pm, QStringLiteral("Wystaw klasyczną fakturę zaliczkową"), [this] { bFakturaZaliczkowaClick(); });
    PozycjaListy(this, pm, QStringLiteral("Wystaw klasyczną fakturę końcową"), [this] { bFakturaClick(); });
    PozycjaListy(this, pm, QStringLiteral("Klasyczna pro-forma"), [this] { ProFormaClick(); });
    PozycjaListy(this, pm, QStringLiteral("Pro-forma klasyczna do zamówienia"), [this] { ProFormaClick(); });
    pm->addSeparator();
    PozycjaListy(this, pm, QStringLiteral("Faktura KSEF VAT"), zamKolejnaAktualizacja);
    PozycjaListy(this, pm, QStringLiteral("Faktura KSEF ZAL"), zamKolejnaAktualizacja);
    PozycjaListy(this, pm, QStringLiteral("Faktura KSEF ROZ"), [] { MsgInfo(QStringLiteral("Funkcja będzie dostępna w kolejnych aktualizacjach.")); });
    PozycjaListy(this, pm, QStringLiteral("FA VAT wizualizacja faktury"), [this] { WizualizacjaClick(false); });
    PozycjaListy(this, pm, QStringLiteral("FA ZAL wizualizacja zaliczki"), [this] { WizualizacjaClick(true); });
    pm->addSeparator();
    // After the edit sgClick() runs again, so that the items and advances below match the changed
    // order.
    PozycjaListy(this, pm, QStringLiteral("Zmień"), [this] {
        EdytujWybrany(sg);
        sgClick();
    });
    PozycjaListy(this, pm, QStringLiteral("Drukuj..."), [this] { WybranyWiersz(sg)->Drukuj(); }, QKeySequence(Qt::CTRL | Qt::Key_D));
    PozycjaListy(this, pm, QStringLiteral("Drukuj wykaz..."), [this] { wykazClick(); }, QKeySequence(Qt::CTRL | Qt::Key_P));
    sg->SetMenu(pm);
    sg->OnDblClick = [this](TwoxGrid*) { RunHandler([this] { EdytujWybrany(sg); }); };
    sgZaliczki->OnDblClick = [this](TwoxGrid*) { RunHandler([this] { EdytujWybrany(sgZaliczki); }); };
    // Only the kind column of a KSeF order gets a glyph. In other cells glyph is left as the grid
    // passed it.
    sg->OnGetCellGlyph = [this](T_WoxGrid*, int kol, int row, int& glyph) {
        TWoxBaseObject* o = sg->GetObject(row);
        if (kol == kzRodzaj && o && ListaZamowienKSEFHooks.JestZamowieniem && ListaZamowienKSEFHooks.JestZamowieniem(*o))
            glyph = 8;
    };
    // Selected rows and rows without an object keep the grid's own colours. A classic order is
    // handled completely here: while it waits, its term and status cells turn pale yellow. The
    // return after that means the hook gets only objects that are not classic orders.
    sg->OnGetCellColor3 = [](T_WoxGrid*, TWoxBaseObject* obj, int kol, bool sel, QColor& tlo, QColor&, bool&, QFont& czcionka) {
        if (sel || !obj)
            return;
        if (auto* z = dynamic_cast<TZamowienie*>(obj)) {
            if (z->PoleOczekujaca() && (kol == kzTermin || kol == kzStatus))
                tlo = QColor(242, 241, 191);
            return;
        }
        if (ListaZamowienKSEFHooks.Kolor)
            ListaZamowienKSEFHooks.Kolor(*obj, kol, tlo, czcionka);
    };
    // Connected last, when the tabs already exist, so adding them does not set off a refill from
    // the constructor.
    connect(tsJakie, &QTabBar::currentChanged, this, [this] { RunHandler([this] { Refill(); }); });
}

// The grids are cleared before lista_ is deleted, because sg was filled from that list and must
// not be left showing its objects. The lower grids, which show details of a row in sg, go first.
TeZamowienia::~TeZamowienia()
{
    WyczyscTabele(sgZaliczki, this);
    WyczyscTabele(sgDolny, this);
    WyczyscTabele(sg, this);
    delete lista_;
}

TwoxObjectList& TeZamowienia::ListaWykresu() { return *lista_; }

void TeZamowienia::PrzedWypelnieniem(bool)
{
    // the KSeF order items wait for the KSeF order model
    const bool ksef = bool(ListaZamowienKSEFHooks.Nowe);
    // The button and the menu item for a new KSeF order depend on the Nowe hook, while the item
    // that starts from a classic order depends on ZKlasycznego, so one can be enabled without the
    // other.
    bZamowienieKSEF->setEnabled(ksef);
    miZamowienieKSEF->setEnabled(ksef);
    miKSEFNaBazie->setEnabled(bool(ListaZamowienKSEFHooks.ZKlasycznego));
}

void TeZamowienia::Refill()
{
    // A change of tab can call this before the window is shown; the list is not read until then.
    if (!Pokazane())
        return;
    // The lower grids describe a row of the old list, so they are emptied before that list is
    // replaced.
    WyczyscTabele(sgZaliczki, this);
    WyczyscTabele(sgDolny, this);
    TDateTime od = 0, do_ = 0;
    OkresListy(od, do_);
    // QTabBar reports -1 when it has no current tab; the clamp turns that into 0, the tab with all
    // orders.
    const int zakladka = std::clamp(tsJakie->currentIndex(), 0, 2);
    ListaZamowien(*lista_, zakladka, od, do_, FiltrListy());
    // The hook gets the same period, filter and tab as the classic query, so both kinds of order
    // are chosen on the same terms.
    if (ListaZamowienKSEFHooks.Lista)
        for (TWoxBaseObject* z : ListaZamowienKSEFHooks.Lista(od, do_, FiltrListy(), zakladka))
            lista_->DodajObiekt(z, false);
    // Sorting has to wait until both kinds are in the list; otherwise the KSeF orders would simply
    // follow the classic ones.
    lista_->SortByKind(1, 1);
    WypelnijTabele(sg, lista_, 0, false,
                   [](T_WoxGrid* g, TWoxBaseObject* obj, int, TwoxFakeRow* row) {
                       auto* z = dynamic_cast<TZamowienie*>(obj);
                       // An object that is not a classic order has its cells written by the hook.
                       // Without the hook its row is left as it is.
                       if (!z) {
                           if (obj && ListaZamowienKSEFHooks.Wiersz)
                               ListaZamowienKSEFHooks.Wiersz(g, *obj, row);
                           return;
                       }
                       g->PutText(row, kzRodzaj, QStringLiteral("klasyczne"));
                       g->PutText(row, kzNumer, z->Numer());
                       g->PutDate(row, kzData, z->DataWystawienia());
                       g->PutDate(row, kzTermin, z->DataSprzedazy());
                       g->PutObject(row, kzKlient, z->Nabywca());
                       g->PutCurrency(row, kzNetto, z->Netto(), pfZlGr);
                       g->PutCurrency(row, kzBrutto, z->Brutto(), pfZlGr);
                       g->PutText(row, kzWal, z->KodWaluty());
                       g->PutCurrency(row, kzZaliczki, z->SumaZaliczek(), pfZlGr);
                       g->PutCurrency(row, kzDoZaplaty, z->DoZaplaty(), pfZlGr);
                       g->PutCurrency(row, kzDoFaktury, z->PozostajeDoFakturyKoncowej(), pfZlGr);
                       // Uses the same test as the cell colour, so a row that reads "do
                       // realizacji" is also the one with the yellow term and status cells.
                       g->PutText(row, kzStatus, z->PoleOczekujaca() ? QStringLiteral("do realizacji") : QStringLiteral("zrealizowane"));
                       g->PutText(row, kzFaktura, z->NumerFaktury());
                       g->PutDate(row, kzZDnia, z->DataFaktury());
                   },
                   this);
    // Comes last because ListaWykresu() hands out lista_, which is complete and sorted only now.
    OdswiezWykres();
}

void TeZamowienia::sgClick()
{
    // The cast gives null both when no row is current and when the row is a KSeF order.
    // PokazPozycjeZamowien() is called with that null too, and the advances grid is then emptied
    // instead of keeping those of the previous order.
    auto* z = dynamic_cast<TZamowienie*>(sg->CurrentObject());
    PokazPozycjeZamowien(sgDolny, z, false, this);
    if (!z) {
        WyczyscTabele(sgZaliczki, this);
        return;
    }
    WypelnijTabeleKlasy(&TFaZaliczkowa::StaticClass(), sgZaliczki, z->ListaZaliczek(), 0, false,
                        [](T_WoxGrid* g, TWoxBaseObject* obj, int, TwoxFakeRow* row) {
                            auto* f = dynamic_cast<TFaZaliczkowa*>(obj);
                            if (!f)
                                return;
                            // The numbers are positions in the captions given to sgZaliczki in the
                            // constructor, with "lp" as 0: 1 is the date of the advance, 2 the
                            // form of payment, 3 the amount, 4 the invoice date and 5 its number.
                            g->PutDate(row, 1, f->DataZaplaty());
                            g->PutText(row, 2, f->FormaPlatnosci());
                            g->PutCurrency(row, 3, f->Brutto(), pfZlGr);
                            g->PutDate(row, 4, f->DataWystawienia());
                            g->PutText(row, 5, f->Numer());
                        },
                        this);
}

TZamowienie* TeZamowienia::wybrane()
{
    // a KSeF order's row is no classic order: its actions end without a word
    if (TWoxBaseObject* o = sg->CurrentObject(); o && !o->InheritsFrom(TZamowienie::StaticClass()))
        AbortMsg();
    // Reached when the current row is a classic order or there is no row at all. Callers use the
    // result without a null check, so the case of no row has to end inside WybranyWiersz().
    return static_cast<TZamowienie*>(WybranyWiersz(sg, &TZamowienie::StaticClass()));
}

void TeZamowienia::bZamowienieClick()
{
    // The question comes before the order is created, so a refusal leaves nothing to undo.
    if (!MsgAskJoin({QStringLiteral("Czy chcesz przygotować zamówienie niezgodne z KSEF?"), zamowCrlf,
                     QStringLiteral("Wystawienie faktury VAT, ZAL lub ROZ zgodnej z KSEF wymaga zamówienia typu KSEF."), zamowCrlf,
                     QStringLiteral("Przeczytaj instrukcję, aby dowiedzieć się więcej.")},
                    true))
        return;
    DodajIPokaz(sg, BazaZamowien(), new TZamowienie(), false);
}

void TeZamowienia::bZamowienieKSEFClick()
{
    // The grid is read again only when the hook exists and returns true.
    if (ListaZamowienKSEFHooks.Nowe && ListaZamowienKSEFHooks.Nowe())
        Refill();
}

void TeZamowienia::ZamowienieKSEFNaBazieClick()
{
    // Fetched before the hook is tested, so on a KSeF row the action ends here and the hook
    // receives only classic orders.
    TZamowienie* z = wybrane();
    if (ListaZamowienKSEFHooks.ZKlasycznego && ListaZamowienKSEFHooks.ZKlasycznego(*z))
        Refill();
}

void TeZamowienia::bFakturaZaliczkowaClick()
{
    // wybrane() may end the action, in which case neither the advance nor the refill happens.
    wybrane()->WystawZaliczke();
    Refill();
}

void TeZamowienia::bFakturaClick()
{
    wybrane()->WystawFaktureDoZamowienia();
    Refill();
}

void TeZamowienia::ProFormaClick()
{
    // Serves both pro-forma items of the menu, so each of them needs a selected classic order.
    TZamowienie* z = wybrane();
    // A null result means there is no pro-forma to add; the list is still read again below.
    if (TProForma* p = TProForma::CreateZZamowienia(*z))
        DodajDoListy(BazaProForm(), p, false);
    Refill();
}

void TeZamowienia::WizualizacjaClick(bool zaliczka)
{
    // Takes the current object directly, because wybrane() would end the action on the very KSeF
    // rows this is meant for.
    TWoxBaseObject* o = sg->CurrentObject();
    // No row, a classic order and an unset JestZamowieniem hook all lead to the same message. It
    // must end the action, since the object is dereferenced further down.
    if (!o || !ListaZamowienKSEFHooks.JestZamowieniem || !ListaZamowienKSEFHooks.JestZamowieniem(*o))
        MsgErrorAbort(QStringLiteral("Funkcja jest dostępna tylko dla zamówienia typu KSEF."));
    if (ListaZamowienKSEFHooks.Wizualizacja)
        ListaZamowienKSEFHooks.Wizualizacja(*o, zaliczka);
}

// Prints the rows now in sg, so the list follows the chosen tab, period and filter. The
// accompanying text comes from DzisiajSlownie() and not from the period.
void TeZamowienia::wykazClick() { DrukujWykazListy(sg, DzisiajSlownie()); }
