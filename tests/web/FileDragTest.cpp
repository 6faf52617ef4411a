// The drag-out panel: what the drag decides at each step and what the panel tells the user.
#include "ui/web/woxDragDrop.h"

#include "TestEnv.h"
#include "ui/web/woxEdge.h"

#include <QCoreApplication>
#include <QFile>
#include <gtest/gtest.h>

namespace {

// Gives each test a panel that already holds an existing file, with handlers that count drops and
// aborts and keep what the last drop reported. The tests call the target and poll methods
// directly, so no real mouse drag is needed.
struct DragFixture : ::testing::Test {
    TwoxFileDrag drag;
    QString file;
    int drops = 0;
    int aborts = 0;
    QString droppedFile, droppedTitle;
    void SetUp() override
    {
        // The file has to exist on disk: StartDrag does nothing for a missing one, as a test below
        // shows.
        file = testenv::makeDir(QStringLiteral("drag")) + QStringLiteral("/deklaracja.xml");
        QFile f(file);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("<a/>");
        f.close();
        drag.SetOneFile(file);
        drag.OnDrop = [this](TwoxFileDrag*, const QString& f, quintptr, const QString& title, const QString&) {
            ++drops;
            droppedFile = f;
            droppedTitle = title;
        };
        drag.OnAbort = [this](TwoxFileDrag*) { ++aborts; };
    }
};

} // namespace

TEST_F(DragFixture, DropOnAForeignWindowReportsItAndDisablesThePanel)
{
    drag.TargetEntered(42, QStringLiteral("e-Deklaracje - Google Chrome"), QStringLiteral("/opt/google/chrome/chrome"), false);
    // Two polls over the same target: with the left button held the drag goes on, and with no
    // button down the release counts as a drop, because the window is foreign.
    EXPECT_EQ(drag.QueryContinueDrag(false, Qt::LeftButton), TwoxFileDrag::ddContinue);
    EXPECT_EQ(drag.QueryContinueDrag(false, Qt::NoButton), TwoxFileDrag::ddDrop);
    EXPECT_EQ(drops, 1);
    EXPECT_EQ(aborts, 0);
    EXPECT_EQ(droppedFile, file);
    EXPECT_EQ(droppedTitle, QStringLiteral("e-Deklaracje - Google Chrome"));
    EXPECT_FALSE(drag.isEnabled());
    drag.SetOneFile(file + QStringLiteral(".inny"));
    EXPECT_FALSE(drag.isEnabled());   // one file, one drop
    EXPECT_TRUE(drag.StateLog().endsWith(QStringLiteral("drag, dropped")));
}

TEST_F(DragFixture, OwnWindowEscAndRightButtonAbort)
{
    // Each row has one reason to abort: a release over the program's own window, Esc with the left
    // button still held, and the right button pressed along with the left. Without the own flag,
    // the first row would be a drop.
    const struct {
        bool own;
        bool esc;
        Qt::MouseButtons buttons;
    } cases[] = {{true, false, Qt::NoButton}, {false, true, Qt::LeftButton}, {false, false, Qt::LeftButton | Qt::RightButton}};
    for (const auto& c : cases) {
        // One fixture serves the three rows, so the counters start again for each.
        drops = aborts = 0;
        drag.TargetEntered(7, QStringLiteral("okno"), c.own ? QStringLiteral("inny") : QStringLiteral("firefox"), c.own);
        EXPECT_EQ(drag.QueryContinueDrag(c.esc, c.buttons), TwoxFileDrag::ddAbort);
        EXPECT_EQ(aborts, 1);
        EXPECT_EQ(drops, 0);
        // Unlike a drop, an abort keeps the panel enabled, so the next row can use it again.
        EXPECT_TRUE(drag.isEnabled());
        drag.TargetLeft();
    }
}

TEST_F(DragFixture, ThisProgramsFileNameCountsAsOwn)
{
    // The own flag is false here; the path of the running program alone makes the window count as
    // own, so releasing the button aborts where a foreign window would get a drop.
    drag.TargetEntered(9, QStringLiteral("inne okno"), QCoreApplication::applicationFilePath(), false);
    EXPECT_EQ(drag.QueryContinueDrag(false, Qt::NoButton), TwoxFileDrag::ddAbort);
    EXPECT_EQ(drops, 0);
}

TEST_F(DragFixture, MissingFileOrDisabledPanelDoesNotDrag)
{
    drag.SetOneFile(file + QStringLiteral(".brak"));
    drag.StartDrag();
    EXPECT_FALSE(drag.Dragging());
    // An empty log shows that StartDrag returned before entering a drag state, not that a drag
    // began and was aborted.
    EXPECT_TRUE(drag.StateLog().isEmpty());
    drag.SetOneFile(QString());
    drag.StartDrag();
    EXPECT_FALSE(drag.Dragging());
}

TEST_F(DragFixture, TextTellsWhetherADropMakesSense)
{
    const QString hint = QStringLiteral("Kliknij tutaj lewym klawiszem myszy i przeciągnij plik do wskazanego miejsca.");
    EXPECT_TRUE(drag.PaintText().startsWith(QStringLiteral("deklaracja.xml \n ")));
    EXPECT_TRUE(drag.PaintText().endsWith(hint));
    // Checked first because contains() is true for an empty string, so the next line would prove
    // nothing with an empty description.
    EXPECT_FALSE(drag.Description().isEmpty());
    EXPECT_TRUE(drag.PaintText().contains(drag.Description()));

    drag.TargetEntered(3, QStringLiteral("Podatki - Google Chrome"), QStringLiteral("chrome"), false);
    // This poll with the button held moves the panel from the hint to the drag texts. The two
    // targets that follow change the text on entry alone, without another poll.
    drag.QueryContinueDrag(false, Qt::LeftButton);
    EXPECT_TRUE(drag.PaintText().endsWith(QStringLiteral("Puść tutaj klawisz myszy, aby załadować plik do przeglądarki. \n "
                                                         "Naciśnij Esc, aby przerwać.")));
    // An editor is neither a browser nor an own window, so the text ends after the file lines,
    // with no invitation and no refusal.
    drag.TargetEntered(4, QStringLiteral("Edytor tekstu"), QStringLiteral("gedit"), false);
    EXPECT_TRUE(drag.PaintText().endsWith(drag.Description() + QStringLiteral(" \n")));   // only the file lines
    drag.TargetEntered(5, QStringLiteral("Woxvelto"), QStringLiteral("x"), true);
    EXPECT_TRUE(drag.PaintText().endsWith(QStringLiteral("Tutaj nie możesz upuścić pliku. \n Puść klawisz myszy, aby przerwać.")));
}

TEST(FileDragDebug, DebugLineShowsTargetAndStates)
{
    // The hook is global, so it is cleared at the end; otherwise the debug line would also be
    // added to the panel texts of tests that run later in this process.
    EdgeDebugModeHook = [] { return true; };
    TwoxFileDrag drag;
    drag.TargetEntered(1, QStringLiteral("Okno celu"), QStringLiteral("/usr/bin/edytor"), false);
    drag.QueryContinueDrag(false, Qt::LeftButton);
    const QString text = drag.PaintText();
    // The debug line joins the window title, the program's file name without its folder and the
    // state log: "/usr/bin/edytor" is shown as "edytor", and the one poll above gives "drag".
    EXPECT_TRUE(text.endsWith(QStringLiteral("\n Okno celu edytor drag"))) << qPrintable(text);
    EdgeDebugModeHook = nullptr;
}
