// The warehouse's slow walks show the hourglass while they run and take it away when done: the
// movement index rebuild (with its progress), a new remanent from the warehouse, the goods list,
// the goods picker and the cost-from-document window while it is filled.
#include "MagazynFixture.h"

#include "core/woxDefs.h"
#include "core/woxStatus.h"
#include "core/woxTypes.h"
#include "store/woxBazy.h"
#include "warehouse/ui/TeKoszt_Dokumentu.h"
#include "warehouse/ui/TeTowary.h"
#include "warehouse/ui/TeTowary_Wybierz.h"
#include "warehouse/woxDef_Remanenty.h"
#include "warehouse/woxDef_ZakupyKoszty.h"
#include "store/woxBazaX1.h"

#include <QStringList>

#include <functional>
#include <memory>

namespace {

// Replaces the global hourglass hook with a recorder, runs warehouse operations and checks the
// sequence of "on" and "off" left in klepsydra. SetUp keeps the hourglass and progress hooks and
// TearDown puts them back, because they are shared with other tests. The first test sends a table
// of operations through the same checks. The second also records the progress hook and compares it
// with the number of stored movements.
class KlepsydraMagazynuTest : public MagazynTest {
protected:
    void SetUp() override
    {
        // The base fixture is prepared before the hook is replaced, so an hourglass call made
        // during that preparation is not recorded.
        MagazynTest::SetUp();
        dawnaKlepsydra_ = AppHooks.Hourglass;
        dawnyPostep_ = StatusHooks.PokazPostep;
        AppHooks.Hourglass = [this](bool on) { klepsydra << (on ? QStringLiteral("on") : QStringLiteral("off")); };
    }
    void TearDown() override
    {
        // The recording lambda holds this, so the earlier hook has to be back before the fixture
        // object is destroyed.
        AppHooks.Hourglass = dawnaKlepsydra_;
        StatusHooks.PokazPostep = dawnyPostep_;
        // Cleared here and not at the end of the test, so the handler goes away even when an
        // ASSERT leaves the test early.
        TeKoszt_Dokumentu::DialogiTestowe = {};
        MagazynTest::TearDown();
    }
    QStringList klepsydra;

private:
    decltype(AppHooks.Hourglass) dawnaKlepsydra_;
    decltype(StatusHooks.PokazPostep) dawnyPostep_;
};

TEST_F(KlepsydraMagazynuTest, WolneOperacjePokazujaKlepsydre)
{
    TTowar* lyzka = towar(QStringLiteral("Łyżka"), "5");
    towar(QStringLiteral("Transport"), "0", true);
    TeKoszt_Dokumentu::DialogiTestowe.WczesniejszyKoszt = [] {};
    const struct {
        const char* operacja;
        std::function<void()> uruchom;
    } przypadki[] = {
        {"the movement index rebuild", [] { WykazRuchow().Przelicz(); }},
        {"a remanent from the warehouse",
         [] { std::unique_ptr<TRemanent>(TRemanent::CreateZMagazynu(BazaTowarow(), 0, false)); }},
        {"the goods list",
         [] {
             TeTowary okno;
             okno.show();
             okno.Refill();
         }},
        {"the goods picker",
         [] {
             TeTowary_Wybierz okno;
             okno.Ustaw(nullptr, twWszystko, false);
             okno.show();
         }},
        {"the cost from a document",
         [] {
             TFaKosztowa k;
             k.Nabywca()->SetFirma(QStringLiteral("Dostawca"));
             TeKoszt_Dokumentu w(k);
         }},
    };
    for (const auto& c : przypadki) {
        SCOPED_TRACE(c.operacja);
        // Reading the stock before the clear() below keeps any hourglass call it causes out of the
        // operation's recording.
        EXPECT_EQ(lyzka->Ilosc(), Ilo("5")) << "the index is up to date before";
        klepsydra.clear();
        c.uruchom();
        // This has to be an ASSERT: first() and last() may not be called on an empty list.
        ASSERT_FALSE(klepsydra.isEmpty());
        EXPECT_EQ(klepsydra.first(), QStringLiteral("on"));
        EXPECT_EQ(klepsydra.last(), QStringLiteral("off"));
        // Equal counts allow nested use: on, on, off, off passes, while on, on, off fails.
        EXPECT_EQ(klepsydra.count(QStringLiteral("on")), klepsydra.count(QStringLiteral("off")));
    }
}

// The rebuild also shows how far it got over the movement store and ends the progress.
TEST_F(KlepsydraMagazynuTest, PrzebudowaWykazuRuchowPokazujePostep)
{
    // each change of a stock is one movement
    for (int i = 0; i < 3; ++i)
        towar(QStringLiteral("Towar %1").arg(i), "2")->SetIlosc(Ilo("4"));
    const int ruchow = BazaRuchow()->Count();
    ASSERT_GT(ruchow, 0);
    QStringList postep;
    StatusHooks.PokazPostep = [&postep](int p, int m, const QString& t) { postep << QStringLiteral("%1/%2 %3").arg(p).arg(m).arg(t); };
    klepsydra.clear();
    WykazRuchow().Przelicz();
    // The start and the end must be two separate reports, even for a short store.
    ASSERT_GE(postep.size(), 2);
    EXPECT_EQ(postep.first(), QStringLiteral("0/%1 Przeliczam ruchy towarów").arg(ruchow));
    // One arg() fills both places of %1, so with 6 movements the expected text starts with "6/6".
    EXPECT_EQ(postep.last(), QStringLiteral("%1/%1 Przeliczam ruchy towarów").arg(ruchow)) << "the progress ends";
    EXPECT_EQ(klepsydra, (QStringList{QStringLiteral("on"), QStringLiteral("off")}));
}

} // namespace
