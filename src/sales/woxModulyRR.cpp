/*
 * Picks RR invoices, their fund payments and their lines for the module lists. FakturyRRFunduszy
 * and NaliczeniaFunduszy both start from modulyRRFaktury, which loads the store and applies the
 * deleted-records rule, so the two agree on which invoices count. PozycjeSkupu reads no store and
 * takes the invoices it is given.
 */
#include "sales/woxModulyRR.h"

#include "core/woxDaty.h"
#include "documents/woxDef_Towary.h"
#include "documents/woxFakturaRR.h"
#include "documents/woxWplaty.h"
#include "store/WoxList.h"
#include "store/woxBazaUslugi.h"
#include "store/woxBazaX1.h"

#include <cmath>
#include <memory>

namespace {

// With no OdczytajUsuniete hook set the answer is false, so deleted invoices stay hidden.
bool modulyRRUsuniete() { return StoreServices().OdczytajUsuniete && StoreServices().OdczytajUsuniete(); }

// The RR invoices of the store that are not deleted (or all of them while deleted records show).
QList<TFakturaRR*> modulyRRFaktury()
{
    QList<TFakturaRR*> wynik;
    TBazaX1* baza = BazaFakturRR();
    baza->WczytajJesliTrzeba();
    const bool usuniete = modulyRRUsuniete();
    for (int i = 0; i < baza->Count(); ++i) {
        auto* f = dynamic_cast<TFakturaRR*>(baza->GetItem(i));
        if (f && (usuniete || !f->GetUsuniety()))
            wynik << f;
    }
    return wynik;
}

} // namespace

QList<TFakturaRR*> FakturyRRFunduszy(TDateTime od, TDateTime do_, TZakladkaFunduszy zakladka)
{
    QList<TFakturaRR*> wynik;
    for (TFakturaRR* f : modulyRRFaktury()) {
        // Dropping the time of day keeps the last day whole: 45000.75 becomes 45000 and passes a
        // do_ of 45000.
        const TDateTime d = std::floor(f->DataWystawienia());
        if ((od != 0 || do_ != 0) && (d < std::floor(od) || d > std::floor(do_)))
            continue;
        const Currency zaksiegowane = f->SumaWplatNaFundusze();
        const Currency nalezne = f->SumaNaliczenNaFundusze();
        bool bierz = false;
        // The tabs overlap: with 5 booked and 8 due, an invoice is in all but zfBezNaliczenia.
        // zfDoNaliczenia tests for a difference, so 8 booked against 5 due is kept too.
        switch (zakladka) {
        case zfZNaliczeniem:
            bierz = !zaksiegowane.isZero();
            break;
        case zfDoNaliczenia:
            bierz = zaksiegowane != nalezne;
            break;
        case zfBezNaliczenia:
            bierz = zaksiegowane.isZero();
            break;
        case zfZFunduszemNaleznym:
            bierz = !nalezne.isZero();
            break;
        }
        if (bierz)
            wynik << f;
    }
    return wynik;
}

QList<TWplata*> NaliczeniaFunduszy()
{
    QList<TWplata*> wynik;
    for (TFakturaRR* f : modulyRRFaktury()) {
        // The list object is freed on each turn while its payments live on in wynik, so freeing it
        // must not free them.
        std::unique_ptr<TwoxTempList> lista(f->ZbierzWplatyFunduszy());
        if (!lista)
            continue;
        for (int i = 0; i < lista->Count(); ++i)
            if (auto* w = dynamic_cast<TWplata*>(lista->GetItem(i)))
                wynik << w;
    }
    return wynik;
}

QList<TTowar*> PozycjeSkupu(const QList<TFakturaRR*>& faktury)
{
    QList<TTowar*> wynik;
    // The invoices must not be null; a null line is skipped.
    for (TFakturaRR* f : faktury)
        for (int i = 0; i < f->IlePozycji(); ++i)
            if (TTowar* t = f->Pozycja(i))
                wynik << t;
    return wynik;
}
