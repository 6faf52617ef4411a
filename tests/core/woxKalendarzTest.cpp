#include "core/woxKalendarz.h"

#include "CoreTestSupport.h"

#include <gtest/gtest.h>

#include <set>

namespace {

TDateTime day(int y, int m, int d) { return QDateToDateTime(QDate(y, m, d)); }

QDate dateOf(TDateTime t) { return DateTimeToQDate(t); }

} // namespace

TEST(PublicHolidays, TheStatuteListFor2024To2027)
{
    // Days free from work by the statute, Easter-dependent ones included; 24 December since 2025.
    const std::map<int, std::vector<QDate>> statute = {
        {2024, {{2024, 1, 1}, {2024, 1, 6}, {2024, 3, 31}, {2024, 4, 1}, {2024, 5, 1}, {2024, 5, 3}, {2024, 5, 19},
                {2024, 5, 30}, {2024, 8, 15}, {2024, 11, 1}, {2024, 11, 11}, {2024, 12, 25}, {2024, 12, 26}}},
        {2025, {{2025, 1, 1}, {2025, 1, 6}, {2025, 4, 20}, {2025, 4, 21}, {2025, 5, 1}, {2025, 5, 3}, {2025, 6, 8},
                {2025, 6, 19}, {2025, 8, 15}, {2025, 11, 1}, {2025, 11, 11}, {2025, 12, 24}, {2025, 12, 25},
                {2025, 12, 26}}},
        {2026, {{2026, 1, 1}, {2026, 1, 6}, {2026, 4, 5}, {2026, 4, 6}, {2026, 5, 1}, {2026, 5, 3}, {2026, 5, 24},
                {2026, 6, 4}, {2026, 8, 15}, {2026, 11, 1}, {2026, 11, 11}, {2026, 12, 24}, {2026, 12, 25},
                {2026, 12, 26}}},
        {2027, {{2027, 1, 1}, {2027, 1, 6}, {2027, 3, 28}, {2027, 3, 29}, {2027, 5, 1}, {2027, 5, 3}, {2027, 5, 16},
                {2027, 5, 27}, {2027, 8, 15}, {2027, 11, 1}, {2027, 11, 11}, {2027, 12, 24}, {2027, 12, 25},
                {2027, 12, 26}}},
    };
    for (const auto& [year, expected] : statute) {
        std::vector<QDate> found;
        for (QDate d(year, 1, 1); d.year() == year; d = d.addDays(1))
            if (IsPublicHoliday(QDateToDateTime(d)))
                found.push_back(d);
        EXPECT_EQ(found, expected) << year;
    }
}

TEST(PublicHolidays, AnyYearNotOnlyAFixedRange)
{
    EXPECT_TRUE(IsPublicHoliday(day(2035, 1, 1)));
    EXPECT_TRUE(IsPublicHoliday(day(2019, 4, 22)));   // Easter Monday
    EXPECT_TRUE(IsPublicHoliday(day(2040, 4, 2)));    // Easter Monday 2040
    EXPECT_TRUE(IsPublicHoliday(day(2027, 5, 3) + 0.75));
    EXPECT_FALSE(IsPublicHoliday(0));
    struct Case { int year, month, day; } easter[] = {
        {2000, 4, 23}, {2008, 3, 23}, {2011, 4, 24}, {2038, 4, 25}, {2285, 3, 22}, {1818, 3, 22}};
    for (const auto& e : easter)
        EXPECT_EQ(EasterSunday(e.year), QDate(e.year, e.month, e.day)) << e.year;
}

TEST(WorkingDays, NextAndPreviousSkipHolidaysAndWeekends)
{
    EXPECT_EQ(dateOf(NextWorkingDay(false, day(2026, 5, 2))), QDate(2026, 5, 4));
    EXPECT_EQ(dateOf(NextWorkingDay(true, day(2026, 5, 2))), QDate(2026, 5, 2));
    EXPECT_EQ(dateOf(NextWorkingDay(false, day(2026, 5, 5))), QDate(2026, 5, 5));
    EXPECT_EQ(dateOf(NextWorkingDay(false, day(2025, 12, 24))), QDate(2025, 12, 29));
    EXPECT_EQ(dateOf(PrevWorkingDay(day(2026, 4, 7))), QDate(2026, 4, 3));
    EXPECT_EQ(dateOf(PrevWorkingDay(day(2026, 12, 28))), QDate(2026, 12, 23));
    EXPECT_THROW(PrevWorkingDay(1), Exception);
    EXPECT_TRUE(IsWorkingDay(day(2024, 12, 24)));
    EXPECT_FALSE(IsWorkingDay(day(2025, 12, 24)));
    EXPECT_TRUE(IsSaturday(day(2026, 5, 2)));
    EXPECT_TRUE(IsSunday(day(2026, 5, 3)));
}

TEST(MonthFacts, GregorianLeapYears)
{
    struct Case { int a, b, days; } cases[] = {
        {2, 1900, 28}, {2, 2000, 29}, {2, 2023, 28}, {2, 2024, 29}, {2, 2100, 28}, {4, 2024, 30}, {0, 2024, 0},
        {13, 2024, 0}, {2024, 2, 29}, {1900, 2, 28}, {2023, 12, 31},
    };
    for (const auto& c : cases)
        EXPECT_EQ(DaysInMonth(c.a, c.b), c.days) << c.a << " " << c.b;
    EXPECT_THROW(DaysInMonth(2024, 13), Exception);
    EXPECT_EQ(DaysInYear(1900), 365);
    EXPECT_EQ(DaysInYear(2000), 366);
    EXPECT_EQ(DaysInYear(2100), 365);
    EXPECT_EQ(DayOfYearOf(1, 3, 2100), 60);
    EXPECT_EQ(DayOfYearOf(1, 3, 2024), 61);
    EXPECT_EQ(DayOfYearOf(31, 12, 2000), 366);
    EXPECT_EQ(DayOfYearOf(1, 13, 2000), 0);
    // agrees with the calendar for every day of several years
    for (int y : {1900, 2000, 2023, 2024, 2100})
        for (QDate d(y, 1, 1); d.year() == y; d = d.addDays(1))
            ASSERT_EQ(DayOfYearOf(d.day(), d.month(), y), d.dayOfYear()) << qPrintable(d.toString());
}

TEST(PeriodBounds, WeeksMonthsQuartersYears)
{
    const TDateTime d = day(2024, 5, 15) + 0.5;   // a Wednesday afternoon
    EXPECT_EQ(DayOfWeekMondayFirst(d), 3);
    EXPECT_EQ(QuarterOf(d), 2);
    EXPECT_EQ(dateOf(StartOfWeek(d)), QDate(2024, 5, 13));
    EXPECT_EQ(dateOf(EndOfWeek(d)), QDate(2024, 5, 19));
    EXPECT_EQ(dateOf(StartOfWeek(day(2024, 5, 19))), QDate(2024, 5, 13));   // Sunday ends the week
    EXPECT_EQ(dateOf(StartOfMonth(d)), QDate(2024, 5, 1));
    EXPECT_EQ(dateOf(EndOfMonth(day(2024, 2, 10))), QDate(2024, 2, 29));
    EXPECT_EQ(dateOf(StartOfQuarter(d)), QDate(2024, 4, 1));
    EXPECT_EQ(dateOf(EndOfQuarter(d)), QDate(2024, 6, 30));
    EXPECT_EQ(dateOf(EndOfQuarter(day(2024, 11, 3))), QDate(2024, 12, 31));
    EXPECT_EQ(dateOf(StartOfYear(d)), QDate(2024, 1, 1));
    EXPECT_EQ(dateOf(EndOfYear(d)), QDate(2024, 12, 31));
    EXPECT_EQ(StartOfMonth(0), 0);

    EXPECT_TRUE(IsSameDay(d, day(2024, 5, 15)));
    EXPECT_TRUE(IsSameWeek(day(2024, 12, 30), day(2025, 1, 5)));
    EXPECT_FALSE(IsSameWeek(day(2024, 5, 19), day(2024, 5, 20)));
    EXPECT_TRUE(IsSameMonth(day(2024, 5, 1), day(2024, 5, 31)));
    EXPECT_FALSE(IsSameMonth(day(2024, 5, 1), day(2023, 5, 1)));
    EXPECT_TRUE(IsSameQuarter(day(2024, 4, 1), day(2024, 6, 30)));
    EXPECT_FALSE(IsSameQuarter(day(2024, 3, 31), day(2024, 4, 1)));
    EXPECT_TRUE(IsSamePeriod(true, day(2024, 4, 1), day(2024, 6, 30)));
    EXPECT_FALSE(IsSamePeriod(false, day(2024, 4, 1), day(2024, 6, 30)));
    EXPECT_FALSE(IsSameYear(0, 0));
}

TEST(Stepping, MonthEndsStayMonthEndsAndWeeksSkipHolidays)
{
    struct Case { QDate from; int n; QDate to; } cases[] = {
        {{2024, 1, 31}, 1, {2024, 2, 29}}, {{2023, 2, 28}, 1, {2023, 3, 31}}, {{2024, 1, 30}, 1, {2024, 2, 29}},
        {{2024, 1, 15}, 1, {2024, 2, 15}}, {{2024, 3, 31}, -1, {2024, 2, 29}}, {{2024, 1, 15}, -1, {2023, 12, 15}},
        {{2024, 11, 15}, 14, {2026, 1, 15}}, {{2024, 1, 15}, -25, {2021, 12, 15}}, {{2024, 1, 29}, 1, {2024, 2, 29}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(dateOf(AddMonths(c.n, QDateToDateTime(c.from))), c.to) << qPrintable(c.from.toString()) << " " << c.n;
    EXPECT_DOUBLE_EQ(AddMonths(1, day(2024, 1, 15) + 0.25) - day(2024, 2, 15), 0.25);   // time kept

    EXPECT_EQ(AddWeeks(-3, false, day(2026, 5, 20)), day(2026, 5, 20) - 21);
    EXPECT_EQ(dateOf(AddWeeks(1, true, day(2026, 3, 29))), QDate(2026, 4, 12));
    EXPECT_EQ(dateOf(AddWeeks(-1, true, day(2026, 4, 12))), QDate(2026, 3, 29));
    EXPECT_EQ(dateOf(AddWeeks(1, false, day(2026, 3, 29))), QDate(2026, 4, 5));
}

TEST(TimeValues, ClockTimesAndSpans)
{
    EXPECT_NEAR(HHMMToTime(1430), (14 * 60 + 30) / 1440.0, 1e-12);
    EXPECT_NEAR(HHMMToTime(-2575), (23 * 60 + 59) / 1440.0, 1e-12);
    EXPECT_EQ(HHMMToTime(0), 0);
    EXPECT_EQ(TimeToHHMM(day(2024, 5, 15) + HHMMToTime(905)), 905);
    EXPECT_EQ(TimeToHHMM(HHMMToTime(2359)), 2359);
    EXPECT_NEAR(SecondsToTime(3725), (3600 + 120 + 5) / 86400.0, 1e-12);
    EXPECT_EQ(SecondsToTime(0), 0);
    EXPECT_EQ(DateTimeToMinutes(-1.5), -2160);
    EXPECT_EQ(DateTimeToMSecs(0.5 / 86400), 500);
    EXPECT_EQ(DateTimeToSeconds(2 + 1.0 / 24), 2 * 86400 + 3600);
    EXPECT_EQ(DateTimeToSeconds(1.0 / 86400 * 59.9999999), 60);   // float noise does not lose a second
}

TEST(DateReaders, TypedDatesInTheirUsualForms)
{
    const TDateTime may15 = day(2024, 5, 15);
    struct Case { const char* text; TDateTime expected; } cases[] = {
        {"15-05-2024", may15}, {"15.05.2024", may15}, {"2024/05/15", may15}, {"2024-05-15", may15},
        {"2024-05-15T10:30:00", may15}, {"15-05-2024 10:30:00", may15}, {"15-5-2024", may15},
        {"15-5-24", 0}, {"31-04-2024", 0}, {"2024-13-01", 0}, {"", 0}, {"0", 0}, {"15052024", 0},
        {"15-05.2024", 0}, {"1900-01-01", 0}, {"29.02.2023", 0}, {"29.02.2024", day(2024, 2, 29)},
        {"2024-05-15t10:30:00", 0},   // a lower-case t only: the whole text is no date
    };
    for (const auto& c : cases)
        EXPECT_EQ(TextToDate(QString::fromLatin1(c.text)), c.expected) << c.text;
}

TEST(DateReaders, TimesAndDateTimes)
{
    EXPECT_NEAR(StrToTimeDef("9:30", -1), 9.5 / 24, 1e-12);
    EXPECT_NEAR(StrToTimeDef("09:30:15", -1), (9 * 3600 + 30 * 60 + 15) / 86400.0, 1e-12);
    for (const char* bad : {"9:3", "24:00", "930", "12:60", "12:30:5", "ab:cd", ""})
        EXPECT_EQ(StrToTimeDef(QString::fromLatin1(bad), -1), -1) << bad;
    EXPECT_TRUE(IsTimeText("23:59:59"));
    EXPECT_TRUE(IsDateText("15.05.2024"));
    EXPECT_TRUE(IsDateTimeText("15.05.2024 10:30:00.123"));
    EXPECT_TRUE(IsDateTimeText("15.05.2024"));
    EXPECT_FALSE(IsDateTimeText("15.05.2024 10:30 x"));
    EXPECT_FALSE(IsDateTimeText("15.05.2024 25:30"));
}
