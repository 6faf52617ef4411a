#pragma once
// Party cards for printouts and module windows, and the check of a party's data before it is
// saved or put on a document.
#include <QString>
#include <functional>

class TDane;

// The option "/Faktury/Zawartość/Pełne dane sprzedawcy" (the settings unit installs it).
extern std::function<bool()> OpcjaPelneDaneSprzedawcy;
// True while the print engine prints an invoice (the printing area installs it).
extern std::function<bool()> DrukujeFakture;

// The card in print markup; empty for a missing or empty party.
void OpisDanych(bool Pelne, const TDane* Dane, bool Skrocone, QString& Text);
void OpisDanychFaktury(const TDane* Dane, QString& Text);
// Name, main address lines, phones and NIP, joined with "<br>".
void OpisDanychHTML(const TDane* Dane, bool Pogrubiona, QString& Text);

struct TSprawdzDane {
    bool OK = true;
    // One problem a line: the value, ": " and the message.
    QString Uwagi;
};
// A check whose identifier service is not installed is left out rather than failed.
void SprawdzDane(const TDane* Dane, bool SprawdzKonta, TSprawdzDane& Wynik);
