// Texts that combine the plural rule, amounts and dates with the other text units.
#include "CoreTestSupport.h"
#include "core/woxJednostki.h"
#include "core/woxKwoty.h"
#include "core/woxOdmiana.h"

#include <gtest/gtest.h>

TEST(PluralFormatWords, CountInWordsWithItsForm)
{
    const QString fmt = QStringLiteral("%s %s");
    struct Case { qint64 count; const char* text; } cases[] = {
        {1, "jeden tysiąc"}, {3, "trzy tysiące"}, {5, "pięć tysięcy"},
        {12, "dwanaście tysięcy"}, {22, "dwadzieścia dwa tysiące"}, {112, "sto dwanaście tysięcy"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(PluralFormatWords(fmt, QStringLiteral("tysiąc"), QStringLiteral("tysiące"), QStringLiteral("tysięcy"), c.count),
                  QString::fromUtf8(c.text)) << c.count;
    // a format that does not fit its values says so, as every safe format does, and shows the format
    const QString wrong = PluralFormatWords(QStringLiteral("%d"), "a", "b", "c", 2);
    EXPECT_TRUE(wrong.startsWith(QStringLiteral("Format '%d'"))) << wrong.toStdString();
    EXPECT_TRUE(wrong.endsWith(QStringLiteral("\r\n%d"))) << wrong.toStdString();
}

TEST(AmountTexts, PrefixAndParenthesesAroundAmounts)
{
    SetFormatSettings(TFormatSettings::Polish());
    const Currency amount = zl("12.50");
    EXPECT_EQ(PrefixZlotyIf(QStringLiteral("Do zapłaty:"), false, amount),
              QStringLiteral("Do zapłaty: ") + ZlotyText(true, amount));
    EXPECT_EQ(PrefixZlotyIf(QStringLiteral("Do zapłaty:"), false, Currency()), QString());
    EXPECT_EQ(PrefixZlotyIf(QStringLiteral("Do zapłaty:"), true, Currency()), QStringLiteral("Do zapłaty:"));
    EXPECT_EQ(AmountInParentheses(QString(), true, amount), QStringLiteral(" (") + MoneyText(true, amount) + QStringLiteral(")"));
}

TEST(MonthYearTextOf, FirstDayOfTheMonthOrEmpty)
{
    EXPECT_EQ(MonthYearTextOf(5, 2026), QStringLiteral("maj 2026"));
    EXPECT_EQ(MonthYearTextOf(13, 2026), QString());
    EXPECT_EQ(MonthYearTextOf(0, 2026), QString());
}
