// XML documents from outside (answers of services, imported files) and the path lookups.
#include "FuzzSupport.h"

#include "core/woxXML.h"
#include "core/woxXmlDoc.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    WOX_FUZZ_BODY({
        TXmlDocument doc;
        doc.LoadFromBytes(fuzz::bytes(data, size));
        XmlReadAll(&doc, QStringLiteral("a/b"), -1);
        XmlReadAll(&doc, QStringLiteral("*"), -1, QStringLiteral("id"));
        XmlReadByPath(&doc, QStringLiteral("a/b/c"));
    });
    return 0;
}
