/*
 * Drives a period filter bar through its public methods, arrows, menu and date dialog, and checks
 * the period, the captions and the number of change events after each step. The fixture fixes
 * today at 12 December 2026 and counts the events, so current periods and announcements can be
 * given as exact values. A bar ignores steps until it is loaded, either by a direct call or by its
 * first showing. After that, a change of kind or a step sets the dates, then the text and arrows
 * follow. Some getters change the period too, so the order of calls in a test matters.
 */
#include "ui/WoxBelkaFiltrujaca.h"
#include "ui/woxcolorbutton.h"

#include "core/woxTypes.h"
#include "platform/Clock.h"
#include "ui/woxGetOkres.h"
#include "ui/woxLabel.h"

#include <QApplication>
#include <QDateEdit>
#include <QElapsedTimer>
#include <QMenu>
#include <QPushButton>
#include <QTimer>
#include <gtest/gtest.h>
#include <functional>

namespace {

TDateTime belkaD(int y, int m, int d) { return EncodeDateTime(y, m, d); }

// Answers the next modal date-range dialog once it is on screen.
void belkaAnswerDialog(std::function<void(TeWOXGetOkres*)> answer)
{
    // The zero timer fires only once an event loop runs, which is the dialog's own loop. This must
    // therefore be called before the action that opens the dialog. The answer is copied into the
    // lambda because this function has returned by then.
    QTimer::singleShot(0, [answer] {
        auto* dlg = qobject_cast<TeWOXGetOkres*>(QApplication::activeModalWidget());
        // A failure here leaves only the lambda, not the test that queued it.
        ASSERT_NE(dlg, nullptr);
        answer(dlg);
    });
}

struct Belka : ::testing::Test {
    void SetUp() override
    {
        // A Saturday in the last quarter. The expected current week, month, quarter and year in
        // the tests are all worked out from this day.
        platform::Clock::setFixed(QDateTime(QDate(2026, 12, 12), QTime(9, 0)));
        EarliestYear = 0;
        bar = std::make_unique<TWoxBelkaFiltrujaca>();
        // The handler writes to a member of the fixture, so the bar is destroyed first in
        // TearDown, while the counter and the fixed clock still exist.
        bar->OnChange = [this](TWoxBelkaFiltrujaca*) { ++changes; };
    }
    void TearDown() override
    {
        bar.reset();
        platform::Clock::reset();
        EarliestYear = 0;
    }
    QStringList menuTexts()
    {
        // The menu is built anew on each call, so positions and enabled states are current.
        // Actions kept from an earlier build should not be used after it.
        bar->RebuildMenu();
        QStringList texts;
        for (QAction* a : bar->Menu()->actions())
            texts << (a->isSeparator() ? QStringLiteral("|") : a->text());
        return texts;
    }
    QAction* menuItem(const QString& text)
    {
        bar->RebuildMenu();
        for (QAction* a : bar->Menu()->actions())
            if (a->text() == text)
                return a;
        // The tests trigger the result without checking it, so the text must match an item
        // exactly, including a tab at its end where there is one.
        return nullptr;
    }
    std::unique_ptr<TWoxBelkaFiltrujaca> bar;
    int changes = 0;
};

} // namespace

TEST_F(Belka, DefaultBarShowsTheCurrentYear)
{
    bar->Loaded();
    EXPECT_EQ(bar->KindLabel()->Caption(), QStringLiteral("rok"));
    EXPECT_EQ(bar->PeriodLabel()->Caption(), QStringLiteral("rok 2026"));
    // This bar is never shown, so the test asks whether the arrow is explicitly hidden; asking
    // whether it is visible would be false in any case.
    EXPECT_FALSE(bar->PreviousArrow()->isHidden());
    EXPECT_EQ(bar->GetDataOd(), belkaD(2026, 1, 1));
    EXPECT_EQ(bar->GetDataDo(), belkaD(2026, 12, 31));
    // kind label, arrows and period text follow one another from the left
    EXPECT_EQ(bar->KindLabel()->x(), 0);
    EXPECT_EQ(bar->PreviousArrow()->x(), bar->KindLabel()->width());
    EXPECT_EQ(bar->PeriodLabel()->x(), bar->NextArrow()->x() + 27);
    EXPECT_EQ(changes, 0);
}

TEST_F(Belka, LoadedPicksTheFirstAllowedKind)
{
    // With year and month switched off, the week is the first kind left. 12 December 2026 falls in
    // the week from Monday the 7th to Sunday the 13th, which is week 50.
    bar->SetAllowRok(false);
    bar->SetAllowMiesiac(false);
    bar->SetAllowTyDzien(true);
    bar->Loaded();
    EXPECT_EQ(bar->TypOkresu(), tzTydzien);
    EXPECT_EQ(bar->GetDataOd(), belkaD(2026, 12, 7));
    EXPECT_EQ(bar->GetDataDo(), belkaD(2026, 12, 13));
    EXPECT_EQ(bar->PeriodLabel()->Caption(), QStringLiteral("50. tydzień 2026"));
}

TEST_F(Belka, ArrowsStopAtTheLimits)
{
    bar->Loaded();
    bar->Next();
    EXPECT_EQ(bar->GetDataOd(), belkaD(2027, 1, 1));
    EXPECT_EQ(changes, 1);
    EXPECT_FALSE(bar->NextArrow()->isEnabled());
    bar->Next();   // refused: no event, dates kept
    EXPECT_EQ(bar->GetDataOd(), belkaD(2027, 1, 1));
    EXPECT_EQ(changes, 1);

    // From 2027 down to 2016 there are 11 steps; the other 9 calls are refused and raise no event,
    // hence 1 + 11 in all.
    for (int i = 0; i < 20; ++i)
        bar->Previous();
    EXPECT_EQ(bar->GetDataOd(), belkaD(2016, 1, 1));
    EXPECT_FALSE(bar->PreviousArrow()->isEnabled());
    EXPECT_EQ(changes, 1 + 11);

    // an own earliest date later than the program's holds the arrows earlier
    bar->SetDataMin(belkaD(2024, 6, 1));
    // Back to the current year first. One step leads to 2025; the next would begin on 1 January
    // 2024, before the earliest date of 1 June, so the remaining four calls do nothing.
    bar->UstawOkresBiezacy(12);
    for (int i = 0; i < 5; ++i)
        bar->Previous();
    EXPECT_EQ(bar->GetDataOd(), belkaD(2025, 1, 1));
}

// Clicked on screen, an arrow that reaches the limit stays disabled after the click.
TEST_F(Belka, ClickedArrowsShowTheirStateAtTheLimit)
{
    bar->show();
    bar->Loaded();
    // The arrow widget itself is clicked instead of calling the step method, because the end of
    // click handling could switch the arrow back on after the step has disabled it.
    bar->NextArrow()->Click();
    EXPECT_EQ(bar->GetDataOd(), belkaD(2027, 1, 1));
    EXPECT_FALSE(bar->NextArrow()->isEnabled());
    EXPECT_TRUE(bar->PreviousArrow()->isEnabled());

    for (int i = 0; i < 11; ++i)
        bar->PreviousArrow()->Click();
    EXPECT_EQ(bar->GetDataOd(), belkaD(2016, 1, 1));
    EXPECT_FALSE(bar->PreviousArrow()->isEnabled());
    EXPECT_TRUE(bar->NextArrow()->isEnabled());
    EXPECT_EQ(changes, 12);
}

// An open menu's step items follow the period: with an own earliest date, stepping back to it
// from the menu leaves "« poprzedni" disabled at once, not offering a step that does nothing.
TEST_F(Belka, OpenMenuStepItemsFollowTheEarliestDate)
{
    bar->SetDataMin(belkaD(2026, 1, 1));
    bar->Loaded();
    bar->SetTypOkresu(tzMiesiac);
    bar->UstawOkres(belkaD(2026, 2, 1), belkaD(2026, 2, 28));
    bar->SetTypOkresu(tzMiesiac);
    ASSERT_EQ(bar->GetDataOd(), belkaD(2026, 2, 1));
    // Built once, and the action found below is kept across the step. A rebuild in between would
    // hide whether the existing item is updated.
    bar->RebuildMenu();
    QAction* poprzedni = nullptr;
    for (QAction* a : bar->Menu()->actions())
        if (a->text() == QStringLiteral("« poprzedni\t"))
            poprzedni = a;
    ASSERT_NE(poprzedni, nullptr);
    ASSERT_TRUE(poprzedni->isEnabled());
    poprzedni->trigger();   // the open menu is not rebuilt between the clicks
    EXPECT_EQ(bar->GetDataOd(), belkaD(2026, 1, 1));
    EXPECT_FALSE(poprzedni->isEnabled());
    EXPECT_FALSE(bar->PreviousArrow()->isEnabled());
    // a year that would begin before the earliest date is no step either
    bar->SetDataMin(belkaD(2026, 6, 1));
    bar->SetTypOkresu(tzRok);
    EXPECT_FALSE(bar->PreviousAllowed());
}

TEST_F(Belka, MonthAndWeekSteps)
{
    bar->Loaded();
    bar->SetTypOkresu(tzMiesiac);
    bar->SetDataOd(belkaD(2026, 1, 1));
    // The end is worked out from the new month and not by moving the old end: January leads to 28
    // February, and April back to 31 March.
    bar->Next();
    EXPECT_EQ(bar->GetDataOd(), belkaD(2026, 2, 1));
    EXPECT_EQ(bar->GetDataDo(), belkaD(2026, 2, 28));
    bar->SetDataOd(belkaD(2026, 4, 1));
    bar->Previous();
    EXPECT_EQ(bar->GetDataDo(), belkaD(2026, 3, 31));

    bar->SetAllowTyDzien(true);
    bar->SetTypOkresu(tzTydzien);
    bar->SetDataOd(belkaD(2026, 12, 24));   // a Thursday: the week runs to Sunday 27th
    EXPECT_EQ(bar->GetDataOd(), belkaD(2026, 12, 21));
    EXPECT_EQ(bar->GetDataDo(), belkaD(2026, 12, 27));
    // The week of 28 December 2026 runs into January, but its Thursday is 31 December, so by ISO
    // numbering it is still week 53 of 2026.
    bar->Next();
    EXPECT_EQ(bar->GetDataOd(), belkaD(2026, 12, 28));
    EXPECT_EQ(bar->GetDataDo(), belkaD(2027, 1, 3));
    EXPECT_EQ(bar->PeriodLabel()->Caption(), QStringLiteral("53. tydzień 2026"));
}

TEST_F(Belka, EverythingHasNoDatesAndNoArrows)
{
    bar->SetAllowWszystko(true);
    bar->Loaded();
    bar->SetTypOkresu(tzWszystko);
    EXPECT_EQ(bar->GetDataOd(), 0);
    EXPECT_EQ(bar->GetDataDo(), 0);
    EXPECT_TRUE(bar->PreviousArrow()->isHidden());
    EXPECT_TRUE(bar->WOkresie(belkaD(1990, 1, 1)));
    EXPECT_EQ(bar->GetOkresTekst(), QStringLiteral("wszystko"));
    EXPECT_EQ(bar->GetNumerOkresu(), 12);
    EXPECT_EQ(bar->GetKodOkresu(), 1);
    // Switching the kind may already have raised events, so the count is taken here and compared,
    // not expected to be zero.
    const int before = changes;
    bar->Previous();
    bar->Next();
    EXPECT_EQ(changes, before);
}

TEST_F(Belka, CurrentPeriodSettings)
{
    bar->Loaded();
    // A negative number means that many months back from today: 12 September to 12 December. The
    // kind becomes chosen dates without a dialog, and two events are raised.
    bar->UstawOkresBiezacy(-3);
    EXPECT_EQ(bar->TypOkresu(), tzInnaData);
    EXPECT_EQ(bar->KindLabel()->Caption(), QStringLiteral("wybrane daty"));
    EXPECT_EQ(bar->GetDataOd(), belkaD(2026, 9, 12));
    EXPECT_EQ(bar->GetDataDo(), belkaD(2026, 12, 12));
    EXPECT_EQ(changes, 2);

    changes = 0;
    // The value 2 selects no period, so the call must leave both the kind and the event count as
    // they were.
    bar->UstawOkresBiezacy(2);
    EXPECT_EQ(changes, 0);
    EXPECT_EQ(bar->TypOkresu(), tzInnaData);

    // December lies in the fourth quarter. The counter was reset before the refused call, so the
    // three events belong to this one.
    bar->UstawOkresBiezacy(3);
    EXPECT_EQ(bar->TypOkresu(), tzKwartal);
    EXPECT_EQ(bar->GetDataOd(), belkaD(2026, 10, 1));
    EXPECT_EQ(bar->GetDataDo(), belkaD(2026, 12, 31));
    EXPECT_EQ(bar->GetOkresTekst(), QStringLiteral("IV kw. 2026"));
    EXPECT_EQ(changes, 3);
}

// Asking for the year turns a week, a day, chosen dates or everything into the whole year of
// the period's start (announced); a month or a quarter keeps its kind. Asking for the month
// turns the bar into that month.
TEST_F(Belka, YearAndMonthGettersTurnTheBarToTheirPeriod)
{
    bar->SetAllowTyDzien(true);
    bar->SetAllowDzien(true);
    bar->SetAllowKwartal(true);
    bar->SetAllowInnaData(true);
    bar->SetAllowWszystko(true);
    bar->Loaded();
    // A zero end means that only the start is set and the bar works out the rest from the kind.
    // The trailing underscore is there because the plain word is a C++ keyword.
    const struct {
        TwoxTypOkresu kind;
        TDateTime od, do_;
        int year;
        TwoxTypOkresu kindAfter;
        TDateTime odAfter, doAfter;
        QString caption;
        int changes;
    } cases[] = {
        // Wednesday 31 December 2025 lies in the week of Monday 29 December 2025
        {tzTydzien, belkaD(2025, 12, 31), 0, 2025, tzRok, belkaD(2025, 1, 1), belkaD(2025, 12, 31), QStringLiteral("rok"), 1},
        {tzDzien, belkaD(2024, 2, 29), 0, 2024, tzRok, belkaD(2024, 1, 1), belkaD(2024, 12, 31), QStringLiteral("rok"), 1},
        {tzInnaData, belkaD(2025, 11, 20), belkaD(2026, 1, 10), 2025, tzRok, belkaD(2025, 1, 1), belkaD(2025, 12, 31),
         QStringLiteral("rok"), 1},
        {tzMiesiac, belkaD(2026, 3, 1), 0, 2026, tzMiesiac, belkaD(2026, 3, 1), belkaD(2026, 3, 31), QStringLiteral("miesiąc"), 0},
        {tzKwartal, belkaD(2026, 4, 1), 0, 2026, tzKwartal, belkaD(2026, 4, 1), belkaD(2026, 6, 30), QStringLiteral("kwartał"), 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.year);
        // Chosen dates go in as a pair. Setting that kind directly would open the modal date
        // dialog, and no answer is queued for it here.
        if (c.kind == tzInnaData)
            bar->UstawOkres(c.od, c.do_);
        else {
            bar->SetTypOkresu(c.kind);
            bar->SetDataOd(c.od);
        }
        ASSERT_EQ(bar->TypOkresu(), c.kind);
        // The events of the set-up are discarded so that only those of the getter count. The
        // getter has to be called before the kind and dates are checked, since it is what changes
        // them.
        changes = 0;
        EXPECT_EQ(bar->GetRok(), c.year);
        EXPECT_EQ(bar->TypOkresu(), c.kindAfter);
        EXPECT_EQ(bar->KindLabel()->Caption(), c.caption);
        EXPECT_EQ(bar->GetDataOd(), c.odAfter);
        EXPECT_EQ(bar->GetDataDo(), c.doAfter);
        EXPECT_EQ(changes, c.changes);
    }

    // everything: the current year (12 December 2026)
    bar->SetTypOkresu(tzWszystko);
    changes = 0;
    EXPECT_EQ(bar->GetRok(), 2026);
    EXPECT_EQ(bar->TypOkresu(), tzRok);
    EXPECT_EQ(bar->GetDataOd(), belkaD(2026, 1, 1));
    EXPECT_EQ(changes, 1);

    // the month: a week of 29 December 2025 to 4 January 2026 turns to December 2025
    bar->SetTypOkresu(tzTydzien);
    bar->SetDataOd(belkaD(2025, 12, 31));
    changes = 0;
    EXPECT_EQ(bar->GetMiesiac(), 12);
    EXPECT_EQ(bar->TypOkresu(), tzMiesiac);
    EXPECT_EQ(bar->KindLabel()->Caption(), QStringLiteral("miesiąc"));
    EXPECT_EQ(bar->GetDataOd(), belkaD(2025, 12, 1));
    EXPECT_EQ(bar->GetDataDo(), belkaD(2025, 12, 31));
    EXPECT_EQ(changes, 1);
    // already a month: nothing changes
    changes = 0;
    EXPECT_EQ(bar->GetMiesiac(), 12);
    EXPECT_EQ(changes, 0);
}

TEST_F(Belka, ChosenRangeStepsByItsLength)
{
    bar->SetAllowInnaData(true);
    bar->Loaded();
    // Gets the bar into chosen dates without the dialog; the two setters then replace the range.
    bar->UstawOkresBiezacy(-1);
    bar->SetDataOd(belkaD(2026, 1, 1));
    bar->SetDataDo(belkaD(2026, 1, 11));
    // 1 to 11 January is 11 days counting both ends, so the next range starts on the 12th and ends
    // on the 22nd. A single day has length 1 and steps by one day.
    bar->Next();
    EXPECT_EQ(bar->GetDataOd(), belkaD(2026, 1, 12));
    EXPECT_EQ(bar->GetDataDo(), belkaD(2026, 1, 22));
    bar->SetDataOd(belkaD(2026, 3, 3));
    bar->SetDataDo(belkaD(2026, 3, 3));
    bar->Previous();
    EXPECT_EQ(bar->GetDataOd(), belkaD(2026, 3, 2));
    EXPECT_EQ(bar->GetDataDo(), belkaD(2026, 3, 2));
}

TEST_F(Belka, MenuOffersAllowedKindsAndSteps)
{
    bar->SetAllowWszystko(true);
    bar->SetAllowTyDzien(true);
    bar->SetAllowInnaData(true);
    bar->Loaded();
    // Turning a year into a month takes the month of the year's start, so the menu shows January
    // 2026 although today is in December.
    bar->SetTypOkresu(tzMiesiac);
    const QStringList texts = menuTexts();
    ASSERT_GE(texts.size(), 10);
    EXPECT_EQ(texts.mid(0, 5), (QStringList{QStringLiteral("- wszystko"), QStringLiteral("rok"), QStringLiteral("miesiąc"),
                                            QStringLiteral("tydzień"), QStringLiteral("- inna data...")}));
    EXPECT_EQ(texts[5], QStringLiteral("|"));
    EXPECT_TRUE(texts[6].endsWith(QStringLiteral("\tstyczeń 2026 od 1-01-2026 do 31-01-2026"))) << texts[6].toStdString();
    EXPECT_EQ(texts[7], QStringLiteral("« poprzedni\t"));
    // The item between the two step items is the jump to the current period, and it is the default
    // one.
    EXPECT_EQ(bar->Menu()->defaultAction(), bar->Menu()->actions()[8]);
    EXPECT_EQ(texts[9], QStringLiteral("następny »\t"));
    EXPECT_TRUE(bar->Menu()->actions()[2]->isChecked());

    // the current kind again: one event, no dates changed; a new kind: two events
    changes = 0;
    menuItem(QStringLiteral("miesiąc"))->trigger();
    EXPECT_EQ(changes, 1);
    EXPECT_EQ(bar->GetDataOd(), belkaD(2026, 1, 1));
    menuItem(QStringLiteral("rok"))->trigger();
    EXPECT_EQ(changes, 3);

    // the jump to the current period
    bar->Previous();
    bar->Previous();
    menuItem(QStringLiteral("2026"))->trigger();
    EXPECT_EQ(bar->GetDataOd(), belkaD(2026, 1, 1));

    bar->SetTypOkresu(tzWszystko);
    EXPECT_EQ(menuTexts().size(), 5);   // the kinds only
}

TEST_F(Belka, OtherDatesOpenTheDialog)
{
    bar->SetAllowInnaData(true);
    bar->Loaded();
    // The answer is queued before the click, because the click does not return until the dialog is
    // closed.
    belkaAnswerDialog([](TeWOXGetOkres* dlg) {
        dlg->SetStart(belkaD(2026, 2, 2));
        dlg->SetEnd(belkaD(2026, 2, 8));
        dlg->bOK->click();
    });
    bar->KindItemClick(tzInnaData);
    EXPECT_EQ(bar->TypOkresu(), tzInnaData);
    EXPECT_EQ(bar->GetDataOd(), belkaD(2026, 2, 2));
    EXPECT_EQ(bar->GetDataDo(), belkaD(2026, 2, 8));
    // The kind is chosen dates, but the range runs from a Monday to a Sunday, so the caption names
    // it as week 6.
    EXPECT_EQ(bar->PeriodLabel()->Caption(), QStringLiteral("6. tydzień 2026"));

    // a cancelled dialog keeps the dates; the kind stays
    bar->SetTypOkresu(tzRok);
    belkaAnswerDialog([](TeWOXGetOkres* dlg) { dlg->reject(); });
    bar->SetTypOkresu(tzInnaData);
    EXPECT_EQ(bar->TypOkresu(), tzInnaData);
    EXPECT_EQ(bar->GetDataOd(), belkaD(2026, 1, 1));
    EXPECT_EQ(bar->GetDataDo(), belkaD(2026, 12, 31));
    // choosing it again while it is the kind opens nothing
    changes = 0;
    // No answer is queued this time, so a dialog opened by mistake would hold up the test here.
    bar->KindItemClick(tzInnaData);
    EXPECT_EQ(changes, 1);
}

TEST_F(Belka, TimerModeGivesOneDelayedEvent)
{
    bar->Loaded();
    bar->SetTimerMode(true);
    // Three steps in a row must be gathered into one event, which comes only after the delay.
    // Meanwhile the kind label shows the waiting picture.
    bar->Next();
    bar->Previous();
    bar->Previous();
    EXPECT_EQ(changes, 0);
    EXPECT_TRUE(bar->DelayRunning());
    EXPECT_EQ(bar->KindLabel()->Glyph(), b_Wait);
    QElapsedTimer clock;
    clock.start();
    // Events are pumped by hand because the delay needs a running event loop. The 3 second limit
    // turns an event that never comes into a failed check instead of an endless loop.
    while (changes == 0 && clock.elapsed() < 3000)
        QApplication::processEvents(QEventLoop::AllEvents, 20);
    EXPECT_EQ(changes, 1);
    EXPECT_GE(clock.elapsed(), 900);
    EXPECT_EQ(bar->KindLabel()->Glyph(), b_Kalendarz);
    EXPECT_FALSE(bar->DelayRunning());
}

TEST_F(Belka, NothingHappensBeforeLoading)
{
    const TDateTime before = bar->GetDataOd();
    // The fixture never loads the bar itself, so here the arrows, a kind choice and the jump to
    // the current period all have to be ignored.
    bar->Next();
    bar->KindItemClick(tzMiesiac);
    bar->CurrentPeriod();
    EXPECT_EQ(bar->GetDataOd(), before);
    EXPECT_EQ(changes, 0);
}

// A bar that its window only shows, without finishing its set-up, is ready on that first show:
// the kind picked from the allowed ones, or the period the window set before, with its arrows
// and text; its arrows then move the period that the window reads.
TEST_F(Belka, AShownBarIsReadyWithoutLoading)
{
    const struct {
        const char* name;
        std::function<void(TWoxBelkaFiltrujaca&)> setUp;
        TwoxTypOkresu kind;
        TDateTime od, do_, nextOd;
        QString text;
    } cases[] = {
        {"defaults", [](TWoxBelkaFiltrujaca&) {}, tzRok, belkaD(2026, 1, 1), belkaD(2026, 12, 31), belkaD(2027, 1, 1),
         QStringLiteral("rok 2026")},
        {"months only",
         [](TWoxBelkaFiltrujaca& b) { b.SetAllowRok(false); },
         tzMiesiac, belkaD(2026, 12, 1), belkaD(2026, 12, 31), belkaD(2027, 1, 1), QString()},
        {"quarter set by the window",
         [](TWoxBelkaFiltrujaca& b) {
             // The year is still allowed and would be picked by default, so this case shows that a
             // period set before the first showing is kept.
             b.SetAllowKwartal(true);
             b.UstawOkresBiezacy(3);
         },
         tzKwartal, belkaD(2026, 10, 1), belkaD(2026, 12, 31), belkaD(2027, 1, 1), QStringLiteral("IV kw. 2026")},
        {"a given month",
         [](TWoxBelkaFiltrujaca& b) { b.UstawOkres(belkaD(2026, 3, 1), belkaD(2026, 3, 31)); },
         tzMiesiac, belkaD(2026, 3, 1), belkaD(2026, 3, 31), belkaD(2026, 4, 1), QString()},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        QWidget okno;
        // The window is the parent and deletes the bar at the end of the loop turn; the bar from
        // the fixture is not used here.
        auto* b = new TWoxBelkaFiltrujaca(&okno);
        int zmiany = 0;
        b->OnChange = [&zmiany](TWoxBelkaFiltrujaca*) { ++zmiany; };
        c.setUp(*b);
        okno.resize(500, 40);
        // Showing the parent window is what makes the bar ready. The load method is deliberately
        // not called, and the set-up function has to run before this line.
        okno.show();
        EXPECT_TRUE(b->IsLoaded());
        EXPECT_EQ(b->TypOkresu(), c.kind);
        EXPECT_EQ(b->KindLabel()->Caption(), TWoxBelkaFiltrujaca::KindCaption(c.kind));
        EXPECT_EQ(b->GetDataOd(), c.od);
        EXPECT_EQ(b->GetDataDo(), c.do_);
        EXPECT_TRUE(b->PreviousArrow()->isVisible());
        EXPECT_TRUE(b->NextArrow()->isVisible());
        EXPECT_FALSE(b->PeriodLabel()->Caption().isEmpty());
        // An empty text means that the case does not fix the wording; the check above still
        // requires some caption.
        if (!c.text.isEmpty())
            EXPECT_EQ(b->PeriodLabel()->Caption(), c.text);
        const int przed = zmiany;
        b->NextArrow()->Click();
        EXPECT_EQ(b->GetDataOd(), c.nextOd);
        EXPECT_EQ(zmiany, przed + 1);
        EXPECT_EQ(b->PeriodLabel()->Caption(), b->GetOkresTekst());
    }
}

TEST_F(Belka, AGivenPeriodTakesItsKindWithoutAskingAndAnnouncesOnce)
{
    bar->Loaded();
    // Quarter and day are not among the kinds a bar offers by default, yet a given period may take
    // them. A week needs Monday to Sunday: 7 to 13 April is also seven days but stays a chosen
    // range.
    const struct {
        TDateTime od, do_;
        TwoxTypOkresu kind;
    } cases[] = {
        {belkaD(2026, 4, 1), belkaD(2026, 4, 30), tzMiesiac},
        {belkaD(2026, 4, 1), belkaD(2026, 6, 30), tzKwartal},
        {belkaD(2025, 1, 1), belkaD(2025, 12, 31), tzRok},
        {belkaD(2026, 4, 7), belkaD(2026, 4, 7), tzDzien},
        // Monday 6 to Sunday 12 April 2026; Tuesday to Monday is no week
        {belkaD(2026, 4, 6), belkaD(2026, 4, 12), tzTydzien},
        {belkaD(2026, 4, 7), belkaD(2026, 4, 13), tzInnaData},
        // no whole calendar period: the chosen range, and no date dialog opens for it
        {belkaD(2026, 4, 2), belkaD(2026, 5, 15), tzInnaData},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.kind);
        // The counter runs on through the cases, so it is compared with its value just before the
        // call: kind and both dates change together under a single event.
        const int before = changes;
        bar->UstawOkres(c.od, c.do_);
        EXPECT_EQ(bar->TypOkresu(), c.kind);
        EXPECT_EQ(bar->GetDataOd(), c.od);
        EXPECT_EQ(bar->GetDataDo(), c.do_);
        EXPECT_EQ(changes, before + 1);
    }
}
