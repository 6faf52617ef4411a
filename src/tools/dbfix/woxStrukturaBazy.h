#pragma once
// The structure report of a database (tables, fields, indexes and schema rows), dropping its
// indexes and creating one index on a chosen field. Every identifier read from the file is
// quoted when it goes into a statement; a value goes in bound.
#include <QSqlDatabase>
#include <QString>
#include <QStringList>

// Flags of UtworzIndeks.
constexpr int indeksGlowny = 1;
constexpr int indeksUnikalny = 2;

// An identifier in double quotes, its own double quotes doubled.
QString CudzyslowNazwy(const QString& Name);

// Table names without the engine's own tables: in the file's order, or sorted.
QStringList TabeleBazy(const QSqlDatabase& Db, bool Sorted);
QStringList PolaTabeli(const QSqlDatabase& Db, const QString& Table);

QString StrukturaBazy(const QSqlDatabase& Db);
QString SchematTabeli(const QSqlDatabase& Db, const QString& Table);
QString UsunIndeksy(const QSqlDatabase& Db);

// The items of the index picker: "table|field", and "table|field|UNIQUE PRIMARY" after a
// field whose name holds "guid".
QStringList ElementyIndeksow(const QSqlDatabase& Db);
// Flags of a chosen item, read only from what follows its second "|".
int FlagiWyboru(const QString& Choice);
// The index name built from the table and field: "i_" + table + "_" + field, with every
// character other than a letter, digit or "_" made "_".
QString NazwaIndeksuNarzedzia(const QString& Table, const QString& Field);
void UtworzIndeks(QString& Report, const QSqlDatabase& Db, const QString& TableName, int Flags,
                  const QString& FieldName);
// Creates the index of a chosen item and returns the report (the item, the statement, " - OK").
QString UstawIndeksWyboru(const QSqlDatabase& Db, const QString& Choice);
