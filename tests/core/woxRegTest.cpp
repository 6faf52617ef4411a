#include "CoreFixtures.h"
#include "core/woxISOdate.h"
#include "core/woxReg.h"

#include <gtest/gtest.h>

namespace {

platform::Registry& regStore() { return platform::Registry::currentUser(); }

TEST(ProgramRegistry, ValuesOfEveryKindRoundTrip)
{
    TwoxReg w(QStringLiteral("Test"));
    EXPECT_EQ(w.CurrentPath(), QStringLiteral("Software\\WOX\\Test"));
    const TDateTime moment = EncodeDateTime(2026, 6, 15, 13, 45, 7);
    w.SetBool(QStringLiteral("b1"), true);
    w.SetBool(QStringLiteral("b0"), false);
    w.SetInteger(QStringLiteral("i"), -123456);
    w.SetString(QStringLiteral("s"), QStringLiteral("Zażółć gęślą jaźń"));
    w.SetDate(QStringLiteral("d"), moment);
    w.SetCurrency(QStringLiteral("c"), Currency::fromUnits(-12345678));   // -1234,5678
    w.SetCurrency(QStringLiteral("c0"), Currency());

    // read back by a new object on a key spelled differently
    TwoxReg r(QStringLiteral("SOFTWARE\\wox\\TEST"));
    EXPECT_TRUE(r.GetBool(QStringLiteral("B1")));
    EXPECT_FALSE(r.GetBool(QStringLiteral("b0")));
    EXPECT_EQ(r.GetInteger(QStringLiteral("i")), -123456);
    EXPECT_EQ(r.GetString(QStringLiteral("s")), QStringLiteral("Zażółć gęślą jaźń"));
    EXPECT_DOUBLE_EQ(r.GetDate(QStringLiteral("d")), moment);
    EXPECT_EQ(r.GetCurrency(QStringLiteral("c")), Currency::fromUnits(-12345678));
    EXPECT_EQ(r.GetCurrency(QStringLiteral("c0")), Currency());

    // the stored forms
    const QString key = QStringLiteral("Software\\WOX\\Test");
    EXPECT_EQ(regStore().read(key, QStringLiteral("b1"))->text, QStringLiteral("1"));
    EXPECT_EQ(regStore().read(key, QStringLiteral("b0"))->text, QStringLiteral("0"));
    EXPECT_EQ(regStore().read(key, QStringLiteral("i"))->type, platform::Registry::Type::Integer);
    EXPECT_EQ(regStore().read(key, QStringLiteral("d"))->text, QStringLiteral("2026-06-15T13:45:07"));
    EXPECT_EQ(regStore().read(key, QStringLiteral("c"))->text, QStringLiteral("-1234.5678"));
    EXPECT_EQ(regStore().read(key, QStringLiteral("c0"))->text, QString());

    // missing values
    EXPECT_FALSE(r.GetBool(QStringLiteral("brak")));
    EXPECT_EQ(r.GetInteger(QStringLiteral("brak")), 0);
    EXPECT_EQ(r.GetString(QStringLiteral("brak")), QString());
    EXPECT_EQ(r.GetDate(QStringLiteral("brak")), 0);
    EXPECT_EQ(r.GetCurrency(QStringLiteral("brak")), Currency());
    // another kind than the one asked for raises
    EXPECT_THROW(r.GetInteger(QStringLiteral("s")), Exception);
    EXPECT_THROW(r.GetString(QStringLiteral("i")), Exception);
}

TEST(ProgramRegistry, BooleanTexts)
{
    TwoxReg w(QStringLiteral("Bools"));
    TwoxSimpleReg plain(QStringLiteral("Software\\WOX\\Bools"));
    const struct {
        const char* text;
        bool expected;
    } cases[] = {{"TRUE", true}, {"True", true}, {"true", true}, {"1", true}, {"0", false},
                 {"yes", false}, {"tak", false}, {"", false}};
    for (const auto& c : cases) {
        w.TwoxSimpleReg::SetString(QStringLiteral("v"), QString::fromLatin1(c.text));
        EXPECT_EQ(w.GetBool(QStringLiteral("v")), c.expected) << c.text;
        EXPECT_EQ(plain.GetBool(QStringLiteral("v")), c.expected) << c.text;
    }
}

TEST(ProgramRegistry, KeysWithABackslashAreOpenedAsGiven)
{
    TwoxReg exact(QStringLiteral("Software\\WOX"));
    EXPECT_EQ(exact.CurrentPath(), QStringLiteral("Software\\WOX"));
    TwoxReg other(QStringLiteral("Software\\Inny\\Klucz"));
    EXPECT_EQ(other.CurrentPath(), QStringLiteral("Software\\Inny\\Klucz"));
    EXPECT_TRUE(TwoxReg::KeyExists(QStringLiteral("software\\inny\\KLUCZ")));
    EXPECT_FALSE(TwoxReg::KeyExists(QStringLiteral("Software\\WOX\\NieMaGo")));
}

TEST(ProgramRegistry, DeleteEmptyRemovesInsteadOfWriting)
{
    TwoxReg w(QStringLiteral("Puste"));
    for (const char* name : {"s", "b", "i", "d", "c"}) {
        w.SetString(QString::fromLatin1(name), QStringLiteral("x"));
    }
    w.SetString(QStringLiteral("s"), QString());   // without DeleteEmpty: written empty
    EXPECT_TRUE(w.ValueExists(QStringLiteral("s")));
    EXPECT_EQ(w.GetString(QStringLiteral("s")), QString());

    w.DeleteEmpty = true;
    w.SetString(QStringLiteral("s"), QString());
    w.SetBool(QStringLiteral("b"), false);
    w.SetInteger(QStringLiteral("i"), 0);
    w.SetDate(QStringLiteral("d"), 0);
    w.SetCurrency(QStringLiteral("c"), Currency());
    for (const char* name : {"s", "b", "i", "d", "c"})
        EXPECT_FALSE(w.ValueExists(QString::fromLatin1(name))) << name;
    w.SetInteger(QStringLiteral("i"), 7);
    EXPECT_EQ(w.GetInteger(QStringLiteral("i")), 7);
}

TEST(ProgramRegistry, GuardAcceptsOnlyKeysInsideTheProgramKey)
{
    const struct {
        const char* key;
        bool accepted;
    } cases[] = {
        {"Software\\WOX\\Firma", true},
        {"SOFTWARE\\wox\\Firma\\Sub", true},
        {"Software\\WOX", false},
        {"Software\\WOX\\", false},
        {"Software\\WOX\\Firma\\", false},
        {"Software\\WOX\\\\Firma", false},
        {"Software\\WOX\\Firma/Sub", false},
        {"\\Software\\WOX\\Firma", false},
        {"Software\\Microsoft\\Windows", false},
        {"", false},
    };
    for (const auto& c : cases) {
        const QString key = QString::fromLatin1(c.key);
        if (c.accepted) {
            EXPECT_TRUE(TwoxReg::CheckProgramKey(key)) << c.key;
        } else {
            try {
                TwoxReg::CheckProgramKey(key);
                ADD_FAILURE() << "accepted " << c.key;
            } catch (const EAbort& e) {
                EXPECT_EQ(e.Message(), QStringLiteral("Przerwano!"));
            }
        }
    }
}

TEST(ProgramRegistry, DeleteKeyKeepsOutsideKeysAndReportsMissingOnes)
{
    TwoxReg(QStringLiteral("Software\\Obcy\\Klucz")).SetString(QStringLiteral("v"), QStringLiteral("1"));
    TwoxReg(QStringLiteral("Kasuj")).SetString(QStringLiteral("v"), QStringLiteral("1"));
    TwoxReg(QStringLiteral("Software\\WOX\\Kasuj\\Pod")).SetInteger(QStringLiteral("n"), 2);

    EXPECT_FALSE(TwoxReg::DeleteKey(QStringLiteral("Software\\WOX\\NieMa\\")));   // missing: no guard
    EXPECT_THROW(TwoxReg::DeleteKey(QStringLiteral("Software\\Obcy\\Klucz")), EAbort);
    EXPECT_THROW(TwoxReg::DeleteKey(QStringLiteral("Software\\WOX")), EAbort);
    EXPECT_THROW(TwoxReg::DeleteKey(QStringLiteral("Software\\WOX\\Kasuj\\")), EAbort);
    EXPECT_THROW(TwoxReg::DeleteKey(QStringLiteral("Software\\WOX\\\\Kasuj")), EAbort);
    EXPECT_TRUE(TwoxReg::KeyExists(QStringLiteral("Software\\Obcy\\Klucz")));
    EXPECT_TRUE(TwoxReg::KeyExists(QStringLiteral("Software\\WOX\\Kasuj\\Pod")));

    EXPECT_TRUE(TwoxReg::DeleteKey(QStringLiteral("software\\wox\\KASUJ")));
    EXPECT_FALSE(TwoxReg::KeyExists(QStringLiteral("Software\\WOX\\Kasuj")));
    EXPECT_FALSE(TwoxReg::KeyExists(QStringLiteral("Software\\WOX\\Kasuj\\Pod")));
}

TEST(ProgramRegistry, MoveKeyMovesTheTreeButNeverOverwrites)
{
    TwoxReg a(QStringLiteral("Zrodlo"));
    a.SetString(QStringLiteral("s"), QStringLiteral("tekst"));
    TwoxReg(QStringLiteral("Software\\WOX\\Zrodlo\\Pod\\Glebiej")).SetInteger(QStringLiteral("n"), 42);
    TwoxReg(QStringLiteral("Zajety")).SetString(QStringLiteral("s"), QStringLiteral("stary"));

    EXPECT_FALSE(TwoxReg::MoveKey(QStringLiteral("Software\\WOX\\Zrodlo"), QStringLiteral("Software\\WOX\\Zajety")));
    EXPECT_EQ(TwoxReg(QStringLiteral("Zajety")).GetString(QStringLiteral("s")), QStringLiteral("stary"));
    EXPECT_EQ(TwoxReg(QStringLiteral("Zrodlo")).GetString(QStringLiteral("s")), QStringLiteral("tekst"));

    EXPECT_FALSE(TwoxReg::MoveKey(QStringLiteral("Software\\WOX\\Brak"), QStringLiteral("Software\\WOX\\Cel")));
    EXPECT_THROW(TwoxReg::MoveKey(QStringLiteral("Software\\WOX"), QStringLiteral("Software\\Cel")), EAbort);

    EXPECT_TRUE(TwoxReg::MoveKey(QStringLiteral("Software\\WOX\\Zrodlo"), QStringLiteral("Software\\WOX\\Cel")));
    EXPECT_FALSE(TwoxReg::KeyExists(QStringLiteral("Software\\WOX\\Zrodlo")));
    EXPECT_EQ(TwoxReg(QStringLiteral("Cel")).GetString(QStringLiteral("s")), QStringLiteral("tekst"));
    EXPECT_EQ(TwoxReg(QStringLiteral("Software\\WOX\\Cel\\Pod\\Glebiej")).GetInteger(QStringLiteral("n")), 42);
}

TEST(ProgramRegistry, YesNoOptions)
{
    EXPECT_TRUE(CzytajOpcjeTakNie(QStringLiteral("OBrazek-Zmiękczaj"), true));
    ZapiszOpcjeTakNie(QStringLiteral("OBrazek-Zmiękczaj"), false);
    EXPECT_FALSE(CzytajOpcjeTakNie(QStringLiteral("obrazek-zmiękczaj"), true));
}

} // namespace
