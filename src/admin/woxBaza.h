#pragma once
// The book database files ("baza_*.wox.db") of the identity without their window: the name a
// new file gets, the goods of the warehouses copied into its table "towary", and the quick
// repair by compaction that hands over to woxdbfix when it fails.
//
//     const QString plik = PlikNowejBazy(folder, nip, QStringLiteral("Księga główna"));
//     TWynikWciagania w = WciagnijTowary(TdBaza::Modul(), magazyny);
#include "core/woxTypes.h"

#include <QString>
#include <QStringList>
#include <functional>

class TBazaX1;
class TdBaza;
class TTowarBazowy;
struct TWierszTowaru;

// The new file for a NIP and a friendly name, in Folder: Polish letters made plain, only safe
// characters kept, no folder separators or dots (a typed "../x" stays in the folder), cut to
// 64 characters. Throws when the result would still lie outside the folder.
QString PlikNowejBazy(const QString& folder, const QString& nip, const QString& name);

// The row of table "towary" a goods record gives in a warehouse.
void ZapiszTowarDoTabeli(TTowarBazowy& towar, int warehouse, TWierszTowaru& row);

struct TWynikWciagania {
    int Nowych = 0;
    int Duplikatow = 0;
    int Zmienionych = 0;
    QStringList Raport;
};
// Warehouses 0 to 27 by the store each has (nullptr: none). A record already in the table with
// the same version and stamp is a duplicate and is not written; a changed one is updated. Runs
// in one transaction, rolled back on an error (the report then ends with "*** " and it).
TWynikWciagania WciagnijTowary(TdBaza& baza, const std::function<TBazaX1*(int warehouse)>& magazyn);

// The repaired copy and the kept broken file: Path + "." + ddmmyyyyhhnn + the suffix.
QString NazwaNaprawionejKopii(const QString& path, TDateTime now);
QString NazwaBlednegoPliku(const QString& path, TDateTime now);

struct TWynikNaprawy {
    bool Skompaktowano = false;
    QString Komunikat;            // the compaction's messages
    QString BlednyPlik;           // where the broken file went
    bool UruchomionoWoxdbfix = false;
    bool BrakWoxdbfix = false;
};
// Compacts Path into a repaired copy and swaps the two; when the compaction fails, starts
// woxdbfix from the program folder (an absolute path, the file as its one argument).
TWynikNaprawy NaprawPlikBazy(const QString& path, TDateTime now);
// The repair tool in the program folder; empty when it is not there.
QString SciezkaNarzedziaWoxdbfix();
