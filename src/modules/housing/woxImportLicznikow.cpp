#include "modules/housing/woxImportLicznikow.h"

#include "core/woxDefs.h"
#include "modules/housing/woxDef_Liczniki.h"
#include "modules/housing/woxDef_Wspolnoty.h"
#include "store/WoxList.h"
#include "store/woxBazaX1.h"

#include <memory>

namespace {

// The community's premises in its order, deleted ones left out.
QList<TLokal*> lokaleWspolnoty(const TWspolnota& w)
{
    QList<TLokal*> wynik;
    TwoxTempList* lokale = w.Lokale();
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
                ++w.Licznikow[rodzaj];
                w.Odczytow[rodzaj] += n;
            }
    return w;
}

TImportStarychOdczytow ImportujStareOdczyty(TWspolnota& wspolnota)
{
    TImportStarychOdczytow w;
    for (TLokal* l : lokaleWspolnoty(wspolnota)) {
        bool dostal = false;
        Blokada blokadaLokalu(l);
        for (int rodzaj = 1; rodzaj <= 3; ++rodzaj) {
            TwoxTempList stare;
            if (l->IleStarychOdczytow(rodzaj, &stare) == 0)
                continue;
            const bool byl = l->CzynnyLicznik(rodzaj) != nullptr;
            std::unique_ptr<TLicznik> licznik(TLicznik::CreateDlaLokalu(l, rodzaj));
            licznik->SetRodzaj(TRodzajLicznika(rodzaj));
            licznik->SetZbiorczy(false);
            licznik->Set_Import(true);
            licznik->SetWymieniony(byl);
            licznik->SetCzynny(!byl);
            {
                Blokada blokadaLicznika(licznik.get());
                for (int i = 0; i < stare.Count(); ++i) {
                    auto* s = dynamic_cast<T_staryOdczytZuzycia*>(stare.GetItem(i));
                    if (!s || s->Przeniesione(rodzaj) || !s->GUIDLicznika(rodzaj).isEmpty())
                        continue;
                    try {
                        Blokada blokadaWpisu(s);
                        std::unique_ptr<TOdczytLicznika> o(TOdczytLicznika::CreateZeStaregoOdczytu(rodzaj, s, licznik.get()));
                        s->SetPrzeniesione(rodzaj, true);
                        s->SetGUIDLicznika(rodzaj, licznik->sGUID());
                        licznik->ListaOdczytow()->Add(o.release());
                        ++w.Odczytow[rodzaj];
                    } catch (...) {
                        // a record that cannot be carried over stays as it was
                    }
                }
            }
            BazaLicznikow()->AddItem(licznik.release());
            ++w.Licznikow[rodzaj];
            dostal = true;
        }
        if (dostal)
            ++w.Lokali;
    }
    return w;
}
