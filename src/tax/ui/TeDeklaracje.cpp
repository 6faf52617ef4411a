/*
 * Lists the declarations of the main window's period in a grid and offers an upload page on a
 * second tab. Refill is the centre: the first showing runs it, and so do creating and editing when
 * they report success; it filters the store into a temporary list, which deklWiersz turns into
 * rows. Actions on one declaration begin with deklWymaganyWybor, which throws when nothing is
 * chosen. The second tab opens the web page when it is not yet active and lets a file be picked
 * for dragging. ZarejestrujOknaDeklaracji registers both windows and sets the hooks through which
 * the declaration code reaches the user interface.
 */
#include "tax/ui/TeDeklaracje.h"

#include "core/WoxFiles.h"
#include "core/woxDane.h"
#include "core/woxDefs.h"
#include "core/woxFilters.h"
#include "core/woxFolder.h"
#include "core/woxGly.h"
#include "platform/Folders.h"
#include "printing/ui/woxWydruk.h"
#include "shell/ui/strona_glowna.h"
#include "shell/ui/woxRejestrOkien.h"
#include "store/WoxList.h"
#include "store/woxBazaUslugi.h"
#include "store/woxBazaX1.h"
#include "store/ui/Wox_dmTabele.h"
#include "tax/ui/TeDeklaracja_VAT_UE.h"
#include "tax/woxDeklaracje.h"
#include "ui/WoxBelkaFiltrujaca.h"
#include "ui/web/woxDragDrop.h"
#include "ui/web/woxEdge.h"
#include "ui/woxClickableLabel.h"
#include "ui/woxEdit.h"
#include "ui/woxGetOkres.h"
#include "ui/woxGrid.h"
#include "ui/woxHandlers.h"

#include <QFileSystemModel>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QTabWidget>
#include <QToolButton>
#include <QTreeView>
#include <QVBoxLayout>

// Read when the gateway tab opens the page, so another address has to be set before that; a page
// already active is not opened again.
QString TeDeklaracje::AdresBramki = QStringLiteral("https://e-mikrofirma.mf.gov.pl/declaration-client/upload");

namespace {

// The position in this list is the column number: "lp" is 0, "data" 1 and "korygowana" 17.
// SetColCount takes the list's size, 18, and deklWiersz writes by the same numbers, so a column
// added or moved here must be changed there as well.
const QStringList deklNaglowki{
    QStringLiteral("lp"),        QStringLiteral("data"),      QStringLiteral("typ"),        QStringLiteral("kor"),
    QStringLiteral("rok"),       QStringLiteral("mc"),        QStringLiteral("NIP"),        QStringLiteral("podatnik"),
    QStringLiteral("od"),        QStringLiteral("do"),        QStringLiteral("poz"),        QStringLiteral("suma"),
    QStringLiteral("złożona"),   QStringLiteral("UPO"),       QStringLiteral("do zapłaty"), QStringLiteral("zapłacono"),
    QStringLiteral("data zap."), QStringLiteral("korygowana")};

// Row writer that Refill hands to WypelnijTabele. It writes columns 1 to 17 and leaves column 0,
// "lp", alone; an object that is not a declaration gets no cells at all.
void deklWiersz(T_WoxGrid* g, TWoxBaseObject* obj, int, TwoxFakeRow* row)
{
    auto* d = dynamic_cast<TwoxDeklaracja*>(obj);
    if (!d)
        return;
    g->PutDate(row, 1, d->DataWypelnienia());
    g->PutText(row, 2, d->OpisTypu());
    g->PutBool(row, 3, d->Korekta(), pfCheck);
    g->PutText(row, 4, d->Rok());
    g->PutText(row, 5, d->Miesiac());
    g->PutText(row, 6, d->NIPpodatnika());
    g->PutText(row, 7, d->NazwaPodatnika());
    g->PutDate(row, 8, d->OkresOd());
    g->PutDate(row, 9, d->OkresDo());
    // A count, not money: it is wrapped in Currency only to go through PutCurrency, and pfInteger
    // selects the whole-number format.
    g->PutCurrency(row, 10, Currency::fromInt(d->IlePozycji()), pfInteger);
    g->PutCurrency(row, 11, d->Suma(), pfZlGr);
    g->PutDate(row, 12, d->DataZlozenia());
    g->PutBool(row, 13, d->JestUPO(), pfCheck);
    g->PutCurrency(row, 14, d->DoZaplaty(), pfZlGr);
    g->PutBool(row, 15, d->Zaplacona(), pfCheck);
    g->PutDate(row, 16, d->DataZaplaty());
    g->PutBool(row, 17, d->Korygowana(), pfCheck);
}

// The one-declaration actions: an empty choice is told, not passed over in silence.
void deklWymaganyWybor(TwoxGrid* sg)
{
    if (!sg->CurrentObject()) {
        MsgInfo(QStringLiteral("Najpierw wybierz deklarację na liście."));
        // Throwing ends the calling action too, so the code after the check can rely on a current
        // object.
        throw EAbort();
    }
}

// Without the hook the answer is false, and Refill then leaves deleted declarations out.
bool deklUsuniete() { return StoreServices().OdczytajUsuniete && StoreServices().OdczytajUsuniete(); }

QToolButton* deklPrzyciskMenu(QWidget* rodzic, const char* nazwa, const QString& napis, QMenu* menu)
{
    auto* b = new QToolButton(rodzic);
    b->setObjectName(QString::fromLatin1(nazwa));
    b->setText(napis);
    // QToolButton does not take ownership of its menu; both menus passed here are children of the
    // window. That lets pm serve the "Więcej" button and the grid's context menu at once.
    b->setMenu(menu);
    b->setPopupMode(QToolButton::InstantPopup);
    b->setToolButtonStyle(Qt::ToolButtonTextOnly);
    return b;
}

} // namespace

TeDeklaracje::TeDeklaracje(QWidget* owner) : TwoxForm(owner)
{
    setObjectName(QStringLiteral("TeDeklaracje"));
    setWindowTitle(QStringLiteral("Deklaracje"));
    resize(1100, 620);
    auto* uklad = new QVBoxLayout(this);
    pc = new QTabWidget(this);
    pc->setObjectName(QStringLiteral("pc"));
    uklad->addWidget(pc);

    // ---- "Deklaracje" ----
    tsDeklaracje = new QWidget(pc);
    tsDeklaracje->setObjectName(QStringLiteral("tsDeklaracje"));
    auto* ud = new QVBoxLayout(tsDeklaracje);
    auto* pasek = new QHBoxLayout;
    pmNowa = new QMenu(this);
    connect(pmNowa->addAction(QStringLiteral("VAT-UE")), &QAction::triggered, this,
            [this] { RunHandler([this] { VAT_UEClick(); }); });
    pasek->addWidget(deklPrzyciskMenu(tsDeklaracje, "bNowa", QStringLiteral("Nowa deklaracja"), pmNowa));
    PrzyciskPaska(pasek, this, QStringLiteral("Edytuj"), b_Notka, [this] { EdytujClick(); }, "bEdytuj");
    PrzyciskPaska(pasek, this, QStringLiteral("Drukuj"), b_Drukuj, [this] { DrukujClick(); }, "bDrukuj");
    PrzyciskPaska(pasek, this, QStringLiteral("Wyślij"), b_Email2, [this] { WyslijClick(); }, "bWyslij");
    auto* uwaga = new QLabel(QStringLiteral("Moduł jest w trybie roboczym. Nie osiągnął jeszcze pełnej funkcjonalności."),
                             tsDeklaracje);
    uwaga->setObjectName(QStringLiteral("lbUwaga"));
    uwaga->setAlignment(Qt::AlignCenter);
    uwaga->setWordWrap(true);
    uwaga->setAutoFillBackground(true);
    uwaga->setStyleSheet(QStringLiteral("background-color: #e0eab5; padding: 4px;"));
    pasek->addWidget(uwaga, 1);
    PrzyciskPaska(pasek, this, QStringLiteral("Drukuj wykaz"), b_Drukuj_Wykaz, [this] { DrukujWykazClick(); },
                  "bDrukujWykaz");
    pm = new QMenu(this);
    // Each connection keeps its own copy of the action. This helper and its argument are gone when
    // the constructor ends, so capturing the action by reference would leave it dangling.
    auto pozycja = [this](const QString& napis, std::function<void()> akcja) {
        connect(pm->addAction(napis), &QAction::triggered, this, [akcja] { RunHandler(akcja); });
    };
    pozycja(QStringLiteral("VAT-UE"), [this] { VAT_UEClick(); });
    pm->addSeparator();
    pm->addAction(QStringLiteral("Edytuj deklarację..."));
    pm->addSeparator();
    pozycja(QStringLiteral("Drukuj"), [this] { DrukujClick(); });
    pm->addSeparator();
    pozycja(QStringLiteral("Drukuj wykaz"), [this] { DrukujWykazClick(); });
    pasek->addWidget(deklPrzyciskMenu(tsDeklaracje, "bWiecej", QStringLiteral("Więcej"), pm));
    ud->addLayout(pasek);
    sg = new TwoxGrid(tsDeklaracje);
    sg->setObjectName(QStringLiteral("sg"));
    sg->SetNazwaTabeli(QStringLiteral("Wykaz deklaracji"));
    sg->SetColCount(int(deklNaglowki.size()));
    sg->SetColumnHeaders(deklNaglowki);
    sg->Loaded();
    sg->PopupMenu = pm;
    sg->OnDblClick = [this](TwoxGrid*) { RunHandler([this] { EdytujClick(); }); };
    ud->addWidget(sg, 1);
    pc->addTab(tsDeklaracje, QStringLiteral("Deklaracje"));

    // ---- "Bramka e-deklaracje" ----
    tsBramka = new QWidget(pc);
    tsBramka->setObjectName(QStringLiteral("tsBramka"));
    auto* ub = new QHBoxLayout(tsBramka);
    auto* lewy = new QVBoxLayout;
    auto* jak = new QLabel(QStringLiteral("<b>Jak przesłać plik deklaracji?</b><br>1. Wyświetl folder deklaracji,<br>"
                                          "2. Odszukaj deklarację, którą chcesz wysłać.<br>"
                                          "3. Przeciągnij plik do pola po prawej stronie.<br>"
                                          "Następnie postępuj zgodnie z instrukcjami."),
                           tsBramka);
    jak->setObjectName(QStringLiteral("lbJak"));
    jak->setWordWrap(true);
    lewy->addWidget(jak);
    plikXML = new TwoxFileDrag(tsBramka);
    plikXML->setObjectName(QStringLiteral("plikXML"));
    plikXML->setMinimumHeight(70);
    plikXML->setAutoFillBackground(true);
    plikXML->setStyleSheet(QStringLiteral("background-color: #e0eab5;"));
    lewy->addWidget(plikXML);
    modelPulpitu = new QFileSystemModel(this);
    // setRootPath makes the model load and watch the desktop folder but does not narrow what it
    // covers; setRootIndex below is what limits the tree to that folder.
    modelPulpitu->setRootPath(platform::Folders::desktopFolder());
    pulpit = new QTreeView(tsBramka);
    pulpit->setObjectName(QStringLiteral("pulpit"));
    pulpit->setModel(modelPulpitu);
    pulpit->setRootIndex(modelPulpitu->index(platform::Folders::desktopFolder()));
    pulpit->setSortingEnabled(true);
    pulpit->sortByColumn(0, Qt::AscendingOrder);
    pulpit->setDragEnabled(true);
    // The last column would otherwise stretch as well; with this off, the spare width goes to
    // column 0, the file name.
    pulpit->header()->setStretchLastSection(false);
    pulpit->header()->setSectionResizeMode(0, QHeaderView::Stretch);
    lewy->addWidget(pulpit, 1);
    auto* uwagaBramki =
        new QLabel(QStringLiteral("Jeśli wysyłka powiedzie się, zobaczysz numer referencyjny. Będzie konieczny, aby pobrać "
                                  "UPO. Skopiuj numer referencyjny do Schowka, a następnie naciśnij przycisk powyżej. Wklej "
                                  "numer do w wyświetlonym polu.\nJeśli plik zostanie rozpoznany jest nieprawidłowy, z prawej "
                                  "strony pola \"Status semantyczny\" zobaczysz odnośnik do szczegółów. Wyświetl je i popraw "
                                  "dane, a następnie spróbuj ponownie."),
                   tsBramka);
    uwagaBramki->setObjectName(QStringLiteral("lbUwagaBramki"));
    uwagaBramki->setWordWrap(true);
    lewy->addWidget(uwagaBramki);
    auto* numer = new QPushButton(QStringLiteral("Zapisz numer referencyjny..."), tsBramka);
    numer->setObjectName(QStringLiteral("bNumerReferencyjny"));
    numer->setFlat(true);
    lewy->addWidget(numer);
    auto* kolumna = new QWidget(tsBramka);
    kolumna->setLayout(lewy);
    // The left column keeps its width, so resizing the window changes only the web page, which has
    // the stretch factor.
    kolumna->setFixedWidth(320);
    ub->addWidget(kolumna);
    edge = new TwoxEdge(tsBramka);
    edge->setObjectName(QStringLiteral("edge"));
    ub->addWidget(edge, 1);
    pc->addTab(tsBramka, QStringLiteral("Bramka e-deklaracje"));
    // Connected after both tabs are added, because adding the first tab to an empty QTabWidget
    // already changes the current index. The 1 below is the gateway's position in the addTab
    // order.
    connect(pc, &QTabWidget::currentChanged, this, [this](int i) {
        if (i == 1)
            RunHandler([this] { tsBramkaShow(); });
    });
}

TeDeklaracje::~TeDeklaracje() = default;

void TeDeklaracje::showEvent(QShowEvent* event)
{
    TwoxForm::showEvent(event);
    if (wypelnione_)
        return;
    pc->setCurrentIndex(0);
    // Set before Refill, which returns at once while the flag is false. Later showings stop at the
    // check above and do not fill the grid again.
    wypelnione_ = true;
    RunHandler([this] { Refill(); });
}

void TeDeklaracje::Refill()
{
    // Refill can be called by name before the window is shown; nothing is lost by returning, since
    // the first showing fills the grid.
    if (!wypelnione_)
        return;
    TDateTime od = 0, doDnia = 0;
    OkresGlownegoOkna(od, doDnia);
    // A missing filter field and one holding only spaces both give an empty text, which switches
    // the filter off.
    const QString filtr = GlownyFiltr ? GlownyFiltr->text().trimmed() : QString();
    const bool usuniete = deklUsuniete();
    auto nowa = std::make_unique<TwoxTempList>();
    TBazaX1* b = BazaDeklaracji();
    for (int i = 0; i < b->Count(); ++i) {
        auto* d = dynamic_cast<TwoxDeklaracja*>(b->GetItem(i));
        if (!d || (d->GetUsuniety() && !usuniete))
            continue;
        // Both ends of the declaration's period must fall within the chosen one. With March
        // chosen, a declaration for March stays, while one running from January to March is left
        // out because its start fails.
        if (!DateInRange(false, d->OkresOd(), od, doDnia) || !DateInRange(false, d->OkresDo(), od, doDnia))
            continue;
        // The main filter's words are looked for in the taxpayer's NIP only, not in the name.
        if (!filtr.isEmpty() && !MatchesAllWords(filtr, d->NIPpodatnika()))
            continue;
        nowa->Add(d);
    }
    sg->SetPokazujUsuniete(usuniete);
    WypelnijTabele(sg, nowa.get(), 0, false, deklWiersz, this);
    // The previous list is released only after the grid has been filled from the new one. The new
    // list is kept in the member because the local pointer would destroy it on return.
    lista_ = std::move(nowa);
}

void TeDeklaracje::VAT_UEClick()
{
    TDateTime od = 0, doDnia = 0;
    // The main window's period is only the starting point: MiesiacNowejDeklaracjiVAT_UE may change
    // both dates before the dialog offers them.
    OkresGlownegoOkna(od, doDnia);
    // the declaration is monthly: the dialog opens on the month to declare, kept whole
    MiesiacNowejDeklaracjiVAT_UE(od, doDnia);
    TOkresWybrany w;
    TeWOXGetOkres::Wybierz(true, w, od, doDnia);
    if (!w.Ok)
        return;
    // The dates come from the dialog's result, not from od and doDnia, as the user may have picked
    // another month. The grid is refilled only if a declaration was made.
    if (NowaDeklaracjaVAT_UE(w.DataOd, w.DataDo))
        Refill();
}

void TeDeklaracje::EdytujClick()
{
    deklWymaganyWybor(sg);
    // Edited dates or a changed NIP can move the declaration out of the current filter, so a
    // reported change rebuilds the whole list, not just one row.
    if (EdytujWybrany(sg))
        Refill();
}

void TeDeklaracje::DrukujClick()
{
    deklWymaganyWybor(sg);
    sg->PrintSelected();
}

void TeDeklaracje::DrukujWykazClick()
{
    // Prints the whole table, so no declaration has to be chosen; without the main bar the period
    // text is empty.
    DrukujTabele(sg, GlownaBelka ? GlownaBelka->GetOkresTekst() : QString(), 1);
}

void TeDeklaracje::WyslijClick()
{
    deklWymaganyWybor(sg);
    if (!sg->RequireObject(&TwoxDeklaracja::StaticClass()))
        AbortMsg();
}

void TeDeklaracje::tsBramkaShow()
{
    if (!edge->Active()) {
        // Assigned before Otworz, so the activation cannot come before its handler is in place.
        edge->OnGotActivated = [this](TwoxEdge*) { RunHandler([this] { edgeGotowy(); }); };
        // a flat control over a remote page: no host objects and no web messages
        edge->Otworz(AdresBramki, true, true);
    }
    // Asked on each visit to the tab, even when the page is already open. Cancelling leaves plik
    // empty, and plikXML keeps the file it had.
    QString plik;
    OpenFileDialog(QStringLiteral("Plik XML"), TWoxFolder::GetPath(14, Date()), QStringLiteral("Pliki XML|*.xml"), plik);
    if (!plik.isEmpty())
        plikXML->SetOneFile(plik);
}

void TeDeklaracje::edgeGotowy()
{
    edge->Settings.HostObjectsAllowed = false;
    edge->Settings.WebMessages = false;
    edge->Settings.DefaultScriptDialogs = true;
    // The lines above only change fields of Settings; this call hands them to the engine, so it
    // has to come last.
    edge->ApplyEngineSettings();
}

// ---- Start ----

void ZarejestrujOknaDeklaracji()
{
    ZarejestrujDeklaracje();
    ZarejestrujOkno(QStringLiteral("TeDeklaracje"), FormClassOf<TeDeklaracje>());
    ZarejestrujOkno(QStringLiteral("TeDeklaracja_VAT_UE"), FormClassOf<TeDeklaracja_VAT_UE>());
    // The hooks let the declaration code show this window and print text without including the
    // user interface. The result of Pokaz goes back to the caller.
    DeklaracjeHooks.OknoVAT_UE = [](TwoxVAT_UE& d) { return TeDeklaracja_VAT_UE::Pokaz(d); };
    DeklaracjeHooks.DrukujTekst = [](const QString& tytul, const QString& tekst) { return DrukujTekst(tytul, tekst); };
}
