#pragma once
// Dynamic purchase prices: the lines of stored purchase invoices, indexed like the sale prices;
// with the option on, a goods item's purchase price and date follow its latest purchase.
#include "warehouse/woxDef_Sprzedaz.h"

struct TZakup {
    QString Kod;
    QString GUID_Magazynu;
    TDateTime Data = 0;
    Currency CenaNetto;
    Currency Ilosc;
    TFaktura* Dokument = nullptr;
    TTowar* Pozycja = nullptr;
};
using TZakupy = std::vector<TZakup>;

class TWykazZakupow : public TWykazCen<TZakup> {
public:
    void Przelicz() override;
    // Clears the purchase index, raises the data version and clears the sale index.
    void UniewaznijWszystko();
};
TWykazZakupow& WykazZakupow();

// The purchase price of a goods item or line: 0 for a service; with dynamic purchase prices on
// the matching purchase's net unit price, else (or without one) the stored price.
Currency CenaZakupuDynamiczna(const TTowar& towar);
TDateTime DataZakupuDynamiczna(const TTowar& towar);
TFaktura* WpisZakupu(const TTowar& towar);
QString NumerFakturyZakupu(const TTowar& towar);

// Binds the indexes to the change notices of the stores they read (program start).
void PowiazWykazyCenZBazami();
