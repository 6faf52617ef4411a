/*
 * Turns an object into an XML document or node and back, driven by the property table of its
 * class. Writing goes from the save functions into WriteObjectElement, which recurses through list
 * items, nested records and sub-objects; elements left empty are pruned at the end. Reading walks
 * the same table, looks up an element for each settable property and assigns what it finds to an
 * object the caller already has. Zero, empty and default values are not written, so the reader
 * leaves those properties as they were.
 */
#include "core/woxNazwyKlas.h"
#include "core/woxObjectXml.h"

#include "core/woxBaseObject.h"
#include "core/woxClasses.h"
#include "core/woxDefs.h"
#include "core/woxISOdate.h"
#include "core/woxKwoty.h"
#include "core/woxObjectList.h"
#include "core/woxXML.h"
#include "core/woxZnaki.h"

#include <QBuffer>
#include <QDateTime>
#include <QDebug>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSaveFile>

// May stay unset: BuildObjectXmlDocument then puts a fixed program name into the document's
// comment.
std::function<QString()> ObjectXmlProgramHook;
// Asked only for a root record of a store list in a text that is not anonymised. Unset, or
// returning an empty text, it leaves the ArchiwumDla attribute out.
std::function<QString(const TwoxObjectList& store)> ObjectXmlArchiveOfHook;

namespace {

const QString oxCrlf = QStringLiteral("\r\n");

// Class names of the store layer, recognised through the class information so this layer
// needs none of their headers.
bool inheritsNamed(const TObject* o, const char* name)
{
    if (!o)
        return false;
    // The walk starts at the object's own class, so an object of exactly the named class matches
    // as well as its descendants.
    for (const TwoxClass* c = &o->ClassType(); c; c = c->Parent())
        if (c->Name() == QLatin1String(name))
            return true;
    return false;
}
bool isStoredRecord(const TObject* o) { return inheritsNamed(o, "TwoxCustomCommonObject"); }
bool isWoxList(const TObject* o) { return inheritsNamed(o, "TWoxList"); }

bool nameHasAny(const QString& name, std::initializer_list<const char*> parts)
{
    for (const char* p : parts)
        if (name.contains(QString::fromUtf8(p), Qt::CaseInsensitive))
            return true;
    return false;
}

// Writes the amount from its integer units, 10000 to one whole, so no rounding through a double
// takes place. The four decimals are always there: 125000 units give "12.5000" and -5 units give
// "-0.0005".
QString currencyText(Currency c)
{
    const qint64 u = c.units();
    // The sign is taken off through u + 1 because the lowest qint64 has no positive counterpart;
    // negating it directly would overflow.
    const quint64 a = u < 0 ? quint64(-(u + 1)) + 1 : quint64(u);
    return QStringLiteral("%1%2.%3").arg(u < 0 ? QStringLiteral("-") : QString()).arg(a / 10000).arg(a % 10000, 4, 10, QLatin1Char('0'));
}

// Reads back the form currencyText writes, and shorter ones too: the decimals may be missing or
// fewer than four. A comma, a plus sign, grouping or a fifth decimal is refused, and out is then
// left untouched.
bool parseCurrency(const QString& text, Currency& out)
{
    static const QRegularExpression re(QStringLiteral("^(-?)(\\d{1,15})(?:\\.(\\d{1,4}))?$"));
    const QRegularExpressionMatch m = re.match(text.trimmed());
    if (!m.hasMatch())
        return false;
    // The decimals are padded on the right, so "12.5" gives "5000" and 125000 units; read as a
    // plain number, the 5 would count as 0.0005.
    const qint64 units = m.captured(2).toLongLong() * 10000 + m.captured(3).leftJustified(4, QLatin1Char('0')).toLongLong();
    out = Currency::fromUnits(m.captured(1).isEmpty() ? units : -units);
    return true;
}

// 17 significant digits are enough for a double to be read back as exactly the same value.
QString floatText(double v) { return QString::number(v, 'g', 17); }

// The party fields whose values an anonymised text must not contain.
QStringList clientFieldsOf(TObject* record)
{
    // The result is empty when the record has no index entry or the entry has no client; no text
    // is then held back on the client's account.
    QStringList values;
    auto* base = dynamic_cast<TWoxBaseObject*>(record);
    TIndeks* ix = base ? base->GetIndeks() : nullptr;
    TWoxBaseObject* client = ix ? ix->Client() : nullptr;
    if (!client)
        return values;
    for (const char* f : {"Nazwisko", "Firma", "email", "komorka", "Adres", "InnyOdbiorca", "KontaktDlaUrzedu",
                          "EmailDlaUrzedu", "PESEL", "Dowod", "Prawko"}) {
        const TPropInfo* p = client->ClassType().FindProperty(QString::fromLatin1(f));
        if (p && p->HasGetter() && p->Kind == TPropKind::String) {
            const QString v = p->Read(*client).toString().trimmed();
            // Blank values must stay out: every text contains the empty string, so a single one
            // would make the writer drop all texts of the record.
            if (!v.isEmpty())
                values << v;
        }
    }
    return values;
}

// Works from the leaves up, so an element whose children were all removed goes too. An attribute
// or a value keeps an element, and the node passed in is itself never removed.
void removeEmptyElements(TXmlNode* node)
{
    // Runs backwards because removing a child shifts the ones after it; the indexes still to be
    // visited stay valid.
    for (int i = node->ElementCount() - 1; i >= 0; --i) {
        TXmlNode* c = node->Elements(i);
        removeEmptyElements(c);
        if (c->ElementCount() == 0 && c->AttributeCount() == 0 && c->Value.isEmpty())
            node->RemoveChild(c);
    }
}

TXmlNode* newElement(TXmlNode* parent, const QString& name)
{
    // A name XML does not allow is reduced by OnlyLetters instead of breaking the document.
    return parent->NodeNew(IsValidXmlName(name) ? name : OnlyLetters(name));
}

void setIf(TXmlNode* node, const QString& name, const QString& value)
{
    if (!value.isEmpty())
        node->SetAttribute(name, value);
}

// A zero date means none is set; it gives an empty text, which setIf then leaves out.
QString isoOf(TDateTime d) { return d != 0 ? DateTimeToISO(0, d) : QString(); }

} // namespace

// Used in both directions: such a property is not written, and the reader ignores it even when a
// document contains an element for it. The listed words match anywhere in the name and in any
// case.
bool IsSecretPropertyName(const QString& name)
{
    // an access code is named as a whole: a part of a word would take "Spinka" or "Pinezka" as well
    return nameHasAny(name, {"login", "haslo", "hasło", "password", "passwd", "token", "secret", "sekret"})
        || name.compare(QLatin1String("PIN"), Qt::CaseInsensitive) == 0;
}

// The entry point for each level of the tree. A list first puts out its items and then goes on to
// its own properties, a stored record gets its header before its properties, and a null object
// leaves the node as it is.
void TsdXmlObjectWriter::WriteObjectElement(TXmlNode* Node, TObject* Object, bool IsRoot)
{
    if (!Object)
        return;
    // List items: one element per item, named by its class.
    if (auto* list = dynamic_cast<TwoxObjectList*>(Object)) {
        const bool storeList = isWoxList(list);
        for (int i = 0; i < list->Count(); ++i) {
            T_WoxBaseObject* item = list->GetItem(i);
            // A store list puts out stored records only; any other list puts out every item that
            // is not null.
            if (!item || (storeList && !isStoredRecord(item)))
                continue;
            TXmlNode* child = newElement(Node, item->ClassName());
            TsdXmlObjectWriter inner;
            inner.Anonymize = false;
            inner.IncludeBase64 = storeList ? IncludeBase64 : true;
            inner.WriteObjectElement(child, item, false);
            if (storeList)
                WriteRecordHeader(child, item, false);
        }
    }
    if (isStoredRecord(Object))
        WriteRecordHeader(Node, Object, IsRoot);
    WritePropertyElements(Node, Object);
}

// Writes what identifies a record, then the records held by its index entry, then a summary of
// that entry. IsRoot adds the creation time and the _znacznik and _lista elements, so nested
// records go without them.
void TsdXmlObjectWriter::WriteRecordHeader(TXmlNode* Node, TObject* Record, bool IsRoot)
{
    auto* rec = dynamic_cast<TWoxBaseObject*>(Record);
    if (!rec)
        return;
    Node->SetAttribute(QStringLiteral("GUID"), rec->sGUID());
    if (IsRoot)
        Node->SetAttribute(QStringLiteral("utworzono"), DateTimeToISO(0, Now()));
    if (rec->GetUsuniety())
        Node->SetAttribute(QStringLiteral("Usunięty"), QStringLiteral("True"));
    TwoxObjectList* parentList = rec->ParentList();
    if (IsRoot) {
        const TZnacznik& z = rec->Znacznik();
        TXmlNode* zn = Node->NodeNew(QStringLiteral("_znacznik"));
        zn->Value = z.GuidString();
        // The class number appears only for a registered class; recId below comes from the
        // record's own marker instead.
        if (TWoxRecObject* reg = FindClass(&rec->ClassType()))
            zn->SetAttribute(QStringLiteral("classId"), QString::number(reg->ClassId()));
        zn->SetAttribute(QStringLiteral("recId"), QString::number(z.ClassId));
        if (parentList && isWoxList(parentList))
            zn->SetAttribute(QStringLiteral("idx"), QString::number(parentList->IndexOf(rec)));
        zn->SetAttribute(QStringLiteral("Wersja"), QString::number(z.Ver));
        setIf(zn, QStringLiteral("DataEdycji"), isoOf(z.Stamp));
        zn->SetAttribute(QStringLiteral("Długość"), QString::number(z.Length));

        // The list's name, file and folder are given only for a list that is a store, and are kept
        // out of an anonymised text.
        if (!Anonymize && parentList && parentList->IsStore()) {
            TXmlNode* ls = Node->NodeNew(QStringLiteral("_lista"));
            ls->Value = parentList->GetListName();
            const QFileInfo fi(parentList->GetListFileName());
            ls->SetAttribute(QStringLiteral("Plik"), fi.fileName());
            ls->SetAttribute(QStringLiteral("Folder"), fi.absolutePath() + QLatin1Char('/'));
            setIf(ls, QStringLiteral("ArchiwumDla"), ObjectXmlArchiveOfHook ? ObjectXmlArchiveOfHook(*parentList) : QString());
            if (fi.exists() && fi.size() > 0)
                ls->SetAttribute(QStringLiteral("Rozmiar"), QString::number(fi.size()));
            if (fi.exists())
                ls->SetAttribute(QStringLiteral("DataPliku"), isoOf(QDateTimeToDateTime(fi.lastModified())));
        }
    }
    // Everything below comes from the index entry, so a record without one ends its header here.
    TIndeks* ix = rec->GetIndeks();
    if (!ix)
        return;
    // Both item lists are treated alike. Each stored record in them goes through
    // WriteObjectElement again and so brings its own header and nested records.
    for (TwoxObjectList* items : {ix->_items1(), ix->_items2()}) {
        if (!items || !isWoxList(items))
            continue;
        for (int i = 0; i < items->Count(); ++i) {
            T_WoxBaseObject* item = items->GetItem(i);
            if (!item || !isStoredRecord(item))
                continue;
            // The element is attached before its item is written, so after a failure it stays with
            // whatever was written up to that point, unless it is empty and gets pruned later.
            try {
                WriteObjectElement(newElement(Node, OnlyLetters(item->ClassName())), item, false);
            } catch (const std::exception&) {
                // one broken item must not lose the rest of the document
            }
        }
    }
    // Number, title, amount and client would identify the parties, so an anonymised text gets none
    // of this summary.
    if (!Anonymize) {
        TXmlNode* in = Node->NodeNew(QStringLiteral("_indeks"));
        setIf(in, QStringLiteral("Numer"), ix->Numer);
        setIf(in, QStringLiteral("Tytułem"), ix->Tytul);
        setIf(in, QStringLiteral("Data"), isoOf(ix->Data));
        setIf(in, QStringLiteral("Termin"), isoOf(ix->Termin));
        if (!ix->Kwota.isZero())
            in->SetAttribute(QStringLiteral("Kwota"), NumberText(2, false, QChar(), ix->Kwota.toDouble()));
        setIf(in, QStringLiteral("class"), ix->_ClassName());
        if (TWoxRecObject* reg = FindClass(&rec->ClassType()))
            in->SetAttribute(QStringLiteral("classId"), QString::number(reg->ClassId()));
        if (ix->_items1())
            in->SetAttribute(QStringLiteral("Items1.Count"), QString::number(ix->_items1()->Count()));
        if (ix->_items2())
            in->SetAttribute(QStringLiteral("Items2.Count"), QString::number(ix->_items2()->Count()));
        TWoxBaseObject* client = ix->Client();
        if (client)
            DaneToXml(Node, client, QStringLiteral("Kontrahent"), false);
    }
}

// Puts out one child element per property that passes the filters below. Only a class with type
// information has any to offer.
void TsdXmlObjectWriter::WritePropertyElements(TXmlNode* Node, TObject* Object)
{
    const TwoxClass& cls = Object->ClassType();
    if (!cls.HasTypeInfo())
        return;
    const bool record = isStoredRecord(Object);
    QStringList clientValues;
    bool clientRead = false;
    // A stored record's computed values (read-only properties) are shown apart, so that a reader
    // of its XML does not take them for data to set; nothing reads them back. Other objects (a
    // print style's file) keep only what can be set again.
    TXmlNode* funkcje = record ? Node->NodeNew(QStringLiteral("_funkcje")) : nullptr;
    // The _funkcje element is made for every record before it is known whether anything will go
    // into it; removeEmptyElements takes it away if nothing did.
    for (const TPropInfo* p : cls.Properties()) {
        // A property without a setter passes only for a stored record or in an anonymised text;
        // for other objects it is skipped.
        if (!p->Stored || !p->HasGetter() || (!p->HasSetter() && !Anonymize && !record))
            continue;
        if (IsSecretPropertyName(p->Name))
            continue;
        if (!IncludeBase64 && p->Name.contains(QLatin1String("base64"), Qt::CaseInsensitive))
            continue;
        if (Anonymize && nameHasAny(p->Name, {"Uwagi", "Dane", "Kontrahent", "Zalaczniki"}))
            continue;
        TXmlNode* target = p->HasSetter() || !funkcje ? Node : funkcje;
        QVariant v;
        try {
            v = p->Read(*Object);
        } catch (const std::exception&) {
            // A settable value that cannot be read must not go missing silently, since a later
            // load would not restore it. The exception goes up to the nested-item handler in
            // WriteRecordHeader or to the caller that saves.
            if (p->HasSetter())
                throw;
            continue;   // a value the record cannot compute now is left out, the rest is written
        }
        QString text;
        QString iso;
        // Each kind leaves text empty for its zero value, and an empty text makes no element.
        // Reading into an object that already holds something else there therefore keeps the old
        // value rather than setting zero.
        switch (p->Kind) {
        case TPropKind::Integer: if (v.toInt() != 0) text = QString::number(v.toInt()); break;
        case TPropKind::Int64: if (v.toLongLong() != 0) text = QString::number(v.toLongLong()); break;
        case TPropKind::Float: if (v.toDouble() != 0) text = floatText(v.toDouble()); break;
        case TPropKind::DateTime:
            if (v.toDouble() != 0) {
                // The number is what the reader takes; the iso attribute only makes the date
                // readable for people.
                text = floatText(v.toDouble());
                iso = DateTimeToISO(0, v.toDouble());
            }
            break;
        case TPropKind::Currency: if (!v.value<Currency>().isZero()) text = currencyText(v.value<Currency>()); break;
        // a value other than the new object's is written, so that a "no" over a default "yes" survives
        case TPropKind::Boolean:
            // With a default of yes, True writes nothing and False writes "False"; with a default
            // of no it is the other way round.
            if (v.toBool() != p->DomyslnieTak)
                text = v.toBool() ? QStringLiteral("True") : QStringLiteral("False");
            break;
        case TPropKind::Enum: {
            const int o = v.toInt();
            // A value outside the known names is written as its number: 7 with three names gives
            // "7", which the reader accepts as well. Zero is left out even though it may have a
            // name.
            if (o != 0)
                text = o > 0 && o < p->EnumNames.size() ? p->EnumNames[o] : QString::number(o);
            break;
        }
        case TPropKind::String:
            // the text goes whole, markup included: the document writer escapes "<", ">" and "&"
            // and the reader gives them back, so nothing is lost to a conversion to plain text
            text = v.toString();
            // One client value found anywhere in the text, in any letter case, drops the whole
            // text, not just that part.
            if (Anonymize && record && !text.isEmpty()) {
                // The client's fields are fetched once per record, and only when there is a text
                // to check.
                if (!clientRead) {
                    clientValues = clientFieldsOf(Object);
                    clientRead = true;
                }
                for (const QString& c : clientValues)
                    if (text.contains(c, Qt::CaseInsensitive)) {
                        text.clear();
                        break;
                    }
            }
            break;
        case TPropKind::Object: {
            TObject* sub = v.value<TObject*>();
            // A property that returns its own object would otherwise recurse without end.
            if (!sub || sub == Object)
                break;
            TXmlNode* child = newElement(target, p->Name);
            // The class name in brackets is what the reader compares with the sub-object it finds,
            // so both sides must keep this form.
            child->Value = QLatin1Char('(') + sub->ClassName() + QLatin1Char(')');
            WriteObjectElement(child, sub, false);
            // A sub-object that put out no elements is dropped at once, as its class name alone
            // would restore nothing.
            if (child->ElementCount() == 0)
                target->RemoveChild(child);
            // Goes on to the next property, past the common code below that would write a text
            // value.
            continue;
        }
        }
        if (text.isEmpty())
            continue;
        TXmlNode* child = newElement(target, p->Name);
        child->Value = text;
        if (!iso.isEmpty())
            child->SetAttribute(QStringLiteral("iso"), iso);
    }
}

// Fills an existing object from an element. True means the element was gone through, not that
// every value was accepted: a bad value is logged and skipped. False comes from a missing node or
// object, or from a list element that cannot be made into an item.
bool TsdXmlObjectReader::ReadObjectElement(TXmlNode* Node, TObject* Object)
{
    if (!Node || !Object)
        return false;
    auto* base = dynamic_cast<T_WoxBaseObject*>(Object);
    if (base)
        base->BeginRead();
    // Ends the read in a destructor, so that BeginRead is matched on the early returns and on
    // exceptions too.
    struct EndRead {
        T_WoxBaseObject* o;
        ~EndRead() { if (o) o->EndRead(); }
    } endRead{base};

    if (auto* list = dynamic_cast<TwoxObjectList*>(Object)) {
        // The list's content is replaced, not merged: the old items are released even when the
        // element has no children, so pointers to them must not be kept across a load.
        list->FreeAll();
        for (int i = 0; i < Node->ElementCount(); ++i) {
            TXmlNode* child = Node->Elements(i);
            TWoxRecObject* reg = FindClassByName(child->Name);
            // The first child that names no registered, concrete class stops the reading. Items
            // added before it stay in the list, and the list's own properties are not read.
            if (!reg || !reg->Class() || reg->Class()->IsAbstract()) {
                qDebug() << "unregistered classtype encountered in" << child->Name;
                return false;
            }
            TObject* made = reg->Class()->Create(2, nullptr);
            auto* item = dynamic_cast<T_WoxBaseObject*>(made);
            if (!item) {
                // An object of another kind cannot go into the list, so nothing else would release
                // it.
                delete made;
                qDebug() << "unregistered classtype encountered in" << child->Name;
                return false;
            }
            // The item is filled before it is added, so the list receives it with its values in
            // place. The result is not checked: a partly read item is added all the same.
            ReadObjectElement(child, item);
            list->Add(item);
        }
    }

    const TwoxClass& cls = Object->ClassType();
    for (const TPropInfo* p : cls.Properties()) {
        // The getter is required as well as the setter because a sub-object is reached by reading
        // the property.
        if (!p->HasGetter() || !p->HasSetter() || IsSecretPropertyName(p->Name))
            continue;
        TXmlNode* child = Node->FindChild(p->Name);
        // A missing element means the value was left out on writing; the property keeps what the
        // object has now.
        if (!child)
            continue;
        const QString text = child->Value.trimmed();
        bool ok = true;
        QVariant value;
        switch (p->Kind) {
        case TPropKind::Integer: value = text.toInt(&ok); break;
        case TPropKind::Int64: value = text.toLongLong(&ok); break;
        case TPropKind::Float:
        case TPropKind::DateTime: value = text.toDouble(&ok); break;
        case TPropKind::Currency: {
            Currency c;
            ok = parseCurrency(text, c);
            value = QVariant::fromValue(c);
            break;
        }
        case TPropKind::Boolean:
            // Only these two words count, in any letter case; "1" or "yes" is refused rather than
            // taken as false.
            ok = text.compare(QLatin1String("True"), Qt::CaseInsensitive) == 0 || text.compare(QLatin1String("False"), Qt::CaseInsensitive) == 0;
            value = text.compare(QLatin1String("True"), Qt::CaseInsensitive) == 0;
            break;
        case TPropKind::Enum: {
            // Names are tried first, then a number, which matches the writer's fallback for values
            // without a name.
            int o = int(p->EnumNames.indexOf(text));
            if (o < 0)
                o = text.toInt(&ok);
            value = o;
            break;
        }
        // Takes the value untrimmed, unlike the other kinds, because spaces at the ends belong to
        // the text.
        case TPropKind::String: value = child->Value; break;
        case TPropKind::Object: {
            // The sub-object must already exist and be of exactly the class the document names; it
            // is filled in place and never created or replaced here.
            TObject* sub = p->Read(*Object).value<TObject*>();
            if (!sub || text != QLatin1Char('(') + sub->ClassName() + QLatin1Char(')')) {
                qDebug() << "unregistered classtype encountered in" << p->Name;
                continue;
            }
            ReadObjectElement(child, sub);
            continue;
        }
        }
        if (!ok) {
            qDebug() << "invalid property value" << p->Name << text;
            continue;
        }
        // A setter that rejects its value costs only that property; the rest is still read.
        try {
            p->Write(*Object, value);
        } catch (const std::exception& e) {
            qDebug() << "invalid property value" << p->Name << e.what();
        }
    }
    return true;
}

// Object must not be null, as its class name becomes the root element. The anonymised form is also
// marked as such in the document's comment.
void BuildObjectXmlDocument(TObject* Object, TXmlDocument& Document, bool Anonymize, bool IncludeBase64)
{
    Document.Clear();
    Document.HasDeclaration = true;
    Document.Version = QStringLiteral("1.0");
    Document.Encoding = QStringLiteral("UTF-8");
    Document.Readable = true;
    WoxValues header{ObjectXmlProgramHook ? ObjectXmlProgramHook() : QStringLiteral("woxvelto")};
    if (Anonymize)
        header << QStringLiteral("zanonimizowany");
    Document.Comments = QStringList{JoinScalarValues(header)};
    TXmlNode* root = Document.NewRoot(Object->ClassName());
    Document.DocTypeName = root->Name;
    TsdXmlObjectWriter writer;
    writer.Anonymize = Anonymize;
    writer.IncludeBase64 = IncludeBase64;
    writer.WriteObjectElement(root, Object, true);
    // Pruning has to wait until the whole tree is written, since containers are attached before
    // their content is known.
    removeEmptyElements(root);
}

// Reports a failure to the user itself and returns false, so callers need no message of their own.
bool SaveObjectXmlStream(TObject* Object, QIODevice& Stream, TObject* Parent, bool Anonymize, bool IncludeBase64)
{
    Q_UNUSED(Parent);
    // Declared outside the try block so that the message can tell how many nodes were built before
    // the failure.
    TXmlDocument doc;
    try {
        BuildObjectXmlDocument(Object, doc, Anonymize, IncludeBase64);
        // The whole document is turned into bytes before the first write, so a failure while
        // building it leaves the stream untouched.
        const QByteArray bytes = doc.SaveToBytes();
        if (Stream.write(bytes) != bytes.size())
            throw Exception(Stream.errorString());
        return true;
    } catch (const std::exception& e) {
        // The program's own exception carries its message as a QString; any other is decoded from
        // what() as UTF-8.
        const auto* ex = dynamic_cast<const Exception*>(&e);
        MsgBoxJoin({QStringLiteral("Nie udało się pobrać zawartości obiektu "), Object ? NazwaKlasyPolskaJesliZnana(*Object) : QString(),
                    QStringLiteral(" do XML!"), oxCrlf,
                    QStringLiteral("Być może obiekt jest za duży, aby wyeksportować go do XML."), oxCrlf,
                    QStringLiteral("Ilość rozpoznanych węzłów: "), doc.Root() ? doc.Root()->TreeNodeCount() : 0, oxCrlf,
                    QStringLiteral("Rozmiar strumienia: "), Stream.size(), oxCrlf,
                    ex ? ex->Message() : QString::fromUtf8(e.what())},
                   mkError, &e);
    }
    return false;
}

// Saves the full form, with base64 and without anonymising. QSaveFile writes beside the target and
// replaces it only on commit.
void SaveObjectXmlFile(TObject* Object, const QString& FileName, TObject* Parent)
{
    QSaveFile f(FileName);
    if (!f.open(QIODevice::WriteOnly))
        throw Exception(QStringLiteral("Nie można utworzyć pliku %1: %2").arg(FileName, f.errorString()));
    // the file keeps its last good version: an empty one in its place would lose it
    if (!SaveObjectXmlStream(Object, f, Parent, false, true)) {
        // SaveObjectXmlStream has already shown the message, so the caller gets just an abort.
        f.cancelWriting();
        throw EAbort();
    }
    if (!f.commit())
        throw Exception(QStringLiteral("Nie można zapisać pliku %1: %2").arg(FileName, f.errorString()));
}

// Writes into a node of the caller's document and renames it to the class. The object is not
// treated as a root, so the node gets no creation time or _znacznik. Empty elements the node held
// before are pruned as well.
void SaveObjectXmlNode(TObject* Object, TXmlNode* Node, TObject* Parent, bool Anonymize, bool IncludeBase64)
{
    Q_UNUSED(Parent);
    if (!Object || !Node)
        return;
    Node->Name = Object->ClassName();
    TsdXmlObjectWriter writer;
    writer.Anonymize = Anonymize;
    writer.IncludeBase64 = IncludeBase64;
    writer.WriteObjectElement(Node, Object, false);
    removeEmptyElements(Node);
}

// The two flags come in the opposite order to SaveObjectXmlStream; both are bool, so a swap would
// compile unnoticed.
QString ObjectToXmlString(TObject* Object, TObject* Parent, bool IncludeBase64, bool Anonymize)
{
    QBuffer buffer;
    try {
        buffer.open(QIODevice::WriteOnly);
        // The result is not needed: if building the document fails, the buffer stays empty and so
        // does the returned string.
        SaveObjectXmlStream(Object, buffer, Parent, Anonymize, IncludeBase64);
    } catch (const std::exception& e) {
        const auto* ex = dynamic_cast<const Exception*>(&e);
        MsgBoxJoin({QStringLiteral("Nie udało się pobrać zawartości obiektu "), Object ? NazwaKlasyPolskaJesliZnana(*Object) : QString(),
                    QStringLiteral(" do XML!"), oxCrlf, ex ? ex->Message() : QString::fromUtf8(e.what())},
                   mkError, &e);
        return QString();
    }
    return QString::fromUtf8(buffer.data());
}

// Both loaders below end here. A null node, such as the root of a document that has none, gives
// false and leaves the object unchanged.
bool LoadObjectXmlNode(TObject* Object, TXmlNode* Node, TObject* Parent)
{
    Q_UNUSED(Parent);
    TsdXmlObjectReader reader;
    return reader.ReadObjectElement(Node, Object);
}

// Reads from the stream's current position to its end, so the XML must be the last thing in it.
bool LoadObjectXmlStream(TObject* Object, QIODevice& Stream, TObject* Parent)
{
    TXmlDocument doc;
    doc.LoadFromBytes(Stream.readAll());
    return LoadObjectXmlNode(Object, doc.Root(), Parent);
}

bool LoadObjectXmlFile(TObject* Object, const QString& FileName, TObject* Parent)
{
    TXmlDocument doc;
    doc.LoadFromFile(FileName);
    return LoadObjectXmlNode(Object, doc.Root(), Parent);
}
