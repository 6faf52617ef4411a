#pragma once
// Compacting a database into a new file, recovering every readable row of a damaged one into a
// fresh file, and putting the repaired file in place of the broken one, which is kept.
#include <QString>

// Compacts Source into Destination (empty: Source + ".po"). With Report the texts are added to
// it as lines, otherwise shown. A destination that exists stops the operation (MsgErrorAbort).
// True only when the new file was written and passed the integrity check.
bool KompaktujBaze(const QString& Source, const QString& Destination, QString* Report);

// Compacts a database on a server in place (VACUUM (FULL, ANALYZE), then REINDEX of every
// table) through a connection of its own. The report lists the statements; true when all ran.
struct TConnectionString;
bool KompaktujSerwer(const TConnectionString& Cs, QString& Report);

// Copies the schema and every readable row of Source into the new file Destination and checks
// the result. Strict: a table or index that cannot be made fails the repair; otherwise it is
// left out and named in the report. Raises Exception on failure; the new file is then removed.
QString NaprawBaze(const QString& Source, const QString& Destination, bool Strict);

// Source becomes Source + "-bledny" (with its journal files), then Destination becomes Source.
// False when either rename fails; a name already taken is never overwritten.
bool PodmienPliki(const QString& Source, const QString& Destination);

// The integrity check's answer for a file: "ok" for a sound one.
QString SprawdzIntegralnosc(const QString& Path);
