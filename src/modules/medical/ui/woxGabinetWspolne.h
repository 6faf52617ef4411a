#pragma once
// What several medical windows share: the actions of a window's menu.
#include <QKeySequence>

#include <functional>

class QMenu;
class QWidget;

// Adds to the menu, and to the window for its shortcut, an action that runs f through the
// program's handler; without f the action is shown but does nothing.
void DodajAkcjeMenu(QWidget* okno, QMenu* menu, const QString& napis, const QKeySequence& skrot,
                    std::function<void()> f);
