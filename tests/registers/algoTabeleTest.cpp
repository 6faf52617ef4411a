/*
 * Checks the lookups that turn a code or its prefix into a text or number: activity codes, EAN and
 * ISBN origins, VIN makers, plates and tyre marks. The activity list is one shared object filled
 * on first use, while the others are plain functions. A code without a match mostly yields an
 * empty text or 0, so callers have to test for that.
 */
#include "registers/algoTabele.h"

#include "core/woxStringList.h"

#include <QRegularExpression>

#include <gtest/gtest.h>

TEST(KlasyfikacjaPKD, FullListOnce)
{
    // Later calls hand out the same object, so it must fill itself on the first call alone;
    // filling again would double the 654 lines.
    TKlasyfikacja* k = KlasyfikacjaPKD();
    ASSERT_NE(k, nullptr);
    EXPECT_TRUE(k->ListaSlownika()->BezPliku());
    QStringList pkd;
    for (int i = 0; i < k->ListaSlownika()->Count(); ++i)
        pkd << k->ListaSlownika()->Strings(i);
    ASSERT_EQ(pkd.size(), 654);
    EXPECT_TRUE(pkd.first().startsWith(QStringLiteral("01.11.Z=")));
    EXPECT_EQ(pkd.last(), QStringLiteral("99.00.Z=Organizacje i zespoły eksterytorialne"));
    EXPECT_TRUE(pkd.contains(QStringLiteral("97.00.Z=GOSPODARSTWA DOMOWE ZATRUDNIAJĄCE PRACOWNIKÓW")));
    EXPECT_EQ(KlasyfikacjaPKD(), k);
    EXPECT_EQ(k->ListaSlownika()->Count(), 654) << "a second call does not fill again";
    for (const QString& line : pkd)
        EXPECT_TRUE(QRegularExpression(QStringLiteral("^\\d\\d\\.\\d\\d\\.[A-Z]=.+$")).match(line).hasMatch()) << qPrintable(line);
}

// An empty origin has two causes here: 1401234567892 has a right check digit (sum 108, so 2) but a
// prefix with no origin, while 5901234123458 has the Polish prefix and ends in 8 where the sum 83
// asks for 7.
TEST(KrajEAN, Prefixes)
{
    struct Case {
        const char* ean;
        const char* origin;
    } cases[] = {
        {"5901234123457", "Polska"},
        {"9771234567003", "ISSN (Periodyki)"},
        {"0041234567891", "kod wewnętrzny"},
        {"0401234567893", "kod wewnętrzny sprzedawcy"},
        {"1401234567892", ""},
        {"5901234123458", ""},   // wrong check digit
        {"4006381333931", "Niemcy"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(KrajEAN(QString::fromUtf8(c.ean)), QString::fromUtf8(c.origin)) << c.ean;
}

// The group is read after an optional 978, and the check digit is not tested: 6051234567 has a
// weighted sum of 184, no multiple of 11, and still names Turkey.
TEST(KrajISBN, Groups)
{
    EXPECT_EQ(KrajISBN(QStringLiteral("9788301012342")), QStringLiteral("Polska"));
    EXPECT_EQ(KrajISBN(QStringLiteral("0306406152")), QStringLiteral("Wielka Brytania i kraje anglojęzyczne"));
    EXPECT_EQ(KrajISBN(QStringLiteral("9501234567")), QString());
    EXPECT_EQ(KrajISBN(QStringLiteral("6051234567")), QStringLiteral("Turcja"));
}

// The maker is read from the start of the text, even from three characters, but the region asks
// for a whole valid VIN: changing the last 1 to X is enough for an empty region.
TEST(VIN, MakerAndRegion)
{
    EXPECT_EQ(ProducentVIN(QStringLiteral("tmbzzz1z0a0000001")), QStringLiteral("Skoda"));
    EXPECT_EQ(ProducentVIN(QStringLiteral("1GCEK14")), QStringLiteral("General Motors"));
    EXPECT_EQ(ProducentVIN(QStringLiteral("2G1")), QStringLiteral("General Motors"));
    EXPECT_EQ(RegionVIN(QStringLiteral("1M8GDM9AXKP042788")), QStringLiteral("USA"));
    EXPECT_EQ(RegionVIN(QStringLiteral("TMBZZZ1Z0A0000001")), QStringLiteral("Czechy"));
    EXPECT_EQ(RegionVIN(QStringLiteral("SUPZZZ1Z0A0000001")), QStringLiteral("Polska"));
    EXPECT_EQ(RegionVIN(QStringLiteral("TMBZZZ1Z0A000000X")), QString());   // invalid VIN
}

// A third letter with no district of its own falls back to the two-letter prefix, marked with a
// star: BIX is read as BI.
TEST(Rejestracje, Districts)
{
    EXPECT_EQ(PowiatRejestracji(QStringLiteral("PN 12345")), QStringLiteral("Poznań"));
    EXPECT_EQ(PowiatRejestracji(QStringLiteral("NEL 1234")), QStringLiteral("Ełk"));
    EXPECT_EQ(PowiatRejestracji(QStringLiteral("bia12345")), QStringLiteral("Białystok powiat"));
    EXPECT_EQ(PowiatRejestracji(QStringLiteral("BIX 1234")), QStringLiteral("*Białystok"));
    EXPECT_EQ(PowiatRejestracji(QStringLiteral("PN 12 345")), QString());     // two blanks
    EXPECT_EQ(PowiatRejestracji(QStringLiteral("PN12345678")), QString());    // ten characters
    EXPECT_EQ(PrefiksRejestracji(QStringLiteral("wa12345")), QStringLiteral("WA"));
    EXPECT_TRUE(SprawdzRejestracje(QStringLiteral("WA12")));
    EXPECT_FALSE(SprawdzRejestracje(QStringLiteral("WA1")));
}

// Load indexes run from 45 to 170, and 0 means unknown. OpisDOT wants four digits and no more,
// week then year, so 1221 is week 12 of 2021; RocznikDOT reads them from the end of a longer text
// such as AB1221.
TEST(Opony, LoadSpeedDot)
{
    EXPECT_EQ(NosnoscOpony(QStringLiteral("45")), 165);
    EXPECT_EQ(NosnoscOpony(QStringLiteral("100")), 800);
    EXPECT_EQ(NosnoscOpony(QStringLiteral("170")), 6000);
    EXPECT_EQ(NosnoscOpony(QStringLiteral("44")), 0);
    EXPECT_EQ(NosnoscOpony(QStringLiteral("171")), 0);
    EXPECT_EQ(PredkoscOpony(QStringLiteral("A")), 0);
    EXPECT_EQ(PredkoscOpony(QStringLiteral("A8")), 40);
    EXPECT_EQ(PredkoscOpony(QStringLiteral("h")), 210);
    EXPECT_EQ(PredkoscOpony(QStringLiteral("Y")), 300);
    EXPECT_EQ(PredkoscOpony(QStringLiteral("X")), 0);
    EXPECT_EQ(OpisDOT(QStringLiteral("1221")), QStringLiteral("12. tydzień 2021 roku"));
    EXPECT_EQ(OpisDOT(QStringLiteral("001221")), QString());
    EXPECT_EQ(OpisDOT(QStringLiteral("0021")), QStringLiteral("nie rozpoznany DOT"));
    EXPECT_EQ(RocznikDOT(QStringLiteral("AB1221")), 2021);
    EXPECT_EQ(RocznikDOT(QStringLiteral("221")), 0);
}
