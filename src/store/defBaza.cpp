/*
 * Opens SQL databases from connection strings, creates and compacts database files, fits tables to
 * field descriptions, and loads and saves the rows of one open file. TPolaczenieSQL owns a named
 * Qt connection and delegates provider differences to TDostawcaSQL, while TTabelaSQL drives
 * CREATE, ALTER and index statements. TdBaza keeps the current path and connection: Otworz() sets
 * the path, Polaczenie() opens the file on demand and brings both tables up to date, and the row
 * methods go through it. Dates travel as text and amounts as integer units, converted by
 * SqlData(), DataZSql(), SqlKwota() and KwotaZSql(). The free functions report trouble in
 * different ways (exception, message, log or returned text), so check which one a call uses.
 */
#include "store/defBaza.h"

#include "core/WoxFiles.h"
#include "core/woxCheckFolder.h"
#include "core/woxDefs.h"
#include "core/woxFileInfo.h"
#include "core/woxISOdate.h"
#include "core/woxUtils.h"
#include "core/Ustawienia.h"
#include "core/woxDaty.h"
#include "core/woxJednostki.h"
#include "core/woxKwoty.h"
#include "core/woxSystem.h"
#include "core/woxZnaki.h"
#include "store/SqlWiersze.h"
#include "store/woxBazaUslugi.h"
#include "store/woxDostawcaSQL.h"

#include <QAtomicInt>
#include <QDateTime>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <algorithm>
#include <cmath>

namespace {

const QString bazaSqlCrlf = QStringLiteral("\r\n");
// Source of the number in the Qt connection name. Only uniqueness matters, so a relaxed atomic
// increment is enough, even when connections are made on several threads.
QAtomicInt polaczeniaLicznik;

// The fallback text means a failure never yields an empty string, and callers that test
// error.isEmpty() for success depend on that.
QString sqlBladTekst(const QSqlError& e)
{
    QString text = e.text().trimmed();
    return text.isEmpty() ? QStringLiteral("nieznany błąd bazy danych") : text;
}

// Runs one statement and writes to error on failure alone; after success the caller's string keeps
// whatever it held.
bool sqlWykonaj(QSqlDatabase& db, const QString& statement, QString* error = nullptr)
{
    QSqlQuery q(db);
    if (q.exec(statement))
        return true;
    if (error)
        *error = sqlBladTekst(q.lastError());
    return false;
}

// Matches a key with "password" anywhere in it, so "Jet OLEDB:Database Password" counts too, while
// "pwd" has to be the whole key. CzytajConnectionString() uses it to skip values and
// MaskujConnectionString() to hide them.
bool czescHasla(const QString& key)
{
    return key.trimmed().contains(QLatin1String("password"), Qt::CaseInsensitive) ||
           key.trimmed().compare(QLatin1String("pwd"), Qt::CaseInsensitive) == 0;
}

} // namespace

// Compares names with case, unlike maKolumne(). The pointer leads into Pola, so it is valid only
// while the table lives and its field list is unchanged.
const TPoleSQL* TTabelaSQL::Pole(const QString& name) const
{
    for (const TPoleSQL& p : Pola)
        if (p.Nazwa == name)
            return &p;
    return nullptr;
}

// ---- Connection strings ----

QString JetConnectionString(const QString& path, bool exclusive)
{
    // For the path D:/a.db without exclusive access this gives "Provider=QSQLITE;Data
    // Source=D:/a.db;Mode=Share Deny None;". Of the mode text, CzytajConnectionString() looks just
    // for the word "Exclusive".
    return QStringLiteral("Provider=QSQLITE;Data Source=") + path + QStringLiteral(";Mode=") +
           (exclusive ? QStringLiteral("Share Deny Exclusive") : QStringLiteral("Share Deny None")) + QLatin1Char(';');
}

// Resets result, then fills it part by part; keys ignore case, unknown keys are passed over, and a
// repeated key leaves its last value. The return value says whether the parts are enough to
// connect, not whether the database exists.
bool CzytajConnectionString(const QString& text, TConnectionString& result)
{
    result = TConnectionString();
    for (const QString& part : text.split(QLatin1Char(';'), Qt::SkipEmptyParts)) {
        const int eq = int(part.indexOf(QLatin1Char('=')));
        // A part without "=" is skipped and does not make the whole text invalid.
        if (eq < 0)
            continue;
        const QString key = part.left(eq).trimmed();
        QString value = part.mid(eq + 1).trimmed();
        // Strips one surrounding pair of quotes. The size test keeps a lone quote character, which
        // both starts and ends with a quote, from being taken as a pair.
        if (value.size() >= 2 && value.startsWith(QLatin1Char('"')) && value.endsWith(QLatin1Char('"')))
            value = value.mid(1, value.size() - 2);
        // A password is dropped here, so it does not get into result and cannot be shown by
        // Opis().
        if (czescHasla(key))
            continue;
        const auto is = [&](const char* name) { return key.compare(QLatin1String(name), Qt::CaseInsensitive) == 0; };
        if (is("Provider"))
            result.Provider = value;
        else if (is("Data Source"))
            result.Plik = value;
        else if (is("Mode"))
            result.Wylacznie = value.contains(QLatin1String("Exclusive"), Qt::CaseInsensitive);
        else if (is("Host") || is("Server"))
            result.Host = value;
        else if (is("Port"))
            result.Port = value.toInt();
        else if (is("Database"))
            result.Baza = value;
        else if (is("User ID") || is("User"))
            result.Uzytkownik = value;
        else if (is("SSL CA"))
            result.PlikCA = value;
    }
    // This can be decided only after the loop, because Provider may stand anywhere in the text. A
    // server needs both host and database name; a file needs its path.
    if (result.NaSerwerze())
        return !result.Host.isEmpty() && !result.Baza.isEmpty();
    return !result.Plik.isEmpty();
}

// Returns an empty string both for a file that cannot be opened and for an empty one, so a caller
// cannot tell them apart from the result.
QString CzytajPlikConnectionString(const QString& plik)
{
    QFile f(plik);
    if (!f.open(QIODevice::ReadOnly))
        return QString();
    const QByteArray bytes = f.readAll();
    QString text = DecodeTextFile(bytes);
    // Removes one line ending at most. The two-character ending is tested first because it also
    // ends with a line feed; the other order would leave a carriage return behind in the last
    // value.
    if (text.endsWith(QLatin1String("\r\n")))
        text.chop(2);
    else if (text.endsWith(QLatin1Char('\n')))
        text.chop(1);
    return text;
}

void ZapiszPlikConnectionString(const QString& plik, const QString& text)
{
    // QSaveFile writes to a temporary file and replaces the target in commit(), so when a step
    // fails the previous file keeps its contents.
    QSaveFile f(plik);
    const QByteArray bytes = text.toUtf8();
    // The order counts: commit() is reached only after the open succeeded and the whole byte count
    // was written.
    if (!f.open(QIODevice::WriteOnly) || f.write(bytes) != bytes.size() || !f.commit())
        throw Exception(QStringLiteral("Nie udało się zapisać pliku %1: %2").arg(plik, f.errorString()));
}

bool TConnectionString::NaSerwerze() const
{
    // An unknown or empty provider name finds no provider and counts as not being a server, so
    // such data is then judged by its file path.
    const TDostawcaSQL* d = TDostawcaSQL::WgNazwy(Provider);
    return d && d->NaSerwerze();
}

QString TConnectionString::Opis() const
{
    if (!NaSerwerze())
        return Plik;
    // Port is 0 when the text gave none or gave something that is not a number; the description
    // then shows 5432.
    return QStringLiteral("serwer %1:%2, baza %3").arg(Host).arg(Port > 0 ? Port : 5432).arg(Baza);
}

// Replaces the value of a password part with a fixed run of eight asterisks, which does not reveal
// its length: "Host=a;Password=xy" becomes "Host=a;Password=********". Other parts come back
// unchanged, including their spacing and order.
QString MaskujConnectionString(const QString& text)
{
    QStringList parts = text.split(QLatin1Char(';'));
    for (QString& part : parts) {
        const int eq = int(part.indexOf(QLatin1Char('=')));
        // An empty value, or one that is just a pair of quotes, stays as it is, so the masked text
        // still shows that no password was given.
        if (eq > 0 && czescHasla(part.left(eq)) && !part.mid(eq + 1).trimmed().isEmpty() &&
            part.mid(eq + 1).trimmed() != QLatin1String("\"\""))
            part = part.left(eq + 1) + QStringLiteral("********");
    }
    return parts.join(QLatin1Char(';'));
}

// ---- Files ----

TPolaczenieSQL::TPolaczenieSQL(const QString& path, bool readOnly)
    : TPolaczenieSQL([&] {
          // A plain path is turned into connection data and passed to the other constructor, so
          // files and servers share one way of opening.
          TConnectionString cs;
          cs.Provider = QStringLiteral("QSQLITE");
          cs.Plik = path;
          return cs;
      }(), readOnly)
{
}

// Does not throw when the connection fails: the reason is left in blad_, and the creator has to
// look at Blad() or Otwarte() before using Baza().
TPolaczenieSQL::TPolaczenieSQL(const TConnectionString& cs, bool readOnly)
    : name_(QStringLiteral("woxSQL-%1").arg(polaczeniaLicznik.fetchAndAddRelaxed(1)))
{
    const TDostawcaSQL* d = TDostawcaSQL::WgNazwy(cs.Provider);
    if (!d) {
        // Nothing has been registered with Qt yet at this point, so db_ stays a default, invalid
        // handle.
        blad_ = QStringLiteral("Nieobsługiwany dostawca bazy danych: ") + cs.Provider;
        return;
    }
    db_ = QSqlDatabase::addDatabase(d->Nazwa(), name_);
    // Connection settings have to be in place before open(); PoOtwarciu() below needs a live
    // connection and is therefore skipped when opening fails.
    d->Ustaw(db_, cs, readOnly);
    if (!db_.open()) {
        // Server errors are worded by the provider, which also gets the connection data; for a
        // file the driver's own text is used.
        blad_ = d->NaSerwerze() ? d->BladPolaczenia(db_.lastError(), cs) : sqlBladTekst(db_.lastError());
        return;
    }
    d->PoOtwarciu(db_);
}

TPolaczenieSQL::~TPolaczenieSQL()
{
    // The order is fixed by Qt: removeDatabase() expects that no handle to the connection is left,
    // so db_ is closed and replaced by an empty handle first. Queries made on this connection must
    // be gone by then too, which is why callers declare them after it.
    db_.close();
    db_ = QSqlDatabase();
    QSqlDatabase::removeDatabase(name_);
}

// Creates an empty SQLite file and describes the outcome in result. Bit 4 of options asks the user
// first, and bit 8 calls Halt() with the reason when creation stops; with neither bit, as from
// NowaBaza(), the caller has just Ok and Powod to go by. The unnamed text parameter is not used.
void UtworzBazeADO(const QString& path, int options, const QString&, TwoxCreateADODatabase& result)
{
    result = TwoxCreateADODatabase();
    const QString folder = QFileInfo(path).absolutePath();
    TwoxCheckFolder check = CheckFolder(folder, 4);
    result.FolderOk = check.Exists;
    // The shared exit for failures: it stores the reason before a possible Halt(), and each caller
    // of it leaves the function straight after.
    const auto stop = [&](const QString& reason) {
        result.Powod = reason;
        if (options & 8)
            Halt(reason);
    };
    if (QFileInfo::exists(path)) {
        stop(JoinValues(QStringLiteral(" "), {QStringLiteral("Nie mogę utworzyć bazy danych, plik istnieje!"), bazaSqlCrlf,
                                              QStringLiteral("To wygląda na jakiś błąd techniczny. Przerywam pracę, aby nie uszkodzić bazy danych.")}));
        return;
    }
    if ((options & 4) && !MsgAskJoin({QStringLiteral("Czy utworzyć bazę danych?"), bazaSqlCrlf, path})) {
        stop(JoinValues(QStringLiteral(" "), {QStringLiteral("Nie zgodziłeś się na utworzenie bazy danych."), bazaSqlCrlf, path,
                                              bazaSqlCrlf, QStringLiteral("Kontynuowanie pracy nie jest możliwe.")}));
        return;
    }
    // Set before the file is made, so a filled ConnectionString does not mean success; Ok does.
    result.ConnectionString = JetConnectionString(path, false);
    TPolaczenieSQL c(path);
    QString error = c.Blad();
    // The file gets its header with the first write.
    if (error.isEmpty() && !sqlWykonaj(c.Baza(), QStringLiteral("PRAGMA user_version = 1"), &error) && error.isEmpty())
        error = QStringLiteral("nieznany błąd");
    // A write without an error is not enough for Ok; the file must also be found on disk.
    if (error.isEmpty() && QFileInfo::exists(path)) {
        result.Ok = true;
        return;
    }
    stop(JoinValues(QStringLiteral(" "), {QStringLiteral("Nie udało się utworzyć bazy ADO!"), bazaSqlCrlf, path, bazaSqlCrlf,
                                          QStringLiteral("Powód:"), error}));
}

// Writes a compacted copy of source to target and leaves source as it was; replacing one by the
// other is up to the caller. An empty target means the source path with ".po" added. Both outcomes
// go to log when it is given, otherwise to a message box.
bool KompaktujBazeJet(const QString& source, QString target, QStringList* log)
{
    if (target.isEmpty())
        target = source + QStringLiteral(".po");
    // This check must stay ahead of the rest: the failure path below deletes target, so going on
    // with a file that was already there would destroy it.
    if (QFileInfo::exists(target))
        MsgErrorAbortJoin({QStringLiteral("Kompaktowanie nie jest możliwe, baza docelowa już istnieje!"), bazaSqlCrlf, target});
    QString error;
    {
        if (!QFileInfo::exists(source)) {
            error = QStringLiteral("Plik nie istnieje.");
        } else {
            // Opened read-only, and closed at the end of this block, before the copy is opened for
            // checking.
            TPolaczenieSQL c(source, true);
            error = c.Blad();
            if (error.isEmpty()) {
                QSqlQuery q(c.Baza());
                // SQLite accepts a bound value as the file name here, so quotes in the path need
                // no escaping.
                q.prepare(QStringLiteral("VACUUM INTO ?"));
                q.addBindValue(target);
                if (!q.exec())
                    error = sqlBladTekst(q.lastError());
            }
        }
    }
    if (error.isEmpty()) {
        // A copy that does not pass its own check is no repair; damaged indexes are rebuilt
        // from the tables first.
        const auto spojna = [&] {
            // Opens a fresh connection for each check, so the result comes from what is on disk.
            // The query is declared after the connection and so is destroyed before it.
            TPolaczenieSQL check(target, true);
            QSqlQuery q(check.Baza());
            // For a sound database integrity_check returns a single row "ok"; otherwise the first
            // row already holds a problem, so reading one row is enough.
            return check.Blad().isEmpty() && q.exec(QStringLiteral("PRAGMA integrity_check")) && q.next() &&
                   q.value(0).toString() == QLatin1String("ok");
        };
        if (!spojna()) {
            {
                // The inner block closes the writing connection before the copy is checked again.
                // The result of REINDEX is not looked at, because the second check decides.
                TPolaczenieSQL fix(target);
                QSqlQuery q(fix.Baza());
                q.exec(QStringLiteral("REINDEX"));
            }
            if (!spojna())
                error = QStringLiteral("Kopia nie przeszła sprawdzenia spójności.");
        }
    }
    if (!error.isEmpty()) {
        // Removing the rejected copy also matters for the next attempt, which would otherwise stop
        // at the test for an existing target.
        QFile::remove(target);
        const QString text = JoinValues(QStringLiteral(" "), {QStringLiteral("Nie udało się kompaktowanie bazy danych."), bazaSqlCrlf,
                                                              source, bazaSqlCrlf, error});
        if (log)
            log->append(text);
        else
            MsgErrorJoin({QStringLiteral("Problem z kompaktowaniem bazy danych."), bazaSqlCrlf, text});
        return false;
    }
    const auto opis = [](const QString& file) {
        const QFileInfo fi(file);
        return JoinValues(QStringLiteral(" "), {fi.size(), QStringLiteral("B,"), fi.lastModified().toString(QStringLiteral("dd-MM-yyyy hh:mm"))});
    };
    const QString text = JoinValues(QStringLiteral(" "), {QStringLiteral("Baza danych została skompaktowana."), bazaSqlCrlf,
                                                          QStringLiteral("przed kompaktowaniem:"), bazaSqlCrlf, source, bazaSqlCrlf,
                                                          opis(source), bazaSqlCrlf, QStringLiteral("po kompaktowaniu:"), bazaSqlCrlf,
                                                          target, bazaSqlCrlf, opis(target)});
    if (log)
        log->append(text);
    else
        MsgInfo(text);
    return true;
}

// ---- Tables ----

QString DefinicjaKolumnySQL(const TPoleSQL* field, bool nameOnly, const TDostawcaSQL* provider)
{
    // A null field gives an empty string, which ListaKolumnSQL() leaves out of its list. A null
    // provider means SQLite column types.
    if (!field)
        return QString();
    const QString name = SqlNazwa(field->Nazwa);
    if (nameOnly)
        return name;
    const QString type = (provider ? *provider : TDostawcaSQL::SQLite()).TypKolumny(*field);
    return name + QLatin1Char(' ') + type + (field->Wymagane ? QStringLiteral(" NOT NULL") : QString());
}

namespace {

QStringList kolumnyTabeli(const QSqlDatabase& db, const QString& table)
{
    QStringList names;
    // For a table that does not exist Qt gives an empty record, so the list is empty and each
    // field counts as missing.
    const QSqlRecord r = db.record(table);
    for (int i = 0; i < r.count(); ++i)
        names << r.fieldName(i);
    return names;
}

// Ignores case because SQLite treats column names that way: a field "_NIP" beside a column "_nip"
// would be refused as a duplicate.
bool maKolumne(const QStringList& columns, const QString& name)
{
    for (const QString& c : columns)
        if (c.compare(name, Qt::CaseInsensitive) == 0)
            return true;
    return false;
}

} // namespace

// Builds the comma-separated column list, as full definitions or bare names. Computed fields are
// left out in either form, since they have no column in the database.
QString ListaKolumnSQL(const QSqlDatabase& db, const TTabelaSQL& table, bool skipExisting, bool namesOnly, bool firstOnly)
{
    const QStringList existing = skipExisting ? kolumnyTabeli(db, table.Nazwa) : QStringList();
    QStringList parts;
    for (const TPoleSQL& f : table.Pola) {
        if (f.Obliczane || (skipExisting && maKolumne(existing, f.Nazwa)))
            continue;
        const QString d = DefinicjaKolumnySQL(&f, namesOnly, &TDostawcaSQL::Dla(db));
        if (!d.isEmpty())
            parts << d;
        // Reached only for a field that passed the filter above, so firstOnly gives the first
        // usable field, not simply the first in the table.
        if (firstOnly)
            break;
    }
    return parts.join(QStringLiteral(", "));
}

// Brings a table up to its description by adding what is missing; it does not drop, rename or
// retype columns. Returns the number of changes, where a new table counts as one however many
// columns it has. changed is set to true but never to false, so the caller has to initialise it.
int DostosujTabeleSQL(QString& log, QSqlDatabase& db, const TTabelaSQL& table, bool* changed)
{
    if (table.Nazwa.isEmpty())
        return 0;
    int count = 0;
    // Comes before the statements below, because their column definitions use the provider's
    // types.
    TDostawcaSQL::Dla(db).PrzygotujTypy(db);
    // Adds a comma only when log already holds text, so several calls can share one log, as
    // Polaczenie() does for its two tables.
    const auto note = [&](const QString& text) {
        if (!log.isEmpty())
            log += QStringLiteral(", ");
        log += text;
    };
    if (!db.tables(QSql::Tables).contains(table.Nazwa, Qt::CaseInsensitive)) {
        const QString statement = QStringLiteral("CREATE TABLE ") + table.Nazwa + QStringLiteral(" (") +
                                  ListaKolumnSQL(db, table, false, false, false) + QStringLiteral(");");
        QString error;
        // Without the table nothing further can work, so this failure throws, with the statement
        // in the text. A column that cannot be added is reported below instead, and the loop goes
        // on.
        if (!sqlWykonaj(db, statement, &error))
            throw Exception(error + bazaSqlCrlf + statement);
        ++count;
        note(QStringLiteral("Dodałem ") + table.Nazwa);
        if (changed)
            *changed = true;
    }
    // Read after the possible CREATE, so a table just made already shows its columns and the loop
    // finds nothing to add.
    const QStringList columns = kolumnyTabeli(db, table.Nazwa);
    for (const TPoleSQL& f : table.Pola) {
        if (f.Obliczane || maKolumne(columns, f.Nazwa))
            continue;
        const QString definition = DefinicjaKolumnySQL(&f, false, &TDostawcaSQL::Dla(db));
        const QString statement = QStringLiteral("ALTER TABLE ") + table.Nazwa + QStringLiteral(" ADD COLUMN ") + definition + QLatin1Char(';');
        QString error;
        if (!sqlWykonaj(db, statement, &error)) {
            MsgErrorJoin({QStringLiteral("Wystąpił problem podczas tworzenia bazy danych SQL."), bazaSqlCrlf, error, bazaSqlCrlf, statement});
            note(QStringLiteral("ERR ") + error + QStringLiteral("; ") + statement);
            // A failed column appears in the log with "ERR" but is neither counted nor marked as a
            // change.
            continue;
        }
        ++count;
        note(QStringLiteral("Dodałem ") + table.Nazwa + QLatin1Char('.') + f.Nazwa + QLatin1Char(' ') + definition);
        if (changed)
            *changed = true;
    }
    return count;
}

QString NazwaIndeksu(const QString& table, const QString& field)
{
    // For table "towary" and field "_ean" this gives "i_towary__ean", with two underscores because
    // the field name brings its own.
    return QStringLiteral("i_") + table + QLatin1Char('_') + field;
}

QStringList IndeksyTabeli(const QSqlDatabase& db, const QString& table) { return TDostawcaSQL::Dla(db).Indeksy(db, table); }

// Makes sure a one-column index on field exists. Returns the name of an index that was already
// there and an empty string otherwise, so an empty result also follows a successful CREATE and is
// no sign of an error. With silent set, missing data is ignored and a failed CREATE goes to the
// log.
QString ZapewnijIndeks(QSqlDatabase& db, const TTabelaSQL& table, const QString& field, int options, bool silent)
{
    const TPoleSQL* f = table.Pole(field);
    if (!f) {
        if (silent)
            return QString();
        MsgErrorAbort(QStringLiteral("Brak danych ") + field);
    }
    if (field.isEmpty() || table.Nazwa.isEmpty()) {
        if (silent)
            return QString();
        MsgErrorAbort(QStringLiteral("Brak pełnych danych dla indeksu."));
    }
    QString covering;
    for (const QString& index : IndeksyTabeli(db, table.Nazwa)) {
        const QStringList cols = TDostawcaSQL::Dla(db).KolumnyIndeksu(db, index);
        // An index over several columns does not count, even if it begins with this field. If
        // several match, the last one listed is returned.
        if (cols.size() == 1 && cols.first() == field)
            covering = index;
    }
    if (!covering.isEmpty())
        return covering;
    const QString name = NazwaIndeksu(table.Nazwa, field);
    // The name may be taken by an index with other columns. It is left alone, since creating a
    // second one under that name would fail.
    for (const QString& index : IndeksyTabeli(db, table.Nazwa))
        if (index.compare(name, Qt::CaseInsensitive) == 0)
            return QString();
    // Either of the two low bits of options makes the index unique: UtworzIndeksyPliku() passes 3
    // for the GUID columns and 0 for the rest.
    const QString statement = JoinValues(QStringLiteral(" "), {QStringLiteral("CREATE"), (options & 3) ? QStringLiteral("UNIQUE") : QString(),
                                                               QString(QStringLiteral("INDEX ") + name + QStringLiteral(" ON ") + table.Nazwa +
                                                                   QLatin1Char('(') + SqlNazwa(field) + QLatin1Char(')'))});
    QString error;
    if (!sqlWykonaj(db, statement, &error)) {
        if (silent)
            LogMsg(QStringLiteral("Jest problem z indeksem ") + name + QLatin1Char('\t') + error);
        else
            MsgErrorJoin({QStringLiteral("Jest problem z indeksem "), name, bazaSqlCrlf, error});
    }
    return QString();
}

// ---- Statements ----

QString SqlInsertText(const QString& table, const QStringList& names)
{
    // The marks follow the order of names, so values have to be bound in that order; two names
    // give "VALUES (?, ?)".
    QStringList cols, marks;
    for (const QString& n : names) {
        cols << SqlNazwa(n);
        marks << QStringLiteral("?");
    }
    return QStringLiteral("INSERT INTO ") + SqlNazwa(table) + QStringLiteral(" ( ") + cols.join(QStringLiteral(", ")) +
           QStringLiteral(") VALUES (") + marks.join(QStringLiteral(", ")) + QStringLiteral(");");
}

namespace {

// Bound values per statement: SQLite built with its old default takes no more than 999.
constexpr int sqlWierszeParametrow = 999;

// Repeats one group of marks rowCount times: two names and three rows give "(?, ?), (?, ?), (?,
// ?)". The caller keeps names times rowCount within the limit above.
QString sqlWstawWieleText(const QString& table, const QStringList& names, int rowCount)
{
    QStringList cols;
    for (const QString& n : names)
        cols << SqlNazwa(n);
    QString row = QStringLiteral("(");
    for (int i = 0; i < names.size(); ++i)
        row += i ? QStringLiteral(", ?") : QStringLiteral("?");
    row += QLatin1Char(')');
    QString sql = QStringLiteral("INSERT INTO ") + SqlNazwa(table) + QStringLiteral(" ( ") + cols.join(QStringLiteral(", ")) +
                  QStringLiteral(") VALUES ");
    // Room for the groups and their separators in one allocation: with two names a group is 6
    // characters, plus 2 for the comma and space, so 499 rows reserve 3992 more.
    sql.reserve(sql.size() + rowCount * (row.size() + 2));
    for (int i = 0; i < rowCount; ++i) {
        if (i)
            sql += QStringLiteral(", ");
        sql += row;
    }
    return sql;
}

} // namespace

// Returns the number of rows written; fewer than rows.size() means it stopped, with the reason in
// error. The batch loop opens no transaction itself, so batches already written stay unless the
// caller has one to roll back.
int SqlWstawWiersze(QSqlDatabase& db, const QString& table, const QStringList& names, const QList<QVariantList>& rows,
                    QString* error)
{
    if (names.isEmpty() || rows.isEmpty())
        return 0;
    // Widths are checked for the whole list before anything is written. Values are bound by
    // running position, so one short row would shift the values of the rows after it into wrong
    // columns.
    for (const QVariantList& row : rows)
        if (row.size() != names.size()) {
            if (error)
                *error = QStringLiteral("Wiersz ma %1 wartości, a kolumn jest %2.").arg(row.size()).arg(names.size());
            return 0;
        }
    // A server takes them all in one COPY; the file in multi-row inserts.
    const int wsadem = TDostawcaSQL::Dla(db).WstawWsadem(db, table, names, rows, error);
    // A negative result means the provider did not take the rows and the loop below has to insert
    // them. Zero or more is the final answer, including a failure the provider has already
    // described in error.
    if (wsadem >= 0)
        return wsadem;
    // With 20 columns this is 999 / 20 = 49 rows, or 980 values, per statement. The lower bound of
    // 1 keeps the loop moving when there are more than 999 columns and the division gives 0.
    const int perStatement = std::max(1, int(sqlWierszeParametrow / names.size()));
    int written = 0;
    QSqlQuery full(db);
    bool fullPrepared = false;
    while (written < rows.size()) {
        const int n = std::min(perStatement, int(rows.size()) - written);
        QSqlQuery partial(db);
        // Full batches share one query that is prepared once; a shorter last batch needs a
        // different text and gets its own query. At 49 rows per statement, 120 rows run as 49, 49
        // and 22, with two prepares.
        QSqlQuery& q = n == perStatement ? full : partial;
        bool ok = true;
        if (n != perStatement || !fullPrepared) {
            ok = q.prepare(sqlWstawWieleText(table, names, n));
            if (n == perStatement)
                fullPrepared = ok;
        }
        if (ok) {
            // The position runs on across rows, matching the flat order of marks in the statement.
            // Binding by position replaces the values left from the previous full batch.
            int pos = 0;
            for (int r = written; r < written + n; ++r)
                for (const QVariant& v : rows[r])
                    q.bindValue(pos++, v);
            ok = q.exec();
        }
        // Stops at the first failed batch. written then counts the batches before it, which is
        // also the index of the first row not stored.
        if (!ok) {
            if (error)
                *error = q.lastError().text().simplified();
            return written;
        }
        written += n;
    }
    return written;
}

// where goes into the text unchanged, so it must be valid SQL and carry values as marks. Those
// marks come after the ones in SET, so their values are bound last.
QString SqlUpdateText(const QString& table, const QStringList& names, const QString& where)
{
    QStringList pairs;
    for (const QString& n : names)
        pairs << SqlNazwa(n) + QStringLiteral(" = ?");
    return QStringLiteral("UPDATE ") + SqlNazwa(table) + QStringLiteral(" SET ") + pairs.join(QStringLiteral(", ")) +
           QStringLiteral(" WHERE ") + where + QLatin1Char(';');
}

// Puts a backslash before the backslash, "%" and "_", so that "5%_a" becomes "5\%\_a" and matches
// literally. SQLite has no default escape character for LIKE, so the statement must name the
// backslash in an ESCAPE clause.
QString SqlLikeLiteral(const QString& text)
{
    QString out;
    for (QChar c : text) {
        if (c == QLatin1Char('\\') || c == QLatin1Char('%') || c == QLatin1Char('_'))
            out += QLatin1Char('\\');
        out += c;
    }
    return out;
}

QString SqlLikeZawiera(const QString& text)
{
    // The limit applies to the text as typed, before escaping, which can at most double its
    // length.
    if (text.size() > DlugoscFiltraSQL)
        throw Exception(QStringLiteral("Tekst do wyszukania jest za długi: ma %1 znaków, a można szukać najwyżej %2.")
                            .arg(text.size())
                            .arg(DlugoscFiltraSQL));
    return QLatin1Char('%') + SqlLikeLiteral(text) + QLatin1Char('%');
}

// The amount is stored as a whole number of Currency units, so it makes the round trip through
// KwotaZSql() with no floating-point rounding.
QVariant SqlKwota(Currency amount) { return QVariant(qlonglong(amount.units())); }

// NULL and values that do not convert to an integer both become a zero amount, so a reader cannot
// tell them from a stored zero.
Currency KwotaZSql(const QVariant& value)
{
    if (value.isNull())
        return Currency();
    bool ok = false;
    const qlonglong units = value.toLongLong(&ok);
    return ok ? Currency::fromUnits(units) : Currency();
}

// Writes a date as "yyyy-MM-dd", with " hh:mm:ss" added when there is a time of day. For
// four-digit years the text order is the time order, so it can be sorted and compared in SQL.
QVariant SqlData(TDateTime date)
{
    // Zero stands for no date and is stored as NULL of string type; DataZSql() turns it back into
    // zero.
    if (date == 0)
        return QVariant(QMetaType::fromType<QString>());
    // The text is the wall-clock day and time the value holds: written from its parts, with no
    // time zone asked (a local QDateTime reads the zone's rules for every value of a bulk save).
    QDate day = DateTimeToQDate(date);
    // the time as DateTimeToQDateTime takes it: the fraction without its sign, to the millisecond
    qint64 ms = qint64(std::llround(std::fabs(date - std::trunc(date)) * 86400000.0));
    // Rounding can reach a full day: a fraction of 0.9999999999 gives 86399999.99 ms, rounded to
    // 86400000. Without the carry the hour would be written as 24 on the old day.
    if (ms >= 86400000) {
        day = day.addDays(1);
        ms -= 86400000;
    }
    // The buffer has exactly four places for the year, so other years and invalid days take the
    // slower QDateTime path below.
    if (day.isValid() && day.year() > 0 && day.year() < 10000) {
        int y = 0, mo = 0, d = 0;
        day.getDate(&y, &mo, &d);
        // Ten characters of date, a space and eight of time make 19. There is no terminator, so
        // the lengths passed to QString must match what was filled in.
        char16_t text[19];
        // Writes exactly two digits and so needs v between 0 and 99; that is why the year is split
        // into hundreds and remainder.
        const auto dwie = [&](int at, int v) {
            text[at] = char16_t(u'0' + v / 10);
            text[at + 1] = char16_t(u'0' + v % 10);
        };
        dwie(0, y / 100);
        dwie(2, y % 100);
        text[4] = u'-';
        dwie(5, mo);
        text[7] = u'-';
        dwie(8, d);
        if (ms == 0)
            return QString(reinterpret_cast<const QChar*>(text), 10);
        // Milliseconds are cut off here, so the stored text is exact to the second. For s = 21661
        // the lines below write 06, 01 and 01.
        const int s = int(ms / 1000);
        text[10] = u' ';
        dwie(11, s / 3600);
        text[13] = u':';
        dwie(14, s / 60 % 60);
        text[16] = u':';
        dwie(17, s % 60);
        return QString(reinterpret_cast<const QChar*>(text), 19);
    }
    const QDateTime dt = DateTimeToQDateTime(date);
    if (dt.time() == QTime(0, 0))
        return dt.date().toString(QStringLiteral("yyyy-MM-dd"));
    return dt.toString(QStringLiteral("yyyy-MM-dd hh:mm:ss"));
}

// Accepts both forms SqlData() writes, trying the longer one first; a bare date becomes midnight.
// Empty, NULL or unreadable text gives 0, the same value as no date.
TDateTime DataZSql(const QVariant& value)
{
    const QString text = value.toString().trimmed();
    if (text.isEmpty())
        return 0;
    QDateTime dt = QDateTime::fromString(text, QStringLiteral("yyyy-MM-dd hh:mm:ss"));
    if (!dt.isValid())
        dt = QDateTime(QDate::fromString(text, QStringLiteral("yyyy-MM-dd")), QTime(0, 0));
    return dt.isValid() ? QDateTimeToDateTime(dt) : 0;
}

// ---- Dropping indexes ----

void UsunIndeksyIRelacje(QSqlDatabase& db, const QVector<const TTabelaSQL*>& tables)
{
    // Only indexes are dropped, whatever the name suggests. The first one that fails shows a
    // message and ends the whole run, leaving later indexes and tables untouched; nothing is
    // thrown, so the caller goes on.
    for (const TTabelaSQL* table : tables) {
        if (!table || table->Nazwa.isEmpty())
            continue;
        QStringList indexes = IndeksyTabeli(db, table->Nazwa);
        for (int i = int(indexes.size()) - 1; i >= 0; --i) {
            const QString& name = indexes.at(i);
            // Indexes the provider reports as its own are left alone; SQLite, for one, refuses to
            // drop those it made for a UNIQUE or PRIMARY KEY constraint.
            if (TDostawcaSQL::Dla(db).IndeksWlasny(name))
                continue;
            QString quoted = name;
            // Doubling a quote is how SQL writes it inside a quoted name.
            quoted.replace(QLatin1Char('"'), QStringLiteral("\"\""));
            QString error;
            if (!sqlWykonaj(db, QStringLiteral("DROP INDEX \"%1\";").arg(quoted), &error)) {
                MsgErrorJoin({QStringLiteral("Nie udało się usunąć indeksu "), name, QStringLiteral(" w "), table->Nazwa,
                              QStringLiteral("!"), bazaSqlCrlf, error});
                return;
            }
        }
    }
}

// ---- TdBaza ----

namespace {

using R = TRodzajPola;

// Returns QVariant so that texts, dates and amounts can stand in one braced list: the loops in
// ZapiszBaze() and ZapiszTowar() need elements of a single type.
QVariant bazaTekst(const QString& s) { return s; }
QVariant bazaBool(bool b) { return b ? 1 : 0; }

QString bazaOperator()
{
    return SafeFileName(UserName()) + QLatin1Char('@') + UserAtComputer();
}

// Cuts at the first dot, not the last, so "baza_1.wox.db" becomes "baza_1".
QString bazaNazwaPodstawowa(const QString& file)
{
    const QString name = QFileInfo(file).fileName();
    const int dot = int(name.indexOf(QLatin1Char('.')));
    return dot < 0 ? name : name.left(dot);
}

// Estimates the bytes of a record from the field descriptions, for the status text alone. Computed
// fields count as well: TabelaTowary() comes to 612 and TabelaBaza() to 990, whatever the rows
// really hold.
int bazaRozmiarRekordu(const TTabelaSQL& table)
{
    int size = 0;
    for (const TPoleSQL& f : table.Pola) {
        switch (f.Rodzaj) {
        case R::Tekst: case R::Bajty: size += f.Rozmiar + 1; break;
        case R::Boolean: size += 2; break;
        case R::Integer: case R::Licznik: size += 4; break;
        default: size += 8; break;   // money, dates, floats, and the pointer of a memo
        }
    }
    return size;
}

} // namespace

Currency TWierszTowaru::Wartosc() const
{
    return RoundMoney(Ilosc * Cena);
}

TdBaza& TdBaza::Modul()
{
    // Kept on the heap, not as a static object: its connection is closed by the close sequence
    // while Qt's SQL drivers are still there, never by the destructors of the statics.
    static TdBaza* modul = new TdBaza;
    return *modul;
}

TdBaza::~TdBaza()
{
    zamknijPolaczenie();
}

// Describes the table for creation, added columns and the size estimate. WierszeBazy() and
// ZapiszBaze() spell out their own column lists, so a new field has to be added there as well.
const TTabelaSQL& TdBaza::TabelaBaza()
{
    static const TTabelaSQL table{QStringLiteral("baza"),
                                  {{QStringLiteral("_nazwa"), R::Tekst, 255, QStringLiteral("Nazwa:")},
                                   {QStringLiteral("_opis"), R::Tekst, 255, QStringLiteral("Opis:")},
                                   {QStringLiteral("_firma"), R::Tekst, 255, QStringLiteral("Nazwa firmy:")},
                                   {QStringLiteral("_nip"), R::Tekst, 24, QStringLiteral("NIP:")},
                                   {QStringLiteral("_regon"), R::Tekst, 24, QStringLiteral("REGON:")},
                                   {QStringLiteral("_utworzona"), R::Data, 0, QStringLiteral("utworzona:")},
                                   {QStringLiteral("_operator"), R::Tekst, 24, QStringLiteral("operator:")},
                                   {QStringLiteral("_stanowisko"), R::Tekst, 64, QStringLiteral("stanowisko:")},
                                   {QStringLiteral("_iso_stamp"), R::Tekst, 20},
                                   {QStringLiteral("_wersja"), R::Integer, 0},
                                   {QStringLiteral("_guid"), R::Tekst, 48}}};
    return table;
}

// The entries from Wartosc to RozmiarJSON, marked true at the end, are absent from the SQL of
// Towary() and ZapiszTowar(); the other 20 are the stored columns. A new stored field has to be
// added in both methods too.
const TTabelaSQL& TdBaza::TabelaTowary()
{
    static const TTabelaSQL table{QStringLiteral("towary"),
                                  {{QStringLiteral("_nazwa"), R::Tekst, 255, QStringLiteral("Nazwa")},
                                   {QStringLiteral("_usluga"), R::Boolean, 0, QStringLiteral("Usługa")},
                                   {QStringLiteral("_ean"), R::Tekst, 48, QStringLiteral("Kod EAN")},
                                   {QStringLiteral("_jm"), R::Tekst, 120, QStringLiteral("jm")},
                                   {QStringLiteral("_ilosc"), R::Kwota, 0, QStringLiteral("Ilość")},
                                   {QStringLiteral("_cena"), R::Kwota, 0, QStringLiteral("Cena")},
                                   {QStringLiteral("_zakup"), R::Kwota, 0, QStringLiteral("Cena zakupu")},
                                   {QStringLiteral("_vat"), R::Kwota, 0, QStringLiteral("VAT")},
                                   {QStringLiteral("_mag"), R::Integer, 0, QStringLiteral("M")},
                                   {QStringLiteral("_base64"), R::Memo, 0},
                                   {QStringLiteral("_xml"), R::Memo, 0},
                                   {QStringLiteral("_json"), R::Memo, 0},
                                   {QStringLiteral("_usuniety"), R::Boolean, 0, QStringLiteral("Usunięty")},
                                   {QStringLiteral("_utworzony"), R::Data, 0, QStringLiteral("Utworzony")},
                                   {QStringLiteral("_edytowany"), R::Data, 0, QStringLiteral("Edytowany")},
                                   {QStringLiteral("_iso_stamp"), R::Tekst, 20, QStringLiteral("ISO")},
                                   {QStringLiteral("_wersja"), R::Integer, 0, QStringLiteral("wersja")},
                                   {QStringLiteral("_guid"), R::Tekst, 48, QStringLiteral("GUID")},
                                   {QStringLiteral("Wartosc"), R::Kwota, 0, QStringLiteral("Wartość"), true},
                                   {QStringLiteral("RozmiarXML"), R::Integer, 0, QStringLiteral("Rozmiar XML"), true},
                                   {QStringLiteral("RozmiarBase64"), R::Integer, 0, QStringLiteral("Rozmiar danych"), true},
                                   {QStringLiteral("RozmiarJSON"), R::Integer, 0, QString(), true},
                                   {QStringLiteral("_obj_ver"), R::Integer, 0},
                                   {QStringLiteral("_obj_stamp"), R::Data, 0}}};
    return table;
}

// Either callback may be empty. Both are kept and called again later, the file one also while a
// connection is being closed, so whatever they refer to must outlive this object or be replaced
// first.
void TdBaza::UstawEtykiety(TEtykietaBazy plik, TEtykietaBazy zbior)
{
    etykietaPliku_ = std::move(plik);
    etykietaZbioru_ = std::move(zbior);
    if (etykietaPliku_)
        etykietaPliku_(QString());
    if (etykietaZbioru_)
        etykietaZbioru_(QString());
}

void TdBaza::stanPliku(const QString& text)
{
    if (etykietaPliku_)
        etykietaPliku_(text);
}

void TdBaza::stanZbioru(const TTabelaSQL& table)
{
    if (!etykietaZbioru_)
        return;
    // Looks at polaczenie_ directly instead of calling Polaczenie(), so refreshing a label does
    // not open a file; without a connection the label is cleared.
    if (!polaczenie_) {
        etykietaZbioru_(QString());
        return;
    }
    QSqlQuery q(polaczenie_->Baza());
    qint64 count = 0;
    // A failed count is shown as 0 and not reported, since this text is just information.
    if (q.exec(QStringLiteral("SELECT COUNT(*) FROM ") + table.Nazwa) && q.next())
        count = q.value(0).toLongLong();
    const int record = bazaRozmiarRekordu(table);
    // The first number is 1 when there are rows and 0 when there are none. Three rows of "towary"
    // show 1/3, a record of 612 and a total of 1836; the product is taken in 64 bits so that large
    // tables do not overflow.
    etykietaZbioru_(JoinValues(QStringLiteral(" "), {table.Nazwa, QStringLiteral(" · "), int(count > 0 ? 1 : 0), QStringLiteral("/"), int(count),
                                                     QStringLiteral(" · "), SizeText(1, QLatin1Char(' '), record),
                                                     QString(QStringLiteral("(=") + SizeText(1, QLatin1Char(' '), qint64(record) * count) +
                                                                 QLatin1Char(')'))}));
}

QString TdBaza::opisPliku() const
{
    const QFileInfo fi(plik_);
    return JoinValues(QStringLiteral(" "), {bazaNazwaPodstawowa(plik_), QStringLiteral(" · "), SizeText(1, QLatin1Char(' '), fi.size()),
                                            QStringLiteral(" · "), fi.lastModified().toString(QStringLiteral("dd-MM-yyyy hh:mm"))});
}

// Does nothing, not even to the label, when no connection is held. The reset destroys the
// TPolaczenieSQL, so queries handed out by WykonajSQL() should be released before this.
void TdBaza::zamknijPolaczenie()
{
    if (!polaczenie_)
        return;
    stanPliku(QStringLiteral("rozłączam"));
    polaczenie_.reset();
    stanPliku(QStringLiteral("Rozłączony"));
}

// Opens the connection on first use and then returns the same one. The reference is valid until
// zamknijPolaczenie() or a failed Otworz() drops the connection, so it should not be kept across
// those calls.
QSqlDatabase& TdBaza::Polaczenie()
{
    if (polaczenie_)
        return polaczenie_->Baza();
    // SQLite creates a missing file when it opens one, so without this test a wrong path would
    // quietly become a new, empty database.
    if (plik_.isEmpty() || !QFileInfo::exists(plik_))
        MsgErrorAbortJoin({QStringLiteral("Plik bazy nie istnieje!")});
    stanPliku(QStringLiteral("łączę"));
    // Held in a local pointer until it is known to be open; after a failure polaczenie_ is still
    // empty and the next call tries again.
    auto c = std::make_unique<TPolaczenieSQL>(plik_);
    if (!c->Otwarte()) {
        stanPliku(QStringLiteral("Problem z połączeniem do SQL"));
        MsgErrorAbortJoin({QStringLiteral("Jest problem, połączenie nie jest podłączone."), bazaSqlCrlf,
                           JoinValues(QStringLiteral(" · "), {c->Blad(), QStringLiteral("QSQLITE")})});
    }
    stanPliku(QStringLiteral("Połączony"));
    // Stored before the tables are adjusted, so if a CREATE throws, the connection is already
    // held; Otworz() drops it in its handler.
    polaczenie_ = std::move(c);
    QString log;
    {
        const TKlepsydra klepsydra;
        DostosujTabeleSQL(log, polaczenie_->Baza(), TabelaBaza());
        DostosujTabeleSQL(log, polaczenie_->Baza(), TabelaTowary());
    }
    stanPliku(QStringLiteral("SQL połączony"));
    return polaczenie_->Baza();
}

// Closes the current file first, even if the new one then fails to open. An empty name just
// closes. An opening error is shown here and not passed on, and leaves plik_ empty, which is what
// a caller has to test.
void TdBaza::Otworz(const QString& fileName)
{
    zamknijPolaczenie();
    if (fileName.isEmpty()) {
        // The description is built from plik_, so it must be made before the path is cleared.
        if (!plik_.isEmpty())
            stanPliku(JoinValues(QStringLiteral(" "), {QStringLiteral("Zamknąłem"), opisPliku()}));
        plik_.clear();
        stanPliku(QStringLiteral("Zamknięty."));
        stanZbioru(TabelaTowary());
        return;
    }
    // Noted before the attempt, because it picks the wording of the error message.
    const bool existed = QFileInfo::exists(fileName);
    try {
        // Polaczenie() reads the path from plik_, so it has to be set first; the handler clears it
        // again.
        plik_ = fileName;
        Polaczenie();
        stanPliku(JoinValues(QStringLiteral(" "), {QStringLiteral("OK"), opisPliku()}));
        stanZbioru(TabelaTowary());
    } catch (const std::exception& e) {
        plik_.clear();
        polaczenie_.reset();
        // Exception carries its text as a QString; for other standard exceptions what() is read as
        // UTF-8.
        const QString text = dynamic_cast<const Exception*>(&e) ? static_cast<const Exception&>(e).Message()
                                                                 : QString::fromUtf8(e.what());
        MsgErrorJoin({existed ? QStringLiteral("Nie udało się otworzyć bazy danych. Jest problem.")
                              : QStringLiteral("Nie udało się utworzyć nowej bazy danych. Jest problem."),
                      bazaSqlCrlf, text, bazaSqlCrlf, fileName});
    }
}

// Creates the file, opens it, builds the indexes and writes the row that describes the database.
// If a later step fails, the file is closed and deleted again; an EAbort is then passed on, while
// other errors are shown and give false.
bool TdBaza::NowaBaza(const QString& path, const QString& nazwa, const QString& regon, const QString& nip,
                      const QString& firma, const QString& opis)
{
    // Stands outside the try on purpose of the cleanup: the handlers delete path, and that must
    // not happen to a file that was there before.
    if (QFileInfo::exists(path))
        MsgErrorAbortJoin({QStringLiteral("Nie mogę utworzyć nowej bazy. Plik już istnieje."), bazaSqlCrlf, path});
    TwoxCreateADODatabase created;
    // Option 1 sets neither bit 4 nor bit 8, so UtworzBazeADO() does not ask or halt here, and the
    // reason is taken from created.
    UtworzBazeADO(path, 1, QStringLiteral("admin"), created);
    if (!created.Ok)
        MsgErrorAbort(created.Powod);
    try {
        Otworz(path);
        // Otworz() has already swallowed its own error, so the empty path is turned back into an
        // exception to reach the cleanup below.
        if (plik_.isEmpty())
            throw Exception(QStringLiteral("Baza nie jest podłączona!"));
        UtworzIndeksyPliku(true);
        TWierszBazy row;
        row.Nazwa = nazwa;
        row.Opis = opis;
        row.Utworzona = Now();
        row.Operator = bazaOperator();
        row.Stanowisko = InstallationIdHook ? InstallationIdHook() : QString();
        row.Firma = firma;
        row.NIP = nip;
        row.REGON = regon;
        ZapiszBaze(row);
        return true;
    } catch (const EAbort&) {
        // The connection has to be closed before the file is removed, since Windows does not
        // delete a file that is still open.
        Otworz(QString());
        QFile::remove(path);
        throw;
    } catch (const std::exception& e) {
        Otworz(QString());
        QFile::remove(path);
        const QString text = dynamic_cast<const Exception*>(&e) ? static_cast<const Exception&>(e).Message()
                                                                 : QString::fromUtf8(e.what());
        MsgErrorJoin({QStringLiteral("Nie udało się utworzyć nowej bazy!"), bazaSqlCrlf, text, bazaSqlCrlf, path}, &e);
        return false;
    }
}

// Works on the connection already open and does not open one itself. Dropping and building run in
// one transaction, so an Exception on the way brings the old indexes back; the text is logged
// after the rollback.
void TdBaza::UtworzIndeksyPliku(bool dropWithoutAsking)
{
    if (plik_.isEmpty() || !polaczenie_)
        MsgErrorAbort(QStringLiteral("Baza nie jest podłączona!"));
    QSqlDatabase& db = polaczenie_->Baza();
    QString report;
    // asked before the hourglass comes: the question is no wait
    const bool drop = dropWithoutAsking || MsgAsk(QStringLiteral("Czy usunąć istniejące indeksy oraz relacje?"));
    {
        const TKlepsydra klepsydra;
        db.transaction();
        try {
            if (drop)
                UsunIndeksyIRelacje(db, {&TabelaBaza(), &TabelaTowary()});
            // 3 asks for unique indexes on the GUIDs, 0 below for plain ones. In silent mode a
            // failed CREATE is just logged, so it does not reach the handler and the remaining
            // indexes are still tried.
            ZapewnijIndeks(db, TabelaBaza(), QStringLiteral("_guid"), 3, true);
            ZapewnijIndeks(db, TabelaTowary(), QStringLiteral("_guid"), 3, true);
            ZapewnijIndeks(db, TabelaTowary(), QStringLiteral("_ean"), 0, true);
            ZapewnijIndeks(db, TabelaTowary(), QStringLiteral("_usluga"), 0, true);
            ZapewnijIndeks(db, TabelaTowary(), QStringLiteral("_nazwa"), 0, true);
            db.commit();
        } catch (const Exception& e) {
            report = QStringLiteral("*** ") + e.Message();
            db.rollback();
        }
    }
    if (!report.isEmpty())
        LogMsg(report);
}

QString TdBaza::Informacje(bool extended)
{
    // With no file open the query is skipped, because Polaczenie() would abort; the text then
    // comes out with empty values. The details come from the first row, and the number of rows is
    // shown in its own line.
    const QVector<TWierszBazy> rows = plik_.isEmpty() ? QVector<TWierszBazy>() : WierszeBazy();
    const TWierszBazy row = rows.isEmpty() ? TWierszBazy() : rows.first();
    const QFileInfo fi(plik_);
    QStringList lines;
    const auto line = [&](const WoxValues& parts) { lines << JoinValues(QStringLiteral(" "), parts); };
    line({QStringLiteral("Nazwa:"), row.Nazwa});
    line({QStringLiteral("Opis:"), row.Opis});
    lines << QStringLiteral(" ");
    line({QStringLiteral("Nazwa firmy:"), row.Firma});
    line({QStringLiteral("NIP:"), row.NIP});
    line({QStringLiteral("REGON:"), row.REGON});
    lines << QStringLiteral(" ");
    line({QStringLiteral("Metryczka: "), int(rows.size())});
    lines << QStringLiteral(" ");
    if (extended) {
        line({QStringLiteral("utworzona:"), DateTimeText(8, row.Utworzona)});
        line({QStringLiteral("stanowisko:"), row.Stanowisko});
        line({QStringLiteral("operator:"), row.Operator});
        lines << QStringLiteral(" ");
    }
    line({QStringLiteral("plik:"), plik_, bazaSqlCrlf, QStringLiteral("rozmiar:"), SizeText(1, QLatin1Char(' '), fi.size())});
    if (extended) {
        const TDateTime written = QDateTimeToDateTime(fi.lastModified());
        line({QStringLiteral("zmodyfikowany:"), fi.lastModified().toString(QStringLiteral("dd-MM-yyyy hh:mm")), QStringLiteral(" · "),
              ElapsedText(1, written), bazaSqlCrlf, QStringLiteral("folder:"), fi.absolutePath(), bazaSqlCrlf,
              QStringLiteral("dysk:"), DriveTypeText(fi.absolutePath())});
    }
    line({QStringLiteral("wolne miejsce na tym dysku:"), SizeText(1, QLatin1Char(' '), DiskFreeSpace(fi.absolutePath()))});
    return lines.join(bazaSqlCrlf);
}

// Runs one statement and reports through result, which is reset first. Failures, including a
// connection that cannot be opened, are caught here: Ok is then not set, and Komunikat gets the
// statement, a tab and the error.
void TdBaza::WykonajSQL(const QString& sql, TsqlFastResult& result)
{
    result = TsqlFastResult();
    const TDateTime start = Now();
    QElapsedTimer timer;
    timer.start();
    try {
        // Shared because the query outlives this call inside result; it has to be released before
        // the connection is closed.
        auto q = std::make_shared<QSqlQuery>(Polaczenie());
        if (!q->exec(sql))
            throw Exception(sqlBladTekst(q->lastError()));
        int records = 0;
        if (q->isSelect()) {
            // The SQLite driver does not report the size of a result, so the rows are counted by
            // stepping through them. Going back before the first row lets the caller read from the
            // start with next(), which a forward-only query would not allow.
            while (q->next())
                ++records;
            q->seek(QSql::BeforeFirstRow);
        } else {
            // Qt gives -1 here when the number of affected rows cannot be determined.
            records = q->numRowsAffected();
        }
        result.Zapytanie = std::move(q);
        result.Rekordy = records;
        result.Ok = true;
    } catch (const std::exception& e) {
        result.Zapytanie.reset();
        const QString text = dynamic_cast<const Exception*>(&e) ? static_cast<const Exception&>(e).Message()
                                                                 : QString::fromUtf8(e.what());
        result.Komunikat += sql + QLatin1Char('\t') + text + bazaSqlCrlf;
    }
    // The same duration twice: Czas in days from the wall clock, Milisekundy from a timer. For
    // 1500 ms Czas is about 0.0000174. Both include counting the rows.
    result.Czas = Now() - start;
    result.Milisekundy = qint32(timer.elapsed());
}

void TdBaza::WykonajSQL(const WoxValues& parts, TsqlFastResult& result)
{
    WykonajSQL(JoinValues(QStringLiteral(" "), parts), result);
}

QStringList TdBaza::ListaPlikow() const
{
    // The folder comes from a hook that may not be set; no hook or an empty folder gives an empty
    // list. The files found are sorted by name.
    const QString folder = StoreServices().FolderTozsamosci ? StoreServices().FolderTozsamosci() : QString();
    if (folder.isEmpty())
        return {};
    QStringList files;
    for (const QString& name : QDir(folder).entryList({QStringLiteral("baza_*.wox.db")}, QDir::Files, QDir::Name))
        files << QDir(folder).filePath(name);
    return files;
}

// Values are read by position, so the order in SELECT and the indexes below must change together.
// Sorting by rowid keeps the order stable, and Informacje() relies on the first row.
QVector<TWierszBazy> TdBaza::WierszeBazy()
{
    QVector<TWierszBazy> rows;
    QSqlQuery q(Polaczenie());
    if (!q.exec(QStringLiteral("SELECT \"_nazwa\", \"_opis\", \"_firma\", \"_nip\", \"_regon\", \"_utworzona\", \"_operator\", \"_stanowisko\", "
                               "\"_iso_stamp\", \"_wersja\", \"_guid\" FROM baza ORDER BY rowid")))
        throw Exception(sqlBladTekst(q.lastError()));
    while (q.next()) {
        TWierszBazy r;
        r.Nazwa = q.value(0).toString();
        r.Opis = q.value(1).toString();
        r.Firma = q.value(2).toString();
        r.NIP = q.value(3).toString();
        r.REGON = q.value(4).toString();
        r.Utworzona = DataZSql(q.value(5));
        r.Operator = q.value(6).toString();
        r.Stanowisko = q.value(7).toString();
        r.IsoStamp = q.value(8).toString();
        r.Wersja = q.value(9).toInt();
        r.Guid = q.value(10).toString();
        rows << r;
    }
    return rows;
}

// Inserts or updates by GUID, then gives the caller the row as stored, with its new version and
// stamp. A database error throws.
void TdBaza::ZapiszBaze(TWierszBazy& row)
{
    QSqlDatabase& db = Polaczenie();
    // A row without a GUID is new and needs no query. A GUID that is not in the table, or a count
    // that fails, also leads to an insert, which keeps the given GUID.
    const bool inserted = row.Guid.isEmpty() || [&] {
        QSqlQuery q(db);
        q.prepare(QStringLiteral("SELECT COUNT(*) FROM baza WHERE \"_guid\" = ?"));
        q.addBindValue(row.Guid);
        return !(q.exec() && q.next() && q.value(0).toInt() > 0);
    }();
    if (inserted && row.Utworzona == 0)
        row.Utworzona = Now();
    if (row.Guid.isEmpty())
        row.Guid = NewGUIDString();
    // The version and stamp change in a copy, so a failed save leaves them as they were in row.
    // The GUID and creation date are set in row itself, so a retry uses the same ones.
    TWierszBazy next = row;
    next.IsoStamp = DateTimeToISO(1, Now());
    next.Wersja = row.Wersja + 1;
    const QStringList names{QStringLiteral("_nazwa"), QStringLiteral("_opis"), QStringLiteral("_firma"), QStringLiteral("_nip"),
                            QStringLiteral("_regon"), QStringLiteral("_utworzona"), QStringLiteral("_operator"),
                            QStringLiteral("_stanowisko"), QStringLiteral("_iso_stamp"), QStringLiteral("_wersja"), QStringLiteral("_guid")};
    QSqlQuery q(db);
    q.prepare(inserted ? SqlInsertText(QStringLiteral("baza"), names)
                       : SqlUpdateText(QStringLiteral("baza"), names, QStringLiteral("\"_guid\" = ?")));
    // These 11 values stand in the order of names; one out of place would go into the wrong column
    // without an error.
    for (const QVariant& v : {bazaTekst(next.Nazwa), bazaTekst(next.Opis), bazaTekst(next.Firma), bazaTekst(next.NIP),
                              bazaTekst(next.REGON), SqlData(next.Utworzona), bazaTekst(next.Operator), bazaTekst(next.Stanowisko),
                              bazaTekst(next.IsoStamp), QVariant(next.Wersja), bazaTekst(next.Guid)})
        q.addBindValue(v);
    // The twelfth value, for the mark in WHERE, so it has to be bound after the others.
    if (!inserted)
        q.addBindValue(next.Guid);
    if (!q.exec())
        throw Exception(sqlBladTekst(q.lastError()));
    row = next;
    stanPliku(JoinValues(QStringLiteral(" "), {QStringLiteral("Odświeżyłem"), opisPliku()}));
}

// Returns every row of the table, including those flagged Usuniety, so filtering is up to the
// caller. The rowid becomes Id, which ZapiszTowar() and UsunTowar() use to find the row again.
QVector<TWierszTowaru> TdBaza::Towary()
{
    QVector<TWierszTowaru> rows;
    QSqlQuery q(Polaczenie());
    if (!q.exec(QStringLiteral("SELECT rowid, \"_nazwa\", \"_usluga\", \"_ean\", \"_jm\", \"_ilosc\", \"_cena\", \"_zakup\", \"_vat\", \"_mag\", "
                               "\"_base64\", \"_xml\", \"_json\", \"_usuniety\", \"_utworzony\", \"_edytowany\", \"_iso_stamp\", \"_wersja\", "
                               "\"_guid\", \"_obj_ver\", \"_obj_stamp\" FROM towary ORDER BY rowid")))
        throw Exception(sqlBladTekst(q.lastError()));
    while (q.next()) {
        TWierszTowaru r;
        r.Id = q.value(0).toLongLong();
        r.Nazwa = q.value(1).toString();
        r.Usluga = q.value(2).toInt() != 0;
        r.EAN = q.value(3).toString();
        r.JM = q.value(4).toString();
        r.Ilosc = KwotaZSql(q.value(5));
        r.Cena = KwotaZSql(q.value(6));
        r.Zakup = KwotaZSql(q.value(7));
        r.VAT = KwotaZSql(q.value(8));
        r.Mag = q.value(9).toInt();
        r.Base64 = q.value(10).toString();
        r.XML = q.value(11).toString();
        r.JSON = q.value(12).toString();
        r.Usuniety = q.value(13).toInt() != 0;
        r.Utworzony = DataZSql(q.value(14));
        r.Edytowany = DataZSql(q.value(15));
        r.IsoStamp = q.value(16).toString();
        r.Wersja = q.value(17).toInt();
        r.Guid = q.value(18).toString();
        r.ObjVer = q.value(19).toInt();
        r.ObjStamp = DataZSql(q.value(20));
        rows << r;
    }
    return rows;
}

// An Id of 0 means a new row, any other value an update of that rowid. Changes are made in a copy
// that replaces row after the statement succeeds, so after an exception the caller still holds the
// old values and can save again.
void TdBaza::ZapiszTowar(TWierszTowaru& row)
{
    QSqlDatabase& db = Polaczenie();
    TWierszTowaru next = row;
    const TDateTime now = Now();
    if (next.Id == 0) {
        next.Utworzony = now;
        // a row copied from a record keeps the record's GUID: it is how a second copy is found
        if (next.Guid.isEmpty())
            next.Guid = NewGUIDString();
    }
    next.IsoStamp = DateTimeToISO(1, now);
    // A version of 0 is stored as 1 on the first save and grows by one with each later save.
    next.Wersja = row.Wersja + 1;
    next.Edytowany = now;
    const QStringList names{QStringLiteral("_nazwa"), QStringLiteral("_usluga"), QStringLiteral("_ean"), QStringLiteral("_jm"),
                            QStringLiteral("_ilosc"), QStringLiteral("_cena"), QStringLiteral("_zakup"), QStringLiteral("_vat"),
                            QStringLiteral("_mag"), QStringLiteral("_base64"), QStringLiteral("_xml"), QStringLiteral("_json"),
                            QStringLiteral("_usuniety"), QStringLiteral("_utworzony"), QStringLiteral("_edytowany"),
                            QStringLiteral("_iso_stamp"), QStringLiteral("_wersja"), QStringLiteral("_guid"), QStringLiteral("_obj_ver"),
                            QStringLiteral("_obj_stamp")};
    QSqlQuery q(db);
    q.prepare(next.Id == 0 ? SqlInsertText(QStringLiteral("towary"), names)
                           : SqlUpdateText(QStringLiteral("towary"), names, QStringLiteral("rowid = ?")));
    // Twenty values in the order of names; SqlKwota(), SqlData() and bazaBool() give the forms
    // that Towary() reads back.
    for (const QVariant& v : {bazaTekst(next.Nazwa), bazaBool(next.Usluga), bazaTekst(next.EAN), bazaTekst(next.JM),
                              SqlKwota(next.Ilosc), SqlKwota(next.Cena), SqlKwota(next.Zakup), SqlKwota(next.VAT), QVariant(next.Mag),
                              bazaTekst(next.Base64), bazaTekst(next.XML), bazaTekst(next.JSON), bazaBool(next.Usuniety),
                              SqlData(next.Utworzony), SqlData(next.Edytowany), bazaTekst(next.IsoStamp), QVariant(next.Wersja),
                              bazaTekst(next.Guid), QVariant(next.ObjVer), SqlData(next.ObjStamp)})
        q.addBindValue(v);
    // The rowid fills the mark in WHERE, as the twenty-first value; an insert has no such mark.
    if (next.Id != 0)
        q.addBindValue(next.Id);
    if (!q.exec())
        throw Exception(sqlBladTekst(q.lastError()));
    // SQLite assigns the rowid on insert. Taking it over means the next save of the same row
    // updates it and does not add a second one.
    if (next.Id == 0)
        next.Id = q.lastInsertId().toLongLong();
    row = next;
    stanZbioru(TabelaTowary());
}

// Removes the row for good, unlike the Usuniety flag, which ZapiszTowar() stores like other
// fields. An Id with no matching row deletes nothing and is not an error.
void TdBaza::UsunTowar(const TWierszTowaru& row)
{
    QSqlQuery q(Polaczenie());
    q.prepare(QStringLiteral("DELETE FROM towary WHERE rowid = ?"));
    q.addBindValue(row.Id);
    if (!q.exec())
        throw Exception(sqlBladTekst(q.lastError()));
    stanZbioru(TabelaTowary());
}
