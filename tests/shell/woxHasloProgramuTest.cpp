// The start password is kept as a salted hash; an old scrambled value is accepted once and
// replaced.
#include "ShellFixtures.h"

#include "core/woxIni.h"
#include "core/woxZnaki.h"
#include "shell/woxAplikacja.h"
#include "shell/woxHasloProgramu.h"

TEST_F(ShellTest, StartPasswordIsKeptAsAHash)
{
    EXPECT_FALSE(JestHasloProgramu());
    EXPECT_TRUE(ProgramIniFileName().startsWith(programFolder));
    EXPECT_TRUE(SprawdzHasloProgramu(QStringLiteral("cokolwiek")));
    UstawHasloProgramu(QStringLiteral("Otwórz Sezamie"));
    const QString zapisane = ProgramIniReadString(QStringLiteral("velto"), QStringLiteral("Pwd"), QString());
    EXPECT_FALSE(zapisane.contains(QStringLiteral("Sezamie")));
    EXPECT_TRUE(SprawdzHasloProgramu(QStringLiteral("Otwórz Sezamie")));
    EXPECT_FALSE(SprawdzHasloProgramu(QStringLiteral("otwórz sezamie")));
    UstawHasloProgramu(QString());
    EXPECT_FALSE(JestHasloProgramu());
}

TEST_F(ShellTest, AnOldScrambledStartPasswordIsReplacedByItsHash)
{
    ProgramIniWriteString(QStringLiteral("velto"), QStringLiteral("Pwd"), Scramble(QStringLiteral("stare")));
    EXPECT_FALSE(SprawdzHasloProgramu(QStringLiteral("inne")));
    EXPECT_TRUE(SprawdzHasloProgramu(QStringLiteral("stare")));
    EXPECT_TRUE(ProgramIniReadString(QStringLiteral("velto"), QStringLiteral("Pwd"), QString()).startsWith(QStringLiteral("pbkdf2-sha256$")));
    EXPECT_TRUE(SprawdzHasloProgramu(QStringLiteral("stare")));
}
