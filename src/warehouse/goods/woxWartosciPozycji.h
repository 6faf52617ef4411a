#pragma once
// A line's values on its document as the line's own getters answer them (Wartosc(),
// NettoNaFakturze(), ...), each worked out at most once: a recalculation of the document reads
// the line's quantity, prices and the document's features once, however many totals use them.
#include "warehouse/goods/woxDef_TowarBazowy.h"

#include <optional>

class TWartosciPozycji {
public:
    // c must be what pozycja.Cechy() answers; both must outlive this object. A value that
    // cannot be worked out throws at each reading, as its getter does.
    TWartosciPozycji(const TTowarBazowy& pozycja, const TCechyDokumentu& c) : p_(pozycja), c_(c) {}
    Currency Ilosc();
    Currency Wartosc();
    Currency VAT();
    Currency Netto();
    Currency Brutto();
    Currency WartoscWgCenyZakupu();

private:
    const TTowarBazowy& p_;
    const TCechyDokumentu& c_;
    std::optional<Currency> ilosc_, wartosc_, vat_, zakup_;
};
