// The costed procedure as read from its store record: its typed stores and its inner list of lines; then its costing, prices, availability and the lines an insertion would add are computed and the record is written back.
#include "FuzzStores.h"
#include "FuzzSupport.h"

#include "core/woxStream.h"
#include "core/woxStrings.h"
// the lines are deleted here: their class must be complete, or delete skips their destructor
#include "documents/woxDef_Towary.h"
#include "warehouse/woxDef_Procedury.h"
#include "warehouse/woxMagazynStart.h"

#include <QtAlgorithms>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    WOX_FUZZ_BODY({
        fuzz::registerWithStores(ZarejestrujMagazyn);
        TwoxStream s(fuzz::bytes(data, size));
        TProcedura o;
        if (o.LoadObject(s)) {
            (void)o.Koszt();
            (void)o.CenaBrutto();
            (void)o.ZyskownoscProc();
            (void)o.Dostepnosc();
            (void)o.MarzaProc();
            qDeleteAll(o.LinieDoWstawienia(false, 3, false, nullptr));
            qDeleteAll(o.LinieDoWstawienia(true, 2, true, nullptr));
            TwoxStream zapis;
            o.SaveToStream(zapis);
        }
    });
    return 0;
}
