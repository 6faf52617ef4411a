/*
 * Draws the same three series of five points in twelve chart kinds, first in 3D and then flat, and
 * saves each of the 24 pictures as a PNG named by kind and mode; it asserts nothing about them.
 */
#include "printing/ui/SChart.h"
#include <QPainter>
#include <gtest/gtest.h>
TEST(ZzTmp, Zrzuty)
{
    const TCKind kinds[] = {ckLine, ckBar, ckPie, ckArea, ckSBar, ckSArea, ckS100Bar, ckS100Area, ckHBar, ckSHBar, ckS100HBar, ckDoughnut};
    for (bool d3 : {true, false})
    for (TCKind k : kinds) {
        TSChart ch;
        ch.resize(480, 320);
        ch.BeginUpdate();
        ch.SetChart3D(d3);
        ch.SetKind(k);
        ch.SetNSeries(3);
        ch.SetNPoint(5);
        const double v[3][5] = {{5, 8, 3, 9, 4}, {3, 2, 6, 4, 7}, {2, 5, 4, 1, 3}};
        for (int s = 0; s < 3; ++s)
            for (int p = 0; p < 5; ++p)
                ch.SetValue(s + 1, p + 1, v[s][p]);
        ch.SetTitle(QStringLiteral("rodzaj %1").arg(int(k)));
        ch.EndUpdate();
        ch.Obraz().save(QStringLiteral("/tmp/p4b/img/k%1_%2.png").arg(int(k)).arg(d3 ? "3d" : "2d"));
    }
}
