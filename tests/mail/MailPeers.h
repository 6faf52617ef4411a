#pragma once
// Real mail peers for the transport tests, all on 127.0.0.1 and stopped with the test: an
// SMTP server (aiosmtpd) with STARTTLS and one with TLS from the first byte, and dovecot
// for IMAP, each with a certificate of a throw-away authority that the transport trusts.
#include "MailFixtures.h"

#include <QDir>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <unistd.h>

namespace mailtest {

inline const QString kUser = QStringLiteral("jan@firma.test");
inline const QString kPassword = QStringLiteral("Tajne!Haslo-77");

struct SmtpPeer {
    testpeer::LocalProcess process;
    quint16 port = 0;
    QString outDir;
    bool start(const TestCa& ca, bool implicit)
    {
        outDir = testenv::makeDir(implicit ? QStringLiteral("smtp-tls") : QStringLiteral("smtp-starttls"));
        return process.startOnFreePort(python(),
                                       [&](quint16 p) {
                                           return QStringList{dataFile(QStringLiteral("smtp_peer.py")), QString::number(p),
                                                              implicit ? QStringLiteral("implicit") : QStringLiteral("starttls"),
                                                              ca.serverCert, ca.serverKey, kUser, kPassword, outDir};
                                       },
                                       port);
    }
    QStringList messages() const
    {
        QStringList out;
        for (const QString& f : QDir(outDir).entryList({QStringLiteral("*.eml")}, QDir::Files, QDir::Name))
            out << outDir + QLatin1Char('/') + f;
        return out;
    }
};

struct ImapPeer {
    testpeer::LocalProcess process;
    quint16 port = 0;        // STARTTLS
    quint16 tlsPort = 0;     // TLS from the first byte
    QString dir;
    // Outside the test root: the mail processes run as another user and must reach it.
    QTemporaryDir home{QDir::tempPath() + QStringLiteral("/wox-dovecot-XXXXXX")};
    bool start(const TestCa& ca)
    {
        const QString dovecot = QFileInfo::exists(QStringLiteral("/usr/sbin/dovecot")) ? QStringLiteral("/usr/sbin/dovecot")
                                                                                       : QStandardPaths::findExecutable(QStringLiteral("dovecot"));
        if (dovecot.isEmpty())
            return false;
        dir = home.path();
        QFile::setPermissions(dir, QFileDevice::Permissions(0x7755));
        QDir().mkpath(dir + QStringLiteral("/base"));
        QDir().mkpath(dir + QStringLiteral("/state"));
        QDir().mkpath(dir + QStringLiteral("/mail"));
        QFile::setPermissions(dir + QStringLiteral("/mail"), QFileDevice::Permissions(0x7777));
        port = testpeer::freeTcpPort();
        tlsPort = testpeer::freeTcpPort();
        QFile pw(dir + QStringLiteral("/passwd"));
        pw.open(QIODevice::WriteOnly);
        pw.write((kUser + QStringLiteral(":{PLAIN}") + kPassword + QLatin1Char('\n')).toUtf8());
        pw.close();
        // As root the mail processes run as nobody; as an ordinary user everything runs as that user.
        const bool root = geteuid() == 0;
        const QString me = QString::fromLocal8Bit(qgetenv("USER"));
        QString conf = QStringLiteral(
            "base_dir = %1/base\nstate_dir = %1/state\nlog_path = %1/dovecot.log\ninfo_log_path = %1/dovecot.log\n"
            "protocols = imap\nlisten = 127.0.0.1\nssl = required\nssl_cert = <%2\nssl_key = <%3\n"
            "ssl_min_protocol = TLSv1.2\ndisable_plaintext_auth = yes\nauth_mechanisms = plain login\nfirst_valid_uid = 1\n"
            "mail_location = maildir:%1/mail/%u\n"
            "passdb {\n  driver = passwd-file\n  args = scheme=PLAIN username_format=%u %1/passwd\n}\n"
            "userdb {\n  driver = static\n  args = uid=%4 gid=%5 home=%1/mail/%u\n}\n"
            "service imap-login {\n  chroot =\n  inet_listener imap {\n    address = 127.0.0.1\n    port = %6\n  }\n"
            "  inet_listener imaps {\n    address = 127.0.0.1\n    port = %7\n    ssl = yes\n  }\n}\n"
            "service anvil {\n  chroot =\n}\n"
            "namespace inbox {\n  inbox = yes\n  mailbox Sent {\n    special_use = \\Sent\n    auto = create\n  }\n"
            "  mailbox Archiwum {\n    auto = create\n  }\n}\n")
                           .arg(dir, certCopy(ca.serverCert), certCopy(ca.serverKey), root ? QStringLiteral("nobody") : QString::number(getuid()),
                                root ? QStringLiteral("nogroup") : QString::number(getgid()))
                           .arg(port)
                           .arg(tlsPort);
        if (!root)
            conf += QStringLiteral("default_login_user = %1\ndefault_internal_user = %1\n").arg(me);
        QFile c(dir + QStringLiteral("/dovecot.conf"));
        c.open(QIODevice::WriteOnly);
        c.write(conf.toUtf8());
        c.close();
        return process.start(dovecot, {QStringLiteral("-F"), QStringLiteral("-c"), dir + QStringLiteral("/dovecot.conf")}, port)
            && testpeer::waitForTcpPort(tlsPort);
    }
    // The peer's own copy of a certificate file, readable where the peer runs.
    QString certCopy(const QString& file) const
    {
        const QString copy = dir + QLatin1Char('/') + QFileInfo(file).fileName();
        QFile::copy(file, copy);
        return copy;
    }
    // Messages stored in a folder of the test user.
    int count(const QString& folder) const
    {
        const QString base = dir + QStringLiteral("/mail/") + kUser + (folder == QLatin1String("INBOX") ? QString() : QStringLiteral("/.") + folder);
        return int(QDir(base + QStringLiteral("/new")).entryList(QDir::Files).size()
                   + QDir(base + QStringLiteral("/cur")).entryList(QDir::Files).size());
    }
    QString log() const
    {
        QFile f(dir + QStringLiteral("/dovecot.log"));
        return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
    }
};

} // namespace mailtest
