// The mail extractor and the archive listing.
#include "FuzzSupport.h"

#include "core/woxStrings.h"
#include "mail/woxChilkat.h"

// Unpacks the input, written first as a scratch archive, into a fresh folder, then lists that same
// archive into a separate name list and result; neither result is examined afterwards.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    WOX_FUZZ_BODY({
        const QString zip = fuzz::writeScratch(QStringLiteral("archiwum.zip"), fuzz::bytes(data, size));
        const QString target = fuzz::freshFolder(QStringLiteral("cel"));
        TChilkatZipResult r;
        TWoxChilkat::RozpakujZIP(zip, target, r);
        TWoxStrings names;
        TChilkatZipResult l;
        TWoxChilkat::ListaPlikowZIP(names, zip, l);
    });
    return 0;
}
