#pragma once
// Real write faults for the tests of a write that spans several files: a file made immutable
// (every open for writing and every append refused, as by a read-only medium), and a limit of
// file size for the process (an append past it refused with EFBIG, as by a full disk, while
// smaller files still grow). Both undo themselves.
#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QMap>
#include <QString>

#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <linux/fs.h>
#include <sys/ioctl.h>
#include <sys/resource.h>
#include <unistd.h>

class NiezmiennyPlik {
public:
    explicit NiezmiennyPlik(const QString& plik) : plik_(QFile::encodeName(plik)) { ustawiony_ = ustaw(true); }
    ~NiezmiennyPlik()
    {
        if (ustawiony_)
            ustaw(false);
    }
    NiezmiennyPlik(const NiezmiennyPlik&) = delete;
    NiezmiennyPlik& operator=(const NiezmiennyPlik&) = delete;

    // False when the file system (or the user's rights) have no immutable files: the test says so
    // and is skipped.
    bool ustawiony() const { return ustawiony_; }
    int blad() const { return blad_; }

private:
    bool ustaw(bool wlacz)
    {
        const int fd = ::open(plik_.constData(), O_RDONLY | O_CLOEXEC);
        if (fd < 0) {
            blad_ = errno;
            return false;
        }
        int flagi = 0;
        bool ok = ::ioctl(fd, FS_IOC_GETFLAGS, &flagi) == 0;
        if (ok) {
            flagi = wlacz ? (flagi | FS_IMMUTABLE_FL) : (flagi & ~FS_IMMUTABLE_FL);
            ok = ::ioctl(fd, FS_IOC_SETFLAGS, &flagi) == 0;
        }
        if (!ok)
            blad_ = errno;
        ::close(fd);
        return ok;
    }

    QByteArray plik_;
    bool ustawiony_ = false;
    int blad_ = 0;
};

// While it lives, no file of this process grows past `bajtow`; SIGXFSZ is ignored, so the
// write that would cross the limit fails with EFBIG instead of ending the process.
class LimitRozmiaruPlikow {
public:
    explicit LimitRozmiaruPlikow(qint64 bajtow)
    {
        ::getrlimit(RLIMIT_FSIZE, &poprzedni_);
        poprzedniSygnal_ = std::signal(SIGXFSZ, SIG_IGN);
        rlimit nowy = poprzedni_;
        nowy.rlim_cur = rlim_t(bajtow);
        ustawiony_ = ::setrlimit(RLIMIT_FSIZE, &nowy) == 0;
    }
    ~LimitRozmiaruPlikow()
    {
        ::setrlimit(RLIMIT_FSIZE, &poprzedni_);
        std::signal(SIGXFSZ, poprzedniSygnal_);
    }
    LimitRozmiaruPlikow(const LimitRozmiaruPlikow&) = delete;
    LimitRozmiaruPlikow& operator=(const LimitRozmiaruPlikow&) = delete;

    bool ustawiony() const { return ustawiony_; }

private:
    rlimit poprzedni_{};
    void (*poprzedniSygnal_)(int) = SIG_DFL;
    bool ustawiony_ = false;
};

inline QByteArray BajtyPliku(const QString& plik)
{
    QFile f(plik);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// The bytes of every store file of a folder that holds a record, by name: what an action must
// leave as it found. A file that holds none (made empty on its first use) is left out.
inline QMap<QString, QByteArray> BajtyPlikowBaz(const QString& folder)
{
    static constexpr char sygnatura[] = {'\xFF', '\xFF', '\x26', '\x7B'};
    QMap<QString, QByteArray> out;
    for (const QString& name : QDir(folder).entryList({QStringLiteral("*.wox")}, QDir::Files)) {
        const QByteArray bajty = BajtyPliku(QDir(folder).filePath(name));
        if (bajty.contains(QByteArray(sygnatura, 4)))
            out.insert(name, bajty);
    }
    return out;
}
