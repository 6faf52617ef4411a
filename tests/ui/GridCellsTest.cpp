// Cell writers, formats and column kinds, rows read back by kind, and the text of property
// values for print tables.
#include "GridFixtures.h"

#include "core/woxGly.h"
#include "ui/woxCellGrid.h"

#include <gtest/gtest.h>

namespace {

// Units are ten-thousandths, so gridUnits(25000) is 2.5; whole amounts go through
// Currency::fromInt instead.
Currency gridUnits(qint64 u) { return Currency::fromUnits(u); }

// One write and its expected outcome: text is UTF-8 typed with ordinary spaces, kind is what the
// column must report afterwards.
struct GridAmountCase {
    TPutFormat fmt;
    Currency value;
    const char* text;
    TwoxCellType kind;
};

} // namespace

// Each case writes one amount into column 3 of a row built by hand, then checks the raw text, the
// kind the grid gave the column and, for two kinds, the amount read back.
TEST(GridWriters, AmountFormatsGiveTextAndKind)
{
    // Zero depends most on the format: pfZlGr and pfCurr00 leave the cell empty, pfZlGr00 writes
    // "0,– zł", pfCurrZero "0,00", pfSaldoZlGr an equals sign and pfMetrKwadrat just its unit. The
    // format also picks the column kind, even where the value is the same. The 25000 units are
    // 2.5, which pfInteger shows as 3.
    const GridAmountCase cases[] = {
        {pfZlGr, Currency(), "", ctZlGr},
        {pfZlGr00, Currency(), "0,– zł", ctZlGr},
        {pfZlGr, Currency::fromInt(1234), "1 234,– zł", ctZlGr},
        {pfCurrZero, Currency(), "0,00", ctCurr},
        {pfCurr00, Currency(), "", ctCurr},
        {pfInteger, gridUnits(25000), "3", ctInteger},
        {pfInteger, Currency(), "", ctInteger},
        {pfMetrKwadrat, Currency(), " m2", ctCurr},
        {pfSaldoZlGr, Currency(), "=", ctZlGr},
        {pfEUR, Currency(), "", ctEUR},
        {pfStawkaVAT, Currency::fromInt(23), "23%", ctString},
        {pfString, Currency::fromInt(5), "5,– zł", ctString},
    };
    for (const GridAmountCase& c : cases) {
        // A new fixture for each case, because a column kind outlives the write that set it: in a
        // shared grid the ctString cases could still find the ctEUR left by the case before them.
        GridFixture f;
        TGridDoc* doc = f.add(QStringLiteral("1"), 0, Currency());
        TwoxFakeRow row(f.grid, doc, 1);
        f.grid->PutCurrency(&row, 3, c.value, c.fmt);
        // Amounts may hold no-break spaces (U+00A0), which would never equal the plain spaces
        // typed in the table, so they are replaced before comparing.
        EXPECT_EQ(row.GetRawText(3).replace(QChar(0xA0), QLatin1Char(' ')), QString::fromUtf8(c.text)) << int(c.fmt);
        EXPECT_EQ(f.grid->GetColumnType(3), c.kind) << int(c.fmt);
        // Only these two kinds are read back. An empty cell must come back as zero, while a
        // rounded one such as 2.5 shown as 3 is left out.
        if (c.kind == ctZlGr || c.kind == ctCurr) {
            EXPECT_EQ(row.GetCurrency(3), c.value) << int(c.fmt);
        }
    }
}

// The order of writes matters here: text first, then an amount, then text again, so that the last
// write has an amount kind to keep or to replace.
TEST(GridWriters, TextNeverResetsAKindAndStaticGridTakesTheLastValue)
{
    GridFixture f;
    TGridDoc* doc = f.add(QStringLiteral("1"), 0, Currency());
    TwoxFakeRow row(f.grid, doc, 1);
    f.grid->PutText(&row, 2, QStringLiteral("a"));
    EXPECT_EQ(f.grid->GetColumnType(2), ctString);
    f.grid->PutCurrency(&row, 2, Currency::fromInt(1), pfZlGr);
    EXPECT_EQ(f.grid->GetColumnType(2), ctZlGr);
    f.grid->PutText(&row, 2, QStringLiteral("b"));
    EXPECT_EQ(f.grid->GetColumnType(2), ctZlGr) << "an object grid keeps the amount kind";

    // From here on the same grid is static: two rows, no headers and no row procedure. Its rows
    // stand for no object, hence the null passed to the row below.
    f.grid->FillStatic(2, nullptr, nullptr, 0, false);
    TwoxFakeRow srow(f.grid, nullptr, 1);
    // Sets the amount kind again, so that the ctString expected after the next text can come only
    // from that text.
    f.grid->PutCurrency(&srow, 2, Currency::fromInt(1), pfZlGr);
    EXPECT_EQ(f.grid->GetColumnType(2), ctZlGr);
    f.grid->PutText(&srow, 2, QStringLiteral("c"));
    EXPECT_EQ(f.grid->GetColumnType(2), ctString) << "in a static grid the last value decides";
}

TEST(GridWriters, CheckBoolTextsAndWrappedText)
{
    GridFixture f;
    TwoxFakeRow row(f.grid, nullptr, 1);
    // An unticked box is stored as an empty string, and an empty cell reads back as false.
    f.grid->PutBool(&row, 5, false, pfCheck);
    EXPECT_EQ(row.GetRawText(5), QString());
    EXPECT_FALSE(row.GetBool(5));
    f.grid->PutBool(&row, 5, true, pfCheck);
    EXPECT_EQ(row.GetRawText(5), QStringLiteral(" ") + TwoxGly::ImgTag(grid_OK_Yes));
    // The expected text is a space followed by the image tag, so this check concerns the end of
    // the tag itself.
    EXPECT_TRUE(row.GetRawText(5).endsWith(QLatin1Char(' ')));
    EXPECT_TRUE(row.GetBool(5));
    EXPECT_EQ(f.grid->GetColumnType(5), ctBoolean);
    f.grid->PutBool(&row, 4, true, pfBoolean);
    EXPECT_EQ(row.GetText(4), QStringLiteral("TAK"));

    // The pair \r\n becomes one space, not two.
    f.grid->PutText(&row, 1, QStringLiteral("pierwsza linia\r\ndruga"));
    EXPECT_EQ(row.GetText(1), QStringLiteral("pierwsza linia druga"));
    // The text has 24 characters and the limit is 12; the ellipsis counts towards the limit.
    f.grid->PutText(&row, 1, QStringLiteral("Ala ma kota, psa i rybki"), 12);
    EXPECT_LE(row.GetText(1).size(), 12);
    EXPECT_TRUE(row.GetText(1).endsWith(QStringLiteral("…")));

    EXPECT_THROW(f.grid->PutText(nullptr, 1, QStringLiteral("x")), Exception);
}

TEST(GridWriters, VariantsByType)
{
    GridFixture f;
    TwoxFakeRow row(f.grid, nullptr, 1);
    // An integer zero leaves the cell empty but still marks the column as ctInteger.
    f.grid->PutVariant(&row, 1, QVariant(0));
    EXPECT_EQ(row.GetText(1), QString());
    EXPECT_EQ(f.grid->GetColumnType(1), ctInteger);
    // The date is stored so that GetDate gives back the same day that the text shows.
    f.grid->PutVariant(&row, 2, QVariant(QDate(2025, 1, 10)));
    EXPECT_EQ(row.GetText(2), QStringLiteral("10-01-2025"));
    EXPECT_EQ(f.grid->GetColumnType(2), ctDate);
    EXPECT_EQ(row.GetDate(2), QDateToDateTime(QDate(2025, 1, 10)));
    f.grid->PutVariant(&row, 3, QVariant::fromValue(Currency::fromInt(7)));
    EXPECT_EQ(f.grid->GetColumnType(3), ctZlGr);
    EXPECT_EQ(row.GetCurrency(3), Currency::fromInt(7));
    f.grid->PutVariant(&row, 4, QVariant(true));
    EXPECT_EQ(row.GetText(4), QStringLiteral("TAK"));
}

TEST(GridRows, StoredColumnsLiveColumnsAndCurrency)
{
    GridFixture f;
    TGridDoc* doc = f.add(QStringLiteral("FV/1"), 0, Currency::fromInt(12));
    // The row takes its column count, 6, when it is made; columns added to the grid later do not
    // enlarge it.
    TwoxFakeRow row(f.grid, doc, 1);
    EXPECT_EQ(row.Cols, 6);
    f.grid->PutText(&row, 1, QStringLiteral("<b>FV</b>/1"));
    EXPECT_EQ(row.GetText(1), QStringLiteral("FV/1")) << "markup is removed when read as text";
    // Column 0 was not written, and an unwritten cell reads as empty text, zero and false.
    EXPECT_EQ(row.GetText(0), QString());
    EXPECT_EQ(row.GetCurrency(0), Currency());
    EXPECT_FALSE(row.GetBool(0));

    // Two extra columns after the row was made: read live from the object.
    f.grid->SetExtraColumnsText(QStringLiteral("Kwota;Uwagi"));
    ASSERT_EQ(f.grid->ColCount(), 8);
    // Columns 6 and 7 lie past the six stored ones, so the row fetches their values from the
    // document: 6 is Kwota with 12, 7 is Uwagi.
    EXPECT_TRUE(row.IsLive(6));
    EXPECT_EQ(row.GetCurrency(6), Currency::fromInt(12));
    EXPECT_EQ(row.GetCurrency(7), Currency()) << "a text property sums to 0";

    // A finished row is current for the number it was finished with, together with its grid and
    // object. The second check passes the same three arguments, so the change of amount alone must
    // turn the answer.
    row.SetFinished(1);
    EXPECT_TRUE(row.IsCurrent(1, f.grid, doc));
    doc->SetKwota(Currency::fromInt(13));
    EXPECT_FALSE(row.IsCurrent(1, f.grid, doc)) << "a change makes the row stale";
}

TEST(GridCells, AssignFromAnotherColumnIsAnInternalError)
{
    GridFixture f;
    // The arguments are grid, column and row: a and b differ in column, while c below shares
    // column 2 with b and differs only in row, which Assign accepts.
    TwoxCell a(f.grid, 1, 1), b(f.grid, 2, 1);
    b.Kind = ctEUR;
    b.CurrValue = Currency::fromInt(3);
    try {
        a.Assign(b);
        FAIL() << "no error";
    } catch (const Exception& e) {
        EXPECT_EQ(e.Message(), QStringLiteral("Błąd wewnętrzny X756.1 Nie ta kolumna"));
    }
    TwoxCell c(f.grid, 2, 5);
    c.Assign(b);
    EXPECT_EQ(c.Kind, ctEUR);
    EXPECT_EQ(c.CurrValue, Currency::fromInt(3));
    // Assign passes the kind on to the grid's column as well as to the target cell.
    EXPECT_EQ(f.grid->GetColumnType(2), ctEUR);
}

TEST(GridFormats, PropertyValuesForPrintTables)
{
    // Null, integer zero and an unticked box all print as nothing, and an empty string gets no
    // brackets around it.
    EXPECT_EQ(FormatPropValue(QVariant(), ptString, pfString), QString());
    EXPECT_EQ(FormatPropValue(QVariant(0), ptInteger, pfNone), QString());
    EXPECT_EQ(FormatPropValue(QVariant(true), ptBoolean, pfBoolean), QStringLiteral("TAK"));
    EXPECT_EQ(FormatPropValue(QVariant(false), ptBoolean, pfCheck), QString());
    EXPECT_EQ(FormatPropValue(QVariant(QDateToDateTime(QDate(2025, 1, 2))), ptDatetime, pfData), QStringLiteral("2-01-2025"));
    EXPECT_EQ(FormatPropValue(QVariant(QStringLiteral("x")), ptString, pfStrNawiasKwadrat), QStringLiteral("[x]"));
    EXPECT_EQ(FormatPropValue(QVariant(QString()), ptString, pfStrNawiasZwykly), QString());
    // Tags are dropped and the line break turns into "; ", so the value fits one line of a printed
    // table.
    EXPECT_EQ(FormatPropValue(QVariant(QStringLiteral("<b>a</b>\r\nb")), ptString, pfStrSafe), QStringLiteral("a; b")) << "one plain line";
    EXPECT_EQ(PropTypAlignment(ptCurrency), 1);
    EXPECT_EQ(PropTypAlignment(ptBoolean), 2);
    EXPECT_EQ(PropTypAlignment(ptString), 0);
}

TEST(GridNames, TableNameFromFormAndComponent)
{
    GridFixture f;
    EXPECT_EQ(f.grid->NazwaTabeli(), QStringLiteral("Faktury Faktury"));
    // The default name joins the form's name and the component's with a space; a name set
    // explicitly replaces both parts.
    TwoxGrid other(f.window.get());
    other.setObjectName(QStringLiteral("lista"));
    EXPECT_EQ(other.NazwaTabeli(), QStringLiteral("Faktury lista"));
    other.SetNazwaTabeli(QStringLiteral("Moja"));
    EXPECT_EQ(other.NazwaTabeli(), QStringLiteral("Moja"));

    const int cols = f.grid->ColCount();
    f.grid->SetColumnHeaders({QStringLiteral("a"), QStringLiteral("b")});
    EXPECT_EQ(f.grid->ColCount(), cols) << "headers at run time keep the column count";
    // Headers may be pasted property declarations: the keyword, the type and the read clause are
    // cut, and NumerFaktury becomes "numer faktury". The empty item is dropped, so three items
    // give two headers.
    f.grid->SetColumnHeaders({QStringLiteral("property NumerFaktury: string read GetGenString;"), QString(),
                              QStringLiteral("  property DataWystawienia : TDateTime")});
    EXPECT_EQ(f.grid->ColumnHeaders(), (QStringList{QStringLiteral("numer faktury"), QStringLiteral("data wystawienia")}));
}
