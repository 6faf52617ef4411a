#pragma once
// The price cut of goods items: new base, level 2 and 3 and fixed gross prices by percentages,
// raised to a price ending, the confirmation text and the change of the item.
#include "documents/woxDef_Towary.h"

struct TPrzecena {
    Currency P1;          // base price change in % (10 raises by 10 %, -10 lowers)
    Currency P2;          // gross retail price change in %
    Currency Koncowka;    // the ending the changed prices are raised to, e.g. 0.99
    bool Ceny23 = false;  // prices 2 and 3 change like the base price
    bool ZaokraglijWszystkie = true;   // the base prices are raised to the ending too
};

struct TNoweCeny {
    Currency Cena, Cena2, Cena3, Brutto;
};

// The smallest amount not below cena whose grosze are those of the ending (step 1 zł).
Currency PodniesDoKoncowki(Currency cena, Currency koncowka);
TNoweCeny ObliczPrzecene(const TTowar& towar, const TPrzecena& p);
// The question "Czy chcesz przecenić towar …" with the old and new prices.
QString PytaniePrzeceny(const TTowar& towar, const TNoweCeny& nowe, const QString& uwagi);
// Locks the item, writes the prices (the gross one always as the fixed gross price), appends
// the notes, stamps the price-cut date and unlocks it (which stores it), also on an error.
void ZastosujPrzecene(TTowar& towar, const TNoweCeny& nowe, const QString& uwagi);
