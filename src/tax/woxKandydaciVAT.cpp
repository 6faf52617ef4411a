/*
 * Finds the documents a VAT month can still pull in from one source kind. KandydaciVAT walks the
 * kind's records, filters them, and reads the date, amount and number through the three readers
 * that take the kind first. KSeF records are read through a hook and fiscal reports through named
 * fields; the other kinds go by a cast to the invoice classes. A reader that cannot read its
 * record returns an empty value, and a date of 0 keeps that record out of the month.
 */
#include "tax/woxKandydaciVAT.h"

#include "core/woxFilters.h"
#include "core/woxKalendarz.h"
#include "documents/Wox_dm_Faktury.h"
#include "store/woxBazaX1.h"
#include "tax/woxKsiegowanieDokumentu.h"
#include "tax/woxWierszeKSEF.h"
#include "tax/woxdef_Podatki.h"
#include "tax/woxZasysanieVAT.h"
#include "tax/wox_dm_RejestrVAT.h"

namespace {

constexpr int kvKSEF = 2;
constexpr int kvRaporty = 8;

// A field read through its typed property (PropValue gives the shown text).
QVariant kvPole(TWoxCommonObject& d, const char* nazwa) { return PoleRekorduTax(d, nazwa); }

bool kvRekordKSEF(TWoxCommonObject& d, TFakturaKSEFDoVAT& dane)
{
    // Without a wired hook no KSeF record can be read, so the kind yields no candidates.
    return WierszeKSEFHooks.FakturaKSEF && WierszeKSEFHooks.FakturaKSEF(d, false, dane);
}

} // namespace

QList<int> RodzajeZasysaniaVAT() { return {0, 2, 1, 8, 3, 4, 7}; }

TDateTime DataZrodlaVAT(int rodzaj, TWoxCommonObject& d)
{
    if (rodzaj == kvKSEF) {
        TFakturaKSEFDoVAT k;
        return kvRekordKSEF(d, k) ? k.InnaDataDoVAT : 0;
    }
    if (rodzaj == kvRaporty)
        return kvPole(d, "Data").toDouble();
    auto* f = dynamic_cast<TFaBazowa*>(&d);
    // The cast goes to TFaBazowa here but to TFaktura for the amount, so a document of the wider
    // class alone has a date and an amount of zero.
    return f ? DataKsiegowaniaVAT(*f) : 0;
}

Currency KwotaZrodlaVAT(int rodzaj, TWoxCommonObject& d)
{
    if (rodzaj == kvKSEF) {
        TFakturaKSEFDoVAT k;
        return kvRekordKSEF(d, k) ? k.KwotaDoVAT : Currency();
    }
    if (rodzaj == kvRaporty)
        return kvPole(d, "RazemVAT").value<Currency>();
    auto* f = dynamic_cast<TFaktura*>(&d);
    return f ? DoVATDokumentu(*f) : Currency();
}

QString NumerZrodlaVAT(int rodzaj, TWoxCommonObject& d)
{
    if (rodzaj == kvKSEF) {
        TFakturaKSEFDoVAT k;
        return kvRekordKSEF(d, k) ? k.NumerKSEF : QString();
    }
    // For kinds 3 and 4 the foreign document number goes first; when it is empty, the document's
    // own number is shown.
    if (auto* f = dynamic_cast<TFaktura*>(&d); f && (rodzaj == 3 || rodzaj == 4) && !f->NrObcegoDokumentu().isEmpty())
        return f->NrObcegoDokumentu();
    return kvPole(d, "Numer").toString();
}

TKandydaciZasysania KandydaciVAT(TMiesiacVAT& m, int rodzaj, const QList<TWoxCommonObject*>* rekordy)
{
    TKandydaciZasysania k;
    k.Rodzaj = rodzaj;
    QList<TWoxCommonObject*> wszystkie;
    if (rekordy) {
        wszystkie = *rekordy;
    } else {
        wszystkie = RekordyZrodlaPodatkowego(rodzaj);
    }
    const char* klasa = TwoxMiesiacPodatkowy::NazwaKlasyRodzaju(rodzaj);
    const TDateTime od = StartOfMonth(m.GetMiesiac());
    const TDateTime do_ = EndOfMonth(m.GetMiesiac());
    for (TWoxCommonObject* d : wszystkie) {
        // A kind without a class name leaves klasa null, and then every record is skipped.
        if (!d || !klasa || !JestKlasyONazwieTax(d, klasa) || d->GetUsuniety())
            continue;
        if (auto* f = dynamic_cast<TFaktura*>(d); f && (f->Brudnopis() || f->Duplikat()))
            continue;
        if (rodzaj == kvKSEF) {
            TFakturaKSEFDoVAT r;
            if (!kvRekordKSEF(*d, r) || !r.KsiegujBezposrednio || r.KwotaDoVAT.isZero())
                continue;
        }
        const Currency kwota = KwotaZrodlaVAT(rodzaj, *d);
        // Only reports drop out here for a zero amount; KSeF records were tested above, and other
        // invoices stay even with zero VAT.
        if (rodzaj == kvRaporty && kwota.isZero())
            continue;
        const TDateTime data = DataZrodlaVAT(rodzaj, *d);
        if (data == 0 || !DateInRange(false, data, od, do_))
            continue;
        // The posting counts a cancelled entry as the document's too: such a document is not new.
        if (MaWpisDokumentu(m, d->sGUID())) {
            // Counted only after the date test, so the figure covers this month alone: of three
            // matching documents with one already held, Nowe gets two and Wczesniejszych is 1.
            ++k.Wczesniejszych;
            continue;
        }
        // Nowe and Numery grow together, so the same index means the same document in both.
        k.Nowe << d;
        k.Suma += kwota;
        k.Numery << NumerZrodlaVAT(rodzaj, *d);
    }
    return k;
}

bool OtworzZasysanieVAT(TMiesiacVAT& miesiac, TRodzajeZrodel preset)
{
    return ZasysanieHooks.OknoVAT && ZasysanieHooks.OknoVAT(miesiac, preset);
}
