#include "core/woxTypes.h"

#include "platform/Clock.h"

#include <QThread>

#include <gtest/gtest.h>

#include <cmath>

TEST(Currency, ArithmeticStaysInFixedPoint)
{
    const Currency a = Currency::fromUnits(12345);   // 1.2345
    EXPECT_EQ((a + a).units(), 24690);
    EXPECT_EQ((a * Currency::fromInt(3)).units(), 37035);
    // 0.1 * 0.1 = 0.01 exactly, which a double would not give
    EXPECT_EQ((Currency::fromUnits(1000) * Currency::fromUnits(1000)).units(), 100);
    // halves of the last unit round away from zero, both signs
    EXPECT_EQ((Currency::fromUnits(5) * Currency::fromUnits(5000)).units(), 3);
    EXPECT_EQ((Currency::fromUnits(-5) * Currency::fromUnits(5000)).units(), -3);
    EXPECT_EQ((Currency::fromInt(10) / Currency::fromInt(3)).units(), 33333);
    EXPECT_THROW(Currency::fromInt(1) / Currency(), Exception);
    // large amounts do not overflow in the product
    EXPECT_EQ((Currency::fromInt(900000000000LL) * Currency::fromInt(2)).units(), 1800000000000LL * 10000);
    EXPECT_EQ(Currency::fromDouble(-1.00005).units(), -10001);
}

// A double that stands for a fifth-decimal half is held just below it (0.00015 is
// 0.000149999…): it is rounded as the decimal it was written as, halves away from zero.
TEST(Currency, FromDoubleRoundsTheDecimalItStandsFor)
{
    const struct {
        double value;
        int64_t units;
    } cases[] = {
        {0.00015, 2},       {0.00145, 15},      {-0.00465, -47},   {1.01075, 10108},
        {123456.78905, 1234567891}, {0.1 + 0.2, 3000}, {2.00004, 20000}, {-2.00004, -20000},
        {0.0, 0},           {-0.0, 0},          {1e-9, 0},         {99999999.99995, 1000000000000},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Currency::fromDouble(c.value).units(), c.units) << c.value;
    EXPECT_THROW(Currency::fromDouble(1e300), Exception);
    EXPECT_THROW(Currency::fromDouble(std::nan("")), Exception);
}

// A damaged stored amount near the end of the range must not wrap round into a plausible
// total of the other sign: every operation that would leave the range refuses it.
TEST(Currency, LeavingTheRangeThrowsInsteadOfWrapping)
{
    const Currency max = Currency::fromUnits(INT64_MAX);
    const Currency min = Currency::fromUnits(INT64_MIN);
    const Currency one = Currency::fromUnits(1);
    try {
        (void)(max + one);
        FAIL() << "a sum past the range was taken";
    } catch (const Exception& e) {
        EXPECT_EQ(e.Message(), QStringLiteral("Kwota poza zakresem"));
    }
    EXPECT_THROW((void)(min - one), Exception);
    EXPECT_THROW((void)(-min), Exception);
    EXPECT_THROW((void)(max * int64_t(2)), Exception);
    EXPECT_THROW((void)(max * Currency::fromInt(2)), Exception);
    EXPECT_THROW((void)(max / Currency::fromUnits(1)), Exception);
    EXPECT_THROW((void)Currency::fromInt(INT64_MAX / 1000), Exception);
    Currency s = max;
    EXPECT_THROW(s += one, Exception);
    EXPECT_EQ(s, max) << "a refused sum leaves the total as it was";
    Currency d = min;
    EXPECT_THROW(d -= one, Exception);
    EXPECT_EQ(d, min);
    // The edges themselves are still amounts.
    EXPECT_EQ((max - one + one), max);
    EXPECT_EQ((min + one - one), min);
}

TEST(DateTime, DayCountMatchesTheEpochAndFractions)
{
    struct Case {
        double value;
        QDateTime expected;
    } cases[] = {
        {0.0, QDateTime(QDate(1899, 12, 30), QTime(0, 0))},
        {2.75, QDateTime(QDate(1900, 1, 1), QTime(18, 0))},
        {-1.25, QDateTime(QDate(1899, 12, 29), QTime(6, 0))},
        {45658.5, QDateTime(QDate(2025, 1, 1), QTime(12, 0))},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(DateTimeToQDateTime(c.value), c.expected) << c.value;
        EXPECT_DOUBLE_EQ(QDateTimeToDateTime(c.expected), c.value);
    }
    EXPECT_EQ(DateTimeToQDate(45658.99), QDate(2025, 1, 1));
    EXPECT_EQ(QDateToDateTime(QDate()), 0.0);
}

TEST(DateTime, NowComesFromTheProgramClock)
{
    platform::Clock::setFixed(QDateTime(QDate(2026, 12, 14), QTime(8, 15)));
    EXPECT_DOUBLE_EQ(Date(), QDateToDateTime(QDate(2026, 12, 14)));
    EXPECT_NEAR(Now() - Date(), (8 * 60 + 15) / 1440.0, 1e-9);
    platform::Clock::reset();
}

TEST(DateTime, TheRunningClockGivesTheLocalTimeOfTheSystem)
{
    // The running clock keeps the local offset for a second; it must still be the system's
    // local time, in the zones either side of the date line too.
    const QByteArray saved = qgetenv("TZ");
    for (const char* zone : {"UTC", "Europe/Warsaw", "Pacific/Kiritimati", "America/Adak"}) {
        qputenv("TZ", zone);
        QThread::msleep(1100);   // past the kept offset of the zone before
        const TDateTime before = QDateTimeToDateTime(QDateTime::currentDateTime());
        const TDateTime now = Now();
        const TDateTime after = QDateTimeToDateTime(QDateTime::currentDateTime());
        EXPECT_GE(now, before - 1e-9) << zone;
        EXPECT_LE(now, after + 1e-9) << zone;
    }
    if (saved.isEmpty())
        qunsetenv("TZ");
    else
        qputenv("TZ", saved);
}

TEST(Exceptions, AbortIsSilentCancelWithItsDefaultText)
{
    try {
        throw EAbort();
    } catch (const Exception& e) {
        EXPECT_EQ(e.Message(), QStringLiteral("Przerwano!"));
        EXPECT_EQ(e.ClassName(), QStringLiteral("EAbort"));
    }
    EXPECT_STREQ(Exception(QStringLiteral("Błąd")).what(), "Błąd");
}
