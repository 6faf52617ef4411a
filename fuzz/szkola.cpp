// The school's records as read from their store files: a course, a student (the older layout
// with receivables too) with its party records, settlements and marks, a lesson with its
// attendance, a teacher with the retired party block and a library copy. The record's class id
// picks the class; its sums and texts are built and it is written back.
#include "FuzzStores.h"
#include "FuzzSupport.h"

#include "core/woxStream.h"
#include "core/woxStrings.h"
#include "modules/school/wox_dm_Szkola.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    WOX_FUZZ_BODY({
        fuzz::registerWithStores(ZarejestrujSzkole);
        TwoxStream s(fuzz::bytes(data, size));
        std::unique_ptr<T_WoxBaseObject> o = s.ReadObject(nullptr);
        if (!o)
            return 0;
        if (auto* k = dynamic_cast<TKurs*>(o.get())) {
            (void)k->GetZnacznikText();
            (void)k->OpisDniIGodzin();
            (void)k->TekstOferty();
            (void)k->PrzewidywanyKoniec();
            (void)k->KosztTrenera();
        } else if (auto* u = dynamic_cast<TUczen*>(o.get())) {
            (void)u->DoZaplaty();
            (void)u->Zalega();
            (void)u->WiekTekst();
            (void)u->GetZnacznikText();
            TWoxStrings pola;
            u->FillPlaceholders(pola);
        } else if (auto* z = dynamic_cast<TZajecia*>(o.get())) {
            (void)z->GetZnacznikText();
            (void)z->IluObecnych();
        } else if (auto* p = dynamic_cast<TProwadzacy*>(o.get())) {
            (void)p->GetNazwaObiektu();
        } else if (auto* b = dynamic_cast<TKsiazka*>(o.get())) {
            (void)b->GetZnacznikText();
            (void)b->TekstNalepki();
        }
        TwoxStream zapis;
        zapis.WriteObject(o.get());
    });
    return 0;
}
