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
    const struct {
        const TwoxClass& klasa;
        const TwoxClass& baza;
        int numer;                                  // 0: kept inside another record
        std::function<TBazaX1*()> otworz;
    } rekordy[] = {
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
    for (const auto& r : rekordy) {
        SCOPED_TRACE(r.klasa.Name().toStdString());
        auto* rekord = dynamic_cast<T_WoxBaseObject*>(r.klasa.Create(0, nullptr));
        ASSERT_NE(rekord, nullptr);
        ASSERT_FALSE(polarekordow::Pola(r.klasa, r.baza).empty());
        polarekordow::UstawKazdePole(*rekord, r.baza);
        if (r.numer == 0) {
            std::unique_ptr<T_WoxBaseObject> wlasny(rekord);
            auto odczytany = polarekordow::PrzezStrumien(*rekord);
            ASSERT_NE(odczytany, nullptr);
            EXPECT_EQ(polarekordow::Rozne(*rekord, *odczytany, r.baza), QStringList());
            continue;
        }
        // a copy to compare with: the stored record itself goes with its store
        std::unique_ptr<T_WoxBaseObject> wzor(polarekordow::PrzezStrumien(*rekord));
        ASSERT_NE(wzor, nullptr);
        T_WoxBaseObject* odczytany = polarekordow::PrzezBaze(rekord, r.numer, r.otworz);
        ASSERT_NE(odczytany, nullptr);
        EXPECT_EQ(polarekordow::Rozne(*wzor, *odczytany, r.baza), QStringList());
    }
}
