#include "CoreFixtures.h"

#include "core/woxUtils.h"

#include <gtest/gtest.h>

TEST(Utils, NumberedTextsInNaturalOrder)
{
    struct Case {
        const char* a;
        const char* b;
        int expected;
    } cases[] = {
        {"2/05/2026", "10/05/2026", -1},
        {"120/12/2025", "1/01/2026", -1},
        {"FV 3/2026", "fv 3/2026", 0},
        {"", "1", -1},
        {"1", "", 1},
        {"", "", 0},
        {"5", "5/2026", -1},   // the last parts first: 5 against 2026
    };
    for (const Case& c : cases)
        EXPECT_EQ(CompareNumberedText(QString::fromUtf8(c.a), QString::fromUtf8(c.b)), c.expected) << c.a << " " << c.b;
}

TEST(Utils, ComparisonsAndArithmetic)
{
    EXPECT_GT(CompareIntDesc(1, 2, true), 0);
    EXPECT_LT(CompareIntDesc(1, 2, false), 0);
    EXPECT_LT(CompareBoolDesc(true, false, true), 0);
    EXPECT_EQ(CompareVariants(QVariant(1), QVariant(QStringLiteral("1"))), 0);
    EXPECT_EQ(CompareVariants(QVariant(QStringLiteral("abc")), QVariant(QStringLiteral("ABD"))), -1);
    EXPECT_EQ(CompareVariants(QVariant::fromValue(Currency::fromInt(2)), QVariant::fromValue(Currency::fromInt(1))), 1);
    qint32 v = INT32_MAX - 1;
    IncInteger(v, 1);
    EXPECT_EQ(v, INT32_MAX);
    EXPECT_THROW(IncInteger(v, 1), Exception);
    QPoint p(INT32_MAX, 0);
    EXPECT_THROW(AddPoint(p, QPoint(1, 0)), Exception);
    TSumy s{Currency::fromInt(100), Currency::fromInt(23), Currency::fromInt(123)}, neg;
    NegateSums(s, neg);
    AddSums(neg, s);
    EXPECT_TRUE(neg.Brutto.isZero() && neg.Vat.isZero());
    EXPECT_EQ(MaxInt4(1, 9, 3, 4), 9);
    EXPECT_EQ(SumCurrency({Currency::fromUnits(1), Currency::fromUnits(2)}).units(), 3);
}

TEST(Utils, DatePartsGuidsAndObjects)
{
    const TRozbiorDaty zero = RozbierzDate(0);
    EXPECT_FALSE(zero.Ok);
    EXPECT_EQ(zero.Rok, 0);
    const TRozbiorDaty d = RozbierzDate(EncodeDateTime(2026, 12, 14, 10));
    EXPECT_TRUE(d.Ok);
    EXPECT_EQ(d.Rok, 2026);
    EXPECT_EQ(MonthOfDate(EncodeDateTime(2026, 12, 14)), 12);
    const qint64 before = GuidCount;
    const QString g = NewGUIDString();
    EXPECT_TRUE(IsGUIDText(g));
    EXPECT_EQ(g, g.toUpper());
    EXPECT_EQ(GuidCount, before + 1);
    TTestFaktura f;
    EXPECT_TRUE(InheritsFromSafe(&f, &TTestDoc::StaticClass()));
    EXPECT_FALSE(InheritsFromSafe(nullptr, &TTestDoc::StaticClass()));
    EXPECT_TRUE(InheritsFromSafe(&f, nullptr));
    EXPECT_TRUE(IsFieldAccessor(0xFF000010u));
    EXPECT_FALSE(IsFieldAccessor(0x00401000u));
    auto* doomed = new TTestDoc();
    EXPECT_TRUE(TryFreeAndNil(doomed));
    EXPECT_EQ(doomed, nullptr);
    EXPECT_FALSE(TryFreeAndNil(doomed));
}
