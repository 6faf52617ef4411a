/*
 * Turns the old consumption records of a community's premises into meters with readings, or only
 * counts what such a conversion would take. Both passes walk the same filtered list of premises
 * and ask each one for its records by kind, 1 to 3. The converting pass builds a meter per
 * premises and kind, fills it with readings, hands it to the meters store and only then marks the
 * source records. All of that happens under one transaction object, and its confirmation at the
 * end decides which result is returned.
 */
#include "modules/housing/woxImportLicznikow.h"

#include "core/woxDefs.h"
#include "core/woxJoin.h"
#include "core/woxTypes.h"
#include "modules/housing/woxDef_Liczniki.h"
#include "modules/housing/woxDef_Wspolnoty.h"
#include "store/WoxList.h"
#include "store/woxBazaX1.h"
#include "store/woxTransakcjaBaz.h"

#include <QList>
#include <QString>
#include <memory>
#include <utility>

namespace {

// The community's premises in its order, deleted ones left out.
QList<TLokal*> lokaleWspolnoty(const TWspolnota& w)
{
    QList<TLokal*> wynik;
    TwoxTempList* lokale = w.Lokale();
    // An item that is not a TLokal casts to null and is passed over; the pointers returned are
    // borrowed and nothing here deletes them.
    for (int i = 0; i < lokale->Count(); ++i)
        if (auto* l = dynamic_cast<TLokal*>(lokale->GetItem(i)); l && !l->GetUsuniety())
            wynik << l;
    return wynik;
}

// Unlocks on every way out.
struct Blokada {
    explicit Blokada(TWoxBaseObject* o) : o_(o) { o_->Lock(); }
    ~Blokada() { o_->Unlock(); }
    TWoxBaseObject* o_;
};

} // namespace

TImportStarychOdczytow PoliczStareOdczyty(const TWspolnota& wspolnota)
{
    TImportStarychOdczytow w;
    for (TLokal* l : lokaleWspolnoty(wspolnota))
        for (int rodzaj = 1; rodzaj <= 3; ++rodzaj)
            if (const int n = l->IleStarychOdczytow(rodzaj); n > 0) {
                // A premises with 5 records of kind 1 and none of the others adds one meter and 5
                // readings, both under index 1.
                ++w.Licznikow[rodzaj];
                w.Odczytow[rodzaj] += n;
            }
    return w;
}

TImportStarychOdczytow ImportujStareOdczyty(TWspolnota& wspolnota)
{
    TImportStarychOdczytow w;
    const QString nazwaMedium[] = {QString(), QStringLiteral("ZW"), QStringLiteral("CW"), QStringLiteral("CO")};
    // The meters and the marks of the records they came from are one unit: a file that refuses
    // any of them leaves every file as it was, so the next import converts the same records once.
    TTransakcjaBaz zapis;
    for (TLokal* l : lokaleWspolnoty(wspolnota)) {
        if (zapis.Nieudana())
            break;
        bool dostal = false;
        Blokada blokadaLokalu(l);
        for (int rodzaj = 1; rodzaj <= 3 && !zapis.Nieudana(); ++rodzaj) {
            TwoxTempList stare;
            if (l->IleStarychOdczytow(rodzaj, &stare) == 0)
                continue;
            // Asked before the new meter is made, so the answer concerns earlier meters only; it
            // decides between in service and replaced below.
            const bool byl = l->CzynnyLicznik(rodzaj) != nullptr;
            std::unique_ptr<TLicznik> licznik(TLicznik::CreateDlaLokalu(l, rodzaj));
            licznik->SetRodzaj(TRodzajLicznika(rodzaj));
            licznik->SetZbiorczy(false);
            licznik->Set_Import(true);
            licznik->SetWymieniony(byl);
            licznik->SetCzynny(!byl);
            QList<T_staryOdczytZuzycia*> przeniesione;
            {
                Blokada blokadaLicznika(licznik.get());
                for (int i = 0; i < stare.Count(); ++i) {
                    auto* s = dynamic_cast<T_staryOdczytZuzycia*>(stare.GetItem(i));
                    // Either mark, the flag or the GUID, is enough to keep a record from being
                    // converted twice for this kind.
                    if (!s || s->Przeniesione(rodzaj) || !s->GUIDLicznika(rodzaj).isEmpty())
                        continue;
                    try {
                        // If this throws, the record never reaches przeniesione, so it stays
                        // unmarked.
                        std::unique_ptr<TOdczytLicznika> o(TOdczytLicznika::CreateZeStaregoOdczytu(rodzaj, s, licznik.get()));
                        licznik->ListaOdczytow()->Add(o.release());
                        przeniesione << s;
                    } catch (const Exception& e) {
                        w.Bledy << JoinValues(QStringLiteral(" "), {l->GetNazwaObiektu(), nazwaMedium[rodzaj],
                                                                    QStringLiteral("- odczyt z dnia"), WoxValue::Date(s->Data()),
                                                                    QStringLiteral("nie został przeniesiony:"), e.Message()});
                    }
                }
            }
            // The store told why the meter was refused; the unit undoes what went before.
            if (!BazaLicznikow()->DodajZapisany(licznik.get()))
                break;
            // A refused meter is still owned by the unique_ptr and dies with it; an accepted one
            // must be let go here.
            const QString guid = licznik.release()->sGUID();
            for (T_staryOdczytZuzycia* s : std::as_const(przeniesione)) {
                Blokada blokadaWpisu(s);
                s->SetPrzeniesione(rodzaj, true);
                s->SetGUIDLicznika(rodzaj, guid);
            }
            // Counts the records carried over, not those found: 12 found with 2 failing adds 10.
            w.Odczytow[rodzaj] += int(przeniesione.size());
            ++w.Licznikow[rodzaj];
            dostal = true;
        }
        if (dostal)
            ++w.Lokali;
    }
    if (!zapis.Zatwierdz()) {
        // A fresh result drops the counts gathered so far.
        TImportStarychOdczytow nic;
        nic.Zapisany = false;
        return nic;
    }
    return w;
}
