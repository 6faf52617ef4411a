#include "core/woxXMLlib.h"

#include "core/woxBledyXML.h"
#include "core/woxGraniceXML.h"
#include "core/woxXmlDoc.h"
#include "platform/Folders.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QSet>
#include <libxml/catalog.h>
#include <libxml/parser.h>
#include <libxml/xmlIO.h>
#include <libxml/xmlschemas.h>

#include <memory>

namespace {

QStringList schemaFolders;
QSet<QString> catalogsLoaded;
QStringList lastFindings;
QString appName;

struct SchemaFile {
    QString path;
    QString targetNamespace;
    QStringList globalElements;
};

void initLibxmlOnce()
{
    static bool done = false;
    if (done)
        return;
    done = true;
    xmlInitParser();
    // Every external resource (schema imports, DTDs) goes through the catalogs; a network
    // address that no catalog maps is refused.
    xmlSetExternalEntityLoader(xmlNoNetExternalEntityLoader);
}

// libxml2 2.12 made the error argument const: the handler takes whatever this version's
// callback type passes, so it is called through its own type, never through a cast.
template <class F>
struct ErrorArgOf;
template <class R, class C, class E>
struct ErrorArgOf<R (*)(C, E)> {
    using type = E;
};

void collectFinding(void* ctx, ErrorArgOf<xmlStructuredErrorFunc>::type e)
{
    auto* out = static_cast<QStringList*>(ctx);
    if (!e || !e->message)
        return;
    const QString msg = OpisBleduXML(e);
    out->append(e->line > 0 ? QStringLiteral("linia %1: %2").arg(e->line).arg(msg) : msg);
}

// The target namespace and the global elements of a schema file (a cheap look at its root).
bool readSchemaHead(const QString& path, SchemaFile& out)
{
    QByteArray data;
    QString why;
    if (!CzytajPlikXML(path, data, why) || !PrzekroczoneGraniceXML(data).isEmpty())
        return false;
    xmlDocPtr doc = xmlReadMemory(data.constData(), int(data.size()), nullptr, nullptr, SafeXmlParseOptions());
    if (!doc)
        return false;
    xmlNodePtr root = xmlDocGetRootElement(doc);
    bool ok = root && xmlStrcmp(root->name, BAD_CAST "schema") == 0;
    if (ok) {
        out.path = path;
        xmlChar* ns = xmlGetProp(root, BAD_CAST "targetNamespace");
        out.targetNamespace = ns ? QString::fromUtf8(reinterpret_cast<const char*>(ns)) : QString();
        xmlFree(ns);
        for (xmlNodePtr c = root->children; c; c = c->next) {
            if (c->type != XML_ELEMENT_NODE || xmlStrcmp(c->name, BAD_CAST "element") != 0)
                continue;
            xmlChar* name = xmlGetProp(c, BAD_CAST "name");
            if (name)
                out.globalElements << QString::fromUtf8(reinterpret_cast<const char*>(name));
            xmlFree(name);
        }
    }
    xmlFreeDoc(doc);
    return ok;
}

// Writes a file only when its bytes differ, so that a second program start (or a second process)
// finds the folder ready and a newer program replaces what an older one left.
bool writeIfChanged(const QString& path, const QByteArray& data)
{
    QFile old(path);
    if (old.open(QIODevice::ReadOnly) && old.size() == data.size() && old.readAll() == data)
        return true;
    old.close();
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile out(path + QStringLiteral(".tmp"));
    if (!out.open(QIODevice::WriteOnly) || out.write(data) != data.size() || !out.flush())
        return false;
    out.close();
    QFile::remove(path);
    return QFile::rename(out.fileName(), path);
}

} // namespace

QString woxXML_SchemaFolder()
{
    static QString folder;
    if (!folder.isEmpty())
        return folder;
    // libxml2 resolves imports and catalogs on real files, so the compiled-in schemas are unpacked
    // into the cache folder once per process.
    const QString target = platform::Folders::cacheFolder() + QStringLiteral("/schemas");
    bool ok = true;
    QDirIterator it(QStringLiteral(":/schemas"), QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString res = it.next();
        QFile in(res);
        if (!in.open(QIODevice::ReadOnly) || !writeIfChanged(target + res.mid(9), in.readAll()))
            ok = false;
    }
    if (ok)
        folder = target;
    return ok ? target : QString();
}

namespace {

// The registered folders first, the program's own schemas last.
QStringList searchedFolders()
{
    QStringList all = schemaFolders;
    const QString own = woxXML_SchemaFolder();
    if (!own.isEmpty() && !all.contains(own))
        all.append(own);
    return all;
}

// The schema declaring this root element in this namespace, with the folder it was found in.
bool findSchema(const QString& ns, const QString& localName, QString& schemaPath, QString& folder)
{
    for (const QString& base : searchedFolders()) {
        QDirIterator it(base, {QStringLiteral("*.xsd")}, QDir::Files, QDirIterator::Subdirectories);
        QStringList files;
        while (it.hasNext())
            files << it.next();
        files.sort();
        for (const QString& file : files) {
            SchemaFile head;
            if (readSchemaHead(file, head) && head.targetNamespace == ns && head.globalElements.contains(localName)) {
                schemaPath = file;
                folder = base;
                return true;
            }
        }
    }
    return false;
}

// Catalogs from the schema's folder up to the registered folder.
void loadCatalogsFor(const QString& schemaPath, const QString& base)
{
    QDir dir = QFileInfo(schemaPath).absoluteDir();
    const QString top = QDir(base).absolutePath();
    while (true) {
        const QString catalog = dir.filePath(QStringLiteral("catalog.xml"));
        if (QFileInfo::exists(catalog) && !catalogsLoaded.contains(catalog)) {
            catalogsLoaded.insert(catalog);
            xmlLoadCatalog(QFile::encodeName(catalog).constData());
        }
        if (dir.absolutePath() == top || !dir.cdUp() || !dir.absolutePath().startsWith(top))
            break;
    }
}

struct DocFree {
    void operator()(xmlDoc* d) const { xmlFreeDoc(d); }
};
struct SchemaFree {
    void operator()(xmlSchema* s) const { xmlSchemaFree(s); }
};

} // namespace

void woxXML_AddSchemaFolder(const QString& Folder)
{
    const QString abs = QDir(Folder).absolutePath();
    if (!schemaFolders.contains(abs))
        schemaFolders.append(abs);
}

QStringList woxXML_LastFindings() { return lastFindings; }

qint32 woxXML_Ver() { return XmlLibBuildVersion; }

void woxXML_SetIcon(const void*) {}

void woxXML_SetAppName(const QString& Name) { appName = Name; }

bool woxXML_Waliduj(const QString& FileName)
{
    initLibxmlOnce();
    lastFindings.clear();
    QByteArray data;
    QString why;
    if (!CzytajPlikXML(FileName, data, why)) {
        lastFindings << why;
        return false;
    }
    if (const QString over = PrzekroczoneGraniceXML(data); !over.isEmpty()) {
        lastFindings << over;
        return false;
    }
    const TBledyXML bledy;   // reports outside the checker's own channels stay off stderr
    xmlResetLastError();
    std::unique_ptr<xmlDoc, DocFree> doc(
        xmlReadMemory(data.constData(), int(data.size()), QFile::encodeName(FileName).constData(), nullptr,
                      SafeXmlParseOptions()));
    if (bledy.Obcieto())
        doc.reset();
    if (!doc) {
        const TRaportXML r = bledy.Przyczyna();
        lastFindings << QStringLiteral("linia %1: plik nie jest poprawnym XML: %2").arg(r.Linia).arg(r.Opis);
        return false;
    }
    xmlNodePtr root = xmlDocGetRootElement(doc.get());
    const QString ns = root && root->ns ? QString::fromUtf8(reinterpret_cast<const char*>(root->ns->href)) : QString();
    const QString local = root ? QString::fromUtf8(reinterpret_cast<const char*>(root->name)) : QString();
    QString schemaPath, folder;
    if (!findSchema(ns, local, schemaPath, folder)) {
        lastFindings << QStringLiteral("Nie znaleziono schematu dla elementu %1 w przestrzeni nazw \"%2\".").arg(local, ns);
        return false;
    }
    loadCatalogsFor(schemaPath, folder);

    xmlSchemaParserCtxtPtr pctx = xmlSchemaNewParserCtxt(QFile::encodeName(schemaPath).constData());
    xmlSchemaSetParserStructuredErrors(pctx, &collectFinding, &lastFindings);
    std::unique_ptr<xmlSchema, SchemaFree> schema(xmlSchemaParse(pctx));
    xmlSchemaFreeParserCtxt(pctx);
    if (!schema) {
        lastFindings.prepend(QStringLiteral("Nie można wczytać schematu %1.").arg(schemaPath));
        return false;
    }
    xmlSchemaValidCtxtPtr vctx = xmlSchemaNewValidCtxt(schema.get());
    xmlSchemaSetValidStructuredErrors(vctx, &collectFinding, &lastFindings);
    const int rc = xmlSchemaValidateDoc(vctx, doc.get());
    xmlSchemaFreeValidCtxt(vctx);
    return rc == 0;
}
