// The markup preparation as the page text, the text blocks, table rows and the texts around
// tables use it.
#include "printing/woxZnaczniki.h"

#include <gtest/gtest.h>

namespace {

// One row of the table. The four flags are handed to PrzygotujTekstWydruku in the order they stand
// here, so swapping two of them would compile and quietly change what each row means; name only
// labels a failure.
struct PrepCase {
    const char* name;
    const char* in;
    bool join, pipe, strip, keep;
    const char* out;
};

TKontekstZnacznikow prepContext()
{
    TKontekstZnacznikow k;
    // Percentages in an indent are taken of this width, so the row with 50% expects 350.
    k.SzerokoscZadruku = 700;
    // Twice the 96 screen pixels per inch set below, so an indent written as 10 comes out as 20.
    // Changing either value changes the expected results of the indent rows.
    k.RozdzielczoscX = 192;
    k.PikseleEkranu = 96;
    return k;
}

} // namespace

TEST(ZnacznikiTest, PreparationCases)
{
    const PrepCase cases[] = {
        {"comment becomes an empty line in a page text", "a\r\n// uwaga\r\nb", false, false, false, true, "a\r\n\r\nb"},
        {"comment disappears when lines are joined", "a\r\n// uwaga\r\nb", true, false, false, false, "a<br>b"},
        {"kept breaks survive a page text", "x<br>y", false, false, false, true, "x<br>y"},
        {"breaks become lines, joined again", "x<BR>y", true, false, false, false, "x<br>y"},
        {"continuation line joins the line above", "pierwszy\r\n.dalszy ciąg", false, false, false, true,
         "pierwszy<br>   dalszy ciąg"},
        {"only the first newpage goes on its own line", "a<newpage>b<newpage>c", false, false, false, true,
         "a\r\n<newpage>\r\nb<newpage>c"},
        {"shorthands", "<center>x<right>y<7pt>z", false, false, false, true,
         "<p align=\"alCenter\">x<p align=\"alRight\">y<font size=\"7pt\">z"},
        {"righthalf is a cell break", "l<righthalf>r", false, false, false, true, "l|r"},
        {"pipe to break and pictures stripped", "a <IMG src=\"res://x\">|b", true, true, true, false, "a <br>b"},
        {"barcodes are pictures too", "a <EAN128=\"3012345677\">|b<ean128=\"1\">", true, true, true, false, "a <br>b"},
        {"a barcode kept when pictures stay", "<EAN128=\"3012345677\">", false, false, false, true, "<EAN128=\"3012345677\">"},
        {"half-width indent", "<IND x=\"50%\">t", false, false, false, true, "<ind x=\"350\">t"},
        {"screen pixels indent at device resolution", "<IND x=\"10\">t", false, false, false, true, "<ind x=\"20\">t"},
        {"zero indent stays as written", "<IND x=\"0\">t", false, false, false, true, "<IND x=\"0\">t"},
    };
    for (const PrepCase& c : cases) {
        // The literals hold Polish letters, so both the input and the expected text are decoded as
        // UTF-8.
        QString text = QString::fromUtf8(c.in);
        // The text is rewritten in place, which is why each row works on its own copy.
        PrzygotujTekstWydruku(text, c.join, c.pipe, c.strip, c.keep, prepContext());
        EXPECT_EQ(text, QString::fromUtf8(c.out)) << c.name;
    }
}

TEST(ZnacznikiTest, FontTagsFollowTheJobKind)
{
    TKontekstZnacznikow invoice = prepContext();
    invoice.Faktura = true;
    QString inInvoice = QStringLiteral("<textfont>x");
    PrzygotujTekstWydruku(inInvoice, false, false, false, true, invoice);
    QString elsewhere = QStringLiteral("<textfont>x");
    PrzygotujTekstWydruku(elsewhere, false, false, false, true, prepContext());
    // The expected tag is built with the program's own helpers, so the test pins which kind of
    // font is chosen and not its face or size.
    EXPECT_EQ(inInvoice, ZnacznikCzcionki(CzcionkaWydruku(RodzajCzcionki::FakturaTekst)) + QStringLiteral("x"));
    EXPECT_EQ(elsewhere, ZnacznikCzcionki(CzcionkaWydruku(RodzajCzcionki::Tekst)) + QStringLiteral("x"));
    // Compares with a literal, so that two empty tags could not pass as equal.
    EXPECT_TRUE(elsewhere.startsWith(QStringLiteral("<font face=\"")));
}

TEST(ZnacznikiTest, TableAttributes)
{
    const TAtrybutyTabeli a = AtrybutyTabeli(QStringLiteral("<table header=true frame>"));
    // A bare frame without a value sets no flag; only header=true counts here.
    EXPECT_EQ(a.Flagi, wtNaglowek);
    EXPECT_EQ(AtrybutyTabeli(QStringLiteral("<table frame=\"false\">")).Flagi, 0);
    const TAtrybutyTabeli b = AtrybutyTabeli(QStringLiteral("<table align=center autosizecol=1 poziome=1 pionowe=tak>"));
    EXPECT_EQ(b.Wyrownanie, 2);
    EXPECT_EQ(b.KolumnaAuto, 1);
    // Both 1 and tak are read as true.
    EXPECT_EQ(b.Flagi, wtPoziome | wtPionowe);
    // One attribute sets two flags, the sides and the top with the bottom.
    EXPECT_EQ(AtrybutyTabeli(QStringLiteral("<table frame=true>")).Flagi, wtBokiRamki | wtGoraDolRamki);
    // Without the attribute the result is -1, which keeps it apart from a given column number such
    // as the 1 above.
    EXPECT_EQ(AtrybutyTabeli(QStringLiteral("<table>")).KolumnaAuto, -1);
}
