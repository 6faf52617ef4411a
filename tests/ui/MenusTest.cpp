// Menu items, separators, columns of 30 and the saved drawing state of a canvas.
#include "ui/woxMenus.h"

#include <QAction>
#include <QCoreApplication>
#include <QImage>
#include <QKeyEvent>
#include <QMenu>
#include <QMenuBar>
#include <gtest/gtest.h>

namespace {

// The item of the menu with that caption.
QAction* menuItem(const QMenu& menu, const QString& caption)
{
    for (QAction* a : menu.actions())
        if (a->text() == caption)
            return a;
    return nullptr;
}

void pressKey(QMenu& menu, Qt::Key key)
{
    QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier);
    QCoreApplication::sendEvent(&menu, &press);
}

} // namespace

TEST(Menus, ItemsSeparatorsAndColumnsOfThirty)
{
    QMenu menu;
    int clicked = 0;
    QAction* first = AddMenuItemEx(&menu, QStringLiteral("Nowy"), QKeySequence(QStringLiteral("Ctrl+N")),
                                   [&] { ++clicked; }, 7, true, true, false);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->data().toInt(), 7);
    EXPECT_TRUE(first->isChecked());
    EXPECT_EQ(menu.defaultAction(), first);
    first->trigger();
    EXPECT_EQ(clicked, 1);

    EXPECT_NE(AddMenuSeparator(&menu), nullptr);
    EXPECT_EQ(AddMenuSeparator(&menu), nullptr) << "no second separator in a row";
    EXPECT_EQ(AddMenuItem(&menu, QStringLiteral("-"), {}, {}, false), nullptr);

    QMenu longMenu;
    for (int i = 0; i < 30; ++i)
        AddMenuItem(&longMenu, QString::number(i), {}, {}, true);
    EXPECT_EQ(longMenu.actions().size(), 30);
    AddMenuItem(&longMenu, QStringLiteral("31"), {}, {}, true);
    ASSERT_EQ(longMenu.actions().size(), 32);
    EXPECT_TRUE(longMenu.actions().at(30)->isSeparator());
    EXPECT_TRUE(longMenu.actions().at(30)->property(MenuBreakProperty).toBool());

    QMenuBar bar;
    QAction* top = AddMenuItem(&bar, QStringLiteral("Moduły"), {}, {}, false);
    ASSERT_NE(top, nullptr);
    QAction* sub = AddMenuItem(top, QStringLiteral("Faktury"), {}, {}, false);
    ASSERT_NE(sub, nullptr);
    ASSERT_NE(top->menu(), nullptr);
    EXPECT_EQ(top->menu()->actions().size(), 1);
    QObject notAMenu;
    EXPECT_EQ(AddMenuItem(&notAMenu, QStringLiteral("x"), {}, {}, false), nullptr);
    EXPECT_EQ(AddMenuSeparator(nullptr), nullptr);
}

TEST(CanvasState, RestoredAfterPainting)
{
    QImage image(10, 10, QImage::Format_ARGB32);
    QPainter p(&image);
    p.setPen(QPen(Qt::red, 3, Qt::DashLine));
    p.setBrush(QBrush(Qt::blue, Qt::Dense4Pattern));
    QFont f(QStringLiteral("DejaVu Sans"), 11);
    f.setBold(true);
    p.setFont(f);
    TLastDC saved;
    SaveCanvasState(p, saved);
    p.setPen(Qt::green);
    p.setBrush(Qt::NoBrush);
    p.setFont(QFont(QStringLiteral("DejaVu Serif"), 20));
    RestoreCanvasState(saved, p);
    EXPECT_EQ(p.pen().color(), QColor(Qt::red));
    EXPECT_EQ(p.pen().width(), 3);
    EXPECT_EQ(p.pen().style(), Qt::DashLine);
    EXPECT_EQ(p.brush().style(), Qt::Dense4Pattern);
    EXPECT_EQ(p.brush().color(), QColor(Qt::blue));
    EXPECT_EQ(p.font().family(), QStringLiteral("DejaVu Sans"));
    EXPECT_EQ(p.font().pointSize(), 11);
    EXPECT_TRUE(p.font().bold());
}

// A long menu built with AutoBreak opens in columns of 30: the 31st item heads the second column
// (under the marked separator), the 60th the third, whatever the heights of the items before; the
// arrow keys move through the columns as drawn, and a closed menu holds only its own items.
TEST(Menus, LongMenuOpensInColumnsOfThirty)
{
    struct Case {
        const char* name;
        int ownSeparatorAfter;   // 0: none; else a separator of the caller's after that item
    } cases[] = {{"plain items", 0}, {"a separator in the first column", 10}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QMenu menu;
        for (int i = 1; i <= 70; ++i) {
            AddMenuItem(&menu, QStringLiteral("Pozycja %1").arg(i), {}, {}, true);
            if (i == c.ownSeparatorAfter)
                AddMenuSeparator(&menu);
        }
        const int items = int(menu.actions().size());
        menu.popup(QPoint(40, 40));
        ASSERT_TRUE(menu.isVisible());
        auto x = [&](int n) { return menu.actionGeometry(menuItem(menu, QStringLiteral("Pozycja %1").arg(n))).x(); };
        // the columns are counted in items the caller added, its own separator among them
        const int lastOfFirst = c.ownSeparatorAfter ? 29 : 30;
        const int lastOfSecond = c.ownSeparatorAfter ? 58 : 59;
        for (int n = 2; n <= lastOfFirst; ++n)
            EXPECT_EQ(x(n), x(1)) << n;
        EXPECT_GT(x(lastOfFirst + 1), x(1));
        for (int n = lastOfFirst + 2; n <= lastOfSecond; ++n)
            EXPECT_EQ(x(n), x(lastOfFirst + 1)) << n;
        EXPECT_GT(x(lastOfSecond + 1), x(lastOfFirst + 1));
        EXPECT_EQ(x(70), x(lastOfSecond + 1));
        // each column starts at the top with its marked separator, then its first item
        QAction* breakSeparator = nullptr;
        for (QAction* a : menu.actions())
            if (a->property(MenuBreakProperty).toBool()) {
                breakSeparator = a;
                break;
            }
        ASSERT_NE(breakSeparator, nullptr);
        EXPECT_EQ(menu.actionGeometry(breakSeparator).x(), x(lastOfFirst + 1));
        EXPECT_EQ(menu.actionGeometry(breakSeparator).y(), menu.actionGeometry(menuItem(menu, QStringLiteral("Pozycja 1"))).y());
        // the menu is as tall as its columns, not as the screen
        EXPECT_LT(menu.height(), menu.actionGeometry(menuItem(menu, QStringLiteral("Pozycja 1"))).height() * 32);

        menu.setActiveAction(menuItem(menu, QStringLiteral("Pozycja %1").arg(lastOfFirst)));
        pressKey(menu, Qt::Key_Down);
        ASSERT_NE(menu.activeAction(), nullptr);
        EXPECT_EQ(menu.activeAction()->text(), QStringLiteral("Pozycja %1").arg(lastOfFirst + 1));
        menu.setActiveAction(menuItem(menu, QStringLiteral("Pozycja 5")));
        pressKey(menu, Qt::Key_Right);
        ASSERT_NE(menu.activeAction(), nullptr);
        EXPECT_EQ(menu.actionGeometry(menu.activeAction()).x(), x(lastOfFirst + 1));

        menu.hide();
        EXPECT_EQ(menu.actions().size(), items) << "the menu keeps only its own items once closed";
        EXPECT_EQ(menu.contentsMargins(), QMargins());
        // the next item is counted without anything the open menu had
        AddMenuItem(&menu, QStringLiteral("Pozycja 71"), {}, {}, true);
        EXPECT_EQ(menu.actions().size(), items + 1);
    }
}
