#pragma once
// The dialogs behind the line and currency operations both invoice editors share: the goods
// picker, the barcode reader's price-and-quantity box, the currency and rate dialogs.
#include "core/woxTypes.h"

#include <QString>

class TFaktura;

// Picker (tryb 0 goods and services, 1 goods, 3 services); each chosen item through the line
// editor. A catalogue with nothing of the kind says so and offers a new item, made in the
// goods editor and put on the document. The number of lines added.
int DodajZKataloguOkno(TFaktura& dokument, int tryb, bool uslugi);
// The reader's code: the picker for an empty or unknown code, the price-and-quantity box for a
// known one. True when a line was added.
bool DodajPoKodzieOkno(TFaktura& dokument, const QString& kod, int trybWyboru);
// The exchange-rate dialog and the price conversion; False when cancelled.
bool WybierzWaluteOkno(TFaktura& dokument);
// The rate date a typed rate is proposed with: the last working day before the supply.
TDateTime DataKursuDostawy(const TFaktura& dokument);
// "Kurs z ręki": the three values typed into the input box.
bool KursRecznyOkno(TFaktura& dokument);
// The agreed rate of the KSeF editor: for an invoice in a currency as above; for one without a
// currency (no NBP table to choose from) the currency from the list, then its rate by hand.
bool KursUmownyOkno(TFaktura& dokument);
