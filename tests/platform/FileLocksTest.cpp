/*
 * Checks that file locks exclude each other within one process and between two, and that the
 * system frees a lock when its holder is killed.
 */
#include "platform/FileLocks.h"

#include "TestEnv.h"

#include <QProcess>
#include <QThread>
#include <csignal>
#include <gtest/gtest.h>

using platform::FileLock;

TEST(FileLocks, TwoHandlesExcludeEachOtherLikeTwoProcesses)
{
    const QString path = testenv::makeDir("locks") + "/stan.process";
    FileLock a(path), b(path);
    ASSERT_TRUE(a.lock(FileLock::Mode::Exclusive, false));
    EXPECT_FALSE(b.lock(FileLock::Mode::Exclusive, false));
    EXPECT_FALSE(b.lock(FileLock::Mode::Shared, false));
    a.unlock();
    EXPECT_TRUE(b.lock(FileLock::Mode::Shared, false));
    EXPECT_TRUE(a.lock(FileLock::Mode::Shared, false));   // readers share
}

// Runs in a child process and holds the lock until it is killed; it has no way to release it by
// itself.
WOX_TEST_CHILD(markerHolder)
{
    FileLock marker(args.value(0));
    if (!marker.lock(FileLock::Mode::Exclusive, false))
        return 2;
    for (;;)
        QThread::msleep(100);
}

TEST(FileLocks, AMarkerHeldByAnotherProcessIsSeenAndFreedWhenItDies)
{
    const QString path = testenv::makeDir("marker") + "/ws.process";
    QProcess p;
    testenv::startChild(p, "markerHolder", {path});
    bool seen = false;
    // Gives the child up to 100 × 50 ms, about 5 seconds, to start and take the lock.
    for (int i = 0; i < 100 && !seen; ++i) {
        seen = FileLock::isHeldElsewhere(path);
        if (!seen)
            QThread::msleep(50);
    }
    EXPECT_TRUE(seen);
    ::kill(pid_t(p.processId()), SIGKILL);
    p.waitForFinished();
    EXPECT_FALSE(FileLock::isHeldElsewhere(path));
}
