#include "ui/woxTextDraw.h"

#include <QImage>
#include <QPainter>
#include <gtest/gtest.h>

TEST(TextDraw, MeasuringIgnoresVerticalPlacementAndShortensWithEllipsis)
{
    QImage image(300, 100, QImage::Format_ARGB32);
    image.fill(Qt::white);
    QPainter p(&image);
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setPixelSize(13);
    p.setFont(font);
    QPoint plain, centred;
    DrawTextFlags(p, QStringLiteral("Faktura VAT"), QRect(0, 0, 300, 100), plain, DT_SINGLELINE | DT_NOPREFIX);
    DrawTextFlags(p, QStringLiteral("Faktura VAT"), QRect(0, 0, 300, 100), centred, DT_SINGLELINE | DT_NOPREFIX | DT_VCENTER);
    EXPECT_EQ(plain, centred);
    EXPECT_EQ(plain.x(), QFontMetrics(font).horizontalAdvance(QStringLiteral("Faktura VAT")));

    QPoint size;
    QString shown;
    DrawTextEllipsis(p, QStringLiteral("Korespondencja przychodząca i wychodząca"), QRect(0, 0, 80, 20), size, shown,
                     DT_SINGLELINE | DT_NOPREFIX | DT_MODIFYSTRING);
    EXPECT_TRUE(shown.endsWith(QStringLiteral("..."))) << shown.toStdString();
    EXPECT_LE(size.x(), 80);

    // an empty tab rectangle paints nothing
    const QImage before = image.copy();
    DrawTabFace(p, 0, QStringLiteral("x"), tlCenter, taCenter, QPixmap(), clNone, clWhite, QRect(10, 10, 0, 20), true);
    p.end();
    EXPECT_EQ(image, before);
}
