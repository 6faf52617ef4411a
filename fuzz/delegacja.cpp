// A business trip as read from its store record (the empty party record, the employee, the
// obsolete block, the reserved bytes and the inner lists its flags announce); then its figures,
// texts and index are made and the record is written back.
#include "FuzzStores.h"
#include "FuzzSupport.h"

#include "core/woxStream.h"
#include "staff/wox_dm_Delegacje.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    WOX_FUZZ_BODY({
        fuzz::registerWithStores(ZarejestrujDelegacje);
        TwoxStream s(fuzz::bytes(data, size));
        TDelegacja delegacja;
        if (delegacja.LoadObject(s)) {
            (void)delegacja.IleDni();
            (void)delegacja.OpisDoPrzelewu();
            (void)delegacja.GetZnacznikText();
            (void)delegacja.Zatwierdzono();
            (void)delegacja.IleRachunkow();
            (void)delegacja.IlePrzejazdow();
            (void)ObliczRozliczenie(delegacja.DaneRozliczenia());
            (void)delegacja.GetIndeks();
            TwoxStream zapis;
            delegacja.SaveToStream(zapis);
        }
    });
    return 0;
}
