// The certificate checks with certificates of a throw-away authority named like the KSeF
// test authority: the NIP of the subject, the environment, login against offline usage,
// a wrong password, an expired certificate and a self-signed one.
#include "KsefPeer.h"
#include "ksef/client/woxSgcHelpers.h"

#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/x509.h>
#include <openssl/x509v3.h>

using namespace ksefpeer;

namespace {

struct CertTestowy {
    EVP_PKEY* klucz = nullptr;
    X509* cert = nullptr;
    ~CertTestowy()
    {
        X509_free(cert);
        EVP_PKEY_free(klucz);
    }
};

void dodajRozszerzenie(X509* cert, X509* wystawca, int nid, const char* wartosc)
{
    X509V3_CTX ctx;
    X509V3_set_ctx(&ctx, wystawca, cert, nullptr, nullptr, 0);
    X509_EXTENSION* e = X509V3_EXT_conf_nid(nullptr, &ctx, nid, wartosc);
    X509_add_ext(cert, e, -1);
    X509_EXTENSION_free(e);
}

// A certificate valid from now + odDni to now + doDni (days); signed by wystawca or by itself.
std::unique_ptr<CertTestowy> zrob(const QString& cn, const QString& serial, const char* uzycie, int odDni, int doDni,
                                  const CertTestowy* wystawca)
{
    auto c = std::make_unique<CertTestowy>();
    c->klucz = EVP_EC_gen("P-256");
    c->cert = X509_new();
    X509_set_version(c->cert, 2);
    ASN1_INTEGER_set(X509_get_serialNumber(c->cert), 4242);
    const qint64 przesuniecie = qint64(QDateTime(QDate(2026, 6, 15), QTime(10, 0)).secsTo(QDateTime::currentDateTime()));
    X509_gmtime_adj(X509_getm_notBefore(c->cert), long(odDni * 86400 - przesuniecie));
    X509_gmtime_adj(X509_getm_notAfter(c->cert), long(doDni * 86400 - przesuniecie));
    X509_set_pubkey(c->cert, c->klucz);
    X509_NAME* n = X509_get_subject_name(c->cert);
    X509_NAME_add_entry_by_txt(n, "CN", MBSTRING_UTF8, reinterpret_cast<const unsigned char*>(cn.toUtf8().constData()), -1, -1, 0);
    if (!serial.isEmpty())
        X509_NAME_add_entry_by_NID(n, NID_serialNumber, MBSTRING_UTF8,
                                   reinterpret_cast<const unsigned char*>(serial.toUtf8().constData()), -1, -1, 0);
    X509_set_issuer_name(c->cert, wystawca ? X509_get_subject_name(wystawca->cert) : n);
    if (uzycie)
        dodajRozszerzenie(c->cert, wystawca ? wystawca->cert : c->cert, NID_key_usage, uzycie);
    X509_sign(c->cert, wystawca ? wystawca->klucz : c->klucz, EVP_sha256());
    return c;
}

QString zapisz(const CertTestowy& c, const QString& sciezka, const QByteArray& haslo)
{
    FILE* f = fopen(QFile::encodeName(sciezka).constData(), "w");
    PEM_write_X509(f, c.cert);
    fclose(f);
    const QString klucz = QFileInfo(sciezka).path() + QLatin1Char('/') + QFileInfo(sciezka).completeBaseName() + QStringLiteral(".key");
    f = fopen(QFile::encodeName(klucz).constData(), "w");
    PEM_write_PrivateKey(f, c.klucz, EVP_aes_256_cbc(), reinterpret_cast<const unsigned char*>(haslo.constData()), int(haslo.size()),
                         nullptr, nullptr);
    fclose(f);
    return klucz;
}

} // namespace

TEST_F(KsefBase, CertificatesOfTheTestAuthorityAreCheckedAsTheLoginWindowsNeed)
{
    const auto ca = zrob(QStringLiteral("TEST CCK KSeF"), QString(), "keyCertSign,cRLSign", -30, 365, nullptr);
    struct P {
        QString nazwa, serial;
        const char* uzycie;
        int od, do_;
        QByteArray haslo;
        int rodzaj;
        bool ok;
        quint8 oczekiwanyRodzaj;
        QString blad;   // how Blad ends; empty: no error
    };
    const QList<P> przypadki = {
        {QStringLiteral("logowanie"), QStringLiteral("TINPL-") + kNIP, "digitalSignature", -1, 300, "Haslo!1", 1, true, 1, {}},
        {QStringLiteral("oba"), QStringLiteral("TINPL-") + kNIP, "digitalSignature,nonRepudiation", -1, 300, "Haslo!1", 2, false, 1, {}},
        {QStringLiteral("offline"), QStringLiteral("TINPL-") + kNIP, "nonRepudiation", -1, 300, "Haslo!1", 1, false, 2, {}},
        {QStringLiteral("wygasly"), QStringLiteral("TINPL-") + kNIP, "digitalSignature", -300, -1, "Haslo!1", 1, false, 1,
         QStringLiteral("Certyfikat nie jest teraz ważny.")},
        {QStringLiteral("pesel"), QStringLiteral("PNOPL-44051401359"), "digitalSignature", -1, 300, "Haslo!1", 0, true, 1, {}},
    };
    for (const P& p : przypadki) {
        SCOPED_TRACE(p.nazwa.toStdString());
        const auto c = zrob(QStringLiteral("Jan Kowalski"), p.serial, p.uzycie, p.od, p.do_, ca.get());
        const QString crt = folder + p.nazwa + QStringLiteral(".crt");
        const QString key = zapisz(*c, crt, p.haslo);
        const TwoxCertOK w = TsgcX509CertificateHelper::SprawdzCertyfikat(crt, key, QString::fromUtf8(p.haslo), p.rodzaj);
        EXPECT_EQ(w.OK, p.ok);
        EXPECT_EQ(w.Rodzaj, p.oczekiwanyRodzaj);
        EXPECT_EQ(w.Srodowisko, 2);
        if (p.blad.isEmpty())
            EXPECT_EQ(w.Blad, QString());
        else
            EXPECT_TRUE(w.Blad.endsWith(p.blad)) << w.Blad.toStdString();
        if (p.serial.startsWith(QLatin1String("TINPL"))) {
            EXPECT_EQ(w.NIP, kNIP);
            EXPECT_EQ(w.Identyfikator, QStringLiteral("NIP: ") + kNIP);
        } else {
            EXPECT_EQ(w.PESEL, QStringLiteral("44051401359"));
        }
        EXPECT_TRUE(w.Opis.contains(QStringLiteral("certyfikat dla środowiska DEMO")));
    }

    // A wrong password never opens the key.
    const auto c = zrob(QStringLiteral("Jan Kowalski"), QStringLiteral("TINPL-") + kNIP, "digitalSignature", -1, 300, ca.get());
    const QString crt = folder + QStringLiteral("haslo.crt");
    const QString key = zapisz(*c, crt, "Dobre-Haslo");
    const TwoxCertOK zle = TsgcX509CertificateHelper::SprawdzCertyfikat(crt, key, QStringLiteral("Zle-Haslo"), 1);
    EXPECT_FALSE(zle.OK);
    EXPECT_TRUE(zle.Blad.contains(QStringLiteral("całkiem możliwe, że nie pasuje"))) << zle.Blad.toStdString();
    EXPECT_TRUE(TsgcX509CertificateHelper::SprawdzCertyfikat(crt, key, QStringLiteral("Dobre-Haslo"), 1).OK);

    // A self-signed certificate with an unknown identifier belongs to no environment.
    const auto sam = zrob(QStringLiteral("Sam Sobie"), QStringLiteral("IDCPL-ABC123456"), "digitalSignature", -1, 300, nullptr);
    const QString samCrt = folder + QStringLiteral("sam.crt");
    zapisz(*sam, samCrt, "x");
    const TwoxCertOK s = TsgcX509CertificateHelper::SprawdzPlikCertyfikatu(samCrt, 0);
    EXPECT_TRUE(s.OK);
    EXPECT_EQ(s.Srodowisko, 0);
    EXPECT_TRUE(s.Opis.contains(QStringLiteral("*** samopodpisany!")));
    EXPECT_EQ(s.Identyfikator, QStringLiteral("nierozpoznany identyfikator: IDCPL-ABC123456"));

    const TwoxCertOK brak = TsgcX509CertificateHelper::SprawdzPlikCertyfikatu(folder + QStringLiteral("nie-ma.crt"), 0);
    EXPECT_FALSE(brak.OK);
    EXPECT_FALSE(brak.Blad.isEmpty());
}
