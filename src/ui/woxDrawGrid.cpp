/*
 * Keeps the sizes, current cell and scroll position of a grid and leaves the look of the cells to
 * DrawCell. topRow_ and leftCol_ name the first scrolled row and column, and clampTopLeft holds
 * them in range. UpdateScrollBars copies that position to the bars, and scrollContentsBy takes the
 * user's scrolling back from them. Clicks, drags and movement keys end in FocusCell, which asks
 * SelectCell before it moves anything. CellRect, MouseToCell and paintEvent walk the same bands of
 * fixed, scrolled and pinned cells, so a change to one must be made in the others.
 */
#include "ui/woxDrawGrid.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QScrollBar>
#include <QWheelEvent>

TDrawGrid::TDrawGrid(QWidget* parent) : QAbstractScrollArea(parent)
{
    colWidths_ = QVector<int>(colCount_, defaultColWidth_);
    setFocusPolicy(Qt::StrongFocus);
    setFrameShape(QFrame::NoFrame);
    // The viewport is not erased before painting, so paintEvent has to fill the background itself.
    viewport()->setAttribute(Qt::WA_OpaquePaintEvent);
    verticalScrollBar()->setSingleStep(1);
    horizontalScrollBar()->setSingleStep(1);
    // A virtual call from a constructor reaches this class's version, so a descendant's
    // PinnedBottomRows counts from a later UpdateScrollBars on.
    UpdateScrollBars();
}

void TDrawGrid::SetColCount(int value)
{
    value = qMax(0, value);
    if (value == colCount_)
        return;
    const int oldCols = colCount_;
    colWidths_.resize(value);
    for (int c = oldCols; c < value; ++c)
        colWidths_[c] = defaultColWidth_;
    colCount_ = value;
    // Leaves at least one column that is not fixed: going from 5 columns to 1 with one fixed makes
    // fixedCols_ 0.
    if (fixedCols_ >= colCount_ && colCount_ > 0)
        fixedCols_ = colCount_ - 1;
    col_ = qBound(qMin(fixedCols_, qMax(0, colCount_ - 1)), col_, qMax(0, colCount_ - 1));
    clampTopLeft();
    UpdateScrollBars();
    // Comes after the count, current cell and scroll position agree, so an override can query the
    // grid; the old counts tell it what changed.
    SizeChanged(oldCols, rowCount_);
    viewport()->update();
}

void TDrawGrid::SetRowCount(int value)
{
    value = qMax(0, value);
    if (value == rowCount_)
        return;
    const int oldRows = rowCount_;
    rowCount_ = value;
    // Heights of removed rows are dropped, so a row added later under the same number starts with
    // the default height.
    for (auto it = rowHeights_.begin(); it != rowHeights_.end();) {
        if (it.key() >= value)
            it = rowHeights_.erase(it);
        else
            ++it;
    }
    if (fixedRows_ >= rowCount_ && rowCount_ > 0)
        fixedRows_ = rowCount_ - 1;
    // The current row and the anchor are pulled into range here without SelectCell or CellMoved.
    // With no rows left both become 0.
    row_ = qBound(qMin(fixedRows_, qMax(0, rowCount_ - 1)), row_, qMax(0, rowCount_ - 1));
    anchorRow_ = qBound(0, anchorRow_, qMax(0, rowCount_ - 1));
    clampTopLeft();
    UpdateScrollBars();
    SizeChanged(colCount_, oldRows);
    viewport()->update();
}

void TDrawGrid::SetFixedCols(int value)
{
    fixedCols_ = qBound(0, value, qMax(0, colCount_ - 1));
    if (col_ < fixedCols_)
        col_ = fixedCols_;
    clampTopLeft();
    UpdateScrollBars();
    viewport()->update();
}

void TDrawGrid::SetFixedRows(int value)
{
    fixedRows_ = qBound(0, value, qMax(0, rowCount_ - 1));
    // The anchor moves too, or the selected range would reach into the fixed rows.
    if (row_ < fixedRows_)
        row_ = anchorRow_ = fixedRows_;
    clampTopLeft();
    UpdateScrollBars();
    viewport()->update();
}

void TDrawGrid::SetDefaultColWidth(int value)
{
    defaultColWidth_ = value;
    // Widths set one by one are overwritten as well.
    colWidths_.fill(value);
    ColWidthsChanged();
    UpdateScrollBars();
    viewport()->update();
}

void TDrawGrid::SetDefaultRowHeight(int value)
{
    defaultRowHeight_ = value;
    rowHeights_.clear();
    RowHeightsChanged();
    UpdateScrollBars();
    viewport()->update();
}

int TDrawGrid::ColWidths(int col) const
{
    return col >= 0 && col < colWidths_.size() ? colWidths_[col] : 0;
}

void TDrawGrid::SetColWidth(int col, int width)
{
    if (col < 0 || col >= colWidths_.size() || colWidths_[col] == width)
        return;
    // A negative width becomes 0, which hides the column: paintEvent skips it and MouseToCell
    // cannot hit it.
    colWidths_[col] = qMax(0, width);
    ColWidthsChanged();
    UpdateScrollBars();
    viewport()->update();
}

int TDrawGrid::RowHeights(int row) const
{
    if (row < 0 || row >= rowCount_)
        return 0;
    // The hash holds just the rows set to a height of their own, so a long grid of default rows
    // stores nothing per row.
    return rowHeights_.value(row, defaultRowHeight_);
}

void TDrawGrid::SetRowHeight(int row, int height)
{
    if (row < 0 || row >= rowCount_)
        return;
    if (height == defaultRowHeight_)
        rowHeights_.remove(row);
    else
        rowHeights_[row] = qMax(0, height);
    RowHeightsChanged();
    UpdateScrollBars();
    viewport()->update();
}

// The pinned rows are those after LastScrollRow. With 10 rows, 1 fixed and 2 pinned, LastScrollRow
// is 7 and rows 8 and 9 are summed.
int TDrawGrid::pinnedHeight() const
{
    int h = 0;
    for (int r = LastScrollRow() + 1; r < rowCount_; ++r)
        h += RowHeights(r);
    return h;
}

int TDrawGrid::fixedWidth() const
{
    int w = 0;
    for (int c = 0; c < fixedCols_ && c < colCount_; ++c)
        w += ColWidths(c);
    return w;
}

// Counts rows that fit whole between the fixed and the pinned ones. In a view 100 high with one
// fixed row and all rows 24 high, the sums run 48, 72, 96, 120, so the answer is 3. It can be 0,
// which is why callers raise it to 1.
int TDrawGrid::VisibleRowCount() const
{
    int y = 0;
    for (int r = 0; r < fixedRows_; ++r)
        y += RowHeights(r);
    const int bottom = viewport()->height() - pinnedHeight();
    int n = 0;
    for (int r = topRow_; r <= LastScrollRow(); ++r) {
        y += RowHeights(r);
        if (y > bottom)
            break;
        ++n;
    }
    return n;
}

int TDrawGrid::VisibleColCount() const
{
    int x = fixedWidth();
    int n = 0;
    for (int c = leftCol_; c < colCount_; ++c) {
        x += ColWidths(c);
        if (x > viewport()->width())
            break;
        ++n;
    }
    return n;
}

// Finds the furthest scroll position by walking back from the last row while whole rows still fit.
// With 10 rows of 24, one of them fixed, and a view 100 high, 76 is free: rows 9, 8 and 7 leave 4
// and row 6 does not fit, so topRow_ may be 1 to 7. A last row taller than the space may still be
// the top one. If no row scrolls, topRow_ rests on FirstScrollRow. Columns work the same way from
// the right.
void TDrawGrid::clampTopLeft()
{
    const int first = FirstScrollRow();
    const int last = LastScrollRow();
    // The last top row that still fills the view.
    int maxTop = last;
    int room = viewport()->height() - pinnedHeight();
    for (int r = 0; r < fixedRows_; ++r)
        room -= RowHeights(r);
    for (int r = last; r >= first; --r) {
        room -= RowHeights(r);
        if (room < 0)
            break;
        maxTop = r;
    }
    topRow_ = qBound(first, topRow_, qMax(first, maxTop));
    int maxLeft = colCount_ - 1;
    int wroom = viewport()->width() - fixedWidth();
    for (int c = colCount_ - 1; c >= fixedCols_; --c) {
        wroom -= ColWidths(c);
        if (wroom < 0)
            break;
        maxLeft = c;
    }
    leftCol_ = qBound(fixedCols_, leftCol_, qMax(fixedCols_, maxLeft));
}

void TDrawGrid::UpdateScrollBars()
{
    const int oldTop = topRow_, oldLeft = leftCol_;
    clampTopLeft();
    // Changing a bar calls scrollContentsBy at once, which would read a position from bars that
    // are half updated. The flag makes it return.
    syncingBars_ = true;
    const int first = FirstScrollRow();
    const int scrollRows = qMax(0, LastScrollRow() - first + 1);
    const int visible = qMax(1, VisibleRowCount());
    // A bar's value is the distance from the first scrollable row, not a row number. With 9
    // scrollable rows and 3 visible the range is 0 to 6, so with one fixed row the value 6 means
    // top row 7.
    verticalScrollBar()->setRange(0, qMax(0, scrollRows - visible));
    verticalScrollBar()->setPageStep(visible);
    verticalScrollBar()->setValue(topRow_ - first);
    const int scrollCols = qMax(0, colCount_ - fixedCols_);
    const int visCols = qMax(1, VisibleColCount());
    horizontalScrollBar()->setRange(0, qMax(0, scrollCols - visCols));
    horizontalScrollBar()->setPageStep(visCols);
    horizontalScrollBar()->setValue(leftCol_ - fixedCols_);
    syncingBars_ = false;
    emitTopLeft(oldTop, oldLeft);
}

// The pixel distances are ignored: the position is read from the bars, which count rows and
// columns, and the viewport is repainted instead of shifted.
void TDrawGrid::scrollContentsBy(int, int)
{
    if (syncingBars_)
        return;
    const int oldTop = topRow_, oldLeft = leftCol_;
    topRow_ = FirstScrollRow() + verticalScrollBar()->value();
    leftCol_ = fixedCols_ + horizontalScrollBar()->value();
    clampTopLeft();
    viewport()->update();
    emitTopLeft(oldTop, oldLeft);
}

void TDrawGrid::emitTopLeft(int oldTop, int oldLeft)
{
    if (oldTop != topRow_ || oldLeft != leftCol_) {
        viewport()->update();
        TopLeftChanged();
    }
}

void TDrawGrid::SetTopRow(int row)
{
    // The old position is kept before the change because UpdateScrollBars, called after the clamp,
    // already takes the new one as its starting point and would not report the move.
    const int oldTop = topRow_, oldLeft = leftCol_;
    topRow_ = row;
    clampTopLeft();
    UpdateScrollBars();
    emitTopLeft(oldTop, oldLeft);
}

void TDrawGrid::SetLeftCol(int col)
{
    const int oldTop = topRow_, oldLeft = leftCol_;
    leftCol_ = col;
    clampTopLeft();
    UpdateScrollBars();
    emitTopLeft(oldTop, oldLeft);
}

void TDrawGrid::SetRangeSelect(bool value)
{
    rangeSelect_ = value;
    // Without range selection the anchor stays on the current row, so SelectionTop and
    // SelectionBottom are equal.
    if (!value)
        anchorRow_ = row_;
    viewport()->update();
}

bool TDrawGrid::IsCellSelected(int col, int row) const
{
    if (col < fixedCols_ || row < fixedRows_ || row > LastScrollRow())
        return false;
    // A range of several rows selects them across all scrollable columns; a range of one row
    // selects just the current cell. With the anchor on 3 and the current row 5, rows 3 to 5 are
    // selected whole; with both on 5, only column col_ of row 5.
    if (rangeSelect_)
        return row >= SelectionTop() && row <= SelectionBottom() && (row != row_ || col == col_ || SelectionTop() != SelectionBottom());
    return row == row_ && col == col_;
}

// Adds up sizes from the start of the band the cell lies in: fixed cells from the top left corner,
// pinned rows up from the bottom edge, the others from topRow_ and leftCol_. A cell that is partly
// visible gets its full rectangle, which may reach past the view or under the pinned rows.
QRect TDrawGrid::CellRect(int col, int row) const
{
    if (col < 0 || col >= colCount_ || row < 0 || row >= rowCount_)
        return {};
    int x = 0;
    if (col < fixedCols_) {
        for (int c = 0; c < col; ++c)
            x += ColWidths(c);
    } else {
        if (col < leftCol_)
            return {};
        x = fixedWidth();
        for (int c = leftCol_; c < col; ++c)
            x += ColWidths(c);
    }
    int y = 0;
    if (row < fixedRows_) {
        for (int r = 0; r < row; ++r)
            y += RowHeights(r);
    } else if (row > LastScrollRow()) {
        y = viewport()->height() - pinnedHeight();
        for (int r = LastScrollRow() + 1; r < row; ++r)
            y += RowHeights(r);
    } else {
        if (row < topRow_)
            return {};
        for (int r = 0; r < fixedRows_; ++r)
            y += RowHeights(r);
        const int bottom = viewport()->height() - pinnedHeight();
        for (int r = topRow_; r < row; ++r) {
            y += RowHeights(r);
            if (y >= bottom)
                return {};
        }
    }
    if (x >= viewport()->width() && viewport()->width() > 0)
        return {};
    return QRect(x, y, ColWidths(col), RowHeights(row));
}

bool TDrawGrid::MouseToCell(const QPoint& pos, int& col, int& row) const
{
    // Both are reset first, and a point that misses on one axis leaves that one at -1 while the
    // other may be set.
    col = row = -1;
    int x = 0;
    for (int c = 0; c < fixedCols_ && col < 0; ++c) {
        if (pos.x() >= x && pos.x() < x + ColWidths(c))
            col = c;
        x += ColWidths(c);
    }
    for (int c = leftCol_; c < colCount_ && col < 0 && x <= pos.x(); ++c) {
        if (pos.x() >= x && pos.x() < x + ColWidths(c))
            col = c;
        x += ColWidths(c);
    }
    const int pinTop = viewport()->height() - pinnedHeight();
    int y = 0;
    // Pinned rows are tried first because they cover the scrolled rows: a point below pinTop
    // belongs to them even where a cut-off row reaches that far.
    if (pos.y() >= pinTop && pinnedHeight() > 0) {
        y = pinTop;
        for (int r = LastScrollRow() + 1; r < rowCount_ && row < 0; ++r) {
            if (pos.y() >= y && pos.y() < y + RowHeights(r))
                row = r;
            y += RowHeights(r);
        }
    } else {
        for (int r = 0; r < fixedRows_ && row < 0; ++r) {
            if (pos.y() >= y && pos.y() < y + RowHeights(r))
                row = r;
            y += RowHeights(r);
        }
        for (int r = topRow_; r <= LastScrollRow() && row < 0 && y <= pos.y(); ++r) {
            if (pos.y() >= y && pos.y() < y + RowHeights(r))
                row = r;
            y += RowHeights(r);
        }
    }
    return col >= 0 && row >= 0;
}

void TDrawGrid::InvalidateGrid() { viewport()->update(); }

void TDrawGrid::InvalidateRowRect(int row)
{
    const QRect r = CellRect(fixedCols_ < colCount_ ? 0 : 0, row);
    if (r.isEmpty())
        return;
    viewport()->update(QRect(0, r.top(), viewport()->width(), r.height()));
}

void TDrawGrid::InvalidateCellRect(int col, int row)
{
    const QRect r = CellRect(col, row);
    if (!r.isEmpty())
        viewport()->update(r);
}

bool TDrawGrid::FocusCell(int col, int row, bool moveAnchor)
{
    if (colCount_ == 0 || rowCount_ == 0)
        return false;
    // The bounds start at 0 and end at the last row and column, so a fixed or pinned cell gets
    // through here and SelectCell is the place to refuse it.
    col = qBound(0, col, colCount_ - 1);
    row = qBound(0, row, rowCount_ - 1);
    if (col == col_ && row == row_) {
        // Staying on the same cell needs no consent from SelectCell, but a plain click still
        // shrinks a range to the current row.
        if (moveAnchor && anchorRow_ != row_) {
            anchorRow_ = row_;
            viewport()->update();
        }
        return true;
    }
    if (!SelectCell(col, row))
        return false;
    col_ = col;
    row_ = row;
    if (moveAnchor || !rangeSelect_)
        anchorRow_ = row;
    scrollInView();
    viewport()->update();
    // Comes last, so an override sees the new cell, the anchor and the scroll position already in
    // place.
    CellMoved();
    return true;
}

void TDrawGrid::scrollInView()
{
    const int oldTop = topRow_, oldLeft = leftCol_;
    // Fixed and pinned rows are on screen whatever the scroll position, so they cause no
    // scrolling.
    if (row_ >= FirstScrollRow() && row_ <= LastScrollRow()) {
        if (row_ < topRow_)
            topRow_ = row_;
        else {
            const int vis = qMax(1, VisibleRowCount());
            // Makes the row the last whole one in view: with 3 visible rows, moving to row 5 gives
            // top row 3, which shows 3, 4 and 5.
            if (row_ >= topRow_ + vis)
                topRow_ = row_ - vis + 1;
        }
    }
    if (col_ >= fixedCols_) {
        if (col_ < leftCol_)
            leftCol_ = col_;
        else {
            // Column widths differ, so leftCol_ goes up step by step until the column appears, at
            // the latest when it is leftmost itself. The row passed to CellRect is one at the top
            // of the view, so that an empty answer is about the column. A column that begins
            // inside the view stops the loop even if its right side is cut off.
            while (leftCol_ < col_ && CellRect(col_, fixedRows_ > 0 ? 0 : topRow_).isEmpty()
                   && VisibleColCount() <= col_ - leftCol_)
                ++leftCol_;
        }
    }
    clampTopLeft();
    UpdateScrollBars();
    emitTopLeft(oldTop, oldLeft);
}

void TDrawGrid::paintEvent(QPaintEvent* event)
{
    QPainter painter(viewport());
    // Suppressed painting skips the background fill too, so the old picture stays; AfterPaint
    // still runs.
    if (!PaintSuppressed()) {
        const int vw = viewport()->width();
        const int vh = viewport()->height();
        painter.fillRect(event->rect(), palette().base());
        const int pinTop = vh - pinnedHeight();
        auto paintRow = [&](int r, int y) {
            const int h = RowHeights(r);
            if (h <= 0)
                return;
            int x = 0;
            auto paintCol = [&](int c) {
                const QRect rect(x, y, ColWidths(c), h);
                // Advances before the skip below, or the cells after a skipped one would be drawn
                // too far left.
                x += ColWidths(c);
                if (rect.width() <= 0 || !rect.intersects(event->rect()))
                    return;
                unsigned state = 0;
                // Pinned rows get the same state as fixed ones, so DrawCell has to tell them apart
                // by row number.
                if (c < fixedCols_ || r < fixedRows_ || r > LastScrollRow())
                    state |= gdFixed;
                if (IsCellSelected(c, r))
                    state |= gdSelected;
                if (c == col_ && r == row_ && hasFocus())
                    state |= gdFocused;
                // Pen, font or clip changes made by DrawCell end with the cell.
                painter.save();
                painter.setClipRect(rect);
                DrawCell(painter, c, r, rect, state);
                painter.restore();
            };
            for (int c = 0; c < fixedCols_ && c < colCount_; ++c)
                paintCol(c);
            for (int c = leftCol_; c < colCount_ && x < vw; ++c)
                paintCol(c);
        };
        int y = 0;
        for (int r = 0; r < fixedRows_ && r < rowCount_; ++r) {
            paintRow(r, y);
            y += RowHeights(r);
        }
        painter.save();
        painter.setClipRect(QRect(0, y, vw, qMax(0, pinTop - y)));
        for (int r = topRow_; r <= LastScrollRow() && y < pinTop; ++r) {
            paintRow(r, y);
            y += RowHeights(r);
        }
        painter.restore();
        // The pinned rows come after the scrolled ones, whose last row may be cut off and reach
        // into this area.
        int py = pinTop;
        for (int r = LastScrollRow() + 1; r < rowCount_; ++r) {
            paintRow(r, py);
            py += RowHeights(r);
        }
    }
    AfterPaint(painter, event->rect());
}

void TDrawGrid::resizeEvent(QResizeEvent* event)
{
    QAbstractScrollArea::resizeEvent(event);
    // The size decides how many rows fit, so the scroll position and the bars are settled before
    // GridResized.
    UpdateScrollBars();
    GridResized();
}

// A left click moves the current cell; with range selection, Shift keeps the anchor and so extends
// the range. The last argument tells a double click, which is handled here like a single one.
void TDrawGrid::CellMouseDown(Qt::MouseButton button, Qt::KeyboardModifiers mods, const QPoint& pos, bool)
{
    if (button != Qt::LeftButton)
        return;
    int c, r;
    if (!MouseToCell(pos, c, r))
        return;
    FocusCell(c, r, !(rangeSelect_ && (mods & Qt::ShiftModifier)));
}

void TDrawGrid::mousePressEvent(QMouseEvent* event)
{
    setFocus(Qt::MouseFocusReason);
    CellMouseDown(event->button(), event->modifiers(), event->position().toPoint(), false);
}

void TDrawGrid::mouseDoubleClickEvent(QMouseEvent* event)
{
    CellMouseDown(event->button(), event->modifiers(), event->position().toPoint(), true);
}

void TDrawGrid::mouseMoveEvent(QMouseEvent* event)
{
    if (!rangeSelect_ || !(event->buttons() & Qt::LeftButton))
        return;
    int c, r;
    // Dragging leaves the anchor where the press put it, so the range grows or shrinks with the
    // pointer. Points outside the cells change nothing.
    if (MouseToCell(event->position().toPoint(), c, r))
        FocusCell(c, r, false);
}

void TDrawGrid::keyPressEvent(QKeyEvent* event)
{
    const bool extend = rangeSelect_ && (event->modifiers() & Qt::ShiftModifier);
    const int page = qMax(1, VisibleRowCount());
    // The keys stay among the scrollable cells, which FocusCell alone would not ensure: with
    // LastScrollRow at 7, Down on row 7 stays there instead of entering the pinned rows. Page keys
    // move by the number of whole rows in view, so from row 2 with 3 visible PageDown goes to 5.
    switch (event->key()) {
    case Qt::Key_Up: FocusCell(col_, qMax(fixedRows_, row_ - 1), !extend); break;
    case Qt::Key_Down: FocusCell(col_, qMin(LastScrollRow(), row_ + 1), !extend); break;
    case Qt::Key_PageUp: FocusCell(col_, qMax(fixedRows_, row_ - page), !extend); break;
    case Qt::Key_PageDown: FocusCell(col_, qMin(LastScrollRow(), row_ + page), !extend); break;
    case Qt::Key_Left: FocusCell(qMax(fixedCols_, col_ - 1), row_, !extend); break;
    case Qt::Key_Right: FocusCell(qMin(colCount_ - 1, col_ + 1), row_, !extend); break;
    case Qt::Key_Home:
        if (event->modifiers() & Qt::ControlModifier)
            FocusCell(col_, fixedRows_, !extend);
        else
            FocusCell(fixedCols_, row_, !extend);
        break;
    case Qt::Key_End:
        if (event->modifiers() & Qt::ControlModifier)
            FocusCell(col_, LastScrollRow(), !extend);
        else
            FocusCell(colCount_ - 1, row_, !extend);
        break;
    default:
        // Other keys go to the base class, and the return leaves it to decide whether they are
        // accepted.
        QAbstractScrollArea::keyPressEvent(event);
        return;
    }
    event->accept();
}

void TDrawGrid::wheelEvent(QWheelEvent* event)
{
    // Qt reports 120 for one notch of a usual wheel, and a notch moves three rows: a delta of -240
    // gives -2 steps and a top row 6 lower down, which SetTopRow then clamps. The division drops
    // the remainder.
    const int steps = event->angleDelta().y() / 120;
    if (steps != 0)
        SetTopRow(topRow_ - steps * 3);
    event->accept();
}
