/*
 * Gives the program's records their common behaviour: a text list of their published properties,
 * change notices, recipient and sender data, and the names and states of their exported files. A
 * change passes through Changed(), which drops the cached property list, then tells the owning
 * record, the parent list and the OnChanged handler; the list is built again when a property is
 * next asked for. Less common state sits in a separate block, Dodatki, made on first need and
 * released when it is found empty after a change. The owner's notice is held back while an idle
 * record is locked and sent once the lock ends. TWoxObject adds the published identity properties,
 * the build stamp and messages to the user.
 */
#include "core/woxBaseObject.h"

#include "core/woxClasses.h"
#include "core/WoxFiles.h"
#include "core/woxDaty.h"
#include "core/woxDefs.h"
#include "core/woxISOdate.h"
#include "core/woxKonwersje.h"
#include "core/woxNazwyKlas.h"
#include "core/woxOdmiana.h"
#include "core/woxTeksty.h"
#include "core/woxZnaki.h"
#include "core/woxObjectList.h"
#include "core/woxStrings.h"

#include <QFile>
#include <QFileInfo>
#include <QLocale>
#include <QRegularExpression>

// The names registered here are the ones buildPropList shows and AssignFrom matches. Those of
// TWoxObject tell who a record is and are repeated in the identity list of AssignFrom; a new
// property of that sort must be added there too, or copies will take it over.
WOX_DEFINE_CLASS(TWoxBaseObject)
WOX_DEFINE_CLASS(TWoxObject,
    WOX_PROP_RO(ParentClassName, ParentClassName),
    WOX_PROP_RO(ParentListClassName, ParentListClassName),
    WOX_PROP_RO(ParentBaza, ParentBaza),
    woxrtti::prop<&TWoxObject::PublishedGUID, &T_WoxBaseObject::SetsGUID>("sGUID"),
    WOX_PROP(WprowadzonyDoObrotu, PublishedObrot, SetPublishedObrot),
    WOX_DATE_RO(DataWprowadzeniaDoObrotu, GetDataWprowadzeniaDoObrotu),
    WOX_PROP_RO(Znacznik_Ver, Znacznik_Ver),
    WOX_DATE_RO(Znacznik_Stamp, Znacznik_Stamp),
    WOX_PROP_RO(BazaDanych, BazaDanych))

namespace {

// Letters, digits, "-" and "_" only: a name part that cannot leave its folder.
QString exportSafePart(const QString& text)
{
    // Spaces, dots and slashes become hyphens and other signs are dropped: "FV/12 2024." turns
    // into "FV-12-2024-" and, with the ends trimmed, into "FV-12-2024". Text made of such signs
    // alone comes out empty.
    QString out;
    for (QChar c : text) {
        if (c.isLetterOrNumber() || c == QLatin1Char('-') || c == QLatin1Char('_'))
            out += c;
        else if (c == QLatin1Char(' ') || c == QLatin1Char('.') || c == QLatin1Char('/') || c == QLatin1Char('\\'))
            out += QLatin1Char('-');
    }
    // One pass is not enough: "---" becomes "--" first and "-" only in the next round.
    while (out.contains(QLatin1String("--")))
        out.replace(QLatin1String("--"), QLatin1String("-"));
    while (out.startsWith(QLatin1Char('-')))
        out.remove(0, 1);
    while (out.endsWith(QLatin1Char('-')))
        out.chop(1);
    return out;
}

// A stamp of 0 means no date and gives empty text instead of the zero day of the calendar.
QString baseIsoStampText(TDateTime stamp)
{
    return stamp == 0 ? QString() : DateTimeToISO(0, stamp);
}

} // namespace

// Kept out of the object itself, so a record that uses none of this carries one pointer. The
// panels are borrowed and must be detached before they are destroyed; the row, the list and the
// two data objects are owned here.
struct TWoxBaseObject::Dodatki {
    int propErrors = 0;
    std::unique_ptr<TwoxFakeRowBase> fakeRow;
    std::unique_ptr<TWoxStrings> propList;
    QVector<TPropTyp> propKinds;
    QVector<bool> propHidden;
    int propCount = 0;
    IDanePanel* odbiorcaPanel = nullptr;
    IDanePanel* nadawcaPanel = nullptr;
    std::unique_ptr<TWoxBaseObject> odbiorca;
    std::unique_ptr<TWoxBaseObject> nadawca;

    // A field added to the block must be tested here as well, otherwise Changed() may throw the
    // block away while that field still holds something.
    bool puste() const
    {
        return propErrors == 0 && !fakeRow && !propList && propKinds.isEmpty() && propHidden.isEmpty() && propCount == 0 &&
               !odbiorcaPanel && !nadawcaPanel && !odbiorca && !nadawca;
    }
};

TWoxBaseObject::TWoxBaseObject(int mode, TwoxSimpleObject* owner) : T_WoxBaseObject(owner), mode_(quint8(mode)) {}

// Defined here and not in the header because deleting dodatki_ needs the complete Dodatki type.
TWoxBaseObject::~TWoxBaseObject() = default;

// Makes the block on first use, also from const methods, since the property list is only a cache.
// Do not keep the reference across a call that may reach Changed(), which can release the block.
TWoxBaseObject::Dodatki& TWoxBaseObject::dodatki() const
{
    if (!dodatki_)
        dodatki_ = std::make_unique<Dodatki>();
    return *dodatki_;
}

void TWoxBaseObject::zwolnijDodatkiJesliPuste()
{
    if (dodatki_ && dodatki_->puste())
        dodatki_.reset();
}

int TWoxBaseObject::LiczbaBledowWlasciwosci() const { return dodatki_ ? dodatki_->propErrors : 0; }

TWoxBaseObject* TWoxBaseObject::OdbiorcaIfAny() const { return dodatki_ ? dodatki_->odbiorca.get() : nullptr; }

TWoxBaseObject* TWoxBaseObject::NadawcaIfAny() const { return dodatki_ ? dodatki_->nadawca.get() : nullptr; }

// Clearing a row that was never set does not create the block; the other setters below test
// dodatki_ for the same reason.
void TWoxBaseObject::SetFakeRow(std::unique_ptr<TwoxFakeRowBase> row)
{
    if (row || dodatki_)
        dodatki().fakeRow = std::move(row);
}

bool TWoxBaseObject::IsFakeRowOf(const void* grid) const
{
    return dodatki_ && dodatki_->fakeRow && dodatki_->fakeRow->IsFilledFor(grid, *this);
}

// Ends the life of the cached property list, so a reference from GetPropList must not be used
// after it. The order is base class, cache, owner, parent list, handler: those told last already
// find the cache cleared.
void TWoxBaseObject::Changed()
{
    T_WoxBaseObject::Changed();
    if (dodatki_) {
        // The listed values are rebuilt on the next request.
        std::unique_ptr<TwoxFakeRowBase> row = std::move(dodatki_->fakeRow);
        // The row and the list are moved to locals and destroyed at the end of this block, when
        // the fields are already reset, so code run by their destructors does not meet
        // half-cleared state.
        std::unique_ptr<TWoxStrings> list = std::move(dodatki_->propList);
        dodatki_->propErrors = 0;
        dodatki_->propKinds.clear();
        dodatki_->propHidden.clear();
        dodatki_->propCount = 0;
        zwolnijDodatkiJesliPuste();
    }
    // A locked record in the Idle state only notes that its owner is waiting; in other cases the
    // owner is marked modified at once. This passes up through nested records, since the owner can
    // have an owner too.
    if (auto* owner = dynamic_cast<TWoxBaseObject*>(Owner())) {
        if (IsLocked() && State() == TObjectState::Idle)
            wlascicielCzeka_ = true;
        else
            owner->SetModified(true);
    }
    if (ParentList())
        ParentList()->PozycjaZmieniona(this);
    if (OnChanged)
        OnChanged(this);
}

// Many changes under one lock end as one notice to the owner. The flag is cleared before the call,
// so a return into this method does not send it twice.
void TWoxBaseObject::powiadomWlasciciela()
{
    if (IsLocked() || !wlascicielCzeka_)
        return;
    wlascicielCzeka_ = false;
    if (auto* owner = dynamic_cast<TWoxBaseObject*>(Owner()))
        owner->SetModified(true);
}

void TWoxBaseObject::Unlock()
{
    // The base class goes first: IsLocked() must already show the new state, or the waiting notice
    // would be held back again. EndRead keeps the same order.
    T_WoxBaseObject::Unlock();
    powiadomWlasciciela();
}

void TWoxBaseObject::EndRead()
{
    T_WoxBaseObject::EndRead();
    powiadomWlasciciela();
}

// Unlike Unlock, this drops the waiting notice: the owner does not learn of changes made under the
// lock.
void TWoxBaseObject::ResetLock()
{
    T_WoxBaseObject::ResetLock();
    wlascicielCzeka_ = false;
}

QString TWoxBaseObject::GetClassTitle() const
{
    // what a person reads: the kind of record in Polish, never its class name
    QString title = NazwaKlasyPolska(*this);
    // The title climbs through the owners, giving "A w B w C"; the list name in parentheses is
    // used only where there is no owning record.
    if (auto* owner = dynamic_cast<TWoxBaseObject*>(Owner())) {
        title += QStringLiteral(" w ") + owner->GetClassTitle();
    } else if (ParentList()) {
        const QString name = ParentList()->GetListName();
        if (!name.isEmpty())
            title += QLatin1Char(' ') + WrapInParentheses(name);
    }
    // Uses the index only if it already exists; asking for a title does not build one.
    if (indeks_)
        title += QStringLiteral(" · ") + JoinValues(QStringLiteral(" · "), {indeks_->Numer, WoxValue::Date(indeks_->Data)});
    return title;
}

// Fills the list, the kinds and the hidden flags in step: entry i of each belongs to the same
// property. The result stays until Changed() drops it.
void TWoxBaseObject::buildPropList() const
{
    if (dodatki_ && dodatki_->propList)
        return;
    // Built apart and handed over at the end: a getter read on the way may change the object.
    Dodatki d;
    const TwoxClass& cls = ClassType();
    if (!cls.HasTypeInfo())
        AbortMsg();
    auto list = std::make_unique<TWoxStrings>();
    const auto& props = cls.Properties();
    // Sized for all properties at first and cut to the number really listed after the loop, as
    // some are skipped or fail.
    d.propKinds = QVector<TPropTyp>(qsizetype(props.size()), ptInna);
    d.propHidden = QVector<bool>(qsizetype(props.size()), true);
    d.propCount = 0;
    list->BeginUpdate();
    for (const TPropInfo* p : props) {
        try {
            // Left out are properties without a getter or not stored, internal ones starting with
            // "_", the "Properties" entry itself, and the nested index and data objects.
            if (!p->HasGetter() || !p->Stored || p->Name == QLatin1String("Properties") ||
                p->Name.startsWith(QLatin1Char('_')) || p->TypeName == QLatin1String("TIndeks") ||
                p->TypeName == QLatin1String("TDane"))
                continue;
            const QVariant v = p->Read(*this);
            QString text;
            TPropTyp kind = ptString;
            qint32 numeric = 0;
            switch (p->Kind) {
            case TPropKind::Integer:
                // Zero is shown as an empty value, not as "0"; the number kept beside the text is
                // still 0.
                text = v.toInt() ? QString::number(v.toInt()) : QString();
                kind = ptInteger;
                numeric = PropHundredths(v.toInt());
                break;
            case TPropKind::String:
                text = v.toString();
                break;
            case TPropKind::Object:
                text = v.value<TObject*>() ? v.value<TObject*>()->ClassName() : QString();
                kind = ptInna;
                break;
            case TPropKind::DateTime:
                text = PropDateText(v.toDouble());
                kind = ptDatetime;
                numeric = PropHundredths(v.toDouble());
                break;
            case TPropKind::Currency: {
                const Currency c = v.value<Currency>();
                // Quantities and multipliers share the Currency type with money. The name decides:
                // a property containing "Ilosc" is shown as a plain number of kind ptFloat, others
                // as an amount of kind ptCurrency.
                if (p->Name.contains(QLatin1String("Ilosc"), Qt::CaseInsensitive) ||
                    p->Name.contains(QLatin1String("Mnoznik"), Qt::CaseInsensitive)) {
                    text = PropNumberText(c.toDouble());
                    kind = ptFloat;
                } else {
                    text = PropMoneyText(c, true);
                    kind = ptCurrency;
                }
                numeric = CurrToGrosze(c);
                break;
            }
            case TPropKind::Float:
                text = PropNumberText(v.toDouble());
                kind = ptFloat;
                numeric = PropHundredths(v.toDouble());
                break;
            case TPropKind::Boolean:
                text = v.toBool() ? QStringLiteral("TAK") : QStringLiteral("nie");
                // The numbers beside the texts are in hundredths, so true counts as 1.00, that is
                // 100.
                numeric = v.toBool() ? 100 : 0;
                kind = ptBoolean;
                break;
            case TPropKind::Enum: {
                const int i = v.toInt();
                // A value outside the named range is shown as its number: 5 with three names gives
                // "5".
                text = i >= 0 && i < p->EnumNames.size() ? p->EnumNames.at(i) : QString::number(i);
                break;
            }
            default:
                text = v.toString();
                break;
            }
            // A single space marks a property that exists but has no value; GetPropValueText gives
            // an empty string for an unknown name. DisplayLines trims the space and skips such
            // entries.
            if (text.isEmpty())
                text = QStringLiteral(" ");
            if (text == QLatin1String("False"))
                text = QStringLiteral("nie");
            list->AddObject(p->Name + QLatin1Char('=') + text, nullptr, numeric);
            d.propKinds[d.propCount] = kind;
            // A property without a setter, which the user could not change, counts as hidden.
            d.propHidden[d.propCount] = !p->HasSetter();
            ++d.propCount;
        } catch (const std::exception&) {
            // One failing getter costs only its own entry. The counter moves after the entry is
            // added, so the arrays do not drift from the list.
            ++d.propErrors;
        }
    }
    list->EndUpdate();
    d.propKinds.resize(d.propCount);
    d.propHidden.resize(d.propCount);
    d.propList = std::move(list);
    // Fetched only now: a getter in the loop may have run Changed() and released the block, and a
    // reference taken earlier would dangle.
    Dodatki& cel = dodatki();
    cel.propErrors = d.propErrors;
    cel.propKinds = std::move(d.propKinds);
    cel.propHidden = std::move(d.propHidden);
    cel.propCount = d.propCount;
    cel.propList = std::move(d.propList);
}

TWoxStrings& TWoxBaseObject::GetPropList() const
{
    buildPropList();
    return *dodatki_->propList;
}

QString TWoxBaseObject::PropName(int index) const
{
    const TWoxStrings& list = GetPropList();
    return index >= 0 && index < list.Count() ? list.Names(index) : QString();
}

// Searches from the end, so of two entries with the same name the later one wins. The comparison
// is case-sensitive and -1 means not found.
int TWoxBaseObject::PropIndex(const QString& name) const
{
    const TWoxStrings& list = GetPropList();
    for (int i = list.Count() - 1; i >= 0; --i)
        if (list.Names(i) == name)
            return i;
    return -1;
}

QString TWoxBaseObject::GetPropValueText(const QString& name) const
{
    const int i = PropIndex(name);
    return i < 0 ? QString() : GetPropList().ValueFromIndex(i);
}

// Gives 0 for an unknown name, the same as for a property whose value is zero.
qint32 TWoxBaseObject::GetPropInfo(const QString& name) const
{
    const int i = PropIndex(name);
    return i < 0 ? 0 : GetPropList().Info(i);
}

// An index out of range is answered with ptInna, which lets PropTypByName pass on the -1 of an
// unknown name. PropHidden answers true in that case.
TPropTyp TWoxBaseObject::GetPropTyp(int index) const
{
    buildPropList();
    const QVector<TPropTyp>& kinds = dodatki_->propKinds;
    return index >= 0 && index < kinds.size() ? kinds[index] : ptInna;
}

TPropTyp TWoxBaseObject::PropTypByName(const QString& name) const { return GetPropTyp(PropIndex(name)); }

bool TWoxBaseObject::PropHidden(int index) const
{
    buildPropList();
    const QVector<bool>& hidden = dodatki_->propHidden;
    return index >= 0 && index < hidden.size() ? hidden[index] : true;
}

// Takes ownership of the list. The one already held must be turned away first: reset() with the
// same pointer would delete it and keep the dead address.
void TWoxBaseObject::SetPropList(TWoxStrings* list)
{
    if (dodatki_ && list == dodatki_->propList.get())
        return;
    if (list || dodatki_)
        dodatki().propList.reset(list);
}

int TWoxBaseObject::PropCount() const
{
    buildPropList();
    return dodatki_->propCount;
}

void TWoxBaseObject::ListPropNames(TListRec& rec) const
{
    // A copy under shared ownership, so rec stays usable after Changed() drops the cached list.
    auto names = std::make_shared<TWoxStrings>(PropCount(), 0);
    for (int i = 0; i < PropCount(); ++i)
        names->Add(PropName(i));
    rec.Strings = names;
    rec.Ready = true;
}

QStringList TWoxBaseObject::DisplayLines() const
{
    QStringList lines;
    const TWoxStrings& list = GetPropList();
    for (int i = 0; i < list.Count(); ++i) {
        const QString name = list.Names(i);
        if (name.startsWith(QLatin1Char('_')))
            continue;
        QString value = list.ValueFromIndex(i).trimmed();
        // False flags read "nie" in the list, so a description shows only what is filled in or
        // true.
        if (value.isEmpty() || value == QLatin1String("nie"))
            continue;
        // CR LF is replaced before a lone LF, so a line break gives one space and leaves no stray
        // CR. Each property has to stay on one line.
        value.replace(QLatin1String("\r\n"), QLatin1String(" "));
        value.replace(QLatin1Char('\n'), QLatin1Char(' '));
        lines << CamelToWords(name) + QStringLiteral(":\t") + value;
    }
    return lines;
}

TIndeks* TWoxBaseObject::BuildIndeks()
{
    if (!indeks_)
        indeks_ = std::make_unique<TIndeks>(this);
    return indeks_.get();
}

TIndeks* TWoxBaseObject::GetIndeks()
{
    if (indeks_ && indeks_->IsCurrent())
        return indeks_.get();
    return BuildIndeks();
}

void TWoxBaseObject::ApplyDanePanels()
{
    if (!dodatki_)
        return;
    if (IDanePanel* panel = dodatki_->odbiorcaPanel; panel && panel->IsDaneChanged())
        SetOdbiorca(panel->PanelDane());
    // The block is tested again because SetOdbiorca marks the record modified, and what that sets
    // off may have released it.
    if (IDanePanel* panel = dodatki_ ? dodatki_->nadawcaPanel : nullptr; panel && panel->IsDaneChanged())
        SetNadawca(panel->PanelDane());
}

TDateTime TWoxBaseObject::GetDataIndeksu() { return GetIndeks()->Data; }

QString TWoxBaseObject::GetNazwaIndeksu() { return GetIndeks()->Numer; }

// With a source the new object has the same class and a copy of its contents; without one it is an
// empty object of the class registered under DaneClassId. This record is passed as the owner, so
// later edits of the data mark it modified.
std::unique_ptr<TWoxBaseObject> TWoxBaseObject::newDane(const TWoxBaseObject* source)
{
    const TwoxClass* cls = source ? &source->ClassType() : nullptr;
    if (!cls) {
        TWoxRecObject* entry = FindClassById(DaneClassId);
        cls = entry ? entry->Class() : nullptr;
    }
    if (!cls)
        throw Exception(QStringLiteral("Nie zarejestrowano klasy danych kontrahenta."));
    std::unique_ptr<TWoxBaseObject> dane(dynamic_cast<TWoxBaseObject*>(cls->Create(1, this)));
    if (!dane)
        throw Exception(QStringLiteral("Nie można utworzyć danych kontrahenta."));
    if (source)
        dane->AssignFrom(*source);
    return dane;
}

TWoxBaseObject* TWoxBaseObject::GetOdbiorca()
{
    if (!OdbiorcaIfAny()) {
        // Created before dodatki() is called, so a failure here leaves no empty block behind.
        // Reading through OdbiorcaIfAny does not create anything.
        std::unique_ptr<TWoxBaseObject> nowe = newDane(nullptr);
        dodatki().odbiorca = std::move(nowe);
    }
    return dodatki_->odbiorca.get();
}

TWoxBaseObject* TWoxBaseObject::GetNadawca()
{
    if (!NadawcaIfAny()) {
        std::unique_ptr<TWoxBaseObject> nowe = newDane(nullptr);
        dodatki().nadawca = std::move(nowe);
    }
    return dodatki_->nadawca.get();
}

void TWoxBaseObject::SetOdbiorca(const TWoxBaseObject* dane)
{
    // The copy is made before the old data goes, so passing the record's own current recipient
    // works. Null removes the data, and the record counts as modified either way.
    std::unique_ptr<TWoxBaseObject> nowe = dane ? newDane(dane) : nullptr;
    if (nowe || dodatki_)
        dodatki().odbiorca = std::move(nowe);
    SetModified(true);
}

void TWoxBaseObject::SetNadawca(const TWoxBaseObject* dane)
{
    std::unique_ptr<TWoxBaseObject> nowe = dane ? newDane(dane) : nullptr;
    if (nowe || dodatki_)
        dodatki().nadawca = std::move(nowe);
    SetModified(true);
}

// The panel is remembered first and then shown the recipient, which is created if missing. Null
// detaches the panel and leaves the data in place.
void TWoxBaseObject::AttachOdbiorcaPanel(IDanePanel* panel)
{
    if (panel || dodatki_)
        dodatki().odbiorcaPanel = panel;
    if (panel)
        panel->ShowDane(GetOdbiorca(), this);
}

void TWoxBaseObject::AttachNadawcaPanel(IDanePanel* panel)
{
    if (panel || dodatki_)
        dodatki().nadawcaPanel = panel;
    if (panel)
        panel->ShowDane(GetNadawca(), this);
}

// The lock joins the changes below into one notice to the owner. Data the source lacks is cleared
// here too, and not created in the source; the lock is given back on an exception as well.
void TWoxBaseObject::CopyDaneFrom(TWoxBaseObject* source)
{
    if (!source)
        return;
    Lock();
    try {
        SetOdbiorca(source->OdbiorcaIfAny());
        SetNadawca(source->NadawcaIfAny());
        SetModified(true);
    } catch (...) {
        Unlock();
        throw;
    }
    Unlock();
}

void TWoxBaseObject::AssignFrom(const TWoxBaseObject& source)
{
    // A copy takes the contents, never who the source is: its identity, its version, where it is
    // stored, and whether it was entered into circulation.
    static const QStringList identity = {
        QStringLiteral("ParentClassName"), QStringLiteral("ParentListClassName"), QStringLiteral("ParentBaza"),
        QStringLiteral("sGUID"), QStringLiteral("WprowadzonyDoObrotu"), QStringLiteral("DataWprowadzeniaDoObrotu"),
        QStringLiteral("Znacznik_Ver"), QStringLiteral("Znacznik_Stamp"), QStringLiteral("BazaDanych")};
    for (const TPropInfo* p : source.ClassType().Properties()) {
        if (!p->HasGetter() || !p->Stored)
            continue;
        // Properties are matched by name, so the source may be of another class. Those missing
        // here, read-only here or of a different kind are passed over without an error.
        const TPropInfo* target = ClassType().FindProperty(p->Name);
        if (!target || !target->HasSetter() || target->Kind != p->Kind || identity.contains(p->Name))
            continue;
        target->Write(*this, p->Read(source));
    }
}

// For a record that knows a single amount: 100.00 gives net 100.00, VAT 0 and gross 100.00.
void TWoxBaseObject::Sumy(TSumy& totals)
{
    const Currency amount = GetIndeks()->Kwota;
    totals.Netto = amount;
    totals.Vat = Currency();
    totals.Brutto = amount;
}

void TWoxBaseObject::OpisDokumentu(TListRec& rec)
{
    auto lines = std::make_shared<TWoxStrings>();
    TIndeks* ix = GetIndeks();
    lines->AddMode(NazwaKlasyPolska(*this), 0);
    lines->AddMode(JoinValues(QStringLiteral(" "), {ix->Numer, QStringLiteral("z dnia"), WoxValue::Date(ix->Data)}), 0);
    if (ix->Client()) {
        lines->AddMode(QStringLiteral("kontrahent\t") + ix->NazwaKlienta(), 0);
        lines->AddMode(QStringLiteral("NIP\t") + ix->NIPklienta(), 0);
    }
    static const char* directions[] = {"", "- zdejmuje", "+ dodaje", "= przenosi"};
    // Picks the stock movement text: 1 with complete states gives "- zdejmuje" and "OK" in
    // TAB-separated columns, while a direction outside 0 to 3 leaves its column empty.
    const int dir = KierunekMagazynowy();
    TStanyDokumentu states;
    GetStanyDokumentu(states);
    lines->AddMode(QStringLiteral("stany\t") + QString::fromUtf8(dir >= 0 && dir <= 3 ? directions[dir] : "") +
                       QLatin1Char('\t') + (states.Kompletne ? QStringLiteral("OK") : QStringLiteral("niepełne")),
                   0);
    rec.Strings = lines;
    rec.Ready = true;
}

void TWoxBaseObject::NotSupported() const { AbortMsg(); }

void TWoxBaseObject::FillPlaceholders(TCustomWoxStrings& strings)
{
    // Whatever strings held is lost, so further placeholders have to be added after this call.
    strings.Clear();
    // One reading of the clock serves both _TERAZ and _DATA, so these two cannot fall on different
    // days.
    const QDateTime now = DateTimeToQDateTime(Now());
    strings.SetLine(QStringLiteral("GUID"), sGUID());
    strings.SetLine(QStringLiteral("CLASS"), ClassName());
    strings.SetLine(QStringLiteral("__WERSJA"), QString::number(Znacznik_Ver()));
    strings.SetLine(QStringLiteral("__DATAEDYCJI"), StampText(Znacznik_Stamp()));
    strings.SetLine(QStringLiteral("_DZIŚ"), LongDateText(Date()));
    strings.SetLine(QStringLiteral("_TERAZ"), now.toString(QStringLiteral("dd-MM-yyyy hh:mm")));
    strings.SetLine(QStringLiteral("_DATA"), now.date().toString(QStringLiteral("d-MM-yyyy")));
}

// An existing file is left alone whatever its age; whether it is out of date is for GetPdfFileInfo
// to tell. The cursor is reset on success and on failure, after klepsydra is gone.
void TWoxBaseObject::EnsurePdf()
{
    const QString name = GetPdfFileName();
    if (name.isEmpty() || QFile::exists(name))
        return;
    try {
        const TKlepsydra klepsydra;
        MakePdf(QString());
    } catch (...) {
        if (AppHooks.ResetCursor)
            AppHooks.ResetCursor();
        throw;
    }
    if (AppHooks.ResetCursor)
        AppHooks.ResetCursor();
}

// Flag 2 leaves out the class and number, flag 1 adds the GUID. With 0 a class TFaktura numbered
// 12/2024 and ".pdf" give "Faktura-12-2024.pdf"; with 3 only the GUID and the extension remain.
QString TWoxBaseObject::GetExportFileName(int flags, const QString& extension)
{
    GetGUID();
    QString name;
    if (!(flags & 2)) {
        AppendSep(name, exportSafePart(RemovePrefixText(QStringLiteral("T"), ClassName())), QStringLiteral("-"));
        QString number = GetIndeks()->Numer;
        number.replace(QLatin1Char('/'), QLatin1Char('-'));
        // the number is typed by the user: path separators and ".." must not survive
        number = KeepSafeChars(number, QStringLiteral("-"));
        AppendSep(name, exportSafePart(number), QStringLiteral("-"));
    }
    if (flags & 1) {
        QString guid = OnlyAlnumSpace(sGUID());
        guid.remove(QLatin1Char(' '));
        AppendSep(name, guid, QStringLiteral("-"));
    }
    // The extension is the caller's: only a plain ".ext" is taken.
    QString ext = extension;
    // An extension with a slash or ".." is dropped whole, and the name is returned without one.
    if (ext.contains(QLatin1Char('/')) || ext.contains(QLatin1Char('\\')) || ext.contains(QLatin1String("..")))
        ext.clear();
    return name + ext;
}

// Either sign is enough: a marker with version 5 against 4 here calls for a sync even when its
// stamp is not later.
bool TWoxBaseObject::NeedsSync() const
{
    TZnacznik marker;
    GetZnacznik(marker);
    return marker.Ver > Znacznik_Ver() || marker.Stamp > Znacznik_Stamp();
}

void TWoxBaseObject::PanelNotify(IDanePanel* panel)
{
    if (OnPanelNotify)
        OnPanelNotify(this, panel);
    // The block is looked at only after the handler, which may have detached a panel. A panel
    // serving neither side changes no data and only raises OnChanged.
    if (panel && dodatki_ && panel == dodatki_->odbiorcaPanel)
        SetOdbiorca(panel->PanelDane());
    else if (panel && dodatki_ && panel == dodatki_->nadawcaPanel)
        SetNadawca(panel->PanelDane());
    else if (OnChanged)
        OnChanged(this);
}

void TWoxObject::Changed()
{
    TWoxBaseObject::Changed();
    // Set after the base class has run, so the owner and the OnChanged handler still see the
    // previous build number. BuildCheck is its negative: the two must add up to 0.
    znacznik_.Build = WoxBuildNumber;
    znacznik_.BuildCheck = -WoxBuildNumber;
}

bool TWoxObject::ChangedWithinHour() const
{
    return TWoxBaseObject::ChangedWithinHour() && ParentList() != nullptr;
}

// Beyond the base check, the marker must name a class registered in this program, or no object
// could be made from it.
bool TWoxObject::IsZnacznikValid(const TZnacznik& marker) const
{
    return TWoxBaseObject::IsZnacznikValid(marker) && FindClassById(marker.ClassId) != nullptr;
}

void TWoxObject::SetUsuniety(bool value)
{
    // The state is read before and after the base call, so a request that changes nothing stays
    // silent.
    const bool before = GetUsuniety();
    TWoxBaseObject::SetUsuniety(value);
    // Tell the user only about a real change, and never during a quiet bulk operation.
    if (Quiet || before == GetUsuniety())
        return;
    if (value)
        MsgInfoJoin({QStringLiteral("Obiekt"), NazwaKlasyPolskaJesliZnana(*this), QStringLiteral("został oznaczony jako usunięty."),
                     QStringLiteral("\r\n"), QStringLiteral("Ostatnia data edycji:"), baseIsoStampText(Znacznik_Stamp()),
                     QStringLiteral("\r\n"), QStringLiteral("Numer wersji:"), Znacznik_Ver(), QStringLiteral("\r\n"),
                     QStringLiteral("Baza danych:"), GetBazaDanych(), QStringLiteral("\r\n"),
                     QStringLiteral("Obiekty oznaczone jako usunięte pozostają w bazie danych i są nadal dostępne za "
                                    "pomocą narzędzi administracyjnych.")});
    else
        MsgInfoJoin({QStringLiteral("Obiekt"), NazwaKlasyPolskaJesliZnana(*this), QStringLiteral("został przywrócony."),
                     QStringLiteral("\r\n"), QStringLiteral("Numer wersji:"), Znacznik_Ver(), QStringLiteral("\r\n"),
                     QStringLiteral("Ostatnia data edycji:"), baseIsoStampText(Znacznik_Stamp()), QStringLiteral("\r\n"),
                     QStringLiteral("Baza danych:"), GetBazaDanych(), QStringLiteral("\r\n"),
                     QStringLiteral("Obiekt będzie następnie wymagać synchronizacji przy pierwszej edycji.")});
}

// Only taking the flag away is reported; setting it gives no message.
void TWoxObject::SetWprowadzonyDoObrotu(bool value)
{
    TWoxBaseObject::SetWprowadzonyDoObrotu(value);
    if (!value)
        MsgInfoJoin({QStringLiteral("Usunięto informację o wprowadzeniu do obrotu."), QStringLiteral("\r\n"),
                     QStringLiteral("Obiekt:"), NazwaKlasyPolskaJesliZnana(*this), QStringLiteral("\r\n"), QStringLiteral("Baza danych:"),
                     GetBazaDanych(), QStringLiteral("\r\n"),
                     QStringLiteral("Obiekt będzie następnie wymagać synchronizacji przy pierwszej edycji.")});
}

void TWoxBaseObject::GetPdfFileInfo(TwoxFileInfo& Info)
{
    ReadFileInfo(GetPdfFileName(), Info);
    // A file written before the last edit no longer shows the record, so it is reported as not Ok;
    // equal times still count as current.
    if (Info.Ok && Info.ModificationTime < Znacznik_Stamp())
        Info.Ok = false;
}

void TWoxBaseObject::SaveToPdfAs(TwoxFileInfo& Info)
{
    Info = TwoxFileInfo();
    // Only the last part of the export name is used, so the suggestion lies directly on the
    // desktop even if that name carries a folder.
    const QString suggested = WithTrailingBackslash(DesktopFolder()) + QFileInfo(GetExportFileName(0, QStringLiteral(".pdf"))).fileName();
    const TIndeks* indeks = GetIndeks();
    const QString title = JoinValues(QStringLiteral(" "), WoxValues{NazwaKlasyPolska(*this),
                                                                     indeks ? indeks->Numer : QString(),
                                                                     QStringLiteral("- zapisz do PDF")});
    QString chosen;
    SaveAsDialog(title, suggested, QStringLiteral("Pliki PDF|*.pdf"), false, false, chosen);
    if (chosen.isEmpty())
        return;
    // The chosen name is recorded before the PDF is made, so after a failure the caller still
    // knows which file was meant; the file's details are read only on success.
    Info.FullName = chosen;
    if (MakePdf(chosen))
        ReadFileInfo(chosen, Info);
}

// Fills in the name alone and does not look at the disk, so the other fields keep their defaults.
// The two methods below do the same for their formats.
void TWoxBaseObject::GetJsonFileInfo(TwoxFileInfo& Info)
{
    Info = TwoxFileInfo();
    Info.FullName = GetJsonFileName();
}

void TWoxBaseObject::GetWoxFileInfo(TwoxFileInfo& Info)
{
    Info = TwoxFileInfo();
    Info.FullName = GetWoxFileName();
}

void TWoxBaseObject::GetBase64FileInfo(TwoxFileInfo& Info)
{
    Info = TwoxFileInfo();
    Info.FullName = GetBase64FileName();
}
