/*
 * These tests drive the mail settings window through its own widgets and then look for the effect
 * in the stored options, the grid and the scripted messages. Accounts and options are prepared
 * before the window is built, because it reads them while it opens. Options are keyed by number,
 * and option 37 holds the address of the chosen account. Where a click leads to a question, the
 * answer has to be queued first, since the handler runs to its end inside the click.
 */
#include "store/ui/Wox_dmTabele.h"
#include "../MailFixtures.h"
#include "ScriptedMessages.h"
#include "mail/Email.h"
#include "mail/store/ui/TeEmail_Ustawienia.h"
#include "platform/Registry.h"
#include "ui/woxGrid.h"

#include <QAction>
#include <QCheckBox>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>

namespace {

// The settings scope is a member, so it exists before SetUp runs and is destroyed only after
// TearDown has released the accounts.
class MailSettingsWindow : public ::testing::Test {
protected:
    void SetUp() override { ScriptedMessages::instance().clear(); }
    void TearDown() override { TKontoPocztowe::ZwolnijKonta(); }
    static void storeAccount(const QString& email)
    {
        TKontoPocztowe k(email);
        k.Serwer = QStringLiteral("smtp.firma.test");
        k.Port = QStringLiteral("465");
        k.Login = email;
        k.SetHaslo(QStringLiteral("hasło"));
        TKontoPocztowe::ZwolnijKonta();
    }
    // The search starts at row 1, so row 0 is never returned. Rows whose object is not an account
    // are passed over by the cast, and an address that is not listed gives -1. A result above 0
    // therefore means a real account row.
    static int rowOf(TwoxGrid* sg, const QString& email)
    {
        for (int r = 1; r < sg->RowCount(); ++r)
            if (auto* k = dynamic_cast<TKontoPocztowe*>(sg->GetObject(r)); k && k->Email() == email)
                return r;
        return -1;
    }
    mailtest::SettingsScope settings;
};

} // namespace

TEST_F(MailSettingsWindow, ATickSavesEveryOptionInOrderAndABadBlindCopyAddressSavesNothing)
{
    auto& s = *settings.settings;
    // Both options are set before the window exists, as the checks right after show() expect its
    // fields to be filled from them.
    s.texts[44] = QStringLiteral("Dzień dobry");
    s.flags[43] = true;
    TeEmail_Ustawienia okno;
    okno.show();
    EXPECT_TRUE(okno.cbEmail_Edytowanie->isChecked());
    EXPECT_EQ(okno.eEmail_TekstPrzewodni->toPlainText(), QStringLiteral("Dzień dobry"));

    okno.eEmailBCCAdres->setText(QStringLiteral("kopie@firma.test"));
    okno.eEmail_TekstPrzewodni->setPlainText(QStringLiteral("W załączniku faktura."));
    // Cleared here so that the list holds only the writes caused by the click below.
    s.order.clear();
    okno.cbZachowujEMLwyslane->click();
    // The sequence matters, not just the set: 40 is written after 43. Flag 43 was true from the
    // start and has to survive being written back.
    EXPECT_EQ(s.order, QList<int>({38, 39, 41, 42, 43, 40, 44}));
    EXPECT_TRUE(s.flags.value(41));
    EXPECT_TRUE(s.flags.value(43));
    EXPECT_EQ(s.texts.value(39), QStringLiteral("kopie@firma.test"));
    EXPECT_EQ(s.texts.value(44), QStringLiteral("W załączniku faktura."));

    // These are copies, so the comparison after the second click still sees the state from before
    // it.
    const auto flagsBefore = s.flags;
    const auto textsBefore = s.texts;
    s.order.clear();
    okno.eEmailBCCAdres->setText(QStringLiteral("to nie adres"));
    okno.cbKopiaDoMnie->click();
    // An empty order shows that nothing was written at all. Equal flags and texts alone would also
    // pass if the same values had been saved again.
    EXPECT_TRUE(s.order.isEmpty());
    EXPECT_EQ(s.flags, flagsBefore);
    EXPECT_EQ(s.texts, textsBefore);
    // The assertion stops the test here because last() must not be called on an empty list.
    ASSERT_FALSE(ScriptedMessages::instance().shown.isEmpty());
    EXPECT_TRUE(ScriptedMessages::instance().shown.last().text.contains(QStringLiteral("to nie adres")));

    // the covering text stops at 250 characters
    okno.eEmail_TekstPrzewodni->setPlainText(QString(300, QLatin1Char('x')));
    // 300 characters go in and 250 are left straight after the text is set, so the cut does not
    // wait for a save.
    EXPECT_EQ(okno.eEmail_TekstPrzewodni->toPlainText().size(), 250);
}

TEST_F(MailSettingsWindow, DeletingTheChosenAccountClearsTheIdentitysChoice)
{
    storeAccount(QStringLiteral("biuro@firma.test"));
    storeAccount(QStringLiteral("faktury@firma.test"));
    settings.settings->texts[37] = QStringLiteral("faktury@firma.test");
    TeEmail_Ustawienia okno;
    okno.show();
    const int chosen = rowOf(okno.sg, QStringLiteral("faktury@firma.test"));
    // Stops the test before -1 could be used as a row number.
    ASSERT_GT(chosen, 0);
    // Column 6 marks the chosen account: "tak" for faktury, which option 37 names, and "nie" for
    // biuro.
    EXPECT_EQ(okno.sg->GetCellText(6, chosen, true), QStringLiteral("tak"));
    EXPECT_EQ(okno.sg->GetCellText(7, chosen, true), QStringLiteral("tak"));
    EXPECT_EQ(okno.sg->GetCellText(6, rowOf(okno.sg, QStringLiteral("biuro@firma.test")), true), QStringLiteral("nie"));

    okno.sg->SetRow(chosen);
    // The reply has to be waiting before the click, because the delete asks for confirmation.
    ScriptedMessages::instance().answer({true});
    okno.bUsun->click();
    // The deletion must show in three places: the option is empty, the row is gone and the lookup
    // finds no account.
    EXPECT_TRUE(settings.settings->texts.value(37).isEmpty());
    EXPECT_EQ(rowOf(okno.sg, QStringLiteral("faktury@firma.test")), -1);
    EXPECT_EQ(TKontoPocztowe::ZnajdzKonto(QStringLiteral("faktury@firma.test")), nullptr);

    // deleting an account that is not the chosen one leaves the choice alone
    okno.sg->SetRow(rowOf(okno.sg, QStringLiteral("biuro@firma.test")));
    okno.bDomyslne->click();
    EXPECT_EQ(settings.settings->texts.value(37), QStringLiteral("biuro@firma.test"));
    // the grid lets go of the accounts before the list is read again, as the window's own add does
    {
        // Filling the grid from an empty list removes its rows. It must precede storeAccount,
        // which ends by releasing the accounts those rows refer to.
        TwoxObjectList pusta;
        WypelnijTabeleKlasy(&TKontoPocztowe::StaticClass(), okno.sg, &pusta, 0, false, nullptr, &okno);
    }
    storeAccount(QStringLiteral("inne@firma.test"));
    // Refills the emptied grid; without it rowOf would return -1 for the new account.
    okno.PokazKonta();
    okno.sg->SetRow(rowOf(okno.sg, QStringLiteral("inne@firma.test")));
    ScriptedMessages::instance().answer({true});
    okno.bUsun->click();
    EXPECT_EQ(settings.settings->texts.value(37), QStringLiteral("biuro@firma.test"));
}

// "Więcej" drops down the window's menu; its entries act as the toolbar does.
TEST_F(MailSettingsWindow, TheMoreMenuChoosesTheAccountAsTheToolbarDoes)
{
    storeAccount(QStringLiteral("biuro@firma.test"));
    storeAccount(QStringLiteral("faktury@firma.test"));
    TeEmail_Ustawienia okno;
    okno.show();
    QStringList teksty;
    QAction* domyslne = nullptr;
    // Texts are gathered in menu order, so a moved, renamed or extra entry fails the comparison
    // below.
    for (QAction* a : okno.pm->actions()) {
        teksty << a->text();
        if (a->text().startsWith(QStringLiteral("Ustaw jako domyślne")))
            domyslne = a;
    }
    EXPECT_EQ(teksty, QStringList({QStringLiteral("Nowe konto"), QStringLiteral("Zmień"),
                                   QStringLiteral("Ustaw jako domyślne konto e-mail dla tej tożsamości"), QStringLiteral("Usuń"),
                                   QStringLiteral("Wyślij e-mail")}));
    ASSERT_NE(domyslne, nullptr);
    okno.sg->SetRow(rowOf(okno.sg, QStringLiteral("faktury@firma.test")));
    // trigger() runs the entry without opening the menu. The option and the grid cell are both
    // checked, so the open window has to refresh its rows too.
    domyslne->trigger();
    EXPECT_EQ(settings.settings->texts.value(37), QStringLiteral("faktury@firma.test"));
    EXPECT_EQ(okno.sg->GetCellText(6, rowOf(okno.sg, QStringLiteral("faktury@firma.test")), true), QStringLiteral("tak"));
}

// A delete the registry refuses (here the key went from under the window) says so, and the
// grid shows the accounts again instead of staying empty.
TEST_F(MailSettingsWindow, ARefusedDeleteLeavesTheAccountsListed)
{
    storeAccount(QStringLiteral("biuro@firma.test"));
    storeAccount(QStringLiteral("faktury@firma.test"));
    TeEmail_Ustawienia okno;
    okno.show();
    const int row = rowOf(okno.sg, QStringLiteral("faktury@firma.test"));
    ASSERT_GT(row, 0);
    auto* konto = dynamic_cast<TKontoPocztowe*>(okno.sg->GetObject(row));
    ASSERT_NE(konto, nullptr);
    // The key is removed directly in the registry, so the grid still lists the account when the
    // window tries to delete it.
    ASSERT_TRUE(platform::Registry::currentUser().deleteKey(konto->KluczRejestru()));
    okno.sg->SetRow(row);
    ScriptedMessages::instance().answer({true});
    okno.bUsun->click();
    // All messages are searched, so the test does not depend on where the refusal stands among
    // them.
    bool odmowa = false;
    for (const auto& m : ScriptedMessages::instance().shown)
        odmowa = odmowa || m.text.contains(QStringLiteral("Usunięcie klucza z Rejestru nie było możliwe."));
    EXPECT_TRUE(odmowa);
    EXPECT_GT(rowOf(okno.sg, QStringLiteral("biuro@firma.test")), 0);
}
