// The operation table: addresses per environment, placeholders as single encoded segments,
// the success statuses that follow the official API, and the status texts.
#include "ksef/client/ksefNawigacje.h"

#include <QUrl>
#include <gtest/gtest.h>

TEST(KsefTabela, EveryOperationHasAnAddressInEachEnvironmentAndNoneWithoutOne)
{
    // All three references are filled in, because the loop goes through the whole table and some
    // operations need one, some another. A placeholder left without a value could hide a gap in
    // the table.
    TKSEFApiPars pars;
    pars.NumerRef = QStringLiteral("20250625-AU-2D3BF8B000-BFA0ED2E71-87");
    pars.DrugiRef = QStringLiteral("R2");
    pars.NumerKSEF = QStringLiteral("5265877635-20250626-010080DD2B5E-26");
    for (int env = 1; env <= 3; ++env) {
        // The base has to end with a slash, since an operation's path is appended to it directly,
        // as the next test does with "sessions/A/invoices/B".
        const QString baza = TNawigacjaKSEF::AdresBazowy(env);
        EXPECT_TRUE(baza.startsWith(QLatin1String("https://")) && baza.endsWith(QLatin1String("/v2/"))) << env;
        for (int op = 1; op <= OstatniaOperacjaKSEF; ++op) {
            QString url;
            TNawigacjaKSEF::AdresURL(env, op, url, pars);
            EXPECT_TRUE(url.startsWith(baza)) << op;
            // Placeholders are written in square brackets, like [DRUGI_REF], so a bracket left in
            // the address means one was not filled in.
            EXPECT_FALSE(url.contains(QLatin1Char('['))) << op;
            EXPECT_NE(TNawigacjaKSEF::MetodaHTTP(env, op), ht_) << op;
        }
    }
    // The address starts as "x" so that the final check proves AdresURL empties its output for
    // environment 0, and does not merely leave it untouched. The query parameters must not survive
    // alone either.
    QString url = QStringLiteral("x");
    pars.urlPars = QStringLiteral("pageSize=10");
    TNawigacjaKSEF::AdresURL(0, tkInvoiceKsefNumber_ksef_GET, url, pars);
    EXPECT_EQ(url, QString());
}

TEST(KsefTabela, PlaceholdersBecomeOneEncodedSegmentAndAreNotReplacedAgain)
{
    struct Przypadek {
        int op;
        QString ref, ref2, ksef, urlPars, koncowka;
    };
    // Values are percent-encoded as they go in, which gives the second row its result: the
    // reference "[DRUGI_REF]" becomes %5BDRUGI_REF%5D, so filling in the second reference cannot
    // match it and B lands only in its own place. Slashes become %2F while dots stay, so "../a/b"
    // remains one segment. An empty reference leaves the path ending in a slash.
    const QList<Przypadek> przypadki = {
        {tkSessionOneInvoice_ref_invRef_GET, QStringLiteral("A"), QStringLiteral("B"), {}, {}, QStringLiteral("sessions/A/invoices/B")},
        {tkSessionOneInvoice_ref_invRef_GET, QStringLiteral("[DRUGI_REF]"), QStringLiteral("B"), {}, {},
         QStringLiteral("sessions/%5BDRUGI_REF%5D/invoices/B")},
        {tkAuthStatus_ref_GET, QStringLiteral("../a/b"), {}, {}, {}, QStringLiteral("auth/..%2Fa%2Fb")},
        {tkAuthStatus_ref_GET, {}, {}, {}, {}, QStringLiteral("auth/")},
        {tkInvoiceKsefNumber_ksef_GET, {}, {}, QStringLiteral("5265877635-20250626-010080DD2B5E-26"), {},
         QStringLiteral("invoices/ksef/5265877635-20250626-010080DD2B5E-26")},
        {tkInvoicesQueryMetadata, {}, {}, {}, QStringLiteral("pageOffset=0&pageSize=250&sortOrder=Desc"),
         QStringLiteral("invoices/query/metadata?pageOffset=0&pageSize=250&sortOrder=Desc")},
    };
    for (const Przypadek& p : przypadki) {
        TKSEFApiPars pars;
        pars.NumerRef = p.ref;
        pars.DrugiRef = p.ref2;
        pars.NumerKSEF = p.ksef;
        pars.urlPars = p.urlPars;
        QString url;
        TNawigacjaKSEF::AdresURL(srPROD, p.op, url, pars);
        EXPECT_EQ(url, TNawigacjaKSEF::AdresBazowy(srPROD) + p.koncowka) << p.op;
    }
}

TEST(KsefTabela, SuccessStatusesFollowTheOfficialApi)
{
    struct Op {
        int op;
        TTypHttp metoda;
        int sukces;
    };
    // Numbers 0 and 61 lie outside the table: they have no method (ht_), yet the expected status
    // falls back to 200. The first test wants a method for every number up to
    // OstatniaOperacjaKSEF, so adding operations up to 61 means moving this row.
    for (const Op& o : QList<Op>{{tkAuthRevokeCurrent_DELETE, htDELETE, 204},
                                 {tkPermRevokeEntity_id_DELETE, htDELETE, 202},
                                 {tkCertOrderStatus_ref, htGET, 200},
                                 {tkCertRevoke_id, htPOST, 204},
                                 {tkCertMetadata_ref, htPOST, 200},
                                 {tkAuthStatus_ref_GET, htGET, 200},
                                 {tkAuthToken, htPOST, 202},
                                 {tkTokenMetadata_GET, htGET, 200},
                                 {0, ht_, 200},
                                 {61, ht_, 200}}) {
        EXPECT_EQ(TNawigacjaKSEF::MetodaHTTP(1, o.op), o.metoda) << o.op;
        EXPECT_EQ(TNawigacjaKSEF::OczekiwanyStatus(o.op), o.sukces) << o.op;
    }
    EXPECT_EQ(TNawigacjaKSEF::OpisOperacji(61), QString());
    EXPECT_EQ(TNawigacjaKSEF::SciezkaOperacji(tkCertMetadata_ref), QStringLiteral("certificates/retrieve"));
    EXPECT_EQ(TNawigacjaKSEF::GrupaOperacji(tkInvoicesQueryMetadata), 3);
}

TEST(KsefTabela, StatusTexts)
{
    struct S {
        int status;
        QString krotki, dlugi;
    };
    // The two texts are chosen separately: 404 has no short one, while its long one carries the
    // number. 589 and 599 share the short text and differ only in the long one.
    for (const S& s : QList<S>{{204, QStringLiteral("OK"), QStringLiteral("Bez odpowiedzi")},
                               {404, QString(), QStringLiteral("nieokreślony (404)")},
                               {429, QStringLiteral("BAN NA KSEF"), QStringLiteral("BAN NA KSEF - przekroczenie limitów")},
                               {589, QStringLiteral("problem"), QStringLiteral("Problem po stronie serwera KSEF.")},
                               {599, QStringLiteral("problem"), QStringLiteral("Problem z połączeniem internetowym.")}}) {
        EXPECT_EQ(TNawigacjaKSEF::KrotkiOpisStatusu(s.status), s.krotki) << s.status;
        EXPECT_EQ(TNawigacjaKSEF::DlugiOpisStatusu(s.status), s.dlugi) << s.status;
    }
    TNawigacjaKSEF n;
    // 599 is described as "problem" in the table above but does not count for StatusProblem, while
    // its neighbour 598 does. The boundary lies exactly between them.
    n.SethttpStatus(599);
    EXPECT_FALSE(n.StatusProblem());
    n.SethttpStatus(598);
    EXPECT_TRUE(n.StatusProblem());
}

TEST(KsefTabela, TokenMembersAreMasked)
{
    // The first token contains an escaped quote: masking that stopped at the first quote character
    // would leave def readable. The "accessToken" member holds an object, so only the "token"
    // inside it is masked, and the spacing around the colons is kept.
    EXPECT_EQ(TNawigacjaKSEF::MaskujTokeny(QStringLiteral(R"({"accessToken":{"token":"abc\"def","validUntil":"x"},"refreshToken": {"token" : "zzz"}})")),
              QStringLiteral(R"({"accessToken":{"token":"***","validUntil":"x"},"refreshToken": {"token" : "***"}})"));
}
