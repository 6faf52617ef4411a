#include "platform/SystemFacts.h"
#include "platform/Wmi.h"
#include "platform/WmiSources.h"

#include "TestEnv.h"

#include <QDir>
#include <QFile>
#include <gtest/gtest.h>

using platform::SystemFacts;
using platform::WmiObject;
namespace src = platform::wmisrc;

namespace {

// A monitor's EDID: make, product, image size, the preferred mode and a name descriptor.
QByteArray edid(const char* maker, quint16 product, const char* name, int widthCm, int heightCm, int w, int h)
{
    QByteArray d(128, '\0');
    const char header[] = "\x00\xFF\xFF\xFF\xFF\xFF\xFF\x00";
    for (int i = 0; i < 8; ++i)
        d[i] = header[i];
    const quint16 m = quint16((maker[0] - 'A' + 1) << 10 | (maker[1] - 'A' + 1) << 5 | (maker[2] - 'A' + 1));
    d[8] = char(m >> 8);
    d[9] = char(m & 0xFF);
    d[10] = char(product & 0xFF);
    d[11] = char(product >> 8);
    d[17] = char(2019 - 1990);
    d[21] = char(widthCm);
    d[22] = char(heightCm);
    // first descriptor: a detailed timing (pixel clock 148.5 MHz)
    d[54] = char(0x02);
    d[55] = char(0x3A);
    d[56] = char(w & 0xFF);
    d[58] = char((w >> 8) << 4);
    d[59] = char(h & 0xFF);
    d[61] = char((h >> 8) << 4);
    if (name) {
        d[72 + 3] = char(0xFC);
        QByteArray text = QByteArray(name).left(13);
        if (text.size() < 13)
            text += '\n';
        text = text.leftJustified(13, ' ');
        for (int i = 0; i < 13; ++i)
            d[72 + 5 + i] = text[i];
    }
    quint8 sum = 0;
    for (int i = 0; i < 127; ++i)
        sum = quint8(sum + quint8(d[i]));
    d[127] = char(quint8(256 - sum));
    return d;
}

} // namespace

// A fake root of /sys, /proc, /etc and /run files, read instead of the real ones.
class WmiZPlikow : public ::testing::Test {
protected:
    void SetUp() override { SystemFacts::setFactsRoot(testenv::makeDir(QStringLiteral("wmi"))); }
    void TearDown() override
    {
        SystemFacts::setFactsRoot(QString());
        platform::WmiHooks.Printers = nullptr;
    }
    static void zapisz(const QString& plik, const QByteArray& tresc)
    {
        const QString sciezka = SystemFacts::factsPath(plik);
        QDir().mkpath(sciezka.section(QLatin1Char('/'), 0, -2));
        QFile f(sciezka);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(tresc);
    }
    static void zapisz(const char* plik, const QByteArray& tresc) { zapisz(QString::fromUtf8(plik), tresc); }
    static void dowiazanie(const char* plik, const char* cel)
    {
        const QString sciezka = SystemFacts::factsPath(QString::fromUtf8(plik));
        QDir().mkpath(sciezka.section(QLatin1Char('/'), 0, -2));
        ASSERT_TRUE(QFile::link(QString::fromUtf8(cel), sciezka));
    }
    static void pci(const char* slot, const char* vendor, const char* device, const char* cls, const char* driver = nullptr)
    {
        const QString base = QStringLiteral("/sys/bus/pci/devices/") + QLatin1String(slot) + QLatin1Char('/');
        zapisz(base + QStringLiteral("vendor"), vendor);
        zapisz(base + QStringLiteral("device"), device);
        zapisz(base + QStringLiteral("class"), cls);
        zapisz(base + QStringLiteral("revision"), "0xa1");
        zapisz(base + QStringLiteral("subsystem_vendor"), "0x1043");
        zapisz(base + QStringLiteral("subsystem_device"), "0x8613");
        if (driver)
            dowiazanie(qPrintable(base + QStringLiteral("driver")), driver);
    }
    // A machine of one monitor, one graphics card, a USB device, memory, swap, sound, input,
    // serial ports, a battery, a time zone, a network share and a login session.
    static void maszyna()
    {
        zapisz("/sys/class/drm/card0-HDMI-A-1/status", "connected\n");
        zapisz("/sys/class/drm/card0-HDMI-A-1/edid", edid("DEL", 0x4080, "DELL U2415", 52, 32, 1920, 1200));
        zapisz("/sys/class/drm/card0-HDMI-A-1/modes", "1920x1200\n1600x1200\n");
        zapisz("/sys/class/drm/card0-DP-1/status", "disconnected\n");
        dowiazanie("/sys/class/drm/card0/device", "../../../0000:01:00.0");
        pci("0000:01:00.0", "0x10de", "0x1c03", "0x030000", "../../../bus/pci/drivers/nouveau");
        pci("0000:00:1f.3", "0x8086", "0xa348", "0x040300");
        pci("0000:00:14.0", "0x8086", "0xa36d", "0x0c0330");
        zapisz("/usr/share/misc/pci.ids",
               "# pci.ids\n10de  NVIDIA Corporation\n\t1c03  GP106 [GeForce GTX 1060 6GB]\n\t\t1043 8613  Subsystem\n"
               "8086  Intel Corporation\n\ta348  Cannon Lake PCH cAVS\n"
               "C 03  Display controller\n\ta36d  Not a device\n");
        zapisz("/sys/bus/usb/devices/1-2/idVendor", "046d\n");
        zapisz("/sys/bus/usb/devices/1-2/idProduct", "c52b\n");
        zapisz("/sys/bus/usb/devices/1-2/product", "USB Receiver\n");
        zapisz("/sys/bus/usb/devices/1-2/manufacturer", "Logitech\n");
        zapisz("/sys/bus/usb/devices/1-2:1.0/bInterfaceClass", "03\n");
        zapisz("/proc/meminfo", "MemTotal:       16318480 kB\nMemFree:         1000 kB\n");
        zapisz("/proc/swaps", "Filename\t\t\t\tType\t\tSize\t\tUsed\t\tPriority\n/swapfile                               file\t\t2097148\t\t524288\t\t-2\n");
        zapisz("/proc/asound/cards", " 0 [PCH            ]: HDA-Intel - HDA Intel PCH\n                      HDA Intel PCH at 0xa1230000 irq 140\n");
        zapisz("/proc/bus/input/devices",
               "I: Bus=0019 Vendor=0000 Product=0001 Version=0000\nN: Name=\"Power Button\"\nH: Handlers=kbd event0 \nB: EV=3\n\n"
               "I: Bus=0011 Vendor=0001 Product=0001 Version=ab41\nN: Name=\"AT Translated Set 2 keyboard\"\n"
               "S: Sysfs=/devices/platform/i8042/serio0/input/input3\nH: Handlers=sysrq kbd event3 leds \nB: EV=120013\n\n"
               "I: Bus=0018 Vendor=06cb Product=7e7e Version=0100\nN: Name=\"SYNA8004:00 06CB:CD8B Touchpad\"\n"
               "S: Sysfs=/devices/i2c/input/input12\nH: Handlers=mouse1 event9 \nB: EV=1b\n");
        zapisz("/etc/default/keyboard", "XKBMODEL=\"pc105\"\nXKBLAYOUT=\"pl\"\n");
        zapisz("/sys/class/tty/ttyS0/type", "4\n");
        zapisz("/sys/class/tty/ttyS0/device/driver_override", "");
        zapisz("/sys/class/tty/ttyS1/type", "0\n");
        zapisz("/sys/class/tty/ttyS1/device/driver_override", "");
        zapisz("/sys/class/tty/ttyUSB0/device/product", "FT232R USB UART\n");
        zapisz("/sys/class/tty/ttyUSB0/device/idVendor", "0403\n");
        zapisz("/sys/class/tty/ttyUSB0/device/idProduct", "6001\n");
        zapisz("/sys/class/tty/tty1/dev", "4:1\n");
        zapisz("/sys/class/power_supply/BAT0/type", "Battery\n");
        zapisz("/sys/class/power_supply/BAT0/capacity", "87\n");
        zapisz("/sys/class/power_supply/BAT0/status", "Discharging\n");
        zapisz("/sys/class/power_supply/BAT0/model_name", "5B10W13930\n");
        zapisz("/sys/class/power_supply/BAT0/manufacturer", "SMP\n");
        zapisz("/sys/class/power_supply/BAT0/technology", "Li-poly\n");
        zapisz("/sys/class/power_supply/BAT0/energy_full_design", "57000000\n");
        zapisz("/sys/class/power_supply/hidpp_battery_0/type", "Battery\n");
        zapisz("/sys/class/power_supply/hidpp_battery_0/scope", "Device\n");
        zapisz("/sys/class/power_supply/AC/type", "Mains\n");
        zapisz("/etc/timezone", "Europe/Warsaw\n");
        zapisz("/proc/mounts", "/dev/sda1 / ext4 rw 0 0\n//serwer/wspolny\\040dysk /mnt/biuro cifs rw,vers=3.0 0 0\n");
        zapisz("/proc/filesystems", "nodev\tsysfs\n\text4\nnodev\tcifs\n");
        zapisz("/run/systemd/sessions/2", "UID=1000\nUSER=anna\nACTIVE=1\nREMOTE=0\nSERVICE=gdm-password\nREALTIME=1766131200000000\n");
        zapisz("/run/systemd/sessions/2.ref", "");
        zapisz("/sys/class/hwmon/hwmon1/name", "nct6775\n");
        zapisz("/sys/class/hwmon/hwmon1/in0_input", "1032\n");
        zapisz("/sys/class/hwmon/hwmon1/in0_label", "Vcore\n");
        zapisz("/sys/block/sr0/device/vendor", "HL-DT-ST\n");
        zapisz("/sys/block/sr0/device/model", "DVDRAM GH24NSD1\n");
        zapisz("/sys/block/sr0/size", "0\n");
        zapisz("/sys/block/sda/size", "1000215216\n");
        zapisz("/proc/diskstats", "   8       0 sda 1 2 3 4 5 6 7 8 2 10 11\n   8       1 sda1 1 2 3 4 5 6 7 8 1 10 11\n"
                                  "   7       0 loop0 1 2 3 4 5 6 7 8 0 10 11\n");
        zapisz("/proc/sys/dev/parport/parport0/base-addr", "888\t1912\n");
        zapisz("/proc/sys/dev/parport/default/timeslice", "200\n");
    }
    static QList<WmiObject> klasa(const char* nazwa)
    {
        const auto lista = platform::wmiQuery(QString::fromLatin1(nazwa));
        EXPECT_TRUE(lista.has_value()) << nazwa;
        return lista.value_or(QList<WmiObject>{});
    }
};

// Each class answers from its own files, under the property names WMI gives.
TEST_F(WmiZPlikow, EachClassAnswersFromItsFilesUnderWmiNames)
{
    maszyna();
    struct Przypadek {
        const char* klasa;
        int obiekty;
        int obiekt;
        const char* wlasciwosc;
        QVariant wartosc;
    };
    const Przypadek przypadki[] = {
        {"Win32_DesktopMonitor", 1, 0, "Name", QStringLiteral("DELL U2415")},
        {"Win32_DesktopMonitor", 1, 0, "PNPDeviceID", QStringLiteral("DISPLAY\\DEL4080\\card0-HDMI-A-1")},
        {"Win32_DesktopMonitor", 1, 0, "ScreenWidth", 1920},
        {"Win32_DesktopMonitor", 1, 0, "ScreenHeight", 1200},
        {"Win32_DesktopMonitor", 1, 0, "MaxHorizontalImageSize", 52},
        {"Win32_DesktopMonitor", 1, 0, "MonitorManufacturer", QStringLiteral("DEL")},
        {"Win32_VideoController", 1, 0, "Name", QStringLiteral("NVIDIA Corporation GP106 [GeForce GTX 1060 6GB]")},
        {"Win32_VideoController", 1, 0, "AdapterCompatibility", QStringLiteral("NVIDIA Corporation")},
        {"Win32_VideoController", 1, 0, "PNPDeviceID", QStringLiteral("PCI\\VEN_10DE&DEV_1C03&SUBSYS_86131043&REV_A1\\0000:01:00.0")},
        {"Win32_VideoController", 1, 0, "InstalledDisplayDrivers", QStringLiteral("nouveau")},
        {"Win32_VideoController", 1, 0, "CurrentHorizontalResolution", 1920},
        {"Win32_PhysicalMemory", 1, 0, "Capacity", qint64(16318480) * 1024},
        {"Win32_PageFile", 1, 0, "FileSize", qint64(2097148) * 1024},
        {"Win32_PageFileUsage", 1, 0, "CurrentUsage", qint64(512)},
        {"Win32_PageFileSetting", 1, 0, "Name", QStringLiteral("/swapfile")},
        {"Win32_CDROMDrive", 1, 0, "Name", QStringLiteral("HL-DT-ST DVDRAM GH24NSD1")},
        {"Win32_CDROMDrive", 1, 0, "MediaLoaded", false},
        {"Win32_SoundDevice", 1, 0, "Name", QStringLiteral("HDA Intel PCH")},
        {"Win32_SoundDevice", 1, 0, "ProductName", QStringLiteral("HDA Intel PCH at 0xa1230000 irq 140")},
        // the power button has the keyboard handler too, yet repeats no keys
        {"Win32_Keyboard", 1, 0, "Name", QStringLiteral("AT Translated Set 2 keyboard")},
        {"Win32_Keyboard", 1, 0, "Layout", QStringLiteral("pl")},
        {"Win32_PointingDevice", 1, 0, "Name", QStringLiteral("SYNA8004:00 06CB:CD8B Touchpad")},
        {"Win32_PointingDevice", 1, 0, "PointingType", 7},
        // ttyS1 has no UART behind it, tty1 is a console
        {"Win32_SerialPort", 2, 0, "DeviceID", QStringLiteral("/dev/ttyS0")},
        {"Win32_SerialPort", 2, 1, "Name", QStringLiteral("FT232R USB UART (ttyUSB0)")},
        {"Win32_SerialPort", 2, 1, "PNPDeviceID", QStringLiteral("USB\\VID_0403&PID_6001")},
        {"Win32_ParallelPort", 1, 0, "DeviceID", QStringLiteral("/dev/parport0")},
        // a disk's queue, not its partitions' nor a loop device's; the optical drive is no disk
        {"Win32_PerfFormattedData_PerfDisk_PhysicalDisk", 1, 0, "CurrentDiskQueueLength", qint64(2)},
        {"Win32_PerfFormattedData_PerfDisk_PhysicalDisk", 1, 0, "Name", QStringLiteral("0 sda")},
        {"Win32_DiskDrive", 1, 0, "Name", QStringLiteral("/dev/sda")},
        // the mouse's own battery is not the computer's
        {"Win32_Battery", 1, 0, "EstimatedChargeRemaining", 87},
        {"Win32_Battery", 1, 0, "BatteryStatus", 1},
        {"Win32_PortableBattery", 1, 0, "DesignCapacity", qint64(57000)},
        {"Win32_PortableBattery", 1, 0, "Chemistry", 8},
        {"Win32_TimeZone", 1, 0, "Caption", QStringLiteral("(UTC+01:00) Europe/Warsaw")},
        {"Win32_TimeZone", 1, 0, "Bias", 60},
        {"Win32_TimeZone", 1, 0, "DaylightBias", -60},
        {"Win32_VoltageProbe", 1, 0, "Name", QStringLiteral("nct6775 Vcore")},
        {"Win32_VoltageProbe", 1, 0, "CurrentReading", 1032},
        {"Win32_NetworkConnection", 1, 0, "RemoteName", QStringLiteral("//serwer/wspolny dysk")},
        {"Win32_NetworkConnection", 1, 0, "LocalName", QStringLiteral("/mnt/biuro")},
        {"Win32_SystemNetworkConnections", 1, 0, "PartComponent",
         QStringLiteral("\\\\%1\\root\\cimv2:Win32_NetworkConnection.Name=\"//serwer/wspolny dysk (/mnt/biuro)\"").arg(SystemFacts::computerName())},
        {"Win32_NetworkClient", 1, 0, "Name", QStringLiteral("CIFS")},
        {"Win32_Session", 1, 0, "Name", QStringLiteral("anna")},
        {"Win32_LogonSession", 1, 0, "LogonType", 2},
        {"Win32_LogonSession", 1, 0, "LogonId", QStringLiteral("2")},
        // PCI devices, the USB device (not its interface) and the monitor
        {"Win32_PnPEntity", 5, 1, "Name", QStringLiteral("Intel Corporation Cannon Lake PCH cAVS")},
        {"Win32_PnPEntity", 5, 1, "PNPClass", QStringLiteral("MEDIA")},
        // a device line of the class list at the end of pci.ids names no device
        {"Win32_PnPEntity", 5, 0, "Name", QStringLiteral("Urządzenie PCI 8086:a36d")},
        {"Win32_PnPEntity", 5, 3, "DeviceID", QStringLiteral("USB\\VID_046D&PID_C52B\\1-2")},
        {"Win32_PnPEntity", 5, 3, "Manufacturer", QStringLiteral("Logitech")},
        {"Win32_PnPEntity", 5, 4, "DeviceID", QStringLiteral("DISPLAY\\DEL4080\\card0-HDMI-A-1")},
    };
    for (const Przypadek& p : przypadki) {
        const QList<WmiObject> lista = klasa(p.klasa);
        ASSERT_EQ(lista.size(), p.obiekty) << p.klasa;
        EXPECT_EQ(lista[p.obiekt].value(QLatin1String(p.wlasciwosc)), p.wartosc) << p.klasa << " " << p.wlasciwosc;
    }
}

// The classes of a machine without these devices answer with no objects, not with a failure;
// memory still has its one module from the total.
TEST_F(WmiZPlikow, AnEmptyMachineHasNoObjectsButItsMemory)
{
    zapisz("/proc/meminfo", "MemTotal:       2048 kB\n");
    for (const char* c : {"Win32_DesktopMonitor", "Win32_VideoController", "Win32_PnPEntity", "Win32_SoundDevice", "Win32_Keyboard",
                          "Win32_SerialPort", "Win32_Printer", "Win32_TCPIPPrinterPort", "Win32_Battery", "Win32_InfraredDevice",
                          "Win32_Session", "Win32_NetworkConnection"})
        EXPECT_TRUE(klasa(c).isEmpty()) << c;
    const QList<WmiObject> pamiec = klasa("Win32_PhysicalMemory");
    ASSERT_EQ(pamiec.size(), 1);
    EXPECT_EQ(pamiec[0].value(QStringLiteral("Capacity")).toLongLong(), 2048 * 1024);
    EXPECT_FALSE(platform::wmiQuery(QStringLiteral("Nieznana_Klasa")).has_value());
}

// Every object of a class carries every property of the class, as WMI gives them, so that a
// name only a later object has values for is not lost.
TEST_F(WmiZPlikow, EveryObjectCarriesEveryPropertyOfItsClass)
{
    zapisz("/sys/bus/pci/devices/0000:00:02.0/vendor", "0x8086");
    zapisz("/sys/bus/pci/devices/0000:00:02.0/device", "0x3e92");
    zapisz("/sys/bus/pci/devices/0000:00:02.0/class", "0x030000");
    zapisz("/sys/bus/pci/devices/0000:01:00.0/vendor", "0x10de");
    zapisz("/sys/bus/pci/devices/0000:01:00.0/device", "0x1c03");
    zapisz("/sys/bus/pci/devices/0000:01:00.0/class", "0x030000");
    zapisz("/usr/share/hwdata/pci.ids", "10de  NVIDIA Corporation\n\t1c03  GP106\n");
    const QList<WmiObject> karty = klasa("Win32_VideoController");
    ASSERT_EQ(karty.size(), 2);
    EXPECT_EQ(karty[0].value(QStringLiteral("Name")), QStringLiteral("Urządzenie PCI 8086:3e92"));
    EXPECT_TRUE(karty[0].contains(QStringLiteral("AdapterCompatibility")));
    EXPECT_FALSE(karty[0].value(QStringLiteral("AdapterCompatibility")).isValid());
    EXPECT_EQ(karty[1].value(QStringLiteral("AdapterCompatibility")), QStringLiteral("NVIDIA Corporation"));
    EXPECT_EQ(karty[0].keys(), karty[1].keys());
}

// CUPS's own list when it is readable (without the password a queue's address holds), the
// print support's list through the start's hook when it is not.
TEST_F(WmiZPlikow, PrintersComeFromCupsOrFromThePrintSupport)
{
    platform::WmiHooks.Printers = [] {
        WmiObject o;
        o.insert(QStringLiteral("Name"), QStringLiteral("Z_Qt"));
        return QList<WmiObject>{o};
    };
    ASSERT_EQ(klasa("Win32_Printer").size(), 1);
    EXPECT_EQ(klasa("Win32_Printer")[0].value(QStringLiteral("Name")), QStringLiteral("Z_Qt"));
    EXPECT_TRUE(klasa("Win32_TCPIPPrinterPort").isEmpty());

    zapisz("/etc/cups/printers.conf",
           "# Printer configuration file\n<DefaultPrinter Biuro_HP>\nInfo HP LaserJet w biurze\nLocation Pokój 2\n"
           "MakeModel HP LaserJet Pro M404\nDeviceURI socket://192.168.1.20:9100\nState Idle\nShared Yes\n</DefaultPrinter>\n"
           "<Printer Magazyn>\nDeviceURI smb://jan:tajne@serwer/drukarka\nState Stopped\n</Printer>\n"
           "<Printer Etykiety>\nDeviceURI usb://Zebra/ZD420\nState Processing\n</Printer>\n");
    const QList<WmiObject> drukarki = klasa("Win32_Printer");
    ASSERT_EQ(drukarki.size(), 3);
    EXPECT_EQ(drukarki[0].value(QStringLiteral("Name")), QStringLiteral("Biuro_HP"));
    EXPECT_EQ(drukarki[0].value(QStringLiteral("Default")), true);
    EXPECT_EQ(drukarki[0].value(QStringLiteral("Location")), QStringLiteral("Pokój 2"));
    EXPECT_EQ(drukarki[0].value(QStringLiteral("DriverName")), QStringLiteral("HP LaserJet Pro M404"));
    EXPECT_EQ(drukarki[0].value(QStringLiteral("Network")), true);
    EXPECT_EQ(drukarki[1].value(QStringLiteral("PortName")), QStringLiteral("smb://serwer/drukarka"));
    EXPECT_EQ(drukarki[1].value(QStringLiteral("PrinterStatus")), 6);
    EXPECT_EQ(drukarki[2].value(QStringLiteral("Local")), true);
    EXPECT_EQ(drukarki[2].value(QStringLiteral("PrinterStatus")), 4);
    const QList<WmiObject> porty = klasa("Win32_TCPIPPrinterPort");
    ASSERT_EQ(porty.size(), 1);
    EXPECT_EQ(porty[0].value(QStringLiteral("HostAddress")), QStringLiteral("192.168.1.20"));
    EXPECT_EQ(porty[0].value(QStringLiteral("PortNumber")), 9100);
}

// The time zone from where /etc/localtime points when /etc/timezone is missing.
TEST_F(WmiZPlikow, TheTimeZoneFollowsTheLocaltimeLink)
{
    dowiazanie("/etc/localtime", "/usr/share/zoneinfo/America/New_York");
    const QList<WmiObject> strefa = klasa("Win32_TimeZone");
    ASSERT_EQ(strefa.size(), 1);
    EXPECT_EQ(strefa[0].value(QStringLiteral("Caption")), QStringLiteral("(UTC-05:00) America/New_York"));
    EXPECT_EQ(strefa[0].value(QStringLiteral("Bias")), -300);
}

// The EDID reader: what a block says, and what a short or foreign block does not.
TEST(WmiEdid, TheBlockGivesMakeNameSizeAndModeAndABadOneNothing)
{
    const src::Edid e = src::parseEdid(edid("GSM", 0x5B7F, "LG ULTRAWIDE", 80, 34, 2560, 1080));
    ASSERT_TRUE(e.ok);
    EXPECT_EQ(e.manufacturer, QStringLiteral("GSM"));
    EXPECT_EQ(e.pnpId(), QStringLiteral("GSM5B7F"));
    EXPECT_EQ(e.name, QStringLiteral("LG ULTRAWIDE"));
    EXPECT_EQ(e.widthCm, 80);
    EXPECT_EQ(e.heightCm, 34);
    EXPECT_EQ(e.width, 2560);
    EXPECT_EQ(e.height, 1080);
    EXPECT_EQ(e.year, 2019);

    EXPECT_TRUE(src::parseEdid(edid("DEL", 1, nullptr, 1, 1, 800, 600)).name.isEmpty());
    EXPECT_FALSE(src::parseEdid(edid("DEL", 1, "X", 1, 1, 800, 600).left(127)).ok);
    QByteArray obcy = edid("DEL", 1, "X", 1, 1, 800, 600);
    obcy[1] = 0;
    EXPECT_FALSE(src::parseEdid(obcy).ok);
    EXPECT_FALSE(src::parseEdid(QByteArray()).ok);
}

// A monitor whose EDID names nothing is still listed, under the generic name.
TEST_F(WmiZPlikow, AMonitorWithoutANameIsTheGenericOne)
{
    zapisz("/sys/class/drm/card1-eDP-1/status", "connected\n");
    zapisz("/sys/class/drm/card1-eDP-1/edid", edid("BOE", 0x0747, nullptr, 31, 17, 1920, 1080));
    const QList<WmiObject> monitory = klasa("Win32_DesktopMonitor");
    ASSERT_EQ(monitory.size(), 1);
    EXPECT_EQ(monitory[0].value(QStringLiteral("Name")), QStringLiteral("Ogólny monitor PnP"));
    // no mode list: the EDID's preferred mode
    EXPECT_EQ(monitory[0].value(QStringLiteral("ScreenWidth")), 1920);
    EXPECT_EQ(monitory[0].value(QStringLiteral("PNPDeviceID")), QStringLiteral("DISPLAY\\BOE0747\\card1-eDP-1"));
}

// SMBIOS memory records, when the system lets them be read: one object per filled slot.
TEST_F(WmiZPlikow, MemoryRecordsGiveOneModulePerFilledSlot)
{
    const auto rekord = [](quint16 size, quint32 extended) -> QByteArray {
        QByteArray r(0x22, '\0');
        r[0] = 17;
        r[1] = 0x22;
        r[0x0C] = char(size & 0xFF);
        r[0x0D] = char(size >> 8);
        r[0x10] = 1;   // device locator: string 1
        r[0x15] = char(3200 & 0xFF);
        r[0x16] = char(3200 >> 8);
        r[0x17] = 2;   // manufacturer: string 2
        for (int i = 0; i < 4; ++i)
            r[0x1C + i] = char((extended >> (8 * i)) & 0xFF);
        r.append("DIMM A1\0Kingston\0\0", 19);
        return r;
    };
    zapisz("/sys/firmware/dmi/entries/17-0/raw", rekord(16384, 0));
    zapisz("/sys/firmware/dmi/entries/17-1/raw", rekord(0, 0));
    zapisz("/sys/firmware/dmi/entries/17-2/raw", rekord(0x7FFF, 65536));
    zapisz("/sys/firmware/dmi/entries/16-0/raw", rekord(16384, 0));
    const QList<WmiObject> pamiec = klasa("Win32_PhysicalMemory");
    ASSERT_EQ(pamiec.size(), 2);
    EXPECT_EQ(pamiec[0].value(QStringLiteral("Capacity")).toLongLong(), qint64(16) << 30);
    EXPECT_EQ(pamiec[0].value(QStringLiteral("DeviceLocator")), QStringLiteral("DIMM A1"));
    EXPECT_EQ(pamiec[0].value(QStringLiteral("Manufacturer")), QStringLiteral("Kingston"));
    EXPECT_EQ(pamiec[0].value(QStringLiteral("Speed")), 3200);
    EXPECT_EQ(pamiec[1].value(QStringLiteral("Capacity")).toLongLong(), qint64(64) << 30);
    // a record whose string index points past its strings gives no text
    QByteArray zly = rekord(1024, 0);
    zly[0x17] = 9;
    EXPECT_TRUE(src::parseDmiMemoryDevice(zly).manufacturer.isEmpty());
    EXPECT_FALSE(src::parseDmiMemoryDevice(zly.left(0x10)).ok);
}
