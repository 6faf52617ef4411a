#include "core/woxJednostki.h"

#include <gtest/gtest.h>

namespace {
Currency amount(const char* text) { return Currency::fromDouble(QString::fromLatin1(text).toDouble()); }
}

TEST(Percentages, TextsAndTheirOptions)
{
    struct Case { int decimals; bool skipZero, nonNegative; const char* part; const char* whole; QString expected; } cases[] = {
        {2, false, false, "0", "100", "0%"},
        {2, true, false, "0", "100", "-"},
        {2, false, false, "5", "0", "-"},
        {0, false, true, "-5", "100", "-"},
        {0, false, false, "-5", "100", "-5%"},
        {2, false, false, "1", "3", "33,33%"},
        {1, false, false, "2", "3", "66,7%"},
        {0, false, false, "1", "8", "13%"},        // 12.5 rounds up
        {0, false, false, "-1", "8", "-12%"},      // -12.5 rounds up as well
        {2, true, false, "0.0001", "100", "-"},   // rounds to zero
        {2, false, false, "50", "40", "125%"},
        {12, false, false, "90000000", "0.0001", "ERR%"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(PercentText(c.decimals, c.skipZero, c.nonNegative, amount(c.part), amount(c.whole)), c.expected)
            << c.part << "/" << c.whole;
    EXPECT_EQ(PercentTextZero(2, amount("0.001"), amount("100")), "0%");
    EXPECT_EQ(PercentTextZero(2, amount("1"), amount("0")), "-");
    EXPECT_EQ(PercentTextInt(1, 3, 1), "33,3%");
    EXPECT_EQ(PercentTextInt(1, 0, 1), "-");
    EXPECT_EQ(PercentOfCapped(amount("50"), amount("40"), amount("100")), amount("100"));
    EXPECT_EQ(PercentOfCapped(amount("50"), amount("40"), Currency()), amount("125"));
    EXPECT_EQ(PercentOfCapped(amount("1"), amount("3")), amount("33.33"));
    EXPECT_EQ(PercentOfCapped(amount("1"), Currency()), Currency());
}

TEST(Units, EngineWeightAndArea)
{
    struct Case { QString got, expected; } cases[] = {
        {CcmText(1598), "1598 ccm"}, {CcmText(0), ""},
        {LitresText(1598), "1,6"}, {LitresText(1549), "1,5"}, {LitresText(0), ""},
        {KwText(100), "100 kW"}, {KmText(100), "136 KM"}, {KmText(0), ""},
        {WeightText(amount("1000")), "1000 g"}, {WeightText(amount("1001")), "1,001 kg"},
        {WeightText(amount("-2500")), "-2,5 kg"}, {WeightText(amount("0.5")), "0,5 g"}, {WeightText(Currency()), ""},
        {WeightKgText(amount("250")), "0,25 kg"},
        {AreaText(true, Currency()), ""}, {AreaText(false, Currency()), "0 m2"},
        {AreaText(true, amount("12.345")), "12,35 m2"}, {AreaText(false, amount("40")), "40 m2"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.got, c.expected);
    EXPECT_EQ(KwToKm(100), 136);
    EXPECT_EQ(KwToKm(0), 0);
    EXPECT_EQ(RoundTo1Decimal(amount("1.25")), amount("1.3"));
    EXPECT_EQ(RoundTo2Decimals(amount("-0.125")), amount("-0.12"));
}

TEST(FileSizes, UnitsAndRounding)
{
    const qint64 MiB = 1048576, GiB = 1073741824;
    struct Case { QString got, expected; } cases[] = {
        {SizeText(1, u' ', MiB), "1024 kB"},
        {SizeText(1, u' ', MiB + 1), "1 MB"},
        {SizeText(1, u' ', 5 * GiB), "5 GB"},
        {SizeText(1, u' ', GiB), "1024 MB"},
        {SizeText(1, u' ', 1536), "1,5 kB"},
        {SizeText(2, u' ', 1000), "0,98 kB"},
        {SizeText(0, u' ', 1536), "2 kB"},
        {SizeText(1, QChar(0xA0), 1536), QStringLiteral("1,5\u00A0kB")},
        // a size column asks for no separator: never a character the fonts cannot draw
        {SizeText(0, QChar(), 7 * 1024), QStringLiteral("7\u00A0kB")},
        {SizeText(1, QChar(0x202F), 1536), QStringLiteral("1,5\u00A0kB")},
        {SizeTextOrEmpty(true, 0), ""},
        {SizeTextOrEmpty(false, 0), "0 kB"},
        {KbText(0, u' ', 5 * GiB), "5242880 kB"},
        {SizeTextShort(quint32(1536)), "1,5 KB"},
        {SizeTextShort(qint32(3 * MiB)), "3 MB"},
        {MegabytesText(MiB * 3 / 2), "1,50 MB"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.got, c.expected);
}
