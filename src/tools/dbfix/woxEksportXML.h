#pragma once
// Every table of a database written as an XML rowset (store/woxRowsetXML.h) into a private
// temporary folder, and those files packed into one ZIP archive.
#include "core/woxTypes.h"
#include "store/woxRowsetXML.h"

#include <QSqlDatabase>
#include <QString>
#include <QStringList>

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
