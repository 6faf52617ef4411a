/*
 * Keeps one connection in Qt's global registry under a name unique to the object. Each way of
 * opening closes the previous database first and, when the open fails, closes again before it
 * throws, so the object can be reused. Zamknij is the single place that resets the state, and the
 * destructor runs it too.
 */
#include "tools/dbfix/woxPolaczenieSQL.h"

#include "core/woxTypes.h"
#include "store/woxDostawcaSQL.h"

#include <QFileInfo>
#include <QSqlError>
#include <QSqlQuery>
#include <atomic>

namespace {
// Atomic, so objects made in different threads still get different connection names.
std::atomic<int> polLicznik{0};
}

TPolaczenieNarzedzia::TPolaczenieNarzedzia()
    : nazwa_(QStringLiteral("woxdbfix-%1").arg(++polLicznik))
{
}

TPolaczenieNarzedzia::~TPolaczenieNarzedzia()
{
    Zamknij();
}

void TPolaczenieNarzedzia::otworz(const QString& Path, const QString& Options)
{
    Zamknij();
    db_ = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), nazwa_);
    db_.setDatabaseName(Path);
    db_.setConnectOptions(Options);
    plik_ = Path;
    if (!db_.open()) {
        // The error text is taken first, because Zamknij drops the handle that holds it.
        const QString err = db_.lastError().text();
        Zamknij();
        throw Exception(QStringLiteral("Nie udało się otworzyć bazy danych.") + QStringLiteral("\r\n") + Path
                        + QStringLiteral("\r\n") + err);
    }
}

void TPolaczenieNarzedzia::Otworz(const QString& Path, bool ReadOnly)
{
    if (!QFileInfo(Path).isFile())
        throw Exception(QStringLiteral("Plik bazy danych nie istnieje.") + QStringLiteral("\r\n") + Path);
    // Without the read-only option the driver would make a missing file; it was checked above.
    otworz(Path, ReadOnly ? QStringLiteral("QSQLITE_OPEN_READONLY") : QString());
    // Opening is lazy in SQLite: read the schema now so that a file that is no database fails here.
    QSqlQuery q(db_);
    if (!q.exec(QStringLiteral("SELECT count(*) FROM sqlite_master"))) {
        const QString err = q.lastError().text();
        // The query keeps the connection in use, so it must let go before Zamknij removes the name
        // from the registry.
        q = QSqlQuery();
        Zamknij();
        throw Exception(QStringLiteral("Nie udało się otworzyć bazy danych.") + QStringLiteral("\r\n") + Path
                        + QStringLiteral("\r\n") + err);
    }
}

void TPolaczenieNarzedzia::Utworz(const QString& Path)
{
    otworz(Path, QString());
}

void TPolaczenieNarzedzia::OtworzSerwer(const TConnectionString& cs)
{
    Zamknij();
    const TDostawcaSQL& d = TDostawcaSQL::PostgreSQL();
    if (!QSqlDatabase::isDriverAvailable(d.Nazwa()))
        throw Exception(QStringLiteral("Brak sterownika bazy danych %1 (pakiet libqt6sql6-psql).").arg(d.Nazwa()));
    db_ = QSqlDatabase::addDatabase(d.Nazwa(), nazwa_);
    d.Ustaw(db_, cs, false);
    plik_ = cs.Opis();
    // Set before the open; if that fails, Zamknij puts it back to false.
    naSerwerze_ = true;
    if (!db_.open()) {
        const QString why = d.BladPolaczenia(db_.lastError(), cs);
        Zamknij();
        throw Exception(QStringLiteral("Nie udało się otworzyć bazy danych.") + QStringLiteral("\r\n") + why);
    }
    d.PoOtwarciu(db_);
}

void TPolaczenieNarzedzia::Zamknij()
{
    if (db_.isValid()) {
        db_.close();
        // Qt wants no handle left when a connection is removed, so db_ is replaced by an empty one
        // first. Copies taken through Db() must be gone by then as well.
        db_ = QSqlDatabase();
        QSqlDatabase::removeDatabase(nazwa_);
    }
    plik_.clear();
    naSerwerze_ = false;
}

bool TPolaczenieNarzedzia::Otwarte() const { return db_.isValid() && db_.isOpen(); }
