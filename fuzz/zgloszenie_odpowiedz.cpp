// The ticket service's answer: its name=value lines and the ticket number taken from them.
#include "FuzzSupport.h"

#include "mail/woxNapiszDoWOX.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QString body = QString::fromUtf8(fuzz::bytes(data, size));
    WOX_FUZZ_BODY({
        const QString id = NumerZgloszeniaZOdpowiedzi(body);
        if (id.size() > 200)
            __builtin_trap();
    });
    return 0;
}
