// The web application's metadata answer as the download log reads it (the first input line is
// the address, the second the request body, the rest the answer), and one invoice's metadata
// given on its own: never a crash, and no list longer than the answer's lines; an answer refused
// (no JSON, too deep, an amount that is none) has no invoices and no sums.
#include "FuzzSupport.h"

#include "ksef/client/ksefApiTypes.h"
#include "ksef/exchange/daneKsefMetadaneFaktur.h"

#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    WOX_FUZZ_BODY({
        static const bool zarejestrowane = [] {
            ZarejestrujMetadaneFaktur();
            return true;
        }();
        (void)zarejestrowane;
        const QString tekst = QString::fromUtf8(fuzz::bytes(data, size));
        auto d = TDaneKSEF::Utworz(akInvoicesMetadata, tekst.section(u'\n', 0, 0), tekst.section(u'\n', 1, 1), tekst.section(u'\n', 2));
        auto* m = dynamic_cast<TMetadaneFaktur*>(d.get());
        if (!m)
            std::abort();
        m->OpisTekst();
        m->KontekstTekst();
        Currency netto, vat, brutto;
        if (m->Sumy(netto, vat, brutto) && !m->Blad.isEmpty())
            std::abort();
        if (!m->Blad.isEmpty() && !m->invoices.empty())
            std::abort();
        const int linii = m->DaneOdpowiedzi ? int(m->DaneOdpowiedzi->size()) : 0;
        if (int(m->invoices.size()) > linii || m->IleNumerowKSEF() > linii || m->IleNumerowNIP() > 2 * linii)
            std::abort();
        TMetadaneFaktury meta;
        TMetadaneFaktur::MetadaneZJSON(tekst, meta);
    });
    return 0;
}
