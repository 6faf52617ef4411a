// The self-drawn chart: the nice value scale, the axis and legend layout, the colours inside the
// bars of a drawn picture, hit tests of series, points and legend items, the click that needs
// press and release on the same item, the 3D sides of every kind and the smoothed screen picture.
#include "printing/ui/SChart.h"

#include <QApplication>
#include <QMouseEvent>
#include <QPainter>

#include <cmath>
#include <functional>

#include <gtest/gtest.h>

TEST(Wykres, NiceScaleExamples)
{
    // The first argument is the size of the negative side, given as a positive number: 20 and 60
    // stand for -20..60. In steps of 20 they become 40 and 80, and 120 / 20 gives 6 divisions. A
    // value already on a step goes one further, so 100 ends at 150 in steps of 50, while 90 ends
    // at 100.
    const struct {
        double min, max;
        double newMin, newMax;
        int divisions;
    } cases[] = {
        {0, 1234, 0, 1500, 3},
        {0, 90, 0, 100, 5},
        {0, 100, 0, 150, 3},
        {20, 60, 40, 80, 6},
        {50, 50, 60, 60, 6},
        {0, 5, 0, 6, 3},
        {0, 0.9, 0, 1, 5},
        {0, 24, 0, 25, 5},
        {0, 0.27, 0, 0.3, 3},
        {120, 10, 150, 50, 4},   // the negative side is the larger one; the other a whole step above
    };
    for (const auto& c : cases) {
        double mn = c.min, mx = c.max;
        const int d = TSChartDane::NiceScale(mn, mx);
        EXPECT_NEAR(mn, c.newMin, 1e-9) << c.min << "/" << c.max;
        EXPECT_NEAR(mx, c.newMax, 1e-9) << c.min << "/" << c.max;
        EXPECT_EQ(d, c.divisions) << c.min << "/" << c.max;
    }
}

namespace {

// a chart of the given values, laid out at 400 x 300 in 2D
void wykresWartosci(TSChartDane& ch, TCKind kind, const QVector<QVector<double>>& serie)
{
    ch.BeginUpdate();
    ch.SetChart3D(false);
    ch.SetKind(kind);
    ch.SetNSeries(int(serie.size()));
    // The point count is read from the first series, so a caller passes at least one series and
    // gives the others the same length.
    ch.SetNPoint(int(serie[0].size()));
    for (int s = 0; s < serie.size(); ++s)
        for (int p = 0; p < serie[s].size(); ++p)
            ch.SetValue(s + 1, p + 1, serie[s][p]);
    ch.EndUpdate();
    // Level 1 asks for a complete layout, which a new kind or count needs. Afterwards Plot, Zero,
    // Position and HitTest speak in pixels of a 400 x 300 picture, so the tests that draw use an
    // image of that size.
    ch.RecalcLevel = 1;
    ch.Recalculate(400, 300);
}

} // namespace

TEST(Wykres, AxisRangesByKind)
{
    // Stacked bars add the positive and the negative values of a point separately. In the ckSBar
    // row point 1 reaches 10 + 20 = 30 and point 2 reaches -5 - 30 = -35; steps of 10 make both
    // ends 40, and 80 / 10 gives 8 divisions. The 100 % kinds bypass this rounding, which would
    // turn 100 into 150.
    const struct {
        TCKind kind;
        QVector<QVector<double>> values;
        double max, minExtent;
        int divisions;
        bool zeroInMiddle;
    } cases[] = {
        {ckBar, {{0, 0}, {0, 0}}, 1, 0, 4, false},
        {ckBar, {{100}}, 150, 0, 3, false},
        {ckBar, {{90}}, 100, 0, 5, false},
        {ckBar, {{-50, 50}}, 60, 60, 6, true},
        {ckS100Bar, {{10, 30}, {20, 40}}, 100, 0, 5, false},
        {ckS100HBar, {{10, 30}, {20, 40}}, 100, 0, 5, false},
        {ckSBar, {{10, -5}, {20, -30}}, 40, 40, 8, false},   // 30 is raised to the step above it
        // a scale below 1 still puts the zero line on a division inside the plot
        {ckLine, {{-0.3, 0.7}}, 0.8, 0.4, 6, false},
    };
    for (const auto& c : cases) {
        TSChartDane ch;
        wykresWartosci(ch, c.kind, c.values);
        EXPECT_NEAR(ch.Max, c.max, 1e-9) << c.kind;
        EXPECT_NEAR(ch.MinExtent, c.minExtent, 1e-9) << c.kind;
        EXPECT_EQ(ch.Divisions, c.divisions) << c.kind;
        // Zero is an x coordinate for horizontal bars and a y coordinate otherwise, so it is held
        // against a different side of the plot.
        if (ch.Horizontal()) {
            EXPECT_GE(ch.Zero, ch.Plot.left());
            EXPECT_LE(ch.Zero, ch.Plot.left() + ch.Plot.width());
        } else {
            EXPECT_GE(ch.Zero, ch.Plot.top()) << c.kind;
            EXPECT_LE(ch.Zero, ch.Plot.top() + ch.Plot.height()) << c.kind;
        }
        if (c.zeroInMiddle)
            EXPECT_NEAR(ch.Zero, ch.Plot.top() + ch.Plot.height() / 2, 1);
    }
    // 3D 100 % areas keep the fixed 0..100 in 5
    TSChartDane ch;
    wykresWartosci(ch, ckS100Area, {{1, 2}, {3, 4}});
    // The helper lays the chart out in 2D, so 3D is switched on after it and needs a forced layout
    // of its own.
    ch.SetChart3D(true);
    ch.RecalcLevel = 1;
    ch.Recalculate(400, 300);
    EXPECT_EQ(ch.Max, 100);
    EXPECT_EQ(ch.Divisions, 5);
}

TEST(Wykres, TopLegendTakesTheFewestColumnsOfTheSameRows)
{
    TSChartDane ch;
    TLegend l;
    l.Alignment = laTop;
    ch.SetLegend(l);
    wykresWartosci(ch, ckBar, QVector<QVector<double>>(7, {1, 2}));
    const QFontMetrics fm(ch.ChartFont());
    const int h = fm.height();
    const int w = fm.horizontalAdvance(QStringLiteral("Series 7"));
    // room for five columns: seven items stay in two rows with four
    const int cw = 2 * h + w + h / 2;
    // Five and a half columns plus the 10 of the border leave no room for a sixth. Seven items
    // take two rows in five columns and also in four, but three rows in three columns, so four is
    // the smallest count that keeps two rows.
    ch.SetBorderWidth(10);
    ch.RecalcLevel = 1;
    ch.Recalculate(5 * cw + 10 + cw / 2, 300);
    EXPECT_EQ(ch.LegendColumns, 4);
}

TEST(Wykres, SideLegendShortensLongNames)
{
    TSChartDane ch;
    wykresWartosci(ch, ckBar, {{1}, {2}});
    // 200 letters are far wider than the chart, so the legend has to stop at half the chart's
    // width. LegendTextWidth is what the layout leaves for a name, and FitText cuts to it.
    ch.SetSeriesName(1, QString(200, QLatin1Char('x')));
    ch.RecalcLevel = 1;
    ch.Recalculate(400, 300);
    EXPECT_LE(ch.LegendRect.width(), 400 / 2);
    const QString fitted = TSChartDane::FitText(QFontMetrics(ch.ChartFont()), QString(200, QLatin1Char('x')), ch.LegendTextWidth);
    EXPECT_TRUE(fitted.endsWith(QStringLiteral("...")));
}

TEST(Wykres, ALongTitleEndsInDotsInsideTheChart)
{
    TSChartDane ch;
    wykresWartosci(ch, ckBar, {{1, 2}});
    ch.SetTitle(QStringLiteral("faktury sprzedaży: 12 dokumentów za rok 2026 · według: data wystawienia · pokaż: nazwa towaru · "
                               "kwoty ceny netto · według: miesiąc"));
    ch.RecalcLevel = 1;
    ch.Recalculate(400, 300);
    EXPECT_GE(ch.TitlePos.x(), ch.BorderWidth());
    QImage img(400, 300, QImage::Format_RGB32);
    QPainter p(&img);
    ch.DrawChart(p);
    p.end();
    for (int y = ch.TitlePos.y(); y < ch.TitlePos.y() + QFontMetrics(ch.TitleFont()).height(); ++y)
        for (int x : {0, 1, 2, 397, 398, 399})
            EXPECT_EQ(img.pixelColor(x, y), ch.BackColor) << x << "," << y << ": nothing of the title at the edges";
}

TEST(Wykres, PieHasNoLeftCaption)
{
    TSChartDane ch;
    wykresWartosci(ch, ckPie, {{1, 2, 3}});
    const QRect bez = ch.Area;
    ch.SetLeftCaption(QStringLiteral("lewy"));
    // The second layout is forced, because an Area merely left over from the first one would match
    // as well and prove nothing about the caption.
    ch.RecalcLevel = 1;
    ch.Recalculate(400, 300);
    EXPECT_EQ(ch.Area, bez);
}

TEST(Wykres, SeriesGrowKeepsValuesNamesAndColours)
{
    TSChartDane ch;
    ch.SetValue(1, 1, 5);
    ch.SetSeriesName(2, QStringLiteral("b"));
    ch.SetColor(2, QColor(1, 2, 3));
    // A new chart has two series, which is why the second could be named before any count was set.
    // Counts of 0 and 1025 are ignored, not clamped, so it is still 2. Growing to 3 keeps the
    // existing data and gives the new series a numbered name and green.
    ch.SetNSeries(0);
    ch.SetNSeries(1025);
    EXPECT_EQ(ch.NSeries(), 2);
    ch.SetNSeries(3);
    EXPECT_EQ(ch.Value(1, 1), 5);
    EXPECT_EQ(ch.SeriesName(2), QStringLiteral("b"));
    EXPECT_EQ(ch.SeriesName(3), QStringLiteral("Series 3"));
    EXPECT_EQ(ch.Color(2), QColor(1, 2, 3));
    EXPECT_EQ(ch.Color(3), QColor(0, 255, 0));
    ch.SetPointLabel(1, QString());
    EXPECT_EQ(ch.PointLabel(1), QStringLiteral("-"));
    ch.SetNPoint(1024);
    EXPECT_EQ(ch.NPoint(), 1024);
}

TEST(Wykres, UnchangedRangeKeepsTheLayout)
{
    TSChartDane ch;
    wykresWartosci(ch, ckBar, {{10, 20}});
    const QRect plot = ch.Plot;
    const int pos = ch.Position(1, 2);
    ch.SetValue(1, 2, 25);   // still within 0..30
    // RecalcLevel is left alone here, so Recalculate judges by the values. 25 fits under the top
    // of 30: the plot stays and the bar's end moves to a smaller y, since y grows downwards. 1000
    // does not fit, so the scale is built again, up to 1500 in steps of 500.
    ch.Recalculate(400, 300);
    EXPECT_EQ(ch.Plot, plot);
    EXPECT_LT(ch.Position(1, 2), pos);
    ch.SetValue(1, 2, 1000);
    ch.Recalculate(400, 300);
    EXPECT_EQ(ch.Max, 1500);
}

TEST(Wykres, DrawnBarsHaveTheirSeriesColours)
{
    TSChartDane ch;
    wykresWartosci(ch, ckBar, {{10, 30}, {20, 5}});
    ch.SetColor(1, QColor(200, 0, 0));
    ch.SetColor(2, QColor(0, 0, 200));
    QImage img(400, 300, QImage::Format_RGB32);
    QPainter p(&img);
    ch.DrawChart(p);
    p.end();
    // Without this count a bar that HitTest fails to find would skip its checks unnoticed.
    int checked = 0;
    for (int s = 1; s <= 2; ++s)
        for (int pt = 1; pt <= 2; ++pt) {
            // the centre of the bar found by the hit test is the series' colour
            const int y = (ch.Zero + ch.Position(s, pt)) / 2;
            // y lies halfway between the zero line and the bar's end, so it crosses this bar
            // whatever its value. Walking right finds its first x without repeating the layout's
            // bar widths here.
            for (int x = ch.Plot.left(); x < ch.Plot.left() + ch.Plot.width(); ++x) {
                const TChartHit h = ch.HitTest(x, y);
                if (h.Series == s && h.Point == pt) {
                    const QPoint c = h.Rect.center();
                    EXPECT_EQ(img.pixelColor(c), ch.Color(s)) << s << "," << pt;
                    EXPECT_EQ(ch.HitTest(c.x(), c.y()).Series, s);
                    ++checked;
                    break;
                }
            }
        }
    EXPECT_EQ(checked, 4);
}

TEST(Wykres, HitTestsNameSeriesPointAndLegendItem)
{
    TSChartDane ch;
    wykresWartosci(ch, ckLine, {{1, 3, 2}, {2, 1, 3}});
    ch.SetSeriesName(1, QStringLiteral("przychód"));
    ch.SetPointLabel(2, QStringLiteral("luty"));
    // Three points stretch from the left to the right edge of the plot, so the second lies at half
    // its width.
    const int x = ch.Plot.left() + ch.Plot.width() / 2;
    const TChartHit punkt = ch.HitTest(x, ch.Position(1, 2));
    EXPECT_EQ(punkt.Series, 1);
    EXPECT_EQ(punkt.Point, 2);
    EXPECT_EQ(ch.HintText(punkt), QStringLiteral("przychód\rluty\r3"));
    const QFontMetrics fm(ch.ChartFont());
    const TChartHit legenda = ch.HitTest(ch.LegendRect.left() + fm.height() / 2 + 2, ch.LegendRect.top() + fm.height() / 2 + 2);
    EXPECT_EQ(legenda.LegendItem, 1);
    EXPECT_EQ(ch.HintText(legenda), QStringLiteral("przychód"));
    EXPECT_EQ(ch.HitTest(1, 1).Series, 0);

    // a slice of 0 % cannot be hit; the others follow clockwise from the top
    TSChartDane pie;
    wykresWartosci(pie, ckPie, {{1, 0, 3}});
    // The values add up to 4, so point 1 takes the quarter from the top to three o'clock and point
    // 3 the other three quarters, back up to the top. Probes five pixels either side of the
    // vertical centre line fall into the first and the last slice.
    const QPoint c = pie.Plot.center();
    EXPECT_EQ(pie.HitTest(c.x() + 5, c.y() - pie.Plot.height() / 4).Point, 1);
    EXPECT_EQ(pie.HitTest(c.x() - 5, c.y() - pie.Plot.height() / 4).Point, 3);
    EXPECT_EQ(pie.PointPercent(1, 1), 25);
}

TEST(Wykres, ClickNeedsPressAndReleaseOnTheSameItem)
{
    TSChart ch;
    ch.resize(400, 300);
    wykresWartosci(ch, ckBar, {{10, 30}, {20, 5}});
    QList<QList<int>> clicks;
    ch.OnClick = [&](TSChart*, int s, int p, int l) { clicks << QList<int>{s, p, l}; };
    // Two pixels above the zero line lie inside even the shortest bar, so one scan at that height
    // can find each of the four. A bar that is not found yields the point 0, 0.
    auto point = [&](int s, int p) {
        for (int x = ch.Plot.left(); x < ch.Plot.left() + ch.Plot.width(); ++x) {
            const TChartHit h = ch.HitTest(x, ch.Zero - 2);
            if (h.Series == s && h.Point == p)
                return QPointF(x, ch.Zero - 2);
        }
        return QPointF();
    };
    auto press = [&](QEvent::Type t, QPointF at) {
        // The second button argument is the state after the event: left held for a press, nothing
        // held for a release. sendEvent handles the event before it returns and takes no
        // ownership, so a local object is enough.
        QMouseEvent e(t, at, ch.mapToGlobal(at), Qt::LeftButton, t == QEvent::MouseButtonPress ? Qt::LeftButton : Qt::NoButton,
                      Qt::NoModifier);
        QApplication::sendEvent(&ch, &e);
    };
    for (bool showHint : {true, false}) {
        ch.ShowHint = showHint;
        clicks.clear();
        if (showHint) {
            QMouseEvent m(QEvent::MouseMove, point(2, 1), ch.mapToGlobal(point(2, 1)), Qt::NoButton, Qt::NoButton, Qt::NoModifier);
            QApplication::sendEvent(&ch, &m);   // the first move after a layout only clears its flag
            QApplication::sendEvent(&ch, &m);
            EXPECT_EQ(ch.HintWindowText(), QStringLiteral("Series 2\n1\n20"));
        }
        press(QEvent::MouseButtonPress, point(2, 1));
        press(QEvent::MouseButtonRelease, point(2, 1));
        // This second pair ends over another bar and must add nothing, so the list still holds one
        // click. The ASSERT also keeps clicks[0] from being read out of an empty list.
        press(QEvent::MouseButtonPress, point(2, 1));
        press(QEvent::MouseButtonRelease, point(1, 2));
        ASSERT_EQ(clicks.size(), 1) << showHint;
        EXPECT_EQ(clicks[0], (QList<int>{2, 1, 0}));
    }
}

namespace {

// the same chart in 3D
void wykres3D(TSChartDane& ch, TCKind kind, const QVector<QVector<double>>& serie)
{
    wykresWartosci(ch, kind, serie);
    ch.SetChart3D(true);
    ch.RecalcLevel = 1;
    ch.Recalculate(400, 300);
}

QImage narysuj(TSChartDane& ch)
{
    QImage img(400, 300, QImage::Format_RGB32);
    QPainter p(&img);
    ch.DrawChart(p);
    return img;
}

// the lower edge of an ellipse at x, in whole pixels
int dolEllipsy(const QRect& r, int x)
{
    // dx is the distance from the centre as a share of the half width; the ellipse equation then
    // gives the height. For a 200 x 100 rectangle at 0, 0 and x = 160, dx is 0.6, the root 0.8 and
    // the edge 50 + 40 = 90. The max avoids the root of a negative number for an x outside.
    const double rx = r.width() / 2.0, ry = r.height() / 2.0, dx = (x - QRectF(r).center().x()) / rx;
    return int(QRectF(r).center().y() + ry * std::sqrt(std::max(0.0, 1 - dx * dx)));
}

int gorEllipsy(const QRect& r, int x)
{
    // The same ellipse upwards, 50 - 40 = 10 in that example. Rounding up here and down for the
    // lower edge moves both results towards the centre, so they do not land outside the ellipse.
    const double rx = r.width() / 2.0, ry = r.height() / 2.0, dx = (x - QRectF(r).center().x()) / rx;
    return int(std::ceil(QRectF(r).center().y() - ry * std::sqrt(std::max(0.0, 1 - dx * dx))));
}

QPoint srodek(const QPoint& a, const QPoint& b) { return (a + b) / 2; }

} // namespace

// The 3D sides of lines, areas, stacked areas and pies: a point on a side, halfway through its
// depth, shows the side's colour (the dark shade where the side is steep or turned away) and a
// hit there names the series and point the side belongs to.
TEST(Wykres, SidesOf3DSeriesHaveTheirColoursAndHits)
{
    // Probe and colour are functions because Plot, Depth and Position are known only after the
    // loop has laid the chart out. Colour and hit are independent: a line's ribbon or a hole's
    // wall shows a series colour yet gives no hit.
    const struct {
        const char* what;
        TCKind kind;
        QVector<QVector<double>> values;
        std::function<QPoint(const TSChartDane&)> probe;
        std::function<QColor(const TSChartDane&)> colour;
        int series, point;   // the hit there (series 0: no hit)
    } cases[] = {
        {"flat ribbon behind a level line", ckLine, {{2, 2, 2}},
         [](const TSChartDane& ch) {
             // e is how far the side reaches back, equally to the right and up. A Depth of 16
             // gives 16 - 2 - 2 = 12, so halfway is 6 right and 6 up. The 20 pixels keep the probe
             // off the middle point; the line is level, so Position(1, 2) holds there too.
             const int e = ch.Depth - ch.Depth / 8 - 2;
             return QPoint(ch.Plot.center().x() + 20 + e / 2, ch.Position(1, 2) - e / 2);
         },
         [](const TSChartDane& ch) { return ch.Color(1); }, 0, 0},
        {"dark ribbon behind a steep rise", ckLine, {{0, 10, 0, 10}},
         [](const TSChartDane& ch) {
             const int e = ch.Depth - ch.Depth / 8 - 2;
             // Four points make three equal intervals, so the first rise spans a third of the
             // plot's width.
             const int x1 = ch.Plot.left(), x2 = ch.Plot.left() + ch.Plot.width() / 3;
             return srodek(QPoint(x1, ch.Position(1, 1)), QPoint(x2, ch.Position(1, 2))) + QPoint(e / 2, -e / 2);
         },
         [](const TSChartDane& ch) { return TSChartDane::DarkenColor(ch.Color(1)); }, 0, 0},
        {"top edge of an area", ckArea, {{5, 5, 5}},
         [](const TSChartDane& ch) {
             // The top edge belongs to the area as a whole, so the hit names series 1 but point 0.
             const int e = ch.Depth - ch.Depth / 8 - 2;
             return QPoint(ch.Plot.center().x() + 20 + e / 2, ch.Position(1, 2) - e / 2);
         },
         [](const TSChartDane& ch) { return ch.Color(1); }, 1, 0},
        {"top surface of stacked areas", ckSArea, {{1, 1, 1}, {2, 2, 2}},
         [](const TSChartDane& ch) {
             // For stacked kinds Position is the top of the stack up to that series, here at 1 + 2
             // = 3, so series 2 owns the uppermost surface.
             const int e = ch.Depth - ch.Depth / 8 - 2;
             return QPoint(ch.Plot.center().x() + 20 + e / 2, ch.Position(2, 2) - e / 2);
         },
         [](const TSChartDane& ch) { return ch.Color(2); }, 2, 0},
        {"right end of the lower stacked area", ckSArea, {{1, 1, 1}, {2, 2, 2}},
         [](const TSChartDane& ch) {
             const int e = ch.Depth - ch.Depth / 8 - 2;
             const int x = ch.Plot.left() + ch.Plot.width();
             return QPoint(x + e / 2, (ch.Position(1, 3) + ch.Zero) / 2 - e / 2);
         },
         [](const TSChartDane& ch) { return TSChartDane::DarkenColor(ch.Color(1)); }, 1, 0},
        {"pie side in front of the lower right slice", ckPie, {{1, 1, 2}},
         [](const TSChartDane& ch) {
             // Shares of 1, 1 and 2, clockwise from the top, make point 2 the lower right quarter
             // and point 3 the left half. The side is a tenth of the plot's width deep, so a
             // twentieth below the rim is its middle.
             const int x = ch.Plot.center().x() + ch.Plot.width() / 4;
             return QPoint(x, dolEllipsy(ch.Plot, x) + ch.Plot.width() / 20);
         },
         [](const TSChartDane& ch) { return ch.Color(2); }, 1, 2},
        {"pie side in front of the left half", ckPie, {{1, 1, 2}},
         [](const TSChartDane& ch) {
             const int x = ch.Plot.center().x() - ch.Plot.width() / 4;
             return QPoint(x, dolEllipsy(ch.Plot, x) + ch.Plot.width() / 20);
         },
         [](const TSChartDane& ch) { return ch.Color(3); }, 1, 3},
        {"pie side at its left edge, where the rim meets the band under the middle", ckPie, {{1, 1, 2}},
         [](const TSChartDane& ch) { return QPoint(ch.Plot.left() + 3, ch.Plot.center().y() + ch.Plot.width() * 3 / 40); },
         [](const TSChartDane& ch) { return ch.Color(3); }, 1, 3},
        {"below the pie's side", ckPie, {{1, 1, 2}},
         [](const TSChartDane& ch) {
             const int x = ch.Plot.center().x();
             return QPoint(x, dolEllipsy(ch.Plot, x) + ch.Plot.width() / 10 + 4);
         },
         [](const TSChartDane& ch) { return ch.BackColor; }, 0, 0},
        {"doughnut hole's wall behind the upper right slice", ckDoughnut, {{1, 1, 2}},
         [](const TSChartDane& ch) {
             // The hole is the plot drawn in by half its height left and right and by a quarter of
             // it above and below: a 200 x 100 plot leaves a hole of 100 x 50. The far wall shows
             // below the hole's upper edge, so the probe goes down from there.
             const QRect hole = QRect(ch.Plot).adjusted(ch.Plot.height() / 2, ch.Plot.height() / 4, -(ch.Plot.height() / 2),
                                                        -(ch.Plot.height() / 4));
             const int x = hole.center().x() + hole.width() / 6;
             return QPoint(x, gorEllipsy(hole, x) + ch.Plot.width() / 20);
         },
         [](const TSChartDane& ch) { return ch.Color(1); }, 0, 0},
        {"doughnut hole's wall behind the left half", ckDoughnut, {{1, 1, 2}},
         [](const TSChartDane& ch) {
             const QRect hole = QRect(ch.Plot).adjusted(ch.Plot.height() / 2, ch.Plot.height() / 4, -(ch.Plot.height() / 2),
                                                        -(ch.Plot.height() / 4));
             const int x = hole.center().x() - hole.width() / 6;
             return QPoint(x, gorEllipsy(hole, x) + ch.Plot.width() / 20);
         },
         [](const TSChartDane& ch) { return ch.Color(3); }, 0, 0},
    };
    for (const auto& c : cases) {
        TSChartDane ch;
        wykres3D(ch, c.kind, c.values);
        // A Depth of 9 still gives e = 9 - 1 - 2 = 6 and a shift of 3 pixels. With much less the
        // probes would sit on the front edge and test nothing.
        ASSERT_GT(ch.Depth, 8) << c.what;
        const QImage img = narysuj(ch);
        const QPoint at = c.probe(ch);
        EXPECT_EQ(img.pixelColor(at), c.colour(ch)) << c.what << " at " << at.x() << "," << at.y();
        const TChartHit hit = ch.HitTest(at.x(), at.y());
        EXPECT_EQ(hit.Series, c.series) << c.what;
        if (c.series) {
            EXPECT_EQ(hit.Point, c.point) << c.what;
        }
    }
}

// The faces a stacked bar draws once are hit like its segments: the top face of vertical stacks,
// the right face of horizontal ones, and in 3D a horizontal segment's top face too.
TEST(Wykres, FacesOf3DStackedBarsAreHit)
{
    TSChartDane v;
    wykres3D(v, ckSBar, {{10, 20}, {5, 5}});
    const int ev = v.Depth - v.Depth / 8 - 2;
    // Two points share the width, and a bar leaves an eighth of its share plus one pixel free on
    // either side. With a width of 320 the share is 160, the gap 21 and the bar 118, so its middle
    // is 21 + 59 = 80 from the left.
    const int bv = v.Plot.width() / 2, gv = bv / 8 + 1;
    const int midV = v.Plot.left() + gv + (bv - 2 * gv) / 2;
    const QImage iv = narysuj(v);
    const QPoint topFace(midV + ev / 2, v.Position(2, 1) - ev / 2);
    EXPECT_EQ(v.HitTest(topFace.x(), topFace.y()).Series, 2);
    EXPECT_EQ(iv.pixelColor(topFace), v.Color(2));

    TSChartDane h;
    wykres3D(h, ckSHBar, {{10, 20}, {5, 5}});
    const int eh = h.Depth - h.Depth / 10 - 2;
    const int bh = h.Plot.height() / 2, gh = bh / 8 + 1;
    // Horizontal bars count from the bottom, so the bar of point 1 is measured up from the plot's
    // lower edge.
    const int bottom = h.Plot.top() + h.Plot.height() - gh, top = bottom - (bh - 2 * gh);
    const QImage ih = narysuj(h);
    const QPoint segmentTop((h.Zero + h.Position(1, 1)) / 2 + eh / 2, top - eh / 2);
    const TChartHit a = h.HitTest(segmentTop.x(), segmentTop.y());
    EXPECT_EQ(a.Series, 1);
    EXPECT_EQ(a.Point, 1);
    EXPECT_EQ(ih.pixelColor(segmentTop), h.Color(1));
    const QPoint rightFace(h.Position(2, 1) + eh / 2, (top + bottom) / 2 - eh / 2);
    EXPECT_EQ(h.HitTest(rightFace.x(), rightFace.y()).Series, 2);
    EXPECT_EQ(ih.pixelColor(rightFace), TSChartDane::DarkenColor(h.Color(2)));
}

// The screen gets the picture smoothed by the resampler: flat insides keep their colour, a
// hard edge gets an in-between shade; without the switch the picture goes out as drawn, and a
// filter reach outside 1..5 is ignored.
TEST(Wykres, ScreenPictureIsSmoothedWhenAsked)
{
    TSChart ch;
    ch.resize(400, 300);
    wykresWartosci(ch, ckBar, {{10, 30}, {20, 5}});
    ch.SetColor(1, QColor(200, 0, 0));
    const QImage surowy = ch.Obraz(true), gladki = ch.Obraz();
    ASSERT_EQ(gladki.size(), surowy.size());
    const int y = (ch.Zero + ch.Position(1, 2)) / 2;
    int lewa = -1;
    for (int x = ch.Plot.left(); x < ch.Plot.left() + ch.Plot.width() && lewa < 0; ++x)
        if (ch.HitTest(x, y).Series == 1 && ch.HitTest(x, y).Point == 2)
            lewa = x;
    ASSERT_GE(lewa, 0);
    // Six pixels in is beyond the filter's reach of 3, so just the bar's own colour enters there,
    // while the pixel outside the edge mixes bar and background.
    EXPECT_EQ(gladki.pixelColor(lewa + 6, y), QColor(200, 0, 0)) << "inside a bar";
    EXPECT_NE(gladki.pixel(lewa - 1, y), surowy.pixel(lewa - 1, y)) << "next to its edge";
    EXPECT_NE(gladki, surowy);

    // Both values are refused and the default of 3 stays; clamping them would leave 5.
    ch.SetBitmapSampler(0);
    ch.SetBitmapSampler(6);
    EXPECT_EQ(ch.BitmapSampler(), 3);
    ch.SetBitmapResample(false);
    EXPECT_EQ(ch.Obraz(), surowy);
}
