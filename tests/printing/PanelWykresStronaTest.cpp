// The chart panel's page in the browser engine: Debian's Chart.js from its local file and the
// program's two chart scripts beside the page load, the bars of both series go into the canvas
// and the console gets no error. The page is the one the panel wrote, loaded as the panel loads it.
//
//     WOX_ZRZUT_WYKRESU=wykres.png test_printing --gtest_filter='PanelWykresStrona.*'
#include "core/woxTypes.h"
#include "printing/ui/PanelWykres.h"
#include "ui/WoxBelkaFiltrujaca.h"
#include "ui/web/woxEdge.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>
#include <QVBoxLayout>
#include <QWebEnginePage>
#include <QWebEngineProfile>
#include <QWebEngineView>

#include <gtest/gtest.h>

namespace {

// Polls warunek while running the event loop, so signals and engine callbacks can change what it
// looks at. It is called many times, so it must have no side effects.
bool czekaj(const std::function<bool()>& warunek, int ms)
{
    QElapsedTimer zegar;
    zegar.start();
    while (!warunek() && zegar.elapsed() < ms)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    // Asked once more after the loop, so a condition that came true in the last slice of events
    // still counts although the time is up.
    return warunek();
}

// A page that keeps what the scripts write to the console.
class StronaZKonsola : public QWebEnginePage {
public:
    using QWebEnginePage::QWebEnginePage;
    QStringList Bledy, Wszystko;

protected:
    void javaScriptConsoleMessage(JavaScriptConsoleMessageLevel poziom, const QString& tekst, int linia, const QString& zrodlo) override
    {
        const QString wpis = zrodlo + QLatin1Char(':') + QString::number(linia) + QStringLiteral(": ") + tekst;
        Wszystko << wpis;
        // Warnings and plain logs stay out of Bledy, so only error-level messages can fail the
        // test.
        if (poziom == ErrorMessageLevel)
            Bledy << wpis;
    }
};

} // namespace

TEST(PanelWykresStrona, WykresRysujeSieWSilnikuBezBledowKonsoli)
{
    QWidget okno;
    okno.resize(900, 420);
    auto* uklad = new QVBoxLayout(&okno);
    auto* belka = new TWoxBelkaFiltrujaca(&okno);
    belka->Loaded();
    belka->SetTypOkresu(tzRok);
    belka->UstawOkres(EncodeDateTime(2025, 1, 1), EncodeDateTime(2025, 12, 31));
    uklad->addWidget(belka);
    auto* strona = new QWidget(&okno);
    uklad->addWidget(strona, 1);
    QPointer<TePanelWykres> panel;
    TePanelWykres::Przygotuj(strona, belka, 0, panel, QStringLiteral("Paragony"));
    ASSERT_TRUE(panel);
    ASSERT_EQ(panel->Dane.Serie.size(), 2);
    ASSERT_EQ(panel->Dane.Serie[0].Kwoty.size(), 12);
    // Set before the window is shown, so the page written afterwards carries them. A year by
    // months has January at index 0: 1500 goes there in the first series, and 3450000 units, at
    // 10000 to one, put 345 in March of the second.
    panel->Dane.Serie[0].Kwoty[0] = Currency::fromInt(1500);
    panel->Dane.Serie[1].Kwoty[2] = Currency::fromUnits(3450000);
    okno.show();
    if (!czekaj([&] { return !panel->Strona().isEmpty(); }, 20000))
        GTEST_SKIP() << "the browser engine did not start here";
    const QString plik = panel->PlikStrony();
    ASSERT_TRUE(QFileInfo(plik).isFile());
    EXPECT_TRUE(panel->Strona().contains(QStringLiteral("data: [1500, 0, 0")));

    QWebEngineView widok;
    widok.resize(800, 400);
    // Shares the panel's profile, which must outlive the page. The page belongs to widok, declared
    // after okno and therefore destroyed before it.
    auto* s = new StronaZKonsola(qobject_cast<QWebEngineProfile*>(panel->edge->Profile()), &widok);
    widok.setPage(s);
    widok.show();
    bool gotowe = false, udane = false;
    // Connected before load() so the signal cannot be missed. gotowe ends the wait on a failed
    // load too, and udane then tells the two outcomes apart.
    QObject::connect(s, &QWebEnginePage::loadFinished, [&](bool ok) {
        gotowe = true;
        udane = ok;
    });
    s->load(QUrl::fromLocalFile(plik));
    ASSERT_TRUE(czekaj([&] { return gotowe; }, 20000)) << "the page did not load";
    ASSERT_TRUE(udane);

    QString wynik;
    bool policzone = false;
    // Pixel data is RGBA, four bytes each, so starting at 3 and stepping by 4 reads alpha alone
    // and counts pixels that are not fully transparent. The typeof checks turn a missing script
    // into empty values instead of a ReferenceError. The answer comes back through the event loop,
    // so wynik is valid only once policzone is set.
    s->runJavaScript(QStringLiteral(R"((function () {
        var c = document.getElementById('wykres-chart');
        var zamalowane = 0;
        if (c && c.width && c.height) {
            var d = c.getContext('2d').getImageData(0, 0, c.width, c.height).data;
            for (var i = 3; i < d.length; i += 4) if (d[i]) zamalowane++;
        }
        return JSON.stringify({
            wersja: typeof Chart === 'undefined' ? '' : Chart.version,
            typ: typeof chart === 'undefined' ? '' : chart.config.type,
            serie: typeof chart === 'undefined' ? 0 : chart.data.datasets.length,
            etykiety: typeof chart === 'undefined' ? 0 : chart.data.labels.length,
            legenda: typeof chart === 'undefined' ? '' : chart.options.plugins.legend.position,
            zamalowane: zamalowane
        });
    })())"),
                     [&](const QVariant& v) {
                         wynik = v.toString();
                         policzone = true;
                     });
    ASSERT_TRUE(czekaj([&] { return policzone; }, 10000));
    // An empty or broken answer gives an empty object; the lookups below then return defaults and
    // their expectations fail.
    const QJsonObject o = QJsonDocument::fromJson(wynik.toUtf8()).object();
    EXPECT_TRUE(o.value(QStringLiteral("wersja")).toString().startsWith(QStringLiteral("3."))) << wynik.toStdString();
    EXPECT_EQ(o.value(QStringLiteral("typ")).toString(), QStringLiteral("bar"));
    EXPECT_EQ(o.value(QStringLiteral("serie")).toInt(), 2);
    EXPECT_EQ(o.value(QStringLiteral("etykiety")).toInt(), 12);
    // Chart.js places the legend at the top unless told otherwise, so this value shows that the
    // options took effect.
    EXPECT_EQ(o.value(QStringLiteral("legenda")).toString(), QStringLiteral("right")) << "the options script ran after the chart";
    EXPECT_GT(o.value(QStringLiteral("zamalowane")).toInt(), 1000) << "the bars and axes are drawn";
    EXPECT_TRUE(s->Bledy.isEmpty()) << s->Bledy.join(QLatin1Char('\n')).toStdString();
    // WOX_ZRZUT_WYKRESU=<file.png> keeps the drawn page as a picture (the one in docs/ came so)
    const QString zrzut = qEnvironmentVariable("WOX_ZRZUT_WYKRESU");
    if (!zrzut.isEmpty())
        EXPECT_TRUE(widok.grab().save(zrzut));
}
