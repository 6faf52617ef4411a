#pragma once
// The property grid: the fields of one data object as caption-value rows, one row per
// property-sheet item, headers between groups. Values are edited in place or in the item's
// dialog and go straight into the object; OnCellUpdated tells the window. It is the program's
// list grid with the list behaviour (menus, sorting, footer, column choices, object actions)
// switched off.
#include "ui/woxGrid.h"
#include "ui/woxPS.h"

#include <memory>
#include <vector>

class QAction;
class T_woxEdit;
class TKlasyfikacja;

class TwoxPropGrid : public TwoxGrid {
    Q_OBJECT
public:
    explicit TwoxPropGrid(QWidget* parent = nullptr);
    ~TwoxPropGrid() override;

    TPS* AddNaglowek(const QString& Caption);
    TPS* AddPropKind(const QString& DisplayName, TObject* Object, const QString& PropName, TwoxPropKind Kind, int Algo,
                     bool ReadOnly);
    TPS* AddProp(const QString& DisplayName, TObject* Object, const QString& PropName, TwoxPropKind Kind, bool ReadOnly);
    TPS* AddSlownik(const QString& DisplayName, TObject* Object, const QString& PropName, T_Slownik* Slownik,
                    bool ReadOnly);
    // A row whose value is chosen from a classification (code=description lines; the code is kept).
    TPS* AddKlasyfikacja(const QString& DisplayName, TObject* Object, const QString& PropName, TKlasyfikacja* Klasyfikacja,
                         bool ReadOnly);
    TPS* AddPropIfSet(const QString& DisplayName, TObject* Object, const QString& PropName, TwoxPropKind Kind);
    // A read-only yes/no row shown only while the value is yes (AddPropIfSet keeps a yes/no row
    // while it is clear).
    TPS* AddPropIfTrue(const QString& DisplayName, TObject* Object, const QString& PropName);

    TPS* GetPS(int Row) const;
    int RowOf(const TPS* item) const;
    int Count() const { return int(items_.size()); }
    virtual void Rebuild();
    virtual void ClearItems();
    // The developer's text picture of the rows: per item its class name and its published
    // name=value pairs, tab-separated, one line each.
    QString SnapshotText() const;
    // Where the snapshot goes when the grid is destroyed with the debug switch on.
    QString SnapshotFileName() const;
    // Commits every open in-place editor; an error is shown and the rest still go on.
    void ApplyEdits() override;
    // Shows the in-place editor of a row's value: the edit of its kind (text, integer, amount
    // with the calculator, date with the calendar, date and time, time, yes/no switch).
    void ShowEditor(int Row);
    // The editor shown last (the one open while a row is edited).
    T_woxEdit* Editor() const { return editor_; }
    // The editor's button that opens a dictionary row's choice (shown on such rows only).
    QAction* EditorChoice() const { return wybierz_; }
    // The text a cell shows.
    QString CellText(int Col, int Row) const;
    // Repaints every row from the objects.
    void RefreshTexts();

    std::function<void(TwoxPropGrid* grid, TPS* item, int row, const QVariant& value)> OnCellUpdated;

    // The list grid's operations as a property sheet has them.
    void SetDefaultOptions() override;
    void SetMultiselect(bool) override;
    QString GetCellText(int ACol, int ARow, bool Plain) override;
    void RecalcCols(bool flag) override;
    void RecalcRows(bool flag) override;
    void ClearContents() override;
    bool IsFixedCell(int, int) const override { return false; }
    bool GetCanSort() override { return false; }
    QMenu* GetMenu() override { return nullptr; }
    void SetMenu(QMenu*) override {}
    void PopupAtCell(int, int) override {}
    void UpdateMenuCaption() override {}
    void FunctionsCurrent() override {}
    void EditCurrent() override {}
    void PrintCurrent() override {}
    void SavePdfCurrent() override {}
    void DoCellClick(TwoxGridCellType, int, int, TWoxBaseObject*, TwoxMouseButton, bool, bool& done) override
    {
        done = true;
    }
    QPoint GetCellMargins(int, int) const override { return QPoint(8, 2); }
    int GetSmallFontSize() const override;
    int GetCellAlign(int ACol, int ARow) override;
    void DrawDataCell(int ACol, int ARow, unsigned state, QColor& brush, QColor& fontColor, QFont& font) override;

protected:
    // A row's cell as its item draws it: the glyph before the caption (the warning glyph for an
    // invalid value) and the requirement in grey, the value's own glyph before the value.
    void DrawCell(QPainter& painter, int col, int row, const QRect& rect, unsigned state) override;
    bool SelectCell(int col, int row) override;
    void CellMoved() override;
    void DoResize() override;
    void TopLeftChanged() override;
    void AfterPaint(QPainter&, const QRect&) override {}
    void keyPressEvent(QKeyEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    bool viewportEvent(QEvent* event) override;

private:
    TPS* append(std::unique_ptr<TPS> item);
    // The editor for a row's kind, made on first use and kept for the other rows of that kind.
    T_woxEdit* editorFor(const TPS& ps);
    void loadEditor(TPS& ps);
    // The value typed into the open editor; a text that is no value of the row's kind is refused
    // with a message (EAbort), so nothing is written.
    QVariant editedValue(TPS& ps);
    bool editorEdited() const;
    void commitEditor(bool hide);
    // Commits the open editor and makes the next (krok 1) or previous (-1) field current.
    void przejdzDoWiersza(int krok);
    // Commits the open editor and closes it, staying in the row; false when the value was refused.
    bool zatwierdzIZamknij();
    void hideEditor();
    void wybierzDoWiersza();
    bool editorOpen() const;
    void placeEditor();
    void repaintRow(int row);

    std::vector<std::unique_ptr<TPS>> items_;
    // The owning form's class, noted while the form is whole (not at destruction).
    QString formClass_;
    void noteFormClass();
    void showEvent(QShowEvent* event) override;
    enum EditorKind { edTekst, edLiczba, edKwota, edZlGr, edData, edTakNie, edIle };
    T_woxEdit* editors_[edIle] = {};
    T_woxEdit* editor_ = nullptr;
    // What the open editor held when it was shown: only a change of it is written.
    QString editorStart_;
    bool editorStartChecked_ = false;
    QAction* wybierz_ = nullptr;
    int editorRow_ = -1;
    // While the rows are laid out again, moving the current cell opens no editor.
    bool quiet_ = false;
};
