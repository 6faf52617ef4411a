#include "core/woxDaty.h"

#include "CoreTestSupport.h"
#include "CoreTimeZone.h"
#include "platform/Clock.h"

#include <QProcess>
#include <QStandardPaths>
#include <gtest/gtest.h>
#include <limits>

namespace {

TDateTime span(int days, int h = 0, int mi = 0, int s = 0, int ms = 0)
{
    return days + (((h * 60 + mi) * 60 + s) * 1000 + ms) / 86400000.0;
}

class FixedToday : public ::testing::Test {
protected:
    void SetUp() override { platform::Clock::setFixed(QDateTime(QDate(2024, 5, 15), QTime(14, 0))); }
    void TearDown() override { platform::Clock::reset(); }
};

} // namespace

TEST(DateTexts, FixedFormsOfOneMoment)
{
    const TDateTime d = at(2024, 5, 5, 10, 30, 0, 40);
    struct Case { QString text; const char* expected; } cases[] = {
        {DateTimeText(0, d), "5-05-2024"},
        {DateTimeText(8, d), "05-05-2024 10:30"},
        {DateTimeText(8, at(2024, 5, 5)), "5-05-2024"},
        {DateTimeText(1, at(2024, 5, 5)), "05-05-2024 00:00"},
        {DateTimeText(1 + 2, d), "05-05-2024 10:30:00"},
        {DateTimeText(1 + 2 + 16, d), "05-05-2024 10:30:00.040"},
        {DateTimeText(1 + 2 + 4, d), "05052024103000"},
        {DateTimeText(0, 0), ""},
        {DateTextNZ(d), "5-05-2024"},
        {IsoDateText(d), "2024-05-05"},
        {LongDateText(at(2024, 5, 15)), "środa, 15 maja 2024"},
        {LongDateTimeText(at(2024, 5, 15, 9, 5)), "środa, 15 maja 2024, 9:05"},
        {DayMonthYearText(at(2024, 10, 1)), "1 października 2024"},
        {MonthYearText(at(2024, 5, 15)), "maj 2024"},
        {WeekdayName(at(2024, 5, 19)), "niedziela"},
        {FormatDatePL("d MMMMM yyyy", at(2024, 2, 3)), "3 lutego 2024"},
        {FormatDatePL("\"dnia\" d-m-yy", at(2024, 2, 3)), "dnia 3-2-24"},
        {FormatDatePL("hh:mm:ss", at(2024, 2, 3, 7, 8, 9)), "07:08:09"},
        {FormatDatePL("yyyymmddhhnn", at(2024, 2, 3, 7, 8)), "202402030708"},
        {FormatDatePL("", d), ""},
        {ShortTimeText(at(2024, 5, 5, 9, 5, 7)), "9:05:07"},
        {ShortTimeText(at(2024, 5, 5)), ""},
        {TimeHHMMText(at(2024, 5, 5, 9, 5)), "09:05"},
        {TimeHHMMText(at(2024, 5, 5)), ""},
        {TimeOfDayText(true, d), "10:30"},
        {TimeOfDayText(false, d), "10:30:00"},
        {HHMMText(0), "0:00"},
        {HHMMText(1430), "14:30"},
        {HHMMText(905), "9:05"},
        {SqlDateLiteral(false, at(2024, 5, 5, 10)), "#5/5/2024#"},
        {SqlDateLiteral(true, d), "'2024-05-05 10:30:00'"},
        {DateRangeText(at(2024, 5, 15, 8), at(2024, 5, 15, 16)), "środa, 15 maja 2024"},
        {DateRangeText(at(2024, 5, 15), at(2024, 5, 16)), "środa, 15 maja 2024 - czwartek, 16 maja 2024"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.text, QString::fromUtf8(c.expected));
}

TEST(DateTexts, UtcStampIsTheMomentInUtc)
{
    ScopedTimeZone zone("Europe/Warsaw");
    EXPECT_EQ(UtcStampText(at(2024, 5, 15, 10, 30)), "20240515T083000Z");
    EXPECT_EQ(UtcStampText(at(2024, 1, 15, 0, 30)), "20240114T233000Z");
    EXPECT_EQ(UtcStampText(0), "");
}

TEST_F(FixedToday, RelativeDays)
{
    const TDateTime today = Date();
    struct Case { int days; bool dir; const char* text; } cases[] = {
        {0, true, "dziś"}, {-1, true, "wczoraj"}, {1, true, "jutro"}, {-2, true, "przedwczoraj"},
        {2, true, "pojutrze"}, {3, true, "za 3 dni"}, {-4, true, "4 dni temu"}, {-7, true, "tydzień temu"},
        {12, false, "2 tygodnie"}, {-20, true, "3 tygodnie temu"}, {30, true, "za miesiąc"},
        {-45, true, "miesiąc temu"}, {-55, true, "2 miesiące temu"}, {60, true, "za 2 miesiące"},
        {-150, true, "5 miesięcy temu"}, {-400, true, "ponad rok temu"}, {600, true, "za półtora roku"},
        {-800, true, "2 lata temu"}, {-1900, true, "5 lat temu"}, {-365 * 22 - 5, true, "22 lata temu"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(RelativeDaysText(c.dir, today + c.days + 0.3, today), QString::fromUtf8(c.text)) << c.days;
    EXPECT_EQ(RelativeDaysText(true, 0, today), "");
    // a day a damaged record holds, beyond the calendar or not a number at all, tells nothing
    for (const double zly : {1e300, -1e300, 9.3e18, std::numeric_limits<double>::infinity(), std::numeric_limits<double>::quiet_NaN()}) {
        EXPECT_EQ(RelativeDaysText(true, zly, today), "") << zly;
        EXPECT_EQ(RelativeDaysText(true, today, zly), "") << zly;
    }
    EXPECT_EQ(RelativeDayText(today - 1), "wczoraj");
}

TEST_F(FixedToday, ElapsedTimeToday)
{
    const TDateTime today = Date();
    EXPECT_EQ(ElapsedText(0, today + span(0, 12)), "dziś");
    EXPECT_EQ(ElapsedText(1, today + span(0, 12)), "2 godziny temu");
    EXPECT_EQ(ElapsedText(2, today + span(0, 12, 40)), "1 godzina, 20 minut temu");
    EXPECT_EQ(ElapsedText(2, today + span(0, 13, 58)), "2 minuty temu");
    EXPECT_EQ(ElapsedText(2, today + span(0, 13, 59, 38)), "22 sekundy temu");
    EXPECT_EQ(ElapsedText(1, today + span(0, 13, 30)), "przed chwilą");
    EXPECT_EQ(ElapsedText(2, today + span(0, 15)), "dziś");   // later today
    EXPECT_EQ(ElapsedText(2, today - 3), "3 dni temu");
}

TEST_F(FixedToday, DueDatesColourOverdueAndSoon)
{
    const TDateTime today = Date();
    EXPECT_EQ(DueDateHtml(14, false, today - 1), "<font color=\"#A61A32\"><b>14-05-2024</b></font>");
    EXPECT_EQ(DueDateHtml(14, true, today), "<font color=\"clNavy\"><b>2024-05-15</b></font>");
    EXPECT_EQ(DueDateHtml(14, false, today + 13), "<font color=\"clNavy\"><b>28-05-2024</b></font>");
    EXPECT_EQ(DueDateHtml(14, false, today + 14), "29-05-2024");
    EXPECT_EQ(DateTextOpt(true, true, today), "2024-05-15");
    EXPECT_EQ(DateTextOpt(true, false, today), "15-05-2024");
    EXPECT_EQ(DateTextOpt(false, false, today + 30), "14-06-2024");
}

TEST(PeriodTexts, SmartAndPlainForms)
{
    struct Case { bool smart; TDateTime from, to; const char* text; } cases[] = {
        {true, at(2024, 6, 3), at(2024, 6, 9), "23. tydzień 2024"},
        {true, at(2024, 5, 1), at(2024, 5, 31), "maj 2024"},
        {true, at(2024, 4, 1), at(2024, 6, 30), "II kw. 2024"},
        {false, at(2024, 4, 1), at(2024, 6, 30), "od 1 kwietnia do 30 czerwca 2024"},
        {true, at(2024, 1, 1), at(2024, 12, 31), "rok 2024"},
        {true, at(2024, 5, 3), at(2024, 5, 15), "od 3 do 15 maja 2024"},
        {true, at(2024, 5, 3), at(2024, 6, 15), "od 3 maja do 15 czerwca 2024"},
        {true, at(2023, 12, 3), at(2024, 1, 15), "od 3 grudnia 2023 do 15 stycznia 2024"},
        {true, at(2024, 5, 15), at(2024, 5, 15), "środa, 15 maja 2024"},
        {false, at(2024, 6, 3), at(2024, 6, 9), "od 3 do 9 czerwca 2024"},
        // a week over New Year belongs to its ISO week-year
        {true, at(2024, 12, 30), at(2025, 1, 5), "1. tydzień 2025"},
        {true, at(2027, 1, 4), at(2027, 1, 10), "1. tydzień 2027"},
        {true, at(2026, 12, 28), at(2027, 1, 3), "53. tydzień 2026"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(PeriodText(c.smart, c.from, c.to), QString::fromUtf8(c.text)) << c.text;
    EXPECT_EQ(PeriodTextSmart(at(2024, 7, 1), at(2024, 9, 30)), "III kw. 2024");
}

TEST(PeriodTexts, IsoWeeksAgreeWithTheDateProgram)
{
    const QString dateExe = QStandardPaths::findExecutable(QStringLiteral("date"));
    if (dateExe.isEmpty())
        GTEST_SKIP() << "no date program";
    // Every Monday around the turn of the years 2015 to 2032.
    QList<QDate> mondays;
    for (int y = 2015; y <= 2032; ++y)
        for (QDate d(y - 1, 12, 20); d <= QDate(y, 1, 12); d = d.addDays(1))
            if (d.dayOfWeek() == 1)
                mondays << d;
    QStringList input;
    for (const QDate& d : mondays)
        input << d.toString(Qt::ISODate);
    QProcess date;
    date.start(dateExe, {QStringLiteral("-f"), QStringLiteral("-"), QStringLiteral("+%G %V")});
    ASSERT_TRUE(date.waitForStarted());
    date.write((input.join(QLatin1Char('\n')) + QLatin1Char('\n')).toLatin1());
    date.closeWriteChannel();
    ASSERT_TRUE(date.waitForFinished());
    const QStringList lines = QString::fromLatin1(date.readAllStandardOutput()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    ASSERT_EQ(lines.size(), mondays.size());
    for (int i = 0; i < mondays.size(); ++i) {
        const QStringList gv = lines[i].split(QLatin1Char(' '));
        const QString expected = QStringLiteral("%1. tydzień %2").arg(gv[1].toInt()).arg(gv[0]);
        const TDateTime from = QDateToDateTime(mondays[i]);
        EXPECT_EQ(PeriodText(true, from, from + 6), expected) << qPrintable(input[i]);
    }
}

TEST(Durations, DaysShownOnceThenTheTime)
{
    struct Case { int mode; TDateTime span; const char* text; } cases[] = {
        {0, span(14), "2 tygodnie i 0 dni"},
        {0, span(3), "3 dni"},
        {0, span(1), "1 dzień"},
        {0, span(8), "1 tydzień i 1 dzień"},
        {0, span(22, 5), "3 tygodnie i 1 dzień, 5 godz."},
        {0, span(2, 3, 15), "2 dni, 3 godz. 15 min."},
        {0, span(0, 3, 15), "3 godz. 15 min."},
        {0, span(0, 0, 15, 30), "15 min."},
        {0, span(0, 0, 0, 30), "30 sek."},
        {0, span(0, 0, 0, 1), "1 sek."},
        {0, span(0, 0, 0, 1, 250), "1,250 sek."},
        {0, span(0), "0 sek."},
        {1, span(0, 0, 0, 0, 250), "0,250 sek."},
        {1, span(0, 0, 2, 5), "2 min. 5 sek."},
        {1, span(0, 0, 2, 0), "2 min."},
        {1, span(0, 0, 0, 7), "7 sek."},
        {1, span(0, 1, 2, 7), "1 godz. 2 min."},
        {0, -span(0, 3), "3 godz."},
    };
    for (const auto& c : cases)
        EXPECT_EQ(DurationText(c.mode, c.span), QString::fromUtf8(c.text)) << c.text;
    EXPECT_EQ(TimeSpanText(0, span(2, 3)), "2 dni 3 godz.");
    EXPECT_EQ(TimeSpanText(0, span(1)), "1 dzień");
}

TEST(TimeParts, DecodedFromTheFraction)
{
    const TTimeRec r = DecodeTimeRec(at(2024, 5, 15, 23, 59, 59, 999));
    EXPECT_EQ(r.Hour, 23);
    EXPECT_EQ(r.Minute, 59);
    EXPECT_EQ(r.Second, 59);
    EXPECT_EQ(r.MSec, 999);
    EXPECT_EQ(DecodeTimeRec(0).Hour, 0);
    EXPECT_EQ(HourOfTime(-1.25), 6);   // 29 December 1899, 06:00: before the epoch the fraction is unsigned
    EXPECT_EQ(MinuteOfTime(at(2024, 5, 15, 6, 45)), 45);
}
