#include "MailFixtures.h"
#include "ScriptedMessages.h"
#include "core/WoxFiles.h"
#include "mail/Smeskom.h"
#include "platform/Registry.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QXmlStreamReader>

namespace {

// The gateway's SOAP peer, the requests it saw, and codes stored for the user.
class SmsGateway : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (mailtest::python().isEmpty())
            GTEST_SKIP() << "python3 is not installed: no local SOAP peer";
        log = testenv::makeDir(QStringLiteral("soap")) + QStringLiteral("/requests.jsonl");
        QFile::remove(log);
        port = testpeer::freeTcpPort();
        ASSERT_TRUE(peer.start(mailtest::python(), {mailtest::dataFile(QStringLiteral("soap_peer.py")), QString::number(port), log},
                               port))
            << peer.output().toStdString();
        UstawAdresBramkiSMS(QStringLiteral("http://127.0.0.1:%1/").arg(port));
        ScriptedMessages::instance().clear();
        QFile::remove(PlikLoguSMS(QDate::currentDate()));
    }

    QList<QJsonObject> requests() const
    {
        QList<QJsonObject> out;
        QFile f(log);
        if (f.open(QIODevice::ReadOnly))
            for (const QByteArray& line : f.readAll().split('\n'))
                if (!line.trimmed().isEmpty())
                    out << QJsonDocument::fromJson(line).object();
        return out;
    }
    static QString header(const QJsonObject& request, const QString& name)
    {
        for (const auto& h : request.value(QStringLiteral("headers")).toArray())
            if (h.toArray().at(0).toString().compare(name, Qt::CaseInsensitive) == 0)
                return h.toArray().at(1).toString();
        return QString();
    }
    // The operation's element and its parameters (local names in order, texts).
    static QList<QPair<QString, QString>> parameters(const QString& body, QString& operation)
    {
        QList<QPair<QString, QString>> out;
        QXmlStreamReader x(body);
        int depth = 0, operationDepth = -1;
        while (!x.atEnd()) {
            x.readNext();
            if (x.isStartElement()) {
                ++depth;
                if (operationDepth < 0 && x.namespaceUri() == QLatin1String("urn:ActionWebService")) {
                    operation = x.name().toString();
                    operationDepth = depth;
                } else if (operationDepth > 0 && depth == operationDepth + 1) {
                    const QString name = x.name().toString();
                    out << qMakePair(name, x.readElementText());
                    --depth;
                }
            } else if (x.isEndElement()) {
                --depth;
            }
        }
        return out;
    }
    QStringList logLines() const
    {
        return LoadTextReplace(PlikLoguSMS(QDate::currentDate())).split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
    }

    testpeer::LocalProcess peer;
    quint16 port = 0;
    QString log;
};

} // namespace

TEST_F(SmsGateway, SendSmsCarriesTheOperationsArgumentsAndTheSentLineIsLogged)
{
    const QString text = QStringLiteral("Zażółć \"gęślą\" <jaźń> & spółka\r\nlinia\tdruga");
    QString why;
    int code = -5, id = 0;
    ASSERT_TRUE(WyslijSMS(QStringLiteral("firma.łódź"), QStringLiteral("t@jne<&>"), QStringLiteral("600100200"), why, code, id, text));
    EXPECT_EQ(id, 4242);
    EXPECT_EQ(code, 0);

    const auto seen = requests();
    ASSERT_EQ(seen.size(), 1);
    EXPECT_EQ(seen[0].value(QStringLiteral("path")).toString(), QStringLiteral("/soap/api"));
    EXPECT_EQ(header(seen[0], QStringLiteral("SOAPAction")), QStringLiteral("\"/soap/api/SendSms\""));
    EXPECT_TRUE(header(seen[0], QStringLiteral("Content-Type")).startsWith(QStringLiteral("text/xml")));
    QString operation;
    const auto params = parameters(seen[0].value(QStringLiteral("body")).toString(), operation);
    EXPECT_EQ(operation, QStringLiteral("SendSms"));
    // XML hands a line break to the reader as a bare LF
    const QString sentBody = QString(text).replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    const QList<QPair<QString, QString>> expected = {
        {QStringLiteral("login"), QStringLiteral("firma.łódź")}, {QStringLiteral("password"), QStringLiteral("t@jne<&>")},
        {QStringLiteral("version"), QStringLiteral("1.0")},      {QStringLiteral("msisdn"), QStringLiteral("600100200")},
        {QStringLiteral("body"), sentBody},                      {QStringLiteral("expire_at"), QString()},
        {QStringLiteral("sender"), QString()},                   {QStringLiteral("sms_type"), QString()},
        {QStringLiteral("send_after"), QString()},               {QStringLiteral("user_id"), QString()}};
    EXPECT_EQ(params, expected);

    const QStringList lines = logLines();
    ASSERT_EQ(lines.size(), 1);
    const QStringList f = lines[0].split(QLatin1Char('\t'));
    ASSERT_EQ(f.size(), 7);
    EXPECT_EQ(f[0], QStringLiteral("firma.łódź"));
    EXPECT_EQ(f[2], QStringLiteral("success"));
    EXPECT_EQ(f[3], QStringLiteral("4242"));
    EXPECT_EQ(f[4], QStringLiteral("Zażółć \"gęślą\" <jaźń> & spółka  linia druga"));
    EXPECT_EQ(f[6], QStringLiteral("2026-07-01T12:00:00"));
    const TWierszSMS row = WierszLoguSMS(lines[0]);
    EXPECT_EQ(row.Status, QStringLiteral("OK"));
    EXPECT_EQ(row.Id, QStringLiteral("4242"));
    EXPECT_EQ(row.Numer, QStringLiteral("600100200"));
}

TEST_F(SmsGateway, RefusalsAreLoggedWithFiveFieldsAndShownFromCodeAndDescription)
{
    struct Case {
        const char* number;
        int code;
        const char* status;
        const char* description;
    } cases[] = {
        {"600100213", 113, "failure", "Numer zablokowany & odrzucony"},
        // fail code 0 without "success" is a refusal as well
        {"600100214", 0, "queued", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.number);
        QString why;
        int code = -5, id = 7;
        EXPECT_FALSE(WyslijSMS(QStringLiteral("login"), QStringLiteral("haslo"), QString::fromLatin1(c.number), why, code, id,
                               QStringLiteral("treść")));
        EXPECT_EQ(code, c.code);
        EXPECT_EQ(why, QString::fromUtf8(c.description));
        EXPECT_EQ(id, 0);
        const QStringList f = logLines().last().split(QLatin1Char('\t'));
        EXPECT_EQ(f, QStringList({QStringLiteral("login"), QString::fromLatin1(c.number), QString::fromLatin1(c.status),
                                  QString::number(c.code), QString::fromUtf8(c.description)}));
        const TWierszSMS row = WierszLoguSMS(logLines().last());
        EXPECT_EQ(row.Status, QString::number(c.code));
        EXPECT_EQ(row.Tresc, QStringLiteral("*** ") + QString::fromUtf8(c.description));
        EXPECT_TRUE(row.Id.isEmpty());
    }
    EXPECT_EQ(WierszeLoguSMS(QDate::currentDate()).size(), 2);
}

TEST_F(SmsGateway, NothingGoesOutWithoutCodesOrWithAWrongNumber)
{
    QString why;
    int code = 0, id = 0;
    EXPECT_FALSE(WyslijSMS(QString(), QStringLiteral("h"), QStringLiteral("600100200"), why, code, id, QStringLiteral("x")));
    EXPECT_FALSE(WyslijSMS(QStringLiteral("l"), QString(), QStringLiteral("600100200"), why, code, id, QStringLiteral("x")));
    EXPECT_FALSE(WyslijSMS(QStringLiteral("l"), QStringLiteral("h"), QStringLiteral("12ab"), why, code, id, QStringLiteral("x")));

    ZapiszKodySMS(QStringLiteral("login"), QString());
    QString status;
    EXPECT_FALSE(WyslijSMSZapisanymiKodami(QStringLiteral("600100200"), QStringLiteral("x"), id, why, status, code));
    EXPECT_EQ(code, -1);
    EXPECT_EQ(status, QStringLiteral("failed"));
    EXPECT_EQ(why, QStringLiteral("Brak prawidłowego loginu i hasła!"));
    EXPECT_TRUE(requests().isEmpty());
    EXPECT_TRUE(WierszeLoguSMS(QDate::currentDate()).isEmpty());   // a day without a file has no rows
}

TEST_F(SmsGateway, StoredCodesAreSealedAndSendThroughTheGateway)
{
    ZapiszKodySMS(QStringLiteral("mój-login"), QStringLiteral("Hasło!123"));
    // neither value is in the registry in the clear
    for (const QString& name : {QStringLiteral("Login"), QStringLiteral("Haslo")}) {
        const auto v = platform::Registry::currentUser().read(QStringLiteral("Software\\Tiponi\\SMS"), name);
        ASSERT_TRUE(v.has_value());
        EXPECT_FALSE(v->text.contains(QStringLiteral("login"))) << v->text.toStdString();
        EXPECT_FALSE(v->text.contains(QStringLiteral("123"))) << v->text.toStdString();
    }
    EXPECT_EQ(KodySMS().Login, QStringLiteral("mój-login"));
    EXPECT_EQ(KodySMS().Haslo, QStringLiteral("Hasło!123"));
    int id = 0, code = 0;
    QString why, status;
    EXPECT_TRUE(WyslijSMSZapisanymiKodami(QStringLiteral("+48600100200"), QStringLiteral("x"), id, why, status, code));
    EXPECT_EQ(status, QStringLiteral("success"));
    EXPECT_EQ(id, 4242);
    ASSERT_EQ(requests().size(), 1);
    QString operation;
    EXPECT_EQ(parameters(requests()[0].value(QStringLiteral("body")).toString(), operation).at(1).second,
              QStringLiteral("Hasło!123"));
}

TEST_F(SmsGateway, AGatewayThatDoesNotAnswerIsARefusalOfOurOwn)
{
    UstawAdresBramkiSMS(QStringLiteral("http://127.0.0.1:%1").arg(testpeer::freeTcpPort()));
    QString why;
    int code = 0, id = 0;
    EXPECT_FALSE(WyslijSMS(QStringLiteral("l"), QStringLiteral("h"), QStringLiteral("600100200"), why, code, id, QStringLiteral("x")));
    EXPECT_EQ(code, -2);
    EXPECT_FALSE(why.isEmpty());
    ASSERT_EQ(logLines().size(), 1);
    EXPECT_EQ(logLines()[0].split(QLatin1Char('\t')).at(3), QStringLiteral("-2"));
}
