#pragma once
// Tidying the backup folder: backup files older than the last three whole months are packed
// into one ZIP archive per month ("Backup {GUID} yyyy-mm.zip", one GUID per run) and removed
// once the archive is read back and found to hold them whole.
#include "core/woxTypes.h"

#include <QString>
#include <QStringList>

// The first day of the month three months before Dzis (2024-05-20 → 2024-02-01).
TDateTime GranicaStarszychKopii(TDateTime Dzis);

struct TPorzadkowanieKopii {
    QString Folder;                  // with a trailing separator
    QString Prefiks;                 // folder + "Backup {GUID} "
    QStringList Pliki;               // every backup file found
    qint64 RozmiarPlikow = 0;
    QStringList Stare;               // the files older than the cut-off, in listing order
    QStringList Miesiace;            // their months "yyyy-mm", ascending, each once
    int Archiwa = 0, Usuniete = 0, Bledy = 0;
    qint64 RozmiarUsunietych = 0, RozmiarArchiwow = 0;
    TDateTime Start = 0;
};

// Lists the backup files of Folder and picks the old ones (a new GUID makes the prefix).
void ZbierzStarszeKopie(const QString& Folder, TDateTime Dzis, TPorzadkowanieKopii& Stan);
// Packs each month, verifies the archive and removes only the files it holds whole; a failed
// month is reported once and counted as an error, the others go on.
void SpakujStarszeKopie(TPorzadkowanieKopii& Stan);
// Whether the archive holds each of Pliki (by name) with the same size and checksum, and reads
// back without error. Missing receives the files that did not pass.
bool ArchiwumZawieraPliki(const QString& Zip, const QStringList& Pliki, const QString& Folder, QStringList* Brakujace);

// The whole command of the "Plik" menu, with its two questions and the closing summary; the
// backup folder of the application unless Folder is given.
void UporzadkujStarszeKopie(const QString& Folder = QString());
