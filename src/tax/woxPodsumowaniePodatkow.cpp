/*
 * Gathers the three tax records of one month and judges which cells of a document's row need
 * attention. DokumentyMiesiacaPodatkow takes the records from MiesiacePodatkow and walks their
 * entries back to the documents. DokumentWymagaUwagi works apart from that, on booking
 * descriptions that the caller has already filled in.
 */
#include "tax/woxPodsumowaniePodatkow.h"

#include "core/woxDane.h"
#include "core/woxIndeks.h"
#include "core/woxUtils.h"
#include "documents/Wox_dm_Faktury.h"
#include "store/WoxList.h"
#include "tax/woxMiesiacKsiazka.h"
#include "tax/woxRyczalt.h"
#include "tax/wox_dm_RejestrVAT.h"
#include "tax/woxdef_Podatki.h"

TMiesiacePodatkow MiesiacePodatkow(int rok, int mm)
{
    TMiesiacePodatkow m;
    m.Ksiazka = TMiesiacKsiazka::MiesiacRoku(rok, mm);
    m.Ryczalt = TMiesiacRyczalt::MiesiacNumer(rok, mm);
    m.VAT = TMiesiacVAT::MiesiacRoku(rok, mm);
    return m;
}

bool DokumentyMiesiacaPodatkow(int rok, int mm, QList<TWoxCommonObject*>& dokumenty)
{
    // The range test precedes the clearing, so on false the caller's list keeps its earlier
    // content.
    if (rok < 2017 || rok > 2100 || mm < 1 || mm > 12)
        return false;
    dokumenty.clear();
    const TMiesiacePodatkow m = MiesiacePodatkow(rok, mm);
    for (TwoxMiesiacPodatkowy* miesiac : {static_cast<TwoxMiesiacPodatkowy*>(m.Ksiazka),
                                          static_cast<TwoxMiesiacPodatkowy*>(m.Ryczalt),
                                          static_cast<TwoxMiesiacPodatkowy*>(m.VAT)}) {
        if (!miesiac || !miesiac->Wpisy())
            continue;
        TwoxInnerList* wpisy = miesiac->Wpisy();
        for (int i = 0; i < wpisy->Count(); ++i) {
            auto* w = dynamic_cast<TwoxWpisPodatkowy*>(wpisy->GetItem(i));
            TWoxCommonObject* d = w ? w->GetDokument() : nullptr;
            // An invoice booked in both the book and the VAT register is listed once, at its place
            // in the book.
            if (d && !dokumenty.contains(d))
                dokumenty << d;
        }
    }
    return true;
}

namespace {

bool podsumWMiesiacu(const TKsiegowanieDokumentu& p, int rok, int mm)
{
    return p.WTymMiesiacu && p.MiesiacWpisu && p.MiesiacWpisu->RR() == rok && p.MiesiacWpisu->MM() == mm;
}

} // namespace

bool DokumentWymagaUwagi(TWoxCommonObject& dokument, const TKsiegowaniaDokumentu& k, int kolumna, int rok, int mm)
{
    switch (kolumna) {
    case 5:
        if (auto* f = dynamic_cast<TFaktura*>(&dokument)) {
            auto* d = dynamic_cast<TDane*>(f->GetOdbiorca());
            return !d || d->Puste();
        }
        return false;
    case 6:
    case 8: {
        // A document without an index is not marked; only an index with a zero amount is.
        TIndeks* ix = dokument.GetIndeks();
        return ix && ix->Kwota == Currency();
    }
    default:
        break;
    }
    // Each record owns three columns: the first checks the month, the other two the amounts.
    // Column 13 falls in 12..14, so it takes WRyczalcie and, not being 12, reports amounts that
    // disagree. A booking that is not required is never marked.
    const TKsiegowanieDokumentu* p = nullptr;
    int pierwsza = 0;
    if (kolumna >= 9 && kolumna <= 11) {
        p = &k.WKsiazce;
        pierwsza = 9;
    } else if (kolumna >= 12 && kolumna <= 14) {
        p = &k.WRyczalcie;
        pierwsza = 12;
    } else if (kolumna >= 15 && kolumna <= 17) {
        p = &k.WRejestrzeVAT;
        pierwsza = 15;
    }
    if (!p || !p->Wymagane)
        return false;
    if (kolumna == pierwsza)
        return !podsumWMiesiacu(*p, rok, mm);
    return !p->KwotyZgodne;
}
