#include "ui/woxEnter.h"

#include "ui/woxHandlers.h"

#include <QEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QObject>
#include <QWidget>
#include <utility>

namespace {

bool enterKlawisz(QEvent* event, bool bezShift)
{
    if (event->type() != QEvent::KeyPress)
        return false;
    const auto* key = static_cast<QKeyEvent*>(event);
    if (key->key() != Qt::Key_Return && key->key() != Qt::Key_Enter)
        return false;
    return !bezShift || !(key->modifiers() & Qt::ShiftModifier);
}

class TFiltrCzytnika : public QObject {
public:
    TFiltrCzytnika(QLineEdit* edit, std::function<void()> enter) : QObject(edit), enter_(std::move(enter)) {}

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (!enterKlawisz(event, false))
            return QObject::eventFilter(watched, event);
        if (enter_)
            RunHandler(enter_);
        return true;
    }

private:
    std::function<void()> enter_;
};

// The next control of the window that takes focus from the keyboard, in the tab order.
QWidget* nastepnaKontrolka(QWidget* from)
{
    QWidget* window = from->window();
    for (QWidget* w = from->nextInFocusChain(); w && w != from; w = w->nextInFocusChain())
        if ((w->focusPolicy() & Qt::TabFocus) && w->isEnabled() && w->isVisibleTo(window) && w->window() == window &&
            !w->focusProxy())
            return w;
    return nullptr;
}

class TFiltrEnterDalej : public QObject {
public:
    explicit TFiltrEnterDalej(QWidget* edit) : QObject(edit) {}

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        auto* edit = qobject_cast<QWidget*>(watched);
        if (!edit || !enterKlawisz(event, true))
            return QObject::eventFilter(watched, event);
        if (QWidget* next = nastepnaKontrolka(edit))
            next->setFocus(Qt::TabFocusReason);
        return true;
    }
};

} // namespace

void PodlaczCzytnik(QLineEdit* edit, std::function<void()> enter)
{
    if (!edit)
        return;
    edit->installEventFilter(new TFiltrCzytnika(edit, std::move(enter)));
}

void EnterPrzechodziDalej(QWidget* edit)
{
    if (!edit)
        return;
    edit->installEventFilter(new TFiltrEnterDalej(edit));
}
