// The tax stocktaking as read from its store record: the count's typed stores and its inner
// list of positions; then its totals and its HTML page are made and the record is written back.
#include "FuzzStores.h"
#include "FuzzSupport.h"

#include "core/woxStream.h"
#include "warehouse/woxDef_Spisy.h"
#include "warehouse/woxMagazynStart.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    WOX_FUZZ_BODY({
        fuzz::registerWithStores(ZarejestrujMagazyn);
        TwoxStream s(fuzz::bytes(data, size));
        TSpis spis;
        if (spis.LoadObject(s)) {
            (void)spis.Wartosc();
            (void)spis.Ilosc();
            (void)spis.Status();
            (void)spis.DrukujCenyZakupu();
            (void)HtmlSpisu(spis);
            TwoxStream zapis;
            spis.SaveToStream(zapis);
        }
    });
    return 0;
}
