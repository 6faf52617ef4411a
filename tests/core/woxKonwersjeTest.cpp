#include "core/woxKonwersje.h"

#include "platform/Clock.h"

#include <QColor>
#include <ctime>
#include <gtest/gtest.h>

TEST(VariantConversions, NeverRaiseAndFallBackToDefaults)
{
    const QVariant null = QVariant(QMetaType::fromType<QString>());
    const QVariant empty;
    for (const QVariant& v : {null, empty}) {
        EXPECT_TRUE(VarIsBlank(v));
        EXPECT_EQ(VarToStrSafe(v), "");
        EXPECT_EQ(VarToFloatSafe(v), 0.0);
        EXPECT_EQ(VarToCurrSafe(v), Currency());
        EXPECT_EQ(VarToInt64Safe(v), 0);
        EXPECT_FALSE(VarToBoolSafe(v));
    }
    EXPECT_FALSE(VarIsBlank(QVariant(0)));
    struct Case { QVariant v; qint64 currUnits; qint64 int64; bool boolean; } cases[] = {
        {12.345, 123450, 12, true},
        {QStringLiteral("12,345"), 123450, 0, true},
        {QStringLiteral(" 12.5 "), 125000, 0, true},
        {QStringLiteral("abc"), 0, 0, false},
        {QStringLiteral("42"), 420000, 42, true},
        {QStringLiteral("True"), 0, 0, true},
        {7, 70000, 7, true},
        {QVariant::fromValue(Currency::fromUnits(25000)), 25000, 3, true},
        {1e300, 0, 0, true},
        {0.0, 0, 0, false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(VarToCurrSafe(c.v).units(), c.currUnits) << c.v.toString().toStdString();
        EXPECT_EQ(VarToInt64Safe(c.v), c.int64) << c.v.toString().toStdString();
        EXPECT_EQ(VarToBoolSafe(c.v), c.boolean) << c.v.toString().toStdString();
    }
    EXPECT_DOUBLE_EQ(VarToFloatSafe(QStringLiteral("1,5")), 1.5);
    EXPECT_EQ(VarToStrSafe(QVariant::fromValue(Currency::fromUnits(12500))), "1,25");
    EXPECT_EQ(VarToStrSafe(5), "5");
}

TEST(MoneyAndDates, GroszeAgesAndDays)
{
    EXPECT_EQ(CurrToGrosze(Currency::fromUnits(123450)), 1235);
    EXPECT_EQ(CurrToGrosze(Currency::fromUnits(-123450)), -1235);   // halves away from zero
    EXPECT_EQ(CurrToGrosze(Currency::fromUnits(214748364700LL)), 2147483647);
    EXPECT_EQ(CurrToGrosze(Currency::fromUnits(214748364800LL)), 0);
    EXPECT_EQ(CurrToGrosze(Currency::fromUnits(-214748364800LL)), -2147483647 - 1);
    EXPECT_EQ(CurrToGrosze(Currency::fromUnits(-214748364900LL)), 0);
    EXPECT_EQ(GroszeToCurr(1235), Currency::fromUnits(123500));

    const TDateTime birth = EncodeDateTime(1990, 5, 10);
    struct Case { QDate today; QString age; } ages[] = {
        {QDate(2026, 5, 9), "35L"}, {QDate(2026, 5, 10), "36L"},
        {QDate(2028, 5, 9), "37L"},   // leap year: the day before the birthday
        {QDate(1990, 5, 11), "0L"},
    };
    for (const auto& c : ages) {
        platform::Clock::setFixed(QDateTime(c.today, QTime(12, 0)));
        EXPECT_EQ(AgeText(birth), c.age) << c.today.toString(Qt::ISODate).toStdString();
    }
    platform::Clock::setFixed(QDateTime(QDate(2026, 5, 9), QTime(12, 0)));
    EXPECT_EQ(AgeText(EncodeDateTime(2026, 5, 10)), "0L");
    EXPECT_EQ(AgeText(0), "");
    EXPECT_EQ(AgeYears(EncodeDateTime(2025, 2, 28), EncodeDateTime(2000, 2, 29)), 24);
    EXPECT_EQ(AgeYears(EncodeDateTime(2025, 3, 1), EncodeDateTime(2000, 2, 29)), 25);
    EXPECT_EQ(AgeYears(EncodeDateTime(2125, 3, 1), EncodeDateTime(2000, 2, 29)), 0);
    platform::Clock::reset();

    EXPECT_TRUE(WholeDaysWithin(0, EncodeDateTime(2026, 1, 5, 23, 59), EncodeDateTime(2026, 1, 5, 0, 1)));
    EXPECT_FALSE(WholeDaysWithin(0, EncodeDateTime(2026, 1, 6, 0, 1), EncodeDateTime(2026, 1, 5, 23, 59)));
    EXPECT_TRUE(WholeDaysWithin(1, EncodeDateTime(2026, 1, 6), EncodeDateTime(2026, 1, 5)));
}

// The date-time is counted as it stands: the same seconds in any zone of the machine.
TEST(MoneyAndDates, UnixTimeTakesTheDateTimeAsItStands)
{
    struct Case { TDateTime d; qint64 unix; } cases[] = {
        {EncodeDateTime(1970, 1, 1), 0},
        {EncodeDateTime(1970, 1, 2), 86400},
        {EncodeDateTime(1970, 1, 1, 1, 0, 0), 3600},                // no zone taken off
        {EncodeDateTime(1969, 12, 31), 0},                          // before 1970
        {EncodeDateTime(2024, 7, 1), 1719792000},                   // 19905 days
        {EncodeDateTime(2024, 7, 1, 2, 0, 0), 1719799200},          // summer time in Poland: still as it stands
        {EncodeDateTime(2024, 1, 1, 0, 0, 0, 500), 1704067201},     // half a second rounds up
        {EncodeDateTime(2024, 1, 1, 0, 0, 0, 499), 1704067200},
        {0, 0},
    };
    const QByteArray zone = qgetenv("TZ");
    for (const char* tz : {"Europe/Warsaw", "UTC", "America/New_York"}) {
        qputenv("TZ", tz);
        tzset();
        for (const auto& c : cases)
            EXPECT_EQ(DateTimeToUnix(c.d), c.unix) << tz << " " << c.d;
    }
    if (zone.isNull())
        qunsetenv("TZ");
    else
        qputenv("TZ", zone);
    tzset();
}

TEST(TextShapes, XmlJsonAndEquals)
{
    struct Case { QString s; bool xml, json, object; } cases[] = {
        {"<a/>", false, false, false},
        {"<a b>", false, false, false},     // five characters
        {"  <a></a>\r\n", true, false, false},
        {"{\"a\":1}", false, true, true},
        {" [1,2] ", false, true, false},
        {"{", false, false, false},
        {"", false, false, false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(LooksLikeXml(c.s), c.xml) << c.s.toStdString();
        EXPECT_EQ(LooksLikeJson(c.s), c.json) << c.s.toStdString();
        EXPECT_EQ(LooksLikeJsonObject(c.s), c.object) << c.s.toStdString();
    }
    EXPECT_TRUE(ContainsEquals("a=b"));
    EXPECT_FALSE(ContainsEquals(""));
    EXPECT_EQ(RectWidth(QRect(QPoint(10, 0), QPoint(30, 5))), 20);
}

TEST(Grayscale, KeepsOneColourAndGreysTheRest)
{
    QImage img(2, 1, QImage::Format_RGB32);
    img.setPixel(0, 0, qRgb(255, 0, 0));
    img.setPixel(1, 0, qRgb(30, 60, 91));
    Grayscale(img, 255);   // pure red kept
    EXPECT_EQ(img.pixel(0, 0) & 0xFFFFFF, qRgb(255, 0, 0) & 0xFFFFFF);
    EXPECT_EQ(img.pixel(1, 0) & 0xFFFFFF, qRgb(60, 60, 60) & 0xFFFFFF);
}

TEST(ProgramChecks, EditionAndToolNamesFromTheProgramFile)
{
    struct Case { QString path; bool tarvona, tool; } cases[] = {
        {"/opt/wox/woxvelto", false, false},
        {"C:/Program Files/Tarvona/TarvonaVelto.exe", true, false},
        {"/opt/tarvona/tarvona", true, false},
        {"/opt/wox/woxdbfix", false, true},
        {"/opt/wox/WOXDBFIX.EXE", false, true},
        {"/opt/wox/notarvona", false, false},
    };
    for (const auto& c : cases) {
        ProgramFilePathHook = [&c] { return c.path; };
        EXPECT_EQ(IsTarvonaEdition(), c.tarvona) << c.path.toStdString();
        EXPECT_EQ(IsToolProgram(), c.tool) << c.path.toStdString();
    }
    ProgramFilePathHook = nullptr;
    EXPECT_FALSE(ToolProgramNames().contains("woxvelto"));
}

TEST(ProgramChecks, QuitProgramAsksOnceThenStaysQuiet)
{
    ForgetQuitRequest();
    int asked = 0;
    QuitApplicationHook = [&asked] { ++asked; };
    try {
        QuitProgram();
        FAIL() << "QuitProgram must end with the silent cancel";
    } catch (const EAbort& e) {
        EXPECT_EQ(e.Message(), "QUIT");
    }
    EXPECT_EQ(asked, 1);
    EXPECT_NO_THROW(QuitProgram());   // already ending: neither asks nor raises
    EXPECT_EQ(asked, 1);
    QuitApplicationHook = nullptr;
    ForgetQuitRequest();
}
