/*
 * Applies XSLT style sheets to invoice XML through a table of libxslt functions and stamps the
 * resulting HTML. Building a TTransformata prepares the library once, then parses the sheet and
 * keeps it; transformujSam runs it on one invoice, and TTransformataKSEF fills the placeholders
 * left in the page from the record it keeps. The loader, default security preferences and
 * catalogue are set for the whole process, while Reports takes over libxslt's error handler only
 * for its own lifetime. A sheet that cannot be read is raised as an error; a failed transformation
 * becomes the text of the page.
 */
#include "ksef/exchange/ksefTransformata.h"

#include "core/woxBledyXML.h"
#include "core/woxDefs.h"
#include "core/woxFileInfo.h"
#include "core/woxJoin.h"
#include "core/woxObject.h"
#include "core/woxStatus.h"
#include "core/woxTypes.h"
#include "core/woxXMLlib.h"
#include "core/woxXmlDoc.h"
#include "ksef/exchange/ksefBibliotekaXslt.h"
#include "shell/woxAplikacja.h"

#include <QFile>
#include <QFileInfo>
#include <QSet>

#include <cstdarg>
#include <cstdio>

#include <libxml/catalog.h>
#include <libxml/parser.h>
#include <libxml/uri.h>

namespace {

const QString kCrlf = QStringLiteral("\r\n");

// The parse of style sheets, their imports and the documents they ask for: CDATA as text, no
// DTD, no entities expanded, no network.
int parseOptions() { return SafeXmlParseOptions() | XML_PARSE_NOCDATA | XML_PARSE_NONET; }

bool isNetwork(const char* uri)
{
    const QByteArray u = QByteArray(uri).toLower();
    return u.startsWith("http:") || u.startsWith("https:") || u.startsWith("ftp:");
}

// A network address only through the catalogue; nothing else leaves the machine.
QByteArray resolve(const xmlChar* uri)
{
    const char* u = reinterpret_cast<const char*>(uri);
    if (!u)
        return {};
    if (!isNetwork(u))
        return QByteArray(u);
    // The address is looked up as a URI entry, then as a system identifier. The answer is
    // allocated by libxml2, hence the copy and the xmlFree.
    xmlChar* r = xmlCatalogResolveURI(uri);
    if (!r)
        r = xmlCatalogResolveSystem(uri);
    if (!r)
        return {};
    QByteArray out(reinterpret_cast<const char*>(r));
    xmlFree(r);
    // An entry that leads to another network address counts as no answer. To both callers an empty
    // result means refused.
    return isNetwork(out.constData()) ? QByteArray() : out;
}

// libxslt calls this for imported and included sheets and for document(). The kind of request
// makes no difference here, and the returned tree belongs to libxslt.
xmlDocPtr loader(const xmlChar* uri, xmlDictPtr dict, int, void* ctxt, xsltLoadType type)
{
    const QByteArray target = resolve(uri);
    if (target.isEmpty())
        return nullptr;   // a code list nobody ships: the sheet gets an empty node set
    xmlParserCtxtPtr p = xmlNewParserCtxt();
    if (!p)
        return nullptr;
    if (dict) {
        // The names of the new tree must live in the dictionary libxslt passes in. The context's
        // own one is released first, and the extra reference is the one xmlFreeParserCtxt gives
        // back.
        if (p->dict)
            xmlDictFree(p->dict);
        p->dict = dict;
        xmlDictReference(dict);
    }
    (void)ctxt;
    (void)type;
    xmlDocPtr doc = xmlCtxtReadFile(p, target.constData(), nullptr, parseOptions());
    xmlFreeParserCtxt(p);
    return doc;
}

// Answers 1 to allow and 0 to forbid. It asks the same resolve() as the loader, so the permission
// and the actual loading agree.
int allowCatalogued(xsltSecurityPrefsPtr, xsltTransformContextPtr, const char* value)
{
    return resolve(reinterpret_cast<const xmlChar*>(value)).isEmpty() ? 0 : 1;
}

// The library's functions; without it the user is told which package to install.
const FunkcjeXslt& xslt()
{
    QString blad;
    const FunkcjeXslt* x = BibliotekaXslt(&blad);
    if (!x)
        MsgErrorAbort(blad);
    // The dereference relies on MsgErrorAbort not returning.
    return *x;
}

xsltSecurityPrefsPtr securityPrefs()
{
    // Built on the first call and kept for the life of the process. If xslt() raises, the static
    // stays uninitialised and the next call tries again.
    static xsltSecurityPrefsPtr prefs = [] {
        const FunkcjeXslt& x = xslt();
        xsltSecurityPrefsPtr p = x.xsltNewSecurityPrefs();
        x.xsltSetSecurityPrefs(p, XSLT_SECPREF_WRITE_FILE, x.xsltSecurityForbid);
        x.xsltSetSecurityPrefs(p, XSLT_SECPREF_CREATE_DIRECTORY, x.xsltSecurityForbid);
        x.xsltSetSecurityPrefs(p, XSLT_SECPREF_WRITE_NETWORK, x.xsltSecurityForbid);
        x.xsltSetSecurityPrefs(p, XSLT_SECPREF_READ_NETWORK, allowCatalogued);
        return p;
    }();
    return prefs;
}

void prepareLibxslt()
{
    static bool done = false;
    if (done)
        return;
    const FunkcjeXslt& x = xslt();
    // Set only after xslt() has succeeded, so a missing library is looked for again next time.
    // Everything below then runs once.
    done = true;
    xmlInitParser();
    x.xsltSetLoaderFunc(loader);
    x.xsltSetDefaultSecurityPrefs(securityPrefs());
    const QString folder = woxXML_SchemaFolder();
    if (!folder.isEmpty()) {
        const QString catalog = folder + QStringLiteral("/fa3/catalog.xml");
        if (QFileInfo::exists(catalog))
            xmlLoadCatalog(QFile::encodeName(catalog).constData());
    }
}

// libxslt's reports of one parse or run, gathered for the page instead of stderr; libxml2's
// go to the program's XML report catcher.
struct Reports {
    // The order of the members matters: x comes first because the saved handler and its context
    // are read through it, and both are saved before the constructor's body installs add(). The
    // library holds a pointer to this object, so it must stay in place, and nested objects must
    // end in reverse order for the right handler to come back.
    const FunkcjeXslt& x = xslt();
    TBledyXML xml;
    QStringList lines;
    xmlGenericErrorFunc previous = *x.xsltGenericError;
    void* previousCtx = *x.xsltGenericErrorContext;
    Reports() { x.xsltSetGenericErrorFunc(this, &Reports::add); }
    ~Reports() { x.xsltSetGenericErrorFunc(previousCtx, previous); }
    // A printf-style callback. A message is cut to the 1023 bytes the buffer holds besides its
    // terminator, blank ones are skipped, and after 20 lines the rest is dropped.
    static void add(void* ctx, const char* msg, ...)
    {
        auto* self = static_cast<Reports*>(ctx);
        va_list ap;
        va_start(ap, msg);
        char buf[1024];
        vsnprintf(buf, sizeof buf, msg, ap);
        va_end(ap);
        const QString s = QString::fromUtf8(buf).trimmed();
        if (!s.isEmpty() && self->lines.size() < 20)
            self->lines << s;
    }
    QString text() const { return (lines + xml.Opisy()).join(QLatin1Char('\n')); }
    bool empty() const { return lines.isEmpty() && xml.Opisy().isEmpty(); }
};

QString esc(const QString& s) { return s.toHtmlEscaped(); }

QString link(const QString& href, const QString& text)
{
    // Both values go into one arg() call, which fills the places in a single pass. With two
    // chained calls, the "%2" of a "%2F" in the address would be taken for the second place.
    return QStringLiteral("<a href=\"%1\">%2</a>").arg(esc(href), esc(text));
}

QString replaceFirst(QString page, const QString& what, const QString& with)
{
    // Only the first occurrence is replaced; a page without the placeholder comes back unchanged.
    const qsizetype at = page.indexOf(what);
    if (at >= 0)
        page.replace(at, what.size(), with);
    return page;
}

struct Shared {
    std::unique_ptr<TTransformataKSEF> nowa, stara, rzadowa;
};
Shared& shared()
{
    static Shared s;
    return s;
}

template <typename T>
TTransformataKSEF* sharedOne(std::unique_ptr<TTransformataKSEF>& slot, const QString& file)
{
    // The slot is filled only when the constructor succeeds. It remains the owner: the returned
    // pointer is good until ZwolnijTransformaty().
    if (!slot)
        slot = std::make_unique<T>(PlikTransformaty(file));
    return slot.get();
}

} // namespace

QString PlikTransformaty(const QString& NazwaPliku)
{
    const QString own = ProgramFolder() + QStringLiteral("ksef/") + NazwaPliku;
    if (QFileInfo::exists(own))
        return own;
    if (NazwaPliku == PlikTransformatyRzadowej) {
        // The official sheet imports its shared templates by address: a real file, read
        // through the catalogue of the unpacked schemas.
        const QString folder = woxXML_SchemaFolder();
        // No copy in the resources is tried for this sheet. Without the unpacked schemas the path
        // returned does not exist, and the constructor of TTransformata reports it.
        const QString file = folder.isEmpty() ? QString() : folder + QStringLiteral("/fa3/styl/styl.xsl");
        return QFileInfo::exists(file) ? file : own;
    }
    const QString shipped = QStringLiteral(":/ksef/xsl/") + NazwaPliku;
    return QFileInfo::exists(shipped) ? shipped : own;
}

TTransformata::TTransformata(const QString& PlikXSL) : plik_(PlikXSL)
{
    if (PlikXSL.isEmpty() || !QFileInfo::exists(PlikXSL))
        MsgErrorAbortJoin({QStringLiteral("Nie znalazłem pliku transformaty."), kCrlf, PlikXSL, kCrlf,
                           QStringLiteral("Pobierz kolejną aktualizację.")});
    PokazStatus(QStringLiteral("Przygotowuję transformatę do wizualizacji faktury KSEF"));
    // Must come before the parse below: the sheet's imports are already fetched through the loader
    // and the catalogue set up here.
    prepareLibxslt();
    // Read through Qt, since libxml2 cannot open a ":/" resource path.
    QFile f(PlikXSL);
    QByteArray bytes;
    if (f.open(QIODevice::ReadOnly))
        bytes = f.readAll();
    Reports reports;
    // A sheet from the resources has no file of its own: its base is the program's "ksef/" folder.
    const QByteArray base = PlikXSL.startsWith(QLatin1Char(':'))
                                ? QFile::encodeName(ProgramFolder() + QStringLiteral("ksef/") + QFileInfo(PlikXSL).fileName())
                                : QFile::encodeName(PlikXSL);
    // An unreadable file and an empty one both leave no bytes and end in the error below. The base
    // only names the place relative imports are resolved against: for
    // ":/ksef/xsl/styl-fa3-wox.xsl" it is "ksef/styl-fa3-wox.xsl" in the program's folder.
    xmlDocPtr doc = bytes.isEmpty() ? nullptr
                                    : xmlReadMemory(bytes.constData(), int(bytes.size()), base.constData(), nullptr, parseOptions());
    xsltStylesheetPtr style = doc ? reports.x.xsltParseStylesheetDoc(doc) : nullptr;
    // A parsed sheet owns its document and frees it with itself; after a failed parse the document
    // is still ours to free.
    if (!style) {
        if (doc)
            xmlFreeDoc(doc);
        MsgErrorAbortJoin({QStringLiteral("Nie udało się odczytać pliku transformaty."), kCrlf, PlikXSL, kCrlf,
                           QStringLiteral("Pobierz kolejną aktualizację."), reports.empty() ? QString() : kCrlf,
                           reports.text()});
    }
    styl_ = style;
}

TTransformata::~TTransformata()
{
    if (styl_)
        xslt().xsltFreeStylesheet(static_cast<xsltStylesheetPtr>(styl_));
}

// Gives plain text, which the callers escape. The first state that applies wins, so a deleted
// document is called deleted even if it also has no store; a stored, undeleted one adds no state.
QString TTransformata::OpisWizualizacji(const TNumerDataLinkKSEF& Rec)
{
    QString stan;
    if (!Rec.Dokument)
        stan = QStringLiteral("- bez dokumentu");
    else if (Rec.Dokument->GetUsuniety())
        stan = QStringLiteral("dokument usunięty");
    else if (Rec.Dokument->HasNoStore())
        stan = QStringLiteral("nowy dokument");
    QString znak;
    if (TWoxApplication* app = WoxApplication(); app && !app->NazwaProgramu().isEmpty())
        znak = QStringLiteral("(%1 # %2)").arg(app->NazwaProgramu()).arg(NumerKompilacji);
    return JoinScalarValues({QStringLiteral("wizualizacja z"),
                             DateTimeToQDateTime(Now()).toString(QStringLiteral("dd-MM-yyyy hh:mm")), znak, stan});
}

// Everything that can fail while the page is made is thrown as an exception and turned into the
// page's text at the end. Callers therefore cannot tell failure from success by the result.
QString TTransformata::transformujSam(const TXMLFaktura& Faktura, const TNumerDataLinkKSEF& Rec)
{
    Reports reports;
    const FunkcjeXslt& x = reports.x;
    QString page;
    try {
        if (!Faktura.Przypisany())
            throw Exception(QStringLiteral("Brak faktury."));
        const QByteArray xml = Faktura.Xml();
        xmlDocPtr doc = xmlReadMemory(xml.constData(), int(xml.size()), "faktura.xml", nullptr, parseOptions());
        if (!doc)
            throw Exception(reports.text());
        // The context is made by hand so that the preferences can be set before the run and its
        // state read after it.
        xsltTransformContextPtr ctxt = x.xsltNewTransformContext(static_cast<xsltStylesheetPtr>(styl_), doc);
        x.xsltSetCtxtSecurityPrefs(securityPrefs(), ctxt);
        xmlDocPtr res = x.xsltApplyStylesheetUser(static_cast<xsltStylesheetPtr>(styl_), doc, nullptr, nullptr, nullptr, ctxt);
        // Read before the context is freed. A sheet that stops itself with a terminating
        // xsl:message may still leave a partial result, which must not pass for a page.
        const bool stopped = ctxt->state == XSLT_STATE_STOPPED;
        x.xsltFreeTransformContext(ctxt);
        xmlChar* out = nullptr;
        int len = 0;
        if (res && !stopped)
            x.xsltSaveResultToString(&out, &len, res, static_cast<xsltStylesheetPtr>(styl_));
        if (res)
            xmlFreeDoc(res);
        xmlFreeDoc(doc);
        // The trees are freed by now, so throwing leaks nothing. A stopped run and an empty result
        // both get here without output.
        if (!out)
            throw Exception(reports.empty() ? QStringLiteral("Transformata nie dała strony.") : reports.text());
        // Kept in Unicode: an FA(3) may hold names no 8-bit code page has.
        page = QString::fromUtf8(reinterpret_cast<const char*>(out), len);
        xmlFree(out);
        // This marker is a comment in the sheet's output; the span of the same name is filled by
        // TTransformataKSEF.
        page = replaceFirst(page, QStringLiteral("<!--woxInfo-->"),
                            QStringLiteral("<div id=\"woxInfo\">") + esc(OpisWizualizacji(Rec)) + QStringLiteral("</div>"));
    } catch (const std::exception& e) {
        // The message is escaped because it may quote markup from the invoice or the sheet.
        page = JoinScalarValues({QStringLiteral("Nie udało się wykonać transformacji."), QStringLiteral("\n"),
                                 esc(QString::fromUtf8(e.what()))});
    }
    return page;
}

QString TTransformata::Transformuj(const TXMLFaktura& Faktura, const TNumerDataLinkKSEF& Rec)
{
    return transformujSam(Faktura, Rec);
}

bool TTransformata::Wyswietl(const TXMLFaktura& Faktura, TWidokStronyKSEF* Widok, const TNumerDataLinkKSEF& Rec)
{
    if (!Widok || !Widok->Aktywny())
        return false;
    try {
        Widok->UstawCSS(QStringLiteral("* { font-family: \"Segoe UI\", sans-serif !important; }"));
        // Transformuj is virtual, so a derived class shows its stamped page through this same
        // code.
        Widok->UstawBody(Transformuj(Faktura, Rec));
        return true;
    } catch (const std::exception& e) {
        Widok->UstawBody(JoinScalarValues({QStringLiteral("Wystąpił problem z transformatą."), QStringLiteral("\n"),
                                           esc(QString::fromUtf8(e.what()))}));
        return false;
    }
}

QString TTransformataKSEF::Transformuj(const TXMLFaktura& Faktura, const TNumerDataLinkKSEF& Rec)
{
    // Must be set before OpisNumeruKSEF and OpisLinku below, which read the record from here.
    rec_ = Rec;
    QString page = transformujSam(Faktura, Rec);
    // Already markup with its values escaped, unlike the text of OpisWizualizacji. The empty spans
    // must appear in the output exactly as written here; the number goes into the first one only,
    // the other two stamps into every match.
    const QString numer = OpisNumeruKSEF();
    if (!numer.isEmpty())
        page = replaceFirst(page, QStringLiteral("<span id=\"woxNumerKSEF\"></span>"),
                            QStringLiteral("<span id=\"woxNumerKSEF\" class=\"woxLabelSpan label-data-info--value\">") + numer
                                + QStringLiteral("</span>"));
    page.replace(QStringLiteral("<span id=\"woxInfo\"></span>"),
                 QStringLiteral("<span id=\"woxInfo\" class=\"woxLabelSpan label-data-info--value\" style=\"clear: both;\">")
                     + esc(OpisWizualizacji(Rec)) + QStringLiteral("</span>"));
    page.replace(QStringLiteral("<span id=\"woxQR\"></span>"),
                 QStringLiteral("<span id=\"woxQR\" class=\"woxLabelSpan woxQR label-data-info--value\" >") + OpisLinku()
                     + QStringLiteral("</span>"));
    return page;
}

bool TTransformataKSEF::Wyswietl(const TXMLFaktura& Faktura, TWidokStronyKSEF* Widok, const TNumerDataLinkKSEF& Rec)
{
    // Set here as well, because the base returns without building a page when the view is missing
    // or inactive; Rekord() then still gives the last record asked for.
    rec_ = Rec;
    return TTransformata::Wyswietl(Faktura, Widok, Rec);
}

QString TTransformataKSEF::OpisNumeruKSEF() const
{
    const QString& numer = rec_.Metadane.NumerKSEF;
    if (numer.isEmpty())
        return QString();
    if (rec_.Link.isEmpty())
        return JoinScalarValues({QStringLiteral("Numer KSEF:"), esc(numer)});
    // A zero date means none, and then both the word before it and the date are left out. The day
    // has no leading zero: 5 March 2025 gives 5-03-2025.
    const TDateTime d = rec_.Metadane.DataNumeruKSEF;
    return JoinScalarValues({QStringLiteral("Numer KSEF:"), link(rec_.Link, numer), d != 0 ? QStringLiteral("z") : QString(),
                             d != 0 ? DateTimeToQDate(d).toString(QStringLiteral("d-MM-yyyy")) : QString()});
}

QString TTransformataKSEF::OpisLinku() const
{
    if (rec_.Link.isEmpty())
        return QStringLiteral("Wizualizację wygenerowano bez metadanych KSEF. Nie zawiera linku weryfikacyjnego KSEF.");
    return JoinScalarValues({QStringLiteral("Sprawdź tę fakturę w KSEF:"), link(rec_.Link, rec_.Link)});
}

TTransformataKSEF* TransformataNowa() { return sharedOne<TTransformataNowaKSEF>(shared().nowa, PlikTransformatyNowej); }
TTransformataKSEF* TransformataStara() { return sharedOne<TTransformataKSEF>(shared().stara, PlikTransformatyStarej); }
TTransformataKSEF* TransformataRzadowa() { return sharedOne<TTransformataKSEF>(shared().rzadowa, PlikTransformatyRzadowej); }

TTransformataKSEF* TransformataNowaJesliJest() { return shared().nowa.get(); }
TTransformataKSEF* TransformataStaraJesliJest() { return shared().stara.get(); }
TTransformataKSEF* TransformataRzadowaJesliJest() { return shared().rzadowa.get(); }

// Pointers obtained earlier from the Transformata functions are invalid after this call and must
// be asked for again.
void ZwolnijTransformaty()
{
    shared().nowa.reset();
    shared().stara.reset();
    shared().rzadowa.reset();
}
