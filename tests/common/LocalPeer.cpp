#include "LocalPeer.h"

#include <QElapsedTimer>
#include <QTcpServer>
#include <QTcpSocket>
#include <QThread>

namespace testpeer {

quint16 freeTcpPort()
{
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

LocalProcess::~LocalProcess() { stop(); }

bool LocalProcess::start(const QString& program, const QStringList& args, quint16 port, int timeoutMs)
{
    process_.setProcessChannelMode(QProcess::MergedChannels);
    process_.start(program, args);
    if (!process_.waitForStarted(timeoutMs))
        return false;
    if (port != 0 && !waitForTcpPort(port, timeoutMs)) {
        stop();
        return false;
    }
    return true;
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
