/*
 * Turns typed values into cell text and keeps the base state of a list grid: headers, column
 * kinds, fixed areas and pending layout work. The cell writers check the row, fill a TwoxFakeCell
 * with text and, where there is one, the typed value beside it, then commit it. FormatPropValue
 * shares the amount and date formatting with those writers but returns text alone. Layout requests
 * made during an update are only counted; outside one they run at once. Changes to kinds and sums
 * reach derived grids through ColumnTypeChanged, where TwoxGrid marks its footers as out of date.
 */
#include "ui/woxGrid_Defs.h"

#include "core/woxBaseObject.h"
#include "core/woxDane.h"
#include "core/woxDaneTeksty.h"
#include "core/woxDaty.h"
#include "core/woxGly.h"
#include "core/woxHTML.h"
#include "core/woxJednostki.h"
#include "core/woxJoin.h"
#include "core/woxKwoty.h"
#include "core/woxTeksty.h"
#include "core/woxVAT.h"
#include "ui/woxCellGrid.h"
#include "ui/woxForm.h"

#include <QFontDatabase>
#include <QLocale>
#include <QRegularExpression>
#include <QKeyEvent>
#include <QWindowStateChangeEvent>
#include <cmath>

namespace {

// A zero date gives no text. With emptyWithoutTime a value without a fraction is empty too, so
// 45000.0 shows nothing as pfCzas but 00:00:00 as pfSuperCzas, while 45000.5 gives 12:00 and
// 12:00:00.
QString gridTimeText(TDateTime d, const char* fmt, bool emptyWithoutTime)
{
    const double frac = d - std::floor(d);
    if (d == 0 || (emptyWithoutTime && frac == 0))
        return {};
    return DateTimeToQDateTime(d).toString(QLatin1String(fmt));
}

QString gridDateTimeText(TDateTime d)
{
    return d == 0 ? QString() : DateTimeToQDateTime(d).toString(QStringLiteral("dd-MM-yyyy HH:mm"));
}

// Texts of a date-time value by the date formats.
bool gridDateFormatText(TPutFormat fmt, TDateTime d, QString& text)
{
    // False means that fmt is not a date format and text was left untouched; the callers rely on
    // that to put in their own fallback.
    switch (fmt) {
    case pfData: text = DateTimeText(0, std::floor(d)); return true;
    case pfCzas: text = gridTimeText(d, "HH:mm", true); return true;
    case pfSuperCzas: text = gridTimeText(d, "HH:mm:ss", false); return true;
    case pfDataCzas: text = gridDateTimeText(d); return true;
    case pfOdleglosc: text = d == 0 ? QString() : ElapsedText(0, d); return true;
    case pfSuperOdleglosc: text = d == 0 ? QString() : ElapsedText(1, d); return true;
    default: return false;
    }
}

// Rounds on the integer units, so no binary fraction creeps in. With decimals 2 the loop runs
// twice and step is 100: 123456 units become 1235 steps, then 123500 units. With 4 or more
// decimals step stays 1 and the value is unchanged.
Currency gridRoundTo(Currency v, int decimals)
{
    int64_t step = 1;
    for (int i = decimals; i < 4; ++i)
        step *= 10;
    return Currency::fromUnits(RoundedMulDiv(v.units(), 1, step) * step);
}

// Text, typed value and kind of an amount written with a format.
struct TGridAmountText {
    QString text;
    TwoxCellType kind = ctString;
    // The flags tell PutCurrency which typed value to copy into the cell. A format sets one of
    // them at most; with none set the amount is text only, as for pfStawkaVAT.
    bool hasCurr = false, hasInt = false, hasDate = false;
    bool adds = true;   // whether the column's footer may sum the value
    Currency curr;
    qint64 whole = 0;
    TDateTime date = 0;
};

TGridAmountText gridAmountText(Currency v, TPutFormat fmt)
{
    TGridAmountText r;
    // Keeps the full amount even where the text is rounded or left empty, so the typed value does
    // not depend on what the cell shows.
    auto money = [&](TwoxCellType k) { r.curr = v; r.hasCurr = true; r.kind = k; };
    switch (fmt) {
    case pfCurrency: r.text = NumberText(2, false, QLatin1Char(' '), v.toDouble()); money(ctCurr); break;
    case pfCurrZero: r.text = FormatAmount(v, 2); money(ctCurr); break;
    case pfCurr00: r.text = v.isZero() ? QString() : FormatAmount(v, 2); money(ctCurr); break;
    case pfInteger: {
        // Rounds to a whole number, unlike pfKMG below, whose integer division cuts the fraction
        // off: 2.7 becomes 3 here and 2 there.
        r.whole = RoundedMulDiv(v.units(), 1, Currency::Scale);
        r.text = r.whole == 0 ? QString() : QString::number(r.whole);
        r.hasInt = true;
        r.kind = ctInteger;
        break;
    }
    case pfKwotaBezWaluty: r.text = MoneyTextNZ(false, v); money(ctCurr); break;
    case pfZlGr: r.text = MoneyTextNZ(true, v); money(ctZlGr); break;
    case pfZlGr00: r.text = MoneyText(true, v); money(ctZlGr); break;
    case pfEUR: r.text = EuroMoneyTextNZ(true, v); money(ctEUR); break;
    case pfEUR00: r.text = EuroMoneyText(true, v); money(ctEUR); break;
    case pfSaldoZlGr: r.text = v.isZero() ? QStringLiteral("=") : MoneyText(true, v); money(ctZlGr); break;
    case pfMetrKwadrat: {
        // The rounding serves the text and the test for zero; money(ctCurr) still stores the
        // unrounded v.
        const Currency m2 = gridRoundTo(v, 2);
        r.text = (m2.isZero() ? QString() : NumberText(0, false, QLatin1Char(' '), m2.toDouble())) + QStringLiteral(" m2");
        money(ctCurr);
        break;
    }
    case pfGramy:
    case pfKilogramy:
        r.text = fmt == pfGramy ? WeightText(v) : WeightKgText(v);
        // The text is made from v itself, but the typed value is a thousandth of it: 2500 is kept
        // as 2.5. Code that reads CurrValue of a weight column must count in that larger unit.
        r.curr = Currency::fromUnits(RoundedMulDiv(v.units(), 1, 1000));
        r.hasCurr = true;
        r.kind = ctCurr;
        break;
    case pfData: case pfCzas: case pfSuperCzas: case pfDataCzas: case pfOdleglosc: case pfSuperOdleglosc:
        // The date is kept as a date, so the column sorts by its value and not by its text.
        gridDateFormatText(fmt, v.toDouble(), r.text);
        r.date = v.toDouble();
        r.hasDate = true;
        r.kind = ctDate;
        break;
    case pfProcent:
    case pfProc00:
        // a percentage sorts by its value, but percentages of different bases add up to nothing
        r.text = PercentText(fmt == pfProcent ? 0 : 2, true, false, v, Currency::fromInt(100));
        money(ctCurr);
        r.adds = false;
        break;
    case pfStawkaVAT: r.text = VatRateText(v); break;
    case pfKMG:
        r.whole = v.units() / Currency::Scale;
        r.text = SizeText(1, QLatin1Char(' '), r.whole);
        r.hasInt = true;
        r.kind = ctInteger;
        break;
    // A format without a case of its own gets złoty text and no typed value, so PutCurrency sets
    // neither a value nor a kind for it.
    default: r.text = MoneyTextNZ(true, v); break;
    }
    return r;
}

// The print markup's alignment tags, which a grid turns into its column's alignment.
const QRegularExpression& gridAlignmentTag()
{
    static const QRegularExpression tag(QStringLiteral("<\\s*(right|center|left)\\s*>"), QRegularExpression::CaseInsensitiveOption);
    return tag;
}

// The writers read row->Obj to build their cell, so a null row has to end in an exception before
// that. Writers that only delegate, such as PutNumber and PutWideText, get the check from the
// method they call.
TwoxFakeRow* gridRequireRow(TwoxFakeRow* row)
{
    if (!row)
        throw Exception(QStringLiteral("Invalid class typecast"));
    return row;
}

} // namespace

QString FormatPropValue(const QVariant& value, TPropTyp typ, TPutFormat fmt)
{
    // A missing value returns before the bracket formats at the end, so it gives empty text and
    // not a pair of empty brackets.
    if (!value.isValid() || value.isNull())
        return {};
    QString text;
    try {
        switch (typ) {
        case ptString: text = value.toString(); break;
        case ptInteger: text = IntToStrNZ(value.toInt()); break;
        case ptDatetime:
            // A date property with a format that is not for dates falls back to the general text
            // of the variant.
            if (!gridDateFormatText(fmt, value.toDouble(), text))
                text = VarToText(value);
            break;
        case ptFloat: text = QLocale(QLocale::Polish).toString(value.toDouble(), 'f', 6); break;
        case ptBoolean:
            if (fmt == pfBoolean)
                text = value.toBool() ? QStringLiteral("TAK") : QStringLiteral("nie");
            else if (fmt == pfCheck)
                text = value.toBool() ? QStringLiteral("OK") : QString();
            else
                text = VarToText(value);
            break;
        case ptCurrency: {
            const Currency v = value.canConvert<Currency>() ? value.value<Currency>() : Currency::fromDouble(value.toDouble());
            // This depends on the order of TPutFormat: only formats up to pfKMG reach
            // gridAmountText. An amount format added after pfKMG would get plain złoty text here,
            // even with its own case there.
            if (fmt <= pfKMG)
                text = gridAmountText(v, fmt).text;
            else
                text = MoneyTextNZ(true, v);
            break;
        }
        default: break;
        }
    } catch (...) {
        // A conversion that throws costs only this text. The formats below still apply, so
        // pfStrNawiasKwadrat then gives [].
        text.clear();
    }
    // These formats wrap text that is already made, whatever the property type. Square brackets
    // are put around empty text as well, round ones are not.
    switch (fmt) {
    case pfStrSafe: text = ToOneLine(HtmlToPlainText(text)); break;
    case pfStrNawiasKwadrat: text = QLatin1Char('[') + text + QLatin1Char(']'); break;
    case pfStrNawiasZwykly: if (!text.isEmpty()) text = QLatin1Char('(') + text + QLatin1Char(')'); break;
    default: break;
    }
    return text;
}

// Uses the same codes as MarkupAlignment: 0 left, 1 right, 2 centred. Numbers and dates go right,
// booleans to the centre.
int PropTypAlignment(TPropTyp typ)
{
    switch (typ) {
    case ptInteger: case ptDatetime: case ptFloat: case ptCurrency: return 1;
    case ptBoolean: return 2;
    default: return 0;
    }
}

T_WoxGrid::T_WoxGrid(QWidget* parent) : TDrawGrid(parent)
{
    SetGridLineWidth(0);
    // A virtual call made while the base class is being constructed cannot reach SizeChanged of
    // this class, so the kinds of the starting columns are set up here. Later SizeChanged keeps
    // the list as long as the column count.
    colTypes_ = QVector<TwoxCellType>(ColCount(), ctString);
}

T_WoxGrid::~T_WoxGrid() = default;

void T_WoxGrid::SetColumnHeaders(const QStringList& list)
{
    if (list.isEmpty()) {
        columnHeaders_.clear();
    } else {
        const QString all = list.join(QLatin1Char('\n'));
        // The two words are looked for in the joined text, in any letter case, so they may stand
        // on different lines. One match switches the whole list to the declaration form.
        if (all.contains(QLatin1String("property"), Qt::CaseInsensitive)
            && all.contains(QLatin1String("GetGenString"), Qt::CaseInsensitive)) {
            // A pasted block of property declarations: one header per declared name.
            QStringList headers;
            for (QString line : list) {
                if (line.trimmed().isEmpty())
                    continue;
                line = line.trimmed();
                // For "property NazwaTowaru: string" the first 8 characters go, the rest is
                // trimmed and cut at the colon, and "NazwaTowaru" is handed to CamelToWords. A
                // line without a colon is used whole; blank lines give no header.
                if (line.startsWith(QLatin1String("property"), Qt::CaseInsensitive))
                    line = line.mid(8);
                line = line.trimmed();
                const int colon = line.indexOf(QLatin1Char(':'));
                if (colon >= 0)
                    line = line.left(colon);
                headers << CamelToWords(line.trimmed()).trimmed();
            }
            columnHeaders_ = headers;
        } else {
            columnHeaders_ = list;
        }
    }
    ColumnHeadersChanged();
}

void T_WoxGrid::SetRowHeaders(const QStringList& list)
{
    if (list.join(QLatin1String("\r\n")) == rowHeaders_.join(QLatin1String("\r\n")))
        return;
    rowHeaders_ = list;
    RowHeadersChanged();
}

void T_WoxGrid::SetMaxCol(int value)
{
    if (value == maxCol_)
        return;
    maxCol_ = value;
    SetResizePending(true);
}

void T_WoxGrid::SetNowyInterfejs(bool value)
{
    if (value == nowyInterfejs_)
        return;
    nowyInterfejs_ = value;
    Resize();
}

void T_WoxGrid::SetWiecejSwiatla(bool value)
{
    if (value == wiecejSwiatla_)
        return;
    wiecejSwiatla_ = value;
    SetDefaultRowHeight(31);
    Resize();
}

void T_WoxGrid::SetCzytelnaCzcionka(bool value)
{
    // There is no early return for an equal value, so a repeated call applies the font again. If
    // the font family is not installed, the flag stays on but the grid takes its parent's font, or
    // the default one without a parent.
    czytelnaCzcionka_ = value;
    const QString plex = QStringLiteral("IBM Plex Sans");
    if (value && QFontDatabase::families().contains(plex)) {
        setFont(QFont(plex, 10));
    } else {
        setAttribute(Qt::WA_SetFont, false);
        setFont(parentWidget() ? parentWidget()->font() : QFont());
    }
    Resize();
}

void T_WoxGrid::SetFixedFooters(int value)
{
    if (value == fixedFooters_)
        return;
    // A negative count is taken as 0.
    fixedFooters_ = qMax(0, value);
    UpdateScrollBars();
    Resize();
}

void T_WoxGrid::SetFixedRightCols(int value)
{
    if (value == fixedRightCols_)
        return;
    fixedRightCols_ = qMax(0, value);
    Resize();
}

void T_WoxGrid::SetFixedColWidth(int value)
{
    if (value == fixedColWidth_)
        return;
    fixedColWidth_ = value;
    Resize();
}

void T_WoxGrid::SetFixedRowHeight(int value)
{
    if (value == fixedRowHeight_)
        return;
    fixedRowHeight_ = value;
    Resize();
}

QString T_WoxGrid::NazwaTabeli() const
{
    // A name that is already set wins. Otherwise the nearest TwoxForm among the parents supplies
    // its title, joined with the object name without a leading "sg", so sgTowary counts as Towary.
    // The result is kept, so a later change of the title does not alter it; without such a form
    // the name stays empty and the next call searches again.
    if (!nazwaTabeli_.isEmpty())
        return nazwaTabeli_;
    for (QWidget* w = parentWidget(); w; w = w->parentWidget()) {
        if (auto* form = qobject_cast<TwoxForm*>(w)) {
            QString name = objectName();
            if (name.startsWith(QLatin1String("sg"), Qt::CaseInsensitive))
                name = name.mid(2);
            const_cast<T_WoxGrid*>(this)->nazwaTabeli_ = JoinScalarValues({form->windowTitle(), name});
            break;
        }
    }
    return nazwaTabeli_;
}

QString T_WoxGrid::GetColumnHeader(int ACol) const
{
    return ACol >= 0 && ACol < columnHeaders_.size() ? PlainMarkupText(columnHeaders_[ACol]) : QString();
}

QString T_WoxGrid::PlainMarkupText(const QString& text)
{
    // Text without a "<" comes back exactly as it is, with its entities and repeated blanks.
    if (!text.contains(QLatin1Char('<')))
        return text;
    static const QRegularExpression lineBreak(QStringLiteral("<\\s*br\\s*/?\\s*>"), QRegularExpression::CaseInsensitiveOption);
    QString t = text;
    // Alignment tags and line breaks are handled before the general conversion, so that a break
    // becomes a blank and the words do not depend on how HtmlToPlainText treats it:
    // "<right>Kwota<br>netto" gives "Kwota netto".
    t.remove(gridAlignmentTag());
    t.replace(lineBreak, QStringLiteral(" "));
    return HtmlToPlainText(t).simplified();
}

// The first alignment tag decides. -1 means that the text asks for no alignment, which differs
// from 0, an explicit left.
int T_WoxGrid::MarkupAlignment(const QString& text)
{
    if (!text.contains(QLatin1Char('<')))
        return -1;
    const QRegularExpressionMatch m = gridAlignmentTag().match(text);
    if (!m.hasMatch())
        return -1;
    const QString word = m.captured(1).toLower();
    return word == QLatin1String("right") ? 1 : word == QLatin1String("center") ? 2 : 0;
}

int T_WoxGrid::ColumnHeaderAlignment(int ACol) const
{
    return ACol >= 0 && ACol < columnHeaders_.size() ? MarkupAlignment(columnHeaders_[ACol]) : -1;
}

void T_WoxGrid::RecalcCols(bool)
{
    ++recalcColsCount_;
    // One pass settles however many requests were counted.
    recalcColsPending_ = 0;
}

void T_WoxGrid::RecalcRows(bool)
{
    ++recalcRowsCount_;
    recalcRowsPending_ = 0;
}

TwoxCellType T_WoxGrid::GetColumnType(int ACol) const
{
    return ACol >= 0 && ACol < colTypes_.size() ? colTypes_[ACol] : ctString;
}

void T_WoxGrid::SetColumnType(int ACol, TwoxCellType kind)
{
    // An unknown column or an unchanged kind ends here, so the hook and the repaint happen only on
    // a real change.
    if (ACol < 0 || ACol >= colTypes_.size() || colTypes_[ACol] == kind)
        return;
    colTypes_[ACol] = kind;
    ColumnTypeChanged(ACol);
    if (!IsUpdating())
        InvalidateGrid();
}

void T_WoxGrid::RefreshCurrent()
{
    if (!static_) {
        // Dropping the row kept with the object makes the grid ask for a new one when the cells
        // are next needed. A static grid keeps its rows and is only repainted.
        if (TWoxBaseObject* obj = GetObject(Row()))
            obj->SetFakeRow(nullptr);
    }
    InvalidateRowRect(Row());
}

void T_WoxGrid::RefreshAll()
{
    if (!static_) {
        for (int r = FirstDataRow(); r <= LastDataRow(); ++r)
            if (TWoxBaseObject* obj = GetObject(r))
                obj->SetFakeRow(nullptr);
    }
    InvalidateGrid();
}

void T_WoxGrid::Clear()
{
    Fill(nullptr, nullptr, nullptr, 0, false);
}

void T_WoxGrid::SetResizePending(bool on)
{
    if (!on) {
        resizePending_ = 0;
        return;
    }
    // Inside an update the count just stays raised. Outside one Resize runs at once, and DoResize
    // sets the count back to 0.
    ++resizePending_;
    if (!IsUpdating())
        Resize();
}

void T_WoxGrid::SetRecalcColsPending(bool on)
{
    recalcColsPending_ = on ? recalcColsPending_ + 1 : 0;
    if (recalcColsPending_ > 0 && !IsUpdating())
        RecalcCols(true);
}

void T_WoxGrid::SetRecalcRowsPending(bool on)
{
    recalcRowsPending_ = on ? recalcRowsPending_ + 1 : 0;
    if (recalcRowsPending_ > 0 && !IsUpdating())
        RecalcRows(true);
}

bool T_WoxGrid::CanLayout() const
{
    return ready_ && parentWidget() != nullptr;
}

void T_WoxGrid::SetReady(bool flag)
{
    ready_ = flag;
    if (flag)
        Resize();
}

void T_WoxGrid::Resize()
{
    DoResize();
}

void T_WoxGrid::DoResize()
{
    // Cleared before the handler runs, so a request the handler makes during an update is still
    // pending afterwards.
    resizePending_ = 0;
    if (OnResize)
        OnResize(this);
}

void T_WoxGrid::GridResized()
{
    Resize();
}

void T_WoxGrid::SizeChanged(int, int)
{
    colTypes_.resize(ColCount());
    for (int i = 0; i < colTypes_.size(); ++i)
        if (colTypes_[i] > ctBoolean)
            colTypes_[i] = ctString;
    if (OnResize)
        OnResize(this);
    // Raised directly and not through SetResizePending, which could start a layout in the middle
    // of the size change. It comes after the handler, so a layout run there does not wipe it out.
    ++resizePending_;
}

void T_WoxGrid::keyPressEvent(QKeyEvent* event)
{
    // Both keys ask for a new layout and are accepted here, so the base grid does not see them.
    if (event->key() == Qt::Key_F5 || event->key() == Qt::Key_F11) {
        SetResizePending(true);
        event->accept();
        return;
    }
    TDrawGrid::keyPressEvent(event);
}

void T_WoxGrid::changeEvent(QEvent* event)
{
    TDrawGrid::changeEvent(event);
    // Before the grid is ready, or while it has no parent, a change of parent starts no layout.
    if (event->type() == QEvent::ParentChange && CanLayout())
        SetResizePending(true);
}

// ---- Cell writers ----

void T_WoxGrid::PutText(TwoxFakeRow* row, int ACol, const QString& text, int wrapWidth)
{
    gridRequireRow(row);
    TwoxFakeCell cell(row->Obj, ACol, row, this);
    // Shortening comes first because line breaks are among its break characters; the remaining CR
    // LF pairs become blanks only afterwards. A wrapWidth of 0 or less keeps the full length.
    QString t = wrapWidth > 0 ? ShortenText(wrapWidth, text, true, QStringLiteral("\r\n ,.;")) : text;
    t.replace(QLatin1String("\r\n"), QLatin1String(" "));
    cell.Text = t;
    cell.Commit();
}

void T_WoxGrid::PutWideText(TwoxFakeRow* row, int ACol, const QString& text, int wrapWidth)
{
    PutText(row, ACol, text, wrapWidth);
}

void T_WoxGrid::PutObject(TwoxFakeRow* row, int ACol, const TDane* dane)
{
    gridRequireRow(row);
    TwoxFakeCell cell(row->Obj, ACol, row, this);
    // A null object still commits an empty cell.
    cell.Text = dane ? SafeDaneText(dane, 1) : QString();
    cell.Commit();
}

void T_WoxGrid::PutValues(TwoxFakeRow* row, int ACol, const QVariantList& values)
{
    gridRequireRow(row);
    WoxValues list;
    for (const QVariant& v : values)
        list << WoxValue(v);
    TwoxFakeCell cell(row->Obj, ACol, row, this);
    cell.Text = JoinValues(QStringLiteral(" "), list);
    cell.Commit();
}

void T_WoxGrid::PutInteger(TwoxFakeRow* row, int ACol, qint64 value)
{
    gridRequireRow(row);
    TwoxFakeCell cell(row->Obj, ACol, row, this);
    // Zero and negative values show nothing, but IntValue keeps them: -5 is an empty cell with the
    // value -5.
    cell.Text = value <= 0 ? QString() : SizeTextOrEmpty(true, value);
    cell.IntValue = value;
    cell.Marker = 1;
    cell.SetKind(ctInteger);
    cell.Commit();
    sizeColumns_.insert(ACol);
}

void T_WoxGrid::PutBool(TwoxFakeRow* row, int ACol, bool value, TPutFormat fmt)
{
    gridRequireRow(row);
    TwoxFakeCell cell(row->Obj, ACol, row, this);
    if (fmt == pfCheck)
        cell.Text = value ? QStringLiteral(" ") + TwoxGly::ImgTag(grid_OK_Yes) : QString();
    else
        cell.Text = value ? QStringLiteral("TAK") : QStringLiteral("nie");
    // Set for either format, so the state can be read without interpreting "TAK", "nie" or the
    // image tag.
    cell.BoolValue = value;
    cell.Marker = 2;
    cell.SetKind(ctBoolean);
    cell.Commit();
}

void T_WoxGrid::PutVariant(TwoxFakeRow* row, int ACol, const QVariant& value)
{
    gridRequireRow(row);
    TwoxFakeCell cell(row->Obj, ACol, row, this);
    // Set before the type is known, so plain strings and floating-point numbers carry this marker
    // too, unlike text from PutText. The boolean case replaces it with 2.
    cell.Marker = 1;
    switch (value.typeId()) {
    case QMetaType::Short: case QMetaType::Int: case QMetaType::SChar: case QMetaType::UChar:
    case QMetaType::UShort: case QMetaType::Char:
        cell.Text = IntToStrNZ(value.toInt());
        cell.IntValue = value.toInt();
        cell.SetKind(ctInteger);
        break;
    case QMetaType::Float: case QMetaType::Double:
        cell.Text = value.toString();
        break;
    case QMetaType::QDate: case QMetaType::QDateTime: {
        const TDateTime d = value.typeId() == QMetaType::QDate ? QDateToDateTime(value.toDate())
                                                                : QDateTimeToDateTime(value.toDateTime());
        cell.Text = DateTimeText(0, d);
        cell.DateValue = d;
        cell.SetKind(ctDate);
        break;
    }
    case QMetaType::Bool:
        cell.Text = value.toBool() ? QStringLiteral("TAK") : QStringLiteral("nie");
        cell.BoolValue = value.toBool();
        cell.Marker = 2;
        cell.SetKind(ctBoolean);
        break;
    case QMetaType::UInt: case QMetaType::LongLong: case QMetaType::ULongLong: case QMetaType::Long:
    case QMetaType::ULong:
        cell.Text = value.toString();
        cell.IntValue = value.toLongLong();
        cell.SetKind(ctInteger);
        break;
    case QMetaType::QString:
        cell.Text = value.toString();
        break;
    default:
        // Currency is no built-in Qt type and has no constant to use as a case label, so it is
        // compared by its meta type. Other unlisted types leave the text empty, and the cell is
        // committed all the same.
        if (value.metaType() == QMetaType::fromType<Currency>()) {
            const Currency c = value.value<Currency>();
            cell.Text = MoneyTextNZ(true, c);
            cell.CurrValue = c;
            cell.SetKind(ctZlGr);
        }
        break;
    }
    cell.Commit();
}

void T_WoxGrid::PutCurrency(TwoxFakeRow* row, int ACol, Currency value, TPutFormat fmt)
{
    gridRequireRow(row);
    const TGridAmountText a = gridAmountText(value, fmt);
    TwoxFakeCell cell(row->Obj, ACol, row, this);
    cell.Text = a.text;
    if (a.hasCurr)
        cell.CurrValue = a.curr;
    if (a.hasInt)
        cell.IntValue = a.whole;
    if (a.hasDate)
        cell.DateValue = a.date;
    if (a.hasCurr || a.hasInt || a.hasDate)
        cell.Marker = 1;
    if (a.kind != ctString)
        cell.SetKind(a.kind);
    cell.Commit();
    // This only ever switches the sum off: one row written as a percentage takes the whole column
    // out of the sums until SetColumnSummed is called with true.
    if (!a.adds)
        SetColumnSummed(ACol, false);
    if (fmt == pfKMG)
        sizeColumns_.insert(ACol);
}

void T_WoxGrid::PutNumber(TwoxFakeRow* row, int ACol, Currency value, TPutFormat fmt)
{
    PutCurrency(row, ACol, value, fmt);
    SetColumnSummed(ACol, false);
}

void T_WoxGrid::SetColumnSummed(int ACol, bool summed)
{
    // The set holds the exceptions, so a column is summed unless listed. The first call with false
    // inserts it and reports a change; the next finds it there and returns. Writers call this for
    // each row, and without the test each would mark the footers out of date again.
    if (summed == !notSummed_.contains(ACol))
        return;
    if (summed)
        notSummed_.remove(ACol);
    else
        notSummed_.insert(ACol);
    ColumnTypeChanged(ACol);
}

void T_WoxGrid::PutFloat(TwoxFakeRow* row, int ACol, double value, TPutFormat fmt)
{
    // Goes through Currency, so digits finer than one Currency unit are lost from both the text
    // and the value.
    PutCurrency(row, ACol, Currency::fromDouble(value), fmt);
}

void T_WoxGrid::PutDate(TwoxFakeRow* row, int ACol, TDateTime value, TPutFormat fmt)
{
    gridRequireRow(row);
    TwoxFakeCell cell(row->Obj, ACol, row, this);
    // A format that is not for dates falls back to the plain date text. DateValue below keeps the
    // whole value, so a column showing only HH:mm still holds the day.
    if (!gridDateFormatText(fmt, value, cell.Text))
        cell.Text = DateTimeText(0, value);
    cell.DateValue = value;
    cell.Marker = 1;
    cell.SetKind(ctDate);
    cell.Commit();
}
