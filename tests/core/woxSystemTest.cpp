#include "MachineTestSupport.h"
#include "TestEnv.h"

#include "core/WoxFiles.h"
#include "core/woxDefs.h"
#include "core/woxSystem.h"
#include "core/woxWMI.h"
#include "platform/Registry.h"
#include "platform/SystemFacts.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <gtest/gtest.h>

namespace {

bool matches(const QString& text, const char* pattern)
{
    return QRegularExpression(QString::fromLatin1(pattern)).match(text).hasMatch();
}

// A monitor's EDID block: maker "DEL", product 0x4080, 52 × 32 cm, named "DELL U2415".
QByteArray dellEdid()
{
    QByteArray d(128, '\0');
    d.replace(0, 8, QByteArray("\x00\xFF\xFF\xFF\xFF\xFF\xFF\x00", 8));
    d[8] = char(0x10);   // D E L in five-bit letters
    d[9] = char(0xAC);
    d[10] = char(0x80);
    d[11] = char(0x40);
    d[21] = char(52);
    d[22] = char(32);
    d[72 + 3] = char(0xFC);
    d.replace(72 + 5, 13, QByteArray("DELL U2415\n  "));
    quint8 sum = 0;
    for (int i = 0; i < 127; ++i)
        sum = quint8(sum + quint8(d[i]));
    d[127] = char(quint8(256 - sum));
    return d;
}

void writeFact(const QString& root, const char* file, const QByteArray& content)
{
    const QString path = root + QLatin1String(file);
    QDir().mkpath(path.section(QLatin1Char('/'), 0, -2));
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(content);
}

} // namespace

TEST(SystemFacts, NamesOfUserAndComputerAreFileSafeAndHeld)
{
    const QString user = UserName();
    const QString computer = ComputerName();
    EXPECT_FALSE(user.isEmpty());
    EXPECT_FALSE(computer.isEmpty());
    for (const QString& s : {user, computer})
        EXPECT_FALSE(s.contains(QLatin1Char('/')) || s.contains(QLatin1Char('\\')) || s.contains(QLatin1Char(':')));
    EXPECT_EQ(UserAtComputer(), user + QLatin1Char('@') + computer);
    EXPECT_FALSE(HostName().isEmpty());
}

TEST(SystemFacts, PrivateAddressesAndPowerTexts)
{
    struct Case {
        const char* address;
        bool isPrivate;
    } cases[] = {{"10.0.0.1", true}, {"192.168.1.5", true}, {"172.16.0.1", true}, {"172.31.255.1", true},
                 {"172.32.0.1", false}, {"172.15.0.1", false}, {"8.8.8.8", false}, {"100.10.0.1", false}, {"", false}};
    for (const Case& c : cases)
        EXPECT_EQ(IsPrivateAddress(QLatin1String(c.address)), c.isPrivate) << c.address;

    EXPECT_EQ(PowerKindTextOf(false, true), QStringLiteral("stacjonarny"));
    EXPECT_EQ(PowerKindTextOf(true, false), QStringLiteral("laptop"));
    EXPECT_EQ(PowerKindTextOf(true, true), QStringLiteral("laptop podłączony"));
    EXPECT_TRUE(PowerKindText().startsWith(QStringLiteral("stacjonarny")) || PowerKindText().startsWith(QStringLiteral("laptop")));
}

TEST(SystemFacts, InstallationIdentifierIsKeptAndDerivedAgainWhenLost)
{
    const QString id = InstallationID();
    EXPECT_TRUE(matches(id, "^M[0-9A-F]{4}-[0-9A-F]{5}-[0-9A-F]{5}-[0-9A-F]{5}$")) << id.toStdString();
    auto& reg = platform::Registry::currentUser();
    ASSERT_TRUE(reg.read(QStringLiteral("Software\\WOX"), QStringLiteral("IDinstalacji")).has_value());
    EXPECT_EQ(reg.read(QStringLiteral("Software\\WOX"), QStringLiteral("IDinstalacji"))->text, id);

    // a second run reads the kept value
    reg.write(QStringLiteral("Software\\WOX"), QStringLiteral("IDinstalacji"), platform::Registry::Value::ofString(QStringLiteral("M1234-56789-ABCDE-F0123")));
    ResetSystemFacts();
    EXPECT_EQ(InstallationID(), QStringLiteral("M1234-56789-ABCDE-F0123"));

    // a lost value is derived again from the same user, computer and volume
    reg.deleteValue(QStringLiteral("Software\\WOX"), QStringLiteral("IDinstalacji"));
    ResetSystemFacts();
    EXPECT_EQ(InstallationID(), id);
    EXPECT_EQ(InstallationIDFrom(QStringLiteral("abc")), QStringLiteral("M9001-50983-CD24F-B0D69"));   // MD5 of "abc"
}

TEST(SystemFacts, SystemVersionLocaleMemoryAndVolumes)
{
    EXPECT_GT(WindowsVersionNumber(), 200u);
    EXPECT_FALSE(WindowsName().isEmpty());
    const QString text = WindowsVersionText(true);
    EXPECT_TRUE(text.startsWith(WindowsName() + QStringLiteral(" v. "))) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral(", ")));
    EXPECT_TRUE(LanguageName(QStringLiteral("pl_PL")).startsWith(QStringLiteral("polski")));
    EXPECT_EQ(LanguageName(QString()), QStringLiteral("nieznany"));
    QString why;
    EXPECT_FALSE(WindowsVersionMismatch(&why));
    EXPECT_TRUE(why.startsWith(QStringLiteral("wersja prawdziwa:")));

    EXPECT_GT(AvailableMemory(), 0);
    EXPECT_EQ(HeapCommitted(), -1);   // nothing installed before the program starts
    WoxFilesStart();
    EXPECT_GT(HeapCommitted(), 0);
    EXPECT_TRUE(MemoryText().contains(QStringLiteral(" pamięci w użyciu\r\nPamięć dostępna dla programu: ")));
    WoxFilesEnd();

    const QString root = testenv::root();
    EXPECT_TRUE(matches(VolumeSerialText(root), "^[0-9]+$"));
    EXPECT_FALSE(FileSystemName(root).isEmpty());
    EXPECT_EQ(VolumeSerialText(QStringLiteral("/wox-nie-ma-takiego")), VolumeSerialText(QStringLiteral("/")));
}

TEST(SystemFacts, DisplaysPresetsAndTaskbar)
{
    EXPECT_EQ(ScreenSizePreset(0), QPoint(1366, 768));
    EXPECT_EQ(ScreenSizePreset(15), QPoint(7680, 4320));
    EXPECT_EQ(ScreenSizePreset(16), QPoint(0, 0));
    EXPECT_EQ(ScreenSizePreset(128 + 5), QPoint(1920, 1080));

    EXPECT_GT(MonitorDpi(0, 0), 0);
    EXPECT_EQ(MonitorDpiText(99, 0), QStringLiteral("ERR"));
    EXPECT_TRUE(MonitorScaleText(-1).endsWith(QLatin1Char('%')));
    const QString info = DisplayInfoText(QStringLiteral("\n"), true);
    EXPECT_TRUE(info.contains(QStringLiteral("Monitor #1 "))) << info.toStdString();

    TaskbarProgress(tbpNormal, 3, 10);
    EXPECT_EQ(TaskbarProgressState(), tbpNormal);
}

// The detailed display text names the monitor of the main window, once there is one.
TEST(SystemFacts, TheDetailedDisplayTextNamesTheMainWindowsMonitor)
{
    const auto hasMainWindow = AppHooks.HasMainWindow;
    MainWindowScreenHook = [] { return 0; };
    AppHooks.HasMainWindow = [] { return false; };
    EXPECT_FALSE(DisplayInfoText(QStringLiteral("\n"), true).contains(QStringLiteral("Aktywny monitor")));
    AppHooks.HasMainWindow = [] { return true; };
    EXPECT_TRUE(DisplayInfoText(QStringLiteral("\n"), true).endsWith(QStringLiteral("\nAktywny monitor: #1")));
    EXPECT_FALSE(DisplayInfoText(QStringLiteral("; "), false).contains(QStringLiteral("Aktywny monitor")));
    MainWindowScreenHook = nullptr;
    AppHooks.HasMainWindow = hasMainWindow;
}

// ---- WMI from the system's own sources ----

// The detailed display text names the monitor its EDID names and the monitor's device, and the
// machine's memory has its size line, read from a fixture tree of /sys and /proc.
TEST(WmiFacts, TheDetailedDisplayTextNamesTheMonitorOfItsEdid)
{
    const QString root = testenv::makeDir(QStringLiteral("wmi_monitor"));
    writeFact(root, "/sys/class/drm/card0-DP-1/status", "connected\n");
    writeFact(root, "/sys/class/drm/card0-DP-1/edid", dellEdid());
    writeFact(root, "/sys/class/drm/card0-DP-2/status", "disconnected\n");
    writeFact(root, "/proc/meminfo", "MemTotal:        8388608 kB\n");
    platform::SystemFacts::setFactsRoot(root);
    ClearWmiCache();

    const QString info = DisplayInfoText(QStringLiteral("\n"), true);
    EXPECT_TRUE(info.startsWith(QStringLiteral("DELL U2415 · DEL4080\n"))) << info.toStdString();
    EXPECT_TRUE(info.contains(QStringLiteral("\nMonitor #1 "))) << info.toStdString();
    EXPECT_EQ(WmiText(0, QStringLiteral("PhysicalMemory"), QStringLiteral("Capacity/kmg"), QString(), true), QStringLiteral("8 GB"));
    EXPECT_TRUE(WmiText(0, QString(), QString()).contains(QStringLiteral("Win32_PhysicalMemory/#=1")));

    platform::SystemFacts::setFactsRoot(QString());
    ClearWmiCache();
}

TEST(WmiFacts, OperatingSystemAndProcessorAreDescribed)
{
    EXPECT_FALSE(WmiText(8, QStringLiteral("operatingSystem"), QStringLiteral("caption")).isEmpty());
    EXPECT_TRUE(matches(WmiText(8, QStringLiteral("operatingSystem"), QStringLiteral("version"), QString(), true), "^\\d+\\.\\d+\\.\\d+$"));
    EXPECT_FALSE(ProcessorName().isEmpty());
    const QString windows = WindowsVersionWmi(0);
    EXPECT_TRUE(windows.startsWith(WindowsName())) << windows.toStdString();

    // date properties get their date and relative-day lines
    const int os = FindWmiClass(QStringLiteral("win32_operatingsystem"));
    ASSERT_GE(os, 0);
    const QStringList lines = WmiCache()[os].Instances.value(0);
    const auto has = [&](const char* prefix) {
        for (const QString& l : lines)
            if (l.startsWith(QLatin1String(prefix)))
                return true;
        return false;
    };
    if (has("InstallDate=")) {
        EXPECT_TRUE(has("InstallDate/dt="));
        EXPECT_TRUE(has("InstallDate/dt/s="));
    }
    // memory sizes above 1024 get their size text; zero values are never stored
    EXPECT_TRUE(has("TotalVisibleMemorySize/kmg="));
    for (const QString& l : lines)
        EXPECT_FALSE(l.endsWith(QLatin1String("=0"))) << l.toStdString();
}

TEST(WmiFacts, EachClassIsAskedOnceAndListedWithItsHeader)
{
    WmiText(1, QString(), QStringLiteral("Name"));
    const int asked = WmiQueryCount();
    WmiText(1, QString(), QStringLiteral("Name"));
    EXPECT_EQ(WmiQueryCount(), asked);

    const QString all = WmiText(0, QString(), QString());
    EXPECT_TRUE(all.contains(QStringLiteral("[Win32_ComputerSystem]")));
    EXPECT_TRUE(all.contains(QStringLiteral("Win32_ComputerSystem/~opis=Komputer")));
    EXPECT_TRUE(all.contains(QStringLiteral("Win32_ComputerSystem/#=1")));
    EXPECT_TRUE(all.contains(QStringLiteral("/Win32_ComputerSystem/0/Name=")));
    EXPECT_TRUE(WmiText(99, QString(), QString()).isEmpty());
}
