// The bound on attributes per element, checked on the text before the parsers. Besides never
// crashing it must never let through what the parser then reads with more attributes on one
// element than the bound (its count may only be too high, never too low), and the text read as
// bytes and as characters must get the same answer.
#include "FuzzSupport.h"

#include "core/woxBledyXML.h"
#include "core/woxGraniceXML.h"
#include "core/woxXmlDoc.h"

#include <QStringDecoder>
#include <algorithm>
#include <cstdlib>
#include <libxml/parser.h>
#include <libxml/tree.h>

namespace {

// The most attributes (with namespace declarations) of an element below n, the elements an
// entity's content brought in too.
int najwiecejAtrybutow(xmlNodePtr n, int depth = 0)
{
    int most = 0;
    if (depth > 64)
        return most;
    for (; n; n = n->next) {
        if (n->type == XML_ENTITY_REF_NODE && n->children && n->children->type == XML_ENTITY_DECL) {
            most = std::max(most, najwiecejAtrybutow(n->children->children, depth + 1));
            continue;
        }
        if (n->type != XML_ELEMENT_NODE)
            continue;
        int count = 0;
        for (xmlAttrPtr a = n->properties; a; a = a->next)
            ++count;
        for (xmlNsPtr ns = n->nsDef; ns; ns = ns->next)
            ++count;
        most = std::max({most, count, najwiecejAtrybutow(n->children, depth + 1)});
    }
    return most;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    WOX_FUZZ_BODY({
        const QByteArray bytes = fuzz::bytes(data, size);
        const QString powod = PrzekroczoneGraniceXML(bytes);
        // As characters: a text of valid UTF-8 with no NUL is read alike both ways.
        QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
        const QString tekst = utf8(bytes);
        if (!utf8.hasError() && !bytes.contains('\0') && PrzekroczoneGraniceXML(tekst).isEmpty() != powod.isEmpty())
            std::abort();
        if (!powod.isEmpty())
            return 0;
        const TBledyXML bledy;
        xmlDocPtr doc = xmlReadMemory(bytes.constData(), int(bytes.size()), nullptr, nullptr, SafeXmlParseOptions());
        if (!doc)
            return 0;
        const int most = najwiecejAtrybutow(doc->children);
        xmlFreeDoc(doc);
        if (most > NajwiecejAtrybutowXML)
            std::abort();
    });
    return 0;
}
