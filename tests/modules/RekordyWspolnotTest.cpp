// Every record of the housing communities: each field its class publishes set to a value of its
// own comes back from a store closed and opened afresh (a charge's component, kept inside its
// charge, from its stream).
#include "PolaRekordow.h"
#include "WspolnotyFixture.h"

#include "store/woxDef_Items.h"

#include <memory>

TEST_F(WspolnotyTest, KazdePoleRekorduWracaZBazy)
{
    const struct {
        const TwoxClass& klasa;
        const TwoxClass& baza;
        int numer;   // 0: kept inside another record
    } rekordy[] = {
        {TWspolnota::StaticClass(), tWoxBigItem::StaticClass(), BazaLokatorowNumer},
        {TLokal::StaticClass(), TwoxGenericItem::StaticClass(), BazaLokaliWspolnotNumer},
        {TLokatorWplata::StaticClass(), TWoxMikroItem::StaticClass(), BazaWplatNumer},
        {TStawkaOplat::StaticClass(), TwoxGenericItem::StaticClass(), BazaStawekOplatNumer},
        {TStawkaZaMedia::StaticClass(), TwoxGenericItem::StaticClass(), BazaStawekZaMediaNumer},
        {TNaliczenie::StaticClass(), TWoxMikroItem::StaticClass(), BazaNaliczenNumer},
        {TSkladnik::StaticClass(), TWoxMikroItem::StaticClass(), 0},
        {TLicznik::StaticClass(), TwoxGenericItem::StaticClass(), BazaLicznikowNumer},
        {TOdczytLicznika::StaticClass(), TwoxGenericItem::StaticClass(), BazaOdczytowLicznikowNumer},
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
        std::unique_ptr<T_WoxBaseObject> wzor(polarekordow::PrzezStrumien(*rekord));
        ASSERT_NE(wzor, nullptr);
        const int numer = r.numer;
        T_WoxBaseObject* odczytany = polarekordow::PrzezBaze(rekord, numer, [numer] {
            // the module's registration opens its stores again
            ZarejestrujWspolnoty();
            return BazaX1WgNumeru(numer);
        });
        ASSERT_NE(odczytany, nullptr);
        EXPECT_EQ(polarekordow::Rozne(*wzor, *odczytany, r.baza), QStringList());
    }
}
