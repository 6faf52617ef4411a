// The packaging deposit case as read from its store record: its party record, typed stores and inner list of packaging items; then its deposits, status and print variables are made and the record is written back.
#include "FuzzStores.h"
#include "FuzzSupport.h"

#include "core/woxStream.h"
#include "core/woxStrings.h"
#include "warehouse/woxDef_Opakowania.h"
#include "warehouse/woxMagazynStart.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    WOX_FUZZ_BODY({
        fuzz::registerWithStores(ZarejestrujMagazyn);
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
