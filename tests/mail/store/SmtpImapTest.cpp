// The local peers' scripts and the EML parser are those of the transport's tests.
#include "../MailPeers.h"
#include "ScriptedMessages.h"
#include "core/WoxFiles.h"
#include "mail/Email.h"
#include "mail/woxChilkat.h"
#include "mail/store/woxDef_Mail.h"
#include "mail/woxEmail.h"

#include <QDirIterator>
#include <QElapsedTimer>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace {

// Sends real messages through the mail code to local SMTP and IMAP servers and checks both what
// the client reports and what the servers stored. Two SMTP peers run side by side, one that
// upgrades with STARTTLS and one with TLS from the first byte, next to one IMAP peer, with
// certificates from a throwaway authority. A test gets its account from account(), sends or probes
// through TwoxMail or TWoxChilkat, then reads the result record and the peers' files. The trusted
// authority file, the hooks and the account list are global state, so SetUp fills them and
// TearDown puts them back.
class MailPeersTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // A missing server program skips the test, while a peer that is present but will not start
        // fails it. Googletest runs TearDown in both cases, so TearDown must cope with peers that
        // were never started.
        if (!mailtest::pythonHas(QStringLiteral("aiosmtpd")))
            GTEST_SKIP() << "python3-aiosmtpd is not installed: no local SMTP peer";
        if (QStandardPaths::findExecutable(QStringLiteral("dovecot"), {QStringLiteral("/usr/sbin")}).isEmpty())
            GTEST_SKIP() << "dovecot-imapd is not installed: no local IMAP peer";
        // The authority comes first because the peers are started with it. ChilkatCaFile is the
        // client's side of the same trust: it names the authority whose certificates the transport
        // accepts.
        ASSERT_TRUE(ca.make()) << "openssl could not make the test authority";
        ChilkatCaFile = ca.caCert;
        ASSERT_TRUE(starttls.start(ca, false)) << starttls.process.output().toStdString();
        ASSERT_TRUE(implicit.start(ca, true)) << implicit.process.output().toStdString();
        ASSERT_TRUE(imap.start(ca)) << imap.log().toStdString();
        ChilkatHooks.DebugSwitch = [] { return true; };   // the conversation goes to the log
        settings.settings->texts[37] = mailtest::kUser;
        ScriptedMessages::instance().clear();
    }
    void TearDown() override
    {
        TKontoPocztowe::ZwolnijKonta();
        ChilkatCaFile.clear();
        ChilkatHooks = TChilkatHooks();
    }

    // The account, written to the registry and found again through the list.
    TKontoPocztowe* account(bool useImplicit, const QString& password = mailtest::kPassword)
    {
        {
            // The inner block ends this object before the list is dropped and searched, so the
            // account handed to the test cannot be this one with its values still in memory.
            TKontoPocztowe k(mailtest::kUser);
            k.Login = mailtest::kUser;
            k.Serwer = QStringLiteral("127.0.0.1");
            k.Port = QString::number(useImplicit ? implicit.port : starttls.port);
            k.Implicit = useImplicit;
            k.IMAP = true;
            k.SerwerIMAP = QStringLiteral("127.0.0.1");
            // The flag picks both servers together: false gives the STARTTLS SMTP port with the
            // plain IMAP port, true gives the implicit SMTP port with the IMAP TLS port.
            k.PortIMAP = QString::number(useImplicit ? imap.tlsPort : imap.port);
            k.ZapiszSentDoIMAP = true;
            k.IMAP_FolderSent = QStringLiteral("Sent");
            k.SetHaslo(password);
        }
        // Without dropping the list, the second pass of a loop could get the account of the first
        // pass, with the other peer's ports. Callers therefore take the pointer anew after each
        // call.
        TKontoPocztowe::ZwolnijKonta();
        return TKontoPocztowe::ZnajdzKonto(mailtest::kUser);
    }

    // Builds a mail that is hard on encoding: Polish letters in name, subject and body, an en
    // dash, and an attachment name with spaces. The attachment is 3009 bytes, a 9-byte PDF
    // signature and 3000 filler bytes.
    std::unique_ptr<TwoxMail> mailWithPdf(const QString& to)
    {
        auto m = TwoxMail::CreateFromKonto(mailtest::kUser);
        m->SetOdbiorca_Nazwa(QStringLiteral("Zofia Łęcka"));
        m->SetOdbiorca_Email(to);
        m->SetTemat(QStringLiteral("Faktura FV/7/2026 – zażółć"));
        m->SetTresc(QStringLiteral("<p>Dzień dobry, w załączniku <b>faktura</b>.</p>"));
        m->SetBCC(true);   // the mail asks for the sender's copy, and so does option 38
        m->SetBCC_Adres(QString());
        const QString pdf = testenv::makeDir(QStringLiteral("pdf")) + QStringLiteral("/FV 7 2026.pdf");
        QFile f(pdf);
        f.open(QIODevice::WriteOnly);
        f.write(QByteArray("%PDF-1.4\n") + QByteArray(3000, 'p'));
        f.close();
        m->DodajZalaczniki(pdf);
        return m;
    }

    // The peer writes the SMTP envelope as JSON beside the message under the same base name, so
    // x.eml leads to x.json. The replacement touches each ".eml" in the path, so the folder name
    // must not contain one. An unreadable file yields an empty object, which then fails the
    // recipient check.
    static QJsonObject envelope(const QString& eml)
    {
        QFile f(QString(eml).replace(QStringLiteral(".eml"), QStringLiteral(".json")));
        f.open(QIODevice::ReadOnly);
        return QJsonDocument::fromJson(f.readAll()).object();
    }

    // Members are destroyed in reverse order of declaration, so the peers go before the authority
    // whose certificates they were started with.
    mailtest::TestCa ca;
    mailtest::SmtpPeer starttls, implicit;
    mailtest::ImapPeer imap;
    mailtest::SettingsScope settings;
};

} // namespace

TEST_F(MailPeersTest, MailWithPdfArrivesOverBothTlsModesWithOneBlindCopyAndLandsInSent)
{
    // The sender's copy is now asked for twice, by this option and by the mail itself. The
    // envelope below must still name the sender once.
    settings.settings->flags[38] = true;
    for (bool useImplicit : {false, true}) {
        SCOPED_TRACE(useImplicit ? "TLS from the first byte" : "STARTTLS");
        TKontoPocztowe* k = account(useImplicit);
        ASSERT_NE(k, nullptr);
        ASSERT_TRUE(k->Kompletne());
        auto m = mailWithPdf(QStringLiteral("zofia@klient.test"));
        ScriptedMessages::instance().answer({true});
        TwoxSendMail r;
        m->Wyslij(r);
        ASSERT_TRUE(r.Ok) << r.Komunikat.toStdString();
        EXPECT_TRUE(m->Wyslany());
        EXPECT_TRUE(r.ZapisanyIMAP) << r.BladIMAP.toStdString();
        EXPECT_TRUE(r.OdpowiedzSerwera.contains(QStringLiteral("queued as WOX1"))) << r.OdpowiedzSerwera.toStdString();
        EXPECT_EQ(r.StatusSMTP, 250);
        EXPECT_TRUE(r.Zabezpieczenia.startsWith(QStringLiteral("TLSv1."))) << r.Zabezpieczenia.toStdString();

        const mailtest::SmtpPeer& peer = useImplicit ? implicit : starttls;
        ASSERT_EQ(peer.messages().size(), 1);
        // The recipients are read from the envelope because the message must not show the blind
        // copy: the sender's address is expected in the JSON but not in the parsed mail.
        const QJsonObject env = envelope(peer.messages().first());
        QStringList to;
        for (const auto& v : env.value(QStringLiteral("to")).toArray())
            to << v.toString();
        EXPECT_EQ(to, (QStringList{QStringLiteral("zofia@klient.test"), mailtest::kUser}));
        TChilkatEmail got;
        ASSERT_TRUE(got.LoadEml(peer.messages().first()));
        EXPECT_TRUE(got.Bcc.isEmpty());   // a blind copy is not shown to the others
        EXPECT_EQ(got.Subject, m->Temat());
        for (const char* h : {"X-WOX-App", "X-WOX-ID", "X-WOX-File", "X-WOX-Send"})
            EXPECT_FALSE(got.GetHeaderField(QString::fromLatin1(h)).isEmpty()) << h;
        ASSERT_EQ(got.Attachments.size(), 1);
        EXPECT_EQ(got.Attachments.first().Nazwa, QStringLiteral("FV 7 2026.pdf"));
        EXPECT_EQ(got.Attachments.first().ContentType, QStringLiteral("application/pdf"));
        // Both passes share one IMAP server, and its Sent folder is not emptied between them, so
        // the count is 1 after STARTTLS and 2 after implicit TLS.
        EXPECT_EQ(imap.count(QStringLiteral("Sent")), useImplicit ? 2 : 1);
        QDir(peer.outDir).removeRecursively();
        QDir().mkpath(peer.outDir);
    }

    // No password in the settings or the log, in the clear or in the AUTH line's encoding.
    const QByteArray plain = mailtest::kPassword.toUtf8();
    // AUTH PLAIN sends a zero byte, the login, a zero byte and the password as one Base64 text.
    // Login a with password b makes the bytes 00 61 00 62, which encode to AGEAYg==. A search for
    // the plain password alone would miss that form.
    const QByteArray authPlain = QByteArray('\0' + mailtest::kUser.toUtf8() + '\0' + plain).toBase64();
    QStringList scanned;
    for (const QString& root : {testenv::root(), LogFolder()}) {
        QDirIterator it(root, QDir::Files, QDirIterator::Subdirectories);
        while (it.hasNext()) {
            const QString file = it.next();
            if (file.startsWith(imap.dir) || file.contains(QStringLiteral("/smtp-")) || file.startsWith(ca.dir))
                continue;   // the peers' own files
            QFile f(file);
            if (!f.open(QIODevice::ReadOnly))
                continue;
            const QByteArray data = f.readAll();
            scanned << file;
            EXPECT_FALSE(data.contains(plain)) << file.toStdString();
            EXPECT_FALSE(data.contains(authPlain)) << file.toStdString();
        }
    }
    // A scan that found nothing would pass the checks above, so this proves that it reached the
    // stored settings.
    EXPECT_TRUE(scanned.join(' ').contains(QStringLiteral("registry.json")));
    QString log;
    for (const QString& f : scanned)
        if (f.startsWith(LogFolder())) {
            QFile lf(f);
            lf.open(QIODevice::ReadOnly);
            log += QString::fromUtf8(lf.readAll());
        }
    // The masked line shows that the conversation was really logged, which gives the missing
    // password its meaning. Either mechanism may be chosen, so both are accepted.
    EXPECT_TRUE(log.contains(QStringLiteral("AUTH PLAIN ****")) || log.contains(QStringLiteral("AUTH LOGIN ****"))) << log.toStdString();
}

TEST_F(MailPeersTest, FailuresAreToldByTheirKindAndNoCopyGoesToSent)
{
    const QString eml = testenv::makeDir(QStringLiteral("eml")) + QStringLiteral("/m.eml");
    TChilkatEmail e;
    e.FromAddress = mailtest::kUser;
    e.Subject = QStringLiteral("test");
    e.Body = QStringLiteral("treść");
    e.To << TEmailAdres{QString(), QStringLiteral("odrzuc@klient.test")};
    ASSERT_TRUE(e.SaveEml(eml));

    // 550 for the only recipient: STATUS, refusal, and the copy is not stored.
    TKontoPocztowe* k = account(false);
    TWoxChilkat t;
    TwoxSendMail refused;
    t.WyslijEML(eml, *k, refused);
    EXPECT_FALSE(refused.Ok);
    EXPECT_EQ(refused.StatusSMTP, 550);
    EXPECT_TRUE(refused.Komunikat.startsWith(QStringLiteral("STATUS Serwer SMTP odrzucił wszystkich odbiorców.")))
        << refused.Komunikat.toStdString();
    EXPECT_TRUE(refused.OdmowaSerwera);
    EXPECT_FALSE(refused.ZapisanyIMAP);
    // The copy for Sent depends on a successful send. A refused message must leave the folder
    // empty, or the user would see as sent a mail that nobody got.
    EXPECT_EQ(imap.count(QStringLiteral("Sent")), 0);

    // A wrong password: LOGIN.
    e.To = {TEmailAdres{QString(), QStringLiteral("zofia@klient.test")}};
    // The send is given just the file's path, so the new recipient has to be written to the file
    // before the next attempt.
    ASSERT_TRUE(e.SaveEml(eml));
    k = account(false, QStringLiteral("zle-haslo"));
    TwoxSendMail login;
    t.WyslijEML(eml, *k, login);
    EXPECT_FALSE(login.Ok);
    EXPECT_TRUE(login.ProblemLogowania);
    EXPECT_TRUE(login.Komunikat.startsWith(QStringLiteral("LOGIN Serwer SMTP nie przyjął loginu lub hasła."))) << login.Komunikat.toStdString();

    // A closed port: CONN, quickly.
    k = account(false);
    // This changes the account object in memory after it was read back, so the stored account
    // keeps its working port.
    k->Port = QStringLiteral("1");   // nothing listens there; a free port could be taken by a parallel test
    QElapsedTimer timer;
    timer.start();
    TwoxSendMail conn;
    t.WyslijEML(eml, *k, conn);
    // A refused connection answers at once. The 15-second bound catches a transport that waits for
    // a long timeout or keeps retrying.
    EXPECT_LT(timer.elapsed(), 15000);
    EXPECT_FALSE(conn.Ok);
    EXPECT_TRUE(conn.ProblemPolaczenia);
    EXPECT_TRUE(conn.Komunikat.startsWith(QStringLiteral("CONN Nie udało się połączyć z serwerem."))) << conn.Komunikat.toStdString();
    EXPECT_EQ(starttls.messages().size(), 0);
}

TEST_F(MailPeersTest, CertificateOfAnUnknownAuthorityIsRefused)
{
    mailtest::TestCa other;
    ASSERT_TRUE(other.make(QStringLiteral("obcy")));
    // The peers already run with certificates of the first authority, so changing the client's
    // side alone is enough to make verification fail. TearDown clears the name again.
    ChilkatCaFile = other.caCert;   // the peers' authority is not trusted now
    for (bool useImplicit : {false, true}) {
        TKontoPocztowe* k = account(useImplicit);
        TWoxChilkat t;
        TwoxSprawdzSMTP smtp;
        t.SprawdzSMTP(*k, smtp);
        EXPECT_FALSE(smtp.Ok);
        // The TLS handshake fails before a login is tried, so the failure has to be reported as
        // one of connection, not of login.
        EXPECT_TRUE(smtp.ProblemPolaczenia) << useImplicit;
        TwoxSprawdzIMAP im;
        t.SprawdzIMAP(*k, im);
        EXPECT_FALSE(im.Ok);
        EXPECT_TRUE(im.ProblemPolaczenia) << useImplicit;
    }
    EXPECT_EQ(starttls.messages().size(), 0);
}

TEST_F(MailPeersTest, AccountTestsFindFoldersAndTellLoginFromConnection)
{
    for (bool useImplicit : {false, true}) {
        SCOPED_TRACE(useImplicit);
        TKontoPocztowe* k = account(useImplicit);
        TWoxChilkat t;
        TwoxSprawdzSMTP smtp;
        t.SprawdzSMTP(*k, smtp);
        EXPECT_TRUE(smtp.Ok) << smtp.Komunikat.toStdString();
        TwoxSprawdzIMAP im;
        t.SprawdzIMAP(*k, im);
        ASSERT_TRUE(im.Ok) << im.Komunikat.toStdString();
        EXPECT_EQ(im.FolderInbox, QStringLiteral("INBOX"));
        EXPECT_EQ(im.FolderSent, QStringLiteral("Sent"));
        EXPECT_TRUE(im.Foldery.contains(QStringLiteral("Archiwum")));
        EXPECT_FALSE(t.LogSMTP().contains(mailtest::kPassword));
    }
    // The same servers and ports that passed in the loop are used again with a wrong password, so
    // the login is the one thing left to fail.
    TKontoPocztowe* k = account(false, QStringLiteral("zle-haslo"));
    TWoxChilkat t;
    TwoxSprawdzSMTP smtp;
    t.SprawdzSMTP(*k, smtp);
    EXPECT_FALSE(smtp.Ok);
    EXPECT_TRUE(smtp.ProblemLogowania);
    TwoxSprawdzIMAP im;
    t.SprawdzIMAP(*k, im);
    EXPECT_FALSE(im.Ok);
    EXPECT_TRUE(im.ProblemLogowania) << im.Komunikat.toStdString();
}
