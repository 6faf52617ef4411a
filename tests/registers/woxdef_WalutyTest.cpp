/*
 * Tests the currency table, the texts of amounts and rates, conversion between currencies, and the
 * fetching and storing of the daily rate tables. Expected values are built by kwotaWaluty in whole
 * ten-thousandths, so no floating-point error enters a comparison. The tests on the WalutyPeer
 * fixture count the rate requests and read ZPliku to tell a download from a read of the stored
 * file. The clock and the file's time are set by hand where the result depends on the hour.
 */
#include "RejestryPeer.h"
#include "core/woxKwoty.h"
#include "core/woxStrings.h"
#include "core/WoxFiles.h"
#include "registers/woxdef_Waluty.h"

using rejestrytest::RejestryPeer;

namespace {

// Reads a decimal text with a point into units of 1/10000: "4.257" gives 4 and "257", padded to
// "2570", so 42570 units. Digits after the fourth are cut off, not rounded.
Currency kwotaWaluty(const char* s)
{
    int64_t units = 0;
    const QString t = QString::fromLatin1(s);
    const QString whole = t.section(QLatin1Char('.'), 0, 0);
    QString frac = t.section(QLatin1Char('.'), 1);
    frac = QString(frac + QStringLiteral("0000")).left(4);
    // The sign is taken from the text because the whole part of "-0.25" reads as 0 and would lose
    // it; the result is -2500 units.
    units = whole.toLongLong() * 10000 + (t.startsWith(QLatin1Char('-')) ? -frac.toLongLong() : frac.toLongLong());
    return Currency::fromUnits(units);
}

class WalutyPeer : public RejestryPeer {
protected:
    // Counts only the paths of the rate service, so requests to other services do not disturb the
    // totals.
    int zapytaniaNBP() const
    {
        int n = 0;
        for (const auto& r : requests())
            if (r.value(QStringLiteral("path")).toString().startsWith(QLatin1String("/api/exchangerates/")))
                ++n;
        return n;
    }
    // These are the numbers PobierzKursWaluty takes, not positions in the table: JPY is 10 here,
    // while IndeksWgSymbolu gives 13 for it.
    static constexpr int EUR = 22, HUF = 19, JPY = 10, XDR = 23;
};

} // namespace

TEST(Waluty, TableLookupsByCodeAndSymbol)
{
    // Several numbers lead to one currency: 22, 978 and 918 all give EUR, and 0 and 999 both give
    // PLN.
    struct Case {
        int kod;
        const char* symbol;
    } cases[] = {{22, "EUR"}, {978, "EUR"}, {918, "EUR"}, {960, "XDR"}, {23, "XDR"}, {348, "HUF"},
                 {999, "PLN"}, {0, "PLN"}, {616, "PLN"}, {985, "PLN"}, {100, "BGN"}, {51, "CNY"}};
    for (const Case& c : cases)
        EXPECT_EQ(SymbolWaluty(IndeksWgKodu(c.kod)), QString::fromLatin1(c.symbol)) << c.kod;
    EXPECT_EQ(IndeksWgSymbolu(QStringLiteral("JPY")), 13);
    ScriptedMessages::instance().clear();
    // The lookup by symbol is case-sensitive: "JPY" is found, but "eur" shows a message and throws
    // EAbort.
    EXPECT_THROW(IndeksWgSymbolu(QStringLiteral("eur")), EAbort);
    ASSERT_FALSE(ScriptedMessages::instance().shown.isEmpty());
    EXPECT_EQ(ScriptedMessages::instance().shown.last().text, QStringLiteral("Nieznany kod waluty eur"));
    ScriptedMessages::instance().clear();

    // The positions 6, 10 and 13, the last being JPY, are quoted per 100 units and the others per
    // single unit.
    for (int i = 0; i < IloscWalut; ++i)
        EXPECT_EQ(Waluty()[size_t(i)]->Jednostki, i == 6 || i == 10 || i == 13 ? 100 : 1) << i;
    TWoxStrings lista;
    WypelnijListeWalut(lista);
    ASSERT_EQ(lista.Count(), 18);
    EXPECT_EQ(lista.Strings(8), QStringLiteral("EUR euro europejskie"));
    // Info holds the currency's number and not its position: entry 8 carries 22, the number of
    // EUR.
    EXPECT_EQ(lista.Info(8), 22);
    EXPECT_EQ(lista.Info(17), 23);
}

TEST(Waluty, AmountTextsAndConversionArithmetic)
{
    // The expected texts need the Polish decimal comma and the no-break space between thousands,
    // so the format is set first.
    SetFormatSettings(TFormatSettings::Polish());
    TWaluta* eur = TWaluta::WgKodu(22);
    const QString nbsp = QString(QChar(0x00A0));
    EXPECT_EQ(eur->TekstKwoty(kwotaWaluty("1234.5")), QStringLiteral("1") + nbsp + QStringLiteral("234,50 EUR"));
    // The exact text shows at least two decimals and at most four, while LiczbaKursu below drops
    // every trailing zero, so 4 stays "4".
    EXPECT_EQ(eur->TekstKwotyDokladnej(kwotaWaluty("1.5")), QStringLiteral("1,50 EUR"));
    EXPECT_EQ(eur->TekstKwotyDokladnej(kwotaWaluty("4.257")), QStringLiteral("4,257 EUR"));
    EXPECT_EQ(eur->TekstKwotyDokladnej(kwotaWaluty("4.2575")), QStringLiteral("4,2575 EUR"));
    EXPECT_EQ(LiczbaKursu(kwotaWaluty("4.2135")), QStringLiteral("4,2135"));
    EXPECT_EQ(LiczbaKursu(kwotaWaluty("0.25")), QStringLiteral("0,25"));
    EXPECT_EQ(LiczbaKursu(kwotaWaluty("4")), QStringLiteral("4"));

    EXPECT_EQ(PrzeliczKwote(kwotaWaluty("100"), kwotaWaluty("4.2575"), kwotaWaluty("1")), kwotaWaluty("425.75"));
    // The amount is multiplied by the first rate and divided by the second: 100 × 1 / 4.2575 =
    // 23.4879, rounded to 23.49. A second rate of zero gives zero instead of a division.
    EXPECT_EQ(PrzeliczKwote(kwotaWaluty("100"), kwotaWaluty("1"), kwotaWaluty("4.2575")), kwotaWaluty("23.49"));
    EXPECT_EQ(PrzeliczKwote(kwotaWaluty("100"), kwotaWaluty("4"), Currency()), Currency());
    // Both start at 9 so that the zeros expected below prove the call cleared them for the unknown
    // currency -1.
    Currency z = kwotaWaluty("9"), d = kwotaWaluty("9");
    EXPECT_EQ(PrzeliczWalute(-1, 22, &z, &d, kwotaWaluty("100")), Currency());
    EXPECT_EQ(z, Currency());
    EXPECT_EQ(d, Currency());
    // złoty to złoty needs no rate at all
    EXPECT_EQ(PrzeliczWalute(0, 0, &z, &d, kwotaWaluty("12.34")), kwotaWaluty("12.34"));
    EXPECT_EQ(z, kwotaWaluty("1"));
}

TEST_F(WalutyPeer, DownloadsTheDayOnceAndReadsRatesPerQuotedUnits)
{
    TKursWaluty k;
    PobierzKursWaluty(EUR, k, EncodeDateTime(2026, 6, 15), 0);
    EXPECT_EQ(k.Kurs, kwotaWaluty("4.2575"));
    EXPECT_EQ(k.TabelaNumer, QStringLiteral("114/A/NBP/2026"));
    EXPECT_EQ(k.TabelaData, QStringLiteral("2026-06-15"));
    EXPECT_EQ(k.ApiCode, 200);
    EXPECT_FALSE(k.ZPliku);
    EXPECT_NE(k.CacheStamp, 0.0);
    const QString plik = PlikKursowDnia(EncodeDateTime(2026, 6, 15));
    // downloaded while the program runs: a writable folder, never the program folder
    EXPECT_FALSE(plik.startsWith(programFolder));
    EXPECT_TRUE(plik.startsWith(CommonDataFolder()));
    EXPECT_TRUE(plik.endsWith(QLatin1String("/waluty/2026-06-15.txt")));
    // The stored file has to reach 256 bytes, since one of 255 is fetched again, as a later test
    // shows.
    EXPECT_GE(QFileInfo(plik).size(), 256);
    ASSERT_EQ(zapytaniaNBP(), 1);
    EXPECT_EQ(requests().first().value(QStringLiteral("path")).toString(), QStringLiteral("/api/exchangerates/tables/A/2026-06-15/"));

    struct Case {
        int numer;
        const char* kurs;
    } cases[] = {{HUF, "1.1234"}, {JPY, "2.5031"}, {XDR, "5.3012"}, {EUR, "4.2575"}};
    // The same day is now read from its file, so the count of requests is still 1 at the end.
    for (const Case& c : cases) {
        PobierzKursWaluty(c.numer, k, EncodeDateTime(2026, 6, 15), 0);
        EXPECT_EQ(k.Kurs, kwotaWaluty(c.kurs)) << c.numer;
        EXPECT_TRUE(k.ZPliku);
    }
    // a currency the table does not hold gives no rate
    PobierzKursWaluty(51, k, EncodeDateTime(2026, 6, 15), 0);
    // k still held the EUR rate from the loop, so a zero shows that the call resets it.
    EXPECT_EQ(k.Kurs, Currency());
    EXPECT_EQ(zapytaniaNBP(), 1);
}

TEST_F(WalutyPeer, TodayIsAskedOnlyAfterHalfPastTwelveAndRefetchedWhileItsFileIsFromBeforeOne)
{
    TKursWaluty k;
    // A date of 0 stands for today, here 15 June, and at 12:29 the table is not asked for yet.
    ustawCzas(2026, 6, 15, 12, 29);
    PobierzKursWaluty(EUR, k, 0, 0);
    EXPECT_EQ(k.Kurs, Currency());
    EXPECT_EQ(zapytaniaNBP(), 0);
    // the future is never asked
    PobierzKursWaluty(EUR, k, EncodeDateTime(2026, 6, 16), 0);
    EXPECT_EQ(zapytaniaNBP(), 0);

    ustawCzas(2026, 6, 15, 12, 31);
    PobierzKursWaluty(EUR, k, 0, 0);
    EXPECT_EQ(k.Kurs, kwotaWaluty("4.2575"));
    EXPECT_EQ(zapytaniaNBP(), 1);

    const QString plik = PlikKursowDnia(EncodeDateTime(2026, 6, 15));
    ustawCzas(2026, 6, 15, 15, 0);
    // A file from 12:59 is fetched again, while one from 13:00 is kept, so the bound itself counts
    // as late enough.
    ustawCzasPliku(plik, QDateTime(QDate(2026, 6, 15), QTime(12, 59)));
    PobierzKursWaluty(EUR, k, 0, 0);
    EXPECT_FALSE(k.ZPliku);
    EXPECT_EQ(zapytaniaNBP(), 2);
    ustawCzasPliku(plik, QDateTime(QDate(2026, 6, 15), QTime(13, 0)));
    PobierzKursWaluty(EUR, k, 0, 0);
    EXPECT_TRUE(k.ZPliku);
    EXPECT_EQ(zapytaniaNBP(), 2);
}

TEST_F(WalutyPeer, ShortFileIsFetchedAgainAndADayWithoutTableGivesNoRateQuietly)
{
    const TDateTime dzien = EncodeDateTime(2026, 6, 12);
    const QString plik = PlikKursowDnia(dzien);
    QFile f(plik);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    // The file is one byte short of 256 and holds a rate of 9.9999, which would show up below if
    // it were used.
    f.write(QByteArray("EUR=9.9999\r\n").leftJustified(255, ' '));
    f.close();
    TKursWaluty k;
    PobierzKursWaluty(EUR, k, dzien, 0);
    EXPECT_EQ(k.Kurs, kwotaWaluty("4.2575"));
    EXPECT_EQ(zapytaniaNBP(), 1);

    // Saturday 13 June: the bank has no table; nothing is stored and nothing is shown
    ScriptedMessages::instance().clear();   // the rate folder's first creation is announced
    PobierzKursWaluty(EUR, k, EncodeDateTime(2026, 6, 13), 0);
    EXPECT_EQ(k.Kurs, Currency());
    EXPECT_EQ(k.ApiCode, 404);
    EXPECT_FALSE(QFileInfo::exists(PlikKursowDnia(EncodeDateTime(2026, 6, 13))));
    EXPECT_TRUE(komunikaty().isEmpty()) << qPrintable(komunikaty().join(QStringLiteral("|")));

    // złoty has no rate and asks nothing
    const int przed = zapytaniaNBP();
    PobierzKursWaluty(0, k, dzien, 0);
    EXPECT_EQ(k.Kurs, Currency());
    EXPECT_EQ(zapytaniaNBP(), przed);
}

// An answer the service gives as OK but that is no table of rates: no rate, nothing stored, and
// no box shown; the reason is kept with the reading.
TEST_F(WalutyPeer, AnOkAnswerThatIsNoTableShowsNothing)
{
    const TDateTime dzien = EncodeDateTime(2026, 6, 11);
    ScriptedMessages::instance().clear();
    TKursWaluty k;
    PobierzKursWaluty(EUR, k, dzien, 0);
    EXPECT_EQ(k.Kurs, Currency());
    EXPECT_EQ(k.ApiCode, 200);
    EXPECT_EQ(k.Err, QStringLiteral("Serwis kursów walut przysłał odpowiedź w nieznanym formacie."));
    EXPECT_FALSE(QFileInfo::exists(PlikKursowDnia(dzien)));
    // Only messages about exchange rates count here, because the creation of the rate folder may
    // announce itself too.
    QStringList bledy;
    for (const QString& m : komunikaty())
        if (m.contains(QStringLiteral("kursów walut")))
            bledy << m;
    EXPECT_TRUE(bledy.isEmpty()) << qPrintable(bledy.join(QStringLiteral("|")));
}

TEST_F(WalutyPeer, UnreachableServiceIsReportedAndGivesNoRate)
{
    // The service has a table for 12 June in an earlier test, so the zero rate here comes from the
    // absent server.
    bezSerwera(SerwisKursy);
    TKursWaluty k;
    PobierzKursWaluty(EUR, k, EncodeDateTime(2026, 6, 12), 0);
    EXPECT_EQ(k.Kurs, Currency());
    EXPECT_FALSE(QFileInfo::exists(PlikKursowDnia(EncodeDateTime(2026, 6, 12))));
}

TEST_F(WalutyPeer, InvoiceRateIsThatOfTheLastWorkingDayBeforeItsDate)
{
    ustawCzas(2026, 6, 16, 14, 0);
    TWaluta* eur = TWaluta::WgKodu(EUR);
    EXPECT_EQ(eur->GetKursDnia(EncodeDateTime(2026, 6, 16)), kwotaWaluty("4.2575"));    // Monday's table
    EXPECT_EQ(eur->GetKursDnia(EncodeDateTime(2026, 6, 15)), kwotaWaluty("4.2575"));    // Friday's table
    // The current rate is 4.2576 and the invoice rates are 4.2575, so a mix-up of the two would be
    // noticed.
    EXPECT_EQ(eur->KursBiezacy(), kwotaWaluty("4.2576"));
    Currency z, d;
    EXPECT_EQ(eur->Przelicz(0, &z, &d, kwotaWaluty("100")), kwotaWaluty("425.76"));
    EXPECT_EQ(z, kwotaWaluty("4.2576"));
    EXPECT_EQ(d, kwotaWaluty("1"));
    // HUF is quoted per 100 units: its rate per single unit is 0.0112
    EXPECT_EQ(PrzeliczWalute(HUF, 0, &z, nullptr, kwotaWaluty("10000")), kwotaWaluty("112"));
    // The rate per unit is rounded to four decimals before it is used: 1.1234 / 100 becomes
    // 0.0112, and 10000 × 0.0112 is 112, not 112.34. The second rate's pointer may be null.
    EXPECT_EQ(z, kwotaWaluty("0.0112"));
}
