// A window that refills its list grid often frees the objects of the old list first (a new
// search of the identities, a reread of a folder): the grid is then handed a new list while it
// still points at the freed ones. It must take the new list without reading any old entry, and
// it still keeps the current object across a refill of objects that live on.
#include "GridFixtures.h"

#include <cstring>
#include <gtest/gtest.h>
#include <new>

namespace {

// Documents in storage the test keeps: once one is destroyed its bytes are overwritten, so a
// grid that still reads it as an object (its type, its fields) faults at once, not by chance.
class FreedDocs {
public:
    FreedDocs() = default;
    FreedDocs(const FreedDocs&) = delete;
    FreedDocs& operator=(const FreedDocs&) = delete;
    ~FreedDocs() { destroyAll(); }

    TGridDoc* add(const QString& numer, TwoxObjectList& list)
    {
        slots_.push_back(std::make_unique<Slot>());
        auto* doc = ::new (slots_.back()->bytes) TGridDoc(0, nullptr);
        doc->Init(numer, 0, Currency::fromInt(int(slots_.size())));
        list.Add(doc);
        docs_.push_back(doc);
        return doc;
    }
    void destroyAll()
    {
        for (size_t i = 0; i < docs_.size(); ++i) {
            docs_[i]->~TGridDoc();
            std::memset(slots_[i]->bytes, 0, sizeof(slots_[i]->bytes));
        }
        docs_.clear();
    }

private:
    struct Slot {
        alignas(TGridDoc) unsigned char bytes[sizeof(TGridDoc)];
    };
    std::vector<std::unique_ptr<Slot>> slots_;
    std::vector<TGridDoc*> docs_;
};

struct RefillCase {
    const char* name;
    // Hands the grid its new list the way windows do.
    void (*refill)(GridFixture&, TwoxObjectList&);
};

void refillWithSetList(GridFixture& f, TwoxObjectList& list) { f.grid->SetList(&list); }
void refillWithFill(GridFixture& f, TwoxObjectList& list) { f.grid->Fill(&TGridDoc::StaticClass(), &list, f.rowProc(), 0, false); }
void refillSorted(GridFixture& f, TwoxObjectList& list) { f.grid->FillList(&TGridDoc::StaticClass(), &list, f.rowProc(), 1, true); }
void refillWithinABracket(GridFixture& f, TwoxObjectList& list)
{
    // the outer bracket is already open when the window frees and rebuilds its list
    f.grid->SetList(&list);
    f.grid->EndUpdate(QStringLiteral("odśwież"));
}

const RefillCase refillCases[] = {
    {"SetList", refillWithSetList},
    {"Fill", refillWithFill},
    {"FillList sorted", refillSorted},
    {"within an update bracket", refillWithinABracket},
};

} // namespace

TEST(GridRefill, ANewListIsTakenWithoutReadingTheFreedObjectsOfTheOldOne)
{
    for (const RefillCase& c : refillCases) {
        SCOPED_TRACE(c.name);
        GridFixture f;
        FreedDocs old;
        TwoxObjectList oldList;
        for (const char* n : {"S/1", "S/2", "S/3"})
            old.add(QString::fromLatin1(n), oldList);
        f.grid->Fill(&TGridDoc::StaticClass(), &oldList, f.rowProc(), 0, false);
        // every old row was written, so each old object carries a row of this grid
        for (int r = f.grid->FirstDataRow(); r <= f.grid->LastDataRow(); ++r)
            ASSERT_FALSE(f.grid->GetCellText(colNumer, r, true).isEmpty());
        f.grid->SelectObject(f.grid->GetObject(f.grid->FirstDataRow() + 1));
        if (c.refill == refillWithinABracket)
            f.grid->BeginUpdate(QStringLiteral("odśwież"));

        // the window's click handler reads the current object whenever the grid reports a move
        QList<TWoxBaseObject*> seenByClick;
        f.grid->OnClick = [&](QObject*) { seenByClick << f.grid->CurrentObject(); };
        old.destroyAll();
        TwoxObjectList newList;
        TGridDoc* a = f.add(QStringLiteral("N/1"), 0, Currency::fromInt(10));
        TGridDoc* b = f.add(QStringLiteral("N/2"), 0, Currency::fromInt(20));
        newList.Add(a);
        newList.Add(b);
        c.refill(f, newList);

        EXPECT_EQ(f.grid->DataRowCount(), 2);
        EXPECT_EQ(f.grid->UpdateDepth(), 0);
        EXPECT_TRUE(f.grid->CurrentObject() == a || f.grid->CurrentObject() == b);
        for (TWoxBaseObject* o : seenByClick)
            EXPECT_TRUE(o == nullptr || o == a || o == b) << "a click reported a row of the freed list";
        QStringList numbers;
        for (int r = f.grid->FirstDataRow(); r <= f.grid->LastDataRow(); ++r)
            numbers << f.grid->GetCellText(colNumer, r, true);
        numbers.sort();
        EXPECT_EQ(numbers, (QStringList{QStringLiteral("N/1"), QStringLiteral("N/2")}));
        f.grid->OnClick = nullptr;
    }
}

TEST(GridRefill, TheCurrentObjectStaysCurrentWhenItsObjectsAreListedAgain)
{
    // a store read again lists the same objects in another order: the cursor follows its object
    for (const bool bracket : {false, true}) {
        SCOPED_TRACE(bracket ? "within an update bracket" : "a bare SetList");
        GridFixture f;
        TGridDoc* a = f.add(QStringLiteral("1"), 0, Currency());
        TGridDoc* b = f.add(QStringLiteral("2"), 0, Currency());
        TGridDoc* c = f.add(QStringLiteral("3"), 0, Currency());
        f.fill();
        f.grid->SelectObject(b);
        ASSERT_EQ(f.grid->Row(), f.grid->FirstDataRow() + 1);
        TwoxObjectList again;
        for (TGridDoc* d : {c, a, b})
            again.Add(d);
        if (bracket)
            f.grid->BeginUpdate(QStringLiteral("odśwież"));
        f.grid->SetList(&again);
        if (bracket)
            f.grid->EndUpdate(QStringLiteral("odśwież"));
        EXPECT_EQ(f.grid->CurrentObject(), b);
        EXPECT_EQ(f.grid->Row(), f.grid->FirstDataRow() + 2);

        // an object that is not listed any more leaves the cursor on a row of the new list
        TwoxObjectList without;
        without.Add(a);
        without.Add(c);
        f.grid->SetList(&without);
        EXPECT_TRUE(f.grid->CurrentObject() == a || f.grid->CurrentObject() == c);
    }
}
