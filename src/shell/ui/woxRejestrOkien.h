#pragma once
// The window classes of the program by name: every area registers its module windows at start
// (ZarejestrujOkno("TeFaktury", FormClassOf<TeFaktury>())), and the main window opens a module
// from the catalogue's class name through this list. A class not registered yet is a module
// that this build does not have.
#include "ui/woxForm.h"

#include <QString>
#include <QStringList>

void ZarejestrujOkno(const QString& Klasa, const TFormClass& Forma);
// Registers only when the name is still free (a stand-in that a real window replaces).
void ZarejestrujOknoZastepcze(const QString& Klasa, const TFormClass& Forma);
TFormClass FormaKlasy(const QString& Klasa);
bool JestOkno(const QString& Klasa);
// The registered name of a form class (its C++ class name when not registered).
QString NazwaKlasyFormy(const QMetaObject* Meta);
QStringList ZarejestrowaneOkna();
void WyrejestrujOkno(const QString& Klasa);
