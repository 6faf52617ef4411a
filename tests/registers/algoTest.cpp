/*
 * Exercises the layer that puts identifier and value kinds behind one TAlgo number. SprawdzAlgo
 * judges a text for a known kind, NormalizujAlgo gives the form to store, and
 * RozpoznajIdentyfikator goes the other way, from a text to a kind. They have to agree: a valid
 * text stays valid once normalised, and an empty one passes for any kind. The last test ties the
 * value kinds to the program's own parsers.
 */
#include "registers/algo.h"

#include "core/woxHTML.h"
#include "core/woxKalendarz.h"
#include "core/woxLiczby.h"

#include <gtest/gtest.h>

TEST(Algo, NamesAndRequirements)
{
    EXPECT_EQ(NazwaAlgo(algoNIPpl), QStringLiteral("polski numer NIP"));
    EXPECT_EQ(WymaganiaAlgo(algoNIPpl), QStringLiteral("10 cyfr i prawidłowa liczba kontrolna"));
    EXPECT_EQ(WymaganiaAlgo(algoKodPocztowy), QStringLiteral("6 znaków w formacie 00-000"));
    // The bit 0x80 may be set on top of a kind and must not change which requirements are
    // returned.
    EXPECT_EQ(WymaganiaAlgo(TAlgo(algoNIPpl | 0x80)), WymaganiaAlgo(algoNIPpl));
    EXPECT_TRUE(NazwaAlgo(algoPlik).isEmpty());
    EXPECT_TRUE(WymaganiaAlgo(algoNic).isEmpty());
    EXPECT_EQ(NazwaAlgo(algoBDO), QStringLiteral("numer BDO"));
    TAlgo k = algoNic;
    ASSERT_TRUE(AlgoZNazwy(QStringLiteral("algoIBAN"), &k));
    EXPECT_EQ(k, algoIBAN);
    // The ordinal is pinned because kinds are also passed as plain integers; a kind inserted
    // before algoBDO would shift it.
    EXPECT_EQ(int(algoBDO), 46);
}

// Blank text is no error of format, so a field that must be filled needs its own test. The loop
// goes through the ordinals below LiczbaAlgo, so a new kind falls under this rule as soon as it is
// counted.
TEST(Algo, EmptyPassesEveryKind)
{
    for (int k = 0; k < LiczbaAlgo; ++k) {
        EXPECT_TRUE(SprawdzAlgo(TAlgo(k), QString())) << k;
        EXPECT_TRUE(SprawdzAlgo(TAlgo(k), QStringLiteral("  \t "))) << k;
    }
}

// What is dropped depends on the kind: a NIP loses its dashes, while a postcode and a KSeF number
// keep theirs because the dash is part of the format. An e-mail loses inner blanks and becomes
// lower case, an IBAN becomes upper case, and a phone keeps its leading plus.
TEST(Algo, Normalisation)
{
    EXPECT_EQ(NormalizujAlgo(QStringLiteral("  856-734-62-15 "), algoNIPpl), QStringLiteral("8567346215"));
    EXPECT_EQ(NormalizujAlgo(QStringLiteral(" Jan Kowalski@Firma.PL "), algoEmail), QStringLiteral("jankowalski@firma.pl"));
    EXPECT_EQ(NormalizujAlgo(QStringLiteral(" 00-950 "), algoKodPocztowy), QStringLiteral("00-950"));
    EXPECT_EQ(NormalizujAlgo(QStringLiteral("pl61 1090 1014 0000 0712 1981 2874"), algoIBAN),
              QStringLiteral("PL61109010140000071219812874"));
    EXPECT_EQ(NormalizujAlgo(QStringLiteral("+48 512-345-678"), algoKomorka), QStringLiteral("+48512345678"));
    EXPECT_EQ(NormalizujAlgo(QStringLiteral(" 5265877635-20250826-0100001AF629-AF "), algoFakturaKSEF),
              QStringLiteral("5265877635-20250826-0100001AF629-AF"));
}

// The main road: what a user types into an edit of a kind, normalised and then checked.
TEST(Algo, TypedValuesByKind)
{
    // Neighbouring rows show where kinds part. DE123456789 suits algoNIP but not algoNIPpl; a zero
    // time or amount counts as no value, so 00:00 and 0,00 fail; algoGUID demands the braces while
    // algoUUID takes 32 bare hexadecimal digits. Some kinds look at the form alone: GTU_99 and the
    // KRS text abcd pass.
    struct Case {
        TAlgo kind;
        const char* text;
        bool valid;
    } cases[] = {
        {algoNIP, "PL 856-734-62-15", true},
        {algoNIP, "DE123456789", true},
        {algoNIP, "8567346216", false},
        {algoNIPpl, "DE123456789", false},
        {algoREGON, "192598184", true},
        {algoREGON, "192598183", false},
        {algoPESEL, "44051401359", true},
        {algoPESEL, "44051401358", false},
        {algoIBAN, "PL61 1090 1014 0000 0712 1981 2874", true},
        {algoIBAN, "PL61 1090 1014 0000 0712 1981 2875", false},
        {algoFakturaKSEF, "5265877635-20250826-0100001AF629-AF", true},
        {algoFakturaKSEF, "5260001246-20260805-0100001AF629-AF", false},
        {algoUPOKSEF, "20250826-SO-0123456789-ABCDEF0123-ZZ", true},
        {algoIdwewKSEF, "5265877635-00001", true},
        {algoEAN13, "4006381333931", true},
        {algoGLN, "4006381333931", true},
        {algoGLN, "4006381333932", false},
        {algoVIN, "1M8GDM9AXKP042788", true},
        {algoVIN, "1M8GDM9A1KP042788", false},
        {algoKodPocztowy, "00-950", true},
        {algoKodPocztowy, "00950", false},
        {algoNumerRej, "PO12345", true},
        {algoNumerRej, "QQ12345", false},
        {algoEmail, "jan@firma.pl", true},
        {algoEmail, "jan@pl", false},
        {algoTelefon, "22 123 45 67", true},
        {algoKomorka, "22 123 45 67", false},
        {algoNumerDok, "FV/1/2025", true},
        {algoData, "2025-03-14", true},
        {algoData, "14-03-2025", true},
        {algoData, "2025-02-30", false},
        {algoDataISO, "2025-03-14T10:00:00", true},
        {algoCzas, "00:00", false},
        {algoCzas, "12:30", true},
        {algoDataCzas, "14-03-2025 12:30:00", true},
        {algoKwota, "1 234,56", true},
        {algoKwota, "0,00", false},
        {algoKwotaZl, "12,50 zł", true},
        {algoInteger, "-42", true},
        {algoInteger, "4.2", false},
        {algoKrajPL, "PL", true},
        {algoKrajPL, "pl", false},
        {algoKrajUE, "DE", true},
        {algoKrajISO, "De", false},
        {algoNIPueBezKraju, "123 45", true},
        {algoNIPueBezKraju, "1234", false},
        {algoInnyID, "AB-12.3_x", true},
        {algoInnyID, "AB 12", false},
        {algoWalutaISO, "EUR", true},
        {algoWalutaISO, "EU", false},
        {algoGUID, "{3F2504E0-4F89-11D3-9A0C-0305E82C3301}", true},
        {algoGUID, "3F2504E0-4F89-11D3-9A0C-0305E82C3301", false},
        {algoUUID, "3F2504E04F8911D39A0C0305E82C3301", true},
        {algoGTIN, "12345678", true},
        {algoGTIN, "1234567", false},
        {algoEORI, "PL856734621500000", true},
        {algoKRS, "abcd", true},
        {algoKRS, "abc", false},
        {algoPKWIU, "62.01.1", true},
        {algoCN, "8471 30", true},
        {algoPKOB, "1122", true},
        {algoPKOB, "11a", false},
        {algoGTU, "GTU_99", true},
        {algoGTU, "gtu_01", false},
        {algoProcedura, "B_SPV_X", true},
        {algoProcedura, "wsto_ee", false},
        {algoProcedura, "TT_D", true},
        {algoBDO, "000012345", true},
        {algoIpKsef, "cokolwiek", true},
        {algoPlik, "/nie/ma/takiego/pliku", false},
    };
    for (const Case& c : cases) {
        const QString typed = QString::fromUtf8(c.text);
        // The text goes in as typed, before any normalising, so SprawdzAlgo itself has to cope
        // with the blanks and dashes.
        EXPECT_EQ(SprawdzAlgo(c.kind, typed), c.valid) << NazwaWartosciAlgo(c.kind).toStdString() << " " << c.text;
        // what the edit stores must pass as well
        if (c.valid)
            EXPECT_TRUE(SprawdzAlgo(c.kind, NormalizujAlgo(typed, c.kind))) << c.text;
    }
}

// A text can fit more than one kind, so the order of the tests decides. 4006381333931 is a valid
// GLN too yet comes back as algoEAN13, and 512 345 678 is a phone as well as a mobile. Its nine
// digits have the length of a REGON, but their sum 188 leaves 1, not the last digit 8.
TEST(Algo, Recognition)
{
    struct Case {
        const char* text;
        TAlgo kind;
    } cases[] = {
        {"", algoNic},
        {"12-345", algoKodPocztowy},
        {"12345", algoInteger},
        {"856-734-62-15", algoNIPpl},
        {"8567346215", algoNIPpl},
        {"192598184", algoREGON},
        {"44051401359", algoPESEL},
        {"PL61109010140000071219812874", algoIBAN},
        {"9788301012342", algoEAN13},
        {"4006381333931", algoEAN13},   // its first eleven digits pass the PESEL sum, but a PESEL has 11
        {"2025-03-14", algoData},
        {"14.03.2025", algoData},
        {"12:30", algoCzas},
        {"12,50 zł", algoKwotaZl},
        {"0 zł", algoNic},
        {"-12,50", algoKwota},
        {"1 234,56", algoKwota},
        {"WVWZZZ1JZXW000001", algoVIN},
        {"1M8GDM9AXKP042788", algoTelefon},   // nine digits among its characters pass the phone test first
        {"jan@firma.pl", algoEmail},
        {"FV/1/2025", algoNumerDok},
        {"5265877635-20250826-0100001AF629-AF", algoFakturaKSEF},
        {"512 345 678", algoKomorka},
    };
    for (const Case& c : cases)
        EXPECT_EQ(RozpoznajIdentyfikator(QString::fromUtf8(c.text)), c.kind) << c.text;
}

// A field of a kind accepts exactly what the program's own readers of that value accept: an
// integer that fits, an e-mail address, a date with a time, a non-zero amount.
TEST(Algo, ValueKindsAgreeWithTheProgramsReaders)
{
    // No verdict is written down here: a text is given to both sides and the two answers are
    // compared, so a change made to both alike still passes. Empty text does not belong in the
    // lists, as SprawdzAlgo accepts it for any kind.
    struct Case {
        TAlgo kind;
        std::function<bool(const QString&)> reader;
        std::vector<const char*> texts;
    };
    // 2147483647 is the largest 32-bit signed integer, and the next text is one more than that.
    // For amounts, ParseMoney is given zero as the value for a text it cannot read, so zero and
    // nonsense look alike and both count as refused.
    const Case cases[] = {
        {algoInteger, [](const QString& t) { return IsIntegerText(t); },
         {"12", "-7", "+3", "2147483647", "2147483648", "99999999999", "123456789012345678", "1.5", "x"}},
        {algoEmail, [](const QString& t) { return IsValidEmail(t); },
         {"jan.kowalski@firma.pl", "a@b.pl", "jan@firma", "jan@@firma.pl", "jan kowalski@firma.pl", "@firma.pl",
          "jan@.pl", "jan@firma.pl."}},
        {algoDataCzas, [](const QString& t) { return IsDateTimeText(t); },
         {"15-06-2026 14:00:00", "2026-06-15 14:00", "15-06-2026", "15-06-2026 25:00", "15-06-2026T14:00:00"}},
        {algoKwota, [](const QString& t) { return ParseMoney(t, Currency()) != Currency(); },
         {"12,50", "1 234,56 zł", "0", "0,00", "-5", "12.345.678,90", "abc", "12,5,5", "100 PLN", "10,-"}},
    };
    for (const Case& c : cases)
        for (const char* t : c.texts) {
            const QString text = QString::fromUtf8(t);
            EXPECT_EQ(SprawdzAlgo(c.kind, text), c.reader(text)) << NazwaAlgo(c.kind).toStdString() << ": " << t;
        }
}
