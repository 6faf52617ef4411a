// The production web-application window without its engine: captured answers of catalogued
// endpoints become download-log entries with their method and request and leave no file, every
// other answer is counted, a package lands unpacked in the inbox (a bad one only logged),
// downloads go where they belong, every browser event is a log line, the bars show session,
// context, identity, status and address, and the daily log keeps no token.
#include "KsefPeer.h"

#include "ZipBombs.h"
#include "core/WoxFiles.h"
#include "core/woxFolder.h"
#include "ksef/client/apNawigacje.h"
#include "ksef/client/ui/AplikacjaPodatnika.h"
#include "ui/woxLabel.h"

#include <QColor>
#include <QDir>
#include <QImage>
#include <QLabel>
#include <QProcess>
#include <functional>

using namespace ksefpeer;

// Points the API at a loopback address and registers the application's stores around each test, so
// Przechwyc takes the addresses built by api() as its own and the entry counts start from nothing.
class AplikacjaPodatnikaOkno : public KsefBase {
protected:
    void SetUp() override
    {
        KsefBase::SetUp();
        T_Api::UstawAdresy(QStringLiteral("https://127.0.0.1:8443"), QStringLiteral("127.0.0.2"));
        ZarejestrujNawigacjeAP();
        ZarejestrujDaneAplikacjiPodatnika();
    }
    void TearDown() override
    {
        // The store goes before the base teardown. Tests here assert exact counts and item
        // positions, so entries left from a previous test would break them.
        delete BazaX1WgNumeru(BazaNawigacjiAPNumer);
        // The addresses are set through T_Api and not through the window, so the loopback ones
        // would stay in force for later tests if they weren't replaced here.
        T_Api::UstawAdresy(QString(), QString());
        KsefBase::TearDown();
    }
    static QString api(const QString& sciezka) { return QStringLiteral("https://127.0.0.1:8443/webs/api/v2") + sciezka; }
    // A GET answer of the application with its body.
    static TOdpowiedzAP odp(const QString& adres, const QByteArray& tresc, const QString& metoda = QStringLiteral("GET"),
                            const QString& zapytanie = QString())
    {
        TOdpowiedzAP o;
        o.Metoda = metoda;
        o.Adres = adres;
        o.Status = 200;
        // The type says JSON even when a test passes a zip or a UPO document, so the handling
        // those tests expect can't come from this value alone.
        o.TypTresci = QStringLiteral("application/json");
        o.Zapytanie = zapytanie;
        o.Tresc = tresc;
        return o;
    }
    // A KSeF number that holds together: NIP, date and twelve hexadecimal digits, then the
    // checksum of all that text. The checksum is computed by the program's own TNumerKSEF, so a
    // change of kNIP or of the date here needs no new checksum by hand.
    static QString ksef()
    {
        const QString b = kNIP + QStringLiteral("-20260610-0123456789AB");
        return b + QLatin1Char('-') + TNumerKSEF::SumaKontrolna(b);
    }
};

// Four answers go in: two catalogued ones, an unknown path and a foreign host with a known path.
// Przechwyc returns true for those that become entries, yet all four are counted, hence 4
// resources against 2 entries.
TEST_F(AplikacjaPodatnikaOkno, CapturedAnswersBecomeEntriesWithoutFilesOrSecrets)
{
    TeAplikacjaPodatnika okno;
    // The secrets share the prefix TAJNY, also in the unknown answer below, so one search of the
    // log and of the store's file covers all three.
    const QByteArray token = "{\"accessToken\":\"TAJNY-token-1\",\"refreshToken\":\"TAJNY-token-2\"}";
    EXPECT_TRUE(okno.Przechwyc(odp(api(QStringLiteral("/auth/token/redeem")), token)));
    EXPECT_TRUE(okno.Przechwyc(odp(api(QStringLiteral("/tokens")), "{\"tokens\":[]}")));
    EXPECT_FALSE(okno.Przechwyc(odp(api(QStringLiteral("/nieznany")), "{\"x\":\"TAJNY-inny\"}")));
    EXPECT_FALSE(okno.Przechwyc(odp(QStringLiteral("https://obcy.example/webs/api/v2/tokens"), "{}")));
    EXPECT_EQ(okno.LicznikZasobow, 4);

    TBazaX1* b = BazaNawigacjiAP();
    ASSERT_EQ(b->Count(), 2);
    auto* redeem = dynamic_cast<TNawigacjaAP*>(b->GetItem(0));
    ASSERT_TRUE(redeem);
    EXPECT_EQ(redeem->ApiType(), int(akAuthTokenRedeem));
    // The answer with the tokens keeps its length but not its text, so the entry still shows how
    // much came back.
    EXPECT_TRUE(redeem->Odpowiedz().isEmpty());
    EXPECT_EQ(redeem->BodyLength(), token.size());
    EXPECT_TRUE(QFileInfo(redeem->FilePath()).fileName().startsWith(QStringLiteral("001; "))) << redeem->FilePath().toStdString();
    EXPECT_FALSE(QFileInfo::exists(redeem->FilePath())) << "the saved answer goes once its entry exists";
    EXPECT_EQ(redeem->SesjaId().size(), 21);
    // nothing saved is left in the capture folder but the daily log
    const QStringList zostalo = QDir(TWoxFolder::GetPath(9)).entryList(QDir::Files);
    EXPECT_EQ(zostalo, QStringList{QFileInfo(TeAplikacjaPodatnika::PlikLogu()).fileName()});

    QFile log(TeAplikacjaPodatnika::PlikLogu());
    ASSERT_TRUE(log.open(QIODevice::ReadOnly));
    const QByteArray tresc = log.readAll();
    EXPECT_FALSE(tresc.contains("TAJNY")) << tresc.constData();
    // Without a text that must be there, the search for secrets above would pass on an empty log
    // as well.
    EXPECT_TRUE(tresc.contains("/webs/api/v2/tokens"));
    QFile baza(b->Plik());
    ASSERT_TRUE(baza.open(QIODevice::ReadOnly));
    EXPECT_FALSE(baza.readAll().contains("TAJNY"));
}

TEST_F(AplikacjaPodatnikaOkno, APackageIsUnpackedIntoTheInboxAndABadOneOnlyLogged)
{
    const QString zip = testenv::makeDir(QStringLiteral("zip")) + QStringLiteral("/p.zip");
    ASSERT_TRUE(zipbomb::write(zip, {zipbomb::Entry{ksef().toUtf8() + ".xml", 0, -1, false, QByteArray("<Faktura/>")}}));
    QFile z(zip);
    ASSERT_TRUE(z.open(QIODevice::ReadOnly));
    TeAplikacjaPodatnika okno;
    okno.Przechwyc(odp(api(QStringLiteral("/invoices/zip-xmls")), z.readAll()));
    const QString inbox = TWoxFolder::GetPath(40);
    EXPECT_TRUE(QFileInfo::exists(inbox + ksef() + QStringLiteral(".xml")));
    auto& msg = ScriptedMessages::instance();
    // Looks through everything shown since the test began, by the beginning of the text. The
    // messages are not cleared between the two packages, which is why the second one needs the
    // count taken below.
    const auto powiedziano = [&msg](const QString& poczatek) {
        for (const auto& m : msg.shown)
            if (m.text.startsWith(poczatek))
                return true;
        return false;
    };
    EXPECT_TRUE(powiedziano(QStringLiteral("Rozpakowałem pobraną paczkę.")));
    EXPECT_FALSE(powiedziano(QStringLiteral("Nie rozpakowałem")));
    EXPECT_EQ(BazaNawigacjiAP()->Count(), 1);

    const QString zly = testenv::makeDir(QStringLiteral("zly")) + QStringLiteral("/z.zip");
    ASSERT_TRUE(zipbomb::write(zly, {zipbomb::Entry{"../uciekinier.xml", 0, -1, false, QByteArray("x")}}));
    QFile zz(zly);
    ASSERT_TRUE(zz.open(QIODevice::ReadOnly));
    // The first package has already shown "Rozpakowałem pobraną paczkę.", which contains "paczk".
    // Starting the loop at this count leaves it out; otherwise the check would fail on the earlier
    // message.
    const int pokazanych = int(msg.shown.size());
    okno.Przechwyc(odp(api(QStringLiteral("/invoices/zip-xmls")), zz.readAll()));
    // no box for a package that stays packed: the log says so, the entry is still made
    for (int i = pokazanych; i < int(msg.shown.size()); ++i)
        EXPECT_FALSE(msg.shown[size_t(i)].text.contains(QStringLiteral("paczk"))) << msg.shown[size_t(i)].text.toStdString();
    EXPECT_TRUE(LoadTextFile(TeAplikacjaPodatnika::PlikLogu()).contains(QStringLiteral("nie rozpakowałem paczki:")));
    EXPECT_FALSE(QFileInfo::exists(QFileInfo(inbox).dir().absolutePath() + QStringLiteral("/uciekinier.xml")));
    // The refused package still adds its entry, from 1 to 2, so the download log shows that it
    // arrived.
    EXPECT_EQ(BazaNawigacjiAP()->Count(), 2);
}

// CelPobrania takes the inbox and the time as arguments, so the naming rules are checked with a
// made-up folder and a fixed moment; the window is then tried with its real inbox.
TEST_F(AplikacjaPodatnikaOkno, DownloadsGoToTheInboxUnderSafeNames)
{
    const QString inbox = QStringLiteral("/skrzynka/");
    const TDateTime teraz = EncodeDateTime(2026, 6, 15, 10, 11, 12);
    // The path proposed by the browser, the path expected and whether the download becomes an
    // entry. A zip is named by the time, 10:11:12 on 15 June 2026 giving
    // paczka-20260615-101112.zip. An XML named by a KSeF number loses the " (2)" of a repeated
    // download and its directory part, and goes to the inbox. A PDF and an unrelated text file
    // stay where they are, but the PDF makes an entry.
    const struct {
        QString proponowana;
        QString cel;
        bool wpis;
    } przypadki[] = {
        {QStringLiteral("/pobrane/pack.zip"), inbox + QStringLiteral("paczka-20260615-101112.zip"), false},
        {QStringLiteral("/pobrane/") + ksef() + QStringLiteral(" (2).xml"), inbox + ksef() + QStringLiteral(".xml"), true},
        {QStringLiteral("/pobrane/../") + ksef() + QStringLiteral(".xml"), inbox + ksef() + QStringLiteral(".xml"), true},
        {QStringLiteral("/pobrane/faktura.pdf"), QStringLiteral("/pobrane/faktura.pdf"), true},
        {QStringLiteral("/pobrane/inne.txt"), QStringLiteral("/pobrane/inne.txt"), false},
    };
    for (const auto& c : przypadki) {
        const TCelPobrania cel = CelPobrania(c.proponowana, inbox, teraz);
        EXPECT_EQ(cel.Sciezka, c.cel) << c.proponowana.toStdString();
        EXPECT_EQ(cel.Wpis, c.wpis) << c.proponowana.toStdString();
    }
    // the window: a PDF keeps its path and makes an entry, a pack makes none
    TeAplikacjaPodatnika okno;
    TPobieranieAP f;
    f.Uri = QStringLiteral("blob:https://127.0.0.1:8443/abc");
    EXPECT_EQ(okno.Pobieranie(folder + QStringLiteral("faktura.pdf"), f), folder + QStringLiteral("faktura.pdf"));
    EXPECT_EQ(BazaNawigacjiAP()->Count(), 1);
    // The window takes the current time for the name, so the test compares the path up to that
    // point.
    EXPECT_TRUE(okno.Pobieranie(folder + QStringLiteral("pack.zip"), f).startsWith(TWoxFolder::GetPath(40) + QStringLiteral("paczka-")));
    EXPECT_EQ(BazaNawigacjiAP()->Count(), 1);
}

// Follows one session's UPO from the intercepted answer into the entry and back out to a file,
// where xmllint checks it against the schema. The checks of the entry come first, so they run even
// where xmllint is absent.
TEST_F(AplikacjaPodatnikaOkno, AUpoAnswerKeptInItsEntryValidatesAgainstTheUpoSchema)
{
    QFile wzor(QStringLiteral(WOX_TEST_REFERENCE "/ksef-api/upo-samples/kontekst-nip/upo-sesja-kontekst-id-nip.xml"));
    ASSERT_TRUE(wzor.open(QIODevice::ReadOnly));
    // the official example comes from the test environment; production names its receiver
    // with the schema's fixed value
    QByteArray upo = wzor.readAll();
    upo.replace(QStringLiteral("Ministerstwo Finansów - środowisko testowe (TE)").toUtf8(), QStringLiteral("Ministerstwo Finansów").toUtf8());
    TeAplikacjaPodatnika okno;
    const QString ref = QStringLiteral("20260615-SO-2D3BF8B000-BFA0ED2E71-87");
    EXPECT_TRUE(okno.Przechwyc(odp(api(QStringLiteral("/sessions/") + ref + QStringLiteral("/upo-xml")), upo)));
    ASSERT_EQ(BazaNawigacjiAP()->Count(), 1);
    auto* wpis = dynamic_cast<TNawigacjaAP*>(BazaNawigacjiAP()->GetItem(0));
    ASSERT_TRUE(wpis);
    EXPECT_EQ(wpis->ApiType(), int(akUpoSesji));
    EXPECT_TRUE(wpis->ZawieraXML());
    EXPECT_TRUE(QFileInfo(wpis->FilePath()).fileName().contains(ref));
    const QString kopia = folder + QStringLiteral("upo-z-wpisu.xml");
    QFile k(kopia);
    ASSERT_TRUE(k.open(QIODevice::WriteOnly));
    k.write(wpis->Odpowiedz().toUtf8());
    // Closed before xmllint starts, so the buffered bytes have been written when it reads the
    // copy.
    k.close();
    EXPECT_EQ(wpis->Odpowiedz().toUtf8(), upo) << "the entry keeps the answer whole";
    QProcess xmllint;
    xmllint.start(QStringLiteral("xmllint"),
                  {QStringLiteral("--noout"), QStringLiteral("--schema"), QStringLiteral(WOX_SOURCE_DIR "/data/schemas/ksef-api/upo/upo-v4-3.xsd"), kopia});
    if (!xmllint.waitForStarted())
        GTEST_SKIP() << "xmllint is not installed";
    ASSERT_TRUE(xmllint.waitForFinished(30000));
    EXPECT_EQ(xmllint.exitCode(), 0) << xmllint.readAllStandardError().constData();
}

// A page that loads fifty resources and one catalogued answer: fifty lines, two for the
// catalogued request (its address, its body) and one when its answer is saved; one entry, which
// keeps the method and the request. A login request is logged by its size only.
TEST_F(AplikacjaPodatnikaOkno, EveryAnswerIsCountedAndTheRequestKeptWithItsMethod)
{
    TeAplikacjaPodatnika okno;
    // Reads the log file anew at each call, so lines written since the last call are seen. Lines
    // end with CRLF, and the empty piece after the last one is dropped, so the size is the number
    // of lines.
    const auto liniiLogu = [] { return LoadTextFile(TeAplikacjaPodatnika::PlikLogu()).split(QStringLiteral("\r\n"), Qt::SkipEmptyParts); };
    for (int i = 0; i < 50; ++i)
        okno.Zasob(QStringLiteral("https://127.0.0.1:8443/web/assets/obraz%1.png?v=7").arg(i), 200, 1000, QStringLiteral("img"));
    EXPECT_EQ(okno.LicznikZasobow, 50);
    EXPECT_EQ(okno.RazemBajtow, 50000);
    // Exactly fifty also shows that creating the window writes no line of its own, which the line
    // indexes below rely on.
    ASSERT_EQ(liniiLogu().size(), 50);
    EXPECT_TRUE(liniiLogu().at(0).contains(QStringLiteral("\thttps://127.0.0.1:8443/web/assets/obraz0.png 200 (img) ")))
        << liniiLogu().at(0).toStdString();
    EXPECT_TRUE(liniiLogu().at(0).endsWith(QStringLiteral("kB"))) << liniiLogu().at(0).toStdString();

    const QString zapytanie = QStringLiteral(R"({"subjectType":"Subject2","dateRange":{"dateType":"Issue","from":"2026-06-01"}})");
    const QByteArray odpowiedz = R"({"hasMore":false,"invoices":[]})";
    // The endpoint is recognised with its paging parameters attached; the log then shows the
    // address without them.
    EXPECT_TRUE(okno.Przechwyc(odp(api(QStringLiteral("/invoices/query/metadata?pageOffset=0&pageSize=10")), odpowiedz,
                                   QStringLiteral("POST"), zapytanie)));
    EXPECT_EQ(okno.LicznikZasobow, 51);
    const QStringList linie = liniiLogu();
    // 50 lines from the images and 3 from the query. Index 50 is the request line, which bears the
    // running number 51, index 51 the request's body and index 52 the saved answer.
    ASSERT_EQ(linie.size(), 53);
    EXPECT_TRUE(linie[50].contains(QStringLiteral("\t51 POST https://127.0.0.1:8443/webs/api/v2/invoices/query/metadata 200"))) << linie[50].toStdString();
    EXPECT_TRUE(linie[50].contains(QStringLiteral(".json (JSON)"))) << linie[50].toStdString();
    EXPECT_TRUE(linie[51].endsWith(zapytanie)) << linie[51].toStdString();
    ASSERT_EQ(BazaNawigacjiAP()->Count(), 1);
    auto* wpis = dynamic_cast<TNawigacjaAP*>(BazaNawigacjiAP()->GetItem(0));
    ASSERT_TRUE(wpis);
    EXPECT_EQ(wpis->reqMethod(), QStringLiteral("POST"));
    EXPECT_EQ(wpis->reqContent(), zapytanie);
    EXPECT_EQ(okno.BiezaceApi->Typ(), int(akInvoicesMetadata));
    EXPECT_EQ(okno.RodzajTresci, mimeJSON);

    // a login request: its method kept, its body neither in the log nor in the entry
    EXPECT_TRUE(okno.Przechwyc(odp(api(QStringLiteral("/auth/token/redeem")), "{}", QStringLiteral("POST"),
                                   QStringLiteral(R"({"password":"TAJNE-haslo"})"))));
    const QString log = liniiLogu().join(u'\n');
    EXPECT_FALSE(log.contains(QStringLiteral("TAJNE"))) << log.toStdString();
    // 26 is the length of {"password":"TAJNE-haslo"}: 12 characters up to the colon, 13 for the
    // quoted value and 1 for the closing brace.
    EXPECT_TRUE(log.contains(QStringLiteral("(zapytanie: 26 znaków)"))) << log.toStdString();
    auto* login = dynamic_cast<TNawigacjaAP*>(BazaNawigacjiAP()->GetItem(1));
    ASSERT_TRUE(login);
    EXPECT_EQ(login->reqMethod(), QStringLiteral("POST"));
    EXPECT_TRUE(login->reqContent().isEmpty());
    EXPECT_EQ(login->reqContentLen(), 26);
}

// Each browser event is one line of the daily log, with the values the window watches.
TEST_F(AplikacjaPodatnikaOkno, BrowserEventsAreLogged)
{
    TeAplikacjaPodatnika okno;
    // The fields set here leave their words in the first expected line: Id gives 7, UserInitiated
    // "ręczna", Redirect "przekierowanie" and Kind 2 "nowy dokument".
    TwoxEdge::TNawigacja n;
    n.Id = 7;
    n.Kind = 2;
    n.UserInitiated = true;
    n.Redirect = true;
    TwoxEdgeDialogSkryptu dialog;
    dialog.Adres = QUrl(QStringLiteral("https://127.0.0.1:8443/web/"));
    dialog.Tresc = QStringLiteral("Czy na pewno?");
    dialog.Wynik = QStringLiteral("tak");
    dialog.Zgoda = true;
    TwoxEdgeBladCertyfikatu cert;
    cert.Opis = QStringLiteral("Certyfikat jest przeterminowany.");
    // The address carries a secret in its query, like those of the navigation and of the frame;
    // the logged text must stop at the path.
    cert.Adres = QUrl(QStringLiteral("https://127.0.0.1:8443/web/?kod=TAJNY"));
    cert.Nazwa = QStringLiteral("ap.example");
    cert.NumerSeryjny = QStringLiteral("0a:1b");
    cert.Podmiot = QStringLiteral("CN=ap.example");
    cert.WaznyOd = QDateTime(QDate(2025, 1, 5), QTime(12, 0));
    cert.WaznyDo = QDateTime(QDate(2026, 1, 5), QTime(12, 0));
    struct Przypadek {
        const char* nazwa;
        std::function<void()> zdarzenie;
        QString linia;
    };
    // The order counts. The cases share one window, and the last one expects the address
    // /web/start in its line, which the navigation of the first case left there. The lambdas refer
    // to the locals above and run in the loop below.
    const Przypadek przypadki[] = {
        {"nawigacja", [&] { okno.edgeNavigationStarting(QUrl(QStringLiteral("https://127.0.0.1:8443/web/start?code=TAJNY")), n); },
         QStringLiteral("nawigacja 7 do: https://127.0.0.1:8443/web/start 0 ręczna przekierowanie nowy dokument")},
        {"zakończona", [&] { okno.edgeNavigationCompleted(200); }, QStringLiteral("nawigacja 0 zakończona: 0 ms status: 200")},
        {"ramka", [&] { okno.edgeFrameNavigationStarting(QUrl(QStringLiteral("https://127.0.0.1:8443/ramka?x=TAJNY"))); },
         QStringLiteral("nawigacja w ramce: https://127.0.0.1:8443/ramka")},
        {"uprawnienia", [&] { okno.edgePermissionRequested(QUrl(QStringLiteral("https://127.0.0.1:8443")), 4); },
         QStringLiteral("uprawnienia dla https://127.0.0.1:8443 powiadomienia domyślnie")},
        {"dialog", [&] { okno.edgeScriptDialogOpening(dialog); },
         QStringLiteral("komunikat skryptu https://127.0.0.1:8443/web/ Czy na pewno? wynik: tak zgoda")},
        {"certyfikat", [&] { okno.edgeServerCertificateError(cert); },
         QStringLiteral("nieprawidłowy certyfikat Certyfikat jest przeterminowany. https://127.0.0.1:8443/web/ ap.example 0a:1b "
                        "CN=ap.example 5-01-2025 5-01-2026")},
        {"zmiana treści", [&] { okno.edgeSourceChanged(true); }, QStringLiteral("zmiana treści strony nowy dokument")},
        {"wyjątek", [&] { okno.edgeException(Exception(QStringLiteral("Coś poszło źle"))); },
         QStringLiteral("Exception Coś poszło źle https://127.0.0.1:8443/web/start")},
    };
    for (const Przypadek& p : przypadki) {
        SCOPED_TRACE(p.nazwa);
        p.zdarzenie();
        const QStringList linie = LoadTextFile(TeAplikacjaPodatnika::PlikLogu()).split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
        ASSERT_FALSE(linie.isEmpty());
        // The text before the first tab is cut off, as it isn't part of the expected line; the
        // rest must match exactly.
        EXPECT_EQ(linie.last().section(u'\t', 1), p.linia);
        EXPECT_FALSE(linie.last().contains(QStringLiteral("TAJNY")));
    }
    // a logout address is said once per navigation start
    auto& msg = ScriptedMessages::instance();
    // Drops whatever the events above have shown, so the count of 1 belongs to the logout
    // navigation.
    msg.clear();
    okno.edgeNavigationStarting(QUrl(QStringLiteral("https://127.0.0.1:8443/web/Logout")), n);
    ASSERT_EQ(msg.shown.size(), 1u);
    EXPECT_EQ(msg.shown[0].text, QStringLiteral("Wylogowano z Aplikacji Podatnika."));
}

// The bars: the top one the time, the session, its context, the logged-in identity and the
// endpoint; the bottom one the last event, the browser's status text, its address, the time,
// the session and the traffic.
TEST_F(AplikacjaPodatnikaOkno, TheBarsShowSessionContextIdentityStatusAndAddress)
{
    TeAplikacjaPodatnika okno;
    okno.PokazInfo();
    EXPECT_TRUE(okno.sbInfo->text().contains(QStringLiteral("brak sesji\nbrak kontekstu\nniezalogowany"))) << okno.sbInfo->text().toStdString();

    TwoxEdge::TNawigacja n;
    okno.edgeNavigationStarting(QUrl(QStringLiteral("https://127.0.0.1:8443/web/faktury?strona=2")), n);
    okno.edgeStatusBarTextChanged(QStringLiteral("https://127.0.0.1:8443/web/pomoc"));
    const QString dol = okno.sb->text();
    for (const QString& t : {QStringLiteral("nawigacja"), QStringLiteral("https://127.0.0.1:8443/web/pomoc"),
                             QStringLiteral("https://127.0.0.1:8443/web/faktury"), okno.Sesja->Id, QStringLiteral("(0)")})
        EXPECT_TRUE(dol.contains(t)) << t.toStdString() << " in " << dol.toStdString();
    EXPECT_FALSE(dol.contains(QStringLiteral("strona=2")));

    // The login data is filled in by hand in place of a real login, and PokazInfo is called
    // afterwards to rebuild the text from it.
    okno.Sesja->KontekstSesji = {QStringLiteral("Nip"), QStringLiteral("5261040828")};
    okno.Sesja->Logowanie = {QStringLiteral("Pesel"), QStringLiteral("80010112345")};
    okno.Sesja->DaneLogowania.Podmiot = QStringLiteral("Hurtownia");
    okno.Sesja->Zalogowany.Imie = QStringLiteral("Jan");
    okno.Sesja->Zalogowany.Nazwisko = QStringLiteral("Kowalski");
    okno.PokazInfo();
    const QStringList gora = okno.sbInfo->text().split(u'\n');
    ASSERT_GE(gora.size(), 4);
    EXPECT_TRUE(gora[1].startsWith(QStringLiteral("Sesja: ") + okno.Sesja->Id)) << gora[1].toStdString();
    EXPECT_EQ(gora[2], QStringLiteral("Kontekst: 5261040828 (Nip) · Logowanie: 80010112345 (Pesel)"));
    EXPECT_EQ(gora[3], QStringLiteral("Podmiot: Hurtownia Zalogowany: Jan Kowalski"));
}

// What a person sees of the bars: a red line under the top bar, a pink button on it, as their
// names say (not the same digits read the other way round: blue and lavender).
TEST_F(AplikacjaPodatnikaOkno, TheBarsShowTheColoursTheyAreNamedFor)
{
    TeAplikacjaPodatnika okno;
    auto* gora = okno.findChild<QWidget*>(QStringLiteral("sbInfoPasek"));
    ASSERT_NE(gora, nullptr);
    // Sized by hand, as the window isn't shown on screen here. The line is then looked for in the
    // last pixel row, in the middle of the width.
    gora->resize(600, 40);
    const QImage pasek = gora->grab().toImage();
    const QColor linia = pasek.pixelColor(pasek.width() / 2, pasek.height() - 1);
    // Limits rather than an exact colour, so the shade may change. With red and blue swapped both
    // comparisons fail.
    EXPECT_GT(linia.red(), 180) << linia.name().toStdString();
    EXPECT_LT(linia.blue(), 80) << linia.name().toStdString();
    const QImage przycisk = okno.bAplikacja->grab().toImage();
    // Five pixels from the right edge, where the background is expected; a caption reaching that
    // far would change the result.
    const QColor tlo = przycisk.pixelColor(przycisk.width() - 5, przycisk.height() / 2);
    // Read the other way round the digits would give #e0d9ff.
    EXPECT_EQ(tlo.name(), QStringLiteral("#ffd9e0"));

    // the launcher's two buttons: pink for production, light blue for the demonstration
    TeKSEF_AplikacjaPodatnika start;
    for (const auto& [nazwa, kolor] : {std::pair{"bUruchomAP_PROD", "#ffd9e0"}, std::pair{"bUruchomAP_DEMO", "#c5e6fe"}}) {
        auto* b = start.findChild<TWoxLabel*>(QString::fromLatin1(nazwa));
        ASSERT_NE(b, nullptr) << nazwa;
        b->resize(320, 72);
        const QImage obraz = b->grab().toImage();
        EXPECT_EQ(obraz.pixelColor(obraz.width() - 20, obraz.height() / 2).name(), QString::fromLatin1(kolor)) << nazwa;
    }
}
