#pragma once
// The written row of one object in a grid and the cells it is written through. The object
// keeps its row until it changes, so painting, measuring, sorting and export reuse it; the
// row keeps a text and typed values per column so footers sum and sorting compares values.
// Extra columns the user added are never stored: they are read from the object each time.
#include "core/woxBaseObject.h"
#include "ui/woxGrid_Defs.h"

#include <QStringList>
#include <QVector>

class TwoxCell {
public:
    TwoxCell(T_WoxGrid* grid, int col, int gridRow) : Grid(grid), Col(col), GridRow(gridRow) {}
    virtual ~TwoxCell() = default;

    virtual void Commit() {}
    // Copies a cell of the same column; another column is an internal error.
    virtual void Assign(const TwoxCell& from);
    void SetKind(TwoxCellType kind);

    T_WoxGrid* Grid;
    int Col;
    int GridRow;
    bool BoolValue = false;
    Currency CurrValue;
    qint64 IntValue = 0;
    TDateTime DateValue = 0;
    TwoxCellType Kind = ctString;
    quint8 Marker = 0;
    QString Text;
};

class TwoxFakeRow;

class TwoxFakeCell : public TwoxCell {
public:
    TwoxFakeCell(TWoxBaseObject* obj, int col, TwoxFakeRow* row, T_WoxGrid* grid);
    void Commit() override;
    TwoxFakeRow* Row() const { return row_; }

private:
    TwoxFakeRow* row_;
};

class TwoxFakeRow : public TwoxFakeRowBase {
public:
    TwoxFakeRow(T_WoxGrid* grid, TWoxBaseObject* obj, int row);
    ~TwoxFakeRow() override;

    bool IsFilledFor(const void* grid, const TWoxBaseObject& object) const override;
    bool IsCurrent(int row, const T_WoxGrid* grid, const TWoxBaseObject* obj) const;

    bool IsLive(int ACol) const;
    QString ColumnName(int ACol) const;

    void SetText(int ACol, const QString& value);
    void SetCurrency(int ACol, Currency value);
    void SetInt64(int ACol, qint64 value);
    void SetDate(int ACol, TDateTime value);
    void SetBool(int ACol, bool value);
    // The kind of value a cell writer put into the column: ptString for a text, ptCurrency,
    // ptInteger, ptDatetime or ptBoolean for a typed value; ptBrak beyond the row.
    void SetCellKind(int ACol, TwoxCellType kind);
    TPropTyp CellKind(int ACol) const;

    QString GetText(int ACol) const;
    // The stored text with its markup (what the cell writer put there).
    QString GetRawText(int ACol) const;
    bool GetBool(int ACol) const;
    Currency GetCurrency(int ACol) const;
    TDateTime GetDate(int ACol) const;
    qint64 GetInt64(int ACol) const;

    void SetStarted(TDateTime time) { Started = time; Finished = 0; }
    void SetFinished(TDateTime time) { Finished = time; }

    TWoxBaseObject* Obj;
    qint32 Version;
    TDateTime Stamp;
    TDateTime Started = 0;
    TDateTime Finished = 0;
    T_WoxGrid* Grid;
    int Row;
    int Cols;
    QStringList Strings;
    QVector<Currency> Amounts;
    QVector<qint64> Numbers;
    QVector<TDateTime> Dates;
    QVector<bool> Flags;
    // per column the kind of value the last committed cell had; a text set straight into the
    // row afterwards (a typed value shown in words of its own) keeps it
    QVector<TPropTyp> Marks;
    // Told when the row goes away (the object changed or was freed), so the grid forgets it.
    std::function<void(TwoxFakeRow*)> OnFree;

private:
    bool inRange(int ACol) const { return ACol >= 1 && ACol < Cols; }
    QVariant liveValue(int ACol, TPropTyp wanted) const;
};

// A row of a grid that shows rows of its own rather than data objects.
class TWoxStaticRow : public TWoxBaseObject {
    WOX_CLASS(TWoxStaticRow, TWoxBaseObject)
public:
    explicit TWoxStaticRow(T_WoxGrid* grid = nullptr) : TWoxBaseObject(2, nullptr), Grid(grid) {}
    T_WoxGrid* Grid;
};
