#pragma once
// The margin invoice of used goods (the class itself is declared with the invoice family),
// its consignment twin, and the CN classification with its farm-produce part.
#include "documents/Wox_dm_Faktury.h"

class TKlasyfikacja;
class TWoxStrings;

constexpr quint16 FaVATmarzaClassId = 14061;
constexpr quint16 FaVATKomisClassId = 14048;

// The margin invoice of consignment sales: its own class id, nothing else of its own.
class T_FaVATKomis : public TFaVATmarza {
    WOX_CLASS(T_FaVATKomis, TFaVATmarza)
public:
    using TFaVATmarza::TFaVATmarza;
};

// Registers both margin classes in the invoices store (once).
void ZarejestrujFakturyMarza();

// The CN list as code=description lines in the file's order; made on first use. A complete
// "cn/cn-2020.wox" in the program folder wins over the list compiled in. Its look-up (Pick) takes
// a well-formed full code the list lacks as typed, saying so, and opens the list for the rest.
TKlasyfikacja* KlasyfikacjaCN();
// The full CN codes of the headings 0101 to 1404 (farm produce), for the farmer's invoice.
TWoxStrings* PlodyRolneCN();
// Whether one CN line belongs to the farm-produce part.
bool JestPlodemRolnymCN(const QString& linia);
// The eight digits of a well-formed full CN code ("01012100" or "0101 21 00"); empty otherwise.
QString KodCN8(const QString& tekst);
// Whether the shipped list holds the code, with or without its blanks.
bool KodCNNaLiscie(const QString& kod);

// Forgets both lists (tests and a new identity start from the file again).
void ZwolnijKlasyfikacjeCN();
