/*
 * Keeps a list of checkable rows, each with a text and an object pointer, and reports check
 * changes through one callback. A changed row arrives in onItemChanged, which in single-choice
 * mode clears the other rows before it calls OnClickCheck. Methods that set many rows raise bulk_
 * first, so that their own changes do not come back through that slot.
 */
#include "ui/woxCheckListBox.h"

#include "core/woxJoin.h"

#include <QGuiApplication>
#include <QPainter>

namespace {
constexpr int kCheckListObjectRole = Qt::UserRole + 1;
}

TWoxCheckListBox::TWoxCheckListBox(QWidget* parent) : QListWidget(parent)
{
    setFrameShape(QFrame::NoFrame);
    setViewportMargins(innerBorder_, innerBorder_, innerBorder_, innerBorder_);
    connect(this, &QListWidget::itemChanged, this, &TWoxCheckListBox::onItemChanged);
}

int TWoxCheckListBox::AddItem(const QString& text, TObject* object, bool checked)
{
    // The earlier bulk_ is put back instead of false, so that a call made inside a bulk change
    // leaves the outer one silent.
    const bool was = bulk_;
    bulk_ = true;
    auto* it = new QListWidgetItem(text, this);
    it->setFlags(it->flags() | Qt::ItemIsUserCheckable);
    it->setCheckState(checked ? Qt::Checked : Qt::Unchecked);
    // The pointer is stored as an integer and the list does not own the object; the caller must
    // keep it alive for as long as ItemObject may be used.
    it->setData(kCheckListObjectRole, QVariant::fromValue(reinterpret_cast<quintptr>(object)));
    bulk_ = was;
    return count() - 1;
}

QString TWoxCheckListBox::ItemString(int index) const
{
    const QListWidgetItem* it = item(index);
    return it ? it->text() : QString();
}

TObject* TWoxCheckListBox::ItemObject(int index) const
{
    const QListWidgetItem* it = item(index);
    return it ? reinterpret_cast<TObject*>(it->data(kCheckListObjectRole).value<quintptr>()) : nullptr;
}

bool TWoxCheckListBox::IsChecked(int index) const
{
    const QListWidgetItem* it = item(index);
    return it && it->checkState() == Qt::Checked;
}

void TWoxCheckListBox::SetCheckedAt(int index, bool checked)
{
    // bulk_ is not raised here, so a real change runs through onItemChanged as a click does,
    // single-choice rule and callback included.
    if (QListWidgetItem* it = item(index))
        it->setCheckState(checked ? Qt::Checked : Qt::Unchecked);
}

void TWoxCheckListBox::onItemChanged(QListWidgetItem* it)
{
    if (bulk_)
        return;
    if (checkOnlySelected_) {
        // The changed row has to be current first, since CheckOnlySelected spares the current row;
        // with row 0 current and row 2 just checked, row 2 would otherwise be cleared.
        setCurrentItem(it);
        CheckOnlySelected();
    }
    if (OnClickCheck)
        OnClickCheck(this);
}

void TWoxCheckListBox::CheckOnlySelected()
{
    const bool was = bulk_;
    bulk_ = true;
    for (int i = 0; i < count(); ++i)
        item(i)->setCheckState(i == currentRow() && item(i)->checkState() == Qt::Checked ? Qt::Checked : Qt::Unchecked);
    bulk_ = was;
}

void TWoxCheckListBox::CheckAllFrom(int index)
{
    QGuiApplication::setOverrideCursor(Qt::WaitCursor);
    bulk_ = true;
    for (int i = std::max(0, index); i < count(); ++i)
        item(i)->setCheckState(Qt::Checked);
    bulk_ = false;
    QGuiApplication::restoreOverrideCursor();
    // An index of exactly 0 reports, with a null sender that handlers must accept; a later start,
    // say 1, stays silent.
    if (index == 0 && OnClickCheck)
        OnClickCheck(nullptr);
}

void TWoxCheckListBox::UncheckAllFrom(int index)
{
    QGuiApplication::setOverrideCursor(Qt::WaitCursor);
    bulk_ = true;
    for (int i = std::max(0, index); i < count(); ++i)
        item(i)->setCheckState(Qt::Unchecked);
    bulk_ = false;
    QGuiApplication::restoreOverrideCursor();
    if (index == 0 && OnClickCheck)
        OnClickCheck(nullptr);
}

int TWoxCheckListBox::CheckedCount() const
{
    int n = 0;
    for (int i = 0; i < count(); ++i)
        if (IsChecked(i))
            ++n;
    return n;
}

QString TWoxCheckListBox::GetCheckedText() const
{
    QString s;
    for (int i = 0; i < count(); ++i)
        if (IsChecked(i))
            AppendSep(s, ItemString(i), CheckSeparator);
    return s;
}

QString TWoxCheckListBox::GetSelText() const
{
    if (currentRow() < 0)
        return {};
    // Single-choice mode answers with the checked row, not the current one, yet the test above
    // still needs a current row.
    if (tryb_) {
        for (int i = count() - 1; i >= 0; --i)
            if (IsChecked(i))
                return ItemString(i);
        return {};
    }
    return ItemString(currentRow());
}

TObject* TWoxCheckListBox::GetSelObject() const
{
    if (currentRow() < 0)
        return nullptr;
    if (tryb_) {
        for (int i = count() - 1; i >= 0; --i)
            if (IsChecked(i))
                return ItemObject(i);
        return nullptr;
    }
    return ItemObject(currentRow());
}

void TWoxCheckListBox::SetSelObject(TObject* object)
{
    int found = -1;
    // The first match wins, and a null object matches the first row added without one. With no
    // match, found stays -1, which clears the current row and, in single-choice mode, every check.
    for (int i = 0; i < count(); ++i)
        if (ItemObject(i) == object) {
            found = i;
            break;
        }
    setCurrentRow(found);
    if (tryb_) {
        bulk_ = true;
        for (int i = 0; i < count(); ++i)
            item(i)->setCheckState(i == found ? Qt::Checked : Qt::Unchecked);
        bulk_ = false;
    }
}

void TWoxCheckListBox::SetTrybZaznaczania(bool value)
{
    setSelectionMode(QAbstractItemView::SingleSelection);
    tryb_ = value;
    if (value)
        checkOnlySelected_ = true;
}

void TWoxCheckListBox::SetInnerBorder(int v)
{
    innerBorder_ = v;
    setViewportMargins(v, v, v, v);
}

void TWoxCheckListBox::paintEvent(QPaintEvent* event)
{
    QListWidget::paintEvent(event);
    if (!borderSingle_)
        return;
    // Painted on the viewport after the rows, so the border lies over them; the half-pixel inset
    // centres the one-pixel pen on the edge pixels.
    QPainter p(viewport());
    p.setRenderHint(QPainter::Antialiasing, true);
    p.setPen(ToQColor(borderColor_ == clNone ? clSilver : borderColor_));
    p.setBrush(Qt::NoBrush);
    p.drawRoundedRect(QRectF(viewport()->rect()).adjusted(0.5, 0.5, -0.5, -0.5), borderRadius_, borderRadius_);
}
