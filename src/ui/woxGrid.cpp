/*
 * Shows a list of objects as a table whose texts are written by a row callback, and lets the user
 * sort, edit, print and delete them. Fill and FillStatic lead to SetList, which copies the object
 * pointers into list_ and sets the row count. Cells ask GetRowFor for a row of texts, which is
 * written once and kept by the object until dropped. Changes are wrapped in BeginUpdate and
 * EndUpdate, and the outermost end does the postponed layout. Column choices are kept in the
 * registry under the class of the owning window.
 */
#include "ui/woxGrid.h"

#include "core/woxClasses.h"
#include "core/woxDane.h"
#include "core/woxDaneTeksty.h"
#include "core/woxDefs.h"
#include "core/woxGly.h"
#include "core/woxHTML.h"
#include "core/woxISOdate.h"
#include "core/woxJednostki.h"
#include "core/woxJoin.h"
#include "core/woxNazwyKlas.h"
#include "core/woxKwoty.h"
#include "core/woxOdmiana.h"
#include "core/woxReg.h"
#include "core/woxStream.h"
#include "core/woxTeksty.h"
#include "core/woxUtils.h"
#include "platform/MessageBoxes.h"
#include "ui/woxForm.h"
#include "ui/woxHtml.h"
#include "ui/woxMenus.h"
#include "ui/woxMessageCore.h"

#include <QFontInfo>
#include <QAction>
#include <QCheckBox>
#include <QCollator>
#include <QDialog>
#include <QDialogButtonBox>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QPainter>
#include <QPlainTextEdit>
#include <QTimer>
#include <QVBoxLayout>
#include <algorithm>
#include <cmath>
#include <functional>

namespace {

const QColor kGridDarkBlue(32, 114, 174);
const QColor kGridLightBlue(197, 230, 254);
const QColor kGridBandGrey(249, 249, 249);
const QColor kGridUpdateGrey(242, 242, 242);
const QColor kGridAlertRed(203, 63, 26);
const QString kGridEmptyText = QStringLiteral("Ta lista jest pusta.");
const QString kGridCrLf = QStringLiteral("\r\n");
// Lists longer than this get their footer sums after the first screen.
constexpr int kGridDeferredSums = 1000;

// Maps an object to the grid it is being edited from. EditSelected keeps an entry for as long as
// the editor runs, EditedFrom reads it, and the grid's destructor removes what still points at it.
QHash<const TWoxBaseObject*, TwoxGrid*>& gridEditedObjects()
{
    static QHash<const TWoxBaseObject*, TwoxGrid*> map;
    return map;
}

bool gridDefaultSortDialog(const QString& title, const QStringList& options, QList<bool>& ticks)
{
    QDialog dialog;
    dialog.setWindowTitle(title);
    auto* layout = new QVBoxLayout(&dialog);
    QList<QCheckBox*> boxes;
    for (const QString& option : options) {
        auto* box = new QCheckBox(option, &dialog);
        layout->addWidget(box);
        boxes << box;
    }
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, &dialog);
    QObject::connect(buttons, &QDialogButtonBox::accepted, &dialog, &QDialog::accept);
    QObject::connect(buttons, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
    layout->addWidget(buttons);
    if (dialog.exec() != QDialog::Accepted)
        return false;
    // The ticks are replaced only after acceptance and follow the order of the options, because
    // the caller reads them by position.
    ticks.clear();
    for (QCheckBox* box : boxes)
        ticks << box->isChecked();
    return true;
}

QColor gridDivide(const QColor& c, double factor)
{
    // A factor above 1 darkens: 249 / 1.05 is 237.1 and gives 237. The cap at 255 matters for a
    // factor below 1, which would brighten past the range.
    auto ch = [&](int v) { return qMin(255, int(std::lround(v / factor))); };
    return QColor(ch(c.red()), ch(c.green()), ch(c.blue()));
}

QStringList gridSplitItems(QString text)
{
    // Semicolons, tabs and line ends all separate items, and empty parts are dropped, so a CR LF
    // pair leaves no blank item between two lines.
    text.replace(QLatin1Char(';'), QLatin1Char('\n'));
    text.replace(QLatin1Char('\t'), QLatin1Char('\n'));
    text.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    return text.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
}

qint32 gridStoredSize(TWoxBaseObject* obj)
{
    // Only a registered class has a stored form.
    if (!IsClassRegistered(&obj->ClassType()))
        return 0;
    // The object is written to a stream merely to learn its length; a failure counts as size 0,
    // since the caller only records the number.
    try {
        TwoxStream stream;
        stream.WriteObject(obj);
        return qint32(stream.Size());
    } catch (...) {
        return 0;
    }
}

// The error box through the program's message interface, then the silent cancel: the action
// that asked ends, whether or not the main window exists yet.
[[noreturn]] void gridRefuse(const WoxValues& values)
{
    const QString text = JoinValues(QStringLiteral(" "), values);
    BoxMessageHook(text, nullptr);
    platform::MessageRequest request;
    request.kind = platform::MessageKind::Error;
    request.text = text;
    platform::showMessage(request);
    throw EAbort(text);
}

// A header that names the row-number column: "lp", "Lp.", "l.p.". A "-" is no such name: it
// heads a column of row titles as well (the lump-sum month's sums).
bool gridNumberingHeader(const QString& header)
{
    // The markup, the case and one closing full stop are removed before the compare: "Lp." becomes
    // "lp" and "L.P." becomes "l.p".
    QString h = T_WoxGrid::PlainMarkupText(header).trimmed().toLower();
    if (h.endsWith(QLatin1Char('.')))
        h.chop(1);
    return h == QLatin1String("lp") || h == QLatin1String("l.p");
}

TWoxBaseObject* gridAsObject(T_WoxBaseObject* item)
{
    // The result is null for an empty entry and also for an item that is not a TWoxBaseObject, so
    // callers need a single check.
    return dynamic_cast<TWoxBaseObject*>(item);
}

} // namespace

std::function<bool(const QString&, const QStringList&, QList<bool>&)> TwoxGrid::SortDialogHook = gridDefaultSortDialog;
// These hooks start empty, and the grid tests each of them before the call; the features behind
// them have a fallback or do nothing until one is set.
std::function<int(TwoxGrid*, const QString&, const QString&, int)> TwoxGrid::TablePrintHook;
std::function<QString()> TwoxGrid::IdentityNameHook;
std::function<TSynchronizujMnie(TWoxBaseObject*)> TwoxGrid::SynchronizujHook;
std::function<T_woxList*(int)> TwoxGrid::StoreByNumberHook;
std::function<QString(int)> TwoxGrid::StoreFileNameHook;

TwoxGrid::TwoxGrid(QWidget* parent) : T_WoxGrid(parent)
{
    SetFixedCols(1);
    SetFixedRows(1);
    SetFixedFooters(1);
    SetFixedRightCols(0);
    widths_ = QVector<int>(ColCount(), 0);
    SetReady(true);
}

TwoxGrid::~TwoxGrid()
{
    // Set before all else: from here on OwnerClassName answers from its stored name, and layout,
    // measuring and painting return at once.
    destroying_ = true;
    TMoznaZapisacKolumny rec;
    MayWriteColumns(rec);
    // The column choices go to the registry while the grid still has its columns. An exception
    // must not leave a destructor, so a failed save is dropped.
    if (rec.MayWrite) {
        try {
            SaveColumnChoices();
        } catch (...) {
        }
    }
    delete menu_;
    menu_ = nullptr;
    // An editor may still be open on an object of this grid; without this step EditedFrom would
    // return a pointer to a destroyed grid.
    for (auto it = gridEditedObjects().begin(); it != gridEditedObjects().end();) {
        if (it.value() == this)
            it = gridEditedObjects().erase(it);
        else
            ++it;
    }
    // The rows go first, because dropAllRows calls into the objects, which the next step may
    // delete.
    dropAllRows();
    if (ownsItems_) {
        const QList<T_WoxBaseObject*> own = list_.Items();
        // The list is emptied before the objects are deleted, so nothing that runs during the
        // deletion finds a dead pointer in it.
        list_.Items().clear();
        qDeleteAll(own);
    }
    // The shown list only points at objects that their store owns and may already have freed:
    // it is emptied without touching them.
    list_.Items().clear();
}

// ---- Options ----

void TwoxGrid::SetMultiselect(bool value)
{
    multiselect_ = value;
    SetRangeSelect(value);
}

void TwoxGrid::SetColorBands(bool value)
{
    colorBands_ = value;
    InvalidateGrid();
}

void TwoxGrid::SetMinColWidth(int value)
{
    if (value == minColWidth_)
        return;
    // Just the pending mark is set here; the columns are measured at the next layout or at the end
    // of an update.
    minColWidth_ = value;
    SetRecalcColsPending(true);
}

void TwoxGrid::SetMaxColWidth(int value)
{
    if (value == maxColWidth_)
        return;
    maxColWidth_ = value;
    SetRecalcColsPending(true);
}

void TwoxGrid::SetDefaultOptions()
{
    BeginUpdate(QStringLiteral("ustaw opcje"));
    SetGridLineWidth(0);
    SetWiecejSwiatla(true);
    selectionColor_ = QColor(197, 230, 254);
    selectionTextColor_ = QColor(0, 0, 0);
    // A minimum set beforehand is kept; the 32 serves a grid that has none.
    if (minColWidth_ == 0)
        minColWidth_ = 32;
    SetDefaultColWidth(minColWidth_);
    SetFixedColWidth(minColWidth_);
    SetDefaultRowHeight(31);
    SetFixedRowHeight(27);
    colorBands_ = true;
    // Columns below ownColumns_ belong to the grid and those from it on are added by the user. The
    // loading of extra columns at the end of this method relies on that border.
    ownColumns_ = int(ColumnHeaders().size());
    SetResizePending(true);
    EndUpdate(QStringLiteral("ustaw opcje"));
    TMoznaZapisacKolumny rec;
    MayWriteColumns(rec);
    if (rec.MayWrite) {
        // Extra columns are read before the hidden ones: they settle the column count, and the
        // hiding then works on the finished set of columns.
        LoadExtraColumns();
        LoadHiddenColumns();
    }
}

void TwoxGrid::InitOptions()
{
    SetFixedCols(1);
    SetFixedRows(1);
    SetFixedFooters(1);
    SetRangeSelect(multiselect_);
}

void TwoxGrid::Loaded()
{
    // The column count has to match the headers before the options are set, because the saved
    // choices read there are checked against both.
    if (!ColumnHeaders().isEmpty() && ColCount() != ColumnHeaders().size())
        SetColCount(int(ColumnHeaders().size()));
    SetDefaultOptions();
    if (Static())
        FillStatic(0, nullptr, nullptr, 0, false);
    SetReady(true);
}

void TwoxGrid::ColumnHeadersChanged()
{
    // Headers given at run time never change the column count.
}

// ---- Trace ----

void TwoxGrid::SetInfoText(const QString& text)
{
    if (text == infoText_)
        return;
    infoText_ = text;
    if (infoLabel_) {
        infoLabel_->setVisible(!text.isEmpty());
        infoLabel_->setText(text);
        // Painted at once, since a long fill does not return to the event loop, which would
        // otherwise show the text only after the work is over.
        infoLabel_->repaint();
    }
    // Lines written during an update are indented with a tab, so the memo shows which steps belong
    // to it.
    if (infoMemo_ && !text.isEmpty())
        infoMemo_->appendPlainText(IsUpdating() ? QStringLiteral("\t") + text : text);
}

void TwoxGrid::SetInfoLabel(QLabel* label) { infoLabel_ = label; }

void TwoxGrid::SetInfoMemo(QPlainTextEdit* memo)
{
    infoMemo_ = memo;
    if (memo)
        memo->clear();
}

void TwoxGrid::trace(const QString& text) { SetInfoText(text); }

// ---- Update nesting ----

void TwoxGrid::BeginUpdate(const QString& reason)
{
    // Only the outermost call notes the current entry; in a nested one the list may already be
    // half changed.
    if (UpdateDepth() == 0) {
        // Only the entry's address is kept: the list may be about to be replaced because its
        // objects are already gone, so the entry is never read as an object here.
        updateObject_ = currentEntry();
        hadUpdateObject_ = updateObject_ != nullptr;
    }
    trace(JoinScalarValues({QStringLiteral("UPDATE BEGIN"), objectName(), QStringLiteral(" · "), UpdateDepth(),
                            QStringLiteral("-"), reason}));
    IncUpdateDepth();
}

void TwoxGrid::EndUpdate(const QString& reason)
{
    // Each BeginUpdate needs its EndUpdate, also when a step fails in between; otherwise the depth
    // stays above zero and the grid goes on painting its grey update state.
    DecUpdateDepth();
    trace(JoinScalarValues({QStringLiteral("UPDATE END"), objectName(), QStringLiteral(" · "), UpdateDepth(),
                            QStringLiteral("-"), reason}) + kGridCrLf);
    if (UpdateDepth() > 0)
        return;
    // Resize does both recalculations itself, so the separate ones run only without it. They get
    // false because true would open a further update, whose end would come back into this method.
    if (IsResizePending())
        Resize();
    else {
        if (IsRecalcRowsPending())
            RecalcRows(false);
        if (IsRecalcColsPending())
            RecalcCols(false);
    }
    if (hadUpdateObject_) {
        // Only a pointer compare: the object may be gone from the list by now.
        const int i = int(list_.Items().indexOf(updateObject_));
        const int row = i < 0 ? -1 : RowOfDataIndex(i);
        if (row >= 0 && row != Row())
            FocusCell(qMax(Col(), FirstDataCol()), row, true);
        hadUpdateObject_ = false;
        updateObject_ = nullptr;
    }
    // A list that became shorter can leave the current cell outside the data. It is brought back
    // to the nearest data cell: with ten data rows under one header row, row 15 becomes 10 and row
    // 0 becomes 1.
    int row = Row(), col = Col();
    if (row < FirstDataRow())
        row = FirstDataRow();
    else if (row > LastDataRow())
        row = LastDataRow();
    if (col < FirstDataCol())
        col = FirstDataCol();
    else if (col > LastDataCol())
        col = LastDataCol();
    if ((row != Row() || col != Col()) && row >= 0 && col >= 0)
        FocusCell(col, row, true);
    SetInfoText(QString());
    ResetRecalcCounters();
    InvalidateGrid();
}

// ---- Filling ----

void TwoxGrid::Fill(const TwoxClass* klasa, TwoxObjectList* list, TwoxGridRowProc rowProc, int sortKind, bool descending)
{
    // The outer update holds back the layout of the nested SetList, so rows and columns are worked
    // out once at the end.
    BeginUpdate(QStringLiteral("Fill sg"));
    SetFixedRows(1);
    SetFixedCols(1);
    SetFixedRightCols(0);
    SetFixedFooters(1);
    FillList(klasa, list, std::move(rowProc), sortKind, descending);
    // This mark is what allows sorting from the header; FillStatic does not set it.
    filled_ = true;
    SetResizePending(true);
    EndUpdate(QStringLiteral("Fill sg"));
    // The click and the panels come after the update has ended, so their handlers meet a finished
    // grid with a valid current row.
    FireClick();
    NotifyPanels();
}

void TwoxGrid::FillList(const TwoxClass* klasa, TwoxObjectList* list, TwoxGridRowProc rowProc, int sortKind,
                        bool descending)
{
    InitOptions();
    klasa_ = klasa;
    rowProc_ = std::move(rowProc);
    ColumnHeadersChanged();
    // Sort kind 0 keeps the order of the list as given.
    if (sortKind != 0 && list) {
        if (!list->IsPlainList()) {
            // A store keeps its own order: the sorted copy is what the grid shows.
            TwoxObjectList copy;
            for (int i = 0; i < list->Count(); ++i)
                copy.Add(list->GetItem(i));
            copy.SortByKind(sortKind, descending ? 1 : 0);
            // SetList takes just the item pointers out of the copy, so the copy may end with this
            // block.
            SetList(&copy);
            return;
        }
        // A plain list is sorted in place, so the caller's own list has the new order afterwards
        // too.
        list->SortByKind(sortKind, descending ? 1 : 0);
    }
    SetList(list);
}

void TwoxGrid::SetList(TwoxObjectList* list)
{
    BeginUpdate(QStringLiteral("set lista"));
    QList<T_WoxBaseObject*>& items = list_.Items();
    // Passing the grid's own list means a refresh: the entries stay and only the filter and the
    // rows below are done again. Any other list replaces the entries, and null leaves the grid
    // empty.
    if (list != &list_) {
        if (ownsItems_) {
            // The rows are dropped while their objects are alive. The ownership mark is cleared as
            // well, because the incoming objects belong to somebody else until FillStatic says
            // otherwise.
            dropAllRows();
            const QList<T_WoxBaseObject*> own = items;
            items.clear();
            qDeleteAll(own);
            ownsItems_ = false;
        }
        items.clear();
        if (list) {
            items.reserve(list->Count());
            for (int i = 0; i < list->Count(); ++i)
                items.append(list->GetItem(i));
            trace(QStringLiteral("LISTA ") + QString::number(list->Count()));
        }
    }
    QList<T_WoxBaseObject*> kept;
    kept.reserve(items.size());
    // Empty entries and objects marked as deleted fall out here, the latter unless the grid is set
    // to show them. This is how a refresh makes deleted objects disappear.
    for (T_WoxBaseObject* item : items) {
        if (!item || (item->GetUsuniety() && !pokazujUsuniete_))
            continue;
        kept.append(item);
    }
    items = kept;
    // The kept texts go too, so the row callback writes every shown row afresh from the present
    // state of its object.
    dropAllRows();
    // At least one data row is kept even for an empty list: with one header and one footer row, no
    // objects give 3 rows and ten give 12.
    const int rows = FixedRows() + qMax(1, int(items.size())) + FixedFooters();
    SetRowCount(rows);
    SetRecalcRowsPending(true);
    trace(QStringLiteral("Wypełnij ") + QString::number(RowCount()));
    EndUpdate(QStringLiteral("set lista"));
}

void TwoxGrid::FillStatic(int rowCount, const QStringList* headers, TwoxGridRowProc rowProc, int maxCol, bool sumujStatic)
{
    BeginUpdate(QStringLiteral("Fill sg bez"));
    TwoxObjectList rows;
    // Each row gets an object of its own, although it holds no data, because rows of text are kept
    // by object.
    for (int i = 0; i < rowCount; ++i)
        rows.Add(new TWoxStaticRow(this));
    SetStatic(true);
    SetSumujStatic(sumujStatic);
    if (headers) {
        QStringList h = *headers;
        // The grid numbers the rows in its own first column: a caller's own numbering header
        // stands for that column, else every header would sit one place right of its cells.
        if (!h.isEmpty() && gridNumberingHeader(h.first()))
            h.removeFirst();
        // Given "Lp." and "Nazwa", the headers become "Lp" and "Nazwa"; given "Nazwa" and "Kwota",
        // they become "Lp", "Nazwa" and "Kwota".
        h.prepend(QStringLiteral("Lp"));
        // The stretched column cannot lie past the last one: with three headers a request for
        // column 5 becomes 2.
        SetMaxCol(qMin(maxCol, int(h.size()) - 1));
        SetColCount(int(h.size()));
        SetColumnHeaders(h);
        ownColumns_ = int(h.size());
        // The new headers replace the whole set of columns, so names of extra columns from before
        // no longer stand for any.
        extraNames_.clear();
    } else {
        ownColumns_ = int(ColumnHeaders().size());
    }
    SetFixedRows(1);
    SetFixedCols(1);
    SetFixedRightCols(0);
    // Without a callback the grid's own GetTargetGrid writes the rows.
    if (!rowProc)
        rowProc = [this](T_WoxGrid* g, TWoxBaseObject* o, int r, TwoxFakeRow* row) { GetTargetGrid(g, o, r, row); };
    // The grid owns the rows from here; the old ones go when the list is replaced.
    FillList(&TWoxStaticRow::StaticClass(), &rows, std::move(rowProc), 0, false);
    // Set only after FillList: the SetList inside it frees the previous static rows and clears
    // this mark, so setting it earlier would delete the wrong objects or lose the ownership.
    ownsItems_ = true;
    SetResizePending(true);
    EndUpdate(QStringLiteral("Fill sg bez"));
    FireClick();
    NotifyPanels();
}

bool TwoxGrid::AddObjectFirst(TWoxBaseObject* obj)
{
    if (!obj)
        return false;
    bool added = false;
    // An object already in the list is not added again, just selected, and the result is then
    // false.
    if (!list_.Items().contains(obj)) {
        list_.Items().prepend(obj);
        SetList(&list_);
        added = true;
    }
    SelectObject(obj);
    return added;
}

void TwoxGrid::InsertEmptyRows(int ARow, int count)
{
    const int at = qBound(0, DataIndex(ARow), int(list_.Items().size()));
    for (int i = 0; i < count; ++i)
        list_.Items().insert(at, nullptr);
    SetList(&list_);
}

void TwoxGrid::ClearRowCache()
{
    dropAllRows();
    for (auto& item : list_.Items())
        item = nullptr;
    SetResizePending(true);
    InvalidateGrid();
}

void TwoxGrid::FireClick()
{
    // The sender is null here, unlike after a move of the current cell, so a handler must not rely
    // on it. Its exceptions are swallowed, because a failing handler should not break off the
    // fill.
    if (OnClick) {
        try {
            OnClick(nullptr);
        } catch (...) {
        }
    }
}

// ---- Rows ----

void TwoxGrid::forgetRow(TwoxFakeRow* row)
{
    // The sums were worked out from rows like this one, so they are no longer valid. The entry is
    // removed only while it still holds this very row, since a newer row of the same object may
    // have taken its place.
    footerValid_ = false;
    auto it = rows_.find(row->Obj);
    if (it != rows_.end() && it.value() == row)
        rows_.erase(it);
}

void TwoxGrid::dropAllRows()
{
    footerValid_ = false;
    // The map is copied and cleared first, and OnFree is taken off each row, so that giving up the
    // rows does not call forgetRow and change the map under the loop.
    const QHash<const TWoxBaseObject*, TwoxFakeRow*> rows = rows_;
    rows_.clear();
    for (auto it = rows.begin(); it != rows.end(); ++it) {
        it.value()->OnFree = nullptr;
        const_cast<TWoxBaseObject*>(it.key())->SetFakeRow(nullptr);
    }
}

void TwoxGrid::RunRowProc(TWoxBaseObject* obj, int ARow, TwoxFakeRow* row)
{
    ++rowProcCalls_;
    rowProc_(this, obj, ARow, row);
}

TwoxFakeRow* TwoxGrid::GetRowFor(TWoxBaseObject* obj, int ARow)
{
    if (!obj)
        return nullptr;
    // An object holds one such row at a time. When another grid has put its own there, this test
    // fails and the row is written again for this grid.
    if (obj->IsFakeRowOf(this)) {
        if (TwoxFakeRow* cached = rows_.value(obj))
            return cached;
    }
    auto row = std::make_unique<TwoxFakeRow>(this, obj, ARow);
    TwoxFakeRow* raw = row.get();
    raw->SetStarted(Now());
    if (rowProc_) {
        try {
            RunRowProc(obj, ARow, raw);
        } catch (...) {
            // What was written before the failure stays in the row.
        }
    }
    // A clock value of 0 is replaced with 1, so a finished row is never left with a zero time.
    raw->SetFinished(Now() != 0 ? Now() : 1);
    // The object owns the row from here, and the map keeps a plain pointer to it. The map is
    // filled after the hand-over, so an older row going away at this point cannot take the new
    // entry with it.
    obj->SetFakeRow(std::move(row));
    raw->OnFree = [this](TwoxFakeRow* r) { forgetRow(r); };
    rows_.insert(obj, raw);
    return raw;
}

TwoxFakeRow* TwoxGrid::GetRow(int ARow, std::unique_ptr<TwoxFakeRow>& holder)
{
    if (TWoxBaseObject* obj = GetObject(ARow))
        return GetRowFor(obj, ARow);
    // A row without an object has nobody to keep it, so the caller's holder owns it and the result
    // is valid only as long as that holder. The callback runs with a null object here, and its
    // exceptions are not caught.
    holder = std::make_unique<TwoxFakeRow>(this, nullptr, ARow);
    if (rowProc_)
        RunRowProc(nullptr, ARow, holder.get());
    return holder.get();
}

void TwoxGrid::PutRow(T_WoxGrid* grid, TWoxBaseObject* obj, int, TwoxFakeRow* row)
{
    if (!obj || !OnPutProc)
        return;
    // The reverse of the row callback: each data column gets a cell, the handler fills it and
    // Commit finishes it before the next column starts.
    for (int c = FirstDataCol(); c <= LastDataCol(); ++c) {
        TwoxFakeCell cell(obj, c, row, grid);
        OnPutProc(this, obj, c, &cell);
        cell.Commit();
    }
}

// ---- Objects ----

T_WoxBaseObject* TwoxGrid::currentEntry() const
{
    const int row = Row();
    if (row < FirstDataRow() || row > LastDataRow())
        return nullptr;
    // The entry is returned as a bare pointer, without the cast that GetObject makes. A dynamic
    // cast reads the object, and this entry may already be freed.
    const int index = DataIndex(row);
    const QList<T_WoxBaseObject*>& items = const_cast<TwoxGridObjects&>(list_).Items();
    return index >= 0 && index < items.size() ? items[index] : nullptr;
}

TWoxBaseObject* TwoxGrid::GetObject(int ARow) const
{
    // Header and footer rows have no object, nor has the blank row of an empty list, so callers
    // must expect null.
    if (ARow < FirstDataRow() || ARow > LastDataRow())
        return nullptr;
    const int index = DataIndex(ARow);
    const QList<T_WoxBaseObject*>& items = const_cast<TwoxGridObjects&>(list_).Items();
    if (index < 0 || index >= items.size())
        return nullptr;
    return gridAsObject(items[index]);
}

void TwoxGrid::SetObject(int ARow, TWoxBaseObject* obj)
{
    const int index = DataIndex(ARow);
    if (ARow < FirstDataRow() || ARow > LastDataRow() || index >= list_.Items().size())
        return;
    // The former entry is neither freed nor told; only the pointer in the list changes.
    list_.Items()[index] = obj;
}

int TwoxGrid::RowOfObject(TWoxBaseObject* obj) const
{
    if (!obj)
        return -1;
    const int i = int(const_cast<TwoxGridObjects&>(list_).Items().indexOf(obj));
    return i < 0 ? -1 : RowOfDataIndex(i);
}

void TwoxGrid::SelectObject(TWoxBaseObject* obj)
{
    const int row = RowOfObject(obj);
    // An object that is not in the list moves the focus to the first data row, and the current
    // column is kept unless it lies in the fixed part.
    FocusCell(qMax(Col(), FirstDataCol()), row < 0 ? FirstDataRow() : row, true);
}

QList<TWoxBaseObject*> TwoxGrid::SelectedObjects()
{
    QList<TWoxBaseObject*> result;
    if (!multiselect_) {
        if (TWoxBaseObject* obj = CurrentObject())
            result << obj;
        return result;
    }
    // The selection is cut to the data rows, but a blank row among them still adds a null entry,
    // so users of the result have to check each one.
    for (int r = qMax(FirstDataRow(), SelectionTop()); r <= qMin(LastDataRow(), SelectionBottom()); ++r)
        result << GetObject(r);
    return result;
}

TwoxGridCellType TwoxGrid::GetCellType(int ACol, int ARow) const
{
    // Rows are tested before columns, so a corner counts as header or footer: cell 0, 0 is
    // gcHeader, not gcRowHeader.
    if (ARow < FirstDataRow())
        return gcHeader;
    if (ARow > LastDataRow())
        return gcFooter;
    if (ACol < FirstDataCol())
        return gcRowHeader;
    if (ACol > LastDataCol())
        return gcRowFooter;
    return gcCell;
}

bool TwoxGrid::IsFixedCell(int ACol, int ARow) const
{
    return ARow < FirstDataRow() || ARow > LastDataRow() || ACol < FirstDataCol() || ACol > LastDataCol();
}

// ---- Texts ----

QString TwoxGrid::GetCellText(int ACol, int ARow, bool Plain)
{
    QString text;
    // While an update runs, the top left corner shows the number of rows instead of its header.
    if (IsUpdating() && ACol == 0 && ARow == 0 && FixedRows() > 0 && FixedCols() > 0) {
        text = QString::number(RowCount());
    } else {
        switch (GetCellType(ACol, ARow)) {
        case gcCell:
            if (TWoxBaseObject* obj = GetObject(ARow); obj && rowProc_) {
                // A row that cannot be written shows "*ERR" in its cells instead of stopping the
                // paint.
                try {
                    TwoxFakeRow* row = GetRowFor(obj, ARow);
                    text = Plain ? row->GetText(ACol) : row->GetRawText(ACol);
                } catch (...) {
                    text = QStringLiteral("*ERR");
                }
            }
            break;
        case gcHeader: text = GetColumnHeader(ACol).toUpper(); break;
        case gcFooter: text = FooterText(ACol); break;
        case gcRowHeader:
            if (ARow < FirstDataRow())
                text = QStringLiteral("#");
            else if (GetObject(ARow))
                text = QString::number(ARow) + QLatin1Char('.');
            break;
        case gcRowFooter: break;
        }
    }
    text.replace(kGridCrLf, QStringLiteral(" "));
    if (Plain)
        text = HtmlToPlainText(text);
    // The handler comes last and sees the finished text of any kind of cell, so what it writes is
    // what gets shown, and measured too.
    if (OnGetCellDisplayText)
        OnGetCellDisplayText(this, ACol, ARow, text);
    return text;
}

QString TwoxGrid::FooterText(int ACol)
{
    if (!rowProc_ || (Static() && !SumujStatic()))
        return {};
    if (footerValid_ && footerCache_.contains(ACol))
        return footerCache_.value(ACol);
    // A change of rows only lowers the flag; the old sums are thrown away here, at the first
    // question after it.
    if (!footerValid_) {
        footerCache_.clear();
        footerValid_ = true;
    }
    // A long list shows its first screen before the sums, which write every row: the paint
    // leaves the footer to the next pass of the event loop.
    if (painting_ && list_.Items().size() > kGridDeferredSums) {
        // One timer serves the whole footer, however many cells ask during the paint. When it
        // fires no cell is being painted, so the sums are really worked out, and ClearContents
        // then has the footer rows painted again. A list of exactly 1000 objects is still summed
        // at once.
        if (!footerScheduled_) {
            footerScheduled_ = true;
            QTimer::singleShot(0, this, [this] {
                footerScheduled_ = false;
                for (int c = 0; c < ColCount(); ++c)
                    FooterText(c);
                ClearContents();
            });
        }
        return QStringLiteral("…");
    }
    const QString text = computeFooter(ACol);
    footerCache_.insert(ACol, text);
    return text;
}

QString TwoxGrid::computeFooter(int ACol)
{
    // A handler that returns true decides the text, even an empty one, and also for columns that
    // are not summed.
    if (QString own; OnFooterText && OnFooterText(this, ACol, own))
        return own;
    const TwoxCellType kind = GetColumnType(ACol);
    if (kind != ctZlGr && kind != ctEUR && kind != ctCurr && kind != ctInteger)
        return {};
    if (!ColumnSummed(ACol))
        return {};
    try {
        Currency sum;
        qint64 whole = 0;
        // Summing writes the row of each object that has none yet, so the first sum costs a pass
        // through the whole list and later columns use the rows kept by it.
        for (int r = FirstDataRow(); r <= LastDataRow(); ++r) {
            TWoxBaseObject* obj = GetObject(r);
            if (!obj)
                continue;
            TwoxFakeRow* row = GetRowFor(obj, r);
            if (kind == ctInteger)
                whole += row->GetInt64(ACol);
            else
                sum += row->GetCurrency(ACol);
        }
        switch (kind) {
        case ctZlGr: return ZlotyText(false, sum);
        case ctEUR: return EuroText(false, sum);
        // A zero total leaves the footer blank in these columns.
        case ctCurr: return sum.isZero() ? QString() : FormatAmount(sum, 2);
        default: return whole == 0 ? QString() : ColumnOfSizes(ACol) ? SizeText(1, QLatin1Char(' '), whole) : QString::number(whole);
        }
    } catch (...) {
        return QStringLiteral("*ERR");
    }
}

bool TwoxGrid::GetRowCellBool(int ACol, int ARow)
{
    TWoxBaseObject* obj = GetObject(ARow);
    if (!obj || !rowProc_)
        return false;
    try {
        return GetRowFor(obj, ARow)->GetBool(ACol);
    } catch (...) {
        return false;
    }
}

// ---- Columns ----

void TwoxGrid::SetColumnVisible(int ACol, bool visible)
{
    if (IsColumnVisible(ACol) != visible)
        ShowColumns(visible, {ACol});
}

void TwoxGrid::ShowColumns(bool show, const QSet<int>& columns)
{
    trace(QStringLiteral("unhide cols"));
    for (int c = FirstDataCol(); c <= LastDataCol(); ++c) {
        if (!columns.contains(c))
            continue;
        // Width 0 is what hides a column. One shown again gets the width last measured for it, or
        // 32 when there is none.
        if (show && !IsColumnVisible(c))
            SetColWidth(c, MeasuredWidth(c) > 0 ? MeasuredWidth(c) : 32);
        else if (!show && IsColumnVisible(c))
            SetColWidth(c, 0);
    }
    const int stretch = MaxCol();
    if (stretch > 0 && stretch >= FixedCols() && stretch < ColCount()) {
        // The stretched column takes what the others leave: in a viewport of 808 with 500 used by
        // the others it gets 808 - 8 - 500 = 300, and never less than 64.
        int w = viewport()->width() - 8;
        for (int c = 0; c < ColCount(); ++c)
            if (c != stretch)
                w -= ColWidths(c);
        SetColWidth(stretch, qMax(64, w));
    }
    SetRecalcColsPending(true);
}

QString TwoxGrid::GetColumnHeader(int ACol) const
{
    if (!IsExtraColumn(ACol)) {
        const QString h = T_WoxGrid::GetColumnHeader(ACol);
        if (ACol < ColumnHeaders().size())
            return h;
        if (ACol < ownColumns_ || extraNames_.isEmpty())
            return QStringLiteral("#") + QString::number(ACol);
    }
    // Extra names are counted from the first column after the grid's own: with five own columns,
    // column 6 has the name at index 1. A column without a name is shown by its number, such as
    // "#6".
    const int i = ACol - ownColumns_;
    if (i >= 0 && i < extraNames_.size())
        return extraNames_[i];
    return QStringLiteral("#") + QString::number(ACol);
}

TwoxCellType TwoxGrid::GetColumnType(int ACol) const
{
    if (!IsExtraColumn(ACol))
        return T_WoxGrid::GetColumnType(ACol);
    // An extra column shows a property of the object, so its type comes from that property; plain
    // floating numbers are treated as amounts.
    switch (ExtraColumnPropTyp(ACol)) {
    case ptInteger: return ctInteger;
    case ptDatetime: return ctDate;
    case ptFloat: case ptCurrency: return ctCurr;
    case ptBoolean: return ctBoolean;
    default: return ctString;
    }
}

// ---- Layout ----

void TwoxGrid::DoResize()
{
    if (!CanLayout() || destroying_)
        return;
    // A list filled before its window was laid out measured its columns against a client a few
    // pixels wide, which cut them to a third of it: once the grid has grown they are measured again.
    const bool przyciete = kolumnyPrzyciete_ > 0 && viewport()->width() > kolumnyPrzyciete_;
    if (IsResizePending() || przyciete) {
        kolumnyPrzyciete_ = 0;
        // The mark is cleared before the update starts, because the EndUpdate below calls Resize
        // whenever it finds it set and would come back here without end.
        SetResizePending(false);
        BeginUpdate(QStringLiteral("resize"));
        SetRecalcColsPending(true);
        SetRecalcRowsPending(true);
        // Rows come before columns: the column pass measures the rows now visible, and their
        // number depends on the heights.
        RecalcRows(false);
        RecalcCols(false);
        trace(JoinScalarValues({QStringLiteral("Resized"), RowCount(), QStringLiteral("rows")}));
        EndUpdate(QStringLiteral("resize"));
    }
    T_WoxGrid::DoResize();
}

void TwoxGrid::RecalcCols(bool flag)
{
    if (!CanLayout() || !IsRecalcColsPending() || destroying_)
        return;
    T_WoxGrid::RecalcCols(flag);
    trace(JoinScalarValues({QStringLiteral("Recalc COLS"), ColCount(), IntInParentheses(RecalcColsCount()), QStringLiteral("cols")}));
    if (flag)
        BeginUpdate(QStringLiteral("recalc cols"));
    // Only the visible rows and half a screen on either side are measured, which keeps long lists
    // quick. With row 100 on top and 20 visible, that is rows 90 to 130. Wider texts further away
    // do not count until a later pass.
    const int half = qMax(1, VisibleRowCount()) / 2;
    const int from = qMax(0, TopRow() - half);
    const int to = qMin(RowCount() - 1, TopRow() + VisibleRowCount() + half);
    int available = viewport()->width() - 1;
    const int stretch = MaxCol() > 0 && MaxCol() >= FixedCols() && MaxCol() < ColCount() ? MaxCol() : -1;
    widths_.resize(ColCount());
    for (int c = 0; c < ColCount(); ++c) {
        if (c == stretch)
            continue;
        widths_[c] = MeasureColumn(c, from, to);
        // the header is read whole even when the measured rows start below it (a short list)
        if (from > 0 && FixedRows() > 0)
            widths_[c] = qMax(widths_[c], MeasureColumn(c, 0, FixedRows() - 1));
        // Hidden columns are measured as well, so they have a width ready when shown, but they
        // take nothing from the room left for the stretched column.
        if (IsColumnVisible(c))
            available -= widths_[c];
    }
    if (GridLineWidth() > 0)
        available -= ColCount() * GridLineWidth();
    // The stretched column is not measured by its texts; it gets the remaining width, at least 64
    // even when the others already fill the viewport.
    if (stretch >= 0)
        widths_[stretch] = qMax(64, available);
    for (int c = 0; c < ColCount(); ++c) {
        if (IsColumnVisible(c))
            SetColWidth(c, widths_[c] > 0 ? widths_[c] : 32);
        else
            SetColWidth(c, 0);
    }
    if (flag)
        EndUpdate(QStringLiteral("recalc cols"));
    if (!IsUpdating())
        SetInfoText(QString());
}

void TwoxGrid::RecalcRows(bool flag)
{
    if (!IsRecalcRowsPending())
        return;
    T_WoxGrid::RecalcRows(flag);
    trace(JoinScalarValues({QStringLiteral("Recalc ROWS"), RowCount(), IntInParentheses(RecalcRowsCount())}));
    if (flag)
        BeginUpdate(QStringLiteral("recalc rows"));
    SetDefaultRowHeight(DefaultRowHeight());
    // The rows above and below the data have a fixed height of 27, whatever the default height of
    // the data rows.
    for (int r = 0; r < FirstDataRow(); ++r)
        SetRowHeight(r, 27);
    for (int r = LastDataRow() + 1; r < RowCount(); ++r)
        SetRowHeight(r, 27);
    if (flag)
        EndUpdate(QStringLiteral("recalc rows"));
}

void TwoxGrid::TopLeftChanged()
{
    if (OnTopLeftChanged)
        OnTopLeftChanged(this);
    // Moving sideways leaves the top row unchanged and needs nothing more; a vertical move
    // repaints the grid through the update.
    if (TopRow() != scrollMark_) {
        BeginUpdate(QStringLiteral("top left changed"));
        ClearContents();
        EndUpdate(QStringLiteral("top left changed"));
        scrollMark_ = TopRow();
    }
}

void TwoxGrid::ClearContents()
{
    // Only the footer rows are marked for painting; no data and no kept text is removed.
    for (int c = 0; c < ColCount(); ++c)
        for (int r = LastDataRow() + 1; r < RowCount(); ++r)
            InvalidateCellRect(c, r);
    if (!IsUpdating())
        SetInfoText(QString());
}

void TwoxGrid::InvalidateCell(int ARow, int ACol)
{
    // The row comes first in the arguments here, unlike in most methods. A row of -1 means the
    // whole grid and a column of -1 the whole row.
    if (ARow == -1)
        InvalidateGrid();
    else if (ACol == -1)
        InvalidateRowRect(ARow);
    else
        InvalidateCellRect(ACol, ARow);
}

void TwoxGrid::SizeChanged(int oldColCount, int oldRowCount)
{
    QList<T_WoxBaseObject*>& items = list_.Items();
    // The list is kept as long as the data rows: a surplus is cut off and missing places are
    // filled with null, so a data row always has an entry to look up.
    const int want = qMax(0, DataRowCount());
    if (items.size() > want) {
        if (ownsItems_) {
            for (int i = want; i < items.size(); ++i)
                if (auto* obj = gridAsObject(items[i]))
                    obj->SetFakeRow(nullptr);
            // The surplus leaves the list before it is deleted, after its rows were given up in
            // the loop above, so neither the list nor the row map keeps a pointer to a deleted
            // object.
            const QList<T_WoxBaseObject*> doomed = items.mid(want);
            items.resize(want);
            qDeleteAll(doomed);
        } else {
            items.resize(want);
        }
    }
    while (items.size() < want)
        items.append(nullptr);
    widths_.resize(ColCount());
    T_WoxGrid::SizeChanged(oldColCount, oldRowCount);
}

bool TwoxGrid::SelectCell(int col, int row)
{
    if (IsFixedCell(col, row))
        return false;
    // A step sideways onto a hidden column goes on to the next visible one in the same direction:
    // from column 2 with 3 hidden it lands on 4. The answer is still false, because FocusCell has
    // made the move already. With no visible column that way the cell stays.
    if (row == Row() && col != Col() && !IsColumnVisible(col)) {
        int target = -1;
        if (col > Col()) {
            for (int c = Col() + 1; c <= LastDataCol(); ++c)
                if (IsColumnVisible(c)) { target = c; break; }
        } else {
            for (int c = Col() - 1; c >= FirstDataCol(); --c)
                if (IsColumnVisible(c)) { target = c; break; }
        }
        if (target >= 0) {
            prevCol_ = Col();
            FocusCell(target, row, true);
        }
        return false;
    }
    if (row == Row()) {
        prevCol_ = Col();
        InvalidateRowRect(row);
    } else {
        prevRow_ = Row();
        // The current row has its own background, so a change of row repaints both the one left
        // and the one entered.
        InvalidateRowRect(Row());
        InvalidateRowRect(row);
    }
    return true;
}

void TwoxGrid::CellMoved()
{
    if (destroying_)
        return;
    if (OnClick)
        OnClick(this);
    NotifyPanels();
}

void TwoxGrid::keyPressEvent(QKeyEvent* event)
{
    // F5 gives the grid its own list again, which hides objects deleted meanwhile and writes the
    // rows anew.
    if (event->key() == Qt::Key_F5) {
        SetList(&list_);
        event->accept();
        return;
    }
    // Menu shortcuts go before the grid's own keys. The keypad mark is taken off, as a shortcut is
    // defined without it and would not match.
    if (RunMenuShortcut(QKeyCombination(event->modifiers() & ~Qt::KeypadModifier, Qt::Key(event->key())))) {
        event->accept();
        return;
    }
    T_WoxGrid::keyPressEvent(event);
}

bool TwoxGrid::RunMenuShortcut(QKeyCombination key)
{
    if (!PopupMenu)
        return false;
    // The keypad's Enter stands for Return, as the menu shows it.
    if (key.key() == Qt::Key_Enter)
        key = QKeyCombination(key.keyboardModifiers(), Qt::Key_Return);
    const QKeySequence pressed(key);
    // the items of submenus ("Więcej" and the like) answer their keys as the top ones do
    const std::function<bool(QMenu*)> szukaj = [&](QMenu* menu) {
        for (QAction* action : menu->actions()) {
            // A disabled item is passed over together with its submenu, so the keys of entries
            // that cannot be reached by mouse do not work either.
            if (action->isSeparator() || !action->isEnabled())
                continue;
            if (QMenu* pod = action->menu(); pod && szukaj(pod))
                return true;
            if (!action->shortcut().isEmpty() && action->shortcut() == pressed) {
                action->trigger();
                return true;
            }
        }
        return false;
    };
    return szukaj(PopupMenu);
}

void TwoxGrid::focusOutEvent(QFocusEvent* event)
{
    // A value still being edited is stored before the focus goes, so whatever takes over sees the
    // current data.
    ApplyEdits();
    T_WoxGrid::focusOutEvent(event);
}

// ---- Panels ----

void TwoxGrid::BindPanel(IwoxGridPanel* panel, bool remove)
{
    if (!panel)
        return;
    // The grid keeps a bare pointer and calls it at each notice, so a panel has to be removed
    // before it is destroyed. A second binding of one panel is ignored.
    if (remove)
        panels_.removeAll(panel);
    else if (!panels_.contains(panel))
        panels_.append(panel);
}

void TwoxGrid::NotifyPanels()
{
    for (IwoxGridPanel* panel : panels_)
        panel->GridNotified(this);
}

// ---- Sorting ----

bool TwoxGrid::GetCanSort()
{
    // Static rows have no objects worth ordering, and before the first Fill there is nothing to
    // sort.
    return filled_ && !Static();
}

QString TwoxGrid::SortKindWord(TPropTyp kind)
{
    switch (kind) {
    case ptString: return QStringLiteral("tekst");
    case ptInteger: case ptFloat: return QStringLiteral("liczby");
    case ptDatetime: return QStringLiteral("daty");
    case ptBoolean: return QStringLiteral("wartość");
    case ptCurrency: return QStringLiteral("kwoty");
    default: return {};
    }
}

TPropTyp TwoxGrid::ExtraColumnPropTyp(int ACol) const
{
    const QString name = GetColumnHeader(ACol);
    // The class given to Fill answers when there is one. Otherwise the object in the first data
    // row stands for the list, and an empty list or a failing lookup gives ptInna.
    if (klasa_)
        return ClassPropTyp(*klasa_, name);
    TWoxBaseObject* first = GetObject(FirstDataRow());
    if (!first)
        return ptInna;
    try {
        return first->PropTypByName(name);
    } catch (...) {
        return ptInna;
    }
}

TPropTyp TwoxGrid::ColumnSortKind(int ACol) const
{
    if (IsExtraColumn(ACol))
        return ExtraColumnPropTyp(ACol);
    // The three money types sort alike, by amount, so they share one kind.
    switch (T_WoxGrid::GetColumnType(ACol)) {
    case ctString: return ptString;
    case ctZlGr: case ctEUR: case ctCurr: return ptCurrency;
    case ctInteger: return ptInteger;
    case ctDate: return ptDatetime;
    case ctBoolean: return ptBoolean;
    }
    return ptString;
}

QString TwoxGrid::SortDialogTitle(int ACol) const
{
    return JoinScalarValues({QStringLiteral("Posortuj"), SortKindWord(ColumnSortKind(ACol)), QStringLiteral("według"),
                             IsExtraColumn(ACol) ? QStringLiteral("dodatkowej") : QString(), QStringLiteral("kolumny"),
                             GetColumnHeader(ACol).toUpper()});
}

QStringList TwoxGrid::SortDialogOptions(int ACol) const
{
    // The order matters: the header click reads the first tick as descending and the second as
    // sorting by number. The second option is offered for text columns only, and a missing tick
    // counts as false.
    QStringList options{QStringLiteral("Sortuj malejąco (wstecz)")};
    if (rowProc_ && ColumnSortKind(ACol) == ptString)
        options << QStringLiteral("Posortuj jak numery");
    return options;
}

int TwoxGrid::CompareRows(TWoxBaseObject* obj1, TWoxBaseObject* obj2, TPropTyp kind, const QString& propName, int ACol)
{
    if (Static() || ACol == -1)
        return 0;
    // A property name is given for extra columns, whose values come from the objects and not from
    // the row texts. A property that cannot be read makes the two rows equal.
    if (!propName.isEmpty()) {
        try {
            const QVariant a = obj1 ? SafePropValue(*obj1, propName) : QVariant();
            const QVariant b = obj2 ? SafePropValue(*obj2, propName) : QVariant();
            return CompareVariants(a, b);
        } catch (...) {
            return 0;
        }
    }
    if (!rowProc_ || !obj1 || !obj2)
        return 0;
    TwoxFakeRow* r1 = GetRowFor(obj1, RowOfObject(obj1));
    TwoxFakeRow* r2 = GetRowFor(obj2, RowOfObject(obj2));
    switch (kind) {
    case ptString:
        // Sorting as numbers hands both texts to the numbered compare; otherwise they go by the
        // Polish alphabet without regard to case, and the result is brought to -1, 0 or 1.
        if (sortAsNumbers_)
            return CompareNumberedText(r1->GetText(ACol), r2->GetText(ACol));
        {
            QCollator collator(QLocale(QLocale::Polish));
            collator.setCaseSensitivity(Qt::CaseInsensitive);
            const int c = collator.compare(r1->GetText(ACol), r2->GetText(ACol));
            return c < 0 ? -1 : (c > 0 ? 1 : 0);
        }
    case ptInteger: return CompareInt64(r1->GetInt64(ACol), r2->GetInt64(ACol));
    case ptDatetime: return CompareDouble(r1->GetDate(ACol), r2->GetDate(ACol));
    case ptBoolean: return CompareInt(r1->GetBool(ACol) ? 1 : 0, r2->GetBool(ACol) ? 1 : 0);
    case ptCurrency: return CompareCurrency(r1->GetCurrency(ACol), r2->GetCurrency(ACol));
    default: return 0;
    }
}

bool TwoxGrid::SortByColumn(int ACol, bool descending, bool asNumbers)
{
    sortAsNumbers_ = asNumbers;
    const bool extra = IsExtraColumn(ACol);
    const QString propName = extra ? GetColumnHeader(ACol) : QString();
    const TPropTyp kind = extra ? ExtraColumnPropTyp(ACol) : ColumnSortKind(ACol);
    QList<T_WoxBaseObject*>& items = list_.Items();

    // Each object's sort key is taken once; the comparison is the one CompareRows makes.
    struct Entry {
        T_WoxBaseObject* item;
        QVariant prop;
        // A sort key has no default constructor, so the field needs a start value made by a
        // collator; the real key is set further down.
        QCollatorSortKey text{QCollator().sortKey(QString())};
        QString raw;
        qint64 number = 0;
        double date = 0;
        Currency amount;
        bool flag = false;
    };
    QCollator collator(QLocale(QLocale::Polish));
    collator.setCaseSensitivity(Qt::CaseInsensitive);
    std::vector<Entry> entries;
    entries.reserve(items.size());
    // Row texts are used for the grid's own columns only. If neither they nor a property apply,
    // every pair compares as equal and the stable sort keeps the order.
    const bool useRows = propName.isEmpty() && rowProc_ && !Static() && ACol != -1;
    for (int i = 0; i < items.size(); ++i) {
        Entry e{items[i], {}, collator.sortKey(QString()), {}, 0, 0, {}, false};
        TWoxBaseObject* obj = gridAsObject(items[i]);
        if (obj && !propName.isEmpty() && !Static() && ACol != -1) {
            e.prop = SafePropValue(*obj, propName);
        } else if (obj && useRows) {
            TwoxFakeRow* row = GetRowFor(obj, RowOfDataIndex(i));
            switch (kind) {
            case ptString:
                e.raw = row->GetText(ACol);
                // When sorting as numbers only the raw text is needed, so the costlier collation
                // key is left out.
                if (!sortAsNumbers_)
                    e.text = collator.sortKey(e.raw);
                break;
            case ptInteger: e.number = row->GetInt64(ACol); break;
            case ptDatetime: e.date = row->GetDate(ACol); break;
            case ptBoolean: e.flag = row->GetBool(ACol); break;
            case ptCurrency: e.amount = row->GetCurrency(ACol); break;
            default: break;
            }
        }
        entries.push_back(std::move(e));
    }
    auto less = [&](const Entry& a, const Entry& b) {
        // The branches here have to match the way the entries were filled above, or the compare
        // would work on fields that still hold their defaults.
        if (!propName.isEmpty())
            return CompareVariants(a.prop, b.prop) < 0;
        if (!useRows)
            return false;
        switch (kind) {
        case ptString:
            return sortAsNumbers_ ? CompareNumberedText(a.raw, b.raw) < 0 : a.text.compare(b.text) < 0;
        case ptInteger: return a.number < b.number;
        case ptDatetime: return a.date < b.date;
        case ptBoolean: return !a.flag && b.flag;
        case ptCurrency: return a.amount < b.amount;
        default: return false;
        }
    };
    // Descending is the ascending order reversed, with equal objects kept in their current
    // order, so sorting the same way again changes nothing.
    if (descending)
        std::stable_sort(entries.begin(), entries.end(), [&](const Entry& a, const Entry& b) { return less(b, a); });
    else
        std::stable_sort(entries.begin(), entries.end(), less);
    // Only now is the order of the list changed, from the finished entries. SetList then drops the
    // rows written during the sort, which carry the old row numbers.
    for (size_t i = 0; i < entries.size(); ++i)
        items[qsizetype(i)] = entries[i].item;
    SetList(&list_);
    return true;
}

// ---- Column choices ----

QString TwoxGrid::OwnerClassName() const
{
    // The owner's class is taken while the owner is whole: when the window is destroyed its
    // children go last, after the window has stopped being of its own class.
    if (destroying_)
        return ownerClass_;
    // The nearest TwoxForm above the grid is the owner, so a grid in an embedded form belongs to
    // that form and not to the window around it. Without one the top-level window counts.
    QWidget* owner = nullptr;
    for (QWidget* w = parentWidget(); w && !owner; w = w->parentWidget())
        if (qobject_cast<TwoxForm*>(w))
            owner = w;
    if (!owner)
        owner = window();
    // The name is stored at each call for use during destruction. A grid that is its own window
    // has no owner and gets an empty name, which turns the saving off.
    ownerClass_ = owner && owner != this ? QString::fromLatin1(owner->metaObject()->className()) : QString();
    return ownerClass_;
}

void TwoxGrid::MayWriteColumns(TMoznaZapisacKolumny& rec) const
{
    const QString owner = OwnerClassName();
    rec.Key = owner.isEmpty() ? QString() : QStringLiteral("SOFTWARE\\WOX\\") + owner;
    // A grid without an object name has nothing to tell its values from those of its neighbours,
    // so it saves nothing; neither does a static one.
    rec.MayWrite = !Static() && !objectName().isEmpty() && !rec.Key.isEmpty();
}

void TwoxGrid::LoadExtraColumns()
{
    TMoznaZapisacKolumny rec;
    MayWriteColumns(rec);
    if (!rec.MayWrite)
        return;
    // The value is named after the grid, so several grids of one window share a key: a grid called
    // "lista" uses "lista:Dodatkowe" here and "lista:Ukryte" for hidden columns.
    const QString text = TwoxReg(rec.Key).GetString(objectName() + QStringLiteral(":Dodatkowe"));
    SetExtraColumnsText(text);
    trace(QStringList{QStringLiteral("odczytałem dodatkowe:"), rec.Key, ExtraColumnsText()}.join(kGridCrLf));
}

void TwoxGrid::LoadHiddenColumns()
{
    TMoznaZapisacKolumny rec;
    MayWriteColumns(rec);
    if (!rec.MayWrite)
        return;
    const QString text = TwoxReg(rec.Key).GetString(objectName() + QStringLiteral(":Ukryte"));
    SetHiddenColumnsText(text);
    trace(QStringList{QStringLiteral("odczytałem ukryte:"), rec.Key, HiddenColumnsText()}.join(kGridCrLf));
}

void TwoxGrid::SaveExtraColumns()
{
    TMoznaZapisacKolumny rec;
    MayWriteColumns(rec);
    if (!rec.MayWrite)
        return;
    TwoxReg reg(rec.Key);
    const QString text = ExtraColumnsText();
    const QString name = objectName() + QStringLiteral(":Dodatkowe");
    // With nothing to remember the value is deleted, so a choice the user has undone does not come
    // back at the next start.
    if (text.isEmpty())
        reg.DeleteValue(name);
    else
        reg.SetString(name, text);
    trace(QStringList{QStringLiteral("zapisałem dodatkowe:"), rec.Key, text}.join(kGridCrLf));
}

void TwoxGrid::SaveHiddenColumns()
{
    TMoznaZapisacKolumny rec;
    MayWriteColumns(rec);
    if (!rec.MayWrite)
        return;
    TwoxReg reg(rec.Key);
    const QString text = HiddenColumnsText();
    const QString name = objectName() + QStringLiteral(":Ukryte");
    // The same rule holds for hidden columns: none hidden means no value in the registry.
    if (text.isEmpty())
        reg.DeleteValue(name);
    else
        reg.SetString(name, text);
    trace(QStringList{QStringLiteral("zapisałem ukryte:"), rec.Key, text}.join(kGridCrLf));
}

void TwoxGrid::SaveColumnChoices()
{
    SaveExtraColumns();
    SaveHiddenColumns();
}

QString TwoxGrid::ExtraColumnsText() const
{
    return extraNames_.join(kGridCrLf);
}

void TwoxGrid::SetExtraColumnsText(const QString& text)
{
    if (!extraNames_.isEmpty()) {
        // The earlier extra columns are taken off first: with 8 columns, 3 of them extra, the
        // count goes back to 5 before the new ones are added.
        const int n = int(extraNames_.size());
        extraNames_.clear();
        SetColCount(qMax(1, ColCount() - n));
    }
    QStringList names;
    for (const QString& line : gridSplitItems(text)) {
        // Only the part before the first bar is the property name; anything after it is ignored.
        const QString name = line.section(QLatin1Char('|'), 0, 0).trimmed();
        if (!name.isEmpty())
            names << name;
    }
    extraNames_ = names;
    AppendExtraColumns();
}

void TwoxGrid::AppendExtraColumns()
{
    // The border is noted before the new columns are added. Calling this twice without taking the
    // old ones off would count them as the grid's own.
    ownColumns_ = ColCount();
    if (!extraNames_.isEmpty())
        SetColCount(ColCount() + int(extraNames_.size()));
    SetResizePending(true);
}

QString TwoxGrid::HiddenColumnsText() const
{
    QStringList items;
    // The count starts at 1, so the numbering column is never stored as hidden, and it ends before
    // the extra columns. A hidden third column headed "Kwota" is stored as "3|Kwota".
    for (int c = 1; c < qMin(ColCount(), ownColumns_); ++c) {
        if (IsColumnVisible(c))
            continue;
        const QString header = T_WoxGrid::GetColumnHeader(c);
        items << (header.isEmpty() ? QString::number(c) : QString::number(c) + QLatin1Char('|') + header);
    }
    return items.join(QLatin1Char('\t'));
}

void TwoxGrid::SetHiddenColumnsText(const QString& text)
{
    for (const QString& line : gridSplitItems(text)) {
        bool ok = false;
        const int col = line.section(QLatin1Char('|'), 0, 0).trimmed().toInt(&ok);
        if (!ok || col < 0 || col >= ColumnHeaders().size())
            continue;
        const QString header = line.section(QLatin1Char('|'), 1, 1);
        // The stored header must equal the present one. If the columns were rearranged since, the
        // old entry is passed over instead of hiding another column.
        if (header.isEmpty() || header != T_WoxGrid::GetColumnHeader(col))
            continue;
        SetColumnVisible(col, false);
    }
}

void TwoxGrid::SaveCurrentSummary(TWoxBaseObject* obj)
{
    if (!obj)
        obj = CurrentObject();
    if (Static() || !obj || !IdentityNameHook)
        return;
    // the key the module's tile reads: no empty part when no identity is named
    QStringList czesci{QStringLiteral("Software\\WOX\\Tożsamości")};
    if (const QString tozsamosc = IdentityNameHook(); !tozsamosc.isEmpty())
        czesci << tozsamosc;
    czesci << QStringLiteral("Moduły") << OwnerClassName();
    // The parts give Software\WOX\Tożsamości, the identity if one is named, Moduły and the class
    // of the owning window.
    const QString key = czesci.join(QLatin1Char('\\'));
    TIndeks* ix = obj->GetIndeks();
    TwoxReg reg(key);
    // An object without an index record still writes all these values, but empty, so nothing
    // remains of the object stored before it.
    reg.SetString(QStringLiteral("Numer"), ix ? ix->Numer : QString());
    reg.SetString(QStringLiteral("Data"), ix && ix->Data != 0 ? DateTimeToISO(0, ix->Data) : QString());
    reg.SetString(QStringLiteral("Kwota"), ix ? NumberText(2, false, QLatin1Char(' '), ix->Kwota.toDouble()) : QString());
    reg.SetString(QStringLiteral("Tytuł"), ix ? ix->Tytul : QString());
    reg.SetString(QStringLiteral("Class"), obj->ClassName());
    reg.SetString(QStringLiteral("GUID"), obj->sGUID());
    reg.SetInteger(QStringLiteral("Rozmiar"), gridStoredSize(obj));
    TWoxBaseObject* client = ix ? ix->Client() : nullptr;
    reg.SetString(QStringLiteral("Klient"), client ? SafeDaneText(dynamic_cast<TDane*>(client), 1) : QString());
    reg.SetString(QStringLiteral("NIP"), client && ix ? ix->NIPklienta() : QString());
    reg.SetString(QStringLiteral("Baza"), obj->GetStoreName());
    reg.SetString(QStringLiteral("Baza-ID"), obj->GetStoreId());
    reg.SetInteger(QStringLiteral("Baza-Ile"), obj->GetStoreCount());
    reg.SetInteger(QStringLiteral("Baza-Rozmiar"), qint32(obj->GetStoreSize()));
}

// ---- Clicks, menu and object actions ----

void TwoxGrid::CellMouseDown(Qt::MouseButton button, Qt::KeyboardModifiers mods, const QPoint& pos, bool dbl)
{
    // A press outside the cells leaves both numbers at -1, and the checks on the row below then
    // keep cell actions from running.
    int col = -1, row = -1;
    TwoxGridCellType area = gcCell;
    if (MouseToCell(pos, col, row))
        area = GetCellType(col, row);
    else
        col = row = -1;
    const TwoxMouseButton b = button == Qt::RightButton ? mbRight : (button == Qt::MiddleButton ? mbMiddle : mbLeft);
    // The current cell follows a press first, as the user expects of a list.
    if (b == mbLeft || (b == mbRight && area == gcCell && row >= 0))
        T_WoxGrid::CellMouseDown(Qt::LeftButton, b == mbLeft ? mods : Qt::NoModifier, pos, dbl);
    // The object is looked up after the current cell has moved, so the handlers and the grid agree
    // about the row.
    TWoxBaseObject* obj = row >= 0 ? GetObject(row) : nullptr;
    // The steps below run in order, and one that sets this mark stops the rest: the cell handler,
    // the double-click handler, the built-in action, the popup menu and last the plain double
    // click.
    bool done = false;
    if (OnCellClick)
        OnCellClick(this, area, col, row, obj, b, dbl, done);
    if (!done && dbl && b == mbLeft && area == gcCell && row >= 0 && OnDblCellClick)
        OnDblCellClick(this, col, row, obj, done);
    if (!done)
        DoCellClick(area, col, row, obj, b, dbl, done);
    if (!done && b == mbRight && area == gcCell && row >= 0 && PopupMenu)
        PopupMenu->popup(viewport()->mapToGlobal(pos));
    if (!done && dbl && b == mbLeft && area == gcCell && row >= 0 && OnDblClick)
        OnDblClick(this);
}

void TwoxGrid::DoCellClick(TwoxGridCellType area, int ACol, int ARow, TWoxBaseObject* obj, TwoxMouseButton button,
                           bool dbl, bool& done)
{
    if (done || ARow < 0)
        return;
    switch (area) {
    case gcHeader:
        if (button == mbLeft) {
            // A left click asks in the dialog for the direction first; the middle button sorts
            // ascending straight away.
            if (GetCanSort()) {
                QList<bool> ticks;
                if (SortDialogHook && SortDialogHook(SortDialogTitle(ACol), SortDialogOptions(ACol), ticks))
                    SortByColumn(ACol, ticks.value(0, false), ticks.value(1, false));
            }
        } else if (button == mbMiddle) {
            SortByColumn(ACol, false, false);
        } else {
            if (OnFunkcjeTabeli)
                OnFunkcjeTabeli(this);
            done = true;
        }
        break;
    case gcRowHeader:
        if (!obj)
            break;
        // On the row number a single left click does nothing here; a double one shows the object,
        // and its answer decides whether the click is finished.
        if (button == mbLeft) {
            if (dbl)
                done = obj->PokazObiekt();
        } else if (button == mbMiddle) {
            platform::MessageRequest request;
            request.kind = platform::MessageKind::Information;
            // the record by what it is, never by its class
            request.text = NazwaKlasyPolska(*obj) + kGridCrLf + obj->GetClassTitle();
            request.options = 2;
            done = platform::showMessage(request);
        } else {
            PopupAtCell(ACol, ARow);
            done = true;
        }
        break;
    case gcCell:
        if (!obj)
            break;
        if (button == mbLeft) {
            if (!dbl) {
                if (OnClick)
                    OnClick(this);
                NotifyPanels();
            } else if (!OnDblClick) {
                // The built-in editing is for grids without a handler of their own. With
                // OnDblClick set the mark stays false, and CellMouseDown calls that handler
                // afterwards.
                done = obj->Edytuj();
                InvalidateRowRect(ARow);
            }
        } else if (button == mbMiddle) {
            PopupAtCell(ACol, ARow);
            done = true;
        } else if (!PopupMenu) {
            // The grid's own menu comes up only when no PopupMenu was assigned; otherwise the
            // click is left to CellMouseDown, which opens that one.
            PopupAtCell(ACol, ARow);
            done = true;
        }
        break;
    default:
        break;
    }
}

QMenu* TwoxGrid::GetMenu()
{
    if (!menu_) {
        menu_ = new QMenu(this);
        // Only a placeholder: UpdateMenuCaption writes the title of the current object into the
        // first item before the menu opens, so this item has to stay first.
        AddMenuItem(menu_, QStringLiteral("(obiekt)"), {}, {}, false);
        AddMenuSeparator(menu_);
        AddMenuItem(menu_, QStringLiteral("Funkcje"), {}, [this] { FunctionsCurrent(); }, false);
        AddMenuSeparator(menu_);
        AddMenuItem(menu_, QStringLiteral("Edytuj"), {}, [this] { EditCurrent(); }, false);
        AddMenuItem(menu_, QStringLiteral("Drukuj"), {}, [this] { PrintCurrent(); }, false);
        AddMenuItem(menu_, QStringLiteral("Zapisz PDF"), {}, [this] { SavePdfCurrent(); }, false);
    }
    return menu_;
}

void TwoxGrid::SetMenu(QMenu* menu)
{
    if (menu == menu_)
        return;
    // The grid takes the new menu over and deletes the one before it. The check for the same
    // pointer keeps it from deleting the menu it is about to store.
    delete menu_;
    menu_ = menu;
}

void TwoxGrid::PopupAtCell(int ACol, int ARow)
{
    QMenu* menu = GetMenu();
    try {
        // No current object ends in the silent cancel, and the menu is then not opened at all.
        UpdateMenuCaption();
    } catch (const EAbort&) {
        return;
    }
    const QRect r = CellRect(ACol, ARow);
    // A cell scrolled out of view has an empty rectangle; the menu opens at the corner of the
    // viewport instead.
    menu->popup(viewport()->mapToGlobal(r.isEmpty() ? QPoint(0, 0) : r.topLeft()));
}

void TwoxGrid::UpdateMenuCaption()
{
    TWoxBaseObject* obj = CurrentObject();
    if (!obj)
        AbortMsg(QStringLiteral("Nie ma obiektu"));
    QMenu* menu = GetMenu();
    if (menu->actions().isEmpty())
        return;
    // the title names the record by what it is (its class is never shown)
    menu->actions().first()->setText(JoinValues(QStringLiteral(" · "), {Row(), ShortenText(96, HtmlToPlainText(obj->GetClassTitle()))}));
}

void TwoxGrid::FunctionsCurrent()
{
    if (TWoxBaseObject* obj = CurrentObject())
        obj->PokazObiekt();
}

void TwoxGrid::EditCurrent()
{
    if (TWoxBaseObject* obj = CurrentObject())
        obj->Edytuj();
}

void TwoxGrid::PrintCurrent()
{
    if (TWoxBaseObject* obj = CurrentObject())
        obj->Drukuj();
}

void TwoxGrid::SavePdfCurrent()
{
    if (TWoxBaseObject* obj = CurrentObject())
        obj->MakePdf(QString());
}

TWoxBaseObject* TwoxGrid::RequireObject(const TwoxClass* klasa)
{
    // The checks run from the plainest cause to the rarest, and each failed one throws, so a
    // caller may use the result without testing it for null.
    TWoxBaseObject* obj = CurrentObject();
    if (!obj)
        AbortMsg();
    // With no class given, any object will do.
    if (klasa && !obj->InheritsFrom(*klasa))
        gridRefuse({QStringLiteral("Funkcja wymaga, aby w tabeli był zaznaczony obiekt typu"),
                           QString(klasa->Name() + QLatin1Char('.')), kGridCrLf, QStringLiteral("Zaznaczony obiekt typu"),
                           obj->ClassName(), QStringLiteral("nie spełnia tego wymogu.")});
    const QString marker = JoinValues(QString(), {obj->Znacznik_Ver(), QStringLiteral(" · "), DateTimeToISO(0, obj->Znacznik_Stamp())}, jvKeepEmpty);
    if (obj->GetNieaktualny()) {
        // Even after a successful synchronisation the action is refused, as the row shown still
        // has the old content; the message alone differs.
        if (obj->NeedsSync() && SynchronizujHook) {
            const TSynchronizujMnie result = SynchronizujHook(obj);
            if (result.Zmieniony)
                gridRefuse({result.Komunikat});
            gridRefuse({QStringLiteral("Zawartość tabeli jest już nieaktualna. Obiekty zostały zmienione."), kGridCrLf,
                               QStringLiteral("Aby odświeżyć tabelę, naciśnij F5 albo użyj filtra, aby zmienić widok.")});
        }
        gridRefuse({QStringLiteral("Obiekt w tabeli"), NazwaTabeli(),
                           QStringLiteral("jest nieaktualny i wymaga synchronizacji z SQL."), kGridCrLf,
                           QStringLiteral("Funkcję synchronizacji znajdziesz pod prawym klawiszem myszy: Więcej - Synchronizuj z SQL"),
                           kGridCrLf,
                           QStringLiteral("Możesz też użyć opcji Funkcje standardowe - Chronologia - Synchronizuj z SQL."),
                           kGridCrLf, obj->ClassName(), kGridCrLf, marker});
    }
    if (obj->GetPominiety())
        gridRefuse({QStringLiteral("Obiekt w tabeli"), NazwaTabeli(), QStringLiteral("jest oznaczony jako pominięty."),
                           kGridCrLf, QStringLiteral("Naciśnij F5, aby odświeżyć tabelę na ekranie."), kGridCrLf,
                           obj->ClassName(), kGridCrLf, marker});
    if (obj->GetUsuniety())
        gridRefuse({QStringLiteral("Obiekt w tabeli"), NazwaTabeli(), QStringLiteral("jest oznaczony jako usunięty."),
                           kGridCrLf, QStringLiteral("Naciśnij F5, aby odświeżyć tabelę na ekranie."), kGridCrLf,
                           obj->ClassName(), kGridCrLf, marker});
    return obj;
}

bool TwoxGrid::PrintSelected()
{
    return RequireObject(nullptr)->Drukuj();
}

void TwoxGrid::PrintSelectedDraft()
{
    RequireObject(nullptr)->DrukujRoboczy();
}

TwoxGrid* TwoxGrid::Utworz(QWidget* parent, const QString& nazwa, const QStringList& naglowki, int szerokosc)
{
    auto* g = new TwoxGrid(parent);
    // The name and the headers have to be set before Loaded, which uses them to find and apply the
    // column choices saved for this grid. The parent widget owns the result.
    g->setObjectName(nazwa);
    g->SetColCount(int(naglowki.size()));
    g->SetColumnHeaders(naglowki);
    for (int i = 0; i < naglowki.size(); ++i)
        g->SetColWidth(i, i == 0 ? 32 : szerokosc);
    g->Loaded();
    return g;
}

TwoxGrid* TwoxGrid::EditedFrom(const TWoxBaseObject* obj)
{
    return gridEditedObjects().value(obj, nullptr);
}

bool TwoxGrid::EditSelected()
{
    TWoxBaseObject* obj = RequireObject(nullptr);
    bool result = false;
    // Registered just while the editor runs, so that code called from it can ask through
    // EditedFrom which grid it was opened from.
    gridEditedObjects().insert(obj, this);
    try {
        result = obj->Edytuj();
    } catch (const EAbort&) {
        result = false;
    } catch (const Exception& e) {
        MsgBox(e.Message(), mkError, &e);
        result = false;
    } catch (const std::exception& e) {
        MsgBox(QString::fromUtf8(e.what()), mkError, &e);
        result = false;
    }
    // Reached after success and after the failures handled above. The current row is then
    // refreshed in either case, because an abandoned edit may still have changed the object.
    gridEditedObjects().remove(obj);
    RefreshCurrent();
    return result;
}

bool TwoxGrid::RunCurrentAction()
{
    TWoxBaseObject* obj = RequireObject(nullptr);
    obj->EnsurePdf();
    RefreshCurrent();
    return true;
}

void TwoxGrid::DeleteSelected(bool ask)
{
    const QList<TWoxBaseObject*> selected = SelectedObjects();
    if (selected.isEmpty())
        return;
    // Only the current object is put through the full check; the others in the selection are
    // tested one by one in the loop.
    RequireObject(nullptr);
    // The first object decides whether the question mentions that deleted items stay in the
    // database; the way each one is deleted is decided separately below.
    const bool soft = selected.first() && selected.first()->IsInRegisteredStore();
    if (ask) {
        WoxValues question{QStringLiteral("Czy jesteś pewien, że chcesz usunąć"),
                           PluralText(int(selected.size()), QStringLiteral("pozycję"), QStringLiteral("pozycji"),
                                      QStringLiteral("pozycji")),
                           QStringLiteral("z tej tabeli?"), kGridCrLf, NazwaTabeli()};
        if (soft)
            question << kGridCrLf
                     << QStringLiteral("Obiekty oznaczono jako usunięte pozostają w bazie danych. W razie potrzeby "
                                       "można je odtworzyć za pomocą narzędzi administracyjnych.");
        if (!MsgAskJoin(question, true))
            return;
    }
    int deleted = 0, errors = 0;
    // A failure counts as an error and the loop goes on, so one object that cannot be deleted does
    // not save the rest from it.
    for (TWoxBaseObject* obj : selected) {
        if (!obj) {
            ++errors;
            continue;
        }
        try {
            obj->CheckCanDelete();
        } catch (...) {
            ++errors;
            continue;
        }
        // An object that belongs to no list cannot be taken out of one and counts as an error.
        TwoxObjectList* parent = obj->ParentList();
        if (!parent) {
            ++errors;
            continue;
        }
        try {
            if (parent->IsStore()) {
                // One report for the whole selection instead of a box per object.
                const bool quiet = obj->Quiet;
                // The lock state and the marker are noted before the change, since both are needed
                // afterwards to tell a refused write and to undo it.
                const bool locked = obj->IsLocked();
                const TZnacznik przed = obj->Znacznik();
                obj->Quiet = true;
                try {
                    obj->SetUsuniety(true);
                } catch (...) {
                    obj->Quiet = quiet;
                    throw;
                }
                obj->Quiet = quiet;
                if (locked || !obj->IsModified()) {
                    ++deleted;
                } else {
                    // The store file refused the deleted version (its box said why), so the
                    // change is still pending: the object goes back to what the file holds.
                    obj->Lock();
                    obj->Znacznik() = przed;
                    obj->SetModified(false);
                    obj->Unlock();
                    ++errors;
                }
            } else {
                // The entry and the row go before the object is removed from its list, because
                // after that call the pointer may be dead.
                list_.Items().removeAll(obj);
                obj->SetFakeRow(nullptr);
                // An owning list frees the object here; the grid no longer refers to it.
                parent->RemoveItem(obj);
                ++deleted;
            }
        } catch (...) {
            ++errors;
        }
    }
    // Removal from a plain list shortens the entries: with ten rows and two removed, 10 differs
    // from 8 and the list is set again. Objects only marked as deleted stay in place, struck out,
    // until the next refresh.
    if (list_.Items().isEmpty() || DataRowCount() != qMax(1, int(list_.Items().size())))
        SetList(&list_);
    InvalidateGrid();
    // A deletion without a question stays silent when all went well, but errors are always
    // reported.
    if (ask || errors > 0) {
        WoxValues info{QStringLiteral("Ilość obiektów usuniętych:"), deleted};
        if (errors > 0)
            info << kGridCrLf << QStringLiteral("Ilość błędów:") << errors;
        if (deleted > 0)
            info << kGridCrLf << QStringLiteral("Naciśnij F5, aby odświeżyć tabelę i ukryć elementy usunięte.");
        platform::MessageRequest request;
        request.kind = platform::MessageKind::Information;
        request.text = JoinValues(QStringLiteral(" "), info);
        request.options = 2;
        platform::showMessage(request);
    }
}

TWoxBaseObject* TwoxGrid::AddNewObject(const TwoxClass* klasa, int storeNumber)
{
    // A missing class or store is an error of the call and is told to the user; what fails later,
    // during the creation or the editing, just gives null.
    if (!klasa)
        gridRefuse({QStringLiteral("Nie mogę dodać obiektu."), kGridCrLf, QStringLiteral("Nie określono klasy obiektu.")});
    if (storeNumber == 0)
        gridRefuse({QStringLiteral("Nie mogę dodać obiektu."), kGridCrLf, QStringLiteral("Nie określono typu bazy.")});
    T_woxList* store = StoreByNumberHook ? StoreByNumberHook(storeNumber) : nullptr;
    if (!store || !store->IsStore())
        gridRefuse({QStringLiteral("Nie mogę dodać obiektu."), kGridCrLf, QStringLiteral("Nie znalazłem bazy"),
                           StoreFileNameHook ? StoreFileNameHook(storeNumber) : QString::number(storeNumber)});
    TWoxBaseObject* obj = nullptr;
    try {
        obj = dynamic_cast<TWoxBaseObject*>(klasa->Create(0, nullptr));
        if (!obj)
            return nullptr;
        // A refused object is freed by the store.
        if (!store->AddEdited(obj, false))
            return nullptr;
    } catch (...) {
        return nullptr;
    }
    // The object is put on top of this list only after the store has taken it, and the summary is
    // then written for it.
    AddObjectFirst(obj);
    SaveCurrentSummary(obj);
    return obj;
}

int TwoxGrid::DrukujTabele(const QString& title, int option)
{
    if (TablePrintHook)
        return TablePrintHook(this, NazwaTabeli(), title, option);
    // without the print engine the user is told so rather than left wondering
    platform::MessageRequest request;
    request.kind = platform::MessageKind::Information;
    request.text = QStringLiteral("Ta część programu nie jest jeszcze dostępna w tej wersji: wydruk tabeli");
    BoxMessageHook(request.text, nullptr);
    platform::showMessage(request);
    return 0;
}

// ---- Painting and measuring ----

int GridFontPointSize(const QFont& font)
{
    // A font given in pixels (the main window's is) has no point size of its own: pointSize()
    // says -1, and "one less" would draw the headers at 1 pt.
    if (font.pointSize() > 0)
        return font.pointSize();
    // The font system is asked for the size really used: 12 pixels at 96 dots per inch are 9
    // points. The result is at least 1.
    return qMax(1, qRound(QFontInfo(font).pointSizeF()));
}

int TwoxGrid::GetSmallFontSize() const
{
    return GridFontPointSize(font()) - 1;
}

int TwoxGrid::GetCellAlign(int ACol, int ARow)
{
    if (ACol == -1 || ARow == -1)
        return 0;
    // The codes are 0 for left, 1 for right and 2 for centre.
    int align = 0;
    switch (GetCellType(ACol, ARow)) {
    case gcCell:
    case gcHeader:
        switch (GetColumnKind(ACol)) {
        case ctZlGr: case ctEUR: case ctCurr: case ctInteger: case ctDate: align = 1; break;
        case ctBoolean: align = 2; break;
        default:
            // a text column takes the alignment its header's markup asks for
            align = qMax(0, ColumnHeaderAlignment(ACol));
            break;
        }
        break;
    case gcFooter:
    case gcRowFooter: align = 1; break;
    case gcRowHeader: align = 2; break;
    }
    if (OnGetCellAlign) {
        // The handler works with TAlignment, so the code is translated for it and back again;
        // leaving the value alone changes nothing.
        TAlignment a = align == 1 ? taRightJustify : (align == 2 ? taCenter : taLeftJustify);
        OnGetCellAlign(this, ACol, ARow, a);
        align = a == taRightJustify ? 1 : (a == taCenter ? 2 : 0);
    }
    return align;
}

void TwoxGrid::GetCellTextRect(int ACol, int ARow, unsigned& flags, QRect& textRect, const QRect& cellRect)
{
    const QPoint m = GetCellMargins(ACol, ARow);
    flags = DT_SINGLELINE | DT_NOPREFIX | DT_END_ELLIPSIS;
    // The margin is taken off on the side the text leans to: with a right edge at 99 and a margin
    // of 4, right-aligned text ends at 95. Centred text keeps the full width.
    textRect = cellRect.adjusted(0, m.y(), 0, -m.y());
    switch (GetCellAlign(ACol, ARow)) {
    case 1: textRect.setRight(textRect.right() - m.x()); flags |= DT_RIGHT; break;
    case 2: flags |= DT_CENTER; break;
    default: textRect.setLeft(textRect.left() + m.x()); break;
    }
    flags |= ARow < FirstDataRow() ? DT_BOTTOM : DT_VCENTER;
}

void TwoxGrid::DrawDataCell(int ACol, int ARow, unsigned state, QColor& brush, QColor& fontColor, QFont& font)
{
    font = this->font();
    fontColor = Qt::black;
    // During an update the objects are not looked at, since the list may be changing; the cell
    // just gets the plain update colours.
    if (IsUpdating()) {
        brush = kGridUpdateGrey;
        fontColor = kGridDarkBlue;
        return;
    }
    const QColor fixedColor = fixedColor_;
    if (IsFixedCell(ACol, ARow)) {
        TWoxBaseObject* obj = GetObject(ARow);
        // Of the fixed cells only the row number in column 0 tells the state of an object;
        // headers, footers and other fixed columns keep the fixed colour.
        if (ACol != 0 || ARow < FirstDataRow() || ARow > LastDataRow()) {
            brush = fixedColor;
        } else if (!obj) {
            brush = palette().base().color();
        } else {
            brush = fixedColor;
            // Property errors outrank the other states and hide them: white on black, in bold
            // italics.
            if (obj->LiczbaBledowWlasciwosci() > 0) {
                font.setBold(true);
                font.setItalic(true);
                fontColor = Qt::white;
                brush = Qt::black;
            } else {
                if (obj->GetUsuniety())
                    font.setStrikeOut(true);
                if (obj->GetNieaktualny()) {
                    font.setBold(true);
                    font.setItalic(true);
                    fontColor = Qt::white;
                    brush = kGridAlertRed;
                }
                const bool modified = obj->IsModified();
                const bool locked = obj->IsLocked();
                const bool recent = obj->ChangedWithinHour();
                // Any of the three makes the number bold, but only one gives the background: a
                // pending change goes before a recent one, and that before a lock.
                if (modified || locked || recent)
                    font.setBold(true);
                if (modified) {
                    fontColor = Qt::white;
                    brush = kGridDarkBlue;
                } else if (recent) {
                    brush = kGridLightBlue;
                } else if (locked) {
                    fontColor = Qt::white;
                    brush = Qt::black;
                }
            }
        }
        font.setPointSize(qMax(1, GetSmallFontSize()));
        return;
    }
    if (OnGetFontStyle)
        OnGetFontStyle(this, ACol, ARow, font);
    const bool selected = state & gdSelected;
    // The selection wins over the current row, and that over the bands. Even rows are grey, so
    // with one header row the second object is the first grey one.
    if (selected) {
        brush = kGridDarkBlue;
        fontColor = Qt::white;
    } else if (ARow == Row()) {
        brush = kGridLightBlue;
    } else if (colorBands_ && ARow % 2 == 0) {
        brush = kGridBandGrey;
    } else {
        brush = Qt::white;
    }
    TWoxBaseObject* obj = GetObject(ARow);
    if (obj) {
        if (obj->GetUsuniety())
            font.setStrikeOut(true);
        if (obj->IsLocked())
            font.setBold(true);
    } else {
        font.setUnderline(true);
    }
    // The three colour handlers run one after another on the same values, so a later one sees and
    // can replace what an earlier one chose. An exception in a handler leaves the values as they
    // were at that moment.
    if (OnGetCellColor3) {
        bool darken = false;
        try {
            OnGetCellColor3(this, obj, ACol, selected || ARow == Row(), brush, fontColor, darken, font);
        } catch (...) {
        }
        if (darken)
            brush = gridDivide(brush, 1.05);
    }
    if (OnGetCellColor2) {
        try {
            OnGetCellColor2(this, ARow, ACol, state, brush, fontColor, font);
        } catch (...) {
        }
    }
    if (OnGetCellColor) {
        QColor b = brush;
        QFont f = font;
        // A style name set on a font makes Qt ignore its weight and slant when matching, so it is
        // cleared to let the bold and italic settings work.
        f.setStyleName(QString());
        try {
            OnGetCellColor(this, ARow, ACol, state, b, f);
        } catch (...) {
        }
        brush = b;
        font = f;
    }
}

void TwoxGrid::DrawCellLines(QPainter& painter, int, int, const QRect& rect)
{
    painter.setPen(QColor(192, 192, 192));
    painter.drawLine(rect.left(), rect.bottom(), rect.right(), rect.bottom());
}

void TwoxGrid::DrawCell(QPainter& painter, int col, int row, const QRect& rect, unsigned state)
{
    if (destroying_)
        return;
    // Tells FooterText that a paint is running, so that it puts off long sums. The small guard
    // below resets the mark on each way out, exceptions included.
    painting_ = true;
    struct PaintingEnd { bool& flag; ~PaintingEnd() { flag = false; } } paintingEnd{painting_};
    const QPoint m = GetCellMargins(col, row);
    QColor brush, fontColor;
    QFont font;
    DrawDataCell(col, row, state, brush, fontColor, font);
    painter.fillRect(rect, brush);
    painter.setFont(font);
    painter.setPen(fontColor);
    unsigned flags = 0;
    QRect textRect;
    GetCellTextRect(col, row, flags, textRect, rect);
    const int align = GetCellAlign(col, row);
    if (GetCellType(col, row) == gcCell && GetColumnKind(col) == ctBoolean) {
        // A true value is shown as a glyph and a false one as an empty cell; no text is drawn for
        // either.
        if (GetRowCellBool(col, row)) {
            QSize size;
            TwoxGly::Instance().DrawAligned(&painter, textRect, size, true, 1, align, grid_OK_Yes_T);
        }
    } else {
        QString text = GetCellDisplayText(col, row);
        if (text.contains(QLatin1Char('<'))) {
            const QRect inner = rect.adjusted(m.x(), m.y(), -m.x(), -m.y());
            painter.setBrush(brush);
            int w = 0, h = 0;
            // The first pass only measures and the second draws. Both get the same inner
            // rectangle, so the width compared below is the one drawn.
            HtmlDraw(painter, text, inner, 0, 0, true, w, h);
            HtmlDraw(painter, text, inner, 0, 0, false, w, h);
            if (w > inner.width() + m.x()) {
                // Text that runs past the cell margin has its overhang painted over, and an
                // ellipsis is set at the right edge.
                const QRect strip(inner.right() + 1, rect.top(), rect.right() - inner.right(), rect.height());
                painter.fillRect(strip, brush);
                painter.setPen(fontColor);
                painter.setFont(font);
                painter.drawText(inner, Qt::AlignRight | Qt::AlignVCenter, QStringLiteral("…"));
            }
        } else {
            int glyph = 0;
            if (OnGetCellGlyph)
                OnGetCellGlyph(this, col, row, glyph);
            if (glyph != 0) {
                QSize size;
                TwoxGly::Instance().DrawAligned(&painter, textRect, size, true, 1, 0, glyph);
                // The text moves right by the width of the glyph and one margin, so the two do not
                // overlap.
                textRect.setLeft(textRect.left() + size.width() + m.x());
            }
            WoxDrawText(painter, text, textRect, flags);
        }
    }
    DrawCellLines(painter, col, row, rect);
}

void TwoxGrid::AfterPaint(QPainter& painter, const QRect& area)
{
    if (!list_.Items().isEmpty() && GetObject(FirstDataRow()) != nullptr)
        return;
    // A null first entry does not prove the list empty, so the rest is searched too; the message
    // appears only when no entry holds an object.
    bool empty = true;
    for (T_WoxBaseObject* item : list_.Items())
        if (item) { empty = false; break; }
    if (!empty)
        return;
    int bottom = 0;
    // The message goes below the last row that is on screen; rows scrolled away have no rectangle
    // and are passed over.
    for (int r = 0; r < RowCount() && r <= LastDataRow(); ++r) {
        const QRect rc = CellRect(0, r);
        if (!rc.isEmpty())
            bottom = rc.bottom();
    }
    painter.setFont(font());
    painter.setPen(kGridDarkBlue);
    painter.setClipRect(area);
    painter.drawText(QRect(area.left() + 8, bottom + 16, qMax(1, area.width() - 8), fontMetrics().height() + 4),
                     Qt::AlignLeft | Qt::TextSingleLine, kGridEmptyText);
}

int TwoxGrid::MeasureColumn(int ACol, int fromRow, int toRow)
{
    if (!CanLayout() || destroying_)
        return 0;
    // Measuring needs a painter, and this one-pixel image gives it one without touching the
    // screen.
    QImage scratch(1, 1, QImage::Format_ARGB32);
    QPainter painter(&scratch);
    int widest = 0;
    for (int r = qMax(0, fromRow); r <= toRow && r < RowCount(); ++r) {
        try {
            QFont f = font();
            if (r >= FirstDataRow() && r <= LastDataRow())
                f.setPointSize(9);
            if (OnGetFontStyle)
                OnGetFontStyle(this, ACol, r, f);
            painter.setFont(f);
            const QString text = GetCellDisplayText(ACol, r);
            int w = 0;
            if (text.contains(QLatin1Char('<'))) {
                int h = 0;
                HtmlDraw(painter, text, QRect(0, 0, 4000, 100), 0, 0, true, w, h);
            } else {
                w = QFontMetrics(f).horizontalAdvance(text);
            }
            // 8 pixels of room on either side of the text; a glyph adds its own width and 8 more.
            w += 2 * 8;
            if (OnGetCellGlyph) {
                int glyph = 0;
                OnGetCellGlyph(this, ACol, r, glyph);
                if (glyph != 0)
                    w += TwoxGly::Instance().GlyphSize(glyph).x() + 8;
            }
            widest = qMax(widest, w);
        } catch (...) {
        }
    }
    int width = widest;
    // Only one limit applies, the first that fits: the minimum, then the set maximum, then a third
    // of the viewport. The last one notes the viewport width, so that DoResize measures again once
    // the grid has become wider.
    if (ACol >= FirstDataCol() && width < minColWidth_)
        width = minColWidth_;
    else if (maxColWidth_ > 0 && width > maxColWidth_)
        width = maxColWidth_;
    else if (const int third = viewport()->width() / 3; third > 0 && width > third) {
        width = third;
        kolumnyPrzyciete_ = viewport()->width();
    }
    // Rounded up to a multiple of 8, so small differences in the texts do not shift the columns:
    // 61 becomes 64 and 64 stays.
    return (width + 7) / 8 * 8;
}
