// Polish spelling: the same words marked as the hunspell program marks with pl_PL, the
// actions of the findings, and the stop for a missing language.
#include "ui/web/woxSpellChecker.h"

#include "ScriptedMessages.h"
#include "TestEnv.h"
#include "WebTestSupport.h"
#include "core/woxDefs.h"
#include "core/woxTypes.h"

#include <QRegularExpression>
#include <QStandardPaths>
#include <gtest/gtest.h>

namespace {

// Owns the findings: Check appends heap objects to the caller's list and the caller deletes them.
// TearDown runs even when SetUp skips the test, so the hook is cleared in that case too.
struct SpellFixture : ::testing::Test {
    QList<TSpellingError*> errors;
    void SetUp() override
    {
        AppHooks.HasMainWindow = [] { return true; };
        // The scripted messages are one shared object, so texts shown in earlier tests are removed
        // first.
        ScriptedMessages::instance().clear();
        if (!TWindowsSpellChecker().PolishSupported())
            GTEST_SKIP() << "no Polish hunspell dictionary installed (hunspell-pl)";
    }
    void TearDown() override
    {
        qDeleteAll(errors);
        AppHooks.HasMainWindow = nullptr;
    }
};

// Start and length of every word hunspell -a marks in one line of text.
QList<QPair<int, int>> hunspellMarks(const QString& line)
{
    const QString out = webtest::runTool(QStringLiteral("hunspell"), {QStringLiteral("-d"), QStringLiteral("pl_PL"),
                                                                      QStringLiteral("-a"), QStringLiteral("-i"),
                                                                      QStringLiteral("utf-8")},
                                         line.toUtf8() + '\n');
    QList<QPair<int, int>> marks;
    // A marked line starts with & when there are suggestions and with # when there are none. In "&
    // bżoza 3 7:" the optional group takes the count 3 and the offset is 7; in "# bżoza 7" there
    // is no count, so 7 is again the offset. Lines for accepted words and the banner do not match.
    static const QRegularExpression re(QStringLiteral("^[&#] (\\S+) (?:\\d+ )?(\\d+)"));
    for (const QString& l : out.split(QLatin1Char('\n'))) {
        const auto m = re.match(l);
        if (m.hasMatch())
            marks << qMakePair(m.captured(2).toInt(), int(m.captured(1).size()));
    }
    return marks;
}

} // namespace

TEST_F(SpellFixture, MarksWhatHunspellMarks)
{
    // The fixture checks the dictionary only. Without the program runTool returns an empty string,
    // so the expected list would be empty and texts with errors would fail for the wrong reason.
    if (QStandardPaths::findExecutable(QStringLiteral("hunspell")).isEmpty())
        GTEST_SKIP() << "the hunspell program is not installed";
    const QStringList texts = {
        QStringLiteral("Ala ma kota. Ksiąszka leży na stole, a bżoza rośnie w lesie."),
        QStringLiteral("Zażółć gęślą jaźń."),
        QStringLiteral("Faktóra zostałą wystawiona przez sprzedawce dnia 5 maja."),
        QStringLiteral("Prosze o przesłanie dokumętów do ksiegowości."),
    };
    TWindowsSpellChecker checker;
    for (const QString& text : texts) {
        // A new list for each text, since Check adds to what it is given and marks of an earlier
        // text would spoil the comparison.
        QList<TSpellingError*> found;
        checker.Check(text, found);
        QList<QPair<int, int>> ours;
        // Start and length are copied into pairs, so the findings can be deleted before the
        // comparison. Order counts as well: both lists have to run from left to right.
        for (const TSpellingError* e : found)
            ours << qMakePair(int(e->StartIndex), int(e->Length));
        qDeleteAll(found);
        EXPECT_EQ(ours, hunspellMarks(text)) << qPrintable(text);
    }
}

TEST_F(SpellFixture, CorrectTextLeavesTheListUnchanged)
{
    TWindowsSpellChecker checker;
    // An entry already in the list must survive a check that finds nothing, as the same pointer;
    // Check neither clears nor rebuilds the list. The fixture deletes it.
    auto* earlier = new TSpellingError;
    errors << earlier;
    checker.Check(QStringLiteral("Zażółć gęślą jaźń."), errors);
    EXPECT_EQ(errors.size(), 1);
    EXPECT_EQ(errors.first(), earlier);
}

TEST_F(SpellFixture, ActionsOfTheFindings)
{
    TWindowsSpellChecker checker;
    // "bżoza" has suggestions to choose from; "dom dom" repeats a word.
    checker.Check(QStringLiteral("Rośnie bżoza. Mój dom dom stoi."), errors);
    // An ASSERT, because the checks below index both findings.
    ASSERT_EQ(errors.size(), 2);
    EXPECT_EQ(errors[0]->StartIndex, 7u);
    EXPECT_EQ(errors[0]->Length, 5u);
    // The number of suggestions for this word depends on the installed dictionary, so both actions
    // are accepted. With a choice of suggestions, Replacement has to be empty, since none of them
    // has been picked.
    EXPECT_TRUE(errors[0]->CorrectiveAction == scaGetSuggestions || errors[0]->CorrectiveAction == scaReplace);
    if (errors[0]->CorrectiveAction == scaGetSuggestions) {
        EXPECT_TRUE(errors[0]->Replacement.isEmpty());
    }
    EXPECT_EQ(errors[1]->CorrectiveAction, scaDelete);
    // "Rośnie " fills positions 0 to 6, so "bżoza" starts at 7; the first "dom" is at 18 and the
    // second at 22. The finding marks the repeated word and leaves the first one alone.
    EXPECT_EQ(errors[1]->StartIndex, 22u);
    EXPECT_EQ(errors[1]->Length, 3u);

    const struct {
        int action;
        const char* text;
    } texts[] = {{scaGetSuggestions, "sugestie"}, {scaReplace, "zamienić"}, {scaDelete, "usunąć"}, {scaNone, "nic nie robić"}};
    for (const auto& t : texts) {
        // Nothing but the action is set, so the text cannot depend on a position or a replacement.
        TSpellingError e;
        e.CorrectiveAction = t.action;
        EXPECT_EQ(SpellingActionText(e), QString::fromUtf8(t.text));
    }
}

TEST_F(SpellFixture, ASureCorrectionIsAReplacement)
{
    TWindowsSpellChecker checker;
    // hunspell offers only "dokumentów": a sure correction; for "Ksiąszka" it offers a choice.
    checker.Check(QStringLiteral("Brak dokumętów. Ksiąszka"), errors);
    ASSERT_EQ(errors.size(), 2);
    EXPECT_EQ(errors[0]->CorrectiveAction, scaReplace);
    EXPECT_EQ(errors[0]->Replacement, QStringLiteral("dokumentów"));
    EXPECT_EQ(errors[1]->CorrectiveAction, scaGetSuggestions);
    EXPECT_TRUE(errors[1]->Replacement.isEmpty());
}

TEST(SpellMissingLanguage, StopsWithTheMessage)
{
    // A plain TEST and not the fixture, which would skip this case on a machine without the
    // dictionary. It therefore sets the hook and clears the messages itself.
    AppHooks.HasMainWindow = [] { return true; };
    ScriptedMessages::instance().clear();
    // The folder list and the environment variable both apply to the whole process, so both are
    // saved here and put back at the end for later tests.
    const QStringList saved = TWindowsSpellChecker::DictionaryFolders;
    const QString env = qEnvironmentVariable("WOX_HUNSPELL_PATH");
    // Both sources have to be emptied before the checker is created: a dictionary found through
    // either would make Polish supported and no message would appear.
    TWindowsSpellChecker::DictionaryFolders = {testenv::makeDir(QStringLiteral("nodict"))};
    qunsetenv("WOX_HUNSPELL_PATH");
    {
        TWindowsSpellChecker checker;
        EXPECT_FALSE(checker.PolishSupported());
        EXPECT_EQ(checker.SupportedLanguages(), QString());
        QList<TSpellingError*> errors;
        // With the language missing, Check shows one message and then throws EAbort, before adding
        // to the list.
        EXPECT_THROW(checker.Check(QStringLiteral("Ala"), errors), EAbort);
        EXPECT_TRUE(errors.isEmpty());
        ASSERT_EQ(ScriptedMessages::instance().shown.size(), 1);
        EXPECT_EQ(ScriptedMessages::instance().shown[0].text, QStringLiteral("Nie ma języka pl-PL"));
    }
    TWindowsSpellChecker::DictionaryFolders = saved;
    // An empty saved value means there was nothing to restore, so the variable stays unset.
    if (!env.isEmpty())
        qputenv("WOX_HUNSPELL_PATH", env.toUtf8());
    AppHooks.HasMainWindow = nullptr;
}
