/*
 * Builds a modal dialog with a one-line field, a large memo and a running character count, and
 * wraps it in one function call. That function fills in the captions and texts, makes room for the
 * memo's caption, runs the dialog and copies the texts out only when it was accepted. Showing the
 * dialog calls FormShow(), so the captions must be set before exec().
 */
#include "ui/woxMegaInputBox.h"

#include "core/woxOdmiana.h"
#include "core/woxTypes.h"
#include "ui/woxEdit.h"
#include "ui/woxHandlers.h"
#include "ui/woxMemo.h"
#include "ui/woxcolorbutton.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>
#include <memory>

TeWoxMegaInputBox::TeWoxMegaInputBox(QWidget* owner) : QDialog(owner)
{
    setObjectName(QStringLiteral("eWoxMegaInputBox"));
    resize(804, 590);
    setAutoFillBackground(true);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, Qt::white);
    setPalette(pal);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(8, 8, 8, 8);
    pPrompt1 = new QWidget(this);
    auto* pl = new QVBoxLayout(pPrompt1);
    pl->setContentsMargins(0, 2, 0, 2);
    // the library's edit and memo, each with its own caption and rounded frame
    eInput1 = new TwoxEdit(pPrompt1);
    eInput1->SetLabeled(true);
    eInput1->Loaded();
    pl->addWidget(eInput1);
    layout->addWidget(pPrompt1);
    // the memo's caption stands above it, in the room its own panel keeps free
    pMega = new QWidget(this);
    auto* ml = new QVBoxLayout(pMega);
    eMega = new TwoxMemo(pMega);
    eMega->setLineWrapMode(QPlainTextEdit::NoWrap);
    eMega->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    eMega->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    eMega->SetLabeled(true);
    ml->addWidget(eMega);
    // Stretch 1 gives the memo the spare height when the dialog grows.
    layout->addWidget(pMega, 1);
    auto* bottom = new QHBoxLayout;
    lbIleZnakow = new QLabel(this);
    auto* gotowe = new TwoxColorButton(this);
    gotowe->setText(QStringLiteral("Gotowe"));
    gotowe->SetColor(0x5BD0B9);
    bOK = gotowe;
    bOK->setDefault(true);
    bottom->addWidget(lbIleZnakow, 1);
    bottom->addWidget(bOK);
    layout->addLayout(bottom);
    connect(eMega, &QPlainTextEdit::textChanged, this, [this] { eMegaChange(); });
    // An empty field is reported by an exception, and Qt does not support exceptions leaving a
    // slot, so the click goes through RunHandler.
    connect(bOK, &QPushButton::clicked, this, [this] { RunHandler([this] { bOKClick(); }); });
}

// The label is placed above the memo inside the same panel, so the panel's top margin must hold
// it. A label 16 high gives a margin of 20; with no label spacing or bands, the label then sits 4
// pixels below the panel's top.
void TeWoxMegaInputBox::UlozPodpisPamieci()
{
    int gora = 0;
    if (TWoxLabel* l = eMega->CaptionLabel(); l && !eMega->LabelCaption().isEmpty()) {
        // The dialog is not shown yet, so the style has to be applied first for the measured
        // height to be right.
        l->ensurePolished();
        gora = l->GetPreferredSize().height() + 4;
    }
    pMega->layout()->setContentsMargins(0, gora, 0, 0);
    // The new margin moves the memo only when the layout next runs; its move event then places the
    // label again.
    eMega->UpdateLabel();
}

QString TeWoxMegaInputBox::CountText(int chars)
{
    if (chars == 0)
        return QStringLiteral("wprowadź tekst");
    return PluralText(chars, QStringLiteral("znak"), QStringLiteral("znaki"), QStringLiteral("znaków"));
}

void TeWoxMegaInputBox::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    FormShow();
}

void TeWoxMegaInputBox::FormShow()
{
    pPrompt1->setVisible(!eInput1->LabelCaption().isEmpty());
    eMegaChange();
}

// Counts UTF-16 units, so a line break adds one and an emoji usually two.
void TeWoxMegaInputBox::eMegaChange() { lbIleZnakow->setText(CountText(int(eMega->toPlainText().length()))); }

void TeWoxMegaInputBox::bOKClick()
{
    // The one-line field is skipped when FormShow() hid its panel for want of a caption. A throw
    // here leaves the dialog open, because accept() is not reached.
    if (!pPrompt1->isHidden() && eInput1->isEnabled() && eInput1->text().isEmpty())
        throw Exception(QStringLiteral("Nie wypełniłeś pola ") + eInput1->LabelCaption());
    if (eMega->isEnabled() && eMega->toPlainText().isEmpty())
        throw Exception(QStringLiteral("Nie wypełniłeś pola ") + eMega->LabelCaption());
    accept();
}

void woxMegaInputBox(const QString& Caption, const QString& Label, const QString& MemoLabel, const QString& Text,
                     const QString& MemoText, TwoxMegaInputBoxResult& Result)
{
    // Cleared first, so a cancelled dialog leaves ok false and both texts empty.
    Result = TwoxMegaInputBoxResult{};
    auto box = std::make_unique<TeWoxMegaInputBox>();
    box->setWindowTitle(Caption);
    box->eInput1->SetLabelCaption(Label);
    box->eInput1->setText(Text);
    box->eMega->setPlainText(MemoText);
    box->eMega->SetLabelCaption(MemoLabel);
    box->UlozPodpisPamieci();
    if (box->exec() != QDialog::Accepted)
        return;
    Result.ok = true;
    Result.line = box->eInput1->text();
    Result.text = box->eMega->toPlainText();
}
