// Windows offscreen: the start page's download captions from the log (none, an hour ago,
// three hours ago), the logins window whose "Zerwij to zalogowanie" only a row check enables,
// and never for the program's own login or an expired one, and a break that reaches KSeF.
#include "KsefPeer.h"

#include "ksef/client/ui/TeApiKSEF.h"

#include <QPushButton>
#include <QTableWidget>

using namespace ksefpeer;

namespace {

void zapytanieMetadanych(const QString& podmiot, const QDateTime& kiedy, int status)
{
    platform::Clock::setFixed(kiedy);
    TKSEFApiPars p;
    p.postReq = QStringLiteral("{\"subjectType\":\"%1\"}").arg(podmiot);
    TWymianaHTTP w;
    w.Wykonano = true;
    w.Status = status;
    w.Body = "{\"hasMore\":false,\"isTruncated\":false,\"invoices\":[]}";
    w.ContentType = QStringLiteral("application/json");
    BazaNawigacjiKSEF()->AddItem(
        TNawigacjaKSEF::CreateZWymiany(srPROD, p, nullptr, TStatusPolaczeniaProfiluKSEF(), w, tkInvoicesQueryMetadata));
}

const QDateTime kTeraz(QDate(2026, 6, 15), QTime(10, 0, 0));

} // namespace

TEST_F(KsefBase, StartPageCaptionsFollowTheLastSuccessfulQuery)
{
    struct Przypadek {
        const char* nazwa;
        int minutTemu;   // -1: none
        int status;
        QString sprzedaz;
        bool aktywny;
    };
    const Przypadek przypadki[] = {
        {"brak", -1, 200, QStringLiteral("Pobierz sprzedaż z KSEF\nnie była jeszcze pobierana"), true},
        {"tylko nieudane", 60, 429, QStringLiteral("Pobierz sprzedaż z KSEF\nnie była jeszcze pobierana"), true},
        {"trzy godziny temu", 180, 200, QStringLiteral("Pobierz sprzedaż z KSEF\nostatnia "), true},
        {"godzinę temu", 60, 200, QStringLiteral("Sprzedaż jest aktualna\npobrana "), false},
    };
    // The log grows case by case; each case's query is the newest one.
    for (const Przypadek& p : przypadki) {
        SCOPED_TRACE(p.nazwa);
        if (p.minutTemu >= 0)
            zapytanieMetadanych(QStringLiteral("Subject1"), kTeraz.addSecs(-60 * p.minutTemu), p.status);
        platform::Clock::setFixed(kTeraz);
        TeStartKSEF okno;
        okno.show();
        EXPECT_TRUE(okno.bPobierzPodmiot1->text().startsWith(p.sprzedaz)) << okno.bPobierzPodmiot1->text().toStdString();
        EXPECT_EQ(okno.bPobierzPodmiot1->isEnabled(), p.aktywny);
        // Purchases were never asked for.
        EXPECT_EQ(okno.bPobierzPodmiot2->text(), QStringLiteral("Pobierz zakupy z KSEF\nnie były jeszcze pobierane"));
        if (p.minutTemu > 0 && p.status == 200)
            EXPECT_NE(okno.bPobierzPodmiot1->text().section(QLatin1Char('\n'), 1).size(), QStringLiteral("pobrana ").size());
    }
}

TEST_F(KsefBase, StartPageScreenshotWithFixtureData)
{
    zapytanieMetadanych(QStringLiteral("Subject2"), kTeraz.addSecs(-3 * 3600 - 25 * 60), 200);
    zapytanieMetadanych(QStringLiteral("Subject1"), kTeraz.addSecs(-40 * 60), 200);
    platform::Clock::setFixed(kTeraz);
    TeStartKSEF okno;
    okno.show();
    const QImage obraz = okno.grab().toImage();
    EXPECT_FALSE(obraz.isNull());
    EXPECT_GT(obraz.width(), 400);
    // The picture in docs/ is made by running this test with WOX_ZRZUT_STRONY_KSEF set to its path.
    const QString cel = qEnvironmentVariable("WOX_ZRZUT_STRONY_KSEF");
    if (!cel.isEmpty())
        EXPECT_TRUE(obraz.save(cel));
}

TEST_F(KsefPeer, BreakingALoginIsEnabledOnlyByTheRowCheckAndCallsKsef)
{
    zaloguj(srDEMO, 30);   // the program's own login is kLoginRef
    const QString inny = QStringLiteral("20260615-AU-0000000001-0000000002-11");
    const QJsonObject loginy{
        {QStringLiteral("items"),
         QJsonArray{QJsonObject{{QStringLiteral("referenceNumber"), kLoginRef},
                                {QStringLiteral("isCurrent"), true},
                                {QStringLiteral("isTokenRedeemed"), true},
                                {QStringLiteral("refreshTokenValidUntil"), QStringLiteral("2026-06-20T10:00:00Z")}},
                    QJsonObject{{QStringLiteral("referenceNumber"), QStringLiteral("20260601-AU-0000000003-0000000004-22")},
                                {QStringLiteral("refreshTokenValidUntil"), QStringLiteral("2026-06-10T10:00:00Z")}},
                    QJsonObject{{QStringLiteral("referenceNumber"), inny},
                                {QStringLiteral("isTokenRedeemed"), true},
                                {QStringLiteral("refreshTokenValidUntil"), QStringLiteral("2026-06-19T10:00:00Z")}}}}};
    skrypt({{QStringLiteral("GET /auth/sessions"), odp(200, loginy)},
            {QStringLiteral("DELETE /auth/sessions/{referenceNumber}"), odp(204)}});
    TGoToKsefResult r;
    TGotoKSEF::WykonajGET(srDEMO, tkAuthListaAktywnych_GET, r, 0, TKSEFApiPars(), profil.get());
    ASSERT_TRUE(r.Sukces);
    auto* lista = dynamic_cast<TZalogowania*>(r.Nawigacja->Wyniki());
    ASSERT_TRUE(lista);

    TeApi_Logowania okno(*lista, profil.get());
    okno.show();
    EXPECT_EQ(okno.sg->rowCount(), 3);
    EXPECT_FALSE(okno.bZerwij->isEnabled());
    EXPECT_TRUE(okno.sg->item(1, 1)->font().italic());
    EXPECT_FALSE(okno.sg->item(0, 1)->font().italic());
    const bool oczekiwane[] = {false, false, true};   // own, expired, another
    for (int w = 0; w < 3; ++w) {
        okno.sg->selectRow(w);
        EXPECT_EQ(okno.bZerwij->isEnabled(), oczekiwane[w]) << "wiersz " << w;
    }
    okno.bZerwij->click();
    const QList<QJsonObject> z = zapytania();
    ASSERT_EQ(z.size(), 2);
    EXPECT_EQ(z[1].value(QStringLiteral("method")).toString(), QStringLiteral("DELETE"));
    EXPECT_EQ(z[1].value(QStringLiteral("path")).toString(), QStringLiteral("/v2/auth/sessions/") + inny);
}
