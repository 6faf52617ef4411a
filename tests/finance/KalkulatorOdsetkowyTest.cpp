// Interest counted day by day over the built-in rate history, with a fixed clock.
#include "FinanseFixture.h"
#include "finance/woxKalkulatorOdsetkowy.h"
#include "documents/woxWplaty.h"
#include "store/WoxList.h"

#include <gtest/gtest.h>

#include <QList>
#include <QPair>

#include <memory>
#include <vector>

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
        // late-payment interest of the civil code: reference 5.75 + 5.5 = 11.25%; 1000 × 11.25% × 10 / 366 = 3.07
        {"civil, 10 days at 11.25% over 366", odCywilne, "1000.00", odsD(2024, 1, 10), odsD(2024, 1, 20), false, "3.07", 10, "Czas zaległości: 10 dni."},
        {"tax below 8.70 is not paid", odPodatkowe, "1000.00", odsD(2024, 1, 10), odsD(2024, 1, 20), false, "0", 10,
         "Odsetek podatkowych poniżej 8.70 nie płaci się."},
        // 100000 at 14.5% / 365 for 10 days = 397.26; halved before rounding 198.63, 1.5 times 595.89
        {"tax 50%", odPodatkowe50, "100000.00", odsD(2024, 1, 10), odsD(2024, 1, 20), false, "198.63", 10, "Odsetki wyniosły"},
        {"tax 150%", odPodatkowe150, "100000.00", odsD(2024, 1, 10), odsD(2024, 1, 20), false, "595.89", 10, "Odsetki wyniosły"},
        // civil: 4 days at 8.25% (reference 2.75 to 2022-03-08) and 3 at 9% (3.50 from 2022-03-09), 365-day year: 33 + 27
        {"rate change mid-period", odCywilne, "36500.00", odsD(2022, 3, 4), odsD(2022, 3, 11), false, "60.00", 7, "ustawowe cywilne"},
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
        TKalkulatorOdsetkowy::Oblicz(nullptr, odCywilne, Kw("36500"), odsD(2022, 3, 4), odsD(2022, 3, 11), true, nullptr, false));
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
    // the payment day still bears the full base: 5 days of 1000 at 11.25% / 366
    EXPECT_EQ(o->Odsetki(), Kw("1.54"));
    EXPECT_EQ(o->DataDo(), odsD(2024, 1, 15)) << "interest runs up to the payment, not to the day asked";
    EXPECT_TRUE(o->Opis().contains(QStringLiteral("Uwzględniono 1 należności i wpłat cząstkowych.")));
}

// Payments end the count on their day: a day late is a day of interest, a debt paid by its due
// date bears none; 1000 zł commercial in 2026 H1 (14%), due 20 May 2026.
TEST(KalkulatorOdsetkowy, PaymentsLowerTheDebtFromTheirDayOn)
{
    const struct {
        const char* nazwa;
        QList<QPair<TDateTime, const char*>> wplaty;
        bool ok;
        int dni;
        const char* odsetki;   // by hand
    } tabela[] = {
        {"a day late: one day", {{odsD(2026, 5, 21), "1000"}}, true, 1, "0.38"},   // 1000 × 14% / 365
        // 5 days of 1000 and 10 of 500: 14% × 10000 / 365
        {"half, then the rest", {{odsD(2026, 5, 25), "500"}, {odsD(2026, 6, 4), "500"}}, true, 15, "3.84"},
        {"on the due date", {{odsD(2026, 5, 20), "1000"}}, false, 0, "0"},
        {"before the due date", {{odsD(2026, 5, 2), "400"}, {odsD(2026, 5, 10), "600"}}, false, 0, "0"},
    };
    for (const auto& c : tabela) {
        SCOPED_TRACE(c.nazwa);
        std::vector<std::unique_ptr<TWplata>> wplaty;
        TwoxTempList pozycje;
        for (const auto& [data, kwota] : c.wplaty) {
            wplaty.emplace_back(TWplata::CreateZDanymi(0, nullptr, QStringLiteral("wpłata"), QString(), Kw(kwota), data, false, true));
            pozycje.Add(wplaty.back().get());
        }
        std::unique_ptr<TObliczeniaOdsetek> o(TKalkulatorOdsetkowy::Oblicz(nullptr, odHandlowe, Kw("1000"), odsD(2026, 5, 20),
                                                                           odsD(2026, 6, 30), true, &pozycje, false));
        pozycje.Oproznij();
        EXPECT_EQ(o->OK(), c.ok);
        EXPECT_EQ(o->Dni(), c.dni);
        EXPECT_EQ(o->Odsetki(), Kw(c.odsetki));
        if (!c.ok)
            EXPECT_TRUE(o->Opis().contains(QStringLiteral("zapłacona w terminie"))) << o->Opis().toStdString();
    }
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

// Commercial interest is the reference rate of 1 January or 1 July plus 8 points (plus 10 from
// 2020) for the whole half-year, whatever the reference rate does within it; each case is summed
// by hand, period by period.
TEST(KalkulatorOdsetkowy, CommercialInterestIsSummedPeriodByPeriod)
{
    const PrzypadekOdsetek tabela[] = {
        // 2026 H1: reference 4.00 on 1 January + 10 = 14%; 1495.80 × 14% × 15 / 365 = 8.606
        {"15 days late in 2026", odHandlowe, "1495.80", odsD(2026, 5, 21), odsD(2026, 6, 5), false, "8.61", 15, "Czas zaległości: 15 dni."},
        // the cut to 3.75 on 2026-03-05 does not reach the commercial rate before 1 July
        {"reference cut within a half-year", odHandlowe, "1495.80", odsD(2026, 2, 25), odsD(2026, 3, 12), false, "8.61", 15,
         "ustawowe w transakcjach handlowych"},
        // 11 days of 2025 H2 at 5.25 + 10 = 15.25% and 10 of 2026 H1 at 14%: 1495.80 × (1.6775 + 1.4) / 365 = 12.612
        {"across 1 January 2026", odHandlowe, "1495.80", odsD(2025, 12, 20), odsD(2026, 1, 10), false, "12.61", 21, "Czas zaległości: 21 dni."},
        // 2 days of 2022 H1 at 1.75 + 10 = 11.75% and 3 of 2022 H2 at 6.00 + 10 = 16%: 100 × (0.235 + 0.48) = 71.50
        {"across 1 July 2022", odHandlowe, "36500.00", odsD(2022, 6, 28), odsD(2022, 7, 3), false, "71.50", 5, "Czas zaległości: 5 dni."},
        // 5 days of 2019 at 1.5 + 8 = 9.5% / 365 and 5 of 2020 at 1.5 + 10 = 11.5% / 366: 13.014 + 15.710
        {"the margin of 2020", odHandlowe, "10000.00", odsD(2019, 12, 26), odsD(2020, 1, 5), false, "28.72", 10, "Czas zaległości: 10 dni."},
        // 7 days of 2022 H1 at 11.75% although the reference rose on 9 March: 7 × 11.75
        {"a rise within a half-year", odHandlowe, "36500.00", odsD(2022, 3, 4), odsD(2022, 3, 11), false, "82.25", 7, "Czas zaległości: 7 dni."},
        // the civil rate follows the reference at once: 7 days at 4.00 + 5.5 = 9.5% and 8 at 3.75 + 5.5 = 9.25%
        {"civil across the March cut", odCywilne, "1495.80", odsD(2026, 2, 25), odsD(2026, 3, 12), false, "5.76", 15, "Czas zaległości: 15 dni."},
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

// The rates of the table against the published ones: late-payment interest (civil code), the
// commercial rates of the Minister's half-yearly announcements and the tax arrears rate.
TEST(KalkulatorOdsetkowy, RateTableGivesThePublishedRatesOfEachDay)
{
    const struct {
        TDateTime dzien;
        const char *ustawowe, *handlowe, *podatkowe;
    } tabela[] = {
        {odsD(2016, 1, 1), "7", "9.5", "8"},        {odsD(2019, 12, 31), "7", "9.5", "8"},
        {odsD(2020, 1, 1), "7", "11.5", "8"},       {odsD(2020, 3, 18), "6.5", "11.5", "8"},
        {odsD(2020, 5, 29), "5.6", "11.5", "8"},    {odsD(2020, 7, 1), "5.6", "10.1", "8"},
        {odsD(2021, 10, 7), "6", "10.1", "8"},      {odsD(2022, 1, 1), "7.25", "11.75", "8"},
        {odsD(2022, 2, 9), "8.25", "11.75", "8.5"}, {odsD(2022, 7, 1), "11.5", "16", "15"},
        {odsD(2022, 9, 8), "12.25", "16", "16.5"},  {odsD(2023, 1, 1), "12.25", "16.75", "16.5"},
        {odsD(2023, 10, 5), "11.25", "16.75", "14.5"}, {odsD(2024, 1, 1), "11.25", "15.75", "14.5"},
        {odsD(2025, 5, 8), "10.75", "15.75", "13.5"}, {odsD(2025, 7, 1), "10.75", "15.25", "13.5"},
        {odsD(2025, 7, 3), "10.5", "15.25", "13"},  {odsD(2025, 12, 4), "9.5", "15.25", "11"},
        {odsD(2026, 1, 1), "9.5", "14", "11"},      {odsD(2026, 3, 5), "9.25", "14", "10.5"},
        // past the table's last change the half-year still takes its own reference rate
        {odsD(2027, 2, 1), "9.25", "13.75", "10.5"},
    };
    for (const auto& t : tabela) {
        SCOPED_TRACE(DateTimeToQDate(t.dzien).toString(Qt::ISODate).toStdString());
        const TStawkaOdsetek s = StawkaNaDzien(t.dzien);
        EXPECT_EQ(s.Ustawowe, Kw(t.ustawowe));
        EXPECT_EQ(s.Handlowe, Kw(t.handlowe));
        EXPECT_EQ(s.Podatkowe, Kw(t.podatkowe));
    }
    // the rows themselves hold the rate of their day, as the calculator's rate page shows them
    for (const TStawkaOdsetek& s : StawkiOdsetek())
        EXPECT_EQ(s.Handlowe, StawkaNaDzien(s.Od).Handlowe) << DateTimeToQDate(s.Od).toString(Qt::ISODate).toStdString();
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
