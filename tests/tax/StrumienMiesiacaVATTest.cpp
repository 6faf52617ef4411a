// The VAT month's own block of the stored record, byte for byte: the marker, the in-memory
// declaration amounts in their fixed places, the reserved bytes and the two entry lists; a
// record whose block byte is 0, and a second list found in a record merged into the entries.
#include "PodatkiFixture.h"

#include "core/woxKalendarz.h"
#include "core/woxStream.h"
#include "store/WoxList.h"

namespace {

using StrumienMiesiacaVATTest = PodatkiTest;

QByteArray zera(int n) { return QByteArray(n, '\0'); }

// The month's record after what the mega item writes.
QByteArray blokWlasny(const TMiesiacVAT& m)
{
    TwoxStream calosc;
    m.SaveToStream(calosc);
    TwoxStream bazowa;
    m.T_MiesiacVAT::SaveToStream(bazowa);
    return calosc.Data().mid(bazowa.Size());
}

TEST_F(StrumienMiesiacaVATTest, BlokWlasnyBajtWBajt)
{
    TMiesiacVAT m;
    m.PubSetMiesiac(EncodeDateTime(2026, 3, 1));
    const struct {
        int pole;
        int zlotych;
    } kwoty[] = {{10, 1}, {22, 2}, {13, 3}, {15, 4}, {17, 5}, {21, 6}, {19, 7}, {16, 8}, {18, 9}, {20, 10}, {14, 11}};
    for (const auto& k : kwoty)
        m.UstawPoleZapisane(k.pole, Currency::fromInt(k.zlotych));

    const QByteArray z8 = zera(8);
    const QByteArray oczekiwany =
        QByteArray::fromHex("01") +
        QByteArray::fromHex("5252325f544d696573696163564154" "5f76323032332d30332d3031") + zera(128 - 27) +
        QByteArray::fromHex("1027000000000000"   // P_10
                            "204e000000000000")  // P_22
        + z8 +
        QByteArray::fromHex("3075000000000000"   // P_13
                            "409c000000000000"   // P_15
                            "50c3000000000000")  // P_17
        + z8 +
        QByteArray::fromHex("60ea000000000000")  // P_21
        + z8 +
        QByteArray::fromHex("7011010000000000")  // P_19
        + z8 + z8 + z8 + z8 +
        QByteArray::fromHex("8038010000000000"   // P_16
                            "905f010000000000")  // P_18
        + z8 + z8 + z8 +
        QByteArray::fromHex("a086010000000000"   // P_20
                            "b0ad010000000000")  // P_14
        + zera(190) +
        QByteArray::fromHex("0000" "00000000"    // the entries: none (count word and reserved integer)
                            "0000" "00000000");  // the second list, always empty
    EXPECT_EQ(blokWlasny(m).toHex().toStdString(), oczekiwany.toHex().toStdString());
}

TEST_F(StrumienMiesiacaVATTest, OdczytWpisowIKwotPamieci)
{
    TMiesiacVAT m;
    m.PubSetMiesiac(EncodeDateTime(2026, 3, 1));
    m.UstawPoleZapisane(19, Zl("1000"));
    m.UstawPoleZapisane(14, Zl("12"));
    m.UstawPoleZapisane(39, Zl("7"));
    auto* w = new TWpisVAT();
    w->UstawRodzaj(8);
    w->SetNetto(Zl("1000"));
    w->SetVAT(Zl("230"));
    m.Wpisy()->AddItem(w);
    auto* r = new TWierszVAT();
    r->UstawKolumne(kv13, Zl("5"));
    m.Wpisy()->AddItem(r);
    TwoxStream s;
    m.SaveToStream(s);
    s.Seek(0);
    TMiesiacVAT odczytany;
    odczytany.LoadObject(s);
    EXPECT_EQ(s.Position(), s.Size());
    EXPECT_EQ(odczytany.PoleZapisane(19), Zl("1000"));
    EXPECT_EQ(odczytany.PoleZapisane(14), Zl("12"));
    EXPECT_EQ(odczytany.PoleZapisane(39), Zl("7"));
    ASSERT_EQ(odczytany.IleWpisow(), 2);
    EXPECT_EQ(dynamic_cast<TWpisVAT*>(odczytany.Wpisy()->GetItem(0))->VAT(), Zl("230"));
    EXPECT_EQ(dynamic_cast<TWierszVAT*>(odczytany.Wpisy()->GetItem(1))->Kolumna(kv13), Zl("5"));
    EXPECT_EQ(odczytany.Wpisy()->GetItem(0)->ParentList(), odczytany.Wpisy());
    EXPECT_EQ(odczytany.PoleWyliczone(19), Zl("1000"));

    // A block byte 0 leaves the step amounts at zero but still reads P_14 and the entries.
    QByteArray dane = s.Data();
    TwoxStream bazowa;
    m.T_MiesiacVAT::SaveToStream(bazowa);
    const qint64 poczatek = bazowa.Size();
    dane.remove(poczatek + 1, 128 + 20 * 8);
    dane[poczatek] = '\0';
    TwoxStream krotki(dane);
    TMiesiacVAT bezKwot;
    bezKwot.LoadObject(krotki);
    EXPECT_EQ(krotki.Position(), krotki.Size());
    EXPECT_EQ(bezKwot.PoleZapisane(19), Currency());
    EXPECT_EQ(bezKwot.PoleZapisane(14), Zl("12"));
    EXPECT_EQ(bezKwot.IleWpisow(), 2);
}

TEST_F(StrumienMiesiacaVATTest, DrugaListaDolaczanaDoWpisow)
{
    TMiesiacVAT m;
    m.PubSetMiesiac(EncodeDateTime(2026, 3, 1));
    auto* w = new TWpisVAT();
    w->SetNetto(Zl("1"));
    m.Wpisy()->AddItem(w);
    TwoxStream s;
    m.SaveToStream(s);
    // Replace the empty second list by one holding an entry.
    QByteArray dane = s.Data();
    dane.chop(6);
    TwoxStream zDruga(dane);
    zDruga.Seek(dane.size());
    TwoxInnerList druga;
    auto* zDrugiejListy = new TWpisVAT();
    zDrugiejListy->SetNetto(Zl("2"));
    druga.AddItem(zDrugiejListy);
    druga.SaveToStream(zDruga);
    druga.FreeAll();
    zDruga.Seek(0);
    TMiesiacVAT odczytany;
    odczytany.LoadObject(zDruga);
    ASSERT_EQ(odczytany.IleWpisow(), 2);
    EXPECT_EQ(dynamic_cast<TWpisVAT*>(odczytany.Wpisy()->GetItem(1))->Netto(), Zl("2"));
    EXPECT_EQ(odczytany.Wpisy()->GetItem(1)->ParentList(), odczytany.Wpisy());
    EXPECT_TRUE(blokWlasny(odczytany).endsWith(QByteArray::fromHex("000000000000"))) << "written back empty";
    TwoxStream ponownie;
    odczytany.SaveToStream(ponownie);
    ponownie.Seek(0);
    TMiesiacVAT znowu;
    znowu.LoadObject(ponownie);
    EXPECT_EQ(znowu.IleWpisow(), 2) << "both entries now in the first list";
}

} // namespace
