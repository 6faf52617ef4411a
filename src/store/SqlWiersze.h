#pragma once
// Rows of table "dane" written many at a time: a server is asked once per batch of rows, not
// once per row.
#include <QList>
#include <QSqlDatabase>
#include <QStringList>
#include <QVariant>

class TwoxCustomCommonObject;

// Inserts rows of the same columns: on a server in one COPY, in a file with multi-row
// statements (VALUES (?, …), (?, …)); every value bound or sent as data, never pasted into a
// statement. Answers the rows written; at the first failure it stops and gives the driver's
// reason in *error (what was written stays to the caller's transaction; a failed statement
// writes none of its rows, and the server's single COPY none at all). A row whose value count
// differs from the columns' is refused before any statement runs.
int SqlWstawWiersze(QSqlDatabase& db, const QString& table, const QStringList& names, const QList<QVariantList>& rows,
                    QString* error = nullptr);

// The columns and values of the record's row as its save writes them (zGuid: with "_guid", as
// an insert has it).
void KolumnyWierszaSQL(TwoxCustomCommonObject& record, bool zGuid, QStringList& names, QVariantList& values);
