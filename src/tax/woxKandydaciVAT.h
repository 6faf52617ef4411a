#pragma once
// The documents a VAT month's pull-in window offers, kind by kind: the month's documents by the
// date each kind books on, with their VAT amount and number, less those the month already
// holds. The window posts the candidates through ZassijDokumentVAT.
#include "tax/woxZasysanieKsiazki.h"

class TMiesiacVAT;

// The VAT register's source kinds in the order the window lists them.
QList<int> RodzajeZasysaniaVAT();
// The date that must lie in the month, the amount summed and the number shown, by kind.
TDateTime DataZrodlaVAT(int rodzaj, TWoxCommonObject& dokument);
Currency KwotaZrodlaVAT(int rodzaj, TWoxCommonObject& dokument);
QString NumerZrodlaVAT(int rodzaj, TWoxCommonObject& dokument);
// Walks the kind's store (or the given records) for the month's candidates. Drafts, duplicates,
// KSeF invoices not marked for direct booking or without VAT, and fiscal reports without VAT
// never become candidates; a document the month holds an entry of (a cancelled one too) is
// counted as earlier.
TKandydaciZasysania KandydaciVAT(TMiesiacVAT& miesiac, int rodzaj, const QList<TWoxCommonObject*>* rekordy = nullptr);

// The month's pull-in window (its operation PokazZasysanie); false when it did not run or no
// window is wired in.
bool OtworzZasysanieVAT(TMiesiacVAT& miesiac, TRodzajeZrodel preset = 0);
