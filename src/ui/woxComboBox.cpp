#include "ui/woxComboBox.h"

#include "ui/woxTextDraw.h"

#include <QEvent>
#include <QAbstractItemView>
#include <QPainter>
#include <QStyledItemDelegate>
#include <QStylePainter>

namespace {

constexpr int kComboObjectRole = Qt::UserRole + 1;

class ComboItemDelegate : public QStyledItemDelegate {
public:
    explicit ComboItemDelegate(T_woxComboBox* box) : QStyledItemDelegate(box), box_(box) {}

    void paint(QPainter* p, const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        if (index.row() < 0)
            return;
        const bool selected = option.state & QStyle::State_Selected;
        p->save();
        p->fillRect(option.rect, selected ? option.palette.highlight() : option.palette.base());
        p->setPen(selected ? option.palette.color(QPalette::HighlightedText) : option.palette.color(QPalette::Text));
        p->setFont(box_->font());
        QString text = index.data(Qt::DisplayRole).toString();
        QRect r = box_->ItemTextRect(option.rect);
        unsigned flags = DT_SINGLELINE | DT_VCENTER | DT_EXPANDTABS | DT_NOPREFIX | DT_END_ELLIPSIS;
        if (box_->Alignment() == taRightJustify)
            flags |= DT_RIGHT;
        else if (box_->Alignment() == taCenter)
            flags |= DT_CENTER;
        WoxDrawText(*p, text, r, flags);
        p->restore();
    }

private:
    T_woxComboBox* box_;
};

} // namespace

T_woxComboBox::T_woxComboBox(QWidget* parent) : QComboBox(parent)
{
    setItemDelegate(new ComboItemDelegate(this));
    SetColor(clWhite);
}

T_woxComboBox::~T_woxComboBox()
{
    delete label_.data();
}

void T_woxComboBox::Loaded()
{
    if (normalColor_ == 0)
        SetColor(clWhite);
    Relayout();
}

int T_woxComboBox::AddItem(const QString& text, TObject* object)
{
    addItem(text, QVariant::fromValue(reinterpret_cast<quintptr>(object)));
    return count() - 1;
}

TObject* T_woxComboBox::ItemObject(int index) const
{
    if (index < 0 || index >= count())
        return nullptr;
    return reinterpret_cast<TObject*>(itemData(index).value<quintptr>());
}

TObject* T_woxComboBox::GetSelObject() const
{
    return ItemObject(currentIndex());
}

QString T_woxComboBox::GetSelText() const
{
    return currentIndex() >= 0 ? itemText(currentIndex()) : QString();
}

void T_woxComboBox::SetSelObject(TObject* object)
{
    for (int i = 0; i < count(); ++i)
        if (ItemObject(i) == object) {
            setCurrentIndex(i);
            return;
        }
    setCurrentIndex(-1);
}

void T_woxComboBox::SetSelText(const QString& text)
{
    setCurrentIndex(findText(text, Qt::MatchFixedString));
}

void T_woxComboBox::SetColor(TColor v)
{
    normalColor_ = v;
    QPalette pal = palette();
    pal.setColor(QPalette::Base, ToQColor(v));
    pal.setColor(QPalette::Button, ToQColor(v));
    setPalette(pal);
    update();
}

QRect T_woxComboBox::ItemTextRect(const QRect& itemRect) const
{
    switch (alignment_) {
    case taRightJustify: return itemRect.adjusted(0, 0, -2, 0);
    case taCenter: return itemRect.adjusted(2, 0, -2, 0);
    default: return itemRect.adjusted(2, 0, 0, 0);
    }
}

void T_woxComboBox::SetLabeled(bool v)
{
    if (v && !label_) {
        label_ = new TWoxLabel(parentWidget());
        UpdateLabel();
    } else if (!v && label_) {
        delete label_.data();
    }
}

void T_woxComboBox::SetLabelCaption(const QString& v)
{
    labelCaption_ = v;
    UpdateLabel();
}

void T_woxComboBox::LabelClick()
{
    if (OnLabelClick)
        OnLabelClick(this);
}

void T_woxComboBox::UpdateLabel()
{
    if (!label_ || loading_)
        return;
    TWoxLabel* l = label_;
    if (l->parentWidget() != parentWidget())
        l->setParent(parentWidget());
    l->SetCaption(labelCaption_);
    l->SetAutoSize(true);
    l->SetWordWrap(false);
    l->SetInnerBorder(labelInnerBorder_);
    l->SetGlyph(labelGlyph_);
    l->SetColor(normalColor_);
    l->SetTransparent(true);
    l->setFont(font());
    l->setEnabled(isEnabled());
    l->OnClick = OnLabelClick ? std::function<void(T_woxLabel*)>([this](T_woxLabel*) { LabelClick(); }) : nullptr;
    const QSize s = l->GetPreferredSize();
    // No native frame here: the border and bevel widths are 0.
    switch (labelPosition_) {
    case lpAbove: l->move(x(), y() - s.height() - labelSpacing_); l->SetAlignment(taLeftJustify); break;
    case lpBelow: l->move(x(), y() + height() + labelSpacing_); l->SetAlignment(taLeftJustify); break;
    case lpLeft: l->move(x() - s.width() - labelSpacing_, y()); l->SetAlignment(taRightJustify); break;
    case lpRight: l->move(x() + width() + labelSpacing_, y()); l->SetAlignment(taLeftJustify); break;
    }
    l->setVisible(parentWidget() && isVisibleTo(parentWidget()));
}

void T_woxComboBox::Relayout()
{
    UpdateLabel();
    update();
}

bool T_woxComboBox::event(QEvent* e)
{
    const bool r = QComboBox::event(e);
    if (e->type() == QEvent::Show || e->type() == QEvent::Hide || e->type() == QEvent::ParentChange ||
        e->type() == QEvent::EnabledChange)
        UpdateLabel();
    return r;
}

void T_woxComboBox::resizeEvent(QResizeEvent* event)
{
    QComboBox::resizeEvent(event);
    UpdateLabel();
}

void T_woxComboBox::moveEvent(QMoveEvent* event)
{
    QComboBox::moveEvent(event);
    UpdateLabel();
}

void T_woxComboBox::paintEvent(QPaintEvent* event)
{
    QComboBox::paintEvent(event);
    QPainter p(this);
    DrawRoundedFrame(p, rect(), normalColor_, borderColor_, radius_, true);
}
