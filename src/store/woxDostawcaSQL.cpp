/*
 * Lets the store work on an SQLite file or a PostgreSQL server through one interface. TDostawcaSQL
 * hands out one of two stateless providers, chosen by a provider name or by the driver of a
 * connection; the provider then sets up the connection, names column types, reads the catalogue,
 * compacts, copies and restores. Server passwords are kept sealed through TwoxReg and fetched when
 * a connection string carries none. Failed checks, copies and restores return false with a text
 * that says why, and the functions at the end turn driver and server messages into Polish. On a
 * server, PrzygotujTypy has to run before tables are created.
 */
#include "store/woxDostawcaSQL.h"

#include "core/woxReg.h"
#include "platform/Secrets.h"
#include "store/woxBibliotekaPQ.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryFile>
#include <QSqlDriver>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QStandardPaths>
#include <QUuid>
#include <algorithm>
#include <charconv>
#include <cstdio>
#include <cstdlib>
#include <sqlite3.h>

namespace {

// Saving, reading and deleting a password all go through this one key. With a different text here,
// passwords already saved are no longer found.
const QString dostawcaKluczHasel = QStringLiteral("Software\\WOX\\Serwery SQL");

// The first column of every row of a catalogue query with one bound value.
QStringList pierwszaKolumna(const QSqlDatabase& db, const QString& sql, const QString& wartosc)
{
    QStringList wynik;
    QSqlQuery q(db);
    q.prepare(sql);
    q.addBindValue(wartosc);
    // A query that fails leaves the list empty, just as one without rows does, so callers of
    // Indeksy and KolumnyIndeksu cannot tell an error from an object that has no entries.
    if (q.exec())
        while (q.next())
            wynik << q.value(0).toString();
    return wynik;
}

QString dostawcaBlad(const QSqlError& e)
{
    // The result is never empty, so a log line or message built from it always says something
    // after its colon.
    const QString text = e.text().trimmed();
    return text.isEmpty() ? QStringLiteral("nieznany błąd bazy danych") : text;
}

// A value of a libpq keyword=value list in single quotes.
QString dostawcaWartoscLibpq(const QString& value)
{
    // Backslashes are doubled before quotes are escaped. The other way round, the backslash just
    // put before a quote would be doubled too and the quote would end the value early. The text
    // a'b\c becomes 'a\'b\\c'.
    QString v = value;
    v.replace(QLatin1Char('\\'), QStringLiteral("\\\\")).replace(QLatin1Char('\''), QStringLiteral("\\'"));
    return QLatin1Char('\'') + v + QLatin1Char('\'');
}

// Keeps no state: each method works on the connection or connection string it is given, which is
// why a single const object can serve the whole program. Bulk insert is not overridden, so
// WstawWsadem answers -1 here and the caller inserts the rows itself.
class TDostawcaSQLite final : public TDostawcaSQL {
public:
    QString Nazwa() const override { return QStringLiteral("QSQLITE"); }
    bool NaSerwerze() const override { return false; }
    QString TypKolumny(const TPoleSQL& f) const override
    {
        // SQLite takes these names as hints for how to store a value and does not enforce the
        // length in VARCHAR(40). The names still matter, because the catalogue returns them as
        // written and Kolumny passes them on.
        switch (f.Rodzaj) {
        case TRodzajPola::Tekst: return QStringLiteral("VARCHAR(%1)").arg(f.Rozmiar);
        case TRodzajPola::Memo: return QStringLiteral("TEXT");
        // SQLite accepts AUTOINCREMENT only on a column declared exactly INTEGER PRIMARY KEY, so
        // this type cannot be renamed like the others.
        case TRodzajPola::Licznik: return QStringLiteral("INTEGER PRIMARY KEY AUTOINCREMENT");
        case TRodzajPola::Integer: return QStringLiteral("INTEGER");
        case TRodzajPola::Boolean: return QStringLiteral("BIT");
        case TRodzajPola::Kwota: return QStringLiteral("MONEY");
        case TRodzajPola::Data: return QStringLiteral("DATETIME");
        case TRodzajPola::Float: return QStringLiteral("FLOAT");
        case TRodzajPola::Bajty: return QStringLiteral("VARBINARY(%1)").arg(f.Rozmiar);
        case TRodzajPola::Blob: return QStringLiteral("BLOB");
        }
        // The switch has no default, so a compiler with switch warnings on reports a kind that was
        // added without a type. Such a kind would end here with an empty type name.
        return QString();
    }
    void Ustaw(QSqlDatabase& db, const TConnectionString& cs, bool readOnly) const override
    {
        db.setDatabaseName(cs.Plik);
        // The timeout is in milliseconds: a statement waits up to 5 seconds for a lock held by
        // another process before it fails as locked. Connect options take effect when the
        // connection is opened, so this has to come before open. The parts are separated by
        // semicolons.
        QString options = QStringLiteral("QSQLITE_BUSY_TIMEOUT=5000");
        if (readOnly)
            options += QStringLiteral(";QSQLITE_OPEN_READONLY");
        db.setConnectOptions(options);
    }
    void PoOtwarciu(QSqlDatabase&) const override {}
    void PrzygotujTypy(QSqlDatabase&) const override {}
    void TrwaleZatwierdzenia(QSqlDatabase& db, bool trwale) const override
    {
        // the journal stays (a commit is still all or nothing); only the waits for the disk go
        QSqlQuery q(db);
        // The setting belongs to this connection and is not stored in the file. SQLite does not
        // let it change inside a transaction, so the switch has to be made between transactions.
        q.exec(trwale ? QStringLiteral("PRAGMA synchronous = FULL") : QStringLiteral("PRAGMA synchronous = OFF"));
    }
    bool Sprawdz(QSqlDatabase& db, QString& why) const override
    {
        QSqlQuery q(db);
        // An intact file gives one row with the text ok; otherwise the rows describe the damage.
        // The quick form leaves out the comparison of index contents with their tables, which
        // makes it faster than a full integrity check.
        if (q.exec(QStringLiteral("PRAGMA quick_check")) && q.next() && q.value(0).toString() == QLatin1String("ok"))
            return true;
        // Two kinds of failure meet here. If the statement itself failed, the driver has the
        // reason; if it ran and found damage, there is no driver error and the first row holds the
        // description.
        why = q.lastError().isValid() ? q.lastError().text() : q.value(0).toString();
        return false;
    }
    QStringList Indeksy(const QSqlDatabase& db, const QString& table) const override
    {
        // The table name is compared letter for letter, including case, so it has to be spelled as
        // it was when the table was created.
        return pierwszaKolumna(db, QStringLiteral("SELECT name FROM sqlite_master WHERE type = 'index' AND tbl_name = ?"), table);
    }
    QStringList KolumnyIndeksu(const QSqlDatabase& db, const QString& index) const override
    {
        return pierwszaKolumna(db, QStringLiteral("SELECT name FROM pragma_index_info(?) ORDER BY seqno"), index);
    }
    bool IndeksWlasny(const QString& name) const override
    {
        // SQLite gives this prefix to the indexes it creates for UNIQUE and PRIMARY KEY
        // constraints. They belong to the table and cannot be dropped on their own.
        return name.startsWith(QLatin1String("sqlite_autoindex_"), Qt::CaseInsensitive);
    }
    QList<TKolumnaKatalogu> Kolumny(const QSqlDatabase& db, const QString& table) const override
    {
        QList<TKolumnaKatalogu> out;
        QSqlQuery q(db);
        // The column notnull is quoted because NOTNULL is a keyword in SQLite. Its meaning is
        // turned round on the way out: 0 in the catalogue becomes true, the column may be null.
        q.prepare(QStringLiteral("SELECT name, type, \"notnull\" FROM pragma_table_info(?) ORDER BY cid"));
        q.addBindValue(table);
        if (q.exec())
            while (q.next())
                out << TKolumnaKatalogu{q.value(0).toString(), q.value(1).toString(), q.value(2).toInt() == 0};
        return out;
    }
    bool Kompaktuj(QSqlDatabase& db, QStringList& log) const override
    {
        QSqlQuery q(db);
        // VACUUM fails inside an open transaction, so the caller must have none. The first
        // statement that fails ends the run; the log then holds those that succeeded followed by
        // the failed one with its reason.
        for (const QString& s : {QStringLiteral("VACUUM"), QStringLiteral("ANALYZE"), QStringLiteral("REINDEX")}) {
            if (!q.exec(s)) {
                log << s + QStringLiteral(": ") + dostawcaBlad(q.lastError());
                return false;
            }
            log << s;
        }
        return true;
    }
    bool Kopia(const TConnectionString& cs, const QString& target, QString& error) const override
    {
        // Both handles start as null because the closing calls below run on every path, and
        // sqlite3_close does nothing with null. A handle whose open failed must be closed as well.
        sqlite3* from = nullptr;
        sqlite3* to = nullptr;
        bool ok = false;
        // The source is opened read-only and first. If that fails, && skips the second open and no
        // empty target file is created.
        if (sqlite3_open_v2(QFile::encodeName(cs.Plik).constData(), &from, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK &&
            sqlite3_open_v2(QFile::encodeName(target).constData(), &to, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr) == SQLITE_OK) {
            sqlite3_busy_timeout(from, 5000);
            if (sqlite3_backup* b = sqlite3_backup_init(to, "main", from, "main")) {
                int rc = SQLITE_OK;
                // A writer that keeps the file busy for long gets no copy today, not a hung end.
                int waits = 0;
                // Each step copies up to 256 pages and then lets go of the source, so others can
                // write between steps. A file of 10000 pages takes 40 steps: 39 copy 9984 pages
                // and the last copies 16 and returns SQLITE_DONE. Only busy or locked answers
                // count as waits; the count is not reset, so the 200th ends the copy after 200 *
                // 50 ms = 10 s of sleeping. Any other error ends the loop at once.
                do {
                    rc = sqlite3_backup_step(b, 256);
                    if (rc == SQLITE_BUSY || rc == SQLITE_LOCKED)
                        sqlite3_sleep(50);
                } while (rc == SQLITE_OK || ((rc == SQLITE_BUSY || rc == SQLITE_LOCKED) && ++waits < 200));
                // The backup object has to be finished on success and failure alike, before the
                // handles are closed, because a connection with an unfinished backup does not
                // close. The loop's own result decides success: only SQLITE_DONE means that every
                // page was copied.
                sqlite3_backup_finish(b);
                ok = rc == SQLITE_DONE;
            }
            if (!ok)
                error = QString::fromUtf8(sqlite3_errmsg(to));
        } else {
            error = QString::fromUtf8(sqlite3_errmsg(from ? from : to));
        }
        sqlite3_close(from);
        sqlite3_close(to);
        // A failed copy leaves no file at target, even one that was there before the call, so
        // callers should pass a new name.
        if (!ok)
            QFile::remove(target);
        return ok;
    }
    bool SprawdzKopie(const QString& source, QString& error) const override
    {
        const QString nazwa = QFileInfo(source).fileName();
        // Opened read-only, so the check cannot change the copy it judges. The tests go from cheap
        // to specific: the file opens, its structure is intact, it holds the expected table.
        TPolaczenieSQL c(source, true);
        if (!c.Otwarte()) {
            error = QStringLiteral("Plik bazy danych z kopii nie otwiera się: ") + nazwa + QLatin1Char(' ') + c.Blad();
            return false;
        }
        QString why;
        if (!Sprawdz(c.Baza(), why)) {
            error = QStringLiteral("Plik bazy danych z kopii jest uszkodzony: ") + nazwa + QLatin1Char(' ') + why;
            return false;
        }
        // An empty file opens as a valid database and passes the structure check. Looking for the
        // table dane is what tells the program's own data from any other SQLite file.
        if (!c.Baza().tables(QSql::Tables).contains(QStringLiteral("dane"), Qt::CaseInsensitive)) {
            error = QStringLiteral("Plik z kopii nie jest bazą danych programu: ") + nazwa;
            return false;
        }
        return true;
    }
    bool Odtworz(const TConnectionString& cs, const QString& source, QString& error) const override
    {
        const QFileInfo fi(cs.Plik);
        // A file that is missing or has no bytes counts as an empty database and needs no look
        // inside.
        if (fi.exists() && fi.size() > 0) {
            TPolaczenieSQL c(cs.Plik, true);
            if (!c.Baza().tables(QSql::Tables).isEmpty()) {
                error = QStringLiteral("Baza danych nie jest pusta, nie odtworzę w niej kopii: ") + cs.Plik;
                return false;
            }
        }
        return OdtworzZastepujac(cs, source, error);
    }
    bool OdtworzZastepujac(const TConnectionString& cs, const QString& source, QString& error) const override
    {
        // Written beside and renamed over: a failed copy leaves no half database.
        const QString temp = cs.Plik + QStringLiteral(".odtwarzana");
        // QFile::copy refuses to overwrite, so a file left by an interrupted attempt has to go
        // first or each later attempt would fail.
        QFile::remove(temp);
        if (!QFile::copy(source, temp)) {
            error = QStringLiteral("Nie można skopiować bazy danych do ") + cs.Plik;
            return false;
        }
        // The temporary file lies in the same directory, so the rename stays on one file system
        // and swaps the database in a single step. std::rename replaces an existing file on Linux,
        // where QFile::rename would refuse. A connection still open to the old file goes on seeing
        // the old content, so connections should be closed before and opened again after.
        if (std::rename(QFile::encodeName(temp).constData(), QFile::encodeName(cs.Plik).constData()) != 0) {
            QFile::remove(temp);
            error = QStringLiteral("Nie można zapisać bazy danych ") + cs.Plik;
            return false;
        }
        return true;
    }
    QString BladPolaczenia(const QSqlError& error, const TConnectionString& cs) const override
    {
        return cs.Plik + QStringLiteral(": ") + error.text();
    }
};

QString pgProgram(const QString& name)
{
    // A program found on the PATH wins. Otherwise the version directories are tried in descending
    // order of name, so of 14, 15 and 16 the 16 comes first; this suits pg_dump, which refuses a
    // server newer than itself. An empty result means not found, and callers report it.
    const QString inPath = QStandardPaths::findExecutable(name);
    if (!inPath.isEmpty())
        return inPath;
    QStringList versions = QDir(QStringLiteral("/usr/lib/postgresql")).entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name);
    for (auto it = versions.crbegin(); it != versions.crend(); ++it) {
        const QString p = QStringLiteral("/usr/lib/postgresql/") + *it + QStringLiteral("/bin/") + name;
        if (QFileInfo(p).isExecutable())
            return p;
    }
    return QString();
}

// The password goes to pg_dump and pg_restore in a password file only this user can read
// (removed with hasla): never an argument, which other users see in the process list.
bool pgSrodowisko(const TConnectionString& cs, QProcess& p, QTemporaryFile& hasla, QString& error)
{
    // Prepares the environment only; the caller starts the process afterwards. The password file
    // is deleted when hasla is destroyed, so hasla has to live until the process has ended.
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    if (!hasla.open()) {
        error = QStringLiteral("Nie można przygotować połączenia z serwerem bazy danych: ") + hasla.errorString();
        return false;
    }
    // libpq ignores a password file that the group or others can read, so without these rights the
    // login would fail for want of a password.
    hasla.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    QString haslo = cs.Haslo.isEmpty() ? HasloSerwera(cs) : cs.Haslo;
    // The line has five fields separated by colons, so a colon inside the password is escaped, and
    // the backslash before it for the same reason as in dostawcaWartoscLibpq. The password a:b\c
    // is written as a\:b\\c. The four stars match any host, port, database and user.
    haslo.replace(QLatin1Char('\\'), QStringLiteral("\\\\")).replace(QLatin1Char(':'), QStringLiteral("\\:"));
    hasla.write(QByteArrayLiteral("*:*:*:*:") + haslo.toUtf8() + '\n');
    // The file stays open here while the child process reads it by name, so the buffered line must
    // reach the file before the start.
    hasla.flush();
    // libpq prefers PGPASSWORD to a password file, so a value inherited from the user's
    // environment would override the password written above.
    env.remove(QStringLiteral("PGPASSWORD"));
    env.insert(QStringLiteral("PGPASSFILE"), hasla.fileName());
    env.insert(QStringLiteral("PGCONNECT_TIMEOUT"), QStringLiteral("10"));
    // With a CA file the server must show a certificate signed by it and issued for the host name
    // in use. Without one, SSL settings inherited from the environment stay as they are.
    if (!cs.PlikCA.isEmpty()) {
        env.insert(QStringLiteral("PGSSLMODE"), QStringLiteral("verify-full"));
        env.insert(QStringLiteral("PGSSLROOTCERT"), cs.PlikCA);
    }
    p.setProcessEnvironment(env);
    return true;
}

// pg_restore run on a dump alone (no server); its output kept in out, else thrown away.
bool pgRestoreBezSerwera(const QString& program, const QStringList& args, QByteArray* out)
{
    QProcess p;
    if (!out)
        p.setStandardOutputFile(QProcess::nullDevice());
    p.setStandardErrorFile(QProcess::nullDevice());
    p.start(program, args);
    // Blocks the calling thread, at most 10 seconds for the start and 30 * 60 * 1000 ms = 30
    // minutes for the run. A program that takes longer is killed and counts as failed.
    const bool finished = p.waitForStarted(10000) && p.waitForFinished(30 * 60 * 1000);
    if (!finished)
        p.kill();
    if (out)
        *out = p.readAllStandardOutput();
    return finished && p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0;
}

// Whether COPY's text form below writes a value of this kind (a null of no type included).
bool pgRodzajKopii(const QVariant& v)
{
    // Decides for the whole batch: WstawWsadem asks this for each value before it sends anything,
    // and one value of another kind, such as a byte array or a floating-point number, leaves all
    // rows to the caller. A kind added here needs a branch in pgWartoscKopii too, or it would be
    // written as null.
    switch (v.metaType().id()) {
    case QMetaType::QString:
    case QMetaType::Int:
    case QMetaType::LongLong:
    case QMetaType::Short:
    case QMetaType::UInt:
    case QMetaType::ULongLong:
    case QMetaType::UShort:
        return true;
    default:
        return !v.metaType().isValid() && v.isNull();
    }
}

// A value of a kind pgRodzajKopii takes in COPY's text form, appended to out. A null (as the
// driver takes it: also a null text) is \N; a text goes in UTF-8 with the backslash, tab, line
// feed and carriage return escaped, so no value can end its field or row.
void pgWartoscKopii(const QVariant& v, QByteArray& out)
{
    // 24 characters are enough, since the longest 64-bit number, -9223372036854775808, has 20.
    // std::to_chars writes no terminating zero and ignores the locale, so the length comes from
    // the returned pointer and no digit grouping can appear.
    const auto liczba = [&out](auto n) {
        char bufor[24];
        const auto wynik = std::to_chars(bufor, bufor + sizeof bufor, n);
        out.append(bufor, wynik.ptr - bufor);
    };
    switch (v.metaType().id()) {
    case QMetaType::QString: {
        const QString text = v.toString();
        // A null text and an empty one stay apart: null is written as \N, while an empty text adds
        // nothing and COPY reads the empty field as an empty string.
        if (v.isNull() || text.isNull()) {
            out += "\\N";
            return;
        }
        const QByteArray utf8 = text.toUtf8();
        const char* d = utf8.constData();
        const qsizetype n = utf8.size();
        qsizetype i = 0;
        // Comparing single bytes is enough in UTF-8, because the bytes of a multi-byte character
        // are all above 127 and cannot equal one of these four. For the text a, tab, b the scan
        // stops at 1, the a is appended whole, and the loop below writes \t and b.
        while (i < n && d[i] != '\\' && d[i] != '\t' && d[i] != '\n' && d[i] != '\r')
            ++i;
        // most texts have nothing to escape: appended whole
        out.append(d, i);
        for (; i < n; ++i) {
            switch (d[i]) {
            case '\\': out += "\\\\"; break;
            case '\t': out += "\\t"; break;
            case '\n': out += "\\n"; break;
            case '\r': out += "\\r"; break;
            default: out += d[i];
            }
        }
        return;
    }
    case QMetaType::Int:
    case QMetaType::LongLong:
    case QMetaType::Short:
        if (v.isNull())
            out += "\\N";
        else
            liczba(qlonglong(v.toLongLong()));
        return;
    case QMetaType::UInt:
    case QMetaType::ULongLong:
    case QMetaType::UShort:
        if (v.isNull())
            out += "\\N";
        else
            liczba(qulonglong(v.toULongLong()));
        return;
    default:
        out += "\\N";   // a QVariant() with no type
    }
}

// The result of the statement running on conn, read to its end; the first error's text.
QString pgWynik(const FunkcjePQ& pq, PGconn* conn, int* rows)
{
    // libpq accepts a new command only after PQgetResult has returned null, so the loop goes on
    // past an error instead of stopping at it. Each result has to be released with PQclear.
    QString error;
    while (PGresult* r = pq.PQgetResult(conn)) {
        const ExecStatusType status = pq.PQresultStatus(r);
        if (status == PGRES_COMMAND_OK) {
            // PQcmdTuples gives the count as text, so COPY of three rows yields "3" and rows
            // becomes 3. When the statement fails, rows keeps the value the caller put there.
            if (rows)
                *rows = std::atoi(pq.PQcmdTuples(r));
        } else if (error.isEmpty()) {
            // If the server gave no message, the name of the result status stands in, so that a
            // failure never returns as an empty text, which callers take for success.
            error = QString::fromUtf8(pq.PQresultErrorMessage(r)).simplified();
            if (error.isEmpty())
                error = QString::fromUtf8(pq.PQresStatus(status));
        }
        pq.PQclear(r);
    }
    return error;
}

class TDostawcaPostgreSQL final : public TDostawcaSQL {
public:
    QString Nazwa() const override { return QStringLiteral("QPSQL"); }
    bool NaSerwerze() const override { return true; }
    // The result has three meanings. With -1 nothing was sent and the caller inserts the rows
    // itself. With 0 and a text in error the server refused the batch and kept no row of it; a
    // surrounding transaction is then aborted until it is rolled back. Otherwise it is the number
    // of rows written, which is 0 without a text for an empty list.
    int WstawWsadem(QSqlDatabase& db, const QString& table, const QStringList& names, const QList<QVariantList>& rows,
                    QString* error) const override
    {
        // The driver's own connection, so that the rows go into the caller's transaction. Left
        // to the driver while one of its statements is still being read, and in any encoding
        // but the UTF-8 the texts are written in.
        const QVariant handle = db.driver() ? db.driver()->handle() : QVariant();
        // Qt names the handle's type after libpq's struct (pg_conn*), older releases after its typedef.
        if (!handle.isValid() || (qstrcmp(handle.typeName(), "pg_conn*") != 0 && qstrcmp(handle.typeName(), "PGconn*") != 0))
            return -1;
        // Without libpq (the driver would not have connected either) the caller inserts the rows.
        const FunkcjePQ* funkcje = BibliotekaPQ();
        if (!funkcje)
            return -1;
        const FunkcjePQ& pq = *funkcje;
        // The variant holds a PGconn pointer, so its data is the address of that pointer and one
        // dereference gives the connection. It still belongs to the driver and must not be closed
        // here.
        PGconn* conn = *static_cast<PGconn* const*>(handle.constData());
        if (!conn || pq.PQstatus(conn) != CONNECTION_OK || pq.PQtransactionStatus(conn) == PQTRANS_ACTIVE ||
            qstrcmp(pq.pg_encoding_to_char(pq.PQclientEncoding(conn)), "UTF8") != 0)
            return -1;
        // A value of a kind COPY is not written with here leaves the rows to the caller, before
        // anything is sent.
        for (const QVariantList& row : rows)
            for (const QVariant& v : row)
                if (!pgRodzajKopii(v))
                    return -1;
        // The column list fixes the order of the fields, so each row must hold its values in the
        // order of names, and as many of them.
        QStringList cols;
        for (const QString& n : names)
            cols << SqlNazwa(n);
        const QByteArray sql = (QStringLiteral("COPY ") + SqlNazwa(table) + QStringLiteral(" (") + cols.join(QStringLiteral(", ")) +
                                QStringLiteral(") FROM STDIN"))
                                   .toUtf8();
        // PQexec returns as soon as the server is ready to take rows. Any other status means that
        // COPY did not start, for example because a table or column is missing, and no row is
        // sent.
        PGresult* start = pq.PQexec(conn, sql.constData());
        const bool copying = pq.PQresultStatus(start) == PGRES_COPY_IN;
        QString reason = copying ? QString() : QString::fromUtf8(pq.PQresultErrorMessage(start)).simplified();
        pq.PQclear(start);
        int written = 0;
        if (copying) {
            // The rows go out as they are written, a piece at a time through one buffer: a large
            // save never holds all of its text at once.
            constexpr qsizetype kawalek = qsizetype(1) << 16;
            QByteArray data;
            // The extra 4096 bytes leave room for the row that crosses the 65536 limit, so with
            // rows of ordinary length the buffer is allocated once. A longer row just makes it
            // grow.
            data.reserve(kawalek + 4096);
            bool sent = true;
            const auto wyslij = [&] {
                sent = pq.PQputCopyData(conn, data.constData(), int(data.size())) == 1;
                // Emptying with resize(0) keeps the reserved memory for the next piece.
                data.resize(0);
            };
            for (qsizetype r = 0; r < rows.size() && sent; ++r) {
                const QVariantList& row = rows[r];
                for (qsizetype i = 0; i < row.size(); ++i) {
                    if (i)
                        data += '\t';
                    pgWartoscKopii(row[i], data);
                }
                data += '\n';
                // The size is looked at only after a full row. With rows of 100 bytes the 656th
                // brings the buffer to 65600 and triggers the send; what is left after the last
                // row goes out below the loop.
                if (data.size() >= kawalek)
                    wyslij();
            }
            if (sent && !data.isEmpty())
                wyslij();
            // A failed send ends the COPY with an error: the server then keeps none of its rows.
            if (!sent)
                reason = QString::fromUtf8(pq.PQerrorMessage(conn)).simplified();
            // A null message ends the COPY normally; a text makes the server fail it on purpose.
            // The call is needed in both cases, because without it the connection stays in copy
            // mode and takes no other command.
            if (pq.PQputCopyEnd(conn, sent ? nullptr : "przerwano wysyłanie wierszy") != 1 && reason.isEmpty())
                reason = QString::fromUtf8(pq.PQerrorMessage(conn)).simplified();
            // Only this result tells whether the server accepted the rows: a broken constraint or
            // a bad value can show up here although every send succeeded. A reason noted earlier
            // is kept, since it is nearer to the cause.
            const QString result = pgWynik(pq, conn, &written);
            if (reason.isEmpty())
                reason = result;
        } else {
            pgWynik(pq, conn, nullptr);
        }
        if (!reason.isEmpty()) {
            if (error)
                *error = reason;
            return 0;
        }
        return written;
    }
    QString TypKolumny(const TPoleSQL& f) const override
    {
        // Money stays a count of ten-thousandths, dates stay ISO texts and flags 1/0, so a
        // row reads back the same from either provider. Named domains keep the kind visible
        // in the catalogue (the XML rowset and the structure report read it).
        switch (f.Rodzaj) {
        case TRodzajPola::Tekst: return QStringLiteral("VARCHAR(%1)").arg(f.Rozmiar);
        case TRodzajPola::Memo: return QStringLiteral("TEXT");
        // BY DEFAULT lets an insert bring its own number, which rows copied from another database
        // need. Such an insert does not advance the counter behind the column.
        case TRodzajPola::Licznik: return QStringLiteral("BIGINT GENERATED BY DEFAULT AS IDENTITY PRIMARY KEY");
        case TRodzajPola::Integer: return QStringLiteral("INTEGER");
        // The three wox_ names are domains, not built-in types, so CREATE TABLE fails with them
        // until PrzygotujTypy has run in the same schema.
        case TRodzajPola::Boolean: return QStringLiteral("wox_flaga");
        case TRodzajPola::Kwota: return QStringLiteral("wox_kwota");
        case TRodzajPola::Data: return QStringLiteral("wox_data");
        case TRodzajPola::Float: return QStringLiteral("DOUBLE PRECISION");
        case TRodzajPola::Bajty:
        case TRodzajPola::Blob: return QStringLiteral("BYTEA");
        }
        return QString();
    }
    void Ustaw(QSqlDatabase& db, const TConnectionString& cs, bool readOnly) const override
    {
        db.setHostName(cs.Host);
        // Without a port in the connection string the driver keeps its default.
        if (cs.Port > 0)
            db.setPort(cs.Port);
        db.setDatabaseName(cs.Baza);
        db.setUserName(cs.Uzytkownik);
        db.setPassword(cs.Haslo.isEmpty() ? HasloSerwera(cs) : cs.Haslo);
        // The time limit is 5 seconds for making the connection, not for statements. The encoding
        // is not only for show: WstawWsadem refuses to use COPY on a connection whose client
        // encoding is not UTF8.
        QStringList options{QStringLiteral("connect_timeout=5"), QStringLiteral("application_name=woxvelto"),
                            QStringLiteral("client_encoding=UTF8")};
        if (!cs.PlikCA.isEmpty())
            options << QStringLiteral("sslmode=verify-full") << QStringLiteral("sslrootcert=") + dostawcaWartoscLibpq(cs.PlikCA);
        // The value contains a space and so needs the quotes. The server then rejects writes with
        // an error about a read-only transaction, which BladSQLPoPolsku has a text for.
        if (readOnly)
            options << QStringLiteral("options=") + dostawcaWartoscLibpq(QStringLiteral("-c default_transaction_read_only=on"));
        db.setConnectOptions(options.join(QLatin1Char(';')));
    }
    void PrzygotujTypy(QSqlDatabase& db) const override
    {
        // The base types follow from the stored form. An amount of 12.34 is the whole number
        // 123400, which needs BIGINT for large sums; a date and time in ISO form,
        // YYYY-MM-DDThh:mm:ss, is exactly 19 characters; a flag is 1 or 0.
        const struct {
            const char* name;
            const char* base;
        } domains[] = {{"wox_flaga", "SMALLINT"}, {"wox_kwota", "BIGINT"}, {"wox_data", "VARCHAR(19)"}};
        for (const auto& d : domains) {
            QSqlQuery q(db);
            // PostgreSQL has no IF NOT EXISTS for domains, hence the look into the catalogue. It
            // is limited to the current schema because a domain of the same name in another schema
            // does not help tables created here.
            q.prepare(QStringLiteral("SELECT 1 FROM pg_type t JOIN pg_namespace n ON n.oid = t.typnamespace "
                                     "WHERE t.typname = ? AND n.nspname = current_schema()"));
            q.addBindValue(QLatin1String(d.name));
            if (q.exec() && q.next())
                continue;
            q.exec(QStringLiteral("CREATE DOMAIN %1 AS %2").arg(QLatin1String(d.name), QLatin1String(d.base)));
        }
    }
    void PoOtwarciu(QSqlDatabase& db) const override
    {
        // A row lock held by another workstation is waited for as long as SQLite waits for
        // its file; standard strings so that '\' in a literal is an ordinary character.
        QSqlQuery q(db);
        // A number without a unit is milliseconds, so this equals the 5 seconds of the SQLite busy
        // timeout. Both settings last as long as the session and have to be made again on each new
        // connection.
        q.exec(QStringLiteral("SET lock_timeout = 5000"));
        q.exec(QStringLiteral("SET standard_conforming_strings = on"));
    }
    bool Sprawdz(QSqlDatabase& db, QString& why) const override
    {
        QSqlQuery q(db);
        // Shows only that the server answers. Unlike the SQLite version it does not look for
        // damage in the data.
        if (q.exec(QStringLiteral("SELECT 1")) && q.next())
            return true;
        why = dostawcaBlad(q.lastError());
        return false;
    }
    QStringList Indeksy(const QSqlDatabase& db, const QString& table) const override
    {
        // The table name is turned to lower case, so the lookup finds tables whose name in the
        // catalogue is lower case. The index names come back as the catalogue has them and can go
        // to KolumnyIndeksu unchanged, which compares them exactly.
        return pierwszaKolumna(db, QStringLiteral("SELECT indexname FROM pg_indexes WHERE schemaname = current_schema() AND tablename = ? "
                                 "ORDER BY indexname"), table.toLower());
    }
    QStringList KolumnyIndeksu(const QSqlDatabase& db, const QString& index) const override
    {
        // indkey lists the column numbers in index order, and WITH ORDINALITY keeps that position
        // for the sort. For an index on columns 3 and 1 the result names column 3 first. An
        // expression in an index has the number 0, matches no column and is left out.
        return pierwszaKolumna(db, QStringLiteral("SELECT a.attname FROM pg_class i JOIN pg_index x ON x.indexrelid = i.oid "
                                 "JOIN pg_namespace n ON n.oid = i.relnamespace "
                                 "JOIN LATERAL unnest(x.indkey) WITH ORDINALITY AS k(attnum, pos) ON true "
                                 "JOIN pg_attribute a ON a.attrelid = x.indrelid AND a.attnum = k.attnum "
                                 "WHERE i.relname = ? AND n.nspname = current_schema() ORDER BY k.pos"), index);
    }
    // PostgreSQL forms the name of a primary key index from the table name and this ending. The
    // test looks at the name alone, so another index named that way counts as well.
    bool IndeksWlasny(const QString& name) const override { return name.endsWith(QLatin1String("_pkey")); }
    QList<TKolumnaKatalogu> Kolumny(const QSqlDatabase& db, const QString& table) const override
    {
        QList<TKolumnaKatalogu> out;
        QSqlQuery q(db);
        q.prepare(QStringLiteral("SELECT column_name, data_type, character_maximum_length, is_nullable, domain_name "
                                 "FROM information_schema.columns "
                                 "WHERE table_schema = current_schema() AND table_name = ? ORDER BY ordinal_position"));
        q.addBindValue(table.toLower());
        if (q.exec())
            while (q.next()) {
                // The domains name the kind as the file database declares it.
                const QString domain = q.value(4).toString();
                // The length is added first, giving for example character varying(40). The domain
                // test comes after it and replaces the whole text, so a wox_data column reads
                // DATETIME with no length behind it. Reports and comparisons thus see the type
                // names that the SQLite provider uses.
                QString type = q.value(1).toString();
                if (!q.value(2).isNull())
                    type += QStringLiteral("(%1)").arg(q.value(2).toInt());
                if (domain == QLatin1String("wox_kwota"))
                    type = QStringLiteral("MONEY");
                else if (domain == QLatin1String("wox_data"))
                    type = QStringLiteral("DATETIME");
                else if (domain == QLatin1String("wox_flaga"))
                    type = QStringLiteral("BIT");
                out << TKolumnaKatalogu{q.value(0).toString(), type, q.value(3).toString() == QLatin1String("YES")};
            }
        return out;
    }
    bool Kompaktuj(QSqlDatabase& db, QStringList& log) const override
    {
        QSqlQuery q(db);
        // The server refuses VACUUM inside a transaction. The FULL form rewrites each table under
        // an exclusive lock, so other users wait meanwhile and the disk needs room for a second
        // copy of the table being rewritten.
        if (!q.exec(QStringLiteral("VACUUM (FULL, ANALYZE)"))) {
            log << QStringLiteral("VACUUM (FULL, ANALYZE): ") + dostawcaBlad(q.lastError());
            return false;
        }
        log << QStringLiteral("VACUUM (FULL, ANALYZE)");
        for (const QString& table : db.tables(QSql::Tables)) {
            // Table names come from the catalogue; a name cannot be bound.
            const QString s = QStringLiteral("REINDEX TABLE ") + SqlNazwa(table);
            if (!q.exec(s)) {
                log << s + QStringLiteral(": ") + dostawcaBlad(q.lastError());
                return false;
            }
            log << s;
        }
        return true;
    }
    bool Kopia(const TConnectionString& cs, const QString& target, QString& error) const override
    {
        const QString program = pgProgram(QStringLiteral("pg_dump"));
        if (program.isEmpty()) {
            error = QStringLiteral("Brak programu pg_dump: kopii bazy danych z serwera nie wykonano.");
            return false;
        }
        QProcess p;
        QTemporaryFile hasla(QDir::tempPath() + QStringLiteral("/woxpg-XXXXXX"));
        if (!pgSrodowisko(cs, p, hasla, error))
            return false;
        p.setProcessChannelMode(QProcess::MergedChannels);
        // With --no-password a missing or wrong password ends the program at once instead of
        // asking for one, which would block here until the time limit. The custom format is what
        // pg_restore reads; SprawdzKopie tests for its first bytes.
        QStringList args{QStringLiteral("--format=custom"), QStringLiteral("--no-password"), QStringLiteral("--host"), cs.Host,
                         QStringLiteral("--username"), cs.Uzytkownik, QStringLiteral("--file"), target};
        if (cs.Port > 0)
            args << QStringLiteral("--port") << QString::number(cs.Port);
        args << QStringLiteral("--dbname") << cs.Baza;
        p.start(program, args);
        const bool finished = p.waitForStarted(10000) && p.waitForFinished(30 * 60 * 1000);
        const QString output = QString::fromLocal8Bit(p.readAll()).trimmed();
        // All five conditions are needed: in time, no crash, exit code 0, and a file that exists
        // and is not empty, since size() is 0 for a missing one too. The standard output and error
        // were merged, so output holds the program's own explanation; if it never started, the
        // text of QProcess is used.
        if (!finished || p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0 || QFileInfo(target).size() <= 0) {
            if (!finished)
                p.kill();
            error = QStringLiteral("pg_dump nie wykonał kopii bazy danych: ") + (output.isEmpty() ? p.errorString() : output);
            QFile::remove(target);
            return false;
        }
        return true;
    }
    bool SprawdzKopie(const QString& source, QString& error) const override
    {
        const QString nazwa = QFileInfo(source).fileName();
        {
            // The five letters open every dump in the custom format, so a wrong file is turned
            // away without running a program. The block closes the file before pg_restore opens
            // it.
            QFile f(source);
            if (!f.open(QIODevice::ReadOnly) || f.read(5) != QByteArrayLiteral("PGDMP")) {
                error = QStringLiteral("Zrzut bazy danych w kopii jest uszkodzony: ") + nazwa;
                return false;
            }
        }
        const QString program = pgProgram(QStringLiteral("pg_restore"));
        if (program.isEmpty()) {
            error = QStringLiteral("Brak programu pg_restore: zrzutu bazy danych z kopii nie sprawdzono.");
            return false;
        }
        // no server is asked: the list of the dump's contents, then every row read to the end
        // into nowhere, which a cut or damaged dump does not survive
        QByteArray lista;
        if (!pgRestoreBezSerwera(program, {QStringLiteral("--list"), source}, &lista) ||
            !pgRestoreBezSerwera(program, {QStringLiteral("--file=") + QProcess::nullDevice(), source}, nullptr)) {
            error = QStringLiteral("Zrzut bazy danych w kopii jest uszkodzony: ") + nazwa;
            return false;
        }
        // a line of the list: "215; 1259 16385 TABLE public dane wox"
        static const QRegularExpression tabelaDane(QStringLiteral("^\\d+; \\d+ \\d+ TABLE \\S+ dane "),
                                                   QRegularExpression::MultilineOption);
        // The name must be exactly dane with a space on either side, so a table called dane_x does
        // not pass. Nor does a line with TABLE DATA public dane, because the pattern allows only
        // one word between TABLE and dane.
        if (!tabelaDane.match(QString::fromUtf8(lista)).hasMatch()) {
            error = QStringLiteral("Zrzut z kopii nie jest bazą danych programu: ") + nazwa;
            return false;
        }
        return true;
    }
    bool Odtworz(const TConnectionString& cs, const QString& source, QString& error) const override
    {
        {
            // The block ends before pg_restore starts, so the connection object used for the check
            // is gone by then. Any table at all stops the restore; replacing existing data is left
            // to OdtworzZastepujac.
            TConnectionString check = cs;
            TPolaczenieSQL c(check);
            if (!c.Otwarte()) {
                error = c.Blad();
                return false;
            }
            if (!c.Baza().tables(QSql::Tables).isEmpty()) {
                error = QStringLiteral("Baza danych %1 na serwerze %2 nie jest pusta, nie odtworzę w niej kopii.").arg(cs.Baza, cs.Host);
                return false;
            }
        }
        // one transaction: a dump that fails halfway leaves the database empty for another try
        return pgRestore(cs, source, {QStringLiteral("--single-transaction")}, error);
    }
    bool OdtworzZastepujac(const TConnectionString& cs, const QString& source, QString& error) const override
    {
        // the tables go and come back inside one transaction: a failed restore rolls back whole
        return pgRestore(cs, source, {QStringLiteral("--clean"), QStringLiteral("--if-exists"), QStringLiteral("--single-transaction")}, error);
    }
    // Common end of both ways to restore; extra decides whether existing objects are dropped
    // first.
    bool pgRestore(const TConnectionString& cs, const QString& source, const QStringList& extra, QString& error) const
    {
        const QString program = pgProgram(QStringLiteral("pg_restore"));
        if (program.isEmpty()) {
            error = QStringLiteral("Brak programu pg_restore: bazy danych na serwerze nie odtworzono.");
            return false;
        }
        QProcess p;
        QTemporaryFile hasla(QDir::tempPath() + QStringLiteral("/woxpg-XXXXXX"));
        if (!pgSrodowisko(cs, p, hasla, error))
            return false;
        p.setProcessChannelMode(QProcess::MergedChannels);
        // With --no-owner the restored objects belong to the user who connects, so the roles of
        // the original server need not exist here. With --exit-on-error the first failing
        // statement ends the run, where pg_restore would otherwise carry on and count the errors.
        QStringList args{QStringLiteral("--no-password"), QStringLiteral("--no-owner"), QStringLiteral("--exit-on-error"),
                         QStringLiteral("--host"), cs.Host, QStringLiteral("--username"), cs.Uzytkownik};
        args << extra;
        if (cs.Port > 0)
            args << QStringLiteral("--port") << QString::number(cs.Port);
        // The dump comes last and without an option name, since pg_restore takes the free argument
        // as its input file.
        args << QStringLiteral("--dbname") << cs.Baza << source;
        p.start(program, args);
        const bool finished = p.waitForStarted(10000) && p.waitForFinished(30 * 60 * 1000);
        const QString output = QString::fromLocal8Bit(p.readAll()).trimmed();
        if (!finished || p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0) {
            if (!finished)
                p.kill();
            error = QStringLiteral("pg_restore nie odtworzył bazy danych: ") + (output.isEmpty() ? p.errorString() : output);
            return false;
        }
        return true;
    }
    QString BladPolaczenia(const QSqlError& error, const TConnectionString& cs) const override
    {
        const QString text = error.text();
        // Case is ignored, and Polish wordings stand beside the English ones because libpq may
        // report in the language of the system.
        const auto has = [&](const char* s) { return text.contains(QLatin1String(s), Qt::CaseInsensitive); };
        const QString serwer = cs.Host + (cs.Port > 0 ? QStringLiteral(":%1").arg(cs.Port) : QString());
        // The order matters, for libpq can put the same opening about the connection before quite
        // different causes. The precise causes, password, database and certificate, are tested
        // first and the unreachable server after them. A message that fits none is quoted in full
        // at the end.
        if (has("password authentication failed") || has("no password supplied") || has("uwierzytelnienie hasłem"))
            return QStringLiteral("Serwer bazy danych %1 odrzucił hasło użytkownika %2. Sprawdź nazwę użytkownika i hasło.")
                .arg(serwer, cs.Uzytkownik);
        if ((has("database") && has("does not exist")) || (has("baza danych") && has("nie istnieje")))
            return QStringLiteral("Na serwerze %1 nie ma bazy danych %2. Sprawdź jej nazwę albo poproś administratora o jej utworzenie.")
                .arg(serwer, cs.Baza);
        if (has("certificate") || has("SSL") || has("certyfikat"))
            return QStringLiteral("Nie udało się bezpiecznie połączyć z serwerem bazy danych %1: certyfikat serwera nie został potwierdzony (%2).")
                .arg(serwer, text.trimmed());
        if (has("could not connect") || has("connection refused") || has("could not translate host name") || has("timeout expired") ||
            has("no route to host") || has("Network is unreachable") || has("nie można połączyć"))
            return QStringLiteral("Nie można połączyć się z serwerem bazy danych %1. Sprawdź adres serwera, port i połączenie sieciowe.")
                .arg(serwer);
        return QStringLiteral("Połączenie z bazą danych %1 na serwerze %2 nie jest możliwe: %3").arg(cs.Baza, serwer, text.trimmed());
    }
};

QString dostawcaKluczHasla(const TConnectionString& cs)
{
    // Identifies a login, not a connection string: host case is ignored, and a missing port equals
    // 5432. User wox on host SERWER with port 0 and database firma gives wox@serwer:5432/firma.
    // User and database keep their case, because the server can tell such names apart.
    return QStringLiteral("%1@%2:%3/%4").arg(cs.Uzytkownik, cs.Host.toLower()).arg(cs.Port > 0 ? cs.Port : 5432).arg(cs.Baza);
}

} // namespace

int TDostawcaSQL::WstawWsadem(QSqlDatabase&, const QString&, const QStringList&, const QList<QVariantList>&, QString*) const
{
    // The default for a provider without a bulk path: -1 tells the caller that nothing was sent
    // and that it has to insert the rows itself.
    return -1;
}

// Does nothing unless a provider overrides it, so callers can ask for faster commits without
// testing which database they are on. Of the two providers here only SQLite reacts.
void TDostawcaSQL::TrwaleZatwierdzenia(QSqlDatabase&, bool) const {}

const TDostawcaSQL& TDostawcaSQL::SQLite()
{
    // Created at the first call, which C++ makes safe between threads, and kept until the program
    // ends. Callers may hold the reference but do not own the object.
    static const TDostawcaSQLite d;
    return d;
}

const TDostawcaSQL& TDostawcaSQL::PostgreSQL()
{
    static const TDostawcaPostgreSQL d;
    return d;
}

const TDostawcaSQL* TDostawcaSQL::WgNazwy(const QString& provider)
{
    // An empty name means SQLite, so connection strings that name no provider open a file. An
    // unknown name gives nullptr instead of a guess, and the caller has to test for it.
    if (provider.isEmpty() || provider.compare(QLatin1String("QSQLITE"), Qt::CaseInsensitive) == 0)
        return &SQLite();
    if (provider.compare(QLatin1String("QPSQL"), Qt::CaseInsensitive) == 0)
        return &PostgreSQL();
    return nullptr;
}

const TDostawcaSQL& TDostawcaSQL::Dla(const QSqlDatabase& db)
{
    // Always gives a provider: any driver other than QPSQL, an invalid connection included, is
    // treated as SQLite.
    return db.driverName() == QLatin1String("QPSQL") ? PostgreSQL() : SQLite();
}

QString SqlNazwa(const QString& identifier)
{
    QString v = identifier;
    // A quote inside the name is doubled, so a"b becomes "a""b" and cannot end the name early.
    // PostgreSQL takes a quoted name literally, including its case, so the spelling has to match
    // the catalogue.
    v.replace(QLatin1Char('"'), QStringLiteral("\"\""));
    return QLatin1Char('"') + v + QLatin1Char('"');
}

QString SqlUpsertText(const QString& table, const QString& key, const QStringList& names)
{
    // For table dane, key id and names id, nazwa the text is INSERT INTO "dane" ("id", "nazwa")
    // VALUES (?, ?) ON CONFLICT ("id") DO UPDATE SET "nazwa" = excluded."nazwa". Values are bound
    // in the order of names. The key needs a unique index or both databases reject the statement.
    // If the key is the only column there is nothing to update, and an existing row stays as it
    // is.
    QStringList cols, marks, sets;
    for (const QString& n : names) {
        cols << SqlNazwa(n);
        marks << QStringLiteral("?");
        if (n != key)
            sets << SqlNazwa(n) + QStringLiteral(" = excluded.") + SqlNazwa(n);
    }
    return QStringLiteral("INSERT INTO ") + SqlNazwa(table) + QStringLiteral(" (") + cols.join(QStringLiteral(", ")) +
           QStringLiteral(") VALUES (") + marks.join(QStringLiteral(", ")) + QStringLiteral(") ON CONFLICT (") + SqlNazwa(key) +
           (sets.isEmpty() ? QStringLiteral(") DO NOTHING") : QStringLiteral(") DO UPDATE SET ") + sets.join(QStringLiteral(", ")));
}

bool ZapiszHasloSerwera(const TConnectionString& cs, const QString& password)
{
    const QString sealed = platform::Secrets::seal(password);
    // An empty result for a password that is not empty means that sealing failed. Stopping here
    // keeps a password saved earlier from being overwritten with nothing.
    if (!password.isEmpty() && sealed.isEmpty())
        return false;
    TwoxReg reg(dostawcaKluczHasel);
    reg.SetString(dostawcaKluczHasla(cs), sealed);
    // The value is read back and compared, so true means that it can be found again under this key
    // and not merely that a write was tried.
    return reg.GetString(dostawcaKluczHasla(cs)) == sealed;
}

QString HasloSerwera(const TConnectionString& cs)
{
    // Empty for no saved password and also for one that can no longer be unsealed; to the caller
    // both mean that the password has to be entered again.
    const QString sealed = TwoxReg(dostawcaKluczHasel).GetString(dostawcaKluczHasla(cs));
    if (sealed.isEmpty())
        return QString();
    return platform::Secrets::unseal(sealed).value_or(QString());
}

void UsunHasloSerwera(const TConnectionString& cs)
{
    // The entry is found through user, host, port and database, so these must be the ones it was
    // saved with.
    TwoxReg reg(dostawcaKluczHasel);
    reg.DeleteEmpty = true;
    reg.SetString(dostawcaKluczHasla(cs), QString());
}

QString SerwerConnectionString(const QString& host, int port, const QString& database, const QString& user, const QString& caFile)
{
    // Holds no password: connecting later finds none in the string and asks HasloSerwera. A
    // missing port is written as 5432, the value dostawcaKluczHasla also assumes, so the text
    // leads to the same saved password.
    QString text = QStringLiteral("Provider=QPSQL;Host=") + host.trimmed() + QStringLiteral(";Port=") +
                   QString::number(port > 0 ? port : 5432) + QStringLiteral(";Database=") + database.trimmed() +
                   QStringLiteral(";User ID=") + user.trimmed() + QLatin1Char(';');
    if (!caFile.isEmpty())
        text += QStringLiteral("SSL CA=") + caFile + QLatin1Char(';');
    return text;
}

bool TestPolaczenia(const TConnectionString& cs, QString& why)
{
    // The tests that need no connection come first, so that a wrong provider name, an empty field
    // or a missing driver gets its own message instead of a general failure to connect. Why is
    // filled only when the answer is false.
    const TDostawcaSQL* d = TDostawcaSQL::WgNazwy(cs.Provider);
    if (!d) {
        why = QStringLiteral("Nieobsługiwany dostawca bazy danych: ") + cs.Provider;
        return false;
    }
    if (d->NaSerwerze() && (cs.Host.isEmpty() || cs.Baza.isEmpty() || cs.Uzytkownik.isEmpty())) {
        why = QStringLiteral("Podaj adres serwera, nazwę bazy danych i użytkownika.");
        return false;
    }
    if (!QSqlDatabase::isDriverAvailable(d->Nazwa())) {
        why = QStringLiteral("Brak sterownika bazy danych %1 (pakiet libqt6sql6-psql).").arg(d->Nazwa());
        return false;
    }
    TPolaczenieSQL c(cs);
    if (c.Otwarte())
        return true;
    why = c.Blad();
    return false;
}

// ---- Errors ----

namespace {

// Texts of libpq and of the server when the connection is gone or cannot be made (the client
// library's own texts carry no SQLSTATE).
const char* const dostawcaUtrataPolaczenia[] = {
    "server closed the connection unexpectedly",
    "no connection to the server",
    "terminating connection",
    "could not connect to server",
    "connection to server",
    "connection refused",
    "the database system is starting up",
    "the database system is shutting down",
    "the database system is in recovery mode",
    "the database system is not yet accepting connections",
    "could not receive data from server",
    "could not send data to server",
    "SSL SYSCALL error",
    "server conn crashed",
    "connection not open",
    "Połączenie z serwerem",
};

} // namespace

// Tells a lost or impossible connection from a statement that the database refused. Codes are
// tried first because they do not depend on language; the list of texts comes last, for errors
// that arrive without a telling code.
bool BladPolaczeniaSQL(const QSqlError& error)
{
    // Class 08 is a connection exception; 57P01-57P03 a server that is going or coming back.
    const QString code = error.nativeErrorCode();
    // SQLite's driver files a statement that failed to step ("LIKE or GLOB pattern too
    // complex") as a connection error too, with SQLite's own numeric code.
    if (error.type() == QSqlError::ConnectionError && (code.isEmpty() || code.startsWith(QLatin1String("08"))))
        return true;
    if (code.startsWith(QLatin1String("08")) || code == QLatin1String("57P01") || code == QLatin1String("57P02") ||
        code == QLatin1String("57P03"))
        return true;
    // Both texts are searched, because the words that give away a lost connection may stand in the
    // server's part or in the driver's. One known fragment anywhere in them is enough.
    const QString text = error.databaseText() + QLatin1Char(' ') + error.driverText();
    for (const char* t : dostawcaUtrataPolaczenia)
        if (text.contains(QLatin1String(t), Qt::CaseInsensitive))
            return true;
    return false;
}

QString BladSQLPoPolsku(const QString& driverText)
{
    struct Wzor {
        // A text with %1 takes the first captured group of its pattern, so such a pattern needs a
        // capturing group. Parts that are only there to be matched use (?:...) and do not count.
        const char* wzorzec;
        const char* tekst;
    };
    // SQLite's texts first, then the server's (lc_messages=C or the client's English).
    static const Wzor wzory[] = {
        {R"re(no such table: ([^\s]+))re", "Nie ma tabeli %1."},
        {R"re(relation "([^"]+)" does not exist)re", "Nie ma tabeli %1."},
        {R"re(no such column: ([^\s]+))re", "Nie ma kolumny %1."},
        {R"re(column "([^"]+)"(?: of relation "[^"]+")? does not exist)re", "Nie ma kolumny %1."},
        {R"re(near "([^"]*)": syntax error)re", "Błąd składni przy \"%1\"."},
        {R"re(syntax error at or near "([^"]*)")re", "Błąd składni przy \"%1\"."},
        {R"re(syntax error at end of input|incomplete input)re", "Polecenie jest niekompletne."},
        {R"re(table ([^\s]+) already exists)re", "Tabela %1 już istnieje."},
        {R"re(relation "([^"]+)" already exists)re", "Tabela %1 już istnieje."},
        {R"re(UNIQUE constraint failed: ([^\s]+))re", "Wartość %1 już istnieje (musi być jedyna)."},
        {R"re(duplicate key value violates unique constraint "([^"]+)")re", "Wartość już istnieje (musi być jedyna): %1."},
        {R"re(NOT NULL constraint failed: ([^\s]+))re", "Kolumna %1 musi mieć wartość."},
        {R"re(null value in column "([^"]+)")re", "Kolumna %1 musi mieć wartość."},
        {R"re(value too long for type character varying\((\d+)\))re", "Tekst jest za długi dla kolumny (najwyżej %1 znaków)."},
        {R"re(LIKE or GLOB pattern too complex)re", "Wzorzec wyszukiwania jest za długi."},
        {R"re(attempt to write a readonly database|read-only transaction)re", "Baza danych jest tylko do odczytu."},
        {R"re(database is locked|database table is locked|could not obtain lock|lock timeout|deadlock detected)re",
         "Baza danych jest zablokowana przez inny proces."},
        {R"re(database or disk is full|could not extend file|No space left on device)re", "Na dysku bazy danych zabrakło miejsca."},
        {R"re(database disk image is malformed|file is not a database)re", "Plik bazy danych jest uszkodzony."},
        {R"re(disk I/O error)re", "Błąd odczytu lub zapisu pliku bazy danych na dysku."},
        {R"re(string or blob too big)re", "Wartość jest za duża dla bazy danych."},
        {R"re(canceling statement|interrupted)re", "Polecenie zostało przerwane."},
        {R"re(Unable to execute multiple statements at a time|cannot insert multiple commands into a prepared statement)re",
         "Można wykonać tylko jedno polecenie SQL naraz."},
        {R"re(password authentication failed)re", "Serwer bazy danych odrzucił hasło."},
    };
    // The table is tried from the top and the first match decides, so an entry placed higher takes
    // precedence when a message fits several.
    for (const Wzor& w : wzory) {
        const QRegularExpression re(QString::fromUtf8(w.wzorzec), QRegularExpression::CaseInsensitiveOption);
        const QRegularExpressionMatch m = re.match(driverText);
        if (m.hasMatch()) {
            const QString t = QString::fromUtf8(w.tekst);
            // Patterns without a group report 0 as the last captured index, and their text is
            // returned as it stands. For no such table: dane the group holds dane and the result
            // is Nie ma tabeli dane.
            return m.lastCapturedIndex() >= 1 ? t.arg(m.captured(1)) : t;
        }
    }
    // Tried only after the table, because libpq can put connection to server in front of a refused
    // password. That message should speak of the password and not of an unreachable server.
    for (const char* t : dostawcaUtrataPolaczenia)
        if (driverText.contains(QLatin1String(t), Qt::CaseInsensitive))
            return QStringLiteral("Serwer bazy danych jest nieosiągalny.");
    // An unknown message is passed on in its own words after a Polish opening, so no detail is
    // lost. The fixed sentence stands only for a message that is empty.
    const QString own = driverText.trimmed();
    return own.isEmpty() ? QStringLiteral("Baza danych nie wykonała polecenia i nie podała powodu.")
                         : QStringLiteral("Błąd bazy danych: ") + own;
}

QString BladSQLPoPolsku(const QSqlError& error)
{
    if (BladPolaczeniaSQL(error))
        return QStringLiteral("Serwer bazy danych jest nieosiągalny.");
    // The server's own words come first; the driver only adds which call failed.
    const QString text = error.databaseText().trimmed().isEmpty() ? error.text() : error.databaseText();
    QString out = BladSQLPoPolsku(text);
    // The words compared are the start of the fixed sentence returned by the other overload for an
    // empty message. If that sentence is changed, this test has to change with it, or the error
    // code, then the only clue left, is no longer added.
    if (out.startsWith(QLatin1String("Baza danych nie wykonała")) && !error.nativeErrorCode().isEmpty())
        out += QStringLiteral(" Kod błędu: ") + error.nativeErrorCode() + QLatin1Char('.');
    return out;
}
