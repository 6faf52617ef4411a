// The hotel's records as read from their store files: the hotel with its party, old-layout
// rooms and table layouts, a room with the stays kept inside it, a reservation with its payer
// and four lists, a seasonal offer and the restaurant's dishes and table orders. The record's
// class id picks the class; its texts and sums are built and it is written back.
#include "FuzzStores.h"
#include "FuzzSupport.h"

#include "core/woxStream.h"
#include "core/woxStrings.h"
#include "modules/hotel/wox_dm_Hotel.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    WOX_FUZZ_BODY({
        fuzz::registerWithStores(ZarejestrujHotel);
        TwoxStream s(fuzz::bytes(data, size));
        std::unique_ptr<T_WoxBaseObject> o = s.ReadObject(nullptr);
        if (!o)
            return 0;
        if (auto* h = dynamic_cast<THotel*>(o.get())) {
            (void)h->GetZnacznikText();
            (void)h->OpisHousekeepingu();
            (void)h->WzorStolikaWgPozycji(1, 1, true);
        } else if (auto* p = dynamic_cast<TPokoj*>(o.get())) {
            (void)p->GetNazwaObiektu();
            (void)p->OpisLozek();
            (void)p->IkonyMiejsc();
            (void)PietroTekst(p);
        } else if (auto* r = dynamic_cast<TRezerwacja*>(o.get())) {
            (void)r->GetNazwaObiektu();
            (void)r->TekstSkrocony(true);
            (void)r->KolorRezerwacji();
            (void)r->IkonyPosilkow(true, true, true);
            (void)r->Saldo();
            (void)r->DataWyjazdu();
        } else if (auto* of = dynamic_cast<TOfertaHotelu*>(o.get())) {
            TWoxStrings daty;
            of->NajblizszeDaty(daty, 90);
            (void)OpisPokoiOferty(*of);
            (void)OpisPobytuOferty(*of);
        } else if (auto* st = dynamic_cast<TStolik*>(o.get())) {
            TSumyStolika sumy;
            st->SumyStolika(true, sumy);
            (void)st->KolorStolika();
        } else if (auto* d = dynamic_cast<TDanie*>(o.get())) {
            (void)d->GramaturaTekst();
            (void)d->KolorDania();
            (void)d->WartoscDania();
        }
        TwoxStream zapis;
        zapis.WriteObject(o.get());
    });
    return 0;
}
