// A Novitus answer from a faulty or hostile link nested far deeper than any real answer: read
// without running out of stack, with the levels the reading rule uses unchanged.
#include "core/woxTypes.h"
#include "sales/woxOdpowiedziFiskalne.h"

#include <gtest/gtest.h>

namespace {

QString zagniezdzone(int poziomy, bool domkniete)
{
    QString s;
    s.reserve(poziomy * 7 + 200);
    s += QStringLiteral("<pakiet><informacja akcja=\"urzadzenie\" gotowka=\"250.00\"><stawka nazwa=\"B\">20.00");
    for (int i = 0; i < poziomy; ++i)
        s += QStringLiteral("<a>");
    s += QStringLiteral("ukryte");
    for (int i = 0; i < (domkniete ? poziomy : poziomy - 1); ++i)
        s += QStringLiteral("</a>");
    s += QStringLiteral("</stawka></informacja></pakiet>");
    return s;
}

} // namespace

TEST(OdpowiedzNovitusGleboka, DeepNestingIsReadWithTheUsedLevelsIntact)
{
    // 200 000 levels overflowed the stack when the parsed tree was destroyed.
    TDaneDrukarki dane;
    CzytajOdpowiedzNovitus(zagniezdzone(200000, true), dane);
    EXPECT_EQ(dane.Wartosc(QStringLiteral("gotowka")), QStringLiteral("250.00"));
    EXPECT_EQ(dane.Wartosc(QStringLiteral("akcja")), QStringLiteral("urzadzenie"));
    // the text of deeper elements never joined a used element's value
    EXPECT_EQ(dane.Wartosc(QStringLiteral("suma_B")), QStringLiteral("20.00"));
    for (const QString& wartosc : dane.Wszystkie())
        EXPECT_FALSE(wartosc.contains(QStringLiteral("ukryte")));
}

TEST(OdpowiedzNovitusGleboka, UnclosedDeepNestingIsRefusedAndStoresNothing)
{
    TDaneDrukarki dane;
    EXPECT_THROW(CzytajOdpowiedzNovitus(zagniezdzone(200000, false), dane), Exception);
    EXPECT_TRUE(dane.Wszystkie().isEmpty());
}
