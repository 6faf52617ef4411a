#include "core/woxKalendarz.h"

#include <QStringList>
#include <cmath>

namespace {

constexpr double kKalMsPerDay = 86400000.0;

QDate kalDay(TDateTime d) { return DateTimeToQDate(d); }

TDateTime kalWhole(const QDate& d) { return QDateToDateTime(d); }

// The time of day of a date-time as a fraction, kept when moving its day.
double kalTimePart(TDateTime d) { return std::fabs(d - std::trunc(d)); }

TDateTime kalWithTime(const QDate& day, TDateTime timeFrom)
{
    const double whole = kalWhole(day);
    const double t = kalTimePart(timeFrom);
    return whole >= 0 ? whole + t : whole - t;
}

// Absolute span in whole milliseconds, rounded so that float noise does not lose a unit.
int64_t kalSpanMs(TDateTime span) { return int64_t(std::llround(std::fabs(span) * kKalMsPerDay)); }

bool kalIsHoliday(const QDate& day)
{
    const int y = day.year(), m = day.month(), d = day.day();
    struct Fixed { int month, day, since; };
    // The statute's fixed days; 6 January is free since 2011 and 24 December since 2025.
    static const Fixed fixed[] = {{1, 1, 0},   {1, 6, 2011},  {5, 1, 0},   {5, 3, 0},    {8, 15, 0},
                                  {11, 1, 0},  {11, 11, 0},   {12, 24, 2025}, {12, 25, 0}, {12, 26, 0}};
    for (const Fixed& f : fixed)
        if (f.month == m && f.day == d && y >= f.since)
            return true;
    // Days made free once by a law of their own: 12 November 2018, the centenary of independence.
    if (y == 2018 && m == 11 && d == 12)
        return true;
    const qint64 fromEaster = EasterSunday(y).daysTo(day);
    // Easter Sunday and Monday, Pentecost Sunday, Corpus Christi.
    return fromEaster == 0 || fromEaster == 1 || fromEaster == 49 || fromEaster == 60;
}

int kalPartToInt(const QString& s)
{
    bool ok = false;
    const int v = s.trimmed().toInt(&ok);
    return ok ? v : 0;
}

} // namespace

bool IsLeapYear(int Year)
{
    return (Year % 4 == 0 && Year % 100 != 0) || Year % 400 == 0;
}

int DaysInMonth(int Month, int Year)
{
    if (Month >= 1900) {
        std::swap(Month, Year);
        if (Month > 12)
            throw Exception(QStringLiteral("Błąd wewnętrzny. Nieprawidłowe parametry obliczeń daty.\n"
                                           "Skontaktuj się z pomocą techniczną."));
    }
    static const int days[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    if (Month < 1 || Month > 12)
        return 0;
    return Month == 2 && IsLeapYear(Year) ? 29 : days[Month - 1];
}

int DaysInYear(int Year) { return IsLeapYear(Year) ? 366 : 365; }

int DayOfYearOf(int Day, int Month, int Year)
{
    static const int before[] = {0, 31, 59, 90, 120, 151, 181, 212, 243, 273, 304, 334};
    if (Month < 1 || Month > 12)
        return 0;
    return Day + before[Month - 1] + (Month > 2 && IsLeapYear(Year) ? 1 : 0);
}

int DayOfWeekMondayFirst(TDateTime D) { return kalDay(D).dayOfWeek(); }

int QuarterOf(TDateTime D) { return (kalDay(D).month() - 1) / 3 + 1; }

TDateTime StartOfWeek(TDateTime D)
{
    if (D == 0) return 0;
    const QDate d = kalDay(D);
    return kalWhole(d.addDays(1 - d.dayOfWeek()));
}

TDateTime EndOfWeek(TDateTime D) { return D == 0 ? 0 : StartOfWeek(D) + 6; }

TDateTime StartOfMonth(TDateTime D)
{
    if (D == 0) return 0;
    const QDate d = kalDay(D);
    return kalWhole(QDate(d.year(), d.month(), 1));
}

TDateTime EndOfMonth(TDateTime D) { return D == 0 ? 0 : AddMonths(1, StartOfMonth(D)) - 1; }

TDateTime StartOfQuarter(TDateTime D)
{
    if (D == 0) return 0;
    const QDate d = kalDay(D);
    return kalWhole(QDate(d.year(), (d.month() - 1) / 3 * 3 + 1, 1));
}

TDateTime EndOfQuarter(TDateTime D)
{
    if (D == 0) return 0;
    const QDate start = kalDay(StartOfQuarter(D));
    return kalWhole(start.addMonths(3).addDays(-1));
}

TDateTime StartOfYear(TDateTime D) { return D == 0 ? 0 : kalWhole(QDate(kalDay(D).year(), 1, 1)); }

TDateTime EndOfYear(TDateTime D) { return D == 0 ? 0 : kalWhole(QDate(kalDay(D).year(), 12, 31)); }

bool IsSameDay(TDateTime A, TDateTime B) { return A != 0 && B != 0 && kalDay(A) == kalDay(B); }

bool IsSameWeek(TDateTime A, TDateTime B) { return A != 0 && B != 0 && StartOfWeek(A) == StartOfWeek(B); }

bool IsSameMonth(TDateTime A, TDateTime B)
{
    if (A == 0 || B == 0) return false;
    const QDate a = kalDay(A), b = kalDay(B);
    return a.year() == b.year() && a.month() == b.month();
}

bool IsSameQuarter(TDateTime A, TDateTime B)
{
    if (A == 0 || B == 0) return false;
    const QDate a = kalDay(A), b = kalDay(B);
    return a.year() == b.year() && (a.month() - 1) / 3 == (b.month() - 1) / 3;
}

bool IsSameYear(TDateTime A, TDateTime B) { return A != 0 && B != 0 && kalDay(A).year() == kalDay(B).year(); }

bool IsSamePeriod(bool Quarter, TDateTime A, TDateTime B)
{
    return Quarter ? IsSameQuarter(A, B) : IsSameMonth(A, B);
}

TDateTime AddMonths(int N, TDateTime D)
{
    if (D == 0) return 0;
    const QDate d = kalDay(D);
    int months = d.year() * 12 + (d.month() - 1) + N;
    const int year = months >= 0 ? months / 12 : -((-months + 11) / 12);
    const int month = months - year * 12 + 1;
    const int last = DaysInMonth(month, year);
    const bool wasMonthEnd = d.day() == d.daysInMonth();
    const int day = !wasMonthEnd && d.day() <= last ? d.day() : last;
    return kalWithTime(QDate(year, month, day), D);
}

TDateTime AddWeeks(int N, bool SkipHolidays, TDateTime D)
{
    if (D == 0) return 0;
    const int dir = N < 0 ? -7 : 7;
    TDateTime cur = D;
    for (int i = 0; i < std::abs(N); ++i) {
        cur += dir;
        while (SkipHolidays && IsPublicHoliday(cur))
            cur += dir;
    }
    return cur;
}

QDate EasterSunday(int Year)
{
    // Anonymous Gregorian algorithm (Meeus/Jones/Butcher).
    const int a = Year % 19, b = Year / 100, c = Year % 100, d = b / 4, e = b % 4;
    const int f = (b + 8) / 25, g = (b - f + 1) / 3, h = (19 * a + b - d - g + 15) % 30;
    const int i = c / 4, k = c % 4, l = (32 + 2 * e + 2 * i - h - k) % 7;
    const int m = (a + 11 * h + 22 * l) / 451;
    const int month = (h + l - 7 * m + 114) / 31, day = (h + l - 7 * m + 114) % 31 + 1;
    return QDate(Year, month, day);
}

bool IsPublicHoliday(TDateTime D) { return D != 0 && kalIsHoliday(kalDay(D)); }

bool IsSaturday(TDateTime D) { return D != 0 && kalDay(D).dayOfWeek() == 6; }

bool IsSunday(TDateTime D) { return D != 0 && kalDay(D).dayOfWeek() == 7; }

bool IsWorkingDay(TDateTime D) { return D != 0 && !IsPublicHoliday(D) && !IsSaturday(D) && !IsSunday(D); }

TDateTime NextWorkingDay(bool SaturdayWorks, TDateTime D)
{
    if (D == 0) return 0;
    TDateTime cur = D;
    while ((IsPublicHoliday(cur) || IsSunday(cur) || (!SaturdayWorks && IsSaturday(cur))) && cur <= D + 30)
        cur += 1;
    return cur;
}

TDateTime PrevWorkingDay(TDateTime D)
{
    TDateTime cur = D;
    do {
        cur -= 1;
        if (cur <= 0)
            throw Exception(QStringLiteral("PrevD-Błąd w procedurze"));
    } while (!IsWorkingDay(cur));
    return cur;
}

TDateTime HHMMToTime(int N)
{
    if (N == 0) return 0;
    const int a = std::abs(N);
    const int h = std::min(a / 100, 23), m = std::min(a % 100, 59);
    return (h * 60 + m) / 1440.0;
}

int TimeToHHMM(TDateTime D)
{
    const int64_t ms = kalSpanMs(kalTimePart(D)) % int64_t(kKalMsPerDay);
    return int(ms / 3600000) * 100 + int(ms / 60000 % 60);
}

TDateTime SecondsToTime(int64_t S)
{
    if (S <= 0) return 0;
    const int64_t h = std::min<int64_t>(S / 3600, 23);
    return (h * 3600 + (S / 60) % 60 * 60 + S % 60) / 86400.0;
}

int64_t DateTimeToMSecs(TDateTime Span)
{
    if (Span == 0 || !std::isfinite(Span)) return 0;
    const int64_t ms = kalSpanMs(Span);
    return Span < 0 ? -ms : ms;
}

int64_t DateTimeToSeconds(TDateTime Span) { return DateTimeToMSecs(Span) / 1000; }

int64_t DateTimeToMinutes(TDateTime Span) { return DateTimeToMSecs(Span) / 60000; }

TDateTime TextToDate(const QString& S)
{
    if (S.isEmpty() || S == QLatin1String("0") || S.size() < 8)
        return 0;
    int digits = 0;
    for (QChar c : S)
        if (c.isDigit()) ++digits;
    if (digits < 6)
        return 0;
    QString part = S;
    if (S.size() >= 19) {
        if (S.contains(QLatin1Char('T'), Qt::CaseInsensitive)) {
            const int at = S.indexOf(QLatin1Char('T'));
            part = at < 0 ? S : S.left(at);
        } else if (S.contains(QLatin1Char(' '))) {
            part = S.left(S.indexOf(QLatin1Char(' ')));
        } else {
            return 0;
        }
    }
    QStringList parts;
    for (QChar sep : {QLatin1Char('-'), QLatin1Char('/'), QLatin1Char('.')}) {
        if (part.count(sep) == 2) {
            parts = part.split(sep);
            break;
        }
    }
    if (parts.size() != 3)
        return 0;
    const int a = kalPartToInt(parts[0]), b = kalPartToInt(parts[1]), c = kalPartToInt(parts[2]);
    QDate date;
    if (a >= 1901 && a <= 2099 && b >= 1 && b <= 12 && c >= 1 && c <= 31)
        date = QDate(a, b, c);
    else if (c >= 1901 && c <= 2099 && b >= 1 && b <= 12 && a >= 1 && a <= 31)
        date = QDate(c, b, a);
    return date.isValid() ? kalWhole(date) : 0;
}

TDateTime StrToTimeDef(const QString& S, TDateTime Default)
{
    const QStringList parts = S.split(QLatin1Char(':'));
    if (parts.size() < 2)
        return Default;
    auto number = [](const QString& p, int& v) {
        for (QChar c : p)
            if (!c.isDigit()) return false;
        v = p.toInt();
        return true;
    };
    int h = 0, m = 0, s = 0;
    if (parts[0].size() < 1 || parts[0].size() > 2 || !number(parts[0], h))
        return Default;
    if (parts[1].size() != 2 || !number(parts[1], m))
        return Default;
    if (parts.size() > 2 && (parts[2].size() != 2 || !number(parts[2], s)))
        return Default;
    if (h > 23 || m > 59 || s > 59)
        return Default;
    return (h * 3600 + m * 60 + s) / 86400.0;
}

bool IsDateText(const QString& S) { return TextToDate(S) != 0; }

bool IsTimeText(const QString& S) { return StrToTimeDef(S, -1) != -1; }

bool IsDateTimeText(const QString& S)
{
    const QStringList words = S.split(QLatin1Char(' '));
    if (words.size() < 2 || words[1].isEmpty())
        return IsDateText(S);
    QString time = words[1];
    const int dot = time.indexOf(QLatin1Char('.'));
    if (dot >= 0)
        time = time.left(dot);
    return words.size() == 2 && IsDateText(words[0]) && IsTimeText(time);
}
