// The contributions record and the revenue-and-expense book joined as the program joins them at
// start: the record takes its health figures and their final state from the book month, and the
// book books the record's own social total.
#include "KsiegaFixture.h"

#include "core/woxDane.h"
#include "core/woxKalendarz.h"
#include "registers/woxUzytkownik.h"
#include "store/woxBazaX1.h"
#include "store/woxBazy.h"
#include "tax/woxDef_ZUS_DRA.h"
#include "tax/woxSkladkiZUS.h"

#include <functional>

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

// A company that is a legal person has no owner paying his own contributions: the book month
// shows no owner's health contribution, the contributions record computes nothing and no owner's
// DRA is made of it; each refusal says why and where the company's own DRA is made.
TEST_F(KsiazkaISkladkiZUSTest, SpolkaBezSkladekWlascicielaIDRA)
{
    firma(true);
    TMiesiacKsiazka* sty = ksiazka(2024, 1);
    TMiesiacKsiazka* lut = ksiazka(2024, 2);
    wpisKsiazki(sty, 5, {{rkSprzedazHandlowa, "10000"}});
    sty->Przelicz();
    lut->Przelicz();
    ASSERT_EQ(lut->NoweZdrowotne(), Zl("490")) << "a sole trader pays it";
    EXPECT_FALSE(FirmaOsobaPrawna());

    TUzytkownik* u = DomyslnyUzytkownik();
    ASSERT_NE(u, nullptr);
    u->Dane()->SetFirma(QStringLiteral("Żuraw Spółka z o.o."));
    ASSERT_TRUE(FirmaOsobaPrawna());
    EXPECT_EQ(lut->PodstawaZdrowotnego(), Currency());
    EXPECT_EQ(lut->NoweZdrowotne(), Currency());
    EXPECT_EQ(lut->MinimalneZdrowotne(), Currency());

    TSkladkiZUS* z = skladki(2024, 2, [](TSkladkiZUS& s) { s.SetKsiazka(true); });
    for (const auto& akcja : std::initializer_list<std::function<void()>>{[z] { z->WstawStandardowe(true); },
                                                                          [z] { z->PrzeliczZdrowotna(true); }}) {
        PodatkiKomunikaty::instance().shown.clear();
        EXPECT_THROW(akcja(), std::exception);
        ASSERT_FALSE(PodatkiKomunikaty::instance().shown.isEmpty());
        EXPECT_TRUE(PodatkiKomunikaty::instance().shown.last().text.contains(QStringLiteral("osobą prawną")));
    }
    EXPECT_EQ(z->Suma(), Currency());
    z->Lock();
    z->SetZamkniety(true);
    z->Unlock();
    PodatkiKomunikaty::instance().shown.clear();
    EXPECT_THROW(TZUS_DRA::ZeSkladek(z), std::exception);
    ASSERT_FALSE(PodatkiKomunikaty::instance().shown.isEmpty());
    EXPECT_TRUE(PodatkiKomunikaty::instance().shown.last().text.contains(QStringLiteral("PUE ZUS")));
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

// The book's check asks for an entry of the contributions only once they are paid: unpaid ones
// are pulled in by nothing yet, so they are no missing entry.
TEST_F(KsiazkaISkladkiZUSTest, SprawdzenieKsiazkiNieSzukaWpisuNiezaplaconychSkladek)
{
    firma(false);
    TSkladkiZUS* z = skladki(2026, 12, [](TSkladkiZUS& s) { s.SetJestChorobowe(true); });
    odpowiedzi({true});
    z->WstawStandardowe(true);
    ASSERT_FALSE(z->RazemSpoleczneFP().isZero());
    TMiesiacKsiazka* gru = ksiazka(2026, 12);

    TPoprawnoscKsiegowania w;
    gru->WeryfikujKsiegowanie(w);
    EXPECT_EQ(w.Braki, 0) << qPrintable(w.Uwagi);
    EXPECT_FALSE(w.Uwagi.contains(QStringLiteral("brak wpisu"))) << qPrintable(w.Uwagi);

    z->Lock();
    z->SetZaplacono(true);
    z->SetDataZaplaty(EncodeDateTime(2026, 12, 10));
    z->Unlock();
    gru->WeryfikujKsiegowanie(w);
    EXPECT_EQ(w.Braki, 1) << "paid in December, it must be in December's book";
}

} // namespace
