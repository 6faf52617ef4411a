#include "ui/woxTextDraw.h"

#include <QFontMetrics>
#include <QPainter>
#include <QPainterPath>

namespace {

constexpr int kMaxEllipsisText = 2056;

int qtFlagsOf(unsigned flags)
{
    int qt = 0;
    if (flags & DT_CENTER)
        qt |= Qt::AlignHCenter;
    else if (flags & DT_RIGHT)
        qt |= Qt::AlignRight;
    else
        qt |= Qt::AlignLeft;
    if (flags & DT_SINGLELINE) {
        if (flags & DT_VCENTER)
            qt |= Qt::AlignVCenter;
        else if (flags & DT_BOTTOM)
            qt |= Qt::AlignBottom;
        else
            qt |= Qt::AlignTop;
        qt |= Qt::TextSingleLine;
    } else {
        qt |= Qt::AlignTop;
    }
    if (flags & DT_WORDBREAK)
        qt |= Qt::TextWordWrap;
    if (flags & DT_EXPANDTABS)
        qt |= Qt::TextExpandTabs;
    if (!(flags & DT_NOPREFIX))
        qt |= Qt::TextShowMnemonic;
    if (!(flags & DT_NOCLIP))
        qt |= Qt::TextDontClip;   // clipping is done by the painter below
    return qt;
}

} // namespace

int WoxDrawText(QPainter& canvas, QString& text, QRect& rect, unsigned flags)
{
    const QFontMetrics fm(canvas.font(), canvas.device());
    QString shown = text;
    if ((flags & DT_END_ELLIPSIS) && (flags & DT_SINGLELINE || !(flags & DT_WORDBREAK))) {
        const QString plain = (flags & DT_NOPREFIX) ? shown : QString(shown).remove(QLatin1Char('&'));
        if (fm.horizontalAdvance(plain) > rect.width()) {
            shown = fm.elidedText(plain, Qt::ElideRight, rect.width());
            // The program's texts end in three full stops, as the system call writes them.
            if (shown.endsWith(QChar(0x2026)))
                shown = shown.left(shown.size() - 1) + QStringLiteral("...");
            if (fm.horizontalAdvance(shown) > rect.width() && shown.size() > 3)
                shown = shown.left(shown.size() - 4) + QStringLiteral("...");
        }
        if (flags & DT_MODIFYSTRING)
            text = shown;
    }
    const int qt = qtFlagsOf(flags);
    const QRect bounds = fm.boundingRect(rect.isEmpty() && !(flags & DT_WORDBREAK) ? QRect(rect.topLeft(), QSize(0x3FFFFF, 0x3FFFFF)) : rect, qt, shown);
    int height = bounds.height();
    if (shown.isEmpty())
        height = fm.height();
    if (flags & DT_CALCRECT) {
        int width = bounds.width();
        if (!(flags & DT_WORDBREAK)) {
            // Without word breaks the width is the advance of the widest line, as the text
            // drawing call reports it, not the ink of the glyphs.
            width = 0;
            const QStringList lines = (flags & DT_SINGLELINE) ? QStringList{shown} : shown.split(QLatin1Char('\n'));
            for (const QString& l : lines)
                width = std::max(width, fm.horizontalAdvance(l));
        }
        if (shown.isEmpty())
            width = 0;
        rect.setWidth(width);
        rect.setHeight(height);
        return height;
    }
    canvas.save();
    if (!(flags & DT_NOCLIP))
        canvas.setClipRect(rect, Qt::IntersectClip);
    canvas.drawText(rect, qt & ~Qt::TextDontClip, shown);
    canvas.restore();
    if (flags & DT_SINGLELINE) {
        if (flags & DT_VCENTER)
            return rect.height() / 2 + height / 2;
        if (flags & DT_BOTTOM)
            return rect.height();
    }
    return height;
}

void DrawTextFlags(QPainter& canvas, const QString& text, const QRect& rect, QPoint& size, unsigned flags)
{
    QRect r = rect;
    QString t = text;
    flags = (flags & ~(DT_VCENTER | DT_BOTTOM)) | DT_CALCRECT;
    const int height = WoxDrawText(canvas, t, r, flags);
    size = QPoint(r.width(), height);
}

void DrawTextEllipsis(QPainter& canvas, const QString& text, const QRect& rect, QPoint& size,
                      QString& shown, unsigned flags)
{
    QRect r = rect;
    QString t = text.left(kMaxEllipsisText);
    flags = (flags & ~(DT_NOCLIP | DT_VCENTER | DT_BOTTOM)) | DT_CALCRECT | DT_END_ELLIPSIS;
    const int height = WoxDrawText(canvas, t, r, flags);
    shown = t;
    size = QPoint(r.width(), height);
}

void DrawTextHeight(QPainter& canvas, const QString& text, const QRect& rect, QPoint& size, unsigned flags)
{
    QRect r = rect;
    QString t = text;
    const int height = WoxDrawText(canvas, t, r, flags);
    size = QPoint(r.width(), height);
}

void StretchBitmapToRect(QPainter& canvas, const QRect& rect, const QPixmap& bitmap)
{
    if (bitmap.isNull())
        return;
    canvas.drawImage(rect, bitmap.toImage());
}

void DrawRoundedFrame(QPainter& canvas, const QRect& rect, TColor backColor, TColor borderColor, int radius,
                      bool innerRing)
{
    const QColor back = ToQColor(backColor);
    const QColor border = ToQColor(borderColor == clNone ? clBlack : borderColor);
    canvas.save();
    canvas.setBrush(Qt::NoBrush);
    canvas.setRenderHint(QPainter::Antialiasing, false);
    canvas.setPen(radius > 0 ? back : border);
    canvas.drawRect(rect.adjusted(0, 0, -1, -1));
    if (innerRing) {
        canvas.setPen(back);
        canvas.drawRect(rect.adjusted(1, 1, -2, -2));
    }
    if (radius > 0) {
        canvas.setRenderHint(QPainter::Antialiasing, true);
        canvas.setPen(border);
        canvas.drawRoundedRect(QRectF(rect).adjusted(0.5, 0.5, -0.5, -0.5), radius, radius);
    }
    canvas.restore();
}

void DrawTabFace(QPainter& canvas, int /*tabIndex*/, const QString& caption, TTextLayout layout,
                 TAlignment alignment, const QPixmap& glyph, TColor tabColor, TColor backColor,
                 const QRect& rect, bool selected)
{
    if (rect.isEmpty())
        return;
    const int L = rect.left(), T = rect.top();
    const int R = rect.left() + rect.width(), B = rect.top() + rect.height();   // exclusive edges
    const QColor back = ToQColor(backColor).isValid() ? ToQColor(backColor) : QColor(Qt::white);
    const QColor textColour = canvas.pen().color();
    canvas.save();
    canvas.setRenderHint(QPainter::Antialiasing, false);
    auto fill = [&](int l, int t, int r, int b, const QColor& c) { canvas.fillRect(QRect(QPoint(l, t), QPoint(r - 1, b - 1)), c); };
    auto line = [&](int x1, int y1, int x2, int y2, const QColor& c) {
        canvas.setPen(QPen(c, 1));
        canvas.drawLine(x1, y1, x2 - (x2 > x1 ? 1 : 0), y2 - (y2 > y1 ? 1 : 0));
    };
    auto rounded = [&](int l, int t, int r, int b, const QColor& pen, const QColor& brush) {
        canvas.setPen(QPen(pen, 1));
        canvas.setBrush(brush);
        canvas.drawRoundedRect(QRect(QPoint(l, t), QPoint(r - 2, b - 2)), 4, 4);
    };

    fill(L, T - 2, R, B + 2, back);
    int outlineBottom = B + 1 + (selected ? 2 : 0);
    fill(L - 1, T - 1, R + 1, outlineBottom - 4, back);
    const QColor tab = ToQColor(tabColor).isValid() ? ToQColor(tabColor) : back;
    const QColor silver(192, 192, 192);
    if (!selected) {
        rounded(L - 1, T - 1, R - 1, B + 3, QColor(242, 242, 242), tab);
        rounded(L, T, R - 2, B, back, tab);
        line(L - 1, B + 1, R + 1, B + 1, back);
    } else {
        rounded(L - 1, T - 1, R - 1, B + 3, silver, tab);
        line(L - 1, B - 1, L - 1, B + 2, silver);
        line(R - 2, B - 1, R - 2, B + 2, silver);
    }
    fill(L, B - 1, R - 2, B + 4, back);
    if (!selected)
        line(L - 1, B + 1, R, B + 1, silver);

    QRect text(QPoint(L, T + 2), QPoint(R - 1, B - 1));
    if (!glyph.isNull()) {
        QSize gs = glyph.size();
        if (gs.width() > 16 && gs.height() > 16)
            gs = QSize(16, 16);
        const int gy = text.top() + (text.height() - gs.height()) / 2;
        canvas.drawPixmap(QRect(QPoint(L + 2, gy), gs), glyph);
        text.adjust(gs.width() + 2, 0, -(gs.width() + 2), 0);
    }
    text.adjust(4, 0, -4, 0);
    unsigned flags = DT_SINGLELINE | DT_NOPREFIX | DT_EXPANDTABS | DT_END_ELLIPSIS;
    flags |= alignment == taRightJustify ? DT_RIGHT : alignment == taCenter ? DT_CENTER : DT_LEFT;
    flags |= layout == tlCenter ? DT_VCENTER : layout == tlBottom ? DT_BOTTOM : 0;
    canvas.setBrush(Qt::NoBrush);
    canvas.setPen(textColour);
    QString shown = caption;
    WoxDrawText(canvas, shown, text, flags);
    canvas.restore();
}
