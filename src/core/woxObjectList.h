#pragma once
// Lists of data objects. Lists do not own their items: FreeAll releases them explicitly.
// T_woxList links the items it adds to itself (their parent list) and, for inner lists, to
// the owning object.
#include "core/woxRtti.h"
#include "core/woxTypes.h"

#include <QList>
#include <QVariant>
#include <functional>

class T_WoxBaseObject;
class TwoxSimpleObject;
class TwoxStream;
enum TPropTyp : quint8;

class TObjectList : public TObject {
    WOX_CLASS(TObjectList, TObject)
public:
    explicit TObjectList(int capacity = 0, bool limited = false);
    ~TObjectList() override;
    TObjectList(const TObjectList&) = delete;
    TObjectList& operator=(const TObjectList&) = delete;

    virtual int Add(T_WoxBaseObject* item);
    virtual int AddUnique(T_WoxBaseObject* item);

    int ItemCount() const { return int(items_.size()); }
    int Limit() const { return limit_; }
    bool Limited() const { return limited_; }
    // Removes a freed item without any notification (called by the item's destructor).
    void ForgetItem(T_WoxBaseObject* item);
    // Some item has named this list as its own (see T_WoxBaseObject::SetParentList).
    void OznaczRodzicaPozycji() { rodzicPozycji_ = true; }
    void MoveToFront(int index)
    {
        if (index > 0 && index < items_.size()) {
            items_.move(index, 0);
            ++zmianyPozycji_;
        }
    }
    void Move(int from, int to)
    {
        if (from >= 0 && from < items_.size() && to >= 0 && to < items_.size()) {
            items_.move(from, to);
            ++zmianyPozycji_;
        }
    }
    // Grows whenever the items change other than by an append at the end (a removal, a slot
    // replaced, a new order): an index kept beside the list that saw the items up to some
    // count reads only the ones after it while this stays the same.
    quint64 ZmianyPozycji() const { return zmianyPozycji_; }

protected:
    void checkLimit() const;
    QList<T_WoxBaseObject*> items_;
    mutable quint64 zmianyPozycji_ = 0;

private:
    friend void ZbiorPozycjiZmieniony(const TObjectList* lista);
    int limit_ = 0;
    bool limited_ = false;
    bool rodzicPozycji_ = false;
};

// Compare function of a sort over the list; negative, 0, positive.
using TObjectCompare = std::function<int(T_WoxBaseObject* a, T_WoxBaseObject* b)>;
// The grids' comparer: (grid, item, pivot, A, B, C).
using TGridCompare = std::function<int(void* grid, T_WoxBaseObject* item, T_WoxBaseObject* pivot,
                                       const QVariant& a, const QVariant& b, const QVariant& c)>;

class TwoxObjectList : public TObjectList {
    WOX_CLASS(TwoxObjectList, TObjectList)
public:
    explicit TwoxObjectList(int capacity = 0, bool limited = false) : TObjectList(capacity, limited) {}

    virtual T_WoxBaseObject* GetItem(int index) const;
    virtual bool IsStore() const { return false; }
    virtual QString GetListName() const { return QString(); }
    virtual QString GetListFileName() const { return QString(); }
    virtual bool IsPlainList() const { return true; }
    virtual void ListChanged() {}
    // An item of this list changed (its own Changed): the list as a whole has changed.
    virtual void PozycjaZmieniona(T_WoxBaseObject*) { ListChanged(); }
    virtual int Count() const { return ItemCount(); }
    virtual bool CompareValues(int op, TPropTyp kind, const QVariant& value, const QVariant& reference) const;
    int AddUnique(T_WoxBaseObject* item) override { return TObjectList::AddUnique(item); }
    virtual int IndexOf(T_WoxBaseObject* item) const { return int(items_.indexOf(item)); }
    virtual int ReadItemCount(TwoxStream& stream) { return 0; }
    virtual void LoadFromStream(TwoxStream& stream, const QString& fileName) {}
    virtual void SaveToStream(TwoxStream& stream) {}
    virtual void SortByKind(int kind, int descending);
    virtual void AddFrom(const TwoxObjectList& list);
    virtual void RemoveItem(T_WoxBaseObject* item);
    virtual void FreeAll();
    virtual void Reverse();

    T_WoxBaseObject* operator[](int index) const { return GetItem(index); }
    T_WoxBaseObject* Last() const { return items_.isEmpty() ? nullptr : items_.last(); }
    void Sort(const TObjectCompare& compare);
    void SortWith(const TGridCompare& compare, void* grid, const QVariant& a, const QVariant& b, const QVariant& c);
    // Sum of a property read as money over the items of a class; unreadable ones are skipped.
    Currency SumOfProperty(const TwoxClass& cls, const QString& propertyName) const;

    int ErrorCount() const { return errorCount_; }
    void IncErrorCount() { ++errorCount_; }
    TwoxSimpleObject* OwnerObject() const { return ownerObject_; }
    void SetOwnerObject(TwoxSimpleObject* owner) { ownerObject_ = owner; }

private:
    int errorCount_ = 0;
    TwoxSimpleObject* ownerObject_ = nullptr;
};

class T_woxList : public TwoxObjectList {
    WOX_CLASS(T_woxList, TwoxObjectList)
public:
    explicit T_woxList(int capacity = 0, bool limited = false) : TwoxObjectList(capacity, limited) {}

    virtual bool IsInnerList() const { return listKind_ == 2; }
    virtual bool IsTempList() const { return listKind_ == 1; }
    virtual TwoxSimpleObject* GetOwnerObject() const { return OwnerObject(); }
    virtual int GetLinkMode() const;
    virtual int AddItem(T_WoxBaseObject* item);
    // Takes over an item the user edits: kept when accepted, released when not.
    virtual bool AddEdited(T_WoxBaseObject* item, bool noEditor);
    void AddFrom(const TwoxObjectList& list) override;

    int Add(T_WoxBaseObject* item) override;
    void Remove(T_WoxBaseObject* item) { RemoveItem(item); }
    void Pack();
    void DeleteAt(int index);

    quint8 ListKind() const { return listKind_; }
    void SetListKind(quint8 kind) { listKind_ = kind; }
    quint8 StoreNumber() const { return storeNumber_; }
    void SetStoreNumber(quint8 n) { storeNumber_ = n; }

private:
    quint8 listKind_ = 0;
    quint8 storeNumber_ = 0;
};
