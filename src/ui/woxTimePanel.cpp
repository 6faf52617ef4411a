#include "ui/woxTimePanel.h"

#include "ui/woxClickableLabel.h"
#include "ui/woxDatePanel.h"
#include "ui/woxPanel.h"
#include "ui/woxcolorbutton.h"

#include <QKeyEvent>
#include <QTimeEdit>
#include <QTimer>
#include <cmath>

std::function<void(TeWoxTimePanel*)> TeWoxTimePanel::BeforeShowHook;

TeWoxTimePanel::TeWoxTimePanel(QWidget* owner) : TwoxForm(owner)
{
    setWindowTitle(QStringLiteral("Wybierz czas"));
    setWindowFlags(Qt::Tool);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, Qt::white);
    setPalette(pal);
    setAutoFillBackground(true);
    pDate = new TwoxPanel(this);
    pDate->SetParentColor(false);
    pDate->SetColor(clWhite);
    pDate->setGeometry(0, 0, 124, 32);
    eTime = new QTimeEdit(pDate);
    eTime->setGeometry(4, 4, 88, 25);
    eTime->setDisplayFormat(QStringLiteral("HH:mm"));
    bGotowe = new TwoxClickableLabel(pDate);
    bGotowe->SetAutoSize(false);
    bGotowe->SetGlyph(b_OK);
    bGotowe->setGeometry(124 - 4 - 20, 4, 20, 25);
    bGotowe->OnClick = [this](T_woxLabel*) { Zatwierdz(); };
    for (QWidget* w : findChildren<QWidget*>())
        w->installEventFilter(this);
    setFixedSize(124, 32);
}

TDateTime TeWoxTimePanel::DataCzas() const
{
    return eTime->time().msecsSinceStartOfDay() / 86400000.0;
}

void TeWoxTimePanel::SetDataCzas(TDateTime value)
{
    const double frac = std::fabs(value - std::trunc(value));
    eTime->setTime(QTime::fromMSecsSinceStartOfDay(int(std::llround(frac * 86400.0)) * 1000 % 86400000));
}

void TeWoxTimePanel::SetSekundy(bool value)
{
    sekundy_ = value;
    eTime->setDisplayFormat(value ? QStringLiteral("HH:mm:ss") : QStringLiteral("HH:mm"));
}

void TeWoxTimePanel::Attach(QWidget* control)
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
    PlaceDropDownUnder(this, control);
}

void TeWoxTimePanel::Zatwierdz()
{
    setResult(mrOk);
    hide();
}

void TeWoxTimePanel::Anuluj()
{
    if (EscCloses)
        close();
}

void TeWoxTimePanel::DoDeactivate()
{
    if (attached_) {
        setResult(mrCancel);
        hide();
    }
}

bool TeWoxTimePanel::handleKey(QKeyEvent* event)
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

void TeWoxTimePanel::keyPressEvent(QKeyEvent* event)
{
    if (handleKey(event)) {
        event->accept();
        return;
    }
    if (event->key() == Qt::Key_Escape)
        return;
    TwoxForm::keyPressEvent(event);
}

bool TeWoxTimePanel::eventFilter(QObject* watched, QEvent* event)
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

TDateTime TeWoxTimePanel::Wybierz(QWidget* edit, TDateTime value)
{
    std::unique_ptr<TeWoxTimePanel> p(new TeWoxTimePanel(edit));
    const bool dropDown = edit && edit->inherits("T_woxEdit");
    p->SetDataCzas(value);
    if (dropDown) {
        p->setWindowFlags(Qt::Tool | Qt::FramelessWindowHint);
        p->pDate->SetBorderWidth(1);
        p->setFixedSize(std::max(edit->width(), 124), 32);
        p->Attach(edit);
        p->show();
        if (BeforeShowHook)
            BeforeShowHook(p.get());
        return WaitForDropDown(p.get()) ? p->DataCzas() : value;
    }
    p->Attach(edit);
    if (BeforeShowHook)
        QTimer::singleShot(0, p.get(), [q = p.get()] { BeforeShowHook(q); });
    return p->exec() == mrOk ? p->DataCzas() : value;
}

bool TeWoxTimePanel::Pokaz(QWidget* owner)
{
    std::unique_ptr<TeWoxTimePanel> p(new TeWoxTimePanel(owner));
    p->Attach(owner);
    if (BeforeShowHook)
        QTimer::singleShot(0, p.get(), [q = p.get()] { BeforeShowHook(q); });
    return p->exec() == mrOk;
}
