#include "platform/Wmi.h"

#include "platform/Drives.h"
#include "platform/SystemFacts.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStorageInfo>
#include <QSysInfo>
#include <QThread>
#include <QTimeZone>

namespace platform {
namespace {

QString sysText(const QString& file)
{
    QFile f(SystemFacts::factsPath(file));
    if (!f.open(QIODevice::ReadOnly))
        return {};
    return QString::fromUtf8(f.read(4096)).trimmed();
}

QString dmi(const char* name) { return sysText(QStringLiteral("/sys/class/dmi/id/") + QLatin1String(name)); }

QString cimDate(const QDateTime& t)
{
    if (!t.isValid())
        return {};
    const int bias = t.offsetFromUtc() / 60;
    return t.toString(QStringLiteral("yyyyMMddHHmmss")) + QStringLiteral(".000000") +
           (bias < 0 ? QLatin1Char('-') : QLatin1Char('+')) + QStringLiteral("%1").arg(qAbs(bias), 3, 10, QLatin1Char('0'));
}

void put(WmiObject& o, const char* name, const QVariant& v)
{
    if (v.isValid() && !(v.typeId() == QMetaType::QString && v.toString().isEmpty()))
        o.insert(QLatin1String(name), v);
}

QList<WmiObject> computerSystem()
{
    WmiObject o;
    put(o, "Manufacturer", dmi("sys_vendor"));
    put(o, "Model", dmi("product_name"));
    put(o, "Name", SystemFacts::computerName());
    put(o, "UserName", SystemFacts::userName());
    put(o, "TotalPhysicalMemory", SystemFacts::totalMemory());
    put(o, "NumberOfLogicalProcessors", QThread::idealThreadCount());
    put(o, "SystemType", QSysInfo::currentCpuArchitecture());
    return {o};
}

QList<WmiObject> baseBoard()
{
    WmiObject o;
    put(o, "Manufacturer", dmi("board_vendor"));
    put(o, "Product", dmi("board_name"));
    put(o, "Version", dmi("board_version"));
    return o.isEmpty() ? QList<WmiObject>{} : QList<WmiObject>{o};
}

QList<WmiObject> bios()
{
    WmiObject o;
    put(o, "Manufacturer", dmi("bios_vendor"));
    put(o, "SMBIOSBIOSVersion", dmi("bios_version"));
    const QDate d = QDate::fromString(dmi("bios_date"), QStringLiteral("MM/dd/yyyy"));
    if (d.isValid())
        put(o, "ReleaseDate", cimDate(QDateTime(d, QTime(0, 0))));
    return o.isEmpty() ? QList<WmiObject>{} : QList<WmiObject>{o};
}

QList<WmiObject> processors()
{
    const QString info = sysText(QStringLiteral("/proc/cpuinfo"));
    WmiObject o;
    for (const QString& line : info.split(QLatin1Char('\n'))) {
        const QString key = line.section(QLatin1Char(':'), 0, 0).trimmed();
        const QString value = line.section(QLatin1Char(':'), 1).trimmed();
        if (key == QLatin1String("model name") && !o.contains(QStringLiteral("Name")))
            put(o, "Name", value);
        else if (key == QLatin1String("vendor_id") && !o.contains(QStringLiteral("Manufacturer")))
            put(o, "Manufacturer", value);
        else if (key == QLatin1String("cpu cores") && !o.contains(QStringLiteral("NumberOfCores")))
            put(o, "NumberOfCores", value.toInt());
        else if (key == QLatin1String("cpu MHz") && !o.contains(QStringLiteral("CurrentClockSpeed")))
            put(o, "CurrentClockSpeed", int(value.toDouble()));
    }
    if (!o.contains(QStringLiteral("Name")))
        put(o, "Name", QSysInfo::currentCpuArchitecture());
    put(o, "NumberOfLogicalProcessors", QThread::idealThreadCount());
    put(o, "Architecture", QSysInfo::currentCpuArchitecture());
    return {o};
}

QList<WmiObject> diskDrives()
{
    QList<WmiObject> list;
    const QString folder = QStringLiteral("/sys/block/");
    const QDir dir(SystemFacts::factsPath(folder));
    for (const QString& name : dir.entryList(QDir::Dirs | QDir::NoDotAndDotDot | QDir::System)) {
        if (name.startsWith(QLatin1String("loop")) || name.startsWith(QLatin1String("ram")) || name.startsWith(QLatin1String("zram")))
            continue;
        WmiObject o;
        put(o, "Name", QString(QStringLiteral("/dev/") + name));
        put(o, "Model", sysText(folder + name + QStringLiteral("/device/model")));
        put(o, "Size", sysText(folder + name + QStringLiteral("/size")).toLongLong() * 512);
        put(o, "MediaType", sysText(folder + name + QStringLiteral("/removable")) == QLatin1String("1")
                                ? QStringLiteral("Removable Media") : QStringLiteral("Fixed hard disk media"));
        list << o;
    }
    return list;
}

QList<WmiObject> logicalDisks()
{
    QList<WmiObject> list;
    for (const QStorageInfo& si : QStorageInfo::mountedVolumes()) {
        if (!si.isValid() || !si.isReady())
            continue;
        const QByteArray fs = si.fileSystemType();
        if (fs == "proc" || fs == "sysfs" || fs == "devtmpfs" || fs == "cgroup2" || fs == "devpts" || (fs == "overlay" && si.rootPath() != QLatin1String("/")))
            continue;
        WmiObject o;
        put(o, "DeviceID", si.rootPath());
        put(o, "VolumeName", si.name());
        put(o, "FileSystem", QString::fromLatin1(fs));
        put(o, "Size", si.bytesTotal());
        put(o, "FreeSpace", si.bytesAvailable());
        put(o, "DriveType", Drives::driveType(si.rootPath()));
        list << o;
    }
    return list;
}

QList<WmiObject> operatingSystem()
{
    const SystemFacts::Version v = SystemFacts::kernelVersion();
    WmiObject o;
    QString caption = SystemFacts::osRelease(QStringLiteral("PRETTY_NAME"));
    if (caption.isEmpty())
        caption = QSysInfo::prettyProductName();
    put(o, "Caption", caption);
    if (v.ok) {
        put(o, "Version", QStringLiteral("%1.%2.%3").arg(v.major).arg(v.minor).arg(v.build));
        put(o, "BuildNumber", QString::number(v.build));
    }
    put(o, "OSArchitecture", QSysInfo::currentCpuArchitecture());
    put(o, "CSName", SystemFacts::computerName());
    // The machine identity is written when the system is installed.
    for (const char* f : {"/etc/machine-id", "/var/log/installer", "/etc/hostname"}) {
        const QFileInfo fi{SystemFacts::factsPath(QString::fromLatin1(f))};
        if (fi.exists()) {
            QDateTime born = fi.birthTime();
            put(o, "InstallDate", cimDate(born.isValid() ? born : fi.lastModified()));
            break;
        }
    }
    const double up = sysText(QStringLiteral("/proc/uptime")).section(QLatin1Char(' '), 0, 0).toDouble();
    if (up > 0)
        put(o, "LastBootUpTime", cimDate(QDateTime::currentDateTime().addSecs(-qint64(up))));
    put(o, "TotalVisibleMemorySize", SystemFacts::totalMemory() / 1024);
    put(o, "FreePhysicalMemory", SystemFacts::availableMemory() / 1024);
    put(o, "Locale", QLocale::system().name());
    return {o};
}

QList<WmiObject> timeZone()
{
    const QTimeZone tz = QTimeZone::systemTimeZone();
    WmiObject o;
    put(o, "Caption", QString::fromUtf8(tz.id()));
    put(o, "StandardName", tz.displayName(QTimeZone::StandardTime));
    put(o, "Bias", tz.standardTimeOffset(QDateTime::currentDateTime()) / 60);
    return {o};
}

QList<WmiObject> batteries()
{
    QList<WmiObject> list;
    const QString folder = QStringLiteral("/sys/class/power_supply/");
    const QDir dir(SystemFacts::factsPath(folder));
    for (const QString& name : dir.entryList(QDir::Dirs | QDir::NoDotAndDotDot | QDir::System)) {
        const QString base = folder + name + QLatin1Char('/');
        if (sysText(base + QStringLiteral("type")) != QLatin1String("Battery"))
            continue;
        WmiObject o;
        put(o, "Name", name);
        put(o, "EstimatedChargeRemaining", sysText(base + QStringLiteral("capacity")).toInt());
        put(o, "Status", sysText(base + QStringLiteral("status")));
        list << o;
    }
    return list;
}

} // namespace

std::optional<QList<WmiObject>> wmiQuery(const QString& className)
{
    const QString c = className.toLower();
    if (c == QLatin1String("win32_computersystem"))
        return computerSystem();
    if (c == QLatin1String("win32_baseboard"))
        return baseBoard();
    if (c == QLatin1String("win32_bios"))
        return bios();
    if (c == QLatin1String("win32_processor"))
        return processors();
    if (c == QLatin1String("win32_diskdrive"))
        return diskDrives();
    if (c == QLatin1String("win32_logicaldisk"))
        return logicalDisks();
    if (c == QLatin1String("win32_operatingsystem"))
        return operatingSystem();
    if (c == QLatin1String("win32_timezone"))
        return timeZone();
    if (c == QLatin1String("win32_battery"))
        return batteries();
    // Known classes with no Linux source answer with no objects.
    if (c.startsWith(QLatin1String("win32_")))
        return QList<WmiObject>{};
    return std::nullopt;
}

} // namespace platform
