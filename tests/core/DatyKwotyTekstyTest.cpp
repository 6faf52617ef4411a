// Dates, money and texts at their edges: ISO moments without seconds or with long fractions,
// negative halves of a grosz, the one-off day off of 2018, and replacements whose insertion
// forms the pattern again.
#include "core/woxISOdate.h"
#include "core/woxKalendarz.h"
#include "core/woxKonwersje.h"
#include "core/woxTeksty.h"

#include "CoreTestSupport.h"
#include "CoreTimeZone.h"

#include <QDateTime>
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>

namespace {

// A moment as a text to the millisecond, "0" for no moment.
QString dktMoment(TDateTime v)
{
    if (v == 0)
        return QStringLiteral("0");
    const QDate day = DateTimeToQDate(v);
    const qint64 ms = std::llround((v - QDateToDateTime(day)) * 86400000.0);
    return day.toString(QStringLiteral("yyyy-MM-dd ")) + QTime::fromMSecsSinceStartOfDay(int(ms)).toString(QStringLiteral("HH:mm:ss.zzz"));
}

QString dktIso(const char* text) { return dktMoment(ISOToDateTime(QString::fromLatin1(text))); }

QString dktGrosze(const char* amount) { return QString::number(CurrToGrosze(zl(amount))); }

QString dktWorking(int y, int m, int d)
{
    return IsWorkingDay(QDateToDateTime(QDate(y, m, d))) ? QStringLiteral("roboczy") : QStringLiteral("wolny");
}

// The text after the replacement and the number of replacements.
QString dktReplace(const QString& oldText, const QString& newText, const QString& text)
{
    QString t = text;
    const int n = ReplaceAllCount(oldText, newText, t);
    return u'[' + t + u"] " + QString::number(n);
}

struct DktCase {
    const char* what;
    std::function<QString()> actual;
    QString expected;
};

class DatyKwotyTeksty : public ::testing::Test {
protected:
    ScopedTimeZone zone{"Europe/Warsaw"};
};

} // namespace

TEST_F(DatyKwotyTeksty, Edges)
{
    const DktCase cases[] = {
        // ISO moments in Warsaw: hh:mm with a zone or an offset, fractions rounded once.
        {"hh:mm Z in summer", [] { return dktIso("2020-09-10T02:53Z"); }, "2020-09-10 04:53:00.000"},
        {"hh:mm +03:00 in winter", [] { return dktIso("2051-02-01T21:33+03:00"); }, "2051-02-01 19:33:00.000"},
        {"hh:mm -05:00", [] { return dktIso("2024-01-15T10:30-05:00"); }, "2024-01-15 16:30:00.000"},
        {"hh:mm local", [] { return dktIso("2024-05-15T10:30"); }, "2024-05-15 10:30:00.000"},
        {"hh:mm:ss +02:00", [] { return dktIso("2024-05-15T10:30:00+02:00"); }, "2024-05-15 10:30:00.000"},
        {"seven decimals", [] { return dktIso("2024-05-15T10:30:00.4454519"); }, "2024-05-15 10:30:00.445"},
        {"seven decimals Z", [] { return dktIso("2024-05-15T10:30:00.4454519Z"); }, "2024-05-15 12:30:00.445"},
        {"a half of a ms", [] { return dktIso("2024-05-15T10:30:00.4445"); }, "2024-05-15 10:30:00.445"},
        {"below a half", [] { return dktIso("2024-05-15T10:30:00.4444999"); }, "2024-05-15 10:30:00.444"},
        {"comma fraction", [] { return dktIso("2024-05-15T10:30:00,25+01:00"); }, "2024-05-15 11:30:00.250"},
        {"offset without colon", [] { return dktIso("2024-05-15T10:30+0200"); }, "0"},
        {"cut minutes", [] { return dktIso("2024-05-15T10:3"); }, "0"},
        {"hours only", [] { return dktIso("2024-05-15T10"); }, "0"},
        {"minute fraction", [] { return dktIso("2024-05-15T10:30.5"); }, "0"},
        {"empty fraction", [] { return dktIso("2024-05-15T10:30:00."); }, "0"},
        {"trailing text", [] { return dktIso("2024-05-15T10:30:00xyz"); }, "0"},
        {"unknown zone", [] { return dktIso("2024-05-15T10:30Q"); }, "0"},
        {"no colon", [] { return dktIso("2024-05-15T1030"); }, "0"},
        // Grosze: halves away from zero, as every money rounding.
        {"-0,005", [] { return dktGrosze("-0.005"); }, "-1"},
        {"0,005", [] { return dktGrosze("0.005"); }, "1"},
        {"-0,0049", [] { return dktGrosze("-0.0049"); }, "0"},
        {"-12,345", [] { return dktGrosze("-12.345"); }, "-1235"},
        {"-21 474 836,475", [] { return dktGrosze("-21474836.475"); }, "-2147483648"},
        // Days off.
        {"12.11.2018", [] { return dktWorking(2018, 11, 12); }, "wolny"},
        {"13.11.2018", [] { return dktWorking(2018, 11, 13); }, "roboczy"},
        {"12.11.2019", [] { return dktWorking(2019, 11, 12); }, "roboczy"},
        {"after 10.11.2018",
         [] { return dktMoment(NextWorkingDay(false, QDateToDateTime(QDate(2018, 11, 10)))); },
         "2018-11-13 00:00:00.000"},
        // Replacing: the search goes on from the inserted text.
        {"blanks collapse", [] { return dktReplace("  ", " ", "a    b"); }, "[a b] 3"},
        {"insertion forms the pattern", [] { return dktReplace("ab", "a", "abb"); }, "[a] 2"},
        {"new holds old: once", [] { return dktReplace("ab", "abab", "ab-AB"); }, "[abab-AB] 1"},
        {"new holds old, one letter", [] { return dktReplace("x", "xx", "xxx"); }, "[xxxx] 1"},
        {"re-casing", [] { return dktReplace("a", "A", "aAa"); }, "[AAA] 2"},
        {"deleting", [] { return dktReplace("ab", "", "aabb"); }, "[ab] 1"},
        {"html indent", [] { return dktReplace("<ind", " <", "<indind>"); }, "[  <>] 2"},
    };
    for (const DktCase& c : cases)
        EXPECT_EQ(c.actual(), c.expected) << c.what;
}

TEST_F(DatyKwotyTeksty, MinutesWithZoneFillTheRecord)
{
    TIsoDateTimeRec rec;
    ParseIsoDateTime("2020-09-10T02:53Z", rec);
    ASSERT_TRUE(rec.Ok);
    EXPECT_TRUE(rec.TimePart.Ok);
    EXPECT_EQ(rec.TimePart.Hour, 2);
    EXPECT_EQ(rec.TimePart.Minute, 53);
    EXPECT_TRUE(rec.TimePart.Zone.IsUTC);
    EXPECT_EQ(dktMoment(rec.UtcValue), QStringLiteral("2020-09-10 02:53:00.000"));

    ParseIsoDateTime("2051-02-01T21:33+03:00", rec);
    ASSERT_TRUE(rec.Ok);
    EXPECT_EQ(rec.TimePart.Second, 0);
    EXPECT_EQ(rec.TimePart.Zone.OffsetHours, 3);
    EXPECT_EQ(dktMoment(rec.UtcValue), QStringLiteral("2051-02-01 18:33:00.000"));

    // A written time that cannot be read is no moment, not the midnight of its day.
    ParseIsoDateTime("2020-09-10T02:5", rec);
    EXPECT_FALSE(rec.Ok);
}

// A day count read from a damaged record may be anything a double holds: only the years 1 to
// 9999 are dates, anything else (a year of millions, an infinity, NaN) converts to no date.
TEST_F(DatyKwotyTeksty, DayCountsBeyondTheCalendarAreNoDate)
{
    const struct {
        const char* what;
        TDateTime value;
        const char* date;   // nullptr: no date
    } cases[] = {
        {"the epoch", 0, "1899-12-30"},
        {"a time before the epoch keeps its day", -1.25, "1899-12-29"},
        {"the first day", -693593, "0001-01-01"},
        {"the last day, late", 2958465.99, "9999-12-31"},
        {"the day after the last", 2958466, nullptr},
        {"the day before the first", -693594, nullptr},
        {"a year of millions", 1e10, nullptr},
        {"beyond a whole day count", 4.2e185, nullptr},
        {"minus infinity", -std::numeric_limits<double>::infinity(), nullptr},
        {"not a number", std::numeric_limits<double>::quiet_NaN(), nullptr},
    };
    for (const auto& c : cases) {
        const QDate d = DateTimeToQDate(c.value);
        const QDateTime dt = DateTimeToQDateTime(c.value);
        if (c.date) {
            EXPECT_EQ(d.toString(Qt::ISODate), QString::fromLatin1(c.date)) << c.what;
            EXPECT_EQ(dt.date(), d) << c.what;
        } else {
            EXPECT_FALSE(d.isValid()) << c.what << " " << d.toString(Qt::ISODate).toStdString();
            EXPECT_FALSE(dt.isValid()) << c.what;
        }
    }
}
