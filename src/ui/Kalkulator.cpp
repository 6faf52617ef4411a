/*
 * Implements an on-screen calculator that works either as a popup attached to an edit field or as
 * a dialog of its own. The number being entered exists only as the text in display_: keys edit
 * that text or parse it with shown(), compute, and write it back with setShown(). An operator key
 * first finishes the pending operation, then keeps the result in operand_ and waits for the second
 * number. Refresh() copies the state to the labels and to an attached line edit, and stops doing
 * so once the dialog has a result. Wybierz and its variants return the accepted value, or the
 * value they were given if the user cancels.
 */
#include "ui/Kalkulator.h"

#include "core/woxHTML.h"
#include "core/woxKwoty.h"
#include "core/woxLiczby.h"
#include "ui/woxCheckBox.h"
#include "ui/woxClickableLabel.h"
#include "ui/woxPanel.h"
#include "ui/woxcolorbutton.h"

#include <QEventLoop>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QTimer>
#include <cmath>

// Called with a calculator that Wybierz or Pokaz is about to run: straight after show() for a
// popup, or from a zero timer once the loop of exec() is running.
std::function<void(TeKalkulator*)> TeKalkulator::BeforeShowHook;

namespace {

// One register for the whole program, cleared whenever a calculator is made.
Currency kalkMemory;

const TColor kKalkGrey = 15921906;
const TColor kKalkPressed = 11432480;
const QString kKalkWelcome = QStringLiteral(
    "Wykonaj działanie, używając przycisków na ekranie albo klawiatury. Po prawej stronie zobaczysz wynik.");

// The argument is pending_, so the case numbers have to follow the numbering of Op. No pending
// operation falls to the default, which is why the operator label reads "=" at rest.
QChar kalkOpChar(int op)
{
    switch (op) {
    case 1: return QLatin1Char('+');
    case 2: return QLatin1Char('-');
    case 3: return QChar(0x00D7);
    case 4: return QChar(0x00F7);
    default: return QLatin1Char('=');
    }
}

} // namespace

// Writes the amount with a decimal comma and no trailing zeros. The padding to four digits fits a
// Scale of 10000: 12.5 is 125000 units, giving 12 and "5000", trimmed to "12,5". For -500 units
// the parts are 0 and "0500", giving "-0,05"; without the padding the fraction would read as 5
// tenths. The sign is added at the end from units, since a whole part of 0 cannot carry it.
QString KalkulatorMoneyText(Currency value)
{
    const qint64 units = value.units();
    const quint64 a = units < 0 ? quint64(-units) : quint64(units);
    QString s = QString::number(a / Currency::Scale);
    QString frac = QStringLiteral("%1").arg(a % Currency::Scale, 4, 10, QLatin1Char('0'));
    while (frac.endsWith(QLatin1Char('0')))
        frac.chop(1);
    if (!frac.isEmpty())
        s += QLatin1Char(',') + frac;
    return units < 0 ? QLatin1Char('-') + s : s;
}

TeKalkulator::TeKalkulator(QWidget* owner) : TwoxForm(owner)
{
    kalkMemory = Currency();
    setWindowTitle(QStringLiteral("Kalkulator"));
    setWindowFlags(Qt::Tool);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, Qt::white);
    setPalette(pal);
    setAutoFillBackground(true);
    QFont f(QStringLiteral("IBM Plex Sans"));
    f.setPixelSize(13);
    setFont(f);
    pCalc = new TwoxPanel(this);
    pCalc->SetParentColor(false);
    pCalc->SetColor(clWhite);
    pCalc->setGeometry(0, 0, 290, 230);
    // Lets eventFilter see mouse releases on the panel, which cancel the popup.
    pCalc->installEventFilter(this);

    bClear = key(QStringLiteral("C"), 8, 8, 69, &TeKalkulator::Clear, true);
    bUsun = key(QStringLiteral("«"), 104, 8, 29, &TeKalkulator::Backspace, true);
    // The digits are laid out as on a numeric keypad, with 1 to 3 in the lowest row. For 7, (7 -
    // 1) % 3 = 0 gives x = 8 and (7 - 1) / 3 = 2 gives y = 40, the top left place.
    const int xs[3] = {8, 40, 72};
    const int rows[3] = {88, 64, 40};
    for (int d = 1; d <= 9; ++d) {
        // Digit() takes an argument and so does not fit the handler pointer of key(); the click is
        // attached as a lambda that captures d by value.
        bDigit[d] = key(QString::number(d), xs[(d - 1) % 3], rows[(d - 1) / 3], 29, nullptr);
        bDigit[d]->OnClick = [this, d](T_woxLabel*) { Digit(d); };
    }
    bPrzecinek = key(QStringLiteral(","), 8, 112, 29, &TeKalkulator::Comma);
    bDigit[0] = key(QStringLiteral("0"), 40, 112, 61, nullptr);
    bDigit[0]->OnClick = [this](T_woxLabel*) { Digit(0); };
    bPodziel = key(QStringLiteral("÷"), 104, 40, 29, &TeKalkulator::Divide, true);
    bRazy = key(QStringLiteral("×"), 104, 64, 29, &TeKalkulator::Times, true);
    bMinus = key(QStringLiteral("–"), 104, 88, 29, &TeKalkulator::Minus, true);
    bPlus = key(QStringLiteral("+"), 104, 112, 29, &TeKalkulator::Plus, true);
    bRowne = key(QStringLiteral("="), 8, 136, 125, &TeKalkulator::Rowne, true);
    // Made without a handler, these labels only display: the left operand, the pending operator
    // and the current number.
    lbOperand = key(QString(), 8, 160, 85, nullptr);
    lbOperator = key(QString(), 96, 160, 29, nullptr);
    lbValue = key(QString(), 8, 184, 125, nullptr);
    lbValue->SetAlignment(taRightJustify);
    lbValue->SetFontColorOverride(11432480);
    bMemoryPlus = key(QStringLiteral("M+"), 144, 8, 29, &TeKalkulator::MemoryPlus, true);
    bMemoryMinus = key(QStringLiteral("M-"), 176, 8, 29, &TeKalkulator::MemoryMinus, true);
    bMemory = key(QStringLiteral("M"), 208, 8, 29, &TeKalkulator::MemoryRecall, true);
    bMemoryClear = key(QStringLiteral("MC"), 240, 8, 29, &TeKalkulator::MemoryClear, true);
    bPlusMinus = key(QStringLiteral("±"), 144, 40, 29, &TeKalkulator::PlusMinus);
    bOdwroc = key(QStringLiteral("1/x"), 176, 40, 29, &TeKalkulator::Reciprocal);
    bPierw = key(QStringLiteral("^/"), 208, 40, 29, &TeKalkulator::SquareRoot);
    bKwadrat = key(QStringLiteral("^2"), 240, 40, 29, &TeKalkulator::Square);
    bWiecej = key(QStringLiteral("++"), 144, 64, 29, &TeKalkulator::PlusOne);
    bMniej = key(QStringLiteral("--"), 176, 64, 29, &TeKalkulator::MinusOne);
    bProcent = key(QStringLiteral("%"), 240, 64, 29, &TeKalkulator::Percent);
    bProcent->setEnabled(false);
    m = new QPlainTextEdit(pCalc);
    m->setReadOnly(true);
    m->setGeometry(144, 104, 125, 73);
    lbM = key(QStringLiteral("M"), 144, 184, 29, nullptr);
    bCopy = key(QStringLiteral("Ctrl+C"), 208, 184, 69, &TeKalkulator::CopyDisplay, true);
    bCopy->SetGlyph(b_Copy);
    cbRozszerzony = new TwoxCheckBox(pCalc);
    cbRozszerzony->SetCaption(QStringLiteral("rozszerzony"));
    cbRozszerzony->move(8, 208);
    cbRozszerzony->OnClick = [this](T_WoxCheckBox* box) { SetRozszerzony(box->Checked()); };
    // Has to come last, because it uses the labels and buttons created above.
    Refresh();
}

TeKalkulator::~TeKalkulator() = default;

// Creates one label on the panel, at panel coordinates. Only a label with a handler gets the
// button look and colours here; digits and plain displays pass nullptr.
TwoxClickableLabel* TeKalkulator::key(const QString& caption, int left, int top, int width,
                                      void (TeKalkulator::*handler)(), bool grey)
{
    auto* l = new TwoxClickableLabel(pCalc);
    l->SetAutoSize(false);
    l->setGeometry(left, top, width, 23);
    l->SetCaption(caption);
    l->SetAlignment(taCenter);
    l->SetBorderRadius(8);
    l->DisableOnClick = false;
    if (handler) {
        l->SetButton(true);
        l->SetColor(grey ? kKalkGrey : clWhite);
        l->SetDownColor(kKalkPressed);
        l->OnClick = [this, handler](T_woxLabel*) { (this->*handler)(); };
    }
    // Ends the pressed look that press() starts for a key chosen from the keyboard.
    l->OnTimer = [](T_woxLabel* self) { self->SetPressed(false); };
    return l;
}

// Acts as a click made from the keyboard: the label looks pressed for 200 ms and its own OnClick
// runs, so mouse and keyboard share one path. It does not check whether the label is visible, so a
// key that is hidden for the current kind can still be reached and its handler has to refuse by
// itself.
void TeKalkulator::press(TwoxClickableLabel* label)
{
    if (!label || !label->OnClick)
        return;
    label->SetPressed(true);
    label->SetTimerInterval(200);
    label->SetTimerActive(true);
    label->OnClick(label);
}

// --- value and display

QString TeKalkulator::formatValue(Currency value) const
{
    if (zlGr_)
        return ZlotyText(false, value);
    // decimals_ does not round: with 0 decimals 3 reads "3", but 2.5 goes on to the general form
    // and still reads "2,5".
    if (decimals_ == 0 && value.units() % Currency::Scale == 0)
        return QString::number(value.units() / Currency::Scale);
    return KalkulatorMoneyText(value);
}

// The value handed to the caller. Outside the zlGr_ mode an unreadable text gives 0; in that mode
// the text goes through StrToMoney, with no default supplied.
Currency TeKalkulator::Value() const
{
    if (zlGr_)
        return StrToMoney(display_);
    return StrToMoneyDef(display_, Currency());
}

// The text is parsed anew on each call, so what formatValue() writes must remain readable here;
// otherwise the next key would work on a different number.
Currency TeKalkulator::shown() const
{
    // The keys work on what the display reads; an unreadable text counts as 0 there.
    if (zlGr_)
        return ParseMoney(display_, StrToMoneyDef(display_, Currency()));
    return StrToMoneyDef(display_, Currency());
}

// Changes only the text. Callers follow it with Refresh() to bring the labels up to date.
void TeKalkulator::setShown(Currency value)
{
    display_ = formatValue(value);
}

void TeKalkulator::SetValue(Currency value)
{
    setShown(value);
    Refresh();
}

void TeKalkulator::SetDecimals(int value)
{
    if (value == decimals_)
        return;
    const Currency v = shown();
    decimals_ = value;
    SetValue(v);
}

Currency TeKalkulator::Memory()
{
    return kalkMemory;
}

void TeKalkulator::SetMemory(Currency value)
{
    kalkMemory = value;
}

// Appends a line to the log in m. A text equal to the last one is skipped, but an empty text
// resets info_ without adding a line, so the same calculation done again later is logged again.
// The first real change also removes the welcome text.
void TeKalkulator::SetInfo(const QString& value)
{
    if (value == info_)
        return;
    info_ = value;
    if (welcome_) {
        m->clear();
        welcome_ = false;
    }
    if (!value.isEmpty()) {
        m->appendPlainText(value);
        // Keeps the newest line in view.
        m->verticalScrollBar()->setValue(m->verticalScrollBar()->maximum());
    }
}

void TeKalkulator::SetRozszerzony(bool value)
{
    rozszerzony_ = value;
    ApplyKind();
    Refresh();
}

void TeKalkulator::SetZlGr(bool value)
{
    // The number must be read before the flag changes, because shown() chooses its parser by zlGr_
    // and the text on display is still in the old form.
    const Currency v = shown();
    zlGr_ = value;
    setShown(v);
    Refresh();
}

void TeKalkulator::SetTyp(TTypKalkulatora value)
{
    if (value == typ_)
        return;
    typ_ = value;
    ApplyKind();
    Refresh();
}

// Shows or hides keys according to typ_. A switch to kalkInteger also rounds a fraction already on
// display, since that kind has no comma key with which to edit it.
void TeKalkulator::ApplyKind()
{
    bProcent->setVisible(rozszerzony_ && typ_ != kalkInteger);
    const bool decimal = typ_ == kalkCurrency || typ_ == kalkZlGr;
    bPrzecinek->setVisible(decimal);
    bPodziel->setVisible(decimal);
    if (typ_ == kalkInteger) {
        const Currency v = shown();
        if (v.units() % Currency::Scale != 0)
            setShown(Currency::fromInt(RoundHalfUp(v)));
    }
}

// Once the dialog has a result nothing is repainted, so later calls cannot write to the attached
// field again. Code that closes the window must therefore refresh before it calls setResult().
void TeKalkulator::Refresh()
{
    if (result() != 0)
        return;
    lbOperator->SetCaption(QString(kalkOpChar(pending_)));
    lbOperand->SetCaption(zlGr_ ? ZlotyText(false, operand_) : KalkulatorMoneyText(operand_));
    QFont vf = font();
    // Bold marks a number still being typed; a computed result is shown in normal weight.
    vf.setBold(entering_);
    lbValue->setFont(vf);
    lbValue->SetCaption(display_);
    cbRozszerzony->setVisible(Rozszerzalny);
    const bool extended = Rozszerzalny && rozszerzony_;
    for (QWidget* w : std::initializer_list<QWidget*>{bMemoryPlus, bMemoryMinus, bMemory, bMemoryClear, bCopy, bOdwroc,
                                                      bPlusMinus, bWiecej, bMniej, bKwadrat, bPierw, lbM})
        w->setVisible(extended);
    // The attached field follows the display while the user types, not only on acceptance.
    if (auto* e = qobject_cast<QLineEdit*>(edit_.data()))
        e->setText(display_);
    AdjustBounds();
}

// --- keys

void TeKalkulator::Digit(int d)
{
    // After a result or an operator, entering_ is false and the first digit starts a new number
    // instead of extending the old one.
    if (!entering_)
        display_.clear();
    entering_ = true;
    // A lone zero is replaced, so 0 then 5 gives "5" and repeated zeros stay "0". "0," is a
    // different text and is extended to "0,5".
    if (display_ == QLatin1String("0"))
        display_ = d != 0 ? QString::number(d) : QStringLiteral("0");
    else
        display_ += QString::number(d);
    Refresh();
}

void TeKalkulator::Comma()
{
    // The key is hidden for this kind, but the keyboard can still call it through press().
    if (typ_ == kalkInteger)
        return;
    if (!entering_) {
        display_ = QStringLiteral("0");
        entering_ = true;
    }
    // A second separator would make the number unreadable: it is ignored.
    if (!display_.contains(QLatin1Char(',')))
        display_ += QLatin1Char(',');
    entering_ = true;
    Refresh();
}

// Carries out the pending operation with operand_ on the left and the display on the right, and
// leaves the result in both. With nothing pending the displayed number passes through unchanged.
// It does not repaint; operatorKey() and Rowne() do that.
void TeKalkulator::complete()
{
    const Currency a = operand_;
    const Currency b = shown();
    bool ok = true;
    Currency r;
    switch (pending_) {
    case opPlus: r = a + b; break;
    case opMinus: r = a - b; break;
    case opTimes: r = a * b; break;
    case opDivide:
        // Division by zero is caught here and does not reach the operator: the display and
        // operand_ become 0, last_ is marked as failed and the log gets a message.
        if (b == Currency())
            ok = false;
        else
            r = a / b;
        break;
    case opNone: r = b; break;
    }
    // In the zlGr_ mode the result is rounded before it is shown, logged and kept, so the next
    // step continues from the rounded amount.
    if (ok && zlGr_)
        r = RoundMoney(r);
    entering_ = false;
    if (ok) {
        last_ = {true, pending_, a, b, r};
        setShown(r);
        if (pending_ != opNone)
            SetInfo(QStringList{KalkulatorMoneyText(a), QString(kalkOpChar(pending_)), KalkulatorMoneyText(b),
                                QStringLiteral("="), KalkulatorMoneyText(r)}
                        .join(QLatin1Char(' ')));
        else
            SetInfo(QString());
    } else {
        last_ = {false, pending_, a, b, Currency()};
        setShown(Currency());
        SetInfo(QStringLiteral("Brak wyniku!"));
    }
    pending_ = opNone;
    operand_ = ok ? r : Currency();
}

// Operations run strictly from left to right, without precedence. In 2 + 3 × 4 = the × key
// finishes 2 + 3, keeps 5 as the operand and clears the display, so the answer is 20. The new
// operator may be stored only after complete(), which uses the old one and resets pending_.
void TeKalkulator::operatorKey(Op op)
{
    complete();
    operand_ = shown();
    setShown(Currency());
    pending_ = op;
    Refresh();
}

void TeKalkulator::Plus() { operatorKey(opPlus); }
void TeKalkulator::Times() { operatorKey(opTimes); }

void TeKalkulator::Divide()
{
    if (typ_ == kalkInteger)
        return;
    operatorKey(opDivide);
}

void TeKalkulator::Minus()
{
    // With an operation pending, or a number other than "0" on display, the key subtracts.
    // Otherwise it starts a negative number: on a fresh "0", minus then 5 gives "-5", because
    // entering_ makes Digit() append.
    if (pending_ != opNone || (!display_.isEmpty() && display_ != QLatin1String("0"))) {
        operatorKey(opMinus);
        return;
    }
    // Nothing to subtract from yet: the minus starts a negative number.
    display_ = QStringLiteral("-");
    entering_ = true;
    Refresh();
}

void TeKalkulator::Rowne()
{
    complete();
    operand_ = shown();
    pending_ = opNone;
    if (RowneCloses) {
        // The refresh comes before setResult(), after which Refresh() would return without doing
        // anything.
        Refresh();
        // Records the acceptance separately from the dialog result, because DoDeactivate() can put
        // mrCancel there when the window loses activation on being hidden. Wybierz accepts either
        // sign.
        accepted_ = true;
        if (auto* e = qobject_cast<QLineEdit*>(edit_.data()))
            e->setText(display_);
        setResult(mrOk);
        hide();
        return;
    }
    Refresh();
}

// Resets the calculation but not the memory register. entering_ is set, and the "0" on display is
// replaced by the next digit.
void TeKalkulator::Clear()
{
    setShown(Currency());
    operand_ = Currency();
    pending_ = opNone;
    SetInfo(QString());
    entering_ = true;
    Refresh();
}

void TeKalkulator::Backspace()
{
    // The currency suffix is taken off first, so that the key removes a digit and not a letter of
    // the unit.
    if (zlGr_)
        display_.remove(QStringLiteral(" zł"));
    // A comma at the end goes together with the digit before it: "12,5" becomes "12," and the next
    // press gives "1". An emptied display counts as 0.
    if (display_.endsWith(QLatin1Char(',')))
        display_.chop(1);
    if (!display_.isEmpty())
        display_.chop(1);
    entering_ = true;
    Refresh();
}

// Setting entering_ lets typing continue on the result: 5 becomes 6, and a following 1 makes "61".
void TeKalkulator::PlusOne()
{
    setShown(shown() + Currency::fromInt(1));
    entering_ = true;
    Refresh();
}

void TeKalkulator::MinusOne()
{
    setShown(shown() - Currency::fromInt(1));
    entering_ = true;
    Refresh();
}

void TeKalkulator::PlusMinus()
{
    setShown(-shown());
    entering_ = true;
    Refresh();
}

void TeKalkulator::Square()
{
    const Currency v = shown();
    setShown(v * v);
    entering_ = true;
    Refresh();
}

void TeKalkulator::SquareRoot()
{
    if (typ_ == kalkInteger)
        return;
    const Currency v = shown();
    // A negative number gives 0, since std::sqrt would return NaN, which has no Currency value.
    setShown(v < Currency() ? Currency() : Currency::fromDouble(std::sqrt(v.toDouble())));
    entering_ = true;
    Refresh();
}

void TeKalkulator::Reciprocal()
{
    if (typ_ == kalkInteger)
        return;
    const Currency v = shown();
    // Zero gives zero instead of a division by zero; 4 gives "0,25".
    setShown(v == Currency() ? Currency() : Currency::fromInt(1) / v);
    entering_ = true;
    Refresh();
}

void TeKalkulator::Percent()
{
    if (typ_ == kalkInteger)
        return;
    display_ += QLatin1Char('%');
    Refresh();
}

// Both keys take the number on display and leave a pending operation alone: after 2 + 3, M+ adds
// 3, not 5.
void TeKalkulator::MemoryPlus() { kalkMemory += shown(); Refresh(); }
void TeKalkulator::MemoryMinus() { kalkMemory -= shown(); Refresh(); }
void TeKalkulator::MemoryRecall() { setShown(kalkMemory); Refresh(); }
void TeKalkulator::MemoryClear() { kalkMemory = Currency(); Refresh(); }

void TeKalkulator::CopyDisplay()
{
    CopyToClipboard(display_, true);
}

// --- keyboard

void TeKalkulator::keyPressEvent(QKeyEvent* event)
{
    // Translates the keystroke into one of the on-screen keys, which press() then triggers. Only a
    // single-character text is compared; otherwise c is a null character and matches none of the
    // symbols.
    const QString t = event->text();
    const QChar c = t.size() == 1 ? t.at(0) : QChar();
    TwoxClickableLabel* target = nullptr;
    if (event->matches(QKeySequence::Copy))
        target = bCopy;
    else if (event->key() == Qt::Key_Backspace)
        target = bUsun;
    else if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter || c == QLatin1Char('=') ||
             event->key() == Qt::Key_Space)
        target = bRowne;
    else if (c == QLatin1Char('%'))
        target = bProcent;
    else if (c == QLatin1Char('*') || c == QChar(0x00D7))
        target = bRazy;
    else if (c == QLatin1Char('+'))
        target = bPlus;
    else if (c == QLatin1Char(',') || c == QLatin1Char('.'))
        target = bPrzecinek;
    else if (c == QLatin1Char('-'))
        target = bMinus;
    else if (c == QLatin1Char('/') || c == QChar(0x00F7))
        target = bPodziel;
    else if (c.isDigit())
        target = bDigit[c.digitValue()];
    else if (event->key() == Qt::Key_PageUp)
        target = bWiecej;
    else if (event->key() == Qt::Key_PageDown)
        target = bMniej;
    else if (event->key() == Qt::Key_Delete && event->modifiers() == Qt::NoModifier)
        target = bClear;
    else if (event->key() == Qt::Key_Tab) {
        // Tab closes the popup as cancelled. It is accepted in either case, so it is not passed on
        // to the base class.
        if (EscCloses) {
            setResult(mrCancel);
            hide();
        }
        event->accept();
        return;
    } else if (event->key() == Qt::Key_Escape || event->key() == Qt::Key_Up || event->key() == Qt::Key_Down) {
        // Escape, Up and Down cancel a popup, but in a calculator of its own they act as the C
        // key. After closing, target stays null and the event is accepted here.
        if (EscCloses || edit_) {
            setResult(mrCancel);
            hide();
        } else {
            target = bClear;
        }
        if (!target) {
            event->accept();
            return;
        }
    }
    if (target) {
        if (target == bProcent)
            Percent();
        else
            press(target);
        event->accept();
        return;
    }
    TwoxForm::keyPressEvent(event);
}

bool TeKalkulator::eventFilter(QObject* watched, QEvent* event)
{
    // A mouse release that reaches the panel itself cancels a calculator that has EscCloses set.
    if (watched == pCalc && event->type() == QEvent::MouseButtonRelease && EscCloses) {
        setResult(mrCancel);
        hide();
        return true;
    }
    return TwoxForm::eventFilter(watched, event);
}

// --- window

void TeKalkulator::Attach(QWidget* edit)
{
    // Comparing with the current widget also covers a null argument on a new calculator, which
    // then keeps its settings as a dialog.
    if (edit == edit_)
        return;
    edit_ = edit;
    if (!edit)
        return;
    // Popup behaviour: no extended keys, "=" accepts and closes, Escape cancels, and the log is
    // hidden.
    Rozszerzalny = false;
    EscCloses = true;
    RowneCloses = true;
    m->hide();
    AdjustBounds();
    int border = 0;
    if (auto* le = qobject_cast<QLineEdit*>(edit))
        border = le->hasFrame() ? 1 : 0;
    // Aligns the window's right edge with the field's right edge, just below the field. The size
    // must be final before move(), because the left position is computed from width().
    const QPoint anchor = edit->mapToGlobal(QPoint(edit->width() + border, edit->height() - border));
    if (width() < edit->width())
        resize(edit->width(), height());
    move(anchor.x() - width(), anchor.y());
}

void TeKalkulator::showEvent(QShowEvent* event)
{
    // Sets the mode again at show time: extended keys are offered only when no field is attached.
    Rozszerzalny = !edit_;
    if (!edit_) {
        m->setPlainText(kKalkWelcome);
        QFont small = m->font();
        small.setPointSize(9);
        m->setFont(small);
        welcome_ = true;
    }
    // Needed even if the kind was set earlier, because SetTyp() returns before applying a kind
    // equal to the current one.
    ApplyKind();
    AdjustBounds();
    Refresh();
    TwoxForm::showEvent(event);
}

void TeKalkulator::AdjustBounds()
{
    if (!pCalc || !lbValue || !cbRozszerzony)
        return;
    const int border = 8;
    const bool extended = Rozszerzalny && rozszerzony_;
    // The width follows the rightmost visible label; the + 1 is there because QRect::right() is
    // left + width - 1. The basic layout gives 8 + 125 + 16 = 149, the extended one 240 + 29 + 8 =
    // 277.
    const int w = extended ? bMemoryClear->geometry().right() + 1 + border : lbValue->geometry().right() + 1 + 2 * border;
    const int h = lbValue->geometry().bottom() + 1 + cbRozszerzony->height() + 2 * border;
    pCalc->setGeometry(0, 0, std::max(w, width()), h);
    // With a field attached the window does not shrink, which keeps the width Attach() gave it to
    // match a wide field.
    resize(std::max(w, edit_ ? width() : 0), h);
}

// Clicking elsewhere cancels a popup; a calculator with no field stays open.
void TeKalkulator::DoDeactivate()
{
    if (edit_) {
        setResult(mrCancel);
        hide();
    }
}

// Runs a calculator and returns its value, or the given value after a cancel, so the result alone
// does not tell a cancel from accepting the same number. The guard deletes the calculator on
// return even when edit is its parent.
Currency TeKalkulator::Wybierz(QWidget* edit, int decimals, Currency value, bool zlGr, TTypKalkulatora typ)
{
    auto* k = new TeKalkulator(edit);
    std::unique_ptr<TeKalkulator> guard(k);
    if (edit) {
        k->setWindowFlags(Qt::Tool | Qt::FramelessWindowHint);
        k->pCalc->SetBorderWidth(1);
    }
    // The mode is set before the value, because formatValue() depends on zlGr_ and decimals_.
    k->SetTyp(typ);
    k->SetDecimals(decimals);
    k->SetZlGr(zlGr);
    k->Attach(edit);
    k->SetValue(value);
    const QString before = qobject_cast<QLineEdit*>(edit) ? static_cast<QLineEdit*>(edit)->text() : QString();
    Currency out = value;
    if (edit) {
        k->show();
        if (BeforeShowHook)
            BeforeShowHook(k);
        // The popup is shown without exec(), so this loop does the waiting: it processes events in
        // 20 ms slices until the window is hidden or has a result.
        while (k->isVisible() && k->result() == 0) {
            QEventLoop loop;
            QTimer::singleShot(20, &loop, &QEventLoop::quit);
            loop.exec();
        }
        if (k->result() == mrOk || k->accepted_)
            out = k->Value();
        else if (auto* le = qobject_cast<QLineEdit*>(edit))
            le->setText(before);   // the field gets its old text back
    } else {
        // exec() blocks, so the hook is queued to run from inside its event loop.
        if (BeforeShowHook)
            QTimer::singleShot(0, k, [k] { BeforeShowHook(k); });
        if (k->exec() == mrOk)
            out = k->Value();
    }
    return out;
}

Currency TeKalkulator::WybierzTyp(QWidget* edit, TTypKalkulatora typ, Currency value)
{
    return Wybierz(edit, 0, value, false, typ);
}

// Amounts use two decimals and the kalkCurrency kind in both forms; zlGr changes only how the text
// is written and read.
Currency TeKalkulator::WybierzKwote(QWidget* edit, bool zlGr, Currency value)
{
    return Wybierz(edit, 2, value, zlGr, kalkCurrency);
}

// Reports only whether the calculator ended with mrOk; the number itself is not returned. A
// non-null owner is also attached, which gives the popup behaviour.
bool TeKalkulator::Pokaz(QWidget* owner)
{
    std::unique_ptr<TeKalkulator> k(new TeKalkulator(owner));
    k->Attach(owner);
    if (BeforeShowHook)
        QTimer::singleShot(0, k.get(), [p = k.get()] { BeforeShowHook(p); });
    return k->exec() == mrOk;
}
