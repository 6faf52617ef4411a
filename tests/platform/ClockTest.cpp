/*
 * Checks that the program's clock can be fixed, moved on and released, and that the folders it
 * writes to lie under the test's data root.
 */
#include "platform/Clock.h"
#include "platform/Folders.h"

#include "TestEnv.h"

#include <gtest/gtest.h>

TEST(Clock, AFixedClockIsRepeatableAndCanBeMovedOn)
{
    const QDateTime t(QDate(2025, 12, 24), QTime(12, 30));
    platform::Clock::setFixed(t);
    EXPECT_EQ(platform::Clock::now(), t);
    // The step is in milliseconds: 90 000 moves 12:30:00 to 12:31:30.
    platform::Clock::advance(90 * 1000);
    EXPECT_EQ(platform::Clock::now(), t.addSecs(90));
    platform::Clock::reset();
    EXPECT_FALSE(platform::Clock::isFixed());
    // Two separate readings of the time are compared, hence the 2 seconds of slack.
    EXPECT_LE(qAbs(platform::Clock::now().secsTo(QDateTime::currentDateTime())), 2);
}

TEST(Folders, EveryWritableFolderLivesUnderTheDataRoot)
{
    for (const QString& f : {platform::Folders::commonDataFolder(), platform::Folders::userDataFolder(),
                             platform::Folders::configFolder(), platform::Folders::cacheFolder(),
                             platform::Folders::documentsFolder()})
        EXPECT_TRUE(f.startsWith(testenv::root())) << f.toStdString();
    EXPECT_NE(platform::Folders::userDataFolder(), platform::Folders::configFolder());
}
