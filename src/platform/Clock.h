#pragma once
// The one source of "now". Tests fix it (setFixed, or WOX_FIXED_NOW in the environment of a
// child process, as an ISO 8601 local time) so dates and times are repeatable.
#include <QDateTime>

namespace platform {

struct Clock {
    static QDateTime now();      // local time
    static QDateTime nowUtc();
    static void setFixed(const QDateTime& moment);
    static void advance(qint64 msecs);   // moves a fixed clock on
    static void reset();                 // back to the system clock
    static bool isFixed();
};

} // namespace platform
