/*
 * Turns WMI classes into cached text and answers questions about hardware and system from it.
 * WmiText calls LoadWmiGroup, which walks wmiClasses and has LoadWmiClass query the classes of
 * that group not yet in wmiCache; it then filters the cached lines by class, property name and
 * value. ProcessorName, ComputerModel and WindowsVersionWmi are fixed queries on top, so their
 * filters must fit both the class names in wmiClasses and the derived names LoadWmiClass writes.
 * The cache and the query counter are shared by all callers and last until ClearWmiCache.
 */
#include "core/woxWMI.h"

#include "core/woxDaty.h"
#include "core/woxDefs.h"
#include "core/woxFilters.h"
#include "core/woxISOdate.h"
#include "core/woxJednostki.h"
#include "core/woxJoin.h"
#include "core/woxKonwersje.h"
#include "platform/Wmi.h"

#include <QSet>

namespace {

QList<TWmiInfo> wmiCache;
int wmiQueries = 0;

// className is both the name queried and the cache key; caption is display text and may repeat, as
// it does for the two disk performance classes.
struct WmiClassEntry {
    quint8 group;
    const char* caption;
    const char* className;
};

// Rows of a group are loaded from top to bottom. The fixed queries below ask for groups 0, 1 and
// 8, so moving their classes to another group would leave those queries empty.
const WmiClassEntry wmiClasses[] = {
    {0, "Komputer", "Win32_ComputerSystem"},
    {0, "Płyta główna", "Win32_BaseBoard"},
    {0, "BIOS komputera", "Win32_BIOS"},
    {0, "Pamięć", "Win32_PhysicalMemory"},
    {1, "Procesor", "Win32_Processor"},
    {2, "Dyski", "Win32_DiskDrive"},
    {2, "Czytnik płyt CD/DVD", "Win32_CDROMDrive"},
    {2, "Dyski logiczne", "Win32_LogicalDisk"},
    {2, "Plik wymiany", "Win32_PageFile"},
    {2, "Ustawienia pliku wymiany", "Win32_PageFileSetting"},
    {2, "Użycie pliku wymiany", "Win32_PageFileUsage"},
    {3, "Grafika", "Win32_VideoController"},
    {3, "Monitor", "Win32_DesktopMonitor"},
    {4, "Dźwięk", "Win32_SoundDevice"},
    {5, "Drukarka", "Win32_Printer"},
    {5, "Port TCP/IP drukarki", "Win32_TCPIPPrinterPort"},
    {6, "Klawiatura", "Win32_Keyboard"},
    {6, "Mysz", "Win32_PointingDevice"},
    {7, "Porty LPT", "Win32_ParallelPort"},
    {7, "Porty COM", "Win32_SerialPort"},
    {7, "Port podczerwieni", "Win32_InfraredDevice"},
    {8, "System operacyjny", "Win32_OperatingSystem"},
    {8, "Strefa czasowa", "Win32_TimeZone"},
    {9, "Bateria", "Win32_Battery"},
    {9, "Bateria przenośna", "Win32_PortableBattery"},
    {9, "Czujnik napięcia", "Win32_VoltageProbe"},
    {10, "Klient sieci", "Win32_NetworkClient"},
    {10, "Systemowe połączenia sieciowe", "Win32_SystemNetworkConnections"},
    {10, "Połączenie sieciowe", "Win32_NetworkConnection"},
    {11, "Sesja użytkownika", "Win32_Session"},
    {11, "Sesja zalogowanego użytkownika", "Win32_LogonSession"},
    {12, "Wydajność dysku", "Win32_PerfFormattedData_PerfDisk_LogicalDisk"},
    {12, "Wydajność dysku", "Win32_PerfFormattedData_PerfDisk_PhysicalDisk"},
    {13, "PnP", "Win32_PnPEntity"},
};

// LoadWmiClass consults these names for single values; a property holding a list is stored
// whatever its name.
bool neverStored(const QString& name)
{
    static const QSet<QString> names = {QStringLiteral("CSDVersion"), QStringLiteral("Description"), QStringLiteral("LargeSystemCache"),
                                        QStringLiteral("Organization"), QStringLiteral("OtherTypeDescription"), QStringLiteral("PAEEnabled"),
                                        QStringLiteral("PlusProductID"), QStringLiteral("PlusVersionNumber"),
                                        QStringLiteral("TotalSwapSpaceSize"), QStringLiteral("SettingID")};
    return names.contains(name);
}

// The "bytes" test has to come first: a name such as FreeBytes would otherwise pass through the
// "free" prefix. Size, Capacity and FreeSpace qualify.
bool isSizeProperty(const QString& name)
{
    const QString n = name.toLower();
    if (n.endsWith(QLatin1String("bytes")))
        return false;
    return n.endsWith(QLatin1String("size")) || n == QLatin1String("capacity") || n.endsWith(QLatin1String("space")) ||
           n.startsWith(QLatin1String("free")) || n.startsWith(QLatin1String("size"));
}

// Values as the automation conversion gives them: Booleans as -1 and 0.
QString wmiValueText(const QVariant& v)
{
    if (v.typeId() == QMetaType::Bool)
        return v.toBool() ? QStringLiteral("-1") : QStringLiteral("0");
    return VarToStrDefSafe(v);
}

} // namespace

// A class already cached keeps the Group and Caption of its first load, even when asked for under
// another group. A successful query without objects is cached too, with empty Instances, so it is
// not repeated.
void LoadWmiClass(quint8 Group, const QString& Caption, const QString& ClassName)
{
    if (FindWmiClass(ClassName) >= 0)
        return;
    ++wmiQueries;
    const auto objects = platform::wmiQuery(ClassName);
    if (!objects)
        return;   // not cached: a later call asks again
    TWmiInfo info;
    info.Group = Group;
    info.Caption = Caption;
    info.ClassName = ClassName;
    QStringList names;
    // The first object supplies the property names for the whole class; sorting them gives every
    // object the same line order.
    if (!objects->isEmpty()) {
        names = objects->first().keys();
        names.sort();
        names.removeDuplicates();
    }
    for (const platform::WmiObject& object : *objects) {
        QStringList lines;
        for (const QString& name : names) {
            const QVariant v = object.value(name);
            if (!v.isValid() || v.isNull())
                continue;
            QString text;
            // List elements are joined before the 0 and -1 rules below apply: true and false
            // together stay "-1|0", while a list holding a single true becomes "-1" and then TAK.
            if (v.typeId() == QMetaType::QVariantList || v.typeId() == QMetaType::QStringList) {
                QStringList parts;
                for (const QVariant& e : v.toList())
                    parts << wmiValueText(e);
                text = parts.join(QLatin1Char('|'));
            } else {
                if (neverStored(name))
                    continue;
                text = wmiValueText(v);
            }
            // Zero and False both end up empty and are dropped, so a missing line can mean 0,
            // False, null or an empty text.
            if (text == QLatin1String("0"))
                text.clear();
            else if (text == QLatin1String("-1"))
                text = QStringLiteral("TAK");
            if (text.isEmpty())
                continue;
            lines << name + QLatin1Char('=') + text;
            bool isNumber = false;
            const qint64 number = text.toLongLong(&isNumber);
            // Adds a readable twin beside the raw number: Size=2048 also gets a Size/kmg line,
            // while exactly 1024 does not.
            if (isSizeProperty(name) && isNumber && number > 1024)
                lines << name + QStringLiteral("/kmg=") + SizeText(1, QLatin1Char(' '), number);
            // WMI stamps look like 20230405000000.000000+000; the 14 characters needed for date
            // and time keep short numbers in properties ending in "Time" out of the conversion.
            if ((name.endsWith(QLatin1String("Date"), Qt::CaseInsensitive) || name.endsWith(QLatin1String("Time"), Qt::CaseInsensitive)) &&
                text.size() >= 14) {
                const TDateTime d = CompactStampToDateTime(text);
                lines << name + QStringLiteral("/dt=") + DateTimeText(1, d);
                lines << name + QStringLiteral("/dt/s=") + RelativeDayText(d);
            }
        }
        // Added even when no line was kept, so the instance number printed by WmiText stays the
        // object's position in the query result.
        info.Instances << lines;
    }
    wmiCache << info;
}

void LoadWmiGroup(quint8 Group)
{
    for (const WmiClassEntry& e : wmiClasses)
        if (e.group == Group)
            LoadWmiClass(Group, QString::fromUtf8(e.caption), QLatin1String(e.className));
}

// With ExactName the whole property name must match, ignoring case; "ReleaseDate/dt/s" then picks
// that derived line and not ReleaseDate itself. Text is emptied first, so results of several calls
// do not accumulate in it.
void WmiText(quint8 Group, const QString& ClassFilter, const QString& PropertyFilter, QString& Text,
             const QString& ValueFilter, bool ExactName)
{
    Text.clear();
    {
        const TKlepsydra klepsydra;   // the first reading of a group takes seconds
        LoadWmiGroup(Group);
    }
    for (const TWmiInfo& info : std::as_const(wmiCache)) {
        if (info.Group != Group || !MatchesAllWords(ClassFilter, info.ClassName))
            continue;
        // Class headers appear only in an unfiltered listing; they are written even if none of the
        // class's values pass the other filters.
        if (ClassFilter.isEmpty()) {
            AddLine(Text, QStringLiteral("\r\n[") + info.ClassName + QLatin1Char(']'));
            AddLine(Text, info.ClassName + QStringLiteral("/~opis=") + info.Caption);
            AddLine(Text, info.ClassName + QStringLiteral("/#=") + QString::number(info.Instances.size()));
        }
        for (int i = 0; i < info.Instances.size(); ++i) {
            for (const QString& line : info.Instances[i]) {
                // Splitting at the first "=" keeps any further "=" inside the value.
                const int eq = int(line.indexOf(QLatin1Char('=')));
                const QString name = line.left(eq);
                const QString value = line.mid(eq + 1);
                const bool nameOk = ExactName ? name.compare(PropertyFilter, Qt::CaseInsensitive) == 0
                                              : MatchesAllWords(PropertyFilter, name);
                if (!nameOk || value.startsWith(QLatin1Char('~')) || !MatchesAllWords(ValueFilter, value))
                    continue;
                // A named property yields bare values joined by ";", without one the full path is
                // printed. Name and value go into one arg call so that a "%1" inside the name is
                // not taken for a placeholder.
                if (!PropertyFilter.isEmpty())
                    AppendSep(Text, value, QStringLiteral(";"));
                else
                    AddLine(Text, QStringLiteral("/%1/%2/%3=%4").arg(info.ClassName).arg(i).arg(name, value));
            }
        }
    }
}

QString WmiText(quint8 Group, const QString& ClassFilter, const QString& PropertyFilter, const QString& ValueFilter, bool ExactName)
{
    QString text;
    WmiText(Group, ClassFilter, PropertyFilter, text, ValueFilter, ExactName);
    return text;
}

QString ProcessorName()
{
    return JoinScalarValues({WmiText(1, QStringLiteral("processor"), QStringLiteral("Name"), QString(), true).simplified()});
}

// The date is the relative text LoadWmiClass derived from the BIOS release date; the brackets are
// left out with it when there is none.
QString ComputerModel()
{
    const QString date = WmiText(0, QStringLiteral("bios"), QStringLiteral("ReleaseDate/dt/s"), QString(), true);
    return JoinScalarValues({WmiText(0, QStringLiteral("computerSystem"), QStringLiteral("Manufacturer")),
                             WmiText(0, QStringLiteral("computerSystem"), QStringLiteral("Model")),
                             date.isEmpty() ? QString() : QStringLiteral("(") + date + QLatin1Char(')')});
}

// Flags is a bit set: 1 caption, 2 installation date, 4 version. 0 stands for 3, caption and date;
// the order of the parts is fixed, so 5 gives caption, then version.
QString WindowsVersionWmi(int Flags)
{
    if (Flags == 0)
        Flags = 3;
    QString caption, date, version;
    if (Flags & 1)
        caption = WmiText(8, QStringLiteral("operatingSystem"), QStringLiteral("caption"));
    if (Flags & 2) {
        date = WmiText(8, QStringLiteral("operatingSystem"), QStringLiteral("installDate/dt/s"), QString(), true);
        if (!date.isEmpty())
            date = QStringLiteral("(") + date + QLatin1Char(')');
    }
    if (Flags & 4)
        version = WmiText(8, QStringLiteral("operatingSystem"), QStringLiteral("version"), QString(), true);
    return JoinScalarValues({caption, date, version});
}

// Position in wmiCache, ignoring case, or -1 if the class is not loaded.
int FindWmiClass(const QString& ClassName)
{
    for (int i = 0; i < wmiCache.size(); ++i)
        if (wmiCache[i].ClassName.compare(ClassName, Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

// A reference to the live list, so later loads and ClearWmiCache change what the caller sees.
const QList<TWmiInfo>& WmiCache() { return wmiCache; }

void ClearWmiCache()
{
    wmiCache.clear();
    wmiQueries = 0;
}

// Failed queries count as well, since the counter rises before the call.
int WmiQueryCount() { return wmiQueries; }
