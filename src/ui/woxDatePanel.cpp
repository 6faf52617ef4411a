/*
 * Builds and runs the date picker. The constructor puts a calendar above a bottom strip with the
 * time field and the confirm label, and relayout shows, hides and resizes those parts from
 * editType_ and sekundy_. Wybierz follows the whole path: kind, value, attach, show, and it
 * returns DataCzas after a confirmed choice or the caller's value otherwise. Pokaz runs the panel
 * as a modal dialog and returns just whether it was confirmed.
 */
#include "ui/woxDatePanel.h"

#include "platform/Clock.h"
#include "ui/woxClickableLabel.h"
#include "ui/woxPanel.h"
#include "ui/woxcolorbutton.h"

#include <QCalendarWidget>
#include <QDate>
#include <QTextCharFormat>
#include <QTimeEdit>
#include <QTimer>
#include <cmath>

std::function<void(TeWoxDatePanel*)> TeWoxDatePanel::BeforeShowHook;

TeWoxDatePanel::TeWoxDatePanel(QWidget* owner) : TwoxDropDownPanel(owner)
{
    setWindowTitle(QStringLiteral("Wybierz datę"));
    setWindowFlags(Qt::Tool);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, Qt::white);
    setPalette(pal);
    setAutoFillBackground(true);
    pDate = new TwoxPanel(this);
    pDate->SetParentColor(false);
    pDate->SetColor(clWhite);
    pDate->installEventFilter(this);
    eDate = new QCalendarWidget(pDate);
    eDate->setFirstDayOfWeek(Qt::Monday);
    eDate->setGridVisible(false);
    eDate->setGeometry(8, 8, 260, 193);
    QTextCharFormat title;
    title.setBackground(QColor(32, 114, 174));
    title.setForeground(Qt::white);
    eDate->setHeaderTextFormat(title);
    // QCalendarWidget emits activated on a double click or Enter, so both confirm in the same way
    // as the label below.
    connect(eDate, &QCalendarWidget::activated, this, [this] { Zatwierdz(); });
    connect(eDate, &QCalendarWidget::currentPageChanged, this, [this](int y, int m) { greyTrailingDays(y, m); });
    // currentPageChanged reports later changes of page, so the first page has to be greyed by
    // hand.
    greyTrailingDays(eDate->yearShown(), eDate->monthShown());
    pDolny = new TwoxPanel(pDate);
    pDolny->SetParentColor(false);
    pDolny->SetColor(clWhite);
    pDolny->setGeometry(8, 201, 260, 34);
    eTime = new QTimeEdit(pDolny);
    eTime->setGeometry(4, 4, 88, 25);
    bGotowe = new TwoxClickableLabel(pDolny);
    bGotowe->SetAutoSize(false);
    bGotowe->SetGlyph(b_OK);
    bGotowe->setGeometry(260 - 4 - 20, 4, 20, 25);
    bGotowe->OnClick = [this](T_woxLabel*) { Zatwierdz(); };
    // Has to come after the children are made: findChildren sees the widgets that exist now, and
    // one added later would miss the filter.
    for (QWidget* w : findChildren<QWidget*>())
        w->installEventFilter(this);
    SetEditType(dateDate);
    relayout();
}

void TeWoxDatePanel::greyTrailingDays(int year, int month)
{
    // A null date clears the formats of all dates, so days greyed for the previous page turn
    // normal again. For June 2026 the loop then greys 18 to 31 May and 1 to 14 July.
    eDate->setDateTextFormat(QDate(), QTextCharFormat());
    QTextCharFormat grey;
    grey.setForeground(QColor(128, 128, 128));
    const QDate first(year, month, 1);
    // a page shows six weeks, so at most two weeks of each neighbour
    for (int d = 1; d <= 14; ++d) {
        eDate->setDateTextFormat(first.addDays(-d), grey);
        eDate->setDateTextFormat(first.addMonths(1).addDays(d - 1), grey);
    }
}

void TeWoxDatePanel::SetEditType(TWoxDatetype value)
{
    editType_ = value;
    relayout();
}

void TeWoxDatePanel::SetSekundy(bool value)
{
    sekundy_ = value;
    relayout();
}

void TeWoxDatePanel::relayout()
{
    const bool calendar = editType_ != dateTime;
    const bool time = editType_ != dateDate;
    eDate->setVisible(calendar);
    eTime->setVisible(time);
    eTime->setDisplayFormat(sekundy_ ? QStringLiteral("HH:mm:ss") : QStringLiteral("HH:mm"));
    pDolny->setVisible(true);
    // With the calendar the height is 16 + 193 + 34 = 243 and the strip starts at 201; for a time
    // alone it is 50 and the strip moves up to 8.
    int h = 16;
    if (calendar)
        h += eDate->height();
    h += pDolny->height();
    const int w = 276;
    pDolny->move(8, calendar ? 8 + eDate->height() : 8);
    pDate->setGeometry(0, 0, w, h);
    setFixedSize(w, h);
}

TDateTime TeWoxDatePanel::DataCzas() const
{
    const TDateTime day = QDateToDateTime(eDate->selectedDate());
    const TDateTime time = TimeFraction(eTime->time());
    switch (editType_) {
    case dateDate: return day;
    case dateTime: return time;
    default: return day + time;
    }
}

void TeWoxDatePanel::SetDataCzas(TDateTime value)
{
    if (editType_ != dateTime) {
        // The whole part is the day and the fraction the time, so 0.75 counts as having no date.
        const double day = std::trunc(value);
        // An empty date opens on today.
        eDate->setSelectedDate(day == 0 ? platform::Clock::now().date() : DateTimeToQDate(day));
    }
    if (editType_ != dateDate)
        eTime->setTime(TimeOf(value));
}

TDateTime TeWoxDatePanel::Wybierz(QWidget* edit, TWoxDatetype editType, TDateTime value)
{
    std::unique_ptr<TeWoxDatePanel> p(new TeWoxDatePanel(edit));
    const bool dropDown = edit && edit->inherits("T_woxEdit");
    if (dropDown) {
        p->setWindowFlags(Qt::Tool | Qt::FramelessWindowHint);
        p->pDate->SetBorderWidth(1);
    }
    // The kind decides which fields SetDataCzas fills, so it is set first.
    p->SetEditType(editType);
    p->SetDataCzas(value);
    p->Attach(edit);
    if (dropDown) {
        p->show();
        if (BeforeShowHook)
            BeforeShowHook(p.get());
        return WaitForDropDown(p.get()) ? p->DataCzas() : value;
    }
    // exec blocks until the dialog closes, so the hook is queued to run from its event loop. With
    // the panel as context, the call is dropped if the panel goes first.
    if (BeforeShowHook)
        QTimer::singleShot(0, p.get(), [q = p.get()] { BeforeShowHook(q); });
    return p->exec() == mrOk ? p->DataCzas() : value;
}

bool TeWoxDatePanel::Pokaz(QWidget* owner)
{
    std::unique_ptr<TeWoxDatePanel> p(new TeWoxDatePanel(owner));
    p->Attach(owner);
    if (BeforeShowHook)
        QTimer::singleShot(0, p.get(), [q = p.get()] { BeforeShowHook(q); });
    return p->exec() == mrOk;
}
