#pragma once
// Class information and published properties: the program's one reflection mechanism.
//
// Every class of the object model carries a TwoxClass (name, parent, virtual constructor,
// published properties). A class declares itself with WOX_CLASS in its body and defines its
// class information, with its published properties in declaration order, with
// WOX_DEFINE_CLASS in its .cpp:
//
//     class TFaktura : public TWoxObject {
//         WOX_CLASS(TFaktura, TWoxObject)
//     public:
//         TFaktura(int mode, TwoxSimpleObject* owner);
//         QString Numer() const;  void SetNumer(const QString& v);
//         TDateTime Data() const; void SetData(TDateTime v);
//     };
//     WOX_DEFINE_CLASS(TFaktura,
//         WOX_PROP(Numer, Numer, SetNumer),
//         WOX_DATE(Data, Data, SetData))
//
// The kind of a property follows from its getter's type (int, qint64, double, bool,
// Currency, QString, an enum, a pointer to a TObject class); TDateTime is a double, so date
// properties say so with WOX_DATE. Properties whose value lives elsewhere (typed field
// stores addressed by index) are declared with WOX_INDEXED and two plain functions that
// receive the property entry, and with it its Index.
#include "core/woxTypes.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <functional>
#include <initializer_list>
#include <type_traits>
#include <vector>

class TObject;
class TwoxSimpleObject;
class TwoxClass;

// The kind of value a published property holds.
enum class TPropKind : quint8 {
    Integer,   // 32-bit signed
    Int64,
    Float,     // other floating point
    DateTime,  // TDateTime day count
    Currency,
    Boolean,
    Enum,      // an enumeration other than Boolean, listed by its value names
    String,
    Object,    // a pointer to a TObject
};

struct TPropInfo;
using TPropGetter = QVariant (*)(const TObject& object, const TPropInfo& prop);
using TPropSetter = void (*)(TObject& object, const TPropInfo& prop, const QVariant& value);

// One published property. Values travel as QVariant: int, qlonglong, double (dates too),
// Currency, bool, int (enums), QString, TObject*.
struct TPropInfo {
    QString Name;
    TPropKind Kind = TPropKind::String;
    QString TypeName;             // "Integer", "TDateTime", "Currency", "Boolean", "TDane", ...
    int Index = -1;               // the slot in a typed field store, -1 when none
    TPropGetter Get = nullptr;
    TPropSetter Set = nullptr;    // nullptr: read-only
    bool Stored = true;
    bool DomyslnieTak = false;    // a Boolean whose new object says yes: a "no" is then written
    QStringList EnumNames;        // value names of an enumeration
    const TwoxClass* ObjectClass = nullptr;   // for Object properties

    bool HasGetter() const { return Get != nullptr; }
    bool HasSetter() const { return Set != nullptr; }
    QVariant Read(const TObject& object) const { return Get(object, *this); }
    void Write(TObject& object, const QVariant& value) const { Set(object, *this, value); }
    // Builder helpers for declarations.
    TPropInfo NotStored() const { TPropInfo p = *this; p.Stored = false; return p; }
    TPropInfo DefaultTrue() const { TPropInfo p = *this; p.DomyslnieTak = true; return p; }
    TPropInfo WithIndex(int index) const { TPropInfo p = *this; p.Index = index; return p; }
};

// The class information ("metaclass") of a class of the object model.
class TwoxClass {
public:
    using Factory = TObject* (*)(int mode, TwoxSimpleObject* owner);

    TwoxClass(const char* name, const TwoxClass* parent, Factory factory, size_t instanceSize,
              std::initializer_list<TPropInfo> ownProperties);
    TwoxClass(const TwoxClass&) = delete;
    TwoxClass& operator=(const TwoxClass&) = delete;

    const QString& Name() const { return name_; }
    const TwoxClass* Parent() const { return parent_; }
    size_t InstanceSize() const { return instanceSize_; }
    bool InheritsFrom(const TwoxClass* other) const;
    bool IsAbstract() const { return factory_ == nullptr; }

    // Published properties, ancestors first, each class in declaration order.
    const std::vector<const TPropInfo*>& Properties() const { return all_; }
    const std::vector<TPropInfo>& OwnProperties() const { return own_; }
    bool HasTypeInfo() const { return !all_.empty(); }
    // The most derived property of that name (exact, then ignoring case); nullptr when none.
    const TPropInfo* FindProperty(const QString& name) const;

    // The virtual constructor; nullptr for an abstract class.
    TObject* Create(int mode, TwoxSimpleObject* owner) const;

private:
    QString name_;
    const TwoxClass* parent_;
    Factory factory_;
    size_t instanceSize_;
    std::vector<TPropInfo> own_;
    std::vector<const TPropInfo*> all_;
};

// The root of every class that carries class information.
class TObject {
public:
    using inherited = void;
    virtual ~TObject() = default;
    static const TwoxClass& StaticClass();
    virtual const TwoxClass& ClassType() const { return StaticClass(); }
    const QString& ClassName() const { return ClassType().Name(); }
    bool InheritsFrom(const TwoxClass& cls) const { return ClassType().InheritsFrom(&cls); }
    template <class T> bool Is() const { return InheritsFrom(T::StaticClass()); }
};


namespace woxrtti {

template <class C>
TObject* createInstance(int mode, TwoxSimpleObject* owner)
{
    if constexpr (std::is_abstract_v<C>)
        return nullptr;
    else if constexpr (std::is_constructible_v<C, int, TwoxSimpleObject*>)
        return new C(mode, owner);
    else if constexpr (std::is_constructible_v<C, TwoxSimpleObject*>)
        return new C(owner);
    else if constexpr (std::is_default_constructible_v<C>)
        return new C();
    else
        return nullptr;
}

template <class M> struct MemberTraits;
template <class C, class R> struct MemberTraits<R (C::*)() const> {
    using Class = C;
    using Value = std::remove_cvref_t<R>;
};
// A getter that loads what it answers (a record's last invoice) is not const; reading it
// through a property does not change the record's value.
template <class C, class R> struct MemberTraits<R (C::*)()> {
    using Class = C;
    using Value = std::remove_cvref_t<R>;
};
template <class C, class A> struct MemberTraits<void (C::*)(A)> {
    using Class = C;
    using Value = std::remove_cvref_t<A>;
};

template <class T> struct KindOf;
template <> struct KindOf<bool> { static constexpr TPropKind kind = TPropKind::Boolean; };
template <> struct KindOf<int> { static constexpr TPropKind kind = TPropKind::Integer; };
template <> struct KindOf<short> { static constexpr TPropKind kind = TPropKind::Integer; };
template <> struct KindOf<quint8> { static constexpr TPropKind kind = TPropKind::Integer; };
template <> struct KindOf<quint16> { static constexpr TPropKind kind = TPropKind::Integer; };
template <> struct KindOf<qint64> { static constexpr TPropKind kind = TPropKind::Int64; };
template <> struct KindOf<double> { static constexpr TPropKind kind = TPropKind::Float; };
template <> struct KindOf<Currency> { static constexpr TPropKind kind = TPropKind::Currency; };
template <> struct KindOf<QString> { static constexpr TPropKind kind = TPropKind::String; };

QString typeNameOf(TPropKind kind);

template <class T>
constexpr TPropKind kindOf()
{
    if constexpr (std::is_enum_v<T>)
        return TPropKind::Enum;
    else if constexpr (std::is_pointer_v<T>)
        return TPropKind::Object;
    else
        return KindOf<T>::kind;
}

template <class T>
QVariant toVariant(const T& v)
{
    if constexpr (std::is_enum_v<T>)
        return QVariant(int(v));
    else if constexpr (std::is_pointer_v<T>)
        return QVariant::fromValue(static_cast<TObject*>(const_cast<std::remove_const_t<std::remove_pointer_t<T>>*>(v)));
    else if constexpr (std::is_same_v<T, Currency>)
        return QVariant::fromValue(v);
    else if constexpr (std::is_same_v<T, qint64>)
        return QVariant(qlonglong(v));
    else if constexpr (std::is_same_v<T, quint8> || std::is_same_v<T, quint16> || std::is_same_v<T, short>)
        return QVariant(int(v));
    else
        return QVariant(v);
}

template <class T>
T fromVariant(const QVariant& v)
{
    if constexpr (std::is_enum_v<T>)
        return T(v.toInt());
    else if constexpr (std::is_pointer_v<T>)
        return dynamic_cast<T>(v.value<TObject*>());
    else if constexpr (std::is_same_v<T, Currency>)
        return v.value<Currency>();
    else if constexpr (std::is_same_v<T, qint64>)
        return v.toLongLong();
    else if constexpr (std::is_same_v<T, bool>)
        return v.toBool();
    else if constexpr (std::is_same_v<T, double>)
        return v.toDouble();
    else if constexpr (std::is_same_v<T, QString>)
        return v.toString();
    else
        return T(v.toInt());
}

template <auto Get>
QVariant getThunk(const TObject& object, const TPropInfo&)
{
    using C = typename MemberTraits<decltype(Get)>::Class;
    return toVariant((const_cast<C&>(static_cast<const C&>(object)).*Get)());
}

template <auto Set>
void setThunk(TObject& object, const TPropInfo&, const QVariant& value)
{
    using Tr = MemberTraits<decltype(Set)>;
    (static_cast<typename Tr::Class&>(object).*Set)(fromVariant<typename Tr::Value>(value));
}

template <class T>
void fillObjectClass(TPropInfo& p)
{
    if constexpr (std::is_pointer_v<T>) {
        p.ObjectClass = &std::remove_const_t<std::remove_pointer_t<T>>::StaticClass();
        p.TypeName = p.ObjectClass->Name();
    }
}

template <auto Get, auto Set = nullptr>
TPropInfo prop(const char* name, bool isDate = false, QStringList enumNames = {})
{
    using T = typename MemberTraits<decltype(Get)>::Value;
    TPropInfo p;
    p.Name = QString::fromLatin1(name);
    p.Kind = kindOf<T>();
    if (isDate && p.Kind == TPropKind::Float)
        p.Kind = TPropKind::DateTime;
    p.TypeName = typeNameOf(p.Kind);
    fillObjectClass<T>(p);
    p.Get = &getThunk<Get>;
    if constexpr (!std::is_same_v<decltype(Set), std::nullptr_t>)
        p.Set = &setThunk<Set>;
    p.EnumNames = std::move(enumNames);
    return p;
}

TPropInfo indexed(const char* name, TPropKind kind, int index, TPropGetter get, TPropSetter set);

} // namespace woxrtti

// In the class body: the class information of this class.
#define WOX_CLASS(Cls, Parent)                                          \
public:                                                                  \
    using inherited = Parent;                                            \
    static const TwoxClass& StaticClass();                               \
    const TwoxClass& ClassType() const override { return StaticClass(); } \
                                                                         \
private:

// In the .cpp: the class information with the class's own published properties.
#define WOX_DEFINE_CLASS(Cls, ...)                                                             \
    const TwoxClass& Cls::StaticClass()                                                        \
    {                                                                                          \
        using ThisClass = Cls;                                                                 \
        static const TwoxClass info(#Cls, &ThisClass::inherited::StaticClass(),                 \
                                    &woxrtti::createInstance<ThisClass>, sizeof(ThisClass),     \
                                    {__VA_ARGS__});                                            \
        return info;                                                                           \
    }

// Entries of the property list of WOX_DEFINE_CLASS.
#define WOX_PROP(Name, Get, Set) woxrtti::prop<&ThisClass::Get, &ThisClass::Set>(#Name)
#define WOX_PROP_RO(Name, Get) woxrtti::prop<&ThisClass::Get>(#Name)
#define WOX_DATE(Name, Get, Set) woxrtti::prop<&ThisClass::Get, &ThisClass::Set>(#Name, true)
#define WOX_DATE_RO(Name, Get) woxrtti::prop<&ThisClass::Get>(#Name, true)
#define WOX_ENUM(Name, Get, Set, ...) woxrtti::prop<&ThisClass::Get, &ThisClass::Set>(#Name, false, QStringList{__VA_ARGS__})
#define WOX_INDEXED(Name, Kind, Index, GetFn, SetFn) woxrtti::indexed(#Name, TPropKind::Kind, Index, GetFn, SetFn)
