#pragma once
// Modules of the program's own: libraries that only some windows need (the browser engine, the
// PDF view and PDF text) are linked by a module loaded the first time one of them is used, so
// that the start loads none of them. Each module exports one function that takes the version of
// the interface its caller was built with and gives the module's interface object, or null when
// the module comes from another build.
#include <QString>
#include <QStringList>

namespace platform {

struct ModulProgramu {
    void* Obiekt = nullptr;   // what the module's function gave; null when there is no module
    QString Plik;             // the module file found
    QString Blad;             // why there is no module (Polish)
};

// Where modules are looked for: the program's folder, then the folder the program was built in.
QStringList MiejscaModulow();

// Loads Plik from the first of Miejsca that holds it and asks its function Funkcja for the
// interface of version Wersja. Opis names the module in a message ("przeglądarki", "PDF"). A
// module once loaded stays loaded.
ModulProgramu WczytajModul(const QString& Plik, const char* Funkcja, int Wersja, const QString& Opis,
                           const QStringList& Miejsca);

// The program's module Plik, looked for in MiejscaModulow on the first call only.
const ModulProgramu& Modul(const QString& Plik, const char* Funkcja, int Wersja, const QString& Opis);

} // namespace platform
