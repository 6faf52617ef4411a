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

// The server of one test with PostgreSQL's durable settings (fsync, synchronous_commit and
// full_page_writes on, as a production server runs), in a folder of its own: a test that kills
// the server to see what survives takes this one, never the shared cluster above, which trades
// durability for speed. Stopped and removed with the object.
class KlasterTrwaly {
public:
    KlasterTrwaly();
    ~KlasterTrwaly();
    KlasterTrwaly(const KlasterTrwaly&) = delete;
    KlasterTrwaly& operator=(const KlasterTrwaly&) = delete;

    const Serwer& serwer() const { return serwer_; }
    QString nowaBaza(const QString& prefix = QStringLiteral("t"));
    QString connectionString(const QString& database) const;
    // SIGKILL of the postmaster, as a crash of the server machine's database would be; true when
    // it is gone.
    bool zabij();
    // The server again on the same port, after its crash recovery; false with the reason in Blad.
    bool uruchomPonownie();
    qint64 pidPostmastera() const;
    // A setting of the running server (SHOW), empty when it cannot be read.
    QString ustawienie(const QString& name) const;

private:
    Serwer serwer_;
    QString base_;
    QString dataDir_;
};

// Used by the test main: stops the cluster this process started.
void zatrzymaj();

// The folder of the cluster this process started (empty when none).
QString folder();
// Stops and removes the cluster folders (woxtest-pgrun-* in the temporary folder) whose owning
// test process is gone: one that died without its exit handlers leaves its server running.
// A folder without its owner's note is taken as abandoned only when it is hours old (it may be
// one being made this moment). When it returns, each such folder is gone from its name: removed
// here, or taken by another process sweeping at the same time. Run at every cluster start;
// answers the folders removed here.
QStringList zamiecOsierocone();

} // namespace testpg
