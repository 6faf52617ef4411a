/*
 * Links the classes of the object model into a parent chain and answers questions about it. A
 * TwoxClass copies its parent's property list when it is built and adds its own entries, so
 * lookups need no walk up the chain. The parent must therefore be complete first, which the nested
 * StaticClass() call in WOX_DEFINE_CLASS sees to.
 */
#include "core/woxRtti.h"

TwoxClass::TwoxClass(const char* name, const TwoxClass* parent, Factory factory, size_t instanceSize,
                     std::initializer_list<TPropInfo> ownProperties)
    : name_(QString::fromLatin1(name)), parent_(parent), factory_(factory), instanceSize_(instanceSize),
      own_(ownProperties)
{
    if (parent_)
        all_ = parent_->all_;
    // These pointers lead into own_, which must not change after construction; derived classes
    // hold copies of them.
    for (const TPropInfo& p : own_)
        all_.push_back(&p);
}

bool TwoxClass::InheritsFrom(const TwoxClass* other) const
{
    if (!other)
        return false;
    // Starts at the class itself, so a class inherits from itself. Addresses are compared, which
    // relies on one information object per class.
    for (const TwoxClass* c = this; c; c = c->parent_)
        if (c == other)
            return true;
    return false;
}

const TPropInfo* TwoxClass::FindProperty(const QString& name) const
{
    // Searching from the end finds a redeclared property before the ancestor's. The exact pass
    // covers the whole list first, so an ancestor's exact name wins over a derived one that
    // differs in case.
    for (auto it = all_.rbegin(); it != all_.rend(); ++it)
        if ((*it)->Name == name)
            return *it;
    for (auto it = all_.rbegin(); it != all_.rend(); ++it)
        if ((*it)->Name.compare(name, Qt::CaseInsensitive) == 0)
            return *it;
    return nullptr;
}

TObject* TwoxClass::Create(int mode, TwoxSimpleObject* owner) const
{
    // The factory may itself return nullptr, for a C++ abstract class or one without a fitting
    // constructor, so test the result even when IsAbstract() is false.
    return factory_ ? factory_(mode, owner) : nullptr;
}

const TwoxClass& TObject::StaticClass()
{
    static const TwoxClass info("TObject", nullptr, nullptr, sizeof(TObject), {});
    return info;
}

namespace woxrtti {

QString typeNameOf(TPropKind kind)
{
    switch (kind) {
    case TPropKind::Integer: return QStringLiteral("Integer");
    case TPropKind::Int64: return QStringLiteral("Int64");
    case TPropKind::Float: return QStringLiteral("Double");
    case TPropKind::DateTime: return QStringLiteral("TDateTime");
    case TPropKind::Currency: return QStringLiteral("Currency");
    case TPropKind::Boolean: return QStringLiteral("Boolean");
    case TPropKind::Enum: return QStringLiteral("Enumeration");
    case TPropKind::String: return QStringLiteral("string");
    case TPropKind::Object: return QStringLiteral("TObject");
    }
    return QString();
}

TPropInfo indexed(const char* name, TPropKind kind, int index, TPropGetter get, TPropSetter set)
{
    TPropInfo p;
    p.Name = QString::fromLatin1(name);
    p.Kind = kind;
    p.TypeName = typeNameOf(kind);
    p.Index = index;
    p.Get = get;
    p.Set = set;
    return p;
}

} // namespace woxrtti
