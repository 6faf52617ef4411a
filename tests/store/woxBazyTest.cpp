// Store numbers, standard file names, the global store list and preparing store files.
#include "StoreFixtures.h"

#include "store/woxBazy.h"

#include <QFile>
#include <QFileInfo>

namespace {

// Drives stores against real files in the fixture's folder and reads the outcome from return
// values, the files left on disk and the texts in ShownTexts(). A store made by TBazaX1::Create
// enters a global list and must leave it on destruction, so lookups are checked both while it
// lives and after. The StoreServices() hooks are global too, so the order in which a case sets
// them matters.
class BazyTest : public StoreTest {};

TEST_F(BazyTest, StandardFileNames)
{
    // Numbers with no store behind them (0, 67, 68, 112 and -1) must give an empty name.
    const std::pair<int, const char*> cases[] = {
        {0, ""}, {1, "Abonamenty.wox"}, {7, "Dostawcy zamówienia.wox"}, {11, "FakturyX3.wox"}, {39, "Kontrahenci.wox"},
        {67, ""}, {68, ""}, {86, "Środki trwałe.wox"}, {111, "Zlecenia Serwisowe 2.wox"}, {112, ""}, {-1, ""}};
    for (const auto& [n, name] : cases)
        EXPECT_EQ(NazwaPlikuBazy(n), QString::fromUtf8(name)) << n;
    // Switched on after the table is checked: the suffix goes in before the extension, while the
    // table expects the plain FakturyX3.wox.
    StoreServices().WersjaFirmowa = [] { return true; };
    EXPECT_EQ(NazwaPlikuBazy(baza_FakturyX3), QStringLiteral("FakturyX3-tarvona.wox"));
    StoreServices().WersjaFirmowa = [] { return false; };
    EXPECT_TRUE(BazaZRuchami(baza_ZakupyX3));
    EXPECT_FALSE(BazaZRuchami(baza_Kontrahenci));
}

TEST_F(BazyTest, GlobalListFindsStoresByNumberNameAndSlug)
{
    std::unique_ptr<TBazaX1> d(TBazaX1::Create(baza_DostawcyZamowienia, nullptr, false,
                                               NazwaPlikuBazy(baza_DostawcyZamowienia)));
    EXPECT_EQ(BazaX1WgNumeru(baza_DostawcyZamowienia), d.get());
    EXPECT_EQ(BazaX1WgNumeru(0), nullptr);
    EXPECT_EQ(ZnajdzBazeWgNazwy(QStringLiteral("dostawcy zamówienia")), d.get());
    // Lookup by name ignores case and also takes the slug; lookup by id, below, is case-sensitive.
    EXPECT_EQ(ZnajdzBazeWgNazwy(QStringLiteral("dostawcy-zamowienia")), d.get());
    EXPECT_EQ(ZnajdzBazeWgID(QStringLiteral("dostawcy-zamowienia")), d.get());
    EXPECT_EQ(ZnajdzBazeWgID(QStringLiteral("Dostawcy-Zamowienia")), nullptr) << "an id matches as registered";
    EXPECT_TRUE(d->MaRuchy());
    EXPECT_TRUE(d->Lazy());
    d.reset();
    EXPECT_EQ(BazaX1WgNumeru(baza_DostawcyZamowienia), nullptr) << "a store leaves the list when it goes";
    // The file name has to agree with the store number; a mismatch shows a message and raises
    // EAbort.
    EXPECT_THROW(TBazaX1::Create(baza_Towary, nullptr, false, QStringLiteral("towary.wox")), EAbort);
    EXPECT_TRUE(ShownTexts().contains(QStringLiteral("Niezgodna nazwa pliku bazy.")));
}

TEST_F(BazyTest, ShortFileIsSetAsideAndEmptyStoreMadeInItsPlace)
{
    WriteFileBytes(folder + QStringLiteral("Krotka.wox"), "12345");
    auto store = OpenStore(QStringLiteral("Krotka.wox"));
    EXPECT_TRUE(store->PrzygotujPlik());
    EXPECT_TRUE(QFile::exists(folder + QStringLiteral("Krotka.wox.krotki")));
    EXPECT_GT(QFileInfo(folder + QStringLiteral("Krotka.wox")).size(), 500);
    EXPECT_TRUE(ShownTexts().contains(QStringLiteral("Wykryłem plik o nieprawidłowej długości 5 bajtów.")));

    WriteFileBytes(folder + QStringLiteral("Osiem.wox"), "12345678");
    auto eight = OpenStore(QStringLiteral("Osiem.wox"));
    // Eight bytes are not too short: the call answers false and the file keeps its size.
    EXPECT_FALSE(eight->PrzygotujPlik());
    EXPECT_EQ(QFileInfo(folder + QStringLiteral("Osiem.wox")).size(), 8);
}

TEST_F(BazyTest, EmptinessOfAnUnloadedStoreFollowsTheFileSize)
{
    auto store = OpenStore(QStringLiteral("p.wox"));
    // The bytes are no valid store, so the length alone decides: 707 counts as empty, 708 does
    // not. The same object sees the second length, so the answer is not cached.
    WriteFileBytes(folder + QStringLiteral("p.wox"), QByteArray(707, 'x'));
    EXPECT_TRUE(store->JestPusta());
    WriteFileBytes(folder + QStringLiteral("p.wox"), QByteArray(708, 'x'));
    EXPECT_FALSE(store->JestPusta());
}

TEST_F(BazyTest, TemporaryListHoldsAnObjectOnceAndLeavesItsParent)
{
    auto store = OpenStore(QStringLiteral("t.wox"));
    auto* r = new TStoreRekord(0, nullptr);
    store->AddItem(r);
    TwoxTempList temp;
    EXPECT_EQ(temp.AddItem(r), 0);
    EXPECT_EQ(temp.AddItem(r), 0);
    EXPECT_EQ(temp.ItemCount(), 1);
    EXPECT_EQ(r->ParentList(), store.get());
    temp.RemoveItem(r);
    EXPECT_EQ(r->ParentList(), store.get());
    store->FreeAll();
}

} // namespace
