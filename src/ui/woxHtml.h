#pragma once
// The mini-HTML renderer: captions, grid cells and list items written in the program's small
// markup are broken into lines that fit a rectangle, drawn and measured by one routine.
// The canvas is a QPainter: its font is the base font, its pen colour the text colour and its
// brush the background.
#include "ui/woxColor.h"

#include <QPixmap>
#include <QPoint>
#include <QRect>
#include <QString>
#include <functional>

class QPainter;

struct THtmlDrawArgs {
    int PointX = 0, PointY = 0;
    int FocusLink = -1;
    int HoverLink = -1;
    int ShadowOffset = 1;
    bool HitTestOnly = false;
    bool MeasureOnly = false;
    bool PrintMode = false;
    bool SelectedMode = false;
    bool BlinkVisible = false;
    bool HoverOnlyLinks = false;
    TColor LinkBackColor = clNone;
    TColor LinkTextColor = clNone;
    TColor ShadowColor = 0x808080;
    // results
    int Width = 0;
    int Height = 0;
    int LinkCount = 0;
    int LinkUnderPoint = -1;
    QRect LinkUnderPointRect;
};

bool HtmlDrawText(QPainter& canvas, const QString& text, const QRect& rect, THtmlDrawArgs& args);

bool HtmlMeasureAt(QPainter& canvas, const QString& text, const QRect& rect, int pointX, int pointY,
                   int& width, int& height);
bool HtmlDraw(QPainter& canvas, const QString& text, const QRect& rect, int pointX, int pointY,
              bool measureOnly, int& width, int& height);
bool HtmlDrawSized(QPainter& canvas, const QString& text, const QRect& rect, int pointX, int pointY,
                   int& width, int& height);
bool HtmlDrawAt(QPainter& canvas, const QString& text, const QRect& rect, int pointX, int pointY);
void HtmlTextHeight(QPainter& canvas, const QString& text, const QRect& rect, QPoint& size);
void HtmlTextSize(QPainter& canvas, const QString& text, const QRect& rect, QPoint& size);

// Colour of a "color" or "bgcolor" value: a "cl" name or "#RRGGBB"; clNone when the value is
// neither (the colour then stays as it was).
TColor HtmlColorValue(const QString& value);

// Entities of one word decoded left to right, each once: "&gt;&lt;" gives "><".
QString HtmlDecodeWordEntities(const QString& word);

// Bitmaps named by "res://" image sources. The window library answers from the glyph store;
// a program part with its own pictures may install another lookup.
using HtmlBitmapLookup = std::function<QPixmap(const QString& resourceName)>;
void SetHtmlBitmapLookup(HtmlBitmapLookup lookup);
QPixmap HtmlBitmap(const QString& resourceName);
// A picture file the program itself names (a print style's thumbnail) made showable as
// "res://" + the name returned; empty when the file holds no picture. Markup can reach only
// the files registered here, never a path of its own.
QString HtmlPictureFromFile(const QString& filePath);

// Barcodes of the print markup's "<EAN128=\"text\">", "<EAN26=" and "<EAN256B=" tags, drawn as bars in their line. The
// print engine installs the drawer: with a canvas it draws at the point, without one it only
// measures; it returns the barcode's size. Without a drawer the tag draws nothing.
using HtmlBarcodeDrawer = std::function<QSize(QPainter* canvas, const QPoint& at, const QString& text)>;
void SetHtmlBarcodeDrawer(HtmlBarcodeDrawer drawer);
// The text of a barcode tag: quoted after "=", or up to the tag's end.
QString HtmlBarcodeText(const QString& tag);
// What the drawer is given for a tag: its text, led by one of these marks for an "<EAN26=" tag
// (an EAN-13) and an "<EAN256B=" tag (Code 128 of every printable character); an "<EAN128="
// tag's text goes as it stands.
constexpr char16_t HtmlKodEAN13 = 0x02;
constexpr char16_t HtmlKodCode128B = 0x03;
QString HtmlBarcodeData(const QString& tag);
