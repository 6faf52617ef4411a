#pragma once
// Rows as an XML rowset (the schema of the columns, then one z:row per row with a value
// attribute per non-null column), every table of a database written so into a private
// temporary folder, and those files packed into one ZIP archive.
#include "core/woxTypes.h"

#include <QSqlDatabase>
#include <QString>
#include <QStringList>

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
// Writes one table to Path (replacing a file there). Raises Exception when it cannot.
void ZapiszTabeleXML(const QSqlDatabase& Db, const QString& Table, const QString& Path);

// A table name as a file name: letters (Polish ones too), digits and "-_.()", others as "_".
QString NazwaPlikuTabeli(const QString& Table);
// The name of a ZIP entry: Polish letters in code page 852, the rest as they stand.
QByteArray NazwaWpisuZip(const QString& FileName);

// Packs the files into a new archive ZipPath; with an empty BaseFolder each entry is named by
// the file's name, otherwise by its path under BaseFolder. Files that do not exist are skipped.
// True when the archive exists afterwards.
bool SpakujPliki(const QStringList& Files, const QString& ZipPath, const QString& BaseFolder);

// Writes every table into a temporary folder, packs them into ZipPath and shows the closing
// message with the time it took; stops with MsgErrorAbort when no sound archive came out.
void EksportujTabeleDoZip(const QSqlDatabase& Db, const QString& ZipPath);
