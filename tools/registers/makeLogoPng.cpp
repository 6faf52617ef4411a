// Build-time tool: draws one of the program's own SVG pictures as a PNG of the given width.
//   makeLogoPng <picture.svg> <picture.png> <width>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QSvgRenderer>
#include <cmath>
#include <cstdio>
#include <cstdlib>

// Loads the picture, derives the height from its own proportions, paints it onto a transparent
// image and saves that, returning 2 for a wrong argument count and 1 for a failed step.
int main(int argc, char** argv)
{
    // Must precede the QGuiApplication constructor, which picks the platform plugin; offscreen
    // needs no display.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    if (argc != 4) {
        std::fprintf(stderr, "makeLogoPng <picture.svg> <picture.png> <width>\n");
        return 2;
    }
    QSvgRenderer svg(QString::fromLocal8Bit(argv[1]));
    // Text that is not a number gives 0, which the width check below rejects.
    const int width = std::atoi(argv[3]);
    if (!svg.isValid() || width <= 0) {
        std::fprintf(stderr, "makeLogoPng: cannot read %s\n", argv[1]);
        return 1;
    }
    const QSizeF size = svg.defaultSize();
    // A 200 x 50 picture at width 300 gives 300 * 50 / 200 = 75.
    const int height = int(std::lround(width * size.height() / size.width()));
    QImage image(width, height, QImage::Format_ARGB32_Premultiplied);
    // A new QImage holds uninitialised pixels.
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::TextAntialiasing);
    svg.render(&painter);
    painter.end();
    if (!image.save(QString::fromLocal8Bit(argv[2]), "PNG")) {
        std::fprintf(stderr, "makeLogoPng: cannot write %s\n", argv[2]);
        return 1;
    }
    return 0;
}
