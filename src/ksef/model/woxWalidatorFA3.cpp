/*
 * Checks FA(3) invoice XML against the compiled schema and turns the findings into a result with
 * an error count, readable reasons and the faulty elements. Text goes through a limit check and a
 * parse before validation, while an invoice already bound to a tree is validated in place; both
 * paths meet in walidujDrzewoFA3. The schema is compiled at first need and shared through one
 * cache until another schema file is set. Callers ask WalidatorGotowy first, because the tree
 * check throws when there is no schema.
 */
#include "ksef/model/woxWalidatorFA3.h"

#include "core/woxBledyXML.h"
#include "core/woxDefs.h"
#include "core/woxJoin.h"
#include "core/woxKonwersje.h"
#include "core/woxOdmiana.h"
#include "core/woxStatus.h"
#include "core/woxXMLlib.h"
#include "ksef/model/ksefGraniceFA3.h"
#include "platform/MessageBoxes.h"
#include "shell/woxAplikacja.h"

#include <QDate>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSet>

#include <libxml/catalog.h>
#include <libxml/parser.h>
#include <libxml/xmlIO.h>
#include <libxml/xmlschemas.h>

#include <optional>
#include <utility>
#include <vector>

namespace {

const QString kNiePrzygotowany =
    QStringLiteral("Walidator faktur KSEF nie mógł być przygotowany poprawnie. Walidacja nie jest możliwa.");

// The compiled schema of the run: not built, ready, or failed (then it stays failed until the
// schema file is set again, so its message is shown once).
struct SchemaCache {
    // Also true after a failed build: built with a null schema means failed, not built means the
    // next caller compiles.
    bool built = false;
    xmlSchemaPtr schema = nullptr;
    // Empty stands for the program's own schema; drop() leaves it alone, so the choice outlives
    // the compiled schema.
    QString fileName;

    ~SchemaCache() { drop(); }
    void drop()
    {
        if (schema)
            xmlSchemaFree(schema);
        schema = nullptr;
        built = false;
    }
};

// Created at first use and destroyed at program exit, when the destructor frees the compiled
// schema.
SchemaCache& schemaCache()
{
    static SchemaCache cache;
    return cache;
}

// Empty when there is no schema folder, which buildCache then reports as a missing file.
QString ownSchemaFile()
{
    const QString folder = woxXML_SchemaFolder();
    return folder.isEmpty() ? QString() : folder + QStringLiteral("/fa3/schemat_FA(3)_v1-0E.xsd");
}

// libxml2 callback for schema compilation; ctx must be the QStringList that buildCache registers,
// and the text is taken now because the error record is only valid during the call.
void collectMessage(void* ctx, const xmlError* e)
{
    if (e && e->message)
        static_cast<QStringList*>(ctx)->append(OpisBleduXML(e));
}

QString fa3Ns() { return QString::fromLatin1(FA3Namespace); }

// Compiles the schema into the cache or tells the user why it could not. It runs at most once per
// chosen schema file, since schematyFA3 calls it only while built is false.
void buildCache()
{
    SchemaCache& cache = schemaCache();
    cache.built = true;
    PokazStatus(QStringLiteral("Tworzę walidator faktur KSEF"));
    // Imports resolve through the schema folder's catalog; an address no catalog maps is refused.
    xmlInitParser();
    // This loader is set for the whole process, so other libxml2 parsing in the program is also
    // kept off the network from here on.
    xmlSetExternalEntityLoader(xmlNoNetExternalEntityLoader);
    // A file that was set but does not exist is reported as missing; the program's own schema does
    // not step in for it.
    const QString file = cache.fileName.isEmpty() ? ownSchemaFile() : cache.fileName;
    QStringList errors;
    std::optional<TKlepsydra> klepsydra(std::in_place);   // compiling the schema and its imports takes a while
    if (file.isEmpty() || !QFileInfo::exists(file)) {
        errors << QStringLiteral("Brak pliku schematu %1.").arg(file);
    } else {
        // libxml2 keeps loaded catalogs for the whole process, even after the schema is dropped,
        // so each path is remembered here and loaded only once when schemas are switched back and
        // forth.
        static QSet<QString> catalogs;
        const QString catalog = QFileInfo(file).absoluteDir().filePath(QStringLiteral("catalog.xml"));
        if (QFileInfo::exists(catalog) && !catalogs.contains(catalog)) {
            catalogs.insert(catalog);
            xmlLoadCatalog(QFile::encodeName(catalog).constData());
        }
        const TBledyXML bledy;   // reports outside the schema parser's own channel stay off stderr
        xmlSchemaParserCtxtPtr pctx = xmlSchemaNewParserCtxt(QFile::encodeName(file).constData());
        xmlSchemaSetParserStructuredErrors(pctx, reinterpret_cast<xmlStructuredErrorFunc>(&collectMessage), &errors);
        // The compiled schema does not depend on the parser context, which can be freed right
        // after; from here the cache owns the schema.
        cache.schema = pctx ? xmlSchemaParse(pctx) : nullptr;
        xmlSchemaFreeParserCtxt(pctx);
        // A compilation that fails without reporting anything still gets a line, so the message
        // below names the file.
        if (!cache.schema && errors.isEmpty())
            errors << QStringLiteral("Nie można skompilować schematu %1.").arg(file);
    }
    klepsydra.reset();   // the message below waits for the user, not for the program
    if (cache.schema)
        return;
    // Nothing is fetched from the network here: the schemas travel with the program, so the
    // cause is the installation.
    WoxValues msg{QStringLiteral("Nie udało się utworzyć cache XSD, potrzebnego do walidacji faktur KSEF. "
                                 "Zapisanie faktury KSEF nie będzie możliwe."),
                  QStringLiteral("\r\n"),
                  QStringLiteral("Rozwiązanie schematów zależnych jest konieczne do prawidłowej współpracy KSEF."),
                  QStringLiteral("Pozostałe funkcje programu będą działać normalnie."), QStringLiteral("\r\n"),
                  QStringLiteral("Być może instalacja programu nie jest pełna.")};
    const QDate release(RokKompilacji, MiesiacKompilacji, DzienKompilacji);
    // The advice to update appears only from day 31 after the build date; on day 30 the comparison
    // is still false.
    if (DateTimeToQDate(Date()) > release.addDays(30))
        msg << QStringLiteral("\r\n")
            << QStringLiteral("Dodatkowo używasz wersji programu, która nie była jakiś czas aktualizowana.")
            << QStringLiteral("Pobierz bieżącą aktualizację, a jeśli problem będzie się powtarzał, skontaktuj się z naszą "
                              "pomocą techniczną.");
    msg << QStringLiteral("\r\n") << errors.join(QStringLiteral("\r\n"));
    MsgInfoJoin(msg);
}

// Null means the build failed. The pointer belongs to the cache and must not be kept across
// UstawSchematFA3, which frees it.
xmlSchemaPtr schematyFA3()
{
    SchemaCache& cache = schemaCache();
    if (!cache.built)
        buildCache();
    return cache.schema;
}

// One finding of a validation: the reason and where it is, as the location path that
// CzytelnaSciezka turns into a short one.
struct Finding {
    QString reason;
    QString xpath;
};

// Climbs from the element to the document root, writing each step as a name and namespace test. A
// null node, or one that is not an element, gives an empty path.
QString locationPath(xmlNodePtr n)
{
    QStringList steps;
    for (; n && n->type == XML_ELEMENT_NODE; n = n->parent) {
        const QString name = QString::fromUtf8(reinterpret_cast<const char*>(n->name));
        const QString ns = n->ns ? QString::fromUtf8(reinterpret_cast<const char*>(n->ns->href)) : QString();
        QString step = QStringLiteral("/*[local-name()=\"%1\" and namespace-uri()=\"%2\"]").arg(name, ns);
        // The document element has no siblings to tell apart, so only the steps below it carry a
        // position.
        if (n->parent && n->parent->type == XML_ELEMENT_NODE) {
            int pos = 1;
            // Counts the earlier siblings of the same name and namespace, starting from 1 as XPath
            // does: with two such elements before it, the step ends in [3].
            for (xmlNodePtr s = n->prev; s; s = s->prev)
                if (s->type == XML_ELEMENT_NODE && xmlStrEqual(s->name, n->name)
                    && (s->ns ? s->ns->href : nullptr) == (n->ns ? n->ns->href : nullptr))
                    ++pos;
            step += QStringLiteral("[%1]").arg(pos);
        }
        // The climb meets the innermost element first, so steps go in at the front to read from
        // the root down.
        steps.prepend(step);
    }
    return steps.join(QString());
}

// Validator callback; ctx is the findings vector of walidujDrzewoFA3. The path is built here,
// while the error and its node are at hand.
void collectFinding(void* ctx, const xmlError* e)
{
    if (!e || !e->message)
        return;
    auto* out = static_cast<std::vector<Finding>*>(ctx);
    out->push_back({OpisBleduXML(e), locationPath(static_cast<xmlNodePtr>(e->node))});
}

// The qualified names a reason quotes ('{namespace}Name'): the elements it concerns.
QStringList quotedNames(const QString& reason)
{
    // Only quoted text that opens with a brace matches, so quoted values in a reason are not taken
    // for element names.
    static const QRegularExpression re(QStringLiteral("'(\\{[^}']*\\}[^']*)'"));
    QStringList out;
    auto it = re.globalMatch(reason);
    while (it.hasNext())
        out << it.next().captured(1);
    return out;
}

// Shortens a reason for display: '{namespace}P_2' becomes 'P_2'. Names from other namespaces keep
// their prefix.
QString withoutNamespace(QString text)
{
    text.remove(QLatin1Char('{') + fa3Ns() + QLatin1Char('}'));
    return text;
}

} // namespace

// Not a mere query: the first call compiles the schema and, if that fails, shows the message to
// the user.
bool WalidatorGotowy() { return schematyFA3() != nullptr; }

// Frees the current schema at once, so it must not be called during a validation. The new file is
// compiled, and its faults reported, only at the next need; an empty name returns to the program's
// own schema.
void UstawSchematFA3(const QString& FileName)
{
    SchemaCache& cache = schemaCache();
    cache.drop();
    cache.fileName = FileName;
}

// Makes the same choice as buildCache, without checking that the file exists.
QString SchematFA3()
{
    const QString own = schemaCache().fileName;
    return own.isEmpty() ? ownSchemaFile() : own;
}

TwoxWalidatorFA3::TwoxWalidatorFA3() = default;

TwoxWalidatorFA3::~TwoxWalidatorFA3()
{
    if (doc_)
        xmlFreeDoc(static_cast<xmlDocPtr>(doc_));
}

// Text that does not look like XML leaves the result untouched. Otherwise a failure to load is
// recorded in the result, while a missing schema comes out of Waliduj as an exception.
void TwoxWalidatorFA3::WczytajIWaliduj(const QString& Text)
{
    if (!LooksLikeXml(Text))
        return;
    // The parser is told these bytes are UTF-8, which overrides whatever encoding the XML
    // declaration names; that fits, because the text was converted here.
    const QByteArray utf8 = Text.toUtf8();
    try {
        // Runs before parsing, so a refused document never reaches libxml2 and its reason is
        // recorded as a loading error.
        SprawdzGraniceFA3(utf8);
    } catch (const Exception& e) {
        wynik_.IloscBledow += 1;
        AddLineJoined(wynik_.Bledy, {QStringLiteral("Ładowanie XML"), e.Message()});
        return;
    }
    const TBledyXML bledy;   // the parser's reports come here, none to stderr
    xmlResetLastError();
    // The same safe options as the binding: no DTD, no entity expansion, no network.
    xmlDocPtr doc = xmlReadMemory(utf8.constData(), int(utf8.size()), nullptr, "UTF-8",
                                  XML_PARSE_NONET | XML_PARSE_NOWARNING | XML_PARSE_NOERROR);
    // A tree may exist even though the report collector flagged the parse; it is then dropped and
    // handled as a loading failure, not validated.
    if (doc && bledy.Obcieto()) {
        xmlFreeDoc(doc);
        doc = nullptr;
    }
    if (!doc) {
        const TRaportXML r = bledy.Przyczyna();
        wynik_.IloscBledow += 1;
        AddLineJoined(wynik_.Bledy, {QStringLiteral("Ładowanie XML"), r.Kod ? r.Kod : 1, QStringLiteral("linia %1:").arg(r.Linia), r.Opis});
        return;
    }
    // The object owns the tree from here and its destructor frees it.
    doc_ = doc;
    wynik_.Wczytany = true;
    Waliduj();
}

namespace {

// Checks one element and what is below it against the schema, in place: the document
// element through the whole-document check, any other through the one-element check.
void walidujDrzewoFA3(xmlDocPtr doc, xmlNodePtr node, TWynikWalidatorFA3& wynik)
{
    xmlSchemaPtr schema = schematyFA3();
    // Thrown outside the try below, so it reaches the caller, unlike validator failures, which end
    // up as text in the result.
    if (!schema)
        throw Exception(kNiePrzygotowany);
    std::vector<Finding> findings;
    try {
        xmlSchemaValidCtxtPtr vctx = xmlSchemaNewValidCtxt(schema);
        if (!vctx)
            throw Exception(QStringLiteral("brak pamięci na kontekst walidacji."));
        const TBledyXML bledy;   // reports outside the validator's own channel stay off stderr
        xmlSchemaSetValidStructuredErrors(vctx, reinterpret_cast<xmlStructuredErrorFunc>(&collectFinding), &findings);
        const int rc = node == xmlDocGetRootElement(doc) ? xmlSchemaValidateDoc(vctx, doc)
                                                         : xmlSchemaValidateOneElement(vctx, node);
        xmlSchemaFreeValidCtxt(vctx);
        // Zero means valid, a positive code means schema errors and a negative one an internal
        // failure. A positive code with no finding is treated as internal too, which guarantees
        // that front() below has an element.
        if (rc == 0) {
            wynik.Poprawny = true;
            return;
        }
        if (rc < 0 || findings.empty())
            throw Exception(QStringLiteral("błąd wewnętrzny walidatora (%1).").arg(rc));
    } catch (const Exception& e) {
        AddLineJoined(wynik.Bledy, {QStringLiteral("Błąd walidacji"), e.Message()});
        return;
    }
    // The first reason leads the text as a headline and comes again in the numbered list with its
    // location.
    AddLine(wynik.Bledy, findings.front().reason);
    wynik.IloscBledow += 1;
    int number = 0;
    for (const Finding& f : findings) {
        ++number;
        for (const QString& name : quotedNames(f.reason))
            if (name.contains(fa3Ns(), Qt::CaseInsensitive)) {
                // Strips the namespace and then the empty braces left behind: {namespace}P_2
                // becomes {}P_2, then P_2.
                QString rest = name;
                const int at = int(rest.indexOf(fa3Ns()));
                if (at >= 0)
                    rest.remove(at, fa3Ns().size());
                const int braces = rest.indexOf(QStringLiteral("{}"));
                if (braces >= 0)
                    rest.remove(braces, 2);
                AppendSep(wynik.BledneElementy, rest, QStringLiteral(", "));
            }
        wynik.IloscBledow += 1;
        AddLineJoined(wynik.Bledy, {QStringLiteral("problem"), number, QStringLiteral(" · "), TwoxWalidatorFA3::CzytelnaSciezka(f.xpath)});
        AddLine(wynik.Bledy, withoutNamespace(f.reason));
        AddLine(wynik.Bledy, QStringLiteral("-"));
    }
}

} // namespace

void TwoxWalidatorFA3::Waliduj()
{
    if (!wynik_.Wczytany || !doc_)
        return;
    auto* doc = static_cast<xmlDocPtr>(doc_);
    walidujDrzewoFA3(doc, xmlDocGetRootElement(doc), wynik_);
}

QString TwoxWalidatorFA3::CzytelnaSciezka(const QString& ErrorXPath)
{
    QString s = ErrorXPath;
    // The order matters: the quote and bracket pairs removed last only become adjacent once the
    // tests around the name are gone. A step for Fa shrinks to ["Fa"][1], then Fa"][1], then
    // Fa/[1].
    s.remove(QStringLiteral("/*"));
    s.remove(QStringLiteral("namespace-uri()=\"") + fa3Ns() + QLatin1Char('"'), Qt::CaseInsensitive);
    s.remove(QStringLiteral("local-name()="), Qt::CaseInsensitive);
    s.remove(QStringLiteral(" and "), Qt::CaseInsensitive);
    s.remove(QStringLiteral("[\""));
    s.replace(QStringLiteral("\"]"), QStringLiteral("/"));
    // A position closes its step too, so the next name does not run into it: Fa/[1]/P_2/[1].
    static const QRegularExpression glued(QStringLiteral("\\](?=[^/\\[,])"));
    s.replace(glued, QStringLiteral("]/"));
    QString out;
    AppendSep(out, s, QStringLiteral(", "));
    return out;
}

TWynikWalidatorFA3 TwoxWalidatorFA3::WalidujXML(const QString& Text)
{
    // Tested before the schema is asked for, so text that is not XML costs no compilation and
    // brings up no message.
    if (!LooksLikeXml(Text))
        return {};
    if (!WalidatorGotowy()) {
        TWynikWalidatorFA3 w;
        w.IloscBledow = 1;
        w.Bledy = kNiePrzygotowany;
        return w;
    }
    TwoxWalidatorFA3 v;
    v.WczytajIWaliduj(Text);
    return v.Wynik();
}

// Validates the bound tree without writing it out and parsing it again; the tree stays with the
// invoice. An unbound invoice, or a node outside a document, gives a default result.
TWynikWalidatorFA3 TwoxWalidatorFA3::WalidujFakture(const TXMLFaktura& Root)
{
    auto* node = static_cast<xmlNodePtr>(Root.Przypisany() ? Root.Wezel() : nullptr);
    if (!node || !node->doc)
        return {};
    TWynikWalidatorFA3 w;
    if (!WalidatorGotowy()) {
        w.IloscBledow = 1;
        w.Bledy = kNiePrzygotowany;
        return w;
    }
    // The tree already exists in memory, so the data counts as read and PokazWynik says so.
    w.Wczytany = true;
    walidujDrzewoFA3(node->doc, node, w);
    return w;
}

void TwoxWalidatorFA3::PokazWynik(const TWynikWalidatorFA3& Wynik)
{
    const QString crlf = QStringLiteral("\r\n");
    const QString read = Wynik.Wczytany ? QStringLiteral("Wczytałem dane.") : QString();
    platform::MessageRequest r;
    if (Wynik.Poprawny) {
        r.kind = platform::MessageKind::Information;
        r.text = JoinValues(QStringLiteral(" "), {QStringLiteral("Świetnie! Walidacja przeszła pomyślnie. XML jest zgodny ze schemą."),
                                                  crlf, read, crlf, QStringLiteral("Błędów:"), Wynik.IloscBledow});
        platform::showMessage(r);
        return;
    }
    WoxValues v{QStringLiteral("Walidacja XML nie powiodła się. Dane nie spełniają wymogów KSEF."), crlf, read, crlf,
                QStringLiteral("Stwierdzono"),
                PluralText(Wynik.IloscBledow, QStringLiteral("błąd"), QStringLiteral("błędy"), QStringLiteral("błędów")),
                crlf, Wynik.BledneElementy, crlf, QStringLiteral("Użyj opcji Informacje techniczne, aby zobaczyć szczegóły.")};
    // Looks through the whole error text, paths included, so a fault anywhere below Podmiot1
    // brings the hint, and both hints can appear together.
    if (Wynik.Bledy.contains(QStringLiteral("Podmiot1")))
        v << crlf << QStringLiteral("Podmiot1 to wystawca faktury. Trzeba poprawić dane użytkownika.");
    if (Wynik.Bledy.contains(QStringLiteral("Podmiot2")))
        v << crlf << QStringLiteral("Podmiot2 to kontrahent. Trzeba poprawić bazę kontrahentów.");
    r.kind = platform::MessageKind::Error;
    r.text = JoinValues(QStringLiteral(" "), v);
    r.details = Wynik.Bledy;
    // The hook gets failures only, and before the box is shown; the success branch has already
    // returned.
    if (MsgHook)
        MsgHook(r.text, nullptr, Wynik.Bledy);
    platform::showMessage(r);
}
