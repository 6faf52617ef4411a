#pragma once
// The two roots of the data objects: TwoxSimpleObject (published properties, print/edit/show
// entry points) and T_WoxBaseObject (owner, parent list, marker, lock count and change
// counting).
//
// A change is made under Lock: setters call SetModified(true), which counts the change and
// raises the marker version; the last Unlock of a changed object runs Commit once. Changes
// made while the object is loading or storing are not counted.
#include "core/woxRtti.h"
#include "core/woxZnacznik.h"

#include <QString>
#include <QVariant>

#include <cstddef>

class TCustomWoxStrings;
class TwoxObjectList;
class TwoxStream;
class TWlascicielPozycji;

class TwoxSimpleObject : public TObject {
    WOX_CLASS(TwoxSimpleObject, TObject)
public:
    TwoxSimpleObject() = default;

    // The document whose lines this object holds, or nothing: a line asks its owner this
    // many times per recalculation, where a cross-cast would search the class tree.
    virtual TWlascicielPozycji* JakoWlascicielPozycji() const { return nullptr; }

    // Property texts (see woxProperties.h for the flags).
    virtual QString GetPropsText(const QString& filter) const;
    virtual void SetPropText(const QString& name, const QString& value);
    virtual bool Drukuj() { return false; }
    virtual bool Edytuj() { return false; }
    virtual bool PokazObiekt() { return false; }
    virtual void DrukujRoboczy() {}
    virtual void ListProperties(TCustomWoxStrings& strings, quint16 flags, const QString& filter,
                                const QString& prefix) const;
    // out numericValue: the hundredths attached to a single listed line, else 0.
    virtual void GetPropValue(const QString& name, qint32& numericValue, QVariant& value, quint16 flags) const;
    virtual QVariant PropValue(const QString& name, quint16 flags = 0) const;
    virtual void ReplacePropPlaceholder(QString& text, const QString& name) const;
};

enum class TObjectState : quint8 { Idle = 0, Loading = 2, Storing = 3 };

class T_WoxBaseObject : public TwoxSimpleObject {
    WOX_CLASS(T_WoxBaseObject, TwoxSimpleObject)
public:
    explicit T_WoxBaseObject(TwoxSimpleObject* owner = nullptr);
    ~T_WoxBaseObject() override;
    T_WoxBaseObject(const T_WoxBaseObject&) = delete;
    T_WoxBaseObject& operator=(const T_WoxBaseObject&) = delete;
    // A store's load places its records in one pool (woxPulaRekordow.h), others come from the
    // heap; delete finds out which.
    static void* operator new(std::size_t size);
    static void operator delete(void* p, std::size_t size);

    virtual TDateTime GetDataWprowadzeniaDoObrotu() const { return znacznik_.DataWprowadzeniaDoObrotu; }
    virtual bool IsInRegisteredStore() const { return false; }
    virtual bool IsModified() const { return changeCount_ > 0; }
    virtual void Changed();
    virtual void SetModified(bool value);
    virtual bool GetUsuniety() const { return znacznik_.IsDeleted(); }
    virtual void SetUsuniety(bool value);
    virtual bool GetPominiety() const { return znacznik_.IsSkipped(); }
    virtual void SetPominiety(bool value);
    virtual bool GetWprowadzonyDoObrotu() const { return znacznik_.IsInCirculation(); }
    virtual void SetWprowadzonyDoObrotu(bool value);
    virtual bool ChangedWithinHour() const;
    virtual bool IsInX1Store() const { return false; }
    virtual bool GetNieaktualny() const { return nieaktualny_; }
    virtual bool HasNoStore() const { return parentList_ == nullptr; }
    virtual void GetZnacznik(TZnacznik& marker) const { marker.Clear(); }
    virtual QString GetClassTitle() const { return ClassName(); }
    virtual void LoadFromStream(TwoxStream& stream) {}
    virtual void SaveToStream(TwoxStream& stream) const {}
    virtual void LoadExtra(TwoxStream& stream) {}
    virtual void SaveExtra(TwoxStream& stream) const {}
    virtual void AfterLoad() {}
    virtual void Lock() { ++lockCount_; }
    virtual void Unlock();
    virtual void ResetLock() { lockCount_ = 0; changeCount_ = 0; }
    virtual void BeginRead() { ++lockCount_; }
    virtual void EndRead() { --lockCount_; }
    virtual void Commit() {}
    virtual bool IsZnacznikValid(const TZnacznik& marker) const { return marker.IsValid(); }

    bool IsLocked() const { return lockCount_ > 0; }
    int LockCount() const { return lockCount_; }
    int ChangeCount() const { return changeCount_; }
    TObjectState State() const { return state_; }
    TwoxSimpleObject* Owner() const { return owner_; }
    TwoxObjectList* ParentList() const { return parentList_; }
    void SetParentList(TwoxObjectList* list);
    // The object has been held by a store (it stays true after the store let it go).
    bool BylWBazie() const { return bylWBazie_; }
    // A store took the object back before any file held it (its unit of writes was undone):
    // for what it made meanwhile it was never stored.
    void ZapomnijBaze() { bylWBazie_ = false; }
    void SetNieaktualny(bool value) { nieaktualny_ = value; }

    // The marker and the GUID.
    TZnacznik& Znacznik() { return znacznik_; }
    const TZnacznik& Znacznik() const { return znacznik_; }
    void EnsureGUID();
    TGUID GetGUID();
    QString sGUID();
    // Stores a GUID text in both forms; throws Exception for a text that is not a GUID.
    void SetsGUID(const QString& value);
    qint32 Znacznik_Ver() const { return znacznik_.Ver; }
    TDateTime Znacznik_Stamp() const { return znacznik_.Stamp; }

    // Read or write the body under the loading/storing state; the state is back to idle
    // whatever happens.
    bool LoadObject(TwoxStream& stream);
    bool SaveObject(TwoxStream& stream);

    QString ParentClassName() const { return QString(); }
    QString ParentListClassName() const;
    QString ParentBaza() const;

protected:
    static bool IsNullGuidText(const QString& text);
    TZnacznik znacznik_;

private:
    TObjectState state_ = TObjectState::Idle;
    qint32 changeCount_ = 0;
    bool nieaktualny_ = false;
    bool bylWBazie_ = false;
    qint32 lockCount_ = 0;
    TwoxSimpleObject* owner_ = nullptr;
    TwoxObjectList* parentList_ = nullptr;
    // The class of the list last holding the object (the list itself may be gone).
    const TwoxClass* parentListClass_ = nullptr;
};
