#include "ui/woxcolorbutton.h"

#include "core/woxHTML.h"
#include "ui/woxForm.h"
#include "ui/woxHtml.h"
#include "ui/woxMessageBox.h"
#include "ui/woxTextDraw.h"

#include <QDialog>
#include <QMouseEvent>
#include <QPainter>
#include <QPointer>

namespace {

const Currency kButtonShade = Currency::fromUnits(10500);   // 1.05

QColor buttonParentColour(const QWidget* w)
{
    if (const QWidget* p = w->parentWidget())
        return p->palette().color(p->backgroundRole());
    return Qt::white;
}

} // namespace

TColor ButtonFaceColor(TColor color, bool pressed, bool hovered, bool onEdit)
{
    if (onEdit)
        return color;
    if ((color & 0xFFFFFF) == 0xFFFFFF && !IsSystemColor(color)) {
        if (pressed)
            return ColorDivide(ColorDivide(color, kButtonShade), kButtonShade);
        if (hovered)
            return ColorDivide(color, kButtonShade);
        return color;
    }
    if (pressed)
        return ColorDivide(color, kButtonShade);
    if (hovered)
        return ColorMultiply(color, kButtonShade);
    return color;
}

TwoxButton::TwoxButton(QWidget* parent) : QPushButton(parent)
{
    setMouseTracking(true);
    setAttribute(Qt::WA_Hover, true);
    connect(this, &QPushButton::clicked, this, [this] { Click(); });
}

TwoxButton::~TwoxButton() = default;

void TwoxButton::SetInnerBorder(int v)
{
    if (v == innerBorder_)
        return;
    innerBorder_ = v;
    repaint();
}

void TwoxButton::SetGlyph(TWoxGlyph v)
{
    if (v == glyph_)
        return;
    glyph_ = v;
    update();
}

TColor TwoxButton::Color() const
{
    if (parentColor_)
        return FromQColor(buttonParentColour(this));
    return color_;
}

void TwoxButton::SetColor(TColor v)
{
    color_ = v;
    parentColor_ = false;
    update();
}

bool TwoxButton::onEdit() const
{
    return parentWidget() && parentWidget()->inherits("T_woxEdit");
}

TColor TwoxButton::CurrentFaceColor() const
{
    return ButtonFaceColor(Color(), isDown(), hover_, onEdit());
}

void TwoxButton::Click()
{
    if (inClick_)
        return;
    inClick_ = true;
    setEnabled(false);
    QPointer<TwoxButton> self(this);
    try {
        // A form embedded in a panel closes the window it sits in, not itself.
        TwoxForm* form = nullptr;
        for (QWidget* w = parentWidget(); w; w = w->parentWidget())
            if ((form = qobject_cast<TwoxForm*>(w)))
                break;
        if (OnClick)
            OnClick(this);
        if (self && modalResult_ != mrNone) {
            QWidget* top = form && form->Embedded() ? window() : form ? static_cast<QWidget*>(form) : window();
            if (auto* dlg = qobject_cast<QDialog*>(top)) {
                dlg->done(modalResult_);
                dlg->close();
            }
        }
    } catch (const EAbort&) {
    } catch (const std::exception& e) {
        const QString owner = self && self->window() ? self->window()->objectName() : QString();
        TeWoxMessageBox::BladSzczegoly({QString::fromUtf8(e.what())}, &e,
                                       {self ? self->objectName() : QString(), QStringLiteral("@"), owner});
    }
    if (!self)
        return;
    setEnabled(true);
    hover_ = true;
    inClick_ = false;
    update();
}

void TwoxButton::enterEvent(QEnterEvent* event)
{
    if (isEnabled()) {
        hover_ = true;
        update();
    }
    QPushButton::enterEvent(event);
}

void TwoxButton::leaveEvent(QEvent* event)
{
    if (isEnabled()) {
        hover_ = false;
        update();
    }
    QPushButton::leaveEvent(event);
}

void TwoxButton::mouseMoveEvent(QMouseEvent* event)
{
    if (isEnabled() && rect().contains(event->position().toPoint()) && !hover_) {
        hover_ = true;
        update();
    }
    QPushButton::mouseMoveEvent(event);
}

void TwoxButton::mouseDoubleClickEvent(QMouseEvent* event)
{
    hover_ = true;
    QPushButton::mousePressEvent(event);
    update();
}

void TwoxButton::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    DrawButton(p);
}

void TwoxButton::DrawButton(QPainter& p)
{
    p.setRenderHint(QPainter::Antialiasing, true);
    const bool pressed = isDown();
    const bool focused = hasFocus();
    const bool defaultLook = isDefault();
    QRect r = rect();
    if (!parentColor_)
        p.fillRect(r, buttonParentColour(this));
    r.adjust(innerBorder_, innerBorder_, -innerBorder_, -innerBorder_);
    const QColor face = ToQColor(CurrentFaceColor());
    if (borderRadius_ > 0) {
        p.fillRect(r, buttonParentColour(this));
        p.setBrush(face);
    } else {
        p.fillRect(r, face);
        p.setBrush(face);
    }
    if (borderWidth_ > 0) {
        QColor pen = ToQColor(hover_ || focused || defaultLook ? borderActiveColor_ : borderColor_);
        if (!isEnabled())
            pen = ToQColor(clSilver);
        QPen pn(pen);
        pn.setWidth(borderWidth_);
        p.setPen(pn);
    } else {
        p.setPen(Qt::NoPen);
    }
    const qreal half = borderWidth_ / 2.0;
    p.drawRoundedRect(QRectF(r).adjusted(half, half, -half, -half), borderRadius_ / 2.0, borderRadius_ / 2.0);
    int glyphWidth = 0;
    if (glyph_ != b_None) {
        const QImage img = isEnabled() ? TwoxGly::Instance().Normal(glyph_) : TwoxGly::Instance().Greyed(glyph_);
        if (!img.isNull()) {
            int top = std::max(0, (height() - img.height()) / 2);
            int left = r.left() + glyphPadding_;
            if (pressed) {
                ++left;
                ++top;
            }
            QSize drawn;
            TwoxGly::Instance().Draw(&p, left, top, isEnabled(), 0, b_None, glyph_, drawn);
            glyphWidth = img.width() + glyphPadding_;
        }
    }
    if (focused && !onEdit()) {
        const int d = borderRadius_ / 4 + 1;
        p.setBrush(Qt::NoBrush);
        QPen dots(Qt::gray);
        dots.setStyle(Qt::DotLine);
        p.setPen(dots);
        p.drawRect(r.adjusted(d, d, -d - 1, -d - 1));
    }
    QRect tr = r.adjusted(glyphWidth, 0, 0, 0).adjusted(4 + innerBorder_, 4 + innerBorder_, -4 - innerBorder_, -4 - innerBorder_);
    p.setFont(font());
    p.setPen(isEnabled() ? palette().color(QPalette::ButtonText) : QColor(Qt::gray));
    const QString caption = text();
    if (caption.contains(QLatin1Char('<'))) {
        HtmlDrawAt(p, caption, tr, -1, -1);
        return;
    }
    const int bar = caption.indexOf(QLatin1Char('|'));
    if (bar >= 0) {
        QString right = caption.mid(bar + 1) + QLatin1Char(' ');
        QString left = QLatin1Char(' ') + caption.left(bar);
        QFont plain = font();
        plain.setBold(false);
        plain.setItalic(false);
        p.setFont(plain);
        QRect rr = tr;
        WoxDrawText(p, right, rr, DT_RIGHT | DT_SINGLELINE | DT_VCENTER | DT_NOCLIP);
        p.setFont(font());
        QRect lr = tr;
        WoxDrawText(p, left, lr, DT_LEFT | DT_SINGLELINE | DT_VCENTER | DT_NOCLIP);
        return;
    }
    QString shown = caption;
    const unsigned flags = (wordWrap_ ? unsigned(DT_WORDBREAK) : unsigned(DT_SINGLELINE | DT_END_ELLIPSIS)) | DT_VCENTER |
                           DT_NOCLIP | DT_CENTER;
    WoxDrawText(p, shown, tr, flags);
}
