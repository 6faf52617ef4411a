// The party record (TDane) inside a typed stream, as every document carries it.
#include "FuzzSupport.h"

#include "core/woxDane.h"
#include "core/woxDaneStream.h"
#include "core/woxStream.h"

#include <memory>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    WOX_FUZZ_BODY({
        TwoxStream s(fuzz::bytes(data, size));
        std::unique_ptr<TDane> dane;
        ReadDane(s, nullptr, dane);
        TwoxStream again(fuzz::bytes(data, size));
        SkipDane(again);
        if (dane) {
            TwoxStream out;
            WriteDane(out, dane.get());
        }
    });
    return 0;
}
