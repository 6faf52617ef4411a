/*
 * Acts as a draggable splitter and, if asked, as a progress bar. The splitter's kind is not
 * stored: Typ derives it from the docking side and the cursor, and SetTyp changes those two. A
 * press remembers the neighbour and its size, each move resizes it from that starting size, and
 * the release ends the drag. Painting takes the bar's extent from ProgressRect.
 */
#include "ui/woxSeparator.h"

#include "core/woxKwoty.h"

#include <QMouseEvent>
#include <QPainter>
#include <cmath>


TwoxSeparator::TwoxSeparator(QWidget* parent) : QWidget(parent)
{
    resize(8, 8);
    move(1024, 0);
    ::SetAlign(this, alLeft);
    setCursor(Qt::SizeHorCursor);
}

// Side and cursor must agree. Setting another cursor on the widget therefore turns it into
// sepZaden, and presses no longer start a drag.
TTypSeparatora TwoxSeparator::Typ() const
{
    TTypSeparatora t;
    Qt::CursorShape expected;
    switch (GetAlign(this)) {
    case alTop: t = sepTop; expected = Qt::SizeVerCursor; break;
    case alBottom: t = sepBottom; expected = Qt::SizeVerCursor; break;
    case alLeft: t = sepLeft; expected = Qt::SizeHorCursor; break;
    case alRight: t = sepRight; expected = Qt::SizeHorCursor; break;
    default: return sepZaden;
    }
    return cursor().shape() == expected ? t : sepZaden;
}

// The thickness goes to 8 only when the separator was not already docked along the same axis; a
// switch from left to right keeps its current width.
void TwoxSeparator::SetTyp(TTypSeparatora value)
{
    if (value == Typ())
        return;
    const TAlign was = GetAlign(this);
    const bool wasSide = was == alLeft || was == alRight;
    const bool wasEdge = was == alTop || was == alBottom;
    switch (value) {
    case sepLeft:
    case sepRight:
        if (!wasSide)
            resize(8, height());
        ::SetAlign(this, value == sepLeft ? alLeft : alRight);
        setCursor(Qt::SizeHorCursor);
        break;
    case sepTop:
    case sepBottom:
        if (!wasEdge)
            resize(width(), 8);
        ::SetAlign(this, value == sepTop ? alTop : alBottom);
        setCursor(Qt::SizeVerCursor);
        break;
    // The docking side stays as it is; the arrow cursor alone makes Typ answer sepZaden.
    case sepZaden:
        setCursor(Qt::ArrowCursor);
        break;
    }
}

void TwoxSeparator::SetColor(TColor value)
{
    if (color_ == value)
        return;
    color_ = value;
    parentColor_ = false;
    update();
}

void TwoxSeparator::SetParentColor(bool value)
{
    parentColor_ = value;
    if (value && parentWidget())
        SetColor(FromQColor(parentWidget()->palette().color(parentWidget()->backgroundRole())));
}

void TwoxSeparator::SetProgressBar(bool value) { if (progressBar_ != value) { progressBar_ = value; update(); } }
void TwoxSeparator::SetProgressColor(TColor value) { if (progressColor_ != value) { progressColor_ = value; update(); } }
void TwoxSeparator::SetProgressPreColor(TColor value) { if (progressPreColor_ != value) { progressPreColor_ = value; update(); } }
void TwoxSeparator::SetProgressRadius(int value) { if (progressRadius_ != value) { progressRadius_ = value; update(); } }
void TwoxSeparator::SetProgressReverse(bool value) { if (progressReverse_ != value) { progressReverse_ = value; update(); } }

void TwoxSeparator::SetProgress(int value)
{
    // Values outside 0 to 100 are ignored, not clamped, so ProgressRect can rely on a percentage.
    if (value < 0 || value > 100 || value == progress_)
        return;
    progress_ = value;
}

// At progress 25 and width 200 the normal bar covers x 0 to 49. The reversed one covers the
// remaining 75 percent, from x 50 to the right edge, and so shrinks as progress grows.
QRect TwoxSeparator::ProgressRect() const
{
    const int w = width();
    if (!progressReverse_)
        return QRect(0, 0, int(RoundHalfUp(w * progress_ / 100.0)), height());
    const int left = w - int(RoundHalfUp((100 - progress_) * w / 100.0));
    return QRect(left, 0, w - left, height());
}

void TwoxSeparator::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    if (color_ != clNone)
        p.fillRect(rect(), ToQColor(color_));
    if (!progressBar_)
        return;
    p.setRenderHint(QPainter::Antialiasing, true);
    p.setPen(Qt::NoPen);
    p.setBrush(ToQColor(progressPreColor_));
    // The whole area gets the pre-colour first and the bar is drawn over it. Halving makes
    // progressRadius_ act as a corner diameter: 4 gives a radius of 2.
    p.drawRoundedRect(rect(), progressRadius_ / 2.0, progressRadius_ / 2.0);
    p.setBrush(ToQColor(progressColor_));
    p.drawRoundedRect(ProgressRect(), progressRadius_ / 2.0, progressRadius_ / 2.0);
}

QWidget* TwoxSeparator::neighbour() const
{
    // The control docked just before the separator on the same side.
    const TAlign mine = GetAlign(this);
    QWidget* found = nullptr;
    if (!parentWidget())
        return nullptr;
    // Goes by the order of the parent's child list, not by screen position: the last visible match
    // before the separator wins.
    for (QWidget* c : parentWidget()->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly)) {
        if (c == this)
            break;
        if (GetAlign(c) == mine && c->isVisible())
            found = c;
    }
    return found;
}

void TwoxSeparator::mousePressEvent(QMouseEvent* event)
{
    if (Typ() == sepZaden || !isEnabled())
        return;
    dragged_ = neighbour();
    if (!dragged_)
        return;
    // Screen coordinates are needed because the separator itself moves during the drag, which
    // would shift local ones.
    dragStart_ = event->globalPosition().toPoint();
    startSize_ = (Typ() == sepLeft || Typ() == sepRight) ? dragged_->width() : dragged_->height();
}

void TwoxSeparator::mouseMoveEvent(QMouseEvent* event)
{
    if (!dragged_ || startSize_ < 0)
        return;
    // Measured from the press, so steps do not add up rounding or clamping. Starting at 200 and
    // moving 30 to the right gives 230 for sepLeft and 170 for sepRight, whose neighbour grows
    // leftwards.
    const QPoint d = event->globalPosition().toPoint() - dragStart_;
    switch (Typ()) {
    case sepLeft: dragged_->resize(std::max(0, startSize_ + d.x()), dragged_->height()); break;
    case sepRight: dragged_->resize(std::max(0, startSize_ - d.x()), dragged_->height()); break;
    case sepTop: dragged_->resize(dragged_->width(), std::max(0, startSize_ + d.y())); break;
    case sepBottom: dragged_->resize(dragged_->width(), std::max(0, startSize_ - d.y())); break;
    default: break;
    }
    RealignChildren(parentWidget());
}

void TwoxSeparator::mouseReleaseEvent(QMouseEvent*)
{
    // A null neighbour and a size of -1 mean no drag; mouseMoveEvent checks both.
    dragged_ = nullptr;
    startSize_ = -1;
}
