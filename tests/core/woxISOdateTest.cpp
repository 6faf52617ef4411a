#include "core/woxISOdate.h"

#include "CoreTestSupport.h"
#include "CoreTimeZone.h"
#include "platform/Clock.h"

#include <gtest/gtest.h>

namespace {

// Equal to the millisecond.
void expectMoment(TDateTime actual, TDateTime expected, const QString& what)
{
    EXPECT_NEAR(actual, expected, 0.5 / 86400000.0) << qPrintable(what);
}

class IsoInWarsaw : public ::testing::Test {
protected:
    ScopedTimeZone zone{"Europe/Warsaw"};
};

} // namespace

TEST(IsoWriter, LocalTextsWithoutZone)
{
    struct Case { int flags; TDateTime d; const char* text; } cases[] = {
        {0, at(2024, 5, 15, 10, 30), "2024-05-15T10:30:00"},
        {0, at(2024, 5, 15), "2024-05-15"},
        {1, at(2024, 5, 15), "2024-05-15T00:00:00"},
        {2, at(2024, 5, 15, 10, 30, 0, 250), "2024-05-15T10:30:00.250"},
        {4, at(2024, 5, 15, 10, 30), "2024-05-15T103000"},
        {0, 0.5, "T12:00:00"},
        {0, 0, ""},
        {0, -1, ""},
        {0, at(2099, 12, 31), "2099-12-31"},
        {0, at(2099, 12, 31, 0, 0, 1), ""},
        {0, at(2024, 5, 15, 23, 59, 59, 999) + 0.0000000001, "2024-05-15T23:59:59"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(DateTimeToISO(c.flags, c.d), QString::fromLatin1(c.text)) << c.text;
}

TEST_F(IsoInWarsaw, ZonesConvertWithTheOffsetOfThatMoment)
{
    // Summer (UTC+2) and winter (UTC+1) moments read on any day of the year give the same
    // local time: the offset is that of the moment, not of today.
    for (const QDateTime& today : {QDateTime(QDate(2024, 1, 10), QTime(9, 0)), QDateTime(QDate(2024, 7, 10), QTime(9, 0))}) {
        platform::Clock::setFixed(today);
        struct Case { const char* text; TDateTime local; } cases[] = {
            {"2024-05-15T10:30:00Z", at(2024, 5, 15, 12, 30)},
            {"2024-01-15T10:30:00Z", at(2024, 1, 15, 11, 30)},
            {"2024-05-15T10:30:00+02:00", at(2024, 5, 15, 10, 30)},
            {"2024-01-15T10:30:00-05:00", at(2024, 1, 15, 16, 30)},
            {"2024-03-31T00:30:00Z", at(2024, 3, 31, 1, 30)},    // just before the clocks go forward
            {"2024-03-31T01:30:00Z", at(2024, 3, 31, 3, 30)},    // just after
            {"2024-10-27T00:30:00Z", at(2024, 10, 27, 2, 30)},   // the first 02:30 of the autumn night
            {"2024-10-27T01:30:00Z", at(2024, 10, 27, 2, 30)},   // the second one
        };
        for (const auto& c : cases)
            expectMoment(ISOToDateTime(QString::fromLatin1(c.text)), c.local, QString::fromLatin1(c.text));
    }
    platform::Clock::reset();
}

TEST_F(IsoInWarsaw, RecordHoldsUtcAndLocalValues)
{
    TIsoDateTimeRec rec;
    ParseIsoDateTime("2024-05-15T10:30:00.5+02:00", rec);
    ASSERT_TRUE(rec.Ok);
    EXPECT_TRUE(rec.TimePart.Zone.Ok);
    EXPECT_FALSE(rec.TimePart.Zone.IsUTC);
    EXPECT_EQ(rec.TimePart.Zone.OffsetHours, 2);
    EXPECT_EQ(rec.TimePart.MSec, 500);
    expectMoment(rec.UtcValue, at(2024, 5, 15, 8, 30, 0, 500), "utc");
    expectMoment(rec.LocalValue, at(2024, 5, 15, 10, 30, 0, 500), "local");

    ParseIsoDateTime("2024-01-15T10:30:00", rec);   // no zone: local time
    ASSERT_TRUE(rec.Ok);
    expectMoment(rec.LocalValue, at(2024, 1, 15, 10, 30), "local");
    expectMoment(rec.UtcValue, at(2024, 1, 15, 9, 30), "utc in winter");
    ParseIsoDateTime("2024-07-15T10:30:00", rec);
    expectMoment(rec.UtcValue, at(2024, 7, 15, 8, 30), "utc in summer");

    ParseIsoDateTime("2024-07-15", rec);
    EXPECT_TRUE(rec.Ok);
    ParseIsoDateTime("15-07-2024", rec);
    EXPECT_FALSE(rec.Ok);
    ParseIsoDateTime("2024-7-1", rec);
    EXPECT_FALSE(rec.Ok);

    expectMoment(LocalToUtc(at(2024, 7, 1, 12)), at(2024, 7, 1, 10), "to utc");
    expectMoment(UtcToLocal(at(2024, 12, 1, 12)), at(2024, 12, 1, 13), "to local");
    // a UTC wall time that does not exist locally (the spring gap) still converts
    expectMoment(UtcToLocal(at(2024, 3, 31, 2, 30)), at(2024, 3, 31, 4, 30), "gap");
}

TEST_F(IsoInWarsaw, CurrentOffsetFollowsTheClock)
{
    platform::Clock::setFixed(QDateTime(QDate(2024, 7, 1), QTime(12, 0)));
    EXPECT_NEAR(LocalUtcOffset(), 2 / 24.0, 1e-12);
    platform::Clock::setFixed(QDateTime(QDate(2024, 1, 1), QTime(12, 0)));
    EXPECT_NEAR(LocalUtcOffset(), 1 / 24.0, 1e-12);
    platform::Clock::reset();
}

TEST(IsoReader, LocalTextsAndTheirErrors)
{
    struct Case { const char* text; TDateTime expected; } cases[] = {
        {"2024-05-15T10:30:00", at(2024, 5, 15, 10, 30)},
        {"2024-05-15", at(2024, 5, 15)},
        {"2024-05-15T10:30:00.5", at(2024, 5, 15, 10, 30, 0, 500)},
        {"2024-05-15T10:30:00.123", at(2024, 5, 15, 10, 30, 0, 123)},
        {"2024-05-15T10:30", at(2024, 5, 15, 10, 30)},
        {"2024-05-15T25:00:00", 0},
        {"2024-05-15T10:60:00", 0},
        {"2024-02-30", 0},
        {"1899-12-31", 0},
        {"2024-5-15", 0},
        {"20240515", 0},
        {"", 0},
    };
    for (const auto& c : cases)
        expectMoment(ISOToDateTime(QString::fromLatin1(c.text)), c.expected, QString::fromLatin1(c.text));
}

TEST(IsoReader, PartsZonesAndStamps)
{
    TIsoTimePart t;
    ParseIsoTime("10:30:00,25", t);
    ASSERT_TRUE(t.Ok);
    EXPECT_EQ(t.MSec, 250);
    ParseIsoTime("10:30:00.9996", t);
    EXPECT_FALSE(t.Ok);   // a whole second after rounding
    ParseIsoTime("10:30:00Z", t);
    EXPECT_TRUE(t.Ok && t.Zone.Ok && t.Zone.IsUTC);
    ParseIsoTime("10:30:00-03:30", t);
    EXPECT_TRUE(t.Ok && t.Zone.Ok);
    EXPECT_NEAR(t.Zone.Offset, -3.5 / 24, 1e-12);
    ParseIsoTime("10:30", t);
    EXPECT_TRUE(t.Ok && t.Minute == 30 && t.Second == 0);
    ParseIsoTime("10:30:00+0200", t);
    EXPECT_FALSE(t.Ok);   // an offset that cannot be read is not ignored

    TIsoZonePart z;
    for (const char* bad : {"", "+2:00", "+02-00", "+0200", "+25:00", "X"}) {
        ParseIsoZone(QString::fromLatin1(bad), z);
        EXPECT_FALSE(z.Ok) << bad;
    }
    TIsoDatePart d;
    ParseIsoDate("2024-05-15", d);
    EXPECT_TRUE(d.Ok);
    EXPECT_EQ(d.Day, 15);
    ParseIsoDate("2024-05-15T", d);
    EXPECT_FALSE(d.Ok);

    expectMoment(CompactStampToDateTime("20240515103000.000000+120"), at(2024, 5, 15, 10, 30), "wmi");
    EXPECT_EQ(CompactStampToDateTime("20241315103000"), 0);
    EXPECT_EQ(CompactStampToDateTime(""), 0);

    TDateTime v = 0;
    EXPECT_TRUE(TryISODateTime("2024-05-15T10:30:00", v));
    expectMoment(v, at(2024, 5, 15, 10, 30), "try");
    EXPECT_FALSE(TryISODateTime("2024-05-15", v));
    EXPECT_FALSE(TryISODateTime("2024-05-15 10:30:00", v));
    EXPECT_FALSE(TryISODateTime("ABC-05-15T10:30:00", v));
    EXPECT_FALSE(TryISODateTime("2024-05-15T99:30:00", v));
}

TEST_F(IsoInWarsaw, InternetTimesAreUtc)
{
    expectMoment(InternetTimeToDateTime("Sun, 06 Nov 1994 08:49:37 GMT"), at(1994, 11, 6, 9, 49, 37), "rfc1123");
    expectMoment(InternetTimeToDateTime("Mon, 15 Jul 2024 08:00:00 +0200"), at(2024, 7, 15, 8), "offset");
    EXPECT_EQ(InternetTimeToDateTime(""), 0);
    EXPECT_EQ(InternetTimeToDateTime("Sun, 06 Foo 1994 08:49:37 GMT"), 0);
}
