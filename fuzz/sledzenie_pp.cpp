// An answer of the post's tracking service, as the tracking client reads it.
#include "FuzzSupport.h"

#include "modules/office/woxSledzeniePP.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    WOX_FUZZ_BODY({ OdczytajOdpowiedzSledzeniaPP(fuzz::bytes(data, size)); });
    return 0;
}
