/*
 * Drives the date range dialog and the period menu against a clock fixed at Saturday, 12 December
 * 2026, so the expected ranges are constants. The dialog is modal: a test hands its steps to run,
 * which queues them, opens the dialog and returns the chosen range once the dialog has closed. The
 * menu tests work on a TWoxMenuDat directly, and for the "other dates" kind the menu opens the
 * same dialog. The clock, EarliestYear and the recorded messages are shared by the process, so the
 * fixture sets them before a test runs.
 */
#include "ui/woxGetOkres.h"
#include "ui/woxEdit.h"
#include "ui/woxMemo.h"
#include "ui/woxcolorbutton.h"
#include "ui/woxLabel.h"
#include "ui/woxMenuDat.h"

#include "ScriptedMessages.h"
#include "core/woxTypes.h"
#include "platform/Clock.h"

#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QTimer>
#include <gtest/gtest.h>
#include <functional>

namespace {

// Midnight of the given day; a fraction added to it is the time, so + 0.5 means noon.
TDateTime getOkresD(int y, int m, int d) { return EncodeDateTime(y, m, d); }

struct GetOkres : ::testing::Test {
    void SetUp() override
    {
        platform::Clock::setFixed(QDateTime(QDate(2026, 12, 12), QTime(9, 0)));
        EarliestYear = 0;
        ScriptedMessages::instance().clear();
    }
    void TearDown() override
    {
        // The fixed clock is global and would otherwise leak into tests outside this fixture.
        platform::Clock::reset();
        EarliestYear = 0;
    }
    // Runs Wybierz with the dialog driven by steps once it is on screen.
    TOkresWybrany run(bool pelny, TDateTime d1, TDateTime d2, std::function<void(TeWOXGetOkres*)> steps)
    {
        // Must be queued before Wybierz, which blocks until the dialog closes; the zero timer then
        // fires inside the dialog's own event loop.
        QTimer::singleShot(0, [steps] {
            auto* dlg = qobject_cast<TeWOXGetOkres*>(QApplication::activeModalWidget());
            // A failed ASSERT leaves just this lambda, not the test that called run.
            ASSERT_NE(dlg, nullptr);
            steps(dlg);
            // Closes the dialog for steps that leave it open; otherwise Wybierz would never
            // return.
            if (dlg->isVisible())
                dlg->reject();
        });
        TOkresWybrany w;
        TeWOXGetOkres::Wybierz(pelny, w, d1, d2);
        return w;
    }
    static QAction* item(TeWOXGetOkres* dlg, const QString& text)
    {
        // Looks at the menu's top level and compares the full text. Callers use the result at
        // once, so the text must match an entry exactly.
        for (QAction* a : dlg->mOkresy->actions())
            if (a->text() == text)
                return a;
        return nullptr;
    }
};

} // namespace

TEST_F(GetOkres, OpensOnTheCurrentMonthAndConfirms)
{
    // Filled inside the steps because the dialog is closed by the time run returns.
    QString summary, caption;
    const TOkresWybrany w = run(false, 0, 0, [&](TeWOXGetOkres* dlg) {
        summary = dlg->lb->Caption();
        caption = dlg->windowTitle();
        dlg->bOK->click();
    });
    EXPECT_EQ(caption, QStringLiteral("Wybierz daty..."));
    EXPECT_EQ(summary, QStringLiteral("1-12-2026 do 31-12-2026 · 31 dni"));
    EXPECT_TRUE(w.Ok);
    EXPECT_EQ(w.DataOd, getOkresD(2026, 12, 1));
    EXPECT_EQ(w.DataDo, getOkresD(2026, 12, 31));
    // Both end days count: the 1st to the 31st gives 31.
    EXPECT_EQ(w.Dni, 31);
}

TEST_F(GetOkres, ClosingOtherwiseGivesNothing)
{
    // The start is passed as noon and must come back as midnight, so the dialog drops the time of
    // day.
    const TOkresWybrany w = run(false, getOkresD(2026, 3, 1) + 0.5, getOkresD(2026, 3, 9), [](TeWOXGetOkres* dlg) {
        EXPECT_EQ(dlg->Start(), getOkresD(2026, 3, 1));
        dlg->reject();
    });
    EXPECT_FALSE(w.Ok);
    // The dates the dialog was opened with do not reach the result when it is rejected.
    EXPECT_EQ(w.DataOd, 0);
}

TEST_F(GetOkres, WholeMonthIsForcedAndClearedByOtherRanges)
{
    // The flags start with the opposite of what is expected, so steps that never ran would fail
    // the checks.
    bool tickedAtStart = false, enabledAtStart = true, tickedAfter = true;
    TDateTime from = 0, to = 0;
    // With true as first argument, 15 to 20 March widens to 1 to 31 March and the box is ticked
    // and locked. Choosing another range from the menu still clears the tick.
    run(true, getOkresD(2026, 3, 15), getOkresD(2026, 3, 20), [&](TeWOXGetOkres* dlg) {
        tickedAtStart = dlg->cbPelnyMiesiac->Checked();
        enabledAtStart = dlg->cbPelnyMiesiac->isEnabled();
        from = dlg->Start();
        to = dlg->End();
        item(dlg, QStringLiteral("Ostatnie 7 dni"))->trigger();
        tickedAfter = dlg->cbPelnyMiesiac->Checked();
    });
    EXPECT_TRUE(tickedAtStart);
    EXPECT_FALSE(enabledAtStart);
    EXPECT_EQ(from, getOkresD(2026, 3, 1));
    EXPECT_EQ(to, getOkresD(2026, 3, 31));
    EXPECT_FALSE(tickedAfter);
}

TEST_F(GetOkres, TypicalPeriodsAndMonthSteps)
{
    // The steps run in order in one dialog, and an arrow moves on from the range the step before
    // it left: December 2026, then January, February with its 28 days, and back to January. The
    // 365 days count both ends, 13 December 2025 to 12 December 2026, while the current week runs
    // past today to Sunday the 13th.
    struct Step {
        const char* item;   // a menu item, or "<" / ">" for the month arrows
        TDateTime from, to;
    } steps[] = {
        {"Ostatni rok - 365 dni", getOkresD(2025, 12, 13), getOkresD(2026, 12, 12)},
        {"Bieżący tydzień", getOkresD(2026, 12, 7), getOkresD(2026, 12, 13)},
        {"Bieżący kwartał", getOkresD(2026, 10, 1), getOkresD(2026, 12, 31)},
        {"Bieżący rok", getOkresD(2026, 1, 1), getOkresD(2026, 12, 31)},
        {"Bieżący miesiąc", getOkresD(2026, 12, 1), getOkresD(2026, 12, 31)},
        {">", getOkresD(2027, 1, 1), getOkresD(2027, 1, 31)},
        {">", getOkresD(2027, 2, 1), getOkresD(2027, 2, 28)},
        {"<", getOkresD(2027, 1, 1), getOkresD(2027, 1, 31)},
    };
    run(false, 0, 0, [&](TeWOXGetOkres* dlg) {
        for (const Step& s : steps) {
            const QString name = QString::fromUtf8(s.item);
            if (name == QStringLiteral(">"))
                dlg->mNext->Click();
            else if (name == QStringLiteral("<"))
                dlg->mPrev->Click();
            else
                item(dlg, name)->trigger();
            EXPECT_EQ(dlg->Start(), s.from) << s.item;
            EXPECT_EQ(dlg->End(), s.to) << s.item;
        }
    });
}

TEST_F(GetOkres, InvertedRangeIsRefused)
{
    QString summary;
    bool stillOpen = false;
    const TOkresWybrany w = run(false, getOkresD(2026, 5, 10), getOkresD(2026, 5, 1), [&](TeWOXGetOkres* dlg) {
        summary = dlg->lb->Caption();
        dlg->bOK->click();
        // Has to be read here, since run rejects a dialog that is still open after the steps.
        stillOpen = dlg->isVisible();
    });
    EXPECT_EQ(summary, QStringLiteral("zakres nieprawidłowy!"));
    EXPECT_TRUE(stillOpen);
    EXPECT_FALSE(w.Ok);
    ASSERT_FALSE(ScriptedMessages::instance().shown.isEmpty());
    EXPECT_TRUE(ScriptedMessages::instance().shown.last().text.contains(QStringLiteral("Wybierz prawidłowy zakres dat!")));
}

namespace {

// A panel that records what the period menu tells it.
class MenuDatHost : public QWidget, public TwoxPeriodHost {
public:
    // Called on SetPanel as well as on a move, whereas PeriodChanged is not called by SetPanel;
    // that is why refilters is 2 after two moves.
    void UpdatePeriodLabels(TWoxMenuDat& menu) override { labelText = menu.PeriodText(); }
    void PeriodChanged() override { ++refilters; }
    QString labelText;
    int refilters = 0;
};

} // namespace

TEST_F(GetOkres, MenuTakesTheLastAllowedKind)
{
    TWoxMenuDat menu;
    menu.SetTyp(tzMiesiac);   // nothing is allowed yet
    EXPECT_EQ(menu.Typ(), tzRok);
    menu.SetDozwolone({tzMiesiac, tzTydzien});
    // The year is not in the new set, so the menu changes its kind by itself and computes the
    // dates again: Monday the 7th to Sunday the 13th, week 50.
    EXPECT_EQ(menu.Typ(), tzTydzien);
    EXPECT_EQ(menu.D1(), getOkresD(2026, 12, 7));
    EXPECT_EQ(menu.D2(), getOkresD(2026, 12, 13));
    EXPECT_TRUE(menu.KindItem(tzTydzien)->isChecked());
    EXPECT_FALSE(menu.KindItem(tzRok)->isEnabled());
    // Qt shows the part of a menu text after the tab in the shortcut column, so the period lines
    // up on the right.
    EXPECT_EQ(menu.SelectedItem()->text(), QStringLiteral("- wybrany\t50. tydzień 2026"));
    EXPECT_EQ(menu.PreviousItem()->text(), QStringLiteral("« poprzedni\t49. tydzień 2026"));
}

TEST_F(GetOkres, MenuMovesWithinLimitsAndAlwaysAnnounces)
{
    TWoxMenuDat menu;
    MenuDatHost host;
    // The allowed kinds must be set before SetTyp, which does not take a kind outside the set.
    menu.SetDozwolone({tzRok, tzMiesiac, tzWszystko});
    menu.SetTyp(tzRok);
    menu.SetPanel(&host);
    EXPECT_EQ(menu.Panel(), &host);
    EXPECT_EQ(host.labelText, QStringLiteral("rok 2026"));
    int changes = 0, dateChanges = 0;
    // Connected after SetTyp and SetPanel, so the counters see nothing but the two moves.
    menu.OnChange = [&](TWoxMenuDat*) { ++changes; };
    menu.OnDateChange = [&](TWoxMenuDat*, TwoxTypOkresu, TDateTime, TDateTime) { ++dateChanges; };

    menu.Move(+1);
    EXPECT_EQ(menu.D1(), getOkresD(2027, 1, 1));
    EXPECT_FALSE(menu.NextAllowed());
    menu.Move(+1);   // refused, still announced
    EXPECT_EQ(menu.D1(), getOkresD(2027, 1, 1));
    EXPECT_EQ(changes, 2);
    EXPECT_EQ(dateChanges, 2);
    EXPECT_EQ(host.refilters, 2);
    EXPECT_EQ(host.labelText, QStringLiteral("rok 2027"));

    // This kind has no bounds: both dates are 0 and the neighbouring items lose their period text.
    menu.SetTyp(tzWszystko);
    EXPECT_EQ(menu.D1(), 0);
    EXPECT_EQ(menu.D2(), 0);
    EXPECT_EQ(menu.SelectedItem()->text(), QStringLiteral("- wybrany\twszystko"));
    EXPECT_EQ(menu.PreviousItem()->text(), QStringLiteral("« poprzedni"));
    EXPECT_EQ(menu.NextItem()->text(), QStringLiteral("następny »"));

    // a widget that serves no period is refused
    QWidget other;
    menu.SetPanel(&other);
    EXPECT_EQ(menu.Panel(), nullptr);
}

TEST_F(GetOkres, MenuOtherDatesAskEveryTime)
{
    TWoxMenuDat menu;
    menu.SetDozwolone({tzMiesiac, tzInnaData});
    // The two rounds choose different first days, 1 and 2 April, so a menu that reused the first
    // answer instead of asking again would fail the second round.
    for (int round = 0; round < 2; ++round) {
        QTimer::singleShot(0, [round] {
            auto* dlg = qobject_cast<TeWOXGetOkres*>(QApplication::activeModalWidget());
            ASSERT_NE(dlg, nullptr);
            dlg->SetStart(getOkresD(2026, 4, 1 + round));
            dlg->SetEnd(getOkresD(2026, 4, 20));
            dlg->bOK->click();
        });
        menu.KindItemClick(tzInnaData);
        EXPECT_EQ(menu.Typ(), tzInnaData);
        EXPECT_EQ(menu.D1(), getOkresD(2026, 4, 1 + round));
        EXPECT_EQ(menu.D2(), getOkresD(2026, 4, 20));
    }
}
