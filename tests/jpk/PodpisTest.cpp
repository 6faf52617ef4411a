// The signature test's logic: certificate files of the certificate folder valid at a moment are
// listed and described; the sample upload document signed with a throw-away PKCS#12 container
// (password asked for the signing) or a PEM certificate with its key verifies with xmlsec1 and
// with our verifier, a tampered copy fails; a signed file that cannot be written says why.
#include "JpkFixture.h"

#include "core/woxDefs.h"
#include "jpk/ui/TePodpis.h"
#include "jpk/woxPodpis.h"
#include "ksef/client/ksefXades.h"
#include "platform/Clock.h"

#include <QDir>
#include <QLabel>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>

namespace {

// Our verifier's code for the file (0 valid).
int SprawdzXAdESPliku(const QString& plik)
{
    QFile f(plik);
    f.open(QIODevice::ReadOnly);
    return SprawdzXAdES(QString::fromUtf8(f.readAll()), Now()).Kod;
}

class Podpis : public JpkTest {
protected:
    void SetUp() override
    {
        JpkTest::SetUp();
        openssl = QStandardPaths::findExecutable(QStringLiteral("openssl"));
        if (openssl.isEmpty())
            GTEST_SKIP() << "openssl is not on the machine";
        certyfikaty = FolderCertyfikatow();
        // the throw-away certificates are valid from the moment they are made
        platform::Clock::reset();
        pem(QStringLiteral("Jan Żuraw"), QStringLiteral("digitalSignature"), QStringLiteral("podpis"));
        pem(QStringLiteral("Biuro Szyfrujące"), QStringLiteral("digitalSignature,keyEncipherment"), QStringLiteral("szyfr"));
        uruchom({QStringLiteral("pkcs12"), QStringLiteral("-export"), QStringLiteral("-in"), certyfikaty + QStringLiteral("podpis.pem"),
                 QStringLiteral("-inkey"), certyfikaty + QStringLiteral("podpis.key"), QStringLiteral("-out"),
                 certyfikaty + QStringLiteral("kontener.p12"), QStringLiteral("-passout"), QStringLiteral("pass:") + haslo});
        platform::Clock::setFixed(QDateTime::currentDateTime().addSecs(60));
    }
    void uruchom(const QStringList& argumenty)
    {
        QProcess p;
        p.start(openssl, argumenty);
        p.waitForFinished(60000);
        ASSERT_EQ(p.exitCode(), 0) << p.readAllStandardError().toStdString();
    }
    void pem(const QString& nazwa, const QString& uzycie, const QString& plik)
    {
        uruchom({QStringLiteral("req"), QStringLiteral("-x509"), QStringLiteral("-newkey"), QStringLiteral("rsa:2048"),
                 QStringLiteral("-nodes"), QStringLiteral("-days"), QStringLiteral("30"), QStringLiteral("-utf8"), QStringLiteral("-subj"),
                 QStringLiteral("/CN=%1/O=Żuraw i Wspólnicy").arg(nazwa), QStringLiteral("-addext"),
                 QStringLiteral("keyUsage=critical,") + uzycie, QStringLiteral("-addext"), QStringLiteral("extendedKeyUsage=clientAuth,emailProtection"),
                 QStringLiteral("-keyout"), certyfikaty + plik + QStringLiteral(".key"), QStringLiteral("-out"),
                 certyfikaty + plik + QStringLiteral(".pem")});
    }
    TPodpisCertyfikat certyfikat(const QString& plik) const
    {
        for (const TPodpisCertyfikat& c : CertyfikatyFolderu(certyfikaty, Now()))
            if (c.Text6 == plik)
                return c;
        return TPodpisCertyfikat();
    }
    // xmlsec1's verdict trusting the signer's own certificate; -2 without xmlsec1.
    int xmlsec1(const QString& plik) const
    {
        const QString program = QStandardPaths::findExecutable(QStringLiteral("xmlsec1"));
        if (program.isEmpty())
            return -2;
        QProcess p;
        p.start(program, {QStringLiteral("--verify"), QStringLiteral("--trusted-pem"), certyfikaty + QStringLiteral("podpis.pem"),
                          QStringLiteral("--id-attr:Id"), QStringLiteral("http://uri.etsi.org/01903/v1.3.2#:SignedProperties"),
                          QStringLiteral("--enabled-reference-uris"), QStringLiteral("empty,same-doc"), plik});
        p.waitForFinished(30000);
        return p.exitCode();
    }

    QString openssl, certyfikaty;
    const QString haslo = QStringLiteral("Jednorazowe-Hasło-7");
};

TEST_F(Podpis, CertificatesValidAtTheMomentAreListedAndDescribed)
{
    const TPodpisCertyfikaty dzis = CertyfikatyFolderu(certyfikaty, Now());
    QStringList pliki;
    for (const TPodpisCertyfikat& c : dzis)
        pliki << c.Text6;
    EXPECT_EQ(pliki, (QStringList{QStringLiteral("kontener.p12"), QStringLiteral("podpis.pem"), QStringLiteral("szyfr.pem")}));
    // a month and a day on every certificate has ended; a year ago none had begun
    for (const int dni : {31, -365}) {
        QStringList waznePEM;
        for (const TPodpisCertyfikat& c : CertyfikatyFolderu(certyfikaty, Now() + dni))
            if (!c.PKCS12)
                waznePEM << c.Text6;
        EXPECT_TRUE(waznePEM.isEmpty()) << dni << ": " << waznePEM.join(QLatin1Char(',')).toStdString();
    }

    const TPodpisCertyfikat p = certyfikat(QStringLiteral("podpis.pem"));
    EXPECT_EQ(p.Text1, QStringLiteral("Jan Żuraw"));
    EXPECT_EQ(p.Text3, QStringLiteral("Żuraw i Wspólnicy"));
    EXPECT_EQ(p.KeyUsage, 0x80);
    EXPECT_TRUE(p.ForClientAuth && p.ForEmail && !p.ForServer && !p.ForTimeStamping);
    const QString linia = LiniaCertyfikatu(p);
    EXPECT_TRUE(linia.startsWith(QStringLiteral("Jan Żuraw · Jan Żuraw · wygasa "))) << linia.toStdString();
    EXPECT_TRUE(linia.endsWith(QStringLiteral(" · CLI · Email"))) << linia.toStdString();

    const struct {
        const char* plik;
        bool szyfrowanieKlucza;
    } opisy[] = {{"podpis.pem", false}, {"szyfr.pem", true}};
    for (const auto& o : opisy) {
        const QString opis = OpisCertyfikatu(certyfikat(QString::fromLatin1(o.plik)));
        EXPECT_TRUE(opis.contains(o.szyfrowanieKlucza ? QStringLiteral("Podpis elektroniczny Szyfrowanie klucza")
                                                      : QStringLiteral("Podpis elektroniczny ·")))
            << opis.toStdString();
        EXPECT_EQ(opis.contains(QStringLiteral("Szyfrowanie danych")), false) << opis.toStdString();
    }
    EXPECT_EQ(OpisCertyfikatu(TPodpisCertyfikat()), QStringLiteral("-"));
    // the container's certificate is locked by its password: listed by its file, asked for at signing
    const TPodpisCertyfikat k = certyfikat(QStringLiteral("kontener.p12"));
    EXPECT_TRUE(k.PKCS12);
    EXPECT_TRUE(CertyfikatWymagaHasla(k));
    EXPECT_FALSE(CertyfikatWymagaHasla(p));
}

TEST_F(Podpis, SampleSignedWithAThrowAwayContainerVerifiesAndATamperedCopyFails)
{
    const QString podpisany = folder + QStringLiteral("InitUpload żółw.xml.signed.xml");
    const TWynikPodpisu w = PodpiszProbke(certyfikat(QStringLiteral("kontener.p12")), haslo, podpisany);
    EXPECT_TRUE(w.Zapisany) << w.BladZapisu.toStdString();
    EXPECT_TRUE(w.Zweryfikowany) << w.Raport.toStdString();
    EXPECT_TRUE(w.Xml.contains(QStringLiteral("<DocumentType>JPK</DocumentType>")));
    QFile f(podpisany);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray zapisany = f.readAll();
    f.close();
    EXPECT_FALSE(zapisany.startsWith("\xEF\xBB\xBF")) << "UTF-8 without a byte-order mark";
    const int wynik = xmlsec1(podpisany);
    if (wynik == -2)
        GTEST_SKIP() << "xmlsec1 is not on the machine";
    EXPECT_EQ(wynik, 0);

    QByteArray zmieniony = zapisany;
    zmieniony.replace("<ContentLength>8736</ContentLength>", "<ContentLength>8737</ContentLength>");
    ASSERT_NE(zmieniony, zapisany);
    const QString podrobiony = folder + QStringLiteral("podrobiony.xml");
    QFile g(podrobiony);
    ASSERT_TRUE(g.open(QIODevice::WriteOnly));
    g.write(zmieniony);
    g.close();
    EXPECT_NE(xmlsec1(podrobiony), 0);
    EXPECT_NE(SprawdzXAdESPliku(podrobiony), 0);
}

TEST_F(Podpis, WrongPasswordOrNoChoiceStopsWithTheReason)
{
    EXPECT_THROW(PodpiszProbke(certyfikat(QStringLiteral("kontener.p12")), QStringLiteral("złe"), QString()), EAbort);
    EXPECT_TRUE(teksty().last().contains(QStringLiteral("Nie można otworzyć pliku PKCS#12. Sprawdź hasło."))) << teksty().last().toStdString();
    EXPECT_THROW(PodpiszProbke(TPodpisCertyfikat(), QString(), QString()), EAbort);
    EXPECT_EQ(teksty().last(), QStringLiteral("Nie wybrano certyfikatu!"));
}

TEST_F(Podpis, WindowSaysWhenTheSignedFileCannotBeWrittenAndStillVerifies)
{
    TePodpis okno;
    // the folder of the file to sign does not exist: nothing can be written beside it
    okno.SetPlikDoPodpisania(folder + QStringLiteral("brak/JPK.xml"));
    okno.FormShow();
    EXPECT_EQ(okno.lbSigned->text(), QStringLiteral("JPK.xml.signed.xml"));
    okno.WybierzCertyfikat(certyfikat(QStringLiteral("podpis.pem")));
    EXPECT_TRUE(okno.lbWybrany->text().startsWith(QStringLiteral("Jan Żuraw · Żuraw i Wspólnicy Podpis elektroniczny")))
        << okno.lbWybrany->text().toStdString();
    okno.bPodpiszClick();
    const QStringList t = teksty();
    ASSERT_GE(t.size(), 2) << t.join(QStringLiteral("\n---\n")).toStdString();
    EXPECT_TRUE(t.at(t.size() - 2).startsWith(QStringLiteral("Nie udało się zapisać podpisanego pliku:"))) << t.at(t.size() - 2).toStdString();
    EXPECT_TRUE(t.last().startsWith(QStringLiteral("Podpis został zweryfikowany pomyślnie."))) << t.last().toStdString();
    EXPECT_FALSE(QFile::exists(okno.NazwaPlikuPodpisanego()));

    // with no file to sign the labels stay empty, the signing still runs and nothing is written
    TePodpis katalog;
    katalog.FormShow();
    EXPECT_TRUE(katalog.lbPlik->text().isEmpty() && katalog.lbSigned->text().isEmpty() && katalog.lbFolder->text().isEmpty());
    EXPECT_EQ(katalog.lbWybrany->text(), QStringLiteral("-"));
    katalog.WybierzCertyfikat(certyfikat(QStringLiteral("szyfr.pem")));
    katalog.bPodpiszClick();
    EXPECT_TRUE(teksty().last().startsWith(QStringLiteral("Podpis został zweryfikowany pomyślnie."))) << teksty().last().toStdString();
}

// A file set for signing is what gets signed: its own elements stay, its root becomes InitUpload
// and the sample's values are set over it; the signed copy beside it verifies.
TEST_F(Podpis, WindowSignsTheFileSetForSigning)
{
    const QString plik = folder + QStringLiteral("JPK żółw.xml");
    {
        QFile f(plik);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<Zgloszenie><Uwaga>Plik klienta Łódź</Uwaga>"
                "<Version>stara</Version><DocumentList><Document><FileName>moj.xml</FileName></Document></DocumentList>"
                "</Zgloszenie>\n");
    }
    TePodpis okno;
    okno.SetPlikDoPodpisania(plik);
    okno.FormShow();
    okno.WybierzCertyfikat(certyfikat(QStringLiteral("podpis.pem")));
    okno.bPodpiszClick();
    EXPECT_TRUE(teksty().last().startsWith(QStringLiteral("Podpis został zweryfikowany pomyślnie."))) << teksty().last().toStdString();
    QFile g(okno.NazwaPlikuPodpisanego());
    ASSERT_TRUE(g.open(QIODevice::ReadOnly));
    const QString podpisany = QString::fromUtf8(g.readAll());
    g.close();
    for (const char* czesc : {"<InitUpload xmlns=\"http://e-dokumenty.mf.gov.pl\">", "<Uwaga>Plik klienta Łódź</Uwaga>",
                              "<Version>01.02.01.20160617</Version>", "<FileName>JPK_VAT_3_v1-1_20181208.xml</FileName>",
                              "<DocumentType>JPK</DocumentType>", "<ds:Signature"})
        EXPECT_TRUE(podpisany.contains(QString::fromUtf8(czesc))) << czesc << "\n" << podpisany.toStdString();
    EXPECT_FALSE(podpisany.contains(QStringLiteral("Zgloszenie")));
    EXPECT_EQ(podpisany.count(QStringLiteral("<DocumentList>")), 1) << "a path present in the file is not made twice";
    EXPECT_EQ(SprawdzXAdESPliku(okno.NazwaPlikuPodpisanego()), 0);

    // an unreadable file signs the sample alone
    EXPECT_EQ(DokumentDoPodpisu(folder + QStringLiteral("brak.xml")), ProbkaInitUpload());
}

} // namespace
