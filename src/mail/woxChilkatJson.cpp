/*
 * Turns the program's objects, lists and indexes into JSON text, and reads JSON text back into
 * flat lines. An object is walked through its type information: each accepted property becomes a
 * member of a node tree, nested objects and lists recurse into further trees, and the finished
 * tree is written to one string in a single pass. The flags travel down the recursion and decide
 * whether empty values, read-only properties and the index are left out. The file exports build
 * such a tree, save its text and fill a result record. Parsing is separate and does not use the
 * node tree.
 */
#include "mail/woxChilkatJson.h"

#include "core/woxObjectXml.h"

#include "core/WoxFiles.h"
#include "core/woxBaseObject.h"
#include "core/woxDefs.h"
#include "core/woxHTML.h"
#include "core/woxIndeks.h"
#include "core/woxJson.h"
#include "core/woxObjectList.h"
#include "core/woxISOdate.h"
#include "core/woxStrings.h"
#include "mail/woxChilkat.h"

#include <QFile>
#include <QFileInfo>
#include <cmath>
#include <exception>

std::unique_ptr<TChilkatJsonNode> TChilkatJsonNode::NewObject()
{
    // The constructor is private, so std::make_unique cannot reach it; the new here is wrapped at
    // once and ownership goes to the caller.
    return std::unique_ptr<TChilkatJsonNode>(new TChilkatJsonNode(jnObject));
}

std::unique_ptr<TChilkatJsonNode> TChilkatJsonNode::NewArray()
{
    return std::unique_ptr<TChilkatJsonNode>(new TChilkatJsonNode(jnArray));
}

// Linear search in insertion order. Names are not checked for duplicates when added, so the first
// of two equal names is the one found, while both are emitted. The pointer belongs to this node
// and dies with it.
const TChilkatJsonNode* TChilkatJsonNode::Member(const QString& name) const
{
    for (const auto& it : items_)
        if (it.first == name)
            return it.second.get();
    return nullptr;
}

void TChilkatJsonNode::add(const QString& name, std::unique_ptr<TChilkatJsonNode> n)
{
    // A null node is dropped without a trace, so callers may pass an empty result. Only an object
    // keeps the name; an array stores an empty one, which emit does not write.
    if (n)
        items_.emplace_back(kind_ == jnObject ? name : QString(), std::move(n));
}

void TChilkatJsonNode::AddString(const QString& Name, const QString& Value)
{
    auto n = std::unique_ptr<TChilkatJsonNode>(new TChilkatJsonNode(jnString));
    n->text_ = Value;
    add(Name, std::move(n));
}

// The text goes into the output unquoted and unchecked, so the caller must pass a valid JSON
// number with a point as decimal separator.
void TChilkatJsonNode::AddNumberText(const QString& Name, const QString& Value)
{
    auto n = std::unique_ptr<TChilkatJsonNode>(new TChilkatJsonNode(jnNumber));
    n->text_ = Value;
    add(Name, std::move(n));
}

void TChilkatJsonNode::AddInt(const QString& Name, qint64 Value)
{
    AddNumberText(Name, QString::number(Value));
}

void TChilkatJsonNode::AddBool(const QString& Name, bool Value)
{
    auto n = std::unique_ptr<TChilkatJsonNode>(new TChilkatJsonNode(jnBool));
    n->text_ = Value ? QStringLiteral("true") : QStringLiteral("false");
    add(Name, std::move(n));
}

void TChilkatJsonNode::AddNode(const QString& Name, std::unique_ptr<TChilkatJsonNode> Node)
{
    add(Name, std::move(Node));
}

QString JsonQuoted(const QString& Text)
{
    QString out = QStringLiteral("\"");
    for (QChar c : Text) {
        switch (c.unicode()) {
        case '"': out += QStringLiteral("\\\""); break;
        case '\\': out += QStringLiteral("\\\\"); break;
        case '\n': out += QStringLiteral("\\n"); break;
        case '\r': out += QStringLiteral("\\r"); break;
        case '\t': out += QStringLiteral("\\t"); break;
        case '\b': out += QStringLiteral("\\b"); break;
        case '\f': out += QStringLiteral("\\f"); break;
        default:
            if (c.unicode() < 0x20)
                out += QString::asprintf("\\u%04x", c.unicode());
            else
                out += c;
        }
    }
    return out + QLatin1Char('"');
}

// Appends to one shared string through the whole recursion. The caller has already written the
// indent and the name, so a nested value begins on the same line. The level is the depth of this
// node: at level 0 members are indented by 2 spaces and the closing bracket by none.
void TChilkatJsonNode::emit(QString& out, int level) const
{
    switch (kind_) {
    case jnString: out += JsonQuoted(text_); return;
    case jnNumber:
    case jnBool: out += text_; return;
    case jnNull: out += QStringLiteral("null"); return;
    default: break;
    }
    const QChar open = kind_ == jnObject ? QLatin1Char('{') : QLatin1Char('[');
    const QChar close = kind_ == jnObject ? QLatin1Char('}') : QLatin1Char(']');
    // An empty container stays on one line as {} or [].
    if (items_.empty()) {
        out += open;
        out += close;
        return;
    }
    const QString indent(2 * (level + 1), QLatin1Char(' '));
    out += open;
    out += QStringLiteral("\r\n");
    for (size_t i = 0; i < items_.size(); ++i) {
        out += indent;
        if (kind_ == jnObject)
            out += JsonQuoted(items_[i].first) + QStringLiteral(": ");
        items_[i].second->emit(out, level + 1);
        // The comma goes after each member but the last, since JSON allows no trailing comma.
        if (i + 1 < items_.size())
            out += QLatin1Char(',');
        out += QStringLiteral("\r\n");
    }
    out += QString(2 * level, QLatin1Char(' '));
    out += close;
}

QString TChilkatJsonNode::Emit() const
{
    QString out;
    emit(out, 0);
    return out;
}

namespace {

// Money and floating point as the dump writes them: no decimals for a whole amount, two when
// two suffice, else four.
QString dumpAmount(int64_t units)
{
    const bool negative = units < 0;
    const uint64_t a = negative ? uint64_t(-units) : uint64_t(units);
    const uint64_t whole = a / 10000, frac = a % 10000;
    QString s = QString::number(whole);
    if (frac != 0) {
        // Zero padding keeps the place value: a fraction of 500 is cut to 5 and must be written as
        // 05, not 5.
        if (frac % 100 == 0)
            s += QLatin1Char('.') + QStringLiteral("%1").arg(frac / 100, 2, 10, QLatin1Char('0'));
        else
            s += QLatin1Char('.') + QStringLiteral("%1").arg(frac, 4, 10, QLatin1Char('0'));
    }
    return negative ? QLatin1Char('-') + s : s;
}

QString plainIfHtml(const QString& s)
{
    return s.contains(QLatin1Char('<')) ? HtmlToPlainText(s) : s;
}

// An empty key means no encryption. Values are encrypted one by one, before they enter the tree,
// so the result is still well-formed JSON.
QString maybeEncrypted(const QString& text, const QString& key)
{
    if (key.isEmpty())
        return text;
    QString cipher;
    TWoxChilkat::SzyfrujAES(key, text, cipher);
    return cipher;
}

// The base64 test matches anywhere in the name and in any letter case, while Properties and Tag
// must match exactly.
bool skippedName(const QString& name)
{
    // secrets stay out of the dump as they stay out of the object XML
    return name.isEmpty() || name.contains(QLatin1String("base64"), Qt::CaseInsensitive) || name.startsWith(QLatin1Char('_'))
        || name == QLatin1String("Properties") || name == QLatin1String("Tag") || IsSecretPropertyName(name);
}

// Writes one property under its own name, or nothing when it counts as empty and the flags ask for
// that. May throw while reading the value; the caller catches that for each property separately.
void dumpProperty(TChilkatJsonNode& node, TObject& obj, const TPropInfo& p, quint8 flags, const QString& key)
{
    const bool noEmpty = flags & jfBezPustych;
    const QVariant v = p.Read(obj);
    // Tested before the kind, so such a property gives only a fixed marker and its content is not
    // dumped.
    if (p.TypeName == QLatin1String("TDane")) {
        node.AddString(p.Name, QStringLiteral("<TDane>"));
        return;
    }
    switch (p.Kind) {
    case TPropKind::Boolean:
        if (!(noEmpty && !v.toBool()))
            node.AddBool(p.Name, v.toBool());
        return;
    case TPropKind::DateTime: {
        const double d = v.toDouble();
        if (noEmpty && d == 0)
            return;
        node.AddString(p.Name, DateTimeToISO(1, d));
        // The same local wall-clock time read as seconds since 1970-01-01.
        const double secs = std::floor((d - 25569.0) * 86400.0 + 0.5);
        node.AddInt(p.Name + QStringLiteral("-u"), secs < 0 ? 0 : qint64(secs));
        return;
    }
    case TPropKind::Currency: {
        const Currency c = v.value<Currency>();
        if (noEmpty && c.isZero())
            return;
        node.AddNumberText(p.Name, dumpAmount(c.units()));
        return;
    }
    case TPropKind::String: {
        const QString s = plainIfHtml(v.toString());
        // A string of any other declared type carries that type's name: abc of type TKod becomes
        // abc(TKod). This branch returns before the empty test, so an empty value is still
        // written, as (TKod).
        if (p.TypeName != QLatin1String("string") && p.TypeName != QLatin1String("String")) {
            node.AddString(p.Name, maybeEncrypted(s + QLatin1Char('(') + p.TypeName + QLatin1Char(')'), key));
            return;
        }
        if (noEmpty && s.isEmpty())
            return;
        node.AddString(p.Name, maybeEncrypted(s, key));
        return;
    }
    case TPropKind::Integer:
    case TPropKind::Int64:
        if (noEmpty && v.toLongLong() == 0)
            return;
        node.AddInt(p.Name, v.toLongLong());
        return;
    case TPropKind::Float: {
        const double d = v.toDouble();
        if (noEmpty && d == 0)
            return;
        // Going through Currency limits the value to four decimals and gives floats the same form
        // as money. The empty test above looks at the raw double, so a tiny non-zero value is
        // still written.
        node.AddNumberText(p.Name, dumpAmount(Currency::fromDouble(d).units()));
        return;
    }
    case TPropKind::Enum: {
        const int i = v.toInt();
        // A value outside the list of names is written as its number, so 7 with three names gives
        // the string 7. Enums are written even when empty values are left out, since 0 is an
        // ordinary choice.
        node.AddString(p.Name, i >= 0 && i < p.EnumNames.size() ? p.EnumNames[i] : QString::number(i));
        return;
    }
    case TPropKind::Object: {
        TObject* o = v.value<TObject*>();
        if (!o)
            return;
        // The order of the casts matters: an object matching several of these classes is handled
        // by the first that fits. The array of strings comes before the plain string list so that
        // its nested lines are not lost.
        if (auto* arr = dynamic_cast<TwoxArrayOfStrings*>(o)) {
            if (noEmpty && arr->Count() == 0)
                return;
            auto a = TChilkatJsonNode::NewArray();
            for (int i = 0; i < arr->Count(); ++i) {
                auto item = TChilkatJsonNode::NewObject();
                item->AddString(QStringLiteral("nazwa"), plainIfHtml(arr->Strings(i)));
                // Nested lines are looked up by the original text of the entry, not by the plain
                // text written as its name.
                if (TWoxStrings* nested = arr->NestedByKey(arr->Strings(i))) {
                    auto lines = TWoxChilkat::ListaTekstowDoJSON(*nested, flags, key);
                    if (const TChilkatJsonNode* items = lines->Member(QStringLiteral("items"))) {
                        // The array found belongs to the temporary tree and is reachable only as
                        // const, so its strings are copied into a new array. They have already
                        // been converted, filtered and encrypted, and must not go through that
                        // again.
                        auto copy = TChilkatJsonNode::NewArray();
                        for (int k = 0; k < items->Size(); ++k)
                            copy->AddString(QString(), items->At(k).Text());
                        item->AddNode(QStringLiteral("items"), std::move(copy));
                    }
                }
                a->AddNode(QString(), std::move(item));
            }
            node.AddNode(p.Name, std::move(a));
            return;
        }
        if (auto* strings = dynamic_cast<TCustomWoxStrings*>(o)) {
            if (noEmpty && strings->Count() == 0)
                return;
            auto a = TChilkatJsonNode::NewArray();
            for (int i = 0; i < strings->Count(); ++i)
                a->AddString(QString(), strings->Strings(i));
            node.AddNode(p.Name, std::move(a));
            return;
        }
        if (auto* list = dynamic_cast<TwoxObjectList*>(o)) {
            if (noEmpty && list->Count() == 0)
                return;
            // The flag chooses between a bare array and an object that describes the list and
            // holds the array inside.
            if (flags & jfListyJakoTablice)
                node.AddNode(p.Name, TWoxChilkat::ListaDoTablicyJSON(list, flags, QString()));
            else
                node.AddNode(p.Name, TWoxChilkat::ListaDoObiektuJSON(list, flags, QString()));
            return;
        }
        if (dynamic_cast<TWoxBaseObject*>(o)) {
            node.AddNode(p.Name, TWoxChilkat::ObiektDoObiektuJSON(o, flags, key));
            return;
        }
        // An object of any other class is represented by its class name alone.
        node.AddString(p.Name, o->ClassName());
        return;
    }
    }
}

} // namespace

// Returns a node in all cases: a null object or one without type information gives an empty
// object, so callers can emit or attach the result unchecked. The index part, if there is one,
// comes before the properties.
std::unique_ptr<TChilkatJsonNode> TWoxChilkat::ObiektDoObiektuJSON(TObject* Obj, quint8 Flags, const QString& Key)
{
    auto node = TChilkatJsonNode::NewObject();
    if (!Obj || !Obj->ClassType().HasTypeInfo())
        return node;
    if (auto* base = dynamic_cast<TWoxBaseObject*>(Obj); base && !(Flags & jfBezIndeksu)) {
        std::unique_ptr<TChilkatJsonNode> index;
        try {
            if (TIndeks* indeks = base->GetIndeks())
                index = IndeksDoJSON(indeks, Flags, Key);
        } catch (const std::exception&) {
        }
        // When there is no index or building it threw, an empty object takes its place, so the
        // buyer and issuer can still be added. If they are missing too, the member is left out
        // below.
        if (!index)
            index = TChilkatJsonNode::NewObject();
        if (TWoxBaseObject* buyer = base->GetOdbiorca())
            index->AddNode(QStringLiteral("Kontrahent"), ObiektDoObiektuJSON(buyer, Flags | jfBezIndeksu, Key));
        if (TWoxBaseObject* issuer = base->GetNadawca())
            index->AddNode(QStringLiteral("Wystawca"), ObiektDoObiektuJSON(issuer, Flags | jfBezIndeksu, Key));
        if (index->Size() > 0)
            node->AddNode(QStringLiteral("TIndeks"), std::move(index));
    }
    for (const TPropInfo* p : Obj->ClassType().Properties()) {
        // The cheap tests on the property description come first, so a skipped property's getter
        // is not called at all.
        if (!p->Stored || !p->HasGetter() || ((Flags & jfBezTylkoDoOdczytu) && !p->HasSetter()) || skippedName(p->Name))
            continue;
        try {
            dumpProperty(*node, *Obj, *p, Flags, Key);
        } catch (const std::exception&) {
            // A property that cannot be read is left out; the dump goes on.
        }
    }
    return node;
}

void TWoxChilkat::ObiektDoJSON(TObject* Obj, quint8 Flags, QString& Text, const QString& Key)
{
    Text = ObiektDoObiektuJSON(Obj, Flags, Key)->Emit();
}

// Null entries are skipped, so the array can be shorter than the list's count and positions may
// shift. A null list gives an empty array.
std::unique_ptr<TChilkatJsonNode> TWoxChilkat::ListaDoTablicyJSON(TwoxObjectList* List, quint8 Flags, const QString& Key)
{
    auto a = TChilkatJsonNode::NewArray();
    if (!List)
        return a;
    for (int i = 0; i < List->Count(); ++i)
        if (T_WoxBaseObject* item = List->GetItem(i))
            a->AddNode(QString(), ObiektDoObiektuJSON(item, Flags, Key));
    return a;
}

// Puts a description of the list before its items: class, count, owner and, for a store, its name
// and file. The count is the list's own, so it includes null entries that the array leaves out. A
// null list gives an empty object without these members.
std::unique_ptr<TChilkatJsonNode> TWoxChilkat::ListaDoObiektuJSON(TwoxObjectList* List, quint8 Flags, const QString& Key)
{
    auto o = TChilkatJsonNode::NewObject();
    if (!List)
        return o;
    o->AddString(QStringLiteral("className"), List->ClassName());
    o->AddInt(QStringLiteral("ile"), List->Count());
    if (TwoxSimpleObject* owner = List->OwnerObject()) {
        o->AddString(QStringLiteral("parent"), owner->ClassName());
        if (auto* ownerBase = dynamic_cast<T_WoxBaseObject*>(owner)) {
            o->AddString(QStringLiteral("parentGUID"), ownerBase->sGUID());
            o->AddString(QStringLiteral("parentOpis"), ownerBase->GetClassTitle());
        }
    }
    if (List->ErrorCount() > 0)
        o->AddInt(QStringLiteral("bledow"), List->ErrorCount());
    if (List->IsStore()) {
        o->AddBool(QStringLiteral("bazaX1"), true);
        if (List->IsPlainList())
            o->AddBool(QStringLiteral("sortowana"), true);
        o->AddString(QStringLiteral("nazwaBazyX1"), List->GetListName());
        o->AddString(QStringLiteral("plikBazyX1"), List->GetListFileName());
    }
    o->AddNode(QStringLiteral("lista1"), ListaDoTablicyJSON(List, Flags, Key));
    return o;
}

// Dumps the index's own properties first, then its lists and extra objects.
std::unique_ptr<TChilkatJsonNode> TWoxChilkat::IndeksDoJSON(TIndeks* Indeks, quint8 Flags, const QString& Key)
{
    if (!Indeks)
        return TChilkatJsonNode::NewObject();
    auto o = ObiektDoObiektuJSON(Indeks, Flags, Key);
    // Objects below the index are dumped without their own index; otherwise each item would expand
    // its index again inside this one.
    const quint8 below = Flags | jfBezIndeksu;
    const TwoxObjectList* lists[3] = {Indeks->_items1(), Indeks->_items2(), Indeks->_items3()};
    // The number in the name is the position, not a running count: with the second list missing,
    // the members are lista1 and lista3.
    for (int i = 0; i < 3; ++i)
        if (lists[i])
            o->AddNode(QStringLiteral("lista") + QString::number(i + 1),
                       ListaDoObiektuJSON(const_cast<TwoxObjectList*>(lists[i]), below, Key));
    for (int i = 0; i < Indeks->ExtraLists.size(); ++i)
        if (TwoxObjectList* l = Indeks->ExtraLists[i]) {
            // An extra list without a name gets one from its position, such as extraLista2 for the
            // second entry. The extra objects below follow the same rule.
            const QString name = Indeks->ExtraListNames.value(i);
            o->AddNode(name.isEmpty() ? QStringLiteral("extraLista") + QString::number(i + 1) : name,
                       ListaDoObiektuJSON(l, below, Key));
        }
    for (int i = 0; i < Indeks->ExtraDane.size(); ++i)
        if (TWoxBaseObject* d = Indeks->ExtraDane[i]) {
            const QString name = Indeks->ExtraDaneNames.value(i);
            o->AddNode(name.isEmpty() ? QStringLiteral("extraDane") + QString::number(i + 1) : name,
                       ObiektDoObiektuJSON(d, below, Key));
        }
    return o;
}

// Wraps the lines in an object under items, the member that the property dump looks up for nested
// lines.
std::unique_ptr<TChilkatJsonNode> TWoxChilkat::ListaTekstowDoJSON(const TCustomWoxStrings& Lines, quint8 Flags,
                                                                  const QString& Key)
{
    auto o = TChilkatJsonNode::NewObject();
    auto a = TChilkatJsonNode::NewArray();
    for (int i = 0; i < Lines.Count(); ++i) {
        const QString line = plainIfHtml(Lines.Strings(i));
        // The test comes after the HTML conversion and before encryption, so a line that held
        // nothing but markup counts as empty too.
        if ((Flags & jfBezPustych) && line.isEmpty())
            continue;
        a->AddString(QString(), maybeEncrypted(line, Key));
    }
    o->AddNode(QStringLiteral("items"), std::move(a));
    return o;
}

namespace {

// Through the program's text writer, which makes a missing folder; a file that cannot be written
// is a failed export, not an error box.
bool writeJsonFile(const QString& fileName, const QString& text)
{
    try {
        return WriteTextFile(fileName, text, TTextEncoding::Utf8);
    } catch (const std::exception&) {
        return false;
    }
}

// Empty text leaves Ok false and Lista null. Any other text gives Ok true and a list, which stays
// empty when the text is not JSON or its root is not of the requested kind. Ok therefore says that
// there was text to parse, not that it was valid, and callers must check it before using Lista.
void parseToLines(const QString& text, TWynikJSON& result, bool array)
{
    result.Ok = false;
    result.Lista.reset();
    if (text.isEmpty())
        return;
    result.Ok = true;
    result.Lista = std::make_unique<TWoxStrings>();
    try {
        const TwoxJson json = TwoxJson::Parse(text.toUtf8());
        if (array && json.IsArray())
            FlattenJsonArray(json, *result.Lista, QString());
        else if (!array && json.IsObject())
            FlattenJsonObject(json, *result.Lista, QString());
    } catch (const std::exception&) {
        // Text that is no JSON gives an empty list.
    }
}

} // namespace

void TWoxChilkat::ObiektDoPlikuJSON(TObject* Obj, const QString& FileName, TExportDataSetResult& Result,
                                    const QString& Key, quint8 Flags)
{
    // Clears whatever an earlier export left in the record. A null object returns right after
    // this, with no file written and no message.
    Result = TExportDataSetResult();
    if (!Obj)
        return;
    TKlepsydra klepsydra;
    QString text;
    ObiektDoJSON(Obj, Flags, text, Key);
    Result.Ok = writeJsonFile(FileName, text);
    Result.Ile = 1;
    Result.Plik = FileName;
    AddLine(Result.Komunikaty, Result.Ok ? QStringLiteral("Zapisałem plik.") : QStringLiteral("Nie można zapisać pliku."));
    // Read from disk after the write, so it is the size in bytes of the encoded file rather than
    // the length of the string; a file that does not exist gives 0.
    Result.Rozmiar = QFileInfo(FileName).size();
}

// The file's root is a bare array of objects, without the description that ListaDoObiektuJSON
// adds.
void TWoxChilkat::ListaDoJSON(TwoxObjectList* List, const QString& FileName, TExportDataSetResult& Result,
                              const QString& Key, quint8 Flags)
{
    Result = TExportDataSetResult();
    if (!List)
        return;
    TKlepsydra klepsydra;
    auto a = TChilkatJsonNode::NewArray();
    for (int i = 0; i < List->Count(); ++i) {
        if (T_WoxBaseObject* item = List->GetItem(i))
            a->AddNode(QString(), ObiektDoObiektuJSON(item, Flags, Key));
        // Counts null entries as well, so the number can be higher than that of the objects in the
        // file.
        ++Result.Ile;
    }
    Result.Ok = writeJsonFile(FileName, a->Emit());
    Result.Plik = FileName;
    AddLine(Result.Komunikaty, Result.Ok ? QStringLiteral("Zapisałem plik.") : QStringLiteral("Nie można zapisać pliku."));
    AddLineJoined(Result.Komunikaty, {QStringLiteral("- ilość obiektów:"), List->Count()});
    Result.Rozmiar = QFileInfo(FileName).size();
}

// Expects an object at the root; text with an array there gives an empty list. ParsujTabliceJSON
// is the counterpart for arrays.
void TWoxChilkat::ParsujJSON(const QString& Text, TWynikJSON& Result)
{
    parseToLines(Text, Result, false);
}

void TWoxChilkat::ParsujTabliceJSON(const QString& Text, TWynikJSON& Result)
{
    parseToLines(Text, Result, true);
}
