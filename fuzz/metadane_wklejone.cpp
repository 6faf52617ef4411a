// One invoice's metadata pasted in the API's JSON form (the import of an e-invoice by hand):
// whatever is pasted gives metadata or a Polish reason, never a crash.
#include "FuzzSupport.h"

#include "ksef/exchange/ksefImportXML.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    WOX_FUZZ_BODY({
        TMetadaneFakturyRec rec;
        MetadaneZJSONKSEF(QString::fromUtf8(fuzz::bytes(data, size)), rec);
        if (rec.OK)
            (void)TFakturaKSEF::OpisMetadanych(rec.Metadane, true);
    });
    return 0;
}
