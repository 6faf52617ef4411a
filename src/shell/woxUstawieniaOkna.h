#pragma once
// The settings that the settings dialog keeps in ordinary controls (not in its property
// grids): loaded into one record when the window is shown and stored from it by "Zachowaj
// zmiany", so the window only moves values between the record and its controls. Also the
// checks of the days off and of the fiscal printer options.
#include "core/woxTypes.h"

#include <QList>
#include <QString>
#include <QStringList>

class TUstawienia;

struct TUstawieniaOkna {
    int Wyswietlaj = 0;              // item of "Standardowo pokaż:" (option 4)
    QString StopkaFaktury;           // 220
    int UkladLogo = 0;               // 0 left, 1 centre, 2 right (184, 186, 185)
    bool LogoRozciagnij = false;     // 193
    int SkalowanieLogo = 100;        // 211
    int LogoOdstep = 0;              // 196
    bool DrukujLogoFirmy = false;    // 158
    QString PlikLogo;                // 187, kept only while 158 is on
    bool LogoNaStronachAdresowych = false;   // 191
    bool LogoNaZleceniach = false;   // 192
    bool DrukujStopke = false;       // 163
    bool CentrujStopkeFirmy = false; // 133
    QString StopkaFirmy;             // 214
    QString DrukarkaEtykiet;         // 31
    bool DymoPoziomo = false;        // 32
    bool DymoOkienkoUstawien = false;// 33
    bool ZbiorowkaKrotkiNumer = false;   // 234
    bool ZbiorowkaKodKreskowy = false;   // 233
    QString NumerUmowyNaZbiorowce;   // 195
    int Okienko = 0;                 // 0-3: left/right, middle/bottom (198, 199, 197)
    int Koperta = 0;                 // 0 C5, 1 B5, 2 DL (216, 215, 217)
    bool MiastoWielkimiLiterami = false; // 194
    int PrzesuniecieX = 0, PrzesuniecieY = 0;   // millimetres; tenths in 209, 210
    bool PracujeSoboty = false;      // 208
    TDateTime GodzinyOd = 0, GodzinyDo = 0, SobotyOd = 0, SobotyDo = 0;   // 182, 181, 213, 212
    int UmawiajCo = 0;               // 222
    QList<int> WolneDni;             // 229, day numbers
    QString ZasysajJako;             // 230
    bool ZasysajWszystkie = false;   // 231
};

// Items of "Standardowo pokaż:" and the months each stores.
QStringList PozycjeWyswietlaj();
int IleMiesiecyPozycji(int Pozycja);
int PozycjaIluMiesiecy(int IleMiesiecy);

// Loads the record; days off before Dzis are dropped.
TUstawieniaOkna WczytajUstawieniaOkna(TUstawienia& U, TDateTime Dzis);
// Stores the record in the order of the dialog's controls (the footer edit last of the two
// writers of option 220).
void ZapiszUstawieniaOkna(TUstawienia& U, const TUstawieniaOkna& O);

// The text of a day off in the list: "d-mm-yyyy".
QString TekstWolnegoDnia(int Dzien);
// Adds a day off after the checks (holiday, Sunday, past, already listed); each refusal shows
// its error and ends with the silent cancel.
void DodajWolnyDzien(QList<int>& Dni, TDateTime Data, TDateTime Dzis);
// Every day of the range that is no holiday, no Sunday and after today; a day already listed
// stops the range with its message.
void DodajZakresWolnychDni(QList<int>& Dni, TDateTime Od, TDateTime Do, TDateTime Dzis);

// A Posnet or Novitus protocol together with "no fiscal printer" (141) or an outside device (145).
bool FiskalizacjaSprzeczna(TUstawienia& U);
// The check of "Zachowaj zmiany", made before anything is stored: the error box and the silent
// cancel when the fiscal options exclude each other.
void SprawdzFiskalizacjePrzedZapisem(TUstawienia& U);
