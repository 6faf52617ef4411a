// The KST tables as read from their files: the lines in the declared code page, then the
// lookups of the classification and of a rate by prefix.
#include "FuzzSupport.h"

#include "staff/woxTabeleKST.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    WOX_FUZZ_BODY({
        const TTabelaKST t = TTabelaKST::ZBajtow(fuzz::bytes(data, size));
        UstawTabeleKST(t, t);
        for (const QString& kst : {QStringLiteral("491"), QStringLiteral("4"), QString()}) {
            const QString linia = LiniaStawkiKST(kst);
            (void)StawkaZLiniiKST(linia);
            (void)OpisZLiniiKST(linia);
        }
        ZapomnijTabeleKST();
    });
    return 0;
}
