/*
 * Lists the certificates of a folder, signs an InitUpload document with a chosen one and checks
 * the signature just made. CertyfikatyFolderu turns each readable file into a TPodpisCertyfikat
 * that keeps the path but no key; LiniaCertyfikatu and OpisCertyfikatu put such an entry into
 * words, and CertyfikatWymagaHasla tells whether to ask for a password. PodpiszProbke then reads
 * the file again, takes the key from it, signs what DokumentDoPodpisu returns, saves the result if
 * a path is given and verifies it. The document is a built-in sample, alone or laid over the
 * user's own XML through a small tree of PodpisWezel nodes.
 */
#include "jpk/woxPodpis.h"

#include "core/WoxFiles.h"
#include "core/woxDaty.h"
#include "core/woxDefs.h"
#include "core/woxFolder.h"
#include "core/woxGraniceXML.h"
#include "core/woxJoin.h"
#include "ksef/client/ksefXades.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QList>
#include <QPair>
#include <QXmlStreamReader>
#include <QXmlStreamWriter>

#include <memory>
#include <vector>

#include <openssl/bio.h>
#include <openssl/bn.h>
#include <openssl/crypto.h>
#include <openssl/err.h>
#include <openssl/pem.h>
#include <openssl/pkcs12.h>
#include <openssl/x509.h>
#include <openssl/x509v3.h>

namespace {

constexpr int folderCertyfikatowRodzaj = 32;
// Certificate files are small; a larger file is no certificate of this folder.
constexpr qint64 podpisMaksPliku = 1 << 20;

// These deleters let unique_ptr release OpenSSL objects on each way out of a function, a thrown
// exception included. Every type needs its own free function; plain delete would be wrong for
// them.
struct PodpisX509Del {
    void operator()(X509* x) const { X509_free(x); }
};
struct PodpisKeyDel {
    void operator()(EVP_PKEY* k) const { EVP_PKEY_free(k); }
};
struct PodpisP12Del {
    void operator()(PKCS12* p) const { PKCS12_free(p); }
};
struct PodpisBioDel {
    void operator()(BIO* b) const { BIO_free(b); }
};
struct PodpisStosDel {
    void operator()(STACK_OF(X509)* s) const { sk_X509_pop_free(s, X509_free); }
};
using PodpisX509 = std::unique_ptr<X509, PodpisX509Del>;

// An empty result stands for a file that could not be read, one that was refused and one with no
// content, so callers need a single test.
QByteArray podpisCzytaj(const QString& plik)
{
    // a regular file only: a device or a pipe under the name has no size to check
    QByteArray dane;
    return CzytajPlikZewnetrzny(plik, podpisMaksPliku, dane) ? dane : QByteArray();
}

// The search starts at -1, which means before the first entry, so the first field of that kind
// wins when a name repeats it. A missing field gives an empty text, on which podpisOpisz bases its
// fallbacks.
QString podpisPoleNazwy(const X509_NAME* n, int nid)
{
    const int i = X509_NAME_get_index_by_NID(n, nid, -1);
    if (i < 0)
        return QString();
    const ASN1_STRING* s = X509_NAME_ENTRY_get_data(X509_NAME_get_entry(n, i));
    unsigned char* utf8 = nullptr;
    // The conversion allocates a new buffer that has to go back through OPENSSL_free; a negative
    // length means that nothing was allocated.
    const int len = ASN1_STRING_to_UTF8(&utf8, s);
    if (len < 0)
        return QString();
    const QString t = QString::fromUtf8(reinterpret_cast<const char*>(utf8), len);
    OPENSSL_free(utf8);
    return t;
}

QString podpisCalaNazwa(const X509_NAME* n)
{
    std::unique_ptr<BIO, PodpisBioDel> b(BIO_new(BIO_s_mem()));
    // RFC 2253 output normally escapes every byte above 127, so "ł" would come out as \C5\82. With
    // that flag removed the bytes stay UTF-8 and fromUtf8 restores the letters.
    X509_NAME_print_ex(b.get(), n, 0, XN_FLAG_RFC2253 & ~ASN1_STRFLGS_ESC_MSB);
    char* p = nullptr;
    // The pointer leads into the BIO's own memory; the QString has to be built before b goes out
    // of scope.
    const long len = BIO_get_mem_data(b.get(), &p);
    return QString::fromUtf8(p, int(len));
}

// A missing or unreadable time becomes 0, which podpisWaznyW takes as no limit on that side.
TDateTime podpisCzas(const ASN1_TIME* t)
{
    struct tm tm {};
    if (!t || ASN1_TIME_to_tm(t, &tm) != 1)
        return 0;
    // struct tm counts years from 1900 and months from 0, so March 2026 arrives as 126 and 2.
    // Certificate times are in UTC and are turned into local time for display and comparison.
    const QDateTime utc(QDate(tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday), QTime(tm.tm_hour, tm.tm_min, tm.tm_sec),
                        Qt::UTC);
    return QDateTimeToDateTime(utc.toLocalTime());
}

// The certificate stays with the caller: the names, dates and serial number are read through
// pointers into x and must not be freed here. The path goes into Certificate because signing opens
// the file again.
TPodpisCertyfikat podpisOpisz(X509* x, const QString& plik, bool pkcs12)
{
    TPodpisCertyfikat c;
    const X509_NAME* podmiot = X509_get_subject_name(x);
    const X509_NAME* wystawca = X509_get_issuer_name(x);
    c.Usable = true;
    c.Text4 = podpisCalaNazwa(podmiot);
    c.Text1 = podpisPoleNazwy(podmiot, NID_commonName);
    if (c.Text1.isEmpty())
        c.Text1 = c.Text4;
    c.Text2 = podpisPoleNazwy(wystawca, NID_commonName);
    c.Text3 = podpisPoleNazwy(podmiot, NID_organizationName);
    if (c.Text3.isEmpty())
        c.Text3 = podpisPoleNazwy(podmiot, NID_pkcs9_emailAddress);
    if (const ASN1_INTEGER* sn = X509_get0_serialNumber(x)) {
        // A serial number can be up to 20 bytes long, too much for an integer type, so it goes
        // through a BIGNUM to hexadecimal text.
        std::unique_ptr<BIGNUM, void (*)(BIGNUM*)> bn(ASN1_INTEGER_to_BN(sn, nullptr), BN_free);
        if (bn) {
            char* hex = BN_bn2hex(bn.get());
            c.Text5 = QString::fromLatin1(hex);
            OPENSSL_free(hex);
        }
    }
    c.ValidFrom = podpisCzas(X509_get0_notBefore(x));
    c.ValidTo = podpisCzas(X509_get0_notAfter(x));
    // The mask keeps the eight low bits, which are the ones OpisCertyfikatu tests; the
    // decipher-only bit, 0x8000, lies above them and is dropped.
    const uint32_t ku = X509_get_key_usage(x);
    // without the extension every use is allowed: shown as none named
    c.KeyUsage = ku == UINT32_MAX ? 0 : int(ku & 0xFF);
    // UINT32_MAX means that the extension is absent. The flags then keep their initial values;
    // masking that number would set them all.
    const uint32_t xku = X509_get_extended_key_usage(x);
    if (xku != UINT32_MAX) {
        c.ForServer = xku & XKU_SSL_SERVER;
        c.ForClientAuth = xku & XKU_SSL_CLIENT;
        c.ForEmail = xku & XKU_SMIME;
        c.Purpose2 = xku & XKU_CODE_SIGN;
        c.ForTimeStamping = xku & XKU_TIMESTAMP;
    }
    c.Text6 = QFileInfo(plik).fileName();
    c.Certificate = plik;
    c.PKCS12 = pkcs12;
    // Failed lookups can leave entries in OpenSSL's error queue, which belongs to the thread.
    // Clearing it keeps later code from taking them for its own failure.
    ERR_clear_error();
    return c;
}

PodpisX509 podpisCertPEM(const QByteArray& dane)
{
    // A certificate file may hold PEM text or bare DER bytes, whatever its suffix, so PEM is tried
    // first and DER after it; null means neither fitted. The BIO reads straight from dane without
    // a copy, so dane must outlive it.
    std::unique_ptr<BIO, PodpisBioDel> b(BIO_new_mem_buf(dane.constData(), int(dane.size())));
    PodpisX509 x(PEM_read_bio_X509(b.get(), nullptr, nullptr, nullptr));
    if (!x) {
        const unsigned char* p = reinterpret_cast<const unsigned char*>(dane.constData());
        x.reset(d2i_X509(nullptr, &p, long(dane.size())));
    }
    ERR_clear_error();
    return x;
}

std::unique_ptr<PKCS12, PodpisP12Del> podpisP12(const QByteArray& dane)
{
    // d2i moves the pointer it is given, hence the local p. Only the outer structure is read here,
    // which takes no password.
    const unsigned char* p = reinterpret_cast<const unsigned char*>(dane.constData());
    std::unique_ptr<PKCS12, PodpisP12Del> p12(d2i_PKCS12(nullptr, &p, long(dane.size())));
    ERR_clear_error();
    return p12;
}

bool podpisWaznyW(const TPodpisCertyfikat& c, TDateTime moment)
{
    // Both ends belong to the valid period: a moment equal to ValidTo still passes. With both
    // dates at 0 any moment passes, which keeps containers with unread dates in the list.
    return !(c.ValidFrom != 0 && moment < c.ValidFrom) && !(c.ValidTo != 0 && moment > c.ValidTo);
}

// The private key beside a PEM certificate: in the same file, else in the file of the same name
// with ".key".
QByteArray podpisKluczPEM(const QString& plikCertyfikatu, const QByteArray& dane)
{
    // The shortened marker fits "BEGIN PRIVATE KEY-----" as well as the RSA, EC and ENCRYPTED
    // forms.
    if (dane.contains("PRIVATE KEY-----"))
        return dane;
    // completeBaseName drops the last suffix only, so "firma.2026.crt" leads to "firma.2026.key".
    // If that file cannot be read, the result is empty.
    const QFileInfo fi(plikCertyfikatu);
    return podpisCzytaj(fi.absolutePath() + QLatin1Char('/') + fi.completeBaseName() + QStringLiteral(".key"));
}

QByteArray podpisDER(X509* x)
{
    // The first call only measures. The second writes and moves p to the end of the data, so it
    // gets a separate pointer and der keeps its start.
    const int n = i2d_X509(x, nullptr);
    if (n <= 0)
        return QByteArray();
    QByteArray der(n, '\0');
    unsigned char* p = reinterpret_cast<unsigned char*>(der.data());
    i2d_X509(x, &p);
    return der;
}

} // namespace

QString FolderCertyfikatow() { return TWoxFolder::GetPath(folderCertyfikatowRodzaj); }

TPodpisCertyfikaty CertyfikatyFolderu(const QString& Folder, TDateTime Moment)
{
    TPodpisCertyfikaty wynik;
    if (Folder.isEmpty())
        return wynik;
    // QDir matches these patterns without regard to case, so "FIRMA.P12" is found too; that is why
    // the suffix is lowered before it is compared.
    const QFileInfoList pliki = QDir(Folder).entryInfoList(
        {QStringLiteral("*.p12"), QStringLiteral("*.pfx"), QStringLiteral("*.pem"), QStringLiteral("*.crt")}, QDir::Files,
        QDir::Name | QDir::IgnoreCase);
    for (const QFileInfo& fi : pliki) {
        const QByteArray dane = podpisCzytaj(fi.absoluteFilePath());
        if (dane.isEmpty())
            continue;
        const QString suf = fi.suffix().toLower();
        if (suf == QLatin1String("p12") || suf == QLatin1String("pfx")) {
            auto p12 = podpisP12(dane);
            if (!p12)
                continue;
            // a container whose certificate is not locked shows it; a locked one waits for the password
            X509* x = nullptr;
            EVP_PKEY* k = nullptr;
            TPodpisCertyfikat c;
            // Parsing can succeed with a key but no certificate, hence the test of x. Such a
            // container takes the same branch as a locked one.
            if (PKCS12_parse(p12.get(), "", &k, &x, nullptr) == 1 && x) {
                c = podpisOpisz(x, fi.absoluteFilePath(), true);
            } else {
                // Nothing inside could be read, so the file name serves as the label. The entry
                // stays selectable, and PodpiszProbke examines the password and the dates once the
                // user has given the password.
                c.Usable = true;
                c.Text1 = fi.fileName();
                c.Text2 = QStringLiteral("PKCS#12 chroniony hasłem");
                c.Text6 = fi.fileName();
                c.Certificate = fi.absoluteFilePath();
                c.PKCS12 = true;
            }
            // Both pointers are raw and may be null here; the OpenSSL free functions accept null,
            // so one release serves both branches.
            X509_free(x);
            EVP_PKEY_free(k);
            ERR_clear_error();
            if (podpisWaznyW(c, Moment))
                wynik << c;
            continue;
        }
        // A file without a certificate, such as a .pem with only a key, is passed over. A
        // certificate without its key is still listed; PodpiszProbke reports the missing key.
        PodpisX509 x = podpisCertPEM(dane);
        if (!x)
            continue;
        TPodpisCertyfikat c = podpisOpisz(x.get(), fi.absoluteFilePath(), false);
        if (podpisWaznyW(c, Moment))
            wynik << c;
    }
    return wynik;
}

QString LiniaCertyfikatu(const TPodpisCertyfikat& C)
{
    return JoinValues(QStringLiteral(" · "),
                      {C.Text1, C.Text2,
                       C.ValidTo != 0 ? QStringLiteral("wygasa ") + ElapsedText(0, C.ValidTo) : QString(),
                       C.ForClientAuth ? QStringLiteral("CLI") : QString(), C.ForEmail ? QStringLiteral("Email") : QString(),
                       C.ForServer ? QStringLiteral("Server") : QString(),
                       C.ForTimeStamping ? QStringLiteral("Time") : QString()});
}

QString OpisCertyfikatu(const TPodpisCertyfikat& C)
{
    if (!C.Usable)
        return QStringLiteral("-");
    WoxValues v{C.Text1, QStringLiteral("·"), C.Text3};
    const struct {
        int bit;
        const char16_t* opis;
    } uzycia[] = {{0x80, u"Podpis elektroniczny"}, {0x20, u"Szyfrowanie klucza"},     {0x10, u"Szyfrowanie danych"},
                  {0x04, u"Podpisywanie certyfikatów"}, {0x02, u"Podpisywanie CRL"}, {0x01, u"Tylko szyfrowanie"}};
    // Each set bit adds its own phrase, in table order: a KeyUsage of 0xA0 gives "Podpis
    // elektroniczny" and then "Szyfrowanie klucza".
    for (const auto& u : uzycia)
        if (C.KeyUsage & u.bit)
            v.push_back(QString::fromUtf16(u.opis));
    v.push_back(QStringLiteral("·"));
    v.push_back(C.Text6);
    if (C.ValidFrom != 0 || C.ValidTo != 0) {
        v.push_back(QStringLiteral("·"));
        v.push_back(FormatDatePL(QStringLiteral("d-mm-yyyy"), C.ValidFrom));
        v.push_back(QStringLiteral("do"));
        v.push_back(FormatDatePL(QStringLiteral("d-mm-yyyy"), C.ValidTo));
    }
    return JoinScalarValues(v);
}

bool CertyfikatWymagaHasla(const TPodpisCertyfikat& C)
{
    // A container counts as locked even if the listing could open it. For PEM the key text
    // decides: "ENCRYPTED" stands in the BEGIN line of PKCS#8 keys and in the Proc-Type header of
    // the older form.
    if (C.PKCS12)
        return true;
    const QByteArray dane = podpisCzytaj(C.Certificate);
    return podpisKluczPEM(C.Certificate, dane).contains("ENCRYPTED");
}

// Every value is a constant, so each call returns the same text. It must remain well-formed,
// because DokumentDoPodpisu uses its parsed tree without a null check, and no element may have two
// children of one name, because dziecko would merge them.
QString ProbkaInitUpload()
{
    QString xml;
    QXmlStreamWriter w(&xml);
    w.setAutoFormatting(true);
    w.writeStartDocument();
    w.writeStartElement(QStringLiteral("InitUpload"));
    // Called after the start of InitUpload, this puts the declaration on that element.
    w.writeDefaultNamespace(QStringLiteral("http://e-dokumenty.mf.gov.pl"));
    w.writeTextElement(QStringLiteral("DocumentType"), QStringLiteral("JPK"));
    w.writeTextElement(QStringLiteral("Version"), QStringLiteral("01.02.01.20160617"));
    w.writeStartElement(QStringLiteral("EncryptionKey"));
    w.writeAttribute(QStringLiteral("algorithm"), QStringLiteral("RSA"));
    w.writeAttribute(QStringLiteral("encoding"), QStringLiteral("Base64"));
    w.writeAttribute(QStringLiteral("mode"), QStringLiteral("ECB"));
    w.writeAttribute(QStringLiteral("padding"), QStringLiteral("PKCS#1"));
    w.writeCharacters(QStringLiteral("..."));
    w.writeEndElement();
    w.writeStartElement(QStringLiteral("DocumentList"));
    w.writeStartElement(QStringLiteral("Document"));
    w.writeStartElement(QStringLiteral("FormCode"));
    w.writeAttribute(QStringLiteral("schemaVersion"), QStringLiteral("1-1"));
    w.writeAttribute(QStringLiteral("systemCode"), QStringLiteral("JPK_VAT (3)"));
    w.writeCharacters(QStringLiteral("JPK_VAT"));
    w.writeEndElement();
    w.writeTextElement(QStringLiteral("FileName"), QStringLiteral("JPK_VAT_3_v1-1_20181208.xml"));
    w.writeTextElement(QStringLiteral("ContentLength"), QStringLiteral("8736"));
    w.writeStartElement(QStringLiteral("HashValue"));
    w.writeAttribute(QStringLiteral("algorithm"), QStringLiteral("SHA-256"));
    w.writeAttribute(QStringLiteral("encoding"), QStringLiteral("Base64"));
    w.writeCharacters(QStringLiteral("mYw6Y1qv5kC0zXq3S8bq3V7uQm0kq8S9yJ3n1TgAe4Q="));
    w.writeEndElement();
    w.writeStartElement(QStringLiteral("FileSignatureList"));
    w.writeAttribute(QStringLiteral("filesNumber"), QStringLiteral("1"));
    w.writeStartElement(QStringLiteral("Packaging"));
    // Attributes written after writeEmptyElement still belong to SplitZip. It needs no end of its
    // own, so the next writeEndElement closes Packaging.
    w.writeEmptyElement(QStringLiteral("SplitZip"));
    w.writeAttribute(QStringLiteral("mode"), QStringLiteral("zip"));
    w.writeAttribute(QStringLiteral("type"), QStringLiteral("split"));
    w.writeEndElement();
    w.writeStartElement(QStringLiteral("Encryption"));
    w.writeStartElement(QStringLiteral("AES"));
    w.writeAttribute(QStringLiteral("block"), QStringLiteral("16"));
    w.writeAttribute(QStringLiteral("mode"), QStringLiteral("CBC"));
    w.writeAttribute(QStringLiteral("padding"), QStringLiteral("PKCS#7"));
    w.writeAttribute(QStringLiteral("size"), QStringLiteral("256"));
    w.writeStartElement(QStringLiteral("IV"));
    w.writeAttribute(QStringLiteral("bytes"), QStringLiteral("16"));
    w.writeAttribute(QStringLiteral("encoding"), QStringLiteral("Base64"));
    w.writeCharacters(QStringLiteral("tW7pLk2qZx9mBv4nHs8cRg=="));
    // These three ends close IV, AES and Encryption; FileSignature below is therefore a sibling of
    // Encryption inside FileSignatureList.
    w.writeEndElement();
    w.writeEndElement();
    w.writeEndElement();
    w.writeStartElement(QStringLiteral("FileSignature"));
    w.writeTextElement(QStringLiteral("OrdinalNumber"), QStringLiteral("1"));
    w.writeTextElement(QStringLiteral("FileName"), QStringLiteral("JPK_VAT_3_v1-1_20181208-000.xml.zip.aes"));
    w.writeTextElement(QStringLiteral("ContentLength"), QStringLiteral("16"));
    w.writeStartElement(QStringLiteral("HashValue"));
    w.writeAttribute(QStringLiteral("algorithm"), QStringLiteral("MD5"));
    w.writeAttribute(QStringLiteral("encoding"), QStringLiteral("Base64"));
    w.writeCharacters(QStringLiteral("q1Yk3s9ZbW7mXh2cVr8tNg=="));
    w.writeEndElement();
    w.writeEndElement();
    w.writeEndElement();
    w.writeEndElement();
    w.writeEndElement();
    w.writeEndElement();
    w.writeEndDocument();
    return xml;
}

namespace {

// One element of a document read for signing: its name, attributes (namespace declarations
// among them), text and child elements, in document order.
struct PodpisWezel {
    QString nazwa;
    QList<QPair<QString, QString>> atrybuty;
    QString tekst;
    std::vector<std::unique_ptr<PodpisWezel>> dzieci;

    // Replacing a value in place keeps each name unique, as XML allows an attribute only once per
    // element, and leaves the order as it was read.
    void ustawAtrybut(const QString& n, const QString& v)
    {
        for (auto& a : atrybuty)
            if (a.first == n) {
                a.second = v;
                return;
            }
        atrybuty.append({n, v});
    }
    // Returns the first child of that name or appends a new, empty one. The reference stays valid
    // when dzieci grows, because the vector moves only the pointers and not the nodes.
    PodpisWezel& dziecko(const QString& n)
    {
        for (auto& d : dzieci)
            if (d->nazwa == n)
                return *d;
        dzieci.push_back(std::make_unique<PodpisWezel>());
        dzieci.back()->nazwa = n;
        return *dzieci.back();
    }
};

// The root of the XML text; null when it is not well-formed or has no element.
std::unique_ptr<PodpisWezel> podpisCzytajXML(const QString& xml)
{
    if (!PrzekroczoneGraniceXML(xml).isEmpty())
        return nullptr;
    QXmlStreamReader r(xml);
    // Without namespace processing, names keep the prefixes they were written with and can be
    // written back unchanged.
    r.setNamespaceProcessing(false);
    std::unique_ptr<PodpisWezel> korzen;
    // The stack holds the chain of open elements, the innermost last; the nodes themselves belong
    // to korzen.
    std::vector<PodpisWezel*> stos;
    while (!r.atEnd()) {
        r.readNext();
        if (r.isStartElement()) {
            PodpisWezel* w = nullptr;
            if (stos.empty()) {
                if (korzen)
                    return nullptr;
                korzen = std::make_unique<PodpisWezel>();
                w = korzen.get();
            } else {
                stos.back()->dzieci.push_back(std::make_unique<PodpisWezel>());
                w = stos.back()->dzieci.back().get();
            }
            w->nazwa = r.qualifiedName().toString();
            // A default declaration has an empty prefix and becomes "xmlns", others become
            // "xmlns:" and the prefix. From here on they are ordinary attributes, so the sample's
            // xmlns can replace the document's.
            for (const QXmlStreamNamespaceDeclaration& n : r.namespaceDeclarations())
                w->ustawAtrybut(n.prefix().isEmpty() ? QStringLiteral("xmlns") : QStringLiteral("xmlns:") + n.prefix(),
                                n.namespaceUri().toString());
            for (const QXmlStreamAttribute& a : r.attributes())
                w->ustawAtrybut(a.qualifiedName().toString(), a.value().toString());
            stos.push_back(w);
        } else if (r.isEndElement()) {
            stos.pop_back();
        } else if (r.isCharacters() && !r.isWhitespace() && !stos.empty()) {
            // Chunks of pure white space are indentation and are dropped, since the output is
            // indented anew. Text around child elements is gathered into one string, which
            // podpisPisz writes before the children.
            stos.back()->tekst += r.text();
        }
    }
    // An error can come after part of the tree is built; that part is discarded, so callers get a
    // whole document or null.
    return r.hasError() ? nullptr : std::move(korzen);
}

// The sample's attributes and contents set over the document, each at its path.
void podpisNaloz(PodpisWezel& cel, const PodpisWezel& wzor)
{
    for (const auto& a : wzor.atrybuty)
        cel.ustawAtrybut(a.first, a.second);
    // Only leaves of the sample carry text over. A Version in the document takes the sample's
    // value, a missing one is created by dziecko and filled by the recursion, and elements unknown
    // to the sample stay as they are.
    if (wzor.dzieci.empty() && !wzor.tekst.isEmpty())
        cel.tekst = wzor.tekst;
    for (const auto& d : wzor.dzieci)
        podpisNaloz(cel.dziecko(d->nazwa), *d);
}

void podpisPisz(QXmlStreamWriter& w, const PodpisWezel& n)
{
    w.writeStartElement(n.nazwa);
    // Attributes must come before the text, because the writer closes the start tag at the first
    // character or child.
    for (const auto& a : n.atrybuty)
        w.writeAttribute(a.first, a.second);
    if (!n.tekst.isEmpty())
        w.writeCharacters(n.tekst);
    for (const auto& d : n.dzieci)
        podpisPisz(w, *d);
    w.writeEndElement();
}

} // namespace

QString DokumentDoPodpisu(const QString& PlikDoPodpisania)
{
    const QString probka = ProbkaInitUpload();
    if (PlikDoPodpisania.isEmpty())
        return probka;
    QFile f(PlikDoPodpisania);
    std::unique_ptr<PodpisWezel> dokument;
    if (f.open(QIODevice::ReadOnly))
        dokument = podpisCzytajXML(QString::fromUtf8(f.readAll()));
    // An unreadable file signs the sample alone; nothing is said about the file.
    if (!dokument)
        return probka;
    // podpisNaloz does not compare the names of the two roots, so whatever root the file had is
    // renamed first.
    dokument->nazwa = QStringLiteral("InitUpload");
    podpisNaloz(*dokument, *podpisCzytajXML(probka));
    QString xml;
    QXmlStreamWriter w(&xml);
    w.setAutoFormatting(true);
    w.writeStartDocument();
    podpisPisz(w, *dokument);
    w.writeEndDocument();
    return xml;
}

// The steps depend on their order: document, certificate file, key, signature, saving,
// verification. The code after each MsgErrorAbortJoin relies on that call not returning.
TWynikPodpisu PodpiszProbke(const TPodpisCertyfikat& C, const QString& Haslo, const QString& PlikPodpisany,
                            const QString& PlikDoPodpisania)
{
    const QString dokument = DokumentDoPodpisu(PlikDoPodpisania);
    if (!C.Usable || C.Certificate.isEmpty())
        MsgErrorAbortJoin({QStringLiteral("Nie wybrano certyfikatu!")});
    const QByteArray dane = podpisCzytaj(C.Certificate);
    if (dane.isEmpty())
        MsgErrorAbortJoin({QStringLiteral("Nie można odczytać pliku certyfikatu:"), C.Certificate});
    TWynikPodpisu w;
    if (C.PKCS12) {
        auto p12 = podpisP12(dane);
        QByteArray haslo = Haslo.toUtf8();
        X509* x = nullptr;
        EVP_PKEY* k = nullptr;
        const bool otwarty = p12 && PKCS12_parse(p12.get(), haslo.constData(), &k, &x, nullptr) == 1;
        // The UTF-8 copy of the password is wiped before the outcome is tested, so a failed
        // opening clears it as well.
        OPENSSL_cleanse(haslo.data(), size_t(haslo.size()));
        // Both raw pointers get owners before the first possible stop, so a container that yields
        // only one of the two is released properly too.
        PodpisX509 cert(x);
        std::unique_ptr<EVP_PKEY, PodpisKeyDel> klucz(k);
        ERR_clear_error();
        if (!otwarty || !cert || !klucz)
            MsgErrorAbortJoin({QStringLiteral("Nie można otworzyć pliku PKCS#12. Sprawdź hasło."), QStringLiteral("\r\n"),
                               C.Certificate});
        const TPodpisCertyfikat opis = podpisOpisz(cert.get(), C.Certificate, true);
        // The dates of a locked container were unknown when it was listed, so this is the first
        // point where they can be tested.
        if (!podpisWaznyW(opis, Now()))
            MsgErrorAbortJoin({QStringLiteral("Certyfikat nie jest ważny:"), opis.Text1});
        // the key goes to the signer in memory only and is wiped after
        std::unique_ptr<BIO, PodpisBioDel> b(BIO_new(BIO_s_mem()));
        // Without a cipher the key is written as plain PEM, so the signer needs no password for
        // it. It then exists in the BIO and in kluczPEM: the first copy is wiped at once, the
        // second after signing, on success and on an exception alike.
        PEM_write_bio_PrivateKey(b.get(), klucz.get(), nullptr, nullptr, 0, nullptr, nullptr);
        char* p = nullptr;
        const long len = BIO_get_mem_data(b.get(), &p);
        QByteArray kluczPEM(p, int(len));
        OPENSSL_cleanse(p, size_t(len));
        try {
            w.Xml = PodpiszXAdESDanymi(dokument, podpisDER(cert.get()), kluczPEM, QString());
        } catch (...) {
            OPENSSL_cleanse(kluczPEM.data(), size_t(kluczPEM.size()));
            throw;
        }
        OPENSSL_cleanse(kluczPEM.data(), size_t(kluczPEM.size()));
    } else {
        QByteArray kluczPEM = podpisKluczPEM(C.Certificate, dane);
        if (kluczPEM.isEmpty())
            MsgErrorAbortJoin({QStringLiteral("Brak klucza prywatnego certyfikatu."), QStringLiteral("\r\n"),
                               QStringLiteral("Klucz musi być w tym samym pliku PEM albo w pliku .key o tej samej nazwie:"),
                               C.Certificate});
        try {
            // Here the signer gets the certificate file's bytes as they are, PEM or DER, and Haslo
            // goes along for an encrypted key.
            w.Xml = PodpiszXAdESDanymi(dokument, dane, kluczPEM, Haslo);
        } catch (...) {
            OPENSSL_cleanse(kluczPEM.data(), size_t(kluczPEM.size()));
            throw;
        }
        OPENSSL_cleanse(kluczPEM.data(), size_t(kluczPEM.size()));
    }
    if (!PlikPodpisany.isEmpty()) {
        // QSaveFile writes to a temporary file and replaces the target only at commit, so a failed
        // write leaves an existing file untouched. The failure does not stop the method: the
        // signed text stays in Xml and BladZapisu tells the reason.
        QSaveFile f(PlikPodpisany);
        if (f.open(QIODevice::WriteOnly) && f.write(w.Xml.toUtf8()) >= 0 && f.commit())
            w.Zapisany = true;
        else
            w.BladZapisu = f.errorString();
    }
    // The check reads the text in memory, not the saved file, and runs whether or not saving
    // worked. A failed check only shows in the result, where a Kod of 0 means passed.
    const TWeryfikacjaXAdES v = SprawdzXAdES(w.Xml, Now());
    w.Kod = v.Kod;
    w.Zweryfikowany = v.Kod == 0;
    w.Raport = JoinValues(QStringLiteral("\r\n"), {v.Raport, v.Kroki});
    return w;
}
