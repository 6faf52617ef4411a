/*
 * Checks the tax and personal number algorithms, then phones, postcodes and IP addresses, mostly
 * with tables of a text and its expected verdict. Where a check digit is tested, a good number
 * stands beside one with its last digit changed, so a failure points at the sum and not at the
 * length. The PESEL readers answer a number they cannot use with 0 or an error text instead of a
 * date or a sex.
 */
#include "registers/algoPodatkowe.h"

#include <gtest/gtest.h>

// The check digit is the sum of the first nine digits times 6, 5, 7, 2, 3, 4, 5, 6, 7, modulo 11.
// For 8567346215 the sum is 203, which leaves 5, the last digit; 1234567890 sums to 230 and leaves
// 10, which no single digit can match.
TEST(SprawdzNIP, OutsideReferencesAndCleaning)
{
    struct Case {
        const char* text;
        bool raw;
        bool valid;
    } cases[] = {
        {"8567346215", false, true},
        {"1111111111", false, true},
        {"5265877635", false, true},
        {"8567346216", false, false},
        {"pl8567346215", false, true},      // prefix matched in any case
        {"pl8567346215", true, false},      // raw: nothing is stripped
        {" 856-734 62-15 ", false, true},   // dashes and blanks between any digits
        {"856-734-62-15", true, false},
        {"1234567890", false, false},       // remainder 10: never valid, even ending in 0
        {"85673462A5", false, false},
        {"856734621", false, false},
        {"", false, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(SprawdzNIP(QString::fromUtf8(c.text), c.raw), c.valid) << c.text << " raw=" << c.raw;
}

TEST(SprawdzNIPUE, CountryTableDecides)
{
    struct Case {
        const char* text;
        bool valid;
        const char* country;
    } cases[] = {
        {"DE123456789", true, "Niemcy"},
        {"de123456789", false, ""},        // the code must match exactly
        {"ATU12345678", true, "Austria"},  // 9 characters, 1 digit asked
        {"RO123", false, "Rumunia"},       // 3 characters after the code fail for every country
        {"XX123456789", false, ""},
        {"DE", false, ""},
    };
    for (const Case& c : cases) {
        const TNIP_UE r = SprawdzNIPUE(QString::fromUtf8(c.text));
        EXPECT_EQ(r.Poprawny, c.valid) << c.text;
        // The country is compared for valid rows alone, so the name in the RO123 row is not
        // checked.
        if (c.valid)
            EXPECT_EQ(r.Kraj, QString::fromUtf8(c.country)) << c.text;
    }
    const TNIP_UE split = RozdzielNIPUE(QStringLiteral("DE"));
    EXPECT_FALSE(split.Poprawny);
    EXPECT_EQ(split.Kod, QStringLiteral("DE"));
}

// There are three ways to a country code: the prefix of the number, the country name in either
// letter case, or a plain Polish NIP, whose dashes are dropped. 123 fits none of them.
TEST(FormatUEDanych, ByCodeByCountryOrPolishNip)
{
    TFormatUE f = FormatUEDanych(QStringLiteral("DE123456789"), QString());
    EXPECT_TRUE(f.Znaleziony);
    EXPECT_EQ(f.Numer, QStringLiteral("123456789"));
    f = FormatUEDanych(QStringLiteral("123456789"), QStringLiteral("niemcy"));
    EXPECT_EQ(f.Kod, QStringLiteral("DE"));
    f = FormatUEDanych(QStringLiteral("856-734-62-15"), QString());
    EXPECT_EQ(f.Kod, QStringLiteral("PL"));
    EXPECT_EQ(f.Numer, QStringLiteral("8567346215"));
    EXPECT_FALSE(FormatUEDanych(QStringLiteral("123"), QString()).Znaleziony);
}

// A 14-digit number carries two check digits. 12345678612342 closes correctly over its first
// thirteen digits (sum 266, remainder 2), so it takes the separate test of the ninth digit to
// refuse it.
TEST(SprawdzREGON, NineAndFourteenDigits)
{
    struct Case {
        const char* text;
        bool valid;
    } cases[] = {
        {"192598184", true},
        {"123456785", true},
        {"12345678512347", true},
        {"192598183", false},
        {"12345678612342", false},   // the first nine digits are wrong
        {"12345678512348", false},   // the local-unit check digit is wrong
        {"1234567851", false},       // only 9 or 14 digits: a tenth digit is a mistyped number
        {"12345678", false},
        {"12345678A", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(SprawdzREGON(QString::fromUtf8(c.text)), c.valid) << c.text;
}

// The month carries the century: 1 to 12 stand for the 1900s, 21 to 32 for the 2000s. So 022113
// reads as 13 January 2002 and 993215 as 15 December 2099, while 13 and 38 fall in the gaps. The
// tenth digit gives the sex, even for a woman: 8 in 02211307589, but 5 in 44051401359.
TEST(SprawdzPESEL, ChecksumDateAndSex)
{
    EXPECT_TRUE(SprawdzPESEL(QStringLiteral("44051401359")));
    EXPECT_FALSE(SprawdzPESEL(QStringLiteral("44051401358")));
    EXPECT_FALSE(SprawdzPESEL(QStringLiteral("440514013591")));       // a twelfth digit is a mistyped number
    EXPECT_TRUE(SprawdzPESEL(QStringLiteral("440 514 013 59")));
    EXPECT_FALSE(SprawdzPESEL(QStringLiteral("440 514 013 59"), true));

    // a right checksum but month 38: no such birth date
    EXPECT_FALSE(SprawdzPESEL(QStringLiteral("02381307589")));
    EXPECT_EQ(DataUrodzeniaPESEL(QStringLiteral("02381307589")), 0);

    EXPECT_EQ(DateTimeToQDate(DataUrodzeniaPESEL(QStringLiteral("02211307589"))), QDate(2002, 1, 13));
    EXPECT_EQ(PlecPESEL(QStringLiteral("02211307589")), QStringLiteral("kobieta"));
    EXPECT_EQ(DateTimeToQDate(DataUrodzeniaPESEL(QStringLiteral("44051401359"))), QDate(1944, 5, 14));
    EXPECT_EQ(PlecPESEL(QStringLiteral("44051401359")), QStringLiteral("mężczyzna"));
    EXPECT_EQ(PlecPESEL(QStringLiteral("44051401358")), QStringLiteral("błędny Pesel!"));
    // An empty number gives an empty text, so a blank is not reported as an error.
    EXPECT_EQ(PlecPESEL(QString()), QString());

    EXPECT_EQ(DateTimeToQDate(DataUrodzeniaPESEL(QStringLiteral("99321501239"))), QDate(2099, 12, 15));
    EXPECT_EQ(DataUrodzeniaPESEL(QStringLiteral("99131501234")), 0);   // month 13
}

// The mobile test is the narrower one: a row that passes it passes as a phone too. Taking off +48
// leaves nine digits, 512345678, whereas 0048 keeps the 48 and leaves eleven, which is refused.
TEST(Telefony, PhoneAndMobile)
{
    struct Case {
        const char* text;
        bool phone;
        bool mobile;
    } cases[] = {
        {"+48 512 345 678", true, true},
        {"0048512345678", false, false},   // eleven digits remain
        {"512-345-678", true, true},
        {"22 123 45 67", true, false},
        {"022 123 45 67", true, false},
        {"+49 30 1234567", true, false},   // foreign: a phone, not a mobile
        {"22 123 45 67 wew. 12", true, false},
        {"12345", false, false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(JestNumeremTelefonu(QString::fromUtf8(c.text)), c.phone) << c.text;
        EXPECT_EQ(JestNumeremKomorkowym(QString::fromUtf8(c.text)), c.mobile) << c.text;
    }
}

TEST(KodPocztowy, FormatAndDistrict)
{
    EXPECT_TRUE(SprawdzKodPocztowy(QStringLiteral("00-950")));
    EXPECT_FALSE(SprawdzKodPocztowy(QStringLiteral("00 950")));
    EXPECT_FALSE(SprawdzKodPocztowy(QStringLiteral("00950")));
    EXPECT_EQ(OkregPocztowy(QStringLiteral("00-950")), QStringLiteral("warszawski"));
    EXPECT_EQ(OkregPocztowy(QStringLiteral("99-300")), QStringLiteral("łódzki"));
    EXPECT_EQ(OkregPocztowy(QStringLiteral("61-001")), QStringLiteral("poznański"));
    EXPECT_EQ(OkregPocztowy(QStringLiteral("ab-123")), QString());
}

// Groups run to 255 and the first may not be 0, though later ones may, as in 10.0.0.1. A note
// after the address is let through, and so are extra leading zeros, as in 0010.
TEST(JestAdresemIP, FourGroups)
{
    EXPECT_TRUE(JestAdresemIP(QStringLiteral("192.168.1.10")));
    EXPECT_TRUE(JestAdresemIP(QStringLiteral("10.0.0.1 (biuro)")));
    // the same test as everywhere in the program: blanks around are trimmed
    EXPECT_TRUE(JestAdresemIP(QStringLiteral(" 192.168.1.10")));
    EXPECT_TRUE(JestAdresemIP(QStringLiteral("192.168.1.0010")));
    EXPECT_FALSE(JestAdresemIP(QStringLiteral("0.1.2.3")));
    EXPECT_FALSE(JestAdresemIP(QStringLiteral("1.2.3.256")));
    EXPECT_FALSE(JestAdresemIP(QStringLiteral("1.2.3")));
}
