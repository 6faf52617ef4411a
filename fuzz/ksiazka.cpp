// The revenue-and-expense book month as read from its store record: the typed stores, the 199
// reserved bytes, the three reserved slots and the entry list, each entry with its party record
// and 51 reserved bytes. What the reader wrote back must read again to the same bytes; then the
// month is recalculated, its column totals, health figures and each entry's JPK texts are read,
// and the record is written back.
#include "FuzzStores.h"
#include "FuzzSupport.h"

#include "core/woxStream.h"
#include "tax/woxKsiegaWpis.h"
#include "tax/woxMiesiacKsiazka.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    WOX_FUZZ_BODY({
        fuzz::registerWithStores(ZarejestrujKsiazke);
        TwoxStream s(fuzz::bytes(data, size));
        TMiesiacKsiazka m;
        if (m.LoadObject(s)) {
            TwoxStream pierwszy;
            m.SaveObject(pierwszy);
            TMiesiacKsiazka odczytany;
            TwoxStream ponownie(pierwszy.Data());
            odczytany.LoadObject(ponownie);
            TwoxStream drugi;
            odczytany.SaveObject(drugi);
            if (drugi.Data() != pierwszy.Data())
                std::abort();
            for (int k = 0; k < 10; ++k)
                (void)m.SumaKolumny(k);
            for (int i = 0; i < m.IleWpisow(); ++i)
                if (auto* w = dynamic_cast<TWpisKsiazki*>(m.Wpisy()->GetItem(i))) {
                    (void)w->K_2();
                    (void)w->K_9();
                    (void)w->K_14();
                    (void)w->NazwaKolumny();
                    (void)w->Spis_z_Natury();
                }
            (void)m.Spis_z_Natury();
            (void)m.FormulaKsiegowania();
            m.Przelicz();
            (void)m.NoweZdrowotne();
            (void)m.PodstawaZdrowotnego();
            (void)m.KosztyZUS_razem();
            (void)m.NaCzysto();
            TwoxStream zapis;
            m.SaveToStream(zapis);
        }
    });
    return 0;
}
