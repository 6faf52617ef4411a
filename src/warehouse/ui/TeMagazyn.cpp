/*
 * Shows the warehouse documents of the main window's period and edits one of them in a dialog. In
 * the list window, commands create a document or an invoice and then call Refill, which reloads
 * the upper grid and passes the current document to PokazDolny for the visible lower tab. The
 * dialog works directly on the caller's document: FormShow binds panels and property grids to it,
 * lines are added from the warehouse or the barcode field, and Akceptuj finishes and checks it.
 * Grids and panels point to objects they do not own, so both destructors detach them first.
 */
#include "warehouse/ui/TeMagazyn.h"

#include "core/woxDane.h"
#include "core/woxDaneTeksty.h"
#include "core/woxDaty.h"
#include "core/woxDefs.h"
#include "core/woxKwoty.h"
#include "core/woxLiczby.h"
#include "core/woxStringList.h"
#include "documents/woxDokumentyWybor.h"
#include "documents/woxPozycjazReki.h"
#include "documents/woxTabeleWydruku.h"
#include "shell/ui/strona_glowna.h"
#include "shell/ui/woxRejestrOkien.h"
#include "shell/woxSlowniki.h"
#include "store/WoxList.h"
#include "store/ui/Wox_dmTabele.h"
#include "store/woxBazaX1.h"
#include "ui/WoxBelkaFiltrujaca.h"
#include "ui/WoxPanelDane.h"
#include "ui/woxClickableLabel.h"
#include "ui/woxEdit.h"
#include "store/Wox_dm.h"
#include "ui/woxGrid.h"
#include "ui/woxHandlers.h"
#include "ui/woxInputBox.h"
#include "ui/woxMessageBox.h"
#include "ui/woxOdswiezPoWyjsciu.h"
#include "ui/woxPanelGrida.h"
#include "ui/woxPropGrid.h"
#include "warehouse/ui/TeTowary_Wybierz.h"
#include "warehouse/woxAktualizacjaStanow.h"
#include "warehouse/woxDef_ZakupyKoszty.h"
#include "warehouse/woxDokumentyDoFaktur.h"
#include "warehouse/woxWybierzTowary.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QPointer>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSplitter>
#include <QTabWidget>
#include <QVBoxLayout>

// Callbacks set from outside, each tested before use: without Wykres the summary tab is left as it
// is, without TabelaDokumentu the table tab shows an empty grid, and without EksportJPK_MAG the
// export stops with a message.
TOknaMagazynuHooks OknaMagazynuHooks;
// When set, it takes the place of the price and quantity box in CzytnikEnter: it may change both
// values, and returning false drops the scan.
std::function<bool(TTowar& towar, Currency& cena, Currency& ilosc)> TeWzPz::CenaIIloscSkanu;

namespace {

const QColor mgKolorMM(255, 236, 179);
const QColor mgKolorPZ(214, 240, 214);
// Worked out: 181 * 65536 + 234 * 256 + 224 = 11922144, so the lowest byte, 224 (0xE0), is the red
// one and comes first in QColor.
const QColor mgKolorUslugi(0xE0, 0xEA, 0xB5);   // 11922144 as blue-green-red

TwoxGrid* mgTabela(QWidget* parent, const char* nazwa, const QStringList& naglowki)
{
    return TwoxGrid::Utworz(parent, QString::fromLatin1(nazwa), naglowki, 90);
}

// The minimum width is the caption's width plus 40, but at least 110: a caption of 60 pixels gives
// 110, one of 100 gives 140. The action runs through RunHandler, so it may stop by throwing.
TwoxClickableLabel* mgPrzycisk(QHBoxLayout* pasek, QWidget* okno, const QString& napis, std::function<void()> akcja)
{
    auto* b = new TwoxClickableLabel(okno);
    b->SetCaption(napis);
    // measured from the caption: the label's own hint does not know its text yet
    b->setMinimumSize(qMax(110, b->fontMetrics().horizontalAdvance(napis) + 40), 25);
    b->OnClick = [akcja](T_woxLabel*) { RunHandler(akcja); };
    pasek->addWidget(b);
    return b;
}

// The main window's filter may not exist yet; an empty text is then used in its place.
QString mgFiltr() { return GlownyFiltr ? GlownyFiltr->text() : QString(); }

// The lines of a warehouse document as the module's lower grid and the document window show
// them; "drugi" only for an MM, GTU and CN only when some line has them.
void mgWypelnijPozycje(TwoxGrid* g, TFaktura* dok, TwoxObjectList& lista, bool zIndeksem)
{
    // Without a document the list stays empty and the fill below clears the grid, so no lines of
    // the previous document remain.
    if (dok)
        for (int i = 0; i < dok->IlePozycji(); ++i)
            if (TTowar* t = dok->Pozycja(i))
                lista.Add(t);
    WypelnijTabeleKlasy(&TTowar::StaticClass(), g, &lista, 0, false, [zIndeksem](T_WoxGrid* gr, TWoxBaseObject* obj, int, TwoxFakeRow* row) {
        auto* t = dynamic_cast<TTowar*>(obj);
        if (!t)
            return;
        // Column 0 is "lp" and is not written here. The counter must follow the headers given to
        // mgTabela: with zIndeksem there is one column more, so the name lands in column 6 instead
        // of 5 and the second warehouse in 11 instead of 10. The callers pass these numbers to
        // SetColWidth and ShowColumns.
        int c = 1;
        gr->PutText(row, c++, t->MagazynTowaruMagazynu());
        gr->PutText(row, c++, t->EANstr());
        // The two grids list CN and GTU in opposite order, so the branches differ in more than the
        // supplier's index.
        if (zIndeksem) {
            gr->PutText(row, c++, t->CN());
            gr->PutText(row, c++, t->GTU());
            gr->PutText(row, c++, t->IndeksDostawcy());
        } else {
            gr->PutText(row, c++, t->GTU());
            gr->PutText(row, c++, t->CN());
        }
        gr->PutText(row, c++, t->Nazwa());
        gr->PutCurrency(row, c++, t->Ilosc(), pfCurrency);
        gr->PutText(row, c++, t->jm());
        gr->PutCurrency(row, c++, t->Cena(), pfKwotaBezWaluty);
        gr->PutCurrency(row, c++, t->Wartosc(), pfKwotaBezWaluty);
        gr->PutText(row, c++, t->MagazynDrugiegoTowaruMagazynu());
    });
}

} // namespace

// ---- TeMagazyn ----

TeMagazyn::TeMagazyn(QWidget* owner) : TwoxForm(owner), lista_(std::make_unique<TwoxTempList>())
{
    setObjectName(QStringLiteral("TeMagazyn"));
    setWindowTitle(QStringLiteral("Magazyn"));
    resize(1100, 640);
    auto* uklad = new QVBoxLayout(this);
    auto* pasek = new QHBoxLayout;
    mgPrzycisk(pasek, this, QStringLiteral("WZ Wydanie"), [this] { NowyDokument(TWZ::StaticClass()); });
    mgPrzycisk(pasek, this, QStringLiteral("PZ Przyjęcie"), [this] { NowyDokument(TPZ::StaticClass()); });
    mgPrzycisk(pasek, this, QStringLiteral("MM Przesunięcie"), [this] { NoweMM(); });
    mgPrzycisk(pasek, this, QStringLiteral("Eksport JPK"), [this] { EksportJPK(); });
    pasek->addStretch(1);
    uklad->addLayout(pasek);
    // two rows: the eight commands do not fit one row of a module beside the main menu
    pasek = new QHBoxLayout;
    mgPrzycisk(pasek, this, QStringLiteral("RW Rozchód"), [this] { NowyDokument(TRW::StaticClass()); });
    mgPrzycisk(pasek, this, QStringLiteral("Faktura do WZ"), [this] { FakturaDoWZ(); });
    mgPrzycisk(pasek, this, QStringLiteral("FZakupowa do PZ"), [this] { FakturaDoPZ(); });
    mgPrzycisk(pasek, this, QStringLiteral("PW z produkcji"), [this] { NowyDokument(TPW::StaticClass()); });
    pasek->addStretch(1);
    uklad->addLayout(pasek);
    // the grid panel's labels take a row of their own, as the command rows are full
    panelGrida = TWoxPanelGrida::WeWlasnymWierszu(this, uklad);

    auto* podzial = new QSplitter(Qt::Vertical, this);
    uklad->addWidget(podzial, 1);
    // The order of these headers is a contract: Refill writes columns 1 to 15 by number, the width
    // below is meant for "nabywca" (4), and the colour handler tests "rodzaj" (1). A column
    // inserted here moves all of them.
    sg = mgTabela(podzial, "sg",
                  {QStringLiteral("lp"), QStringLiteral("rodzaj"), QStringLiteral("numer"), QStringLiteral("data"),
                   QStringLiteral("nabywca"), QStringLiteral("NIP"), QStringLiteral("dostawa"), QStringLiteral("data dostawy"),
                   QStringLiteral("nr listu"), QStringLiteral("wartość"), QStringLiteral("faktura"), QStringLiteral("z dnia"),
                   QStringLiteral("pozycji"), QStringLiteral("waga netto"), QStringLiteral("waga brutto"), QStringLiteral("mag")});
    sg->SetColWidth(4, 220);
    pcDolny = new QTabWidget(podzial);
    pWykres = new QWidget(pcDolny);
    pWykres->setObjectName(QStringLiteral("Wykres"));
    pcDolny->addTab(pWykres, QStringLiteral("Podsumowanie"));
    // Matches mgWypelnijPozycje with zIndeksem true: "nazwa" is column 6 and "drugi mag" is column
    // 11, which PokazDolny hides unless the document is an MM.
    sgDolny = mgTabela(pcDolny, "sgDolny",
                       {QStringLiteral("lp"), QStringLiteral("mag"), QStringLiteral("kod"), QStringLiteral("CN"), QStringLiteral("GTU"),
                        QStringLiteral("ID"), QStringLiteral("nazwa"), QStringLiteral("ilość"), QStringLiteral("jm"),
                        QStringLiteral("cena"), QStringLiteral("wartość"), QStringLiteral("drugi mag")});
    sgDolny->SetColWidth(6, 220);
    pcDolny->addTab(sgDolny, QStringLiteral("Szczegóły"));
    // Starts with "lp" alone; the rest of the table depends on the document and is set up by the
    // TabelaDokumentu hook in PokazDolny.
    sgTabela = mgTabela(pcDolny, "sgTabela", {QStringLiteral("lp")});
    pcDolny->addTab(sgTabela, QStringLiteral("Tabela dokumentu"));
    // Only the visible tab is filled, so a change of tab has to fill the new one. Connected after
    // the tabs are added: adding the first tab already changes the current index, and PokazDolny
    // would then run before the window is complete.
    connect(pcDolny, &QTabWidget::currentChanged, this, [this] { RunHandler([this] { PokazDolny(); }); });

    auto* pm = new QMenu(this);
    pm->setObjectName(QStringLiteral("pm"));
    auto pozycja = [&](const QString& napis, const QKeySequence& skrot, std::function<void()> akcja) {
        QAction* a = pm->addAction(napis);
        a->setShortcut(skrot);
        if (akcja)
            connect(a, &QAction::triggered, this, [akcja] { RunHandler(akcja); });
        // The form gets the action as well as the menu, so the shortcut works while the popup is
        // closed.
        addAction(a);
    };
    pozycja(QStringLiteral("WZ: Wydanie z magazynu"), QKeySequence(QStringLiteral("Ctrl+W")), [this] { NowyDokument(TWZ::StaticClass()); });
    pozycja(QStringLiteral("RW Rozchód wewnętrzny"), {}, [this] { NowyDokument(TRW::StaticClass()); });
    pozycja(QStringLiteral("PZ: Przyjęcie do magazynu"), QKeySequence(QStringLiteral("Ctrl+P")), [this] { NowyDokument(TPZ::StaticClass()); });
    pozycja(QStringLiteral("PW Przyjęcie z produkcji"), {}, [this] { NowyDokument(TPW::StaticClass()); });
    pozycja(QStringLiteral("MM Przesunięcie magazynowe"), QKeySequence(QStringLiteral("Ctrl+M")), [this] { NoweMM(); });
    pm->addSeparator();
    pozycja(QStringLiteral("Faktura do WZ"), {}, [this] { FakturaDoWZ(); });
    pozycja(QStringLiteral("Faktura zakupowa do PZ"), {}, [this] { FakturaDoPZ(); });
    pm->addSeparator();
    // Wymagany comes first so that an empty selection ends in its message and neither the editor
    // nor the reload runs. The same lambda serves the menu item and the double click.
    auto zmien = [this] {
        Wymagany();
        EdytujWybrany(sg);
        Refill();
    };
    pozycja(QStringLiteral("Zmień..."), QKeySequence(QStringLiteral("Alt+Return")), zmien);
    pozycja(QStringLiteral("Drukuj..."), QKeySequence(QStringLiteral("Ctrl+D")), [this] { Wymagany()->Drukuj(); });
    pozycja(QStringLiteral("Podgląd wydruku"), {}, [this] { Wymagany()->DrukujRoboczy(); });
    pozycja(QStringLiteral("Ruchy magazynowe..."), {}, [this] { Wymagany()->PokazRuchy(); });
    pozycja(QStringLiteral("Drukuj wykaz"), {}, [this] { DrukujTabele(sg, LongDateText(Date()), 1); });
    pm->addSeparator();
    pozycja(QStringLiteral("Eksport do JPK_MAG..."), {}, [this] { EksportJPK(); });
    sg->PopupMenu = pm;
    sg->OnDblClick = [zmien](TwoxGrid*) { RunHandler(zmien); };
    sg->OnClick = [this](QObject*) { RunHandler([this] { PokazDolny(); }); };
    // Colours the "rodzaj" cell only, and not in a selected row, which keeps its selection colour.
    // Documents that are neither TMMka nor TPZ leave the brush as it was.
    sg->OnGetCellColor3 = [](T_WoxGrid*, TWoxBaseObject* obj, int col, bool sel, QColor& brush, QColor&, bool&, QFont&) {
        if (sel || col != 1)
            return;
        if (dynamic_cast<TMMka*>(obj))
            brush = mgKolorMM;
        else if (dynamic_cast<TPZ*>(obj))
            brush = mgKolorPZ;
    };
    panelGrida->SetGrid(sg);
    panelGrida->SetMenu(pm);
    panelGrida->Loaded();
}

TeMagazyn::~TeMagazyn()
{
    // the grids refer to the listed documents and their lines; they let go first
    TwoxObjectList pusta;
    // pozycje_ and lista_ are destroyed after this body and the child grids later still, in the
    // base class destructor, so these two grids would otherwise outlive the lists they point into.
    // The lines go before the documents they belong to.
    WypelnijTabele(sgDolny, &pusta, 0, false, nullptr);
    WypelnijTabele(sg, &pusta, 0, false, nullptr);
}

void TeMagazyn::showEvent(QShowEvent* event)
{
    TwoxForm::showEvent(event);
    // Qt sends a show event each time the window appears again, for example after being minimised;
    // only the first one loads the list.
    if (pokazany_)
        return;
    pokazany_ = true;
    RunHandler([this] { Refill(); });
}

void TeMagazyn::Refill()
{
    // Calls made before the window is first shown do nothing, as the first show event loads the
    // list anyway.
    if (!pokazany_)
        return;
    TDateTime od = 0, do_ = 0;
    OkresGlownegoOkna(od, do_);
    // The new list is filled and given to the grid before lista_ takes it over, so the grid never
    // points into a freed list, and an error while reading leaves the old list in place.
    auto nowa = std::make_unique<TwoxTempList>();
    TFaktura::WczytajListe(TFaMagazynowa::StaticClass(), BazaMagazynu(), *nowa, QString(), 0, 0, mgFiltr(), od, do_);
    WypelnijTabeleKlasy(&TFaMagazynowa::StaticClass(), sg, nowa.get(), 0, false, [](T_WoxGrid* g, TWoxBaseObject* obj, int, TwoxFakeRow* row) {
        auto* d = dynamic_cast<TFaMagazynowa*>(obj);
        if (!d)
            return;
        g->PutText(row, 1, RodzajDokumentuMagazynowego(*d));
        g->PutText(row, 2, d->Numer());
        g->PutDate(row, 3, d->DataWystawienia());
        // A document may have no buyer; columns 4 and 5 are then left unwritten.
        if (TDane* n = d->NabywcaIfAny()) {
            g->PutText(row, 4, NazwaWLinii(n, false));
            g->PutText(row, 5, n->NIP());
        }
        g->PutText(row, 6, d->FormaDostawy());
        g->PutDate(row, 7, d->DataWysylkiWZ_PrzyjeciaPZ());
        g->PutText(row, 8, d->NrListuPrzewozowego());
        g->PutCurrency(row, 9, d->Netto(), pfCurrency);
        g->PutText(row, 10, d->DoDokumentu());
        g->PutDate(row, 11, d->DataOryginalnejFaktury());
        // PutCurrency takes a Currency, so the count of lines is wrapped in one and shown with the
        // integer format.
        g->PutCurrency(row, 12, Currency::fromInt(d->IlePozycji()), pfInteger);
        g->PutCurrency(row, 13, d->WagaNetto(), pfKilogramy);
        g->PutCurrency(row, 14, d->WagaBrutto(), pfKilogramy);
        // The last column shows a tick for a complete document and otherwise the description that
        // GetStanyDokumentu gives.
        TStanyDokumentu stany;
        d->GetStanyDokumentu(stany);
        g->PutText(row, 15, stany.Kompletne ? QStringLiteral("✓") : stany.Opis);
    });
    // the documents are the store's; the list only refers to them
    lista_ = std::move(nowa);
    // Called once lista_ holds the new documents, so the summary is made from the same records as
    // the grid above it.
    if (OknaMagazynuHooks.Wykres)
        OknaMagazynuHooks.Wykres(pWykres, *lista_);
    // The reload may leave another document current, or none, so the lower tab is filled again.
    PokazDolny();
}

// Null when no row is current and also when the current object is of another class.
TFaMagazynowa* TeMagazyn::Wybrany() const { return dynamic_cast<TFaMagazynowa*>(sg->CurrentObject()); }

// Callers use the result without testing it for null, so they rely on MsgErrorAbortJoin not
// returning when nothing is selected.
TFaMagazynowa* TeMagazyn::Wymagany() const
{
    TFaMagazynowa* d = Wybrany();
    if (!d)
        MsgErrorAbortJoin({QStringLiteral("Zaznacz dokument magazynowy w tabeli.")});
    return d;
}

// Creates a document of the given class and opens it through DodajIPokaz. The result is kept aside
// because Refill runs in both cases, accepted or not; false also comes back when the class does
// not create a warehouse document.
bool TeMagazyn::NowyDokument(const TwoxClass& klasa)
{
    auto* dok = dynamic_cast<TFaMagazynowa*>(klasa.Create(0, nullptr));
    if (!dok)
        return false;
    const bool ok = DodajIPokaz(sg, BazaMagazynu(), dok, false);
    Refill();
    return ok;
}

// An MM comes from its own factory, CreateDoMagazynu, instead of the class's Create; the rest goes
// as in NowyDokument.
bool TeMagazyn::NoweMM()
{
    TMMka* mm = TMMka::CreateDoMagazynu(nullptr, {});
    const bool ok = DodajIPokaz(sg, BazaMagazynu(), mm, false);
    Refill();
    return ok;
}

// The common path of both invoice commands: klasa limits which document may be selected, baza is
// the store that receives the invoice, and utworz makes it from the document. The order matters:
// all checks and the question come before utworz, so a refusal leaves nothing to undo.
void TeMagazyn::fakturaDoDokumentu(const TwoxClass& klasa, const QString& pytanie, TBazaX1* baza,
                                   const std::function<TFaktura*(TFaktura&)>& utworz)
{
    // Gives the plain message for an empty selection; RequireObject on the next line then asks for
    // the particular class.
    Wymagany();
    auto* dok = dynamic_cast<TFaktura*>(sg->RequireObject(&klasa));
    if (!dok)
        AbortMsg();
    // Checked before the question, so the user is not asked about a document that fails this
    // check.
    SprawdzBrakFaktury(*dok);
    if (!MsgAskJoin({pytanie, QStringLiteral("\r\n"), dok->GetZnacznikText(), QStringLiteral("\r\n"),
                     QStringLiteral("Ta faktura nie spowoduje już ruchów magazynowych.")}))
        return;
    // The invoice is made only after a yes. Its link is written into the document only when
    // AddEdited returns true, because after a refusal f no longer exists and must not be touched.
    TFaktura* f = utworz(*dok);
    // the store frees a refused invoice
    if (baza->AddEdited(f, false))
        ZapiszFaktureWDokumencie(*dok, *f);
    Refill();
}

void TeMagazyn::FakturaDoWZ()
{
    // The WZ leads to a sales invoice in BazaFaktur, while FakturaDoPZ sends a purchase invoice to
    // BazaZakupow; the store and the factory must be changed together.
    fakturaDoDokumentu(T_WZ::StaticClass(), QStringLiteral("Czy wystawić fakturę do tej WZ?"), BazaFaktur(),
                       [](TFaktura& wz) { return FakturaZWZ(wz); });
}

void TeMagazyn::FakturaDoPZ()
{
    fakturaDoDokumentu(T_PZ::StaticClass(), QStringLiteral("Czy wystawić fakturę do tej PZ?"), BazaZakupow(),
                       [](TFaktura& pz) -> TFaktura* { return TFaZakupowa::CreateZPZ(&pz); });
}

void TeMagazyn::EksportJPK()
{
    TDateTime od = 0, do_ = 0;
    OkresGlownegoOkna(od, do_);
    // Zero means an open end of the period, and the export needs both ends, so a period with only
    // a start date is refused too.
    if (od == 0 || do_ == 0)
        MsgErrorAbortJoin({QStringLiteral("Konieczne jest wybranie okresu dat!")});
    if (!OknaMagazynuHooks.EksportJPK_MAG)
        MsgErrorAbortJoin({QStringLiteral("Eksport JPK_MAG nie jest dostępny w tej wersji programu.")});
    // The hook gets the documents that Refill loaded last, already narrowed by the main filter,
    // and not a fresh read from the store. The temporary list only carries pointers for the time
    // of the call.
    TwoxTempList dokumenty;
    for (int i = 0; i < lista_->Count(); ++i)
        dokumenty.Add(lista_->GetItem(i));
    OknaMagazynuHooks.EksportJPK_MAG(od, do_, dokumenty);
}

// Fills the visible lower tab for the current document. Nothing happens for the summary tab, which
// Refill draws for the whole list. With no current document dok is null and the lines grid is
// emptied.
void TeMagazyn::PokazDolny()
{
    auto* dok = dynamic_cast<TFaktura*>(sg->CurrentObject());
    if (pcDolny->currentWidget() == sgDolny) {
        // the lines are the document's; the list only refers to them
        auto* lista = new TwoxTempList;
        mgWypelnijPozycje(sgDolny, dok, *lista, true);
        sgDolny->ShowColumns(dynamic_cast<TMMka*>(dok) != nullptr, {11});
        // The previous list is freed only now, when the grid already shows the new one. The cast
        // above gives null for a missing document as well, so the column is then hidden.
        pozycje_.reset(lista);
    } else if (pcDolny->currentWidget() == sgTabela) {
        // the document's print table with its sums; the grid reads the lines through the table
        // while it shows them, so it is kept until the next one
        tabela_.reset();
        // Without the hook the grid is cut back to an empty "lp" column, so the table of the
        // previous document does not stay on screen.
        if (OknaMagazynuHooks.TabelaDokumentu)
            tabela_ = OknaMagazynuHooks.TabelaDokumentu(*sgTabela, dok);
        else
            WypelnijTabeleTekstami(sgTabela, 0, {QStringLiteral("lp")}, false, nullptr);
    }
}

// ---- TeWzPz ----

TeWzPz::TeWzPz(TFaMagazynowa& dok, QWidget* owner) : TwoxForm(owner), dok_(dok)
{
    // The constructor builds the widgets and handlers but shows no values yet; FormShow binds the
    // document when the window appears. dok_ is a reference to the caller's document, so edits go
    // straight into it and there is no copy to throw away on cancel.
    setObjectName(QStringLiteral("TeWzPz"));
    setWindowTitle(QStringLiteral("Dokument WZ/PZ"));
    resize(1100, 640);
    auto* uklad = new QVBoxLayout(this);
    auto* podzial = new QSplitter(Qt::Horizontal, this);
    uklad->addWidget(podzial, 1);

    pc = new QTabWidget(podzial);
    pc->setObjectName(QStringLiteral("pc"));
    auto* tsDokument = new QWidget(pc);
    auto* ukladDok = new QVBoxLayout(tsDokument);
    dokument = new TwoxPropGrid(tsDokument);
    dokument->setObjectName(QStringLiteral("dokument"));
    ukladDok->addWidget(dokument, 1);
    pNabywca = new TWoxPanelDane(tsDokument);
    pNabywca->setObjectName(QStringLiteral("pNabywca"));
    pNabywca->setMinimumHeight(120);
    pNabywca->SetMemoLabelCaption(QStringLiteral("Dane kontrahenta:"));
    ukladDok->addWidget(pNabywca);
    pc->addTab(tsDokument, QStringLiteral("Dokument"));
    auto* tsWiecej = new QWidget(pc);
    auto* ukladWiecej = new QVBoxLayout(tsWiecej);
    wiecej = new TwoxPropGrid(tsWiecej);
    wiecej->setObjectName(QStringLiteral("wiecej"));
    ukladWiecej->addWidget(wiecej, 1);
    ukladWiecej->addWidget(new QLabel(QStringLiteral("Stopka faktury KSEF:"), tsWiecej));
    eUwagi = new QPlainTextEdit(tsWiecej);
    eUwagi->setObjectName(QStringLiteral("eUwagi"));
    ukladWiecej->addWidget(eUwagi);
    pc->addTab(tsWiecej, QStringLiteral("Więcej"));
    auto* tsDane = new QWidget(pc);
    auto* ukladDane = new QVBoxLayout(tsDane);
    pSprzedawca = new TWoxPanelDane(tsDane);
    pSprzedawca->setObjectName(QStringLiteral("pSprzedawca"));
    pSprzedawca->setMinimumHeight(120);
    pSprzedawca->SetMemoLabelCaption(QStringLiteral("Dane wystawcy:"));
    pSprzedawca->SetButtonWybierz(false);
    ukladDane->addWidget(pSprzedawca);
    pOdbiorca = new TWoxPanelDane(tsDane);
    pOdbiorca->setObjectName(QStringLiteral("pOdbiorca"));
    pOdbiorca->setMinimumHeight(120);
    pOdbiorca->SetMemoLabelCaption(QStringLiteral("Inny odbiorca?"));
    ukladDane->addWidget(pOdbiorca);
    pc->addTab(tsDane, QStringLiteral("Dane"));
    for (TWoxPanelDane* p : {pNabywca, pSprzedawca, pOdbiorca})
        p->Loaded();

    auto* prawa = new QWidget(podzial);
    auto* ukladPrawy = new QVBoxLayout(prawa);
    auto* pasek = new QHBoxLayout;
    // The keys named in this caption and the next one are the shortcuts of the popup items made
    // further down; change them together.
    mgPrzycisk(pasek, prawa, QStringLiteral("Dopisz do magazynu i wstaw Ins"), [this] { DopiszDoMagazynuClick(); });
    mgPrzycisk(pasek, prawa, QStringLiteral("Dodaj z magazynu F3"), [this] { DodajZMagazynuClick(); });
    lbSuma = new QLabel(prawa);
    lbSuma->setObjectName(QStringLiteral("lbSuma"));
    pasek->addWidget(lbSuma, 1);
    eCzytnik = new TwoxCzytnikEdit(prawa);
    eCzytnik->setObjectName(QStringLiteral("eCzytnik"));
    eCzytnik->setPlaceholderText(QStringLiteral("kod kreskowy"));
    pasek->addWidget(eCzytnik);
    ukladPrawy->addLayout(pasek);
    // Matches mgWypelnijPozycje with zIndeksem false: GTU is column 3, CN is 4, the name is 5 and
    // the second warehouse is 10. Refill shows and hides columns by these numbers.
    sg = mgTabela(prawa, "sg",
                  {QStringLiteral("lp"), QStringLiteral("mag"), QStringLiteral("kod"), QStringLiteral("GTU"), QStringLiteral("CN"),
                   QStringLiteral("nazwa"), QStringLiteral("ilość"), QStringLiteral("jm"), QStringLiteral("cena"),
                   QStringLiteral("wartość"), QStringLiteral("drugi")});
    sg->SetColWidth(5, 220);
    ukladPrawy->addWidget(sg, 1);
    auto* dol = new QHBoxLayout;
    mgPrzycisk(dol, prawa, QStringLiteral("Załączniki"), [this] { dok_.PokazZalaczniki(); });
    mgPrzycisk(dol, prawa, QStringLiteral("Odśwież"), [this] { Refill(); });
    mgPrzycisk(dol, prawa, QStringLiteral("Zapisane ruchy magazynowe"), [this] { dok_.PokazRuchy(); });
    dol->addStretch(1);
    auto* bGotowe = new QPushButton(QStringLiteral("Gotowe"), prawa);
    bGotowe->setObjectName(QStringLiteral("bGotowe"));
    bGotowe->setDefault(true);
    dol->addWidget(bGotowe);
    ukladPrawy->addLayout(dol);
    podzial->setStretchFactor(1, 2);

    // The dialog closes as accepted only when Akceptuj agrees; otherwise it stays open and the
    // user can go on editing.
    connect(bGotowe, &QPushButton::clicked, this, [this] {
        RunHandler([this] {
            if (Akceptuj())
                accept();
        });
    });
    // Enter in the barcode field reaches the field, not "Gotowe".
    connect(eCzytnik, &QLineEdit::returnPressed, this, [this] { RunHandler([this] { CzytnikEnter(); }); });
    // Enter, the button inside the field and the field's menu item all lead to CzytnikEnter, so a
    // scan is handled in one way however it is confirmed.
    eCzytnik->OnButtonClick = [this](T_woxEdit*) { RunHandler([this] { CzytnikEnter(); }); };
    auto* pmCzytnik = new QMenu(eCzytnik);
    QAction* wstaw = pmCzytnik->addAction(QStringLiteral("Wstaw do faktury"));
    connect(wstaw, &QAction::triggered, this, [this] { RunHandler([this] { CzytnikEnter(); }); });
    // This menu takes the place of the line edit's standard one with cut, copy and paste.
    eCzytnik->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(eCzytnik, &QWidget::customContextMenuRequested, pmCzytnik,
            [this, pmCzytnik](const QPoint& p) { pmCzytnik->exec(eCzytnik->mapToGlobal(p)); });
    // disconnected in the destructor: children going away move the focus once more
    fokus_ = connect(qApp, &QApplication::focusChanged, this, [this, b = QPointer<QPushButton>(bGotowe)](QWidget*, QWidget* now) {
        // A default button answers Enter from other fields, so it stops being the default while
        // the focus is in the barcode field and becomes it again when the focus moves on. QPointer
        // turns null if the button is gone before the connection is cut.
        if (b)
            b->setDefault(now != eCzytnik);
    });

    auto* pm = new QMenu(this);
    pm->setObjectName(QStringLiteral("pm"));
    auto pozycja = [&](const QString& napis, const QKeySequence& skrot, std::function<void()> akcja) {
        QAction* a = pm->addAction(napis);
        a->setShortcut(skrot);
        connect(a, &QAction::triggered, this, [akcja] { RunHandler(akcja); });
        addAction(a);
    };
    pozycja(QStringLiteral("Dodaj pozycję z magazynu"), QKeySequence(Qt::Key_F3), [this] { DodajZMagazynuClick(); });
    pozycja(QStringLiteral("Dopisz do magazynu i wstaw"), QKeySequence(Qt::Key_Insert), [this] { DopiszDoMagazynuClick(); });
    auto zmien = [this] {
        EdytujWybrany(sg);
        Refill();
    };
    pozycja(QStringLiteral("Zmień"), {}, zmien);
    sg->PopupMenu = pm;
    sg->OnDblClick = [zmien](TwoxGrid*) { RunHandler(zmien); };
    sg->OnClick = [this](QObject*) { RunHandler([this] { PokazSume(); }); };
    OdswiezPoWyjsciu(sg, [this] { Refill(); });
    sg->OnGetCellColor3 = [](T_WoxGrid*, TWoxBaseObject* obj, int, bool sel, QColor& brush, QColor&, bool&, QFont&) {
        const auto* t = dynamic_cast<const TTowar*>(obj);
        // Service lines get their colour over the whole row, except when selected.
        if (t && !sel && t->Usluga())
            brush = mgKolorUslugi;
    };
    // The panel is passed along so that the document can tell which of the three has changed.
    for (TWoxPanelDane* p : {pNabywca, pSprzedawca, pOdbiorca})
        p->OnChange = [this, p](QObject*) { RunHandler([this, p] { dok_.PanelNotify(p); }); };
    OnShow = [this](TwoxForm*) { RunHandler([this] { FormShow(); }); };
}

TeWzPz::~TeWzPz()
{
    // The document outlives this window, so it must not keep pointers to the panels, and the grids
    // must let go of its lines and properties while all of them still exist. The focus connection
    // goes first because it hangs on the application object and uses members of this window.
    disconnect(fokus_);
    TwoxObjectList pusta;
    WypelnijTabele(sg, &pusta, 0, false, nullptr);
    dokument->ClearItems();
    wiecej->ClearItems();
    dok_.AttachNadawcaPanel(nullptr);
    dok_.AttachOdbiorcaPanel(nullptr);
    dok_.PodlaczPanelOdbiorcy(nullptr);
}

// Runs the dialog modally and returns true only if it was accepted, which the "Gotowe" button
// allows once Akceptuj has returned true.
bool TeWzPz::Pokaz(TFaMagazynowa& dokument)
{
    TeWzPz okno(dokument);
    return okno.exec() == QDialog::Accepted;
}

void TeWzPz::FormShow()
{
    pc->setCurrentIndex(0);
    setWindowTitle(dok_.Skrot() + QStringLiteral(" · ") + dok_.GetKolejnyNumer());
    // An MM has no outside buyer or recipient, so both panels are hidden below; they are still
    // attached, and Akceptuj fills the buyer from the issuer.
    const bool mm = dynamic_cast<TMMka*>(&dok_) != nullptr;
    dok_.AttachNadawcaPanel(pSprzedawca);
    dok_.AttachOdbiorcaPanel(pNabywca);
    pNabywca->setVisible(!mm);
    if (TDane* o = dok_.OdbiorcaTowaru())
        pOdbiorca->ShowDane(o, &dok_);
    else
        pOdbiorca->Wyczysc();
    dok_.PodlaczPanelOdbiorcy(pOdbiorca);
    pOdbiorca->setVisible(!mm);

    dokument->ClearItems();
    // A document without a store is still new: it gets the barcode field but no number row, as
    // Akceptuj gives it its number. A stored document gets the number row and no barcode field.
    const bool wBazie = !dok_.HasNoStore();
    eCzytnik->setVisible(!wBazie);
    if (wBazie)
        dokument->AddProp(QStringLiteral("Numer"), &dok_, QStringLiteral("Numer"), pkString, false);
    dokument->AddProp(QStringLiteral("Data wystawienia"), &dok_, QStringLiteral("DataWystawienia"), pkData, false);
    // Only the caption depends on the class; both captions edit the same property.
    dokument->AddProp(dok_.JestKlasy("T_PZ") ? QStringLiteral("JPK Data przyjęcia") : QStringLiteral("JPK Data wydania "), &dok_,
                      QStringLiteral("DataWysylkiWZ_PrzyjeciaPZ"), pkDataStosunek, false);
    dokument->AddSlownik(QStringLiteral("GTU"), &dok_, QStringLiteral("GTU"), SlownikGTU(), false);
    dokument->AddProp(QStringLiteral("Waga opak. (tara) g"), &dok_, QStringLiteral("Tara"), pkCurrency, false);
    dokument->AddNaglowek(QStringLiteral("WYCENA"));
    dokument->AddProp(QStringLiteral("Ceny brutto"), &dok_, QStringLiteral("WgCenBrutto"), pkBoolean, false);
    dokument->AddProp(QStringLiteral("VAT dla każdej pozycji"), &dok_, QStringLiteral("VATdlaKazdejPozycji"), pkBoolean, false);
    if (!dok_.GUID_Produktu().isEmpty()) {
        dokument->AddNaglowek(QStringLiteral("PRODUKCJA"));
        dokument->AddProp(QStringLiteral("Produkt"), &dok_, QStringLiteral("NazwaProduktu"), pkString, true);
    }
    // "Ceny brutto" and "VAT dla każdej pozycji" change what the lines show
    dokument->OnCellUpdated = [this](TwoxPropGrid*, TPS*, int, const QVariant&) { RunHandler([this] { Refill(); }); };

    wiecej->ClearItems();
    wiecej->AddNaglowek(QStringLiteral("ZAMÓWIENIE"));
    wiecej->AddProp(QStringLiteral("Numer zamówienia"), &dok_, QStringLiteral("NumerZamowienia"), pkString, false);
    wiecej->AddProp(QStringLiteral("Data zamówienia"), &dok_, QStringLiteral("DataZamowienia"), pkDataStosunek, false);
    wiecej->AddProp(QStringLiteral("Do dokumentu nr"), &dok_, QStringLiteral("DoDokumentu"), pkString, false);
    wiecej->AddProp(QStringLiteral("Data dok. oryginalnego"), &dok_, QStringLiteral("DataOryginalnejFaktury"), pkDataStosunek, false);
    wiecej->AddNaglowek(QStringLiteral("DOSTAWA"));
    wiecej->AddSlownik(QStringLiteral("Forma dostawy"), &dok_, QStringLiteral("FormaDostawy"),
                       SlownikWgNazwy(QStringLiteral("Formy dostawy")), false);
    wiecej->AddSlownik(QStringLiteral("Kurier"), &dok_, QStringLiteral("Kurier"), SlownikWgNazwy(QStringLiteral("Kurierzy")), false);
    wiecej->AddProp(QStringLiteral("Nr listu przewozowego"), &dok_, QStringLiteral("NrListuPrzewozowego"), pkString, false);
    wiecej->AddNaglowek(QStringLiteral("TEKSTY DODATKOWE"));
    wiecej->AddProp(QStringLiteral("Opis tego dokumentu"), &dok_, QStringLiteral("TekstPrzed"), pkString, false);
    wiecej->AddSlownik(QStringLiteral("Tekst po tabeli"), &dok_, QStringLiteral("TekstPo"),
                       SlownikWgNazwy(QStringLiteral("Faktury-TekstyPo")), false);
    wiecej->AddProp(QStringLiteral("Uwagi"), &dok_, QStringLiteral("Uwagi"), pkString, false);
    // Compares the exact class, so a document of a class derived from either of these two does not
    // get the row, as it would with a dynamic_cast.
    if (&dok_.ClassType() == &T_WZ::StaticClass() || &dok_.ClassType() == &T_PZ::StaticClass())
        wiecej->AddProp(QStringLiteral("Dokument wewnętrzny"), &dok_, QStringLiteral("_ex_WZPZ_Wewnetrzne"), pkBoolean, false);
    // Despite its name the field holds the invoice footer; the remarks are the "Uwagi" row of the
    // grid above. The text goes back into the document only in Akceptuj.
    eUwagi->setPlainText(dok_.StopkaFaktury());
    Refill();
}

void TeWzPz::Refill()
{
    // Kept apart from pozycje_ until the grid has been refilled, because the grid still points
    // into the old list up to then.
    auto* lista = new TwoxTempList;
    mgWypelnijPozycje(sg, &dok_, *lista, false);
    bool gtu = false, cn = false;
    // One line with a value is enough to show its column: with three lines and a GTU on the
    // second, column 3 appears and CN stays hidden if no line has one.
    for (int i = 0; i < dok_.IlePozycji(); ++i)
        if (TTowar* t = dok_.Pozycja(i)) {
            gtu = gtu || !t->GTU().isEmpty();
            cn = cn || !t->CN().isEmpty();
        }
    sg->ShowColumns(dynamic_cast<TMMka*>(&dok_) != nullptr, {10});
    sg->ShowColumns(gtu, {3});
    sg->ShowColumns(cn, {4});
    pozycje_.reset(lista);
    PokazSume();
}

void TeWzPz::PokazSume()
{
    // A document without lines shows no text instead of a zero sum.
    lbSuma->setText(dok_.IlePozycji() == 0 ? QString()
                                           : dok_.GetIloscStr() + QStringLiteral(" · ") + ZlotyText(false, dok_.Netto()));
}

// Finishes the document in a fixed order: pending edits, number, MM data, footer, check, stock
// states. The check comes late so that it sees the final values. On a refusal the values written
// so far remain in the document.
bool TeWzPz::Akceptuj()
{
    // A cell still being edited has not reached the document yet; without these two calls its text
    // would miss the check below.
    dokument->ApplyEdits();
    wiecej->ApplyEdits();
    // Only a new document takes the next number, read at this moment and not when the window
    // opened. A stored one keeps the number it has, including one typed by hand.
    if (dok_.HasNoStore())
        dok_.SetNumer(dok_.GetKolejnyNumer());
    // The buyer panel is hidden for an MM, so the issuer's data are copied into the buyer; with no
    // issuer the buyer stays as it was.
    if (auto* mm = dynamic_cast<TMMka*>(&dok_)) {
        if (TDane* s = mm->Sprzedawca())
            mm->Nabywca()->CopyFrom(s);
        mm->SetSkadMM(mm->ListaMagazynowTekst());
    }
    dok_.SetStopkaFaktury(eUwagi->toPlainText());
    TSprawdzenie spr;
    dok_.SprawdzPoprawnosc(spr);
    // A failed check does not block the document: the user sees the reason and may accept anyway.
    // Saying no returns false and keeps the window open.
    if (!spr.Ok && !MsgAskJoin({QStringLiteral("Czy na pewno chcesz zaakceptować ten dokument?"), QStringLiteral("\r\n"),
                                windowTitle(), QStringLiteral("\r\n"), spr.Powod}))
        return false;
    // Reached only when the check passed or the user insisted, so a refused document does not
    // update the states.
    AktualizujStanyDokumentu(dok_);
    return true;
}

// Offers each item in the line editor and adds those the user accepts. Null entries are skipped,
// and the grid is refilled once, after the last item.
void TeWzPz::DodajZMagazynu(const QList<TTowar*>& towary)
{
    for (TTowar* towar : towary) {
        if (!towar)
            continue;
        // The line is made from the item and owned here until it is accepted; release then hands
        // it to the document. A refused line is freed at the end of the pass, and without the
        // EdytujPozycje hook no line is added.
        std::unique_ptr<TTowar> t(TTowar::CreateZMagazynu(Currency(), &dok_, *towar, &dok_));
        if (PozycjeHooks.EdytujPozycje && PozycjeHooks.EdytujPozycje(*t, &dok_))
            dok_.DodajPozycje(t.release());
    }
    Refill();
}

// Cancelling the choice leaves the document and the grid untouched.
void TeWzPz::DodajZMagazynuClick()
{
    bool ok = false;
    const QVector<TTowar*> wybrane = WybierzTowary(&dok_, twWszystko, ok);
    if (ok)
        DodajZMagazynu(QList<TTowar*>(wybrane.begin(), wybrane.end()));
}

void TeWzPz::DopiszDoMagazynuClick()
{
    // An MM moves goods between warehouses, so an item entered by hand is turned down before
    // anything is created.
    if (dynamic_cast<TMMka*>(&dok_))
        MsgErrorAbortJoin({QStringLiteral("Opcja dodania z ręki nie jest dostępna dla dokumentu typu MM.")});
    auto* nowy = new TTowar;
    nowy->SetStawkaVAT(Currency::fromUnits(230000));
    // the store frees an item its editor refused
    if (!BazaTowarow()->AddEdited(nowy, false))
        return;
    // The new item now belongs to the store, and the line is made from it separately. If the user
    // then refuses the line, the item still stays in the warehouse list.
    DodajZMagazynu({nowy});
}

// Adds a scanned item with a known price and quantity, without opening the line editor that
// DodajZMagazynu uses. The returned line belongs to the document, so the caller must not free it.
TTowar* TeWzPz::DodajZCzytnika(TTowar& towar, Currency cena, Currency ilosc)
{
    TTowar* t = TTowar::CreateZMagazynu(Currency(), &dok_, towar, &dok_);
    t->SetCena(cena);
    // set before the line joins the document: joining records one movement of the quantity
    t->SetIlosc(ilosc);
    dok_.DodajPozycje(t);
    Refill();
    return t;
}

void TeWzPz::CzytnikEnter()
{
    const QString kod = eCzytnik->text().trimmed();
    TTowar* towar = kod.isEmpty() ? nullptr : ZnajdzTowarPoEAN(kod);
    // Cleared before any dialog opens, so the next scan starts in an empty field however this one
    // ends.
    eCzytnik->clear();
    // Both an empty field and an unknown code lead to the choice from the warehouse, so Enter in
    // the empty field acts as the "Dodaj z magazynu" command.
    if (!towar) {
        DodajZMagazynuClick();
        return;
    }
    // The starting price depends on this document; the hook or the box below may change it before
    // the line is made.
    Currency cena = towar->CenaWgTypuCeny(&dok_);
    Currency ilosc = Currency::fromUnits(10000);
    if (CenaIIloscSkanu) {
        if (!CenaIIloscSkanu(*towar, cena, ilosc))
            return;
    } else {
        TwoxFlexInputBoxArgs a;
        a.Caption = towar->EANstr() + QLatin1Char(' ') + towar->Nazwa();
        a.AmountLabel1 = QStringLiteral("Cena");
        a.Amount1 = cena;
        a.AmountLabel2 = QStringLiteral("#Ilość");
        a.Amount2 = ilosc;
        TwoxFlexInputBoxResult w;
        woxFlexInputBox(a, w);
        // Cancelling the box ends the scan without a line; the field has already been cleared, so
        // the code has to be read again.
        if (!w.ok)
            return;
        cena = w.amount1;
        ilosc = w.amount2;
    }
    DodajZCzytnika(*towar, cena, ilosc);
}

// Connects both windows with the rest of the program: the dialog is reached through
// OknoDokumentuMagazynowegoHook and the list by its registered name. It has to run before either
// is opened that way.
void ZarejestrujOknaDokumentowMagazynowych()
{
    OknoDokumentuMagazynowegoHook = [](TFaMagazynowa& d) { return TeWzPz::Pokaz(d); };
    ZarejestrujOkno(QStringLiteral("TeMagazyn"), FormClassOf<TeMagazyn>());
}
