#include "LocalPeer.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QRandomGenerator>
#include <QSet>
#include <QTcpServer>
#include <QTcpSocket>
#include <QThread>

namespace testpeer {

quint16 freeTcpPort()
{
    // Chosen below the kernel's ephemeral range (32768 and up): a port the kernel hands out for
    // port 0 is also the next source port of some other test's outgoing connection, which took
    // it between this choice and the peer's bind. A random pick keeps parallel test processes
    // apart.
    for (int attempt = 0; attempt < 50; ++attempt) {
        const auto port = static_cast<quint16>(QRandomGenerator::global()->bounded(20000, 32768));
        QTcpServer s;
        if (s.listen(QHostAddress::LocalHost, port)) {
            s.close();
            return port;
        }
    }
    QTcpServer s;
    if (!s.listen(QHostAddress::LocalHost, 0))
        return 0;
    const quint16 port = s.serverPort();
    s.close();
    return port;
}

bool waitForTcpPort(quint16 port, int timeoutMs)
{
    QElapsedTimer t;
    t.start();
    while (t.elapsed() < timeoutMs) {
        QTcpSocket sock;
        sock.connectToHost(QHostAddress::LocalHost, port);
        if (sock.waitForConnected(200))
            return true;
        QThread::msleep(50);
    }
    return false;
}

namespace {

// Socket inodes of whatever listens on the port (IPv4 and IPv6); readable tells whether the
// kernel's tables could be read at all.
QSet<QString> listeningInodes(quint16 port, bool& readable)
{
    QSet<QString> inodes;
    readable = false;
    const QString portHex = QStringLiteral("%1").arg(port, 4, 16, QLatin1Char('0')).toUpper();
    for (const QString& table : {QStringLiteral("/proc/net/tcp"), QStringLiteral("/proc/net/tcp6")}) {
        QFile f(table);
        if (!f.open(QIODevice::ReadOnly))
            continue;
        readable = true;
        f.readLine();
        while (!f.atEnd()) {
            const QStringList cols = QString::fromLatin1(f.readLine()).simplified().split(QLatin1Char(' '));
            // local address, state 0A (listening), inode
            if (cols.size() > 9 && cols[1].endsWith(QLatin1Char(':') + portHex) && cols[3] == QLatin1String("0A"))
                inodes.insert(cols[9]);
        }
    }
    return inodes;
}

// The process and its descendants.
QSet<qint64> processTree(qint64 root)
{
    QSet<qint64> tree{root};
    QHash<qint64, qint64> parentOf;
    const QStringList pids = QDir(QStringLiteral("/proc")).entryList(QDir::Dirs | QDir::NoDotAndDotDot);
    for (const QString& pid : pids) {
        bool ok = false;
        const qint64 n = pid.toLongLong(&ok);
        if (!ok)
            continue;
        QFile stat(QStringLiteral("/proc/%1/stat").arg(pid));
        if (!stat.open(QIODevice::ReadOnly))
            continue;
        const QByteArray line = stat.readAll();
        const int close = line.lastIndexOf(')');
        if (close < 0)
            continue;
        const QList<QByteArray> rest = line.mid(close + 2).split(' ');
        if (rest.size() > 1)
            parentOf.insert(n, rest[1].toLongLong());
    }
    for (bool grew = true; grew;) {
        grew = false;
        for (auto it = parentOf.cbegin(); it != parentOf.cend(); ++it)
            if (!tree.contains(it.key()) && tree.contains(it.value())) {
                tree.insert(it.key());
                grew = true;
            }
    }
    return tree;
}

// Whether the port is listened on by the process (or a child of it), not by someone else
// who took the port between its choice and the peer's start. Where the kernel's tables
// cannot be read, whoever accepts on the port is taken for the peer.
bool listensOn(qint64 pid, quint16 port)
{
    bool readable = false;
    const QSet<QString> inodes = listeningInodes(port, readable);
    if (!readable)
        return true;
    if (inodes.isEmpty())
        return false;
    for (qint64 p : processTree(pid)) {
        const QDir fds(QStringLiteral("/proc/%1/fd").arg(p));
        for (const QString& fd : fds.entryList(QDir::System | QDir::NoDotAndDotDot)) {
            const QString target = QFileInfo(fds.filePath(fd)).symLinkTarget();
            const QString name = target.mid(target.lastIndexOf(QLatin1Char('/')) + 1);
            if (name.startsWith(QLatin1String("socket:[")) && inodes.contains(name.mid(8, name.size() - 9)))
                return true;
        }
    }
    return false;
}

} // namespace

LocalProcess::~LocalProcess() { stop(); }

bool LocalProcess::start(const QString& program, const QStringList& args, quint16 port, int timeoutMs)
{
    process_.setProcessChannelMode(QProcess::MergedChannels);
    process_.start(program, args);
    if (!process_.waitForStarted(timeoutMs))
        return false;
    if (port == 0)
        return true;
    QElapsedTimer t;
    t.start();
    while (t.elapsed() < timeoutMs) {
        if (process_.state() == QProcess::NotRunning)
            return false;
        if (listensOn(process_.processId(), port) && waitForTcpPort(port, 1000))
            return true;
        process_.waitForFinished(50);
    }
    stop();
    return false;
}

bool LocalProcess::startOnFreePort(const QString& program, const std::function<QStringList(quint16)>& args, quint16& port,
                                   int timeoutMs)
{
    // Another test process may take the chosen port before the peer binds it: choose again.
    for (int attempt = 0; attempt < 5; ++attempt) {
        port = freeTcpPort();
        if (port != 0 && start(program, args(port), port, timeoutMs))
            return true;
        stop();
    }
    return false;
}

void LocalProcess::stop()
{
    if (process_.state() != QProcess::NotRunning) {
        process_.terminate();
        if (!process_.waitForFinished(3000)) {
            process_.kill();
            process_.waitForFinished(3000);
        }
    }
}

QString LocalProcess::output() { return QString::fromLocal8Bit(process_.readAll()); }

} // namespace testpeer
