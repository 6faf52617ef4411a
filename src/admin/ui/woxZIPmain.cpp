/*
 * Shows a folder tree beside the files of the chosen folder and hands the user's choice to one of
 * two windows, one that packs and one that opens an archive. The folder in force is kept only as
 * the root path of the file model; tree moves and mask changes both go through UstawFolder, which
 * keeps tree and list on the same folder. The mask lives in maska_ and drives both the visible
 * filter and PokazanePliki. Menu and button commands run inside RunHandler. The constructor opens
 * the documents folder, and the first show event fills the program label and handles an archive
 * given on the command line.
 */
#include "admin/ui/woxZIPmain.h"

#include "admin/ui/woxZIP.h"
#include "admin/ui/woxZIPplik.h"
#include "admin/woxPlikiZIP.h"
#include "core/woxFileInfo.h"
#include "core/woxStrings.h"
#include "shell/ui/woxOknaPowloki.h"
#include "shell/woxAplikacja.h"
#include "ui/woxHandlers.h"
#include "ui/woxPickDlg.h"

#include <QApplication>
#include <QFileInfo>
#include <QFileSystemModel>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QListView>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QTimer>
#include <QTreeView>
#include <QVBoxLayout>

TeWoxZIPmain::TeWoxZIPmain(QWidget* owner) : TwoxForm(owner)
{
    setObjectName(QStringLiteral("TeWoxZIPmain"));
    setWindowTitle(QStringLiteral("woxZIP"));
    resize(820, 540);
    auto* uklad = new QVBoxLayout(this);
    auto* menu = new QMenuBar(this);
    uklad->setMenuBar(menu);
    // Turns a member function into a slot: Qt calls the outer lambda, which passes the real call
    // to RunHandler. The lambdas copy the member pointer, so they stay valid after the constructor
    // has returned.
    const auto run = [this](void (TeWoxZIPmain::*m)()) { return [this, m] { RunHandler([this, m] { (this->*m)(); }); }; };
    QMenu* plik = menu->addMenu(QStringLiteral("Plik"));
    plik->addAction(QStringLiteral("Zamknij"), this, run(&TeWoxZIPmain::Zamknij1Click));
    QMenu* zip = menu->addMenu(QStringLiteral("ZIP"));
    zip->addAction(QStringLiteral("Zrób plik ZIP z zaznaczonych plików"), this, run(&TeWoxZIPmain::miZIPzZaznaczonychClick));
    zip->addAction(QStringLiteral("Zrób plik ZIP całego folderu i podfolderów"), this, run(&TeWoxZIPmain::miZIPfolderuClick));
    zip->addAction(QStringLiteral("Zrób inny plik ZIP..."), this, run(&TeWoxZIPmain::miInnyZIPClick));
    zip->addSeparator();
    zip->addAction(QStringLiteral("Otwórz plik ZIP..."), this, run(&TeWoxZIPmain::bOtworzClick));
    QMenu* pomoc = menu->addMenu(QStringLiteral("Pomoc"));
    pomoc->addAction(QStringLiteral("O programie"), this, run(&TeWoxZIPmain::Oprogramie1Click));

    lbApp = new QLabel(this);
    lbApp->setObjectName(QStringLiteral("lbApp"));
    uklad->addWidget(lbApp);
    auto* srodek = new QHBoxLayout;
    foldery_ = new QFileSystemModel(this);
    // The tree needs its own model because filters belong to the model, not to the view: this one
    // lists folders, pliki_ lists files.
    foldery_->setFilter(QDir::AllDirs | QDir::NoDotAndDotDot | QDir::Drives);
    foldery_->setRootPath(QStringLiteral("/"));
    lvFoldery = new QTreeView(this);
    lvFoldery->setObjectName(QStringLiteral("lvFoldery"));
    lvFoldery->setModel(foldery_);
    // Columns from 1 on hold size, type and date; only the name in column 0 is wanted in the tree.
    for (int c = 1; c < foldery_->columnCount(); ++c)
        lvFoldery->hideColumn(c);
    lvFoldery->setHeaderHidden(true);
    lvFoldery->setContextMenuPolicy(Qt::CustomContextMenu);
    srodek->addWidget(lvFoldery, 2);
    pliki_ = new QFileSystemModel(this);
    // Without a directory flag the list shows no subfolders, so a selection in it consists of
    // files.
    pliki_->setFilter(QDir::Files | QDir::NoDotAndDotDot);
    // By default the model greys out names that miss the filter; false hides them instead.
    pliki_->setNameFilterDisables(false);
    lvPliki = new QListView(this);
    lvPliki->setObjectName(QStringLiteral("lvPliki"));
    lvPliki->setModel(pliki_);
    lvPliki->setSelectionMode(QAbstractItemView::ExtendedSelection);
    lvPliki->setContextMenuPolicy(Qt::CustomContextMenu);
    srodek->addWidget(lvPliki, 3);
    uklad->addLayout(srodek, 1);
    auto* dol = new QHBoxLayout;
    dol->addStretch();
    bWykonaj = new QPushButton(QStringLiteral("Zrób plik ZIP"), this);
    bWykonaj->setObjectName(QStringLiteral("bWykonaj"));
    connect(bWykonaj, &QPushButton::clicked, this, run(&TeWoxZIPmain::bWykonajClick));
    dol->addWidget(bWykonaj);
    bOtworz = new QPushButton(QStringLiteral("Otwórz plik ZIP..."), this);
    bOtworz->setObjectName(QStringLiteral("bOtworz"));
    connect(bOtworz, &QPushButton::clicked, this, run(&TeWoxZIPmain::bOtworzClick));
    dol->addWidget(bOtworz);
    uklad->addLayout(dol);

    pmPliki = new QMenu(this);
    pmPliki->setObjectName(QStringLiteral("pmPliki"));
    // The caption stays empty here because pmPlikiPopup writes it when the menu is about to open.
    miMaskaPikow = pmPliki->addAction(QString());
    miMaskaPikow->setCheckable(true);
    miMaskaPikow->setChecked(true);
    pmPliki->addAction(QStringLiteral("Pokaż wszystkie pliki"), this, run(&TeWoxZIPmain::Pokawszystkiepliki1Click));
    QMenu* tylko = pmPliki->addMenu(QStringLiteral("Pokaż tylko"));
    tylko->addAction(QStringLiteral("Dokumenty..."), this, run(&TeWoxZIPmain::Dokumenty1Click));
    tylko->addAction(QStringLiteral("Archiwa..."), this, run(&TeWoxZIPmain::Archiwa1Click));
    tylko->addAction(QStringLiteral("Pliki techniczne..."), this, run(&TeWoxZIPmain::Plikitechniczne1Click));
    pmPliki->addSeparator();
    pmPliki->addAction(QStringLiteral("Zrób ZIP z zaznaczonych plików"), this, run(&TeWoxZIPmain::miZIPzZaznaczonychClick));
    pmPliki->addSeparator();
    pmPliki->addAction(QStringLiteral("Wypakuj ten plik ZIP"), this, run(&TeWoxZIPmain::bOtworzClick));
    // The signal comes before the menu is drawn, so the caption shows the folder and mask of that
    // moment.
    connect(pmPliki, &QMenu::aboutToShow, this, [this] { pmPlikiPopup(); });
    // A scrolling view reports the point in its viewport's coordinates, so the viewport has to do
    // the mapping to the screen.
    connect(lvPliki, &QWidget::customContextMenuRequested, this, [this](const QPoint& p) { pmPliki->popup(lvPliki->viewport()->mapToGlobal(p)); });
    pmFoldery = new QMenu(this);
    pmFoldery->setObjectName(QStringLiteral("pmFoldery"));
    pmFoldery->addAction(QStringLiteral("Zrób plik ZIP z tego folderu i podfolderów"), this, run(&TeWoxZIPmain::miZIPfolderuClick));
    connect(lvFoldery, &QWidget::customContextMenuRequested, this,
            [this](const QPoint& p) { pmFoldery->popup(lvFoldery->viewport()->mapToGlobal(p)); });
    // The selection model exists only once setModel has run, and another setModel call would
    // replace it and lose this connection.
    connect(lvFoldery->selectionModel(), &QItemSelectionModel::currentChanged, this,
            [this](const QModelIndex& i) { UstawFolder(foldery_->filePath(i)); });
    // Comes last, as it needs both models and both views. It also moves the tree, which calls
    // UstawFolder again through the connection above.
    UstawFolder(DocumentsFolder());
}

TeWoxZIPmain::~TeWoxZIPmain() = default;

QString TeWoxZIPmain::PlikZIPzArgumentu(const QStringList& Arguments)
{
    // Item 0 is the program itself, so a list shorter than two carries no argument. A folder named
    // "x.zip" fails the isFile test and gives an empty string.
    if (Arguments.size() < 2)
        return QString();
    const QString a = Arguments.at(1);
    return a.endsWith(QStringLiteral(".zip"), Qt::CaseInsensitive) && QFileInfo(a).isFile() ? a : QString();
}

void TeWoxZIPmain::showEvent(QShowEvent* event)
{
    TwoxForm::showEvent(event);
    // Qt sends a show event after each hide and show; the flag keeps FormShow, and with it the
    // opening of the start archive, to one run.
    if (shown_)
        return;
    shown_ = true;
    FormShow();
}

void TeWoxZIPmain::FormShow()
{
    TWoxApplication* a = WoxApplication();
    lbApp->setText(a->NazwaProgramu() + QLatin1Char('\n') + a->WersjaProgramu());
    const QString zip = PlikZIPzArgumentu(QCoreApplication::arguments());
    // Execute blocks in a modal window, so the zero timer puts it off until the show event has
    // finished. The path is captured by value because the local variable is gone by then.
    if (!zip.isEmpty()) {
        // a ".zip" the program was started with opens in the file tool, then the browser goes
        QTimer::singleShot(0, this, [this, zip] {
            TOtworzZIP r;
            TeWoxZIPplik::Execute(zip, QString(), r, false, QString());
            // The browser closes whatever the tool's outcome was; r is not read.
            reject();
        });
    }
}

void TeWoxZIPmain::UstawFolder(const QString& Folder)
{
    if (Folder.isEmpty())
        return;
    // An empty folder returned above, so the list keeps its present folder. The model gets its
    // root first, then the view is pointed at the index of that same folder.
    pliki_->setRootPath(Folder);
    lvPliki->setRootIndex(pliki_->index(Folder));
    const QModelIndex i = foldery_->index(Folder);
    // Setting the tree's current index fires currentChanged, which calls this method again with
    // the same folder. On that second pass the index already equals i, so the recursion ends
    // there.
    if (i.isValid() && lvFoldery->currentIndex() != i) {
        lvFoldery->setCurrentIndex(i);
        lvFoldery->scrollTo(i);
    }
}

QString TeWoxZIPmain::BiezacyFolder() const { return pliki_->rootPath(); }

void TeWoxZIPmain::UstawMaske(const QString& Mask)
{
    // An empty mask is stored as "*.*", so the rest of the class has one value to test for "all
    // files".
    maska_ = Mask.isEmpty() ? QStringLiteral("*.*") : Mask;
    // As a wildcard "*.*" would drop names without a dot, so it becomes an empty filter list,
    // which lets everything through. A mask such as "*.zip;*.rar" becomes two filters, and a
    // trailing semicolon adds none.
    pliki_->setNameFilters(maska_ == QLatin1String("*.*") ? QStringList() : maska_.split(QLatin1Char(';'), Qt::SkipEmptyParts));
    // Setting the same folder again points the list at its root anew after the filter change.
    UstawFolder(BiezacyFolder());
}

QStringList TeWoxZIPmain::PokazanePliki() const
{
    // the list model fills lazily: the folder is read here with the same mask
    QStringList out;
    // Keeps only files lying directly in the folder. The added "/x" is a dummy file name that lets
    // both sides go through absolutePath: for "/home/a" it gives "/home/a", while
    // "/home/a/sub/f.txt" gives "/home/a/sub" and is skipped.
    for (const TPlikDoZIP& p : PlikiFolderuDoZIP(BiezacyFolder(), maska_))
        if (QFileInfo(p.Sciezka).absolutePath() == QFileInfo(BiezacyFolder() + QStringLiteral("/x")).absolutePath())
            out << p.Sciezka;
    return out;
}

QStringList TeWoxZIPmain::ZaznaczonePliki() const
{
    QModelIndexList sel = lvPliki->selectionModel() ? lvPliki->selectionModel()->selectedIndexes() : QModelIndexList();
    // Qt promises no order for selected indexes, so they are sorted by row to give the files in
    // list order.
    std::sort(sel.begin(), sel.end(), [](const QModelIndex& a, const QModelIndex& b) { return a.row() < b.row(); });
    QStringList out;
    for (const QModelIndex& i : sel)
        out << pliki_->filePath(i);
    return out;
}

void TeWoxZIPmain::bWykonajClick()
{
    // The selection decides at the moment of the click: with files selected only those are packed,
    // otherwise the folder is.
    if (!ZaznaczonePliki().isEmpty())
        miZIPzZaznaczonychClick();
    else
        miZIPfolderuClick();
}

void TeWoxZIPmain::miZIPzZaznaczonychClick()
{
    const QStringList files = ZaznaczonePliki();
    TWykonajZIP r;
    // Execute receives the address of a local list, valid only until this method returns. With
    // nothing selected it gets a null pointer instead of an empty list.
    TeWoxZIP::Execute(BiezacyFolder(), QString(), r, files.isEmpty() ? nullptr : &files);
}

void TeWoxZIPmain::miZIPfolderuClick()
{
    TWykonajZIP r;
    TeWoxZIP::Execute(BiezacyFolder(), QString(), r);
}

void TeWoxZIPmain::miInnyZIPClick()
{
    TWykonajZIP r;
    // The empty folder name keeps the folder on screen out of this command, unlike the two
    // commands above.
    TeWoxZIP::Execute(QString(), QString(), r);
}

void TeWoxZIPmain::bOtworzClick()
{
    TOtworzZIP r;
    // An empty file name makes Execute ask for the archive first. With AskFolder false and no
    // folder given, the target folder is left to be chosen in the tool's window.
    TeWoxZIPplik::Execute(QString(), QString(), r, false, QString());
}

void TeWoxZIPmain::Zamknij1Click() { reject(); }

void TeWoxZIPmain::Oprogramie1Click()
{
    PokazOProgramie();
}

void TeWoxZIPmain::pmPlikiPopup()
{
    // For example "/home/a · *.zip", or the words for all files in place of the mask "*.*".
    miMaskaPikow->setText(BiezacyFolder() + QStringLiteral(" · ") + (maska_ == QLatin1String("*.*") ? QStringLiteral("- wszystkie pliki") : maska_));
}

void TeWoxZIPmain::Pokawszystkiepliki1Click() { UstawMaske(QStringLiteral("*.*")); }

void TeWoxZIPmain::wybierzRodzaj(int Group)
{
    TWoxStrings lines;
    for (const QString& l : RodzajePlikowZIP(Group))
        lines.Add(l);
    TPickResult r;
    WybierzZListy(&lines, TytulRodzajowZIP(Group), QString(), 0, QString(), 0, r);
    // The pick may end without a choice, and the index is checked against the list before use; in
    // either case the mask stays as it was.
    if (!r.Chosen || r.Index < 0 || r.Index >= lines.Count())
        return;
    // A line holds a description, a tab and the mask, and everything after the first tab is taken:
    // "Text<tab>*.txt;*.log" gives "*.txt;*.log". A line without a tab gives an empty string,
    // which UstawMaske turns into "*.*".
    UstawMaske(lines.Strings(r.Index).section(QLatin1Char('\t'), 1));
}

// The group number selects both the lines offered and the title of the pick window, so 0, 1 and 2
// must agree with RodzajePlikowZIP and TytulRodzajowZIP.
void TeWoxZIPmain::Dokumenty1Click() { wybierzRodzaj(0); }
void TeWoxZIPmain::Archiwa1Click() { wybierzRodzaj(1); }
void TeWoxZIPmain::Plikitechniczne1Click() { wybierzRodzaj(2); }
