#pragma once
// The catalogue of word lists: every dictionary of the program, each bound to a file named
// after it (".słownik") in the folder of the current identity, made once when the identity is
// known and kept for the whole run. Fields bind to them by name:
//
//     UtworzSlowniki();
//     edit->SetSlownik(SlownikWgNazwy("Formy platnosci"));
#include "core/woxTypes.h"

#include <QList>
#include <QString>
#include <QStringList>

class TSlownik;

// Every dictionary made here, in order of creation (the catalogue owns them).
const QList<TSlownik*>& ListaSlownikow();
// Makes the dictionary of identity folder + Nazwa + ".słownik" into an empty variable and adds
// it to the catalogue; a variable that already holds one is left alone.
void DodajSlownik(TSlownik*& Slownik, const QString& Nazwa);
// The names of the catalogue's dictionaries after the GTU one (the four workshop lists follow
// the running program).
QStringList NazwySlownikow();
// A dictionary over a file of the area's own choice, kept in the catalogue (and freed with it);
// an existing one over that file is returned.
TSlownik* DodajSlownikZPliku(const QString& Plik);
// The GTU dictionary (shared "gtu/gtu.wox" of the program folder) and every named one; a
// second call makes nothing new.
void UtworzSlowniki();
TSlownik* SlownikWgNazwy(const QString& Nazwa);
TSlownik* SlownikGTU();
// Frees the catalogue: at the end of an identity, whose folder holds the dictionaries' files.
void ZwolnijSlowniki();

// One row of the dictionaries window.
struct TWierszSlownika {
    QString Nazwa, Tresc, Data, Rozmiar;
    int Ilosc = 0;
    // the file's write time and size as values ("-" or "?" above leave them 0 and -1)
    TDateTime Zapisany = 0;
    qint64 Bajtow = -1;
};
TWierszSlownika WierszSlownika(TSlownik* Slownik);
// The catalogue's dictionaries, without the empty ones when asked.
QList<TSlownik*> SlownikiDoListy(bool PominPuste);
