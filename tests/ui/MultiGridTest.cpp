// The multi-grid: cells edited in place through editors from the factory, values taken on
// acceptance or when leaving, Escape and caret keys, and the width of editable columns.
#include "GridFixtures.h"

#include "ui/woxMultiGrid.h"

#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <gtest/gtest.h>

namespace {

struct MultiGridFixture {
    MultiGridFixture()
    {
        window.resize(800, 400);
        grid = new TwoxMultiGrid(&window);
        grid->setGeometry(0, 0, 800, 400);
        grid->Loaded();
        values = {QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c")};
        QStringList headers{QStringLiteral("Nazwa"), QStringLiteral("Ilość")};
        grid->OnIsEditableCell = [](TwoxMultiGrid*, int c, int) { return c == 1; };
        grid->OnEditor_Get = [this](TwoxMultiGrid* g, int, int r) { return QVariant(values[g->DataIndex(r)]); };
        grid->OnEditor_Set = [this](TwoxMultiGrid* g, int, int r, const QVariant& v) {
            values[g->DataIndex(r)] = v.toString();
            ++sets;
        };
        grid->FillStatic(3, &headers,
                         [this](T_WoxGrid* g, TWoxBaseObject*, int r, TwoxFakeRow* row) {
                             g->PutText(row, 1, values[g->DataIndex(r)]);
                         },
                         0, false);
        window.show();
    }
    QLineEdit* edit() { return qobject_cast<QLineEdit*>(grid->Editor()->Widget()); }
    void key(QWidget* w, int k)
    {
        QKeyEvent e(QEvent::KeyPress, k, Qt::NoModifier);
        QApplication::sendEvent(w, &e);
    }

    QWidget window;
    TwoxMultiGrid* grid = nullptr;
    QStringList values;
    int sets = 0;
};

} // namespace

TEST(MultiGrid, TypedValueIsTakenOnEnterAndTheRowRewritten)
{
    MultiGridFixture m;
    m.grid->FocusCell(1, 2, true);
    ASSERT_TRUE(m.grid->EditorVisible());
    ASSERT_NE(m.edit(), nullptr);
    EXPECT_EQ(m.edit()->text(), QStringLiteral("b"));
    m.edit()->setText(QStringLiteral("nowa"));
    m.key(m.edit(), Qt::Key_Return);
    EXPECT_FALSE(m.grid->EditorVisible());
    EXPECT_EQ(m.values[1], QStringLiteral("nowa"));
    EXPECT_EQ(m.grid->GetCellText(1, 2, true), QStringLiteral("nowa")) << "the row is written again";
}

TEST(MultiGrid, EscapeLeavesTheValueAndDownMovesWithIt)
{
    MultiGridFixture m;
    m.grid->FocusCell(1, 1, true);
    m.edit()->setText(QStringLiteral("zmiana"));
    m.key(m.edit(), Qt::Key_Escape);
    EXPECT_EQ(m.values[0], QStringLiteral("a"));
    EXPECT_EQ(m.sets, 0);

    // A press on the current cell opens its editor again.
    const QPoint p = m.grid->CellRect(1, 1).center();
    QMouseEvent press(QEvent::MouseButtonPress, p, m.grid->viewport()->mapToGlobal(p), Qt::LeftButton, Qt::LeftButton,
                      Qt::NoModifier);
    QApplication::sendEvent(m.grid->viewport(), &press);
    EXPECT_TRUE(m.grid->EditorVisible());
    EXPECT_EQ(m.edit()->text(), QStringLiteral("a"));

    m.grid->FocusCell(1, 2, true);
    m.edit()->setText(QStringLiteral("x"));
    m.key(m.edit(), Qt::Key_Down);
    EXPECT_EQ(m.values[1], QStringLiteral("x"));
    EXPECT_EQ(m.grid->Row(), 3);
    EXPECT_TRUE(m.grid->EditorVisible()) << "the next cell opens its editor";
    m.key(m.edit(), Qt::Key_Down);
    EXPECT_EQ(m.grid->Row(), 3) << "the last data row stays";
}

TEST(MultiGrid, RightArrowMovesTheCaretFirst)
{
    MultiGridFixture m;
    m.grid->FocusCell(1, 2, true);
    m.edit()->setText(QStringLiteral("abc"));
    m.edit()->setCursorPosition(1);
    m.key(m.edit(), Qt::Key_Right);
    EXPECT_EQ(m.grid->Col(), 1);
    EXPECT_TRUE(m.grid->EditorVisible());
}

TEST(MultiGrid, NeverSortsAndEditableColumnsAreWide)
{
    MultiGridFixture m;
    EXPECT_FALSE(m.grid->CanSort());
    EXPECT_GE(m.grid->MeasureColumn(1, 0, 0), 96);
    EXPECT_LT(m.grid->MeasureColumn(2, 0, 0), 96);

    TwoxMultiGrid plain;
    EXPECT_FALSE(plain.IsEditable(1, 1)) << "without the event no cell is editable";
}

TEST(MultiGrid, EditorsComeFromTheFactory)
{
    int made = 0;
    TwoxMultiGrid::EditorFactory = [&](TwoxGridEditorType kind, QWidget* parent) {
        ++made;
        return TwoxMultiGrid::MakeDefaultEditor(kind, parent);
    };
    MultiGridFixture m;
    m.grid->OnGetEditorType = [](TwoxMultiGrid*, int, int) { return geBool; };
    const int before = made;
    m.grid->FocusCell(1, 2, true);
    EXPECT_EQ(made, before + 1);
    EXPECT_EQ(m.grid->EditorKind(), geBool);
    TwoxMultiGrid::EditorFactory = nullptr;
}
