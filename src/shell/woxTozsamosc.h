#pragma once
// A new identity on disk: the checks of its name, the folder with its database, connection
// string, description files and the own company's two store files, and removal from the list
// by renaming the description files.
//
// The folder is laid out under a hidden working name in the storage folder and renamed into
// place only when everything is written, so the identity search never meets a half-made one:
//
//     if (UtworzTozsamosc(folder, folder + "/woxvelto.db", nazwa, QString(), &dane)) ...
#include "core/woxTypes.h"

#include <QList>
#include <QString>
#include <functional>
#include <QStringList>

class TDane;
class TwoxXML;
struct TConnectionString;

// The contractors area writes the own company into the new identity's store files
// ("Użytkownicy2.wox" as the default user, "Kontrahenci.wox" as a contractor). Unset: the
// files are left out. A failure raises.
struct TTozsamoscHooks {
    std::function<void(const QString& plik, const TDane* dane)> ZapiszUzytkownika;
    std::function<void(const QString& plik, const TDane* dane)> ZapiszKontrahenta;
    // The REGON lookup of the new-identity window: fills the party and answers whether an entry
    // was found. Unset until the registers area offers it.
    // true: found and filled; false: nothing found; Exception: the search failed (its reason).
    std::function<bool(const QString& nip, TDane& dane)> SzukajWRegon;
};
extern TTozsamoscHooks TozsamoscHooks;

inline constexpr int MaksDlugoscNazwyTozsamosci = 64;

// Every character a company name may hold ("Firma sp. z o.o.", "A&B", "Kowalski/Nowak"), at
// most 64, not empty, no control characters and no blanks at its ends. Wider than letters,
// digits and blanks on purpose: the folder name escapes what a path cannot hold, so such a name
// is safe on disk and the user may keep the company's own spelling.
bool NazwaTozsamosciPoprawna(const QString& Nazwa);
// An identity's folder name and back: what a folder name cannot hold ("/", a leading dot that
// would hide it) and the escape mark "%" are written as %XX, nothing is refused. A name of
// letters, digits and blanks, as all earlier identities have, is its own folder name.
QString FolderZNazwyTozsamosci(const QString& Nazwa);
QString NazwaTozsamosciZFolderu(const QString& Folder);
// The name the new-identity window proposes for a company found in a register: the first four
// words of its first 64 characters, letters, digits and blanks only ("Firma Handlowa ABC Sp"
// for "Firma Handlowa „ABC” Sp. z o.o.").
QString NazwaTozsamosciZRejestru(const QString& NazwaFirmy);
// A text made a valid identity name as it stands (an identity's name with a suffix): line
// breaks and runs of blanks made one blank, cut to the longest name allowed.
QString ProponowanaNazwaTozsamosci(const QString& NazwaFirmy);
// The checks of the new-identity window before anything is written; each failure shows its
// error and ends with the silent cancel. The question about an identity without a company is
// asked when the NIP is empty (answering no cancels silently).
void SprawdzNowaTozsamosc(const QString& Nazwa, const QString& NIP);

// The storage folder + name (no trailing separator) and its database file.
QString FolderNowejTozsamosci(const QString& Nazwa);
QString PlikADONowejTozsamosci(const QString& Nazwa);
// The connection string of a new identity's database (shared access).
QString ConnectionStringTozsamosci(const QString& PlikADO);

// The company's street line for the identity file: the one-line address, else the street,
// house and flat numbers (what the register search fills).
QString UlicaFirmyTozsamosci(const TDane& Dane);
// The company group of "tozsamosc.xml" that follows the party: address, postcode, city and
// the card (name, postcode and city, NIP, account, bank, phones, e-mail; no street line).
void ZapiszAdresFirmyTozsamosci(TwoxXML& Xml, const TDane& Dane);

// The seven lines of "tożsamość.dat" joined by CR LF (empty values leave no line).
QString TekstTozsamoscDat(TDateTime Utworzono);
// "stacjonarny" or "laptop" with " podłączony" on mains power.
QString RodzajKomputera();

// Lays out the identity folder. False (after one error box) when the folder, the database or
// the connection string cannot be made; a later failure raises. Either way nothing of the
// identity is left behind.
bool UtworzTozsamosc(const QString& Folder, const QString& PlikADO, const QString& Nazwa,
                     const QString& ConnectionString, const TDane* Dane);
// The same folder for a database on a PostgreSQL server (Serwer with its password): the
// connection is tried and the tables are made on the server before anything is written, so a
// wrong password, host or database ends with one error box, False and no folder. The
// connection-string file names the server without the password; the password is sealed for
// this user (woxDostawcaSQL.h) only once the folder is in place.
bool UtworzTozsamoscNaSerwerze(const QString& Folder, const QString& Nazwa, const TConnectionString& Serwer, const TDane* Dane);

// Renames the two description files to their removal markers (a missing one is skipped);
// nothing is deleted. Raises when a present file cannot be renamed.
void OznaczTozsamoscUsunieta(const QString& Folder);

class TTozsamosc;

// The identities of the list whose name, NIP or company alone holds every word of the filter
// (an empty filter takes all); with TylkoOstatnie only those used within the last 30 days.
QList<TTozsamosc*> FiltrujTozsamosci(const QString& Filtr, bool TylkoOstatnie);
// Removing an identity from the chooser: refused for the only one, for none and for the open
// one, asked, then marked and the list searched again. Refusals show their error and end with
// the silent cancel; "Nie" cancels silently.
void UsunTozsamoscZListy(TTozsamosc* Tozsamosc);
// Storage folder chosen by the user: the root of a drive is refused, then asked and stored.
void ZmienFolderPrzechowywania(const QString& Folder);

// ---- identities elsewhere on the disk, linked into the storage folder ----

// The drive of a folder to link: a fixed drive passes; a network drive is asked about ("Nie"
// cancels silently); any other is refused with an error and the silent cancel.
void SprawdzDyskLacza(const QString& Folder);
// Folders below Folder holding "kontrahenci.wox" that are identities not listed yet (with or
// without their database), each without a trailing separator. Nothing found at all is reported
// by an information box, nothing usable by an error box; both end with the silent cancel.
// Postep gets the count of files seen and the folder being searched.
QStringList SzukajDanychTozsamosci(const QString& Folder, const std::function<void(int Plikow, const QString& Folder)>& Postep);
// A line of the pick dialog: the folder, its state and its size, joined by " · ".
QString LiniaFolderuDanych(const QString& Folder);
// The target folder's own name, "(łącze)" and the day as "yyyy-mm-dd", joined by blanks.
QString ProponowanaNazwaLacza(const QString& Cel, TDateTime Dzien);
// The prompt for the link's name: the target's own name is flagged when the storage folder
// already holds a folder of that name.
QString PytanieONazweLacza(const QString& Cel);
// Makes the link storage folder + Nazwa pointing to Cel and reports it; an empty name, a name
// in use and a failure show their errors and end with the silent cancel. Returns the link path.
QString UtworzLaczeTozsamosci(const QString& Cel, const QString& Nazwa);
// For linking a single folder: it must hold an identity (with or without its database).
void SprawdzFolderTozsamosciDoLacza(const QString& Folder);
