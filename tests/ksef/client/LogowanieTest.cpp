// The certificate login against the stand-in: the AuthTokenRequest is valid against the
// official auth schema, it is signed enveloped, our verifier and xmlsec1 accept it and refuse
// a tampered copy, the redeem leaves the tokens in the profile's key, and a refusal of the
// send or a broken redeem stores nothing.
#include "CertTestowy.h"
#include "KsefPeer.h"
#include "core/woxXMLlib.h"
#include "ksef/client/ksefLogowanie.h"
#include "ksef/client/ksefXades.h"

#include <QElapsedTimer>
#include <QProcess>
#include <libxml/parser.h>
#include <libxml/xmlschemas.h>
#include <QStandardPaths>

using namespace ksefpeer;
using namespace ksefcert;

namespace {

const QString kChallenge = QStringLiteral("20260615-CR-1A2B3C4D5E-6F7A8B9C0D-11");
// Comes back from the send and ends up as refNumber in the profile; the challenge above ends up in
// the authRef value.
const QString kLoginNr = QStringLiteral("20260615-AU-1A2B3C4D5E-6F7A8B9C0D-22");

// offline stays empty until the test of the refusals makes it; caPem is the path of the
// authority's certificate, which xmlsec1 takes as a file.
struct LogowanieCerty {
    std::unique_ptr<CertTestowy> ca, login, offline;
    QString caPem;
};

// Returns the path so that the call can stand as an argument of xmlsec1Verify; the file is already
// closed by then, as f ends with this function.
QString zapiszDoPliku(const QString& sciezka, const QString& tekst)
{
    QFile f(sciezka);
    f.open(QIODevice::WriteOnly);
    f.write(tekst.toUtf8());
    return sciezka;
}

// xmlsec1's own verdict, trusting only the test authority, at the tests' fixed time.
int xmlsec1Verify(const QString& plik, const QString& caPem)
{
    // -2 stands for a missing program, so that callers can tell it from a refused signature; an
    // accepted one gives 0.
    const QString program = QStandardPaths::findExecutable(QStringLiteral("xmlsec1"));
    if (program.isEmpty())
        return -2;
    QProcess p;
    // Id has to be declared an identifier of SignedProperties, as no DTD says so and the
    // signature's reference to it would not resolve. Without the given time the certificates would
    // be judged by the real date.
    p.start(program, {QStringLiteral("--verify"), QStringLiteral("--trusted-pem"), caPem, QStringLiteral("--id-attr:Id"),
                      QStringLiteral("http://uri.etsi.org/01903/v1.3.2#:SignedProperties"), QStringLiteral("--enabled-reference-uris"),
                      QStringLiteral("empty,same-doc"), QStringLiteral("--verification-time"), QStringLiteral("2026-06-15 10:00:00"),
                      plik});
    p.waitForFinished(30000);
    return p.exitCode();
}

// Gets the errors of reading the schema and of validating alike; ctx is the caller's QString,
// where the texts collect.
void zbierzBledySchematu(void* ctx, const xmlError* e)
{
    *static_cast<QString*>(ctx) += QString::fromUtf8(e->message);
}

// Validation against the shipped official auth schema. Its three IPv4 patterns use "\b" and
// "^...$", which are not XML Schema regular expressions and which libxml2 refuses; the copy
// used here has them rewritten to the same addresses in XML Schema syntax, nothing else.
QString zgodnyZeSchematem(const QString& xml)
{
    QFile f(woxXML_SchemaFolder() + QStringLiteral("/ksef-api/auth/schemat_auth_v2-0.xsd"));
    if (!f.open(QIODevice::ReadOnly))
        return QStringLiteral("brak schematu");
    QString xsd = QString::fromUtf8(f.readAll());
    const QString oktet = QStringLiteral("(25[0-5]|(2[0-4]|1\\d|[1-9]|)\\d)");
    // arg fills both places, giving three octets with a dot and a last one without. The empty
    // alternative in an octet lets a single digit through: 5 is nothing plus a digit, 10 is [1-9]
    // plus a digit.
    const QString ip = QStringLiteral("(%1\\.){3}%1").arg(oktet);
    const QString stary = QStringLiteral("^((25[0-5]|(2[0-4]|1\\d|[1-9]|)\\d)\\.?\\b){4}");
    int n = 0;
    // The three are a range, an address with a mask and a single address. The second address of
    // the range has no ^, hence mid(1). The anchors can go, because an XML Schema pattern has to
    // match the whole value anyway.
    for (auto [z, na] : {std::pair{QString(stary + QStringLiteral("-") + stary.mid(1) + QStringLiteral("$")), QString(ip + QStringLiteral("-") + ip)},
                         std::pair{QString(stary + QStringLiteral("\\/")), QString(ip + QStringLiteral("/"))},
                         std::pair{QString(stary + QStringLiteral("$")), ip}})
        n += xsd.count(z), xsd.replace(z, na);
    // Takes off the $ that still stands after the mask, which the replacement above does not
    // reach.
    xsd.replace(QStringLiteral("(0|[1-9]|1[0-9]|2[0-9]|3[0-2])$"), QStringLiteral("(0|[1-9]|1[0-9]|2[0-9]|3[0-2])"));
    // One hit is expected for each pattern. Another count means the schema reads differently, and
    // a verdict from it would say nothing about the request, so it is reported on its own.
    if (n != 3)
        return QStringLiteral("schemat ma inne wzorce adresów IP niż oczekiwane: %1").arg(n);
    const QByteArray x = xsd.toUtf8();
    QString bledy;
    xmlSchemaParserCtxtPtr pc = xmlSchemaNewMemParserCtxt(x.constData(), int(x.size()));
    xmlSchemaSetParserStructuredErrors(pc, reinterpret_cast<xmlStructuredErrorFunc>(&zbierzBledySchematu), &bledy);
    xmlSchemaPtr s = xmlSchemaParse(pc);
    // Freed before s is looked at, so the early return does not leave it behind.
    xmlSchemaFreeParserCtxt(pc);
    if (!s)
        return QStringLiteral("schemat się nie wczytał: ") + bledy;
    const QByteArray d = xml.toUtf8();
    xmlDocPtr doc = xmlReadMemory(d.constData(), int(d.size()), nullptr, "UTF-8", XML_PARSE_NONET);
    xmlSchemaValidCtxtPtr vc = xmlSchemaNewValidCtxt(s);
    xmlSchemaSetValidStructuredErrors(vc, reinterpret_cast<xmlStructuredErrorFunc>(&zbierzBledySchematu), &bledy);
    // A text that cannot be parsed becomes -1 and is reported as not valid; 0 is the one result
    // that counts as valid.
    const int rc = doc ? xmlSchemaValidateDoc(vc, doc) : -1;
    // The validation context refers to the schema, so it is freed first.
    xmlSchemaFreeValidCtxt(vc);
    xmlSchemaFree(s);
    xmlFreeDoc(doc);
    // An empty text means valid, so the tests compare with QString() and a failure prints the
    // collected errors.
    return rc == 0 ? QString() : QStringLiteral("niezgodny: ") + bledy;
}

// Issues the authority and the login certificate and points DEMO at it; a test then scripts the
// answers with skryptLogowania and makes its own login object.
class KsefLogowanie : public KsefPeer {
protected:
    void SetUp() override
    {
        KsefPeer::SetUp();
        // The base's skip ends only its own SetUp, so it has to be asked about here.
        if (IsSkipped())
            return;
        c.ca = zrob(QStringLiteral("TEST CCK KSeF"), QString(), "keyCertSign,cRLSign", -30, 365, nullptr);
        c.caPem = folder + QStringLiteral("ca.pem");
        FILE* f = fopen(QFile::encodeName(c.caPem).constData(), "w");
        PEM_write_X509(f, c.ca->cert);
        fclose(f);
        c.login = zrob(QStringLiteral("Jan Kowalski"), QStringLiteral("TINPL-") + kNIP, "digitalSignature", -1, 300, c.ca.get());
        // The name has a space and Polish letters, so the login also has to open a path that is
        // not plain ASCII.
        zapisz(*c.login, folder + QStringLiteral("logowanie ąę.crt"), "Haslo!1");
        profil->Set_plikCertLogowanieDEMO(folder + QStringLiteral("logowanie ąę.crt"));
    }
    // A status other than 200 breaks the redeem while the challenge and the send still succeed, so
    // the failure falls on the very last step.
    void skryptLogowania(int statusRedeem = 200)
    {
        const QJsonObject wyzwanie{{QStringLiteral("challenge"), kChallenge},
                                   {QStringLiteral("timestamp"), QStringLiteral("2026-06-15T08:00:01.123Z")},
                                   {QStringLiteral("timestampMs"), 1781510401123LL},
                                   {QStringLiteral("clientIp"), QStringLiteral("10.1.2.3")}};
        // The token given here has to come back as the Bearer of the redeem.
        const QJsonObject wyslane{{QStringLiteral("referenceNumber"), kLoginNr},
                                  {QStringLiteral("authenticationToken"),
                                   QJsonObject{{QStringLiteral("token"), QStringLiteral("autoryzacja-TAJNA-5")},
                                               {QStringLiteral("validUntil"), QStringLiteral("2026-06-15T08:15:00Z")}}}};
        // The access's end is written with a +02:00 offset and the refresh's with Z; the first
        // test expects accDo to be the same moment as minut(15), so the offset has to be honoured.
        const QJsonObject tokeny{{QStringLiteral("accessToken"), QJsonObject{{QStringLiteral("token"), QStringLiteral("dostep-NOWY-12")},
                                                                             {QStringLiteral("validUntil"), DateTimeToQDateTime(minut(15)).toOffsetFromUtc(7200).toString(Qt::ISODate)}}},
                                 {QStringLiteral("refreshToken"), QJsonObject{{QStringLiteral("token"), QStringLiteral("odswiez-NOWY-34")},
                                                                              {QStringLiteral("validUntil"), QStringLiteral("2026-06-22T08:00:00Z")}}}};
        skrypt({{QStringLiteral("POST /auth/challenge"), odp(200, wyzwanie)},
                {QStringLiteral("POST /auth/xades-signature"), odp(202, wyslane)},
                {QStringLiteral("POST /auth/token/redeem"),
                 statusRedeem == 200 ? odp(200, tokeny) : odp(statusRedeem, QJsonObject{{QStringLiteral("title"), QStringLiteral("x")}})}});
    }
    // Gives the first such request on record, or an empty text if none was sent; a test that logs
    // in more than once has to remove the record in between.
    QString cialoWyslane() const
    {
        for (const QJsonObject& z : zapytania())
            if (z.value(QStringLiteral("path")).toString().endsWith(QLatin1String("/auth/xades-signature")))
                return z.value(QStringLiteral("body")).toString();
        return QString();
    }
    LogowanieCerty c;
};

} // namespace

TEST_F(KsefLogowanie, TheSignedRequestIsSchemaValidVerifiedByUsAndXmlsecAndTheTokensAreStored)
{
    skryptLogowania();
    // The last argument asks for the restriction to one address, which is why the clientIp of the
    // challenge is looked for in the request below.
    TLogowanieCertyfikatemKSEF l(*profil, srDEMO, QStringLiteral("Haslo!1"), true);
    l.Czekaj = nullptr;
    l.PobierzWyzwanie();
    ASSERT_TRUE(l.Przygotowane());
    // With the challenge in, the second stage is shown and the third is not yet.
    EXPECT_TRUE(l.Etap(2).Widoczny);
    EXPECT_FALSE(l.Etap(3).Widoczny);
    EXPECT_EQ(l.Postep(), 40);

    // The request itself follows the official schema, with the challenge's IP as the only one allowed.
    EXPECT_EQ(zgodnyZeSchematem(l.Zadanie), QString());
    EXPECT_EQ(l.Zadanie.count(QStringLiteral("<Ip4Address>")), 1);
    EXPECT_TRUE(l.Zadanie.contains(QStringLiteral("<Ip4Address>10.1.2.3</Ip4Address>")));

    ASSERT_TRUE(l.Podpisz());
    EXPECT_TRUE(l.Weryfikacja.OK) << l.OpisWeryfikacji().toStdString();
    EXPECT_EQ(l.Weryfikacja.Wynik, 0);
    EXPECT_EQ(l.Weryfikacja.OpisOK, QStringLiteral("Podpis jest OK."));
    EXPECT_TRUE(l.OpisWeryfikacji().startsWith(QStringLiteral("Podpis zweryfikowany. Podpis jest OK.")));
    EXPECT_EQ(l.Postep(), 60);

    ScriptedMessages::instance().answer({true, true, true, true});
    // Sends and redeems in one call, hence Zapisane and 100 straight after it.
    ASSERT_TRUE(l.Wyslij());
    EXPECT_TRUE(l.Zapisane);
    EXPECT_EQ(l.Postep(), 100);

    // What KSeF received: signed enveloped (the signature inside the root), accepted by xmlsec1.
    const QString wyslane = cialoWyslane();
    ASSERT_FALSE(wyslane.isEmpty());
    const int korzen = wyslane.indexOf(QStringLiteral("<AuthTokenRequest"));
    const int podpis = wyslane.indexOf(QStringLiteral("<ds:Signature"));
    // Start of the root, start of the signature, end of the root, in that order, is what puts the
    // signature inside.
    EXPECT_TRUE(korzen >= 0 && podpis > korzen && podpis < wyslane.indexOf(QStringLiteral("</AuthTokenRequest>")));
    EXPECT_TRUE(wyslane.contains(QStringLiteral("Algorithm=\"http://www.w3.org/2000/09/xmldsig#enveloped-signature\"")));
    EXPECT_TRUE(wyslane.contains(QStringLiteral("http://uri.etsi.org/01903#SignedProperties")));
    const int rc = xmlsec1Verify(zapiszDoPliku(folder + QStringLiteral("podpisane.xml"), wyslane), c.caPem);
    // A missing xmlsec1 fails with a message of its own, so it is neither taken for a bad
    // signature nor passed over in silence.
    if (rc == -2)
        ADD_FAILURE() << "xmlsec1 is not installed (tools/install-deps.sh)";
    else
        EXPECT_EQ(rc, 0);
    // Without its signature the sent document is the schema-valid request.
    QString bezPodpisu = wyslane;
    // 15 is the length of the closing tag searched for, so the cut runs from the start of the
    // signature through the end of that tag.
    bezPodpisu.remove(podpis, wyslane.indexOf(QStringLiteral("</ds:Signature>")) + 15 - podpis);
    EXPECT_EQ(zgodnyZeSchematem(bezPodpisu), QString());

    // A tampered copy (another NIP in the context) fails with us and with xmlsec1.
    QString zmienione = wyslane;
    // One signed value changes and the signature stays, so the document is still well-formed but
    // its digest no longer fits.
    zmienione.replace(QStringLiteral("<Nip>") + kNIP, QStringLiteral("<Nip>1182241766"));
    const TwoxPodpisOK zly = TsgcX509CertificateHelper::SprawdzPodpis(zmienione);
    EXPECT_FALSE(zly.OK);
    EXPECT_EQ(zly.Wynik, 1);
    EXPECT_EQ(zly.Blad, QStringLiteral("Podpis jest nieprawidłowy."));
    if (rc != -2)
        EXPECT_NE(xmlsec1Verify(zapiszDoPliku(folder + QStringLiteral("zmienione.xml"), zmienione), c.caPem), 0);

    // The redeem went with the authentication token; the tokens are in the key, sealed.
    for (const QJsonObject& z : zapytania())
        if (z.value(QStringLiteral("path")).toString().endsWith(QLatin1String("/auth/token/redeem")))
            EXPECT_EQ(naglowek(z, QStringLiteral("Authorization")), QStringLiteral("Bearer autoryzacja-TAJNA-5"));
    TStatusPolaczeniaProfiluKSEF s;
    profil->GetTokeny(srDEMO, s);
    EXPECT_EQ(s.acc, QStringLiteral("dostep-NOWY-12"));
    EXPECT_EQ(s.ref, QStringLiteral("odswiez-NOWY-34"));
    EXPECT_EQ(s.refNumber, kLoginNr);
    EXPECT_TRUE(s.accOK);
    EXPECT_TRUE(s.Zalogowany);
    EXPECT_EQ(DateTimeToQDateTime(s.accDo), DateTimeToQDateTime(minut(15)));
    const QString klucz = profil->KluczRejestru(srDEMO);
    const QStringList nazwy = platform::Registry::currentUser().valueNames(klucz);
    // The names of the values of a login have to be in the key, one and all; letter case does not
    // matter.
    for (const QString& n : WartosciZalogowaniaKSEF())
        EXPECT_TRUE(nazwy.contains(n, Qt::CaseInsensitive)) << n.toStdString();
    EXPECT_EQ(platform::Registry::currentUser().read(klucz, QStringLiteral("authRef"))->text, kChallenge);
    EXPECT_EQ(platform::Registry::currentUser().read(klucz, QStringLiteral("authIP"))->text, QStringLiteral("10.1.2.3"));
    EXPECT_TRUE(plikiZTekstem({QStringLiteral("dostep-NOWY-12"), QStringLiteral("odswiez-NOWY-34"), QStringLiteral("autoryzacja-TAJNA-5")},
                              dir)
                    .isEmpty());
}

TEST_F(KsefLogowanie, RefusalsAndFailuresStoreNothing)
{
    // haslo and offline stop the signing, wyslij declines the send, redeem breaks the last step.
    // With an empty komunikat no box is checked.
    struct P {
        const char* nazwa;
        QString haslo;
        bool offline;        // a non-repudiation certificate in place of the login one
        bool wyslij;         // the answer to the send question
        int redeem;
        QString komunikat;   // the first line of the last box
    };
    const QList<P> przypadki = {
        {"zle haslo", QStringLiteral("Zle"), false, true, 200, QStringLiteral("Błąd podczas ładowania certyfikatu.")},
        {"offline", QStringLiteral("Haslo!1"), true, true, 200, QStringLiteral("Certyfikat nie nadaje się do podpisu żądania.")},
        {"nie wysylaj", QStringLiteral("Haslo!1"), false, false, 200, QString()},
        {"redeem 400", QStringLiteral("Haslo!1"), false, true, 400, QStringLiteral("Wystąpiły błędy.")},
    };
    for (const P& p : przypadki) {
        SCOPED_TRACE(p.nazwa);
        // Starts the case with no key, so a value found at the end could only come from this case.
        platform::Registry::currentUser().deleteKey(profil->KluczRejestru(srDEMO));
        // Without this cialoWyslane could return a body sent in an earlier case.
        QFile::remove(dir + QStringLiteral("/requests.jsonl"));
        skryptLogowania(p.redeem);
        if (p.offline) {
            // Made with the same name, number, authority and dates as the login certificate; the
            // key usage alone differs, so that is what gets refused.
            c.offline = zrob(QStringLiteral("Jan Kowalski"), QStringLiteral("TINPL-") + kNIP, "nonRepudiation", -1, 300, c.ca.get());
            zapisz(*c.offline, folder + QStringLiteral("offline.crt"), "Haslo!1");
            profil->Set_plikCertLogowanieDEMO(folder + QStringLiteral("offline.crt"));
        } else {
            profil->Set_plikCertLogowanieDEMO(folder + QStringLiteral("logowanie ąę.crt"));
        }
        TLogowanieCertyfikatemKSEF l(*profil, srDEMO, p.haslo, false);
        l.Czekaj = nullptr;
        l.PobierzWyzwanie();
        // The false above means no address restriction, and the request then has no policy part at
        // all.
        EXPECT_FALSE(l.Zadanie.contains(QStringLiteral("AuthorizationPolicy")));
        ScriptedMessages::instance().clear();
        const bool podpisane = l.Podpisz();
        // A request that was not signed is not sent; the case then goes straight to the checks.
        if (podpisane) {
            ScriptedMessages::instance().answer({p.wyslij, true, true, true});
            l.Wyslij();
        }
        EXPECT_FALSE(l.Zapisane);
        if (!p.komunikat.isEmpty()) {
            ASSERT_FALSE(ScriptedMessages::instance().shown.isEmpty());
            EXPECT_TRUE(ScriptedMessages::instance().shown.last().text.startsWith(p.komunikat))
                << ScriptedMessages::instance().shown.last().text.toStdString();
        }
        TStatusPolaczeniaProfiluKSEF s;
        // Neither tokens nor a number nor authRef may be there: a login broken at its last step
        // must not leave half of itself behind.
        profil->GetTokeny(srDEMO, s);
        EXPECT_TRUE(s.acc.isEmpty());
        EXPECT_TRUE(s.refNumber.isEmpty());
        EXPECT_FALSE(platform::Registry::currentUser().valueExists(profil->KluczRejestru(srDEMO), QStringLiteral("authRef")));
        if (!p.wyslij)
            EXPECT_TRUE(cialoWyslane().isEmpty());
    }
}

TEST(KsefXades, AnUnsignedOrReSignedDocumentIsRefused)
{
    // A well-formed document without a signature gets the same result as a bad signature, Wynik 1
    // with the same text.
    const TwoxPodpisOK brak = TsgcX509CertificateHelper::SprawdzPodpis(QStringLiteral("<a xmlns=\"urn:x\"><b>1</b></a>"));
    EXPECT_FALSE(brak.OK);
    EXPECT_EQ(brak.Wynik, 1);
    EXPECT_EQ(brak.Blad, QStringLiteral("Podpis jest nieprawidłowy."));
    // An empty text is refused without an error text, so a caller has to go by OK and not by an
    // empty Blad.
    const TwoxPodpisOK pusty = TsgcX509CertificateHelper::SprawdzPodpis(QString());
    EXPECT_FALSE(pusty.OK);
    EXPECT_TRUE(pusty.Blad.isEmpty());
}

// A signed document whose element carries more attributes than the program reads on any
// element is not read at all: the check says why at once, where 256 attributes are read and the
// check goes on to look for the signature.
TEST(KsefXades, ADocumentOverTheAttributeBoundIsRefusedBeforeItIsParsed)
{
    // The names run a0, a1 and so on, because a repeated attribute is malformed XML and would be
    // refused for that instead.
    const auto zAtrybutami = [](int ile) -> QString {
        QString a;
        for (int i = 0; i < ile; ++i)
            a += QStringLiteral(" a%1=\"1\"").arg(i);
        return QStringLiteral("<a xmlns=\"urn:x\"") + a + QStringLiteral("><b>1</b></a>");
    };
    // the namespace declaration counts as one of the element's attributes
    const TwoxPodpisOK granica = TsgcX509CertificateHelper::SprawdzPodpis(zAtrybutami(255));
    // 255 and the namespace declaration make 256, which is still read; the report of a missing
    // signature shows that the check got past the reading.
    EXPECT_FALSE(granica.OK);
    EXPECT_TRUE(granica.Raport.contains(QStringLiteral("Dokument nie zawiera podpisu."))) << granica.Raport.toStdString();
    // 256 and the declaration make 257, one over the bound. 100000 shows that a far larger element
    // is also refused within the two seconds allowed.
    for (int ile : {256, 100000}) {
        SCOPED_TRACE(ile);
        QElapsedTimer t;
        t.start();
        const TwoxPodpisOK w = TsgcX509CertificateHelper::SprawdzPodpis(zAtrybutami(ile));
        EXPECT_LT(t.elapsed(), 2000);
        EXPECT_FALSE(w.OK);
        EXPECT_TRUE(w.Raport.startsWith(QStringLiteral("Dokument nie jest poprawnym XML."))) << w.Raport.toStdString();
        EXPECT_TRUE(w.Raport.contains(QStringLiteral("element <a> w linii 1 ma więcej niż 256 atrybutów"))) << w.Raport.toStdString();
    }
}
