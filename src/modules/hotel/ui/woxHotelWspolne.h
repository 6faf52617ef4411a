#pragma once
// What several hotel windows share: the rows of a reservation's settlement.
#include <memory>

class TwoxGrid;
class TRezerwacja;
class TwoxTempList;

// Fills the grid with the reservation's payments, dues and goods that are not deleted, one
// row each (title, value; payments count against the guest); returns the list the rows refer
// to, which must outlive them.
std::unique_ptr<TwoxTempList> WypelnijPozycjeRezerwacji(TwoxGrid* sg, TRezerwacja& r);

