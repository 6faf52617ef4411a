// The exchange rates of foreign cash entries and card payments come from the registers' rate
// service, here its local stand-in on 127.0.0.1: a day with a table gives the złoty value, a
// day without one leaves the rate at 0, and such an entry or payment is refused when accepted
// and never counts below 0 as paid.
#include "RejestryPeer.h"

#include "finance/woxKasa.h"
#include "finance/woxPlatnosciKarta.h"
#include "registers/woxdef_Waluty.h"

namespace {

constexpr int EUR = 22;

using KursyWpisowTest = rejestrytest::RejestryPeer;

TEST_F(KursyWpisowTest, KursDniaZSerwisuKursow)
{
    TKP kp;
    kp.SetintWaluta(EUR);
    kp.SetData(EncodeDateTime(2026, 6, 15));
    kp.SetKwota(Currency::fromInt(100));
    EXPECT_EQ(kp.Kurs(), Currency::fromUnits(42575));
    EXPECT_EQ(kp.DataKursu(), EncodeDateTime(2026, 6, 15)) << "the rate's date is kept";
    EXPECT_EQ(kp.NaZlote(), Currency::fromUnits(4257500));
    EXPECT_EQ(kp.Wplaty(), Currency::fromUnits(4257500));
    EXPECT_FALSE(kp.BrakKursu());
    EXPECT_NO_THROW(kp.SprawdzKurs());

    TPlatnoscKarta p;
    p.SetintWaluta(EUR);
    p.SetDataOperacji(EncodeDateTime(2026, 6, 15));
    p.SetKwotaOperacji(Currency::fromInt(10));
    p.SetProwizja(Currency::fromUnits(5000));
    EXPECT_EQ(p.NaZlote(), Currency::fromUnits(425800)) << "42.575 rounds half up";
    EXPECT_EQ(p.Kwota(), Currency::fromUnits(420800));
}

TEST_F(KursyWpisowTest, BezKursuWpisINaplatnoscNieSaPrzyjmowane)
{
    // 13 June 2026 is a Saturday: the service has no table for it
    TKP kp;
    kp.SetintWaluta(EUR);
    kp.SetData(EncodeDateTime(2026, 6, 13));
    kp.SetKwota(Currency::fromInt(100));
    EXPECT_EQ(kp.NaZlote(), Currency());
    EXPECT_TRUE(kp.BrakKursu());
    EXPECT_THROW(kp.SprawdzKurs(), EAbort);
    EXPECT_TRUE(komunikaty().join(QLatin1Char('\n')).contains(QStringLiteral("Brak kursu waluty EUR")));

    TPlatnoscKarta p;
    p.SetintWaluta(EUR);
    p.SetDataOperacji(EncodeDateTime(2026, 6, 13));
    p.SetKwotaOperacji(Currency::fromInt(100));
    p.SetProwizja(Currency::fromUnits(12000));
    EXPECT_EQ(p.Kwota(), Currency::fromUnits(-12000));
    EXPECT_EQ(p.KwotaZaliczana(), Currency()) << "a payment never counts below 0";
    EXPECT_THROW(p.SprawdzKurs(), EAbort);
}

} // namespace
