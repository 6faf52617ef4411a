/*
 * Drives the message functions and compares three results: what the message hook received, which
 * box appeared, and which exception left the call. The fixture logs hook calls in a list, while
 * Boxes() hands out prepared answers and remembers the boxes shown. Both records grow from call to
 * call, so a test clears them before counting again. Hooks and flags set inside a test are global
 * and are put back there. The fatal start-up error runs in a child process, because it ends the
 * process it happens in.
 */
#include "CoreFixtures.h"

#include "TestEnv.h"

#include <gtest/gtest.h>

namespace {

struct HookCall {
    QString msg;
    // Kept as a bare address for comparison; the exception belongs to the test that passed it.
    const std::exception* e;
    QString extra;
};

class Messages : public ::testing::Test {
protected:
    void SetUp() override
    {
        Boxes().clear();
        // The lambda writes into this fixture's list, so TearDown has to remove the hook before
        // the fixture is destroyed.
        MsgHook = [this](const QString& m, const std::exception* e, const QString& x) { calls.append({m, e, x}); };
    }
    void TearDown() override { MsgHook = nullptr; }
    QList<HookCall> calls;
};

} // namespace

TEST_F(Messages, DispatcherPassesEveryMessageToTheHookOnce)
{
    const Exception err(QStringLiteral("dysk"));
    // With mkAuto the box kind follows the text and the exception: a question mark gives Question,
    // an exception gives Error, anything else here gives Information. mkError alone is not enough
    // for an error box: "Tekst" is shown as Information without an exception and as Error with
    // one.
    struct Case {
        QString text;
        quint8 kind;
        const std::exception* obj;
        platform::MessageKind shown;
    } cases[] = {
        {QStringLiteral("Czy zapisać?"), mkAuto, nullptr, platform::MessageKind::Question},
        {QStringLiteral("Uwaga ! błąd"), mkAuto, nullptr, platform::MessageKind::Information},
        {QStringLiteral("Zapisano"), mkAuto, &err, platform::MessageKind::Error},
        {QStringLiteral("Zapisano"), mkAuto, nullptr, platform::MessageKind::Information},
        {QStringLiteral("Tekst"), mkError, nullptr, platform::MessageKind::Information},
        {QStringLiteral("Tekst"), mkError, &err, platform::MessageKind::Error},
        {QStringLiteral("Tekst"), mkInfo, nullptr, platform::MessageKind::Information},
    };
    for (const Case& c : cases) {
        calls.clear();
        Boxes().clear();
        MsgBox(c.text, c.kind, c.obj);
        // ASSERT rather than EXPECT, because first() below needs a non-empty list.
        ASSERT_EQ(calls.size(), 1) << c.text.toStdString();
        ASSERT_EQ(Boxes().shown.size(), 1) << c.text.toStdString();
        EXPECT_EQ(Boxes().shown.first().kind, c.shown) << c.text.toStdString();
        EXPECT_EQ(calls.first().e, c.obj);
    }
    // the exclamation text passed the joiner's clean-up once
    calls.clear();
    MsgBox(QStringLiteral("Uwaga  , błąd!"), mkAuto);
    EXPECT_EQ(calls.first().msg, QStringLiteral("Uwaga, błąd!"));

    calls.clear();
    Boxes().clear();
    // An unknown kind such as 7 is still reported to the hook, but shows no box and answers false.
    EXPECT_FALSE(MsgBox(QStringLiteral("nic"), 7));
    EXPECT_EQ(calls.size(), 1);
    EXPECT_TRUE(Boxes().shown.isEmpty());
}

TEST_F(Messages, QuestionsAnswerFromTheBox)
{
    // Answers are used in order: true goes to MsgAsk, false to MsgAskJoin.
    Boxes().answer({true, false});
    EXPECT_TRUE(MsgAsk(QStringLiteral("Usunąć?"), true));
    EXPECT_EQ(Boxes().shown.last().options, 5);
    EXPECT_FALSE(MsgAskJoin({QStringLiteral("Usunąć"), 3, QStringLiteral("pozycje?")}));
    EXPECT_EQ(Boxes().shown.last().text, QStringLiteral("Usunąć 3 pozycje?"));
    EXPECT_EQ(Boxes().shown.last().options, 1);
}

TEST_F(Messages, CancelIsSilentAndCarriesItsText)
{
    try {
        AbortMsg();
    } catch (const EAbort& e) {
        EXPECT_EQ(e.Message(), QStringLiteral("Przerwano!"));
    }
    try {
        // The empty part is skipped together with its separator, so "Brak" and 12 and "pozycji"
        // end up one space apart.
        AbortJoin({QStringLiteral("Brak"), 12, QString(), QStringLiteral("pozycji")});
    } catch (const EAbort& e) {
        EXPECT_EQ(e.Message(), QStringLiteral("Brak 12 pozycji"));
    }
    EXPECT_TRUE(calls.isEmpty());
    EXPECT_TRUE(Boxes().shown.isEmpty());
    EXPECT_NO_THROW(RaiseIf(false, QStringLiteral("x")));
    try {
        RaiseIf(true, QStringLiteral("Błąd"));
        // FAIL() returns from the test, so this line reports a RaiseIf that did not throw.
        FAIL();
    } catch (const EAbort&) {
        FAIL() << "a reported error, not a cancel";
    } catch (const Exception& e) {
        EXPECT_EQ(e.Message(), QStringLiteral("Błąd"));
    }
}

TEST_F(Messages, ErrorAbortJoinLogsShowsAndCancels)
{
    // Supplies the details text expected in the error box; TearDown leaves this hook alone, so the
    // test resets it at its end.
    AppHooks.TechInfoText = [] { return QStringLiteral("wersja 1597"); };
    const Exception cause(QStringLiteral("brak pliku"));
    try {
        // The joined text has to reach both the hook and the EAbort, while the box takes its
        // exception class from the cause.
        MsgErrorAbortJoin({QStringLiteral("Nie mogę otworzyć"), QStringLiteral("a.wox")}, &cause, true);
        FAIL();
    } catch (const EAbort& e) {
        EXPECT_EQ(e.Message(), QStringLiteral("Nie mogę otworzyć a.wox"));
    }
    ASSERT_EQ(calls.size(), 1);
    EXPECT_EQ(calls.first().msg, QStringLiteral("Nie mogę otworzyć a.wox"));
    ASSERT_EQ(Boxes().shown.size(), 1);
    EXPECT_EQ(Boxes().shown.first().kind, platform::MessageKind::Error);
    EXPECT_EQ(Boxes().shown.first().details, QStringLiteral("wersja 1597"));
    EXPECT_EQ(Boxes().shown.first().exceptionClass, QStringLiteral("Exception"));

    // a cancel passed as the cause: logged and cancelled, but no box
    calls.clear();
    Boxes().clear();
    const EAbort cancel;
    // Only the type of the cause differs in kind from the call above: an Exception brought up a
    // box, an EAbort does not.
    EXPECT_THROW(MsgErrorAbort(QStringLiteral("x"), &cancel, true), EAbort);
    EXPECT_EQ(calls.size(), 1);
    EXPECT_TRUE(Boxes().shown.isEmpty());
    // ... while the plain error box still shows it
    MsgBox(QStringLiteral("x"), mkError, &cancel);
    EXPECT_EQ(Boxes().shown.size(), 1);
    AppHooks.TechInfoText = nullptr;
}

TEST_F(Messages, AskOrAbortNeedsTheTickedYes)
{
    Boxes().answer({true});
    EXPECT_TRUE(AskOrAbort(QStringLiteral("Usunąć?"), QStringLiteral("Usuń mimo wszystko.")));
    EXPECT_EQ(Boxes().shown.last().options, 12);
    EXPECT_EQ(Boxes().shown.last().tickCaption, QStringLiteral("Usuń mimo wszystko."));
    EXPECT_EQ(calls.last().extra, QStringLiteral("Usuń mimo wszystko."));
    // A refusal arrives as EAbort instead of a false result, so code after the call runs only on
    // consent.
    Boxes().answer({false});
    EXPECT_THROW(AskOrAbortJoin({QStringLiteral("Usunąć?")}, QStringLiteral("t")), EAbort);
}

TEST(ProgramClosing, FlagOrApplicationEnding)
{
    EXPECT_FALSE(IsProgramClosing());
    // Each source is switched on while the other is off, which shows that either one is enough.
    AppHooks.IsTerminating = [] { return true; };
    EXPECT_TRUE(IsProgramClosing());
    AppHooks.IsTerminating = nullptr;
    ProgramClosing = true;
    EXPECT_TRUE(IsProgramClosing());
    ProgramClosing = false;
}

// Returning 0 is what would give the child away if MsgErrorAbort came back, since the parent test
// accepts any status but 0.
WOX_TEST_CHILD(fatalAtStart)
{
    AppHooks.HasMainWindow = nullptr;
    AppHooks.HasFirstArgument = [] { return false; };
    MsgErrorAbort(QStringLiteral("Nie można otworzyć bazy"), nullptr, false);
    return 0;   // never reached: the process ends above
}

TEST(ProgramClosing, FatalErrorAtStartEndsWithAFailureStatus)
{
    EXPECT_NE(testenv::runChild(QStringLiteral("fatalAtStart"), {}), 0);
}
