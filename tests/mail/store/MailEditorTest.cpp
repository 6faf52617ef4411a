// The local peers' scripts are those of the transport's tests.
#include "../MailPeers.h"
#include "ScriptedMessages.h"
#include "mail/Email.h"
#include "mail/store/ui/TeEmail_Edytuj.h"
#include "mail/store/woxDef_Mail.h"
#include "mail/woxChilkat.h"
#include "ui/web/woxEdge.h"
#include "ui/woxEdit.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QThread>

namespace {

// The engine wants shared GL contexts and its scheme before the application object exists.
struct EditorEngineSetup {
    // The constructor of a namespace-scope object runs before main() begins, and this is what
    // places these calls ahead of the application object.
    EditorEngineSetup()
    {
        QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
        // The page is rendered without a GPU and without the engine's sandbox, neither of which
        // may be available on a machine that runs tests.
        qputenv("QTWEBENGINE_CHROMIUM_FLAGS", "--no-sandbox --disable-gpu");
        qputenv("QTWEBENGINE_DISABLE_SANDBOX", "1");
        RegisterWoxEdgeScheme();
    }
} editorEngineSetup;

// Waits for something that comes about through the event loop, such as a loaded page or a script's
// answer. The condition is tested before the clock, so one that already holds returns true at
// once. A false result means the time ran out, and the limit can be overrun by one round of the
// loop.
bool editorWaitFor(const std::function<bool()>& cond, int timeoutMs)
{
    QElapsedTimer t;
    t.start();
    while (!cond()) {
        if (t.elapsed() > timeoutMs)
            return false;
        // The events are handled on this thread; merely sleeping until the condition holds would
        // block the work being waited for.
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        // The short sleep keeps the loop from using a whole processor core while no events are
        // pending.
        QThread::msleep(2);
    }
    return true;
}

// Starts a test with an empty message log and releases the loaded accounts after it. The settings
// object is a member, so it lives as long as the test does.
class MailEditor : public ::testing::Test {
protected:
    void SetUp() override { ScriptedMessages::instance().clear(); }
    void TearDown() override { TKontoPocztowe::ZwolnijKonta(); }
    mailtest::SettingsScope settings;
};

} // namespace

// Fills a list up to its limit and clicks the button that adds one more: the list must not grow
// and one message must explain why.
TEST_F(MailEditor, FurtherRecipientsStopAtThreeAndCopiesAtTen)
{
    struct Case {
        bool copy;
        int present;
    } cases[] = {{false, 3}, {true, 10}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.copy ? "copies" : "recipients");
        TwoxMail mail;
        TeEmail_Edytuj okno(mail);
        QListWidget* l = c.copy ? okno.lbCC : okno.lbOdbiorcy;
        // An entry is a name and an address separated by a tab. The loop brings the list exactly
        // to its limit, 3 or 10, so the next click is the first to be refused.
        for (int i = 0; i < c.present; ++i)
            l->addItem(QStringLiteral("Odbiorca %1\todbiorca%1@klient.test").arg(i));
        // Emptied right before the click, so the single message counted below belongs to that
        // click.
        ScriptedMessages::instance().clear();
        (c.copy ? okno.bDodajCC : okno.bDodajOdbiorce)->click();
        ASSERT_EQ(ScriptedMessages::instance().shown.size(), 1);
        EXPECT_TRUE(ScriptedMessages::instance().shown[0].text.startsWith(QStringLiteral("Nie wysyłaj spamu.")));
        EXPECT_TRUE(ScriptedMessages::instance().shown[0].text.endsWith(QStringLiteral("Limit odbiorców jest ograniczony.")));
        EXPECT_EQ(l->count(), c.present);
    }
}

// The recipient's address is an e-mail edit: a mistyped one shows its error while typed.
TEST_F(MailEditor, TheRecipientAddressFlagsAMistypedAddressWhileTyped)
{
    TwoxMail mail;
    TeEmail_Edytuj okno(mail);
    // HasError() belongs to T_woxEdit, so a field of some other class ends the test here rather
    // than at the first use.
    auto* e = dynamic_cast<T_woxEdit*>(okno.eOdbiorca_Email);
    ASSERT_NE(e, nullptr);
    // The second address has no dot after the @, and the third has no @ at all.
    const struct {
        const char* tekst;
        bool blad;
    } cases[] = {{"zofia@klient.test", false}, {"zofia@klient", true}, {"zofia.klient.test", true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.tekst);
        // setText() stands in for typing. The field is not left or confirmed, so the error must
        // follow from the change of text itself.
        e->setText(QString::fromLatin1(c.tekst));
        EXPECT_EQ(e->HasError(), c.blad);
    }
}

// Follows one body the whole way: from the mail into the page, back through the finish button,
// then over SMTP to a local server, where a separate parser reads it.
TEST_F(MailEditor, TheBodyComesBackFromThePageUnchangedAndIsSentToTheSmtpPeer)
{
    if (!mailtest::pythonHas(QStringLiteral("aiosmtpd")))
        GTEST_SKIP() << "python3-aiosmtpd is not installed: no local SMTP peer";
    mailtest::TestCa ca;
    ASSERT_TRUE(ca.make());
    // The peer's certificate comes from an authority made for this test, so the transport must be
    // told of it before it connects.
    ChilkatCaFile = ca.caCert;
    mailtest::SmtpPeer smtp;
    ASSERT_TRUE(smtp.start(ca, false)) << smtp.process.output().toStdString();
    {
        TKontoPocztowe k(mailtest::kUser);
        k.Login = mailtest::kUser;
        k.Serwer = QStringLiteral("127.0.0.1");
        k.Port = QString::number(smtp.port);
        k.Implicit = false;
        k.SetHaslo(mailtest::kPassword);
    }
    // Releases the loaded accounts, so the code below looks up the one just set up.
    TKontoPocztowe::ZwolnijKonta();
    // The setting, the account and the mail's sender share one address. A mail prepared for
    // another sender is refused, as the MailMessage tests show.
    settings.settings->texts[37] = mailtest::kUser;

    const QString body = QStringLiteral("<p>Pan \"Łukasz\" pisze: C:\\faktury\\nowe \\u0041 \\\\ zażółć gęślą jaźń</p>");
    auto mail = TwoxMail::CreateFromKonto(mailtest::kUser);
    mail->SetTresc(body);
    // The editor works on this very mail, not on a copy, as the checks after the click show. The
    // mail is declared first and so outlives the editor.
    TeEmail_Edytuj okno(*mail);
    okno.show();
    // Without a rendered page the body cannot be read back, so a machine whose engine does not
    // work skips the test instead of failing it.
    if (!editorWaitFor([&] { return okno.StronaGotowa(); }, 30000))
        GTEST_SKIP() << "the browser engine renders no page here";
    okno.eOdbiorca_Nazwa->setText(QStringLiteral("Zofia Łęcka"));
    okno.eOdbiorca_Email->setText(QStringLiteral("zofia@klient.test"));
    okno.eTemat->setText(QStringLiteral("Faktura \"7\" – zażółć"));
    okno.bGotowe->click();
    // The body comes from the page asynchronously, so click() may return before the dialog is
    // accepted. On a timeout the last message box is printed as the likely reason.
    ASSERT_TRUE(editorWaitFor([&] { return okno.result() == QDialog::Accepted; }, 20000))
        << (ScriptedMessages::instance().shown.isEmpty() ? std::string() : ScriptedMessages::instance().shown.last().text.toStdString());
    // trimmed() allows for white space around the body; anything changed inside it still fails.
    EXPECT_EQ(mail->Tresc().trimmed(), body);
    EXPECT_EQ(mail->Odbiorca_Email(), QStringLiteral("zofia@klient.test"));

    // One "yes", for the question asked before sending.
    ScriptedMessages::instance().answer({true});
    TwoxSendMail r;
    mail->Wyslij(r);
    ASSERT_TRUE(r.Ok) << r.Komunikat.toStdString();
    ASSERT_EQ(smtp.messages().size(), 1);
    QString parsed;
    // The message is read by Python's parser, so an error shared by the program's own writer and
    // reader would not go unnoticed.
    ASSERT_EQ(mailtest::run(mailtest::python(), {mailtest::dataFile(QStringLiteral("parse_eml.py")), smtp.messages().first()}, &parsed), 0)
        << parsed.toStdString();
    const QJsonObject eml = QJsonDocument::fromJson(parsed.toUtf8()).object();
    EXPECT_TRUE(eml.value(QStringLiteral("html")).toString().contains(body)) << parsed.toStdString();
    EXPECT_EQ(eml.value(QStringLiteral("subject")).toString(), QStringLiteral("Faktura \"7\" – zażółć"));
    // The setting is global, and the authority it names was made for this test alone.
    ChilkatCaFile.clear();
}

TEST_F(MailEditor, GotoweWithoutAnActiveBrowserSaysSoOnEveryClick)
{
    // The body is read from the page; with no page every click must tell the user why nothing
    // is saved, not go quiet after the first one.
    TwoxMail mail;
    TeEmail_Edytuj okno(mail);
    okno.edge->SetActive(false);
    // Recipient and subject are filled in, so a missing field cannot be the cause of the message.
    okno.eOdbiorca_Email->setText(QStringLiteral("zofia@klient.test"));
    okno.eTemat->setText(QStringLiteral("Faktura 7"));
    for (int klik = 1; klik <= 2; ++klik) {
        SCOPED_TRACE(klik);
        // Clearing before each click means that the second one has to produce its own message too.
        ScriptedMessages::instance().clear();
        okno.bGotowe->click();
        ASSERT_EQ(ScriptedMessages::instance().shown.size(), 1);
        EXPECT_NE(okno.result(), QDialog::Accepted);
    }
}
