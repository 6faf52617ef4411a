#pragma once
// Stand-in for the Windows session messages: a request to end the session (SIGTERM, SIGHUP,
// or the desktop's session manager) reaches the program as one Qt signal on its UI thread.
#include <QObject>

namespace platform {

class SessionEvents : public QObject {
    Q_OBJECT
public:
    // Installs the signal handlers once; call after the application object exists.
    static SessionEvents* install();
    static SessionEvents* instance();

Q_SIGNALS:
    void endSessionRequested();

private:
    explicit SessionEvents(QObject* parent);
    void onSignal();
};

} // namespace platform
