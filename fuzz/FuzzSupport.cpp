#include "FuzzSupport.h"

#include "core/woxClasses.h"
#include "core/woxDane.h"
#include "core/woxDefs.h"
#include "platform/MessageBoxes.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>

#include <cstdlib>
#include <unistd.h>

namespace {

class QuietMessages : public platform::MessageUi {
public:
    bool show(const platform::MessageRequest&) override { return false; }
};

QString& scratchRoot()
{
    static QString root;
    return root;
}

// /dev/shm when it can be written, else the temporary folder.
QByteArray scratchParent()
{
    if (::access("/dev/shm", W_OK | X_OK) == 0)
        return QByteArrayLiteral("/dev/shm");
    const char* tmp = std::getenv("TMPDIR");
    return tmp && *tmp ? QByteArray(tmp) : QByteArrayLiteral("/tmp");
}

} // namespace

namespace fuzz {

void init()
{
    static bool done = false;
    if (done)
        return;
    done = true;
    // The folders are moved before Qt reads them. The stores a harness opens and writes for
    // every input live in memory where the machine offers a memory-backed folder.
    QByteArray base = scratchParent() + "/woxfuzz-XXXXXX";
    const char* dir = mkdtemp(base.data());
    if (!dir)
        std::abort();
    const QByteArray root(dir);
    const auto under = [&root](const char* sub) { return QByteArray(root + '/' + sub); };
    for (const char* sub : {"home", "config", "data", "cache", "state", "wox", "scratch"})
        QDir().mkpath(QString::fromLatin1(under(sub)));
    setenv("HOME", under("home").constData(), 1);
    setenv("XDG_CONFIG_HOME", under("config").constData(), 1);
    setenv("XDG_DATA_HOME", under("data").constData(), 1);
    setenv("XDG_CACHE_HOME", under("cache").constData(), 1);
    setenv("XDG_STATE_HOME", under("state").constData(), 1);
    setenv("WOX_DATA_ROOT", under("wox").constData(), 1);
    setenv("QT_QPA_PLATFORM", "offscreen", 1);
    scratchRoot() = QString::fromLatin1(under("scratch"));
    static const QString whole = QString::fromLatin1(root);
    std::atexit([] { QDir(whole).removeRecursively(); });
    static int argc = 1;
    static char name[] = "woxfuzz";
    static char* argv[] = {name, nullptr};
    static QCoreApplication app(argc, argv);
    static QuietMessages quiet;
    platform::setMessageUi(&quiet);
    // The readers run as in the started program: a refused file ends the operation with an
    // exception, not the whole process as it does before the main window exists.
    AppHooks.HasMainWindow = [] { return true; };
    ZarejestrujKlaseDane();
}

QString scratch() { return scratchRoot(); }

QString writeScratch(const QString& name, const QByteArray& data)
{
    const QString path = scratch() + QLatin1Char('/') + name;
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate))
        std::abort();
    f.write(data);
    return path;
}

QString freshFolder(const QString& name)
{
    const QString path = scratch() + QLatin1Char('/') + name;
    QDir(path).removeRecursively();
    QDir().mkpath(path);
    return path;
}

} // namespace fuzz
