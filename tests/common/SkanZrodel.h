#pragma once
// The program's own sources read by the checks that look for every use of a name: each match
// of a pattern in the files under src/, with the file's path under src/ and the first text the
// pattern captured. A file that cannot be read fails the test.
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QRegularExpression>
#include <QString>
#include <QStringList>
#include <gtest/gtest.h>

#include <functional>

// The number of matches; Kazdy gets each one. WOX_SOURCE_DIR is the project's folder.
inline int SkanujZrodla(const QRegularExpression& Wzor, const QStringList& Maski,
                        const std::function<void(const QString& Plik, const QString& Znalezione)>& Kazdy)
{
    const QString zrodla = QStringLiteral(WOX_SOURCE_DIR "/src/");
    int znalezione = 0;
    QDirIterator it(zrodla, Maski, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString plik = it.next();
        QFile f(plik);
        EXPECT_TRUE(f.open(QIODevice::ReadOnly)) << plik.toStdString();
        const QString tekst = QString::fromUtf8(f.readAll());
        for (auto m = Wzor.globalMatch(tekst); m.hasNext();) {
            ++znalezione;
            Kazdy(plik.mid(zrodla.size()), m.next().captured(1));
        }
    }
    return znalezione;
}
