/*
 * Checks the matching rules behind list filters: search words against text, an initial letter
 * against a name, and dates against a period. Most cases are rows of query and expected answer,
 * and an empty or zero limit generally means no restriction.
 */
#include "CoreFixtures.h"

#include "core/woxFilters.h"

#include <gtest/gtest.h>

TEST(Filters, SearchWordsAndQuotedPhrases)
{
    // The space after the closing quote leaves an empty last word, while a query of spaces alone
    // gives no words at all.
    EXPECT_EQ(SplitQueryWords(QStringLiteral("  ala  \"ma kota\" ")), (QStringList{"ala", "ma kota", ""}));
    EXPECT_TRUE(SplitQueryWords(QStringLiteral("   ")).isEmpty());
    const QString text = QStringLiteral("Faktura VAT dla Jan Kowalski, ma kota");
    // Words may come in any order and case, but a quoted phrase must appear as written in one
    // piece. An unclosed quote runs to the end of the query, so "jan faktura is one phrase and
    // fails although both words occur.
    struct Case {
        const char* query;
        bool expected;
    } cases[] = {
        {"", true},
        {"kowalski faktura", true},
        {"\"ma kota\"", true},
        {"\"kota ma\"", false},
        {"kota ma", true},
        {"\"jan kowalski, ma", true},
        {"\"jan faktura", false},
        {"nowak", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(MatchesAllWords(QString::fromUtf8(c.query), text), c.expected) << c.query;
    // An empty text fails as soon as there is a word to find.
    EXPECT_FALSE(MatchesAllWords(QStringLiteral("a"), QString()));
    EXPECT_TRUE(MatchesAllWordsJoin(QStringLiteral("12 fv"), {"FV", 12}));

    TTestDane dane;
    dane.SetNazwa(QStringLiteral("nie szukane"));
    dane.SetNIP(QStringLiteral("5260250995"));
    dane.Settelefon(QStringLiteral("600 100 200"));
    // The words may sit in different fields: 526025 is in the NIP, "600 100" in the telefon.
    EXPECT_TRUE(MatchesDane(QStringLiteral("526025 \"600 100\""), dane));
    EXPECT_FALSE(MatchesDane(QStringLiteral("szukane"), dane)) << "Nazwa is not among the searched fields";
}

TEST(Filters, InitialLetters)
{
    EXPECT_TRUE(MatchesInitial(QStringLiteral("*"), QStringLiteral("cokolwiek")));
    // Accents are dropped on both sides, so Ś and S find each other's names.
    EXPECT_TRUE(MatchesInitial(QStringLiteral("Ś"), QStringLiteral("Sosnowiec")));
    EXPECT_TRUE(MatchesInitial(QStringLiteral("S"), QStringLiteral("Świdnik")));
    EXPECT_FALSE(MatchesInitial(QStringLiteral("K"), QStringLiteral("Świdnik")));
    EXPECT_FALSE(MatchesInitial(QStringLiteral("K"), QStringLiteral("123")));
    EXPECT_TRUE(MatchesInitial(QStringLiteral("A"), QStringLiteral("Ätna")) || MatchesInitial(QStringLiteral("A"), QStringLiteral("Øresund")));
}

TEST(Filters, PeriodsWithOpenEnds)
{
    const TDateTime day = EncodeDateTime(2026, 3, 10);
    // TDateTime counts in days, so half a day is noon.
    const TDateTime noon = day + 0.5;
    // Without the time, whole days are compared and noon lies inside day..day. With it, the period
    // ends at midnight and noon falls outside.
    struct Case {
        bool withTime;
        TDateTime value, from, to;
        bool expected;
    } cases[] = {
        {false, noon, 0, 0, true},
        {false, noon, day, day, true},
        {true, noon, day, day, false},
        {false, noon, day, 0, true},            // only a start date: open end
        {false, day - 1, day, 0, false},
        {false, noon, 0, day, true},
        {false, day + 1, 0, day, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(DateInRange(c.withTime, c.value, c.from, c.to), c.expected) << c.value << " " << c.from << " " << c.to;
    // Year 0 passes even a closed period.
    EXPECT_TRUE(YearInRange(0, day, day));
    EXPECT_FALSE(YearInRange(2025, day, day));
    EXPECT_TRUE(YearInRange(2026, day, 0));
    // 2028 is a leap year: the 29th completes February, the 28th does not.
    EXPECT_TRUE(IsWholeMonth(EncodeDateTime(2028, 2, 1), EncodeDateTime(2028, 2, 29)));
    EXPECT_FALSE(IsWholeMonth(EncodeDateTime(2028, 2, 1), EncodeDateTime(2028, 2, 28)));
    EXPECT_FALSE(IsWholeMonth(0, EncodeDateTime(2028, 2, 29)));
}
