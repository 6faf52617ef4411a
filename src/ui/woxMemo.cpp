/*
 * Surrounds a plain-text editor with a rounded frame, a caption label and, for a secret text, a
 * password field laid over the text area. The setters store a value and then refresh margins,
 * label or painting, mostly through ApplyOptions() or setBand(). UpdateLabel() is the centre: it
 * derives the secret state from the caption, switches the password field, then fills, measures and
 * places the label. The label is a sibling of the memo and does not follow it by itself, so move,
 * resize, show, hide, parent and enabled events lead back to UpdateLabel().
 */
#include "ui/woxMemo.h"

#include "core/woxJednostki.h"
#include "core/woxJoin.h"

#include <QContextMenuEvent>
#include <QEvent>
#include <QFontMetrics>
#include <QLineEdit>
#include <QMimeData>
#include <QPainter>
#include <QScrollBar>
#include <QStyle>

T_woxMemo::T_woxMemo(QWidget* parent) : QPlainTextEdit(parent)
{
    // Qt's own frame is switched off because event() and paintEvent() draw the rounded one.
    setFrameShape(QFrame::NoFrame);
    resize(width(), 25);
    SetColor(clWhite);
    // Text set by the program reaches the password field here. The flag stops the two change
    // signals from echoing each other, and the caption is rebuilt when it shows the text's size.
    connect(this, &QPlainTextEdit::textChanged, this, [this] {
        if (secretEdit_ && !syncingSecret_ && secretEdit_->text() != toPlainText()) {
            syncingSecret_ = true;
            secretEdit_->setText(toPlainText());
            syncingSecret_ = false;
        }
        if (labelKMG_)
            UpdateLabel();
    });
}

T_woxMemo::~T_woxMemo()
{
    // The label belongs to the memo's parent, so Qt would not delete it along with the memo. If
    // the parent has already destroyed it, the pointer is null and the delete does nothing.
    delete label_.data();
}

// Compares the wanted state with the existence of the password field and acts only on a
// difference, so UpdateLabel() can call it as often as it likes.
void T_woxMemo::applySecret()
{
    if (secret_ && !secretEdit_) {
        // Read before the interaction flags are cleared below; after that isReadOnly() would
        // report true for an editable memo as well.
        secretReadOnly_ = isReadOnly();
        auto* e = new QLineEdit(viewport());
        e->setEchoMode(QLineEdit::Password);
        e->setFrame(false);
        e->setReadOnly(secretReadOnly_);
        e->setFont(font());
        QPalette pal = e->palette();
        pal.setColor(QPalette::Base, ToQColor(normalColor_));
        e->setPalette(pal);
        syncingSecret_ = true;
        e->setText(toPlainText());
        syncingSecret_ = false;
        // Typed text is copied into the memo's document, so toPlainText() and the memo's
        // textChanged signal work for a secret as for plain text.
        connect(e, &QLineEdit::textChanged, this, [this](const QString& t) {
            if (syncingSecret_ || t == toPlainText())
                return;
            syncingSecret_ = true;
            setPlainText(t);
            syncingSecret_ = false;
        });
        secretEdit_ = e;
        // No caret, selection or copy of the clear text in the memo's own document.
        setTextInteractionFlags(Qt::NoTextInteraction);
        // Focus given to the memo goes on to the password field.
        setFocusProxy(e);
        placeSecretEdit();
        e->show();
        viewport()->update();
    } else if (!secret_ && secretEdit_) {
        // Noted before the field is deleted, so that a user who was typing in it keeps the
        // keyboard focus in the memo.
        const bool hadFocus = secretEdit_->hasFocus();
        setFocusProxy(nullptr);
        delete secretEdit_.data();
        setReadOnly(secretReadOnly_);
        if (!secretReadOnly_)
            setTextInteractionFlags(Qt::TextEditorInteraction);
        if (hadFocus)
            setFocus();
        viewport()->update();
    }
}

QLineEdit* T_woxMemo::SecretEdit() const
{
    return secretEdit_;
}

// Keeps the field 3 pixels from the sides and 2 from the top and bottom: a viewport of 200 by 30
// gives a field of 194 by 26.
void T_woxMemo::placeSecretEdit()
{
    if (secretEdit_)
        secretEdit_->setGeometry(viewport()->rect().adjusted(3, 2, -3, -2));
}

// Follows the viewport and not the memo, since bands and scroll bars can change the text area
// while the memo keeps its size.
bool T_woxMemo::viewportEvent(QEvent* event)
{
    if (event->type() == QEvent::Resize)
        placeSecretEdit();
    return QPlainTextEdit::viewportEvent(event);
}

// Qt takes the data for copying and dragging from here and owns the result, so a secret yields an
// empty object and not null.
QMimeData* T_woxMemo::createMimeDataFromSelection() const
{
    if (secret_)
        return new QMimeData;
    return QPlainTextEdit::createMimeDataFromSelection();
}

void T_woxMemo::contextMenuEvent(QContextMenuEvent* event)
{
    // The memo's own menu offers copying; a secret has none.
    if (secret_) {
        event->accept();
        return;
    }
    QPlainTextEdit::contextMenuEvent(event);
}

// The flag is cleared first, since UpdateLabel() does nothing while it is set. A colour of 0 is
// replaced by white.
void T_woxMemo::Loaded()
{
    loading_ = false;
    if (normalColor_ == 0)
        SetColor(clWhite);
    ApplyOptions();
}

// The font comes first because the tab width is measured with it and the label copies it.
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
    // With an average width of 7, a tab width of 16 gives 16 * 7 / 4.0 = 28 pixels, and 0 gives
    // the default of eight characters, 56 pixels. Dividing by 4.0 keeps fractions.
    setTabStopDistance(tabWidth_ > 0 ? tabWidth_ * avg / 4.0 : 8 * avg);
}

// Moves the text area inwards: a border width of 1, a left band of 2 and a left margin of 3 put it
// 6 pixels from the left edge. Top and bottom use the effective bands, which include an inner
// caption.
void T_woxMemo::applyBands()
{
    setViewportMargins(borderWidth_ + borderLeft_ + marginLeft_, EffectiveBorderTop() + borderWidth_,
                       borderWidth_ + borderRight_ + marginRight_, EffectiveBorderBottom() + borderWidth_);
}

// Takes the field by reference so that the band setters share one path; font and tab stops do not
// depend on bands and are left alone.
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
    // The password field covers most of the text area, so it has to change colour with it.
    if (secretEdit_)
        secretEdit_->setPalette(pal);
    update();
}

void T_woxMemo::SetLabeled(bool v)
{
    if (v && !label_) {
        // As a child of the memo the label would be clipped to it, and an outer caption could not
        // be seen.
        label_ = new TWoxLabel(parentWidget());
        UpdateLabel();
    } else if (!v && label_) {
        // Deleting the label clears the pointer, so applyBands() afterwards no longer reserves an
        // inner caption's height.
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
    // The bands go first, because an inner caption that moves from top to bottom takes its
    // reserved height along.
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

// Without a label the menu is not remembered, so call this after SetLabeled(true).
void T_woxMemo::SetLabelDropDownMenu(QMenu* menu)
{
    if (label_)
        label_->SetDropDownMenu(menu);
}

// A caption adds its height only when it is inner and above: a band of 2 with a label 18 high
// gives 20, and with an outer caption it stays 2.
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

// The width is the vertical bar's thickness and the height the horizontal one's. Both are 0 until
// the memo is on screen, as isVisible() is false before that.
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
    if (loading_)
        return;
    // The secret follows the caption even while no caption label is shown.
    secret_ = labelCaption_.startsWith(QLatin1Char('#'));
    // Runs before the label test, since a memo without a label can be secret too.
    applySecret();
    if (!label_)
        return;
    TWoxLabel* l = label_;
    // A layout may have given the memo another parent. setParent() hides the label, and
    // setVisible() at the end shows it again.
    if (l->parentWidget() != parentWidget())
        l->setParent(parentWidget());
    QString caption;
    // The mark is cut off, so "#Kod" reads "Kod". A secret takes this branch first and never shows
    // its size.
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
    // OnLabelClick is a plain field, so a handler assigned later reaches the label only at the
    // next UpdateLabel().
    l->OnClick = OnLabelClick ? std::function<void(T_woxLabel*)>([this](T_woxLabel*) { LabelClick(); }) : nullptr;
    l->setEnabled(isEnabled());
    // Measured after caption, font and glyph are set, because the position depends on the final
    // size.
    const QSize s = l->GetPreferredSize();
    QPoint at;
    switch (labelPosition_) {
    case lpAbove:
        // An outer caption is placed against the frame and not the memo's edge. For a memo at y
        // 50, a label 16 high and spacing 2 it lands at 32; a top band of 5 lowers the frame and
        // puts the label at 37.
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
    // An inner caption is the same label laid over the memo's band, which was made its height.
    const bool wPasku = labelPosition_ == lpAbove || labelPosition_ == lpBelow;
    // isVisibleTo() ignores whether the parent is on screen yet, so the label is ready to appear
    // with it. An inner caption at the left or right has no band to lie in and is hidden.
    l->setVisible(parentWidget() && isVisibleTo(parentWidget()) && (!labelInner_ || wPasku));
    if (labelInner_ && wPasku)
        l->raise();
}

// For a memo of 200 by 100 with a top band of 18 and a vertical bar 17 wide, the frame starts at y
// 18 and measures 183 by 82.
QRect T_woxMemo::FrameRect() const
{
    QRect r = rect();
    r.setTop(r.top() + EffectiveBorderTop());
    int bottom = EffectiveBorderBottom();
    if (horizontalScrollBar()->isVisible())
        bottom += horizontalScrollBar()->height();
    r.setBottom(r.bottom() - bottom);
    if (verticalScrollBar()->isVisible())
        r.setRight(r.right() - verticalScrollBar()->width());
    return r;
}

// Paint events of the memo itself arrive here, while those of the text area go to paintEvent(), so
// each draws its own part of the same frame.
bool T_woxMemo::event(QEvent* e)
{
    const bool r = QPlainTextEdit::event(e);
    if (e->type() == QEvent::Paint) {
        // the bands and margins between the frame and the text take the memo's colour
        QPainter p(this);
        p.fillRect(FrameRect(), ToQColor(normalColor_));
        DrawRoundedFrame(p, FrameRect(), normalColor_, borderColor_, borderRadius_, true);
    }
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
    if (secret_) {
        // The clear text is never drawn; the password field inside shows its mask.
        QPainter bg(viewport());
        bg.fillRect(viewport()->rect(), ToQColor(normalColor_));
    } else {
        QPlainTextEdit::paintEvent(event);
    }
    // The part of the frame that lies over the text area (all of it without bands or margins).
    QPainter p(viewport());
    // Shifts the frame into viewport coordinates: with the viewport at (6, 18), a frame starting
    // at (0, 18) is drawn from (-6, 0), and its left edge is clipped away here.
    DrawRoundedFrame(p, FrameRect().translated(-viewport()->pos()), normalColor_, borderColor_, borderRadius_, true);
}

void TwoxMemo::SetTextVisible(const QString& text)
{
    setPlainText(text);
    // The resulting show or hide event reaches event(), which shows or hides the caption label as
    // well.
    setVisible(!text.isEmpty());
}
