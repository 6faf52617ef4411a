// Compressed texts and streams: Base64 + zlib as stored in fields, raw packed bytes.
#include "FuzzSupport.h"

#include "core/woxCompress.h"

#include <QBuffer>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    WOX_FUZZ_BODY({
        const QByteArray input = fuzz::bytes(data, size);
        const QString text = QString::fromLatin1(input);
        TwoxCompress::DecompressText(text);
        TwoxCompress::DecompressWideText(text);
        TwoxCompress::DecompressBytes(input);
        QBuffer source;
        source.setData(input);
        source.open(QIODevice::ReadOnly);
        QBuffer target;
        target.open(QIODevice::WriteOnly);
        DecompressStream(source, target);
    });
    return 0;
}
