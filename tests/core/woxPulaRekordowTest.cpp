// The pool a store load builds its records in: one record per arming, records made inside a
// record's constructor from the heap, every record freed once by whoever deletes it, and the
// block gone with the last one.
#include "core/woxObject.h"
#include "core/woxPulaRekordow.h"

#include <gtest/gtest.h>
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
