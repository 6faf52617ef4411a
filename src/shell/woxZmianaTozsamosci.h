#pragma once
// Which identity the program works on: the choice at start (command line, the user's start
// preferences, the only identity, the chooser) and the change to another identity during the
// run, which closes the program in order and starts it again in the chosen identity.
#include <QString>
#include <QStringList>
#include <functional>

class TTozsamosc;

// The choice at start. Argumenty is the command line (the second parameter names an
// identity); Wybierz shows the chooser and answers whether one was chosen. False: no identity
// was chosen and the program ends.
bool WybierzTozsamoscNaStarcie(const QStringList& Argumenty, const std::function<bool()>& Wybierz);

// The start preferences kept under "Software\WOX\Tożsamości".
bool ChceWybracNaStarcie();
bool OtworzOstatniaNaStarcie();
void UstawOtworzOstatniaNaStarcie(bool Wartosc);

// The program's command line that opens the identity: the program's identifier and the name.
QStringList ArgumentyTozsamosci(const QString& Nazwa);

// The change to another identity: refused without one or for the open one, asked, then the
// next start is ordered and the main window asked to close. Refusals show their error and end
// with the silent cancel; "Nie" cancels silently.
void PrzelaczNaTozsamosc(TTozsamosc* Tozsamosc);
// The start ordered for after the close (empty: none).
QStringList ZleconeUruchomienie();
void ZlecUruchomienieWTozsamosci(const QString& Nazwa);
void AnulujZleconeUruchomienie();
// Starts the program again as ordered, once the run has ended; false when nothing was ordered
// or the start failed (then said in the log).
bool UruchomPonownieJesliZlecono();

// Removal from the identities window: the only and the open identity are refused first.
void UsunTozsamoscZOkna(TTozsamosc* Tozsamosc);
// The desktop entry that starts the program in the identity, after the user's yes.
void UtworzSkrotTozsamosci(TTozsamosc* Tozsamosc);

// A new storage folder ordered from the identities window, taken over when the program closes:
// a drive's root is refused, the folder is asked about (twice when it holds no identity) and
// recorded. Refusals show their error; "Nie" and a failed check end with the silent cancel.
void ZlecNowyFolderPrzechowywania(const QString& Folder);
// Whether the folder or one below it holds an identity file.
bool FolderMaTozsamosci(const QString& Folder);
