// The menu label: its menu of radio entries, the caption with the prefix, the choice event and
// the columns of a long menu; and the loading clean-up of stored labels.
#include "ui/woxMenuLabel.h"

#include "core/woxStrings.h"

#include <QAction>
#include <QMenu>
#include <gtest/gtest.h>

TEST(MenuLabel, ChoiceShowsPrefixAndItemAndCallsTheHandler)
{
    QWidget form;
    TWoxMenuLabel l(&form);
    EXPECT_TRUE(l.Strzalka()) << "a menu label shows its arrow from the start";
    EXPECT_EQ(l.GetMenuIndex(), -1);

    int calls = 0;
    l.FillMenuFromArray({QStringLiteral("faktury"), QStringLiteral("rachunki & noty"), QStringLiteral("paragony")}, 1,
                        QStringLiteral("Rodzaj:"), [&](T_WoxMenuLabel*) { ++calls; });
    EXPECT_EQ(calls, 1) << "filling applies the index";
    EXPECT_EQ(l.GetMenuIndex(), 1);
    EXPECT_EQ(l.Caption(), QStringLiteral("Rodzaj: rachunki & noty")) << "no accelerator is made of the &";
    EXPECT_EQ(l.GetMenuHint(), QStringLiteral("rachunki & noty"));

    // A click on an entry checks it alone.
    l.DropDownMenu()->actions().at(2)->trigger();
    EXPECT_EQ(calls, 2);
    EXPECT_EQ(l.GetMenuIndex(), 2);
    EXPECT_FALSE(l.DropDownMenu()->actions().at(1)->isChecked());
    EXPECT_EQ(l.Caption(), QStringLiteral("Rodzaj: paragony"));

    l.SetMenuPrefiks(QString());
    EXPECT_EQ(calls, 3) << "a new prefix shows the choice again through the handler";
    EXPECT_EQ(l.Caption(), QStringLiteral("paragony"));

    l.SetMenuIndex(7);
    EXPECT_EQ(calls, 4) << "the handler runs also for an index with no entry";
    EXPECT_EQ(l.GetMenuIndex(), -1) << "no entry is left checked";
    EXPECT_EQ(l.GetMenuHint(), QString());
}

TEST(MenuLabel, EntriesCarryObjectsAndLongMenusBreakIntoColumns)
{
    QWidget form;
    TWoxMenuLabel l(&form);
    TCustomWoxStrings items;
    TObject marker;
    for (int i = 0; i < 65; ++i)
        items.AddObject(QStringLiteral("poz. %1").arg(i), i == 40 ? &marker : nullptr);
    l.FillMenu(items, 40, QString(), nullptr);
    EXPECT_EQ(l.MenuObject(), &marker);

    QList<int> columns;
    for (QAction* a : l.DropDownMenu()->actions()) {
        if (columns.isEmpty() || a->property("woxNowaKolumna").toBool())
            columns.append(0);
        ++columns.last();
    }
    EXPECT_EQ(columns, (QList<int>{30, 30, 5}));

    // Filling again replaces the label's own menu.
    l.FillMenuFromArray({QStringLiteral("jedna")}, 0, QString(), nullptr);
    EXPECT_EQ(l.DropDownMenu()->actions().size(), 1);
    EXPECT_EQ(l.MenuObject(), nullptr);
}

TEST(MenuLabel, ClickOpensTheMenuInsteadOfOnClick)
{
    QWidget form;
    form.resize(300, 100);
    form.show();
    TWoxMenuLabel l(&form);
    l.show();
    bool clicked = false;
    l.OnClick = [&](T_woxLabel*) { clicked = true; };
    l.FillMenuFromArray({QStringLiteral("a"), QStringLiteral("b")}, 0, QString(), nullptr);
    l.Click();
    EXPECT_FALSE(clicked);
    EXPECT_TRUE(l.DropDownMenu()->isVisible());
    l.DropDownMenu()->hide();
}

TEST(Label, LoadingClearsWhatStoredFormsCarry)
{
    struct Case {
        bool button;
        bool linesKept;
    };
    for (const Case c : {Case{false, true}, Case{true, false}}) {
        QWidget form;
        TwoxClickableLabel l(&form);
        l.SetBorder(true);
        l.SetLeftLine(true);
        l.SetRightLine(true);
        l.SetDownColor(0);
        l.SetDownLine(true);
        l.SetDownUpSpace(true);
        if (c.button)
            l.SetButton(true);
        l.Loaded();
        EXPECT_EQ(l.DownColor(), clNone);
        EXPECT_FALSE(l.Border() || l.LeftLine() || l.RightLine());
        EXPECT_EQ(l.DownLine(), c.linesKept) << "button " << c.button;
        EXPECT_EQ(l.DownUpSpace(), c.linesKept) << "button " << c.button;
    }
}
