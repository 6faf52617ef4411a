/*
 * Pins the EU and ISO country lists, held as "code=name" lines, and the lookups over codes and
 * names. Greece stands as EL in the EU list but as GR in the ISO one, so the same code passes one
 * lookup and fails the other.
 */
#include "registers/algoKraje.h"

#include <gtest/gtest.h>

TEST(Kraje, Lists)
{
    ASSERT_EQ(KrajeUE().size(), 28);
    EXPECT_EQ(KrajeUE().at(10), QStringLiteral("EL=GRECJA"));
    ASSERT_EQ(KrajeISO().size(), 249);
    EXPECT_EQ(KrajeISO().first(), QStringLiteral("AD=Andora"));
    EXPECT_EQ(KrajeISO().last(), QStringLiteral("ZW=Zimbabwe"));
    for (const char* line : {"AT=Austria", "CZ=Czechy", "DE=Niemcy", "GB=Wielka Brytania", "GR=Grecja",
                             "MK=Macedonia", "PL=Polska", "SZ=Eswatini", "US=Stany Zjednoczone"})
        EXPECT_TRUE(KrajeISO().contains(QString::fromUtf8(line))) << line;
}

TEST(Kraje, Lookups)
{
    EXPECT_TRUE(JestKodemKrajuISO(QStringLiteral("PL")));
    EXPECT_TRUE(JestKodemKrajuISO(QStringLiteral("pl")));
    EXPECT_FALSE(JestKodemKrajuISO(QStringLiteral("EL")));
    EXPECT_FALSE(JestKodemKrajuISO(QStringLiteral("XI")));
    EXPECT_FALSE(JestKodemKrajuISO(QStringLiteral("Polska")));
    EXPECT_FALSE(JestKodemKrajuISO(QString()));
    EXPECT_TRUE(JestKodemKrajuUE(QStringLiteral("el")));
    // code keeps its value between the two calls, so "Niemcy" after "PL" proves that a name
    // without Poland in it is copied out as it stands.
    QString code;
    KodKrajuPolska(QStringLiteral("Rzeczpospolita POLSKA"), code);
    EXPECT_EQ(code, QStringLiteral("PL"));
    KodKrajuPolska(QStringLiteral("Niemcy"), code);
    EXPECT_EQ(code, QStringLiteral("Niemcy"));
}
