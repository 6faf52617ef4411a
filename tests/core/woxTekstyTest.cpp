#include "core/woxTeksty.h"

#include <gtest/gtest.h>

TEST(TextTests, EmptySubstringsAndCase)
{
    struct Case { const char* name; bool got, expected; } cases[] = {
        {"EndsStr empty", EndsStr("", "abc"), true},
        {"EndsText empty", EndsText("", "abc"), true},
        {"StartsStr empty", StartsStr("", "abc"), false},
        {"StartsText empty", StartsText("", "abc"), false},
        {"ContainsStr empty", ContainsStr("", "abc"), false},
        {"ContainsText empty", ContainsText("", "abc"), false},
        {"ContainsText Polish", ContainsText(QStringLiteral("ŁÓDŹ"), QStringLiteral("miasto łódź")), true},
        {"ContainsStr case", ContainsStr("ABC", "xabcx"), false},
        {"EndsText case", EndsText(QStringLiteral("ĄĆ"), QStringLiteral("xąć")), true},
        {"EndsStr longer", EndsStr("abcd", "bcd"), false},
        {"SameTextEx trim", SameTextEx(" Ala ", "ala", true), true},
        {"SameTextEx no trim", SameTextEx(" Ala ", "ala", false), false},
        {"ContainsDelimited", ContainsDelimited("FV", "PA;fv;KP", ";"), true},
        {"ContainsDelimited part", ContainsDelimited("F", "PA;fv;KP", ";"), false},
        {"ContainsAnyStr", ContainsAnyStr({"", "zz", "b"}, "abc"), true},
        {"ContainsAnyStr none", ContainsAnyStr({"", "B"}, "abc"), false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.got, c.expected) << c.name;
    EXPECT_EQ(PosText("C", "abcabc"), 3);
    EXPECT_EQ(PosText("x", "abc"), 0);
    const QStringList lines = {"jeden", "Dwa Trzy", "cztery"};
    EXPECT_EQ(IndexOfContainingText(lines, "trzy"), 1);
    EXPECT_EQ(IndexOfContainingText(nullptr, "trzy"), -1);
    EXPECT_FALSE(ListContainsText(lines, "pięć"));
    EXPECT_EQ(FindLineStartingWith("CZ", lines), "cztery");
    EXPECT_EQ(CountChar(u'a', "banana"), 3);
}

TEST(Tokens, ExtractTokenAndPipes)
{
    struct Case { int index; QString text, expected; } cases[] = {
        {3, "a;b", ""}, {2, "a;b;c", "b"}, {1, "abc", "abc"}, {0, "a;b", ""},
        {3, "a;b;c", "c"}, {2, "a;", ""}, {4, "a;b;c", ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ExtractToken(u';', c.index, c.text), c.expected) << c.index << c.text.toStdString();
    EXPECT_EQ(PackPipe5("", "", "", "", ""), "");
    EXPECT_EQ(PackPipe5("a", "", "", "", ""), "a||||");
    QString a, b, c, d, e;
    SplitPipe5(PackPipe5("1", "", "3", "4", "5"), a, b, c, d, e);
    EXPECT_EQ(QStringList({a, b, c, d, e}), QStringList({"1", "", "3", "4", "5"}));
    SplitPipe2("x|y|z", a, b);
    EXPECT_EQ(a + b, "xy");
}

TEST(Tokens, SmallFormats)
{
    const QRect r = StrToRect("10;20;300;x");
    EXPECT_EQ(RectToStr(r), "10;20;300;0");
    EXPECT_EQ(RectToStr(StrToRect("1;2;3;4")), "1;2;3;4");
    EXPECT_EQ(InsertDashEvery("abcdef", 2), "ab-cd-ef");
    EXPECT_EQ(InsertDashEvery("abcde", 2), "ab-cd-e");
    EXPECT_EQ(InsertDashEvery("abc", 0), "abc");
    struct Attr { QString name, text, expected; } attrs[] = {
        {"size", R"(<font SIZE="12 pt" color=red>)", "12 pt"},
        {"color", R"(<font size=3 color=red>)", "red"},
        {"color", R"(<font color=red,blue>)", "red"},
        {"bold", R"(<x bold=true>)", "true"},
        {"none", R"(<x bold=true>)", ""},
    };
    for (const auto& c : attrs)
        EXPECT_EQ(GetAttr(c.name, c.text), c.expected) << c.text.toStdString();
    EXPECT_TRUE(AttrIsTrue("bold", "<x bold=1>"));
    EXPECT_FALSE(AttrIsTrue("bold", "<x bold=false>"));
    EXPECT_EQ(ExtractMarkedText("ab <Z> środek </z> cd"), QStringLiteral("środek"));
    EXPECT_EQ(ExtractMarkedText("ab <? druga ?>"), "druga");
    EXPECT_EQ(ExtractMarkedText("</z> ab <z>"), "");
    EXPECT_EQ(CamelToWords("NIP"), "NIP");
    EXPECT_EQ(CamelToWords("KwotaVAT"), "kwota VAT");
    EXPECT_EQ(CamelToWords("DataWystawienia"), "data wystawienia");
    EXPECT_EQ(PCharToStr(nullptr), "");
    EXPECT_EQ(PCharToStr("\xB3\xF3\x64\x9F"), QStringLiteral("łódź"));
}

TEST(ReplaceAll, ReplacesEveryOccurrenceAndSearchesAgainFromTheInsertion)
{
    struct Case { QString oldText, newText, text, expected; int count; } cases[] = {
        {"a", "A", "aAa", "AAA", 2},              // re-casing: case-sensitive, upper ones not counted
        {"ab", "abab", "ab-AB", "abab-AB", 1},    // new text holds the old: only the first, no loop
        {"ab", "a", "abb", "a", 2},               // the insertion and the next letter match again
        {"x", "x", "xxx", "xxx", 0},
        {"", "y", "abc", "abc", 0},
        {QStringLiteral("ł"), "l", QStringLiteral("ŁÓDŁ ł"), QStringLiteral("lÓDl l"), 3},
        {"  ", " ", "a    b", "a b", 3},           // a run of blanks becomes one blank
        {"ab", "", "aabb", "ab", 1},
    };
    for (const auto& c : cases) {
        QString t = c.text;
        EXPECT_EQ(ReplaceAllCount(c.oldText, c.newText, t), c.count) << c.text.toStdString();
        EXPECT_EQ(t, c.expected) << c.text.toStdString();
        EXPECT_EQ(ReplaceAll(c.oldText, c.newText, c.text), c.expected);
    }
}

TEST(ReplaceAll, SeparatorsAndOneLine)
{
    EXPECT_EQ(ToOneLine("a\r\nb\nc\td|e"), "a; b; c d e");
    EXPECT_EQ(ToOneLine("a\r\n\r\nb"), "a; b");
    EXPECT_EQ(RemoveQuotes(R"(a"b'c)"), "abc");
}

TEST(Trimming, EndsOnly)
{
    EXPECT_EQ(TrimText("\t a b \r\n"), "a b");
    QString t = "xxaxbxx";
    EXPECT_EQ(TrimChar(t, u'x'), 3);
    EXPECT_EQ(t, "axb");
    t = " \ta ";
    TrimBlanksInPlace(t);
    EXPECT_EQ(t, "\ta");
    EXPECT_EQ(TrimPunctuation("..a.."), ".a.");
    EXPECT_EQ(TrimPunctuation(": a;"), "a");
    EXPECT_EQ(StripAffix("[[a]]", "["), "[a]]");
    EXPECT_EQ(StripAffix("xAx", "X"), "A");
    t = "\"a\"";
    UnquoteInPlace(t);
    EXPECT_EQ(t, "a");
    t = "\"";
    UnquoteInPlace(t);
    EXPECT_EQ(t, "\"");
    EXPECT_EQ(RemovePrefixText("FV/", "fv/12"), "12");
    EXPECT_EQ(RemoveSuffixText(".PDF", "a.pdf"), "a");
    EXPECT_EQ(RemoveSuffixText("", "a"), "a");
}

TEST(Shortening, AtWordAndWithoutAndEllipsis)
{
    const QString ten = "abcdefghij";
    EXPECT_EQ(ShortenText(10, ten, true, BreakCharsUsual, true), ten);
    // 30 characters, blanks at positions 4 and 8: the cut text ends before the blank at 8
    const QString thirty = "abc defg hijklmnopqrstuvwxyz12";
    EXPECT_EQ(ShortenText(10, thirty, true, BreakCharsUsual, true), QStringLiteral("abc defg\u2026"));
    // no break in the second half: the plain cut
    EXPECT_EQ(ShortenText(10, "ab cdefghijklmnop", true, BreakCharsUsual, false), "ab cdefghi");
    // without AtWord at most four characters go, stopping at a break
    EXPECT_EQ(ShortenText(10, "abcdefgh ijklmnop", false, BreakCharsUsual, false), "abcdefgh ");
    EXPECT_EQ(ShortenText(10, "abcdefghijklmnop", false, BreakCharsUsual, false), "abcdef");
    EXPECT_EQ(CutAtLastBreak("ab cd", " ", 10), "ab cd");
    EXPECT_EQ(CutAtLastBreak("ab cd ", " ", 1), "ab");
}
