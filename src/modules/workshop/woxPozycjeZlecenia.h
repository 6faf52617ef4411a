#pragma once
// What the workshop's repair order and the service order share: the line lists (parts, labour,
// other costs) read as one run of positions with the order's price mode and discount, the
// template the module carries, and its stores.
#include "core/woxTypes.h"

#include <QString>
#include <array>
#include <functional>

class TBazaX1;
class TTowar;
class TWoxList;

namespace PozycjeZlecenia {

TTowar* Linia(TWoxList* lista, int i);
int Ile(TWoxList* lista);

// The order's lists in position order; a missing list counts as empty.
struct Listy {
    std::array<TWoxList*, 3> listy{};
    bool cenyBrutto = false;
    Currency rabatProcent;

    int Ile() const;
    // The position at index; an index outside aborts with the order's number.
    TTowar* Pozycja(int index, const QString& numer) const;
    Currency Netto(const TTowar& t) const;
    Currency Brutto(const TTowar& t) const;
    // The totals of every position, less the order's discount.
    Currency SumaNetto() const;
    Currency SumaBrutto() const;
    bool ZRabatem() const;
    bool ZGTU() const;

private:
    // Whether a line passes; every line is seen until one does.
    bool ktoras(const std::function<bool(const TTowar&)>& warunek) const;
    Currency suma(const std::function<Currency(const TTowar&)>& kwota) const;
};

// The sum of one list's values, less the order's discount.
Currency SumaListy(TWoxList* lista, Currency rabatProcent);
// A line of a store's goods among the parts.
bool MaMagazynowe(TWoxList* czesci);
// A quantity as a plain number: 2, 1,5.
QString Ilosc(Currency ilosc);
// "2× name" for a line of more than one.
QString OpisLinii(const TTowar& t);
// The services' and parts' rows of a print template.
void WypelnijWiersze(QString& tekst, TWoxList* uslugi, TWoxList* czesci);
// The template the program carries goes to the user's template folder when no folder has one,
// so the print engine finds it (and the user can edit the copy).
void ZapewnijWzorzec(const QString& nazwa);
// The store of that number, opened on its file when no one has opened it yet.
TBazaX1* Baza(int numer);
// An order store with its year files of the last ten years ("<przedrostek><year>.wox").
TBazaX1* BazaZRocznikami(int numer, const QString& przedrostek);

} // namespace PozycjeZlecenia
