// Filling a list grid: rows written on demand and kept with their objects, deleted objects,
// footers, update nesting and the layout that waits for it.
#include "GridFixtures.h"

#include "ui/woxCellGrid.h"

#include <QKeyEvent>
#include <QImage>
#include <gtest/gtest.h>

namespace {

// sendEvent delivers the press directly and returns after it is handled, so the grid needs no
// focus and the result can be checked on the next line.
void gridPressKey(QWidget* w, int key)
{
    QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier);
    QApplication::sendEvent(w, &press);
}

} // namespace

TEST(GridFill, EmptyListGivesOneEmptyRowBetweenHeaderAndFooter)
{
    GridFixture f;
    f.fill();
    // Header, one empty row and footer. The empty row has no object, so GetObject returns null for
    // it even though it counts as a data row.
    EXPECT_EQ(f.grid->RowCount(), 3);
    EXPECT_EQ(f.grid->DataRowCount(), 1);
    EXPECT_EQ(f.grid->GetObject(1), nullptr);
    EXPECT_EQ(f.grid->GetCellText(0, 0, true), QStringLiteral("#"));
    EXPECT_EQ(f.grid->GetCellText(1, 0, true), QStringLiteral("NUMER"));
    EXPECT_EQ(f.grid->GetCellText(0, 1, true), QString());
    EXPECT_TRUE(f.grid->CanSort());
}

TEST(GridFill, DeletedObjectsAreLeftOutAndF5DropsNewlyDeleted)
{
    GridFixture f;
    f.add(QStringLiteral("1"), 0, Currency());
    TGridDoc* gone = f.add(QStringLiteral("2"), 0, Currency());
    TGridDoc* later = f.add(QStringLiteral("3"), 0, Currency());
    // One document is deleted before the fill and is never listed; the other is deleted while it
    // is on screen and goes only when F5 fills the list again. The count falls from 2 to 1.
    gone->SetUsuniety(true);
    f.fill();
    EXPECT_EQ(f.grid->DataRowCount(), 2);
    EXPECT_EQ(f.grid->RowOfObject(gone), -1);
    later->SetUsuniety(true);
    gridPressKey(f.grid, Qt::Key_F5);
    EXPECT_EQ(f.grid->DataRowCount(), 1);
    EXPECT_EQ(f.grid->RowOfObject(later), -1);
}

TEST(GridFill, AGridOfDeletedRecordsKeepsThemThroughF5)
{
    // the store administration lists deleted records so that they can be restored
    GridFixture f;
    // Set before the fill, as it decides which objects are taken in. The steps are those of the
    // previous test, but both documents must stay listed after the fill and after F5.
    f.grid->SetPokazujUsuniete(true);
    TGridDoc* gone = f.add(QStringLiteral("1"), 0, Currency());
    TGridDoc* later = f.add(QStringLiteral("2"), 0, Currency());
    gone->SetUsuniety(true);
    f.fill();
    EXPECT_EQ(f.grid->DataRowCount(), 2);
    EXPECT_NE(f.grid->RowOfObject(gone), -1);
    later->SetUsuniety(true);
    gridPressKey(f.grid, Qt::Key_F5);
    EXPECT_EQ(f.grid->DataRowCount(), 2);
    EXPECT_NE(f.grid->RowOfObject(later), -1);
}

TEST(GridFill, SortingAStoreLeavesTheStoreOrder)
{
    // The documents outlive the store and the grid that hold them.
    TGridDoc a(0, nullptr), b(0, nullptr);
    GridFixture f;
    TGridStore store;
    a.Init(QStringLiteral("B"), gridDay(2025, 2, 1), Currency());
    b.Init(QStringLiteral("A"), gridDay(2025, 1, 1), Currency());
    // The qualified call goes straight to the base list's Add, without any version of it in
    // TGridStore.
    store.TObjectList::Add(&a);
    store.TObjectList::Add(&b);
    // Sorting by date puts b, of January, before a, of February, the reverse of the store. The
    // grid therefore has to sort an order of its own and leave the list it was given untouched.
    f.grid->Fill(&TGridDoc::StaticClass(), &store, f.rowProc(), 2 /* by date */, false);
    EXPECT_EQ(store.GetItem(0), &a) << "the store keeps its order";
    EXPECT_EQ(f.grid->GetObject(1), &b);
    EXPECT_EQ(f.grid->GetObject(2), &a);
}

TEST(GridFill, RowProcedureFailureKeepsEarlierCellsOfThatRowOnly)
{
    GridFixture f;
    f.add(QStringLiteral("1"), gridDay(2025, 1, 1), Currency::fromInt(5));
    f.add(QStringLiteral("2"), gridDay(2025, 1, 2), Currency::fromInt(7));
    // Makes the fixture's row procedure fail when it reaches the amount of document "1". Columns 1
    // and 2 are written by then and must survive, the amount stays empty, and the row of document
    // "2" must be complete.
    f.failAtColumn = colKwota;
    f.failNumer = QStringLiteral("1");
    f.fill();
    EXPECT_EQ(f.grid->GetCellText(colNumer, 1, true), QStringLiteral("1"));
    EXPECT_EQ(f.grid->GetCellText(colData, 1, true), QStringLiteral("1-01-2025"));
    EXPECT_EQ(f.grid->GetCellText(colKwota, 1, true), QString());
    EXPECT_EQ(f.grid->GetCellText(colKwota, 2, true), QStringLiteral("7,– zł"));
}

// RowProcCalls counts the runs of the row procedure, and the test follows that number through a
// paint, a repaint, a change of one object and the footer sum.
TEST(GridFill, RowsAreWrittenOnDemandAndOnceUntilTheObjectChanges)
{
    GridFixture f;
    for (int i = 0; i < 5000; ++i)
        f.add(QString::number(i), gridDay(2025, 1, 1) + i, Currency::fromInt(i));
    f.window->show();
    f.fill();
    // Rendering into an image makes the grid paint at once, without waiting for the event loop.
    QImage screen(f.grid->viewport()->size(), QImage::Format_ARGB32);
    f.grid->viewport()->render(&screen);
    const qint64 afterPaint = f.grid->RowProcCalls();
    EXPECT_GT(afterPaint, 0);
    EXPECT_LT(afterPaint, 100) << "only the rows around the screen are written";

    f.grid->viewport()->render(&screen);
    EXPECT_EQ(f.grid->RowProcCalls(), afterPaint) << "painting again reuses the kept rows";

    // Document 0 is in row 1 and had the amount 0. Its change makes the kept row stale, and the
    // next read of a cell writes it again.
    f.docs[0]->SetKwota(Currency::fromInt(1000));
    EXPECT_EQ(f.grid->GetCellText(colKwota, 1, true).replace(QChar(0xA0), QLatin1Char(' ')), QStringLiteral("1 000,– zł"));
    EXPECT_EQ(f.grid->RowProcCalls(), afterPaint + 1) << "only the changed row is written again";

    // The footer sums every row, which writes the rest once.
    QString sum = f.grid->GetCellText(colKwota, f.grid->RowCount() - 1, true);
    // Each of the 5000 rows is written once, and row 1 a second time after its change.
    EXPECT_EQ(f.grid->RowProcCalls(), 5000 + 1);
    // The amounts 0 to 4999 add up to 12 497 500; raising the first from 0 to 1000 gives 12 498
    // 500.
    EXPECT_EQ(sum.replace(QChar(0xA0), QLatin1Char(' ')), QStringLiteral("12 498 500,00 zł")) << sum.toStdString();
    EXPECT_EQ(f.grid->GetCellText(colKwota, f.grid->RowCount() - 1, true).replace(QChar(0xA0), QLatin1Char(' ')), sum) << "the sum is kept";
    EXPECT_EQ(f.grid->RowProcCalls(), 5000 + 1);
    EXPECT_EQ(f.grid->GetCellText(colLicznik, f.grid->RowCount() - 1, true), QString());
}

TEST(GridFill, FootersSumEachKind)
{
    GridFixture f;
    f.add(QStringLiteral("1"), 0, Currency::fromUnits(12345), 2);
    f.add(QStringLiteral("2"), 0, Currency::fromUnits(10000), 3);
    f.fill();
    const int footer = f.grid->RowCount() - 1;
    // 12345 + 10000 = 22345 units, that is 2.2345, shown with two decimals.
    EXPECT_EQ(f.grid->GetCellText(colKwota, footer, true).replace(QChar(0xA0), QLatin1Char(' ')), QStringLiteral("2,23 zł"));
    // The counters 2 and 3 are added as whole numbers, while the text column and the row numbers
    // get no sum.
    EXPECT_EQ(f.grid->GetCellText(colLicznik, footer, true), QStringLiteral("5"));
    EXPECT_EQ(f.grid->GetCellText(colNumer, footer, true), QString());
    EXPECT_EQ(f.grid->GetCellText(0, footer, true), QString());
    EXPECT_EQ(f.grid->GetCellText(0, 1, true), QStringLiteral("1."));
}

TEST(GridFill, ObjectChangeAndRefreshDropOnlyTheirRows)
{
    GridFixture f;
    TGridDoc* a = f.add(QStringLiteral("1"), 0, Currency());
    f.add(QStringLiteral("2"), 0, Currency());
    f.fill();
    // Reading one cell of each row gets both rows written, so the count taken next is a settled
    // starting point.
    f.grid->GetCellText(1, 1, true);
    f.grid->GetCellText(1, 2, true);
    const qint64 calls = f.grid->RowProcCalls();
    f.grid->SelectObject(a);
    // Drops the kept row of the selected document alone, so reading both rows costs one more call.
    f.grid->RefreshCurrent();
    f.grid->GetCellText(1, 1, true);
    f.grid->GetCellText(1, 2, true);
    EXPECT_EQ(f.grid->RowProcCalls(), calls + 1);
    f.grid->RefreshAll();
    // Both rows are written again, which adds 2 to the 1 from before: calls + 3.
    f.grid->GetCellText(1, 1, true);
    f.grid->GetCellText(1, 2, true);
    EXPECT_EQ(f.grid->RowProcCalls(), calls + 3);
}

TEST(GridUpdate, NestedUpdatesRunPendingLayoutOnceAndLeaveTheFooter)
{
    GridFixture f;
    f.add(QStringLiteral("1"), 0, Currency());
    f.add(QStringLiteral("2"), 0, Currency());
    f.fill();
    int resizes = 0;
    // Counts how often the layout really runs; within an update, requests may only be noted.
    f.grid->OnResize = [&](T_WoxGrid*) { ++resizes; };
    f.grid->BeginUpdate(QStringLiteral("a"));
    f.grid->BeginUpdate(QStringLiteral("b"));
    // Three requests in all, two for resizing and one for the columns, must end in a single
    // OnResize call when the outer update closes.
    f.grid->SetResizePending(true);
    f.grid->SetResizePending(true);
    f.grid->SetRecalcColsPending(true);
    EXPECT_EQ(resizes, 0);
    EXPECT_TRUE(f.grid->IsResizePending());
    // During an update the corner cell shows the number of rows, here 2 + 2 = 4, in place of its
    // usual "#".
    EXPECT_EQ(f.grid->GetCellText(0, 0, true), QString::number(f.grid->RowCount())) << "the corner counts rows";
    f.grid->EndUpdate(QStringLiteral("b"));
    EXPECT_EQ(resizes, 0) << "inner end waits";
    f.grid->EndUpdate(QStringLiteral("a"));
    EXPECT_EQ(resizes, 1);
    EXPECT_FALSE(f.grid->IsResizePending());
    EXPECT_EQ(f.grid->InfoText(), QString());

    // A current cell in the footer is moved to the last data row at the end of an update.
    f.grid->BeginUpdate(QStringLiteral("x"));
    f.grid->TDrawGrid::FocusCell(1, 1, true);
    f.grid->EndUpdate(QStringLiteral("x"));
    EXPECT_EQ(f.grid->Row(), 1);
}

TEST(GridLayout, StretchColumnTakesTheRestButNotLessThan64)
{
    GridFixture f;
    f.add(QStringLiteral("1"), 0, Currency());
    f.grid->resize(600, 300);
    f.window->show();
    f.fill();
    // Column 2 becomes the one that takes up the spare width.
    f.grid->SetMaxCol(2);
    f.grid->SetRecalcColsPending(true);
    int others = 0;
    for (int c = 0; c < f.grid->ColCount(); ++c)
        if (c != 2)
            others += f.grid->ColWidths(c);
    // The stretched column gets the width of the viewport less one pixel and less all other
    // columns, but at least 64.
    EXPECT_EQ(f.grid->ColWidths(2), qMax(64, f.grid->viewport()->width() - 1 - others));
    f.grid->resize(120, 300);
    // No update is open, so the request is carried out at once and the width can be read on the
    // next line. At 120 pixels the other columns leave too little, and the lower limit of 64
    // applies.
    f.grid->SetRecalcColsPending(true);
    EXPECT_EQ(f.grid->ColWidths(2), 64);
}

// A module fills its list before its window is laid out: the grid is then a few pixels wide and
// every column is cut to a third of it. Once the window gives the grid its room, the columns
// are measured again and show their numbers whole.
TEST(GridLayout, ColumnsCutWhileTheGridWasTinyAreMeasuredAgainWhenItGrows)
{
    GridFixture f;
    f.add(QStringLiteral("FV/2026/12/000123/KSEF"), 0, Currency());
    f.grid->resize(60, 300);
    f.window->show();
    f.fill();
    const int waska = f.grid->ColWidths(colNumer);
    // A third of 60 pixels is 20; the bound of 24 leaves a little slack.
    EXPECT_LE(waska, 24);
    f.grid->resize(900, 300);
    // Lets the events posted by the resize run before the widths are read.
    QApplication::processEvents();
    // The measurement spans row 0 to the last row, so the header and the footer count as well as
    // the data.
    const int need = f.grid->MeasureColumn(colNumer, 0, f.grid->RowCount() - 1);
    EXPECT_GT(f.grid->ColWidths(colNumer), waska);
    EXPECT_EQ(f.grid->ColWidths(colNumer), need);
    // a column the user made narrower stays so while the window only changes size
    f.grid->SetColWidth(colNumer, 40);
    f.grid->resize(1000, 300);
    QApplication::processEvents();
    // The width of 40 is less than the column needs, but the user chose it, so further growth must
    // not bring back the measured width.
    EXPECT_EQ(f.grid->ColWidths(colNumer), 40);
}

TEST(GridLayout, HiddenColumnIsSkippedByTheRightArrow)
{
    GridFixture f;
    f.add(QStringLiteral("1"), 0, Currency());
    f.window->show();
    f.fill();
    f.grid->SetCol(1);
    // With column 2 hidden, the right arrow has to go from 1 to 3 and the left arrow from 3 back
    // to 1.
    f.grid->SetColumnVisible(2, false);
    EXPECT_FALSE(f.grid->IsColumnVisible(2));
    gridPressKey(f.grid, Qt::Key_Right);
    EXPECT_EQ(f.grid->Col(), 3);
    gridPressKey(f.grid, Qt::Key_Left);
    EXPECT_EQ(f.grid->Col(), 1);
    f.grid->SetColumnVisible(2, true);
    // Hiding must not lose the column for good: it has a width again once it is shown.
    EXPECT_GT(f.grid->ColWidths(2), 0);
}

TEST(GridFill, SelectionAddFirstAndStaticRows)
{
    GridFixture f;
    TGridDoc* a = f.add(QStringLiteral("1"), 0, Currency());
    TGridDoc* b = f.add(QStringLiteral("2"), 0, Currency());
    f.fill();
    f.grid->SetMultiselect(true);
    f.grid->SelectObject(a);
    // With multiselect on, this call extends the selection from the row of a to row 2 instead of
    // moving it, so both documents are returned, in row order.
    f.grid->FocusCell(1, 2, false);
    EXPECT_EQ(f.grid->SelectedObjects(), (QList<TWoxBaseObject*>{a, b}));

    TGridDoc c(0, nullptr);
    // The new object goes into row 1 and becomes the current one. Adding it a second time is
    // refused with false, so an object is not listed twice.
    EXPECT_TRUE(f.grid->AddObjectFirst(&c));
    EXPECT_EQ(f.grid->GetObject(1), &c);
    EXPECT_EQ(f.grid->CurrentObject(), &c);
    EXPECT_FALSE(f.grid->AddObjectFirst(&c));
    // After this row 1 has no object although the grid still counts 3 data rows, so code that
    // walks the rows has to expect null from GetObject.
    f.grid->ClearRowCache();
    EXPECT_EQ(f.grid->GetObject(1), nullptr);
    EXPECT_EQ(f.grid->DataRowCount(), 3);

    QStringList headers{QStringLiteral("A"), QStringLiteral("B")};
    // A static fill has no objects: the procedure gets only the row number, and the grid cannot be
    // sorted. Two headers plus the leading "Lp" column make three columns, and the amounts 1 to 4
    // give the footer sum of 10.
    f.grid->FillStatic(4, &headers,
                       [](T_WoxGrid* g, TWoxBaseObject*, int r, TwoxFakeRow* row) {
                           g->PutCurrency(row, 2, Currency::fromInt(r), pfZlGr);
                       },
                       0, true);
    EXPECT_EQ(f.grid->ColCount(), 3);
    EXPECT_EQ(f.grid->GetColumnHeader(0), QStringLiteral("Lp"));
    EXPECT_EQ(f.grid->DataRowCount(), 4);
    EXPECT_FALSE(f.grid->CanSort());
    EXPECT_EQ(f.grid->GetCellText(2, f.grid->RowCount() - 1, true).replace(QChar(0xA0), QLatin1Char(' ')),
              QStringLiteral("10,00 zł"));
}

TEST(GridFill, LongListGetsItsFooterAfterTheFirstScreen)
{
    GridFixture f;
    for (int i = 0; i < 2000; ++i)
        f.add(QString::number(i), 0, Currency::fromInt(1));
    f.window->show();
    f.fill();
    QImage screen(f.grid->viewport()->size(), QImage::Format_ARGB32);
    f.grid->viewport()->render(&screen);
    // The first paint writes only the rows near the screen and must not wait for the sums, which
    // need all 2000.
    EXPECT_LT(f.grid->RowProcCalls(), 100);
    // Runs the work queued for the footer, which writes the remaining rows. Reading the sum
    // afterwards must not write any of them again, so the count stays at 2000.
    QCoreApplication::processEvents();
    EXPECT_EQ(f.grid->RowProcCalls(), 2000) << "the sums follow in the next pass of the event loop";
    EXPECT_EQ(f.grid->GetCellText(colKwota, f.grid->RowCount() - 1, true).replace(QChar(0xA0), QLatin1Char(' ')),
              QStringLiteral("2 000,00 zł"));
    EXPECT_EQ(f.grid->RowProcCalls(), 2000);
}
