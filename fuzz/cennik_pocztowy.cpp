// The postal price list as the fee lookup reads it: every tariff section the lookup can build,
// for letters of each size and parcels of a few weights, with and without the return receipt.
#include "FuzzSupport.h"

#include "modules/office/woxPocztaNumery.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    WOX_FUZZ_BODY({
        const QString plik = fuzz::writeScratch(QStringLiteral("standardowy_cennik_pocztowy.wox"), fuzz::bytes(data, size));
        for (int rodzaj = 0; rodzaj < 3; ++rodzaj)
            for (int uslugi = 0; uslugi < 8; ++uslugi)
                for (int waga : {1, 999, 2000, 100000}) {
                    TPocztaZnajdzCene c;
                    const bool polecony = rodzaj == 0;
                    ZnajdzCenePocztowaWPliku(plik, rodzaj == 1, (uslugi & 1) != 0, (uslugi & 2) != 0,
                                             polecony ? QStringLiteral("SML").mid(waga % 3, 1) : QString(), waga,
                                             (uslugi & 4) != 0, polecony, c);
                }
    });
    return 0;
}
