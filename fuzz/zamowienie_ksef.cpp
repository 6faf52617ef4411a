// A KSeF order as read from "Zamówienia KSEF.wox": the generic item, the buyer and its lines.
// Its sums are taken, every line recomputed in both price modes, and it is written back.
#include "FuzzStores.h"
#include "FuzzSupport.h"

#include "core/woxStream.h"
#include "documents/Wox_dm_Faktury.h"
#include "ksef/model/ksefZamowienia.h"

namespace {

void rejestracja()
{
    ZarejestrujFaktury();
    ZarejestrujZamowieniaKSEF();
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
        if (auto* z = dynamic_cast<TZamowienieKSEF*>(o.get())) {
            (void)z->SumaNetto();
            (void)z->SumaBrutto();
            (void)z->GetNazwaObiektu();
            for (int i = 0; i < z->IleWierszy(); ++i)
                if (TWierszZamowieniaKSEF* w = z->Wiersz(i))
                    for (bool brutto : {false, true}) {
                        w->SetCenyBrutto(brutto);
                        w->Przelicz();
                    }
        }
        TwoxStream zapis;
        zapis.WriteObject(o.get());
    });
    return 0;
}
