/*
 * Turns day counts into Polish texts: dates, clock times, distances in days, named periods and
 * lengths of time, along with SQL literals and small HTML fragments. Calendar and clock values
 * pass through datySplit, which cuts a number into a date and a time rounded to milliseconds, and
 * datyFormat then writes those parts as a format string directs. FormatDatePL puts the genitive
 * month name into the format before datyFormat reads it. Between calls nothing is kept but
 * constant tables and one Polish locale.
 */
#include "core/woxDaty.h"

#include "core/woxISOdate.h"
#include "core/woxKalendarz.h"
#include "core/woxKwoty.h"
#include "core/woxOdmiana.h"
#include "core/woxSlownie.h"

#include <QDate>
#include <QLocale>
#include <QStringList>
#include <cmath>

namespace {

constexpr qint64 kDatyMsPerDay = 86400000;

// One moment already split. timeMs and the four clock fields hold the same time, so a test for
// midnight needs timeMs alone.
struct DatyParts {
    QDate date;
    int hour = 0, minute = 0, second = 0, msec = 0;
    qint64 timeMs = 0;   // time of day in milliseconds
};

// Day and time of day of a day count; the time is the fraction without its sign.
DatyParts datySplit(TDateTime d)
{
    DatyParts p;
    // Truncation goes towards zero, so the fraction is measured away from the day number on both
    // sides: -1.25 is day -1 at 6:00.
    const double day = std::trunc(d);
    qint64 ms = std::llround(std::fabs(d - day) * double(kDatyMsPerDay));
    p.date = DateTimeToQDate(day);
    // Rounding can fill up a whole day. The surplus then moves to the neighbouring date, away from
    // zero, which keeps the hour within 0..23 and stops a value a hair under midnight from showing
    // as 24:00.
    if (ms >= kDatyMsPerDay) {
        p.date = p.date.addDays(d < 0 ? -1 : 1);
        ms -= kDatyMsPerDay;
    }
    p.timeMs = ms;
    p.hour = int(ms / 3600000);
    p.minute = int(ms / 60000 % 60);
    p.second = int(ms / 1000 % 60);
    p.msec = int(ms % 1000);
    return p;
}

// The test runs on the rounded time, so a floating-point remainder under half a millisecond counts
// as no time.
bool datyHasTime(TDateTime d) { return datySplit(d).timeMs != 0; }

QString datyPad(int v, int width) { return QStringLiteral("%1").arg(v, width, 10, QLatin1Char('0')); }

QString datyPlural(int64_t count, const char* one, const char* few, const char* many)
{
    return PluralForm(count, QString::fromUtf8(one), QString::fromUtf8(few), QString::fromUtf8(many));
}

// The number is written even for one, as in "1 godzina"; datyPeriodCount is the variant that drops
// it.
QString datyCounted(int64_t count, const char* one, const char* few, const char* many)
{
    return QString::number(count) + QLatin1Char(' ') + datyPlural(count, one, few, many);
}

// The format letters of the program's date format strings.
QString datyFormat(const QString& fmt, const DatyParts& p)
{
    static const QLocale polish(QLocale::Polish, QLocale::Poland);
    QString out;
    // Holds the last format letter across separators, which is how "mm" in "hh:mm" becomes minutes
    // despite the colon. Reading the minutes sets it to n, so a later m is a month again.
    QChar lastToken;
    int i = 0;
    const int n = int(fmt.size());
    auto run = [&](QChar c) {
        int k = i;
        while (k < n && fmt[k].toLower() == c)
            ++k;
        return k - i;
    };
    while (i < n) {
        const QChar c = fmt[i];
        if (c == QLatin1Char('"') || c == QLatin1Char('\'')) {
            // Without a closing quote the rest of the format is copied as plain text.
            const int end = int(fmt.indexOf(c, i + 1));
            out += fmt.mid(i + 1, end < 0 ? -1 : end - i - 1);
            i = end < 0 ? n : end + 1;
            continue;
        }
        QChar token = c.toLower();
        if (!token.isLetter()) {
            out += c;
            ++i;
            continue;
        }
        if (token == QLatin1Char('m') && lastToken == QLatin1Char('h'))
            token = QLatin1Char('n');
        lastToken = token;
        // The run is counted with the letter as written, not with token: minutes spelt "mm" have
        // token n by now, and a search for n would find a length of 0.
        const int len = run(c.toLower());
        switch (token.unicode()) {
        case 'd':
            // Five or more letters d write the full padded date, day first.
            if (len == 1) out += QString::number(p.date.day());
            else if (len == 2) out += datyPad(p.date.day(), 2);
            else if (len == 3) out += polish.dayName(p.date.dayOfWeek(), QLocale::ShortFormat);
            else if (len == 4) out += WeekdayNames(p.date.dayOfWeek());
            else out += datyPad(p.date.day(), 2) + QLatin1Char('-') + datyPad(p.date.month(), 2) + QLatin1Char('-') + datyPad(p.date.year(), 4);
            break;
        case 'm':
            if (len == 1) out += QString::number(p.date.month());
            else if (len == 2) out += datyPad(p.date.month(), 2);
            else if (len == 3) out += polish.monthName(p.date.month(), QLocale::ShortFormat);
            else out += MonthNames(p.date.month());
            break;
        case 'n':
            out += len == 1 ? QString::number(p.minute) : datyPad(p.minute, 2);
            break;
        case 'y':
            out += len <= 2 ? datyPad(p.date.year() % 100, 2) : datyPad(p.date.year(), 4);
            break;
        case 'h':
            out += len == 1 ? QString::number(p.hour) : datyPad(p.hour, 2);
            break;
        case 's':
            out += len == 1 ? QString::number(p.second) : datyPad(p.second, 2);
            break;
        case 'z':
            out += len >= 3 ? datyPad(p.msec, 3) : QString::number(p.msec);
            break;
        default:
            // A letter with no meaning here is copied with its whole run, in its original case.
            out += fmt.mid(i, len);
            break;
        }
        // "m" after an hour is at most two letters of minutes; a longer run is a month.
        i += (token == QLatin1Char('n') || token == QLatin1Char('h') || token == QLatin1Char('s')) ? std::min(len, 2)
             : token == QLatin1Char('z') ? (len >= 3 ? 3 : 1)
             : len;
    }
    return out;
}

// Whole months or years of a day count: a fraction below 0.1 or above 0.8 rounds, between
// them it is cut off.
int64_t datyRoundPeriods(double x)
{
    const double frac = x - std::trunc(x);
    // For 55 days, 55 / 30 = 1.83 becomes 2 months; for 45 days, 1.5 stays at 1.
    if (frac < 0.1 || frac > 0.8)
        return RoundHalfUp(x);
    return int64_t(std::trunc(x));
}

// "miesiąc" alone for one, else the count and the noun.
QString datyPeriodCount(int64_t count, const char* one, const char* few, const char* many)
{
    return count == 1 ? QString::fromUtf8(one) : datyCounted(count, one, few, many);
}

QString datyJoin(const QStringList& parts) { return parts.join(QLatin1Char(' ')); }

} // namespace

QString MonthNames(int Month)
{
    // The empty entry at index 0 lets the month number index the table directly.
    static const char* const names[] = {"", "styczeń", "luty", "marzec", "kwiecień", "maj", "czerwiec",
                                        "lipiec", "sierpień", "wrzesień", "październik", "listopad", "grudzień"};
    return Month >= 1 && Month <= 12 ? QString::fromUtf8(names[Month]) : QString();
}

QString MonthNamesGen(int Month)
{
    static const char* const names[] = {"", "stycznia", "lutego", "marca", "kwietnia", "maja", "czerwca",
                                        "lipca", "sierpnia", "września", "października", "listopada", "grudnia"};
    return Month >= 1 && Month <= 12 ? QString::fromUtf8(names[Month]) : QString();
}

QString WeekdayNames(int Day)
{
    static const char* const names[] = {"", "poniedziałek", "wtorek", "środa", "czwartek", "piątek", "sobota", "niedziela"};
    return Day >= 1 && Day <= 7 ? QString::fromUtf8(names[Day]) : QString();
}

QString FormatDatePL(const QString& Fmt, TDateTime D)
{
    if (Fmt.isEmpty())
        return {};
    const DatyParts p = datySplit(D);
    QString month = MonthNamesGen(p.date.month());
    // A date outside the calendar has no month name, and the dashes make that visible in the text.
    if (month.isEmpty())
        month = QStringLiteral("-----");
    QString fmt = Fmt;
    // The quotes keep datyFormat from reading the letters of the name as tokens. For 15 May 2024
    // the format d mmmmm yyyy carries the quoted word maja and ends as "15 maja 2024". Left in
    // place, five letters m would give the nominative instead.
    fmt.replace(QStringLiteral("mmmmm"), QLatin1Char('"') + month + QLatin1Char('"'), Qt::CaseInsensitive);
    return datyFormat(fmt, p);
}

QString DateTimeText(int Flags, TDateTime D)
{
    if (D == 0)
        return {};
    QString fmt;
    // Flag 1 asks for the time outright, flag 8 only when the rounded time is not zero. Flags 2
    // and 16 merely choose among the formats with time, so without 1 or 8 they change nothing.
    if (!(Flags & 1) && (!(Flags & 8) || !datyHasTime(D)))
        fmt = QStringLiteral("d-mm-yyyy");
    else if (!(Flags & 2))
        fmt = QStringLiteral("dd-mm-yyyy hh:mm");
    else if (Flags & 16)
        fmt = QStringLiteral("dd-mm-yyyy hh:mm:ss.zzz");
    else
        fmt = QStringLiteral("dd-mm-yyyy hh:mm:ss");
    QString text = datyFormat(fmt, datySplit(D));
    // For 5 March 2024, 8:30, flags 5 give "050320240830", while flags 4 give "5032024", because
    // the format without time does not pad the day.
    if (Flags & 4) {
        QString digits;
        for (QChar c : text)
            if (c.isDigit()) digits += c;
        text = digits;
    }
    return text;
}

QString DateTextNZ(TDateTime D) { return DateTimeText(0, D); }

QString IsoDateText(TDateTime D) { return D == 0 ? QString() : FormatDatePL(QStringLiteral("yyyy-mm-dd"), D); }

QString LongDateText(TDateTime D)
{
    return D == 0 ? QString() : FormatDatePL(QStringLiteral("dddd, d mmmmm yyyy"), D).toLower();
}

QString LongDateTimeText(TDateTime D)
{
    return D == 0 ? QString() : FormatDatePL(QStringLiteral("dddd, d mmmmm yyyy, h:mm"), D).toLower();
}

QString DayMonthYearText(TDateTime D)
{
    return D == 0 ? QString() : FormatDatePL(QStringLiteral("d mmmmm yyyy"), D).toLower();
}

QString MonthYearText(TDateTime D)
{
    if (D == 0)
        return {};
    const QDate d = datySplit(D).date;
    // The month stands without a day, so it takes the nominative: "maj 2024" beside "15 maja
    // 2024".
    return MonthNames(d.month()) + QLatin1Char(' ') + QString::number(d.year());
}

QString WeekdayName(TDateTime D) { return D == 0 ? QString() : WeekdayNames(datySplit(D).date.dayOfWeek()); }

QString LocaleDateText(bool Short, TDateTime D)
{
    if (D == 0)
        return {};
    // the program speaks Polish whatever the system's locale: no "17 Dec 2026" under C or English
    return QLocale(QLocale::Polish, QLocale::Poland).toString(datySplit(D).date, Short ? QLocale::ShortFormat : QLocale::LongFormat);
}

QString ShortTimeText(TDateTime D)
{
    const DatyParts p = datySplit(D);
    // Midnight is taken as a missing time here and in TimeHHMMText; TimeOfDayText writes it out as
    // long as D is not 0.
    if (p.timeMs == 0)
        return {};
    return datyFormat(p.timeMs < 1000 ? QStringLiteral("h:mm") : QStringLiteral("h:mm:ss"), p);
}

QString TimeHHMMText(TDateTime D)
{
    const DatyParts p = datySplit(D);
    return p.timeMs == 0 ? QString() : datyPad(p.hour, 2) + QLatin1Char(':') + datyPad(p.minute, 2);
}

QString TimeOfDayText(bool HHMMOnly, TDateTime D)
{
    if (D == 0)
        return {};
    return datyFormat(HHMMOnly ? QStringLiteral("hh:mm") : QStringLiteral("hh:mm:ss"), datySplit(D));
}

QString HHMMText(int N)
{
    // N carries hours times 100 plus minutes, so 905 gives "9:05".
    return QString::number(N / 100) + QLatin1Char(':') + datyPad(N % 100, 2);
}

QString UtcStampText(TDateTime D)
{
    if (D == 0)
        return {};
    // The Z has to be quoted, since a bare z stands for milliseconds in datyFormat.
    return datyFormat(QStringLiteral("yyyymmdd\"T\"hhnnss\"Z\""), datySplit(LocalToUtc(D)));
}

QString SqlDateLiteral(bool WithTime, TDateTime D)
{
    if (D == 0)
        return {};
    const DatyParts p = datySplit(D);
    // The month comes first in this form: 15 May 2024 is #5/15/2024#.
    if (!WithTime)
        return QStringLiteral("#%1/%2/%3#").arg(p.date.month()).arg(p.date.day()).arg(p.date.year());
    // Only digits and separators go in, so the literal needs no escaping beyond its quotes.
    return QLatin1Char('\'') + datyFormat(QStringLiteral("yyyy-mm-dd hh:nn:ss"), p) + QLatin1Char('\'');
}

QString DateTextOpt(bool Plain, bool Iso, TDateTime D)
{
    // The marked-up variant highlights dates with a fixed notice of 14 days.
    if (!Plain)
        return DueDateHtml(14, Iso, D);
    return Iso ? IsoDateText(D) : DateTimeText(0, D);
}

QString DueDateHtml(int Days, bool Iso, TDateTime D)
{
    const QString text = Iso ? IsoDateText(D) : DateTimeText(0, D);
    if (D == 0)
        return text;
    const double today = Date();
    const double day = std::trunc(D);
    if (day < today)
        return QStringLiteral("<font color=\"#A61A32\"><b>") + text + QStringLiteral("</b></font>");
    // The comparison is strict: with Days = 14 a date 13 days ahead is still highlighted and one
    // 14 days ahead is plain. Past dates have already left through the branch above.
    if (day - Days < today)
        return QStringLiteral("<font color=\"clNavy\"><b>") + text + QStringLiteral("</b></font>");
    return text;
}

QString RelativeDaysText(bool WithDirection, TDateTime D, TDateTime Base)
{
    if (D == 0 || Base == 0)
        return {};
    // a day outside the calendar (a damaged record) has no distance to tell
    if (!DateTimeToQDate(D).isValid() || !DateTimeToQDate(Base).isValid())
        return {};
    // Both moments lose their clock time before the subtraction, so 23:00 yesterday seen from 1:00
    // today is one day, "wczoraj", although two hours have passed.
    const int64_t v = int64_t(std::trunc(D)) - int64_t(std::trunc(Base));
    const int64_t e = std::abs(v);
    QString text;
    // Each branch begins where the one before it ends, so the order matters. From 32 days the text
    // counts months of 30 days, from 701 days years of 365: 55 days give "2 miesiące", 365 days
    // "12 miesięcy", 701 days "2 lata".
    if (e == 0) text = QStringLiteral("dziś");
    else if (e == 1) text = v < 0 ? QStringLiteral("wczoraj") : QStringLiteral("jutro");
    else if (e == 2) text = v < 0 ? QStringLiteral("przedwczoraj") : QStringLiteral("pojutrze");
    else if (e <= 4) text = QStringLiteral("%1 dni").arg(e);
    else if (e <= 10) text = QStringLiteral("tydzień");
    else if (e <= 17) text = QStringLiteral("2 tygodnie");
    else if (e <= 25) text = QStringLiteral("3 tygodnie");
    else if (e <= 31) text = QStringLiteral("miesiąc");
    else if (e <= 365) text = datyPeriodCount(datyRoundPeriods(e / 30.0), "miesiąc", "miesiące", "miesięcy");
    else if (e <= 511) text = QStringLiteral("ponad rok");
    else if (e <= 700) text = QStringLiteral("półtora roku");
    else text = datyPeriodCount(datyRoundPeriods(e / 365.0), "rok", "lata", "lat");
    // Up to two days the word itself tells past from future, so the direction is added from three
    // days on.
    if (WithDirection) {
        if (v < -2) text += QStringLiteral(" temu");
        else if (v > 2) text.prepend(QStringLiteral("za "));
    }
    return text;
}

QString RelativeDayText(TDateTime D) { return RelativeDaysText(false, D, Date()); }

QString ElapsedText(int Mode, TDateTime D)
{
    QString text = RelativeDaysText(true, D, Date());
    const TDateTime now = Now();
    // The clock distance replaces the day text just for a moment earlier today that has a time. A
    // future moment, another day or mode 0 keeps the wording in days.
    if (Mode == 0 || D == 0 || std::trunc(D) != std::trunc(now) || !datyHasTime(D) || D > now)
        return text;
    const qint64 ms = std::llround((now - D) * double(kDatyMsPerDay));
    const int64_t h = ms / 3600000, m = ms / 60000 % 60, s = ms / 1000 % 60;
    QStringList parts;
    if (h > 0)
        parts << datyCounted(h, "godzina", "godziny", "godzin");
    // Mode 2 gets finer as the moment gets closer: minutes below two hours, seconds below one
    // minute. So 65 minutes give "1 godzina, 5 minut temu", and 3 hours 5 minutes give "3 godziny
    // temu".
    if (Mode == 2) {
        if (h < 2 && m > 0)
            parts << datyCounted(m, "minuta", "minuty", "minut");
        if (h == 0 && m == 0 && s > 0)
            parts << datyCounted(s, "sekunda", "sekundy", "sekund");
    }
    // The list is empty for less than a second in mode 2, and for less than an hour in the other
    // modes that get this far.
    return parts.isEmpty() ? QStringLiteral("przed chwilą") : parts.join(QStringLiteral(", ")) + QStringLiteral(" temu");
}

QString DateRangeText(TDateTime From, TDateTime To)
{
    if (From == 0 && To == 0)
        return {};
    if (IsSameDay(From, To))
        return LongDateText(From);
    return LongDateText(From) + QStringLiteral(" - ") + LongDateText(To);
}

QString PeriodText(bool Smart, TDateTime From, TDateTime To)
{
    if (From == 0 && To == 0)
        return {};
    const QDate f = datySplit(From).date, t = datySplit(To).date;
    if (f == t)
        return LongDateText(From);
    // A short name is used when both ends fit a period exactly; one day off at either end falls
    // through to the "od ... do" texts. An open end, given as 0, skips these names too.
    if (Smart && From != 0 && To != 0) {
        // Monday to the following Sunday. 30 December 2024 to 5 January 2025 gives "1. tydzień
        // 2025".
        if (f.dayOfWeek() == 1 && f.addDays(6) == t) {
            // The week belongs to the ISO week-year, which differs from the calendar year
            // around New Year.
            int weekYear = 0;
            const int week = f.weekNumber(&weekYear);
            return QStringLiteral("%1. tydzień %2").arg(week).arg(weekYear);
        }
        if (f.day() == 1 && t == QDate(f.year(), f.month(), f.daysInMonth()))
            return MonthYearText(From);
        // Quarters begin in months 1, 4, 7 and 10, where (month - 1) % 3 is 0. For 1 April to 30
        // June 2024, 3 / 3 + 1 = 2 gives "II kw. 2024".
        if (f.day() == 1 && (f.month() - 1) % 3 == 0 && t == f.addMonths(3).addDays(-1))
            return datyJoin({IntToRoman((f.month() - 1) / 3 + 1), QStringLiteral("kw."), QString::number(f.year())});
        if (f.day() == 1 && f.month() == 1 && t == QDate(f.year(), 12, 31))
            return QStringLiteral("rok ") + QString::number(f.year());
    }
    // What both ends share is written once, after the second date: "od 3 do 15 maja 2024", and in
    // the next branch "od 3 maja do 15 czerwca 2024".
    if (f.year() == t.year() && f.month() == t.month())
        return datyJoin({QStringLiteral("od"), QString::number(f.day()), QStringLiteral("do"), DayMonthYearText(To)});
    if (f.year() == t.year())
        return datyJoin({QStringLiteral("od"), FormatDatePL(QStringLiteral("d mmmmm"), From), QStringLiteral("do"), DayMonthYearText(To)});
    return datyJoin({QStringLiteral("od"), DayMonthYearText(From), QStringLiteral("do"), DayMonthYearText(To)});
}

QString PeriodTextSmart(TDateTime From, TDateTime To) { return PeriodText(true, From, To); }

QString DurationText(int Mode, TDateTime Span)
{
    // The sign is dropped, so a span reads the same in both directions.
    const double span = std::fabs(Span);
    const int64_t days = int64_t(std::trunc(span));
    const double rest = span - double(days);
    QString text;
    auto dayWord = [](int64_t n) -> QString { return QString::number(n) + (n == 1 ? QStringLiteral(" dzień") : QStringLiteral(" dni")); };
    // Weeks begin above seven days: 10 days give "1 tydzień i 3 dni", while exactly 7 stay "7
    // dni".
    if (days > 7)
        text = datyCounted(days / 7, "tydzień", "tygodnie", "tygodni") + QStringLiteral(" i ") + dayWord(days % 7);
    else if (days >= 1)
        text = dayWord(days);
    // The days are already written; only the time under a day follows.
    if (days == 0)
        return TimeSpanText(Mode, rest);
    // TimeSpanText writes "0 sek." for an empty span, which would otherwise trail after whole
    // days.
    if (std::llround(rest * double(kDatyMsPerDay)) > 0) {
        const QString time = TimeSpanText(Mode, rest);
        if (!time.isEmpty())
            text += QStringLiteral(", ") + time;
    }
    return text;
}

QString TimeSpanText(int Mode, TDateTime Span)
{
    const double span = std::fabs(Span);
    const int64_t days = int64_t(std::trunc(span));
    const DatyParts p = datySplit(span - double(days));
    QStringList parts;
    if (days > 0)
        parts << QString::number(days) + (days == 1 ? QStringLiteral(" dzień") : QStringLiteral(" dni"));
    if (p.hour > 0)
        parts << QStringLiteral("%1 godz.").arg(p.hour);
    if (p.minute > 0)
        parts << QStringLiteral("%1 min.").arg(p.minute);
    const QString fraction = QStringLiteral("%1,%2 sek.").arg(p.second).arg(datyPad(p.msec, 3));
    const QString whole = QStringLiteral("%1 sek.").arg(p.second);
    // Seconds are written just for spans under an hour; from there on hours and minutes are
    // enough.
    if (days == 0 && p.hour == 0) {
        // Mode 0 is the brief form: 5 minutes 10 seconds give "5 min.", 2.5 seconds "2 sek.", and
        // 1.5 seconds, being under two, "1,500 sek.".
        if (Mode == 0) {
            // Seconds only when nothing larger was written.
            if (p.minute == 0)
                parts << (p.second >= 2 || p.msec == 0 ? whole : fraction);
        } else if (p.msec > 0) {
            // The other modes keep the seconds beside the minutes, as in "5 min. 10,250 sek.". The
            // last branch also covers a zero span, so the text does not come out empty.
            parts << fraction;
        } else if (p.second > 0 || p.minute == 0) {
            parts << whole;
        }
    }
    return parts.join(QLatin1Char(' '));
}

TTimeRec DecodeTimeRec(TDateTime D)
{
    // No date yields a record of zeros, the same as midnight, so HourOfTime and MinuteOfTime
    // cannot tell the two apart.
    if (D == 0)
        return {};
    const DatyParts p = datySplit(D);
    return TTimeRec{uint16_t(p.hour), uint16_t(p.minute), uint16_t(p.second), uint16_t(p.msec)};
}

int HourOfTime(TDateTime D) { return DecodeTimeRec(D).Hour; }

int MinuteOfTime(TDateTime D) { return DecodeTimeRec(D).Minute; }
