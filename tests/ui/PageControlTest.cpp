#include "ui/woxPageControl.h"

#include "core/woxTypes.h"

#include <QApplication>
#include <QShowEvent>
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

// A list that fills itself whenever it is shown, as the invoice list does, and says so.
int g_samaWypelnia = 0;
class TeListaSama : public TwoxForm {
    Q_OBJECT
public:
    using TwoxForm::TwoxForm;
    Q_INVOKABLE void Refill() { ++g_samaWypelnia; }

protected:
    void showEvent(QShowEvent* e) override
    {
        TwoxForm::showEvent(e);
        Refill();
        OznaczWypelnienie();
    }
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

// A tab opened or brought forward is filled once, however many refreshes the opening asks for
// (the change of tab, the module's own after it); a refresh after the program handled its
// events fills it again. Both a list that fills itself when shown and one filled by the page
// control.
TEST(PageControl, ATabOpenedOrBroughtForwardIsFilledOnce)
{
    const struct {
        const char* lista;
        TFormClass klasa;
        int* wypelnienia;
    } listy[] = {
        {"filled when shown", FormClassOf<TeListaSama>(), &g_samaWypelnia},
        {"filled by the page control", FormClassOf<TeListaA>(), &g_refills},
    };
    for (const auto& l : listy) {
        SCOPED_TRACE(l.lista);
        TwoxPageControl pc;
        pc.resize(800, 600);
        pc.show();
        // as the main window does: the tab in front is refreshed at every change of tab
        pc.OnChange = [](TwoxPageControl* p) { p->RefillActive(); };
        pc.OpenForm<TeListaB>(QStringLiteral("Inna"));
        QApplication::processEvents();
        *l.wypelnienia = 0;
        pc.OpenForm(l.klasa, QStringLiteral("Lista"), 0);
        pc.RefillActive();   // the module's own refresh after opening
        EXPECT_EQ(*l.wypelnienia, 1) << "opened";
        QApplication::processEvents();
        pc.RefillActive();
        EXPECT_EQ(*l.wypelnienia, 2) << "refreshed later";
        pc.setCurrentIndex(0);
        QApplication::processEvents();
        *l.wypelnienia = 0;
        pc.setCurrentIndex(1);
        EXPECT_EQ(*l.wypelnienia, 1) << "brought forward";
    }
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
    EXPECT_EQ(tabs.SelTab(), QString()) << "no tab selected has no text";
    tabs.SelectObject(&stranger);
    EXPECT_EQ(changes, 2) << "with no tab selected nothing changes";
    // the tab that was selected before the selection was cleared can be selected again
    tabs.SelectObject(&a);
    EXPECT_EQ(tabs.GetSelObject(), &a);
    EXPECT_EQ(tabs.SelTab(), QStringLiteral("wszystkie"));
    EXPECT_EQ(changes, 3);
    tabs.SelectObject(&stranger);
    tabs.SetSelTab(QStringLiteral("wszystkie"));
    EXPECT_EQ(tabs.SelTab(), QStringLiteral("wszystkie"));
    EXPECT_EQ(tabs.GetSelObject(), &a);
    EXPECT_EQ(changes, 5);
}

#include "PageControlTest.moc"
