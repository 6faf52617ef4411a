/*
 * Checks the table of hooks through which the party record and the edits reach the identifier
 * checks. UslugiIdentyfikatorow is global, so each test installs the hooks first and puts an empty
 * table back at its end, before other tests run.
 */
#include "core/woxDane.h"
#include "core/woxDaneTeksty.h"
#include "registers/algo.h"
#include "registers/algoUslugiDanych.h"

#include <gtest/gtest.h>

TEST(UslugiIdentyfikatorow, PartyRecordUsesTheRealChecks)
{
    ZainstalujUslugiIdentyfikatorow();
    TDane d;
    d.SetNIP(QStringLiteral("5260250274"));
    // TypID is 0 for a Polish NIP, 2 for a number with an EU prefix and 3 for one with another
    // prefix.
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

TEST(UslugiIdentyfikatorow, LabelledEditsReachTheKindsByOrdinal)
{
    ZainstalujUslugiIdentyfikatorow();
    const TUslugiIdentyfikatorow& u = UslugiIdentyfikatorow;
    ASSERT_TRUE(u.SprawdzAlgo && u.WymaganiaAlgo && u.RozpoznajIdentyfikator);
    EXPECT_FALSE(u.SprawdzAlgo(algoNIPpl, QStringLiteral("123")));
    EXPECT_TRUE(u.SprawdzAlgo(algoNIPpl, QStringLiteral("5260250274")));
    EXPECT_TRUE(u.SprawdzAlgo(algoNic, QStringLiteral("cokolwiek")));
    // An ordinal outside the list sets no rule: the check passes and, for -1, the requirements are
    // empty.
    EXPECT_TRUE(u.SprawdzAlgo(200, QStringLiteral("poza listą")));
    EXPECT_EQ(u.WymaganiaAlgo(algoNIPpl), WymaganiaAlgo(algoNIPpl));
    EXPECT_TRUE(u.WymaganiaAlgo(-1).isEmpty());
    EXPECT_EQ(u.RozpoznajIdentyfikator(QStringLiteral("5260250274")),
              int(RozpoznajIdentyfikator(QStringLiteral("5260250274"))));
    UslugiIdentyfikatorow = TUslugiIdentyfikatorow();
}
