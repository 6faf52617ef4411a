// The packaging deposit case as read from its store record: its party record, typed stores and inner list of packaging items; then its deposits, status and print variables are made and the record is written back.
#include "FuzzSupport.h"

#include "core/woxStream.h"
#include "core/woxStrings.h"
#include "store/woxBazy.h"
#include "warehouse/woxDef_Opakowania.h"
#include "warehouse/woxMagazynStart.h"

#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    WOX_FUZZ_BODY({
        static const bool zarejestrowane = [] {
            ZarejestrujMagazyn();
            // The stores a reader opens on first use live on until the end, as in the program.
            BazyX1();
            std::atexit(ZwolnijBazyX1);
            return true;
        }();
        (void)zarejestrowane;
        TwoxStream s(fuzz::bytes(data, size));
        TOpakowanie o;
        if (o.LoadObject(s)) {
            (void)o.SumaKaucji();
            (void)o.StatusTekst();
            TWoxStrings zmienne;
            o.FillPlaceholders(zmienne);
            TwoxStream zapis;
            o.SaveToStream(zapis);
        }
    });
    return 0;
}
