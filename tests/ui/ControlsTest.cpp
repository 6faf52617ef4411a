/*
 * Checks labels, check boxes, buttons and the drop-down list by setting properties and raising
 * clicks in code. Handlers that throw are part of the contract: the control catches the exception,
 * shows one error box and stays enabled. ErrorBoxes counts those boxes and closes them, so that a
 * modal box does not hold up the run. Tests that depend on timers or on a modal dialog queue their
 * action first and then run an event loop.
 */
#include "ui/woxCheckBox.h"
#include "ui/woxComboBox.h"
#include "ui/woxLabel.h"
#include "ui/woxMessageBox.h"
#include "ui/woxcolorbutton.h"

#include "core/woxRtti.h"
#include "core/woxTypes.h"

#include <QDialog>
#include <QWidget>
#include <QEventLoop>
#include <QTimer>
#include <gtest/gtest.h>

namespace {

// Lives for the length of one test body. The hook is a single static slot that captures this
// object, so two of these must not overlap.
struct ErrorBoxes {
    int count = 0;
    QString details;
    ErrorBoxes()
    {
        // Both flags are global, so they are cleared here to keep the state of an earlier test
        // from affecting the count.
        BoxesSuppressed = false;
        ErrorBoxOpen = false;
        TeWoxMessageBox::BeforeShowHook = [this](TeWoxMessageBox* box) {
            ++count;
            // The close is queued, not called here, because the hook runs before the box is shown;
            // the timer fires once events are processed again. Passing the box as context cancels
            // the call if the box is destroyed first.
            QTimer::singleShot(0, box, [box] { box->CloseWith(true); });
        };
    }
    // Without this the static hook would keep pointing at a destroyed object.
    ~ErrorBoxes() { TeWoxMessageBox::BeforeShowHook = nullptr; }
};

} // namespace

TEST(Label, CaptionsAreShownPlain)
{
    // The parent is declared before its child, so the child is destroyed first and takes itself
    // off the parent. In the other order the parent would delete an object that lives on the
    // stack.
    QWidget form;
    TwoxClickableLabel l(&form);
    // A leading bar is a marker: it shows as a space and turns the alignment to the right.
    l.SetCaption(QStringLiteral("|Suma"));
    EXPECT_EQ(l.Caption(), QStringLiteral(" Suma"));
    EXPECT_EQ(l.Alignment(), taRightJustify);
    l.SetCaption(QStringLiteral("<b>Gruby</b> tekst"));
    EXPECT_EQ(l.Caption(), QStringLiteral("Gruby tekst"));
}

TEST(Label, EmptyAutoSizedLabelIsSixteenSquare)
{
    QWidget form;
    form.resize(300, 200);
    TwoxClickableLabel l(&form);
    l.AdjustBounds();
    EXPECT_EQ(l.size(), QSize(16, 16));
}

TEST(Label, ActionKindsGiveCaptionGlyphAndFace)
{
    QWidget form;
    TWoxLabel l(&form);
    // One call sets the caption, the glyph, the button look, the colour and the inner border
    // together.
    l.SetLabelType(ltDodaj);
    EXPECT_EQ(l.Caption(), QStringLiteral("Dodaj"));
    EXPECT_EQ(l.Glyph(), b_Dodaj);
    EXPECT_TRUE(l.Button());
    EXPECT_EQ(l.Color(), TColor(0x5BD0B9));
    EXPECT_EQ(l.InnerBorder(), 4);
    l.SetLabelType(ltKsieguj);
    EXPECT_EQ(l.Caption(), QStringLiteral("Księgowanie"));
    // A kind may have a glyph and no caption. Both lookups are static and need no label.
    EXPECT_EQ(TWoxLabel::LabelTypeCaption(ltWczesniej), QString());
    EXPECT_EQ(TWoxLabel::LabelTypeGlyph(ltWczesniej), b_Data_Poprzednia);
}

TEST(Label, ClickErrorIsShownOnceAndTheLabelStaysEnabled)
{
    QWidget form;
    form.show();
    TwoxClickableLabel l(&form);
    l.setObjectName(QStringLiteral("lbAkcja"));
    l.SetCaption(QStringLiteral("Akcja"));
    l.show();
    l.OnClick = [](T_woxLabel*) { throw Exception(QStringLiteral("Nie udało się")); };
    ErrorBoxes boxes;
    // The count is read straight after Click, so the box has to come up before Click returns, and
    // the exception must not leave it.
    l.Click();
    EXPECT_EQ(boxes.count, 1);
    EXPECT_TRUE(l.isEnabled());
}

TEST(Label, TimerFiresOnce)
{
    QWidget form;
    TwoxClickableLabel l(&form);
    int fired = 0;
    l.OnTimer = [&](T_woxLabel*) { ++fired; };
    l.SetTimerInterval(10);
    l.SetTimerActive(true);
    EXPECT_TRUE(l.TimerActive());
    // Runs up to ten loops of 20 ms and stops after the one in which the timer fired, so a slow
    // machine gets about 200 ms for a 10 ms interval.
    for (int i = 0; i < 10 && fired == 0; ++i) {
        QEventLoop loop;
        QTimer::singleShot(20, &loop, &QEventLoop::quit);
        loop.exec();
    }
    EXPECT_EQ(fired, 1);
    // Firing switches the timer off; another run needs SetTimerActive again.
    EXPECT_FALSE(l.TimerActive());
}

TEST(CheckBox, ClickFiresOnceAndRadioUnchecksSiblings)
{
    QWidget form;
    // The three share a parent, which is what makes them one radio group.
    TwoxCheckBox a(&form), b(&form), c(&form);
    int clicks[3] = {};
    TwoxCheckBox* boxes[3] = {&a, &b, &c};
    for (int i = 0; i < 3; ++i) {
        boxes[i]->SetRadioButton(true);
        boxes[i]->OnClick = [&clicks, i](T_WoxCheckBox*) { ++clicks[i]; };
    }
    EXPECT_EQ(a.GlyphChecked(), b_Circle_OK);
    a.SetChecked(true);
    // Setting the state it already has raises no click, so the count stays at 1.
    a.SetChecked(true);
    EXPECT_EQ(clicks[0], 1);
    // Checking b unchecks a, and that change fires a's handler too: a goes from 1 to 2 and b to 1.
    // c was unchecked already, so it stays at 0.
    b.SetChecked(true);
    EXPECT_FALSE(a.Checked());
    EXPECT_TRUE(b.Checked());
    EXPECT_EQ(clicks[0], 2);
    EXPECT_EQ(clicks[1], 1);
    EXPECT_EQ(clicks[2], 0);
}

TEST(CheckBox, GlyphsByStateAndEnabled)
{
    QWidget form;
    TwoxCheckBox box(&form);
    EXPECT_EQ(box.CurrentGlyph(), Green_switch_Off);
    box.setEnabled(false);
    EXPECT_EQ(box.CurrentGlyph(), Green_switch_Off_Disabled);
    box.SetGlyphNotChecked(b_Check_No);
    EXPECT_EQ(box.CurrentGlyph(), b_Check_No);   // a chosen glyph has no disabled form
    box.LoadCaption(QStringLiteral("<b>Opcja</b>"));
    EXPECT_EQ(box.Caption(), QStringLiteral("Opcja"));
}

TEST(Button, FaceShadesAndClickErrors)
{
    // White has no room to get lighter, so it darkens: 255 to 243 with the third argument set, and
    // to 231 with the second set as well.
    EXPECT_EQ(ButtonFaceColor(clWhite, false, true, false), TColor(0xF3F3F3));
    EXPECT_EQ(ButtonFaceColor(clWhite, true, true, false), TColor(0xE7E7E7));
    EXPECT_EQ(ButtonFaceColor(clWhite, false, false, false), clWhite);
    // Mid-grey 100 goes up to 105 with the third argument alone and down to 95 with the second
    // alone; with all three flags set it comes back unchanged.
    EXPECT_EQ(ButtonFaceColor(0x646464, false, true, false), TColor(0x696969));
    EXPECT_EQ(ButtonFaceColor(0x646464, true, false, false), TColor(0x5F5F5F));
    EXPECT_EQ(ButtonFaceColor(0x646464, true, true, true), TColor(0x646464));

    QWidget form;
    form.show();
    TwoxButton b(&form);
    b.show();
    int runs = 0;
    b.OnClick = [&](TwoxButton*) {
        ++runs;
        throw Exception(QStringLiteral("Błąd zapisu"));
    };
    ErrorBoxes boxes;
    b.click();
    EXPECT_EQ(runs, 1);
    EXPECT_EQ(boxes.count, 1);
    EXPECT_TRUE(b.isEnabled());
}

TEST(Button, ModalResultClosesTheDialog)
{
    QDialog dialog;
    TwoxButton ok(&dialog);
    ok.SetModalResult(mrOk);
    bool ran = false;
    ok.OnClick = [&](TwoxButton*) { ran = true; };
    // Queued before exec, which blocks until the dialog closes, so the click arrives inside the
    // dialog's own loop.
    QTimer::singleShot(0, &ok, [&] { ok.click(); });
    EXPECT_EQ(dialog.exec(), int(mrOk));
    EXPECT_TRUE(ran);
}

// The drop-down list selects by the object an item carries (an object it does not hold
// selects nothing) and by text ignoring case; its caption follows it to each side, ending
// LabelSpacing before the box on the left and vertically centred there.
TEST(ComboBox, SelectsByObjectAndTextAndPlacesItsCaption)
{
    QWidget okno;
    okno.resize(400, 300);
    TwoxComboBox cb(&okno);
    // The third object is not added to the list, to stand for an unknown one.
    TObject a, b, obcy;
    cb.AddItem(QStringLiteral("Magazyn główny"), &a);
    cb.AddItem(QStringLiteral("Sklep"), &b);
    // Columns: the object to select, the expected index, and the object read back.
    const struct {
        TObject* wybrany;
        int indeks;
        TObject* odczytany;
    } obiekty[] = {{&b, 1, &b}, {&a, 0, &a}, {&obcy, -1, nullptr}, {nullptr, -1, nullptr}};
    // The order matters: the unknown object comes right after index 0 was selected, so the row
    // proves that the old selection is cleared.
    for (const auto& o : obiekty) {
        cb.SetSelObject(o.wybrany);
        EXPECT_EQ(cb.ItemIndex(), o.indeks);
        EXPECT_EQ(cb.GetSelObject(), o.odczytany);
    }
    cb.SetSelText(QStringLiteral("sklep"));
    EXPECT_EQ(cb.GetSelObject(), &b);
    EXPECT_EQ(cb.GetSelText(), QStringLiteral("Sklep"));

    // The box spans 150 to 270 across and 100 to 124 down; the caption positions below follow from
    // these edges.
    cb.setGeometry(150, 100, 120, 24);
    cb.SetLabeled(true);
    cb.SetLabelCaption(QStringLiteral("Magazyn"));
    cb.SetLabelSpacing(4);
    TWoxLabel* l = cb.CaptionLabel();
    ASSERT_NE(l, nullptr);
    // The caption belongs to the form, not to the box, so both geometries use the same
    // coordinates.
    EXPECT_EQ(l->parentWidget(), &okno);
    // QRect::bottom() is the last pixel inside, hence the + 1: the caption ends at 96, and 4
    // pixels of spacing lead to 100.
    EXPECT_EQ(l->geometry().bottom() + 1 + 4, 100) << "above";
    cb.SetLabelPosition(lpLeft);
    EXPECT_EQ(l->geometry().right() + 1 + 4, 150) << "left";
    EXPECT_EQ(l->y(), 100);
    cb.SetLabelPosition(lpRight);
    EXPECT_EQ(l->x(), 270 + 4) << "right";
    cb.SetLabelPosition(lpBelow);
    EXPECT_EQ(l->y(), 124 + 4) << "below";
}
