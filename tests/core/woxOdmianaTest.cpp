#include "core/woxOdmiana.h"

#include <gtest/gtest.h>

TEST(PluralText, FormFollowsTheLastTwoDigits)
{
    const QString one = QStringLiteral("sekundę"), few = QStringLiteral("sekundy"), many = QStringLiteral("sekund");
    struct Case { qint64 count; QString form; };
    QList<Case> cases = {{1, one}, {0, many}, {-2, many}};
    for (int n = 2; n <= 4; ++n) cases.append({n, few});
    for (int n = 5; n <= 21; ++n) cases.append({n, many});
    for (int n = 22; n <= 24; ++n) cases.append({n, few});
    for (int n = 25; n <= 31; ++n) cases.append({n, many});
    for (int n = 102; n <= 104; ++n) cases.append({n, few});
    for (int n = 111; n <= 121; ++n) cases.append({n, many});   // 112-114 included
    cases.append({122, few});
    cases.append({1012, many});
    cases.append({112000, many});
    cases.append({112002, few});
    cases.append({5000000002LL, few});
    cases.append({5000000013LL, many});
    for (const Case& c : cases) {
        EXPECT_EQ(PluralText64(c.count, one, few, many, {}, false), c.form) << c.count;
        EXPECT_EQ(PluralText64(c.count, one, few, many), QString::number(c.count) + u' ' + c.form) << c.count;
        if (c.count == qint64(int(c.count))) {
            EXPECT_EQ(PluralText(int(c.count), one, few, many, {}, false), c.form) << c.count;
        }
    }
}

TEST(PluralText, ZeroTextAndEmptyManyAndFormat)
{
    EXPECT_EQ(PluralText(0, "dzień", "dni", "dni", "brak", true), QStringLiteral("brak"));
    EXPECT_EQ(PluralText(0, "dzień", "dni", "dni", "", true), QStringLiteral("0 dni"));
    EXPECT_EQ(PluralText(14, "dzień", "dni", "", "", true), QStringLiteral("14 dni"));   // empty Many takes Few
    EXPECT_EQ(PluralForm(5, "plik", "pliki", ""), QString());                         // PluralForm keeps it empty
    EXPECT_EQ(PluralFormat("%d %s", "plik", "pliki", "plików", 1), QStringLiteral("plik"));
    EXPECT_EQ(PluralFormat("%d %s", "plik", "pliki", "plików", 3), QStringLiteral("3 pliki"));
    EXPECT_EQ(PluralFormat("Znaleziono %d %s.", "plik", "pliki", "plików", 113), QStringLiteral("Znaleziono 113 plików."));
}

TEST(ConditionalTexts, PiecesAppearOnlyWithAValue)
{
    struct Case { QString got, expected; } cases[] = {
        {PrefixIfValue("NIP:", "123"), "NIP: 123"},
        {PrefixIfValue("NIP: ", "123"), "NIP:  123"},
        {PrefixIfValue("NIP:", ""), ""},
        {PrefixJoinIfValue("", "x"), "x"},
        {PrefixJoinIfValue("tel.", "5"), "tel. 5"},
        {ValueWithSuffix("5", "szt."), "5 szt."},
        {ValueWithSuffix("", "szt."), ""},
        {JoinIfValue("od", "", "do"), ""},
        {JoinIfValue("od", "1", "do"), "od 1 do"},
        {JoinIfNumber("poz.", 0, "x"), ""},
        {JoinIfNumber("poz.", 7, ""), "poz. 7"},
        {IfThenJoin(true, {"a", 2, ""}, "d"), "a 2"},
        {IfThenJoin(false, {"a"}, "d"), "d"},
        {JoinIfNonEmpty("", {"a"}), ""},
        {JoinIfNonZero({"kwota", QVariant::fromValue(Currency::fromUnits(12500))}, Currency::fromInt(1)), "kwota 1,25"},
        {JoinIfNonZero({"kwota"}, Currency()), ""},
        {TakNieText(true), "TAK"},
        {TakNieText(false, false), "nie"},
        {TakNieText(false, true), "NIE"},
        {FirstNonEmpty("", "", "c", "d"), "c"},
        {IfThen3(false, "a", true, "b", "c"), "b"},
        {IfThen4(false, "a", false, "b", false, "c", "d"), "d"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.got, c.expected);
    EXPECT_EQ(FirstNonZeroDate(0, 5), 5);
}

TEST(Brackets, KindsEmptyTextsAndAlways)
{
    struct Case { QString got, expected; } cases[] = {
        {WrapInParentheses("", "x", true), ""},
        {WrapInParentheses("a", "", true), " (a)"},
        {WrapInParentheses("a", "b", false), "(a b)"},
        {IntInParentheses(5), "(5)"},
        {Int64InParentheses("szt.", false, 5000000000LL), "(5000000000 szt.)"},
        {WrapInBrackets(1, "a"), "<a>"},
        {WrapInBrackets(2, "a"), "{a}"},
        {WrapInBrackets(3, "a"), "[a]"},
        {WrapInBrackets(4, "a"), QStringLiteral("«a»")},
        {WrapInBrackets(5, "a"), "\"a\""},
        {WrapInBrackets(9, "a"), "(a)"},
        {WrapInBrackets(9, "", true), "()"},
        {WrapInBrackets(3, "", false), ""},
        {QuoteText("", true), "\"\""},
        {IntInBrackets(3, 0, false), ""},
        {IntInBrackets(3, 0, true), "[0]"},
        {WrapJoinedInBrackets(3, {"a", "", "b"}), "[a b]"},
        {WrapJoinedInBrackets(3, {"a", "", "b"}, true), "[a b]"},
        {WrapJoinedInBrackets(4, {"a", QVariant(), "b"}, true), QStringLiteral("«a b»")},
        {WrapJoinedInBrackets(2, {"x", QVariantList{"y", "z"}}, false), "{x}"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.got, c.expected);
}

TEST(SafeFormat, FormatsLikeTheProgramFormat)
{
    struct Case { QString fmt; QVariantList args; QString expected; } cases[] = {
        {"%d %s", {5, "a"}, "5 a"},
        {"%5d|%-5d|%.3d", {1, 2, 3}, "    1|2    |003"},
        {"%.2f", {1.005}, "1,00"},   // the double is below the half
        {"%.2f", {QVariant::fromValue(Currency::fromUnits(10050))}, "1,01"},
        {"%n", {1234567.5}, QStringLiteral("1\u00A0234\u00A0567,50")},
        {"%.0n", {1234.0}, QStringLiteral("1\u00A0234")},
        {"%g", {1.5}, "1,5"},
        {"%x", {255}, "FF"},
        {"%1:s %0:s", {"a", "b"}, "b a"},
        {"%*d", {4, 7}, "   7"},
        {"100%%", {}, "100%"},
        {"%.3s", {"abcdef"}, "abc"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(SafeFormat(c.fmt, c.args), c.expected) << c.fmt.toStdString();
}

TEST(SafeFormat, MismatchGivesMessageAndFormat)
{
    for (const auto& [fmt, args] : QList<std::pair<QString, QVariantList>>{
             {"%d", {"tekst"}}, {"%s %s", {"a"}}, {"%f", {5}}, {"%q", {1}}, {"%", {}}}) {
        const QString r = SafeFormat(fmt, args);
        EXPECT_TRUE(r.endsWith(QStringLiteral("\r\n") + fmt)) << r.toStdString();
        EXPECT_TRUE(r.contains(QStringLiteral("niezgodny z argumentem")));
        EXPECT_THROW(FormatText(fmt, args), Exception);
    }
}

// A width or precision given through "*" is bounded as a written one is: a huge one is a
// mismatch, never a string of billions of characters.
TEST(SafeFormat, StarWidthsAreBoundedLikeWrittenOnes)
{
    for (const auto& [fmt, args] : QList<std::pair<QString, QVariantList>>{
             {"%*d", {2000000000, 1}}, {"%.*f", {2000000000, 1.5}}, {"%*s", {100001, "a"}}, {"%100001d", {1}}}) {
        const QString r = SafeFormat(fmt, args);
        EXPECT_TRUE(r.contains(QStringLiteral("niezgodny z argumentem"))) << fmt.toStdString();
        EXPECT_LT(r.size(), 1000) << fmt.toStdString();
        EXPECT_THROW(FormatText(fmt, args), Exception) << fmt.toStdString();
    }
    EXPECT_EQ(SafeFormat("%*d", {6, 42}).size(), 6);
}

TEST(SafeFormat, LongTextArgumentsAreShortened)
{
    const QString longText(5000, u'x');
    const QString r = SafeFormat("[%s]", {longText});
    EXPECT_LE(r.size() - 2, 2049);
    EXPECT_TRUE(r.endsWith(QStringLiteral("\u2026]")));
}
