#pragma once
// The KSeF stand-in of the client tests (data/ksef_peer.py) on 127.0.0.1 over HTTPS with a
// throw-away authority, every environment's base address pointed at it, a fixed clock, an
// identity folder of the test's own and a profile with tokens written as a login leaves them.
// The stand-in judges every request against the official API description; a request it refuses
// fails the test unless the test takes the refusals itself (naruszenia).
#include "../../mail/MailFixtures.h"
#include "ScriptedMessages.h"
#include "core/WoxFiles.h"
#include "core/woxDefs.h"
#include "core/woxISOdate.h"
#include "ksef/client/goToKSEF.h"
#include "ksef/client/ksefApi.h"
#include "ksef/client/ksefNawigacje.h"
#include "ksef/client/ksefProfil.h"
#include "mail/woxChilkat.h"
#include "platform/Clock.h"
#include "platform/Registry.h"
#include "registers/woxUzytkownik.h"
#include "shell/woxStronaGlowna.h"
#include "store/woxBazaUslugi.h"
#include "store/woxBazaX1.h"
#include "store/woxBazy.h"

#include <QDirIterator>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <gtest/gtest.h>

namespace ksefpeer {

inline const QString kNIP = QStringLiteral("5260250274");
inline const QString kLoginRef = QStringLiteral("20260615-AU-2D3BF8B000-BFA0ED2E71-87");

inline TDateTime minut(double m) { return Now() + m / 1440.0; }

// Stores, classes and the clock of every client test.
class KsefBase : public ::testing::Test {
protected:
    void SetUp() override
    {
        AppHooks.HasMainWindow = [] { return true; };
        ZarejestrujKlaseNawigacjiKSEF();
        ZarejestrujMetadaneKSEF();
        ZarejestrujWynikiApiKSEF();
        ZarejestrujKlaseProfiluKSEF();
        ZarejestrujKlaseUzytkownika();
        const QString name = QString::fromLatin1(::testing::UnitTest::GetInstance()->current_test_info()->name());
        folder = testenv::makeDir(name) + QLatin1Char('/');
        StoreServices().FolderTozsamosci = [f = folder] { return f; };
        StoreServices().NazwaTozsamosci = [name] { return name; };
        platform::Clock::setFixed(QDateTime(QDate(2026, 6, 15), QTime(10, 0, 0)));
        ScriptedMessages::instance().clear();
        profil = std::make_unique<TProfilKSEF>();
        profil->SetNIP(kNIP);
    }
    void TearDown() override
    {
        delete BazaX1WgNumeru(BazaNawigacjiKSEFNumer);
        delete BazaX1WgNumeru(BazaProfiliKSEFNumer);
        platform::Clock::reset();
        HakBanuKSEF = nullptr;
        for (int e = 1; e <= 3; ++e)
            TNawigacjaKSEF::UstawAdresBazowy(e, QString());
    }

    // The values of a fresh login: access until now + accMin, refresh for 5 days.
    void zaloguj(int env, double accMin, const QString& acc = QStringLiteral("dostep-STARY-41"),
                 const QString& ref = QStringLiteral("odswiezajacy-TAJNY-77"))
    {
        TStatusPolaczeniaProfiluKSEF s;
        s.acc = acc;
        s.accGen = minut(-5);
        s.accDo = minut(accMin);
        s.ref = ref;
        s.refGen = minut(-5);
        s.refDo = minut(5 * 1440);
        s.refNumber = kLoginRef;
        profil->ZapiszZalogowanie(env, QStringLiteral("20260615-CR-1111111111-2222222222-33"), QStringLiteral("10.1.2.3"), s);
    }

    QString folder;
    std::unique_ptr<TProfilKSEF> profil;
};

class KsefPeer : public KsefBase {
protected:
    void SetUp() override
    {
        KsefBase::SetUp();
        if (mailtest::python().isEmpty())
            GTEST_SKIP() << "python3 is not installed: no KSeF stand-in";
        ASSERT_TRUE(ca.make(QStringLiteral("ksef-ca")));
        ChilkatCaFile = ca.caCert;
        dir = testenv::makeDir(QStringLiteral("ksef-peer"));
        const QString peerDir = dir, cert = ca.serverCert, key = ca.serverKey;
        ASSERT_TRUE(peer.startOnFreePort(mailtest::python(),
                                         [&](quint16 p) {
                                             return QStringList{QStringLiteral(WOX_SOURCE_DIR "/tests/ksef/client/data/ksef_peer.py"), QString::number(p),
                                                                QStringLiteral(WOX_TEST_REFERENCE "/ksef-api/open-api.json"), peerDir,
                                                                cert, key};
                                         },
                                         port))
            << peer.output().toStdString();
        for (int e = 1; e <= 3; ++e)
            TNawigacjaKSEF::UstawAdresBazowy(e, QStringLiteral("https://127.0.0.1:%1/v2/").arg(port));
    }
    void TearDown() override
    {
        // A request the official description refuses fails the test that sent it, unless the
        // test took the refusals itself.
        if (!dir.isEmpty()) {
            const QStringList n = naruszenia();
            EXPECT_TRUE(n.isEmpty()) << "requests outside the API description:\n" << n.join(QLatin1Char('\n')).toStdString();
        }
        ChilkatCaFile.clear();
        KsefBase::TearDown();
    }

    // The stand-in's refusals of requests the description does not allow, taken (and cleared).
    QStringList naruszenia()
    {
        QStringList out;
        QFile f(dir + QStringLiteral("/violations.jsonl"));
        if (f.open(QIODevice::ReadOnly))
            for (const QByteArray& line : f.readAll().split('\n'))
                if (!line.trimmed().isEmpty())
                    out << QString::fromUtf8(line);
        QFile::remove(f.fileName());
        return out;
    }

    // Scripted answers: "METHOD /template" → answers in order.
    void skrypt(const QJsonObject& s)
    {
        QFile f(dir + QStringLiteral("/script.json"));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(QJsonDocument(s).toJson());
    }
    static QJsonArray odp(int status, const QJsonValue& body = QJsonValue(), const QJsonArray& headers = {})
    {
        QJsonObject a{{QStringLiteral("status"), status}, {QStringLiteral("headers"), headers}};
        if (!body.isUndefined() && !body.isNull())
            a[QStringLiteral("body")] = body;
        return QJsonArray{a};
    }
    QList<QJsonObject> zapytania() const
    {
        QList<QJsonObject> out;
        QFile f(dir + QStringLiteral("/requests.jsonl"));
        if (f.open(QIODevice::ReadOnly))
            for (const QByteArray& line : f.readAll().split('\n'))
                if (!line.trimmed().isEmpty())
                    out << QJsonDocument::fromJson(line).object();
        return out;
    }
    static QString naglowek(const QJsonObject& r, const QString& name)
    {
        for (const auto& h : r.value(QStringLiteral("headers")).toArray())
            if (h.toArray().at(0).toString().compare(name, Qt::CaseInsensitive) == 0)
                return h.toArray().at(1).toString();
        return QString();
    }

    mailtest::TestCa ca;
    testpeer::LocalProcess peer;
    QString dir;
    quint16 port = 0;
};

// Files under the test root and the log folder that hold any of the texts.
inline QStringList plikiZTekstem(const QStringList& teksty, const QString& pomin)
{
    QStringList hits;
    for (const QString& root : {testenv::root(), LogFolder()}) {
        QDirIterator it(root, QDir::Files, QDirIterator::Subdirectories);
        while (it.hasNext()) {
            const QString file = it.next();
            if (file.startsWith(pomin))
                continue;
            QFile f(file);
            if (!f.open(QIODevice::ReadOnly))
                continue;
            const QByteArray data = f.readAll();
            for (const QString& t : teksty)
                if (data.contains(t.toUtf8()) || data.contains(t.toUtf8().toBase64()))
                    hits << file + QStringLiteral(" : ") + t;
        }
    }
    return hits;
}

} // namespace ksefpeer
