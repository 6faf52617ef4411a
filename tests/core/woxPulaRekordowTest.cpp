// The pool a store load builds its records in: one record per arming, records made inside a
// record's constructor from the heap, every record freed once by whoever deletes it, and the
// block gone with the last one.
#include "core/woxObject.h"
#include "core/woxPulaRekordow.h"

#include <gtest/gtest.h>
#include <algorithm>
#include <cstring>
#include <utility>
#include <vector>
#include <stdexcept>

namespace {

class TPulaLisc : public T_WoxBaseObject {
public:
    char ladunek[40] = {};
};

// A record whose constructor makes another, as a document makes its lines.
class TPulaRodzic : public T_WoxBaseObject {
public:
    TPulaRodzic() : dziecko(new TPulaLisc()) {}
    ~TPulaRodzic() override { delete dziecko; }
    TPulaLisc* dziecko;
    char ladunek[200] = {};
};

class TPulaWadliwy : public T_WoxBaseObject {
public:
    TPulaWadliwy() { throw std::runtime_error("konstruktor"); }
};

TEST(PulaRekordow, EachArmingPlacesOneRecordAndTheBlockGoesWithTheLast)
{
    const int przed = TPulaRekordow::Pul();
    // Room for three: the place of a record that failed to construct is not handed out again.
    TPulaRekordow* pula = TPulaRekordow::Utworz(3 * TPulaRekordow::Miejsce(sizeof(TPulaRodzic)), 3);
    ASSERT_NE(pula, nullptr);
    EXPECT_EQ(TPulaRekordow::Pul(), przed + 1);

    pula->NastepnyZPuli();
    auto* a = new TPulaRodzic();
    auto* bezUzbrojenia = new TPulaRodzic();
    // A constructor that throws gives its place back before the exception leaves `new`.
    pula->NastepnyZPuli();
    EXPECT_THROW(new TPulaWadliwy(), std::runtime_error);
    pula->NastepnyZPuli();
    auto* b = new TPulaRodzic();
    pula->NastepnyZPuli();
    auto* ponadMiejsce = new TPulaRodzic();
    pula->Zamknij();

    EXPECT_TRUE(TPulaRekordow::ZPuli(a));
    EXPECT_TRUE(TPulaRekordow::ZPuli(b));
    EXPECT_FALSE(TPulaRekordow::ZPuli(a->dziecko)) << "made inside the constructor: from the heap";
    EXPECT_FALSE(TPulaRekordow::ZPuli(bezUzbrojenia));
    EXPECT_FALSE(TPulaRekordow::ZPuli(ponadMiejsce)) << "a full pool leaves the record to the heap";
    EXPECT_NE(a, b);

    delete bezUzbrojenia;
    delete ponadMiejsce;
    delete b;
    EXPECT_EQ(TPulaRekordow::Pul(), przed + 1) << "a record is still alive";
    a->ladunek[199] = 'x';   // still usable while the pool's other records are gone
    delete a;
    EXPECT_EQ(TPulaRekordow::Pul(), przed);
}

TEST(PulaRekordow, APoolClosedEmptyGoesAtOnceAndTheNextRecordIsFromTheHeap)
{
    const int przed = TPulaRekordow::Pul();
    TPulaRekordow* pula = TPulaRekordow::Utworz(TPulaRekordow::Miejsce(sizeof(TPulaLisc)), 1);
    ASSERT_NE(pula, nullptr);
    pula->NastepnyZPuli();
    pula->Zamknij();
    EXPECT_EQ(TPulaRekordow::Pul(), przed);
    auto* r = new TPulaLisc();
    EXPECT_FALSE(TPulaRekordow::ZPuli(r)) << "closing disarms";
    delete r;
    EXPECT_EQ(TPulaRekordow::Utworz(0, 0), nullptr);
}

template <std::size_t N>
class TPulaWzor : public T_WoxBaseObject {
public:
    char ladunek[N];
};

// A large pool's pages are touched by another thread at one place in every large page: records
// of mixed sizes all fit in it, none covers such a place, and what they hold stays theirs.
TEST(PulaRekordow, ALargePoolKeepsTheFaultingThreadsBytesOutOfEveryRecord)
{
    using Maly = TPulaWzor<40>;
    using Duzy = TPulaWzor<3000>;
    constexpr std::size_t stronaDuza = std::size_t(2) << 20;
    constexpr int par = 6000;   // about 19 MB
    const std::size_t bajtow = par * (TPulaRekordow::Miejsce(sizeof(Maly)) + TPulaRekordow::Miejsce(sizeof(Duzy)));
    const int przed = TPulaRekordow::Pul();
    TPulaRekordow* pula = TPulaRekordow::Utworz(bajtow, 2 * par, sizeof(Duzy));
    ASSERT_NE(pula, nullptr);
    struct Rekord {
        T_WoxBaseObject* obiekt;
        std::size_t rozmiar;
        char* ladunek;
        std::size_t dlugosc;
        char wzor;
    };
    std::vector<Rekord> rekordy;
    for (int i = 0; i < 2 * par; ++i) {
        pula->NastepnyZPuli();
        Rekord r{};
        if (i % 3 == 0) {
            auto* d = new Duzy();
            r = {d, sizeof(Duzy), d->ladunek, sizeof(d->ladunek), char('a' + i % 26)};
        } else {
            auto* m = new Maly();
            r = {m, sizeof(Maly), m->ladunek, sizeof(m->ladunek), char('a' + i % 26)};
        }
        std::memset(r.ladunek, r.wzor, r.dlugosc);
        rekordy.push_back(r);
    }
    pula->Zamknij();
    const auto* blok = reinterpret_cast<const char*>(rekordy.front().obiekt);   // the first record opens the block
    for (std::size_t i = 0; i < rekordy.size(); ++i) {
        const Rekord& r = rekordy[i];
        ASSERT_TRUE(TPulaRekordow::ZPuli(r.obiekt)) << i << ": the pool's room covers what the kept bytes take";
        const std::size_t od = std::size_t(reinterpret_cast<const char*>(r.obiekt) - blok);
        const std::size_t strona = (od + r.rozmiar - 1) / stronaDuza * stronaDuza;
        ASSERT_TRUE(strona == 0 || od >= strona + alignof(std::max_align_t)) << i << " at " << od;
        ASSERT_EQ(std::count(r.ladunek, r.ladunek + r.dlugosc, r.wzor), std::ptrdiff_t(r.dlugosc)) << i;
    }
    for (const Rekord& r : rekordy)
        delete r.obiekt;
    EXPECT_EQ(TPulaRekordow::Pul(), przed);
}

TEST(PulaRekordowDeathTest, ARecordFreedTwiceEndsTheProgram)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_DEATH(
        {
            TPulaRekordow* pula = TPulaRekordow::Utworz(2 * TPulaRekordow::Miejsce(sizeof(TPulaLisc)), 2);
            pula->NastepnyZPuli();
            auto* r = new TPulaLisc();
            pula->NastepnyZPuli();
            auto* trzymaPule = new TPulaLisc();
            pula->Zamknij();
            delete r;
            // The second delete of the same record.
            T_WoxBaseObject::operator delete(r, sizeof(TPulaLisc));
            delete trzymaPule;
        },
        "zwolniony dwukrotnie");
}

} // namespace
