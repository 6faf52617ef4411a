#include "store/defBaza.h"

#include "core/WoxFiles.h"
#include "core/woxCheckFolder.h"
#include "core/woxDefs.h"
#include "core/woxFileInfo.h"
#include "core/woxISOdate.h"
#include "core/woxUtils.h"

#include <QAtomicInt>
#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>

namespace {

const QString bazaSqlCrlf = QStringLiteral("\r\n");
QAtomicInt polaczeniaLicznik;

QString sqlBladTekst(const QSqlError& e)
{
    QString text = e.text().trimmed();
    return text.isEmpty() ? QStringLiteral("nieznany błąd bazy danych") : text;
}

bool sqlWykonaj(QSqlDatabase& db, const QString& statement, QString* error = nullptr)
{
    QSqlQuery q(db);
    if (q.exec(statement))
        return true;
    if (error)
        *error = sqlBladTekst(q.lastError());
    return false;
}

bool czescHasla(const QString& key)
{
    return key.trimmed().contains(QLatin1String("password"), Qt::CaseInsensitive) ||
           key.trimmed().compare(QLatin1String("pwd"), Qt::CaseInsensitive) == 0;
}

} // namespace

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
    return QStringLiteral("Provider=QSQLITE;Data Source=") + path + QStringLiteral(";Mode=") +
           (exclusive ? QStringLiteral("Share Deny Exclusive") : QStringLiteral("Share Deny None")) + QLatin1Char(';');
}

bool CzytajConnectionString(const QString& text, TConnectionString& result)
{
    result = TConnectionString();
    for (const QString& part : text.split(QLatin1Char(';'), Qt::SkipEmptyParts)) {
        const int eq = int(part.indexOf(QLatin1Char('=')));
        if (eq < 0)
            continue;
        const QString key = part.left(eq).trimmed();
        QString value = part.mid(eq + 1).trimmed();
        if (value.size() >= 2 && value.startsWith(QLatin1Char('"')) && value.endsWith(QLatin1Char('"')))
            value = value.mid(1, value.size() - 2);
        if (czescHasla(key))
            continue;
        if (key.compare(QLatin1String("Provider"), Qt::CaseInsensitive) == 0)
            result.Provider = value;
        else if (key.compare(QLatin1String("Data Source"), Qt::CaseInsensitive) == 0)
            result.Plik = value;
        else if (key.compare(QLatin1String("Mode"), Qt::CaseInsensitive) == 0)
            result.Wylacznie = value.contains(QLatin1String("Exclusive"), Qt::CaseInsensitive);
    }
    return !result.Plik.isEmpty();
}

QString MaskujConnectionString(const QString& text)
{
    QStringList parts = text.split(QLatin1Char(';'));
    for (QString& part : parts) {
        const int eq = int(part.indexOf(QLatin1Char('=')));
        if (eq > 0 && czescHasla(part.left(eq)) && !part.mid(eq + 1).trimmed().isEmpty() &&
            part.mid(eq + 1).trimmed() != QLatin1String("\"\""))
            part = part.left(eq + 1) + QStringLiteral("********");
    }
    return parts.join(QLatin1Char(';'));
}

// ---- Files ----

TPolaczenieSQL::TPolaczenieSQL(const QString& path, bool readOnly)
    : name_(QStringLiteral("woxSQL-%1").arg(polaczeniaLicznik.fetchAndAddRelaxed(1)))
{
    db_ = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name_);
    db_.setDatabaseName(path);
    QString options = QStringLiteral("QSQLITE_BUSY_TIMEOUT=5000");
    if (readOnly)
        options += QStringLiteral(";QSQLITE_OPEN_READONLY");
    db_.setConnectOptions(options);
    if (!db_.open())
        blad_ = sqlBladTekst(db_.lastError());
}

TPolaczenieSQL::~TPolaczenieSQL()
{
    db_.close();
    db_ = QSqlDatabase();
    QSqlDatabase::removeDatabase(name_);
}

void UtworzBazeADO(const QString& path, int options, const QString&, TwoxCreateADODatabase& result)
{
    result = TwoxCreateADODatabase();
    const QString folder = QFileInfo(path).absolutePath();
    TwoxCheckFolder check = CheckFolder(folder, 4);
    result.FolderOk = check.Exists;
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
    result.ConnectionString = JetConnectionString(path, false);
    TPolaczenieSQL c(path);
    QString error = c.Blad();
    // The file gets its header with the first write.
    if (error.isEmpty() && !sqlWykonaj(c.Baza(), QStringLiteral("PRAGMA user_version = 1"), &error) && error.isEmpty())
        error = QStringLiteral("nieznany błąd");
    if (error.isEmpty() && QFileInfo::exists(path)) {
        result.Ok = true;
        return;
    }
    stop(JoinValues(QStringLiteral(" "), {QStringLiteral("Nie udało się utworzyć bazy ADO!"), bazaSqlCrlf, path, bazaSqlCrlf,
                                          QStringLiteral("Powód:"), error}));
}

bool KompaktujBazeJet(const QString& source, QString target, QStringList* log)
{
    if (target.isEmpty())
        target = source + QStringLiteral(".po");
    if (QFileInfo::exists(target))
        MsgErrorAbortJoin({QStringLiteral("Kompaktowanie nie jest możliwe, baza docelowa już istnieje!"), bazaSqlCrlf, target});
    QString error;
    {
        if (!QFileInfo::exists(source)) {
            error = QStringLiteral("Plik nie istnieje.");
        } else {
            TPolaczenieSQL c(source, true);
            error = c.Blad();
            if (error.isEmpty()) {
                QSqlQuery q(c.Baza());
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
            TPolaczenieSQL check(target, true);
            QSqlQuery q(check.Baza());
            return check.Blad().isEmpty() && q.exec(QStringLiteral("PRAGMA integrity_check")) && q.next() &&
                   q.value(0).toString() == QLatin1String("ok");
        };
        if (!spojna()) {
            {
                TPolaczenieSQL fix(target);
                QSqlQuery q(fix.Baza());
                q.exec(QStringLiteral("REINDEX"));
            }
            if (!spojna())
                error = QStringLiteral("Kopia nie przeszła sprawdzenia spójności.");
        }
    }
    if (!error.isEmpty()) {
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

QString DefinicjaKolumnySQL(const TPoleSQL* field, bool nameOnly)
{
    if (!field)
        return QString();
    const QString name = QLatin1Char('[') + field->Nazwa + QLatin1Char(']');
    if (nameOnly)
        return name;
    QString type;
    switch (field->Rodzaj) {
    case TRodzajPola::Tekst: type = QStringLiteral("VARCHAR(%1)").arg(field->Rozmiar); break;
    case TRodzajPola::Memo: type = QStringLiteral("TEXT"); break;
    case TRodzajPola::Licznik: type = QStringLiteral("INTEGER PRIMARY KEY AUTOINCREMENT"); break;
    case TRodzajPola::Integer: type = QStringLiteral("INTEGER"); break;
    case TRodzajPola::Boolean: type = QStringLiteral("BIT"); break;
    case TRodzajPola::Kwota: type = QStringLiteral("MONEY"); break;
    case TRodzajPola::Data: type = QStringLiteral("DATETIME"); break;
    case TRodzajPola::Float: type = QStringLiteral("FLOAT"); break;
    case TRodzajPola::Bajty: type = QStringLiteral("VARBINARY(%1)").arg(field->Rozmiar); break;
    case TRodzajPola::Blob: type = QStringLiteral("BLOB"); break;
    }
    return name + QLatin1Char(' ') + type + (field->Wymagane ? QStringLiteral(" NOT NULL") : QString());
}

namespace {

QStringList kolumnyTabeli(const QSqlDatabase& db, const QString& table)
{
    QStringList names;
    const QSqlRecord r = db.record(table);
    for (int i = 0; i < r.count(); ++i)
        names << r.fieldName(i);
    return names;
}

bool maKolumne(const QStringList& columns, const QString& name)
{
    for (const QString& c : columns)
        if (c.compare(name, Qt::CaseInsensitive) == 0)
            return true;
    return false;
}

} // namespace

QString ListaKolumnSQL(const QSqlDatabase& db, const TTabelaSQL& table, bool skipExisting, bool namesOnly, bool firstOnly)
{
    const QStringList existing = skipExisting ? kolumnyTabeli(db, table.Nazwa) : QStringList();
    QStringList parts;
    for (const TPoleSQL& f : table.Pola) {
        if (f.Obliczane || (skipExisting && maKolumne(existing, f.Nazwa)))
            continue;
        const QString d = DefinicjaKolumnySQL(&f, namesOnly);
        if (!d.isEmpty())
            parts << d;
        if (firstOnly)
            break;
    }
    return parts.join(QStringLiteral(", "));
}

int DostosujTabeleSQL(QString& log, QSqlDatabase& db, const TTabelaSQL& table, bool* changed)
{
    if (table.Nazwa.isEmpty())
        return 0;
    int count = 0;
    const auto note = [&](const QString& text) {
        if (!log.isEmpty())
            log += QStringLiteral(", ");
        log += text;
    };
    if (!db.tables(QSql::Tables).contains(table.Nazwa, Qt::CaseInsensitive)) {
        const QString statement = QStringLiteral("CREATE TABLE ") + table.Nazwa + QStringLiteral(" (") +
                                  ListaKolumnSQL(db, table, false, false, false) + QStringLiteral(");");
        QString error;
        if (!sqlWykonaj(db, statement, &error))
            throw Exception(error + bazaSqlCrlf + statement);
        ++count;
        note(QStringLiteral("Dodałem ") + table.Nazwa);
        if (changed)
            *changed = true;
    }
    const QStringList columns = kolumnyTabeli(db, table.Nazwa);
    for (const TPoleSQL& f : table.Pola) {
        if (f.Obliczane || maKolumne(columns, f.Nazwa))
            continue;
        const QString definition = DefinicjaKolumnySQL(&f, false);
        const QString statement = QStringLiteral("ALTER TABLE ") + table.Nazwa + QStringLiteral(" ADD COLUMN ") + definition + QLatin1Char(';');
        QString error;
        if (!sqlWykonaj(db, statement, &error)) {
            MsgErrorJoin({QStringLiteral("Wystąpił problem podczas tworzenia bazy danych SQL."), bazaSqlCrlf, error, bazaSqlCrlf, statement});
            note(QStringLiteral("ERR ") + error + QStringLiteral("; ") + statement);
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
    return QStringLiteral("i_") + table + QLatin1Char('_') + field;
}

QStringList IndeksyTabeli(const QSqlDatabase& db, const QString& table)
{
    QStringList names;
    QSqlQuery q(db);
    q.prepare(QStringLiteral("SELECT name FROM sqlite_master WHERE type = 'index' AND tbl_name = ?"));
    q.addBindValue(table);
    if (q.exec())
        while (q.next())
            names << q.value(0).toString();
    return names;
}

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
        QSqlQuery q(db);
        // Index names come from sqlite_master; pragma arguments cannot be bound.
        QString quoted = index;
        quoted.replace(QLatin1Char('"'), QStringLiteral("\"\""));
        if (!q.exec(QStringLiteral("PRAGMA index_info(\"%1\")").arg(quoted)))
            continue;
        QStringList cols;
        while (q.next())
            cols << q.value(2).toString();
        if (cols.size() == 1 && cols.first() == field)
            covering = index;
    }
    if (!covering.isEmpty())
        return covering;
    const QString name = NazwaIndeksu(table.Nazwa, field);
    for (const QString& index : IndeksyTabeli(db, table.Nazwa))
        if (index.compare(name, Qt::CaseInsensitive) == 0)
            return QString();
    const QString statement = JoinValues(QStringLiteral(" "), {QStringLiteral("CREATE"), (options & 3) ? QStringLiteral("UNIQUE") : QString(),
                                                               QString(QStringLiteral("INDEX ") + name + QStringLiteral(" ON ") + table.Nazwa +
                                                                   QLatin1Char('(') + field + QLatin1Char(')'))});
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
    QStringList cols, marks;
    for (const QString& n : names) {
        cols << QLatin1Char('[') + n + QLatin1Char(']');
        marks << QStringLiteral("?");
    }
    return QStringLiteral("INSERT INTO [") + table + QStringLiteral("] ( ") + cols.join(QStringLiteral(", ")) +
           QStringLiteral(") VALUES (") + marks.join(QStringLiteral(", ")) + QStringLiteral(");");
}

QString SqlUpdateText(const QString& table, const QStringList& names, const QString& where)
{
    QStringList pairs;
    for (const QString& n : names)
        pairs << QLatin1Char('[') + n + QStringLiteral("] = ?");
    return QStringLiteral("UPDATE [") + table + QStringLiteral("] SET ") + pairs.join(QStringLiteral(", ")) +
           QStringLiteral(" WHERE ") + where + QLatin1Char(';');
}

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

QVariant SqlKwota(Currency amount) { return QVariant(qlonglong(amount.units())); }

Currency KwotaZSql(const QVariant& value)
{
    if (value.isNull())
        return Currency();
    bool ok = false;
    const qlonglong units = value.toLongLong(&ok);
    return ok ? Currency::fromUnits(units) : Currency();
}

QVariant SqlData(TDateTime date)
{
    if (date == 0)
        return QVariant(QMetaType::fromType<QString>());
    const QDateTime dt = DateTimeToQDateTime(date);
    if (dt.time() == QTime(0, 0))
        return dt.date().toString(QStringLiteral("yyyy-MM-dd"));
    return dt.toString(QStringLiteral("yyyy-MM-dd hh:mm:ss"));
}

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
