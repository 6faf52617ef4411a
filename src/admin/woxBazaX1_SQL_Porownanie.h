#pragma once
// The comparison of an X1 store with table "dane" without its window: which objects of the
// store are listed, narrowed to those whose row is missing or out of step when asked.
//
//     TwoxTempList lista;
//     WybierzDoPorownania(*store, {.DoSynchronizacji = true}, lista);
#include "core/woxTypes.h"

#include <QString>

class TBazaX1;
class TwoxTempList;
struct TStatusADO;

struct TFiltrPorownania {
    QString Tekst;               // every word in the index title, or else in its number
    TDateTime Od = 0, Do = 0;    // index date range, days only; both 0: every date
    bool DoSynchronizacji = false;
    bool PokazPostep = false;    // "Przygotowuję" with the remaining count
};

// An object needs synchronising unless its row exists and is neither newer nor older than it.
bool DoSynchronizacji(const TStatusADO& status);
// Fills List (not owning) with the store's common objects that pass, in store order; an object
// whose index or row state cannot be read is left out.
void WybierzDoPorownania(TBazaX1& store, const TFiltrPorownania& filtr, TwoxTempList& lista);
