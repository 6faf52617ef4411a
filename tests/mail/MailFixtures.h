#pragma once
// Shared pieces of the mail tests: the Python that runs the local peers, a settings object
// with the mail options, and a throw-away certificate authority for the TLS peers.
#include "LocalPeer.h"
#include "TestEnv.h"
#include "core/Ustawienia.h"
#include "core/woxDefs.h"

#include <QFile>
#include <QFileInfo>
#include <QMap>
#include <QProcess>
#include <QStandardPaths>
#include <gtest/gtest.h>

namespace mailtest {

// The system's Python (the distribution's packages such as aiosmtpd live there).
inline QString python()
{
    for (const QString& p : {QStringLiteral("/usr/bin/python3"), QStandardPaths::findExecutable(QStringLiteral("python3"))})
        if (!p.isEmpty() && QFileInfo(p).isExecutable())
            return p;
    return QString();
}

inline bool pythonHas(const QString& module)
{
    const QString py = python();
    if (py.isEmpty())
        return false;
    QProcess p;
    p.start(py, {QStringLiteral("-c"), QStringLiteral("import ") + module});
    return p.waitForFinished(20000) && p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0;
}

inline QString dataFile(const QString& name)
{
    return QStringLiteral(WOX_SOURCE_DIR "/tests/mail/data/") + name;
}

inline int run(const QString& program, const QStringList& args, QString* output = nullptr, int timeoutMs = 60000)
{
    QProcess p;
    p.setProcessChannelMode(QProcess::MergedChannels);
    p.start(program, args);
    if (!p.waitForFinished(timeoutMs)) {
        p.kill();
        p.waitForFinished(3000);
        return -1;
    }
    if (output)
        *output = QString::fromLocal8Bit(p.readAll());
    return p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
}

// Settings with the mail options the transport and the mail read.
class FakeSettings : public TUstawieniaBase {
public:
    QMap<int, QString> texts;
    QMap<int, bool> flags;
    bool GetBool(int Option) override { return flags.value(Option); }
    int GetInt(int Option) override { return texts.value(Option).toInt(); }
    QString GetStr(int Option) override { return texts.value(Option); }
    void SetStr(int Option, const QString& Value) override
    {
        texts[Option] = Value;
        order << Option;
    }
    void SetBool(int Option, bool Value) override
    {
        flags[Option] = Value;
        order << Option;
    }
    QList<int> order;   // options in the order they were written
};

// Settings of the identity, and a program past its start (errors are shown, not fatal).
// The settings belong to the program once it has asked for them; a test that never does
// leaves them to the scope.
struct SettingsScope {
    FakeSettings* settings = new FakeSettings;
    bool handedOver = false;
    SettingsScope()
    {
        AppHooks.HasMainWindow = [] { return true; };
        ReleaseUstawienia();
        UstawieniaHooks.Create = [this] {
            handedOver = true;
            return settings;
        };
    }
    SettingsScope(const SettingsScope&) = delete;
    SettingsScope& operator=(const SettingsScope&) = delete;
    ~SettingsScope()
    {
        ReleaseUstawienia();
        if (!handedOver)
            delete settings;
        UstawieniaHooks = TUstawieniaHooks();
        AppHooks.HasMainWindow = nullptr;
    }
};

// A CA and a server certificate for 127.0.0.1 and localhost, made with openssl.
struct TestCa {
    QString dir, caCert, serverCert, serverKey;
    bool make(const QString& name = QStringLiteral("ca"))
    {
        const QString openssl = QStandardPaths::findExecutable(QStringLiteral("openssl"));
        if (openssl.isEmpty())
            return false;
        dir = testenv::makeDir(name);
        caCert = dir + QStringLiteral("/ca.pem");
        serverCert = dir + QStringLiteral("/server.pem");
        serverKey = dir + QStringLiteral("/server.key");
        const QString caKey = dir + QStringLiteral("/ca.key"), csr = dir + QStringLiteral("/server.csr"),
                      ext = dir + QStringLiteral("/ext.cnf");
        QFile e(ext);
        if (!e.open(QIODevice::WriteOnly))
            return false;
        e.write("subjectAltName=IP:127.0.0.1,DNS:localhost\nbasicConstraints=CA:FALSE\n"
                "keyUsage=digitalSignature,keyEncipherment\nextendedKeyUsage=serverAuth\n");
        e.close();
        return run(openssl, {QStringLiteral("req"), QStringLiteral("-x509"), QStringLiteral("-newkey"), QStringLiteral("rsa:2048"),
                             QStringLiteral("-nodes"), QStringLiteral("-keyout"), caKey, QStringLiteral("-out"), caCert,
                             QStringLiteral("-days"), QStringLiteral("2"), QStringLiteral("-subj"),
                             QStringLiteral("/CN=Test CA ") + name})
                   == 0
            && run(openssl, {QStringLiteral("req"), QStringLiteral("-newkey"), QStringLiteral("rsa:2048"), QStringLiteral("-nodes"),
                             QStringLiteral("-keyout"), serverKey, QStringLiteral("-out"), csr, QStringLiteral("-subj"),
                             QStringLiteral("/CN=127.0.0.1")})
                   == 0
            && run(openssl, {QStringLiteral("x509"), QStringLiteral("-req"), QStringLiteral("-in"), csr, QStringLiteral("-CA"), caCert,
                             QStringLiteral("-CAkey"), caKey, QStringLiteral("-CAcreateserial"), QStringLiteral("-out"),
                             serverCert, QStringLiteral("-days"), QStringLiteral("2"), QStringLiteral("-extfile"), ext})
                   == 0;
    }
};

} // namespace mailtest
