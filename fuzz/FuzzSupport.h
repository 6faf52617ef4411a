#pragma once
// What every harness shares: one set-up per process (its own HOME and data folders, Qt
// without a display, message boxes answered "no" in silence, the stored classes registered)
// and a scratch folder for readers that take a file name.
#include <QByteArray>
#include <QString>

#include <cstddef>
#include <cstdint>

namespace fuzz {

void init();
QString scratch();
// Writes data to a file of the scratch folder and answers its path.
QString writeScratch(const QString& name, const QByteArray& data);
// Empties a folder of the scratch area (made when missing) and answers its path.
QString freshFolder(const QString& name);

inline QByteArray bytes(const uint8_t* data, size_t size)
{
    return QByteArray(reinterpret_cast<const char*>(data), qsizetype(size));
}

} // namespace fuzz

// Every harness body runs its reader inside this: exceptions are the readers' answer to bad
// input and end the run quietly; anything else (a crash, a sanitizer report) is a finding.
#define WOX_FUZZ_BODY(...)          \
    do {                            \
        fuzz::init();               \
        try {                       \
            __VA_ARGS__             \
        } catch (const std::exception&) { \
        }                           \
    } while (0)
