/*
 * Checks that programs are run without a shell and that a program must be given by its full path.
 */
#include "platform/Processes.h"

#include "TestEnv.h"

#include <QFile>
#include <gtest/gtest.h>

TEST(Processes, ArgumentsPassUnchangedAndRelativeProgramsAreRefused)
{
    const QString echo = platform::findProgram("printf");
    ASSERT_FALSE(echo.isEmpty());
    // A shell would split at the semicolon and run id; here printf receives both texts as typed.
    const auto r = platform::runProgram(echo, {"%s|%s", "a b; rm -rf /tmp/x", "$(id)"});
    ASSERT_TRUE(r.started);
    EXPECT_EQ(r.exitCode, 0);
    EXPECT_EQ(r.output, QByteArray("a b; rm -rf /tmp/x|$(id)"));

    QString err;
    EXPECT_FALSE(platform::startDetached("printf", {}, &err));
    EXPECT_FALSE(err.isEmpty());
    EXPECT_FALSE(platform::runProgram(testenv::root() + "/brak-programu", {}).started);
}
