#pragma once
// Readable failure messages for the core value types, and amounts written as decimal texts
// so that no test value passes through a double.
#include "core/woxTypes.h"

#include <QString>
#include <ostream>

inline void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }

inline void PrintTo(const Currency& c, std::ostream* os) { *os << c.units() << " units"; }

inline Currency zl(const char* text)
{
    const QString s = QString::fromLatin1(text);
    const bool neg = s.startsWith(QLatin1Char('-'));
    const QString body = neg ? s.mid(1) : s;
    const int dot = int(body.indexOf(QLatin1Char('.')));
    const QString whole = dot < 0 ? body : body.left(dot);
    const QString frac = (dot < 0 ? QString() : body.mid(dot + 1)).leftJustified(4, QLatin1Char('0'));
    const int64_t units = whole.toLongLong() * 10000 + frac.toLongLong();
    return Currency::fromUnits(neg ? -units : units);
}

// A moment on or after the epoch, local wall-clock time.
inline TDateTime at(int y, int mo, int d, int h = 0, int mi = 0, int s = 0, int ms = 0)
{
    const double day = QDateToDateTime(QDate(y, mo, d));
    return day + (((h * 60 + mi) * 60 + s) * 1000 + ms) / 86400000.0;
}
