// KSeF's JSON answers as the call log reads them: flattened to path=value lines, then read by
// every list (invoice metadata, sending sessions, tokens, logins, certificates), the same text
// standing in for the call's request body. No list may hold more rows than the answer has
// lines: a count the answer names must never build rows.
#include "FuzzSupport.h"

#include "core/woxStrings.h"
#include "ksef/client/ksefApi.h"
#include "ksef/client/ksefMetadane.h"
#include "mail/woxChilkat.h"

#include <cstdlib>

namespace {

template <class Lista>
void czytaj(const QStringList& linie, const QString& zapytanie)
{
    Lista lista;
    lista.ZapytaniePOST = zapytanie;   // the metadata list reads its subject and range from it
    lista.WczytajOdpowiedz(linie);
    TWynikPaczkiKSEF w;
    lista.Podsumowanie(w);
    if (lista.Pozycje.size() > size_t(linie.size()))
        std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    WOX_FUZZ_BODY({
        const QString tekst = QString::fromUtf8(fuzz::bytes(data, size));
        for (const bool tablica : {false, true}) {
            TWynikJSON j;
            if (tablica)
                TWoxChilkat::ParsujTabliceJSON(tekst, j);
            else
                TWoxChilkat::ParsujJSON(tekst, j);
            if (!j.Ok || !j.Lista)
                continue;
            QStringList linie;
            for (int i = 0; i < j.Lista->Count(); ++i)
                linie << j.Lista->Strings(i);
            czytaj<TMetaFaktury>(linie, tekst);
            czytaj<TWynikiSesji>(linie, tekst);
            czytaj<TTokeny>(linie, tekst);
            czytaj<TZalogowania>(linie, tekst);
            czytaj<TCertyfikaty>(linie, tekst);
        }
    });
    return 0;
}
