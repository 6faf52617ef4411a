/*
 * Picks the sales documents of a period for one register tab and works out what their cells show.
 * The listing walks the sales bases with their extra files, tests deletion and date first, then
 * the tab, and adds the matching documents to the caller's list. The cell functions take one
 * document each and keep no state. They recognise a receipt by its dynamic type, as the tab filter
 * does.
 */
#include "jpk/woxRejestrSprzedazy.h"

#include "core/woxDane.h"
#include "core/woxObjectList.h"
#include "documents/Wox_dm_Faktury.h"
#include "registers/algoPodatkowe.h"
#include "sales/woxParagony.h"
#include "store/woxBazaUslugi.h"
#include "store/woxBazaX1.h"
#include "store/woxBazy.h"

#include <cmath>

namespace {

bool rejestrWOkresie(TDateTime d, TDateTime od, TDateTime do_)
{
    // Whole days are compared, so a document issued at 18:00 on the last day still falls inside. A
    // bound of 0 leaves that side open.
    const double dzien = std::floor(d);
    return (od == 0 || dzien >= std::floor(od)) && (do_ == 0 || dzien <= std::floor(do_));
}

bool rejestrPasuje(TFaktura* d, int zakladka)
{
    const bool paragon = dynamic_cast<TParagon*>(d) != nullptr;
    switch (zakladka) {
    case zrSprzedaz:
        return !d->Korekta();
    case zrKorekty:
        return d->Korekta();
    case zrFaktury:
        return !paragon;
    case zrParagony:
        return paragon;
    default:
        return true;
    }
}

} // namespace

void DokumentyRejestruSprzedazy(TDateTime Od, TDateTime Do, int Zakladka, TwoxObjectList& Lista)
{
    // Without the callback deleted documents stay hidden.
    const bool usuniete = StoreServices().OdczytajUsuniete && StoreServices().OdczytajUsuniete();
    auto zbierz = [&](TBazaX1* b) {
        for (int i = 0; i < b->Count(); ++i) {
            auto* d = dynamic_cast<TFaktura*>(b->GetItem(i));
            if (!d || (d->GetUsuniety() && !usuniete) || !rejestrWOkresie(d->DataWystawienia(), Od, Do))
                continue;
            if (rejestrPasuje(d, Zakladka))
                Lista.Add(d);
        }
    };
    for (int numer : {BazaFakturNumer, int(baza_Zaliczki), int(baza_ParagonyFiskalne)}) {
        TBazaX1* baza = BazaX1WgNumeru(numer);
        if (!baza)
            continue;
        zbierz(baza);
        for (const auto& e : baza->PlikiDodatkowe())
            if (e.Baza)
                zbierz(e.Baza);
    }
}

QString KorektaDoRejestru(const TFaktura& D)
{
    if (!D.Korekta())
        return QString();
    return D.DoDokumentu().isEmpty() ? QStringLiteral("- brak numeru!") : D.DoDokumentu();
}

QString NabywcaRejestru(const TFaktura& D)
{
    if (dynamic_cast<const TParagon*>(&D))
        return QStringLiteral("- paragon");
    const TDane* n = D.Nabywca();
    return n ? n->OpisJednoliniowy(1) : QString();
}

qint32 KolorNIPRejestru(const TFaktura& D)
{
    if (dynamic_cast<const TParagon*>(&D))
        return -1;
    const TDane* n = D.Nabywca();
    // A buyer with neither firm nor NIP filled in counts as no buyer and gets no colour.
    if (!n || n->OsobaFizyczna() || (n->Firma().trimmed().isEmpty() && n->NIP().trimmed().isEmpty()))
        return -1;
    // The Polish check comes first, so the EU check only decides the colour of numbers that failed
    // it.
    if (SprawdzNIP(n->NIP()))
        return -1;
    return SprawdzNIPUE(n->NIP()).Poprawny ? KolorNIPUE : KolorNIPBledny;
}
