#include "warehouse/woxAktualizacjaStanow.h"

#include "documents/Wox_dm_Faktury.h"
#include "store/woxBazaX1.h"

std::function<bool(TPropozycjeStanow& propozycje)> OknoAktualizacjiStanowHook;

TPropozycjeStanow::TPropozycjeStanow(TWoxBaseObject& obiekt) : obiekt_(obiekt)
{
    auto* f = dynamic_cast<TFaktura*>(&obiekt);
    if (!f)
        return;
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
    for (int i = 0; i < f->IlePozycji(); ++i) {
        TTowar* p = f->Pozycja(i);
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
    int n = 0;
    TBazaX1* baza = BazaRuchow();
    for (auto& r : propozycje_) {
        const Currency roznica = r->Szczegoly().Roznica;
        if (roznica.isZero())
            continue;
        r->SetIlosc(roznica);
        r->WyczyscSzczegoly();
        baza->AddItem(r.release());
        ++n;
    }
    propozycje_.erase(std::remove(propozycje_.begin(), propozycje_.end(), nullptr), propozycje_.end());
    return n;
}

bool AktualizujStanyDokumentu(TWoxBaseObject& obiekt)
{
    TPropozycjeStanow p(obiekt);
    if (p.DoZapisania() == 0)
        return false;
    return OknoAktualizacjiStanowHook && OknoAktualizacjiStanowHook(p);
}
