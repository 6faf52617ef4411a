// Both programs come up offscreen and end cleanly when the session asks them to.
#include "TestEnv.h"

#include <QProcess>
#include <QThread>
#include <gtest/gtest.h>

namespace {

void startAndStop(const QString& exe, const QStringList& args)
{
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("QT_QPA_PLATFORM", "offscreen");
    p.setProcessEnvironment(env);
    p.start(exe, args);
    ASSERT_TRUE(p.waitForStarted(10000));
    EXPECT_FALSE(p.waitForFinished(1500)) << "ended on its own: " << p.readAllStandardError().toStdString();
    p.terminate();
    ASSERT_TRUE(p.waitForFinished(10000));
    EXPECT_EQ(p.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(p.exitCode(), 0);
}

} // namespace

TEST(Programs, WoxveltoStartsAndQuits) { startAndStop(WOXVELTO_EXE, {}); }

TEST(Programs, WoxdbfixOpensTheGivenDatabasePath)
{
    const QString dir = testenv::makeDir("dane firmy");
    startAndStop(WOXDBFIX_EXE, {dir + "/woxvelto.db"});
}
