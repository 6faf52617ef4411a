#include "ui/woxDatePanel.h"

#include "platform/Clock.h"
#include "ui/woxClickableLabel.h"
#include "ui/woxPanel.h"
#include "ui/woxcolorbutton.h"

#include <QCalendarWidget>
#include <QEventLoop>
#include <QKeyEvent>
#include <QLineEdit>
#include <QTextCharFormat>
#include <QTimeEdit>
#include <QTimer>
#include <cmath>

std::function<void(TeWoxDatePanel*)> TeWoxDatePanel::BeforeShowHook;

namespace {

TDateTime datePanelTimeFraction(const QTime& t)
{
    return t.msecsSinceStartOfDay() / 86400000.0;
}

QTime datePanelTimeOf(TDateTime value)
{
    const double frac = std::fabs(value - std::trunc(value));
    return QTime::fromMSecsSinceStartOfDay(int(std::llround(frac * 86400.0)) * 1000 % 86400000);
}

} // namespace

void PlaceDropDownUnder(QWidget* window, QWidget* control)
{
    QPoint anchor(control->width(), control->height());
    if (control->inherits("T_woxEdit")) {
        const int border = static_cast<QLineEdit*>(control)->hasFrame() ? 1 : 0;
        anchor += QPoint(border, -border);
    }
    const QPoint global = control->mapToGlobal(anchor);
    window->move(global.x() - window->width(), global.y());
}

bool WaitForDropDown(TwoxForm* window)
{
    while (window->isVisible() && window->result() == 0) {
        QEventLoop loop;
        QTimer::singleShot(20, &loop, &QEventLoop::quit);
        loop.exec();
    }
    return window->result() == mrOk;
}

TeWoxDatePanel::TeWoxDatePanel(QWidget* owner) : TwoxForm(owner)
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
    connect(eDate, &QCalendarWidget::activated, this, [this] { Zatwierdz(); });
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
    for (QWidget* w : findChildren<QWidget*>())
        w->installEventFilter(this);
    SetEditType(dateDate);
    relayout();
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
    const TDateTime time = datePanelTimeFraction(eTime->time());
    switch (editType_) {
    case dateDate: return day;
    case dateTime: return time;
    default: return day + time;
    }
}

void TeWoxDatePanel::SetDataCzas(TDateTime value)
{
    if (editType_ != dateTime) {
        const double day = std::trunc(value);
        // An empty date opens on today.
        eDate->setSelectedDate(day == 0 ? platform::Clock::now().date() : DateTimeToQDate(day));
    }
    if (editType_ != dateDate)
        eTime->setTime(datePanelTimeOf(value));
}

void TeWoxDatePanel::Attach(QWidget* control)
{
    if (control == attached_)
        return;
    attached_ = control;
    if (!control)
        return;
    if (control->inherits("T_woxEdit")) {
        EscCloses = true;
        WyborCloses = true;
    }
    relayout();
    PlaceDropDownUnder(this, control);
}

void TeWoxDatePanel::Zatwierdz()
{
    setResult(mrOk);
    hide();
}

void TeWoxDatePanel::Anuluj()
{
    if (EscCloses)
        close();
}

void TeWoxDatePanel::DoDeactivate()
{
    if (attached_) {
        setResult(mrCancel);
        hide();
    }
}

bool TeWoxDatePanel::handleKey(QKeyEvent* event)
{
    const bool toEdit = attached_ && attached_->inherits("T_woxEdit");
    switch (event->key()) {
    case Qt::Key_Tab:
        if (EscCloses) {
            close();
            return false;
        }
        return true;
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Space:
        Zatwierdz();
        return true;
    case Qt::Key_Escape:
    case Qt::Key_Up:
    case Qt::Key_Down:
    case Qt::Key_Delete:
        if (EscCloses || toEdit) {
            close();
            return false;
        }
        Anuluj();
        return true;
    case Qt::Key_Backspace:
        Anuluj();
        return true;
    default:
        return false;
    }
}

void TeWoxDatePanel::keyPressEvent(QKeyEvent* event)
{
    if (handleKey(event)) {
        event->accept();
        return;
    }
    if (event->key() == Qt::Key_Escape)
        return;   // closing was decided above
    TwoxForm::keyPressEvent(event);
}

bool TeWoxDatePanel::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::KeyPress)
        return handleKey(static_cast<QKeyEvent*>(event));
    if (watched == pDate && event->type() == QEvent::MouseButtonRelease && EscCloses) {
        Anuluj();
        return true;
    }
    if (watched == eTime && event->type() == QEvent::MouseButtonDblClick) {
        Zatwierdz();
        return true;
    }
    return TwoxForm::eventFilter(watched, event);
}

TDateTime TeWoxDatePanel::Wybierz(QWidget* edit, TWoxDatetype editType, TDateTime value)
{
    std::unique_ptr<TeWoxDatePanel> p(new TeWoxDatePanel(edit));
    const bool dropDown = edit && edit->inherits("T_woxEdit");
    if (dropDown) {
        p->setWindowFlags(Qt::Tool | Qt::FramelessWindowHint);
        p->pDate->SetBorderWidth(1);
    }
    p->SetEditType(editType);
    p->SetDataCzas(value);
    p->Attach(edit);
    if (dropDown) {
        p->show();
        if (BeforeShowHook)
            BeforeShowHook(p.get());
        return WaitForDropDown(p.get()) ? p->DataCzas() : value;
    }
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
