#pragma once
// The user's two module lists kept per computer: the favourite modules and the modules whose
// tabs open at start, each a text file of module names in the shared data folder.
#include <QString>

class TWoxStringList;

// Makes the two lists (copying a file first found only in the program folder).
void WczytajListyModulow();
TWoxStringList* ModulyUlubione();
TWoxStringList* ModulyAutomagiczne();
void ZwolnijListyModulow();

// Adds the name at the end when missing, or removes every line equal to it.
void UstawModulNaLiscie(TWoxStringList* Lista, const QString& Nazwa, bool Jest);
bool ModulNaLiscie(TWoxStringList* Lista, const QString& Nazwa);
// Empties the automatic list and deletes its file.
void PrzywrocUstawieniaFabryczneModulow();

QString PlikModulowUlubionych();
QString PlikModulowAutomagicznych();
