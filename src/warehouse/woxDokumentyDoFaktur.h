#pragma once
// What the warehouse module does between warehouse documents and invoices, without a window:
// the kind shown in the list, the invoice made to a WZ, and the link a WZ or PZ keeps to the
// invoice made to it.
#include "warehouse/woxDef_Magazyn.h"

// "WZ", "RW", "PZ", "PW", "MM": the document's name up to its first ":".
QString RodzajDokumentuMagazynowego(const TFaktura& dokument);

// Refuses, with the WZ's number, a document that already has its invoice.
void SprawdzBrakFaktury(const TFaktura& dokument);

// A sales invoice from a WZ, not stored: the parties and order data of the WZ, dated today,
// its lines copied with their warehouse links. The WZ carries the stock effect, so the
// invoice's lines move no stock. Cancels silently for a document that is no WZ.
TFaktura* FakturaZWZ(TFaktura& wz);

// The WZ or PZ records the stored invoice: its GUID, number and date.
void ZapiszFaktureWDokumencie(TFaktura& dokument, TFaktura& faktura);
