/*
 * Answers WMI class queries with objects built from Linux sources: /proc, /sys, /etc, /run and
 * Qt's own system calls. wmiQuery lower-cases the class name, finds the reader function in a
 * table, runs it, and passes the list through withEveryProperty so that its objects share one set
 * of keys. Direct reads of the tree go through SystemFacts::factsPath, so a fixture folder can
 * replace the real root. Larger texts go as raw bytes to the wmisrc parsers, and put copies the
 * results into objects, leaving out empty values. Readers keep nothing between calls, so each
 * query reads its sources again; printers also depends on WmiHooks when the CUPS file cannot be
 * opened.
 */
#include "platform/Wmi.h"

#include "platform/Drives.h"
#include "platform/SystemFacts.h"
#include "platform/WmiSources.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QLocale>
#include <QSet>
#include <QStorageInfo>
#include <QSysInfo>
#include <QThread>
#include <QTimeZone>
#include <QUrl>
#include <QVariant>

#include <initializer_list>
#include <optional>

namespace platform {

// Shared by the whole program. The code here uses only its Printers hook, and only when the CUPS
// configuration cannot be opened; while that hook is unset, the printer query then answers with an
// empty list.
TWmiHooks WmiHooks;

namespace {

using namespace wmisrc;

// Reads at most 4096 bytes and trims them, which removes the newline sysfs puts after a value. A
// file that cannot be opened gives an empty string, and the number conversions of the callers turn
// that into 0, so a caller that must tell a real 0 from a failed read has to test the conversion
// itself, as voltageProbes does.
QString sysText(const QString& file)
{
    QFile f(SystemFacts::factsPath(file));
    if (!f.open(QIODevice::ReadOnly))
        return {};
    return QString::fromUtf8(f.read(4096)).trimmed();
}

QString dmi(const char* name) { return sysText(QStringLiteral("/sys/class/dmi/id/") + QLatin1String(name)); }

// Writes the CIM date form: local time, six digits of fraction, then the UTC offset in minutes
// with a sign and three digits. 5 March 2024, 14:07:09 at UTC+1 gives 20240305140709.000000+060,
// and an offset of -12600 seconds gives -210. An invalid time gives an empty string, which put
// then leaves out.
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
    // A QVariant holding an empty QString still counts as valid, so the string test has to stand
    // beside isValid. Zero and false are kept because they are real values. A dropped value leaves
    // no key at all, which is what lets baseBoard and bios see that nothing was found.
    if (v.isValid() && !(v.typeId() == QMetaType::QString && v.toString().isEmpty()))
        o.insert(QLatin1String(name), v);
}

// The explicit QVariant picks the overload above; passing v on as it is would call this same
// function without end.
void put(WmiObject& o, const char* name, const QString& v) { put(o, name, QVariant(v)); }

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
    // With all three strings empty, put has stored nothing, so the answer is an empty list instead
    // of one blank board.
    return o.isEmpty() ? QList<WmiObject>{} : QList<WmiObject>{o};
}

QList<WmiObject> bios()
{
    WmiObject o;
    put(o, "Manufacturer", dmi("bios_vendor"));
    put(o, "SMBIOSBIOSVersion", dmi("bios_version"));
    // The firmware date is month first: 03/15/2021 becomes local midnight of 15 March, written as
    // 20210315000000.000000 and the offset. Text that does not fit the pattern gives an invalid
    // date, and ReleaseDate is left out.
    const QDate d = QDate::fromString(dmi("bios_date"), QStringLiteral("MM/dd/yyyy"));
    if (d.isValid())
        put(o, "ReleaseDate", cimDate(QDateTime(d, QTime(0, 0))));
    return o.isEmpty() ? QList<WmiObject>{} : QList<WmiObject>{o};
}

// Gives one object however many processors /proc/cpuinfo lists. sysText hands over only the first
// 4096 bytes, and the contains tests keep the first value found for each property, so the figures
// describe the first processor block.
QList<WmiObject> processors()
{
    const QString info = sysText(QStringLiteral("/proc/cpuinfo"));
    WmiObject o;
    for (const QString& line : info.split(QLatin1Char('\n'))) {
        const QString key = line.section(QLatin1Char(':'), 0, 0).trimmed();
        // Taking every section from the first colon on keeps further colons that belong to the
        // value; the key is trimmed because the kernel pads it with tabs before the colon.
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
    // The cpuinfo of some architectures, ARM among them, has no "model name" line, so the
    // architecture serves as the name and the object still has one.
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
    // folder itself stays an unmapped system path, because sysText applies factsPath on its own.
    // Only QDir needs the mapped path here; mapping folder once for both would apply the root
    // twice.
    const QDir dir(SystemFacts::factsPath(folder));
    for (const QString& name : dir.entryList(QDir::Dirs | QDir::NoDotAndDotDot | QDir::System)) {
        // Loop devices and memory disks are not hardware, and the "sr" optical drives are reported
        // by cdromDrives instead.
        if (name.startsWith(QLatin1String("loop")) || name.startsWith(QLatin1String("ram")) || name.startsWith(QLatin1String("zram")) ||
            name.startsWith(QLatin1String("sr")))
            continue;
        WmiObject o;
        put(o, "Name", QString(QStringLiteral("/dev/") + name));
        put(o, "Model", sysText(folder + name + QStringLiteral("/device/model")));
        // sysfs counts size in units of 512 bytes whatever the sector size of the drive:
        // 1953525168 gives 1000204886016 bytes. The conversion to 64 bits comes before the
        // multiplication, as an int would overflow.
        put(o, "Size", sysText(folder + name + QStringLiteral("/size")).toLongLong() * 512);
        put(o, "MediaType", sysText(folder + name + QStringLiteral("/removable")) == QLatin1String("1")
                                ? QStringLiteral("Removable Media") : QStringLiteral("Fixed hard disk media"));
        list << o;
    }
    return list;
}

// Lists the mounted volumes that Qt reports as ready. logicalDiskPerformance reads DeviceID, Size
// and FreeSpace back out of these objects, so those three keys and their byte units must stay as
// they are or change in both places.
QList<WmiObject> logicalDisks()
{
    QList<WmiObject> list;
    for (const QStorageInfo& si : QStorageInfo::mountedVolumes()) {
        if (!si.isValid() || !si.isReady())
            continue;
        const QByteArray fs = si.fileSystemType();
        // These are kernel views and not storage. An overlay is kept only at "/", where it is the
        // system volume of a container or a live system; other overlays would repeat space already
        // counted on the disk below them.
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
    // PRETTY_NAME of os-release comes first; Qt's own product name is used only when that key
    // gives nothing.
    if (caption.isEmpty())
        caption = QSysInfo::prettyProductName();
    put(o, "Caption", caption);
    // Version and BuildNumber describe the kernel, while Caption describes the distribution. When
    // the kernel version could not be worked out, both are left out, so no 0.0.0 is reported.
    if (v.ok) {
        put(o, "Version", QStringLiteral("%1.%2.%3").arg(v.major).arg(v.minor).arg(v.build));
        put(o, "BuildNumber", QString::number(v.build));
    }
    put(o, "OSArchitecture", QSysInfo::currentCpuArchitecture());
    put(o, "CSName", SystemFacts::computerName());
    // The machine identity is written when the system is installed.
    for (const char* f : {"/etc/machine-id", "/var/log/installer", "/etc/hostname"}) {
        // The first of the three paths that exists decides the date, in the order listed. File
        // systems without a creation time give an invalid birthTime, and the last change then
        // takes its place.
        const QFileInfo fi{SystemFacts::factsPath(QString::fromLatin1(f))};
        if (fi.exists()) {
            QDateTime born = fi.birthTime();
            put(o, "InstallDate", cimDate(born.isValid() ? born : fi.lastModified()));
            break;
        }
    }
    // The first number in /proc/uptime is the seconds since boot: from "12345.67 54321.00" it
    // takes 12345.67, and the boot time is now less 12345 seconds. An unreadable file gives 0, and
    // the property is left out.
    const double up = sysText(QStringLiteral("/proc/uptime")).section(QLatin1Char(' '), 0, 0).toDouble();
    if (up > 0)
        put(o, "LastBootUpTime", cimDate(QDateTime::currentDateTime().addSecs(-qint64(up))));
    // This class counts memory in kilobytes, unlike TotalPhysicalMemory of computerSystem, which
    // stays in bytes: 17179869184 bytes become 16777216 here.
    put(o, "TotalVisibleMemorySize", SystemFacts::totalMemory() / 1024);
    put(o, "FreePhysicalMemory", SystemFacts::availableMemory() / 1024);
    put(o, "Locale", QLocale::system().name());
    return {o};
}

// ---- reading the tree ----

// Two texts with a blank between, either of them possibly empty.
QString joined(const QString& a, const QString& b)
{
    return a.isEmpty() ? b : b.isEmpty() ? a : a + QLatin1Char(' ') + b;
}

// Returns raw bytes for the parsers, up to limit, which is 1 MiB unless the caller says otherwise.
// Longer files are cut without notice, and an unreadable file looks the same as an empty one, so
// callers must accept empty input.
QByteArray readBytes(const QString& file, qint64 limit = qint64(1) << 20)
{
    QFile f(SystemFacts::factsPath(file));
    if (!f.open(QIODevice::ReadOnly))
        return {};
    return f.read(limit);
}

// Sorting by name keeps the order steady from one query to the next; the numbers some readers put
// into DeviceID and Tag follow from it. A folder that does not exist gives an empty list, so the
// readers need no check of their own.
QStringList entries(const QString& folder)
{
    return QDir(SystemFacts::factsPath(folder)).entryList(QDir::Dirs | QDir::Files | QDir::NoDotAndDotDot | QDir::System, QDir::Name);
}

bool exists(const QString& file) { return QFileInfo::exists(SystemFacts::factsPath(file)); }

// The last part of where a sysfs link points ("driver" -> "i915"), empty when it is no link.
QString linkName(const QString& file)
{
    const QFileInfo fi(SystemFacts::factsPath(file));
    return fi.isSymLink() ? QFileInfo(fi.symLinkTarget()).fileName() : QString();
}

// "0x10de" as sysfs writes ids.
quint32 hexFile(const QString& file)
{
    QString t = sysText(file);
    // PCI files carry the prefix, as in "0x10de", while the USB idVendor is bare, as in "046d";
    // both forms are accepted. Text that is no hex number, or an unreadable file, gives 0.
    if (t.startsWith(QLatin1String("0x"), Qt::CaseInsensitive))
        t = t.mid(2);
    return t.toUInt(nullptr, 16);
}

// Keeps the low 16 bits and pads to four digits, so 0x46d becomes "046D". Names shown to the user
// turn it to lower case again, while device ids use it as it is.
QString hex4(quint32 v) { return QStringLiteral("%1").arg(v & 0xFFFF, 4, 16, QLatin1Char('0')).toUpper(); }

// Looks up names for the given vendors only. With no vendors it returns before opening anything,
// which spares reading a large list. The first file that is not empty is used alone: the later
// paths are other places for the same list and are not merged, even when a name is not found.
IdNames idNames(std::initializer_list<const char*> files, const QSet<quint16>& vendors)
{
    if (vendors.isEmpty())
        return {};
    for (const char* file : files) {
        const QByteArray text = readBytes(QLatin1String(file), qint64(32) << 20);
        if (!text.isEmpty())
            return parseIdNames(text, vendors);
    }
    return {};
}

IdNames pciNames(const QSet<quint16>& vendors)
{
    return idNames({"/usr/share/misc/pci.ids", "/usr/share/hwdata/pci.ids", "/usr/share/pci.ids"}, vendors);
}

IdNames usbNames(const QSet<quint16>& vendors)
{
    return idNames({"/usr/share/misc/usb.ids", "/usr/share/hwdata/usb.ids", "/usr/share/usb.ids"}, vendors);
}

QString cimFromSeconds(qint64 secs) { return cimDate(QDateTime::fromSecsSinceEpoch(secs)); }

// WMI gives every object of a class every property of the class (null when it has no value),
// and the cache takes the names from the first object alone.
QList<WmiObject> withEveryProperty(QList<WmiObject> list)
{
    // Collects the union of all keys first and only then fills the gaps, since a later object may
    // bring a key the first one lacks. If only the second of two disks has a Model, the first gets
    // a null Model. The nulls go in through insert directly, because put would drop them.
    QSet<QString> names;
    for (const WmiObject& o : std::as_const(list))
        for (auto it = o.cbegin(); it != o.cend(); ++it)
            names.insert(it.key());
    for (WmiObject& o : list)
        for (const QString& n : std::as_const(names))
            if (!o.contains(n))
                o.insert(n, QVariant());
    return list;
}

// ---- PCI, USB and monitors ----

struct PciDevice {
    QString slot;
    quint16 vendor = 0;
    quint16 device = 0;
    quint16 subVendor = 0;
    quint16 subDevice = 0;
    quint32 deviceClass = 0;
    quint32 revision = 0;
    QString driver;
};

// Reads every device on the PCI bus. Values other than the vendor may be 0 or empty when their
// file cannot be read; an empty driver means that no driver is bound to the device.
QList<PciDevice> pciDevices()
{
    QList<PciDevice> list;
    const QString folder = QStringLiteral("/sys/bus/pci/devices/");
    for (const QString& slot : entries(folder)) {
        const QString base = folder + slot + QLatin1Char('/');
        PciDevice d;
        d.slot = slot;
        d.vendor = quint16(hexFile(base + QStringLiteral("vendor")));
        d.device = quint16(hexFile(base + QStringLiteral("device")));
        // hexFile gives 0 for an unreadable vendor file, and 0xFFFF is what the bus returns when
        // no device answers. Neither can be named, so the slot is skipped.
        if (d.vendor == 0 || d.vendor == 0xFFFF)
            continue;
        d.subVendor = quint16(hexFile(base + QStringLiteral("subsystem_vendor")));
        d.subDevice = quint16(hexFile(base + QStringLiteral("subsystem_device")));
        d.deviceClass = hexFile(base + QStringLiteral("class"));
        d.revision = hexFile(base + QStringLiteral("revision"));
        d.driver = linkName(base + QStringLiteral("driver"));
        list << d;
    }
    return list;
}

// Builds an id in the Windows form, with the subsystem device before the subsystem vendor. Device
// 10de:1c82, subsystem vendor 1043 and device 85bf, revision a1, in slot 0000:01:00.0 gives
// PCI\VEN_10DE&DEV_1C82&SUBSYS_85BF1043&REV_A1\0000:01:00.0. The slot at the end keeps two equal
// cards apart.
QString pciDeviceId(const PciDevice& d)
{
    return QStringLiteral("PCI\\VEN_%1&DEV_%2&SUBSYS_%3%4&REV_%5\\%6")
        .arg(hex4(d.vendor), hex4(d.device), hex4(d.subDevice), hex4(d.subVendor),
             QStringLiteral("%1").arg(d.revision & 0xFF, 2, 16, QLatin1Char('0')).toUpper(), d.slot);
}

QSet<quint16> pciVendors(const QList<PciDevice>& list)
{
    QSet<quint16> v;
    for (const PciDevice& d : list)
        v.insert(d.vendor);
    return v;
}

QString pciName(const PciDevice& d, const IdNames& names)
{
    // A vendor name alone would not tell devices apart, so an unknown device shows its numbers
    // even when the vendor is known.
    const QString device = names.device(d.vendor, d.device);
    if (device.isEmpty())
        return QStringLiteral("Urządzenie PCI %1:%2").arg(hex4(d.vendor).toLower(), hex4(d.device).toLower());
    return joined(names.vendor(d.vendor), device);
}

QString pciClass(quint32 c)
{
    // The class value has three bytes: base class, subclass and programming interface. Shifting by
    // 16 leaves the base class. For the serial bus controllers under 0x0C the subclass decides:
    // 0x0C0330 has subclass 0x03 and is USB, while 0x0C0500 is System.
    switch (c >> 16) {
    case 0x01: return QStringLiteral("HDC");
    case 0x02: return QStringLiteral("Net");
    case 0x03: return QStringLiteral("Display");
    case 0x04: return QStringLiteral("MEDIA");
    case 0x07: return QStringLiteral("Ports");
    case 0x0C: return ((c >> 8) & 0xFF) == 0x03 ? QStringLiteral("USB") : QStringLiteral("System");
    case 0x0D: return QStringLiteral("Bluetooth");
    default: return QStringLiteral("System");
    }
}

// One connected screen. width and height are pixels, from the mode list of the connector or,
// failing that, from the EDID; both may still be 0 when neither source knows them.
struct Monitor {
    QString connector;   // "card0-HDMI-A-1"
    Edid edid;
    int width = 0;
    int height = 0;
};

QList<Monitor> monitors()
{
    QList<Monitor> list;
    const QString folder = QStringLiteral("/sys/class/drm/");
    for (const QString& name : entries(folder)) {
        // The folder also holds the cards themselves ("card0") and render nodes ("renderD128").
        // Only connectors have both the "card" prefix and a dash.
        if (!name.startsWith(QLatin1String("card")) || !name.contains(QLatin1Char('-')))
            continue;
        const QString base = folder + name + QLatin1Char('/');
        if (sysText(base + QStringLiteral("status")) != QLatin1String("connected"))
            continue;
        Monitor m;
        m.connector = name;
        m.edid = parseEdid(readBytes(base + QStringLiteral("edid"), 32768));
        // the first mode listed is the one in use or the preferred one
        const QString mode = sysText(base + QStringLiteral("modes")).section(QLatin1Char('\n'), 0, 0);
        // "1920x1080" gives 1920 and 1080. Interlaced modes end in "i", as in "1920x1080i", and
        // the letter must be cut off or toInt would fail and give 0.
        m.width = mode.section(QLatin1Char('x'), 0, 0).toInt();
        m.height = mode.section(QLatin1Char('x'), 1).section(QLatin1Char('i'), 0, 0).toInt();
        // An empty mode list turns into 0 by 0; the size in the EDID is used then. Both numbers
        // are replaced together so that they never mix two modes.
        if (m.width <= 0 || m.height <= 0) {
            m.width = m.edid.width;
            m.height = m.edid.height;
        }
        list << m;
    }
    return list;
}

QString monitorName(const Monitor& m)
{
    return m.edid.name.isEmpty() ? QStringLiteral("Ogólny monitor PnP") : m.edid.name;
}

// The connector at the end keeps two monitors of the same model apart. desktopMonitors and
// pnpEntities both take the id from here, so one screen has the same PNPDeviceID in both classes.
QString monitorDeviceId(const Monitor& m)
{
    return QStringLiteral("DISPLAY\\") + (m.edid.ok ? m.edid.pnpId() : QStringLiteral("Default_Monitor")) + QLatin1Char('\\') + m.connector;
}

QList<WmiObject> desktopMonitors()
{
    QList<WmiObject> list;
    for (const Monitor& m : monitors()) {
        WmiObject o;
        put(o, "Name", monitorName(m));
        put(o, "Caption", monitorName(m));
        // The object is not in the list yet, so the size plus one numbers the monitors from 1;
        // videoControllers counts in the same way.
        put(o, "DeviceID", QStringLiteral("DesktopMonitor%1").arg(list.size() + 1));
        put(o, "PNPDeviceID", monitorDeviceId(m));
        put(o, "MonitorManufacturer", m.edid.manufacturer);
        put(o, "ScreenWidth", m.width);
        put(o, "ScreenHeight", m.height);
        // the image size in centimetres, under the names WMI gives the same EDID bytes
        put(o, "MaxHorizontalImageSize", m.edid.widthCm);
        put(o, "MaxVerticalImageSize", m.edid.heightCm);
        put(o, "SerialNumberID", m.edid.serialText);
        put(o, "YearOfManufacture", m.edid.year);
        put(o, "Availability", 3);
        put(o, "Status", QStringLiteral("OK"));
        list << o;
    }
    return list;
}

QList<WmiObject> videoControllers()
{
    QList<PciDevice> cards;
    // Base class 0x03 is display controllers. Filtering before pciNames means that only the
    // vendors of these cards are looked up in the id list.
    for (const PciDevice& d : pciDevices())
        if ((d.deviceClass >> 16) == 0x03)
            cards << d;
    const IdNames names = pciNames(pciVendors(cards));
    const QList<Monitor> screens = monitors();
    QList<WmiObject> list;
    for (const PciDevice& d : std::as_const(cards)) {
        WmiObject o;
        put(o, "Name", pciName(d, names));
        put(o, "Caption", pciName(d, names));
        put(o, "AdapterCompatibility", names.vendor(d.vendor));
        put(o, "VideoProcessor", names.device(d.vendor, d.device));
        put(o, "DeviceID", QStringLiteral("VideoController%1").arg(list.size() + 1));
        put(o, "PNPDeviceID", pciDeviceId(d));
        put(o, "InstalledDisplayDrivers", d.driver);
        // the mode of the first monitor this card drives
        for (const Monitor& m : screens) {
            // "card0-HDMI-A-1" gives "card0", and /sys/class/drm/card0/device links to the PCI
            // folder, whose name is the slot, such as 0000:01:00.0. Comparing that with d.slot
            // ties a screen to its card. A card without a connected screen gets no resolution.
            const QString card = m.connector.section(QLatin1Char('-'), 0, 0);
            if (linkName(QStringLiteral("/sys/class/drm/") + card + QStringLiteral("/device")) == d.slot) {
                put(o, "CurrentHorizontalResolution", m.width);
                put(o, "CurrentVerticalResolution", m.height);
                break;
            }
        }
        put(o, "Status", QStringLiteral("OK"));
        list << o;
    }
    return list;
}

// Joins three sources in one list: PCI devices, USB devices, then monitors. Each group uses the
// same id functions or formats as the more special classes, so that its objects can be matched
// with theirs.
QList<WmiObject> pnpEntities()
{
    QList<WmiObject> list;
    const QList<PciDevice> pci = pciDevices();
    const IdNames pciIds = pciNames(pciVendors(pci));
    for (const PciDevice& d : pci) {
        WmiObject o;
        put(o, "Name", pciName(d, pciIds));
        put(o, "Caption", pciName(d, pciIds));
        put(o, "Manufacturer", pciIds.vendor(d.vendor));
        put(o, "DeviceID", pciDeviceId(d));
        put(o, "PNPDeviceID", pciDeviceId(d));
        put(o, "PNPClass", pciClass(d.deviceClass));
        put(o, "Service", d.driver);
        put(o, "Present", true);
        put(o, "Status", QStringLiteral("OK"));
        list << o;
    }

    // USB devices are gathered first and turned into objects in a second pass, because the vendors
    // that need a name must all be known before the id list is read once.
    struct Usb {
        QString bus;
        quint16 vendor, product;
        QString name, maker, serial, driver;
    };
    QList<Usb> usb;
    const QString folder = QStringLiteral("/sys/bus/usb/devices/");
    for (const QString& bus : entries(folder)) {
        const QString base = folder + bus + QLatin1Char('/');
        if (!exists(base + QStringLiteral("idVendor")))
            continue;   // an interface of a device, not a device
        usb << Usb{bus, quint16(hexFile(base + QStringLiteral("idVendor"))), quint16(hexFile(base + QStringLiteral("idProduct"))),
                   sysText(base + QStringLiteral("product")), sysText(base + QStringLiteral("manufacturer")),
                   sysText(base + QStringLiteral("serial")), linkName(base + QStringLiteral("driver"))};
    }
    QSet<quint16> usbVendors;
    // Only devices that fail to give their own name or maker need the id list. When every device
    // describes itself the set stays empty, and usbNames returns without reading a file.
    for (const Usb& u : std::as_const(usb))
        if (u.name.isEmpty() || u.maker.isEmpty())
            usbVendors.insert(u.vendor);
    const IdNames usbIds = usbNames(usbVendors);
    for (const Usb& u : std::as_const(usb)) {
        // The device's own text comes first, then the id list, then the bare numbers, so Name is
        // never empty.
        QString name = u.name.isEmpty() ? usbIds.device(u.vendor, u.product) : u.name;
        if (name.isEmpty())
            name = QStringLiteral("Urządzenie USB %1:%2").arg(hex4(u.vendor).toLower(), hex4(u.product).toLower());
        // A serial number stays the same when the device moves to another port. Without one, the
        // bus path, such as "1-4", takes its place, which keeps two equal devices apart but
        // changes with the port.
        const QString id = QStringLiteral("USB\\VID_%1&PID_%2\\%3").arg(hex4(u.vendor), hex4(u.product), u.serial.isEmpty() ? u.bus : u.serial);
        WmiObject o;
        put(o, "Name", name);
        put(o, "Caption", name);
        put(o, "Manufacturer", u.maker.isEmpty() ? usbIds.vendor(u.vendor) : u.maker);
        put(o, "DeviceID", id);
        put(o, "PNPDeviceID", id);
        put(o, "PNPClass", QStringLiteral("USB"));
        put(o, "Service", u.driver);
        put(o, "Present", true);
        put(o, "Status", QStringLiteral("OK"));
        list << o;
    }

    for (const Monitor& m : monitors()) {
        WmiObject o;
        put(o, "Name", monitorName(m));
        put(o, "Caption", monitorName(m));
        put(o, "Manufacturer", m.edid.manufacturer);
        put(o, "DeviceID", monitorDeviceId(m));
        put(o, "PNPDeviceID", monitorDeviceId(m));
        put(o, "PNPClass", QStringLiteral("Monitor"));
        put(o, "Present", true);
        put(o, "Status", QStringLiteral("OK"));
        list << o;
    }
    return list;
}

// ---- memory, swap, optical drives ----

QList<WmiObject> physicalMemory()
{
    QList<WmiObject> list;
    const QString folder = QStringLiteral("/sys/firmware/dmi/entries/");
    for (const QString& name : entries(folder)) {
        // Type 17 of the SMBIOS tables is a memory device; the kernel names each entry by type and
        // index, as in "17-0" and "17-1".
        if (!name.startsWith(QLatin1String("17-")))
            continue;
        const MemoryDevice m = parseDmiMemoryDevice(readBytes(folder + name + QStringLiteral("/raw"), 4096));
        if (!m.ok || m.capacity <= 0)
            continue;   // an empty slot
        WmiObject o;
        put(o, "Name", QStringLiteral("Pamięć fizyczna"));
        put(o, "Caption", QStringLiteral("Pamięć fizyczna"));
        // Numbered from 0 by the modules already listed, so empty slots leave no gaps. The single
        // fallback module below uses the same first tag.
        put(o, "Tag", QStringLiteral("Physical Memory %1").arg(list.size()));
        put(o, "Capacity", m.capacity);
        put(o, "Speed", m.speed);
        put(o, "DeviceLocator", m.deviceLocator);
        put(o, "BankLabel", m.bankLocator);
        put(o, "Manufacturer", m.manufacturer);
        put(o, "SerialNumber", m.serialNumber);
        put(o, "PartNumber", m.partNumber);
        put(o, "FormFactor", m.formFactor);
        put(o, "SMBIOSMemoryType", m.memoryType);
        list << o;
    }
    if (!list.isEmpty())
        return list;
    // the memory records are for root only: the whole memory as one module then
    const qint64 total = meminfoBytes(readBytes(QStringLiteral("/proc/meminfo"), 65536), QStringLiteral("MemTotal"));
    // Without a readable total there is nothing to report, and the still empty list goes back.
    if (total <= 0)
        return list;
    WmiObject o;
    put(o, "Name", QStringLiteral("Pamięć fizyczna"));
    put(o, "Caption", QStringLiteral("Pamięć fizyczna"));
    put(o, "Tag", QStringLiteral("Physical Memory 0"));
    put(o, "Capacity", total);
    return {o};
}

QList<SwapArea> swapAreas() { return parseSwaps(readBytes(QStringLiteral("/proc/swaps"), 65536)); }

// The three swap readers share the records of /proc/swaps but not the units. Here FileSize is in
// bytes and the other sizes are in whole megabytes: 2097148 KB gives a FileSize of 2147479552 and
// an InitialSize of 2047. Initial and maximum are equal because a swap area has one fixed size.
QList<WmiObject> pageFiles()
{
    QList<WmiObject> list;
    for (const SwapArea& a : swapAreas()) {
        WmiObject o;
        put(o, "Name", a.name);
        put(o, "Caption", a.name);
        put(o, "FileSize", a.sizeKb * 1024);
        put(o, "InitialSize", a.sizeKb / 1024);
        put(o, "MaximumSize", a.sizeKb / 1024);
        list << o;
    }
    return list;
}

QList<WmiObject> pageFileSettings()
{
    QList<WmiObject> list;
    for (const SwapArea& a : swapAreas()) {
        WmiObject o;
        put(o, "Name", a.name);
        put(o, "Caption", a.name);
        put(o, "InitialSize", a.sizeKb / 1024);
        put(o, "MaximumSize", a.sizeKb / 1024);
        list << o;
    }
    return list;
}

QList<WmiObject> pageFileUsage()
{
    QList<WmiObject> list;
    for (const SwapArea& a : swapAreas()) {
        WmiObject o;
        put(o, "Name", a.name);
        put(o, "Caption", a.name);
        // Megabytes again, rounded down, so a usage below 1024 KB shows as 0.
        put(o, "AllocatedBaseSize", a.sizeKb / 1024);
        put(o, "CurrentUsage", a.usedKb / 1024);
        list << o;
    }
    return list;
}

QList<WmiObject> cdromDrives()
{
    QList<WmiObject> list;
    const QString folder = QStringLiteral("/sys/block/");
    for (const QString& name : entries(folder)) {
        if (!name.startsWith(QLatin1String("sr")))
            continue;
        const QString base = folder + name + QLatin1Char('/');
        const QString vendor = sysText(base + QStringLiteral("device/vendor"));
        const QString model = sysText(base + QStringLiteral("device/model"));
        WmiObject o;
        // joined copes with either part being empty; only when both are does the kernel name, such
        // as "sr0", stand in.
        put(o, "Name", joined(vendor, model).isEmpty() ? name : joined(vendor, model));
        put(o, "Caption", joined(vendor, model).isEmpty() ? name : joined(vendor, model));
        put(o, "Manufacturer", vendor);
        put(o, "Drive", QString(QStringLiteral("/dev/") + name));
        put(o, "DeviceID", QString(QStringLiteral("/dev/") + name));
        // Any positive size counts as loaded media; an unreadable size file reads as 0 and gives
        // false.
        put(o, "MediaLoaded", sysText(base + QStringLiteral("size")).toLongLong() > 0);
        put(o, "Status", QStringLiteral("OK"));
        list << o;
    }
    return list;
}

// ---- sound, input, ports ----

QList<WmiObject> soundDevices()
{
    QList<WmiObject> list;
    for (const SoundCard& c : parseSoundCards(readBytes(QStringLiteral("/proc/asound/cards"), 65536))) {
        WmiObject o;
        put(o, "Name", c.name);
        put(o, "Caption", c.name);
        // ProductName falls back to the short name, so it is present whenever the card has a name
        // at all.
        put(o, "ProductName", c.longName.isEmpty() ? c.name : c.longName);
        put(o, "DeviceID", QStringLiteral("ALSA\\%1\\%2").arg(c.driver, c.id));
        put(o, "Status", QStringLiteral("OK"));
        list << o;
    }
    return list;
}

QList<InputDevice> inputDevices() { return parseInputDevices(readBytes(QStringLiteral("/proc/bus/input/devices"))); }

QString inputDeviceId(const InputDevice& d)
{
    QString bus;
    // These are the bus numbers of the Linux input system: 0x03 is USB, 0x05 Bluetooth, 0x11 the
    // PS/2 controller and 0x18 I2C. USB and I2C input devices both speak HID, hence the same
    // prefix.
    switch (d.bus) {
    case 0x03: bus = QStringLiteral("HID"); break;
    case 0x05: bus = QStringLiteral("BTHENUM"); break;
    case 0x11: bus = QStringLiteral("ACPI"); break;
    case 0x18: bus = QStringLiteral("HID"); break;
    default: bus = QStringLiteral("INPUT"); break;
    }
    // The last part of the sysfs path, such as "input5", separates several input devices that one
    // piece of hardware registers under the same vendor and product. The kernel hands this number
    // out anew, so the id can change after replugging.
    return QStringLiteral("%1\\VID_%2&PID_%3\\%4").arg(bus, hex4(d.vendor), hex4(d.product), d.sysfs.section(QLatin1Char('/'), -1));
}

QList<WmiObject> keyboards()
{
    // The layout is a setting of the system and not of one keyboard, so it is read once and given
    // to each. Where the file or the key does not exist, the value is empty and Layout is left
    // out.
    const QString layout = parseKeyValues(readBytes(QStringLiteral("/etc/default/keyboard"), 65536)).value(QStringLiteral("XKBLAYOUT"));
    QList<WmiObject> list;
    for (const InputDevice& d : inputDevices()) {
        if (!d.isKeyboard())
            continue;
        WmiObject o;
        put(o, "Name", d.name);
        put(o, "Caption", d.name);
        put(o, "DeviceID", inputDeviceId(d));
        put(o, "PNPDeviceID", inputDeviceId(d));
        put(o, "Layout", layout);
        put(o, "Status", QStringLiteral("OK"));
        list << o;
    }
    return list;
}

QList<WmiObject> pointingDevices()
{
    QList<WmiObject> list;
    for (const InputDevice& d : inputDevices()) {
        if (!d.isPointer())
            continue;
        // The kind is guessed from words in the device name, so the case is levelled first. The
        // first word that matches wins, and a name with none of them counts as a mouse, 3.
        const QString n = d.name.toLower();
        // the WMI codes of the pointer kinds and of the interfaces
        const int type = n.contains(QLatin1String("touchpad")) ? 7 : n.contains(QLatin1String("trackpoint")) ? 5
                         : n.contains(QLatin1String("touchscreen")) ? 8 : 3;
        // USB is 162, the PS/2 controller 4 and anything else 1. A touchpad on bus 0x11 therefore
        // gets PointingType 7 with DeviceInterface 4.
        const int port = d.bus == 0x03 ? 162 : d.bus == 0x11 ? 4 : 1;
        WmiObject o;
        put(o, "Name", d.name);
        put(o, "Caption", d.name);
        put(o, "HardwareType", d.name);
        put(o, "DeviceID", inputDeviceId(d));
        put(o, "PNPDeviceID", inputDeviceId(d));
        put(o, "PointingType", type);
        put(o, "DeviceInterface", port);
        put(o, "Status", QStringLiteral("OK"));
        list << o;
    }
    return list;
}

QList<WmiObject> serialPorts()
{
    QList<WmiObject> list;
    const QString folder = QStringLiteral("/sys/class/tty/");
    for (const QString& name : entries(folder)) {
        const QString base = folder + name + QLatin1Char('/');
        const bool usb = name.startsWith(QLatin1String("ttyUSB")) || name.startsWith(QLatin1String("ttyACM"));
        if (!usb && !name.startsWith(QLatin1String("ttyS")))
            continue;
        // A tty without a device link has no hardware behind it.
        if (!exists(base + QStringLiteral("device")))
            continue;
        // the kernel keeps a ttyS for every possible port; a port type of 0 means no UART behind it
        if (!usb && sysText(base + QStringLiteral("type")).toInt() == 0)
            continue;
        // a USB adapter names itself in the USB device above its interface
        QString product, pnp;
        // device is a link into the device tree, so each "/.." has to be resolved by the file
        // system after following it. Tidying the path as text would lead back to the tty folder
        // instead of up to the USB device.
        QString up = base + QStringLiteral("device");
        // Tries the device folder and up to two folders above it, and stops at the first product
        // text. Three levels are needed because a ttyUSB has a port folder of its own below the
        // interface, while the link of a ttyACM points at the interface itself. For a plain ttyS
        // the loop does not run, and pnp stays empty.
        for (int level = 0; usb && level < 3 && product.isEmpty(); ++level, up += QStringLiteral("/..")) {
            product = sysText(up + QStringLiteral("/product"));
            if (!product.isEmpty() && exists(up + QStringLiteral("/idVendor")))
                pnp = QStringLiteral("USB\\VID_%1&PID_%2").arg(hex4(hexFile(up + QStringLiteral("/idVendor"))),
                                                               hex4(hexFile(up + QStringLiteral("/idProduct"))));
        }
        const QString caption = (product.isEmpty() ? QStringLiteral("Port szeregowy") : product) + QStringLiteral(" (") + name + QLatin1Char(')');
        WmiObject o;
        put(o, "Name", caption);
        put(o, "Caption", caption);
        put(o, "DeviceID", QString(QStringLiteral("/dev/") + name));
        put(o, "PNPDeviceID", pnp);
        put(o, "Status", QStringLiteral("OK"));
        list << o;
    }
    return list;
}

QList<WmiObject> parallelPorts()
{
    QList<WmiObject> list;
    for (const QString& name : entries(QStringLiteral("/proc/sys/dev/parport/"))) {
        // The folder also holds entries that are no port, such as "default".
        if (!name.startsWith(QLatin1String("parport")))
            continue;
        WmiObject o;
        put(o, "Name", QStringLiteral("Port równoległy (%1)").arg(name));
        put(o, "Caption", QStringLiteral("Port równoległy (%1)").arg(name));
        put(o, "DeviceID", QString(QStringLiteral("/dev/") + name));
        put(o, "Status", QStringLiteral("OK"));
        list << o;
    }
    return list;
}

// ---- printers ----

std::optional<QList<CupsQueue>> cupsQueues()
{
    // No value means that the file could not be opened, which differs from an empty list of
    // queues. printers asks its hook only in the first case; tcpipPrinterPorts treats both as no
    // ports.
    QFile f(SystemFacts::factsPath(QStringLiteral("/etc/cups/printers.conf")));
    if (!f.open(QIODevice::ReadOnly))
        return std::nullopt;   // CUPS keeps it for root and lp on most systems
    return parseCupsPrinters(f.read(qint64(4) << 20));
}

QList<WmiObject> printers()
{
    const auto queues = cupsQueues();
    // A readable file that lists no queues does not come here: it gives an empty answer without
    // asking the hook.
    if (!queues)
        return WmiHooks.Printers ? WmiHooks.Printers() : QList<WmiObject>{};
    QList<WmiObject> list;
    for (const CupsQueue& q : *queues) {
        // Only the part before the first colon is needed, so the address is not parsed as a URL. A
        // queue with no address counts as local, and Network is then the exact opposite of Local.
        const QString scheme = q.deviceUri.section(QLatin1Char(':'), 0, 0).toLower();
        const bool local = scheme == QLatin1String("usb") || scheme == QLatin1String("parallel") || scheme == QLatin1String("serial") ||
                           scheme == QLatin1String("file") || scheme == QLatin1String("hp") || scheme.isEmpty();
        WmiObject o;
        put(o, "Name", q.name);
        put(o, "Caption", q.name);
        put(o, "DeviceID", q.name);
        put(o, "Default", q.isDefault);
        put(o, "DriverName", q.makeModel);
        put(o, "Comment", q.info);
        put(o, "Location", q.location);
        put(o, "PortName", q.deviceUri);
        put(o, "Shared", q.shared);
        put(o, "Local", local);
        put(o, "Network", !local);
        // the WMI printer states: idle 3, printing 4, stopped 6
        put(o, "PrinterStatus", q.state == QLatin1String("Processing") ? 4 : q.state == QLatin1String("Stopped") ? 6 : 3);
        list << o;
    }
    return list;
}

// Derives the network ports from the queue addresses. Queues on local connections, and addresses
// with no host in them, have no port object.
QList<WmiObject> tcpipPrinterPorts()
{
    QList<WmiObject> list;
    QSet<QString> seen;
    for (const CupsQueue& q : cupsQueues().value_or(QList<CupsQueue>{})) {
        const QUrl url(q.deviceUri);
        const QString scheme = url.scheme().toLower();
        const bool raw = scheme == QLatin1String("socket");
        const bool lpr = scheme == QLatin1String("lpd");
        if ((!raw && !lpr && !scheme.startsWith(QLatin1String("ipp")) && !scheme.startsWith(QLatin1String("http"))) || url.host().isEmpty())
            continue;
        // An explicit port in the address wins over these defaults. An ipp queue on host "office"
        // with no port gets 631 and is named IP_office:631; with ipps it gets 443. A socket queue
        // gets 9100 and is named just IP_office, since 9100 and 515 are left out of the name.
        const int port = url.port(raw ? 9100 : lpr ? 515 : scheme.endsWith(QLatin1Char('s')) ? 443 : 631);
        const QString name = QStringLiteral("IP_") + url.host() + (port == 9100 || port == 515 ? QString() : QStringLiteral(":%1").arg(port));
        // Several queues may print to one port. The first of them supplies Protocol and Queue, and
        // the others add nothing.
        if (seen.contains(name))
            continue;
        seen.insert(name);
        WmiObject o;
        put(o, "Name", name);
        put(o, "Caption", name);
        put(o, "HostAddress", url.host());
        put(o, "PortNumber", port);
        put(o, "Protocol", lpr ? 2 : 1);
        // The path of an lpd address is the queue name after a slash, which mid(1) removes. For
        // other protocols the string is empty, and put leaves Queue out.
        put(o, "Queue", lpr ? url.path().mid(1) : QString());
        list << o;
    }
    return list;
}

// ---- time zone, power ----

QList<WmiObject> timeZone()
{
    // the zone the system is set to: Debian's /etc/timezone, else where /etc/localtime points
    QByteArray id = sysText(QStringLiteral("/etc/timezone")).section(QLatin1Char('\n'), 0, 0).trimmed().toUtf8();
    if (id.isEmpty()) {
        const QFileInfo link(SystemFacts::factsPath(QStringLiteral("/etc/localtime")));
        const QString target = link.isSymLink() ? link.symLinkTarget() : QString();
        // The zone id is what follows "zoneinfo/", nine characters long: in
        // /usr/share/zoneinfo/Europe/Warsaw it is found at 11, and the text from 20 on is
        // Europe/Warsaw. A link that points elsewhere leaves the id empty.
        const qsizetype at = target.indexOf(QLatin1String("zoneinfo/"));
        if (at >= 0)
            id = target.mid(at + 9).toUtf8();
    }
    QTimeZone tz(id);
    // An id that Qt does not know gives an invalid zone; the system's own zone replaces it so that
    // the offsets below have a meaning.
    if (!tz.isValid())
        tz = QTimeZone::systemTimeZone();
    const QDateTime now = QDateTime::currentDateTime();
    const int standard = tz.standardTimeOffset(now) / 60;
    const int current = tz.offsetFromUtc(now) / 60;
    // The sign is written apart from the digits, as hours and minutes come from the absolute
    // value. -210 minutes gives "-", 03 and 30. Signed division would lose the minus for an offset
    // smaller than an hour.
    const QString sign = standard < 0 ? QStringLiteral("-") : QStringLiteral("+");
    WmiObject o;
    put(o, "Caption", QStringLiteral("(UTC%1%2:%3) %4")
                          .arg(sign)
                          .arg(qAbs(standard) / 60, 2, 10, QLatin1Char('0'))
                          .arg(qAbs(standard) % 60, 2, 10, QLatin1Char('0'))
                          .arg(QString::fromUtf8(tz.id())));
    put(o, "StandardName", tz.displayName(QTimeZone::StandardTime));
    if (tz.hasDaylightTime()) {
        put(o, "DaylightName", tz.displayName(QTimeZone::DaylightTime));
        // WMI counts the daylight shift against the standard offset, with the sign turned
        const int shift = tz.daylightTimeOffset(QDateTime(QDate(now.date().year(), 7, 1), QTime(12, 0), tz)) / 60;
        // For Warsaw the shift on 1 July is 3600 seconds, so 60 minutes, and the value stored is
        // -60.
        put(o, "DaylightBias", -shift);
    }
    put(o, "Bias", standard);
    // Minutes east of UTC, including daylight time when it is in force now: in Warsaw Bias is 60
    // all year, and CurrentBias is 120 in summer.
    put(o, "CurrentBias", current);
    return {o};
}

struct PowerSupply {
    QString folder;
    QString name;
    QString maker;
    int capacity = 0;
    QString status;
    QString technology;
    qint64 designWh = 0;   // µWh from sysfs, kept as mWh
    qint64 fullWh = 0;
    // Holds millivolts: sysfs gives microvolts and batteryList divides by 1000, so 11400000
    // becomes 11400.
    qint64 designVolts = 0;
};

QList<PowerSupply> batteryList()
{
    QList<PowerSupply> list;
    const QString folder = QStringLiteral("/sys/class/power_supply/");
    for (const QString& name : entries(folder)) {
        const QString base = folder + name + QLatin1Char('/');
        // a mouse's or a headset's battery is the device's own, not the computer's
        if (sysText(base + QStringLiteral("type")) != QLatin1String("Battery") ||
            sysText(base + QStringLiteral("scope")) == QLatin1String("Device"))
            continue;
        PowerSupply p;
        // folder keeps the kernel name, such as "BAT0", and serves as DeviceID in both battery
        // classes, while name prefers the model text and falls back to the folder.
        p.folder = name;
        p.name = sysText(base + QStringLiteral("model_name"));
        if (p.name.isEmpty())
            p.name = name;
        p.maker = sysText(base + QStringLiteral("manufacturer"));
        p.capacity = sysText(base + QStringLiteral("capacity")).toInt();
        p.status = sysText(base + QStringLiteral("status"));
        p.technology = sysText(base + QStringLiteral("technology"));
        // Each figure is divided by 1000 after reading. 50000000 µWh becomes 50000 mWh, and a
        // battery without the file gets 0.
        p.designWh = sysText(base + QStringLiteral("energy_full_design")).toLongLong() / 1000;
        p.fullWh = sysText(base + QStringLiteral("energy_full")).toLongLong() / 1000;
        p.designVolts = sysText(base + QStringLiteral("voltage_min_design")).toLongLong() / 1000;
        list << p;
    }
    return list;
}

// WMI's chemistry codes.
int chemistry(const QString& technology)
{
    const QString t = technology.toLower();
    if (t == QLatin1String("li-ion"))
        return 6;
    if (t == QLatin1String("li-poly"))
        return 8;
    if (t == QLatin1String("nimh"))
        return 5;
    if (t == QLatin1String("nicd"))
        return 4;
    // No technology, or the kernel's "Unknown", gives 2. A technology that is named but has no
    // case above, such as "LiFe", gives 1.
    return t.isEmpty() || t == QLatin1String("unknown") ? 2 : 1;
}

QList<WmiObject> batteries()
{
    QList<WmiObject> list;
    for (const PowerSupply& p : batteryList()) {
        // WMI's battery states: discharging 1, on mains 2, full 3, charging 6
        const int state = p.status == QLatin1String("Discharging") ? 1 : p.status == QLatin1String("Full") ? 3
                          : p.status == QLatin1String("Charging") ? 6 : 2;
        // "Not charging", as well as an empty or unfamiliar status, ends in state 2.
        WmiObject o;
        put(o, "Name", p.name);
        put(o, "Caption", p.name);
        put(o, "DeviceID", p.folder);
        put(o, "EstimatedChargeRemaining", p.capacity);
        put(o, "BatteryStatus", state);
        put(o, "Chemistry", chemistry(p.technology));
        put(o, "DesignCapacity", p.designWh);
        put(o, "FullChargeCapacity", p.fullWh);
        put(o, "DesignVoltage", p.designVolts);
        put(o, "Status", QStringLiteral("OK"));
        list << o;
    }
    return list;
}

QList<WmiObject> portableBatteries()
{
    QList<WmiObject> list;
    for (const PowerSupply& p : batteryList()) {
        WmiObject o;
        put(o, "Name", p.name);
        put(o, "Caption", p.name);
        put(o, "DeviceID", p.folder);
        put(o, "Manufacturer", p.maker);
        put(o, "Chemistry", chemistry(p.technology));
        put(o, "DesignCapacity", p.designWh);
        put(o, "DesignVoltage", p.designVolts);
        put(o, "Status", QStringLiteral("OK"));
        list << o;
    }
    return list;
}

QList<WmiObject> voltageProbes()
{
    QList<WmiObject> list;
    const QString folder = QStringLiteral("/sys/class/hwmon/");
    for (const QString& hw : entries(folder)) {
        const QString base = folder + hw + QLatin1Char('/');
        const QString chip = sysText(base + QStringLiteral("name"));
        for (const QString& file : entries(base)) {
            // Voltage inputs are named in0_input, in1_input and so on; the same folder holds their
            // labels and limits, and the readings of other sensors, which this test drops.
            if (!file.startsWith(QLatin1String("in")) || !file.endsWith(QLatin1String("_input")))
                continue;
            // Cutting the six characters of "_input" turns "in0_input" into "in0", the stem for
            // "in0_label" and for the DeviceID.
            const QString input = file.chopped(6);
            bool ok = false;
            // ok tells a true reading of 0 mV from a file that could not be read or holds no
            // number; only the latter is skipped.
            const int mv = sysText(base + file).toInt(&ok);
            if (!ok)
                continue;
            const QString label = sysText(base + input + QStringLiteral("_label"));
            const QString name = joined(chip, label.isEmpty() ? input : label);
            WmiObject o;
            put(o, "Name", name);
            put(o, "Caption", name);
            // Input names repeat from chip to chip, so the folder goes in front, as in
            // "hwmon2/in0".
            put(o, "DeviceID", hw + QLatin1Char('/') + input);
            put(o, "CurrentReading", mv);
            put(o, "Status", QStringLiteral("OK"));
            list << o;
        }
    }
    return list;
}

// ---- network and sessions ----

QList<WmiObject> networkClients()
{
    // the kernel lists the file systems of its loaded network clients
    const QByteArray known = readBytes(QStringLiteral("/proc/filesystems"), 65536);
    QSet<QByteArray> types;
    // A line is either "nodev", a tab and the type, or a tab and the type alone. After simplified
    // the last word is the type in both cases. split returns at least one element, so last is
    // valid even for the empty line at the end.
    for (const QByteArray& line : known.split('\n'))
        types.insert(line.simplified().split(' ').last());
    QList<WmiObject> list;
    const auto add = [&](const char* name, const char* caption) {
        WmiObject o;
        put(o, "Name", QString::fromUtf8(name));
        put(o, "Caption", QString::fromUtf8(caption));
        put(o, "Manufacturer", QStringLiteral("Linux"));
        put(o, "Status", QStringLiteral("OK"));
        list << o;
    };
    if (types.contains("cifs") || types.contains("smb3"))
        add("CIFS", "Klient sieci SMB/CIFS");
    if (types.contains("nfs") || types.contains("nfs4"))
        add("NFS", "Klient sieci NFS");
    return list;
}

struct NetworkMount {
    QString remote;
    QString local;
    QString type;
};

QList<NetworkMount> networkMounts()
{
    static const QSet<QString> network = {QStringLiteral("cifs"), QStringLiteral("smb3"), QStringLiteral("smbfs"), QStringLiteral("nfs"),
                                          QStringLiteral("nfs4"), QStringLiteral("fuse.sshfs"), QStringLiteral("davfs"),
                                          QStringLiteral("fuse.davfs2")};
    QList<NetworkMount> list;
    for (const QByteArray& line : readBytes(QStringLiteral("/proc/mounts")).split('\n')) {
        const QList<QByteArray> f = line.split(' ');
        // The first three fields are source, mount point and type. The size test also drops the
        // empty piece after the final newline, before f[2] is touched.
        if (f.size() < 3 || !network.contains(QString::fromUtf8(f[2])))
            continue;
        // The kernel writes a blank inside a name as \040 so that blanks can separate the fields.
        // It must be turned back only after the split: /mnt/My\040Files is one field and becomes
        // "/mnt/My Files".
        const auto unescape = [](const QByteArray& s) { return QString::fromUtf8(s).replace(QLatin1String("\\040"), QLatin1String(" ")); };
        list << NetworkMount{unescape(f[0]), unescape(f[1]), QString::fromUtf8(f[2])};
    }
    return list;
}

// This text is the key of a connection. networkConnections stores it as Name and
// systemNetworkConnections quotes it in PartComponent, so both must build it here or the reference
// no longer finds its object.
QString connectionName(const NetworkMount& m) { return m.remote + QStringLiteral(" (") + m.local + QLatin1Char(')'); }

QList<WmiObject> networkConnections()
{
    QList<WmiObject> list;
    for (const NetworkMount& m : networkMounts()) {
        WmiObject o;
        put(o, "Name", connectionName(m));
        put(o, "Caption", connectionName(m));
        put(o, "LocalName", m.local);
        put(o, "RemoteName", m.remote);
        put(o, "RemotePath", m.remote);
        put(o, "ProviderName", m.type);
        put(o, "ConnectionState", QStringLiteral("Connected"));
        put(o, "ConnectionType", QStringLiteral("Current Connection"));
        put(o, "ResourceType", QStringLiteral("Disk"));
        put(o, "Status", QStringLiteral("OK"));
        list << o;
    }
    return list;
}

QList<WmiObject> systemNetworkConnections()
{
    const QString host = SystemFacts::computerName();
    // Start of a WMI object path on this host; each object links the computer in GroupComponent to
    // one network mount in PartComponent.
    const QString path = QStringLiteral("\\\\") + host + QStringLiteral("\\root\\cimv2:");
    QList<WmiObject> list;
    for (const NetworkMount& m : networkMounts()) {
        WmiObject o;
        put(o, "GroupComponent", path + QStringLiteral("Win32_ComputerSystem.Name=\"") + host + QLatin1Char('"'));
        put(o, "PartComponent", path + QStringLiteral("Win32_NetworkConnection.Name=\"") + connectionName(m) + QLatin1Char('"'));
        list << o;
    }
    return list;
}

struct Session {
    QString id;
    QMap<QString, QString> values;
};

QList<Session> loginSessions()
{
    QList<Session> list;
    const QString folder = QStringLiteral("/run/systemd/sessions/");
    for (const QString& name : entries(folder)) {
        if (name.contains(QLatin1Char('.')))
            continue;   // the .ref pipes beside the session files
        // An unreadable or empty session file gives no values, and the session is left out.
        const QMap<QString, QString> values = parseKeyValues(readBytes(folder + name, 65536));
        if (!values.isEmpty())
            list << Session{name, values};
    }
    return list;
}

QString sessionStart(const Session& s)
{
    // systemd stores the start in microseconds since 1970: 1700000000000000 becomes 1700000000
    // seconds. Without the key the number is 0, the result is empty, and StartTime is left out.
    const qint64 micro = s.values.value(QStringLiteral("REALTIME")).toLongLong();
    return micro > 0 ? cimFromSeconds(micro / 1000000) : QString();
}

QList<WmiObject> sessions()
{
    QList<WmiObject> list;
    for (const Session& s : loginSessions()) {
        WmiObject o;
        put(o, "Name", s.values.value(QStringLiteral("USER")));
        put(o, "Caption", s.values.value(QStringLiteral("USER")));
        // The session id is the same here and in logonSessions, which lets the objects of the two
        // classes be paired.
        put(o, "LogonId", s.id);
        put(o, "StartTime", sessionStart(s));
        put(o, "Status", QStringLiteral("OK"));
        list << o;
    }
    return list;
}

QList<WmiObject> logonSessions()
{
    QList<WmiObject> list;
    for (const Session& s : loginSessions()) {
        // WMI's logon kinds: interactive 2, remote interactive 10
        const bool remote = s.values.value(QStringLiteral("REMOTE")) == QLatin1String("1");
        WmiObject o;
        put(o, "Name", s.values.value(QStringLiteral("USER")));
        put(o, "LogonId", s.id);
        put(o, "LogonType", remote ? 10 : 2);
        put(o, "StartTime", sessionStart(s));
        put(o, "AuthenticationPackage", s.values.value(QStringLiteral("SERVICE")));
        put(o, "Status", QStringLiteral("OK"));
        list << o;
    }
    return list;
}

// ---- disk figures that need no second sample ----

QList<WmiObject> logicalDiskPerformance()
{
    QList<WmiObject> list;
    for (const WmiObject& d : logicalDisks()) {
        const qint64 size = d.value(QStringLiteral("Size")).toLongLong();
        const qint64 free = d.value(QStringLiteral("FreeSpace")).toLongLong();
        // A volume with no known size would lead to a division by zero below.
        if (size <= 0)
            continue;
        WmiObject o;
        put(o, "Name", d.value(QStringLiteral("DeviceID")));
        put(o, "FreeMegabytes", free / (1024 * 1024));
        // Whole percent, rounded down, with the multiplication first since free / size alone would
        // be 0 for a partly used volume. 53687091200 free bytes of 214748364800 give 25 percent
        // and 51200 MB.
        put(o, "PercentFreeSpace", int(free * 100 / size));
        list << o;
    }
    return list;
}

QList<WmiObject> physicalDiskPerformance()
{
    QList<WmiObject> list;
    for (const QByteArray& line : readBytes(QStringLiteral("/proc/diskstats")).split('\n')) {
        const QList<QByteArray> f = line.simplified().split(' ');
        // f[11] is read below, so a line needs at least twelve fields; shorter ones, such as the
        // empty last line, are skipped.
        if (f.size() < 12)
            continue;
        const QString name = QString::fromUtf8(f[2]);
        // /sys/block has a folder for whole disks only, so "sda" passes and its partition "sda1"
        // does not.
        if (name.startsWith(QLatin1String("loop")) || name.startsWith(QLatin1String("ram")) || name.startsWith(QLatin1String("zram")) ||
            !exists(QStringLiteral("/sys/block/") + name))
            continue;   // partitions and memory disks
        WmiObject o;
        put(o, "Name", QStringLiteral("%1 %2").arg(list.size()).arg(name));
        // After major, minor and name, the ninth counter is the number of requests in progress. It
        // is a momentary value and not a running total, so one reading is enough.
        put(o, "CurrentDiskQueueLength", f[11].toLongLong());
        list << o;
    }
    return list;
}

} // namespace

// Has three kinds of answer: a list with objects, an empty list for a Win32 class with nothing to
// report, and no value for a name that is not a Win32 class at all. Callers should keep the last
// two apart.
std::optional<QList<WmiObject>> wmiQuery(const QString& className)
{
    using Reader = QList<WmiObject> (*)();
    // Keys must be in lower case, because the name is lower-cased before the lookup; a key with a
    // capital letter would never be found. A new reader takes no arguments, returns its list, and
    // needs only a line here to be reachable.
    static const QHash<QString, Reader> readers = {
        {QStringLiteral("win32_computersystem"), computerSystem},
        {QStringLiteral("win32_baseboard"), baseBoard},
        {QStringLiteral("win32_bios"), bios},
        {QStringLiteral("win32_physicalmemory"), physicalMemory},
        {QStringLiteral("win32_processor"), processors},
        {QStringLiteral("win32_diskdrive"), diskDrives},
        {QStringLiteral("win32_cdromdrive"), cdromDrives},
        {QStringLiteral("win32_logicaldisk"), logicalDisks},
        {QStringLiteral("win32_pagefile"), pageFiles},
        {QStringLiteral("win32_pagefilesetting"), pageFileSettings},
        {QStringLiteral("win32_pagefileusage"), pageFileUsage},
        {QStringLiteral("win32_videocontroller"), videoControllers},
        {QStringLiteral("win32_desktopmonitor"), desktopMonitors},
        {QStringLiteral("win32_sounddevice"), soundDevices},
        {QStringLiteral("win32_printer"), printers},
        {QStringLiteral("win32_tcpipprinterport"), tcpipPrinterPorts},
        {QStringLiteral("win32_keyboard"), keyboards},
        {QStringLiteral("win32_pointingdevice"), pointingDevices},
        {QStringLiteral("win32_parallelport"), parallelPorts},
        {QStringLiteral("win32_serialport"), serialPorts},
        {QStringLiteral("win32_operatingsystem"), operatingSystem},
        {QStringLiteral("win32_timezone"), timeZone},
        {QStringLiteral("win32_battery"), batteries},
        {QStringLiteral("win32_portablebattery"), portableBatteries},
        {QStringLiteral("win32_voltageprobe"), voltageProbes},
        {QStringLiteral("win32_networkclient"), networkClients},
        {QStringLiteral("win32_systemnetworkconnections"), systemNetworkConnections},
        {QStringLiteral("win32_networkconnection"), networkConnections},
        {QStringLiteral("win32_session"), sessions},
        {QStringLiteral("win32_logonsession"), logonSessions},
        {QStringLiteral("win32_perfformatteddata_perfdisk_logicaldisk"), logicalDiskPerformance},
        {QStringLiteral("win32_perfformatteddata_perfdisk_physicaldisk"), physicalDiskPerformance},
        {QStringLiteral("win32_pnpentity"), pnpEntities},
    };
    const QString c = className.toLower();
    // For an unknown key, value gives a null function pointer, which the condition tests before
    // the call.
    if (const Reader r = readers.value(c))
        return withEveryProperty(r());
    // Known classes with no Linux source (infrared ports) answer with no objects.
    if (c.startsWith(QLatin1String("win32_")))
        return QList<WmiObject>{};
    return std::nullopt;
}

} // namespace platform
