#include "store/woxDziennikTransakcji.h"

#include "core/woxSystem.h"
#include "platform/FileLocks.h"
#include "store/woxPlikX1.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QList>
#include <QUuid>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>
#include <zlib.h>

namespace {

const QString dziennikFolder = QStringLiteral(".jednostki");
const QString dziennikRozszerzenie = QStringLiteral(".wox-jednostka");
const QByteArray dziennikNaglowek = QByteArrayLiteral("WOXJEDNOSTKA\t1\n");
const QByteArray dziennikKoniec = QByteArrayLiteral("KONIEC\n");
// How long the settling of a dead unit waits for a file another workstation is writing.
constexpr int dziennikCierpliwosc = 5000;

QString dziennikBlad(int error) { return TekstBleduZapisuX1(error); }

bool dziennikPisz(int fd, const QByteArray& data, qint64 at)
{
    qint64 done = 0;
    while (done < data.size()) {
        const ssize_t n = ::pwrite(fd, data.constData() + done, size_t(data.size() - done), off_t(at + done));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        done += n;
    }
    return true;
}

bool dziennikCzytaj(int fd, char* data, qint64 n, qint64 at)
{
    qint64 done = 0;
    while (done < n) {
        const ssize_t r = ::pread(fd, data + done, size_t(n - done), off_t(at + done));
        if (r < 0 && errno == EINTR)
            continue;
        if (r <= 0)
            return false;
        done += r;
    }
    return true;
}

// The directory entry of a removal made durable: a journal that came back after a power cut
// would undo again what later units appended.
void dziennikUtrwalFolder(const QString& folder)
{
    const int fd = ::open(QFile::encodeName(folder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return;
    ::fsync(fd);
    ::close(fd);
}

} // namespace

quint32 SumaKontrolnaDziennika(quint32 suma, const char* dane, qint64 dlugosc)
{
    uLong c = suma;
    while (dlugosc > 0) {
        const uInt kawalek = uInt(std::min<qint64>(dlugosc, 1 << 30));
        c = crc32(c, reinterpret_cast<const Bytef*>(dane), kawalek);
        dane += kawalek;
        dlugosc -= kawalek;
    }
    return quint32(c);
}

TDziennikTransakcji::~TDziennikTransakcji() = default;

QString TDziennikTransakcji::Sciezka() const { return plik_ ? plik_->path() : QString(); }

std::unique_ptr<TDziennikTransakcji> TDziennikTransakcji::Utworz(const QString& plikBazy, QString& why)
{
    const QString folder = QFileInfo(plikBazy).absolutePath();
    const QString katalog = folder + QLatin1Char('/') + dziennikFolder;
    if (!QDir().mkpath(katalog)) {
        why = QStringLiteral("Nie mogę utworzyć folderu dziennika zapisu: ") + katalog;
        return nullptr;
    }
    std::unique_ptr<TDziennikTransakcji> d(new TDziennikTransakcji());
    d->folder_ = folder;
    const QString nazwa = katalog + QLatin1Char('/') + QUuid::createUuid().toString(QUuid::WithoutBraces) + dziennikRozszerzenie;
    d->plik_ = std::make_unique<platform::FileLock>(nazwa);
    // Held while the unit lasts: a journal whose lock is free belongs to a process that is gone.
    if (!d->plik_->open(true) || !d->plik_->lock(platform::FileLock::Mode::Exclusive, false)) {
        why = dziennikBlad(errno) + QStringLiteral("\t") + nazwa;
        return nullptr;
    }
    if (!d->dopisz(dziennikNaglowek, why))
        return nullptr;
    return d;
}

bool TDziennikTransakcji::dopisz(const QByteArray& linia, QString& why)
{
    if (!plik_ || !dziennikPisz(plik_->fd(), linia, koniec_)) {
        why = dziennikBlad(errno) + QStringLiteral("\t") + Sciezka();
        return false;
    }
    koniec_ += linia.size();
    return true;
}

bool TDziennikTransakcji::Dolacz(int plik, const QString& sciezka, quint64 urzadzenie, quint64 inode, qint64 rozmiarPrzed,
                                 QString& why)
{
    // A file beside the journal is named by its name alone: another workstation reaches the
    // same folder under another path.
    const QFileInfo fi(sciezka);
    const QString nazwa = fi.absolutePath() == folder_ ? fi.fileName() : fi.absoluteFilePath();
    const QByteArray linia = "P\t" + QByteArray::number(plik) + '\t' + QByteArray::number(rozmiarPrzed) + '\t' +
                             QByteArray::number(urzadzenie) + '\t' + QByteArray::number(inode) + '\t' + nazwa.toUtf8() + '\n';
    return dopisz(linia, why);
}

bool TDziennikTransakcji::Rekord(int plik, qint64 koniec, QString& why)
{
    return dopisz("R\t" + QByteArray::number(plik) + '\t' + QByteArray::number(koniec) + '\n', why);
}

bool TDziennikTransakcji::Zatwierdz(const QVector<TPlikPo>& pliki, QString& why)
{
    QByteArray linie;
    for (const TPlikPo& p : pliki)
        linie += "Z\t" + QByteArray::number(p.Plik) + '\t' + QByteArray::number(p.RozmiarPo) + '\t' +
                 QByteArray::number(p.Suma) + '\n';
    linie += dziennikKoniec;
    if (!dopisz(linie, why))
        return false;
    if (::fdatasync(plik_->fd()) != 0) {
        why = dziennikBlad(errno) + QStringLiteral("\t") + Sciezka();
        return false;
    }
    return true;
}

void TDziennikTransakcji::Usun(bool trwale)
{
    if (!plik_)
        return;
    const QString sciezka = plik_->path();
    ::unlink(QFile::encodeName(sciezka).constData());
    if (trwale)
        dziennikUtrwalFolder(QFileInfo(sciezka).absolutePath());
    plik_.reset();
}

// ---- Settling the units of processes that are gone ----

namespace {

struct TPlikDziennika {
    QString Sciezka;
    qint64 Przed = -1;
    qint64 Koniec = -1;      // where the unit's last record in it ends
    qint64 Po = -1;          // from the commit note
    quint32 Suma = 0;
    quint64 Urzadzenie = 0, Inode = 0;
    bool Zatwierdzony = false;
};

struct TTrescDziennika {
    QList<TPlikDziennika> Pliki;
    bool Zakonczony = false;   // the commit note is whole
};

bool czytajDziennik(const QByteArray& tekst, const QString& folder, TTrescDziennika& d)
{
    if (!tekst.startsWith(dziennikNaglowek))
        return false;
    const QList<QByteArray> linie = tekst.mid(dziennikNaglowek.size()).split('\n');
    // The last piece is what follows the last line end: a line cut short by a death is not read.
    for (qsizetype i = 0; i + 1 < linie.size(); ++i) {
        const QByteArray& l = linie[i];
        if (l + '\n' == dziennikKoniec) {
            d.Zakonczony = true;
            continue;
        }
        const QList<QByteArray> pola = l.split('\t');
        bool ok = pola.size() >= 3;
        const int nr = ok ? pola[1].toInt(&ok) : -1;
        if (!ok || nr < 0 || nr > 100000)
            return false;
        if (pola[0] == "P" && pola.size() >= 6) {
            if (nr != d.Pliki.size())
                return false;
            TPlikDziennika p;
            bool a = false, b = false, c = false;
            p.Przed = pola[2].toLongLong(&a);
            p.Urzadzenie = pola[3].toULongLong(&b);
            p.Inode = pola[4].toULongLong(&c);
            // a name may hold a tab: it is all that follows the fifth field
            qsizetype od = 0;
            for (int t = 0; t < 5 && od >= 0; ++t)
                od = l.indexOf('\t', od) + 1;
            const QString nazwa = od > 0 ? QString::fromUtf8(l.mid(od)) : QString();
            if (!a || !b || !c || p.Przed < 0 || nazwa.isEmpty())
                return false;
            p.Sciezka = nazwa.contains(QLatin1Char('/')) ? nazwa : folder + QLatin1Char('/') + nazwa;
            p.Koniec = p.Przed;
            d.Pliki.append(p);
        } else if (pola[0] == "R" && nr < d.Pliki.size()) {
            const qint64 koniec = pola[2].toLongLong(&ok);
            if (!ok || koniec < d.Pliki[nr].Przed)
                return false;
            d.Pliki[nr].Koniec = koniec;
        } else if (pola[0] == "Z" && pola.size() >= 4 && nr < d.Pliki.size()) {
            bool a = false, b = false;
            d.Pliki[nr].Po = pola[2].toLongLong(&a);
            d.Pliki[nr].Suma = quint32(pola[3].toULongLong(&b));
            if (!a || !b)
                return false;
            d.Pliki[nr].Zatwierdzony = true;
        } else {
            return false;
        }
    }
    return true;
}

// Whether the unit's bytes [Przed, Po) stand in the file as the commit note describes them.
bool rekordyNaMiejscu(int fd, const TPlikDziennika& p, qint64 rozmiar)
{
    if (!p.Zatwierdzony || p.Po < p.Przed || rozmiar < p.Po)
        return false;
    quint32 suma = 0;
    QByteArray bufor(qsizetype(1) << 20, Qt::Uninitialized);
    for (qint64 at = p.Przed; at < p.Po;) {
        const qint64 n = std::min<qint64>(bufor.size(), p.Po - at);
        if (!dziennikCzytaj(fd, bufor.data(), n, at))
            return false;
        suma = SumaKontrolnaDziennika(suma, bufor.constData(), n);
        at += n;
    }
    return suma == p.Suma;
}

// One journal whose lock this process now holds: 1 when its unit was undone, 0 when it was
// kept or there was nothing to do, -1 when it must wait (a file could not be locked).
int rozliczDziennik(platform::FileLock& dziennik, const QString& folder)
{
    struct stat s {};
    if (::fstat(dziennik.fd(), &s) != 0 || s.st_nlink == 0)
        return 0;   // settled by someone else meanwhile
    QByteArray tekst(qsizetype(std::min<qint64>(s.st_size, qint64(16) << 20)), Qt::Uninitialized);
    if (!dziennikCzytaj(dziennik.fd(), tekst.data(), tekst.size(), 0))
        return -1;
    TTrescDziennika d;
    if (!czytajDziennik(tekst, folder, d)) {
        // Cut short before its first file line (no record was written before it) or not a
        // journal of this program: nothing of a unit to settle.
        if (!tekst.startsWith(dziennikNaglowek) || !tekst.contains("\nP\t"))
            return 0;
        LogMsg(QStringLiteral("Dziennik zapisu jest nieczytelny, pozostawiam go: ") + dziennik.path());
        return -1;
    }
    std::vector<std::unique_ptr<platform::FileLock>> blokady;
    QList<TX1Plik> stan;
    for (const TPlikDziennika& p : std::as_const(d.Pliki)) {
        auto l = std::make_unique<platform::FileLock>(p.Sciezka);
        TX1Plik held;
        int error = 0;
        if (!ZablokujPlikX1(*l, true, dziennikCierpliwosc, &held, &error)) {
            if (error == ENOENT) {
                blokady.push_back(nullptr);
                stan.append(TX1Plik());
                continue;
            }
            LogMsg(QStringLiteral("Nie mogę rozliczyć przerwanej operacji na bazach, plik jest zajęty: ") + p.Sciezka);
            return -1;
        }
        blokady.push_back(std::move(l));
        stan.append(held);
    }
    bool calosc = d.Zakonczony;
    for (qsizetype i = 0; calosc && i < d.Pliki.size(); ++i)
        calosc = blokady[size_t(i)] && stan[i].TenSam(d.Pliki[i].Urzadzenie, d.Pliki[i].Inode) &&
                 rekordyNaMiejscu(blokady[size_t(i)]->fd(), d.Pliki[i], stan[i].Rozmiar);
    if (calosc) {
        LogMsg(QStringLiteral("Operacja na bazach przerwana po zapisaniu wszystkich zmian została zachowana: ") + dziennik.path());
        return 0;
    }
    int cofniete = 0;
    for (qsizetype i = 0; i < d.Pliki.size(); ++i) {
        const TPlikDziennika& p = d.Pliki[i];
        platform::FileLock* l = blokady[size_t(i)].get();
        if (!l)
            continue;
        // A file made anew since (a compaction) holds none of the unit's records.
        if (!stan[i].TenSam(p.Urzadzenie, p.Inode) || stan[i].Rozmiar <= p.Przed)
            continue;
        const qint64 koniec = p.Zatwierdzony ? std::max(p.Koniec, p.Po) : p.Koniec;
        if (stan[i].Rozmiar > koniec) {
            LogMsg(QStringLiteral("Po przerwanej operacji inne stanowisko dopisało zmiany; plik zostaje bez zmian: ") + p.Sciezka);
            continue;
        }
        if (::ftruncate(l->fd(), off_t(p.Przed)) != 0 || ::fdatasync(l->fd()) != 0) {
            LogMsg(QStringLiteral("Nie udało się wycofać przerwanej operacji w pliku bazy: ") +
                   QString::fromLocal8Bit(std::strerror(errno)) + QLatin1Char('\t') + p.Sciezka);
            return -1;
        }
        ++cofniete;
    }
    LogMsg(QStringLiteral("Wycofałem operację na bazach przerwaną przed zapisaniem wszystkich zmian (") +
           QString::number(cofniete) + QStringLiteral(" plików): ") + dziennik.path());
    return 1;
}

} // namespace

int OdzyskajPrzerwaneJednostki(const QString& plikBazy)
{
    const QString folder = QFileInfo(plikBazy).absolutePath();
    const QString katalog = folder + QLatin1Char('/') + dziennikFolder;
    struct stat s {};
    if (::stat(QFile::encodeName(katalog).constData(), &s) != 0)
        return 0;
    int cofniete = 0;
    const QStringList dzienniki = QDir(katalog).entryList({QLatin1Char('*') + dziennikRozszerzenie}, QDir::Files | QDir::Hidden);
    for (const QString& nazwa : dzienniki) {
        platform::FileLock dziennik(katalog + QLatin1Char('/') + nazwa);
        // Its unit goes on in a living process (this one's included: a second lock is refused).
        if (!dziennik.open(false) || !dziennik.lock(platform::FileLock::Mode::Exclusive, false))
            continue;
        const int wynik = rozliczDziennik(dziennik, folder);
        if (wynik < 0)
            continue;
        cofniete += wynik;
        ::unlink(QFile::encodeName(dziennik.path()).constData());
        dziennikUtrwalFolder(katalog);
    }
    return cofniete;
}
