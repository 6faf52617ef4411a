// A fixed asset as read from its store record: the typed stores, the legacy depreciation block
// with its values moved out, the plan arrays and their counts; then the plan-derived values,
// the sale values, the legacy import and a fresh plan are computed and the record written back.
#include "FuzzStores.h"
#include "FuzzSupport.h"

#include "core/woxStream.h"
#include "staff/woxSrodekTrwaly.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    WOX_FUZZ_BODY({
        fuzz::registerWithStores(ZarejestrujSrodkiTrwale);
        TwoxStream s(fuzz::bytes(data, size));
        TSrodekTrwaly srodek;
        if (srodek.LoadObject(s)) {
            (void)srodek.Status();
            (void)srodek.UmorzenieNaDzien(EncodeDateTime(2024, 6, 30));
            (void)srodek.IleMiesiecyOdpisow();
            (void)srodek.KorektaVAT();
            (void)srodek.SprzedazKUP();
            (void)srodek.BladDanych();
            (void)srodek.GetZnacznikText();
            (void)srodek.BuildIndeks();
            TwoxStream zapis;
            srodek.SaveToStream(zapis);
            srodek.WstawZArchiwalnejTabeli();
            srodek.PrzeliczPlan();
            (void)srodek.SumaOdpisow();
        }
    });
    return 0;
}
