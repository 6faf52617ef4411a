#pragma once
// What the maintenance tool says about a file (its size, last write and age), the connection
// string it shows for a chosen database, and the default names of the files it writes.
#include "core/woxTypes.h"

#include <QString>

struct TOpisPlikuNarzedzia {
    bool Poprawny = false;   // exists, larger than 0 bytes and with a write time
    QString NazwaPliku;      // without folder
    QString Krotki;          // size, write time and age
    QString Dlugi;           // name, folder, size and write time on separate lines
};

TOpisPlikuNarzedzia OpiszPlikNarzedzia(const QString& Path);
// 1024 → "1024 B", 1025 → "1 kB", and so on up to GB.
QString TekstWielkosciPliku(qint64 Bytes);

// The key=value connection string the tool shows for a database file.
QString ConnStrNarzedzia(const QString& Path);

// "skompaktowana ddmmyyyyhhmm <name>" in the source's folder.
QString NazwaPoKompaktowaniu(const QString& Source, TDateTime When);
// The user name as it may stand in a file name: plain letters, a short set of signs, single blanks.
QString BezpiecznaNazwaUzytkownika(const QString& User);
// "<desktop>yyyymmdd hhmmss <user>.zip".
QString NazwaPlikuEksportu(const QString& Folder, TDateTime When, const QString& User);
