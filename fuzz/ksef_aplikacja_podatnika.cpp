// A captured exchange of the taxpayer web application, for every endpoint type: the address's
// parameters, the request and answer flattened, the number lists and descriptions; and the
// split of a saved answer's file name. The first input line is the address, the second the
// request body, the rest the answer. A list may never hold more numbers than the request has
// lines.
#include "FuzzSupport.h"

#include "ksef/client/ksefApi.h"
#include "ksef/client/ksefMetadane.h"
#include "ksef/client/ksefMetadaneSesjaDane.h"

#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    WOX_FUZZ_BODY({
        static const bool zarejestrowane = [] {
            ZarejestrujDaneAplikacjiPodatnika();
            return true;
        }();
        (void)zarejestrowane;
        const QString tekst = QString::fromUtf8(fuzz::bytes(data, size));
        const QString adres = tekst.section(u'\n', 0, 0);
        const QString zapytanie = tekst.section(u'\n', 1, 1);
        const QString odpowiedz = tekst.section(u'\n', 2);
        for (int typ = 0; typ <= OstatniTypApi; ++typ) {
            auto d = TDaneKSEF::Utworz(typ, adres, zapytanie, odpowiedz);
            if (!d)
                continue;
            d->OpisTekst();
            d->KontekstTekst();
            d->TekstParametrow();
            d->TekstOdpowiedzi();
            const int linii = d->DaneZapytania ? int(d->DaneZapytania->size()) : 0;
            if (d->IleNumerowKSEF() > linii || d->IleNumerowNIP() > linii || d->IleNumerowFaktur() > linii)
                std::abort();
        }
        const TFilenameTypeRec r = PodzielNazwePlikuApi(tekst);
        if (r.Nazwa != tekst)
            std::abort();
        T_Api::ZnajdzWgPliku(tekst);
    });
    return 0;
}
