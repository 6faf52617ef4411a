// The web application's download log as the program runs it, offscreen through its own start:
// a captured metadata answer is read by the exchange's class, so the packages list shows its
// net, VAT and gross sums; the log's picker shows a chosen answer as text from a file of this
// user's own and asks for a choice.
#include "GlowneOknoWTescie.h"
#include "ProgramWTescie.h"
#include "ScriptedMessages.h"
#include "../mail/MailFixtures.h"

#include "core/woxKwoty.h"
#include "ksef/client/apNawigacje.h"
#include "ksef/client/ksefApi.h"
#include "ksef/client/ui/AplikacjaPodatnika.h"
#include "ksef/client/ui/NawigacjaAP_Wybierz.h"
#include "ksef/client/ui/NawigacjeAP.h"
#include "ui/web/woxEdge.h"
#include "ksef/exchange/daneKsefMetadaneFaktur.h"
#include "shell/ui/woxRejestrOkien.h"
#include "store/woxBazaX1.h"
#include "ui/woxGrid.h"
#include "ui/woxHandlers.h"

#include <QAction>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QSslCertificate>
#include <QSslKey>
#include <QSslSocket>
#include <QTcpServer>
#include <QWebEngineCertificateError>
#include <QWebEnginePage>
#include <QWebEngineView>
#include <QListWidget>
#include <QMenu>
#include <QTabBar>
#include <gtest/gtest.h>
#include <algorithm>
#include <functional>
#include <memory>
#include <utility>

namespace {

// An HTTPS peer on 127.0.0.1 with a certificate of the test's own CA: the web application's
// page, which asks two catalogued endpoints a moment after it loads (as the real one does once
// it has started), and their answers. The page sets a cookie the program must not log.
class AplikacjaHttps : public QTcpServer {
public:
    AplikacjaHttps(const QString& cert, const QString& klucz)
    {
        QFile c(cert), k(klucz);
        if (c.open(QIODevice::ReadOnly))
            cert_ = QSslCertificate(c.readAll());
        if (k.open(QIODevice::ReadOnly))
            klucz_ = QSslKey(k.readAll(), QSsl::Rsa);
    }
    QStringList zadania;

protected:
    void incomingConnection(qintptr deskryptor) override
    {
        auto* s = new QSslSocket(this);
        if (!s->setSocketDescriptor(deskryptor)) {
            delete s;
            return;
        }
        s->setLocalCertificate(cert_);
        s->setPrivateKey(klucz_);
        auto bufor = std::make_shared<QByteArray>();
        connect(s, &QSslSocket::readyRead, s, [this, s, bufor] {
            *bufor += s->readAll();
            if (!bufor->contains("\r\n\r\n"))
                return;
            const QList<QByteArray> linia = bufor->left(bufor->indexOf('\r')).split(' ');
            bufor->clear();
            const QByteArray sciezka = linia.value(1);
            zadania << QString::fromLatin1(sciezka);
            QByteArray typ = "application/json", tresc, dodatkowe;
            if (sciezka.startsWith("/web/")) {
                typ = "text/html; charset=utf-8";
                dodatkowe = "Set-Cookie: sesja=TAJNE-CIASTKO; Secure\r\n";
                tresc = "<html><head><title>AP</title></head><body>Aplikacja<script>"
                        "setTimeout(function(){"
                        "fetch('/webs/api/v2/tokens').then(function(r){return r.text();})"
                        ".then(function(){var x=new XMLHttpRequest();"
                        "x.open('POST','/webs/api/v2/invoices/query/metadata?pageOffset=0&pageSize=10&sortOrder=Desc');"
                        "x.setRequestHeader('Content-Type','application/json');"
                        "x.onload=function(){document.title='gotowe';};"
                        "x.send('{\"subjectType\":\"Subject1\"}');});"
                        "},1500);</script></body></html>";
            } else if (sciezka.startsWith("/webs/api/v2/tokens")) {
                tresc = R"({"tokens":[{"referenceNumber":"TAJNY-TOKEN-1"}]})";
            } else if (sciezka.startsWith("/webs/api/v2/invoices/query/metadata")) {
                tresc = R"({"hasMore":false,"invoices":[{"ksefNumber":"K1","seller":{"nip":"5260250274"},)"
                        R"("netAmount":100.00,"vatAmount":23.00,"grossAmount":123.00}]})";
            } else {
                s->write("HTTP/1.1 404 Not Found\r\nContent-Length: 0\r\nConnection: close\r\n\r\n");
                s->disconnectFromHost();
                return;
            }
            s->write("HTTP/1.1 200 OK\r\nContent-Type: " + typ + "\r\n" + dodatkowe + "Cache-Control: no-store\r\nConnection: close\r\n"
                     "Content-Length: " + QByteArray::number(tresc.size()) + "\r\n\r\n" + tresc);
            s->disconnectFromHost();
        });
        connect(s, &QSslSocket::disconnected, s, &QObject::deleteLater);
        s->startServerEncryption();
    }

private:
    QSslCertificate cert_;
    QSslKey klucz_;
};

class PaczkiAPPoStarcie : public GlowneOknoNaNowejTozsamosci {
protected:
    PaczkiAPPoStarcie() : GlowneOknoNaNowejTozsamosci(QStringLiteral("Paczki AP"), QStringLiteral("Łódzka Hurtownia sp. z o.o.")) {}
    void SetUp() override
    {
        GlowneOknoNaNowejTozsamosci::SetUp();
        T_Api::UstawAdresy(QStringLiteral("https://127.0.0.1:8443"), QStringLiteral("127.0.0.2"));
    }
    void TearDown() override
    {
        T_Api::UstawAdresy(QString(), QString());
        GlowneOknoNaNowejTozsamosci::TearDown();
    }
    // The deletion of a download-log entry is confirmed.
    bool odpowiedz(const QString& tresc) override { return tresc.contains(QStringLiteral("Czy jesteś pewien")); }
    // Captures answers as the production window does; the entries go to the download log.
    static void przechwyc(const QString& sciezka, const QByteArray& tresc)
    {
        TeAplikacjaPodatnika ap;
        TOdpowiedzAP o;
        o.Adres = QStringLiteral("https://127.0.0.1:8443/webs/api/v2") + sciezka;
        o.Status = 200;
        o.TypTresci = QStringLiteral("application/json");
        o.Tresc = tresc;
        ASSERT_TRUE(ap.Przechwyc(o));
    }
};

TEST_F(PaczkiAPPoStarcie, MetadaneZAplikacjiMajaSumyWLiscieZakladki)
{
    przechwyc(QStringLiteral("/invoices/query/metadata?pageOffset=0&pageSize=10&sortOrder=Desc"),
              R"({"hasMore":false,"invoices":[)"
              R"({"ksefNumber":"A","seller":{"nip":"5260250274"},"netAmount":1000.00,"vatAmount":230.00,"grossAmount":1230.00},)"
              R"({"ksefNumber":"B","seller":{"nip":"5260250274"},"netAmount":200.50,"vatAmount":46.12,"grossAmount":246.62}]})");
    przechwyc(QStringLiteral("/tokens"), R"({"tokens":[]})");
    ASSERT_EQ(BazaNawigacjiAP()->Count(), 2);
    auto* wpis = dynamic_cast<TNawigacjaAP*>(BazaNawigacjiAP()->GetItem(0));
    ASSERT_NE(wpis, nullptr);
    EXPECT_NE(dynamic_cast<const TMetadaneFaktur*>(wpis->Dane()), nullptr);

    TePaczkiKSEF lista;
    lista.show();
    QCoreApplication::processEvents();
    ASSERT_EQ(lista.sg->DataRowCount(), 2);
    const auto komorka = [&lista](int w, int k) { return lista.sg->GetCellText(k, lista.sg->FixedRows() + w, true); };
    EXPECT_TRUE(komorka(0, 10).contains(QStringLiteral("2 faktury"))) << komorka(0, 10).toStdString();
    EXPECT_EQ(komorka(0, 11), MoneyText(false, Currency::fromUnits(12005000)));
    EXPECT_EQ(komorka(0, 12), MoneyText(false, Currency::fromUnits(2761200)));
    EXPECT_EQ(komorka(0, 13), MoneyText(false, Currency::fromUnits(14766200)));
    // an exchange without invoices has no sums to show
    for (int k : {11, 12, 13})
        EXPECT_TRUE(komorka(1, k).isEmpty()) << k;
    lista.tc->setCurrentIndex(1);   // "metadane"
    EXPECT_EQ(lista.sg->DataRowCount(), 1);
    // the list is the program's grid with the window's menu; "Usuń" marks the entry deleted
    EXPECT_EQ(lista.sg->PopupMenu, lista.pm);
    lista.sg->SelectObject(lista.Lista.at(0));
    TNawigacjaAP* usuwany = lista.Lista.at(0);
    // the commands follow the chosen row (its shortcuts too), not only an opened menu
    ASSERT_TRUE(usuwany->FilePath().endsWith(QStringLiteral(".json"))) << usuwany->FilePath().toStdString();
    for (const auto& [polecenie, czynne] : {std::pair{lista.miPlikJSON, true}, {lista.miNavPokaz, true}, {lista.Usu1, true},
                                            {lista.miPlikXML, false}, {lista.miPlikPDF, false}, {lista.miPlikZIP, false}})
        EXPECT_EQ(polecenie->isEnabled(), czynne) << polecenie->text().toStdString();
    ScriptedMessages::instance().answer({true});
    lista.Usu1Click();
    EXPECT_TRUE(usuwany->GetUsuniety());
    EXPECT_TRUE(lista.Lista.empty());
    EXPECT_EQ(lista.sg->GetObject(lista.sg->FixedRows()), nullptr) << "the grid's one empty row holds no entry";
    for (QAction* polecenie : {lista.miPlikJSON, lista.miNavPokaz, lista.Usu1})
        EXPECT_FALSE(polecenie->isEnabled()) << polecenie->text().toStdString() << " with no entry chosen";
}

TEST_F(PaczkiAPPoStarcie, WyborNawigacjiPokazujeOdpowiedzJakoTekstIWymagaWyboru)
{
    EXPECT_TRUE(ZarejestrowaneOkna().contains(QStringLiteral("TePaczkaKSEF_Wybierz")));
    przechwyc(QStringLiteral("/sessions"), R"({"sessions":[],"uwaga":"<script>alert(1)</script>"})");
    przechwyc(QStringLiteral("/permissions/query/personal/grants"), R"({"permissions":[]})");
    QList<TNawigacjaAP*> wpisy;
    for (int i = 0; i < BazaNawigacjiAP()->Count(); ++i)
        wpisy << dynamic_cast<TNawigacjaAP*>(BazaNawigacjiAP()->GetItem(i));
    ASSERT_EQ(wpisy.size(), 2);

    auto wybor = std::make_unique<TePaczkaKSEF_Wybierz>();
    TePaczkaKSEF_Wybierz& okno = *wybor;
    okno.UstawNawigacje(wpisy);
    okno.PokazWybrana();
    EXPECT_TRUE(okno.Strona().contains(QStringLiteral("Wybierz nawigację.")));
    EXPECT_TRUE(okno.Strona().contains(QStringLiteral("Sprawdź rozmiary, to powinny być te same dane.")));
    EXPECT_TRUE(okno.PlikTymczasowy().isEmpty());
    // "Wybierz" without a choice says so and stays
    RunHandler([&okno] { okno.bGotoweClick(); });
    EXPECT_TRUE(komunikaty().contains(QStringLiteral("Wybierz którąś nawigację."))) << komunikaty().toStdString();
    EXPECT_NE(okno.result(), QDialog::Accepted);

    okno.lb->setCurrentRow(0);
    const QString pierwszy = okno.PlikTymczasowy();
    ASSERT_FALSE(pierwszy.isEmpty());
    EXPECT_TRUE(QFileInfo::exists(pierwszy));
    EXPECT_FALSE(pierwszy.startsWith(QCoreApplication::applicationDirPath()));
    EXPECT_EQ(QFileInfo(pierwszy).permissions() & (QFileDevice::ReadOther | QFileDevice::ReadGroup), QFileDevice::Permissions());
    // the answer is text on the page, its markup escaped
    EXPECT_TRUE(okno.Strona().contains(QStringLiteral("&lt;script&gt;"))) << okno.Strona().toStdString();
    EXPECT_FALSE(okno.Strona().contains(QStringLiteral("<script>alert")));
    okno.lb->setCurrentRow(1);
    EXPECT_FALSE(QFileInfo::exists(pierwszy));   // the previous file goes
    const QString drugi = okno.PlikTymczasowy();
    EXPECT_TRUE(QFileInfo::exists(drugi));
    okno.bGotoweClick();
    EXPECT_EQ(okno.result(), QDialog::Accepted);
    EXPECT_EQ(okno.Wybrana(), wpisy.at(1));
    wybor.reset();
    EXPECT_FALSE(QFileInfo::exists(drugi));   // closing the window removes its last file
}

// The production window in the browser engine, over HTTPS to the local peer: the injected page
// script reports the catalogued answers through the web channel, each becomes one download-log
// entry and its saved file goes; the same page from another origin reports nothing; the daily
// log and the stored entries keep no token or cookie text.
TEST_F(PaczkiAPPoStarcie, AplikacjaPrzezHttpsPrzechwytujeOdpowiedzi)
{
    mailtest::TestCa ca;
    if (!ca.make(QStringLiteral("ap-ca")))
        GTEST_SKIP() << "openssl is not installed: no throw-away CA";
    AplikacjaHttps peer(ca.serverCert, ca.serverKey);
    ASSERT_TRUE(peer.listen(QHostAddress::LocalHost, 0));
    const QString adres = QStringLiteral("https://127.0.0.1:%1").arg(peer.serverPort());
    T_Api::UstawAdresy(adres, QStringLiteral("127.0.0.2"));
    // The engine has no call that adds a trust anchor: its certificate question is answered
    // here, yes only for the server certificate the test's own CA signed.
    const QList<QSslCertificate> zaufane = QSslCertificate::fromPath(ca.serverCert);
    ASSERT_EQ(zaufane.size(), 1);
    int odrzuconych = 0;
    const auto podlaczZaufanie = [&](TwoxEdge* e) {
        auto* widok = qobject_cast<QWebEngineView*>(e->View());
        QWebEnginePage* strona = widok ? widok->page() : nullptr;
        if (!strona || strona->property("zaufanieTestu").toBool())
            return;
        strona->setProperty("zaufanieTestu", true);
        QObject::connect(strona, &QWebEnginePage::certificateError, strona, [&zaufane, &odrzuconych](const QWebEngineCertificateError& blad) {
            QWebEngineCertificateError b = blad;
            const QList<QSslCertificate> lancuch = b.certificateChain();
            if (!lancuch.isEmpty() && lancuch.first() == zaufane.first())
                b.acceptCertificate();
            else {
                ++odrzuconych;
                b.rejectCertificate();
            }
        });
    };
    const auto czekaj = [](const std::function<bool()>& warunek, int ms) {
        QElapsedTimer t;
        t.start();
        while (!warunek() && t.elapsed() < ms)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
        return warunek();
    };

    auto okno = std::make_unique<TeAplikacjaPodatnika>();
    okno->resize(900, 600);
    okno->show();
    czekaj([&] { return okno->edge->View() != nullptr || !PowodBrakuPrzegladarki().isEmpty(); }, 20000);
    if (!okno->edge->View())
        GTEST_SKIP() << "the browser engine did not start: " << PowodBrakuPrzegladarki().toStdString();
    podlaczZaufanie(okno->edge);
    const bool zapisane = czekaj([] { return BazaNawigacjiAP()->Count() >= 2; }, 45000);
    ASSERT_TRUE(zapisane) << "requests: " << peer.zadania.join(QLatin1Char(' ')).toStdString() << "; refused certificates: " << odrzuconych;
    EXPECT_EQ(odrzuconych, 0);
    EXPECT_EQ(peer.zadania.value(0), QStringLiteral("/web/"));

    QList<int> typy;
    for (int i = 0; i < BazaNawigacjiAP()->Count(); ++i) {
        auto* n = dynamic_cast<TNawigacjaAP*>(BazaNawigacjiAP()->GetItem(i));
        ASSERT_NE(n, nullptr);
        typy << n->ApiType();
        EXPECT_FALSE(QFileInfo::exists(n->FilePath())) << n->FilePath().toStdString();
        EXPECT_TRUE(n->URI().startsWith(adres)) << n->URI().toStdString();
    }
    std::sort(typy.begin(), typy.end());
    EXPECT_EQ(typy, QList<int>({int(akInvoicesMetadata), int(akTokens)}));
    Currency netto, vat, brutto;
    for (int i = 0; i < BazaNawigacjiAP()->Count(); ++i)
        if (auto* n = dynamic_cast<TNawigacjaAP*>(BazaNawigacjiAP()->GetItem(i)); n && n->ApiType() == int(akInvoicesMetadata))
            ASSERT_TRUE(n->Dane() && n->Dane()->Sumy(netto, vat, brutto));
    EXPECT_EQ(brutto, Currency::fromInt(123));
    // the query went as the page sent it: its method and its body
    for (int i = 0; i < BazaNawigacjiAP()->Count(); ++i)
        if (auto* n = dynamic_cast<TNawigacjaAP*>(BazaNawigacjiAP()->GetItem(i)); n && n->ApiType() == int(akInvoicesMetadata)) {
            EXPECT_EQ(n->reqMethod(), QStringLiteral("POST"));
            EXPECT_EQ(n->reqContent(), QStringLiteral("{\"subjectType\":\"Subject1\"}"));
        }
    // every answer counted: the page itself besides the two the page asked for
    EXPECT_GE(okno->LicznikZasobow, 3);

    // the same page under another origin: its answers are not reported
    const int przed = BazaNawigacjiAP()->Count();
    okno->edge->SetUri(QUrl(QStringLiteral("https://localhost:%1/web/").arg(peer.serverPort())));
    const bool obcaGotowa = czekaj([&] { return qobject_cast<QWebEngineView*>(okno->edge->View())->title() == QStringLiteral("gotowe"); }, 30000);
    EXPECT_TRUE(obcaGotowa) << peer.zadania.join(QLatin1Char(' ')).toStdString();
    czekaj([] { return false; }, 1000);
    EXPECT_EQ(BazaNawigacjiAP()->Count(), przed);

    okno.reset();
    QFile log(TeAplikacjaPodatnika::PlikLogu());
    ASSERT_TRUE(log.open(QIODevice::ReadOnly));
    const QByteArray dziennik = log.readAll();
    EXPECT_TRUE(dziennik.contains("/webs/api/v2/tokens")) << dziennik.constData();
    for (const char* tajne : {"TAJNY-TOKEN", "TAJNE-CIASTKO"})
        EXPECT_FALSE(dziennik.contains(tajne)) << tajne;
}

} // namespace
