#include "store/woxBazaX1.h"

#include "core/WoxFiles.h"
#include "core/woxBaseObject.h"
#include "core/woxSystem.h"
#include "core/woxClasses.h"
#include "core/woxDefs.h"
#include "core/woxISOdate.h"
#include "core/woxJednostki.h"
#include "core/woxOdmiana.h"
#include "core/woxStringList.h"
#include "core/woxZnaki.h"
#include "core/woxZbiorPozycji.h"
#include "platform/FileLocks.h"
#include "platform/Folders.h"
#include "platform/Registry.h"
#include "store/WoxGenericList.h"
#include "store/Wox_dm.h"
#include "store/woxBazaInfo.h"
#include "store/woxBazaUslugi.h"
#include "store/woxBazy.h"
#include "store/woxCommonObject.h"
#include "store/woxDziennikTransakcji.h"
#include "store/woxIndeksBazy.h"
#include "store/woxNumerowanie.h"
#include "store/woxTransakcjaBaz.h"
#include "store/woxTransakcjaBazStan.h"
#include "store/woxZapisRazem.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSet>
#include <QThread>
#include <QTimer>
#include <atomic>
#include <cerrno>
#include <cmath>
#include <cstring>
#include <fcntl.h>
#include <functional>
#include <optional>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>

std::function<bool(const TBazaX1&, const T_WoxBaseObject&)> TBazaX1::AwariaZapisu;

WOX_DEFINE_CLASS(TBazaX1,
    WOX_PROP(Plik, Plik, SetPlik),
    WOX_PROP_RO(RegKey, RegKey),
    WOX_PROP_RO(Lazy, Lazy),
    WOX_PROP_RO(Wczytano, Wczytano),
    WOX_PROP_RO(Pusta, PustaP),
    WOX_PROP_RO(Nazwa, GetNazwaWyswietlana),
    WOX_PROP_RO(ID, ID),
    WOX_PROP_RO(FileSize, RozmiarPliku),
    WOX_DATE_RO(FileDAte, DataPliku),
    WOX_DATE_RO(CzasOdczytu, CzasOdczytu),
    WOX_DATE_RO(CzasDoczytu, CzasDoczytu),
    WOX_DATE_RO(OstatnieKompaktowanie, OstatnieKompaktowanie),
    WOX_PROP_RO(NieUsunietych, NieUsunietych),
    WOX_DATE_RO(Czas, Czas),
    WOX_PROP_RO(WersjaBazy, WersjaBazyP),
    WOX_DATE_RO(DataBudowy, DataBudowyP),
    WOX_PROP_RO(KompilacjaProgramu, KompilacjaProgramuP),
    WOX_PROP_RO(WersjaProgramu, WersjaProgramuP),
    WOX_PROP_RO(NazwaProgramu, NazwaProgramuP),
    WOX_PROP_RO(WersjaWindows, WersjaWindowsP),
    WOX_PROP_RO(KompilacjaWindows, KompilacjaWindowsP),
    WOX_PROP_RO(Stanowisko, StanowiskoP),
    WOX_PROP_RO(BylyZipowane, BylyZipowane),
    WOX_PROP_RO(ZyskNaZIP, ZyskNaZIP),
    WOX_PROP_RO(ZalecaneZipowanie, ZalecaneZipowanie),
    WOX_PROP_RO(ZalecaneKompaktowanie, ZalecaneKompaktowanie))

namespace {

const QString bazaCrlf = QStringLiteral("\r\n");

QString bazaParen(const QString& s) { return QLatin1Char('(') + s + QLatin1Char(')'); }

QString sizeTextX1(qint64 bytes) { return SizeText(1, QLatin1Char(' '), bytes); }

// Whole writes on a descriptor; false on an error or a short write.
bool writeAllAt(int fd, const char* data, qint64 n, qint64 at)
{
    qint64 done = 0;
    while (done < n) {
        const ssize_t w = ::pwrite(fd, data + done, size_t(n - done), off_t(at + done));
        if (w < 0 && errno == EINTR)
            continue;
        if (w <= 0)
            return false;
        done += w;
    }
    return true;
}

bool readAllAt(int fd, char* data, qint64 n, qint64 at)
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

// Appends wait for one another; a holder that does not let go in time is reported.
constexpr int x1Cierpliwosc = 5000;

// Where the records of a store file begin: behind its header and the list count, at the
// first record. A file rewritten elsewhere is read from there.
qint64 poczatekRekordowX1(int fd, qint64 size)
{
    QByteArray head(qsizetype(std::min<qint64>(size, 1 << 20)), Qt::Uninitialized);
    if (!readAllAt(fd, head.data(), head.size(), 0))
        throw Exception(QString::fromLocal8Bit(std::strerror(errno)));
    TwoxStream stream(head);
    TX1Naglowek header;
    QByteArray code;
    if (!CzytajNaglowekX1(stream, header, code))
        throw Exception(QStringLiteral("Plik nie jest bazą danych X1."));
    const qint64 end = stream.Position();
    const void* first = memmem(head.constData() + end, size_t(head.size() - end), X1Signature, 4);
    return first ? static_cast<const char*>(first) - head.constData() : end;
}

QString slashFolder(QString folder)
{
    if (!folder.isEmpty() && !folder.endsWith(QLatin1Char('/')))
        folder += QLatin1Char('/');
    return folder;
}

// The identity of a file just written, before a rename or link gives it the store's name.
TX1Plik tozsamoscPliku(const QString& path)
{
    TX1Plik f;
    struct stat st {};
    if (::stat(QFile::encodeName(path).constData(), &st) == 0) {
        f.Urzadzenie = quint64(st.st_dev);
        f.Inode = quint64(st.st_ino);
        f.Rozmiar = qint64(st.st_size);
    }
    return f;
}

bool writeFileSynced(const QString& path, const QByteArray& data, bool exclusive)
{
    const QByteArray p = QFile::encodeName(path);
    const int fd = ::open(p.constData(), O_WRONLY | O_CREAT | O_CLOEXEC | (exclusive ? O_EXCL : O_TRUNC), 0644);
    if (fd < 0)
        return false;
    const bool ok = writeAllAt(fd, data.constData(), data.size(), 0) && ::fsync(fd) == 0;
    ::close(fd);
    if (!ok)
        QFile::remove(path);
    return ok;
}

// Stores whose statistics wait for the event loop. Never freed: a store destroyed during the
// program's static destruction still finds it.
QSet<TBazaX1*>& czekajaceStatystyki()
{
    static auto* czekajace = new QSet<TBazaX1*>();
    return *czekajace;
}

void zapiszWszystkieCzekajaceStatystyki()
{
    const QSet<TBazaX1*> teraz = std::exchange(czekajaceStatystyki(), {});
    for (TBazaX1* b : teraz)
        b->ZapiszStatystyki(nullptr);
}

// Whatever still waits when the application ends is written then; a later application of the
// same process registers again.
bool statystykiNaKoniec = false;

void zapiszStatystykiNaKoniec()
{
    statystykiNaKoniec = false;
    zapiszWszystkieCzekajaceStatystyki();
}

// The operation of each thread in progress and how deep it is nested; numbers never repeat.
std::atomic<quint64> kolejnaOperacjaBaz{0};
thread_local quint64 biezacaOperacjaBaz = 0;
thread_local int glebokoscOperacjiBaz = 0;

// Store versions, drawn from one sequence: a store made where another was freed never takes
// up the version an index kept of the old one.
std::atomic<quint64> kolejnaWersjaBaz{0};

} // namespace

TOperacjaBaz::TOperacjaBaz()
{
    if (glebokoscOperacjiBaz++ == 0)
        biezacaOperacjaBaz = ++kolejnaOperacjaBaz;
}

TOperacjaBaz::~TOperacjaBaz()
{
    if (--glebokoscOperacjiBaz == 0)
        biezacaOperacjaBaz = 0;
}

quint64 TOperacjaBaz::Biezaca() { return biezacaOperacjaBaz; }

TBazaX1::TBazaX1()
{
    SetListKind(0);
    nowaWersja();
}

TBazaX1::~TBazaX1()
{
    // Stores freed after the application ended (at the process's exit) had their statistics
    // written when it ended; the settings may be gone by now.
    if (QCoreApplication::instance())
        ZapiszCzekajaceStatystyki();
    else
        czekajaceStatystyki().remove(this);
    BazyX1().Usun(this);
    if (TStanTransakcji* unit = TStanTransakcji::Biezacy())
        unit->Zapomnij(this);
    ZapomnijBazeWNumeracjach(this);
    Zamknij();
    IndeksWyczysc();
    for (TPlikDodatkowy& e : extra_)
        delete e.Baza;
    extra_.clear();
    czekajaceStatystyki().remove(this);
}

TBazaX1* TBazaX1::CreateNumer(int number)
{
    auto* b = new TBazaX1();
    b->SetStoreNumber(quint8(number));
    return b;
}

TBazaX1* TBazaX1::Create(int number, TBazaX1* parent, bool extra, const QString& fileName, TBazaX1* made)
{
    std::unique_ptr<TBazaX1> gotowa(made);
    if (fileName.isEmpty())
        MsgErrorAbort(QStringLiteral("Brak nazwy pliku (lazy)"));
    if (!extra && number != 0) {
        const QString standard = NazwaPlikuBazy(number);
        if (QFileInfo(fileName).fileName() != standard)
            MsgErrorAbortJoin({QStringLiteral("Niezgodna nazwa pliku bazy."), bazaCrlf, standard, bazaCrlf, fileName});
    }
    TBazaX1* b = gotowa ? gotowa.release() : extra && parent ? parent->NowaBazaDodatkowa() : new TBazaX1();
    b->SetStoreNumber(extra ? 0 : quint8(number));
    b->extraFile_ = extra;
    b->parent_ = extra ? parent : nullptr;
    b->fileName_ = fileName;
    b->lazy_ = true;
    BazyX1().Dodaj(b);
    return b;
}

TBazaX1* TBazaX1::CreateWczytaj(int number, const QString& fileName)
{
    auto* b = new TBazaX1();
    b->SetStoreNumber(quint8(number));
    b->fileName_ = fileName;
    BazyX1().Dodaj(b);
    b->PrzygotujPlik();
    return b;
}

// ---- Paths ----

QString TBazaX1::PelnaNazwa(const QString& name) const
{
    if (name.isEmpty())
        return QString();
    if (name.contains(QLatin1Char('/')))
        return name;
    return slashFolder(StoreServices().FolderTozsamosci()) + name;
}

QString TBazaX1::Plik() const
{
    if (fileName_.isEmpty())
        MsgErrorAbort(QStringLiteral("Brak nazwy pliku dla bazy!"));
    return PelnaNazwa(fileName_);
}

void TBazaX1::SetPlik(const QString& fileName)
{
    fileName_ = fileName;
    id_.clear();
    sprawdzonaW_ = 0;
}

qint64 TBazaX1::RozmiarPliku() const
{
    const QFileInfo fi(PelnaNazwa(fileName_));
    return fi.exists() ? fi.size() : 0;
}

TDateTime TBazaX1::DataPliku() const
{
    const QFileInfo fi(PelnaNazwa(fileName_));
    return fi.exists() ? QDateTimeToDateTime(fi.lastModified()) : 0;
}

QString TBazaX1::GetNazwaWyswietlana() const
{
    const QString name = QFileInfo(fileName_).fileName();
    const int dot = int(name.indexOf(QLatin1Char('.')));
    return dot >= 0 ? name.left(dot) : name;
}

QString TBazaX1::ID() const
{
    if (id_.isEmpty())
        id_ = MakeSlug(GetNazwaWyswietlana());
    return id_;
}

QString TBazaX1::RegKey() const
{
    return QStringLiteral("Software\\WOX\\Tożsamości\\") + StoreServices().NazwaTozsamosci() +
           QStringLiteral("\\Bazy danych\\") + GetNazwaWyswietlana();
}

QString TBazaX1::NazwaStandardowa() const { return NazwaPlikuBazy(StoreNumber()); }

bool TBazaX1::MaRuchy() const { return BazaZRuchami(StoreNumber()); }

bool TBazaX1::JestPusta() const
{
    if (wczytano_)
        return ItemCount() == 0;
    return RozmiarPliku() < 708;
}

// ---- Reading ----

bool TBazaX1::PrzygotujPlik()
{
    if (prepared_)
        return false;
    const QString path = PelnaNazwa(fileName_);
    if (path.isEmpty())
        MsgErrorAbort(QStringLiteral("Brak nazwy pliku (prepare)"));
    fileName_ = path;
    const QString folder = QFileInfo(path).absolutePath();
    if (!QDir(folder).exists())
        MsgErrorAbortJoin({QStringLiteral("Nie mogę zainicjować bazy danych!"), bazaCrlf, path, bazaCrlf,
                           QStringLiteral("Wskazany folder nie istnieje!"), bazaCrlf, folder});
    prepared_ = true;
    QFileInfo fi(path);
    if (fi.exists() && fi.size() < 8) {
        MsgInfoJoin({QStringLiteral("Wykryłem plik o nieprawidłowej długości"), fi.size(), QStringLiteral("bajtów."),
                     bazaCrlf, path, bazaCrlf,
                     QStringLiteral("Usuwam ten plik. Pozostawiam kopię pod zmienioną nazwą.")});
        const QString shortName = path + QStringLiteral(".krotki");
        QFile::remove(shortName);
        if (!QFile::rename(path, shortName)) {
            QFile::remove(path);
            MsgInfoJoin({QStringLiteral("Nie udała się zmiana nazwy pliku. Skasowałem go."), bazaCrlf, path});
        }
    }
    if (QFile::exists(path))
        return false;
    if (!ZapiszPlik(true, true))
        return false;
    LogMsg(QStringLiteral("Utworzyłem pustą bazę: ") + GetNazwaWyswietlana());
    return true;
}

bool TBazaX1::Wczytaj(bool)
{
    if (fileName_.isEmpty() || !QFile::exists(Plik()))
        return false;
    const TKlepsydra klepsydra;
    const TDateTime start = Now();
    if (ItemCount() > 0)
        Zamknij();
    const QString path = Plik();
    // A unit another process left half-way is settled first: its records are read whole or not.
    OdzyskajPrzerwaneJednostki(path);
    // the status bar speaks to a person: a file name's underscores read as blanks
    const QString name = GetNazwaWyswietlana().replace(QLatin1Char('_'), QLatin1Char(' '));
    StoreServices().PokazStatus(JoinValues(QStringLiteral(" "), {QStringLiteral("Wczytuję"), name,
                                                                  bazaParen(sizeTextX1(RozmiarPliku()))}));
    TBazaX1Info info;
    if (!AnalizujPlikX1(path, info, axObiekty | axBezZnacznikow | axBezZbednych))
        MsgErrorAbortJoin({QStringLiteral("Nie można było odczytać bazy danych."), bazaCrlf, path});
    StoreServices().PokazStatus(JoinValues(QStringLiteral(" "), {QStringLiteral("Wczytuję obiekty z bazy"), name,
                                                                  bazaParen(sizeTextX1(info.RozmiarPliku))}));
    items_.reserve(info.Obiekty.size());
    const int records = int(info.Obiekty.size());
    QStringList positions;
    int invalid = 0;
    for (qsizetype i = 0; i < info.Obiekty.size(); ++i) {
        if (T_WoxBaseObject* o = info.Obiekty[i]) {
            T_woxList::Add(o);
        } else {
            ++invalid;
            positions << QString::number(i + 1);
        }
    }
    info.Obiekty.clear();
    // A record the scan could not read is an object left out as well: a rewrite would drop it.
    QStringList offsets;
    for (const TBazaX1Info::TNieczytelny& n : std::as_const(info.Nieczytelne)) {
        if (offsets.size() == 100) {
            offsets << QStringLiteral("…");
            break;
        }
        offsets << QString::number(n.Pozycja);
    }
    pominiete_ = invalid + int(info.Nieczytelne.size());
    haslo_ = info.Naglowek.Haslo;
    naglowek_ = info.Naglowek;
    ZerujLicznikiWczytania();
    const auto invalidText = [&] {
        WoxValues text{QStringLiteral("Pominąłem"),
                       PluralText(pominiete_, QStringLiteral("obiekt nieprawidłowy."),
                                  QStringLiteral("obiekty nieprawidłowe."), QStringLiteral("obiektów nieprawidłowych."))};
        if (invalid > 0)
            text << bazaCrlf << QStringLiteral("Pozycje:") << positions.join(QStringLiteral(", ")) << QStringLiteral("z")
                 << records;
        if (!offsets.isEmpty())
            text << bazaCrlf << QStringLiteral("Nieczytelne rekordy w pliku, offsety:") << offsets.join(QStringLiteral(", "));
        return JoinValues(QStringLiteral(" "), text);
    };
    knownSize_ = info.KoniecCalychRekordow;
    zapamietajTozsamosc(info.Odczytany);
    if (info.RozmiarPliku >= X1LimitZapisu) {
        writeLock_ = true;
        MsgInfoJoin({QStringLiteral("Baza doszła do granicy rozmiaru. Nie możesz dodać żadnych innych danych."), bazaCrlf,
                     name, bazaCrlf, QStringLiteral("Rozmiar:"), sizeTextX1(info.RozmiarPliku), QStringLiteral(" · "),
                     QStringLiteral("limit:"), sizeTextX1(X1PositionLimit), bazaCrlf, invalidText()});
    }
    wczytano_ = true;
    nowaWersja();
    czasOdczytu_ = Now() - start;
    if (pominiete_ > 0)
        MsgInfoJoin({QStringLiteral("Baza nie jest kompletna."), bazaCrlf, name, bazaCrlf, invalidText()});
    // The file may hold saves whose rows never reached the database (it was unreachable, or
    // the program ended between the two writes): the table gets them now.
    if (TqWox_dm* dm = qWox_dmJesliJest())
        dm->UzupelnijWiersze(*this);
    return true;
}

bool TBazaX1::WczytajJesliTrzeba()
{
    if (wczytano_)
        return true;
    if (fileName_.isEmpty() || !QFile::exists(Plik()))
        return false;
    QString message;
    bool ok = false;
    try {
        ok = Wczytaj(true);
    } catch (const EZleHaslo& e) {
        message = e.Message();
    } catch (const EAbort&) {
    } catch (const Exception& e) {
        message = e.Message();
    }
    if (!ok)
        MsgErrorAbortJoin({QStringLiteral("Nie można było odczytać bazy danych!"), bazaCrlf,
                           message.isEmpty() ? QString() : message + bazaCrlf, GetNazwaWyswietlana()});
    return true;
}

void TBazaX1::ZapewnijAktualna()
{
    // Within one operation the file was looked at already: its list stands as read then.
    const quint64 operacja = TOperacjaBaz::Biezaca();
    if (operacja != 0 && sprawdzonaW_ == operacja)
        return;
    if (lazy_) {
        lazy_ = false;
        PrzygotujPlik();
    }
    TX1Plik plik;
    if (fileName_.isEmpty() || !spojrzNaPlik(plik))
        return;
    const bool wasLoaded = wczytano_;
    const bool big = plik.Rozmiar > 10485760;
    // a first read of the whole file takes a while; a catch-up of a few appended records does not
    std::optional<TKlepsydra> klepsydra;
    if (!wasLoaded)
        klepsydra.emplace();
    if (!wasLoaded) {
        if (!WczytajJesliTrzeba())
            AbortMsg();
        // what was appended while it loaded is read below
        if (!spojrzNaPlik(plik))
            plik = TX1Plik();
    }
    const bool podmieniony = plik.Inode != 0 && fileIno_ != 0 && !plik.TenSam(fileDev_, fileIno_);
    if (podmieniony || plik.Rozmiar != knownSize_)
        Przeladuj();
    if (!wasLoaded) {
        // the settings file is written when the program next waits, not before the first
        // window that needed the store is drawn
        ZapiszStatystykiPozniej();
        if (big)
            StoreServices().UkryjStatus();
    }
    sprawdzonaW_ = operacja;
}

bool TBazaX1::spojrzNaPlik(TX1Plik& plik) const
{
    struct stat st {};
    if (::stat(QFile::encodeName(PelnaNazwa(fileName_)).constData(), &st) != 0)
        return false;
    plik.Urzadzenie = quint64(st.st_dev);
    plik.Inode = quint64(st.st_ino);
    plik.Rozmiar = qint64(st.st_size);
    return true;
}

void TBazaX1::nowaWersja() { wersja_ = ++kolejnaWersjaBaz; }

int TBazaX1::Count() const
{
    const_cast<TBazaX1*>(this)->ZapewnijAktualna();
    const int n = ItemCount();
    // The run values tell the store's file date, count and size; the file's date moves only
    // with its size, so the line is made again only when one of them changed.
    if (n != podanaLiczba_ || knownSize_ != podanyRozmiar_) {
        podanaLiczba_ = n;
        podanyRozmiar_ = knownSize_;
        RunValues().SetLine(GetNazwaWyswietlana(), QStringList{DateTimeToISO(1, DataPliku()), QString::number(n),
                                                               QString::number(RozmiarPliku())}
                                                       .join(QLatin1Char('\t')));
    }
    return n;
}

int TBazaX1::IndexOf(T_WoxBaseObject* item) const
{
    const_cast<TBazaX1*>(this)->ZapewnijAktualna();
    return int(items_.indexOf(item));
}

bool TBazaX1::plikPodmieniony() const
{
    struct stat st {};
    if (::stat(QFile::encodeName(PelnaNazwa(fileName_)).constData(), &st) != 0)
        return false;
    return fileIno_ != 0 && (quint64(st.st_ino) != fileIno_ || quint64(st.st_dev) != fileDev_);
}

void TBazaX1::zapamietajTozsamosc(const TX1Plik& file)
{
    fileIno_ = file.Inode;
    fileDev_ = file.Urzadzenie;
}

qint64 TBazaX1::czytajOgon(int fd, qint64 from, qint64 to, const QString& skipGuid, int& applied, qint64& failedAt)
{
    failedAt = -1;
    QByteArray bytes(qsizetype(to - from), Qt::Uninitialized);
    if (!readAllAt(fd, bytes.data(), bytes.size(), from))
        throw Exception(QString::fromLocal8Bit(std::strerror(errno)));
    const char* d = bytes.constData();
    const qint64 n = bytes.size();
    // The next signature at or after `at` with a valid marker (and a whole record, when asked).
    const auto nastepnyRekord = [&](qint64 at, bool whole) -> qint64 {
        while (at <= n - 4) {
            const void* hit = memmem(d + at, size_t(n - at), X1Signature, 4);
            if (!hit)
                return -1;
            at = static_cast<const char*>(hit) - d;
            TZnacznik c;
            if (n - at >= 2 + qint64(sizeof c)) {
                std::memcpy(&c, d + at + 2, sizeof c);
                const qint64 cExtra = c.Extra;
                if (ZnacznikPoprawny(c) && (!whole || at + 2 + qint64(c.Length) + std::max<qint64>(0, cExtra) <= n))
                    return at;
            }
            ++at;
        }
        return -1;
    };
    const auto nieczytelnyRekord = [&](qint64 at, qint64 length) {
        IncErrorCount();
        ++pominiete_;
        LogMsg(QStringLiteral("Nieczytelny rekord @ %1, bajtów: %2\t").arg(at).arg(length) + Plik());
    };
    qint64 p = 0;
    while (p < n) {
        if (n - p < 2 + qint64(sizeof(TZnacznik))) {
            // Too short for a record: the start of one still being written, or the rest of one
            // whose writer died. Either way it is looked at again next time.
            if (std::memcmp(d + p, X1Signature, size_t(std::min<qint64>(4, n - p))) == 0)
                break;
        }
        TZnacznik m;
        const bool head = n - p >= 2 + qint64(sizeof m) && std::memcmp(d + p, X1Signature, 4) == 0;
        if (head)
            std::memcpy(&m, d + p + 2, sizeof m);
        if (!head || !ZnacznikPoprawny(m)) {
            // Damaged bytes: go on at the next record; the store keeps count of what it left out.
            const qint64 next = nastepnyRekord(p + 1, false);
            nieczytelnyRekord(from + p, (next < 0 ? n : next) - p);
            if (next < 0) {
                p = n;
                break;
            }
            p = next;
            continue;
        }
        const qint64 extra = m.Extra;   // a copy: the marker's fields are unaligned
        const qint64 end = p + 2 + qint64(m.Length) + std::max<qint64>(0, extra);
        if (end > n) {
            // The rest of a record whose writer died, to be cut off by the next append; a whole
            // record after it makes it one whose length is damaged, kept in the file.
            const qint64 next = nastepnyRekord(p + 1, true);
            if (next < 0)
                break;
            nieczytelnyRekord(from + p, next - p);
            p = next;
            continue;
        }
        if (skipGuid.isEmpty() || m.GuidString() != skipGuid) {
            TwoxStream record(QByteArray::fromRawData(d + p, qsizetype(end - p)));
            const int merged = WczytajStrumien(record, from + p, &failedAt);
            applied += merged;
            if (merged > 0)
                nowaWersja();
            if (failedAt >= 0)
                return failedAt;   // not passed over: it is read again next time
        }
        p = end;
    }
    return from + p;
}

int TBazaX1::Przeladuj()
{
    const TDateTime start = Now();
    int applied = 0;
    const QString path = Plik();
    // What others appended may be the first half of a unit whose process is gone: settled
    // before it is read.
    if (RozmiarPliku() > knownSize_)
        OdzyskajPrzerwaneJednostki(path);
    const qint64 size = RozmiarPliku();
    bool rewritten = plikPodmieniony() || size < knownSize_;
    if (!rewritten && size > knownSize_) {
        try {
            platform::FileLock lock(path);
            TX1Plik held;
            if (!ZablokujPlikX1(lock, false, x1Cierpliwosc, &held))
                throw Exception(QStringLiteral("Plik jest zajęty przez inny program."));
            if (!held.TenSam(fileDev_, fileIno_) || held.Rozmiar < knownSize_) {
                rewritten = true;   // replaced between the look and the lock
            } else {
                qint64 failedAt = -1;
                knownSize_ = czytajOgon(lock.fd(), knownSize_, held.Rozmiar, QString(), applied, failedAt);
                if (failedAt >= 0)
                    throw Exception(QStringLiteral("Nie udało się scalić zapisu innego stanowiska (pozycja %1). "
                                                   "Zostanie odczytany ponownie.")
                                        .arg(failedAt));
            }
        } catch (const Exception& e) {
            // The known size stays: the same tail is read again next time. One failing
            // record is shown once; the log has every attempt.
            IncErrorCount();
            LogMsg(e.Message() + QLatin1Char('\t') + path);
            if (knownSize_ != zgloszonyBlad_) {
                zgloszonyBlad_ = knownSize_;
                MsgErrorJoin({QStringLiteral("Wystąpił problem podczas odczytywania pliku bazy danych X1."), bazaCrlf,
                              path, bazaCrlf, e.Message()},
                             &e);
            }
        }
    }
    if (rewritten) {
        // Another program rewrote the file: positions known here mean nothing in it.
        Zamknij();
        Wczytaj(true);
        czasDoczytu_ = Now() - start;
        zmiana();
        return ItemCount();
    }
    czasDoczytu_ = Now() - start;
    // What other workstations wrote changes what the indexes bound to the store know.
    if (applied > 0)
        zmiana();
    return applied;
}

void TBazaX1::Zamknij()
{
    if (!wczytano_)
        return;
    ZapiszCzekajaceStatystyki();
    // Windows may still show these objects: they stay alive, out of the list.
    const QList<T_WoxBaseObject*> dropped = items_;
    Oproznij();
    for (T_WoxBaseObject* o : dropped)
        Wycofaj(o);
    wczytano_ = false;
    knownSize_ = 0;
    sprawdzonaW_ = 0;
    nowaWersja();
}

// ---- Writing ----

void TBazaX1::SprawdzBlokadeZapisu() const
{
    if (writeLock_)
        MsgErrorAbortJoin({QStringLiteral("Ta baza danych jest zablokowana przed zapisem."), bazaCrlf,
                           PelnaNazwa(fileName_), bazaCrlf, StoreServices().KontaktPomocy()});
}

void TBazaX1::SprawdzStanowiska() const
{
    const QStringList identity = StoreServices().OtwarteStanowiskaTozsamosci();
    if (identity.size() > 1)
        MsgErrorAbortJoin({QStringLiteral("Nie mogę w tym momencie kompaktować baz danych."), bazaCrlf,
                           QStringLiteral("Są otwarte inne stanowiska programu, korzystające z tej samej tożsamosci."),
                           bazaCrlf, identity.join(bazaCrlf), bazaCrlf, StoreServices().FolderTozsamosci()});
    const QStringList all = StoreServices().OtwarteStanowiska();
    if (all.size() > 1)
        MsgErrorAbortJoin({QStringLiteral("Nie mogę w tym momencie kompaktować baz danych."), bazaCrlf,
                           QStringLiteral("Są otwarte inne stanowiska programu."), bazaCrlf, all.join(bazaCrlf)});
}

WoxValues TBazaX1::bladZapisu(const QString& message, const QString& className, const QString& classTitle,
                               bool otherCopies) const
{
    WoxValues text{QStringLiteral("Wystąpił problem z dostępem do pliku bazy danych. Ostatnia zmiana nie została zapisana!"),
                   bazaCrlf, message, bazaCrlf, ClassName(), PelnaNazwa(fileName_), bazaCrlf, QStringLiteral("dla"), className,
                   classTitle, bazaCrlf};
    if (otherCopies)
        text << QStringLiteral("Upewnij się, że inna kopia programu nie jest uruchomiona równolegle.") << bazaCrlf
             << QStringLiteral("Zamknij wszystkie kopie programu i uruchom go ponownie.") << bazaCrlf;
    text << QStringLiteral("Jeśli błąd się powtórzy, skontaktuj się z naszym BOK.");
    return text;
}

bool TBazaX1::ZapiszObiekt(T_WoxBaseObject* object)
{
    SprawdzBlokadeZapisu();
    if (!object)
        MsgErrorAbortJoin({QStringLiteral("Próba dodania nieprawidłowego obiektu NULL."), bazaCrlf, GetNazwaWyswietlana()});
    if (!object->InheritsFrom(TWoxObject::StaticClass()))
        MsgErrorAbortJoin({QStringLiteral("Nie da się dodać tego obiektu do tej bazy. Nieprawdłowa klasa obiektu."),
                           bazaCrlf, object->ClassName(), bazaCrlf, GetNazwaWyswietlana()});
    const QString path = Plik();
    if (!QFile::exists(path))
        ZapiszPlik(true, true);
    TZnacznik& m = object->Znacznik();
    if (m.Guid.IsNull())
        object->EnsureGUID();
    if (m.GuidString().isEmpty())
        m.SetGuidString(m.Guid.ToString());

    // Inside a unit of writes the record's version from before the unit is noted first, so
    // that a failure anywhere in the unit can put it back; after a failure nothing more is
    // written (the failure is shown once, when the unit has been undone).
    TStanTransakcji* unit = TStanTransakcji::Biezacy();
    if (unit) {
        const qint64 extraBefore = m.Extra;   // copies: the marker's fields are unaligned
        const qint64 lengthBefore = m.Length;
        const qint64 positionBefore = m.Position;
        unit->Zapamietaj(this, m.GuidString(), positionBefore > 0 ? positionBefore : -1,
                         lengthBefore + std::max<qint64>(0, extraBefore));
        if (unit->Nieudana)
            return false;
    }
    // Advice about other copies of the program only where another copy may be the cause; a
    // file the system will not let be written is told as the system tells it.
    const auto accessError = [&](const QString& message, bool otherCopies = true) {
        const WoxValues text = bladZapisu(message, object->ClassName(), object->GetClassTitle(), otherCopies);
        if (unit)
            unit->Odmowa(text);
        else
            MsgErrorJoin(text);
    };
    // The lock is held on the file under the name: one a compaction replaced while this
    // append waited would take the record out of sight of everybody. A unit keeps the lock
    // of each file it wrote until it ends.
    TPlikTransakcji* unitFile = unit ? unit->Plik(path) : nullptr;
    // A unit another process left half-way in this folder is settled before this file is
    // locked: nothing is appended behind records that are to go.
    if (!unitFile)
        OdzyskajPrzerwaneJednostki(path);
    std::optional<platform::FileLock> ownLock;
    std::unique_ptr<platform::FileLock> unitLock;
    platform::FileLock* lock = nullptr;
    TX1Plik held;
    if (unitFile && unitFile->Blokada) {
        lock = unitFile->Blokada.get();
        struct stat st {};
        if (::fstat(lock->fd(), &st) != 0) {
            accessError(TekstBleduZapisuX1(errno), false);
            return false;
        }
        held.Urzadzenie = quint64(st.st_dev);
        held.Inode = quint64(st.st_ino);
        held.Rozmiar = qint64(st.st_size);
    } else {
        if (unit) {
            unitLock = std::make_unique<platform::FileLock>(path);
            lock = unitLock.get();
        } else {
            lock = &ownLock.emplace(path);
        }
        int lockError = 0;
        if (!ZablokujPlikX1(*lock, true, x1Cierpliwosc, &held, &lockError)) {
            if (lockError)
                accessError(TekstBleduZapisuX1(lockError), false);
            else
                accessError(QStringLiteral("Plik jest zajęty przez inny program."));
            return false;
        }
    }
    const int fd = lock->fd();
    qint64 size = held.Rozmiar;
    if (wczytano_) {
        // Others appended since this store last read: take their records in first (not
        // older versions of the object being saved, which this append supersedes), and cut
        // off the rest of a record whose writer died half-way. A file rewritten elsewhere
        // (not the file nor the size known here) is read from its first record. An append
        // over records not read could repeat what must be unique, so it does not go on.
        const bool known = knownSize_ > 0 && held.TenSam(fileDev_, fileIno_) && size >= knownSize_;
        try {
            const qint64 from = known ? knownSize_ : poczatekRekordowX1(fd, size);
            qint64 whole = from;
            if (from < size) {
                int applied = 0;
                qint64 failedAt = -1;
                whole = czytajOgon(fd, from, size, m.GuidString(), applied, failedAt);
                if (failedAt >= 0)
                    throw Exception(QStringLiteral("Nie udało się scalić zapisu innego stanowiska (pozycja %1).")
                                        .arg(failedAt));
                if (whole < size) {
                    QByteArray head(qsizetype(std::min<qint64>(size - whole, 130)), Qt::Uninitialized);
                    if (!readAllAt(fd, head.data(), head.size(), whole))
                        throw Exception(QString::fromLocal8Bit(std::strerror(errno)));
                    const bool tornRecord =
                        std::memcmp(head.constData(), X1Signature, size_t(std::min<qsizetype>(4, head.size()))) == 0;
                    if (tornRecord && ::ftruncate(fd, off_t(whole)) == 0)
                        size = whole;
                }
            }
            if (!known)
                zapamietajTozsamosc(held);
            knownSize_ = std::min(whole, size);
        } catch (const Exception& e) {
            IncErrorCount();
            LogMsg(QStringLiteral("Zapis wstrzymany, zapisy innych stanowisk nie zostały odczytane: ") + e.Message() +
                   QLatin1Char('\t') + path);
            accessError(QStringLiteral("Nie udało się odczytać zmian innych stanowisk. ") + e.Message());
            return false;
        }
    }
    if (unit && !unitFile) {
        // The journal knows the file before the unit's first record is in it.
        QString why;
        if (!unit->Dziennik)
            unit->Dziennik = TDziennikTransakcji::Utworz(path, why);
        if (!unit->Dziennik ||
            !unit->Dziennik->Dolacz(int(unit->Pliki.size()), path, held.Urzadzenie, held.Inode, size, why)) {
            accessError(QStringLiteral("Nie mogę zapisać dziennika operacji: ") + why, false);
            return false;
        }
        // The file joins the unit at the size it has before the unit's first record in it.
        TPlikTransakcji joined;
        joined.Baza = this;
        joined.Sciezka = path;
        // The lock goes to the unit with its descriptor: it is never let go in between.
        joined.Blokada = std::move(unitLock);
        joined.Urzadzenie = held.Urzadzenie;
        joined.Inode = held.Inode;
        joined.RozmiarPrzed = size;
        joined.Numer = int(unit->Pliki.size());
        unit->Pliki.push_back(std::move(joined));
        unitFile = &unit->Pliki.back();
    }
    // What others appended is in memory now: the record may still fix what must be unique
    // (a document number) before its bytes are made. A store never read has nothing to
    // check against, and reading it here would wait for this very lock.
    if (auto* common = dynamic_cast<TwoxCustomCommonObject*>(object); common && wczytano_)
        common->PrzedZapisemDoBazy(*this);
    std::optional<TKlepsydra> klepsydra(std::in_place);
    TwoxX1Stream image;
    const qint64 length = m.Length;   // a copy: the marker's fields are unaligned
    image.Reserve(std::max<qint64>(0, length) + X1ZapasNaObiekt);
    image.WriteObject(object, true, 12, true);

    const qint64 recordAt = size;
    if (unitFile && unit->Dziennik) {
        QString why;
        if (!unit->Dziennik->Rekord(unitFile->Numer, recordAt + image.Size(), why)) {
            klepsydra.reset();
            accessError(QStringLiteral("Nie mogę zapisać dziennika operacji: ") + why, false);
            return false;
        }
    }
    const bool refused = AwariaZapisu && AwariaZapisu(*this, *object);
    if (refused)
        errno = ENOSPC;
    // A unit makes its files durable once, when it ends.
    if (refused || !writeAllAt(fd, image.Data().constData(), image.Size(), recordAt) || (!unit && ::fdatasync(fd) != 0)) {
        const int why = errno;
        // Never leave half a record behind.
        if (::ftruncate(fd, off_t(recordAt)) != 0)
            IncErrorCount();
        klepsydra.reset();
        accessError(TekstBleduZapisuX1(why), false);
        return false;
    }
    m.Position = qint32(recordAt);
    nowaWersja();
    // the record may have fixed its number before its bytes were made, without a change
    for (const std::unique_ptr<TIndeksBazy>& ix : indeksy_)
        ix->zmieniony(object);
    if (knownSize_ == recordAt || !wczytano_)
        knownSize_ = recordAt + image.Size();
    if (!wczytano_ || fileIno_ == 0)
        zapamietajTozsamosc(held);
    if (unitFile) {
        unitFile->Suma = SumaKontrolnaDziennika(unitFile->Suma, image.Data().constData(), image.Size());
        ++unitFile->Rekordow;
        unitFile->Klasa = object->ClassName();
        unitFile->TytulKlasy = object->GetClassTitle();
    }
    return true;
}

void TBazaX1::cofnijPlik(qint64 size)
{
    if (wczytano_ && knownSize_ > size)
        knownSize_ = size;
}

void TBazaX1::cofnijObiekt(const QString& guid, qint64 position, qint64 length, int fd)
{
    // A store closed meanwhile reads its file anew when it is next used.
    if (!wczytano_)
        return;
    int slot = -1;
    for (qsizetype i = 0; i < items_.size(); ++i)
        if (items_[i] && items_[i]->Znacznik().GuidString() == guid) {
            slot = int(i);
            break;
        }
    std::unique_ptr<T_WoxBaseObject> before;
    if (position > 0 && length > 0) {
        std::optional<platform::FileLock> reader;
        if (fd < 0) {
            reader.emplace(Plik());
            if (reader->open(false))
                fd = reader->fd();
        }
        QByteArray bytes(qsizetype(2 + length), Qt::Uninitialized);
        if (fd >= 0 && readAllAt(fd, bytes.data(), bytes.size(), position)) {
            TwoxStream record(bytes);
            before = record.ReadObject(this, true, 3);
            if (before && before->Znacznik().GuidString() != guid)
                before.reset();
        }
        if (!before)
            LogMsg(QStringLiteral("Nie udało się odczytać poprzedniej wersji obiektu ") + guid + QStringLiteral(" @ ") +
                   QString::number(position) + QLatin1Char('\t') + Plik());
    }
    if (!before) {
        // Made in the unit (or its version from before cannot be read): it leaves the list,
        // kept alive for whoever still shows it.
        if (slot >= 0 && position <= 0) {
            T_WoxBaseObject* made = items_[slot];
            items_.removeAt(slot);
            ZbiorPozycjiZmieniony(this);
            Wycofaj(made);
        }
        return;
    }
    before->SetParentList(nullptr);
    before->Znacznik().Position = qint32(position);
    if (slot >= 0) {
        Podmien(slot, before.release());
    } else {
        // Deleted in the unit: back in the list.
        T_WoxBaseObject* back = before.get();
        T_woxList::Add(back);
        before.release();
        IndeksDodaj(back);
    }
}

void TBazaX1::poTransakcji() { zmiana(); }

void TBazaX1::odswiezNaglowek()
{
    TStoreServices& s = StoreServices();
    naglowek_.Haslo = haslo_;
    naglowek_.Zarezerwowany.clear();
    naglowek_.DataBudowy = Now();
    naglowek_.Stanowisko = UserAtComputer();
    naglowek_.InstalacjaID = InstallationID();
    naglowek_.WersjaWindows = WersjaSystemu();
    naglowek_.KompilacjaProgramu = KompilacjaProgramuNumer();
    naglowek_.KompilacjaWindows = KompilacjaSystemu();
    naglowek_.ID = ID();
    naglowek_.NazwaProgramu = s.NazwaProgramu();
    naglowek_.WersjaProgramu = s.WersjaProgramu();
    naglowek_.DataProgramu = s.DataProgramu();
    naglowek_.WersjaBazy = LicznikZmian();
    dataBudowy_ = naglowek_.DataBudowy;
}

bool TBazaX1::zapiszNowyPlik(const TwoxX1Stream& image, const QString& path, TX1Plik& written)
{
    // Written aside and linked into place, so a store file is never seen half-made, and a
    // file another workstation made meanwhile is never overwritten.
    const QString tmp = path + QStringLiteral(".nowy-") + QString::number(::getpid());
    if (!writeFileSynced(tmp, image.Data(), false)) {
        MsgInfoJoin({QStringLiteral("Nie udało się utworzyć pliku."), bazaCrlf, path});
        return false;
    }
    written = tozsamoscPliku(tmp);
    const int rc = ::link(QFile::encodeName(tmp).constData(), QFile::encodeName(path).constData());
    const int err = errno;
    QFile::remove(tmp);
    if (rc != 0) {
        if (err == EEXIST) {
            createdElsewhere_ = true;
            return false;
        }
        MsgInfoJoin({QStringLiteral("Nie udało się utworzyć pliku."), bazaCrlf, path});
        return false;
    }
    return true;
}

bool TBazaX1::podmienPlik(const TwoxX1Stream& image, const QString& path, TX1Plik& written)
{
    const QString backupFolder = slashFolder(StoreServices().FolderKopii());
    platform::Folders::ensure(backupFolder);
    const QString stamp = QDateTime::currentDateTime().toString(QStringLiteral("ddMMyyyyhhmm"));
    const QString name = QFileInfo(path).fileName();
    const QString tmp = backupFolder + name + QLatin1Char('.') + stamp;
    const QString bak = backupFolder + name + stamp + QStringLiteral(".won");

    // Appends wait while the file is replaced; one that came in unread stops the rewrite,
    // which would otherwise drop it.
    platform::FileLock lock(path);
    TX1Plik held;
    int lockError = 0;
    if (!ZablokujPlikX1(lock, true, x1Cierpliwosc, &held, &lockError))
        throw Exception(lockError ? TekstBleduZapisuX1(lockError)
                                  : QStringLiteral("Plik bazy jest zajęty przez inny program."));
    if (held.Rozmiar != knownSize_ || !held.TenSam(fileDev_, fileIno_))
        throw Exception(QStringLiteral("Plik bazy został zmieniony przez inne stanowisko. Wczytaj bazę ponownie."));

    QFile::setPermissions(path, QFile::permissions(path) | QFileDevice::WriteOwner);
    QFile::remove(bak);
    if (!writeFileSynced(tmp, image.Data(), false)) {
        MsgInfoJoin({QStringLiteral("Nie udało się zmienić zapisać pliku."), bazaCrlf, path, bazaCrlf, bak});
        return false;
    }
    written = tozsamoscPliku(tmp);
    // The old file stays reachable under the backup name; the new one takes its place in
    // one step, so the store file is never missing.
    if (::link(QFile::encodeName(path).constData(), QFile::encodeName(bak).constData()) != 0 && !QFile::copy(path, bak))
        MsgInfoJoin({QStringLiteral("Nie udało się zmienić nazwy pliku."), bazaCrlf, path, bazaCrlf, bak});
    if (::rename(QFile::encodeName(tmp).constData(), QFile::encodeName(path).constData()) != 0) {
        QFile::remove(tmp);
        MsgInfoJoin({QStringLiteral("Nie udało się podmienić pliku."), tmp, path});
        return false;
    }
    return true;
}

bool TBazaX1::ZapiszPlik(bool headerOnly, bool safe)
{
    const QString path = Plik();
    odswiezNaglowek();
    const bool exists = QFile::exists(path);
    if (exists && fileIno_ == 0 && knownSize_ == 0 && (wczytano_ || headerOnly)) {
        // Another workstation made the file since this store looked: it is never replaced
        // by one made from what this store holds; the caller appends to it instead.
        createdElsewhere_ = true;
        return false;
    }
    if (!wczytano_ && exists)
        MsgErrorAbortJoin({QStringLiteral("Nie mogę zapisać bazy "), path, QStringLiteral(", nie była wczytana!"),
                           bazaCrlf, QStringLiteral("Plik "), path, QStringLiteral(" istnieje.")});
    if (exists && pominiete_ > 0 && !headerOnly)
        // Records this program could not read would be dropped by the rewrite.
        MsgErrorAbortJoin({QStringLiteral("Nie mogę zapisać bazy "), path, bazaCrlf,
                           QStringLiteral("Baza nie jest kompletna."), bazaCrlf, QStringLiteral("Pominąłem"),
                           PluralText(pominiete_, QStringLiteral("obiekt nieprawidłowy."),
                                      QStringLiteral("obiekty nieprawidłowe."),
                                      QStringLiteral("obiektów nieprawidłowych."))});
    if (!exists && !QDir(QFileInfo(path).absolutePath()).exists())
        MsgErrorAbortJoin({QStringLiteral("Ścieżka nie istnieje lub nie jest już dostępna."), bazaCrlf, path});
    TwoxX1Stream image;
    TX1Plik written;
    createdElsewhere_ = false;
    std::optional<TKlepsydra> klepsydra(std::in_place);
    try {
        image.Reserve(exists ? std::min(RozmiarPliku(), X1MaxObrazu) + 4096
                             : qint64(X1ZapasNaObiekt) * std::max(1, ItemCount()) + 4096);
        ZerujLicznikiWczytania();
        ZapiszNaglowekX1(image, naglowek_);
        if (!headerOnly)
            SaveToStream(image);
        if (exists) {
            if (!safe)
                return false;
            if (!podmienPlik(image, path, written))
                return false;
        } else if (!zapiszNowyPlik(image, path, written)) {
            return false;
        }
    } catch (const Exception& e) {
        IncErrorCount();
        klepsydra.reset();
        MsgErrorJoin({QStringLiteral("Nie udało się zapisać pliku bazy danych. "), bazaCrlf,
                      QStringLiteral("Jeśli wprowadzałeś zmiany, NIE zostały one zapisane."), bazaCrlf, e.Message(),
                      bazaCrlf, path, bazaCrlf, sizeTextX1(image.Size()), bazaCrlf, MemoryText()},
                     &e);
        return false;
    }
    knownSize_ = image.Size();
    zapamietajTozsamosc(written);
    ZerujNiezapisane();
    return true;
}

int TBazaX1::DodajObiekt(T_WoxBaseObject* item, bool flag)
{
    SprawdzBlokadeZapisu();
    Count();
    const QString path = Plik();
    const bool exists = QFile::exists(path);
    // Another workstation made the file since the count: it is read first, as the count
    // would have (the append must not read it under its own lock).
    if (exists && !wczytano_)
        WczytajJesliTrzeba();
    const int index = TWoxList::DodajObiekt(item, flag);
    if (index < 0)
        return index;
    // Inside a unit of writes the object is new to this store whatever its marker says (it may
    // come from another store): undone, it only leaves the list.
    if (TStanTransakcji* unit = TStanTransakcji::Biezacy()) {
        item->EnsureGUID();
        if (item->Znacznik().GuidString().isEmpty())
            item->Znacznik().SetGuidString(item->Znacznik().Guid.ToString());
        unit->Zapamietaj(this, item->Znacznik().GuidString(), -1, 0);
    }
    bool stored = false;
    if (exists) {
        const qint64 size = RozmiarPliku();
        if (size > X1LimitOstrzezenia)
            MsgInfoJoin({QStringLiteral("Ta baza danych stała się zbyt duża. Wymaga kompaktowania."), bazaCrlf, path,
                         bazaCrlf, QStringLiteral("aktualny rozmiar:"), sizeTextX1(size), bazaCrlf,
                         StoreServices().KontaktPomocy()});
        stored = ZapiszObiekt(item);
    } else if (TStanTransakcji::Biezacy()) {
        // A unit of writes can cut back an append, not a file made whole: the file is made
        // empty first (that alone changes nothing) and the record appended to it.
        wczytano_ = true;
        ZapiszPlik(true, true);
        stored = ZapiszObiekt(item);
    } else {
        wczytano_ = true;
        stored = ZapiszPlik(false, true);
        if (!stored && createdElsewhere_)
            stored = ZapiszObiekt(item);
    }
    zmiana();
    auto* common = dynamic_cast<TwoxCustomCommonObject*>(item);
    // What follows an add (the row, a document's electronic copy) describes the stored
    // version only: a version the file refused gets neither.
    ostatnieDodanieZapisane_ = stored;
    if (common)
        common->ostatniZapisUdany_ = stored;
    if (!stored)
        return index;
    if (common && common->IsInRegisteredStore())
        common->ZapiszDoSQL(0, true, true);
    if (!extraFile_)
        if (auto* o = dynamic_cast<TWoxObject*>(item); o && StoreServices().PoDodaniu)
            StoreServices().PoDodaniu(*this, *o);
    return index;
}

bool TBazaX1::DodajZapisany(T_WoxBaseObject* item)
{
    if (!item || IndexOf(item) >= 0)
        return false;
    const auto wycofaj = [this, item] {
        if (!items_.removeOne(item))
            return;
        ZbiorPozycjiZmieniony(this);
        IndeksUsun(item);
        if (item->ParentList() == this)
            item->SetParentList(nullptr);
        nowaWersja();
    };
    ostatnieDodanieZapisane_ = false;
    int index = -1;
    try {
        index = DodajObiekt(item, false);
    } catch (...) {
        wycofaj();
        throw;
    }
    if (index >= 0 && ostatnieDodanieZapisane_)
        return true;
    wycofaj();
    return false;
}

bool TBazaX1::AddEdited(T_WoxBaseObject* item, bool noEditor)
{
    if (!item)
        return false;
    // An item the store holds already is edited in place: not added again, and never freed,
    // whatever its editor answers.
    const bool held = IndexOf(item) >= 0;
    TZapisRazem razem(*item);
    if (!noEditor && !item->Edytuj()) {
        if (!held)
            delete item;
        return false;
    }
    if (held)
        return false;
    const bool wlasna = !TTransakcjaBaz::Trwa();
    bool zapisany = false;
    {
        TTransakcjaBaz zapis;
        if (DodajObiekt(item, false) < 0) {
            // not taken into the list at all: the caller's item is freed, as a refused one is
            zapis.Zatwierdz();
            delete item;
            return false;
        }
        if (ostatnieDodanieZapisane_ && razem.Wlasny())
            razem.Zapisz();
        zapisany = zapis.Zatwierdz();
    }
    // Taken back by its own unit, the item never reached a file: it goes as an item nobody
    // stored goes (what it made while edited, stock movements, goes with it).
    if (!zapisany && wlasna && item->ParentList() != this)
        if (std::unique_ptr<T_WoxBaseObject> odrzucony = OddajWycofany(item)) {
            odrzucony->ZapomnijBaze();
            odrzucony.reset();
        }
    return zapisany;
}

void TBazaX1::RemoveItem(T_WoxBaseObject* item) { UsunObiekt(item, true); }

void TBazaX1::UsunObiekt(T_WoxBaseObject* item, bool markRow)
{
    SprawdzBlokadeZapisu();
    if (!item)
        return;
    if (auto* o = dynamic_cast<TWoxObject*>(item)) {
        if (!o->GetUsuniety()) {
            try {
                o->CheckCanDelete();
            } catch (const Exception& e) {
                if (!MsgAskJoin({QStringLiteral("Czy jesteś pewien, że chcesz usunąć ten obiekt?"), bazaCrlf,
                                 o->ClassName(), o->GetClassTitle(), bazaCrlf, e.Message()},
                                true))
                    return;
            }
        }
        LogMsg(QStringLiteral("Usuwam ") + o->ClassName() + QLatin1Char(' ') + o->Znacznik().GuidString() +
                            QStringLiteral(" +z listy ") + GetNazwaWyswietlana());
        // One deleted version: the flag's own change must not commit a second one.
        const TZnacznik przed = o->Znacznik();
        o->Lock();
        try {
            o->SetUsuniety(true);
        } catch (...) {
            o->SetModified(false);
            o->Unlock();
            throw;
        }
        const bool stored = ZapiszObiekt(o);
        if (!stored) {
            // The file still holds the record live (the box has told why): it stays in the
            // store as it was, with no second attempt from the unlock.
            o->Znacznik() = przed;
            o->SetModified(false);
            o->Unlock();
            return;
        }
        o->SetModified(false);
        o->Unlock();
        // The row takes the deleted mark, keeping its other columns.
        if (auto* common = dynamic_cast<TwoxCustomCommonObject*>(o); markRow && common && common->IsInRegisteredStore())
            common->ZapiszDoSQL(0, true, true);
        o->SetParentList(nullptr);
    }
    TWoxList::RemoveItem(item);
    nowaWersja();
}

void TBazaX1::UstawHaslo()
{
    if (!wczytano_ && !WczytajJesliTrzeba())
        AbortMsg();
    // A rewrite drops what other workstations append meanwhile.
    SprawdzStanowiska();
    const QString stored = haslo_;
    QString typed;
    if (StoreServices().ZmienHaslo(Plik(), !stored.isEmpty(),
                                   [&](const QString& t) { return HasloZgodne(stored, t); }, typed))
        haslo_ = HasloDoZapisu(typed);
    ZapiszPlik(false, true);
}

bool TBazaX1::Kompaktuj(const TBazaX1Info* analysis, bool withoutQuestion)
{
    SprawdzStanowiska();
    const QString path = Plik();
    if (!wczytano_) {
        if (!MsgAskJoin({QStringLiteral("Czy wczytać bazę danych?"), bazaCrlf,
                         QStringLiteral("Nie można kompaktować bazy danych, która nie została wczytana."), bazaCrlf,
                         QStringLiteral("Najpierw wczytaj bazę."), bazaCrlf, path}))
            AbortMsg();
        if (!WczytajJesliTrzeba())
            AbortMsg();
    }
    if (!withoutQuestion) {
        // Asked without an analysis, the question counts from the store's own information.
        if (!analysis)
            analysis = &GetBazaInfo()->Analiza();
        const int r = analysis ? int(analysis->ZnacznikiZbedne.size()) : 0;
        const int c = analysis ? int(analysis->Znaczniki.size()) : 0;
        if (!MsgAskJoin({QStringLiteral("Czy skompaktować tę bazę danych?"), bazaCrlf, QStringLiteral("Baza:"),
                         GetNazwaWyswietlana(), bazaCrlf, QStringLiteral("Ilość zbędnych obiektów:"), r,
                         bazaParen(PercentTextZero(1, Currency::fromInt(r), Currency::fromInt(c + r))),
                         bazaCrlf, QStringLiteral("Upewnij się, że nikt inny nie pracuje na tej bazie danych.")},
                        true)) {
            WstrzymajKompaktowanie(Date() + 14);
            return false;
        }
    }
    try {
        QStringList facts;
        facts << QStringLiteral("Kompaktowanie=") + DateTimeToISO(1, Now());
        const qint64 before = RozmiarPliku();
        if (!ZapiszPlik(false, true))
            return false;
        const qint64 after = RozmiarPliku();
        facts << QStringLiteral("- przed kompaktowaniem=") + sizeTextX1(before)
              << QStringLiteral("- po kompaktowaniu=") + sizeTextX1(after)
              << QStringLiteral("- zoszczędziłem=") +
                     PercentTextZero(2, Currency::fromInt(before - after), Currency::fromInt(before));
        QStringList shown = facts;
        for (QString& f : shown)
            f.replace(QLatin1Char('='), QStringLiteral(": "));
        MsgInfoJoin({QStringLiteral("Baza danych"), GetNazwaWyswietlana(), QStringLiteral("została skompaktowana."),
                     bazaCrlf, shown.join(bazaCrlf), bazaCrlf,
                     QStringLiteral("Zalecamy ponowne uruchomienie programu, aby skorzystać ze zwolnionej pamięci.")});
        writeLock_ = false;
        ZapiszStatystyki(&facts);
        return true;
    } catch (const Exception& e) {
        MsgErrorJoin({QStringLiteral("Błąd podczas kompaktowania!"), bazaCrlf,
                      QStringLiteral("Baza mogła zostać uszkodzona. Przerwij pracę i skontaktuj się z pomocą techniczną."),
                      bazaCrlf, e.Message(), bazaCrlf, path},
                     &e);
        return false;
    }
}

void TBazaX1::WstrzymajKompaktowanie(TDateTime until)
{
    platform::Registry::currentUser().write(RegKey(), QStringLiteral("Wstrzymaj kompaktowanie do"),
                                            platform::Registry::Value::ofString(DateTimeToISO(0, until)));
}

TDateTime TBazaX1::OstatnieKompaktowanie() const
{
    const auto v = platform::Registry::currentUser().read(RegKey(), QStringLiteral("Kompaktowanie"));
    if (!v || v->type != platform::Registry::Type::String)
        return 0;
    TDateTime d = 0;
    return TryISODateTime(v->text, d) ? d : 0;
}

bool TBazaX1::ZalecaneKompaktowanie() const
{
    if (!wczytano_ || std::floor(Date()) - 7 < std::floor(OstatnieKompaktowanie()) || ItemCount() <= 16)
        return false;
    TWoxBazaInfo* info = const_cast<TBazaX1*>(this)->GetBazaInfo();
    return info && info->Analiza().ZnacznikiZbedne.size() > ItemCount() / 2;
}

bool TBazaX1::ZalecaneZipowanie() const
{
    if (!wczytano_ || std::floor(Date()) - 1 < std::floor(OstatnieKompaktowanie()))
        return false;
    // A long record of a class that packs its long texts, read without any packed text, was
    // written before packing: compaction would pack it.
    for (int i = 0; i < ItemCount(); ++i) {
        const auto* item = dynamic_cast<const TwoxGenericItem*>(GetItem(i));
        if (item && item->KompresujDlugieTeksty() && item->RozwinietychTekstow() == 0 &&
            qint64(item->Znacznik().Length) > ZipowanieOdDlugosci)
            return true;
    }
    return false;
}

void TBazaX1::ZapiszStatystyki(const QStringList* extra)
{
    if (fileName_.isEmpty())
        return;
    using V = platform::Registry::Value;
    const qint64 size = RozmiarPliku();
    // one change of the settings file for all of them
    QList<QPair<QString, V>> values{{QStringLiteral("Ilość"), V::ofInteger(ItemCount())},
                                    {QStringLiteral("Rozmiar"), V::ofString(sizeTextX1(size))},
                                    {QStringLiteral("- size"), V::ofInteger(qint32(quint32(size & 0xFFFFFFFF)))}};
    if (extra)
        for (const QString& line : *extra) {
            const int eq = int(line.indexOf(QLatin1Char('=')));
            if (eq > 0)
                values.append({line.left(eq), V::ofString(line.mid(eq + 1))});
        }
    platform::Registry::currentUser().writeValues(RegKey(), values);
}

// ---- Lookups and lists ----

T_WoxBaseObject* TBazaX1::ZnajdzWgGUIDW(const QString& guid, const TwoxClass* cls, bool withExtraFiles)
{
    // A store not read yet in this run (the first lookup after a start) is read first, as
    // Count and IndexOf do: a link by GUID must not come back empty for a record on disk. A
    // store already read is searched as it stands.
    if (!guid.isEmpty() && (lazy_ || !wczytano_))
        ZapewnijAktualna();
    T_WoxBaseObject* hit = TWoxList::ZnajdzWgGUIDW(guid, cls, false);
    if (hit || !withExtraFiles || guid.isEmpty())
        return hit;
    for (const TPlikDodatkowy& e : extra_) {
        if (!e.Baza)
            continue;
        e.Baza->Count();
        for (int i = 0; i < e.Baza->ItemCount(); ++i) {
            T_WoxBaseObject* o = e.Baza->GetItem(i);
            if (o && !o->GetUsuniety() && o->Znacznik().GuidString() == guid && (!cls || o->InheritsFrom(*cls))) {
                IndeksDodaj(o);
                return o;
            }
        }
    }
    return nullptr;
}

void TBazaX1::zmiana()
{
    nowaWersja();
    if (OnZmiana)
        OnZmiana(*this);
}

void TBazaX1::ZapiszStatystykiPozniej()
{
    QCoreApplication* app = QCoreApplication::instance();
    if (!app || QThread::currentThread() != app->thread()) {
        ZapiszStatystyki(nullptr);
        return;
    }
    QSet<TBazaX1*>& czekajace = czekajaceStatystyki();
    if (czekajace.contains(this))
        return;
    if (!statystykiNaKoniec) {
        qAddPostRoutine(zapiszStatystykiNaKoniec);
        statystykiNaKoniec = true;
    }
    if (czekajace.isEmpty())
        QTimer::singleShot(0, app, zapiszWszystkieCzekajaceStatystyki);
    czekajace.insert(this);
}

void TBazaX1::ZapiszCzekajaceStatystyki()
{
    if (czekajaceStatystyki().remove(this))
        ZapiszStatystyki(nullptr);
}

void TBazaX1::PozycjaZmieniona(T_WoxBaseObject* item)
{
    for (const std::unique_ptr<TIndeksBazy>& ix : indeksy_)
        ix->zmieniony(item);
    ListChanged();
}

TIndeksBazy* ZnajdzIndeksBazy(TBazaX1& baza, const std::type_info& rodzaj)
{
    for (const std::unique_ptr<TIndeksBazy>& ix : baza.indeksy_)
        if (typeid(*ix) == rodzaj)
            return ix.get();
    return nullptr;
}

TIndeksBazy& DodajIndeksBazy(TBazaX1& baza, std::unique_ptr<TIndeksBazy> indeks)
{
    baza.indeksy_.push_back(std::move(indeks));
    return *baza.indeksy_.back();
}

void TBazaX1::ListChanged()
{
    // A month of records added in one go writes the settings file once, when the program
    // next waits for the user, not once per record.
    ZapiszStatystykiPozniej();
    TWoxList::ListChanged();
    zmiana();
}

void TBazaX1::FreeAll()
{
    // Releasing the objects from memory is no change of the file: the statistics keep the
    // records the file holds.
    ZapiszCzekajaceStatystyki();
    TWoxList::FreeAll();
    nowaWersja();
    czekajaceStatystyki().remove(this);
    for (TPlikDodatkowy& e : extra_) {
        if (!e.Baza)
            continue;
        e.Baza->FreeAll();
        delete e.Baza;
        e.Baza = nullptr;
    }
}

void TBazaX1::Administruj(const QString&)
{
    if (!WczytajJesliTrzeba())
        return;
    if (StoreServices().AdministrujBaza)
        StoreServices().AdministrujBaza(*this);
    GetBazaInfo();
}

TWoxBazaInfo* TBazaX1::GetBazaInfo()
{
    if (!info_)
        info_ = std::make_unique<TWoxBazaInfo>(this);
    return info_.get();
}

int TBazaX1::NieUsunietych() const
{
    int n = 0;
    for (T_WoxBaseObject* o : items_)
        if (o && o->InheritsFrom(TWoxObject::StaticClass()) && !o->GetUsuniety())
            ++n;
    return n;
}

int TBazaX1::BylyZipowane() const
{
    int n = 0;
    for (T_WoxBaseObject* o : items_)
        if (const auto* g = dynamic_cast<const TwoxGenericItem*>(o))
            n += g->RozwinietychTekstow();
    return n;
}

qint64 TBazaX1::ZyskNaZIP() const
{
    qint64 n = 0;
    for (T_WoxBaseObject* o : items_)
        if (const auto* g = dynamic_cast<const TwoxGenericItem*>(o))
            n += g->PrzyrostRozwinietych();
    return n;
}

qint32 TBazaX1::WersjaBazyP() const { return wczytano_ && info_ ? naglowek_.WersjaBazy : 0; }
TDateTime TBazaX1::DataBudowyP() const { return wczytano_ && info_ ? naglowek_.DataBudowy : 0; }
qint32 TBazaX1::KompilacjaProgramuP() const { return wczytano_ && info_ ? naglowek_.KompilacjaProgramu : 0; }
QString TBazaX1::WersjaProgramuP() const { return wczytano_ && info_ ? naglowek_.WersjaProgramu : QString(); }
QString TBazaX1::NazwaProgramuP() const { return wczytano_ && info_ ? naglowek_.NazwaProgramu : QString(); }
QString TBazaX1::WersjaWindowsP() const { return wczytano_ && info_ ? naglowek_.WersjaWindows : QString(); }
qint32 TBazaX1::KompilacjaWindowsP() const { return wczytano_ && info_ ? naglowek_.KompilacjaWindows : 0; }
QString TBazaX1::StanowiskoP() const { return wczytano_ && info_ ? naglowek_.Stanowisko : QString(); }

// ---- Extra files ----

TBazaX1* DodajPlikBazy(TBazaX1* store, const QString& fileName, int tag)
{
    if (!store)
        return nullptr;
    TBazaX1* extra = TBazaX1::Create(0, store, true, fileName);
    store->extra_.append({extra, tag});
    return extra;
}

TBazaX1* DodajPlikBazyZ(TBazaX1* store, int tag, const WoxValues& parts)
{
    return DodajPlikBazy(store, JoinValues(QString(), parts), tag);
}

void DodajPlikiBazy(TBazaX1* store, const QStringList& fileNames)
{
    for (int i = 0; i < fileNames.size(); ++i) {
        try {
            DodajPlikBazy(store, fileNames[i], 0);
        } catch (const Exception& e) {
            MsgErrorJoin({QStringLiteral("Nie mogę dodać archiwum"), fileNames[i],
                          bazaParen(QString::number(i)), QStringLiteral("do bazy."),
                          bazaCrlf, QStringLiteral("Baza:"), store ? store->GetNazwaWyswietlana() : QString()},
                         &e);
        }
    }
}
