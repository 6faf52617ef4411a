// JSON answers of web services, parsed and flattened to lines.
#include "FuzzSupport.h"

#include "core/woxJson.h"
#include "core/woxStrings.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    WOX_FUZZ_BODY({
        TWoxStrings lines;
        JsonTextToLines(fuzz::bytes(data, size), lines);
    });
    return 0;
}
