// Draws the built-in glyphs from a list of pictures of the installed icon theme: one PNG per
// glyph, scaled to the glyph's size, named by its resource name. Pictures of our own are drawn
// here from a short description instead of a theme file:
//   badge:TEXT[:BACK[:INK]]      a rounded badge with a few letters (grey unless colours given;
//                                 the car makes' and banks' marks are ours, not their logos)
//   flag:h:C1,C2,...             a flag of equal horizontal stripes; flag:v: vertical ones
//   flag:nordic:BACK,CROSS[,INNER]  a Nordic cross; flag:<name> a few flags drawn by name
//   arrow:right|left|updown|leftright:COLOUR   an arrow
//   pic:<name>                   a small picture of the list in drawPicture
// Colours are RRGGBB.
//   makeGlyphs <list> <icon theme folder> <output folder>
#include <QDir>
#include <QFile>
#include <QFont>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <QPolygonF>
#include <QTextStream>
#include <algorithm>
#include <cmath>
#include <cstdio>

namespace {

// Reads a list line by line and turns each entry into a PNG, either painted by one of the drawing
// functions below or loaded from the theme folder and scaled. The main function picks the drawing
// function by the prefix of the third field and passes on the rest of it with the size; the
// drawing functions share no state. Flags, arrows and small pictures answer a null image for a
// name they don't know, and main turns that into an error. Colours in the list carry no leading
// hash, since one is added here, and a line starting with a hash is a comment.
QColor kolor(const QString& hex) { return QColor(QLatin1Char('#') + hex); }

// As high as the glyph's size, as wide as its text needs (at least square).
QImage rysujZnaczek(const QString& tekst, int wysokosc, QColor tlo = QColor(0x5f, 0x6b, 0x78), QColor tusz = Qt::white)
{
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setBold(true);
    // The letters take 9/16 of the height, so a badge 16 high gets 9 pixel letters. Below a height
    // of 11 the division would give 5 or less, and the floor of 6 applies.
    font.setPixelSize(std::max(6, wysokosc * 9 / 16));
    const QFontMetrics fm(font);
    // A third of the height is added as side padding, so at height 16 a text 20 pixels wide makes
    // a badge 25 wide. A short text falls back to the square, so the width may exceed the listed
    // size but the height does not.
    const int szerokosc = std::max(wysokosc, fm.horizontalAdvance(tekst) + wysokosc / 3);
    QImage img(szerokosc, wysokosc, QImage::Format_ARGB32);
    img.fill(Qt::transparent);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(tlo.darker(140));
    p.setBrush(tlo);
    // The half pixel offset puts the middle of the one pixel outline on pixel centres, so it stays
    // sharp under antialiasing and isn't cut off at the edge of the image.
    p.drawRoundedRect(QRectF(0.5, 0.5, szerokosc - 1, wysokosc - 1), wysokosc / 4.0, wysokosc / 4.0);
    p.setFont(font);
    p.setPen(tusz);
    p.drawText(QRect(0, 0, szerokosc, wysokosc), Qt::AlignCenter, tekst);
    return img;
}

// Gives the square canvas that flags, arrows and pictures are painted on. The fill is needed
// because a new QImage holds uninitialised pixels, and whatever the drawing leaves untouched must
// come out transparent.
QImage pusty(int size)
{
    QImage img(size, size, QImage::Format_ARGB32);
    img.fill(Qt::transparent);
    return img;
}

// A flag 3:2 (or square for CH) centred in the glyph, with a thin grey frame.
QImage rysujFlage(const QString& opis, int size)
{
    QImage img = pusty(size);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    const QStringList czesci = opis.split(QLatin1Char(':'));
    const QString rodzaj = czesci.value(0);
    const bool kwadrat = rodzaj == QLatin1String("ch");
    // The height is rounded to whole pixels, then the flag is centred vertically: size 24 gives a
    // flag 16 high starting at 4, and size 16 gives 11 high starting at 2.5. Every shape below is
    // measured from this rectangle, so the drawing follows the size.
    const double w = size, h = kwadrat ? size : std::round(size * 2.0 / 3.0);
    const QRectF r(0, (size - h) / 2.0, w, h);
    const QStringList kolory = czesci.value(1).split(QLatin1Char(','), Qt::SkipEmptyParts);
    // The fields are painted without an outline, as a pen left on would draw lines between the
    // stripes.
    p.setPen(Qt::NoPen);
    if (rodzaj == QLatin1String("h") || rodzaj == QLatin1String("v")) {
        // The number of colours sets the number of stripes. An empty list skips the loop, so only
        // the frame is drawn and the flag still counts as known.
        const int n = int(kolory.size());
        for (int i = 0; i < n; ++i) {
            p.setBrush(kolor(kolory[i]));
            // Each stripe is drawn half a pixel too long and the next one paints over the excess.
            // Without the overlap, edges that fall between pixels would let the transparent
            // background show through: three stripes on a height of 16 are 5.33 each.
            if (rodzaj == QLatin1String("h"))
                p.drawRect(QRectF(r.left(), r.top() + r.height() * i / n, r.width(), r.height() / n + 0.5));
            else
                p.drawRect(QRectF(r.left() + r.width() * i / n, r.top(), r.width() / n + 0.5, r.height()));
        }
    } else if (rodzaj == QLatin1String("nordic")) {
        p.setBrush(kolor(kolory.value(0)));
        p.drawRect(r);
        // The cross is a quarter of the height thick, and its upright starts at 0.3 of the width,
        // left of the middle. At size 24 the arms are 4 thick and the upright starts at 7.2.
        const double t = r.height() / 4.0, x = r.left() + r.width() * 0.3;
        p.setBrush(kolor(kolory.value(1)));
        p.drawRect(QRectF(x, r.top(), t, r.height()));
        p.drawRect(QRectF(r.left(), r.center().y() - t / 2, r.width(), t));
        // The third colour is optional. The inner cross is half as thick and starts a quarter of
        // the thickness further in, which centres it on the outer one: at size 24 it runs from 8.2
        // to 10.2 inside 7.2 to 11.2.
        if (kolory.size() > 2) {
            p.setBrush(kolor(kolory[2]));
            p.drawRect(QRectF(x + t / 4, r.top(), t / 2, r.height()));
            p.drawRect(QRectF(r.left(), r.center().y() - t / 4, r.width(), t / 2));
        }
    } else if (rodzaj == QLatin1String("ch")) {
        p.setBrush(QColor(0xDA, 0x29, 0x1C));
        p.drawRect(r);
        p.setBrush(Qt::white);
        // The square is divided into fifths: at size 20 both bars are 4 thick and run from 4 to
        // 16, leaving a margin of 4 at their ends.
        const double a = r.width() / 5.0;
        p.drawRect(QRectF(r.center().x() - a / 2, r.top() + a, a, r.height() - 2 * a));
        p.drawRect(QRectF(r.left() + a, r.center().y() - a / 2, r.width() - 2 * a, a));
    } else if (rodzaj == QLatin1String("uk")) {
        p.setBrush(QColor(0x01, 0x21, 0x69));
        p.drawRect(r);
        // The order of the four layers matters: white diagonals, thinner red ones on them, then
        // the white upright cross that covers the diagonals in the middle, then the red cross on
        // top. The pen widths are shares of the height, so the white edges scale with the flag.
        p.setPen(QPen(Qt::white, r.height() / 4));
        p.drawLine(r.topLeft(), r.bottomRight());
        p.drawLine(r.bottomLeft(), r.topRight());
        p.setPen(QPen(QColor(0xC8, 0x10, 0x2E), r.height() / 10));
        p.drawLine(r.topLeft(), r.bottomRight());
        p.drawLine(r.bottomLeft(), r.topRight());
        p.setPen(QPen(Qt::white, r.height() / 3));
        p.drawLine(QPointF(r.center().x(), r.top()), QPointF(r.center().x(), r.bottom()));
        p.drawLine(QPointF(r.left(), r.center().y()), QPointF(r.right(), r.center().y()));
        p.setPen(QPen(QColor(0xC8, 0x10, 0x2E), r.height() / 5));
        p.drawLine(QPointF(r.center().x(), r.top()), QPointF(r.center().x(), r.bottom()));
        p.drawLine(QPointF(r.left(), r.center().y()), QPointF(r.right(), r.center().y()));
        p.setPen(Qt::NoPen);
    } else if (rodzaj == QLatin1String("us")) {
        for (int i = 0; i < 7; ++i) {
            // Even stripes are red, so with seven of them both the top and the bottom one are red.
            p.setBrush(i % 2 ? QColor(Qt::white) : QColor(0xB2, 0x22, 0x34));
            p.drawRect(QRectF(r.left(), r.top() + r.height() * i / 7, r.width(), r.height() / 7 + 0.5));
        }
        p.setBrush(QColor(0x3C, 0x3B, 0x6E));
        // The corner field is 4/7 of the height, so its lower edge meets the end of the fourth
        // stripe. It must come after the stripes, as it covers their left ends.
        p.drawRect(QRectF(r.left(), r.top(), r.width() * 0.45, r.height() * 4 / 7));
    } else if (rodzaj == QLatin1String("eu")) {
        p.setBrush(QColor(0x00, 0x33, 0x99));
        p.drawRect(r);
        p.setBrush(QColor(0xFF, 0xCC, 0x00));
        // The dots stand in for stars, too small to draw here. Their radius is kept at 0.8 or more
        // so that they stay visible: a flag 11 high would otherwise get 0.79.
        const double promien = r.height() / 3.0, kropka = std::max(0.8, r.height() / 14.0);
        for (int i = 0; i < 12; ++i) {
            // Twelve steps of 30 degrees make a full circle, with the first dot at the right.
            const double k = i * M_PI / 6.0;
            p.drawEllipse(QPointF(r.center().x() + promien * std::cos(k), r.center().y() + promien * std::sin(k)), kropka, kropka);
        }
    } else if (rodzaj == QLatin1String("ca")) {
        p.setBrush(QColor(0xD5, 0x2B, 0x1E));
        p.drawRect(r);
        p.setBrush(Qt::white);
        p.drawRect(QRectF(r.left() + r.width() / 4, r.top(), r.width() / 2, r.height()));
        p.setBrush(QColor(0xD5, 0x2B, 0x1E));
        // A plain square, 0.4 of the height on each side, takes the place of the emblem in the
        // middle.
        const double a = r.height() / 2.5;
        p.drawRect(QRectF(r.center().x() - a / 2, r.center().y() - a / 2, a, a));
    } else if (rodzaj == QLatin1String("jp") || rodzaj == QLatin1String("cn") || rodzaj == QLatin1String("tr")) {
        // These three share one scheme, a plain field with discs on it, and differ in colours and
        // positions.
        const bool jp = rodzaj == QLatin1String("jp");
        p.setBrush(jp ? QColor(Qt::white) : QColor(rodzaj == QLatin1String("cn") ? QColor(0xEE, 0x1C, 0x25) : QColor(0xE3, 0x0A, 0x17)));
        p.drawRect(r);
        if (jp) {
            p.setBrush(QColor(0xBC, 0x00, 0x2D));
            p.drawEllipse(r.center(), r.height() * 0.3, r.height() * 0.3);
        } else if (rodzaj == QLatin1String("cn")) {
            p.setBrush(QColor(0xFF, 0xFF, 0x00));
            p.drawEllipse(QPointF(r.left() + r.width() * 0.22, r.top() + r.height() * 0.3), r.height() * 0.17, r.height() * 0.17);
        } else {
            p.setBrush(Qt::white);
            p.drawEllipse(QPointF(r.left() + r.width() * 0.38, r.center().y()), r.height() * 0.28, r.height() * 0.28);
            // The crescent is a white disc partly covered by a smaller one shifted to the right.
            // The second disc must have exactly the colour of the field, or it would show up as a
            // disc of its own.
            p.setBrush(QColor(0xE3, 0x0A, 0x17));
            p.drawEllipse(QPointF(r.left() + r.width() * 0.44, r.center().y()), r.height() * 0.22, r.height() * 0.22);
        }
    } else if (rodzaj == QLatin1String("al")) {
        p.setBrush(QColor(0xE4, 0x1E, 0x20));
        p.drawRect(r);
        p.setBrush(Qt::black);
        const QPointF c = r.center();
        // The emblem is reduced to a diamond whose corners lie 0.32 of the height from the centre.
        const double a = r.height() * 0.32;
        p.drawPolygon(QPolygonF({QPointF(c.x(), c.y() - a), QPointF(c.x() + a, c.y()), QPointF(c.x(), c.y() + a), QPointF(c.x() - a, c.y())}));
    } else if (rodzaj == QLatin1String("gr")) {
        for (int i = 0; i < 9; ++i) {
            p.setBrush(i % 2 ? QColor(Qt::white) : QColor(0x0D, 0x5E, 0xAF));
            p.drawRect(QRectF(r.left(), r.top() + r.height() * i / 9, r.width(), r.height() / 9 + 0.5));
        }
        // The corner square is five of the nine stripes high. The white bars on it are a fifth of
        // its side and start at 0.4 of it, which centres them: with a side of 10 they run from 4
        // to 6.
        const double c = r.height() * 5 / 9;
        p.setBrush(QColor(0x0D, 0x5E, 0xAF));
        p.drawRect(QRectF(r.left(), r.top(), c, c));
        p.setBrush(Qt::white);
        p.drawRect(QRectF(r.left() + c * 0.4, r.top(), c * 0.2, c));
        p.drawRect(QRectF(r.left(), r.top() + c * 0.4, c, c * 0.2));
    } else if (rodzaj == QLatin1String("cz")) {
        p.setBrush(Qt::white);
        p.drawRect(QRectF(r.left(), r.top(), r.width(), r.height() / 2));
        p.setBrush(QColor(0xD7, 0x14, 0x1A));
        p.drawRect(QRectF(r.left(), r.center().y(), r.width(), r.height() / 2));
        p.setBrush(QColor(0x11, 0x45, 0x7E));
        // The triangle comes last because it lies over both halves; its tip is the centre of the
        // flag.
        p.drawPolygon(QPolygonF({r.topLeft(), QPointF(r.center().x(), r.center().y()), r.bottomLeft()}));
    } else if (rodzaj == QLatin1String("by")) {
        p.setBrush(QColor(0xC8, 0x31, 0x3E));
        p.drawRect(QRectF(r.left(), r.top(), r.width(), r.height() * 2 / 3));
        p.setBrush(QColor(0x4A, 0xA6, 0x57));
        p.drawRect(QRectF(r.left(), r.top() + r.height() * 2 / 3, r.width(), r.height() / 3));
        p.setBrush(Qt::white);
        // The strip at the left edge is drawn after the two bands because it covers the start of
        // both.
        p.drawRect(QRectF(r.left(), r.top(), r.width() / 8, r.height()));
    } else if (rodzaj == QLatin1String("et")) {
        const QColor pasy[] = {QColor(0x07, 0x89, 0x30), QColor(0xFC, 0xDD, 0x09), QColor(0xDA, 0x12, 0x1A)};
        for (int i = 0; i < 3; ++i) {
            p.setBrush(pasy[i]);
            p.drawRect(QRectF(r.left(), r.top() + r.height() * i / 3, r.width(), r.height() / 3 + 0.5));
        }
        p.setBrush(QColor(0x0F, 0x47, 0xAF));
        p.drawEllipse(r.center(), r.height() * 0.3, r.height() * 0.3);
    } else if (rodzaj == QLatin1String("pt")) {
        p.setBrush(QColor(0x04, 0x6A, 0x38));
        p.drawRect(QRectF(r.left(), r.top(), r.width() * 0.4, r.height()));
        p.setBrush(QColor(0xDA, 0x29, 0x1C));
        p.drawRect(QRectF(r.left() + r.width() * 0.4, r.top(), r.width() * 0.6, r.height()));
        p.setBrush(QColor(0xFF, 0xE9, 0x00));
        // The disc is centred on the seam between the two fields at 0.4 of the width, so it has to
        // be drawn after both.
        p.drawEllipse(QPointF(r.left() + r.width() * 0.4, r.center().y()), r.height() * 0.25, r.height() * 0.25);
    } else {
        // The null image tells main that the flag's name is unknown, and main then stops with an
        // error.
        return QImage();
    }
    // The frame is drawn last, over the edges of the fields, for every known kind of flag. Moving
    // it in by half a pixel keeps the one pixel line inside the flag.
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(QColor(0x80, 0x80, 0x80), 1));
    p.drawRect(r.adjusted(0.5, 0.5, -0.5, -0.5));
    return img;
}

// Draws one large arrow, or two smaller ones side by side for the double kinds, all from a single
// outline. An unknown direction gives a null image, which main reports.
QImage rysujStrzalke(const QString& kierunek, const QColor& c, int size)
{
    QImage img = pusty(size);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(c.darker(130), 1));
    p.setBrush(c);
    const double s = size;
    // Draws an arrow lying in the band from y0 to y1. With size 20 and the band 3 to 17, the
    // middle is 10, the shaft spans 7.55 to 12.45 from x 2 to 11, and the head runs on to its tip
    // at 18.4.
    const auto wPrawo = [&](double y0, double y1, bool prawo) {
        const double m = (y0 + y1) / 2, g = (y1 - y0) / 2;
        QPolygonF w({QPointF(s * 0.1, m - g * 0.35), QPointF(s * 0.55, m - g * 0.35), QPointF(s * 0.55, y0),
                     QPointF(s * 0.92, m), QPointF(s * 0.55, y1), QPointF(s * 0.55, m + g * 0.35), QPointF(s * 0.1, m + g * 0.35)});
        // The left arrow is the same outline mirrored about the middle of the glyph, so the tip at
        // 18.4 moves to 1.6.
        if (!prawo)
            for (QPointF& q : w)
                q.setX(s - q.x());
        p.drawPolygon(w);
    };
    if (kierunek == QLatin1String("right"))
        wPrawo(s * 0.15, s * 0.85, true);
    else if (kierunek == QLatin1String("left"))
        wPrawo(s * 0.15, s * 0.85, false);
    else if (kierunek == QLatin1String("leftright")) {
        // The two bands leave a gap of 0.04 of the size, so the opposite arrows don't touch.
        wPrawo(s * 0.05, s * 0.48, true);
        wPrawo(s * 0.52, s * 0.95, false);
    } else if (kierunek == QLatin1String("updown")) {
        // Turns the left and right pair by a quarter about the centre of the glyph. The moves
        // before and after the rotation are needed because QPainter rotates about the origin,
        // which is the top left corner. The upper arrow, pointing right, ends up on the right side
        // pointing down; the other one points up on the left.
        p.translate(s / 2, s / 2);
        p.rotate(90);
        p.translate(-s / 2, -s / 2);
        wPrawo(s * 0.05, s * 0.48, true);
        wPrawo(s * 0.52, s * 0.95, false);
    } else {
        return QImage();
    }
    return img;
}

// The small pictures of our own, each on a transparent square.
QImage rysujObrazek(const QString& nazwa, int size)
{
    QImage img = pusty(size);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    const double s = size;
    const QPointF c(s / 2, s / 2);
    if (nazwa == QLatin1String("qr")) {
        p.fillRect(QRectF(0, 0, s, s), Qt::white);
        // The pattern is laid out on eight modules a side, so at size 16 a module is 2 pixels. It
        // only looks like a code and holds no data.
        const double m = s / 8;
        // An eye is three squares drawn on top of each other, black, white, black, with sides of
        // 3, 2 and 1 modules. The order makes the ring. Placed half a module from the edges, the
        // eyes at size 16 take 1 to 7 and 9 to 15.
        const auto oko = [&](double x, double y) {
            p.fillRect(QRectF(x, y, 3 * m, 3 * m), Qt::black);
            p.fillRect(QRectF(x + m / 2, y + m / 2, 2 * m, 2 * m), Qt::white);
            p.fillRect(QRectF(x + m, y + m, m, m), Qt::black);
        };
        oko(m / 2, m / 2);
        oko(s - 3.5 * m, m / 2);
        oko(m / 2, s - 3.5 * m);
        // The points are counted in modules, not pixels, and are multiplied by the module size in
        // the loop.
        for (const QPointF& q : {QPointF(4.5, 4.5), QPointF(5.5, 5.5), QPointF(4.5, 6.5), QPointF(6.5, 4.5), QPointF(6.5, 6.5), QPointF(3.5, 1)})
            p.fillRect(QRectF(q.x() * m, q.y() * m, m, m), Qt::black);
    } else if (nazwa == QLatin1String("sun")) {
        p.setPen(QPen(QColor(0xF5, 0xA6, 0x23), std::max(1.0, s / 16)));
        for (int i = 0; i < 8; ++i) {
            const double k = i * M_PI / 4;
            // The rays start at 0.3 of the size while the disc ends at 0.22, which leaves a gap
            // between them.
            p.drawLine(QPointF(c.x() + s * 0.3 * std::cos(k), c.y() + s * 0.3 * std::sin(k)),
                       QPointF(c.x() + s * 0.46 * std::cos(k), c.y() + s * 0.46 * std::sin(k)));
        }
        p.setBrush(QColor(0xFF, 0xC8, 0x2E));
        p.drawEllipse(c, s * 0.22, s * 0.22);
    } else if (nazwa == QLatin1String("moon")) {
        QPainterPath ksiezyc;
        ksiezyc.addEllipse(c, s * 0.4, s * 0.4);
        QPainterPath cien;
        cien.addEllipse(QPointF(c.x() + s * 0.2, c.y() - s * 0.12), s * 0.34, s * 0.34);
        p.setPen(QPen(QColor(0x8a, 0x7a, 0x20), 1));
        p.setBrush(QColor(0xF2, 0xE2, 0x7A));
        // The shadow is cut out of the path rather than painted over, so the missing part of the
        // moon stays transparent on whatever background.
        p.drawPath(ksiezyc.subtracted(cien));
    } else if (nazwa == QLatin1String("umbrella")) {
        p.setPen(QPen(QColor(0x1F, 0x4E, 0x9A), 1));
        p.setBrush(QColor(0x35, 0x84, 0xE4));
        // Qt counts arc angles in sixteenths of a degree, anticlockwise from three o'clock, so 0
        // and 180 * 16 give the upper half. Its flat edge lies at 0.12 + 0.35 = 0.47 of the size,
        // where the stick begins.
        p.drawChord(QRectF(s * 0.08, s * 0.12, s * 0.84, s * 0.7), 0, 180 * 16);
        p.setPen(QPen(QColor(0x40, 0x40, 0x40), std::max(1.0, s / 14)));
        p.drawLine(QPointF(c.x(), s * 0.47), QPointF(c.x(), s * 0.82));
        // Starting at 180 degrees and going on for another 180 draws the lower half of the oval,
        // the hook, whose right end meets the stick.
        p.drawArc(QRectF(c.x() - s * 0.16, s * 0.72, s * 0.16, s * 0.18), 180 * 16, 180 * 16);
    } else if (nazwa == QLatin1String("cup") || nazwa == QLatin1String("coffee")) {
        p.setPen(QPen(QColor(0x5a, 0x3a, 0x1a), 1));
        // Both names share one shape and differ only in the colour of the body.
        p.setBrush(nazwa == QLatin1String("coffee") ? QColor(0x8B, 0x5A, 0x2B) : QColor(0xE0, 0xE0, 0xE0));
        p.drawRoundedRect(QRectF(s * 0.15, s * 0.3, s * 0.55, s * 0.55), s * 0.1, s * 0.1);
        p.setBrush(Qt::NoBrush);
        p.drawEllipse(QRectF(s * 0.62, s * 0.42, s * 0.24, s * 0.26));
    } else if (nazwa == QLatin1String("lamp") || nazwa == QLatin1String("lampon")) {
        const bool on = nazwa == QLatin1String("lampon");
        p.setPen(QPen(QColor(0x60, 0x60, 0x60), 1));
        p.setBrush(on ? QColor(0xFF, 0xE0, 0x40) : QColor(0xD8, 0xD8, 0xD8));
        p.drawEllipse(QPointF(c.x(), s * 0.4), s * 0.3, s * 0.3);
        p.setBrush(QColor(0x80, 0x80, 0x80));
        // The base starts at 0.68 of the size, slightly above the bottom of the bulb at 0.7, so it
        // has to be drawn after the bulb to cover the join.
        p.drawRect(QRectF(c.x() - s * 0.14, s * 0.68, s * 0.28, s * 0.22));
    } else if (nazwa.startsWith(QLatin1String("bars"))) {
        // The number after the name is the count of bars. toInt gives 0 when there is none or it
        // isn't a number, and the lower limit then makes it one bar, which also keeps the division
        // below from a zero.
        const int n = std::max(1, nazwa.mid(4).toInt());
        const QColor kolory[] = {QColor(0x35, 0x84, 0xE4), QColor(0x2E, 0xC2, 0x7E), QColor(0xF5, 0xC2, 0x11),
                                 QColor(0xE0, 0x1B, 0x24), QColor(0x91, 0x41, 0xAC), QColor(0xFF, 0x78, 0x00)};
        const double w = s * 0.84 / n;
        p.setPen(Qt::NoPen);
        for (int i = 0; i < n; ++i) {
            // The heights look random but depend only on the index, so each run draws the same
            // picture. The first three bars get remainders 1, 8 and 5, hence 0.36, 0.78 and 0.6 of
            // the size; the range is 0.3 to 0.84.
            const double h = s * (0.3 + 0.6 * ((i * 37 + 11) % 10) / 10.0);
            // With more than six bars the colours start again from the first.
            p.setBrush(kolory[i % 6]);
            p.drawRect(QRectF(s * 0.08 + i * w, s * 0.94 - h, w * 0.8, h));
        }
        p.setPen(QPen(QColor(0x40, 0x40, 0x40), 1));
        p.drawLine(QPointF(s * 0.05, s * 0.95), QPointF(s * 0.95, s * 0.95));
    } else if (nazwa == QLatin1String("smile")) {
        p.setPen(QPen(QColor(0x8a, 0x6a, 0x00), 1));
        p.setBrush(QColor(0xFF, 0xD7, 0x00));
        p.drawEllipse(c, s * 0.44, s * 0.44);
        p.setBrush(Qt::black);
        p.drawEllipse(QPointF(s * 0.35, s * 0.38), s * 0.05, s * 0.07);
        p.drawEllipse(QPointF(s * 0.65, s * 0.38), s * 0.05, s * 0.07);
        p.setBrush(Qt::NoBrush);
        // The arc runs from 200 to 340 degrees, evenly about the lowest point at 270, which gives
        // the mouth.
        p.drawArc(QRectF(s * 0.27, s * 0.35, s * 0.46, s * 0.38), 200 * 16, 140 * 16);
    } else if (nazwa == QLatin1String("cherry")) {
        p.setPen(QPen(QColor(0x26, 0x80, 0x26), std::max(1.0, s / 16)));
        // Both stalks meet at one point at the top. They are drawn first so that the fruits cover
        // their lower ends.
        p.drawLine(QPointF(s * 0.32, s * 0.62), QPointF(s * 0.62, s * 0.12));
        p.drawLine(QPointF(s * 0.7, s * 0.62), QPointF(s * 0.62, s * 0.12));
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(0xC0, 0x10, 0x28));
        p.drawEllipse(QPointF(s * 0.3, s * 0.72), s * 0.2, s * 0.2);
        p.drawEllipse(QPointF(s * 0.7, s * 0.72), s * 0.2, s * 0.2);
    } else if (nazwa == QLatin1String("strawberry")) {
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(0xE0, 0x1B, 0x24));
        // The body is a triangle joined with an oval of the same colour. With an outline on, the
        // seam between them would show.
        p.drawPolygon(QPolygonF({QPointF(s * 0.12, s * 0.35), QPointF(s * 0.88, s * 0.35), QPointF(s * 0.5, s * 0.95)}));
        p.drawEllipse(QRectF(s * 0.12, s * 0.22, s * 0.76, s * 0.42));
        p.setBrush(QColor(0x26, 0xA2, 0x69));
        p.drawPolygon(QPolygonF({QPointF(s * 0.25, s * 0.2), QPointF(s * 0.75, s * 0.2), QPointF(s * 0.5, s * 0.36)}));
        p.setBrush(QColor(0xFF, 0xF0, 0x80));
        // The seeds are given as fractions of the size and scaled in the loop.
        for (const QPointF& q : {QPointF(0.35, 0.45), QPointF(0.6, 0.5), QPointF(0.45, 0.65), QPointF(0.55, 0.78)})
            p.drawEllipse(QPointF(q.x() * s, q.y() * s), s * 0.03, s * 0.04);
    } else if (nazwa == QLatin1String("pacifier")) {
        p.setPen(QPen(QColor(0x1C, 0x71, 0xD8), std::max(1.0, s / 12)));
        p.setBrush(Qt::NoBrush);
        p.drawEllipse(QPointF(c.x(), s * 0.28), s * 0.16, s * 0.16);
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(0x99, 0xC1, 0xF1));
        p.drawRoundedRect(QRectF(s * 0.12, s * 0.45, s * 0.76, s * 0.2), s * 0.1, s * 0.1);
        p.setBrush(QColor(0xF6, 0xD3, 0x2D));
        p.drawEllipse(QPointF(c.x(), s * 0.8), s * 0.14, s * 0.14);
    } else if (nazwa == QLatin1String("virus")) {
        p.setPen(QPen(QColor(0x26, 0xA2, 0x69), std::max(1.0, s / 16)));
        for (int i = 0; i < 8; ++i) {
            const double k = i * M_PI / 4;
            // The spikes start at the centre; the disc drawn afterwards hides their inner parts.
            p.drawLine(c, QPointF(c.x() + s * 0.45 * std::cos(k), c.y() + s * 0.45 * std::sin(k)));
        }
        p.setBrush(QColor(0x57, 0xE3, 0x89));
        p.drawEllipse(c, s * 0.26, s * 0.26);
    } else if (nazwa == QLatin1String("piggy") || nazwa == QLatin1String("piggycoin")) {
        p.setPen(QPen(QColor(0xC0, 0x40, 0x70), 1));
        p.setBrush(QColor(0xF6, 0x9F, 0xC0));
        p.drawEllipse(QRectF(s * 0.1, s * 0.3, s * 0.75, s * 0.5));
        p.drawEllipse(QRectF(s * 0.74, s * 0.45, s * 0.2, s * 0.18));
        p.drawRect(QRectF(s * 0.25, s * 0.75, s * 0.1, s * 0.15));
        p.drawRect(QRectF(s * 0.58, s * 0.75, s * 0.1, s * 0.15));
        if (nazwa == QLatin1String("piggycoin")) {
            p.setBrush(QColor(0xF5, 0xC2, 0x11));
            p.setPen(QPen(QColor(0x9c, 0x6e, 0x00), 1));
            // The coin reaches down to 0.32 of the size and the body starts at 0.3, so the coin,
            // drawn last, overlaps the back slightly.
            p.drawEllipse(QPointF(s * 0.45, s * 0.18), s * 0.14, s * 0.14);
        }
    } else if (nazwa == QLatin1String("windows")) {
        // Two squares of 0.4 and a gap of 0.06 take 0.86 of the size, leaving a margin of 0.07 on
        // each side.
        const double a = s * 0.4, g = s * 0.06;
        p.fillRect(QRectF(s / 2 - a - g / 2, s / 2 - a - g / 2, a, a), QColor(0xF2, 0x50, 0x22));
        p.fillRect(QRectF(s / 2 + g / 2, s / 2 - a - g / 2, a, a), QColor(0x7F, 0xBA, 0x00));
        p.fillRect(QRectF(s / 2 - a - g / 2, s / 2 + g / 2, a, a), QColor(0x00, 0xA4, 0xEF));
        p.fillRect(QRectF(s / 2 + g / 2, s / 2 + g / 2, a, a), QColor(0xFF, 0xB9, 0x00));
    } else if (nazwa == QLatin1String("card")) {
        p.setPen(QPen(QColor(0x1F, 0x4E, 0x9A), 1));
        p.setBrush(QColor(0x62, 0xA0, 0xEA));
        p.drawRoundedRect(QRectF(s * 0.05, s * 0.2, s * 0.9, s * 0.6), s * 0.08, s * 0.08);
        p.fillRect(QRectF(s * 0.05, s * 0.32, s * 0.9, s * 0.12), QColor(0x24, 0x1F, 0x31));
        p.fillRect(QRectF(s * 0.15, s * 0.56, s * 0.2, s * 0.12), QColor(0xF6, 0xD3, 0x2D));
    } else if (nazwa == QLatin1String("leaf")) {
        QPainterPath lisc;
        lisc.moveTo(s * 0.15, s * 0.85);
        // One curve goes from the stem at the lower left to the tip at the upper right, the other
        // comes back to the start and closes the shape.
        lisc.cubicTo(s * 0.1, s * 0.3, s * 0.5, s * 0.1, s * 0.9, s * 0.1);
        lisc.cubicTo(s * 0.9, s * 0.55, s * 0.6, s * 0.9, s * 0.15, s * 0.85);
        p.setPen(QPen(QColor(0x1a, 0x6a, 0x30), 1));
        p.setBrush(QColor(0x33, 0xD1, 0x7A));
        p.drawPath(lisc);
    } else if (nazwa == QLatin1String("quote")) {
        // a speech bubble with the opening quotation mark
        QPainterPath dymek;
        dymek.addRoundedRect(QRectF(s * 0.04, s * 0.08, s * 0.92, s * 0.66), s * 0.18, s * 0.18);
        dymek.addPolygon(QPolygonF({QPointF(s * 0.25, s * 0.7), QPointF(s * 0.25, s * 0.95), QPointF(s * 0.5, s * 0.7)}));
        p.setPen(QPen(QColor(0x3c, 0x44, 0x4d), 1));
        p.setBrush(QColor(0xDE, 0xDD, 0xDA));
        // The tail overlaps the bubble, and simplified() merges them into one outline. Without it
        // the line between them would show, and the default odd-even fill would leave the overlap
        // empty.
        p.drawPath(dymek.simplified());
        QFont font(QStringLiteral("DejaVu Serif"));
        font.setBold(true);
        font.setPixelSize(int(s * 0.9));
        p.setFont(font);
        p.setPen(QColor(0x3c, 0x44, 0x4d));
        // This mark sits low, at the baseline, so the text box is moved up by 0.15 of the size to
        // bring it nearer the middle of the bubble.
        p.drawText(QRectF(0, -s * 0.15, s, s), Qt::AlignCenter, QString::fromUtf8("\u201E"));
    } else {
        return QImage();
    }
    return img;
}

} // namespace

// Returns 2 for a wrong number of arguments and 1 for any later failure. The first bad entry ends
// the run, and the glyphs written before it stay in the output folder.
int main(int argc, char** argv)
{
    // the badges' letters need fonts, which need a GUI application; no screen is used
    qputenv("QT_QPA_PLATFORM", "offscreen");
    // The constructor reads the platform variable, so it has to be set before this line.
    QGuiApplication app(argc, argv);
    if (argc != 4) {
        std::fprintf(stderr, "usage: makeGlyphs <list> <icon theme folder> <output folder>\n");
        return 2;
    }
    QFile list(QString::fromLocal8Bit(argv[1]));
    if (!list.open(QIODevice::ReadOnly | QIODevice::Text)) {
        std::fprintf(stderr, "makeGlyphs: cannot read %s\n", argv[1]);
        return 1;
    }
    const QString root = QString::fromLocal8Bit(argv[2]);
    const QDir out(QString::fromLocal8Bit(argv[3]));
    // mkpath creates missing parent folders too and succeeds when the folder is already there.
    if (!out.mkpath(QStringLiteral("."))) {
        std::fprintf(stderr, "makeGlyphs: cannot make %s\n", argv[3]);
        return 1;
    }
    QTextStream in(&list);
    while (!in.atEnd()) {
        const QString line = in.readLine().trimmed();
        if (line.isEmpty() || line.startsWith(QLatin1Char('#')))
            continue;
        // Spaces separate the fields, so none of them can contain one, not even a badge's text.
        // Skipping empty parts lets the list be aligned with several spaces.
        const QStringList parts = line.split(QLatin1Char(' '), Qt::SkipEmptyParts);
        // A wrong number of fields becomes size 0, and toInt also gives 0 for text that isn't a
        // number, so the one range check below catches every malformed line.
        const int size = parts.size() == 3 ? parts[1].toInt() : 0;
        if (size <= 0 || size > 256) {
            std::fprintf(stderr, "makeGlyphs: bad line: %s\n", qPrintable(line));
            return 1;
        }
        const QString& opis = parts[2];
        QImage own;
        bool isOwn = true;
        if (opis.startsWith(QLatin1String("badge:"))) {
            // Splitting gives at least one part, so the text can be read without a check. Two
            // parts set the background and leave the ink white; parts after the third are ignored.
            const QStringList b = opis.mid(6).split(QLatin1Char(':'));
            own = b.size() >= 3 ? rysujZnaczek(b[0], size, kolor(b[1]), kolor(b[2]))
                  : b.size() == 2 ? rysujZnaczek(b[0], size, kolor(b[1]))
                                  : rysujZnaczek(b[0], size);
        } else if (opis.startsWith(QLatin1String("flag:"))) {
            own = rysujFlage(opis.mid(5), size);
        } else if (opis.startsWith(QLatin1String("arrow:"))) {
            const QStringList a = opis.mid(6).split(QLatin1Char(':'));
            // value() gives an empty string for a missing part, where indexing would go out of
            // range.
            own = rysujStrzalke(a.value(0), kolor(a.value(1)), size);
        } else if (opis.startsWith(QLatin1String("pic:"))) {
            own = rysujObrazek(opis.mid(4), size);
        } else {
            isOwn = false;
        }
        if (isOwn) {
            // A null image here normally means that the drawing function didn't know the name.
            if (own.isNull()) {
                std::fprintf(stderr, "makeGlyphs: unknown picture %s\n", qPrintable(opis));
                return 1;
            }
            if (!own.save(out.filePath(parts[0] + QStringLiteral(".png")), "PNG")) {
                std::fprintf(stderr, "makeGlyphs: cannot write %s\n", qPrintable(parts[0]));
                return 1;
            }
            continue;
        }
        // The path is relative to the theme folder. The image is null when the file is missing and
        // also when Qt can't decode it.
        QImage picture(root + QLatin1Char('/') + parts[2]);
        if (picture.isNull()) {
            std::fprintf(stderr, "makeGlyphs: missing picture %s/%s (install adwaita-icon-theme)\n",
                         qPrintable(root), qPrintable(parts[2]));
            return 1;
        }
        // Converting first gives scaling and saving one format with an alpha channel, whatever the
        // theme file uses.
        picture = picture.convertToFormat(QImage::Format_ARGB32);
        // The picture is fitted into the square without being padded: one of 32 by 16 at size 24
        // becomes 24 by 12. A picture that already has the right size is not resampled.
        if (picture.size() != QSize(size, size))
            picture = picture.scaled(size, size, Qt::KeepAspectRatio, Qt::SmoothTransformation);
        if (!picture.save(out.filePath(parts[0] + QStringLiteral(".png")), "PNG")) {
            std::fprintf(stderr, "makeGlyphs: cannot write %s\n", qPrintable(parts[0]));
            return 1;
        }
    }
    return 0;
}
