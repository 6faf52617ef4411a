/*
 * Binds xmlsec at run time, so the program itself need not link to it. Two tables list the
 * functions wanted from the core library and from its OpenSSL engine, and BibliotekaXmlsec joins
 * them into one set of pointers that callers share.
 */
#include "ksef/client/ksefBibliotekaXmlsec.h"

#include "platform/BibliotekaSystemowa.h"

namespace {

// A new core function needs both a field in FunkcjeXmlsecRdzen and a line here; a field without a
// line keeps its nullptr default.
struct TabelaXmlsecRdzen : FunkcjeXmlsecRdzen {
    void Wez(platform::SymboleBiblioteki& s)
    {
        WOX_FUNKCJA(s, xmlSecErrorsSetCallback);
        WOX_FUNKCJA(s, xmlSecInit);
        WOX_FUNKCJA(s, xmlSecCheckVersionExt);
        WOX_FUNKCJA(s, xmlSecDSigCtxCreate);
        WOX_FUNKCJA(s, xmlSecDSigCtxDestroy);
        WOX_FUNKCJA(s, xmlSecDSigCtxSign);
        WOX_FUNKCJA(s, xmlSecDSigCtxVerify);
        WOX_FUNKCJA(s, xmlSecKeyCreate);
        WOX_FUNKCJA(s, xmlSecKeySetValue);
        WOX_FUNKCJA(s, xmlSecKeyDestroy);
        WOX_FUNKCJA(s, xmlSecKeyDataDestroy);
        WOX_FUNKCJA(s, xmlSecTmplSignatureCreateNsPref);
        WOX_FUNKCJA(s, xmlSecTmplSignatureAddReference);
        WOX_FUNKCJA(s, xmlSecTmplReferenceAddTransform);
        WOX_FUNKCJA(s, xmlSecTmplSignatureAddObject);
        WOX_FUNKCJA(s, xmlSecPtrListGetSize);
        WOX_FUNKCJA(s, xmlSecPtrListGetItem);
        WOX_FUNKCJA(s, xmlSecTransformExclC14NGetKlass);
        WOX_FUNKCJA(s, xmlSecTransformEnvelopedGetKlass);
    }
};

// Separate from the core table because these functions are looked up in a second library.
struct TabelaXmlsecOpenSSL : FunkcjeXmlsecOpenSSL {
    void Wez(platform::SymboleBiblioteki& s)
    {
        WOX_FUNKCJA(s, xmlSecOpenSSLAppInit);
        WOX_FUNKCJA(s, xmlSecOpenSSLInit);
        WOX_FUNKCJA(s, xmlSecOpenSSLEvpKeyAdopt);
        WOX_FUNKCJA(s, xmlSecOpenSSLTransformSha256GetKlass);
        WOX_FUNKCJA(s, xmlSecOpenSSLTransformRsaSha256GetKlass);
        WOX_FUNKCJA(s, xmlSecOpenSSLTransformEcdsaSha256GetKlass);
    }
};

} // namespace

const FunkcjeXmlsec* BibliotekaXmlsec(QString* blad)
{
    static platform::FunkcjeBiblioteki<TabelaXmlsecRdzen> rdzen(QStringLiteral("libxmlsec1.so.1"), QStringLiteral("libxmlsec1"));
    static platform::FunkcjeBiblioteki<TabelaXmlsecOpenSSL> openssl(QStringLiteral("libxmlsec1-openssl.so.1"),
                                                                     QStringLiteral("libxmlsec1-openssl"));
    const FunkcjeXmlsecRdzen* r = rdzen.Funkcje(blad);
    // The engine is asked for only once the core is there, so after a core failure *blad is not
    // touched by a second lookup.
    const FunkcjeXmlsecOpenSSL* o = r ? openssl.Funkcje(blad) : nullptr;
    if (!o)
        return nullptr;
    // Reached only when both tables are present, so a failed call never fixes an incomplete set;
    // the first success copies the pointers, and later calls return the same address, which the
    // caller must not delete.
    static const FunkcjeXmlsec razem(*r, *o);
    return &razem;
}
