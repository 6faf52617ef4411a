// The update check, the installer and the usage report against a local stand-in of the maker's
// service on 127.0.0.1 (HTTPS with a throw-away certificate the transport is told to trust).
#include "LocalPeer.h"
#include "ShellFixtures.h"
#include "core/woxMD5.h"
#include "core/woxStringList.h"
#include "core/woxSystem.h"
#include "core/woxZnaki.h"
#include "shell/woxApiBravuro.h"
#include "shell/woxAplikacja.h"
#include "shell/woxRejestr.h"
#include "shell/woxTelemetria.h"
#include "store/woxBazaX1.h"
#include "store/woxBazy.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QThread>

namespace {

// Tries the usual system path before the search through PATH. An empty result is not an error
// here: SetUp takes it as the reason to skip the tests that need the peer.
QString pythonSerwisu()
{
    for (const QString& p : {QStringLiteral("/usr/bin/python3"), QStandardPaths::findExecutable(QStringLiteral("python3"))})
        if (!p.isEmpty() && QFileInfo(p).isExecutable())
            return p;
    return QString();
}

QString opensslSerwisu() { return QStandardPaths::findExecutable(QStringLiteral("openssl")); }

// Runs openssl and waits for it, at most 60 seconds. A program that did not start, ran too long,
// crashed or ended with a code other than 0 all give false, and out is then left as it was.
bool sbUruchom(const QStringList& args, QByteArray* out = nullptr)
{
    QProcess p;
    p.start(opensslSerwisu(), args);
    if (!p.waitForFinished(60000) || p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0)
        return false;
    if (out)
        *out = p.readAllStandardOutput();
    return true;
}

// A fatal assertion may be used just in a function returning void, and it leaves this helper
// alone: after a failed open the test is marked as failed but its next lines still run.
void sbZapisz(const QString& plik, const QByteArray& dane)
{
    QFile f(plik);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(dane);
}

// A missing file and an empty one both give an empty array. The tests use this on the peer's log,
// where either case means that no request arrived.
QByteArray sbCzytaj(const QString& plik)
{
    QFile f(plik);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// A signing key pair (private key file, public key PEM) of the given openssl algorithm.
struct SbKluczTestowy {
    QString prywatny;
    QString publicznyPEM;
    bool ed = true;
    // Makes the private key and then derives the public one from it with a second openssl call,
    // since the checking code wants the public key as PEM text. The kind of key is remembered
    // because podpisz needs another command for each. False means that one of the steps failed or
    // the PEM came out empty.
    bool utworz(const QString& folder, const QString& nazwa, bool ed25519)
    {
        ed = ed25519;
        prywatny = folder + QLatin1Char('/') + nazwa + QStringLiteral(".key");
        const QString pub = folder + QLatin1Char('/') + nazwa + QStringLiteral(".pub");
        const QStringList gen = ed25519 ? QStringList{QStringLiteral("genpkey"), QStringLiteral("-algorithm"), QStringLiteral("ed25519"),
                                                      QStringLiteral("-out"), prywatny}
                                        : QStringList{QStringLiteral("genpkey"), QStringLiteral("-algorithm"), QStringLiteral("RSA"),
                                                      QStringLiteral("-pkeyopt"), QStringLiteral("rsa_keygen_bits:2048"),
                                                      QStringLiteral("-out"), prywatny};
        if (!sbUruchom(gen) || !sbUruchom({QStringLiteral("pkey"), QStringLiteral("-in"), prywatny, QStringLiteral("-pubout"),
                                       QStringLiteral("-out"), pub}))
            return false;
        publicznyPEM = QString::fromLatin1(sbCzytaj(pub));
        return !publicznyPEM.isEmpty();
    }
    // The detached signature of a file.
    QByteArray podpisz(const QString& plik) const
    {
        const QString sig = plik + QStringLiteral(".sig");
        // Ed25519 signs the message itself, so pkeyutl is given the raw file with -rawin. RSA
        // signs a SHA-256 digest, which dgst computes and signs in one step. The signature is
        // written next to the file with ".sig" added and read back; an empty result tells the
        // caller that signing failed.
        const bool ok = ed ? sbUruchom({QStringLiteral("pkeyutl"), QStringLiteral("-sign"), QStringLiteral("-rawin"), QStringLiteral("-inkey"),
                                      prywatny, QStringLiteral("-in"), plik, QStringLiteral("-out"), sig})
                           : sbUruchom({QStringLiteral("dgst"), QStringLiteral("-sha256"), QStringLiteral("-sign"), prywatny,
                                      QStringLiteral("-out"), sig, plik});
        return ok ? sbCzytaj(sig) : QByteArray();
    }
};

// The stand-in installer: records its arguments, one a line.
QByteArray sbSkryptInstalatora(const QString& wynik)
{
    // printf repeats its format for each argument, and "$@" keeps an argument with blanks in one
    // piece, so a folder with a space in its name still takes one line. The existence of the
    // result file is at the same time the proof that the script ran.
    return QByteArray("#!/bin/sh\nprintf '%s\\n' \"$@\" > '") + wynik.toUtf8() + "'\n";
}

class SerwisProducenta : public ShellTest {
protected:
    // The order matters: the certificate must exist before the peer is started with it, and the
    // peer must be listening before its address is given to the program. The test's own public key
    // is then installed as the update key, so what klucz signs is accepted.
    void SetUp() override
    {
        ShellTest::SetUp();
        // Skipping ends SetUp and leaves out the test body, but TearDown still runs, so it must
        // cope with a peer and a key that were never made.
        if (pythonSerwisu().isEmpty() || opensslSerwisu().isEmpty())
            GTEST_SKIP() << "python3 or openssl is missing: no local service peer";
        folder = testenv::makeDir(QStringLiteral("serwis"));
        cert = folder + QStringLiteral("/cert.pem");
        const QString key = folder + QStringLiteral("/cert.key");
        ASSERT_TRUE(sbUruchom({QStringLiteral("req"), QStringLiteral("-x509"), QStringLiteral("-newkey"), QStringLiteral("ec"),
                             QStringLiteral("-pkeyopt"), QStringLiteral("ec_paramgen_curve:prime256v1"), QStringLiteral("-nodes"),
                             QStringLiteral("-keyout"), key, QStringLiteral("-out"), cert, QStringLiteral("-days"), QStringLiteral("2"),
                             QStringLiteral("-subj"), QStringLiteral("/CN=127.0.0.1"), QStringLiteral("-addext"),
                             QStringLiteral("subjectAltName=IP:127.0.0.1")}));
        log = folder + QStringLiteral("/zadania.jsonl");
        // The port is picked for each run instead of being fixed, so tests running side by side or
        // a service already on the machine do not collide with the peer.
        port = testpeer::freeTcpPort();
        ASSERT_TRUE(peer.start(pythonSerwisu(),
                               {QStringLiteral(WOX_SOURCE_DIR "/tests/shell/data/serwis_peer.py"), QString::number(port), log, folder, cert, key},
                               port))
            << peer.output().toStdString();
        ChilkatCaFile = cert;
        baza = QStringLiteral("https://127.0.0.1:%1").arg(port);
        UstawAdresSerwisuProducenta(baza);
        ASSERT_TRUE(klucz.utworz(folder, QStringLiteral("aktualizacje"), true));
        UstawKluczAktualizacji(klucz.publicznyPEM);
        Komunikaty().clear();
    }
    void TearDown() override
    {
        // Both are process-wide: the added trust in the test certificate and the service object
        // with its waiting update. They are dropped before the base class tears down, so the next
        // test starts without them.
        ChilkatCaFile.clear();
        ZwolnijApiBravuro();
        ShellTest::TearDown();
    }

    // The peer was started with this folder, so the next answer is prepared by writing two files,
    // and it can be changed between requests without a restart. Both are written before the call
    // under test, as the request is sent inside it.
    void odpowiedz(int status, const QString& tekst)
    {
        sbZapisz(folder + QStringLiteral("/status"), QByteArray::number(status));
        sbZapisz(folder + QStringLiteral("/odpowiedz"), tekst.toUtf8());
    }
    // An answer offering a build, with the installer's address and signature.
    QString oferta(int numer, const QString& uri = QString(), const QByteArray& podpis = QByteArray(), const QString& size = "123456")
    {
        // The first arg fills both places of %1, the number and norm. The second call fills %2, %3
        // and %4 in a single pass, so a percent sign inside the address is not taken for a
        // placeholder. oferta(1600) alone gives an offer with an empty address and an empty
        // signature, enough for tests that stop before the download.
        return QStringLiteral("jest=TAK\r\nnumer=%1\r\nnorm=%1\r\nbeta=0\r\ninfo=Poprawki KSeF\r\nuwagi=\r\n"
                              "data=2026-07-01\r\niso=2026-07-01T10:00:00\r\nsize=%2\r\nuri=%3\r\npodpis=%4\r\n")
            .arg(numer)
            .arg(size, uri, QString::fromLatin1(podpis.toBase64()));
    }
    // The log holds one JSON object on a line, in the order of arrival. A log that does not exist
    // yet gives an empty list, so "no requests" needs no special case.
    QList<QJsonObject> zadania() const
    {
        QList<QJsonObject> out;
        for (const QByteArray& l : sbCzytaj(log).split('\n'))
            if (!l.trimmed().isEmpty())
                out << QJsonDocument::fromJson(l).object();
        return out;
    }
    // The stand-in installer served at /pliki/NAME; returns its address.
    QString instalator(const QString& nazwa, const QString& wynik)
    {
        // The file must be written before it is signed, so the tests call this first and podpisz
        // afterwards. Changing the file later makes the signature wrong, which one test does on
        // purpose.
        sbZapisz(folder + QLatin1Char('/') + nazwa, sbSkryptInstalatora(wynik));
        return baza + QStringLiteral("/pliki/") + nazwa;
    }
    QString plikAktualizacji() const { return ApiBravuro().FolderPobierania() + QStringLiteral("aktualizacja.exe"); }

    testpeer::LocalProcess peer;
    quint16 port = 0;
    QString folder, cert, log, baza;
    SbKluczTestowy klucz;
};

QStringList sbCzekajNaArgumenty(const QString& plik)
{
    // The installer runs on its own, so the test polls for its file, at most 100 times 50 ms, that
    // is 5 seconds. The shell creates the file before printf fills it, hence the extra 50 ms
    // afterwards. The last line break is cut off, or six arguments would be split into seven with
    // an empty one at the end.
    for (int i = 0; i < 100 && !QFileInfo::exists(plik); ++i)
        QThread::msleep(50);
    QThread::msleep(50);
    QString t = QString::fromUtf8(sbCzytaj(plik));
    if (t.endsWith(QLatin1Char('\n')))
        t.chop(1);
    return t.isEmpty() ? QStringList() : t.split(QLatin1Char('\n'));
}

} // namespace

// ---- addresses ----

TEST_F(ShellTest, AdresAktualizacjiMaKanalBetaTylkoGdyWlaczony)
{
    // The slash at the end of the service address must not be doubled in the result. The running
    // build number, 1597, is part of the path, so the service knows what it is asked about.
    UstawAdresSerwisuProducenta(QStringLiteral("https://serwis.example/"));
    const QString id = WoxApplication()->IDprogramu().isEmpty() ? QStringLiteral("wox") : WoxApplication()->IDprogramu();
    const QString bez = QStringLiteral("https://serwis.example/api24/Velto/") + id + QStringLiteral("/1597/aktualizacja");
    EXPECT_EQ(ApiBravuro().GetUrlAktualizacji(), bez);
    RejestrZapiszTekst(KluczWOX, QStringLiteral("PobierajWersjeBeta"), QStringLiteral("True"));
    EXPECT_TRUE(WersjeBetaWlaczone());
    EXPECT_EQ(ApiBravuro().GetUrlAktualizacji(), bez + QStringLiteral("/beta"));
    // The stored switch and the service object would both outlive the test, and a following one
    // would ask the beta channel without wanting to.
    RejestrUsunWartosc(KluczWOX, QStringLiteral("PobierajWersjeBeta"));
    ZwolnijApiBravuro();
}

TEST_F(ShellTest, AdresRaportuKonczySieSkrotemIdentyfikatoraInstalacji)
{
    const QString url = ApiBravuro().GetUrlTelemetrii();
    const QString ostatni = url.section(QLatin1Char('/'), -1);
    // The form is checked before the value: exactly 12 lower-case hexadecimal digits, the first 48
    // bits of the MD5 of the installation's identifier. The identifier itself does not appear in
    // that part of the address.
    EXPECT_TRUE(QRegularExpression(QStringLiteral("^[0-9a-f]{12}$")).match(ostatni).hasMatch()) << url.toStdString();
    const QByteArray md5 = QCryptographicHash::hash(InstallationID().toLatin1(), QCryptographicHash::Md5).toHex();
    EXPECT_EQ(ostatni, QString::fromLatin1(md5.left(12)));
    EXPECT_EQ(url.section(QLatin1Char('/'), -3, -2), QStringLiteral("1597/telemetria2"));
    EXPECT_EQ(ApiBravuro().GetUrlTelemetrii(), url);   // the same installation, the same address
    ZwolnijApiBravuro();
}

TEST_F(ShellTest, PobieraTylkoPrzezHttpsZSerweraProducenta)
{
    // The service is given with a port, so scheme, host and port all have to agree. The host is
    // compared without regard to letter case and as a whole: a longer name that merely begins with
    // it is refused, and so is an address with a user name in front. An address without a port
    // means 443 for HTTPS and therefore differs.
    UstawAdresSerwisuProducenta(QStringLiteral("https://serwis.example:8443"));
    const struct {
        const char* url;
        bool dozwolony;
    } przypadki[] = {
        {"https://serwis.example:8443/pliki/a.exe", true},
        {"https://SERWIS.example:8443/x", true},
        {"http://serwis.example:8443/pliki/a.exe", false},
        {"https://serwis.example/pliki/a.exe", false},          // another port
        {"https://inny.example:8443/pliki/a.exe", false},
        {"https://serwis.example.inny.pl:8443/a", false},
        {"https://ktos@serwis.example:8443/a", false},
        {"ftp://serwis.example:8443/a", false},
        {"file:///etc/passwd", false},
        {"", false},
    };
    for (const auto& p : przypadki)
        EXPECT_EQ(AdresSerwisuDozwolony(QString::fromLatin1(p.url)), p.dozwolony) << p.url;
    // a service configured without HTTPS allows nothing at all
    UstawAdresSerwisuProducenta(QStringLiteral("http://serwis.example"));
    EXPECT_FALSE(AdresSerwisuDozwolony(QStringLiteral("http://serwis.example/api24/Velto")));
}

// ---- signatures ----

TEST_F(ShellTest, PodpisInstalatoraSprawdzanyKluczemPublicznym)
{
    if (opensslSerwisu().isEmpty())
        GTEST_SKIP() << "openssl is missing";
    const QString f = testenv::makeDir(QStringLiteral("podpisy"));
    SbKluczTestowy ed, rsa, obcy;
    ASSERT_TRUE(ed.utworz(f, QStringLiteral("ed"), true));
    ASSERT_TRUE(rsa.utworz(f, QStringLiteral("rsa"), false));
    ASSERT_TRUE(obcy.utworz(f, QStringLiteral("obcy"), true));
    const QString plik = f + QStringLiteral("/instalator");
    // 300006 bytes, with the distinctive part at the very end. The later change touches the last
    // letter alone, so a check that read just the beginning of the file would not notice it.
    sbZapisz(plik, QByteArray(300000, 'x') + "koniec");
    const QByteArray podpisEd = ed.podpisz(plik), podpisRsa = rsa.podpisz(plik);
    ASSERT_FALSE(podpisEd.isEmpty());
    ASSERT_FALSE(podpisRsa.isEmpty());
    QByteArray zepsuty = podpisEd;
    // Flips one bit and keeps the length, so the refusal comes from the mathematics of the
    // signature and not from its size. podpisEd is not affected, because zepsuty is a copy of its
    // own.
    zepsuty[5] = char(zepsuty[5] ^ 1);
    const struct {
        const char* opis;
        QByteArray podpis;
        QString klucz;
        bool ok;
    } przypadki[] = {
        {"Ed25519", podpisEd, ed.publicznyPEM, true},
        {"RSA-SHA256", podpisRsa, rsa.publicznyPEM, true},
        {"changed signature", zepsuty, ed.publicznyPEM, false},
        {"another key", podpisEd, obcy.publicznyPEM, false},
        {"RSA signature, Ed25519 key", podpisRsa, ed.publicznyPEM, false},
        {"no signature", QByteArray(), ed.publicznyPEM, false},
        {"no key", podpisEd, QString(), false},
        {"broken key", podpisEd, QStringLiteral("-----BEGIN PUBLIC KEY-----\nAAAA\n-----END PUBLIC KEY-----"), false},
    };
    // The error text is tied to the result in both directions: empty when the signature is good,
    // filled when it is not, so the caller has something to show for each refusal.
    for (const auto& p : przypadki) {
        QString blad;
        EXPECT_EQ(PodpisPlikuPoprawny(plik, p.podpis, p.klucz, &blad), p.ok) << p.opis;
        EXPECT_EQ(blad.isEmpty(), p.ok) << p.opis;
    }
    // one changed byte of the file breaks both signatures
    sbZapisz(plik, QByteArray(300000, 'x') + "koniex");
    EXPECT_FALSE(PodpisPlikuPoprawny(plik, podpisEd, ed.publicznyPEM));
    EXPECT_FALSE(PodpisPlikuPoprawny(plik, podpisRsa, rsa.publicznyPEM));
}

// ---- the update check ----

TEST_F(SerwisProducenta, TaSamaWersjaNicNieOferuje)
{
    // 1597 is the running build, so the service offers exactly what is installed. 252 is the
    // status with which update data is delivered; the next test shows that a plain 200 counts as a
    // failed check.
    odpowiedz(252, oferta(1597));
    TAktualizacja a;
    // The first argument tells who asks: 0 is the program itself, which keeps quiet when there is
    // nothing to offer, and 1 is the user from the menu, who gets an answer in any case.
    ApiBravuro().SprawdzAktualizacje(0, a);
    EXPECT_EQ(a.Odpowiedz.Status, 252);
    EXPECT_EQ(a.Wersja.Numer, 1597);
    EXPECT_TRUE(Komunikaty().shown.isEmpty()) << TeksyKomunikatow().toStdString();

    ApiBravuro().SprawdzAktualizacje(1, a);
    ASSERT_EQ(Komunikaty().shown.size(), 1);
    const auto& m = Komunikaty().shown.first();
    EXPECT_EQ(m.kind, platform::MessageKind::Information);
    EXPECT_TRUE(m.text.startsWith(QStringLiteral("Dla Twojej wersji programu nie ma jeszcze aktualizacji."))) << m.text.toStdString();
    EXPECT_TRUE(m.text.contains(QStringLiteral("Dostępna wersja: wersja 1597 z"))) << m.text.toStdString();
    EXPECT_TRUE(m.text.contains(QStringLiteral("kanału BETA"))) << m.text.toStdString();
    EXPECT_FALSE(ApiBravuro().CzekaAktualizacja().Czeka);
    EXPECT_FALSE(QFileInfo::exists(plikAktualizacji()));
    // the check is a POST to the update address with the transport's standard fields
    const QList<QJsonObject> z = zadania();
    // Two calls, two requests: the second check does not reuse the first answer.
    ASSERT_EQ(z.size(), 2);
    EXPECT_EQ(z[0].value("method").toString(), QStringLiteral("POST"));
    EXPECT_TRUE(z[0].value("path").toString().endsWith(QStringLiteral("/1597/aktualizacja")));
    EXPECT_TRUE(z[0].value("body").toString().contains(QStringLiteral("WOX=TAK")));
}

TEST_F(SerwisProducenta, OdpowiedziBezDanychIInneKody)
{
    const struct {
        const char* opis;
        int status;
        QString tresc;
        const char* wMenu;   // the menu's message begins so; nullptr: nothing shown
    } przypadki[] = {
        // asked from the menu, a failed check says so instead of looking like "no update"
        {"status 200", 200, oferta(1600), "Nie udało się sprawdzić dostępności aktualizacji."},
        {"status 404", 404, oferta(1600), "Nie udało się sprawdzić dostępności aktualizacji."},
        {"no size", 252, oferta(1600).replace(QStringLiteral("size=123456\r\n"), QString()), "Nie otrzymałem danych o aktualizacji z serwera."},
        {"size 0", 252, oferta(1600, QString(), QByteArray(), QStringLiteral("0")), "Nie otrzymałem danych o aktualizacji z serwera."},
        {"bad date", 252, oferta(1600).replace(QStringLiteral("iso=2026-07-01T10:00:00"), QStringLiteral("iso=wczoraj")),
         "Nie otrzymałem danych o aktualizacji z serwera."},
        {"no update info", 252, QStringLiteral("jest=NIE\nbeta=1600\nsize=10\niso=2026-07-01T10:00:00\n"),
         "Dla Twojej wersji programu nie ma jeszcze aktualizacji."},
    };
    for (const auto& p : przypadki) {
        odpowiedz(p.status, p.tresc);
        Komunikaty().clear();
        TAktualizacja a;
        // The same answer is tried both ways: the automatic check must stay silent on each of
        // these failures, and the one from the menu must give exactly one message. Both calls send
        // a request of their own.
        ApiBravuro().SprawdzAktualizacje(0, a);
        EXPECT_TRUE(Komunikaty().shown.isEmpty()) << p.opis;
        ApiBravuro().SprawdzAktualizacje(1, a);
        if (!p.wMenu) {
            EXPECT_TRUE(Komunikaty().shown.isEmpty()) << p.opis;
            continue;
        }
        ASSERT_EQ(Komunikaty().shown.size(), 1) << p.opis;
        const QString t = Komunikaty().shown.first().text;
        EXPECT_TRUE(t.startsWith(QString::fromUtf8(p.wMenu))) << p.opis << ": " << t.toStdString();
        EXPECT_TRUE(t.contains(QStringLiteral("aby zobaczyć pliki dostępne do pobrania."))) << p.opis;
    }
    // the BETA hint names the beta build when the beta channel is off
    const QString ostatni = Komunikaty().shown.first().text;
    EXPECT_TRUE(ostatni.contains(QStringLiteral("Brak informacji o aktualizacji."))) << ostatni.toStdString();
    EXPECT_TRUE(ostatni.contains(QStringLiteral("Dostępna jest wersja 1600 w kanale BETA."))) << ostatni.toStdString();
    EXPECT_FALSE(ApiBravuro().CzekaAktualizacja().Czeka);
}

TEST_F(SerwisProducenta, NowszaWersjaZDobrymPodpisemUruchamiaSieRaz)
{
    const QString wynik = folder + QStringLiteral("/argumenty.txt");
    const QString uri = instalator(QStringLiteral("setup-1600"), wynik);
    // The signature is made over the file the peer will serve, so it can be taken just after
    // instalator has written it.
    const QByteArray podpis = klucz.podpisz(folder + QStringLiteral("/setup-1600"));
    ASSERT_FALSE(podpis.isEmpty());
    odpowiedz(252, oferta(1600, uri, podpis));
    int zamkniecia = 0;
    // Replaces the closing of the program, which would end the test run, by a counter. It refers
    // to a local variable, so the hooks are reset right after the call, before anything can fail
    // and leave the test.
    ApiBravuroHooks.ZamknijAplikacje = [&] { ++zamkniecia; };

    Komunikaty().answer({true});   // "TAK!" to the question
    TAktualizacja a;
    ApiBravuro().SprawdzAktualizacje(1, a);
    ApiBravuroHooks = TApiBravuroHooks();
    // At least two, because the checks below need the question and then the confirmation. The
    // order tells the flow: ask, download, check the signature, report, close the program.
    ASSERT_GE(Komunikaty().shown.size(), 2) << TeksyKomunikatow().toStdString();
    EXPECT_EQ(Komunikaty().shown[0].kind, platform::MessageKind::Question);
    EXPECT_TRUE(Komunikaty().shown[0].text.contains(QStringLiteral("Teraz masz program w wersji 1597 z")));
    EXPECT_TRUE(Komunikaty().shown[0].text.contains(QStringLiteral("Co zmieniliśmy?\r\nPoprawki KSeF")));
    EXPECT_TRUE(Komunikaty().shown[1].text.startsWith(QStringLiteral("Pobrałem aktualizację."))) << TeksyKomunikatow().toStdString();
    EXPECT_TRUE(a.Pobrano);
    EXPECT_EQ(zamkniecia, 1);
    const TCzekaAktualizacja czeka = ApiBravuro().CzekaAktualizacja();
    // The update now just waits. The program has been asked to close, and the installer is started
    // by a separate call, so that it does not run while the program's files are in use.
    ASSERT_TRUE(czeka.Czeka);
    EXPECT_EQ(czeka.Instalator, plikAktualizacji());
    // downloaded to the shared data folder; the program folder is only where it installs
    EXPECT_FALSE(QFileInfo::exists(ApiBravuro().FolderProgramu() + QStringLiteral("aktualizacja.exe")));
    EXPECT_TRUE(czeka.Parametry.contains(QStringLiteral("-d") + ApiBravuro().FolderProgramu()));
    EXPECT_EQ(sbCzytaj(czeka.Instalator), sbCzytaj(folder + QStringLiteral("/setup-1600")));

    // a second check while it waits only says so
    Komunikaty().clear();
    ApiBravuro().SprawdzAktualizacje(1, a);
    ASSERT_EQ(Komunikaty().shown.size(), 1);
    EXPECT_TRUE(Komunikaty().shown[0].text.startsWith(QStringLiteral("Aktualizacja została pobrana i czeka na zainstalowanie.")));

    ASSERT_TRUE(ApiBravuro().UruchomInstalator());
    // UruchomInstalator returns without waiting for the script, so the arguments are read once its
    // file appears. The folder is passed twice, as -d and as /DIR=, and both must name the same
    // place, with a slash at the end.
    const QStringList args = sbCzekajNaArgumenty(wynik);
    const QString folderProgramu = ApiBravuro().FolderProgramu();
    const QString id = WoxApplication()->IDprogramu().isEmpty() ? QStringLiteral("wox") : WoxApplication()->IDprogramu();
    ASSERT_EQ(args.size(), 6) << args.join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(args[0], QStringLiteral("-d") + folderProgramu);
    EXPECT_EQ(args[1], QStringLiteral("-sp") + id);
    EXPECT_EQ(args[2], QStringLiteral("/Aktualizacja"));
    EXPECT_EQ(args[3], QStringLiteral("/SP-"));
    EXPECT_EQ(args[4], QStringLiteral("/DIR=") + folderProgramu);
    EXPECT_TRUE(args[5].startsWith(QStringLiteral("/COMPONENTS=")));
    EXPECT_TRUE(folderProgramu.endsWith(QLatin1Char('/')));
    // started at most once
    QFile::remove(wynik);
    EXPECT_FALSE(ApiBravuro().UruchomInstalator());
    QThread::msleep(300);
    EXPECT_FALSE(QFileInfo::exists(wynik));
}

TEST_F(SerwisProducenta, ZlyPodpisNiczegoNieUruchamia)
{
    const QString wynik = folder + QStringLiteral("/argumenty.txt");
    const QString uri = instalator(QStringLiteral("setup-zly"), wynik);
    // signed, then changed on the server
    const QByteArray podpis = klucz.podpisz(folder + QStringLiteral("/setup-zly"));
    // The added line does not change what the script does with its arguments: had it been started,
    // the result file would exist. The signature was made before this change and no longer fits.
    sbZapisz(folder + QStringLiteral("/setup-zly"), sbSkryptInstalatora(wynik) + "echo podmieniony\n");
    odpowiedz(252, oferta(1600, uri, podpis));
    Komunikaty().answer({true});
    TAktualizacja a;
    ApiBravuro().SprawdzAktualizacje(0, a);
    // The automatic check speaks too when there is a newer build: first the question, then the
    // reason for the refusal. The downloaded file must be gone afterwards, so it cannot be picked
    // up by a later start.
    ASSERT_EQ(Komunikaty().shown.size(), 2) << TeksyKomunikatow().toStdString();
    EXPECT_TRUE(Komunikaty().shown[0].text.startsWith(QStringLiteral("Może najpierw pobierzemy aktualizację?")));
    EXPECT_TRUE(Komunikaty().shown[1].text.contains(QStringLiteral("nie przeszedł sprawdzenia podpisu")));
    EXPECT_FALSE(a.Pobrano);
    EXPECT_FALSE(ApiBravuro().CzekaAktualizacja().Czeka);
    EXPECT_FALSE(QFileInfo::exists(plikAktualizacji()));
    EXPECT_FALSE(ApiBravuro().UruchomInstalator());
    QThread::msleep(300);
    EXPECT_FALSE(QFileInfo::exists(wynik));
}

TEST_F(SerwisProducenta, PlikPodmienionyPoPobraniuNieStartuje)
{
    const QString wynik = folder + QStringLiteral("/argumenty.txt");
    const QString uri = instalator(QStringLiteral("setup-ok"), wynik);
    odpowiedz(252, oferta(1600, uri, klucz.podpisz(folder + QStringLiteral("/setup-ok"))));
    Komunikaty().answer({true});
    TAktualizacja a;
    ApiBravuro().SprawdzAktualizacje(0, a);
    // Asserting this first proves that the download was accepted. The refusal further down must
    // then come from a second check of the signature, made at the moment of starting, because the
    // file lies on the disk between the two.
    ASSERT_TRUE(ApiBravuro().CzekaAktualizacja().Czeka) << TeksyKomunikatow().toStdString();
    sbZapisz(plikAktualizacji(), sbSkryptInstalatora(wynik) + "echo obcy\n");
    EXPECT_FALSE(ApiBravuro().UruchomInstalator());
    QThread::msleep(300);
    EXPECT_FALSE(QFileInfo::exists(wynik));
}

TEST_F(SerwisProducenta, OdmowaLubObcyAdresNiczegoNiePobiera)
{
    const QString wynik = folder + QStringLiteral("/argumenty.txt");
    const QString plik = QStringLiteral("setup-obcy");
    // The file and its signature are good in all three cases, so just the user's answer or the
    // address can be what stops the download.
    instalator(plik, wynik);
    const QByteArray podpis = klucz.podpisz(folder + QLatin1Char('/') + plik);
    const struct {
        const char* opis;
        QString uri;
        bool tak;
    } przypadki[] = {
        {"answer Nie", baza + QStringLiteral("/pliki/") + plik, false},
        {"plain HTTP", QStringLiteral("http://127.0.0.1:%1/pliki/").arg(port) + plik, true},
        {"another host", QStringLiteral("https://localhost:%1/pliki/").arg(port) + plik, true},
    };
    for (const auto& p : przypadki) {
        // The log is removed in each pass, so the requests read below belong to this case alone.
        // The check itself is a POST and a download is a GET, hence the absence of GET proves that
        // no file was asked for.
        QFile::remove(log);
        odpowiedz(252, oferta(1600, p.uri, podpis));
        Komunikaty().clear();
        Komunikaty().answer({p.tak});
        TAktualizacja a;
        ApiBravuro().SprawdzAktualizacje(1, a);
        EXPECT_FALSE(a.Pobrano) << p.opis;
        EXPECT_FALSE(ApiBravuro().CzekaAktualizacja().Czeka) << p.opis;
        EXPECT_FALSE(QFileInfo::exists(plikAktualizacji())) << p.opis;
        for (const QJsonObject& z : zadania())
            EXPECT_NE(z.value("method").toString(), QStringLiteral("GET")) << p.opis;
        // After "TAK!" the user is told that the download failed, which makes two messages with
        // the question. After "Nie" the question stays the only one, since nothing went wrong.
        if (p.tak) {
            ASSERT_EQ(Komunikaty().shown.size(), 2) << p.opis;
            EXPECT_TRUE(Komunikaty().shown[1].text.startsWith(QStringLiteral("Nie udało się pobrać aktualizacji."))) << p.opis;
        } else {
            EXPECT_EQ(Komunikaty().shown.size(), 1) << p.opis;
        }
    }
}

TEST_F(SerwisProducenta, BezKluczaAktualizacjiNicNiePobiera)
{
    const QString uri = instalator(QStringLiteral("setup-bez"), folder + QStringLiteral("/argumenty.txt"));
    odpowiedz(252, oferta(1600, uri, klucz.podpisz(folder + QStringLiteral("/setup-bez"))));
    // The key is taken away after signing; podpisz uses the private key file and is not affected.
    // With no key nothing could be verified, so the program refuses before the download and not
    // after it, which the missing GET below confirms.
    UstawKluczAktualizacji(QString());
    Komunikaty().answer({true});
    TAktualizacja a;
    ApiBravuro().SprawdzAktualizacje(1, a);
    ASSERT_EQ(Komunikaty().shown.size(), 2) << TeksyKomunikatow().toStdString();
    EXPECT_TRUE(Komunikaty().shown[1].text.contains(QStringLiteral("nie ma klucza")));
    EXPECT_FALSE(ApiBravuro().CzekaAktualizacja().Czeka);
    for (const QJsonObject& z : zadania())
        EXPECT_NE(z.value("method").toString(), QStringLiteral("GET"));
}

TEST_F(SerwisProducenta, SerwisBezHttpsNieJestPytany)
{
    // a plain-HTTP peer on another port, configured as the service: nothing reaches it
    const QString log2 = folder + QStringLiteral("/http.jsonl");
    const quint16 port2 = testpeer::freeTcpPort();
    testpeer::LocalProcess http;
    // Started without the certificate and the key, unlike the peer in SetUp, so it speaks plain
    // HTTP. It would answer if asked, which makes its empty log a proof that no request was sent
    // and not that none could arrive.
    ASSERT_TRUE(http.start(pythonSerwisu(), {QStringLiteral(WOX_SOURCE_DIR "/tests/shell/data/serwis_peer.py"), QString::number(port2), log2, folder},
                           port2));
    UstawAdresSerwisuProducenta(QStringLiteral("http://127.0.0.1:%1").arg(port2));
    odpowiedz(252, oferta(1600));
    TAktualizacja a;
    ApiBravuro().SprawdzAktualizacje(0, a);
    EXPECT_TRUE(Komunikaty().shown.isEmpty());
    // asked from the menu, the user hears why nothing was checked
    ApiBravuro().SprawdzAktualizacje(1, a);
    ASSERT_EQ(Komunikaty().shown.size(), 1);
    EXPECT_TRUE(Komunikaty().shown.first().text.startsWith(QStringLiteral("Nie sprawdziłem aktualizacji")));
    Komunikaty().clear();
    TServerFileStamp s;
    // The report follows the same rule as the update check but has no user waiting for it, so the
    // failure is visible in the stamp alone and no message appears.
    ApiBravuro().WyslijTelemetrie(s);
    EXPECT_FALSE(s.Ok);
    EXPECT_TRUE(Komunikaty().shown.isEmpty());
    EXPECT_TRUE(sbCzytaj(log2).isEmpty());
}

TEST_F(SerwisProducenta, NiezaufanyCertyfikatJestOdrzucany)
{
    ChilkatCaFile.clear();   // the system's authorities do not know the test certificate
    odpowiedz(252, oferta(1600));
    TAktualizacja a;
    // The peer is ready to offer 1600 with status 252, so any other status shows that the
    // connection was given up first. The handshake fails before a request is sent, which is why
    // the log stays empty even after two attempts.
    ApiBravuro().SprawdzAktualizacje(0, a);
    EXPECT_NE(a.Odpowiedz.Status, 252);
    EXPECT_TRUE(Komunikaty().shown.isEmpty());
    ApiBravuro().SprawdzAktualizacje(1, a);
    EXPECT_NE(a.Odpowiedz.Status, 252);
    ASSERT_EQ(Komunikaty().shown.size(), 1);
    EXPECT_TRUE(Komunikaty().shown.first().text.startsWith(QStringLiteral("Nie udało się sprawdzić dostępności aktualizacji.")));
    EXPECT_TRUE(sbCzytaj(log).isEmpty());
}

// ---- the usage report ----

TEST_F(SerwisProducenta, RaportUzyciaWKolejnosciDeklaracji)
{
    // The window counters are shared by the whole process. Cleared here, they make the expected
    // "okienka" an empty array whatever ran before.
    WindowCounts().Clear();
    TServerFileStamp s;
    ApiBravuro().WyslijTelemetrie(s);
    EXPECT_TRUE(s.Ok) << s.Blad.toStdString();
    const QList<QJsonObject> z = zadania();
    ASSERT_EQ(z.size(), 1);
    EXPECT_EQ(z[0].value("method").toString(), QStringLiteral("POST"));
    EXPECT_TRUE(z[0].value("type").toString().startsWith(QStringLiteral("application/json")));
    EXPECT_EQ(baza + z[0].value("path").toString(), ApiBravuro().GetUrlTelemetrii());
    const QString body = z[0].value("body").toString();
    // the members in declaration order, each date followed by its "-u" twin
    const QStringList kolejnosc = {"appStart", "appStart-u", "appCzas", "appCzas-u", "appSekund", "ver",
                                   "id", "def", "okienka", "bazyIle", "bazySize", "bazy"};
    // The order is checked in the raw text, because QJsonObject sorts its keys and would lose it.
    // The search includes the quotes and the colon, so "appStart" is not found inside
    // "appStart-u". A missing member gives -1, which is not greater than the previous position, so
    // it fails as well, even as the first one.
    qsizetype poprzedni = -1;
    for (const QString& k : kolejnosc) {
        const qsizetype i = body.indexOf(QLatin1Char('"') + k + QStringLiteral("\":"));
        EXPECT_GT(i, poprzedni) << k.toStdString() << " in " << body.toStdString();
        poprzedni = i;
    }
    const QJsonObject o = QJsonDocument::fromJson(body.toUtf8()).object();
    // The loop proves that the listed members are there; the equal size proves that no others are
    // sent.
    EXPECT_EQ(o.size(), kolejnosc.size());
    EXPECT_EQ(o.value("ver").toInt(), 1597);
    EXPECT_EQ(o.value("appCzas-u").toInteger(), 0);
    EXPECT_GT(o.value("appStart-u").toInteger(), 1700000000);
    EXPECT_TRUE(o.value("appStart").toString().contains(QLatin1Char('T')));
    EXPECT_TRUE(o.value("okienka").isArray());
    EXPECT_TRUE(o.value("okienka").toArray().isEmpty());
    const QJsonArray def = o.value("def").toArray();
    ASSERT_EQ(def.size(), 4);
    EXPECT_TRUE(def[0].toString().startsWith(QStringLiteral("id=")));
    EXPECT_EQ(def[1].toString(), QStringLiteral("aa=1597"));
    EXPECT_TRUE(def[2].toString().startsWith(QStringLiteral("win=")));
    EXPECT_EQ(def[3].toString(), QStringLiteral("ins=") + InstallationID());
}

// The report's switch in the program's settings: off, nothing reaches the peer (not even the
// address made from the installation's identifier); unset it is on, as before.
TEST_F(SerwisProducenta, RaportUzyciaWylaczonyWUstawieniachNicNieWysyla)
{
    struct Przypadek {
        const char* zapisane;   // nullptr: no value
        bool wysylany;
    } przypadki[] = {{nullptr, true}, {"0", false}, {"False", false}, {"1", true}, {"True", true}};
    // The number of requests is compared with a running total, as the log is not emptied between
    // cases. For the five rows it goes 1, 1, 1, 2, 3, and an unwanted request would push it up at
    // once.
    int wyslanych = 0;
    for (const Przypadek& p : przypadki) {
        SCOPED_TRACE(p.zapisane ? p.zapisane : "(brak)");
        if (p.zapisane)
            RejestrZapiszTekst(KluczWOX, QStringLiteral("RaportUzycia"), QString::fromLatin1(p.zapisane));
        else
            RejestrUsunWartosc(KluczWOX, QStringLiteral("RaportUzycia"));
        EXPECT_EQ(RaportUzyciaWlaczony(), p.wysylany);
        TServerFileStamp s;
        ApiBravuro().WyslijTelemetrie(s);
        EXPECT_EQ(s.Ok, p.wysylany) << s.Blad.toStdString();
        // With the switch off the address must not even be put together, since its last part is
        // derived from the installation's identifier.
        if (!p.wysylany)
            EXPECT_TRUE(s.Url.isEmpty());
        wyslanych += p.wysylany ? 1 : 0;
        EXPECT_EQ(zadania().size(), wyslanych);
    }
    // the settings window's switch writes the same value
    UstawRaportUzycia(false);
    EXPECT_EQ(RejestrCzytajTekst(KluczWOX, QStringLiteral("RaportUzycia"), QString()), QStringLiteral("0"));
    TServerFileStamp s;
    ApiBravuro().WyslijTelemetrie(s);
    EXPECT_EQ(zadania().size(), wyslanych);
    EXPECT_TRUE(OpisRaportuUzycia().contains(QStringLiteral("identyfikator instalacji")));
    RejestrUsunWartosc(KluczWOX, QStringLiteral("RaportUzycia"));
}

TEST_F(ShellTest, RaportLiczyOknaAktywowaneWTymUruchomieniu)
{
    WindowCounts().Clear();
    // The second activation of TeFaktury adds to its count instead of starting a new line, so
    // three calls give two lines. These are sorted before the comparison because their order is
    // not part of the rule.
    WoxApplication()->ZmianaAktywnegoOkna(QStringLiteral("TeFaktury"), false);
    WoxApplication()->ZmianaAktywnegoOkna(QStringLiteral("TeKontrahenci"), false);
    WoxApplication()->ZmianaAktywnegoOkna(QStringLiteral("TeFaktury"), false);
    TTelemetria t;
    QStringList linie;
    for (int i = 0; i < t.okienka()->Count(); ++i)
        linie << t.okienka()->Strings(i);
    linie.sort();
    EXPECT_EQ(linie, (QStringList{QStringLiteral("TeFaktury=2"), QStringLiteral("TeKontrahenci=1")}));
    EXPECT_EQ(t.ver(), 1597);
    // the start time is of this run, not of another epoch
    EXPECT_GE(t.appSekund(), 0);
    EXPECT_LT(t.appSekund(), 3600);
    // TDateTime counts in days, so 1.0 / 24 is one hour, the same limit as the 3600 seconds above.
    // A start time taken from another epoch would be off by years.
    EXPECT_LT(std::abs(t.appStart() - Now()), 1.0 / 24);
    WindowCounts().Clear();
}

TEST_F(ShellTest, RaportLiczyBazyDoPierwszejNieuzywanejOdRoku)
{
    const QString f = testenv::makeDir(QStringLiteral("bazy"));
    // The file is written before its time is set, since writing would set the time to now again.
    // setFileTime needs the file open. The base is created last, on a file that already has its
    // size and age, and the caller owns it through the returned pointer.
    auto baza = [&](int numer, qsizetype rozmiar, int dniTemu) {
        const QString plik = f + QLatin1Char('/') + NazwaPlikuBazy(numer);
        sbZapisz(plik, QByteArray(rozmiar, 'b'));
        QFile p(plik);
        EXPECT_TRUE(p.open(QIODevice::ReadWrite));
        EXPECT_TRUE(p.setFileTime(QDateTime::currentDateTime().addDays(-dniTemu), QFileDevice::FileModificationTime));
        return std::unique_ptr<TBazaX1>(TBazaX1::Create(numer, nullptr, false, plik));
    };
    auto nazwy = [](TWoxStrings* l) {
        QStringList out;
        for (int i = 0; i < l->Count(); ++i)
            out << l->Strings(i);
        return out;
    };
    {
        // counted, too small (skipped), unused for two years (the walk stops), never reached
        auto a = baza(baza_Zamowienia, 4096, 10);
        auto b = baza(baza_Zaliczki, 100, 1);
        auto c = baza(baza_ZakupyX3, 8192, 730);
        auto d = baza(baza_WezwaniaDoZaplaty, 5000, 1);
        TTelemetria t;
        // Traced through the four bases: 4096 bytes used 10 days ago are counted, 100 bytes are
        // skipped without ending the walk, 730 days end it, and the 5000 bytes behind that are not
        // added, although that base was used yesterday. That leaves one base and 4096 bytes.
        EXPECT_EQ(t.bazyIle(), 1);
        EXPECT_EQ(t.bazySize(), 4096);
        EXPECT_EQ(nazwy(t.bazy()), QStringList{MakeSlug(a->GetNazwaWyswietlana()) + QStringLiteral("=4096")});
    }
    {
        // The same two ages in the opposite order: the old base comes first and ends the walk at
        // once, so the recent one behind it does not count either. The result depends on the order
        // of the bases and not just on their age.
        auto stara = baza(baza_ZakupyX3, 8192, 730);
        auto nowa = baza(baza_Zamowienia, 4096, 1);
        TTelemetria t;
        EXPECT_EQ(t.bazyIle(), 0);
        EXPECT_EQ(t.bazySize(), 0);
        EXPECT_TRUE(nazwy(t.bazy()).isEmpty());
    }
}

TEST_F(SerwisProducenta, KanalBetaPytaOBetaIPomijaPodpowiedz)
{
    RejestrZapiszTekst(KluczWOX, QStringLiteral("PobierajWersjeBeta"), QStringLiteral("True"));
    // The main channel offers the running build and the beta one a newer build, the situation in
    // which a user outside the beta channel gets the hint. With the channel already on the hint
    // would tell nothing new, so the message must not mention it, and the request goes to the
    // address ending in "/beta".
    odpowiedz(252, oferta(1597).replace(QStringLiteral("beta=0"), QStringLiteral("beta=1600")));
    TAktualizacja a;
    ApiBravuro().SprawdzAktualizacje(1, a);
    ASSERT_EQ(Komunikaty().shown.size(), 1);
    EXPECT_FALSE(Komunikaty().shown[0].text.contains(QStringLiteral("BETA"))) << Komunikaty().shown[0].text.toStdString();
    const QList<QJsonObject> z = zadania();
    ASSERT_EQ(z.size(), 1);
    EXPECT_TRUE(z[0].value("path").toString().endsWith(QStringLiteral("/1597/aktualizacja/beta")));
}
