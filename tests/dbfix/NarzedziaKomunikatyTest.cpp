// How the tool shows its messages and what its log records.
#include "DbfixFixtures.h"
#include "tools/dbfix/woxNarzedziaKomunikaty.h"

#include <QDir>
#include <gtest/gtest.h>

TEST(NarzedziaKomunikaty, TextsBecomePlain)
{
    struct Case { const char* in; const char* out; };
    const Case cases[] = {
        {"a|b|c", "a b c"},
        {"!Uwaga", "Uwaga"},
        {"!*%%@tekst", "tekst"},
        {"%tekst", "tekst"},
        {"@!tekst", "!tekst"},
        {"Błąd: Microsoft JET Database Engine", "Błąd: [SQL]"},
        {"jeden\\ndwa", "jeden\r\ndwa"},
        {"C:\\nowy\\n", "C:\\nowy\\n"},
        {"<b>gruby</b> tekst", "gruby tekst"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(TekstKomunikatuNarzedzia(QString::fromUtf8(c.in)), QString::fromUtf8(c.out)) << c.in;
}

TEST(NarzedziaKomunikaty, KindAndCaptionFollowTheText)
{
    ScriptedMessages& sm = ScriptedMessages::instance();
    sm.clear();
    const QString logDir = testenv::makeDir("Logi");
    TNarzedziaLog log(logDir, "woxdbfix", {"/a b/firma.db"});
    TNarzedziaLog::UstawBiezacy(&log);
    TNarzedziaKomunikaty m(&sm, "woxdbfix.exe");
    platform::MessageRequest r;
    r.kind = platform::MessageKind::Information;

    sm.answer({true, false});
    r.text = "Czy na pewno?";
    EXPECT_TRUE(m.show(r)) << "a question mark asks even an information";
    r.text = "Czy na pewno?";
    EXPECT_FALSE(m.show(r));
    r.text = "Uwaga!";
    EXPECT_TRUE(m.show(r));
    r.text = "Zrobione.";
    EXPECT_TRUE(m.show(r));
    sm.answer({false});
    r.text = "Informacja";
    EXPECT_TRUE(m.show(r)) << "a box without a question always answers yes";

    ASSERT_EQ(sm.shown.size(), 5);
    EXPECT_EQ(sm.shown[0].kind, platform::MessageKind::Question);
    EXPECT_EQ(sm.shown[0].caption, "WOX woxdbfix • Pytanie");
    EXPECT_EQ(sm.shown[2].kind, platform::MessageKind::Error);
    EXPECT_EQ(sm.shown[2].caption, "WOX woxdbfix • Uwaga!");
    EXPECT_EQ(sm.shown[3].kind, platform::MessageKind::Information);
    EXPECT_EQ(sm.shown[3].caption, "WOX woxdbfix");

    QFile f(log.PlikLogu());
    ASSERT_TRUE(f.open(QIODevice::ReadOnly)) << log.PlikLogu().toStdString();
    const QString text = QString::fromUtf8(f.readAll());
    EXPECT_TRUE(text.contains(" - woxdbfix /a b/firma.db  - #")) << text.toStdString();
    EXPECT_TRUE(text.contains(" - MSG: Czy na pewno? - TAK\r\n"));
    EXPECT_TRUE(text.contains(" - MSG: Czy na pewno? - nie\r\n"));
    EXPECT_TRUE(text.contains(" - MSG: Zrobione.\r\n")) << "an information is logged as it is shown";
    EXPECT_TRUE(QFileInfo(log.PlikLogu()).fileName().startsWith("WOX-"));
    TNarzedziaLog::UstawBiezacy(nullptr);
}

TEST(NarzedziaKomunikaty, DebugListIsWrittenPastTwentyLines)
{
    const QString logDir = testenv::makeDir("Debug");
    TNarzedziaLog log(logDir, "woxdbfix", {});
    for (int i = 0; i < 20; ++i)
        log.DodajDoDebug(QString("linia %1").arg(i));
    EXPECT_FALSE(QFileInfo::exists(log.PlikDebug()));
    log.DodajDoDebug("linia 20");
    QFile f(log.PlikDebug());
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll().count('\n'), 21);
}
