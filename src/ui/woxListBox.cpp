#include "ui/woxListBox.h"

#include "core/woxHTML.h"
#include "core/woxStrings.h"
#include "ui/woxHtml.h"
#include "ui/woxTextDraw.h"

#include <QEvent>
#include <QPainter>
#include <QStyledItemDelegate>

namespace {

constexpr int kListObjectRole = Qt::UserRole + 1;

class ListBoxItemDelegate : public QStyledItemDelegate {
public:
    explicit ListBoxItemDelegate(T_woxListbox* box) : QStyledItemDelegate(box), box_(box) {}

    QSize sizeHint(const QStyleOptionViewItem&, const QModelIndex& index) const override
    {
        const int row = index.row();
        const QPoint g = glyphColumn(row);
        const int textWidth = std::max(1, box_->viewport()->width() - 2 * box_->InnerBorder() - g.x());
        QImage scratch(1, 1, QImage::Format_ARGB32);
        QPainter p(&scratch);
        p.setFont(box_->font());
        QPoint size;
        const QRect area(0, 0, textWidth, 10000);
        if (box_->HTML())
            HtmlTextSize(p, box_->ItemText(row), area, size);
        else
            DrawTextFlags(p, box_->ItemText(row), area, size, box_->TextFlags());
        const int h = std::max(size.y(), g.y()) + box_->DownSpacing() + 2 * box_->InnerBorder();
        return QSize(box_->viewport()->width(), h);
    }

    void paint(QPainter* p, const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        const int row = index.row();
        const bool selected = option.state & QStyle::State_Selected;
        const bool own = selected && box_->SelectionColor() != clNone && box_->SelectionFontColor() != clNone;
        QColor text = selected ? option.palette.color(QPalette::HighlightedText) : option.palette.color(QPalette::Text);
        if (own)
            text = ToQColor(box_->SelectionFontColor());
        p->save();
        p->fillRect(option.rect, ToQColor(box_->ItemBackColor(row, selected)));
        const QPoint g = glyphColumn(row);
        QRect tr = option.rect.adjusted(box_->InnerBorder(), box_->InnerBorder(), -box_->InnerBorder() - g.x(), 0);
        p->setFont(box_->font());
        p->setPen(text);
        QPoint size;
        if (box_->HTML())
            HtmlTextHeight(*p, box_->ItemText(row), tr, size);
        else
            DrawTextHeight(*p, box_->ItemText(row), tr, size, box_->TextFlags());
        const TWoxGlyph glyph = box_->ItemGlyph(row);
        if (glyph != b_None) {
            QSize drawn;
            TwoxGly::Instance().Draw(p, tr.right() + 1 + box_->GlyphSpacing(), tr.top() + box_->GlyphSpacing(),
                                     box_->isEnabled(), 0, b_None, glyph, drawn);
        }
        if (option.state & QStyle::State_HasFocus) {
            QPen dots(Qt::gray);
            dots.setStyle(Qt::DotLine);
            p->setPen(dots);
            p->setBrush(Qt::NoBrush);
            p->drawRect(option.rect.adjusted(0, 0, -1, -1));
        }
        p->restore();
    }

private:
    QPoint glyphColumn(int row) const
    {
        const TWoxGlyph glyph = box_->ItemGlyph(row);
        if (glyph == b_None)
            return QPoint(0, 0);
        const QPoint s = TwoxGly::Instance().GlyphSize(glyph);
        return QPoint(s.x() + 2 * box_->GlyphSpacing(), s.y() + 2 * box_->GlyphSpacing());
    }

    T_woxListbox* box_;
};

} // namespace

T_woxListbox::T_woxListbox(QWidget* parent) : QListWidget(parent)
{
    setItemDelegate(new ListBoxItemDelegate(this));
    setFrameShape(QFrame::NoFrame);
    setUniformItemSizes(false);
    setResizeMode(QListView::Adjust);
    setWordWrap(true);
    SetColor(clWhite);
}

T_woxListbox::~T_woxListbox()
{
    delete label_.data();
}

void T_woxListbox::Loaded()
{
    if (selectionColor_ == 0 && selectionFontColor_ == 0)
        selectionColor_ = selectionFontColor_ = clNone;
    LayoutLabel();
}

int T_woxListbox::AddItem(const QString& text, TObject* object)
{
    auto* item = new QListWidgetItem(text, this);
    item->setData(kListObjectRole, QVariant::fromValue(reinterpret_cast<quintptr>(object)));
    return count() - 1;
}

QString T_woxListbox::ItemString(int index) const
{
    const QListWidgetItem* it = item(index);
    return it ? it->text() : QString();
}

TObject* T_woxListbox::ItemObject(int index) const
{
    const QListWidgetItem* it = item(index);
    return it ? reinterpret_cast<TObject*>(it->data(kListObjectRole).value<quintptr>()) : nullptr;
}

void T_woxListbox::SetItemIndex(int index)
{
    setCurrentRow(index >= 0 && index < count() ? index : -1);
    if (index < 0 || index >= count())
        clearSelection();
}

QString T_woxListbox::GetSelText() const
{
    return ItemIndex() >= 0 ? ItemString(ItemIndex()) : QString();
}

TObject* T_woxListbox::GetSelObject() const
{
    return ItemIndex() >= 0 ? ItemObject(ItemIndex()) : nullptr;
}

void T_woxListbox::SetSelText(const QString& text)
{
    for (int i = 0; i < count(); ++i)
        if (ItemString(i).compare(text, Qt::CaseInsensitive) == 0) {
            SetItemIndex(i);
            return;
        }
    SetItemIndex(-1);
}

void T_woxListbox::SetSelObject(TObject* object)
{
    for (int i = 0; i < count(); ++i)
        if (ItemObject(i) == object) {
            SetItemIndex(i);
            return;
        }
    SetItemIndex(-1);
}

unsigned T_woxListbox::TextFlags() const
{
    return DT_END_ELLIPSIS | DT_NOPREFIX | DT_EXPANDTABS | (multiline_ ? unsigned(DT_WORDBREAK) : unsigned(DT_SINGLELINE));
}

QString T_woxListbox::ItemText(int index) const
{
    if (index < 0 || index >= count())
        return {};
    QString s = ItemString(index);
    const bool breaks = s.contains(QLatin1Char('\n')) || s.contains(QLatin1Char('\r'));
    if (html_) {
        if (breaks) {
            s.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
            s.replace(QLatin1Char('\n'), multiline_ ? QStringLiteral("<br>") : QStringLiteral(" "));
        } else if (!multiline_) {
            s.replace(QStringLiteral("<br>"), QStringLiteral(" "), Qt::CaseInsensitive);
        }
        return s;
    }
    if (s.contains(QLatin1Char('<')))
        s = HtmlToPlainText(s);
    if (!multiline_) {
        s.replace(QStringLiteral("\r\n"), QStringLiteral(" "));
        s.replace(QLatin1Char('\n'), QLatin1Char(' '));
    }
    return s;
}

TWoxGlyph T_woxListbox::ItemGlyph(int index) const
{
    TWoxGlyph g = glyphDefault_;
    if (OnGetItemGlyph)
        OnGetItemGlyph(const_cast<T_woxListbox*>(this), index, g);
    return g;
}

TColor T_woxListbox::ItemBackColor(int index, bool selected) const
{
    if (selected)
        return selectionColor_ != clNone && selectionFontColor_ != clNone
                   ? selectionColor_
                   : FromQColor(palette().color(QPalette::Highlight));
    const TColor back = Color();
    if (bands_ && index % 2 == 1)
        return ColorDivide(back, Currency::fromUnits(10500));
    return back;
}

void T_woxListbox::SetGlyphDefault(TWoxGlyph v)
{
    setRelayout(glyphDefault_, v);
}

TColor T_woxListbox::Color() const
{
    return color_;
}

void T_woxListbox::SetColor(TColor v)
{
    color_ = v;
    QPalette pal = palette();
    pal.setColor(QPalette::Base, ToQColor(v));
    setPalette(pal);
    viewport()->update();
}

void T_woxListbox::SetLabeled(bool v)
{
    if (v && !label_) {
        label_ = new TWoxLabel(parentWidget());
        LayoutLabel();
    } else if (!v && label_) {
        delete label_.data();
    }
}

void T_woxListbox::LabelClick()
{
    if (OnLabelClick)
        OnLabelClick(this);
}

void T_woxListbox::LayoutLabel()
{
    if (!label_)
        return;
    TWoxLabel* l = label_;
    if (l->parentWidget() != parentWidget())
        l->setParent(parentWidget());
    l->SetCaption(LabelSuffix().isEmpty() ? labelCaption_ : labelCaption_ + QLatin1Char(' ') + LabelSuffix());
    l->SetAutoSize(true);
    l->SetWordWrap(false);
    l->SetInnerBorder(labelInnerBorder_);
    l->SetGlyph(labelGlyph_);
    l->SetParentColor(true);
    l->SetTransparent(true);
    l->OnClick = OnLabelClick ? std::function<void(T_woxLabel*)>([this](T_woxLabel*) { LabelClick(); }) : nullptr;
    QFont f = font();
    f.setBold(false);
    f.setItalic(false);
    l->setFont(f);
    l->SetFontColorOverride(labelFontColor_);
    l->setEnabled(isEnabled());
    const QSize s = l->GetPreferredSize();
    switch (labelPosition_) {
    case lpAbove: l->move(x(), y() - s.height() - labelSpacing_); l->SetAlignment(taLeftJustify); break;
    case lpBelow: l->move(x(), y() + height() + labelSpacing_); l->SetAlignment(taLeftJustify); break;
    case lpLeft: l->move(x() - s.width() - labelSpacing_, y()); l->SetAlignment(taRightJustify); break;
    case lpRight: l->move(x() + width() + labelSpacing_, y()); l->SetAlignment(taLeftJustify); break;
    }
    l->setVisible(parentWidget() && isVisibleTo(parentWidget()));
}

bool T_woxListbox::event(QEvent* e)
{
    const bool r = QListWidget::event(e);
    if (e->type() == QEvent::Show || e->type() == QEvent::Hide || e->type() == QEvent::ParentChange ||
        e->type() == QEvent::EnabledChange)
        LayoutLabel();
    return r;
}

void T_woxListbox::resizeEvent(QResizeEvent* event)
{
    QListWidget::resizeEvent(event);
    doItemsLayout();
    LayoutLabel();
}

void T_woxListbox::moveEvent(QMoveEvent* event)
{
    QListWidget::moveEvent(event);
    LayoutLabel();
}

void T_woxListbox::paintEvent(QPaintEvent* event)
{
    QListWidget::paintEvent(event);
    QPainter p(viewport());
    DrawRoundedFrame(p, viewport()->rect(), Color(), borderColor_, borderRadius_, false);
}
