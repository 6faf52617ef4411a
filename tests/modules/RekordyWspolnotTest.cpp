// Every record of the housing communities: each field its class publishes set to a value of its
// own comes back from a store closed and opened afresh (a charge's component, kept inside its
// charge, from its stream).
#include "PolaRekordow.h"
#include "WspolnotyFixture.h"

#include "store/woxDef_Items.h"

#include <functional>
#include <memory>

TEST_F(WspolnotyTest, KazdePoleRekorduWracaZBazy)
{
    // the module's registration opens its stores again
    const auto otworz = [](int numer) -> std::function<TBazaX1*()> {
        if (numer == 0)
            return nullptr;
        return [numer] {
            ZarejestrujWspolnoty();
            return BazaX1WgNumeru(numer);
        };
    };
    const polarekordow::RekordModulu rekordy[] = {
        {TWspolnota::StaticClass(), tWoxBigItem::StaticClass(), BazaLokatorowNumer, otworz(BazaLokatorowNumer)},
        {TLokal::StaticClass(), TwoxGenericItem::StaticClass(), BazaLokaliWspolnotNumer, otworz(BazaLokaliWspolnotNumer)},
        {TLokatorWplata::StaticClass(), TWoxMikroItem::StaticClass(), BazaWplatNumer, otworz(BazaWplatNumer)},
        {TStawkaOplat::StaticClass(), TwoxGenericItem::StaticClass(), BazaStawekOplatNumer, otworz(BazaStawekOplatNumer)},
        {TStawkaZaMedia::StaticClass(), TwoxGenericItem::StaticClass(), BazaStawekZaMediaNumer, otworz(BazaStawekZaMediaNumer)},
        {TNaliczenie::StaticClass(), TWoxMikroItem::StaticClass(), BazaNaliczenNumer, otworz(BazaNaliczenNumer)},
        {TSkladnik::StaticClass(), TWoxMikroItem::StaticClass(), 0, otworz(0)},
        {TLicznik::StaticClass(), TwoxGenericItem::StaticClass(), BazaLicznikowNumer, otworz(BazaLicznikowNumer)},
        {TOdczytLicznika::StaticClass(), TwoxGenericItem::StaticClass(), BazaOdczytowLicznikowNumer, otworz(BazaOdczytowLicznikowNumer)},
    };
    for (const auto& r : rekordy)
        polarekordow::SprawdzRekordModulu(r);
}
