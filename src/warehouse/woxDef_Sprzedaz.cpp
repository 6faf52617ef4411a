/*
 * Builds and queries the index of sale prices taken from stored invoices and fiscal receipts. A
 * lookup makes a key from the goods item or line with KluczCeny and asks the shared index, which
 * first rebuilds itself through Przelicz if it has been invalidated. The small reading functions
 * at the end each take one field of the entry found. Besides the index's own version there is a
 * program-wide data version, raised when all price data is thrown away.
 */
#include "warehouse/woxDef_Sprzedaz.h"

#include "core/Ustawienia.h"
#include "core/woxDefs.h"
#include "core/woxStatus.h"
#include "documents/Wox_dm_Faktury.h"
#include "store/woxBazaUslugi.h"
#include "store/woxBazaX1.h"
#include "store/woxBazy.h"

#include <cmath>
#include <functional>

namespace {

qint64 wersjaDanych = 0;

// The documents of a store and its extra files, in store order.
void dokumentyBazy(TBazaX1* baza, const std::function<void(TFaktura&)>& f)
{
    // A store that is not open simply contributes no documents.
    if (!baza)
        return;
    auto jedna = [&](TBazaX1* b) {
        for (int i = 0; i < b->Count(); ++i)
            if (auto* d = dynamic_cast<TFaktura*>(b->GetItem(i)); d && !d->GetUsuniety())
                f(*d);
    };
    jedna(baza);
    for (const auto& e : baza->PlikiDodatkowe())
        jedna(e.Baza);
}

} // namespace

qint64 WersjaDanych() { return wersjaDanych; }
void PodniesWersjeDanych() { ++wersjaDanych; }

TWykazSprzedazy& WykazSprzedazy()
{
    static TWykazSprzedazy w;
    return w;
}

void TWykazSprzedazy::UniewaznijWszystko()
{
    // Uniewaznij raises the index version just when the index was valid; the data version goes up
    // on each call.
    Uniewaznij();
    PodniesWersjeDanych();
}

void TWykazSprzedazy::Przelicz()
{
    // a rebuild reads every document of its stores: the hourglass meanwhile
    TKlepsydra klepsydra;
    wpisy_.clear();
    if (StoreServices().PokazStatus)
        StoreServices().PokazStatus(QStringLiteral("Przeliczam dynamiczne ceny sprzedaży"));
    TBazaX1* faktury = BazaX1WgNumeru(BazaFakturNumer);
    TBazaX1* paragony = BazaX1WgNumeru(baza_ParagonyFiskalne);
    // Counts lines first so the array is allocated once. Corrections and unusable lines are
    // counted too, so this is an upper limit and shrink_to_fit later gives back the rest.
    size_t linii = 0;
    auto policz = [&](TFaktura& d) { linii += size_t(d.IlePozycji()); };
    dokumentyBazy(faktury, policz);
    dokumentyBazy(paragony, policz);
    wpisy_.reserve(linii);
    auto dodaj = [&](TFaktura& d) {
        if (d.KorektaZbiorcza() || d.Korekta())
            return;
        for (int i = 0; i < d.IlePozycji(); ++i) {
            TTowar* p = d.Pozycja(i);
            if (!p || p->GUID_Magazynu().isEmpty() || p->Ilosc() <= Currency())
                continue;
            // A line needs a price above zero and a code to be indexed, even if lookups go by GUID
            // alone.
            const Currency cena = p->WynikowaCenaNetto();
            if (cena <= Currency() || p->EAN().isEmpty())
                continue;
            // Values must follow the field order of TSprzedaz. The entry points to the line and
            // document without owning them.
            wpisy_.push_back({p->EAN(), p->GUID_Magazynu(), p->Ilosc(), p, d.DataWystawienia(), cena, &d});
        }
    };
    // every hundredth document of a store shows how far the count has got
    auto zPostepem = [&](TBazaX1* baza, const QString& tekst) {
        int razem = 0;
        dokumentyBazy(baza, [&](TFaktura&) { ++razem; });
        int pozycja = 0;
        dokumentyBazy(baza, [&](TFaktura& d) {
            if (pozycja % 100 == 0)
                PokazPostepJoin(pozycja, razem, {tekst, qint64(wpisy_.size()), QStringLiteral("poz.")});
            ++pozycja;
            dodaj(d);
        });
    };
    // The order matters: Znajdz searches from the end, so a matching receipt is found before any
    // matching invoice.
    zPostepem(faktury, QStringLiteral("Przeliczam dynamiczne ceny sprzedaży z faktur"));
    zPostepem(paragony, QStringLiteral("Przeliczam dynamiczne ceny sprzedaży z paragonów"));
    wpisy_.shrink_to_fit();
    if (StoreServices().UkryjStatus)
        StoreServices().UkryjStatus();
    gotowy();
}

TKluczCeny KluczCeny(const TTowar& t)
{
    TKluczCeny k;
    if (auto* f = dynamic_cast<TFaktura*>(t.Dokument())) {
        // For a line, sales up to its document's day count: 45000.75 becomes 45000, which still
        // matches entries of that day. A goods item keeps 0, meaning any day.
        k.GUID = t.GUID_Magazynu();
        // The whole day, taken without a cast: a damaged date may lie beyond any whole count.
        k.Najpozniej = std::trunc(f->DataWystawienia());
    } else {
        k.GUID = const_cast<TTowar&>(t).sGUID();
    }
    if (UstawieniaCached.DynamicznaCenaWgKodu)
        k.Kod = t.EAN();
    return k;
}

namespace {
const TSprzedaz* sprzedazTowaru(const TTowar& t)
{
    // The pointer leads into the index array and is valid until the next rebuild, so callers take
    // what they need at once.
    const TKluczCeny k = KluczCeny(t);
    return WykazSprzedazy().Znajdz(k.GUID, k.Kod, k.Najpozniej, 0);
}
} // namespace

Currency CenaSprzedazy(const TTowar& t)
{
    const TSprzedaz* s = sprzedazTowaru(t);
    // Zero means no sale was found, since prices of zero are not indexed.
    return s ? s->CenaNetto : Currency();
}

TDateTime DataSprzedazy(const TTowar& t)
{
    const TSprzedaz* s = sprzedazTowaru(t);
    return s ? s->Data : 0;
}

TFaktura* WpisSprzedazy(const TTowar& t)
{
    const TSprzedaz* s = sprzedazTowaru(t);
    return s ? s->Dokument : nullptr;
}

QString NumerFakturySprzedazy(const TTowar& t)
{
    TFaktura* f = WpisSprzedazy(t);
    return f ? f->Numer() : QString();
}
