/*
 * Tests the glyph store: names and image tags, the choice of a glyph for a car make, and drawing
 * in normal and greyed form. Two hooks replace the program's resources, one turning a number into
 * a name and the other a name into a picture. The store is a single shared instance, so it is
 * cleared whenever the hooks change. Drawing goes onto a white canvas whose pixels are then read
 * back.
 */
#include "core/woxGly.h"

#include <gtest/gtest.h>

namespace {

class Glyphs : public ::testing::Test {
protected:
    void SetUp() override
    {
        GlyphResourceNameHook = [](int g) {
            if (g == 330)
                return QStringLiteral("S_CITROEN");
            if (g == 331)
                return QStringLiteral("S_AUDI");
            if (g == 332)
                return QStringLiteral("S_VW");
            return QStringLiteral("B_%1").arg(g);
        };
        GlyphImageHook = [](const QString& name) {
            if (name == QLatin1String("B_5")) {   // 32 × 16, red and aqua
                QImage img(32, 16, QImage::Format_ARGB32);
                img.fill(qRgb(255, 0, 0));
                // One aqua pixel marks the transparent spot; the red around it shows where the
                // picture was drawn.
                img.setPixel(0, 0, qRgb(0, 255, 255));
                return img;
            }
            if (name == QLatin1String("B_6")) {
                QImage img(32, 32, QImage::Format_ARGB32);
                img.fill(qRgb(30, 60, 91));
                return img;
            }
            // Any other name has no picture, which is the case of glyph 9 below.
            return QImage();
        };
        // Cleared after the hooks are set, so nothing obtained through earlier ones is reused.
        TwoxGly::Instance().Clear();
    }
    void TearDown() override
    {
        GlyphResourceNameHook = nullptr;
        GlyphImageHook = nullptr;
        TwoxGly::Instance().Clear();
    }
};

} // namespace

TEST_F(Glyphs, TagsNamesAndCarMakes)
{
    TwoxGly& gly = TwoxGly::Instance();
    EXPECT_EQ(gly.ImgTag(b_None), QString());
    EXPECT_EQ(gly.ImgTag(12), QStringLiteral("<IMG src=\"res://B_12\"> "));
    // Neither make equals its resource name: Citroën leads to S_CITROEN and VOLKSWAGEN to S_VW.
    EXPECT_EQ(gly.CarMakeGlyph(QStringLiteral("Citroën")), 330);
    EXPECT_EQ(gly.CarMakeGlyph(QStringLiteral("VOLKSWAGEN")), 332);
    EXPECT_EQ(gly.CarMakeGlyph(QStringLiteral("AUDI")), 331);
    EXPECT_EQ(gly.CarMakeGlyph(QStringLiteral("audi")), 0);   // names compared with their case
    EXPECT_EQ(gly.CarMakeGlyph(QString()), 0);
}

TEST_F(Glyphs, SizesDrawingAndTheGreyedForm)
{
    TwoxGly& gly = TwoxGly::Instance();
    QImage canvas(64, 64, QImage::Format_ARGB32);
    canvas.fill(Qt::white);
    QPainter p(&canvas);
    QSize size;

    // With b_None for both glyphs nothing is drawn and the size is zero.
    gly.Draw(&p, 0, 0, true, 16, b_None, b_None, size);
    EXPECT_EQ(size, QSize(0, 0));
    // a missing picture is an empty 16 × 16 square
    gly.Draw(&p, 0, 0, true, 0, b_None, 9, size);
    EXPECT_EQ(size, QSize(16, 16));
    EXPECT_EQ(gly.GlyphSize(9), QPoint(16, 16));
    // not square: drawn at its own size
    gly.Draw(&p, 0, 0, true, 16, b_None, 5, size);
    EXPECT_EQ(size, QSize(32, 16));
    EXPECT_EQ(gly.GlyphSize(5), QPoint(32, 16));
    // square and larger: stretched
    gly.Draw(&p, 0, 20, false, 16, b_None, 6, size);
    EXPECT_EQ(size, QSize(16, 16));
    EXPECT_EQ(gly.GlyphSize(6), QPoint(16, 16));
    gly.DrawAligned(&p, QRect(0, 0, 60, 40), size, true, 2, 1, 6);
    EXPECT_EQ(size, QSize(16, 16));
    // Painting is finished before the canvas is read.
    p.end();
    EXPECT_EQ(canvas.pixel(1, 0), qRgb(255, 0, 0));
    EXPECT_EQ(canvas.pixel(0, 0), qRgb(255, 255, 255));   // aqua is transparent
    EXPECT_EQ(canvas.pixel(5, 25), qRgb(60, 60, 60));     // greyed: (30 + 60 + 91) / 3

    const QImage grey = gly.Greyed(5);
    // Red becomes (255 + 0 + 0) / 3 = 85 in each channel. Aqua is not averaged, which would give
    // 170, so it can still mark transparency.
    EXPECT_EQ(grey.pixel(1, 0), qRgb(85, 85, 85));
    EXPECT_EQ(grey.pixel(0, 0), qRgb(0, 255, 255));
}
