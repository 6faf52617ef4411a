// The party record read back from its own XML, as text and as a string of the typed stream.
#include "FuzzSupport.h"

#include "admin/woxDef_Dane2.h"
#include "core/woxStream.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    WOX_FUZZ_BODY({
        const QByteArray bytes = fuzz::bytes(data, size);
        try {
            TwoxStream s(bytes);
            TDane2 fromStream;
            fromStream.WczytajXMLZeStrumienia(s);
        } catch (const std::exception&) {
        }
        TDane2 d;
        d.WczytajXML(QString::fromUtf8(bytes));
        TDane2 again;
        again.WczytajXML(d.DoXML());
    });
    return 0;
}
