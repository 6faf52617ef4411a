#pragma once
// The providers of the identity's SQL database: an SQLite file (the default) or a database on
// a PostgreSQL server. Everything that differs between the two sits behind TDostawcaSQL:
// column types, the catalogue (indexes, columns), the session's lock waits, the quick check,
// compaction and the safety copy. Statements both accept are written once by their callers in
// the common subset: identifiers in double quotes ("_guid"), "?" for every value, LIKE with
// ESCAPE '\' (the pattern from SqlLikeLiteral), INSERT … ON CONFLICT (key) DO UPDATE for an
// upsert (SqlUpsertText), no PRAGMA, rowid, IFNULL or INSERT OR.
//
// A server's password never enters the connection string: it is sealed with this user's key
// (platform::Secrets) in the registry stand-in, under the server, port, database and user.
#include "store/defBaza.h"

#include <QList>
#include <QSqlDatabase>
#include <QString>
#include <QStringList>
#include <QVariant>

class QSqlError;

// One column as the catalogue describes it.
struct TKolumnaKatalogu {
    QString Nazwa;
    QString Typ;       // the declared type
    bool Pusta = true; // may hold NULL
};

class TDostawcaSQL {
public:
    virtual ~TDostawcaSQL() = default;

    // The Qt driver and the Provider value of the connection string ("QSQLITE", "QPSQL").
    virtual QString Nazwa() const = 0;
    virtual bool NaSerwerze() const = 0;
    // The column type of a field kind (without the name and NOT NULL).
    virtual QString TypKolumny(const TPoleSQL& field) const = 0;
    // Makes the named types the columns use, when the database lacks them (before any DDL).
    virtual void PrzygotujTypy(QSqlDatabase& db) const = 0;
    // Sets up a connection made for Nazwa() before it is opened.
    virtual void Ustaw(QSqlDatabase& db, const TConnectionString& cs, bool readOnly) const = 0;
    // Session settings after the open (how long a statement waits for another's lock).
    virtual void PoOtwarciu(QSqlDatabase& db) const = 0;
    // A quick check of an open database; the reason when it fails.
    virtual bool Sprawdz(QSqlDatabase& db, QString& why) const = 0;
    // The index names of a table and the columns of an index, from the catalogue.
    virtual QStringList Indeksy(const QSqlDatabase& db, const QString& table) const = 0;
    virtual QStringList KolumnyIndeksu(const QSqlDatabase& db, const QString& index) const = 0;
    // An index the database made itself for a constraint: never dropped by name.
    virtual bool IndeksWlasny(const QString& name) const = 0;
    virtual QList<TKolumnaKatalogu> Kolumny(const QSqlDatabase& db, const QString& table) const = 0;
    // Compaction of an open database in place: rows rewritten, statistics and indexes rebuilt.
    virtual bool Kompaktuj(QSqlDatabase& db, QStringList& log) const = 0;
    // A consistent copy of the whole database into the file target (left absent on failure).
    virtual bool Kopia(const TConnectionString& cs, const QString& target, QString& error) const = 0;
    // Whether a copy Kopia made holds this program's database, before anything is restored from
    // it: a file opens, passes the quick check and holds table "dane"; a server's dump reads to
    // its end and lists table "dane". The Polish reason, naming the file, when it does not.
    virtual bool SprawdzKopie(const QString& source, QString& error) const = 0;
    // The database rebuilt from a copy Kopia made; refused unless the database is empty (a
    // file: missing or without tables). The reason in error when it fails.
    virtual bool Odtworz(const TConnectionString& cs, const QString& source, QString& error) const = 0;
    // The same over a database that holds data (a backup restored in place of the identity's):
    // a file is written beside and renamed over, a server's tables are dropped and made again in
    // one transaction, so a failure leaves the database as it was.
    virtual bool OdtworzZastepujac(const TConnectionString& cs, const QString& source, QString& error) const = 0;
    // A Polish text for a failed open.
    virtual QString BladPolaczenia(const QSqlError& error, const TConnectionString& cs) const = 0;
    // Rows of the same columns written by one statement the provider takes fastest (a server's
    // COPY), every value sent as data and never as statement text. Answers the rows written:
    // all of them, or none when the statement failed (the driver's reason in *error); -1 when
    // the provider has no such way for this connection or these values, and the caller inserts
    // them itself.
    virtual int WstawWsadem(QSqlDatabase& db, const QString& table, const QStringList& names,
                            const QList<QVariantList>& rows, QString* error) const;
    // The commits from here on make the file durable (wait for the disk), or do not. A server
    // makes its own commits durable whatever a client asks: there this does nothing.
    virtual void TrwaleZatwierdzenia(QSqlDatabase& db, bool trwale) const;

    static const TDostawcaSQL& SQLite();
    static const TDostawcaSQL& PostgreSQL();
    // By the Provider value (empty: SQLite); nullptr for a provider we do not have.
    static const TDostawcaSQL* WgNazwy(const QString& provider);
    // The provider of an open connection (by its driver).
    static const TDostawcaSQL& Dla(const QSqlDatabase& db);
};

// Identifier in double quotes, inner quotes doubled.
QString SqlNazwa(const QString& identifier);
// INSERT of names with ON CONFLICT on key updating every other name; one "?" per name.
QString SqlUpsertText(const QString& table, const QString& key, const QStringList& names);

// ---- The password of a server database ----
// Sealed for this user; false when nothing could be written.
bool ZapiszHasloSerwera(const TConnectionString& cs, const QString& password);
// The stored password (empty when none or when it was sealed by another user's key).
QString HasloSerwera(const TConnectionString& cs);
void UsunHasloSerwera(const TConnectionString& cs);

// The connection string of a server database; the password is not part of it.
QString SerwerConnectionString(const QString& host, int port, const QString& database, const QString& user,
                               const QString& caFile = QString());
// ---- Errors ----
// A failed statement in Polish, for the user, from either provider: the known errors are
// translated (a missing table or column, a syntax error, a duplicate, a locked or full
// database, a pattern too long, a server that cannot be reached); any other keeps the driver's
// words after a Polish lead. Never empty.
QString BladSQLPoPolsku(const QSqlError& error);
QString BladSQLPoPolsku(const QString& driverText);
// The statement failed because the server cannot be reached (refused, closed, shut down or
// restarting): the connection has to be made again before anything else runs.
bool BladPolaczeniaSQL(const QSqlError& error);

// Opens a connection to cs with the given password (the stored one when empty) and closes it;
// the Polish reason on failure. Nothing is written anywhere.
bool TestPolaczenia(const TConnectionString& cs, QString& why);
