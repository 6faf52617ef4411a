/*
 * Turns an XML text into a complete HTML page: a folding tree, or an error page that carries the
 * raw text. The text first passes the bound check, then the tokens of QXmlStreamReader are
 * gathered into a tree of XmlWezel nodes, which xmlDrzewo writes out and xmlStrona wraps. Nothing
 * is written before the reader has reached the end, because an error late in the text replaces the
 * whole tree. Nodes hold raw text that is escaped when the markup is written; their attributes
 * alone are stored as finished markup.
 */
#include "ksef/exchange/ksefStronaXML.h"

#include "core/woxGraniceXML.h"

#include <QXmlStreamReader>

#include <memory>
#include <vector>

namespace {

// One node of the document as the page shows it: an element with its attributes and content,
// or a text, comment, processing instruction or document type line.
struct XmlWezel {
    enum Rodzaj { Element, Tekst, Komentarz, Instrukcja, Deklaracja } rodzaj = Element;
    QString nazwa;       // element's name, instruction's target
    QString atrybuty;    // the attributes and namespace declarations, escaped and marked up
    QString tekst;       // text, comment, instruction data, declaration
    // Children in document order, owned here. Each node sits on the heap, so raw pointers to it
    // stay valid while the vector grows; the parser's list of open elements and the stack of
    // xmlDrzewo rely on that.
    std::vector<std::unique_ptr<XmlWezel>> dzieci;
};

// The reader must stand on a start tag. Every pair begins with a blank, so the result can follow
// the element's name directly and is empty when there is nothing to show.
QString xmlAtrybuty(const QXmlStreamReader& r)
{
    QString out;
    auto para = [&out](const QString& nazwa, const QString& wartosc) {
        out += QStringLiteral(" <span class=\"a\">") + nazwa.toHtmlEscaped() + QStringLiteral("</span>=\"<span class=\"v\">") +
               wartosc.toHtmlEscaped() + QStringLiteral("</span>\"");
    };
    // The reader reports namespace declarations apart from the attributes, so without this loop
    // they would be missing from the page. An empty prefix gives xmlns, the prefix tns gives
    // xmlns:tns.
    for (const QXmlStreamNamespaceDeclaration& ns : r.namespaceDeclarations())
        para(ns.prefix().isEmpty() ? QStringLiteral("xmlns") : QStringLiteral("xmlns:") + ns.prefix().toString(),
             ns.namespaceUri().toString());
    for (const QXmlStreamAttribute& a : r.attributes())
        para(a.qualifiedName().toString(), a.value().toString());
    return out;
}

// The name is escaped here, but the attributes go in as they are: xmlAtrybuty has already escaped
// them, and a second pass would show its span tags as text.
QString xmlPoczatek(const XmlWezel& w, bool pusty)
{
    return QStringLiteral("&lt;<span class=\"n\">") + w.nazwa.toHtmlEscaped() + QStringLiteral("</span>") + w.atrybuty +
           (pusty ? QStringLiteral("/&gt;") : QStringLiteral("&gt;"));
}

QString xmlKoniec(const XmlWezel& w)
{
    return QStringLiteral("&lt;/<span class=\"n\">") + w.nazwa.toHtmlEscaped() + QStringLiteral("</span>&gt;");
}

// The page of a node list; an explicit stack, so that a deeply nested file does not run the
// program's own stack out.
QString xmlDrzewo(const std::vector<std::unique_ptr<XmlWezel>>& korzen)
{
    QString out;
    struct Krok {
        const std::vector<std::unique_ptr<XmlWezel>>* lista;
        size_t i;
        const XmlWezel* rodzic;
    };
    std::vector<Krok> stos{{&korzen, 0, nullptr}};
    while (!stos.empty()) {
        // This reference is good only until the push_back below, which may move the stack's
        // entries; it is not used after that.
        Krok& k = stos.back();
        // The end of a list closes what was left open when its element was pushed, and writes the
        // end tag. The root list has no parent, so there is nothing to close.
        if (k.i >= k.lista->size()) {
            if (k.rodzic)
                out += QStringLiteral("</div><div class=\"z\">") + xmlKoniec(*k.rodzic) + QStringLiteral("</div></details>");
            stos.pop_back();
            continue;
        }
        // The index moves on before the child is entered, so the walk resumes at the next sibling
        // once the child's own list is done.
        const XmlWezel& w = *(*k.lista)[k.i++];
        switch (w.rodzaj) {
        case XmlWezel::Tekst:
            out += QStringLiteral("<div class=\"t\">") + w.tekst.toHtmlEscaped() + QStringLiteral("</div>");
            // Here continue goes to the next round of the while loop; only an element leaves the
            // switch and reaches the code below it.
            continue;
        case XmlWezel::Komentarz:
            out += QStringLiteral("<div class=\"k\">&lt;!--") + w.tekst.toHtmlEscaped() + QStringLiteral("--&gt;</div>");
            continue;
        case XmlWezel::Instrukcja:
            out += QStringLiteral("<div class=\"p\">&lt;?") + w.nazwa.toHtmlEscaped() +
                   (w.tekst.isEmpty() ? QString() : QLatin1Char(' ') + w.tekst.toHtmlEscaped()) + QStringLiteral("?&gt;</div>");
            continue;
        case XmlWezel::Deklaracja:
            out += QStringLiteral("<div class=\"p\">") + w.tekst.toHtmlEscaped() + QStringLiteral("</div>");
            continue;
        case XmlWezel::Element:
            break;
        }
        // In <a><b>5</b><c></c></a> the element a becomes a folding block, b one line with its
        // value, and c is shown as <c/>, since an element without stored children looks the same
        // either way.
        if (w.dzieci.empty()) {
            out += QStringLiteral("<div class=\"e\">") + xmlPoczatek(w, true) + QStringLiteral("</div>");
        } else if (w.dzieci.size() == 1 && w.dzieci.front()->rodzaj == XmlWezel::Tekst) {
            // a value stands on the line of its element
            out += QStringLiteral("<div class=\"e\">") + xmlPoczatek(w, false) + QStringLiteral("<span class=\"t\">") +
                   w.dzieci.front()->tekst.toHtmlEscaped() + QStringLiteral("</span>") + xmlKoniec(w) + QStringLiteral("</div>");
        } else {
            // folded, the line keeps the element's end after an ellipsis
            out += QStringLiteral("<details open=\"\"><summary>") + xmlPoczatek(w, false) + QStringLiteral("<span class=\"zw\">…") +
                   xmlKoniec(w) + QStringLiteral("</span></summary><div class=\"c\">");
            // The children are written in the next rounds, before the siblings of this element.
            stos.push_back({&w.dzieci, 0, &w});
        }
    }
    return out;
}

// The span zw is hidden while its block is open, so the ellipsis and end tag show only on a folded
// line. The pre-wrap rule keeps line breaks inside values.
const QString xmlStyl = QStringLiteral(
    "body { margin: 8px; font-family: monospace; font-size: 13px; } div { white-space: pre-wrap; overflow-wrap: anywhere; } "
    "details > div.c { margin-left: 1.5em; } details > div.z { margin-left: 1em; } "
    "summary { cursor: pointer; } details[open] > summary > span.zw { display: none; } "
    ".n { color: #881280; } .a { color: #994500; } .v { color: #1a1aa6; } .k { color: #236e25; } .p { color: #555; } "
    "p.blad { font-family: sans-serif; color: #b00020; } pre { white-space: pre-wrap; overflow-wrap: anywhere; }");

// Only the title is escaped here; the content must already be markup whose texts the caller has
// escaped.
QString xmlStrona(const QString& tytul, const QString& tresc)
{
    return QStringLiteral("<!DOCTYPE html><html lang=\"pl\"><head><meta charset=\"utf-8\"/><title>") + tytul.toHtmlEscaped() +
           QStringLiteral("</title><style>") + xmlStyl + QStringLiteral("</style></head><body>") + tresc +
           QStringLiteral("</body></html>");
}

// A text that is no readable XML: why, then the text itself, so that nothing of it is lost.
QString xmlBlad(const QString& tytul, const QString& powod, const QString& xml)
{
    return xmlStrona(tytul, QStringLiteral("<p class=\"blad\">") + powod.toHtmlEscaped() + QStringLiteral("</p><pre>") +
                                xml.toHtmlEscaped() + QStringLiteral("</pre>"));
}

} // namespace

QString StronaDrzewaXML(const QString& Xml, const QString& Tytul)
{
    // the bound every reader of outside XML keeps, before the reader sees the text
    if (const QString powod = PrzekroczoneGraniceXML(Xml); !powod.isEmpty())
        return xmlBlad(Tytul, QStringLiteral("Nie pokazuję tego pliku jako drzewa XML: ") + powod, Xml);
    QXmlStreamReader r(Xml);
    std::vector<std::unique_ptr<XmlWezel>> korzen;
    // The path from the root element to the current one, as pointers into the tree: after <a><b>
    // it holds a and b, and a new node goes under b.
    std::vector<XmlWezel*> otwarte;
    auto dodaj = [&](XmlWezel::Rodzaj rodzaj) -> XmlWezel& {
        auto w = std::make_unique<XmlWezel>();
        w->rodzaj = rodzaj;
        // Taken before the move below; moving the pointer into the vector leaves the node itself
        // where it is.
        XmlWezel& ref = *w;
        (otwarte.empty() ? korzen : otwarte.back()->dzieci).push_back(std::move(w));
        return ref;
    };
    while (!r.atEnd()) {
        switch (r.readNext()) {
        case QXmlStreamReader::StartDocument:
            // The declaration is put together again from its parts. Only standalone="yes" can be
            // shown, as the reader answers false both for "no" and for a missing value.
            if (!r.documentVersion().isEmpty()) {
                QString deklaracja = QStringLiteral("<?xml version=\"") + r.documentVersion().toString() + QLatin1Char('"');
                if (!r.documentEncoding().isEmpty())
                    deklaracja += QStringLiteral(" encoding=\"") + r.documentEncoding().toString() + QLatin1Char('"');
                if (r.isStandaloneDocument())
                    deklaracja += QStringLiteral(" standalone=\"yes\"");
                dodaj(XmlWezel::Deklaracja).tekst = deklaracja + QStringLiteral("?>");
            }
            break;
        case QXmlStreamReader::DTD:
            dodaj(XmlWezel::Deklaracja).tekst = r.text().toString();
            break;
        case QXmlStreamReader::StartElement: {
            XmlWezel& w = dodaj(XmlWezel::Element);
            w.nazwa = r.qualifiedName().toString();
            w.atrybuty = xmlAtrybuty(r);
            // The reader reports an end for <c/> as well, so each push here is matched by a pop.
            otwarte.push_back(&w);
            break;
        }
        case QXmlStreamReader::EndElement:
            if (!otwarte.empty())
                otwarte.pop_back();
            break;
        case QXmlStreamReader::Characters:
            // the blanks that only indent the file are the page's to lay out
            if (!r.isWhitespace() || r.isCDATA()) {
                // Blanks inside a CDATA section get here too: they are content, not indentation.
                const QString t = r.text().toString();
                // Joining the pieces also keeps a value a single child, which xmlDrzewo needs to
                // put it on its element's line. A comment between two texts keeps them apart.
                XmlWezel* rodzic = otwarte.empty() ? nullptr : otwarte.back();
                // a text split by an entity reads as one
                if (rodzic && !rodzic->dzieci.empty() && rodzic->dzieci.back()->rodzaj == XmlWezel::Tekst)
                    rodzic->dzieci.back()->tekst += t;
                else
                    dodaj(XmlWezel::Tekst).tekst = t;
            }
            break;
        case QXmlStreamReader::Comment:
            dodaj(XmlWezel::Komentarz).tekst = r.text().toString();
            break;
        case QXmlStreamReader::ProcessingInstruction: {
            XmlWezel& w = dodaj(XmlWezel::Instrukcja);
            w.nazwa = r.processingInstructionTarget().toString();
            w.tekst = r.processingInstructionData().toString();
            break;
        }
        default:
            break;
        }
    }
    // An error ends the loop through atEnd(), so it is looked for only here, and the part of the
    // tree built so far is dropped.
    if (r.hasError())
        return xmlBlad(Tytul,
                       QStringLiteral("Nie udało się odczytać XML (wiersz %1, kolumna %2): %3")
                           .arg(r.lineNumber())
                           .arg(r.columnNumber())
                           .arg(r.errorString()),
                       Xml);
    return xmlStrona(Tytul, xmlDrzewo(korzen));
}
