/*
 * Makes X.509 certificates with OpenSSL and writes them out in the forms the client tests need. A
 * test calls zrob() first for an authority without an issuer, then passes that authority in to
 * sign further certificates. zapisz() stores a result as two PEM files, and base64DER() gives the
 * certificate as text. The issuer is borrowed for the call of zrob() and stays with the caller.
 */
#pragma once
// Certificates of a throw-away authority for the client tests: a key pair per certificate,
// validity relative to the tests' fixed clock, the key written encrypted beside the ".crt".
#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QString>
#include <memory>
#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/x509.h>
#include <openssl/x509v3.h>

namespace ksefcert {

// Owns both pointers, and a copy would free them twice, so zrob() hands it out in a unique_ptr.
struct CertTestowy {
    EVP_PKEY* klucz = nullptr;
    X509* cert = nullptr;
    ~CertTestowy()
    {
        X509_free(cert);
        EVP_PKEY_free(klucz);
    }
};

inline void dodajRozszerzenie(X509* cert, X509* wystawca, int nid, const char* wartosc)
{
    X509V3_CTX ctx;
    X509V3_set_ctx(&ctx, wystawca, cert, nullptr, nullptr, 0);
    X509_EXTENSION* e = X509V3_EXT_conf_nid(nullptr, &ctx, nid, wartosc);
    X509_add_ext(cert, e, -1);
    X509_EXTENSION_free(e);
}

// A certificate valid from now + odDni to now + doDni (days); signed by wystawca or by itself.
inline std::unique_ptr<CertTestowy> zrob(const QString& cn, const QString& serial, const char* uzycie, int odDni, int doDni,
                                  const CertTestowy* wystawca)
{
    auto c = std::make_unique<CertTestowy>();
    c->klucz = EVP_EC_gen("P-256");
    c->cert = X509_new();
    // The stored 2 means version 3, which certificates with extensions need.
    X509_set_version(c->cert, 2);
    ASN1_INTEGER_set(X509_get_serialNumber(c->cert), 4242);
    // X509_gmtime_adj counts from the real clock, so the distance from the fixed 15 June 2026,
    // 10:00 is taken off. Run on 20 June at 10:00 it is 432000 s, and odDni = -1 gives -518400 s,
    // which is 14 June at 10:00.
    const qint64 przesuniecie = qint64(QDateTime(QDate(2026, 6, 15), QTime(10, 0)).secsTo(QDateTime::currentDateTime()));
    X509_gmtime_adj(X509_getm_notBefore(c->cert), long(odDni * 86400 - przesuniecie));
    X509_gmtime_adj(X509_getm_notAfter(c->cert), long(doDni * 86400 - przesuniecie));
    X509_set_pubkey(c->cert, c->klucz);
    X509_NAME* n = X509_get_subject_name(c->cert);
    X509_NAME_add_entry_by_txt(n, "CN", MBSTRING_UTF8, reinterpret_cast<const unsigned char*>(cn.toUtf8().constData()), -1, -1, 0);
    // This is the subject's identifier, such as TINPL- with a NIP, and not the certificate's own
    // number set above.
    if (!serial.isEmpty())
        X509_NAME_add_entry_by_NID(n, NID_serialNumber, MBSTRING_UTF8,
                                   reinterpret_cast<const unsigned char*>(serial.toUtf8().constData()), -1, -1, 0);
    X509_set_issuer_name(c->cert, wystawca ? X509_get_subject_name(wystawca->cert) : n);
    if (uzycie)
        dodajRozszerzenie(c->cert, wystawca ? wystawca->cert : c->cert, NID_key_usage, uzycie);
    // Signed last, as the signature covers the fields set before.
    X509_sign(c->cert, wystawca ? wystawca->klucz : c->klucz, EVP_sha256());
    return c;
}

// The certificate as the API gives it: Base64 of its DER.
inline QString base64DER(const CertTestowy& c)
{
    unsigned char* der = nullptr;
    const int n = i2d_X509(c.cert, &der);
    const QByteArray b(reinterpret_cast<const char*>(der), n);
    OPENSSL_free(der);
    return QString::fromLatin1(b.toBase64());
}

inline QString zapisz(const CertTestowy& c, const QString& sciezka, const QByteArray& haslo)
{
    FILE* f = fopen(QFile::encodeName(sciezka).constData(), "w");
    PEM_write_X509(f, c.cert);
    fclose(f);
    // completeBaseName drops the last suffix, so "logowanie.crt" gives "logowanie.key".
    const QString klucz = QFileInfo(sciezka).path() + QLatin1Char('/') + QFileInfo(sciezka).completeBaseName() + QStringLiteral(".key");
    f = fopen(QFile::encodeName(klucz).constData(), "w");
    PEM_write_PrivateKey(f, c.klucz, EVP_aes_256_cbc(), reinterpret_cast<const unsigned char*>(haslo.constData()), int(haslo.size()),
                         nullptr, nullptr);
    fclose(f);
    return klucz;
}


} // namespace ksefcert
