#pragma once
// The chart control: the self-drawn chart of printing/SChartUklad.h on a form, painted through
// an off-screen picture, with a hover hint, a focus mark drawn as a raster XOR and a click that
// names the series, point or legend item under the mouse.
#include "printing/SChartUklad.h"
#include "ui/woxRAL.h"

#include <QPointer>
#include <QWidget>
#include <functional>

class QLabel;

class TSChart : public QWidget, public TSChartDane {
    Q_OBJECT
public:
    explicit TSChart(QWidget* parent = nullptr);
    ~TSChart() override;

    bool BufferedDisplay = true;
    // The buffered picture smoothed before it reaches the screen, and the reach of the filter (1..5).
    bool BitmapResample() const { return bitmapResample_; }
    void SetBitmapResample(bool value);
    int BitmapSampler() const { return bitmapSampler_; }
    void SetBitmapSampler(int value);
    // without it there is no hover tracking and no hint; clicks are still reported
    bool ShowHint = true;
    std::function<void(TSChart*, int ASeries, int APoint, int ALegend, QString& Hint)> OnGetHint;
    std::function<void(TSChart*, int ASeries, int APoint, int ALegend)> OnClick;
    std::function<void(TSChart*)> OnChartChange;

    // The chart as a picture of the control's size, as the screen gets it: smoothed with
    // BitmapResample, unless Surowy asks for the picture as drawn.
    QImage Obraz(bool Surowy = false);
    const TChartHit& Hover() const { return hover_; }
    QString HintWindowText() const;
    void HideHintWindow();

protected:
    void UpdateChart(bool recalc) override;
    void paintEvent(QPaintEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;
    void mouseMoveEvent(QMouseEvent* e) override;
    void mousePressEvent(QMouseEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;
    void leaveEvent(QEvent* e) override;

private:
    void trackHover(const QPoint& pos, const QPoint& global);
    void showHintWindow(const QString& text, const QPoint& global);
    void drawFocus(QPainter& p, const TChartHit& hit);

    TChartHit hover_;
    QPointer<QLabel> hint_;
    bool justRecalculated_ = false;
    bool leftDown_ = false;
    bool bitmapResample_ = true;
    int bitmapSampler_ = 3;
};

// The palette menu's view of a chart control.
class TSChartPaleta : public TWoxPaletteChart {
public:
    explicit TSChartPaleta(TSChart* chart) : chart_(chart) {}
    int NSeries() const override { return chart_ ? chart_->NSeries() : 0; }
    int NPoint() const override { return chart_ ? chart_->NPoint() : 0; }
    void SetSeriesColor(int index, TColor color) override;
    void SetForeColor(TColor color) override;
    bool IsUpdating() const override { return chart_ && !chart_->PaintingEnabled(); }
    void BeginUpdate() override;
    void EndUpdate() override;

private:
    QPointer<TSChart> chart_;
};
