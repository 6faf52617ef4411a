// The tyre storage orders as read from their store file: an order with its customer and its
// tyres. Its summaries, statuses and print variables are read and it is written back.
#include "FuzzStores.h"
#include "FuzzSupport.h"

#include "core/woxStream.h"
#include "core/woxStringList.h"
#include "modules/workshop/woxDef_Opony.h"
#include "modules/workshop/wox_Dm_Warsztat.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    WOX_FUZZ_BODY({
        fuzz::registerWithStores([] {
            ZarejestrujWarsztat();
            ZarejestrujOpony();
        });
        TwoxStream s(fuzz::bytes(data, size));
        std::unique_ptr<T_WoxBaseObject> o = s.ReadObject(nullptr);
        if (!o)
            return 0;
        if (auto* z = dynamic_cast<TZlecenieOpon*>(o.get())) {
            (void)z->Nazwy();
            (void)z->Rozmiary();
            (void)z->Cechy();
            (void)z->Status();
            (void)z->GetZnacznikText();
            TWoxStrings pola;
            z->FillPlaceholders(pola);
            (void)z->PrzetworzTekst(QStringLiteral("[OPONKA-POZYCJA] [OPONKA-ROZMIAR] [OPONKA-BIEZNIK]"));
            for (int i = 0; i < z->IleOpon(); ++i)
                if (TOpona* t = z->Opona(i)) {
                    (void)t->Rocznik();
                    (void)t->KolorRocznika();
                    (void)t->KolorBieznika();
                    (void)t->TekstEtykiety();
                }
        }
        TwoxStream zapis;
        zapis.WriteObject(o.get());
    });
    return 0;
}
