/*
 * Reads and writes XML trees by path, validates files against schemas and exports a party record
 * as XML. The free functions work on a TXmlDocument: matchesOf finds elements by path or bare
 * name, and XmlPathNode creates what is missing. TwoxXML wraps one document with a file name and a
 * count of writes, which decides whether Save and the destructor touch the file. DaneToXml builds
 * the party element from properties looked up by name at run time, so it also takes records that
 * lack some of them. Validation goes through XmlLibAvailable before the validator is called.
 */
#include "core/woxXML.h"

#include "core/woxBaseObject.h"
#include "core/woxDane.h"
#include "core/woxDaneTeksty.h"
#include "core/woxDaty.h"
#include "core/woxKwoty.h"
#include "core/woxDefs.h"
#include "core/woxKalendarz.h"
#include "core/woxLiczby.h"
#include "core/woxXMLlib.h"
#include "core/woxZnaki.h"

#include <QFileInfo>

// Optional: without the first hook ValidateXmlFile shows a plain message, without the second a
// fixed title is used, without the third the shipping block of a record that is not a TDane stays
// empty.
std::function<void(const QString&, bool, const QStringList&)> XmlValidatedHook;
std::function<QString()> XmlAppTitleHook;
std::function<QString(const TWoxBaseObject&)> DaneShippingLinesHook;

namespace {

// Set together by LoadXmlLib and read by XmlLibAvailable and XmlLibVersion to avoid loading twice.
bool xmlLoadTried = false;
bool xmlLibOk = false;
constexpr qint32 xmlLibMinVersion = 20220318;
const QString crlf = QStringLiteral("\r\n");

// Called before any use of Root(), which the path functions dereference without a further test.
void requireDocument(TXmlDocument* document)
{
    if (!document || !document->Root())
        throw Exception(QStringLiteral("Niezainicjowane parametry XML!"));
}

// A path with "/" as the root-based full path the elements are matched against.
QString normalisedPath(const TXmlDocument& document, const QString& path)
{
    const QString rootPath = QLatin1Char('/') + document.Root()->Name;
    if (path == rootPath || path.startsWith(rootPath + QLatin1Char('/')))
        return path;
    return rootPath + path;
}

// A path with a slash is compared with full paths; a bare name matches elements of that name at
// any depth. Both ignore case. With root WOX, "/a/" becomes "/WOX/a/" and then "/WOX/a", and "/"
// alone ends as "/WOX", the root itself. An element's position in the result follows Collect,
// which the index in XmlReadAll relies on.
QList<TXmlNode*> matchesOf(TXmlDocument& document, const QString& path)
{
    QList<TXmlNode*> all;
    document.Root()->Collect(all);
    QList<TXmlNode*> found;
    if (path.contains(QLatin1Char('/'))) {
        QString full = normalisedPath(document, path);
        if (full.size() > 1 && full.endsWith(QLatin1Char('/')))
            full.chop(1);
        for (TXmlNode* n : all)
            if (n->FullPath().compare(full, Qt::CaseInsensitive) == 0)
                found << n;
    } else {
        for (TXmlNode* n : all)
            if (n->Name.compare(path, Qt::CaseInsensitive) == 0)
                found << n;
    }
    return found;
}

// Lists path, depth and value of every match, so that the user can see which elements collide.
[[noreturn]] void ambiguous(const QList<TXmlNode*>& matches)
{
    QStringList lines;
    for (const TXmlNode* n : matches)
        lines << QStringLiteral("%1 #%2 %3=%4").arg(n->FullPath()).arg(n->Depth()).arg(n->Name, n->Value);
    throw Exception(QStringLiteral("Niejednoznaczne wskazanie gałęzi!") + crlf + lines.join(crlf));
}

// The name is checked before the node is made, so a rejected name leaves no element behind.
TXmlNode* newChecked(TXmlNode* parent, const QString& name)
{
    if (!IsValidXmlName(name))
        throw Exception(QStringLiteral("Nieprawidłowa nazwa elementu XML: \"%1\"").arg(name));
    return parent->NodeNew(name);
}

// Looks at direct children only and, unlike matchesOf, respects case. Among children of the same
// name the last one wins.
TXmlNode* lastChildNamed(TXmlNode* node, const QString& name)
{
    if (!node)
        return nullptr;
    TXmlNode* hit = nullptr;
    for (int i = 0; i < node->ElementCount(); ++i)
        if (node->Elements(i)->Name == name)
            hit = node->Elements(i);
    return hit;
}

} // namespace

// ---- Validation ----

bool LoadXmlLib(bool RaiseOnFail)
{
    xmlLoadTried = true;
    xmlLibOk = true;   // linked in
    if (RaiseOnFail && !xmlLibOk)
        MsgErrorAbortJoin({QStringLiteral("Składnik aplikacji obsługujący walidację XML nie został prawidłowo załadowany."),
                           crlf, QStringLiteral("Prawdopodobnie program nie został zainstalowany poprawnie.")});
    return xmlLibOk;
}

// Icon, title and version check run at most once, on the call that finds the library not yet
// loaded; later calls leave at the first test.
bool XmlLibAvailable(bool RaiseOnFail)
{
    if (xmlLibOk)
        return true;
    if (!xmlLoadTried)
        LoadXmlLib(RaiseOnFail);
    if (xmlLibOk) {
        woxXML_SetIcon(nullptr);
        woxXML_SetAppName(XmlAppTitleHook ? XmlAppTitleHook() : QStringLiteral("woxvelto"));
        if (RaiseOnFail) {
            const qint32 version = woxXML_Ver();
            if (version < xmlLibMinVersion)
                MsgErrorAbortJoin({QStringLiteral("Składnik aplikacji obsługujący walidację XML jest w wersji starszej, niż wymagana."),
                                   crlf, QStringLiteral("Znaleziona wersja:"), version, QStringLiteral("- potrzebna wersja"),
                                   xmlLibMinVersion, crlf,
                                   QStringLiteral("Prawdopodobnie program nie został zainstalowany poprawnie.")});
        }
        return true;
    }
    if (RaiseOnFail)
        MsgErrorAbortJoin({QStringLiteral("Składnik aplikacji obsługujący walidację XML nie jest dostępny."), crlf,
                           QStringLiteral("Prawdopodobnie program nie został zainstalowany poprawnie.")});
    return false;
}

// A missing file aborts before the validator is touched. The return value is the verdict whether
// or not Pokaz asks for a message.
bool ValidateXmlFile(const QString& FileName, bool Pokaz)
{
    if (!QFileInfo(FileName).isFile())
        MsgErrorAbortJoin({QStringLiteral("Walidacja nie jest możliwa. Plik nie jest dostępny."), crlf, FileName});
    XmlLibAvailable(true);
    // The findings are fetched from the validator after this call, so it has to run before
    // woxXML_LastFindings is read.
    const bool valid = woxXML_Waliduj(FileName);
    if (Pokaz) {
        if (XmlValidatedHook)
            XmlValidatedHook(FileName, valid, woxXML_LastFindings());
        else
            MsgInfo(WynikWalidacjiXmlText(FileName, valid, woxXML_LastFindings()));
    }
    return valid;
}

// At most ten findings are listed and the rest are counted: 13 findings give ten lines and "… i
// dalsze uwagi: 3.". Opis, when given, rewrites each listed finding; for a valid file the findings
// are left out.
QString WynikWalidacjiXmlText(const QString& FileName, bool valid, const QStringList& findings,
                              const std::function<QString(const QString&)>& Opis)
{
    constexpr int najwyzej = 10;
    QStringList linie{valid ? QStringLiteral("Plik jest zgodny ze schematem.") : QStringLiteral("Plik nie jest zgodny ze schematem."),
                      FileName};
    if (!valid && !findings.isEmpty()) {
        linie << QString();
        for (int i = 0; i < findings.size() && i < najwyzej; ++i)
            linie << (Opis ? Opis(findings.at(i)) : findings.at(i));
        if (findings.size() > najwyzej)
            linie << QStringLiteral("… i dalsze uwagi: %1.").arg(findings.size() - najwyzej);
    }
    return linie.join(crlf);
}

qint32 XmlLibVersion()
{
    if (!xmlLoadTried)
        LoadXmlLib(true);
    return xmlLibOk ? woxXML_Ver() : 0;
}

void AddXmlSchemaFolder(const QString& Folder) { woxXML_AddSchemaFolder(Folder); }

QStringList XmlValidationFindings() { return woxXML_LastFindings(); }

// ---- TwoxXML ----

TwoxXML::TwoxXML(const QString& FileName)
{
    // The empty document comes first, so there is a WOX root to write to even when no file name is
    // given or the file does not exist yet.
    makeEmpty();
    if (!FileName.isEmpty())
        Open(FileName);
}

TwoxXML::~TwoxXML()
{
    // Unsaved writes are saved here, so a caller may leave out Save, but then learns of a failure
    // from the message box alone.
    if (writes_ == 0)
        return;
    // A destructor must not throw: the failure is shown and the writes are lost.
    try {
        Save();
    } catch (const std::exception& e) {
        // Showing the message can itself throw; an exception leaving the destructor would end the
        // program, so this one is swallowed.
        try {
            const QString why = dynamic_cast<const Exception*>(&e) ? static_cast<const Exception&>(e).Message()
                                                                   : QString::fromUtf8(e.what());
            MsgBoxJoin({QStringLiteral("Nie udało się zapisać pliku XML."), fileName_, crlf, why}, mkError);
        } catch (...) {
        }
    } catch (...) {
    }
}

// Clear has to precede the settings and the new root. Resetting writes_ makes the fresh document
// count as unchanged.
void TwoxXML::makeEmpty()
{
    doc_.Clear();
    doc_.HasDeclaration = true;
    doc_.Version = QStringLiteral("1.0");
    doc_.Encoding = QStringLiteral("utf-8");
    doc_.Readable = true;
    doc_.NewRoot(QStringLiteral("WOX"));
    doc_.DocTypeName = QStringLiteral("WOX");
    writes_ = 0;
}

// A file that does not exist is no error: the first Save after a write creates it. When another
// file was open, its document and pending writes are dropped here, so call Save before switching.
// Without an earlier file name the document is kept, and values already written go into the new
// file.
void TwoxXML::Open(const QString& FileName)
{
    if (!fileName_.isEmpty())
        makeEmpty();
    fileName_ = FileName;
    if (QFileInfo(FileName).isFile()) {
        doc_.LoadFromFile(FileName);
        // Set again after loading, so that a file read with other settings is written back with a
        // declaration, in UTF-8 and indented readably.
        doc_.HasDeclaration = true;
        doc_.Encoding = QStringLiteral("utf-8");
        doc_.Readable = true;
    }
}

void TwoxXML::WriteValue(const QString& Path, const QString& Value)
{
    // Counted before the write, so a write that raises halfway still marks the document as
    // changed.
    ++writes_;
    XmlWriteByPath(&doc_, Path, Value);
}

// Strict reading: a path matching several elements raises an exception instead of returning the
// first value.
QString TwoxXML::ReadValue(const QString& Path) { return XmlReadByPath(&doc_, Path, true); }

void TwoxXML::Save()
{
    // A document that was just read is not rewritten, so its file keeps its content and time.
    if (writes_ == 0)
        return;
    if (fileName_.isEmpty())
        throw Exception(QStringLiteral("Nie można zapisać pliku XML. Nie podano ścieżki!"));
    // Replaces the document's comment list with the time of saving, so stamps do not pile up from
    // one save to the next.
    doc_.Comments = QStringList{DateTimeText(1, Now())};
    doc_.SaveToFile(fileName_);
    // Reached only after a successful save; if SaveToFile throws, the writes stay pending and the
    // destructor tries again.
    writes_ = 0;
}

// ---- Free functions ----

TXmlNode* XmlPathNode(TXmlDocument* Document, const QString& Path)
{
    requireDocument(Document);
    if (Path.isEmpty())
        throw Exception(QStringLiteral("Pusta ścieżka XML!"));
    if (!Path.startsWith(QLatin1Char('/')) && Path.contains(QLatin1Char('/')))
        throw Exception(QStringLiteral("Ścieżka XML musi zaczynać się od obiektu głównego (711.3) ") + Path);
    TXmlNode* node = Document->Root();
    if (!Path.contains(QLatin1Char('/')))
        return newChecked(node, Path);
    const QStringList steps = Path.mid(1).split(QLatin1Char('/'), Qt::SkipEmptyParts);
    for (const QString& step : steps) {
        TXmlNode* next = node->FindChild(step);
        node = next ? next : newChecked(node, step);
    }
    return node;
}

// One match is overwritten, none is created through XmlPathNode, several raise an exception, so a
// value cannot land in an arbitrary element. An empty path skips the search and is refused by
// XmlPathNode.
void XmlWriteByPath(TXmlDocument* Document, const QString& Path, const QString& Value)
{
    requireDocument(Document);
    if (!Path.startsWith(QLatin1Char('/')) && Path.contains(QLatin1Char('/')))
        throw Exception(QStringLiteral("Ścieżka XML musi zaczynać się od obiektu głównego (711.3) ") + Path);
    const QList<TXmlNode*> found = Path.isEmpty() ? QList<TXmlNode*>() : matchesOf(*Document, Path);
    if (found.size() > 1)
        ambiguous(found);
    TXmlNode* node = found.size() == 1 ? found.first() : XmlPathNode(Document, Path);
    node->Value = Value;
}

// A missing element and an empty one both give an empty text. When not strict, the first of
// several matches is taken.
QString XmlReadByPath(TXmlDocument* Document, const QString& Path, bool Strict)
{
    requireDocument(Document);
    if (Path.isEmpty())
        return QString();
    const QList<TXmlNode*> found = matchesOf(*Document, Path);
    if (Strict && found.size() > 1)
        ambiguous(found);
    return found.isEmpty() ? QString() : found.first()->Value;
}

// Index counts matches from 0, while -1 joins them all with CRLF. Empty values keep their line
// there, so line numbers still tell which match is meant. For values a, b, c, Index 1 gives b and
// Index 3 an empty text.
QString XmlReadAll(TXmlDocument* Document, const QString& Path, int Index, const QString& AttrName)
{
    requireDocument(Document);
    const QList<TXmlNode*> found = matchesOf(*Document, Path);
    auto valueOf = [&](TXmlNode* n) { return AttrName.isEmpty() ? n->Value : n->AttributeByName(AttrName); };
    if (Index == -1) {
        QStringList values;
        for (TXmlNode* n : found)
            values << valueOf(n);
        return values.join(crlf);
    }
    return Index >= 0 && Index < found.size() ? valueOf(found[Index]) : QString();
}

// Null means either no match or several; a caller that must tell them apart passes List and looks
// at its size.
TXmlNode* XmlFindSingle(TXmlDocument* Document, const QString& Path, QList<TXmlNode*>* List)
{
    requireDocument(Document);
    const QList<TXmlNode*> found = matchesOf(*Document, Path);
    if (List)
        *List = found;
    return found.size() == 1 ? found.first() : nullptr;
}

// A null Node, a missing child and an empty value all come back as an empty text, and the Bool,
// Money and Date readers below build on that.
QString XmlChildValue(TXmlNode* Node, const QString& Name, const QString& AttrName, bool Flag)
{
    TXmlNode* child = lastChildNamed(Node, Name);
    if (!child)
        return QString();
    const QString text = AttrName.isEmpty() ? child->Value : child->AttributeByName(AttrName);
    return Flag ? FixUtf8Polish(text, true) : text;
}

// Accepts "1" or "true" in any case, which covers the "True" DaneToXml writes; anything else, even
// with a stray space, is false.
bool XmlChildBool(TXmlNode* Node, const QString& Name, const QString& AttrName)
{
    const QString v = XmlChildValue(Node, Name, AttrName);
    return v == QLatin1String("1") || v.compare(QLatin1String("true"), Qt::CaseInsensitive) == 0;
}

Currency XmlChildMoney(TXmlNode* Node, const QString& Name, const QString& AttrName)
{
    return StrToMoneyDef(XmlChildValue(Node, Name, AttrName), Currency());
}

TDateTime XmlChildDate(TXmlNode* Node, const QString& Name, const QString& AttrName)
{
    return TextToDate(XmlChildValue(Node, Name, AttrName));
}

// ---- Party record ----

namespace {

// An unknown property or one without a getter gives an invalid QVariant, which converts to an
// empty text, 0 or false. A misspelt name therefore raises no error; its attribute is just
// missing.
QVariant danePropValue(const TWoxBaseObject& dane, const char* name)
{
    const TPropInfo* p = dane.ClassType().FindProperty(QString::fromLatin1(name));
    return p && p->HasGetter() ? p->Read(dane) : QVariant();
}

QString daneText(const TWoxBaseObject& dane, const char* name) { return danePropValue(dane, name).toString(); }

// (attribute, property) pairs written only when the text is not empty.
void daneAttrs(TXmlNode* node, const TWoxBaseObject& dane, std::initializer_list<std::pair<const char*, const char*>> pairs)
{
    for (const auto& [attr, prop] : pairs) {
        const QString v = daneText(dane, prop);
        if (!v.isEmpty())
            node->SetAttribute(QString::fromLatin1(attr), v);
    }
}

} // namespace

// Short limits the output to name, identifiers and the Handlowe section. The full form adds the
// section elements even when they end up empty, except Samochod and Dopisek, which appear only
// with a value. Property names on the right of the pairs must match the record's, while the names
// on the left form the exported format and may differ, such as Telefon2 for komorka. The new
// element is added to Node and returned.
TXmlNode* DaneToXml(TXmlNode* Node, TWoxBaseObject* Dane, const QString& Name, bool Short)
{
    if (!Node || !Dane)
        return nullptr;
    const TWoxBaseObject& d = *Dane;
    TXmlNode* e = newChecked(Node, Name);
    e->Value = daneText(d, "Nazwa");
    // A TDane supplies its GUID and address blocks directly; other records go through properties
    // and hooks.
    const auto* party = dynamic_cast<const TDane*>(Dane);
    if (party && !party->DaneGUID().isEmpty())
        e->SetAttribute(QStringLiteral("GUID"), party->DaneGUID());
    daneAttrs(e, d, {{"GUID", "DaneGUID"}, {"ID", "ID"}});
    if (!Short) {
        if (danePropValue(d, "OsobaFizyczna").toBool())
            e->SetAttribute(QStringLiteral("OsobaFizyczna"), QStringLiteral("True"));
        TXmlNode* osoba = e->NodeNew(QStringLiteral("Osoba"));
        daneAttrs(osoba, d, {{"Zwrot", "zwrot"}, {"Imie", "Imie"}, {"Nazwisko", "Nazwisko"}, {"Pesel", "PESEL"},
                             {"Paszport", "Paszport"}, {"Dowod", "Dowod"}, {"DowodWystawca", "DowodWystawca"},
                             {"DowodDataWystawienia", "DowodDataW"}, {"PrawoJazdy", "Prawko"},
                             {"PrawoJazdyKategoria", "PrawkoKategoria"}, {"PrawoJazdyDataWaznosci", "PrawkoDataWaznosci"}});
        // 0 stands for no birth date and is not written.
        const double born = danePropValue(d, "DataUrodzenia").toDouble();
        if (born != 0)
            osoba->SetAttribute(QStringLiteral("DataUrodzenia"), DateTimeText(0, born));
        daneAttrs(e->NodeNew(QStringLiteral("Firma")), d,
                  {{"Nazwa", "Firma"}, {"Dzial", "Dzial"}, {"NIP", "NIP"}, {"Regon", "Regon"}, {"BDO", "BDO"},
                   {"KRS", "KRS"}, {"PKD", "PKD"}, {"GTU", "GTU"}});
        if (const QString car = daneText(d, "Samochod"); !car.isEmpty())
            e->NodeNew(QStringLiteral("Samochod"))->Value = car;
        if (const QString note = daneText(d, "DopisekAdresu"); !note.isEmpty())
            e->NodeNew(QStringLiteral("Dopisek"))->Value = note;
        TXmlNode* adres = e->NodeNew(QStringLiteral("Adres"));
        const QString mainBlock = party ? AdresWLiniach(*party, 0) : DaneAddressLinesHook ? DaneAddressLinesHook(d) : QString();
        adres->Value = mainBlock;
        daneAttrs(adres, d, {{"Adres", "Adres"}, {"Ulica", "Ulica"}, {"NrDomu", "NrDomu"}, {"NrLokalu", "NrLokalu"},
                             {"Poczta", "Poczta"}, {"Kod", "Kod"}, {"Miasto", "Miasto"}, {"Teryt", "Teryt"},
                             {"Gmina", "Gmina"}, {"Powiat", "Powiat"}, {"Wojewodztwo", "Wojewodztwo"}, {"Kraj", "Kraj"}});
        TXmlNode* wysylka = e->NodeNew(QStringLiteral("Wysylka"));
        daneAttrs(wysylka, d, {{"OdbiorcaWysylki", "InnyOdbiorca"}, {"AdresWysylki", "AdresWysylki"},
                               {"KodWysylki", "KodWysylki"}, {"MiastoWysylki", "MiastoWysylki"}, {"KrajWysylki", "KrajWysylki"}});
        const QString shipBlock = party ? AdresWLiniach(*party, 1) : DaneShippingLinesHook ? DaneShippingLinesHook(d) : QString();
        // The shipping block is written only if it differs from the main address, so a reader
        // finding no text here should fall back on Adres.
        if (shipBlock != mainBlock)
            wysylka->Value = shipBlock;
        daneAttrs(e->NodeNew(QStringLiteral("UrzadSkarbowy")), d,
                  {{"PIT", "UrzadSkarbowy_PIT"}, {"VAT", "UrzadSkarbowy_VAT"}, {"MiejsceDzialalnosci", "MiejsceDzialalnosci"},
                   {"RodzajDzialalnosci", "RodzajDzialalnosci"}, {"KontaktDlaUrzedu", "KontaktDlaUrzedu"},
                   {"EmailDlaUrzedu", "EmailDlaUrzedu"}, {"Pelnomocnik", "Pelnomocnik"},
                   {"KodUrzedu_PIT", "KodUrzedu_PIT"}, {"KodUrzedu_VAT", "KodUrzedu_VAT"}});
        daneAttrs(e->NodeNew(QStringLiteral("Bank")), d,
                  {{"Konto", "Konto"}, {"DrugieKonto", "DrugieKonto"}, {"TrzecieKonto", "TrzecieKonto"}, {"SWIFT", "SWIFT"}});
        daneAttrs(e->NodeNew(QStringLiteral("Kontakt")), d,
                  {{"Email", "email"}, {"WWW", "www"}, {"Telefon", "telefon"}, {"Telefon2", "komorka"}, {"Telefon3", "faks"}});
    }
    TXmlNode* h = e->NodeNew(QStringLiteral("Handlowe"));
    daneAttrs(h, d, {{"KontoDoWplat", "InneKontoDoWplat"}, {"Handlowiec", "Handlowiec"}, {"Grupa", "Grupa"}});
    const QVariant rabat = danePropValue(d, "Rabat");
    // The validity test comes before the conversion because a record may lack Rabat. A zero
    // discount is left out, as is a zero payment term below.
    if (rabat.isValid() && !rabat.value<Currency>().isZero())
        h->SetAttribute(QStringLiteral("Rabat"), NumberText(2, false, QChar(), rabat.value<Currency>().toDouble()));
    if (const int term = danePropValue(d, "TerminPlatnosci").toInt(); term != 0)
        h->SetAttribute(QStringLiteral("TerminPlatnosci"), QString::number(term));
    // A flag is written only when set, so a missing attribute reads as false.
    for (const char* flag : {"Cena2", "Cena3", "Przelew", "Gotowka"})
        if (danePropValue(d, flag).toBool())
            h->SetAttribute(QString::fromLatin1(flag), QStringLiteral("True"));
    return e;
}

// holder serves as the parent that DaneToXml requires; since only the returned element is
// serialised, no "xml" element shows up in the text. A null Dane gives an empty text.
QString DaneXmlText(TWoxBaseObject* Dane)
{
    // The party element itself is the document: no declaration, written compactly.
    TXmlNode holder(QStringLiteral("xml"));
    TXmlNode* dane = DaneToXml(&holder, Dane, QStringLiteral("Dane"), false);
    return dane ? QString::fromUtf8(XmlElementText(*dane, false)) : QString();
}
