#pragma once
// xmlsec (the core and its OpenSSL engine), opened when the first XAdES signature is made or
// checked, not at the program's start. The transform classes the headers name through macros
// (xmlSecTransformSha256Id...) are taken here through their getters.
#include <QString>
#include <xmlsec/crypto.h>
#include <xmlsec/errors.h>
#include <xmlsec/list.h>
#include <xmlsec/openssl/evp.h>
#include <xmlsec/templates.h>
#include <xmlsec/transforms.h>
#include <xmlsec/xmldsig.h>
#include <xmlsec/xmlsec.h>

struct FunkcjeXmlsecRdzen {
    decltype(&::xmlSecErrorsSetCallback) xmlSecErrorsSetCallback = nullptr;
    decltype(&::xmlSecInit) xmlSecInit = nullptr;
    decltype(&::xmlSecCheckVersionExt) xmlSecCheckVersionExt = nullptr;
    decltype(&::xmlSecDSigCtxCreate) xmlSecDSigCtxCreate = nullptr;
    decltype(&::xmlSecDSigCtxDestroy) xmlSecDSigCtxDestroy = nullptr;
    decltype(&::xmlSecDSigCtxSign) xmlSecDSigCtxSign = nullptr;
    decltype(&::xmlSecDSigCtxVerify) xmlSecDSigCtxVerify = nullptr;
    decltype(&::xmlSecKeyCreate) xmlSecKeyCreate = nullptr;
    decltype(&::xmlSecKeySetValue) xmlSecKeySetValue = nullptr;
    decltype(&::xmlSecKeyDestroy) xmlSecKeyDestroy = nullptr;
    decltype(&::xmlSecKeyDataDestroy) xmlSecKeyDataDestroy = nullptr;
    decltype(&::xmlSecTmplSignatureCreateNsPref) xmlSecTmplSignatureCreateNsPref = nullptr;
    decltype(&::xmlSecTmplSignatureAddReference) xmlSecTmplSignatureAddReference = nullptr;
    decltype(&::xmlSecTmplReferenceAddTransform) xmlSecTmplReferenceAddTransform = nullptr;
    decltype(&::xmlSecTmplSignatureAddObject) xmlSecTmplSignatureAddObject = nullptr;
    decltype(&::xmlSecPtrListGetSize) xmlSecPtrListGetSize = nullptr;
    decltype(&::xmlSecPtrListGetItem) xmlSecPtrListGetItem = nullptr;
    decltype(&::xmlSecTransformExclC14NGetKlass) xmlSecTransformExclC14NGetKlass = nullptr;
    decltype(&::xmlSecTransformEnvelopedGetKlass) xmlSecTransformEnvelopedGetKlass = nullptr;
};

struct FunkcjeXmlsecOpenSSL {
    decltype(&::xmlSecOpenSSLAppInit) xmlSecOpenSSLAppInit = nullptr;
    decltype(&::xmlSecOpenSSLInit) xmlSecOpenSSLInit = nullptr;
    decltype(&::xmlSecOpenSSLEvpKeyAdopt) xmlSecOpenSSLEvpKeyAdopt = nullptr;
    decltype(&::xmlSecOpenSSLTransformSha256GetKlass) xmlSecOpenSSLTransformSha256GetKlass = nullptr;
    decltype(&::xmlSecOpenSSLTransformRsaSha256GetKlass) xmlSecOpenSSLTransformRsaSha256GetKlass = nullptr;
    decltype(&::xmlSecOpenSSLTransformEcdsaSha256GetKlass) xmlSecOpenSSLTransformEcdsaSha256GetKlass = nullptr;
};

struct FunkcjeXmlsec : FunkcjeXmlsecRdzen, FunkcjeXmlsecOpenSSL {
    FunkcjeXmlsec(const FunkcjeXmlsecRdzen& r, const FunkcjeXmlsecOpenSSL& o) : FunkcjeXmlsecRdzen(r), FunkcjeXmlsecOpenSSL(o) {}
};

// Both libraries' functions, or nullptr with the Polish reason in *blad when one is missing.
const FunkcjeXmlsec* BibliotekaXmlsec(QString* blad = nullptr);
