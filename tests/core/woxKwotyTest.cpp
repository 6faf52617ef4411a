#include "core/woxKwoty.h"

#include "CoreTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace {

class PolishFormat : public ::testing::Test {
protected:
    void SetUp() override { SetFormatSettings(TFormatSettings::Polish()); }
};

const QString nbsp = QString(QChar(0x00A0));

} // namespace

TEST(MoneyRounding, GroszeHalvesGoAwayFromZeroSoCorrectionsMirrorInvoices)
{
    struct Case { const char* in; const char* out; } cases[] = {
        {"0.125", "0.13"}, {"-0.125", "-0.13"}, {"2.675", "2.68"}, {"1.005", "1.01"},
        {"-1.005", "-1.01"}, {"1.0049", "1.00"}, {"-1.0049", "-1.00"}, {"0.0050", "0.01"},
        {"-0.0050", "-0.01"}, {"922337203685.4775", "922337203685.48"}, {"12", "12"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(RoundMoney(zl(c.in)), zl(c.out)) << c.in;
        // a correction is the exact negative of its invoice
        EXPECT_EQ(RoundMoney(-zl(c.in)), -RoundMoney(zl(c.in))) << c.in;
    }
}

TEST(MoneyRounding, WholeZlotyWithAndWithoutSign)
{
    struct Case { bool keepSign; const char* in; const char* out; } cases[] = {
        {true, "12.49", "12"}, {true, "12.50", "13"}, {true, "-12.50", "-13"}, {true, "-12.49", "-12"},
        {false, "12.50", "13"}, {false, "12.4999", "12"},
        {false, "-12.50", "-12"}, {false, "-12.99", "-12"},   // without the sign rule: cut towards zero
    };
    for (const auto& c : cases)
        EXPECT_EQ(RoundToZloty(c.keepSign, zl(c.in)), zl(c.out)) << c.keepSign << " " << c.in;
}

TEST(MoneyRounding, HalfUpOfFloatsAllowsForFloatError)
{
    EXPECT_EQ(RoundHalfUp(2.5), 3);
    EXPECT_EQ(RoundHalfUp(-2.5), -3);
    EXPECT_EQ(RoundHalfUp(100.4999), 100);
    EXPECT_EQ(RoundHalfUp(0.285 * 100), 29);   // 28.499999999999996 in binary
    EXPECT_EQ(RoundHalfUp(2.4), 2);
    EXPECT_EQ(RoundHalfUp(std::nan("")), 0);
    EXPECT_EQ(RoundHalfUp(zl("-7.5")), -8);
}

TEST(MoneyRounding, StepsNicePricesPromotionsAndMarkups)
{
    EXPECT_EQ(RoundUpToMultiple(4, zl("9")), 12);
    EXPECT_EQ(RoundUpToMultiple(4, zl("8")), 8);
    EXPECT_EQ(RoundUpToMultiple(4, zl("4")), 4);
    EXPECT_EQ(RoundUpToMultiple(0, zl("8.6")), 9);
    EXPECT_EQ(RoundUpToMultiple(5, zl("-7")), -7);

    EXPECT_EQ(NicePrice(10, zl("9.99"), zl("23")), zl("29.99"));
    EXPECT_EQ(NicePrice(1, zl("0.99"), zl("5.00")), zl("5.99"));
    // An ending far below the price (a damaged record) is reached in one go, not step by step.
    EXPECT_EQ(NicePrice(1, zl("-900000000000.99"), zl("5.00")), zl("5.01"));
    EXPECT_EQ(NicePrice(10, zl("9"), zl("19")), zl("19"));
    EXPECT_EQ(NicePrice(10, zl("9.99"), zl("29.99")), zl("29.99"));
    EXPECT_EQ(NicePrice(10, zl("9.99"), zl("30")), zl("39.99"));
    EXPECT_EQ(NicePrice(0, zl("9.99"), zl("23")), zl("23"));

    EXPECT_EQ(PromoPrice(true, zl("120")), zl("100"));
    EXPECT_EQ(PromoPrice(false, zl("120")), zl("105"));
    EXPECT_EQ(PromoPrice(true, zl("10")), zl("8"));   // 8.33

    EXPECT_EQ(MarkupPercent(zl("80"), zl("100")), 25);
    EXPECT_EQ(MarkupPercent(zl("3"), zl("4")), 33);
    EXPECT_EQ(MarkupPercent(zl("0"), zl("4")), 0);
    EXPECT_EQ(MarkupPercent(zl("8"), zl("1")), -88);
}

TEST_F(PolishFormat, MoneyTextsWithThePolishLocale)
{
    struct Case { QString text; QString expected; } cases[] = {
        {MoneyText(true, zl("1234")), "1" + nbsp + "234,\u2013 zł"},
        {MoneyText(true, zl("1234.5")), "1" + nbsp + "234,50 zł"},
        {MoneyText(true, zl("0.0001")), "0,0001 zł"},
        {MoneyText(false, zl("0")), "0,\u2013"},
        {MoneyText(true, zl("-1234567.891")), "-1" + nbsp + "234" + nbsp + "567,8910 zł"},
        {MoneyTextNZ(true, zl("0")), ""},
        {EuroMoneyText(true, zl("12.5")), "12,50 €"},
        {ZlotyText(false, zl("1234.567")), "1" + nbsp + "234,57 zł"},
        {ZlotyText(true, zl("0")), ""},
        {ZlotyTextNZ(zl("0")), ""},
        {ZlotyText(false, zl("0")), "0,00 zł"},
        {MoneyText2NZ(zl("-0.005")), "-0,01"},
        {AmountText(false, zl("1234")), "1234"},
        {AmountText(true, zl("1234")), "1" + nbsp + "234"},
        {AmountText(true, zl("1234.5")), "1" + nbsp + "234,50"},
        {AmountText(true, zl("0")), ""},
        {QtyText(zl("2")), "2,00"},
        {QtyText(zl("2.125")), "2,125"},
        {QtyText(zl("2.1255")), "2,1255"},
        {EuroText(true, zl("15")), "15€"},
        {EuroText(false, zl("15")), "€ 15,00"},
        {EuroPreciseText(zl("1.125")), "€ 1,125"},
        {EuroPreciseText(zl("1.1")), "€ 1,10"},
        {EuroPriceHtml(zl("-1.5")), "<font color=\"#A61A32\">€ -1,50</font>"},
        {EuroPriceHtml(zl("0")), ""},
        {AsteriskAmountText(zl("1234.5")), "**1234,50"},
        {DiffHtml(zl("5")), "<font color=\"clGreen\">+5,\u2013 zł"},
        {DiffHtml(zl("-5.5")), "<B><font color=\"clMaroon\">-5,50 zł"},
        {DiffHtml(zl("0")), "="},
        {IntToStrNZ(0), ""},
        {Int64ToStrNZ(-12), "-12"},
        {NumberText(0, true, QChar(), 1234.5), "1234,5"},
        {NumberText(1, false, QChar(), 7), "+7"},
        {NumberText(2, false, QChar(), 0), ""},
        {PercentValueText(12.5), "12,5%"},
        {PercentValueText(0), ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.text, c.expected);
}

TEST_F(PolishFormat, CurrencyPositionFollowsTheLocale)
{
    TFormatSettings front = TFormatSettings::Polish();
    front.CurrencyFormat = 2;
    SetFormatSettings(front);
    EXPECT_EQ(MoneyText(true, zl("12")), "zł 12,\u2013");
    EXPECT_EQ(ZlotyText(false, zl("12")), "zł 12,00");
}

TEST_F(PolishFormat, ForeignCurrencyTextsComeFromTheRegisteredTable)
{
    EXPECT_EQ(CurrencyAmountText(0, false, zl("12.345")), "12,35 zł");
    EXPECT_EQ(CurrencyAmountText(0, true, zl("0")), "");
    EXPECT_EQ(CurrencyAmountTextExact(0, zl("12.345")), "12,345 zł");
    SetCurrencyTextHook([](int no, Currency amount, bool exact) -> QString {
        return FormatAmount(exact ? amount : RoundMoney(amount), exact ? ExactDecimals(amount, 2) : 2)
               + (no == 978 ? QStringLiteral(" EUR") : QStringLiteral(" ?"));
    });
    EXPECT_EQ(CurrencyAmountText(978, false, zl("1000.5")), "1" + nbsp + "000,50 EUR");
    EXPECT_EQ(CurrencyAmountTextExact(978, zl("1.1234")), "1,1234 EUR");
    SetCurrencyTextHook(nullptr);
}

TEST(MoneyArithmetic, LargeAmountsStayExact)
{
    // A double has only 15-16 significant digits; these amounts need 17.
    const Currency big = Currency::fromUnits(90000000000000050LL);   // 9 000 000 000 000,005 zł
    EXPECT_EQ(RoundMoney(big).units(), 90000000000000100LL);
    EXPECT_EQ(RoundMoney(-big).units(), -90000000000000100LL);
    EXPECT_EQ(RoundedMulDiv(std::numeric_limits<int64_t>::max(), 3, 3), std::numeric_limits<int64_t>::max());
    EXPECT_EQ(RoundedMulDiv(-5, 1, 10), -1);
    EXPECT_EQ(RoundedMulDiv(-4, 1, 10), 0);
}

TEST(MoneyArithmetic, RoundedMulDivRoundsHalvesAwayFromZeroOnBothSidesOfThe64BitProduct)
{
    constexpr int64_t maks = std::numeric_limits<int64_t>::max();
    constexpr int64_t min = std::numeric_limits<int64_t>::min();
    const struct {
        int64_t a, b, c, wynik;
    } przypadki[] = {
        {15, 1, 10, 2},              // a half goes up
        {-15, 1, 10, -2},            // and down below zero
        {15, -1, 10, -2},
        {15, 1, -10, -2},
        {-15, -1, -10, -2},
        {14, 1, 10, 1},
        {-25, 1, 10, -3},
        {maks, 1, 1, maks},          // the largest product that fits
        {maks, 1, 2, maks / 2 + 1},
        {maks, 1, -1, -maks},
        {min + 1, 1, 1, min + 1},
        {min, 1, 1, min},            // a product of INT64_MIN takes the wide path
        {min, 1, 2, min / 2},
        {maks, 2, 4, maks / 2 + 1},  // the product overflows 64 bits, the quotient does not
        {maks, maks, maks, maks},
        {3037000500, 3037000500, 10000, 922337203700025},   // just past 2^63
        {-3037000500, 3037000500, 10000, -922337203700025},
        {7, 3, min, 0},              // INT64_MIN as the divisor
    };
    for (const auto& p : przypadki)
        EXPECT_EQ(RoundedMulDiv(p.a, p.b, p.c), p.wynik) << p.a << " * " << p.b << " / " << p.c;
    EXPECT_THROW(RoundedMulDiv(maks, 2, 1), Exception);
}
