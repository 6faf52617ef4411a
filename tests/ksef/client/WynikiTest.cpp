// Result lists of logged answers: the sending sessions fetched from the stand-in and their
// summary, the readers of tokens, logins and certificates, the newest storage mark of the
// metadata queries, the table of last successful calls and the packing of long answers.
#include "KsefPeer.h"
#include "AwariaZapisu.h"

#include "ksef/client/goToKSEF.h"
#include "ksef/client/ksefApi.h"
#include "ksef/client/ksefMetadane.h"
#include "ksef/client/ui/TeApiKSEF.h"
#include "ksef/client/ui/PaczkiApiKSEF.h"
#include "ui/woxGrid.h"

#include <QByteArray>
#include <QElapsedTimer>
#include <QFile>
#include <QList>
#include <QStringList>
#include <QTabBar>

using namespace ksefpeer;

namespace {

// A logged answer as a call leaves it, without the network.
TNawigacjaKSEF* wynikWpis(int operacja, const QJsonObject& body, const QString& urlPars = QString(), int status = 200,
                          TProfilKSEF* profil = nullptr)
{
    // The exchange is filled in by hand as if the server had answered. Wykonano and Status are
    // what tell a successful call from a failed one, so a test can pass 400 or 500 with the same
    // body to get a failure.
    TKSEFApiPars p;
    p.urlPars = urlPars;
    TWymianaHTTP w;
    w.Wykonano = true;
    w.Status = status;
    w.Body = QJsonDocument(body).toJson(QJsonDocument::Compact);
    w.ContentType = QStringLiteral("application/json");
    TNawigacjaKSEF* n = TNawigacjaKSEF::CreateZWymiany(srDEMO, p, profil, TStatusPolaczeniaProfiluKSEF(), w, operacja);
    // The entry joins the log before it is returned. The tests use the pointer but never delete
    // it.
    BazaNawigacjiKSEF()->AddItem(n);
    return n;
}

// A file that cannot be opened reads as empty, so a comparison fails on the contents instead of
// stopping the test.
QByteArray zawartosc(const QString& plik)
{
    QFile f(plik);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Builds an answer with the given number of sessions, whose references differ in one digit. For
// zero the array is still there but empty. The count of successful invoices is left out on purpose
// of the rows, so a reader has to cope with its absence.
QJsonObject sesje(int ile)
{
    QJsonArray a;
    for (int i = 0; i < ile; ++i)
        a << QJsonObject{{QStringLiteral("referenceNumber"), QStringLiteral("20260615-SO-000000000%1-0000000000-00").arg(i)},
                         {QStringLiteral("status"), QJsonObject{{QStringLiteral("code"), 100}, {QStringLiteral("description"), QStringLiteral("Sesja otwarta")}}},
                         {QStringLiteral("dateCreated"), QStringLiteral("2026-06-15T08:00:00Z")},
                         {QStringLiteral("totalInvoiceCount"), 4},
                         {QStringLiteral("failedInvoiceCount"), 1}};
    return QJsonObject{{QStringLiteral("sessions"), a}};
}

} // namespace

// One script serves three calls to the same address, so the cases must run in the order of its
// answers: 3 sessions, none, then 2.
TEST_F(KsefPeer, InteractiveSessionsFetchedAreListedWithTheirCount)
{
    zaloguj(srDEMO, 30);
    const QJsonObject trzy = sesje(3);
    skrypt({{QStringLiteral("GET /sessions"),
             QJsonArray{odp(200, trzy)[0], odp(200, sesje(0))[0], odp(200, sesje(2))[0]}}});
    struct Przypadek {
        QString urlPars;
        int ile;
        QString tekst;
    };
    // The kind of session in the text comes from the request's parameters, as the answers do not
    // name it. "sessionType" stands first in one query and last in another, so its place must not
    // matter. The numbers cover the plural form and the wording for none.
    const Przypadek przypadki[] = {
        {QStringLiteral("sessionType=Online&pageSize=50&statuses=InProgress"), 3, QStringLiteral("3 sesje interaktywne")},
        {QStringLiteral("pageSize=10&sessionType=Online"), 0, QStringLiteral("żadnych sesji interaktywnych")},
        {QStringLiteral("sessionType=Batch"), 2, QStringLiteral("2 sesje wsadowe")},
    };
    for (const Przypadek& p : przypadki) {
        SCOPED_TRACE(p.urlPars.toStdString());
        TKSEFApiPars pars;
        pars.urlPars = p.urlPars;
        TGoToKsefResult r;
        TGotoKSEF::WykonajGET(srDEMO, tkSessionsList_GET, r, 0, pars, profil.get());
        ASSERT_TRUE(r.Sukces);
        // The summary is worked out again from the stored answer, and the list, the count and both
        // texts must agree with each other.
        r.Nawigacja->PrzetworzWyniki();
        auto* lista = dynamic_cast<TWynikiSesji*>(r.Nawigacja->Wyniki());
        ASSERT_TRUE(lista);
        EXPECT_EQ(int(lista->Pozycje.size()), p.ile);
        EXPECT_EQ(r.Nawigacja->Pozycji(), p.ile);
        EXPECT_EQ(r.Nawigacja->WynikPaczki(), p.tekst);
        EXPECT_EQ(r.Nawigacja->Wynik(), p.tekst);
    }
    // Entry 0 is the first call's, the only one with three sessions, so position 2 exists in it.
    // The count is looked at first so that an empty log gives a null list and a clear failure.
    auto* lista = dynamic_cast<TWynikiSesji*>(BazaNawigacjiKSEF()->Count() ? TNawigacjeKsef::Wpis(0)->Wyniki() : nullptr);
    ASSERT_TRUE(lista);
    auto* s = static_cast<TWynikSesji*>(lista->Pozycje.at(2).get());
    EXPECT_EQ(s->statusKod, 100);
    EXPECT_EQ(s->totalInvoiceCount, 4);
    EXPECT_EQ(s->failedInvoiceCount, 1);
    // The answer does not carry this member, and a missing number reads as zero.
    EXPECT_EQ(s->successfulInvoiceCount, 0);
}

// A sessions answer shown as the program shows a logged call: its times and counts are values
// under their headers, so they sort by value and the footer adds up the invoices; the logins'
// status code is a number too, which adds up to nothing.
TEST_F(KsefBase, ApiListsSortTimesAndCountsAsValues)
{
    // The rows are given out of order and chosen so that texts and values sort differently. As
    // texts the counts would run 10, 100, 9. A date written day first would put 20 May after 9 and
    // 15 June, while by value it comes first.
    QJsonArray a;
    const struct {
        const char* otwarcie;
        int faktur;
    } sesja[] = {{"2026-06-15T10:00:00Z", 10}, {"2026-05-20T08:00:00Z", 100}, {"2026-06-09T08:00:00Z", 9}};
    for (const auto& s : sesja)
        a << QJsonObject{{QStringLiteral("referenceNumber"), QStringLiteral("20260615-SO-%1").arg(s.faktur)},
                         {QStringLiteral("dateCreated"), QString::fromLatin1(s.otwarcie)},
                         {QStringLiteral("totalInvoiceCount"), s.faktur}};
    TNawigacjaKSEF* n = wynikWpis(tkSessionsList_GET, QJsonObject{{QStringLiteral("sessions"), a}},
                                  QStringLiteral("sessionType=Online&pageSize=50"));
    // The codes 200 and 450 are numbers too, and a footer that summed them would show 650.
    TNawigacjaKSEF* loginy = wynikWpis(
        tkAuthListaAktywnych_GET,
        QJsonObject{{QStringLiteral("items"),
                     QJsonArray{QJsonObject{{QStringLiteral("referenceNumber"), QStringLiteral("A")},
                                            {QStringLiteral("status"), QJsonObject{{QStringLiteral("code"), 200}}}},
                                QJsonObject{{QStringLiteral("referenceNumber"), QStringLiteral("B")},
                                            {QStringLiteral("status"), QJsonObject{{QStringLiteral("code"), 450}}}}}}});
    // PokazWpis is called below through a static member, and the registration has to come first so
    // that it opens the list window.
    ZarejestrujOknaApiKSEF();
    // The callback set below refers to locals of this test, so the earlier one is kept and put
    // back when both windows have been shown.
    const auto poprzedni = TeApi_Lista::ModalnyTest;
    QStringList faktur, otwarcie, stopka;
    QStringList kody;
    TeApi_Lista::ModalnyTest = [&](TeApi_Lista* f) {
        TwoxGrid* sg = f->sg;
        // Reads the displayed texts of one column over the data rows, leaving out the header and
        // the footer.
        const auto kolumna = [&](int c) {
            QStringList w;
            for (int i = 0; i < sg->DataRowCount(); ++i)
                w << sg->GetCellText(c, sg->RowOfDataIndex(i), true);
            return w;
        };
        // Both entries open the same window class, so the title tells which list is being looked
        // at.
        if (f->windowTitle() == QStringLiteral("Paczka API KSEF: Sesje")) {
            // The column is addressed by number, so its header is checked first; a moved column
            // then stops the checks here and does not give a misleading comparison.
            ASSERT_EQ(sg->GetCellText(6, 0, true).toLower(), QStringLiteral("faktur"));
            ASSERT_TRUE(sg->SortByColumn(6, false, false));
            faktur = kolumna(6);
            ASSERT_TRUE(sg->SortByColumn(3, false, false));
            // The sort is by the opening time but the references are read, since they end in the
            // invoice count and name each row whatever the format of the date. The expected order
            // 100, 9, 10 stands for 20 May, 9 June and 15 June.
            otwarcie = kolumna(1);
            // The footer is the last row of the grid. It must show 10 + 100 + 9 = 119 under the
            // invoices and nothing under the times.
            stopka << sg->GetCellText(6, sg->RowCount() - 1, true) << sg->GetCellText(3, sg->RowCount() - 1, true);
        } else {
            ASSERT_EQ(sg->GetCellText(3, 0, true).toLower(), QStringLiteral("kod"));
            kody = kolumna(3);
            stopka << sg->GetCellText(3, sg->RowCount() - 1, true);
        }
    };
    // The order of the two calls decides the order of the footers collected: two from the
    // sessions, then one from the logins.
    TGotoKSEF::PokazWpis(*n);
    TGotoKSEF::PokazWpis(*loginy);
    TeApi_Lista::ModalnyTest = poprzedni;
    EXPECT_EQ(faktur, (QStringList{QStringLiteral("9"), QStringLiteral("10"), QStringLiteral("100")})) << "as texts 10 came before 9";
    EXPECT_EQ(otwarcie, (QStringList{QStringLiteral("20260615-SO-100"), QStringLiteral("20260615-SO-9"), QStringLiteral("20260615-SO-10")}));
    EXPECT_EQ(kody, (QStringList{QStringLiteral("200"), QStringLiteral("450")}));
    EXPECT_EQ(stopka, (QStringList{QStringLiteral("119"), QString(), QString()})) << "the invoices add up; times and codes do not";
}

// A call's answer is summed up as it is logged: the packages list shows the summary under
// "wynik" at once, not the plain status until "Odśwież wynik paczki" is chosen.
TEST_F(KsefPeer, ALoggedCallStoresItsSummaryForThePackagesList)
{
    zaloguj(srDEMO, 30);
    skrypt({{QStringLiteral("GET /sessions"), odp(200, sesje(3))}});
    TKSEFApiPars pars;
    pars.urlPars = QStringLiteral("sessionType=Online");
    TGoToKsefResult r;
    TGotoKSEF::WykonajGET(srDEMO, tkSessionsList_GET, r, 0, pars, profil.get());
    ASSERT_TRUE(r.Sukces);
    ASSERT_TRUE(r.Nawigacja);
    // Nothing here asks for the results to be processed, so the summary can only have come from
    // the call itself.
    EXPECT_TRUE(r.Nawigacja->jestWynikPaczki());
    EXPECT_EQ(r.Nawigacja->Pozycji(), 3);
    EXPECT_FALSE(r.Nawigacja->IsModified()) << "the summary is saved with the entry";

    TePaczkiApiKSEF okno;
    okno.show();
    okno.tcSrod->setCurrentIndex(1);   // the demonstration environment
    int wynik = -1;
    // The column is looked up by its header and not by a fixed number. If it is absent, wynik
    // stays -1 and the assertion stops the test before any cell is read.
    for (int c = 0; c < okno.sg->ColCount(); ++c)
        if (okno.sg->GetColumnHeader(c) == QLatin1String("wynik"))
            wynik = c;
    ASSERT_GE(wynik, 0);
    QStringList wyniki;
    // Data starts below the fixed rows, so the header row is not taken for a result.
    for (int i = 0; i < okno.sg->DataRowCount(); ++i)
        wyniki << okno.sg->GetCellText(wynik, okno.sg->FixedRows() + i, true);
    EXPECT_TRUE(wyniki.contains(QStringLiteral("3 sesje interaktywne"))) << wyniki.join(QLatin1Char('|')).toStdString();
}

// The summary of a logged answer goes to the file as one version holding all of it; a file
// that refuses it keeps its bytes, and the summary stays pending in memory for the next save.
TEST_F(KsefPeer, TheSummaryOfAnAnswerIsOneVersionOrNone)
{
    // The same call is made twice, once with the save let through and once with it refused. The
    // scripted answers hold 3 and 2 sessions, so the summaries of the two passes cannot be
    // mistaken for each other.
    zaloguj(srDEMO, 30);
    skrypt({{QStringLiteral("GET /sessions"), QJsonArray{odp(200, sesje(3))[0], odp(200, sesje(2))[0]}}});
    // What one saved version held of the summary, copied at the moment of saving because the entry
    // may change later.
    struct Zapis {
        int pozycji;
        QString tekst;
    };
    for (const bool odmowa : {false, true}) {
        SCOPED_TRACE(odmowa ? "refused" : "written");
        TKSEFApiPars pars;
        pars.urlPars = QStringLiteral("sessionType=Online");
        // Taken before the call, because the callback below needs the path to read the file in the
        // middle of it.
        const QString plik = BazaNawigacjiKSEF()->Plik();
        // The call logs its entry, then sums it up: every version of an entry that holds any
        // part of the summary is caught, with the file as it stood before that version.
        QList<Zapis> zapisy;
        QByteArray przed;
        TGoToKsefResult r;
        {
            // The callback sees every object about to be saved while awaria is alive, and
            // returning true refuses that save. The inner block ends its life right after the
            // call, so later saves are not affected.
            AwariaZapisu awaria([&](const TBazaX1&, const T_WoxBaseObject& o) {
                const auto* n = dynamic_cast<const TNawigacjaKSEF*>(&o);
                // The first version of an entry has no mark, no count and no text; it is let
                // through and not noted. Any one of the three is enough to count as summary, so a
                // summary saved in two steps would leave two records and fail below.
                if (!n || (!n->jestWynikPaczki() && n->Pozycji() == 0 && n->WynikPaczki().isEmpty()))
                    return false;
                zapisy << Zapis{n->Pozycji(), n->WynikPaczki()};
                // Read inside the callback, when the plain entry is already in the file and the
                // summary is not. The comparisons below therefore measure the summary alone.
                przed = zawartosc(plik);
                return odmowa;
            });
            TGotoKSEF::WykonajGET(srDEMO, tkSessionsList_GET, r, 0, pars, profil.get());
        }
        // The call succeeds in both passes: a refused save of the summary does not turn an answer
        // that arrived into a failure.
        ASSERT_TRUE(r.Sukces);
        TNawigacjaKSEF* n = r.Nawigacja;
        ASSERT_EQ(zapisy.size(), 1);
        EXPECT_EQ(zapisy[0].pozycji, odmowa ? 2 : 3) << "the whole summary in the one version";
        EXPECT_EQ(zapisy[0].tekst, odmowa ? QStringLiteral("2 sesje interaktywne") : QStringLiteral("3 sesje interaktywne"));
        if (odmowa) {
            // The bytes must be identical, since a half-written version would be worse than none.
            // In the other pass the file has to have grown beyond the earlier size.
            EXPECT_EQ(zawartosc(plik), przed);
            EXPECT_TRUE(n->IsModified()) << "the summary waits for the next save";
        } else {
            EXPECT_GT(zawartosc(plik).size(), przed.size());
        }
    }
}

TEST_F(KsefPeer, ANameInTheAnswerNeverSetsTheLengthOfAList)
{
    // The stand-in answers each list with members named like the flattening's own marks: a "#"
    // (the count line) or a path ending in "/#" beside the real items, and a position far beyond
    // them. A list is as long as the items that arrived; before, 30 bytes built millions of rows.
    zaloguj(srDEMO, 30);
    const QJsonObject jedna{{QStringLiteral("referenceNumber"), QStringLiteral("R-1")}};
    // An object where the reader expects an array. Its one member looks like a count line, but it
    // holds no item.
    const QJsonObject duzo{{QStringLiteral("#"), QStringLiteral("2000000000")}};
    struct Przypadek {
        int operacja;
        QString wzor;   // "METHOD /template" of the stand-in's script
        QJsonObject odpowiedz;
        int pozycji;
    };
    // The expected length is the number of real items. {"sessions": {"#": ...}} has none and gives
    // 0, and an item at position 999999999 is still one item and gives 1. In the token row the
    // trap sits one level deeper, in the permissions, so the list keeps its one token.
    const Przypadek przypadki[] = {
        {tkSessionsList_GET, QStringLiteral("GET /sessions"), {{QStringLiteral("sessions"), duzo}}, 0},
        {tkSessionsList_GET, QStringLiteral("GET /sessions"),
         {{QStringLiteral("sessions"), QJsonArray{jedna}}, {QStringLiteral("sessions/#"), QStringLiteral("2000000000")}}, 1},
        {tkSessionsList_GET, QStringLiteral("GET /sessions"),
         {{QStringLiteral("sessions"), QJsonObject{{QStringLiteral("999999999"), jedna}}}}, 1},
        {tkTokenMetadata_GET, QStringLiteral("GET /tokens"),
         {{QStringLiteral("tokens"), QJsonArray{QJsonObject{{QStringLiteral("referenceNumber"), QStringLiteral("T1")},
                                                            {QStringLiteral("requestedPermissions"), duzo}}}}},
         1},
        {tkAuthListaAktywnych_GET, QStringLiteral("GET /auth/sessions"), {{QStringLiteral("items"), duzo}}, 0},
        {tkCertQueryList, QStringLiteral("POST /certificates/query"),
         {{QStringLiteral("certificates"), QJsonArray{jedna, jedna}}, {QStringLiteral("#"), QStringLiteral("2000000000")}}, 2},
    };
    // The lengths alone would not show that rows were built and then thrown away, so the time is
    // bounded as well. Ten seconds for six small answers is generous for a slow machine and still
    // short of building lists by the claimed counts.
    QElapsedTimer t;
    t.start();
    for (const Przypadek& p : przypadki) {
        SCOPED_TRACE(p.wzor.toStdString() + " " + QJsonDocument(p.odpowiedz).toJson(QJsonDocument::Compact).toStdString());
        skrypt({{p.wzor, odp(200, p.odpowiedz)}});
        TGoToKsefResult r;
        TKSEFApiPars pars;
        if (p.operacja == tkSessionsList_GET)
            pars.urlPars = QStringLiteral("sessionType=Batch");
        // The request method follows from the script's key, so a row of the table need not name it
        // separately.
        if (p.wzor.startsWith(QLatin1String("POST")))
            TGotoKSEF::WykonajPOST(srDEMO, p.operacja, r, 0, pars, profil.get());
        else
            TGotoKSEF::WykonajGET(srDEMO, p.operacja, r, 0, pars, profil.get());
        ASSERT_TRUE(r.Sukces);
        // An answer without items still has a list, only an empty one; null is kept for failed
        // calls and for operations that have no list.
        T_WynikiKSEF* lista = r.Nawigacja->Wyniki();
        ASSERT_TRUE(lista);
        EXPECT_EQ(int(lista->Pozycje.size()), p.pozycji);
        // The count line inside the permissions is no permission, so the joined text stays empty.
        if (p.operacja == tkTokenMetadata_GET)
            EXPECT_EQ(static_cast<TTokenInfo*>(lista->Pozycje.at(0).get())->uprawnienia, QString());
    }
    EXPECT_LT(t.elapsed(), 10000);
}

TEST_F(KsefBase, ListReadersTakeTheirFieldsAndMissingOnesStayEmpty)
{
    // Two tokens cover both sides of each rule. Permissions are joined with a space, and an empty
    // array gives an empty text. The known status "Active" is translated, while an unknown one is
    // shown as it came, in brackets.
    const QJsonObject tokeny{{QStringLiteral("tokens"),
                              QJsonArray{QJsonObject{{QStringLiteral("referenceNumber"), QStringLiteral("T1")},
                                                     {QStringLiteral("requestedPermissions"), QJsonArray{QStringLiteral("InvoiceRead"), QStringLiteral("InvoiceWrite")}},
                                                     {QStringLiteral("status"), QStringLiteral("Active")}},
                                         QJsonObject{{QStringLiteral("referenceNumber"), QStringLiteral("T2")},
                                                     {QStringLiteral("requestedPermissions"), QJsonArray()},
                                                     {QStringLiteral("status"), QStringLiteral("Zawieszony")}}}}};
    auto* t = dynamic_cast<TTokeny*>(wynikWpis(tkTokenMetadata_GET, tokeny)->Wyniki());
    ASSERT_TRUE(t);
    ASSERT_EQ(t->Pozycje.size(), 2u);
    auto* t1 = static_cast<TTokenInfo*>(t->Pozycje[0].get());
    auto* t2 = static_cast<TTokenInfo*>(t->Pozycje[1].get());
    EXPECT_EQ(t1->uprawnienia, QStringLiteral("InvoiceRead InvoiceWrite"));
    EXPECT_EQ(t1->OpisStatusu(), QStringLiteral("aktywny"));
    EXPECT_EQ(t2->uprawnienia, QString());
    EXPECT_EQ(t2->OpisStatusu(), QStringLiteral("(Zawieszony)"));
    TWynikPaczkiKSEF w;
    t->Podsumowanie(w);
    EXPECT_EQ(w.Tekst, QStringLiteral("2 tokeny"));

    // The type is compared with regard to case: "Authentication" reads as "login" but
    // "authentication" gives no description. A date that cannot be parsed becomes 0, the value for
    // no date, and does not fail the row.
    const QJsonObject certy{{QStringLiteral("certificates"),
                             QJsonArray{QJsonObject{{QStringLiteral("type"), QStringLiteral("Offline")}},
                                        QJsonObject{{QStringLiteral("type"), QStringLiteral("authentication")},
                                                    {QStringLiteral("validTo"), QStringLiteral("nie-data")}},
                                        QJsonObject{{QStringLiteral("type"), QStringLiteral("Authentication")}}}}};
    auto* c = dynamic_cast<TCertyfikaty*>(wynikWpis(tkCertQueryList, certy)->Wyniki());
    ASSERT_TRUE(c);
    ASSERT_EQ(c->Pozycje.size(), 3u);
    EXPECT_EQ(static_cast<TCertInfo*>(c->Pozycje[0].get())->OpisTypu(), QStringLiteral("offline"));
    EXPECT_EQ(static_cast<TCertInfo*>(c->Pozycje[1].get())->OpisTypu(), QString());
    EXPECT_EQ(static_cast<TCertInfo*>(c->Pozycje[1].get())->validTo, 0);
    EXPECT_EQ(static_cast<TCertInfo*>(c->Pozycje[2].get())->OpisTypu(), QStringLiteral("login"));

    // The end of the login has an offset, so its local value depends on the machine's zone. That
    // is why it is only compared as later than now, with days to spare.
    const QJsonObject loginy{{QStringLiteral("items"),
                              QJsonArray{QJsonObject{{QStringLiteral("referenceNumber"), kLoginRef},
                                                     {QStringLiteral("isCurrent"), true},
                                                     {QStringLiteral("isTokenRedeemed"), false},
                                                     {QStringLiteral("refreshTokenValidUntil"), QStringLiteral("2026-06-20T10:00:00+02:00")}}}}};
    auto* z = dynamic_cast<TZalogowania*>(wynikWpis(tkAuthListaAktywnych_GET, loginy)->Wyniki());
    ASSERT_TRUE(z);
    auto* z0 = static_cast<TZalogowanieInfo*>(z->Pozycje.at(0).get());
    EXPECT_TRUE(z0->isCurrent);
    EXPECT_FALSE(z0->isTokenRedeemed);
    // The answer does not say which environment it is from; the value is taken from the entry,
    // which wynikWpis() logs for DEMO.
    EXPECT_EQ(z0->Srodowisko, srDEMO);
    EXPECT_GT(z0->refreshTokenValidUntil, Now());

    // A failed call or an operation without a list gives none.
    EXPECT_EQ(wynikWpis(tkTokenMetadata_GET, tokeny, QString(), 400)->Wyniki(), nullptr);
    // The body is the one that gave two tokens above, so only the operation can be the reason for
    // the null.
    EXPECT_EQ(wynikWpis(tkLimitsAPI_GET, tokeny)->Wyniki(), nullptr);
}

TEST_F(KsefBase, TheNewestStorageMarkAndTheTableOfLastCalls)
{
    // Logs one metadata query. The party is found in the request's JSON and the dates in the
    // answer, so both have to be filled for the entry to count towards a party's mark.
    auto metadane = [](const QString& podmiot, const QStringList& daty) {
        QJsonArray f;
        for (const QString& d : daty)
            f << QJsonObject{{QStringLiteral("permanentStorageDate"), d}};
        TKSEFApiPars p;
        p.postReq = QStringLiteral("{\"subjectType\":\"%1\"}").arg(podmiot);
        TWymianaHTTP w;
        w.Wykonano = true;
        w.Status = 200;
        w.Body = QJsonDocument(QJsonObject{{QStringLiteral("invoices"), f}}).toJson();
        w.ContentType = QStringLiteral("application/json; charset=utf-8");
        BazaNawigacjiKSEF()->AddItem(
            TNawigacjaKSEF::CreateZWymiany(srPROD, p, nullptr, TStatusPolaczeniaProfiluKSEF(), w, tkInvoicesQueryMetadata));
        TNawigacjeKsef::UniewaznijDaty();
    };
    // The newest date stands in the middle and an empty one comes last, so taking the first or the
    // last element would fail.
    metadane(QStringLiteral("Subject2"), {QStringLiteral("2026-06-01T10:00:00"), QStringLiteral("2026-06-12T09:30:00"), QString()});
    metadane(QStringLiteral("Subject1"), {QStringLiteral("2026-06-14T09:30:00")});
    EXPECT_EQ(DateTimeToQDateTime(TNawigacjeKsef::NajnowszyWodowskaz(srPROD, tpSubject2)),
              QDateTime(QDate(2026, 6, 12), QTime(9, 30)));
    // The date of Subject1 is later than that of Subject2, so a mark kept for all parties together
    // would have shown up in the check before this one. A party or an environment without entries
    // gives 0.
    EXPECT_EQ(DateTimeToQDateTime(TNawigacjeKsef::NajnowszyWodowskaz(srPROD, tpSubject1)),
              QDateTime(QDate(2026, 6, 14), QTime(9, 30)));
    EXPECT_EQ(TNawigacjeKsef::NajnowszyWodowskaz(srPROD, tpSubject3), 0);
    EXPECT_EQ(TNawigacjeKsef::NajnowszyWodowskaz(srDEMO, tpSubject2), 0);

    // The table: the newest successful call per environment and operation.
    EXPECT_EQ(TNawigacjeKsef::DataOstatniej(srPROD, tkInvoicesQueryMetadata, QString()), Now());
    EXPECT_EQ(TNawigacjeKsef::DataOstatniej(srDEMO, tkTokenMetadata_GET, QString()), 0);
    platform::Clock::setFixed(QDateTime(QDate(2026, 6, 15), QTime(11, 0, 0)));
    wynikWpis(tkTokenMetadata_GET, QJsonObject(), QString(), 200);
    // Kept before the clock moves on. The call at twelve fails with 500 and must not replace the
    // successful one from eleven.
    const TDateTime jedenasta = Now();
    platform::Clock::setFixed(QDateTime(QDate(2026, 6, 15), QTime(12, 0, 0)));
    wynikWpis(tkTokenMetadata_GET, QJsonObject(), QString(), 500);
    EXPECT_EQ(TNawigacjeKsef::DataOstatniej(srDEMO, tkTokenMetadata_GET, QString()), jedenasta);
    // Eight days on nothing of it counts.
    platform::Clock::setFixed(QDateTime(QDate(2026, 6, 23), QTime(12, 0, 0)));
    // From 11:00 on 15 June to 12:00 on 23 June is eight days and an hour. The test shows that
    // this is beyond the limit but does not fix where the limit lies.
    EXPECT_EQ(TNawigacjeKsef::DataOstatniej(srDEMO, tkTokenMetadata_GET, QString()), 0);
    EXPECT_EQ(TNawigacjeKsef::NajnowszyWodowskaz(srPROD, tpSubject2), 0);
}

TEST_F(KsefBase, PackingStoresLongAnswersCompressedAndReadsThemBack)
{
    // The entry starts with an empty answer, and its stored text is then replaced directly, so the
    // long text enters the log without passing through the code that logs a call.
    TNawigacjaKSEF* n = wynikWpis(tkTokenMetadata_GET, QJsonObject());
    const QString dlugi = QString(3000, QLatin1Char('x'));
    n->SetString(5, dlugi);   // as an older build stored it: plain
    TNawigacjaKSEF* krotki = wynikWpis(tkTokenMetadata_GET, QJsonObject{{QStringLiteral("a"), 1}});
    // Kept for the comparison at the end: packing goes over the whole log, and a short answer has
    // to come out unchanged.
    const QString krotkiTekst = krotki->GetString(5);
    TNawigacjeKsef::Spakuj();
    EXPECT_TRUE(n->GetString(5).startsWith(QStringLiteral("wox@PK")));
    // 3000 equal characters shrink to very little, which makes 200 a fair bound here. It is not
    // one for ordinary answers.
    EXPECT_LT(n->GetString(5).size(), 200);
    // Readers go through ansiBODY(), which has to return the original text whether the field is
    // packed or plain; the raw field shows the packed form.
    EXPECT_EQ(n->ansiBODY(), dlugi);
    EXPECT_EQ(krotki->GetString(5), krotkiTekst);
}
