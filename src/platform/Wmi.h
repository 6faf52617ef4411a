#pragma once
// Stand-in for Windows Management Instrumentation: the few WMI classes the program describes
// the machine with, filled from /proc, /sys, /etc/os-release and the mounted file systems.
// Property names and value shapes follow WMI (sizes in bytes, dates as CIM date-time texts
// "yyyymmddhhnnss.000000+000", Booleans as bool).
#include <QList>
#include <QString>
#include <QVariantMap>
#include <optional>

namespace platform {

using WmiObject = QVariantMap;

// The objects of one WMI class (empty when the machine has none); nullopt for a class the
// stand-in does not know, which callers treat as a failed query.
std::optional<QList<WmiObject>> wmiQuery(const QString& className);

} // namespace platform
