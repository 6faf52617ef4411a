#include "core/woxDane.h"
#include "core/woxDaneTeksty.h"
#include "registers/algoUslugiDanych.h"

#include <gtest/gtest.h>

TEST(UslugiIdentyfikatorow, PartyRecordUsesTheRealChecks)
{
    ZainstalujUslugiIdentyfikatorow();
    TDane d;
    d.SetNIP(QStringLiteral("5260250274"));
    EXPECT_EQ(d.TypID(), 0);
    EXPECT_EQ(d.ISO(), QStringLiteral("PL"));
    d.SetNIP(QStringLiteral("EL123456789"));
    EXPECT_EQ(d.TypID(), 2);
    d.SetNIP(QStringLiteral("GR123456789"));
    EXPECT_EQ(d.TypID(), 3) << "Greece stands under EL in the EU list";
    d.SetPESEL(QStringLiteral("85123102442"));
    EXPECT_EQ(PeselLubNip(&d), QStringLiteral("85123102442"));
    EXPECT_EQ(DaneGlyph(&d), b_Ona);
    UslugiIdentyfikatorow = TUslugiIdentyfikatorow();
}
