/*
 * Drives the SMS code against a local gateway and checks the request that left, the values handed
 * back and the tab-separated line in the day's log. The peer chooses its answer by the data it
 * gets, so a test picks a refusal, an oversized answer or a fault through a particular number,
 * login or message id. Requests and log lines pile up within a test, which is why later checks use
 * counts, indexes or the last line. The tests in the second half call the SOAP port directly, and
 * the last one hands bytes to its readers without a server.
 */
#include "SmsPeer.h"
#include "platform/Registry.h"

#include <QElapsedTimer>


TEST_F(SmsGateway, SendSmsCarriesTheOperationsArgumentsAndTheSentLineIsLogged)
{
    // Quotes, angle brackets and the ampersand need escaping in XML, while the line break and the
    // tab would split a log row that is one line with tabs between fields.
    const QString text = QStringLiteral("Zażółć \"gęślą\" <jaźń> & spółka\r\nlinia\tdruga");
    QString why;
    // Starts at a value the gateway doesn't return here, so the 0 checked below must have been
    // written by the call.
    int code = -5, id = 0;
    ASSERT_TRUE(WyslijSMS(QStringLiteral("firma.łódź"), QStringLiteral("t@jne<&>"), QStringLiteral("600100200"), why, code, id, text));
    EXPECT_EQ(id, 4242);
    EXPECT_EQ(code, 0);

    const auto seen = requests();
    ASSERT_EQ(seen.size(), 1);
    EXPECT_EQ(seen[0].value(QStringLiteral("path")).toString(), QStringLiteral("/soap/api"));
    // The quotation marks are part of the header's value, as SOAP 1.1 has it.
    EXPECT_EQ(header(seen[0], QStringLiteral("SOAPAction")), QStringLiteral("\"/soap/api/SendSms\""));
    EXPECT_TRUE(header(seen[0], QStringLiteral("Content-Type")).startsWith(QStringLiteral("text/xml")));
    QString operation;
    const auto params = parameters(seen[0].value(QStringLiteral("body")).toString(), operation);
    EXPECT_EQ(operation, QStringLiteral("SendSms"));
    // XML hands a line break to the reader as a bare LF
    const QString sentBody = QString(text).replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    // Lists compare by position, so this fixes the order of the arguments too. The last five are
    // empty but still have to be in the request.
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
    // Seven fields mark a sent message; a refusal has five, and its fourth field is the code
    // instead of the message id.
    ASSERT_EQ(f.size(), 7);
    EXPECT_EQ(f[0], QStringLiteral("firma.łódź"));
    EXPECT_EQ(f[2], QStringLiteral("success"));
    EXPECT_EQ(f[3], QStringLiteral("4242"));
    // CR, LF and tab each become one space, so the line break leaves two spaces before linia and
    // the row still splits into seven fields.
    EXPECT_EQ(f[4], QStringLiteral("Zażółć \"gęślą\" <jaźń> & spółka  linia druga"));
    EXPECT_EQ(f[6], QStringLiteral("2026-07-01T12:00:00"));
    const TWierszSMS row = WierszLoguSMS(lines[0]);
    EXPECT_EQ(row.Status, QStringLiteral("OK"));
    EXPECT_EQ(row.Id, QStringLiteral("4242"));
    EXPECT_EQ(row.Numer, QStringLiteral("600100200"));
}

TEST_F(SmsGateway, RefusalsAreLoggedWithFiveFieldsAndShownFromCodeAndDescription)
{
    // The number selects the peer's answer; the ampersand in the first description also has to
    // come out of the XML unescaped.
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
        // id starts at 7, so the 0 below shows that a refusal resets it.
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
        // For a refusal the reader puts the code in Status, where a sent message has OK, and marks
        // the description: the first case reads 113 and "*** Numer zablokowany & odrzucony".
        EXPECT_EQ(row.Status, QString::number(c.code));
        EXPECT_EQ(row.Tresc, QStringLiteral("*** ") + QString::fromUtf8(c.description));
        EXPECT_TRUE(row.Id.isEmpty());
    }
    EXPECT_EQ(WierszeLoguSMS(dzien()).size(), 2);
}

TEST_F(SmsGateway, NothingGoesOutWithoutCodesOrWithAWrongNumber)
{
    QString why;
    int code = 0, id = 0;
    // Three calls with one thing wrong in each: an empty login, an empty password, letters in the
    // number.
    EXPECT_FALSE(WyslijSMS(QString(), QStringLiteral("h"), QStringLiteral("600100200"), why, code, id, QStringLiteral("x")));
    EXPECT_FALSE(WyslijSMS(QStringLiteral("l"), QString(), QStringLiteral("600100200"), why, code, id, QStringLiteral("x")));
    EXPECT_FALSE(WyslijSMS(QStringLiteral("l"), QStringLiteral("h"), QStringLiteral("12ab"), why, code, id, QStringLiteral("x")));

    ZapiszKodySMS(QStringLiteral("login"), QString());
    QString status;
    EXPECT_FALSE(WyslijSMSZapisanymiKodami(QStringLiteral("600100200"), QStringLiteral("x"), id, why, status, code));
    // -1 and "failed" are the program's own; the word the gateway sent in the test above is
    // "failure".
    EXPECT_EQ(code, -1);
    EXPECT_EQ(status, QStringLiteral("failed"));
    EXPECT_EQ(why, QStringLiteral("Brak prawidłowego loginu i hasła!"));
    // Refused before any request goes out, and without a log row; a gateway that doesn't answer
    // does leave one, as the test after next shows.
    EXPECT_TRUE(requests().isEmpty());
    EXPECT_TRUE(WierszeLoguSMS(dzien()).isEmpty());   // a day without a file has no rows
}

TEST_F(SmsGateway, StoredCodesAreSealedAndSendThroughTheGateway)
{
    ZapiszKodySMS(QStringLiteral("mój-login"), QStringLiteral("Hasło!123"));
    // neither value is in the registry in the clear
    for (const QString& name : {QStringLiteral("Login"), QStringLiteral("Haslo")}) {
        const auto v = platform::Registry::currentUser().read(QStringLiteral("Software\\Tiponi\\SMS"), name);
        ASSERT_TRUE(v.has_value());
        // Looks for plain ASCII parts of the two values, which would show up even if the Polish
        // letters were stored in another encoding.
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
    // The second argument is the password, which has to reach the gateway opened again.
    EXPECT_EQ(parameters(requests()[0].value(QStringLiteral("body")).toString(), operation).at(1).second,
              QStringLiteral("Hasło!123"));
}

TEST_F(SmsGateway, AGatewayThatDoesNotAnswerIsARefusalOfOurOwn)
{
    // Nothing listens on a port that was just found free, so the connection fails.
    UstawAdresBramkiSMS(QStringLiteral("http://127.0.0.1:%1").arg(testpeer::freeTcpPort()));
    QString why;
    int code = 0, id = 0;
    EXPECT_FALSE(WyslijSMS(QStringLiteral("l"), QStringLiteral("h"), QStringLiteral("600100200"), why, code, id, QStringLiteral("x")));
    // -2 marks the failed exchange, apart from the -1 for codes that aren't stored; it also goes
    // in the code field of the log row.
    EXPECT_EQ(code, -2);
    EXPECT_FALSE(why.isEmpty());
    ASSERT_EQ(logLines().size(), 1);
    EXPECT_EQ(logLines()[0].split(QLatin1Char('\t')).at(3), QStringLiteral("-2"));
}

// An answer whose element carries more attributes than the program reads on any element is
// refused at once, saying why, and the refusal is logged like any other: the parser never gets
// the minutes it would spend on 100 000 attributes.
TEST_F(SmsGateway, AnAnswerOverTheAttributeBoundIsRefusedAtOnce)
{
    QString why;
    int code = 0, id = 0;
    QElapsedTimer t;
    t.start();
    EXPECT_FALSE(WyslijSMS(QStringLiteral("l"), QStringLiteral("h"), QStringLiteral("600100277"), why, code, id, QStringLiteral("x")));
    EXPECT_LT(t.elapsed(), 5000);
    EXPECT_TRUE(why.contains(QStringLiteral("element <result> w linii 4 ma więcej niż 256 atrybutów"))) << why.toStdString();
    EXPECT_EQ(id, 0);
    ASSERT_EQ(logLines().size(), 1);
    EXPECT_NE(logLines()[0].split(QLatin1Char('\t')).at(2), QStringLiteral("success"));
}

// ---- The gateway's other operations ----

namespace {

using P = SmsGateway::ParametrSoap;
P smsTekst(const char* n, const QString& v) { return P{QString::fromLatin1(n), QStringLiteral("xsd:string"), v, {}, {}, {}}; }
// An array argument has no text of its own but a declared length, its items and a type per item.
// 4242 and 17 give xsd:int[2] with two items; an empty list gives xsd:int[0] with none.
P smsLiczby(const char* n, const QStringList& v)
{
    return P{QString::fromLatin1(n), QStringLiteral("SOAP-ENC:Array"), QString(), QStringLiteral("xsd:int[%1]").arg(v.size()), v,
             QStringList(v.size(), QStringLiteral("xsd:int"))};
}

} // namespace

TEST_F(SmsGateway, EveryOperationGoesWithItsActionAndTypedArguments)
{
    std::unique_ptr<SoapSoapPort> port = BramkaSMS(false);
    // The three arguments that open all four calls below; dalej holds what follows them.
    const QList<P> poczatek = {smsTekst("login", QStringLiteral("firma.łódź")), smsTekst("password", QStringLiteral("t@jne<&>")),
                               smsTekst("version", QStringLiteral("1.0"))};
    const QString login = QStringLiteral("firma.łódź"), haslo = QStringLiteral("t@jne<&>");
    struct Przypadek {
        QString operacja;
        // The calls capture the port and the codes by reference and run in the loop below, while
        // those are still alive.
        std::function<void()> wywolaj;
        QList<P> dalej;
    };
    const QList<Przypadek> przypadki = {
        {QStringLiteral("SmsStatus"), [&] { port->SmsStatus(login, haslo, SmsWersjaApi, {4242, 17}); },
         {smsLiczby("id", {QStringLiteral("4242"), QStringLiteral("17")})}},
        {QStringLiteral("RevokeSms"), [&] { port->RevokeSms(login, haslo, SmsWersjaApi, {9}); },
         {smsLiczby("id", {QStringLiteral("9")})}},
        {QStringLiteral("MarkRead"), [&] { port->MarkRead(login, haslo, SmsWersjaApi, {}); }, {smsLiczby("id", {})}},
        {QStringLiteral("ReceiveSms"),
         [&] {
             // The number and the flag go typed, as xsd:int 12 and xsd:boolean true, not as
             // strings like the three before them.
             port->ReceiveSms(login, haslo, SmsWersjaApi, QStringLiteral("all"), QStringLiteral("2026-06-01 00:00"),
                              QStringLiteral("2026-06-15 23:59"), 12, true);
         },
         {smsTekst("type", QStringLiteral("all")), smsTekst("start_time", QStringLiteral("2026-06-01 00:00")),
          smsTekst("stop_time", QStringLiteral("2026-06-15 23:59")),
          P{QStringLiteral("after_id"), QStringLiteral("xsd:int"), QStringLiteral("12"), {}, {}, {}},
          P{QStringLiteral("mark"), QStringLiteral("xsd:boolean"), QStringLiteral("true"), {}, {}, {}}}},
    };
    for (int i = 0; i < przypadki.size(); ++i) {
        const Przypadek& p = przypadki[i];
        SCOPED_TRACE(p.operacja.toStdString());
        ASSERT_NO_THROW(p.wywolaj());
        const auto seen = requests();
        // Requests from earlier rounds stay in the log, so round i expects i + 1 of them and its
        // own at index i.
        ASSERT_EQ(seen.size(), i + 1);
        EXPECT_EQ(seen[i].value(QStringLiteral("path")).toString(), QStringLiteral("/soap/api"));
        EXPECT_EQ(header(seen[i], QStringLiteral("SOAPAction")), QStringLiteral("\"/soap/api/") + p.operacja + QLatin1Char('"'));
        QString operation;
        const QList<P> params = typedParameters(seen[i].value(QStringLiteral("body")).toString(), operation);
        EXPECT_EQ(operation, p.operacja);
        EXPECT_EQ(params, poczatek + p.dalej);
    }
}

TEST_F(SmsGateway, AnswersOfTheOtherOperationsAreReadWhole)
{
    std::unique_ptr<SoapSoapPort> port = BramkaSMS(false);
    const QString l = QStringLiteral("l"), h = QStringLiteral("h");

    const TSmsStatusResult status = port->SmsStatus(l, h, SmsWersjaApi, {4242, 17});
    EXPECT_EQ(status.result.execution_status, QStringLiteral("success"));
    ASSERT_EQ(status.sms_status.size(), 2);
    EXPECT_EQ(status.sms_status[0].id, 4242);
    EXPECT_EQ(status.sms_status[0].status, QStringLiteral("delivered"));
    EXPECT_EQ(status.sms_status[0].delivered_at, QStringLiteral("2026-06-15T10:00:05"));
    EXPECT_EQ(status.sms_status[1].user_id, QStringLiteral("u17"));

    const TReceiveSmsResult odebrane = port->ReceiveSms(l, h, SmsWersjaApi, QString(), QString(), QString(), 0, false);
    EXPECT_TRUE(odebrane.contain_sms);
    EXPECT_TRUE(odebrane.has_more);
    ASSERT_EQ(odebrane.receive_sms.size(), 2);
    EXPECT_EQ(odebrane.receive_sms[0].body, QStringLiteral("Dzięki & do zobaczenia"));
    EXPECT_EQ(odebrane.receive_sms[0].msisdn, QStringLiteral("48600100200"));
    EXPECT_TRUE(odebrane.receive_sms[0].marked_at.isEmpty());
    EXPECT_EQ(odebrane.receive_sms[1].id, 8);
    EXPECT_EQ(odebrane.receive_sms[1].marked_at, QStringLiteral("2026-06-15T09:31:00"));
    // Reading on after id 8, the last one in the page above, gives the end: together the two calls
    // show how a caller pages until has_more is false.
    EXPECT_FALSE(port->ReceiveSms(l, h, SmsWersjaApi, QString(), QString(), QString(), 8, false).has_more);

    const TRevokeSmsResult cofniete = port->RevokeSms(l, h, SmsWersjaApi, {9, 10});
    ASSERT_EQ(cofniete.revoke_sms.size(), 2);
    EXPECT_EQ(cofniete.revoke_sms[1].id, 10);
    EXPECT_EQ(cofniete.revoke_sms[1].revoke_status, QStringLiteral("revoked"));

    const TMarkReadResult przeczytane = port->MarkRead(l, h, SmsWersjaApi, {7});
    ASSERT_EQ(przeczytane.mark_read.size(), 1);
    EXPECT_EQ(przeczytane.mark_read[0].marked_at, QStringLiteral("2026-06-15T11:00:00"));

    // A refusal is an answer with its code and no items; a fault raises with its reason.
    const TSmsStatusResult odmowa = port->SmsStatus(QStringLiteral("odmowa"), h, SmsWersjaApi, {1});
    EXPECT_EQ(odmowa.result.fail_code, 101);
    EXPECT_EQ(odmowa.result.fail_description, QStringLiteral("Błędny login"));
    EXPECT_TRUE(odmowa.sms_status.isEmpty());
    try {
        port->RevokeSms(l, h, SmsWersjaApi, {500});
        ADD_FAILURE() << "a SOAP fault must raise";
    } catch (const Exception& e) {
        EXPECT_TRUE(e.Message().contains(QStringLiteral("Serwer przeciążony"))) << e.Message().toStdString();
    }
}

TEST(SmsAnswers, ReadersRefuseWhatIsNoAnswerAndTrustNoCount)
{
    // The count comes from the items read: a declared million with one item gives 1, so a false
    // length has no say in the result. An empty array and no array both give 0. Text that breaks
    // off after a complete result still raises, so a caller can't take half an answer for a whole
    // one.
    struct Przypadek {
        const char* opis;
        QByteArray xml;
        int pozycji;   // -1: raises
    } przypadki[] = {
        {"not XML", "<<<", -1},
        {"no result", "<Envelope><Body><x><return><sms_status/></return></x></Body></Envelope>", -1},
        {"broken after the result", "<a><return><result><fail_code>0</fail_code></result><sms_status><item>", -1},
        {"claims more than it carries",
         "<a><return><result><execution_status>success</execution_status></result>"
         "<sms_status SOAP-ENC:arrayType=\"xsd:anyType[1000000]\" xmlns:SOAP-ENC=\"urn:e\"><item><id>1</id></item></sms_status>"
         "</return></a>",
         1},
        {"an empty array", "<a><return><result/><sms_status/></return></a>", 0},
        {"no array at all", "<a><return><result/></return></a>", 0},
    };
    for (const Przypadek& p : przypadki) {
        SCOPED_TRACE(p.opis);
        if (p.pozycji < 0) {
            EXPECT_THROW(SoapSoapPort::CzytajSmsStatusResult(p.xml), Exception);
        } else {
            EXPECT_EQ(SoapSoapPort::CzytajSmsStatusResult(p.xml).sms_status.size(), p.pozycji);
        }
    }
    // nesting beyond any answer of the gateway is refused, not followed
    QByteArray gleboko;
    // 30 000 bytes open 10 000 levels; a reader that called itself for each one could run out of
    // stack.
    for (int i = 0; i < 10000; ++i)
        gleboko += "<a>";
    EXPECT_THROW(SoapSoapPort::CzytajReceiveSmsResult(gleboko), Exception);
}
