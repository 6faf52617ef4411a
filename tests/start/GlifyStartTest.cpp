// Every glyph the program names has a picture: after the program's own registrations each of
// them, flags, banks' and cards' marks and the small drawings included, draws something.
#include "core/woxGly.h"
#include "start/woxStart.h"

#include <QImage>
#include <gtest/gtest.h>

TEST(GlifyPoStarcie, KazdyGlifProgramuRysujeObrazek)
{
    ZarejestrujProgram();
    TwoxGly& glify = TwoxGly::Instance();
    glify.Clear();
    for (int g = 1; g < WoxGlyphCount; ++g) {
        const QString nazwa = TwoxGly::ResourceName(g);
        SCOPED_TRACE(nazwa.toStdString());
        const QImage obraz = glify.Normal(g).convertToFormat(QImage::Format_ARGB32);
        ASSERT_FALSE(obraz.isNull());
        int widocznych = 0;
        for (int y = 0; y < obraz.height(); ++y)
            for (int x = 0; x < obraz.width(); ++x)
                // aqua is the glyphs' transparent colour: a glyph without a picture is all aqua
                widocznych += qAlpha(obraz.pixel(x, y)) > 0 && (obraz.pixel(x, y) & 0xFFFFFF) != 0x00FFFF ? 1 : 0;
        EXPECT_GT(widocznych, obraz.width() * obraz.height() / 8) << "a picture, not a few stray pixels";
        const QPoint rozmiar = glify.GlyphSize(g);
        EXPECT_GT(rozmiar.x(), 0);
        EXPECT_GT(rozmiar.y(), 0);
    }
    glify.Clear();
}
