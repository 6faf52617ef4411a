/*
 * Connects the edit hooks of lines, payments and receivables to their editors. The hooks take
 * references while the editors take pointers, so each lambda passes the address of the caller's
 * own record.
 */
#include "documents/ui/woxOknaPozycjiStart.h"

#include "documents/ui/TeFaktura_PozycjazReki.h"
#include "documents/ui/TeNaleznosc.h"
#include "documents/ui/TeWplata.h"
#include "documents/woxDef_Towary.h"
#include "documents/woxPozycjazReki.h"
#include "documents/woxWplaty.h"

void ZarejestrujOknaPozycji()
{
    PozycjeHooks.EdytujPozycje = [](TTowar& pozycja, TwoxSimpleObject* wlasciciel) {
        return EdytujPozycjeDokumentu(&pozycja, nullptr, wlasciciel);
    };
    RozliczeniaHooks.EdytujWplate = [](TWplata& wplata) { return EdytujWplate(&wplata); };
    RozliczeniaHooks.EdytujNaleznosc = [](TNaleznosc& naleznosc) { return EdytujNaleznosc(&naleznosc); };
}
