/*
 * Turns property items into the rows of a two-column grid and edits their values in place. The Add
 * methods only fill items_; Rebuild then hands the items to the list grid, and row n stands for
 * items_[n]. Reaching a value cell leads from CellMoved to ShowEditor, which picks a cached editor
 * by kind, loads it and records its starting content. commitEditor compares against that start,
 * lets editedValue parse or refuse the text, writes the item and calls OnCellUpdated. A refusal
 * travels as EAbort, so callers can stop with the editor still open. An editorRow_ of -1 means
 * that no row is being edited.
 */
#include "ui/woxPropGrid.h"

#include "core/WoxFiles.h"
#include "core/woxCheckFolder.h"
#include "core/woxDefs.h"
#include "core/woxJoin.h"
#include "core/woxKalendarz.h"
#include "core/woxLiczby.h"
#include "core/woxProperties.h"
#include "core/woxStringList.h"

#include "core/woxGly.h"
#include "core/woxHTML.h"
#include "ui/woxColor.h"
#include "ui/woxEdit.h"
#include "ui/woxTextDraw.h"

#include <QAction>
#include <QApplication>
#include <QFileInfo>
#include <QHelpEvent>
#include <QKeyEvent>
#include <QPainter>
#include <QStyle>
#include <QToolTip>
#include <cmath>

namespace {

// One height for every row. It is set again after each base operation here that may lay the rows
// out anew.
constexpr int kPropGridRowHeight = 25;

// Where a mistyped value is refused: the field's caption and what was typed, then how to type
// it; nothing is written.
void propGridOdmowa(const TPS& ps, const QString& what, const QString& text, const QString& example)
{
    // This call has to leave by exception: editedValue goes straight on to use the text after its
    // checks and has no failure value to return.
    MsgErrorAbortJoin({what, QString(QStringLiteral("„") + ps.DisplayName() + QStringLiteral("”:")), text,
                       QStringLiteral("\r\n"), QString(example + QStringLiteral(" Niczego nie zapisałem."))});
}

// A range test, so it depends on the order of TwoxPropKind: a kind inserted between pkData and
// pkDataStosunek counts as a date and is parsed as one in editedValue.
bool propGridIsDateKind(TwoxPropKind k) { return k >= pkData && k <= pkDataStosunek; }

} // namespace

TwoxPropGrid::TwoxPropGrid(QWidget* parent) : TwoxGrid(parent)
{
    // StrongFocus takes the focus by Tab as well as by click.
    setFocusPolicy(Qt::StrongFocus);
    SetDefaultOptions();
    // The grid starts with one row and no items, so GetPS(0) is null here. Code that works on a
    // cell must cope with a row that has no item.
    SetRowCount(1);
    FocusCell(0, 0, true);
}

TwoxPropGrid::~TwoxPropGrid()
{
    // The snapshot is taken before ClearItems, while the items can still be read. The hook is
    // tested for being set before it is called.
    if (PsDebugModeHook && PsDebugModeHook()) {
        try {
            const QString file = SnapshotFileName();
            CheckFolder(QFileInfo(file).path(), 0);
            WriteTextFile(file, SnapshotText());
        } catch (const std::exception& e) {
            // a developer's aid: a failure only goes to the log, never out of a destructor
            LogMsg(QString::fromUtf8(e.what()), &e);
        }
    }
    // The virtual call runs this class's own version, because derived parts are already gone in a
    // destructor. It detaches the rows from the items while the base grid still exists.
    ClearItems();
}

void TwoxPropGrid::noteFormClass()
{
    // A grid without a parent is its own window, and its own class name would say nothing about a
    // form, so formClass_ then stays as it was.
    if (QWidget* w = window(); w && w != this)
        formClass_ = QString::fromLatin1(w->metaObject()->className());
}

void TwoxPropGrid::showEvent(QShowEvent* event)
{
    // Noted again on showing, since the grid may have been put into its form after the items were
    // appended.
    noteFormClass();
    TwoxGrid::showEvent(event);
}

QString TwoxPropGrid::SnapshotText() const
{
    static const QStringList leftOut = {QStringLiteral("Tag"), QStringLiteral("Mockup"), QStringLiteral("ReadOnly__")};
    QStringList lines;
    for (const auto& item : items_) {
        QStringList fields{item->ClassName()};
        for (const TPropInfo* p : item->ClassType().Properties()) {
            // A property without a getter cannot be read, and the names in leftOut are never
            // written.
            if (!p->HasGetter() || leftOut.contains(p->Name))
                continue;
            QString value = item->PropValue(p->Name, plBoolTak).toString();
            // Values that count as unset are skipped to keep the lines short: empty text, a single
            // space, "nie" and "b_None". A missing name therefore means one of these and not an
            // error.
            if (value.isEmpty() || value == QLatin1String(" ") || value == QLatin1String("nie") ||
                value == QLatin1String("b_None"))
                continue;
            // Tab separates the fields, so a tab inside a value would look like the start of
            // another one: "a", tab, "b" is written as "a|b".
            value.replace(QLatin1Char('\t'), QLatin1Char('|'));
            fields << p->Name + QLatin1Char('=') + value;
        }
        lines << fields.join(QLatin1Char('\t'));
    }
    return lines.join(QStringLiteral("\r\n"));
}

QString TwoxPropGrid::SnapshotFileName() const
{
    // The class noted earlier wins. The window is asked only when nothing was noted, and a grid
    // that is its own window leaves the form part empty.
    const QString form = formClass_.isEmpty() && window() != this ? QString::fromLatin1(window()->metaObject()->className())
                                                                   : formClass_;
    return CommonDataFolder() + QStringLiteral("deweloper/") + form + QLatin1Char(' ') + objectName() + QLatin1Char('.') +
           QStringLiteral("TwoxPropGrid");
}

TPS* TwoxPropGrid::append(std::unique_ptr<TPS> item)
{
    noteFormClass();
    // The row is looked up when the item asks for a repaint, not captured here, because the item
    // has no row yet. An item that is not found gives -1, which repaintRow ignores.
    item->OnRepaint = [this](TPS* ps) { repaintRow(RowOf(ps)); };
    // The grid owns the item from here on. The returned pointer stays valid when the vector grows,
    // since only the unique_ptr moves, and it dies in ClearItems.
    items_.push_back(std::move(item));
    return items_.back().get();
}

TPS* TwoxPropGrid::AddNaglowek(const QString& Caption)
{
    // A header has no object and no property name, only a caption; przejdzDoWiersza steps over it.
    return append(std::make_unique<TPS_Naglowek>(2, nullptr, this, nullptr, QString(), Caption, pkNaglowek, kPsAlgoNic));
}

TPS* TwoxPropGrid::AddPropKind(const QString& DisplayName, TObject* Object, const QString& PropName,
                               TwoxPropKind Kind, int Algo, bool ReadOnly)
{
    std::unique_ptr<TPS> item;
    // The kind chooses the item class that reads, formats and writes the value. A new kind needs a
    // case here and, if it is edited in place, in editorFor, loadEditor and editedValue too.
    switch (Kind) {
    case pkString:
    case pkPlik: item = std::make_unique<TPS_String>(2, nullptr, this, Object, PropName, DisplayName, Kind, Algo); break;
    case pkInteger:
    case pkElapsedMilisekund:
    case pkElapsedSekund:
        item = std::make_unique<TPS_Integer>(2, nullptr, this, Object, PropName, DisplayName, Kind, Algo);
        break;
    case pkCurrency:
    case pkProcent: item = std::make_unique<TPS_Currency>(2, nullptr, this, Object, PropName, DisplayName, Kind, Algo); break;
    case pkZlGr: item = std::make_unique<TPS_ZlGr>(2, nullptr, this, Object, PropName, DisplayName, Kind, Algo); break;
    case pkData:
    case pkDataTermin:
    case pkDataStosunek:
        // These kinds drop the caller's Algo and use kPsAlgoNic, unlike the kinds with a time
        // below.
        item = std::make_unique<TPS_DateTime>(2, nullptr, this, Object, PropName, DisplayName, Kind, kPsAlgoNic);
        break;
    case pkDataCzas:
    case pkTime:
    case pkDokladnieDataCzas:
        item = std::make_unique<TPS_DateTime>(2, nullptr, this, Object, PropName, DisplayName, Kind, Algo);
        break;
    case pkNaglowek: item = std::make_unique<TPS_Naglowek>(2, nullptr, this, Object, PropName, DisplayName, Kind, Algo); break;
    case pkBoolean: item = std::make_unique<TPS_Boolean>(2, nullptr, this, Object, PropName, DisplayName, Kind, Algo); break;
    default:
        // Has to throw, because item is still null and is dereferenced right after the switch.
        MsgErrorAbortJoin({QString(QStringLiteral("Nieprawidłowy konstruktor PS.\n") + DisplayName), PropName});
    }
    item->SetReadOnly__(ReadOnly);
    return append(std::move(item));
}

TPS* TwoxPropGrid::AddProp(const QString& DisplayName, TObject* Object, const QString& PropName, TwoxPropKind Kind,
                           bool ReadOnly)
{
    return AddPropKind(DisplayName, Object, PropName, Kind, kPsAlgoNic, ReadOnly);
}

TPS* TwoxPropGrid::AddSlownik(const QString& DisplayName, TObject* Object, const QString& PropName, T_Slownik* Slownik,
                              bool ReadOnly)
{
    std::unique_ptr<TPS> item;
    // Without a dictionary the row becomes a plain text row, so a null Slownik is a valid argument
    // and the value is typed freely.
    if (Slownik)
        item = std::make_unique<TPS_Slownik>(2, nullptr, this, Object, PropName, DisplayName, Slownik);
    else
        item = std::make_unique<TPS_String>(2, nullptr, this, Object, PropName, DisplayName, pkString, kPsAlgoNic);
    item->SetReadOnly__(ReadOnly);
    return append(std::move(item));
}

TPS* TwoxPropGrid::AddKlasyfikacja(const QString& DisplayName, TObject* Object, const QString& PropName,
                                   TKlasyfikacja* Klasyfikacja, bool ReadOnly)
{
    return AddSlownik(DisplayName, Object, PropName, Klasyfikacja, ReadOnly);
}

TPS* TwoxPropGrid::AddPropIfSet(const QString& DisplayName, TObject* Object, const QString& PropName, TwoxPropKind Kind)
{
    try {
        bool ro = false;
        // Two kinds are at work: the guessed one, taken from the property itself, decides whether
        // the value counts as set, while the caller's Kind decides how the row shows it.
        const TwoxPropKind guessed = TPS::GuessKind(Object, PropName, ro);
        const QVariant v = Object->ClassType().FindProperty(PropName)->Read(*Object);
        bool set = false;
        // Numbers, amounts and dates count as set when they are not zero, texts when they are not
        // empty. A yes/no property works the other way round and gives a row while it is false. A
        // guessed kind outside these branches leaves set false, so no row is added.
        if (guessed == pkInteger || guessed == pkElapsedMilisekund || guessed == pkElapsedSekund)
            set = v.toLongLong() != 0;
        else if ((guessed >= pkCurrency && guessed <= pkDataStosunek) || guessed == pkProcent)
            set = v.userType() == qMetaTypeId<Currency>() ? v.value<Currency>() != Currency() : v.toDouble() != 0;
        else if (guessed == pkBoolean)
            set = !v.toBool();
        else if (guessed == pkString || guessed == pkSlownikString || guessed == pkPlik)
            set = !v.toString().isEmpty();
        if (!set)
            return nullptr;
        std::unique_ptr<TPS> item;
        // Only pkBoolean gets its own class here; other kinds use the plain TPS, and the row is
        // made read-only.
        if (Kind == pkBoolean)
            item = std::make_unique<TPS_Boolean>(2, nullptr, this, Object, PropName, DisplayName, Kind, kPsAlgoNic);
        else
            item = std::make_unique<TPS>(2, nullptr, this, Object, PropName, DisplayName, Kind, kPsAlgoNic);
        item->SetReadOnly__(true);
        return append(std::move(item));
    } catch (const std::exception&) {
        // A std::exception while reading the property or building the item means no row instead of
        // an error, so the caller must expect null here as well as for an unset value.
        return nullptr;
    }
}

TPS* TwoxPropGrid::AddPropIfTrue(const QString& DisplayName, TObject* Object, const QString& PropName)
{
    // A null object, an unknown property or one without a getter gives no row, just like a false
    // value.
    const TPropInfo* p = Object ? Object->ClassType().FindProperty(PropName) : nullptr;
    if (!p || !p->HasGetter() || !p->Read(*Object).toBool())
        return nullptr;
    return AddProp(DisplayName, Object, PropName, pkBoolean, true);
}

TPS* TwoxPropGrid::GetPS(int Row) const
{
    // Null for a row outside the items. Callers pass -1 or the row of an empty grid on purpose and
    // test the result.
    return Row >= 0 && Row < int(items_.size()) ? items_[size_t(Row)].get() : nullptr;
}

int TwoxPropGrid::RowOf(const TPS* item) const
{
    // A linear search by address; -1 when the item is not in this grid.
    for (size_t i = 0; i < items_.size(); ++i)
        if (items_[i].get() == item)
            return int(i);
    return -1;
}

void TwoxPropGrid::ClearItems()
{
    // Closes the editor without committing, so text typed but not yet applied is lost. A caller
    // that wants it must call ApplyEdits first.
    hideEditor();
    // The rows stay until Rebuild; they stop referring to the items before those go.
    for (auto& item : List().Items())
        item = nullptr;
    items_.clear();
    InvalidateGrid();
}

void TwoxPropGrid::Rebuild()
{
    hideEditor();
    // Set before the list changes, so that the moves of the current cell during the rebuild open
    // no editor. Both ways out of this method reset it.
    quiet_ = true;
    BeginUpdate(QStringLiteral("rebuild"));
    try {
        TwoxObjectList rows;
        for (const auto& item : items_)
            rows.Add(item.get());
        SetList(&rows);
        SetDefaultRowHeight(kPropGridRowHeight);
    } catch (...) {
        // The failure path balances BeginUpdate and resets quiet_ before rethrowing; otherwise the
        // grid would stay in its updating state and CellMoved would open no editor any more.
        EndUpdate(QStringLiteral("rebuild"));
        quiet_ = false;
        throw;
    }
    EndUpdate(QStringLiteral("rebuild"));
    // Column 0 is the caption, so the sheet starts without an editor. It stands after EndUpdate
    // but before quiet_ is cleared.
    FocusCell(0, 0, true);
    quiet_ = false;
    // A sheet without items is hidden and disabled, and comes back with the next Rebuild that has
    // some.
    setVisible(!items_.empty());
    setEnabled(!items_.empty());
}

// ---- the list grid's operations ----

void TwoxPropGrid::SetDefaultOptions()
{
    BeginUpdate(QStringLiteral("ustaw opcje"));
    SetGridLineWidth(0);
    SetWiecejSwiatla(true);
    SetColCount(2);
    SetFixedCols(0);
    SetFixedRows(0);
    SetFixedRightCols(0);
    SetFixedFooters(0);
    SetColorBands(false);
    // Column choices, sorting and sums belong to object lists; a sheet keeps none of them.
    SetStatic(true);
    // Half the width for each of the two columns, but at least 16: a width of 400 with no grid
    // lines gives 200, a width of 20 gives 16 instead of 10.
    SetDefaultColWidth(qMax(16, width() / 2 - GridLineWidth()));
    SetDefaultRowHeight(kPropGridRowHeight);
    SetRangeSelect(false);
    SetSelectionColor(QColor(0x20, 0x72, 0xAE));
    SetSelectionTextColor(Qt::white);
    SetMaxCol(1);
    SetResizePending(true);
    EndUpdate(QStringLiteral("ustaw opcje"));
}

void TwoxPropGrid::SetMultiselect(bool)
{
    // The argument is ignored: one row is edited at a time, so selecting several rows stays off
    // whatever the caller asks.
    TwoxGrid::SetMultiselect(false);
}

QString TwoxPropGrid::GetCellText(int ACol, int ARow, bool Plain)
{
    QString text = CellText(ACol, ARow);
    // Plain strips the markup from the text; without it the caller gets the item's text unchanged.
    if (Plain)
        text = HtmlToPlainText(text);
    return text;
}

QString TwoxPropGrid::CellText(int Col, int Row) const
{
    TPS* item = GetPS(Row);
    if (!item)
        return {};
    return Col == 0 ? item->DisplayName() : item->GetValueText();
}

void TwoxPropGrid::RecalcCols(bool)
{
    // Does nothing unless a recalculation is pending, which is why DoResize sets the flag itself.
    if (!CanLayout() || !IsRecalcColsPending())
        return;
    T_WoxGrid::RecalcCols(false);
    // Shares the viewport evenly: 401 pixels and two columns give 400 / 2 = 200 each. qMax keeps a
    // grid without columns from dividing by zero. A hidden column gets width 0, and its share is
    // not handed to the others.
    int w = (viewport()->width() - 1) / qMax(1, ColCount());
    if (GridLineWidth() > 0)
        w -= GridLineWidth();
    for (int c = 0; c < ColCount(); ++c)
        SetColWidth(c, IsColumnVisible(c) ? qMax(1, w) : 0);
}

void TwoxPropGrid::RecalcRows(bool)
{
    if (!IsRecalcRowsPending())
        return;
    T_WoxGrid::RecalcRows(false);
    // Set after the base recalculation, so that the sheet's fixed height has the last word.
    SetDefaultRowHeight(kPropGridRowHeight);
}

void TwoxPropGrid::ClearContents()
{
    // Only the row height is restored; the items stay, and ClearItems is what removes them.
    SetDefaultRowHeight(kPropGridRowHeight);
}

int TwoxPropGrid::GetSmallFontSize() const
{
    return GridFontPointSize(font());
}

int TwoxPropGrid::GetCellAlign(int ACol, int ARow)
{
    TPS* item = GetPS(ARow);
    if (!item)
        return 0;
    // Translates Qt alignment into the grid's codes: 1 for right, 2 for centred, 0 for anything
    // else or for a row without an item.
    const Qt::Alignment a = item->GetAlignment(ACol);
    if (a & Qt::AlignRight)
        return 1;
    if (a & Qt::AlignHCenter)
        return 2;
    return 0;
}

void TwoxPropGrid::DrawDataCell(int ACol, int ARow, unsigned, QColor& brush, QColor& fontColor, QFont& font)
{
    font = this->font();
    // During an update the rows and the items may not match yet, so neutral colours are used and
    // no item is asked.
    if (IsUpdating()) {
        brush = QColor(0xF2, 0xF2, 0xF2);
        fontColor = QColor(0x20, 0x72, 0xAE);
        return;
    }
    TPS* ps = GetPS(ARow);
    if (!ps) {
        brush = Qt::white;
        fontColor = Qt::black;
        return;
    }
    // Only the row being edited can show the changed state, and only once its editor differs from
    // what was loaded.
    const bool editorChanged = editorOpen() && editorRow_ == ARow && editorEdited();
    const TPsCellColors colors = ps->PrepareCanvas(ACol, ARow == Row(), editorChanged);
    brush = ToQColor(colors.Brush);
    fontColor = ToQColor(colors.Font);
    font.setBold(colors.Bold || (ACol == 0 && ps->IsChanged()));
}

// What an invalid value needs, cut at a word to at most 64 characters.
static QString propGridWymagania(const TPS& ps)
{
    // A space found at index 64 or before ends the text there, so a last space at 60 leaves 60
    // characters. Without a usable space the text is cut hard at 64.
    QString req = TPS::RequirementText(ps.Kind(), ps.Algo());
    if (req.size() > 64) {
        const qsizetype cut = req.lastIndexOf(QLatin1Char(' '), 64);
        req = req.left(cut > 0 ? cut : 64);
    }
    return req;
}

void TwoxPropGrid::DrawCell(QPainter& painter, int col, int row, const QRect& rect, unsigned state)
{
    TPS* ps = GetPS(row);
    // Rows without an item, and everything during an update, are left to the list grid, because
    // the code below dereferences ps.
    if (!ps || IsUpdating() || col > 1) {
        TwoxGrid::DrawCell(painter, col, row, rect, state);
        return;
    }
    QColor brush, fontColor;
    QFont font;
    DrawDataCell(col, row, state, brush, fontColor, font);
    painter.fillRect(rect, brush);
    painter.setFont(font);
    painter.setPen(fontColor);
    unsigned flags = 0;
    QRect textRect;
    GetCellTextRect(col, row, flags, textRect, rect);
    const QPoint m = GetCellMargins(col, row);
    const bool invalid = !ps->Naglowek() && !ps->IsValid();
    // In the caption column the warning glyph replaces the item's own while the value is invalid.
    // Headers are never marked invalid. The value column shows the item's right glyph instead.
    const int glyph = col == 0 ? (invalid ? 182 : ps->Glyph()) : ps->PrawyGlyph();
    if (glyph != 0) {
        // The glyph takes 16 pixels after the margin and the text starts 8 further on: with a cell
        // at 0 and a margin of 8, the text begins at 32 or later. qMax never moves the text back
        // to the left.
        const QRect glyphRect(rect.left() + m.x(), rect.top(), 16, rect.height());
        QSize size;
        TwoxGly::Instance().DrawAligned(&painter, glyphRect, size, true, 1, 0, glyph);
        textRect.setLeft(qMax(textRect.left(), glyphRect.left() + 16 + 8));
    }
    if (col == 0 && invalid) {
        QString req = propGridWymagania(*ps);
        if (!req.isEmpty()) {
            req += QLatin1Char('!');
            // The requirement takes the right half of the caption cell, less 8 pixels: in a cell
            // 200 wide it runs from 100 for 92 pixels. The pen is set back afterwards, because the
            // caption is drawn next.
            QRect reqRect(rect.left() + rect.width() / 2, textRect.top(), rect.width() / 2 - 8, textRect.height());
            painter.setPen(ToQColor(clGray));
            WoxDrawText(painter, req, reqRect, DT_SINGLELINE | DT_NOPREFIX | DT_END_ELLIPSIS | DT_RIGHT | DT_VCENTER);
            painter.setPen(fontColor);
        }
    }
    QString text = col == 0 ? ps->DisplayName() : ps->GetValueText();
    WoxDrawText(painter, text, textRect, flags);
    DrawCellLines(painter, col, row, rect);
}

bool TwoxPropGrid::SelectCell(int col, int row)
{
    // Commits before the row changes. A refused value leaves by EAbort, so true is never returned
    // for that move and the text can still be mended.
    if (row != Row())
        ApplyEdits();
    if (TPS* item = GetPS(row)) {
        // The row's colours depend on whether it is the current one, so both the row being entered
        // and the row being left are repainted.
        if (item->Naglowek() || row != Row()) {
            repaintRow(row);
            repaintRow(Row());
        } else if (col != Col()) {
            repaintRow(Row());
        }
    }
    return true;
}

void TwoxPropGrid::CellMoved()
{
    TwoxGrid::CellMoved();
    if (quiet_)
        return;
    TPS* item = GetPS(Row());
    // Only the value column opens an editor; moving to the caption, a header or a row that cannot
    // be edited does not.
    if (Col() == 1 && item && item->CanEdit())
        ShowEditor(Row());
}

void TwoxPropGrid::DoResize()
{
    TwoxGrid::DoResize();
    // RecalcCols works only when asked to. The editor is a separate widget on the viewport, so it
    // has to be moved along with its cell.
    SetRecalcColsPending(true);
    placeEditor();
}

void TwoxPropGrid::TopLeftChanged()
{
    TwoxGrid::TopLeftChanged();
    placeEditor();
}

void TwoxPropGrid::repaintRow(int row)
{
    // Takes any row number: -1 from RowOf or from a closed editor simply does nothing.
    if (row >= 0 && row < RowCount())
        InvalidateRowRect(row);
}

void TwoxPropGrid::RefreshTexts()
{
    InvalidateGrid();
}

// ---- the in-place editor ----

bool TwoxPropGrid::editorOpen() const
{
    // isHidden is true only after an explicit hide, so the editor still counts as open while the
    // whole window is not visible.
    return editor_ && editorRow_ >= 0 && !editor_->isHidden();
}

void TwoxPropGrid::placeEditor()
{
    if (!editorOpen())
        return;
    const QRect cell = CellRect(1, editorRow_);
    // An empty rectangle means that the cell is not in view. The editor shrinks to nothing but
    // stays open with its text, and the next placeEditor puts it back.
    if (cell.isEmpty()) {
        editor_->setGeometry(QRect());
        return;
    }
    const QPoint m = GetCellMargins(1, editorRow_);
    // Inset by the cell margins of 8 and 2: a cell of 200 by 25 holds an editor of 184 by 21.
    editor_->setGeometry(cell.adjusted(m.x(), m.y(), -m.x(), -m.y()));
}

T_woxEdit* TwoxPropGrid::editorFor(const TPS& ps)
{
    EditorKind kind = edTekst;
    // Groups the kinds by the edit they need; whatever is not listed, dictionary rows included,
    // uses the text edit.
    switch (ps.Kind()) {
    case pkInteger:
    case pkElapsedMilisekund:
    case pkElapsedSekund: kind = edLiczba; break;
    case pkCurrency:
    case pkProcent: kind = edKwota; break;
    case pkZlGr: kind = edZlGr; break;
    case pkData:
    case pkDataCzas:
    case pkTime:
    case pkDokladnieDataCzas:
    case pkDataTermin:
    case pkDataStosunek: kind = edData; break;
    case pkBoolean: kind = edTakNie; break;
    default: break;
    }
    // One editor per group is kept for the life of the grid and belongs to the viewport as its
    // child. Anything that depends on the row must therefore be set again in ShowEditor or
    // loadEditor.
    if (T_woxEdit* e = editors_[kind])
        return e;
    T_woxEdit* e = nullptr;
    switch (kind) {
    case edLiczba: e = new TwoxIntEdit(viewport()); break;
    case edKwota: e = new TwoxCalcEdit(viewport()); break;
    case edZlGr: {
        auto* c = new TwoxCalcEdit(viewport());
        // The same class as for plain amounts, but in another mode, which is why it has a slot of
        // its own.
        c->SetZlGr(true);
        e = c;
        break;
    }
    case edData: e = new TwoxDateEdit(viewport()); break;
    case edTakNie: e = new TwoxCheckboxEdit(viewport()); break;
    default: {
        e = new TwoxEdit(viewport());
        e->setMaxLength(255);
        // the button on the right of a dictionary row offers its words for choosing
        wybierz_ = e->addAction(style()->standardIcon(QStyle::SP_ArrowDown), QLineEdit::TrailingPosition);
        wybierz_->setObjectName(QStringLiteral("wybierz"));
        wybierz_->setToolTip(QStringLiteral("Wybierz"));
        connect(wybierz_, &QAction::triggered, this, [this] { wybierzDoWiersza(); });
        break;
    }
    }
    e->setObjectName(QStringLiteral("edytor"));
    e->hide();
    // Enter, Up, Down and Esc are the sheet's own: they never reach the window's default button.
    e->installEventFilter(this);
    // textEdited comes from the user's typing and not from setText, so loading a value triggers
    // nothing here. The repaint lets DrawDataCell show the changed state.
    connect(e, &QLineEdit::textEdited, this, [this] { repaintRow(editorRow_); });
    // A value chosen with the edit's button (calculator, calendar, switch) is written at once.
    e->OnButtonClick = [this](T_woxEdit*) {
        // Queued, so the commit runs after the button's own handler has returned. Exceptions are
        // caught inside because they must not pass through Qt's event loop; EAbort is silent, its
        // message having been shown already.
        QMetaObject::invokeMethod(
            this,
            [this] {
                try {
                    commitEditor(false);
                } catch (const EAbort&) {
                } catch (const Exception& ex) {
                    MsgBox(ex.Message(), mkError, &ex);
                }
            },
            Qt::QueuedConnection);
    };
    editors_[kind] = e;
    return e;
}

void TwoxPropGrid::loadEditor(TPS& ps)
{
    T_woxEdit* e = editor_;
    switch (ps.Kind()) {
    case pkCurrency:
    case pkZlGr:
    case pkProcent: {
        // the calculator's plain number, empty for 0 as the cell shows it
        const Currency v = ps.GetValue().value<Currency>();
        if (v == Currency())
            e->clear();
        else
            e->SetValue(v);
        break;
    }
    // The cast relies on editorFor giving a TwoxCheckboxEdit for pkBoolean; the two switches must
    // stay in step.
    case pkBoolean: static_cast<TwoxCheckboxEdit*>(e)->SetBoolValue(ps.GetValue().toBool()); break;
    default:
        if (auto* d = qobject_cast<TwoxDateEdit*>(e)) {
            // The date editor is shared by six kinds, so its type and both switches are set on
            // each load, before the text; otherwise they would keep the settings of the row edited
            // before.
            d->SetDateType(ps.Kind() == pkTime ? dateTime
                           : ps.Kind() == pkDataCzas || ps.Kind() == pkDokladnieDataCzas ? dateDateTime
                                                                                          : dateDate);
            d->SetTermin(ps.Kind() == pkDataTermin || ps.Kind() == pkDataStosunek);
            d->SetStosunek(ps.Kind() == pkDataStosunek);
        }
        e->setText(ps.GetValueText());
        break;
    }
    // Read back from the editor and not from the item, so that any reformatting done by the editor
    // does not look like a change by the user.
    editorStart_ = e->text();
    editorStartChecked_ = e->GetChecked();
}

void TwoxPropGrid::ShowEditor(int Row)
{
    TPS* ps = GetPS(Row);
    if (!ps || !ps->CanEdit())
        return;
    T_woxEdit* e = editorFor(*ps);
    // Moving between rows of the same group reuses the visible editor; only a different one has to
    // be hidden.
    if (editor_ && editor_ != e && !editor_->isHidden())
        editor_->hide();
    editor_ = e;
    editorRow_ = Row;
    // a refusal names the row's field
    e->SetLabelCaption(ps->DisplayName());
    // The action exists only once the text editor has been made. That editor serves plain text
    // rows too, so the button is switched for each row.
    if (wybierz_)
        wybierz_->setVisible(dynamic_cast<TPS_Slownik*>(ps) != nullptr);
    loadEditor(*ps);
    // Shown before it is placed, because placeEditor does nothing while the editor is hidden.
    e->show();
    placeEditor();
    e->setFocus();
}

void TwoxPropGrid::wybierzDoWiersza()
{
    // Kept aside because hideEditor sets editorRow_ to -1. The typed text is dropped: the value
    // now comes from the item's dialog.
    const int row = editorRow_;
    TPS* ps = GetPS(row);
    if (!ps)
        return;
    hideEditor();
    try {
        if (ps->Edytuj() && OnCellUpdated)
            OnCellUpdated(this, ps, row, ps->GetValue());
    } catch (const EAbort&) {
    } catch (const Exception& e) {
        MsgBox(e.Message(), mkError, &e);
    }
    repaintRow(row);
}

void TwoxPropGrid::hideEditor()
{
    const int row = editorRow_;
    // Cleared before hiding, so that whatever the loss of focus sets off already finds no open
    // editor. The old row is kept for the repaint at the end.
    editorRow_ = -1;
    if (editor_ && !editor_->isHidden()) {
        // Must be read before hide, which takes the focus away. The grid takes it over so that the
        // arrow keys go on working.
        const bool hadFocus = editor_->hasFocus();
        editor_->hide();
        // a hidden editor holds nothing the window's own checks could take for a field's text
        editor_->clear();
        if (hadFocus)
            setFocus();
    }
    repaintRow(row);
}

bool TwoxPropGrid::editorEdited() const
{
    // The check state is compared separately, since a switch can change without its text changing.
    return editor_ && (editor_->text() != editorStart_ || editor_->GetChecked() != editorStartChecked_);
}

QVariant TwoxPropGrid::editedValue(TPS& ps)
{
    const QString text = editor_->text();
    const QString t = text.trimmed();
    switch (ps.Kind()) {
    case pkInteger:
    case pkElapsedMilisekund:
    case pkElapsedSekund: {
        // An emptied field means 0 and is not an error. Ordinary and non-breaking spaces are
        // removed as digit separators, so "1 234" gives 1234, while "12a" is refused.
        if (t.isEmpty())
            return qint64(0);
        QString cyfry = t;
        cyfry.remove(QLatin1Char(' ')).remove(QChar(0xA0));
        bool ok = false;
        const qint64 v = cyfry.toLongLong(&ok);
        if (!ok)
            propGridOdmowa(ps, QStringLiteral("Nieprawidłowa liczba w polu"), text, QStringLiteral("Wpisz liczbę całkowitą, np. 12."));
        return v;
    }
    case pkCurrency:
    case pkZlGr:
    case pkProcent: {
        // An amount that cannot be read is refused, never stored as 0.
        QString kwota = t;
        // The percent sign may be typed or left out: "23%" is read as "23". An empty amount gives
        // zero.
        kwota.remove(QLatin1Char('%'));
        if (kwota.isEmpty())
            return QVariant::fromValue(Currency());
        // The check comes first and uses the same text and editor type as the conversion below, so
        // only text that passed it is converted.
        if (EditTextHasError(editor_->EditType(), dateDate, kAlgoNic, kwota))
            propGridOdmowa(ps, QStringLiteral("Nieprawidłowa kwota w polu"), text, QStringLiteral("Wpisz kwotę, np. 1 234,56."));
        return QVariant::fromValue(EditTextToValue(editor_->EditType(), dateDate, kwota));
    }
    case pkBoolean: return editor_->GetChecked();
    default: break;
    }
    if (propGridIsDateKind(ps.Kind())) {
        if (t.isEmpty())
            return 0.0;   // an emptied date clears it
        const TWoxDatetype typ = editor_->DateType();
        if (EditTextHasError(editor_->EditType(), typ, kAlgoNic, t))
            propGridOdmowa(ps, ps.Kind() == pkTime ? QStringLiteral("Nieprawidłowa godzina w polu") : QStringLiteral("Nieprawidłowa data w polu"),
                           text, ps.Kind() == pkTime ? QStringLiteral("Wpisz godzinę, np. 14:30.") : QStringLiteral("Wpisz datę, np. 18-01-2027."));
        TDateTime v = EditTextToDate(typ, t);
        // A date typed without its hour keeps the hour the value had.
        if (typ == dateDateTime && !t.contains(QLatin1Char(':'))) {
            // The whole part of the number is the day and the fraction the time: with 46000.75
            // stored and a typed date of 46010, the result is 46010.75. A colon in the text counts
            // as a typed hour and skips this.
            const double stara = ps.GetValue().toDouble();
            v = std::trunc(v) + (stara - std::trunc(stara));
        }
        return v;
    }
    // Texts are checked as typed, without trimming, and only then normalised for storing.
    if (!TPS::IsValidText(text, ps.Kind(), ps.Algo()))
        MsgErrorAbort(JoinValues(QStringLiteral(" "), {QStringLiteral("Nieprawidłowa wartość dla pola"),
                                                       QString(ps.DisplayName() + QStringLiteral("!\n") + text + QStringLiteral("\nWymagania:")),
                                                       TPS::RequirementText(ps.Kind(), ps.Algo())}));
    return TPS::NormalizeText(text, ps.Kind(), ps.Algo());
}

void TwoxPropGrid::commitEditor(bool hide)
{
    TPS* ps = GetPS(editorRow_);
    if (!ps || !editorOpen())
        return;
    if (editorEdited()) {
        // Throws for a refused text before anything is written, so the item, the start values and
        // the open editor all stay as they were.
        const QVariant value = editedValue(*ps);
        // A dictionary row takes the typed text through its own method instead of having it
        // written directly as the value.
        if (auto* slownik = dynamic_cast<TPS_Slownik*>(ps))
            slownik->TakeText(value.toString());
        else
            ps->WriteValue(value);
        // The committed content becomes the new start, so a second commit without further typing
        // writes nothing and does not call OnCellUpdated again.
        editorStart_ = editor_->text();
        editorStartChecked_ = editor_->GetChecked();
        const int row = editorRow_;
        repaintRow(row);
        if (OnCellUpdated)
            OnCellUpdated(this, ps, row, ps->GetValue());
    }
    if (hide)
        hideEditor();
}

void TwoxPropGrid::ApplyEdits()
{
    TPS* ps = GetPS(editorRow_);
    // With no editor open editorRow_ is -1, so there is no item and nothing to do.
    if (!ps)
        return;
    try {
        commitEditor(true);
    } catch (const EAbort&) {
        // a refused value has said why; the editor stays open for mending and the save stops
        throw;
    } catch (const Exception& e) {
        MsgBox(JoinValues(QString(), {QStringLiteral("Wystąpił błąd podczas aktualizacji pola.\n"), ps->PropName(),
                                      QStringLiteral(" ("), ps->DisplayName(), QStringLiteral(")\n"), e.Message()}),
               mkError, &e);
        // After any other error the editor is closed and its text dropped; the caller goes on as
        // if the edit had been finished.
        hideEditor();
    }
}

// ---- keys and mouse ----

void TwoxPropGrid::przejdzDoWiersza(int krok)
{
    if (editorOpen()) {
        // a refused value keeps its editor open for mending
        try {
            commitEditor(false);
        } catch (const EAbort&) {
            return;
        } catch (const Exception& e) {
            MsgBox(e.Message(), mkError, &e);
            return;
        }
    }
    // Steps over headers in the direction of travel: from row 3, with a header in row 4, krok 1
    // lands on row 5.
    int row = Row() + krok;
    while (row >= 0 && row < Count() && GetPS(row)->Naglowek())
        row += krok;
    // Past the first or last field the editor closes and the current cell stays where it is; there
    // is no wrapping round.
    if (row < 0 || row >= Count()) {
        hideEditor();
        return;
    }
    // Closed before the move, so ApplyEdits, called from SelectCell, finds nothing left to commit.
    // Column 1 then makes CellMoved open the next editor if that row can be edited.
    hideEditor();
    FocusCell(1, row, true);
}

bool TwoxPropGrid::zatwierdzIZamknij()
{
    // a refused value keeps its editor open for mending
    try {
        commitEditor(false);
    } catch (const EAbort&) {
        return false;
    } catch (const Exception& e) {
        MsgBox(e.Message(), mkError, &e);
        return false;
    }
    hideEditor();
    return true;
}

bool TwoxPropGrid::eventFilter(QObject* watched, QEvent* event)
{
    // Only the current editor is watched. Qt sends ShortcutOverride ahead of the key press, so
    // both are handled here.
    if (watched == editor_ && (event->type() == QEvent::KeyPress || event->type() == QEvent::ShortcutOverride)) {
        auto* key = static_cast<QKeyEvent*>(event);
        // Left leaves the value only from the start of its text; elsewhere it moves the caret.
        const bool wLewo = key->key() == Qt::Key_Left && key->modifiers() == Qt::NoModifier && editor_->cursorPosition() == 0;
        const bool nasz = key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter || key->key() == Qt::Key_Down ||
                          key->key() == Qt::Key_Up || key->key() == Qt::Key_Escape || key->key() == Qt::Key_Tab ||
                          key->key() == Qt::Key_F2 || wLewo;
        // Accepting the override only claims the key; the action itself follows with the KeyPress,
        // so nothing is committed twice.
        if (nasz && event->type() == QEvent::ShortcutOverride) {
            // no shortcut of the window takes these keys from the open editor
            event->accept();
            return true;
        }
        switch (key->key()) {
        case Qt::Key_Return:
        case Qt::Key_Enter:
        case Qt::Key_Tab:
        case Qt::Key_Down: przejdzDoWiersza(1); return true;
        case Qt::Key_Up: przejdzDoWiersza(-1); return true;
        case Qt::Key_Escape: hideEditor(); return true;   // what was typed is dropped, the window stays
        case Qt::Key_F2: zatwierdzIZamknij(); return true;
        case Qt::Key_Left:
            if (!wLewo)
                break;
            // Moves to the caption only after a successful commit. Column 0 opens no editor, so
            // the row stays selected and closed.
            if (zatwierdzIZamknij())
                FocusCell(0, Row(), true);
            return true;
        default: break;
        }
    }
    return TwoxGrid::eventFilter(watched, event);
}

void TwoxPropGrid::keyPressEvent(QKeyEvent* event)
{
    // Enter moves to the next field; only the window's own button saves it.
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        // Accepted so that Enter does not travel on to the parent window.
        event->accept();
        przejdzDoWiersza(1);
        return;
    }
    // Esc closes only an open editor; without one the key goes on to the base grid.
    if (event->key() == Qt::Key_Escape && editorOpen()) {
        hideEditor();
        event->accept();
        return;
    }
    if (event->key() == Qt::Key_F5) {
        RefreshTexts();
        // The base grid's handling of F5 may move the current cell, and no editor should open
        // because of it. The flag is reset on an exception too.
        quiet_ = true;
        try {
            TwoxGrid::keyPressEvent(event);
        } catch (...) {
            quiet_ = false;
            throw;
        }
        quiet_ = false;
        return;
    }
    TwoxGrid::keyPressEvent(event);
}

void TwoxPropGrid::focusOutEvent(QFocusEvent* event)
{
    // The in-place editor takes the focus from the grid while it edits; that is no leaving.
    if (editor_ && QApplication::focusWidget() == editor_) {
        T_WoxGrid::focusOutEvent(event);
        return;
    }
    TwoxGrid::focusOutEvent(event);
}

void TwoxPropGrid::mouseDoubleClickEvent(QMouseEvent* event)
{
    int col = -1, row = -1;
    if (!MouseToCell(event->position().toPoint(), col, row)) {
        event->accept();
        return;
    }
    if (col == 0) {
        if (TPS* ps = GetPS(row)) {
            try {
                // A double click on the caption opens the item's dialog, and OnCellUpdated is
                // called only when Edytuj reports true. The event ends here, so OnDblClick fires
                // for the value column only.
                if (ps->Edytuj() && OnCellUpdated)
                    OnCellUpdated(this, ps, row, ps->GetValue());
            } catch (const EAbort&) {
            } catch (const Exception& e) {
                MsgBox(e.Message(), mkError, &e);
            }
            repaintRow(row);
        }
        event->accept();
        return;
    }
    TwoxGrid::mouseDoubleClickEvent(event);
    if (OnDblClick)
        OnDblClick(this);
}

bool TwoxPropGrid::viewportEvent(QEvent* event)
{
    if (event->type() == QEvent::ToolTip) {
        auto* help = static_cast<QHelpEvent*>(event);
        int col = -1, row = -1;
        // Only the caption column has a tip, and col is read only after MouseToCell has succeeded.
        // The tip gives the same shortened requirement that DrawCell writes in grey.
        TPS* ps = MouseToCell(help->pos(), col, row) && col == 0 ? GetPS(row) : nullptr;
        QString req;
        if (ps && !ps->Naglowek() && !ps->IsValid())
            req = propGridWymagania(*ps);
        if (req.isEmpty())
            QToolTip::hideText();
        else
            QToolTip::showText(help->globalPos(), req + QLatin1Char('!'), viewport());
        // Handled even when there is nothing to show, so the base grid puts up no tip of its own.
        return true;
    }
    return TwoxGrid::viewportEvent(event);
}
