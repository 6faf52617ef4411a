// The VAT register month as read from its store record: the typed stores, the month's own
// block (marker, declaration amounts, reserved bytes) and its two entry lists of simple entries
// and full rows with their party records; then the declaration is computed and written back.
#include "FuzzSupport.h"

#include "core/woxDane.h"
#include "core/woxStream.h"
#include "tax/wox_dm_RejestrVAT.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    WOX_FUZZ_BODY({
        static const bool zarejestrowane = [] {
            ZarejestrujRejestrVAT();
            return true;
        }();
        (void)zarejestrowane;
        TwoxStream s(fuzz::bytes(data, size));
        TMiesiacVAT m;
        if (m.LoadObject(s)) {
            for (int pole : TMiesiacVAT::PolaDeklaracji())
                if (pole != 39)
                    m.PoleWyliczone(pole);
            m.SumaRO();
            TwoxStream zapis;
            m.SaveToStream(zapis);
        }
    });
    return 0;
}
