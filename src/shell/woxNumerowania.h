#pragma once
// The program's numbering series: one per kind of numbered document, with its name, registry
// id, default prefix, import key of older versions, the stores it scans for the highest
// number, its package and flags.
#include <QString>
#include <QStringList>
#include <vector>

struct TOpisNumerowania {
    QString Nazwa;
    QString RegID;
    QString Prefiks;      // default prefix; empty: none
    QString ImportID;     // empty: none
    QStringList Bazy;
    int Ruviro = 0;       // package
    bool ObslugujeTypCeny = false;
    bool KSEF = false;
};

// The 46 series in order of creation.
const std::vector<TOpisNumerowania>& OpisyNumerowan();

class TNumerowanie;

// The series of a registry id; the series are made first when they are not yet (nullptr only
// for an id no series has).
TNumerowanie* NumerowanieWgRegID(const QString& RegID);

// "Software\WOX\Tożsamości\<identity>\Numerowanie\<registry id>".
QString KluczNumerowania(const QString& RegID);
// Makes every series once per run, each over the stores of the program's store list that
// carry the file names of its description.
void UtworzNumerowania();
// Frees the series (end of the program; tests start again).
void ZapomnijNumerowania();
