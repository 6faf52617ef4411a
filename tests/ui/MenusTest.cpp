// Menu items, separators, columns of 30 and the saved drawing state of a canvas.
#include "ui/woxMenus.h"

#include <QAction>
#include <QImage>
#include <QMenu>
#include <QMenuBar>
#include <gtest/gtest.h>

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
