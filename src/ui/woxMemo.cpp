#include "ui/woxMemo.h"

#include "core/woxJednostki.h"
#include "core/woxJoin.h"

#include <QEvent>
#include <QFontMetrics>
#include <QPainter>
#include <QScrollBar>
#include <QStyle>

T_woxMemo::T_woxMemo(QWidget* parent) : QPlainTextEdit(parent)
{
    setFrameShape(QFrame::NoFrame);
    resize(width(), 25);
    SetColor(clWhite);
    connect(this, &QPlainTextEdit::textChanged, this, [this] {
        if (labelKMG_)
            UpdateLabel();
    });
}

T_woxMemo::~T_woxMemo()
{
    delete label_.data();
}

void T_woxMemo::Loaded()
{
    loading_ = false;
    if (normalColor_ == 0)
        SetColor(clWhite);
    ApplyOptions();
}

void T_woxMemo::ApplyOptions()
{
    if (fontIBM_) {
        QFont f = font();
        f.setFamily(QStringLiteral("IBM Plex Sans"));
        setFont(f);
    }
    ApplyMargins();
    UpdateLabel();
    update();
}

void T_woxMemo::ApplyMargins()
{
    document()->setDocumentMargin(0);
    applyBands();
    // Dialog units: a quarter of the average character width each.
    const int avg = QFontMetrics(font()).averageCharWidth();
    setTabStopDistance(tabWidth_ > 0 ? tabWidth_ * avg / 4.0 : 8 * avg);
}

void T_woxMemo::applyBands()
{
    setViewportMargins(borderWidth_ + borderLeft_ + marginLeft_, EffectiveBorderTop() + borderWidth_,
                       borderWidth_ + borderRight_ + marginRight_, EffectiveBorderBottom() + borderWidth_);
}

void T_woxMemo::setBand(int& field, int v)
{
    if (field == v)
        return;
    field = v;
    applyBands();
    UpdateLabel();
    update();
}

void T_woxMemo::SetBorderRadius(int v)
{
    if (v == borderRadius_)
        return;
    borderRadius_ = v;
    ApplyOptions();
}

void T_woxMemo::SetMarginLeft(int v)
{
    if (v == marginLeft_)
        return;
    marginLeft_ = v;
    ApplyOptions();
}

void T_woxMemo::SetMarginRight(int v)
{
    if (v == marginRight_)
        return;
    marginRight_ = v;
    ApplyOptions();
}

void T_woxMemo::SetTabWidth(int v)
{
    if (v == tabWidth_)
        return;
    tabWidth_ = v;
    ApplyOptions();
}

void T_woxMemo::SetFontIBMPlexSans(bool v)
{
    if (v == fontIBM_)
        return;
    fontIBM_ = v;
    ApplyOptions();
}

void T_woxMemo::SetColor(TColor v)
{
    normalColor_ = v;
    QPalette pal = palette();
    pal.setColor(QPalette::Base, ToQColor(v));
    setPalette(pal);
    update();
}

void T_woxMemo::SetLabeled(bool v)
{
    if (v && !label_) {
        label_ = new TWoxLabel(parentWidget());
        UpdateLabel();
    } else if (!v && label_) {
        delete label_.data();
        applyBands();
    }
}

void T_woxMemo::SetLabelCaption(const QString& v)
{
    if (v == labelCaption_)
        return;
    labelCaption_ = v;
    ApplyOptions();
}

void T_woxMemo::SetLabelFontColor(TColor v)
{
    if (v == labelFontColor_)
        return;
    labelFontColor_ = v;
    ApplyOptions();
}

void T_woxMemo::SetLabelGlyph(TWoxGlyph v)
{
    if (v == labelGlyph_)
        return;
    labelGlyph_ = v;
    ApplyOptions();
}

void T_woxMemo::SetLabelInnerBorder(int v)
{
    if (v == labelInnerBorder_)
        return;
    labelInnerBorder_ = v;
    ApplyOptions();
}

void T_woxMemo::SetLabelSpacing(int v)
{
    if (v == labelSpacing_)
        return;
    labelSpacing_ = v;
    ApplyOptions();
}

void T_woxMemo::SetLabelPosition(TLabelPosition v)
{
    labelPosition_ = v;
    applyBands();
    UpdateLabel();
}

void T_woxMemo::SetLabelInner(bool v)
{
    labelInner_ = v;
    applyBands();
    UpdateLabel();
    update();
}

int T_woxMemo::LabelHeight() const
{
    return label_ ? label_->GetPreferredSize().height() : 0;
}

int T_woxMemo::LabelWidth() const
{
    return label_ ? label_->GetPreferredSize().width() : 0;
}

void T_woxMemo::SetLabelDropDownMenu(QMenu* menu)
{
    if (label_)
        label_->SetDropDownMenu(menu);
}

int T_woxMemo::EffectiveBorderTop() const
{
    return borderTop_ + (label_ && labelInner_ && labelPosition_ == lpAbove ? LabelHeight() : 0);
}

int T_woxMemo::EffectiveBorderBottom() const
{
    return borderBottom_ + (label_ && labelInner_ && labelPosition_ == lpBelow ? LabelHeight() : 0);
}

bool T_woxMemo::HasBorders() const
{
    return borderLeft_ > 0 || EffectiveBorderTop() > 0 || EffectiveBorderBottom() > 0 || borderRight_ > 0;
}

QSize T_woxMemo::ScrollBarSizes() const
{
    const int extent = style()->pixelMetric(QStyle::PM_ScrollBarExtent);
    return QSize(verticalScrollBar()->isVisible() ? extent : 0, horizontalScrollBar()->isVisible() ? extent : 0);
}

void T_woxMemo::LabelClick()
{
    if (OnLabelClick)
        OnLabelClick(this);
}

void T_woxMemo::UpdateLabel()
{
    if (!label_ || loading_)
        return;
    TWoxLabel* l = label_;
    if (l->parentWidget() != parentWidget())
        l->setParent(parentWidget());
    QString caption;
    secret_ = labelCaption_.startsWith(QLatin1Char('#'));
    if (secret_)
        caption = labelCaption_.mid(1);
    else if (labelKMG_)
        caption = JoinScalarValues({labelCaption_, QStringLiteral("·"), SizeTextShort(qint32(toPlainText().size()))});
    else
        caption = labelCaption_;
    l->SetCaption(caption);
    l->SetAutoSize(true);
    l->SetWordWrap(false);
    l->SetInnerBorder(labelInnerBorder_);
    l->SetGlyph(labelGlyph_);
    l->SetParentColor(true);
    l->SetTransparent(true);
    l->setFont(font());
    l->SetFontColorOverride(labelFontColor_);
    l->OnClick = OnLabelClick ? std::function<void(T_woxLabel*)>([this](T_woxLabel*) { LabelClick(); }) : nullptr;
    l->setEnabled(isEnabled());
    const QSize s = l->GetPreferredSize();
    QPoint at;
    switch (labelPosition_) {
    case lpAbove:
        at = labelInner_ ? QPoint(x() + borderWidth_, y())
                         : QPoint(x() + borderWidth_, y() - s.height() - labelSpacing_ + EffectiveBorderTop());
        break;
    case lpBelow:
        at = labelInner_ ? QPoint(x() + borderWidth_, y() + height() - s.height())
                         : QPoint(x() + borderWidth_, y() + height() + labelSpacing_ - EffectiveBorderBottom());
        break;
    case lpLeft:
        at = QPoint(x() - s.width() - labelSpacing_ - borderLeft_ - borderWidth_, y());
        l->SetAlignment(taRightJustify);
        break;
    case lpRight:
        at = QPoint(x() + width() + labelSpacing_ + borderRight_ + borderWidth_, y());
        break;
    }
    l->move(at);
    l->setVisible(parentWidget() && isVisibleTo(parentWidget()) && !labelInner_);
}

bool T_woxMemo::event(QEvent* e)
{
    const bool r = QPlainTextEdit::event(e);
    if (e->type() == QEvent::Show || e->type() == QEvent::Hide || e->type() == QEvent::ParentChange ||
        e->type() == QEvent::EnabledChange)
        UpdateLabel();
    return r;
}

void T_woxMemo::resizeEvent(QResizeEvent* event)
{
    QPlainTextEdit::resizeEvent(event);
    UpdateLabel();
}

void T_woxMemo::moveEvent(QMoveEvent* event)
{
    QPlainTextEdit::moveEvent(event);
    UpdateLabel();
}

void T_woxMemo::paintEvent(QPaintEvent* event)
{
    QPlainTextEdit::paintEvent(event);
    // The frame goes round the text and the inner bands, not the scroll bars or a caption band.
    QPainter p(viewport());
    p.setRenderHint(QPainter::Antialiasing, true);
    p.setBrush(Qt::NoBrush);
    const QColor frame = ToQColor(borderColor_ == clNone ? clBlack : borderColor_);
    const QRect r = viewport()->rect();
    if (borderRadius_ > 0) {
        p.setPen(ToQColor(normalColor_));
        p.drawRect(r.adjusted(0, 0, -1, -1));
        p.setPen(frame);
        p.drawRoundedRect(QRectF(r).adjusted(0.5, 0.5, -0.5, -0.5), borderRadius_, borderRadius_);
    } else {
        p.setPen(frame);
        p.drawRect(r.adjusted(0, 0, -1, -1));
    }
}

void TwoxMemo::SetTextVisible(const QString& text)
{
    setPlainText(text);
    setVisible(!text.isEmpty());
}
