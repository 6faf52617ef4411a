#pragma once
// One backup of an identity: the SQL, basic and folders archives, their names and how a name
// reads back, the run that writes them (compaction, second copy, report), the postponement,
// the support data archive, and unpacking a backup and rebuilding its database.
#include "core/woxStrings.h"
#include "core/woxTypes.h"
#include "mail/woxChilkat.h"

#include <QString>
#include <QStringList>
#include <functional>
#include <memory>

class QTemporaryDir;
struct TConnectionString;

enum class TArchiwumKopii { SQL, Podstawowe, Foldery };

// The identity's part of a backup's name: letters, digits, "-", "." and "_", at most 30
// characters; the data module's "already made today" looks for the same name.
QString NazwaTozsamosciKopii(const QString& Identity);
// Folder (with or without a trailing separator) + woxKopia_<name>_<yyyy-mm-dd>[_SQL|_foldery].zip
QString NazwaArchiwumKopii(const QString& Folder, const QString& Identity, TDateTime Day, TArchiwumKopii Kind);

// What a backup's file name says: kind ("SQL", "foldery", empty for the basic archive),
// identity and date (0 when it cannot be read).
struct TNazwaKopii {
    QString Rodzaj;
    QString Tozsamosc;
    TDateTime Data = 0;
};
TNazwaKopii CzytajNazweKopii(const QString& FileName);

// The folder kinds whose files go into the folders archive, in order.
QList<quint8> RodzajeFolderowKopii();
// KSeF files, certificates and tokens: only under the backup password.
bool RodzajFolderuTajny(quint8 Kind);

// The three file lists of one backup.
struct TZestawKopii {
    TWoxStrings SQL;
    TWoxStrings Podstawowe;
    TWoxStrings Foldery;
    // Secret files left out of an unprotected backup.
    QStringList Pominiete;
    // A store that could not be listed: its message (the listing goes on).
    QStringList BledyBaz;
    bool Serwer = false;   // the SQL archive holds a dump made at the run
    qint64 RozmiarSQL = 0, RozmiarPodstawowe = 0, RozmiarFoldery = 0;
};
// Fills the lists for the current identity. WithPassword: the secret kinds are included.
// Status (when given) hears each folder searched.
void ListaPlikowKopii(TZestawKopii& Set, bool WithPassword, const std::function<void(const QString&)>& Status = {});

struct TOpcjeKopii {
    QString Folder;
    QString Folder2;          // empty: no second copy
    QString Haslo;            // empty: unprotected
    bool Kompaktuj = false;
    QString FolderNagrywania; // empty: none
};

struct TWynikKopii {
    bool Wykonana = false;
    QStringList Archiwa;      // written, in order
    QStringList Bledy;        // every failure, one a line
    QString Raport;
    qint64 Rozmiar = 0;
    int Skopiowanych = 0;
};

// Progress of a run: text for the status line, and the log lines.
struct TPostepKopii {
    std::function<void(const QString&)> Status;
    std::function<void(const QString&)> Log;
    TZipFileDone PlikSpakowany;
    TZipPercentDone Procent;
};

// The free-space check: the target's drive against the three lists.
bool MiejsceNaKopie(const QString& Folder, const TZestawKopii& Set, qint64* Free = nullptr);
// Writes the backup: compaction when asked, the three archives (each beside its name and
// renamed over it when whole), the second copy and the report. Made only when every archive
// with files was written; then the last-backup date is today.
void WykonajKopieZapasowa(const TOpcjeKopii& Options, TZestawKopii& Set, TWynikKopii& Result, const TPostepKopii& Progress = {});
// The database compacted: a file into a copy renamed over it, a server in place. False and the
// messages when it failed (the database is then as it was).
bool KompaktujBazeSQL(QStringList& Messages);
// Test seam: the rename that puts a compacted copy in place of the database file.
extern std::function<bool(const QString& from, const QString& to)> KopiaZapasowaZamienPlik;
// Next backup due tomorrow ("Następna" of the identity).
void OdlozKopieZapasowa();

// The support data archive: recent non-empty stores and the identity files, bare names.
void PackIdentityData(const QString& ZipFile, const QString& Password, TChilkatZipResult& Result);

// ---- Unpacking ----
// Chosen folder + the archive's file name without ".zip".
QString FolderWypakowaniaKopii(const QString& Chosen, const QString& ZipFile);
struct TWynikWypakowania {
    bool Ok = false;
    QString Folder;
    int Plikow = 0;
    qint64 Rozmiar = 0;
    QString Blad;             // Polish text for the user
    bool Zaszyfrowany = false;
};
bool KopiaZaszyfrowana(const QString& ZipFile);
// Unpacks into an empty folder (made when missing); refuses a folder holding files, an entry
// that would leave the folder, and a protected archive without its password.
bool WypakujKopie(const QString& ZipFile, const QString& Chosen, const QString& Password, TWynikWypakowania& Result);
// The database of an unpacked SQL archive put back: a file copied to Target's file, a dump
// restored into Target's (empty) server database.
bool OdtworzBazeZKopii(const QString& UnpackedFolder, const TConnectionString& Target, QString& Error);

// ---- The backups list ----
#include "core/woxBaseObject.h"

// One backup archive of the first backup folder; never stored.
class TKopia : public TWoxBaseObject {
    WOX_CLASS(TKopia, TWoxBaseObject)
public:
    TKopia() = default;
    explicit TKopia(const QString& Path);
    QString Sciezka, Plik;
    TDateTime DataPliku = 0;
    qint64 Rozmiar = 0;
    QString Rodzaj, Tozsamosc;
    TDateTime Data = 0;
    // From the archive itself; InfoOk false when it could not be read.
    bool InfoOk = false;
    qint32 Plikow = 0;
    qint64 SumaRozmiaru = 0, PoKompresji = 0;
    QString RodzajDoListy() const { return Rodzaj.isEmpty() ? QStringLiteral("- podstawowa") : Rodzaj; }
    QString KompresjaTekst() const;
};
// Every "woxKopia*.zip" directly in Folder whose file date and name date both lie in the period
// (From and To 0: everything); the caller owns the entries.
QList<TKopia*> KopieWFolderze(const QString& Folder, TDateTime From, TDateTime To);
