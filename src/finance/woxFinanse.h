#pragma once
// The finance area's registration: the record classes of the cash desks, the card payments and
// the own bank accounts, their stores, and the hooks through which the trade documents count
// card payments and issue cash receipts.
#include "core/woxTypes.h"

class TFaktura;
class TKP;

// A KP for a cash payment of the document (or a free one without), placed in the own list of
// the current report of desk 1 after its window accepts it (without the window when
// bezEdycji); nullptr when refused.
TKP* WystawKPDokumentu(TFaktura* dokument, Currency kwota, TDateTime data, const QString& tytulem, bool bezEdycji);
// What the document counts as paid by card: the net amounts of its card payments, none below 0.
Currency ZaplaconoKartami(const QString& guidDokumentu);
// The latest operation date of the document's card payments; 0 without one.
TDateTime DataPlatnosciKarta(const QString& guidDokumentu);

void ZarejestrujFinanse();
