#include "ui/woxMultiGrid.h"

#include "core/woxProperties.h"

#include "ui/woxEdit.h"

#include <QFocusEvent>
#include <QKeyEvent>
#include <QPainter>

namespace {

const QColor kMultiDarkBlue(32, 114, 174);
const QColor kMultiBandGrey(249, 249, 249);

// The program's labelled edit of the cell's kind. A typed value is taken when the user
// accepts it (Enter, leaving, a dropped identifier, the calculator's choice) rather than on
// every key; a yes/no edit is taken at each toggle.
class TMultiEditEditor : public IwoxGridEditor {
public:
    TMultiEditEditor(TwoxGridEditorType kind, QWidget* parent) : kind_(kind)
    {
        switch (kind) {
        case geCalc: edit_ = new TwoxCalcEdit(parent); break;
        case geInt: edit_ = new TwoxIntEdit(parent); break;
        case geBool: edit_ = new TwoxCheckboxEdit(parent); break;
        default: edit_ = new TwoxEdit(parent); break;
        }
        edit_->OnAccepted = [this](T_woxEdit*) { accept(); };
        edit_->OnChange = [this](T_woxEdit* e) {
            if (kind_ == geBool || e->IsButtonActionRunning())
                accept();
        };
    }
    ~TMultiEditEditor() override { delete edit_.data(); }
    QWidget* Widget() override { return edit_; }
    T_woxEdit* Edit() const { return edit_; }
    QVariant Value() const override
    {
        switch (kind_) {
        case geCalc: return QVariant::fromValue(edit_->GetValue());
        case geInt: return static_cast<TwoxIntEdit*>(edit_.data())->IntValue();
        case geBool: return edit_->GetChecked();
        default: return edit_->text();
        }
    }
    void SetValue(const QVariant& value) override
    {
        setting_ = true;
        switch (kind_) {
        case geCalc: edit_->SetValue(variantMoney(value)); break;
        case geInt: static_cast<TwoxIntEdit*>(edit_.data())->SetIntValue(value.toInt()); break;
        case geBool:
            static_cast<TwoxCheckboxEdit*>(edit_.data())
                ->SetBoolValue(value.typeId() == QMetaType::QString ? TextToBool(value.toString()) : value.toBool());
            break;
        default: edit_->setText(value.toString()); break;
        }
        setting_ = false;
    }
    void ClearText() override
    {
        if (kind_ != geBool)
            edit_->clear();
    }
    void SelectAllText() override
    {
        if (kind_ != geBool)
            edit_->selectAll();
    }
    int CaretPosition() const override
    {
        if (kind_ == geBool)
            return -1;
        return edit_->hasSelectedText() ? edit_->selectionStart() : edit_->cursorPosition();
    }
    int SelectionLength() const override { return kind_ == geBool ? 0 : int(edit_->selectedText().size()); }
    int TextLength() const override { return kind_ == geBool ? 0 : int(edit_->text().size()); }
    bool Busy() const override { return edit_ && edit_->IsButtonActionRunning(); }

private:
    static Currency variantMoney(const QVariant& value)
    {
        if (value.metaType() == QMetaType::fromType<Currency>())
            return value.value<Currency>();
        switch (value.typeId()) {
        case QMetaType::Int:
        case QMetaType::LongLong:
        case QMetaType::UInt:
        case QMetaType::ULongLong: return Currency::fromInt(value.toLongLong());
        case QMetaType::Double:
        case QMetaType::Float: return Currency::fromDouble(value.toDouble());
        default: break;
        }
        Currency c;
        return TextToMoney(value.toString(), c) ? c : Currency();
    }
    void accept()
    {
        if (!setting_ && OnAccepted)
            OnAccepted();
    }

    TwoxGridEditorType kind_;
    QPointer<T_woxEdit> edit_;
    bool setting_ = false;
};

} // namespace

TwoxGridEditorFactory TwoxMultiGrid::EditorFactory;

std::unique_ptr<IwoxGridEditor> TwoxMultiGrid::MakeDefaultEditor(TwoxGridEditorType kind, QWidget* parent)
{
    return std::make_unique<TMultiEditEditor>(kind, parent);
}

TwoxMultiGrid::TwoxMultiGrid(QWidget* parent) : TwoxGrid(parent)
{
    editor_ = EditorFactory ? EditorFactory(geText, viewport()) : MakeDefaultEditor(geText, viewport());
    if (editor_)
        editor_->Widget()->hide();
}

TwoxMultiGrid::~TwoxMultiGrid()
{
    closing_ = true;
    if (editor_ && editor_->Widget())
        editor_->Widget()->removeEventFilter(this);
    for (auto& e : retired_)
        if (e && e->Widget())
            e->Widget()->removeEventFilter(this);
}

bool TwoxMultiGrid::IsEditable(int ACol, int ARow) const
{
    if (IsFixedCell(ACol, ARow) || ACol < 0 || ARow < 0)
        return false;
    return OnIsEditableCell ? OnIsEditableCell(const_cast<TwoxMultiGrid*>(this), ACol, ARow) : false;
}

bool TwoxMultiGrid::EditorVisible() const
{
    return editor_ && editor_->Widget() && editor_->Widget()->isVisibleTo(viewport());
}

void TwoxMultiGrid::OpenEditor(int ACol, int ARow)
{
    const TwoxGridEditorType kind = OnGetEditorType ? OnGetEditorType(this, ACol, ARow) : geText;
    const QRect cell = CellRect(ACol, ARow);
    const QRect rect = cell.adjusted(8, 4, -8, -4);
    if (kind != geNone) {
        if (editor_) {
            editor_->Widget()->removeEventFilter(this);
            editor_->Widget()->hide();
            // Only the latest retired editor is kept: an event of it may still be on its way.
            retired_.clear();
            retired_.push_back(std::move(editor_));
        }
        editor_ = EditorFactory ? EditorFactory(kind, viewport()) : MakeDefaultEditor(kind, viewport());
        if (!editor_)
            editor_ = MakeDefaultEditor(kind, viewport());
        editorKind_ = kind;
    }
    if (!editor_)
        return;
    QWidget* w = editor_->Widget();
    w->setParent(viewport());
    w->setGeometry(rect);
    w->setAutoFillBackground(true);
    QPalette pal = w->palette();
    pal.setColor(QPalette::Base, kMultiBandGrey);
    pal.setColor(QPalette::Window, kMultiBandGrey);
    w->setPalette(pal);
    w->installEventFilter(this);
    editor_->OnAccepted = [this] {
        InvalidateCellRect(Col(), Row());
        TakeValue();
        CloseEditor();
        if (OnEditorChange)
            OnEditorChange(editor_ ? editor_->Widget() : nullptr);
    };
    editor_->OnClicked = [this] {
        InvalidateCellRect(Col(), Row());
        if (OnEditorChange)
            OnEditorChange(editor_ ? editor_->Widget() : nullptr);
    };
    editor_->ClearText();
    w->show();
    w->setFocus(Qt::OtherFocusReason);
    if (OnEditor_Get)
        editor_->SetValue(OnEditor_Get(this, ACol, ARow));
    editor_->SelectAllText();
}

void TwoxMultiGrid::TakeValue()
{
    if (EditorVisible() && OnEditor_Set)
        OnEditor_Set(this, Col(), Row(), editor_->Value());
}

void TwoxMultiGrid::hideEditor()
{
    if (editor_ && editor_->Widget()) {
        closing_ = true;
        editor_->Widget()->hide();
        closing_ = false;
    }
}

void TwoxMultiGrid::CloseEditor()
{
    closing_ = true;
    setFocus(Qt::OtherFocusReason);
    if (editor_ && editor_->Widget())
        editor_->Widget()->hide();
    closing_ = false;
    RenewRow(Row());
}

void TwoxMultiGrid::RenewRow(int ARow)
{
    if (!Static() || !HasRowProc())
        return;
    const int index = DataIndex(ARow);
    QList<T_WoxBaseObject*>& items = List().Items();
    if (index < 0 || index >= items.size())
        return;
    T_WoxBaseObject* old = items[index];
    items[index] = new TWoxStaticRow(this);
    delete old;
    InvalidateRowRect(ARow);
}

void TwoxMultiGrid::ApplyEdits()
{
    hideEditor();
}

bool TwoxMultiGrid::SelectCell(int col, int row)
{
    if (col != Col() || row != Row()) {
        if (EditorVisible()) {
            closing_ = true;
            editor_->Widget()->hide();
            closing_ = false;
            RenewRow(Row());
        }
    }
    return TwoxGrid::SelectCell(col, row);
}

void TwoxMultiGrid::CellMoved()
{
    TwoxGrid::CellMoved();
    if (IsEditable(Col(), Row()))
        OpenEditor(Col(), Row());
}

void TwoxMultiGrid::CellMouseDown(Qt::MouseButton button, Qt::KeyboardModifiers mods, const QPoint& pos, bool dbl)
{
    const int col = Col(), row = Row();
    TwoxGrid::CellMouseDown(button, mods, pos, dbl);
    // A press on the current cell opens its editor too (a move opens it by itself).
    int c, r;
    if (button == Qt::LeftButton && MouseToCell(pos, c, r) && c == col && r == row && !EditorVisible()
        && IsEditable(c, r))
        OpenEditor(c, r);
}

void TwoxMultiGrid::moveTo(int col, int row)
{
    col = qBound(FirstDataCol(), col, LastDataCol());
    row = qBound(FirstDataRow(), row, LastDataRow());
    FocusCell(col, row, true);
}

bool TwoxMultiGrid::editorKey(QKeyEvent* event)
{
    const int caret = editor_->CaretPosition();
    switch (event->key()) {
    case Qt::Key_Tab:
    case Qt::Key_Down:
        if (Row() < LastDataRow()) {
            TakeValue();
            CloseEditor();
            moveTo(Col(), Row() + 1);
        }
        return true;
    case Qt::Key_Up:
        if (Row() > FirstDataRow()) {
            TakeValue();
            CloseEditor();
            moveTo(Col(), Row() - 1);
        }
        return true;
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_F2:
        TakeValue();
        CloseEditor();
        return true;
    case Qt::Key_Escape:
        hideEditor();
        setFocus(Qt::OtherFocusReason);
        return true;
    case Qt::Key_Left:
        if (caret > 0)
            return false;
        if (Col() > FirstDataCol()) {
            TakeValue();
            CloseEditor();
            moveTo(Col() - 1, Row());
        }
        return true;
    case Qt::Key_Right:
        if (caret >= 0 && caret + editor_->SelectionLength() < editor_->TextLength())
            return false;
        if (Col() < LastDataCol()) {
            TakeValue();
            CloseEditor();
            moveTo(Col() + 1, Row());
        }
        return true;
    default:
        return false;
    }
}

bool TwoxMultiGrid::eventFilter(QObject* watched, QEvent* event)
{
    if (editor_ && watched == editor_->Widget()) {
        if (event->type() == QEvent::KeyPress) {
            if (editorKey(static_cast<QKeyEvent*>(event)))
                return true;
        } else if (event->type() == QEvent::FocusOut && !closing_ && EditorVisible() && !editor_->Busy()) {
            // A drop-down of the editor (the calculator) takes the focus while it is open.
            TakeValue();
            CloseEditor();
        } else if (event->type() == QEvent::MouseButtonPress && editor_->OnClicked) {
            editor_->OnClicked();
        }
    }
    return TwoxGrid::eventFilter(watched, event);
}

void TwoxMultiGrid::keyPressEvent(QKeyEvent* event)
{
    switch (event->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        hideEditor();
        event->accept();
        return;
    case Qt::Key_Up: moveTo(Col(), Row() - 1); event->accept(); return;
    case Qt::Key_Down: moveTo(Col(), Row() + 1); event->accept(); return;
    case Qt::Key_Left: moveTo(Col() - 1, Row()); event->accept(); return;
    case Qt::Key_Right: moveTo(Col() + 1, Row()); event->accept(); return;
    default: TwoxGrid::keyPressEvent(event);
    }
}

int TwoxMultiGrid::MeasureColumn(int ACol, int fromRow, int toRow)
{
    int width = TwoxGrid::MeasureColumn(ACol, fromRow, toRow);
    int from = fromRow, to = toRow;
    if (fromRow == 0 || toRow == 0) {
        from = FirstDataRow();
        to = LastDataRow();
    }
    for (int r = qMax(from, FirstDataRow()); r <= qMin(to, LastDataRow()); ++r) {
        if (IsEditable(ACol, r)) {
            width = qMax(width, 96);
            break;
        }
    }
    return width;
}

void TwoxMultiGrid::DrawDataCell(int ACol, int ARow, unsigned state, QColor& brush, QColor& fontColor, QFont& font)
{
    TwoxGrid::DrawDataCell(ACol, ARow, state, brush, fontColor, font);
    if ((state & (gdSelected | gdFocused)) || IsFixedCell(ACol, ARow) || IsUpdating())
        return;
    if (IsEditable(ACol, ARow)) {
        font.setBold(true);
    } else {
        auto ch = [](int v) { return qMin(255, int(std::lround(v / 1.02))); };
        brush = QColor(ch(brush.red()), ch(brush.green()), ch(brush.blue()));
    }
}

void TwoxMultiGrid::DrawCellLines(QPainter& painter, int ACol, int ARow, const QRect& rect)
{
    if (!IsEditable(ACol, ARow)) {
        TwoxGrid::DrawCellLines(painter, ACol, ARow, rect);
        return;
    }
    painter.setPen(QPen(kMultiDarkBlue, 1, Qt::DotLine));
    painter.drawLine(rect.left(), rect.bottom(), rect.right(), rect.bottom());
}
