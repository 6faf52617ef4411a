/*
 * Paints plain panels with a fill and optional edge lines, and on top of them a base panel with a
 * rounded frame and its own layout. Both paint events go through paintPanel, and the base panel
 * then adds its frame. Setters store a value and ask for a repaint, while those that alter the
 * frame's presence or width also ask for a new layout. Resizing the base panel leads through
 * Realign to UpdateLayout.
 */
#include "ui/woxPanel.h"

#include "ui/woxForm.h"

#include <QCoreApplication>
#include <QKeyEvent>
#include <QPainter>
#include <QPaintEvent>

TwoxPanel::TwoxPanel(QWidget* parent) : QWidget(parent)
{
    // The panel does not promise to cover its whole area, since paintPanel may skip the fill, so
    // Qt has to prepare what lies behind it.
    setAttribute(Qt::WA_OpaquePaintEvent, false);
}

void TwoxPanel::SetUpLine(bool value)
{
    if (upLine_ != value) {
        upLine_ = value;
        update();
    }
}

void TwoxPanel::SetDownLine(bool value)
{
    if (downLine_ != value) {
        downLine_ = value;
        update();
    }
}

void TwoxPanel::SetLineColor(TColor value)
{
    lineColor_ = value;
    update();
}

void TwoxPanel::SetLineStyle(Qt::PenStyle value)
{
    lineStyle_ = value;
    update();
}

void TwoxPanel::SetBorderRadius(int value)
{
    borderRadius_ = value;
    update();
}

// With the parent's colour in use, the question climbs through panels until one has its own
// colour, or ends at another kind of widget, whose palette background is taken. Without a parent
// the panel's own colour is the answer.
TColor TwoxPanel::Color() const
{
    if (parentColor_) {
        if (auto* p = qobject_cast<TwoxPanel*>(parentWidget()))
            return p->Color();
        if (parentWidget())
            return FromQColor(parentWidget()->palette().color(parentWidget()->backgroundRole()));
    }
    return color_;
}

// Setting a colour ends the use of the parent's. SetParentColor(true) does not erase it, so it
// returns when that is switched off again.
void TwoxPanel::SetColor(TColor value)
{
    color_ = value;
    parentColor_ = false;
    update();
}

void TwoxPanel::SetParentColor(bool value)
{
    parentColor_ = value;
    update();
}

// c_Nieznany is ignored and leaves the present colour, as in the setters for line and font colour.
void TwoxPanel::SetwoxColor(TwoxColor value)
{
    if (value != c_Nieznany)
        SetColor(WoxColorToColor(value));
}

void TwoxPanel::SetwoxLineColor(TwoxColor value)
{
    if (value != c_Nieznany)
        SetLineColor(WoxColorToColor(value));
}

TwoxColor TwoxPanel::woxFontColor() const
{
    return ColorToWoxColor(FromQColor(palette().color(QPalette::WindowText)));
}

void TwoxPanel::SetwoxFontColor(TwoxColor value)
{
    if (value == c_Nieznany)
        return;
    // Works on a copy of the palette and changes one role, so the other colours of the panel stay.
    QPalette pal = palette();
    pal.setColor(QPalette::WindowText, ToQColor(WoxColorToColor(value)));
    setPalette(pal);
}

// A negative width counts as 0, so -3 gives no padding.
void TwoxPanel::SetBorderWidth(int value)
{
    borderWidth_ = std::max(0, value);
    SetDockPadding(this, borderWidth_);
}

// A label switches on the rounded outline in paintPanel and resets the line to solid grey,
// replacing an earlier style and colour. Null removes the outline but does not bring the former
// line back.
void TwoxPanel::SetDropDownLabel(QWidget* label)
{
    dropDownLabel_ = label;
    if (label) {
        lineStyle_ = Qt::SolidLine;
        lineColor_ = clGray;
    }
    update();
}

void TwoxPanel::paintPanel(QPainter& painter)
{
    const QColor fill = ToQColor(Color());
    // A colour with no valid QColor leaves the background unpainted, so whatever is behind shows
    // through.
    if (fill.isValid())
        painter.fillRect(rect(), fill);
    const QPen pen(ToQColor(lineColor_), 1, lineStyle_);
    painter.setPen(pen);
    if (upLine_)
        painter.drawLine(0, 0, width(), 0);
    if (downLine_)
        painter.drawLine(0, height() - 1, width(), height() - 1);
    if (dropDownLabel_) {
        painter.setBrush(Qt::NoBrush);
        // A pen 1 pixel wide draws one pixel beyond the rectangle's size, hence the - 1: a panel
        // 100 wide is outlined from 0 to 99. The stored radius is halved, so 10 gives corners of
        // 5.
        painter.drawRoundedRect(QRect(0, 0, width() - 1, height() - 1), borderRadius_ / 2.0, borderRadius_ / 2.0);
    }
}

void TwoxPanel::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    paintPanel(painter);
}

TWoxBasePanel::TWoxBasePanel(QWidget* parent) : TwoxPanel(parent)
{
    resize(297, 137);
}

void TWoxBasePanel::SetBordered(bool value)
{
    if (setField(bordered_, value))
        DesignRelayout();
}

void TWoxBasePanel::SetFrameWidth(int value)
{
    if (setField(frameWidth_, value))
        DesignRelayout();
}

// The result of setField is not used for the colours and the radius, since they do not move
// anything and need no new layout.
void TWoxBasePanel::SetBorderColor(TColor value) { setField(borderColor_, value); }
void TWoxBasePanel::SetBorderPusteColor(TColor value) { setField(borderPusteColor_, value); }
void TWoxBasePanel::SetBorderNiepelneColor(TColor value) { setField(borderNiepelneColor_, value); }
void TWoxBasePanel::SetFrameRadius(int value) { setField(frameRadius_, value); }

// Sends a key press to the panel as if it had been typed. sendEvent returns only after delivery,
// so the event can live on the stack.
void TWoxBasePanel::HandleKeyDown(int key, Qt::KeyboardModifiers shift)
{
    QKeyEvent press(QEvent::KeyPress, key, shift);
    QCoreApplication::sendEvent(this, &press);
}

// Looks at the direct parent only, so a panel nested in another widget gets null.
TwoxForm* TWoxBasePanel::OwnerForm() const
{
    return qobject_cast<TwoxForm*>(parent());
}

// Does nothing until the panel has a parent. After that it repaints whether or not the layout
// succeeded.
void TWoxBasePanel::Realign()
{
    if (!parentWidget())
        return;
    try {
        UpdateLayout();
    } catch (...) {
        // a panel that cannot lay itself out keeps its old layout
    }
    update();
}

void TWoxBasePanel::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    paintPanel(painter);
    if (!bordered_)
        return;
    // An empty panel takes its special colour only if one is set; with clNone it keeps the
    // ordinary border colour.
    const TColor frame = (IsEmpty() && borderPusteColor_ != clNone) ? borderPusteColor_ : borderColor_;
    painter.setRenderHint(QPainter::Antialiasing, true);
    painter.setPen(QPen(ToQColor(frame), 1));
    painter.setBrush(Qt::NoBrush);
    // The extra half pixel puts the thin line on pixel centres, so smoothing does not blur it over
    // two. With a width of 100 and frameWidth_ 4 the frame runs from 4.5 to 95.5, leaving 4 pixels
    // free on both sides.
    const QRectF r = QRectF(rect()).adjusted(frameWidth_ + 0.5, frameWidth_ + 0.5, -frameWidth_ - 0.5, -frameWidth_ - 0.5);
    painter.drawRoundedRect(r, frameRadius_ / 2.0, frameRadius_ / 2.0);
}

void TWoxBasePanel::resizeEvent(QResizeEvent* event)
{
    TwoxPanel::resizeEvent(event);
    Realign();
}

void TWoxBasePanel::changeEvent(QEvent* event)
{
    // Enabling or disabling the panel is left to the descendants: the children stay usable.
    TwoxPanel::changeEvent(event);
}
