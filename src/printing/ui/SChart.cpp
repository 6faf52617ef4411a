#include "printing/ui/SChart.h"

#include "ui/woxResample.h"

#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <cmath>

TSChart::TSChart(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("ch"));
    resize(320, 220);
    setMouseTracking(true);
    setAttribute(Qt::WA_OpaquePaintEvent);
    OnChange = [this] {
        if (OnChartChange)
            OnChartChange(this);
    };
}

TSChart::~TSChart() { HideHintWindow(); }

void TSChart::UpdateChart(bool recalc)
{
    if (recalc && RecalcLevel != 0 && PaintingEnabled()) {
        HideHintWindow();
        hover_ = TChartHit();
        justRecalculated_ = true;
    }
    TSChartDane::UpdateChart(recalc && width() > 0 && height() > 0);
    update();
}

void TSChart::SetBitmapResample(bool value)
{
    bitmapResample_ = value;
    update();
}

void TSChart::SetBitmapSampler(int value)
{
    if (value < 1 || value > 5)
        return;
    bitmapSampler_ = value;
    update();
}

QImage TSChart::Obraz(bool Surowy)
{
    QImage img(size(), QImage::Format_RGB32);
    img.fill(BackColor);
    if (!PaintingEnabled())
        return img;
    if (RecalcLevel != 0 || Plot.isNull()) {
        RecalcLevel = RecalcLevel ? RecalcLevel : 1;
        Recalculate(width(), height());
    }
    QPainter p(&img);
    p.setFont(ChartFont());
    DrawChart(p);
    p.end();
    if (Surowy || !bitmapResample_)
        return img;
    return ResampleBitmap(img, img.size(), MitchellFilter, bitmapSampler_).convertToFormat(QImage::Format_RGB32);
}

void TSChart::paintEvent(QPaintEvent*)
{
    if (!PaintingEnabled())
        return;
    QPainter p(this);
    if (BufferedDisplay) {
        p.drawImage(0, 0, Obraz());
    } else {
        if (RecalcLevel != 0)
            Recalculate(width(), height());
        DrawChart(p);
    }
    if (hover_.Series > 0 || hover_.LegendItem > 0)
        drawFocus(p, hover_);
}

void TSChart::resizeEvent(QResizeEvent* e)
{
    QWidget::resizeEvent(e);
    RecalcLevel = 1;
    justRecalculated_ = true;
}

void TSChart::drawFocus(QPainter& p, const TChartHit& hit)
{
    if (!(HintOptions & WykresBit(hoFocus)))
        return;
    // drawn as XOR of the picture, so that drawing it again would take it away
    p.save();
    p.setCompositionMode(QPainter::RasterOp_SourceXorDestination);
    const QColor c(~ForeColor.rgb() & 0xFFFFFF);
    p.setPen(c);
    p.setBrush(Qt::NoBrush);
    if (hit.LegendItem > 0) {
        p.drawRect(hit.Rect);
    } else if (!hit.Obrys.isEmpty()) {
        p.drawPolygon(hit.Obrys);
    } else if ((Kind() == ckLine || Kind() == ckArea) && hit.Point > 0) {
        p.fillRect(hit.Rect, c);
    } else if (IsPie() && !hit.Wnetrze.isNull()) {
        // a doughnut's slice is outlined on its own ring, not as a slice of the whole pie
        const double start = 90 - hit.ShareFrom * 0.036, kat = -(hit.ShareTo - hit.ShareFrom) * 0.036;
        QPainterPath obrys;
        obrys.arcMoveTo(QRectF(hit.Rect), start);
        obrys.arcTo(QRectF(hit.Rect), start, kat);
        obrys.arcTo(QRectF(hit.Wnetrze), start + kat, -kat);
        obrys.closeSubpath();
        p.drawPath(obrys);
    } else if (IsPie()) {
        const int from = hit.ShareFrom, to = hit.ShareTo;
        p.drawPie(Plot, int(std::lrint(16 * (90 - from * 0.036))), -int(std::lrint(16 * (to - from) * 0.036)));
    } else {
        p.drawRect(hit.Rect);
    }
    p.restore();
}

QString TSChart::HintWindowText() const { return hint_ ? hint_->text() : QString(); }

void TSChart::HideHintWindow()
{
    if (hint_)
        delete hint_.data();
}

void TSChart::showHintWindow(const QString& text, const QPoint& global)
{
    HideHintWindow();
    auto* w = new QLabel(this, Qt::ToolTip | Qt::FramelessWindowHint);
    w->setObjectName(QStringLiteral("hint"));
    // the mouse passes through the hint to the chart below
    w->setAttribute(Qt::WA_TransparentForMouseEvents);
    w->setAttribute(Qt::WA_ShowWithoutActivating);
    QFont f(QStringLiteral("Tahoma"));
    f.setPixelSize(11);
    w->setFont(f);
    w->setStyleSheet(QStringLiteral("QLabel { background: palette(tooltip-base); border: 1px solid gray; }"));
    w->setText(QString(text).replace(QLatin1Char('\r'), QLatin1Char('\n')));
    const QSize s = w->fontMetrics().boundingRect(QRect(0, 0, 2000, 2000), Qt::AlignLeft, w->text()).size() + QSize(6, 2);
    w->resize(s);
    w->move(global.x(), global.y() - s.height());
    w->show();
    hint_ = w;
}

void TSChart::trackHover(const QPoint& pos, const QPoint& global)
{
    if (justRecalculated_) {
        justRecalculated_ = false;
        return;
    }
    if (leftDown_)
        return;
    const TChartHit hit = HitTest(pos.x(), pos.y());
    if (hit == hover_)
        return;
    HideHintWindow();
    hover_ = hit;
    update();
    QString text = HintText(hit);
    if (OnGetHint)
        OnGetHint(this, hit.Series, hit.Point, hit.LegendItem, text);
    if (!text.isEmpty())
        showHintWindow(text, global);
}

void TSChart::mouseMoveEvent(QMouseEvent* e)
{
    if (ShowHint)
        trackHover(e->position().toPoint(), e->globalPosition().toPoint());
    QWidget::mouseMoveEvent(e);
}

void TSChart::mousePressEvent(QMouseEvent* e)
{
    if (e->button() == Qt::LeftButton) {
        HideHintWindow();
        if (!ShowHint)
            hover_ = HitTest(int(e->position().x()), int(e->position().y()));
        leftDown_ = true;
    }
    QWidget::mousePressEvent(e);
}

void TSChart::mouseReleaseEvent(QMouseEvent* e)
{
    if (e->button() == Qt::LeftButton && leftDown_) {
        leftDown_ = false;
        const TChartHit hit = HitTest(int(e->position().x()), int(e->position().y()));
        // a press and a release on different items is no click
        if (hit == hover_ && (hit.Series > 0 || hit.Point > 0 || hit.LegendItem > 0) && OnClick)
            OnClick(this, hit.Series, hit.Point, hit.LegendItem);
        hover_ = TChartHit();
        update();
    }
    QWidget::mouseReleaseEvent(e);
}

void TSChart::leaveEvent(QEvent* e)
{
    HideHintWindow();
    hover_ = TChartHit();
    update();
    QWidget::leaveEvent(e);
}

void TSChartPaleta::SetSeriesColor(int index, TColor color)
{
    if (chart_)
        chart_->SetColor(index, ToQColor(color));
}

void TSChartPaleta::SetForeColor(TColor color)
{
    if (!chart_)
        return;
    chart_->ForeColor = ToQColor(color);
    chart_->update();
}

void TSChartPaleta::BeginUpdate()
{
    if (chart_)
        chart_->BeginUpdate();
}

void TSChartPaleta::EndUpdate()
{
    if (chart_)
        chart_->EndUpdate();
}
