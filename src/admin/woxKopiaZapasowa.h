#pragma once
// One backup of an identity: the SQL, basic and folders archives, their names and how a name
// reads back, the run that writes them (compaction, second copy, report), the postponement,
// the support data archive, and unpacking a backup and rebuilding its database.
#include "core/woxStrings.h"
#include "core/woxTypes.h"
#include "mail/woxChilkat.h"
#include "store/defBaza.h"

#include <QString>
#include <QStringList>
#include <functional>
#include <memory>

class QTemporaryDir;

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
    QStringList Bledy;        // every failure of an archive, one a line
    QString BladKompaktowania; // the compaction's failure: reported, the backup still counts
    QString Raport;
    qint64 Rozmiar = 0;
    int Skopiowanych = 0;
};

// Progress of a run: text for the status line, and the log lines.
struct TPostepKopii {
    std::function<void(const QString&)> Status;
    std::function<void(const QString&)> Log;
    TZipFileZipped PlikSpakowany;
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
    bool Anulowano = false;   // the user said no to unpacking over the files already there
    QString Folder;
    int Plikow = 0;
    qint64 Rozmiar = 0;
    QString Blad;             // Polish text for the user
    bool Zaszyfrowany = false;
};
// A target that already holds files: what is there and how many of them the archive replaces.
struct TFolderZajety {
    QString Folder;
    int Plikow = 0;
    qint64 Rozmiar = 0;
    int Zastapionych = 0;
};
bool KopiaZaszyfrowana(const QString& ZipFile);
// Unpacks into a fresh hidden folder beside the target and moves the files into place only when
// every entry came out whole, so a damaged archive changes nothing on disk. A target that holds
// files (at any depth) is refused with "Folder docelowy musi być pusty!", unless Zastap agrees
// (false: cancelled, nothing changed); then the archive's files take the place of those of the
// same name and the others stay. An entry that would leave the folder, a link on the way and a
// protected archive without its password are refused.
bool WypakujKopie(const QString& ZipFile, const QString& Chosen, const QString& Password, TWynikWypakowania& Result,
                  const std::function<bool(const TFolderZajety&)>& Zastap = {});
// The database of an unpacked SQL archive put back: the file the archived connection string
// names (else "woxvelto.db"), checked, copied to Target's file; a server's dump restored into
// Target's (empty) server database.
bool OdtworzBazeZKopii(const QString& UnpackedFolder, const TConnectionString& Target, QString& Error);

// ---- Restoring a backup into an identity ----
// The archives of the set ZipFile belongs to, beside it: the same name and date with "_SQL",
// without a suffix and with "_foldery"; a missing one is empty.
struct TArchiwaKopii {
    QString SQL, Podstawowe, Foldery;
    bool Zaszyfrowane() const;
};
TArchiwaKopii ArchiwaZestawuKopii(const QString& ZipFile);

// A set unpacked into a hidden working folder of Parent and checked: the database taken by its
// name (the archived connection string's file, else "woxvelto.db", or the server's dump) opens
// and passes its check. The folder goes with the object unless it is kept for a restore ordered
// for after the close.
class TOdtwarzanaKopia {
public:
    TOdtwarzanaKopia() = default;
    ~TOdtwarzanaKopia();
    TOdtwarzanaKopia(const TOdtwarzanaKopia&) = delete;
    TOdtwarzanaKopia& operator=(const TOdtwarzanaKopia&) = delete;

    bool Przygotuj(const TArchiwaKopii& Set, const QString& Password, const QString& Parent, QString& Error);
    // A folder an earlier Przygotuj left (Zatrzymaj) taken up again.
    bool Wczytaj(const QString& Folder, QString& Error);
    void Zatrzymaj() { zatrzymaj_ = true; }

    QString Folder() const { return folder_; }
    bool Serwer() const { return serwer_; }
    // The database file or the server's dump, in the working folder.
    QString Baza() const { return baza_; }
    // The identity files and stores (bare names) and the document files (relative paths).
    QString FolderPodstawowych() const;
    QString FolderDokumentow() const;
    // The archived connection string (a server's host, port, database and user; no password).
    TConnectionString Polaczenie() const;

private:
    bool sprawdzBaze(QString& Error);
    QString folder_, baza_;
    bool serwer_ = false;
    bool zatrzymaj_ = false;
};

// A new identity Folder named Nazwa made from the set: its files, document folders and database
// (a file in the folder; a server's dump restored into Serwer, an empty database, whose password
// is then sealed). Laid out under a hidden name and renamed into place only when whole; nothing
// is left behind on failure. False and the reason.
bool OdtworzKopieJakoNowaTozsamosc(const TOdtwarzanaKopia& Kopia, const QString& Folder, const QString& Nazwa,
                                   const TConnectionString* Serwer, QString& Error);
// The set put in place of the data of the identity in Folder (named Nazwa), which nothing holds
// open: its database (the file renamed aside, a server's database dumped aside first and then
// restored over in one transaction), identity files and stores moved into Aside, then the set's
// files moved in; documents of the set replace those of the same name (moved aside), the others
// stay. Any failure takes every step back. False and the reason.
bool OdtworzKopieWTozsamosci(const TOdtwarzanaKopia& Kopia, const QString& Folder, const QString& Nazwa, const QString& Aside,
                             QString& Error);

// A restore into the open identity ordered from the backups window: done once the program has let
// go of the identity (its end), then the program starts again in it.
struct TOdtworzenieZlecone {
    QString Kopia;      // the kept working folder
    QString Folder;     // the identity's folder
    QString Nazwa;
    QString Aside;      // where the replaced data go
};
void ZlecOdtworzenieKopii(const TOdtworzenieZlecone& Zlecenie);
TOdtworzenieZlecone OdtworzenieZlecone();
void AnulujOdtworzenieKopii();
// Runs an ordered restore (nothing when none) and removes its working folder: the log gets the
// outcome, a failure (the identity then stays as it was) its reason in Error.
bool WykonajZleconeOdtworzenie(QString* Error = nullptr);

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
