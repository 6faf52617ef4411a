#pragma once
// The program-wide progress targets (a status bar and a progress bar) that the splash, the
// main window or a long-running window makes current, and the progress display on them:
// percentage, taskbar progress and the time still to wait.
#include "core/woxTypes.h"

#include <QString>
#include <functional>

// One pair of targets; the window that owns the controls fills it.
struct TCelePostepu {
    std::function<void(const QString&)> UstawTekst;    // status bar text
    std::function<void(int procent)> UstawProcent;     // progress bar position, repainted
    std::function<void(bool)> PokazPasek;              // progress bar shown or hidden
    std::function<void(const QString&)> UstawInfo;     // the splash's information line (splash only)
    std::function<void()> Aktywacja;                   // the main window's activation handler
};

void UstawCelePostepu(const TCelePostepu& Cele);
void UsunCelePostepu();
bool SaCelePostepu();

void PokazPostep(int Pozycja, int Maksimum, const QString& Tekst);
void UkryjPostep();
// Writes a status text on the current status bar.
void UstawTekstStatusu(const QString& Tekst);
// The text the status bar shows for a step (without touching any control).
QString TekstPostepu(int Pozycja, int Maksimum, const QString& Tekst, TDateTime Start, TDateTime Teraz);
// The moment the current run started (0: none).
TDateTime StartPostepu();

// The splash window's greeting for the hour and the closing state.
QString PowitanieUruchamiania(bool Zamykanie, int Godzina);
// The program line of the splash: the name before its first "(", a line break, the version.
QString LiniaProgramuUruchamiania(const QString& NazwaProgramu, const QString& Wersja);

// Hooks of the splash window (set by the window library part of the shell).
struct TUruchamianieHooks {
    std::function<void()> Pokaz;
    std::function<void()> Ukryj;
};
extern TUruchamianieHooks UruchamianieHooks;
void PokazUruchamianie();
void UkryjUruchamianie();
