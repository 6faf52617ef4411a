#pragma once
// The self-drawn chart without its window: the value matrix, colours, labels and names, the
// layout (title, legend, captions, plot, nice value scale, zero line), the pixel positions of
// every value, the drawing on any QPainter and the hit test of a client point. The control
// TSChart (printing/ui/SChart.h) adds the mouse, the hint and the screen.
#include <QColor>
#include <QFont>
#include <QPolygon>
#include <QRect>
#include <QString>
#include <QStringList>
#include <QVector>
#include <functional>

class QPainter;

enum TCKind { ckLine, ckBar, ckPie, ckArea, ckSBar, ckSArea, ckS100Bar, ckS100Area, ckHBar, ckSHBar, ckS100HBar, ckDoughnut };
enum TCOption { coBarNoGap, coLineShowMarker, coLineStair, coPieShowLabel, coPieShowPercent, coPieShowValue, coRotateBottomLabel };
enum THintOption { hoSeries, hoPoint, hoValue, hoPercent, hoFocus };
enum TAxisOption { aoLabel, aoTick, aoGrid };
enum TLegendAlignment { laLeft, laRight, laTop, laBottom };

// Small sets of the enumerations above, one bit per member.
using TCOptions = unsigned;
using THintOptions = unsigned;
using TAxisOptions = unsigned;
constexpr unsigned WykresBit(int member) { return 1u << member; }

struct TChartHit {
    int Series = 0;
    int Point = 0;
    int LegendItem = 0;
    QRect Rect;
    // a slice's cumulative start and end in hundredths of a percent, for its focus mark
    int ShareFrom = 0, ShareTo = 0;
    // a doughnut slice's ring: Rect is its outer edge, Wnetrze its inner one
    QRect Wnetrze;
    // a stacked area's band, outlined by its focus mark
    QPolygon Obrys;
    bool operator==(const TChartHit& o) const { return Series == o.Series && Point == o.Point && LegendItem == o.LegendItem; }
};

struct TLegend {
    bool Visible = true;
    bool Frame = true;
    QColor Color = QColor(Qt::white);
    TLegendAlignment Alignment = laRight;
};

class TSChartDane {
public:
    TSChartDane();
    virtual ~TSChartDane() = default;

    // ---- data ----
    int NSeries() const { return nSeries_; }
    int NPoint() const { return nPoint_; }
    void SetNSeries(int value);
    void SetNPoint(int value);
    TCKind Kind() const { return kind_; }
    void SetKind(TCKind value);
    bool Horizontal() const { return kind_ == ckHBar || kind_ == ckSHBar || kind_ == ckS100HBar; }
    bool IsPie() const { return kind_ == ckPie || kind_ == ckDoughnut; }
    TCOptions Options() const { return options_; }
    void SetOptions(TCOptions value);
    bool HasOption(TCOption o) const { return options_ & WykresBit(o); }
    THintOptions HintOptions = WykresBit(hoSeries) | WykresBit(hoPoint) | WykresBit(hoValue) | WykresBit(hoPercent) | WykresBit(hoFocus);
    QString Title() const { return title_; }
    void SetTitle(const QString& value);
    QFont TitleFont() const { return titleFont_; }
    void SetTitleFont(const QFont& value);
    QFont ChartFont() const { return font_; }
    void SetChartFont(const QFont& value);
    QString TopCaption() const { return topCaption_; }
    QString LeftCaption() const { return leftCaption_; }
    QString BottomCaption() const { return bottomCaption_; }
    void SetTopCaption(const QString& value);
    void SetLeftCaption(const QString& value);
    void SetBottomCaption(const QString& value);
    int BorderWidth() const { return borderWidth_; }
    void SetBorderWidth(int value);
    QColor ForeColor = QColor(Qt::black), BackColor = QColor(Qt::white), GridColor = QColor(160, 160, 160),
           WallColor = QColor(240, 240, 240);
    bool Chart3D() const { return chart3D_; }
    void SetChart3D(bool value);
    int LineWidth() const { return lineWidth_; }
    void SetLineWidth(int value);
    int Percent3D() const { return percent3D_; }
    void SetPercent3D(int value);
    TAxisOptions XAxis() const { return xAxis_; }
    TAxisOptions YAxis() const { return yAxis_; }
    void SetXAxis(TAxisOptions value);
    void SetYAxis(TAxisOptions value);
    const TLegend& Legend() const { return legend_; }
    void SetLegend(const TLegend& value);

    void SetValue(int series, int point, double value);
    double Value(int series, int point) const;
    void SetColor(int index, const QColor& colour);
    QColor Color(int index) const;
    void SetPointLabel(int point, const QString& text);
    void SetSeriesName(int series, const QString& text);
    QString SeriesName(int n) const;
    QString PointLabel(int n) const;
    double PointPercent(int series, int point) const;
    void BeginUpdate() { paintingEnabled_ = false; }
    void EndUpdate();
    bool PaintingEnabled() const { return paintingEnabled_; }

    // ---- layout and drawing ----
    // Rewrites both sides to a round scale and gives its number of divisions.
    static int NiceScale(double& minExtent, double& max);
    void Recalculate(int width, int height);
    void DrawChart(QPainter& p);
    TChartHit HitTest(int x, int y) const;
    QString HintText(const TChartHit& hit) const;
    QString PieLabelText(int series, int point) const;
    static QString FitText(const QFontMetrics& fm, const QString& text, int width);
    static QColor DarkenColor(const QColor& c);
    // Pies: a share in hundredths of a percent as a screen angle (0 % straight up, clockwise),
    // a direction of that angle (halved vertically in 3D), the angle of a point from the centre.
    static double ShareToAngle(int share);
    QPoint PieDirection(int length, double angle) const;
    double AngleOf(int x, int y, const QPoint& centre) const;
    // Numbers as the chart writes them: shortest general form, decimal comma.
    static QString LiczbaTekst(double v);

    // Layout results, public for the drawing and the tests.
    QRect Area, Plot, LegendRect;
    double Max = 0, MinExtent = 0;
    int Divisions = 4;
    int Depth = 0;      // 3D depth in pixels
    int Zero = 0;       // zero line: y for vertical kinds, x for horizontal ones
    int LegendColumns = 1, LegendTextWidth = 0;
    int LabelWidth = 0, LabelHeight = 0;
    QPoint TitlePos, TopCaptionPos, LeftCaptionPos, BottomCaptionPos;
    int RecalcLevel = 1;
    double Step() const { return Divisions > 0 ? (MinExtent + Max) / Divisions : 0; }
    // the pixel cache
    QVector<qint16> Cache;
    int Position(int series, int point) const;

protected:
    // every change reaches the screen through here; the control repaints
    virtual void UpdateChart(bool recalc);
    void full();
    std::function<void()> OnChange;

private:
    void reallocate(int oldSeries, int oldPoints);
    int pointIndex(int s, int p) const { return (s - 1) * nPoint_ + p; }
    void layout(int width, int height);
    void computeRange();
    void computePercents();
    void positions();
    int categoryCount() const;
    int legendCount() const { return IsPie() ? nPoint_ : nSeries_; }
    QString legendLabel(int i) const { return IsPie() ? PointLabel(i) : SeriesName(i); }
    void drawTexts(QPainter& p);
    void drawLegend(QPainter* p, int x, int y, TChartHit* hit) const;
    void drawWall(QPainter& p);
    void drawAxes(QPainter& p);
    bool series(QPainter* p, int x, int y, TChartHit* hit) const;
    // One bar or stacked segment between its corners: hit-tested (in 3D by its box outline) or
    // drawn flat in 2D and as a box with the named faces in 3D.
    bool barSegment(QPainter* p, int hx, int hy, TChartHit* hit, int s, int pt, const QRect& r, int e, bool top, bool side) const;
    bool bars(QPainter* p, int x, int y, TChartHit* hit) const;
    bool hbars(QPainter* p, int x, int y, TChartHit* hit) const;
    bool stackedBars(QPainter* p, int x, int y, TChartHit* hit) const;
    bool stackedHBars(QPainter* p, int x, int y, TChartHit* hit) const;
    bool lines(QPainter* p, int x, int y, TChartHit* hit) const;
    bool areas(QPainter* p, int x, int y, TChartHit* hit) const;
    bool stackedAreas(QPainter* p, int x, int y, TChartHit* hit) const;
    bool pies(QPainter* p, int x, int y, TChartHit* hit) const;
    void pieSide(QPainter& p, int e) const;
    void holeWall(QPainter& p, const QRect& hole, int e) const;
    // how far back series s lies in 3D, the depth of a line's ribbon, the line of a series as drawn
    int seriesBack(int s) const;
    int ribbonDepth() const;
    QPolygon seriesLine(int s) const;
    int pointX(int p) const;
    int shareOf(int series, int point) const;
    QRect doughnutRing(int n, int N) const;
    int textHeight() const;
    QString shownTitle(int width) const;

    int nSeries_ = 0, nPoint_ = 0;
    TCKind kind_ = ckBar;
    TCOptions options_ = WykresBit(coLineShowMarker);
    QString title_, topCaption_, leftCaption_, bottomCaption_;
    QFont titleFont_, font_;
    int borderWidth_ = 10;
    bool chart3D_ = true;
    int lineWidth_ = 1;
    int percent3D_ = 27;
    TAxisOptions xAxis_ = WykresBit(aoLabel) | WykresBit(aoTick);
    TAxisOptions yAxis_ = WykresBit(aoLabel) | WykresBit(aoTick) | WykresBit(aoGrid);
    TLegend legend_;
    QVector<double> values_;
    QVector<int> percents_;   // shares in hundredths of a percent, for the 100 % kinds
    QVector<QColor> colours_;
    QStringList pointLabels_, seriesNames_;
    bool paintingEnabled_ = true;
    int width_ = 0, height_ = 0;
};
