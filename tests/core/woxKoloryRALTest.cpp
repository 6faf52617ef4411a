#include "core/woxKoloryRAL.h"

#include "core/woxHTML.h"
#include "core/woxTypes.h"

#include <QSet>
#include <QString>
#include <gtest/gtest.h>

namespace {
constexpr TColor ralRgb(int r, int g, int b) { return TColor(r | (g << 8) | (b << 16)); }
} // namespace

TEST(RAL, TableHoldsEachClassicColourOnceWithItsRalName)
{
    const QVector<TRAL>& table = RALTable();
    ASSERT_EQ(table.size(), kRALCount);
    QSet<QString> names;
    int previous = 0;
    for (const TRAL& r : table) {
        SCOPED_TRACE(r.NumerTekst.toStdString());
        EXPECT_GT(r.Numer, previous);   // ascending, so no number twice
        previous = r.Numer;
        EXPECT_EQ(r.NumerTekst, QString::number(r.Numer));
        EXPECT_EQ(r.Hex.size(), 6);
        EXPECT_GE(r.Nazwa.size(), 27);   // padded for the fixed-width descriptions
        const QString name = r.Nazwa.trimmed();
        EXPECT_FALSE(name.isEmpty());
        EXPECT_TRUE(name.at(0).isUpper());
        names.insert(name);
    }
    EXPECT_EQ(names.size(), kRALCount);   // two colours never share a name

    struct Case { int numer; const char* hex; const char* name; };
    const Case cases[] = {
        {1000, "CDBA88", "Green beige"}, {3020, "CC0605", "Traffic red"},
        {6005, "2F4538", "Moss green"},  {7035, "D7D7D7", "Light grey"},
        {9005, "0A0A0A", "Jet black"},   {9010, "FFFFFF", "Pure white"},
        // the list's own spellings stand as they are
        {2012, "E55137", "Salmon range"}, {3016, "B32821", "Co(nr: red"},
        {5003, "1D1E33", "Saphire blue"}, {5007, "3E5F8A", "Brillant blue"},
    };
    for (const Case& c : cases) {
        const TRAL r = ZnajdzRALWgNumeru(QString::number(c.numer), false);
        EXPECT_EQ(r.Hex, QString::fromLatin1(c.hex)) << c.numer;
        EXPECT_EQ(r.Nazwa.trimmed(), QString::fromUtf8(c.name)) << c.numer;
    }
}

TEST(RAL, LookupsByColourAndNumber)
{
    EXPECT_EQ(ZnajdzRAL(ralRgb(0xD7, 0xD7, 0xD7), false).Numer, 7035);   // 9018 has it too: first in table order
    EXPECT_EQ(ZnajdzRAL(ralRgb(0xD7, 0xD7, 0xD7) | TColor(0x02000000), false).Numer, 7035);
    const TRAL none = ZnajdzRAL(ralRgb(1, 2, 3), false);
    EXPECT_EQ(none.Numer, -1);
    EXPECT_EQ(none.Kolor, ralRgb(1, 2, 3));
    EXPECT_TRUE(none.Nazwa.isEmpty());
    EXPECT_THROW(ZnajdzRAL(ralRgb(1, 2, 3), true), EAbort);

    // A stored vehicle colour is found by its number whatever name it was stored with.
    for (const char* stored : {"9010 Biały czysty", "9010 Pure white", "9010"}) {
        const TRAL white = ZnajdzRALWgNumeru(QString::fromUtf8(stored), false);
        EXPECT_EQ(white.Numer, 9010) << stored;
        EXPECT_EQ(white.Nazwa, QStringLiteral("Pure white").leftJustified(27));
        EXPECT_EQ(white.Kolor, ralRgb(255, 255, 255));
        EXPECT_EQ(RALTable().indexOf(white), 206);
    }
    EXPECT_EQ(ZnajdzRALWgNumeru(QStringLiteral("RAL 9010"), false).Numer, -1);
    EXPECT_THROW(ZnajdzRALWgNumeru(QStringLiteral("RAL 9010"), true), EAbort);
    EXPECT_EQ(ZnajdzRALWgNumeru(QString(), true).Numer, -1);
}
