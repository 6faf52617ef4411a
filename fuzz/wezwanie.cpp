// A payment demand as read from its store record: the recipient, the entries, the typed stores
// and the stored interest computation with its counts and arrays; then its totals, the settlement
// table, the print variables and the computation's table are made and the record is written back.
#include "FuzzStores.h"
#include "FuzzSupport.h"

#include "core/woxStream.h"
#include "core/woxStrings.h"
#include "finance/woxFinanse.h"
#include "finance/woxWezwania.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    WOX_FUZZ_BODY({
        fuzz::registerWithStores(ZarejestrujFinanse);
        TwoxStream s(fuzz::bytes(data, size));
        TWezwanieDoZaplaty wezwanie;
        if (wezwanie.LoadObject(s)) {
            // a frozen rate: the harness never asks the rates service
            wezwanie.SetPoleKursEUR(Currency::fromInt(4));
            (void)wezwanie.Razem();
            (void)wezwanie.TabelaRozliczenia();
            (void)wezwanie.BuildIndeks();
            if (TObliczeniaOdsetek* o = wezwanie.Obliczenia())
                (void)o->TabelaObliczen();
            TwoxStream zapis;
            wezwanie.SaveToStream(zapis);
        }
    });
    return 0;
}
