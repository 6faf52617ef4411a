// A cash report as read from its desk's store record: the typed stores and its own list of
// cash entries with their parties; then its sums, texts and print variables of each entry are
// made and the record is written back. Rates are never fetched here: a foreign entry without
// its stored rate is given one.
#include "FuzzStores.h"
#include "FuzzSupport.h"

#include "core/woxStream.h"
#include "core/woxStrings.h"
#include "finance/woxFinanse.h"
#include "finance/woxKasa.h"
#include "store/WoxList.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    WOX_FUZZ_BODY({
        fuzz::registerWithStores(ZarejestrujFinanse);
        TwoxStream s(fuzz::bytes(data, size));
        TRaportKasowy raport;
        if (raport.LoadObject(s)) {
            TWoxList* wpisy = raport.Wpisy();
            for (int i = 0; i < wpisy->Count(); ++i)
                if (auto* w = dynamic_cast<TWpisKasowy*>(wpisy->GetItem(i))) {
                    if (!w->Zloty() && w->_Kurs().isZero())
                        w->Set_Kurs(Currency::fromInt(1));
                    (void)w->Tytulem();
                    (void)w->KwotaZeZnakiem();
                    (void)w->GetZnacznikText();
                    TWoxStrings pola;
                    w->FillPlaceholders(pola);
                }
            (void)raport.Numer();
            (void)raport.Ile();
            (void)raport.StanKoncowy();
            (void)raport.GetZnacznikText();
            (void)raport.Podsumowanie();
            TwoxStream zapis;
            raport.SaveToStream(zapis);
        }
    });
    return 0;
}
