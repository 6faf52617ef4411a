#include "warehouse/woxMagazynStart.h"

#include "shell/woxStronaGlowna.h"
#include "warehouse/woxDef_Magazyn.h"
#include "warehouse/woxDef_Remanenty.h"
#include "warehouse/woxDef_Spisy.h"
#include "warehouse/woxDef_Ruchy.h"
#include "warehouse/woxDef_Zakupy.h"
#include "warehouse/woxDef_ZakupyKoszty.h"

void ZarejestrujMagazyn()
{
    ZarejestrujFaktury();
    ZarejestrujRuchy();
    ZarejestrujDokumentyMagazynowe();
    ZarejestrujZakupyKoszty();
    ZarejestrujRemanenty();
    ZarejestrujSpisy();
    PowiazWykazyCenZBazami();
    StanyMagazynoweHooks.CenaZakupu = [](const TTowar& t) { return CenaZakupuDynamiczna(t); };
    // The main window's summary shows the versions of both price indexes.
    GlowneOknoHooks.WersjaZakupow = [] { return WykazZakupow().WersjaCache(); };
    GlowneOknoHooks.WersjaSprzedazy = [] { return WykazSprzedazy().WersjaCache(); };
}
