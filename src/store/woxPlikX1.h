#pragma once
// The X1 store file: a fixed header and then an append-only run of records (FF FF, the
// 128-byte marker, the body). The current version of an object is the last valid record of
// its GUID in file order. This unit writes and reads the header, scans whole files
// (AnalizujPlikX1), and works on single records and markers in place.
#include "core/woxStream.h"
#include "core/woxTypes.h"
#include "core/woxZnacznik.h"

#include <QByteArray>
#include <QString>
#include <QVector>

class T_WoxBaseObject;
namespace platform {
class FileLock;
}

using TwoxObjectBaseArray = QVector<T_WoxBaseObject*>;

inline constexpr char X1Format2011[] = "WOXLIST@2011";
inline constexpr char X1Format2006[] = "WOXLIST@2006";
// Every record begins with FF FF and the marker's GUID text length 38 and "{".
inline constexpr quint8 X1Signature[4] = {0xFF, 0xFF, 0x26, 0x7B};
inline constexpr qint64 X1PositionLimit = qint64(1) << 31;
// Header bytes after the header strings: four numbers, the zero block and the empty list.
inline constexpr int X1ZeroBlock = 489;
inline constexpr int X1HeaderSkip = 484;

// A refused store password (its message is the file name).
class EZleHaslo : public Exception {
public:
    explicit EZleHaslo(QString fileName) : Exception(std::move(fileName)) {}
};

// The header values of a store file.
struct TX1Naglowek {
    QString Haslo;            // stored form of the password: a salted hash, empty for none
    QString Zarezerwowany;
    QString Stanowisko, NazwaProgramu, WersjaProgramu, DataProgramu;
    QString InstalacjaID, WersjaWindows, ID;
    qint32 WersjaBazy = 0;
    TDateTime DataBudowy = 0;
    qint32 KompilacjaProgramu = 0;
    qint32 KompilacjaWindows = 0;
};

// Writes the whole header with the empty list after it (a file created empty ends here).
void ZapiszNaglowekX1(TwoxBaseStream& stream, const TX1Naglowek& header);
// Reads the header from the format code on; the stream stops at the header end. False for a
// format code that is not an X1 store; a damaged header throws.
bool CzytajNaglowekX1(TwoxBaseStream& stream, TX1Naglowek& header, QByteArray& formatCode);

// The stored form of a password and the check of a typed one against it. Old files keep the
// password itself (scrambled): those are compared as they are.
QString HasloDoZapisu(const QString& password);
bool HasloZgodne(const QString& stored, const QString& typed);

// A marker a record may carry: a GUID text of 38 characters in braces, a length above 0 and
// a registered class.
bool ZnacznikPoprawny(const TZnacznik& marker);

// Which file a descriptor holds, and its size then.
struct TX1Plik {
    quint64 Urzadzenie = 0;
    quint64 Inode = 0;
    qint64 Rozmiar = 0;
    bool TenSam(quint64 device, quint64 inode) const { return Inode != 0 && Inode == inode && Urzadzenie == device; }
};

// Opens the store file under the lock's name and locks it. A rewrite renames a new file into
// place while others wait for the lock of the old one; a lock granted on a file that no
// longer carries the name guards nothing, so it is let go and the name opened again. On
// success the lock holds the live file and held tells which one. waitMs < 0 waits as long
// as it takes. False: the file cannot be opened (for writing, when exclusive: a file that
// can only be read is not waited for), or the lock was not granted in time. error, when
// given, gets the system's error number of the open, 0 for a lock not granted.
bool ZablokujPlikX1(platform::FileLock& lock, bool exclusive, int waitMs, TX1Plik* held, int* error = nullptr);

// Why a store file cannot be written, as the system reported it (an errno value).
QString TekstBleduZapisuX1(int error);

// The analysis of a whole file.
struct TBazaX1Info {
    QString Plik;
    qint64 RozmiarPliku = 0;
    qint64 RozmiarWczytany = 0;
    qint64 RozmiarDanychNetto = 0;
    qint64 RozmiarZnacznikow = 0;
    qint64 RozmiarNadwyzki = 0;
    qint64 PamiecRAM = 0;
    QByteArray KodFormatu;
    int ZnalezionychRekordow = 0;
    TZnacznikArray Znaczniki;            // current records, in file order
    TZnacznikArray ZnacznikiZbedne;      // superseded, skipped and too-far records
    QStringList UwagiZbednych;           // "", "pominięty" or "za daleki", one per redundant marker
    qint32 KoniecNaglowka = 0;
    qint32 PozycjaKoncowa = 0;
    // Where the whole records end: before a torn record at the end of the file, else the size.
    qint64 KoniecCalychRekordow = 0;
    // The file read (a rewrite elsewhere may have put another one under the name since).
    TX1Plik Odczytany;
    TX1Naglowek Naglowek;
    TDateTime Rozpoczeto = 0;
    TDateTime Zakonczono = 0;
    int Bledow = 0;
    QString Bledy;
    QString Timery;
    TwoxObjectBaseArray Obiekty;
    int ObiektowZaladowanych = 0;
    int ObiektowBlednych = 0;
    // Stretches between whole records that hold no readable record (a damaged signature,
    // marker or length), each where it begins and how many bytes it takes. Their bytes stay in
    // the file: a store that met one refuses to rewrite it (PominietychObiektow).
    struct TNieczytelny {
        qint64 Pozycja = 0;
        qint64 Dlugosc = 0;
    };
    QVector<TNieczytelny> Nieczytelne;

    // The objects belong to whoever takes them; this frees the ones nobody took.
    void ZwolnijObiekty();
};

// Flags of AnalizujPlikX1.
constexpr int axObiekty = 1;       // build the objects and check the password
constexpr int axPierwszy = 4;      // keep the first record of each GUID
constexpr int axIndeksy = 16;      // copy index values into the markers
constexpr int axBezZnacznikow = 0x400; // leave Znaczniki empty: a load's objects carry their own (above the flags the
                                      // store analysis window passes as plain numbers)
constexpr int axBezZbednych = 0x800;   // leave ZnacznikiZbedne and UwagiZbednych empty: a load keeps current records only

// Program-wide: files too large for memory are read in place from then on.
extern bool X1TrybPamieci;

bool AnalizujPlikX1(const QString& fileName, TBazaX1Info& info, int flags);
QString RaportAnalizy(const TBazaX1Info& info);

T_WoxBaseObject* OdczytajObiektZPliku(const QString& fileName, qint64 position, qint64 length, QString* errorText,
                                      quint8 kind);
bool CzytajZnacznik(TwoxBaseStream& stream, TZnacznik& marker, int flags, QString* errors);
bool CzytajZnacznikZPliku(const QString& fileName, qint64 position, TZnacznik& marker, QString* errors);
bool PoprawZnacznikWPliku(const QString& fileName, qint64 position, const TZnacznik& newMarker, QString* errors);
bool ZnacznikiZgodne(const TZnacznik& a, const TZnacznik& b, bool withFlags);
QString ZnacznikJakoTekst(const TZnacznik& marker, const QString& separator);
QString NaglowekZnacznikow(const QString& separator);

// Available memory for loads (bytes).
qint64 DostepnaPamiec();
