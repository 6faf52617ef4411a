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
#include <cstdio>
#include <gtest/gtest.h>
#include <poll.h>
#include <sys/syscall.h>
#include <sys/time.h>
#include <unistd.h>

namespace {

bool portOdpowiadaKl(quint16 port)
{
    QTcpSocket s;
    s.connectToHost(QStringLiteral("127.0.0.1"), port);
    return s.waitForConnected(2000);
}

// Whether the process behind a process handle has ended within timeoutMs.
bool skonczylSieKl(int uchwyt, int timeoutMs)
{
    pollfd p{uchwyt, POLLIN, 0};
    return ::poll(&p, 1, timeoutMs) > 0;
}

qint64 pidSerweraKl(const QString& folder)
{
    QFile f(folder + QStringLiteral("/data/postmaster.pid"));
    return f.open(QIODevice::ReadOnly) ? f.readLine().trimmed().toLongLong() : 0;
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

// Starts a cluster of its own (not the parent's) and, when the parent has looked at it, dies at
// once, as a crash would: its exit handlers do not run.
WOX_TEST_CHILD(klaster_porzucony)
{
    qunsetenv("WOX_TEST_PG");
    const testpg::Serwer& s = testpg::serwer();
    if (!s.Dziala()) {
        fprintf(stderr, "%s\n", s.Blad.toLocal8Bit().constData());
        return 1;
    }
    printf("%s\n%u\n%lld\n", QFile::encodeName(testpg::folder()).constData(), unsigned(s.Port),
           pidSerweraKl(testpg::folder()));
    fflush(stdout);
    // While this process lives its folder is its own: no other test process sweeps it.
    (void)getchar();
    ::_exit(0);
}

TEST(KlasterTestowy, AServerLeftByADeadProcessIsStoppedAndRemoved)
{
    const testpg::Serwer& wlasny = testpg::serwer();
    ASSERT_TRUE(wlasny.Dziala()) << wlasny.Blad.toStdString();

    QProcess dziecko;
    testenv::startChild(dziecko, QStringLiteral("klaster_porzucony"));
    QStringList linie;
    while (linie.size() < 3 && dziecko.waitForReadyRead(120000))
        linie = QString::fromLocal8Bit(dziecko.peek(4096)).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    ASSERT_EQ(linie.size(), 3) << "the child did not start its cluster";
    const QString folder = linie[0];
    const quint16 port = quint16(linie[1].toUInt());
    const qint64 pid = linie[2].toLongLong();
    ASSERT_TRUE(folder.contains(QStringLiteral("woxtest-pgrun-")));
    ASSERT_TRUE(QFileInfo::exists(folder));
    ASSERT_TRUE(portOdpowiadaKl(port));
    const int uchwyt = int(::syscall(SYS_pidfd_open, pid_t(pid), 0));
    ASSERT_GE(uchwyt, 0) << "server process " << pid;

    // The child is gone, its server is not.
    dziecko.closeWriteChannel();
    ASSERT_TRUE(dziecko.waitForFinished(120000));
    ASSERT_EQ(dziecko.exitCode(), 0);

    // Other test processes starting their clusters may sweep the same folder at this moment;
    // either way it is gone from its name when the sweep returns.
    testpg::zamiecOsierocone();
    EXPECT_FALSE(QFileInfo::exists(folder));
    // Its server ends (it may be another sweeper's stop that is still finishing).
    EXPECT_TRUE(skonczylSieKl(uchwyt, 60000));
    ::close(uchwyt);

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
        EXPECT_EQ(QFileInfo::exists(foldery[i]), przypadki[i].zostaje);
        QDir(foldery[i]).removeRecursively();
    }
}
