#include "core/woxJednostki.h"

#include "core/woxDaty.h"
#include "core/woxOdmiana.h"
#include "core/woxKwoty.h"

namespace {

// Num / Den rounded to a whole number, halves towards plus infinity.
__int128 divHalfUp(__int128 num, __int128 den)
{
    if (den < 0) {
        num = -num;
        den = -den;
    }
    const __int128 n = 2 * num + den;
    const __int128 d = 2 * den;
    __int128 q = n / d;
    if (n % d != 0 && n < 0)
        --q;
    return q;
}

// A scaled integer (value × 10^decimals) as a plain number: no trailing zeros, decimal comma.
QString scaledText(__int128 scaled, int decimals)
{
    const bool neg = scaled < 0;
    unsigned __int128 a = neg ? (unsigned __int128)(-scaled) : (unsigned __int128)scaled;
    unsigned __int128 scale = 1;
    for (int i = 0; i < decimals; ++i)
        scale *= 10;
    QString s = QString::number(quint64(a / scale));
    unsigned __int128 frac = a % scale;
    if (frac) {
        QString f = QString::number(quint64(frac)).rightJustified(decimals, u'0');
        while (f.endsWith(u'0'))
            f.chop(1);
        s += u',' + f;
    }
    return neg && a != 0 ? u'-' + s : s;
}

constexpr __int128 kInt64Max = std::numeric_limits<qint64>::max();

// The percentage Part / Whole × 100 scaled by 10^decimals, or nothing on overflow.
std::optional<__int128> scaledPercent(__int128 part, __int128 whole, int decimals)
{
    if (decimals < 0 || decimals > 12)
        return std::nullopt;
    __int128 pow = 100;
    for (int i = 0; i < decimals; ++i)
        pow *= 10;
    const __int128 q = divHalfUp(part * pow, whole);
    if (q > kInt64Max || q < -kInt64Max)
        return std::nullopt;
    return q;
}

QString percentResult(__int128 part, __int128 whole, int decimals, bool skipZero, bool nonNegativeOnly)
{
    if (whole == 0 || (skipZero && part == 0))
        return QStringLiteral("-");
    const auto q = scaledPercent(part, whole, decimals);
    if (!q)
        return QStringLiteral("ERR%");
    if ((skipZero && *q == 0) || (nonNegativeOnly && *q < 0))
        return QStringLiteral("-");
    return scaledText(*q, decimals) + u'%';
}

constexpr qint64 kKiB = 1024;
constexpr qint64 kMiB = 1048576;
constexpr qint64 kGiB = 1073741824;

QString sizeNumber(int kind, qint64 bytes, qint64 divisor)
{
    const int decimals = kind == 1 ? 1 : kind == 2 ? 2 : 0;
    __int128 pow = 1;
    for (int i = 0; i < decimals; ++i)
        pow *= 10;
    return scaledText(divHalfUp(__int128(bytes) * pow, divisor), decimals);
}

QString sizeWithUnit(int kind, QChar separator, qint64 bytes, bool kilobytesOnly)
{
    qint64 divisor = kKiB;
    QString unit = QStringLiteral("kB");
    if (!kilobytesOnly && bytes > kGiB) {
        divisor = kGiB;
        unit = QStringLiteral("GB");
    } else if (!kilobytesOnly && bytes > kMiB) {
        divisor = kMiB;
        unit = QStringLiteral("MB");
    }
    QString s = sizeNumber(kind, bytes, divisor) + u' ' + unit;
    // A null, unprintable or narrow space (a grid asking for "no break") reaches the screen as a
    // missing-glyph box in many fonts: the plain no-break space every font has keeps the two together.
    if (separator.isNull() || !separator.isPrint() || (separator.isSpace() && separator != u' '))
        separator = QChar(0x00A0);
    if (separator != u' ')
        s.replace(u' ', separator);
    return s;
}

} // namespace

// ---- Percentages ----

Currency PercentOfCapped(Currency Part, Currency Whole, Currency Cap)
{
    if (Whole.isZero())
        return Currency();
    const auto q = scaledPercent(Part.units(), Whole.units(), 2);
    if (!q)
        return Cap.isZero() ? Currency() : Cap;
    Currency r = Currency::fromUnits(qint64(*q) * 100);
    if (!Cap.isZero() && r > Cap)
        r = Cap;
    return r;
}

QString PercentText(int Decimals, bool SkipZero, bool NonNegativeOnly, Currency Part, Currency Whole)
{
    return percentResult(Part.units(), Whole.units(), Decimals, SkipZero, NonNegativeOnly);
}

QString PercentTextZero(int Decimals, Currency Part, Currency Whole)
{
    return percentResult(Part.units(), Whole.units(), Decimals, false, false);
}

QString PercentTextInt(quint64 Part, quint64 Whole, int Decimals)
{
    return percentResult(Part, Whole, Decimals, false, false);
}

// ---- Units ----

QString CcmText(int Ccm)
{
    return Ccm == 0 ? QString() : QString::number(Ccm) + QStringLiteral(" ccm");
}

QString LitresText(int Ccm)
{
    if (Ccm == 0)
        return {};
    const qint64 tenths = qint64(divHalfUp(Ccm, 100));
    return FormatText(QStringLiteral("%.1n"), {QVariant::fromValue(Currency::fromUnits(tenths * 1000))});
}

QString KwText(int Kw)
{
    return Kw == 0 ? QString() : QString::number(Kw) + QStringLiteral(" kW");
}

int KwToKm(int Kw)
{
    return int(divHalfUp(__int128(Kw) * 13596, 10000));
}

QString KmText(int Kw)
{
    return Kw == 0 ? QString() : QString::number(KwToKm(Kw)) + QStringLiteral(" KM");
}

QString WeightKgText(Currency Grams)
{
    if (Grams.isZero())
        return {};
    return NumberText(0, true, QChar(), (Currency::fromUnits(qint64(divHalfUp(Grams.units(), 1000)))).toDouble()) +
           QStringLiteral(" kg");
}

QString WeightText(Currency Grams)
{
    if (Grams.isZero())
        return {};
    if (Grams > Currency::fromInt(1000) || Grams < Currency::fromInt(-1000))
        return WeightKgText(Grams);
    return NumberText(0, true, QChar(), (Grams).toDouble()) + QStringLiteral(" g");
}

QString AreaText(bool EmptyForZero, Currency Area)
{
    const Currency rounded = RoundTo2Decimals(Area);
    if (EmptyForZero && rounded.isZero())
        return {};
    return NumberText(0, true, QChar(), (rounded).toDouble()) + QStringLiteral(" m2");
}

Currency RoundTo1Decimal(Currency Value)
{
    return Currency::fromUnits(qint64(divHalfUp(Value.units(), 1000) * 1000));
}

Currency RoundTo2Decimals(Currency Value)
{
    return Currency::fromUnits(qint64(divHalfUp(Value.units(), 100) * 100));
}

// ---- File sizes ----

QString SizeText(int Kind, QChar Separator, qint64 Bytes)
{
    return sizeWithUnit(Kind, Separator, Bytes, false);
}

QString SizeTextOrEmpty(bool EmptyForZero, qint64 Bytes)
{
    if (EmptyForZero && Bytes <= 0)
        return {};
    return SizeText(1, u' ', Bytes);
}

QString KbText(int Kind, QChar Separator, qint64 Bytes)
{
    return sizeWithUnit(Kind, Separator, Bytes, true);
}

QString SizeTextShort(quint32 Bytes)
{
    return SizeTextShort64(qint64(Bytes));
}

QString SizeTextShort(qint32 Bytes)
{
    return SizeTextShort64(Bytes);
}

QString SizeTextShort64(qint64 Bytes)
{
    return SizeText(1, u' ', Bytes).replace(QStringLiteral("kB"), QStringLiteral("KB"));
}

QString MegabytesText(qint64 Bytes)
{
    return FormatText(QStringLiteral("%3f MB"), {double(Bytes) / double(kMiB)});
}

QString MonthYearTextOf(int Month, int Year)
{
    const QDate first(Year, Month, 1);
    if (Month < 1 || Month > 12 || Year < 1 || !first.isValid())
        return QString();
    return MonthYearText(QDateToDateTime(first));
}
