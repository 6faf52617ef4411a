// Interest counted day by day over the built-in rate history, with a fixed clock.
#include "FinanseFixture.h"
#include "finance/woxKalkulatorOdsetkowy.h"
#include "documents/woxWplaty.h"
#include "store/WoxList.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

TDateTime odsD(int y, int m, int d) { return EncodeDateTime(y, m, d); }

struct PrzypadekOdsetek {
    const char* nazwa;
    TRodzajOdsetek rodzaj;
    const char* kwota;
    TDateTime termin, doDnia;
    bool zaokraglij;
    const char* odsetki;
    int dni;
    const char* wOpisie;
};

} // namespace

TEST(KalkulatorOdsetkowy, VectorsOfEveryKindGiveTheirInterest)
{
    const PrzypadekOdsetek tabela[] = {
        {"civil, 10 days at 9.25% over 366", odCywilne, "1000.00", odsD(2024, 1, 10), odsD(2024, 1, 20), false, "2.53", 10, "Czas zaległości: 10 dni."},
        {"tax below 8.70 is not paid", odPodatkowe, "1000.00", odsD(2024, 1, 10), odsD(2024, 1, 20), false, "0", 10,
         "Odsetek podatkowych poniżej 8.70 nie płaci się."},
        // 100000 at 14.5% / 365 for 10 days = 397.26; halved before rounding 198.63, 1.5 times 595.89
        {"tax 50%", odPodatkowe50, "100000.00", odsD(2024, 1, 10), odsD(2024, 1, 20), false, "198.63", 10, "Odsetki wyniosły"},
        {"tax 150%", odPodatkowe150, "100000.00", odsD(2024, 1, 10), odsD(2024, 1, 20), false, "595.89", 10, "Odsetki wyniosły"},
        // 4 days at 8.25% (to 2022-03-08) and 3 at 9% from 2022-03-09; commercial, 365-day year: 33 + 27
        {"rate change mid-period", odHandlowe, "36500.00", odsD(2022, 3, 4), odsD(2022, 3, 11), false, "60.00", 7, "ustawowe w transakcjach handlowych"},
        {"due date on the to-date", odCywilne, "1000.00", odsD(2024, 1, 10), odsD(2024, 1, 10), false, "0", 0, "Termin płatności jest nieprawidłowy."},
        {"no due date", odCywilne, "1000.00", 0, odsD(2024, 1, 10), false, "0", 0, "Termin płatności jest nieprawidłowy."},
        {"days before the first row bear nothing", odCywilne, "1000.00", odsD(2008, 12, 1), odsD(2008, 12, 14), false, "0", 13, "Czas zaległości"},
    };
    for (const auto& p : tabela) {
        SCOPED_TRACE(p.nazwa);
        std::unique_ptr<TObliczeniaOdsetek> o(
            TKalkulatorOdsetkowy::Oblicz(nullptr, p.rodzaj, Kw(p.kwota), p.termin, p.doDnia, true, nullptr, p.zaokraglij));
        EXPECT_EQ(o->Odsetki(), Kw(p.odsetki));
        EXPECT_EQ(o->Dni(), p.dni);
        EXPECT_TRUE(o->Opis().contains(QString::fromUtf8(p.wOpisie))) << o->Opis().toStdString();
    }
}

TEST(KalkulatorOdsetkowy, RateChangeUsesEachDaysOwnRow)
{
    std::unique_ptr<TObliczeniaOdsetek> o(
        TKalkulatorOdsetkowy::Oblicz(nullptr, odHandlowe, Kw("36500"), odsD(2022, 3, 4), odsD(2022, 3, 11), true, nullptr, false));
    ASSERT_EQ(o->Dzienne.size(), 7u);
    EXPECT_EQ(o->Dzienne[3].Stawka, Kw("8.25"));   // 2022-03-08
    EXPECT_EQ(o->Dzienne[4].Stawka, Kw("9"));      // 2022-03-09
    EXPECT_NEAR(o->Dzienne[4].OdsetkiDnia, 9.0, 1e-9);
    EXPECT_TRUE(o->TabelaObliczen().contains(QStringLiteral("9%")));
}

TEST(KalkulatorOdsetkowy, APaymentOfTheWholeAmountEndsTheCountOnItsDay)
{
    TwoxTempList pozycje;
    std::unique_ptr<TWplata> w(TWplata::CreateZDanymi(0, nullptr, QStringLiteral("wpłata"), QString(), Kw("1000"),
                                                       odsD(2024, 1, 15), false, true));
    pozycje.Add(w.get());
    std::unique_ptr<TObliczeniaOdsetek> o(TKalkulatorOdsetkowy::Oblicz(nullptr, odCywilne, Kw("1000"), odsD(2024, 1, 10),
                                                                       odsD(2024, 2, 20), true, &pozycje, false));
    pozycje.Oproznij();
    EXPECT_EQ(o->Dni(), 5);
    // the payment day still bears the full base: 5 days of 1000 at 9.25% / 366
    EXPECT_EQ(o->Odsetki(), Kw("1.26"));
    EXPECT_TRUE(o->Opis().contains(QStringLiteral("Uwzględniono 1 należności i wpłat cząstkowych.")));
}

TEST(KalkulatorOdsetkowy, TaxAmountsAndInterestRoundToWholeZlotyWhenAsked)
{
    // 1000.50 becomes 1001 before the count
    std::unique_ptr<TObliczeniaOdsetek> o(TKalkulatorOdsetkowy::Oblicz(nullptr, odPodatkowe, Kw("1000.50"), odsD(2024, 1, 10),
                                                                       odsD(2024, 1, 20), true, nullptr, true));
    EXPECT_EQ(o->Kwota(), Kw("1001"));
    EXPECT_TRUE(o->Opis().contains(QStringLiteral("została zaokrąglona do pełnych złotych.")));
    // interest of 12.49 and 12.50 (tax rate 14.5%, 365 days): amounts chosen for those sums
    struct {
        const char* kwota;
        int dni;
        const char* surowe;
        const char* zaokraglone;
    } const tabela[] = {{"3144", 10, "12.49", "12"}, {"3147", 10, "12.50", "13"}};
    for (const auto& t : tabela) {
        std::unique_ptr<TObliczeniaOdsetek> bez(TKalkulatorOdsetkowy::Oblicz(nullptr, odPodatkowe, Kw(t.kwota), odsD(2024, 1, 10),
                                                                             odsD(2024, 1, 10) + t.dni, false, nullptr, false));
        EXPECT_EQ(bez->Odsetki(), Kw(t.surowe)) << t.kwota;
        EXPECT_EQ(TKalkulatorOdsetkowy::KwotaOdsetek(odPodatkowe, false, Kw(t.kwota), odsD(2024, 1, 10), odsD(2024, 1, 10) + t.dni,
                                                     nullptr, true),
                  Kw(t.zaokraglone))
            << t.kwota;
    }
}

TEST(KalkulatorOdsetkowy, RateTableHasItsRowsAndRecentRowsFollowTheFormulas)
{
    const TStawkiOdsetek& t = StawkiOdsetek();
    ASSERT_EQ(t.size(), 27u);
    for (const TStawkaOdsetek& s : t) {
        if (DateTimeToQDate(s.Od).year() < 2021)
            continue;
        EXPECT_EQ(s.Ustawowe, s.Referencyjna + Kw("3.5"));
        EXPECT_EQ(s.Handlowe, s.Referencyjna + Kw("5.5"));
        EXPECT_EQ(s.Podatkowe, std::max((s.Referencyjna + Kw("0.5")) * 2 + Kw("2"), Kw("8")));
    }
    EXPECT_EQ(t.back().Podatkowe, Kw("10.5"));
    EXPECT_EQ(StawkaNaDzien(odsD(2008, 12, 14)).Ustawowe, Currency());
}

TEST(KalkulatorOdsetkowy, StoredComputationReadsBackWithItsRows)
{
    std::unique_ptr<TObliczeniaOdsetek> o(
        TKalkulatorOdsetkowy::Oblicz(nullptr, odCywilne, Kw("1000"), odsD(2024, 1, 10), odsD(2024, 1, 20), true, nullptr, false));
    TwoxStream s;
    o->SaveToStream(s);
    s.Seek(0);
    TObliczeniaOdsetek kopia;
    kopia.LoadFromStream(s);
    EXPECT_EQ(kopia.Odsetki(), o->Odsetki());
    ASSERT_EQ(kopia.Dzienne.size(), 10u);
    EXPECT_DOUBLE_EQ(kopia.Dzienne[9].Narastajaco, o->Dzienne[9].Narastajaco);
    EXPECT_EQ(kopia.Salda.size(), 10u);
    // a count beyond the bytes left is refused, not allocated
    std::unique_ptr<TObliczeniaOdsetek> bez(
        TKalkulatorOdsetkowy::Oblicz(nullptr, odCywilne, Kw("1000"), odsD(2024, 1, 10), odsD(2024, 1, 20), false, nullptr, false));
    TwoxStream zapis;
    bez->SaveToStream(zapis);
    QByteArray b = zapis.Data();
    const qint32 duzo = 0x7fffffff;
    b.replace(b.size() - 4, 4, reinterpret_cast<const char*>(&duzo), 4);
    TwoxStream zly(b);
    TObliczeniaOdsetek uszkodzony;
    EXPECT_THROW(uszkodzony.LoadFromStream(zly), Exception);
}
