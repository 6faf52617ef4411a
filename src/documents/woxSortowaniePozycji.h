#pragma once
// Goods lines ordered by their invoices: the invoice issued earlier first, on one day by its number.
class T_WoxBaseObject;
class TWoxList;
class TwoxTempList;

// -1, 0 or 1; 0 unless both are lines of invoices.
int PorownajWgFaktury(T_WoxBaseObject* a, T_WoxBaseObject* b);
// Earliest invoice first.
void SortujWgFaktury(TwoxTempList& lista);
// Latest invoice first.
void SortujWgFakturyMalejaco(TWoxList& lista);
