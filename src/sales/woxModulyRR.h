#pragma once
// What the RR invoice, promotion-fund and farm-purchase modules select, without a window: the RR
// invoices of a period with their fund charges by tab, every fund payment of the RR invoices,
// and the bought lines of a list of RR invoices.
#include "core/woxTypes.h"

#include <QList>

class TFakturaRR;
class TTowar;
class TWplata;

// The tabs of "Faktury RR" in the promotion-fund module.
enum TZakladkaFunduszy { zfZNaliczeniem, zfDoNaliczenia, zfBezNaliczenia, zfZFunduszemNaleznym };

// The RR invoices of the RR store issued in the period (whole days; both 0: all) that the tab
// keeps. Deleted invoices count only while the deleted records are shown.
QList<TFakturaRR*> FakturyRRFunduszy(TDateTime od, TDateTime do_, TZakladkaFunduszy zakladka);
// Every fund payment of the RR invoices of the store (deleted invoices as above).
QList<TWplata*> NaliczeniaFunduszy();
// The lines of the invoices, invoice by invoice, line by line.
QList<TTowar*> PozycjeSkupu(const QList<TFakturaRR*>& faktury);
