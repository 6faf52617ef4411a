#pragma once
// A document's sums per KSeF rate kind: what the e-invoice writes per rate group, what the
// invoice window shows as its KSeF rates summary and what the import of a received e-invoice
// compares its own result with. The kinds themselves live with the goods record.
#include "core/woxTypes.h"
#include "warehouse/goods/woxDef_StawkiKSEF.h"

#include <QString>
#include <QStringList>

class TFaktura;
class TTowar;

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

// The kind a correction line's before-correction amounts belong to: that of its former rate
// when the correction changed it (for 0 % and np, of which there are several kinds, the kind
// the corrected line had, given when known), else the line's own; sk_ when it cannot be told.
TTypStawkiKSEF RodzajStawkiPrzedKorektaKSEF(const TTowar& Linia, const TTowar* LiniaKorygowana);
// The corrected invoice's line that a correction's line at the index corrects, or nullptr.
const TTowar* LiniaFakturyKorygowanejKSEF(const TFaktura* Korygowana, int Indeks, const TTowar& Linia);

// Fills the record from the document's lines (a correction counts its after amounts under the
// line's kind and takes its before amounts off the kind of its former rate); a line of no kind,
// or whose former kind cannot be told, is reported in the error text, not summed.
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
