#pragma once
// The own company as the shell meets it: written into the store files of a new identity,
// looked up in REGON for the new-identity window, read for the main window's status column and
// edited from its menu. ZainstalujFirmeWPowloce puts these into the shell's hooks at start.
#include <QString>

class TDane;
struct TDaneUzytkownika;

// "Użytkownicy2.wox" of a new identity: one user made from the party data (empty without
// them), flagged as the default. The open identity's users and its identity file are not
// touched. Raises when the file cannot be written.
void ZapiszUzytkownikaNowejTozsamosci(const QString& Plik, const TDane* Dane);
// "Kontrahenci.wox" of a new identity: one contractor made from the same party data.
void ZapiszKontrahentaNowejTozsamosci(const QString& Plik, const TDane* Dane);
// The register entry of a NIP as a party record, the user choosing among several entries and
// warned about a problematic status; false when nothing was found.
bool SzukajFirmyWRegon(const QString& NIP, TDane& Dane);
// The default user's party data for the main window (the user is made when missing).
TDaneUzytkownika DaneUzytkownikaPowloki();

void ZainstalujFirmeWPowloce();
