#include "warehouse/woxMagazynStart.h"

#include "warehouse/woxDef_Magazyn.h"
#include "warehouse/woxDef_Ruchy.h"
#include "warehouse/woxDef_Zakupy.h"

void ZarejestrujMagazyn()
{
    ZarejestrujFaktury();
    ZarejestrujRuchy();
    ZarejestrujDokumentyMagazynowe();
    PowiazWykazyCenZBazami();
    StanyMagazynoweHooks.CenaZakupu = [](const TTowar& t) { return CenaZakupuDynamiczna(t); };
}
