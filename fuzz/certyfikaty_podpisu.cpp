// The signature test's certificate folder: no file content, as a PKCS#12 container or as a PEM
// or DER certificate, may crash the listing or the description of what it lists.
#include "FuzzSupport.h"

#include "core/woxTypes.h"
#include "jpk/woxPodpis.h"

#include <QDir>
#include <QFile>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    WOX_FUZZ_BODY({
        const QString folder = fuzz::freshFolder(QStringLiteral("certyfikaty_podpisu"));
        const QByteArray dane = fuzz::bytes(data, size);
        for (const char* nazwa : {"/kontener.p12", "/certyfikat.pem"}) {
            QFile f(folder + QLatin1String(nazwa));
            if (f.open(QIODevice::WriteOnly))
                f.write(dane);
        }
        for (const TPodpisCertyfikat& c : CertyfikatyFolderu(folder, Now())) {
            (void)LiniaCertyfikatu(c);
            (void)OpisCertyfikatu(c);
            (void)CertyfikatWymagaHasla(c);
        }
    });
    return 0;
}
