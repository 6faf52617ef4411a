// The contributions record and the revenue-and-expense book joined as the program joins them at
// start: the record takes its health figures and their final state from the book month, and the
// book books the record's own social total.
#include "KsiegaFixture.h"

#include "core/woxKalendarz.h"
#include "store/woxBazaX1.h"
#include "store/woxBazy.h"
#include "tax/woxSkladkiZUS.h"

namespace {

class KsiazkaISkladkiZUSTest : public KsiegaTest {
protected:
    void SetUp() override
    {
        KsiegaTest::SetUp();
        ZarejestrujSkladkiZUS();
        KsiazkaDlaZUS = TKsiazkaDlaZUS();
        PolaczSkladkiZUSZKsiazka();
    }
    void TearDown() override
    {
        KsiazkaDlaZUS = TKsiazkaDlaZUS();
        delete BazaX1WgNumeru(baza_SkladkiZUS);
        KsiegaTest::TearDown();
    }
    static TSkladkiZUS* skladki(int rok, int mm, const std::function<void(TSkladkiZUS&)>& ustaw)
    {
        TSkladkiZUS* z = TSkladkiZUS::ZaMiesiac(EncodeDateTime(rok, mm, 1));
        z->Lock();
        ustaw(*z);
        z->Unlock();
        return z;
    }
};

TEST_F(KsiazkaISkladkiZUSTest, ZdrowotnaZMiesiacaKsiazkiIJejOstatecznosc)
{
    firma(true);
    TMiesiacKsiazka* sty = ksiazka(2024, 1);
    TMiesiacKsiazka* lut = ksiazka(2024, 2);
    wpisKsiazki(sty, 5, {{rkSprzedazHandlowa, "10000"}});
    wpisKsiazki(lut, 5, {{rkSprzedazHandlowa, "20000"}, {rkPozostaleWydatki, "5000"}});
    sty->Przelicz();
    lut->Przelicz();
    ASSERT_EQ(lut->PodstawaZdrowotnego(), Zl("10000"));
    ASSERT_EQ(lut->NoweZdrowotne(), Zl("490"));

    TSkladkiZUS* z = skladki(2024, 2, [](TSkladkiZUS& s) {
        s.SetKsiazka(true);
        s.SetLiniowy(true);
    });
    z->PrzeliczZdrowotna(true);
    EXPECT_EQ(z->PodstawaZdrowotne(), Zl("10000"));
    EXPECT_EQ(z->Zdrowotne(), Zl("490"));
    EXPECT_FALSE(z->OstateczneZdrowotne()) << "the book month before is still open";
    sty->Lock();
    sty->SetZamkniety(true);
    sty->Unlock();
    EXPECT_TRUE(z->OstateczneZdrowotne());
}

TEST_F(KsiazkaISkladkiZUSTest, KsiazkaKsiegujeSpoleczneRekordu)
{
    firma(false);
    TSkladkiZUS* z = skladki(2024, 3, [](TSkladkiZUS& s) {
        s.SetJestChorobowe(true);
        s.SetDataZaplaty(EncodeDateTime(2024, 4, 15));
    });
    odpowiedzi({true});
    z->WstawStandardowe(true);
    ASSERT_FALSE(z->RazemSpoleczneFP().isZero());

    std::unique_ptr<TWpisKsiazki> w(TWpisKsiazki::CreateZeSkladki(ksiazka(2024, 4), false, z));
    ASSERT_TRUE(w);
    EXPECT_EQ(w->SumaKosztu(), z->RazemSpoleczneFP());
}

} // namespace
