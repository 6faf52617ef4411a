// Requests judged by the KSeF stand-in against the official description (its JSON Schema
// validator with format checks): a date-only "from" and other breaches are refused and reported
// to the test; the login's own calls go with the authentication token, "auth/ksef-token" as
// JSON, the certificate retrieval has its path; requests without a body name no content type;
// and an answer that is not what its operation returns is refused with its reason.
#include "KsefPeer.h"
#include "ksef/client/ksefApi.h"

using namespace ksefpeer;

namespace {

QString metadane(const QString& od)
{
    return QStringLiteral("{\"subjectType\":\"Subject1\",\"dateRange\":{\"from\":\"%1\",\"dateType\":\"PermanentStorage\"}}").arg(od);
}

QJsonObject pusteMetadane()
{
    return QJsonObject{{QStringLiteral("hasMore"), false}, {QStringLiteral("isTruncated"), false}, {QStringLiteral("invoices"), QJsonArray()}};
}

} // namespace

TEST_F(KsefPeer, TheStandInRefusesARequestOutsideTheDescription)
{
    zaloguj(srPROD, 30);
    struct Przypadek {
        const char* nazwa;
        int operacja;
        QString urlPars, tresc;
        QString naruszenie;   // a part of the stand-in's reason; empty: the request is the API's
    };
    const QString strona = QStringLiteral("pageOffset=0&pageSize=250&sortOrder=Desc");
    const Przypadek przypadki[] = {
        {"a date-only from", tkInvoicesQueryMetadata, strona, metadane(QStringLiteral("2025-04-12")),
         QStringLiteral("data.dateRange.from must be date-time")},
        {"a time without offset", tkInvoicesQueryMetadata, strona, metadane(QStringLiteral("2025-06-11T10:00:00")),
         QStringLiteral("data.dateRange.from must be date-time")},
        {"a date-time with its offset", tkInvoicesQueryMetadata, strona, metadane(QStringLiteral("2025-06-11T10:00:00+02:00")), QString()},
        {"UTC", tkInvoicesQueryMetadata, strona, metadane(QStringLiteral("2025-06-11T08:00:00Z")), QString()},
        {"a page too large", tkInvoicesQueryMetadata, QStringLiteral("pageOffset=0&pageSize=251&sortOrder=Desc"),
         metadane(QStringLiteral("2025-06-11T08:00:00Z")), QStringLiteral("query pageSize")},
        {"an order not in the enumeration", tkInvoicesQueryMetadata, QStringLiteral("pageOffset=0&pageSize=250&sortOrder=desc"),
         metadane(QStringLiteral("2025-06-11T08:00:00Z")), QStringLiteral("query sortOrder")},
        {"a parameter the operation has not", tkInvoicesQueryMetadata, strona + QStringLiteral("&dateFrom=2025"),
         metadane(QStringLiteral("2025-06-11T08:00:00Z")), QStringLiteral("query dateFrom: not a parameter")},
        {"a required member missing", tkInvoicesQueryMetadata, strona,
         QStringLiteral("{\"dateRange\":{\"from\":\"2025-06-11T08:00:00Z\",\"dateType\":\"Issue\"}}"),
         QStringLiteral("body: data must contain [")},
        {"sessions without their type", tkSessionsList_GET, QStringLiteral("pageSize=10"), QString(),
         QStringLiteral("query sessionType: required, missing")},
        {"sessions of their type", tkSessionsList_GET, QStringLiteral("pageSize=10&sessionType=Batch"), QString(), QString()},
    };
    QJsonObject s;
    QJsonArray metadaneOk, sesjeOk;
    for (int i = 0; i < 3; ++i)
        metadaneOk << odp(200, pusteMetadane())[0];
    sesjeOk << odp(200, QJsonObject{{QStringLiteral("sessions"), QJsonArray()}})[0];
    skrypt({{QStringLiteral("POST /invoices/query/metadata"), metadaneOk}, {QStringLiteral("GET /sessions"), sesjeOk}});
    for (const Przypadek& p : przypadki) {
        SCOPED_TRACE(p.nazwa);
        TKSEFApiPars pars;
        pars.urlPars = p.urlPars;
        pars.postReq = p.tresc;
        TGoToKsefResult r;
        if (p.operacja == tkInvoicesQueryMetadata)
            TGotoKSEF::WykonajPOST(srPROD, p.operacja, r, 0, pars, profil.get());
        else
            TGotoKSEF::WykonajGET(srPROD, p.operacja, r, 0, pars, profil.get());
        const QStringList n = naruszenia();
        ASSERT_TRUE(r.Nawigacja);
        if (p.naruszenie.isEmpty()) {
            EXPECT_TRUE(r.Sukces) << r.Nawigacja->ansiBODY().toStdString();
            EXPECT_TRUE(n.isEmpty()) << n.join(QLatin1Char('\n')).toStdString();
        } else {
            EXPECT_FALSE(r.Sukces);
            EXPECT_EQ(r.Nawigacja->httpStatus(), 400);
            ASSERT_EQ(n.size(), 1);
            EXPECT_TRUE(n[0].contains(p.naruszenie)) << n[0].toStdString();
        }
    }
}

// The login's own calls: the status of a login goes with its authentication token, not the
// access of the profile; the token login sends JSON; the certificate retrieval is the API's POST.
TEST_F(KsefPeer, TheLoginsOwnCallsAndTheCertificateRetrievalFollowTheDescription)
{
    zaloguj(srDEMO, 30);
    skrypt({{QStringLiteral("GET /auth/{referenceNumber}"),
             odp(200, QJsonObject{{QStringLiteral("startDate"), QStringLiteral("2026-06-15T08:00:00Z")},
                                  {QStringLiteral("authenticationMethod"), QStringLiteral("Token")},
                                  {QStringLiteral("status"), QJsonObject{{QStringLiteral("code"), 200}}}})},
            {QStringLiteral("POST /auth/ksef-token"),
             odp(202, QJsonObject{{QStringLiteral("referenceNumber"), kLoginRef},
                                  {QStringLiteral("authenticationToken"), QJsonObject{{QStringLiteral("token"), QStringLiteral("a-1")}}}})},
            {QStringLiteral("POST /certificates/retrieve"), odp(200, QJsonObject{{QStringLiteral("certificates"), QJsonArray()}})}});
    TKSEFApiPars status;
    status.NumerRef = kLoginRef;
    status.tokenAuth = QStringLiteral("autoryzacja-TAJNA-5");
    TGoToKsefResult r;
    TGotoKSEF::WykonajGET(srDEMO, tkAuthStatus_ref_GET, r, 0, status, profil.get());
    EXPECT_TRUE(r.Sukces);
    TKSEFApiPars token;
    token.postReq = QStringLiteral("{\"challenge\":\"20260615-CR-1A2B3C4D5E-6F7A8B9C0D-11\",\"contextIdentifier\":{\"type\":\"Nip\",\"value\":\"")
                    + kNIP + QStringLiteral("\"},\"encryptedToken\":\"AAEC\"}");
    TGotoKSEF::WykonajPOST(srDEMO, tkAuthToken, r, 0, token, profil.get());
    EXPECT_TRUE(r.Sukces);
    TKSEFApiPars certyfikaty;
    certyfikaty.postReq = QStringLiteral("{\"certificateSerialNumbers\":[\"0321C82DA41B4362\"]}");
    TGotoKSEF::WykonajPOST(srDEMO, tkCertMetadata_ref, r, 0, certyfikaty, profil.get());
    EXPECT_TRUE(r.Sukces);
    const QList<QJsonObject> z = zapytania();
    ASSERT_EQ(z.size(), 3);
    EXPECT_EQ(z[0].value(QStringLiteral("path")).toString(), QStringLiteral("/v2/auth/") + kLoginRef);
    EXPECT_EQ(naglowek(z[0], QStringLiteral("Authorization")), QStringLiteral("Bearer autoryzacja-TAJNA-5"));
    EXPECT_EQ(naglowek(z[1], QStringLiteral("Content-Type")), QStringLiteral("application/json"));
    EXPECT_EQ(naglowek(z[1], QStringLiteral("Authorization")), QString());
    EXPECT_EQ(z[2].value(QStringLiteral("method")).toString(), QStringLiteral("POST"));
    EXPECT_EQ(z[2].value(QStringLiteral("path")).toString(), QStringLiteral("/v2/certificates/retrieve"));
    // the authentication token is not kept with the logged call
    BazaNawigacjiKSEF()->ZapiszPlik(false, true);
    EXPECT_EQ(plikiZTekstem({QStringLiteral("autoryzacja-TAJNA-5")}, dir), QStringList());
}

// A request without a body says nothing of a body's type: not libcurl's form type on a DELETE
// or an empty POST, not JSON on the redeem. One with a body names its type.
TEST_F(KsefPeer, RequestsWithoutABodyCarryNoContentType)
{
    zaloguj(srDEMO, 30);
    skrypt({{QStringLiteral("POST /auth/challenge"),
             odp(200, QJsonObject{{QStringLiteral("challenge"), QStringLiteral("20260615-CR-1A2B3C4D5E-6F7A8B9C0D-11")},
                                  {QStringLiteral("timestamp"), QStringLiteral("2026-06-15T10:00:00Z")},
                                  {QStringLiteral("timestampMs"), 1781517600000LL},
                                  {QStringLiteral("clientIp"), QStringLiteral("10.1.2.3")}})},
            {QStringLiteral("POST /auth/token/redeem"), odp(400, QJsonObject{{QStringLiteral("title"), QStringLiteral("x")}})},
            {QStringLiteral("DELETE /auth/sessions/{referenceNumber}"), odp(204)},
            {QStringLiteral("GET /rate-limits"), odp(200, QJsonObject())},
            {QStringLiteral("POST /invoices/query/metadata"), odp(200, pusteMetadane())}});
    TChallengeResult w;
    TGotoKSEF::PobierzWyzwanie(srDEMO, w);
    TKSEFApiPars redeem;
    redeem.tokenAuth = QStringLiteral("auth-1");
    TGoToKsefResult r;
    TGotoKSEF::WykonajPOST(srDEMO, tkAuthTokenRedeem, r, 0, redeem, profil.get());
    TKSEFApiPars usun;
    usun.NumerRef = kLoginRef;
    TGotoKSEF::WykonajDELETE(srDEMO, tkAuthRevokeRefresh_ref_DELETE, r, 0, usun, profil.get());
    TGotoKSEF::WykonajGET(srDEMO, tkLimitsAPI_GET, r, 0, TKSEFApiPars(), profil.get());
    TKSEFApiPars zapytanie;
    zapytanie.postReq = metadane(QStringLiteral("2026-06-01T00:00:00+02:00"));
    TGotoKSEF::WykonajPOST(srDEMO, tkInvoicesQueryMetadata, r, 0, zapytanie, profil.get());
    const QList<QJsonObject> z = zapytania();
    ASSERT_EQ(z.size(), 5);
    for (int i = 0; i < 4; ++i) {
        SCOPED_TRACE(z[i].value(QStringLiteral("method")).toString().toStdString() + " " +
                     z[i].value(QStringLiteral("path")).toString().toStdString());
        EXPECT_EQ(naglowek(z[i], QStringLiteral("Content-Type")), QString());
        EXPECT_EQ(z[i].value(QStringLiteral("body")).toString(), QString());
    }
    EXPECT_EQ(naglowek(z[4], QStringLiteral("Content-Type")), QStringLiteral("application/json"));
}

// What the metadata query gets in place of a metadata answer is refused with its reason: a page
// of HTML, JSON nested a million deep, an amount of 1e308 or NaN. Nothing is counted as 0 rows
// or 0 zł, and the packages list says why.
TEST_F(KsefPeer, AMetadataAnswerThatIsNoneIsRefusedWithItsReason)
{
    zaloguj(srPROD, 30);
    const QString wiersz = QStringLiteral(
        "{\"hasMore\":false,\"isTruncated\":false,\"invoices\":[{\"ksefNumber\":\"5265877635-20260610-010080615740-E4\","
        "\"invoiceNumber\":\"FV/1\",\"issueDate\":\"2026-06-10\",\"currency\":\"PLN\",\"netAmount\":%1,\"grossAmount\":123,"
        "\"vatAmount\":23}]}");
    struct Przypadek {
        const char* nazwa;
        QString tresc, typ;
        QString powod;   // a part of the refusal
    };
    const Przypadek przypadki[] = {
        {"a page of HTML", QStringLiteral("<!DOCTYPE html><html><body><h1>503 Service Unavailable</h1></body></html>"),
         QStringLiteral("text/html"), QStringLiteral("odpowiedź nie jest JSON, tylko text/html")},
        {"JSON a million deep", QString(1000000, QLatin1Char('[')) + QString(1000000, QLatin1Char(']')),
         QStringLiteral("application/json"), QStringLiteral("zbyt głębokie zagnieżdżenie")},
        {"1e308", wiersz.arg(QStringLiteral("1e308")), QStringLiteral("application/json"),
         QStringLiteral("nieczytelna kwota netAmount faktury 5265877635-20260610-010080615740-E4 \"1e308\"")},
        {"NaN", wiersz.arg(QStringLiteral("NaN")), QStringLiteral("application/json"), QStringLiteral("Nieprawidłowy tekst JSON")},
    };
    QJsonArray odpowiedzi;
    for (const Przypadek& p : przypadki)
        odpowiedzi << QJsonObject{{QStringLiteral("status"), 200},
                                  {QStringLiteral("body"), p.tresc},
                                  {QStringLiteral("headers"), QJsonArray{QJsonArray{QStringLiteral("Content-Type"), p.typ}}}};
    skrypt({{QStringLiteral("POST /invoices/query/metadata"), odpowiedzi}});
    for (const Przypadek& p : przypadki) {
        SCOPED_TRACE(p.nazwa);
        ScriptedMessages::instance().clear();
        ScriptedMessages::instance().answer({true});   // a second query on one day asks first
        TGoToKsefResult r;
        EXPECT_THROW(TGotoKSEF::PobierzMetadaneFaktur(tpSubject1, srPROD, r, QString(), 0, 0, profil.get()), EAbort);
        const auto& shown = ScriptedMessages::instance().shown;
        ASSERT_FALSE(shown.isEmpty());
        EXPECT_TRUE(shown.last().text.startsWith(QStringLiteral("KSEF odpowiedział na zapytanie o metadane faktur sprzedaży")))
            << shown.last().text.toStdString();
        EXPECT_TRUE(shown.last().text.contains(p.powod)) << shown.last().text.toStdString();
        for (const auto& m : shown)
            EXPECT_FALSE(m.text.contains(QStringLiteral("Świetnie"))) << m.text.toStdString();
        EXPECT_EQ(r.Faktur, 0);
        // the logged package says the same where the packages list shows it
        TNawigacjaKSEF* n = TNawigacjeKsef::ZnajdzOstatnia(srPROD, tkInvoicesQueryMetadata, false, QString());
        ASSERT_TRUE(n);
        EXPECT_TRUE(n->WynikPaczki().startsWith(QStringLiteral("odpowiedź odrzucona: "))) << n->WynikPaczki().toStdString();
        EXPECT_TRUE(n->Wynik().contains(p.powod)) << n->Wynik().toStdString();
        auto* lista = dynamic_cast<TMetaFaktury*>(n->Wyniki());
        ASSERT_TRUE(lista);
        EXPECT_EQ(lista->Ile(), 0);
    }
}

// Amounts of an answer: JSON's numbers, exponents included, into the money's four decimals; a
// number beyond the money or a text that is none is refused, never read as 0.
TEST(KsefKwoty, AnAmountIsReadExactlyOrRefused)
{
    struct Przypadek {
        QString tekst;
        bool ok;
        qint64 jednostki;   // the money's units (1/10000 zł)
    };
    const Przypadek przypadki[] = {
        {QStringLiteral("35260.63"), true, 352606300},
        {QStringLiteral("-1.5"), true, -15000},
        {QStringLiteral("0"), true, 0},
        {QStringLiteral("4.2E3"), true, 42000000},
        {QStringLiteral("12345e-2"), true, 1234500},
        {QStringLiteral("1.23456"), true, 12346},
        {QStringLiteral("1e308"), false, 0},
        {QStringLiteral("922337203685478"), false, 0},
        {QStringLiteral("NaN"), false, 0},
        {QStringLiteral("Infinity"), false, 0},
        {QStringLiteral("null"), false, 0},
        {QStringLiteral("12,50"), false, 0},
        {QStringLiteral("1.2.3"), false, 0},
        {QStringLiteral(" 12"), false, 0},
    };
    for (const Przypadek& p : przypadki) {
        SCOPED_TRACE(p.tekst.toStdString());
        Currency k = Currency::fromUnits(777);
        EXPECT_EQ(KwotaZKSEF(p.tekst, k), p.ok);
        EXPECT_EQ(k.units(), p.ok ? p.jednostki : 777);
    }
}
