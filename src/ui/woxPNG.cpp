/*
 * Sizes a widget to its picture and paints the picture inside it. AdjustSize works from the
 * picture towards the widget, while TargetRect works back from the widget's actual size to the
 * rectangle that paintEvent fills, since a parent's alignment may have imposed another size.
 */
#include "ui/woxPNG.h"
#include "ui/woxResample.h"

#include <QImage>
#include <QPainter>

TwoxPNG::TwoxPNG(QWidget* parent) : QWidget(parent)
{
    resize(45, 45);
    setAttribute(Qt::WA_TranslucentBackground);
}

void TwoxPNG::SetPNG(const QImage& image)
{
    png_ = image;
    AdjustSize();
    update();
}

void TwoxPNG::AdjustSize()
{
    int w = 0, h = 0;
    if (autoSize_ && !png_.isNull()) {
        w = png_.width() + 2 * innerBorder_;
        h = png_.height() + 2 * innerBorder_;
    }
    if (maxWidth_ > 0)
        w = std::min(w, maxWidth_);
    if (maxHeight_ > 0)
        h = std::min(h, maxHeight_);
    // With automatic sizing off, or no picture, both sizes are still zero here and the widget
    // keeps its size.
    if (w < 1 || h < 1)
        return;
    const TAlign a = GetAlign(this);
    switch (a) {
    // An aligned widget sets only its free dimension; the other belongs to the parent's alignment,
    // which is rerun below so that the neighbours move too.
    case alTop:
    case alBottom:
        resize(width(), h);
        break;
    case alLeft:
    case alRight:
        resize(w, height());
        break;
    case alClient:
        break;
    default:
        resize(w, h);
    }
    if (parentWidget() && a != alNone)
        RealignChildren(parentWidget());
}

QRect TwoxPNG::TargetRect() const
{
    if (png_.isNull())
        return {};
    int aw = width(), ah = height();
    if (maxWidth_ > 0 && maxHeight_ > 0 && (aw > maxWidth_ || ah > maxHeight_)) {
        switch (GetAlign(this)) {
        case alTop: case alBottom: ah = std::min(ah, maxHeight_); break;
        case alLeft: case alRight: aw = std::min(aw, maxWidth_); break;
        case alClient: aw = std::min(aw, maxWidth_); ah = std::min(ah, maxHeight_); break;
        default: aw = maxWidth_; ah = maxHeight_; break;
        }
    }
    const int roomW = aw - 2 * innerBorder_, roomH = ah - 2 * innerBorder_;
    int w = png_.width(), h = png_.height();
    // The other side follows in proportion: a 100 by 50 picture in a room 76 wide becomes 76 by
    // 38. The 64-bit product keeps large pictures from overflowing.
    if (roomW < w) {
        w = roomW;
        h = int(qint64(png_.height()) * roomW / png_.width());
    } else if (roomH < h) {
        h = roomH;
        w = int(qint64(png_.width()) * roomH / png_.height());
    }
    int x = innerBorder_, y = innerBorder_;
    if (alignment_ == paRight)
        x = width() - innerBorder_ - w;
    else if (alignment_ == paCenter)
        x = (width() - w) / 2;
    if (alignVert_ == pvBottom)
        y = height() - innerBorder_ - h;
    else if (alignVert_ == pvCenter)
        y = (height() - h) / 2;
    return QRect(x, y, w, h);
}

void TwoxPNG::paintEvent(QPaintEvent*)
{
    if (png_.isNull())
        return;
    QPainter p(this);
    const QRect target = TargetRect();
    // At full size the picture is drawn as it is, without the cost of resampling.
    if (target.size() == png_.size()) {
        p.drawImage(target.topLeft(), png_);
        return;
    }
    // A picture drawn smaller is first put on a transparent bitmap of its own size, then reduced
    // with the Mitchell–Netravali filter over three pixels.
    QImage own(png_.size(), QImage::Format_ARGB32);
    own.fill(Qt::transparent);
    {
        QPainter op(&own);
        op.drawImage(0, 0, png_);
    }
    p.drawImage(target.topLeft(), ResampleBitmap(own, target.size(), MitchellFilter, 3));
}
