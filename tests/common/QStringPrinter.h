#pragma once
// Texts in gtest's failure messages as they read, for the fixtures that share one executable.
#include <QString>
#include <ostream>

inline void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }
