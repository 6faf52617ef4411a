// A card or BLIK payment as read from its store record: its figures, type and texts are made
// (without a document in the stores) and the record is written back. A foreign payment
// without its stored rate is given one: rates are never fetched here.
#include "FuzzStores.h"
#include "FuzzSupport.h"

#include "core/woxStream.h"
#include "finance/woxFinanse.h"
#include "finance/woxPlatnosciKarta.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    WOX_FUZZ_BODY({
        fuzz::registerWithStores(ZarejestrujFinanse);
        TwoxStream s(fuzz::bytes(data, size));
        TPlatnoscKarta p;
        if (p.LoadObject(s)) {
            if (!p.Zloty() && p._Kurs().isZero())
                p.Set_Kurs(Currency::fromInt(1));
            (void)p.Kwota();
            (void)p.KwotaZaliczana();
            (void)p.ProwizjaEfektywna();
            (void)p.Typ();
            (void)p.DniPoTerminie();
            (void)p.ProcentFaktury();
            (void)p.BuildIndeks();
            TwoxStream zapis;
            p.SaveToStream(zapis);
        }
    });
    return 0;
}
