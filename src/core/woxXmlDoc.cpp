/*
 * Turns XML bytes into a tree of TXmlNode objects with libxml2 and writes such a tree back as
 * text. A load checks size and limits, parses, and has convertElement copy the parsed elements
 * into nodes that own their children, so nothing points into libxml2's memory once its document is
 * freed. Writing a whole document and writing a single element share writeElement, which undoes
 * the layout rules of convertElement. Loading and saving a document report failure by throwing
 * Exception; one overload of CzytajPlikXML returns false and a reason instead.
 */
#include "core/woxXmlDoc.h"

#include "core/WoxFiles.h"
#include "core/woxBledyXML.h"
#include "core/woxGraniceXML.h"
#include "core/woxTypes.h"
#include "core/woxZnaki.h"

#include <QFile>
#include <QHash>
#include <QRegularExpression>
#include <QSaveFile>
#include <algorithm>
#include <libxml/parser.h>
#include <libxml/tree.h>

namespace {

QString fromXmlChar(const xmlChar* s) { return s ? QString::fromUtf8(reinterpret_cast<const char*>(s)) : QString(); }

// The prefix stays part of the name, as in "ds:Signature", since nodes carry no separate
// namespace; the declarations travel as plain xmlns attributes.
QString qualifiedName(xmlNodePtr n)
{
    const QString local = fromXmlChar(n->name);
    if (n->ns && n->ns->prefix)
        return fromXmlChar(n->ns->prefix) + QLatin1Char(':') + local;
    return local;
}

bool isBlank(const QString& s)
{
    for (QChar c : s)
        if (!c.isSpace())
            return false;
    return true;
}

// Expects a freshly made dst: attributes already on it would be missing from the lookup. Calls
// itself once per nesting level.
void convertElement(xmlNodePtr src, TXmlNode& dst)
{
    // Names that differ only in case are one attribute, the last value kept; looked up by
    // hash, so an element's attributes cost in proportion to their count.
    QHash<QString, int> seen;
    const auto attribute = [&](const QString& name, const QString& value) {
        const QString key = name.toLower();
        const auto it = seen.constFind(key);
        // For Id="1" ID="2" the result is one attribute, Id="2": the first spelling and position
        // stay, the value is replaced.
        if (it != seen.constEnd()) {
            dst.SetAttribute(dst.AttributeName(*it), value);
            return;
        }
        seen.insert(key, dst.AttributeCount());
        dst.AppendAttribute(name, value);
    };
    // libxml2 keeps namespace declarations apart from the attributes; without this loop a saved
    // tree would use undeclared prefixes.
    for (xmlNsPtr ns = src->nsDef; ns; ns = ns->next)
        attribute(ns->prefix ? QStringLiteral("xmlns:") + fromXmlChar(ns->prefix) : QStringLiteral("xmlns"),
                  fromXmlChar(ns->href));
    for (xmlAttrPtr a = src->properties; a; a = a->next) {
        QString name = fromXmlChar(a->name);
        if (a->ns && a->ns->prefix)
            name = fromXmlChar(a->ns->prefix) + QLatin1Char(':') + name;
        // The string is allocated for the caller, hence the xmlFree; a null result becomes an
        // empty value.
        xmlChar* v = xmlNodeListGetString(src->doc, a->children, 1);
        attribute(name, fromXmlChar(v));
        xmlFree(v);
    }
    QStringList texts;
    bool hasElements = false;
    for (xmlNodePtr c = src->children; c; c = c->next) {
        if (c->type == XML_ELEMENT_NODE) {
            hasElements = true;
            convertElement(c, *dst.NodeNew(qualifiedName(c)));
        } else if (c->type == XML_TEXT_NODE || c->type == XML_CDATA_SECTION_NODE) {
            texts << fromXmlChar(c->content);
        }
        // entity references stay unexpanded and are dropped; comments inside elements too
    }
    // Without child elements the text is kept exactly, blanks included, because it may be data.
    if (!hasElements) {
        dst.Value = texts.join(QString());
    } else {
        // Around child elements the text is layout, apart from what is not blank.
        QStringList kept;
        for (const QString& t : texts)
            if (!isBlank(t))
                kept << t.trimmed();
        // The place of the text among the children is lost: "ab <b>c</b> de" gives the value
        // "abde", written back before the child b.
        dst.Value = kept.join(QString());
    }
}

QString escapeText(const QString& s)
{
    QString r;
    r.reserve(s.size());
    for (QChar c : s) {
        switch (c.unicode()) {
        case '&': r += QLatin1String("&amp;"); break;
        case '<': r += QLatin1String("&lt;"); break;
        case '>': r += QLatin1String("&gt;"); break;
        // A bare CR would be read back as LF by any XML parser; the character reference survives.
        case '\r': r += QLatin1String("&#13;"); break;
        default:
            if (c.unicode() < 0x20 && c != QLatin1Char('\n') && c != QLatin1Char('\t'))
                break;   // not allowed in XML 1.0
            r += c;
        }
    }
    return r;
}

// Literal line feeds and tabs in an attribute are read back as spaces, so they become references.
// This must follow escapeText, which would otherwise escape their ampersands again.
QString escapeAttribute(const QString& s)
{
    QString r = escapeText(s);
    r.replace(QLatin1Char('"'), QLatin1String("&quot;"));
    r.replace(QLatin1Char('\n'), QLatin1String("&#10;"));
    r.replace(QLatin1Char('\t'), QLatin1String("&#9;"));
    return r;
}

QString commentText(QString s)
{
    // A comment may not contain "--" or end in "-". One pass is not enough: "---" becomes "- --",
    // then "- - -", and the last step adds a space.
    while (s.contains(QLatin1String("--")))
        s.replace(QLatin1String("--"), QLatin1String("- -"));
    if (s.endsWith(QLatin1Char('-')))
        s += QLatin1Char(' ');
    return s;
}

void writeElement(const TXmlNode& n, bool readable, int depth, QString& out)
{
    const QString indent = readable ? QString(depth, QLatin1Char('\t')) : QString();
    out += indent + QLatin1Char('<') + n.Name;
    for (int i = 0; i < n.AttributeCount(); ++i)
        out += QLatin1Char(' ') + n.AttributeName(i) + QLatin1String("=\"") + escapeAttribute(n.AttributeValue(i))
            + QLatin1Char('"');
    // No line break is added between the text and the closing tag of a childless element, even
    // when readable, since it would be read back as part of the value.
    out += QLatin1Char('>') + escapeText(n.Value);
    if (n.ElementCount() > 0) {
        if (readable)
            out += QLatin1Char('\n');
        for (int i = 0; i < n.ElementCount(); ++i)
            writeElement(*n.Elements(i), readable, depth + 1, out);
        out += indent;
    }
    out += QLatin1String("</") + n.Name + QLatin1Char('>');
    if (readable)
        out += QLatin1Char('\n');
}

} // namespace

// The parent owns the new node. Its address stays the same when more children are added, but ends
// with the parent or with RemoveChild.
TXmlNode* TXmlNode::NodeNew(const QString& name)
{
    children_.push_back(std::make_unique<TXmlNode>(name, this));
    return children_.back().get();
}

// Compares the full name with its prefix and returns the first match among direct children, or
// null.
TXmlNode* TXmlNode::FindChild(const QString& name, bool caseSensitive) const
{
    for (const auto& c : children_)
        if (c->Name.compare(name, caseSensitive ? Qt::CaseSensitive : Qt::CaseInsensitive) == 0)
            return c.get();
    return nullptr;
}

// Destroys the child with its whole subtree, so the caller's pointer is dead afterwards. A node
// that is not a direct child is left alone.
void TXmlNode::RemoveChild(TXmlNode* child)
{
    for (auto it = children_.begin(); it != children_.end(); ++it)
        if (it->get() == child) {
            children_.erase(it);
            return;
        }
}

// Counts the node itself, so a leaf gives 1.
int TXmlNode::TreeNodeCount() const
{
    int n = 1;
    for (const auto& c : children_)
        n += c->TreeNodeCount();
    return n;
}

bool TXmlNode::HasAttribute(const QString& name) const
{
    for (const auto& a : attributes_)
        if (a.first.compare(name, Qt::CaseInsensitive) == 0)
            return true;
    return false;
}

QString TXmlNode::AttributeByName(const QString& name) const
{
    for (const auto& a : attributes_)
        if (a.first.compare(name, Qt::CaseInsensitive) == 0)
            return a.second;
    return QString();
}

// A match ignoring case keeps its existing spelling; only the value changes.
void TXmlNode::SetAttribute(const QString& name, const QString& value)
{
    for (auto& a : attributes_)
        if (a.first.compare(name, Qt::CaseInsensitive) == 0) {
            a.second = value;
            return;
        }
    attributes_.append({name, value});
}

// Starts with the root's own name, as in "/Root/Firma/NIP".
QString TXmlNode::FullPath() const
{
    QString path;
    for (const TXmlNode* n = this; n; n = n->parent_)
        path.prepend(QLatin1Char('/') + n->Name);
    return path;
}

int TXmlNode::Depth() const
{
    int d = 0;
    for (const TXmlNode* n = parent_; n; n = n->parent_)
        ++d;
    return d;
}

// Appends in document order, each node before its children. The pointers are borrowed from the
// tree.
void TXmlNode::Collect(QList<TXmlNode*>& out)
{
    out.append(this);
    for (const auto& c : children_)
        c->Collect(out);
}

TXmlDocument::TXmlDocument() = default;

// Destroys the previous tree, so pointers to its nodes become invalid; Comments and DocTypeName
// stay.
TXmlNode* TXmlDocument::NewRoot(const QString& name)
{
    root_ = std::make_unique<TXmlNode>(name);
    return root_.get();
}

void TXmlDocument::Clear()
{
    root_.reset();
    Comments.clear();
    DocTypeName.clear();
}

// The schema validation parses with the same options. NOCDATA delivers CDATA sections as ordinary
// text.
int SafeXmlParseOptions()
{
    // No XML_PARSE_NOENT and no XML_PARSE_DTDLOAD: entities stay unexpanded, no DTD is read.
    return XML_PARSE_NONET | XML_PARSE_NOCDATA | XML_PARSE_NOWARNING | XML_PARSE_NOERROR;
}

// The shift by 20 bits rounds down to whole megabytes: 5.5 MB is shown as 5.
QString ZaDuzyXMLText(qint64 Rozmiar)
{
    return QStringLiteral("Plik XML jest za duży: %1 MB, program czyta pliki XML do %2 MB.")
        .arg(Rozmiar >> 20)
        .arg(NajwiekszyDokumentXML >> 20);
}

// A size exactly at the limit passes.
void SprawdzRozmiarXML(qint64 Rozmiar, const QString& Plik)
{
    if (Rozmiar <= NajwiekszyDokumentXML)
        return;
    QString tekst = ZaDuzyXMLText(Rozmiar);
    if (!Plik.isEmpty())
        tekst += QStringLiteral("\r\n") + Plik;
    throw Exception(tekst);
}

void TXmlDocument::LoadFromBytes(const QByteArray& data)
{
    // Clearing comes first, so a refused load never leaves the previous tree in place.
    Clear();
    SprawdzRozmiarXML(data.size());
    SprawdzGraniceXML(data);
    const TBledyXML bledy;   // the parser's reports come here, none to stderr
    xmlResetLastError();
    xmlDocPtr doc = xmlReadMemory(data.constData(), int(data.size()), nullptr, nullptr, SafeXmlParseOptions());
    // A tree that came with Obcieto set is discarded and takes the same error path as a failed
    // parse.
    if (doc && bledy.Obcieto()) {
        xmlFreeDoc(doc);
        doc = nullptr;
    }
    if (!doc) {
        const TRaportXML r = bledy.Przyczyna();
        throw Exception(QStringLiteral("Plik XML jest uszkodzony (linia %1): %2").arg(r.Linia).arg(r.Opis));
    }
    HasDeclaration = doc->version != nullptr;
    Version = doc->version ? fromXmlChar(doc->version) : QStringLiteral("1.0");
    // libxml2 hands over UTF-8 whatever the source used, and a later save declares utf-8 too.
    Encoding = QStringLiteral("utf-8");
    for (xmlNodePtr n = doc->children; n; n = n->next) {
        // Only comments ahead of the root are kept; later ones are dropped.
        if (n->type == XML_COMMENT_NODE && !root_)
            Comments << fromXmlChar(n->content);
        else if (n->type == XML_DTD_NODE)
            DocTypeName = fromXmlChar(n->name);
        else if (n->type == XML_ELEMENT_NODE && !root_)
            convertElement(n, *NewRoot(qualifiedName(n)));
    }
    // Everything needed is copied by now, and freeing before the root check covers the throw as
    // well.
    xmlFreeDoc(doc);
    if (!root_)
        throw Exception(QStringLiteral("Plik XML nie ma elementu głównego."));
}

bool CzytajPlikXML(const QString& fileName, QByteArray& data, QString& why)
{
    TOdmowaPliku kind = TOdmowaPliku::Brak;
    QString reason;
    if (CzytajPlikZewnetrzny(fileName, NajwiekszyDokumentXML, data, &reason, &kind))
        return true;
    // The size is asked for again after the refusal; the maximum makes the message name a size
    // above the limit whatever comes back.
    if (kind == TOdmowaPliku::ZaDuzy)
        why = ZaDuzyXMLText(std::max(FileSizeOf(fileName), NajwiekszyDokumentXML + 1)) + QStringLiteral("\r\n") + fileName;
    else if (kind == TOdmowaPliku::NieZwyklyPlik)
        why = QStringLiteral("Plik XML %1: %2.").arg(fileName, reason);
    else
        why = QStringLiteral("Nie można otworzyć pliku XML %1: %2").arg(fileName, reason);
    return false;
}

QByteArray CzytajPlikXML(const QString& fileName)
{
    QByteArray data;
    QString why;
    if (!CzytajPlikXML(fileName, data, why))
        throw Exception(why);
    return data;
}

void TXmlDocument::LoadFromFile(const QString& fileName)
{
    // Stays outside the try block because its messages already name the file; the handler would
    // add the name twice.
    const QByteArray data = CzytajPlikXML(fileName);
    try {
        LoadFromBytes(data);
    } catch (Exception& e) {
        e.SetMessage(e.Message() + QStringLiteral("\r\n") + fileName);
        throw;
    }
}

QByteArray TXmlDocument::SaveToBytes() const
{
    QString out;
    const QString nl = Readable ? QStringLiteral("\n") : QString();
    if (HasDeclaration)
        out += QStringLiteral("<?xml version=\"%1\" encoding=\"%2\"?>").arg(Version, Encoding) + nl;
    for (const QString& c : Comments)
        out += QLatin1String("<!--") + commentText(c) + QLatin1String("-->") + nl;
    // Only the DOCTYPE name survives a load and save; its identifiers and internal subset do not.
    if (!DocTypeName.isEmpty())
        out += QLatin1String("<!DOCTYPE ") + DocTypeName + QLatin1String(" SYSTEM \"\">") + nl;
    if (root_)
        writeElement(*root_, Readable, 0, out);
    // the bytes are in the encoding the declaration names
    return EncodeAsDeclared(out, TTextEncoding::Utf8);
}

void TXmlDocument::SaveToFile(const QString& fileName) const
{
    // QSaveFile replaces the target only on commit, so a failed open or write leaves the old file
    // as it was.
    QSaveFile f(fileName);
    if (!f.open(QIODevice::WriteOnly) || f.write(SaveToBytes()) < 0 || !f.commit())
        throw Exception(QStringLiteral("Nie można zapisać pliku XML %1: %2").arg(fileName, f.errorString()));
}

// Always UTF-8, with no declaration or comments, whatever document the node belongs to.
QByteArray XmlElementText(const TXmlNode& node, bool readable)
{
    QString out;
    writeElement(node, readable, 0, out);
    return out.toUtf8();
}

// A colon is accepted after the first character, so "ds:X" passes, while an empty name, "1a" and
// "-a" fail.
bool IsValidXmlName(const QString& name)
{
    static const QRegularExpression re(QStringLiteral("^[A-Za-z_\\x{00C0}-\\x{FFFD}][A-Za-z0-9_.\\-:\\x{00B7}\\x{00C0}-\\x{FFFD}]*$"));
    return re.match(name).hasMatch();
}
