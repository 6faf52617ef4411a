// Saving a list with a record that cannot be written: the count in front of the records
// matches what follows, so the list reads back whole without it, and the user is told.
#include "StoreFixtures.h"

#include "core/woxStream.h"
#include "core/woxTypes.h"
#include "store/WoxList.h"
#include "store/woxBazaX1.h"

#include <QString>
#include <QStringList>
#include <memory>

namespace {

class WoxListZapisTest : public StoreTest {};

// A record whose bytes cannot be made (damaged in memory) while `zepsuty` is set.
class TRekordZepsuty : public TStoreRekord {
public:
    using TStoreRekord::TStoreRekord;
    void SaveToStream(TwoxStream& s) const override
    {
        if (zepsuty)
            throw Exception(QStringLiteral("uszkodzony obiekt w pamięci"));
        TStoreRekord::SaveToStream(s);
    }
    bool zepsuty = false;
};

TStoreRekord* rekord(const QString& numer, bool zepsuty = false)
{
    auto* r = zepsuty ? new TRekordZepsuty(0, nullptr) : new TStoreRekord(0, nullptr);
    r->SetNumer(numer);
    r->SetModified(false);
    if (zepsuty)
        static_cast<TRekordZepsuty*>(r)->zepsuty = true;
    return r;
}

QStringList numery(TWoxList& lista)
{
    QStringList out;
    for (int i = 0; i < lista.Count(); ++i)
        out << static_cast<TStoreRekord*>(lista.GetItem(i))->Numer();
    return out;
}

TEST_F(WoxListZapisTest, AnInnerListWithARecordThatCannotBeWrittenReadsBackWithoutIt)
{
    struct Przypadek {
        const char* opis;
        int zepsuty;   // position of the broken record, -1 for none
        QStringList zostaja;
    } przypadki[] = {
        {"none broken", -1, {QStringLiteral("A"), QStringLiteral("B"), QStringLiteral("C")}},
        {"the first", 0, {QStringLiteral("B"), QStringLiteral("C")}},
        {"the middle", 1, {QStringLiteral("A"), QStringLiteral("C")}},
        {"the last", 2, {QStringLiteral("A"), QStringLiteral("B")}},
    };
    for (const Przypadek& p : przypadki) {
        TwoxInnerList lista(nullptr);
        const QStringList wszystkie = {QStringLiteral("A"), QStringLiteral("B"), QStringLiteral("C")};
        for (int i = 0; i < wszystkie.size(); ++i)
            lista.Add(rekord(wszystkie[i], i == p.zepsuty));
        StoreBoxes().clear();
        TwoxStream s;
        lista.SaveToStream(s);
        s.WriteString(QStringLiteral("dalej"));   // what the owner writes after its list
        s.Seek(0);
        TwoxInnerList wczytana(nullptr);
        wczytana.LoadFromStream(s, QStringLiteral("pozycje"));
        EXPECT_EQ(numery(wczytana), p.zostaja) << p.opis;
        EXPECT_EQ(s.ReadString(), QStringLiteral("dalej")) << p.opis << ": the owner's next field is where it was";
        if (p.zepsuty >= 0) {
            EXPECT_TRUE(ShownTexts().contains(QStringLiteral("pominięte pozycje: 1 / 3"))) << p.opis << ShownTexts().toStdString();
            EXPECT_TRUE(ShownTexts().contains(QStringLiteral("#%1 TStoreRekord uszkodzony obiekt w pamięci").arg(p.zepsuty + 1)))
                << p.opis << ShownTexts().toStdString();
        } else {
            EXPECT_TRUE(StoreBoxes().shown.isEmpty()) << p.opis;
        }
        wczytana.FreeAll();
        lista.FreeAll();
    }
}

// A store's whole-file write leaves the record out and says so; the file then loads whole.
TEST_F(WoxListZapisTest, AStoreFileWrittenWithoutABrokenRecordLoadsWithTheOthers)
{
    auto store = OpenStore(QStringLiteral("a.wox"));
    store->AddItem(rekord(QStringLiteral("A")));
    auto* b = static_cast<TRekordZepsuty*>(rekord(QStringLiteral("B"), true));
    b->zepsuty = false;
    store->AddItem(b);
    store->AddItem(rekord(QStringLiteral("C")));
    b->zepsuty = true;
    StoreBoxes().clear();
    ASSERT_TRUE(store->ZapiszPlik(false, true));
    EXPECT_TRUE(ShownTexts().contains(QStringLiteral("Obiekt z błędem # 2 / 3 nie będzie zapisany."))) << ShownTexts().toStdString();
    b->zepsuty = false;
    store->FreeAll();

    StoreBoxes().clear();
    auto again = OpenStore(QStringLiteral("a.wox"));
    EXPECT_EQ(numery(*again), (QStringList{QStringLiteral("A"), QStringLiteral("C")}));
    EXPECT_EQ(again->ErrorCount(), 0);
    again->FreeAll();
}

} // namespace
