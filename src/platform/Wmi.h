#pragma once
// Stand-in for Windows Management Instrumentation: the WMI classes the program describes the
// machine with, filled from /proc, /sys, /etc, /run, the PCI and USB id lists and the mounted
// file systems, all read without root. The tree is the one SystemFacts::factsRoot() names.
// Property names and value shapes follow WMI (sizes in bytes, dates as CIM date-time texts
// "yyyymmddhhnnss.000000+000", Booleans as bool).
#include <QList>
#include <QString>
#include <QVariantMap>
#include <functional>
#include <optional>

namespace platform {

using WmiObject = QVariantMap;

// The objects of one WMI class (empty when the machine has none); nullopt for a class the
// stand-in does not know, which callers treat as a failed query.
std::optional<QList<WmiObject>> wmiQuery(const QString& className);

// What this layer cannot read itself: the printers, when CUPS's own list is closed to the
// user, come from the print support the program's start hands in.
struct TWmiHooks {
    std::function<QList<WmiObject>()> Printers;
};
extern TWmiHooks WmiHooks;

} // namespace platform
