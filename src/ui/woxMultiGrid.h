#pragma once
// A list grid whose data cells are edited in place. The form says through events which cells
// can be edited, with which kind of editor, what value the editor starts with and what happens
// to the value entered; the row is then written again from the form's data. It never sorts.
//
// The editors are the program's labelled edits of the cell's kind (MakeDefaultEditor); a window
// or a test may put a factory of its own in front of them (EditorFactory).
#include "ui/woxGrid.h"

#include <memory>
#include <vector>

enum TwoxGridEditorType : quint8 { geNone, geText, geCalc, geInt, geBool };

// One in-place editor: its widget and its value.
class IwoxGridEditor {
public:
    virtual ~IwoxGridEditor() = default;
    virtual QWidget* Widget() = 0;
    // Text as a QString, amounts as Currency, whole numbers as int, yes/no as bool.
    virtual QVariant Value() const = 0;
    virtual void SetValue(const QVariant& value) = 0;
    virtual void ClearText() = 0;
    virtual void SelectAllText() = 0;
    // Caret position and text length; an editor without a text caret answers -1.
    virtual int CaretPosition() const = 0;
    virtual int SelectionLength() const = 0;
    virtual int TextLength() const = 0;
    // True while the editor runs a drop-down of its own: losing the focus then does not close it.
    virtual bool Busy() const { return false; }
    // Wired by the grid: the user accepted a value (Enter in an edit, a toggle of a box), or
    // clicked the editor.
    std::function<void()> OnAccepted;
    std::function<void()> OnClicked;
};

using TwoxGridEditorFactory = std::function<std::unique_ptr<IwoxGridEditor>(TwoxGridEditorType kind, QWidget* parent)>;

class TwoxMultiGrid : public TwoxGrid {
    Q_OBJECT
public:
    explicit TwoxMultiGrid(QWidget* parent = nullptr);
    ~TwoxMultiGrid() override;

    // Asked first for every editor; empty or answering nil: the labelled edits.
    static TwoxGridEditorFactory EditorFactory;
    static std::unique_ptr<IwoxGridEditor> MakeDefaultEditor(TwoxGridEditorType kind, QWidget* parent);

    std::function<void(QObject* editor)> OnEditorChange;
    std::function<QVariant(TwoxMultiGrid*, int ACol, int ARow)> OnEditor_Get;
    std::function<void(TwoxMultiGrid*, int ACol, int ARow, const QVariant& value)> OnEditor_Set;
    std::function<bool(TwoxMultiGrid*, int ACol, int ARow)> OnIsEditableCell;
    std::function<TwoxGridEditorType(TwoxMultiGrid*, int ACol, int ARow)> OnGetEditorType;

    bool IsEditable(int ACol, int ARow) const;
    void OpenEditor(int ACol, int ARow);
    void TakeValue();
    void CloseEditor();
    void RenewRow(int ARow);

    IwoxGridEditor* Editor() const { return editor_.get(); }
    bool EditorVisible() const;
    TwoxGridEditorType EditorKind() const { return editorKind_; }

    bool GetCanSort() override { return false; }
    int MeasureColumn(int ACol, int fromRow, int toRow) override;
    void DrawDataCell(int ACol, int ARow, unsigned state, QColor& brush, QColor& fontColor, QFont& font) override;
    void DrawCellLines(QPainter& painter, int ACol, int ARow, const QRect& rect) override;
    QPoint GetCellMargins(int, int) const override { return QPoint(8, 2); }
    void ApplyEdits() override;

protected:
    bool SelectCell(int col, int row) override;
    void CellMoved() override;
    void CellMouseDown(Qt::MouseButton button, Qt::KeyboardModifiers mods, const QPoint& pos, bool dbl) override;
    void keyPressEvent(QKeyEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void hideEditor();
    bool editorKey(QKeyEvent* event);
    void moveTo(int col, int row);

    std::unique_ptr<IwoxGridEditor> editor_;
    std::vector<std::unique_ptr<IwoxGridEditor>> retired_;
    TwoxGridEditorType editorKind_ = geText;
    bool closing_ = false;
};
