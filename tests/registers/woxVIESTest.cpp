/*
 * Runs SprawdzVIES through the RejestryPeer fixture and checks what comes back: the fields of the
 * record, the text of a thrown Exception, and the requests the fixture collected. One helper cuts
 * the schema out of the service's WSDL and lets xmllint validate the request that was sent; the
 * other turns an exception into its text. A refusal can arrive by either route, in the record or
 * as an exception, so the tests look at both.
 */
#include "RejestryPeer.h"
#include "core/woxXMLlib.h"
#include "registers/woxVIES.h"

#include <QElapsedTimer>
#include <QProcess>
#include <QRegularExpression>

using rejestrytest::RejestryPeer;

namespace {

// The checkVat element of a request, validated against the schema the service's WSDL carries.
bool viesZgodnyZeSchematem(const QString& envelope, QString& out)
{
    const QString xmllint = QStandardPaths::findExecutable(QStringLiteral("xmllint"));
    // Without xmllint the check counts as passed, so the test still runs on a machine that lacks
    // the tool.
    if (xmllint.isEmpty()) {
        out = QStringLiteral("no xmllint");
        return true;
    }
    QFile w(woxXML_SchemaFolder() + QStringLiteral("/vies/checkVatService.wsdl"));
    if (!w.open(QIODevice::ReadOnly))
        return false;
    const QString wsdl = QString::fromUtf8(w.readAll());
    const int a = wsdl.indexOf(QStringLiteral("<xsd:schema"));
    const int b = wsdl.indexOf(QStringLiteral("</xsd:schema>"));
    if (a < 0 || b < 0)
        return false;
    // The schema alone, with the namespaces the WSDL declares for it.
    QString schema = wsdl.mid(a, b - a + 13);
    // A prefix declared only on an outer element is lost with the cut, and a schema with an
    // unbound xsd prefix cannot be parsed.
    schema.replace(QStringLiteral("<xsd:schema "), QStringLiteral("<xsd:schema xmlns:xsd=\"http://www.w3.org/2001/XMLSchema\" "
                                                                    "xmlns:tns1=\"urn:ec.europa.eu:taxud:vies:services:checkVat:types\" "));
    const QRegularExpression body(QStringLiteral("<urn:checkVat>.*</urn:checkVat>"), QRegularExpression::DotMatchesEverythingOption);
    const QString element = envelope.contains(body) ? body.match(envelope).captured(0) : QString();
    if (element.isEmpty())
        return false;
    const QString dir = testenv::makeDir(QStringLiteral("vies-schema"));
    QFile s(dir + QStringLiteral("/checkVat.xsd")), x(dir + QStringLiteral("/request.xml"));
    s.open(QIODevice::WriteOnly);
    s.write(schema.toUtf8());
    s.close();
    x.open(QIODevice::WriteOnly);
    // The opening tag is 14 characters long with its brackets, so mid(13) keeps its closing
    // bracket and the namespace lands inside the tag.
    x.write(QStringLiteral("<urn:checkVat xmlns:urn=\"urn:ec.europa.eu:taxud:vies:services:checkVat:types\"")
                .append(element.mid(13))
                .toUtf8());
    // Both files are closed before xmllint starts, or bytes still buffered would be missing from
    // what it reads.
    x.close();
    QProcess p;
    p.start(xmllint, {QStringLiteral("--noout"), QStringLiteral("--nonet"), QStringLiteral("--schema"), s.fileName(), x.fileName()});
    p.waitForFinished(30000);
    out = QString::fromUtf8(p.readAllStandardError());
    // xmllint exits with a non-zero code when the request breaks the schema; its messages are
    // already in out for the failed assertion.
    return p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0;
}

// An empty result means that SprawdzVIES returned without throwing, which fails the startsWith
// checks made on it.
QString viesKomunikat(const QString& numer)
{
    try {
        SprawdzVIES(numer);
    } catch (const Exception& e) {
        return e.Message();
    }
    return QString();
}

} // namespace

TEST_F(RejestryPeer, ViesActiveNumberWithNameAndAValidRequest)
{
    const TwoxCheckVIES w = SprawdzVIES(QStringLiteral("DE811907980"));
    EXPECT_TRUE(w.Sprawdzono);
    EXPECT_TRUE(w.Aktywny);
    EXPECT_EQ(w.Kraj, QStringLiteral("DE"));
    EXPECT_EQ(w.Numer, QStringLiteral("811907980"));
    EXPECT_EQ(w.Nazwa, QStringLiteral("BAYER AG"));
    EXPECT_TRUE(w.Odpowiedz.startsWith(QStringLiteral("Numer VAT UE jest aktywny w VIES.")));
    EXPECT_NE(w.Czas, 0.0);
    ASSERT_EQ(requests().size(), 1);
    const auto r = requests().first();
    EXPECT_TRUE(r.value(QStringLiteral("headers")).toObject().value(QStringLiteral("content-type")).toString().startsWith(
        QLatin1String("text/xml")));
    QString out;
    EXPECT_TRUE(viesZgodnyZeSchematem(r.value(QStringLiteral("body")).toString(), out)) << qPrintable(out);

    // An inactive number is still a completed check: Sprawdzono is true and only Aktywny is false.
    const TwoxCheckVIES n = SprawdzVIES(QStringLiteral("DE136695976"));
    EXPECT_TRUE(n.Sprawdzono);
    EXPECT_FALSE(n.Aktywny);
    EXPECT_EQ(n.Nazwa, QString());   // "---" of the register is no name
}

TEST_F(RejestryPeer, ViesRefusalsAndFaultsNeverReachTheRecord)
{
    // A country code without digits is refused in the record's Komunikat, while the prefix XX
    // below is refused by an exception.
    const TwoxCheckVIES k = SprawdzVIES(QStringLiteral("DE"));
    EXPECT_FALSE(k.Sprawdzono);
    EXPECT_EQ(k.Komunikat, QStringLiteral("Numer VAT UE nie jest prawidłowy."));
    EXPECT_TRUE(viesKomunikat(QStringLiteral("XX123456789")).startsWith(QStringLiteral("Czy na pewno chcesz kontynunować?")));
    // Both refusals above are decided before anything is sent, so this has to stand ahead of the
    // next number.
    EXPECT_TRUE(requests().isEmpty());

    const QString it = viesKomunikat(QStringLiteral("IT00743110157"));
    EXPECT_TRUE(it.startsWith(QStringLiteral("Sprawdzenie statusu VIES nie jest możliwe."))) << qPrintable(it);
    EXPECT_TRUE(it.contains(QStringLiteral("Rejestr państwa członkowskiego jest chwilowo niedostępny.")));

    // The number below is active in the first test, so its refusal here comes from the absent
    // server.
    bezSerwera(SerwisVIES);
    EXPECT_TRUE(viesKomunikat(QStringLiteral("DE811907980")).startsWith(QStringLiteral("Sprawdzenie statusu VIES nie jest możliwe.")));
}

// An answer whose element carries more attributes than the program reads on any element is no
// answer: the check says so at once, instead of the parser spending minutes on 100 000 of them.
TEST_F(RejestryPeer, ViesAnswerOverTheAttributeBoundIsRefusedAtOnce)
{
    QElapsedTimer t;
    t.start();
    const QString komunikat = viesKomunikat(QStringLiteral("DE999999999"));
    EXPECT_LT(t.elapsed(), 5000);
    EXPECT_TRUE(komunikat.startsWith(QStringLiteral("Sprawdzenie statusu VIES nie jest możliwe."))) << qPrintable(komunikat);
    EXPECT_TRUE(komunikat.contains(QStringLiteral("element <ns2:checkVatResponse> w linii 1 ma więcej niż 256 atrybutów")))
        << qPrintable(komunikat);
}
