// The post's records as read from their store files: a registered-mail book with its items and
// their addressees, and a correspondence log entry with its two party records. The record's
// class id picks the class; its derived values and print variables are read and it is written back.
#include "FuzzStores.h"
#include "FuzzSupport.h"

#include "core/woxStream.h"
#include "core/woxStrings.h"
#include "modules/office/Wox_dm_Korespondencja.h"
#include "modules/office/wox_dm_Poczta.h"

namespace {

void pocztaRejestracja()
{
    ZarejestrujPoczte();
    ZarejestrujKorespondencje();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    WOX_FUZZ_BODY({
        fuzz::registerWithStores(pocztaRejestracja);
        TwoxStream s(fuzz::bytes(data, size));
        std::unique_ptr<T_WoxBaseObject> o = s.ReadObject(nullptr);
        if (!o)
            return 0;
        if (auto* z = dynamic_cast<TZbiorowka*>(o.get())) {
            (void)z->Suma();
            (void)z->SumaWagi();
            (void)z->ListaNumerowR();
            (void)z->GetZnacznikText();
            for (int i = 0; i < z->IlePozycji() && i < 16; ++i)
                if (TPozycjaZbiorowki* p = z->Pozycja(i)) {
                    (void)p->Rodzaj();
                    (void)p->LiniaGLS(TDaneGLS());
                    (void)p->LiniaUPS(TDaneUPS());
                }
        } else if (auto* k = dynamic_cast<TKorespondencja*>(o.get())) {
            (void)k->Typ();
            (void)k->GetZnacznikText();
            (void)k->ArkuszPrzewodni();
        }
        TwoxStream zapis;
        zapis.WriteObject(o.get());
    });
    return 0;
}
