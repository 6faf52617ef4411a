// The product as read from its store record: its typed stores and four inner lists (older generic ingredients, recipe lines and two kept lists); then its costing, producible quantity and print variables are computed and the record is written back.
#include "FuzzStores.h"
#include "FuzzSupport.h"

#include "core/woxStream.h"
#include "core/woxStrings.h"
#include "warehouse/wox_dm_Produkcja.h"
#include "warehouse/woxMagazynStart.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    WOX_FUZZ_BODY({
        fuzz::registerWithStores(ZarejestrujMagazyn);
        TwoxStream s(fuzz::bytes(data, size));
        TProdukt o;
        if (o.LoadObject(s)) {
            (void)o.Koszt();
            (void)o.Cena();
            (void)o.KosztMag();
            (void)o.DostepnaIlosc();
            (void)o.MozliweStr();
            (void)o.Sklad();
            TWoxStrings zmienne;
            o.FillPlaceholders(zmienne);
            o.KonwertujSkladniki();
            (void)o.DostepnaIlosc();
            TwoxStream zapis;
            o.SaveToStream(zapis);
        }
    });
    return 0;
}
