// Calls against the KSeF stand-in: the access check refreshes a token close to its end and
// uses the new one, the public keys go without a bearer, a 429 reaches the ban handler,
// only the operation's own success status counts, the log-out ends the session at KSeF
// before it forgets the tokens, no token text is left in the files of the program, and an
// invoice's download is bounded by the invoice cap, every other answer by the answer cap.
#include "CertTestowy.h"
#include "KsefPeer.h"
#include "core/woxStatus.h"
#include "ksef/model/ksefGraniceFA3.h"

using namespace ksefpeer;

namespace {

QString iso(const QString& t) { return t; }

// Qt::ISODate honours the zone in the text, a Z or an offset, and toLocalTime moves the moment to
// the machine's own zone. The result can therefore be compared with the local times the profile
// keeps, whatever zone the tests run in.
TDateTime lokalnie(const QString& tekst)
{
    return QDateTimeToDateTime(QDateTime::fromString(tekst, Qt::ISODate).toLocalTime());
}

} // namespace

TEST_F(KsefPeer, AccessEndingWithinTenMinutesIsRefreshedAndTheNewTokenIsStoredAndUsed)
{
    // The second moment, 11:45:30+01:00, equals 10:45:30Z. A client that dropped the offset would
    // store a time an hour away, far outside the one-second tolerance used below.
    for (const QString& doKiedy : {QStringLiteral("2026-06-15T10:45:00Z"), QStringLiteral("2026-06-15T11:45:30+01:00")}) {
        SCOPED_TRACE(doKiedy.toStdString());
        // The two requests counted below belong to one pass, so what the previous pass recorded
        // has to go before the next login.
        QFile::remove(dir + QStringLiteral("/requests.jsonl"));
        // Nine minutes left falls inside the ten-minute margin. The next test uses eleven, so the
        // two together pin the limit from both sides.
        zaloguj(srPROD, 9);
        skrypt({{QStringLiteral("POST /auth/token/refresh"),
                 odp(200, QJsonObject{{QStringLiteral("accessToken"), QJsonObject{{QStringLiteral("token"), QStringLiteral("dostep-NOWY-99")},
                                                                                 {QStringLiteral("validUntil"), iso(doKiedy)}}}})},
                {QStringLiteral("GET /auth/sessions"), odp(200, QJsonObject{{QStringLiteral("items"), QJsonArray()}})}});
        TGoToKsefResult r;
        TGotoKSEF::WykonajGET(srPROD, tkAuthListaAktywnych_GET, r, 0, TKSEFApiPars(), profil.get());
        EXPECT_TRUE(r.Sukces);
        const QList<QJsonObject> z = zapytania();
        // The order matters: first the refresh, sent with the refresh token as its bearer, then
        // the call that was asked for, sent with the access token the refresh returned.
        ASSERT_EQ(z.size(), 2);
        EXPECT_EQ(z[0].value(QStringLiteral("path")).toString(), QStringLiteral("/v2/auth/token/refresh"));
        EXPECT_EQ(naglowek(z[0], QStringLiteral("Authorization")), QStringLiteral("Bearer odswiezajacy-TAJNY-77"));
        EXPECT_EQ(naglowek(z[1], QStringLiteral("Authorization")), QStringLiteral("Bearer dostep-NOWY-99"));
        TStatusPolaczeniaProfiluKSEF s;
        profil->GetTokeny(srPROD, s);
        EXPECT_EQ(s.acc, QStringLiteral("dostep-NOWY-99"));
        // A TDateTime counts days, so 1.0 / 86400 is one second. That absorbs rounding in the
        // floating-point conversion, yet still tells the two scripted moments apart, as they lie
        // thirty seconds from each other.
        EXPECT_NEAR(s.accDo, lokalnie(doKiedy), 1.0 / 86400);
        EXPECT_TRUE(s.accOK);
        // The logged call keeps who was logged in, never the bearer.
        ASSERT_TRUE(r.Nawigacja);
        EXPECT_EQ(r.Nawigacja->loginRef(), kLoginRef);
        EXPECT_FALSE(r.Nawigacja->header().contains(QLatin1String("Authorization"), Qt::CaseInsensitive));
        EXPECT_TRUE(r.Nawigacja->header().contains(QLatin1String("X-Error-Format: problem-details")));
    }
    // The log of calls is written out first, so that the search below covers what the program puts
    // on disk. It looks for the old access token, the new one and the refresh token, and the list
    // of files holding one of them must be empty.
    BazaNawigacjiKSEF()->ZapiszPlik(false, true);
    EXPECT_EQ(plikiZTekstem({QStringLiteral("dostep-NOWY-99"), QStringLiteral("dostep-STARY-41"),
                             QStringLiteral("odswiezajacy-TAJNY-77")},
                            dir),
              QStringList());
}

TEST_F(KsefPeer, AccessWithElevenMinutesLeftIsUsedAsItIs)
{
    zaloguj(srDEMO, 11);
    // No answer is scripted for the token refresh: with eleven minutes left the call has to go
    // straight out with the stored token.
    skrypt({{QStringLiteral("GET /rate-limits"), odp(200, QJsonObject{{QStringLiteral("onlineSession"), QJsonObject()}})}});
    TGoToKsefResult r;
    TGotoKSEF::WykonajGET(srDEMO, tkLimitsAPI_GET, r, 0, TKSEFApiPars(), profil.get());
    EXPECT_TRUE(r.Sukces);
    const QList<QJsonObject> z = zapytania();
    // Exactly one request shows that no refresh went ahead of the call. The bearer alone would not
    // show that a needless refresh had not been tried.
    ASSERT_EQ(z.size(), 1);
    EXPECT_EQ(naglowek(z[0], QStringLiteral("Authorization")), QStringLiteral("Bearer dostep-STARY-41"));
}

TEST_F(KsefPeer, PublicKeysGoWithoutBearerAndTheirCertificatesGetPemArmour)
{
    // One certificate serves both usages, because the test looks at the wrapping and storing of
    // the text and not at encryption.
    const auto mf = ksefcert::zrob(QStringLiteral("KSeF MF TEST"), QString(), nullptr, -30, 365, nullptr);
    const QString der = ksefcert::base64DER(*mf);
    // Builds one entry of the list. The usage is an array in the answer, and it is what tells the
    // token certificate from the invoice one.
    auto cert = [&](const QString& usage) {
        return QJsonObject{{QStringLiteral("certificate"), der},
                           {QStringLiteral("validFrom"), QStringLiteral("2026-01-01T00:00:00Z")},
                           {QStringLiteral("validTo"), QStringLiteral("2027-01-01T00:00:00Z")},
                           {QStringLiteral("usage"), QJsonArray{usage}}};
    };
    const QJsonArray lista{cert(QStringLiteral("KsefTokenEncryption")), cert(QStringLiteral("SymmetricKeyEncryption"))};
    // The address is asked twice, once directly and once through PobierzCertyfikatyMF, so two
    // answers are queued. odp gives an array, and [0] takes the answer out of it to form the
    // sequence.
    skrypt({{QStringLiteral("GET /security/public-key-certificates"), QJsonArray{odp(200, lista)[0], odp(200, lista)[0]}}});

    TGoToKsefResult r;
    // No login is made in this test, though a profile is passed. The call must succeed without an
    // access token instead of stopping at the access check.
    TGotoKSEF::WykonajGET(srTEST, tkPublicKeyCertificate_GET, r, 0, TKSEFApiPars(), profil.get());
    EXPECT_TRUE(r.Sukces);
    TCertMfPair para;
    TGotoKSEF::PobierzCertyfikatyMF(srTEST, para);
    EXPECT_TRUE(para.Sukces);
    EXPECT_TRUE(para.Fa.PEM.startsWith(QLatin1String("-----BEGIN CERTIFICATE-----\n")));
    EXPECT_TRUE(para.Token.PEM.trimmed().endsWith(QLatin1String("-----END CERTIFICATE-----")));
    // PEM breaks its Base64 into lines of 64 characters, so the first 64 characters of the DER
    // text must be followed directly by a line break.
    EXPECT_TRUE(para.Token.PEM.contains(der.left(64) + QLatin1Char('\n')));
    const auto zapisany = platform::Registry::currentUser().read(QStringLiteral("Software\\WOX\\KSEF\\CertyfikatMF\\TEST\\Fa"),
                                                                 QStringLiteral("PEM"));
    ASSERT_TRUE(zapisany);
    EXPECT_EQ(zapisany->text, para.Fa.PEM);
    // Both calls are checked, the direct one and the one made inside PobierzCertyfikatyMF, since
    // each could add the header on its own path.
    for (const QJsonObject& z : zapytania())
        EXPECT_EQ(naglowek(z, QStringLiteral("Authorization")), QString());
}

// A public-key certificate is the Base64 of an X.509 certificate's DER: an answer with anything
// else in its place is refused whole, and the certificates stored before stay as they were.
TEST_F(KsefPeer, PublicKeyCertificatesThatAreNotBase64X509AreRefusedAndThePreviousOnesKept)
{
    const auto mf = ksefcert::zrob(QStringLiteral("KSeF MF TEST"), QString(), nullptr, -30, 365, nullptr);
    const QString dobry = ksefcert::base64DER(*mf);
    // The raw bytes are needed to cut the certificate short or extend it before encoding again.
    // Cutting the Base64 text itself could spoil the encoding and test the wrong refusal.
    const QByteArray derDobry = QByteArray::fromBase64(dobry.toLatin1());
    // Puts the token certificate first and the invoice one second. The cases below spoil the token
    // one and leave the other good, so a refusal shows that one bad entry rejects the whole pair.
    auto para = [](const QString& token, const QString& fa) {
        auto cert = [](const QString& c, const QString& usage) {
            return QJsonObject{{QStringLiteral("certificate"), c},
                               {QStringLiteral("validFrom"), QStringLiteral("2026-01-01T00:00:00Z")},
                               {QStringLiteral("validTo"), QStringLiteral("2027-01-01T00:00:00Z")},
                               {QStringLiteral("usage"), QJsonArray{usage}}};
        };
        return QJsonArray{cert(token, QStringLiteral("KsefTokenEncryption")), cert(fa, QStringLiteral("SymmetricKeyEncryption"))};
    };
    // One refused answer: a label for the failure trace, the text sent in place of the token
    // certificate, and the reason the user's message must give.
    struct Przypadek {
        const char* nazwa;
        QString certyfikat;
        QString powod;
    };
    // The cases go deeper step by step: text that does not decode, text that decodes to something
    // else, a certificate that starts well but ends early, and a whole one followed by two bytes.
    // A parser that stops at the end of the structure would accept the last. Its QByteArray gets
    // an explicit length because the first added byte is zero and would otherwise end the string.
    const Przypadek przypadki[] = {
        {"not Base64", QStringLiteral("to nie jest Base64 !!!"), QStringLiteral("nie jest tekstem Base64")},
        {"Base64 of a text", QString::fromLatin1(QByteArray("zwykly tekst, nie certyfikat").toBase64()),
         QStringLiteral("nie jest certyfikatem X.509")},
        {"a certificate cut short", QString::fromLatin1(derDobry.left(derDobry.size() / 2).toBase64()),
         QStringLiteral("nie jest certyfikatem X.509")},
        {"a certificate with bytes after it", QString::fromLatin1(QByteArray(derDobry + QByteArray("\x00\x01", 2)).toBase64()),
         QStringLiteral("nie jest certyfikatem X.509")},
    };
    // The good answer comes first and is followed by one for each case, five in all. The loop that
    // fetches them must go through the cases in this same order, or the reasons would be checked
    // against the wrong certificate.
    QJsonArray odpowiedzi{odp(200, para(dobry, dobry))[0]};
    for (const Przypadek& p : przypadki)
        odpowiedzi << odp(200, para(p.certyfikat, dobry))[0];
    skrypt({{QStringLiteral("GET /security/public-key-certificates"), odpowiedzi}});
    // Gives an empty text when nothing is stored, so a deleted value fails the comparison with the
    // expected PEM instead of passing unnoticed.
    auto zapisany = [](const char* rodzaj) {
        const auto v = platform::Registry::currentUser().read(QStringLiteral("Software\\WOX\\KSEF\\CertyfikatMF\\TEST\\") +
                                                                  QLatin1String(rodzaj),
                                                              QStringLiteral("PEM"));
        return v ? v->text : QString();
    };
    // The first fetch stores the certificates that the refused answers must leave alone. Without
    // this state in the registry, the later checks would have nothing to compare with, hence the
    // ASSERT.
    TCertMfPair pierwsza;
    TGotoKSEF::PobierzCertyfikatyMF(srTEST, pierwsza);
    ASSERT_TRUE(pierwsza.Sukces);
    const QString pem = TGotoKSEF::PEMZBase64(dobry);
    ASSERT_EQ(zapisany("Token"), pem);
    for (const Przypadek& p : przypadki) {
        SCOPED_TRACE(p.nazwa);
        // Cleared for each case, so that the last message read below comes from this fetch and not
        // from the one before.
        ScriptedMessages::instance().clear();
        // This name hides the lambda para from here to the end of the loop body. The answers were
        // built before, so the lambda is no longer needed.
        TCertMfPair para;
        TGotoKSEF::PobierzCertyfikatyMF(srTEST, para);
        EXPECT_FALSE(para.Sukces);
        ASSERT_FALSE(ScriptedMessages::instance().shown.isEmpty());
        const QString komunikat = ScriptedMessages::instance().shown.last().text;
        // The message must name the usage of the entry at fault as well as the reason, and then
        // say that the earlier certificates stay.
        EXPECT_TRUE(komunikat.contains(QStringLiteral("certyfikat KsefTokenEncryption ") + p.powod)) << komunikat.toStdString();
        EXPECT_TRUE(komunikat.contains(QStringLiteral("Zostają certyfikaty zapisane wcześniej."))) << komunikat.toStdString();
        EXPECT_EQ(zapisany("Token"), pem);
        EXPECT_EQ(zapisany("Fa"), pem);
    }
}

TEST_F(KsefPeer, ABanReachesTheHandlerAndEndsSixtySecondsAfterTheCall)
{
    zaloguj(srPROD, 30);
    // Bans are collected in a list rather than noted in a flag, so the test can tell one report
    // from several for a single 429.
    QList<TBanKSEF> bany;
    HakBanuKSEF = [&bany](const TBanKSEF& b) { bany << b; };
    const QJsonObject problem{{QStringLiteral("title"), QStringLiteral("Too Many Requests")},
                              {QStringLiteral("status"), 429},
                              {QStringLiteral("detail"), QStringLiteral("Przekroczono limit")}};
    // The length of the ban comes from the Retry-After header, 60 seconds here, while the problem
    // body supplies the words of its description.
    skrypt({{QStringLiteral("GET /limits/context"),
             odp(429, problem,
                 QJsonArray{QJsonArray{QStringLiteral("Retry-After"), QStringLiteral("60")},
                            QJsonArray{QStringLiteral("Content-Type"), QStringLiteral("application/problem+json")}})}});
    TGoToKsefResult r;
    TGotoKSEF::WykonajGET(srPROD, tkLimitsContext_GET, r, 0, TKSEFApiPars(), profil.get());
    EXPECT_FALSE(r.Sukces);
    ASSERT_EQ(bany.size(), 1);
    EXPECT_TRUE(bany[0].Aktywny);
    EXPECT_EQ(bany[0].Sekundy, 60);
    TksefBan ban;
    TGotoKSEF::GetBan(r, ban);
    // The call is made at 10:00:00 on the test's clock, and 60 seconds later is 10:01:00.
    EXPECT_EQ(DateTimeToQDateTime(ban.Koniec).toString(QStringLiteral("hh:mm:ss")), QStringLiteral("10:01:00"));
    // The description joins the parts of the problem body as title, status in brackets, then
    // detail.
    EXPECT_EQ(ban.Opis, QStringLiteral("Too Many Requests (429) Przekroczono limit"));
    EXPECT_EQ(r.Nawigacja->StatusOpis(), QStringLiteral("BAN NA KSEF"));
}

TEST_F(KsefPeer, OnlyTheOperationsOwnSuccessStatusCounts)
{
    zaloguj(srPROD, 30);
    QJsonObject s;
    // A 200 looks like success in plain HTTP terms, but this operation answers a successful DELETE
    // with 204.
    QJsonObject inny{{QStringLiteral("status"), 200}, {QStringLiteral("undocumented"), true}};
    // The first DELETE receives the 200 and the second the 204, so the same call is judged under
    // both statuses.
    s[QStringLiteral("DELETE /auth/sessions/{referenceNumber}")] = QJsonArray{inny, odp(204)[0]};
    skrypt(s);
    TKSEFApiPars p;
    p.NumerRef = kLoginRef;
    TGoToKsefResult r;
    TGotoKSEF::WykonajDELETE(srPROD, tkAuthRevokeRefresh_ref_DELETE, r, 0, p, profil.get());
    EXPECT_FALSE(r.Sukces);
    // StatusOK and OK part ways here: the first accepts the 200 as a status, while the second also
    // wants the one that belongs to the operation. The result's Sukces follows the stricter of the
    // two.
    EXPECT_TRUE(r.Nawigacja->StatusOK());
    EXPECT_FALSE(r.Nawigacja->OK());
    TGotoKSEF::WykonajDELETE(srPROD, tkAuthRevokeRefresh_ref_DELETE, r, 0, p, profil.get());
    EXPECT_TRUE(r.Sukces);
    EXPECT_TRUE(r.Nawigacja->OK());
    // A reference that names path structure or another placeholder travels as one segment, and
    // the stand-in, judging it as the API's reference number, refuses it.
    p.NumerRef = QStringLiteral("[DRUGI_REF]/x");
    // Were placeholders still replaced after the reference had been put in the path, this text
    // would turn up there. The path expected below keeps DRUGI_REF literally, with the brackets as
    // %5B and %5D and the slash as %2F.
    p.DrugiRef = QStringLiteral("zly");
    TGotoKSEF::WykonajDELETE(srPROD, tkAuthRevokeRefresh_ref_DELETE, r, 0, p, profil.get());
    EXPECT_FALSE(r.Sukces);
    const QList<QJsonObject> z = zapytania();
    ASSERT_EQ(z.size(), 3);
    EXPECT_EQ(z[2].value(QStringLiteral("path")).toString(), QStringLiteral("/v2/auth/sessions/%5BDRUGI_REF%5D%2Fx"));
    const QStringList n = naruszenia();
    ASSERT_EQ(n.size(), 1);
    EXPECT_TRUE(n[0].contains(QStringLiteral("path referenceNumber"))) << n[0].toStdString();
}

TEST_F(KsefPeer, LoggingOutEndsTheSessionAtKsefThenForgetsTheLoginButKeepsTheSession)
{
    zaloguj(srDEMO, 30);
    // The session's values lie under the same registry key as the login's, so the log-out has to
    // pick what it removes and cannot drop the key whole.
    const QString klucz = profil->KluczRejestru(srDEMO);
    auto& reg = platform::Registry::currentUser();
    reg.write(klucz, QStringLiteral("sesjaRef"), platform::Registry::Value::ofString(QStringLiteral("S-1")));
    // The session ends the next day, after the log-out, which is why sesjaOK may still hold at the
    // end of the test.
    reg.write(klucz, QStringLiteral("sesjaDo"), platform::Registry::Value::ofString(QStringLiteral("2026-06-16T10:00:00")));
    reg.write(klucz, QStringLiteral("sesjaGen"), platform::Registry::Value::ofString(QStringLiteral("2026-06-15T09:00:00")));
    skrypt({{QStringLiteral("DELETE /auth/sessions/current"), odp(204)}});
    ScriptedMessages::instance().clear();
    // Answers yes to the question that Wyloguj asks before it acts.
    ScriptedMessages::instance().answer({true});
    profil->Wyloguj(srDEMO);
    // the question says how long ago the login was made, not its date
    ASSERT_FALSE(ScriptedMessages::instance().shown.isEmpty());
    const QString pytanie = ScriptedMessages::instance().shown.first().text;
    // Skips the 13 characters of "wygenerowane " with its space, leaving the part that tells the
    // age of the login.
    const QString wygenerowane = pytanie.mid(pytanie.indexOf(QStringLiteral("wygenerowane ")) + 13);
    EXPECT_TRUE(wygenerowane.endsWith(QStringLiteral(" temu")) || wygenerowane == QStringLiteral("przed chwilą") ||
                wygenerowane == QStringLiteral("dziś"))
        << pytanie.toStdString();
    const QList<QJsonObject> z = zapytania();
    // With thirty minutes left no refresh is needed, so the DELETE is the one request. Its bearer
    // shows that the access token was still at hand when the session was ended at KSeF.
    ASSERT_EQ(z.size(), 1);
    EXPECT_EQ(z[0].value(QStringLiteral("method")).toString(), QStringLiteral("DELETE"));
    EXPECT_EQ(naglowek(z[0], QStringLiteral("Authorization")), QStringLiteral("Bearer dostep-STARY-41"));
    QStringList zostaly = reg.valueNames(klucz);
    // Sorted so that the comparison does not hang on the order in which the registry lists names.
    // Comparing the whole list also catches a login value left behind under a name the test does
    // not mention.
    zostaly.sort();
    EXPECT_EQ(zostaly, (QStringList{QStringLiteral("sesjaDo"), QStringLiteral("sesjaGen"), QStringLiteral("sesjaRef")}));
    TStatusPolaczeniaProfiluKSEF s;
    profil->GetTokeny(srDEMO, s);
    EXPECT_FALSE(s.Zalogowany);
    EXPECT_TRUE(s.sesjaOK);
}

TEST_F(KsefPeer, ARefreshWhoseAccessIsAlreadyOverFailsAndLeavesNoTokenInTheLog)
{
    zaloguj(srPROD, 5);
    // The server answers 200 with a well-formed token whose validity ended earlier the same day.
    // The failure must therefore come from checking validUntil, not from the status.
    const QJsonObject stary{{QStringLiteral("accessToken"), QJsonObject{{QStringLiteral("token"), QStringLiteral("dostep-PRZETERMINOWANY-5")},
                                                                       {QStringLiteral("validUntil"), QStringLiteral("2026-06-15T06:00:00Z")}}}};
    skrypt({{QStringLiteral("POST /auth/token/refresh"), odp(200, stary)}});
    TGoToKsefResult r;
    TGotoKSEF::OdswiezDostep(srPROD, profil.get(), r);
    EXPECT_FALSE(r.Sukces);
    // The refusal is told in the box that closes by itself.
    const auto& shown = ScriptedMessages::instance().shown;
    ASSERT_FALSE(shown.isEmpty());
    EXPECT_TRUE(shown.last().text.startsWith(QStringLiteral("Nie udało się odświeżyć dostępu dla"))) << shown.last().text.toStdString();
    EXPECT_TRUE(shown.last().options & 2) << "closes by itself";
    ASSERT_TRUE(r.Nawigacja);
    EXPECT_EQ(r.Nawigacja->TypNawigacji(), tkAuthTokenRefresh);
    // The logged body keeps its shape but has the token replaced by ***. Both checks are needed:
    // the first alone would also pass on an empty body.
    EXPECT_FALSE(r.Nawigacja->ansiBODY().contains(QLatin1String("PRZETERMINOWANY")));
    EXPECT_TRUE(r.Nawigacja->ansiBODY().contains(QLatin1String("\"***\"")));
    TStatusPolaczeniaProfiluKSEF s;
    profil->GetTokeny(srPROD, s);
    // The refused token must not overwrite the stored one: the old access token stays in the
    // profile as it was.
    EXPECT_EQ(s.acc, QStringLiteral("dostep-STARY-41"));
    BazaNawigacjiKSEF()->ZapiszPlik(false, true);
    EXPECT_EQ(plikiZTekstem({QStringLiteral("dostep-PRZETERMINOWANY-5"), QStringLiteral("odswiezajacy-TAJNY-77")}, dir),
              QStringList());
}

TEST_F(KsefPeer, AnInvoiceDownloadIsBoundedByTheInvoiceCapOtherAnswersByTheAnswerCap)
{
    // The document cap covers the largest invoice KSeF takes; an answer's cap is smaller.
    EXPECT_GE(TLimityHTTP::Odczytaj().Dokument, MaksRozmiarFA3);
    using V = platform::Registry::Value;
    // Written after the check above, which has to read the caps before these small ones replace
    // them. The values are in kilobytes: 16 for an answer, 64 for a document.
    ASSERT_TRUE(platform::Registry::currentUser().writeValues(
        KluczLimitowHTTP, {{QStringLiteral("OdpowiedzKB"), V::ofInteger(16)}, {QStringLiteral("DokumentKB"), V::ofInteger(64)}}));
    zaloguj(srDEMO, 30);
    // The two tags add 9 and 10 characters, so an invoice made with n has n + 19 bytes. This is
    // the 19 in the size expected below.
    auto faktura = [](int bajtow) -> QString {
        return QStringLiteral("<Faktura>") + QString(bajtow, QLatin1Char('x')) + QStringLiteral("</Faktura>");
    };
    auto xml = [](const QString& tresc) {
        return QJsonObject{{QStringLiteral("status"), 200},
                           {QStringLiteral("body"), tresc},
                           {QStringLiteral("headers"), QJsonArray{QJsonArray{QStringLiteral("Content-Type"), QStringLiteral("application/xml")}}}};
    };
    // The sizes are chosen around the caps. An invoice of 40 KB is over 16 but under 64, so it
    // passes only if the document cap applies; one of 100 KB is over both. The session list,
    // padded to a little over 40 KB, must fail at 16, although an invoice of about that size went
    // through.
    skrypt({{QStringLiteral("GET /invoices/ksef/{ksefNumber}"), QJsonArray{xml(faktura(40 * 1024)), xml(faktura(100 * 1024))}},
            {QStringLiteral("GET /sessions"),
             odp(200, QJsonObject{{QStringLiteral("sessions"), QJsonArray()}, {QStringLiteral("pad"), QString(40 * 1024, QLatin1Char('y'))}})}});
    TKSEFApiPars pars;
    pars.NumerKSEF = QStringLiteral("5265877635-20260610-0100001AF629-AF");
    TGoToKsefResult mniejsza, wieksza, sesje;
    TGotoKSEF::WykonajGET(srDEMO, tkInvoiceKsefNumber_ksef_GET, mniejsza, 0, pars, profil.get());
    EXPECT_TRUE(mniejsza.Sukces);
    EXPECT_EQ(mniejsza.OdpowiedzAnsi.size(), 40 * 1024 + 19);
    TGotoKSEF::WykonajGET(srDEMO, tkInvoiceKsefNumber_ksef_GET, wieksza, 0, pars, profil.get());
    EXPECT_FALSE(wieksza.Sukces);
    ASSERT_TRUE(wieksza.Nawigacja);
    // The number in the message tells which cap stopped the download: 64 here, 16 for the session
    // list.
    EXPECT_TRUE(wieksza.Nawigacja->statusText().startsWith(QStringLiteral("Odpowiedź serwera 127.0.0.1 jest większa niż dopuszczalne 64")))
        << wieksza.Nawigacja->statusText().toStdString();
    // The reason must also reach the full description of the call, not just its status text.
    EXPECT_TRUE(wieksza.Nawigacja->FullOpis().contains(wieksza.Nawigacja->statusText()));
    TKSEFApiPars online;
    online.urlPars = QStringLiteral("sessionType=Online");
    TGotoKSEF::WykonajGET(srDEMO, tkSessionsList_GET, sesje, 0, online, profil.get());
    EXPECT_FALSE(sesje.Sukces);
    EXPECT_TRUE(sesje.Nawigacja->statusText().contains(QStringLiteral("dopuszczalne 16"))) << sesje.Nawigacja->statusText().toStdString();
}

// A call whose access check stops (no login here) takes its progress text off the status bar.
TEST_F(KsefPeer, AStoppedAccessCheckLeavesNoProgressInTheStatusBar)
{
    // StatusHooks is global and the hooks set below hold a reference to the local pasek, so the
    // former ones are kept to be put back before this test ends.
    const TStatusHooks dawne = StatusHooks;
    QString pasek;
    StatusHooks.HasStatusBar = [] { return true; };
    // The caption and the progress text go to the same variable, and hiding the progress empties
    // it. Whatever is left in it after the call is what the user would still see on the bar.
    StatusHooks.SetCaption = [&pasek](const QString& t) { pasek = t; };
    StatusHooks.PokazPostep = [&pasek](int, int, const QString& t) { pasek = t; };
    StatusHooks.UkryjPostep = [&pasek] { pasek.clear(); };
    TKSEFApiPars p;
    p.NumerRef = kLoginRef;
    TGoToKsefResult r;
    // No login was made, so the access check ends in EAbort. The progress has to be cleared on
    // that path too, where the code after the check is not reached.
    EXPECT_THROW(TGotoKSEF::WykonajDELETE(srPROD, tkAuthRevokeRefresh_ref_DELETE, r, 0, p, profil.get()), EAbort);
    const QString zostalo = pasek;
    // Put back before the checks. EXPECT_THROW catches an exception of another type as well and
    // lets the test go on, so this line is reached in that case too.
    StatusHooks = dawne;
    EXPECT_TRUE(zostalo.isEmpty()) << zostalo.toStdString();
    EXPECT_TRUE(zapytania().isEmpty()) << "nothing went to KSeF";
}
