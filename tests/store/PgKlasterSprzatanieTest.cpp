// The private test cluster cleans up after a test process that died without its exit handlers:
// its server is stopped and its folder removed at the next start, while the folders of living
// processes (and ones just being made) stay.
#include "LocalPeer.h"
#include "PgCluster.h"
#include "TestEnv.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTcpSocket>
#include <QThread>
#include <cstdio>
#include <gtest/gtest.h>
#include <sys/time.h>
#include <unistd.h>

namespace {

bool portOdpowiadaKl(quint16 port)
{
    QTcpSocket s;
    s.connectToHost(QStringLiteral("127.0.0.1"), port);
    return s.waitForConnected(2000);
}

// Another sweeping test process may be removing the folder at the same moment.
bool zniknalKl(const QString& folder)
{
    for (int i = 0; i < 100 && QFileInfo::exists(folder); ++i)
        QThread::msleep(100);
    return !QFileInfo::exists(folder);
}

QString startProcesuKl(qint64 pid)
{
    QFile f(QStringLiteral("/proc/%1/stat").arg(pid));
    if (!f.open(QIODevice::ReadOnly))
        return QString();
    const QByteArray stat = f.readAll();
    return QString::fromLatin1(stat.mid(stat.lastIndexOf(')') + 2).split(' ').value(19));
}

} // namespace

// Starts a cluster of its own (not the parent's) and dies at once, as a crash would.
WOX_TEST_CHILD(klaster_porzucony)
{
    qunsetenv("WOX_TEST_PG");
    const testpg::Serwer& s = testpg::serwer();
    if (!s.Dziala()) {
        fprintf(stderr, "%s\n", s.Blad.toLocal8Bit().constData());
        return 1;
    }
    printf("%s\n%u\n", QFile::encodeName(testpg::folder()).constData(), unsigned(s.Port));
    fflush(stdout);
    ::_exit(0);
}

TEST(KlasterTestowy, AServerLeftByADeadProcessIsStoppedAndRemoved)
{
    const testpg::Serwer& wlasny = testpg::serwer();
    ASSERT_TRUE(wlasny.Dziala()) << wlasny.Blad.toStdString();

    QProcess dziecko;
    testenv::startChild(dziecko, QStringLiteral("klaster_porzucony"));
    ASSERT_TRUE(dziecko.waitForFinished(120000));
    ASSERT_EQ(dziecko.exitCode(), 0);
    const QStringList linie = QString::fromLocal8Bit(dziecko.readAllStandardOutput()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    ASSERT_EQ(linie.size(), 2);
    const QString folder = linie[0];
    const quint16 port = quint16(linie[1].toUInt());
    ASSERT_TRUE(folder.contains(QStringLiteral("woxtest-pgrun-")));
    // The child is gone, its server is not.
    ASSERT_TRUE(QFileInfo::exists(folder));
    ASSERT_TRUE(portOdpowiadaKl(port));

    testpg::zamiecOsierocone();
    EXPECT_TRUE(zniknalKl(folder));
    EXPECT_FALSE(portOdpowiadaKl(port));

    // This process's own cluster is alive and stays.
    EXPECT_TRUE(QFileInfo::exists(testpg::folder()));
    EXPECT_FALSE(testpg::nowaBaza().isEmpty());
}

TEST(KlasterTestowy, OnlyFoldersWhoseOwnerIsGoneAreSwept)
{
    const QString ja = QString::number(::getpid());
    struct Przypadek {
        const char* opis;
        QString nota;        // empty: no owner note
        int wiekGodzin;
        bool zostaje;
    };
    const Przypadek przypadki[] = {
        {"this living process", ja + QLatin1Char(' ') + startProcesuKl(::getpid()), 0, true},
        {"a process id that was reused", ja + QStringLiteral(" 1"), 0, false},
        {"a process that is gone", QStringLiteral("2147483646 12345"), 0, false},
        {"a garbled note", QStringLiteral("ala ma kota"), 0, false},
        {"no note yet, just made", QString(), 0, true},
        {"no note, hours old", QString(), 4, false},
    };
    QStringList foldery;
    for (const Przypadek& p : przypadki) {
        QByteArray tmpl = QFile::encodeName(QDir::tempPath() + QStringLiteral("/woxtest-pgrun-XXXXXX"));
        ASSERT_NE(::mkdtemp(tmpl.data()), nullptr);
        const QString folder = QFile::decodeName(tmpl);
        foldery << folder;
        if (!p.nota.isEmpty()) {
            QFile f(folder + QStringLiteral("/wlasciciel"));
            ASSERT_TRUE(f.open(QIODevice::WriteOnly));
            f.write(p.nota.toLatin1());
        }
        if (p.wiekGodzin > 0) {
            const qint64 kiedy = QDateTime::currentSecsSinceEpoch() - qint64(p.wiekGodzin) * 3600;
            const timeval czasy[2] = {{kiedy, 0}, {kiedy, 0}};
            ASSERT_EQ(::utimes(tmpl.constData(), czasy), 0);
        }
    }
    testpg::zamiecOsierocone();
    for (int i = 0; i < foldery.size(); ++i) {
        SCOPED_TRACE(przypadki[i].opis);
        if (przypadki[i].zostaje)
            EXPECT_TRUE(QFileInfo::exists(foldery[i]));
        else
            EXPECT_TRUE(zniknalKl(foldery[i]));
        QDir(foldery[i]).removeRecursively();
    }
}
