#include "ui/woxTimePanel.h"

#include "ui/woxClickableLabel.h"
#include "ui/woxPanel.h"
#include "ui/woxcolorbutton.h"

#include <QTimeEdit>
#include <QTimer>

std::function<void(TeWoxTimePanel*)> TeWoxTimePanel::BeforeShowHook;

TeWoxTimePanel::TeWoxTimePanel(QWidget* owner) : TwoxDropDownPanel(owner)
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
    return TimeFraction(eTime->time());
}

void TeWoxTimePanel::SetDataCzas(TDateTime value)
{
    eTime->setTime(TimeOf(value));
}

void TeWoxTimePanel::SetSekundy(bool value)
{
    sekundy_ = value;
    eTime->setDisplayFormat(value ? QStringLiteral("HH:mm:ss") : QStringLiteral("HH:mm"));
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
