// The per-diem file as read from the program folder: the lines in the declared code page, then
// the rates of a few countries looked up in them.
#include "FuzzSupport.h"

#include "staff/wox_dm_Delegacje.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    WOX_FUZZ_BODY({
        const QStringList linie = LiniePlikuDiet(fuzz::bytes(data, size));
        for (const QString& kraj : {QStringLiteral("Niemcy"), QStringLiteral("białoruś"), QString()})
            (void)StawkaDietyZLinii(linie, kraj);
    });
    return 0;
}
