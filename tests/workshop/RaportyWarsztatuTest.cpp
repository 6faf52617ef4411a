// The workshop's turnover reports over the period's orders: whose labour a service line is,
// clients counted by name, the clients' bars, the service-orders program's report over its
// service orders; and the vehicle list's country highlight.
#include "WarsztatFixture.h"

#include "modules/workshop/ui/TePojazdy.h"
#include "modules/workshop/ui/Warsztat_Klienci.h"
#include "modules/workshop/ui/Warsztat_Mechanicy.h"
#include "modules/workshop/ui/Warsztat_Raporty.h"
#include "modules/workshop/wox_dm_Serwis.h"
#include "shell/woxAplikacja.h"
#include "store/woxBazaX1.h"
#include "ui/woxGrid.h"
#include "ui/woxPageControl.h"

#include <QListWidget>
#include <QTabWidget>

namespace {
// Sets the reports' answers beside results worked out by hand. Two tests pass orders straight to
// the report functions and one checks a plain country test; the last goes through the report
// windows, which read the service orders' store. The helper puts each order on `lista`, which the
// functions read, and in `zlecenia`, which owns it, so the list must not delete its items. The
// lines the functions return belong to those orders and stay valid until the fixture goes.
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
            // An empty name leaves the line without a mechanic of its own, which is the case where
            // the order's mechanic counts.
            t->SetMechanik(QString::fromUtf8(wlasny));
        }
        lista.Add(z);
        zlecenia.emplace_back(z);
        return z;
    }
    QStringList nazwy(const QList<TTowar*>& linie)
    {
        // Names keep the order of the lines, so a comparison fails on a wrong sequence as well as
        // on a wrong set.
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
    // The four lines cover the four cases: the order's mechanic, another one on the line, none at
    // all, and one only on the line.
    zlecenieMechanika("A", "Marek", {{"Wymiana oleju", ""}, {"Geometria", "Zenon"}});
    zlecenieMechanika("B", "", {{"Diagnostyka", ""}, {"Klimatyzacja", "marek"}});
    // "marek" adds no entry beside "Marek", and the empty name stands for the line that nobody is
    // named for.
    EXPECT_EQ(MechanicyZlecen(lista), (QStringList {QString(), QStringLiteral("Marek"), QStringLiteral("Zenon")}));
    const struct {
        const char* mechanik;
        QStringList linie;
    } przypadki[] = {
        {"Marek", {QStringLiteral("Wymiana oleju"), QStringLiteral("Klimatyzacja")}},   // letter case does not count
        {"Zenon", {QStringLiteral("Geometria")}},
        {"", {QStringLiteral("Diagnostyka")}},   // no mechanic on the line nor on its order
    };
    // "Geometria" must be missing from Marek's lines although the order is his, because the line
    // names Zenon.
    for (const auto& p : przypadki)
        EXPECT_EQ(nazwy(LinieMechanika(lista, QString::fromUtf8(p.mechanik))), p.linie) << p.mechanik;
}

TEST_F(RaportyWarsztatuTest, ClientsOfOneNameCountOnceAndTheirBarsScaleToTheBusiest)
{
    // These orders have no service lines, so the counts below can come only from the orders
    // themselves.
    zlecenieMechanika("Jan Kowalski", "", {});
    zlecenieMechanika("Anna Nowak", "", {});
    zlecenieMechanika("Jan Kowalski", "", {});
    zlecenieMechanika("Jan Kowalski", "", {});
    const auto klienci = KlienciZlecen(lista);
    ASSERT_EQ(klienci.size(), 2);
    // Anna Nowak comes first with 1 order against 3, so the pairs go by name and not by count.
    EXPECT_EQ(klienci.at(0), qMakePair(QStringLiteral("Anna Nowak"), 1));
    EXPECT_EQ(klienci.at(1), qMakePair(QStringLiteral("Jan Kowalski"), 3));
    // The bar is count * width / most, rounded: 1 * 200 / 3 = 66.67 gives 67, and 101 / 2 = 50.5
    // gives 51. With a most of 0 nothing may be divided: a count of 0 gives no bar, a count of 1
    // the full width.
    const struct {
        int ile, najwiecej, szerokosc, pasek;
    } paski[] = {{3, 3, 200, 200}, {1, 3, 200, 67}, {1, 2, 101, 51}, {0, 0, 100, 0}, {1, 0, 100, 100}};
    for (const auto& p : paski)
        EXPECT_EQ(SzerokoscPaska(p.ile, p.najwiecej, p.szerokosc), p.pasek) << p.ile << "/" << p.najwiecej;
}

TEST_F(RaportyWarsztatuTest, AnOwnersCountryStandsOutUnlessItIsAnISOCode)
{
    // "XX" has the shape of a code and still stands out, so checking for two capital letters would
    // not be enough.
    for (const auto& [kraj, wyrozniony] : {std::pair {"PL", false}, {"DE", false}, {"", true}, {"Polska", true}, {"XX", true}})
        EXPECT_EQ(KrajWyrozniony(QString::fromUtf8(kraj)), wyrozniony) << kraj;
}

// In the service-orders program the mechanics report lists the service orders' lines: all of an
// order's service lines go with its mechanic, a line's own mechanic only names one more person;
// the clients report, made of repair orders, is not offered there.
TEST_F(RaportyWarsztatuTest, TheServiceProgramReportsItsServiceOrders)
{
    ZarejestrujSerwis();
    // The current program belongs to the application object, which outlives this test, so it is
    // kept here and put back at the end.
    const quint8 program = WoxApplication()->CurProg();
    WoxApplication()->SetCurProg(ProgramSerwisowy);
    zlecenieMechanika("A", "Marek", {{"Wymiana oleju", ""}});   // a repair order: not this program's
    auto* s = new TSerwis();
    s->SetNumer(QStringLiteral("S/1/2026"));
    s->SetMechanik(QStringLiteral("Ewa"));
    s->SetMarka(QStringLiteral("Stihl"));
    s->SetModel(QStringLiteral("MS 180"));
    for (const auto& [nazwa, wlasny] : {std::pair {"Ostrzenie łańcucha", ""}, {"Regulacja gaźnika", "Zenon"}}) {
        auto* t = new TTowar(0, s);
        t->SetNazwa(QString::fromUtf8(nazwa));
        t->SetIlosc(Kw("1"));
        t->SetCena(Kw("50"));
        t->SetMechanik(QString::fromUtf8(wlasny));
        s->GetUslugi()->Add(t);
    }
    BazaZlecenSerwisowych()->AddItem(s);
    {
        // The inner block closes the window before the program is switched back and the store
        // behind its rows is deleted.
        TeMechanicy w;
        w.show();
        QStringList mechanicy;
        for (int i = 0; i < w.lb->count(); ++i)
            mechanicy << w.lb->item(i)->text();
        EXPECT_EQ(mechanicy, (QStringList {QString(), QStringLiteral("Ewa"), QStringLiteral("Zenon")}));
        const struct {
            const char* mechanik;
            int wierszy;
        } przypadki[] = {{"Ewa", 2}, {"Zenon", 0}, {"Marek", 0}};
        for (const auto& p : przypadki) {
            const auto znalezione = w.lb->findItems(QString::fromUtf8(p.mechanik), Qt::MatchExactly);
            // A name missing from the list counts as zero rows; it also must not reach first(),
            // which needs a non-empty result.
            if (znalezione.isEmpty()) {
                EXPECT_EQ(p.wierszy, 0) << p.mechanik;
                continue;
            }
            // Choosing the name is all the test does to fill the grid; the window reacts to the
            // change of the current item.
            w.lb->setCurrentItem(znalezione.first());
            int wierszy = 0;
            // Only rows that carry an object count as lines, so a data row without one does not
            // raise the number.
            for (int r = w.sg->FirstDataRow(); r < w.sg->FirstDataRow() + w.sg->DataRowCount(); ++r)
                wierszy += w.sg->GetObject(r) != nullptr;
            EXPECT_EQ(wierszy, p.wierszy) << p.mechanik;
        }
        // The loop left Zenon chosen, who has no rows, so Ewa is chosen again before cells are
        // read.
        w.lb->setCurrentItem(w.lb->findItems(QStringLiteral("Ewa"), Qt::MatchExactly).first());
        const int r = w.sg->FirstDataRow();
        EXPECT_EQ(w.sg->GetCellText(2, r, true), QStringLiteral("S/1/2026"));
        EXPECT_EQ(w.sg->GetCellText(5, r, true), QStringLiteral("Stihl MS 180"));
    }
    {
        TeWarsztat_Raporty r;
        r.show();
        EXPECT_FALSE(r.pc->isTabVisible(r.pc->indexOf(r.tsKlienci)));
        EXPECT_TRUE(r.pc->isTabVisible(r.pc->indexOf(r.tsMechanicy)));
    }
    WoxApplication()->SetCurProg(program);
    delete BazaX1WgNumeru(BazaZlecenSerwisowychNumer);
}
