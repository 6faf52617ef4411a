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
#include <QUuid>
#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <pwd.h>
#include <sys/stat.h>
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
    g_binDir = binDir();
    if (g_binDir.isEmpty()) {
        g_serwer.Blad = QStringLiteral("PostgreSQL server programs (initdb, pg_ctl) are missing under /usr/lib/postgresql/*/bin; "
                                       "run tools/install-deps.sh");
        return;
    }
    if (!QSqlDatabase::isDriverAvailable(QStringLiteral("QPSQL"))) {
        g_serwer.Blad = QStringLiteral("Qt's QPSQL driver is missing; run tools/install-deps.sh (libqt6sql6-psql)");
        return;
    }
    zamiecOsierocone();
    // The cluster lives for the whole process, so it gets a folder of its own outside the test
    // roots (each test gets a fresh root, and those may be closed to its owner).
    QByteArray tmpl = QFile::encodeName(QDir::tempPath() + QStringLiteral("/woxtest-pgrun-XXXXXX"));
    if (!::mkdtemp(tmpl.data())) {
        g_serwer.Blad = QStringLiteral("cannot make a folder for the cluster under ") + QDir::tempPath();
        return;
    }
    const QString base = QFile::decodeName(tmpl);
    {
        QFile nota(base + QLatin1Char('/') + QLatin1String(notaWlasciciela));
        if (nota.open(QIODevice::WriteOnly))
            nota.write(QStringLiteral("%1 %2").arg(::getpid()).arg(czasStartuProcesu(::getpid())).toLatin1());
    }
    g_baseDir = base;
    g_dataDir = base + QStringLiteral("/data");
    g_serwer.Uzytkownik = QStringLiteral("wox");
    g_serwer.Host = QStringLiteral("127.0.0.1");
    if (!oddaj(base)) {
        g_serwer.Blad = QStringLiteral("cannot give the cluster folder to user nobody");
        return;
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
                g_serwer.Blad = QStringLiteral("cannot write ") + pwFile;
                return;
            }
            f.write(password.toUtf8() + '\n');
        }
        if (!oddaj(tmp) || !oddaj(pwFile)) {
            g_serwer.Blad = QStringLiteral("cannot give the cluster template to user nobody");
            return;
        }
        QString out;
        if (uruchom(g_binDir + QStringLiteral("/initdb"),
                    {QStringLiteral("-D"), tmp + QStringLiteral("/data"), QStringLiteral("-U"), g_serwer.Uzytkownik,
                     QStringLiteral("--pwfile=") + pwFile, QStringLiteral("--auth=scram-sha-256"), QStringLiteral("-E"), QStringLiteral("UTF8"),
                     QStringLiteral("--locale=C"), QStringLiteral("--no-sync")},
                    &out) != 0) {
            g_serwer.Blad = QStringLiteral("initdb failed: ") + out;
            QDir(tmp).removeRecursively();
            return;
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
            g_serwer.Blad = QStringLiteral("the cluster template has no password file: ") + wzor;
            return;
        }
        g_serwer.Haslo = QString::fromUtf8(f.readAll()).trimmed();
    }
    {
        QProcess cp;
        cp.start(QStringLiteral("/bin/cp"), {QStringLiteral("-a"), wzor + QStringLiteral("/data"), g_dataDir});
        if (!cp.waitForFinished(120000) || cp.exitCode() != 0) {
            g_serwer.Blad = QStringLiteral("cannot copy the cluster template: ") + QString::fromLocal8Bit(cp.readAllStandardError());
            return;
        }
    }
    QString out;
    for (int attempt = 0; attempt < 3; ++attempt) {
        const quint16 port = testpeer::freeTcpPort();
        const QString options = QStringLiteral("-c listen_addresses=127.0.0.1 -p %1 -k %2 -c fsync=off -c synchronous_commit=off "
                                               "-c full_page_writes=off -c max_connections=60 -c lc_messages=C")
                                    .arg(port)
                                    .arg(base);
        if (uruchom(g_binDir + QStringLiteral("/pg_ctl"),
                    {QStringLiteral("-D"), g_dataDir, QStringLiteral("-l"), base + QStringLiteral("/log"), QStringLiteral("-w"),
                     QStringLiteral("-t"), QStringLiteral("30"), QStringLiteral("-o"), options, QStringLiteral("start")},
                    &out) == 0) {
            g_serwer.Port = port;
            g_started = true;
            qputenv("WOX_TEST_PG", QStringLiteral("%1|%2|%3|%4").arg(g_serwer.Host).arg(port).arg(g_serwer.Uzytkownik, g_serwer.Haslo).toUtf8());
            return;
        }
    }
    QFile log(base + QStringLiteral("/log"));
    log.open(QIODevice::ReadOnly);
    g_serwer.Blad = QStringLiteral("pg_ctl start failed: ") + out + QString::fromLocal8Bit(log.readAll());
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
    const QString name = QStringLiteral("%1_%2_%3").arg(prefix).arg(::getpid()).arg(g_bazy.fetchAndAddRelaxed(1));
    const QString conn = QStringLiteral("testpg-admin");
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

QString connectionString(const QString& database)
{
    const Serwer& s = serwer();
    return QStringLiteral("Provider=QPSQL;Host=%1;Port=%2;Database=%3;User ID=%4;").arg(s.Host).arg(s.Port).arg(database, s.Uzytkownik);
}

void zatrzymaj()
{
    if (g_started) {
        g_started = false;
        QString out;
        uruchom(g_binDir + QStringLiteral("/pg_ctl"), {QStringLiteral("-D"), g_dataDir, QStringLiteral("-m"), QStringLiteral("immediate"),
                                                       QStringLiteral("-w"), QStringLiteral("stop")},
                &out, 30000);
    }
    if (!g_baseDir.isEmpty() && qgetenv("WOX_KEEP_TEST_DIRS").isEmpty())
        QDir(g_baseDir).removeRecursively();
    g_baseDir.clear();
}

QString folder() { return g_baseDir; }

QStringList zamiecOsierocone()
{
    QStringList usuniete;
    const QString bin = g_binDir.isEmpty() ? binDir() : g_binDir;
    const QFileInfoList foldery =
        QDir(QDir::tempPath()).entryInfoList({QStringLiteral("woxtest-pgrun-*")}, QDir::Dirs | QDir::NoDotAndDotDot | QDir::Hidden);
    for (const QFileInfo& fi : foldery) {
        const QString base = fi.absoluteFilePath();
        if (base == g_baseDir || fi.isSymLink())
            continue;
        // Only our own folders (root's clusters belong to nobody).
        const uint wlasciciel = fi.ownerId();
        const passwd* nobody = ::getpwnam("nobody");
        if (wlasciciel != ::geteuid() && !(::geteuid() == 0 && nobody && wlasciciel == nobody->pw_uid))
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
            QString out;
            uruchom(bin + QStringLiteral("/pg_ctl"),
                    {QStringLiteral("-D"), data, QStringLiteral("-m"), QStringLiteral("immediate"), QStringLiteral("-w"), QStringLiteral("stop")},
                    &out, 30000);
            // A server that would not stop keeps its folder: its files are not pulled from under
            // it. A lock file left by a server that is gone (status 3: none running) does not count.
            if (QFileInfo::exists(data + QStringLiteral("/postmaster.pid")) &&
                uruchom(bin + QStringLiteral("/pg_ctl"), {QStringLiteral("-D"), data, QStringLiteral("status")}, &out, 30000) != 3)
                continue;
        }
        if (QDir(base).removeRecursively())
            usuniete << base;
    }
    return usuniete;
}

} // namespace testpg
