#include "CoreFixtures.h"

#include "core/woxStrings.h"

#include <gtest/gtest.h>

TEST(WoxStrings, ComparisonFollowsTheOptions)
{
    TWoxStrings plain;
    plain.Add(QStringLiteral("zażółć"));
    EXPECT_EQ(plain.IndexOf(QStringLiteral("ZAŻÓŁĆ")), 0);
    TWoxStrings exact(0, wsoCaseSensitive);
    exact.Add(QStringLiteral("zażółć"));
    EXPECT_EQ(exact.IndexOf(QStringLiteral("ZAŻÓŁĆ")), -1);
    TWoxStrings noMarks(0, wsoIgnoreDiacritics);
    noMarks.Add(QStringLiteral("zażółć"));
    EXPECT_EQ(noMarks.IndexOf(QStringLiteral("zazolc")), 0);

    TWoxStrings numbers(0, wsoDigitsAsNumbers | wsoSorted);
    numbers.Add(QStringLiteral("Faktura 10"));
    numbers.Add(QStringLiteral("Faktura 9"));
    EXPECT_EQ(numbers.Lines(), (QStringList{QStringLiteral("Faktura 9"), QStringLiteral("Faktura 10")}));
    EXPECT_EQ(numbers.Add(QStringLiteral("faktura 9")), 0) << "a sorted list ignores duplicates";
    EXPECT_EQ(numbers.Count(), 2);
}

TEST(WoxStrings, AddingModes)
{
    TWoxStrings l;
    EXPECT_EQ(l.AddMode(QStringLiteral("a"), 0), 0);
    EXPECT_EQ(l.AddMode(QStringLiteral("a"), 0), 0);
    EXPECT_EQ(l.Count(), 1);
    EXPECT_EQ(l.AddMode(QStringLiteral("a"), 1), 1);
    try {
        l.AddMode(QStringLiteral("a"), 2);
        FAIL();
    } catch (const EAbort& e) {
        EXPECT_EQ(e.Message(), QStringLiteral("duplicate string a"));
    }
    EXPECT_EQ(l.AddMode(QStringLiteral("b"), 2), -1);
    EXPECT_EQ(l.RemoveAll(QStringLiteral("A")), 2);
    EXPECT_EQ(l.AddJoined({"x", "", 5}, 0, QStringLiteral("-")), 0);
    EXPECT_EQ(l[0], QStringLiteral("x-5"));
    EXPECT_EQ(l.AddEach({"p", "q"}, 1, true), 2);
    EXPECT_EQ(l.AddJoinedIf(false, {"z"}, QStringLiteral(" ")), -1);
    TCustomWoxStrings fromArray(QStringList{QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("a")}, 0);
    EXPECT_EQ(fromArray.Count(), 2);
}

TEST(WoxStrings, JoiningAndNames)
{
    TWoxStrings l;
    l.Add(QStringLiteral("a;b"));
    l.Add(QStringLiteral("c"));
    EXPECT_EQ(l.JoinText(QStringLiteral(";"), QStringLiteral(",")), QStringLiteral("a,b;c;"));
    EXPECT_EQ(TWoxStrings::JoinText(nullptr, QStringLiteral(";"), QString()), QString());
    TWoxStrings xy;
    xy.Add(QStringLiteral("x"));
    xy.Add(QStringLiteral("y"));
    EXPECT_EQ(xy.JoinLines(QString(), -1), QStringLiteral("x|y"));
    EXPECT_EQ(xy.JoinLines(QStringLiteral("|"), 0), QStringLiteral("x"));
    TWoxStrings kv;
    kv.SetTextWithSeparator(QStringLiteral("|"), QStringLiteral("Nazwa=ACME|NIP=123|luzem"));
    EXPECT_EQ(kv.LineOfName(QStringLiteral("nip")), QStringLiteral("NIP=123"));
    EXPECT_TRUE(kv.Contains(QStringLiteral("Nazwa")));
    EXPECT_TRUE(kv.Contains(QStringLiteral("luzem")));
    EXPECT_FALSE(kv.Contains(QString()));
    kv.Reverse();
    EXPECT_EQ(kv[0], QStringLiteral("luzem"));
    kv.ValuesOnly();
    EXPECT_EQ(kv.Lines(), (QStringList{QStringLiteral("uzem"), QStringLiteral("123"), QStringLiteral("ACME")}));
    kv.Compact();
    EXPECT_EQ(kv.Capacity(), 8);
}

TEST(WoxStrings, NestedListsAndAmounts)
{
    TwoxArrayOfStrings nested;
    nested.AddToKey(QStringLiteral("k"), QStringLiteral("a"), 0);
    nested.AddToKey(QStringLiteral("k"), QStringLiteral("a"), 0);
    nested.AddToKey(QStringLiteral("k"), QStringLiteral("a"), 1);
    EXPECT_EQ(nested.NestedByKey(QStringLiteral("k"))->Count(), 2);
    EXPECT_THROW(nested.AddToKey(QStringLiteral("k"), QStringLiteral("a"), 2), EAbort);
    EXPECT_EQ(nested.NestedAt(5), nullptr);

    TWoxCurrencyStringList amounts;
    amounts.SetAmountOf(QStringLiteral("VAT 23"), Currency::fromUnits(123450));   // 12.345
    amounts.SetAmountOf(QStringLiteral("VAT 8"), Currency::fromInt(1));
    EXPECT_EQ(amounts.AmountOf(QStringLiteral("VAT 23")), Currency::fromUnits(123500));
    EXPECT_EQ(amounts.Total(), Currency::fromUnits(133500));
    EXPECT_EQ(amounts.AmountAt(9), Currency());
    amounts.SetAmountAt(0, Currency::fromInt(30000000));
    EXPECT_EQ(amounts.AmountAt(0), Currency()) << "outside the 32-bit hundredths";
}
