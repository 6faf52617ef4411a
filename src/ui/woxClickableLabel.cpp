/*
 * Draws a label that can also act as a button or open a menu or panel, and that sizes itself to
 * its content. Setters that alter the layout mostly end in AdjustBounds, which measures picture
 * and text through GetPreferredSize, adds the paddings and resizes. PaintTo measures again with
 * the same helpers, so a change to the spacing has to be made on both sides. The mouse events keep
 * the pressed and hot flags and hand a completed click to Click. The two free functions at the end
 * build ready-made labels for editors and bars.
 */
#include "ui/woxClickableLabel.h"

#include "core/woxHTML.h"
#include "core/woxKwoty.h"
#include "ui/woxHandlers.h"
#include "ui/woxMessageBox.h"
#include "ui/woxPanel.h"

#include <QBoxLayout>
#include <QEnterEvent>
#include <QFontMetrics>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QTimer>

namespace {

QColor labelParentColour(const QWidget* w)
{
    // White is used when there is no parent to take a background from.
    if (const QWidget* p = w->parentWidget())
        return p->palette().color(p->backgroundRole());
    return Qt::white;
}

} // namespace

T_woxLabel::T_woxLabel(QWidget* parent) : QWidget(parent)
{
    setAttribute(Qt::WA_Hover, true);
    resize(15, 16);
}

T_woxLabel::~T_woxLabel() = default;

QString T_woxLabel::Caption() const
{
    // Works on a copy, so caption_ keeps its markup and bars for RawCaption. Measuring and drawing
    // use this result, in which "a|b" has become "a b".
    QString text = caption_;
    if (text.contains(QLatin1Char('<')))
        text = HtmlToPlainText(text);
    if (text.contains(QLatin1Char('|')))
        text.replace(QLatin1Char('|'), QLatin1Char(' '));
    return text;
}

void T_woxLabel::SetCaption(const QString& value)
{
    if (value == caption_)
        return;
    caption_ = value;
    lineCacheValid_ = false;
    // A caption that begins with the bar is shown at the right.
    if (value.startsWith(QLatin1Char('|')))
        alignment_ = taRightJustify;
    AdjustBounds();
}

void T_woxLabel::SetGlyph(TWoxGlyph value)
{
    glyph_ = value;
    AdjustBounds();
}

void T_woxLabel::SetSimplePNG(TwoxIdSimplePNG value)
{
    simplePng_ = value;
    AdjustBounds();
}

void T_woxLabel::SetButton(bool value)
{
    button_ = value;
    if (value) {
        // A zero is raised to 4, while a border or radius already set is kept. Turning the button
        // look off leaves both as they are.
        if (innerBorder_ == 0)
            innerBorder_ = 4;
        if (borderRadius_ == 0)
            borderRadius_ = 4;
    }
    ReAutoSize();
}

void T_woxLabel::Loaded()
{
    // A stored 0 is treated as no pressed colour at all, so PaintTo keeps the normal face colour.
    if (downColor_ == 0)
        downColor_ = clNone;
    border_ = leftLine_ = rightLine_ = false;
    // A button face has no lines or bands of its own.
    if (button_)
        downLine_ = downUpLine_ = downSpace_ = downUpSpace_ = false;
    lineCacheValid_ = false;
    ReAutoSize();
}

void T_woxLabel::SetLineWidth(int v)
{
    lineWidth_ = v;
    update();
}

void T_woxLabel::SetDownLineColor(TColor v)
{
    downLineColor_ = v;
    update();
}

void T_woxLabel::SetAutoSize(bool v)
{
    autoSize_ = v;
    AdjustBounds();
}

void T_woxLabel::SetAlignment(TAlignment v)
{
    alignment_ = v;
    update();
}

TColor T_woxLabel::Color() const
{
    if (parentColor_ || color_ == clNone)
        return FromQColor(labelParentColour(this));
    return color_;
}

void T_woxLabel::SetColor(TColor v)
{
    color_ = v;
    // Without this the new colour would be stored, but Color() would go on returning the parent's.
    parentColor_ = false;
    update();
}

void T_woxLabel::SetAlign(TAlign v)
{
    ::SetAlign(this, v);
    AdjustBounds();
}

bool T_woxLabel::Strzalka() const
{
    // A panel counts only when it is a TwoxPanel; another widget still opens on a click but gets
    // no arrow, and no room for one, unless the flag is set.
    return dropDownMenu_ || qobject_cast<TwoxPanel*>(dropDownPanel_.data()) || strzalka_;
}

void T_woxLabel::SetDropDownMenu(QMenu* menu)
{
    dropDownMenu_ = menu;
    AdjustBounds();
}

void T_woxLabel::SetDropDownPanel(QWidget* panel)
{
    dropDownPanel_ = panel;
    if (auto* p = qobject_cast<TwoxPanel*>(panel)) {
        p->SetLineColor(clGray);
        p->SetLineStyle(Qt::SolidLine);
        p->SetDropDownLabel(this);
    }
    AdjustBounds();
}

void T_woxLabel::SetwoxFontColor(TwoxColor v)
{
    if (v == c_Nieznany)
        return;
    QPalette pal = palette();
    pal.setColor(QPalette::WindowText, ToQColor(WoxColorToColor(v)));
    setPalette(pal);
    update();
}

void T_woxLabel::setIntOption(int& field, int value)
{
    // Negative values are dropped, so the sizes and gaps set through here do not fall below zero,
    // and an unchanged value costs no layout.
    if (value < 0 || value == field)
        return;
    field = value;
    AdjustBounds();
}

void T_woxLabel::setBoolOption(bool& field, bool value)
{
    if (value == field)
        return;
    field = value;
    AdjustBounds();
}

QColor T_woxLabel::fontColor() const
{
    return palette().color(QPalette::WindowText);
}

void T_woxLabel::paddings(int& l, int& t, int& r, int& b) const
{
    // The inner border surrounds the content, and lines and bands add to it. With innerBorder_ 4,
    // a lower line of width 1 and a lower band of 4, b is 4 + 1 + 4 = 9 while t stays 4.
    l = t = r = b = innerBorder_;
    if (downUpLine_)
        t += lineWidth_;
    if (downUpSpace_)
        t += downSpaceHeight_;
    if (downLine_)
        b += lineWidth_;
    if (downSpace_)
        b += downSpaceHeight_;
}

const QStringList& T_woxLabel::captionLines() const
{
    const QString text = Caption();
    // The text is compared as well as the flag, so the lines are split again whenever the shown
    // caption differs from the cached one.
    if (!lineCacheValid_ || lineCacheFor_ != text) {
        // The two-character line end is tried first and a bare line feed only when none was found,
        // so that splitting "a\r\nb" leaves no carriage return on "a".
        lineCache_ = text.split(QStringLiteral("\r\n"));
        if (lineCache_.size() == 1)
            lineCache_ = text.split(QLatin1Char('\n'));
        lineCacheFor_ = text;
        lineCacheValid_ = true;
    }
    return lineCache_;
}

bool T_woxLabel::IsTitleMode() const
{
    // Any one of these sends measuring and painting down the line-by-line path, where the first
    // line can have its own font.
    return fontTitleSize_ > 0 || fontTitleBold_ || lineSpace_ != 0 || captionLines().size() > 1;
}

unsigned T_woxLabel::TextFlags() const
{
    unsigned flags = DT_EXPANDTABS | DT_NOPREFIX;
    if (alignment_ == taRightJustify)
        flags |= DT_RIGHT;
    else if (alignment_ == taCenter)
        flags |= DT_CENTER;
    flags |= wordWrap_ ? unsigned(DT_WORDBREAK) : unsigned(DT_SINGLELINE);
    // An automatic width follows the text; with a fixed size, text that does not fit ends in an
    // ellipsis.
    if (!autoSize_)
        flags |= DT_END_ELLIPSIS;
    return flags;
}

QSize T_woxLabel::pictureSize() const
{
    // A glyph wins over a store picture when both are set, the same order as in PaintTo.
    // glyphWidth_ changes the room reserved across, not the height.
    if (glyph_ != b_None) {
        const QPoint g = TwoxGly::Instance().GlyphSize(glyph_);
        int w = g.x();
        if (glyphWidth_ > 0)
            w = int(RoundUpToMultiple(4, Currency::fromInt(glyphWidth_)));
        return QSize(w, g.y());
    }
    if (simplePng_ != png_Brak)
        return QSize(32, 32);
    return QSize(0, 0);
}

QRect T_woxLabel::textArea() const
{
    int l, t, r, b;
    paddings(l, t, r, b);
    QRect client = rect();
    const QWidget* p = parentWidget();
    const TAlign a = GetAlign(this);
    // A docked label has one side set by its parent while the other is being measured, so that
    // other side takes the parent's extent instead of the label's present one.
    if (p && (a == alTop || a == alBottom))
        client.setHeight(p->height());
    if (p && (a == alLeft || a == alRight))
        client.setWidth(p->width());
    QRect area = client.adjusted(l, t, -r, -b);
    const QSize g = pictureSize();
    if (g.width() > 0)
        area.setLeft(area.left() + g.width() + glyphSpacing_);
    return area;
}

QSize T_woxLabel::textSize(const QRect& area)
{
    const QString text = Caption();
    if (text.isEmpty())
        return QSize(0, 0);
    // Measuring needs a painter, and this also runs outside paint events, so a one-pixel image
    // serves as the device.
    QImage scratch(1, 1, QImage::Format_ARGB32);
    QPainter p(&scratch);
    if (!IsTitleMode()) {
        p.setFont(font());
        QPoint size;
        DrawTextFlags(p, text, area, size, TextFlags());
        return QSize(size.x(), size.y());
    }
    int w = 0, h = 0;
    const QStringList& lines = captionLines();
    for (int i = 0; i < lines.size(); ++i) {
        QFont f = font();
        if (i == 0) {
            if (fontTitleSize_ > 0)
                f.setPointSize(fontTitleSize_);
            if (fontTitleBold_)
                f.setBold(true);
        }
        p.setFont(f);
        QPoint size;
        // An empty line is measured as a blank so that it still takes up a line's height.
        DrawTextFlags(p, lines.at(i).isEmpty() ? QStringLiteral(" ") : lines.at(i), area, size, TextFlags());
        w = std::max(w, size.x());
        h += size.y() + (i > 0 ? lineSpace_ : 0);
    }
    return QSize(w, h);
}

QSize T_woxLabel::GetPreferredSize()
{
    // Without automatic size or a parent there is nothing to fit into, so the current size is the
    // answer. Otherwise the result leaves out the paddings, which AdjustBounds adds.
    if (!autoSize_ || !parentWidget())
        return size();
    const QSize g = pictureSize();
    int l, t, r, b;
    paddings(l, t, r, b);
    QSize largest;
    const QWidget* p = parentWidget();
    switch (GetAlign(this)) {
    case alTop: case alBottom: largest = QSize(width(), p->height()); break;
    case alLeft: case alRight: largest = QSize(p->width(), height()); break;
    case alClient: largest = size(); break;
    default: largest = p->size(); break;
    }
    largest -= QSize(l + r, t + b);
    // A parent smaller than the paddings would leave negative room; the floor of 1 keeps the
    // measuring rectangle valid.
    QSize ts = textSize(QRect(QPoint(0, 0), QSize(std::max(1, largest.width() - (g.width() ? g.width() + glyphSpacing_ : 0)),
                                                     std::max(1, largest.height()))));
    const bool hasText = !Caption().isEmpty();
    if (hasText)
        ts.setWidth(ts.width() + 2 * innerExtraGap_);
    ts.setWidth(std::max(ts.width(), minWidth_));
    lastText_ = ts;
    int w;
    // A glyph 16 wide, spacing 4 and text 50 wide give 16 + 4 + 50 + 4 = 74; an arrow with
    // strzalkaWidth_ 16 makes it 90.
    if (g.width() > 0 && hasText)
        w = g.width() + glyphSpacing_ + ts.width() + glyphSpacing_;
    else if (g.width() > 0)
        w = g.width();
    else if (hasText || minWidth_ > 0)
        w = ts.width();
    else
        w = 15;
    if (Strzalka())
        w += strzalkaWidth_;
    int h = std::max(g.height(), ts.height());
    // The size is capped by the room available and then raised to at least 16, so an empty label
    // keeps some area. The panel's width comes last and may exceed the cap.
    w = std::min(w, std::max(16, largest.width()));
    h = std::min(h, std::max(16, largest.height()));
    w = std::max(w, 16);
    h = std::max(h, 16);
    if (dropDownPanel_)
        w = std::max(w, dropDownPanel_->width());
    return QSize(w, h);
}

QSize T_woxLabel::SizeWithBorder()
{
    return GetPreferredSize() + QSize(2 * innerBorder_, 2 * innerBorder_);
}

void T_woxLabel::ReAutoSize()
{
    if (autoSize_) {
        autoSize_ = false;
        autoSize_ = true;
    }
    AdjustBounds();
}

void T_woxLabel::AdjustBounds()
{
    // A call that arrives while the resize below is running returns at once, so that resizing
    // cannot recurse.
    if (adjusting_)
        return;
    adjusting_ = true;
    if (autoSize_ && parentWidget()) {
        int l, t, r, b;
        paddings(l, t, r, b);
        const QSize pref = GetPreferredSize();
        resize(pref.width() + l + r, pref.height() + t + b);
    }
    adjusting_ = false;
    // Layouts read sizeHint(), which is the current size, so they have to be told after it may
    // have changed.
    updateGeometry();
    update();
}

QSize T_woxLabel::sizeHint() const
{
    return size();
}

QRect T_woxLabel::textRect(const QSize& t) const
{
    int l, tp, r, b;
    paddings(l, tp, r, b);
    QRect rc(QPoint(l + innerExtraGap_, tp), QPoint(l + t.width(), tp + t.height()));
    const QSize g = pictureSize();
    if (g.width() > 0)
        rc.translate(g.width() + glyphSpacing_, 0);
    const TAlign a = GetAlign(this);
    // Alignment matters only where the label can be wider than its text. For width 100, text 40
    // and paddings of 4 on each side, 52 is free: right-aligned text moves by 52, centred text by
    // 26.
    if (a == alTop || a == alBottom || a == alClient || (a == alNone && !autoSize_)) {
        const int free = width() - t.width() - l - r;
        if (alignment_ == taRightJustify)
            rc.translate(free, 0);
        else if (alignment_ == taCenter)
            rc.translate(free / 2, 0);
    }
    return rc;
}

void T_woxLabel::SetFontColorOverride(TColor colour)
{
    fontColorOverride_ = colour;
    update();
}

void T_woxLabel::SetPressed(bool value)
{
    pressed_ = value;
    update();
}

void T_woxLabel::SetHot(bool value)
{
    hot_ = value;
    update();
}

void T_woxLabel::SetTimerActive(bool active)
{
    if (!active) {
        delete labelTimer_;
        labelTimer_ = nullptr;
        return;
    }
    if (!labelTimer_) {
        labelTimer_ = new QTimer(this);
        labelTimer_->setSingleShot(true);
        connect(labelTimer_, &QTimer::timeout, this, [this] {
            // The timer is still inside its own signal, so it is deleted later, not here. The
            // pointer is cleared before OnTimer runs, so the handler may start a new timer through
            // SetTimerActive.
            labelTimer_->deleteLater();
            labelTimer_ = nullptr;
            if (OnTimer)
                OnTimer(this);
        });
    }
    // Starting a running timer begins the wait again; an interval of 0 or less means 200 ms.
    labelTimer_->start(timerInterval_ > 0 ? timerInterval_ : 200);
}

bool T_woxLabel::TimerActive() const
{
    return labelTimer_ && labelTimer_->isActive();
}

bool T_woxLabel::IsClickable() const
{
    // isVisible() is also false while a parent is hidden, so a label on a hidden page ignores
    // Click.
    return isVisible() && isEnabled() && (OnClick || dropDownMenu_ || dropDownPanel_);
}

bool T_woxLabel::IsHotTrackable() const
{
    return IsClickable();
}

void T_woxLabel::ShowDropDownPanel()
{
    if (dropDownPanel_ && !dropDownPanel_->isVisible()) {
        dropDownPanel_->show();
        update();
    }
}

void T_woxLabel::HideDropDownPanel()
{
    if (dropDownPanel_ && dropDownPanel_->isVisible()) {
        dropDownPanel_->hide();
        update();
    }
}

void T_woxLabel::ToggleDropDownPanel()
{
    if (!isVisible() || !isEnabled() || !dropDownPanel_)
        return;
    hot_ = false;
    dropDownPanel_->setVisible(!dropDownPanel_->isVisible());
    update();
}

void T_woxLabel::ShowDropDownMenu()
{
    if (!isVisible() || !isEnabled() || !dropDownMenu_)
        return;
    hot_ = false;
    const QPoint at = mapToGlobal(alignment_ == taRightJustify ? rect().bottomRight() : rect().bottomLeft());
    // popup() returns at once, so Click goes on to clear the pressed look while the menu is still
    // open.
    dropDownMenu_->popup(at);
}

void T_woxLabel::SetCaptionAndGlyph(const QString& caption, TWoxGlyph glyph)
{
    // Both values change with a single layout pass. A leading bar is not looked at here, so the
    // alignment stays as it was.
    caption_ = caption;
    lineCacheValid_ = false;
    glyph_ = glyph;
    AdjustBounds();
}

void T_woxLabel::Click()
{
    if (!isEnabled() || !IsClickable())
        return;
    pressed_ = true;
    // Painted at once instead of queued, so the pressed look shows before a handler that may take
    // long.
    repaint();
    // A menu comes before a panel and a panel before OnClick, so OnClick is not called from here
    // while either of them is set.
    if (dropDownMenu_) {
        ShowDropDownMenu();
    } else if (dropDownPanel_) {
        ToggleDropDownPanel();
    } else if (OnClick) {
        // Read once, so that a handler changing the option does not upset the matching enable
        // below. While disabled, the label fails the test at the top, and a second click during
        // the handler does nothing.
        const bool disable = DisableOnClick;
        if (disable)
            setEnabled(false);
        // The handler may delete this label, for instance by closing its form. The guarded pointer
        // is null then, and no member may be touched after the call without testing it.
        QPointer<T_woxLabel> self(this);
        try {
            OnClick(this);
        } catch (const EAbort&) {
        } catch (const std::exception& e) {
            // EAbort ends the action quietly, while other standard exceptions are shown and go no
            // further. The label is enabled before the message opens, and its name and caption are
            // added only if it still exists.
            if (self) {
                self->setEnabled(true);
                self->update();
            }
            const QString owner = self && self->window() ? self->window()->objectName() : QString();
            TeWoxMessageBox::Blad(QString::fromUtf8(e.what()), &e,
                                  (self ? self->objectName() : QString()) + QStringLiteral("\r\n") +
                                      (self ? self->Caption() : QString()) + QStringLiteral("\r\n") + owner);
        }
        if (!self)
            return;
        if (disable)
            setEnabled(true);
    }
    pressed_ = false;
    hot_ = false;
    update();
}

void T_woxLabel::mousePressEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton && IsClickable()) {
        pressed_ = true;
        hot_ = true;
        // The press only lights the label; the menu opens on release. The timer drops the pressed
        // look after 250 ms even if the button is still held.
        if (dropDownMenu_) {
            delete releaseTimer_;
            releaseTimer_ = new QTimer(this);
            releaseTimer_->setSingleShot(true);
            connect(releaseTimer_, &QTimer::timeout, this, [this] {
                releaseTimer_->deleteLater();
                releaseTimer_ = nullptr;
                SetPressed(false);
            });
            releaseTimer_->start(250);
        }
        update();
    }
    QWidget::mousePressEvent(event);
}

void T_woxLabel::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton) {
        // Letting go outside the label cancels the click.
        const bool inside = rect().contains(event->position().toPoint());
        pressed_ = false;
        hot_ = true;
        update();
        if (inside)
            Click();
    }
    QWidget::mouseReleaseEvent(event);
}

void T_woxLabel::enterEvent(QEnterEvent* event)
{
    hot_ = isEnabled();
    update();
    QWidget::enterEvent(event);
}

void T_woxLabel::leaveEvent(QEvent* event)
{
    hot_ = false;
    update();
    QWidget::leaveEvent(event);
}

void T_woxLabel::changeEvent(QEvent* event)
{
    // A new font changes the measured text, so the size is worked out again; a change of the
    // enabled state needs the repaint that AdjustBounds also asks for.
    if (event->type() == QEvent::EnabledChange || event->type() == QEvent::FontChange)
        AdjustBounds();
    QWidget::changeEvent(event);
}

void T_woxLabel::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    PaintTo(p, rect(), true, QPoint(0, 0));
}

void T_woxLabel::PaintTo(QPainter& canvas, const QRect& rc, bool fillBackground, const QPoint& offset)
{
    canvas.save();
    // Only the top left corner of rc is used: the label keeps its own size and is drawn from that
    // point.
    canvas.translate(rc.topLeft() - rect().topLeft());
    canvas.setRenderHint(QPainter::Antialiasing, true);
    // A button fills its rectangle with the parent's colour, so the corners outside the rounded
    // face blend into the surroundings.
    const QColor back = button_ ? labelParentColour(this) : ToQColor(Color());
    if (fillBackground)
        canvas.fillRect(rect(), back);
    const bool enabled = isEnabled();
    QColor brush = ToQColor(Color());
    if (button_) {
        QRect face = rect();
        // The bands are taken off the face, so it stops short of them.
        if (downSpace_)
            face.setBottom(face.bottom() - downSpaceHeight_);
        if (downUpSpace_)
            face.setTop(face.top() + downSpaceHeight_);
        QColor faceColour = pressed_ && downColor_ != clNone ? ToQColor(downColor_)
                            : enabled                        ? ToQColor(Color())
                                                             : QColor(0xF2, 0xF2, 0xF2);
        canvas.setPen(Qt::NoPen);
        canvas.setBrush(faceColour);
        if (pressed_) {
            if (!dropDownMenu_)
                canvas.drawRoundedRect(face.adjusted(1, 1, 0, 0), borderRadius_, borderRadius_);
        } else {
            canvas.drawRoundedRect(face, borderRadius_, borderRadius_);
        }
        brush = faceColour;
    }
    // Text is measured afresh and then placed by textRect; when pressed without a menu it moves
    // one pixel right and down.
    const QSize t = textSize(textArea());
    QRect tr = textRect(t);
    if (pressed_ && !dropDownMenu_)
        tr.translate(1, 1);
    if (!IsHotTrackable() && pressed_ && enabled)
        brush = downColor_ != clNone ? ToQColor(downColor_) : ToQColor(Color());
    if (fillBackground && !button_)
        canvas.fillRect(tr, brush);
    QColor textColour = !enabled                    ? QColor(Qt::gray)
                        : fontColorOverride_ != clNone ? ToQColor(fontColorOverride_)
                                                       : fontColor();
    canvas.setPen(textColour);
    // The offset shifts the text alone; picture, arrow and lines stay in place.
    tr = tr.adjusted(0, 0, 2 * innerExtraGap_, 0).translated(offset);
    if (IsTitleMode()) {
        int y = tr.top();
        const QStringList& lines = captionLines();
        // The font of each line and the gaps have to match textSize, or the text no longer fits
        // the size that was measured.
        for (int i = 0; i < lines.size(); ++i) {
            QFont f = font();
            if (i == 0) {
                if (fontTitleSize_ > 0)
                    f.setPointSize(fontTitleSize_);
                if (fontTitleBold_)
                    f.setBold(true);
            } else {
                y += lineSpace_;
            }
            canvas.setFont(f);
            QString line = lines.at(i);
            QRect lr(tr.left(), y, std::max(tr.width(), width() - tr.left()), height() - y);
            const int h = WoxDrawText(canvas, line, lr, TextFlags());
            y += h;
        }
    } else {
        canvas.setFont(font());
        QString text = Caption();
        QRect area(tr.left(), tr.top(), std::max(tr.width(), width() - tr.left()), std::max(tr.height(), height() - tr.top()));
        // Left-aligned text may run on to the label's right edge. The other alignments need the
        // exact rectangle, since the flags align within it and textRect has already moved it.
        if (alignment_ != taLeftJustify)
            area = tr;
        WoxDrawText(canvas, text, area, TextFlags());
    }
    // Hover frame.
    if (enabled && (hot_ || pressed_) && IsHotTrackable()) {
        // An outline's right and lower edges fall one pixel beyond its rectangle, so the extra 1
        // keeps the frame inside the label.
        QRect f = rect().adjusted(innerBorder_, innerBorder_, -innerBorder_ - 1, -innerBorder_ - 1);
        if (pressed_)
            f.translate(1, 1);
        canvas.setBrush(Qt::NoBrush);
        canvas.setPen(ToQColor(ColorDivide(Color(), Currency::fromDouble(1.4))));
        canvas.drawRoundedRect(f, borderRadius_, borderRadius_);
    }
    // Picture.
    int l, tp, r, b;
    paddings(l, tp, r, b);
    QPoint gp(l + innerExtraGap_, tp);
    if (pressed_ && GlyphShiftsWhenPressed())
        gp += QPoint(1, 1);
    if (glyph_ != b_None) {
        QSize drawn;
        TwoxGly::Instance().Draw(&canvas, gp.x(), gp.y(), enabled, 0, b_None, glyph_, drawn);
    } else if (simplePng_ != png_Brak) {
        const QImage img = PngGlyphImage(simplePng_);
        if (!img.isNull())
            canvas.drawImage(QRect(gp, QSize(32, 32)), img);
    }
    // Arrow.
    if (Strzalka()) {
        // x is the arrow's right end and y its upper edge. For width 100, height 25 and no extra
        // gap, x is 95 and y is 10, so the downward arrow has its corners at (87, 10), (95, 10)
        // and (91, 14).
        const int x = width() - 5 - innerExtraGap_;
        const int y = height() / 2 - 2;
        canvas.setPen(Qt::NoPen);
        canvas.setBrush(IsClickable() ? (fontColorOverride_ != clNone ? ToQColor(fontColorOverride_) : fontColor())
                                      : QColor(Qt::gray));
        // The arrow points up while the panel is open; with a menu set it always points down.
        const bool up = dropDownPanel_ && dropDownPanel_->isVisible() && !dropDownMenu_;
        QPolygon tri;
        if (up)
            tri << QPoint(x - 8, y + 4) << QPoint(x, y + 4) << QPoint(x - 4, y);
        else
            tri << QPoint(x - 8, y) << QPoint(x, y) << QPoint(x - 4, y + 4);
        canvas.drawPolygon(tri);
        // When a click handler is set as well, a thin bar divides the arrow from the rest.
        if (OnClick) {
            canvas.setPen(fontColor());
            canvas.drawLine(x - 12, y - 4, x - 12, y + 8);
        }
    }
    // Lines.
    if (downLineColor_ != clNone && (downLine_ || downUpLine_)) {
        TColor lc = downLineColor_;
        if (IsClickable() && hot_)
            lc = ColorDivide(lc, Currency::fromDouble(1.05));
        QPen pen(ToQColor(lc));
        pen.setWidth(lineWidth_);
        pen.setStyle(dottedLine_ ? Qt::DotLine : Qt::SolidLine);
        canvas.setPen(pen);
        // Smoothing is turned off to keep thin straight lines sharp.
        canvas.setRenderHint(QPainter::Antialiasing, false);
        if (downLine_) {
            // The line sits above the lower band: height 25, line width 1 and a band of 4 give y =
            // 20.
            int y = height() - lineWidth_ - (downSpace_ ? downSpaceHeight_ : 0);
            canvas.drawLine(0, y, width(), y);
        }
        if (downUpLine_) {
            const int y = downUpSpace_ ? downSpaceHeight_ : 0;
            canvas.drawLine(0, y, width(), y);
        }
    }
    canvas.restore();
}

TwoxClickableLabel* LinkEdytora(QWidget* parent, const QString& caption, const char* nazwa)
{
    auto* l = new TwoxClickableLabel(parent);
    l->setObjectName(QString::fromLatin1(nazwa));
    l->SetCaption(caption);
    // The caption is measured once in the present font, so a font set later does not change this
    // minimum.
    l->setMinimumWidth(l->fontMetrics().horizontalAdvance(caption) + 12);
    return l;
}

TwoxClickableLabel* PrzyciskPaska(QBoxLayout* pasek, QWidget* okno, const QString& napis, TWoxGlyph glif,
                                  std::function<void()> akcja, const char* nazwa, int najwezszy)
{
    auto* b = new TwoxClickableLabel(okno);
    if (nazwa)
        b->setObjectName(QString::fromLatin1(nazwa));
    b->SetCaption(napis);
    b->SetGlyph(glif);
    // Caption and glyph must be set before this, because sizeHint() is the size they led to. A
    // hint of 70 gives 94 and so falls back to a najwezszy of 110; a hint of 100 gives 124.
    b->setMinimumSize(qMax(najwezszy, b->sizeHint().width() + 24), 25);
    // The action moves into the label and lives as long as the handler does; the label argument is
    // dropped, since the action takes none.
    b->OnClick = [akcja = std::move(akcja)](T_woxLabel*) { RunHandler(akcja); };
    pasek->addWidget(b);
    return b;
}
