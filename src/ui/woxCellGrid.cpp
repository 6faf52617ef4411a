/*
 * Stores what cell writers produce for one object and gives it back for display, sums and sorting.
 * A writer fills a TwoxFakeCell and calls Commit, which copies the values into the lists of its
 * TwoxFakeRow; the getters read those lists, or the object itself for live columns. The row
 * remembers the object's version and stamp from its creation, and IsCurrent compares them to tell
 * whether the stored values still hold.
 */
#include "ui/woxCellGrid.h"

#include "core/woxHTML.h"

WOX_DEFINE_CLASS(TWoxStaticRow)

void TwoxCell::Assign(const TwoxCell& from)
{
    // Column kinds belong to the grid, so a copy across columns would give this column the kind of
    // another.
    if (from.Col != Col)
        throw Exception(QStringLiteral("Błąd wewnętrzny X756.1 Nie ta kolumna"));
    if (Grid)
        Grid->SetColumnType(Col, from.Kind);
    // Grid, Col and GridRow stay those of this cell; only the contents are taken over.
    Kind = from.Kind;
    Marker = from.Marker;
    Text = from.Text;
    CurrValue = from.CurrValue;
    IntValue = from.IntValue;
    DateValue = from.DateValue;
    BoolValue = from.BoolValue;
}

void TwoxCell::SetKind(TwoxCellType kind)
{
    // The grid is told only of a real change of kind.
    if (kind == Kind)
        return;
    Kind = kind;
    if (Grid)
        Grid->SetColumnType(Col, kind);
}

TwoxFakeCell::TwoxFakeCell(TWoxBaseObject*, int col, TwoxFakeRow* row, T_WoxGrid* grid)
    : TwoxCell(grid, col, row ? row->Row : -1), row_(row)
{
}

void TwoxFakeCell::Commit()
{
    if (!row_)
        return;
    // All five values are written whatever the kind, so a cell given only an amount also stores an
    // empty text, zeros and false, replacing what an earlier Commit left there.
    row_->SetText(Col, Text);
    row_->SetCurrency(Col, CurrValue);
    row_->SetInt64(Col, IntValue);
    row_->SetDate(Col, DateValue);
    row_->SetBool(Col, BoolValue);
    // the row keeps which kind of value the cell got, as the writer chose it
    row_->SetCellKind(Col, Kind);
    // In a grid of its own rows the last value written decides the column's kind.
    if (Grid && Grid->Static())
        Grid->SetColumnType(Col, Kind);
}

// Cols is fixed here and the six lists get that length, so a grid of 4 columns gives 4 entries in
// each. A column added later does not lengthen them. Version and stamp are taken before anything
// is written, so a change of the object during the writing makes the row outdated.
TwoxFakeRow::TwoxFakeRow(T_WoxGrid* grid, TWoxBaseObject* obj, int row)
    : Obj(obj), Version(obj ? obj->Znacznik_Ver() : -1), Stamp(obj ? obj->Znacznik_Stamp() : 0), Grid(grid),
      Row(row), Cols(grid ? grid->ColCount() : 0)
{
    const int n = qMax(0, Cols);
    for (int i = 0; i < n; ++i)
        Strings.append(QString());
    Amounts.resize(n);
    Numbers.resize(n);
    Dates.resize(n);
    Flags.resize(n);
    Marks.resize(n);
}

TwoxFakeRow::~TwoxFakeRow()
{
    // Called while the row's fields are still intact, so the receiver can read them.
    if (OnFree)
        OnFree(this);
}

bool TwoxFakeRow::IsFilledFor(const void* grid, const TWoxBaseObject& object) const
{
    // The pointer must really be a T_WoxGrid, as the cast does not check it.
    return IsCurrent(Row, static_cast<const T_WoxGrid*>(grid), &object);
}

// The row number is ignored, so a row that only moved stays usable. Finished is 0 until writing
// ends, which keeps a half-written row from being reused. A row made at version 7 fails once the
// object reports 8.
bool TwoxFakeRow::IsCurrent(int, const T_WoxGrid* grid, const TWoxBaseObject* obj) const
{
    return grid && Grid == grid && Obj == obj && Finished != 0 && obj && obj->Znacznik_Ver() == Version
           && obj->Znacznik_Stamp() == Stamp;
}

bool TwoxFakeRow::IsLive(int ACol) const
{
    return Grid && Grid->IsLiveColumn(ACol, Cols);
}

QString TwoxFakeRow::ColumnName(int ACol) const
{
    return Grid ? Grid->GetColumnHeader(ACol) : QString();
}

void TwoxFakeRow::SetText(int ACol, const QString& value)
{
    if (ACol < 0 || ACol >= Cols)
        return;
    // Writes to live columns are dropped silently, here and in the other value setters, because
    // their values come from the object.
    if (!IsLive(ACol))
        Strings[ACol] = value;
}

void TwoxFakeRow::SetCurrency(int ACol, Currency value)
{
    if (ACol < 0 || ACol >= Cols)
        return;
    if (!IsLive(ACol))
        Amounts[ACol] = value;
}

void TwoxFakeRow::SetInt64(int ACol, qint64 value)
{
    if (ACol < 0 || ACol >= Cols)
        return;
    if (!IsLive(ACol))
        Numbers[ACol] = value;
}

void TwoxFakeRow::SetDate(int ACol, TDateTime value)
{
    if (ACol < 0 || ACol >= Cols)
        return;
    if (!IsLive(ACol))
        Dates[ACol] = value;
}

void TwoxFakeRow::SetBool(int ACol, bool value)
{
    if (ACol < 0 || ACol >= Cols)
        return;
    if (!IsLive(ACol))
        Flags[ACol] = value;
}

void TwoxFakeRow::SetCellKind(int ACol, TwoxCellType kind)
{
    if (ACol < 0 || ACol >= Cols)
        return;
    switch (kind) {
    // The three money kinds become one; which currency it was is not kept in the row.
    case ctZlGr: case ctEUR: case ctCurr: Marks[ACol] = ptCurrency; break;
    case ctInteger: Marks[ACol] = ptInteger; break;
    case ctDate: Marks[ACol] = ptDatetime; break;
    case ctBoolean: Marks[ACol] = ptBoolean; break;
    case ctString: Marks[ACol] = ptString; break;
    }
}

TPropTyp TwoxFakeRow::CellKind(int ACol) const
{
    return ACol >= 0 && ACol < Marks.size() ? Marks[ACol] : ptBrak;
}

// Gives an invalid QVariant when the property has another type, is not found, has no getter or
// throws. The typed getters turn that into zero or false, so one failing property does not stop a
// sum or a sort.
QVariant TwoxFakeRow::liveValue(int ACol, TPropTyp wanted) const
{
    if (!Obj)
        return {};
    const QString name = ColumnName(ACol);
    try {
        if (Obj->PropTypByName(name) != wanted)
            return {};
        const TPropInfo* p = Obj->ClassType().FindProperty(name);
        if (!p || !p->HasGetter())
            return {};
        return p->Read(*Obj);
    } catch (...) {
        return {};
    }
}

QString TwoxFakeRow::GetText(int ACol) const
{
    if (IsLive(ACol)) {
        if (!Obj)
            return {};
        QString text;
        const QString name = ColumnName(ACol);
        try {
            // Unlike liveValue, a failure is shown: the cell gets the column name, " - " and the
            // message.
            text = Obj->GetPropValueText(name);
        } catch (const Exception& e) {
            text = name + QStringLiteral(" - ") + e.Message();
        } catch (const std::exception& e) {
            text = name + QStringLiteral(" - ") + QString::fromUtf8(e.what());
        }
        text = HtmlToPlainText(text);
        // Done after the markup is removed, so line breaks produced by that step are joined as
        // well: "a\r\nb" becomes "a b".
        text.replace(QLatin1String("\r\n"), QLatin1String(" "));
        return text;
    }
    // Column 0 reads as empty, as inRange also has it for the typed getters, although the setters
    // accept it.
    if (ACol <= 0 || ACol >= Cols)
        return {};
    return HtmlToPlainText(Strings[ACol]);
}

QString TwoxFakeRow::GetRawText(int ACol) const
{
    // Live columns have no stored markup, so they give the plain text.
    if (IsLive(ACol) || ACol <= 0 || ACol >= Cols)
        return GetText(ACol);
    return Strings[ACol];
}

bool TwoxFakeRow::GetBool(int ACol) const
{
    if (IsLive(ACol)) {
        const QVariant v = liveValue(ACol, ptBoolean);
        return v.isValid() && v.toBool();
    }
    return inRange(ACol) ? Flags[ACol] : false;
}

Currency TwoxFakeRow::GetCurrency(int ACol) const
{
    if (IsLive(ACol)) {
        const QVariant v = liveValue(ACol, ptCurrency);
        // An invalid value cannot be converted to Currency, so this test also covers a failed
        // read.
        return v.canConvert<Currency>() ? v.value<Currency>() : Currency();
    }
    return inRange(ACol) ? Amounts[ACol] : Currency();
}

TDateTime TwoxFakeRow::GetDate(int ACol) const
{
    if (IsLive(ACol)) {
        const QVariant v = liveValue(ACol, ptDatetime);
        // The date travels in the QVariant as a number, and 0 stands for no date.
        return v.isValid() ? v.toDouble() : 0;
    }
    return inRange(ACol) ? Dates[ACol] : 0;
}

qint64 TwoxFakeRow::GetInt64(int ACol) const
{
    if (IsLive(ACol)) {
        const QVariant v = liveValue(ACol, ptInteger);
        return v.isValid() ? v.toLongLong() : 0;
    }
    return inRange(ACol) ? Numbers[ACol] : 0;
}
