// An FA(3) from outside shown and compared: the transformation into a page through our style
// sheet and the field-by-field comparison with itself and with an empty invoice must neither
// crash nor change the document.
#include "FuzzSupport.h"

#include "ksef/exchange/ksefFaktury_Porownanie.h"
#include "ksef/exchange/ksefTransformata.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    WOX_FUZZ_BODY({
        const TXMLFaktura f = LoadFakturaXML(fuzz::bytes(data, size));
        const QByteArray przed = f.Xml();
        TNumerDataLinkKSEF rec;
        rec.Metadane.NumerKSEF = QStringLiteral("<a>");
        rec.Link = QStringLiteral("https://x/\"");
        (void)TransformataNowa()->Transformuj(f, rec);
        TPorownajPolaResult w;
        TPorownaniePolFakturyKSEF::Porownaj(f, f, w, true);
        TPorownaniePolFakturyKSEF::Porownaj(f, NewFaktura(), w, false);
        (void)TPorownaniePolFakturyKSEF::Opis(w);
        if (f.Xml() != przed)
            __builtin_trap();
    });
    return 0;
}
