// A data root holds everything the program writes, including what libraries place in the
// XDG folders by themselves (the browser engine's profile).
#include "platform/Folders.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>
#include <gtest/gtest.h>
#include <unistd.h>

namespace {

class FoldersUnderDataRoot : public ::testing::Test {
protected:
    void SetUp() override
    {
        for (const char* v : kept)
            saved << qgetenv(v);
    }
    void TearDown() override
    {
        for (int i = 0; i < int(std::size(kept)); ++i)
            qputenv(kept[i], saved[i]);
    }
    static constexpr const char* kept[] = {"WOX_DATA_ROOT", "XDG_DATA_HOME", "XDG_CONFIG_HOME", "XDG_CACHE_HOME"};
    QList<QByteArray> saved;
};

TEST_F(FoldersUnderDataRoot, LibrariesFindTheirOwnFoldersUnderTheRoot)
{
    const QString root = QDir::tempPath() + QStringLiteral("/wox-Zażółć gęślą jaźń-") + QString::number(QCoreApplication::applicationPid());
    qputenv("WOX_DATA_ROOT", QFile::encodeName(root));
    platform::Folders::keepLibrariesUnderDataRoot();
    for (const auto loc : {QStandardPaths::AppDataLocation, QStandardPaths::GenericDataLocation, QStandardPaths::GenericConfigLocation,
                           QStandardPaths::GenericCacheLocation, QStandardPaths::CacheLocation}) {
        const QString where = QStandardPaths::writableLocation(loc);
        EXPECT_TRUE(where.startsWith(root + QLatin1Char('/'))) << where.toStdString();
    }
    // the program's own folders stay where they were
    EXPECT_EQ(platform::Folders::userDataFolder(), root + QStringLiteral("/data"));
    EXPECT_EQ(platform::Folders::configFolder(), root + QStringLiteral("/config"));
    QDir(root).removeRecursively();
}

TEST_F(FoldersUnderDataRoot, WithoutARootNothingIsMoved)
{
    qunsetenv("WOX_DATA_ROOT");
    const QByteArray before = qgetenv("XDG_DATA_HOME");
    platform::Folders::keepLibrariesUnderDataRoot();
    EXPECT_EQ(qgetenv("XDG_DATA_HOME"), before);
}

// Files written only to be shown go to a folder of this process alone: made once, closed to
// other users, never a fixed name in the shared temporary folder.
TEST(PrivateTempFolder, IsThisProcessesAloneAndClosedToOthers)
{
    const QString folder = platform::Folders::privateTempFolder();
    ASSERT_FALSE(folder.isEmpty());
    EXPECT_EQ(platform::Folders::privateTempFolder(), folder) << "one folder for the whole run";
    const QFileInfo info(folder);
    EXPECT_TRUE(info.isDir());
    EXPECT_EQ(info.ownerId(), ::geteuid());
    const auto inni = QFileDevice::ReadGroup | QFileDevice::WriteGroup | QFileDevice::ExeGroup | QFileDevice::ReadOther
                      | QFileDevice::WriteOther | QFileDevice::ExeOther;
    EXPECT_EQ(info.permissions() & inni, 0);
    EXPECT_TRUE(folder.startsWith(platform::Folders::tempFolder() + QLatin1Char('/')));
}

} // namespace
