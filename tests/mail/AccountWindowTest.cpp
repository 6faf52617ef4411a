/*
 * Drives the mail account window against SMTP and IMAP servers started on the local machine, and
 * checks what ends up in the stored account. The fixture creates a certificate authority, makes
 * the mail code use it, starts both servers and clears the recorded messages before each test.
 * Tests fill the widgets directly, then click buttons or call the window's handlers themselves. To
 * see what was really saved, they release the loaded accounts and look the account up again.
 */
#include "MailPeers.h"
#include "ScriptedMessages.h"
#include "mail/Email.h"
#include "mail/ui/TeEmail_KontoPocztowe.h"
#include "mail/woxChilkat.h"
#include "ui/woxEdit.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>

namespace {

// The account window over the local SMTP (STARTTLS) and IMAP peers.
class AccountWindow : public ::testing::Test {
protected:
    void SetUp() override
    {
        // A skip in SetUp keeps the test body from running, but TearDown still runs, so it has to
        // cope with servers that were never started.
        if (!mailtest::pythonHas(QStringLiteral("aiosmtpd")))
            GTEST_SKIP() << "python3-aiosmtpd is not installed: no local SMTP peer";
        if (QStandardPaths::findExecutable(QStringLiteral("dovecot"), {QStringLiteral("/usr/sbin")}).isEmpty())
            GTEST_SKIP() << "dovecot-imapd is not installed: no local IMAP peer";
        // The authority has to exist first: its certificate becomes the trusted file, and both
        // servers are started with it.
        ASSERT_TRUE(ca.make()) << "openssl could not make the test authority";
        ChilkatCaFile = ca.caCert;
        ASSERT_TRUE(smtp.start(ca, false)) << smtp.process.output().toStdString();
        ASSERT_TRUE(imap.start(ca)) << imap.log().toStdString();
        ScriptedMessages::instance().clear();
    }
    void TearDown() override
    {
        TKontoPocztowe::ZwolnijKonta();
        // The path is global and belongs to this test's authority, so it must not remain set for
        // later tests.
        ChilkatCaFile.clear();
    }
    // The stored account with a password the peers refuse.
    void storeAccount()
    {
        TKontoPocztowe k(mailtest::kUser);
        k.SetNadawca(QStringLiteral("Jan Łęcki"));
        k.Login = mailtest::kUser;
        k.Serwer = QStringLiteral("127.0.0.1");
        // The port numbers come from the running servers, so this works only after SetUp has
        // started them.
        k.Port = QString::number(smtp.port);
        k.Implicit = false;
        k.PoziomTLS = 1;
        k.SerwerIMAP = QStringLiteral("127.0.0.1");
        k.PortIMAP = QString::number(imap.port);
        k.SetHaslo(QStringLiteral("stare-złe-hasło"));
        TKontoPocztowe::ZwolnijKonta();
    }
    // Releasing the accounts first makes the lookup load the account afresh. Do not use a pointer
    // from an earlier call once this has been called again.
    static TKontoPocztowe* stored()
    {
        TKontoPocztowe::ZwolnijKonta();
        return TKontoPocztowe::ZnajdzKonto(mailtest::kUser);
    }

    // Members are destroyed in reverse order, so the authority outlives both servers that were
    // started with it.
    mailtest::TestCa ca;
    mailtest::SmtpPeer smtp;
    mailtest::ImapPeer imap;
    mailtest::SettingsScope settings;
};

} // namespace

TEST_F(AccountWindow, TestsReachBothPeersAndCancellingLeavesTheStoredAccountAsItWas)
{
    storeAccount();
    TKontoPocztowe* konto = stored();
    ASSERT_NE(konto, nullptr);
    {
        // The window is given the account by reference, so it lives in its own block and is gone
        // before stored() releases the accounts.
        TeEmail_KontoPocztowe okno(*konto);
        okno.show();
        EXPECT_TRUE(okno.eAdres->isReadOnly());   // a stored account keeps its address
        EXPECT_EQ(okno.eHaslo->text(), QStringLiteral("stare-złe-hasło"));

        okno.bPrzetestujSMTP->click();
        EXPECT_EQ(okno.bPrzetestujSMTP->property("wynikTestu").toString(), QStringLiteral("błąd"));
        ASSERT_FALSE(ScriptedMessages::instance().shown.isEmpty());
        EXPECT_TRUE(ScriptedMessages::instance().shown.last().text.startsWith(QStringLiteral("Sprawdzenie konta SMTP nie powiodło się.")));
        EXPECT_TRUE(ScriptedMessages::instance().shown.last().text.contains(QStringLiteral("sprawdź login i hasło")));

        // The tests use what is typed in the window and not the stored values, so the new password
        // makes them succeed although nothing has been saved yet.
        okno.eHaslo->setText(mailtest::kPassword);
        okno.eNadawca->setText(QStringLiteral("Zmieniony Nadawca"));
        okno.cbIMAP->setChecked(true);
        okno.bPrzetestujSMTP->click();
        EXPECT_EQ(okno.bPrzetestujSMTP->property("wynikTestu").toString(), QStringLiteral("ok"));
        okno.bPrzetestujIMAP->click();
        EXPECT_EQ(okno.bPrzetestujIMAP->property("wynikTestu").toString(), QStringLiteral("ok"));
        // A successful IMAP test fills the folder list and selects the folder for sent mail.
        // Cancelling must discard that choice too, which the empty folder checked below proves.
        EXPECT_EQ(okno.eFolderIMAP->currentText(), QStringLiteral("Sent"));
        EXPECT_GE(okno.eFolderIMAP->findText(QStringLiteral("Archiwum")), 0);
        EXPECT_TRUE(okno.cbIMAP->isChecked());
        okno.reject();
    }
    TKontoPocztowe* po = stored();
    ASSERT_NE(po, nullptr);
    EXPECT_EQ(po->GetHaslo(), QStringLiteral("stare-złe-hasło"));
    EXPECT_EQ(po->Nadawca(), QStringLiteral("Jan Łęcki"));
    EXPECT_FALSE(po->IMAP);
    EXPECT_TRUE(po->IMAP_FolderSent.isEmpty());

    // "Gotowe" takes the values over
    {
        TeEmail_KontoPocztowe okno(*po);
        okno.show();
        okno.eHaslo->setText(mailtest::kPassword);
        okno.cbIMAP->setChecked(true);
        // The IMAP test has to come before accepting, because it supplies the folder "Sent" that
        // is expected in the stored account.
        okno.bPrzetestujIMAP->click();
        okno.bGotowe->click();
        EXPECT_EQ(okno.result(), QDialog::Accepted);
    }
    TKontoPocztowe* gotowe = stored();
    EXPECT_EQ(gotowe->GetHaslo(), mailtest::kPassword);
    EXPECT_TRUE(gotowe->IMAP);
    EXPECT_EQ(gotowe->IMAP_FolderSent, QStringLiteral("Sent"));
    EXPECT_TRUE(gotowe->Kompletne());
}

TEST_F(AccountWindow, ExitCheckOpensThePanelsAndTheFirstAccountBecomesTheChosenOne)
{
    TKontoPocztowe nowe;
    TeEmail_KontoPocztowe okno(nowe);
    okno.show();
    EXPECT_FALSE(okno.PanelSerweraWidoczny());
    EXPECT_FALSE(okno.PanelIMAPWidoczny());

    okno.eAdres->setText(QStringLiteral("anna_maria.nowak@firma.test"));
    okno.eAdresExit();
    EXPECT_EQ(okno.eNazwa->text(), QStringLiteral("Anna Maria Nowak"));
    EXPECT_EQ(okno.eLogin->text(), QStringLiteral("anna_maria.nowak@firma.test"));
    EXPECT_GE(okno.eSerwerSMTP->findText(QStringLiteral("smtp.firma.test")), 0);
    EXPECT_FALSE(okno.PanelSerweraWidoczny());   // the sender name is still missing
    okno.eNadawca->setText(QStringLiteral("Anna Nowak"));
    okno._exit();
    EXPECT_TRUE(okno.PanelSerweraWidoczny());
    EXPECT_FALSE(okno.PanelIMAPWidoczny());
    okno.eSerwerSMTP->setCurrentText(QStringLiteral("127.0.0.1"));
    okno.ePortSMTP->setCurrentText(QString::number(smtp.port));
    okno.eHaslo->setText(mailtest::kPassword);
    // The panels open one at a time: the sender's name opened the server panel, and only server,
    // port and password together open the IMAP panel.
    okno._exit();
    EXPECT_TRUE(okno.PanelIMAPWidoczny());

    // a refused provider leaves the lists and the login alone
    okno.eLogin->setText(QStringLiteral("bez-zmian"));
    okno.eAdres->setText(QStringLiteral("ktos@gmail.com"));
    okno.eAdresExit();
    EXPECT_EQ(okno.eLogin->text(), QStringLiteral("bez-zmian"));
    EXPECT_LT(okno.eSerwerSMTP->findText(QStringLiteral("smtp.gmail.com")), 0);

    // The refused address is replaced without calling the exit handler, so the login has to be put
    // back by hand as well.
    okno.eAdres->setText(QStringLiteral("anna_maria.nowak@firma.test"));
    okno.eLogin->setText(QStringLiteral("anna_maria.nowak@firma.test"));
    okno.bGotowe->click();
    EXPECT_EQ(okno.result(), QDialog::Accepted);
    EXPECT_EQ(settings.settings->texts.value(37), QStringLiteral("anna_maria.nowak@firma.test"));
    // Releasing the loaded accounts shows that the new account was stored and not just kept in
    // memory.
    TKontoPocztowe::ZwolnijKonta();
    EXPECT_NE(TKontoPocztowe::ZnajdzKonto(QStringLiteral("anna_maria.nowak@firma.test")), nullptr);
}

TEST_F(AccountWindow, StartTlsOffersItsUsualPortAndTheTlsBoxesExcludeEachOther)
{
    TKontoPocztowe nowe;
    TeEmail_KontoPocztowe okno(nowe);
    okno.show();
    // The port changes only when it is the usual one of the other mode: 465 becomes 587 with
    // STARTTLS ticked, and 587 becomes 465 without it. In the last case 465 already fits, so no
    // question is asked.
    struct Case {
        bool explicitTls;
        const char* port;
        bool asked;
        const char* after;
    } cases[] = {{true, "465", true, "587"}, {false, "587", true, "465"}, {false, "465", false, "465"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.port);
        // The messages are cleared in each round, since the expected count of 1 or 0 is per case.
        ScriptedMessages::instance().clear();
        ScriptedMessages::instance().answer({true});
        okno.ePortSMTP->setCurrentText(QString::fromLatin1(c.port));
        okno.cbExplicit->setChecked(c.explicitTls);
        // In Qt, setChecked does not emit clicked, so the click handler is called directly.
        okno.cbExplicitClick();
        EXPECT_EQ(ScriptedMessages::instance().shown.size(), c.asked ? 1 : 0);
        EXPECT_EQ(okno.ePortSMTP->currentText(), QString::fromLatin1(c.after));
    }
    okno.cbTLS1_3->setChecked(true);
    okno.cbTLS1_2->setChecked(true);
    // The box passed in is the one that loses its tick: both were ticked, and only TLS 1.3 stays
    // so.
    okno.cbTLS1_3Click(okno.cbTLS1_2);
    EXPECT_TRUE(okno.cbTLS1_3->isChecked());
    EXPECT_FALSE(okno.cbTLS1_2->isChecked());
}

TEST_F(AccountWindow, BothAddressesAreEmailEditsThatFlagAMistypedAddress)
{
    TKontoPocztowe nowe;
    TeEmail_KontoPocztowe okno(nowe);
    okno.show();
    struct Case {
        const char* tekst;
        bool blad;
    } cases[] = {{"biuro@firma.test", false}, {"biuro@firma", true}, {"biuro.firma.test", true}};
    // The cast checks that both fields really are the edit type that can report an error; HasError
    // is called through that type.
    for (QLineEdit* pole : {okno.eAdres, okno.eReplyTo}) {
        auto* e = dynamic_cast<T_woxEdit*>(pole);
        ASSERT_NE(e, nullptr);
        for (const Case& c : cases) {
            SCOPED_TRACE(c.tekst);
            // The flag has to follow the text at once, without the field losing focus.
            // "biuro@firma" fails for its domain without a dot, "biuro.firma.test" for the missing
            // at sign.
            e->setText(QString::fromLatin1(c.tekst));
            EXPECT_EQ(e->HasError(), c.blad);
        }
    }
}
