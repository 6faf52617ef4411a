#include "registers/algoKody.h"

#include <gtest/gtest.h>

TEST(EAN13, CheckDigit)
{
    EXPECT_TRUE(SprawdzEAN13(QStringLiteral("4006381333931")));
    EXPECT_TRUE(SprawdzEAN13(QStringLiteral("400 6381 33393-1")));
    EXPECT_FALSE(SprawdzEAN13(QStringLiteral("4006381333932")));
    EXPECT_FALSE(SprawdzEAN13(QStringLiteral("400638133393")));
    EXPECT_EQ(EAN13ZCyfr(QStringLiteral("1234567")), QStringLiteral("000001234567") + CyfraKontrolnaEAN(QStringLiteral("000001234567")));
    EXPECT_TRUE(SprawdzEAN13(EAN13ZCyfr(QStringLiteral("1234567"))));
    EXPECT_TRUE(EANWewnetrzny(QStringLiteral("2000000000015")));
    EXPECT_FALSE(EANWewnetrzny(QStringLiteral("5901234123457")));
}

TEST(SprawdzISBN, TenAndThirteen)
{
    struct Case {
        const char* text;
        bool valid;
    } cases[] = {
        {"83-01-01234-0", false},
        {"830101234X", true},          // check value 10 is written X
        {"0-9752298-0-X", true},
        {"097522980X", true},
        {"0975229800", false},
        {"9788301012342", true},
        {"9791012345678", true},       // the second book prefix
        {"9771234567003", false},      // a periodical, not a book
        {"0306406152", true},
    };
    for (const Case& c : cases)
        EXPECT_EQ(SprawdzISBN(QString::fromUtf8(c.text)), c.valid) << c.text;
    EXPECT_EQ(ISBNnaEAN(QStringLiteral("0306406152")), QStringLiteral("9780306406157"));
    EXPECT_EQ(ISBNnaEAN(QStringLiteral("097522980X")), EAN13ZCyfr(QStringLiteral("978097522980")));
    EXPECT_EQ(ISBNnaEAN(QStringLiteral("9788301012342")), QStringLiteral("9788301012342"));
}

TEST(NumerNadania, CheckDigit)
{
    const QString body = QStringLiteral("0059007734012345678");
    const QString whole = UzupelnijNumerNadania(body);
    ASSERT_EQ(whole.size(), 20);
    EXPECT_TRUE(SprawdzNumerNadania(whole));
    QString wrong = whole;
    wrong[19] = QChar(u'0' + (whole.at(19).unicode() - u'0' + 1) % 10);
    EXPECT_FALSE(SprawdzNumerNadania(wrong));
    EXPECT_EQ(UzupelnijNumerNadania(whole), QString());
}

TEST(NumerRecepty, CheckDigit)
{
    EXPECT_TRUE(SprawdzNumerRecepty(QString()));
    const QString whole = UzupelnijNumerRecepty(QStringLiteral("1234"));
    // 1*7 + 2*9 + 3*1 + 4*3 = 40
    EXPECT_EQ(whole, QStringLiteral("12340"));
    EXPECT_TRUE(SprawdzNumerRecepty(whole));
    EXPECT_FALSE(SprawdzNumerRecepty(QStringLiteral("12341")));
}

TEST(SprawdzVIN, NorthAmericanCheckDigitAndShape)
{
    struct Case {
        const char* text;
        bool valid;
    } cases[] = {
        {"1M8GDM9AXKP042788", true},
        {"1m8gdm9axkp042788", true},
        {"1M8GDM9A1KP042788", false},   // wrong 9th character
        {"WVWZZZ1JZXW000001", true},    // European: no check digit
        {"WVWZZZ1JZXW00000A", false},   // letter in the numeric end
        {"WVWZZZ1JZXW0000I1", false},
        {"WVWZZZ1JZXW00001", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(SprawdzVIN(QString::fromUtf8(c.text)), c.valid) << c.text;
}

TEST(JestNumeremDokumentu, Shapes)
{
    EXPECT_TRUE(JestNumeremDokumentu(QStringLiteral("FV/1/2025")));
    EXPECT_TRUE(JestNumeremDokumentu(QStringLiteral("FV 12/2025")));
    EXPECT_FALSE(JestNumeremDokumentu(QStringLiteral("Nr FV/1/2025")));
    EXPECT_FALSE(JestNumeremDokumentu(QStringLiteral("12:30/1")));
    EXPECT_FALSE(JestNumeremDokumentu(QStringLiteral("ORYGINAŁ/1")));
    EXPECT_FALSE(JestNumeremDokumentu(QStringLiteral("12 3/4")));
    EXPECT_FALSE(JestNumeremDokumentu(QString()));
}
