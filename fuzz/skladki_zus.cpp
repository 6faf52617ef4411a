// One month's ZUS contributions record as read from its store record (the typed stores of a
// generic item); then its derived values, due dates, deduction dates and payment QR text are
// read, the social part and the health contribution are computed, and the record is written
// back.
#include "FuzzSupport.h"

#include "core/woxStream.h"
#include "store/woxBazy.h"
#include "tax/woxSkladkiZUS.h"

#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    WOX_FUZZ_BODY({
        static const bool zarejestrowane = [] {
            ZarejestrujSkladkiZUS();
            // The stores a reader opens on first use live on, as in the program, until they
            // are freed at the end (the program frees them when the identity closes).
            BazyX1();
            std::atexit(ZwolnijBazyX1);
            return true;
        }();
        (void)zarejestrowane;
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
