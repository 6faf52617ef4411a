#pragma once
// Corrections (classic, KSeF in three modes, collective by an amount) and clones of a
// document. The operations are members of TFaktura and TKorekta (Wox_dm_Faktury.h); this
// header holds the mode record of the KSeF correction and the line copy they share.
#include <QString>

class TFaktura;
class TTowar;

// The choice of the KSeF correction window: 1 to zero keeping the first date, 2 return to
// zero, 3 correction of the values; the reason goes to the correction.
struct TTrybKorektyRes {
    quint8 Tryb = 0;
    QString Powod;
};

// A new line of the document copied from the source line with the fields every derived
// document carries; without the price when zCena is false, with the start quantity when
// zIloscia is true (written straight, so no stock movement is made). The line joins the
// document's list.
TTowar* NowaLiniaJak(const TTowar& zrodlo, TFaktura& dokument, bool zCena, bool zIloscia);
