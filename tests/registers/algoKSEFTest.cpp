#include "registers/algoKSEF.h"

#include <gtest/gtest.h>

TEST(KSEF, Crc8CheckValue)
{
    EXPECT_EQ(CRC8KSEF("123456789"), 0xF4);
    EXPECT_EQ(TNumerKSEF::SumaKontrolna(QStringLiteral("5265877635-20250826-0100001AF629")), QStringLiteral("AF"));
    EXPECT_EQ(TNumerKSEF::SumaKontrolna(QStringLiteral("5265877635-20250826-0100001AF629-")), QString());
    EXPECT_EQ(TNumerKSEF::SumaKontrolna(QStringLiteral("5265877635-20250826-0100001AF629-A")), QString());
}

TEST(KSEF, InvoiceNumbers)
{
    struct Case {
        const char* text;
        bool valid;
    } cases[] = {
        {"5265877635-20250826-0100001AF629-AF", true},
        {"5260001246-20260805-0100001AF629-AF", false},   // check sum is 67
        {"5252241585-20260806-0100001AF629-B0", false},   // check sum is 79
        {"5265877635-20250826-0100001AF629-af", false},   // check sum in lower case
        {"5265877635-20240826-0100001AF629-85", false},   // right sum, but a 2024 date
        {"5265877635-20250826-0100001AF62-AF", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(PoprawnyNumerKSEF(QString::fromUtf8(c.text)), c.valid) << c.text;

    const TNumerKSEFrec r = TNumerKSEF::Podziel(QStringLiteral("5265877635-20250826-0100001AF629-AF"));
    EXPECT_EQ(r.NIP, QStringLiteral("5265877635"));
    EXPECT_EQ(DateTimeToQDate(r.Data), QDate(2025, 8, 26));
    EXPECT_EQ(r.Seria, QStringLiteral("0100001AF629"));
    const TNumerKSEFrec bad = TNumerKSEF::Podziel(QStringLiteral("5265877635-20250826-0100001af629-AF"));
    EXPECT_TRUE(bad.Testy & quint8(TTestKSEF::Seria));   // lower-case serial still hexadecimal
    EXPECT_FALSE(bad.Poprawny);                          // but the sum is over the text as written
    EXPECT_TRUE(bad.Numer.isEmpty());

    EXPECT_EQ(TNumerKSEF::Skrot(QStringLiteral("5265877635-20250826-0100001AF629-AF")),
              QStringLiteral("\u20260100001AF629-AF"));
    EXPECT_EQ(TNumerKSEF::Skrot(QStringLiteral("abc")), QStringLiteral("abc"));
}

TEST(KSEF, ReferenceAndUpo)
{
    const QString ref = QStringLiteral("20250826-SO-0123456789-ABCDEF0123-ZZ");
    EXPECT_TRUE(PoprawnyNumerRef(ref));   // any check characters
    EXPECT_EQ(TNumerRefKSEF::TypSesji(ref), 1);
    EXPECT_EQ(TNumerRefKSEF::TypSesji(QStringLiteral("20250826-SB-0123456789-ABCDEF0123-ZZ")), 2);
    EXPECT_FALSE(PoprawnyNumerRef(QStringLiteral("20250826-SO-0123456789-ABCDEF012G-ZZ")));

    TNumerUpoKSEFrec u = TNumerUpoKSEF::Podziel(u"upo_" + ref);
    EXPECT_TRUE(u.Poprawny);
    EXPECT_EQ(u.Rodzaj, 1);
    EXPECT_EQ(u.TypSesji, 1);
    EXPECT_FALSE(PoprawnyNumerUPO(u"UPO_" + ref));

    u = TNumerUpoKSEF::Podziel(u"upo_" + ref + u"__5265877635-20250826-0100001AF629-AF");
    EXPECT_TRUE(u.Poprawny);
    EXPECT_EQ(u.Rodzaj, 2);
    u = TNumerUpoKSEF::Podziel(u"upo_" + ref + u"__5265877635-20250826-0100001AF629-AA");
    EXPECT_FALSE(u.Poprawny);
    EXPECT_EQ(u.Rodzaj, 0);
}

TEST(KSEF, InternalIdAndFileNames)
{
    EXPECT_TRUE(SprawdzIdWewKSEF(QString()));
    EXPECT_TRUE(SprawdzIdWewKSEF(QStringLiteral("5265877635-00001")));
    EXPECT_FALSE(SprawdzIdWewKSEF(QStringLiteral("5265877635-00000")));
    EXPECT_FALSE(SprawdzIdWewKSEF(QStringLiteral("5265877636-00001")));

    EXPECT_EQ(TNumerKSEF::NumeryZNazwyPliku(QStringLiteral(
                  "/tmp/5265877635-20250826-0100001AF629-AF/5265877635-20250826-0100001AF629-AF; x ;8567346215.xml")),
              QStringLiteral("5265877635-20250826-0100001AF629-AF 8567346215"));
    EXPECT_EQ(TNumerKSEF::NumeryZNazwyPliku(QStringLiteral("C:\\5265877635-20250826-0100001AF629-AF\\abc.xml")), QString());
}

TEST(KSEF, VerificationLink)
{
    const TDateTime issued = QDateToDateTime(QDate(2026, 2, 1));
    const QString link = TNumerKSEF::LinkWeryfikacyjny(QStringLiteral("5265877635"), issued, QStringLiteral("ab+/cd=="));
    EXPECT_EQ(link, TNumerKSEF::AdresWeryfikacji() + QStringLiteral("/invoice/5265877635/01-02-2026/ab-_cd"));
    EXPECT_EQ(TNumerKSEF::LinkWeryfikacyjny(QStringLiteral("526-587-76-35"), issued, QStringLiteral("ab")), QString());
    EXPECT_EQ(TNumerKSEF::LinkWeryfikacyjny(QStringLiteral("5265877635"), issued, QString()), QString());
}
