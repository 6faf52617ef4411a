// KSeF's JSON answers as the call log reads them: flattened to path=value lines, then read by
// every list (invoice metadata, sending sessions, tokens, logins, certificates), the same text
// standing in for the call's request body. No list may hold more rows than the answer has
// lines: a count the answer names must never build rows. An answer refused (no JSON object,
// too deep, an amount that is none) gives no lines and no rows; the Ministry's public-key
// certificates of a refused answer are none.
#include "FuzzSupport.h"

#include "core/woxStrings.h"
#include "ksef/client/goToKSEF.h"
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
    if (!lista.Blad.isEmpty() && (!lista.Pozycje.empty() || w.Ile != 0))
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
        QStringList linie;
        if (!CzytajOdpowiedzJSON(tekst, QStringLiteral("application/json"), linie).isEmpty()) {
            if (!linie.isEmpty())
                std::abort();
        } else {
            czytaj<TMetaFaktury>(linie, tekst);
        }
        TCertMfPair para;
        if (!TGotoKSEF::CzytajCertyfikatyMF(fuzz::bytes(data, size), para).isEmpty() && (para.Fa.Jest || para.Token.Jest))
            std::abort();
    });
    return 0;
}
