// The start password is kept as a salted hash in the user's config folder; an old scrambled
// value beside the program is accepted once, moved there as a hash and removed.
#include "ShellFixtures.h"

#include "core/woxIni.h"
#include "core/woxZnaki.h"
#include "platform/Folders.h"
#include "shell/woxAplikacja.h"
#include "shell/woxHasloProgramu.h"

#include <QFile>

TEST_F(ShellTest, StartPasswordIsKeptAsAHash)
{
    EXPECT_FALSE(JestHasloProgramu());
    EXPECT_TRUE(PlikHaslaProgramu().startsWith(platform::Folders::configFolder()));
    EXPECT_TRUE(SprawdzHasloProgramu(QStringLiteral("cokolwiek")));
    UstawHasloProgramu(QStringLiteral("Otwórz Sezamie"));
    const QString zapisane = IniReadString(PlikHaslaProgramu(), QStringLiteral("velto"), QStringLiteral("Pwd"), QString());
    EXPECT_TRUE(zapisane.startsWith(QStringLiteral("pbkdf2-sha256$")));
    EXPECT_FALSE(zapisane.contains(QStringLiteral("Sezamie")));
    EXPECT_TRUE(ProgramIniReadString(QStringLiteral("velto"), QStringLiteral("Pwd"), QString()).isEmpty())
        << "nothing beside the program";
    EXPECT_EQ(QFile::permissions(PlikHaslaProgramu()) & (QFileDevice::ReadOther | QFileDevice::ReadGroup), QFileDevice::Permissions());
    EXPECT_TRUE(SprawdzHasloProgramu(QStringLiteral("Otwórz Sezamie")));
    EXPECT_FALSE(SprawdzHasloProgramu(QStringLiteral("otwórz sezamie")));
    UstawHasloProgramu(QString());
    EXPECT_FALSE(JestHasloProgramu());
}

TEST_F(ShellTest, AnOldScrambledStartPasswordIsMovedAsItsHash)
{
    ProgramIniWriteString(QStringLiteral("velto"), QStringLiteral("Pwd"), Scramble(QStringLiteral("stare")));
    EXPECT_TRUE(JestHasloProgramu());
    EXPECT_FALSE(SprawdzHasloProgramu(QStringLiteral("inne")));
    EXPECT_TRUE(SprawdzHasloProgramu(QStringLiteral("stare")));
    EXPECT_TRUE(IniReadString(PlikHaslaProgramu(), QStringLiteral("velto"), QStringLiteral("Pwd"), QString())
                    .startsWith(QStringLiteral("pbkdf2-sha256$")));
    EXPECT_TRUE(ProgramIniReadString(QStringLiteral("velto"), QStringLiteral("Pwd"), QString()).isEmpty());
    EXPECT_TRUE(SprawdzHasloProgramu(QStringLiteral("stare")));
    EXPECT_FALSE(SprawdzHasloProgramu(QStringLiteral("STARE")));
}

TEST(HasloProgramu, AttemptMessagesCountDown)
{
    TProbyHasla p;
    EXPECT_EQ(p.ZlaProba(), QStringLiteral("Wprowadzone hasło nie jest prawidłowe.\r\nJeszcze 2 próby"));
    EXPECT_EQ(p.ZlaProba(), QStringLiteral("Wprowadzone hasło nie jest prawidłowe.\r\nJeszcze 1 próba"));
    EXPECT_FALSE(p.Wyczerpane());
    EXPECT_EQ(p.ZlaProba(), QStringLiteral("Wprowadzone hasło nie jest prawidłowe."));
    EXPECT_TRUE(p.Wyczerpane());
}
