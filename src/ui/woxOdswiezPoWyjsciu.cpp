/*
 * Runs a callback when a widget loses focus, through an event filter that is the widget's child
 * and so is deleted with it.
 */
#include "ui/woxOdswiezPoWyjsciu.h"

#include "ui/woxHandlers.h"

#include <QEvent>
#include <QFocusEvent>
#include <QObject>
#include <QWidget>

#include <utility>

namespace {

class TOdswiezPoWyjsciu : public QObject {
public:
    TOdswiezPoWyjsciu(QWidget* siatka, std::function<void()> odswiez) : QObject(siatka), odswiez_(std::move(odswiez)) {}
    bool eventFilter(QObject* o, QEvent* e) override
    {
        if (e->type() == QEvent::FocusOut && static_cast<QFocusEvent*>(e)->reason() != Qt::PopupFocusReason && odswiez_)
            RunHandler(odswiez_);
        // The base filter returns false, so the widget still handles its own focus loss, after the
        // callback has run.
        return QObject::eventFilter(o, e);
    }

private:
    std::function<void()> odswiez_;
};

} // namespace

void OdswiezPoWyjsciu(QWidget* siatka, std::function<void()> odswiez)
{
    if (siatka)
        siatka->installEventFilter(new TOdswiezPoWyjsciu(siatka, std::move(odswiez)));
}
