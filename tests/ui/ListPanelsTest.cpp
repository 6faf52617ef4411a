// The presets of the label panel: the grid panel that names the period of its list, the object
// panel with captions of its own for the add labels, and the filter panel driven by options.
#include "platform/Clock.h"
#include "ui/WoxBelkaFiltrujaca.h"
#include "ui/woxEdit.h"
#include "ui/woxForm.h"
#include "ui/woxPanelFiltrow.h"
#include "ui/woxPanelGrida.h"
#include "ui/woxPanelObiektu.h"

#include <gtest/gtest.h>

namespace {

class TListPanelsModuleWindow : public TwoxForm {
    Q_OBJECT
public:
    TListPanelsModuleWindow() : TwoxForm(nullptr) {}
public Q_SLOTS:
    void Refill() {}
};

struct ListPanelsFixture : ::testing::Test {
    void SetUp() override { platform::Clock::setFixed(QDateTime(QDate(2026, 5, 6), QTime(10, 0))); }
    void TearDown() override { platform::Clock::reset(); }
};

using PanelGrida = ListPanelsFixture;
using PanelObiektu = ListPanelsFixture;
using PanelFiltrow = ListPanelsFixture;

QStringList listPanelsShown(TwoxLabelPanel& panel)
{
    QList<TWoxLabel*> shown;
    for (TWoxLabel* l : panel.findChildren<TWoxLabel*>(Qt::FindDirectChildrenOnly))
        if (!l->isHidden())
            shown << l;
    std::sort(shown.begin(), shown.end(), [](TWoxLabel* a, TWoxLabel* b) { return a->x() < b->x(); });
    QStringList kinds;
    for (TWoxLabel* l : shown)
        kinds << QString::number(l->LabelType());
    return kinds;
}

QString listPanelsKinds(std::initializer_list<TwoxLabelType> kinds)
{
    QStringList out;
    for (TwoxLabelType k : kinds)
        out << QString::number(k);
    return out.join(u',');
}

} // namespace

TEST_F(PanelGrida, DefaultSetIsPrintPdfSendListAndMoreAndIsNotStored)
{
    TwoxForm form(nullptr);
    auto* panel = new TWoxPanelGrida(&form);
    EXPECT_EQ(panel->LabelTypeSet().ToInt(), 6016u);
    EXPECT_FALSE(panel->LabelTypeSetStored());
    panel->SetLabelTypeSet({ltDrukuj});
    EXPECT_TRUE(panel->LabelTypeSetStored());
}

TEST_F(PanelGrida, DescriptionNamesThePeriodOfTheBarInForce)
{
    TwoxForm mainWindow(nullptr);
    auto* mainBar = new TWoxBelkaFiltrujaca(&mainWindow);
    mainBar->Loaded();
    mainBar->SetTypOkresu(tzWszystko);
    GlownaBelka = mainBar;

    TListPanelsModuleWindow module;
    auto* onModule = new TWoxPanelGrida(&module);
    EXPECT_EQ(onModule->GetBelka(), mainBar);
    EXPECT_EQ(onModule->GetDescription(), QStringLiteral("wszystko"));

    TwoxForm dialog(nullptr);
    auto* onDialog = new TWoxPanelGrida(&dialog);
    EXPECT_EQ(onDialog->GetBelka(), nullptr);
    EXPECT_EQ(onDialog->GetDescription(), QString());

    // A bar of its own wins, and is forgotten when it goes.
    auto* own = new TWoxBelkaFiltrujaca(&dialog);
    own->Loaded();
    own->SetTypOkresu(tzRok);
    onDialog->SetBelka(own);
    EXPECT_EQ(onDialog->GetDescription(), own->GetOkresTekst());
    EXPECT_NE(onDialog->GetDescription(), QStringLiteral("wszystko"));
    delete own;
    EXPECT_EQ(onDialog->Belka(), nullptr);
    EXPECT_EQ(onDialog->GetDescription(), QString());

    delete mainBar;
    EXPECT_EQ(onModule->GetDescription(), QString()) << "the main bar is gone";
}

TEST_F(PanelObiektu, AddLabelsTakeTheWindowsCaptionsOrKeepTheirOwn)
{
    QWidget form;
    auto* panel = new TWoxPanelObiektu(&form);
    panel->Loaded();
    EXPECT_EQ(listPanelsShown(*panel).join(u','), listPanelsKinds({ltDodaj, ltZmien}));
    EXPECT_EQ(panel->FindLabel(ltDodaj)->Caption(), QStringLiteral("Dodaj"));

    const int plainWidth = panel->FindLabel(ltDodaj)->width();
    panel->SetCaptionDodaj(QStringLiteral("Nowy kontrahent z rejestru"));
    EXPECT_EQ(panel->FindLabel(ltDodaj)->Caption(), QStringLiteral("Nowy kontrahent z rejestru"));
    EXPECT_GT(panel->FindLabel(ltDodaj)->width(), plainWidth) << "re-measured";
    EXPECT_EQ(panel->GetLayout().Positions[ltZmien].x(), panel->GetLayout().Sizes[ltDodaj].x())
        << "the change label moves along";

    panel->SetCaptionDodaj(QString());
    EXPECT_EQ(panel->FindLabel(ltDodaj)->Caption(), QStringLiteral("Dodaj"));

    // A label made later takes the caption set before.
    panel->SetCaptionDodaj2(QStringLiteral("Dodaj z szablonu"));
    panel->SetLabelTypeSet({ltDodaj, ltDodaj2, ltZmien});
    EXPECT_EQ(panel->FindLabel(ltDodaj2)->Caption(), QStringLiteral("Dodaj z szablonu"));
}

TEST_F(PanelFiltrow, OptionsChooseTheShownElements)
{
    struct Case {
        TPanelFiltrowOpcje opcje;
        std::initializer_list<TwoxLabelType> kinds;
        bool text;
    } cases[] = {
        {{filtrData}, {ltData, ltWczesniej, ltPozniej}, false},
        {{filtrData, filtrTekst, filtr_opisDaty}, {ltData, ltWczesniej, ltPozniej, ltOpisDaty}, true},
        {{filtr_opisDaty, filtrTekst}, {}, true},
        {{filtrRodzaj, filtrZaplata}, {ltFiltrRodzaj, ltFiltrZaplata}, false},
        {{filtrStatus, filtrData}, {ltData, ltWczesniej, ltPozniej, ltFiltrStatus}, false},
    };
    for (const Case& c : cases) {
        QWidget form;
        auto* panel = new TWoxPanelFiltrow(&form);
        panel->setGeometry(0, 0, 900, 25);
        panel->SetLabelTypeSet({ltDrukuj});   // not an option: left as it is
        panel->Loaded();
        const int passes = panel->LayoutPasses();
        panel->SetOpcje(c.opcje);
        EXPECT_LE(panel->LayoutPasses(), passes + 1) << "at most one layout for all the changes";
        QStringList expected{QString::number(ltDrukuj)};
        if (!std::empty(c.kinds))
            expected << listPanelsKinds(c.kinds);
        EXPECT_EQ(listPanelsShown(*panel).join(u','), expected.join(u','));
        QWidget* field = panel->FindElement(etFiltr);
        EXPECT_EQ(field && !field->isHidden(), c.text);
        EXPECT_EQ(panel->ElementTypeSet().Contains(etFiltr), c.text);
    }
}

TEST_F(PanelFiltrow, DefaultOptionsAfterLoading)
{
    QWidget form;
    TWoxPanelFiltrow panel(&form);
    panel.Loaded();
    EXPECT_EQ(listPanelsShown(panel).join(u','), listPanelsKinds({ltData, ltWczesniej, ltPozniej, ltOpisDaty}));
    ASSERT_NE(panel.FindElement(etFiltr), nullptr);
    EXPECT_FALSE(panel.FindElement(etFiltr)->isHidden());
    EXPECT_NE(panel.GetDataOd(), 0.0);
}

#include "ListPanelsTest.moc"
