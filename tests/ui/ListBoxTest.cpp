/*
 * Checks the plain and the checkable list box directly on the widgets, without showing them. The
 * list box tests cover selection by index, text or object, the text each display mode produces and
 * the row colours. The check list tests cover the joined text of checked items, bulk changes with
 * their events, and single-choice mode, where the selection is read from the check mark and not
 * from the highlighted row.
 */
#include "ui/woxCheckListBox.h"
#include "ui/woxListBox.h"

#include "core/woxStrings.h"

#include <gtest/gtest.h>

TEST(ListBox, SelectionByIndexTextAndObject)
{
    TwoxListbox box;
    TObject a, b;
    box.AddItem(QStringLiteral("Pierwszy"), &a);
    box.AddItem(QStringLiteral("Drugi"), &b);
    // With two items the valid indexes are 0 and 1, so 2 leaves nothing selected: index -1, empty
    // text and a null object.
    box.SetItemIndex(2);
    EXPECT_EQ(box.ItemIndex(), -1);
    EXPECT_TRUE(box.GetSelText().isEmpty());
    EXPECT_EQ(box.GetSelObject(), nullptr);
    // Matching ignores case, so "drugi" finds "Drugi". A text that matches no item, as "brak"
    // below, clears the selection.
    box.SetSelText(QStringLiteral("drugi"));
    EXPECT_EQ(box.GetSelObject(), &b);
    box.SetSelObject(&a);
    EXPECT_EQ(box.GetSelText(), QStringLiteral("Pierwszy"));
    box.SetSelText(QStringLiteral("brak"));
    EXPECT_EQ(box.ItemIndex(), -1);
}

TEST(ListBox, ItemTextsByMode)
{
    TwoxListbox box;
    box.AddItem(QStringLiteral("<b>gruby</b> tekst"));
    box.AddItem(QStringLiteral("a\nb"));
    box.AddItem(QStringLiteral("x<BR>y"));
    // Outside HTML mode the tags are stripped and a line break is kept; an index past the end
    // gives an empty text.
    EXPECT_EQ(box.ItemText(0), QStringLiteral("gruby tekst"));
    EXPECT_EQ(box.ItemText(1), QStringLiteral("a\nb"));
    EXPECT_TRUE(box.ItemText(5).isEmpty());
    // On a single line a break becomes a space: "a\nb" reads "a b", and in HTML mode <BR> is
    // replaced too, whatever its case. With HTML and several lines, the newline turns into <br>.
    box.SetMultiline(false);
    EXPECT_EQ(box.ItemText(1), QStringLiteral("a b"));
    box.SetHTML(true);
    EXPECT_EQ(box.ItemText(0), QStringLiteral("<b>gruby</b> tekst"));
    EXPECT_EQ(box.ItemText(2), QStringLiteral("x y"));
    box.SetMultiline(true);
    EXPECT_EQ(box.ItemText(1), QStringLiteral("a<br>b"));
}

TEST(ListBox, BandsDarkenOddPlainRows)
{
    TwoxListbox box;
    box.SetBands(true);
    const TColor white = clWhite;
    EXPECT_EQ(box.ItemBackColor(0, false), white);
    EXPECT_NE(box.ItemBackColor(1, false), white);
    EXPECT_EQ(box.ItemBackColor(2, false), white);
    box.SetSelectionColor(0x00FF00);
    // A selection colour takes effect only once the selected text's colour is set as well. Row 1
    // is a darkened band, so the last check also shows the selection winning over the band.
    EXPECT_NE(box.ItemBackColor(1, true), TColor(0x00FF00));   // without the text colour: the system's
    box.SetSelectionFontColor(clWhite);
    EXPECT_EQ(box.ItemBackColor(1, true), TColor(0x00FF00));
}

TEST(CheckListBox, CheckedTextsAndBulkChanges)
{
    TWoxCheckListBox box;
    box.CheckSeparator = QStringLiteral(", ");
    box.AddItem(QStringLiteral("jeden"), nullptr, true);
    box.AddItem(QStringLiteral("dwa"));
    box.AddItem(QStringLiteral("trzy"), nullptr, true);
    EXPECT_EQ(box.GetCheckedText(), QStringLiteral("jeden, trzy"));
    EXPECT_EQ(box.CheckedCount(), 2);

    int events = 0;
    box.OnClickCheck = [&](TWoxCheckListBox*) { ++events; };
    // Indexes count from 0, so this unchecks just "trzy" and raises no event. Starting from 0
    // below unchecks "jeden" and raises one event for the whole call.
    box.UncheckAllFrom(2);
    EXPECT_EQ(events, 0);
    EXPECT_EQ(box.GetCheckedText(), QStringLiteral("jeden"));
    box.UncheckAllFrom(0);
    EXPECT_EQ(events, 1);
    EXPECT_EQ(box.CheckedCount(), 0);
    box.CheckAllFrom(1);
    EXPECT_EQ(box.GetCheckedText(), QStringLiteral("dwa, trzy"));
}

TEST(CheckListBox, SingleChoiceReadsTheCheckedItem)
{
    TWoxCheckListBox box;
    TObject a, b, c;
    box.AddItem(QStringLiteral("a"), &a);
    box.AddItem(QStringLiteral("b"), &b);
    box.AddItem(QStringLiteral("c"), &c);
    box.SetTrybZaznaczania(true);
    // In single-choice mode selecting an object checks its item, so b stays the selection even
    // after the highlight moves to row 2.
    box.SetSelObject(&b);
    EXPECT_TRUE(box.IsChecked(1));
    EXPECT_FALSE(box.IsChecked(0));
    box.setCurrentRow(2);   // highlighted, not checked
    EXPECT_EQ(box.GetSelText(), QStringLiteral("b"));
    EXPECT_EQ(box.GetSelObject(), &b);
    // A user's check leaves only that item checked.
    box.SetCheckedAt(0, true);
    EXPECT_TRUE(box.IsChecked(0));
    EXPECT_FALSE(box.IsChecked(1));
}
