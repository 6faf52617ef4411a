// A Novitus answer from a faulty or hostile link nested far deeper, or with far more attributes on
// one element, than any real answer: read without running out of stack with the levels the
// reading rule uses unchanged, or refused at once.
#include "core/woxTypes.h"
#include "sales/woxOdpowiedziFiskalne.h"

#include <QElapsedTimer>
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

namespace {

QString zAtrybutami(int ile)
{
    QString a;
    a.reserve(ile * 12);
    for (int i = 0; i < ile; ++i)
        a += QStringLiteral(" a%1=\"1\"").arg(i);
    return QStringLiteral("<pakiet><informacja akcja=\"urzadzenie\" gotowka=\"250.00\"") + a +
           QStringLiteral("><stawka nazwa=\"B\">20.00</stawka></informacja></pakiet>");
}

} // namespace

// An element of more attributes than the program reads on any element (256) is refused at once,
// saying so, before the parser would spend minutes comparing them; the bound itself reads.
TEST(OdpowiedzNovitusGleboka, AnElementOverTheAttributeBoundIsRefusedAtOnce)
{
    {
        TDaneDrukarki dane;
        // two attributes of the answer itself and 254 more
        CzytajOdpowiedzNovitus(zAtrybutami(254), dane);
        EXPECT_EQ(dane.Wartosc(QStringLiteral("gotowka")), QStringLiteral("250.00"));
    }
    for (int ile : {255, 100000}) {
        SCOPED_TRACE(ile);
        TDaneDrukarki dane;
        QElapsedTimer t;
        t.start();
        QString komunikat;
        try {
            CzytajOdpowiedzNovitus(zAtrybutami(ile), dane);
        } catch (const Exception& e) {
            komunikat = e.Message();
        }
        EXPECT_LT(t.elapsed(), 2000);
        EXPECT_TRUE(komunikat.contains(QStringLiteral("element <informacja> w linii 1 ma więcej niż 256 atrybutów")))
            << komunikat.toStdString();
        EXPECT_TRUE(dane.Wszystkie().isEmpty());
    }
}
