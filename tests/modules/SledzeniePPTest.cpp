// The post's tracking client against a local stand-in of the service on 127.0.0.1
// (data/sledzenie_peer.py, over HTTPS with a throw-away certificate the transport is told to
// trust): each answer the service can give, the faults of the way there, the request the peer
// checked, the settings with the sealed password, an address that is not HTTPS refused before
// anything is sent, and the answer reader on its own over documents no peer sends.
#include "LocalPeer.h"
#include "ScriptedMessages.h"
#include "TestEnv.h"

#include "core/woxDefs.h"
#include "mail/woxChilkat.h"
#include "modules/office/woxPocztaNumery.h"
#include "modules/office/woxSledzeniePP.h"
#include "platform/Registry.h"
#include "platform/Secrets.h"
#include "registers/algoKody.h"

#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QStandardPaths>
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace {

QString sledOpenssl() { return QStandardPaths::findExecutable(QStringLiteral("openssl")); }

// A self-signed certificate for 127.0.0.1 and its key in folder.
bool sledCertyfikat(const QString& cert, const QString& key)
{
    QProcess p;
    p.start(sledOpenssl(), {QStringLiteral("req"), QStringLiteral("-x509"), QStringLiteral("-newkey"), QStringLiteral("ec"),
                            QStringLiteral("-pkeyopt"), QStringLiteral("ec_paramgen_curve:prime256v1"), QStringLiteral("-nodes"),
                            QStringLiteral("-keyout"), key, QStringLiteral("-out"), cert, QStringLiteral("-days"), QStringLiteral("2"),
                            QStringLiteral("-subj"), QStringLiteral("/CN=127.0.0.1"), QStringLiteral("-addext"),
                            QStringLiteral("subjectAltName=IP:127.0.0.1")});
    return p.waitForFinished(60000) && p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0;
}

QString sledPython()
{
    for (const QString& p : {QStringLiteral("/usr/bin/python3"), QStandardPaths::findExecutable(QStringLiteral("python3"))})
        if (!p.isEmpty() && QFileInfo(p).isExecutable())
            return p;
    return QString();
}

// A parcel number whose last serial digit tells the peer how to answer.
QString sledNumer(char odpowiedz)
{
    return UzupelnijNumerNadania(QStringLiteral("00159007733000012") + QLatin1Char('0') + QLatin1Char(odpowiedz));
}

const QString sledPasswordText =
    QStringLiteral("http://docs.oasis-open.org/wss/2004/01/oasis-200401-wss-username-token-profile-1.0#PasswordText");

class SledzeniePP : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (sledPython().isEmpty() || sledOpenssl().isEmpty())
            GTEST_SKIP() << "python3 or openssl is not installed: no local tracking peer";
        folder_ = testenv::makeDir(QStringLiteral("sledzenie"));
        log_ = folder_ + QStringLiteral("/zapytania.jsonl");
        cert_ = folder_ + QStringLiteral("/cert.pem");
        const QString key = folder_ + QStringLiteral("/cert.key");
        ASSERT_TRUE(sledCertyfikat(cert_, key));
        ASSERT_TRUE(peer_.startOnFreePort(
            sledPython(),
            [this, key](quint16 port) {
                return QStringList{QStringLiteral(WOX_SOURCE_DIR "/tests/modules/data/sledzenie_peer.py"), QString::number(port), log_,
                                   cert_, key};
            },
            port_))
            << peer_.output().toStdString();
        ChilkatCaFile = cert_;
        UstawAdresSledzeniaPP(adres());
        dawnyHak_ = SledzenieHooks;
        // a refused number is an error shown in the running program, not one at its start
        dawneOkno_ = AppHooks.HasMainWindow;
        AppHooks.HasMainWindow = [] { return true; };
        ScriptedMessages::instance().clear();
    }
    void TearDown() override
    {
        ScriptedMessages::instance().clear();
        ChilkatCaFile.clear();
        AppHooks.HasMainWindow = dawneOkno_;
        SledzenieHooks = dawnyHak_;
        platform::Registry::currentUser().deleteKey(KluczSledzeniaPP);
        platform::Registry::currentUser().deleteKey(KluczLimitowHTTP);
    }

    QList<QJsonObject> zapytania() const
    {
        QList<QJsonObject> out;
        QFile f(log_);
        if (f.open(QIODevice::ReadOnly))
            for (const QByteArray& line : f.readAll().split('\n'))
                if (!line.trimmed().isEmpty())
                    out << QJsonDocument::fromJson(line).object();
        return out;
    }

    QString adres() const { return QStringLiteral("https://127.0.0.1:%1/Sledzenie/services/Sledzenie").arg(port_); }

    testpeer::LocalProcess peer_;
    quint16 port_ = 0;
    QString folder_, log_, cert_;
    TSledzenieHooks dawnyHak_;
    std::function<bool()> dawneOkno_;
};

struct OdpowiedzUslugi {
    char numer;
    bool sukces;
    qint32 status;
    std::vector<const char*> zawiera;
};

TEST_F(SledzeniePP, KazdaOdpowiedzUslugiIZapytanieZPublicznymKontem)
{
    const std::vector<OdpowiedzUslugi> przypadki = {
        {'1', true, 0, {"Rodzaj przesyłki: Paczka pocztowa", "Data nadania: 2026-06-10", "Urząd nadania: UP Warszawa 1",
                        "Urząd przeznaczenia: UP Łódź 5", "Kraj przeznaczenia: Polska (PL)", "Masa: 1.5 kg",
                        "Obsługa zakończona: tak"}},
        {'2', false, -1, {"W systemie Poczty Polskiej nie ma przesyłki o numerze", "ostatnich 30 dniach"}},
        {'3', false, -2, {"Poczta Polska uznała numer przesyłki", "za nieprawidłowy."}},
        {'4', false, kSledzenieBladUslugi, {"zgłosiła błąd:", "Błąd wewnętrzny usługi"}},
        {'5', false, kSledzenieZlaOdpowiedz, {"odpowiedź w nieznanym formacie"}},
        {'7', false, kSledzenieBladHTTP, {"odpowiedziała błędem HTTP 503"}},
        {'8', true, 1, {"więcej przesyłek o tym numerze", "Brak zdarzeń."}},
        {'9', false, kSledzenieZlaOdpowiedz, {"deklarację typu dokumentu"}},
    };
    for (const OdpowiedzUslugi& p : przypadki) {
        SCOPED_TRACE(std::string("odpowiedź ") + p.numer);
        const QString numer = sledNumer(p.numer);
        const TSledzenie s = SledzPrzesylkePP(numer);
        EXPECT_EQ(s.Sukces, p.sukces) << s.Tekst.toStdString();
        EXPECT_EQ(s.Status, p.status) << s.Tekst.toStdString();
        for (const char* fragment : p.zawiera)
            EXPECT_TRUE(s.Tekst.contains(QString::fromUtf8(fragment))) << s.Tekst.toStdString();
        if (p.sukces || p.status == -1) {
            EXPECT_TRUE(s.Tekst.contains(numer)) << s.Tekst.toStdString();
        }

        const QList<QJsonObject> z = zapytania();
        ASSERT_FALSE(z.isEmpty());
        const QJsonObject& r = z.last();
        EXPECT_EQ(r[QStringLiteral("numer")].toString(), numer);
        EXPECT_EQ(r[QStringLiteral("username")].toString(), QStringLiteral("sledzeniepp"));
        EXPECT_EQ(r[QStringLiteral("password")].toString(), QStringLiteral("PPSA"));
        EXPECT_EQ(r[QStringLiteral("password_type")].toString(), sledPasswordText);
        EXPECT_EQ(r[QStringLiteral("operation")].toString(), QStringLiteral("{http://sledzenie.pocztapolska.pl}sprawdzPrzesylke"));
        EXPECT_EQ(r[QStringLiteral("soapaction")].toString(), QStringLiteral("\"urn:sprawdzPrzesylke\""));
        EXPECT_TRUE(r[QStringLiteral("content_type")].toString().startsWith(QStringLiteral("text/xml")));
        EXPECT_EQ(r[QStringLiteral("path")].toString(), QStringLiteral("/Sledzenie/services/Sledzenie"));
    }
    EXPECT_EQ(zapytania().size(), int(przypadki.size()));
}

TEST_F(SledzeniePP, ZdarzeniaPoJednymWWierszuWKolejnosciUslugi)
{
    const QString numer = sledNumer('1');
    const TSledzenie s = SledzPrzesylkePP(numer);
    ASSERT_TRUE(s.Sukces) << s.Tekst.toStdString();
    const QStringList linie = s.Tekst.split(QStringLiteral("\r\n"));
    EXPECT_EQ(linie.first(), QStringLiteral("Numer przesyłki: ") + numer);
    const int i = int(linie.indexOf(QStringLiteral("Zdarzenia:")));
    ASSERT_GE(i, 0) << s.Tekst.toStdString();
    EXPECT_EQ(linie.mid(i + 1),
              (QStringList{QStringLiteral("2026-06-10 09:15  Nadanie, UP Warszawa 1"),
                           QStringLiteral("2026-06-11 07:40  Awizo & powtórne doręczenie, UP Łódź 5 (przyczyna: Adresat nieobecny)"),
                           QStringLiteral("2026-06-12 12:05  Doręczenie, UP Łódź 5")}));
}

TEST_F(SledzeniePP, BrakSerweraICzasOczekiwaniaKonczaSiePolskimBledem)
{
    // a service that answers after the call's deadline
    using V = platform::Registry::Value;
    ASSERT_TRUE(platform::Registry::currentUser().writeValues(KluczLimitowHTTP, {{QStringLiteral("CzasSekund"), V::ofInteger(1)}}));
    QElapsedTimer zegar;
    zegar.start();
    TSledzenie s = SledzPrzesylkePP(sledNumer('6'));
    EXPECT_LT(zegar.elapsed(), 3500);
    EXPECT_FALSE(s.Sukces);
    EXPECT_EQ(s.Status, kSledzenieBrakPolaczenia);
    EXPECT_TRUE(s.Tekst.startsWith(QStringLiteral("Nie udało się zapytać usługi śledzenia przesyłek Poczty Polskiej.")))
        << s.Tekst.toStdString();
    EXPECT_TRUE(s.Tekst.contains(QStringLiteral("127.0.0.1"))) << s.Tekst.toStdString();

    // nobody listening
    UstawAdresSledzeniaPP(QStringLiteral("https://127.0.0.1:%1/Sledzenie").arg(testpeer::freeTcpPort()));
    s = SledzPrzesylkePP(sledNumer('1'));
    EXPECT_FALSE(s.Sukces);
    EXPECT_EQ(s.Status, kSledzenieBrakPolaczenia);
    EXPECT_TRUE(s.Tekst.contains(QStringLiteral("Nie można połączyć się"))) << s.Tekst.toStdString();
}

TEST_F(SledzeniePP, UstawieniaZPublicznymiDomyslnymiAHasloZapieczetowane)
{
    UstawAdresSledzeniaPP(QString());
    EXPECT_EQ(AdresSledzeniaPP(), QStringLiteral("https://tt.poczta-polska.pl/Sledzenie/services/Sledzenie"));
    EXPECT_EQ(UzytkownikSledzeniaPP(), QStringLiteral("sledzeniepp"));
    EXPECT_EQ(HasloSledzeniaPP(), QStringLiteral("PPSA"));
    UstawAdresSledzeniaPP(adres());

    // a password of the user's own goes to the settings sealed and into the request as given
    UstawHasloSledzeniaPP(QStringLiteral("Tajne <hasło> & więcej"));
    const auto zapisane = platform::Registry::currentUser().read(KluczSledzeniaPP, QStringLiteral("Hasło"));
    ASSERT_TRUE(zapisane.has_value());
    EXPECT_TRUE(platform::Secrets::isSealed(zapisane->text));
    EXPECT_FALSE(zapisane->text.contains(QStringLiteral("Tajne")));
    EXPECT_EQ(HasloSledzeniaPP(), QStringLiteral("Tajne <hasło> & więcej"));
    TSledzenie s = SledzPrzesylkePP(sledNumer('1'));
    EXPECT_EQ(s.Status, kSledzenieBladUslugi);
    EXPECT_TRUE(s.Tekst.contains(QStringLiteral("could not be authenticated"))) << s.Tekst.toStdString();
    EXPECT_EQ(zapytania().last()[QStringLiteral("password")].toString(), QStringLiteral("Tajne <hasło> & więcej"));

    // a value written in clear is not taken for a password
    ASSERT_TRUE(platform::Registry::currentUser().write(KluczSledzeniaPP, QStringLiteral("Hasło"),
                                                        platform::Registry::Value::ofString(QStringLiteral("jawne"))));
    EXPECT_EQ(HasloSledzeniaPP(), QStringLiteral("PPSA"));

    UstawUzytkownikaSledzeniaPP(QStringLiteral("ktos"));
    EXPECT_EQ(SledzPrzesylkePP(sledNumer('1')).Status, kSledzenieBladUslugi);
    EXPECT_EQ(zapytania().last()[QStringLiteral("username")].toString(), QStringLiteral("ktos"));
    UstawUzytkownikaSledzeniaPP(QString());
    UstawHasloSledzeniaPP(QString());
    EXPECT_TRUE(SledzPrzesylkePP(sledNumer('1')).Sukces);
}

// The request carries the account's password: an address that is not HTTPS, or one with a
// user part, is refused with the reason and nothing reaches the peer listening there in plain
// HTTP; an untrusted certificate ends the call too.
TEST_F(SledzeniePP, AdresBezHttpsOdrzuconyZanimCokolwiekWyjdzie)
{
    const QString logJawny = folder_ + QStringLiteral("/jawne.jsonl");
    testpeer::LocalProcess jawny;
    quint16 portJawny = 0;
    ASSERT_TRUE(jawny.startOnFreePort(
        sledPython(),
        [&logJawny](quint16 port) {
            return QStringList{QStringLiteral(WOX_SOURCE_DIR "/tests/modules/data/sledzenie_peer.py"), QString::number(port), logJawny};
        },
        portJawny))
        << jawny.output().toStdString();
    UstawHasloSledzeniaPP(QStringLiteral("Hasło firmy"));
    const QString sciezka = QStringLiteral("/Sledzenie/services/Sledzenie");
    const QString zwykly = QStringLiteral("127.0.0.1:%1").arg(portJawny);
    const QStringList adresy{QStringLiteral("http://") + zwykly + sciezka, QStringLiteral("HTTP://") + zwykly + sciezka,
                             QStringLiteral("https://ktos:tajne@127.0.0.1:%1").arg(port_) + sciezka,
                             QStringLiteral("ftp://") + zwykly + sciezka, QStringLiteral("127.0.0.1:%1").arg(port_) + sciezka};
    for (const QString& a : adresy) {
        SCOPED_TRACE(a.toStdString());
        EXPECT_FALSE(AdresSledzeniaPPDozwolony(a));
        UstawAdresSledzeniaPP(a);
        const TSledzenie s = SledzPrzesylkePP(sledNumer('1'));
        EXPECT_FALSE(s.Sukces);
        EXPECT_EQ(s.Status, kSledzenieBrakPolaczenia);
        EXPECT_TRUE(s.Tekst.contains(QStringLiteral("jej adres musi zaczynać się od https://"))) << s.Tekst.toStdString();
        EXPECT_FALSE(s.Tekst.contains(QStringLiteral("tajne"))) << s.Tekst.toStdString();
    }
    EXPECT_TRUE(QFileInfo(logJawny).size() <= 0) << "nothing went out in plain HTTP";
    EXPECT_TRUE(zapytania().isEmpty());

    // the same request over HTTPS goes through
    EXPECT_TRUE(AdresSledzeniaPPDozwolony(adres()));
    UstawAdresSledzeniaPP(adres());
    UstawHasloSledzeniaPP(QString());
    EXPECT_TRUE(SledzPrzesylkePP(sledNumer('1')).Sukces);
    ASSERT_EQ(zapytania().size(), 1);
    // a certificate nobody vouches for: no answer is taken
    ChilkatCaFile.clear();
    const TSledzenie s = SledzPrzesylkePP(sledNumer('1'));
    EXPECT_FALSE(s.Sukces);
    EXPECT_EQ(s.Status, kSledzenieBrakPolaczenia);
}

TEST_F(SledzeniePP, SledzPrzesylkeSprawdzaNumerIPytaZarejestrowanaUsluge)
{
    SledzenieHooks.Sledz = SledzPrzesylkePP;
    const QString numer = sledNumer('1');
    const TSledzenie s = SledzPrzesylke(numer.left(5) + QLatin1Char(' ') + numer.mid(5));
    EXPECT_TRUE(s.Sukces) << s.Tekst.toStdString();
    ASSERT_EQ(zapytania().size(), 1);
    EXPECT_EQ(zapytania().first()[QStringLiteral("numer")].toString(), numer);
    EXPECT_THROW(SledzPrzesylke(numer.left(19) + QLatin1Char(numer.at(19) == QLatin1Char('0') ? '1' : '0')), std::exception);
    ASSERT_FALSE(ScriptedMessages::instance().shown.isEmpty());
    EXPECT_TRUE(ScriptedMessages::instance().shown.last().text.contains(QStringLiteral("Musisz podać prawidłowy numer R.")));
    EXPECT_EQ(zapytania().size(), 1);
}

// ---- The answer reader alone ----

QByteArray sledKoperta(const QByteArray& tresc, const char* ns = "http://schemas.xmlsoap.org/soap/envelope/")
{
    return QByteArray("<e:Envelope xmlns:e=\"") + ns + "\"><e:Body>" + tresc + "</e:Body></e:Envelope>";
}

QByteArray sledPrzesylka(const QByteArray& wnetrze)
{
    return sledKoperta("<ns:sprawdzPrzesylkeResponse xmlns:ns=\"http://sledzenie.pocztapolska.pl\"><ns:return "
                       "xmlns:a=\"http://sledzenie.pocztapolska.pl/xsd\">"
                       + wnetrze + "</ns:return></ns:sprawdzPrzesylkeResponse>");
}

TEST(OdpowiedzSledzeniaPP, DokumentyKtorychUslugaNiePrzysylaNormalnie)
{
    struct Przypadek {
        const char* nazwa;
        QByteArray xml;
        bool sukces;
        qint32 status;
        const char* zawiera;
    };
    const std::vector<Przypadek> przypadki = {
        {"SOAP 1.2 fault", sledKoperta("<e:Fault><e:Code><e:Value>e:Receiver</e:Value></e:Code><e:Reason><e:Text xml:lang=\"pl\">"
                                       "Przerwa techniczna</e:Text></e:Reason></e:Fault>",
                                       "http://www.w3.org/2003/05/soap-envelope"),
         false, kSledzenieBladUslugi, "Przerwa techniczna"},
        {"fault without text", sledKoperta("<e:Fault/>"), false, kSledzenieBladUslugi, "(bez opisu)"},
        {"another service's answer", sledKoperta("<x:sprawdzPrzesylkeResponse xmlns:x=\"urn:inna\"><x:return><x:status>0"
                                                 "</x:status></x:return></x:sprawdzPrzesylkeResponse>"),
         false, kSledzenieZlaOdpowiedz, "nieznanym formacie"},
        {"no envelope", "<sprawdzPrzesylkeResponse/>", false, kSledzenieZlaOdpowiedz, "nieznanym formacie"},
        {"status not a number", sledPrzesylka("<a:status>zero</a:status>"), false, kSledzenieZlaOdpowiedz, "Brak statusu"},
        {"no status", sledPrzesylka("<a:numer>1</a:numer>"), false, kSledzenieZlaOdpowiedz, "Brak statusu"},
        {"empty", QByteArray(" \r\n"), false, kSledzenieZlaOdpowiedz, "pusta"},
        {"cut short", sledPrzesylka("<a:status>0</a:status>").left(120), false, kSledzenieZlaOdpowiedz, "nieznanym formacie"},
        {"oversized", QByteArray(kSledzenieMaksOdpowiedzi + 1, ' '), false, kSledzenieZlaOdpowiedz, "większa niż dopuszczalne"},
        {"other error", sledPrzesylka("<a:status>-99</a:status>"), false, -99, "status -99"},
        {"found, nothing known", sledPrzesylka("<a:status>0</a:status>"), true, 0, "Brak zdarzeń."},
    };
    for (const Przypadek& p : przypadki) {
        SCOPED_TRACE(p.nazwa);
        const TSledzenie s = OdczytajOdpowiedzSledzeniaPP(p.xml);
        EXPECT_EQ(s.Sukces, p.sukces) << s.Tekst.toStdString();
        EXPECT_EQ(s.Status, p.status) << s.Tekst.toStdString();
        EXPECT_TRUE(s.Tekst.contains(QString::fromUtf8(p.zawiera))) << s.Tekst.toStdString();
    }
}

// An answer under the size bound whose one element carries 100 000 attributes: refused at
// once, not after the parser has compared them with one another for a minute.
TEST(OdpowiedzSledzeniaPP, ElementZTysiacamiAtrybutowJestOdrzucanyOdRazu)
{
    QByteArray atrybuty;   // short names, so that the answer stays under its size bound
    for (int i = 0; i < 100000; ++i)
        atrybuty += " x" + QByteArray::number(i, 36) + "=''";
    const QByteArray xml = sledPrzesylka("<a:status" + atrybuty + ">0</a:status>");
    ASSERT_LE(xml.size(), kSledzenieMaksOdpowiedzi);
    QElapsedTimer t;
    t.start();
    const TSledzenie s = OdczytajOdpowiedzSledzeniaPP(xml);
    EXPECT_LT(t.elapsed(), 2000);
    EXPECT_FALSE(s.Sukces);
    EXPECT_EQ(s.Status, kSledzenieZlaOdpowiedz);
    EXPECT_TRUE(s.Tekst.contains(QStringLiteral("element <a:status> w linii 1 ma więcej niż 256 atrybutów"))) << s.Tekst.toStdString();
}

TEST(OdpowiedzSledzeniaPP, PoleZLamaniemWierszaIOgromnePoleNieRozbijajaWierszy)
{
    const QByteArray dlugie(20000, 'x');
    const TSledzenie s = OdczytajOdpowiedzSledzeniaPP(sledPrzesylka(
        "<a:danePrzesylki><a:rodzPrzes>Paczka\r\n&#x2028;Numer przesyłki: podróbka</a:rodzPrzes><a:zdarzenia>"
        "<a:zdarzenie><a:czas>2026-06-10</a:czas><a:nazwa>" + dlugie + "</a:nazwa></a:zdarzenie>"
        "</a:zdarzenia></a:danePrzesylki><a:numer>N1</a:numer><a:status>0</a:status>"));
    ASSERT_TRUE(s.Sukces) << s.Tekst.toStdString();
    const QStringList linie = s.Tekst.split(QStringLiteral("\r\n"));
    ASSERT_EQ(linie.size(), 4) << s.Tekst.toStdString();
    EXPECT_EQ(linie[0], QStringLiteral("Numer przesyłki: N1"));
    EXPECT_EQ(linie[1], QStringLiteral("Rodzaj przesyłki: Paczka Numer przesyłki: podróbka"));
    EXPECT_EQ(linie[2], QStringLiteral("Zdarzenia:"));
    EXPECT_LT(linie[3].size(), 600);
    EXPECT_TRUE(linie.last().startsWith(QStringLiteral("2026-06-10  xxx")));
}

} // namespace
