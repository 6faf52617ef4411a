// The scheduler's entries and the law office's cases as read from their store files: an entry
// with its texts, times and repetition rule, a case with its client, the parties its flags
// announce, its letters, deadlines and attestations. The record's class id picks the class;
// its derived texts (list line, time range, status, counts, the iCalendar event) are read and
// it is written back.
#include "FuzzStores.h"
#include "FuzzSupport.h"

#include "core/woxStream.h"
#include "modules/office/Terminarz_dm.h"
#include "modules/office/woxDef_Sprawy.h"

namespace {

void terminarzRejestracja()
{
    ZarejestrujTerminarz();
    ZarejestrujSprawy();
}

void czytajWpis(TTerminarz& t)
{
    (void)t.TekstGodzin();
    (void)t.GetZnacznikText();
    (void)t.GetNazwaObiektu();
    (void)t.Priorytet();
    (void)t.Zakonczenie();
    (void)TTerminarz::WypadaW(t, t.Data() + 7);
    (void)t.TekstICal(1.0);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    WOX_FUZZ_BODY({
        fuzz::registerWithStores(terminarzRejestracja);
        TwoxStream s(fuzz::bytes(data, size));
        std::unique_ptr<T_WoxBaseObject> o = s.ReadObject(nullptr);
        if (!o)
            return 0;
        if (auto* t = dynamic_cast<TTerminarz*>(o.get())) {
            czytajWpis(*t);
        } else if (auto* sp = dynamic_cast<TSprawa*>(o.get())) {
            (void)sp->Status();
            (void)sp->IlePism();
            (void)sp->IleTerminow();
            (void)sp->IlePoswiadczen();
            for (int i = 0; i < TSprawa::LiczbaStron; ++i)
                (void)sp->JestStrona(i);
            for (int i = 0; i < sp->Terminy()->Count(); ++i)
                if (auto* t = dynamic_cast<TTerminarz*>(sp->Terminy()->GetItem(i)))
                    czytajWpis(*t);
        }
        TwoxStream zapis;
        zapis.WriteObject(o.get());
    });
    return 0;
}
