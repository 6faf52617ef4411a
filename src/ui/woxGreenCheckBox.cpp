/*
 * Draws a two-state box with a glyph and a caption, sizes it to its content and toggles it by
 * mouse or keyboard. Every change of state passes through SetChecked, which repaints, runs OnClick
 * and, for a radio box, clears the sibling radio boxes. Most setters end in resizeOrRepaint, which
 * measures again in automatic size and otherwise just repaints. Measuring and painting share
 * CurrentGlyph, TextFlags and the bold rule, and these must stay in step or the caption will not
 * fit the size worked out for it.
 */
#include "ui/woxGreenCheckBox.h"

#include "core/woxHTML.h"
#include "ui/woxAlign.h"
#include "ui/woxTextDraw.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPointer>

T_WoxCheckBox::T_WoxCheckBox(QWidget* parent) : QWidget(parent)
{
    setFocusPolicy(Qt::StrongFocus);
    resize(98, 20);
}

void T_WoxCheckBox::SetCaption(const QString& value)
{
    if (value == caption_)
        return;
    caption_ = value;
    resizeOrRepaint();
}

void T_WoxCheckBox::LoadCaption(const QString& value)
{
    SetCaption(value.contains(QLatin1Char('<')) ? HtmlToPlainText(value) : value);
}

void T_WoxCheckBox::SetChecked(bool value)
{
    // Setting the state it already has ends here without running OnClick, which also stops
    // handlers that set each other's boxes from going round for ever.
    if (value == checked_)
        return;
    checked_ = value;
    // The tick changes the width only through the bold caption, so the box is measured again just
    // in that case.
    if (boldWhenChecked_ && autoSize_)
        adjustSize2();
    update();
    // The handler may delete this box, for instance by closing its window; the guarded pointer
    // tells, and no member is touched afterwards.
    QPointer<T_WoxCheckBox> self(this);
    if (OnClick)
        OnClick(this);
    if (!self)
        return;
    // Only a box being checked clears its siblings, so the nested calls with false go no further.
    // Each sibling that was checked runs its own OnClick, after the handler of this box.
    if (checked_ && radioButton_ && parentWidget()) {
        for (QObject* o : parentWidget()->children()) {
            auto* other = qobject_cast<T_WoxCheckBox*>(o);
            if (other && other != this && other->radioButton_)
                other->SetChecked(false);
        }
    }
}

void T_WoxCheckBox::SetAutoSize(bool value)
{
    autoSize_ = value;
    if (value)
        adjustSize2();
    update();
}

void T_WoxCheckBox::SetInnerBorder(int value)
{
    innerBorder_ = value;
    resizeOrRepaint();
}

void T_WoxCheckBox::SetGlyphSpacing(int value)
{
    if (value == glyphSpacing_)
        return;
    glyphSpacing_ = value;
    resizeOrRepaint();
}

void T_WoxCheckBox::SetGlyphChecked(TWoxGlyph value)
{
    glyphChecked_ = value;
    resizeOrRepaint();
}

void T_WoxCheckBox::SetGlyphNotChecked(TWoxGlyph value)
{
    glyphNotChecked_ = value;
    resizeOrRepaint();
}

void T_WoxCheckBox::SetSimpleCheckBox(bool value)
{
    if (value == simpleCheckBox_)
        return;
    simpleCheckBox_ = value;
    if (value)
        ApplySimpleGlyphs();
    resizeOrRepaint();
}

void T_WoxCheckBox::SetRadioButton(bool value)
{
    if (value == radioButton_)
        return;
    radioButton_ = value;
    // The circle glyphs are chosen only in simple mode, so a change of the radio setting turns
    // that mode on first.
    if (!simpleCheckBox_) {
        simpleCheckBox_ = true;
        ApplySimpleGlyphs();
    }
    if (radioButton_)
        ApplySimpleGlyphs();
    resizeOrRepaint();
}

void T_WoxCheckBox::ApplySimpleGlyphs()
{
    if (!simpleCheckBox_)
        return;
    // This overwrites glyphs set earlier through SetGlyphChecked and SetGlyphNotChecked; a glyph
    // of one's own has to be set after the mode.
    if (radioButton_) {
        glyphChecked_ = b_Circle_OK;
        glyphNotChecked_ = b_Circle;
    } else {
        glyphChecked_ = b_Check_Yes;
        glyphNotChecked_ = b_Check_No;
    }
}

void T_WoxCheckBox::SetBoldWhenChecked(bool value)
{
    if (value == boldWhenChecked_)
        return;
    boldWhenChecked_ = value;
    resizeOrRepaint();
}

void T_WoxCheckBox::SetTransparent(bool value)
{
    transparent_ = value;
    update();
}

void T_WoxCheckBox::SetWordWrap(bool value)
{
    if (value == wordWrap_)
        return;
    wordWrap_ = value;
    resizeOrRepaint();
}

void T_WoxCheckBox::SetClip(bool value)
{
    if (value == clip_)
        return;
    clip_ = value;
    resizeOrRepaint();
}

void T_WoxCheckBox::SetColor(TColor value)
{
    color_ = value;
    update();
}

bool T_WoxCheckBox::IsActive() const
{
    return focusPolicy() != Qt::NoFocus && isEnabled() && isVisible();
}

TWoxGlyph T_WoxCheckBox::CurrentGlyph() const
{
    // b_None stands for no chosen glyph and falls back to the green switch, which has a separate
    // picture for a disabled box. A chosen glyph is used in both cases.
    const bool enabled = isEnabled();
    if (checked_)
        return glyphChecked_ != b_None ? glyphChecked_ : enabled ? Green_switch_On : Green_switch_On_Disabled;
    return glyphNotChecked_ != b_None ? glyphNotChecked_ : enabled ? Green_switch_Off : Green_switch_Off_Disabled;
}

unsigned T_WoxCheckBox::TextFlags() const
{
    unsigned flags = DT_NOPREFIX | DT_EXPANDTABS;
    flags |= wordWrap_ ? unsigned(DT_WORDBREAK) : unsigned(DT_SINGLELINE);
    // A box that sizes itself makes room for its caption; one of fixed size cuts a long caption
    // with an ellipsis.
    if (!autoSize_)
        flags |= DT_END_ELLIPSIS;
    return flags;
}

void T_WoxCheckBox::resizeOrRepaint()
{
    if (autoSize_)
        adjustSize2();
    update();
}

void T_WoxCheckBox::adjustSize2()
{
    // The flag keeps a call that comes back here during resize() from measuring a second time.
    if (sizing_ || !autoSize_)
        return;
    sizing_ = true;
    const QPoint g = TwoxGly::Instance().GlyphSize(CurrentGlyph());
    // Nothing is shown from this one-pixel image; it merely gives the painter a device on which
    // the text can be measured.
    QImage scratch(1, 1, QImage::Format_ARGB32);
    QPainter p(&scratch);
    QFont f = font();
    f.setBold(boldWhenChecked_ && checked_);
    p.setFont(f);
    QSize area;
    const QWidget* parent = parentWidget();
    const QSize ps = parent ? parent->size() : size();
    const TAlign a = GetAlign(this);
    // The room for the text depends on the docking: a box at the top or bottom keeps its width,
    // one at the left or right its height, and an undocked one may grow to the size of its parent.
    switch (a) {
    case alTop: case alBottom: area = QSize(width(), ps.height()); break;
    case alLeft: case alRight: area = QSize(ps.width(), height()); break;
    case alClient: area = size(); break;
    default: area = ps; break;
    }
    area -= QSize(innerBorder_, innerBorder_);
    QPoint ts;
    if (!caption_.isEmpty())
        DrawTextFlags(p, caption_, QRect(QPoint(0, 0), area.expandedTo(QSize(1, 1))), ts, TextFlags());
    // With a glyph 40 wide, a spacing of 4 and a text of 60 the content is 104; an inner border of
    // 4 on both sides makes the undocked box 112 wide.
    const int cw = g.x() + glyphSpacing_ + ts.x();
    const int ch = std::max(g.y(), ts.y());
    switch (a) {
    case alNone: resize(cw + 2 * innerBorder_, ch + 2 * innerBorder_); break;
    case alTop: case alBottom: resize(width(), ch + 2 * innerBorder_); break;
    case alLeft: case alRight: resize(cw + 2 * innerBorder_, height()); break;
    default: break;
    }
    sizing_ = false;
}

void T_WoxCheckBox::paintEvent(QPaintEvent* event)
{
    QPainter p(this);
    QFont f = font();
    if (boldWhenChecked_ && checked_)
        f.setBold(true);
    p.setFont(f);
    if (!transparent_)
        p.fillRect(event->rect(), ToQColor(color_));
    QRect content = rect().adjusted(innerBorder_, innerBorder_, -innerBorder_, -innerBorder_);
    QSize drawn;
    TwoxGly::Instance().Draw(&p, content.left(), content.top(), true, 0, b_None, CurrentGlyph(), drawn);
    // The caption starts after the glyph as really drawn; when none was drawn it starts at the
    // inner border.
    if (drawn.width() > 0)
        content.setLeft(content.left() + drawn.width() + glyphSpacing_);
    QColor textColour = palette().color(QPalette::WindowText);
    if (!isEnabled())
        textColour = ToQColor(ColorMultiply(FromQColor(textColour), Currency::fromUnits(10500)));
    p.setPen(textColour);
    QPoint size;
    DrawTextHeight(p, caption_, content, size, TextFlags());
    if (hasFocus()) {
        QPen dots(Qt::gray);
        dots.setStyle(Qt::DotLine);
        p.setPen(dots);
        p.setBrush(Qt::NoBrush);
        p.drawRect(content.adjusted(-1, 0, -1, -1));
    }
}

void T_WoxCheckBox::mousePressEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton && !hasFocus() && focusPolicy() != Qt::NoFocus)
        setFocus(Qt::MouseFocusReason);
    QWidget::mousePressEvent(event);
}

void T_WoxCheckBox::mouseReleaseEvent(QMouseEvent* event)
{
    // The toggle waits for the release inside the box, so dragging the pointer off it before
    // letting go changes nothing.
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()))
        SetChecked(!checked_);
    QWidget::mouseReleaseEvent(event);
}

void T_WoxCheckBox::keyPressEvent(QKeyEvent* event)
{
    // The press is only taken, not acted on: the toggle belongs to the release, so a held key does
    // not flip the box over and over.
    if (event->key() == Qt::Key_Space) {
        event->accept();
        return;
    }
    QWidget::keyPressEvent(event);
}

void T_WoxCheckBox::keyReleaseEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Space && !event->isAutoRepeat()) {
        SetChecked(!checked_);
        event->accept();
        return;
    }
    QWidget::keyReleaseEvent(event);
}

void T_WoxCheckBox::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    update();
}

void T_WoxCheckBox::changeEvent(QEvent* event)
{
    // The disabled switch is another glyph and may differ in size, so a change of the enabled
    // state needs measuring as much as a new font does.
    if (event->type() == QEvent::FontChange || event->type() == QEvent::EnabledChange)
        resizeOrRepaint();
    QWidget::changeEvent(event);
}
