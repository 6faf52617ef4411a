/*
 * Lays out, draws and hit-tests line, area, bar, stacked, 100 % and pie or doughnut charts in
 * whole pixels. Setters store a property and go through UpdateChart(), which recalculates as soon
 * as a size is known and painting is enabled. Recalculate() runs layout(), which settles the
 * scale, Plot, Zero and Depth, and then positions(), which turns values into the pixel ends kept
 * in Cache and read through Position(). DrawChart() and HitTest() share the same series routines,
 * passing either a painter or a hit record, so both need a Recalculate() first. Series and points
 * count from 1, and shares are held in hundredths of a percent.
 */
#include "printing/SChartUklad.h"

#include <QFontMetrics>
#include <QLocale>
#include <QPainter>
#include <QPainterPath>
#include <QPolygon>
#include <algorithm>
#include <cmath>

namespace {

// The default colours of new entries, in the order of the colour table (blue in the high byte).
const QRgb wykresKolory[12] = {0x0000FF, 0xFF0000, 0x00FF00, 0x00FFFF, 0xFFFF00, 0xFF00FF,
                               0x000080, 0x800000, 0x008000, 0x008080, 0x808000, 0x800080};

// Rounding of the layout: halves to even, as the processor rounds.
int rnd(double v) { return int(std::lrint(v)); }
// Cache holds 16-bit numbers, so a position far outside the chart is pinned to the nearest end of
// that range instead of wrapping round to the opposite side.
qint16 cache16(double v) { return qint16(std::clamp(rnd(v), -32768, 32767)); }

// Texts are placed by their top-left corner (or the right edge / the centre for those alignments).
void textOut(QPainter& p, int x, int y, const QString& s, Qt::Alignment align = Qt::AlignLeft)
{
    const QFontMetrics fm(p.font());
    const int w = fm.horizontalAdvance(s);
    int left = x;
    // The width is measured first because the painter is always given a left edge: for right
    // alignment x is where the text ends, for centring its middle.
    if (align & Qt::AlignRight)
        left = x - w;
    else if (align & Qt::AlignHCenter)
        left = x - w / 2;
    // Two spare pixels in width keep the last glyph from being cut by the rectangle.
    p.drawText(QRect(left, y, w + 2, fm.height()), Qt::AlignLeft | Qt::AlignTop, s);
}

// After the turn of -90 degrees the text runs upward from (x, y) and its height extends to the
// right. Callers therefore pass the lower end of the text as y, usually a start plus the text's
// width.
void rotatedText(QPainter& p, int x, int y, const QString& s)
{
    p.save();
    p.translate(x, y);
    p.rotate(-90);
    textOut(p, 0, 0, s);
    p.restore();
}

// Drawn as a polygon so that the four corners are the exact pixels given and the current pen
// outlines the shape. The pen is the caller's; the brush is left changed.
void fillRect4(QPainter& p, int x1, int y1, int x2, int y2, const QColor& c)
{
    p.setBrush(c);
    p.drawPolygon(QPolygon({QPoint(x1, y1), QPoint(x2, y1), QPoint(x2, y2), QPoint(x1, y2)}));
}

// The corners may come in either order and the borders count as inside, which suits bars that grow
// to either side of zero.
bool inside(int x, int y, int x1, int y1, int x2, int y2)
{
    return x >= std::min(x1, x2) && x <= std::max(x1, x2) && y >= std::min(y1, y2) && y <= std::max(y1, y2);
}

// QRect built from two points includes both, so its width is the difference plus one.
QRect rectOf(int x1, int y1, int x2, int y2)
{
    return QRect(QPoint(std::min(x1, x2), std::min(y1, y2)), QPoint(std::max(x1, x2), std::max(y1, y2)));
}

// The front face is drawn as given, and the other faces lean d pixels right and up. Stacks switch
// off the face that the next segment would cover and draw it once at their end through
// stackFace().
void box3D(QPainter& p, int x1, int y1, int x2, int y2, int d, const QColor& front, const QColor& side, bool top, bool withSide)
{
    fillRect4(p, x1, y1, x2, y2, front);
    if (top) {
        p.setBrush(front);
        p.drawPolygon(QPolygon({QPoint(x1, y1), QPoint(x2, y1), QPoint(x2 + d, y1 - d), QPoint(x1 + d, y1 - d)}));
    }
    if (withSide) {
        p.setBrush(side);
        p.drawPolygon(QPolygon({QPoint(x2, y2), QPoint(x2, y1), QPoint(x2 + d, y1 - d), QPoint(x2 + d, y2 - d)}));
    }
}

// The silhouette of box3D() as six corners, so that one polygon test covers the front, top and
// right faces together. It must keep the same lean as box3D().
QPolygon box3DOutline(int left, int top, int right, int bottom, int e)
{
    return QPolygon({QPoint(left, top), QPoint(left + e, top - e), QPoint(right + e, top - e), QPoint(right + e, bottom - e),
                     QPoint(right, bottom), QPoint(left, bottom)});
}

// The four-point figure of a segment pushed back by depth; filled in the steep colour when the
// segment rises more steeply than 45° on the screen.
QPolygon extrudedEdgeOutline(int x1, int y1, int x2, int y2, int depth)
{
    return QPolygon({QPoint(x1, y1), QPoint(x1 + depth, y1 - depth), QPoint(x2 + depth, y2 - depth), QPoint(x2, y2)});
}

void extrudedEdge(QPainter& p, int x1, int y1, int x2, int y2, int depth, const QColor& steep, const QColor& flat)
{
    // Screen y grows downward, so y1 - y2 is the rise. A run of 10 with a rise of 15 takes the
    // steep colour, while a rise of 5 or a falling segment takes the flat one.
    p.setBrush(x2 - x1 < y1 - y2 && y2 < y1 ? steep : flat);
    p.drawPolygon(extrudedEdgeOutline(x1, y1, x2, y2, depth));
}

// The face a stack shows once (its top, or its right end): hit-tested when a hit is asked for,
// drawn otherwise. True when the hit falls on it.
bool stackFace(QPainter* p, int hx, int hy, TChartHit* hit, int s, int pt, const QPolygon& face, const QColor& pen,
               const QColor& brush)
{
    // The hit branch comes first and returns before p is touched, since p is null while
    // hit-testing.
    if (hit) {
        if (!face.containsPoint(QPoint(hx, hy), Qt::OddEvenFill))
            return false;
        hit->Series = s;
        hit->Point = pt;
        hit->Rect = face.boundingRect();
        return true;
    }
    p->setPen(pen);
    p->setBrush(brush);
    p->drawPolygon(face);
    // Drawing reports false so that the caller's loop goes on to the next stack; true would end
    // it.
    return false;
}

} // namespace

TSChartDane::TSChartDane()
{
    font_ = QFont(QStringLiteral("Arial"));
    font_.setPixelSize(12);
    titleFont_ = font_;
    nSeries_ = 2;
    nPoint_ = 6;
    // Old sizes of 0 mean that no values are copied and that the whole colour table is filled with
    // defaults. The counts must be set before this call.
    reallocate(0, 0);
}

// ---- data ----

void TSChartDane::reallocate(int oldSeries, int oldPoints)
{
    // Values lie in rows of nPoint_ with slot 0 unused, so a change in the number of points moves
    // them. With 6 points series 2 starts at index 7, with 4 points at index 5. Values present in
    // both sizes are kept and new ones start at 0.
    QVector<double> nowe(nSeries_ * nPoint_ + 1, 0.0);
    for (int s = 1; s <= std::min(oldSeries, nSeries_); ++s)
        for (int p = 1; p <= std::min(oldPoints, nPoint_); ++p)
            nowe[(s - 1) * nPoint_ + p] = values_.value((s - 1) * oldPoints + p);
    values_ = nowe;
    // Shares and positions are only cleared here; they mean nothing until the next recalculation,
    // which is why the callers go on to full().
    percents_ = QVector<int>(nSeries_ * nPoint_ + 1, 0);
    Cache = QVector<qint16>(nSeries_ * nPoint_ + 1, 0);
    // One colour table serves series in most kinds and points in pies and doughnuts, so it is as
    // long as the larger of the two counts. Existing entries keep their colours and only added
    // ones take defaults, repeating after 12.
    const int oldMax = std::max(oldSeries, oldPoints), newMax = std::max(nSeries_, nPoint_);
    colours_.resize(newMax + 1);
    for (int i = oldMax; i < newMax; ++i)
        colours_[i + 1] = QColor::fromRgb(wykresKolory[i % 12]);
    // New names stay empty, which SeriesName() and PointLabel() read as a request for the default
    // text.
    while (seriesNames_.size() < nSeries_)
        seriesNames_ << QString();
    while (seriesNames_.size() > nSeries_)
        seriesNames_.removeLast();
    while (pointLabels_.size() < nPoint_)
        pointLabels_ << QString();
    while (pointLabels_.size() > nPoint_)
        pointLabels_.removeLast();
}

// Level 1 asks for the whole layout, including title, legend and captions; level 2, set by
// SetValue(), keeps that outer frame.
void TSChartDane::full()
{
    RecalcLevel = 1;
    UpdateChart(true);
}

void TSChartDane::UpdateChart(bool recalc)
{
    // Listeners are told first, even while painting is disabled, so a handler that reads Plot or
    // Position() does not see the new layout yet.
    if (OnChange)
        OnChange();
    // RecalcLevel stays raised when this returns early, so the pending work is not lost and is
    // done by a later call.
    if (!paintingEnabled_)
        return;
    // Width and height come from Recalculate(), so until the owner has called it once with a real
    // size there is nothing to lay out.
    if (recalc && RecalcLevel != 0 && width_ > 0 && height_ > 0)
        Recalculate(width_, height_);
}

// Counts outside 1 to 1024 are ignored and the old one stays. At least one series is needed
// because the drawing code divides by the count.
void TSChartDane::SetNSeries(int value)
{
    if (value < 1 || value > 1024)
        return;
    const int old = nSeries_;
    nSeries_ = value;
    // The new count must already be stored, because reallocate() takes the new size from the
    // fields and the old one from its arguments.
    reallocate(old, nPoint_);
    full();
}

// Same limits as for the series. Here the row length changes, so reallocate() needs the old number
// of points to find the values in the old array.
void TSChartDane::SetNPoint(int value)
{
    if (value < 1 || value > 1024)
        return;
    const int old = nPoint_;
    nPoint_ = value;
    reallocate(nSeries_, old);
    full();
}

// The kind decides how values are summed, which sides the labels take and how deep the chart is,
// so nothing of the old layout can be kept.
void TSChartDane::SetKind(TCKind value)
{
    kind_ = value;
    full();
}

// These setters ask for a full layout because options, texts, fonts, captions, axes and the legend
// all take part in measuring the plot.
void TSChartDane::SetOptions(TCOptions value) { options_ = value; full(); }
void TSChartDane::SetTitle(const QString& value) { title_ = value; full(); }
void TSChartDane::SetTitleFont(const QFont& value) { titleFont_ = value; full(); }
void TSChartDane::SetChartFont(const QFont& value) { font_ = value; full(); }
void TSChartDane::SetTopCaption(const QString& value) { topCaption_ = value; full(); }
void TSChartDane::SetLeftCaption(const QString& value) { leftCaption_ = value; full(); }
void TSChartDane::SetBottomCaption(const QString& value) { bottomCaption_ = value; full(); }
void TSChartDane::SetChart3D(bool value) { chart3D_ = value; full(); }
void TSChartDane::SetXAxis(TAxisOptions value) { xAxis_ = value; full(); }
void TSChartDane::SetYAxis(TAxisOptions value) { yAxis_ = value; full(); }
void TSChartDane::SetLegend(const TLegend& value) { legend_ = value; full(); }

// Zero and negative widths are refused, so a margin always remains round the chart.
void TSChartDane::SetBorderWidth(int value)
{
    if (value <= 0)
        return;
    borderWidth_ = value;
    full();
}

// Zero is a valid width: lines() then leaves out the line itself but can still draw the end
// marker.
void TSChartDane::SetLineWidth(int value)
{
    if (value < 0)
        return;
    lineWidth_ = value;
    // The width moves no point, so a notification is enough, and only the flat line chart uses it.
    // For other kinds the value is just stored.
    if (kind_ == ckLine && !chart3D_)
        UpdateChart(false);
}

// The depth is a share of the category width, from 1 to 100 percent; other values are ignored.
void TSChartDane::SetPercent3D(int value)
{
    if (value < 1 || value > 100)
        return;
    percent3D_ = value;
    full();
}

// Indexes outside the table are ignored, so filling a chart with too many values does not enlarge
// it.
void TSChartDane::SetValue(int series, int point, double value)
{
    if (series < 1 || series > nSeries_ || point < 1 || point > nPoint_)
        return;
    values_[pointIndex(series, point)] = value;
    // Only an idle level is raised to 2. If a full layout is already pending, level 1 must stay,
    // or title and legend changes would be skipped.
    if (RecalcLevel == 0)
        RecalcLevel = 2;
    UpdateChart(true);
}

double TSChartDane::Value(int series, int point) const
{
    if (series < 1 || series > nSeries_ || point < 1 || point > nPoint_)
        return 0;
    return values_[pointIndex(series, point)];
}

// The index means a series or a point according to the kind, hence the larger of both counts as
// the limit. Colours do not move anything, so no recalculation is asked for.
void TSChartDane::SetColor(int index, const QColor& colour)
{
    if (index < 1 || index > std::max(nSeries_, nPoint_))
        return;
    colours_[index] = colour;
    UpdateChart(false);
}

// An index outside the table gives grey.
QColor TSChartDane::Color(int index) const { return colours_.value(index, QColor(Qt::gray)); }

void TSChartDane::SetPointLabel(int point, const QString& text)
{
    if (point < 1 || point > nPoint_)
        return;
    // An empty text is stored as a dash, since an empty entry would make PointLabel() return its
    // numbered default.
    pointLabels_[point - 1] = text.isEmpty() ? QStringLiteral("-") : text;
    full();
}

// Unlike a point label, an empty name is stored as it is and brings the default "Series n" back.
void TSChartDane::SetSeriesName(int series, const QString& text)
{
    if (series < 1 || series > nSeries_)
        return;
    seriesNames_[series - 1] = text;
    full();
}

QString TSChartDane::SeriesName(int n) const
{
    const QString s = seriesNames_.value(n - 1);
    return s.isEmpty() ? QStringLiteral("Series ") + QString::number(n) : s;
}

QString TSChartDane::PointLabel(int n) const
{
    const QString s = pointLabels_.value(n - 1);
    if (!s.isEmpty())
        return s;
    // Pies speak of slices, other kinds show the bare number on the axis.
    return IsPie() ? QStringLiteral("Slice ") + QString::number(n) : QString::number(n);
}

// Shares are kept as whole hundredths of a percent, so 2500 returns 25. Kinds that do not work
// with shares return 0, because their percents_ entries are not maintained.
double TSChartDane::PointPercent(int series, int point) const
{
    if (series < 1 || series > nSeries_ || point < 1 || point > nPoint_)
        return 0;
    if (kind_ == ckS100Bar || kind_ == ckS100Area || kind_ == ckS100HBar || IsPie())
        return percents_[pointIndex(series, point)] / 100.0;
    return 0;
}

// Painting must be enabled before full(), otherwise UpdateChart() would return without the layout.
// Everything changed in the meantime is covered by this one recalculation.
void TSChartDane::EndUpdate()
{
    paintingEnabled_ = true;
    full();
}

// The pixel where a value ends: a y for upright kinds, an x for horizontal ones. Pies leave it at
// 0, as they work from shares.
int TSChartDane::Position(int series, int point) const { return Cache.value(pointIndex(series, point)); }

QString TSChartDane::LiczbaTekst(double v)
{
    // Fifteen significant digits hide the noise of binary fractions: 0.1 + 0.2 shows as 0,3. The
    // decimal sign is a comma whatever the system locale.
    QString s = QString::number(v, 'g', 15);
    s.replace(QLatin1Char('.'), QLatin1Char(','));
    return s;
}

// Each channel loses 64 but stops at 0, so pure blue 255 becomes 191 and its empty channels stay
// at 0.
QColor TSChartDane::DarkenColor(const QColor& c)
{
    return QColor(std::max(0, c.red() - 64), std::max(0, c.green() - 64), std::max(0, c.blue() - 64));
}

// The text comes back whole if it fits. Otherwise a first guess from the average character width
// is corrected one character at a time by real measurement, since proportional fonts make the
// guess inexact.
QString TSChartDane::FitText(const QFontMetrics& fm, const QString& text, int width)
{
    if (fm.horizontalAdvance(text) <= width)
        return text;
    const int avg = std::max(1, fm.averageCharWidth());
    // Too narrow even for three average characters: a single dot marks that something is there.
    // This also catches zero and negative widths.
    if (3 * avg > width)
        return QStringLiteral(".");
    const QString dots = QStringLiteral("...");
    // For a width of 100 and an average of 7 the search starts at 100 / 7 - 1 = 13 characters,
    // limited to the length of the text.
    int n = std::clamp(width / avg - 1, 0, int(text.size()));
    // The guess is either too long, and is shortened, or short enough, and is lengthened while one
    // more character still fits. Down to n = 0 only the dots are left.
    if (fm.horizontalAdvance(text.left(n) + dots) > width) {
        while (n > 0 && fm.horizontalAdvance(text.left(n) + dots) >= width)
            --n;
    } else {
        while (n < text.size() && fm.horizontalAdvance(text.left(n + 1) + dots) <= width)
            ++n;
    }
    return text.left(n) + dots;
}

// ---- scale ----

int TSChartDane::NiceScale(double& minExtent, double& max)
{
    // The longer side of zero sets the step and the shorter side is then rounded up to whole steps
    // of it, so that zero falls on a division. On a tie the positive side leads. Both arguments
    // are distances from zero and are replaced by the rounded ones.
    const bool maxSide = max >= minExtent;
    const double M = maxSide ? max : minExtent;
    // With nothing on either side the extents stay as they are; computeRange() handles that case
    // before calling.
    if (M <= 0)
        return 4;
    // two significant digits, rounded, and the power of ten of the second one
    const QString e = QString::number(M, 'e', 1);   // d.de±x
    // 237 prints as 2.4e+02, which gives mant 24 and power 1, that is 24 times 10.
    int mant = e.at(0).digitValue() * 10 + e.at(2).digitValue();
    int power = e.mid(e.indexOf(QLatin1Char('e')) + 1).toInt() - 1;
    const int d1 = mant / 10, d2 = mant % 10;
    // The two digits move up to the next of 15, 20, 25, 30, 40, 50, 60, 80, 90 or 100, always past
    // the data so that the highest value does not touch the edge: 24 becomes 25, but 25 becomes
    // 30.
    int nowa;
    if (d1 <= 2)
        nowa = d2 < 5 ? d1 * 10 + 5 : (d1 + 1) * 10;
    else if (d1 == 6)
        nowa = 80;
    else if (d1 == 9)
        nowa = 100;
    else
        nowa = (d1 + 1) * 10;
    // The number of divisions is chosen so that steps are round: 250 in 5 steps of 50, 300 in 3 of
    // 100, 80 in 4 of 20. 100 is looked up as 10.
    const int first2 = nowa == 100 ? 10 : nowa;
    int divisions = 4;
    switch (first2) {
    case 10: case 25: case 50: divisions = 5; break;
    case 15: case 30: case 60: case 90: divisions = 3; break;
    default: divisions = 4; break;
    }
    const double large = nowa * std::pow(10.0, power);
    const double step = large / divisions;
    double& small = maxSide ? minExtent : max;
    (maxSide ? max : minExtent) = large;
    // With a step of 50 a shorter side of 70 gives k = 2, so it grows to 100 and adds 2 divisions
    // to the 5 of 250, 7 in all. A side of 0 adds none.
    if (small > 0) {
        int k = int(std::floor(small / step)) + 1;
        // a side that is a whole multiple within rounding still gets the next one
        if ((k - 1) * step > small)
            --k;
        small = k * step;
        divisions += k;
    }
    return divisions;
}

// Each value becomes its part of the point's total of absolute values, with its sign kept: 30 and
// -10 give 7500 and -2500. A point whose values are all zero gets zero shares instead of a
// division by zero.
void TSChartDane::computePercents()
{
    for (int p = 1; p <= nPoint_; ++p) {
        double t = 0;
        for (int s = 1; s <= nSeries_; ++s)
            t += std::fabs(values_[pointIndex(s, p)]);
        for (int s = 1; s <= nSeries_; ++s)
            percents_[pointIndex(s, p)] = t == 0 ? 0 : rnd(values_[pointIndex(s, p)] / t * 10000);
    }
}

// Finds how far the data reaches above zero (Max) and below it (MinExtent, kept as a positive
// distance), as the current kind adds values up, then lets NiceScale() round both. The sums must
// follow the same rules as positions(), or series would leave the plot.
void TSChartDane::computeRange()
{
    Max = 0;
    MinExtent = 0;
    // Stacked bars pile positive and negative values away from zero separately, so 10, -5 and 20
    // need 30 above and 5 below. The tallest pile of all points counts.
    auto stackedSums = [&](auto value) {
        for (int p = 1; p <= nPoint_; ++p) {
            double pos = 0, neg = 0;
            for (int s = 1; s <= nSeries_; ++s) {
                const double v = value(s, p);
                (v >= 0 ? pos : neg) += std::fabs(v);
            }
            Max = std::max(Max, pos);
            MinExtent = std::max(MinExtent, neg);
        }
    };
    // Flat stacked areas add signed values one after another, so the extremes may lie at a middle
    // series: 10, -15 and 20 run through 10, -5 and 15, giving Max 15 and MinExtent 5.
    auto runningSums = [&](auto value) {
        double lo = 0, hi = 0;
        for (int p = 1; p <= nPoint_; ++p) {
            double sum = 0;
            for (int s = 1; s <= nSeries_; ++s) {
                sum += value(s, p);
                hi = std::max(hi, sum);
                lo = std::min(lo, sum);
            }
        }
        Max = hi;
        MinExtent = lo < 0 ? -lo : 0;
    };
    auto val = [&](int s, int p) { return values_[pointIndex(s, p)]; };
    auto pct = [&](int s, int p) { return double(percents_[pointIndex(s, p)]); };
    switch (kind_) {
    case ckLine: case ckBar: case ckPie: case ckArea: case ckHBar: case ckDoughnut:
        // Values stand side by side here, so the single largest and smallest are enough. The loop
        // starts at 1 because slot 0 is not data.
        for (int i = 1; i < values_.size(); ++i) {
            Max = std::max(Max, values_[i]);
            MinExtent = std::max(MinExtent, -values_[i]);
        }
        break;
    case ckSBar: case ckSHBar:
        stackedSums(val);
        break;
    case ckSArea:
        // In 3D the areas are piled up by absolute value, so nothing falls below zero; positions()
        // makes the same choice.
        if (chart3D_)
            stackedSums([&](int s, int p) { return std::fabs(val(s, p)); }), MinExtent = 0;
        else
            runningSums(val);
        break;
    case ckS100Bar: case ckS100HBar:
        computePercents();
        stackedSums(pct);
        break;
    case ckS100Area:
        computePercents();
        if (chart3D_) {
            // Absolute shares fill the whole height, so the scale is fixed: 90 is rounded to 100
            // in 5 divisions of 20.
            Max = 90;
            MinExtent = 0;
            Divisions = NiceScale(MinExtent, Max);
            return;
        }
        runningSums(pct);
        break;
    }
    // These sums are in hundredths of a percent and become percents for the scale. With 75 % above
    // and 25 % below zero the top rounds to 80 in steps of 20, the bottom to 40, giving 6
    // divisions.
    if (kind_ == ckS100Bar || kind_ == ckS100HBar || kind_ == ckS100Area) {
        // 90 % becomes 100 on the nice scale, where 100 % would become 150
        Max = std::min(Max, 9000.0) / 100;
        MinExtent = std::min(MinExtent, 9000.0) / 100;
    }
    // If all values are zero the scale still needs a length: it runs from 0 to 1 in 4 divisions,
    // so later divisions by Max are harmless.
    if (Max != 0 || MinExtent != 0) {
        Divisions = NiceScale(MinExtent, Max);
    } else {
        Max = 1;
        Divisions = 4;
    }
}

// Plain bars with a single point would form one lone group, so each series becomes a category of
// its own with its name on the axis.
int TSChartDane::categoryCount() const
{
    return (kind_ == ckBar || kind_ == ckHBar) && nPoint_ == 1 ? nSeries_ : nPoint_;
}

// Both layout(), which centres the title, and drawTexts() use this text, so the measured and the
// drawn title have the same width.
QString TSChartDane::shownTitle(int width) const
{
    // a title wider than the chart ends in "..." rather than being cut at both sides
    return FitText(QFontMetrics(titleFont_), title_, width - 2 * borderWidth_);
}

// The height of a text line is the unit for margins and gaps in the layout, the legend and the
// axes.
int TSChartDane::textHeight() const { return QFontMetrics(font_).height(); }

// ---- layout ----

void TSChartDane::Recalculate(int width, int height)
{
    // The order matters: positions() needs the scale and plot found by layout(), and layout()
    // still has to read RecalcLevel, so the level is cleared last.
    width_ = width;
    height_ = height;
    layout(width, height);
    positions();
    RecalcLevel = 0;
}

// Works from the outside in: frame parts take strips off the chart, axis labels and depth take
// theirs from what is left, and the remainder becomes Plot. Legend and captions are centred at the
// end, when the plot is known.
void TSChartDane::layout(int width, int height)
{
    const QFontMetrics fm(font_);
    const int h = textHeight(), hh = h / 2;
    // Starts from the area kept by the last full layout, which is all that level 2 needs. The far
    // edges are computed as x plus width, since QRect::right() is one pixel less.
    int al = Area.left(), at = Area.top(), ar = Area.x() + Area.width(), ab = Area.y() + Area.height();
    // Width and height enter the frame only here, so a new size needs level 1 as well. The order
    // of the blocks is the order of nesting: title outermost, then legend, then captions.
    if (RecalcLevel == 1) {
        al = borderWidth_;
        at = borderWidth_;
        ar = width - borderWidth_;
        ab = height - borderWidth_;
        if (!title_.isEmpty()) {
            const QFontMetrics tf(titleFont_);
            const int th = tf.height();
            // The title is centred on the whole chart, not on the plot, and takes one and a half
            // of its own line heights.
            TitlePos = QPoint((width - tf.horizontalAdvance(shownTitle(width))) / 2, at);
            at += th + th / 2;
        }
        if (legend_.Visible) {
            const int n = legendCount();
            int w = 0;
            for (int i = 1; i <= n; ++i)
                w = std::max(w, fm.horizontalAdvance(legendLabel(i)));
            int lt = 0, lb = 0, ll = 0, lr = 0;
            if (legend_.Alignment == laTop || legend_.Alignment == laBottom) {
                // One column holds the colour box, the widest label and the gaps. drawLegend()
                // steps by the same width.
                const int cw = 2 * h + w + hh;
                int columns = std::clamp(ar / std::max(1, cw), 1, std::max(1, n));
                const int rows = (n - 1) / columns + 1;
                // Drops columns as long as the number of rows stays the same, for a more even
                // block: 5 entries in 4 columns need 2 rows, and so do 3 columns, but 2 would need
                // 3, so 3 remain.
                while (columns > 1 && (n - 1) / (columns - 1) + 1 == rows)
                    --columns;
                LegendColumns = columns;
                // The strip is one line height taller than the frame, which leaves a gap towards
                // the plot. With h = 16 and 2 rows it is 64 + 6 = 70, of which the frame takes 54.
                // The h / 4 + 2 between rows must match drawLegend().
                const int L = (rows + 2) * h + (rows - 1) * (h / 4 + 2);
                if (legend_.Alignment == laTop) {
                    lt = at;
                    at += L;
                    lb = at - h;
                } else {
                    lb = ab;
                    ab -= L;
                    lt = ab + h;
                }
                // Only top and bottom are known yet; left and right are filled in once the plot
                // has been found.
                LegendRect = QRect(QPoint(0, lt), QPoint(0, lb));
            } else {
                LegendColumns = 1;
                int lw = 3 * h + w + hh;
                // A legend at the side may take at most half the width. The text width shrinks
                // with it, and drawLegend() then shortens the labels to fit.
                if (ar / 2 < lw) {
                    lw = ar / 2;
                    w = lw - 3 * h - hh;
                }
                if (legend_.Alignment == laRight) {
                    lr = ar;
                    ar -= lw;
                    ll = ar + h;
                } else {
                    ll = al;
                    al += lw;
                    lr = al - h;
                }
                // Here it is the other way round: left and right are final, top and bottom wait
                // for the plot.
                LegendRect = QRect(QPoint(ll, 0), QPoint(lr, 0));
            }
            LegendTextWidth = w;
        }
        if (!topCaption_.isEmpty()) {
            TopCaptionPos.setY(at);
            at += h + hh;
        }
        // A pie has no left caption; drawTexts() applies the same condition, so no strip is lost
        // to a text that is not drawn.
        if (!leftCaption_.isEmpty() && kind_ != ckPie) {
            LeftCaptionPos.setX(al);
            al += h + hh;
        }
        if (!bottomCaption_.isEmpty()) {
            ab -= h + hh;
            BottomCaptionPos.setY(ab + hh);
        }
        // Kept for later value changes, which begin again from this area without measuring the
        // frame.
        Area = QRect(al, at, ar - al, ab - at);
    }
    int pl = al, pt = at, pr = ar, pb = ab;
    const int d3 = chart3D_ ? 1 : 0;
    // Pies have no axes: the plot becomes the circle, or in 3D the top ellipse. New values alone
    // change just the shares, which positions() computes afterwards, so level 2 leaves circle and
    // label room as they are.
    if (IsPie()) {
        if (RecalcLevel == 2)
            return;
        computeRange();
        // The label texts may contain percentages, so the shares have to be ready before the
        // labels are measured. Recalculate() calls positions() again later, which does no harm.
        positions();
        LabelWidth = LabelHeight = 0;
        if (HasOption(coPieShowLabel) || HasOption(coPieShowPercent) || HasOption(coPieShowValue)) {
            const int last = kind_ == ckPie ? 1 : nSeries_;
            for (int s = 1; s <= last; ++s)
                for (int p = 1; p <= nPoint_; ++p) {
                    // Label lines are separated by a carriage return, which is turned into a line
                    // feed here so that Qt measures them as separate lines.
                    const QRect r = fm.boundingRect(QRect(0, 0, 10000, 10000), Qt::AlignLeft | Qt::AlignTop,
                                                    PieLabelText(s, p).replace(QLatin1Char('\r'), QLatin1Char('\n')));
                    LabelWidth = std::max(LabelWidth, r.width());
                    LabelHeight = std::max(LabelHeight, r.height());
                }
            LabelWidth += hh;
            LabelHeight += hh;
        }
        // Pie labels stand outside the circle and need their full size on each side; doughnut
        // labels lie on the rings, so a quarter is enough.
        if (kind_ == ckPie) {
            pl += LabelWidth; pr -= LabelWidth; pt += LabelHeight; pb -= LabelHeight;
        } else {
            pl += LabelWidth / 4; pr -= LabelWidth / 4; pt += LabelHeight / 4; pb -= LabelHeight / 4;
        }
        const int W = pr - pl, H = pb - pt;
        int x, y;
        if (!d3) {
            // Flat: the largest circle that fits both ways.
            x = y = std::min(W, H);
        } else {
            // In 3D the ellipse is half as high as wide, plus a tenth of the width for the rim.
            // For 300 by 150 the height would be 180, so it is worked back from the height: 120,
            // then a width of 240 and a total of 144.
            x = W;
            y = x / 2 + x / 10;
            if (y > H) {
                y = H - (2 * H) / 10;
                x = 2 * y;
                y = x / 10 + x / 2;
            }
        }
        // An odd width has one exact middle pixel for the centre.
        if (x % 2 == 0)
            x -= 1;
        pl += (W - x) / 2;
        pr = pl + x;
        pt += (H - y) / 2;
        pb = pt + y;
        // Plot keeps just the top ellipse; the rim of a tenth of the width hangs below it, where
        // pies() and HitTest() add it again.
        if (d3)
            pb -= x / 10;
        Depth = d3 ? x / 10 : 0;
    } else {
        const double oldMax = Max, oldMin = MinExtent;
        computeRange();
        // If the rounded ends of the scale are unchanged, labels, depth and zero line are too, so
        // the old plot is kept and only the positions need computing. At level 1 the frame may
        // have moved, so the work is done regardless.
        if (oldMax == Max && oldMin == MinExtent && RecalcLevel != 1)
            return;
        const double step = Step();
        // Category labels need the height of a line, or the width of the widest one where their
        // length runs across the axis: beside horizontal bars, or when turned. Half a line is
        // added as distance from the plot.
        if (xAxis_ & WykresBit(aoLabel)) {
            int s = h;
            if (Horizontal() || HasOption(coRotateBottomLabel)) {
                s = 0;
                const bool seriesCats = (kind_ == ckBar || kind_ == ckHBar) && nPoint_ == 1;
                for (int i = 1; i <= categoryCount(); ++i)
                    s = std::max(s, fm.horizontalAdvance(seriesCats ? SeriesName(i) : PointLabel(i)));
            }
            s += hh;
            if (Horizontal())
                pl += s;
            else
                pb -= s;
        }
        // The value labels take the opposite side to the categories. Their widest text is measured
        // over all divisions, because a middle value such as 12,5 may be longer than the ends.
        if (yAxis_ & WykresBit(aoLabel)) {
            int s = h;
            if (!Horizontal() || HasOption(coRotateBottomLabel)) {
                s = 0;
                for (int i = 0; i <= Divisions; ++i)
                    s = std::max(s, fm.horizontalAdvance(LiczbaTekst(Max - i * step)));
            }
            s += hh;
            if (Horizontal())
                pb -= s;
            else
                pl += s;
        }
        int d = 0;
        if (d3) {
            const double f = percent3D_ / 100.0;
            double P = Horizontal() ? pb - pt : pr - pl;
            // These kinds place the series one behind another, so each adds a row of depth, taken
            // from what the earlier ones left. With 600 pixels, 6 points and 20 % the first takes
            // 20, the second 580 / 6 * 0.2, rounded to 19, so d is 39.
            if (kind_ == ckLine || kind_ == ckArea || (kind_ == ckBar && nPoint_ > 1)) {
                const double start = P;
                for (int s = 1; s <= nSeries_; ++s) {
                    const int v = rnd(P / nPoint_ * f);
                    P -= v;
                }
                d = int(start - P);
            } else if (kind_ == ckBar) {
                // A single row of boxes needs one depth only, a share of the width of one bar.
                d = rnd(P / nSeries_ * f);
            } else if (kind_ == ckHBar) {
                d = rnd(f * P / (nSeries_ * nPoint_));
            } else {
                // Stacks stand in one row too, so the depth depends on the number of points and
                // not of series.
                d = rnd(f * (P / nPoint_));
            }
        }
        Depth = d;
        // The back wall is shifted right and up by the depth, so the front plane gives up that
        // much at the top and on the right.
        pt += d;
        pr -= d;
        // the zero line is the division nearest to 0: a step computed in floating point seldom
        // gives an exact zero for scales below 1
        int iz = Divisions + 1;
        for (int i = 0; i <= Divisions; ++i)
            if (std::fabs(Max - i * step) < step / 2) {
                iz = i;
                break;
            }
        if (Horizontal()) {
            if ((pr - pl) % 2)
                pr -= 1;
            Zero = pr - rnd(double(iz) / Divisions * (pr - pl));
        } else {
            if ((pb - pt) % 2)
                pb -= 1;
            Zero = pt + rnd(double(iz) / Divisions * (pb - pt));
        }
    }
    // Stored with the plain difference as width, so the other methods get the right and bottom
    // edges back as x plus width and y plus height.
    Plot = QRect(pl, pt, pr - pl, pb - pt);
    // third part: legend and captions around the plot
    if (legend_.Visible) {
        const int n = legendCount();
        if (legend_.Alignment == laTop || legend_.Alignment == laBottom) {
            // Centred on the chart width. Each column counts with the same width as when the
            // columns were chosen.
            const int total = LegendColumns * (2 * h + LegendTextWidth + hh);
            const int left = (width - total) / 2;
            LegendRect = QRect(QPoint(left, LegendRect.top()), QPoint(left + total, LegendRect.bottom()));
        } else {
            // The height of all entries with their gaps; hh / 2 + 2 equals the h / 4 + 2 used when
            // drawing. Half a line of margin is added above and below.
            const int C = (n - 1) * (hh / 2 + 2) + n * h;
            int centre;
            // A side legend is centred on what the plot really covers, so 3D adds the rim below a
            // pie, or the depth above the front plane.
            if (!d3)
                centre = pt + (pb - pt) / 2;
            else if (IsPie())
                centre = pt + ((pr - pl) / 10 + (pb - pt)) / 2;
            else
                centre = (pt - Depth) + (pb - pt + Depth) / 2;
            const int top = centre - C / 2 - hh;
            LegendRect = QRect(QPoint(LegendRect.left(), top), QPoint(LegendRect.right(), top + C + h));
        }
    }
    // In 3D the top caption moves right by the depth to stand over the back wall.
    TopCaptionPos.setX(pl + (pr - pl) / 2 + (d3 && !IsPie() ? Depth : 0) - fm.horizontalAdvance(topCaption_) / 2);
    // Turned text starts at its lower end, so half its length is added to the middle instead of
    // subtracted.
    LeftCaptionPos.setY(pt + (pb - pt) / 2 + fm.horizontalAdvance(leftCaption_) / 2);
    BottomCaptionPos.setX(pl + (pr - pl) / 2 - fm.horizontalAdvance(bottomCaption_) / 2);
}

// Turns values into pixels using the scale and zero line from layout(). Pies get shares instead,
// and their Cache stays at 0.
void TSChartDane::positions()
{
    const int pl = Plot.x(), pt = Plot.y(), pr = Plot.x() + Plot.width(), pb = Plot.y() + Plot.height();
    const int z = Zero;
    Cache.fill(0);
    if (IsPie()) {
        const int last = kind_ == ckPie ? 1 : nSeries_;
        for (int s = 1; s <= last; ++s) {
            // Every ring has its own total. Absolute values are used, so a negative value takes a
            // slice of its size. A total of 0 is replaced by 1, which leaves all shares at 0.
            double t = 0;
            for (int p = 1; p <= nPoint_; ++p)
                t += std::fabs(values_[pointIndex(s, p)]);
            if (t == 0)
                t = 1;
            for (int p = 1; p <= nPoint_; ++p)
                percents_[pointIndex(s, p)] = rnd(std::fabs(values_[pointIndex(s, p)]) / t * 10000);
        }
        return;
    }
    const bool pct = kind_ == ckS100Bar || kind_ == ckS100HBar || kind_ == ckS100Area;
    auto v = [&](int s, int p) { return pct ? percents_[pointIndex(s, p)] / 100.0 : values_[pointIndex(s, p)]; };
    // S units of value cover Sp pixels. Both are taken from the longer side of the zero line,
    // where rounding of the pixel length weighs least.
    double S = Max, Sp = 0;
    switch (kind_) {
    case ckLine: case ckBar: case ckArea: case ckSArea: case ckS100Area:
        if (MinExtent > Max) { S = MinExtent; Sp = pb - z; } else { S = Max; Sp = z - pt; }
        break;
    case ckHBar:
        if (MinExtent > Max) { S = MinExtent; Sp = z - pl; } else { S = Max; Sp = pr - z; }
        break;
    case ckSBar: case ckS100Bar:
        if (MinExtent >= Max) { S = MinExtent; Sp = pb - z; } else { S = Max; Sp = z - pt; }
        break;
    case ckSHBar: case ckS100HBar:
        if (MinExtent >= Max) { S = MinExtent; Sp = z - pl; } else { S = Max; Sp = pr - z; }
        break;
    default: break;
    }
    if (S == 0)
        S = 1;
    for (int p = 1; p <= nPoint_; ++p) {
        double posSum = 0, negSum = 0, run = 0;
        for (int s = 1; s <= nSeries_; ++s) {
            const double x = v(s, p);
            double at = 0;
            switch (kind_) {
            // With S = 100 and Sp = 200 a value of 25 ends 50 pixels above the zero line, and -25
            // as many below.
            case ckLine: case ckBar: case ckArea:
                at = x >= 0 ? z - rnd(x / S * Sp) : z + rnd(Sp * -x / S);
                break;
            case ckHBar:
                at = x >= 0 ? z + rnd(x / S * Sp) : z - rnd(Sp * -x / S);
                break;
            // The stored position is the outer end of a segment; its inner end is the previous one
            // of the same sign, which stackedBars() tracks while drawing. Values 10, -5 and 20 end
            // at 10, -5 and 30.
            case ckSBar: case ckS100Bar:
                if (x >= 0) { posSum += x; at = z - rnd(posSum / S * Sp); }
                else { negSum -= x; at = z + rnd(Sp * negSum / S); }
                break;
            case ckSHBar: case ckS100HBar:
                if (x >= 0) { posSum += x; at = z + rnd(posSum / S * Sp); }
                else { negSum -= x; at = z - rnd(negSum / S * Sp); }
                break;
            case ckSArea: case ckS100Area:
                // Areas follow one running total instead of two piles; in 3D absolute values are
                // added, as in computeRange().
                run += chart3D_ ? std::fabs(x) : x;
                at = z - rnd(run / S * Sp);
                break;
            default: break;
            }
            Cache[pointIndex(s, p)] = cache16(at);
        }
    }
}

// ---- drawing ----

void TSChartDane::DrawChart(QPainter& p)
{
    // The painter's state is restored at the end, so the caller's pen, font and hints survive.
    // Later steps cover earlier ones: background, texts, walls, series, and finally the axes, so
    // that bars do not hide the zero line and ticks.
    p.save();
    // Without smoothing the edges fall on whole pixels, the same ones that the hit tests use.
    p.setRenderHint(QPainter::Antialiasing, false);
    p.fillRect(QRect(0, 0, width_, height_), BackColor);
    drawTexts(p);
    if (!IsPie())
        drawWall(p);
    p.setPen(ForeColor);
    series(&p, 0, 0, nullptr);
    if (!IsPie())
        drawAxes(p);
    p.restore();
}

void TSChartDane::drawTexts(QPainter& p)
{
    p.setBrush(Qt::NoBrush);
    p.setPen(ForeColor);
    if (!title_.isEmpty()) {
        p.setFont(titleFont_);
        textOut(p, TitlePos.x(), TitlePos.y(), shownTitle(width_));
    }
    p.setFont(font_);
    if (legend_.Visible)
        drawLegend(&p, 0, 0, nullptr);
    // The legend leaves its own pen and brush behind, so both are set again for the captions.
    p.setPen(ForeColor);
    p.setBrush(Qt::NoBrush);
    if (!topCaption_.isEmpty())
        textOut(p, TopCaptionPos.x(), TopCaptionPos.y(), topCaption_);
    if (!leftCaption_.isEmpty() && kind_ != ckPie)
        rotatedText(p, LeftCaptionPos.x(), LeftCaptionPos.y(), leftCaption_);
    if (!bottomCaption_.isEmpty())
        textOut(p, BottomCaptionPos.x(), BottomCaptionPos.y(), bottomCaption_);
}

// Draws the legend when p is given, or finds the entry under (hx, hy) when hit is given. Both use
// the same entry positions, which rely on the sizes reserved in layout().
void TSChartDane::drawLegend(QPainter* p, int hx, int hy, TChartHit* hit) const
{
    const QFontMetrics fm(font_);
    const int h = textHeight(), hh = h / 2;
    if (p && legend_.Frame) {
        p->setPen(ForeColor);
        p->setBrush(legend_.Color);
        p->drawRect(LegendRect);
    }
    const int gap = h / 4 + 2;
    const int e = (h - h / 4) / 3;
    const int w = LegendTextWidth;
    for (int i = 1; i <= legendCount(); ++i) {
        int x, y;
        if (legend_.Alignment == laTop || legend_.Alignment == laBottom) {
            // Entries fill row by row: with 3 columns entry 5 stands in the second row, second
            // column.
            const int col = (i - 1) % LegendColumns, row = (i - 1) / LegendColumns;
            x = LegendRect.left() + hh + col * (2 * h + w + hh);
            y = LegendRect.top() + hh + row * (h + gap);
        } else {
            x = LegendRect.left() + hh;
            y = LegendRect.top() + hh + (i - 1) * (h + gap);
        }
        if (hit) {
            // An entry reacts over its colour box and its whole text width, not just the letters.
            // The rectangle reported back is 2 pixels larger on each side.
            const QRect r(QPoint(x, y), QPoint(x + w + h + hh, y + h));
            if (r.contains(hx, hy)) {
                hit->LegendItem = i;
                hit->Rect = r.adjusted(-2, -2, 2, 2);
                return;
            }
            continue;
        }
        p->setPen(ForeColor);
        // The 3D box is made smaller and lower than the flat one, because its top and side lean
        // out by e.
        if (chart3D_)
            box3D(*p, x, y + gap - 2, x + h - gap + 2, y + h, e, Color(i), Color(i), true, true);
        else
            fillRect4(*p, x, y, x + h + 1, y + h + 1, Color(i));
        p->setBrush(Qt::NoBrush);
        textOut(*p, x + h + hh, y, FitText(fm, legendLabel(i), w));
    }
}

// Prepares the background that the series stand on. In 3D these are the back wall, the left wall,
// the floor and a plane at the zero line, joined by the lean of d pixels right and up.
void TSChartDane::drawWall(QPainter& p)
{
    const int pl = Plot.x(), pt = Plot.y(), pr = Plot.x() + Plot.width(), pb = Plot.y() + Plot.height();
    const int d = Depth, z = Zero;
    p.setPen(ForeColor);
    p.setBrush(WallColor);
    if (!chart3D_) {
        p.drawRect(QRect(QPoint(pl, pt), QPoint(pr, pb)));
        if (Horizontal())
            p.drawLine(z, pt, z, pb);
        else
            p.drawLine(pl, z, pr, z);
    } else {
        p.drawRect(QRect(QPoint(pl + d, pt - d), QPoint(pr + d, pb - d)));
        p.drawPolygon(QPolygon({QPoint(pl, pt), QPoint(pl + d, pt - d), QPoint(pl + d, pb - d), QPoint(pl, pb)}));
        p.drawPolygon(QPolygon({QPoint(pl, pb), QPoint(pl + d, pb - d), QPoint(pr + d, pb - d), QPoint(pr, pb)}));
        if (Horizontal())
            p.drawPolygon(QPolygon({QPoint(z, pb), QPoint(z + d, pb - d), QPoint(z + d, pt - d), QPoint(z, pt)}));
        else
            p.drawPolygon(QPolygon({QPoint(pl, z), QPoint(pl + d, z - d), QPoint(pr + d, z - d), QPoint(pr, z)}));
    }
    p.setPen(GridColor);
    // The outermost divisions coincide with the edges of the plot, so only the inner ones are
    // drawn. The one on the zero line is skipped to keep that line in its own colour.
    if (yAxis_ & WykresBit(aoGrid))
        for (int i = 1; i < Divisions; ++i) {
            if (Horizontal()) {
                const int x = pr - rnd(double(i) / Divisions * (pr - pl));
                if (x == z)
                    continue;
                // In 3D a grid line first crosses the floor and then climbs the back wall.
                if (chart3D_)
                    p.drawPolyline(QPolygon({QPoint(x, pb), QPoint(x + d, pb - d), QPoint(x + d, pt - d)}));
                else
                    p.drawLine(x, pb, x, pt);
            } else {
                const int y = pt + rnd(double(i) / Divisions * (pb - pt));
                if (y == z)
                    continue;
                if (chart3D_)
                    p.drawPolyline(QPolygon({QPoint(pl, y), QPoint(pl + d, y - d), QPoint(pr + d, y - d)}));
                else
                    p.drawLine(pl, y, pr, y);
            }
        }
    if (xAxis_ & WykresBit(aoGrid)) {
        // in 3D a category line runs along the floor and up the back wall, as the value lines do
        const auto pionowa = [&](int x) {
            if (chart3D_)
                p.drawPolyline(QPolygon({QPoint(x, pb), QPoint(x + d, pb - d), QPoint(x + d, pt - d)}));
            else
                p.drawLine(x, pt, x, pb);
        };
        if (Horizontal()) {
            for (int c = 1; c < nPoint_; ++c) {
                const int y = pb - rnd(double(c) / nPoint_ * (pb - pt));
                if (chart3D_)
                    p.drawPolyline(QPolygon({QPoint(pl, y), QPoint(pl + d, y - d), QPoint(pr + d, y - d)}));
                else
                    p.drawLine(pl, y, pr, y);
            }
        } else if (kind_ == ckBar || kind_ == ckSBar || kind_ == ckS100Bar) {
            const int m = categoryCount();
            // Bars occupy bands, so the lines separate neighbours: m bands have m - 1 inner
            // borders.
            for (int c = 1; c < m; ++c)
                pionowa(pl + rnd(double(c) / m * (pr - pl)));
        } else {
            // Line and area points lie on the edges as well, so 6 points make 5 intervals and the
            // lines pass through the points themselves.
            for (int c = 1; c < nPoint_; ++c)
                pionowa(pl + rnd(double(c) / std::max(1, nPoint_ - 1) * (pr - pl)));
        }
    }
}

void TSChartDane::drawAxes(QPainter& p)
{
    const int pl = Plot.x(), pt = Plot.y(), pr = Plot.x() + Plot.width(), pb = Plot.y() + Plot.height();
    const int d = Depth, z = Zero;
    const int hh = textHeight() / 2;
    p.setPen(ForeColor);
    if (Horizontal()) {
        // The zero line is drawn once more because the series have covered it; in 3D its visible
        // end is joined to the back wall.
        p.drawLine(z, pb, z, pt);
        if (chart3D_)
            p.drawLine(z, pt, z + d, pt - d);
    } else {
        p.drawLine(pl, z, pr, z);
        if (chart3D_)
            p.drawLine(pr, z, pr + d, z - d);
    }
    p.setFont(font_);
    p.setBrush(Qt::NoBrush);
    const bool rotate = HasOption(coRotateBottomLabel);
    const double step = Step();
    if (yAxis_ & (WykresBit(aoTick) | WykresBit(aoLabel))) {
        for (int i = 0; i <= Divisions; ++i) {
            if (!Horizontal()) {
                const int y = pt + rnd(double(i) / Divisions * (pb - pt));
                if (yAxis_ & WykresBit(aoTick))
                    p.drawLine(pl - 2, y, pl + 3, y);
                // Labels go from Max downward with the divisions. Text is placed by its top, so
                // subtracting half a line centres it on the tick.
                if (yAxis_ & WykresBit(aoLabel))
                    textOut(p, pl - hh, y - hh, LiczbaTekst(Max - i * step), Qt::AlignRight);
            } else {
                const int x = pr - rnd(double(Divisions - i) / Divisions * (pr - pl));
                if (yAxis_ & WykresBit(aoTick))
                    p.drawLine(x, pb - 2, x, pb + 3);
                if (yAxis_ & WykresBit(aoLabel)) {
                    // Horizontal scales count from the left, which is the negative end: with
                    // MinExtent 100 and a step of 50 the labels read -100, -50, 0 and so on.
                    const QString t = LiczbaTekst(i * step - MinExtent);
                    // Turned text grows upward, so its start is moved down by its own length and
                    // its upper end stays just below the plot.
                    if (rotate)
                        rotatedText(p, x - hh, pb + hh + QFontMetrics(font_).horizontalAdvance(t), t);
                    else
                        textOut(p, x, pb + hh, t, Qt::AlignHCenter);
                }
            }
        }
    }
    if (xAxis_ & (WykresBit(aoTick) | WykresBit(aoLabel))) {
        const bool seriesCats = (kind_ == ckBar || kind_ == ckHBar) && nPoint_ == 1;
        const int m = categoryCount();
        auto label = [&](int c) { return seriesCats ? SeriesName(c) : PointLabel(c); };
        if (Horizontal()) {
            const int band = (pb - pt) / m;
            for (int c = 1; c <= m; ++c) {
                // Categories go from the bottom up, and y is the upper border of band c. Half a
                // band is added to reach its middle for the label.
                const int y = pb - rnd(double(c) / m * (pb - pt));
                if (xAxis_ & WykresBit(aoTick))
                    p.drawLine(pl - 2, y, pl + 3, y);
                if (xAxis_ & WykresBit(aoLabel))
                    textOut(p, pl - hh, y + band / 2 - hh, label(c), Qt::AlignRight);
            }
        } else if (kind_ == ckBar || kind_ == ckSBar || kind_ == ckS100Bar) {
            const int band = (pr - pl) / m;
            for (int c = 1; c <= m; ++c) {
                // Here x is the right border of band c, so the label is centred half a band to the
                // left while the tick stays on the border.
                const int x = pl + rnd(double(c) / m * (pr - pl));
                if (xAxis_ & WykresBit(aoTick))
                    p.drawLine(x, pb - 2, x, pb + 3);
                if (xAxis_ & WykresBit(aoLabel)) {
                    const QString t = label(c);
                    if (rotate)
                        rotatedText(p, x - band / 2 - hh, pb + hh + QFontMetrics(font_).horizontalAdvance(t), t);
                    else
                        textOut(p, x - band / 2, pb + hh, t, Qt::AlignHCenter);
                }
            }
        } else {
            for (int c = 0; c < nPoint_; ++c) {
                // Points of lines and areas have no band; tick and label stand exactly at the
                // point.
                const int x = pointX(c + 1);
                if (xAxis_ & WykresBit(aoTick))
                    p.drawLine(x, pb - 2, x, pb + 3);
                if (xAxis_ & WykresBit(aoLabel))
                    textOut(p, x, pb + hh, PointLabel(c + 1), Qt::AlignHCenter);
            }
        }
    }
}

// The first point lies on the left edge and the last on the right: with 6 points and a width of
// 500 point 3 is at 200. A single point stays at the left edge, which also avoids dividing by
// zero.
int TSChartDane::pointX(int p) const
{
    if (nPoint_ <= 1)
        return Plot.x();
    return Plot.x() + rnd(double(p - 1) / (nPoint_ - 1) * Plot.width());
}

int TSChartDane::shareOf(int series, int point) const { return percents_.value(pointIndex(series, point)); }

// ---- series: each routine draws (p given) or hit-tests (hit given) ----

bool TSChartDane::series(QPainter* p, int x, int y, TChartHit* hit) const
{
    // A true result means that a hit was found and filled in. Drawing always ends with false.
    switch (kind_) {
    case ckLine: return lines(p, x, y, hit);
    case ckArea: return areas(p, x, y, hit);
    case ckBar: return bars(p, x, y, hit);
    case ckHBar: return hbars(p, x, y, hit);
    case ckSBar: case ckS100Bar: return stackedBars(p, x, y, hit);
    case ckSHBar: case ckS100HBar: return stackedHBars(p, x, y, hit);
    case ckSArea: case ckS100Area: return stackedAreas(p, x, y, hit);
    case ckPie: case ckDoughnut: return pies(p, x, y, hit);
    }
    return false;
}

// Three arrangements: one bar per series when there is a single point, groups side by side when
// flat, and one row per series, each behind the other, in 3D. b is the width of a band and g the
// gap on both sides of it.
bool TSChartDane::bars(QPainter* p, int hx, int hy, TChartHit* hit) const
{
    const int pl = Plot.x(), pw = Plot.width(), z = Zero, d = Depth;
    const bool noGap = HasOption(coBarNoGap);
    const int m = categoryCount();
    const int b = pw / std::max(1, m);
    const int g = noGap ? 0 : b / 8 + 1;
    int w = b - 2 * g;
    if (nPoint_ > 1 && !chart3D_)
        w /= nSeries_;
    // Each row gets its part of the depth and the bars use a little less, so that rows do not
    // touch: for ds = 40, e is 40 - 5 - 2 = 33.
    const int ds = nPoint_ == 1 ? d : d / nSeries_;
    const int e = ds - ds / 8 - 2;
    auto one = [&](int s, int pt, int left, int right, int o) -> bool {
        // A bar reaches from the zero line to its value on either side, so the ends are put in
        // order first. The shift o raises a back row; left and right already contain it.
        const int pos = Position(s, pt);
        return barSegment(p, hx, hy, hit, s, pt, QRect(QPoint(left, std::min(z, pos) - o), QPoint(right, std::max(z, pos) - o)), e,
                          true, true);
    };
    if (nPoint_ == 1) {
        for (int s = 1; s <= nSeries_; ++s) {
            const int left = pl + rnd(double(s - 1) / nSeries_ * pw) + g;
            // Without gaps the right edge is computed as the start of the next band, so rounding
            // leaves no seam between neighbours.
            const int right = noGap ? pl + rnd(double(s) / nSeries_ * pw) : left + w;
            if (one(s, 1, left, right, 0))
                return true;
        }
        return false;
    }
    if (!chart3D_) {
        for (int pt = 1; pt <= nPoint_; ++pt) {
            const int bandStart = pl + rnd(double(pt - 1) / nPoint_ * pw);
            const int bandEnd = pl + rnd(double(pt) / nPoint_ * pw);
            int left = bandStart + g;
            for (int s = 1; s <= nSeries_; ++s) {
                const int right = noGap ? bandStart + rnd(double(s) / nSeries_ * (bandEnd - bandStart)) : left + w;
                if (one(s, pt, left, right, 0))
                    return true;
                // The next series begins where this one ended, so the bars of a group share their
                // borders.
                left = right;
            }
        }
        return false;
    }
    // 3D: the back row first when drawing, the front row first when hit-testing
    for (int k = 0; k < nSeries_; ++k) {
        // Series 1 stands in front. Drawing has to end with it so that it covers the others, and
        // hit-testing has to begin with it so that the visible bar wins.
        const int s = hit ? k + 1 : nSeries_ - k;
        // The same shift is applied right and up. With 2 series and a depth of 40 series 2 stands
        // 20 pixels back.
        const int o = rnd(double(s - 1) / nSeries_ * d);
        for (int pt = 1; pt <= nPoint_; ++pt) {
            const int left = pl + rnd(double(pt - 1) / nPoint_ * pw) + g + o;
            const int right = noGap ? pl + rnd(double(pt) / nPoint_ * pw) + o : left + (b - 2 * g);
            if (one(s, pt, left, right, o))
                return true;
        }
    }
    return false;
}

bool TSChartDane::barSegment(QPainter* p, int hx, int hy, TChartHit* hit, int s, int pt, const QRect& r, int e, bool top,
                             bool side) const
{
    const int left = r.left(), topY = r.top(), right = r.right(), bottom = r.bottom();
    if (hit) {
        // In 3D the whole outline of the box reacts, including top and side; flat bars react on
        // the front, borders included.
        const bool in = chart3D_ ? box3DOutline(left, topY, right, bottom, e).containsPoint(QPoint(hx, hy), Qt::OddEvenFill)
                                 : inside(hx, hy, left, topY, right, bottom);
        if (!in)
            return false;
        hit->Series = s;
        hit->Point = pt;
        hit->Rect = rectOf(left, topY, right, bottom);
        return true;
    }
    p->setPen(ForeColor);
    if (chart3D_)
        box3D(*p, left, topY, right, bottom, e, Color(s), DarkenColor(Color(s)), top, side);
    else
        fillRect4(*p, left, topY, right, bottom, Color(s));
    return false;
}

// Bands are counted from the bottom edge upward, and within a band series 1 is the lowest. With a
// single point each series has a band of its own and takes its whole thickness.
bool TSChartDane::hbars(QPainter* p, int hx, int hy, TChartHit* hit) const
{
    const int pb = Plot.y() + Plot.height(), ph = Plot.height(), z = Zero, d = Depth;
    const int m = categoryCount();
    const int b = ph / std::max(1, m);
    const int g = nSeries_ == 1 ? b / 8 + 1 : b / 10 + 1;
    const int w = nPoint_ > 1 ? (b - 2 * g) / nSeries_ : b - 2 * g;
    const int e = d - d / 10 - 2;
    for (int pt = 1; pt <= nPoint_; ++pt)
        for (int s = 1; s <= nSeries_; ++s) {
            const int cat = nPoint_ == 1 ? s : pt;
            const int bandBottom = pb - rnd(double(cat - 1) / m * ph);
            const int bottom = bandBottom - g - (nPoint_ > 1 ? (s - 1) * w : 0);
            const int top = bottom - w;
            const int pos = Position(s, pt);
            if (barSegment(p, hx, hy, hit, s, pt, QRect(QPoint(std::min(z, pos), top), QPoint(std::max(z, pos), bottom)), e, true, true))
                return true;
        }
    return false;
}

// The segments of a point are walked from the zero line outward, with separate ends for positive
// and negative ones. All stacks stand in one row and use nearly the full depth.
bool TSChartDane::stackedBars(QPainter* p, int hx, int hy, TChartHit* hit) const
{
    const int pl = Plot.x(), pw = Plot.width(), z = Zero, d = Depth;
    const int b = pw / std::max(1, nPoint_);
    const int g = HasOption(coBarNoGap) ? 0 : b / 8 + 1;
    const int e = d - d / 8 - 2;
    for (int pt = 1; pt <= nPoint_; ++pt) {
        const int left = pl + rnd(double(pt - 1) / nPoint_ * pw) + g;
        const int right = HasOption(coBarNoGap) ? pl + rnd(double(pt) / nPoint_ * pw) : left + b - 2 * g;
        int posEnd = z, negEnd = z, topSeries = 0, topY = z;
        for (int s = 1; s <= nSeries_; ++s) {
            const int pos = Position(s, pt);
            // The sign must be judged from the same numbers as in positions(), or a segment would
            // be attached to the wrong pile.
            const bool positive = (kind_ == ckS100Bar ? percents_[pointIndex(s, pt)] : values_[pointIndex(s, pt)]) >= 0;
            // A reference, so that storing pos moves the end of the chosen pile and the next
            // segment of that sign starts there.
            int& prev = positive ? posEnd : negEnd;
            const int top = std::min(prev, pos), bottom = std::max(prev, pos);
            prev = pos;
            if (positive && pos <= topY) {
                topY = pos;
                topSeries = s;
            }
            // The top face is left out because the next segment would stand on it; the right side
            // remains visible for each.
            if (barSegment(p, hx, hy, hit, s, pt, QRect(QPoint(left, top), QPoint(right, bottom)), e, false, true))
                return true;
        }
        if (!chart3D_)
            continue;
        // the top face once, on the highest segment above the zero line
        const int s = topSeries ? topSeries : 1;
        // If no segment is positive the face lies on the zero line in the colour of series 1,
        // closing the downward pile from above.
        const QPolygon face({QPoint(left, topY), QPoint(right, topY), QPoint(right + e, topY - e), QPoint(left + e, topY - e)});
        if (stackFace(p, hx, hy, hit, s, pt, face, ForeColor, Color(s)))
            return true;
    }
    return false;
}

// The same walk as in stackedBars(), turned on its side: piles grow left and right from the zero
// line, and bands are counted from the bottom.
bool TSChartDane::stackedHBars(QPainter* p, int hx, int hy, TChartHit* hit) const
{
    const int pb = Plot.y() + Plot.height(), ph = Plot.height(), z = Zero, d = Depth;
    const int b = ph / std::max(1, nPoint_);
    const int g = b / 8 + 1;
    const int e = d - d / 10 - 2;
    for (int pt = 1; pt <= nPoint_; ++pt) {
        const int bottom = pb - rnd(double(pt - 1) / nPoint_ * ph) - g;
        const int top = bottom - (b - 2 * g);
        int posEnd = z, negEnd = z, rightSeries = 0, rightX = z;
        for (int s = 1; s <= nSeries_; ++s) {
            const int pos = Position(s, pt);
            const bool positive = (kind_ == ckS100HBar ? percents_[pointIndex(s, pt)] : values_[pointIndex(s, pt)]) >= 0;
            int& prev = positive ? posEnd : negEnd;
            const int left = std::min(prev, pos), right = std::max(prev, pos);
            prev = pos;
            if (positive && pos >= rightX) {
                rightX = pos;
                rightSeries = s;
            }
            // Here the top of each segment stays visible and the right end is hidden by the next
            // one, so the two flags are the reverse of stackedBars().
            if (barSegment(p, hx, hy, hit, s, pt, QRect(QPoint(left, top), QPoint(right, bottom)), e, true, false))
                return true;
        }
        if (!chart3D_)
            continue;
        // the right face once, on the rightmost segment right of the zero line
        const int s = rightSeries ? rightSeries : 1;
        // The end face takes the darker shade, like the right side of a box. Without a positive
        // segment it sits on the zero line.
        const QPolygon face({QPoint(rightX, bottom), QPoint(rightX, top), QPoint(rightX + e, top - e), QPoint(rightX + e, bottom - e)});
        if (stackFace(p, hx, hy, hit, s, pt, face, ForeColor, DarkenColor(Color(s))))
            return true;
    }
    return false;
}

// How far a series lies back, in pixels to the right and up: series 1 stands in front with 0, and
// flat charts have no shift.
int TSChartDane::seriesBack(int s) const { return chart3D_ ? rnd(double(s - 1) / nSeries_ * Depth) : 0; }

int TSChartDane::ribbonDepth() const
{
    // One row's part of the depth less a gap, but never negative when many series share a small
    // depth. A depth of 40 with 2 series gives 20 - 2 - 2 = 16.
    const int ds = Depth / std::max(1, nSeries_);
    return std::max(0, ds - ds / 8 - 2);
}

QPolygon TSChartDane::seriesLine(int s) const
{
    // in 3D each series lies further back by its share of the depth
    const int o = seriesBack(s);
    QPolygon poly;
    for (int pt = 1; pt <= nPoint_; ++pt) {
        const int x = pointX(pt) + o, y = Position(s, pt) - o;
        // A stair first goes level to the new x at the old height and then up or down, so n points
        // become 2n - 1 corners.
        if (HasOption(coLineStair) && pt > 1)
            poly << QPoint(x, poly.last().y());
        poly << QPoint(x, y);
    }
    return poly;
}

bool TSChartDane::lines(QPainter* p, int hx, int hy, TChartHit* hit) const
{
    // Only the points react, not the line between them. Series 1 is tested first because it is
    // drawn last and lies on top.
    if (hit) {
        const int r = chart3D_ ? 5 : 4;
        for (int s = 1; s <= nSeries_; ++s)
            for (int pt = 1; pt <= nPoint_; ++pt) {
                const int o = seriesBack(s);
                const int x = pointX(pt) + o, y = Position(s, pt) - o;
                if (inside(hx, hy, x - r, y - r, x + 5, y + 5)) {
                    hit->Series = s;
                    hit->Point = pt;
                    hit->Rect = QRect(QPoint(x - r, y - r), QPoint(x + 5, y + 5));
                    return true;
                }
            }
        return false;
    }
    const int e = ribbonDepth();
    for (int s = nSeries_; s >= 1; --s) {
        const QPolygon poly = seriesLine(s);
        if (chart3D_) {
            // a ribbon: every segment pushed back, the steep ones in the dark shade
            p->setPen(QPen(ForeColor, 1));
            for (int i = 1; i < poly.size(); ++i)
                extrudedEdge(*p, poly[i - 1].x(), poly[i - 1].y(), poly[i].x(), poly[i].y(), e, DarkenColor(Color(s)), Color(s));
            continue;
        }
        if (lineWidth_ > 0) {
            p->setPen(QPen(Color(s), lineWidth_));
            p->setBrush(Qt::NoBrush);
            p->drawPolyline(poly);
        }
        // The marker stands at the last point only and its shape shows how that point lies
        // relative to the one before. A lone point is compared with itself and gets the sideways
        // triangle.
        if (HasOption(coLineShowMarker) && nPoint_ > 0) {
            const int x = pointX(nPoint_), y = Position(s, nPoint_);
            const int prev = nPoint_ > 1 ? Position(s, nPoint_ - 1) : y;
            QPolygon tri;
            if (y > prev)
                tri = QPolygon({QPoint(x, y - 4), QPoint(x - 4, y + 4), QPoint(x + 4, y + 4)});
            else if (y < prev)
                tri = QPolygon({QPoint(x, y + 4), QPoint(x - 4, y - 4), QPoint(x + 4, y - 4)});
            else
                tri = QPolygon({QPoint(x - 4, y + 4), QPoint(x + 4, y), QPoint(x - 4, y - 4)});
            p->setPen(QPen(ForeColor, 1));
            p->setBrush(Color(s));
            p->drawPolygon(tri);
        }
    }
    p->setPen(QPen(ForeColor, 1));
    return false;
}

// Each area is a polygon that starts and ends on the zero line, shifted back by its row. Drawing
// goes from the back row to the front; hit-testing goes the other way.
bool TSChartDane::areas(QPainter* p, int hx, int hy, TChartHit* hit) const
{
    const int pl = Plot.x(), pr = Plot.x() + Plot.width(), z = Zero;
    const int e = chart3D_ ? ribbonDepth() : 0;
    auto polygon = [&](int s) {
        const int o = seriesBack(s);
        QPolygon poly;
        poly << QPoint(pl + o, z - o);
        for (int pt = 1; pt <= nPoint_; ++pt)
            poly << QPoint(pointX(pt) + o, Position(s, pt) - o);
        poly << QPoint(pr + o, z - o);
        return poly;
    };
    if (hit) {
        // Points are tried before surfaces, over all series, so that a point can be caught even
        // where another area covers it.
        for (int s = 1; s <= nSeries_; ++s)
            for (int pt = 1; pt <= nPoint_; ++pt) {
                const int o = seriesBack(s);
                const int x = pointX(pt) + o, y = Position(s, pt) - o;
                if (inside(hx, hy, x - 5, y - 5, x + 5, y + 5)) {
                    hit->Series = s;
                    hit->Point = pt;
                    hit->Rect = QRect(QPoint(x - 5, y - 5), QPoint(x + 5, y + 5));
                    return true;
                }
            }
        for (int s = 1; s <= nSeries_; ++s) {
            const QPolygon poly = polygon(s);
            // In 3D the back copy of the area counts too. Such a hit names the series but leaves
            // Point untouched, and HintText() shows no hint for an area without a point.
            if (poly.containsPoint(QPoint(hx, hy), Qt::OddEvenFill)
                || (chart3D_ && poly.translated(e, -e).containsPoint(QPoint(hx, hy), Qt::OddEvenFill))) {
                hit->Series = s;
                hit->Rect = poly.boundingRect();
                return true;
            }
        }
        return false;
    }
    for (int s = nSeries_; s >= 1; --s) {
        const QPolygon poly = polygon(s);
        const QColor flat = Color(s), steep = DarkenColor(Color(s));
        p->setPen(ForeColor);
        if (chart3D_ && nPoint_ > 0) {
            // The zero line as seen in this row, shifted up like the polygon; comparisons below
            // must use it and not z.
            const int zb = z - seriesBack(s);
            auto edge = [&](int x1, int y1, int x2, int y2) { extrudedEdge(*p, x1, y1, x2, y2, e, steep, flat); };
            edge(poly.first().x(), zb, poly.last().x(), zb);
            // the top edge; below the base line only the floor shows
            for (int i = 2; i < poly.size() - 1; ++i) {
                const int x1 = poly[i - 1].x(), y1 = poly[i - 1].y(), x2 = poly[i].x(), y2 = poly[i].y();
                // Going from or through the zero line downward, the top edge ends at the crossing:
                // from y 80 to 140 with the line at 100 and a run of 30, the crossing lies at 20 /
                // 60 * 30 = 10. Where the segment starts on the line nothing but its start is
                // drawn.
                if (y1 == zb && y2 > zb) {
                    edge(x1, y1, x1, y1);
                } else if (y1 < zb && y2 > zb) {
                    edge(x1, y1, x1 + rnd(double(zb - y1) / (y2 - y1) * (x2 - x1)), zb);
                } else {
                    edge(x1, y1, x2, y2);
                    // A gentle climb from below through the zero line would show its upper side
                    // over the floor, so the floor up to the crossing is drawn on top again.
                    if (y1 > zb && y2 < zb && y1 - y2 < x2 - x1)
                        edge(x1, zb, x1 + rnd(double(y1 - zb) / (y1 - y2) * (x2 - x1)), zb);
                }
                if (y1 >= zb && y2 >= zb)
                    edge(x1, zb, x2, zb);
            }
        }
        // The front face comes after the edges and covers their lower parts; the right end follows
        // it because it leans out beyond the front.
        p->setBrush(flat);
        p->drawPolygon(poly);
        if (chart3D_ && nPoint_ > 0) {
            // The last corner of the polygon is on the zero line, so the last data point is the
            // one before it.
            const QPoint last = poly[poly.size() - 2];
            extrudedEdge(*p, last.x(), last.y(), last.x(), z - seriesBack(s), e, steep, flat);
        }
    }
    return false;
}

bool TSChartDane::stackedAreas(QPainter* p, int hx, int hy, TChartHit* hit) const
{
    const int z = Zero, d = Depth;
    const int e = d - d / 8 - 2;
    // A band runs along its own line to the right and back along the line of the series below, or
    // along the zero line for series 1. Neighbours thus share their border exactly.
    auto band = [&](int s) {
        QPolygon poly;
        for (int pt = 1; pt <= nPoint_; ++pt)
            poly << QPoint(pointX(pt), Position(s, pt));
        for (int pt = nPoint_; pt >= 1; --pt)
            poly << QPoint(pointX(pt), s > 1 ? Position(s - 1, pt) : z);
        return poly;
    };
    // the 3D top surface: each segment of the top series' line pushed back
    auto surface = [&](int i) {
        return extrudedEdgeOutline(pointX(i - 1), Position(nSeries_, i - 1), pointX(i), Position(nSeries_, i), e);
    };
    // the 3D right end of series s: from its end down to the end of the series below
    auto side = [&](int s) {
        const int x = pointX(nPoint_);
        return extrudedEdgeOutline(x, Position(s, nPoint_), x, s > 1 ? Position(s - 1, nPoint_) : z, e);
    };
    // Tested in order of visibility: the front bands, then the top surface, then the right end,
    // the reverse of the order in which they are painted. No Point is set, since a band belongs to
    // the series as a whole.
    if (hit) {
        const QPoint at(hx, hy);
        auto found = [&](int s, const QPolygon& poly) {
            hit->Series = s;
            hit->Rect = poly.boundingRect();
            // The outline itself is handed over, because the bounding rectangle would also contain
            // parts of other bands.
            hit->Obrys = poly;
            return true;
        };
        for (int s = nSeries_; s >= 1; --s)
            if (band(s).containsPoint(at, Qt::OddEvenFill))
                return found(s, band(s));
        if (!chart3D_)
            return false;
        for (int i = 2; i <= nPoint_; ++i)
            if (surface(i).containsPoint(at, Qt::OddEvenFill))
                return found(nSeries_, surface(i));
        for (int s = nSeries_; s >= 1; --s)
            if (side(s).containsPoint(at, Qt::OddEvenFill))
                return found(s, side(s));
        return false;
    }
    p->setPen(ForeColor);
    // The depth parts are painted first so that the front bands drawn afterwards cover whatever
    // reaches into them.
    if (chart3D_) {
        p->setBrush(Color(nSeries_));
        for (int i = 2; i <= nPoint_; ++i)
            p->drawPolygon(surface(i));
        for (int s = nSeries_; s >= 1; --s) {
            p->setBrush(DarkenColor(Color(s)));
            p->drawPolygon(side(s));
        }
    }
    for (int s = 1; s <= nSeries_; ++s) {
        p->setBrush(Color(s));
        p->drawPolygon(band(s), Qt::OddEvenFill);
    }
    return false;
}

// The outer bounds of ring n of N, where N is the full plot and 0 the hole. Rings take half the
// radius when there is one, 65 % when there are more: with N = 2 and ry = 200 the inset is 0 for
// ring 2, 65 for ring 1 and 130 for the hole.
QRect TSChartDane::doughnutRing(int n, int N) const
{
    const double k = N == 1 ? 0.5 : 0.65;
    const int ry = Plot.height() / 2;
    const int dy = rnd(double(N - n) / N * k * ry);
    // The 3D ellipse is twice as wide as high, so the horizontal inset doubles to keep the rings
    // in proportion.
    const int dx = chart3D_ ? 2 * dy : dy;
    return QRect(QPoint(Plot.x() + dx, Plot.y() + dy), QPoint(Plot.x() + Plot.width() - dx, Plot.y() + Plot.height() - dy));
}

// With label and value both shown the share follows in brackets, as in 30 (25%); otherwise it gets
// a line of its own. Lines are separated by a carriage return, which callers replace before
// handing the text to Qt.
QString TSChartDane::PieLabelText(int series, int point) const
{
    const bool l = HasOption(coPieShowLabel), v = HasOption(coPieShowValue), pc = HasOption(coPieShowPercent);
    QString s;
    if (l)
        s = PointLabel(point);
    if (v)
        s += (s.isEmpty() ? QString() : QStringLiteral("\r")) + LiczbaTekst(Value(series, point));
    if (pc) {
        const QString share = LiczbaTekst(shareOf(series, point) / 100.0) + QLatin1Char('%');
        if (s.isEmpty())
            s = share;
        else if (l && v)
            s += QStringLiteral(" (") + share + QLatin1Char(')');
        else
            s += QStringLiteral("\r") + share;
    }
    return s;
}

// Shares start at the top and run clockwise on the screen, where y grows downward: 0 gives -pi/2,
// 2500 gives 0 at the right, 5000 gives pi/2 at the bottom, and 10000 gives 3 pi/2.
double TSChartDane::ShareToAngle(int share) { return share / 10000.0 * 2 * M_PI - M_PI / 2; }

// The offset from the centre to the rim in a given direction; 3D halves its height to follow the
// ellipse.
QPoint TSChartDane::PieDirection(int length, double angle) const
{
    const int dy = rnd(length * std::sin(angle));
    return QPoint(rnd(std::cos(angle) * length), chart3D_ ? dy / 2 : dy);
}

double TSChartDane::AngleOf(int x, int y, const QPoint& centre) const
{
    // the ellipse of 3D is half as high: its vertical offsets count twice
    const double dx = x - centre.x(), dy = (y - centre.y()) * (chart3D_ ? 2.0 : 1.0);
    double a = std::atan2(dy, dx);
    // atan2 jumps at the left, while slices begin at the top. Adding a full turn to the upper left
    // quarter gives the same range as ShareToAngle(): -3 pi/4 becomes 5 pi/4.
    if (a < -M_PI / 2)
        a += 2 * M_PI;
    return a;
}

// Slices are walked by cumulative share in drawing, in hit-testing and for the labels, always
// through sliceEnd(), so that all three agree on the borders.
bool TSChartDane::pies(QPainter* p, int hx, int hy, TChartHit* hit) const
{
    const int N = kind_ == ckPie ? 1 : nSeries_;
    const int e = chart3D_ ? Plot.width() / 10 : 0;
    // the end of each slice as a cumulative share; the last one closes the circle
    auto sliceEnd = [&](int s, int pt, int from) { return pt == nPoint_ ? 10000 : std::min(10000, from + shareOf(s, pt)); };
    auto slices = [&](int s, const QRect& r) {
        int from = 0;
        for (int pt = 1; pt <= nPoint_; ++pt) {
            const int to = sliceEnd(s, pt, from);
            if (shareOf(s, pt) != 0 && to != from) {
                p->setBrush(Color(pt));
                // Qt counts in sixteenths of a degree, anticlockwise from the right. Starting at
                // 90 puts the first slice at the top, and the negative span runs clockwise.
                p->drawPie(r, rnd(16 * (90 - from * 360.0 / 10000)), -rnd(16 * (to - from) * 360.0 / 10000));
            }
            from = to;
        }
    };
    auto inEllipse = [](const QRect& r, int x, int y) {
        const double rx = r.width() / 2.0, ry = r.height() / 2.0;
        if (rx <= 0 || ry <= 0)
            return false;
        const double dx = (x - QRectF(r).center().x()) / rx, dy = (y - QRectF(r).center().y()) / ry;
        return dx * dx + dy * dy <= 1;
    };
    if (hit) {
        const QPoint c = QRectF(Plot).center().toPoint();
        if (!inEllipse(Plot, hx, hy)) {
            // in 3D the pie's side below the ellipse counts as the slice above it
            const double rx = Plot.width() / 2.0, ry = Plot.height() / 2.0;
            const double dx = (hx - QRectF(Plot).center().x()) / std::max(1.0, rx);
            // Above the centre, or further out than the ellipse is wide, there is no rim to hit.
            if (!chart3D_ || hy <= c.y() || std::fabs(dx) > 1)
                return false;
            const int edge = int(std::floor(QRectF(Plot).center().y() + ry * std::sqrt(1 - dx * dx)));
            // The point may lie at most the rim's height below the ellipse. It is then moved up to
            // the edge, so the search below finds the slice it belongs to.
            if (hy - edge > e)
                return false;
            hy = edge;
        }
        int s = 1;
        if (kind_ == ckDoughnut) {
            if (inEllipse(doughnutRing(0, N), hx, hy))
                return false;
            s = 0;
            // The rings contain one another, so the first one from the inside that holds the point
            // is the right one.
            for (int n = 1; n <= N && !s; ++n)
                if (inEllipse(doughnutRing(n, N), hx, hy))
                    s = n;
            if (!s)
                return false;
        }
        const double a = AngleOf(hx, hy, c);
        int from = 0;
        for (int pt = 1; pt <= nPoint_; ++pt) {
            const int to = sliceEnd(s, pt, from);
            // Borders grow with the angle, so the first slice that ends beyond it contains the
            // point. Slices without a share are passed over.
            if (ShareToAngle(to) > a && shareOf(s, pt) != 0) {
                hit->Series = s;
                hit->Point = pt;
                hit->ShareFrom = from;
                hit->ShareTo = to;
                hit->Rect = kind_ == ckDoughnut ? doughnutRing(s, N) : Plot;
                // For a ring the inner border is given as well, so that the slice can be outlined
                // without the part nearer the centre. A pie has none.
                hit->Wnetrze = kind_ == ckDoughnut ? doughnutRing(s - 1, N) : QRect();
                return true;
            }
            from = to;
        }
        return false;
    }
    p->setPen(ForeColor);
    if (kind_ == ckPie && chart3D_)
        pieSide(*p, e);
    // Each ring is painted as a full pie, from the outermost inwards, so the next one covers its
    // middle and the hole is cut last in the background colour.
    for (int n = N; n >= 1; --n)
        slices(n, kind_ == ckPie ? Plot : doughnutRing(n, N));
    if (kind_ == ckDoughnut) {
        const QRect hole = doughnutRing(0, N);
        p->setBrush(BackColor);
        if (chart3D_) {
            // No outline yet in 3D: holeWall() paints over this ellipse and draws the outline at
            // the end.
            p->setPen(Qt::NoPen);
            p->drawEllipse(hole);
            p->setPen(ForeColor);
            holeWall(*p, hole, e);
        } else {
            p->drawEllipse(hole);
        }
    }
    // The width was set to 0 by layout() if no label option was on.
    if (LabelWidth > 0) {
        p->setBrush(Qt::NoBrush);
        const int rx = Plot.width() / 2;
        // Half the thickness of a ring, so that the ring's bounds shrink to its middle line, where
        // the labels are centred. One ring with a half height of 200 gives 200 * 0.5 / 2 = 50.
        const int k = rnd(double(Plot.height() / 2) / N * (N == 1 ? 0.5 : 0.65) / 2);
        for (int n = 1; n <= N; ++n) {
            QRect ring = Plot;
            int r = rx + 4;
            if (kind_ == ckDoughnut) {
                ring = doughnutRing(n, N).adjusted(chart3D_ ? 2 * k : k, k, chart3D_ ? -2 * k : -k, -k);
                r = ring.width() / 2;
            }
            int from = 0;
            for (int pt = 1; pt <= nPoint_; ++pt) {
                const int to = sliceEnd(n, pt, from);
                const double mid = ShareToAngle((from + to) / 2);
                const QPoint dir = PieDirection(r, mid);
                // a pie's labels stand on the circle of radius r drawn from the plot's left and top
                // edges (a ring's from its own rectangle); in 3D the circle is squeezed to half height
                const int ax = (kind_ == ckDoughnut ? ring.center().x() : Plot.left() + r) + dir.x();
                const int ay = (kind_ == ckDoughnut ? ring.top() : Plot.top()) + (chart3D_ ? r / 2 : r) + dir.y();
                QRect box(0, 0, LabelWidth, LabelHeight);
                // A pie's label touches the circle with the corner nearest the centre, chosen by
                // quarter, so the text always extends outward. In the lower half it also moves
                // down by e to clear the rim.
                if (kind_ == ckDoughnut)
                    box.moveCenter(QPoint(ax, ay));
                else if (mid < 0)
                    box.moveBottomLeft(QPoint(ax, ay));
                else if (mid < M_PI / 2)
                    box.moveTopLeft(QPoint(ax, ay + e));
                else if (mid < M_PI)
                    box.moveTopRight(QPoint(ax, ay + e));
                else
                    box.moveBottomRight(QPoint(ax, ay));
                if (shareOf(n, pt) != 0)
                    p->drawText(box, Qt::AlignCenter, PieLabelText(n, pt).replace(QLatin1Char('\r'), QLatin1Char('\n')));
                from = to;
            }
        }
    }
    return false;
}

// The rim is painted as upright colour strips through a clip, so no curved pieces have to be
// computed. It must come before the top ellipse, which covers the strips' upper parts.
void TSChartDane::pieSide(QPainter& p, int e) const
{
    // the front half of the rim: the ellipse moved down by the depth, joined to the plot's middle band
    const QRect moved = Plot.translated(0, e);
    const int cy = Plot.center().y(), cx = Plot.center().x(), rx = Plot.width() / 2;
    QPainterPath ellipse, band0;
    ellipse.addEllipse(QRectF(moved));
    band0.addRect(QRectF(Plot.left(), cy, Plot.width() + 1, e));
    p.save();
    p.setClipPath(ellipse.united(band0));
    p.setPen(Qt::NoPen);
    const QRect band(QPoint(Plot.left(), cy), QPoint(Plot.right() + 1, moved.bottom() + 1));
    int prevX = band.right(), from = 0;
    for (int pt = 1; pt <= nPoint_; ++pt) {
        const int to = pt == nPoint_ ? 10000 : std::min(10000, from + shareOf(1, pt));
        const double a = ShareToAngle(to);
        from = to;
        if (shareOf(1, pt) == 0)
            continue;
        // Only slices that end on the front half have a border on the rim. Walking clockwise leads
        // from right to left there, so each strip ends where the previous one began.
        if (a >= 0 && a <= M_PI) {
            // walking leftward along the front: each slice from its end to where the last one ended
            const int x = cx + rnd(std::cos(a) * rx);
            p.fillRect(QRect(QPoint(x, band.top()), QPoint(prevX, band.bottom())), Color(pt));
            prevX = x;
        } else if (a > M_PI) {
            // This slice ends beyond the left end of the front, so it fills what is left and
            // nothing after it is visible.
            p.fillRect(QRect(QPoint(band.left(), band.top()), QPoint(prevX, band.bottom())), Color(pt));
            break;
        }
    }
    p.restore();
    p.setBrush(Qt::NoBrush);
    // Half a turn anticlockwise from the left passes through the bottom, which draws just the
    // front edge.
    p.drawArc(moved, 180 * 16, 180 * 16);
    p.drawLine(Plot.left(), cy, Plot.left(), cy + e);
    p.drawLine(moved.right() + 1, cy, moved.right() + 1, cy + e);
}

void TSChartDane::holeWall(QPainter& p, const QRect& hole, int e) const
{
    // the back half of the hole shows the inner wall in the colours of the innermost ring
    QPainterPath clip, lower;
    clip.addEllipse(QRectF(hole));
    lower.addEllipse(QRectF(hole.translated(0, e)));
    const int cx = hole.center().x(), hx = hole.width() / 2;
    const QRect band(hole.topLeft(), QPoint(hole.right() + 1, hole.bottom() + e));
    p.save();
    // What remains of the hole after removing the same ellipse moved down by e is a crescent at
    // the top, the visible part of the inner wall.
    p.setClipPath(clip.subtracted(lower));
    p.setPen(Qt::NoPen);
    // The crescent is filled in two walks from the top centre: forward through the slices to the
    // right, then backward from the last slice to the left.
    int curX = cx, from = 0;
    for (int pt = 1; pt <= nPoint_; ++pt) {
        const int to = pt == nPoint_ ? 10000 : std::min(10000, from + shareOf(1, pt));
        from = to;
        if (shareOf(1, pt) == 0)
            continue;
        const double a = ShareToAngle(to);
        // A negative angle means that the slice still ends in the upper right quarter. The first
        // one that goes further fills the rest of the right side.
        if (a < 0) {
            const int x = cx + rnd(std::cos(a) * hx);
            p.fillRect(QRect(QPoint(curX, band.top()), QPoint(x, band.bottom())), Color(pt));
            curX = x;
        } else {
            p.fillRect(QRect(QPoint(curX, band.top()), band.bottomRight()), Color(pt));
            break;
        }
    }
    curX = cx;
    int upTo = 10000;
    for (int pt = nPoint_; pt >= 1; --pt) {
        // Going backward, the start of a slice is its border. If it lies past pi, in the upper
        // left quarter, the strip ends there; otherwise the slice fills the rest of the left side.
        const int start = upTo - shareOf(1, pt);
        upTo = start;
        if (shareOf(1, pt) == 0)
            continue;
        const double a = ShareToAngle(std::max(0, start));
        if (a > M_PI) {
            const int x = cx + rnd(std::cos(a) * hx);
            p.fillRect(QRect(QPoint(x, band.top()), QPoint(curX, band.bottom())), Color(pt));
            curX = x;
        } else {
            p.fillRect(QRect(band.topLeft(), QPoint(curX, band.bottom())), Color(pt));
            break;
        }
    }
    p.setPen(ForeColor);
    p.setBrush(BackColor);
    // One pixel higher than the ellipse cut from the clip, so a line of its outline remains
    // visible as the lower edge of the wall.
    p.drawEllipse(hole.translated(0, e - 1));
    p.restore();
    p.setBrush(Qt::NoBrush);
    p.drawEllipse(hole);
}

TChartHit TSChartDane::HitTest(int x, int y) const
{
    TChartHit hit;
    // The legend is asked first and its answer is final, even if the point lies between two
    // entries.
    if (legend_.Visible && LegendRect.contains(x, y)) {
        drawLegend(nullptr, x, y, &hit);
        return hit;
    }
    // The right and bottom edges of the plot belong to it, while QRect ends one pixel earlier.
    QRect r = Plot.adjusted(0, 0, 1, 1);
    // This quick test must be as large as what can be drawn: the rim below a 3D pie, the depth
    // above and to the right of other 3D charts, and the reach of points at the edge of a flat
    // line chart.
    if (chart3D_) {
        if (IsPie())
            r.setBottom(r.bottom() + Plot.width() / 10);
        else
            r.adjust(0, -Depth, Depth, 0);
    } else if (kind_ == ckLine) {
        r.adjust(-5, -5, 5, 5);
    }
    if (!r.contains(x, y))
        return hit;
    series(nullptr, x, y, &hit);
    return hit;
}

// Builds the hint from the parts chosen in HintOptions, one per line, separated by carriage
// returns. A legend entry gives its label whatever the options say, and a miss gives an empty
// text.
QString TSChartDane::HintText(const TChartHit& hit) const
{
    QStringList lines;
    auto has = [&](THintOption o) { return HintOptions & WykresBit(o); };
    if (hit.LegendItem > 0)
        return legendLabel(hit.LegendItem);
    if (hit.Series <= 0)
        return QString();
    const int s = hit.Series, pt = hit.Point;
    switch (kind_) {
    case ckPie: case ckDoughnut:
        if (pt <= 0)
            break;
        // A pie shows a single series, so its name would tell nothing; in a doughnut it names the
        // ring.
        if (has(hoSeries) && kind_ == ckDoughnut)
            lines << SeriesName(s);
        if (has(hoPoint))
            lines << PointLabel(pt);
        if (has(hoValue))
            lines << LiczbaTekst(Value(s, pt));
        if (has(hoPercent))
            lines << LiczbaTekst(shareOf(s, pt) / 100.0) + QLatin1Char('%');
        break;
    case ckArea:
        if (pt <= 0)
            break;
        if (has(hoSeries))
            lines << SeriesName(s);
        if (has(hoPoint))
            lines << PointLabel(pt);
        if (has(hoValue))
            lines << LiczbaTekst(Value(s, pt));
        break;
    case ckSArea: case ckS100Area:
        // Hits on stacked areas carry no point, so value and point label cannot be given.
        if (has(hoSeries))
            lines << SeriesName(s);
        break;
    default:
        if (has(hoSeries))
            lines << SeriesName(s);
        // With a single point the bars are told apart by their series, so the point's label is
        // left out.
        if (has(hoPoint) && nPoint_ > 1)
            lines << PointLabel(pt);
        if (has(hoValue))
            lines << LiczbaTekst(Value(s, pt));
        if (has(hoPercent) && (kind_ == ckS100Bar || kind_ == ckS100HBar))
            lines << LiczbaTekst(PointPercent(s, pt)) + QLatin1Char('%');
        break;
    }
    return lines.join(QLatin1Char('\r'));
}
