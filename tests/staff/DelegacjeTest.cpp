// Business trips: the settlement's span, per diems, nights and amounts, the per-diem file and the
// countries dictionary, the order and settlement markup, the stored record, the clone and the
// refusals of settling and of the cash entries.
#include "SrodkiFixture.h"

#include "core/woxDane.h"
#include "core/woxKwoty.h"
#include "core/woxStringList.h"
#include "platform/CodePages.h"
#include "shell/woxSlowniki.h"
#include "staff/ui/EdycjaDelegacji.h"
#include "staff/wox_dm_Delegacje.h"
#include "ui/WoxPanelDane.h"
#include "ui/woxLabel.h"
#include "staff/woxWydrukDelegacji.h"

#include <QDir>
#include <QFile>
#include <limits>

namespace {

// The year is fixed, so the cases don't depend on the day they run. Expected moments come from the
// same call as the inputs, which lets the ends of a span be compared exactly even though a moment
// is a fraction of a day.
TDateTime delChwila(int m, int d, int h, int min) { return EncodeDateTime(2026, m, d, h, min); }

// A trip of one included journey from departure to arrival.
TDaneRozliczenia delJedenPrzejazd(TDateTime od, TDateTime doChwili)
{
    TDaneRozliczenia we;
    // The one ticked journey costs nothing. The other journeys keep their defaults and do not
    // widen the span. A caller that checks amounts fills the costs in afterwards, as
    // KwotyRozliczenia does.
    we.Przejazdy[0] = {true, od, doChwili, Currency()};
    // A rate of 45 keeps the expected amounts easy to check by hand: two and a half per diems make
    // 112.50.
    we.StawkaDiety = Currency::fromInt(45);
    return we;
}

} // namespace

class DelegacjeTest : public SrodkiTest {};

TEST_F(DelegacjeTest, OkresDietyINoclegi)
{
    struct Przypadek {
        const char* opis;
        TDateTime od, doChwili;
        int dni;
        // The hours left over after the full 24-hour days, not the whole length: 1 March 08:00 to
        // 3 March 04:30 lasts 44.5 hours, which is 1 day and 20.5 hours.
        double godziny;
        // The rows without a full day put the limits at 8 and 12 hours: 7:59 earns nothing, 8 and
        // 12 hours a half, 12.5 a full per diem. After full days a shorter remainder already
        // counts: 2 days and 4 hours give 2.5.
        double diety;
        // Nights follow the full days, not the midnights passed: 1 March 23:30 to 3 March 10:00
        // crosses two midnights, but its 34.5 hours hold one full day and so one night.
        int noclegi;
    };
    // Bad spans must come out as zeros, without an exception or negative numbers. Both 1e300 and
    // 9.3e18 lie above the largest signed 64-bit integer, about 9.22e18, so turning such a day
    // number straight into an integer would be undefined behaviour.
    const Przypadek przypadki[] = {
        {"jeden dzień 07:00-15:00", delChwila(3, 1, 7, 0), delChwila(3, 1, 15, 0), 0, 8, 0.5, 0},
        {"jeden dzień 07:00-19:30", delChwila(3, 1, 7, 0), delChwila(3, 1, 19, 30), 0, 12.5, 1, 0},
        {"jeden dzień 07:00-14:59", delChwila(3, 1, 7, 0), delChwila(3, 1, 14, 59), 0, 7.9833, 0, 0},
        {"jeden dzień 12 godzin", delChwila(3, 1, 7, 0), delChwila(3, 1, 19, 0), 0, 12, 0.5, 0},
        {"1 marca 08:00 - 3 marca 12:00", delChwila(3, 1, 8, 0), delChwila(3, 3, 12, 0), 2, 4, 2.5, 2},
        {"do 3 marca 04:30", delChwila(3, 1, 8, 0), delChwila(3, 3, 4, 30), 1, 20.5, 2, 1},
        {"23:30 pierwszego dnia do 10:00 trzeciego", delChwila(3, 1, 23, 30), delChwila(3, 3, 10, 0), 1, 10.5, 2, 1},
        // the travel regulation: exactly 8 remaining hours are half a per diem, above them a full one
        {"dzień i dokładnie 8 godzin", delChwila(3, 1, 8, 0), delChwila(3, 2, 16, 0), 1, 8, 1.5, 1},
        {"dzień i 8 godzin i minuta", delChwila(3, 1, 8, 0), delChwila(3, 2, 16, 1), 1, 8.0167, 2, 1},
        {"pełne dwie doby", delChwila(3, 1, 8, 0), delChwila(3, 3, 8, 0), 2, 0, 2, 2},
        {"powrót przed wyjazdem", delChwila(3, 3, 8, 0), delChwila(3, 1, 8, 0), 0, 0, 0, 0},
        // a damaged record's moment outside the calendar counts no time
        {"przyjazd poza kalendarzem", delChwila(3, 1, 8, 0), 1e300, 0, 0, 0, 0},
        {"wyjazd poza kalendarzem", -1e300, delChwila(3, 1, 8, 0), 0, 0, 0, 0},
        {"przyjazd za rokiem 9999", delChwila(3, 1, 8, 0), 9.3e18, 0, 0, 0, 0},
    };
    for (const Przypadek& p : przypadki) {
        const TOkresDelegacji o = OkresDelegacji(delJedenPrzejazd(p.od, p.doChwili));
        EXPECT_EQ(o.Dni, p.dni) << p.opis;
        // The tolerance fits the four decimals written in the table: 7 hours 59 minutes is
        // 7.98333... against 7.9833, a difference of about 0.00003.
        EXPECT_NEAR(o.Godziny, p.godziny, 0.00005) << p.opis;
        // Halves are exact in binary floating point, so the per diems are compared without the
        // tolerance the hours need.
        EXPECT_EQ(o.IleDiet(), p.diety) << p.opis;
        EXPECT_EQ(o.Noclegi, p.noclegi) << p.opis;
    }
}

TEST_F(DelegacjeTest, OkresZPrzejazdowWDelegacji)
{
    // the span runs from the earliest departure to the latest arrival of the included journeys
    TDaneRozliczenia we;
    we.Przejazdy[0] = {true, delChwila(3, 1, 8, 0), delChwila(3, 1, 11, 0), Currency()};
    // This unticked journey starts before and ends after the two ticked ones. Taking it in would
    // move both ends and turn 2 days and 4 hours into 10 days.
    we.Przejazdy[1] = {false, delChwila(2, 27, 6, 0), delChwila(3, 9, 6, 0), Currency()};
    we.Przejazdy[2] = {true, delChwila(3, 3, 9, 0), delChwila(3, 3, 12, 0), Currency()};
    TOkresDelegacji o = OkresDelegacji(we);
    EXPECT_EQ(o.Od, delChwila(3, 1, 8, 0));
    EXPECT_EQ(o.Do, delChwila(3, 3, 12, 0));
    // Per diems are counted in halves: two full days make 4 and the remaining 4 hours add 1.
    EXPECT_EQ(o.PolowyDiet, 5);
    // a journey without moments leaves the span open: nothing is counted
    TDaneRozliczenia puste;
    puste.Przejazdy[0].Jest = true;
    o = OkresDelegacji(puste);
    // Zero is the unset moment. Ticking a journey without dates must not make the span count from
    // day zero.
    EXPECT_EQ(o.Od, 0);
    EXPECT_EQ(o.Dni, 0);
    EXPECT_EQ(o.PolowyDiet, 0);
    EXPECT_EQ(o.Noclegi, 0);
}

TEST_F(DelegacjeTest, KwotyRozliczenia)
{
    // The span is 2 days and 4 hours, so the lump sums below rest on 2.5 per diems and 2 nights.
    TDaneRozliczenia we = delJedenPrzejazd(delChwila(3, 1, 8, 0), delChwila(3, 3, 12, 0));
    // The three flags switch the lump sums on. With the same span and the flags cleared, the
    // amounts drop to zero further down.
    we.SaDiety = we.RyczaltNaDojazdy = we.RyczaltNaNoclegi = true;
    we.Przejazdy[0].Koszt = Kw("80");
    we.Przejazdy[1] = {false, 0, 0, Kw("100")};
    we.NoclegiWgRachunkow = Kw("10");
    we.InneWgZalacznikow = Kw("5");
    we.ZaliczkaUdzielona = Kw("500");
    we.Zatwierdzono = Kw("420");
    TWynikRozliczenia w = ObliczRozliczenie(we);
    EXPECT_EQ(w.Diety, Kw("112.50"));
    // 22.50 is a fifth of the 112.50 in per diems, and 135 is two nights at one and a half rates,
    // 2 x 67.50.
    EXPECT_EQ(w.DojazdyRYczalt, Kw("22.50"));
    EXPECT_EQ(w.NoclegiRYczalt, Kw("135"));
    // the unticked journey of 100.00 adds nothing, to the shown cost or to the total
    EXPECT_EQ(w.KosztPrzejazdu[0], Kw("80"));
    EXPECT_EQ(w.KosztPrzejazdu[1], Currency());
    // The ticked journey's 80 plus the 22.50 lump sum for local travel.
    EXPECT_EQ(w.PrzejazdyDojazdy, Kw("102.50"));
    // The total is 365. Nights by receipts (10) and the lump sum for nights (135) are both added;
    // neither replaces the other.
    EXPECT_EQ(w.OgolemWYdatki, Kw("102.50") + Kw("112.50") + Kw("10") + Kw("135") + Kw("5"));
    // The settlement compares the advance with the approved amount, 500 - 420, and not with the
    // 365 of computed expenses.
    EXPECT_EQ(w.DoZwrotu, Kw("80"));
    EXPECT_EQ(w.DoWyplaty, Currency());

    // When the approved amount equals the advance, nothing is owed either way, so both results are
    // zero.
    we.Zatwierdzono = Kw("500");
    w = ObliczRozliczenie(we);
    EXPECT_EQ(w.DoZwrotu, Currency());
    EXPECT_EQ(w.DoWyplaty, Currency());
    // Above the advance the difference turns into a payout: 612.30 - 500 = 112.30. It is not
    // capped at the computed expenses.
    we.Zatwierdzono = Kw("612.30");
    w = ObliczRozliczenie(we);
    EXPECT_EQ(w.DoWyplaty, Kw("112.30"));

    // nothing granted: no amounts, and the settlement keeps four decimals (ties to even)
    we.SaDiety = we.RyczaltNaDojazdy = we.RyczaltNaNoclegi = false;
    w = ObliczRozliczenie(we);
    EXPECT_EQ(w.Diety, Currency());
    EXPECT_EQ(w.NoclegiRYczalt, Currency());
    EXPECT_EQ(w.DojazdyRYczalt, Currency());
    we.SaDiety = we.RyczaltNaDojazdy = true;
    // A tiny rate reaches the digits that 45 does not: 2.5 x 0.0003 = 0.00075 lies exactly between
    // two four-decimal amounts, so the rounding of the tie shows. The lump sum for nights stays
    // switched off.
    we.StawkaDiety = Kw("0.0003");
    w = ObliczRozliczenie(we);
    EXPECT_EQ(w.Diety, Kw("0.0008"));           // 0.00075 → 0.0008
    EXPECT_EQ(w.DojazdyRYczalt, Kw("0.0002"));  // 0.00015 → 0.0002

    // 120 kilometres at 1.15 each.
    EXPECT_EQ(KosztKilometrowki(120), Kw("138"));
}

TEST_F(DelegacjeTest, PlikDietIKraje)
{
    // A line holds the country, an equals sign, the currency and then two amounts after tabs. The
    // second line brings a decimal comma, a space between thousands and a currency suffix, so "1
    // 130,00 zł" has to read as 1130. The third stops after the currency. The bytes are
    // Windows-1250, so the Polish letters survive if LiniePlikuDiet decodes them with that code
    // page.
    const QByteArray plik = platform::encode(QStringLiteral("Niemcy=EUR\t49\t150\r\nBiałoruś=EUR\t42,50\t1 130,00 zł\r\n"
                                                            "Atlantyda=XAU\r\nbez znaku równości\r\n"),
                                             platform::CodePage::Windows1250);
    const QStringList linie = LiniePlikuDiet(plik);
    struct Przypadek {
        const char* kraj;
        const char* waluta;
        const char* dieta;
        const char* nocleg;
    };
    // Names match regardless of case, Polish letters included, so BIAŁORUŚ finds Białoruś. Missing
    // amounts become zero while the currency is kept. A line without an equals sign is not found
    // even by its exact text and gives the same empty result as an unknown country.
    const Przypadek przypadki[] = {
        {"Niemcy", "EUR", "49", "150"},  {"niemcy", "EUR", "49", "150"},    {"BIAŁORUŚ", "EUR", "42.50", "1130"},
        {"Atlantyda", "XAU", "0", "0"},  {"Narnia", "", "0", "0"},          {"bez znaku równości", "", "0", "0"},
    };
    for (const Przypadek& p : przypadki) {
        const TStawkaDiety s = StawkaDietyZLinii(linie, QString::fromUtf8(p.kraj));
        EXPECT_EQ(s.Waluta, QString::fromUtf8(p.waluta)) << p.kraj;
        EXPECT_EQ(s.Dieta, Kw(p.dieta)) << p.kraj;
        EXPECT_EQ(s.Nocleg, Kw(p.nocleg)) << p.kraj;
    }
    // the file that travels with the program: a country it lacks gives nothing and no message
    const TStawkaDiety brak = TDelegacja::StawkaDietyKraju(QStringLiteral("Narnia"));
    EXPECT_TRUE(brak.Waluta.isEmpty());
    EXPECT_TRUE(brak.Dieta.isZero());
    // The fixture's list collects the messages the program shows, so an empty list means the
    // failed lookup stayed silent.
    EXPECT_TRUE(okna().shown.isEmpty());
    EXPECT_EQ(TDelegacja::StawkaDietyKraju(QStringLiteral("niemcy")).Waluta, QStringLiteral("EUR"));
}

TEST_F(DelegacjeTest, SlownikKrajowToZsamosci)
{
    // an identity whose countries dictionary holds words keeps them
    const QString wlasny = folder + QStringLiteral("własny/");
    // The folder has to exist first, because QFile creates the file but not the directories above
    // it.
    QDir().mkpath(wlasny);
    {
        // The inner block ends the file's life here: QFile writes out its buffer when destroyed,
        // so the dictionary created next reads the word and not an empty file.
        QFile f(wlasny + QStringLiteral("delegacje-kraje.wox"));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(platform::encode(QStringLiteral("Wakanda\r\n"), platform::CodePage::Windows1250));
    }
    UtworzSlownikKrajow(wlasny);
    ASSERT_NE(SlownikKrajow(), nullptr);
    // The list must equal this single word. Countries from the per-diem file merged into a
    // dictionary that already has content would fail here.
    EXPECT_EQ(SlownikKrajow()->ListaSlownika()->Lines(), QStringList{QStringLiteral("Wakanda")});
    // SlownikKrajow() gives one shared dictionary. It is freed before the next folder's is
    // created, so the second half starts without the first one's word.
    ZwolnijSlowniki();

    // an empty one is filled once with the countries of the per-diem file, names only
    UtworzSlownikKrajow(folder);
    ASSERT_NE(SlownikKrajow(), nullptr);
    const QStringList kraje = SlownikKrajow()->ListaSlownika()->Lines();
    EXPECT_TRUE(kraje.contains(QStringLiteral("Niemcy"))) << kraje.join(QLatin1Char(',')).toStdString();
    EXPECT_TRUE(kraje.contains(QStringLiteral("Białoruś")));
    // An equals sign in an entry would mean that a whole line, such as "Niemcy=EUR" with its
    // amounts, was taken instead of the country's name.
    for (const QString& k : kraje)
        EXPECT_FALSE(k.contains(QLatin1Char('='))) << k.toStdString();
    ZwolnijSlowniki();
    // After freeing, the shared pointer is null rather than dangling, so code running that late
    // can test for it.
    EXPECT_EQ(SlownikKrajow(), nullptr);
}

TEST_F(DelegacjeTest, WydrukPolecenia)
{
    TDelegacja d;
    d.Pracownik()->SetImie(QStringLiteral("Jan"));
    d.Pracownik()->SetNazwisko(QStringLiteral("Nowak"));
    d.SetStanowisko(QStringLiteral("handlowiec"));
    d.SetMiejsceDelegowania(QStringLiteral("Łódź"));
    d.SetCelDelegowania(QStringLiteral("targi"));
    d.SetSrodekTransportu(QStringLiteral("pociąg"));
    // The requested and granted advances differ on purpose: the request must print 300 and the
    // receipt 250, so swapping the two fails.
    d.SetZaliczkaWnioskowana(Kw("300"));
    d.SetZaliczkaUdzielona(Kw("250"));
    TDane wystawca;
    wystawca.SetImie(QStringLiteral("Anna"));
    wystawca.SetNazwisko(QStringLiteral("Kowalska"));
    TWydrukDelegacji w = PolecenieWyjazdu(d, &wystawca);
    // without a number: no " nr ", and the job title is the bare word
    EXPECT_EQ(w.TytulZadania, QStringLiteral("Delegacja "));
    EXPECT_TRUE(w.Naglowek.startsWith(QStringLiteral("<titlefont>Polecenie wyjazdu służbowego<br><left>Delegujący:<textfont><br>")))
        << w.Naglowek.toStdString();
    EXPECT_TRUE(w.Glowna.startsWith(QStringLiteral("<opisfont>delegowany:<br><textfont><b>Jan Nowak</b>  handlowiec<br>do: <b>Łódź</b>")))
        << w.Glowna.toStdString();
    // No dates were set on this trip, so the two days come from the default term of a new one,
    // both ends counted.
    EXPECT_TRUE(w.Glowna.contains(QStringLiteral("(2 dni łącznie)")));
    EXPECT_TRUE(w.Glowna.contains(QStringLiteral("<i>Anna Kowalska</i>")));
    EXPECT_TRUE(w.Zaliczka.contains(QStringLiteral("Proszę o wypłatę zaliczki w kwocie <b>") + ZlotyText(false, Kw("300"))));
    EXPECT_TRUE(w.Zaliczka.contains(QStringLiteral("Potwierdzam odbiór zaliczki w kwocie ") + ZlotyText(false, Kw("250")) +
                                    QStringLiteral(". Zobowiązuję się")));
    EXPECT_TRUE(w.Wiersze.isEmpty());
    // The order carries its title inside the header, so the separate title stays empty, as do the
    // table rows and the closing and additional parts.
    EXPECT_TRUE(w.Zamkniecie.isEmpty() && w.Dodatkowa.isEmpty() && w.Tytul.isEmpty());
    d.SetNumer(QStringLiteral("D/7"));
    // The print is a finished set of texts, so it has to be made again for the new number to
    // appear.
    w = PolecenieWyjazdu(d, &wystawca);
    EXPECT_TRUE(w.Naglowek.startsWith(QStringLiteral("<titlefont>Polecenie wyjazdu służbowego nr D/7<br>")));
    EXPECT_EQ(w.TytulZadania, QStringLiteral("Delegacja D/7"));
}

TEST_F(DelegacjeTest, WydrukRozliczenia)
{
    // A table row is one string: "|" parts the cells and <br> breaks the line within a cell.
    const QString naglowekTabeli = QStringLiteral(
        "Wyjazd - miejscowość<br>dzień, godzina|Przyjazd - miejscowość<br>dzień, godzina|Środek lokomocji|<right>Koszt przejazdu<br>zł,gr");
    TDelegacja d;
    d.SetNumer(QStringLiteral("D/3"));
    d.SetZaliczkaUdzielona(Kw("200"));
    // A cost is typed but the journey is not ticked, so it may not reach the rows or the total.
    d.SetPrzejazd2(Kw("100"));
    TWydrukDelegacji w = RozliczenieWyjazdu(d, nullptr);
    // Without an issuer the header keeps its blank lines instead of dropping them. Unlike in the
    // order, the title is a separate text here.
    EXPECT_EQ(w.Naglowek, QStringLiteral("<left>Delegujący:<textfont><br><br><br>"));
    EXPECT_EQ(w.Tytul, QStringLiteral("<titlefont>Rozliczenie wyjazdu służbowego nr D/3"));
    EXPECT_EQ(w.TytulZadania, QStringLiteral("Rozliczenie D/3"));
    EXPECT_TRUE(w.Glowna.endsWith(QStringLiteral("<br><titlefont>Rachunek kosztów podróży<textfont>")));
    // no included journey: the header row and one empty row before the eleven summary rows
    ASSERT_EQ(w.Wiersze.size(), 13);
    EXPECT_EQ(w.Wiersze[0], naglowekTabeli);
    EXPECT_EQ(w.Wiersze[1], QStringLiteral("|||"));
    // the unticked journey's typed cost stays out of the total
    EXPECT_EQ(w.Wiersze[3], QStringLiteral("||<p align=\"alRight\">Razem przejazdy, dojazdy:|<right>") + ZlotyText(false, Currency()));
    // zero other expenses: an empty amount cell; zero to return: a zero amount
    EXPECT_EQ(w.Wiersze[7], QStringLiteral("||<p align=\"alRight\">Inne wydatki: ___ załączników na sumę:|<right>"));
    // The summary rows start at index 2 in this print, which puts the advance at 10 and the amount
    // to return at 12.
    EXPECT_EQ(w.Wiersze[10], QStringLiteral("||<p align=\"alRight\">Pobrano zaliczkę:|<right><p align=\"alRight\">") +
                                 ZlotyText(false, Kw("200")));
    // The row prints zero although 200 was drawn and nothing was approved: printing does not work
    // out the refund from those two amounts.
    EXPECT_EQ(w.Wiersze[12], QStringLiteral("||<p align=\"alRight\">Do zwrotu:|<right>") + ZlotyText(false, Currency()));

    // journey 2 left out, journey 3 in: rows of journeys 1 and 3 only
    d.SetJestPrzejazd1(true);
    d.SetWyjazd1(QStringLiteral("Kraków"));
    d.SetPrzejazd1(Kw("40"));
    d.SetJestPrzejazd3(true);
    d.SetWyjazd3(QStringLiteral("Gdańsk"));
    d.SetPrzejazd3(Kw("60"));
    d.SetDojazdyRYczalt(Kw("9"));
    w = RozliczenieWyjazdu(d, nullptr);
    // The header, two journeys and eleven summary rows. The summary now starts one row lower, so
    // the travel total moves from index 3 to 4.
    ASSERT_EQ(w.Wiersze.size(), 14);
    EXPECT_TRUE(w.Wiersze[1].startsWith(QStringLiteral("Kraków<br>")));
    // Rows are packed: journey 3 takes the place right after journey 1, with no gap for the one
    // left out.
    EXPECT_TRUE(w.Wiersze[2].startsWith(QStringLiteral("Gdańsk<br>")));
    EXPECT_TRUE(w.Wiersze[2].endsWith(QStringLiteral("|<right>") + ZlotyText(false, Kw("60"))));
    EXPECT_EQ(w.Wiersze[3], QStringLiteral("||<p align=\"alRight\">Ryczałt za dojazdy:|<right>") + ZlotyTextNZ(Kw("9")));
    // 40 + 60 + 9 = 109. The 100 typed for journey 2 is still on the trip but stays out of the
    // sum.
    EXPECT_EQ(w.Wiersze[4], QStringLiteral("||<p align=\"alRight\">Razem przejazdy, dojazdy:|<right>") + ZlotyText(false, Kw("109")));

    // the engine's texts: the title above the header, the closing part last
    const QStringList t = w.Teksty();
    // The count is asserted before the texts are indexed. Slots keep their places even when empty,
    // as the first one does here.
    ASSERT_EQ(t.size(), 7);
    EXPECT_TRUE(t[0].isEmpty());
    EXPECT_TRUE(t[1].startsWith(w.Tytul));
    EXPECT_EQ(t[6], w.Zamkniecie);
}

TEST_F(DelegacjeTest, ZapisIOdczytRekordu)
{
    TDelegacja d;
    d.SetNumer(QStringLiteral("D/1"));
    d.SetCelDelegowania(QStringLiteral("szkolenie"));
    // The filled fields are of several kinds (flag, moment, amount, kilometres) and belong to
    // different journeys, so a slot written and read in a different order shows up as a wrong
    // value.
    d.SetJestPrzejazd2(true);
    d.SetWyjazd2data(delChwila(3, 1, 8, 15));
    d.SetPrzejazd2(Kw("12.34"));
    d.SetPrzejazdKm3(120);
    d.SetZatwierdzono(Kw("420.10"));
    d.SetOgolemWYdatki(Kw("99.99"));
    d.Pracownik()->SetNazwisko(QStringLiteral("Wiśniewska"));
    TwoxStream s;
    d.SaveToStream(s);
    // Saving leaves the position at the end of the data; without the rewind the load would find
    // nothing to read.
    s.Seek(0);
    TDelegacja b;
    b.LoadFromStream(s);
    // Loading has to use up exactly what saving wrote. A difference would mean the two disagree on
    // the layout, and a record following in the same stream would be read from the wrong place.
    EXPECT_EQ(s.Position(), s.Size());
    EXPECT_EQ(b.Numer(), QStringLiteral("D/1"));
    EXPECT_EQ(b.CelDelegowania(), QStringLiteral("szkolenie"));
    EXPECT_TRUE(b.JestPrzejazd2());
    EXPECT_EQ(b.Wyjazd2data(), delChwila(3, 1, 8, 15));
    EXPECT_EQ(b.Przejazd2(), Kw("12.34"));
    EXPECT_EQ(b.PrzejazdKm3(), 120);
    // the approved amount survives its floating slot to the ten-thousandth
    EXPECT_EQ(b.Zatwierdzono(), Kw("420.10"));
    EXPECT_EQ(b.Pracownik()->Nazwisko(), QStringLiteral("Wiśniewska"));
    EXPECT_EQ(b.IleRachunkow(), 0);
    // The index entry takes its amount from the total expenses, 99.99, and not from the approved
    // 420.10. Its title is the trip's purpose.
    EXPECT_EQ(b.GetIndeks()->Kwota, Kw("99.99"));
    EXPECT_EQ(b.GetIndeks()->Tytul, QStringLiteral("szkolenie"));

    // a record cut short is refused, not read past its end
    TwoxStream krotki(s.Data().left(s.Data().size() - 10));
    TDelegacja c;
    EXPECT_THROW(c.LoadFromStream(krotki), Exception);
}

TEST_F(DelegacjeTest, KopiaTydzienPozniej)
{
    TDelegacja zrodlo;
    // The source was issued 7 days ago with a term from 5 to 3 days ago. The clone is issued
    // today, and its term moves by the same 7 days.
    zrodlo.SetDataWystawienia(Date() - 7);
    zrodlo.SetTerminOd(Date() - 5);
    zrodlo.SetTerminDo(Date() - 3);
    zrodlo.SetNumer(QStringLiteral("D/1"));
    zrodlo.SetCelDelegowania(QStringLiteral("audyt"));
    zrodlo.SetJestPrzejazd1(true);
    zrodlo.SetPrzejazd1(Kw("80"));
    zrodlo.SetSaDiety(true);
    zrodlo.SetRozliczona(true);
    zrodlo.Pracownik()->SetNazwisko(QStringLiteral("Nowak"));
    // CreateKopia returns a bare pointer that the caller owns, hence the unique_ptr.
    std::unique_ptr<TDelegacja> k(TDelegacja::CreateKopia(zrodlo));
    EXPECT_EQ(k->DataWystawienia(), Date());
    // -5 + 7 = 2 and -3 + 7 = 4, so the trip keeps its length of three days.
    EXPECT_EQ(k->TerminOd(), Date() + 2);
    EXPECT_EQ(k->TerminDo(), Date() + 4);
    EXPECT_EQ(k->IleDni(), 3);
    EXPECT_EQ(k->CelDelegowania(), QStringLiteral("audyt"));
    EXPECT_TRUE(k->SaDiety());
    EXPECT_EQ(k->Pracownik()->Nazwisko(), QStringLiteral("Nowak"));
    // The number, the journeys with their costs and the settled mark belong to the old trip and
    // are not carried over, while the employee, the purpose and the right to per diems are.
    EXPECT_TRUE(k->Numer().isEmpty());
    EXPECT_FALSE(k->JestPrzejazd1());
    EXPECT_TRUE(k->Przejazd1().isZero());
    EXPECT_FALSE(k->Rozliczona());
    // The source's rate was not set here, so 45 is the default.
    EXPECT_EQ(k->StawkaDiety(), Kw("45"));
}

// The days of a trip count both ends; a term a damaged record holds outside the calendar
// gives no days instead of a number out of range.
TEST_F(DelegacjeTest, IleDniTakzeZUszkodzonegoTerminu)
{
    // The 08:00 start makes the time of day matter: 06:00 on 12 June is 46 hours later, less than
    // two full days, yet the trip touches three dates and must count 3.
    const TDateTime od = EncodeDateTime(2026, 6, 10, 8, 0);
    // Adding 0.4 of a day gives 17:36 on the same date, which is one day and not zero. NaN
    // compares false with everything, so a check for "beyond the limits" would let it through; the
    // check has to ask whether the moment lies within them.
    struct Przypadek {
        TDateTime od, doDnia;
        int dni;
    } przypadki[] = {
        {od, od + 0.4, 1},
        {od, EncodeDateTime(2026, 6, 12, 6, 0), 3},
        {od, 1e300, 0},
        {-1e300, od, 0},
        {od, 9.3e18, 0},
        {std::numeric_limits<double>::quiet_NaN(), od, 0},
        {od, std::numeric_limits<double>::infinity(), 0},
    };
    for (const Przypadek& p : przypadki) {
        TDelegacja d;
        d.SetTerminOd(p.od);
        d.SetTerminDo(p.doDnia);
        EXPECT_EQ(d.IleDni(), p.dni) << p.od << " " << p.doDnia;
    }
}

TEST_F(DelegacjeTest, OdmowyRozliczeniaIWpisowKasowych)
{
    TDelegacja d;
    d.SetNumer(QStringLiteral("D/5"));
    d.SetDataWystawienia(Dzien(2026, 6, 1));
    d.Pracownik()->SetImie(QStringLiteral("Jan"));
    d.Pracownik()->SetNazwisko(QStringLiteral("Nowak"));
    // The date has a bare day and a two-digit month. The marker text below is the same description
    // with the employee's name added.
    EXPECT_EQ(d.OpisDoPrzelewu(), QStringLiteral("Delegacja nr D/5 z 1-06-2026"));
    EXPECT_EQ(d.GetZnacznikText(), QStringLiteral("Delegacja nr D/5 z 1-06-2026 dla Jan Nowak"));

    // The settled mark is still off, so the settlement print is refused. Further down the mark is
    // on, and then settling is what gets refused.
    EXPECT_THROW(d.DrukujRozliczenie(), Exception);
    EXPECT_EQ(okna().shown.last().text, QStringLiteral("Delegacja nie jest jeszcze rozliczona!"));
    // Member pointers let one loop run the three cash entries. The trip has no advance, refund or
    // costs to pay, and the message tells which check stopped the call.
    const std::pair<bool (TDelegacja::*)(), const char*> wpisy[] = {
        {&TDelegacja::KWNaZaliczke, "Nie ma zaliczki do wypłaty w tej delegacji!"},
        {&TDelegacja::KPNaZwrotZaliczki, "Nie ma zaliczki do zwrotu w tej delegacji!"},
        {&TDelegacja::KWNaZwrotKosztow, "Nie ma zwrotu kosztów do wypłaty w tej delegacji!"},
    };
    for (const auto& [operacja, komunikat] : wpisy) {
        // The inner parentheses are required: a call binds tighter than .*, so the expression
        // would not compile without them.
        EXPECT_THROW((d.*operacja)(), Exception) << komunikat;
        EXPECT_EQ(okna().shown.last().text, QString::fromUtf8(komunikat));
    }
    // The mark is set by hand, with no settlement made, and it alone is enough to block Rozlicz.
    d.SetRozliczona(true);
    EXPECT_THROW(d.Rozlicz(), Exception);
    EXPECT_EQ(okna().shown.last().text, QStringLiteral("Delegacja jest oznaczona jako rozliczona!"));
}

// The trip window's employee panel picks and edits the employee with its own "Wybierz" and
// "Edytuj", not only through the caption's menu.
TEST_F(DelegacjeTest, PanelPracownikaMaWybierzIEdytuj)
{
    // Declared before the window, the trip is destroyed after it, so the address given to Ustaw
    // stays valid for the window's whole life.
    TDelegacja d;
    TeDelegacja w;
    w.Ustaw(&d);
    w.show();
    ASSERT_NE(w.pPracownik, nullptr);
    const struct {
        const char* przycisk;
        TWoxLabel* label;
    } cases[] = {{"Wybierz", w.pPracownik->PrzyciskWybierz()}, {"Edytuj", w.pPracownik->PrzyciskEdytuj()}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.przycisk);
        ASSERT_NE(c.label, nullptr);
        // isVisibleTo asks whether the label and its parents below the window are shown, so a
        // label placed in a hidden panel fails as well.
        EXPECT_TRUE(c.label->isVisibleTo(&w));
    }
}
