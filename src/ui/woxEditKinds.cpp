#include "ui/woxEditKinds.h"

#include "core/woxDane.h"
#include "core/woxDaty.h"
#include "core/woxHTML.h"
#include "core/woxISOdate.h"
#include "core/woxJoin.h"
#include "core/woxKalendarz.h"
#include "core/woxKwoty.h"
#include "core/woxLiczby.h"
#include "core/woxOdmiana.h"
#include "core/woxVAT.h"

#include <cmath>

namespace {

// The edit shows a code by its display text; "nie podl." and "WDT" are not texts a rate is read
// from, so without this a line showing them would fall back to 23 % when it is saved.
bool shownVatCode(const QString& text, Currency& code)
{
    for (int c : {-2, -5})
        if (text == VatRateText(Currency::fromInt(c))) {
            code = Currency::fromInt(c);
            return true;
        }
    return false;
}

} // namespace

bool EditAlgoValid(TAlgoKind kind, const QString& text)
{
    if (kind == kAlgoNic || !UslugiIdentyfikatorow.SprawdzAlgo)
        return true;
    return UslugiIdentyfikatorow.SprawdzAlgo(kind, text);
}

QString EditAlgoRequirements(TAlgoKind kind)
{
    if (kind == kAlgoNic || !UslugiIdentyfikatorow.WymaganiaAlgo)
        return {};
    return UslugiIdentyfikatorow.WymaganiaAlgo(kind);
}

TAlgoKind EditAlgoRecognise(const QString& text)
{
    if (!UslugiIdentyfikatorow.RozpoznajIdentyfikator)
        return kAlgoNic;
    return UslugiIdentyfikatorow.RozpoznajIdentyfikator(text);
}

bool EditIsTextKind(TWoxEditType kind)
{
    switch (kind) {
    case editText: case editEmail: case editPass: case editSlownik: case editKlasyfikacja:
    case editDropList: case editFiltr: case editCzytnik:
        return true;
    default:
        return false;
    }
}

bool EditHasCalculator(TWoxEditType kind)
{
    return kind == editInteger || kind == editZlGr || kind == editCurrency;
}

bool EditTextHasError(TWoxEditType kind, TWoxDatetype dateType, TAlgoKind algo, const QString& text)
{
    if (text.isEmpty())
        return false;
    switch (kind) {
    case editText: case editSlownik: case editDropList: case editFiltr: case editCzytnik:
        return !EditAlgoValid(algo, text);
    case editEmail:
        return !IsValidEmail(text);
    case editInteger:
        return !IsIntegerText(text);
    case editZlGr:
        return !(IsMoneyText(text) || IsMoneyTextSafe(text));
    case editCurrency:
        return !IsMoneyTextSafe(text);
    case editDate:
        switch (dateType) {
        case dateDate: return !IsDateText(text);
        case dateTime: return !IsTimeText(text);
        case dateDateTime: return !IsDateTimeText(text);
        case dateISO: return ISOToDateTime(text) == 0;
        }
        return false;
    case editStawkaVAT: {
        Currency code;
        return !IsVatRateText(text) && !shownVatCode(text, code);
    }
    default:
        return false;
    }
}

TDateTime EditTextToDate(TWoxDatetype dateType, const QString& text)
{
    switch (dateType) {
    case dateDate:
        return TextToDate(text);
    case dateTime:
        return StrToTimeDef(text, 0);
    case dateDateTime: {
        const QStringList words = text.trimmed().split(QLatin1Char(' '), Qt::SkipEmptyParts);
        if (words.isEmpty())
            return 0;
        const TDateTime day = TextToDate(words.at(0));
        return day + (words.size() > 1 ? StrToTimeDef(words.at(1), 0) : 0);
    }
    case dateISO:
        return ISOToDateTime(text);
    }
    return 0;
}

QString EditDateToText(TWoxDatetype dateType, TDateTime value)
{
    switch (dateType) {
    case dateDate:
        return DateTimeText(0, std::trunc(value));
    case dateTime:
        return TimeOfDayText(false, value - std::trunc(value));
    case dateDateTime:
        return DateTimeText(1, value);
    case dateISO:
        return DateTimeToISO(0, value);
    }
    return {};
}

Currency EditTextToValue(TWoxEditType kind, TWoxDatetype dateType, const QString& text)
{
    switch (kind) {
    case editInteger: {
        bool ok = false;
        const int n = text.trimmed().toInt(&ok);
        return Currency::fromInt(ok ? n : 0);
    }
    case editZlGr: {
        const Currency v = ParseMoney(text, Currency());
        return v != Currency() ? v : StrToMoneyDef(text, Currency());
    }
    case editCurrency:
        return StrToMoneyDef(text, Currency());
    case editDate:
        return Currency::fromDouble(EditTextToDate(dateType, text));
    case editStawkaVAT: {
        Currency code;
        if (shownVatCode(text, code))
            return code;
        return VatRateFromText(text, Currency::fromInt(23));
    }
    default:
        return Currency();
    }
}

QString EditValueToText(TWoxEditType kind, TWoxDatetype dateType, Currency value)
{
    switch (kind) {
    case editInteger:
        return QString::number(RoundHalfUp(value));
    case editZlGr:
        return ZlotyText(false, value);
    case editDate:
        return EditDateToText(dateType, value.toDouble());
    case editStawkaVAT:
        return VatRateText(value);
    default:
        return NumberText(0, false, QChar(), value.toDouble());
    }
}

TWoxGlyph EditDateGlyph(TWoxDatetype dateType)
{
    switch (dateType) {
    case dateDate: return b_Kalendarz;
    case dateTime: return b_Zegar;
    default: return b_Kalendarz2;
    }
}

TEditKindLayout EditKindLayout(TWoxEditType kind, TWoxDatetype dateType, bool readOnly, bool checked)
{
    TEditKindLayout l;
    auto button = [&](bool on, int width, TWoxGlyph glyph, bool setGlyph = true) {
        l.setButton = true;
        l.button = on;
        l.setWidth = true;
        l.buttonWidth = width;
        l.setGlyph = setGlyph;
        l.glyph = glyph;
    };
    switch (kind) {
    case editText: case editEmail:
        break;
    case editPass: case editButton:
        button(true, 24, b_None, false);
        break;
    case editCheckBox: {
        const QPoint g = TwoxGly::Instance().GlyphSize(Green_switch_On);
        button(!readOnly, g.x() + 8, checked ? Green_switch_On : Green_switch_Off);
        break;
    }
    case editInteger:
        l.setWidth = true;
        l.setGlyph = true;
        l.glyph = b_Calc_Int;
        break;
    case editZlGr: case editCurrency:
        button(!readOnly, 24, b_Calc);
        break;
    case editDate:
        button(true, 24, EditDateGlyph(dateType));
        break;
    case editStawkaVAT:
        button(!readOnly, 24, b_Ksiazka);
        break;
    case editSlownik:
        button(true, 24, b_Slownik);
        break;
    case editKlasyfikacja:
        button(true, 24, b_Ksiazki);
        break;
    case editDropList:
        button(true, 24, b_Szukaj2);
        break;
    case editFiltr:
        button(true, 24, b_Filtruj);
        l.timerMode = true;
        break;
    case editCzytnik:
        button(!readOnly, 24, b_Czytnik);
        l.timerMode = true;
        break;
    }
    l.rightAligned = kind == editInteger || kind == editZlGr || kind == editCurrency || kind == editDate ||
                     kind == editStawkaVAT;
    return l;
}

int EditChangeDelay(int textLength)
{
    if (textLength <= 1)
        return 1000;
    if (textLength <= 3)
        return 750;
    return 500;
}

QString EditNormalizeText(const QString& text, bool multiline, bool wantReturns)
{
    QString s = text;
    // Pasted text from this system's clipboard ends its lines with LF alone.
    if (!wantReturns && !multiline && (s.contains(QLatin1Char('\n')) || s.contains(QLatin1Char('\r')))) {
        s.replace(QStringLiteral("\r\n"), QStringLiteral(", "));
        s.replace(QLatin1Char('\n'), QStringLiteral(", "));
        s.replace(QLatin1Char('\r'), QStringLiteral(", "));
    }
    if (!multiline && s.contains(QLatin1Char('\t')))
        s.replace(QLatin1Char('\t'), QLatin1Char(' '));
    return s;
}

QString EditTextRequirements(int maxLength, TAlgoKind algo)
{
    QString s = QStringLiteral("tekst");
    if (maxLength > 0)
        AppendValues(s,
                     {QStringLiteral("nie więcej niż"), maxLength,
                      PluralForm(maxLength, QStringLiteral("znak"), QStringLiteral("znaki"), QStringLiteral("znaków"))},
                     QStringLiteral(", "));
    if (algo != kAlgoNic)
        AppendSep(s, EditAlgoRequirements(algo), QStringLiteral(", "));
    return s;
}

QString EditDateRequirements(TWoxDatetype dateType)
{
    switch (dateType) {
    case dateDate: return QStringLiteral("data");
    case dateTime: return QStringLiteral("godzina i minuty");
    case dateDateTime: return QStringLiteral("data i godzina");
    case dateISO: return QStringLiteral("data w formacie ISO");
    }
    return {};
}

QString EditIntRequirements(int min, int max)
{
    QString s = QStringLiteral("liczba całkowita");
    if (min != 0)
        s += QStringLiteral(", nie mniej niż ") + QString::number(min);
    if (max != 0)
        s += QStringLiteral(", nie więcej niż ") + QString::number(max);
    return s;
}
