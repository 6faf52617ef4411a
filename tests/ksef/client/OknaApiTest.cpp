// Windows offscreen: the start page's download captions from the log (none, an hour ago,
// three hours ago), the logins window whose "Zerwij to zalogowanie" only a row check enables,
// and never for the program's own login or an expired one, and a break that reaches KSeF; the
// API control window, whose every button makes its call against the stand-in and shows the
// outcome as its glyph.
#include "KsefPeer.h"

#include "ksef/client/ksefMetadane.h"
#include "ksef/client/ui/TeApiKSEF.h"
#include "ui/woxGrid.h"
#include "ui/web/woxPodgladPdf.h"
#include "ksef/client/ui/TeKSEF_Autoryzacja.h"
#include "ksef/client/ui/TeWoxKSEF.h"
#include "shell/ui/woxRejestrOkien.h"
#include "ui/woxLabel.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QStackedWidget>

#include <QPushButton>
#include <QFont>

using namespace ksefpeer;

namespace {

// Puts one finished metadata query into the log, as if it had been sent at the given time. The
// entry always belongs to srPROD, so a window opened for another environment is not what these
// entries are for.
void zapytanieMetadanych(const QString& podmiot, const QDateTime& kiedy, int status)
{
    // The clock is moved to give the entry its date and is not moved back. A caller has to set it
    // to kTeraz again before opening a window, or the ages would be counted from the query itself.
    platform::Clock::setFixed(kiedy);
    TKSEFApiPars p;
    // The subject type in the request body is what tells sales (Subject1) from purchases
    // (Subject2) when the log is searched later.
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
    // The order of the rows matters, because entries stay in the log. The refused query dated
    // 09:00 is still there when the success dated 07:00 is checked, and it must not hide it. The
    // last row then adds a success at 09:00, which makes sales current and switches the tile off.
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
        // Back to 10:00 after the helper moved the clock, so that the page counts 60 or 180
        // minutes from here.
        platform::Clock::setFixed(kTeraz);
        // The page is built anew for each case, so its captions come from the log as it stands now
        // and not from an earlier case.
        TeStartKSEF okno;
        okno.show();
        EXPECT_TRUE(okno.bPobierzPodmiot1->Caption().startsWith(p.sprzedaz)) << okno.bPobierzPodmiot1->Caption().toStdString();
        EXPECT_EQ(okno.bPobierzPodmiot1->isEnabled(), p.aktywny);
        // Purchases were never asked for.
        EXPECT_EQ(okno.bPobierzPodmiot2->Caption(), QStringLiteral("Pobierz zakupy z KSEF\nnie były jeszcze pobierane"));
        if (p.minutTemu > 0 && p.status == 200)
            EXPECT_NE(okno.bPobierzPodmiot1->Caption().section(QLatin1Char('\n'), 1).size(), QStringLiteral("pobrana ").size());
    }
}

TEST_F(KsefBase, StartPageScreenshotWithFixtureData)
{
    // Seen from 10:00 this is 06:35 for purchases and 09:20 for sales, so the picture shows one
    // tile ready for a download and one already current.
    zapytanieMetadanych(QStringLiteral("Subject2"), kTeraz.addSecs(-3 * 3600 - 25 * 60), 200);
    zapytanieMetadanych(QStringLiteral("Subject1"), kTeraz.addSecs(-40 * 60), 200);
    platform::Clock::setFixed(kTeraz);
    TeStartKSEF okno;
    okno.show();
    // beside the actions: the KSeF help the program carries, read after the page is first drawn
    // and shown
    EXPECT_EQ(okno.widokPomocy->LiczbaStron(), 0);
    // The help is loaded from the event loop, not inside show(): the page count is 0 before this
    // call and at least 1 after it. Without the call the viewer would still be empty.
    QCoreApplication::processEvents();
    EXPECT_EQ(okno.pDoc->currentWidget(), static_cast<QWidget*>(okno.widokPomocy));
    EXPECT_GE(okno.widokPomocy->LiczbaStron(), 1);
    // the help pages are drawn by the viewer's own renderer: the picture waits for them
    const QString cel = qEnvironmentVariable("WOX_ZRZUT_STRONY_KSEF");
    // The timer starts invalid, which lets the loop in; the first pass starts it and the loop then
    // handles events for about 1.5 seconds. An ordinary run, without the variable, skips the wait.
    if (!cel.isEmpty())
        for (QElapsedTimer t; !t.isValid() || t.elapsed() < 1500;) {
            if (!t.isValid())
                t.start();
            QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
        }
    const QImage obraz = okno.grab().toImage();
    EXPECT_FALSE(obraz.isNull());
    EXPECT_GT(obraz.width(), 400);
    // The picture in docs/ is made by running this test with WOX_ZRZUT_STRONY_KSEF set to its path.
    if (!cel.isEmpty())
        EXPECT_TRUE(obraz.save(cel));
}

// The authorisation module page opens like any module page and holds its picture in its lower
// right corner, whatever size the tab gives it.
TEST_F(KsefBase, AuthorisationModulePageHoldsItsPictureInTheLowerRightCorner)
{
    // FormaKlasy looks a window up by its class name, so the windows have to be registered before
    // the lookup.
    ZarejestrujOknaApiKSEF();
    ASSERT_EQ(FormaKlasy(QStringLiteral("TeKSEF_Autoryzacja")).meta, &TeKSEF_Autoryzacja::staticMetaObject);
    TeKSEF_Autoryzacja strona;
    const QImage obrazek = strona.Obraz->pixmap().toImage();
    // The middle pixel is tested because a pixmap of the right size could still be fully
    // transparent.
    EXPECT_GT(obrazek.pixelColor(obrazek.width() / 2, obrazek.height() / 2).alpha(), 0) << "the picture is drawn";
    // Two sizes are needed to show that the picture follows the corner: a fixed position could fit
    // one of them but not both.
    for (const QSize rozmiar : {QSize(640, 480), QSize(1100, 700)}) {
        strona.resize(rozmiar);
        strona.show();
        QCoreApplication::processEvents();
        const QRect obraz = strona.Obraz->geometry();
        EXPECT_EQ(obraz.size(), QSize(120, 120));
        // QRect::right() is the last pixel inside the rectangle, so at a width of 640 it must be
        // at least 616, which leaves at most 23 free pixels beside the picture. The same holds for
        // bottom().
        EXPECT_LE(strona.width() - obraz.right(), 24);
        EXPECT_LE(strona.height() - obraz.bottom(), 24);
    }
}

TEST_F(KsefBase, StartPageIsTheMainWindowsStartTabAndReportsAMissingSender)
{
    ZarejestrujOknaApiKSEF();
    // The name TeStart leads to TeStartKSEF: the main window asks for its start tab by that name,
    // so renaming either side breaks the link.
    EXPECT_EQ(FormaKlasy(QStringLiteral("TeStart")).meta, &TeStartKSEF::staticMetaObject);
    TGotoKSEF::PokazWpis = nullptr;
    platform::Clock::setFixed(kTeraz);
    TeStartKSEF okno;
    okno.show();
    EXPECT_EQ(okno.bApiDEMO->Glyph(), b_API_PROD);
    // Messages gathered while the page was opening are dropped, so the count of one below belongs
    // to the click alone.
    ScriptedMessages::instance().clear();
    okno.WoxLabel5->Click();
    ASSERT_EQ(ScriptedMessages::instance().shown.size(), 1);
    const QString tekst = ScriptedMessages::instance().shown.last().text;
    EXPECT_TRUE(tekst.startsWith(QStringLiteral("Nie można uruchomić programu woxKSEF."))) << tekst.toStdString();
    // The message ends with the path of the program that was looked for, which tells the user
    // where it is expected.
    EXPECT_TRUE(tekst.endsWith(TProfilKSEF::PlikProgramuWoxKSEF())) << tekst.toStdString();
    WyrejestrujOkno(QStringLiteral("TeStart"));
}

// A download that cannot start (nobody is logged in to KSeF) leaves the tile as it was, ready
// for the next try, never "Pobieram zakupy" until a restart.
TEST_F(KsefBase, ADownloadThatCannotStartGivesTheTileBack)
{
    platform::Clock::setFixed(kTeraz);
    TeStartKSEF okno;
    okno.show();
    // Both a thrown exception and a plain return are accepted here. What counts is the state of
    // the tile afterwards, so the exception is swallowed and the checks follow in either case.
    try {
        okno.bPobierzClick(tpSubject2);
    } catch (const std::exception&) {
    }
    EXPECT_FALSE(okno.bPobierzPodmiot2->Caption().startsWith(QStringLiteral("Pobieram"))) << okno.bPobierzPodmiot2->Caption().toStdString();
    EXPECT_TRUE(okno.bPobierzPodmiot2->isEnabled());
    EXPECT_EQ(okno.bPobierzPodmiot1->Caption(), QStringLiteral("Pobierz sprzedaż z KSEF\nnie była jeszcze pobierana"));
}

// The tile is taken before the query dialog asks anything: the dialog sees it off and
// "Pobieram zakupy", and a cancelled dialog leaves it so until the page is shown again.
TEST_F(KsefBase, ADownloadTakesItsTileBeforeTheQueryDialogAsks)
{
    platform::Clock::setFixed(kTeraz);
    TeStartKSEF okno;
    okno.show();
    ASSERT_TRUE(okno.bPobierzPodmiot2->isEnabled());
    // The starting values are the opposite of what is expected, so the test also fails when the
    // dialog hook is never called.
    struct Stan {
        bool aktywny = true;
        QString tekst;
    } wDialogu;
    // The hook stands in for the query dialog and runs in the middle of the click, which is the
    // only moment when the tile can be seen as the dialog sees it. It captures local variables by
    // reference, so it is removed right after the click.
    MetadaneKSEFHooks.ZapytanieMetadanych = [&](int, int) {
        wDialogu = Stan{okno.bPobierzPodmiot2->isEnabled(), okno.bPobierzPodmiot2->Caption()};
        return TPobierzMetadaneFakturKSEF();   // cancelled
    };
    okno.bPobierzPodmiot2->Click();
    MetadaneKSEFHooks.ZapytanieMetadanych = nullptr;
    EXPECT_FALSE(wDialogu.aktywny);
    EXPECT_EQ(wDialogu.tekst, QStringLiteral("Pobieram zakupy"));
    EXPECT_FALSE(okno.bPobierzPodmiot2->isEnabled());
    EXPECT_EQ(okno.bPobierzPodmiot2->Caption(), QStringLiteral("Pobieram zakupy"));
    // Showing the page again reads the captions from the log. The cancelled dialog logged no
    // query, so the tile returns to "nie były jeszcze pobierane" and can be pressed.
    okno.hide();
    okno.show();
    EXPECT_TRUE(okno.bPobierzPodmiot2->isEnabled());
    EXPECT_EQ(okno.bPobierzPodmiot2->Caption(), QStringLiteral("Pobierz zakupy z KSEF\nnie były jeszcze pobierane"));
}

TEST_F(KsefPeer, BreakingALoginIsEnabledOnlyByTheRowCheckAndCallsKsef)
{
    // The second argument is how many minutes the access stays valid, counted from the fixture's
    // clock.
    zaloguj(srDEMO, 30);   // the program's own login is kLoginRef
    const QString inny = QStringLiteral("20260615-AU-0000000001-0000000002-11");
    // One row for each case of the check: the current login, one whose refresh token ran out on 10
    // June, five days before the test's date, and another login valid until 19 June. The later
    // checks use the row numbers, so the order must stay.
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
    // The cast gives null if the answer was read into another kind of result, and the assertion
    // then stops the test before the window takes a reference to the list.
    auto* lista = dynamic_cast<TZalogowania*>(r.Nawigacja->Wyniki());
    ASSERT_TRUE(lista);

    TeApi_Logowania okno(*lista, profil.get());
    okno.show();
    EXPECT_EQ(okno.sg->DataRowCount(), 3);
    EXPECT_FALSE(okno.bZerwij->isEnabled());
    // Calls the grid's colour handler directly, as the grid would for a cell of column 1. The font
    // starts upright, so italics can come only from the handler; the expired row is the one that
    // gets them.
    const auto kursywa = [&](int w) {
        QColor tlo, pismo;
        bool ciemniej = false;
        QFont styl;
        okno.sg->OnGetCellColor3(okno.sg, lista->Pozycje[size_t(w)].get(), 1, false, tlo, pismo, ciemniej, styl);
        return styl.italic();
    };
    EXPECT_TRUE(kursywa(1));
    EXPECT_FALSE(kursywa(0));
    const bool oczekiwane[] = {false, false, true};   // own, expired, another
    for (int w = 0; w < 3; ++w) {
        // Selecting a row runs the check that sets the button. The loop ends on row 2, the other
        // login, and that selection is what the click below breaks, so the rows cannot be
        // reordered freely.
        okno.sg->SelectObject(lista->Pozycje[size_t(w)].get());
        EXPECT_EQ(okno.bZerwij->isEnabled(), oczekiwane[w]) << "wiersz " << w;
    }
    okno.bZerwij->click();
    const QList<QJsonObject> z = zapytania();
    // Two requests in all: the GET that read the list and the DELETE from the click. Selecting
    // rows sends nothing.
    ASSERT_EQ(z.size(), 2);
    EXPECT_EQ(z[1].value(QStringLiteral("method")).toString(), QStringLiteral("DELETE"));
    EXPECT_EQ(z[1].value(QStringLiteral("path")).toString(), QStringLiteral("/v2/auth/sessions/") + inny);
}

// ---- the API control window ----

namespace {

using PrzyciskApi = TWoxLabel* TeApiKSEF::*;

} // namespace

// Replaces the windows that would wait for a user with recorders: the call's display notes the
// operation number and a list window notes its title. Tests can then tell which of the two ways an
// outcome took.
class KsefOknoApi : public KsefPeer {
protected:
    void SetUp() override
    {
        KsefPeer::SetUp();
        // The base may skip the test, but a skip there does not end this method by itself.
        // TearDown still runs after a skip, and clearing hooks that were never set does no harm.
        if (IsSkipped())
            return;
        TGotoKSEF::PokazWpis = [this](TNawigacjaKSEF& w) { pokazane << w.TypNawigacji(); };
        TeApi_Lista::ModalnyTest = [this](TeApi_Lista* f) { listy << f->windowTitle(); };
    }
    void TearDown() override
    {
        // The hooks are static and hold a pointer to this fixture, so they must be cleared before
        // it is destroyed, or the next window opened would write into a dead object.
        TGotoKSEF::PokazWpis = nullptr;
        TeApi_Lista::ModalnyTest = nullptr;
        TeApiKSEF::ModalnyTest = nullptr;
        KsefPeer::TearDown();
    }
    QList<int> pokazane;
    QStringList listy;   // titles of the list windows shown
};

namespace {

// A successful answer with no invoices. With hasMore false the query ends after one page, which
// the count of one request per press relies on.
QJsonObject pusteMetadane()
{
    return QJsonObject{{QStringLiteral("hasMore"), false}, {QStringLiteral("isTruncated"), false}, {QStringLiteral("invoices"), QJsonArray()}};
}

} // namespace

TEST_F(KsefOknoApi, EachButtonMakesItsCallAndShowsItsOutcome)
{
    struct Przypadek {
        const char* nazwa;
        PrzyciskApi przycisk;
        const char* klucz;      // the peer's "METHOD /template"
        QString sciezka;        // path and query as sent
        QString tresc;          // the body sent (empty: none), or a part of it for the metadata
        int operacja;           // shown through the call's display; 0: the query shows nothing itself
        QJsonValue odpowiedz;
        QString lista;          // a list read to its end: the title of its window; empty: the call's display
    };
    // "Sesje online" has to stand before "Aktywne sesje": success of the latter also marks the
    // former, and each button is expected to show the plain glyph when its turn comes. The other
    // way round does not happen, so this order works.
    const Przypadek przypadki[] = {
        {"Zalogowania", &TeApiKSEF::bLogowania, "GET /auth/sessions", QStringLiteral("/v2/auth/sessions?pageSize=100"), QString(),
         tkAuthListaAktywnych_GET, QJsonObject{{QStringLiteral("items"), QJsonArray()}}, QStringLiteral("Paczka API KSEF: Logowania")},
        {"Uprawnienia", &TeApiKSEF::bSprawdzUprawnienia, "POST /permissions/query/personal/grants",
         QStringLiteral("/v2/permissions/query/personal/grants"),
         QStringLiteral("{\"contextIdentifier\" : {\"type\" : \"Nip\",\"value\" : \"5260250274\"},\"permissionState\" : \"Active\"}"),
         tkPermQueryPersonal, QJsonObject{{QStringLiteral("permissions"), QJsonArray()}}},
        {"Certyfikaty", &TeApiKSEF::bSprawdzCertyfikaty, "POST /certificates/query",
         QStringLiteral("/v2/certificates/query?pageSize=50&pageOffset=0"), QString(), tkCertQueryList,
         QJsonObject{{QStringLiteral("certificates"), QJsonArray()}, {QStringLiteral("hasMore"), false}},
         QStringLiteral("Paczka API KSEF: Certyfikaty")},
        {"Tokeny", &TeApiKSEF::bSprawdzTokeny, "GET /tokens", QStringLiteral("/v2/tokens?pageSize=100"), QString(), tkTokenMetadata_GET,
         QJsonObject{{QStringLiteral("tokens"), QJsonArray()}}, QStringLiteral("Paczka API KSEF: Tokeny")},
        {"Sesje online", &TeApiKSEF::bListaSesjiOnline, "GET /sessions", QStringLiteral("/v2/sessions?sessionType=Online&pageSize=50"),
         QString(), tkSessionsList_GET, QJsonObject{{QStringLiteral("sessions"), QJsonArray()}}, QStringLiteral("Paczka API KSEF: Sesje")},
        {"Sesje wsadowe", &TeApiKSEF::bListaSesjiWsadowych, "GET /sessions", QStringLiteral("/v2/sessions?sessionType=Batch&pageSize=50"),
         QString(), tkSessionsList_GET, QJsonObject{{QStringLiteral("sessions"), QJsonArray()}}, QStringLiteral("Paczka API KSEF: Sesje")},
        {"Aktywne sesje", &TeApiKSEF::bListaAktywnySesjiOnline, "GET /sessions",
         QStringLiteral("/v2/sessions?sessionType=Online&pageSize=50&statuses=InProgress"), QString(), tkSessionsList_GET,
         QJsonObject{{QStringLiteral("sessions"), QJsonArray()}}, QStringLiteral("Paczka API KSEF: Sesje")},
        {"Pobierz certyfikat", &TeApiKSEF::bPobierzCertMF, "GET /security/public-key-certificates",
         QStringLiteral("/v2/security/public-key-certificates"), QString(), tkPublicKeyCertificate_GET, QJsonArray()},
        {"Metadane 1", &TeApiKSEF::bPobierzMetadane1, "POST /invoices/query/metadata",
         QStringLiteral("/v2/invoices/query/metadata?pageOffset=0&pageSize=250&sortOrder=Desc"), QStringLiteral("\"Subject1\""), 0,
         pusteMetadane()},
        {"Metadane 2", &TeApiKSEF::bPobierzMetadane2, "POST /invoices/query/metadata",
         QStringLiteral("/v2/invoices/query/metadata?pageOffset=0&pageSize=250&sortOrder=Desc"), QStringLiteral("\"Subject2\""), 0,
         pusteMetadane()},
    };
    zaloguj(srDEMO, 30);
    // The hook runs inside Pokaz at the end of the test, while the window is open, so all presses
    // and checks are made here. Nothing in it happens if Pokaz refuses to open the window.
    TeApiKSEF::ModalnyTest = [&](TeApiKSEF* f) {
        EXPECT_EQ(f->eNIP->text(), kNIP);
        EXPECT_EQ(f->eAktywneZalogowanie->text(), kLoginRef);
        EXPECT_TRUE(f->bWylogujMnie->isEnabled());
        for (const Przypadek& p : przypadki) {
            SCOPED_TRACE(p.nazwa);
            TWoxLabel* b = f->*p.przycisk;
            EXPECT_EQ(b->Glyph(), b_API_DEMO) << "the plain API glyph before any call";
            // The first press fails (a documented refusal), the second succeeds.
            QJsonArray odpowiedzi = odp(400, QJsonObject{{QStringLiteral("title"), QStringLiteral("Bad Request")}});
            // odp gives an array with one answer, so its element is taken out and appended. The
            // script then holds the 400 followed by the 200, one for each press.
            odpowiedzi.append(odp(200, p.odpowiedz).at(0));
            skrypt({{QString::fromLatin1(p.klucz), odpowiedzi}});
            // Requests are counted from here, since earlier buttons have already sent theirs. Each
            // press must add exactly one, also for the lists, whose single page is the last.
            const qsizetype przed = zapytania().size();
            pokazane.clear();
            listy.clear();
            ScriptedMessages::instance().clear();
            b->Click();
            EXPECT_EQ(b->Glyph(), b_Stop);
            // A metadata query already made today asks before it goes again.
            if (p.operacja == 0)
                ScriptedMessages::instance().answer({true});
            b->Click();
            EXPECT_EQ(b->Glyph(), b_OK);
            const QList<QJsonObject> z = zapytania();
            ASSERT_EQ(z.size(), przed + 2);
            const QJsonObject& r = z.last();
            EXPECT_EQ(r.value(QStringLiteral("method")).toString(), QString::fromLatin1(p.klucz).section(QLatin1Char(' '), 0, 0));
            EXPECT_EQ(r.value(QStringLiteral("path")).toString(), p.sciezka);
            // The three kinds of button part here. For "Tokeny", the refusal gives one entry in
            // pokazane and the success one title in listy. "Uprawnienia" has no list window, so
            // both its outcomes go to the display. For metadata only the subject type in the body
            // is checked.
            if (p.operacja != 0 && !p.lista.isEmpty()) {
                EXPECT_EQ(r.value(QStringLiteral("body")).toString(), p.tresc);
                EXPECT_EQ(pokazane, QList<int>{p.operacja}) << "the refusal reaches the call's display";
                EXPECT_EQ(listy, QStringList{p.lista}) << "the list read to its end has its own window";
            } else if (p.operacja != 0) {
                EXPECT_EQ(r.value(QStringLiteral("body")).toString(), p.tresc);
                EXPECT_EQ(pokazane, (QList<int>{p.operacja, p.operacja})) << "both outcomes reach the call's display";
            } else {
                EXPECT_TRUE(r.value(QStringLiteral("body")).toString().contains(p.tresc));
            }
            // The Ministry's certificates are public: no token goes with them.
            EXPECT_EQ(naglowek(r, QStringLiteral("Authorization")),
                      p.przycisk == &TeApiKSEF::bPobierzCertMF ? QString() : QStringLiteral("Bearer dostep-STARY-41"));
        }
        // "Aktywne sesje" is a query of online sessions: its success marks "Sesje online" too.
        EXPECT_EQ(f->bListaSesjiOnline->Glyph(), b_OK);
        // A failure right after a success of the same operation: the refresh that follows
        // finds the success under an hour old and puts b_OK back.
        skrypt({{QStringLiteral("GET /tokens"), odp(400, QJsonObject{{QStringLiteral("title"), QStringLiteral("x")}})}});
        f->bSprawdzTokeny->Click();
        EXPECT_EQ(f->bSprawdzTokeny->Glyph(), b_OK);
        EXPECT_FALSE(f->Ostatnie.at(QStringLiteral("eOstatnieTokeny"))->text().isEmpty());
        EXPECT_FALSE(f->Ostatnie.at(QStringLiteral("eOstatnieSprawdzenieAktywneSesje"))->text().isEmpty());
        EXPECT_FALSE(f->Ostatnie.at(QStringLiteral("eOstatnieMetadanePodmiot2"))->text().isEmpty());
        // No package was ordered in this test, so its time stays empty; this shows that the fields
        // are filled per operation and not all at once.
        EXPECT_TRUE(f->Ostatnie.at(QStringLiteral("eOstatnieZamowieniePaczki"))->text().isEmpty());
        // The two session buttons have no action.
        EXPECT_EQ(f->bOtworzSesje->Glyph(), b_API_DEMO);
    };
    // False means the window closed without a logout; the next test gets true after one.
    EXPECT_FALSE(TeApiKSEF::Pokaz(srDEMO, profil.get()));
}

TEST_F(KsefOknoApi, OpeningMarksRecentSuccessesAndWylogujClosesWithOk)
{
    zaloguj(srPROD, 30);
    // Sales asked 40 minutes ago, purchases three hours ago.
    zapytanieMetadanych(QStringLiteral("Subject1"), kTeraz.addSecs(-40 * 60), 200);
    zapytanieMetadanych(QStringLiteral("Subject2"), kTeraz.addSecs(-3 * 3600), 200);
    platform::Clock::setFixed(kTeraz);
    skrypt({{QStringLiteral("DELETE /auth/sessions/current"), odp(204)}});
    TeApiKSEF::ModalnyTest = [](TeApiKSEF* f) {
        EXPECT_EQ(GlifGrupy(f->gbStatus), b_PROD);
        EXPECT_EQ(f->bPobierzMetadane1->Glyph(), b_OK);
        EXPECT_EQ(f->bPobierzMetadane2->Glyph(), b_API_PROD);
        EXPECT_EQ(f->bLogowania->Glyph(), b_API_PROD);
        EXPECT_EQ(f->Ostatnie.at(QStringLiteral("eOstatnieMetadanePodmiot2"))->text(), QStringLiteral("15-06-2026 07:00:00"));
        // The answer is queued before the click, because the logout asks its question while the
        // click is still being handled.
        ScriptedMessages::instance().answer({true});
        f->bWylogujMnie->Click();
    };
    EXPECT_TRUE(TeApiKSEF::Pokaz(srPROD, profil.get()));
    TStatusPolaczeniaProfiluKSEF s;
    // The state is read back from the profile, not from the window, to show that the logout was
    // stored.
    profil->GetTokeny(srPROD, s);
    EXPECT_FALSE(s.Zalogowany);
}

TEST_F(KsefBase, ApiWindowNeedsAValidLogin)
{
    // Nobody is logged in under this fixture, so reaching the hook is itself the failure.
    TeApiKSEF::ModalnyTest = [](TeApiKSEF*) { ADD_FAILURE() << "the window may not open"; };
    EXPECT_THROW(TeApiKSEF::Pokaz(srDEMO, profil.get()), EAbort);
    ASSERT_FALSE(ScriptedMessages::instance().shown.isEmpty());
    const QString tekst = ScriptedMessages::instance().shown.last().text;
    EXPECT_TRUE(tekst.startsWith(QStringLiteral("Do użycia API KSEF musisz być zalogowany.")) && tekst.endsWith(QStringLiteral("\nNajpierw zaloguj się do KSEF.")))
        << tekst.toStdString();
    // A missing profile ends in the same EAbort as a missing login, so callers have one case to
    // handle.
    EXPECT_THROW(TeApiKSEF::Pokaz(srDEMO, nullptr), EAbort);
    // This test does not use KsefOknoApi, whose TearDown clears the hook, so it does it itself;
    // otherwise a later test that opens the window would fail here.
    TeApiKSEF::ModalnyTest = nullptr;
}

TEST_F(KsefOknoApi, OdswiezDostepMovesTheStoredAccessForward)
{
    // Five minutes from 10:00 gives the 10:05 shown first. The refresh answers with a time 75
    // minutes ahead, so the field must move to 11:15. The answer carries UTC, as the service sends
    // it, and the window shows local time.
    zaloguj(srDEMO, 5);
    skrypt({{QStringLiteral("POST /auth/token/refresh"),
             odp(200, QJsonObject{{QStringLiteral("accessToken"), QJsonObject{{QStringLiteral("token"), QStringLiteral("dostep-NOWY-7")},
                                                                             {QStringLiteral("validUntil"), DateTimeToQDateTime(minut(75)).toUTC().toString(Qt::ISODate)}}}})}});
    TeApiKSEF::ModalnyTest = [](TeApiKSEF* f) {
        const QString przed = f->eDostepDo->text();
        EXPECT_EQ(przed, QStringLiteral("15-06-2026 10:05:00"));
        f->bOdswiezDostep->Click();
        EXPECT_EQ(f->eDostepDo->text(), QStringLiteral("15-06-2026 11:15:00"));
    };
    TeApiKSEF::Pokaz(srDEMO, profil.get());
    TStatusPolaczeniaProfiluKSEF s;
    profil->GetTokeny(srDEMO, s);
    // The new token has to reach the profile, because later calls take their access from there and
    // not from the window.
    EXPECT_EQ(s.acc, QStringLiteral("dostep-NOWY-7"));
}
