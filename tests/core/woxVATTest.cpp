#include "core/woxKwoty.h"
#include "core/woxVAT.h"

#include "CoreTestSupport.h"

#include <gtest/gtest.h>

namespace {

class VatRates : public ::testing::Test {
protected:
    void SetUp() override { SetFormatSettings(TFormatSettings::Polish()); }
};

} // namespace

TEST_F(VatRates, TextsOfRatesAndCodes)
{
    struct Case { const char* rate; const char* text; } cases[] = {
        {"23", "23%"}, {"0", "0%"}, {"5.5", "5,50%"}, {"-1", "zw."}, {"-2", "nie podl."}, {"-3", "marża"},
        {"-4", "odwr.obc."}, {"-5", "WDT"}, {"-6", "FPPRS"}, {"-100", ""}, {"-101", ""}, {"100", "ZW."},
        {"101", "-"}, {"-7", "-"}, {"-4.5", "-"},
        // codes are looked up after rounding to a whole number
        {"-0.9999", "zw."}, {"99.9999", "ZW."}, {"-3.6", "odwr.obc."}, {"22.6", "22,60%"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(VatRateText(zl(c.rate)), QString::fromUtf8(c.text)) << c.rate;
}

TEST_F(VatRates, RatesReadFromTexts)
{
    const Currency def = zl("-99");
    struct Case { const char* text; const char* rate; } cases[] = {
        {"", "23"}, {"23%", "23"}, {"8", "8"}, {"5,5%", "5.5"}, {"ZW", "-1"}, {"zw.", "-1"},
        {"np", "-2"}, {"np.", "-2"}, {"NP II", "-2"}, {"np III", "-99"}, {"MARŻA", "-3"},
        {"złom", "-4"}, {"ZŁOM", "-4"}, {"oo", "-4"}, {"fpprs", "-6"}, {"0 WDT", "0"}, {"0 KR", "0"},
        {"0 wdt", "-99"}, {"abc", "-99"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(VatRateFromText(QString::fromUtf8(c.text), def), zl(c.rate)) << c.text;
    EXPECT_TRUE(IsVatRateText(""));
    EXPECT_TRUE(IsVatRateText("8%"));
    EXPECT_FALSE(IsVatRateText("abc"));
}

TEST_F(VatRates, FiscalPrinterLetters)
{
    struct Case { const char* rate; char letter; } cases[] = {
        {"23", 'A'}, {"22", 'A'}, {"8", 'B'}, {"7", 'B'}, {"5", 'C'}, {"3", 'C'}, {"0", 'D'},
        {"-1", 'E'}, {"-4", 'E'}, {"12", 'G'},
    };
    for (const auto& c : cases)
        EXPECT_EQ(FiscalVatLetter(false, zl(c.rate)), QLatin1Char(c.letter)) << c.rate;
    try {
        FiscalVatLetter(true, zl("12"));
        FAIL() << "no exception";
    } catch (const Exception& e) {
        EXPECT_EQ(e.Message(), QStringLiteral("Nie rozpoznałem stawki VAT 12% do fiskalizacji!"));
    }
    EXPECT_EQ(FiscalVatLetter(true, zl("23")), QLatin1Char('A'));
}

TEST_F(VatRates, VatArithmeticInFixedPoint)
{
    EXPECT_EQ(VatFromGross(true, zl("23"), zl("123.00")), zl("23.00"));
    EXPECT_EQ(NetFromGross(true, zl("-1"), zl("100")), zl("100"));
    EXPECT_EQ(GrossFromNet(true, zl("8"), zl("10.01")), zl("10.81"));
    EXPECT_EQ(GrossFromNet(false, zl("8"), zl("10.01")), zl("10.8108"));
    EXPECT_EQ(VatFromGross(false, zl("23"), zl("100")), zl("18.6992"));
    EXPECT_EQ(NetFromGross(true, zl("23"), zl("100")), zl("81.30"));
    EXPECT_EQ(PercentOf(true, zl("23"), zl("0.02")), zl("0.00"));
    EXPECT_EQ(PercentOf(true, zl("23"), zl("-10.05")), zl("-2.31"));   // -2.3115
    EXPECT_EQ(PercentOf(true, zl("-3"), zl("100")), zl("0"));
    EXPECT_EQ(LessPercent(false, zl("10"), zl("99.99")), zl("89.991"));
    EXPECT_EQ(LessPercent(true, zl("10"), zl("99.99")), zl("89.99"));
    // corrections mirror their invoices
    EXPECT_EQ(VatFromGross(true, zl("23"), zl("-12.30")), -VatFromGross(true, zl("23"), zl("12.30")));
    // an amount beyond what a double holds exactly
    EXPECT_EQ(PercentOf(false, zl("23"), zl("900000000000.01")), zl("207000000000.0023"));
}

TEST(EuCountries, MemberStatesByPolishName)
{
    EXPECT_EQ(EUCountryNames().size() + 1, 27);   // with Poland
    struct Case { const char* name; bool eu; bool foreign; } cases[] = {
        {"niemcy", true, false}, {"Chorwacja", true, false}, {"ŁOTWA", true, false}, {"łotwa", true, false},
        {"Polska", false, false}, {"POLSKA", false, false}, {"Wielka Brytania", false, true},
        {"Norwegia", false, true}, {"", false, false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(IsEUCountryName(QString::fromUtf8(c.name)), c.eu) << c.name;
        EXPECT_EQ(IsNonEUForeignCountry(QString::fromUtf8(c.name)), c.foreign) << c.name;
    }
}

TEST(VatRatePicker, EntriesInOrderWithBalancedBrackets)
{
    const QStringList entries = VatRatesDictionaryEntries();
    ASSERT_EQ(entries.size(), 5);
    EXPECT_EQ(entries.first(), QStringLiteral("23%=Stawka podstawowa (A)"));
    EXPECT_EQ(entries.last(), QStringLiteral("zw=zwolnienie od podatku (E)"));
    for (const QString& e : entries) {
        EXPECT_EQ(e.count(QLatin1Char('(')), e.count(QLatin1Char(')'))) << qPrintable(e);
        // what the list puts into the rate edit reads back as a rate, the exemption as its code
        EXPECT_NE(VatRateFromText(e.section(QLatin1Char('='), 0, 0), Currency::fromInt(99)), Currency::fromInt(99)) << qPrintable(e);
    }
    EXPECT_EQ(VatRateFromText(entries.last().section(QLatin1Char('='), 0, 0), Currency()), Currency::fromInt(-1));
}
