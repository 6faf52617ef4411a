// The office records as read from their store files: a policy with its six inner lists (and
// its vehicle and house descriptions), a complaint with its client, a consignment item with its
// consignor and optional buyer. The record's class id picks the class; its derived values are
// read and it is written back.
#include "FuzzStores.h"
#include "FuzzSupport.h"

#include "core/woxStream.h"
#include "modules/office/woxDef_Reklamacje.h"
#include "modules/office/docs/wox_dm_Dokumenty.h"
#include "modules/office/wox_dm_Komis.h"
#include "modules/office/wox_dm_polisy.h"

namespace {

void biuroRejestracja()
{
    ZarejestrujDokumenty();
    ZarejestrujPolisy();
    ZarejestrujReklamacje();
    ZarejestrujKomis();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    WOX_FUZZ_BODY({
        fuzz::registerWithStores(biuroRejestracja);
        TwoxStream s(fuzz::bytes(data, size));
        std::unique_ptr<T_WoxBaseObject> o = s.ReadObject(nullptr);
        if (!o)
            return 0;
        if (auto* p = dynamic_cast<TPolisa*>(o.get())) {
            (void)p->SumaPolisy();
            (void)p->Aktywna();
            (void)p->Wygasla();
            (void)p->DoWznowienia();
            (void)p->GetZnacznikText();
            (void)p->TekstArkusza(QString());
        } else if (auto* r = dynamic_cast<TReklamacja*>(o.get())) {
            (void)r->Status();
            (void)r->Typ();
            (void)r->Koszt();
            (void)r->GetZnacznikText();
        } else if (auto* k = dynamic_cast<TKomis*>(o.get())) {
            (void)k->Marza();
            (void)k->Nabywca();
            (void)k->GetZnacznikText();
        }
        TwoxStream zapis;
        zapis.WriteObject(o.get());
    });
    return 0;
}
