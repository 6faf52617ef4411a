/*
 * Builds a stock-count document from one store and books what the count changes. CreateZMagazynu
 * copies each counted item into a line that holds two states, the recorded one in the "before
 * correction" fields and the counted one in the ordinary fields; the totals just sum those two
 * sides. Policz then replaces the counted side of one line and sends the change to the movement
 * store, so stock is altered through movements and not by writing to the goods item.
 */
#include "warehouse/woxDef_Remanenty.h"

#include "core/woxClasses.h"
#include "core/woxDane.h"
#include "core/woxDaty.h"
#include "core/woxDefs.h"
#include "core/woxIndeks.h"
#include "documents/woxPozycjazReki.h"
#include "store/woxBazaUslugi.h"
#include "store/woxBazaX1.h"
#include "store/woxBazy.h"
#include "store/woxTransakcjaBaz.h"
#include "warehouse/woxDef_Ruchy.h"

#include <memory>

WOX_DEFINE_CLASS(TRemanent,
    WOX_PROP_RO(StatusRemanentu, StatusRemanentu),
    WOX_PROP(DataRozliczenia, DataRozliczenia, SetDataRozliczenia),
    WOX_PROP_RO(IloscPrzed, IloscPrzed),
    WOX_PROP_RO(IloscPo, IloscPo),
    WOX_PROP_RO(WartoscPrzed, WartoscPrzed),
    WOX_PROP_RO(WartoscPo, WartoscPo),
    WOX_PROP_RO(RoznicaIlosci, RoznicaIlosci),
    WOX_PROP_RO(RoznicaWartosci, RoznicaWartosci),
    WOX_PROP_RO(Nazwa, Nazwa))

TRemanentyHooks RemanentyHooks;

// The caller owns the returned document; until the release at the end a unique_ptr holds it, so an
// exception outside the per-item try frees it with its lines.
TRemanent* TRemanent::CreateZMagazynu(TBazaX1* baza, TDateTime data, bool zUsunietymi)
{
    auto r = std::make_unique<TRemanent>();
    if (StoreServices().WlasnaFirma)
        if (const auto* firma = dynamic_cast<const TDane*>(StoreServices().WlasnaFirma()))
            if (TDane* s = r->Sprzedawca())
                s->CopyFrom(firma);
    const QString magazyn = baza->GetNazwaWyswietlana();
    r->SetNumer(r->GetKolejnyNumer());
    r->SetDoDokumentu(magazyn);
    r->SetOpisZdarzenia(QStringLiteral("Remanent z magazynu ") + magazyn);
    r->SetDataWystawienia(Date());
    r->SetDataSprzedazy(data);
    r->SetDataStanowMagRemanentu(data);
    // the walk over the whole store (with the stock of each item on the day) takes a while
    TKlepsydra klepsydra;
    for (int i = 0; i < baza->Count(); ++i) {
        auto* t = dynamic_cast<TTowar*>(baza->GetItem(i));
        if (!t || t->Usluga() || (t->GetUsuniety() && !zUsunietymi))
            continue;
        try {
            // With date 0 the current quantity decides, otherwise the stock at the end of that
            // day. Zero and negative stock gives no line.
            const Currency q = data != 0 ? StanNaDzien(*t, data) : t->Ilosc();
            if (q <= Currency())
                continue;
            TTowar* l = TTowar::CreateZTowaru(*t, r.get());
            // The counted side starts from today's stock, not from the stock on the day, because
            // Policz books against it. With 10 on the day and 7 now, the line shows 10 before and
            // 7 after.
            l->SetIlosc(t->Ilosc());
            l->SetGUID_Magazynu(t->sGUID());
            l->SetIloscPrzedKorekta(q);
            l->SetCena(t->Cena());
            l->SetCenaPrzedKorekta(t->Cena());
            r->DodajPozycje(l);
        } catch (const Exception&) {
            // a damaged item stays out of the count
        }
    }
    r->UstawPodsumowanieStawek(nullptr);
    return r.release();
}

Currency TRemanent::IloscPrzed() const
{
    Currency s;
    for (int i = 0; i < IlePozycji(); ++i)
        if (TTowar* t = Pozycja(i))
            s += t->IloscPrzedKorekta();
    return s;
}

Currency TRemanent::IloscPo() const
{
    Currency s;
    for (int i = 0; i < IlePozycji(); ++i)
        if (TTowar* t = Pozycja(i))
            s += t->Ilosc();
    return s;
}

Currency TRemanent::WartoscPrzed() const
{
    Currency s;
    for (int i = 0; i < IlePozycji(); ++i)
        if (TTowar* t = Pozycja(i))
            s += t->WartoscPrzedKorekta();
    return s;
}

bool TRemanent::EdytujProsto() { return RemanentyHooks.OknoRemanentu && RemanentyHooks.OknoRemanentu(*this); }

bool TRemanent::WybierzWzorzecWydruku()
{
    TIndeks* ix = GetIndeks();
    return DrukujHTML(QStringLiteral("Remanent"), ix ? ix->_items1() : nullptr, false, 0);
}

void TRemanent::Policz(TTowar& linia, Currency iloscStwierdzona, Currency cenaEwidencyjna, Currency wycena)
{
    // The counted line and the movement of the difference are one unit.
    TTransakcjaBaz zapis;
    // Read before SetIlosc overwrites it: a line at 7 counted as 5 books -2. A change of price
    // alone books nothing.
    const Currency przed = linia.Ilosc();
    linia.SetIlosc(iloscStwierdzona);
    linia.SetCenaPrzedKorekta(cenaEwidencyjna);
    linia.SetCena(wycena);
    if (linia.Ilosc() != przed)
        if (TTowar* towar = TowarMagazynu(linia))
            TRuch::DodajRuch(towar, this, linia.Ilosc() - przed, BazaRemanentow());
    zapis.Zatwierdz();
}

TBazaX1* BazaRemanentow()
{
    // Looked up by number on each call, so no pointer to a closed store is kept here.
    TBazaX1* b = BazaX1WgNumeru(BazaRemanentuNumer);
    if (!b)
        b = TBazaX1::Create(BazaRemanentuNumer, nullptr, false, QStringLiteral("Remanenty.wox"));
    return b;
}

void ZarejestrujRemanenty()
{
    if (!FindClassById(RemanentClassId))
        ZarejestrujKlase(TRemanent::StaticClass(), RemanentClassId, BazaRemanentuNumer);
    BazaRemanentow();
}
