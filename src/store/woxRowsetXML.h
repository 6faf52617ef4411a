#pragma once
// Rows as an XML rowset: the schema of the columns, then one z:row per row with a value
// attribute per non-null column (the form the data-access layer of the Windows program
// persisted recordsets in). The repair tool writes whole tables so, the administration
// window the rows it shows.
#include <QList>
#include <QSqlDatabase>
#include <QString>

class QIODevice;
class QSqlQuery;

// One column of a rowset.
struct TKolumnaRowset {
    QString Nazwa;
    QString Typ;          // the declared type, e.g. "VARCHAR(48)", "INTEGER", "MONEY"
    bool Nullable = true;
    QString Tabela;       // the table the column comes from; empty for a computed one
};

// Writes the rows the (executed) query yields. Columns: as many as the query's record; an
// empty list takes names from the record and types from the values.
void ZapiszRowsetXML(QSqlQuery& Query, const QList<TKolumnaRowset>& Columns, QIODevice& Out);
// The columns of a table as its definition gives them.
QList<TKolumnaRowset> KolumnyTabeli(const QSqlDatabase& Db, const QString& Table);
