#include "warehouse/woxAktualizacjaStanow.h"

#include "documents/Wox_dm_Faktury.h"
#include "store/woxBazaX1.h"
#include "store/woxTransakcjaBaz.h"
#include "store/woxZapisRazem.h"

#include <QHash>

#include <algorithm>
#include <memory>
#include <vector>

std::function<bool(TPropozycjeStanow& propozycje)> OknoAktualizacjiStanowHook;

namespace {

QHash<const TwoxClass*, TPozycjeZRuchami>& pozycjeKlas()
{
    static QHash<const TwoxClass*, TPozycjeZRuchami> klasy;
    return klasy;
}

// The lines the stock update compares: a trade document's lines, else those its class registered.
QList<TTowar*> pozycjeObiektu(TWoxBaseObject& obiekt)
{
    QList<TTowar*> l;
    if (auto* f = dynamic_cast<TFaktura*>(&obiekt)) {
        for (int i = 0; i < f->IlePozycji(); ++i)
            l << f->Pozycja(i);
        return l;
    }
    for (const TwoxClass* c = &obiekt.ClassType(); c; c = c->Parent())
        if (const auto it = pozycjeKlas().constFind(c); it != pozycjeKlas().constEnd() && *it)
            return (*it)(obiekt);
    return l;
}

} // namespace

void ZarejestrujPozycjeZRuchami(const TwoxClass& klasa, TPozycjeZRuchami pozycje) { pozycjeKlas().insert(&klasa, std::move(pozycje)); }

TPropozycjeStanow::TPropozycjeStanow(TWoxBaseObject& obiekt) : obiekt_(obiekt)
{
    TwoxTempList lista;
    auto dolacz = [&](const TSzczegolyRuchu& s) {
        if (!s.JestRoznica)
            return;
        if (TRuch* r = TRuch::ZnajdzPropozycje(lista, s)) {
            r->DolaczPozycje(s);
            return;
        }
        propozycje_.emplace_back(TRuch::CreateZeSzczegolow(s));
        lista.AddItem(propozycje_.back().get());
    };
    for (TTowar* p : pozycjeObiektu(obiekt)) {
        if (!p)
            continue;
        dolacz(SzczegolyRuchu(*p));
        dolacz(SzczegolyRuchuDrugiego(*p));
    }
}

int TPropozycjeStanow::DoZapisania() const
{
    int n = 0;
    for (const auto& r : propozycje_)
        if (!r->Szczegoly().Roznica.isZero())
            ++n;
    return n;
}

void TPropozycjeStanow::Zmien(TRuch& r, const QString& uwagi, bool recznie, Currency ilosc)
{
    r.SetUwagi(uwagi);
    r.SetRecznie(recznie);
    TSzczegolyRuchu s = r.Szczegoly();
    s.Roznica = ilosc;
    s.JestRoznica = !ilosc.isZero();
    r.UstawSzczegoly(s);
    r.SetIlosc(ilosc);
}

int TPropozycjeStanow::Zaktualizuj()
{
    auto ruchy = std::make_shared<std::vector<std::unique_ptr<TRuch>>>();
    for (auto& r : propozycje_) {
        const Currency roznica = r->Szczegoly().Roznica;
        if (roznica.isZero())
            continue;
        r->SetIlosc(roznica);
        r->WyczyscSzczegoly();
        ruchy->push_back(std::move(r));
    }
    propozycje_.erase(std::remove(propozycje_.begin(), propozycje_.end(), nullptr), propozycje_.end());
    const int n = int(ruchy->size());
    // The movements of one update are stored together or not at all; a document still in its
    // editor stores them with its own version, so that a document its file refuses leaves no
    // movements behind.
    const auto zapisz = [ruchy] {
        TBazaX1* baza = BazaRuchow();
        for (auto& r : *ruchy)
            baza->AddItem(r.release());
    };
    if (TZapisRazem::Zbiera(obiekt_)) {
        TZapisRazem::Dodaj(obiekt_, zapisz);
        return n;
    }
    TTransakcjaBaz zapis;
    zapisz();
    return zapis.Zatwierdz() ? n : 0;
}

bool AktualizujStanyDokumentu(TWoxBaseObject& obiekt)
{
    TPropozycjeStanow p(obiekt);
    if (p.DoZapisania() == 0)
        return false;
    return OknoAktualizacjiStanowHook && OknoAktualizacjiStanowHook(p);
}
