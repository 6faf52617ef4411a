#include "core/woxMD5.h"

#include <gtest/gtest.h>

TEST(MD5, Rfc1321Vectors)
{
    EXPECT_EQ(MD5Tekstu(QString()).toLower(), QStringLiteral("d41d8cd98f00b204e9800998ecf8427e"));
    EXPECT_EQ(MD5Tekstu(QStringLiteral("abc")), QStringLiteral("900150983CD24FB0D6963F7D28E17F72"));
    // Polish letters are digested as their Windows-1250 bytes
    const char ogonek = char(0xB9);   // "ą" in Windows-1250
    EXPECT_EQ(MD5Tekstu(QStringLiteral("ą")), MD5Bufora(&ogonek, 1));
    EXPECT_NE(MD5Tekstu(QStringLiteral("ą")), MD5Bufora(QByteArray("ą").constData(), 2));
}
