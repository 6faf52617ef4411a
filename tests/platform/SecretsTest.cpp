#include "platform/Secrets.h"

#include <QFile>
#include <gtest/gtest.h>

using platform::Secrets;

TEST(Secrets, SealedTextsReadBackAndHideThePlainText)
{
    const QString plain = QStringLiteral("hasło-ŻÓŁW-123");
    const QString a = Secrets::seal(plain);
    const QString b = Secrets::seal(plain);
    EXPECT_TRUE(Secrets::isSealed(a));
    EXPECT_NE(a, b);                       // a fresh IV each time
    EXPECT_FALSE(a.contains("123"));
    EXPECT_EQ(Secrets::unseal(a).value(), plain);
    EXPECT_EQ(Secrets::unseal(QString()).value(), QString());

    // Flip one bit of the cipher text itself: the tag must catch it.
    QByteArray raw = QByteArray::fromBase64(a.mid(5).toLatin1());
    raw[14] = char(raw[14] ^ 0x01);
    EXPECT_FALSE(Secrets::unseal("wox1:" + QString::fromLatin1(raw.toBase64())).has_value());
    EXPECT_FALSE(Secrets::unseal("tekst jawny").has_value());
}

TEST(Secrets, KeyFileIsPrivateToTheUser)
{
    Secrets::seal("x");
    const auto perms = QFile::permissions(Secrets::keyFile());
    EXPECT_TRUE(perms & QFileDevice::ReadOwner);
    EXPECT_FALSE(perms & (QFileDevice::ReadGroup | QFileDevice::ReadOther | QFileDevice::WriteGroup | QFileDevice::WriteOther));
}

TEST(Secrets, PasswordHashesVerifyOnlyTheRightPassword)
{
    const QString h = Secrets::hashPassword("tajne");
    EXPECT_TRUE(h.startsWith("pbkdf2-sha256$"));
    EXPECT_NE(h, Secrets::hashPassword("tajne"));   // salted
    EXPECT_TRUE(Secrets::verifyPassword("tajne", h));
    EXPECT_FALSE(Secrets::verifyPassword("Tajne", h));
    EXPECT_FALSE(Secrets::verifyPassword("tajne", "tajne"));
    EXPECT_FALSE(Secrets::verifyPassword("", ""));
}
