/*
 * Asks for several values at once in a single modal window. The TeWoxInputBox constructor makes
 * all the input rows and the button up front, the setter methods fill in captions and starting
 * values, and FormShow hides the rows without a caption and sizes the window around the rest.
 * woxFlexInputBox runs that sequence: construct, set the rows, exec, then FillResult once the
 * dialog was accepted. The other free functions pack their parameters into TwoxFlexInputBoxArgs
 * and go through it. A caption is thus also the switch that turns its row on.
 */
#include "ui/woxInputBox.h"

#include "core/woxDefs.h"
#include "core/woxKwoty.h"
#include "core/woxLiczby.h"
#include "core/woxGly.h"
#include "ui/woxComboBox.h"
#include "ui/woxEdit.h"
#include "ui/woxGreenCheckBox.h"
#include "ui/woxHandlers.h"
#include "ui/woxcolorbutton.h"

#include <QFontMetrics>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>
#include <algorithm>
#include <memory>

namespace {

// Rows get these as fixed heights and VisibleHeight adds up what the shown rows measure, so a
// value changed here carries through to the window height by itself.
constexpr int kInputRowAbove = 52;   // caption above the field
constexpr int kInputRowLeft = 33;    // caption on the left
constexpr int kInputRowCheck = 38;
constexpr int kInputRowBottom = 45;

// A caption without its "#" mark, and whether the mark was there.
QString inputCaption(const QString& label, bool* secret = nullptr)
{
    // "#Kurs" gives "Kurs" with the flag set, "Kurs" comes back unchanged with the flag cleared. A
    // lone "#" leaves an empty caption, and an amount row with an empty caption is hidden.
    const bool marked = label.startsWith(QLatin1Char('#'));
    if (secret)
        *secret = marked;
    return marked ? label.mid(1) : label;
}

} // namespace

// The order in which rows join the layout is their order on screen: texts, tick boxes, integers,
// amounts, dates, lists, button. The widgets hang under this window as Qt children and are freed
// with it, so the arrays hold plain pointers.
TeWoxInputBox::TeWoxInputBox(QWidget* owner) : TwoxForm(owner)
{
    setObjectName(QStringLiteral("eWoxInputBox"));
    setWindowTitle(QStringLiteral("Pytanie"));
    SetBorderWidth(8);
    setAutoFillBackground(true);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, Qt::white);
    setPalette(pal);
    // FormShow computes the window height as the row heights plus twice the border width. The
    // margins of 8 and the spacing of 0 have to agree with that sum; a gap between rows would
    // squeeze them.
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(8, 8, 8, 8);
    layout->setSpacing(0);

    // The new QLabel is handed back through the reference, so that the setters can caption it and
    // FormShow can read it later. The row itself is returned for the caller to add the editor to
    // its layout.
    auto makeRow = [this, layout](int height, bool captionAbove, QLabel*& label) {
        auto* row = new QWidget(this);
        row->setFixedHeight(height);
        QBoxLayout* l = captionAbove ? static_cast<QBoxLayout*>(new QVBoxLayout(row))
                                     : static_cast<QBoxLayout*>(new QHBoxLayout(row));
        l->setContentsMargins(0, 2, 0, 2);
        label = new QLabel(row);
        if (!captionAbove) {
            // a long caption takes a second line rather than being cut at the field
            label->setFixedWidth(200);
            label->setWordWrap(true);
        }
        l->addWidget(label);
        layout->addWidget(row);
        return row;
    };
    // the library's edit and list with their own captions above: the frame, the colours, and a
    // "#" caption making a password field
    auto makeCaptionedRow = [this, layout] {
        auto* row = new QWidget(this);
        row->setFixedHeight(kInputRowAbove);
        auto* l = new QVBoxLayout(row);
        l->setContentsMargins(0, 2, 0, 2);
        layout->addWidget(row);
        return row;
    };
    // FormShow hides the row widget and not the edit inside it; hiding just the edit would leave
    // an empty strip of 52 pixels.
    for (int i = 0; i < 3; ++i) {
        pPrompt[i] = makeCaptionedRow();
        eInput[i] = new TwoxEdit(pPrompt[i]);
        // a text handed in with line breaks (an SMS) comes back with them
        eInput[i]->SetWantReturns(true);
        eInput[i]->SetLabeled(true);
        eInput[i]->Loaded();
        pPrompt[i]->layout()->addWidget(eInput[i]);
    }
    for (int i = 0; i < 3; ++i) {
        cbBool[i] = new TWoxGreenCheckBox(this);
        // the row takes the layout's width; the box itself widens to a long caption (FormShow)
        cbBool[i]->SetAutoSize(false);
        cbBool[i]->setFixedHeight(kInputRowCheck);
        layout->addWidget(cbBool[i]);
    }
    for (int i = 0; i < 3; ++i) {
        pInt[i] = makeRow(kInputRowLeft, false, lInt[i]);
        eInt[i] = new TwoxIntEdit(pInt[i]);
        eInt[i]->Loaded();
        pInt[i]->layout()->addWidget(eInt[i]);
    }
    for (int i = 0; i < 3; ++i) {
        pKwota[i] = makeRow(kInputRowLeft, false, lKwota[i]);
        // the calculator's edit, in zloty and grosze unless the caption asks for a plain amount
        eKwota[i] = new TwoxCalcEdit(pKwota[i]);
        eKwota[i]->SetZlGr(true);
        eKwota[i]->Loaded();
        pKwota[i]->layout()->addWidget(eKwota[i]);
    }
    for (int i = 0; i < 2; ++i) {
        pData[i] = makeRow(kInputRowLeft, false, lData[i]);
        // the program's date edit: a date is typed as a whole ("18-01-2027"), not section by
        // section, and Escape is left to the window
        deData[i] = new TwoxDateEdit(pData[i]);
        deData[i]->Loaded();
        pData[i]->layout()->addWidget(deData[i]);
    }
    for (int i = 0; i < 2; ++i) {
        pCB[i] = makeCaptionedRow();
        cb[i] = new TwoxComboBox(pCB[i]);
        cb[i]->SetLabeled(true);
        cb[i]->SetLabelPosition(lpAbove);
        // Of the row's 52 pixels, 20 above and 2 below leave 30 for the list itself.
        pCB[i]->layout()->setContentsMargins(0, 20, 0, 2);   // room for the caption above
        pCB[i]->layout()->addWidget(cb[i]);
    }
    pBottom = new QWidget(this);
    pBottom->setFixedHeight(kInputRowBottom);
    auto* bl = new QHBoxLayout(pBottom);
    bl->setContentsMargins(0, 6, 0, 6);
    bl->addStretch(1);
    bGotowe = new TwoxColorButton(pBottom);
    bGotowe->setText(QStringLiteral("Gotowe"));
    bGotowe->SetColor(0x5BD0B9);
    bGotowe->SetBorderRadius(4);
    // In a dialog the default button answers Enter wherever the focused widget does not take the
    // key for itself.
    bGotowe->setDefault(true);
    bl->addWidget(bGotowe);
    layout->addWidget(pBottom);
    connect(bGotowe, &QPushButton::clicked, this, [this] { RunHandler([this] { bGotoweClick(); }); });
    // 444 for the rows and 8 of margin on both sides; FormShow starts from the same 444 and may
    // widen it.
    setFixedWidth(444 + 16);
    // Captions arrive after construction, so which rows to show and how large the window must be
    // can be settled no earlier than when it is shown.
    OnShow = [this](TwoxForm*) { FormShow(); };
}

void TeWoxInputBox::SetTextRow(int i, const QString& label, const QString& text)
{
    // the edit shows a "#" caption without the mark and hides what is typed
    eInput[i]->SetLabelCaption(label);
    eInput[i]->setText(text);
}

void TeWoxInputBox::SetAmountRow(int i, const QString& label, Currency value)
{
    // The mark decides three things together: the zloty mode of the edit, 4 instead of 2 passed to
    // FormatAmount, and whether "zł" stands as the placeholder. It is remembered in plainAmount
    // because the caption on screen no longer carries it and AmountValue needs it.
    bool plain = false;
    lKwota[i]->setText(inputCaption(label, &plain));
    plainAmount[i] = plain;
    eKwota[i]->SetZlGr(!plain);
    eKwota[i]->setText(FormatAmount(value, plain ? 4 : 2, false));
    eKwota[i]->setPlaceholderText(plain ? QString() : QStringLiteral("zł"));
}

Currency TeWoxInputBox::AmountValue(int i) const
{
    // Typed with a decimal comma and optional group blanks, whatever the system's locale.
    QString text = eKwota[i]->text().trimmed();
    // "1 234,56" becomes "1234.56" here. Pasted or formatted text may separate groups with a
    // no-break blank, which would otherwise stay inside the number.
    text.remove(QLatin1Char(' ')).remove(QChar(0x00A0));
    text.replace(QLatin1Char(','), QLatin1Char('.'));
    const Currency v = DotTextToCurr(text, ParseMoney(eKwota[i]->text().trimmed(), Currency()));
    // A plain amount keeps the further decimals that were typed, while an amount in zloty goes
    // through RoundMoney.
    return plainAmount[i] ? v : RoundMoney(v);
}

void TeWoxInputBox::SetDateRow(int i, const QString& label, TDateTime value)
{
    lData[i]->setText(label);
    deData[i]->SetDate(value);
}

void TeWoxInputBox::SetIntRow(int i, const QString& label, int value)
{
    lInt[i]->setText(label);
    eInt[i]->SetIntValue(value);
}

void TeWoxInputBox::SetCheckRow(int i, const QString& label, bool value)
{
    cbBool[i]->SetCaption(label);
    cbBool[i]->SetChecked(value);
}

void TeWoxInputBox::SetComboRow(int i, const QString& label, const TCustomWoxStrings* items, TObject* selected)
{
    // The list and comboObjects are emptied and filled in step, entry for entry, because
    // FillResult finds the chosen object by the list's index. Filling one without the other would
    // return the wrong object.
    cb[i]->clear();
    comboObjects[i].clear();
    if (items && items->Count() > 0) {
        for (int k = 0; k < items->Count(); ++k) {
            cb[i]->AddItem(items->Strings(k), items->Objects(k));
            comboObjects[i].append(items->Objects(k));
        }
        // Set for a null selection too, so that no entry starts out chosen and the user has to
        // pick one. An object that is not in the list gives -1 as well; if two entries share an
        // object, the first is chosen.
        cb[i]->setCurrentIndex(selected ? int(comboObjects[i].indexOf(selected)) : -1);
    }
    cb[i]->SetLabelCaption(label);
}

// Visibility has to be settled before the measuring, since both the width loop and VisibleHeight
// skip hidden rows. A caption set while the window is open does not bring its row up until this
// runs again.
void TeWoxInputBox::FormShow()
{
    for (int i = 0; i < 3; ++i) {
        pPrompt[i]->setVisible(!eInput[i]->LabelCaption().isEmpty());
        cbBool[i]->setVisible(!cbBool[i]->Caption().isEmpty());
        pInt[i]->setVisible(!lInt[i]->text().isEmpty());
        pKwota[i]->setVisible(!lKwota[i]->text().isEmpty());
    }
    for (int i = 0; i < 2; ++i) {
        pData[i]->setVisible(!lData[i]->text().isEmpty());
        pCB[i]->setVisible(!cb[i]->LabelCaption().isEmpty());
    }
    // a check box's caption does not wrap: the box grows to show the longest one whole
    int szerokosc = 444;
    // isHidden tells whether the row was switched off above. isVisible would also be false for a
    // wanted row whose window is not on screen yet.
    for (int i = 0; i < 3; ++i)
        if (!cbBool[i]->isHidden()) {
            const QPoint g = TwoxGly::Instance().GlyphSize(cbBool[i]->CurrentGlyph());
            // For instance a caption of 420 pixels, a glyph of 24, a spacing of 6 and an inner
            // border of 4 need 420 + 24 + 6 + 8 + 4 = 462. That exceeds 444, so the window becomes
            // 462 plus its borders.
            const int w = QFontMetrics(cbBool[i]->font()).horizontalAdvance(cbBool[i]->Caption()) + g.x() +
                          cbBool[i]->GlyphSpacing() + 2 * cbBool[i]->InnerBorder() + 4;
            szerokosc = std::max(szerokosc, w);
        }
    setFixedWidth(szerokosc + 2 * BorderWidth());
    // With one text row shown the sum is 52 + 45 for the button row = 97, and borders of 8 make it
    // 113.
    setFixedHeight(VisibleHeight() + 2 * BorderWidth());
}

// Walks the direct children, so a row counts once and the editors inside it do not count again;
// the layout, also a child object, is dropped by the cast. The fixed row heights hold even before
// the layout has been run.
int TeWoxInputBox::VisibleHeight() const
{
    int h = 0;
    for (QObject* o : children())
        if (auto* w = qobject_cast<QWidget*>(o); w && !w->isHidden())
            h += w->height();
    return h;
}

void TeWoxInputBox::bGotoweClick()
{
    // A list that is hidden or has no entries is passed over, as nothing could be chosen from it
    // and the box could not be confirmed. A shown list with entries needs a choice, and its
    // caption is put into the message so that the user knows which one is meant.
    for (int i = 0; i < 2; ++i)
        if (!pCB[i]->isHidden() && cb[i]->count() > 0 && cb[i]->currentIndex() < 0)
            MsgErrorAbort(QStringLiteral("Wybierz jakiś elementy z listy!\n") + cb[i]->LabelCaption());
    accept();
}

// Reads the rows whether shown or not, so a field whose row was hidden carries what its editor
// holds and not an answer of the user.
void TeWoxInputBox::FillResult(TwoxFlexInputBoxResult& r) const
{
    r.text1 = eInput[0]->text();
    r.text2 = eInput[1]->text();
    r.text3 = eInput[2]->text();
    r.amount1 = AmountValue(0);
    r.amount2 = AmountValue(1);
    r.amount3 = AmountValue(2);
    r.date1 = deData[0]->GetDate();
    r.date2 = deData[1]->GetDate();
    r.check1 = cbBool[0]->Checked();
    r.check2 = cbBool[1]->Checked();
    r.check3 = cbBool[2]->Checked();
    r.int1 = eInt[0]->IntValue();
    r.int2 = eInt[1]->IntValue();
    r.int3 = eInt[2]->IntValue();
    r.index1 = cb[0]->currentIndex();
    r.index2 = cb[1]->currentIndex();
    r.choice1 = cb[0]->currentText();
    r.choice2 = cb[1]->currentText();
    // With nothing chosen the index is -1, and QList::value then gives the null default where at()
    // would be out of range. The pointers are those from the caller's list and are not copied or
    // owned here.
    r.object1 = comboObjects[0].value(r.index1, nullptr);
    r.object2 = comboObjects[1].value(r.index2, nullptr);
}

// Clearing Result first means that a cancelled box leaves ok false and no values from an earlier
// call that used the same variable.
void woxFlexInputBox(const TwoxFlexInputBoxArgs& a, TwoxFlexInputBoxResult& Result)
{
    Result = TwoxFlexInputBoxResult{};
    // The box is made without an owner, so the unique_ptr is what frees it, on the cancelled way
    // out as well as on the accepted one.
    auto box = std::make_unique<TeWoxInputBox>();
    box->setWindowTitle(a.Caption);
    box->SetTextRow(0, a.Label1, a.Text1);
    box->SetTextRow(1, a.Label2, a.Text2);
    box->SetTextRow(2, a.Label3, a.Text3);
    box->SetAmountRow(0, a.AmountLabel1, a.Amount1);
    box->SetAmountRow(1, a.AmountLabel2, a.Amount2);
    box->SetAmountRow(2, a.AmountLabel3, a.Amount3);
    box->SetDateRow(0, a.DateLabel1, a.Date1);
    box->SetDateRow(1, a.DateLabel2, a.Date2);
    box->SetComboRow(0, a.ComboLabel1, a.ComboItems1, a.ComboSelected1);
    box->SetComboRow(1, a.ComboLabel2, a.ComboItems2, a.ComboSelected2);
    box->SetCheckRow(0, a.CheckLabel1, a.Check1);
    box->SetCheckRow(1, a.CheckLabel2, a.Check2);
    box->SetCheckRow(2, a.CheckLabel3, a.Check3);
    box->SetIntRow(0, a.IntLabel1, a.Int1);
    box->SetIntRow(1, a.IntLabel2, a.Int2);
    box->SetIntRow(2, a.IntLabel3, a.Int3);
    if (box->exec() != QDialog::Accepted)
        return;
    Result.ok = true;
    box->FillResult(Result);
}

// The same box without a list: the list caption goes in empty, which keeps that row hidden, and
// the two null pointers stand for no entries and no choice.
void woxInputBox(const QString& Caption, const QString& Label1, const QString& Text1, const QString& Label2,
                 const QString& Text2, const QString& Label3, const QString& Text3, const QString& DateLabel,
                 TDateTime Date, const QString& AmountLabel, Currency Amount, const QString& CheckLabel1, bool Check1,
                 const QString& CheckLabel2, bool Check2, const QString& CheckLabel3, bool Check3,
                 TwoxFlexInputBoxResult& Result)
{
    woxInputBoxLista(Caption, Label1, Text1, Label2, Text2, Label3, Text3, DateLabel, Date, AmountLabel, Amount,
                     CheckLabel1, Check1, CheckLabel2, Check2, CheckLabel3, Check3, QString(), nullptr, nullptr, Result);
}

void woxInputBoxLista(const QString& Caption, const QString& Label1, const QString& Text1, const QString& Label2,
                      const QString& Text2, const QString& Label3, const QString& Text3, const QString& DateLabel,
                      TDateTime Date, const QString& AmountLabel, Currency Amount, const QString& CheckLabel1,
                      bool Check1, const QString& CheckLabel2, bool Check2, const QString& CheckLabel3, bool Check3,
                      const QString& ComboLabel, const TCustomWoxStrings* ComboItems, TObject* ComboSelected,
                      TwoxFlexInputBoxResult& Result)
{
    // Fields left alone keep their defaults, and a default label is empty, so the second and third
    // amounts, the integers, the second date and the second list do not appear.
    TwoxFlexInputBoxArgs a;
    a.Caption = Caption;
    a.Label1 = Label1, a.Text1 = Text1, a.Label2 = Label2, a.Text2 = Text2, a.Label3 = Label3, a.Text3 = Text3;
    a.DateLabel1 = DateLabel, a.Date1 = Date;
    a.AmountLabel1 = AmountLabel, a.Amount1 = Amount;
    a.CheckLabel1 = CheckLabel1, a.Check1 = Check1, a.CheckLabel2 = CheckLabel2, a.Check2 = Check2;
    a.CheckLabel3 = CheckLabel3, a.Check3 = Check3;
    a.ComboLabel1 = ComboLabel, a.ComboItems1 = ComboItems, a.ComboSelected1 = ComboSelected;
    woxFlexInputBox(a, Result);
}

void woxInputKwoty(const QString& Caption, const QString& AmountLabel1, const QString& AmountLabel2, Currency Amount1,
                   Currency Amount2, TwoxInputKwotyResult& Result)
{
    TwoxFlexInputBoxArgs a;
    a.Caption = Caption;
    a.AmountLabel1 = AmountLabel1, a.Amount1 = Amount1, a.AmountLabel2 = AmountLabel2, a.Amount2 = Amount2;
    TwoxFlexInputBoxResult r;
    woxFlexInputBox(a, r);
    // The braces fill the fields by position, so their order in the struct matters. After a cancel
    // the amounts are defaults and not the Amount1 and Amount2 passed in; look at ok first.
    Result = {r.ok, r.amount1, r.amount2};
}

void woxInputKwotaInt(const QString& Caption, const QString& AmountLabel, const QString& IntLabel1, Currency Amount,
                      int Int1, const QString& IntLabel2, int Int2, TwoxInputKwotaIntResult& Result)
{
    // Takes the first amount row and the first two integer rows; on screen the integers come above
    // the amount, whatever the order of the parameters.
    TwoxFlexInputBoxArgs a;
    a.Caption = Caption;
    a.AmountLabel1 = AmountLabel, a.Amount1 = Amount;
    a.IntLabel1 = IntLabel1, a.Int1 = Int1, a.IntLabel2 = IntLabel2, a.Int2 = Int2;
    TwoxFlexInputBoxResult r;
    woxFlexInputBox(a, r);
    Result = {r.ok, r.amount1, r.int1, r.int2};
}

TwoxInputCheckResult woxInputCheck(const QString& Caption, const QString& CheckLabel1, bool Check1,
                                   const QString& CheckLabel2, bool Check2, const QString& CheckLabel3, bool Check3)
{
    TwoxFlexInputBoxArgs a;
    a.Caption = Caption;
    a.CheckLabel1 = CheckLabel1, a.Check1 = Check1, a.CheckLabel2 = CheckLabel2, a.Check2 = Check2;
    a.CheckLabel3 = CheckLabel3, a.Check3 = Check3;
    TwoxFlexInputBoxResult r;
    woxFlexInputBox(a, r);
    // After a cancel the ticks come back false even where Check1 to Check3 were passed as true, so
    // ok has to be tested before they are used.
    return {r.ok, r.check1, r.check2, r.check3};
}
