#include "documents/ui/woxOknaPozycjiStart.h"

#include "documents/ui/TeFaktura_PozycjazReki.h"
#include "documents/woxDef_Towary.h"
#include "documents/woxPozycjazReki.h"

void ZarejestrujOknaPozycji()
{
    PozycjeHooks.EdytujPozycje = [](TTowar& pozycja, TwoxSimpleObject* wlasciciel) {
        return EdytujPozycjeDokumentu(&pozycja, nullptr, wlasciciel);
    };
}
