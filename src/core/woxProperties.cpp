#include "core/woxProperties.h"

#include "core/woxTekstPola.h"

#include "core/woxDefs.h"
#include "core/woxObject.h"
#include "core/woxStrings.h"

#include "core/woxDaty.h"
#include "core/woxISOdate.h"
#include "core/woxHTML.h"
#include "core/woxKonwersje.h"
#include "core/woxKwoty.h"
#include "core/woxLiczby.h"
#include "core/woxTeksty.h"

#include <QRegularExpression>
#include <cmath>
#include <optional>

namespace {

const QStringList& propIdentityNames()
{
    static const QStringList names = {
        QStringLiteral("ParentClassName"), QStringLiteral("ParentListClassName"), QStringLiteral("ParentBaza"),
        QStringLiteral("sGUID"), QStringLiteral("WprowadzonyDoObrotu"), QStringLiteral("DataWprowadzeniaDoObrotu"),
        QStringLiteral("Znacznik_Ver"), QStringLiteral("Znacznik_Stamp")};
    return names;
}

bool propIsQuantityName(const QString& name, bool withYszlo)
{
    return name.contains(QLatin1String("Ilosc"), Qt::CaseInsensitive) ||
           name.contains(QLatin1String("Mnoznik"), Qt::CaseInsensitive) ||
           (withYszlo && name.contains(QLatin1String("yszlo"), Qt::CaseInsensitive));
}

// Plain text of a listed value: markup out, a leading line break dropped, others as blanks.
QString propPlainText(QString text)
{
    if (text.contains(QLatin1Char('<')) && text.contains(QLatin1Char('>')))
        text = HtmlToPlainText(text);
    if (text.startsWith(QLatin1String("\r\n")))
        text.remove(0, 2);
    else if (text.startsWith(QLatin1Char('\n')))
        text.remove(0, 1);
    text.replace(QLatin1String("\r\n"), QLatin1String(" "));
    text.replace(QLatin1Char('\n'), QLatin1Char(' '));
    text.replace(QLatin1Char('\r'), QLatin1Char(' '));
    return text;
}

} // namespace

namespace {

QString propEnumText(const TPropInfo& p, const QVariant& v)
{
    const int i = v.toInt();
    return i >= 0 && i < p.EnumNames.size() ? p.EnumNames.at(i) : QString::number(i);
}

QString propObjectText(const QVariant& v)
{
    TObject* o = v.value<TObject*>();
    return o ? o->ClassName() : QString();
}

// The value of a property of one of the "other" kinds, as text.
QString propOtherText(const TPropInfo& p, const QVariant& v)
{
    switch (p.Kind) {
    case TPropKind::Enum: return propEnumText(p, v);
    case TPropKind::Object: return propObjectText(v);
    case TPropKind::Int64: return QString::number(v.toLongLong());
    default: return v.toString();
    }
}

bool propFilterMatches(const QString& filter, const QString& fullName)
{
    if (filter.isEmpty())
        return true;
    const int star = filter.indexOf(QLatin1Char('*'));
    if (star < 0)
        return fullName.compare(filter, Qt::CaseInsensitive) == 0;
    return fullName.startsWith(filter.left(star), Qt::CaseInsensitive);
}

bool propParseMoneyDigits(QString s, qint64& units)
{
    bool negative = false;
    if (s.startsWith(QLatin1Char('-'))) {
        negative = true;
        s.remove(0, 1);
    } else if (s.startsWith(QLatin1Char('+'))) {
        s.remove(0, 1);
    }
    const int dot = s.indexOf(QLatin1Char('.'));
    const QString whole = dot < 0 ? s : s.left(dot);
    QString frac = dot < 0 ? QString() : s.mid(dot + 1);
    if (whole.isEmpty() && frac.isEmpty())
        return false;
    for (QChar c : QString(whole + frac))
        if (!c.isDigit())
            return false;
    if (whole.size() > 14)
        return false;
    const bool roundUp = frac.size() > 4 && frac.at(4) >= QLatin1Char('5');
    frac = frac.left(4).leftJustified(4, QLatin1Char('0'));
    units = whole.toLongLong() * Currency::Scale + frac.toLongLong() + (roundUp ? 1 : 0);
    if (negative)
        units = -units;
    return true;
}

} // namespace

QString PropTypName(TPropTyp kind)
{
    switch (kind) {
    case ptInna: return QStringLiteral("inna");
    case ptString: return QStringLiteral("string");
    case ptInteger: return QStringLiteral("integer");
    case ptDatetime: return QStringLiteral("datetime");
    case ptFloat: return QStringLiteral("float");
    case ptBoolean: return QStringLiteral("boolean");
    case ptCurrency: return QStringLiteral("currency");
    default: return QString();
    }
}

QString PropDateText(TDateTime d) { return DateTimeText(0, d); }

QString PropNumberText(double v) { return NumberText(2, true, QLatin1Char(' '), v); }

QString PropMoneyText(Currency v, bool withSymbol) { return MoneyTextNZ(withSymbol, v); }

qint32 PropHundredths(double v)
{
    const double h = std::floor(v * 100.0 + 0.5);
    if (!(h >= -2147483648.0 && h <= 2147483647.0))
        return 0;
    return qint32(h);
}

bool TextToBool(const QString& text)
{
    const QString t = text.trimmed();
    return t.compare(QLatin1String("TAK"), Qt::CaseInsensitive) == 0 ||
           t.compare(QLatin1String("true"), Qt::CaseInsensitive) == 0 || t == QLatin1String("1");
}

bool TextToDate(const QString& text, TDateTime& out)
{
    const QString t = text.trimmed();
    out = 0;
    if (t.isEmpty())
        return true;
    static const char* formats[] = {"d-M-yyyy", "d-M-yyyy h:mm", "d-M-yyyy h:mm:ss", "yyyy-MM-dd",
                                    "yyyy-MM-ddTHH:mm:ss", "yyyy-MM-ddTHH:mm", "yyyy-MM-dd HH:mm:ss",
                                    "d.M.yyyy"};
    for (const char* f : formats) {
        const QDateTime dt = QDateTime::fromString(t, QString::fromLatin1(f));
        if (dt.isValid()) {
            out = QDateTimeToDateTime(dt);
            return true;
        }
    }
    return false;
}

bool TextToNumber(const QString& text, double& out)
{
    QString t = text.trimmed();
    t.remove(QLatin1Char(' '));
    t.remove(QChar(0x00A0));
    t.replace(QLatin1Char(','), QLatin1Char('.'));
    bool ok = false;
    out = t.toDouble(&ok);
    if (!ok)
        out = 0;
    return ok;
}

bool TextToMoney(const QString& text, Currency& out)
{
    out = Currency();
    // The typed forms ("1 234,56", "1234.56", "12,-") read the same under every locale.
    if (IsMoneyText(text.trimmed())) {
        out = ParseMoney(text.trimmed(), Currency());
        return true;
    }
    QString t = text.trimmed();
    if (t.endsWith(QStringLiteral("zł")))
        t.chop(2);
    t.remove(QLatin1Char(' '));
    t.remove(QChar(0x00A0));
    t.remove(QChar(0x202F));
    if (t.endsWith(QChar(0x2013)) || t.endsWith(QLatin1Char('-')))
        t.chop(1);
    if (t.endsWith(QLatin1Char(',')) || t.endsWith(QLatin1Char('.')))
        t.chop(1);
    t.replace(QLatin1Char(','), QLatin1Char('.'));
    qint64 units = 0;
    if (propParseMoneyDigits(t, units)) {
        out = Currency::fromUnits(units);
        return true;
    }
    return false;
}

TPropTyp PropTypOf(const TPropInfo& p)
{
    switch (p.Kind) {
    case TPropKind::Integer: return ptInteger;
    case TPropKind::DateTime: return ptDatetime;
    case TPropKind::Currency: return ptCurrency;
    case TPropKind::Float: return ptFloat;
    case TPropKind::Boolean: return ptBoolean;
    default: return ptString;
    }
}

TPropTyp ClassPropTyp(const TwoxClass& cls, const QString& name)
{
    const TPropInfo* p = cls.FindProperty(name);
    if (!p || !p->HasGetter())
        return ptBrak;
    return PropTypOf(*p);
}

void ListPropertiesOf(const TwoxSimpleObject& object, TCustomWoxStrings& strings, quint16 flags,
                      const QString& filter, const QString& prefix)
{
    const TwoxClass& cls = object.ClassType();
    if (!cls.HasTypeInfo())
        return;
    // a record's list reads every property, computed ones too: the top call shows the hourglass
    std::optional<TKlepsydra> klepsydra;
    if (prefix.isEmpty())
        klepsydra.emplace();
    if (prefix.isEmpty()) {
        strings.BeginUpdate();
        strings.Clear();
    }
    for (const TPropInfo* p : cls.Properties()) {
        try {
            const QString& name = p->Name;
            if (!p->HasGetter() || !p->Stored || name.contains(QLatin1String("base64"), Qt::CaseInsensitive) ||
                p->TypeName == QLatin1String("TDane") || name.startsWith(QLatin1Char('_')) ||
                name == QLatin1String("Properties"))
                continue;
            if ((flags & plNoIdentity) && propIdentityNames().contains(name))
                continue;
            if (!propFilterMatches(filter, prefix + name))
                continue;

            const QVariant v = p->Read(object);
            QString text;
            TPropTyp kind = ptString;
            qint32 numeric = 0;
            switch (p->Kind) {
            case TPropKind::Integer:
                text = v.toInt() ? QString::number(v.toInt()) : QString();
                kind = ptInteger;
                if (flags & plNumeric) numeric = PropHundredths(v.toInt());
                break;
            case TPropKind::DateTime:
                text = PropDateText(v.toDouble());
                kind = ptDatetime;
                if (flags & plNumeric) numeric = PropHundredths(v.toDouble());
                break;
            case TPropKind::Currency: {
                const Currency c = v.value<Currency>();
                if (propIsQuantityName(name, true)) {
                    text = PropNumberText(c.toDouble());
                    kind = ptFloat;
                } else {
                    text = PropMoneyText(c, !(flags & plNoCurrencySymbol));
                    kind = ptCurrency;
                }
                if (flags & plNumeric) numeric = CurrToGrosze(c);
                break;
            }
            case TPropKind::Float:
                text = PropNumberText(v.toDouble());
                kind = ptFloat;
                if (flags & plNumeric) numeric = PropHundredths(v.toDouble());
                break;
            case TPropKind::Boolean:
                if (flags & plBoolTak) {
                    kind = ptString;
                    if (v.toBool()) {
                        text = QStringLiteral("TAK");
                        numeric = 100;
                    } else if (flags & plKeepEmptyFalse) {
                        text = QStringLiteral("nie");
                    } else {
                        continue;
                    }
                } else {
                    text = v.toBool() ? QStringLiteral("True") : QStringLiteral("False");
                    kind = ptBoolean;
                    if ((flags & plNumeric) && v.toBool()) numeric = 100;
                }
                break;
            default:
                text = propOtherText(*p, v);
                kind = ptString;
                break;
            }
            if (!name.startsWith(QLatin1String("html"), Qt::CaseInsensitive))
                text = propPlainText(text);
            if (text.isEmpty()) {
                if (!(flags & (plKeepEmptyFalse | plKeepEmpty)))
                    continue;
                text = QStringLiteral(" ");
            }
            if (text == QLatin1String("False")) {
                if (!(flags & plKeepEmptyFalse))
                    continue;
                if (flags & plBoolTak)
                    text = QStringLiteral("nie");
            }
            QString lineName = prefix + name;
            if (flags & plKindSuffix)
                lineName += QLatin1Char('.') + PropTypName(kind);
            const int index = strings.SetLine(lineName, text);
            if (flags & plNumeric)
                strings.SetInfo(index, numeric);
        } catch (const std::exception&) {
            // a property that cannot be read is left out
        }
    }
    if (prefix.isEmpty()) {
        if (flags & plSort)
            strings.Sort();
        for (int i = 0; i < strings.Count(); ++i) {
            if (flags & plValuesOnly)
                strings.SetString(i, strings.ValueFromIndex(i));
            else if (flags & plNamesOnly)
                strings.SetString(i, strings.Names(i));
            else if (flags & plWordLines)
                strings.SetString(i, CamelToWords(strings.Names(i)) + QStringLiteral(":\t") + strings.ValueFromIndex(i));
        }
        strings.EndUpdate();
    }
}

QString PropsTextOf(const TwoxSimpleObject& object, const QString& filter)
{
    TWoxStrings lines;
    object.ListProperties(lines, plValuesOnly | plKeepEmptyFalse | plKeepEmpty, filter, QString());
    QStringList parts;
    for (int i = 0; i < lines.Count(); ++i)
        if (!lines[i].isEmpty())
            parts << lines[i];
    return parts.join(QStringLiteral("; "));
}

void PropValueOf(const TwoxSimpleObject& object, const QString& name, qint32& numericValue, QVariant& value,
                 quint16 flags)
{
    TWoxStrings lines;
    object.ListProperties(lines, flags | plValuesOnly | plNumeric | plBoolTak | plKeepEmpty, name, QString());
    numericValue = 0;
    if (lines.Count() == 0) {
        value = QString();
    } else if (lines.Count() == 1) {
        value = lines[0];
        numericValue = lines.Info(0);
    } else {
        value = lines.Lines().join(QStringLiteral("\r\n"));
    }
}

void SetPropTextOf(TwoxSimpleObject& object, const QString& name, const QString& value)
{
    const TwoxClass& cls = object.ClassType();
    const TPropInfo* p = cls.FindProperty(name);
    if (!p || !p->Stored || !p->HasSetter())
        return;
    try {
        switch (p->Kind) {
        case TPropKind::Integer: {
            bool ok = false;
            const int n = value.trimmed().toInt(&ok);
            p->Write(object, ok ? n : 0);
            break;
        }
        case TPropKind::DateTime: {
            TDateTime d = 0;
            if (!TextToDate(value, d)) {
                double n = 0;
                TextToNumber(value, n);
                d = n;
            }
            p->Write(object, d);
            break;
        }
        case TPropKind::Currency: {
            Currency c;
            TextToMoney(value, c);
            p->Write(object, QVariant::fromValue(c));
            break;
        }
        case TPropKind::Float: {
            double n = 0;
            TextToNumber(value, n);
            p->Write(object, n);
            break;
        }
        case TPropKind::Boolean:
            p->Write(object, TextToBool(value));
            break;
        case TPropKind::String:
            // a text typed into a window is stored without blanks at its ends
            p->Write(object, TekstPola(value));
            break;
        default:
            // enumerations, objects and 64-bit values are not set from text
            break;
        }
    } catch (const Exception& e) {
        MsgErrorJoin({QStringLiteral("Nieprawidłowa właściwość."), QStringLiteral("\r\n"), object.ClassName(), name,
                      value, QStringLiteral("\r\n"), p->TypeName},
                     &e);
    }
}

int ValueAsInteger(const TCustomWoxStrings& list, const QString& name)
{
    bool ok = false;
    const int n = list.Value(name).trimmed().toInt(&ok);
    return ok ? n : 0;
}

TDateTime ValueAsISODate(const TCustomWoxStrings& list, const QString& name)
{
    TDateTime d = 0;
    return TryISODateTime(list.Value(name).trimmed(), d) ? d : 0;
}

Currency ValueAsCurrency(const TCustomWoxStrings& list, const QString& name)
{
    return StrToMoneyDef(list.Value(name), Currency());
}

qint64 ValueAsInt64(const TCustomWoxStrings& list, const QString& name)
{
    bool ok = false;
    const qint64 n = list.Value(name).trimmed().toLongLong(&ok);
    return ok ? n : 0;
}

bool ValueAsBoolean(const TCustomWoxStrings& list, const QString& name)
{
    return TextToBool(list.Value(name));
}

void SetValueInteger(TCustomWoxStrings& list, const QString& name, int value)
{
    list.SetLine(name, QString::number(value));
}

QVariant SafePropValue(const TObject& object, const QString& name)
{
    const TPropInfo* p = object.ClassType().FindProperty(name);
    if (!p || !p->HasGetter())
        return QVariant();
    try {
        return p->Read(object);
    } catch (const Exception& e) {
        return QString(name + QStringLiteral(" - ") + e.Message());
    } catch (const std::exception& e) {
        return QString(name + QStringLiteral(" - ") + QString::fromUtf8(e.what()));
    }
}
