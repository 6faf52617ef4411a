#pragma once
// The class registry: numeric class ids of stored classes, the X1 stores that hold them and
// their print templates. Record units register their classes once at start:
//
//     ZarejestrujKlase(TRuch::StaticClass(), 11778, 78);
//
// The typed object stream writes the id and recreates objects from it (FindClassById).
#include "core/woxBaseObject.h"

#include <QStringList>
#include <bitset>
#include <functional>

// Store numbers 0 to 111, one bit each.
using TwoxTypBazySet = std::bitset<112>;
TwoxTypBazySet StoreSetOf(std::initializer_list<int> stores);
// Stores of documents that carry stock movements ("+ ruchy").
bool IsStoreWithMovements(int store);
// The standard file name of a store (the store table sets it).
extern std::function<QString(int store)> StoreFileNameHook;

class TWoxRecObject : public TWoxBaseObject {
    WOX_CLASS(TWoxRecObject, TWoxBaseObject)
public:
    TWoxRecObject(int mode = 2, TwoxSimpleObject* owner = nullptr) : TWoxBaseObject(mode, owner) {}
    // Registers without templates.
    static TWoxRecObject* Register(const TwoxClass& cls, quint16 classId, const TwoxTypBazySet& stores);

    const TwoxClass* Class() const { return class_; }
    quint16 ClassId() const { return classId_; }
    const TwoxTypBazySet& Stores() const { return stores_; }
    const QStringList& Templates() const { return templates_; }
    void AddTemplate(const QString& name);
    size_t InstanceSize() const { return class_ ? class_->InstanceSize() : 0; }
    // "file; file + ruchy" over the store set.
    QString StoresText() const;
    bool IsWystawiany() const override { return false; }

private:
    friend TWoxRecObject* RegisterWoxClass(const TwoxClass&, quint16, const QStringList&, const TwoxTypBazySet&);
    const TwoxClass* class_ = nullptr;
    quint16 classId_ = 0;
    TwoxTypBazySet stores_;
    QStringList templates_;   // sorted, lower-case, unique
};

// The registry list itself (entries are owned by it and live until the program ends).
TwoxObjectList& RecObjectList();

TWoxRecObject* RegisterWoxClass(const TwoxClass& cls, quint16 classId, const QStringList& templates,
                                const TwoxTypBazySet& stores);
TWoxRecObject* ZarejestrujKlase(const TwoxClass& cls, quint16 classId, int store);
TWoxRecObject* ZarejestrujKlaseWBazach(const TwoxClass& cls, quint16 classId, const TwoxTypBazySet& stores);
TWoxRecObject* ZarejestrujKlaseZWzorcami(const TwoxClass& cls, quint16 classId, const TwoxTypBazySet& stores,
                                         const QStringList& templates);

// Lookups; a hit beyond position 10 moves to the front.
TWoxRecObject* FindClassById(quint16 classId);
TWoxRecObject* FindClass(const TwoxClass* cls);
TWoxRecObject* FindClassByName(const QString& name);
bool IsClassRegistered(const TwoxClass* cls);
QString ClassNameOfTypeId(quint16 classId);
const TwoxClass* ClassForStore(int store);

// Names of a class's published properties with a getter (and a setter when onlyWritable),
// each with its kind code: 2 integer, 5 enumeration and Boolean, 4 floating point, 1 text,
// 3 64-bit integer, 0 other.
TWoxStrings* ClassPropertyKinds(const TwoxClass& cls, bool onlyWritable);
int PropertyKindCode(const TPropInfo& prop);
