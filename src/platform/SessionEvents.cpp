#include "platform/SessionEvents.h"

#include <QCoreApplication>
#include <QSocketNotifier>
#include <csignal>
#include <fcntl.h>
#include <sys/socket.h>
#include <unistd.h>

namespace platform {
namespace {

int g_pipe[2] = {-1, -1};
SessionEvents* g_instance = nullptr;

void onUnixSignal(int)
{
    const char c = 1;
    [[maybe_unused]] auto r = ::write(g_pipe[1], &c, 1);
}

} // namespace

SessionEvents::SessionEvents(QObject* parent) : QObject(parent)
{
    auto* n = new QSocketNotifier(g_pipe[0], QSocketNotifier::Read, this);
    connect(n, &QSocketNotifier::activated, this, &SessionEvents::onSignal);
}

void SessionEvents::onSignal()
{
    char buf[16];
    [[maybe_unused]] auto r = ::read(g_pipe[0], buf, sizeof buf);
    Q_EMIT endSessionRequested();
}

SessionEvents* SessionEvents::install()
{
    if (g_instance)
        return g_instance;
    if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, g_pipe) != 0)
        return nullptr;
    ::fcntl(g_pipe[1], F_SETFL, O_NONBLOCK);
    g_instance = new SessionEvents(QCoreApplication::instance());
    struct sigaction sa {};
    sa.sa_handler = onUnixSignal;
    sigemptyset(&sa.sa_mask);
    sa.sa_flags = SA_RESTART;
    ::sigaction(SIGTERM, &sa, nullptr);
    ::sigaction(SIGHUP, &sa, nullptr);
    ::sigaction(SIGINT, &sa, nullptr);
    return g_instance;
}

SessionEvents* SessionEvents::instance() { return g_instance; }

} // namespace platform
