/*
 * Implements the shared behaviour of data objects: property access passed on to the property
 * functions, change counting, the link to a parent list, the identity and the load and save frame.
 * Setters write the marker and report through SetModified, which counts the change unless a load
 * or save is running, and the outermost Unlock turns a non-zero count into Commit. The link to the
 * list works both ways: the list's code sets it through SetParentList, and the object's destructor
 * takes itself out of the list.
 */
#include "core/woxObject.h"

#include "core/woxObjectList.h"
#include "core/woxPulaRekordow.h"
#include "core/woxProperties.h"
#include "core/woxStrings.h"

WOX_DEFINE_CLASS(TwoxSimpleObject)
WOX_DEFINE_CLASS(T_WoxBaseObject)

QString TwoxSimpleObject::GetPropsText(const QString& filter) const
{
    return PropsTextOf(*this, filter);
}

void TwoxSimpleObject::SetPropText(const QString& name, const QString& value)
{
    SetPropTextOf(*this, name, value);
}

void TwoxSimpleObject::ListProperties(TCustomWoxStrings& strings, quint16 flags, const QString& filter,
                                      const QString& prefix) const
{
    ListPropertiesOf(*this, strings, flags, filter, prefix);
}

void TwoxSimpleObject::GetPropValue(const QString& name, qint32& numericValue, QVariant& value, quint16 flags) const
{
    PropValueOf(*this, name, numericValue, value, flags);
}

// Calls the virtual GetPropValue and drops the numeric part, so a class that overrides
// GetPropValue changes this result too.
QVariant TwoxSimpleObject::PropValue(const QString& name, quint16 flags) const
{
    qint32 n = 0;
    QVariant v;
    GetPropValue(name, n, v, flags);
    return v;
}

void TwoxSimpleObject::ReplacePropPlaceholder(QString& text, const QString& name) const
{
    const QString placeholder = QLatin1Char('[') + name + QLatin1Char(']');
    // Leaves early so that the property text, which may be costly to build, is computed only when
    // the placeholder occurs. For the name "Numer" both "[Numer]" and "[numer]" are replaced.
    if (!text.contains(placeholder, Qt::CaseInsensitive))
        return;
    text.replace(placeholder, GetPropsText(name), Qt::CaseInsensitive);
}

void* T_WoxBaseObject::operator new(std::size_t size)
{
    // The pool answers null when it does not serve the request, and then the heap does. operator
    // delete asks the pool first for the same reason.
    if (void* p = TPulaRekordow::Przydziel(size))
        return p;
    return ::operator new(size);
}

void T_WoxBaseObject::operator delete(void* p, std::size_t size)
{
    // The unsized global delete: clang before 19 leaves sized deallocation off by default.
    if (!TPulaRekordow::Zwolnij(p))
        ::operator delete(p);
}

T_WoxBaseObject::T_WoxBaseObject(TwoxSimpleObject* owner) : owner_(owner) {}

T_WoxBaseObject::~T_WoxBaseObject()
{
    // A list must not keep a pointer to a freed object.
    if (parentList_)
        parentList_->ForgetItem(this);
}

// The count decides about Commit and can be reset, while the version and the stamp stay with the
// marker.
void T_WoxBaseObject::Changed()
{
    ++changeCount_;
    ++znacznik_.Ver;
    znacznik_.Stamp = Now();
}

void T_WoxBaseObject::SetModified(bool value)
{
    // Setters called from LoadFromStream or AfterLoad would otherwise mark a freshly read object
    // as changed and give it a new version and stamp.
    if (state_ != TObjectState::Idle)
        return;
    if (value)
        Changed();
    else
        changeCount_ = 0;
}

void T_WoxBaseObject::SetUsuniety(bool value)
{
    // Setting the state it already has is not a change, so the version stays as it was.
    if (value == GetUsuniety())
        return;
    znacznik_.Usuniety = value ? 1 : 0;
    // A negative version is replaced by today's date as a number: 5 March 2024 gives 20240305, and
    // SetModified then raises it to 20240306 for an idle object.
    if (!value && znacznik_.Ver < 0) {
        const QDate d = DateTimeToQDate(Date());
        znacznik_.Ver = d.year() * 10000 + d.month() * 100 + d.day();
    }
    SetModified(true);
}

void T_WoxBaseObject::SetPominiety(bool value)
{
    znacznik_.Pominiety = value ? 1 : 0;
    SetModified(true);
}

void T_WoxBaseObject::SetWprowadzonyDoObrotu(bool value)
{
    // The date itself is the flag: 0 means not in circulation. Setting true again moves the date
    // to the present moment.
    znacznik_.DataWprowadzeniaDoObrotu = value ? Now() : 0;
    SetModified(true);
}

bool T_WoxBaseObject::ChangedWithinHour() const
{
    if (GetUsuniety() || GetWprowadzonyDoObrotu())
        return false;
    // Dates are in days, so 1/24 is one hour.
    return znacznik_.Stamp > Now() - 1.0 / 24.0;
}

void T_WoxBaseObject::Unlock()
{
    --lockCount_;
    // The count is not cleared here. Until SetModified(false) or ResetLock clears it, a later
    // Unlock that reaches zero commits again. BeginRead shares lockCount_, so an open read also
    // holds Commit back.
    if (lockCount_ <= 0 && changeCount_ > 0)
        Commit();
}

// Sets only the object's side of the link; adding to or removing from the list is the caller's
// job. The class is remembered separately so that ParentListClassName need not touch the list.
void T_WoxBaseObject::SetParentList(TwoxObjectList* list)
{
    if (list == parentList_)
        return;
    parentList_ = list;
    if (list)
        list->OznaczRodzicaPozycji();
    parentListClass_ = list ? &list->ClassType() : nullptr;
    // Only ever set here, never cleared, so passing null later does not erase that a store held
    // the object.
    if (list && list->IsStore())
        bylWBazie_ = true;
}

void T_WoxBaseObject::EnsureGUID()
{
    if (!znacznik_.Guid.IsNull())
        return;
    znacznik_.Guid = TGUID::Create();
    znacznik_.SetGuidString(znacznik_.Guid.ToString());
}

TGUID T_WoxBaseObject::GetGUID()
{
    // The binary form is filled from the text on first use. Only a text that is empty, null or
    // unreadable leads to a new GUID, which is why this does not go straight to EnsureGUID.
    if (znacznik_.Guid.IsNull()) {
        const QString text = znacznik_.GuidString();
        TGUID parsed;
        if (!text.isEmpty() && !IsNullGuidText(text) && TGUID::TryParse(text, parsed))
            znacznik_.Guid = parsed;
        else
            EnsureGUID();
    }
    return znacznik_.Guid;
}

bool T_WoxBaseObject::IsNullGuidText(const QString& text)
{
    return text == QLatin1String("{00000000-0000-0000-0000-000000000000}");
}

QString T_WoxBaseObject::sGUID()
{
    const QString text = znacznik_.GuidString();
    // Here a null binary form is enough to create a new identity, even beside a filled text;
    // GetGUID parses that text instead.
    if (text.isEmpty() || IsNullGuidText(text) || znacznik_.Guid.IsNull()) {
        znacznik_.Guid = TGUID::Create();
        znacznik_.SetGuidString(znacznik_.Guid.ToString());
    }
    return znacznik_.GuidString();
}

void T_WoxBaseObject::SetsGUID(const QString& value)
{
    if (value.isEmpty())
        return;
    // Both forms are kept in step, or the next read would replace the identity with a new GUID.
    TGUID parsed;
    // Checked before anything is stored, so a refused text leaves the old identity intact. Spaces
    // around it and lower case are accepted.
    if (!TGUID::TryParse(value.trimmed().toUpper(), parsed) || parsed.IsNull())
        throw Exception(QStringLiteral("Nieprawidłowy identyfikator obiektu (GUID): ") + value);
    znacznik_.Guid = parsed;
    znacznik_.SetGuidString(parsed.ToString());
}

bool T_WoxBaseObject::LoadObject(TwoxStream& stream)
{
    state_ = TObjectState::Loading;
    try {
        // The body comes before the extra part, the same order SaveObject writes them in; change
        // both together. AfterLoad still runs in the loading state, so its setters count no
        // changes.
        LoadFromStream(stream);
        LoadExtra(stream);
        AfterLoad();
    } catch (...) {
        state_ = TObjectState::Idle;
        throw;
    }
    state_ = TObjectState::Idle;
    return true;
}

bool T_WoxBaseObject::SaveObject(TwoxStream& stream)
{
    state_ = TObjectState::Storing;
    try {
        SaveToStream(stream);
        SaveExtra(stream);
    } catch (...) {
        state_ = TObjectState::Idle;
        throw;
    }
    state_ = TObjectState::Idle;
    return true;
}

QString T_WoxBaseObject::ParentListClassName() const { return parentListClass_ ? parentListClass_->Name() : QString(); }

QString T_WoxBaseObject::ParentBaza() const
{
    return parentList_ && parentList_->IsStore() ? parentList_->GetListName() : QString();
}
