#include "platform/SystemFacts.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QStringView>

#include <arpa/inet.h>
#include <netdb.h>
#include <pwd.h>
#include <sys/utsname.h>
#include <unistd.h>

namespace platform {
namespace {

QString& factsRootFolder()
{
    static QString root;
    return root;
}

QString readSmallFile(const QString& name)
{
    QFile f(SystemFacts::factsPath(name));
    if (!f.open(QIODevice::ReadOnly))
        return {};
    return QString::fromUtf8(f.read(65536)).trimmed();
}

// A "Key: 123 kB" line of /proc/meminfo or /proc/self/status in bytes, -1 when missing.
qint64 procKilobytes(const QString& file, const QString& key)
{
    // plain line tests: these are read at start, where a pattern compiled per call cost more
    // than the reading
    const QString text = readSmallFile(file);
    const QString head = key + QLatin1Char(':');
    for (qsizetype from = 0; from < text.size();) {
        qsizetype end = text.indexOf(QLatin1Char('\n'), from);
        if (end < 0)
            end = text.size();
        const QStringView line = QStringView(text).mid(from, end - from);
        from = end + 1;
        if (!line.startsWith(head))
            continue;
        qsizetype i = head.size();
        const qsizetype spaces = i;
        while (i < line.size() && line.at(i).isSpace())
            ++i;
        const qsizetype digits = i;
        while (i < line.size() && line.at(i) >= QLatin1Char('0') && line.at(i) <= QLatin1Char('9'))
            ++i;
        const QStringView number = line.mid(digits, i - digits);
        while (i < line.size() && line.at(i).isSpace())
            ++i;
        if (digits > spaces && !number.isEmpty() && line.mid(i).startsWith(QLatin1String("kB")))
            return number.toLongLong() * 1024;
    }
    return -1;
}

} // namespace

QString SystemFacts::userName()
{
    if (const passwd* pw = getpwuid(geteuid()); pw && pw->pw_name && *pw->pw_name)
        return QString::fromLocal8Bit(pw->pw_name);
    return qEnvironmentVariable("USER");
}

QString SystemFacts::computerName()
{
    const QString host = hostName();
    return host.section(QLatin1Char('.'), 0, 0);
}

QString SystemFacts::hostName()
{
    char buf[261] = {};
    if (gethostname(buf, sizeof buf - 1) != 0)
        return {};
    return QString::fromLocal8Bit(buf);
}

QString SystemFacts::hostAddress(const QString& host)
{
    if (host.isEmpty())
        return {};
    addrinfo hints{};
    hints.ai_family = AF_INET;
    addrinfo* res = nullptr;
    if (getaddrinfo(host.toLocal8Bit().constData(), nullptr, &hints, &res) != 0 || !res)
        return {};
    char text[INET_ADDRSTRLEN] = {};
    const auto* sin = reinterpret_cast<const sockaddr_in*>(res->ai_addr);
    const bool ok = inet_ntop(AF_INET, &sin->sin_addr, text, sizeof text) != nullptr;
    freeaddrinfo(res);
    return ok ? QString::fromLatin1(text) : QString();
}

qint64 SystemFacts::availableMemory() { return procKilobytes(QStringLiteral("/proc/meminfo"), QStringLiteral("MemAvailable")); }
qint64 SystemFacts::totalMemory() { return procKilobytes(QStringLiteral("/proc/meminfo"), QStringLiteral("MemTotal")); }
qint64 SystemFacts::processResident() { return procKilobytes(QStringLiteral("/proc/self/status"), QStringLiteral("VmRSS")); }
qint64 SystemFacts::processVirtual() { return procKilobytes(QStringLiteral("/proc/self/status"), QStringLiteral("VmSize")); }

bool SystemFacts::isAdministrator() { return geteuid() == 0; }

SystemFacts::Power SystemFacts::powerStatus()
{
    Power p;
    bool anyMains = false;
    bool mainsOnline = false;
    const QString folder = QStringLiteral("/sys/class/power_supply");
    const QDir dir(factsPath(folder));
    for (const QString& name : dir.entryList(QDir::Dirs | QDir::NoDotAndDotDot | QDir::System)) {
        const QString base = folder + QLatin1Char('/') + name + QLatin1Char('/');
        const QString type = readSmallFile(base + QStringLiteral("type"));
        if (type == QLatin1String("Battery") && readSmallFile(base + QStringLiteral("scope")) != QLatin1String("Device"))
            p.hasBattery = true;
        else if (type == QLatin1String("Mains")) {
            anyMains = true;
            mainsOnline = mainsOnline || readSmallFile(base + QStringLiteral("online")) == QLatin1String("1");
        }
    }
    p.onMains = !p.hasBattery || !anyMains || mainsOnline;
    return p;
}

SystemFacts::Version SystemFacts::kernelVersion()
{
    Version v;
    utsname u{};
    if (uname(&u) != 0)
        return v;
    v.release = QString::fromLatin1(u.release);
    static const QRegularExpression wersja(QStringLiteral("^(\\d+)\\.(\\d+)(?:\\.(\\d+))?"));
    const auto m = wersja.match(v.release);
    if (!m.hasMatch())
        return v;
    v.ok = true;
    v.major = m.captured(1).toInt();
    v.minor = m.captured(2).toInt();
    v.build = m.captured(3).toInt();
    return v;
}

bool SystemFacts::capsLockOn()
{
    const QString folder = QStringLiteral("/sys/class/leds");
    const QDir dir(factsPath(folder));
    for (const QString& name : dir.entryList(QDir::Dirs | QDir::NoDotAndDotDot | QDir::System))
        if (name.endsWith(QLatin1String("::capslock"))
            && readSmallFile(folder + QLatin1Char('/') + name + QStringLiteral("/brightness")).toInt() > 0)
            return true;
    return false;
}

QString SystemFacts::osRelease(const QString& key)
{
    QString text = readSmallFile(QStringLiteral("/etc/os-release"));
    if (text.isEmpty())
        text = readSmallFile(QStringLiteral("/usr/lib/os-release"));
    for (const QString& line : text.split(QLatin1Char('\n'))) {
        if (!line.startsWith(key + QLatin1Char('=')))
            continue;
        QString value = line.mid(key.size() + 1).trimmed();
        if (value.size() >= 2 && (value.startsWith(QLatin1Char('"')) || value.startsWith(QLatin1Char('\''))) &&
            value.endsWith(value.front()))
            value = value.mid(1, value.size() - 2);
        return value;
    }
    return {};
}

void SystemFacts::setFactsRoot(const QString& root)
{
    QString r = root;
    while (r.endsWith(QLatin1Char('/')))
        r.chop(1);
    factsRootFolder() = r;
}

QString SystemFacts::factsRoot() { return factsRootFolder(); }

QString SystemFacts::factsPath(const QString& absolutePath)
{
    const QString& root = factsRootFolder();
    return root.isEmpty() || !absolutePath.startsWith(QLatin1Char('/')) ? absolutePath : root + absolutePath;
}

} // namespace platform
