// A grid's headers over its cells: the grid's own row-number column beside what the caller
// gives (also when the caller names that column itself), headers in the print tables' markup,
// and footers that sum what adds up and nothing else.
#include "GridFixtures.h"

#include "ui/woxCellGrid.h"

#include <gtest/gtest.h>

namespace {

// The headers a static grid shows, as the user reads them (upper case).
QStringList shownHeaders(TwoxGrid* g)
{
    QStringList h;
    for (int c = 0; c < g->ColCount(); ++c)
        h << g->GetCellText(c, 0, false);
    return h;
}

QString footer(TwoxGrid* g, int col) { return g->GetCellText(col, g->RowCount() - 1, true).replace(QChar(0xA0), QLatin1Char(' ')); }

struct NumberingCase {
    QStringList given;
    const char* why;
};

} // namespace

TEST(GridHeaders, ACallersOwnNumberingHeaderStandsForTheGridsAndCellsStayUnderTheirHeaders)
{
    const NumberingCase cases[] = {
        {{QStringLiteral("plik"), QStringLiteral("data"), QStringLiteral("rozmiar")}, "no numbering header"},
        {{QStringLiteral("lp"), QStringLiteral("plik"), QStringLiteral("data"), QStringLiteral("rozmiar")}, "the file list's \"lp\""},
        {{QStringLiteral("Lp."), QStringLiteral("plik"), QStringLiteral("data"), QStringLiteral("rozmiar")}, "\"Lp.\""},
        {{QStringLiteral("<right>lp"), QStringLiteral("plik"), QStringLiteral("data"), QStringLiteral("rozmiar")}, "a print table's header"},
    };
    for (const NumberingCase& c : cases) {
        GridFixture f;
        // as the shared fill does it: the last column takes the width left over
        f.grid->FillStatic(2, &c.given,
                           [](T_WoxGrid* g, TWoxBaseObject*, int r, TwoxFakeRow* row) {
                               g->PutText(row, 1, QStringLiteral("JPK_%1.xml").arg(r));
                               g->PutDate(row, 2, gridDay(2026, 1, r));
                               g->PutInteger(row, 3, 2048 * r);
                           },
                           int(c.given.size()), false);
        EXPECT_EQ(shownHeaders(f.grid),
                  (QStringList{QStringLiteral("LP"), QStringLiteral("PLIK"), QStringLiteral("DATA"), QStringLiteral("ROZMIAR")}))
            << c.why;
        EXPECT_EQ(f.grid->GetCellText(1, 1, true), QStringLiteral("JPK_1.xml")) << c.why;
        EXPECT_EQ(f.grid->GetCellText(2, 2, true), QStringLiteral("2-01-2026")) << c.why;
        EXPECT_EQ(f.grid->GetCellText(3, 1, true), QStringLiteral("2 kB")) << c.why;
        EXPECT_EQ(f.grid->MaxCol(), 3) << c.why;
    }
    // "-" names no numbering: it heads a column of row titles (the lump-sum month's sums), and a
    // later "lp" is a column of its own
    GridFixture f;
    const QStringList sumy{QStringLiteral("-"), QStringLiteral("17%"), QStringLiteral("lp")};
    f.grid->FillStatic(1, &sumy, nullptr, 0, false);
    EXPECT_EQ(shownHeaders(f.grid), (QStringList{QStringLiteral("LP"), QStringLiteral("-"), QStringLiteral("17%"), QStringLiteral("LP")}));
}

TEST(GridHeaders, PrintMarkupInHeadersAndCellsIsReadNotShown)
{
    GridFixture f;
    // the warehouse window shows a document's print table: its header row and its lines
    const QStringList naglowki{QStringLiteral("lp"), QStringLiteral("nazwa"), QStringLiteral("<right> ilość"),
                               QStringLiteral("<right> cena <br> netto"), QStringLiteral("<center>stawka"),
                               QStringLiteral("<b>uwagi</b>")};
    const QStringList linia{QStringLiteral("<right>1"), QStringLiteral("Śruba<br>CN: 7318"), QStringLiteral("<right> 12"),
                            QStringLiteral("<right> 1,50"), QStringLiteral("<center>23%"), QString()};
    f.grid->FillStatic(1, &naglowki,
                       [linia](T_WoxGrid* g, TWoxBaseObject*, int, TwoxFakeRow* row) {
                           for (int c = 1; c < linia.size(); ++c)
                               g->PutText(row, c, T_WoxGrid::PlainMarkupText(linia[c]));
                       },
                       0, false);
    EXPECT_EQ(shownHeaders(f.grid), (QStringList{QStringLiteral("LP"), QStringLiteral("NAZWA"), QStringLiteral("ILOŚĆ"),
                                                 QStringLiteral("CENA NETTO"), QStringLiteral("STAWKA"), QStringLiteral("UWAGI")}));
    EXPECT_EQ(f.grid->GetColumnHeader(3), QStringLiteral("cena netto")) << "the sort dialog and the print read it so too";
    EXPECT_EQ(f.grid->GetCellText(1, 1, false), QStringLiteral("Śruba CN: 7318"));
    EXPECT_EQ(f.grid->GetCellText(3, 1, false), QStringLiteral("1,50"));
    // the alignment the markup asks for holds for the header and the cells of its column
    const int expected[] = {2, 0, 1, 1, 2, 0};
    for (int c = 1; c < 6; ++c) {
        EXPECT_EQ(f.grid->GetCellAlign(c, 0), expected[c]) << c;
        EXPECT_EQ(f.grid->GetCellAlign(c, 1), expected[c]) << c;
    }
    // a typed column keeps the alignment of its kind
    const QStringList kwoty{QStringLiteral("<center>kwota")};
    f.grid->FillStatic(1, &kwoty,
                       [](T_WoxGrid* g, TWoxBaseObject*, int, TwoxFakeRow* row) { g->PutCurrency(row, 1, Currency::fromInt(5), pfZlGr); },
                       0, false);
    f.grid->GetCellText(1, 1, true);
    EXPECT_EQ(f.grid->GetCellAlign(1, 1), 1);
}

TEST(GridHeaders, FootersSumWhatAddsUpAndLeaveTheRestEmpty)
{
    GridFixture f;
    const QStringList naglowki{QStringLiteral("lp"), QStringLiteral("kwota"), QStringLiteral("opóźnienie"), QStringLiteral("%"),
                               QStringLiteral("rozmiar"), QStringLiteral("ilość")};
    f.grid->FillStatic(3, &naglowki,
                       [](T_WoxGrid* g, TWoxBaseObject*, int r, TwoxFakeRow* row) {
                           // a caller that still writes the row number into the grid's own column
                           g->PutCurrency(row, 0, Currency::fromInt(r), pfInteger);
                           g->PutCurrency(row, 1, Currency::fromInt(100 * r), pfZlGr);
                           g->PutNumber(row, 2, Currency::fromInt(10 + r));
                           g->PutCurrency(row, 3, Currency::fromInt(20 * r), pfProcent);
                           g->PutInteger(row, 4, 1024 * 1024);
                           g->PutCurrency(row, 5, Currency::fromInt(r), pfInteger);
                       },
                       0, true);
    EXPECT_EQ(footer(f.grid, 0), QString()) << "row numbers do not add up";
    EXPECT_EQ(footer(f.grid, 1), QStringLiteral("600,00 zł"));
    EXPECT_EQ(footer(f.grid, 2), QString()) << "days late do not add up";
    EXPECT_EQ(footer(f.grid, 3), QString()) << "percentages do not add up";
    EXPECT_EQ(footer(f.grid, 4), QStringLiteral("3 MB")) << "sizes add up to a size";
    EXPECT_EQ(footer(f.grid, 5), QStringLiteral("6"));
    // the columns that do not add up still hold values: they sort and align as numbers
    for (int c = 2; c <= 3; ++c)
        EXPECT_EQ(f.grid->GetCellAlign(c, 1), 1) << c;
    EXPECT_EQ(f.grid->GetCellText(3, 2, true), QStringLiteral("40%"));
}

TEST(GridHeaders, DaysLateSortAsNumbersInAnObjectGrid)
{
    GridFixture f;
    f.add(QStringLiteral("A"), 0, Currency(), 9);
    f.add(QStringLiteral("B"), 0, Currency(), 10);
    f.add(QStringLiteral("C"), 0, Currency(), 2);
    f.grid->Fill(&TGridDoc::StaticClass(), &f.list,
                 [](T_WoxGrid* g, TWoxBaseObject* obj, int, TwoxFakeRow* row) {
                     auto* d = static_cast<TGridDoc*>(obj);
                     g->PutText(row, 1, d->Numer());
                     g->PutNumber(row, 4, Currency::fromInt(d->Licznik()));
                 },
                 0, false);
    ASSERT_TRUE(f.grid->SortByColumn(4, false, false));
    QStringList order;
    for (int r = f.grid->FirstDataRow(); r <= f.grid->LastDataRow(); ++r)
        order << f.grid->GetCellText(1, r, true);
    EXPECT_EQ(order, (QStringList{QStringLiteral("C"), QStringLiteral("A"), QStringLiteral("B")})) << "as text 10 came before 2";
    EXPECT_EQ(footer(f.grid, 4), QString());
}
