#pragma once
// The machine a benchmark ran on, for its printed figures: cores, processor and memory, and
// whether other work shared it (the load average at the end).
#include <QByteArray>
#include <QFile>
#include <QString>
#include <unistd.h>

inline QString OpisMaszyny()
{
    QString model;
    QFile cpu(QStringLiteral("/proc/cpuinfo"));
    if (cpu.open(QIODevice::ReadOnly))
        for (const QByteArray& linia : cpu.readAll().split('\n'))
            if (linia.startsWith("model name")) {
                model = QString::fromUtf8(linia.mid(linia.indexOf(':') + 1).trimmed());
                break;
            }
    QString pamiec, obciazenie;
    QFile mem(QStringLiteral("/proc/meminfo"));
    if (mem.open(QIODevice::ReadOnly))
        for (const QByteArray& linia : mem.readAll().split('\n'))
            if (linia.startsWith("MemTotal:")) {
                pamiec = QString::number(linia.mid(9).trimmed().split(' ').value(0).toLongLong() / 1048576) + QStringLiteral(" GiB");
                break;
            }
    QFile load(QStringLiteral("/proc/loadavg"));
    if (load.open(QIODevice::ReadOnly))
        obciazenie = QString::fromLatin1(load.readAll().split(' ').value(0));
    return QStringLiteral("%1 cores (%2), %3, load average %4").arg(::sysconf(_SC_NPROCESSORS_ONLN)).arg(model, pamiec, obciazenie);
}
