/*
 * Checks the date and time panels on their own and through the calls that show them and return a
 * result. Those calls finish only when the panel closes, so a test assigns BeforeShowHook first
 * and lets it set a value and press keys from inside the call. The fixture fixes the clock at
 * 10:00 on 6 May 2024 and clears the clock and both hooks afterwards, so nothing leaks into the
 * next test.
 */
#include "ui/woxDatePanel.h"
#include "ui/woxTimePanel.h"

#include "platform/Clock.h"
#include "ui/woxEdit.h"

#include <QApplication>
#include <QCalendarWidget>
#include <QKeyEvent>
#include <QTimeEdit>
#include <gtest/gtest.h>

namespace {

void pressKey(QWidget* w, int key)
{
    QKeyEvent e(QEvent::KeyPress, key, Qt::NoModifier);
    // sendEvent delivers the key before it returns, so the event can live on the stack.
    QApplication::sendEvent(w, &e);
}

struct DatePanels : ::testing::Test {
    void SetUp() override { platform::Clock::setFixed(QDateTime(QDate(2024, 5, 6), QTime(10, 0))); }
    void TearDown() override
    {
        platform::Clock::reset();
        TeWoxDatePanel::BeforeShowHook = nullptr;
        TeWoxTimePanel::BeforeShowHook = nullptr;
    }
};

} // namespace

TEST_F(DatePanels, DateAndTimeOfAValue)
{
    TeWoxDatePanel p;
    p.SetEditType(dateDateTime);
    // The whole part counts days, 45000 being 15 March 2023, and the fraction is the time: 0.75 of
    // a day is 18:00.
    p.SetDataCzas(45000.75);
    EXPECT_EQ(p.eDate->selectedDate(), QDate(2023, 3, 15));
    EXPECT_EQ(p.eTime->time(), QTime(18, 0));
    EXPECT_DOUBLE_EQ(p.DataCzas(), 45000.75);
    EXPECT_TRUE(p.eTime->isVisibleTo(&p));
    p.SetEditType(dateDate);
    EXPECT_FALSE(p.eTime->isVisibleTo(&p));
    // Switching the type to a plain date drops the 0.75 from the result as well as hiding the time
    // box.
    EXPECT_DOUBLE_EQ(p.DataCzas(), 45000);
    p.SetDataCzas(0);   // an empty date opens on today
    EXPECT_EQ(p.eDate->selectedDate(), QDate(2024, 5, 6));
}

TEST_F(DatePanels, DropDownAcceptsWithEnterAndKeepsTheOldValueOnEscape)
{
    QWidget form;
    TwoxDateEdit e(&form);
    form.show();
    TeWoxDatePanel::BeforeShowHook = [](TeWoxDatePanel* p) {
        EXPECT_TRUE(p->EscCloses);
        // The selection is moved before Escape, so the returned 0 shows that the value passed in
        // survives a changed calendar.
        p->eDate->setSelectedDate(QDate(2024, 5, 10));
        pressKey(p, Qt::Key_Escape);
    };
    EXPECT_EQ(TeWoxDatePanel::Wybierz(&e, dateDate, 0), 0);
    TeWoxDatePanel::BeforeShowHook = [](TeWoxDatePanel* p) {
        p->eDate->setSelectedDate(QDate(2024, 5, 10));
        pressKey(p, Qt::Key_Return);
    };
    EXPECT_EQ(TeWoxDatePanel::Wybierz(&e, dateDate, 0), QDateToDateTime(QDate(2024, 5, 10)));
}

TEST_F(DatePanels, DialogModeSwallowsEscape)
{
    TeWoxDatePanel::BeforeShowHook = [](TeWoxDatePanel* p) {
        for (int key : {Qt::Key_Escape, Qt::Key_Up, Qt::Key_Down, Qt::Key_Delete})
            pressKey(p, key);
        EXPECT_TRUE(p->isVisible());
        // None of the four keys closes the panel, so the hook has to accept it explicitly for
        // Pokaz() to return.
        p->Zatwierdz();
    };
    EXPECT_TRUE(TeWoxDatePanel::Pokaz(nullptr));
}

TEST_F(DatePanels, TimePanelReturnsTheTimeOnly)
{
    QWidget form;
    TwoxTimeEdit e(&form);
    form.show();
    TeWoxTimePanel::BeforeShowHook = [](TeWoxTimePanel* p) {
        p->eTime->setTime(QTime(7, 30));
        pressKey(p, Qt::Key_Return);
    };
    // The day 45000 in the argument does not come back: 7:30 alone is 7.5 / 24 = 0.3125.
    EXPECT_NEAR(TeWoxTimePanel::Wybierz(&e, 45000.25), 7.5 / 24, 1e-9);
}
