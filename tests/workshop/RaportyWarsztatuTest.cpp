// The workshop's turnover reports over the period's orders: whose labour a service line is,
// clients counted by name, the clients' bars; and the vehicle list's country highlight.
#include "WarsztatFixture.h"

#include "modules/workshop/ui/TePojazdy.h"
#include "modules/workshop/ui/Warsztat_Klienci.h"
#include "modules/workshop/ui/Warsztat_Mechanicy.h"

namespace {
class RaportyWarsztatuTest : public WarsztatTest {
protected:
    // An order of the client with the order's mechanic and services as (name, own mechanic).
    TWarsztat* zlecenieMechanika(const char* klient, const char* mechanik,
                                 std::initializer_list<std::pair<const char*, const char*>> uslugi)
    {
        auto* z = new TWarsztat();
        z->Klient()->SetFirma(QString::fromUtf8(klient));
        z->SetMechanik(QString::fromUtf8(mechanik));
        for (const auto& [nazwa, wlasny] : uslugi) {
            TTowar* t = pozycja(*z, z->GetUslugi(), nazwa, "1", "100", "23", true, "usł");
            t->SetMechanik(QString::fromUtf8(wlasny));
        }
        lista.Add(z);
        zlecenia.emplace_back(z);
        return z;
    }
    QStringList nazwy(const QList<TTowar*>& linie)
    {
        QStringList l;
        for (TTowar* t : linie)
            l << t->Nazwa();
        return l;
    }
    TwoxTempList lista;
    std::vector<std::unique_ptr<TWarsztat>> zlecenia;
};
} // namespace

TEST_F(RaportyWarsztatuTest, ALinesOwnMechanicWinsOverTheOrders)
{
    zlecenieMechanika("A", "Marek", {{"Wymiana oleju", ""}, {"Geometria", "Zenon"}});
    zlecenieMechanika("B", "", {{"Diagnostyka", ""}, {"Klimatyzacja", "marek"}});
    EXPECT_EQ(MechanicyZlecen(lista), (QStringList {QString(), QStringLiteral("Marek"), QStringLiteral("Zenon")}));
    const struct {
        const char* mechanik;
        QStringList linie;
    } przypadki[] = {
        {"Marek", {QStringLiteral("Wymiana oleju"), QStringLiteral("Klimatyzacja")}},   // letter case does not count
        {"Zenon", {QStringLiteral("Geometria")}},
        {"", {QStringLiteral("Diagnostyka")}},   // no mechanic on the line nor on its order
    };
    for (const auto& p : przypadki)
        EXPECT_EQ(nazwy(LinieMechanika(lista, QString::fromUtf8(p.mechanik))), p.linie) << p.mechanik;
}

TEST_F(RaportyWarsztatuTest, ClientsOfOneNameCountOnceAndTheirBarsScaleToTheBusiest)
{
    zlecenieMechanika("Jan Kowalski", "", {});
    zlecenieMechanika("Anna Nowak", "", {});
    zlecenieMechanika("Jan Kowalski", "", {});
    zlecenieMechanika("Jan Kowalski", "", {});
    const auto klienci = KlienciZlecen(lista);
    ASSERT_EQ(klienci.size(), 2);
    EXPECT_EQ(klienci.at(0), qMakePair(QStringLiteral("Anna Nowak"), 1));
    EXPECT_EQ(klienci.at(1), qMakePair(QStringLiteral("Jan Kowalski"), 3));
    const struct {
        int ile, najwiecej, szerokosc, pasek;
    } paski[] = {{3, 3, 200, 200}, {1, 3, 200, 67}, {1, 2, 101, 51}, {0, 0, 100, 0}, {1, 0, 100, 100}};
    for (const auto& p : paski)
        EXPECT_EQ(SzerokoscPaska(p.ile, p.najwiecej, p.szerokosc), p.pasek) << p.ile << "/" << p.najwiecej;
}

TEST_F(RaportyWarsztatuTest, AnOwnersCountryStandsOutUnlessItIsAnISOCode)
{
    for (const auto& [kraj, wyrozniony] : {std::pair {"PL", false}, {"DE", false}, {"", true}, {"Polska", true}, {"XX", true}})
        EXPECT_EQ(KrajWyrozniony(QString::fromUtf8(kraj)), wyrozniony) << kraj;
}
