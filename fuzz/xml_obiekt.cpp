// An object read back from its XML form (the published properties and list items).
#include "FuzzSupport.h"

#include "core/woxDane.h"
#include "core/woxObjectXml.h"

#include <QBuffer>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    WOX_FUZZ_BODY({
        QBuffer in;
        in.setData(fuzz::bytes(data, size));
        in.open(QIODevice::ReadOnly);
        TDane dane;
        LoadObjectXmlStream(&dane, in, nullptr);
    });
    return 0;
}
