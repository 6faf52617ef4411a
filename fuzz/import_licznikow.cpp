// The import of old meters over a premises record as read from its store file: its old
// consumption records are counted and converted into meters with readings in a community of
// the stores. The premises and the meters made are marked deleted afterwards, so every input
// starts from a community without them.
#include "FuzzStores.h"
#include "FuzzSupport.h"

#include "core/woxStream.h"
#include "modules/housing/woxDef_Liczniki.h"
#include "modules/housing/woxDef_Wspolnoty.h"
#include "modules/housing/woxImportLicznikow.h"
#include "store/woxBazaX1.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    WOX_FUZZ_BODY({
        fuzz::registerWithStores(ZarejestrujWspolnoty);
        static TWspolnota* wspolnota = [] {
            auto* w = TWspolnota::CreateZNazwa(QStringLiteral("Wspólnota fuzz"));
            BazaWspolnot()->AddItem(w);
            return w;
        }();
        TwoxStream s(fuzz::bytes(data, size));
        std::unique_ptr<T_WoxBaseObject> o = s.ReadObject(nullptr);
        auto* l = dynamic_cast<TLokal*>(o.get());
        if (!l)
            return 0;
        l->SetGUID_Wspolnoty(wspolnota->sGUID());
        l->SetUsuniety(false);
        BazaLokali()->AddItem(l);
        o.release();
        const TImportStarychOdczytow p = PoliczStareOdczyty(*wspolnota);
        const TImportStarychOdczytow r = ImportujStareOdczyty(*wspolnota);
        if (r.RazemOdczytow() > p.RazemOdczytow() || PoliczStareOdczyty(*wspolnota).RazemOdczytow() != 0)
            std::abort();
        TBazaX1* b = BazaLicznikow();
        for (int i = 0; i < b->Count(); ++i)
            if (auto* m = dynamic_cast<TLicznik*>(b->GetItem(i)); m && !m->GetUsuniety()) {
                (void)m->Zuzycie30dni();
                (void)m->WycenaZuzycia();
                m->SetUsuniety(true);
            }
        l->SetUsuniety(true);
    });
    return 0;
}
