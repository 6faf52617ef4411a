// Metadata read out of an e-invoice's XML (a pasted invoice, an invoice fetched by its number):
// the reader never raises, reads only an FA(3) invoice, and its description never crashes.
#include "FuzzSupport.h"

#include "ksef/exchange/ksefFakturaKSEF.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    WOX_FUZZ_BODY({
        const QByteArray bajty = fuzz::bytes(data, size);
        TMetadaneFakturyRec wide, ansi;
        try {
            TFakturaKSEF::MetadaneZXML(QString::fromUtf8(bajty), wide);
            TFakturaKSEF::MetadaneZTekstuXML(bajty, ansi);
        } catch (...) {
            __builtin_trap();
        }
        for (const TMetadaneFakturyRec* r : {&wide, &ansi}) {
            if (!r->OK)
                continue;
            if (!r->Metadane.NumerKSEF.isEmpty())
                __builtin_trap();   // an invoice's XML holds no KSeF number
            (void)TFakturaKSEF::OpisMetadanych(r->Metadane, false);
        }
    });
    return 0;
}
