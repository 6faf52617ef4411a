// A store file the system will not let be written (immutable, no right to write, a read-only
// medium, a full disk, a file-size limit): the save says so as the system reports it, at once,
// without sending the user after other copies of the program; a file really held by another
// program is still reported as busy.
#include "StoreFixtures.h"

#include "platform/FileLocks.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QThread>
#include <cerrno>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <iostream>
#include <linux/capability.h>
#include <linux/fs.h>
#include <sys/ioctl.h>
#include <sys/mount.h>
#include <sys/resource.h>
#include <sys/syscall.h>
#include <sys/types.h>
#include <unistd.h>

namespace {

constexpr int kNieDaSie = 77;   // the child could not set the fault up here

const QString kPlik = QStringLiteral("Faktury zapis.wox");

TStoreRekord* nowyRekordZapisu(const QString& numer)
{
    auto* r = new TStoreRekord(0, nullptr);
    r->SetNumer(numer);
    r->SetModified(false);
    return r;
}

void folderZapisu(const QString& folder)
{
    PrepareStoreProcess();
    StoreServices().FolderTozsamosci = [folder] { return folder; };
}

bool niezmienialny(const QString& path, bool on)
{
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return false;
    int flags = 0;
    bool ok = ::ioctl(fd, FS_IOC_GETFLAGS, &flags) == 0;
    if (ok) {
        flags = on ? (flags | FS_IMMUTABLE_FL) : (flags & ~FS_IMMUTABLE_FL);
        ok = ::ioctl(fd, FS_IOC_SETFLAGS, &flags) == 0;
    }
    ::close(fd);
    return ok;
}

// Root writes any file whatever its mode: the override goes from this process for the case.
bool bezPrawaNadpisania()
{
    __user_cap_header_struct header{_LINUX_CAPABILITY_VERSION_3, 0};
    __user_cap_data_struct data[2]{};
    if (::syscall(SYS_capget, &header, data) != 0)
        return false;
    data[CAP_DAC_OVERRIDE / 32].effective &= ~(1u << (CAP_DAC_OVERRIDE % 32));
    return ::syscall(SYS_capset, &header, data) == 0;
}

// A mount namespace of this process alone: what it mounts goes with it.
bool wlasneMontowania()
{
    return ::unshare(CLONE_NEWNS) == 0 && ::mount("none", "/", nullptr, MS_REC | MS_PRIVATE, nullptr) == 0;
}

void zapiszWynik(const QString& path, const QString& text)
{
    QFile f(path);
    if (f.open(QIODevice::WriteOnly | QIODevice::Truncate))
        f.write(text.toUtf8());
}

// args: folder, fault, result file. Makes the store with one record, sets the fault up, saves
// the record's new version and writes what the user was shown.
WOX_TEST_CHILD(zapis_odmowiony)
{
    QString folder = args.value(0);
    const QString fault = args.value(1);
    const QString wynik = args.value(2);
    if (fault == QLatin1String("brak-miejsca")) {
        // A small file system of its own, filled up below.
        folder += QStringLiteral("maly/");
        if (!wlasneMontowania() || ::mount("tmpfs", QFile::encodeName(folder).constData(), "tmpfs", 0, "size=256k") != 0) {
            zapiszWynik(wynik, QStringLiteral("montowanie tmpfs: ") + QString::fromLocal8Bit(std::strerror(errno)));
            return kNieDaSie;
        }
    }
    folderZapisu(folder);
    const QString path = folder + kPlik;
    auto store = OpenStore(kPlik);
    TStoreRekord* a = nowyRekordZapisu(QStringLiteral("A"));
    store->AddItem(a);
    const QByteArray before = ReadFileBytes(path);

    QString why;
    if (fault == QLatin1String("niezmienialny")) {
        if (!niezmienialny(path, true))
            why = QStringLiteral("chattr +i: ") + QString::fromLocal8Bit(std::strerror(errno));
    } else if (fault == QLatin1String("tylko-odczyt")) {
        if (::chmod(QFile::encodeName(path).constData(), 0444) != 0 || (::geteuid() == 0 && !bezPrawaNadpisania()))
            why = QStringLiteral("chmod 0444: ") + QString::fromLocal8Bit(std::strerror(errno));
    } else if (fault == QLatin1String("nosnik-ro")) {
        const QByteArray f = QFile::encodeName(folder);
        if (!wlasneMontowania() || ::mount(f.constData(), f.constData(), nullptr, MS_BIND, nullptr) != 0 ||
            ::mount(nullptr, f.constData(), nullptr, MS_REMOUNT | MS_BIND | MS_RDONLY, nullptr) != 0)
            why = QStringLiteral("montowanie tylko do odczytu: ") + QString::fromLocal8Bit(std::strerror(errno));
    } else if (fault == QLatin1String("brak-miejsca")) {
        QFile filler(folder + QStringLiteral("wypelnienie"));
        if (filler.open(QIODevice::WriteOnly)) {
            const QByteArray block(4096, 'x');
            while (filler.write(block) == block.size() && filler.flush()) {
            }
        }
    } else if (fault == QLatin1String("limit-rozmiaru")) {
        std::signal(SIGXFSZ, SIG_IGN);
        const rlimit lim{rlim_t(before.size()), RLIM_INFINITY};
        if (::setrlimit(RLIMIT_FSIZE, &lim) != 0)
            why = QStringLiteral("setrlimit: ") + QString::fromLocal8Bit(std::strerror(errno));
    }
    if (!why.isEmpty()) {
        zapiszWynik(wynik, why);
        return kNieDaSie;
    }

    StoreBoxes().clear();
    QElapsedTimer t;
    t.start();
    a->Lock();
    a->SetNumer(QStringLiteral("A2 ") + QString(20000, QLatin1Char('z')));
    a->Unlock();
    const qint64 ms = t.elapsed();
    const bool same = ReadFileBytes(path) == before;

    if (fault == QLatin1String("niezmienialny"))
        niezmienialny(path, false);
    if (fault == QLatin1String("limit-rozmiaru")) {
        const rlimit lim{RLIM_INFINITY, RLIM_INFINITY};
        ::setrlimit(RLIMIT_FSIZE, &lim);
    }
    ::chmod(QFile::encodeName(path).constData(), 0644);
    zapiszWynik(wynik, QStringLiteral("%1\n%2\n").arg(ms).arg(same ? 1 : 0) + ShownTexts());
    store->FreeAll();
    return 0;
}

// args: folder. Holds the store file's write lock until told to let go.
WOX_TEST_CHILD(zapis_trzyma_plik)
{
    const QString folder = args.value(0);
    platform::FileLock lock(folder + kPlik);
    if (!lock.open(false) || !lock.lock(platform::FileLock::Mode::Exclusive, false))
        return 20;
    WriteFileBytes(folder + QStringLiteral("trzymam"), "1");
    for (int i = 0; i < 3000 && !QFile::exists(folder + QStringLiteral("koniec")); ++i)
        QThread::msleep(10);
    return 0;
}

class ZapisOdmowionyTest : public StoreTest {};

struct Odmowa {
    const char* fault;
    int error;
    const char* powod;   // the reason told in Polish
    bool widacPlik;      // the file outlives the child (not on its own file system)
};

TEST_F(ZapisOdmowionyTest, AFileTheSystemWillNotWriteIsToldWithTheSystemsReason)
{
    const Odmowa cases[] = {
        {"niezmienialny", EPERM, "system nie pozwala zmieniać tego pliku (plik jest chroniony przed zmianami)", true},
        {"tylko-odczyt", EACCES, "brak prawa do zapisu tego pliku", true},
        {"nosnik-ro", EROFS, "nośnik jest tylko do odczytu", true},
        {"brak-miejsca", ENOSPC, "brak miejsca na dysku", false},
        {"limit-rozmiaru", EFBIG, "plik osiągnął największy rozmiar dozwolony przez system", true},
    };
    int run = 0;
    for (const Odmowa& c : cases) {
        SCOPED_TRACE(c.fault);
        const QString sub = folder + QString::fromLatin1(c.fault) + QLatin1Char('/');
        ASSERT_TRUE(QDir().mkpath(sub + QStringLiteral("maly")));
        const QString wynik = folder + QString::fromLatin1(c.fault) + QStringLiteral(".txt");
        const int rc = testenv::runChild(QStringLiteral("zapis_odmowiony"), {sub, QString::fromLatin1(c.fault), wynik});
        niezmienialny(sub + kPlik, false);   // whatever became of the child
        const QString out = QString::fromUtf8(ReadFileBytes(wynik));
        if (rc == kNieDaSie) {
            std::cout << "[ POMINIĘTY ] " << c.fault << ": ten system plików nie pozwala na taki błąd (" << out.toStdString()
                      << ")" << std::endl;
            continue;
        }
        ASSERT_EQ(rc, 0) << out;
        ++run;
        const QStringList lines = out.split(QLatin1Char('\n'));
        ASSERT_GE(lines.size(), 3) << out;
        EXPECT_LT(lines[0].toInt(), 2000) << "told at once, not after waiting for a lock";
        EXPECT_EQ(lines[1], QStringLiteral("1")) << "the file keeps its bytes";
        const QString shown = lines.mid(2).join(QLatin1Char('\n'));
        EXPECT_TRUE(shown.contains(QStringLiteral("Ostatnia zmiana nie została zapisana!"))) << shown;
        EXPECT_TRUE(shown.contains(QStringLiteral("Nie można zapisać pliku: ") + QString::fromUtf8(c.powod))) << shown;
        EXPECT_TRUE(shown.contains(QString::fromLocal8Bit(std::strerror(c.error)))) << shown;
        EXPECT_FALSE(shown.contains(QStringLiteral("zajęty przez inny program"))) << shown;
        EXPECT_FALSE(shown.contains(QStringLiteral("Zamknij wszystkie kopie programu"))) << shown;
        if (c.widacPlik) {
            // As the program finds the file again: the version before the refused save.
            folderZapisu(sub);
            auto store = OpenStore(kPlik);
            ASSERT_EQ(store->Count(), 1);
            EXPECT_EQ(static_cast<TStoreRekord*>(store->GetItem(0))->Numer(), QStringLiteral("A"));
            store->FreeAll();
        }
    }
    EXPECT_GT(run, 0) << "no fault could be set up here";
}

// Another program really holds the file: the user is told it is busy, and to close the
// other copies.
TEST_F(ZapisOdmowionyTest, AFileHeldByAnotherProgramIsStillToldAsBusy)
{
    auto store = OpenStore(kPlik);
    TStoreRekord* a = nowyRekordZapisu(QStringLiteral("A"));
    store->AddItem(a);
    QProcess child;
    testenv::startChild(child, QStringLiteral("zapis_trzyma_plik"), {folder});
    for (int i = 0; i < 3000 && !QFile::exists(folder + QStringLiteral("trzymam")); ++i)
        QThread::msleep(10);
    ASSERT_TRUE(QFile::exists(folder + QStringLiteral("trzymam")));
    StoreBoxes().clear();
    a->Lock();
    a->SetNumer(QStringLiteral("A2"));
    a->Unlock();
    WriteFileBytes(folder + QStringLiteral("koniec"), "1");
    child.waitForFinished(30000);
    const QString shown = ShownTexts();
    EXPECT_TRUE(shown.contains(QStringLiteral("Plik jest zajęty przez inny program."))) << shown;
    EXPECT_TRUE(shown.contains(QStringLiteral("Zamknij wszystkie kopie programu i uruchom go ponownie."))) << shown;
    EXPECT_FALSE(shown.contains(QStringLiteral("Nie można zapisać pliku:"))) << shown;
    store->FreeAll();
}

} // namespace
