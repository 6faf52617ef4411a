#pragma once
// Stand-in for the Windows queries of user, computer and host names, memory status, power
// status, administrator rights and the system version: read from the process, uname,
// /proc, /sys and /etc/os-release.
#include <QString>
#include <QtGlobal>

namespace platform {

struct SystemFacts {
    static QString userName();                       // the login name of the process
    static QString computerName();                   // the host name without its domain
    static QString hostName();                       // the full network host name
    static QString hostAddress(const QString& host); // first IPv4 address, dotted; empty on failure
    static qint64 availableMemory();                 // bytes the system can still give, -1 when unknown
    static qint64 totalMemory();
    static qint64 processResident();                 // bytes of this process in memory, -1 when unknown
    static qint64 processVirtual();
    static bool isAdministrator();                   // runs as root

    struct Power {
        bool hasBattery = false;
        bool onMains = true;
    };
    static Power powerStatus();

    struct Version {
        bool ok = false;
        int major = 0;
        int minor = 0;
        int build = 0;
        QString release;   // the kernel release as uname gives it
    };
    static Version kernelVersion();
    // The Caps Lock light of any keyboard is on (the input LEDs under /sys/class/leds).
    static bool capsLockOn();
    // One value of /etc/os-release (or /usr/lib/os-release), unquoted; empty when missing.
    static QString osRelease(const QString& key);

    // The tree the /proc, /sys and /etc files are read from: the real root unless a test
    // points it at a fixture folder (empty restores the real root).
    static void setFactsRoot(const QString& root);
    static QString factsRoot();
    // An absolute system path ("/proc/meminfo") under that tree.
    static QString factsPath(const QString& absolutePath);
};

} // namespace platform
