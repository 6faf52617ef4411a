// One invoice's metadata pasted in the API's JSON form (the import of an e-invoice by hand):
// whatever is pasted gives metadata, empty ones at worst, and their description, never a crash.
#include "FuzzSupport.h"

#include "ksef/exchange/daneKsefMetadaneFaktur.h"
#include "ksef/exchange/ksefFakturaKSEF.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    WOX_FUZZ_BODY({
        TMetadaneFaktury meta;
        TMetadaneFaktur::MetadaneZJSON(QString::fromUtf8(fuzz::bytes(data, size)), meta);
        (void)TFakturaKSEF::OpisMetadanych(meta, true);
    });
    return 0;
}
