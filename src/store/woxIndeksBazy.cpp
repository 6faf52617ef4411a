#include "store/woxIndeksBazy.h"

#include "store/woxBazaX1.h"

#include <utility>

void TIndeksBazy::Aktualizuj()
{
    // Reading a record should not change the items; if it did, the index is made again once.
    for (int proba = 0; proba < 2; ++proba) {
        aktualizuj();
        if (baza_.ZmianyPozycji() == pozycje_)
            return;
        Uniewaznij();
    }
}

void TIndeksBazy::aktualizuj()
{
    if (baza_.ZmianyPozycji() != pozycje_ || baza_.ItemCount() < widziane_) {
        Wyczysc();
        zmienione_.clear();
        widziane_ = 0;
        pozycje_ = baza_.ZmianyPozycji();
    }
    // An entered record is one of the items still (no item left since it was entered), so it
    // may be read; one never entered is passed over here and entered below if it was appended.
    if (!zmienione_.isEmpty()) {
        const QSet<T_WoxBaseObject*> zmienione = std::exchange(zmienione_, {});
        for (T_WoxBaseObject* r : zmienione)
            if (Wpisany(r))
                Wpisz(r, PozycjaWpisanego(r));
    }
    for (; widziane_ < baza_.ItemCount() && baza_.ZmianyPozycji() == pozycje_; ++widziane_)
        if (T_WoxBaseObject* r = baza_.TwoxObjectList::GetItem(widziane_))
            Wpisz(r, widziane_);
}
