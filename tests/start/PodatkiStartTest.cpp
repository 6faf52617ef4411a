// The start's joins of the tax registers with the areas above them: a KSeF invoice record read
// for the VAT register (its booking values, nothing for other objects) and the fiscal sales
// analysis window registered by the name the fiscal reports list opens it with.
#include "core/woxKalendarz.h"
#include "documents/Wox_dm_Faktury.h"
#include "ksef/exchange/ksefFakturaKSEF.h"
#include "shell/ui/woxRejestrOkien.h"
#include "start/woxStartPodatki.h"
#include "tax/ui/TeFiskalne_Analiza.h"
#include "tax/woxWierszeKSEF.h"

#include <gtest/gtest.h>

namespace {

TEST(PodatkiStart, RekordKSEFCzytanyDlaRejestruVAT)
{
    PolaczPodatkiZWyzszymi();
    EXPECT_TRUE(JestOkno(QStringLiteral("TeFiskalne_Analiza")));
    ASSERT_TRUE(bool(WierszeKSEFHooks.FakturaKSEF));
    ASSERT_TRUE(bool(WierszeKSEFHooks.SprzedazKSEF));
    ASSERT_TRUE(bool(AnalizaFiskalnaHooks.Analiza));

    TFakturaKSEF k;
    k.SetNumerKSEF(QStringLiteral("9512345672-20260410-0A1B2C3D4E5F-AB"));
    k.SetkodWaluty(QStringLiteral("PLN"));
    k.SetNetto(Currency::fromInt(100));
    k.SetVATPLN(Currency::fromInt(23));
    k.SetBrutto(Currency::fromInt(123));
    k.SetKsiegZakupu(kzZakupSrodkaTrwalego);
    k.SetKsiegujBezposrednio(true);
    k.SetInnaDataDoVAT(EncodeDateTime(2026, 4, 12));
    TFakturaKSEFDoVAT d;
    ASSERT_TRUE(WierszeKSEFHooks.FakturaKSEF(k, false, d));
    EXPECT_EQ(d.GUID, k.sGUID());
    EXPECT_EQ(d.NumerKSEF, k.NumerKSEF());
    EXPECT_TRUE(d.KsiegujBezposrednio);
    EXPECT_EQ(d.KsiegZakupu, kzZakupSrodkaTrwalego);
    EXPECT_EQ(d.Netto, Currency::fromInt(100));
    EXPECT_EQ(d.KwotaDoVAT, Currency::fromInt(23));
    EXPECT_EQ(d.InnaDataDoVAT, EncodeDateTime(2026, 4, 12));
    EXPECT_TRUE(d.Xml.isEmpty()) << "the XML is read only when asked for";

    // Any other object is no KSeF record.
    TFaktura f;
    EXPECT_FALSE(WierszeKSEFHooks.FakturaKSEF(f, false, d));
}

} // namespace
