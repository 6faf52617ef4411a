// The housing records as read from their store files: a community with its five inner lists, a
// premises with its three, a payment, fee and media rates, a charge with its components, a
// meter with its readings or its legacy reading array, an old consumption record and a general
// document. The record's class id picks the class; its derived values are read and it is
// written back.
#include "FuzzStores.h"
#include "FuzzSupport.h"

#include "core/woxStream.h"
#include "modules/housing/woxDef_Liczniki.h"
#include "modules/housing/woxDef_Naliczenia.h"
#include "modules/housing/woxDef_Wspolnoty.h"
#include "modules/office/docs/wox_dm_Dokumenty.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    WOX_FUZZ_BODY({
        fuzz::registerWithStores(ZarejestrujWspolnoty);
        TwoxStream s(fuzz::bytes(data, size));
        std::unique_ptr<T_WoxBaseObject> o = s.ReadObject(nullptr);
        if (!o)
            return 0;
        if (auto* w = dynamic_cast<TWspolnota*>(o.get())) {
            (void)w->Nazwa();
            (void)w->NazwaDoQR();
            (void)w->IleStawekZaMedia();
            (void)w->StawkaZaMediaNaDzien(Date());
        } else if (auto* l = dynamic_cast<TLokal*>(o.get())) {
            (void)l->UdzialProc();
            (void)l->NazwaPietra();
            (void)l->BudynekKlatkaNumer();
        } else if (auto* n = dynamic_cast<TNaliczenie*>(o.get())) {
            (void)n->Suma();
            (void)n->Okres();
            TSumyWgOplat sumy;
            n->SumyWgOplat(sumy);
        } else if (auto* m = dynamic_cast<TLicznik*>(o.get())) {
            (void)m->Zuzycie();
            (void)m->Zuzycie30dni();
            (void)m->DniZuzycia();
        } else if (auto* st = dynamic_cast<TStawkaOplat*>(o.get())) {
            TTaOplata wynik;
            TLokal pusty;
            st->NaliczDlaLokalu(&pusty, wynik);
        } else if (auto* d = dynamic_cast<TDokument*>(o.get())) {
            (void)d->TekstListu();
            (void)d->GetZnacznikText();
        }
        TwoxStream zapis;
        zapis.WriteObject(o.get());
    });
    return 0;
}
