#include "core/woxClasses.h"

#include "core/woxDefs.h"
#include "core/woxObjectList.h"
#include "core/woxStrings.h"

#include <algorithm>

WOX_DEFINE_CLASS(TWoxRecObject)

std::function<QString(int store)> StoreFileNameHook;

namespace {

// Owns the entries for the life of the program.
struct RegistryHolder {
    TwoxObjectList list;
    ~RegistryHolder() { list.FreeAll(); }
};

RegistryHolder& registryHolder()
{
    static RegistryHolder holder;
    return holder;
}

template <class Pred>
TWoxRecObject* registryFindEntry(Pred pred)
{
    TwoxObjectList& list = RecObjectList();
    for (int i = 0; i < list.Count(); ++i) {
        auto* entry = static_cast<TWoxRecObject*>(list.GetItem(i));
        if (entry && pred(*entry)) {
            if (i > 10)
                list.MoveToFront(i);
            return entry;
        }
    }
    return nullptr;
}

} // namespace

TwoxTypBazySet StoreSetOf(std::initializer_list<int> stores)
{
    TwoxTypBazySet set;
    for (int s : stores)
        if (s >= 0 && s < 112)
            set.set(size_t(s));
    return set;
}

bool IsStoreWithMovements(int store)
{
    static const int marked[] = {7, 10, 11, 20, 26, 38, 50, 60, 62, 71, 76, 103, 109, 110};
    return std::find(std::begin(marked), std::end(marked), store) != std::end(marked);
}

TwoxObjectList& RecObjectList() { return registryHolder().list; }

TWoxRecObject* TWoxRecObject::Register(const TwoxClass& cls, quint16 classId, const TwoxTypBazySet& stores)
{
    return RegisterWoxClass(cls, classId, {}, stores);
}

void TWoxRecObject::AddTemplate(const QString& name)
{
    const QString lower = name.toLower();
    const auto it = std::lower_bound(templates_.begin(), templates_.end(), lower);
    if (it == templates_.end() || *it != lower)
        templates_.insert(it, lower);
}

QString TWoxRecObject::StoresText() const
{
    QStringList parts;
    for (int s = 0; s < 112; ++s) {
        if (!stores_.test(size_t(s)))
            continue;
        QString file = StoreFileNameHook ? StoreFileNameHook(s) : QString::number(s);
        const int dot = file.indexOf(QLatin1Char('.'));
        if (dot >= 0)
            file.truncate(dot);
        parts << JoinValues(QStringLiteral(" "), {file, IsStoreWithMovements(s) ? QStringLiteral("+ ruchy") : QString()});
    }
    return parts.join(QStringLiteral("; "));
}

TWoxRecObject* RegisterWoxClass(const TwoxClass& cls, quint16 classId, const QStringList& templates,
                                const TwoxTypBazySet& stores)
{
    if (TWoxRecObject* existing = FindClassById(classId)) {
        if (existing->Class() == &cls)
            return existing;
        MsgErrorAbortJoin({QStringLiteral("Nie mogę zarejestrować identyfikatora"), int(classId), QStringLiteral("dla"),
                           cls.Name(), QStringLiteral("\r\n"), QStringLiteral("Jest już zarejestrowany dla"),
                           existing->Class() ? existing->Class()->Name() : QString()},
                          nullptr, true);
    }
    auto* entry = new TWoxRecObject(2, nullptr);
    entry->class_ = &cls;
    entry->classId_ = classId;
    entry->stores_ = stores;
    RecObjectList().Add(entry);
    for (const QString& t : templates)
        entry->AddTemplate(t);
    return entry;
}

TWoxRecObject* ZarejestrujKlase(const TwoxClass& cls, quint16 classId, int store)
{
    return RegisterWoxClass(cls, classId, {}, StoreSetOf({store}));
}

TWoxRecObject* ZarejestrujKlaseWBazach(const TwoxClass& cls, quint16 classId, const TwoxTypBazySet& stores)
{
    return RegisterWoxClass(cls, classId, {}, stores);
}

TWoxRecObject* ZarejestrujKlaseZWzorcami(const TwoxClass& cls, quint16 classId, const TwoxTypBazySet& stores,
                                         const QStringList& templates)
{
    return RegisterWoxClass(cls, classId, templates, stores);
}

TWoxRecObject* FindClassById(quint16 classId)
{
    return registryFindEntry([classId](const TWoxRecObject& e) { return e.ClassId() == classId; });
}

TWoxRecObject* FindClass(const TwoxClass* cls)
{
    if (!cls)
        return nullptr;
    return registryFindEntry([cls](const TWoxRecObject& e) { return e.Class() == cls; });
}

TWoxRecObject* FindClassByName(const QString& name)
{
    return registryFindEntry([&name](const TWoxRecObject& e) { return e.Class() && e.Class()->Name() == name; });
}

bool IsClassRegistered(const TwoxClass* cls)
{
    const TwoxObjectList& list = RecObjectList();
    for (int i = 0; i < list.Count(); ++i)
        if (static_cast<TWoxRecObject*>(list.GetItem(i))->Class() == cls)
            return cls != nullptr;
    return false;
}

QString ClassNameOfTypeId(quint16 classId)
{
    TWoxRecObject* entry = FindClassById(classId);
    return entry && entry->Class() ? entry->Class()->Name() : QLatin1Char('#') + QString::number(classId);
}

const TwoxClass* ClassForStore(int store)
{
    if (store <= 0 || store >= 112)
        return nullptr;
    const TwoxObjectList& list = RecObjectList();
    for (int i = 0; i < list.Count(); ++i) {
        auto* entry = static_cast<TWoxRecObject*>(list.GetItem(i));
        if (entry->Stores().test(size_t(store)))
            return entry->Class();
    }
    return nullptr;
}

int PropertyKindCode(const TPropInfo& prop)
{
    switch (prop.Kind) {
    case TPropKind::Integer: return 2;
    case TPropKind::Boolean:
    case TPropKind::Enum: return 5;
    case TPropKind::Float:
    case TPropKind::DateTime:
    case TPropKind::Currency: return 4;
    case TPropKind::String: return 1;
    case TPropKind::Int64: return 3;
    default: return 0;
    }
}

TWoxStrings* ClassPropertyKinds(const TwoxClass& cls, bool onlyWritable)
{
    auto* list = new TWoxStrings();
    for (const TPropInfo* p : cls.Properties()) {
        if (!p->HasGetter() || (onlyWritable && !p->HasSetter()))
            continue;
        list->AddObject(p->Name, nullptr, PropertyKindCode(*p));
    }
    return list;
}
