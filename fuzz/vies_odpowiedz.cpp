// An answer of the VIES service: read as the check of a VAT number reads it, as text.
#include "FuzzSupport.h"

#include "registers/woxVIES.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QString xml = QString::fromUtf8(fuzz::bytes(data, size));
    WOX_FUZZ_BODY({
        TwoxCheckVIES w;
        QString fault;
        OdpowiedzVIES(xml, w, fault);
        OpisBleduVIES(fault);
    });
    return 0;
}
