/*
 * Paints a captioned group frame and runs its optional check box, its state and its required-field
 * checks. The state has no field of its own: it is written as a glyph and two colours and read
 * back by matching them against one table. Painting and mouse handling take the caption's place
 * from the same label rectangle, so what is drawn and what reacts stay together. A click, a
 * program call and a sibling being unchecked all pass through SetChecked, which sets child
 * visibility, then unchecks siblings, then raises the event.
 */
#include "ui/woxGroupBox.h"

#include "core/woxDefs.h"
#include "core/woxHTML.h"
#include "core/woxJoin.h"
#include "ui/woxEdit.h"
#include "ui/woxGreenCheckBox.h"

#include <QEvent>
#include <QAbstractButton>
#include <QFontMetrics>
#include <QMouseEvent>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPointer>
#include <QTextEdit>

namespace {

// One look of a state; opis and border are wox colour numbers, turned into real colours by
// WoxColorToColor before they are stored.
struct GroupStanRow {
    TwoxGroupBoxStan stan;
    TWoxGlyph glyph;
    int opis;
    int border;
};

// Each glyph and colour combination must stay unique, because Stan returns the first row that
// matches all three values.
const GroupStanRow kGroupStany[] = {
    {gsDobrze, b_OK, 8, 24},
    {gsZle, b_Anuluj, 15, 15},
    {gsUwaga, b_Uwaga, 31, 31},
    {gsNeutral, b_None, 4, 12},
};

} // namespace

TwoxGroupBox::TwoxGroupBox(QWidget* parent) : QWidget(parent)
{
    resize(320, 160);
    // Tracking delivers move events with no button held, which the caption highlight depends on.
    setMouseTracking(true);
    setFocusPolicy(Qt::TabFocus);
}

void TwoxGroupBox::Loaded()
{
    UncheckOthers();
}

// clNone means no colour of its own, so the fill follows the palette's window colour.
TColor TwoxGroupBox::Color() const
{
    if (color_ != clNone)
        return color_;
    return FromQColor(palette().color(QPalette::Window));
}

void TwoxGroupBox::SetOpis(const QString& v)
{
    if (v == opis_)
        return;
    opis_ = v;
    update();
}

void TwoxGroupBox::SetCheckUncheckOthers(bool v)
{
    checkUncheckOthers_ = v;
    UncheckOthers();
}

// Changing the glyph or either colour by its own setter can therefore change the state; a look
// that matches no row reads as gs_.
TwoxGroupBoxStan TwoxGroupBox::Stan() const
{
    for (const GroupStanRow& r : kGroupStany)
        if (glyph_ == r.glyph && ColorToWoxColor(opisColor_) == r.opis && ColorToWoxColor(borderColor_) == r.border)
            return r.stan;
    return gs_;
}

void TwoxGroupBox::SetStan(TwoxGroupBoxStan value)
{
    // gs_ has no row in the table, so asking for it leaves the present look as it is.
    if (value == Stan() || value == gs_)
        return;
    for (const GroupStanRow& r : kGroupStany)
        if (r.stan == value) {
            glyph_ = r.glyph;
            opisColor_ = WoxColorToColor(r.opis);
            borderColor_ = WoxColorToColor(r.border);
        }
    update();
}

// Looks at direct children only; a field nested in an inner container does not count.
bool TwoxGroupBox::HasContent() const
{
    for (QObject* o : children()) {
        if (auto* e = qobject_cast<QLineEdit*>(o); e && !e->text().isEmpty())
            return true;
        if (auto* c = qobject_cast<T_WoxCheckBox*>(o); c && c->Checked())
            return true;
        if (auto* m = qobject_cast<QPlainTextEdit*>(o); m && !m->toPlainText().isEmpty())
            return true;
        if (auto* m = qobject_cast<QTextEdit*>(o); m && !m->toPlainText().isEmpty())
            return true;
        if (auto* b = qobject_cast<QAbstractButton*>(o); b && b->isCheckable() && b->isChecked())
            return true;
    }
    return false;
}

void TwoxGroupBox::SetChecked(bool value)
{
    if (value == checked_)
        return;
    checked_ = value;
    update();
    if (checkBox_) {
        // One filled field keeps the whole group visible: unchecked with text in a single edit,
        // show is still true for every child widget.
        const bool show = checked_ || HasContent();
        for (QObject* o : children())
            if (auto* w = qobject_cast<QWidget*>(o))
                w->setVisible(show);
    }
    // Handlers of the siblings unchecked here may delete this box, so the pointer is tested before
    // its own event is raised.
    QPointer<TwoxGroupBox> self(this);
    UncheckOthers();
    if (self && OnChecked)
        OnChecked(this);
}

// The flag is tested on the sibling about to be unchecked, not on this box. The SetChecked calls
// do not recurse further, since a sibling's checked_ is already false when it gets here.
void TwoxGroupBox::UncheckOthers()
{
    if (!checked_ || !parentWidget())
        return;
    for (QObject* o : parentWidget()->children()) {
        auto* other = qobject_cast<TwoxGroupBox*>(o);
        if (other && other != this && other->checkBox_ && other->checkUncheckOthers_)
            other->SetChecked(false);
    }
}

// Only direct children that are required, editable and still empty give a line; a required field
// that cannot be edited never blocks.
QStringList TwoxGroupBox::BrakujacePola() const
{
    QStringList lines;
    for (QObject* o : children()) {
        auto* e = dynamic_cast<T_woxEdit*>(o);
        if (!e || !e->Required() || !e->CanEdit() || e->IsFilled())
            continue;
        QString line = QStringLiteral("- pole ") + e->FieldCaption();
        const QString req = e->Requirements();
        if (!req.isEmpty())
            line += QStringLiteral(" · ") + req;
        lines << line;
    }
    return lines;
}

void TwoxGroupBox::SprawdzWymagane()
{
    const QStringList lines = BrakujacePola();
    if (lines.isEmpty())
        return;
    MsgErrorAbortJoin(WoxValues{QString(QStringLiteral("Uzupełnij wymagane pola!\r\n") + lines.join(QStringLiteral("\r\n")))});
}

// Only gsZle and gsUwaga stop the caller; the description is added to the message as the
// explanation.
void TwoxGroupBox::SprawdzStan()
{
    const TwoxGroupBoxStan s = Stan();
    if (s != gsZle && s != gsUwaga)
        return;
    MsgErrorAbortJoin(WoxValues{QString(QStringLiteral("Sprawdź, czy dobrze wypełniłeś wszystkie pola!\r\n") +
                                        GetCaptionText() + QStringLiteral("\r\n") + opis_)});
}

// With a check box the group's own glyph is not shown, though Stan still matches against it.
TWoxGlyph TwoxGroupBox::LabelGlyph() const
{
    if (!checkBox_)
        return glyph_;
    if (checkDuzy_) {
        if (checked_)
            return isEnabled() ? Green_switch_On : Green_switch_On_Disabled;
        return isEnabled() ? Green_switch_Off : Green_switch_Off_Disabled;
    }
    return checked_ ? b_Check_Yes : b_Check_No;
}

QFont TwoxGroupBox::captionFont() const
{
    QFont f = font();
    f.setBold(labelBold_);
    return f;
}

// With the default border 8, spacing 4 and radius 8 the offset is 4 + 4 + 8 + 4 = 20. A 60 pixel
// text with a 16 pixel glyph gives w = 4 + 60 + 20 = 84, so in a 320 pixel box a right-aligned
// label starts at 216 and a centred one at 118.
QRect TwoxGroupBox::LabelRect() const
{
    const QFontMetrics fm(captionFont());
    const QString text = GetCaptionText();
    const QPoint g = TwoxGly::Instance().GlyphSize(LabelGlyph());
    const int textW = fm.horizontalAdvance(text);
    const int h = std::max(fm.height(), g.y());
    int w = innerBorder_ / 2 + textW + (g.x() > 0 ? g.x() + 4 : 0);
    const int offset = innerBorder_ / 2 + labelSpacing_ + borderRadius_ + 4;
    int left = offset;
    if (labelAlignment_ == taRightJustify)
        left = width() - w - offset;
    else if (labelAlignment_ == taCenter)
        left = (width() - w) / 2;
    return QRect(left, checkBox_ ? 2 : 0, w, h);
}

// Starts below the label and stays inside the frame; the -1 terms are there because QRect corners
// are inclusive.
QRect TwoxGroupBox::OpisRect() const
{
    const QRect l = LabelRect();
    QRect r(QPoint(innerBorder_, l.bottom() + 1), QPoint(width() - innerBorder_ - 1, height() - innerBorder_ - 1));
    const int d = labelSpacing_ + opisSpacing_;
    return r.adjusted(d, d, -d, -d);
}

// Setting the focus policy to Qt::NoFocus leaves the check box drawn but deaf to the mouse.
bool TwoxGroupBox::CaptionClickable() const
{
    return checkBox_ && focusPolicy() != Qt::NoFocus;
}

void TwoxGroupBox::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing, true);
    // The parent's background shows in the margin and around the rounded corners, so it must be
    // laid down before the frame.
    if (parentWidget())
        p.fillRect(rect(), parentWidget()->palette().color(parentWidget()->backgroundRole()));
    const QRect label = LabelRect();
    const QColor box = ToQColor(Color());
    const QColor line = ToQColor(isEnabled() ? borderColor_ : borderDisabled_);
    const QRectF frame = QRectF(innerBorder_, innerBorder_, width() - 2 * innerBorder_, height() - 2 * innerBorder_);
    if (checkBox_ && !checked_) {
        QPen dots(ToQColor(borderDisabled_));
        dots.setStyle(Qt::DotLine);
        p.setPen(dots);
        p.setBrush(Qt::NoBrush);
        p.drawRoundedRect(frame, borderRadius_, borderRadius_);
    } else {
        p.setPen(line);
        p.setBrush(box);
        p.drawRoundedRect(frame, borderRadius_, borderRadius_);
    }
    // Without a label colour, a strip one pixel high in the fill colour breaks the frame's top
    // line behind the caption; otherwise a rounded plate covers it.
    if (labelBackColor_ == clNone) {
        p.fillRect(QRect(label.left() - labelSpacing_, innerBorder_, label.width() + 2 * labelSpacing_, 1), box);
    } else {
        p.setPen(Qt::NoPen);
        p.setBrush(ToQColor(labelBackColor_));
        p.drawRoundedRect(label.adjusted(-3, 0, 3, 3), 3, 3);
    }
    QRect textRect = label;
    const TWoxGlyph g = LabelGlyph();
    if (g != b_None) {
        const QPoint gs = TwoxGly::Instance().GlyphSize(g);
        QSize drawn;
        if (labelAlignment_ == taRightJustify) {
            // right() is the last pixel inside the rectangle, hence the + 1 that puts the glyph
            // flush with the label's edge.
            TwoxGly::Instance().Draw(&p, label.right() + 1 - gs.x(), label.top(), isEnabled(), 0, b_None, g, drawn);
            textRect.setRight(label.right() - gs.x() - 4);
        } else {
            TwoxGly::Instance().Draw(&p, label.left(), label.top(), isEnabled(), 0, b_None, g, drawn);
            textRect.setLeft(label.left() + gs.x() + 4);
        }
    }
    p.setFont(captionFont());
    p.setPen(line);
    QString caption = GetCaptionText();
    WoxDrawText(p, caption, textRect, DT_SINGLELINE | DT_CENTER | DT_VCENTER | DT_NOPREFIX);
    if (CaptionClickable() && hover_) {
        p.setBrush(Qt::NoBrush);
        p.setPen(ToQColor(ColorDivide(Color(), Currency::fromDouble(1.4))));
        p.drawRoundedRect(label.adjusted(-2, -2, 2, 2), 4, 4);
    }
    if (!opis_.isEmpty()) {
        const QRect area = OpisRect();
        QRect measure = area;
        p.setFont(font());
        QString text = opis_;
        // This pass only measures: the wrapped height comes back in measure. It is capped at half
        // the box and the target hangs from the bottom of the area, so in a 160 pixel box text
        // over 80 pixels high is cut with an ellipsis.
        WoxDrawText(p, text, measure, DT_WORDBREAK | DT_CALCRECT | DT_NOPREFIX);
        const int h = std::min(measure.height(), height() / 2);
        QRect target(area.left(), area.bottom() + 1 - h, area.width(), h);
        unsigned flags = DT_WORDBREAK | DT_END_ELLIPSIS | DT_NOPREFIX;
        if (opisAlignment_ == taRightJustify)
            flags |= DT_RIGHT;
        else if (opisAlignment_ == taCenter)
            flags |= DT_CENTER;
        p.setPen(ToQColor(opisColor_));
        QString shown = opis_;
        WoxDrawText(p, shown, target, flags);
    }
}

void TwoxGroupBox::enterEvent(QEnterEvent* event)
{
    if (CaptionClickable()) {
        // Entering anywhere lights the caption; the next move narrows this to the caption's
        // height.
        hover_ = isEnabled();
        update();
    }
    QWidget::enterEvent(event);
}

void TwoxGroupBox::leaveEvent(QEvent* event)
{
    hover_ = false;
    update();
    QWidget::leaveEvent(event);
}

// The press may land anywhere in the box; its position is judged on release.
void TwoxGroupBox::mousePressEvent(QMouseEvent* event)
{
    if (CaptionClickable() && event->button() == Qt::LeftButton) {
        pressed_ = true;
        hover_ = true;
    }
    QWidget::mousePressEvent(event);
}

void TwoxGroupBox::mouseMoveEvent(QMouseEvent* event)
{
    if (CaptionClickable()) {
        // Only the height is compared, so the full width of the box down to the label's bottom
        // counts as caption.
        hover_ = event->position().y() <= LabelRect().bottom();
        // A move between press and release cancels the click.
        pressed_ = false;
        update();
    }
    QWidget::mouseMoveEvent(event);
}

void TwoxGroupBox::mouseReleaseEvent(QMouseEvent* event)
{
    if (CaptionClickable() && event->button() == Qt::LeftButton) {
        if (pressed_ && event->position().y() <= LabelRect().bottom())
            SetChecked(!checked_);
        pressed_ = false;
        hover_ = true;
        update();
    }
    QWidget::mouseReleaseEvent(event);
}
