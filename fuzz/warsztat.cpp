// The workshop records as read from their store files: a repair order with its three line
// lists, its client, the other invoice party and the vehicle picture, and a vehicle with its
// owner. The record's class id picks the class; its totals and texts are read and it is
// written back.
#include "FuzzStores.h"
#include "FuzzSupport.h"

#include "core/woxStream.h"
#include "modules/workshop/wox_Dm_Warsztat.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    WOX_FUZZ_BODY({
        fuzz::registerWithStores(ZarejestrujWarsztat);
        TwoxStream s(fuzz::bytes(data, size));
        std::unique_ptr<T_WoxBaseObject> o = s.ReadObject(nullptr);
        if (!o)
            return 0;
        if (auto* z = dynamic_cast<TWarsztat*>(o.get())) {
            (void)z->SumaBrutto();
            (void)z->SumaNetto();
            (void)z->OpisUslug();
            (void)z->OpisCzesci();
            (void)z->KrotkaTresc();
            (void)z->StandardowySMS();
            (void)z->GetObrazek();
            (void)z->GetDaneDoFaktury();
            (void)z->GetZnacznikText();
        } else if (auto* p = dynamic_cast<TPojazd*>(o.get())) {
            (void)p->OpisRejestracji();
            (void)p->OpisSilnika();
            (void)p->GetZnacznikText();
        }
        TwoxStream zapis;
        zapis.WriteObject(o.get());
    });
    return 0;
}
