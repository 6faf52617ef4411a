#include "core/woxSlownie.h"
#include "core/woxOdmiana.h"

#include "CoreTestSupport.h"

#include <gtest/gtest.h>

TEST(NumbersInWords, AgreeWithPolishGrammar)
{
    struct Case { int64_t n; const char* words; } cases[] = {
        {0, "zero"},
        {1, "jeden"},
        {21, "dwadzieścia jeden"},
        {110, "sto dziesięć"},
        {1000, "jeden tysiąc"},
        {1001, "jeden tysiąc jeden"},
        {2012, "dwa tysiące dwanaście"},
        {2500, "dwa tysiące pięćset"},
        {5000, "pięć tysięcy"},
        {22000, "dwadzieścia dwa tysiące"},
        {101000, "sto jeden tysięcy"},
        // teens decide by the last two digits, not by the whole count
        {112000, "sto dwanaście tysięcy"},
        {113000, "sto trzynaście tysięcy"},
        {114000, "sto czternaście tysięcy"},
        {122000, "sto dwadzieścia dwa tysiące"},
        {1000000, "jeden milion"},
        {1001000, "jeden milion jeden tysiąc"},
        {5000000, "pięć milionów"},
        {112000000, "sto dwanaście milionów"},
        {999999999, "dziewięćset dziewięćdziesiąt dziewięć milionów dziewięćset dziewięćdziesiąt dziewięć tysięcy "
                    "dziewięćset dziewięćdziesiąt dziewięć"},
        {1234567890, "jeden miliard dwieście trzydzieści cztery miliony pięćset sześćdziesiąt siedem tysięcy "
                     "osiemset dziewięćdziesiąt"},
        {3000000000LL, "trzy miliardy"},
        {922337203685477LL, "dziewięćset dwadzieścia dwa biliony trzysta trzydzieści siedem miliardów "
                            "dwieście trzy miliony sześćset osiemdziesiąt pięć tysięcy czterysta siedemdziesiąt siedem"},
        {-1000, "minus jeden tysiąc"},
        {-1000000, "minus jeden milion"},
        {-12, "minus dwanaście"},
        {INT64_MIN, "minus dziewięć trylionów dwieście dwadzieścia trzy biliardy trzysta siedemdziesiąt dwa biliony "
                    "trzydzieści sześć miliardów osiemset pięćdziesiąt cztery miliony siedemset siedemdziesiąt pięć tysięcy "
                    "osiemset osiem"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(NumberInWords(c.n), QString::fromUtf8(c.words)) << c.n;
}

TEST(NumbersInWords, WordTableCodes)
{
    EXPECT_EQ(NumberWord(38000), "zero");
    EXPECT_EQ(NumberWord(38019), "dziewiętnaście");
    EXPECT_EQ(NumberWord(38020), "dwadzieścia ");
    EXPECT_EQ(NumberWord(38900), "dziewięćset ");
    EXPECT_EQ(NumberWord(38021), "");
    EXPECT_EQ(NumberWord(19), "");
}

TEST(NumbersInWords, PluralFormsByTheLastTwoDigits)
{
    struct Case { int64_t n; int form; } cases[] = {
        {1, 0}, {2, 1}, {4, 1}, {5, 2}, {0, 2}, {11, 2}, {12, 2}, {14, 2}, {21, 2}, {22, 1}, {25, 2},
        {101, 2}, {102, 1}, {112, 2}, {113, 2}, {114, 2}, {115, 2}, {212, 2}, {1012, 2}, {1022, 1},
        {112000, 2},
    };
    for (const auto& c : cases)
        EXPECT_EQ(int(PluralFormOf(c.n)), c.form) << c.n;
}

TEST(AmountsInWords, GroszeAsAFractionOfHundred)
{
    struct Case { const char* amount; const char* words; } cases[] = {
        {"1234.05", "jeden tysiąc dwieście trzydzieści cztery 05/100"},
        {"0.50", "zero 50/100"},
        {"-12.30", "minus dwanaście 30/100"},
        {"1000", "jeden tysiąc 00/100"},
        {"1000000.99", "jeden milion 99/100"},
        {"12.345", "dwanaście 35/100"},
        {"-12.345", "minus dwanaście 35/100"},    // the correction mirrors the invoice
        {"-0.005", "minus zero 01/100"},
        {"-0.004", "zero 00/100"},                 // rounds to nothing, so no sign
        {"9876543210.12", "dziewięć miliardów osiemset siedemdziesiąt sześć milionów pięćset czterdzieści trzy "
                          "tysiące dwieście dziesięć 12/100"},   // beyond 32 bits
    };
    for (const auto& c : cases)
        EXPECT_EQ(KwotaSlownie(zl(c.amount)), QString::fromUtf8(c.words)) << c.amount;
}

TEST(AmountsInWords, WithTheZlotyNoun)
{
    struct Case { const char* amount; const char* words; } cases[] = {
        {"1234.56", "jeden tysiąc dwieście trzydzieści cztery złote 56/100"},
        {"1", "jeden złoty 00/100"},
        {"5", "pięć złotych 00/100"},
        {"112", "sto dwanaście złotych 00/100"},
        {"122.01", "sto dwadzieścia dwa złote 01/100"},
        {"0.99", "zero złotych 99/100"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(KwotaSlownieZlote(zl(c.amount)), QString::fromUtf8(c.words)) << c.amount;
}

TEST(RomanNumerals, StandardSubtractiveForms)
{
    struct Case { int n; const char* roman; } cases[] = {
        {1, "I"}, {4, "IV"}, {9, "IX"}, {14, "XIV"}, {40, "XL"}, {90, "XC"}, {400, "CD"},
        {1994, "MCMXCIV"}, {3998, "MMMCMXCVIII"}, {3999, "3999"}, {0, ""}, {-5, ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(IntToRoman(c.n), QString::fromLatin1(c.roman)) << c.n;
}
