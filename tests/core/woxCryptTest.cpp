#include "CoreFixtures.h"
#include "core/woxCrypt.h"
#include "platform/Secrets.h"

#include <QSet>
#include <gtest/gtest.h>

TEST(Crypt, AvailabilityIsAskedWithoutLoadingFirst)
{
    ForgetCryptLibLoad();
    EXPECT_FALSE(CryptAvailable(false));
    EXPECT_TRUE(CryptAvailable(true));
    EXPECT_TRUE(CryptAvailable(false));
}

TEST(Crypt, KeysAreRandomAndCiphersOpenOnlyWithTheirKey)
{
    QSet<QString> keys;
    for (int i = 0; i < 20; ++i)
        keys.insert(NewCryptKey());
    EXPECT_EQ(keys.size(), 20);

    const QString key = NewCryptKey();
    const QString other = NewCryptKey();
    for (const QString& password : {QStringLiteral("x"), QStringLiteral("Hasło poczty ąę 123!"), QString(2000, QLatin1Char('p'))}) {
        const QString cipher = EncryptText(password, key);
        ASSERT_FALSE(cipher.isEmpty());
        if (password.size() > 3)
            EXPECT_FALSE(cipher.contains(password));
        EXPECT_NE(cipher, EncryptText(password, key));   // fresh nonce each time
        EXPECT_EQ(DecryptText(cipher, key), password);
        EXPECT_EQ(DecryptText(cipher, other), QString());
        EXPECT_EQ(DecryptText(cipher, QString()), QString());
    }
}

TEST(Crypt, CipherIsSealedForThisUserAndAlteringItBreaksIt)
{
    const QString key = NewCryptKey();
    const QString cipher = EncryptText(QStringLiteral("tajne"), key);
    // sealed with the per-user key: the key stored beside it is not enough
    EXPECT_TRUE(platform::Secrets::isSealed(cipher));
    QString altered = cipher;
    const int at = int(altered.size()) / 2;
    altered[at] = altered[at] == QLatin1Char('A') ? QLatin1Char('B') : QLatin1Char('A');
    EXPECT_EQ(DecryptText(altered, key), QString());
    EXPECT_EQ(DecryptText(QStringLiteral("wox1:AAAA"), key), QString());
}

TEST(Crypt, NothingIsLostSilently)
{
    EXPECT_EQ(EncryptText(QString(), NewCryptKey()), QString());
    // a password without a key would be stored as an empty cipher: refused instead
    EXPECT_THROW(EncryptText(QStringLiteral("hasło"), QString()), Exception);
    // a cipher that would not fit the library's result is refused too
    EXPECT_THROW(EncryptText(QString(30000, QLatin1Char('p')), NewCryptKey()), Exception);
}
