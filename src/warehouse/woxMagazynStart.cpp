#include "warehouse/woxMagazynStart.h"

#include "warehouse/woxDef_Magazyn.h"
#include "warehouse/woxDef_Ruchy.h"

void ZarejestrujMagazyn()
{
    ZarejestrujFaktury();
    ZarejestrujRuchy();
    ZarejestrujDokumentyMagazynowe();
}
