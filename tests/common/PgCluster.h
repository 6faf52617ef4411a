#pragma once
// A private PostgreSQL cluster for the tests of one executable: made with initdb in a temporary
// folder of its own (it outlives the per-test roots), run by an unprivileged user when the tests run as root, listening
// only on 127.0.0.1 (a free port) and on a socket in that folder. It starts on first use and
// stops when the process ends; child processes of the same test reuse their parent's server.
#include <QString>

namespace testpg {

struct Serwer {
    QString Host;          // 127.0.0.1
    quint16 Port = 0;
    QString Uzytkownik;    // the cluster's superuser
    QString Haslo;
    QString Blad;          // why there is no server (empty when it runs)
    bool Dziala() const { return Blad.isEmpty() && Port != 0; }
};

// The cluster of this process (started on the first call).
const Serwer& serwer();
// A new empty UTF-8 database with a unique name (empty when the server is missing).
QString nowaBaza(const QString& prefix = QStringLiteral("t"));
// The connection string of a database of the cluster (no password in it).
QString connectionString(const QString& database);

// Used by the test main: stops the cluster this process started.
void zatrzymaj();

// The folder of the cluster this process started (empty when none).
QString folder();
// Stops and removes the cluster folders (woxtest-pgrun-* in the temporary folder) whose owning
// test process is gone: one that died without its exit handlers leaves its server running.
// A folder without its owner's note is taken as abandoned only when it is hours old (it may be
// one being made this moment). Run at every cluster start; answers the folders removed.
QStringList zamiecOsierocone();

} // namespace testpg
