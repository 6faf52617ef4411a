// The lists of the API window read to their end through the KSeF stand-in: logins, sessions and
// tokens follow "continuationToken" in the header "x-continuation-token", the certificates go by
// pageOffset while "hasMore"; every page asks for its pageSize; the list window shows the rows of
// all pages, and says so plainly when a page is missing. A session's invoices page the same way.
#include "KsefPeer.h"
#include "ksef/client/ksefApi.h"
#include "ksef/client/ui/TeApiKSEF.h"
#include "ui/woxGrid.h"
#include "ui/woxLabel.h"

#include <QLabel>

using namespace ksefpeer;

namespace {

using PrzyciskApi = TWoxLabel* TeApiKSEF::*;

// One row describes a list well enough for the same test code to script its pages, press its
// button and check its requests. The button is a pointer to member, so the table needs no window
// to exist.
struct Lista {
    const char* nazwa;
    PrzyciskApi przycisk;
    QString klucz;       // the stand-in's "METHOD /template"
    QString tablica;     // the answer's member of rows
    QString pole;        // a row's own member
    bool przesuniecie;   // paged by pageOffset and "hasMore" (else by continuation token)
    QString pierwsza;    // path and query of the first page's request
};

// Built at the first call and then shared by reference. The order counts: the last test takes
// element 0 and expects the logins there.
const QList<Lista>& listy()
{
    static const QList<Lista> l = {
        {"logins", &TeApiKSEF::bLogowania, QStringLiteral("GET /auth/sessions"), QStringLiteral("items"),
         QStringLiteral("referenceNumber"), false, QStringLiteral("/v2/auth/sessions?pageSize=100")},
        {"online sessions", &TeApiKSEF::bListaSesjiOnline, QStringLiteral("GET /sessions"), QStringLiteral("sessions"),
         QStringLiteral("referenceNumber"), false, QStringLiteral("/v2/sessions?sessionType=Online&pageSize=50")},
        {"tokens", &TeApiKSEF::bSprawdzTokeny, QStringLiteral("GET /tokens"), QStringLiteral("tokens"),
         QStringLiteral("referenceNumber"), false, QStringLiteral("/v2/tokens?pageSize=100")},
        {"certificates", &TeApiKSEF::bSprawdzCertyfikaty, QStringLiteral("POST /certificates/query"), QStringLiteral("certificates"),
         QStringLiteral("certificateSerialNumber"), true, QStringLiteral("/v2/certificates/query?pageSize=50&pageOffset=0")},
    };
    return l;
}

// Page n (0-based) of three with two rows; the last one names no next page.
QJsonObject strona(const Lista& l, int n)
{
    // Rows are named by page and position, so page 1 holds "P1-0" and "P1-1" and no two pages
    // share a row.
    QJsonArray wiersze;
    for (int i = 0; i < 2; ++i)
        wiersze << QJsonObject{{l.pole, QStringLiteral("P%1-%2").arg(n).arg(i)}};
    QJsonObject s{{l.tablica, wiersze}};
    // Both ways of paging end at n = 2, but differently: "hasMore" is present on every page and
    // turns false, while the token is left out of the last one. Page 0 names "kontynuacja-1",
    // which is the token that asks for page 1.
    if (l.przesuniecie)
        s[QStringLiteral("hasMore")] = n < 2;
    else if (n < 2)
        s[QStringLiteral("continuationToken")] = QStringLiteral("kontynuacja-%1").arg(n + 1);
    return s;
}

// List windows are noted down as they open, because a test wants to check them after the button's
// click has returned. The login is made last, once the callbacks are in place.
class KsefStronyList : public KsefPeer {
protected:
    void SetUp() override
    {
        // A skip inside the base's SetUp returns only from that function, so this one has to look
        // for it and stop by itself.
        KsefPeer::SetUp();
        if (IsSkipped())
            return;
        // The values are copied out and the window pointer is not kept. isVisibleTo(f) tells
        // whether the note would be seen if the window were on the screen, so a hidden note counts
        // as empty even when it still has a text.
        TeApi_Lista::ModalnyTest = [this](TeApi_Lista* f) {
            Okno o;
            o.tytul = f->windowTitle();
            o.wierszy = f->sg->DataRowCount();
            o.niepelna = f->lNiepelna->isVisibleTo(f) ? f->lNiepelna->text() : QString();
            okna << o;
        };
        TGotoKSEF::PokazWpis = [this](TNawigacjaKSEF& w) { pokazane << w.TypNawigacji(); };
        zaloguj(srDEMO, 30);
    }
    void TearDown() override
    {
        TeApi_Lista::ModalnyTest = nullptr;
        TeApiKSEF::ModalnyTest = nullptr;
        TGotoKSEF::PokazWpis = nullptr;
        KsefPeer::TearDown();
    }
    struct Okno {
        QString tytul;
        int wierszy = 0;
        QString niepelna;
    };
    QList<Okno> okna;
    QList<int> pokazane;
};

} // namespace

TEST_F(KsefStronyList, EveryListOfTheApiWindowIsReadOverAllItsPages)
{
    TeApiKSEF::ModalnyTest = [this](TeApiKSEF* f) {
        for (const Lista& l : listy()) {
            SCOPED_TRACE(l.nazwa);
            // odp() gives an array with one answer, and [0] takes it out so that three answers
            // form one sequence for the same request.
            skrypt({{l.klucz, QJsonArray{odp(200, strona(l, 0))[0], odp(200, strona(l, 1))[0], odp(200, strona(l, 2))[0]}}});
            // Requests of the login and of the previous list are dropped, so the count of three
            // covers this list alone.
            QFile::remove(dir + QStringLiteral("/requests.jsonl"));
            okna.clear();
            (f->*l.przycisk)->Click();
            EXPECT_EQ((f->*l.przycisk)->Glyph(), b_OK);
            const QList<QJsonObject> z = zapytania();
            ASSERT_EQ(z.size(), 3);
            for (int n = 0; n < 3; ++n) {
                SCOPED_TRACE(n);
                const QString sciezka = z[n].value(QStringLiteral("path")).toString();
                // The offset counts pages, not rows: the three requests carry 0, 1 and 2 although
                // the page size is 50. The path is copied first because replace() changes the
                // string it is called on.
                if (l.przesuniecie) {
                    EXPECT_EQ(sciezka, QString(l.pierwsza).replace(QStringLiteral("pageOffset=0"), QStringLiteral("pageOffset=%1").arg(n)));
                    EXPECT_EQ(naglowek(z[n], QStringLiteral("x-continuation-token")), QString());
                } else {
                    // The token travels in the header only. The first request has none, and
                    // request n sends the one that page n - 1 named.
                    EXPECT_EQ(sciezka, l.pierwsza) << "the same query on every page";
                    EXPECT_EQ(naglowek(z[n], QStringLiteral("x-continuation-token")),
                              n == 0 ? QString() : QStringLiteral("kontynuacja-%1").arg(n));
                }
            }
            ASSERT_EQ(okna.size(), 1);
            EXPECT_EQ(okna[0].wierszy, 6) << "the rows of all three pages";
            EXPECT_EQ(okna[0].niepelna, QString());
        }
    };
    TeApiKSEF::Pokaz(srDEMO, profil.get());
}

// The third answer is a 429, so the rows of the two pages before it must stay on view, 2 + 2 = 4,
// together with the note.
TEST_F(KsefStronyList, AListWhosePageFailsShowsWhatCameAndSaysMoreAreLeft)
{
    const QJsonObject ban{{QStringLiteral("title"), QStringLiteral("Too Many Requests")}, {QStringLiteral("status"), 429}};
    TeApiKSEF::ModalnyTest = [&](TeApiKSEF* f) {
        for (const Lista& l : listy()) {
            SCOPED_TRACE(l.nazwa);
            skrypt({{l.klucz, QJsonArray{odp(200, strona(l, 0))[0], odp(200, strona(l, 1))[0],
                                         odp(429, ban, QJsonArray{QJsonArray{QStringLiteral("Retry-After"), QStringLiteral("30")}})[0]}}});
            okna.clear();
            (f->*l.przycisk)->Click();
            EXPECT_NE((f->*l.przycisk)->Glyph(), b_API_DEMO);
            ASSERT_EQ(okna.size(), 1);
            EXPECT_EQ(okna[0].wierszy, 4);
            // The note counts pages from one, so the page built with n = 2 is called 3.
            EXPECT_TRUE(okna[0].niepelna.startsWith(QStringLiteral("Lista niepełna: KSEF ma więcej, niż tu widać. Strona 3 nie została pobrana.")))
                << okna[0].niepelna.toStdString();
        }
    };
    TeApiKSEF::Pokaz(srDEMO, profil.get());
}

// The reading is called without a window here. Each page has one invoice, the session's number
// becomes part of the path, and r.Paczki has to keep all three answers.
TEST_F(KsefStronyList, ASessionsInvoicesAreReadOverAllTheirPages)
{
    const QString sesja = QStringLiteral("20260615-SO-2D3BF8B000-BFA0ED2E71-87");
    QJsonArray strony;
    for (int n = 0; n < 3; ++n) {
        QJsonObject s{{QStringLiteral("invoices"), QJsonArray{QJsonObject{{QStringLiteral("ordinalNumber"), n + 1}}}}};
        if (n < 2)
            s[QStringLiteral("continuationToken")] = QStringLiteral("faktury-%1").arg(n + 1);
        strony << odp(200, s)[0];
    }
    skrypt({{QStringLiteral("GET /sessions/{referenceNumber}/invoices"), strony}});
    TKSEFApiPars pars;
    pars.NumerRef = sesja;
    TGoToKsefResult r;
    TGotoKSEF::PobierzListe(srDEMO, tkSessionInvoices_ref_GET, r, pars, profil.get());
    EXPECT_TRUE(r.Sukces);
    // An empty Pozostalo means that nothing was left unread.
    EXPECT_EQ(r.Pozostalo, QString());
    EXPECT_EQ(r.Paczki.size(), 3);
    const QList<QJsonObject> z = zapytania();
    ASSERT_EQ(z.size(), 3);
    for (int n = 0; n < 3; ++n) {
        EXPECT_EQ(z[n].value(QStringLiteral("path")).toString(), QStringLiteral("/v2/sessions/") + sesja + QStringLiteral("/invoices?pageSize=1000"));
        EXPECT_EQ(naglowek(z[n], QStringLiteral("x-continuation-token")), n == 0 ? QString() : QStringLiteral("faktury-%1").arg(n));
    }
}

// A server that hands the same continuation token again would page for ever: the reading stops
// and says why.
TEST_F(KsefStronyList, AContinuationTokenGivenAgainEndsTheReading)
{
    // Every answer names "kontynuacja-1". The first request sends no token, the second sends that
    // one and gets it back, so reading ends after two requests and 2 + 2 = 4 rows, with the third
    // answer unused. The rows that came still count as a success.
    const Lista& l = listy()[0];
    QJsonObject s = strona(l, 0);
    skrypt({{l.klucz, QJsonArray{odp(200, s)[0], odp(200, s)[0], odp(200, s)[0]}}});
    TGoToKsefResult r;
    TGotoKSEF::PobierzListe(srDEMO, tkAuthListaAktywnych_GET, r, TKSEFApiPars(), profil.get());
    EXPECT_TRUE(r.Sukces);
    EXPECT_EQ(zapytania().size(), 2);
    ASSERT_TRUE(r.Lista);
    EXPECT_EQ(r.Lista->Pozycje.size(), 4u);
    EXPECT_TRUE(r.Pozostalo.contains(QStringLiteral("znany już token kontynuacji"))) << r.Pozostalo.toStdString();
    EXPECT_EQ(r.Lista->Niepelna, r.Pozostalo);
}
