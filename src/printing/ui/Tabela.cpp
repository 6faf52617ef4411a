/*
 * Runs a modal window over one list grid, with pages for column choice, table print, exports, the
 * current row's object and the data behind the rows. The free functions turn a grid or its objects
 * into lines, bytes, file names and XML files and keep no state of their own. The window's methods
 * share the grid pointer, so UstawGrid must come before the first show, when the pages are filled.
 * Przygotuj stores an export's raw lines and kind, and the save methods read them back. Column
 * changes go straight into the grid, so closing the window undoes nothing.
 */
#include "printing/ui/Tabela.h"

#include "core/WoxFiles.h"
#include "core/woxDefs.h"
#include "core/woxFileInfo.h"
#include "core/woxFolder.h"
#include "core/woxHTML.h"
#include "core/woxISOdate.h"
#include "core/woxJednostki.h"
#include "core/woxProperties.h"
#include "core/woxStatus.h"
#include "core/woxStrings.h"
#include "core/woxTeksty.h"
#include "platform/CodePages.h"
#include "printing/ui/Tabela_Wydruk.h"
#include "store/WoxGenericList.h"
#include "store/woxBazaX1.h"
#include "ui/woxGrid.h"
#include "ui/woxGridExport.h"
#include "ui/woxHandlers.h"
#include "ui/woxMessageBox.h"
#include "ui/woxPickDlg.h"

#include <QApplication>
#include <QClipboard>
#include <QFile>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QSet>
#include <QTabWidget>
#include <QTableWidget>
#include <QVBoxLayout>

#include <algorithm>

namespace {

const QString tabelaCrLf = QStringLiteral("\r\n");
constexpr int tabelaLimitKolumn = 12;
constexpr quint8 folderKindXml = 13;

QPushButton* tabelaPrzycisk(const QString& text, QWidget* parent)
{
    // The caption doubles as the object name, so rewording a button also changes the name by which
    // findChild or a style sheet would reach it.
    auto* b = new QPushButton(text, parent);
    b->setObjectName(text);
    return b;
}

// The object of a row as a common record, or none.
TWoxCommonObject* tabelaWspolny(TWoxBaseObject* obj) { return dynamic_cast<TWoxCommonObject*>(obj); }

} // namespace

QStringList EksportTabeli(TwoxGrid& Grid, int Rodzaj)
{
    QStringList lines;
    TwoxGridExport(&Grid).Eksportuj(lines, Rodzaj);
    return lines;
}

QString TekstEksportuDoPokazania(const QStringList& Linie, int Rodzaj)
{
    // For display only: a bare ampersand is easier to read but is not well-formed XML. Saving
    // starts from the raw lines in BajtyPlikuEksportu and must not start from this text.
    QString text = Linie.join(QLatin1Char('\n'));
    if (Rodzaj == retXML)
        text.replace(QLatin1String("&amp;"), QLatin1String("&"));
    return text;
}

QByteArray BajtyPlikuEksportu(const QStringList& Linie, int Rodzaj)
{
    // The last line gets its CR LF too, so the lines "a" and "b" make six bytes, and an empty list
    // gives an empty array. XML keeps its escaped ampersands here.
    QString text;
    for (const QString& l : Linie)
        text += l + tabelaCrLf;
    if (Rodzaj == retXML)
        return text.toUtf8();
    return platform::encode(text, platform::CodePage::Windows1250);
}

QString NazwaPlikuEksportu(const QString& KlasaFormy, int Rodzaj)
{
    // The prefix goes first, then whatever is neither a letter nor a blank, so "TeLista_2" with
    // retTXT suggests Lista.txt. Forms that differ only in digits or signs therefore share one
    // suggested name.
    QString base = KlasaFormy;
    if (base.startsWith(QLatin1String("Te"), Qt::CaseInsensitive))
        base = base.mid(2);
    QString clean;
    for (QChar c : base)
        if (c.isLetter() || c == QLatin1Char(' '))
            clean += c;
    // An empty class name, or one with no letters left, would otherwise give a file name that is
    // nothing but its extension.
    if (clean.isEmpty())
        clean = QStringLiteral("Tabela");
    // Indexed by the export kind, so the order must follow TRodzajEksportuTabeli. qBound keeps a
    // stray number inside the array: -1 reads the first entry and 7 the last.
    static const char* const ext[] = {".txt", ".csv", ".xml"};
    return DesktopFolder() + clean + QLatin1String(ext[qBound(0, Rodzaj, 2)]);
}

QString TytulZapisuEksportu(int Rodzaj, int IleLinii, qint64 Bajty)
{
    static const char* const kind[] = {"Zapisz do pliku TXT", "Zapisz do pliku CSV", "Zapisz do pliku XML"};
    // The size is clipped before the cast because only 32 bits are passed on: 3000000000 bytes
    // would wrap to a negative number in a qint32 and are shown as 2147483647 instead.
    return QString::fromUtf8(kind[qBound(0, Rodzaj, 2)]) + QStringLiteral(" · ") + QString::number(IleLinii)
           + (IleLinii == 1 ? QStringLiteral(" linia") : QStringLiteral(" linie")) + QStringLiteral(" · ")
           + SizeTextShort(qint32(qMin<qint64>(Bajty, INT32_MAX)));
}

QString FiltrPlikuEksportu(int Rodzaj)
{
    // Each filter is a description and a mask parted by a bar. The default branch serves retTXT
    // and any number outside the enum.
    switch (Rodzaj) {
    case retCSV: return QStringLiteral("Pliki CSV separowane przecinkiem|*.csv");
    case retXML: return QStringLiteral("Pliki XML|*.xml");
    default: return QStringLiteral("Pliki tekstowe TXT|*.txt");
    }
}

TWynikEksportuObiektow EksportujObiektyDoXML(const QList<TWoxBaseObject*>& Obiekty, const QString& Folder)
{
    // Works through the list in order. A null entry, or an object that is not a common one, fails
    // the cast and is passed over with neither a file nor a line in Bledy, though the progress
    // count includes it. Plikow and the number of errors can thus add up to less than the size of
    // the list.
    TWynikEksportuObiektow w;
    const QString folder = WithTrailingBackslash(Folder);
    const int ile = int(Obiekty.size());
    int pozycja = 0;
    for (TWoxBaseObject* o : Obiekty) {
        // the status bar shows how far the export has come
        PokazPostepTekst(++pozycja, ile, QStringLiteral("Eksportuję"));
        TWoxCommonObject* obj = tabelaWspolny(o);
        if (!obj)
            continue;
        try {
            // Only the last part of the name is kept, so a path inside it cannot lead out of the
            // chosen folder. The size is read from the disk after ZapiszXML reports success.
            const QString file = folder + QFileInfo(obj->GetExportFileName(0, QStringLiteral(".xml"))).fileName();
            if (obj->ZapiszXML(file)) {
                ++w.Plikow;
                w.Rozmiar += QFileInfo(file).size();
            } else {
                w.Bledy << obj->GetNazwaObiektu() + QStringLiteral(": nie zapisano pliku ") + file;
            }
        } catch (const std::exception& e) {
            // one object that fails must not hide the others, nor itself
            w.Bledy << obj->GetNazwaObiektu() + QStringLiteral(": ") + QString::fromUtf8(e.what());
        }
    }
    // Reached after failed objects too, since the loop catches their exceptions one by one;
    // otherwise the progress text would stay in the status bar.
    UkryjStatus();
    return w;
}

// ---- The window ----

TeTabela::TeTabela(QWidget* owner) : TwoxForm(owner)
{
    // Builds the pages empty: the grid is still null here, so nothing in the constructor may read
    // it. The widgets end up with Qt parents and are deleted with the window, so the raw pointers
    // kept as members need no delete.
    setObjectName(QStringLiteral("eTabela"));
    setWindowTitle(QStringLiteral("Tabela"));
    SetBorderWidth(8);
    // An inner area of 992 by 552 plus the border of 8 on both sides gives 1008 by 568. The border
    // is also set in SetBorderWidth and in the layout margins, so a change belongs in all three.
    resize(992 + 16, 552 + 16);
    auto* lay = new QVBoxLayout(this);
    lay->setContentsMargins(8, 8, 8, 8);
    pc = new QTabWidget(this);
    pc->setObjectName(QStringLiteral("pc"));
    lay->addWidget(pc, 1);

    // 1. columns
    tsSzczegoly = new QWidget(pc);
    {
        auto* l = new QHBoxLayout(tsSzczegoly);
        lbTabInfo = new QLabel(tsSzczegoly);
        lbTabInfo->setWordWrap(true);
        lbTabInfo->setMinimumWidth(200);
        lbTabInfo->setAlignment(Qt::AlignTop | Qt::AlignLeft);
        l->addWidget(lbTabInfo);
        pStandardowe = new QWidget(tsSzczegoly);
        auto* ls = new QVBoxLayout(pStandardowe);
        ls->addWidget(new QLabel(QStringLiteral("Kolumny standardowe:"), pStandardowe));
        lbStandardowe = new QListWidget(pStandardowe);
        ls->addWidget(lbStandardowe, 1);
        auto* ns = new QLabel(QStringLiteral("Ustaw, które kolumny mają być widoczne.\nJeśli dana kolumna jest obsługiwana przez "
                                             "program automatycznie w zależności od ustawień filtrów danego modułu, taka zmiana nie "
                                             "będzie na stałe."),
                              pStandardowe);
        ns->setWordWrap(true);
        ls->addWidget(ns);
        l->addWidget(pStandardowe, 1);
        pDodatkowe = new QWidget(tsSzczegoly);
        auto* ld = new QVBoxLayout(pDodatkowe);
        auto* hd = new QHBoxLayout;
        hd->addWidget(new QLabel(QStringLiteral("Kolumny dodatkowe"), pDodatkowe));
        hd->addStretch(1);
        auto* bDodaj = tabelaPrzycisk(QStringLiteral("Dodaj"), pDodatkowe);
        hd->addWidget(bDodaj);
        ld->addLayout(hd);
        lbDodatkowe = new QListWidget(pDodatkowe);
        ld->addWidget(lbDodatkowe, 1);
        auto* nd = new QLabel(QStringLiteral("Możesz dodać dowolne pola spośród dostępnych dla typu obiektu, który wyświetlony jest w "
                                             "tabeli. Każde pole zostanie wyświetlone w nowej kolumnie.\nAby usunąć pole, odznacz je."),
                              pDodatkowe);
        nd->setWordWrap(true);
        ld->addWidget(nd);
        l->addWidget(pDodatkowe, 1);
        connect(bDodaj, &QPushButton::clicked, this, [this] { RunHandler([this] { DodajKolumne(); }); });
    }
    pc->addTab(tsSzczegoly, QStringLiteral("Ustawienia tabeli"));

    // 2. table print, embedded on first showing
    tsTabela = new QWidget(pc);
    pc->addTab(tsTabela, QStringLiteral("Wydruk tabeli"));

    // 3. exports
    tsEksport = new QWidget(pc);
    {
        auto* l = new QVBoxLayout(tsEksport);
        auto* top = new QHBoxLayout;
        top->addWidget(new QLabel(QStringLiteral("Wstaw zawartość:"), tsEksport));
        const QStringList names{QStringLiteral("TXT"), QStringLiteral("CSV"), QStringLiteral("XML")};
        // The loop index is handed on as the export kind, so the names must stay in the enum's
        // order: TXT 0, CSV 1, XML 2. It is captured by value because the loop is long over when a
        // button is clicked.
        for (int k = 0; k < names.size(); ++k) {
            auto* b = tabelaPrzycisk(names[k], tsEksport);
            connect(b, &QPushButton::clicked, this, [this, k] { RunHandler([this, k] { Przygotuj(k); }); });
            top->addWidget(b);
        }
        auto* bJson = tabelaPrzycisk(QStringLiteral("JSON"), tsEksport);
        bJson->setEnabled(false);
        top->addWidget(bJson);
        top->addStretch(1);
        l->addLayout(top);
        mEksport = new QPlainTextEdit(tsEksport);
        mEksport->setReadOnly(true);
        mEksport->setLineWrapMode(QPlainTextEdit::NoWrap);
        l->addWidget(mEksport, 1);
        auto* bottom = new QHBoxLayout;
        auto* bKopiuj = tabelaPrzycisk(QStringLiteral("Skopiuj do Schowka"), tsEksport);
        auto* bZapisz = tabelaPrzycisk(QStringLiteral("Zapisz do pliku..."), tsEksport);
        bottom->addWidget(bKopiuj);
        bottom->addStretch(1);
        bottom->addWidget(bZapisz);
        l->addLayout(bottom);
        connect(bKopiuj, &QPushButton::clicked, this, [this] { RunHandler([this] { SkopiujDoSchowka(); }); });
        connect(bZapisz, &QPushButton::clicked, this, [this] { RunHandler([this] { ZapiszDoPlikuDialog(); }); });
    }
    pc->addTab(tsEksport, QStringLiteral("Eksport"));

    // 4. current object
    tsObiekt = new QWidget(pc);
    {
        auto* l = new QVBoxLayout(tsObiekt);
        auto* top = new QHBoxLayout;
        auto* bCzytaj = tabelaPrzycisk(QStringLiteral("Przeczytaj bieżący wiersz"), tsObiekt);
        bNastepny = tabelaPrzycisk(QStringLiteral("Następny"), tsObiekt);
        bPoprzedni = tabelaPrzycisk(QStringLiteral("Poprzedni"), tsObiekt);
        bBiezacy = tabelaPrzycisk(QStringLiteral("Bieżący obiekt..."), tsObiekt);
        top->addWidget(bCzytaj);
        top->addStretch(1);
        top->addWidget(bNastepny);
        top->addWidget(bPoprzedni);
        top->addWidget(bBiezacy);
        l->addLayout(top);
        lbObiektInfo = new QLabel(tsObiekt);
        lbObiektInfo->setWordWrap(true);
        lbObiektInfo->setTextInteractionFlags(Qt::TextSelectableByMouse);
        l->addWidget(lbObiektInfo);
        uf = new QPlainTextEdit(tsObiekt);
        uf->setReadOnly(true);
        uf->setTabStopDistance(96);
        l->addWidget(uf, 1);
        connect(bNastepny, &QPushButton::clicked, this, [this] { RunHandler([this] { Nastepny(); }); });
        connect(bPoprzedni, &QPushButton::clicked, this, [this] { RunHandler([this] { Poprzedni(); }); });
        connect(bBiezacy, &QPushButton::clicked, this, [this] { RunHandler([this] { PokazBiezacyObiekt(); }); });
    }
    pc->addTab(tsObiekt, QStringLiteral("Bieżący obiekt"));

    // 5. objects of the rows
    tsCache = new QWidget(pc);
    {
        auto* l = new QVBoxLayout(tsCache);
        auto* top = new QHBoxLayout;
        auto* bXml = tabelaPrzycisk(QStringLiteral("Eksport wybranych obiektów do XML"), tsCache);
        top->addWidget(bXml);
        top->addStretch(1);
        l->addLayout(top);
        // Row n of this table stands for row n of the grid, and EksportujWybrane relies on it.
        // Sorting must therefore stay off, as it is by default in a QTableWidget.
        dg = new QTableWidget(tsCache);
        dg->setSelectionBehavior(QAbstractItemView::SelectRows);
        dg->setSelectionMode(QAbstractItemView::ExtendedSelection);
        dg->setEditTriggers(QAbstractItemView::NoEditTriggers);
        dg->verticalHeader()->setVisible(false);
        dg->verticalHeader()->setDefaultSectionSize(25);
        l->addWidget(dg, 1);
        connect(bXml, &QPushButton::clicked, this, [this] { RunHandler([this] { EksportujWybrane(); }); });
    }
    pc->addTab(tsCache, QStringLiteral("Dane"));

    // bottom bar
    auto* bottom = new QHBoxLayout;
    lbNarzedzia = new QLabel(QStringLiteral("<a href=\"#\">Narzędzia</a>"), this);
    auto* bGotowe = new QPushButton(QStringLiteral("&Gotowe"), this);
    bGotowe->setDefault(true);
    bottom->addWidget(lbNarzedzia);
    bottom->addStretch(1);
    bottom->addWidget(bGotowe);
    lay->addLayout(bottom);
    connect(bGotowe, &QPushButton::clicked, this, &QDialog::accept);

    pmNarzedzia = new QMenu(this);
    pmNarzedzia->addAction(QStringLiteral("Pokaż bieżący obiekt"), this, [this] { RunHandler([this] { PokazBiezacyObiekt(); }); });
    pmNarzedzia->addAction(QStringLiteral("Poprzedni obiekt"), QKeySequence(Qt::CTRL | Qt::Key_Left), this,
                           [this] { RunHandler([this] { Poprzedni(); }); });
    pmNarzedzia->addAction(QStringLiteral("Następny obiekt"), QKeySequence(Qt::CTRL | Qt::Key_Right), this,
                           [this] { RunHandler([this] { Nastepny(); }); });
    pmNarzedzia->addAction(QStringLiteral("Skopiuj informacje do Schowka"), QKeySequence(Qt::CTRL | Qt::Key_C), this,
                           [this] { RunHandler([this] { SkopiujInformacje(); }); });
    pmNarzedzia->addAction(QStringLiteral("Dodaj kolumnę..."), this, [this] { RunHandler([this] { DodajKolumne(); }); });
    pmNarzedzia->addAction(QStringLiteral("Drukuj tabelę"), QKeySequence(Qt::CTRL | Qt::Key_P), this,
                           [this] { RunHandler([this] { DrukujTabele(); }); });
    // the tools' keys work in the whole window, not only while their menu is open
    for (QAction* a : pmNarzedzia->actions())
        if (!a->shortcut().isEmpty()) {
            // A window-wide shortcut needs its action on a widget of this window, hence the second
            // home besides the menu, which is a popup and closed while the user works in the
            // pages.
            a->setShortcutContext(Qt::WindowShortcut);
            addAction(a);
        }
    connect(lbNarzedzia, &QLabel::linkActivated, this, [this] { pmNarzedzia->popup(QCursor::pos()); });

    // Connected after the pages are added: a QTabWidget reports a current page as soon as it gets
    // its first tab, and zmianaZakladki would then run in a half-built window.
    connect(pc, &QTabWidget::currentChanged, this, [this](int i) { RunHandler([this, i] { zmianaZakladki(i); }); });
    // itemChanged comes for changes made by code as well as by the user, and for flags as well as
    // check marks. Both handlers therefore test wypelniam_ before anything else.
    connect(lbStandardowe, &QListWidget::itemChanged, this,
            [this](QListWidgetItem* it) { RunHandler([this, it] { standardowaZmieniona(lbStandardowe->row(it)); }); });
    connect(lbDodatkowe, &QListWidget::itemChanged, this,
            [this](QListWidgetItem* it) { RunHandler([this, it] { dodatkowaZmieniona(lbDodatkowe->row(it)); }); });
}

// Defined here, where TwoxGridExport is a complete type. The header only declares that class, and
// a unique_ptr cannot delete what it holds through a mere declaration.
TeTabela::~TeTabela() = default;

void TeTabela::UstawGrid(TwoxGrid* Grid)
{
    // The window keeps a bare pointer and never deletes the grid, so the grid must outlive the
    // window.
    grid_ = Grid;
    eksporter_ = std::make_unique<TwoxGridExport>(Grid);
}

void TeTabela::showEvent(QShowEvent* e)
{
    TwoxForm::showEvent(e);
    // Qt sends a show event each time a hidden window comes back, and only the first may fill the
    // pages and return to the first tab.
    if (!pokazany_)
        pokazPierwszyRaz();
}

void TeTabela::pokazPierwszyRaz()
{
    // Leaves before pokazany_ is set, so a later show tries again once a grid has been given.
    if (!grid_)
        return;
    const QString name = grid_->NazwaTabeli();
    setWindowTitle(name.isEmpty() ? QStringLiteral("Tabela") : QStringLiteral("Tabela ") + name);
    pc->setCurrentIndex(0);
    lbTabInfo->setText(name);
    lbObiektInfo->setText(QStringLiteral("Bieżący wiersz: %1 z %2").arg(grid_->Row()).arg(grid_->DataRowCount()));
    // What depends on database objects is hidden for a static grid. The tabs are looked up by
    // their page widget and not by number, so adding or moving a tab does not hide the wrong one.
    if (grid_->Static()) {
        infoTekst_ = QStringLiteral("Tabela nie zawiera obiektów z bazy danych.");
        lbTabInfo->setText(name + QLatin1Char('\n') + infoTekst_);
        bBiezacy->setVisible(false);
        pStandardowe->setVisible(false);
        pDodatkowe->setVisible(false);
        pc->setTabVisible(pc->indexOf(tsCache), false);
        pc->setTabVisible(pc->indexOf(tsObiekt), false);
    } else {
        infoTekst_.clear();
    }
    // The limits come from the grid's data rows, as heading rows may lie outside them. With data
    // rows 1 to 5 and row 1 current, only the button for the next row is enabled.
    bPoprzedni->setEnabled(grid_->Row() > grid_->FirstDataRow());
    bNastepny->setEnabled(grid_->Row() < grid_->LastDataRow());
    TWoxBaseObject* obj = grid_->CurrentObject();
    const bool biezacy = !grid_->Static();
    if (biezacy && obj) {
        TWoxStrings props;
        obj->ListProperties(props, plWordLines, QString(), QString());
        uf->setPlainText(props.Text());
        QString text = lbObiektInfo->text();
        // The row line set earlier is wrapped in further lines: the class name before it, then the
        // place in the store, the GUID, the object's name and its stamp. IndexOf counts from zero,
        // so the first object shows as position 1. An object without a store just lacks that line.
        if (auto* c = tabelaWspolny(obj)) {
            if (TBazaX1* store = c->GetBazaX1())
                text += QLatin1Char('\n') + QStringLiteral("Bieżący obiekt z bazy: ") + store->GetNazwaWyswietlana()
                        + QStringLiteral(" pozycja: ") + QString::number(store->IndexOf(c) + 1) + QStringLiteral(" z ")
                        + QString::number(store->Count());
            text = c->ClassName() + QLatin1Char('\n') + text + QLatin1Char('\n') + c->sGUID() + QLatin1Char('\n')
                   + c->GetNazwaObiektu() + QLatin1Char('\n') + c->GetZnacznikText();
        } else {
            text = obj->ClassName() + QLatin1Char('\n') + text;
        }
        lbObiektInfo->setText(text);
    } else {
        uf->setVisible(false);
    }
    // The cast of a null object is null as well, so the tools link is hidden for an empty row and
    // for objects that are not common ones.
    lbNarzedzia->setVisible(biezacy && tabelaWspolny(obj));
    pokazany_ = true;
    WypelnijKolumny();
}

void TeTabela::WypelnijKolumny()
{
    if (!grid_ || grid_->Static())
        return;
    // Setting flags and check marks fires itemChanged. Without this flag the first item added
    // would make standardowaZmieniona write a half-filled list back to the grid and save it.
    wypelniam_ = true;
    lbStandardowe->clear();
    lbDodatkowe->clear();
    // List rows and grid columns drift apart once an untitled or extra column is skipped, so each
    // item carries its column number. With columns 0 to 3 and column 2 untitled, the third item
    // holds 3.
    for (int c = grid_->FirstDataCol(); c <= grid_->LastDataCol(); ++c) {
        const QString caption = grid_->GetColumnHeader(c);
        if (caption.isEmpty() || grid_->IsExtraColumn(c))
            continue;
        auto* it = new QListWidgetItem(caption, lbStandardowe);
        it->setData(Qt::UserRole, c);
        it->setFlags(it->flags() | Qt::ItemIsUserCheckable);
        it->setCheckState(grid_->IsColumnVisible(c) ? Qt::Checked : Qt::Unchecked);
    }
    // An extra column is listed because it is in use, so it starts checked; unchecking it is a
    // request to remove it, which dodatkowaZmieniona handles.
    for (int i = 0; i < grid_->ExtraColumnCount(); ++i) {
        auto* it = new QListWidgetItem(grid_->GetExtraColumnName(i), lbDodatkowe);
        it->setData(Qt::UserRole, i);
        it->setFlags(it->flags() | Qt::ItemIsUserCheckable);
        it->setCheckState(Qt::Checked);
    }
    wypelniam_ = false;
}

void TeTabela::standardowaZmieniona(int)
{
    if (wypelniam_ || !grid_)
        return;
    // Writes back the state of every item and not just the changed one, so the listed columns of
    // the grid match the list before the choice is saved.
    for (int i = 0; i < lbStandardowe->count(); ++i) {
        QListWidgetItem* it = lbStandardowe->item(i);
        grid_->SetColumnVisible(it->data(Qt::UserRole).toInt(), it->checkState() == Qt::Checked);
    }
    grid_->SaveColumnChoices();
}

void TeTabela::dodatkowaZmieniona(int row)
{
    if (wypelniam_ || !grid_ || row < 0)
        return;
    QListWidgetItem* it = lbDodatkowe->item(row);
    if (it->checkState() == Qt::Checked)
        return;
    const QString name = it->text();
    if (Komunikat({QStringLiteral("Czy usunąć tę kolumnę dodatkową?"), tabelaCrLf, name}, 4)) {
        // Accepts line ends with or without CR and writes them back as CR LF. removeAll compares
        // whole lines, so removing "A" leaves "A.B" alone but takes out repeats of "A".
        // WypelnijKolumny then clears the list and deletes the item, so it must not be used after
        // that call.
        QStringList lines = grid_->ExtraColumnsText().split(QRegularExpression(QStringLiteral("\r?\n")), Qt::SkipEmptyParts);
        lines.removeAll(name);
        grid_->SetExtraColumnsText(lines.join(tabelaCrLf));
        grid_->SaveColumnChoices();
        WypelnijKolumny();
    } else {
        // The user refused, so the tick is put back, under the flag so that it is not handled as a
        // new change.
        wypelniam_ = true;
        it->setCheckState(Qt::Checked);
        wypelniam_ = false;
    }
}

void TeTabela::DodajKolumne()
{
    if (!grid_)
        return;
    // A twelfth column can still be added, a thirteenth cannot. The code after these checks relies
    // on MsgErrorAbortJoin not returning: obj is used without another test for null.
    if (grid_->ExtraColumnCount() >= tabelaLimitKolumn)
        MsgErrorAbortJoin({QStringLiteral("Nie możesz dodać więcej kolumn dodatkowych."), tabelaCrLf,
                           QStringLiteral("Limit kolumn dodatkowych wynosi"), tabelaLimitKolumn});
    TWoxBaseObject* obj = grid_->CurrentObject();
    if (!obj)
        MsgErrorAbortJoin({QStringLiteral("Nie można dodać żadnej kolumny!"), tabelaCrLf,
                           QStringLiteral("W tej tabeli nie ma obiektu standardowego.")});
    TWoxStrings props;
    obj->ListProperties(props, plSort | plKeepEmptyFalse, QString(), QString());
    props.Sort();
    // items holds what the user reads and names the matching property names. Both grow in the same
    // pass, and a property without a name is skipped in both, so one index fits either list.
    TWoxStrings items;
    QStringList names;
    for (int i = 0; i < props.Count(); ++i) {
        const QString full = props.Names(i);
        if (full.isEmpty())
            continue;
        const int dot = full.indexOf(QLatin1Char('.'));
        // The name is split at its first dot: "Adres.Miasto" with the value "Gdynia" reads as
        // ADRES Gdynia (Miasto). Empty parts are left out before joining, so a missing value
        // leaves no double blank.
        const QString head = CamelToWords(dot < 0 ? full : full.left(dot)).toUpper();
        const QString value = ShortenText(64, props.ValueFromIndex(i), true, QStringLiteral("\n\r ,.;"), true);
        const QString tail = dot < 0 ? QString() : QLatin1Char('(') + full.mid(dot + 1) + QLatin1Char(')');
        QStringList parts;
        for (const QString& p : {head, value, tail})
            if (!p.isEmpty())
                parts << p;
        items.Add(parts.join(QLatin1Char(' ')));
        names << full;
    }
    if (items.Count() == 0)
        MsgErrorAbortJoin({QStringLiteral("Nie można dodać żadnej kolumny!"), tabelaCrLf,
                           QStringLiteral("Ten obiekt nie ma już żadnych właściwości, które można dodać do listy.")});
    TPickResult r;
    WybierzZListy(&items, obj->ClassName() + QStringLiteral(": Dostępne pola"), QString(), -1, QString(), 0, r);
    // The index is checked as well as Chosen because it is used as a subscript. A new name goes on
    // a line of its own, with no line break in front when it is the first.
    if (r.Chosen && r.Index >= 0 && r.Index < names.size()) {
        const QString text = grid_->ExtraColumnsText();
        grid_->SetExtraColumnsText(text.isEmpty() ? names[r.Index] : text + tabelaCrLf + names[r.Index]);
    }
    grid_->SaveColumnChoices();
    grid_->SetResizePending(true);
    grid_->ClearContents();
    WypelnijKolumny();
}

void TeTabela::Przygotuj(int Rodzaj)
{
    if (!grid_)
        return;
    // The kind is kept beside the lines because BajtyPlikuEksportu picks the encoding by it, so
    // the two must change together.
    rodzaj_ = Rodzaj;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    przygotowany_ = EksportTabeli(*grid_, Rodzaj);
    przygotowano_ = true;
    QApplication::restoreOverrideCursor();
    mEksport->setPlainText(TekstEksportuDoPokazania(przygotowany_, Rodzaj));
}

void TeTabela::SkopiujDoSchowka()
{
    if (!grid_)
        return;
    // the tab-separated form is what a spreadsheet takes from the clipboard
    const QStringList lines = EksportTabeli(*grid_, retTXT);
    // The memo gets plain LF, the clipboard CR LF with one after the last row too. przygotowany_
    // and rodzaj_ are left alone, so a later save still writes the kind last prepared.
    const QString text = lines.join(QLatin1Char('\n'));
    mEksport->setPlainText(text);
    QApplication::clipboard()->setText(lines.join(tabelaCrLf) + tabelaCrLf);
}

void TeTabela::ZapiszDoPliku(const QString& Plik)
{
    // a save before any preparation writes the chosen form, not an empty file
    if (!przygotowano_)
        Przygotuj(rodzaj_);
    QFile f(Plik);
    // When the file cannot be opened the write is not tried, and errorString gives the cause in
    // both cases. Truncating keeps a shorter export from leaving the tail of an older file.
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate) || f.write(BajtyPlikuEksportu(przygotowany_, rodzaj_)) < 0)
        MsgErrorAbortJoin({QStringLiteral("Nie można zapisać pliku"), Plik, f.errorString()});
}

void TeTabela::ZapiszDoPlikuDialog()
{
    // Prepared before the dialog opens, because its title takes the line count and size from the
    // memo. That size is of the shown text in UTF-8 with single LF ends, so the file's own size
    // can differ.
    if (!przygotowano_)
        Przygotuj(rodzaj_);
    const QString klasa = grid_ ? KlasaFormyGrida(*grid_) : QString();
    QString chosen;
    SaveAsDialog(TytulZapisuEksportu(rodzaj_, mEksport->blockCount(), mEksport->toPlainText().toUtf8().size()),
                 NazwaPlikuEksportu(klasa, rodzaj_), FiltrPlikuEksportu(rodzaj_), false, false, chosen);
    ZapiszDoPliku(chosen);
}

void TeTabela::PokazBiezacyObiekt()
{
    if (!grid_)
        return;
    if (auto* c = tabelaWspolny(grid_->CurrentObject()))
        c->PokazObiekt();
}

void TeTabela::Poprzedni()
{
    // Tested here although the button may be disabled, since the menu entry and its shortcut reach
    // this method without the button. The first data row is a stop, with no jump to the last.
    if (grid_ && grid_->Row() > grid_->FirstDataRow())
        grid_->SetRow(grid_->Row() - 1);
}

void TeTabela::Nastepny()
{
    if (grid_ && grid_->Row() < grid_->LastDataRow())
        grid_->SetRow(grid_->Row() + 1);
}

void TeTabela::SkopiujInformacje() { CopyToClipboard(infoTekst_ + tabelaCrLf + lbObiektInfo->text()); }

void TeTabela::DrukujTabele()
{
    if (grid_)
        grid_->DrukujTabele(grid_->NazwaTabeli(), 1);
}

void TeTabela::zmianaZakladki(int index)
{
    // The print view is built on the first visit and kept in wydruk, while the data table is
    // filled anew on each visit and so follows changes in the grid.
    QWidget* page = pc->widget(index);
    if (page == tsTabela && !wydruk && grid_)
        wydruk = TeTabela_Wydruk::Osadz(tsTabela, grid_);
    else if (page == tsCache)
        PokazDane();
}

void TeTabela::PokazDane()
{
    if (!grid_)
        return;
    // clear drops items and headings but not the size, so both counts are set again. Three columns
    // come before those of the grid, which puts grid column 0 in column 3. All grid rows are
    // listed, not only data rows, to keep the row numbers equal.
    dg->clear();
    dg->setRowCount(grid_->RowCount());
    dg->setColumnCount(grid_->ColCount() + 3);
    QStringList heads{QStringLiteral("Lp."), QStringLiteral("Object"), QStringLiteral("stamp")};
    for (int c = 0; c < grid_->ColCount(); ++c)
        heads << grid_->GetColumnHeader(c);
    dg->setHorizontalHeaderLabels(heads);
    for (int r = 0; r < grid_->RowCount(); ++r) {
        TWoxBaseObject* obj = grid_->GetObject(r);
        dg->setItem(r, 0, new QTableWidgetItem(QString::number(r + 1)));
        dg->setItem(r, 1, new QTableWidgetItem(obj ? obj->ClassName() : QStringLiteral("nil")));
        dg->setItem(r, 2, new QTableWidgetItem(obj ? DateTimeToISO(1, obj->Znacznik().Stamp) : QStringLiteral("nil")));
        for (int c = 0; c < grid_->ColCount(); ++c)
            dg->setItem(r, c + 3, new QTableWidgetItem(grid_->GetCellText(c, r, true)));
    }
    dg->resizeColumnsToContents();
    // Caps each column at about a quarter of the visible width, so one long text cannot push the
    // others out of view: 800 pixels give a limit of 204.
    const int cap = dg->viewport()->width() / 4 + 4;
    for (int c = 0; c < dg->columnCount(); ++c)
        if (dg->columnWidth(c) > cap)
            dg->setColumnWidth(c, cap);
}

void TeTabela::EksportujWybrane()
{
    if (!grid_)
        return;
    QList<TWoxBaseObject*> objects;
    QSet<int> rows;
    // The selection lists cells, not rows: two rows in a table of eight columns give 16 indexes,
    // which the set folds into two. A set has no order, so the rows are sorted to export from top
    // to bottom.
    for (const QModelIndex& i : dg->selectionModel()->selectedIndexes())
        rows.insert(i.row());
    QList<int> sorted(rows.begin(), rows.end());
    std::sort(sorted.begin(), sorted.end());
    // Rows without an object are dropped, so the number in the question counts objects and may be
    // smaller than the number of selected rows.
    for (int r : sorted)
        if (TWoxBaseObject* o = grid_->GetObject(r))
            objects << o;
    if (objects.isEmpty()) {
        Komunikat({QStringLiteral("Eksport nie jest możliwy."), tabelaCrLf, QStringLiteral("Nie zaznaczono obiektów w tabeli!")});
        return;
    }
    const QString question = QStringLiteral("Czy wyeksportować wskazane obiekty do formatu XML?");
    // The user confirms twice, first the count and then the count with the folder, and nothing is
    // written before the second yes.
    if (!Komunikat({question, tabelaCrLf, QStringLiteral("Ilość obiektów:"), objects.size()}, 4))
        return;
    QString folder;
    SelectFolder(TWoxFolder::GetPath(folderKindXml), QStringLiteral("Folder"), folder);
    if (!Komunikat({question, tabelaCrLf, QStringLiteral("Ilość obiektów:"), objects.size(), tabelaCrLf, QStringLiteral("Folder:"), folder}, 4))
        return;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    const TWynikEksportuObiektow w = EksportujObiektyDoXML(objects, folder);
    QApplication::restoreOverrideCursor();
    Komunikat({QStringLiteral("Zakończyłem eksport."), tabelaCrLf, QStringLiteral("Ilość plików:"), w.Plikow, tabelaCrLf,
               QStringLiteral("Łączny rozmiar:"), SizeText(1, QLatin1Char(' '), w.Rozmiar)});
    // failures are reported, not swallowed: the user must know which files are missing
    if (!w.Bledy.isEmpty())
        MsgErrorAbortJoin({QStringLiteral("Nie wszystkie obiekty zostały wyeksportowane."), tabelaCrLf, w.Bledy.join(tabelaCrLf)});
}

bool TeTabela::Pokaz(TwoxGrid* Grid)
{
    if (!Grid)
        AbortMsg();
    // exec blocks until the window closes, so the grid need only live through this call. A false
    // result means the window was not accepted, not that the column changes were taken back.
    TeTabela w(nullptr);
    w.UstawGrid(Grid);
    return w.exec() == QDialog::Accepted;
}
