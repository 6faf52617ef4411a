// The core extractor: an archive from outside unpacked into a fresh folder.
#include "FuzzSupport.h"

#include "core/woxCompressLib.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    WOX_FUZZ_BODY({
        const QString zip = fuzz::writeScratch(QStringLiteral("archiwum.zip"), fuzz::bytes(data, size));
        const QString target = fuzz::freshFolder(QStringLiteral("cel"));
        qint32 flags = 0;
        woxUnZIP(zip, target, flags, nullptr);
        qint32 a = 0, b = 0, c = 0, d = 0;
        woxZipInfo(zip, a, b, c, d);
    });
    return 0;
}
