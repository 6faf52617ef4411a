/*
 * Builds menu actions whose shortcuts also work in the window.
 */
#include "modules/medical/ui/woxGabinetWspolne.h"

#include "ui/woxHandlers.h"

#include <QAction>
#include <QMenu>
#include <QWidget>

void DodajAkcjeMenu(QWidget* okno, QMenu* menu, const QString& napis, const QKeySequence& skrot,
                    std::function<void()> f)
{
    QAction* a = menu->addAction(napis);
    a->setShortcut(skrot);
    a->setShortcutContext(Qt::WidgetWithChildrenShortcut);
    // The shortcut's context is the widget holding the action, with its children, so okno must
    // hold it too.
    okno->addAction(a);
    if (f)
        QObject::connect(a, &QAction::triggered, okno, [f = std::move(f)] { RunHandler(f); });
    else
        a->setEnabled(false);   // an item listed with no action of its own
}
