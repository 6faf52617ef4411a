#pragma once
// Fixed reference tables and their lookups: PKD 2007, EAN and ISBN origin, VIN maker and
// region, registration-plate districts, tyre load, speed and DOT codes.
#include <QString>
#include <QStringList>

class TKlasyfikacja;

// The lines of a reference table compiled in under :/registers (empty when missing).
QStringList LinieZasobu(const QString& Name);

// The program-wide PKD classification: the 654 PKD 2007 subclasses as "code=name" lines, in
// code order, bound to no file; made on first use.
TKlasyfikacja* KlasyfikacjaPKD();
void WypelnijPKD(QStringList& WordList);

QString KrajEAN(const QString& Text);
QString KrajISBN(const QString& Text);
QString ProducentVIN(const QString& VIN);
QString RegionVIN(const QString& VIN);

bool SprawdzRejestracje(const QString& Plate);
QString PrefiksRejestracji(const QString& Plate);
QString PowiatRejestracji(const QString& Plate);

int NosnoscOpony(const QString& LoadIndex);
int PredkoscOpony(const QString& SpeedSymbol);
int RocznikDOT(const QString& DOT);
QString OpisDOT(const QString& DOT);
