// The browser control with the engine running: built pages, a local server's error page,
// files served under a virtual host, saving as an A4 PDF and the editor's read-back. Each
// test is skipped, with the reason, only when the engine cannot start on the machine.
#include "WebTestSupport.h"

#include "TestEnv.h"
#include "core/woxDefs.h"
#include "ui/web/Drukuj.h"
#include "ui/web/woxEdgeConfig.h"
#include "ui/web/woxEdytor.h"

#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QNetworkCookie>
#include <QSlider>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHostAddress>
#include <QPrintDialog>
#include <QPrinter>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTimer>
#include <QWebEngineCookieStore>
#include <QWebEnginePage>
#include <QWebEngineProfile>
#include <QWebEngineView>
#include <QPushButton>
#include <gtest/gtest.h>

namespace {

void writeText(const QString& name, const QByteArray& text)
{
    QFile f(name);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(text);
}

// A tiny HTTP peer on 127.0.0.1 that answers every request with 404 and a short page.
struct NotFoundServer {
    QTcpServer server;
    int requests = 0;
    NotFoundServer()
    {
        server.listen(QHostAddress::LocalHost, 0);
        QObject::connect(&server, &QTcpServer::newConnection, [this] {
            while (QTcpSocket* s = server.nextPendingConnection()) {
                QObject::connect(s, &QTcpSocket::readyRead, s, [this, s] {
                    if (!s->readAll().contains("\r\n\r\n"))
                        return;
                    ++requests;
                    const QByteArray body = "<html><body>Nie ma takiej strony</body></html>";
                    s->write("HTTP/1.1 404 Not Found\r\nContent-Type: text/html\r\nConnection: close\r\nContent-Length: "
                             + QByteArray::number(body.size()) + "\r\n\r\n" + body);
                    s->disconnectFromHost();
                });
            }
        });
    }
    QUrl url(const QString& path) const
    {
        return QUrl(QStringLiteral("http://127.0.0.1:%1%2").arg(server.serverPort()).arg(path));
    }
};

struct Completion {
    int count = 0;
    bool success = false;
    int http = 0, web = 0;
};

// The engine lays pages out in whole 1/300 inch steps, so an A4 page comes out within a
// point of 595.28 x 841.89.
void expectA4(const QString& file, bool landscape)
{
    const QString info = webtest::runTool(QStringLiteral("pdfinfo"), {file});
    const auto m = QRegularExpression(QStringLiteral("Page size:\\s+([0-9.]+) x ([0-9.]+) pts")).match(info);
    ASSERT_TRUE(m.hasMatch()) << qPrintable(info);
    const double w = m.captured(landscape ? 2 : 1).toDouble();
    const double h = m.captured(landscape ? 1 : 2).toDouble();
    EXPECT_NEAR(w, 595.28, 1.0);
    EXPECT_NEAR(h, 841.89, 1.0);
}

} // namespace

TEST(EdgeEngine, PageSavedAsPdfIsA4WithTheText)
{
    if (QStandardPaths::findExecutable(QStringLiteral("pdfinfo")).isEmpty())
        GTEST_SKIP() << "pdfinfo (poppler-utils) is not installed";
    WOX_REQUIRE_ENGINE(e);
    bool loaded = false;
    auto conn = QObject::connect(qobject_cast<QWebEngineView*>(e.edge->View())->page(), &QWebEnginePage::loadFinished, [&loaded](bool) { loaded = true; });
    e.edge->SetH1(QStringLiteral("Zestawienie <sprzedaży>"));
    e.edge->SetBody(QStringLiteral("<p>Faktura numer 17/2024 zapłacona.</p>"));
    ASSERT_TRUE(webtest::waitFor([&] { return loaded; }));
    QObject::disconnect(conn);
    EXPECT_EQ(webtest::runScript(e.edge, QStringLiteral("document.querySelector('h1').textContent")),
              QStringLiteral("\" Zestawienie <sprzedaży> \""));

    const QString file = testenv::makeDir(QStringLiteral("pdf")) + QStringLiteral("/strona.pdf");
    int printed = 0;
    bool ok = false;
    e.edge->OnPrintedPDF = [&](TwoxEdge*, bool success) {
        ++printed;
        ok = success;
    };
    e.edge->ZapiszPDF(file);
    ASSERT_TRUE(webtest::waitFor([&] { return printed > 0; }, 30000));
    EXPECT_TRUE(ok);
    expectA4(file, false);
    const QString text = webtest::runTool(QStringLiteral("pdftotext"), {file, QStringLiteral("-")});
    EXPECT_TRUE(text.contains(QStringLiteral("Faktura numer 17/2024 zapłacona."))) << qPrintable(text);
    EXPECT_TRUE(text.contains(QStringLiteral("Zestawienie <sprzedaży>"))) << qPrintable(text);
    EXPECT_FALSE(EdgeRuntimeVersion.isEmpty());
}

TEST(EdgeEngine, LocalServer404WritesOneLogLine)
{
    WOX_REQUIRE_ENGINE(e);
    NotFoundServer peer;
    ASSERT_TRUE(peer.server.isListening());
    QStringList logged;
    MsgHook = [&logged](const QString& msg, const std::exception*, const QString&) { logged << msg; };
    Completion done;
    e.edge->OnNavigationCompleted = [&](TwoxEdge* s, bool ok, int http, int web) {
        ++done.count;
        done.success = ok;
        done.http = http;
        done.web = web;
        s->DoNavigationCompleted(s, ok, http, web);
    };
    e.edge->SetUri(peer.url(QStringLiteral("/brak.html")));
    const bool finished = webtest::waitFor([&] { return done.count > 0; }, 20000);
    MsgHook = nullptr;
    ASSERT_TRUE(finished);
    EXPECT_GE(peer.requests, 1);
    EXPECT_FALSE(done.success);
    EXPECT_EQ(done.http, 404);
    ASSERT_EQ(logged.size(), 1);
    EXPECT_TRUE(logged[0].contains(QStringLiteral("Kod błędu:\t404"))) << qPrintable(logged[0]);
    EXPECT_TRUE(logged[0].contains(QStringLiteral("błąd po stronie klienta")));
}

// An internet page the program cannot reach (offline, a server that refuses) says why in
// Polish instead of staying blank; the address it wanted stays readable.
TEST(EdgeEngine, AnUnreachablePageSaysWhyInPolish)
{
    WOX_REQUIRE_ENGINE(e);
    quint16 port = 0;
    {
        QTcpServer wolny;
        ASSERT_TRUE(wolny.listen(QHostAddress::LocalHost));
        port = wolny.serverPort();
    }   // closed again: the port refuses
    const QUrl adres(QStringLiteral("http://127.0.0.1:%1/pomoc.html").arg(port));
    int bledow = 0;
    e.edge->OnNavigationCompleted = [&](TwoxEdge* s, bool ok, int http, int web) {
        if (!ok)
            ++bledow;
        s->DoNavigationCompleted(s, ok, http, web);
    };
    e.edge->SetUri(adres);
    ASSERT_TRUE(webtest::waitFor([&] { return bledow > 0; }, 20000));
    const QString tekst = [&] {
        QString t;
        webtest::waitFor([&] {
            t = webtest::runScript(e.edge, QStringLiteral("document.body ? document.body.innerText : ''"));
            return t.contains(QStringLiteral("Nie udało się otworzyć tej strony."));
        }, 20000);
        return t;
    }();
    EXPECT_TRUE(tekst.contains(QStringLiteral("Nie udało się otworzyć tej strony."))) << qPrintable(tekst);
    EXPECT_TRUE(tekst.contains(QStringLiteral("Sprawdź połączenie z internetem"))) << qPrintable(tekst);
    EXPECT_TRUE(tekst.contains(QStringLiteral("Nie można uzyskać połączenia."))) << qPrintable(tekst);
    EXPECT_TRUE(tekst.contains(adres.toDisplayString())) << qPrintable(tekst);
}

TEST(EdgeEngine, VirtualHostServesOnlyTheMappedFile)
{
    WOX_REQUIRE_ENGINE(e);
    const QString dir = testenv::makeDir(QStringLiteral("Moje dokumenty"));
    writeText(dir + QStringLiteral("/raport.html"), "<html><body><p id=t>jeden</p></body></html>");
    writeText(dir + QStringLiteral("/tajne.html"), "<html><body><p id=t>tajne</p></body></html>");
    Completion done;
    e.edge->OnNavigationCompleted = [&](TwoxEdge*, bool ok, int http, int web) {
        ++done.count;
        done.success = ok;
        done.web = web;
    };
    e.edge->NavigateTo(dir + QStringLiteral("/raport.html"));
    ASSERT_TRUE(webtest::waitFor([&] { return done.count > 0; }));
    EXPECT_TRUE(done.success);
    EXPECT_EQ(e.edge->Uri().scheme(), QString::fromLatin1(EdgeVirtualScheme));
    EXPECT_EQ(webtest::runScript(e.edge, QStringLiteral("document.getElementById('t').textContent")), QStringLiteral("\"jeden\""));

    // The file's neighbours stay out of reach, also from the page's own scripts.
    EXPECT_EQ(webtest::runScript(e.edge, QStringLiteral("(function(){var r=new XMLHttpRequest();"
                                                        "try{r.open('GET','tajne.html',false);r.send();return r.status;}"
                                                        "catch(x){return -1;}})()")),
              QStringLiteral("-1"));
    QUrl other = e.edge->Uri();
    other.setPath(QStringLiteral("/tajne.html"));
    done = Completion();
    e.edge->SetUri(other);
    ASSERT_TRUE(webtest::waitFor([&] { return done.count > 0; }));
    EXPECT_FALSE(done.success);
}

// A user's folders often carry Polish letters (a home folder named after its user): the host
// made from such a folder reaches the engine in punycode, which a long name outgrows.
TEST(EdgeEngine, VirtualHostServesAFileFromAFolderWithPolishLetters)
{
    WOX_REQUIRE_ENGINE(e);
    const QString dir = testenv::makeDir(QStringLiteral("edge")) + QStringLiteral("/Zażółć gęślą jaźń/Łódź Źródło");
    ASSERT_TRUE(QDir().mkpath(dir));
    writeText(dir + QStringLiteral("/faktura.xml"), "<Faktura><P_2>FV/1</P_2></Faktura>");
    Completion done;
    e.edge->OnNavigationCompleted = [&](TwoxEdge*, bool ok, int, int web) {
        ++done.count;
        done.success = ok;
        done.web = web;
    };
    e.edge->NavigateTo(dir + QStringLiteral("/faktura.xml"));
    ASSERT_TRUE(webtest::waitFor([&] { return done.count > 0; }));
    EXPECT_TRUE(done.success) << done.web;
    EXPECT_EQ(webtest::runScript(e.edge, QStringLiteral("document.documentElement.textContent.indexOf('FV/1') >= 0")),
              QStringLiteral("true"));
}

TEST(EdgeEngine, PdfIsShownInAnEmbedFromItsVirtualHost)
{
    WOX_REQUIRE_ENGINE(e);
    const QString dir = testenv::makeDir(QStringLiteral("Moje pdf"));
    writeText(dir + QStringLiteral("/a.pdf"), "%PDF-1.4\n");
    e.edge->SetPDF(dir + QStringLiteral("/a.pdf"));
    const QString host = VirtualHostName(QFileInfo(dir).absoluteFilePath(), 24);
    const QString html = e.edge->LastDocument();
    EXPECT_TRUE(html.startsWith(QStringLiteral("<embed width=\"100%\" height=\"100%\" src=\"woxhost://")
                                + host.toLower() + QStringLiteral("/a.pdf\" style=\""))) << qPrintable(html);
    e.edge->SetPDF(QStringLiteral("https://example.invalid/b.pdf"));   // not a file: an address as it is
    EXPECT_TRUE(e.edge->LastDocument().contains(QStringLiteral("src=\"https://example.invalid/b.pdf\"")));
    e.edge->SetPDF(QString());
    EXPECT_TRUE(e.edge->LastDocument().isEmpty());
}

TEST(EdgeEngine, EditorReadsBackHtmlAndTextWithCrLf)
{
    WOX_REQUIRE_ENGINE(probe);
    TeWoxEdytor w;
    w.ReadBack = true;
    w.resize(600, 400);
    w.show();
    ASSERT_TRUE(webtest::waitFor([&] {
        return w.edge->Active() && !w.edge->LastDocument().isEmpty()
               && webtest::runScript(w.edge, QStringLiteral("document.getElementById('textBox') ? 1 : 0"), 2000)
                      == QStringLiteral("1");
    }));
    webtest::runScript(w.edge, QStringLiteral("document.getElementById('textBox').innerHTML='Ala ma<br>kota&nbsp;i psa'; 1"));
    w.Gotowe();
    ASSERT_TRUE(webtest::waitFor([&] { return w.result() == QDialog::Accepted; }));
    EXPECT_EQ(w.Text, QStringLiteral("Ala ma\r\nkota i psa").replace(QStringLiteral("kota i"), QStringLiteral("kota\u00A0i")));
    EXPECT_EQ(w.Html, QStringLiteral("Ala ma<br>kota i psa"));
}

TEST(EdgeEngine, PrintWindowMakesALandscapePdfNextToTheHtml)
{
    if (QStandardPaths::findExecutable(QStringLiteral("pdfinfo")).isEmpty())
        GTEST_SKIP() << "pdfinfo (poppler-utils) is not installed";
    WOX_REQUIRE_ENGINE(probe);
    const QString dir = testenv::makeDir(QStringLiteral("druk"));
    writeText(dir + QStringLiteral("/wydruk.html"), "<html><body><p>Wydruk testowy</p></body></html>");
    TeDrukuj w;
    bool loaded = false;
    w.SetHtmlFile(dir + QStringLiteral("/wydruk.html"));
    w.edge->OnNavigationCompleted = [&loaded](TwoxEdge*, bool ok, int, int) { loaded = loaded || ok; };
    w.show();
    ASSERT_TRUE(webtest::waitFor([&] { return loaded; }));
    w.WydrukDoPdf();
    ASSERT_TRUE(webtest::waitFor([&] { return !w.bEdgeDrukuj->isHidden(); }, 30000));
    expectA4(w.PdfFileName(), true);
}

// "Drukuj" and a page's own window.print() both ask for a printer; the chosen one gets the page
// (here a PDF file as the printer's output), and a cancelled dialog prints nothing.
TEST(EdgeEngine, PrintAsksForAPrinterAndPrintsThePage)
{
    if (QStandardPaths::findExecutable(QStringLiteral("pdfinfo")).isEmpty() || QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty())
        GTEST_SKIP() << "pdfinfo or pdftotext (poppler-utils) is not installed";
    WOX_REQUIRE_ENGINE(e);
    ASSERT_TRUE(webtest::loadHtml(e.edge, QStringLiteral("<html><body><p>Raport kasowy 3/2026</p></body></html>")));
    const QString dir = testenv::makeDir(QStringLiteral("drukarka"));
    int dialogs = 0;
    QString target;
    QObject zakres;   // the answering timers end with the test
    // answers the next print dialog: prints into target, or cancels when target is empty; a page's
    // own request comes through the engine and may take a while on a busy machine
    const auto answer = [&] {
        auto* czekanie = new QTimer(&zakres);
        czekanie->start(50);
        QObject::connect(czekanie, &QTimer::timeout, [&, czekanie] {
            auto* d = qobject_cast<QPrintDialog*>(QApplication::activeModalWidget());
            if (!d)
                return;
            czekanie->deleteLater();
            czekanie->stop();
            ++dialogs;
            if (target.isEmpty()) {
                d->reject();
                return;
            }
            d->printer()->setOutputFormat(QPrinter::PdfFormat);
            d->printer()->setOutputFileName(target);
            // done() keeps the printer as set here; accept() would read the dialog's own fields back
            d->done(QDialog::Accepted);
        });
    };
    bool finished = false;
    QObject::connect(qobject_cast<QWebEngineView*>(e.edge->View()), &QWebEngineView::printFinished, [&](bool) { finished = true; });

    answer();
    e.edge->Drukuj();
    EXPECT_EQ(dialogs, 1);
    EXPECT_FALSE(webtest::waitFor([&] { return finished; }, 500));

    // printed to a file, the page is written by the engine's PDF writer: one page whose text
    // reads back, whether the program's button or the page's own request asked for it
    const auto tekstJest = [&] {
        return QFileInfo(target).size() > 0 &&
               webtest::runTool(QStringLiteral("pdftotext"), {target, QStringLiteral("-")}).contains(QStringLiteral("Raport kasowy 3/2026"));
    };
    target = dir + QStringLiteral("/przycisk.pdf");
    answer();
    e.edge->Drukuj();
    ASSERT_TRUE(webtest::waitFor(tekstJest, 30000)) << webtest::runTool(QStringLiteral("pdftotext"), {target, QStringLiteral("-")}).toStdString();
    EXPECT_TRUE(webtest::runTool(QStringLiteral("pdfinfo"), {target}).contains(QRegularExpression(QStringLiteral("Pages:\\s+1\\b"))));

    target = dir + QStringLiteral("/strona.pdf");
    answer();
    webtest::runScript(e.edge, QStringLiteral("window.print(); 1"));
    ASSERT_TRUE(webtest::waitFor(tekstJest, 30000));
    EXPECT_EQ(dialogs, 3);
    EXPECT_TRUE(webtest::runTool(QStringLiteral("pdfinfo"), {target}).contains(QRegularExpression(QStringLiteral("Pages:\\s+1\\b"))));
    EXPECT_FALSE(finished) << "no page went to the printer as pictures";
}

namespace {

// A page on 127.0.0.1 whose picture comes from "localhost", another site: the picture's answer
// sets a cookie, which the engine may keep only while tracking prevention is off.
struct CookieSite {
    QTcpServer server;
    int pictures = 0;
    CookieSite()
    {
        server.listen(QHostAddress::LocalHost, 0);
        QObject::connect(&server, &QTcpServer::newConnection, [this] {
            while (QTcpSocket* s = server.nextPendingConnection()) {
                QObject::connect(s, &QTcpSocket::readyRead, s, [this, s] {
                    const QByteArray request = s->peek(8192);
                    if (!request.contains("\r\n\r\n"))
                        return;
                    s->readAll();
                    QByteArray answer;
                    if (request.startsWith("GET /piksel")) {
                        ++pictures;
                        answer = "HTTP/1.1 200 OK\r\nContent-Type: image/gif\r\nCache-Control: no-store\r\n"
                                 "Set-Cookie: sledz=1; Path=/; SameSite=None; Secure\r\nConnection: close\r\n"
                                 "Content-Length: 0\r\n\r\n";
                    } else {
                        const QByteArray body = "<html><body><img src=\"http://localhost:" +
                                                QByteArray::number(server.serverPort()) + "/piksel" +
                                                request.mid(5, request.indexOf(' ', 5) - 5).replace('/', '_') +
                                                "\"></body></html>";
                        answer = "HTTP/1.1 200 OK\r\nContent-Type: text/html\r\nCache-Control: no-store\r\n"
                                 "Connection: close\r\nContent-Length: " + QByteArray::number(body.size()) + "\r\n\r\n" + body;
                    }
                    s->write(answer);
                    s->disconnectFromHost();
                });
            }
        });
    }
    QUrl page(const QString& path) const { return QUrl(QStringLiteral("http://127.0.0.1:%1%2").arg(server.serverPort()).arg(path)); }
};

} // namespace

// The settings dialog shows the profile's real tracking prevention and moving its track bar
// changes it: off, a third-party site's cookie is kept; on, it is refused. The switches the
// engine does not have are shown off and greyed, and no browser folder is offered.
TEST(EdgeEngine, TrackingPreventionOfTheSettingsReachesTheProfile)
{
    WOX_REQUIRE_ENGINE(e);
    auto* profile = qobject_cast<QWebEngineProfile*>(e.edge->Profile());
    ASSERT_NE(profile, nullptr);
    QStringList kept;
    QObject::connect(profile->cookieStore(), &QWebEngineCookieStore::cookieAdded, profile,
                     [&kept](const QNetworkCookie& c) { kept << QString::fromLatin1(c.name()); });
    TewoxEdgeConfig dialog(e.edge);
    dialog.Wypelnij();
    EXPECT_EQ(dialog.tbTrackingPrevLevel->value(), 2);
    EXPECT_TRUE(dialog.cbTrackingPrevention->isChecked());
    EXPECT_EQ(dialog.lTrackingLevel->text(), QStringLiteral("** zrównoważone"));
    EXPECT_FALSE(dialog.cbDataFolderExclusive->isChecked());
    EXPECT_FALSE(dialog.cbDataFolderExclusive->isEnabled());
    EXPECT_FALSE(dialog.eBrowserFolder->isVisibleTo(&dialog));

    CookieSite site;
    ASSERT_TRUE(site.server.isListening());
    const auto visit = [&](const QString& path) {
        const int before = site.pictures;
        e.edge->SetUri(site.page(path));
        EXPECT_TRUE(webtest::waitFor([&] { return site.pictures > before; }, 20000)) << path.toStdString();
        webtest::waitFor([] { return false; }, 500);   // the answer's cookie reaches the store
    };

    dialog.tbTrackingPrevLevel->setValue(0);
    EXPECT_EQ(e.edge->TrackingPrevention(), 0);
    // level 0 is the prevention's "none", not the switch turned off
    EXPECT_TRUE(dialog.cbTrackingPrevention->isChecked());
    EXPECT_EQ(dialog.lTrackingLevel->text(), QStringLiteral("- brak"));
    visit(QStringLiteral("/wylaczona"));
    EXPECT_TRUE(kept.contains(QStringLiteral("sledz"))) << "off: the third-party cookie is kept";

    profile->cookieStore()->deleteAllCookies();
    kept.clear();
    dialog.tbTrackingPrevLevel->setValue(1);
    EXPECT_EQ(e.edge->TrackingPrevention(), 1);
    EXPECT_EQ(dialog.lTrackingLevel->text(), QStringLiteral("* podstawowe"));
    visit(QStringLiteral("/wlaczona"));
    EXPECT_FALSE(kept.contains(QStringLiteral("sledz"))) << "on: the third-party cookie is refused";

    dialog.tbTrackingPrevLevel->setValue(2);
    EXPECT_EQ(e.edge->TrackingPrevention(), 2);
}
