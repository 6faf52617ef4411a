/*
 * Shows the procedures, priced sets of goods and services, in a list window, and edits one of them
 * in a modal window. In the list, Wczytaj gathers the rows from the procedure store and a click
 * makes sgClick show the lines of the chosen procedure below. In the editor, lines come from the
 * stock picker, by hand or by barcode and go straight into the procedure. The line grid is then
 * refilled and the visible property page rebuilt, because costs and prices depend on the lines.
 * The grids display temporary lists kept in members, which must live as long as a grid uses them.
 */
#include "warehouse/ui/TeProcedury.h"

#include "core/woxDane.h"
#include "core/woxDefs.h"
#include "core/woxJoin.h"
#include "core/woxKwoty.h"
#include "core/woxStringList.h"
#include "documents/Wox_dm_Faktury.h"
#include "documents/ui/TeFaktura_PozycjazReki.h"
#include "documents/woxDef_Towary.h"
#include "documents/woxDokumentyWybor.h"
#include "documents/woxFaVATmarza.h"
#include "documents/woxPozycjazReki.h"
#include "shell/ui/woxRejestrOkien.h"
#include "shell/woxSlowniki.h"
#include "store/WoxList.h"
#include "store/ui/Wox_dmTabele.h"
#include "store/woxBazaUslugi.h"
#include "store/woxBazaX1.h"
#include "ui/woxEdit.h"
#include "ui/woxGrid.h"
#include "ui/woxHandlers.h"
#include "ui/woxInputBox.h"
#include "ui/woxPropGrid.h"
#include "warehouse/ui/TeTowary_Wybierz.h"

#include <QAction>
#include <QCheckBox>
#include <QHBoxLayout>
#include <QKeySequence>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QSplitter>
#include <QTabWidget>
#include <QVBoxLayout>

#include <functional>

namespace {

// prUsluga marks services in the three grids of these windows; prBrak marks the availability cell
// of a line that needs more than the stock holds.
const QColor prUsluga(0xE0, 0xEA, 0xB5);
const QColor prBrak(0xFF, 0xD6, 0x4A);

// When the hook is not set the answer is false, so deleted procedures stay hidden.
bool prOdczytajUsuniete() { return StoreServices().OdczytajUsuniete && StoreServices().OdczytajUsuniete(); }

// Callers use the result without a null test, so the error message has to leave this function by
// aborting the action and not by returning.
TProcedura* prWybrana(TwoxGrid* sg)
{
    auto* p = dynamic_cast<TProcedura*>(sg->CurrentObject());
    if (!p)
        MsgErrorAbort(QStringLiteral("Zaznacz procedurę w tabeli."));
    return p;
}

// The line's net and gross on a document (the procedure is no document: plain values).
void prWierszLinii(T_WoxGrid* g, TTowar& t, TwoxFakeRow* row, int kolNetto)
{
    // Net goes to kolNetto and gross to the column after it, so a grid using this must keep the
    // two side by side. The lower grid of the list passes 9 and fills 9 and 10; the editor passes
    // 7 and fills 7 and 8, leaving 9 for availability.
    g->PutCurrency(row, kolNetto, t.WartoscNetto(false), pfZlGr);
    g->PutCurrency(row, kolNetto + 1, t.WartoscBrutto(false), pfZlGr);
}

} // namespace

// ---- TeProcedury ----

TeProcedury::TeProcedury(QWidget* owner)
    : TeListaOkresu(owner, QStringLiteral("TeProcedury"), QStringLiteral("Procedury"), 1100, 650), dolne_(std::make_unique<TwoxTempList>())
{
    // prWybrana is called for its check alone: with no procedure selected, the user gets the
    // message and nothing below runs. Afterwards both grids are refreshed, since the edit may have
    // changed the prices in the list as well as the lines shown underneath.
    auto edytuj = [this] {
        prWybrana(sg);
        EdytujWybrany(sg);
        Refill();
        sgClick();
    };
    const std::function<void()> drukuj = [this] { prWybrana(sg)->Drukuj(); };
    // The printout is headed by the one-line description of the user's own company. If the hook is
    // missing or gives no TDane object, the title stays empty and the table is printed all the
    // same.
    const std::function<void()> wykaz = [this] {
        QString tytul;
        if (StoreServices().WlasnaFirma)
            if (const auto* f = dynamic_cast<const TDane*>(StoreServices().WlasnaFirma()))
                tytul = f->OpisJednoliniowy(0);
        DrukujTabele(sg, tytul, 1);
    };
    DodajPrzycisk(QStringLiteral("Nowa procedura"), [this] { bNowaClick(); })->setObjectName(QStringLiteral("bNowa"));
    DodajPrzycisk(QStringLiteral("Edycja"), edytuj);
    DodajPrzycisk(QStringLiteral("Drukuj"), drukuj);
    DodajPrzycisk(QStringLiteral("Drukuj wykaz"), wykaz);
    cbDostepnosc = new QCheckBox(QStringLiteral("dostępność"), this);
    cbDostepnosc->setObjectName(QStringLiteral("cbDostepnosc"));
    // Relies on the first item of the frame's layout being the button bar. For an item that is a
    // widget, layout() returns null and this line would crash, so nothing may be inserted above
    // the bar before this point.
    Uklad()->itemAt(0)->layout()->addWidget(cbDostepnosc);
    // The captions begin with "kod", yet WypelnijWiersz writes the code to column 1, because
    // column 0 is not among the captions given here. Column numbers are therefore one higher than
    // positions in this list: "dostępne" is tenth and has number 10.
    UtworzTabele(QStringLiteral("Wykaz procedur"),
                 {QStringLiteral("kod"), QStringLiteral("nazwa"), QStringLiteral("grupa"), QStringLiteral("jm"), QStringLiteral("netto"),
                  QStringLiteral("VAT"), QStringLiteral("brutto"), QStringLiteral("koszt"), QStringLiteral("skład"),
                  QStringLiteral("dostępne"), QStringLiteral("zyskowność")},
                 edytuj,
                 [](TWoxBaseObject* o) {
                     auto* p = dynamic_cast<TProcedura*>(o);
                     return p && p->Usluga();
                 },
                 prUsluga);
    sg->SetColWidth(2, 240);
    sg->setToolTip(QStringLiteral("Naciśnij NOWA, aby dodać nową procedurę.\nProcedura to zestaw typowych czynności, usług i rozpoznań."));
    DodajPozycjeMenu(QStringLiteral("Nowa procedura..."), [this] { bNowaClick(); }, QKeySequence(Qt::CTRL | Qt::Key_N));
    DodajPozycjeMenu(QStringLiteral("Edycja"), edytuj, QKeySequence());
    pm->addSeparator();
    DodajPozycjeMenu(QStringLiteral("Drukuj"), drukuj, QKeySequence());
    DodajPozycjeMenu(QStringLiteral("Drukuj wykaz"), wykaz, QKeySequence());
    // Replaces the grid's click handler so that the lower grid follows the current row. The
    // destructor has to remove it again.
    sg->OnClick = [this](QObject*) { RunHandler([this] { sgClick(); }); };
    sgDolny = TabelaListy(this, QStringLiteral("sgDolny"),
                          {QStringLiteral("lp"), QStringLiteral("kod"), QStringLiteral("GTU"), QStringLiteral("nazwa"), QStringLiteral("ilość"),
                           QStringLiteral("jm"), QStringLiteral("cena"), QStringLiteral("VAT"), QStringLiteral("rabat"),
                           QStringLiteral("netto"), QStringLiteral("brutto")});
    sgDolny->SetColWidth(3, 240);
    sgDolny->setMaximumHeight(200);
    // Colours whole rows of services. A selected row is left as it is, so the selection stays
    // visible.
    sgDolny->OnGetCellColor3 = [](T_WoxGrid*, TWoxBaseObject* obj, int, bool sel, QColor& brush, QColor&, bool&, QFont&) {
        auto* t = dynamic_cast<TTowar*>(obj);
        if (t && !sel && t->GetUsluga())
            brush = prUsluga;
    };
    Uklad()->addWidget(sgDolny);
}

TeProcedury::~TeProcedury()
{
    // the frame empties the grid after this part is gone: its click must not reach it
    sg->OnClick = nullptr;
    // The lower grid is a child widget and outlives the member dolne_, so it is emptied while its
    // items still exist.
    TwoxObjectList pusta;
    WypelnijTabele(sgDolny, &pusta, 0, false, nullptr);
}

const TwoxClass& TeProcedury::KlasaListy() const { return TProcedura::StaticClass(); }

// The two dates are left unnamed because the period plays no part here: the whole procedure store
// is gone through. A procedure is left out when it is deleted and deleted ones are not to be read,
// or when a filter was typed and it does not match.
void TeProcedury::Wczytaj(TDateTime, TDateTime, const QString& filtr, TwoxTempList& lista)
{
    TBazaX1* b = BazaProcedur();
    // Must precede Count, or a store not yet read would look empty.
    b->WczytajJesliTrzeba();
    for (int i = 0; i < b->Count(); ++i) {
        auto* p = dynamic_cast<TProcedura*>(b->GetItem(i));
        if (!p || (p->GetUsuniety() && !prOdczytajUsuniete()))
            continue;
        if (!filtr.isEmpty() && !p->PasujeDoFiltra(filtr))
            continue;
        lista.AddItem(p);
    }
    // Both grid settings are renewed at each load, so they match the rows just gathered. Column 10
    // is the availability, shown when the checkbox is ticked at that moment.
    sg->SetPokazujUsuniete(prOdczytajUsuniete());
    sg->SetColumnVisible(10, cbDostepnosc->isChecked());
}

void TeProcedury::WypelnijWiersz(T_WoxGrid* g, TWoxBaseObject* obj, TwoxFakeRow* row)
{
    auto* p = dynamic_cast<TProcedura*>(obj);
    if (!p)
        return;
    g->PutText(row, 1, p->EAN());
    g->PutText(row, 2, p->Nazwa());
    g->PutText(row, 3, p->Grupa());
    g->PutText(row, 4, p->jm());
    g->PutCurrency(row, 5, p->CenaNetto(), pfZlGr);
    g->PutCurrency(row, 6, p->StawkaVAT(), pfStawkaVAT);
    g->PutCurrency(row, 7, p->CenaBrutto(), pfZlGr);
    g->PutCurrency(row, 8, p->Koszt(), pfZlGr);
    g->PutCurrency(row, 9, Currency::fromInt(p->IlePozycji()), pfInteger);
    // A procedure marked as always available shows "TAK" instead of a computed quantity, so column
    // 10 can hold either text or a number.
    if (p->ZawszeDostepna())
        g->PutText(row, 10, QStringLiteral("TAK"));
    else
        g->PutCurrency(row, 10, p->Dostepnosc(), pfCurrency);
    g->PutCurrency(row, 11, p->ZyskownoscProc(), pfProcent);
}

void TeProcedury::bNowaClick()
{
    DodajIPokaz(sg, BazaProcedur(), new TProcedura, false);
    // The grid shows a list gathered from the store, so it is refilled for the new procedure to
    // take its place under the current filter.
    Refill();
}

// Without a current procedure the list stays empty and the lower grid is cleared, so lines of an
// earlier choice never linger.
void TeProcedury::sgClick()
{
    auto nowa = std::make_unique<TwoxTempList>();
    if (auto* p = dynamic_cast<TProcedura*>(sg->CurrentObject()))
        for (int i = 0; i < p->IlePozycji(); ++i)
            nowa->AddItem(p->Pozycja(i));
    WypelnijTabele(sgDolny, nowa.get(), 0, false, [](T_WoxGrid* g, TWoxBaseObject* obj, int, TwoxFakeRow* row) {
        auto* t = dynamic_cast<TTowar*>(obj);
        if (!t)
            return;
        g->PutText(row, 1, t->EANstr());
        g->PutText(row, 2, t->GTU());
        g->PutText(row, 3, t->Nazwa());
        g->PutCurrency(row, 4, t->Ilosc(), pfCurrency);
        g->PutText(row, 5, t->jm());
        g->PutCurrency(row, 6, t->Cena(), pfZlGr);
        g->PutCurrency(row, 7, t->StawkaVAT(), pfStawkaVAT);
        g->PutText(row, 8, t->RabatStr());
        prWierszLinii(g, *t, row, 9);
    });
    // The previous list may go now that the grid has been filled from the new one. Swapping before
    // the fill would free a list still on display.
    dolne_ = std::move(nowa);
}

// ---- TeProcedura ----

TeProcedura::TeProcedura(TProcedura& procedura, QWidget* owner)
    : TwoxForm(owner), proc_(procedura), linie_(std::make_unique<TwoxTempList>())
{
    setObjectName(QStringLiteral("TeProcedura"));
    setWindowTitle(QStringLiteral("Procedura"));
    resize(1050, 640);
    auto* uklad = new QVBoxLayout(this);
    auto* podzial = new QSplitter(Qt::Horizontal, this);
    uklad->addWidget(podzial, 1);
    auto* lewa = new QWidget(podzial);
    auto* ukladLewy = new QVBoxLayout(lewa);
    ukladLewy->setContentsMargins(0, 0, 0, 0);
    auto* pasek = new QHBoxLayout;
    ukladLewy->addLayout(pasek);
    // The goods and service buttons share one method; the flag decides which kind the picker
    // offers.
    bMagazyn = PrzyciskListy(pasek, lewa, QStringLiteral("Towar z magazynu F3"), [this] { DodajZMagazynu(false); });
    bTowarZreki = PrzyciskListy(pasek, lewa, QStringLiteral("Dodaj z ręki Ins"), [this] { TowarZRekiClick(); });
    bUsluga = PrzyciskListy(pasek, lewa, QStringLiteral("Usługa"), [this] { DodajZMagazynu(true); });
    eCzytnik = new TwoxEdit(lewa);
    eCzytnik->setObjectName(QStringLiteral("eCzytnik"));
    eCzytnik->setPlaceholderText(QStringLiteral("kod kreskowy"));
    eCzytnik->SetButton(true);
    pasek->addWidget(eCzytnik);
    // The edit's button, the Enter key and the popup entry all end in the same handler, so a
    // scanner that sends Enter after the code works like a click.
    eCzytnik->OnButtonClick = [this](T_woxEdit*) { RunHandler([this] { eCzytnikButtonClick(); }); };
    connect(eCzytnik, &QLineEdit::returnPressed, this, [this] { RunHandler([this] { eCzytnikButtonClick(); }); });
    pmCzytnik = new QMenu(eCzytnik);
    pmCzytnik->setObjectName(QStringLiteral("pmCzytnik"));
    QAction* wstaw = pmCzytnik->addAction(QStringLiteral("Wstaw"));
    wstaw->setShortcut(QKeySequence(Qt::Key_Return));
    connect(wstaw, &QAction::triggered, this, [this] { RunHandler([this] { eCzytnikButtonClick(); }); });
    eCzytnik->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(eCzytnik, &QWidget::customContextMenuRequested, pmCzytnik,
            [this](const QPoint& p) { pmCzytnik->exec(eCzytnik->mapToGlobal(p)); });
    pasek->addStretch(1);
    sg = TabelaListy(lewa, QStringLiteral("sg"),
                     {QStringLiteral("lp"), QStringLiteral("kod"), QStringLiteral("nazwa"), QStringLiteral("ilość"), QStringLiteral("jm"),
                      QStringLiteral("cena"), QStringLiteral("rabat %"), QStringLiteral("netto"), QStringLiteral("brutto"),
                      QStringLiteral("dostępne")});
    sg->SetColWidth(2, 200);
    sg->setToolTip(QStringLiteral("Naciśnij INS aby dodać pozycję do tabeli.\nNaciśnij DEL aby usunąć.\nKliknij dwukrotnie, aby edytować."));
    ukladLewy->addWidget(sg, 1);
    // One action serves the double click and the popup. The lines are redrawn first and the
    // property page after them, because its cost and price figures are derived from the lines.
    const std::function<void()> zmien = [this] {
        EdytujWybrany(sg);
        WypelnijPozycje();
        OdswiezZakladke();
    };
    sg->OnDblClick = [zmien](TwoxGrid*) { RunHandler(zmien); };
    // the lines' popup; its keys act anywhere in the window
    pm = new QMenu(this);
    pm->setObjectName(QStringLiteral("pm"));
    // akcja is taken by value and copied into the connection, since it is called long after this
    // constructor has ended. An entry with an empty key sequence is reachable through the popup
    // alone.
    const auto pozycja = [this](const QString& napis, const QKeySequence& skrot, std::function<void()> akcja) {
        QAction* a = pm->addAction(napis);
        connect(a, &QAction::triggered, this, [akcja] { RunHandler(akcja); });
        if (!skrot.isEmpty()) {
            a->setShortcut(skrot);
            a->setShortcutContext(Qt::WindowShortcut);
            // An action that sits only in a popup menu does not react to its key while the menu is
            // closed. Adding it to the window as well makes Ins and F3 work wherever the focus is.
            addAction(a);
        }
    };
    pozycja(QStringLiteral("Towar z ręki"), QKeySequence(Qt::Key_Insert), [this] { TowarZRekiClick(); });
    pozycja(QStringLiteral("Wstaw z magazynu"), QKeySequence(Qt::Key_F3), [this] { DodajZMagazynu(false); });
    pm->addSeparator();
    pozycja(QStringLiteral("Zmień"), QKeySequence(), zmien);
    // Del takes the selected lines out after the question; heard on the grid only, so the
    // barcode edit keeps its own Del
    QAction* usun = pm->addAction(QStringLiteral("Usuń"));
    usun->setShortcut(QKeySequence(Qt::Key_Delete));
    usun->setShortcutContext(Qt::WidgetWithChildrenShortcut);
    sg->addAction(usun);
    connect(usun, &QAction::triggered, this, [this] { RunHandler([this] { UsunLinie(); }); });
    sg->PopupMenu = pm;
    // A service colours its whole row, while goods colour just the availability cell, column 9,
    // when the line asks for more than the stock has. With 5 on the line and 3 in stock the cell
    // is marked; with 3 and 3 it is not. Goods without a stock item are left uncoloured, and
    // WypelnijPozycje puts a dash there.
    sg->OnGetCellColor3 = [](T_WoxGrid*, TWoxBaseObject* obj, int col, bool sel, QColor& brush, QColor&, bool&, QFont&) {
        auto* t = dynamic_cast<TTowar*>(obj);
        if (!t || sel)
            return;
        if (t->GetUsluga())
            brush = prUsluga;
        else if (col == 9)
            if (TTowar* m = TowarMagazynu(*t); m && t->Ilosc() > m->Ilosc())
                brush = prBrak;
    };

    pc = new QTabWidget(podzial);
    pc->setObjectName(QStringLiteral("pc"));
    // The tuples hold the addresses of the three member pointers, so the loop creates each page
    // and stores it in its field. Their order gives the tab indexes 0, 1 and 2 that zbudujZakladke
    // switches on, so the two must be changed together.
    for (auto [grid, nazwa, tytul] : {std::tuple{&ogolne, "ogolne", "Procedura"}, std::tuple{&szczegoly, "szczegoly", "Szczegóły"},
                                       std::tuple{&wycena, "wycena", "Wycena"}}) {
        *grid = new TwoxPropGrid(pc);
        (*grid)->setObjectName(QString::fromLatin1(nazwa));
        pc->addTab(*grid, QString::fromUtf8(tytul));
    }
    podzial->setStretchFactor(0, 1);
    podzial->setStretchFactor(1, 1);
    // the costing captions are long: the pages get nearly half the window
    podzial->setSizes({540, 500});
    pc->setMinimumWidth(480);
    // Connected after the tabs were added, so creating them triggers nothing. From then on a page
    // is rebuilt when the user turns to it, which is how it catches up with changes made while it
    // was hidden.
    connect(pc, &QTabWidget::currentChanged, this, [this](int i) { zbudujZakladke(i); });

    auto* dol = new QHBoxLayout;
    uklad->addLayout(dol);
    bZalaczniki = PrzyciskListy(dol, this, QStringLiteral("Załączniki"), [this] { proc_.PokazZalaczniki(); });
    dol->addStretch(1);
    bOK = PrzyciskListy(dol, this, QStringLiteral("Gotowe"), [this] {
        // Edits still open on a page are applied before closing, hidden pages included. Lines were
        // already put into the procedure when they were added, so this window does not take them
        // back if it is closed another way.
        for (TwoxPropGrid* g : {ogolne, szczegoly, wycena})
            g->ApplyEdits();
        accept();
    });
    bOK->setObjectName(QStringLiteral("bOK"));
    // Comes last because it fills the pages and the line grid, which all have to exist.
    FormShow();
}

TeProcedura::~TeProcedura()
{
    // The grid would outlive linie_, so it is made to let go of the lines before the members are
    // destroyed.
    TwoxObjectList pusta;
    WypelnijTabele(sg, &pusta, 0, false, nullptr);
}

bool TeProcedura::Pokaz(TProcedura& procedura)
{
    TeProcedura okno(procedura);
    return okno.exec() == QDialog::Accepted;
}

// Rebuilds one page from scratch, clearing it first because rows would otherwise pile up at each
// call. Properties are looked up by name given as text, so renaming one in the procedure has to be
// repeated here, as the compiler will not notice. The last argument is true on results and false
// on values the user enters.
void TeProcedura::zbudujZakladke(int indeks)
{
    if (!wypelnione_)
        return;
    TProcedura* p = &proc_;
    switch (indeks) {
    case 0:
        ogolne->ClearItems();
        ogolne->AddProp(QStringLiteral("Nazwa handlowa"), p, QStringLiteral("Nazwa"), pkString, false);
        ogolne->AddProp(QStringLiteral("To jest usługa"), p, QStringLiteral("Usluga"), pkBoolean, false);
        // This row appears just for a procedure that carries the identifier of an invoice, so the
        // number of rows on the page is not fixed.
        if (!p->GUID_zFaktury().isEmpty())
            ogolne->AddProp(QStringLiteral("Według faktury"), p, QStringLiteral("WedlugFaktury"), pkString, true);
        ogolne->AddProp(QStringLiteral("Robocizna"), p, QStringLiteral("Robocizna"), pkZlGr, true);
        ogolne->AddProp(QStringLiteral("Materiały"), p, QStringLiteral("Materialy"), pkZlGr, true);
        ogolne->AddProp(QStringLiteral("+ marża"), p, QStringLiteral("MarzaNetto"), pkZlGr, true);
        ogolne->AddProp(QStringLiteral("Koszty ogólne"), p, QStringLiteral("KosztyOgolne"), pkZlGr, true);
        ogolne->AddProp(QStringLiteral("= Koszt razem"), p, QStringLiteral("Koszt"), pkZlGr, true);
        ogolne->AddProp(QStringLiteral("Cena netto"), p, QStringLiteral("CenaNetto"), pkZlGr, true);
        ogolne->AddProp(QStringLiteral("Cena brutto"), p, QStringLiteral("CenaBrutto"), pkZlGr, true);
        ogolne->AddProp(QStringLiteral("= Zysk"), p, QStringLiteral("Zysk"), pkCurrency, true);
        ogolne->AddProp(QStringLiteral("= Zyskowność %"), p, QStringLiteral("ZyskownoscProc"), pkProcent, true);
        ogolne->AddProp(QStringLiteral("Dostępna"), p, QStringLiteral("Dostepna"), pkBoolean, true);
        ogolne->AddProp(QStringLiteral("Dostępność"), p, QStringLiteral("Dostepnosc"), pkCurrency, true);
        ogolne->Rebuild();
        break;
    case 1:
        szczegoly->ClearItems();
        szczegoly->AddProp(QStringLiteral("Rozwijaj na fakturze"), p, QStringLiteral("Rozwijaj"), pkBoolean, false);
        szczegoly->AddProp(QStringLiteral("Zawsze dostępna"), p, QStringLiteral("ZawszeDostepna"), pkBoolean, false);
        szczegoly->AddProp(QStringLiteral("Stawka VAT %"), p, QStringLiteral("StawkaVAT"), pkCurrency, false);
        szczegoly->AddProp(QStringLiteral("EAN"), p, QStringLiteral("EAN"), pkString, false);
        // Group and unit take their choices from dictionaries found by name, so these texts must
        // match the names the dictionaries are kept under.
        szczegoly->AddSlownik(QStringLiteral("Grupa"), p, QStringLiteral("Grupa"), SlownikWgNazwy(QStringLiteral("Towary-Grupy")), false);
        szczegoly->AddSlownik(QStringLiteral("Jm"), p, QStringLiteral("jm"), SlownikWgNazwy(QStringLiteral("Towary-JM")), false);
        szczegoly->AddProp(QStringLiteral("Mnożnik"), p, QStringLiteral("_Mnoznik"), pkCurrency, false);
        szczegoly->AddProp(QStringLiteral("Opis procedury"), p, QStringLiteral("OpisProcedury"), pkString, false);
        szczegoly->AddProp(QStringLiteral("PKWiU"), p, QStringLiteral("PKWiU"), pkString, false);
        szczegoly->AddKlasyfikacja(QStringLiteral("Klasyfikacja CN"), p, QStringLiteral("CN"), KlasyfikacjaCN(), false);
        szczegoly->AddSlownik(QStringLiteral("Kod GTU"), p, QStringLiteral("GTU"), SlownikGTU(), false);
        szczegoly->AddProp(QStringLiteral("Stawka KGO"), p, QStringLiteral("KGO"), pkZlGr, false);
        szczegoly->Rebuild();
        break;
    // Handles page 2, the costing, which runs from labour and materials through the surcharges to
    // the price and margin.
    default:
        wycena->ClearItems();
        wycena->AddProp(QStringLiteral("Robocizna (koszt usług)"), p, QStringLiteral("Robocizna"), pkZlGr, true);
        wycena->AddProp(QStringLiteral("Ilość rbh"), p, QStringLiteral("Roboczogodzin"), pkCurrency, false);
        wycena->AddProp(QStringLiteral("= stawka rbh"), p, QStringLiteral("StawkaRobocizny"), pkZlGr, true);
        wycena->AddProp(QStringLiteral("Materiały (koszt towarów)"), p, QStringLiteral("MaterialyCzyste"), pkZlGr, true);
        wycena->AddProp(QStringLiteral("Normalia na materiały %"), p, QStringLiteral("NormaliaProc"), pkCurrency, false);
        wycena->AddProp(QStringLiteral("Materiały z normalią"), p, QStringLiteral("Materialy"), pkZlGr, true);
        wycena->AddProp(QStringLiteral("Narzut na koszty ogólne %"), p, QStringLiteral("KosztyOgolneProc"), pkCurrency, false);
        // The names with an underscore are the fixed prices typed in by the user; the ones without
        // it, two rows below, are the resulting prices. Mixing them up would put a computed figure
        // into an input row.
        wycena->AddProp(QStringLiteral("Stała cena netto"), p, QStringLiteral("_CenaNetto"), pkZlGr, false);
        wycena->AddProp(QStringLiteral("Stała cena brutto"), p, QStringLiteral("_CenaBrutto"), pkZlGr, false);
        wycena->AddProp(QStringLiteral("= Cena netto"), p, QStringLiteral("CenaNetto"), pkZlGr, true);
        wycena->AddProp(QStringLiteral("= Cena brutto"), p, QStringLiteral("CenaBrutto"), pkZlGr, true);
        wycena->AddProp(QStringLiteral("= marża"), p, QStringLiteral("MarzaNetto"), pkZlGr, true);
        wycena->AddProp(QStringLiteral("= marża %"), p, QStringLiteral("MarzaProc"), pkCurrency, true);
        wycena->Rebuild();
        break;
    }
}

void TeProcedura::FormShow()
{
    pc->setCurrentIndex(0);
    // Has to be set before the loop, because zbudujZakladke returns at once while it is false and
    // the pages would stay empty.
    wypelnione_ = true;
    for (int i = 0; i < 3; ++i)
        zbudujZakladke(i);
    WypelnijPozycje();
}

// Applies open edits on all pages first, since rebuilding clears the rows and would drop a value
// being typed. Only the visible page is rebuilt; the others get their turn when the user switches
// to them.
void TeProcedura::OdswiezZakladke()
{
    for (TwoxPropGrid* g : {ogolne, szczegoly, wycena})
        g->ApplyEdits();
    zbudujZakladke(pc->currentIndex());
}

void TeProcedura::UsunLinie()
{
    const QList<TWoxBaseObject*> wybrane = sg->SelectedObjects();
    if (wybrane.isEmpty())
        return;
    // the shown list lets go of them first: the procedure's own list frees what it removes
    for (TWoxBaseObject* o : wybrane)
        linie_->RemoveItem(o);
    // The user may still decline here, after linie_ has already dropped the lines. Refilling the
    // grid from the procedure puts things right in both cases: kept lines come back and removed
    // ones are gone.
    UsunZaznaczone(sg, true);
    WypelnijPozycje();
    OdswiezZakladke();
}

// Gathers the procedure's lines anew and redraws the grid, so it can follow any change to them.
// The list kept in linie_ is also what UsunLinie edits, so it must match what the grid shows.
void TeProcedura::WypelnijPozycje()
{
    auto nowa = std::make_unique<TwoxTempList>();
    for (int i = 0; i < proc_.IlePozycji(); ++i)
        nowa->AddItem(proc_.Pozycja(i));
    WypelnijTabeleKlasy(&TTowar::StaticClass(), sg, nowa.get(), 0, false,
                        [](T_WoxGrid* g, TWoxBaseObject* obj, int, TwoxFakeRow* row) {
                            auto* t = dynamic_cast<TTowar*>(obj);
                            if (!t)
                                return;
                            g->PutText(row, 1, t->EANstr());
                            g->PutText(row, 2, t->Nazwa());
                            g->PutCurrency(row, 3, t->Ilosc(), pfCurrency);
                            g->PutText(row, 4, t->jm());
                            g->PutCurrency(row, 5, t->Cena(), pfZlGr);
                            g->PutText(row, 6, t->RabatStr());
                            prWierszLinii(g, *t, row, 7);
                            // The last column has three cases: the word for a service, the stock
                            // item's quantity for goods that have one, and a dash for goods that
                            // do not. The service test comes first, so no stock is looked up for
                            // services.
                            if (t->GetUsluga())
                                g->PutText(row, 9, QStringLiteral("usługa"));
                            else if (TTowar* m = TowarMagazynu(*t))
                                g->PutCurrency(row, 9, m->Ilosc(), pfCurrency);
                            else
                                g->PutText(row, 9, QStringLiteral("-"));
                        });
    linie_ = std::move(nowa);
}

// Creates a line per picked item and opens its editor before the line joins the procedure.
// Declining drops that one line, which nothing else refers to yet, and the loop goes on to the
// next item. The grid and the page are refreshed once at the end, also when nothing was picked.
void TeProcedura::DodajZMagazynu(bool uslugi)
{
    bool ok = false;
    const QVector<TTowar*> towary = WybierzTowary(nullptr, uslugi ? 3 : 1, ok);
    for (TTowar* m : towary) {
        TTowar* linia = TTowar::CreateZMagazynu(Currency(), nullptr, *m, &proc_);
        if (EdytujPozycjeDokumentu(linia, sg, &proc_))
            DodajIPokaz(sg, proc_.Pozycje(), linia, true);
        else
            delete linia;
    }
    WypelnijPozycje();
    OdswiezZakladke();
}

// Unlike DodajZMagazynu, this adds the line to the procedure before its editor opens. A cancelled
// or failed edit therefore has to take it out again.
void TeProcedura::TowarZRekiClick()
{
    auto* linia = new TTowar(0, &proc_);
    DodajIPokaz(sg, proc_.Pozycje(), linia, true);
    bool ok = false;
    try {
        ok = linia->Edytuj();
    } catch (...) {
        // an editor that failed leaves no half-made line behind
        proc_.Pozycje()->RemoveItem(linia);
        WypelnijPozycje();
        delete linia;
        // Passed on after the clean-up, so the error still reaches the handler that started the
        // command.
        throw;
    }
    if (!ok) {
        // The order matters: the line leaves the procedure, the grid is refilled without it, and
        // it is deleted last. Deleting sooner would leave the grid with a row for a line that no
        // longer exists.
        proc_.Pozycje()->RemoveItem(linia);
        WypelnijPozycje();
        delete linia;
    }
    WypelnijPozycje();
    OdswiezZakladke();
}

void TeProcedura::eCzytnikButtonClick()
{
    const QString kod = eCzytnik->text().trimmed();
    // Cleared as soon as the code is taken, so the field is ready for the next scan however this
    // one ends.
    eCzytnik->clear();
    TTowar* t = kod.isEmpty() ? nullptr : ZnajdzTowarPoEAN(kod);
    // An empty field and an unknown code both open the picker. DodajZMagazynu refreshes the window
    // itself, so returning right after it is enough.
    if (!t) {
        DodajZMagazynu(false);
        return;
    }
    TwoxInputKwotyResult w;
    // Offers the item's own price and a quantity of 1, so a plain confirmation adds one piece.
    // Cancelling adds nothing, because the line is created after this check.
    woxInputKwoty(JoinScalarValues({t->EAN(), t->Nazwa()}), QStringLiteral("Cena"), QStringLiteral("#Ilość"),
                  t->CenaNettoBrutto(false), Currency::fromInt(1), w);
    if (!w.ok)
        return;
    TTowar* linia = TTowar::CreateZCennika(false, *t, &proc_);
    // The confirmed values replace whatever the new line took from the item: amount1 is the price
    // and amount2 the quantity, in the order the dialog asked for them. No line editor follows, as
    // both are already settled.
    linia->SetCena(w.amount1);
    linia->SetIlosc(w.amount2);
    proc_.DodajPozycje(linia);
    WypelnijPozycje();
    OdswiezZakladke();
}

// Until this has run, the hook for opening a procedure is not set from here and the list window
// cannot be found under its name. The editor goes through a hook, so callers need not know its
// class.
void ZarejestrujOknaProcedur()
{
    ProceduryHooks.OknoProcedury = [](TProcedura& p) { return TeProcedura::Pokaz(p); };
    ZarejestrujOkno(QStringLiteral("TeProcedury"), FormClassOf<TeProcedury>());
}
