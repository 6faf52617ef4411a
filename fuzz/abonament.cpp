// A subscription as read from "Abonamenty.wox": the big item's fields, the customer and, when
// the record says so, its service lines. Its totals, descriptions, the next invoice's factor and
// sale date are built, and it is written back.
#include "FuzzStores.h"
#include "FuzzSupport.h"

#include "core/woxStream.h"
#include "documents/Wox_dm_Faktury.h"
#include "sales/woxAbonamenty.h"

namespace {

void rejestracja()
{
    ZarejestrujFaktury();
    ZarejestrujAbonamenty();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    WOX_FUZZ_BODY({
        fuzz::registerWithStores(rejestracja);
        TwoxStream s(fuzz::bytes(data, size));
        std::unique_ptr<T_WoxBaseObject> o = s.ReadObject(nullptr);
        if (!o)
            return 0;
        if (auto* a = dynamic_cast<TAbonament*>(o.get())) {
            (void)a->SumaNetto();
            (void)a->SumaBrutto();
            (void)a->Status();
            (void)a->GetZnacznikText();
            (void)a->OpisPrzedmiotuUmowy();
            (void)a->OkresRozliczeniowy();
            (void)a->MnoznikOkresu();
            (void)a->DataSprzedazyNa(a->NastepnaOkresDo() + 20);
        }
        TwoxStream zapis;
        zapis.WriteObject(o.get());
    });
    return 0;
}
