#pragma once
// Shared drawing routines of the program's own controls: text measuring and drawing with the
// classic text-format flags, a bitmap stretched onto any device, and the face of one tab.
#include "ui/woxColor.h"

#include <QPixmap>
#include <QPoint>
#include <QRect>
#include <QString>

class QPainter;

// Text-format flags, with the values of the Windows text drawing call they stand in for.
enum TextFormat : unsigned {
    DT_LEFT = 0x0, DT_CENTER = 0x1, DT_RIGHT = 0x2, DT_VCENTER = 0x4, DT_BOTTOM = 0x8,
    DT_WORDBREAK = 0x10, DT_SINGLELINE = 0x20, DT_EXPANDTABS = 0x40, DT_NOCLIP = 0x100,
    DT_EXTERNALLEADING = 0x200, DT_CALCRECT = 0x400, DT_NOPREFIX = 0x800,
    DT_END_ELLIPSIS = 0x8000, DT_MODIFYSTRING = 0x10000,
};

enum TTextLayout { tlTop, tlCenter, tlBottom };
enum TAlignment { taLeftJustify, taRightJustify, taCenter };

// The text drawing call itself: draws (or, with DT_CALCRECT, only measures and widens or
// narrows Rect to the text) and returns the height of the text. With DT_MODIFYSTRING and
// DT_END_ELLIPSIS the shortened text is written back into Text.
int WoxDrawText(QPainter& canvas, QString& text, QRect& rect, unsigned flags);

void DrawTextFlags(QPainter& canvas, const QString& text, const QRect& rect, QPoint& size, unsigned flags);
void DrawTextEllipsis(QPainter& canvas, const QString& text, const QRect& rect, QPoint& size,
                      QString& shown, unsigned flags);
void DrawTextHeight(QPainter& canvas, const QString& text, const QRect& rect, QPoint& size, unsigned flags);
void StretchBitmapToRect(QPainter& canvas, const QRect& rect, const QPixmap& bitmap);
// The flat frame of the boxes: the square edge is painted over in the control's colour (a
// second ring one pixel in when asked), then a rounded outline in the border colour (black for
// clNone). With radius 0 the square edge itself is drawn in the border colour.
void DrawRoundedFrame(QPainter& canvas, const QRect& rect, TColor backColor, TColor borderColor, int radius,
                      bool innerRing);

// The glyph a tab shows at its left; the page control and the tab control pass a picture
// already looked up (an empty one for none).
void DrawTabFace(QPainter& canvas, int tabIndex, const QString& caption, TTextLayout layout,
                 TAlignment alignment, const QPixmap& glyph, TColor tabColor, TColor backColor,
                 const QRect& rect, bool selected);
