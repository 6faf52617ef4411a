#pragma once
// A document's sums per KSeF rate kind: what the e-invoice writes per rate group, what the
// invoice window shows as its KSeF rates summary and what the import of a received e-invoice
// compares its own result with. The kinds themselves live with the goods record.
#include "core/woxTypes.h"
#include "warehouse/goods/woxDef_StawkiKSEF.h"

#include <QString>
#include <QStringList>

class TFaktura;

// Net, VAT and gross in PLN, then the same in the document's currency.
struct TSumaStawkiKSEF {
    bool Uzyta = false;
    Currency NettoPLN;
    Currency VATPLN;
    Currency BruttoPLN;
    Currency Netto;
    Currency VAT;
    Currency Brutto;
    bool operator==(const TSumaStawkiKSEF&) const = default;
};

// A value: made zeroed, filled in one pass, copied freely.
struct TSumyStawekKSEF {
    qint32 IloscPozycji = 0;
    bool Obliczone = false;
    bool Walutowa = false;
    bool WgCenBrutto = false;
    bool VATdlaKazdejPozycji = false;
    QString KodWaluty;
    TSumaStawkiKSEF Stawki[LiczbaStawekKSEF];   // entry 0 stays empty
    qint32 IloscBledow = 0;
    QString Bledy;                              // lines joined by CR LF
    TSumaStawkiKSEF Razem;                      // its Uzyta flag is not used
};

// Fills the record from the document's lines (a correction counts after minus before, both at
// the current rate's kind); a line of no kind is reported in the error text, not summed.
void ObliczSumyStawekKSEF(TFaktura& Dokument, TSumyStawekKSEF& Sumy);
// The two closing passes: each amount of each entry to grosze, then the used flags and totals.
void ZaokraglijSumyStawekKSEF(TSumyStawekKSEF& Sumy);
void SumujRazemStawekKSEF(TSumyStawekKSEF& Sumy);
// The summary as lines (cells split by tabs, "=" after the code of a rate row); false when the
// record was never computed.
bool OpisSumStawekKSEF(const TSumyStawekKSEF& Sumy, QStringList& Linie);
// The summary rows each ended by CR LF with every "=" turned into a tab.
QString TekstSumStawekKSEF(const TSumyStawekKSEF& Sumy);

// The document's operations over the record: a fresh computation every time.
TSumyStawekKSEF SumyStawekKSEF(TFaktura& Dokument);
QString TekstSumStawekKSEF(TFaktura& Dokument);
