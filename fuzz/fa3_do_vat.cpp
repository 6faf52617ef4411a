// The FA(3) e-invoice of a sale as the VAT register reads it: the parties, dates, number, the
// lines' GTU codes and procedures and the FP mark; then the row's markings and date of sale
// made of them.
#include "FuzzSupport.h"

#include "tax/woxWierszeKSEF.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    WOX_FUZZ_BODY({
        TFA3DoVAT dane;
        if (CzytajFA3DoVAT(QString::fromUtf8(fuzz::bytes(data, size)), dane)) {
            (void)OznaczeniaWierszaSprzedazy(dane, QStringLiteral("BFK TP GTU_06 WSTO_EE=1"));
            (void)DataSprzedazyFA3(dane);
        }
    });
    return 0;
}
