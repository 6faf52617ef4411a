// The premises CSV file of the housing import: bytes of any encoding (a byte-order mark, UTF-8
// or Windows-1250) split into lines and fields by the header's separator, checked against the
// header, its numbers and its bounds, and turned into premises (bound to no community here).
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
        const QStringList linie = LiniePlikuLokali(bajty);
        const QChar separator = linie.isEmpty() ? QLatin1Char(',') : SeparatorPlikuLokali(linie.first());
        for (const QString& linia : linie)
            (void)PolaWFormieCSV(PodzielLinieLokali(linia, separator));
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
