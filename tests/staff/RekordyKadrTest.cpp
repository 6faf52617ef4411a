// Every stored field of the records of contracts and bills, fixed assets, internal vouchers and
// business trips comes back after its store was closed and read again from its file.
#include "KazdePoleRekordu.h"
#include "SrodkiFixture.h"

#include "store/WoxGenericList.h"

#include <functional>
#include <memory>

namespace {

struct RekordKadr {
    const char* nazwa;
    int baza;
    std::function<TBazaX1*()> otworz;
    std::function<TwoxGenericItem*()> nowy;
    QSet<QString> pominiete;   // fields another field or the record's own rule fills
};

} // namespace

class RekordyKadrTest : public SrodkiTest {};

TEST_F(RekordyKadrTest, EveryStoredFieldComesBackFromAFreshStore)
{
    const std::vector<RekordKadr> rekordy = {
        {"umowa", BazaUmowNumer, BazaUmow, [] { return new TUmowa(); }, {}},
        {"rachunek", BazaWynagrodzenNumer, BazaWynagrodzen, [] { return new TWynagrodzenie(); }, {}},
        {"środek trwały", BazaSrodkowTrwalychNumer, BazaSrodkowTrwalych, [] { return new TSrodekTrwaly(); }, {}},
        {"dowód wewnętrzny", BazaDowodowWewnetrznychNumer, BazaDowodowWewnetrznych, [] { return new TDowodWewnetrzny(); }, {}},
        {"delegacja", BazaDelegacjiNumer, BazaDelegacji, [] { return new TDelegacja(); }, {}},
    };
    for (const RekordKadr& r : rekordy) {
        SCOPED_TRACE(r.nazwa);
        TwoxGenericItem* obj = r.nowy();
        const auto pola = testrekord::polaZapisywane(obj->ClassType(), TwoxGenericItem::StaticClass(), r.pominiete);
        ASSERT_GT(pola.size(), 3u);
        testrekord::ustawKazde(*obj, pola);
        ASSERT_TRUE(testrekord::rozne(*obj, pola).isEmpty()) << "before saving: " << testrekord::rozne(*obj, pola).join(QLatin1Char('\n')).toStdString();
        const QString guid = obj->sGUID();
        const QString klasa = obj->ClassName();
        r.otworz()->AddItem(obj);
        delete BazaX1WgNumeru(r.baza);
        auto* back = dynamic_cast<TwoxGenericItem*>(r.otworz()->ZnajdzWgGUID(guid));
        ASSERT_NE(back, nullptr);
        EXPECT_EQ(back->ClassName(), klasa);
        const QStringList zmienione = testrekord::rozne(*back, pola);
        EXPECT_TRUE(zmienione.isEmpty()) << zmienione.join(QLatin1Char('\n')).toStdString();
    }
}
