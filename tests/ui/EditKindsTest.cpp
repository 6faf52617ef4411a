/*
 * Checks the rules behind the edit fields as plain functions, without creating a widget: whether a
 * text is valid for a kind, how it converts to a value or date and back, which side button a kind
 * gets and how its requirements are worded. Identifier rules come through the shared
 * UslugiIdentyfikatorow hooks, which IdentifierHooks fills for the length of one test. Tests that
 * convert amounts first set the Polish format, since their texts use a decimal comma. Most cases
 * are tables whose failure message names the row's kind or text.
 */
#include "ui/woxEditKinds.h"

#include "core/woxDane.h"
#include "core/woxKwoty.h"

#include <gtest/gtest.h>
#include <cmath>
#include <utility>

namespace {

// The registers install the identifier checks at start; here a stand-in knows two kinds.
constexpr int kKindsNIPpl = 2;
constexpr int kKodPocztowy = 8;

// Installs the three hooks for its own lifetime. A test that needs them must keep the object in
// scope until its last check.
struct IdentifierHooks {
    IdentifierHooks()
    {
        UslugiIdentyfikatorow.SprawdzAlgo = [](int kind, const QString& text) {
            // Only the length is tested, so a ten-character text passes here whatever its check
            // digit.
            if (kind == kKindsNIPpl)
                return text.size() == 10;
            // The length is compared first, so at(2) is reached only when the text has six
            // characters.
            if (kind == kKodPocztowy)
                return text.size() == 6 && text.at(2) == QLatin1Char('-');
            return true;
        };
        UslugiIdentyfikatorow.WymaganiaAlgo = [](int kind) {
            return kind == kKindsNIPpl ? QStringLiteral("10 cyfr i prawidłowa liczba kontrolna") : QString();
        };
        UslugiIdentyfikatorow.RozpoznajIdentyfikator = [](const QString& text) { return text.size() == 10 ? 1 : 0; };
    }
    // Back to empty hooks, the state WithoutTheRegistersEveryIdentifierPasses needs whatever order
    // the tests run in.
    ~IdentifierHooks()
    {
        UslugiIdentyfikatorow.SprawdzAlgo = nullptr;
        UslugiIdentyfikatorow.WymaganiaAlgo = nullptr;
        UslugiIdentyfikatorow.RozpoznajIdentyfikator = nullptr;
    }
};

} // namespace

TEST(EditKinds, ValidityByKind)
{
    SetFormatSettings(TFormatSettings::Polish());
    IdentifierHooks hooks;
    // The same text can be right or wrong depending on date: 12:30 is given as a time and
    // 2024-05-06 as an ISO date. The last two rows pair the ten-character identifier with the text
    // 1 and still expect no error, because password and classification fields do not apply that
    // check.
    struct Case {
        TWoxEditType kind;
        TWoxDatetype date;
        int algo;
        const char* text;
        bool error;
    } cases[] = {
        {editText, dateDate, 0, "cokolwiek", false},
        {editText, dateDate, kKindsNIPpl, "123", true},
        {editText, dateDate, kKindsNIPpl, "5260250995", false},
        {editText, dateDate, kKindsNIPpl, "", false},              // an empty text is never an error
        {editFiltr, dateDate, kKodPocztowy, "00-950", false},
        {editEmail, dateDate, 0, "biuro@example.pl", false},
        {editEmail, dateDate, 0, "biuro@", true},
        {editInteger, dateDate, 0, "12", false},
        {editInteger, dateDate, 0, "12a", true},
        {editCurrency, dateDate, 0, "12,50", false},
        {editCurrency, dateDate, 0, "x", true},
        {editZlGr, dateDate, 0, "12,50 zł", false},
        {editDate, dateDate, 0, "6-05-2024", false},
        {editDate, dateDate, 0, "32-13-2024", true},
        {editDate, dateTime, 0, "12:30", false},
        {editDate, dateTime, 0, "25:99", true},
        {editDate, dateISO, 0, "2024-05-06", false},
        {editDate, dateISO, 0, "nie data", true},
        {editStawkaVAT, dateDate, 0, "23%", false},
        {editPass, dateDate, kKindsNIPpl, "1", false},
        {editKlasyfikacja, dateDate, kKindsNIPpl, "1", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(EditTextHasError(c.kind, c.date, c.algo, QString::fromUtf8(c.text)), c.error)
            << int(c.kind) << " " << c.text;
}

TEST(EditKinds, WithoutTheRegistersEveryIdentifierPasses)
{
    // No IdentifierHooks here on purpose: the same 123 that fails in ValidityByKind passes when no
    // check is installed.
    EXPECT_FALSE(EditTextHasError(editText, dateDate, kKindsNIPpl, QStringLiteral("123")));
    EXPECT_TRUE(EditAlgoRequirements(kKindsNIPpl).isEmpty());
    EXPECT_EQ(EditAlgoRecognise(QStringLiteral("5260250995")), kAlgoNic);
}

TEST(EditKinds, ValuesReadAndWritten)
{
    SetFormatSettings(TFormatSettings::Polish());
    // Units are ten-thousandths, so 12,5 reads as 125000. Unreadable text gives zero rather than
    // an error, and so does a number in a plain text field, which has no value to offer.
    struct Case {
        TWoxEditType kind;
        const char* text;
        Currency value;
    } reads[] = {
        {editInteger, "42", Currency::fromInt(42)},
        {editInteger, "x", Currency()},
        {editCurrency, "12,5", Currency::fromUnits(125000)},
        {editZlGr, "1 234,56 zł", Currency::fromUnits(12345600)},
        {editStawkaVAT, "8%", Currency::fromInt(8)},
        {editText, "12", Currency()},
    };
    for (const auto& c : reads)
        EXPECT_EQ(EditTextToValue(c.kind, dateDate, QString::fromUtf8(c.text)), c.value) << c.text;

    // 125000 units is 12.5, and the integer field shows 13: the half is rounded up, not cut off.
    EXPECT_EQ(EditValueToText(editInteger, dateDate, Currency::fromUnits(125000)), QStringLiteral("13"));
    EXPECT_TRUE(EditValueToText(editZlGr, dateDate, Currency::fromInt(5)).endsWith(QStringLiteral("zł")));
    // Writing and reading back must agree, so the reader has to accept the grouping and the zł
    // suffix that the writer adds.
    EXPECT_EQ(EditTextToValue(editZlGr, dateDate, EditValueToText(editZlGr, dateDate, Currency::fromUnits(12345600))),
              Currency::fromUnits(12345600));
}

TEST(EditKinds, DatesKeepTheirTimeExactly)
{
    // 12:34:56 is not a multiple of a ten-thousandth of a day; the field must not round it.
    const TDateTime time = (12 * 3600 + 34 * 60 + 56) / 86400.0;
    // The time is 45296 seconds, or 0.524259 of a day. Cut to four decimals it would be 0.5243,
    // more than three seconds later, which the text would show.
    EXPECT_EQ(EditDateToText(dateTime, time), QStringLiteral("12:34:56"));
    EXPECT_NEAR(EditTextToDate(dateTime, QStringLiteral("12:34:56")), time, 1e-9);

    const TDateTime day = 45418;   // 6 May 2024
    // A plain date loses the 0.75 on the way through text, while the date-time and ISO forms below
    // keep their fraction.
    EXPECT_EQ(EditTextToDate(dateDate, EditDateToText(dateDate, day + 0.75)), day);
    EXPECT_NEAR(EditTextToDate(dateDateTime, EditDateToText(dateDateTime, day + 0.75)), day + 0.75, 1e-9);
    EXPECT_NEAR(EditTextToDate(dateISO, EditDateToText(dateISO, day + 0.5)), day + 0.5, 1e-9);
    // Zero stands for no date and is written as an empty text.
    EXPECT_TRUE(EditDateToText(dateDate, 0).isEmpty());
}

TEST(EditKinds, SideButtonOfEachKind)
{
    // setButton says whether the kind decides about the button at all, and button what it decides.
    // A read-only currency or reader field therefore has setButton true and button false: the
    // button is taken away, not left as it was.
    struct Case {
        TWoxEditType kind;
        TWoxDatetype date;
        bool readOnly;
        bool setButton, button;
        TWoxGlyph glyph;
        bool timer;
    } cases[] = {
        {editText, dateDate, false, false, false, b_None, false},
        {editPass, dateDate, false, true, true, b_None, false},
        {editZlGr, dateDate, false, true, true, b_Calc, false},
        {editCurrency, dateDate, true, true, false, b_Calc, false},
        {editDate, dateDate, false, true, true, b_Kalendarz, false},
        {editDate, dateTime, false, true, true, b_Zegar, false},
        {editDate, dateISO, false, true, true, b_Kalendarz2, false},
        {editStawkaVAT, dateDate, false, true, true, b_Ksiazka, false},
        {editSlownik, dateDate, false, true, true, b_Slownik, false},
        {editKlasyfikacja, dateDate, false, true, true, b_Ksiazki, false},
        {editDropList, dateDate, false, true, true, b_Szukaj2, false},
        {editFiltr, dateDate, false, true, true, b_Filtruj, true},
        {editCzytnik, dateDate, true, true, false, b_Czytnik, true},
    };
    for (const Case& c : cases) {
        const TEditKindLayout l = EditKindLayout(c.kind, c.date, c.readOnly, false);
        EXPECT_EQ(l.setButton, c.setButton) << int(c.kind);
        // The button value is compared only where the kind sets one. The glyph check below works
        // the same way, by the layout's own setGlyph.
        if (c.setButton)
            EXPECT_EQ(l.button, c.button) << int(c.kind);
        if (l.setGlyph)
            EXPECT_EQ(l.glyph, c.glyph) << int(c.kind);
        EXPECT_EQ(l.timerMode, c.timer) << int(c.kind);
    }
    EXPECT_EQ(EditKindLayout(editInteger, dateDate, false, false).glyph, b_Calc_Int);
    // An integer field names a calculator glyph yet leaves the button setting alone, so the two
    // flags must be read separately.
    EXPECT_FALSE(EditKindLayout(editInteger, dateDate, false, false).setButton);
    // The last argument is the checked state, which picks the on or off switch for a check box.
    EXPECT_EQ(EditKindLayout(editCheckBox, dateDate, false, true).glyph, Green_switch_On);
    EXPECT_EQ(EditKindLayout(editCheckBox, dateDate, false, false).glyph, Green_switch_Off);
}

TEST(EditKinds, ChangeDelayByTextLength)
{
    // The index is the text length: up to one character waits 1000 ms, two or three wait 750, and
    // four or more wait 500.
    const int expected[] = {1000, 1000, 750, 750, 500, 500, 500};
    for (int n = 0; n < 7; ++n)
        EXPECT_EQ(EditChangeDelay(n), expected[n]) << n;
}

TEST(EditKinds, PastedLinesAndTabsInASingleLineField)
{
    // The pair \r\n counts as one line break, giving a single comma. With both switches on, the
    // last case comes back untouched.
    EXPECT_EQ(EditNormalizeText(QStringLiteral("a\r\nb"), false, false), QStringLiteral("a, b"));
    EXPECT_EQ(EditNormalizeText(QStringLiteral("a\nb"), false, false), QStringLiteral("a, b"));
    EXPECT_EQ(EditNormalizeText(QStringLiteral("a\tb"), false, false), QStringLiteral("a b"));
    EXPECT_EQ(EditNormalizeText(QStringLiteral("a\r\nb"), true, true), QStringLiteral("a\r\nb"));
}

TEST(EditKinds, RequirementTexts)
{
    IdentifierHooks hooks;
    EXPECT_EQ(EditTextRequirements(13, kKindsNIPpl),
              QStringLiteral("tekst, nie więcej niż 13 znaków, 10 cyfr i prawidłowa liczba kontrolna"));
    // Zero means no limit and no identifier kind, so both parts are left out together with their
    // commas.
    EXPECT_EQ(EditTextRequirements(0, 0), QStringLiteral("tekst"));
    // the noun agrees with the number
    for (const auto& [dlugosc, tekst] : {std::pair{1, "tekst, nie więcej niż 1 znak"}, std::pair{2, "tekst, nie więcej niż 2 znaki"},
                                         std::pair{5, "tekst, nie więcej niż 5 znaków"}, std::pair{22, "tekst, nie więcej niż 22 znaki"}})
        EXPECT_EQ(EditTextRequirements(dlugosc, 0), QString::fromUtf8(tekst)) << dlugosc;
    EXPECT_EQ(EditIntRequirements(1, 12), QStringLiteral("liczba całkowita, nie mniej niż 1, nie więcej niż 12"));
    EXPECT_EQ(EditDateRequirements(dateTime), QStringLiteral("godzina i minuty"));
    EXPECT_EQ(EditDateRequirements(dateISO), QStringLiteral("data w formacie ISO"));
}
