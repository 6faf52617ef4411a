#include "CoreFixtures.h"

#include "core/woxObjectList.h"
#include "core/woxProperties.h"
#include "core/woxUtils.h"

#include <gtest/gtest.h>
#include <functional>
#include <memory>
#include <vector>

namespace {

class TCountingList : public T_woxList {
public:
    using T_woxList::T_woxList;
    void ListChanged() override { ++changes; }
    int changes = 0;
};

class TEditableDoc : public TTestDoc {
public:
    explicit TEditableDoc(bool accept, int* freed) : accept_(accept), freed_(freed) {}
    ~TEditableDoc() override { ++*freed_; }
    bool Edytuj() override
    {
        ++edited;
        return accept_;
    }
    int edited = 0;

private:
    bool accept_;
    int* freed_;
};

} // namespace

TEST(ObjectLists, LimitItemsAndLinks)
{
    T_woxList limited(3, true);
    TTestDoc a, b, c, d;
    limited.Add(&a);
    limited.Add(&b);
    limited.Add(&c);
    try {
        limited.Add(&d);
        FAIL();
    } catch (const Exception& e) {
        EXPECT_EQ(e.Message(), QStringLiteral("Przekroczony limit listy. \r\nlimit: 3"));
    }
    EXPECT_THROW(limited.AddUnique(&a), Exception) << "the limit is tested first";
    EXPECT_EQ(limited.GetItem(-1), nullptr);
    EXPECT_EQ(limited.GetItem(3), nullptr);
    EXPECT_EQ(a.ParentList(), &limited);
    EXPECT_EQ(a.ParentListClassName(), QStringLiteral("T_woxList"));
    limited.RemoveItem(&b);
    EXPECT_EQ(b.ParentList(), nullptr);
    EXPECT_EQ(limited.Count(), 2);
}

TEST(ObjectLists, FreedItemsAndFreedListsLeaveNoDanglingLinks)
{
    auto* list = new T_woxList();
    auto* doc = new TTestDoc();
    TTestDoc survivor;
    list->Add(doc);
    list->Add(&survivor);
    delete doc;
    EXPECT_EQ(list->Count(), 1);
    delete list;
    EXPECT_EQ(survivor.ParentList(), nullptr);
}

TEST(ObjectLists, AddItemLinksByKindAndSkipsDuplicates)
{
    TCountingList inner;
    TTestDoc owner;
    inner.SetListKind(2);
    inner.SetOwnerObject(&owner);
    TTestDoc line;
    EXPECT_EQ(inner.AddItem(&line), 0);
    EXPECT_EQ(line.ParentList(), &inner);
    EXPECT_TRUE(owner.IsModified());
    EXPECT_EQ(inner.changes, 1);
    EXPECT_EQ(inner.AddItem(&line), -1);
    EXPECT_EQ(inner.changes, 1);

    // A temporary list does not link, so its items must outlive it.
    TTestDoc viewed;
    TCountingList temp;
    temp.SetListKind(1);
    temp.AddItem(&viewed);
    EXPECT_EQ(viewed.ParentList(), nullptr) << "a temporary view does not link";
}

TEST(ObjectLists, ALongListRefusesItsOwnItemsAndTakesBackEveryItemItLost)
{
    // Past the length where the list looks items up in its set instead of scanning: each way
    // of losing an item must let it in again, and an item still held must stay refused.
    const struct {
        const char* jak;
        std::function<void(T_woxList&, TTestDoc&)> usun;
    } sposoby[] = {
        {"RemoveItem", [](T_woxList& l, TTestDoc& d) { l.RemoveItem(&d); }},
        {"DeleteAt", [](T_woxList& l, TTestDoc& d) { l.DeleteAt(l.IndexOf(&d)); }},
        {"ForgetItem", [](T_woxList& l, TTestDoc& d) { l.ForgetItem(&d); }},
        {"Pack", [](T_woxList& l, TTestDoc& d) {
             l.DeleteAt(l.IndexOf(&d));
             l.Add(nullptr);
             l.Pack();
         }},
    };
    for (const auto& s : sposoby) {
        T_woxList lista;
        std::vector<std::unique_ptr<TTestDoc>> docs;
        for (int i = 0; i < 200; ++i) {
            docs.push_back(std::make_unique<TTestDoc>());
            ASSERT_EQ(lista.AddUnique(docs.back().get()), i);
        }
        EXPECT_EQ(lista.AddUnique(docs[150].get()), -1) << s.jak;
        s.usun(lista, *docs[150]);
        EXPECT_EQ(lista.IndexOf(docs[150].get()), -1) << s.jak;
        EXPECT_GE(lista.AddUnique(docs[150].get()), 0) << s.jak << ": a lost item comes back";
        EXPECT_EQ(lista.AddUnique(docs[150].get()), -1) << s.jak;
        EXPECT_EQ(lista.AddUnique(docs[10].get()), -1) << s.jak;
        EXPECT_EQ(lista.Count(), 200) << s.jak;
    }
    // Freed items' addresses come back for new ones: an emptied list must hold none of them.
    T_woxList zwalniana;
    for (int runda = 0; runda < 2; ++runda) {
        std::vector<TTestDoc*> nowe;
        for (int i = 0; i < 100; ++i) {
            nowe.push_back(new TTestDoc());
            EXPECT_EQ(zwalniana.AddUnique(nowe.back()), i) << "round " << runda;
        }
        EXPECT_EQ(zwalniana.AddUnique(nowe.front()), -1);
        zwalniana.FreeAll();
        EXPECT_EQ(zwalniana.Count(), 0);
    }
}

TEST(ObjectLists, ATemporaryListOutlivingItsItemsNeverReadsThem)
{
    // A selection made for a report may be dropped after the records it points to; the
    // sanitized build fails here if the list's end reads a freed record.
    auto* temp = new TCountingList();
    temp->SetListKind(1);
    auto* doc = new TTestDoc();
    temp->AddItem(doc);
    delete doc;
    delete temp;
}

TEST(ObjectLists, AddEditedKeepsWhatTheListHoldsAndFreesWhatWasRefused)
{
    int freed = 0;
    T_woxList list;
    auto* accepted = new TEditableDoc(true, &freed);
    EXPECT_TRUE(list.AddEdited(accepted, false));
    EXPECT_FALSE(list.AddEdited(accepted, true)) << "already in the list";
    EXPECT_EQ(freed, 0) << "the list still holds it";
    EXPECT_EQ(list.GetItem(0), accepted);
    EXPECT_FALSE(list.AddEdited(new TEditableDoc(false, &freed), false));
    EXPECT_EQ(freed, 1);
    EXPECT_FALSE(list.AddEdited(nullptr, true));
    list.FreeAll();
    EXPECT_EQ(freed, 2);
    EXPECT_EQ(list.Count(), 0);
}

// An item a list holds already stays alive and listed when its editor is cancelled: a temporary
// selection (not its parent list) as well as its own list.
TEST(ObjectLists, AnEditCancelledForAHeldItemLeavesItInTheList)
{
    for (const int kind : {0, 1}) {
        SCOPED_TRACE(kind);
        int freed = 0;
        T_woxList list;
        list.SetListKind(kind);
        auto* held = new TEditableDoc(false, &freed);
        ASSERT_GE(list.AddItem(held), 0);
        EXPECT_FALSE(list.AddEdited(held, false));
        EXPECT_EQ(held->edited, 1) << "a held item is edited in place";
        EXPECT_EQ(freed, 0);
        ASSERT_EQ(list.Count(), 1);
        EXPECT_EQ(list.GetItem(0), held);
        list.FreeAll();
        EXPECT_EQ(freed, 1);
    }
}

TEST(ObjectLists, SortByKind)
{
    TTestDoc a, b, c;
    a.SetNumer(QStringLiteral("10/01/2026"));
    a.SetData(EncodeDateTime(2026, 1, 3));
    b.SetNumer(QStringLiteral("2/01/2026"));
    b.SetData(EncodeDateTime(2026, 1, 3));
    c.SetNumer(QStringLiteral("1/12/2025"));
    c.SetData(EncodeDateTime(2026, 1, 5));
    T_woxList list;
    list.Add(&a);
    list.Add(&b);
    list.Add(&c);
    list.SortByKind(2, 1);
    EXPECT_EQ(list[0], &c) << "newest date first";
    list.SortByKind(1, 0);
    EXPECT_EQ(list[0], &b);
    EXPECT_EQ(list[1], &a);
    EXPECT_EQ(list[2], &c);
    list.SortByKind(8, 0);
    EXPECT_EQ(list[0], &c) << "the year 2025 first";
    EXPECT_EQ(list[1], &b);
    list.SortByKind(12, 0);   // not a kind: nothing
    EXPECT_EQ(list[0], &c);
    EXPECT_EQ(list.SumOfProperty(TTestDoc::StaticClass(), QStringLiteral("Kwota")), Currency());
}

// The documents' own order (date, then number) reads each item's date and number once: it must
// be the order the comparator gives, ties kept as they came and nil first.
TEST(ObjectLists, SortByDateAndNumberKeepsTheComparatorsOrder)
{
    const struct {
        const char* numer;
        int dzien;
    } dane[] = {
        {"10/01/2026", 3}, {"2/01/2026", 3}, {"FV 2/2026", 3}, {"fv 2/2026", 3}, {"", 3},
        {"2/01/2026", 3},  {"1/12/2025", 5}, {"5/2026", 1},    {"5", 1},         {"A/B", 1},
        {"a b", 1},        {"7 / 1", 2},     {"7/1", 2},       {"x", 2},         {"", 2},
        {"99999999999/1", 4}, {"-3/1", 4},   {"3/1", 4},
    };
    std::vector<std::unique_ptr<TTestDoc>> dokumenty;
    T_woxList lista, wzor;
    for (const auto& d : dane) {
        dokumenty.push_back(std::make_unique<TTestDoc>());
        dokumenty.back()->SetNumer(QString::fromUtf8(d.numer));
        dokumenty.back()->SetData(EncodeDateTime(2026, 1, d.dzien));
        lista.Add(dokumenty.back().get());
        wzor.Add(dokumenty.back().get());
        if (lista.Count() == 7) {
            lista.Add(nullptr);
            wzor.Add(nullptr);
        }
    }
    wzor.Sort(CompareByDateNumber);
    lista.SortByKind(1, 0);
    ASSERT_EQ(lista.Count(), wzor.Count());
    EXPECT_EQ(lista[0], nullptr);
    for (int i = 0; i < wzor.Count(); ++i)
        EXPECT_EQ(lista[i], wzor[i]) << "position " << i;
}

TEST(ObjectLists, CompareValuesByKind)
{
    TwoxObjectList l;
    struct Case {
        int op;
        TPropTyp kind;
        QVariant value, reference;
        bool expected;
    } cases[] = {
        {0, ptBrak, QVariant(), QVariant(), true},
        {3, ptString, QVariant(), QStringLiteral("a"), false},
        {9, ptString, QStringLiteral("Faktura VAT"), QStringLiteral("vat"), true},
        {10, ptString, QStringLiteral("Faktura VAT"), QStringLiteral("vat"), false},
        {3, ptString, QStringLiteral("ABC"), QStringLiteral("abc"), true},
        {1, ptString, QString(""), QStringLiteral("x"), true},
        {5, ptString, QStringLiteral("b"), QStringLiteral("a"), false},
        {5, ptInteger, 3, 2, true},
        {8, ptDatetime, 45000.5, 45000.5, true},
        {3, ptCurrency, QVariant::fromValue(Currency::fromUnits(1)), QVariant::fromValue(Currency::fromUnits(1)), true},
        {7, ptCurrency, QVariant::fromValue(Currency::fromUnits(1)), QVariant::fromValue(Currency::fromUnits(2)), true},
        {2, ptBoolean, true, false, true},
        {5, ptBoolean, true, false, false},
        {3, ptInna, 1, 1, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(l.CompareValues(c.op, c.kind, c.value, c.reference), c.expected) << c.op << " " << int(c.kind);
    EXPECT_THROW(l.CompareValues(3, ptInteger, qlonglong(1) << 40, 1), Exception);
}
