#include "core/woxTypes.h"

#include "platform/Clock.h"

#include <charconv>
#include <cmath>

namespace {

// Constant-initialised: other units compute dates (the program start time) during static
// initialisation, possibly before this unit's dynamic initialisers have run.
constexpr QDate kEpoch = QDate::fromJulianDay(2415019);   // 1899-12-30
constexpr double kMsPerDay = 86400000.0;
// The day counts of the years 1 to 9999. A stored value beyond them (or NaN, an infinity) is no
// date: converting it to a whole day count would be undefined and Qt would answer a year of millions.
constexpr double kFirstDay = -693593;
constexpr double kLastDay = 2958465;

bool dayInRange(double day) { return day >= kFirstDay && day <= kLastDay; }

} // namespace

int64_t RoundedMulDivWide(int64_t a, int64_t b, int64_t c)
{
    __int128 num = __int128(a) * b;
    __int128 den = c;
    const bool neg = (num < 0) != (den < 0);
    if (num < 0) num = -num;
    if (den < 0) den = -den;
    __int128 q = num / den;
    if ((num % den) * 2 >= den)
        ++q;
    if (neg)
        q = -q;
    if (q > INT64_MAX || q < INT64_MIN)
        ThrowCurrencyOutOfRange();
    return int64_t(q);
}

void ThrowCurrencyOutOfRange()
{
    throw Exception(QStringLiteral("Kwota poza zakresem"));
}

Currency Currency::fromDouble(double value)
{
    // The double is rounded as the decimal it stands for (its shortest form that reads back
    // the same): 1.00005 is held as 1.0000499999…, and scaling it first would round it down.
    if (!std::isfinite(value) || std::fabs(value) >= 9.2e14)
        ThrowCurrencyOutOfRange();
    char buf[400];
    const auto res = std::to_chars(buf, buf + sizeof buf, value, std::chars_format::fixed);
    const char* p = buf;
    const bool neg = p < res.ptr && *p == '-';
    if (neg)
        ++p;
    int64_t units = 0;
    for (; p < res.ptr && *p != '.'; ++p)
        units = units * 10 + (*p - '0');
    if (p < res.ptr)
        ++p;
    for (int i = 0; i < 4; ++i) {
        units = units * 10;
        if (p < res.ptr)
            units += *p++ - '0';
    }
    // Halves away from zero: the digit after the fourth decimal decides.
    if (p < res.ptr && *p >= '5')
        ++units;
    return fromUnits(neg ? -units : units);
}

Currency Currency::operator*(Currency o) const
{
    return fromUnits(RoundedMulDiv(units_, o.units_, Scale));
}

Currency Currency::operator/(Currency o) const
{
    if (o.units_ == 0)
        throw Exception(QStringLiteral("Dzielenie przez zero"));
    return fromUnits(RoundedMulDiv(units_, Scale, o.units_));
}

QDateTime DateTimeToQDateTime(TDateTime value)
{
    // The day is the integer part; the time is the fraction taken without its sign,
    // so -1.25 is 29 December 1899, 06:00.
    const double day = std::trunc(value);
    if (!dayInRange(day))
        return QDateTime();
    const double frac = std::fabs(value - day);
    qint64 ms = qint64(std::llround(frac * kMsPerDay));
    QDate d = kEpoch.addDays(qint64(day));
    if (ms >= qint64(kMsPerDay)) {
        d = d.addDays(1);
        ms -= qint64(kMsPerDay);
    }
    return QDateTime(d, QTime::fromMSecsSinceStartOfDay(int(ms)));
}

TDateTime QDateTimeToDateTime(const QDateTime& value)
{
    if (!value.isValid())
        return 0;
    const QDateTime local = value.toLocalTime();
    const double day = double(kEpoch.daysTo(local.date()));
    const double frac = local.time().msecsSinceStartOfDay() / kMsPerDay;
    return day >= 0 ? day + frac : day - frac;
}

QDate DateTimeToQDate(TDateTime value)
{
    const double day = std::trunc(value);
    return dayInRange(day) ? kEpoch.addDays(qint64(day)) : QDate();
}

TDateTime QDateToDateTime(const QDate& value)
{
    return value.isValid() ? double(kEpoch.daysTo(value)) : 0;
}

TDateTime EncodeDateTime(int year, int month, int day, int hour, int minute, int second, int msec)
{
    return QDateTimeToDateTime(QDateTime(QDate(year, month, day), QTime(hour, minute, second, msec)));
}

TDateTime Now()
{
    if (platform::Clock::isFixed())
        return QDateTimeToDateTime(platform::Clock::now());
    // Every change of a record is stamped with the time, so this is called per field set:
    // the local offset is asked of the system (which reads the zone file each time) at
    // most once a second, and the rest is arithmetic on the UTC clock.
    thread_local bool offsetKnown = false;
    thread_local qint64 offsetAskedMs = 0;
    thread_local qint64 offsetMs = 0;
    const qint64 utcMs = QDateTime::currentMSecsSinceEpoch();
    if (!offsetKnown || utcMs - offsetAskedMs >= 1000 || utcMs < offsetAskedMs) {
        offsetMs = qint64(QDateTime::currentDateTime().offsetFromUtc()) * 1000;
        offsetAskedMs = utcMs;
        offsetKnown = true;
    }
    const qint64 localMs = utcMs + offsetMs;
    constexpr qint64 msPerDay = 86400000;
    const qint64 day = localMs >= 0 ? localMs / msPerDay : -((-localMs + msPerDay - 1) / msPerDay);
    const qint64 unixEpochDay = QDate(1970, 1, 1).toJulianDay() - kEpoch.toJulianDay();
    return double(day + unixEpochDay) + double(localMs - day * msPerDay) / kMsPerDay;
}

TDateTime Date() { return std::trunc(Now()); }

Exception::Exception(QString message) : message_(std::move(message)), utf8_(message_.toUtf8()) {}

void Exception::SetMessage(const QString& message)
{
    message_ = message;
    utf8_ = message_.toUtf8();
}
