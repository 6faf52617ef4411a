// One ZUS DRA declaration as read from its store record (the typed stores of a generic item);
// then every field of the declaration is read and its KEDU XML is written, and the record is
// written back.
#include "FuzzStores.h"
#include "FuzzSupport.h"

#include "core/woxStream.h"
#include "tax/woxDef_ZUS_DRA.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    WOX_FUZZ_BODY({
        fuzz::registerWithStores(ZarejestrujZUS_DRA);
        TwoxStream s(fuzz::bytes(data, size));
        TZUS_DRA d;
        if (d.LoadObject(s)) {
            (void)d.Ip2p1_NN();
            (void)d.Ip2p2_RRRRMM();
            (void)d.IIp9_DataUrodzenia();
            (void)d.IXp1_DoZwrotu();
            (void)d.IXp2_DoZaplaty();
            (void)d.Formula();
            (void)d.Status();
            (void)d.GetXML();
            TwoxStream zapis;
            d.SaveToStream(zapis);
        }
    });
    return 0;
}
