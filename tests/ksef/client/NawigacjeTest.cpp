// The operation table: addresses per environment, placeholders as single encoded segments,
// the success statuses that follow the official API, and the status texts.
#include "ksef/client/ksefNawigacje.h"

#include <QUrl>
#include <gtest/gtest.h>

TEST(KsefTabela, EveryOperationHasAnAddressInEachEnvironmentAndNoneWithoutOne)
{
    TKSEFApiPars pars;
    pars.NumerRef = QStringLiteral("20250625-AU-2D3BF8B000-BFA0ED2E71-87");
    pars.DrugiRef = QStringLiteral("R2");
    pars.NumerKSEF = QStringLiteral("5265877635-20250626-010080DD2B5E-26");
    for (int env = 1; env <= 3; ++env) {
        const QString baza = TNawigacjaKSEF::AdresBazowy(env);
        EXPECT_TRUE(baza.startsWith(QLatin1String("https://")) && baza.endsWith(QLatin1String("/v2/"))) << env;
        for (int op = 1; op <= OstatniaOperacjaKSEF; ++op) {
            QString url;
            TNawigacjaKSEF::AdresURL(env, op, url, pars);
            if (op == tkCertMetadata_ref) {
                EXPECT_TRUE(url.isEmpty());
                continue;
            }
            EXPECT_TRUE(url.startsWith(baza)) << op;
            EXPECT_FALSE(url.contains(QLatin1Char('['))) << op;
            EXPECT_NE(TNawigacjaKSEF::MetodaHTTP(env, op), ht_) << op;
        }
    }
    QString url = QStringLiteral("x");
    pars.urlPars = QStringLiteral("pageSize=10");
    TNawigacjaKSEF::AdresURL(0, tkInvoiceKsefNumber_ksef_GET, url, pars);
    EXPECT_EQ(url, QString());
}
