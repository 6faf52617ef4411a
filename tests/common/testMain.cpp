// The main of every test executable: isolates the process, starts Qt offscreen and answers
// message boxes from a script.
#include "PgCluster.h"
#include "ScriptedMessages.h"
#include "TestEnv.h"
#include "platform/Clock.h"

#include <QApplication>
#include <QProcessEnvironment>
#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace {

class FreshRootPerTest : public testing::EmptyTestEventListener {
    void OnTestStart(const testing::TestInfo&) override
    {
        testenv::startTest();
        // Each test meets the platform as a fresh process would: the system clock, nothing
        // shown, no answers left over, and the scripted box registered, not one a test put in.
        platform::Clock::reset();
        ScriptedMessages::instance().clear();
        platform::setMessageUi(&ScriptedMessages::instance());
        environment = QProcessEnvironment::systemEnvironment();
    }
    // A variable a test set (the program folder, a data root) would reach the next test and
    // every child it starts: the environment goes back to what the test found.
    void OnTestEnd(const testing::TestInfo&) override
    {
        const QProcessEnvironment now = QProcessEnvironment::systemEnvironment();
        for (const QString& name : now.keys())
            if (!environment.contains(name))
                qunsetenv(name.toLocal8Bit().constData());
        for (const QString& name : environment.keys())
            if (now.value(name) != environment.value(name) || !now.contains(name))
                qputenv(name.toLocal8Bit().constData(), environment.value(name).toLocal8Bit());
    }

    QProcessEnvironment environment;
};

} // namespace

int main(int argc, char** argv)
{
    testenv::setUpProcess();
    // The browser engine is a module loaded when the first control is made, after the
    // application object exists: what the engine sets itself when it is linked is set here,
    // before it, as the program's own start does.
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    int rc = 0;
    {
        QApplication app(argc, argv);
        platform::setMessageUi(&ScriptedMessages::instance());
        bool child = false;
        rc = testenv::runChildRoleIfAsked(argc, argv, &child);
        if (!child) {
            testing::InitGoogleMock(&argc, argv);
            testing::UnitTest::GetInstance()->listeners().Append(new FreshRootPerTest);
            rc = RUN_ALL_TESTS();
        }
        platform::setMessageUi(nullptr);
        testpg::zatrzymaj();
    }
    testenv::tearDownProcess();
    return rc;
}
