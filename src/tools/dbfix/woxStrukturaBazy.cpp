#include "tools/dbfix/woxStrukturaBazy.h"

#include "core/woxJoin.h"
#include "core/woxOdmiana.h"
#include "core/woxTeksty.h"
#include "core/woxTypes.h"

#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <algorithm>

namespace {

const QString kStrCrLf = QStringLiteral("\r\n");
const QString kStrTab = QStringLiteral("\t");

// Must be called before the query is used again, since it reads the query's last error; the SQL
// goes into the message so the failing statement can be found.
[[noreturn]] void strBlad(const QSqlQuery& q, const QString& sql)
{
    throw Exception(QStringLiteral("Błąd bazy danych: ") + q.lastError().text() + kStrCrLf + sql);
}

// Runs a parameterised read and returns it placed before the first row, so the caller starts with
// next(). Values fill the "?" marks in list order. Forward-only spares the driver from keeping
// rows that were already passed, but means the result can be walked just once.
QSqlQuery strZapytanie(const QSqlDatabase& Db, const QString& sql, const QVariantList& values)
{
    QSqlQuery q(Db);
    q.setForwardOnly(true);
    if (!q.prepare(sql))
        strBlad(q, sql);
    for (const QVariant& v : values)
        q.addBindValue(v);
    if (!q.exec())
        strBlad(q, sql);
    return q;
}

// First column of every row; a NULL becomes an empty string, so the list has as many entries as
// the result has rows.
QStringList strKolumna(const QSqlDatabase& Db, const QString& sql, const QVariantList& values)
{
    QSqlQuery q = strZapytanie(Db, sql, values);
    QStringList out;
    while (q.next())
        out << q.value(0).toString();
    return out;
}

// Names that differ only in case compare as equal, and the stable sort leaves them in the order
// the database gave.
void strSortuj(QStringList& list)
{
    std::stable_sort(list.begin(), list.end(),
                     [](const QString& a, const QString& b) { return a.compare(b, Qt::CaseInsensitive) < 0; });
}

// One index with its columns in key order. The two flags at the end speak for the whole index: one
// descending or NOCASE column is enough to set them, and the report doesn't say which column it
// was.
struct StrIndeks {
    QString nazwa;
    QString pochodzenie;   // "c" created by CREATE INDEX, "u" UNIQUE, "pk" PRIMARY KEY
    bool unikalny = false;
    QStringList pola;
    bool malejacy = false;
    // Filled only from SQLite; for a server's index it stays false.
    bool bezWielkosciLiter = false;
};

// The table's indexes in the order they were made.
bool strSerwer(const QSqlDatabase& Db) { return Db.driverName() == QLatin1String("QPSQL"); }

// The same from a server's catalogue: "pk" for the primary key, "u" for an index a UNIQUE
// constraint owns, "c" for one made by CREATE INDEX.
QList<StrIndeks> strIndeksySerwera(const QSqlDatabase& Db, const QString& Table)
{
    QList<StrIndeks> out;
    // Only tables of the current schema count, so a table of the same name in another schema adds
    // nothing. Ordering by the index's oid stands in for the order of creation.
    QSqlQuery q = strZapytanie(Db,
        QStringLiteral("SELECT i.relname, x.indisprimary, x.indisunique, "
                       "EXISTS (SELECT 1 FROM pg_constraint c WHERE c.conindid = x.indexrelid AND c.contype = 'u'), "
                       "x.indexrelid FROM pg_index x JOIN pg_class i ON i.oid = x.indexrelid "
                       "JOIN pg_class t ON t.oid = x.indrelid JOIN pg_namespace n ON n.oid = t.relnamespace "
                       "WHERE n.nspname = current_schema() AND t.relname = ? ORDER BY x.indexrelid"),
        {Table});
    // The rows are read to the end first: the server's connection runs one query at a time.
    QList<QVariant> oids;
    while (q.next()) {
        StrIndeks ix;
        ix.nazwa = q.value(0).toString();
        // The primary key is tested first, then the UNIQUE constraint. A unique index made by
        // CREATE INDEX has no constraint, so it becomes "c" with unikalny true, and UsunIndeksy
        // may drop it.
        ix.pochodzenie = q.value(1).toBool() ? QStringLiteral("pk") : q.value(3).toBool() ? QStringLiteral("u") : QStringLiteral("c");
        ix.unikalny = q.value(2).toBool();
        out << ix;
        // Kept in step with out: oids.at(i) belongs to out[i] in the second loop.
        oids << q.value(4);
    }
    // Ends the first result before the queries for the columns start on the same connection.
    q = QSqlQuery();
    for (qsizetype i = 0; i < out.size(); ++i) {
        StrIndeks& ix = out[i];
        // indkey holds the column numbers of the index, and WITH ORDINALITY numbers them from 1,
        // while indoption counts from 0, hence pos - 1. Bit 1 of an option means DESC. An
        // expression has column number 0, which matches no pg_attribute row, so it doesn't appear
        // in pola.
        QSqlQuery k = strZapytanie(Db,
            QStringLiteral("SELECT a.attname, (x.indoption[k.pos - 1] & 1) <> 0 FROM pg_index x "
                           "JOIN LATERAL unnest(x.indkey) WITH ORDINALITY AS k(attnum, pos) ON true "
                           "JOIN pg_attribute a ON a.attrelid = x.indrelid AND a.attnum = k.attnum "
                           "WHERE x.indexrelid = ? ORDER BY k.pos"),
            {oids.at(i)});
        while (k.next()) {
            ix.pola << k.value(0).toString();
            ix.malejacy = ix.malejacy || k.value(1).toBool();
        }
    }
    return out;
}

QList<StrIndeks> strIndeksy(const QSqlDatabase& Db, const QString& Table)
{
    if (strSerwer(Db))
        return strIndeksySerwera(Db, Table);
    QList<StrIndeks> out;
    QSqlQuery q = strZapytanie(Db,
        QStringLiteral("SELECT m.name, i.origin, i.\"unique\" FROM sqlite_master m "
                       "JOIN pragma_index_list(?) i ON i.name = m.name "
                       "WHERE m.type = 'index' ORDER BY m.rowid"),
        {Table});
    while (q.next()) {
        StrIndeks ix;
        ix.nazwa = q.value(0).toString();
        ix.pochodzenie = q.value(1).toString();
        ix.unikalny = q.value(2).toInt() != 0;
        // key = 1 leaves out the rowid columns that SQLite appends to an index by itself. This
        // query runs while q is still being read, which SQLite permits on one connection.
        QSqlQuery k = strZapytanie(Db,
            QStringLiteral("SELECT name, \"desc\", coll FROM pragma_index_xinfo(?) WHERE key = 1 ORDER BY seqno"),
            {ix.nazwa});
        while (k.next()) {
            ix.pola << k.value(0).toString();
            ix.malejacy = ix.malejacy || k.value(1).toInt() != 0;
            // Collation names ignore case in SQLite, so the comparison does too.
            ix.bezWielkosciLiter = ix.bezWielkosciLiter || k.value(2).toString().compare(QLatin1String("NOCASE"), Qt::CaseInsensitive) == 0;
        }
        out << ix;
    }
    return out;
}

// One section of the schema report. The query reads from the one-row table t, which SchematTabeli
// puts in front as a WITH clause, so it can't run on its own.
struct StrZapytanieSchematu {
    const char* etykieta;
    const char* sql;   // "t.n" is the table's name; %1 the quoted table
};

// The schema rows of one table, in the order and under the labels of the report.
const StrZapytanieSchematu kStrSchematy[] = {
    {"CONSTRAINT_CATALOG: KeyColumnUsage",
     "SELECT 'fk_' || t.n || '_' || f.id AS CONSTRAINT_NAME, t.n AS TABLE_NAME, f.\"from\" AS COLUMN_NAME, "
     "f.seq + 1 AS ORDINAL_POSITION FROM t, pragma_foreign_key_list(t.n) AS f"},
    {"CONSTRAINT_CATALOG: ReferentialConstraints",
     "SELECT 'fk_' || t.n || '_' || f.id AS CONSTRAINT_NAME, f.\"table\" AS UNIQUE_TABLE_NAME, "
     "f.on_update AS UPDATE_RULE, f.on_delete AS DELETE_RULE, f.\"match\" AS MATCH_OPTION "
     "FROM t, pragma_foreign_key_list(t.n) AS f WHERE f.seq = 0"},
    {"CONSTRAINT_CATALOG: TableConstraints",
     "SELECT i.name AS CONSTRAINT_NAME, t.n AS TABLE_NAME, "
     "CASE i.origin WHEN 'pk' THEN 'PRIMARY KEY' ELSE 'UNIQUE' END AS CONSTRAINT_TYPE "
     "FROM t, pragma_index_list(t.n) AS i WHERE i.origin IN ('pk', 'u') "
     "UNION ALL SELECT 'fk_' || t.n || '_' || f.id, t.n, 'FOREIGN KEY' "
     "FROM t, pragma_foreign_key_list(t.n) AS f WHERE f.seq = 0"},
    {"TABLE_CATALOG: Tables",
     "SELECT m.name AS TABLE_NAME, upper(m.type) AS TABLE_TYPE, m.sql AS DESCRIPTION "
     "FROM t, sqlite_master AS m WHERE m.type = 'table' AND m.name = t.n"},
    {"TABLE_CATALOG: Columns",
     "SELECT t.n AS TABLE_NAME, c.name AS COLUMN_NAME, c.cid + 1 AS ORDINAL_POSITION, c.type AS DATA_TYPE, "
     "CASE c.\"notnull\" WHEN 0 THEN 'True' ELSE 'False' END AS IS_NULLABLE, c.dflt_value AS COLUMN_DEFAULT "
     "FROM t, pragma_table_info(t.n) AS c"},
    {"TABLE_CATALOG: ConstraintColumnUsage",
     "SELECT t.n AS TABLE_NAME, x.name AS COLUMN_NAME, i.name AS CONSTRAINT_NAME "
     "FROM t, pragma_index_list(t.n) AS i, pragma_index_info(i.name) AS x WHERE i.origin IN ('pk', 'u')"},
    {"TABLE_CATALOG: Indexes",
     "SELECT t.n AS TABLE_NAME, i.name AS INDEX_NAME, "
     "CASE i.origin WHEN 'pk' THEN 'True' ELSE 'False' END AS PRIMARY_KEY, "
     "CASE i.\"unique\" WHEN 0 THEN 'False' ELSE 'True' END AS \"UNIQUE\", x.seqno + 1 AS ORDINAL_POSITION, "
     "x.name AS COLUMN_NAME, CASE x.\"desc\" WHEN 0 THEN 1 ELSE 2 END AS COLLATION, x.coll AS COLLATION_NAME "
     "FROM t, pragma_index_list(t.n) AS i, pragma_index_xinfo(i.name) AS x WHERE x.key = 1"},
    {"TABLE_CATALOG: Views",
     "SELECT m.name AS TABLE_NAME, m.sql AS VIEW_DEFINITION FROM t, sqlite_master AS m "
     "WHERE m.type = 'view' AND m.name = t.n"},
    {"TABLE_CATALOG: Statistics",
     "SELECT t.n AS TABLE_NAME, (SELECT count(*) FROM %1) AS CARDINALITY FROM t"},
    {"PROCEDURE_CATALOG: Procedures",
     "SELECT m.name AS PROCEDURE_NAME, m.sql AS PROCEDURE_DEFINITION FROM t, sqlite_master AS m "
     "WHERE m.type = 'trigger' AND m.name = t.n"},
    {"PK_TABLE_CATALOG: PrimaryKeys",
     "SELECT t.n AS TABLE_NAME, c.name AS COLUMN_NAME, c.pk AS ORDINAL FROM t, pragma_table_info(t.n) AS c "
     "WHERE c.pk > 0 ORDER BY c.pk"},
    {"PK_TABLE_CATALOG: ForeignKeys",
     "SELECT f.\"table\" AS PK_TABLE_NAME, f.\"to\" AS PK_COLUMN_NAME, m.name AS FK_TABLE_NAME, "
     "f.\"from\" AS FK_COLUMN_NAME, f.seq + 1 AS ORDINAL, f.on_update AS UPDATE_RULE, f.on_delete AS DELETE_RULE "
     "FROM t, sqlite_master AS m, pragma_foreign_key_list(m.name) AS f "
     "WHERE m.type = 'table' AND f.\"table\" = t.n COLLATE NOCASE"},
};

// The schema rows of a server's table, under the same labels; "t.n" is the table's name.
const StrZapytanieSchematu kStrSchematySerwera[] = {
    {"CONSTRAINT_CATALOG: KeyColumnUsage",
     "SELECT k.constraint_name AS \"CONSTRAINT_NAME\", k.table_name AS \"TABLE_NAME\", k.column_name AS \"COLUMN_NAME\", "
     "k.ordinal_position AS \"ORDINAL_POSITION\" FROM t, information_schema.key_column_usage AS k "
     "WHERE k.table_schema = current_schema() AND k.table_name = t.n ORDER BY k.constraint_name, k.ordinal_position"},
    {"CONSTRAINT_CATALOG: ReferentialConstraints",
     "SELECT r.constraint_name AS \"CONSTRAINT_NAME\", u.table_name AS \"UNIQUE_TABLE_NAME\", r.update_rule AS \"UPDATE_RULE\", "
     "r.delete_rule AS \"DELETE_RULE\", r.match_option AS \"MATCH_OPTION\" FROM t, information_schema.referential_constraints AS r "
     "JOIN information_schema.table_constraints AS c ON c.constraint_name = r.constraint_name "
     "AND c.constraint_schema = r.constraint_schema "
     "JOIN information_schema.table_constraints AS u ON u.constraint_name = r.unique_constraint_name "
     "AND u.constraint_schema = r.unique_constraint_schema "
     "WHERE c.table_schema = current_schema() AND c.table_name = t.n"},
    {"CONSTRAINT_CATALOG: TableConstraints",
     "SELECT c.constraint_name AS \"CONSTRAINT_NAME\", c.table_name AS \"TABLE_NAME\", c.constraint_type AS \"CONSTRAINT_TYPE\" "
     "FROM t, information_schema.table_constraints AS c WHERE c.table_schema = current_schema() AND c.table_name = t.n "
     "AND c.constraint_type IN ('PRIMARY KEY', 'UNIQUE', 'FOREIGN KEY') ORDER BY c.constraint_name"},
    {"TABLE_CATALOG: Tables",
     "SELECT x.table_name AS \"TABLE_NAME\", x.table_type AS \"TABLE_TYPE\" FROM t, information_schema.tables AS x "
     "WHERE x.table_schema = current_schema() AND x.table_name = t.n"},
    {"TABLE_CATALOG: Columns",
     "SELECT c.table_name AS \"TABLE_NAME\", c.column_name AS \"COLUMN_NAME\", c.ordinal_position AS \"ORDINAL_POSITION\", "
     "COALESCE(c.domain_name, c.data_type) AS \"DATA_TYPE\", CASE c.is_nullable WHEN 'YES' THEN 'True' ELSE 'False' END AS \"IS_NULLABLE\", "
     "c.column_default AS \"COLUMN_DEFAULT\" FROM t, information_schema.columns AS c "
     "WHERE c.table_schema = current_schema() AND c.table_name = t.n ORDER BY c.ordinal_position"},
    {"TABLE_CATALOG: Indexes",
     "SELECT i.tablename AS \"TABLE_NAME\", i.indexname AS \"INDEX_NAME\", i.indexdef AS \"DESCRIPTION\" FROM t, pg_indexes AS i "
     "WHERE i.schemaname = current_schema() AND i.tablename = t.n ORDER BY i.indexname"},
    {"TABLE_CATALOG: Statistics",
     "SELECT t.n AS \"TABLE_NAME\", (SELECT count(*) FROM %1) AS \"CARDINALITY\" FROM t"},
    {"PK_TABLE_CATALOG: PrimaryKeys",
     "SELECT k.table_name AS \"TABLE_NAME\", k.column_name AS \"COLUMN_NAME\", k.ordinal_position AS \"ORDINAL\" "
     "FROM t, information_schema.key_column_usage AS k JOIN information_schema.table_constraints AS c "
     "ON c.constraint_name = k.constraint_name AND c.constraint_schema = k.constraint_schema "
     "WHERE c.constraint_type = 'PRIMARY KEY' AND k.table_schema = current_schema() AND k.table_name = t.n "
     "ORDER BY k.ordinal_position"},
};

// A value as report text. NULL gives an empty string, which SchematTabeli leaves out, and binary
// data is written as hex: the bytes 01 AB become "01ab".
QString strTekstPola(const QVariant& v)
{
    if (v.isNull())
        return {};
    if (v.typeId() == QMetaType::QByteArray)
        return QString::fromLatin1(v.toByteArray().toHex());
    return v.toString();
}

} // namespace

// Quotes a name for use inside SQL, needed because table, field and index names can't be bound as
// parameters. A quote in the name is doubled: a"b becomes "a""b". Names built into statements in
// these functions must pass through here.
QString CudzyslowNazwy(const QString& Name)
{
    QString s = Name;
    s.replace(QLatin1Char('"'), QLatin1String("\"\""));
    return QLatin1Char('"') + s + QLatin1Char('"');
}

// Lists tables only, without views. The "!" escape makes the underscore literal, so SQLite's own
// sqlite_sequence is left out while a table called sqliteX stays. Unsorted, SQLite gives its
// tables by rowid in sqlite_master and a server gives them by name.
QStringList TabeleBazy(const QSqlDatabase& Db, bool Sorted)
{
    QStringList t = strSerwer(Db)
        ? strKolumna(Db,
              QStringLiteral("SELECT table_name FROM information_schema.tables WHERE table_schema = current_schema() "
                             "AND table_type = 'BASE TABLE' ORDER BY table_name"),
              {})
        : strKolumna(Db,
              QStringLiteral("SELECT name FROM sqlite_master WHERE type = 'table' "
                             "AND name NOT LIKE 'sqlite!_%' ESCAPE '!' ORDER BY rowid"),
              {});
    if (Sorted)
        strSortuj(t);
    return t;
}

// Fields in the table's own order; an unknown table gives an empty list, not an exception.
QStringList PolaTabeli(const QSqlDatabase& Db, const QString& Table)
{
    if (strSerwer(Db))
        return strKolumna(Db,
            QStringLiteral("SELECT column_name FROM information_schema.columns WHERE table_schema = current_schema() "
                           "AND table_name = ? ORDER BY ordinal_position"),
            {Table});
    return strKolumna(Db, QStringLiteral("SELECT name FROM pragma_table_info(?) ORDER BY cid"), {Table});
}

// Runs the dialect's schema queries one after another and joins their rows into text. It doesn't
// use strZapytanie, because that throws, and here one failed section must not cost the others.
QString SchematTabeli(const QSqlDatabase& Db, const QString& Table)
{
    QString s;
    const bool serwer = strSerwer(Db);
    QList<StrZapytanieSchematu> zapytania;
    if (serwer)
        zapytania = QList<StrZapytanieSchematu>(std::begin(kStrSchematySerwera), std::end(kStrSchematySerwera));
    else
        zapytania = QList<StrZapytanieSchematu>(std::begin(kStrSchematy), std::end(kStrSchematy));
    // The two dialects have lists of different length, so the chosen one is copied into a common
    // list first.
    for (const StrZapytanieSchematu& z : zapytania) {
        const QString etykieta = QString::fromLatin1(z.etykieta);
        // The server must know the bound name is text; CAST is common to both.
        const QString sql = QStringLiteral("WITH t(n) AS (SELECT CAST(? AS TEXT)) ")
                            + QString::fromLatin1(z.sql).replace(QLatin1String("%1"), CudzyslowNazwy(Table));
        QSqlQuery q(Db);
        q.setForwardOnly(true);
        // The comma expression binds the name only after prepare has succeeded and then executes.
        // A failure at either step leaves one line with the label and the error, and the loop goes
        // on.
        if (!q.prepare(sql) || (q.addBindValue(Table), !q.exec())) {
            AddLine(s, kStrTab + etykieta + kStrTab + q.lastError().text());
            continue;
        }
        // Rows are collected before anything is written, because the heading above them states
        // their number.
        QList<QStringList> wiersze;
        while (q.next()) {
            const QSqlRecord r = q.record();
            QStringList wiersz;
            for (int i = 0; i < r.count(); ++i) {
                const QString tekst = strTekstPola(r.value(i));
                // NULL and empty values get no line, so a field absent from the report had no
                // text. A row with no values at all still counts in the heading and gets its
                // "----".
                if (!tekst.isEmpty())
                    wiersz << kStrTab + r.fieldName(i) + kStrTab + tekst;
            }
            wiersze << wiersz;
        }
        // A section without rows leaves no trace, not even its heading.
        if (wiersze.isEmpty())
            continue;
        // For a table Osoby with five columns the heading reads, tabs shown as blanks: ##### Osoby
        // TABLE_CATALOG: Columns (5) #####
        AddLine(s, kStrCrLf + QStringLiteral("#####") + kStrTab + Table + kStrTab + etykieta + kStrTab
                       + QLatin1Char('(') + QString::number(wiersze.size()) + QLatin1Char(')') + kStrTab
                       + QStringLiteral("#####"));
        for (const QStringList& wiersz : wiersze) {
            for (const QString& linia : wiersz)
                AddLine(s, linia);
            AddLine(s, kStrTab + QStringLiteral("----"));
        }
    }
    return s;
}

// For each table, in alphabetical order, writes the fields, then the indexes if there are any,
// then the output of SchematTabeli. Apart from the errors SchematTabeli absorbs, a failed read
// throws and no partial report is returned.
QString StrukturaBazy(const QSqlDatabase& Db)
{
    QString r;
    for (const QString& t : TabeleBazy(Db, true)) {
        // Upper case is for the headings only. The queries need the name as stored, because a
        // server compares it exactly.
        const QString T = t.toUpper();
        QStringList pola = PolaTabeli(Db, t);
        // Fields are listed alphabetically here; their real order shows in the ORDINAL_POSITION of
        // the schema part.
        strSortuj(pola);
        const int n = int(pola.size());
        AppendSep(r, QStringLiteral("tabela ") + T + QStringLiteral(" - ") + QString::number(n) + QLatin1Char(' ')
                         + PluralForm(n, QStringLiteral("pole"), QStringLiteral("pola"), QStringLiteral("pól"))
                         + QLatin1Char(':'),
                  QStringLiteral(", "));
        for (const QString& p : pola)
            AddLine(r, kStrTab + p);

        const QList<StrIndeks> indeksy = strIndeksy(Db, t);
        const int m = int(indeksy.size());
        if (m > 0) {
            AddLine(r, QStringLiteral("tabela ") + T + QStringLiteral(" - ") + QString::number(m) + QLatin1Char(' ')
                           + PluralForm(m, QStringLiteral("indeks"), QStringLiteral("indeksy"), QStringLiteral("indeksów"))
                           + QStringLiteral(": "));
            for (const StrIndeks& ix : indeksy) {
                // A unique index on two fields, one of them descending, reads "i_a (x;y) UNIQUE
                // DESC". A primary key's index is unique as well, so it carries both PRIMARY and
                // UNIQUE.
                QStringList slowa{ix.nazwa, QLatin1Char('(') + ix.pola.join(QLatin1Char(';')) + QLatin1Char(')')};
                if (ix.pochodzenie == QLatin1String("pk"))
                    slowa << QStringLiteral("PRIMARY");
                if (ix.unikalny)
                    slowa << QStringLiteral("UNIQUE");
                if (ix.malejacy)
                    slowa << QStringLiteral("DESC");
                if (ix.bezWielkosciLiter)
                    slowa << QStringLiteral("NOCASE");
                AddLine(r, kStrTab + slowa.join(QLatin1Char(' ')));
            }
            AddLine(r, QStringLiteral("- - "));
        }
        AddLine(r, QStringLiteral("tabela ") + T + kStrCrLf + SchematTabeli(Db, t));
        AddLine(r, QStringLiteral("- - "));
    }
    return r;
}

// Drops the indexes made by CREATE INDEX and, on a server, the foreign keys too; what has to stay
// is named with the reason. The first failed DROP ends the whole run and returns the report so
// far. No transaction is opened here, so unless the caller holds one, earlier drops remain in
// force.
QString UsunIndeksy(const QSqlDatabase& Db)
{
    QString r;
    for (const QString& t : TabeleBazy(Db, true)) {
        // The list is complete and its queries are finished before the first DROP, so no open read
        // stands in the way of the schema change.
        const QList<StrIndeks> indeksy = strIndeksy(Db, t);
        // Backwards, so the index made last goes first.
        for (qsizetype i = indeksy.size() - 1; i >= 0; --i) {
            const StrIndeks& ix = indeksy.at(i);
            if (ix.pochodzenie != QLatin1String("c")) {
                // A PRIMARY KEY or UNIQUE of the table itself goes only with a rebuilt table.
                AddLine(r, ix.nazwa + QLatin1Char('@') + t
                               + QStringLiteral(" - ograniczenie tabeli (")
                               + (ix.pochodzenie == QLatin1String("pk") ? QStringLiteral("PRIMARY KEY")
                                                                        : QStringLiteral("UNIQUE"))
                               + QStringLiteral("), zostaje: usunięcie wymagałoby przebudowy tabeli"));
                continue;
            }
            // The name is written before the attempt, so after a failure the report already shows
            // which index it was; " - OK" follows only on success.
            AddLine(r, ix.nazwa + QLatin1Char('@') + t);
            const QString sql = QStringLiteral("DROP INDEX ") + CudzyslowNazwy(ix.nazwa) + QLatin1Char(';');
            QSqlQuery q(Db);
            if (!q.exec(sql)) {
                AddLine(r, sql + QStringLiteral(" - ") + q.lastError().text());
                return r;
            }
            AppendSep(r, QStringLiteral(" - OK"), QStringLiteral(" "));
        }
        if (strSerwer(Db)) {
            // A server drops a relation without rebuilding the table.
            QSqlQuery f = strZapytanie(Db,
                QStringLiteral("SELECT c.conname, r.relname FROM pg_constraint c JOIN pg_class t ON t.oid = c.conrelid "
                               "JOIN pg_class r ON r.oid = c.confrelid JOIN pg_namespace n ON n.oid = t.relnamespace "
                               "WHERE c.contype = 'f' AND n.nspname = current_schema() AND t.relname = ? ORDER BY c.conname DESC"),
                {t});
            // Read to the end and released before the ALTER TABLE statements, which need the same
            // connection.
            QList<QPair<QString, QString>> relacje;
            while (f.next())
                relacje << qMakePair(f.value(0).toString(), f.value(1).toString());
            f = QSqlQuery();
            for (const auto& [nazwa, cel] : relacje) {
                AddLine(r, nazwa + QLatin1Char('@') + t + QStringLiteral(" - relacja z tabelą ") + cel);
                // A constraint's name is unique only within its table in PostgreSQL, so the
                // statement has to name the table.
                const QString sql = QStringLiteral("ALTER TABLE ") + CudzyslowNazwy(t) + QStringLiteral(" DROP CONSTRAINT ")
                                    + CudzyslowNazwy(nazwa);
                QSqlQuery q(Db);
                if (!q.exec(sql)) {
                    AddLine(r, sql + QStringLiteral(" - ") + q.lastError().text());
                    return r;
                }
                AppendSep(r, QStringLiteral(" - OK"), QStringLiteral(" "));
            }
            continue;
        }
        QSqlQuery f = strZapytanie(Db,
            QStringLiteral("SELECT id, \"table\" FROM pragma_foreign_key_list(?) WHERE seq = 0 ORDER BY id DESC"), {t});
        while (f.next())
            AddLine(r, QStringLiteral("fk_") + t + QLatin1Char('_') + f.value(0).toString() + QLatin1Char('@') + t
                           + QStringLiteral(" - relacja z tabelą ") + f.value(1).toString()
                           + QStringLiteral(", zostaje: usunięcie wymagałoby przebudowy tabeli"));
    }
    return r;
}

// Offers every field as "table|field". A field with "guid" in its name, in whatever case, gets a
// second entry with flags: GuidOsoby in Osoby gives "Osoby|GuidOsoby" and "Osoby|GuidOsoby|UNIQUE
// PRIMARY". UstawIndeksWyboru and FlagiWyboru split these strings by position, so the order of the
// parts has to stay the same.
QStringList ElementyIndeksow(const QSqlDatabase& Db)
{
    QStringList out;
    for (const QString& t : TabeleBazy(Db, true)) {
        QStringList pola = PolaTabeli(Db, t);
        strSortuj(pola);
        for (const QString& p : pola) {
            out << t + QLatin1Char('|') + p;
            if (p.contains(QLatin1String("guid"), Qt::CaseInsensitive))
                out << t + QLatin1Char('|') + p + QStringLiteral("|UNIQUE PRIMARY");
        }
    }
    return out;
}

int FlagiWyboru(const QString& Choice)
{
    // The third part, counted from 0; without one the section is empty and the result is 0, a
    // plain index. "Osoby|GuidOsoby|UNIQUE PRIMARY" sets both flags.
    const QString flagi = Choice.section(QLatin1Char('|'), 2, 2);
    int f = 0;
    if (flagi.contains(QLatin1String("UNIQUE"), Qt::CaseInsensitive))
        f |= indeksUnikalny;
    if (flagi.contains(QLatin1String("PRIMARY"), Qt::CaseInsensitive))
        f |= indeksGlowny;
    return f;
}

// Letters, digits and underscores stay, and any other sign becomes an underscore: table "Dane
// osoby" with field "Nr-1" gives "i_Dane_osoby_Nr_1". Letters outside ASCII count as letters, so
// the name still has to be quoted in SQL.
QString NazwaIndeksuNarzedzia(const QString& Table, const QString& Field)
{
    QString s = QStringLiteral("i_") + Table + QLatin1Char('_') + Field;
    for (QChar& c : s)
        if (!c.isLetterOrNumber() && c != QLatin1Char('_'))
            c = QLatin1Char('_');
    return s;
}

// Creates an index on one field and appends the course of it to Report. There is no IF NOT EXISTS,
// so choosing the same field twice leads to the same name and an exception.
void UtworzIndeks(QString& Report, const QSqlDatabase& Db, const QString& TableName, int Flags, const QString& FieldName)
{
    const bool glowny = Flags & indeksGlowny;
    // SQLite makes a primary key only with its table; a primary choice becomes a unique index.
    const bool unikalny = (Flags & indeksUnikalny) || glowny;
    const QString sql = QStringLiteral("CREATE") + (unikalny ? QStringLiteral(" UNIQUE") : QString())
                        + QStringLiteral(" INDEX ") + CudzyslowNazwy(NazwaIndeksuNarzedzia(TableName, FieldName))
                        + QStringLiteral(" ON ") + CudzyslowNazwy(TableName) + QLatin1Char('(')
                        + CudzyslowNazwy(FieldName) + QLatin1Char(')');
    // Added before the statement runs, so the caller's Report shows the SQL even when the
    // exception follows.
    Report += QStringLiteral(", ") + sql;
    QSqlQuery q(Db);
    if (!q.exec(sql))
        throw Exception(QStringLiteral("Nie udało się utworzyć indeksu.") + kStrCrLf + sql + kStrCrLf
                        + q.lastError().text());
    Report += QStringLiteral(" ") + QStringLiteral(" - OK");
    // Tells the user why a primary choice ended as a unique index; a choice with UNIQUE alone gets
    // no such note.
    if (glowny)
        AddLine(Report, strSerwer(Db) ? QStringLiteral("Tabela ma już swój klucz główny, dlatego założyłem indeks unikalny.")
                                      : QStringLiteral("Klucz główny powstaje w SQLite tylko razem z tabelą, "
                                                       "dlatego założyłem indeks unikalny."));
}

QString UstawIndeksWyboru(const QSqlDatabase& Db, const QString& Choice)
{
    // The report opens with the choice itself, so "Osoby|Nazwa" is followed by a comma, the CREATE
    // INDEX statement and " - OK". When UtworzIndeks throws, this text is lost, but the exception
    // carries the SQL.
    QString report = Choice;
    UtworzIndeks(report, Db, Choice.section(QLatin1Char('|'), 0, 0), FlagiWyboru(Choice),
                 Choice.section(QLatin1Char('|'), 1, 1));
    return report;
}
