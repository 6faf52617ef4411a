#pragma once
// Dynamic sale prices: the lines of stored invoices and fiscal receipts, indexed by warehouse
// GUID and code, so that a goods item shows the price and date of its last sale. One
// program-wide index, thrown away when a store it reads changes and rebuilt on the next lookup.
#include "documents/woxDef_Towary.h"

#include <QString>
#include <vector>

class TBazaX1;
class TFaktura;

struct TSprzedaz {
    QString Kod;
    QString GUID_Magazynu;
    Currency Ilosc;
    TTowar* Pozycja = nullptr;
    TDateTime Data = 0;
    Currency CenaNetto;
    TFaktura* Dokument = nullptr;
};
using TSprzedaze = std::vector<TSprzedaz>;

// What both price indexes share: the entry array, the valid mark and the cache version.
template <class Wpis>
class TWykazCen {
public:
    bool Aktualny() const { return aktualny_; }
    qint64 WersjaCache() const { return wersja_; }
    const std::vector<Wpis>& Wpisy() { zapewnij(); return wpisy_; }
    void Uniewaznij() { if (aktualny_) ++wersja_; aktualny_ = false; }
    // The entry added last whose day lies in [najwczesniej, najpozniej] (both 0: any day) and
    // whose warehouse GUID and code match (an empty key matches all); nullptr when none.
    const Wpis* Znajdz(const QString& guidMagazynu, const QString& kod, TDateTime najpozniej, TDateTime najwczesniej);
    virtual void Przelicz() = 0;
    virtual ~TWykazCen() = default;

protected:
    void zapewnij() { if (!aktualny_) Przelicz(); }
    void gotowy() { aktualny_ = true; ++wersja_; }
    std::vector<Wpis> wpisy_;

private:
    bool aktualny_ = false;
    qint64 wersja_ = 0;
};

class TWykazSprzedazy : public TWykazCen<TSprzedaz> {
public:
    void Przelicz() override;
    // Clears this index and raises the program's data version.
    void UniewaznijWszystko();
};
TWykazSprzedazy& WykazSprzedazy();
// Raised by every invalidation of all price data.
qint64 WersjaDanych();
void PodniesWersjeDanych();

// Reads through a goods item or line: the key is the line's warehouse link and its document's
// issue date, or the item's own GUID; the code counts when the option says so.
Currency CenaSprzedazy(const TTowar& towar);
TDateTime DataSprzedazy(const TTowar& towar);
TFaktura* WpisSprzedazy(const TTowar& towar);
QString NumerFakturySprzedazy(const TTowar& towar);

// The key of a goods item or line for both indexes.
struct TKluczCeny {
    QString GUID;
    QString Kod;
    TDateTime Najpozniej = 0;
};
TKluczCeny KluczCeny(const TTowar& towar);

template <class Wpis>
const Wpis* TWykazCen<Wpis>::Znajdz(const QString& g, const QString& kod, TDateTime a, TDateTime b)
{
    zapewnij();
    for (auto it = wpisy_.rbegin(); it != wpisy_.rend(); ++it) {
        const double dzien = double(qint64(it->Data));
        const bool data = (a == 0 && b == 0) || (b <= dzien && dzien <= a);
        if (data && (g.isEmpty() || g == it->GUID_Magazynu) && (kod.isEmpty() || kod == it->Kod))
            return &*it;
    }
    return nullptr;
}
