#include "ui/woxPageControl.h"

#include "core/woxTypes.h"

#include <gtest/gtest.h>

namespace {

int g_showCalls = 0;
int g_refills = 0;

class TeListaA : public TwoxForm {
    Q_OBJECT
public:
    explicit TeListaA(QWidget* owner = nullptr) : TwoxForm(owner)
    {
        OnShow = [](TwoxForm*) { ++g_showCalls; };
    }
    Q_INVOKABLE void Refiff() { ++g_refills; }
};

class TeListaB : public TeListaA {
    Q_OBJECT
public:
    using TeListaA::TeListaA;
};

class TeZepsuta : public TwoxForm {
    Q_OBJECT
public:
    explicit TeZepsuta(QWidget* owner = nullptr) : TwoxForm(owner)
    {
        throw Exception(QStringLiteral("Nie można otworzyć bazy."));
    }
};

} // namespace

TEST(PageControl, OpenFormTwiceGivesOnePage)
{
    g_showCalls = 0;
    TwoxPageControl pc;
    pc.resize(800, 600);
    int changes = 0;
    pc.OnChange = [&](TwoxPageControl*) { ++changes; };
    TeListaA* first = pc.OpenForm<TeListaA>(QStringLiteral("Faktury"));
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(pc.count(), 1);
    EXPECT_EQ(changes, 1);
    const int showsAfterOpen = g_showCalls;

    TeListaA* again = pc.OpenForm<TeListaA>(QStringLiteral("inny podpis"));
    EXPECT_EQ(again, first);
    EXPECT_EQ(pc.count(), 1);
    EXPECT_EQ(changes, 1);                        // no change event for an existing page
    EXPECT_EQ(g_showCalls, showsAfterOpen + 1);   // but the form is told it is shown again
    EXPECT_EQ(pc.tabText(0), QStringLiteral("Faktury"));

    // a subclass of an open form gets its own page
    TeListaB* sub = pc.OpenForm<TeListaB>(QStringLiteral("Korekty"));
    EXPECT_NE(static_cast<TeListaA*>(sub), first);
    EXPECT_EQ(pc.count(), 2);
    EXPECT_EQ(pc.GetActiveForm(), sub);
    EXPECT_EQ(pc.GetActiveRefillKind(), 3);
    g_refills = 0;
    pc.RefillActive();
    EXPECT_EQ(g_refills, 1);
    EXPECT_EQ(pc.OpenForm(TFormClass{}, QStringLiteral("x"), 0), nullptr);
}

TEST(PageControl, CaptionsAreShortenedForTabs)
{
    struct Case {
        const char* caption;
        const char* shown;
    } cases[] = {
        {"Faktury", "Faktury"},
        {"Dokumenty magazynu", "Dokumenty magazynu"},                      // exactly 18
        {"Korespondencja przychodząca", "Korespondencja …"},               // cut after the blank
        {"Faktury nierozliczone", "Faktury nieroz…"},                     // no break: 14 + …
        {"Rejestr zakupów VAT.", "Rejestr zakupów …"},
    };
    for (const auto& c : cases) {
        TwoxPageControl pc;
        pc.OpenForm<TeListaA>(QString::fromUtf8(c.caption));
        EXPECT_EQ(pc.tabText(0), QString::fromUtf8(c.shown)) << c.caption;
    }
    EXPECT_EQ(QString::fromUtf8("Faktury nieroz…").size(), 15);
    EXPECT_EQ(TwoxTabSheet::TabSheetName(QStringLiteral("Księga przychodów 2024")), QStringLiteral("tsKsiegaprzychodow"));
}

TEST(PageControl, FormThatFailsLeavesNoEmptyTab)
{
    TwoxPageControl pc;
    pc.OpenForm<TeListaA>(QStringLiteral("Faktury"));
    EXPECT_THROW(pc.OpenForm<TeZepsuta>(QStringLiteral("Zepsuta")), Exception);
    EXPECT_EQ(pc.count(), 1);
    EXPECT_EQ(pc.tabText(0), QStringLiteral("Faktury"));
}

TEST(PageControl, HiddenTabsFollowTheControlFlag)
{
    TwoxPageControl pc;
    pc.SetTabVisible(false);
    pc.OpenForm<TeListaA>(QStringLiteral("A"));
    pc.OpenForm<TeListaB>(QStringLiteral("B"));
    EXPECT_FALSE(pc.isTabVisible(0));
    EXPECT_FALSE(pc.isTabVisible(1));
    EXPECT_FALSE(pc.TabVisible());
    pc.SetTabVisible(true);
    EXPECT_TRUE(pc.TabVisible());
    pc.GetTabSheet(1)->SetTabVisible(false);
    EXPECT_FALSE(pc.TabVisible());
}

TEST(TabControl, SelTabAndSelectObject)
{
    TwoxTabControl tabs;
    QObject a, b, stranger;
    tabs.AddTab(QStringLiteral("wszystkie"), &a);
    tabs.AddTab(QStringLiteral("aktywne"), &b);
    int changes = 0;
    tabs.OnChange = [&](TwoxTabControl*) { ++changes; };
    tabs.SetSelTab(QStringLiteral("AKTYWNE"));
    EXPECT_EQ(tabs.SelTab(), QStringLiteral("aktywne"));
    tabs.SetSelTab(QStringLiteral("brak"));
    EXPECT_EQ(tabs.SelTab(), QStringLiteral("aktywne"));
    changes = 0;
    tabs.SelectObject(&a);
    EXPECT_EQ(tabs.GetSelObject(), &a);
    EXPECT_EQ(changes, 1);
    tabs.SelectObject(&stranger);
    EXPECT_EQ(tabs.GetSelObject(), nullptr);
    EXPECT_EQ(changes, 2);
}

#include "PageControlTest.moc"
