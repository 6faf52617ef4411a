/*
 * Checks the program log end to end: messages go in through the dispatcher, the status functions
 * or LogMsg, and come back as tab-separated lines from ReadLogLines or as raw bytes. The fixture
 * pins the clock and the program's name and version, then brackets a test with WoxFilesStart and
 * WoxFilesEnd. Some tests repeat that pair to imitate a second run on the same day. The log, the
 * message boxes, the clock and the hook structures are shared global state, so a test that changes
 * the hooks puts them back itself.
 */
#include "CoreFixtures.h"
#include "MachineTestSupport.h"

#include "core/WoxFiles.h"
#include "core/woxStatus.h"
#include "core/woxSystem.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <functional>
#include <gtest/gtest.h>

using namespace machinetest;

namespace {

class ProgramLog : public ::testing::Test {
protected:
    void SetUp() override
    {
        Boxes().clear();
        // File names and time stamps both come from this clock, which is what lets the tests
        // compare them with fixed texts.
        fixClock(2026, 6, 15, 10, 30);
        LogAppInfo.ProgramName = [] { return QStringLiteral("woxvelto"); };
        LogAppInfo.ProgramVersion = [] { return QStringLiteral("2026.6.1 1597 Biuro"); };
        WoxFilesStart();
    }
    void TearDown() override
    {
        // Must cope with a second call, because the hook test has already ended logging by the
        // time it gets here.
        WoxFilesEnd();
        LogAppInfo = TLogAppInfo();
        platform::Clock::reset();
    }
    QString expectedFile(const QString& date) const
    {
        // No separator is added after CommonDataFolder(), so its result has to end with one. The
        // date is in the form 2026-06-15, after a single space.
        return CommonDataFolder() + QStringLiteral("logi/") + UserAtComputer() + QLatin1Char(' ') + date + QStringLiteral(".log");
    }
    // Lines after the START block of a file with one block.
    static QStringList messageLines(const QString& file) { return ReadLogLines(file).mid(5); }
};

} // namespace

TEST_F(ProgramLog, FirstMessageOfTheDayWritesAnEmptyLineTheStartBlockAndTheMessage)
{
    MsgInfo(QStringLiteral("Zapisano fakturę"));
    const QString file = expectedFile(QStringLiteral("2026-06-15"));
    // The two agree once a message is written. Before that CurrentLogFile() is empty, while
    // LogFileName() gives a path even when no file exists.
    EXPECT_EQ(LogFileName(), file);
    EXPECT_EQ(CurrentLogFile(), file);
    const QStringList lines = ReadLogLines(file);
    // One empty line, four lines of the START block and one message make 6. messageLines() relies
    // on the same layout when it skips 5.
    ASSERT_EQ(lines.size(), 6);
    EXPECT_EQ(lines[0], QString());
    for (int i = 1; i <= 4; ++i)
        EXPECT_TRUE(lines[i].startsWith(QStringLiteral("2026-06-15T10:30:00\t"))) << lines[i].toStdString();
    const QStringList start = lines[1].split(QLatin1Char('\t'));
    EXPECT_EQ(start[1], QStringLiteral("START"));
    EXPECT_TRUE(QFileInfo(start[2]).isAbsolute());
    EXPECT_TRUE(lines[3].contains(QLatin1Char('\t') + UserAtComputer() + QLatin1Char('\t')));
    EXPECT_TRUE(lines[3].contains(QStringLiteral("lokalnie")));
    EXPECT_TRUE(lines[4].endsWith(QStringLiteral("\twoxvelto\t2026.6.1 1597 Biuro")));
    // no empty columns anywhere
    for (const QString& l : lines.mid(1))
        EXPECT_FALSE(l.contains(QStringLiteral("\t\t"))) << l.toStdString();

    const QStringList msg = lines[5].split(QLatin1Char('\t'));
    ASSERT_EQ(msg.size(), 3);
    EXPECT_EQ(msg[0], QStringLiteral("2026-06-15T10:30:00"));
    EXPECT_EQ(msg[1], QStringLiteral("Zapisano fakturę"));
    EXPECT_TRUE(msg[2].contains(QStringLiteral("B")));   // memory in use, as a size text
    // the file is UTF-8 with CR LF, and ReadLogLines reads it back the same way
    EXPECT_TRUE(fileBytes(file).contains("\tZapisano faktur\xc4\x99\t"));
    EXPECT_TRUE(fileBytes(file).contains("\r\n"));
}

TEST_F(ProgramLog, PolishLettersAndCharactersBeyondTheOldCodePageReadBackUnchanged)
{
    // what "Pokaż bieżący log" shows is what was written: paths, names, any letter
    const QStringList written = {QStringLiteral("Otwieram /dane/Zażółć gęślą jaźń/woxvelto.db"),
                                 QStringLiteral("ZAŻÓŁĆ GĘŚLĄ JAŹŃ"), QStringLiteral("Łódź – 7 kB · 3 €"),
                                 QStringLiteral("Kraków → Köln, Ørsted")};
    for (const QString& t : written)
        LogMsg(t);
    // the day's file may already hold earlier runs: the last lines are this test's
    const QStringList lines = ReadLogLines(CurrentLogFile());
    // Guards the subtraction below, which would go negative if lines were missing.
    ASSERT_GE(lines.size(), written.size());
    QStringList read;
    for (const QString& l : lines.mid(lines.size() - written.size()))
        read << l.section(QLatin1Char('\t'), 1, 1);
    EXPECT_EQ(read, written);
}

TEST_F(ProgramLog, EveryMessageOfTheDispatcherLandsInTheLog)
{
    const Exception error(QStringLiteral("Brak dysku"));
    const EAbort cancel(QStringLiteral("Anulowano"));
    // Answers are used in order: true goes to MsgAsk, false to AskOrAbort, whose refusal becomes
    // the expected EAbort.
    Boxes().answer({true, false});
    MsgInfo(QStringLiteral("informacja"));
    MsgAsk(QStringLiteral("Czy zapisać?"));
    MsgErrorJoin({QStringLiteral("błąd"), 12}, &error);
    MsgBox(QStringLiteral("automat"), mkAuto);
    EXPECT_THROW(AskOrAbort(QStringLiteral("Usunąć?"), QStringLiteral("Usuń mimo wszystko."), nullptr), EAbort);
    // TearDown does not restore AppHooks, so the copy has to be put back here or later tests would
    // still see a main window.
    const TAppHooks savedHooks = AppHooks;
    AppHooks.HasMainWindow = [] { return true; };
    EXPECT_THROW(MsgErrorAbortJoin({QStringLiteral("przerwane"), QStringLiteral("zapisywanie")}, &cancel, true), EAbort);
    AppHooks = savedHooks;
    PokazStatus(QStringLiteral("Wczytuję bazę"), true);
    LogJoin({QStringLiteral("kopia"), 3, QStringLiteral("plików")});

    QStringList texts;
    for (const QString& l : messageLines(CurrentLogFile())) {
        // Time and memory are cut off, as memory use varies between runs. The columns left are
        // joined with a bar, so "ERR|Exception|błąd 12" shows three separate columns: marker,
        // exception class and joined text.
        QStringList f = l.split(QLatin1Char('\t'));
        f.removeFirst();   // time stamp
        f.removeLast();    // memory
        texts << f.join(QLatin1Char('|'));
    }
    const QStringList expected = {
        QStringLiteral("informacja"),
        QStringLiteral("Czy zapisać?"),
        QStringLiteral("ERR|Exception|błąd 12"),
        QStringLiteral("automat"),
        QStringLiteral("Usunąć?|Usuń mimo wszystko."),
        QStringLiteral("ERR|EAbort|przerwane zapisywanie"),
        QStringLiteral("Wczytuję bazę"),
        QStringLiteral("kopia 3 plików"),
    };
    // Comparing whole lists also catches a wrong order, a duplicate or an extra line.
    EXPECT_EQ(texts, expected);
}

TEST_F(ProgramLog, LineBreaksAndMarkupAreFlattenedAndEmptyPartsLeaveNoColumn)
{
    // The CR LF pair turns into one space, not two, and the tags go while their content stays.
    LogMsg(QStringLiteral("pierwsza\r\ndruga <b>gruba</b>"), nullptr, QString());
    LogMsg(QString(), nullptr, QString());
    const QStringList lines = messageLines(CurrentLogFile());
    ASSERT_EQ(lines.size(), 2);
    EXPECT_EQ(lines[0].section(QLatin1Char('\t'), 1, 1), QStringLiteral("pierwsza druga gruba"));
    EXPECT_EQ(lines[1].count(QLatin1Char('\t')), 1);   // time stamp and memory only
}

TEST_F(ProgramLog, ASecondRunOfTheDayAddsAnotherStartBlockToTheSameFile)
{
    LogMsg(QStringLiteral("pierwszy"));
    const QString file = CurrentLogFile();
    // Ending and starting with the clock unchanged gives the second run the same file name.
    WoxFilesEnd();
    WoxFilesStart();
    LogMsg(QStringLiteral("drugi"));
    EXPECT_EQ(CurrentLogFile(), file);
    const QStringList lines = ReadLogLines(file);
    // Two blocks of 6 lines: the second has its empty line at index 6, START at 7 and its message
    // at 11.
    ASSERT_EQ(lines.size(), 12);
    EXPECT_EQ(lines[6], QString());
    EXPECT_EQ(lines[7].section(QLatin1Char('\t'), 1, 1), QStringLiteral("START"));
    EXPECT_TRUE(lines[11].contains(QStringLiteral("\tdrugi\t")));
}

TEST_F(ProgramLog, ARunPastMidnightKeepsItsFileUntilTheFileIsGone)
{
    LogMsg(QStringLiteral("wieczorem"));
    const QString first = CurrentLogFile();
    fixClock(2026, 6, 16, 0, 5);
    LogMsg(QStringLiteral("po północy"));
    EXPECT_EQ(CurrentLogFile(), first);
    // The 6 lines of the first block plus one message: passing midnight adds no new START block.
    EXPECT_EQ(ReadLogLines(first).size(), 7);

    // With the old file gone, the next message moves to the file of the new date and opens it with
    // a full START block.
    QFile::remove(first);
    LogMsg(QStringLiteral("nowy dzień"));
    EXPECT_EQ(CurrentLogFile(), expectedFile(QStringLiteral("2026-06-16")));
    const QStringList lines = ReadLogLines(CurrentLogFile());
    ASSERT_EQ(lines.size(), 6);
    EXPECT_EQ(lines[1].section(QLatin1Char('\t'), 1, 1), QStringLiteral("START"));
}

// A log that cannot be written is told once, in one box naming the file, and later messages
// bring no more boxes until the day's file changes.
TEST_F(ProgramLog, AFailedAppendIsShownOnceAndDoesNotLogItself)
{
    // spoil makes the given log path unwritable and mend undoes it, so the cases can run one after
    // another in the same folder.
    struct Case {
        const char* name;
        std::function<void(const QString& file)> spoil;
        std::function<void(const QString& file)> mend;
    };
    const Case cases[] = {
        {"a folder in place of today's file",
         [](const QString& f) { QFile::remove(f); QDir().mkpath(f); },
         [](const QString& f) { QDir(f).removeRecursively(); }},
        {"a file in place of the log folder",
         [](const QString& f) {
             // The folder is replaced by an empty file of the same name, so no path below it can
             // be opened. plik closes when the lambda returns.
             const QString folder = QFileInfo(f).path();
             QDir(folder).removeRecursively();
             QFile plik(folder);
             ASSERT_TRUE(plik.open(QIODevice::WriteOnly));
         },
         [](const QString& f) { QFile::remove(QFileInfo(f).path()); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A good write comes first, because CurrentLogFile() has no path to spoil until something
        // is logged.
        LogMsg(QStringLiteral("pierwszy"));
        const QString file = CurrentLogFile();
        c.spoil(file);
        // The restart makes the four messages below a new run that meets the damaged path from its
        // first line.
        WoxFilesEnd();
        WoxFilesStart();
        Boxes().clear();
        for (int i = 0; i < 4; ++i)
            LogMsg(QStringLiteral("kolejny %1").arg(i));
        // Four failed messages, one box: the failure is neither repeated nor reported through the
        // log again.
        ASSERT_EQ(Boxes().shown.size(), 1);
        EXPECT_TRUE(Boxes().shown[0].text.startsWith(QStringLiteral("Nie udało się otworzyć logu programu. To poważny problem.")))
            << Boxes().shown[0].text.toStdString();
        EXPECT_TRUE(Boxes().shown[0].text.contains(file));

        // the next day's file is tried again
        c.mend(file);
        // The new date changes the file name, which ends the silence after the failure. Mending
        // has to come first, or the second case would still block the folder.
        fixClock(2026, 6, 16, 8, 0);
        Boxes().clear();
        LogMsg(QStringLiteral("nowy dzień"));
        EXPECT_TRUE(Boxes().shown.isEmpty());
        EXPECT_EQ(CurrentLogFile(), expectedFile(QStringLiteral("2026-06-16")));
        EXPECT_TRUE(ReadLogLines(CurrentLogFile()).join(QLatin1Char('\n')).contains(QStringLiteral("nowy dzień")));
        // Clears the next day's file and returns to the first date, so the following case starts
        // from the same state.
        QFile::remove(CurrentLogFile());
        fixClock(2026, 6, 15, 10, 30);
        WoxFilesEnd();
        WoxFilesStart();
    }
}

TEST_F(ProgramLog, TheHookIsInstalledAtStartAndRemovedAtTheEnd)
{
    EXPECT_TRUE(bool(MsgHook));
    WoxFilesEnd();
    EXPECT_FALSE(bool(MsgHook));
    MsgInfo(QStringLiteral("po końcu"));
    // Tests for the file itself, so it holds only if no earlier run left one for this date.
    EXPECT_FALSE(QFileInfo::exists(LogFileName()));
}

TEST_F(ProgramLog, StatusTextsReachTheBarAndTheLogOnlyWhenAsked)
{
    QStringList captions;
    int hidden = 0;
    PokazStatus(QStringLiteral("bez paska"), false);
    EXPECT_TRUE(CurrentLogFile().isEmpty());   // nothing logged, nothing drawn

    // These lambdas hold references to the locals above, so StatusHooks must be reset before the
    // test returns.
    StatusHooks.HasStatusBar = [] { return true; };
    StatusHooks.SetCaption = [&](const QString& s) { captions << s; };
    StatusHooks.UkryjPostep = [&] { ++hidden; };
    PokazStatusJoin({QStringLiteral("Liczę"), 3, QStringLiteral("pozycje")});
    EXPECT_EQ(captions, QStringList{QStringLiteral("Liczę 3 pozycje")});
    EXPECT_EQ(TaskbarProgressState(), tbpIndeterminate);

    PokazStatus(QString(), true);   // a clear: no log line even when asked
    PokazStatusJoin({QString(), QString()});
    // One hide for the empty text and one for two empty parts, which join to an empty text and not
    // to a lone space.
    EXPECT_EQ(hidden, 2);
    EXPECT_EQ(TaskbarProgressState(), tbpNoProgress);
    EXPECT_TRUE(CurrentLogFile().isEmpty());
    StatusHooks = TStatusHooks();
}
