// Both programs come up offscreen and end cleanly when the session asks them to.
#include "TestEnv.h"
#include "platform/Registry.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QThread>
#include <functional>
#include <gtest/gtest.h>

namespace {

// True once the process catches SIGTERM, i.e. it has come up far enough to end in order.
bool catchesTerm(qint64 pid)
{
    QFile f(QStringLiteral("/proc/%1/status").arg(pid));
    if (!f.open(QIODevice::ReadOnly))
        return false;
    for (const QByteArray& line : f.readAll().split('\n'))
        if (line.startsWith("SigCgt:"))
            return (line.mid(7).trimmed().toULongLong(nullptr, 16) >> (15 - 1)) & 1;
    return false;
}

// The libraries the running process has mapped.
QString mappedFiles(qint64 pid)
{
    QFile f(QStringLiteral("/proc/%1/maps").arg(pid));
    return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
}

void startAndStop(const QString& exe, const QStringList& args, const std::function<void(qint64 pid)>& whileUp = nullptr)
{
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("QT_QPA_PLATFORM", "offscreen");
    p.setProcessEnvironment(env);
    p.start(exe, args);
    ASSERT_TRUE(p.waitForStarted(10000));
    bool up = false;
    for (int i = 0; i < 300 && !up && p.state() == QProcess::Running; ++i) {
        up = catchesTerm(p.processId());
        if (!up)
            p.waitForFinished(100);
    }
    ASSERT_TRUE(up) << "did not come up: " << p.readAllStandardError().toStdString();
    EXPECT_FALSE(p.waitForFinished(500)) << "ended on its own: " << p.readAllStandardError().toStdString();
    if (whileUp && p.state() == QProcess::Running)
        whileUp(p.processId());
    p.terminate();
    ASSERT_TRUE(p.waitForFinished(10000));
    EXPECT_EQ(p.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(p.exitCode(), 0);
}

} // namespace

TEST(Programs, WoxveltoStartsAndQuits)
{
    // the program opens the identity the registry names
    const QString dane = testenv::makeDir("tozsamosci");
    QDir().mkpath(dane + "/Firma");
    QFile dat(dane + "/Firma/tożsamość.dat");
    ASSERT_TRUE(dat.open(QIODevice::WriteOnly));
    dat.close();
    platform::Registry& reg = platform::Registry::currentUser();
    reg.write("Software\\WOX", "FolderTożsamości", platform::Registry::Value::ofString(dane + "/"));
    reg.write("Software\\WOX", "Tożsamość", platform::Registry::Value::ofString("Firma"));
    // the update check at start must not leave the machine: the service is a closed local port
    reg.write("Software\\WOX\\Serwisy", "Serwis producenta", platform::Registry::Value::ofString("https://127.0.0.1:9"));
    startAndStop(WOXVELTO_EXE, {}, [](qint64 pid) {
        // the libraries of the program's modules are loaded when a window first needs them, never by the start
        const QString maps = mappedFiles(pid);
        ASSERT_FALSE(maps.isEmpty());
        for (const char* biblioteka : {"libQt6WebEngine", "libwoxprzegladarka", "libQt6Quick", "libQt6Qml", "libwoxpdf",
                                       "libQt6Pdf", "libwoxplikipdf", "libpoppler", "libqpdf"})
            EXPECT_FALSE(maps.contains(QLatin1String(biblioteka))) << "the start loaded " << biblioteka;
    });
}

TEST(Programs, WoxdbfixOpensTheGivenDatabasePath)
{
    const QString dir = testenv::makeDir("dane firmy");
    startAndStop(WOXDBFIX_EXE, {dir + "/woxvelto.db"});
}
