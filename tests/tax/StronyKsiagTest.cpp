// The printable pages of the book and the lump-sum register: assembled from the templates of
// the program folder (here fixture templates) with every value escaped, the "[If:" lines kept
// or dropped by the month's values, empty lines gone; and the PDFs the month windows print:
// the book page A4 portrait with 1 cm margins, the register landscape.
#include "KsiegaFixture.h"
#include "RyczaltFixture.h"
#include "TestEnv.h"

#include "core/WoxFiles.h"
#include "tax/ui/TeKsiazka_Miesiac.h"
#include "tax/ui/TeRyczalt_Miesiac.h"
#include "tax/ui/woxStronaPodatkowa.h"
#include "tax/woxStronyKsiag.h"
#include "ui/web/woxEdge.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QPushButton>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTabWidget>

namespace {

// Runs the Qt event loop until the condition holds or the time is up. The condition is tested
// before the clock, so one that already holds returns at once, and it is tested once more at the
// end. With a condition that is always false this becomes a pause during which events still run.
bool stronyCzekaj(const std::function<bool()>& warunek, int ms)
{
    QElapsedTimer t;
    t.start();
    while (!warunek() && t.elapsed() < ms)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
    return warunek();
}

// Returns what the tool wrote to standard output, waiting at most 30 seconds. If the program
// cannot be started the result is empty, so callers notice a failure through their checks of the
// text.
QString stronyNarzedzie(const QString& program, const QStringList& argumenty)
{
    QProcess p;
    p.start(program, argumenty);
    p.waitForFinished(30000);
    return QString::fromUtf8(p.readAllStandardOutput());
}

// The program folder of the case holds the given templates of a view.
void stronySzablony(const QString& widok, const QList<QPair<QString, QString>>& pliki)
{
    const QString program = testenv::makeDir(QStringLiteral("program"));
    QDir().mkpath(program + QStringLiteral("/apka/") + widok);
    for (const auto& p : pliki) {
        // The view's name serves as both the folder and the start of the file name, for example
        // ksiazka/ksiazka.head.apka.
        QFile f(program + QStringLiteral("/apka/") + widok + QLatin1Char('/') + widok + p.first);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(p.second.toUtf8());
    }
    // Set after the files are written. The variable holds for the whole process, so the fixtures
    // using it must remove it in TearDown.
    qputenv("WOX_PROGRAM_DIR", program.toUtf8());
    WoxFilesEnd();
}

// Each template carries something to test: markers and names in both letter cases, an empty line,
// a condition that holds beside one that does not, and a nowrap attribute in the foot. The extra
// body is the settlement part, expected only when it is asked for.
const QList<QPair<QString, QString>> stronyKsiegaSzablony{
    {QStringLiteral(".head.apka"), QStringLiteral("<title>Księga testowa</title>")},
    {QStringLiteral(".css.apka"), QStringLiteral("td { border: 1px solid black; }")},
    {QStringLiteral(".body.top.apka"),
     QStringLiteral("<h1>Księga [NazwaMiesiaca]</h1>\n\n[If:JestStalaZaliczka]<p>STAŁA ZALICZKA</p>\n[if:K_7]<p>JEST SPRZEDAŻ</p>\n"
                    "[If:K_8]<p>JEST INNY PRZYCHÓD</p>\n")},
    {QStringLiteral(".table.top.apka"), QStringLiteral("<table>")},
    {QStringLiteral(".table.row.apka"), QStringLiteral("<tr><td>[k_7]</td><td>[K_4]</td></tr>")},
    {QStringLiteral(".table.bottom.apka"), QStringLiteral("<tr><td nowrap>RAZEM [K_7]</td></tr></table>")},
    {QStringLiteral(".body.extra.apka"), QStringLiteral("<p>ROZLICZENIE [FormulaKsiegowania]</p>")},
    {QStringLiteral(".body.bottom.apka"), QStringLiteral("<p>KONIEC</p>")}};

class StronaKsiegiTest : public KsiegaTest {
protected:
    void SetUp() override
    {
        // The base fixture is set up first, and TearDown goes the other way round: the templates
        // are dropped before the base is taken down.
        KsiegaTest::SetUp();
        firma(false);
        stronySzablony(QStringLiteral("ksiazka"), stronyKsiegaSzablony);
    }
    void TearDown() override
    {
        qunsetenv("WOX_PROGRAM_DIR");
        WoxFilesEnd();
        KsiegaTest::TearDown();
    }
    // One sale of 1234.50 on the 5th, by a counterparty whose name is markup. Przelicz comes last,
    // because the month's totals have to include the entry before a page is made from them.
    TMiesiacKsiazka* miesiacZWpisem()
    {
        TMiesiacKsiazka* m = ksiazka(2026, 3);
        TWpisKsiazki* w = wpisKsiazki(m, 5, {{1, "1234.50"}}, QStringLiteral("FV/1/2026"));
        w->Lock();
        w->SetNazwaKontrahenta(QStringLiteral("<b>X</b>"));
        w->Unlock();
        m->Przelicz();
        return m;
    }
};

TEST_F(StronaKsiegiTest, WartosciUciekajaWarunkiIPusteLinie)
{
    TMiesiacKsiazka* m = miesiacZWpisem();
    // The flag is set although the first page is made without the settlement; this shows that the
    // flag alone does not keep the marked line.
    m->Lock();
    m->SetJestStalaZaliczka(true);
    m->Unlock();

    const QString bez = StronaKsiegi(*m, false, QStringLiteral("strona.css"));
    EXPECT_TRUE(bez.contains(QStringLiteral("&lt;b&gt;X&lt;/b&gt;"))) << bez.toStdString();
    EXPECT_FALSE(bez.contains(QStringLiteral("<b>X</b>")));
    EXPECT_FALSE(bez.contains(QStringLiteral("[k_7]"), Qt::CaseInsensitive)) << "the lower-case name is filled too";
    // Checks the whole row at once: the amount in place of the lower-case name, then the escaped
    // counterparty in place of K_4.
    EXPECT_TRUE(bez.contains(QRegularExpression(QStringLiteral("<tr><td>1234.50</td><td>&lt;b&gt;X&lt;/b&gt;</td></tr>")))) << bez.toStdString();
    EXPECT_TRUE(bez.contains(QStringLiteral("<p>JEST SPRZEDAŻ</p>"))) << "a marker in any case, a column with a value";
    EXPECT_FALSE(bez.contains(QStringLiteral("JEST INNY PRZYCHÓD"))) << "an empty column";
    EXPECT_FALSE(bez.contains(QStringLiteral("STAŁA ZALICZKA"))) << "without the settlement only the columns count";
    EXPECT_FALSE(bez.contains(QStringLiteral("ROZLICZENIE")));
    EXPECT_FALSE(bez.contains(QStringLiteral("nowrap")));
    EXPECT_FALSE(bez.contains(QStringLiteral("\n\n"))) << "empty lines are gone";
    EXPECT_TRUE(bez.contains(QStringLiteral("script-src 'none'"))) << "the page runs no script";
    EXPECT_TRUE(bez.contains(QStringLiteral("href=\"strona.css\"")));

    // Same month and same flag; only the settlement argument differs, so the two lines that now
    // appear depend on it.
    const QString z = StronaKsiegi(*m, true, QStringLiteral("strona.css"));
    EXPECT_TRUE(z.contains(QStringLiteral("<p>STAŁA ZALICZKA</p>"))) << z.toStdString();
    EXPECT_TRUE(z.contains(QStringLiteral("ROZLICZENIE")));

    // a month without entries: the table's head and foot, no rows
    const QString pusta = StronaKsiegi(*ksiazka(2026, 4), false, QStringLiteral("strona.css"));
    EXPECT_TRUE(pusta.contains(QStringLiteral("<table>")));
    EXPECT_TRUE(pusta.contains(QStringLiteral("RAZEM")));
    // The foot is a table row as well. The search works because the foot's cell is not written as
    // a bare td, which is how the entry rows begin.
    EXPECT_FALSE(pusta.contains(QStringLiteral("<tr><td>")));

    // the page and its style sheet are written beside each other
    const QString plik = ZapiszStroneKsiegi(*m, false);
    EXPECT_TRUE(QFileInfo::exists(plik));
    // The style sheet shares the page's folder and base name and differs only in the extension.
    EXPECT_TRUE(QFileInfo::exists(QFileInfo(plik).path() + QLatin1Char('/') + QFileInfo(plik).completeBaseName() + QStringLiteral(".css")));
}

TEST_F(StronaKsiegiTest, KsiegaDrukujeSieJakoA4ZMarginesem1cm)
{
    if (QStandardPaths::findExecutable(QStringLiteral("pdfinfo")).isEmpty())
        GTEST_SKIP() << "pdfinfo (poppler-utils) is not installed";
    TMiesiacKsiazka* m = miesiacZWpisem();
    TeKsiazka_Miesiac okno;
    okno.UstawMiesiac(m);
    okno.FormShow();
    okno.show();
    okno.pc->setCurrentWidget(okno.ksiega);
    // An engine that does not start is a matter of the machine, so the test is skipped. Once it is
    // running, a page that fails to appear within 15 seconds is a failure.
    if (!stronyCzekaj([&] { return okno.ksiega->edge->Active(); }, 15000))
        GTEST_SKIP() << "the browser engine did not start";
    ASSERT_TRUE(stronyCzekaj([&] { return !okno.ksiega->Plik().isEmpty(); }, 15000));
    // the page holds counterparties' texts: it is shown with scripts off and nothing exposed
    EXPECT_FALSE(okno.ksiega->edge->ScriptEnabled());
    EXPECT_FALSE(okno.ksiega->edge->Settings.HostObjectsAllowed);
    EXPECT_FALSE(okno.ksiega->edge->Settings.WebMessages);
    // Plik being filled tells that the page has a file, not that it has been drawn, so the engine
    // gets another second and a half with events running.
    stronyCzekaj([] { return false; }, 1500);
    const QString pdf = folder + QStringLiteral("ksiega.pdf");
    bool gotowe = false, ok = false;
    // Printing ends in a callback. Two flags are needed to tell a print that has not finished from
    // one that finished without success.
    okno.ksiega->WydrukDoPdf(pdf, [&](bool wynik) {
        gotowe = true;
        ok = wynik;
    });
    ASSERT_TRUE(stronyCzekaj([&] { return gotowe; }, 30000));
    ASSERT_TRUE(ok);
    const QString info = stronyNarzedzie(QStringLiteral("pdfinfo"), {pdf});
    const auto rozmiar = QRegularExpression(QStringLiteral("Page size:\\s+([0-9.]+) x ([0-9.]+) pts")).match(info);
    ASSERT_TRUE(rozmiar.hasMatch()) << info.toStdString();
    // A4 in points: 210 mm / 25.4 × 72 = 595.28 and 297 mm gives 841.89. The width coming first
    // means portrait; one point of tolerance covers rounding.
    EXPECT_NEAR(rozmiar.captured(1).toDouble(), 595.28, 1.0);
    EXPECT_NEAR(rozmiar.captured(2).toDouble(), 841.89, 1.0);
    // The dash sends the extracted text to standard output, where stronyNarzedzie reads it.
    const QString tekst = stronyNarzedzie(QStringLiteral("pdftotext"), {pdf, QStringLiteral("-")});
    EXPECT_TRUE(tekst.contains(QStringLiteral("<b>X</b>"))) << "the counterparty prints as text: " << tekst.toStdString();
    EXPECT_TRUE(tekst.contains(QStringLiteral("JEST SPRZEDAŻ"))) << tekst.toStdString();
    // no word closer to the sheet's edge than 1 cm (28.35 pt)
    const QString ramki = stronyNarzedzie(QStringLiteral("pdftotext"), {QStringLiteral("-bbox"), pdf, QStringLiteral("-")});
    // Starts far above any real coordinate, so if no word is matched the value stays put and the
    // check after the loop fails instead of passing on no data.
    double minX = 1e9, minY = 1e9;
    const QRegularExpression slowo(QStringLiteral("<word xMin=\"([0-9.]+)\" yMin=\"([0-9.]+)\""));
    for (auto it = slowo.globalMatch(ramki); it.hasNext();) {
        const auto s = it.next();
        minX = qMin(minX, s.captured(1).toDouble());
        minY = qMin(minY, s.captured(2).toDouble());
    }
    ASSERT_LT(minX, 1e9) << ramki.toStdString();
    // Slightly under 28.35 to allow for rounding. The upper bound of 40 on the left side catches a
    // margin that is too wide, for instance one added twice.
    EXPECT_GE(minX, 28.0);
    EXPECT_GE(minY, 28.0);
    EXPECT_LT(minX, 40.0) << "the text starts at the margin";
    EXPECT_TRUE(okno.ksiega->bPapier->isVisible());
}

// No templates are written for these tests, so the register's page is assembled without the
// fixture templates of the book. The clean-up still removes the variable, which leaves the next
// test without a redirected program folder.
class RejestrRyczaltuTest : public RyczaltTest {
protected:
    void TearDown() override
    {
        qunsetenv("WOX_PROGRAM_DIR");
        WoxFilesEnd();
        RyczaltTest::TearDown();
    }
};

TEST_F(RejestrRyczaltuTest, RejestrZWbudowanychSzablonowDrukujeSiePoziomo)
{
    TMiesiacRyczalt* m = TMiesiacRyczalt::MiesiacNumer(2026, 3);
    // One lump-sum revenue of 500.00. The markup goes into the document number this time, a field
    // the user types freely.
    TWpisRyczalt* w = przychod(m, {{3, "500.00"}});
    w->Lock();
    w->SetNumerDokumentu(QStringLiteral("<i>R/1</i>"));
    w->Unlock();
    m->Przelicz();
    // The page's text is checked before the tools are looked for, so this part is tested even on a
    // machine without pdfinfo or a browser engine.
    const QString strona = StronaRejestruRyczaltu(*m, false);
    EXPECT_TRUE(strona.contains(QStringLiteral("&lt;i&gt;R/1&lt;/i&gt;"))) << strona.toStdString();
    EXPECT_FALSE(strona.contains(QStringLiteral("Rozliczenie miesiąca"))) << "the settlement block only when ticked";
    EXPECT_TRUE(StronaRejestruRyczaltu(*m, true).contains(QStringLiteral("Rozliczenie miesiąca")));

    if (QStandardPaths::findExecutable(QStringLiteral("pdfinfo")).isEmpty())
        GTEST_SKIP() << "pdfinfo (poppler-utils) is not installed";
    TeRyczalt_Miesiac okno;
    okno.UstawMiesiac(m);
    okno.FormShow();
    okno.show();
    // The page is a tab of the month window; it is made current before waiting for the engine, as
    // in the book's test.
    okno.pc->setCurrentWidget(okno.ksiega);
    if (!stronyCzekaj([&] { return okno.ksiega->edge->Active(); }, 15000))
        GTEST_SKIP() << "the browser engine did not start";
    ASSERT_TRUE(stronyCzekaj([&] { return !okno.ksiega->Plik().isEmpty(); }, 15000));
    stronyCzekaj([] { return false; }, 1500);
    const QString pdf = folder + QStringLiteral("rejestr.pdf");
    bool gotowe = false, ok = false;
    okno.ksiega->WydrukDoPdf(pdf, [&](bool wynik) {
        gotowe = true;
        ok = wynik;
    });
    ASSERT_TRUE(stronyCzekaj([&] { return gotowe; }, 30000));
    ASSERT_TRUE(ok);
    const QString info = stronyNarzedzie(QStringLiteral("pdfinfo"), {pdf});
    const auto rozmiar = QRegularExpression(QStringLiteral("Page size:\\s+([0-9.]+) x ([0-9.]+) pts")).match(info);
    ASSERT_TRUE(rozmiar.hasMatch()) << info.toStdString();
    // The same A4 sheet with the sides swapped: the longer one, 841.89 points, is now the width.
    EXPECT_NEAR(rozmiar.captured(1).toDouble(), 841.89, 1.0) << "landscape";
    EXPECT_NEAR(rozmiar.captured(2).toDouble(), 595.28, 1.0);
    const QString tekst = stronyNarzedzie(QStringLiteral("pdftotext"), {pdf, QStringLiteral("-")});
    // The tags come out of the PDF as plain characters, so the escaped number was shown as text
    // and not applied as italics.
    EXPECT_TRUE(tekst.contains(QStringLiteral("<i>R/1</i>"))) << tekst.toStdString();
}

} // namespace
