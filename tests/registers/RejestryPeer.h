#pragma once
// The local stand-in of the public registers (tests/registers/data/rejestry_peer.py) on
// 127.0.0.1, with the service addresses of the program pointed at it, a fixed clock, a
// program folder of the test's own and the requests the peer saw.
#include "LocalPeer.h"
#include "ScriptedMessages.h"
#include "TestEnv.h"
#include "core/WoxFiles.h"
#include "core/woxDefs.h"
#include "platform/Clock.h"
#include "registers/woxRegon.h"
#include "registers/woxSerwisyOnline.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>
#include <QStandardPaths>
#include <gtest/gtest.h>

namespace rejestrytest {

inline QString python()
{
    for (const QString& p : {QStringLiteral("/usr/bin/python3"), QStandardPaths::findExecutable(QStringLiteral("python3"))})
        if (!p.isEmpty() && QFileInfo(p).isExecutable())
            return p;
    return QString();
}

// Cancelled operations in these tests happen "inside the main window", never at start-up.
class RejestryEnv : public ::testing::Environment {
public:
    void SetUp() override { AppHooks.HasMainWindow = [] { return true; }; }
};
inline ::testing::Environment* const rejestryEnv = ::testing::AddGlobalTestEnvironment(new RejestryEnv);

inline const QString kKluczBIR = QStringLiteral("abcde12345abcde12345");

class RejestryPeer : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (python().isEmpty())
            GTEST_SKIP() << "python3 is not installed: no local register peer";
        programFolder = testenv::makeDir(QStringLiteral("program"));
        qputenv("WOX_PROGRAM_DIR", programFolder.toUtf8());
        WoxFilesEnd();
        log = testenv::makeDir(QStringLiteral("peer")) + QStringLiteral("/requests.jsonl");
        port = testpeer::freeTcpPort();
        ASSERT_TRUE(peer.start(python(), {QStringLiteral(WOX_SOURCE_DIR "/tests/registers/data/rejestry_peer.py"), QString::number(port), log}, port))
            << peer.output().toStdString();
        UstawAdresSerwisu(SerwisBialaLista, url(QString()));
        UstawAdresSerwisu(SerwisKursy, url(QString()));
        UstawAdresSerwisu(SerwisRegon, url(QStringLiteral("/bir")));
        UstawAdresSerwisu(SerwisVIES, url(QStringLiteral("/vies")));
        UstawAdresSerwisu(SerwisKody, url(QStringLiteral("/kody")));
        UstawKluczRegon(kKluczBIR);
        ustawCzas(2026, 6, 15, 14, 0);
        ScriptedMessages::instance().clear();
    }
    void TearDown() override
    {
        platform::Clock::reset();
        WybierzZListyRejestrow = nullptr;
        ScriptedMessages::instance().clear();
        qunsetenv("WOX_PROGRAM_DIR");
        WoxFilesEnd();
    }

    static void ustawCzas(int y, int m, int d, int h, int min)
    {
        platform::Clock::setFixed(QDateTime(QDate(y, m, d), QTime(h, min)));
    }
    // Points a service at a closed port.
    static void bezSerwera(const QString& serwis)
    {
        UstawAdresSerwisu(serwis, QStringLiteral("http://127.0.0.1:%1").arg(testpeer::freeTcpPort()));
    }
    static void ustawCzasPliku(const QString& plik, const QDateTime& kiedy)
    {
        QFile f(plik);
        ASSERT_TRUE(f.open(QIODevice::ReadWrite));
        ASSERT_TRUE(f.setFileTime(kiedy, QFileDevice::FileModificationTime));
    }

    QString url(const QString& path) const { return QStringLiteral("http://127.0.0.1:%1%2").arg(port).arg(path); }

    QList<QJsonObject> requests() const
    {
        QList<QJsonObject> out;
        QFile f(log);
        if (f.open(QIODevice::ReadOnly))
            for (const QByteArray& line : f.readAll().split('\n'))
                if (!line.trimmed().isEmpty())
                    out << QJsonDocument::fromJson(line).object();
        return out;
    }
    static QStringList komunikaty()
    {
        QStringList t;
        for (const auto& r : ScriptedMessages::instance().shown)
            t << r.text;
        return t;
    }

    testpeer::LocalProcess peer;
    QString programFolder;
    QString log;
    quint16 port = 0;
};

} // namespace rejestrytest
