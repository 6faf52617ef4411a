#pragma once
// What the goods and service item windows decide without a display: which printed texts are
// not one line (shown amber and refused), and how "Gotowe" writes the edits into the item
// (one-line texts, a goods item's EAN defaulting to its GUID, its registered price to the net
// price).
#include "core/woxTypes.h"

#include <QString>

class TTowar;

struct TDaneOknaTowaru {
    QString Nazwa, Opis, Uwagi, EAN, Indeks, jm;
    Currency StawkaVAT, Cena;
};

// True when the text differs from its one-line form (the edit is shown amber).
bool TekstWieloliniowy(const QString& tekst);
// The texts a window refuses: the first of name and description that is not one line, as the
// caption of its field ("NAZWA", "OPIS"), else empty.
QString PoleZNiedozwolonymiZnakami(const TDaneOknaTowaru& dane);
// "Gotowe" of the goods window (usluga false) or the service window (true).
void ZapiszDaneTowaru(TTowar& towar, const TDaneOknaTowaru& dane, bool usluga);
