/*
 * Keeps ordered lists of record pointers, with adding, removing, sorting, comparing and summing.
 * Long lists of the T_woxList kind get a side set of their items, held in one table keyed by the
 * list's address, so that AddUnique need not scan. Code that removes items must call
 * ZbiorPozycjiZmieniony, which drops the set; the next AddUnique on a long list builds it again.
 * T_woxList adds the link from item to list, and its GetLinkMode decides whether AddItem sets that
 * link and marks the owner as changed.
 */
#include "core/woxObjectList.h"

#include "core/woxBaseObject.h"
#include "core/woxDefs.h"
#include "core/woxProperties.h"
#include "core/woxUtils.h"

#include "core/woxZbiorPozycji.h"

#include <QHash>
#include <QSet>
#include <algorithm>
#include <memory>
#include <mutex>

namespace {

// Below this length a scan is as quick as a lookup and the list keeps no set.
constexpr qsizetype zbiorOdDlugosci = 64;

// The mutex guards the table and the sets in it, not the items of the lists themselves.
struct ZbioryPozycji {
    std::mutex blokada;
    QHash<const TObjectList*, std::shared_ptr<QSet<const T_WoxBaseObject*>>> listy;
};

// Never freed: lists held by static objects are destroyed after this unit's statics would be.
ZbioryPozycji& zbioryPozycji()
{
    static ZbioryPozycji* z = new ZbioryPozycji;
    return *z;
}

} // namespace

// Call it after the items have changed and without holding the table's mutex, which is not
// recursive. Dropping the whole set is enough, since it can be rebuilt from the items.
void ZbiorPozycjiZmieniony(const TObjectList* lista)
{
    if (lista)
        ++lista->zmianyPozycji_;
    ZbioryPozycji& z = zbioryPozycji();
    const std::lock_guard<std::mutex> lock(z.blokada);
    z.listy.remove(lista);
}

WOX_DEFINE_CLASS(TObjectList)
WOX_DEFINE_CLASS(TwoxObjectList)
WOX_DEFINE_CLASS(T_woxList)

TObjectList::TObjectList(int capacity, bool limited)
{
    // With limited set, capacity is a hard maximum enforced by checkLimit; otherwise it only
    // reserves memory. Zero or less means neither.
    if (capacity > 0) {
        if (limited) {
            limit_ = capacity;
            limited_ = true;
        } else {
            items_.reserve(capacity);
        }
    }
}

TObjectList::~TObjectList()
{
    // The table is keyed by address, so a leftover entry would be taken for the set of a later
    // list created at the same place.
    ZbiorPozycjiZmieniony(this);
    // Items outlive the list; they must not point back at it. A list no item ever named as
    // its own (a temporary selection) holds pointers it does not own, some perhaps freed
    // already: it reads none of them.
    if (!rodzicPozycji_)
        return;
    for (T_WoxBaseObject* item : std::as_const(items_))
        if (item && item->ParentList() == this)
            item->SetParentList(nullptr);
}

// Runs before the item is appended: with a limit of 3 the third item fits and the fourth throws,
// leaving the list unchanged.
void TObjectList::checkLimit() const
{
    if (limited_ && items_.size() >= limit_)
        throw Exception(JoinValues(QStringLiteral(" "),
                                   {QStringLiteral("Przekroczony limit listy."), QStringLiteral("\r\n"),
                                    QStringLiteral("limit:"), limit_}));
}

// Takes duplicates and nulls as they come and returns the new index. It keeps an existing set up
// to date but never creates one.
int TObjectList::Add(T_WoxBaseObject* item)
{
    checkLimit();
    items_.append(item);
    // AddUnique builds a set from 64 items up and then appends, so a list that has one holds at
    // least 65 here. Shorter lists skip the lock.
    if (items_.size() > zbiorOdDlugosci) {
        ZbioryPozycji& z = zbioryPozycji();
        const std::lock_guard<std::mutex> lock(z.blokada);
        if (const auto it = z.listy.constFind(this); it != z.listy.constEnd())
            (*it)->insert(item);
    }
    return int(items_.size()) - 1;
}

int TObjectList::AddUnique(T_WoxBaseObject* item)
{
    // Checked before the search, so a full list throws even for an item it already holds.
    checkLimit();
    // Store-kind lists change their items only through their own code, which keeps the set
    // true; other lists (a grid's) may be changed from outside and are scanned.
    if (items_.size() < zbiorOdDlugosci || !Is<T_woxList>()) {
        if (items_.contains(item))
            return -1;
        return Add(item);
    }
    ZbioryPozycji& z = zbioryPozycji();
    {
        // The lock must end with this block: Add takes the same mutex, and the reference into the
        // hash is valid only while the table cannot change.
        const std::lock_guard<std::mutex> lock(z.blokada);
        std::shared_ptr<QSet<const T_WoxBaseObject*>>& zbior = z.listy[this];
        if (!zbior) {
            zbior = std::make_shared<QSet<const T_WoxBaseObject*>>();
            zbior->reserve(items_.size() * 2);
            for (const T_WoxBaseObject* o : std::as_const(items_))
                zbior->insert(o);
        }
        if (zbior->contains(item))
            return -1;
    }
    return Add(item);
}

// Called from the item's own destructor, so it touches only the pointer and calls nothing on the
// item.
void TObjectList::ForgetItem(T_WoxBaseObject* item)
{
    items_.removeAll(item);
    ZbiorPozycjiZmieniony(this);
}

// An index out of range gives null, the same as an empty slot, so callers cannot tell the two
// apart.
T_WoxBaseObject* TwoxObjectList::GetItem(int index) const
{
    return index >= 0 && index < items_.size() ? items_[index] : nullptr;
}

namespace {

bool listIsBlankVariant(const QVariant& v) { return !v.isValid() || v.isNull(); }

// Ops 1 and 2 test against zero and ignore the reference, 3 to 8 are the six relations, and an
// unknown op matches nothing.
template <class T>
bool listCompareOrdered(int op, const T& v, const T& r, const T& zero)
{
    switch (op) {
    case 1: return v == zero;
    case 2: return v != zero;
    case 3: return v == r;
    case 4: return v != r;
    case 5: return v > r;
    case 6: return v >= r;
    case 7: return v < r;
    case 8: return v <= r;
    default: return false;
    }
}

Currency listVariantMoney(const QVariant& v)
{
    // A stored Currency is taken as it is, without a detour through double. In text a comma counts
    // as the decimal point, so "12,50" gives 12.50, and text that is not a number gives 0.
    if (v.metaType() == QMetaType::fromType<Currency>())
        return v.value<Currency>();
    if (v.typeId() == QMetaType::QString) {
        QString s = v.toString().trimmed();
        s.replace(QLatin1Char(','), QLatin1Char('.'));
        return Currency::fromDouble(s.toDouble());
    }
    return Currency::fromDouble(v.toDouble());
}

} // namespace

bool TwoxObjectList::CompareValues(int op, TPropTyp kind, const QVariant& value, const QVariant& reference) const
{
    if (op == 0)
        return true;
    // Comes after op 0, which accepts blanks too. For the other ops a blank on either side fails,
    // even for 1 and 2, which do not use the reference.
    if (listIsBlankVariant(value) || listIsBlankVariant(reference))
        return false;
    switch (kind) {
    case ptInteger: {
        // The range is checked before narrowing, because 4294967297 cast to 32 bits would become 1
        // and match the wrong rows.
        const qlonglong v = value.toLongLong(), r = reference.toLongLong();
        if (v < INT32_MIN || v > INT32_MAX || r < INT32_MIN || r > INT32_MAX)
            throw Exception(QStringLiteral("Wartość poza zakresem liczby całkowitej"));
        return listCompareOrdered<qint32>(op, qint32(v), qint32(r), 0);
    }
    case ptFloat:
    case ptDatetime:
        return listCompareOrdered<double>(op, value.toDouble(), reference.toDouble(), 0.0);
    case ptCurrency:
        return listCompareOrdered<Currency>(op, listVariantMoney(value), listVariantMoney(reference), Currency());
    case ptString: {
        const QString v = VarToText(value), r = VarToText(reference);
        // Case is ignored throughout: op 9 finds "vat" in "Rejestr VAT", and op 10 is its
        // opposite. The ordering ops 5 to 8 are not defined for text and give false.
        switch (op) {
        case 1: return v.isEmpty();
        case 2: return !v.isEmpty();
        case 3: return v.compare(r, Qt::CaseInsensitive) == 0;
        case 4: return v.compare(r, Qt::CaseInsensitive) != 0;
        case 9: return v.contains(r, Qt::CaseInsensitive);
        case 10: return !v.contains(r, Qt::CaseInsensitive);
        default: return false;
        }
    }
    case ptBoolean: {
        const bool v = value.toBool(), r = reference.toBool();
        switch (op) {
        case 1: return !v;
        case 2: return v;
        case 3: return v == r;
        case 4: return v != r;
        default: return false;
        }
    }
    default:
        return false;
    }
}

void TwoxObjectList::SortByKind(int kind, int descending)
{
    // Indexed by kind - 1, so kind 8 uses CompareByNumber. Kinds 9 and 10 repeat 5 and 6. The
    // upper bound of 11 below must follow the length of this table.
    static const TObjectCompare comparators[] = {
        CompareByDateNumber, CompareByDate, CompareByDueDate, CompareByDueDateNumber, CompareByTitle,
        CompareByTitleNumber, CompareByTitleNumberText, CompareByNumber, CompareByTitle, CompareByTitleNumber,
        CompareByClient,
    };
    if (kind < 1 || kind > 11)
        return;
    // the documents' own order reads each one's date and number once, not at every comparison
    if (kind != 1 || !SortByDateNumber(items_))
        Sort(comparators[kind - 1]);
    // Reversing after the sort also turns round items that compare equal: A before B becomes B
    // before A.
    if (descending == 1)
        Reverse();
}

void TwoxObjectList::AddFrom(const TwoxObjectList& list)
{
    items_.reserve(items_.size() + list.Count());
    for (int i = 0; i < list.Count(); ++i)
        Add(list.GetItem(i));
}

// Takes out every occurrence and clears the item's parent link, but does not free the item.
void TwoxObjectList::RemoveItem(T_WoxBaseObject* item)
{
    if (!item)
        return;
    items_.removeAll(item);
    ZbiorPozycjiZmieniony(this);
    item->SetParentList(nullptr);
    ListChanged();
}

void TwoxObjectList::FreeAll()
{
    // The list is emptied before anything is deleted, so code run by an item's destructor does not
    // find half-freed entries in it. Each item must occur only once, as every entry is deleted.
    const QList<T_WoxBaseObject*> doomed = items_;
    items_.clear();
    ZbiorPozycjiZmieniony(this);
    for (T_WoxBaseObject* item : doomed) {
        if (!item)
            continue;
        try {
            // Unlinking first keeps the item's destructor from calling ForgetItem on this list,
            // which would scan and lock once per item.
            if (item->ParentList() == this)
                item->SetParentList(nullptr);
            delete item;
        } catch (...) {
        }
    }
}

void TwoxObjectList::Reverse()
{
    std::reverse(items_.begin(), items_.end());
    // Only the order changes, so the counter is raised but the set stays valid.
    ++zmianyPozycji_;
}

void TwoxObjectList::Sort(const TObjectCompare& compare)
{
    ++zmianyPozycji_;
    // A stable sort keeps equal items in their earlier order. A comparison that throws counts as
    // "not before", so one unreadable item does not stop the sort.
    std::stable_sort(items_.begin(), items_.end(), [&](T_WoxBaseObject* a, T_WoxBaseObject* b) {
        if (!a || !b)
            return !a && b;   // nil items first
        try {
            return compare(a, b) < 0;
        } catch (...) {
            return false;
        }
    });
}

void TwoxObjectList::SortWith(const TGridCompare& compare, void* grid, const QVariant& a, const QVariant& b,
                              const QVariant& c)
{
    if (items_.isEmpty())
        return;
    ++zmianyPozycji_;
    // Unlike Sort, this hands null items to compare and lets its exceptions out, so compare has to
    // cope with both.
    std::stable_sort(items_.begin(), items_.end(), [&](T_WoxBaseObject* x, T_WoxBaseObject* y) {
        return compare(grid, x, y, a, b, c) < 0;
    });
}

Currency TwoxObjectList::SumOfProperty(const TwoxClass& cls, const QString& propertyName) const
{
    Currency sum;
    for (T_WoxBaseObject* item : items_) {
        if (!item || !item->InheritsFrom(cls))
            continue;
        // Looked up in the item's own class, not in cls, so a property declared only in a
        // descendant is found. Items without it, or whose read throws, add nothing to the sum.
        const TPropInfo* p = item->ClassType().FindProperty(propertyName);
        if (!p || !p->HasGetter())
            continue;
        try {
            sum += listVariantMoney(p->Read(*item));
        } catch (...) {
        }
    }
    return sum;
}

// 0 leaves the item's parent alone, 1 links the item to this list, 2 also marks the owner as
// changed. Kinds other than 1 and 2 depend on whether the list is a store.
int T_woxList::GetLinkMode() const
{
    switch (listKind_) {
    case 1: return 0;
    case 2: return 2;
    default: return IsStore() ? 1 : 0;
    }
}

int T_woxList::AddItem(T_WoxBaseObject* item)
{
    const int index = AddUnique(item);
    if (index == -1)
        return -1;
    switch (GetLinkMode()) {
    case 1:
        // Modes 1 and 2 dereference the item, so it must not be null there.
        item->SetParentList(this);
        break;
    case 2:
        item->SetParentList(this);
        // An owner that is not a T_WoxBaseObject counts no changes and is passed over.
        if (auto* owner = dynamic_cast<T_WoxBaseObject*>(OwnerObject()))
            owner->SetModified(true);
        break;
    default:
        break;
    }
    ListChanged();
    return index;
}

// Takes ownership of an item the list does not hold yet: when the editor refuses it or AddItem
// returns -1, the item is deleted. After a false result the pointer may be used only if the list
// held the item beforehand.
bool T_woxList::AddEdited(T_WoxBaseObject* item, bool noEditor)
{
    if (!item)
        return false;
    // An item the list holds already is edited in place: not added again, and never freed,
    // whatever its editor answers.
    const bool held = IndexOf(item) >= 0;
    bool accepted = noEditor || item->Edytuj();
    if (held)
        return false;
    if (accepted)
        accepted = AddItem(item) != -1;
    if (!accepted)
        delete item;
    return accepted;
}

void T_woxList::AddFrom(const TwoxObjectList& list)
{
    // Goes through AddItem, so items already held are skipped and the new ones are linked by link
    // mode, unlike the base version, which appends everything.
    for (int i = 0; i < list.Count(); ++i)
        AddItem(list.GetItem(i));
    ListChanged();
}

int T_woxList::Add(T_WoxBaseObject* item)
{
    const int index = TObjectList::Add(item);
    // Links for each kind except 1, without asking GetLinkMode, and does not look for duplicates.
    if (listKind_ != 1 && item)
        item->SetParentList(this);
    return index;
}

void T_woxList::Pack()
{
    // Removing the empty slots shifts the later items down, so indexes taken before this call no
    // longer hold.
    items_.removeAll(nullptr);
    ZbiorPozycjiZmieniony(this);
}

void T_woxList::DeleteAt(int index)
{
    if (index >= 0 && index < items_.size()) {
        items_.removeAt(index);
        // Without dropping the set, AddUnique would still find the removed item there and refuse
        // to add it again.
        ZbiorPozycjiZmieniony(this);
    }
}
