// The multi-grid: cells edited in place through editors from the factory, values taken on
// acceptance or when leaving, Escape and caret keys, and the width of editable columns.
#include "GridFixtures.h"

#include "ui/woxEdit.h"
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

TEST(MultiGrid, LabelledEditsOfEachKindCommitTheirTypedValue)
{
    struct Case {
        TwoxGridEditorType kind;
        const char* typed;
        QVariant expected;
    };
    const Case cases[] = {
        {geText, "nowa nazwa", QVariant(QStringLiteral("nowa nazwa"))},
        {geCalc, "12.5", QVariant::fromValue(Currency::fromDouble(12.5))},
        {geInt, "42", QVariant(42)},
    };
    for (const Case& c : cases) {
        int made = 0;
        TwoxMultiGrid::EditorFactory = [&](TwoxGridEditorType kind, QWidget* parent) {
            ++made;
            return TwoxMultiGrid::MakeDefaultEditor(kind, parent);
        };
        MultiGridFixture m;
        QVariant taken;
        m.grid->OnGetEditorType = [&](TwoxMultiGrid*, int, int) { return c.kind; };
        m.grid->OnEditor_Set = [&](TwoxMultiGrid*, int, int, const QVariant& v) { taken = v; };
        const int before = made;
        m.grid->FocusCell(1, 2, true);
        ASSERT_TRUE(m.grid->EditorVisible()) << c.typed;
        EXPECT_EQ(made, before + 1) << "the editor came through the factory";
        auto* edit = qobject_cast<T_woxEdit*>(m.grid->Editor()->Widget());
        ASSERT_NE(edit, nullptr) << "the program's own edit serves the cell";
        edit->setText(QString::fromUtf8(c.typed));
        EXPECT_FALSE(taken.isValid()) << "typing alone takes nothing";
        m.key(edit, Qt::Key_Return);
        EXPECT_FALSE(m.grid->EditorVisible());
        EXPECT_EQ(taken, c.expected) << c.typed;
        TwoxMultiGrid::EditorFactory = nullptr;
    }
}

TEST(MultiGrid, YesNoEditCommitsAtOnceAndADroppedIdentifierToo)
{
    MultiGridFixture m;
    QVariant taken;
    int changes = 0;
    m.grid->OnEditor_Set = [&](TwoxMultiGrid*, int, int, const QVariant& v) { taken = v; };
    m.grid->OnEditorChange = [&](QObject*) { ++changes; };

    m.grid->OnGetEditorType = [](TwoxMultiGrid*, int, int) { return geBool; };
    m.grid->OnEditor_Get = [](TwoxMultiGrid*, int, int) { return QVariant(QStringLiteral("nie")); };
    m.grid->FocusCell(1, 2, true);
    auto* box = qobject_cast<TwoxCheckboxEdit*>(m.grid->Editor()->Widget());
    ASSERT_NE(box, nullptr);
    EXPECT_FALSE(box->BoolValue());
    EXPECT_FALSE(taken.isValid()) << "setting the start value is no acceptance";
    m.key(box, Qt::Key_Space);
    EXPECT_EQ(taken, QVariant(true));
    EXPECT_FALSE(m.grid->EditorVisible());
    EXPECT_EQ(changes, 1);

    // An identifier dropped into a text cell is accepted as it lands.
    m.grid->OnGetEditorType = [](TwoxMultiGrid*, int, int) { return geText; };
    m.grid->OnEditor_Get = nullptr;
    m.grid->FocusCell(1, 3, true);
    auto* edit = qobject_cast<T_woxEdit*>(m.grid->Editor()->Widget());
    ASSERT_NE(edit, nullptr);
    edit->SetAccepts(true);
    DraggedText = QStringLiteral("5260250995");
    EXPECT_TRUE(edit->DragDropText());
    EXPECT_EQ(taken, QVariant(QStringLiteral("5260250995")));
    EXPECT_FALSE(m.grid->EditorVisible());
}
