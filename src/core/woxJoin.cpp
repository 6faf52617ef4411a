#include "core/woxJoin.h"

#include "core/woxDefs.h"
#include "core/woxHTML.h"
#include "core/woxKoloryRAL.h"
#include "core/woxKonwersje.h"
#include "core/woxKwoty.h"
#include "core/woxStrings.h"
#include "core/woxTeksty.h"
#include "platform/MessageBoxes.h"

#include <QByteArray>
#include <QUuid>
#include <cstdlib>

namespace {

QString joinFloatText(double d)
{
    QString s = QString::number(d, 'g', 15);
    s.replace(QLatin1Char('.'), QLatin1Char(','));
    return s;
}

QString joinCurrencyText(Currency c)
{
    const qint64 u = c.units();
    // the magnitude unsigned: the smallest amount has no positive twin in 64 bits
    const quint64 a = u < 0 ? 0 - quint64(u) : quint64(u);
    QString s = QString::number(a / quint64(Currency::Scale));
    const quint64 frac = a % quint64(Currency::Scale);
    if (frac) {
        QString f = QStringLiteral("%1").arg(frac, 4, 10, QLatin1Char('0'));
        while (f.endsWith(QLatin1Char('0')))
            f.chop(1);
        s += QLatin1Char(',') + f;
    }
    return u < 0 ? QLatin1Char('-') + s : s;
}

QString joinTidy(QString s)
{
    s.replace(QLatin1String("  "), QLatin1String(" "));
    s.replace(QLatin1String("\r\n "), QLatin1String("\r\n"));
    s.replace(QLatin1String(" ."), QLatin1String("."));
    s.replace(QLatin1String(" ,"), QLatin1String(","));
    return s;
}

bool joinIsListVariant(const QVariant& v)
{
    const int t = v.typeId();
    return t == QMetaType::QVariantList || t == QMetaType::QStringList;
}

QString joinValueText(const QVariant& v)
{
    if (joinIsListVariant(v)) {
        WoxValues inner;
        for (const QVariant& e : v.toList())
            inner << WoxValue(e);
        return JoinValues(QStringLiteral(" "), inner);
    }
    return VarToText(v);
}

} // namespace

WoxValue WoxValue::Date(TDateTime d)
{
    if (d == 0)
        return WoxValue();
    const QDateTime dt = DateTimeToQDateTime(d);
    if (dt.time() == QTime(0, 0))
        return WoxValue(dt.date());
    return WoxValue(dt);
}

QString VarToText(const QVariant& v)
{
    if (!v.isValid() || v.isNull())
        return QString();
    switch (v.typeId()) {
    case QMetaType::Bool:
        return v.toBool() ? QStringLiteral("True") : QStringLiteral("False");
    case QMetaType::Double:
    case QMetaType::Float:
        return joinFloatText(v.toDouble());
    case QMetaType::QDate:
        return v.toDate().toString(QStringLiteral("d-MM-yyyy"));
    case QMetaType::QDateTime: {
        const QDateTime dt = v.toDateTime();
        if (dt.time() == QTime(0, 0))
            return dt.date().toString(QStringLiteral("d-MM-yyyy"));
        return dt.toString(QStringLiteral("d-MM-yyyy hh:mm"));
    }
    default:
        break;
    }
    if (v.metaType() == QMetaType::fromType<Currency>())
        return joinCurrencyText(v.value<Currency>());
    if (joinIsListVariant(v))
        return joinValueText(v);
    return v.toString();
}

bool IsScalarVariant(const QVariant& v)
{
    if (!v.isValid() || v.isNull())
        return false;
    switch (v.typeId()) {
    case QMetaType::Int: case QMetaType::UInt: case QMetaType::LongLong: case QMetaType::ULongLong:
    case QMetaType::Short: case QMetaType::UShort: case QMetaType::UChar: case QMetaType::Char:
    case QMetaType::SChar: case QMetaType::Long: case QMetaType::ULong:
    case QMetaType::Double: case QMetaType::Float: case QMetaType::QDate: case QMetaType::QDateTime:
    case QMetaType::QString: case QMetaType::Bool:
        return true;
    default:
        return v.metaType() == QMetaType::fromType<Currency>();
    }
}

QString JoinValues(const QString& sep, const WoxValues& values, int flags)
{
    const bool keepEmpty = flags & jvKeepEmpty;
    QString result;
    for (const WoxValue& value : values) {
        QString text = joinValueText(value.variant());
        if ((flags & jvParentheses) && !text.isEmpty())
            text = QLatin1Char('(') + text + QLatin1Char(')');
        AppendSep(result, text, sep, keepEmpty);
    }
    return joinTidy(result);
}

QString JoinScalarValues(const WoxValues& values, const QString& sep, bool keepEmpty)
{
    QString result;
    for (const WoxValue& value : values) {
        if (!IsScalarVariant(value.variant()))
            continue;
        AppendSep(result, VarToText(value.variant()), sep, keepEmpty);
    }
    return joinTidy(result);
}

QString JoinTwo(const QString& a, const QString& b, const QString& sep)
{
    return JoinScalarValues({a, b}, sep);
}

void AppendSep(QString& s, const QString& text, const QString& sep, bool keepEmpty)
{
    if (text.isEmpty() && !keepEmpty)
        return;
    if (s.isEmpty())
        s = text;
    else
        s += sep + text;
}

void AppendValues(QString& s, const WoxValues& values, const QString& sep)
{
    AppendSep(s, JoinValues(QStringLiteral(" "), values), sep);
}

void AddLine(QString& s, const QString& line)
{
    if (line.isEmpty())
        return;
    if (s.isEmpty())
        s = line;
    else
        s += QLatin1String("\r\n") + line;
}

void AddLineJoined(QString& s, const WoxValues& values)
{
    AddLine(s, JoinValues(QStringLiteral(" "), values));
}

void AddLabelValueLine(QString& s, QString label, const QString& value, bool alignRight)
{
    if (value.isEmpty())
        return;
    if (!label.isEmpty() && !label.endsWith(QLatin1Char(':')))
        label += QLatin1Char(':');
    const QString v = alignRight ? QStringLiteral("<p align=\"alRight\">") + value : value;
    AddLine(s, label + QLatin1Char('|') + v);
}

void AddMoneyLine(QString& s, const QString& label, bool skip, Currency amount)
{
    if (!skip)
        AddLabelValueLine(s, label, MoneyText(true, amount), true);
}

QString HtmlLines(const QStringList& texts, bool bold, bool html)
{
    QString result;
    bool boldDone = !bold;
    for (QString t : texts) {
        if (t.startsWith(QLatin1String("\r\n")))
            t.remove(0, 2);
        if (t.endsWith(QLatin1String("\r\n")))
            t.chop(2);
        if (t.isEmpty())
            continue;
        if (html)
            t = ToLabelHtml(t);
        if (!boldDone) {
            t = QStringLiteral("<b>") + t + QStringLiteral("</b>");
            boldDone = true;
        }
        AppendSep(result, t, html ? QStringLiteral("<br>") : QStringLiteral("\r\n"));
    }
    if (!result.isEmpty() && !result.endsWith(QLatin1String("</>")))
        result += QStringLiteral("</>");
    return result;
}

QString HtmlLines2(const QString& a, const QString& b, bool bold) { return HtmlLines({a, b}, bold, true); }

QString HtmlLines3(const QString& a, const QString& b, const QString& c, bool bold)
{
    return HtmlLines({a, b, c}, bold, true);
}

QString WrapWithWords(const QString& prefix, const QString& s, const QString& suffix)
{
    if (s.isEmpty())
        return s;
    QString r = s;
    if (!prefix.isEmpty())
        r = prefix + QLatin1Char(' ') + r;
    if (!suffix.isEmpty())
        r += QLatin1Char(' ') + suffix;
    return r;
}

QString PadWith(const QString& pad, bool left, int width, const QString& s)
{
    if (pad.isEmpty())
        return s;
    QString r = s;
    while (r.length() < width)
        r = left ? pad + r : r + pad;
    return r;
}

QString PadBlanks(bool left, int width, const QString& s) { return PadWith(QStringLiteral(" "), left, width, s); }
QString ZeroPad(int width, const QString& s) { return PadWith(QStringLiteral("0"), true, width, s); }
QString IntToStrZeroPad(int width, qint64 n) { return ZeroPad(width, QString::number(n)); }

int TrimStrToInt(const QString& s)
{
    bool ok = false;
    const int v = s.trimmed().toInt(&ok);
    return ok ? v : 0;
}

bool HasText(const QString& s) { return !s.trimmed().isEmpty(); }

QString QuotedText(const QString& s, int maxLen)
{
    QString t = s;
    t.remove(QLatin1Char('"'));
    t = t.trimmed();
    if (maxLen != 0)
        t = t.left(maxLen);
    return QLatin1Char('"') + t + QLatin1Char('"');
}

void SplitAt50(const QString& s, QString& first, QString& second)
{
    first.clear();
    second.clear();
    if (s.length() <= 50) {
        first = s;
        return;
    }
    if (s.length() <= 100) {
        for (int pos = 51; pos >= 1; --pos) {
            if (s.at(pos - 1) == QLatin1Char(' ')) {
                first = s.left(pos);
                second = s.mid(pos).trimmed();
                if (second.length() > 50) {
                    first = s.left(50);
                    second = s.mid(50, 50);
                }
                return;
            }
        }
    }
    first = s.left(50);
    second = s.mid(50, 50);
}

QString SplitAt50First(const QString& s) { QString a, b; SplitAt50(s, a, b); return a; }
QString SplitAt50Second(const QString& s) { QString a, b; SplitAt50(s, a, b); return b; }

QString UpperFirst50(const QString& s)
{
    QString t = s;
    t.replace(QLatin1String("\r\n"), QLatin1String(" "));
    return t.left(50).toUpper();
}

QString FirstWords(int count, int maxLen, const QString& s)
{
    QString t = s.trimmed();
    if (!t.isEmpty())
        t = ShortenText(maxLen, t, false, QStringLiteral("\r\n ,.;"), true);
    QStringList words;
    for (const QString& w : t.split(QLatin1Char(' '))) {
        if (w.isEmpty() || words.size() >= count)
            break;
        words << w;
    }
    const QString r = words.join(QLatin1Char(' '));
    return r.isEmpty() ? t : r;
}

QString ShortenWithEllipsis(int count, int maxLen, const QString& s)
{
    const QString r = FirstWords(count, maxLen, s);
    return r.length() < s.length() ? r + QChar(0x2026) : r;
}

QString WrapHtml(int maxLen, const QString& s)
{
    QString plain;
    bool inTag = false;
    for (QChar c : s) {
        if (c == QLatin1Char('<')) inTag = true;
        else if (c == QLatin1Char('>')) inTag = false;
        else if (!inTag) plain += c;
    }
    if (plain.length() < maxLen)
        return s;
    QString out;
    int lineLen = 0;
    int plainPos = 0;   // position in plain of the next visible character
    inTag = false;
    for (QChar c : s) {
        if (c == QLatin1Char('<')) { inTag = true; out += c; continue; }
        if (inTag) { if (c == QLatin1Char('>')) inTag = false; out += c; continue; }
        ++plainPos;
        if (c == QLatin1Char(' ') && lineLen > 0) {
            const QString rest = plain.mid(plainPos);
            const int wordLen = rest.indexOf(QLatin1Char(' ')) < 0 ? rest.length() : rest.indexOf(QLatin1Char(' '));
            if (lineLen + wordLen > maxLen) {
                out += QLatin1String("\r\n");
                lineLen = 0;
                continue;
            }
        }
        out += c;
        ++lineLen;
    }
    out.replace(QLatin1String("\r\n"), QLatin1String("<br>"));
    return out;
}

int MaxInt(int a, int b) { return a > b ? a : b; }

bool IsGUIDText(const QString& s)
{
    return s.length() == 38 && s.startsWith(QLatin1Char('{')) && s.endsWith(QLatin1Char('}'));
}

bool IsNullGUIDText(const QString& s)
{
    return s == QLatin1String("{00000000-0000-0000-0000-000000000000}");
}

bool IsNullGUID(const QUuid& g) { return g.toRfc4122() == QByteArray(16, '\0'); }

bool IsHash32Text(const QString& s)
{
    if (s.length() != 32)
        return false;
    for (QChar c : s)
        if (!c.isLetterOrNumber())
            return false;
    return true;
}

QString ColorName(quint32 color)
{
    // A RAL colour is named by its entry first: a vehicle or a style picked from the RAL
    // picker reads back as the user chose it.
    const TRAL ral = ZnajdzRAL(TColor(color), false);
    if (ral.Numer >= 0)
        return JoinScalarValues({QStringLiteral("RAL"), ral.NumerTekst, ral.Nazwa.trimmed()}, QStringLiteral(" "));
    static const struct { quint32 value; const char* name; } names[] = {
        {0x000000, "czarny"}, {0x009376, "zielony"}, {0x1A3FCB, "czerwony"}, {0x4AD6FF, "żółty"},
        {0x5BD0B9, "zielony jasny"}, {0xAE7220, "niebieski"}, {0xFEE6C5, "niebieski jasny"},
        {0xFFFFFF, "biały"},
        // sample colours of the standard print styles
        {0x00694A, "zieleń butelkowa"}, {0x116AFD, "pomarańczowy"}, {0x28996F, "oliwkowy"},
        {0x699E9B, "khaki"}, {0xB47000, "morski"}, {0xC08435, "stalowy niebieski"},
    };
    color &= 0xFFFFFF;
    for (const auto& n : names)
        if (n.value == color)
            return QString::fromUtf8(n.name);
    const int r = color & 0xFF, g = (color >> 8) & 0xFF, b = (color >> 16) & 0xFF;
    return QStringLiteral("#%1%2%3").arg(r, 2, 16, QLatin1Char('0')).arg(g, 2, 16, QLatin1Char('0'))
        .arg(b, 2, 16, QLatin1Char('0')).toUpper();
}

TWoxStrings& SharedStrings1()
{
    static TWoxStrings list;
    return list;
}

TWoxStrings& SharedStrings2()
{
    static TWoxStrings list;
    return list;
}

void Halt(const QString& reason)
{
    if (MsgHook)
        MsgHook(reason, nullptr, QStringLiteral("HALT"));
    platform::MessageRequest box;
    box.kind = platform::MessageKind::Error;
    box.caption = QStringLiteral("Ruviro WOX® Velto");
    box.text = JoinValues(QStringLiteral(" "),
        {QStringLiteral("Program musi zostać natychmiast zamknięty."), QStringLiteral("\r\n") , QStringLiteral("Powód:"), reason,
         QStringLiteral("\r\n\r\n"),
         QStringLiteral("Więcej informacji znajdziesz w pomocy programu i w dzienniku zdarzeń (folder \"logi\")."),
         QStringLiteral("\r\n"), QStringLiteral("Pomoc techniczna: skontaktuj się z opiekunem programu w Twojej firmie."),
         QStringLiteral("\r\n"), QStringLiteral("Godziny pracy pomocy technicznej: dni robocze 8:00–16:00.")});
    platform::showMessage(box);
    QuitProgram();
    throw EAbort(reason);
}

void HaltJoin(const WoxValues& values)
{
    Halt(JoinValues(QStringLiteral(" "), values));
}
