#pragma once
// The built-in glyphs: small pictures by number, loaded once each by their resource name,
// kept in a normal and a greyed form, drawn, measured and named in HTML image tags.
//
// The names come from the window library's glyph table (GlyphResourceNameHook); the pictures
// from the program's resources (":/glyphs/<name>.png", or GlyphImageHook).
#include <QImage>
#include <QPainter>
#include <QPoint>
#include <QRect>
#include <QSize>
#include <QString>
#include <functional>

using TWoxGlyph = int;
constexpr TWoxGlyph b_None = 0;
constexpr int WoxGlyphCount = 419;
constexpr TWoxGlyph FirstCarGlyph = 329;
constexpr TWoxGlyph LastCarGlyph = 367;

extern std::function<QString(TWoxGlyph)> GlyphResourceNameHook;
extern std::function<QImage(const QString& name)> GlyphImageHook;

class TwoxGly {
public:
    // The one instance of the program.
    static TwoxGly& Instance();

    QImage Normal(TWoxGlyph Glyph);
    QImage Greyed(TWoxGlyph Glyph);
    void Draw(QPainter* Canvas, int X, int Y, bool Enabled, int MaxSize, TWoxGlyph Overlay, TWoxGlyph Glyph, QSize& Size);
    // HAlign 1 right, 2 centre, else left; VAlign 1 centre, 2 bottom, else top.
    void DrawAligned(QPainter* Canvas, const QRect& Rect, QSize& Size, bool Enabled, int VAlign, int HAlign, TWoxGlyph Glyph);
    QPoint GlyphSize(TWoxGlyph Glyph);
    QString ResourceName(TWoxGlyph Glyph) const;
    QString ImgTag(TWoxGlyph Glyph) const;
    TWoxGlyph CarMakeGlyph(const QString& Make) const;
    void Clear();

private:
    void load(TWoxGlyph Glyph);
    QImage normal_[WoxGlyphCount];
    QImage greyed_[WoxGlyphCount];
};

// The greyed form: every pixel but aqua becomes the grey of its brightness.
QImage GreyedGlyph(const QImage& Normal);
