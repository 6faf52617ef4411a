/*
 * Runs a rounded single-line edit whose kind decides its button, glyph, alignment and the way its
 * text turns into a value. The QLineEdit text is the main state: a change is normalised, checked,
 * coloured and then reported through OnChange, at once or after a delay. Layout goes from
 * applyKindLayout through PlaceButton to UpdateTextRect, while the captions are sibling widgets
 * that UpdateLabels keeps beside the edit. Subclasses such as the number and date edits set their
 * kind in the constructor and again in Loaded; the memo lays a QPlainTextEdit over the edit and
 * copies text both ways.
 */
#include "ui/woxEdit.h"

#include "core/woxDaty.h"
#include "core/woxDefs.h"
#include "core/woxJednostki.h"
#include "core/woxJoin.h"
#include "core/woxKwoty.h"
#include "core/woxOdmiana.h"
#include "core/woxStringList.h"
#include "core/woxTeksty.h"
#include "core/woxVAT.h"
#include "platform/Clock.h"
#include "ui/Kalkulator.h"
#include "ui/woxDatePanel.h"
#include "ui/woxMessageBox.h"
#include "ui/woxTimePanel.h"
#include "ui/woxcolorbutton.h"

#include <QBoxLayout>
#include <QEvent>
#include <QGridLayout>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QKeyEvent>
#include <QPainter>
#include <QPlainTextEdit>
#include <QTimer>
#include <cmath>
#include <limits>

// Drag and drop works on this global, not on the mime data of the Qt events. DragDropText empties
// it after a drop, so one drag is taken once.
QString DraggedText;

namespace {

QColor editParentColour(const QWidget* w)
{
    if (const QWidget* p = w->parentWidget())
        return p->palette().color(p->backgroundRole());
    return QColor();
}

Qt::Alignment editQtAlignment(TAlignment a)
{
    switch (a) {
    case taRightJustify: return Qt::AlignRight | Qt::AlignVCenter;
    case taCenter: return Qt::AlignHCenter | Qt::AlignVCenter;
    default: return Qt::AlignLeft | Qt::AlignVCenter;
    }
}

} // namespace

// ======================================================================= T_woxEdit

T_woxEdit::T_woxEdit(QWidget* parent) : QLineEdit(parent)
{
    init(editText);
}

T_woxEdit::T_woxEdit(QWidget* parent, TWoxEditType kind) : QLineEdit(parent)
{
    init(kind);
}

void T_woxEdit::init(TWoxEditType kind)
{
    editType_ = kind;
    selIndex_ = -1;
    setFrame(false);
    resize(width(), 25);
    setAttribute(Qt::WA_Hover, true);
    connect(this, &QLineEdit::textChanged, this, &T_woxEdit::onTextChanged);
    applyStateColour(normalColor_);
    RebuildLayout();
}

T_woxEdit::~T_woxEdit()
{
    // The text is still readable here, as the QLineEdit part is destroyed later, so a word typed
    // without leaving the field is stored too.
    addToDictionary();
    // The labels are children of the parent widget, not of the edit, and would stay on screen
    // without these deletes. If the parent removed them first, the guarded pointers are null and
    // delete does nothing.
    delete label_.data();
    delete bottomLabel_.data();
}

void T_woxEdit::Loaded()
{
    loading_ = false;
    // The error colour is reserved for faulty text; a field with it as its normal colour would
    // look wrong all the time, so it takes the parent's background.
    if (normalColor_ == kEditErrorColor)
        normalColor_ = FromQColor(editParentColour(this));
    RebuildLayout();
    UpdateState();
    UpdateTextArea();
    UpdateLabels();
}

// --- update counter

void T_woxEdit::BeginUpdate()
{
    ++updateCount_;
}

// Drops one level, or all of them with reset, and refreshes only when the count reaches zero:
// after two BeginUpdate calls the first EndUpdate leaves 1 and the second refreshes. The clamp
// keeps a surplus call from leaving a negative count, after which the next BeginUpdate would not
// count.
void T_woxEdit::EndUpdate(bool reset)
{
    if (reset)
        updateCount_ = 0;
    else
        --updateCount_;
    if (updateCount_ <= 0) {
        updateCount_ = 0;
        UpdateTextArea();
        update();
    }
}

bool T_woxEdit::IsIdle() const
{
    return updateCount_ <= 0;
}

void T_woxEdit::SetIdle(bool value)
{
    if (value == IsIdle())
        return;
    if (!value)
        BeginUpdate();
    else
        EndUpdate(true);
}

// --- kind and layout

void T_woxEdit::SetEditType(TWoxEditType value)
{
    BeginUpdate();
    editType_ = value;
    RebuildLayout();
    EndUpdate();
}

void T_woxEdit::SetDateType(TWoxDatetype value)
{
    dateType_ = value;
    if (editType_ == editDate)
        RebuildLayout();
    UpdateTextArea();
}

void T_woxEdit::SetAlgo(TAlgoKind value)
{
    BeginUpdate();
    algo_ = value;
    EndUpdate();
    UpdateState();
}

void T_woxEdit::applyKindLayout()
{
    // The record's flags say which parts the kind dictates; a part without its flag keeps what was
    // set before, such as a width from SetButtonWidth.
    const TEditKindLayout l = EditKindLayout(editType_, dateType_, isReadOnly(), checked_);
    // Each rebuild of a password field hides the text again, even after ButtonAction has shown it.
    // Changing to another kind makes the text readable.
    if (editType_ == editPass) {
        setEchoMode(QLineEdit::Password);
        glyph_ = b_Klucz;
    } else {
        setEchoMode(QLineEdit::Normal);
    }
    if (!KeepsOwnAlignment()) {
        alignment_ = l.rightAligned ? taRightJustify : taLeftJustify;
        QLineEdit::setAlignment(editQtAlignment(alignment_));
    }
    if (l.setWidth)
        buttonWidth_ = l.buttonWidth;
    if (l.setGlyph)
        glyph_ = l.glyph;
    if (l.setButton)
        SetButton(l.button);
    if (l.timerMode)
        timerMode_ = true;
    // A check box shows its state through the empty text, so its real text has to stay empty for
    // the word to appear.
    if (editType_ == editCheckBox)
        emptyText_ = checked_ ? QStringLiteral("TAK") : QStringLiteral("nie");
}

// Applies what the kind, date type, read-only and checked state call for, so callers change those
// first. QLineEdit's own setReadOnly does not lead here, and TwoxDropListEdit therefore calls this
// after it.
void T_woxEdit::RebuildLayout()
{
    BeginUpdate();
    applyKindLayout();
    PlaceButton();
    EndUpdate();
}

bool T_woxEdit::Button() const { return button_ != nullptr && buttonOn_; }

TwoxButton* T_woxEdit::SideButton() const { return button_; }

void T_woxEdit::SetButton(bool value)
{
    buttonOn_ = value;
    if (value) {
        if (!button_) {
            button_ = new TwoxButton(this);
            // Without NoFocus a click would take the focus from the edit and run focusOutEvent,
            // which stores the text in the dictionary. With autoDefault on, Enter in a dialog
            // could press this button.
            button_->setFocusPolicy(Qt::NoFocus);
            button_->setAutoDefault(false);
            button_->OnClick = [this](TwoxButton*) { ButtonClick(); };
        }
        PlaceButton();
    } else if (button_) {
        delete button_;
        button_ = nullptr;
        UpdateTextArea();
    }
}

void T_woxEdit::SetButtonWidth(int value)
{
    buttonWidth_ = value;
    PlaceButton();
}

void T_woxEdit::SetButtonRight(bool value)
{
    buttonRight_ = value;
    PlaceButton();
    update();
}

void T_woxEdit::SetGlyph(TWoxGlyph value)
{
    glyph_ = value;
    PlaceButton();
}

void T_woxEdit::PlaceButton()
{
    if (!button_) {
        UpdateTextRect();
        return;
    }
    const int h = height();
    int bh;
    if (glyph_ != b_None) {
        button_->setText(QString());
        button_->SetGlyph(glyph_);
        button_->SetColor(normalColor_);
        const int gh = TwoxGly::Instance().GlyphSize(glyph_).y();
        // The glyph's height, but at least half the field and at most one pixel less than the
        // field. In a field 25 high a 16 pixel glyph keeps 16, a 40 pixel one gets 24 and an 8
        // pixel one gets 12.
        bh = std::max(std::min(gh, h - 1), h / 2);
    } else {
        button_->SetGlyph(b_None);
        button_->setText(QStringLiteral("…"));
        button_->SetColor(ColorDivide(normalColor_, Currency::fromUnits(10500)));
        bh = h - 2;
    }
    button_->SetBorderColor(normalColor_);
    button_->SetBorderActiveColor(normalColor_);
    button_->SetInnerBorder(0);
    const int left = buttonRight_ ? width() - buttonWidth_ - 1 : 1;
    button_->setGeometry(left, (h - bh) / 2 + 1, buttonWidth_, bh);
    button_->setVisible(buttonOn_);
    // UpdateTextRect, not UpdateTextArea: the latter calls ChangeHook, which in a date edit may
    // call SetGlyph and so come back here.
    UpdateTextRect();
}

QMargins T_woxEdit::GetTextMargins() const
{
    return QMargins(4, 4, 4, 4);
}

void T_woxEdit::UpdateTextRect()
{
    const QMargins m = GetTextMargins();
    // The room kept for the button is 24 pixels whatever its width.
    const int buttonRoom = Button() ? 24 : 0;
    // With no inner border, margins of 4 and a button on the right, left becomes 4 and right 28.
    // The top and bottom of GetTextMargins are not used; vertically only the inner border counts.
    const int left = innerBorder_ + m.left() + (Button() && !buttonRight_ ? buttonRoom : 0);
    const int right = innerBorder_ + m.right() + (Button() && buttonRight_ ? buttonRoom : 0);
    setTextMargins(left, innerBorder_, right, innerBorder_);
}

void T_woxEdit::UpdateTextArea()
{
    UpdateTextRect();
    ChangeHook();
}

void T_woxEdit::SetInnerBorder(int value)
{
    innerBorder_ = value;
    PlaceButton();
}

void T_woxEdit::SetAlignment(TAlignment value)
{
    // The next applyKindLayout replaces this with the kind's own alignment unless
    // KeepsOwnAlignment holds.
    alignment_ = value;
    QLineEdit::setAlignment(editQtAlignment(value));
    update();
}

void T_woxEdit::SetColor(TColor value)
{
    // The error colour cannot become the normal one this way and turns into white; SetKolorStanu
    // takes its colour as given.
    normalColor_ = value == kEditErrorColor ? clWhite : value;
    UpdateState();
}

void T_woxEdit::SetKolorStanu(TColor value)
{
    normalColor_ = value;
    UpdateState();
}

void T_woxEdit::SetSzaryReadOnly(bool value)
{
    szaryReadOnly_ = value;
    UpdateState();
}

void T_woxEdit::SetReadOnly(bool value)
{
    setReadOnly(value);
    RebuildLayout();
    PlaceButton();
    UpdateState();
}

void T_woxEdit::SetMultiline(bool value)
{
    multiline_ = value;
}

void T_woxEdit::SetWordWrap(bool value)
{
    wordWrap_ = value;
    if (value)
        multiline_ = true;
}

void T_woxEdit::SetWantReturns(bool value)
{
    wantReturns_ = value;
    if (value)
        multiline_ = true;
}

// --- typed values

Currency T_woxEdit::GetValue() const
{
    // For a VAT rate the exact value given to SetValue counts as long as its text stands
    // unchanged; once the text differs it is parsed instead. Typing the same text back brings the
    // remembered value back.
    if (hasShownValue_ && text() == shownText_)
        return shownValue_;
    return EditTextToValue(editType_, dateType_, text());
}

void T_woxEdit::SetValue(Currency value)
{
    const QString shown = EditValueToText(editType_, dateType_, value);
    hasShownValue_ = editType_ == editStawkaVAT;
    shownValue_ = value;
    shownText_ = shown;
    // Comes after the remembered value is complete, because OnChange can run inside setText and a
    // handler may call GetValue.
    setText(shown);
}

TDateTime T_woxEdit::GetDate() const
{
    if (editType_ != editDate)
        return 0;
    return EditTextToDate(dateType_, text());
}

void T_woxEdit::SetDate(TDateTime value)
{
    if (editType_ != editDate)
        return;
    setText(value == 0 ? QString() : EditDateToText(dateType_, value));
}

// The state lives in checked_, and the glyph and empty text follow it. ButtonAction passes notify
// as false because it reports the change itself; while loading nothing is reported.
void T_woxEdit::setCheckedState(bool value, bool notify)
{
    checked_ = value;
    glyph_ = value ? Green_switch_On : Green_switch_Off;
    if (editType_ == editCheckBox)
        emptyText_ = value ? QStringLiteral("TAK") : QStringLiteral("nie");
    PlaceButton();
    update();
    if (notify && !loading_ && OnChange)
        OnChange(this);
}

void T_woxEdit::SetChecked(bool value)
{
    if (isReadOnly())
        return;
    BeginUpdate();
    setCheckedState(value, true);
    EndUpdate();
}

// --- state

bool T_woxEdit::HasError() const
{
    return EditTextHasError(editType_, dateType_, algo_, text());
}

void T_woxEdit::applyStateColour(TColor colour)
{
    stateColor_ = colour;
    QPalette pal = palette();
    const QColor c = ToQColor(colour);
    pal.setColor(QPalette::Base, c);
    pal.setColor(QPalette::Window, c);
    setPalette(pal);
}

void T_woxEdit::UpdateState()
{
    // An error outranks the read-only grey, so a locked field with faulty text still shows it.
    if (HasError())
        applyStateColour(kEditErrorColor);
    else if (isReadOnly() && szaryReadOnly_)
        applyStateColour(kEditReadOnlyColor);
    else
        applyStateColour(normalColor_);
    update();
}

// A required field is judged by its content first, and the filled colour appears only once
// WasEntered holds, so a value set by the program keeps the plain border. The read-only silver
// applies just to fields that are not required.
TColor T_woxEdit::FrameColor() const
{
    if (required_) {
        if (!IsFilled())
            return kEditRequiredEmptyColor;
        return WasEntered() ? kEditRequiredFilledColor : borderColor_;
    }
    return isReadOnly() ? clSilver : borderColor_;
}

bool T_woxEdit::IsFilled() const
{
    return !text().isEmpty();
}

bool T_woxEdit::CanEdit() const
{
    return isVisible() && isEnabled() && focusPolicy() != Qt::NoFocus && !isReadOnly();
}

// A shown label wins over the object name. The caption "#Hasło:" loses its colon, then its "#". A
// check box labelled "Aktywny:" that is on yields "Aktywny (TAK)", because its empty text holds
// the state.
QString T_woxEdit::FieldCaption() const
{
    QString caption;
    if (labeled_)
        caption = RemoveSuffixText(QStringLiteral(":"), labelCaption_.trimmed());
    else
        caption = CamelToWords(RemovePrefixText(QStringLiteral("e"), objectName()));
    if (caption.startsWith(QLatin1Char('#')))
        caption = caption.mid(1);
    if (!emptyText_.isEmpty())
        AppendSep(caption, WrapInParentheses(emptyText_), QStringLiteral(" "));
    return caption;
}

QString T_woxEdit::Requirements() const
{
    // 32767 is QLineEdit's default limit, so it counts as no limit and is passed as 0; a limit of
    // 10 is passed as 10.
    return EditTextRequirements(maxLength() < 32767 ? maxLength() : 0, algo_);
}

QString T_woxEdit::DisplayName() const
{
    QString caption = labelCaption_.startsWith(QLatin1Char('#')) ? labelCaption_.mid(1) : labelCaption_;
    return FirstNonEmpty(RemoveSuffixText(QStringLiteral(":"), caption),
                         RemovePrefixText(QStringLiteral("e"), objectName()));
}

// --- text change

void T_woxEdit::onTextChanged(const QString& value)
{
    // The nested setText below emits textChanged again; this guard lets the outer call do the
    // remaining work once, with the normalised text in place.
    if (settingText_)
        return;
    const QString normal = EditNormalizeText(value, multiline_, wantReturns_);
    if (normal != value) {
        settingText_ = true;
        const int cursor = cursorPosition();
        setText(normal);
        // setText leaves the cursor at the end, so it is put back, moved by the change in length:
        // cursor 6 in a text cut from 10 to 8 characters goes to 4.
        setCursorPosition(std::min(cursor + int(normal.size() - value.size()), int(normal.size())));
        settingText_ = false;
    }
    ChangeHook();
    UpdateState();
    if (button_)
        button_->update();
    if (labelKMG_)
        UpdateLabels();
    // In timer mode each change starts the wait anew, so OnChange runs after a pause instead of on
    // every key.
    if (timerMode_)
        RestartChangeTimer(true);
    else
        fireChange();
}

void T_woxEdit::fireChange()
{
    if (OnChange)
        OnChange(this);
}

// With start false it only cancels a pending report. changeTimer_ and changeDue_ are set and
// cleared together; CheckChangeTimer relies on this when it uses the timer after testing just the
// due time.
void T_woxEdit::RestartChangeTimer(bool start)
{
    delete changeTimer_;
    changeTimer_ = nullptr;
    changeDue_ = QDateTime();
    if (!start)
        return;
    changeInterval_ = EditChangeDelay(int(text().size()));
    changeDue_ = platform::Clock::now().addMSecs(changeInterval_);
    changeTimer_ = new QTimer(this);
    changeTimer_->setSingleShot(true);
    connect(changeTimer_, &QTimer::timeout, this, &T_woxEdit::CheckChangeTimer);
    changeTimer_->start(changeInterval_);
}

void T_woxEdit::CheckChangeTimer()
{
    if (!changeDue_.isValid())
        return;
    // QTimer keeps its own time, so the due moment is checked against platform::Clock; with 2500
    // ms left the timer is started again for 1000.
    const qint64 left = platform::Clock::now().msecsTo(changeDue_);
    if (left > 0) {
        // A fixed clock has not reached the moment yet: look again later.
        if (changeTimer_ && !changeTimer_->isActive())
            changeTimer_->start(int(std::min<qint64>(left, 1000)));
        return;
    }
    // deleteLater, since this can run within the timer's own timeout signal. Both members are
    // cleared before fireChange so that a handler which changes the text can start a new wait.
    changeTimer_->deleteLater();
    changeTimer_ = nullptr;
    changeDue_ = QDateTime();
    fireChange();
}

// --- button

void T_woxEdit::ButtonAction()
{
    busy_ = true;
    update();
    // Resets busy_ on every way out, including an exception from a picker. It uses the edit, so
    // the edit must still exist when the action ends.
    struct BusyEnd {
        T_woxEdit* e;
        ~BusyEnd() { e->busy_ = false; e->update(); }
    } busyEnd{this};
    switch (editType_) {
    case editPass:
        if (echoMode() == QLineEdit::Password) {
            setEchoMode(QLineEdit::Normal);
            glyph_ = b_Klucze;
        } else {
            setEchoMode(QLineEdit::Password);
            glyph_ = b_Klucz;
        }
        // PlaceButton alone, because RebuildLayout would switch the echo mode back to Password and
        // undo the click.
        PlaceButton();
        fireChange();
        break;
    case editCheckBox:
        setCheckedState(!checked_, false);
        fireChange();
        break;
    case editInteger:
        // SetValue already leads to onTextChanged when the text differs; fireChange also reports a
        // pick that leaves the text as it was. A changed pick can thus reach OnChange twice, and
        // handlers have to cope with that. The same holds for amounts and dates below.
        SetValue(TeKalkulator::WybierzTyp(this, kalkInteger, GetValue()));
        fireChange();
        break;
    case editZlGr:
        SetValue(TeKalkulator::WybierzKwote(this, true, GetValue()));
        fireChange();
        break;
    case editCurrency:
        SetValue(TeKalkulator::Wybierz(this, 2, GetValue(), false, kalkCurrency));
        fireChange();
        break;
    case editDate:
        if (dateType_ == dateTime)
            SetDate(TeWoxTimePanel::Wybierz(this, GetDate()));
        else
            SetDate(TeWoxDatePanel::Wybierz(this, dateType_, GetDate()));
        fireChange();
        break;
    case editStawkaVAT: {
        TPickResult r;
        if (TKlasyfikacja* rates = VatRatesDictionary())
            rates->Pick(text(), QStringLiteral("Wybierz stawkę VAT"), r, QString());
        // The part before the first "=" goes into the field: "A=opis" gives "A", and an entry
        // without "=" is taken whole. No fireChange follows, so OnChange hears of the pick only if
        // the text changed.
        if (r.Chosen)
            setText(r.Text.section(QLatin1Char('='), 0, 0));
        break;
    }
    case editSlownik:
    case editKlasyfikacja: {
        T_Slownik* source = editType_ == editSlownik ? slownik_ : klasyfikacja_;
        if (!source)
            break;
        TPickResult r;
        source->Pick(text(), editType_ == editSlownik ? QStringLiteral("Wybierz ze słownika")
                                                      : QStringLiteral("Wybierz klasyfikację"),
                     r, QString());
        if (r.Chosen) {
            setText(r.Text.section(QLatin1Char('='), 0, 0));
            fireChange();
        }
        break;
    }
    case editDropList: {
        TCustomWoxStrings* items = GetItems();
        if (!items || !PickHook)
            break;
        QStringList lines;
        // One line per item in the same order, even when only the names are shown, because the
        // returned index is used on the items directly.
        for (int i = 0; i < items->Count(); ++i)
            lines << (ItemNamesInList ? items->Strings(i).section(QLatin1Char('='), 0, 0) : items->Strings(i));
        const TPickResult r =
            PickHook(lines, -1, JoinScalarValues({QStringLiteral("Wybierz"), labelCaption_}), text());
        if (r.Chosen && r.Index >= 0) {
            SelectItem(r.Index);
            fireChange();
        }
        break;
    }
    default:
        break;
    }
}

void T_woxEdit::ButtonClick()
{
    setSelection(cursorPosition(), 0);
    ButtonAction();
    // The action may have led to the field being disabled or hidden; then OnButtonClick is not run
    // and the focus stays away. Otherwise the whole text ends up selected, so typing replaces it.
    if (isEnabled() && isVisible()) {
        if (OnButtonClick)
            OnButtonClick(this);
        setFocus();
        selectAll();
    }
}

// --- captions

void T_woxEdit::SetLabeled(bool value)
{
    labeled_ = value;
    if (value && !label_) {
        // Given to the parent widget because it is drawn outside the edit's rectangle. Its name is
        // built from the edit's object name at this moment and does not follow a later rename.
        label_ = new TWoxLabel(parentWidget());
        label_->setObjectName(objectName() + QStringLiteral("Label"));
    } else if (!value && label_) {
        delete label_.data();
    }
    UpdateLabels();
}

void T_woxEdit::SetLabelCaption(const QString& value)
{
    labelCaption_ = value;
    UpdateLabels();
}

void T_woxEdit::SetLabelKMG(bool value)
{
    labelKMG_ = value;
    UpdateLabels();
}

void T_woxEdit::SetLabelGlyph(TWoxGlyph value)
{
    labelGlyph_ = value;
    UpdateLabels();
}

void T_woxEdit::SetLabelPosition(TLabelPosition value)
{
    labelPosition_ = value;
    UpdateLabels();
}

void T_woxEdit::SetLabelSpacing(int value)
{
    labelSpacing_ = value;
    UpdateLabels();
}

void T_woxEdit::SetLabelInnerBorder(int value)
{
    labelInnerBorder_ = value;
    UpdateLabels();
}

void T_woxEdit::SetLabelFontColor(TColor value)
{
    labelFontColor_ = value;
    UpdateLabels();
}

void T_woxEdit::SetBottomLabeled(bool value)
{
    bottomLabeled_ = value;
    if (value && !bottomLabel_)
        bottomLabel_ = new TWoxLabel(parentWidget());
    else if (!value && bottomLabel_)
        delete bottomLabel_.data();
    UpdateLabels();
}

void T_woxEdit::SetBottomLabelCaption(const QString& value)
{
    bottomLabelCaption_ = value;
    UpdateLabels();
}

void T_woxEdit::SetBottomLabelAlignment(TAlignment value)
{
    bottomLabelAlignment_ = value;
    UpdateLabels();
}

void T_woxEdit::SetBottomLabelGlyph(TWoxGlyph value)
{
    bottomLabelGlyph_ = value;
    UpdateLabels();
}

void T_woxEdit::SetBottomLabelSpacing(int value)
{
    bottomLabelSpacing_ = value;
    UpdateLabels();
}

void T_woxEdit::SetBottomLabelFontColor(TColor value)
{
    bottomLabelFontColor_ = value;
    UpdateLabels();
}

void T_woxEdit::SetBottomLabelColor(TColor value)
{
    bottomLabelColor_ = value;
    UpdateLabels();
}

void T_woxEdit::UpdateLabels()
{
    // Setters may come in any order while loading; Loaded then brings both labels up to date in
    // one go.
    if (loading_)
        return;
    updateCaptionLabel();
    updateBottomLabel();
}

void T_woxEdit::updateCaptionLabel()
{
    if (!label_)
        return;
    TWoxLabel* l = label_;
    // The edit may have moved to another parent. setParent hides the label, and the last line of
    // this method decides its visibility anew.
    if (l->parentWidget() != parentWidget())
        l->setParent(parentWidget());
    QString caption;
    // A leading "#" is a switch as well as a caption: it turns a text field into a password field,
    // and an amount field with ZlGr on into editCurrency. Repeated updates change nothing more, as
    // the conditions no longer hold.
    if (labelCaption_.startsWith(QLatin1Char('#'))) {
        caption = labelCaption_.mid(1);
        if (IsTextKind() && editType_ != editPass) {
            editType_ = editPass;
            RebuildLayout();
        } else if (auto* calc = qobject_cast<TwoxCalcEdit*>(this); calc && calc->ZlGr()) {
            calc->SetZlGr(false);
        }
    } else if (labelKMG_) {
        caption = JoinScalarValues({labelCaption_, QStringLiteral("·"), SizeTextShort(qint32(text().size()))});
    } else {
        caption = labelCaption_;
    }
    l->SetAutoSize(true);
    l->SetWordWrap(false);
    l->SetInnerBorder(labelInnerBorder_);
    l->SetGlyph(labelGlyph_);
    l->SetParentColor(true);
    l->SetTransparent(true);
    QFont f = font();
    f.setBold(false);
    f.setItalic(false);
    f.setUnderline(false);
    f.setStrikeOut(false);
    l->setFont(f);
    l->SetFontColorOverride(labelFontColor_);
    // Decided at each update, so a handler assigned later takes effect with the next UpdateLabels.
    // Without a handler and without an algo LabelClick is not hooked up.
    if (OnLabelClick || algo_ != kAlgoNic)
        l->OnClick = [this](T_woxLabel*) { LabelClick(); };
    else
        l->OnClick = nullptr;
    l->SetCaption(caption);
    // Measured only after caption, font and glyph are set. For an edit at y 100, a label 16 high
    // above it with a spacing of 2 lands at 82.
    const QSize pref = l->GetPreferredSize();
    QPoint at;
    switch (labelPosition_) {
    case lpAbove:
        at = QPoint(x(), y() - pref.height() - labelSpacing_);
        l->SetAlignment(taLeftJustify);
        l->SetLayout(tlTop);
        break;
    case lpBelow:
        at = QPoint(x(), y() + height() + labelSpacing_);
        l->SetAlignment(taLeftJustify);
        l->SetLayout(tlTop);
        break;
    case lpLeft:
        at = QPoint(x() - pref.width() - labelSpacing_, y());
        l->SetAlignment(taRightJustify);
        l->SetLayout(tlCenter);
        break;
    case lpRight:
        at = QPoint(x() + width() + labelSpacing_, y());
        l->SetAlignment(taLeftJustify);
        l->SetLayout(tlCenter);
        break;
    }
    l->move(at);
    l->setEnabled(isEnabled());
    // isVisibleTo does not ask whether the parent is on screen yet, so labels prepared before the
    // window opens are not left hidden.
    l->setVisible(parentWidget() && isVisibleTo(parentWidget()));
}

void T_woxEdit::updateBottomLabel()
{
    if (!bottomLabel_)
        return;
    TWoxLabel* l = bottomLabel_;
    if (l->parentWidget() != parentWidget())
        l->setParent(parentWidget());
    l->SetCaption(bottomLabelCaption_);
    l->SetAutoSize(false);
    l->SetWordWrap(false);
    l->SetGlyph(bottomLabelGlyph_);
    if (bottomLabelColor_ != clNone)
        l->SetColor(bottomLabelColor_);
    else
        l->SetParentColor(true);
    l->SetTransparent(false);
    QFont f = font();
    f.setBold(false);
    f.setItalic(false);
    l->setFont(f);
    l->SetFontColorOverride(bottomLabelFontColor_);
    l->OnClick = OnBottomLabelClick ? std::function<void(T_woxLabel*)>([this](T_woxLabel*) { BottomLabelClick(); })
                                    : nullptr;
    l->SetAlignment(bottomLabelAlignment_);
    const int h = QFontMetrics(f).height();
    l->setGeometry(x(), y() + height() + bottomLabelSpacing_, width(), h);
    l->setEnabled(isEnabled());
    l->setVisible(parentWidget() && isVisibleTo(parentWidget()));
}

void T_woxEdit::LabelClick()
{
    // The handler does not replace the message: afterwards faulty text gets an error with the
    // requirements, valid text an information, and valid text without an algo nothing.
    if (OnLabelClick)
        OnLabelClick(this);
    const QString field = DisplayName() + QLatin1Char('.');
    if (HasError()) {
        TeWoxMessageBox::Blad(JoinScalarValues({QStringLiteral("Wpisany tekst"), text(),
                                                QStringLiteral("nie spełnia warunków dla pola"), field}) +
                                  QStringLiteral("\r\n") +
                                  JoinScalarValues({QStringLiteral("Wymagane:"), EditAlgoRequirements(algo_)}),
                              nullptr, QString(), 2);
    } else if (algo_ != kAlgoNic) {
        TeWoxMessageBox::Informacja(JoinScalarValues({QStringLiteral("Wpisany tekst"), text(),
                                                      QStringLiteral("można zaakceptować w polu"), field}) +
                                        QStringLiteral("\r\n") + EditAlgoRequirements(algo_),
                                    2);
    }
}

void T_woxEdit::BottomLabelClick()
{
    if (OnBottomLabelClick)
        OnBottomLabelClick(this);
}

// --- bindings

void T_woxEdit::SetSlownik(T_Slownik* dictionary)
{
    // Binding decides the kind: a dictionary makes the field editSlownik, nullptr turns it back
    // into plain text, and the algo is dropped either way. The pointer stays in use up to the
    // destructor, where the last text is stored.
    if (dictionary == slownik_)
        return;
    slownik_ = dictionary;
    editType_ = dictionary ? editSlownik : editText;
    algo_ = kAlgoNic;
    RebuildLayout();
}

void T_woxEdit::SetKlasyfikacja(TKlasyfikacja* classification)
{
    if (classification == klasyfikacja_)
        return;
    klasyfikacja_ = classification;
    editType_ = classification ? editKlasyfikacja : editText;
    algo_ = kAlgoNic;
    RebuildLayout();
}

void T_woxEdit::SetItems(TCustomWoxStrings* items)
{
    items_ = items;
    // Text missing from the new list cannot stay chosen, so it is cleared before the index is
    // looked up. With nullptr the old index stays, and its readers test the list first.
    if (editType_ == editDropList && items && !text().isEmpty() && items->IndexOf(text()) < 0)
        clear();
    if (items)
        selIndex_ = items->IndexOf(text());
}

TCustomWoxStrings* T_woxEdit::GetItems()
{
    return items_;
}

void T_woxEdit::SelectItem(int index)
{
    TCustomWoxStrings* items = GetItems();
    if (!items || index < 0 || index >= items->Count()) {
        selIndex_ = -1;
        clear();
        return;
    }
    // The index follows the choice, so the selected text and object are the chosen item's.
    selIndex_ = index;
    const QString item = items->Strings(index);
    // Comes after the index: OnChange can run inside setText, and a handler may ask for the
    // selected item.
    setText(ItemNamesInText ? item.section(QLatin1Char('='), 0, 0) : item);
}

// --- drag and drop

void T_woxEdit::SetAccepts(bool value)
{
    accepts_ = value;
    setAcceptDrops(value);
}

bool T_woxEdit::DragOverText() const
{
    if (!accepts_)
        return false;
    // An empty set of kinds accepts any text; otherwise the kind recognised in the text has to be
    // in the set.
    if (AcceptKinds.isEmpty())
        return !DraggedText.isEmpty();
    return !DraggedText.isEmpty() && AcceptKinds.contains(EditAlgoRecognise(DraggedText));
}

bool T_woxEdit::DragDropText()
{
    if (!DragOverText())
        return false;
    setText(DraggedText);
    DraggedText.clear();
    if (OnAccepted)
        OnAccepted(this);
    return true;
}

void T_woxEdit::dragEnterEvent(QDragEnterEvent* event)
{
    if (DragOverText())
        event->acceptProposedAction();
    else
        event->ignore();
}

void T_woxEdit::dropEvent(QDropEvent* event)
{
    if (DragDropText())
        event->acceptProposedAction();
    else
        event->ignore();
}

// --- events

void T_woxEdit::addToDictionary()
{
    if (editType_ == editSlownik && slownik_ && !text().isEmpty())
        DodajDoSlownika(slownik_, text());
}

void T_woxEdit::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        // The form's Enter handler (a scanner's code, a search) runs; the key goes no further,
        // so no default button of the window takes it.
        event->accept();
        // Emitted by hand because QLineEdit's handler is bypassed. Enter therefore does not emit
        // editingFinished, which still comes when the focus leaves.
        Q_EMIT returnPressed();
        return;
    }
    if (event->key() == Qt::Key_F2) {
        // Accepted even without a calculator, so F2 does not travel on to the window.
        event->accept();
        if (HasCalculator())
            ButtonClick();
        return;
    }
    QLineEdit::keyPressEvent(event);
    if (button_)
        button_->update();
}

void T_woxEdit::focusInEvent(QFocusEvent* event)
{
    ++enterCount_;
    QLineEdit::focusInEvent(event);
}

void T_woxEdit::focusOutEvent(QFocusEvent* event)
{
    // Handed over before the base class emits editingFinished, so handlers of that signal run
    // after the word has gone to the dictionary.
    addToDictionary();
    if (required_)
        update();
    QLineEdit::focusOutEvent(event);
}

void T_woxEdit::mousePressEvent(QMouseEvent* event)
{
    if (button_)
        button_->update();
    QLineEdit::mousePressEvent(event);
}

void T_woxEdit::resizeEvent(QResizeEvent* event)
{
    QLineEdit::resizeEvent(event);
    PlaceButton();
    UpdateLabels();
}

void T_woxEdit::moveEvent(QMoveEvent* event)
{
    QLineEdit::moveEvent(event);
    UpdateLabels();
}

void T_woxEdit::changeEvent(QEvent* event)
{
    QLineEdit::changeEvent(event);
    if (event->type() == QEvent::EnabledChange || event->type() == QEvent::ParentChange)
        UpdateLabels();
}

namespace {

// Searches nested layouts depth first and returns the one holding the edit directly, since its
// margins and spacing surround the field. Layouts inside child widgets are not entered. A null
// layout is accepted, which ends the recursion at spacers and other widgets.
QLayout* layoutHoldingEdit(QLayout* layout, const QWidget* edit)
{
    if (!layout)
        return nullptr;
    for (int i = 0; i < layout->count(); ++i) {
        QLayoutItem* item = layout->itemAt(i);
        if (item->widget() == edit)
            return layout;
        if (QLayout* inner = layoutHoldingEdit(item->layout(), edit))
            return inner;
    }
    return nullptr;
}

} // namespace

// The caption is a sibling drawn beside the edit, outside its rectangle: in a layout the
// rows (or columns) must leave it that room, or it lands on the neighbouring fields.
void T_woxEdit::makeRoomForCaption()
{
    if (!label_ || !parentWidget())
        return;
    QLayout* layout = layoutHoldingEdit(parentWidget()->layout(), this);
    if (!layout)
        return;
    label_->ensurePolished();
    const QSize pref = label_->GetPreferredSize();
    const bool vertical = labelPosition_ == lpAbove || labelPosition_ == lpBelow;
    // A label 16 high with a spacing of 3 needs 21. The values below only grow, so fields sharing
    // a layout end up with the largest need: a top margin of 9 becomes 21, one of 30 stays.
    const int need = (vertical ? pref.height() : pref.width()) + labelSpacing_ + 2;
    QMargins m = layout->contentsMargins();
    if (vertical) {
        if (labelPosition_ == lpAbove)
            m.setTop(std::max(m.top(), need));
        else
            m.setBottom(std::max(m.bottom(), need));
        setMinimumWidth(std::max(minimumWidth(), pref.width()));
    } else if (labelPosition_ == lpLeft) {
        m.setLeft(std::max(m.left(), need));
    } else {
        m.setRight(std::max(m.right(), need));
    }
    layout->setContentsMargins(m);
    if (auto* grid = qobject_cast<QGridLayout*>(layout)) {
        // The margin serves the outermost row or column, the spacing those in between.
        if (vertical)
            grid->setVerticalSpacing(std::max(grid->verticalSpacing(), need));
        else
            grid->setHorizontalSpacing(std::max(grid->horizontalSpacing(), need));
    } else if (auto* box = qobject_cast<QBoxLayout*>(layout)) {
        const bool boxVertical = box->direction() == QBoxLayout::TopToBottom || box->direction() == QBoxLayout::BottomToTop;
        if (boxVertical == vertical)
            box->setSpacing(std::max(box->spacing(), need));
    }
}

bool T_woxEdit::event(QEvent* event)
{
    // Polish comes before the first show, so the room is there when the layout is first seen.
    // Caption changes after that do not enlarge it.
    if (event->type() == QEvent::Polish)
        makeRoomForCaption();
    const bool r = QLineEdit::event(event);
    switch (event->type()) {
    case QEvent::ParentChange:
    case QEvent::Show:
    case QEvent::Hide:
        if (event->type() == QEvent::Show)
            PlaceButton();
        UpdateLabels();
        break;
    default:
        break;
    }
    return r;
}

void T_woxEdit::paintEvent(QPaintEvent* event)
{
    {
        // This painter must be gone before QLineEdit::paintEvent opens its own, as Qt allows one
        // active painter per widget; hence the block.
        QPainter bg(this);
        const TColor back = text().isEmpty() && emptyBackColor_ != clNone ? emptyBackColor_ : stateColor_;
        bg.fillRect(rect(), ToQColor(back));
    }
    QLineEdit::paintEvent(event);
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing, true);
    const QString empty = GetEmptyText();
    if (text().isEmpty() && !empty.isEmpty()) {
        // For a width of 100, radius 4, margins of 4 and a button of 20 on the right, the area
        // runs from x 8 to 71.
        QRect area = rect().adjusted(borderRadius_, 0, -borderRadius_, 0);
        if (editType_ != editCheckBox) {
            const QMargins m = GetTextMargins();
            area.adjust(m.left(), borderRadius_, -m.right(), -borderRadius_);
        }
        if (Button()) {
            if (buttonRight_)
                area.setRight(area.right() - buttonWidth_);
            else
                area.setLeft(area.left() + buttonWidth_);
        }
        p.setPen(Qt::NoPen);
        p.setBrush(ToQColor(stateColor_));
        p.drawRoundedRect(area, borderRadius_, borderRadius_);
        p.setFont(font());
        p.setPen(ToQColor(clSilver));
        unsigned flags = DT_SINGLELINE | DT_VCENTER | DT_END_ELLIPSIS | DT_NOPREFIX;
        if (alignment_ == taRightJustify)
            flags |= DT_RIGHT;
        else if (alignment_ == taCenter)
            flags |= DT_CENTER;
        QString shown = empty;
        WoxDrawText(p, shown, area, flags);
    }
    // Frame: the square corners are painted over, then the rounded frame in the state's colour.
    p.setBrush(Qt::NoBrush);
    p.setPen(ToQColor(stateColor_));
    p.drawRect(rect().adjusted(0, 0, -1, -1));
    p.setPen(ToQColor(FrameColor()));
    // The half-pixel shift puts the one-pixel line on pixel centres, which keeps its straight
    // sides sharp under antialiasing.
    p.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), borderRadius_, borderRadius_);
}

// ======================================================================= subclasses

TwoxEdit::TwoxEdit(QWidget* parent) : T_woxEdit(parent, editText) {}

TwoxFiltrEdit::TwoxFiltrEdit(QWidget* parent) : T_woxEdit(parent, editFiltr)
{
    SetTimerMode(true);
}

TwoxEdit* TwoxEdit::Opisany(QWidget* parent, const QString& caption, int algo, int maxLen)
{
    // Zero for algo or maxLen leaves that rule unset. The parent owns the edit; without a parent
    // the caller has to delete it.
    auto* e = new TwoxEdit(parent);
    e->SetLabeled(true);
    e->SetLabelCaption(caption);
    if (algo)
        e->SetAlgo(TAlgoKind(algo));
    if (maxLen)
        e->setMaxLength(maxLen);
    return e;
}

TwoxCzytnikEdit::TwoxCzytnikEdit(QWidget* parent) : T_woxEdit(parent, editCzytnik)
{
    SetTimerMode(true);
}

TwoxCalcEdit::TwoxCalcEdit(QWidget* parent) : T_woxEdit(parent, editCurrency)
{
    SetAlignment(taRightJustify);
    RebuildLayout();
}

void TwoxCalcEdit::SetZlGr(bool value)
{
    zlGr_ = value;
    SetEditType(value ? editZlGr : editCurrency);
}

void TwoxCalcEdit::Loaded()
{
    T_woxEdit::Loaded();
    if (EditType() != editZlGr && EditType() != editCurrency)
        SetZlGr(zlGr_);
}

QString TwoxCalcEdit::Requirements() const
{
    return zlGr_ ? QStringLiteral("kwota w złotych") : QStringLiteral("liczba");
}

TwoxIntEdit::TwoxIntEdit(QWidget* parent) : T_woxEdit(parent, editInteger)
{
    SetAlignment(taRightJustify);
    RebuildLayout();
}

int TwoxIntEdit::baseInt() const
{
    return int(RoundHalfUp(T_woxEdit::GetValue()));
}

int TwoxIntEdit::IntValue() const
{
    int n = baseInt();
    // Zero means no limit, and a maximum not above the minimum is ignored. With limits 5 and 10 a
    // typed 12 reads as 10 and a 3 as 5, while the text itself stays. With 5 and 3 a 12 remains
    // 12.
    if (max_ != 0 && min_ < max_ && n > max_)
        n = max_;
    if (min_ != 0 && n < min_)
        n = min_;
    return n;
}

void TwoxIntEdit::SetIntValue(int v)
{
    if (!text().isEmpty() && baseInt() == v)
        return;
    int n = v;
    if (max_ != 0 && v > max_ && min_ < max_)
        n = max_;
    else if (min_ != 0 && v < min_)
        n = min_;
    // The base version is named because SetValue of this class calls SetIntValue, and the two
    // would call each other without end.
    T_woxEdit::SetValue(Currency::fromInt(n));
}

void TwoxIntEdit::SetValue(Currency value)
{
    SetIntValue(int(RoundHalfUp(value)));
}

void TwoxIntEdit::SetMax(int value)
{
    max_ = value;
    if (value != 0 && min_ < max_ && !text().isEmpty() && baseInt() > max_)
        T_woxEdit::SetValue(Currency::fromInt(max_));
}

void TwoxIntEdit::SetMin(int value)
{
    min_ = value;
    if (value != 0 && !text().isEmpty() && baseInt() < min_)
        T_woxEdit::SetValue(Currency::fromInt(min_));
}

bool TwoxIntEdit::IsFilled() const
{
    const int n = baseInt();
    // Zero counts as not filled in, and so does a number outside the limits, even where IntValue
    // would pull it inside.
    if (n == 0)
        return false;
    if (min_ != 0 && n < min_)
        return false;
    if (max_ != 0 && n > max_)
        return false;
    return true;
}

QString TwoxIntEdit::PluralCaption() const
{
    if (odmianaJeden_.isEmpty() && odmianaKilka_.isEmpty() && odmianaZadne_.isEmpty())
        return {};
    return PluralText(IntValue(), odmianaJeden_, odmianaKilka_, odmianaWiele_, odmianaZadne_, odmianaPokazLiczbe_);
}

void TwoxIntEdit::Loaded()
{
    // Loading may have set another kind or alignment, so both are set again before the base class
    // builds the layout and judges the text.
    SetEditType(editInteger);
    SetAlignment(taRightJustify);
    T_woxEdit::Loaded();
}

namespace {

// The grey caption inside a number or date field, at the end away from the text.
void drawInFieldCaption(T_woxEdit* e, QPainter& p, const QString& caption, QMargins m, int buttonWidth)
{
    if (caption.isEmpty() || e->Alignment() == taCenter)
        return;
    p.setFont(e->font());
    p.setPen(ToQColor(e->BorderColor()));
    const int w = QFontMetrics(e->font()).horizontalAdvance(e->text());
    QRect area = e->rect().adjusted(e->BorderRadius() + m.left() + e->InnerBorder(), m.top(),
                                    -(e->BorderRadius() + m.right() + e->InnerBorder()), -m.bottom());
    if (e->Button()) {
        if (e->ButtonRight())
            area.setRight(area.right() - buttonWidth);
        else
            area.setLeft(area.left() + buttonWidth);
    }
    unsigned flags = DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX | DT_END_ELLIPSIS;
    if (e->Alignment() == taRightJustify) {
        area.setRight(area.right() - w);
    } else {
        area.setLeft(area.left() + w);
        flags |= DT_RIGHT;
    }
    const int cw = QFontMetrics(e->font()).horizontalAdvance(caption);
    // The caption is drawn whole or not at all: with 80 pixels of room and a text of 30, 50
    // remain, so a caption of 49 fits and one of 50 does not.
    if (cw >= area.width())
        return;
    QString shown = caption;
    WoxDrawText(p, shown, area, flags);
}

} // namespace

void TwoxIntEdit::paintEvent(QPaintEvent* event)
{
    T_woxEdit::paintEvent(event);
    QPainter p(this);
    drawInFieldCaption(this, p, PluralCaption(), GetTextMargins(), ButtonWidth());
}

TwoxDateEdit::TwoxDateEdit(QWidget* parent) : T_woxEdit(parent, editDate)
{
    SetAlignment(taRightJustify);
    RebuildLayout();
}

void TwoxDateEdit::SetTermin(bool value)
{
    termin_ = value;
    RebuildLayout();
}

QString TwoxDateEdit::ExtraCaption() const
{
    const TDateTime d = GetDate();
    if (d == 0)
        return {};
    return stosunek_ ? ElapsedText(0, d) : RelativeDayText(d);
}

void TwoxDateEdit::ChangeHook()
{
    // Runs with each text and layout refresh, so the glyph follows the date type. The comparison
    // avoids placing the button again on every key.
    const TWoxGlyph g = EditDateGlyph(DateType());
    if (Glyph() != g)
        SetGlyph(g);
}

void TwoxDateEdit::Loaded()
{
    SetEditType(editDate);
    T_woxEdit::Loaded();
    UpdateTextArea();
}

void TwoxDateEdit::paintEvent(QPaintEvent* event)
{
    T_woxEdit::paintEvent(event);
    if (!termin_ && !stosunek_)
        return;
    QPainter p(this);
    drawInFieldCaption(this, p, ExtraCaption(), GetTextMargins(), ButtonWidth());
}

TwoxTimeEdit::TwoxTimeEdit(QWidget* parent) : T_woxEdit(parent, editDate)
{
    SetDateType(dateTime);
    RebuildLayout();
}

TDateTime TwoxTimeEdit::GetTime() const
{
    // Keeps the fraction of the day: 45000.75 gives 0.75, which is 18:00.
    const TDateTime d = GetDate();
    return d - std::trunc(d);
}

void TwoxTimeEdit::SetTime(TDateTime value)
{
    SetDate(value - std::trunc(value));
}

void TwoxTimeEdit::Loaded()
{
    // The kind goes first, because SetDateType rebuilds the layout only for a date field.
    SetEditType(editDate);
    SetDateType(dateTime);
    T_woxEdit::Loaded();
}

TwoxCheckboxEdit::TwoxCheckboxEdit(QWidget* parent) : T_woxEdit(parent, editCheckBox)
{
    RebuildLayout();
}

void TwoxCheckboxEdit::SetBoolValue(bool value)
{
    // An unchanged value stops here, since SetChecked would report it through OnChange regardless.
    if (value == GetChecked() || isReadOnly())
        return;
    SetChecked(value);
}

void TwoxCheckboxEdit::Loaded()
{
    SetEditType(editCheckBox);
    T_woxEdit::Loaded();
}

QMargins TwoxCheckboxEdit::GetTextMargins() const
{
    return QMargins(BorderRadius(), BorderRadius(), BorderRadius(), BorderRadius());
}

void TwoxCheckboxEdit::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Space) {
        SetChecked(!GetChecked());
        event->accept();
        return;
    }
    T_woxEdit::keyPressEvent(event);
}

TwoxDropListEdit::TwoxDropListEdit(QWidget* parent) : T_woxEdit(parent, editDropList)
{
    setReadOnly(true);
    RebuildLayout();
}

TwoxDropListEdit::~TwoxDropListEdit()
{
    delete ownList_;
}

void TwoxDropListEdit::SetItems(TCustomWoxStrings* items)
{
    if (innerList_)
        return;
    T_woxEdit::SetItems(items);
}

TCustomWoxStrings* TwoxDropListEdit::GetItems()
{
    // The inner list is created on first use, so callers can fill it through the returned pointer.
    // Otherwise the list from SetItems is returned, which may be null.
    if (innerList_) {
        if (!ownList_)
            ownList_ = new TWoxStrings();
        return ownList_;
    }
    return T_woxEdit::GetItems();
}

QString TwoxDropListEdit::GetSelText()
{
    TCustomWoxStrings* items = GetItems();
    // The list may have shrunk since the choice, so the index is checked at each read. The whole
    // item is returned, while the field may show only the part before "=".
    if (!items || SelIndex() < 0 || SelIndex() >= items->Count())
        return {};
    return items->Strings(SelIndex());
}

void TwoxDropListEdit::SetSelText(const QString& text)
{
    TCustomWoxStrings* items = GetItems();
    if (!items) {
        clear();
        return;
    }
    int index = -1;
    for (int i = 0; i < items->Count(); ++i)
        if (items->Strings(i) == text) {
            index = i;
            break;
        }
    SelectItem(index);
}

TObject* TwoxDropListEdit::GetSelObject()
{
    TCustomWoxStrings* items = GetItems();
    if (!items || SelIndex() < 0 || SelIndex() >= items->Count())
        return nullptr;
    return items->Objects(SelIndex());
}

void TwoxDropListEdit::SetSelObject(TObject* object)
{
    TCustomWoxStrings* items = GetItems();
    if (!items) {
        clear();
        return;
    }
    // The first match wins, so nullptr finds the first item without an object. With no match -1
    // goes to SelectItem, which clears the field.
    int index = -1;
    for (int i = 0; i < items->Count(); ++i)
        if (items->Objects(i) == object) {
            index = i;
            break;
        }
    SelectItem(index);
}

void TwoxDropListEdit::Loaded()
{
    SetEditType(editDropList);
    T_woxEdit::Loaded();
}

TwoxMemoEdit::TwoxMemoEdit(QWidget* parent) : T_woxEdit(parent, editText)
{
    SetMultiline(true);
    SetWordWrap(true);
    SetWantReturns(true);
    // the line edit's own limit would cut a long text
    setMaxLength(std::numeric_limits<int>::max());
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    memo_ = new QPlainTextEdit(this);
    memo_->setObjectName(QStringLiteral("memo"));
    memo_->setFrameShape(QFrame::NoFrame);
    memo_->setLineWrapMode(QPlainTextEdit::WidgetWidth);
    // Tab goes on to the next field, as in every other edit of a form.
    memo_->setTabChangesFocus(true);
    memo_->document()->setDocumentMargin(2);
    memo_->installEventFilter(this);
    // Focus given to the edit goes to the box, so the edit's focusInEvent is not reached and
    // eventFilter counts the entry instead.
    setFocusProxy(memo_);
    connect(memo_, &QPlainTextEdit::textChanged, this, &TwoxMemoEdit::memoChanged);
    connect(this, &QLineEdit::textChanged, this, &TwoxMemoEdit::textSet);
    placeMemo();
}

void TwoxMemoEdit::memoChanged()
{
    // Stops the echo: setText below emits textChanged, which leads to textSet and back to the box.
    if (syncing_)
        return;
    syncing_ = true;
    QString t = memo_->toPlainText();
    t.replace(QLatin1Char('\n'), QStringLiteral("\r\n"));
    setText(t);
    syncing_ = false;
}

void TwoxMemoEdit::textSet(const QString& text)
{
    if (syncing_)
        return;
    QString t = text;
    // Pairs go first; otherwise each CR LF would become two line breaks.
    t.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    t.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    // setPlainText resets the cursor and the undo history, so a text already in the box is left
    // alone.
    if (t == memo_->toPlainText())
        return;
    syncing_ = true;
    memo_->setPlainText(t);
    syncing_ = false;
}

void TwoxMemoEdit::placeMemo()
{
    if (!memo_)
        return;
    // inside the rounded frame, clear of its corners
    const int inset = std::max(2, BorderRadius() / 2) + InnerBorder();
    // Radius 4 and inner border 1 give an inset of 2 + 1 = 3 on each side; radius 10 gives 6.
    memo_->setGeometry(rect().adjusted(inset, inset, -inset, -inset));
}

QSize TwoxMemoEdit::sizeHint() const
{
    const QSize line = T_woxEdit::sizeHint();
    // Asks for four lines, and the minimum below for two: at a line spacing of 16 that is 76 and
    // 44 pixels.
    return QSize(line.width(), fontMetrics().lineSpacing() * 4 + 12);
}

QSize TwoxMemoEdit::minimumSizeHint() const
{
    const QSize line = T_woxEdit::minimumSizeHint();
    return QSize(line.width(), fontMetrics().lineSpacing() * 2 + 12);
}

void TwoxMemoEdit::resizeEvent(QResizeEvent* event)
{
    T_woxEdit::resizeEvent(event);
    placeMemo();
}

void TwoxMemoEdit::changeEvent(QEvent* event)
{
    T_woxEdit::changeEvent(event);
    if (event->type() == QEvent::ReadOnlyChange && memo_)
        memo_->setReadOnly(isReadOnly());
}

void TwoxMemoEdit::paintEvent(QPaintEvent* event)
{
    // the box covers the line edit's text; the frame, colours and placeholder stay the edit's
    if (memo_->placeholderText() != GetEmptyText())
        memo_->setPlaceholderText(GetEmptyText());
    T_woxEdit::paintEvent(event);
}

bool TwoxMemoEdit::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == memo_ && (event->type() == QEvent::FocusIn || event->type() == QEvent::FocusOut)) {
        if (event->type() == QEvent::FocusIn)
            CountEntry();
        update();   // the required mark's colour follows the focus
    }
    return T_woxEdit::eventFilter(watched, event);
}

void TwoxMemoEdit::SetText(const QString& value)
{
    if (value != text())
        setText(value);
}

QStringList TwoxMemoEdit::GetLines() const
{
    QString t = text();
    t.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    // An empty text means no lines, not one empty line; a line break at the very end does yield a
    // last empty line.
    if (t.isEmpty())
        return {};
    return t.split(QLatin1Char('\n'));
}

void TwoxMemoEdit::SetLines(const QStringList& lines)
{
    SetText(lines.join(QStringLiteral("\r\n")));
}

void TwoxMemoEdit::Loaded()
{
    T_woxEdit::Loaded();
    placeMemo();
}

// Looks through the window's nested widgets for amount fields with faulty text, passing over those
// that are disabled or read-only. The message tells the user that nothing was saved, so the call
// belongs before the first write.
void SprawdzKwotyOkna(const QWidget* okno)
{
    if (!okno)
        return;
    for (T_woxEdit* e : okno->findChildren<T_woxEdit*>()) {
        const bool kwota = e->EditType() == editCurrency || e->EditType() == editZlGr;
        if (!kwota || !e->isEnabled() || e->isReadOnly() || !e->HasError())
            continue;
        // The focus goes first, so the faulty field is the current one when the message appears.
        e->setFocus();
        MsgErrorAbortJoin({QStringLiteral("Nieprawidłowa kwota w polu"), QString(QStringLiteral("„") + e->DisplayName() + QStringLiteral("”:")),
                           e->text(), QStringLiteral("\r\n"), QStringLiteral("Wpisz kwotę, np. 1 234,56. Niczego nie zapisałem.")});
    }
}
