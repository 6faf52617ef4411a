// A contract as read from its store record (the two parties, the obsolete party block and the
// inner list of bills); then its texts, bills and index are made and the record is written back.
#include "FuzzStores.h"
#include "FuzzSupport.h"

#include "core/woxStream.h"
#include "core/woxStrings.h"
#include "staff/woxUmowy.h"
#include "store/WoxList.h"

#include <memory>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    WOX_FUZZ_BODY({
        fuzz::registerWithStores(ZarejestrujUmowy);
        TwoxStream s(fuzz::bytes(data, size));
        TUmowa umowa;
        if (umowa.LoadObject(s)) {
            (void)umowa.Opodatkowanie();
            (void)umowa.Wynagrodzenie();
            (void)umowa.GetZnacznikText();
            (void)umowa.BuildIndeks();
            (void)umowa.LinieRozliczenia();
            TWoxStrings pola;
            umowa.FillPlaceholders(pola);
            std::unique_ptr<TwoxTempList> rachunki(umowa.ListaRachunkow());
            TwoxStream zapis;
            umowa.SaveToStream(zapis);
        }
    });
    return 0;
}
