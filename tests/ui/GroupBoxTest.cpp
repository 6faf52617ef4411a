#include "ui/woxGroupBox.h"

#include "core/woxDefs.h"
#include "core/woxTypes.h"
#include "ui/woxEdit.h"
#include "ui/woxGreenCheckBox.h"

#include <ScriptedMessages.h>
#include <gtest/gtest.h>

namespace {
// The checks stop an action of a running program; without a main window they would end it.
struct GroupBoxEnv : ::testing::Test {
    void SetUp() override { AppHooks.HasMainWindow = [] { return true; }; }
    void TearDown() override { AppHooks.HasMainWindow = nullptr; }
};
using GroupBox = GroupBoxEnv;
} // namespace

TEST_F(GroupBox, RequiredEmptyFieldsStopTheSave)
{
    QWidget form;
    TwoxGroupBox box(&form);
    TwoxEdit name(&box);
    name.setObjectName(QStringLiteral("eNazwa"));
    name.SetRequired(true);
    TwoxEdit nip(&box);
    nip.setObjectName(QStringLiteral("eNip"));
    nip.SetRequired(true);
    nip.setMaxLength(13);
    nip.SetEmptyText(QStringLiteral("10 cyfr"));
    TwoxEdit hidden(&box);
    hidden.setObjectName(QStringLiteral("eUkryte"));
    hidden.SetRequired(true);
    form.show();
    hidden.hide();

    ScriptedMessages::instance().clear();
    EXPECT_THROW(box.SprawdzWymagane(), EAbort);
    ASSERT_EQ(ScriptedMessages::instance().shown.size(), 1);
    EXPECT_EQ(ScriptedMessages::instance().shown[0].text,
              QStringLiteral("Uzupełnij wymagane pola!\r\n- pole nazwa · tekst\r\n"
                             "- pole nip (10 cyfr) · tekst, nie więcej niż 13 znaków"));

    name.setText(QStringLiteral("Firma"));
    nip.setText(QStringLiteral("1234567890"));
    ScriptedMessages::instance().clear();
    EXPECT_NO_THROW(box.SprawdzWymagane());
    EXPECT_TRUE(ScriptedMessages::instance().shown.isEmpty());
}

TEST_F(GroupBox, StateByGlyphAndColours)
{
    TwoxGroupBox box;
    EXPECT_EQ(box.Stan(), gsNeutral);   // the default glyph and colours are the neutral state
    box.SetStan(gsZle);
    EXPECT_EQ(box.Glyph(), b_Anuluj);
    EXPECT_EQ(box.BorderColor(), TColor(0x1A3FCB));
    EXPECT_EQ(box.OpisColor(), TColor(0x1A3FCB));
    EXPECT_EQ(box.Stan(), gsZle);
    box.SetBorderColor(clBlack);
    EXPECT_EQ(box.Stan(), gs_);

    box.SetStan(gsUwaga);
    box.SetCaption(QStringLiteral("Dane"));
    box.SetOpis(QStringLiteral("Brak adresu"));
    ScriptedMessages::instance().clear();
    EXPECT_THROW(box.SprawdzStan(), EAbort);
    ASSERT_EQ(ScriptedMessages::instance().shown.size(), 1);
    EXPECT_EQ(ScriptedMessages::instance().shown[0].text,
              QStringLiteral("Sprawdź, czy dobrze wypełniłeś wszystkie pola!\r\nDane\r\nBrak adresu"));
    box.SetStan(gsDobrze);
    EXPECT_NO_THROW(box.SprawdzStan());
}

TEST_F(GroupBox, UncheckingHidesOnlyEmptyFields)
{
    QWidget form;
    TwoxGroupBox box(&form);
    box.SetCheckBox(true);
    TwoxEdit e(&box);
    form.show();
    int fired = 0;
    box.OnChecked = [&](TwoxGroupBox*) { ++fired; };
    e.setText(QStringLiteral("treść"));
    box.SetChecked(false);
    EXPECT_TRUE(e.isVisible());
    box.SetChecked(true);
    e.clear();
    box.SetChecked(false);
    EXPECT_FALSE(e.isVisible());
    EXPECT_EQ(fired, 3);
    box.SetChecked(false);
    EXPECT_EQ(fired, 3);
    EXPECT_EQ(box.LabelGlyph(), b_Check_No);
}

TEST_F(GroupBox, CheckingOneUnchecksItsSiblings)
{
    QWidget form;
    TwoxGroupBox a(&form), b(&form), c(&form);
    for (TwoxGroupBox* g : {&a, &b, &c}) {
        g->SetCheckBox(true);
        g->SetCheckUncheckOthers(true);
    }
    a.SetChecked(false);
    b.SetChecked(false);
    c.SetChecked(false);
    int fired = 0;
    for (TwoxGroupBox* g : {&a, &b, &c})
        g->OnChecked = [&](TwoxGroupBox*) { ++fired; };
    b.SetChecked(true);
    c.SetChecked(true);
    EXPECT_FALSE(a.Checked());
    EXPECT_FALSE(b.Checked());
    EXPECT_TRUE(c.Checked());
    EXPECT_EQ(fired, 3);   // b on, then c on and b off
}
