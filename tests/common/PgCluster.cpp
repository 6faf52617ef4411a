#include "PgCluster.h"

#include "LocalPeer.h"

#include <QAtomicInt>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QDeadlineTimer>
#include <QThread>
#include <QUuid>
#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <poll.h>
#include <pwd.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

namespace testpg {
namespace {

Serwer g_serwer;
bool g_started = false;   // this process started the cluster (and stops it)
bool g_tried = false;
QString g_baseDir;   // the folder this process made for its cluster (removed at the end)
QString g_dataDir;
QString g_binDir;

QString binDir()
{
    const QStringList versions = QDir(QStringLiteral("/usr/lib/postgresql")).entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name);
    for (auto it = versions.crbegin(); it != versions.crend(); ++it) {
        const QString dir = QStringLiteral("/usr/lib/postgresql/") + *it + QStringLiteral("/bin");
        if (QFileInfo(dir + QStringLiteral("/initdb")).isExecutable() && QFileInfo(dir + QStringLiteral("/pg_ctl")).isExecutable())
            return dir;
    }
    return QString();
}

// Runs a server program as the unprivileged owner of the cluster when we are root.
int uruchom(const QString& program, const QStringList& args, QString* output, int timeoutMs = 60000)
{
    QProcess p;
    p.setProcessChannelMode(QProcess::MergedChannels);
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("LC_ALL"), QStringLiteral("C"));
    env.remove(QStringLiteral("PGDATA"));
    p.setProcessEnvironment(env);
    if (::geteuid() == 0)
        p.start(QStringLiteral("/usr/sbin/runuser"), QStringList{QStringLiteral("-u"), QStringLiteral("nobody"), QStringLiteral("--"), program} + args);
    else
        p.start(program, args);
    if (!p.waitForStarted(10000)) {
        if (output)
            *output = p.errorString();
        return -1;
    }
    const bool finished = p.waitForFinished(timeoutMs);
    if (output)
        *output = QString::fromLocal8Bit(p.readAll());
    if (!finished) {
        p.kill();
        p.waitForFinished();
        return -1;
    }
    return p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
}

// The owner note of a cluster folder: the process id and its start time (clock ticks since
// boot, /proc/<pid>/stat field 22), so a recycled process id is not taken for the owner.
const char* const notaWlasciciela = "wlasciciel";

QString czasStartuProcesu(qint64 pid)
{
    QFile f(QStringLiteral("/proc/%1/stat").arg(pid));
    if (!f.open(QIODevice::ReadOnly))
        return QString();
    const QByteArray stat = f.readAll();
    // The command name may hold blanks and parentheses: fields are counted after the last ')'.
    const int end = stat.lastIndexOf(')');
    if (end < 0)
        return QString();
    const QList<QByteArray> pola = stat.mid(end + 2).split(' ');
    // Field 3 (the state) is the first after the name; field 22 is the start time.
    return pola.size() > 19 ? QString::fromLatin1(pola[19]) : QString();
}

bool wlascicielZyje(const QString& nota)
{
    const QStringList czesci = nota.trimmed().split(QLatin1Char(' '));
    if (czesci.size() != 2)
        return false;
    bool ok = false;
    const qint64 pid = czesci[0].toLongLong(&ok);
    if (!ok || pid <= 0)
        return false;
    if (::kill(pid_t(pid), 0) != 0 && errno == ESRCH)
        return false;
    const QString start = czasStartuProcesu(pid);
    return !start.isEmpty() && start == czesci[1];
}

bool oddaj(const QString& path)
{
    if (::geteuid() != 0)
        return true;
    const passwd* pw = ::getpwnam("nobody");
    return pw && ::chown(QFile::encodeName(path).constData(), pw->pw_uid, pw->pw_gid) == 0;
}

// A folder of its own for a cluster (woxtest-pgrun-*, with the owner's note, so a process that
// dies leaves it to the next sweep) holding a copy of the machine's empty cluster; the
// superuser's name and password go to s. Empty on failure (the reason in s.Blad).
QString przygotujKlaster(Serwer& s, QString& dataDir)
{
    zamiecOsierocone();
    // The cluster lives for the whole process, so it gets a folder of its own outside the test
    // roots (each test gets a fresh root, and those may be closed to its owner).
    QByteArray tmpl = QFile::encodeName(QDir::tempPath() + QStringLiteral("/woxtest-pgrun-XXXXXX"));
    if (!::mkdtemp(tmpl.data())) {
        s.Blad = QStringLiteral("cannot make a folder for the cluster under ") + QDir::tempPath();
        return QString();
    }
    const QString base = QFile::decodeName(tmpl);
    {
        QFile nota(base + QLatin1Char('/') + QLatin1String(notaWlasciciela));
        if (nota.open(QIODevice::WriteOnly))
            nota.write(QStringLiteral("%1 %2").arg(::getpid()).arg(czasStartuProcesu(::getpid())).toLatin1());
    }
    dataDir = base + QStringLiteral("/data");
    s.Uzytkownik = QStringLiteral("wox");
    s.Host = QStringLiteral("127.0.0.1");
    if (!oddaj(base)) {
        s.Blad = QStringLiteral("cannot give the cluster folder to user nobody");
        return base;
    }
    // initdb is the slow part: an empty cluster is made once per machine and server version
    // and copied for each process.
    const QString wzor = QDir::tempPath() + QStringLiteral("/woxtest-pg-%1-%2").arg(::geteuid()).arg(QFileInfo(g_binDir).dir().dirName());
    if (!QFileInfo::exists(wzor + QStringLiteral("/gotowy"))) {
        const QString tmp = wzor + QStringLiteral(".%1").arg(::getpid());
        QDir(tmp).removeRecursively();
        QDir().mkpath(tmp);
        QFile::setPermissions(tmp, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner | QFileDevice::ExeGroup |
                                       QFileDevice::ExeOther);
        const QString password = QUuid::createUuid().toString(QUuid::Id128);
        const QString pwFile = tmp + QStringLiteral("/pw");
        {
            QFile f(pwFile);
            if (!f.open(QIODevice::WriteOnly)) {
                s.Blad = QStringLiteral("cannot write ") + pwFile;
                return base;
            }
            f.write(password.toUtf8() + '\n');
        }
        if (!oddaj(tmp) || !oddaj(pwFile)) {
            s.Blad = QStringLiteral("cannot give the cluster template to user nobody");
            return base;
        }
        QString out;
        if (uruchom(g_binDir + QStringLiteral("/initdb"),
                    {QStringLiteral("-D"), tmp + QStringLiteral("/data"), QStringLiteral("-U"), s.Uzytkownik,
                     QStringLiteral("--pwfile=") + pwFile, QStringLiteral("--auth=scram-sha-256"), QStringLiteral("-E"), QStringLiteral("UTF8"),
                     QStringLiteral("--locale=C"), QStringLiteral("--no-sync")},
                    &out) != 0) {
            s.Blad = QStringLiteral("initdb failed: ") + out;
            QDir(tmp).removeRecursively();
            return base;
        }
        QFile::remove(pwFile);
        {
            QFile f(tmp + QStringLiteral("/haslo"));
            f.open(QIODevice::WriteOnly);
            f.write(password.toUtf8());
        }
        QFile::setPermissions(tmp + QStringLiteral("/haslo"), QFileDevice::ReadOwner | QFileDevice::WriteOwner);
        {
            QFile f(tmp + QStringLiteral("/gotowy"));
            f.open(QIODevice::WriteOnly);
        }
        // Another process may have finished first: its template is as good as ours.
        if (::rename(QFile::encodeName(tmp).constData(), QFile::encodeName(wzor).constData()) != 0)
            QDir(tmp).removeRecursively();
    }
    {
        QFile f(wzor + QStringLiteral("/haslo"));
        if (!f.open(QIODevice::ReadOnly)) {
            s.Blad = QStringLiteral("the cluster template has no password file: ") + wzor;
            return base;
        }
        s.Haslo = QString::fromUtf8(f.readAll()).trimmed();
    }
    {
        QProcess cp;
        cp.start(QStringLiteral("/bin/cp"), {QStringLiteral("-a"), wzor + QStringLiteral("/data"), dataDir});
        if (!cp.waitForFinished(120000) || cp.exitCode() != 0) {
            s.Blad = QStringLiteral("cannot copy the cluster template: ") + QString::fromLocal8Bit(cp.readAllStandardError());
            return base;
        }
    }
    return base;
}

// Starts the server of a cluster folder on port with the given settings; the output of pg_ctl
// and the server's log in out on failure.
bool startujSerwer(const QString& base, const QString& dataDir, quint16 port, const QString& settings, QString& out)
{
    const QString options = QStringLiteral("-c listen_addresses=127.0.0.1 -p %1 -k %2 %3 -c max_connections=60 -c lc_messages=C")
                                .arg(port)
                                .arg(base, settings);
    if (uruchom(g_binDir + QStringLiteral("/pg_ctl"),
                {QStringLiteral("-D"), dataDir, QStringLiteral("-l"), base + QStringLiteral("/log"), QStringLiteral("-w"),
                 QStringLiteral("-t"), QStringLiteral("30"), QStringLiteral("-o"), options, QStringLiteral("start")},
                &out) == 0)
        return true;
    QFile log(base + QStringLiteral("/log"));
    if (log.open(QIODevice::ReadOnly))
        out += QString::fromLocal8Bit(log.readAll().right(4000));
    return false;
}

void zatrzymajSerwer(const QString& dataDir)
{
    QString out;
    uruchom(g_binDir + QStringLiteral("/pg_ctl"),
            {QStringLiteral("-D"), dataDir, QStringLiteral("-m"), QStringLiteral("immediate"), QStringLiteral("-w"), QStringLiteral("stop")},
            &out, 30000);
}

// What the server programs need, found once; false with the reason in s.Blad.
bool narzedziaSerwera(Serwer& s)
{
    if (g_binDir.isEmpty())
        g_binDir = binDir();
    if (g_binDir.isEmpty()) {
        s.Blad = QStringLiteral("PostgreSQL server programs (initdb, pg_ctl) are missing under /usr/lib/postgresql/*/bin; "
                                "run tools/install-deps.sh");
        return false;
    }
    if (!QSqlDatabase::isDriverAvailable(QStringLiteral("QPSQL"))) {
        s.Blad = QStringLiteral("Qt's QPSQL driver is missing; run tools/install-deps.sh (libqt6sql6-psql)");
        return false;
    }
    return true;
}

// The shared cluster runs for speed: nothing waits for the disk, so a commit it reported may
// be lost when the server dies. A test about durability takes a KlasterTrwaly instead.
const QString ustawieniaSzybkie = QStringLiteral("-c fsync=off -c synchronous_commit=off -c full_page_writes=off");
// What a production server runs with (and PostgreSQL's defaults): a reported commit is on disk.
const QString ustawieniaTrwale = QStringLiteral("-c fsync=on -c synchronous_commit=on -c full_page_writes=on -c recovery_init_sync_method=syncfs");

void uruchomKlaster()
{
    g_tried = true;
    // A test that ends through exit() still stops its server.
    std::atexit(zatrzymaj);
    // A child process of a test reuses the server of its parent.
    const QString inherited = qEnvironmentVariable("WOX_TEST_PG");
    if (!inherited.isEmpty()) {
        const QStringList parts = inherited.split(QLatin1Char('|'));
        if (parts.size() == 4) {
            g_serwer.Host = parts[0];
            g_serwer.Port = quint16(parts[1].toUInt());
            g_serwer.Uzytkownik = parts[2];
            g_serwer.Haslo = parts[3];
            return;
        }
    }
    if (!narzedziaSerwera(g_serwer))
        return;
    g_baseDir = przygotujKlaster(g_serwer, g_dataDir);
    if (!g_serwer.Blad.isEmpty() || g_baseDir.isEmpty())
        return;
    QString out;
    for (int attempt = 0; attempt < 3; ++attempt) {
        const quint16 port = testpeer::freeTcpPort();
        if (startujSerwer(g_baseDir, g_dataDir, port, ustawieniaSzybkie, out)) {
            g_serwer.Port = port;
            g_started = true;
            qputenv("WOX_TEST_PG", QStringLiteral("%1|%2|%3|%4").arg(g_serwer.Host).arg(port).arg(g_serwer.Uzytkownik, g_serwer.Haslo).toUtf8());
            return;
        }
    }
    g_serwer.Blad = QStringLiteral("pg_ctl start failed: ") + out;
}

// A new database on a server (empty name on failure).
QString utworzBaze(const Serwer& s, const QString& name)
{
    const QString conn = QStringLiteral("testpg-admin-%1").arg(s.Port);
    bool ok = false;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QPSQL"), conn);
        db.setHostName(s.Host);
        db.setPort(s.Port);
        db.setUserName(s.Uzytkownik);
        db.setPassword(s.Haslo);
        db.setDatabaseName(QStringLiteral("postgres"));
        if (db.open()) {
            QSqlQuery q(db);
            // The name is ours (letters, digits and underscores): no value to bind.
            ok = q.exec(QStringLiteral("CREATE DATABASE \"%1\" ENCODING 'UTF8' TEMPLATE template0").arg(name));
            db.close();
        }
    }
    QSqlDatabase::removeDatabase(conn);
    return ok ? name : QString();
}

QString connectionStringSerwera(const Serwer& s, const QString& database)
{
    return QStringLiteral("Provider=QPSQL;Host=%1;Port=%2;Database=%3;User ID=%4;").arg(s.Host).arg(s.Port).arg(database, s.Uzytkownik);
}

QAtomicInt g_bazy;

} // namespace

const Serwer& serwer()
{
    if (!g_tried)
        uruchomKlaster();
    return g_serwer;
}

QString nowaBaza(const QString& prefix)
{
    const Serwer& s = serwer();
    if (!s.Dziala())
        return QString();
    return utworzBaze(s, QStringLiteral("%1_%2_%3").arg(prefix).arg(::getpid()).arg(g_bazy.fetchAndAddRelaxed(1)));
}

QString connectionString(const QString& database) { return connectionStringSerwera(serwer(), database); }

void zatrzymaj()
{
    if (g_started) {
        g_started = false;
        zatrzymajSerwer(g_dataDir);
    }
    if (!g_baseDir.isEmpty() && qgetenv("WOX_KEEP_TEST_DIRS").isEmpty())
        QDir(g_baseDir).removeRecursively();
    g_baseDir.clear();
}

QString folder() { return g_baseDir; }

namespace {

// The postmaster's process id from the lock file of a data folder (0 when there is none).
qint64 pidZPlikuBlokady(const QString& dataDir)
{
    QFile f(dataDir + QStringLiteral("/postmaster.pid"));
    if (!f.open(QIODevice::ReadOnly))
        return 0;
    return f.readLine().trimmed().toLongLong();
}

// A handle that tells when the server process pid ends (-1 when it is gone already, or the
// number now belongs to a process that is not a server).
int uchwytSerwera(qint64 pid)
{
    if (pid <= 0)
        return -1;
    QFile comm(QStringLiteral("/proc/%1/comm").arg(pid));
    if (!comm.open(QIODevice::ReadOnly) || comm.readAll().trimmed() != "postgres")
        return -1;
    // Debian 12's C library declares pidfd_open() without C linkage: the system call itself.
    return int(::syscall(SYS_pidfd_open, pid_t(pid), 0));
}

// Waits on a process handle until its process has ended; false when it still runs at the end.
bool czekajNaKoniec(int uchwyt, int timeoutMs)
{
    const QDeadlineTimer koniec(timeoutMs);
    pollfd p{uchwyt, POLLIN, 0};
    for (;;) {
        const int r = ::poll(&p, 1, int(koniec.remainingTime()));
        if (r > 0)
            return true;
        if (r == 0 || errno != EINTR)
            return false;
    }
}

bool procesZyje(qint64 pid) { return pid > 0 && !(::kill(pid_t(pid), 0) != 0 && errno == ESRCH); }

const QString przedrostekUsuwanych = QStringLiteral("woxtest-pgdel-");

// Takes a folder for removal by renaming it to a name of this process: of several processes
// sweeping at once exactly one wins, so two never remove the same files (each would then find
// files gone under it and leave the folder standing). Empty when another process took it first.
QString zajmijDoUsuniecia(const QString& base)
{
    const QString cel = QDir::tempPath() + QLatin1Char('/') + przedrostekUsuwanych +
                        QStringLiteral("%1-%2").arg(::getpid()).arg(QUuid::createUuid().toString(QUuid::Id128));
    if (::rename(QFile::encodeName(base).constData(), QFile::encodeName(cel).constData()) != 0)
        return QString();
    return cel;
}

} // namespace

QStringList zamiecOsierocone()
{
    QStringList usuniete;
    const QString bin = g_binDir.isEmpty() ? binDir() : g_binDir;
    const passwd* nobody = ::getpwnam("nobody");
    const uid_t nobodyUid = nobody ? nobody->pw_uid : uid_t(-1);
    // Only our own folders (root's clusters belong to nobody).
    const auto nasz = [nobodyUid](const QFileInfo& fi) {
        return !fi.isSymLink() && (fi.ownerId() == ::geteuid() || (::geteuid() == 0 && fi.ownerId() == nobodyUid));
    };
    // Folders a sweeping process took and did not finish removing before it died.
    const QFileInfoList zajete =
        QDir(QDir::tempPath()).entryInfoList({przedrostekUsuwanych + QLatin1Char('*')}, QDir::Dirs | QDir::NoDotAndDotDot | QDir::Hidden);
    for (const QFileInfo& fi : zajete) {
        const qint64 zajal = fi.fileName().mid(przedrostekUsuwanych.size()).section(QLatin1Char('-'), 0, 0).toLongLong();
        if (!nasz(fi) || procesZyje(zajal))
            continue;
        const QString moj = zajmijDoUsuniecia(fi.absoluteFilePath());
        if (!moj.isEmpty())
            QDir(moj).removeRecursively();
    }
    const QFileInfoList foldery =
        QDir(QDir::tempPath()).entryInfoList({QStringLiteral("woxtest-pgrun-*")}, QDir::Dirs | QDir::NoDotAndDotDot | QDir::Hidden);
    for (const QFileInfo& fi : foldery) {
        const QString base = fi.absoluteFilePath();
        if (base == g_baseDir || !nasz(fi))
            continue;
        QFile nota(base + QLatin1Char('/') + QLatin1String(notaWlasciciela));
        if (nota.open(QIODevice::ReadOnly)) {
            if (wlascicielZyje(QString::fromLatin1(nota.read(256))))
                continue;
        } else if (fi.lastModified().secsTo(QDateTime::currentDateTime()) < 3 * 3600) {
            continue;
        }
        const QString data = base + QStringLiteral("/data");
        if (QFileInfo::exists(data + QStringLiteral("/postmaster.pid"))) {
            if (bin.isEmpty())
                continue;
            // Taken before the stop: the lock file goes before the server's process has ended.
            const int uchwyt = uchwytSerwera(pidZPlikuBlokady(data));
            QString out;
            uruchom(bin + QStringLiteral("/pg_ctl"),
                    {QStringLiteral("-D"), data, QStringLiteral("-m"), QStringLiteral("immediate"), QStringLiteral("-w"), QStringLiteral("stop")},
                    &out, 60000);
            const bool skonczyl = uchwyt < 0 || czekajNaKoniec(uchwyt, 60000);
            if (uchwyt >= 0)
                ::close(uchwyt);
            // A server that would not stop keeps its folder: its files are not pulled from under
            // it. A lock file left by a server that is gone (status 3: none running) does not count.
            if (!skonczyl || (QFileInfo::exists(data + QStringLiteral("/postmaster.pid")) &&
                              uruchom(bin + QStringLiteral("/pg_ctl"), {QStringLiteral("-D"), data, QStringLiteral("status")}, &out, 30000) != 3))
                continue;
        }
        const QString moj = zajmijDoUsuniecia(base);
        if (!moj.isEmpty() && QDir(moj).removeRecursively())
            usuniete << base;
    }
    return usuniete;
}

// ---- A durable cluster of one test ----

KlasterTrwaly::KlasterTrwaly()
{
    if (!narzedziaSerwera(serwer_))
        return;
    base_ = przygotujKlaster(serwer_, dataDir_);
    if (!serwer_.Blad.isEmpty() || base_.isEmpty())
        return;
    QString out;
    for (int attempt = 0; attempt < 3; ++attempt) {
        const quint16 port = testpeer::freeTcpPort();
        if (startujSerwer(base_, dataDir_, port, ustawieniaTrwale, out)) {
            serwer_.Port = port;
            return;
        }
    }
    serwer_.Blad = QStringLiteral("pg_ctl start failed: ") + out;
}

KlasterTrwaly::~KlasterTrwaly()
{
    if (serwer_.Port != 0)
        zatrzymajSerwer(dataDir_);
    // Backends of a killed postmaster may still be leaving.
    for (int i = 0; i < 100 && pidPostmastera() > 0 && ::kill(pid_t(pidPostmastera()), 0) == 0; ++i)
        QThread::msleep(100);
    if (!base_.isEmpty() && qgetenv("WOX_KEEP_TEST_DIRS").isEmpty())
        QDir(base_).removeRecursively();
}

QString KlasterTrwaly::nowaBaza(const QString& prefix)
{
    if (!serwer_.Dziala())
        return QString();
    static QAtomicInt licznik;
    return utworzBaze(serwer_, QStringLiteral("%1_%2_%3").arg(prefix).arg(::getpid()).arg(licznik.fetchAndAddRelaxed(1)));
}

QString KlasterTrwaly::connectionString(const QString& database) const { return connectionStringSerwera(serwer_, database); }

qint64 KlasterTrwaly::pidPostmastera() const
{
    QFile f(dataDir_ + QStringLiteral("/postmaster.pid"));
    if (!f.open(QIODevice::ReadOnly))
        return 0;
    return f.readLine().trimmed().toLongLong();
}

namespace {

// The processes whose parent is pid (the server's backends and helpers).
QList<qint64> dzieciProcesu(qint64 pid)
{
    QList<qint64> out;
    for (const QString& name : QDir(QStringLiteral("/proc")).entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        bool ok = false;
        const qint64 child = name.toLongLong(&ok);
        if (!ok)
            continue;
        QFile f(QStringLiteral("/proc/%1/stat").arg(child));
        if (!f.open(QIODevice::ReadOnly))
            continue;
        const QByteArray stat = f.readAll();
        const QList<QByteArray> pola = stat.mid(stat.lastIndexOf(')') + 2).split(' ');
        if (pola.size() > 1 && pola[1].toLongLong() == pid)
            out << child;
    }
    return out;
}

// Gone, or a zombie nobody reaped yet (the children of a killed postmaster go to init).
bool zniknal(qint64 pid)
{
    QFile f(QStringLiteral("/proc/%1/stat").arg(pid));
    if (!f.open(QIODevice::ReadOnly))
        return true;
    const QByteArray stat = f.readAll();
    const int end = stat.lastIndexOf(')');
    return end < 0 || stat.mid(end + 2, 1) == "Z";
}

} // namespace

bool KlasterTrwaly::zabij()
{
    const qint64 pid = pidPostmastera();
    if (pid <= 0)
        return false;
    const QList<qint64> dzieci = dzieciProcesu(pid);
    if (::kill(pid_t(pid), SIGKILL) != 0)
        return false;
    // Until the postmaster is gone its port still takes connections; until its backends are
    // gone one of them may still answer a client, and the new server cannot start.
    for (int i = 0; i < 300; ++i) {
        bool wszystkie = zniknal(pid);
        for (qint64 d : dzieci)
            wszystkie = wszystkie && zniknal(d);
        if (wszystkie)
            return true;
        QThread::msleep(50);
    }
    return false;
}

bool KlasterTrwaly::uruchomPonownie()
{
    // The killed postmaster's backends leave when they notice; until then its shared memory
    // is in use and the new server refuses to start.
    QString out;
    for (int attempt = 0; attempt < 60; ++attempt) {
        if (startujSerwer(base_, dataDir_, serwer_.Port, ustawieniaTrwale, out))
            return true;
        QThread::msleep(500);
    }
    serwer_.Blad = QStringLiteral("pg_ctl start after the kill failed: ") + out;
    return false;
}

QString KlasterTrwaly::ustawienie(const QString& name) const
{
    const QString conn = QStringLiteral("testpg-trwaly-%1").arg(serwer_.Port);
    QString value;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QPSQL"), conn);
        db.setHostName(serwer_.Host);
        db.setPort(serwer_.Port);
        db.setUserName(serwer_.Uzytkownik);
        db.setPassword(serwer_.Haslo);
        db.setDatabaseName(QStringLiteral("postgres"));
        if (db.open()) {
            QSqlQuery q(db);
            q.prepare(QStringLiteral("SELECT current_setting(?)"));
            q.addBindValue(name);
            if (q.exec() && q.next())
                value = q.value(0).toString();
            db.close();
        }
    }
    QSqlDatabase::removeDatabase(conn);
    return value;
}

} // namespace testpg
