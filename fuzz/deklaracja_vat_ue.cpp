// One VAT-UE declaration as read from its store record: the typed stores, the taxpayer's party
// record and the rows (with their parts, or in the older form without); then its derived texts
// are read, the form's XML is built when it has rows, and the record is written back.
#include "FuzzStores.h"
#include "FuzzSupport.h"

#include "core/woxStream.h"
#include "tax/woxDeklaracje.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    WOX_FUZZ_BODY({
        fuzz::registerWithStores(ZarejestrujDeklaracje);
        TwoxStream s(fuzz::bytes(data, size));
        TwoxVAT_UE d;
        if (d.LoadObject(s)) {
            (void)d.NIPpodatnika();
            (void)d.NazwaPodatnika();
            (void)d.Rok();
            (void)d.Miesiac();
            (void)d.Suma();
            (void)d.PrefiksPliku();
            for (int i = -1; i <= d.IlePozycji(); ++i) {
                (void)d.KrajPozycji(i);
                (void)d.NumerPozycji(i);
                (void)d.KwotaPozycji(i);
                (void)d.CzescPozycji(i);
                (void)d.TrojstronnaPozycji(i);
            }
            if (d.IlePozycji() > 0 && !d.Korekta())
                d.PrzygotujXML();
            TwoxStream zapis;
            d.SaveToStream(zapis);
        }
    });
    return 0;
}
