// The lump-sum month as read from its store record: the typed stores, the 199 reserved bytes,
// the entry list with each entry's party record and the two reserved slots; then the month's
// amounts are recalculated, its register columns read and the record written back.
#include "FuzzSupport.h"

#include "core/woxDane.h"
#include "core/woxStream.h"
#include "tax/woxRyczalt.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    WOX_FUZZ_BODY({
        static const bool zarejestrowane = [] {
            ZarejestrujRyczalt();
            return true;
        }();
        (void)zarejestrowane;
        TwoxStream s(fuzz::bytes(data, size));
        TMiesiacRyczalt m;
        if (m.LoadObject(s)) {
            m.Przelicz();
            m.K_14();
            m.OdliczenBezposrednich();
            for (int i = 0; i < m.IleWpisow(); ++i)
                if (auto* w = dynamic_cast<TWpisRyczalt*>(m.Wpisy()->GetItem(i)))
                    w->K_14();
            TwoxStream zapis;
            m.SaveToStream(zapis);
        }
    });
    return 0;
}
