// Sorting a list grid by a column's values: dates by date, numbers as numbers on request,
// amounts, extra columns by their property, and the header clicks that start it.
#include "GridFixtures.h"

#include <QMouseEvent>
#include <gtest/gtest.h>

namespace {

QStringList sortedColumn(TwoxGrid* g, int col)
{
    QStringList out;
    for (int r = g->FirstDataRow(); r <= g->LastDataRow(); ++r)
        out << g->GetCellText(col, r, true);
    return out;
}

void headerClick(TwoxGrid* g, int col, int row, Qt::MouseButton button)
{
    const QPoint p = g->CellRect(col, row).center();
    QMouseEvent press(QEvent::MouseButtonPress, p, g->viewport()->mapToGlobal(p), button, button, Qt::NoModifier);
    QApplication::sendEvent(g->viewport(), &press);
}

} // namespace

TEST(GridSort, DateColumnSortsByDateNotByItsText)
{
    // Dates written with the date format keep their value: 2-01-2025 comes before 10-01-2025.
    GridFixture f;
    f.add(QStringLiteral("a"), gridDay(2025, 1, 10), Currency());
    f.add(QStringLiteral("b"), gridDay(2025, 1, 2), Currency());
    f.add(QStringLiteral("c"), gridDay(2024, 12, 31), Currency());
    f.fill();
    EXPECT_EQ(f.grid->ColumnSortKind(colData), ptDatetime);
    f.grid->SortByColumn(colData, false, false);
    EXPECT_EQ(sortedColumn(f.grid, colData),
              (QStringList{QStringLiteral("31-12-2024"), QStringLiteral("2-01-2025"), QStringLiteral("10-01-2025")}));
    EXPECT_EQ(f.grid->GetCellAlign(colData, 1), 1) << "a date column is right-aligned";
}

TEST(GridSort, NumbersAsTextOrAsNumbers)
{
    GridFixture f;
    f.add(QStringLiteral("10/2025"), 0, Currency());
    f.add(QStringLiteral("9/2025"), 0, Currency());
    f.add(QStringLiteral(""), 0, Currency());
    f.fill();
    f.grid->SortByColumn(colNumer, false, false);
    EXPECT_EQ(sortedColumn(f.grid, colNumer), (QStringList{QString(), QStringLiteral("10/2025"), QStringLiteral("9/2025")}));
    f.grid->SortByColumn(colNumer, false, true);
    EXPECT_EQ(sortedColumn(f.grid, colNumer), (QStringList{QString(), QStringLiteral("9/2025"), QStringLiteral("10/2025")}));
    EXPECT_TRUE(f.grid->SortAsNumbers());
}

TEST(GridSort, TextIgnoresCaseAndFollowsPolishLetters)
{
    GridFixture f;
    for (const char* n : {"żuraw", "Zebra", "ala", "Łódź", "lis"})
        f.add(QString::fromUtf8(n), 0, Currency());
    f.fill();
    f.grid->SortByColumn(colNumer, false, false);
    EXPECT_EQ(sortedColumn(f.grid, colNumer), (QStringList{QStringLiteral("ala"), QStringLiteral("lis"), QStringLiteral("Łódź"),
                                                      QStringLiteral("Zebra"), QStringLiteral("żuraw")}));
}

TEST(GridSort, AmountsDescendingTwiceGiveTheSameOrder)
{
    GridFixture f;
    f.add(QStringLiteral("a"), 0, Currency::fromInt(5));
    f.add(QStringLiteral("b"), 0, Currency::fromInt(-3));
    f.add(QStringLiteral("c"), 0, Currency::fromInt(100));
    f.add(QStringLiteral("d"), 0, Currency::fromInt(5));
    f.fill();
    f.grid->SortByColumn(colKwota, true, false);
    const QStringList first = sortedColumn(f.grid, colNumer);
    EXPECT_EQ(first.first(), QStringLiteral("c"));
    EXPECT_EQ(first.last(), QStringLiteral("b"));
    f.grid->SortByColumn(colKwota, true, false);
    EXPECT_EQ(sortedColumn(f.grid, colNumer), first);
}

TEST(GridSort, ExtraColumnSortsByPropertyValue)
{
    GridFixture f;
    f.add(QStringLiteral("a"), 0, Currency(), 10);
    f.add(QStringLiteral("b"), 0, Currency(), 9);
    f.grid->SetExtraColumnsText(QStringLiteral("Licznik"));
    f.fill();
    const int extra = f.grid->ColCount() - 1;
    EXPECT_TRUE(f.grid->IsExtraColumn(extra));
    EXPECT_EQ(f.grid->ExtraColumnPropTyp(extra), ptInteger);
    EXPECT_EQ(f.grid->GetColumnType(extra), ctInteger);
    f.grid->SortByColumn(extra, false, false);
    EXPECT_EQ(sortedColumn(f.grid, colNumer), (QStringList{QStringLiteral("b"), QStringLiteral("a")}));
    EXPECT_EQ(f.grid->SortDialogTitle(extra), QStringLiteral("Posortuj liczby według dodatkowej kolumny LICZNIK"));
    EXPECT_EQ(f.grid->GetCellText(extra, f.grid->RowCount() - 1, true), QStringLiteral("19")) << "extra counts sum";
}

TEST(GridSort, EmptyListStaysOneEmptyRow)
{
    GridFixture f;
    f.fill();
    EXPECT_TRUE(f.grid->SortByColumn(colNumer, true, false));
    EXPECT_EQ(f.grid->DataRowCount(), 1);
}

TEST(GridSort, HeaderClicksAndTheSortDialog)
{
    GridFixture f;
    f.add(QStringLiteral("b"), gridDay(2025, 1, 1), Currency());
    f.add(QStringLiteral("a"), gridDay(2025, 1, 2), Currency());
    f.window->show();
    f.fill();
    QStringList titles;
    QList<QStringList> options;
    bool confirm = true;
    QList<bool> answer{true, false};
    TwoxGrid::SortDialogHook = [&](const QString& title, const QStringList& opts, QList<bool>& ticks) {
        titles << title;
        options << opts;
        ticks = answer;
        return confirm;
    };
    bool functions = false;
    f.grid->OnFunkcjeTabeli = [&](TwoxGrid*) { functions = true; };

    headerClick(f.grid, colNumer, 0, Qt::MiddleButton);
    EXPECT_EQ(sortedColumn(f.grid, colNumer), (QStringList{QStringLiteral("a"), QStringLiteral("b")})) << "middle sorts at once";
    EXPECT_TRUE(titles.isEmpty());

    headerClick(f.grid, colNumer, 0, Qt::RightButton);
    EXPECT_TRUE(functions);
    EXPECT_EQ(sortedColumn(f.grid, colNumer), (QStringList{QStringLiteral("a"), QStringLiteral("b")})) << "right never sorts";

    headerClick(f.grid, colData, 0, Qt::LeftButton);
    ASSERT_EQ(titles.size(), 1);
    EXPECT_EQ(titles[0], QStringLiteral("Posortuj daty według kolumny DATA"));
    EXPECT_EQ(options[0], QStringList{QStringLiteral("Sortuj malejąco (wstecz)")});
    EXPECT_EQ(sortedColumn(f.grid, colNumer), (QStringList{QStringLiteral("a"), QStringLiteral("b")})) << "descending by date";

    headerClick(f.grid, colNumer, 0, Qt::LeftButton);
    EXPECT_EQ(options[1], (QStringList{QStringLiteral("Sortuj malejąco (wstecz)"), QStringLiteral("Posortuj jak numery")}));
    confirm = false;
    headerClick(f.grid, colNumer, 0, Qt::LeftButton);
    EXPECT_EQ(sortedColumn(f.grid, colNumer), (QStringList{QStringLiteral("b"), QStringLiteral("a")})) << "a refused dialog sorts nothing";
}
