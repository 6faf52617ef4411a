#include "core/woxOkresy.h"

#include "core/woxTypes.h"
#include "platform/Clock.h"

#include <QProcess>
#include <gtest/gtest.h>

namespace {

TDateTime okresyD(int y, int m, int d) { return EncodeDateTime(y, m, d); }

struct OkresyToday : ::testing::Test {
    void SetUp() override
    {
        platform::Clock::setFixed(QDateTime(QDate(2026, 12, 12), QTime(10, 30)));
        EarliestYear = 0;
    }
    void TearDown() override
    {
        platform::Clock::reset();
        EarliestYear = 0;
    }
};

} // namespace

TEST_F(OkresyToday, FilterBoundsFollowTheClock)
{
    EXPECT_EQ(EarliestFilterDate(), okresyD(2016, 1, 1));
    EXPECT_EQ(EarliestYear, 2016);
    EXPECT_EQ(LatestFilterDate(), okresyD(2027, 12, 31));
}

// The week and its year must agree with the system's own ISO calendar, above all around New
// Year where the calendar year and the week-year part.
TEST(Okresy, IsoWeekAgreesWithDateCommand)
{
    const QDate days[] = {{2025, 12, 28}, {2025, 12, 29}, {2026, 1, 1},   {2026, 1, 4},  {2026, 1, 5},
                          {2026, 12, 27}, {2026, 12, 28}, {2026, 12, 31}, {2027, 1, 3},  {2027, 1, 4},
                          {2020, 12, 31}, {2021, 1, 3},   {2021, 1, 4},   {2015, 12, 31}, {2016, 1, 3},
                          {2024, 12, 30}, {2026, 6, 15}};
    for (const QDate& day : days) {
        QProcess p;
        p.start(QStringLiteral("date"), {QStringLiteral("-d"), day.toString(Qt::ISODate), QStringLiteral("+%G-%V")});
        ASSERT_TRUE(p.waitForFinished(5000));
        const QString expected = QString::fromLatin1(p.readAllStandardOutput()).trimmed();
        const TDateTime d = QDateToDateTime(day);
        const QString ours = QStringLiteral("%1-%2").arg(WeekYearOf(d)).arg(WeekOfYear(d), 2, 10, QLatin1Char('0'));
        EXPECT_EQ(ours, expected) << day.toString(Qt::ISODate).toStdString();
    }
}

TEST(Okresy, CaptionsOfEveryKind)
{
    struct Case {
        TwoxTypOkresu kind;
        TDateTime from, to;
        const char* text;
    } cases[] = {
        {tzRok, okresyD(2026, 1, 1), okresyD(2026, 12, 31), "2026 od 1-01-2026 do 31-12-2026"},
        {tzRok, okresyD(2026, 3, 5), okresyD(2026, 3, 5), "2026"},
        {tzKwartal, okresyD(2026, 10, 1), okresyD(2026, 10, 1), "IV kw. 2026"},
        {tzTydzien, okresyD(2026, 12, 7), okresyD(2026, 12, 7), "50. tydzień 2026"},
        // the week of 29 December 2025 is the first week of 2026
        {tzTydzien, okresyD(2025, 12, 29), okresyD(2025, 12, 29), "1. tydzień 2026"},
        {tzTydzien, okresyD(2027, 1, 1), okresyD(2027, 1, 1), "53. tydzień 2026"},
        {tzWszystko, okresyD(2026, 1, 1), okresyD(2026, 1, 1), ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(PeriodCaption(c.kind, c.from, c.to), QString::fromUtf8(c.text)) << c.text;
    EXPECT_FALSE(PeriodCaption(tzMiesiac, okresyD(2026, 2, 1), okresyD(2026, 2, 1)).isEmpty());
}

TEST(Okresy, PeriodsHoldingADate)
{
    struct Case {
        TwoxTypOkresu kind;
        TDateTime from, to;
    } cases[] = {
        {tzRok, okresyD(2026, 1, 1), okresyD(2026, 12, 31)},  {tzKwartal, okresyD(2026, 4, 1), okresyD(2026, 6, 30)},
        {tzMiesiac, okresyD(2026, 5, 1), okresyD(2026, 5, 31)}, {tzTydzien, okresyD(2026, 5, 11), okresyD(2026, 5, 17)},
        {tzDzien, okresyD(2026, 5, 13), okresyD(2026, 5, 13)}, {tzInnaData, 1, 2}, {tzWszystko, 1, 2},
    };
    for (const Case& c : cases) {
        TDateTime from = 1, to = 2;   // kept by the kinds without a period of their own
        PeriodOfKind(c.kind, okresyD(2026, 5, 13) + 0.5, from, to);
        EXPECT_EQ(from, c.from) << c.kind;
        EXPECT_EQ(to, c.to) << c.kind;
    }
}

TEST(Okresy, NeighboursStepWithoutOverlap)
{
    struct Case {
        TwoxTypOkresu kind;
        int delta;
        TDateTime from, to, newFrom, newTo;
    } cases[] = {
        {tzMiesiac, +1, okresyD(2026, 1, 1), okresyD(2026, 1, 31), okresyD(2026, 2, 1), okresyD(2026, 2, 28)},
        {tzMiesiac, +1, okresyD(2028, 1, 1), okresyD(2028, 1, 31), okresyD(2028, 2, 1), okresyD(2028, 2, 29)},
        {tzMiesiac, -1, okresyD(2026, 4, 1), okresyD(2026, 4, 30), okresyD(2026, 3, 1), okresyD(2026, 3, 31)},
        {tzRok, -1, okresyD(2026, 1, 1), okresyD(2026, 12, 31), okresyD(2025, 1, 1), okresyD(2025, 12, 31)},
        {tzKwartal, +1, okresyD(2026, 10, 1), okresyD(2026, 12, 31), okresyD(2027, 1, 1), okresyD(2027, 3, 31)},
        {tzTydzien, +1, okresyD(2026, 12, 28), okresyD(2027, 1, 3), okresyD(2027, 1, 4), okresyD(2027, 1, 10)},
        {tzDzien, -1, okresyD(2026, 3, 1), okresyD(2026, 3, 1), okresyD(2026, 2, 28), okresyD(2026, 2, 28)},
        // a chosen range moves by its own length: no shared day, and one day moves by one
        {tzInnaData, +1, okresyD(2026, 1, 1), okresyD(2026, 1, 11), okresyD(2026, 1, 12), okresyD(2026, 1, 22)},
        {tzInnaData, -1, okresyD(2026, 1, 12), okresyD(2026, 1, 22), okresyD(2026, 1, 1), okresyD(2026, 1, 11)},
        {tzInnaData, +1, okresyD(2026, 5, 5), okresyD(2026, 5, 5), okresyD(2026, 5, 6), okresyD(2026, 5, 6)},
        {tzInnaData, +1, okresyD(2026, 1, 1), okresyD(2026, 1, 31), okresyD(2026, 2, 1), okresyD(2026, 2, 28)},
        {tzInnaData, +1, okresyD(2026, 1, 1), okresyD(2026, 3, 31), okresyD(2026, 4, 1), okresyD(2026, 6, 30)},
        {tzWszystko, +1, okresyD(2026, 1, 1), okresyD(2026, 1, 2), 0, 0},
        {tzInnaData, +1, okresyD(2026, 1, 5), okresyD(2026, 1, 1), 0, 0},
    };
    for (const Case& c : cases) {
        TDateTime f = -1, t = -1;
        NeighbourPeriod(c.kind, c.delta, c.from, c.to, f, t);
        EXPECT_EQ(f, c.newFrom) << c.kind << " " << DateTimeToQDate(c.from).toString().toStdString();
        EXPECT_EQ(t, c.newTo) << c.kind << " " << DateTimeToQDate(c.from).toString().toStdString();
    }
}

TEST_F(OkresyToday, ChartBuckets)
{
    int index = -7;
    // weeks: 1 January 2025 is a Wednesday of week 1
    EXPECT_EQ(CountBuckets(3, nullptr, okresyD(2025, 1, 1), okresyD(2025, 3, 31), 0), 14);
    for (auto [day, expected] : {std::pair{okresyD(2025, 1, 7), 1}, {okresyD(2025, 1, 6), 1}, {okresyD(2025, 1, 1), 0},
                                 {okresyD(2025, 3, 31), 13}, {okresyD(2025, 4, 1), -1}}) {
        CountBuckets(3, &index, okresyD(2025, 1, 1), okresyD(2025, 3, 31), day);
        EXPECT_EQ(index, expected);
    }
    EXPECT_EQ(CountBuckets(3, nullptr, okresyD(2025, 3, 31), okresyD(2025, 1, 1), 0), 0);
    // months
    EXPECT_EQ(CountBuckets(2, &index, okresyD(2026, 1, 15), okresyD(2026, 3, 10), okresyD(2026, 2, 20)), 3);
    EXPECT_EQ(index, 1);
    EXPECT_EQ(CountBuckets(2, nullptr, okresyD(2025, 11, 30), okresyD(2026, 1, 1), 0), 3);
    EXPECT_EQ(CountBuckets(2, nullptr, okresyD(2026, 1, 1), okresyD(2025, 1, 1), 0), 0);
    // years and days; no dates mean all the years the filter reaches
    EXPECT_EQ(CountBuckets(1, nullptr, 0, 0, 0), 12);
    EXPECT_EQ(CountBuckets(1, &index, okresyD(2024, 5, 1), okresyD(2026, 1, 1), okresyD(2025, 7, 1)), 3);
    EXPECT_EQ(index, 1);
    EXPECT_EQ(CountBuckets(4, &index, okresyD(2026, 2, 27), okresyD(2026, 3, 2), okresyD(2026, 3, 1)), 4);
    EXPECT_EQ(index, 2);
    EXPECT_EQ(CountBuckets(9, &index, okresyD(2026, 2, 27), okresyD(2026, 3, 2), okresyD(2026, 3, 1)), 0);
}

TEST(Okresy, RangeSummaryAndTypicalPeriods)
{
    EXPECT_EQ(RangeSummaryText(okresyD(2026, 12, 1), okresyD(2026, 12, 31) + 0.7), QStringLiteral("1-12-2026 do 31-12-2026 · 31 dni"));
    EXPECT_EQ(RangeSummaryText(okresyD(2026, 12, 2), okresyD(2026, 12, 1)), QStringLiteral("zakres nieprawidłowy!"));

    TDateTime f = 0, t = 0;
    TypicalPeriod(toOstatnieDni, 365, okresyD(2026, 12, 12) + 0.4, f, t);
    EXPECT_EQ(f, okresyD(2025, 12, 13));
    EXPECT_EQ(t, okresyD(2026, 12, 12));
    TypicalPeriod(toOstatnieDni, 7, okresyD(2026, 12, 12), f, t);
    EXPECT_EQ(f, okresyD(2026, 12, 6));
    TypicalPeriod(toBiezacyTydzien, 0, okresyD(2026, 12, 12), f, t);
    EXPECT_EQ(f, okresyD(2026, 12, 7));
    EXPECT_EQ(t, okresyD(2026, 12, 13));
    TypicalPeriod(toBiezacyKwartal, 0, okresyD(2026, 12, 12), f, t);
    EXPECT_EQ(f, okresyD(2026, 10, 1));
    EXPECT_EQ(t, okresyD(2026, 12, 31));
}
