// Every record of the workshop, the tyre storage, the rental (with the company car's costs and
// mileage entries) and the service: each field its class publishes set to a value of its own
// comes back from a store closed and opened afresh (a record kept inside another one, from its
// stream).
#include "PolaRekordow.h"
#include "WarsztatFixture.h"

#include "modules/workshop/woxDef_Opony.h"
#include "modules/workshop/woxDef_Pojazdy.h"
#include "modules/workshop/woxDef_Przejazdy.h"
#include "modules/workshop/woxDef_Wypozyczalnia.h"
#include "modules/workshop/wox_dm_Serwis.h"
#include "store/woxDef_Items.h"

#include <functional>
#include <memory>

namespace {
class RekordyWarsztatuTest : public WarsztatTest {
protected:
    void SetUp() override
    {
        WarsztatTest::SetUp();
        ZarejestrujSerwis();
        ZarejestrujOpony();
        ZarejestrujWypozyczalnie();
        ZarejestrujPrzejazdy();
    }
    void TearDown() override
    {
        for (int numer : {BazaZlecenSerwisowychNumer, BazaSprzetowNumer, BazaOponNumer, BazaSamochodowNumer})
            delete BazaX1WgNumeru(numer);
        WarsztatTest::TearDown();
    }
};
} // namespace

TEST_F(RekordyWarsztatuTest, KazdePoleWracaZBazy)
{
    const polarekordow::RekordModulu rekordy[] = {
        {TPojazd::StaticClass(), tWoxBigItem::StaticClass(), BazaPojazdowNumer, BazaPojazdow},
        {TWarsztat::StaticClass(), tWoxBigItem::StaticClass(), BazaZlecenWarsztatowychNumer, BazaZlecenWarsztatowych},
        {TSerwis::StaticClass(), tWoxBigItem::StaticClass(), BazaZlecenSerwisowychNumer, BazaZlecenSerwisowych},
        {TSprzet::StaticClass(), tWoxBigItem::StaticClass(), BazaSprzetowNumer, BazaSprzetow},
        {TZlecenieOpon::StaticClass(), TBaseItem::StaticClass(), BazaOponNumer, BazaOpon},
        {TOpona::StaticClass(), TwoxGenericItem::StaticClass(), 0, nullptr},
        {TSamochod::StaticClass(), TwoxMegaItem::StaticClass(), BazaSamochodowNumer, BazaSamochodow},
        {TWypozyczenie::StaticClass(), TwoxGenericItem::StaticClass(), BazaWypozyczenNumer, BazaWypozyczen},
        {TKosztSamochodu::StaticClass(), TwoxGenericItem::StaticClass(), 0, nullptr},
        {TWpisPrzebiegu::StaticClass(), TwoxGenericItem::StaticClass(), 0, nullptr},
    };
    for (const auto& r : rekordy)
        polarekordow::SprawdzRekordModulu(r);
}
