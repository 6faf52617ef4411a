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
        // the kind is kept in its two flags; the record's save sets the two layout flags itself
        {"umowa", BazaUmowNumer, BazaUmow, [] { return new TUmowa(); },
         {QStringLiteral("Typ"), QStringLiteral("SaDAneSkarbowe"), QStringLiteral("SaRachunki")}},
        {"rachunek", BazaWynagrodzenNumer, BazaWynagrodzen, [] { return new TWynagrodzenie(); }, {}},
        // the method is kept in its two flags; a KST number keeps its first three characters
        {"środek trwały", BazaSrodkowTrwalychNumer, BazaSrodkowTrwalych, [] { return new TSrodekTrwaly(); }, {QStringLiteral("Amortyzacja"), QStringLiteral("NumerKST")}},
        // the kind is kept in its own field, the value as quantity and price
        {"dowód wewnętrzny", BazaDowodowWewnetrznychNumer, BazaDowodowWewnetrznych, [] { return new TDowodWewnetrzny(); },
         {QStringLiteral("Typ"), QStringLiteral("Kwota")}},
        // the save sets the two layout flags by its inner lists
        {"delegacja", BazaDelegacjiNumer, BazaDelegacji, [] { return new TDelegacja(); },
         {QStringLiteral("SaRachunki"), QStringLiteral("SaPrzejazdy")}},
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
