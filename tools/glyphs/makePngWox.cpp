// Builds the glyph store png.wox from a list of pictures of the installed icon theme.
//   makePngWox <list> <icon theme folder> <output>
#include "ui/woxPngStore.h"

#include <QFile>
#include <QTextStream>
#include <cstdio>

// Collects the pictures named in a list into one store in memory and writes it out at the end. The
// file bytes are passed on as read, without decoding or scaling. Lines that don't have three
// fields are skipped without a message, while a picture that can't be opened ends the run with 1
// before the output is touched.
int main(int argc, char** argv)
{
    if (argc != 4) {
        std::fprintf(stderr, "usage: makePngWox <list> <icon theme folder> <output>\n");
        return 2;
    }
    QFile list(QString::fromLocal8Bit(argv[1]));
    if (!list.open(QIODevice::ReadOnly | QIODevice::Text)) {
        std::fprintf(stderr, "makePngWox: cannot read %s\n", argv[1]);
        return 1;
    }
    const QString root = QString::fromLocal8Bit(argv[2]);
    TwoxSimpleList store;
    QTextStream in(&list);
    while (!in.atEnd()) {
        const QString line = in.readLine().trimmed();
        if (line.isEmpty() || line.startsWith(QLatin1Char('#')))
            continue;
        const QStringList parts = line.split(QLatin1Char(' '), Qt::SkipEmptyParts);
        if (parts.size() != 3)
            continue;
        QFile picture(root + QLatin1Char('/') + parts[2]);
        if (!picture.open(QIODevice::ReadOnly)) {
            std::fprintf(stderr, "makePngWox: missing picture %s (install adwaita-icon-theme)\n",
                         qPrintable(picture.fileName()));
            return 1;
        }
        // The first field is used as a number: toUShort accepts 0 to 65535 and gives 0 for other
        // text.
        store.Add(std::make_unique<TwoxSimplePNG>(TwoxIdSimplePNG(parts[0].toUShort()), parts[1], picture.readAll()));
    }
    if (!store.SaveToFile(QString::fromLocal8Bit(argv[3]))) {
        std::fprintf(stderr, "makePngWox: cannot write %s\n", argv[3]);
        return 1;
    }
    return 0;
}
