#pragma once
// The invoice page renderer: every trade document is drawn straight onto one print job (no
// template): logo, heading and parties, the table of lines, the per-rate summary beside the
// totals, the amount in words, the exchange rate, the payment block with its QR code, notes and
// the footer. The job goes to the printer, the preview or a PDF file as its presets say.
#include "core/woxTypes.h"

#include <QList>
#include <QRect>
#include <functional>

class TFaktura;

// Prints the document as one job; the job's success.
bool DrukujFakture(TFaktura& Dokument);

// Where the last invoice job drew its payment QR code, in canvas pixels of its page (empty
// without one), and the payment text it carried: the print's own record of what it drew.
struct TOstatniWydrukFaktury {
    QRect KodQR;
    int StronaKoduQR = 0;
    QString TekstQR;
    // The envelope window of the address-page variant (empty without it).
    QRect OkienkoKoperty;
};

// A card payment bound to the document as its payments table shows it.
struct TPlatnoscKartaWydruk {
    TDateTime DataOperacji = 0;
    QString Karta;            // the card brand
    QString BIN;
    Currency Kwota;           // in złoty, less the commission
    QString KodAutoryzacji;
};
// Card payments live with the electronic payments; their owner fills the hook.
struct TWydrukFakturHooks {
    std::function<QList<TPlatnoscKartaWydruk>(const QString& GUIDFaktury)> PlatnosciKarta;
};
extern TWydrukFakturHooks WydrukFakturHooks;
const TOstatniWydrukFaktury& OstatniWydrukFaktury();

// Fills the document's print hook (called at start by the print services' registration).
void ZarejestrujWydrukFaktur();
