// A transfer as read from its store record: the typed stores and both parties; then its texts,
// its Elixir-O and Videotel lines are made and the record is written back.
#include "FuzzStores.h"
#include "FuzzSupport.h"

#include "core/woxStream.h"
#include "finance/woxFinanse.h"
#include "finance/woxPrzelewy.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    WOX_FUZZ_BODY({
        fuzz::registerWithStores(ZarejestrujFinanse);
        TwoxStream s(fuzz::bytes(data, size));
        TPrzelewPodatki przelew;
        if (przelew.LoadObject(s)) {
            (void)przelew.GetZnacznikText();
            (void)przelew.GetNazwaObiektu();
            (void)przelew.BuildIndeks();
            (void)ElixirORekord(przelew.Nadawca(), przelew.Odbiorca(), przelew.Tytulem(), przelew.Data(), przelew.Kwota(),
                                przelew.Split(), przelew.VAT(), przelew.NIP(), przelew.Faktura());
            (void)przelew.RekordVideotel();
            TwoxStream zapis;
            przelew.SaveToStream(zapis);
        }
    });
    return 0;
}
