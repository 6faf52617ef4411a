#include "ui/woxMenus.h"

#include <QAction>
#include <QMenu>
#include <QMenuBar>

namespace {

constexpr int kMenuColumn = 30;

// The item list an item is added to: a submenu, a pop-up menu or the main menu.
QWidget* menusTarget(QObject* parent)
{
    if (!parent)
        return nullptr;
    if (auto* menu = qobject_cast<QMenu*>(parent))
        return menu;
    if (auto* bar = qobject_cast<QMenuBar*>(parent))
        return bar;
    if (auto* action = qobject_cast<QAction*>(parent)) {
        QMenu* sub = action->menu();
        if (!sub) {
            // Owned by the widget that owns the item, so it goes with the menu.
            sub = new QMenu(action->text(), qobject_cast<QWidget*>(action->parent()));
            action->setMenu(sub);
        }
        return sub;
    }
    return nullptr;
}

} // namespace

QAction* AddMenuSeparator(QObject* Parent)
{
    QWidget* target = menusTarget(Parent);
    if (!target)
        return nullptr;
    const QList<QAction*> items = target->actions();
    if (!items.isEmpty() && items.last()->isSeparator())
        return nullptr;
    auto* separator = new QAction(target);
    separator->setSeparator(true);
    target->addAction(separator);
    return separator;
}

QAction* AddMenuItemEx(QObject* Parent, const QString& Caption, const QKeySequence& ShortCut,
                       std::function<void()> OnClick, int Tag, bool Default, bool Checked, bool AutoBreak)
{
    QWidget* target = menusTarget(Parent);
    if (!target)
        return nullptr;
    if (Caption == QLatin1String("-"))
        return AddMenuSeparator(Parent);
    if (AutoBreak) {
        const qsizetype count = target->actions().size();
        if (count > 0 && count % kMenuColumn == 0) {
            QAction* separator = AddMenuSeparator(Parent);
            if (!separator)
                separator = target->actions().last();
            separator->setProperty(MenuBreakProperty, true);
        }
    }
    auto* item = new QAction(Caption, target);
    item->setShortcut(ShortCut);
    item->setEnabled(true);
    item->setVisible(true);
    item->setData(Tag);
    item->setCheckable(Checked);
    item->setChecked(Checked);
    if (Default) {
        QFont f = item->font();
        f.setBold(true);
        item->setFont(f);
    }
    if (OnClick)
        QObject::connect(item, &QAction::triggered, item, [OnClick] { OnClick(); });
    target->addAction(item);
    if (auto* menu = qobject_cast<QMenu*>(target); menu && Default)
        menu->setDefaultAction(item);
    return item;
}

QAction* AddMenuItem(QObject* Parent, const QString& Caption, const QKeySequence& ShortCut,
                     std::function<void()> OnClick, bool AutoBreak)
{
    return AddMenuItemEx(Parent, Caption, ShortCut, std::move(OnClick), 0, false, false, AutoBreak);
}

void SaveCanvasState(const QPainter& Canvas, TLastDC& State)
{
    State.BkColor = Canvas.background().color().isValid() ? Canvas.background().color() : QColor(Qt::white);
    State.BkMode = Canvas.backgroundMode();
    State.BrushColor = Canvas.brush().color();
    State.BrushStyle = Canvas.brush().style();
    State.PenColor = Canvas.pen().color();
    State.PenStyle = Canvas.pen().style();
    State.PenWidth = Canvas.pen().width();
    const QFont f = Canvas.font();
    State.FontName = f.family();
    State.FontSize = f.pointSize();
    State.Bold = f.bold();
    State.Italic = f.italic();
    State.Underline = f.underline();
    State.StrikeOut = f.strikeOut();
}

void RestoreCanvasState(const TLastDC& State, QPainter& Canvas)
{
    Canvas.setBackground(QBrush(State.BkColor));
    Canvas.setBackgroundMode(State.BkMode);
    Canvas.setBrush(QBrush(State.BrushColor, State.BrushStyle));
    QPen pen(State.PenColor);
    pen.setStyle(State.PenStyle);
    pen.setWidth(State.PenWidth);
    Canvas.setPen(pen);
    QFont f(State.FontName);
    if (State.FontSize > 0)
        f.setPointSize(State.FontSize);
    f.setBold(State.Bold);
    f.setItalic(State.Italic);
    f.setUnderline(State.Underline);
    f.setStrikeOut(State.StrikeOut);
    Canvas.setFont(f);
}
