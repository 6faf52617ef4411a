// The remanent as read from its store record: a warehouse document with its lines (each a goods
// record with the counted and the recorded values); then its totals before and after are read
// and the record is written back.
#include "FuzzStores.h"
#include "FuzzSupport.h"

#include "core/woxStream.h"
#include "warehouse/woxDef_Remanenty.h"
#include "warehouse/woxMagazynStart.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    WOX_FUZZ_BODY({
        fuzz::registerWithStores(ZarejestrujMagazyn);
        TwoxStream s(fuzz::bytes(data, size));
        TRemanent r;
        if (r.LoadObject(s)) {
            (void)r.IloscPrzed();
            (void)r.IloscPo();
            (void)r.WartoscPrzed();
            (void)r.RoznicaWartosci();
            (void)r.StatusRemanentu();
            TSumy sumy;
            r.Sumy(sumy);
            TwoxStream zapis;
            r.SaveToStream(zapis);
        }
    });
    return 0;
}
