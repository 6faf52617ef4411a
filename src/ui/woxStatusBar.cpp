/*
 * Shows a list of texts as columns, one of which, maxCol_, may stretch over the space the others
 * leave. Column positions are cached in lefts_ and widths_. Setters that affect the layout go
 * through changed, which empties the cache, and the next paint or ColumnRect call measures again
 * when the cache and the list differ in length. Docked child widgets narrow the area left for
 * text.
 */
#include "ui/woxStatusBar.h"

#include "core/woxTypes.h"

#include <QFontMetrics>
#include <QFontMetricsF>
#include <QPainter>

#include <cmath>

TwoxStatusBar::TwoxStatusBar(QWidget* parent) : TwoxPanel(parent)
{
    SetParentColor(false);
    SetColor(WoxColorToColor(1));
    SetAlign(alBottom);
}

// The emptied lists are the sign to measure again. With repaintNow the bar is painted before the
// call returns; otherwise the paint waits for the event loop.
void TwoxStatusBar::changed(bool repaintNow)
{
    lefts_.clear();
    widths_.clear();
    if (repaintNow)
        RepaintNow();
    else
        RepaintTextArea();
}

void TwoxStatusBar::RepaintTextArea() { update(textArea()); }

void TwoxStatusBar::RepaintNow() { repaint(); }

void TwoxStatusBar::SetStatus(const QStringList& list)
{
    status_ = list;
    changed(false);
}

void TwoxStatusBar::SetText(const QString& text)
{
    // Splitting an empty string would give one empty column, so that case is handled apart. Blank
    // lines in between stay as empty columns.
    status_ = text.isEmpty() ? QStringList() : text.split(QLatin1Char('\n'));
    for (QString& s : status_)
        if (s.endsWith(QLatin1Char('\r')))
            s.chop(1);
    changed(autoUpdate_);
}

// The caption is the text of the stretching column; without one the call does nothing.
void TwoxStatusBar::SetCaption(const QString& text)
{
    if (maxCol_ < 0)
        return;
    SetColumnText(maxCol_, text);
}

void TwoxStatusBar::SetColumnText(int Index, const QString& Text)
{
    if (Index < 0)
        return;
    // Below index 12 missing columns are created empty: index 3 on a one-column bar makes it four.
    // From 12 on the column must already exist, or the call throws.
    if (Index < 12)
        while (status_.size() <= Index)
            status_.append(QString());
    if (Index >= status_.size())
        throw Exception(QStringLiteral("Indeks listy poza zakresem (%1)").arg(Index));
    if (status_[Index] == Text)
        return;
    status_[Index] = Text;
    changed(autoUpdate_);
}

void TwoxStatusBar::SetMaxCol(int value)
{
    if (value == maxCol_)
        return;
    maxCol_ = value;
    changed(false);
}

void TwoxStatusBar::SetMaxCenter(bool value)
{
    if (value == maxCenter_)
        return;
    maxCenter_ = value;
    changed(false);
}

void TwoxStatusBar::SetInnerBorder(int value)
{
    if (value == innerBorder_)
        return;
    innerBorder_ = value;
    changed(false);
}

void TwoxStatusBar::SetGap(int value)
{
    if (value == gap_)
        return;
    gap_ = value;
    changed(false);
}

void TwoxStatusBar::SetGapLine(bool value)
{
    if (value == gapLine_)
        return;
    gapLine_ = value;
    changed(false);
}

void TwoxStatusBar::SetAutoUpdate(bool value)
{
    if (value == autoUpdate_)
        return;
    autoUpdate_ = value;
    RepaintTextArea();
}

void TwoxStatusBar::SetOgraniczSzer(bool value)
{
    if (value == ograniczSzer_)
        return;
    ograniczSzer_ = value;
    changed(false);
}

QRect TwoxStatusBar::textArea(int* leftChildren) const
{
    int left = 0, right = 0;
    for (QObject* o : children()) {
        auto* w = qobject_cast<QWidget*>(o);
        // isHidden, unlike a test of isVisible, still counts docked children while the bar itself
        // has not been shown.
        if (!w || w->isHidden())
            continue;
        if (GetAlign(w) == alLeft)
            left += w->width();
        else if (GetAlign(w) == alRight)
            right += w->width();
    }
    if (leftChildren)
        *leftChildren = left;
    // With width 600, children of 50 on the left and 100 on the right, and a border of 2, the area
    // starts at 52 and is 446 wide.
    const int b = BorderWidth();
    return QRect(left + b, b, qMax(0, width() - left - right - 2 * b), qMax(0, height() - 2 * b));
}

void TwoxStatusBar::MeasureColumns()
{
    // A stretching column beyond the list is dropped for good, so it has to exist by the time of
    // measuring or be set again later.
    if (maxCol_ >= status_.size())
        maxCol_ = -1;
    int leftChildren = 0;
    const QRect area = textArea(&leftChildren);
    // The real (fractional) width rounded up, so the eliding when painting never cuts a text
    // its own column was measured for.
    const QFontMetricsF fm(font());
    const int count = int(status_.size());
    widths_.resize(count);
    lefts_.resize(count);
    int sum = 0;
    for (int i = 0; i < count; ++i) {
        widths_[i] = int(std::ceil(fm.horizontalAdvance(status_[i]))) + 2 * innerBorder_;
        if (i != maxCol_)
            sum += widths_[i];
    }
    // Takes what the other columns and the gaps leave: an area of 446, neighbours of 80 and 60 and
    // two gaps of 4 give 298. When the others need more than there is, it becomes 0.
    if (maxCol_ >= 0)
        widths_[maxCol_] = qMax(0, area.width() - sum - (count - 1) * gap_);
    int x = leftChildren + BorderWidth();
    for (int i = 0; i < count; ++i) {
        lefts_[i] = x;
        x += widths_[i] + gap_;
    }
}

// Measures first if the cache was emptied, so it can be called before a paint. An index outside
// the list gives an empty rect.
QRect TwoxStatusBar::ColumnRect(int index)
{
    if (lefts_.size() != status_.size())
        MeasureColumns();
    if (index < 0 || index >= lefts_.size())
        return {};
    const QRect area = textArea();
    return QRect(lefts_[index], area.top(), widths_[index], area.height());
}

// Texts before the stretching column lean left and those after it right; with no stretching column
// all are right-aligned.
Qt::Alignment TwoxStatusBar::ColumnAlignment(int index) const
{
    if (maxCol_ < 0 || index > maxCol_)
        return Qt::AlignRight;
    if (index == maxCol_ && maxCenter_)
        return Qt::AlignHCenter;
    return Qt::AlignLeft;
}

void TwoxStatusBar::paintEvent(QPaintEvent* event)
{
    TwoxPanel::paintEvent(event);
    if (lefts_.size() != status_.size())
        MeasureColumns();
    QPainter p(this);
    p.setFont(font());
    const QFontMetrics fm(font());
    const QRect area = textArea();
    const QPen textPen(palette().color(foregroundRole()));
    for (int i = 0; i < status_.size(); ++i) {
        // Removes the inner border that MeasureColumns added on both sides, so the eliding mainly
        // affects the stretching column.
        const QRect r = QRect(lefts_[i], area.top(), widths_[i], area.height())
                            .adjusted(innerBorder_, innerBorder_, -innerBorder_, -innerBorder_);
        const QString text = fm.elidedText(status_[i], Qt::ElideRight, qMax(0, r.width()));
        p.setPen(textPen);
        p.drawText(r, int(ColumnAlignment(i) | Qt::AlignVCenter | Qt::TextSingleLine), text);
        // Without a stretching column every column counts as after it: a line on its left.
        if (gapLine_ && i != maxCol_) {
            p.setPen(ToQColor(LineColor()));
            // The line sits in the gap on the side facing the stretching column, so each gap gets
            // one line: with maxCol_ 1 of four columns, column 0 draws on its right, 2 and 3 on
            // their left.
            const int x = i > maxCol_ ? lefts_[i] - gap_ / 2 : lefts_[i] + widths_[i] + gap_ / 2;
            p.drawLine(x, innerBorder_ + gap_ / 2, x, height() - innerBorder_ - gap_ / 2);
        }
    }
}

// The stretching column's width depends on the bar's, so the cached positions are out of date
// after a resize.
void TwoxStatusBar::resizeEvent(QResizeEvent* event)
{
    TwoxPanel::resizeEvent(event);
    changed(false);
}
