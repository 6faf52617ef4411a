/*
 * Drives the window for one database file held by the shared module TdBaza::Modul(). PokazStan
 * copies the database rows and the goods out of the module into baza_ and towary_; WypelnijTowary
 * then filters and sorts the goods into widoczne_, a list of indices into towary_, and PokazTowar
 * shows the selected one. Commands that open, close, create or change a file act on the module
 * first and call PokazStan afterwards, so the window follows the module's state. Menu and button
 * handlers run through RunHandler, and an empty path passed to Otworz stands for closing the file.
 */
#include "admin/ui/Baza.h"

#include "admin/woxBaza.h"
#include "core/Ustawienia.h"
#include "core/WoxFiles.h"
#include "core/woxDefs.h"
#include "core/woxJoin.h"
#include "core/woxLiczby.h"
#include "core/woxStringList.h"
#include "registers/woxUzytkownik.h"
#include "shell/woxUstawienia.h"
#include "store/WoxGenericList.h"
#include "store/ui/Wox_dmTabele.h"
#include "store/woxBazaUslugi.h"
#include "ui/woxGrid.h"
#include "ui/woxHandlers.h"
#include "ui/woxInputBox.h"
#include "ui/woxMemo.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QDir>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QProgressBar>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSplitter>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>
#include <algorithm>
#include <functional>

namespace {

const QString tbCrlf = QStringLiteral("\r\n");

// Gives null when the current settings object is not a TUstawienia, so callers test the result
// before using it.
TUstawienia* tbUstawienia() { return dynamic_cast<TUstawienia*>(Ustawienia()); }

// Without settings the bare number serves as the warehouse name.
QString tbMagazyn(int nr) { return tbUstawienia() ? tbUstawienia()->NazwaMagazynuNr(nr) : QString::number(nr); }

// The folder callback is optional; when it is not set the result is an empty path.
QString tbFolder() { return StoreServices().FolderTozsamosci ? StoreServices().FolderTozsamosci() : QString(); }

// The program's own Exception carries its text in Message(); for other exceptions what() is read
// as UTF-8.
QString tbBlad(const std::exception& e)
{
    const auto* ex = dynamic_cast<const Exception*>(&e);
    return ex ? ex->Message() : QString::fromUtf8(e.what());
}

} // namespace

TeBaza::TeBaza(QWidget* owner) : TwoxForm(owner)
{
    setWindowTitle(QStringLiteral("Baza danych"));
    resize(1000, 620);
    auto* uklad = new QVBoxLayout(this);
    menu = new QMenuBar(this);
    uklad->setMenuBar(menu);
    // Returns the new action so that a caller can keep it, as is done for the close item and for
    // the F5 refresh. The handler is moved into the connection, which then owns it.
    auto akcja = [this](QMenu* m, const QString& caption, std::function<void()> handler) {
        QAction* a = m->addAction(caption);
        connect(a, &QAction::triggered, this, [handler = std::move(handler)] { RunHandler(handler); });
        return a;
    };
    mPlik = menu->addMenu(QStringLiteral("Plik"));
    // The list of files and the state of the close item are brought up to date just before the
    // menu appears.
    connect(mPlik, &QMenu::aboutToShow, this, [this] { OdswiezMenuPlikow(); });
    akcja(mPlik, QStringLiteral("Nowa baza danych"), [this] { miBaza_NowaClick(); });
    mOtworz = mPlik->addMenu(QStringLiteral("Otwórz"));
    miZamknijPlik = akcja(mPlik, QStringLiteral("Zamknij plik bazy danych"), [this] { miBaza_ZamknijPlikClick(); });
    QMenu* zaawansowane = mPlik->addMenu(QStringLiteral("Zaawansowane"));
    akcja(zaawansowane, QStringLiteral("Sprawdź indeksy i relacje"), [this] { miBaza_SprawdzIndeksyClick(); });
    akcja(zaawansowane, QStringLiteral("Skompaktuj i napraw bazę danych..."), [this] { Naprawbazdanych1Click(); });
    mPlik->addSeparator();
    akcja(mPlik, QStringLiteral("Zamknij"), [this] { close(); });
    mBaza = menu->addMenu(QStringLiteral("Baza danych"));
    QAction* odswiez = akcja(mBaza, QStringLiteral("Odśwież"), [this] { miBaza_OdswiezClick(); });
    odswiez->setShortcut(QKeySequence(Qt::Key_F5));
    // The same action is added to the window as well, so F5 also belongs to the window's own
    // actions and not just to the menu.
    addAction(odswiez);
    akcja(mBaza, QStringLiteral("Informacje..."), [this] { miBaza_InformacjeClick(); });
    akcja(mBaza, QStringLiteral("Zmień..."), [this] { miBaza_ZmienClick(); });

    pc = new QTabWidget(this);
    auto* tsBaza = new QSplitter(Qt::Horizontal);
    dgBaza = new TwoxGrid(tsBaza);
    dgBaza->setObjectName(QStringLiteral("baza"));
    dgBaza->Loaded();
    mBazaOpis = new T_woxMemo(tsBaza);
    mBazaOpis->setReadOnly(true);
    tsBaza->setStretchFactor(0, 3);
    tsBaza->setStretchFactor(1, 2);
    pc->addTab(tsBaza, QStringLiteral("Baza"));

    auto* tsTowary = new QWidget;
    auto* ut = new QVBoxLayout(tsTowary);
    auto* bar = new QHBoxLayout;
    bWciagnij = new QPushButton(QStringLiteral("Wciągnij towary"), tsTowary);
    connect(bWciagnij, &QPushButton::clicked, this, [this] { RunHandler([this] { WciagnijTowary(); }); });
    bar->addWidget(bWciagnij);
    bMagazyn = new QPushButton(QStringLiteral("magazyn"), tsTowary);
    auto* pmMag = new QMenu(bMagazyn);
    bMagazyn->setMenu(pmMag);
    // The warehouse menu is rebuilt each time it opens, by counting towary_ per warehouse. The
    // counts cover all loaded goods, also those the current filter hides. Goods in warehouses 1, 1
    // and 3 give two entries after "- wszystkie": warehouse 1 with 2 and warehouse 3 with 1, in
    // number order because QMap sorts its keys.
    connect(pmMag, &QMenu::aboutToShow, this, [this, pmMag] {
        pmMag->clear();
        // -1 stands for no filter; WypelnijTowary treats any negative number that way.
        connect(pmMag->addAction(QStringLiteral("- wszystkie")), &QAction::triggered, this,
                [this] { RunHandler([this] { FiltrujMagazyn(-1); }); });
        QMap<int, int> counts;
        for (const TWierszTowaru& t : towary_)
            ++counts[t.Mag];
        for (auto it = counts.cbegin(); it != counts.cend(); ++it) {
            const int nr = it.key();
            const QString caption = JoinValues(QStringLiteral(" "), {QString(QLatin1Char('(') + tbMagazyn(nr) + QLatin1Char(')')),
                                                                    QStringLiteral("·"), it.value()});
            connect(pmMag->addAction(caption), &QAction::triggered, this, [this, nr] { RunHandler([this, nr] { FiltrujMagazyn(nr); }); });
        }
    });
    bar->addWidget(bMagazyn);
    // The button pointer is taken by reference, so the call itself fills in the member that
    // PokazTowar later enables or disables.
    const auto nawigator = [this, tsTowary, bar](QToolButton*& b, const QString& znak, const QString& podpowiedz,
                                                 std::function<void()> handler) {
        b = new QToolButton(tsTowary);
        b->setText(znak);
        b->setToolTip(podpowiedz);
        connect(b, &QToolButton::clicked, this, [handler = std::move(handler)] { RunHandler(handler); });
        bar->addWidget(b);
    };
    // The step codes are those PrzejdzDoTowaru expects: -2 and 2 jump to the ends, -1 and 1 move
    // by one row.
    nawigator(bPierwszy, QStringLiteral("|◀"), QStringLiteral("Pierwszy"), [this] { PrzejdzDoTowaru(-2); });
    nawigator(bPoprzedni, QStringLiteral("◀"), QStringLiteral("Poprzedni"), [this] { PrzejdzDoTowaru(-1); });
    nawigator(bNastepny, QStringLiteral("▶"), QStringLiteral("Następny"), [this] { PrzejdzDoTowaru(1); });
    nawigator(bOstatni, QStringLiteral("▶|"), QStringLiteral("Ostatni"), [this] { PrzejdzDoTowaru(2); });
    nawigator(bUsun, QStringLiteral("−"), QStringLiteral("Usuń"), [this] { UsunWybranyTowar(); });
    // the grid edits nothing, so cancelling only shows the current row again
    nawigator(bAnuluj, QStringLiteral("✕"), QStringLiteral("Anuluj"), [this] { PokazTowar(); });
    nawigator(bOdswiez, QStringLiteral("↻"), QStringLiteral("Odśwież"), [this] { OdswiezTowary(); });
    cbSortuj = new QCheckBox(QStringLiteral("sortuj"), tsTowary);
    // Sorting works on the goods already in memory, so toggling the box does not read the file
    // again.
    connect(cbSortuj, &QCheckBox::toggled, this, [this] { RunHandler([this] { WypelnijTowary(); }); });
    bar->addWidget(cbSortuj);
    bar->addStretch(1);
    ut->addLayout(bar);
    auto* podzialTowary = new QSplitter(Qt::Horizontal, tsTowary);
    dgTowary = new TwoxGrid(podzialTowary);
    dgTowary->setObjectName(QStringLiteral("towary"));
    dgTowary->Loaded();
    dgTowary->OnClick = [this](QObject*) { RunHandler([this] { PokazTowar(); }); };
    auto* bok = new QSplitter(Qt::Vertical, podzialTowary);
    mTowarOpis = new T_woxMemo(bok);
    mTowarOpis->setReadOnly(true);
    mXML = new QPlainTextEdit(bok);
    mXML->setObjectName(QStringLiteral("_xml"));
    mXML->setReadOnly(true);
    mJSON = new QPlainTextEdit(bok);
    mJSON->setObjectName(QStringLiteral("_json"));
    mJSON->setReadOnly(true);
    podzialTowary->setStretchFactor(0, 3);
    podzialTowary->setStretchFactor(1, 2);
    ut->addWidget(podzialTowary, 1);
    pc->addTab(tsTowary, QStringLiteral("Towary"));
    uklad->addWidget(pc, 1);

    auto* dol = new QHBoxLayout;
    lbStan = new QLabel(QStringLiteral("Otwórz plik księgi, aby rozpocząć."), this);
    dol->addWidget(lbStan, 1);
    lbLicznik = new QLabel(QStringLiteral("-"), this);
    dol->addWidget(lbLicznik);
    pasekPostepu = new QProgressBar(this);
    pasekPostepu->setVisible(false);
    dol->addWidget(pasekPostepu);
    uklad->addLayout(dol);
}

TeBaza::~TeBaza()
{
    // the data module outlives the window: it must not keep writing into freed labels
    TdBaza::Modul().UstawEtykiety({}, {});
}

// Runs on every show, because closeEvent takes the label callbacks away and closes the file. The
// hint about opening a file is written last, and only when the module has no file, so that a
// status text the module has set for an open file is left alone.
void TeBaza::showEvent(QShowEvent* event)
{
    TwoxForm::showEvent(event);
    TdBaza::Modul().UstawEtykiety([this](const QString& t) { lbStan->setText(t); },
                                  [this](const QString& t) { lbLicznik->setText(t); });
    OdswiezMenuPlikow();
    PokazStan();
    if (TdBaza::Modul().NazwaPliku().isEmpty())
        lbStan->setText(QStringLiteral("Otwórz plik bazy danych lub utwórz nowy, aby rozpocząć."));
}

// The callbacks are removed before the file is closed, so whatever the module reports while
// closing no longer reaches this window's labels. Closing the window therefore also closes the
// database.
void TeBaza::closeEvent(QCloseEvent* event)
{
    TdBaza::Modul().UstawEtykiety({}, {});
    TdBaza::Modul().Otworz(QString());
    TwoxForm::closeEvent(event);
}

// Brings the whole window in line with the module: tabs, menu, both grids and both descriptions.
// It also returns to the first tab when a file is open, so a caller that wants another tab must
// select it after this call.
void TeBaza::PokazStan()
{
    const bool open = !TdBaza::Modul().NazwaPliku().isEmpty();
    pc->setVisible(open);
    if (open)
        pc->setCurrentIndex(0);
    mBaza->setEnabled(open);
    lbLicznik->setText(QStringLiteral("-"));
    // Cleared before reading, so rows of the previous file cannot stay on screen when no file is
    // open or a read fails. If only the goods fail to load, the database rows read before them are
    // kept and shown.
    baza_.clear();
    towary_.clear();
    if (open) {
        try {
            baza_ = TdBaza::Modul().WierszeBazy();
            towary_ = TdBaza::Modul().Towary();
        } catch (const std::exception& e) {
            // empty grids alone would look like an empty file
            MsgErrorJoin({QStringLiteral("Nie udało się odczytać tabel bazy danych."), tbCrlf, tbBlad(e), tbCrlf,
                          TdBaza::Modul().NazwaPliku()},
                         &e);
        }
    }
    WypelnijTabeleTekstami(dgBaza, int(baza_.size()),
                           {QStringLiteral("Nazwa"), QStringLiteral("Nazwa firmy"), QStringLiteral("NIP"), QStringLiteral("REGON"),
                            QStringLiteral("operator"), QStringLiteral("stanowisko")},
                           false, [this](T_WoxGrid* g, TWoxBaseObject*, int i, TwoxFakeRow* row) {
                               if (i < 0 || i >= baza_.size())
                                   return;
                               const TWierszBazy& b = baza_.at(i);
                               g->PutText(row, 1, b.Nazwa);
                               g->PutText(row, 2, b.Firma);
                               g->PutText(row, 3, b.NIP);
                               g->PutText(row, 4, b.REGON);
                               g->PutText(row, 5, b.Operator);
                               g->PutText(row, 6, b.Stanowisko);
                           });
    // The description covers the first row alone, the same one that miBaza_ZmienClick edits.
    if (!baza_.isEmpty()) {
        const TWierszBazy& b = baza_.first();
        mBazaOpis->setPlainText(QStringList{QStringLiteral("Nazwa:\t") + b.Nazwa, QStringLiteral("Nazwa firmy:\t") + b.Firma,
                                            QStringLiteral("NIP:\t") + b.NIP, QStringLiteral("REGON:\t") + b.REGON,
                                            QStringLiteral("Opis:\t") + b.Opis, QStringLiteral("GUID:\t") + b.Guid,
                                            QStringLiteral("wersja:\t") + QString::number(b.Wersja),
                                            QStringLiteral("ISO:\t") + b.IsoStamp,
                                            QStringLiteral("utworzona:\t") + DateTimeToQDateTime(b.Utworzona).toString(
                                                                                  QStringLiteral("dd-MM-yyyy HH:mm"))}
                                    .join(QLatin1Char('\n')));
    } else {
        mBazaOpis->clear();
    }
    // Called without a file too: with towary_ empty it clears the goods grid and, through
    // PokazTowar, the detail panes.
    WypelnijTowary();
}

// Works out which goods are visible and in what order, without moving anything in towary_. With
// goods in warehouses 1, 2, 1 and magazyn_ equal to 1, the visible list is {0, 2}, so the second
// data row stands for towary_[2].
void TeBaza::WypelnijTowary()
{
    QVector<int> shown;
    for (int i = 0; i < towary_.size(); ++i)
        if (magazyn_ < 0 || towary_.at(i).Mag == magazyn_)
            shown << i;
    // Sorts by name, then by EAN; goods equal in both keep the order they were loaded in. QString
    // compares character codes and not the alphabet of a language, so capitals come before small
    // letters and a name starting with "Ł" comes after one starting with "Z".
    if (cbSortuj->isChecked())
        std::stable_sort(shown.begin(), shown.end(), [this](int a, int b) {
            const TWierszTowaru &x = towary_.at(a), &y = towary_.at(b);
            return x.Nazwa != y.Nazwa ? x.Nazwa < y.Nazwa : x.EAN < y.EAN;
        });
    // The callback holds its own copy of the visible list, so filling does not depend on
    // widoczne_, which still describes the previous contents at this point.
    WypelnijTabeleTekstami(dgTowary, int(shown.size()),
                           {QStringLiteral("M"), QStringLiteral("Kod EAN"), QStringLiteral("Nazwa"), QStringLiteral("Ilość"),
                            QStringLiteral("jm"), QStringLiteral("VAT"), QStringLiteral("Cena"), QStringLiteral("Wartość")},
                           false, [this, shown](T_WoxGrid* g, TWoxBaseObject*, int i, TwoxFakeRow* row) {
                               if (i < 0 || i >= shown.size())
                                   return;
                               const TWierszTowaru& t = towary_.at(shown.at(i));
                               g->PutFloat(row, 1, double(t.Mag), pfInteger);
                               g->PutText(row, 2, t.EAN);
                               g->PutText(row, 3, t.Nazwa);
                               g->PutCurrency(row, 4, t.Ilosc, pfCurrency);
                               g->PutText(row, 5, t.JM);
                               g->PutCurrency(row, 6, t.VAT, pfCurrency);
                               g->PutCurrency(row, 7, t.Cena, pfZlGr);
                               g->PutCurrency(row, 8, t.Wartosc(), pfZlGr);
                           });
    dgTowary->SetColWidth(3, 300);
    // Must be set before PokazTowar, which finds the selected goods through this list.
    widoczne_ = shown;
    PokazTowar();
}

// Goes from the grid row to a data index, from there to widoczne_ and then to towary_. A row with
// no data behind it gives nullptr. The pointer refers to an element of towary_, so it must not be
// used after the goods have been loaded again.
const TWierszTowaru* TeBaza::WybranyTowar() const
{
    const int i = dgTowary->DataIndex(dgTowary->Row());
    if (i < 0 || i >= widoczne_.size())
        return nullptr;
    return &towary_.at(widoczne_.at(i));
}

// Moving and deleting need a selected row, so those five buttons follow the selection. The cancel
// and refresh buttons are left out and stay usable on an empty list.
void TeBaza::PokazTowar()
{
    const TWierszTowaru* t = WybranyTowar();
    const bool jest = t != nullptr;
    for (QToolButton* b : {bPierwszy, bPoprzedni, bNastepny, bOstatni, bUsun})
        b->setEnabled(jest);
    if (!t) {
        mTowarOpis->clear();
        mXML->clear();
        mJSON->clear();
        return;
    }
    // A date of zero or less counts as not set and is shown as empty text.
    const auto data = [](TDateTime d) { return d > 0 ? DateTimeToQDateTime(d).toString(QStringLiteral("dd-MM-yyyy HH:mm")) : QString(); };
    mTowarOpis->setPlainText(QStringList{QStringLiteral("GUID:\t") + t->Guid, QStringLiteral("Kod EAN:\t") + t->EAN,
                                         QStringLiteral("Usługa:\t") + (t->Usluga ? QStringLiteral("tak") : QStringLiteral("nie")),
                                         QStringLiteral("Cena zakupu:\t") + CurrToDotText(2, t->Zakup),
                                         QStringLiteral("Usunięty:\t") + (t->Usuniety ? QStringLiteral("tak") : QStringLiteral("nie")),
                                         QStringLiteral("Utworzony:\t") + data(t->Utworzony),
                                         QStringLiteral("Edytowany:\t") + data(t->Edytowany), QStringLiteral("ISO:\t") + t->IsoStamp,
                                         QStringLiteral("wersja:\t") + QString::number(t->Wersja),
                                         QStringLiteral("obj_ver:\t") + QString::number(t->ObjVer),
                                         QStringLiteral("obj_stamp:\t") + data(t->ObjStamp),
                                         QStringLiteral("Rozmiar XML:\t") + QString::number(t->RozmiarXML()),
                                         QStringLiteral("Rozmiar danych:\t") + QString::number(t->RozmiarBase64()),
                                         QStringLiteral("Rozmiar JSON:\t") + QString::number(t->RozmiarJSON())}
                                 .join(QLatin1Char('\n')));
    mXML->setPlainText(t->XML);
    mJSON->setPlainText(t->JSON);
}

// Positions are grid rows, which start at FirstDataRow and not at 0. With the first data row at 1
// and five visible goods the last one is row 5.
void TeBaza::PrzejdzDoTowaru(int krok)
{
    if (widoczne_.isEmpty())
        return;
    const int pierwszy = dgTowary->FirstDataRow();
    const int ostatni = pierwszy + int(widoczne_.size()) - 1;
    int wiersz = dgTowary->Row();
    if (krok == -2)
        wiersz = pierwszy;
    else if (krok == 2)
        wiersz = ostatni;
    else
        wiersz = qBound(pierwszy, wiersz + krok, ostatni);
    // The details are refreshed explicitly after the row is set, so they match the new row without
    // a click in the grid.
    dgTowary->SetRow(wiersz);
    PokazTowar();
}

// The pointer to the goods is used for the question and for the deletion, both before
// OdswiezTowary replaces towary_ and makes it invalid.
void TeBaza::UsunWybranyTowar()
{
    const TWierszTowaru* t = WybranyTowar();
    if (!t)
        return;
    if (!MsgAskJoin({QStringLiteral("Usunąć rekord?"), tbCrlf, t->Nazwa}))
        return;
    // The row number is remembered because refilling the grid may change the selection. Afterwards
    // it is limited to the last remaining row: if row 5 of 5 is deleted and the data starts at row
    // 1, row 4 gets selected. When nothing is left no row is set, and PokazTowar just clears the
    // panes.
    const int wiersz = dgTowary->Row();
    TdBaza::Modul().UsunTowar(*t);
    OdswiezTowary();
    if (!widoczne_.isEmpty())
        dgTowary->SetRow(qMin(wiersz, dgTowary->FirstDataRow() + int(widoczne_.size()) - 1));
    PokazTowar();
}

// Reads the goods alone, so unlike PokazStan it keeps the current tab and the database rows. The
// filter and the sort box are applied again. If reading throws, towary_ still has its earlier
// contents.
void TeBaza::OdswiezTowary()
{
    towary_ = TdBaza::Modul().Towary();
    WypelnijTowary();
}

void TeBaza::FiltrujMagazyn(int warehouse)
{
    // The choice stays in magazyn_, so it also applies when the goods are reloaded later. It can
    // be changed without reading the file, as towary_ always holds the goods of all warehouses.
    magazyn_ = warehouse;
    WypelnijTowary();
}

// Besides the menu, showEvent calls this too, so the Ctrl shortcuts of the files exist before the
// menu has been opened for the first time.
void TeBaza::OdswiezMenuPlikow()
{
    const QString open = TdBaza::Modul().NazwaPliku();
    miZamknijPlik->setEnabled(!open.isEmpty());
    // Removes the entries of the previous call together with their shortcuts; otherwise each
    // opening of the menu would add the same files again.
    mOtworz->clear();
    const QStringList files = TdBaza::Modul().ListaPlikow();
    for (int i = 0; i < files.size(); ++i) {
        const QString path = files.at(i);
        // The caption is the file name up to its first dot, so "baza_1.wox.db" is listed as
        // "baza_1". The full path is in the tooltip.
        QAction* a = mOtworz->addAction(QFileInfo(path).fileName().section(QLatin1Char('.'), 0, 0));
        a->setToolTip(path);
        if (path == open) {
            QFont f = a->font();
            f.setBold(true);
            a->setFont(f);
        }
        // The first nine files get Ctrl+1 to Ctrl+9: index 0 gives Key_1 and index 8 gives Key_9.
        // Files from the tenth on have no shortcut.
        if (i < 9)
            a->setShortcut(QKeySequence(Qt::CTRL | Qt::Key(Qt::Key_1 + i)));
        connect(a, &QAction::triggered, this, [this, path] { RunHandler([this, path] { OtworzPlik(path); }); });
    }
    mOtworz->setEnabled(!files.isEmpty());
}

// A path that no longer exists is ignored and the current file stays open. Otherwise PokazStan
// runs after success and failure alike, so a failed opening ends with the window in its closed
// state.
void TeBaza::OtworzPlik(const QString& path)
{
    if (!QFileInfo::exists(path))
        return;
    try {
        TdBaza::Modul().Otworz(path);
        // Otworz may come back without an exception and still leave no file open. Throwing here
        // sends that case through the same error message as a real exception.
        if (TdBaza::Modul().NazwaPliku().isEmpty())
            throw Exception(QStringLiteral("Baza nie jest podłączona!"));
    } catch (const std::exception& e) {
        TdBaza::Modul().Otworz(QString());
        MsgBoxJoin({QStringLiteral("Nie udało się otworzyć pliku bazy danych."), tbCrlf, tbBlad(e), tbCrlf, path}, mkError);
    }
    PokazStan();
}

// The current file is closed before the dialog appears, so cancelling leaves the window without an
// open database.
void TeBaza::miBaza_NowaClick()
{
    TdBaza::Modul().Otworz(QString());
    PokazStan();
    TwoxFlexInputBoxResult r;
    woxInputBox(QStringLiteral("Nowa baza"), QStringLiteral("Przyjazna nazwa:"), QStringLiteral("Baza danych"),
                QStringLiteral("Opis bazy:"), QString(), QString(), QString(), QString(), 0, QString(), Currency(), QString(),
                false, QString(), false, QString(), false, r);
    if (!r.ok)
        throw EAbort();
    NowaBaza(r.text1, r.text2);
}

// The tax number, REGON and company name come from the default user and stay empty when there is
// no such user or it has no data. The tax number and the name also go into the file path, which is
// why the path is built before anything is asked.
void TeBaza::NowaBaza(const QString& name, const QString& description)
{
    TUzytkownik* own = DomyslnyUzytkownik();
    const TDane* d = own ? own->Dane() : nullptr;
    const QString nip = d ? d->NIP() : QString();
    const QString path = PlikNowejBazy(tbFolder(), nip, name);
    // An existing file must not be written over. The path is not tested again further down, so the
    // code counts on this call not returning.
    if (QFileInfo::exists(path))
        MsgErrorAbortJoin({QStringLiteral("Nie mogę utworzyć takiej bazy danych. Plik już istnieje!"), tbCrlf, path});
    const QString firma = own ? own->Nazwa() : QString();
    const QString regon = d ? d->Regon() : QString();
    if (!MsgAskJoin({QStringLiteral("Czy utworzyć nową bazę?"), tbCrlf, QStringLiteral("Nazwa:"), name, tbCrlf,
                     QStringLiteral("Opis:"), description, tbCrlf, tbCrlf, QStringLiteral("Firma:"), firma, tbCrlf,
                     QStringLiteral("NIP:"), nip, tbCrlf, QStringLiteral("REGON:"), regon}))
        return;
    try {
        if (TdBaza::Modul().NowaBaza(path, name, regon, nip, firma, description))
            MsgInfoJoin({QStringLiteral("Nowa baza została utworzona."), tbCrlf, TdBaza::Modul().Informacje(false)});
    } catch (const EAbort&) {
        throw;
    } catch (const std::exception& e) {
        TdBaza::Modul().Otworz(QString());
        MsgBoxJoin({QStringLiteral("Utworzenie nowej bazy danych nie powiodło się."), tbCrlf, tbBlad(e), tbCrlf, path}, mkError);
    }
    PokazStan();
}

void TeBaza::miBaza_ZamknijPlikClick()
{
    TdBaza::Modul().Otworz(QString());
    PokazStan();
}

void TeBaza::miBaza_SprawdzIndeksyClick() { TdBaza::Modul().UtworzIndeksyPliku(false); }

// Reloads both tables and goes back to the first tab; the refresh button on the goods tab reads
// only the goods.
void TeBaza::miBaza_OdswiezClick() { PokazStan(); }

void TeBaza::miBaza_InformacjeClick() { MsgInfo(TdBaza::Modul().Informacje(true)); }

// Edits a freshly read copy of the first row. Only the name and the description are replaced and
// the other fields go back to ZapiszBaze as they were read. The window's own baza_ changes only
// when PokazStan reads the result.
void TeBaza::miBaza_ZmienClick()
{
    QVector<TWierszBazy> rows = TdBaza::Modul().WierszeBazy();
    if (rows.isEmpty())
        throw EAbort();
    TwoxFlexInputBoxResult r;
    woxInputBox(QStringLiteral("Parametry bazy"), QStringLiteral("Nazwa:"), rows.first().Nazwa, QStringLiteral("Opis:"),
                rows.first().Opis, QString(), QString(), QString(), 0, QString(), Currency(), QString(), false, QString(),
                false, QString(), false, r);
    if (!r.ok)
        return;
    rows.first().Nazwa = r.text1;
    rows.first().Opis = r.text2;
    TdBaza::Modul().ZapiszBaze(rows.first());
    PokazStan();
}

void TeBaza::Naprawbazdanych1Click()
{
    QString path;
    OpenFileDialog(QStringLiteral("Plik bazy danych do naprawy"), QDir(tbFolder()).filePath(QStringLiteral("baza_*.wox.db")),
                   QStringLiteral("Bazy danych|baza_*.wox.db"), path);
    // An empty path means that no file was chosen, and the command ends here.
    if (path.isEmpty())
        throw EAbort();
    Napraw(path);
}

// Takes any database file, not just the open one, and asks before touching it.
void TeBaza::Napraw(const QString& path)
{
    if (!MsgAskJoin({QStringLiteral("Czy chcesz naprawić bazę danych?"), tbCrlf, path}))
        return;
    // If the file to repair is the open one, it is closed first so that the module does not hold
    // it during the repair. Absolute paths are compared without regard to case, so
    // "C:/Dane/baza_1.wox.db" and "c:/dane/baza_1.wox.db" count as the same file. This method does
    // not open it again afterwards.
    if (QFileInfo(TdBaza::Modul().NazwaPliku()).absoluteFilePath().compare(QFileInfo(path).absoluteFilePath(),
                                                                            Qt::CaseInsensitive) == 0) {
        TdBaza::Modul().Otworz(QString());
        PokazStan();
    }
    const TWynikNaprawy w = NaprawPlikBazy(path, Now());
    // A successful repair ends here, after telling the user under what name the damaged file was
    // kept. The messages below are for the case when compacting failed.
    if (w.Skompaktowano) {
        MsgInfoJoin({QStringLiteral("Udało się skompaktować i naprawić bazę danych"), path, tbCrlf,
                     QString(QStringLiteral("Uszkodzony plik bazy danych został zapisany jako ") + w.BlednyPlik), tbCrlf, w.Komunikat});
        return;
    }
    MsgInfoJoin({QStringLiteral("Próba szybkiej naprawy przez kompaktowanie nie powiodła się."), tbCrlf, w.Komunikat, tbCrlf,
                 QStringLiteral("---"), tbCrlf, QStringLiteral("Teraz automatycznie uruchomi się narzędzie woxdbfix, "), tbCrlf,
                 QStringLiteral("W woxdbfix użyj opcji Kompaktuj i napraw."), tbCrlf, QStringLiteral("---"), tbCrlf,
                 QStringLiteral("Jeśli to nie pomoże, rozwiązaniem będzie odtworzenie ostatniej dobrej kopii zapasowej. "
                                "Skontaktuj się BOK, jeśli nie wiesz, jak to zrobić.")});
    // A further message, shown only when the result says the tool is missing. The contact callback
    // is optional and an empty text takes its place.
    if (w.BrakWoxdbfix)
        MsgInfoJoin({QStringLiteral("Narzędzia ADO nie są dostępne."), tbCrlf,
                     QStringLiteral("Skontaktuj się z naszą pomocą techniczną."),
                     StoreServices().KontaktPomocy ? StoreServices().KontaktPomocy() : QString()});
}

// Pulls goods from the warehouse databases into the open file and then shows them. The cursor is
// restored on both paths, because Qt keeps override cursors on a stack and one left there would
// show the wait cursor for good.
void TeBaza::WciagnijTowary()
{
    QApplication::setOverrideCursor(Qt::WaitCursor);
    TWynikWciagania w;
    try {
        // The leading :: is needed: inside this class the plain name means this method and hides
        // the free function that does the work. The callback finds the database for a warehouse
        // number and gives null when there are no settings.
        w = ::WciagnijTowary(TdBaza::Modul(), [](int nr) { return tbUstawienia() ? tbUstawienia()->BazaMagazynu(nr) : nullptr; });
    } catch (...) {
        QApplication::restoreOverrideCursor();
        throw;
    }
    QApplication::restoreOverrideCursor();
    PokazStan();
    // Selected after PokazStan, which switches to the first tab; in the opposite order the goods
    // tab would not stay in front.
    pc->setCurrentIndex(1);
}
