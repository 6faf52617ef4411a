#pragma once
// What the goods and services picker decides without its window: the kind modes, the letter
// tab of a filter text, which goods of a warehouse pass, the stock cell and the label.
#include "documents/woxDef_Towary.h"

#include <QString>
#include <QStringList>
#include <QVector>

class TBazaX1;
class TWoxBaseObject;

enum TTrybWyboru : int { twWszystko = 0, twTowary = 1, twDostepne = 2, twUslugi = 3 };

// "*", then A to W, Y and Z (no X).
QStringList LiteryWyboru();
// The letter tab a filter text selects: its first letter without Polish marks, upper-cased,
// or "*" when it has none.
QString LiteraFiltruTowarow(const QString& filtr);
// Mode 1 becomes 2 when the option of available goods only is on and the picking is for no
// document, a sales document or a warehouse issue.
int TrybWyboruDla(int tryb, const TWoxBaseObject* dokument, bool tylkoDostepne);
bool TowarPasuje(TTowar& towar, int tryb, const QString& filtr, const QString& litera);
QVector<TTowar*> TowaryDoWyboru(TBazaX1* baza, int tryb, const QString& filtr, const QString& litera);
// "usługa" for a service, the stock when above 0, else "brak".
QString StanTowaruTekst(const TTowar& towar);
// The label after ticking: the goods and services counted in words.
QString OpisWybranychTowarow(int towary, int uslugi);
