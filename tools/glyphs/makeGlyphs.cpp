// Draws the built-in glyphs from a list of pictures of the installed icon theme: one PNG per
// glyph, scaled to the glyph's size, named by its resource name. A picture written "badge:TEXT"
// is drawn here as a neutral grey badge with the text (the car makes' marks are ours, not the
// makers' logos).
//   makeGlyphs <list> <icon theme folder> <output folder>
#include <QDir>
#include <QFile>
#include <QFont>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QTextStream>
#include <algorithm>
#include <cstdio>

namespace {

// As high as the glyph's size, as wide as its text needs (at least square).
QImage rysujZnaczek(const QString& tekst, int wysokosc)
{
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setBold(true);
    font.setPixelSize(std::max(6, wysokosc * 9 / 16));
    const QFontMetrics fm(font);
    const int szerokosc = std::max(wysokosc, fm.horizontalAdvance(tekst) + wysokosc / 3);
    QImage img(szerokosc, wysokosc, QImage::Format_ARGB32);
    img.fill(Qt::transparent);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QColor(0x3c, 0x44, 0x4d));
    p.setBrush(QColor(0x5f, 0x6b, 0x78));
    p.drawRoundedRect(QRectF(0.5, 0.5, szerokosc - 1, wysokosc - 1), wysokosc / 4.0, wysokosc / 4.0);
    p.setFont(font);
    p.setPen(Qt::white);
    p.drawText(QRect(0, 0, szerokosc, wysokosc), Qt::AlignCenter, tekst);
    return img;
}

} // namespace

int main(int argc, char** argv)
{
    // the badges' letters need fonts, which need a GUI application; no screen is used
    qputenv("QT_QPA_PLATFORM", "offscreen");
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
    if (!out.mkpath(QStringLiteral("."))) {
        std::fprintf(stderr, "makeGlyphs: cannot make %s\n", argv[3]);
        return 1;
    }
    QTextStream in(&list);
    while (!in.atEnd()) {
        const QString line = in.readLine().trimmed();
        if (line.isEmpty() || line.startsWith(QLatin1Char('#')))
            continue;
        const QStringList parts = line.split(QLatin1Char(' '), Qt::SkipEmptyParts);
        const int size = parts.size() == 3 ? parts[1].toInt() : 0;
        if (size <= 0 || size > 256) {
            std::fprintf(stderr, "makeGlyphs: bad line: %s\n", qPrintable(line));
            return 1;
        }
        if (parts[2].startsWith(QLatin1String("badge:"))) {
            if (!rysujZnaczek(parts[2].mid(6), size).save(out.filePath(parts[0] + QStringLiteral(".png")), "PNG")) {
                std::fprintf(stderr, "makeGlyphs: cannot write %s\n", qPrintable(parts[0]));
                return 1;
            }
            continue;
        }
        QImage picture(root + QLatin1Char('/') + parts[2]);
        if (picture.isNull()) {
            std::fprintf(stderr, "makeGlyphs: missing picture %s/%s (install adwaita-icon-theme)\n",
                         qPrintable(root), qPrintable(parts[2]));
            return 1;
        }
        picture = picture.convertToFormat(QImage::Format_ARGB32);
        if (picture.size() != QSize(size, size))
            picture = picture.scaled(size, size, Qt::KeepAspectRatio, Qt::SmoothTransformation);
        if (!picture.save(out.filePath(parts[0] + QStringLiteral(".png")), "PNG")) {
            std::fprintf(stderr, "makeGlyphs: cannot write %s\n", qPrintable(parts[0]));
            return 1;
        }
    }
    return 0;
}
