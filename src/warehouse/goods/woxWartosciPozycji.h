#pragma once
// A line's values on its document as the line's own getters answer them (Wartosc(),
// NettoNaFakturze(), ...), each worked out at most once: a recalculation of the document reads
// the line's quantity, prices and the document's features once, however many totals use them.
#include "warehouse/goods/woxDef_TowarBazowy.h"

#include <optional>

// The stored values of a line its values are worked out from, each read once: a total reads
// them for a batch of lines in one go, then works with them away from the records.
struct TDanePozycji {
    Currency Ilosc, Cena, RabatProcent, RabatKwotowy, StawkaVAT, CenaZakupu;
    // The line holds no quantity and no discount from before a correction: its value before the
    // correction is none, with nothing to work out (the line of an ordinary document).
    bool BezPrzedKorekty = false;
    // False when a reading fails: the line's own getters are asked then, and fail as they do.
    bool Wczytaj(const TTowarBazowy& pozycja);
};

class TWartosciPozycji {
public:
    // c must be what pozycja.Cechy() answers; both must outlive this object. A value that
    // cannot be worked out throws at each reading, as its getter does. dane, when given, are
    // what Wczytaj read of this line and must outlive this object too.
    TWartosciPozycji(const TTowarBazowy& pozycja, const TCechyDokumentu& c, const TDanePozycji* dane = nullptr)
        : p_(pozycja), c_(c), d_(dane)
    {
    }
    Currency Ilosc();
    Currency Wartosc();
    Currency VAT();
    Currency Netto();
    Currency Brutto();
    Currency WartoscWgCenyZakupu();

private:
    Currency stawka() const;

    const TTowarBazowy& p_;
    const TCechyDokumentu& c_;
    const TDanePozycji* d_;
    std::optional<Currency> ilosc_, wartosc_, vat_, zakup_;
};
