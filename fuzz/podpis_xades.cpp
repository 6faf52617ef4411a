// A signed XML document checked for its XAdES signature, as the signature check of a file reads
// it (the signing libraries are opened on first use; without them nothing is read).
#include "FuzzSupport.h"

#include "core/woxTypes.h"
#include "ksef/client/ksefXades.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QString xml = QString::fromUtf8(fuzz::bytes(data, size));
    WOX_FUZZ_BODY({ SprawdzXAdES(xml, TDateTime(46000)); });
    return 0;
}
