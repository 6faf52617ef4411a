#pragma once
// The common base of the program's grids: named column and row headers, a value kind per
// column learned from the values written, footer rows and right fixed columns, the cell
// writers every row procedure uses, and layout work (resize, column and row measuring) that
// waits while an update runs and then runs once.
#include "core/woxProperties.h"
#include "core/woxTypes.h"
#include "ui/woxDrawGrid.h"
#include "ui/woxTextDraw.h"

#include <QColor>
#include <QFont>
#include <QSet>
#include <QStringList>
#include <QVariant>
#include <functional>

class TDane;
class TObject;
class TWoxBaseObject;
class TwoxClass;
class TwoxFakeRow;
class TwoxObjectList;
class T_WoxGrid;

enum TwoxCellType : quint8 { ctString, ctZlGr, ctEUR, ctCurr, ctInteger, ctDate, ctBoolean };
enum TwoxGridCellType : quint8 { gcCell, gcHeader, gcFooter, gcRowHeader, gcRowFooter };
enum TPutFormat : quint8 {
    pfCurrency, pfCurrZero, pfCurr00, pfInteger, pfKwotaBezWaluty, pfZlGr, pfZlGr00, pfEUR, pfEUR00,
    pfSaldoZlGr, pfMetrKwadrat, pfGramy, pfKilogramy, pfData, pfCzas, pfSuperCzas, pfDataCzas,
    pfOdleglosc, pfSuperOdleglosc, pfProcent, pfProc00, pfStawkaVAT, pfKMG, pfBoolean, pfCheck, pfNone,
    pfString, pfStrSafe, pfStrNawiasKwadrat, pfStrNawiasZwykly
};

// The row procedure of a list: writes the row of Obj (nil for a row without an object) into
// Row through the grid's writers, columns from 1.
using TwoxGridRowProc = std::function<void(T_WoxGrid* grid, TWoxBaseObject* obj, int ARow, TwoxFakeRow* row)>;

// Text of an object's property value for print tables.
QString FormatPropValue(const QVariant& value, TPropTyp typ, TPutFormat fmt);
// 1 right, 2 centre, 0 left.
int PropTypAlignment(TPropTyp typ);

class T_WoxGrid : public TDrawGrid {
    Q_OBJECT
public:
    explicit T_WoxGrid(QWidget* parent = nullptr);
    ~T_WoxGrid() override;

    // Cell events; each may change what it is given.
    std::function<void(T_WoxGrid*, int ARow, int ACol, unsigned state, QColor& brush, QFont& font)> OnGetCellColor;
    std::function<void(T_WoxGrid*, int ARow, int ACol, unsigned state, QColor& brush, QColor& font, QFont& style)>
        OnGetCellColor2;
    std::function<void(T_WoxGrid*, TWoxBaseObject* obj, int ACol, bool sel, QColor& brush, QColor& font,
                       bool& sciemnij, QFont& style)>
        OnGetCellColor3;
    std::function<void(T_WoxGrid*, int ACol, int ARow, int& glyph)> OnGetCellGlyph;
    std::function<void(T_WoxGrid*, int ACol, int ARow, TAlignment& align)> OnGetCellAlign;
    std::function<void(T_WoxGrid*, int ACol, int ARow, QString& text)> OnGetCellDisplayText;
    std::function<void(T_WoxGrid*)> OnResize;
    std::function<void(T_WoxGrid*)> OnTopLeftChanged;

    // Headers
    const QStringList& ColumnHeaders() const { return columnHeaders_; }
    void SetColumnHeaders(const QStringList& list);
    const QStringList& RowHeaders() const { return rowHeaders_; }
    void SetRowHeaders(const QStringList& list);
    virtual void ColumnHeadersChanged() {}
    virtual void RowHeadersChanged() {}
    // A header or a cell may carry the print markup of the table it was made for: an alignment
    // tag ("<right>", "<center>", "<left>") aligns the column, "<br>" parts words that share one
    // line here, other tags only style. The grid shows the words alone and takes the alignment.
    static QString PlainMarkupText(const QString& text);
    // The alignment a text's markup asks for: 0 left, 1 right, 2 centre, -1 none.
    static int MarkupAlignment(const QString& text);
    int ColumnHeaderAlignment(int ACol) const;

    int MaxCol() const { return maxCol_; }
    void SetMaxCol(int value);
    bool NowyInterfejs() const { return nowyInterfejs_; }
    void SetNowyInterfejs(bool value);
    bool WiecejSwiatla() const { return wiecejSwiatla_; }
    void SetWiecejSwiatla(bool value);
    bool CzytelnaCzcionka() const { return czytelnaCzcionka_; }
    void SetCzytelnaCzcionka(bool value);
    int FixedFooters() const { return fixedFooters_; }
    void SetFixedFooters(int value);
    int FixedRightCols() const { return fixedRightCols_; }
    void SetFixedRightCols(int value);
    int FixedColWidth() const { return fixedColWidth_; }
    void SetFixedColWidth(int value);
    int FixedRowHeight() const { return fixedRowHeight_; }
    void SetFixedRowHeight(int value);
    QString NazwaTabeli() const;
    void SetNazwaTabeli(const QString& value) { nazwaTabeli_ = value; }
    // Printed under the table (a document printed as a table: its signature lines); "<br>"
    // breaks a line.
    QString TekstPodTabela() const { return tekstPodTabela_; }
    void SetTekstPodTabela(const QString& value) { tekstPodTabela_ = value; }
    bool Static() const { return static_; }
    void SetStatic(bool value) { static_ = value; }
    bool SumujStatic() const { return sumujStatic_; }
    void SetSumujStatic(bool value) { sumujStatic_ = value; }

    // Virtual operations of every grid.
    virtual TWoxBaseObject* GetObject(int ARow) const { return nullptr; }
    virtual void SetObject(int ARow, TWoxBaseObject* obj) {}
    virtual QString GetCellText(int ACol, int ARow, bool Plain) { return QStringLiteral("??"); }
    virtual QString GetColumnHeader(int ACol) const;
    virtual void RecalcCols(bool flag);
    virtual void RecalcRows(bool flag);
    virtual TwoxCellType GetColumnType(int ACol) const;
    void SetColumnType(int ACol, TwoxCellType kind);
    virtual bool IsColumnVisible(int ACol) const { return true; }
    virtual void SetColumnVisible(int ACol, bool visible) {}
    virtual void ClearContents() {}
    virtual void InvalidateCell(int ARow, int ACol) {}
    void RefreshCurrent();
    void RefreshAll();
    virtual void Fill(const TwoxClass* klasa, TwoxObjectList* list, TwoxGridRowProc rowProc, int sortKind,
                      bool descending) {}
    void Clear();
    virtual void FillStatic(int rowCount, const QStringList* headers, TwoxGridRowProc rowProc, int maxCol,
                            bool sumujStatic) {}
    // Whether a row buffer reads this column live from its object.
    virtual bool IsLiveColumn(int ACol, int rowCols) const { return ACol >= rowCols; }

    // Ranges
    int FirstDataRow() const { return FixedRows(); }
    int LastDataRow() const { return RowCount() - 1 - fixedFooters_; }
    int FirstDataCol() const { return FixedCols(); }
    int LastDataCol() const { return ColCount() - 1 - fixedRightCols_; }
    int DataRowCount() const { return RowCount() - FixedRows() - fixedFooters_; }
    int DataIndex(int ARow) const { return ARow - FixedRows(); }
    int CurrentDataIndex() const { return DataIndex(Row()); }
    int RowOfDataIndex(int index) const { return index == -1 ? FirstDataRow() : index + FixedRows(); }

    // Layout protocol
    bool IsUpdating() const { return updateDepth_ > 0; }
    int UpdateDepth() const { return updateDepth_; }
    void SetResizePending(bool on);
    bool IsResizePending() const { return resizePending_ > 0; }
    void SetRecalcColsPending(bool on);
    bool IsRecalcColsPending() const { return recalcColsPending_ > 0; }
    void SetRecalcRowsPending(bool on);
    bool IsRecalcRowsPending() const { return recalcRowsPending_ > 0; }
    bool CanLayout() const;
    bool Ready() const { return ready_; }
    void SetReady(bool flag);
    int RecalcColsCount() const { return recalcColsCount_; }
    int RecalcRowsCount() const { return recalcRowsCount_; }
    // Runs the resize now (a pending one is carried out).
    void Resize();

    // Cell writers
    void PutText(TwoxFakeRow* row, int ACol, const QString& text, int wrapWidth = 0);
    void PutWideText(TwoxFakeRow* row, int ACol, const QString& text, int wrapWidth = 0);
    void PutObject(TwoxFakeRow* row, int ACol, const TDane* dane);
    void PutValues(TwoxFakeRow* row, int ACol, const QVariantList& values);
    // A size in bytes: shown in kB, MB or GB (empty for 0), summed as a size.
    void PutInteger(TwoxFakeRow* row, int ACol, qint64 value);
    void PutBool(TwoxFakeRow* row, int ACol, bool value, TPutFormat fmt);
    void PutVariant(TwoxFakeRow* row, int ACol, const QVariant& value);
    void PutCurrency(TwoxFakeRow* row, int ACol, Currency value, TPutFormat fmt);
    void PutFloat(TwoxFakeRow* row, int ACol, double value, TPutFormat fmt);
    // A date written as a date value: sorted as a date, right-aligned.
    void PutDate(TwoxFakeRow* row, int ACol, TDateTime value, TPutFormat fmt = pfData);
    // A number that sorts by its value but adds up to nothing (days late, a position): as
    // PutCurrency, and the column's footer stays empty.
    void PutNumber(TwoxFakeRow* row, int ACol, Currency value, TPutFormat fmt = pfInteger);

    // Column kinds as kept (one per column).
    int ColumnKindCount() const { return int(colTypes_.size()); }
    // Numbers that sort by their value but add up to nothing (days late, a percentage, a unit
    // price, a year) leave their column's footer empty; the row-number column never sums.
    void SetColumnSummed(int ACol, bool summed);
    bool ColumnSummed(int ACol) const { return ACol >= FixedCols() && !notSummed_.contains(ACol); }
    // A column of byte sizes (PutInteger, pfKMG) shows its sum as a size too.
    bool ColumnOfSizes(int ACol) const { return sizeColumns_.contains(ACol); }

protected:
    virtual void DoResize();
    void GridResized() override;
    void SizeChanged(int oldColCount, int oldRowCount) override;
    int PinnedBottomRows() const override { return fixedFooters_; }
    void keyPressEvent(QKeyEvent* event) override;
    void changeEvent(QEvent* event) override;

    void IncUpdateDepth() { ++updateDepth_; }
    void DecUpdateDepth() { if (updateDepth_ > 0) --updateDepth_; }
    void ResetRecalcCounters() { recalcColsCount_ = recalcRowsCount_ = 0; }
    QVector<TwoxCellType>& ColumnKinds() { return colTypes_; }
    virtual void ColumnTypeChanged(int ACol) {}

private:
    QStringList columnHeaders_;
    QStringList rowHeaders_;
    QVector<TwoxCellType> colTypes_;
    QSet<int> notSummed_;
    QSet<int> sizeColumns_;
    QString nazwaTabeli_;
    QString tekstPodTabela_;
    int maxCol_ = 0;
    bool nowyInterfejs_ = false;
    bool wiecejSwiatla_ = false;
    bool czytelnaCzcionka_ = false;
    int fixedFooters_ = 0;
    int fixedRightCols_ = 0;
    int fixedColWidth_ = 0;
    int fixedRowHeight_ = 0;
    bool static_ = false;
    bool sumujStatic_ = false;
    int updateDepth_ = 0;
    int resizePending_ = 0;
    int recalcColsPending_ = 0;
    int recalcRowsPending_ = 0;
    int recalcColsCount_ = 0;
    int recalcRowsCount_ = 0;
    bool ready_ = false;
};
