#include "registers/algoKonta.h"

#include <gtest/gtest.h>

namespace {
const QString kIban = QStringLiteral("PL61109010140000071219812874");
const QString kNrb = QStringLiteral("61109010140000071219812874");
}

TEST(SprawdzNRB, Mod97)
{
    EXPECT_EQ(Modulo97(CyfryIBAN(kIban)), 1);
    struct Case {
        QString text;
        bool raw;
        bool valid;
    } cases[] = {
        {kIban, false, true},
        {kNrb, false, true},
        {QStringLiteral("PL61109010140000071219812875"), false, false},   // one digit changed
        {QStringLiteral("61 1090 1014 0000 0712 1981 2874"), false, true},
        {QStringLiteral("61 1090 1014 0000 0712 1981 2874"), true, false},
        // Dashes between groups and small country letters are how people write it.
        {QStringLiteral("61-1090-1014-0000-0712-1981-2874"), false, true},
        {QStringLiteral("61-1090-1014-0000-0712-1981-2874"), true, false},
        {QStringLiteral("pl61109010140000071219812874"), false, true},
        {QStringLiteral("DE89370400440532013000"), false, false},         // 22 characters are not accepted
        {QString(), false, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(SprawdzNRB(c.text, c.raw), c.valid) << qPrintable(c.text);
}

TEST(FormatujNRB, Groups)
{
    EXPECT_EQ(FormatujNRB(kNrb), QStringLiteral("61 1090 1014 0000 0712 1981 2874"));
    EXPECT_EQ(FormatujNRB(QStringLiteral("PL 6110 90101400 00071219812874")),
              QStringLiteral("PL61 1090 1014 0000 0712 1981 2874"));
    EXPECT_EQ(FormatujNRB(QStringLiteral("123")), QStringLiteral("123"));
    EXPECT_EQ(FormatujKonto(kNrb), QStringLiteral("61 1090 1014 0000 0712 1981 2874"));
    EXPECT_EQ(FormatujKonto(kIban), kIban);
}

TEST(RozbierzNRB, WholeOrFromBank)
{
    TBankSkladnikiNumeruKonta r = RozbierzNRB(kNrb);
    EXPECT_TRUE(r.PelnyNumer);
    EXPECT_EQ(r.Kontrolne, QStringLiteral("61"));
    EXPECT_EQ(r.NumerBanku, QStringLiteral("10901014"));
    EXPECT_EQ(r.NumerRachunku, QStringLiteral("0000071219812874"));
    EXPECT_TRUE(r.ZnanyBank);
    r = RozbierzNRB(QStringLiteral("10901014-12"));
    EXPECT_TRUE(r.NumerOdBanku);
    EXPECT_EQ(r.NumerBanku, QStringLiteral("10901014"));
    EXPECT_EQ(r.NumerRachunku, QStringLiteral("12"));
}

TEST(UzupelnijNRB, StateAccounts)
{
    EXPECT_EQ(UzupelnijNRB(QStringLiteral("109010140000071219812874")), kNrb);
    EXPECT_EQ(UzupelnijNRB(QStringLiteral("10901014000007121981287")), QString());
    EXPECT_EQ(UzupelnijNRB(QStringLiteral("1090101400000712198128745")), QString());

    const QString zus = KontoZUS(QStringLiteral("8567346215"), QStringLiteral("001"));
    EXPECT_EQ(zus, QStringLiteral("68 6000 0002 0260 0185 6734 6215"));
    EXPECT_TRUE(JestKontemZUS(zus));
    EXPECT_EQ(KontoZUS(QStringLiteral("8567346215"), QStringLiteral("01")), QString());
    EXPECT_EQ(KontoZUS(QStringLiteral("8567346216"), QStringLiteral("001")), QString());

    const QString micro = MikrorachunekPodatkowy(QStringLiteral("856-734-62-15"), false);
    EXPECT_EQ(micro, QStringLiteral("88 1010 0071 2222 8567 3462 1500"));
    EXPECT_TRUE(SprawdzNRB(micro));
    EXPECT_EQ(MikrorachunekPodatkowy(QStringLiteral("8567346215"), true), QString());
}

TEST(SprawdzKarte, Luhn)
{
    EXPECT_TRUE(SprawdzKarte(QStringLiteral("4532 0151 1283 0366")));
    EXPECT_FALSE(SprawdzKarte(QStringLiteral("4532 0151 1283 0367")));
    EXPECT_FALSE(SprawdzKarte(QStringLiteral("453201511283036")));
    EXPECT_FALSE(SprawdzKarte(QStringLiteral("4532015112830366123")));
}
