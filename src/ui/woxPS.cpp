/*
 * Binds one row of a property sheet to an object's property, found by name at run time. GetValue
 * reads the property and converts it by kind_, GetValueText formats the result, and WriteValue
 * converts a new value to the property's own type and stores it. Edytuj joins a subclass's
 * AskValue dialog to WriteValue. Two types stay apart throughout: kind_ says how the row shows the
 * value, prop_->Kind how the object stores it. The object is held by plain pointer, so it must
 * outlive any use of the row.
 */
#include "ui/woxPS.h"

#include "core/WoxFiles.h"
#include "core/woxDaty.h"
#include "core/woxJoin.h"
#include "core/woxDefs.h"
#include "core/woxKalendarz.h"
#include "core/woxKwoty.h"
#include "core/woxLiczby.h"
#include "core/woxStringList.h"
#include "core/woxStrings.h"
#include "core/woxTekstPola.h"
#include "core/woxTeksty.h"
#include "ui/woxInputBox.h"

#include <QFileInfo>
#include <QWidget>
#include <cmath>

// Each function in here may be empty and is tested before its call; without it the row falls back
// to its own rules.
TPsAlgoUslugi PsAlgoUslugi;
std::function<bool()> PsDebugModeHook;

WOX_DEFINE_CLASS(TPS,
    WOX_PROP_RO(Kind, Kind),
    WOX_PROP_RO(Naglowek, Naglowek),
    WOX_PROP(Glyph, Glyph, SetGlyph),
    WOX_PROP_RO(PrawyGlyph, PrawyGlyph),
    WOX_PROP(ReadOnly__, ReadOnly__, SetReadOnly__),
    WOX_PROP_RO(DisplayName, DisplayName),
    WOX_PROP_RO(PropName, PropName))
WOX_DEFINE_CLASS(TPS_String)
WOX_DEFINE_CLASS(TPS_Slownik)
WOX_DEFINE_CLASS(TPS_Integer)
WOX_DEFINE_CLASS(TPS_Currency)
WOX_DEFINE_CLASS(TPS_ZlGr)
WOX_DEFINE_CLASS(TPS_DateTime, WOX_PROP_RO(Stosunek, Stosunek), WOX_PROP_RO(Termin, Termin))
WOX_DEFINE_CLASS(TPS_Boolean)
WOX_DEFINE_CLASS(TPS_Naglowek)

namespace {

// Relies on the order of TwoxPropKind: a new date or time kind must stand between these two to be
// converted as one.
bool psIsDateKind(TwoxPropKind k) { return k >= pkData && k <= pkDataStosunek; }

// An amount as a plain number: whole amounts without decimals, others without trailing zeros.
QString psPlainAmount(Currency v, int maxDecimals)
{
    QString s = FormatAmount(v, maxDecimals, false);
    const QChar sep = s.contains(QLatin1Char(',')) ? QLatin1Char(',') : QLatin1Char('.');
    // Zeros are cut only after a separator, so 100 stays 100, while 12,5000 becomes 12,5 and
    // 12,0000 becomes 12.
    if (s.contains(sep)) {
        while (s.endsWith(QLatin1Char('0')))
            s.chop(1);
        if (s.endsWith(sep))
            s.chop(1);
    }
    return s;
}

TColor psDarken(TColor c)
{
    // Red is the lowest byte. Each channel is divided by 1.05 and cut to a whole number, so 255
    // becomes 242 and white turns into 0xF2F2F2.
    const int r = int((c & 0xFF) / 1.05), g = int(((c >> 8) & 0xFF) / 1.05), b = int(((c >> 16) & 0xFF) / 1.05);
    return TColor(r | (g << 8) | (b << 16));
}

} // namespace

bool PsAlgoWielkieLitery(int algo)
{
    // algoNIP, algoNIPpl, algoNIPue, algoKodPocztowy, algoIBAN, algoNumerRej, algoVIN
    return algo == 1 || algo == 2 || algo == 3 || algo == 8 || algo == 10 || algo == 12 || algo == 13;
}

TPS::TPS(int Mode, TwoxSimpleObject* Owner, QWidget* Grid, TObject* Object, const QString& PropName,
         const QString& DisplayName, TwoxPropKind Kind, int Algo)
    : TWoxBaseObject(Mode, Owner), kind_(Kind), object_(Object), propName_(PropName), grid_(Grid)
{
    glyph_ = 0;
    // A file row takes the file algorithm whatever Algo the caller passed.
    algo_ = Kind == pkPlik ? kPsAlgoPlik : Algo;
    caption_ = DisplayName.isEmpty() ? CamelToWords(PropName) : DisplayName;
    if (!object_)
        return;
    prop_ = object_->ClassType().FindProperty(PropName);
    if (prop_ && prop_->HasGetter()) {
        if (!prop_->HasSetter())
            readOnly_ = true;
        try {
            // No hook can be set yet, so this is the property's own value in the row's type.
            // IsChanged compares against it later.
            initialValue_ = GetValue();
        } catch (const std::exception&) {
            initialValue_ = QVariant();
            readOnly_ = true;
        }
    } else {
        // A property that cannot be read is dropped as well, so elsewhere a null prop_ means there
        // is nothing to read.
        prop_ = nullptr;
        readOnly_ = true;
        // A developer's slip in a window's sheet: shown in a debug run, else noted in the log; the
        // row stays read-only.
        const WoxValues tekst{QStringLiteral("Nie znaleziono pola"), PropName, QStringLiteral("w"), object_->ClassName()};
        if (PsDebugModeHook && PsDebugModeHook())
            MsgInfoJoin(tekst);
        else
            WriteLogLine(JoinValues(QStringLiteral(" "), tekst));
    }
}

TPS::~TPS() = default;

void TPS::SetGlyph(int value)
{
    if (value == glyph_)
        return;
    glyph_ = value;
    RepaintRow();
}

void TPS::SetReadOnly__(bool value)
{
    // Clearing takes effect only for a property that can be read.
    readOnly_ = value || !prop_;
}

void TPS::RepaintRow()
{
    // The item's own handler comes before a repaint of the whole grid. grid_ is a QPointer and
    // turns null when the grid is destroyed.
    if (OnRepaint)
        OnRepaint(this);
    else if (grid_)
        grid_->update();
}

QVariant TPS::GetValue()
{
    QVariant v;
    // Rows with nothing to read give the filler 1. A failed read below gives 1 too, but that one
    // is still converted by kind, for example to true in a yes/no row.
    if (Naglowek() || !object_) {
        v = 1;
    } else if (!prop_) {
        readOnly_ = true;
        v = 1;
    } else {
        try {
            v = prop_->Read(*object_);
        } catch (const std::exception& e) {
            WriteLogLine(JoinValues(QStringLiteral(" "), {QString::fromUtf8(e.what()), propName_, object_->ClassName()}));
            v = 1;
        }
        // Brings the value to one type for each group of kinds: text, qlonglong, Currency, bool or
        // double. GetValueText and the AskValue dialogs count on that type.
        switch (kind_) {
        case pkString:
        case pkSlownikString:
        case pkPlik: v = v.toString(); break;
        // Money is rounded to the nearest whole number with halves away from zero, so 12.50 gives
        // 13.
        case pkInteger:
        case pkElapsedMilisekund:
        case pkElapsedSekund:
            // a whole-number row may show a field stored as money
            v = v.userType() == qMetaTypeId<Currency>() ? qlonglong(std::llround(v.value<Currency>().toDouble()))
                                                         : qlonglong(v.toLongLong());
            break;
        case pkCurrency:
        case pkZlGr:
        case pkProcent:
            v = QVariant::fromValue(v.canConvert<Currency>() && v.userType() == qMetaTypeId<Currency>()
                                        ? v.value<Currency>()
                                        : Currency::fromDouble(v.toDouble()));
            break;
        case pkBoolean: v = v.toBool(); break;
        default:
            if (psIsDateKind(kind_))
                v = v.toDouble();
            break;
        }
    }
    // The hook runs last and also for rows without a property, so it can replace the filler with a
    // computed value. What it leaves is kept in lastValue_.
    if (OnGetValue)
        OnGetValue(this, v);
    lastValue_ = v;
    return v;
}

QString TPS::GetValueText()
{
    if (Naglowek())
        return {};
    QVariant v;
    try {
        v = GetValue();
    } catch (const std::exception&) {
        return {};
    }
    // There is no default label, so a compiler can warn when a new kind is not handled here.
    switch (kind_) {
    case pkString:
    case pkSlownikString:
    case pkPlik: {
        const QString s = v.toString();
        return PsAlgoWielkieLitery(algo_) ? s.toUpper() : s;
    }
    // Zero shows as an empty cell, here and for amounts, percentages and times, and IsValidText
    // accepts empty text.
    case pkInteger:
    case pkElapsedMilisekund:
    case pkElapsedSekund: return v.toLongLong() == 0 ? QString() : QString::number(v.toLongLong());
    case pkCurrency: {
        const Currency c = v.value<Currency>();
        return c == Currency() ? QString() : psPlainAmount(c, 4);
    }
    case pkZlGr: {
        const Currency c = v.value<Currency>();
        return c == Currency() ? QString() : MoneyText(true, c);
    }
    // At most two decimals, with trailing zeros cut: a rate of 23.00 shows as 23%.
    case pkProcent: {
        const Currency c = v.value<Currency>();
        return c == Currency() ? QString() : psPlainAmount(c, 2) + QLatin1Char('%');
    }
    case pkData:
    case pkDataTermin:
    case pkDataStosunek: return DateTimeText(0, v.toDouble());
    case pkDataCzas: return DateTimeText(8, v.toDouble());
    case pkTime: return v.toDouble() == 0 ? QString() : TimeHHMMText(v.toDouble());
    case pkDokladnieDataCzas: return DateTimeText(1 | 2 | 16, v.toDouble());
    case pkBoolean: return v.toBool() ? QStringLiteral("TAK") : QStringLiteral("nie");
    case pkNaglowek: return {};
    }
    return {};
}

// Checks the text as displayed, so a value replaced by OnGetValue is judged in its replaced form.
bool TPS::IsValid() { return IsValidText(GetValueText(), kind_, algo_); }

bool TPS::IsValidText(const QString& Text, TwoxPropKind Kind, int Algo)
{
    // The first rule that applies decides. Empty text passes, a file must exist, and an installed
    // algorithm check answers alone; the kind is looked at only when none of these applied.
    if (Text.isEmpty())
        return true;
    if (Kind == pkPlik)
        return QFileInfo::exists(Text);
    if (Algo != kPsAlgoNic && PsAlgoUslugi.Sprawdz)
        return PsAlgoUslugi.Sprawdz(Algo, Text);
    switch (Kind) {
    case pkInteger:
    case pkElapsedMilisekund:
    case pkElapsedSekund: return IsIntegerText(Text);
    case pkCurrency:
    case pkZlGr: return IsMoneyText(Text);
    case pkData:
    case pkDataTermin:
    case pkDataStosunek: return IsDateText(Text);
    // A date without a time is accepted for these kinds too.
    case pkDataCzas:
    case pkDokladnieDataCzas: return IsDateTimeText(Text) || IsDateText(Text);
    case pkTime: return IsTimeText(Text);
    default: return true;
    }
}

QString TPS::RequirementText(TwoxPropKind Kind, int Algo)
{
    // Follows the order of IsValidText, so the text describes the rule that was applied there.
    if (Kind == pkPlik)
        return QStringLiteral("plik musi być dostępny");
    if (Algo != kPsAlgoNic && PsAlgoUslugi.Wymagania)
        return PsAlgoUslugi.Wymagania(Algo);
    return {};
}

QString TPS::NormalizeText(const QString& Text, TwoxPropKind Kind, int Algo)
{
    if ((Kind == pkString || Kind == pkSlownikString) && Algo != kPsAlgoNic && PsAlgoUslugi.Normalizuj)
        return PsAlgoUslugi.Normalizuj(Text, Algo);
    return Text;
}

void TPS::WriteValue(const QVariant& Value)
{
    if (!object_ || !prop_)
        throw Exception(JoinValues(QStringLiteral(" "), {QStringLiteral("Nie można zapisać pola"), caption_}));
    // Read from the property and not through GetValue, so OnGetValue cannot disturb the comparison
    // below.
    const QVariant current = prop_->Read(*object_);
    QVariant v = Value;
    // a text typed into a row is stored without blanks at its ends
    if (prop_->Kind == TPropKind::String)
        v = TekstPola(v.toString());
    // Trimming and capitals come before the comparison, so input that differs only in these causes
    // no write.
    if (PsAlgoWielkieLitery(algo_))
        v = v.toString().toUpper();
    if (current == v)
        return;
    // The hook gets the value by reference: it may replace it, or return false to drop the write
    // without an error.
    if (OnBeforeWrite && !OnBeforeWrite(this, v))
        return;
    // Tested after the comparison, so confirming an unchanged value on a property without a setter
    // raises nothing.
    if (!prop_->HasSetter())
        throw Exception(JoinValues(QStringLiteral(" "), {QStringLiteral("Pole"), caption_, QStringLiteral("jest tylko do odczytu.")}));
    QVariant typed;
    // Chosen by the property's stored type, not by kind_: a whole-number row over a money field
    // writes Currency.
    switch (prop_->Kind) {
    case TPropKind::String: typed = v.toString(); break;
    case TPropKind::Integer:
    case TPropKind::Enum: typed = v.toInt(); break;
    case TPropKind::Int64: typed = qlonglong(v.toLongLong()); break;
    case TPropKind::Float:
    case TPropKind::DateTime: typed = v.toDouble(); break;
    case TPropKind::Currency:
        typed = QVariant::fromValue(v.userType() == qMetaTypeId<Currency>() ? v.value<Currency>() : Currency::fromDouble(v.toDouble()));
        break;
    case TPropKind::Boolean: typed = v.toBool(); break;
    default: typed = v; break;
    }
    prop_->Write(*object_, typed);
    // Read back because a setter may store something other than what it was given.
    lastValue_ = prop_->Read(*object_);
    ++writes_;
    RepaintRow();
}

// Needs a write through this row, so a change made elsewhere in the object does not count. Text
// taken from A to B and back to A is unchanged again.
bool TPS::IsChanged() const { return writes_ > 0 && lastValue_ != initialValue_; }

// A plain TPS row has no dialog, since its AskValue just returns false; only subclasses can be
// edited.
bool TPS::CanEdit() const { return &ClassType() != &TPS::StaticClass() && !ReadOnly__() && !Naglowek(); }

bool TPS::Edytuj()
{
    if (!CanEdit())
        return false;
    QVariant value;
    if (!AskValue(value))
        return false;
    WriteValue(value);
    // WriteValue repaints only after a real write; this covers a confirmed value that was equal or
    // refused by the hook.
    RepaintRow();
    return true;
}

Qt::Alignment TPS::GetAlignment(int Col) const { return Naglowek() ? Qt::AlignRight : Qt::AlignLeft; }

TPsCellColors TPS::PrepareCanvas(int Col, bool Selected, bool EditorChanged)
{
    // The first matching case wins, so a read-only row is not marked invalid and column 0 keeps
    // its label colour.
    TPsCellColors c;
    if (Naglowek()) {
        c.Brush = 0xF9F9F9;
        c.Font = 0xAE7220;
        c.Bold = true;
    } else if (ReadOnly__()) {
        c.Brush = 0xF2F2F2;
    } else if (Col == 0) {
        c.Brush = 0xF9F9F9;
    } else if (!IsValid()) {
        // While the editor holds a change, an invalid value is shown in bold instead of by the
        // background.
        if (EditorChanged)
            c.Bold = true;
        else
            c.Brush = 0x4AD6FF;
    }
    // Darkened after the state's colour is chosen, so a selected cell still shows its state.
    if (Selected)
        c.Brush = psDarken(c.Brush);
    return c;
}

TwoxPropKind TPS::GuessKind(TObject* Object, const QString& PropName, bool& ReadOnly)
{
    const TPropInfo* p = Object ? Object->ClassType().FindProperty(PropName) : nullptr;
    if (!p)
        throw EAbort();
    ReadOnly = !p->HasSetter();
    if (p->TypeName == QStringLiteral("TDateTime")) {
        double d = 0;
        try {
            d = p->Read(*Object).toDouble();
        } catch (const std::exception&) {
            return pkData;
        }
        // The guess rests on the value held now: 45000 gives a date, 0.5 a time and 45000.25 a
        // date with time. Zero counts as a date.
        const double frac = d - std::trunc(d);
        if (d == 0 || frac == 0)
            return pkData;
        return std::trunc(d) == 0 ? pkTime : pkDataCzas;
    }
    switch (p->Kind) {
    case TPropKind::Currency: return pkZlGr;
    case TPropKind::Boolean: return pkBoolean;
    case TPropKind::Integer:
    case TPropKind::Int64: return pkInteger;
    case TPropKind::String: return pkString;
    // A float row is treated as an amount, so it shows up to four decimals.
    case TPropKind::Float: return pkCurrency;
    case TPropKind::DateTime: return pkData;
    default: throw EAbort();
    }
}

// ---- Subclasses ----

bool TPS_String::AskValue(QVariant& value)
{
    TwoxFlexInputBoxResult r;
    woxInputBox(DisplayName(), DisplayName(), GetValueText(), {}, {}, {}, {}, {}, 0, {}, Currency(), {}, false, {}, false,
                {}, false, r);
    value = NormalizeText(r.text1, kind_, algo_);
    return r.ok;
}

TPS_Slownik::TPS_Slownik(int Mode, TwoxSimpleObject* Owner, QWidget* Grid, TObject* Object, const QString& PropName,
                         const QString& DisplayName, T_Slownik* Slownik)
    : TPS_String(Mode, Owner, Grid, Object, PropName, DisplayName, pkSlownikString, kPsAlgoNic), slownik_(Slownik)
{
    // Set here because during the TPS constructor the virtual call would still reach the base
    // version, which returns 0.
    glyph_ = GetDefaultGlyph();
}

void TPS_Slownik::TakeText(const QString& text)
{
    // "AB=Name" writes AB and adds the whole text to the dictionary. The write comes first, so a
    // write that throws adds no word.
    const int eq = int(text.indexOf(QLatin1Char('=')));
    WriteValue(eq >= 0 ? text.left(eq) : text);
    if (slownik_ && !text.isEmpty())
        slownik_->ListaSlownika()->AddWord(text);
}

bool TPS_Slownik::AskValue(QVariant& value)
{
    if (!slownik_)
        return TPS_String::AskValue(value);
    TPickResult r;
    slownik_->Pick(GetValueText(),
                   dynamic_cast<TKlasyfikacja*>(slownik_) ? QStringLiteral("Wybierz klasyfikację") : QStringLiteral("Wybierz ze słownika"),
                   r, QString());
    if (!r.Chosen)
        return false;
    // Cut at the first "=" as in TakeText, but through Edytuj nothing is added to the dictionary.
    value = r.Text.section(QLatin1Char('='), 0, 0);
    return true;
}

Qt::Alignment TPS_Integer::GetAlignment(int Col) const { return Col == 1 ? Qt::AlignRight : TPS::GetAlignment(Col); }

bool TPS_Integer::AskValue(QVariant& value)
{
    TwoxFlexInputBoxArgs a;
    a.Caption = DisplayName();
    a.IntLabel1 = DisplayName();
    a.Int1 = int(GetValue().toLongLong());
    TwoxFlexInputBoxResult r;
    woxFlexInputBox(a, r);
    value = r.int1;
    return r.ok;
}

Qt::Alignment TPS_Currency::GetAlignment(int Col) const { return Col == 1 ? Qt::AlignRight : TPS::GetAlignment(Col); }

bool TPS_Currency::AskValue(QVariant& value)
{
    TwoxFlexInputBoxArgs a;
    a.Caption = DisplayName();
    // The "#" prefix is the one difference from the dialog of TPS_ZlGr.
    a.AmountLabel1 = QStringLiteral("#") + DisplayName();
    a.Amount1 = GetValue().value<Currency>();
    TwoxFlexInputBoxResult r;
    woxFlexInputBox(a, r);
    value = QVariant::fromValue(r.amount1);
    return r.ok;
}

bool TPS_ZlGr::AskValue(QVariant& value)
{
    TwoxFlexInputBoxArgs a;
    a.Caption = DisplayName();
    a.AmountLabel1 = DisplayName();
    a.Amount1 = GetValue().value<Currency>();
    TwoxFlexInputBoxResult r;
    woxFlexInputBox(a, r);
    value = QVariant::fromValue(r.amount1);
    return r.ok;
}

Qt::Alignment TPS_DateTime::GetAlignment(int Col) const { return Col == 1 ? Qt::AlignRight : TPS::GetAlignment(Col); }

bool TPS_DateTime::AskValue(QVariant& value)
{
    TwoxFlexInputBoxArgs a;
    a.Caption = DisplayName();
    a.DateLabel1 = DisplayName();
    a.Date1 = GetValue().toDouble();
    TwoxFlexInputBoxResult r;
    woxFlexInputBox(a, r);
    // The box edits the day; a time of day already held stays.
    const double old = a.Date1;
    // Changing 45000.25 to day 45010 gives 45010.25, while clearing the date gives 0 and drops the
    // time as well.
    value = r.date1 == 0 ? 0.0 : r.date1 + (old - std::trunc(old));
    return r.ok;
}

int TPS_Boolean::GetPrawyGlyph() const
{
    // Reads the property directly, so OnGetValue has no say in the glyph. A row without a property
    // counts as false.
    const QVariant v = prop_ && object_ ? prop_->Read(*object_) : QVariant();
    return v.toBool() ? 370 : 371;
}

Qt::Alignment TPS_Boolean::GetAlignment(int Col) const { return Col == 1 ? Qt::AlignLeft : TPS::GetAlignment(Col); }

bool TPS_Boolean::AskValue(QVariant& value)
{
    const TwoxInputCheckResult r = woxInputCheck(DisplayName(), DisplayName(), GetValue().toBool(), {}, false, {}, false);
    // Filled even after a cancel; Edytuj ignores it when the result is false.
    value = r.check1;
    return r.ok;
}
