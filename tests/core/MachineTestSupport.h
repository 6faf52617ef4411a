#pragma once
// Helpers of the tests of the log, files and machine facts: a fixed clock, the log's lines
// as written (Windows-1250, CR LF) and small files on the test root.
#include "platform/Clock.h"
#include "platform/CodePages.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QString>
#include <QStringList>

namespace machinetest {

inline QByteArray fileBytes(const QString& name)
{
    QFile f(name);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Lines split at CR LF; a final CR LF leaves no empty last line.
inline QStringList fileLines(const QString& name)
{
    QString text = platform::decode(fileBytes(name), platform::CodePage::Windows1250);
    QStringList lines = text.split(QStringLiteral("\r\n"));
    if (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast();
    return lines;
}

inline QString writeFile(const QString& name, const QByteArray& bytes)
{
    QDir().mkpath(name.left(name.lastIndexOf(QLatin1Char('/'))));
    QFile f(name);
    f.open(QIODevice::WriteOnly | QIODevice::Truncate);
    f.write(bytes);
    return name;
}

inline void fixClock(int y, int mo, int d, int h, int mi, int s = 0)
{
    platform::Clock::setFixed(QDateTime(QDate(y, mo, d), QTime(h, mi, s)));
}

} // namespace machinetest
