#pragma once
// Real local peers for tests: a free port on 127.0.0.1, a server process started by the test
// and stopped at its end, and a wait for the port to accept connections.
#include <QProcess>
#include <QString>
#include <QStringList>

#include <functional>

namespace testpeer {

quint16 freeTcpPort();
bool waitForTcpPort(quint16 port, int timeoutMs = 10000);

// A server process that lives as long as the object.
class LocalProcess {
public:
    LocalProcess() = default;
    ~LocalProcess();
    LocalProcess(const LocalProcess&) = delete;
    LocalProcess& operator=(const LocalProcess&) = delete;

    // Starts the program and, when port is not 0, waits until it (or a child of it) accepts on
    // 127.0.0.1:port; false when it ends first or another process holds the port.
    bool start(const QString& program, const QStringList& args, quint16 port = 0, int timeoutMs = 15000);
    // The same on a port chosen here, chosen again when the peer could not take it.
    bool startOnFreePort(const QString& program, const std::function<QStringList(quint16)>& args, quint16& port,
                         int timeoutMs = 15000);
    void stop();
    QProcess& process() { return process_; }
    QString output();

private:
    QProcess process_;
};

} // namespace testpeer
