// The toolbar above a list: the fixed order of its labels, which actions the grid's state and
// the window's handlers enable, what a click runs, the period arrows and the delayed text filter.
#include "GridFixtures.h"
#include "ScriptedMessages.h"

#include "core/woxClasses.h"
#include "platform/Clock.h"
#include "ui/woxEdit.h"
#include "ui/woxLabelPanel.h"
#include "ui/woxPanelObiektu.h"

#include <QHBoxLayout>
#include <QMenu>
#include <gtest/gtest.h>

namespace {

// The panel is a child of the fixture's window, so Qt frees it along with that window and no
// teardown deletes it. A test that deletes it itself must also clear the pointer.
struct LabelPanelFixture : ::testing::Test {
    GridFixture f;
    TwoxLabelPanel* panel = nullptr;
    QMenu more;

    void SetUp() override
    {
        // The fixed day makes the default year period start on 1 January 2026 and lets the filter
        // test step over its delay without waiting. The clock is shared static state, hence the
        // reset in TearDown.
        platform::Clock::setFixed(QDateTime(QDate(2026, 5, 6), QTime(10, 0)));
        panel = new TwoxLabelPanel(f.window.get());
        panel->setGeometry(0, 0, 800, 25);
        panel->Loaded();
        f.window->show();   // labels take clicks only when shown
    }
    void TearDown() override { platform::Clock::reset(); }
    // The visible labels from left to right.
    QStringList shownCaptions()
    {
        // findChildren gives no left-to-right order, so the labels are sorted by x before their
        // captions are read. isHidden looks at the label's own flag, so the answer does not depend
        // on whether the window is shown.
        QList<TWoxLabel*> shown;
        for (TWoxLabel* l : panel->findChildren<TWoxLabel*>(Qt::FindDirectChildrenOnly))
            if (!l->isHidden())
                shown << l;
        std::sort(shown.begin(), shown.end(), [](TWoxLabel* a, TWoxLabel* b) { return a->x() < b->x(); });
        QStringList captions;
        for (TWoxLabel* l : shown)
            captions << l->Caption();
        return captions;
    }
    // A kind that has no label counts as disabled, so a false result alone does not prove that the
    // label exists.
    bool enabled(TwoxLabelType kind)
    {
        TWoxLabel* l = panel->FindLabel(kind);
        return l && l->isEnabled();
    }
};

using LabelPanel = LabelPanelFixture;

} // namespace

TEST_F(LabelPanel, LabelsFollowTheFixedGroupOrderNotTheSetOrder)
{
    panel->SetMenu(&more);
    // The kinds are passed with ltWiecej first, yet the row has to come out with PDF first and
    // Więcej last.
    panel->SetLabelTypeSet({ltWiecej, ltWykaz, ltDrukuj, ltWyslij, ltPDF});
    EXPECT_EQ(shownCaptions(), (QStringList{"PDF", "Wyślij", "Drukuj", "Wykaz", "Więcej"}));

    const TLabelPanelLayout layout = panel->GetLayout();
    EXPECT_EQ(layout.Positions[ltPDF], QPoint(0, 0));
    // Sizes are kept as points, x for the width and y for the height. Labels touch without a gap,
    // so the second starts at the width of the first and the total width is the plain sum of the
    // five.
    EXPECT_EQ(layout.Positions[ltWyslij].x(), layout.Sizes[ltPDF].x());
    EXPECT_EQ(layout.Positions[ltDodaj], QPoint(kHiddenLabelLeft, 0)) << "a kind outside the set";
    EXPECT_EQ(layout.Sizes[ltDodaj], QPoint(0, 0));
    EXPECT_EQ(layout.Sizes[ltPDF].y(), 25);
    int width = 0;
    for (TwoxLabelType k : {ltPDF, ltWyslij, ltDrukuj, ltWykaz, ltWiecej})
        width += layout.Sizes[k].x();
    EXPECT_EQ(layout.Size, QPoint(width, 25));
}

TEST_F(LabelPanel, FilterMenusSitFlushRight)
{
    panel->OnFiltruj = [](TwoxLabelPanel*) {};
    panel->SetLabelTypeSet({ltDrukuj, ltFiltrStatus, ltFiltrZaplata});
    const TLabelPanelLayout layout = panel->GetLayout();
    // 800 is the panel width given in SetUp. The payment filter ends at that edge and the status
    // filter ends where the payment filter begins, while Drukuj still starts from the left at 0.
    EXPECT_EQ(layout.Positions[ltFiltrZaplata].x() + layout.Sizes[ltFiltrZaplata].x(), 800);
    EXPECT_EQ(layout.Positions[ltFiltrStatus].x() + layout.Sizes[ltFiltrStatus].x(), layout.Positions[ltFiltrZaplata].x());
    EXPECT_EQ(layout.Positions[ltDrukuj].x(), 0);
}

TEST_F(LabelPanel, ActionsFollowTheGridAndTheHandlers)
{
    auto handler = [](TwoxGrid*, TWoxBaseObject*) {};
    panel->SetMenu(&more);
    panel->SetLabelTypeSet({ltDodaj, ltDodaj2, ltZmien, ltUsun, ltDrukuj, ltPDF, ltWyslij, ltWykaz, ltTabela, ltWiecej,
                            ltSklonuj, ltJPK, ltUstawienia});
    // Of the handlers only On_Sklonuj is bound, which shows that a handler is not enough for this
    // kind: it stays disabled until the current row holds an object.
    panel->On_Sklonuj = handler;

    // The three flags are the expected enabled state in three successive situations: no grid, a
    // grid whose current row is empty, and a grid with an object selected. Wykaz and Tabela need
    // just the grid, while Zmien or Drukuj also need the object.
    struct Case {
        TwoxLabelType kind;
        bool noGrid, emptyRow, withObject;
    } cases[] = {
        {ltDodaj, false, false, false},   // no handler
        {ltDodaj2, false, false, false},  // no store class, no handler
        {ltZmien, false, false, true},    {ltUsun, false, false, true},   {ltDrukuj, false, false, true},
        {ltPDF, false, false, true},      {ltWyslij, false, false, true}, {ltWykaz, false, true, true},
        {ltTabela, false, true, true},    {ltWiecej, true, true, true},   {ltSklonuj, false, false, true},
        {ltJPK, false, false, false},     {ltUstawienia, true, true, true},
    };
    panel->UpdateStates();
    for (const Case& c : cases)
        EXPECT_EQ(enabled(c.kind), c.noGrid) << "no grid, kind " << c.kind;

    // From here to the object checks UpdateStates is not called by hand: binding, filling and
    // selecting must refresh the labels by themselves.
    panel->SetGrid(f.grid);
    f.fill();   // the list is empty: the current row holds no object
    for (const Case& c : cases)
        EXPECT_EQ(enabled(c.kind), c.emptyRow) << "empty row, kind " << c.kind;

    TGridDoc* doc = f.add(QStringLiteral("FV 1"), gridDay(2026, 5, 1), Currency::fromInt(10));
    f.fill();
    f.grid->SelectObject(doc);
    for (const Case& c : cases)
        EXPECT_EQ(enabled(c.kind), c.withObject) << "object, kind " << c.kind;

    panel->On_Dodaj = handler;
    panel->On_JPK = handler;
    // Handlers are plain assignable members, so the labels are refreshed explicitly after binding
    // them.
    panel->UpdateStates();
    EXPECT_TRUE(enabled(ltDodaj));
    EXPECT_TRUE(enabled(ltJPK));
}

TEST_F(LabelPanel, SecondAddNeedsNoHandlerWhenTheStoreHasAClass)
{
    // The 97 given at registration is the number SetTypBazy takes below. Once it is set, KlasaBazy
    // finds TGridDoc and ltDodaj2 becomes enabled with no handler bound; before that it is
    // disabled, although a grid is present.
    ZarejestrujKlase(TGridDoc::StaticClass(), 31001, 97);
    panel->SetGrid(f.grid);
    panel->SetLabelTypeSet({ltDodaj2});
    EXPECT_FALSE(enabled(ltDodaj2));
    panel->SetTypBazy(97);
    panel->UpdateStates();
    EXPECT_EQ(panel->KlasaBazy(), &TGridDoc::StaticClass());
    EXPECT_TRUE(enabled(ltDodaj2));
}

TEST_F(LabelPanel, ClickRunsTheHandlerElseTheDefaultAndReportsIt)
{
    TGridDoc* doc = f.add(QStringLiteral("FV 1"), gridDay(2026, 5, 1), Currency::fromInt(10));
    panel->SetGrid(f.grid);
    f.fill();
    f.grid->SelectObject(doc);
    QList<TwoxLabelType> events;
    panel->OnEvent = [&](TwoxLabelPanel* sender, TwoxLabelType kind) {
        EXPECT_EQ(sender, panel);
        events << kind;
    };

    // With no handler bound, the action falls through to the selected document itself, whose
    // counters record one edit and one print.
    panel->DoAction(ltZmien);
    panel->DoAction(ltDrukuj);
    EXPECT_EQ(doc->edits, 1);
    EXPECT_EQ(doc->prints, 1);

    TWoxBaseObject* handed = nullptr;
    TwoxGrid* handedGrid = nullptr;
    // A bound handler receives the grid and the selected object and takes the place of the
    // default, so the print count stays at 1.
    panel->On_Drukuj = [&](TwoxGrid* g, TWoxBaseObject* o) { handedGrid = g; handed = o; };
    panel->DoAction(ltDrukuj);
    EXPECT_EQ(doc->prints, 1) << "the handler replaces the default";
    EXPECT_EQ(handed, doc);
    EXPECT_EQ(handedGrid, f.grid);

    panel->DoAction(ltDodaj);   // not available: no handler
    // The event is raised for the default and for the handler alike, but not for the refused
    // ltDodaj: four calls to DoAction with three events.
    EXPECT_EQ(events, (QList<TwoxLabelType>{ltZmien, ltDrukuj, ltDrukuj}));

    // A click on the label itself goes the same way.
    panel->SetLabelTypeSet({ltZmien});
    panel->FindLabel(ltZmien)->Click();
    EXPECT_EQ(doc->edits, 2);
}

TEST_F(LabelPanel, WithoutGridNothingRunsOnAMissingObject)
{
    int events = 0;
    panel->OnEvent = [&](TwoxLabelPanel*, TwoxLabelType) { ++events; };
    // DoAction checks availability itself, so calling it directly with no grid, and so no object,
    // neither runs anything nor raises an event.
    for (TwoxLabelType k : {ltZmien, ltUsun, ltDrukuj, ltPDF, ltWyslij, ltWykaz, ltTabela, ltDodaj2})
        panel->DoAction(k);
    EXPECT_EQ(events, 0);
}

TEST_F(LabelPanel, ListPrintAndTableWindow)
{
    panel->SetGrid(f.grid);
    panel->OpisWykazu = QStringLiteral("Faktury sprzedaży");
    QString title;
    int option = -1;
    // The hook receives the print request of the list, so the test can see that OpisWykazu arrives
    // as the title, with option 1. It captures locals and is static, so it is cleared once the
    // checks are done.
    TwoxGrid::TablePrintHook = [&](TwoxGrid*, const QString&, const QString& t, int o) {
        title = t;
        option = o;
        return 1;
    };
    panel->DoAction(ltWykaz);
    EXPECT_EQ(title, QStringLiteral("Faktury sprzedaży"));
    EXPECT_EQ(option, 1);
    TwoxGrid::TablePrintHook = nullptr;

    int events = 0;
    panel->OnEvent = [&](TwoxLabelPanel*, TwoxLabelType) { ++events; };
    // The message recorder is a shared instance. Emptying it first makes the size check below
    // count just the message from this action.
    ScriptedMessages::instance().clear();
    panel->DoAction(ltTabela);   // no table window installed: the action ran and the user is told
    EXPECT_EQ(events, 1);
    ASSERT_EQ(ScriptedMessages::instance().shown.size(), 1);
    EXPECT_TRUE(ScriptedMessages::instance().shown.first().text.contains(QStringLiteral("nie jest jeszcze dostępna")));
    TwoxGrid* shownGrid = nullptr;
    // With the hook installed the same action hands over the bound grid instead of showing the
    // message.
    TableWindowHook = [&](TwoxGrid* g, TWoxBaseObject*) { shownGrid = g; };
    panel->DoAction(ltTabela);
    EXPECT_EQ(shownGrid, f.grid);
    TableWindowHook = nullptr;
}

TEST_F(LabelPanel, RemovedKindHidesItsLabelAndComesBackTheSame)
{
    panel->SetLabelTypeSet({ltDrukuj, ltPDF});
    // The pointer is kept to show that a removed kind is hidden, not deleted: the same label
    // object must come back. PDF stands before Drukuj, so while it is hidden Drukuj moves to
    // position 0.
    TWoxLabel* pdf = panel->FindLabel(ltPDF);
    ASSERT_NE(pdf, nullptr);
    panel->SetLabelTypeSet({ltDrukuj});
    EXPECT_TRUE(pdf->isHidden());
    EXPECT_EQ(panel->GetLayout().Positions[ltPDF], QPoint(kHiddenLabelLeft, 0));
    EXPECT_EQ(panel->GetLayout().Positions[ltDrukuj], QPoint(0, 0));
    panel->SetLabelTypeSet({ltDrukuj, ltPDF});
    EXPECT_EQ(panel->FindLabel(ltPDF), pdf);
    EXPECT_FALSE(pdf->isHidden());
    EXPECT_EQ(panel->FindLabel(ltDodaj), nullptr) << "labels are made only for shown kinds";
}

TEST_F(LabelPanel, EarlierArrowFiltersTwiceAndStepsThePeriod)
{
    int filtered = 0;
    panel->OnFiltruj = [&](TwoxLabelPanel* sender) {
        EXPECT_EQ(sender, panel);
        ++filtered;
    };
    panel->SetLabelTypeSet({ltData, ltWczesniej, ltPozniej, ltOpisDaty});
    // Choosing period labels creates the period menu. It starts on the whole year of the fixed
    // clock, so the first day is 1 January 2026.
    ASSERT_NE(panel->ExistingPeriodMenu(), nullptr);
    EXPECT_EQ(panel->DatyTyp(), tzRok);
    EXPECT_EQ(panel->GetDataOd(), gridDay(2026, 1, 1));
    EXPECT_EQ(panel->FindLabel(ltData)->DropDownMenu(), panel->ExistingPeriodMenu());
    EXPECT_EQ(panel->FindLabel(ltOpisDaty)->Caption(), panel->ExistingPeriodMenu()->PeriodText());
    EXPECT_TRUE(enabled(ltWczesniej));

    // Setting up the labels may already have called the handler, so counting restarts before the
    // click. One click then calls it twice and moves the period from 2026 to the whole of 2025.
    filtered = 0;
    panel->FindLabel(ltWczesniej)->Click();
    EXPECT_EQ(filtered, 2);
    EXPECT_EQ(panel->GetDataOd(), gridDay(2025, 1, 1));
    EXPECT_EQ(panel->GetDataDo(), gridDay(2025, 12, 31));
    EXPECT_EQ(panel->FindLabel(ltData)->Caption(), panel->ExistingPeriodMenu()->PeriodText());

    // The date label may grow; the arrows after it move along.
    const TLabelPanelLayout layout = panel->GetLayout();
    // The earlier arrow starts exactly where the date label ends, so its position follows from the
    // label's current width and not from a fixed offset.
    EXPECT_EQ(layout.Positions[ltWczesniej].x(), layout.Positions[ltData].x() + layout.Sizes[ltData].x());
}

TEST_F(LabelPanel, DisabledPanelShowsTheImpossibleArrows)
{
    panel->OnFiltruj = [](TwoxLabelPanel*) {};
    panel->SetLabelTypeSet({ltData, ltWczesniej, ltPozniej});
    EXPECT_EQ(panel->FindLabel(ltWczesniej)->Glyph(), b_Data_Poprzednia);
    // Disabling the whole panel swaps the glyphs of both arrows without a call to UpdateStates,
    // and enabling it again brings the normal ones back.
    panel->setEnabled(false);
    EXPECT_EQ(panel->FindLabel(ltWczesniej)->Glyph(), b_Data_Niemozliwa);
    EXPECT_EQ(panel->FindLabel(ltPozniej)->Glyph(), b_Data_Niemozliwa);
    panel->setEnabled(true);
    EXPECT_EQ(panel->FindLabel(ltPozniej)->Glyph(), b_Data_Nastepna);
}

TEST_F(LabelPanel, TextFilterReportsAfterItsDelayOnlyWhenBoundAndHandled)
{
    int filtered = 0;
    panel->SetElementTypeSet({etFiltr});
    auto* field = qobject_cast<TwoxFiltrEdit*>(panel->FindElement(etFiltr));
    ASSERT_NE(field, nullptr);
    EXPECT_EQ(field->size(), QSize(239, 25));
    EXPECT_FALSE(field->isEnabled()) << "no grid, no handler";
    EXPECT_EQ(field->Color(), TColor(0xF9F9F9));

    // Both the grid and the handler are needed for a report; each of the first two rows lacks one
    // of them and expects 0.
    struct Case {
        bool grid, handler;
        int expected;
    } cases[] = {{false, true, 0}, {true, false, 0}, {true, true, 1}};
    for (const Case& c : cases) {
        panel->SetGrid(c.grid ? f.grid : nullptr);
        // The explicit std::function gives both branches of the conditional a common type, since a
        // lambda and nullptr have none.
        panel->OnFiltruj = c.handler ? std::function<void(TwoxLabelPanel*)>([&](TwoxLabelPanel*) { ++filtered; })
                                     : nullptr;
        panel->UpdateStates();
        filtered = 0;
        // Appending makes the text differ in each round ("ab", then "abab", then "ababab"), so
        // there is a change to detect each time.
        field->setText(field->text() + QStringLiteral("ab"));
        // The timer check is called by hand because no event loop runs here. The first call must
        // stay silent; the second, after the clock moves by 1000, may report, and does so once in
        // the last row.
        field->CheckChangeTimer();
        EXPECT_EQ(filtered, 0) << "before the delay";
        platform::Clock::advance(1000);
        field->CheckChangeTimer();
        EXPECT_EQ(filtered, c.expected) << c.grid << c.handler;
    }
    EXPECT_TRUE(field->isEnabled());
    EXPECT_EQ(panel->GetFiltrText(), field->text());
}

TEST_F(LabelPanel, NoPeriodWithoutPeriodLabels)
{
    // Drukuj alone creates no period menu. Both dates then read 0.0 and the type is tzInnaData,
    // whereas a panel with period labels starts at tzRok.
    panel->SetLabelTypeSet({ltDrukuj});
    EXPECT_EQ(panel->ExistingPeriodMenu(), nullptr);
    EXPECT_EQ(panel->GetDataOd(), 0.0);
    EXPECT_EQ(panel->GetDataDo(), 0.0);
    EXPECT_EQ(panel->DatyTyp(), tzInnaData);
}

TEST_F(LabelPanel, ChangesWithinAnUpdateLayOutOnce)
{
    // SetUp may already have laid the panel out, so the passes are compared with this starting
    // count. Three changes between BeginUpdate and EndUpdate add none, and EndUpdate adds exactly
    // one.
    const int before = panel->LayoutPasses();
    panel->BeginUpdate();
    panel->SetLabelTypeSet({ltDrukuj});
    panel->SetMenu(&more);
    panel->SetElementTypeSet({etFiltr});
    EXPECT_EQ(panel->LayoutPasses(), before);
    panel->EndUpdate();
    EXPECT_EQ(panel->LayoutPasses(), before + 1);
    EXPECT_FALSE(panel->FindLabel(ltDrukuj)->isHidden());
}

TEST_F(LabelPanel, GridAndPanelForgetEachOther)
{
    int notified = 0;
    panel->OnGridNotified = [&](TwoxLabelPanel*) { ++notified; };
    panel->SetGrid(f.grid);
    // Binding the grid may notify as well, so the count restarts here. The check asks for at least
    // one call because a fill may notify more than once.
    notified = 0;
    f.fill();
    EXPECT_GE(notified, 1) << "the grid tells the panel of its changes";

    // Deleting a child takes it out of its Qt parent, so the window will not free it a second
    // time. Filling the grid afterwards would reach freed memory if the grid still held the panel.
    delete panel;
    panel = nullptr;
    f.fill();   // the grid no longer calls the freed panel

    auto* second = new TwoxLabelPanel(f.window.get());
    second->SetGrid(f.grid);
    // The opposite order: the grid goes first, so the panel's pointer must become null and
    // UpdateStates must cope without a grid. The fixture's pointer is cleared too, so that it does
    // not dangle.
    delete f.grid;
    f.grid = nullptr;
    EXPECT_EQ(second->Grid(), nullptr);
    second->UpdateStates();
}

// An object panel placed in a window's row, its labels made by Loaded before the window is laid
// out or after, shows each caption whole: no label stays at the width it got while the panel
// was still narrow.
TEST(LabelPanelInARow, EveryLabelShowsItsCaptionWhole)
{
    for (const bool najpierwPokazane : {false, true}) {
        SCOPED_TRACE(najpierwPokazane ? "window shown first" : "labels made first");
        QWidget okno;
        auto* uklad = new QHBoxLayout(&okno);
        auto* panel = new TWoxPanelObiektu(&okno);
        uklad->addWidget(panel);
        uklad->addStretch(1);
        // Declared after the window, the fixture is destroyed before it, so the panel outlives the
        // grid it is bound to and depends on being told when that grid goes.
        GridFixture f;
        // In this round the window is laid out while the panel has no labels from Loaded yet.
        // Processing events lets the layout run, so the labels must widen a panel that already has
        // its size.
        if (najpierwPokazane) {
            okno.show();
            QCoreApplication::processEvents();
        }
        panel->SetGrid(f.grid);
        panel->Loaded();
        okno.show();
        QCoreApplication::processEvents();
        QStringList napisy;
        for (TWoxLabel* l : panel->findChildren<TWoxLabel*>(Qt::FindDirectChildrenOnly)) {
            if (l->isHidden())
                continue;
            napisy << l->Caption();
            // Two separate conditions: the label is at least as wide as it prefers, and it lies
            // wholly inside the panel, so the panel's edge does not cut it off.
            EXPECT_GE(l->width(), l->GetPreferredSize().width()) << l->Caption().toStdString();
            EXPECT_TRUE(panel->rect().contains(l->geometry())) << l->Caption().toStdString();
        }
        // Sorting makes the comparison independent of the order in which findChildren returns the
        // labels.
        napisy.sort();
        EXPECT_EQ(napisy, (QStringList{QStringLiteral("Dodaj"), QStringLiteral("Zmień")}));
    }
}
