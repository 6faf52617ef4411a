#include "core/woxISOdate.h"

#include "platform/Clock.h"

#include <QStringList>
#include <cmath>

namespace {

const QDate kIsoEpoch(1899, 12, 30);
constexpr qint64 kIsoMsPerDay = 86400000;

// Date and time of day of a day count, read as a wall clock in no particular zone.
bool isoSplit(TDateTime value, QDate& date, QTime& time)
{
    if (!std::isfinite(value) || std::fabs(value) > 3e6)
        return false;
    const double day = std::trunc(value);
    qint64 ms = qint64(std::llround(std::fabs(value - day) * double(kIsoMsPerDay)));
    date = kIsoEpoch.addDays(qint64(day));
    if (ms >= kIsoMsPerDay) {
        date = date.addDays(value < 0 ? -1 : 1);
        ms -= kIsoMsPerDay;
    }
    time = QTime::fromMSecsSinceStartOfDay(int(ms));
    return date.isValid();
}

TDateTime isoJoin(const QDate& date, const QTime& time)
{
    const double day = double(kIsoEpoch.daysTo(date));
    const double frac = time.msecsSinceStartOfDay() / double(kIsoMsPerDay);
    return day >= 0 ? day + frac : day - frac;
}

TDateTime isoTimeValue(int h, int m, int s, int ms)
{
    return ((h * 60 + m) * 60 + s) / 86400.0 + ms / double(kIsoMsPerDay);
}

bool isoIsDigit(QChar c) { return c >= QLatin1Char('0') && c <= QLatin1Char('9'); }

// A run of characters (1-based, as the stamp forms are described) read as a number.
bool isoNumber(const QString& s, int from, int count, int& value)
{
    const QString part = s.mid(from - 1, count);
    if (part.size() != count)
        return false;
    for (QChar c : part)
        if (!isoIsDigit(c))
            return false;
    value = part.toInt();
    return true;
}

// Milliseconds of a decimal fraction written after the point, rounded once, from a half up:
// the digits past the millisecond decide together (".4454519" is 445 ms, not 446).
int isoFractionMs(const QString& digits, bool& ok)
{
    ok = !digits.isEmpty();
    int ms = 0;
    for (int i = 0; i < digits.size(); ++i) {
        if (!isoIsDigit(digits.at(i))) { ok = false; return 0; }
        if (i < 3)
            ms = ms * 10 + (digits.at(i).unicode() - '0');
    }
    for (int i = int(digits.size()); i < 3; ++i)
        ms *= 10;
    if (digits.size() > 3 && digits.at(3) >= QLatin1Char('5'))
        ++ms;
    return ms;
}

bool isoDateOf(const QString& s, TIsoDatePart& part)
{
    part = TIsoDatePart{};
    int y = 0, m = 0, d = 0;
    if (!isoNumber(s, 1, 4, y) || !isoNumber(s, 6, 2, m) || !isoNumber(s, 9, 2, d))
        return false;
    if (y < 1900 || y > 2100 || m < 1 || m > 12 || d < 1 || d > 31 || !QDate::isValid(y, m, d))
        return false;
    part.Ok = true;
    part.Year = y;
    part.Month = m;
    part.Day = d;
    part.Date = isoJoin(QDate(y, m, d), QTime(0, 0));
    return true;
}

} // namespace

TDateTime LocalUtcOffset()
{
    const int seconds = platform::Clock::now().offsetFromUtc();
    return std::abs(seconds) < 1 ? 0 : seconds / 86400.0;
}

TDateTime LocalToUtc(TDateTime Local)
{
    QDate d;
    QTime t;
    if (Local == 0 || !isoSplit(Local, d, t))
        return Local;
    const QDateTime utc = QDateTime(d, t, Qt::LocalTime).toUTC();
    return utc.isValid() ? isoJoin(utc.date(), utc.time()) : Local;
}

TDateTime UtcToLocal(TDateTime Utc)
{
    QDate d;
    QTime t;
    if (Utc == 0 || !isoSplit(Utc, d, t))
        return Utc;
    const QDateTime local = QDateTime(d, t, Qt::UTC).toLocalTime();
    return isoJoin(local.date(), local.time());
}

QString DateTimeToISO(int Flags, TDateTime D)
{
    if (!(D > 0) || D > isoJoin(QDate(2099, 12, 31), QTime(0, 0)))
        return {};
    QDate date;
    QTime time;
    if (!isoSplit(D, date, time))
        return {};
    QString text;
    if (std::trunc(D) != 0)
        text = date.toString(QStringLiteral("yyyy-MM-dd"));
    if (time.msecsSinceStartOfDay() != 0 || (Flags & 1))
        text += QLatin1Char('T') + time.toString((Flags & 2) ? QStringLiteral("HH:mm:ss.zzz") : QStringLiteral("HH:mm:ss"));
    if (Flags & 4) {
        QString safe;
        for (QChar c : text)
            if (c.isLetterOrNumber() || QStringLiteral(" -./\\_").contains(c))
                safe += c;
        text = safe;
    }
    return text;
}

void ParseIsoDate(const QString& S, TIsoDatePart& DatePart)
{
    DatePart = TIsoDatePart{};
    if (S.size() == 10)
        isoDateOf(S, DatePart);
}

void ParseIsoZone(const QString& S, TIsoZonePart& Zone)
{
    Zone = TIsoZonePart{};
    if (S == QLatin1String("Z")) {
        Zone.Ok = true;
        Zone.IsUTC = true;
        return;
    }
    int h = 0, m = 0;
    if (S.size() != 6 || (S[0] != QLatin1Char('+') && S[0] != QLatin1Char('-')) || S[3] != QLatin1Char(':')
        || !isoNumber(S, 2, 2, h) || !isoNumber(S, 5, 2, m) || h > 23 || m > 59)
        return;
    Zone.Ok = true;
    Zone.OffsetHours = h;
    Zone.OffsetMinutes = m;
    Zone.Offset = (S[0] == QLatin1Char('-') ? -1 : 1) * (h * 60 + m) / 1440.0;
}

void ParseIsoTime(const QString& S, TIsoTimePart& TimePart)
{
    // hh:mm, hh:mm:ss or hh:mm:ss with a fraction after "." or ",", then nothing, "Z" or
    // ±hh:mm. Whatever else follows makes the whole time unreadable rather than ignored.
    TimePart = TIsoTimePart{};
    int h = 0, m = 0, s = 0;
    if (S.size() < 5 || !isoNumber(S, 1, 2, h) || S[2] != QLatin1Char(':') || !isoNumber(S, 4, 2, m))
        return;
    qsizetype pos = 5;
    if (pos < S.size() && S[pos] == QLatin1Char(':')) {
        if (!isoNumber(S, 7, 2, s))
            return;
        pos = 8;
    }
    if (h > 23 || m > 59 || s > 59)
        return;
    int ms = 0;
    if (pos == 8 && pos < S.size() && (S[pos] == QLatin1Char('.') || S[pos] == QLatin1Char(','))) {
        qsizetype end = pos + 1;
        while (end < S.size() && isoIsDigit(S[end]))
            ++end;
        bool ok = false;
        ms = isoFractionMs(S.mid(pos + 1, end - pos - 1), ok);
        if (!ok || ms > 999)
            return;
        pos = end;
    }
    if (pos < S.size()) {
        ParseIsoZone(S.mid(pos), TimePart.Zone);
        if (!TimePart.Zone.Ok)
            return;
    }
    TimePart.Ok = true;
    TimePart.Hour = h;
    TimePart.Minute = m;
    TimePart.Second = s;
    TimePart.MSec = ms;
    TimePart.Time = isoTimeValue(h, m, s, ms);
}

void ParseIsoDateTime(const QString& S, TIsoDateTimeRec& Rec)
{
    Rec = TIsoDateTimeRec{};
    Rec.Text = S;
    if (S.size() <= 9)
        return;
    const int t = int(S.indexOf(QLatin1Char('T')));
    ParseIsoDate(t < 0 ? S : S.left(t), Rec.DatePart);
    if (t >= 0)
        ParseIsoTime(S.mid(t + 1), Rec.TimePart);
    // A written time that cannot be read is no moment at all, not midnight of the day.
    if (!Rec.DatePart.Ok || (t >= 0 && !Rec.TimePart.Ok))
        return;
    const TDateTime v = Rec.DatePart.Date + (Rec.TimePart.Ok ? Rec.TimePart.Time : 0);
    const TIsoZonePart& zone = Rec.TimePart.Zone;
    if (Rec.TimePart.Ok && zone.Ok) {
        Rec.UtcValue = zone.IsUTC ? v : v - zone.Offset;
        Rec.LocalValue = UtcToLocal(Rec.UtcValue);
    } else {
        Rec.LocalValue = v;
        Rec.UtcValue = LocalToUtc(v);
    }
    Rec.Ok = true;
}

TDateTime ISOToLocal(const QString& S)
{
    TIsoDateTimeRec rec;
    ParseIsoDateTime(S, rec);
    return rec.Ok ? rec.LocalValue : 0;
}

TDateTime ISOToDateTime(const QString& S)
{
    if (S.size() < 10)
        return 0;
    const int t = int(S.indexOf(QLatin1Char('T')));
    if (t < 0) {
        TIsoDatePart date;
        return isoDateOf(S, date) ? date.Date : 0;
    }
    // With a time the same reader as the detailed parser: seconds, fraction and zone are each
    // optional, and anything it cannot read gives 0.
    return ISOToLocal(S);
}

bool TryISODateTime(const QString& S, TDateTime& D)
{
    if (S.contains(QLatin1Char(' ')) || S.contains(QLatin1Char('=')) || !S.contains(QLatin1Char('T')))
        return false;
    for (QChar c : S)
        if (!c.isDigit() && !QStringLiteral("-:.,+TZ").contains(c))
            return false;
    const TDateTime value = ISOToDateTime(S);
    if (value == 0)
        return false;
    D = value;
    return true;
}

TDateTime CompactStampToDateTime(const QString& S)
{
    int v[6] = {};
    const int from[6] = {1, 5, 7, 9, 11, 13}, len[6] = {4, 2, 2, 2, 2, 2};
    for (int i = 0; i < 6; ++i)
        if (!isoNumber(S, from[i], len[i], v[i]))
            v[i] = 0;
    const QDate date(v[0], v[1], v[2]);
    const QTime time(v[3], v[4], v[5]);
    if (!date.isValid() || !time.isValid())
        return 0;
    return isoJoin(date, time);
}

TDateTime InternetTimeToDateTime(const QString& S)
{
    // «Sun, 06 Nov 1994 08:49:37 GMT»; the weekday is optional, the zone GMT, UTC or ±hhmm.
    QStringList words = S.simplified().split(QLatin1Char(' '));
    if (!words.isEmpty() && words[0].endsWith(QLatin1Char(',')))
        words.removeFirst();
    if (words.size() < 4)
        return 0;
    static const QStringList months = {"jan", "feb", "mar", "apr", "may", "jun",
                                       "jul", "aug", "sep", "oct", "nov", "dec"};
    bool okDay = false, okYear = false;
    const int day = words[0].toInt(&okDay);
    const int month = int(months.indexOf(words[1].toLower())) + 1;
    const int year = words[2].toInt(&okYear);
    const QTime time = QTime::fromString(words[3], QStringLiteral("HH:mm:ss"));
    const QDate date(year, month, day);
    if (!okDay || !okYear || month == 0 || !date.isValid() || !time.isValid())
        return 0;
    int offsetSeconds = 0;
    const QString zone = words.size() > 4 ? words[4] : QStringLiteral("GMT");
    if (zone.size() == 5 && (zone[0] == QLatin1Char('+') || zone[0] == QLatin1Char('-'))) {
        int h = 0, m = 0;
        if (!isoNumber(zone, 2, 2, h) || !isoNumber(zone, 4, 2, m))
            return 0;
        offsetSeconds = (zone[0] == QLatin1Char('-') ? -1 : 1) * (h * 3600 + m * 60);
    } else if (zone != QLatin1String("GMT") && zone != QLatin1String("UTC") && zone != QLatin1String("Z")) {
        return 0;
    }
    const QDateTime utc = QDateTime(date, time, Qt::UTC).addSecs(-offsetSeconds);
    return UtcToLocal(isoJoin(utc.date(), utc.time()));
}
