// A bill as read from its store record (its 41-slot amount block); then its derived amounts,
// index and field list are made and the record is written back.
#include "FuzzStores.h"
#include "FuzzSupport.h"

#include "core/woxStream.h"
#include "core/woxStrings.h"
#include "staff/woxUmowy.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    WOX_FUZZ_BODY({
        fuzz::registerWithStores(ZarejestrujUmowy);
        TwoxStream s(fuzz::bytes(data, size));
        TWynagrodzenie rachunek;
        if (rachunek.LoadObject(s)) {
            (void)rachunek.ObciazenieProc();
            (void)rachunek.RazemZUS();
            (void)rachunek.KosztRazem();
            (void)rachunek.NazwaLadu();
            (void)rachunek.BuildIndeks();
            TWoxStrings pola;
            rachunek.FillPlaceholders(pola);
            TwoxStream zapis;
            rachunek.SaveToStream(zapis);
        }
    });
    return 0;
}
