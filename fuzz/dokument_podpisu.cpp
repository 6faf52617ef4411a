// The file set for signing in the signature test: whatever it holds, building the document to
// sign from it may not crash, and what it gives is always a document with the upload root.
#include "FuzzSupport.h"

#include "jpk/woxPodpis.h"

#include <QFile>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    WOX_FUZZ_BODY({
        const QString plik = fuzz::freshFolder(QStringLiteral("dokument_podpisu")) + QStringLiteral("/JPK.xml");
        QFile f(plik);
        if (f.open(QIODevice::WriteOnly)) {
            f.write(fuzz::bytes(data, size));
            f.close();
        }
        const QString xml = DokumentDoPodpisu(plik);
        if (!xml.contains(QStringLiteral("<InitUpload")))
            std::abort();
    });
    return 0;
}
