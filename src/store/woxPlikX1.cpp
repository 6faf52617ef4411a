#include "store/woxPlikX1.h"

#include "core/WoxFiles.h"
#include "core/woxBaseObject.h"
#include "core/woxCheckFolder.h"
#include "core/woxClasses.h"
#include "core/woxDaty.h"
#include "core/woxDefs.h"
#include "core/woxISOdate.h"
#include "core/woxJednostki.h"
#include "core/woxJoin.h"
#include "core/woxPulaRekordow.h"
#include "core/woxZapasSterty.h"
#include "core/woxZnaki.h"
#include "platform/FileLocks.h"
#include "platform/Secrets.h"
#include "store/woxBazaUslugi.h"
#include "store/woxTransakcjaBazStan.h"

#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QThread>
#include <algorithm>
#include <array>
#include <cstddef>
#include <cstring>
#include <memory>
#include <optional>
#include <string_view>
#include <vector>
#include <cerrno>
#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

bool X1TrybPamieci = false;

namespace {

const QString x1Crlf = QStringLiteral("\r\n");
const QString x1Tab = QStringLiteral("\t");
// After the header's last read byte: the rest of its zero block and the empty list.
constexpr qint64 x1ZaNaglowkiem = 11;
// The list count a whole-file write puts before its records.
constexpr qint64 x1LicznikListy = 6;
// Unreadable records named one by one in the errors' text; the rest are counted.
constexpr int x1NieczytelnychWTekscie = 100;
constexpr char x1HashPrefix[] = "pbkdf2-sha256$";

void writeHeaderString(TwoxBaseStream& stream, const QString& text)
{
    stream.WriteString(Scramble(text));
}

QString readHeaderString(TwoxBaseStream& stream)
{
    return Unscramble(stream.ReadString());
}

QString fieldAt(const QStringList& fields, int i) { return i < fields.size() ? fields[i] : QString(); }

// A GUID text in braces: 8-4-4-4-12 hexadecimal digits. The scan asks this of every marker, so
// the characters are judged by one table look-up each.
bool wellFormedGuidText(const char* t)
{
    static const auto hex = [] {
        std::array<bool, 256> a{};
        for (const char c : std::string_view("0123456789ABCDEFabcdef"))
            a[static_cast<unsigned char>(c)] = true;
        return a;
    }();
    if (t[0] != '{' || t[37] != '}' || t[9] != '-' || t[14] != '-' || t[19] != '-' || t[24] != '-')
        return false;
    bool ok = true;
    for (int i = 1; i < 37; ++i)
        if (i != 9 && i != 14 && i != 19 && i != 24)
            ok &= hex[static_cast<unsigned char>(t[i])];
    return ok;
}

// Phase lines of an analysis: the values joined by blanks, each on its own line.
struct X1PhaseTimer {
    TBazaX1Info& info;
    TDateTime start = Now();
    void line(const WoxValues& values)
    {
        WoxValues all = values;
        all << WoxValue(QString(QStringLiteral("(") + TimeSpanText(1, Now() - start) + QStringLiteral(")")));
        info.Timery += x1Crlf + JoinValues(QStringLiteral(" "), all);
        start = Now();
    }
};

void addError(TBazaX1Info& info, const QString& text)
{
    ++info.Bledow;
    AppendSep(info.Bledy, text, QStringLiteral(", "));
}

struct X1Found {
    qint64 pos;
    TZnacznik marker;
};

// The marker of the record at pos, copied out of the image (its fields are unaligned there).
TZnacznik znacznikZObrazu(const char* d, qint64 pos)
{
    TZnacznik m;
    std::memcpy(&m, d + pos + 2, sizeof m);
    m.Position = qint32(pos);
    return m;
}

// The file's image mapped read-only; the mapping goes with this object. Pages are brought in
// by the mapping call itself, in one go, rather than one fault at a time during the scan.
class X1Mapowanie {
public:
    X1Mapowanie() = default;
    X1Mapowanie(const X1Mapowanie&) = delete;
    X1Mapowanie& operator=(const X1Mapowanie&) = delete;
    ~X1Mapowanie() { Zwolnij(); }
    bool Mapuj(int fd, qint64 size)
    {
        void* p = ::mmap(nullptr, size_t(size), PROT_READ, MAP_PRIVATE | MAP_POPULATE, fd, 0);
        if (p == MAP_FAILED)
            return false;
        p_ = p;
        n_ = size_t(size);
        return true;
    }
    void Zwolnij()
    {
        if (p_)
            ::munmap(p_, n_);
        p_ = nullptr;
        n_ = 0;
    }
    const char* Dane() const { return static_cast<const char*>(p_); }

private:
    void* p_ = nullptr;
    size_t n_ = 0;
};

// The current record of each GUID text met by the scan. The texts stay in the file's image, so
// the table holds only where each one is and its slot: open addressing over one array, sized
// from the scan's estimate and doubled when half full, never a node per record.
class X1IndeksGuid {
public:
    static constexpr size_t kBrak = size_t(-1);

    X1IndeksGuid(const char* obraz, size_t oczekiwanych) : obraz_(obraz)
    {
        size_t n = 64;
        while (n < oczekiwanych * 2)
            n <<= 1;
        sloty_.assign(n, {0, 0, 0});
    }

    // The value kept for the 38-character text at offset `gdzie` of the image; kBrak (and
    // wartosc kept) when it is new. Offsets stay below 2^31, and 0 (the header) marks a free slot.
    size_t ZnajdzLubDodaj(qint64 gdzie, size_t wartosc)
    {
        if ((ile_ + 1) * 2 > sloty_.size())
            powieksz();
        const char* tekst = obraz_ + gdzie;
        const quint32 h = skrot(tekst);
        Slot& s = slot(tekst, h);
        if (s.gdzie)
            return s.wartosc;
        s = {quint32(gdzie), quint32(wartosc), h};
        ++ile_;
        return kBrak;
    }

private:
    // the text's hash beside it: a probe reads the image only when the hashes agree
    struct Slot {
        quint32 gdzie;
        quint32 wartosc;
        quint32 skrot;
    };
    static constexpr size_t kDlugosc = 38;

    static quint32 skrot(const char* t)
    {
        // four overlapping words over the 36 characters inside the braces
        quint64 w[4];
        std::memcpy(&w[0], t + 1, 8);
        std::memcpy(&w[1], t + 10, 8);
        std::memcpy(&w[2], t + 20, 8);
        std::memcpy(&w[3], t + 29, 8);
        quint64 h = 0x9E3779B97F4A7C15ull;
        for (quint64 x : w) {
            h ^= x;
            h *= 0xFF51AFD7ED558CCDull;
            h ^= h >> 32;
        }
        return quint32(h);
    }
    Slot& slot(const char* t, quint32 h)
    {
        const size_t maska = sloty_.size() - 1;
        for (size_t i = h & maska;; i = (i + 1) & maska) {
            Slot& s = sloty_[i];
            if (!s.gdzie || (s.skrot == h && std::memcmp(obraz_ + s.gdzie, t, kDlugosc) == 0))
                return s;
        }
    }
    void powieksz()
    {
        std::vector<Slot> stare(sloty_.size() * 2, Slot{0, 0, 0});
        stare.swap(sloty_);
        for (const Slot& s : stare)
            if (s.gdzie)
                slot(obraz_ + s.gdzie, s.skrot) = s;
    }

    const char* obraz_;
    std::vector<Slot> sloty_;
    size_t ile_ = 0;
};

} // namespace

void ZapiszNaglowekX1(TwoxBaseStream& stream, const TX1Naglowek& h)
{
    stream.WriteBuffer(X1Format2011, 13);
    stream.WriteInteger(0);
    writeHeaderString(stream, h.Haslo);
    writeHeaderString(stream, QString());
    writeHeaderString(stream, JoinValues(x1Tab, {h.Stanowisko, h.NazwaProgramu, h.WersjaProgramu, h.DataProgramu}));
    writeHeaderString(stream, JoinValues(x1Tab, {h.InstalacjaID, h.WersjaWindows, h.ID}));
    stream.WriteInteger(h.WersjaBazy);
    stream.WriteDouble(h.DataBudowy);
    stream.WriteDouble(h.DataBudowy);
    stream.WriteInteger(h.KompilacjaProgramu);
    stream.WriteInteger(h.KompilacjaWindows);
    const QByteArray zeros(X1ZeroBlock, '\0');
    stream.WriteBuffer(zeros.constData(), zeros.size());
    stream.WriteWord(0);
    stream.WriteInteger(0);
}

bool CzytajNaglowekX1(TwoxBaseStream& stream, TX1Naglowek& h, QByteArray& formatCode)
{
    char code[13];
    stream.ReadBuffer(code, 13);
    formatCode = QByteArray(code, 12);
    if (formatCode == X1Format2011) {
        const qint32 n = stream.ReadInteger();
        if (n < 0 || n > 1000000)
            throw Exception(QStringLiteral("Nieprawidłowa liczba wpisów nagłówka."));
        stream.Skip(qint64(n) * 24);
    } else if (formatCode != X1Format2006) {
        return false;
    }
    h.Haslo = readHeaderString(stream);
    h.Zarezerwowany = readHeaderString(stream);
    const QStringList s3 = readHeaderString(stream).split(QLatin1Char('\t'));
    h.Stanowisko = fieldAt(s3, 0);
    h.NazwaProgramu = fieldAt(s3, 1);
    h.WersjaProgramu = fieldAt(s3, 2);
    h.DataProgramu = fieldAt(s3, 3);
    const QStringList s4 = readHeaderString(stream).split(QLatin1Char('\t'));
    h.InstalacjaID = fieldAt(s4, 0);
    h.WersjaWindows = fieldAt(s4, 1);
    h.ID = fieldAt(s4, 2);
    h.WersjaBazy = stream.ReadInteger();
    h.DataBudowy = stream.ReadDouble();
    stream.ReadDouble();
    h.KompilacjaProgramu = stream.ReadInteger();
    h.KompilacjaWindows = stream.ReadInteger();
    stream.Skip(X1HeaderSkip);
    return true;
}

QString HasloDoZapisu(const QString& password)
{
    return password.isEmpty() ? QString() : platform::Secrets::hashPassword(password);
}

bool HasloZgodne(const QString& stored, const QString& typed)
{
    if (stored.isEmpty())
        return true;
    if (stored.startsWith(QLatin1String(x1HashPrefix)))
        return platform::Secrets::verifyPassword(typed, stored);
    return platform::Secrets::constantTimeEquals(stored.toUtf8(), typed.toUtf8());
}

bool ZnacznikPoprawny(const TZnacznik& m)
{
    return m.GuidTextLength == 38 && wellFormedGuidText(m.GuidText) && m.Length > 0 &&
           FindClassById(m.ClassId) != nullptr;
}

void TBazaX1Info::ZwolnijObiekty()
{
    for (T_WoxBaseObject*& o : Obiekty) {
        delete o;
        o = nullptr;
    }
    Obiekty.clear();
}

qint64 DostepnaPamiec()
{
    QFile f(QStringLiteral("/proc/meminfo"));
    qint64 total = 0;
    if (f.open(QIODevice::ReadOnly)) {
        for (const QByteArray& line : f.readAll().split('\n')) {
            if (line.startsWith("MemAvailable:") || line.startsWith("SwapFree:"))
                total += line.mid(line.indexOf(':') + 1).trimmed().split(' ').value(0).toLongLong() * 1024;
        }
    }
    return total;
}

QString TekstBleduZapisuX1(int error)
{
    QString why;
    switch (error) {
    case EACCES: why = QStringLiteral("brak prawa do zapisu tego pliku"); break;
    case EPERM: why = QStringLiteral("system nie pozwala zmieniać tego pliku (plik jest chroniony przed zmianami)"); break;
    case EROFS: why = QStringLiteral("nośnik jest tylko do odczytu"); break;
    case ENOSPC: why = QStringLiteral("brak miejsca na dysku"); break;
    case EDQUOT: why = QStringLiteral("wyczerpany przydział miejsca na dysku"); break;
    case EFBIG: why = QStringLiteral("plik osiągnął największy rozmiar dozwolony przez system"); break;
    case EIO: why = QStringLiteral("błąd zapisu na nośniku"); break;
    default: why = QStringLiteral("system odmówił zapisu"); break;
    }
    return QStringLiteral("Nie można zapisać pliku: %1 (%2).").arg(why, QString::fromLocal8Bit(std::strerror(error)));
}

bool ZablokujPlikX1(platform::FileLock& lock, bool exclusive, int waitMs, TX1Plik* held, int* error)
{
    const auto mode = exclusive ? platform::FileLock::Mode::Exclusive : platform::FileLock::Mode::Shared;
    const QByteArray name = QFile::encodeName(lock.path());
    if (error)
        *error = 0;
    // Each round means another rewrite came in while this one waited: a few are plenty.
    for (int attempt = 0; attempt < 50; ++attempt) {
        if (!lock.open(false)) {
            if (error)
                *error = errno;
            return false;
        }
        // A file open for reading only never takes a write lock: the system's reason why it
        // cannot be written is told at once, not after a wait taken for another program's.
        if (exclusive && (::fcntl(lock.fd(), F_GETFL) & O_ACCMODE) == O_RDONLY) {
            const int probe = ::open(name.constData(), O_RDWR | O_CLOEXEC);
            const int why = probe < 0 ? errno : EBADF;
            if (probe >= 0)
                ::close(probe);
            lock.close();
            if (error)
                *error = why;
            return false;
        }
        // A file this thread's unit of writes holds: nobody else writes it until the unit ends,
        // so it is read as it stands, not waited for; another writer of it must wait for the end.
        if (PlikTrzymanyWTransakcji(lock.fd())) {
            if (exclusive) {
                lock.close();
                return false;
            }
            struct stat mine {};
            if (::fstat(lock.fd(), &mine) != 0) {
                lock.close();
                return false;
            }
            if (held) {
                held->Urzadzenie = quint64(mine.st_dev);
                held->Inode = quint64(mine.st_ino);
                held->Rozmiar = qint64(mine.st_size);
            }
            return true;
        }
        bool granted = false;
        if (waitMs < 0) {
            granted = lock.lock(mode, true);
        } else {
            for (int waited = 0;; waited += 20) {
                if (lock.lock(mode, false)) {
                    granted = true;
                    break;
                }
                if (waited >= waitMs)
                    break;
                QThread::msleep(20);
            }
        }
        if (!granted) {
            lock.close();
            return false;
        }
        struct stat mine {}, named {};
        if (::fstat(lock.fd(), &mine) != 0) {
            lock.close();
            return false;
        }
        if (::stat(name.constData(), &named) == 0 && named.st_ino == mine.st_ino && named.st_dev == mine.st_dev) {
            if (held) {
                held->Urzadzenie = quint64(mine.st_dev);
                held->Inode = quint64(mine.st_ino);
                held->Rozmiar = qint64(mine.st_size);
            }
            return true;
        }
        lock.close();
    }
    return false;
}

bool AnalizujPlikX1(const QString& fileName, TBazaX1Info& info, int flags)
{
    if (fileName.isEmpty())
        MsgErrorAbort(QStringLiteral("Nie wybrano pliku do analizy!"));
    info.ZwolnijObiekty();
    info = TBazaX1Info();
    QFile file(fileName);
    if (!file.exists())
        return false;

    const TKlepsydra klepsydra;
    info.Rozpoczeto = Now();
    info.PamiecRAM = DostepnaPamiec();
    // Appends of other workstations wait while the file is read, so no half record is seen;
    // what is read is the file under the name when the lock was granted.
    platform::FileLock lock(fileName);
    if (!ZablokujPlikX1(lock, false, -1, &info.Odczytany))
        return false;
    const qint64 size = info.Odczytany.Rozmiar;
    if (size > qint64(0.8 * double(X1PositionLimit)) || (info.PamiecRAM > 0 && double(size) > 0.8 * double(info.PamiecRAM)))
        X1TrybPamieci = true;

    X1PhaseTimer timer{info};
    info.Plik = fileName;
    info.RozmiarPliku = size;
    if (!file.open(lock.fd(), QIODevice::ReadOnly, QFileDevice::DontCloseHandle))
        return false;
    // The file is read through a mapping: no copy, and no fresh buffer to fault in. The shared
    // lock is kept while the mapping is in use, so no writer cuts a torn tail from under it.
    QByteArray image;
    X1Mapowanie mapping;
    bool mapped = size > 0 && mapping.Mapuj(lock.fd(), size);
    if (mapped) {
        image = QByteArray::fromRawData(mapping.Dane(), size);
    } else {
        image = QByteArray(size, Qt::Uninitialized);
        if (file.read(image.data(), size) != size)
            return false;
        file.close();
        lock.close();
    }
    info.RozmiarWczytany = image.size();
    timer.line({QStringLiteral("A."), mapped ? QStringLiteral("TFileStream") : QStringLiteral("TwoxStream"),
                SizeText(1, QLatin1Char(' '), size)});

    // Header.
    TwoxStream stream(image);
    try {
        if (!CzytajNaglowekX1(stream, info.Naglowek, info.KodFormatu)) {
            info.Zakonczono = Now();
            return false;
        }
        info.KoniecNaglowka = qint32(stream.Position());
    } catch (const Exception& e) {
        addError(info, QStringLiteral("Nie udało się odczytać metadanych. ") + QString::number(stream.Position()) + x1Tab +
                           fileName + x1Tab + e.Message());
        info.KoniecNaglowka = 0;
    }
    if ((flags & axObiekty) && !info.Naglowek.Haslo.isEmpty()) {
        // Others' appends must not wait while the password is typed: the image is copied and
        // the lock let go first (a file too large for memory keeps the mapping and the lock).
        if (mapped && !X1TrybPamieci) {
            image = QByteArray(image.constData(), image.size());
            mapping.Zwolnij();
            mapped = false;
            file.close();
            lock.close();
        }
        const QString stored = info.Naglowek.Haslo;
        QString accepted;
        const auto check = [&](const QString& typed) {
            if (!HasloZgodne(stored, typed))
                return false;
            accepted = typed;
            return true;
        };
        if (!StoreServices().PodajHaslo(fileName, check))
            throw EZleHaslo(fileName);
        // An old file kept the password itself; from the next rewrite on only its hash is kept.
        if (!stored.startsWith(QLatin1String(x1HashPrefix)))
            info.Naglowek.Haslo = HasloDoZapisu(accepted);
    }
    timer.line({QStringLiteral("B. Nagłówek"), SizeTextShort(qint32(info.KoniecNaglowka))});

    // Scan.
    const char* d = image.constData();
    // Only where each record is: its marker is read again from the image when it is needed.
    // A whole record takes at least its FF FF and marker, so the reserve seldom grows.
    std::vector<qint64> found;
    found.reserve(size_t(std::max<qint64>(16, size / 130)));
    std::vector<size_t> current;     // indexes into found
    // as many as the markers expected: a growing list would copy itself into fresh memory
    // again and again, which a first load in a process pays for page by page
    current.reserve(found.capacity());
    std::vector<size_t> redundant;
    std::vector<QString> notes;      // per redundant entry, when the caller keeps them
    const bool withRedundant = !(flags & axBezZbednych);
    X1IndeksGuid byGuid(d, size_t(std::max<qint64>(16, size / 256)));   // GUID -> index into current
    QHash<quint16, bool> knownClass;
    auto classKnown = [&](quint16 id) {
        auto it = knownClass.constFind(id);
        if (it != knownClass.constEnd())
            return *it;
        const bool ok = FindClassById(id) != nullptr;
        knownClass.insert(id, ok);
        return ok;
    };
    // Whole records follow one another: bytes between the end of one and the start of the next
    // are a record that could not be read. The first record follows the header's empty list,
    // after the list count when the file was written whole.
    qint64 expected = info.KoniecNaglowka > 0 ? qint64(info.KoniecNaglowka) + x1ZaNaglowkiem : -1;
    bool leadIn = expected >= 0;
    qint64 tornAt = -1;   // a record reaching past the end, met after the last whole one
    const auto unreadable = [&](qint64 from, qint64 to) {
        if (expected < 0 || to <= from)
            return;
        if (leadIn && to - from <= x1LicznikListy)
            return;
        // Zeros hold no record: an append the system had made room for when it went down.
        if (std::all_of(d + from, d + to, [](char c) { return c == 0; }))
            return;
        info.Nieczytelne.append({from, to - from});
    };
    qint64 p = info.KoniecNaglowka;
    while (p <= size - 5) {
        const void* hit = memmem(d + p, size_t(size - p), X1Signature, 4);
        if (!hit)
            break;
        p = static_cast<const char*>(hit) - d;
        if (p > size - 5)
            break;
        try {
            if (p + 2 + qint64(sizeof(TZnacznik)) > size) {
                ++p;
                continue;
            }
            TZnacznik m;
            std::memcpy(&m, d + p + 2, sizeof m);
            if (m.GuidTextLength != 38 || !wellFormedGuidText(m.GuidText) || m.Length <= 0 || !classKnown(m.ClassId)) {
                ++p;
                continue;
            }
            ++info.ZnalezionychRekordow;
            m.Position = qint32(p);
            const qint64 extra = m.Extra;   // copies: the marker's fields are unaligned
            const qint64 end = p + 2 + qint64(m.Length) + std::max<qint64>(0, extra);
            found.push_back(p);
            if (end <= size) {
                unreadable(expected, p);
                expected = std::max(expected, end);
                leadIn = false;
                tornAt = -1;
            } else if (tornAt < 0) {
                tornAt = p;
            }
            const size_t idx = found.size() - 1;
            if (m.IsSkipped()) {
                redundant.push_back(idx);
                if (withRedundant)
                    notes.push_back(QStringLiteral("pominięty"));
            } else if (end > size || end >= X1PositionLimit) {
                redundant.push_back(idx);
                if (withRedundant)
                    notes.push_back(QStringLiteral("za daleki"));
            } else {
                const size_t earlier = byGuid.ZnajdzLubDodaj(p + 3, current.size());
                if (earlier == X1IndeksGuid::kBrak) {
                    current.push_back(idx);
                } else if (!(flags & axPierwszy)) {
                    redundant.push_back(current[earlier]);
                    if (withRedundant)
                        notes.push_back(QString());
                    current[earlier] = idx;
                }
            }
            // A record that reaches past the end is the last one torn by a writer that died,
            // or one whose length is damaged: what was appended after it is still looked for.
            if (end > size) {
                ++p;
                continue;
            }
            const qint64 next = p + qint64(m.Length) + std::max<qint64>(0, extra) + 1;
            if (next >= X1PositionLimit)
                break;
            p = std::max(next, p + 1);
        } catch (const std::exception& e) {
            addError(info, QStringLiteral("Problem fazy I @ ") + QString::number(p) + x1Tab +
                               QStringLiteral("%1").arg(quint32(p), 8, 16, QLatin1Char('0')).toUpper() + x1Tab +
                               fileName + x1Tab + QString::fromUtf8(e.what()));
            ++p;
        }
    }
    // What follows the last whole record: a record torn at the end (it is cut off by the next
    // append), else bytes that hold no record.
    // (never inside the last whole record: a damaged file may put a signature on its last byte)
    qint64 tornFrom = tornAt >= 0 ? std::max(tornAt, expected) : -1;
    if (tornFrom < 0 && expected >= 0 && expected < size && size - expected < 2 + qint64(sizeof(TZnacznik)) &&
        std::memcmp(d + expected, X1Signature, size_t(std::min<qint64>(4, size - expected))) == 0)
        tornFrom = expected;
    unreadable(expected, tornFrom >= 0 ? tornFrom : size);
    info.KoniecCalychRekordow = tornFrom >= 0 ? tornFrom : size;
    for (int i = 0; i < info.Nieczytelne.size(); ++i) {
        const TBazaX1Info::TNieczytelny& n = info.Nieczytelne[i];
        if (i == x1NieczytelnychWTekscie) {
            addError(info, QStringLiteral("… i dalsze nieczytelne rekordy: %1").arg(info.Nieczytelne.size() - i));
            break;
        }
        addError(info, QStringLiteral("Nieczytelny rekord @ %1 (%2), bajtów: %3")
                           .arg(n.Pozycja)
                           .arg(QStringLiteral("%1").arg(quint64(n.Pozycja), 8, 16, QLatin1Char('0')).toUpper())
                           .arg(n.Dlugosc));
    }
    timer.line({QStringLiteral("C. Tabele"), int(current.size()), QStringLiteral("+"), int(redundant.size()),
                QStringLiteral("="), info.ZnalezionychRekordow, QStringLiteral("metadanych")});

    std::sort(current.begin(), current.end());
    if (withRedundant) {
        std::vector<size_t> order(redundant.size());
        for (size_t i = 0; i < order.size(); ++i)
            order[i] = i;
        std::sort(order.begin(), order.end(), [&](size_t a, size_t b) { return redundant[a] < redundant[b]; });
        info.ZnacznikiZbedne.reserve(qsizetype(order.size()));
        for (size_t i : order) {
            info.ZnacznikiZbedne.append(znacznikZObrazu(d, found[redundant[i]]));
            info.UwagiZbednych.append(notes[i]);
        }
    }
    timer.line({QStringLiteral("D. Sortowanie"), int(current.size()), QStringLiteral("+"), int(redundant.size())});

    info.RozmiarZnacznikow = qint64(current.size()) * 128;
    const bool withMarkers = !(flags & axBezZnacznikow);
    if (withMarkers)
        info.Znaczniki.reserve(qsizetype(current.size()));
    if (flags & axObiekty)
        info.Obiekty.fill(nullptr, qsizetype(current.size()));
    // The records come from one pool sized here, now that the scan knows each one's class.
    struct ZamknijPule {
        TPulaRekordow* pula = nullptr;
        ~ZamknijPule()
        {
            if (pula)
                pula->Zamknij();
        }
    } pula;
    // What the records take beside themselves (their texts, their values' lists) comes from the
    // heap, made ready ahead by another thread while they are read.
    std::optional<TZapasSterty> zapas;
    if (flags & axObiekty) {
        std::size_t bajtow = 0, najwiekszy = 0, tresci = 0;
        for (const size_t i : current) {
            quint16 classId;
            std::memcpy(&classId, d + found[i] + 2 + offsetof(TZnacznik, ClassId), sizeof classId);
            qint32 dlugosc;
            std::memcpy(&dlugosc, d + found[i] + 2 + offsetof(TZnacznik, Length), sizeof dlugosc);
            tresci += size_t(std::max<qint64>(0, qint64(dlugosc) - 128));
            if (TWoxRecObject* entry = FindClassById(classId); entry && entry->Class()) {
                bajtow += TPulaRekordow::Miejsce(entry->Class()->InstanceSize());
                najwiekszy = std::max<std::size_t>(najwiekszy, entry->Class()->InstanceSize());
            }
        }
        // A text takes twice its stored bytes in memory and a header, a number its slot in a
        // list: about three times the bodies. Too much costs only the other thread's work. Not
        // when memory is short for the file already.
        if (!X1TrybPamieci)
            zapas.emplace(3 * tresci);
        pula.pula = TPulaRekordow::Utworz(bajtow, current.size(), najwiekszy);
    }
    for (size_t slot = 0; slot < current.size(); ++slot) {
        const X1Found f{found[current[slot]], znacznikZObrazu(d, found[current[slot]])};
        if (withMarkers)
            info.Znaczniki.append(f.marker);
        if (!(flags & axObiekty))
            continue;
        TWoxRecObject* entry = FindClassById(f.marker.ClassId);
        if (!entry || !entry->Class() || entry->Class()->IsAbstract()) {
            ++info.ObiektowBlednych;
            continue;
        }
        if (zapas && slot % 64 == 0)
            zapas->Oddaj();
        if (pula.pula)
            pula.pula->NastepnyZPuli();
        std::unique_ptr<T_WoxBaseObject> object(dynamic_cast<T_WoxBaseObject*>(entry->Class()->Create(0, nullptr)));
        TPulaRekordow::Rozbroj();
        if (!object) {
            ++info.ObiektowBlednych;
            continue;
        }
        try {
            object->Znacznik() = f.marker;
            object->ResetLock();
            object->BeginRead();
            // The body is read from its own record only, so a damaged body never reads into
            // the records behind it.
            TwoxStream body(QByteArray::fromRawData(d + f.pos, qsizetype(2 + qint64(f.marker.Length))));
            body.Seek(2 + qint64(sizeof(TZnacznik)));
            object->LoadObject(body);
            object->Znacznik() = f.marker;
            object->EndRead();
        } catch (const std::exception& e) {
            // A half-read object would be written back half; the slot stays empty instead.
            ++info.ObiektowBlednych;
            const auto* ex = dynamic_cast<const Exception*>(&e);
            addError(info, JoinValues(QStringLiteral(" "),
                                      {QStringLiteral("Nie udało się odczytać obiektu @"), f.pos,
                                       ClassNameOfTypeId(f.marker.ClassId), f.marker.GuidString(),
                                       ex ? ex->Message() : QString::fromUtf8(e.what())}));
            continue;
        }
        info.RozmiarDanychNetto += qint64(f.marker.Length) - 128;
        if (flags & axIndeksy) {
            if (auto* base = dynamic_cast<TWoxBaseObject*>(object.get())) {
                if (TIndeks* ix = base->GetIndeks()) {
                    TZnacznik& m = object->Znacznik();
                    m.DataDokumentu = ix->Data;
                    m.Kwota = ix->Kwota.units();
                    m.SetNumerText(ix->Numer.left(10));
                    if (withMarkers)
                        info.Znaczniki.last() = m;
                }
            }
        }
        info.Obiekty[qsizetype(slot)] = object.release();
        ++info.ObiektowZaladowanych;
    }
    timer.line({QStringLiteral("E."), int(current.size()),
                (flags & axObiekty) ? QStringLiteral("danych") : QStringLiteral("metadanych"), QStringLiteral("+"),
                int(redundant.size()), QStringLiteral("metadanych")});
    if (StoreServices().TrybDebug && StoreServices().TrybDebug())
        timer.line({QStringLiteral("E2. Zapisanie list"), int(current.size()), int(redundant.size())});

    info.RozmiarNadwyzki = info.RozmiarPliku - info.KoniecNaglowka - info.RozmiarZnacznikow - info.RozmiarDanychNetto;
    info.PozycjaKoncowa = qint32(std::min<qint64>(size, X1PositionLimit - 1));
    info.Zakonczono = Now();
    info.PamiecRAM = info.PamiecRAM - DostepnaPamiec();
    mapping.Zwolnij();

    if (!info.Bledy.isEmpty() || info.ObiektowBlednych > 0) {
        WoxValues text{QStringLiteral("Wystąpiły błędy podczas odczytu bazy danych."), x1Crlf, fileName, x1Crlf,
                       QStringLiteral("Obiektów błędnych:"), info.ObiektowBlednych, x1Crlf};
        if (!info.Nieczytelne.isEmpty())
            text << QStringLiteral("Rekordów nieczytelnych:") << int(info.Nieczytelne.size()) << x1Crlf;
        text << info.Bledy;
        MsgInfoJoin(text);
    }
    return true;
}

namespace {

QString reportPercent(qint64 part, qint64 whole, int decimals = 1)
{
    if (whole <= 0)
        return QStringLiteral("-");
    return PercentTextInt(quint64(std::max<qint64>(0, part)), quint64(whole), decimals);
}

void reportLine(QStringList& lines, const QStringList& parts)
{
    WoxValues values;
    for (const QString& part : parts)
        values << WoxValue(part);
    QString line = JoinValues(QStringLiteral(" "), values);
    // A TAB before a value that turned out empty goes too.
    while (line.endsWith(QLatin1Char('\t')) || line.endsWith(QLatin1Char(' ')))
        line.chop(1);
    if (!line.isEmpty())
        lines << line;
}

QString reportDate(TDateTime d) { return d == 0 ? QString() : DateTimeToISO(1, d); }

} // namespace

QString RaportAnalizy(const TBazaX1Info& info)
{
    const QFileInfo fi(info.Plik);
    const qint64 whole = info.RozmiarPliku;
    const QChar sp(QLatin1Char(' '));
    const TX1Naglowek& h = info.Naglowek;
    QStringList lines;
    reportLine(lines, {fi.fileName() + x1Tab + QStringLiteral("(") + QString::fromLatin1(info.KodFormatu) + QStringLiteral(")")});
    // The drive kind tells the administrator a store that lies on a network or removable drive.
    reportLine(lines, {fi.absolutePath() + x1Tab + DriveTypeText(fi.absolutePath())});
    reportLine(lines, {QStringLiteral("Rozmiar pliku: ") + SizeText(1, sp, whole) + x1Tab + QStringLiteral("wczytano"),
                       reportPercent(info.RozmiarWczytany, whole)});
    reportLine(lines, {QStringLiteral("- nagłówek: ") + SizeTextShort(qint32(info.KoniecNaglowka)) + x1Tab +
                       reportPercent(info.KoniecNaglowka, whole)});
    reportLine(lines, {QStringLiteral("- znaczniki: ") + SizeText(1, sp, info.RozmiarZnacznikow) + x1Tab +
                       reportPercent(info.RozmiarZnacznikow, whole)});
    reportLine(lines, {QStringLiteral("- dane netto: ") + SizeText(1, sp, info.RozmiarDanychNetto) + x1Tab +
                       reportPercent(info.RozmiarDanychNetto, whole)});
    reportLine(lines, {QStringLiteral("- nadwyżka: ") + SizeText(1, sp, info.RozmiarNadwyzki) + x1Tab +
                       reportPercent(info.RozmiarNadwyzki, whole)});
    lines << QStringLiteral(" ");
    reportLine(lines, {QStringLiteral("Wersja bazy: ") + QString::number(h.WersjaBazy) + x1Tab + reportDate(h.DataBudowy)});
    reportLine(lines, {QStringLiteral("ID: ") + h.ID});
    reportLine(lines, {QStringLiteral("Program: ") + h.NazwaProgramu + x1Tab + h.WersjaProgramu, h.DataProgramu});
    reportLine(lines, {QStringLiteral("Użytkownik: ") + h.Stanowisko + x1Tab +
                       JoinValues(QStringLiteral(" "), {h.Zarezerwowany, h.InstalacjaID})});
    reportLine(lines, {QStringLiteral("Windows: ") + h.WersjaWindows,
                       QStringLiteral("(") + QString::number(h.KompilacjaWindows) + QStringLiteral(")")});
    lines << QStringLiteral(" ");
    reportLine(lines, {QStringLiteral("Rozpoczęto: ") + reportDate(info.Rozpoczeto)});
    for (const QString& t : info.Timery.split(x1Crlf, Qt::SkipEmptyParts))
        lines << t;
    reportLine(lines, {QStringLiteral("Odczytano: ") + SizeTextShort(qint32(info.PozycjaKoncowa)) + x1Tab +
                       reportPercent(info.PozycjaKoncowa, whole, 2)});
    reportLine(lines, {QStringLiteral("Zakończono: ") + reportDate(info.Zakonczono) + x1Tab +
                       TimeSpanText(1, info.Zakonczono - info.Rozpoczeto)});
    lines << QStringLiteral(" ");
    reportLine(lines, {QStringLiteral("Znaczników: ") + QString::number(info.Znaczniki.size()) + x1Tab +
                       QStringLiteral("+ pominiętych:"),
                       QString::number(info.ZnacznikiZbedne.size())});
    reportLine(lines, {QStringLiteral("- wczytano obiektów: ") + QString::number(info.Obiekty.size())});
    reportLine(lines, {QStringLiteral("Błędów: ") + QString::number(info.Bledow)});
    reportLine(lines, {info.Bledy});
    lines << QStringLiteral(" ");
    reportLine(lines, {QStringLiteral("Obciążenie RAM: ") + SizeText(1, sp, info.PamiecRAM)});
    return lines.join(x1Crlf);
}

T_WoxBaseObject* OdczytajObiektZPliku(const QString& fileName, qint64 position, qint64 length, QString* errorText,
                                      quint8 kind)
{
    try {
        QFile file(fileName);
        if (!file.open(QIODevice::ReadOnly) || !file.seek(position))
            throw Exception(file.errorString());
        qint64 n = length > 0 ? length : file.size() - position;
        n = std::min(n + 2, file.size() - position);
        TwoxStream stream(file.read(n));
        auto object = stream.ReadObject(nullptr, false, kind);
        if (!object)
            throw Exception(QStringLiteral("brak obiektu"));
        object->Znacznik().Position = qint32(position);
        return object.release();
    } catch (const std::exception&) {
        const QFileInfo fi(fileName);
        if (errorText)
            *errorText = QStringLiteral("Odczytanie obiektu z pliku nie było możliwe.") + x1Crlf +
                         QStringLiteral("Offset: ") + QString::number(position) + x1Crlf + QStringLiteral("Plik: ") +
                         fi.fileName() + x1Crlf + QStringLiteral("Folder: ") + fi.absolutePath();
        else
            MsgInfoJoin({QStringLiteral("Odczytanie obiektu z pliku nie było możliwe."), QStringLiteral("Offset: "),
                         position, QStringLiteral("Plik: "), fi.fileName(), QStringLiteral("Folder: "),
                         fi.absolutePath()});
        return nullptr;
    }
}

bool CzytajZnacznik(TwoxBaseStream& stream, TZnacznik& marker, int flags, QString* errors)
{
    const qint64 start = stream.Position();
    TZnacznik m;
    bool ok = false;
    try {
        qint16 word = stream.ReadWord();
        if (quint16(word) == 0x7B26) {
            word = -1;
            stream.Seek(stream.Position() - 2);
        }
        if (word == -1) {
            stream.ReadBuffer(&m, sizeof m);
            ok = !(flags & 1) || ZnacznikPoprawny(m);
            if (ok)
                marker = m;
        }
    } catch (const Exception& e) {
        LogMsg(e.Message() + x1Crlf + ZnacznikJakoTekst(m, QStringLiteral(" · ")));
        if (errors)
            AddLine(*errors, e.Message() + x1Tab + ZnacznikJakoTekst(m, QStringLiteral(" · ")));
        ok = false;
    }
    if (flags & 2)
        stream.Seek(start);
    return ok;
}

bool CzytajZnacznikZPliku(const QString& fileName, qint64 position, TZnacznik& marker, QString* errors)
{
    QFile file(fileName);
    if (file.size() < position + 2 + 128)
        return false;
    if (!file.open(QIODevice::ReadOnly) || !file.seek(position))
        return false;
    TwoxStream stream(file.read(2 + 128));
    const bool ok = CzytajZnacznik(stream, marker, 1, errors);
    if (ok)
        marker.Position = qint32(position);
    return ok;
}

bool PoprawZnacznikWPliku(const QString& fileName, qint64 position, const TZnacznik& newMarker, QString* errors)
{
    TZnacznik current;
    if (!CzytajZnacznikZPliku(fileName, position, current, nullptr))
        return false;
    TZnacznik inFile;
    try {
        // The marker is changed in the file under the name, never in one a rewrite replaced.
        platform::FileLock lock(fileName);
        int error = 0;
        if (!ZablokujPlikX1(lock, true, -1, nullptr, &error))
            throw Exception(error ? TekstBleduZapisuX1(error) : QStringLiteral("Plik jest zablokowany."));
        QFile file;
        if (!file.open(lock.fd(), QIODevice::ReadWrite, QFileDevice::DontCloseHandle) || !file.seek(position + 2) ||
            file.read(reinterpret_cast<char*>(&inFile), sizeof inFile) != qint64(sizeof inFile))
            throw Exception(file.errorString());
        if (!ZnacznikiZgodne(inFile, current, false) || !ZnacznikiZgodne(inFile, newMarker, false))
            throw Exception(JoinValues(QStringLiteral(" "),
                                       {QStringLiteral("Znacznik w pliku zmienił się w międzyczasie."), x1Crlf,
                                        ZnacznikJakoTekst(inFile, QStringLiteral(" · ")), x1Crlf,
                                        QStringLiteral("offsety:"), position, QStringLiteral(" · "), inFile.Position,
                                        QStringLiteral(" · "), current.Position, QStringLiteral(" · "),
                                        newMarker.Position}));
        TZnacznik out = newMarker;
        out.Position = 0;
        if (!file.seek(position + 2) || file.write(reinterpret_cast<const char*>(&out), sizeof out) != qint64(sizeof out) ||
            !file.flush())
            throw Exception(file.errorString());
        return true;
    } catch (const Exception& e) {
        const QString was = ZnacznikJakoTekst(inFile, QStringLiteral(" · "));
        const QString now = ZnacznikJakoTekst(newMarker, QStringLiteral(" · "));
        LogMsg(e.Message() + x1Tab + fileName + x1Tab + QStringLiteral("dotychczasowy: ") + was + x1Tab +
                            QStringLiteral("nowy:") + now);
        if (errors)
            AddLine(*errors, e.Message() + x1Crlf + QStringLiteral("dotychczasowy: ") + was + x1Crlf +
                                 QStringLiteral("nowy:") + now);
        return false;
    }
}

bool ZnacznikiZgodne(const TZnacznik& a, const TZnacznik& b, bool withFlags)
{
    const bool same = a.GuidTextLength == b.GuidTextLength &&
                      std::memcmp(a.GuidText, b.GuidText, a.GuidTextLength <= 38 ? a.GuidTextLength : 38) == 0 &&
                      a.ClassId == b.ClassId && a.Ver == b.Ver && a.Length == b.Length && a.Extra == b.Extra &&
                      a.DataWprowadzeniaDoObrotu == b.DataWprowadzeniaDoObrotu && a.Stamp == b.Stamp;
    if (!same || !withFlags)
        return same;
    return a.Usuniety == b.Usuniety && a.Pominiety == b.Pominiety;
}

QString ZnacznikJakoTekst(const TZnacznik& m, const QString& separator)
{
    return JoinValues(separator, {ClassNameOfTypeId(m.ClassId), m.GuidString(),
                                  m.Stamp == 0 ? QStringLiteral("0") : DateTimeToISO(1, m.Stamp), m.Ver,
                                  SizeText(1, QLatin1Char(' '), m.Length), m.Amount(), m.NumerText(),
                                  WoxValue::Date(m.DataDokumentu)});
}

QString NaglowekZnacznikow(const QString& separator)
{
    return JoinValues(separator, {QStringLiteral("ClassID"), QStringLiteral("GUID"), QStringLiteral("isoDateTimeStamp"),
                                  QStringLiteral("Wersja"), QStringLiteral("Rozmiar"), QStringLiteral("Kwota"),
                                  QStringLiteral("Numer"), QStringLiteral("Data")});
}
