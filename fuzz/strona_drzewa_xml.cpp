// An XML file from outside shown in "Podgląd XML" as a folding tree. Besides never crashing,
// the page must carry nothing of the file as markup (every name, value and text escaped, so no
// script or tag of the file reaches the browser) and must close every fold it opens.
#include "FuzzSupport.h"

#include "core/woxZnaki.h"
#include "ksef/exchange/ksefStronaXML.h"

#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    WOX_FUZZ_BODY({
        const QString strona = StronaDrzewaXML(DecodeXmlText(fuzz::bytes(data, size)), QStringLiteral("<b>Podgląd</b>"));
        if (!strona.startsWith(QStringLiteral("<!DOCTYPE html>")))
            std::abort();
        if (strona.contains(QStringLiteral("<script"), Qt::CaseInsensitive) || strona.contains(QStringLiteral("<b>")))
            std::abort();
        if (strona.count(QStringLiteral("<details")) != strona.count(QStringLiteral("</details>")))
            std::abort();
    });
    return 0;
}
