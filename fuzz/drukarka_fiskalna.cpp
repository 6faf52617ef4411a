// Answers of a fiscal printer from the serial or network link: the same bytes read as a Posnet
// answer (with and without its leading ESC) and as a Novitus XML answer.
#include "FuzzSupport.h"

#include "sales/woxOdpowiedziFiskalne.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QString text = QString::fromLatin1(fuzz::bytes(data, size));
    WOX_FUZZ_BODY({
        TDaneDrukarki dane;
        CzytajOdpowiedzPosnet(text, dane);
        CzytajOdpowiedzPosnet(QChar(27) + text, dane);
        CzytajStawkiPosnet(text, dane);
    });
    WOX_FUZZ_BODY({
        TDaneDrukarki dane;
        CzytajOdpowiedzNovitus(QString::fromUtf8(fuzz::bytes(data, size)), dane);
    });
    return 0;
}
