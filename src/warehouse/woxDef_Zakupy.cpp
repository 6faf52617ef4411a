/*
 * Builds the index of purchase prices from purchase invoices and answers with it the price, date
 * and invoice of an item's purchase. It works like the sale index and shares its key, but falls
 * back on the item's stored price and date when no entry is found or the option is off.
 * PowiazWykazyCenZBazami ties both indexes to their stores, so that a change invalidates them and
 * the next lookup rebuilds them.
 */
#include "warehouse/woxDef_Zakupy.h"

#include "core/Ustawienia.h"
#include "core/woxDefs.h"
#include "core/woxStatus.h"
#include "documents/Wox_dm_Faktury.h"
#include "store/woxBazaUslugi.h"
#include "store/woxBazaX1.h"
#include "store/woxBazy.h"

TWykazZakupow& WykazZakupow()
{
    static TWykazZakupow w;
    return w;
}

void TWykazZakupow::UniewaznijWszystko()
{
    Uniewaznij();
    PodniesWersjeDanych();
    // Just the sale index is invalidated here; its own UniewaznijWszystko would raise the data
    // version a second time.
    WykazSprzedazy().Uniewaznij();
}

void TWykazZakupow::Przelicz()
{
    // a rebuild reads every document of its stores: the hourglass meanwhile
    TKlepsydra klepsydra;
    wpisy_.clear();
    if (StoreServices().PokazStatus)
        StoreServices().PokazStatus(QStringLiteral("Przeliczam dynamiczne ceny zakupu i sprzedaży"));
    // Purchase invoices are the purchase family of documents, found by class name: they are
    // made by a later part of the warehouse.
    QList<TFaktura*> dokumenty;
    // Documents are collected before any line is read, which gives both the total for the progress
    // display and the number of lines to reserve.
    auto zbierz = [&](TBazaX1* b) {
        if (!b)
            return;
        for (int i = 0; i < b->Count(); ++i)
            if (auto* d = dynamic_cast<TFaktura*>(b->GetItem(i)); d && !d->GetUsuniety() && d->JestKlasy("TFaZakupowa"))
                dokumenty << d;
    };
    if (TBazaX1* zakupy = BazaX1WgNumeru(baza_ZakupyX3)) {
        zbierz(zakupy);
        for (const auto& e : zakupy->PlikiDodatkowe())
            zbierz(e.Baza);
    }
    size_t linii = 0;
    for (TFaktura* d : dokumenty)
        linii += size_t(d->IlePozycji());
    wpisy_.reserve(linii);
    int pozycja = 0;
    for (TFaktura* d : dokumenty) {
        // every hundredth document shows how far the count has got
        if (pozycja % 100 == 0)
            PokazPostepJoin(pozycja, int(dokumenty.size()),
                            {QStringLiteral("Przeliczam dynamiczne ceny zakupu"), qint64(wpisy_.size()), QStringLiteral("poz.")});
        ++pozycja;
        // Corrections are left out of the index but have already been counted for progress, so the
        // display still runs to the full total.
        if (d->KorektaZbiorcza() || d->Korekta())
            continue;
        for (int i = 0; i < d->IlePozycji(); ++i) {
            TTowar* p = d->Pozycja(i);
            if (!p || p->GUID_Magazynu().isEmpty() || p->Ilosc() <= Currency())
                continue;
            const Currency cena = p->WynikowaCenaNetto();
            if (cena <= Currency() || p->EAN().isEmpty())
                continue;
            // The field order differs from that of the sale entries: date and price come before
            // quantity, and the document before the line.
            wpisy_.push_back({p->EAN(), p->GUID_Magazynu(), d->DataWystawienia(), cena, p->Ilosc(), d, p});
        }
    }
    wpisy_.shrink_to_fit();
    if (StoreServices().UkryjStatus)
        StoreServices().UkryjStatus();
    // Marks the index valid, so it has to follow the filling; until then a lookup would start a
    // rebuild.
    gotowy();
}

namespace {
const TZakup* zakupTowaru(const TTowar& t)
{
    // Null here makes the price and date functions use the values stored with the item.
    if (t.GetUsluga() || !UstawieniaCached.DynamicznaCenaZakupu)
        return nullptr;
    const TKluczCeny k = KluczCeny(t);
    return WykazZakupow().Znajdz(k.GUID, k.Kod, k.Najpozniej, 0);
}
} // namespace

Currency CenaZakupuDynamiczna(const TTowar& t)
{
    // Without this test a service would get its stored purchase price instead of zero, because
    // zakupTowaru returns null for services too.
    if (t.GetUsluga())
        return Currency();
    const TZakup* z = zakupTowaru(t);
    return z ? z->CenaNetto : t._CenaZakupu();
}

TDateTime DataZakupuDynamiczna(const TTowar& t)
{
    if (t.GetUsluga())
        return 0;
    const TZakup* z = zakupTowaru(t);
    return z ? z->Data : t._DataZakupu();
}

TFaktura* WpisZakupu(const TTowar& t)
{
    if (t.GetUsluga())
        return nullptr;
    // Searches the index directly, without asking DynamicznaCenaZakupu, so the invoice is found
    // even while the option is off and the stored price is shown.
    const TKluczCeny k = KluczCeny(t);
    const TZakup* z = WykazZakupow().Znajdz(k.GUID, k.Kod, k.Najpozniej, 0);
    return z ? z->Dokument : nullptr;
}

QString NumerFakturyZakupu(const TTowar& t)
{
    TFaktura* f = WpisZakupu(t);
    return f && f->JestKlasy("TFaZakupowa") ? f->Numer() : QString();
}

void PowiazWykazyCenZBazami()
{
    auto towary = [](TBazaX1&) { WykazZakupow().UniewaznijWszystko(); };
    auto zakupy = [](TBazaX1&) { WykazZakupow().Uniewaznij(); };
    auto sprzedaz = [](TBazaX1&) { WykazSprzedazy().Uniewaznij(); };
    auto powiaz = [](TBazaX1* b, const std::function<void(TBazaX1&)>& h, bool zPlikami) {
        if (!b)
            return;
        // Assigning replaces a handler set earlier. Extra files are covered as they are listed at
        // the time of this call.
        b->OnZmiana = h;
        if (zPlikami)
            for (const auto& e : b->PlikiDodatkowe())
                e.Baza->OnZmiana = h;
    };
    // A change of goods drops both indexes and raises the data version; the document stores below
    // drop just the index they are tied to.
    powiaz(BazaTowarow(), towary, true);
    powiaz(BazaFaktur(), sprzedaz, true);
    for (int n : {int(baza_ZakupyX3), int(baza_Koszty), int(baza_FakturyRR)})
        powiaz(BazaX1WgNumeru(n), zakupy, true);
    powiaz(BazaX1WgNumeru(baza_ParagonyFiskalne), sprzedaz, true);
    // Anything indexed before the handlers were in place may be out of date, so everything starts
    // afresh.
    WykazZakupow().UniewaznijWszystko();
}
