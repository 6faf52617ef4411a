/*
 * Serves small pop-up panels that pick a date or a time, dropped under a field or used alone.
 * Attach ties a panel to its field and places it; key presses, from the panel or from a child it
 * watches, go through handleKey, which accepts, cancels or closes. The outcome travels in the
 * dialog's result, which WaitForDropDown polls until the panel is hidden or has one.
 */
#include "ui/woxDropDownPanel.h"

#include "ui/woxPanel.h"
#include "ui/woxcolorbutton.h"

#include <QEventLoop>
#include <QKeyEvent>
#include <QLineEdit>
#include <QTime>
#include <QTimeEdit>
#include <QTimer>
#include <cmath>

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
    // The window must be visible on entry; otherwise the loop is skipped and the current result is
    // judged at once.
    while (window->isVisible() && window->result() == 0) {
        QEventLoop loop;
        QTimer::singleShot(20, &loop, &QEventLoop::quit);
        loop.exec();
    }
    return window->result() == mrOk;
}

TDateTime TwoxDropDownPanel::TimeFraction(const QTime& t)
{
    return t.msecsSinceStartOfDay() / 86400000.0;
}

QTime TwoxDropDownPanel::TimeOf(TDateTime value)
{
    const double frac = std::fabs(value - std::trunc(value));
    // Rounds to whole seconds, so 2.75 gives 18:00. The modulo turns a fraction that rounds up to
    // 86400 s into midnight instead of an invalid QTime.
    return QTime::fromMSecsSinceStartOfDay(int(std::llround(frac * 86400.0)) * 1000 % 86400000);
}

void TwoxDropDownPanel::Attach(QWidget* control)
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
    // Runs before placing because the position is worked out from the window's width.
    BeforePlacing();
    PlaceDropDownUnder(this, control);
}

void TwoxDropDownPanel::Zatwierdz()
{
    setResult(mrOk);
    hide();
}

void TwoxDropDownPanel::Anuluj()
{
    if (EscCloses)
        close();
}

void TwoxDropDownPanel::DoDeactivate()
{
    if (attached_) {
        setResult(mrCancel);
        hide();
    }
}

bool TwoxDropDownPanel::handleKey(QKeyEvent* event)
{
    const bool toEdit = attached_ && attached_->inherits("T_woxEdit");
    const int key = event->key();
    switch (key) {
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
    case Qt::Key_Backspace:
        Anuluj();
        return true;
    default:
        break;
    }
    if (key == Qt::Key_Escape || key == Qt::Key_Delete || ClosesLikeEscape(key)) {
        if (EscCloses || toEdit) {
            close();
            // False hands the key on; keyPressEvent still stops Escape there, so the base class
            // does not act on it a second time.
            return false;
        }
        Anuluj();
        return true;
    }
    return false;
}

void TwoxDropDownPanel::keyPressEvent(QKeyEvent* event)
{
    if (handleKey(event)) {
        event->accept();
        return;
    }
    if (event->key() == Qt::Key_Escape)
        return;   // closing was decided above
    TwoxForm::keyPressEvent(event);
}

bool TwoxDropDownPanel::eventFilter(QObject* watched, QEvent* event)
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
