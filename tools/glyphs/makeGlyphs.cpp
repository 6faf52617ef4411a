// Draws the built-in glyphs from a list of pictures of the installed icon theme: one PNG per
// glyph, scaled to the glyph's size, named by its resource name.
//   makeGlyphs <list> <icon theme folder> <output folder>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QTextStream>
#include <cstdio>

int main(int argc, char** argv)
{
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
