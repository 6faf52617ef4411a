#pragma once
// The settings that the settings dialog keeps in ordinary controls (not in its property
// grids): loaded into one record when the window is shown and stored from it by "Zachowaj
// zmiany", so the window only moves values between the record and its controls. Also the
// checks of the days off and of the fiscal printer options.
#include "core/woxTypes.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <functional>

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
// The first check of "Zachowaj zmiany", made before anything is stored: the error box and the
// silent cancel when the fiscal options exclude each other (the dialog stays open).
void SprawdzFiskalizacjePrzedZapisem(TUstawienia& U);

// ---- print styles, margins, speech, QR ----

// A print style as the printing area lists it.
struct TStylWydruku {
    QString Nazwa, NIP_Firmy;
    bool Fabryczny = false, TylkoCzcionka = false;
    QString Logo_plik;
    bool logo_Rozciagniete = false, logo_Centrowanie = false;
    int logo_Skalowanie_Procent = 100;
    QString Czcionka_Tytul_Nazwa, Czcionka_Tekst_Nazwa, Czcionka_Opis_Nazwa;
    int Czcionka_Tytul_Rozmiar = 0, Czcionka_Tekst_Rozmiar = 0, Czcionka_Opis_Rozmiar = 0;
    // a style's title font starts bold; the title colour is a Windows colour value (blue high)
    bool Czcionka_Tytul_Pogrubiona = true, Czcionka_Opis_Kursywa = false;
    qint32 Czcionka_Tytul_Kolor = 0;
    int MarginesLewy = 0, MarginesGorny = 0, MarginesPrawy = 0, MarginesDolny = 0;
    QString PlikPodgladu;
    QString PlikMiniatury;   // the style's preview picture, in the styles folder
};

// What the dialog needs of areas built above the shell; each registers its part at start.
struct TUstawieniaOknaHooks {
    std::function<QList<TStylWydruku>()> Style;               // the loaded print styles
    std::function<void(const QString& Styl)> PokazStyl;        // the style window
    // The margins window over the four options (left, top, bottom, right); true on OK.
    std::function<bool(int Lewy, int Gorny, int Dolny, int Prawy)> EdytujMarginesy;
    std::function<void(const QString& Tekst)> PokazQR;         // the QR code window
    // The fiscal printer window, opened only when fiscal printing is possible; true on OK.
    std::function<bool()> OknoFiskalizatora;
};
extern TUstawieniaOknaHooks UstawieniaOknaHooks;

// The four margin options of a group, in the order left, top, right, bottom.
struct TOpcjeMarginesow {
    int Lewy, Gorny, Prawy, Dolny;
};
inline constexpr TOpcjeMarginesow MarginesyFaktur{57, 59, 58, 56};
inline constexpr TOpcjeMarginesow MarginesyDokumentow{49, 51, 50, 48};
inline constexpr TOpcjeMarginesow MarginesyTabel{53, 55, 54, 52};
// "left · top · right · bottom".
QString OpisMarginesow(TUstawienia& U, const TOpcjeMarginesow& M);

// A line of the style pick dialogs.
QString LiniaStyluFaktur(const TStylWydruku& S);
// Obraz: the "res://" name of the style's preview picture, drawn below the line.
QString LiniaStyluOgolnego(const TStylWydruku& S, const QString& Obraz = QString());
// Sets the style's name, fonts (family, size, bold, italic and the title colour) and margins;
// an invoice style that is not font-only also sets
// the logo controls' values in O.
void UstawStylFaktur(TUstawienia& U, const TStylWydruku& S, TUstawieniaOkna& O);
void UstawStylOgolny(TUstawienia& U, const TStylWydruku& S);

// The sentence read by "Test mowy", from the speech options and the Polish voice.
QString TekstTestuMowy(TUstawienia& U, bool GlosPolski);
// The sample payment text of the QR settings: nine fields joined by "|".
QString PrzykladowyTekstQR();

// "Przetestuj połączenie": refused while the settings make fiscal printing impossible; the
// fiscal printer window when the sales area has registered it.
bool TestujDrukarkeFiskalna(TUstawienia& U);

// ---- warehouses ----

class TBazaX1;
inline constexpr int LiczbaMagazynowOkna = 28;

// One row of the warehouse grid.
struct TWierszMagazynu {
    bool MaBaze = false, Pusty = false, Widoczny = false, Wylaczony = false;
    QString NazwaSystemowa, TwojaNazwa, Pozycji, Rozmiar, Status;
    // the values under those texts, so that the columns sort by them (-1: none)
    qint64 IlePozycji = -1, Bajtow = -1;
};
// Baza is warehouse Nr's store (nil without); an error while reading shows its message in the
// system name.
TWierszMagazynu WierszMagazynu(TUstawienia& U, int Nr, TBazaX1* Baza);
// The store of warehouse Nr (0 main store, 1-27 its sub-stores); nil until the warehouse area
// registers its stores.
extern std::function<TBazaX1*(int Nr)> BazaMagazynuOkna;
// The main warehouse (0) cannot be switched off; its sub-stores 1-27 can.
bool MagazynMozeBycWylaczony(int Nr);
// Stores the user's name of a warehouse and its switch.
void ZapiszUstawieniaMagazynu(TUstawienia& U, int Nr, const QString& Nazwa, bool Wylaczony);
