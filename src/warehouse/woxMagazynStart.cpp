/*
 * Connects the warehouse to the rest of the program at start: registers its document kinds, binds
 * the price indexes to their stores, then fills hooks through which the stock code and the main
 * window reach those indexes.
 */
#include "warehouse/woxMagazynStart.h"

#include "shell/woxStronaGlowna.h"
#include "warehouse/woxDef_Magazyn.h"
#include "warehouse/woxDef_Opakowania.h"
#include "warehouse/woxDef_Procedury.h"
#include "warehouse/woxDef_Remanenty.h"
#include "warehouse/woxDef_Spisy.h"
#include "warehouse/woxDef_Ruchy.h"
#include "warehouse/woxDef_Zakupy.h"
#include "warehouse/woxDef_ZakupyKoszty.h"
#include "warehouse/wox_dm_Produkcja.h"

void ZarejestrujMagazyn()
{
    ZarejestrujFaktury();
    ZarejestrujRuchy();
    ZarejestrujDokumentyMagazynowe();
    ZarejestrujZakupyKoszty();
    ZarejestrujRemanenty();
    ZarejestrujSpisy();
    ZarejestrujProdukcje();
    ZarejestrujProcedury();
    ZarejestrujOpakowania();
    PowiazWykazyCenZBazami();
    // The hooks hold functions, not values, so the price is looked up anew at each call.
    StanyMagazynoweHooks.CenaZakupu = [](const TTowar& t) { return CenaZakupuDynamiczna(t); };
    // The main window's summary shows the versions of both price indexes.
    GlowneOknoHooks.WersjaZakupow = [] { return WykazZakupow().WersjaCache(); };
    GlowneOknoHooks.WersjaSprzedazy = [] { return WykazSprzedazy().WersjaCache(); };
}
