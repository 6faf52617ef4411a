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

[[noreturn]] void strBlad(const QSqlQuery& q, const QString& sql)
{
    throw Exception(QStringLiteral("Błąd bazy danych: ") + q.lastError().text() + kStrCrLf + sql);
}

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

QStringList strKolumna(const QSqlDatabase& Db, const QString& sql, const QVariantList& values)
{
    QSqlQuery q = strZapytanie(Db, sql, values);
    QStringList out;
    while (q.next())
        out << q.value(0).toString();
    return out;
}

void strSortuj(QStringList& list)
{
    std::stable_sort(list.begin(), list.end(),
                     [](const QString& a, const QString& b) { return a.compare(b, Qt::CaseInsensitive) < 0; });
}

struct StrIndeks {
    QString nazwa;
    QString pochodzenie;   // "c" created by CREATE INDEX, "u" UNIQUE, "pk" PRIMARY KEY
    bool unikalny = false;
    QStringList pola;
    bool malejacy = false;
    bool bezWielkosciLiter = false;
};

// The table's indexes in the order they were made.
QList<StrIndeks> strIndeksy(const QSqlDatabase& Db, const QString& Table)
{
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
        QSqlQuery k = strZapytanie(Db,
            QStringLiteral("SELECT name, \"desc\", coll FROM pragma_index_xinfo(?) WHERE key = 1 ORDER BY seqno"),
            {ix.nazwa});
        while (k.next()) {
            ix.pola << k.value(0).toString();
            ix.malejacy = ix.malejacy || k.value(1).toInt() != 0;
            ix.bezWielkosciLiter = ix.bezWielkosciLiter || k.value(2).toString().compare(QLatin1String("NOCASE"), Qt::CaseInsensitive) == 0;
        }
        out << ix;
    }
    return out;
}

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

QString strTekstPola(const QVariant& v)
{
    if (v.isNull())
        return {};
    if (v.typeId() == QMetaType::QByteArray)
        return QString::fromLatin1(v.toByteArray().toHex());
    return v.toString();
}

} // namespace

QString CudzyslowNazwy(const QString& Name)
{
    QString s = Name;
    s.replace(QLatin1Char('"'), QLatin1String("\"\""));
    return QLatin1Char('"') + s + QLatin1Char('"');
}

QStringList TabeleBazy(const QSqlDatabase& Db, bool Sorted)
{
    QStringList t = strKolumna(Db,
        QStringLiteral("SELECT name FROM sqlite_master WHERE type = 'table' "
                       "AND name NOT LIKE 'sqlite!_%' ESCAPE '!' ORDER BY rowid"),
        {});
    if (Sorted)
        strSortuj(t);
    return t;
}

QStringList PolaTabeli(const QSqlDatabase& Db, const QString& Table)
{
    return strKolumna(Db, QStringLiteral("SELECT name FROM pragma_table_info(?) ORDER BY cid"), {Table});
}

QString SchematTabeli(const QSqlDatabase& Db, const QString& Table)
{
    QString s;
    for (const StrZapytanieSchematu& z : kStrSchematy) {
        const QString etykieta = QString::fromLatin1(z.etykieta);
        const QString sql = QStringLiteral("WITH t(n) AS (SELECT ?) ")
                            + QString::fromLatin1(z.sql).replace(QLatin1String("%1"), CudzyslowNazwy(Table));
        QSqlQuery q(Db);
        q.setForwardOnly(true);
        if (!q.prepare(sql) || (q.addBindValue(Table), !q.exec())) {
            AddLine(s, kStrTab + etykieta + kStrTab + q.lastError().text());
            continue;
        }
        QList<QStringList> wiersze;
        while (q.next()) {
            const QSqlRecord r = q.record();
            QStringList wiersz;
            for (int i = 0; i < r.count(); ++i) {
                const QString tekst = strTekstPola(r.value(i));
                if (!tekst.isEmpty())
                    wiersz << kStrTab + r.fieldName(i) + kStrTab + tekst;
            }
            wiersze << wiersz;
        }
        if (wiersze.isEmpty())
            continue;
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

QString StrukturaBazy(const QSqlDatabase& Db)
{
    QString r;
    for (const QString& t : TabeleBazy(Db, true)) {
        const QString T = t.toUpper();
        QStringList pola = PolaTabeli(Db, t);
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

QString UsunIndeksy(const QSqlDatabase& Db)
{
    QString r;
    for (const QString& t : TabeleBazy(Db, true)) {
        const QList<StrIndeks> indeksy = strIndeksy(Db, t);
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
            AddLine(r, ix.nazwa + QLatin1Char('@') + t);
            const QString sql = QStringLiteral("DROP INDEX ") + CudzyslowNazwy(ix.nazwa) + QLatin1Char(';');
            QSqlQuery q(Db);
            if (!q.exec(sql)) {
                AddLine(r, sql + QStringLiteral(" - ") + q.lastError().text());
                return r;
            }
            AppendSep(r, QStringLiteral(" - OK"), QStringLiteral(" "));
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
    const QString flagi = Choice.section(QLatin1Char('|'), 2, 2);
    int f = 0;
    if (flagi.contains(QLatin1String("UNIQUE"), Qt::CaseInsensitive))
        f |= indeksUnikalny;
    if (flagi.contains(QLatin1String("PRIMARY"), Qt::CaseInsensitive))
        f |= indeksGlowny;
    return f;
}

QString NazwaIndeksuNarzedzia(const QString& Table, const QString& Field)
{
    QString s = QStringLiteral("i_") + Table + QLatin1Char('_') + Field;
    for (QChar& c : s)
        if (!c.isLetterOrNumber() && c != QLatin1Char('_'))
            c = QLatin1Char('_');
    return s;
}

void UtworzIndeks(QString& Report, const QSqlDatabase& Db, const QString& TableName, int Flags, const QString& FieldName)
{
    const bool glowny = Flags & indeksGlowny;
    // SQLite makes a primary key only with its table; a primary choice becomes a unique index.
    const bool unikalny = (Flags & indeksUnikalny) || glowny;
    const QString sql = QStringLiteral("CREATE") + (unikalny ? QStringLiteral(" UNIQUE") : QString())
                        + QStringLiteral(" INDEX ") + CudzyslowNazwy(NazwaIndeksuNarzedzia(TableName, FieldName))
                        + QStringLiteral(" ON ") + CudzyslowNazwy(TableName) + QLatin1Char('(')
                        + CudzyslowNazwy(FieldName) + QLatin1Char(')');
    Report += QStringLiteral(", ") + sql;
    QSqlQuery q(Db);
    if (!q.exec(sql))
        throw Exception(QStringLiteral("Nie udało się utworzyć indeksu.") + kStrCrLf + sql + kStrCrLf
                        + q.lastError().text());
    Report += QStringLiteral(" ") + QStringLiteral(" - OK");
    if (glowny)
        AddLine(Report, QStringLiteral("Klucz główny powstaje w SQLite tylko razem z tabelą, "
                                       "dlatego założyłem indeks unikalny."));
}

QString UstawIndeksWyboru(const QSqlDatabase& Db, const QString& Choice)
{
    QString report = Choice;
    UtworzIndeks(report, Db, Choice.section(QLatin1Char('|'), 0, 0), FlagiWyboru(Choice),
                 Choice.section(QLatin1Char('|'), 1, 1));
    return report;
}
