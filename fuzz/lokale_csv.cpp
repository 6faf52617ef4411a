// The premises CSV file of the housing import: Windows-1250 bytes split into lines and fields,
// checked against the header and turned into premises (bound to no community here).
#include "FuzzStores.h"
#include "FuzzSupport.h"

#include "core/woxStrings.h"
#include "modules/housing/woxDef_Wspolnoty.h"
#include "modules/housing/woxImportLokali.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    WOX_FUZZ_BODY({
        fuzz::registerWithStores(ZarejestrujWspolnoty);
        const QByteArray bajty = fuzz::bytes(data, size);
        for (const QString& linia : LiniePlikuLokali(bajty))
            (void)PolaWFormieCSV(PodzielLinieLokali(linia));
        TOdczytLokali odczyt;
        CzytajLokaleCSV(bajty, nullptr, odczyt);
        for (const auto& l : odczyt.Lokale) {
            (void)l->BudynekKlatkaNumer();
            (void)l->NazwaPietra();
            (void)l->Powierzchnia();
        }
    });
    return 0;
}
