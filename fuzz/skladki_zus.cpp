// One month's ZUS contributions record as read from its store record (the typed stores of a
// generic item); then its derived values, due dates, deduction dates and payment QR text are
// read, the social part and the health contribution are computed, and the record is written
// back.
#include "FuzzStores.h"
#include "FuzzSupport.h"

#include "core/woxStream.h"
#include "tax/woxSkladkiZUS.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    WOX_FUZZ_BODY({
        fuzz::registerWithStores(ZarejestrujSkladkiZUS);
        TwoxStream s(fuzz::bytes(data, size));
        TSkladkiZUS z;
        if (z.LoadObject(s)) {
            (void)z.Nazwa();
            (void)z.Suma();
            (void)z.RazemSpoleczneFP();
            (void)z.RazemSpoleczneBezFP();
            (void)z.JakiLad();
            (void)z.Status();
            (void)z.WyliczTerminZaplaty();
            (void)z.NazwaPodstawyZdrowotnego();
            (void)z.DataOdliczeniaSpolecznego();
            (void)z.DataOdliczeniaZdrowotnego();
            (void)z.OpisKontaZUS();
            if (z.QRmozliwy())
                (void)z.QRcode();
            z.WstawStandardowe(true);
            z.PrzeliczZdrowotna(true);
            TwoxStream zapis;
            z.SaveToStream(zapis);
        }
    });
    return 0;
}
