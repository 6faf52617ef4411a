#pragma once
// The readers behind the Linux stand-in of WMI: each turns the bytes of one system file (a
// monitor's EDID, the PCI and USB id lists, /proc/bus/input/devices, /proc/asound/cards, the
// CUPS queue list, /proc/swaps, an SMBIOS memory record, a key=value file) into plain records.
// They read nothing themselves, so that tests and fuzzing hand them any bytes.
#include <QByteArray>
#include <QHash>
#include <QList>
#include <QMap>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QtGlobal>

namespace platform::wmisrc {

// A monitor's EDID block: what it says about the make, the name and the size.
struct Edid {
    bool ok = false;
    QString manufacturer;   // the three-letter PnP id ("DEL")
    quint16 product = 0;
    quint32 serialNumber = 0;
    QString name;           // the monitor name descriptor, empty when the block has none
    QString serialText;     // the serial-number descriptor
    int year = 0;           // year of manufacture, 0 when not given
    int widthCm = 0;        // the visible image size
    int heightCm = 0;
    int width = 0;          // the preferred mode (first detailed timing)
    int height = 0;
    // "DEL4080": the id Windows puts into the monitor's device identifier
    QString pnpId() const;
};
Edid parseEdid(const QByteArray& data);

// Names from a pci.ids or usb.ids list, for the vendors asked for only.
struct IdNames {
    QHash<quint16, QString> vendors;
    QHash<quint32, QString> devices;   // vendor << 16 | device
    QString vendor(quint16 v) const { return vendors.value(v); }
    QString device(quint16 v, quint16 d) const { return devices.value(quint32(v) << 16 | d); }
};
IdNames parseIdNames(const QByteArray& text, const QSet<quint16>& vendors);

// One block of /proc/bus/input/devices.
struct InputDevice {
    quint16 bus = 0;
    quint16 vendor = 0;
    quint16 product = 0;
    QString name;
    QString phys;
    QString sysfs;
    QStringList handlers;
    quint64 events = 0;   // the EV bitmap (its lowest word)
    bool isKeyboard() const;
    bool isPointer() const;
};
QList<InputDevice> parseInputDevices(const QByteArray& text);

// One card of /proc/asound/cards.
struct SoundCard {
    int index = -1;
    QString id;
    QString driver;
    QString name;
    QString longName;
};
QList<SoundCard> parseSoundCards(const QByteArray& text);

// One queue of CUPS's printers.conf.
struct CupsQueue {
    QString name;
    bool isDefault = false;
    QString info;
    QString location;
    QString makeModel;
    QString deviceUri;   // without any user name or password it held
    QString state;
    bool shared = false;
};
QList<CupsQueue> parseCupsPrinters(const QByteArray& text);

// One line of /proc/swaps (sizes in KiB).
struct SwapArea {
    QString name;
    QString type;
    qint64 sizeKb = 0;
    qint64 usedKb = 0;
};
QList<SwapArea> parseSwaps(const QByteArray& text);

// An SMBIOS memory device record (type 17) as /sys/firmware/dmi/entries/17-*/raw holds it.
struct MemoryDevice {
    bool ok = false;
    qint64 capacity = 0;   // bytes; 0 for an empty slot
    int speed = 0;         // MT/s
    int formFactor = 0;
    int memoryType = 0;
    QString deviceLocator;
    QString bankLocator;
    QString manufacturer;
    QString serialNumber;
    QString partNumber;
};
MemoryDevice parseDmiMemoryDevice(const QByteArray& raw);

// KEY=value lines (os-release, logind session files, uevent), values unquoted.
QMap<QString, QString> parseKeyValues(const QByteArray& text);

// "Key:   123 kB" of /proc/meminfo in bytes, -1 when missing.
qint64 meminfoBytes(const QByteArray& text, const QString& key);

} // namespace platform::wmisrc
