#pragma once
// A draw grid: rows and columns whose cells the descendant paints itself. Fixed rows stay at
// the top, pinned rows at the bottom and fixed columns at the left while the rest scrolls by
// whole rows and columns; the current cell and a range of selected rows move with the mouse
// and the keys. Nothing here knows what a cell holds, so a grid of any length costs only the
// cells on screen.
#include <QAbstractScrollArea>
#include <QHash>
#include <QVector>

enum TGridDrawState : unsigned { gdSelected = 1, gdFocused = 2, gdFixed = 4 };

class TDrawGrid : public QAbstractScrollArea {
    Q_OBJECT
public:
    explicit TDrawGrid(QWidget* parent = nullptr);

    int ColCount() const { return colCount_; }
    void SetColCount(int value);
    int RowCount() const { return rowCount_; }
    void SetRowCount(int value);
    int FixedCols() const { return fixedCols_; }
    void SetFixedCols(int value);
    int FixedRows() const { return fixedRows_; }
    void SetFixedRows(int value);

    int DefaultColWidth() const { return defaultColWidth_; }
    void SetDefaultColWidth(int value);
    int DefaultRowHeight() const { return defaultRowHeight_; }
    // Every row takes the new height (heights set one by one are forgotten).
    void SetDefaultRowHeight(int value);
    int ColWidths(int col) const;
    void SetColWidth(int col, int width);
    int RowHeights(int row) const;
    void SetRowHeight(int row, int height);
    int GridLineWidth() const { return gridLineWidth_; }
    void SetGridLineWidth(int value) { gridLineWidth_ = value; }

    int Row() const { return row_; }
    int Col() const { return col_; }
    void SetRow(int row) { FocusCell(col_, row, true); }
    void SetCol(int col) { FocusCell(col, row_, true); }
    // Moves the current cell when SelectCell agrees; Extend keeps the selection's anchor.
    bool FocusCell(int col, int row, bool moveAnchor);
    int TopRow() const { return topRow_; }
    void SetTopRow(int row);
    int LeftCol() const { return leftCol_; }
    void SetLeftCol(int col);
    int VisibleRowCount() const;
    int VisibleColCount() const;

    bool RangeSelect() const { return rangeSelect_; }
    void SetRangeSelect(bool value);
    int SelectionTop() const { return qMin(anchorRow_, row_); }
    int SelectionBottom() const { return qMax(anchorRow_, row_); }
    bool IsCellSelected(int col, int row) const;

    // Viewport rectangle of a cell; empty when it is not on screen.
    QRect CellRect(int col, int row) const;
    // False when the point is on no cell.
    bool MouseToCell(const QPoint& viewportPos, int& col, int& row) const;

    void InvalidateGrid();
    void InvalidateRowRect(int row);
    void InvalidateCellRect(int col, int row);
    // The viewport, where cells are painted.
    QWidget* Canvas() const { return viewport(); }

protected:
    // Rows kept at the bottom of the view whatever the scroll position.
    virtual int PinnedBottomRows() const { return 0; }
    virtual void DrawCell(QPainter& painter, int col, int row, const QRect& rect, unsigned state) = 0;
    // Painting runs after the cells; the area is the one being painted.
    virtual void AfterPaint(QPainter& painter, const QRect& area) {}
    virtual bool PaintSuppressed() const { return false; }
    virtual bool SelectCell(int col, int row) { return true; }
    virtual void TopLeftChanged() {}
    virtual void SizeChanged(int oldColCount, int oldRowCount) {}
    virtual void ColWidthsChanged() {}
    virtual void RowHeightsChanged() {}
    virtual void GridResized() {}
    virtual void CellMouseDown(Qt::MouseButton button, Qt::KeyboardModifiers mods, const QPoint& pos, bool dbl);
    virtual void CellMoved() {}

    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void scrollContentsBy(int dx, int dy) override;

    void UpdateScrollBars();
    int FirstScrollRow() const { return fixedRows_; }
    int LastScrollRow() const { return rowCount_ - 1 - qMin(PinnedBottomRows(), qMax(0, rowCount_ - fixedRows_)); }

private:
    int pinnedHeight() const;
    int fixedWidth() const;
    void clampTopLeft();
    void scrollInView();
    void emitTopLeft(int oldTop, int oldLeft);

    int colCount_ = 5;
    int rowCount_ = 5;
    int fixedCols_ = 1;
    int fixedRows_ = 1;
    int defaultColWidth_ = 64;
    int defaultRowHeight_ = 24;
    int gridLineWidth_ = 0;
    QVector<int> colWidths_;
    QHash<int, int> rowHeights_;
    int row_ = 1;
    int col_ = 1;
    int anchorRow_ = 1;
    int topRow_ = 1;
    int leftCol_ = 1;
    bool rangeSelect_ = false;
    bool syncingBars_ = false;
};
