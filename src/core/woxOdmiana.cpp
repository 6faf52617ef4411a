#include "core/woxOdmiana.h"

#include "core/woxJoin.h"
#include "core/woxKwoty.h"
#include "core/woxSlownie.h"
#include "core/woxTeksty.h"
#include "core/woxJoin.h"

#include <cmath>

// ---- Choosing a text ----

QString IfThenStr(bool Flag, const QString& A, const QString& B) { return Flag ? A : B; }
QString IfThenStr2(bool Flag, const QString& A, const QString& B) { return Flag ? A : B; }

QString IfThen3(bool F1, const QString& S1, bool F2, const QString& S2, const QString& Else)
{
    return F1 ? S1 : F2 ? S2 : Else;
}

QString IfThen4(bool F1, const QString& S1, bool F2, const QString& S2, bool F3, const QString& S3,
                const QString& Else)
{
    return F1 ? S1 : F2 ? S2 : F3 ? S3 : Else;
}

int IfThenInt(bool Flag, int A, int B) { return Flag ? A : B; }

QString FirstNonEmpty(const QString& A, const QString& B, const QString& C, const QString& D, const QString& E)
{
    for (const QString* s : {&A, &B, &C, &D, &E})
        if (!s->isEmpty())
            return *s;
    return {};
}

TDateTime FirstNonZeroDate(TDateTime A, TDateTime B) { return A != 0 ? A : B; }

QString TakNieText(bool Flag, bool UpperNo)
{
    if (Flag)
        return QStringLiteral("TAK");
    return UpperNo ? QStringLiteral("NIE") : QStringLiteral("nie");
}

// ---- Joining only what has a value ----

QString PrefixIfValue(const QString& Prefix, const QString& Value)
{
    return Value.isEmpty() ? QString() : Prefix + u' ' + Value;
}

QString PrefixJoinIfValue(const QString& Prefix, const QString& Value)
{
    return Value.isEmpty() ? QString() : JoinValues(QStringLiteral(" "), {Prefix, Value});
}

QString ValueWithSuffix(const QString& Value, const QString& Suffix)
{
    return Value.isEmpty() ? QString() : Value + u' ' + Suffix;
}

QString JoinIfValue(const QString& Prefix, const QString& Value, const QString& Suffix)
{
    return Value.isEmpty() ? QString() : JoinValues(QStringLiteral(" "), {Prefix, Value, Suffix});
}

QString JoinIfNumber(const QString& Prefix, int Number, const QString& Suffix)
{
    return Number == 0 ? QString() : JoinValues(QStringLiteral(" "), {Prefix, QString::number(Number), Suffix});
}

QString IfThenJoin(bool Flag, const QVariantList& Values, const QString& Default)
{
    return Flag ? JoinValues(QStringLiteral(" "), WoxValues(Values.cbegin(), Values.cend())) : Default;
}

QString IfThenJoinEither(bool Flag, const QVariantList& ValuesIfTrue, const QVariantList& ValuesIfFalse)
{
    return JoinValues(QStringLiteral(" "), WoxValues((Flag ? ValuesIfTrue : ValuesIfFalse).cbegin(), (Flag ? ValuesIfTrue : ValuesIfFalse).cend()));
}

QString JoinIfNonEmpty(const QString& Guard, const QVariantList& Values)
{
    return Guard.isEmpty() ? QString() : JoinValues(QStringLiteral(" "), WoxValues(Values.cbegin(), Values.cend()));
}

QString JoinIfNonZero(const QVariantList& Values, Currency Amount)
{
    return Amount.isZero() ? QString() : JoinValues(QStringLiteral(" "), WoxValues(Values.cbegin(), Values.cend()));
}

// ---- Brackets ----

QString WrapInParentheses(const QString& Text, const QString& Extra, bool LeadingSpace)
{
    if (Text.isEmpty())
        return {};
    QString s = Extra.isEmpty() ? QString(u'(' + Text + u')') : QString(u'(' + Text + u' ' + Extra + u')');
    return LeadingSpace ? QString(u' ' + s) : s;
}

QString IntInParentheses(int N, const QString& Extra, bool LeadingSpace)
{
    return WrapInParentheses(QString::number(N), Extra, LeadingSpace);
}

QString Int64InParentheses(const QString& Extra, bool LeadingSpace, qint64 N)
{
    return WrapInParentheses(QString::number(N), Extra, LeadingSpace);
}

QString WrapInBrackets(int Kind, const QString& Text, bool Always)
{
    if (Text.isEmpty() && !Always)
        return {};
    QChar open = u'(', close = u')';
    switch (Kind) {
    case 1: open = u'<'; close = u'>'; break;
    case 2: open = u'{'; close = u'}'; break;
    case 3: open = u'['; close = u']'; break;
    case 4: open = QChar(0x00AB); close = QChar(0x00BB); break;
    case 5: open = u'"'; close = u'"'; break;
    default: break;
    }
    return open + Text + close;
}

QString QuoteText(const QString& Text, bool Always)
{
    return WrapInBrackets(5, Text, Always);
}

QString IntInBrackets(int Kind, int N, bool Always)
{
    if (N == 0 && !Always)
        return {};
    return WrapInBrackets(Kind, QString::number(N), false);
}

QString WrapJoinedInBrackets(int Kind, const QVariantList& Values, bool Always)
{
    // Simple values only, tidied like every joined text; Always keeps the empty ones in place.
    const QString joined = JoinScalarValues(WoxValues(Values.cbegin(), Values.cend()), QStringLiteral(" "), Always);
    return WrapInBrackets(Kind, joined, Always);
}

// ---- Plural forms ----

TPluralForm PluralFormOf(qint64 Count)
{
    if (Count == 1)
        return TPluralForm::One;
    if (Count < 0)
        return TPluralForm::Many;
    // Decided by the last two digits: 12-14 take Many like 5-21, while 22-24, 102-104 and
    // 122-124 take Few.
    const qint64 lastTwo = Count % 100;
    const qint64 last = Count % 10;
    if (last >= 2 && last <= 4 && !(lastTwo >= 12 && lastTwo <= 14))
        return TPluralForm::Few;
    return TPluralForm::Many;
}

QString PluralForm(qint64 Count, const QString& One, const QString& Few, const QString& Many)
{
    switch (PluralFormOf(Count)) {
    case TPluralForm::One: return One;
    case TPluralForm::Few: return Few;
    case TPluralForm::Many: break;
    }
    return Many;
}

QString PluralText64(qint64 Count, const QString& One, const QString& Few, const QString& Many,
                     const QString& ZeroText, bool WithNumber)
{
    if (Count == 0 && !ZeroText.isEmpty())
        return ZeroText;
    const QString form = PluralForm(Count, One, Few, Many.isEmpty() ? Few : Many);
    if (!WithNumber)
        return form;
    return JoinValues(QStringLiteral(" "), {QString::number(Count), form});
}

QString PluralText(int Count, const QString& One, const QString& Few, const QString& Many,
                   const QString& ZeroText, bool WithNumber)
{
    return PluralText64(Count, One, Few, Many, ZeroText, WithNumber);
}

QString PluralText2(int Count, const QString& One, const QString& Few, const QString& Many,
                    const QString& ZeroText, bool WithNumber)
{
    return PluralText64(Count, One, Few, Many, ZeroText, WithNumber);
}

QString PluralFormat(const QString& Fmt, const QString& One, const QString& Few, const QString& Many, int Count)
{
    try {
        const QString form = PluralForm(Count, One, Few, Many);
        if (Count != 1)
            return SafeFormat(Fmt, {Count, form});
        // A marker number stands in for the count and is cut out with the blank after it.
        const int marker = -2147483647;
        QString s = SafeFormat(Fmt, {marker, form});
        s.remove(QString::number(marker) + u' ');
        return s;
    } catch (...) {
        return QStringLiteral("--- błąd ---");
    }
}

// ---- Safe formatting ----

namespace {

const QChar kFmtThousandSep(0x00A0);

QString formatErrorMessage(const QString& fmt)
{
    return QStringLiteral("Format '%1' jest nieprawidłowy lub niezgodny z argumentem").arg(fmt);
}

bool isIntegerArg(const QVariant& v)
{
    switch (v.metaType().id()) {
    case QMetaType::Int: case QMetaType::UInt: case QMetaType::LongLong: case QMetaType::ULongLong:
    case QMetaType::Long: case QMetaType::ULong: case QMetaType::Short: case QMetaType::UShort:
        return true;
    default:
        return false;
    }
}

bool isFloatArg(const QVariant& v)
{
    const int id = v.metaType().id();
    return id == QMetaType::Double || id == QMetaType::Float || v.metaType() == QMetaType::fromType<Currency>();
}

bool isTextArg(const QVariant& v)
{
    const int id = v.metaType().id();
    return id == QMetaType::QString || id == QMetaType::QChar || id == QMetaType::QByteArray ||
           id == QMetaType::Char;
}

QString groupThousands(const QString& digits)
{
    QString out;
    const qsizetype n = digits.size();
    for (qsizetype i = 0; i < n; ++i) {
        if (i > 0 && (n - i) % 3 == 0)
            out += kFmtThousandSep;
        out += digits[i];
    }
    return out;
}

// Fixed notation with a decimal comma; a Currency is rounded exactly (halves away from zero).
QString fixedText(const QVariant& v, int prec, bool thousands)
{
    QString s;
    if (v.metaType() == QMetaType::fromType<Currency>()) {
        const int64_t u = v.value<Currency>().units();
        const bool neg = u < 0;
        uint64_t a = neg ? uint64_t(0) - uint64_t(u) : uint64_t(u);
        int p = qBound(0, prec, 4);
        uint64_t step = 1;
        for (int i = p; i < 4; ++i)
            step *= 10;
        a = (a + step / 2) / step;   // in units of 10^-p
        uint64_t scale = 1;
        for (int i = 0; i < p; ++i)
            scale *= 10;
        QString whole = QString::number(a / scale);
        if (thousands)
            whole = groupThousands(whole);
        s = whole;
        if (p > 0)
            s += u',' + QStringLiteral("%1").arg(a % scale, p, 10, QLatin1Char('0'));
        for (int i = p; i < prec; ++i)
            s += u'0';
        if (neg && a != 0)
            s.prepend(u'-');
        return s;
    }
    const double d = v.toDouble();
    s = QString::number(d, 'f', qBound(0, prec, 18));
    const bool neg = s.startsWith(u'-');
    if (neg)
        s.remove(0, 1);
    const qsizetype dot = s.indexOf(u'.');
    QString whole = dot < 0 ? s : s.left(dot);
    QString frac = dot < 0 ? QString() : s.mid(dot + 1);
    if (thousands)
        whole = groupThousands(whole);
    s = whole + (frac.isEmpty() ? QString() : u',' + frac);
    return neg ? u'-' + s : s;
}

double floatOf(const QVariant& v)
{
    if (v.metaType() == QMetaType::fromType<Currency>())
        return v.value<Currency>().toDouble();
    return v.toDouble();
}

} // namespace

QString FormatText(const QString& Fmt, const QVariantList& Args)
{
    QString out;
    int argIndex = 0;
    const qsizetype n = Fmt.size();
    auto fail = [&Fmt]() { throw Exception(formatErrorMessage(Fmt)); };
    auto nextArg = [&]() -> const QVariant& {
        if (argIndex >= Args.size())
            fail();
        return Args[argIndex++];
    };
    auto readNumber = [&](qsizetype& i, int& value) -> bool {
        if (i < n && Fmt[i] == u'*') {
            const QVariant& a = nextArg();
            if (!isIntegerArg(a))
                fail();
            // bounded as a written width is: an argument must not ask for a huge string
            const qlonglong v = a.toLongLong();
            if (v > 100000 || v < -100000)
                fail();
            value = int(v);
            ++i;
            return true;
        }
        bool any = false;
        value = 0;
        while (i < n && Fmt[i].isDigit()) {
            value = value * 10 + Fmt[i].digitValue();
            if (value > 100000)
                fail();
            ++i;
            any = true;
        }
        return any;
    };

    for (qsizetype i = 0; i < n; ++i) {
        if (Fmt[i] != u'%') {
            out += Fmt[i];
            continue;
        }
        ++i;
        if (i >= n)
            fail();
        if (Fmt[i] == u'%') {
            out += u'%';
            continue;
        }
        // [index:]
        {
            qsizetype j = i;
            int idx = 0;
            bool digits = false;
            while (j < n && Fmt[j].isDigit()) {
                idx = idx * 10 + Fmt[j].digitValue();
                ++j;
                digits = true;
            }
            if (digits && j < n && Fmt[j] == u':') {
                argIndex = idx;
                i = j + 1;
            }
        }
        bool left = false;
        if (i < n && Fmt[i] == u'-') {
            left = true;
            ++i;
        }
        int width = 0, prec = -1;
        readNumber(i, width);
        if (i < n && Fmt[i] == u'.') {
            ++i;
            int p = 0;
            readNumber(i, p);
            prec = p;
        }
        if (i >= n)
            fail();
        const QChar type = Fmt[i].toLower();
        const QVariant& a = nextArg();
        QString piece;
        switch (type.unicode()) {
        case 'd':
        case 'u': {
            if (!isIntegerArg(a))
                fail();
            qint64 value = a.toLongLong();
            if (type == u'u' && value < 0)
                value = qint64(uint32_t(value));
            const bool neg = value < 0;
            QString digits = QString::number(neg ? -(value + 1) + 1ULL : quint64(value));
            if (prec > 0 && digits.size() < prec)
                digits = QString(prec - digits.size(), u'0') + digits;
            piece = neg ? u'-' + digits : digits;
            break;
        }
        case 'x': {
            if (!isIntegerArg(a))
                fail();
            piece = QString::number(a.toULongLong() & (a.metaType().sizeOf() <= 4 ? 0xFFFFFFFFULL : ~0ULL), 16).toUpper();
            if (prec > 0 && piece.size() < prec)
                piece = QString(prec - piece.size(), u'0') + piece;
            break;
        }
        case 's': {
            if (!isTextArg(a))
                fail();
            piece = a.toString();
            if (prec >= 0 && piece.size() > prec)
                piece.truncate(prec);
            break;
        }
        case 'f':
            if (!isFloatArg(a))
                fail();
            piece = fixedText(a, prec < 0 ? 2 : prec, false);
            break;
        case 'n':
            if (!isFloatArg(a))
                fail();
            piece = fixedText(a, prec < 0 ? 2 : prec, true);
            break;
        case 'm':
            if (!isFloatArg(a))
                fail();
            piece = fixedText(a, prec < 0 ? 2 : prec, true) + QStringLiteral(" zł");
            break;
        case 'g': {
            if (!isFloatArg(a))
                fail();
            const int p = (prec <= 0 || prec > 15) ? 15 : prec;
            piece = QString::number(floatOf(a), 'g', p).toUpper().replace(u'.', u',');
            break;
        }
        case 'e': {
            if (!isFloatArg(a))
                fail();
            const int p = (prec <= 0 || prec > 18) ? 15 : prec;
            piece = QString::number(floatOf(a), 'e', p - 1).toUpper().replace(u'.', u',');
            break;
        }
        case 'p': {
            if (!isIntegerArg(a))
                fail();
            piece = QStringLiteral("%1").arg(a.toULongLong(), 16, 16, QLatin1Char('0')).toUpper();
            break;
        }
        default:
            fail();
        }
        if (piece.size() < width)
            piece = left ? piece + QString(width - piece.size(), u' ') : QString(width - piece.size(), u' ') + piece;
        out += piece;
    }
    return out;
}

QString SafeFormat(const QString& Fmt, const QVariantList& Args)
{
    QVariantList args = Args;
    for (QVariant& a : args)
        if (a.metaType().id() == QMetaType::QString && a.toString().size() > 2048)
            a = ShortenText(2048, a.toString(), false, BreakCharsUsual, true);
    try {
        return FormatText(Fmt, args);
    } catch (const Exception& e) {
        return e.Message() + QStringLiteral("\r\n") + Fmt;
    }
}

QString AmountInParentheses(const QString& Extra, bool LeadingSpace, Currency Amount)
{
    return WrapInParentheses(MoneyText(true, Amount), Extra, LeadingSpace);
}

QString PrefixZlotyIf(const QString& Prefix, bool Always, Currency Amount)
{
    if (Amount.isZero() && !Always)
        return QString();
    return JoinValues(QStringLiteral(" "), WoxValues{Prefix, ZlotyText(true, Amount)});
}

QString PluralFormatWords(const QString& Fmt, const QString& One, const QString& Few, const QString& Many, qint64 Count)
{
    try {
        return SafeFormat(Fmt, QVariantList{NumberInWords(Count), PluralForm(Count, One, Few, Many)});
    } catch (const std::exception&) {
        return QStringLiteral("--- błąd ---");
    }
}
