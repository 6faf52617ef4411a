// The rental fleet's records as read from their store files: a fleet car with its owner, its
// own rentals, the month blocks and month lists of both formats, and a rental with its renter
// and charges. The record's class id picks the class; its values and texts are worked out and
// it is written back.
#include "FuzzStores.h"
#include "FuzzSupport.h"

#include "core/woxStream.h"
#include "modules/workshop/woxDef_Wypozyczalnia.h"
#include "modules/workshop/wox_Dm_Warsztat.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    WOX_FUZZ_BODY({
        fuzz::registerWithStores([] {
            ZarejestrujWarsztat();
            ZarejestrujWypozyczalnie();
        });
        TwoxStream s(fuzz::bytes(data, size));
        std::unique_ptr<T_WoxBaseObject> o = s.ReadObject(nullptr);
        if (!o)
            return 0;
        if (auto* c = dynamic_cast<TSamochod*>(o.get())) {
            (void)c->OpisSamochodu();
            (void)c->Paliwo();
            (void)c->GetZnacznikText();
            (void)c->IleWListachMiesiecy();
        } else if (auto* w = dynamic_cast<TWypozyczenie*>(o.get())) {
            (void)w->GetDoby();
            (void)w->GetKilometry();
            (void)w->GetWartoscNetto();
            (void)w->GetWartoscBrutto();
            (void)w->Status();
        }
        TwoxStream zapis;
        zapis.WriteObject(o.get());
    });
    return 0;
}
