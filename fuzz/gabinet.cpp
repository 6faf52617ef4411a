// The medical office's records as read from their store files: a patient with his three
// party records and four inner lists, a visit with its items, a referral, a vaccination, a
// simple examination and a paper prescription. The record's class id picks the class; its
// texts are built and it is written back.
#include "FuzzStores.h"
#include "FuzzSupport.h"

#include "core/woxStream.h"
#include "modules/medical/wox_dm_Gabinet.h"

#include <QStringList>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    WOX_FUZZ_BODY({
        fuzz::registerWithStores(ZarejestrujGabinet);
        TwoxStream s(fuzz::bytes(data, size));
        std::unique_ptr<T_WoxBaseObject> o = s.ReadObject(nullptr);
        if (!o)
            return 0;
        QStringList linie;
        if (auto* p = dynamic_cast<TPacjent*>(o.get())) {
            (void)p->GetNazwaObiektu();
            (void)p->TekstKartyDanych();
            (void)p->DanePlatnika();
            (void)OpisPacjentaHTML(p, true);
        } else if (auto* w = dynamic_cast<TWizyta*>(o.get())) {
            (void)w->DniZwolnienia();
            (void)w->DniZwolnieniaWRoku(2025);
            (void)w->KolorWiersza();
            w->DodajDoHistorii(linie);
        } else if (auto* sk = dynamic_cast<TSkierowanie*>(o.get())) {
            (void)sk->OpisSkierowania();
            (void)sk->PlikWzorca();
            sk->DodajDoHistorii(linie);
        } else if (auto* sz = dynamic_cast<TSzczepienie*>(o.get())) {
            sz->DodajDoHistorii(linie);
        } else if (auto* b = dynamic_cast<TProsteBadanie*>(o.get())) {
            b->DodajDoHistorii(linie);
        } else if (auto* r = dynamic_cast<TRecepta*>(o.get())) {
            (void)r->ListaLekow();
            (void)r->KodLekarza();
            (void)r->KodSwiadczeniodawcy();
            (void)r->GetNazwaObiektu();
        }
        TwoxStream zapis;
        zapis.WriteObject(o.get());
    });
    return 0;
}
