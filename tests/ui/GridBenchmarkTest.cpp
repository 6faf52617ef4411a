// Speed of the list grid over 100 000 objects: the first screen writes only the rows it
// shows; the times of the first screen and of sorting by a text and by an amount column are
// reported.
#include "GridFixtures.h"

#include <QElapsedTimer>
#include <QImage>
#include <gtest/gtest.h>
#include <iostream>

TEST(GridBenchmark, HundredThousandObjectsFirstScreenAndSorts)
{
    GridFixture f;
    const int count = qEnvironmentVariableIntValue("WOX_GRID_BENCH_COUNT") > 0 ? qEnvironmentVariableIntValue("WOX_GRID_BENCH_COUNT") : 100000;
    f.docs.reserve(count);
    for (int i = 0; i < count; ++i)
        f.add(QStringLiteral("FV/%1/2025").arg((qint64(i) * 7919) % 100000), QDateToDateTime(QDate(2025, 1, 1)) + i % 365,
              Currency::fromUnits((qint64(i) * 104729) % 10000000));
    f.window->show();

    QElapsedTimer timer;
    timer.start();
    f.fill();
    QImage screen(f.grid->viewport()->size(), QImage::Format_ARGB32);
    f.grid->viewport()->render(&screen);
    const qint64 firstScreen = timer.elapsed();
    const qint64 written = f.grid->RowProcCalls();
    EXPECT_LT(written, 200) << "opening does not write every row";

    timer.restart();
    f.grid->SortByColumn(colNumer, false, false);
    f.grid->viewport()->render(&screen);
    const qint64 textSort = timer.elapsed();

    timer.restart();
    f.grid->SortByColumn(colKwota, true, false);
    f.grid->viewport()->render(&screen);
    const qint64 moneySort = timer.elapsed();

    Currency last = Currency::fromUnits(INT64_MAX);
    for (int r = 1; r <= 50; ++r) {
        auto* doc = dynamic_cast<TGridDoc*>(f.grid->GetObject(r));
        ASSERT_NE(doc, nullptr);
        EXPECT_LE(doc->Kwota(), last);
        last = doc->Kwota();
    }
    std::cout << "first screen: " << firstScreen << " ms (" << written << " rows written), sort by text: " << textSort
              << " ms, sort by amount: " << moneySort << " ms" << std::endl;
    RecordProperty("first_screen_ms", int(firstScreen));
    RecordProperty("sort_text_ms", int(textSort));
    RecordProperty("sort_amount_ms", int(moneySort));
    // The machine is shared: times are reported, only the first screen has a (loose) bound.
    EXPECT_LT(firstScreen, 10000);
}
