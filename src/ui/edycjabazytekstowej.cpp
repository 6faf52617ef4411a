/*
 * Shows a multi-line text in a modal window, either for reading or for editing as a list of lines.
 * The static and free functions build the window, set its mode and source, and run it; a list
 * given in Lista is loaded when the window is shown, while plain text is put into the memo
 * beforehand. EdytujLinie writes back only after the window is accepted. RegisterWoxTextWindows
 * connects this window and the dictionary window to global hooks, through which other code can
 * open them.
 */
#include "ui/edycjabazytekstowej.h"

#include "core/woxHTML.h"
#include "core/woxJoin.h"
#include "core/woxStringList.h"
#include "ui/Slownik.h"
#include "ui/woxLabel.h"
#include "ui/woxMemo.h"
#include "ui/woxcolorbutton.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>
#include <algorithm>
#include <memory>

TeBaza_Tekstowa::TeBaza_Tekstowa(QWidget* owner) : TwoxForm(owner)
{
    setObjectName(QStringLiteral("eBaza_Tekstowa"));
    setWindowTitle(QStringLiteral("Baza tekstowa"));
    SetBorderWidth(16);
    resize(960, 600);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(16, 16, 16, 16);
    lbCaption = new TWoxLabel(this);
    lbCaption->SetWordWrap(true);
    lbCaption->SetDownSpace(true);
    lbCaption->SetDownSpaceHeight(8);
    lbCaption->SetDownLine(true);
    lbCaption->SetDownLineColor(0x4D4D4D);
    layout->addWidget(lbCaption);
    mBaza = new TwoxMemo(this);
    mBaza->setFrameShape(QFrame::NoFrame);
    mBaza->setLineWrapMode(QPlainTextEdit::NoWrap);
    mBaza->setContextMenuPolicy(Qt::CustomContextMenu);
    layout->addWidget(mBaza, 1);

    pm = new QMenu(this);
    // The caption is a placeholder that pmPopup replaces with the current count as the menu opens.
    miIloscLinii = pm->addAction(QStringLiteral("(ilość linii)"));
    pm->addSeparator();
    miKopiuj = pm->addAction(QStringLiteral("Kopiuj do Schowka"));
    pm->addSeparator();
    miWklej = pm->addAction(QStringLiteral("Wklej ze Schowka"));
    miSortuj = pm->addAction(QStringLiteral("Sortuj alfabetycznie"));
    connect(miKopiuj, &QAction::triggered, this, [this] { miKopiujClick(); });
    // The menu entries do what the bottom bar's buttons do.
    connect(miWklej, &QAction::triggered, this, [this] { bWklejClick(); });
    connect(miSortuj, &QAction::triggered, this, [this] { bSortujClick(); });
    connect(pm, &QMenu::aboutToShow, this, [this] { pmPopup(); });
    connect(mBaza, &QWidget::customContextMenuRequested, this, [this](const QPoint& p) { pm->popup(mBaza->mapToGlobal(p)); });

    pDolny = new QWidget(this);
    pDolny->setFixedHeight(31);
    auto* bottom = new QHBoxLayout(pDolny);
    bottom->setContentsMargins(0, 0, 0, 0);
    woxClickableLabel1 = new TwoxClickableLabel(pDolny);
    woxClickableLabel1->SetCaption(QStringLiteral("Kopiuj"));
    woxClickableLabel1->SetGlyph(b_Copy);
    woxClickableLabel1->OnClick = [this](T_woxLabel*) { miKopiujClick(); };
    bWklej = new TWoxLabel(pDolny);
    bWklej->SetCaption(QStringLiteral("Wklej"));
    bWklej->SetGlyph(b_Paste);
    bWklej->OnClick = [this](T_woxLabel*) { bWklejClick(); };
    bSortuj = new TWoxLabel(pDolny);
    bSortuj->SetCaption(QStringLiteral("Sortuj"));
    bSortuj->SetGlyph(b_Sortuj);
    bSortuj->OnClick = [this](T_woxLabel*) { bSortujClick(); };
    bGotowe = new TwoxButton(pDolny);
    bGotowe->setText(QStringLiteral("Gotowe"));
    bGotowe->SetColor(6017209);
    bGotowe->setFixedWidth(127);
    connect(bGotowe, &QPushButton::clicked, this, [this] { bGotoweClick(); });
    bottom->addWidget(woxClickableLabel1);
    bottom->addWidget(bWklej);
    bottom->addWidget(bSortuj);
    bottom->addStretch(1);
    bottom->addWidget(bGotowe);
    layout->addWidget(pDolny);
    // Loading waits for the show because the callers set Lista after the constructor has finished.
    OnShow = [this](TwoxForm*) { FormShow(); };
}

// Making "Gotowe" the default button suits reading, where Enter closes the window. The menu
// entries are not touched here; pmPopup sets them from readOnly_ when the menu opens.
void TeBaza_Tekstowa::SetReadOnly(bool Value)
{
    readOnly_ = Value;
    mBaza->setReadOnly(Value);
    bGotowe->setDefault(Value);
    bGotowe->setAutoDefault(Value);
    bSortuj->setVisible(!Value);
    bWklej->setVisible(!Value);
}

void TeBaza_Tekstowa::SetWordWrap(bool Value)
{
    wordWrap_ = Value;
    mBaza->setLineWrapMode(Value ? QPlainTextEdit::WidgetWidth : QPlainTextEdit::NoWrap);
}

void TeBaza_Tekstowa::keyPressEvent(QKeyEvent* event)
{
    // A read-only window closes with Enter as well as Escape.
    if (readOnly_ && (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter || event->key() == Qt::Key_Escape)) {
        bGotoweClick();
        return;
    }
    TwoxForm::keyPressEvent(event);
}

// Without a list the memo is left alone, which keeps the text that PokazTekst has already put
// there. With one, the memo is filled from it again at each show.
void TeBaza_Tekstowa::FormShow()
{
    if (Lista) {
        QApplication::setOverrideCursor(Qt::WaitCursor);
        mBaza->setPlainText(Lista->Lines().join(QLatin1Char('\n')));
        QApplication::restoreOverrideCursor();
    }
    SetRefilled(true);
}

void TeBaza_Tekstowa::bGotoweClick() { accept(); }

void TeBaza_Tekstowa::miKopiujClick()
{
    // Qt returns a selection of several lines with paragraph separators in place of line breaks,
    // so they are turned back: lines "a" and "b" reach the clipboard as two lines. With nothing
    // selected the whole text is copied.
    const QString selected = mBaza->textCursor().selectedText().replace(QChar::ParagraphSeparator, QLatin1Char('\n'));
    CopyToClipboard(selected.isEmpty() ? mBaza->toPlainText() : selected, false);
}

void TeBaza_Tekstowa::bWklejClick()
{
    // The check is needed because insertPlainText changes a read-only memo too; that mode stops
    // the user's typing, not calls from code.
    if (readOnly_)
        return;
    mBaza->insertPlainText(ClipboardTextOr(QString()));
}

// Sorts the whole text without regard to case and by the rules of the locale. The sort is stable,
// so lines that differ only in case keep their order: "b", "Ala", "ala" becomes "Ala", "ala", "b".
// Empty lines move to the top, including the one after a final line break. Setting the text anew
// also clears the undo history.
void TeBaza_Tekstowa::bSortujClick()
{
    if (readOnly_)
        return;
    QStringList lines = mBaza->toPlainText().split(QLatin1Char('\n'));
    std::stable_sort(lines.begin(), lines.end(),
                     [](const QString& a, const QString& b) { return QString::localeAwareCompare(a.toLower(), b.toLower()) < 0; });
    mBaza->setPlainText(lines.join(QLatin1Char('\n')));
}

void TeBaza_Tekstowa::pmPopup()
{
    // An empty document still has one block, so without the special case an empty text would be
    // reported as one line.
    miIloscLinii->setText(JoinValues(QStringLiteral(" "), {QStringLiteral("Linii:"),
                                                           mBaza->toPlainText().isEmpty() ? 0 : mBaza->blockCount()}));
    miIloscLinii->setEnabled(false);
    miKopiuj->setEnabled(readOnly_);
    miWklej->setEnabled(!readOnly_);
    miSortuj->setEnabled(!readOnly_);
}

void PokazTekst(const QString& Text, const QString& Caption, const QString& Label, bool WordWrap)
{
    auto w = std::make_unique<TeBaza_Tekstowa>();
    w->setWindowTitle(Caption);
    w->lbCaption->SetCaption(Label);
    w->SetReadOnly(true);
    w->SetWordWrap(WordWrap);
    w->mBaza->setPlainText(Text);
    w->exec();
}

// The window reads the list when it is shown and does not change it. The list has to live until
// exec returns, and a null list opens no window.
void PokazLinie(const TCustomWoxStrings* Lines, const QString& Caption, const QString& Label, bool WordWrap)
{
    if (!Lines)
        return;
    auto w = std::make_unique<TeBaza_Tekstowa>();
    w->setWindowTitle(Caption);
    w->lbCaption->SetCaption(Label);
    w->SetReadOnly(true);
    w->SetWordWrap(WordWrap);
    w->Lista = Lines;
    w->exec();
}

// Returns true only when the window was accepted; on a null list or a cancelled window the result
// is false and the list stays as it was.
bool TeBaza_Tekstowa::EdytujLinie(TWoxStringList* List, const QString& Label)
{
    if (!List)
        return false;
    auto w = std::make_unique<TeBaza_Tekstowa>();
    w->setWindowTitle(QStringLiteral("Edycja"));
    w->lbCaption->SetCaption(Label);
    w->SetWordWrap(true);
    w->Lista = List;
    if (w->exec() != QDialog::Accepted)
        return false;
    const QString text = w->mBaza->toPlainText();
    // Splitting an empty string would give one empty line, so an emptied memo is stored as an
    // empty list. A final line break does count: "a", "b" and a break after them give three
    // entries, the last one empty.
    List->Assign(text.isEmpty() ? QStringList() : text.split(QLatin1Char('\n')));
    return true;
}

// Has to run before other code uses these hooks. The leading :: picks the global function objects
// and not the static methods of the same name.
void RegisterWoxTextWindows()
{
    ::EdytujLinie = [](TWoxStringList* list, const QString& label) { return TeBaza_Tekstowa::EdytujLinie(list, label); };
    ::TeSlownikPokaz = [](T_Slownik* dictionary) { return TeSlownik::Pokaz(dictionary); };
    ::EdytujSlownikWartosc = [](T_Slownik* dictionary, const QString& current, TPickResult& result,
                                const QString& caption) {
        // The order of arguments differs between the two: the hook takes the result before the
        // caption, the method takes it last.
        TeSlownik::EdytujSlownikWartosc(dictionary, current, caption, nullptr, result);
    };
}
