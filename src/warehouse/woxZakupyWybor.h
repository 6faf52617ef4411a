#pragma once
// The picker of purchase documents: the purchase invoices and, when asked, the cost documents,
// each newest first, in the program's pick dialog.
#include <QtGlobal>

class TFaZakupKoszt;
class TWoxStrings;

constexpr quint8 wfzZKosztami = 1;   // the cost documents after the purchases
constexpr quint8 wfzDoZaplaty = 2;   // only documents with something left to pay

// The lines of the dialog, in its order, each with its document.
void WypelnijListeFakturZakupowych(TWoxStrings& linie, quint8 flagi);
// "Wybierz fakturę zakupową"; nothing chosen is the silent cancel.
TFaZakupKoszt* WybierzFaktureZakupowa(quint8 flagi);
