// An identity's tozsamosc.xml: the SQL file it names, as the data module finds it at the start.
#include "FuzzSupport.h"

#include "store/Wox_dm.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QByteArray xml = fuzz::bytes(data, size);
    WOX_FUZZ_BODY({
        QString why;
        PlikADOTozsamosci(xml, &why);
    });
    return 0;
}
