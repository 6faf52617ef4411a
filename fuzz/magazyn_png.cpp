// The glyph store file (png.wox): its item records, records of other classes stepped over by
// their markers' lengths, and the pictures in it.
#include "FuzzSupport.h"

#include "ui/woxPngStore.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    WOX_FUZZ_BODY({
        TwoxSimpleList list;
        list.LoadFromBytes(fuzz::bytes(data, size));
        for (int i = 0; i < list.Count() && i < 8; ++i)
            list.Item(i)->Picture();
    });
    return 0;
}
