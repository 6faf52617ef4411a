/*
 * Shows one party's data in a read-only memo and runs the actions that replace, edit, clear or
 * copy it. Buttons, menu entries, keys, a double click and the NIP field lead to the same action
 * methods, of which choosing, looking up, adding and editing call an installed procedure. A
 * successful change reaches DaneChanged first and the panel's own event last, so an owner's
 * handler finds the new data in place. UpdateLayout, in which many setters end, places the
 * children by hand and finishes with ShowDane, so geometry and text are refreshed together.
 */
#include "ui/WoxPanelDane.h"

#include "core/woxDefs.h"
#include "core/woxHTML.h"
#include "core/woxJoin.h"
#include "ui/woxHandlers.h"
#include "ui/woxEdit.h"
#include "ui/woxEditKinds.h"
#include "ui/woxLabel.h"

#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>

namespace {
// The identifier kind of the NIP search field: the registers' algoNIP (by its ordinal).
constexpr TAlgoKind kAlgoNIPPanelu = 1;
} // namespace

// An empty hook is an allowed state: the actions test it before the call, and UpdateLayout
// disables a button whose procedure is absent. The editor works on the TDane it is given and
// returns true when the change is to be taken. The other three fill a TWynikWyboru, which counts
// only with OK set.
std::function<bool(TDane* dane)> ProceduraEdycji;
std::function<void(TWynikWyboru& wynik)> ProceduraWyboru;
std::function<void(TWynikWyboru& wynik)> ProceduraDodawania;
std::function<void(const QString& nip, int mode, TWynikWyboru& wynik)> ProceduraWyszukiwania;

namespace {

// Text colour of the "BRAK DANYCH" notice in KSEF mode, used while DanePusteColor is clNone.
constexpr TColor kPanelDaneKsefEmpty = 0x1A3FCB;

} // namespace

TWoxPanelDane::TWoxPanelDane(QWidget* parent) : TWoxBaseDanePanel(parent)
{
    resize(297, 137);
    menu_ = new QMenu(this);
    // The action is passed as a member pointer, so one lambda serves the whole menu and each entry
    // runs the same method as the matching button or key.
    auto add = [this](const QString& caption, const QKeySequence& key, void (TWoxPanelDane::*action)()) {
        QAction* a = menu_->addAction(caption);
        a->setShortcut(key);
        connect(a, &QAction::triggered, this, [this, action] { RunHandler([this, action] { (this->*action)(); }); });
        return a;
    };
    miWybierz_ = add(QStringLiteral("Wybierz kontrahenta"), QKeySequence(Qt::Key_F8), &TWoxPanelDane::Wybierz);
    miWyszukaj_ = add(QStringLiteral("Wyszukaj po NIP"), QKeySequence(Qt::SHIFT | Qt::Key_F8), &TWoxPanelDane::WyszukajPoNIP);
    menu_->addSeparator();
    miEdytuj_ = add(QStringLiteral("Edytuj"), QKeySequence(Qt::CTRL | Qt::Key_Return), &TWoxPanelDane::Edytuj);
    menu_->addSeparator();
    miDodaj_ = add(QStringLiteral("Dodaj nowego"), QKeySequence(Qt::Key_Insert), &TWoxPanelDane::Dodaj);
    menu_->addSeparator();
    miWyczysc_ = add(QStringLiteral("Wyczyść dane"), QKeySequence(), &TWoxPanelDane::Wyczysc);
    menu_->addSeparator();
    miSkopiuj_ = add(QStringLiteral("Skopiuj do Schowka"), QKeySequence(Qt::CTRL | Qt::Key_C), &TWoxPanelDane::Skopiuj);
    connect(menu_, &QMenu::aboutToShow, this, [this] { RefreshMenu(); });
    setFocusPolicy(Qt::StrongFocus);
    // Both buttons are on by default: the panel makes them itself, so every window that shows it
    // offers them; a window that wants fewer turns them off.
    makeButtonWybierz();
    makeButtonEdytuj();
}

TWoxPanelDane::~TWoxPanelDane() = default;

// Makes the memo together with its caption label, so code that has called Memo may use memoLabel_
// without a check. Both pointers are set before the function returns, and later calls hand back
// the same memo.
QPlainTextEdit* TWoxPanelDane::Memo()
{
    if (!memo_) {
        memoLabel_ = new TWoxLabel(this);
        memoLabel_->setObjectName(QStringLiteral("memoLabel"));
        memoLabel_->SetAutoSize(true);
        memoLabel_->SetCaption(QStringLiteral("Dane kontrahenta:"));
        memoLabel_->SetInnerBorder(memoLabelInnerBorder_);
        // a click on the caption only drops the menu down; the label does nothing of its own
        memoLabel_->OnClick = nullptr;
        memo_ = new QPlainTextEdit(this);
        memo_->setReadOnly(true);
        memo_->setFrameShape(QFrame::NoFrame);
        memo_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        memo_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        memo_->setContextMenuPolicy(Qt::CustomContextMenu);
        memo_->installEventFilter(this);
        // The filter is needed on both objects: keys arrive at the memo, which has the focus,
        // while mouse events such as the double click arrive at its viewport.
        memo_->viewport()->installEventFilter(this);
        connect(memo_, &QWidget::customContextMenuRequested, this, [this](const QPoint& p) {
            if (!martwy_)
                menu_->popup(memo_->mapToGlobal(p));
        });
        memoLabel_->show();
        memo_->show();
    }
    return memo_;
}

TWoxLabel* TWoxPanelDane::MemoLabel()
{
    Memo();
    return memoLabel_;
}

// Passes the current values through their own setters, which make any child still absent.
// SetWyszukuj makes the NIP field even when searching is off; UpdateLayout then keeps it hidden.
// The kind set is repaired first because the setters already redraw the text.
void TWoxPanelDane::Loaded()
{
    if (daneTyp_ == 0)
        daneTyp_ = TypyDanych({daneNazwa, daneAdres, daneNIP, daneEmail});
    SetButtonEdytuj(buttonEdytuj_);
    SetButtonWybierz(buttonWybierz_);
    SetWyszukuj(wyszukuj_);
    Realign();
    UpdateLayout();
}

void TWoxPanelDane::SetDaneTyp(TTypyDanych value)
{
    daneTyp_ = value;
    ShowDane();
}

// Does nothing when the button exists, so the constructor and SetButtonWybierz can both call it.
// The button gets its place, visibility and enabled state later, in UpdateLayout.
void TWoxPanelDane::makeButtonWybierz()
{
    if (bWybierz_)
        return;
    bWybierz_ = new TWoxLabel(this);
    bWybierz_->setObjectName(QStringLiteral("bWybierz"));
    bWybierz_->SetGlyph(b_Baza);
    bWybierz_->SetCaption(QStringLiteral("Wybierz"));
    bWybierz_->OnClick = [this](T_woxLabel*) { RunHandler([this] { Wybierz(); }); };
}

void TWoxPanelDane::makeButtonEdytuj()
{
    if (bEdytuj_)
        return;
    bEdytuj_ = new TWoxLabel(this);
    bEdytuj_->setObjectName(QStringLiteral("bEdytuj"));
    bEdytuj_->SetGlyph(b_Zmien);
    bEdytuj_->SetCaption(QStringLiteral("Edytuj"));
    bEdytuj_->OnClick = [this](T_woxLabel*) { RunHandler([this] { Edytuj(); }); };
}

void TWoxPanelDane::SetButtonWybierz(bool value)
{
    buttonWybierz_ = value;
    makeButtonWybierz();
    UpdateLayout();
}

void TWoxPanelDane::SetButtonEdytuj(bool value)
{
    buttonEdytuj_ = value;
    makeButtonEdytuj();
    UpdateLayout();
}

void TWoxPanelDane::SetButtonsVisible(bool value)
{
    if (!value)
        return;
    SetButtonWybierz(true);
    SetButtonEdytuj(true);
}

// The field is made once and afterwards only shown or hidden, so switching the search off and on
// keeps its text. Its button and Enter both end in WyszukajPoNIP.
void TWoxPanelDane::SetWyszukuj(bool value)
{
    wyszukuj_ = value;
    if (!eNIP_) {
        // The program's filter edit: its button and Enter search, it waits for the typing to stop.
        auto* pole = new TwoxFiltrEdit(this);
        pole->setObjectName(QStringLiteral("eNIP"));
        pole->SetAlgo(kAlgoNIPPanelu);
        pole->SetTimerMode(true);
        pole->SetButton(true);
        pole->SetBorderColor(0xF2F2F2);
        pole->SetBorderRadius(8);
        pole->setPlaceholderText(QStringLiteral("Wyszukaj po NIP"));
        pole->OnButtonClick = [this](T_woxEdit*) {
            if (!martwy_)
                RunHandler([this] { WyszukajPoNIP(); });
        };
        eNIP_ = pole;
        eNIP_->installEventFilter(this);
        connect(eNIP_, &QLineEdit::returnPressed, this, [this] { RunHandler([this] { WyszukajPoNIP(); }); });
    }
    UpdateLayout();
}

// Disables the whole panel, and the layout then hides both buttons and the NIP field and takes the
// drop-down menu off the caption. The flags of the buttons and of the search stay as they were, so
// passing false brings back the earlier look.
void TWoxPanelDane::SetMartwy(bool value)
{
    martwy_ = value;
    setEnabled(!value);
    UpdateLayout();
}

void TWoxPanelDane::SetTrybKSEF(bool value)
{
    trybKSEF_ = value;
    UpdateLayout();
}

// Reads without making the label. The fallback text must stay equal to the caption set in Memo, or
// the answer would change once the memo is made.
QString TWoxPanelDane::MemoLabelCaption() const
{
    return memoLabel_ ? memoLabel_->Caption() : QStringLiteral("Dane kontrahenta:");
}

void TWoxPanelDane::SetMemoLabelCaption(const QString& value)
{
    MemoLabel()->SetCaption(value);
    UpdateLayout();
}

TWoxGlyph TWoxPanelDane::MemoLabelGlyph() const
{
    return memoLabel_ ? memoLabel_->Glyph() : b_None;
}

void TWoxPanelDane::SetMemoLabelGlyph(TWoxGlyph value)
{
    MemoLabel()->SetGlyph(value);
}

void TWoxPanelDane::SetMemoLabelInnerBorder(int value)
{
    // The label may be skipped for an equal value because Memo gives a new label the border stored
    // in the field.
    if (value == memoLabelInnerBorder_)
        return;
    memoLabelInnerBorder_ = value;
    MemoLabel()->SetInnerBorder(value);
    UpdateLayout();
}

void TWoxPanelDane::SetMemoLabelSpacing(int value)
{
    memoLabelSpacing_ = value;
    UpdateLayout();
}

void TWoxPanelDane::SetMemoLabelFontColor(TColor value)
{
    if (value == memoLabelFontColor_)
        return;
    memoLabelFontColor_ = value;
    UpdateLayout();
}

// Works out the geometry from the bottom up: buttons, then caption, then the memo in the space
// left. With a 297 x 137 panel, no border, spacing 4, buttons 20 high and a caption 16 high, the
// buttons start at 137 - 20 - 8 = 109. The memo starts at 8 + 16 + 4 = 28 and is 137 - 28 - 24 -
// 20 = 65 high, so it ends 16 pixels above the buttons.
void TWoxPanelDane::UpdateLayout()
{
    const int bw = BorderWidth();
    const int w = width(), h = height();
    int buttonRow = 0;
    for (auto [button, shown, left] : {std::tuple{bWybierz_, buttonWybierz_, true}, std::tuple{bEdytuj_, buttonEdytuj_, false}}) {
        if (!button)
            continue;
        const QSize s = button->sizeHint();
        const int x = left ? bw + 12 : w - 12 - s.width() - 2 * bw;
        button->setGeometry(x, h - s.height() - 8 - bw, s.width(), s.height());
        const bool visible = shown && !martwy_;
        button->setVisible(visible);
        // Hidden buttons add nothing here, so the memo takes over their row when neither is shown.
        if (visible)
            buttonRow = qMax(buttonRow, s.height());
    }
    // The hooks are read at layout time, so a button reacts to a procedure installed later only
    // after the next layout.
    if (bWybierz_)
        bWybierz_->setEnabled(bool(ProceduraWyboru));
    if (bEdytuj_)
        bEdytuj_->setEnabled(bool(EdycjaDanych) || bool(ProceduraEdycji));
    // The spacing is added only when there is a row to keep away from the memo.
    if (buttonRow > 0)
        buttonRow += memoLabelSpacing_;

    QPlainTextEdit* memo = Memo();
    memoLabel_->SetDropDownMenu(martwy_ ? nullptr : menu_);
    if (memoLabelFontColor_ != clNone)
        memoLabel_->SetFontColorOverride(memoLabelFontColor_);
    const QSize ls = memoLabel_->GetPreferredSize();
    memoLabel_->setGeometry(bw + 12, bw + 8, ls.width(), ls.height());
    const int top = bw + 8 + ls.height() + memoLabelSpacing_;
    memo->setGeometry(bw + 12, top, qMax(0, w - 3 * bw - 24), qMax(0, h - top - buttonRow - 20 - 2 * bw));

    if (eNIP_) {
        // The field gives way to the caption and is at most 160 wide. In a 297 wide panel a
        // caption of 120 leaves 297 - 2 - 120 - 28 = 147, while one of 100 would leave 167, cut to
        // 160. The outer qMax keeps a narrow panel from giving a negative width.
        const int fw = qMax(0, qMin(160, w - 2 * 1 - ls.width() - 28));
        eNIP_->setGeometry(w - fw - bw - 4, bw + 4, fw, 21);
        eNIP_->setReadOnly(martwy_);
        eNIP_->setVisible(wyszukuj_ && !martwy_);
        eNIP_->raise();
    }
    ShowDane();
}

// Chooses among three texts: the fixed KSEF lines, the notice for empty data, or the summary by
// the chosen kinds. The record is dereferenced only when IsEmpty is false, so IsEmpty has to be
// true when there is no record.
void TWoxPanelDane::ShowDane()
{
    QPlainTextEdit* memo = Memo();
    const TDane* d = Dane();
    const bool empty = IsEmpty();
    QString text;
    TColor color = clNone;
    if (trybKSEF_) {
        if (empty) {
            text = QStringLiteral("BRAK DANYCH");
            color = DanePusteColor() != clNone ? DanePusteColor() : kPanelDaneKsefEmpty;
        } else {
            const QString nl = QStringLiteral("\n");
            // These lines are fixed and do not follow daneTyp_. Without an e-mail and phone
            // numbers the last two come out empty and are removed below, leaving three lines
            // without gaps.
            QStringList lines = {d->NIP(), d->Firma(), JoinScalarValues({d->Kraj(), d->AdresKodMiasto()}), d->email(),
                                 JoinScalarValues({d->telefon(), d->komorka(), d->faks()})};
            lines.removeAll(QString());
            text = lines.join(nl);
        }
    } else if (empty) {
        text = DanePusteText().isEmpty() ? QStringLiteral("(dane puste)") : DanePusteText();
        color = DanePusteColor() != clNone ? DanePusteColor() : clSilver;
    } else {
        text = GetSummary();
    }
    memoColor_ = color;
    QPalette p = memo->palette();
    // The normal colour is taken from the panel and not from the memo, whose palette may still
    // hold the colour of an earlier empty notice.
    p.setColor(QPalette::Text, color == clNone ? palette().color(QPalette::WindowText) : ToQColor(color));
    memo->setPalette(p);
    memo->setPlainText(text);
    update();
}

QString TWoxPanelDane::GetSummary() const
{
    // the address is the street with the postcode and city, never the city alone
    TTypyDanych typ = daneTyp_;
    // The kinds are widened in a local copy, so DaneTyp still returns what the owner set. The
    // default set has bits 0, 1, 3 and 8, which is 267; adding daneUlica, bit 2, makes it 271.
    if (typ & TypyDanych({daneAdres}))
        typ |= TypyDanych({daneUlica});
    return Dane() ? Dane()->Wizytowka(typ) : QString();
}

void TWoxPanelDane::SetModified(bool value)
{
    TWoxBaseDanePanel::SetModified(value);
}

// Choosing and adding disappear without the "Wybierz" button, while the other entries stay visible
// and are greyed. This runs as the menu opens, so the setters need not touch the entries.
void TWoxPanelDane::RefreshMenu()
{
    miWybierz_->setVisible(buttonWybierz_);
    miWyszukaj_->setEnabled(wyszukuj_);
    miEdytuj_->setEnabled(buttonEdytuj_);
    miDodaj_->setVisible(buttonWybierz_);
    miWyczysc_->setEnabled(buttonWybierz_);
    miSkopiuj_->setEnabled(true);
}

// Common end of choosing, looking up and adding, called after OK has been checked. The result
// still owns the data here, and DaneChanged comes second so that it reports the new record.
void TWoxPanelDane::takeResult(TWynikWyboru& wynik)
{
    SetDane(wynik.Dane.get());
    DaneChanged();
}

void TWoxPanelDane::Wybierz()
{
    if (!ProceduraWyboru) {
        MsgInfo(QStringLiteral("Brakuje procedury wyboru kontrahenta."));
        return;
    }
    TWynikWyboru wynik;
    ProceduraWyboru(wynik);
    if (!wynik.OK)
        return;
    takeResult(wynik);
    if (OnWybierz)
        OnWybierz(this);
}

void TWoxPanelDane::WyszukajPoNIP()
{
    if (!wyszukuj_)
        return;
    if (!ProceduraWyszukiwania) {
        MsgInfo(QStringLiteral("Brakuje procedury wyszukiwania kontrahenta."));
        return;
    }
    Wyszukaj(eNIP_ ? eNIP_->text() : QString());
}

// Can be called directly with a number, even when the panel's own search is off; WyszukajPoNIP is
// the entry that checks wyszukuj_ and reports an absent procedure. A search without OK leaves the
// typed text in the field, so it can be corrected.
void TWoxPanelDane::Wyszukaj(const QString& Text)
{
    if (!ProceduraWyszukiwania)
        return;
    TWynikWyboru wynik;
    ProceduraWyszukiwania(Text, 0, wynik);
    if (!wynik.OK)
        return;
    takeResult(wynik);
    if (eNIP_)
        eNIP_->clear();
    Memo()->setFocus();
    if (OnWyszukaj)
        OnWyszukaj(this);
}

void TWoxPanelDane::Edytuj()
{
    // The panel's own editor comes before the program's one, the same pair that UpdateLayout
    // tests. The reference binds to the chosen hook without copying it.
    const auto& edycja = EdycjaDanych ? EdycjaDanych : ProceduraEdycji;
    if (!edycja) {
        MsgInfo(QStringLiteral("Brakuje procedury edycji danych."));
        return;
    }
    if (!edycja(Dane()))
        return;
    DaneChanged();
    if (OnEdytuj)
        OnEdytuj(this);
}

void TWoxPanelDane::Dodaj()
{
    if (!ProceduraDodawania) {
        MsgInfo(QStringLiteral("Brakuje procedury dodawania nowego kontrahenta."));
        return;
    }
    TWynikWyboru wynik;
    ProceduraDodawania(wynik);
    if (!wynik.OK)
        return;
    takeResult(wynik);
    if (OnDodaj)
        OnDodaj(this);
}

// Clearing is announced through OnWybierz, as a choice of nobody, so a handler of that event must
// be ready for a panel without data.
void TWoxPanelDane::Wyczysc()
{
    SetDane(nullptr);
    DaneChanged();
    if (OnWybierz)
        OnWybierz(this);
}

void TWoxPanelDane::Skopiuj()
{
    QString text = Memo()->toPlainText();
    // Tabs become spaces first, so that the two steps below see them as well: "A", tab, space, "B"
    // turns into "A B", and a line that began with a tab loses its indent.
    text.replace(QLatin1Char('\t'), QLatin1Char(' '));
    text.replace(QStringLiteral("  "), QStringLiteral(" "));
    text.replace(QStringLiteral("\n "), QStringLiteral("\n"));
    CopyToClipboard(text, false);
}

// Returns true when the key belongs to the panel, even if the action is not offered, so that it
// goes no further. Enter ignores the modifiers and so covers Ctrl+Enter, while Insert is taken
// only without them.
bool TWoxPanelDane::handleKey(QKeyEvent* event)
{
    const int key = event->key();
    if (key == Qt::Key_Return || key == Qt::Key_Enter) {
        RunHandler([this] { Edytuj(); });
        return true;
    }
    // A panel without its "Wybierz" button offers no choosing or adding from the keys either,
    // as its menu hides them.
    if (key == Qt::Key_Insert && event->modifiers() == Qt::NoModifier) {
        if (buttonWybierz_)
            RunHandler([this] { Dodaj(); });
        return true;
    }
    if (key == Qt::Key_F8) {
        if (event->modifiers() & Qt::ShiftModifier)
            RunHandler([this] { WyszukajPoNIP(); });
        else if (buttonWybierz_)
            RunHandler([this] { Wybierz(); });
        return true;
    }
    return false;
}

void TWoxPanelDane::keyPressEvent(QKeyEvent* event)
{
    if (handleKey(event))
        return;
    TWoxBaseDanePanel::keyPressEvent(event);
}

// Order matters here: Enter in the NIP field is let through before handleKey could take it as
// editing, and handleKey sees the remaining keys before the test for printable characters. Typing
// "a" in the memo opens the picker, but Ctrl+A or Alt combinations pass on to the base class.
bool TWoxPanelDane::eventFilter(QObject* watched, QEvent* event)
{
    const bool inMemo = memo_ && (watched == memo_ || watched == memo_->viewport());
    if (event->type() == QEvent::KeyPress && (inMemo || watched == eNIP_)) {
        auto* key = static_cast<QKeyEvent*>(event);
        if (watched == eNIP_ && (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter))
            return false;   // Enter in the search field searches
        if (handleKey(key))
            return true;
        // A character typed into the memo opens the contractor picker instead (and is dropped
        // where the panel offers no picker).
        if (inMemo && !key->text().isEmpty() && key->text().at(0).isPrint() &&
            !(key->modifiers() & (Qt::ControlModifier | Qt::AltModifier))) {
            if (buttonWybierz_)
                RunHandler([this] { Wybierz(); });
            return true;
        }
    }
    if (inMemo && event->type() == QEvent::MouseButtonDblClick) {
        RunHandler([this] { Edytuj(); });
        return true;
    }
    return TWoxBaseDanePanel::eventFilter(watched, event);
}

void TWoxPanelDane::showEvent(QShowEvent* event)
{
    TWoxBaseDanePanel::showEvent(event);
    // A window that never finished the set-up still shows a whole panel: an emptied kind set
    // falls back to the default card, and the buttons follow the procedures installed by now.
    if (daneTyp_ == 0)
        daneTyp_ = TypyDanych({daneNazwa, daneAdres, daneNIP, daneEmail});
    UpdateLayout();
}

// The children are in no Qt layout, so their places have to be worked out again after a change of
// size.
void TWoxPanelDane::resizeEvent(QResizeEvent* event)
{
    TWoxBaseDanePanel::resizeEvent(event);
    UpdateLayout();
}

void TWoxPanelDane::changeEvent(QEvent* event)
{
    TWoxBaseDanePanel::changeEvent(event);
}
