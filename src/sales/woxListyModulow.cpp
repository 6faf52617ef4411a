/*
 * Builds the lists of card payments, supplier orders and packaging cases by walking a store in
 * index order and keeping the records that pass. Each walk calls WczytajJesliTrzeba before Count,
 * then skips an item that is null or of another type. The results hold the pointers GetItem gives,
 * not copies. OpakowanieDoFaktury stands apart: it makes a new object.
 */
#include "sales/woxListyModulow.h"

#include "core/woxDefs.h"
#include "core/woxFilters.h"
#include "documents/woxZamowienia.h"
#include "finance/woxPlatnosciKarta.h"
#include "store/woxBazaX1.h"
#include "warehouse/woxDef_Opakowania.h"

#include <algorithm>

TSzkolaPlatnosciHooks SzkolaPlatnosciHooks;

QList<TPlatnoscKarta*> PlatnosciKartaWOkresie(TDateTime od, TDateTime do_, const QString& filtr)
{
    QList<TPlatnoscKarta*> wynik;
    TBazaX1* b = BazaPlatnosciElektronicznych();
    b->WczytajJesliTrzeba();
    for (int i = 0; i < b->Count(); ++i) {
        auto* p = dynamic_cast<TPlatnoscKarta*>(b->GetItem(i));
        if (!p || !DateInRange(false, p->DataOperacji(), od, do_))
            continue;
        if (!filtr.trimmed().isEmpty() && !p->PasujeDoFiltra(filtr))
            continue;
        wynik << p;
    }
    return wynik;
}

QList<TZamDostawy*> ZamowieniaDostawWOkresie(TDateTime od, TDateTime do_, const QString& filtr)
{
    QList<TZamDostawy*> wynik;
    TBazaX1* b = BazaZamowienDostawcow();
    b->WczytajJesliTrzeba();
    for (int i = 0; i < b->Count(); ++i) {
        auto* z = dynamic_cast<TZamDostawy*>(b->GetItem(i));
        if (!z || !DateInRange(false, z->DataWystawienia(), od, do_))
            continue;
        // The supplier is looked up only when the order's own texts fail; an order without one is
        // then dropped.
        if (!filtr.trimmed().isEmpty() && !z->PasujeDoFiltra(filtr)) {
            TWoxBaseObject* dostawca = z->GetOdbiorca();
            if (!dostawca || !MatchesDane(filtr, *dostawca))
                continue;
        }
        wynik << z;
    }
    // Stable, so orders with equal DataWystawienia keep their store order.
    std::stable_sort(wynik.begin(), wynik.end(), [](TZamDostawy* a, TZamDostawy* b) { return a->DataWystawienia() > b->DataWystawienia(); });
    return wynik;
}

QList<TOpakowanie*> OpakowaniaZakladki(int zakladka)
{
    QList<TOpakowanie*> wynik;
    TBazaX1* b = BazaOpakowan();
    b->WczytajJesliTrzeba();
    for (int i = 0; i < b->Count(); ++i) {
        auto* o = dynamic_cast<TOpakowanie*>(b->GetItem(i));
        if (!o)
            continue;
        // A number other than 1, 2 or 3 keeps every case, not just 0.
        const bool bierz = zakladka == 1 ? o->Obciazono() : zakladka == 2 ? o->Uznano() : zakladka == 3 ? o->Rozliczono() : true;
        if (bierz)
            wynik << o;
    }
    return wynik;
}

TOpakowanie* OpakowanieDoFaktury(TFaktura& faktura)
{
    auto* o = new TOpakowanie();
    try {
        o->WstawFakture(&faktura);
    } catch (...) {
        // The caller has no pointer yet when WstawFakture raises, so the new case is freed here
        // and the error passed on.
        delete o;
        throw;
    }
    return o;
}
