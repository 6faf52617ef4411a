/*
 * Builds a two-tab window over the identities of the storage folder: a grid with a folder and file
 * browser under it, and a page about the storage folder itself. The constructor makes and wires
 * the controls; the search waits for FormShow, which raises wypelnione_ and calls Odswiez. Odswiez
 * searches, refills the grid and ends in sgClick, which points the browser at the selected row.
 * Commands act on WybranaTozsamosc, the object behind the current row, and creating or removing an
 * identity runs Odswiez again. The grid works on plain pointers, so pokazane_ keeps the listed
 * identities alive until the next list is in place.
 */
#include "shell/ui/Tozsamosci.h"

#include "core/WoxFiles.h"
#include "core/woxCheckFolder.h"
#include "core/woxDaty.h"
#include "core/woxDefs.h"
#include "core/woxJednostki.h"
#include "core/woxStatus.h"
#include "shell/ui/Tozsamosc.h"
#include "shell/woxAplikacja.h"
#include "shell/woxTozsamosci.h"
#include "shell/woxZmianaTozsamosci.h"
#include "ui/woxCellGrid.h"
#include "ui/woxInputBox.h"
#include "ui/woxModelPlikow.h"
#include "ui/woxPanelGrida.h"
#include "ui/woxPropGrid.h"

#include <QDir>
#include <QFileInfo>
#include <QFileSystemModel>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QSplitter>
#include <QTabWidget>
#include <QToolButton>
#include <QTreeView>
#include <QVBoxLayout>

#include <string_view>
#include <utility>

namespace {

// A handler of the window: a refusal has shown its box, a cancel is silent.
template <class F> void bezpiecznieTozsamosci(F&& f)
{
    // Only EAbort is caught; any other exception passes on to the caller.
    try {
        f();
    } catch (const EAbort&) {
    }
}

QTreeView* widokPlikow(QWidget* rodzic, QFileSystemModel* model)
{
    auto* v = new QTreeView(rodzic);
    // setModel takes no ownership: the models are created with the form as their parent and
    // outlive a change of view. It also creates the view's selection model, which the constructor
    // needs for treeFolder.
    v->setModel(model);
    v->setEditTriggers(QAbstractItemView::NoEditTriggers);   // no renaming here
    return v;
}

} // namespace

TeTozsamosci::TeTozsamosci(QWidget* owner) : TwoxForm(owner)
{
    setWindowTitle(QStringLiteral("Tożsamości"));
    resize(980, 600);
    auto* uklad = new QVBoxLayout(this);
    pc = new QTabWidget(this);
    uklad->addWidget(pc);

    auto* tsMoje = new QWidget(pc);
    auto* u1 = new QVBoxLayout(tsMoje);
    auto* pasek = new QHBoxLayout;
    bNowaTozsamosc = new QPushButton(QStringLiteral("Nowa tożsamość lokalna"), tsMoje);
    bPrzelacz = new QPushButton(QStringLiteral("Przełącz na tę tożsamość"), tsMoje);
    bUsunTozsamosc = new QPushButton(QStringLiteral("Usuń tożsamość"), tsMoje);
    lbFolder = new QLabel(QStringLiteral("(folder)"), tsMoje);
    lbFolder->setTextInteractionFlags(Qt::TextSelectableByMouse);
    pasek->addWidget(bNowaTozsamosc);
    pasek->addWidget(bPrzelacz);
    pasek->addWidget(bUsunTozsamosc);
    pasek->addWidget(lbFolder, 1);
    u1->addLayout(pasek);
    // the grid panel's labels take a row of their own: beside the folder's long path they would not fit
    panelGrida = TWoxPanelGrida::WeWlasnymWierszu(tsMoje, u1);
    auto* podzial = new QSplitter(Qt::Vertical, tsMoje);
    sg = new TwoxGrid(podzial);
    sg->setObjectName(QStringLiteral("sg"));
    sg->SetColCount(8);
    sg->SetColumnHeaders({QStringLiteral("lp"), QStringLiteral("Rodzaj"), QStringLiteral("Nazwa"), QStringLiteral("SQL"), QStringLiteral("X1"),
                          QStringLiteral("NIP"), QStringLiteral("Firma"), QStringLiteral("W użyciu")});
    // One width for each of the 8 columns, 928 pixels in all, which fits the window's 980. The
    // column count, the header list, this array and the loop bound must be changed together.
    const int szerokosci[] = {32, 56, 220, 72, 72, 96, 260, 120};
    for (int i = 0; i < 8; ++i)
        sg->SetColWidth(i, szerokosci[i]);
    sg->SetDefaultRowHeight(27);
    sg->SetFixedRowHeight(27);
    sg->SetColorBands(true);
    sg->Loaded();
    pStruktura = new QSplitter(Qt::Horizontal, podzial);
    // Two models look at the same folder because a filter belongs to the model, not to the view:
    // this one gives folders to the tree, modelPlikow_ gives files to the list beside it.
    modelFolderow_ = new TwoxModelPlikow(this);
    modelFolderow_->setFilter(QDir::AllDirs | QDir::NoDotAndDotDot | QDir::Hidden);
    modelFolderow_->setReadOnly(true);
    modelPlikow_ = new TwoxModelPlikow(this);
    modelPlikow_->setFilter(QDir::Files | QDir::Hidden);
    modelPlikow_->setReadOnly(true);
    tree = widokPlikow(pStruktura, modelFolderow_);
    // A QFileSystemModel has four columns: name, size, type and date. Hiding 1 to 3 leaves just
    // the names in the tree.
    for (int k = 1; k < 4; ++k)
        tree->hideColumn(k);
    files = widokPlikow(pStruktura, modelPlikow_);
    files->setSelectionMode(QAbstractItemView::ExtendedSelection);
    files->setRootIsDecorated(false);
    // Stays hidden until sgClick finds a selected identity to browse.
    pStruktura->setVisible(false);
    u1->addWidget(podzial, 1);
    pc->addTab(tsMoje, QStringLiteral("Moje tożsamości"));

    auto* tsFolder = new QWidget(pc);
    auto* u2 = new QVBoxLayout(tsFolder);
    auto* pasek2 = new QHBoxLayout;
    auto* bZmien = new QToolButton(tsFolder);
    bZmien->setText(QStringLiteral("Zmień folder przechowywania"));
    bZmien->setPopupMode(QToolButton::InstantPopup);
    auto* menuZmien = new QMenu(bZmien);
    menuZmien->addAction(QStringLiteral("Lokalny folder przechowywania"), this,
                         [this] { bezpiecznieTozsamosci([this] { lbFolderTozsamosciClick(); }); });
    menuZmien->addSeparator();
    QMenu* siec = menuZmien->addMenu(QStringLiteral("Folder sieciowy"));
    // One handler serves two menus, the button on the storage page and the popup of the grid. Each
    // step can still stop the change: the question, the typed path, then the test that the path is
    // a folder. They leave by EAbort, which the wrapper swallows, so ZlecNowyFolderPrzechowywania
    // is reached only after all three have passed.
    const auto unc = [this] {
        bezpiecznieTozsamosci([this] {
            const QString nl = QStringLiteral("\r\n");
            if (!MsgAskJoin({QStringLiteral("Czy chcesz ustawić inny folder przechowywania tożsamości?"), nl,
                             QStringLiteral("Obecny folder tożsamości to:"), nl, WoxApplication()->FolderPrzechowywania(), nl,
                             QStringLiteral("Trzeba będzie podać ręcznie ścieżkę UNC.")}))
                throw EAbort();
            TwoxFlexInputBoxResult wynik;
            woxInputBox(QStringLiteral("Wpisz ścieżkę UNC"), QStringLiteral("Ścieżka UNC"), QString(), QString(), QString(), QString(),
                        QString(), QString(), 0, QString(), Currency(), QString(), false, QString(), false, QString(), false, wynik);
            const QString sciezka = wynik.text1.trimmed();
            // Cancel is tested before the path, or a cancelled box with an empty text would be
            // reported as a failed connection.
            if (!wynik.ok)
                throw EAbort();
            if (!QFileInfo(sciezka).isDir())
                MsgErrorAbortJoin({QStringLiteral("Nie mogę połączyć się z wybraną ścieżką."), nl,
                                   QStringLiteral("Wpisałeś coś nieprawidłowo albo brakuje uprawnień sieciowych.")});
            ZlecNowyFolderPrzechowywania(sciezka);
            tsFolderShow();
        });
    };
    siec->addAction(QStringLiteral("Folder ze ścieżką UNC"), this, unc);
    bZmien->setMenu(menuZmien);
    lbFolderPrzechowywania = new QLabel(QStringLiteral("(folder przechowywania)"), tsFolder);
    lbFolderPrzechowywania->setWordWrap(true);
    bWczytajStrukture = new QPushButton(QStringLiteral("Wczytaj strukturę folderów"), tsFolder);
    pasek2->addWidget(bZmien);
    pasek2->addWidget(lbFolderPrzechowywania, 1);
    pasek2->addWidget(bWczytajStrukture);
    u2->addLayout(pasek2);
    modelMagazynu_ = new TwoxModelPlikow(this);
    modelMagazynu_->setFilter(QDir::AllDirs | QDir::NoDotAndDotDot | QDir::Hidden);
    modelMagazynu_->setReadOnly(true);
    treeFolder = widokPlikow(tsFolder, modelMagazynu_);
    // Hidden and disabled until bWczytajStruktureClick. The disabled state is more than looks:
    // folderAddFolder uses it as the sign that the user has not asked for the tree yet.
    treeFolder->setVisible(false);
    treeFolder->setEnabled(false);
    // The model lists folders in the background, so rows arrive in batches after setRootPath has
    // returned, and each batch is reported through this signal.
    connect(modelMagazynu_, &QAbstractItemModel::rowsInserted, this,
            [this](const QModelIndex& parent, int first, int last) { folderAddFolder(parent, first, last); });
    connect(treeFolder, &QTreeView::expanded, this, [this] { folderExpanded(); });
    // The selection model exists because widokPlikow has already called setModel. Setting another
    // model later would replace it and lose this connection.
    connect(treeFolder->selectionModel(), &QItemSelectionModel::currentChanged, this, [this] { folderChange(); });
    u2->addWidget(treeFolder, 1);
    pgAplikacja = new TwoxPropGrid(tsFolder);
    pgAplikacja->setObjectName(QStringLiteral("pgAplikacja"));
    pgAplikacja->setVisible(false);
    pgAplikacja->setEnabled(false);
    u2->addWidget(pgAplikacja);
    pc->addTab(tsFolder, QStringLiteral("Folder przechowywania"));

    pm = new QMenu(this);
    pm->addAction(QStringLiteral("Nowa tożsamość lokalna"), this, [this] { bezpiecznieTozsamosci([this] { bNowaTozsamoscClick(); }); });
    pm->addAction(QStringLiteral("Nowa tożsamość sieciowa"))->setEnabled(false);
    pm->addAction(QStringLiteral("Nowa tożsamość zdalna"))->setEnabled(false);
    pm->addSeparator();
    pm->addAction(QStringLiteral("Przełącz na tę tożsamość"), this, [this] { bezpiecznieTozsamosci([this] { bPrzelaczClick(); }); });
    pm->addSeparator();
    QMenu* folder = pm->addMenu(QStringLiteral("Folder przechowywania"));
    folder->addAction(QStringLiteral("Lokalny"), this, [this] { bezpiecznieTozsamosci([this] { lbFolderTozsamosciClick(); }); });
    folder->addAction(QStringLiteral("Sieciowy - ze ścieżką UNC"), this, unc);
    pm->addSeparator();
    pm->addAction(QStringLiteral("Utwórz Skrót na Pulpicie"), this, [this] { bezpiecznieTozsamosci([this] { bSkrotClick(); }); });
    pm->addSeparator();
    pm->addAction(QStringLiteral("Usuń tę tożsamość"), this, [this] { bezpiecznieTozsamosci([this] { bUsunTozsamoscClick(); }); });
    pm->addSeparator();
    miNaStarcieWybierz = pm->addAction(QStringLiteral("Na starcie: Wybierz tożsamość"), this, [this] { miTozsamosc_WyberzNaStarcieClick(); });
    miNaStarcieOstatnia =
        pm->addAction(QStringLiteral("Na starcie: Otwórz ostatnią tożsamość"), this, [this] { miTozsamosc_WyberzNaStarcieClick(); });
    // Qt flips the tick of a checkable item before its handler runs. The handler ends in pmPopup,
    // which sets both ticks from the stored choice, so the pair cannot be left with two ticks or
    // none.
    miNaStarcieWybierz->setCheckable(true);
    miNaStarcieOstatnia->setCheckable(true);
    miNaStarcieWybierz->setChecked(true);
    connect(pm, &QMenu::aboutToShow, this, [this] { pmPopup(); });
    sg->PopupMenu = pm;
    // an identity has no print, PDF or mail of its own: the list prints as a table
    panelGrida->SetLabelTypeSet({ltWykaz, ltWiecej});
    panelGrida->SetGrid(sg);
    panelGrida->SetMenu(pm);
    panelGrida->Loaded();

    connect(bNowaTozsamosc, &QPushButton::clicked, this, [this] { bezpiecznieTozsamosci([this] { bNowaTozsamoscClick(); }); });
    connect(bPrzelacz, &QPushButton::clicked, this, [this] { bezpiecznieTozsamosci([this] { bPrzelaczClick(); }); });
    connect(bUsunTozsamosc, &QPushButton::clicked, this, [this] { bezpiecznieTozsamosci([this] { bUsunTozsamoscClick(); }); });
    connect(bWczytajStrukture, &QPushButton::clicked, this, [this] { bWczytajStruktureClick(); });
    // A click in the tree moves the file list only; the tree keeps the identity's folder as its
    // root. setRootPath returns the index of that path in the file model, and the list needs it as
    // its root index to show that folder's content.
    connect(tree, &QTreeView::clicked, this, [this](const QModelIndex& i) {
        const QString sciezka = modelFolderow_->filePath(i);
        lbFolder->setText(sciezka);
        files->setRootIndex(modelPlikow_->setRootPath(sciezka));
    });
    // The storage page is read anew each time it is opened, so it follows a folder change made
    // from the first tab. Going back to the first tab needs no work.
    connect(pc, &QTabWidget::currentChanged, this, [this, tsFolder](int) {
        if (pc->currentWidget() == tsFolder)
            tsFolderShow();
    });
    sg->OnClick = [this](QObject*) { sgClick(); };
    sg->OnDblClick = [this](TwoxGrid*) { bezpiecznieTozsamosci([this] { bPrzelaczClick(); }); };
    OnShow = [this](TwoxForm*) { FormShow(); };
}

// Returns to the first tab and raises wypelnione_ before the call, since Odswiez does nothing
// while the flag is down. Nothing here lowers it again, so after the first show the commands can
// refresh freely.
void TeTozsamosci::FormShow()
{
    pc->setCurrentIndex(0);
    wypelnione_ = true;
    Odswiez();
}

// Searches again and refills the grid without leaving it a dangling pointer. The new identities
// are held in nowe, lista_ and the grid are filled with plain pointers to them, and only then does
// pokazane_ let go of the old ones. Moving that assignment above Fill could free objects the grid
// still refers to.
void TeTozsamosci::Odswiez()
{
    if (!wypelnione_)
        return;
    SzukajTozsamosci();
    std::vector<std::shared_ptr<TTozsamosc>> nowe = Tozsamosci().Lista();
    lista_.Items().clear();
    for (const auto& t : nowe)
        lista_.Add(t.get());
    sg->Fill(&TTozsamosc::StaticClass(), &lista_,
             [](T_WoxGrid* g, TWoxBaseObject* obj, int, TwoxFakeRow* row) {
                 auto* t = dynamic_cast<TTozsamosc*>(obj);
                 if (!t)
                     return;
                 g->PutText(row, 1, t->Rodzaj());
                 g->PutText(row, 2, t->Nazwa());
                 // A server name comes first; without one the cell shows the database size, and a
                 // negative size leaves it empty. A size of 0 still counts as known and is shown.
                 g->PutText(row, 3, !t->Serwer().isEmpty() ? t->Serwer() : t->RozmiarBazy() >= 0 ? MegabytesText(t->RozmiarBazy()) : QString());
                 // The raw number is put first and its readable megabyte text is set on the same
                 // cell afterwards. The date in column 7 is built in the same two steps.
                 g->PutInteger(row, 4, t->RozmiarX1());
                 row->SetText(4, MegabytesText(t->RozmiarX1()));
                 g->PutText(row, 5, t->NIP());
                 g->PutText(row, 6, t->Firma());
                 // The last use is the write time of the identity's folder. A time of 0 or less
                 // leaves the cell empty.
                 const TDateTime uzycie = FileWriteTime(t->Folder());
                 if (uzycie > 0) {
                     g->PutDate(row, 7, uzycie, pfDataCzas);
                     row->SetText(7, FormatDatePL(QStringLiteral("yyyy-mm-dd hh:nn"), uzycie));
                 }
             },
             0, false);
    // the identities shown until now go once the grid lists the new ones
    pokazane_ = std::move(nowe);
    // Puts the selection on the current identity. If the list does not hold it, the selection
    // stays as Fill left it.
    for (int i = 0; i < lista_.Count(); ++i)
        if (auto* t = dynamic_cast<TTozsamosc*>(lista_.GetItem(i)); t && t->Biezaca())
            sg->SelectObject(t);
    // Called directly, because the browser and the switch button must match the new list whether
    // or not the selection has moved.
    sgClick();
}

// Gives null when the grid has no current object or when that object is of another class, so
// callers must be ready for null.
TTozsamosc* TeTozsamosci::WybranaTozsamosc() const { return dynamic_cast<TTozsamosc*>(sg->CurrentObject()); }

// Points both views and the folder label at the selected identity. With none selected the browser
// is hidden, the switch button is disabled and the method stops there, so the label keeps its last
// path. The button is also off for the identity that is already current, as there is nothing to
// switch to.
void TeTozsamosci::sgClick()
{
    TTozsamosc* t = WybranaTozsamosc();
    pStruktura->setVisible(t != nullptr);
    bPrzelacz->setEnabled(t && !t->Biezaca());
    if (!t)
        return;
    // cleanPath drops doubled and trailing separators, so "/a//b/" is shown and opened as "/a/b".
    const QString folder = QDir::cleanPath(t->Folder());
    lbFolder->setText(folder);
    tree->setRootIndex(modelFolderow_->setRootPath(folder));
    files->setRootIndex(modelPlikow_->setRootPath(folder));
}

// The dialog's result is not looked at: the list is searched again whatever it was, unless an
// exception leaves first.
void TeTozsamosci::bNowaTozsamoscClick()
{
    NowaTozsamoscDialog();
    Odswiez();
}

// The selected pointer is good for this one call. Odswiez may release the identity behind it when
// it replaces pokazane_.
void TeTozsamosci::bUsunTozsamoscClick()
{
    UsunTozsamoscZOkna(WybranaTozsamosc());
    Odswiez();
}

// Hands the selection on as it is, null included. A double click in the grid comes here too, even
// for the current identity, for which the button is disabled.
void TeTozsamosci::bPrzelaczClick() { PrzelaczNaTozsamosc(WybranaTozsamosc()); }

void TeTozsamosci::bSkrotClick() { UtworzSkrotTozsamosci(WybranaTozsamosc()); }

// Runs each time the menu opens. The setting is read once and one tick is the negation of the
// other, so exactly one of the two is set.
void TeTozsamosci::pmPopup()
{
    const bool ostatnia = OtworzOstatniaNaStarcie();
    miNaStarcieOstatnia->setChecked(ostatnia);
    miNaStarcieWybierz->setChecked(!ostatnia);
}

// Serves both items of the pair. The new value is the opposite of the stored one and does not
// depend on which item was clicked: with the last identity set to open, a click on either item
// turns that off.
void TeTozsamosci::miTozsamosc_WyberzNaStarcieClick()
{
    // either item of the pair moves the tick to the other one
    UstawOtworzOstatniaNaStarcie(!OtworzOstatniaNaStarcie());
    pmPopup();
}

void TeTozsamosci::lbFolderTozsamosciClick()
{
    QString folder;
    SelectFolder(WoxApplication()->FolderPrzechowywania(), QStringLiteral("Wybierz nowy folder przechowywania tożsamości"), folder);
    ZlecNowyFolderPrzechowywania(folder);
    // Both pages are refreshed because the command can start from either of them: the popup of the
    // grid or the button on the storage page.
    Odswiez();
    tsFolderShow();
}

// Rebuilds the storage page from the application object: the folder label first, then the property
// rows, which are cleared so that repeated calls do not pile them up.
void TeTozsamosci::tsFolderShow()
{
    const QString folder = WoxApplication()->FolderPrzechowywania();
    TwoxShFileInfo info;
    ShellFileInfo(folder, info);
    // With attributes known the label reads "folder · attributes", otherwise it is the bare path.
    lbFolderPrzechowywania->setText(info.AttributeText.isEmpty() ? folder : folder + QStringLiteral(" · ") + info.AttributeText);
    pgAplikacja->ClearItems();
    TWoxApplication* app = WoxApplication();
    // Each pair is a caption and the name under which the value is read from the application
    // object. The name is plain text, so the compiler will not notice a misspelt or renamed one.
    const std::pair<const char*, const char*> wiersze[] = {
        {"Nazwa aplikacji", "NazwaProgramu"},
        {"Wersja", "WersjaProgramu"},
        {"Lokalizacja", "FolderProgramu"},
        {"- typ lokalizacji", "TypDyskuProgramu"},
        {"Tożsamości w programie", "IleTozsamosci"},
        {"Folder przechowywania:", "FolderPrzechowywania"},
        {"- typ lokalizacji", "TypDyskuTozsamosci"},
        {"Bieżąca tożsamość:", "NazwaTozsamosci"},
        {"W folderze:", "FolderBiezacejTozsamosci"},
    };
    // Captions carry Polish letters and need fromUtf8; the names are ASCII. The count of
    // identities is the one numeric row. It is found through string_view because == on two char
    // pointers would compare addresses, not text.
    for (const auto& [podpis, wlasciwosc] : wiersze)
        pgAplikacja->AddProp(QString::fromUtf8(podpis), app, QString::fromLatin1(wlasciwosc),
                             std::string_view(wlasciwosc) == "IleTozsamosci" ? pkInteger : pkString, true);
    pgAplikacja->Rebuild();
    // filling a grid enables it again
    pgAplikacja->setEnabled(false);
}

// Loads the tree on demand and works once: the button is hidden at the end and nothing here shows
// it again. The tree has to be enabled as well as shown, or folderAddFolder would ignore the rows
// that arrive later.
void TeTozsamosci::bWczytajStruktureClick()
{
    bWczytajStrukture->setText(QStringLiteral("Wczytuję, poczekaj..."));
    treeFolder->setRootIndex(modelMagazynu_->setRootPath(WoxApplication()->FolderPrzechowywania()));
    treeFolder->setVisible(true);
    treeFolder->setEnabled(true);
    bWczytajStrukture->setVisible(false);
}

void TeTozsamosci::folderAddFolder(const QModelIndex& parent, int first, int last)
{
    // only once the user asked for the tree ("Wczytaj strukturę folderów" enables it)
    if (!treeFolder->isEnabled())
        return;
    // Both ends belong to the batch, as Qt reports inserted rows: 3 and 5 mean three folders. The
    // status line ends on the last one.
    for (int r = first; r <= last; ++r)
        PokazStatusJoin({QStringLiteral("Wczytuję"), modelMagazynu_->index(r, 0, parent).data().toString()});
}

void TeTozsamosci::folderChange() { PokazStatus(QString()); }

void TeTozsamosci::folderExpanded() { PokazStatus(QString()); }
