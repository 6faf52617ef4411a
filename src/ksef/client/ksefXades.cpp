/*
 * Signs XML documents with an enveloped XAdES signature and verifies such signatures, using
 * OpenSSL for certificates and keys, libxml2 for the tree and xmlsec through a table of functions
 * obtained at run time. Signing parses the text, adds a signature template and the signed
 * properties to the root, lets xmlsec fill in the digests and value, then inserts the certificate
 * and serialises. Verification walks the same structure backwards and stops at the first failed
 * check with a code, a report and the steps passed. Both paths call xadesStart before xmlsec, and
 * lend it a thread-local error list that must be detached before the list goes out of scope.
 */
#include "ksef/client/ksefXades.h"

#include "core/woxBledyXML.h"
#include "core/woxDefs.h"
#include "core/woxGraniceXML.h"
#include "core/woxJoin.h"
#include "core/woxXmlDoc.h"
#include "ksef/client/ksefBibliotekaXmlsec.h"

#include <QByteArray>
#include <QCryptographicHash>
#include <QDateTime>
#include <QFile>
#include <QStringList>
#include <QTimeZone>
#include <QUuid>
#include <memory>
#include <mutex>

#include <libxml/parser.h>
#include <libxml/tree.h>
#include <libxml/valid.h>
#include <openssl/bn.h>
#include <openssl/err.h>
#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/x509.h>

namespace {

const char* const xadesNs = "http://uri.etsi.org/01903/v1.3.2#";
const char* const xadesTypSignedProperties = "http://uri.etsi.org/01903#SignedProperties";
const char* const xadesDsNs = "http://www.w3.org/2000/09/xmldsig#";

struct XadesDocDel {
    void operator()(xmlDoc* d) const { xmlFreeDoc(d); }
};
struct XadesX509Del {
    void operator()(X509* x) const { X509_free(x); }
};
struct XadesKeyDel {
    void operator()(EVP_PKEY* k) const { EVP_PKEY_free(k); }
};
// The destroy function comes from the run-time table, so the deleter has to carry a pointer to it.
// Destroying the context also destroys the key set as its signKey.
struct XadesCtxDel {
    const FunkcjeXmlsec* x;
    void operator()(xmlSecDSigCtx* c) const { x->xmlSecDSigCtxDestroy(c); }
};
using XadesDoc = std::unique_ptr<xmlDoc, XadesDocDel>;

// xmlsec reports into this list instead of stderr; the callers show it as the step log.
thread_local QStringList* xadesBledy = nullptr;

// Reports arriving while this thread has no list attached are dropped. Otherwise one line of
// subject and message is appended; the source position and reason code are left out.
void xadesZbierzBlad(const char* file, int line, const char* func, const char* errorObject, const char* errorSubject,
                     int reason, const char* msg)
{
    Q_UNUSED(file);
    Q_UNUSED(line);
    Q_UNUSED(func);
    Q_UNUSED(errorObject);
    Q_UNUSED(reason);
    if (!xadesBledy)
        return;
    *xadesBledy << QStringLiteral("%1: %2").arg(QString::fromUtf8(errorSubject ? errorSubject : ""),
                                                 QString::fromUtf8(msg ? msg : ""));
}

// The library's functions, started once; without the library a Polish error naming its package.
const FunkcjeXmlsec& xadesStart()
{
    QString blad;
    const FunkcjeXmlsec* x = BibliotekaXmlsec(&blad);
    if (!x)
        throw Exception(blad);
    static std::once_flag raz;
    // If the start-up throws, call_once leaves the flag unset, so the next call tries again. The
    // callback is installed first so that errors from the initialisation itself already go through
    // it.
    std::call_once(raz, [x] {
        x->xmlSecErrorsSetCallback(xadesZbierzBlad);
        if (x->xmlSecInit() < 0
            || x->xmlSecCheckVersionExt(XMLSEC_VERSION_MAJOR, XMLSEC_VERSION_MINOR, XMLSEC_VERSION_SUBMINOR, xmlSecCheckVersionABICompatible) != 1
            || x->xmlSecOpenSSLAppInit(nullptr) < 0 || x->xmlSecOpenSSLInit() < 0)
            throw Exception(QStringLiteral("Nie można uruchomić biblioteki podpisu XML."));
    });
    return *x;
}

// Drains this thread's OpenSSL error queue into one line, oldest first. The queue is empty
// afterwards, so a second call returns an empty text.
QString xadesBladOpenSSL()
{
    QStringList t;
    while (const unsigned long e = ERR_get_error()) {
        char buf[256];
        ERR_error_string_n(e, buf, sizeof buf);
        t << QString::fromLatin1(buf);
    }
    return t.join(QLatin1Char(' '));
}

// Password callback for the PEM reader; u must point to a QByteArray. The result is the number of
// bytes copied, with no terminator, cut to the size of OpenSSL's buffer. Without a callback
// OpenSSL would ask for the password on the terminal.
int xadesHaslo(char* buf, int size, int, void* u)
{
    const QByteArray& h = *static_cast<const QByteArray*>(u);
    const int n = qMin(size, int(h.size()));
    memcpy(buf, h.constData(), size_t(n));
    return n;
}

QByteArray xadesCzytajPlik(const QString& plik, const QString& coTo)
{
    QFile f(plik);
    if (!f.open(QIODevice::ReadOnly))
        throw Exception(QStringLiteral("Nie można odczytać pliku %1: %2").arg(coTo, plik));
    // At most 1 << 20 = 1,048,576 bytes are read, which bounds the memory used whatever file was
    // chosen.
    return f.read(1 << 20);
}

// Tries PEM first and then DER, and returns null when the data is neither. The failed PEM attempt
// leaves entries in the error queue, which are cleared so that a later xadesBladOpenSSL doesn't
// report them.
std::unique_ptr<X509, XadesX509Del> xadesCert(const QByteArray& dane)
{
    BIO* b = BIO_new_mem_buf(dane.constData(), int(dane.size()));
    std::unique_ptr<X509, XadesX509Del> x(PEM_read_bio_X509(b, nullptr, nullptr, nullptr));
    BIO_free(b);
    if (!x) {
        const unsigned char* p = reinterpret_cast<const unsigned char*>(dane.constData());
        x.reset(d2i_X509(nullptr, &p, long(dane.size())));
    }
    ERR_clear_error();
    return x;
}

QByteArray xadesDER(X509* x)
{
    // The first call only measures. The second writes through p and moves it forward, which is why
    // p is separate from the array's own pointer.
    const int n = i2d_X509(x, nullptr);
    if (n <= 0)
        return QByteArray();
    QByteArray der(n, '\0');
    unsigned char* p = reinterpret_cast<unsigned char*>(der.data());
    i2d_X509(x, &p);
    return der;
}

QString xadesNazwa(const X509_NAME* n)
{
    BIO* b = BIO_new(BIO_s_mem());
    // RFC 2253 output normally escapes bytes above 127, so "ł" would come out as \C5\82. Removing
    // that flag keeps Polish letters as plain UTF-8, which fromUtf8 below then decodes.
    X509_NAME_print_ex(b, n, 0, XN_FLAG_RFC2253 & ~ASN1_STRFLGS_ESC_MSB);
    char* data = nullptr;
    const long len = BIO_get_mem_data(b, &data);
    const QString t = QString::fromUtf8(data, int(len));
    BIO_free(b);
    return t;
}

QString xadesNumerSeryjny(X509* x)
{
    // A serial number can be longer than 64 bits, so it goes through a big number to decimal text:
    // the bytes 01 00 give "256". A failed conversion gives a null text.
    BIGNUM* bn = ASN1_INTEGER_to_BN(X509_get0_serialNumber(x), nullptr);
    char* dec = bn ? BN_bn2dec(bn) : nullptr;
    const QString t = dec ? QString::fromLatin1(dec) : QString();
    OPENSSL_free(dec);
    BN_free(bn);
    return t;
}

// Returns local time, so it can be compared with the program's other times; 0 means a missing or
// unreadable date. The tm fields need shifting: March 2025 is stored as year 125 and month 2.
TDateTime xadesCzas(const ASN1_TIME* t)
{
    struct tm tm {};
    if (!t || ASN1_TIME_to_tm(t, &tm) != 1)
        return 0;
    const QDateTime utc(QDate(tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday), QTime(tm.tm_hour, tm.tm_min, tm.tm_sec),
                        Qt::UTC);
    return QDateTimeToDateTime(utc.toLocalTime());
}

const xmlChar* xc(const char* s) { return reinterpret_cast<const xmlChar*>(s); }

// A null text creates an element without content. The temporary UTF-8 copy lives until the call
// ends, and libxml2 makes its own copy of the content by then.
xmlNodePtr xadesDziecko(xmlNodePtr rodzic, const char* nazwa, xmlNsPtr ns, const QString& tekst = QString())
{
    return xmlNewChild(rodzic, ns, xc(nazwa), tekst.isNull() ? nullptr : xc(tekst.toUtf8().constData()));
}

// The first element below (or at) n with this local name and namespace.
xmlNodePtr xadesZnajdz(xmlNodePtr n, const char* nazwa, const char* ns)
{
    // Depth first, in document order, and it also follows the siblings after n. Callers use this:
    // passing a node's children searches below it, passing sig->next searches what comes after the
    // signature. A null n gives null, so lookups can be nested without checks.
    for (; n; n = n->next) {
        if (n->type != XML_ELEMENT_NODE)
            continue;
        if (xmlStrEqual(n->name, xc(nazwa)) && n->ns && xmlStrEqual(n->ns->href, xc(ns)))
            return n;
        if (xmlNodePtr w = xadesZnajdz(n->children, nazwa, ns))
            return w;
    }
    return nullptr;
}

// A missing node gives an empty text, which lets callers pass a search result straight in.
// Trimming removes the line breaks that may surround a Base64 value.
QString xadesTekst(xmlNodePtr n)
{
    if (!n)
        return QString();
    xmlChar* t = xmlNodeGetContent(n);
    const QString s = QString::fromUtf8(reinterpret_cast<const char*>(t)).trimmed();
    xmlFree(t);
    return s;
}

// Registers every "Id" attribute as an XML ID so that "#..." references resolve; a repeated Id
// makes the document ambiguous (a copy of the signed part elsewhere) and is refused.
bool xadesRejestrujId(xmlDocPtr doc, xmlNodePtr n)
{
    for (; n; n = n->next) {
        if (n->type != XML_ELEMENT_NODE)
            continue;
        if (xmlAttrPtr a = xmlHasProp(n, xc("Id"))) {
            xmlChar* v = xmlNodeListGetString(doc, a->children, 1);
            // The lookup comes before the registration so that a second element with the same Id
            // is detected. The first refusal ends the whole walk.
            const bool nowy = v && !xmlGetID(doc, v) && xmlAddID(nullptr, doc, v, a);
            xmlFree(v);
            if (!nowy)
                return false;
        }
        if (!xadesRejestrujId(doc, n->children))
            return false;
    }
    return true;
}

// The document as the outside XML readers read it: within the size and attribute bounds, no
// network, no huge-document mode, the parser's reports kept out of stderr. Refused: empty,
// and why (the bound it broke, or the parser's first report) in powod.
XadesDoc xadesParsuj(const QString& xml, QString& powod)
{
    const QByteArray utf8 = xml.toUtf8();
    if (utf8.size() > NajwiekszyDokumentXML) {
        powod = ZaDuzyXMLText(utf8.size());
        return XadesDoc();
    }
    powod = PrzekroczoneGraniceXML(utf8);
    if (!powod.isEmpty())
        return XadesDoc();
    // Must be created before the parse, because the parser's reports are taken from it afterwards.
    const TBledyXML bledy;
    // The text has just been converted to UTF-8, so that encoding is given explicitly and
    // overrides a different one named in the document's own XML declaration.
    XadesDoc doc(xmlReadMemory(utf8.constData(), int(utf8.size()), nullptr, "UTF-8", XML_PARSE_NONET | XML_PARSE_NOWARNING | XML_PARSE_NOERROR));
    if (!doc)
        powod = bledy.Przyczyna().Opis;
    return doc;
}

} // namespace

QString PodpiszXAdES(const QString& Xml, const QString& PlikCertyfikatu, const QString& PlikKlucza, const QString& Haslo)
{
    // The certificate is checked here, before the key file is read, so that the error can name the
    // offending path; the call below knows only bytes.
    const QByteArray certyfikat = xadesCzytajPlik(PlikCertyfikatu, QStringLiteral("certyfikatu"));
    if (!xadesCert(certyfikat))
        throw Exception(JoinScalarValues({QStringLiteral("Plik nie zawiera certyfikatu X.509:"), PlikCertyfikatu}));
    return PodpiszXAdESDanymi(Xml, certyfikat, xadesCzytajPlik(PlikKlucza, QStringLiteral("klucza prywatnego")), Haslo);
}

// Returns the whole document with the signature as the last child of its root, and throws on any
// failure. The certificate may be PEM or DER, but the key must be PEM. The error queue is cleared
// at the start so that a failure reports only errors from this call.
QString PodpiszXAdESDanymi(const QString& Xml, const QByteArray& Certyfikat, const QByteArray& KluczPEM, const QString& Haslo)
{
    const FunkcjeXmlsec& x = xadesStart();
    ERR_clear_error();
    auto cert = xadesCert(Certyfikat);
    if (!cert)
        throw Exception(QStringLiteral("Dane nie zawierają certyfikatu X.509."));
    const QByteArray& kluczPEM = KluczPEM;
    QByteArray haslo = Haslo.toUtf8();
    BIO* b = BIO_new_mem_buf(kluczPEM.constData(), int(kluczPEM.size()));
    std::unique_ptr<EVP_PKEY, XadesKeyDel> klucz(PEM_read_bio_PrivateKey(b, nullptr, xadesHaslo, &haslo));
    BIO_free(b);
    // Overwrites the local UTF-8 copy of the password as soon as the key has been read, before any
    // exception can leave the function. The caller's Haslo is untouched.
    haslo.fill('\0');
    if (!klucz)
        throw Exception(JoinScalarValues({QStringLiteral("Nie można otworzyć klucza prywatnego. Sprawdź hasło."), QStringLiteral("\r\n"),
                                          xadesBladOpenSSL()}));
    if (X509_check_private_key(cert.get(), klucz.get()) != 1) {
        ERR_clear_error();
        throw Exception(QStringLiteral("Klucz prywatny nie pasuje do certyfikatu."));
    }
    xmlSecTransformId metoda = nullptr;
    // The signature method must match the key type: EC keys sign with ECDSA and RSA keys with RSA,
    // both over SHA-256. Other types are refused before the document is touched.
    switch (EVP_PKEY_base_id(klucz.get())) {
    case EVP_PKEY_EC: metoda = x.xmlSecOpenSSLTransformEcdsaSha256GetKlass(); break;
    case EVP_PKEY_RSA: metoda = x.xmlSecOpenSSLTransformRsaSha256GetKlass(); break;
    default: throw Exception(QStringLiteral("Nieobsługiwany rodzaj klucza certyfikatu (wymagany RSA albo EC)."));
    }

    QString powod;
    XadesDoc doc = xadesParsuj(Xml, powod);
    xmlNodePtr root = doc ? xmlDocGetRootElement(doc.get()) : nullptr;
    if (!root)
        throw Exception(JoinScalarValues({QStringLiteral("Tekst do podpisania nie jest poprawnym dokumentem XML."), powod}));

    // One identifier links the signature and its properties. The word prefixes are needed because
    // an XML ID may not begin with a digit, and a UUID often does.
    const QString uid = QUuid::createUuid().toString(QUuid::WithoutBraces);
    const QByteArray idPodpisu = ("Signature-" + uid).toUtf8();
    const QByteArray idWlasciwosci = ("SignedProperties-" + uid).toUtf8();
    xmlNodePtr sig = x.xmlSecTmplSignatureCreateNsPref(doc.get(), x.xmlSecTransformExclC14NGetKlass(), metoda, xc(idPodpisu.constData()), xc("ds"));
    if (!sig)
        throw Exception(QStringLiteral("Nie można przygotować podpisu."));
    xmlAddChild(root, sig);
    // An empty URI refers to the whole document. The enveloped transform takes the signature
    // itself out of the digest, since its value can't be part of its own input, and
    // canonicalisation then turns the rest into fixed bytes. The order of the two matters.
    xmlNodePtr ref = x.xmlSecTmplSignatureAddReference(sig, x.xmlSecOpenSSLTransformSha256GetKlass(), nullptr, xc(""), nullptr);
    x.xmlSecTmplReferenceAddTransform(ref, x.xmlSecTransformEnvelopedGetKlass());
    x.xmlSecTmplReferenceAddTransform(ref, x.xmlSecTransformExclC14NGetKlass());
    const QByteArray uriWlasciwosci = QByteArray("#") + idWlasciwosci;
    xmlNodePtr refWl = x.xmlSecTmplSignatureAddReference(sig, x.xmlSecOpenSSLTransformSha256GetKlass(), nullptr, xc(uriWlasciwosci.constData()),
                                                       xc(xadesTypSignedProperties));
    x.xmlSecTmplReferenceAddTransform(refWl, x.xmlSecTransformExclC14NGetKlass());

    // The signed properties: when, and with which certificate (its digest and issuer/serial).
    xmlNodePtr obj = x.xmlSecTmplSignatureAddObject(sig, nullptr, nullptr, nullptr);
    // The element has to exist before the xades namespace can be declared on it, so it is created
    // first and moved into that namespace afterwards.
    xmlNodePtr qp = xmlNewChild(obj, nullptr, xc("QualifyingProperties"), nullptr);
    xmlNsPtr xades = xmlNewNs(qp, xc(xadesNs), xc("xades"));
    xmlSetNs(qp, xades);
    xmlSetProp(qp, xc("Target"), xc(QByteArray("#" + idPodpisu).constData()));
    xmlNsPtr ds = xmlSearchNsByHref(doc.get(), sig, xc(xadesDsNs));
    xmlNodePtr sp = xadesDziecko(qp, "SignedProperties", xades);
    xmlAttrPtr spId = xmlSetProp(sp, xc("Id"), xc(idWlasciwosci.constData()));
    // No DTD declares "Id" as an identifier, so it is registered by hand. Without this the
    // "#SignedProperties-…" reference wouldn't resolve during signing.
    xmlAddID(nullptr, doc.get(), xc(idWlasciwosci.constData()), spId);
    xmlNodePtr ssp = xadesDziecko(sp, "SignedSignatureProperties", xades);
    // Local time is converted to UTC to match the literal Z: 14:30 in Polish summer time is
    // written as 12:30:00Z.
    xadesDziecko(ssp, "SigningTime", xades,
                 DateTimeToQDateTime(Now()).toUTC().toString(QStringLiteral("yyyy-MM-ddTHH:mm:ssZ")));
    xmlNodePtr c = xadesDziecko(xadesDziecko(ssp, "SigningCertificate", xades), "Cert", xades);
    xmlNodePtr cd = xadesDziecko(c, "CertDigest", xades);
    xmlSetProp(xadesDziecko(cd, "DigestMethod", ds), xc("Algorithm"), xc("http://www.w3.org/2001/04/xmlenc#sha256"));
    // The digest is taken over the DER form even when the certificate came as PEM. The same bytes
    // are embedded in KeyInfo later, so SprawdzXAdES gets the same digest from them.
    const QByteArray der = xadesDER(cert.get());
    xadesDziecko(cd, "DigestValue", ds, QString::fromLatin1(QCryptographicHash::hash(der, QCryptographicHash::Sha256).toBase64()));
    xmlNodePtr is = xadesDziecko(c, "IssuerSerial", xades);
    xadesDziecko(is, "X509IssuerName", ds, xadesNazwa(X509_get_issuer_name(cert.get())));
    xadesDziecko(is, "X509SerialNumber", ds, xadesNumerSeryjny(cert.get()));

    QStringList bledy;
    xadesBledy = &bledy;
    std::unique_ptr<xmlSecDSigCtx, XadesCtxDel> ctx(x.xmlSecDSigCtxCreate(nullptr), XadesCtxDel{&x});
    xmlSecKeyDataPtr dane = ctx ? x.xmlSecOpenSSLEvpKeyAdopt(klucz.get()) : nullptr;
    // Once adopted, the key belongs to the xmlsec data, so the smart pointer must let go or the
    // key would be freed twice. Ownership then passes on to k, and with signKey to the context.
    if (dane)
        klucz.release();
    xmlSecKeyPtr k = dane ? x.xmlSecKeyCreate() : nullptr;
    if (k && x.xmlSecKeySetValue(k, dane) < 0) {
        x.xmlSecKeyDestroy(k);
        k = nullptr;
    } else if (!k && dane) {
        x.xmlSecKeyDataDestroy(dane);
    }
    int rc = -1;
    if (k) {
        ctx->signKey = k;
        rc = x.xmlSecDSigCtxSign(ctx.get(), sig);
    }
    // Detached before the throw below, because the list is local and the thread's pointer would
    // otherwise outlive it.
    xadesBledy = nullptr;
    if (rc < 0)
        throw Exception(JoinScalarValues({QStringLiteral("Podpisanie się nie udało."), QStringLiteral("\r\n"), bledy.join(QStringLiteral("\r\n")),
                                          xadesBladOpenSSL()}));

    // The certificate goes after the signature value, outside what is signed.
    xmlNodePtr ki = xmlNewNode(ds, xc("KeyInfo"));
    xadesDziecko(xadesDziecko(ki, "X509Data", ds), "X509Certificate", ds, QString::fromLatin1(der.toBase64()));
    // XML Signature prescribes the order SignedInfo, SignatureValue, KeyInfo, Object, so KeyInfo
    // is inserted just before the Object and not appended.
    xmlAddPrevSibling(obj, ki);

    xmlChar* mem = nullptr;
    int size = 0;
    // Written without indentation: added white space would change the canonical form and with it
    // the digests already signed.
    xmlDocDumpMemoryEnc(doc.get(), &mem, &size, "UTF-8");
    const QString wynik = QString::fromUtf8(reinterpret_cast<const char*>(mem), size);
    xmlFree(mem);
    return wynik;
}

// Result codes: 0 valid, 1 a document or signature that fails a check, 2 a verification that
// couldn't run or a certificate not yet valid, 3 an expired certificate. Moment is compared with
// local times. A bad document gives a code and not an exception; only a library that can't be
// started throws.
TWeryfikacjaXAdES SprawdzXAdES(const QString& Xml, TDateTime Moment)
{
    const FunkcjeXmlsec& x = xadesStart();
    TWeryfikacjaXAdES w;
    QStringList kroki;
    // Each exit goes through here, so even an early refusal carries the steps completed until
    // then.
    auto koniec = [&](int kod, const QString& raport) {
        w.Kod = kod;
        w.Kroki = kroki.join(QStringLiteral("\r\n"));
        w.Raport = raport;
        return w;
    };
    QString powod;
    XadesDoc doc = xadesParsuj(Xml, powod);
    xmlNodePtr root = doc ? xmlDocGetRootElement(doc.get()) : nullptr;
    if (!root)
        return koniec(1, JoinScalarValues({QStringLiteral("Dokument nie jest poprawnym XML."), powod}));
    kroki << QStringLiteral("Dokument XML wczytany.");
    xmlNodePtr sig = xadesZnajdz(root, "Signature", xadesDsNs);
    if (!sig)
        return koniec(1, QStringLiteral("Dokument nie zawiera podpisu."));
    if (sig->parent != root)
        return koniec(1, QStringLiteral("Podpis nie jest umieszczony w elemencie głównym dokumentu."));
    if (xadesZnajdz(sig->next, "Signature", xadesDsNs))
        return koniec(1, QStringLiteral("Dokument zawiera więcej niż jeden podpis."));
    // Has to run before the verification, which resolves "#…" references through these
    // registrations.
    if (!xadesRejestrujId(doc.get(), root))
        return koniec(1, QStringLiteral("Dokument zawiera powtórzone identyfikatory (Id)."));

    // Any missing element ends as an empty array and so as the missing-certificate result below.
    // Decoding skips line breaks inside the Base64 text.
    const QByteArray der = QByteArray::fromBase64(xadesTekst(xadesZnajdz(xadesZnajdz(sig->children, "KeyInfo", xadesDsNs), "X509Certificate", xadesDsNs)).toLatin1());
    const unsigned char* p = reinterpret_cast<const unsigned char*>(der.constData());
    std::unique_ptr<X509, XadesX509Del> cert(der.isEmpty() ? nullptr : d2i_X509(nullptr, &p, long(der.size())));
    ERR_clear_error();
    if (!cert)
        return koniec(1, QStringLiteral("Podpis nie zawiera certyfikatu podpisującego."));
    kroki << QStringLiteral("Certyfikat: %1, wystawca: %2, ważny do %3.")
                 .arg(xadesNazwa(X509_get_subject_name(cert.get())), xadesNazwa(X509_get_issuer_name(cert.get())),
                      DateTimeToQDateTime(xadesCzas(X509_get0_notAfter(cert.get()))).toString(QStringLiteral("dd-MM-yyyy hh:mm:ss")));

    QStringList bledy;
    xadesBledy = &bledy;
    std::unique_ptr<xmlSecDSigCtx, XadesCtxDel> ctx(x.xmlSecDSigCtxCreate(nullptr), XadesCtxDel{&x});
    // This returns a reference of its own: xmlsec takes it over on adoption, otherwise it is freed
    // here. Freeing null does nothing.
    EVP_PKEY* publiczny = X509_get_pubkey(cert.get());
    xmlSecKeyDataPtr dane = publiczny ? x.xmlSecOpenSSLEvpKeyAdopt(publiczny) : nullptr;
    if (!dane)
        EVP_PKEY_free(publiczny);
    xmlSecKeyPtr k = dane ? x.xmlSecKeyCreate() : nullptr;
    if (k && x.xmlSecKeySetValue(k, dane) < 0) {
        x.xmlSecKeyDestroy(k);
        k = nullptr;
    } else if (!k && dane) {
        x.xmlSecKeyDataDestroy(dane);
    }
    int rc = -1;
    if (ctx && k) {
        // With signKey set, xmlsec checks the value against the key of the certificate read above
        // instead of looking for one through KeyInfo.
        ctx->signKey = k;
        // Only the document itself may be referenced: no files, no network.
        ctx->enabledReferenceUris = xmlSecTransformUriType(xmlSecTransformUriTypeEmpty | xmlSecTransformUriTypeSameDocument);
        rc = x.xmlSecDSigCtxVerify(ctx.get(), sig);
    } else if (k) {
        // Without a context nothing else would own the key, so it is destroyed directly.
        x.xmlSecKeyDestroy(k);
    }
    xadesBledy = nullptr;
    kroki << bledy;
    // A negative result means the check couldn't be carried out; a wrong digest or value shows
    // only in the status tested next. Since rc stays -1 without a context, ctx is not null from
    // here on.
    if (rc < 0)
        return koniec(2, QStringLiteral("Nie udało się przeprowadzić weryfikacji podpisu."));
    if (ctx->status != xmlSecDSigStatusSucceeded)
        return koniec(1, QStringLiteral("Wartość podpisu albo skrót podpisanych danych się nie zgadza."));
    kroki << QStringLiteral("Wartość podpisu i skróty referencji są zgodne.");

    // Both references must be there: the whole document and the signed properties of this signature.
    xmlNodePtr sp = xadesZnajdz(sig->children, "SignedProperties", xadesNs);
    QString idSp;
    if (xmlChar* v = sp ? xmlGetProp(sp, xc("Id")) : nullptr) {
        idSp = QString::fromUtf8(reinterpret_cast<const char*>(v));
        xmlFree(v);
    }
    bool calosc = false, wlasciwosci = false;
    for (xmlSecSize i = 0; i < x.xmlSecPtrListGetSize(&ctx->signedInfoReferences); ++i) {
        auto* r = static_cast<xmlSecDSigReferenceCtxPtr>(x.xmlSecPtrListGetItem(&ctx->signedInfoReferences, i));
        if (!r || r->status != xmlSecDSigStatusSucceeded)
            continue;
        const QString uri = r->uri ? QString::fromUtf8(reinterpret_cast<const char*>(r->uri)) : QString();
        // An empty URI means the whole document, while an absent one (null) doesn't count as such.
        if (r->uri && uri.isEmpty())
            calosc = true;
        // The test for an empty idSp keeps a bare "#" from matching when the properties have no
        // Id.
        if (!idSp.isEmpty() && uri == QLatin1Char('#') + idSp)
            wlasciwosci = true;
    }
    if (!calosc)
        return koniec(1, QStringLiteral("Podpis nie obejmuje całego dokumentu."));
    if (!wlasciwosci)
        return koniec(1, QStringLiteral("Podpis nie obejmuje właściwości XAdES (SignedProperties)."));
    // KeyInfo lies outside the signed data, so the certificate attached there is tied to the
    // signature only by this digest inside the signed properties. Another certificate issued for
    // the same key would pass the earlier steps and be refused here.
    const QString skrot = xadesTekst(xadesZnajdz(xadesZnajdz(sp, "CertDigest", xadesNs), "DigestValue", xadesDsNs));
    if (skrot != QString::fromLatin1(QCryptographicHash::hash(der, QCryptographicHash::Sha256).toBase64()))
        return koniec(1, QStringLiteral("Właściwości podpisu wskazują inny certyfikat niż dołączony."));
    kroki << QStringLiteral("Właściwości XAdES wskazują dołączony certyfikat.");

    const TDateTime od = xadesCzas(X509_get0_notBefore(cert.get()));
    const TDateTime doKiedy = xadesCzas(X509_get0_notAfter(cert.get()));
    // A date of 0 couldn't be read and its test is skipped. Both limits are inclusive: a Moment
    // equal to either one is accepted.
    if (doKiedy != 0 && Moment > doKiedy)
        return koniec(3, QStringLiteral("Certyfikat podpisu wygasł."));
    if (od != 0 && Moment < od)
        return koniec(2, QStringLiteral("Certyfikat podpisu nie jest jeszcze ważny."));
    return koniec(0, QStringLiteral("Podpis XAdES jest prawidłowy."));
}
