// The certificate checks with certificates of a throw-away authority named like the KSeF
// test authority: the NIP of the subject, the environment, login against offline usage,
// a wrong password, an expired certificate and a self-signed one.
#include "CertTestowy.h"
#include "KsefPeer.h"
#include "ksef/client/woxSgcHelpers.h"

#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/x509.h>
#include <openssl/x509v3.h>

using namespace ksefpeer;

using namespace ksefcert;

TEST_F(KsefBase, CertificatesOfTheTestAuthorityAreCheckedAsTheLoginWindowsNeed)
{
    // Certificates signed by this authority report environment 2, and the self-signed one further
    // down reports 0. The authority's own certificate is not saved or passed to the checks.
    const auto ca = zrob(QStringLiteral("TEST CCK KSeF"), QString(), "keyCertSign,cRLSign", -30, 365, nullptr);
    // rodzaj is the usage asked for, oczekiwanyRodzaj the one read from the certificate: 1 for
    // login, 2 for offline. Asking with 0 accepts the login certificate of the last case.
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
    // digitalSignature makes a certificate one for login even beside nonRepudiation, so "oba"
    // comes out as 1 and is refused when 2 is asked for. nonRepudiation alone gives 2. In these
    // two refused cases Blad stays empty, so a caller has to look at OK and can't judge by the
    // error text. "wygasly" ended one day before the fixed clock and has both OK false and an
    // error.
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
        // The identifier's prefix decides which field is filled: TINPL- the NIP, PNOPL- the PESEL.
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
    // The same two files pass with the right password, so the refusal above came from the password
    // and nothing else.
    EXPECT_TRUE(TsgcX509CertificateHelper::SprawdzCertyfikat(crt, key, QStringLiteral("Dobre-Haslo"), 1).OK);

    // A self-signed certificate with an unknown identifier belongs to no environment.
    const auto sam = zrob(QStringLiteral("Sam Sobie"), QStringLiteral("IDCPL-ABC123456"), "digitalSignature", -1, 300, nullptr);
    const QString samCrt = folder + QStringLiteral("sam.crt");
    zapisz(*sam, samCrt, "x");
    const TwoxCertOK s = TsgcX509CertificateHelper::SprawdzPlikCertyfikatu(samCrt, 0);
    // This check takes the certificate file without a key or password, and finds it OK in spite of
    // the unknown authority and identifier; the doubts are told in Opis and Identyfikator.
    EXPECT_TRUE(s.OK);
    EXPECT_EQ(s.Srodowisko, 0);
    EXPECT_TRUE(s.Opis.contains(QStringLiteral("*** samopodpisany!")));
    EXPECT_EQ(s.Identyfikator, QStringLiteral("nierozpoznany identyfikator: IDCPL-ABC123456"));

    const TwoxCertOK brak = TsgcX509CertificateHelper::SprawdzPlikCertyfikatu(folder + QStringLiteral("nie-ma.crt"), 0);
    EXPECT_FALSE(brak.OK);
    EXPECT_FALSE(brak.Blad.isEmpty());
}
