// An internal voucher as read from its store record; then its kind, amount, dates and index
// are made and the record is written back.
#include "FuzzStores.h"
#include "FuzzSupport.h"

#include "core/woxStream.h"
#include "staff/woxDowodWewnetrzny.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    WOX_FUZZ_BODY({
        fuzz::registerWithStores(ZarejestrujDowodyWewnetrzne);
        TwoxStream s(fuzz::bytes(data, size));
        TDowodWewnetrzny dowod;
        if (dowod.LoadObject(s)) {
            (void)dowod.Rodzaj();
            (void)dowod.Kwota();
            (void)dowod.Wyjazd();
            (void)dowod.Rok();
            (void)dowod.DataDoPIT();
            (void)dowod.BuildIndeks();
            TwoxStream zapis;
            dowod.SaveToStream(zapis);
        }
    });
    return 0;
}
