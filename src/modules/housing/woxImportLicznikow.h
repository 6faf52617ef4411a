#pragma once
// The conversion of a community's old per-premises consumption records into meters with
// readings: one individual meter per premises and medium that still has records to convert,
// put in service unless the premises already has one of that kind (then it is kept as
// replaced), each record carried over into one reading and marked with the meter's GUID.
#include <QStringList>

class TWspolnota;

struct TImportStarychOdczytow {
    // Indexed by kind 1 (cold water), 2 (hot water), 3 (heat).
    int Odczytow[4] = {0, 0, 0, 0};
    int Licznikow[4] = {0, 0, 0, 0};
    int Lokali = 0;
    // What was not converted, one line each: a record that made no reading.
    QStringList Bledy;
    // False when a file refused a record: nothing of the import was kept (the store told why)
    // and the counts are zero.
    bool Zapisany = true;
    int RazemOdczytow() const { return Odczytow[1] + Odczytow[2] + Odczytow[3]; }
    int RazemLicznikow() const { return Licznikow[1] + Licznikow[2] + Licznikow[3]; }
};

// What an import would convert now (nothing is changed).
TImportStarychOdczytow PoliczStareOdczyty(const TWspolnota& wspolnota);
// Converts the records still to convert; a record that fails is skipped and told in Bledy. The
// meters go to the meters store; the counts are of what was stored. All of it is stored, or
// (a file refused a record) none of it.
TImportStarychOdczytow ImportujStareOdczyty(TWspolnota& wspolnota);
