#pragma once
// The 128-byte object marker that heads every stored object, and the 16-byte GUID.
//
// The struct's memory is the wire form (packed, little-endian), so a marker is written and
// read with a plain copy of its bytes.
#include "core/woxTypes.h"

#include <QString>
#include <QVector>
#include <bit>
#include <cstdint>

static_assert(std::endian::native == std::endian::little, "the marker layout is little-endian");

#pragma pack(push, 1)
struct TGUID {
    quint32 D1 = 0;
    quint16 D2 = 0;
    quint16 D3 = 0;
    quint8 D4[8] = {};

    bool IsNull() const;
    bool operator==(const TGUID& o) const;
    // "{XXXXXXXX-XXXX-XXXX-XXXX-XXXXXXXXXXXX}", upper-case.
    QString ToString() const;
    // Parses the form in braces; false (and a null GUID) for any other text.
    static bool TryParse(const QString& text, TGUID& out);
    static TGUID Create();
};

// Program build written into every changed object.
constexpr qint32 WoxBuildNumber = 1597;

struct TZnacznik {
    quint8 GuidTextLength = 0;        // 0: no GUID text; 38 when set
    char GuidText[38] = {};
    TGUID Guid;
    quint16 ClassId = 0;
    qint32 Ver = 0;                   // negative: deleted
    qint32 Position = 0;              // offset where it was read/written; 0 on the wire
    qint32 Length = 0;                // 128 + body length
    qint32 Extra = 0;                 // bytes after the body a reader skips
    double Stamp = 0;                 // last change
    quint8 Usuniety = 0;
    double DataDokumentu = 0;
    qint64 Kwota = 0;                 // 1/10000
    double DataWprowadzeniaDoObrotu = 0;
    qint32 Build = 0;
    qint32 BuildCheck = 0;
    quint8 NumerLength = 0;
    char Numer[10] = {};
    quint8 Pominiety = 0;
    quint8 Reserved[2] = {};

    QString GuidString() const;
    void SetGuidString(const QString& text);   // cut to 38 characters
    QString NumerText() const;
    void SetNumerText(const QString& text);    // cut to 10 characters
    Currency Amount() const { return Currency::fromUnits(Kwota); }

    bool IsEmpty() const;
    bool IsDeleted() const { return Usuniety != 0 || Ver < 0; }
    bool IsInCirculation() const { return DataWprowadzeniaDoObrotu != 0; }
    bool IsSkipped() const { return Pominiety != 0; }
    // GUID text of 38 characters in braces and a length above 0.
    bool IsValid() const;
    void Clear() { *this = TZnacznik(); }
};
#pragma pack(pop)

static_assert(sizeof(TGUID) == 16);
static_assert(sizeof(TZnacznik) == 128);
static_assert(offsetof(TZnacznik, Guid) == 39 && offsetof(TZnacznik, ClassId) == 55 &&
              offsetof(TZnacznik, Stamp) == 73 && offsetof(TZnacznik, Usuniety) == 81 &&
              offsetof(TZnacznik, Build) == 106 && offsetof(TZnacznik, NumerLength) == 114 &&
              offsetof(TZnacznik, Pominiety) == 125);

using TZnacznikArray = QVector<TZnacznik>;

// GUID text, class id and stamp as dd-mm-yyyy hh:mm, joined by blanks.
QString ZnacznikText(const TZnacznik& marker);
// The stamp as dd-mm-yyyy hh:mm (empty for 0).
QString StampText(TDateTime stamp);
