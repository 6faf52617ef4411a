// The picture resampler: Mitchell's weights, a hard edge softened only next to it at the same
// size, the filter's reach, the edge pixels repeated, a shrink that averages, and what it
// refuses.
#include "ui/woxPNG.h"
#include "ui/woxResample.h"

#include <QColor>
#include <QImage>
#include <QWidget>

#include <algorithm>

#include <gtest/gtest.h>

namespace {

// white, with a black column at x
QImage kolumna(int w, int h, int x)
{
    QImage img(w, h, QImage::Format_RGB32);
    img.fill(Qt::white);
    for (int y = 0; y < h; ++y)
        img.setPixelColor(x, y, Qt::black);
    return img;
}

} // namespace

TEST(ResampleBitmap, SameSizeSoftensOnlyTheNeighboursOfAnEdge)
{
    EXPECT_NEAR(MitchellFilter(0), 16.0 / 18.0, 1e-12);
    EXPECT_NEAR(MitchellFilter(-1), 1.0 / 18.0, 1e-12);
    EXPECT_EQ(MitchellFilter(2), 0.0);
    const struct {
        double width;
        int at5, at4, at3;   // the grey of columns 5, 4 (and 6), 3
    } cases[] = {
        {3, 28, 241, 255},   // 255 × 2/18 and 255 × 17/18: only the next pixels count
        {1, 28, 241, 255},   // a reach of 1 still takes the next pixels
        {0.5, 0, 255, 255},  // nothing but the pixel itself
    };
    const QImage src = kolumna(11, 5, 5);
    for (const auto& c : cases) {
        const QImage out = ResampleBitmap(src, src.size(), MitchellFilter, c.width);
        ASSERT_EQ(out.size(), src.size());
        for (int y : {0, 2, 4}) {
            EXPECT_EQ(out.pixelColor(5, y), QColor(c.at5, c.at5, c.at5)) << c.width;
            EXPECT_EQ(out.pixelColor(4, y), QColor(c.at4, c.at4, c.at4)) << c.width;
            EXPECT_EQ(out.pixelColor(6, y), QColor(c.at4, c.at4, c.at4)) << c.width;
            EXPECT_EQ(out.pixelColor(3, y), QColor(c.at3, c.at3, c.at3)) << c.width;
        }
    }
    // at the picture's edge the edge pixel stands in for the missing ones
    const QImage brzeg = ResampleBitmap(kolumna(6, 3, 0), QSize(6, 3), MitchellFilter, 3);
    EXPECT_EQ(brzeg.pixelColor(0, 1), QColor(14, 14, 14));   // 255 × 1/18
    EXPECT_EQ(brzeg.pixelColor(1, 1), QColor(241, 241, 241));
}

TEST(ResampleBitmap, ShrinkingAveragesAndBadInputGivesNothing)
{
    QImage paski(40, 10, QImage::Format_RGB32);
    for (int x = 0; x < 40; ++x)
        for (int y = 0; y < 10; ++y)
            paski.setPixelColor(x, y, x % 2 ? Qt::black : Qt::white);
    const QImage out = ResampleBitmap(paski, QSize(10, 5), MitchellFilter, 3);
    ASSERT_EQ(out.size(), QSize(10, 5));
    for (int x = 2; x < 8; ++x)
        EXPECT_NEAR(out.pixelColor(x, 2).red(), 128, 3) << x;

    EXPECT_TRUE(ResampleBitmap(QImage(), QSize(4, 4), MitchellFilter, 3).isNull());
    EXPECT_TRUE(ResampleBitmap(paski, QSize(0, 4), MitchellFilter, 3).isNull());
    EXPECT_TRUE(ResampleBitmap(paski, QSize(4, 4), nullptr, 3).isNull());
}

// The picture control draws a reduced picture with the Mitchell–Netravali reduction: a sharp
// step between two greys shows the filter's small negative lobe (a darker band just before the
// edge, a lighter one after it), which a plain averaging reduction never gives.
TEST(PngControl, AReducedPictureIsDrawnWithTheMitchellFilter)
{
    QImage step(40, 40, QImage::Format_ARGB32);
    for (int y = 0; y < 40; ++y)
        for (int x = 0; x < 40; ++x)
            step.setPixel(x, y, x < 20 ? qRgb(64, 64, 64) : qRgb(192, 192, 192));
    QWidget host;
    host.resize(200, 200);
    auto* png = new TwoxPNG(&host);
    png->SetInnerBorder(0);
    png->SetAutoSize(false);
    png->setGeometry(0, 0, 20, 20);
    png->SetPNG(step);
    const QRect target = png->TargetRect();
    ASSERT_EQ(target.size(), QSize(20, 20));
    const QImage shown = png->grab().toImage().convertToFormat(QImage::Format_ARGB32);
    const QImage expected = ResampleBitmap(step, QSize(20, 20), MitchellFilter, 3);
    int darkest = 255, lightest = 0;
    for (int x = 0; x < 20; ++x) {
        darkest = std::min(darkest, qRed(shown.pixel(x, 10)));
        lightest = std::max(lightest, qRed(shown.pixel(x, 10)));
        EXPECT_EQ(shown.pixel(x, 10), expected.pixel(x, 10)) << x;
    }
    EXPECT_LT(darkest, 64);
    EXPECT_GT(lightest, 192);
}
