#pragma once
// The KSeF windows the main window opens from its menu by name and environment
// ("Konfiguracja", "Logowanie", "Operacje", "Certyfikaty").
#include <QString>

class TProfilKSEF;

// The current company's profile; none (and a message) for a company whose NIP is not valid.
// A profile made here cancels the action after saying so (the profile needs filling first).
TProfilKSEF* ProfilFirmyKSEF();

void OtworzOknoKSEF(const QString& Okno, int Srodowisko);

// Fills the main window's KSeF windows and status-label hooks and registers the profile
// windows.
void ZarejestrujOknaKSEF();
