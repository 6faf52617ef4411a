// Reading aloud: language names of the voices, the Polish voice chosen (the last one), the
// text prepared without markup, and the message when no Polish voice is installed. The real
// engine is asked only to tell whether a Polish voice is there.
#include "printing/woxCzytanie.h"
#include "shell/woxMowa.h"

#include "TestEnv.h"
#include "core/woxDefs.h"

#include <gtest/gtest.h>

namespace {

struct CzytanieGlosy {
    explicit CzytanieGlosy(QList<TGlosMowy> voices)
    {
        ZrodloGlosowMowy = [voices] { return voices; };
    }
    ~CzytanieGlosy() { ZrodloGlosowMowy = nullptr; }
};

} // namespace

TEST(Czytanie, LanguageNamesOfAttributes)
{
    const struct {
        const char* attr;
        const char* name;
    } cases[] = {{"415", "polski"}, {"409", "angielski"}, {"0809", "angielski"}, {"422", "ukraiński"},
                 {"42D", "baskijski"}, {"404", "(4)"}, {"41A", "(26)"}, {"xyz", "(xyz)"}, {"", "()"}};
    for (const auto& c : cases)
        EXPECT_EQ(NazwaJezykaGlosu(QString::fromUtf8(c.attr)), QString::fromUtf8(c.name)) << c.attr;
    EXPECT_EQ(AtrybutJezykaLocale(QLocale::Polish), QStringLiteral("415"));
    EXPECT_EQ(AtrybutJezykaLocale(QLocale::English), QStringLiteral("409"));
    EXPECT_TRUE(AtrybutJezykaLocale(QLocale::Zulu).isEmpty());
}

TEST(Czytanie, VoicesWithoutPolishListedAndSpeakingRaises)
{
    CzytanieGlosy g({{QStringLiteral("Anna"), QLocale(QLocale::German)}, {QStringLiteral("Bob"), QLocale(QLocale::English)}});
    EXPECT_EQ(GlosyDostepne(), (QStringList{QStringLiteral("niemiecki · Anna"), QStringLiteral("angielski · Bob")}));
    EXPECT_FALSE(GlosPolskiDostepny());
    try {
        CzytajNaGlos({QStringLiteral("Dzień dobry")}, false, false, false);
        FAIL() << "no Polish voice must raise";
    } catch (const Exception& e) {
        EXPECT_EQ(e.Message(), BrakGlosuPolskiego());
        EXPECT_TRUE(e.Message().startsWith(QStringLiteral("Nie można nic powiedzieć.")));
        EXPECT_TRUE(e.Message().contains(QStringLiteral("\r\n")));
        EXPECT_TRUE(e.Message().endsWith(QStringLiteral("Głos polski w Windows nie został zainstalowany. Napraw to w ustawieniach Windows.")));
    }
}

TEST(Czytanie, TheLastPolishVoiceIsChosen)
{
    CzytanieGlosy g({{QStringLiteral("Ewa"), QLocale(QLocale::Polish)},
                     {QStringLiteral("Bob"), QLocale(QLocale::English)},
                     {QStringLiteral("Jacek"), QLocale(QLocale::Polish)}});
    EXPECT_EQ(IndeksGlosuPolskiego(), 2);
    EXPECT_TRUE(GlosPolskiDostepny());
    EXPECT_EQ(GlosyDostepne().value(2), QStringLiteral("polski · Jacek"));
}

TEST(Czytanie, TextIsJoinedAndStrippedOfMarkup)
{
    const struct {
        QStringList in;
        QString out;
    } cases[] = {
        {{QStringLiteral("Faktura"), QStringLiteral("FV/1/2026")}, QStringLiteral("Faktura FV/1/2026")},
        {{QStringLiteral("<b>Pogrubione</b>"), QStringLiteral("i zwykłe")}, QStringLiteral("Pogrubione i zwykłe")},
    };
    for (const auto& c : cases)
        EXPECT_EQ(TekstDoCzytania(c.in).simplified(), c.out);
}

// With a speech engine that offers a Polish voice (speech-dispatcher and espeak-ng), the text
// is taken; without one, the message above. The speaking runs in a child process: a speech
// server without a sound device never answers, and that must not hang the whole suite.
WOX_TEST_CHILD(czytanieMowi)
{
    try {
        return CzytajNaGlos({QStringLiteral("Dzień dobry.")}, true, true, false) ? 0 : 1;
    } catch (const Exception& e) {
        return e.Message() == BrakGlosuPolskiego() ? 2 : 3;
    }
}

TEST(Czytanie, TheSystemEngineSpeaksPolishOrSaysWhyNot)
{
    const int rc = testenv::runChild(QStringLiteral("czytanieMowi"), {}, 20000);
    if (rc != 0 && rc != 1 && rc != 2 && rc != 3)
        GTEST_SKIP() << "the speech server did not answer (no sound device?)";
    EXPECT_NE(rc, 3) << "another error than the missing voice";
    EXPECT_NE(rc, 1) << "a Polish voice was found but the engine refused the text";
    if (rc == 2)
        EXPECT_FALSE(GlosPolskiDostepny());
}
