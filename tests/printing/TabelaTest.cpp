// The table window's exports (golden TXT, CSV and XML files, xmllint, an RFC 4180 reader) and
// its mended actions, and the table print page: visible columns only, cells as text, scripts
// forbidden, and an A4 landscape PDF from the browser.
#include "TabelaFixture.h"
#include "core/woxStatus.h"

#include "core/WoxFiles.h"
#include "core/woxKwoty.h"
#include "core/woxReg.h"
#include "ui/web/woxEdge.h"
#include "platform/CodePages.h"
#include "printing/ui/Tabela.h"
#include "printing/ui/Tabela_Wydruk.h"
#include "store/WoxGenericList.h"
#include "ui/woxGrid_Defs.h"

#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QLabel>
#include <QListWidget>
#include <QTabWidget>
#include <QTableWidget>

// Checks a list grid's exports, print page and helper windows by filling a small known grid and
// comparing what comes out with fixed text or golden files. Most tests use the fixture: SetUp
// builds a window with an empty grid, add() puts documents in the list, and fill() copies them
// into the grid's cells. A test then hands that grid to a TeTabela or TeTabela_Wydruk window, or
// straight to a page or export function. The tests for names, page templates and object export
// need no grid and stand outside the fixture. Process-wide browser settings are made by a static
// object before any test runs, and tests that depend on an outside program or the browser engine
// skip when it is unavailable.
WOX_DEFINE_CLASS(TTabelaDoc, WOX_PROP(Nazwa, Nazwa, SetNazwa), WOX_PROP(Miasto, Miasto, SetMiasto), WOX_PROP(Kwota, Kwota, SetKwota))

namespace {

// The engine wants shared GL contexts before the application object exists, and no sandbox
// when the tests run as root.
struct TabelaEngineSetup {
    // Runs while the program's static objects are built, ahead of main, so no test has to call it.
    // Moving these calls into SetUp would be too late for an application object created in main.
    TabelaEngineSetup()
    {
        QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
        qputenv("QTWEBENGINE_CHROMIUM_FLAGS", "--no-sandbox --disable-gpu");
        qputenv("QTWEBENGINE_DISABLE_SANDBOX", "1");
        // Qt WebEngine takes custom URL schemes only before the application object is created, so
        // the registration belongs with the settings above.
        RegisterWoxEdgeScheme();
    }
} tabelaEngineSetup;

} // namespace

void TabelaTest::SetUp()
{
    // The base fixture is set up first and, in TearDown, taken down last, so everything built here
    // lives inside its lifetime.
    PrintingTest::SetUp();
    // The expected texts and golden files hold Polish formatted amounts, so the format is fixed
    // here instead of being taken from the machine.
    SetFormatSettings(TFormatSettings::Polish());
    window = std::make_unique<TeFakturyTestowe>();
    // The window is the grid's parent and deletes it; the raw pointer must not be used after
    // window.reset().
    grid = new TwoxGrid(window.get());
    // This name is the prefix of the registry values deleted in TearDown, and the window title
    // "Tabela Faktury" is expected from it. Change all of them together.
    grid->setObjectName(QStringLiteral("sgFaktury"));
    grid->setGeometry(0, 0, 900, 600);
    // Column 0 is the row number, which fill() doesn't write; the document's fields go to columns
    // 1 to 3.
    grid->SetColCount(4);
    grid->SetColumnHeaders({QStringLiteral("#"), QStringLiteral("Nazwa"), QStringLiteral("Miasto"), QStringLiteral("Kwota")});
    grid->Loaded();
}

void TabelaTest::TearDown()
{
    // Destroys the grid while list and docs, which are fixture members, still exist, so the grid
    // never outlives the documents it was filled from.
    window.reset();
    // The key ends in the window's class name and the values start with the grid's object name.
    // Removing them keeps a column hidden in one test from being hidden in the next.
    TwoxReg reg(QStringLiteral("SOFTWARE\\WOX\\TeFakturyTestowe"));
    reg.DeleteValue(QStringLiteral("sgFaktury:Dodatkowe"));
    reg.DeleteValue(QStringLiteral("sgFaktury:Ukryte"));
    PrintingTest::TearDown();
}

// Creates a document that docs owns and list only points to. Moving the unique_ptr doesn't move
// the object, so the pointer in list stays good when the vector grows. The grid shows nothing new
// until fill() is called.
TTabelaDoc* TabelaTest::add(const QString& nazwa, const QString& miasto, Currency kwota)
{
    auto d = std::make_unique<TTabelaDoc>(0, nullptr);
    d->SetNazwa(nazwa);
    d->SetMiasto(miasto);
    d->SetKwota(kwota);
    // Must come before the move below, which leaves d null.
    list.Add(d.get());
    docs.push_back(std::move(d));
    return docs.back().get();
}

// Rebuilds the grid from the whole list, so a test may add a document and call it again: three
// standard rows plus one give four data rows, not seven.
void TabelaTest::fill()
{
    grid->Fill(&TTabelaDoc::StaticClass(), &list,
               [](T_WoxGrid* g, TWoxBaseObject* obj, int, TwoxFakeRow* row) {
                   // The callback receives the base type; an object of another class leaves its
                   // row without these texts.
                   auto* d = dynamic_cast<TTabelaDoc*>(obj);
                   if (!d)
                       return;
                   g->PutText(row, 1, d->Nazwa());
                   g->PutText(row, 2, d->Miasto());
                   g->PutCurrency(row, 3, d->Kwota(), pfZlGr);
               },
               0, false);
}

// These rows are the input behind the golden files, so a changed name, town or amount means
// changing the files too. The names cover a comma, an ampersand and quotes, and the last amount is
// zero.
void TabelaTest::fillStandard()
{
    add(QStringLiteral("Kowalski, Jan"), QStringLiteral("Łódź"), Currency::fromUnits(1234500));
    add(QStringLiteral("Smith & Wesson"), QStringLiteral("Kraków"), Currency::fromInt(7));
    add(QStringLiteral("Firma \"Żółw\""), QStringLiteral("Gdańsk"), Currency());
    fill();
}

namespace {

// A file that can't be opened gives an empty array, not an error, so a caller has to check for
// that before trusting a comparison.
QByteArray tabelaGolden(const QString& name)
{
    QFile f(QStringLiteral(WOX_SOURCE_DIR "/tests/printing/data/tabela/") + name);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Runs a program for at most 60 seconds and returns its standard output followed by its error
// output, so a failed check can print the tool's own message.
QString tabelaTool(const QString& program, const QStringList& args, int* exitCode = nullptr)
{
    QProcess p;
    p.start(program, args);
    p.waitForFinished(60000);
    if (exitCode)
        *exitCode = p.exitCode();
    return QString::fromUtf8(p.readAllStandardOutput() + p.readAllStandardError());
}

// Keeps the event loop turning until the condition holds or the time is up. The condition is asked
// again at the end, so one that comes true in the last pass still counts; it may be called many
// times and should have no side effects.
bool tabelaWaitFor(const std::function<bool()>& cond, int ms)
{
    QElapsedTimer t;
    t.start();
    while (!cond() && t.elapsed() < ms)
        QApplication::processEvents(QEventLoop::AllEvents, 50);
    return cond();
}

} // namespace

// ---- Exports ----

TEST_F(TabelaTest, ExportFilesEqualTheGoldenFiles)
{
    fillStandard();
    const struct {
        int kind;
        const char* golden;
    } cases[] = {{retTXT, "tabela.txt"}, {retCSV, "tabela.csv"}, {retXML, "tabela.xml"}};
    for (const auto& c : cases) {
        // A new window for each kind, so nothing prepared for one format reaches the next.
        TeTabela w;
        w.UstawGrid(grid);
        w.Przygotuj(c.kind);
        QTemporaryDir dir;
        // The name has a blank, Polish letters and no extension. The file is opened under exactly
        // this name, so a save that added an extension would fail the test.
        const QString file = dir.filePath(QStringLiteral("eksport ąę"));
        w.ZapiszDoPliku(file);
        QFile f(file);
        ASSERT_TRUE(f.open(QIODevice::ReadOnly)) << c.golden;
        const QByteArray got = f.readAll();
        const QByteArray want = tabelaGolden(QString::fromLatin1(c.golden));
        // A missing golden file reads as empty; this reports it as such instead of as a difference
        // in content.
        ASSERT_FALSE(want.isEmpty()) << c.golden;
        // Compares whole files byte for byte, so encoding and line ends count as well as the text.
        EXPECT_EQ(got.toStdString(), want.toStdString()) << c.golden;
    }
}

TEST_F(TabelaTest, XmlPassesXmllintAndShowsAPlainAmpersandInTheMemo)
{
    fillStandard();
    TeTabela w;
    w.UstawGrid(grid);
    w.Przygotuj(retXML);
    // The memo is for reading and shows the bare ampersand, while the saved file below must hold
    // the escaped form.
    EXPECT_TRUE(w.mEksport->toPlainText().contains(QStringLiteral("<col id=\"Nazwa\">Smith & Wesson</col>")));
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("tabela.xml"));
    w.ZapiszDoPliku(file);
    QFile f(file);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray bytes = f.readAll();
    EXPECT_TRUE(bytes.contains("Smith &amp; Wesson"));
    EXPECT_FALSE(bytes.contains("/>")) << "no short empty elements";
    // The skip stands after the checks that need no tool, so those run on every machine.
    if (QStandardPaths::findExecutable(QStringLiteral("xmllint")).isEmpty())
        GTEST_SKIP() << "xmllint is not installed";
    int rc = -1;
    const QString out = tabelaTool(QStringLiteral("xmllint"), {QStringLiteral("--noout"), file}, &rc);
    EXPECT_EQ(rc, 0) << out.toStdString();
}

TEST_F(TabelaTest, CsvReadsBackWithAnRfc4180Reader)
{
    fillStandard();
    // The fourth document puts a line break inside a cell, which CSV can carry only within quotes.
    add(QStringLiteral("linia\npierwsza"), QStringLiteral("bez_odstepow"), Currency());
    fill();
    if (QStandardPaths::findExecutable(QStringLiteral("python3")).isEmpty())
        GTEST_SKIP() << "python3 is not installed";
    TeTabela w;
    w.UstawGrid(grid);
    w.Przygotuj(retCSV);
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("tabela.csv"));
    w.ZapiszDoPliku(file);
    int rc = -1;
    // The empty newline argument stops Python from translating line breaks, so the one inside the
    // cell comes back unchanged, and strict mode turns malformed quoting into an error and a
    // nonzero exit code. json.dumps writes non-ASCII letters as escapes, so the output doesn't
    // depend on the console's encoding.
    const QString json = tabelaTool(QStringLiteral("python3"),
                                    {QStringLiteral("-c"),
                                     QStringLiteral("import csv,json,sys\n"
                                                    "rows=list(csv.reader(open(sys.argv[1],newline='',encoding='cp1250'),strict=True))\n"
                                                    "sys.stdout.write(json.dumps(rows))"),
                                     file},
                                    &rc);
    ASSERT_EQ(rc, 0) << json.toStdString();
    const QJsonArray rows = QJsonDocument::fromJson(json.toUtf8()).array();
    // Counts records, not text lines: the header and four documents make five, although the cell
    // with a break spreads over two lines of the file.
    ASSERT_EQ(rows.size(), grid->RowCount());
    // The reader's array is indexed by row then column, while GetCellText takes the column first.
    for (int r = 0; r < grid->RowCount(); ++r)
        for (int c = 0; c < grid->ColCount(); ++c)
            EXPECT_EQ(rows[r].toArray()[c].toString(), grid->GetCellText(c, r, true)) << r << "," << c;
    // Fixed texts as well, since the loop above would also pass if the grid itself held the wrong
    // text.
    EXPECT_EQ(rows[1].toArray()[1].toString(), QStringLiteral("Kowalski, Jan"));
    EXPECT_EQ(rows[4].toArray()[1].toString(), QStringLiteral("linia\npierwsza"));
}

// A line break inside a cell is no column break: the row keeps its columns in the TXT file.
TEST_F(TabelaTest, TxtKeepsTheColumnsOfARowWithALineBreakInACell)
{
    add(QStringLiteral("linia\ndruga"), QStringLiteral("X"), Currency());
    fill();
    const QStringList lines = EksportTabeli(*grid, retTXT);
    ASSERT_EQ(lines.size(), grid->RowCount());
    // Each cell is followed by a tab, the last one too: "1.", the name with its break turned into
    // a blank, "X" and the empty zero amount give four tabs, as many as the header has.
    EXPECT_EQ(lines[1], QStringLiteral("1.\tlinia druga\tX\t\t"));
    EXPECT_EQ(lines[1].count(QLatin1Char('\t')), lines[0].count(QLatin1Char('\t')));
    for (const QString& l : lines)
        EXPECT_TRUE(l.endsWith(QLatin1Char('\t'))) << l.toStdString();
}

// What the mended buttons do: the clipboard gets the text, a save before any preparation
// writes the chosen form rather than an empty file.
TEST_F(TabelaTest, ClipboardGetsTheTabSeparatedTextAndAnUnpreparedSaveIsNotEmpty)
{
    fillStandard();
    TeTabela w;
    w.UstawGrid(grid);
    w.Przygotuj(retCSV);
    w.SkopiujDoSchowka();
    const QString clip = QApplication::clipboard()->text();
    // The copy is tab separated with capital headers and CR LF line ends even though CSV was
    // prepared just before.
    EXPECT_TRUE(clip.startsWith(QStringLiteral("#\tNAZWA\tMIASTO\tKWOTA\t\r\n"))) << clip.toStdString();
    EXPECT_EQ(w.Rodzaj(), retCSV) << "the prepared kind stays";

    // Przygotuj is left out on purpose; the result must equal the TXT golden file, so TXT is the
    // kind used when none was prepared.
    TeTabela fresh;
    fresh.UstawGrid(grid);
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("od razu.txt"));
    fresh.ZapiszDoPliku(file);
    QFile f(file);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll().toStdString(), tabelaGolden(QStringLiteral("tabela.txt")).toStdString());
}

// The tools' keys move through the table in the window itself, not only with their menu open.
TEST_F(TabelaTest, TheToolsKeysWorkInTheWindowWithoutTheirMenu)
{
    fillStandard();
    TeTabela w;
    w.UstawGrid(grid);
    w.show();
    w.activateWindow();
    // Shortcuts work only in the active window, so the keys wait until activation has really
    // happened.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&w));
    const int pierwszy = grid->FirstDataRow();
    grid->SetRow(pierwszy);
    QTest::keyClick(&w, Qt::Key_Right, Qt::ControlModifier);
    // The row is read from the source grid, which shows that the tool window moves the grid it was
    // given.
    EXPECT_EQ(grid->Row(), pierwszy + 1);
    QTest::keyClick(&w, Qt::Key_Left, Qt::ControlModifier);
    EXPECT_EQ(grid->Row(), pierwszy);
}

TEST(TabelaNazwy, SaveNamesTitlesAndFilters)
{
    // The leading "Te" or "te" and a trailing digit are dropped, so teKontrahenci2 gives
    // Kontrahenci; an empty form name falls back to Tabela. The kind decides the extension.
    const struct {
        QString form;
        int kind;
        QString name;
    } names[] = {
        {QStringLiteral("TeFaktury"), retTXT, QStringLiteral("Faktury.txt")},
        {QStringLiteral("teKontrahenci2"), retCSV, QStringLiteral("Kontrahenci.csv")},
        {QString(), retXML, QStringLiteral("Tabela.xml")},
    };
    for (const auto& n : names)
        EXPECT_EQ(QFileInfo(NazwaPlikuEksportu(n.form, n.kind)).fileName(), n.name) << n.form.toStdString();
    EXPECT_TRUE(TytulZapisuEksportu(retTXT, 1, 10).startsWith(QStringLiteral("Zapisz do pliku TXT · 1 linia · ")));
    EXPECT_TRUE(TytulZapisuEksportu(retXML, 5, 10).startsWith(QStringLiteral("Zapisz do pliku XML · 5 linie · ")));
    EXPECT_EQ(FiltrPlikuEksportu(retCSV), QStringLiteral("Pliki CSV separowane przecinkiem|*.csv"));
}

// A record whose XML cannot be written is named in the result instead of vanishing.
class TTabelaZlyXml : public TwoxGenericItem {
    WOX_CLASS(TTabelaZlyXml, TwoxGenericItem)
public:
    using TwoxGenericItem::TwoxGenericItem;
    // Fails on every call, standing in for a write that breaks off with an exception.
    bool ZapiszXML(const QString&) override { throw Exception(QStringLiteral("dysk pełny")); }
    QString GetNazwaObiektu() override { return QStringLiteral("Zły"); }
};
WOX_DEFINE_CLASS(TTabelaZlyXml)

TEST(TabelaObiekty, AFailingObjectIsReportedAndTheOthersAreWritten)
{
    TwoxGenericItem good(0, nullptr);
    TTabelaZlyXml bad(0, nullptr);
    QTemporaryDir dir;
    // the status bar follows the export object by object and is cleared at its end
    const TStatusHooks zachowane = StatusHooks;
    QStringList postep;
    int ukryto = 0;
    StatusHooks.PokazPostep = [&postep](int p, int n, const QString& t) { postep << QStringLiteral("%1/%2 %3").arg(p).arg(n).arg(t); };
    StatusHooks.UkryjPostep = [&ukryto] { ++ukryto; };
    // The failing object comes first, so the good one is written only if the loop goes on after an
    // exception. The null entry still takes a progress step, 3/3, but counts neither as a file nor
    // as an error.
    const TWynikEksportuObiektow w = EksportujObiektyDoXML({&bad, &good, nullptr}, dir.path());
    StatusHooks = zachowane;
    EXPECT_EQ(postep, (QStringList{QStringLiteral("1/3 Eksportuję"), QStringLiteral("2/3 Eksportuję"), QStringLiteral("3/3 Eksportuję")}));
    EXPECT_EQ(ukryto, 1);
    EXPECT_EQ(w.Plikow, 1);
    EXPECT_GT(w.Rozmiar, 0);
    ASSERT_EQ(w.Bledy.size(), 1);
    EXPECT_TRUE(w.Bledy[0].contains(QStringLiteral("dysk pełny")));
}

// ---- Table print ----

TEST_F(TabelaTest, PrintPageHoldsOnlyVisibleColumnsAndCellsAsText)
{
    // The three names cover markup that must appear as text, an empty cell, and bold tags that the
    // page drops while keeping the word.
    add(QStringLiteral("<img src=x onerror=alert(1)>"), QStringLiteral("Ukryte miasto"), Currency::fromInt(5));
    add(QString(), QStringLiteral("x"), Currency());
    add(QStringLiteral("<b>Pogrubiony</b>"), QStringLiteral("x"), Currency());
    fill();
    // Hides Miasto, whose text "Ukryte miasto" must then be absent from the page altogether, not
    // just invisible.
    grid->SetColumnVisible(2, false);
    const QString page = StronaWydrukuTabeli(*grid, QStringLiteral("Faktury <b>"), QStringLiteral("opis & więcej"));
    EXPECT_FALSE(page.contains(QStringLiteral("Ukryte miasto")));
    EXPECT_FALSE(page.contains(QStringLiteral("<img src=x")));
    EXPECT_TRUE(page.contains(QStringLiteral("&lt;img src=x onerror=alert(1)&gt;")));
    EXPECT_TRUE(page.contains(QStringLiteral("Faktury &lt;b&gt;")));
    EXPECT_TRUE(page.contains(QStringLiteral("opis &amp; więcej")));
    EXPECT_TRUE(page.contains(QStringLiteral("script-src 'none'")));
    EXPECT_TRUE(page.contains(QStringLiteral("<td> </td>"))) << "an empty cell is one blank";
    EXPECT_TRUE(page.contains(QStringLiteral("<td>Pogrubiony</td>"))) << "the grid's own formatting is dropped";
    EXPECT_TRUE(page.contains(QStringLiteral("<td class=R nowrap>"))) << "amounts right-aligned and unbroken";
    EXPECT_TRUE(page.contains(QStringLiteral("<tr class=gray>")));
    EXPECT_FALSE(page.contains(QRegularExpression(QStringLiteral("\r\n\r\n")))) << "empty lines are dropped";
    // Takes the text between the first and second gray row openings, cuts it at the row's end and
    // counts the cells: four columns less the hidden one leave three.
    const int headerCells = page.section(QStringLiteral("<tr class=gray>"), 1, 1).section(QStringLiteral("</tr>"), 0, 0).count(QStringLiteral("<td"));
    EXPECT_EQ(headerCells, 3);
}

// A document printed as a table (the cash report): the description keeps the caller's line
// breaks and the lines to sign come under the table; any other markup stays text.
TEST_F(TabelaTest, DescriptionAndTextUnderTheTableKeepOnlyTheirLineBreaks)
{
    fillStandard();
    // Built before SetTekstPodTabela, because the text is stored on the grid and would show up in
    // each later page.
    const QString bez = StronaWydrukuTabeli(*grid, QStringLiteral("Raport kasowy nr 3"), QStringLiteral("opis"));
    EXPECT_FALSE(bez.contains(QStringLiteral("podtabela>"))) << "no text, no block";
    grid->SetTekstPodTabela(QStringLiteral("Sporządził (kasjer): ....<br><br>Sprawdził: <i>x</i>"));
    // The capital <BR> comes out as <br>, so the tag is recognised in either case, while <b> is
    // escaped.
    const QString page = StronaWydrukuTabeli(*grid, QStringLiteral("Raport kasowy nr 3"),
                                             QStringLiteral("Otwarcie: 1-06-2026 · stan początkowy 1 850,00 zł<BR>Zamknięcie: <b>x</b>"));
    EXPECT_TRUE(page.contains(QStringLiteral("Otwarcie: 1-06-2026 · stan początkowy 1 850,00 zł<br>Zamknięcie: &lt;b&gt;x&lt;/b&gt;")))
        << page.toStdString();
    EXPECT_TRUE(page.contains(QStringLiteral("<div class=podtabela>Sporządził (kasjer): ....<br><br>Sprawdził: &lt;i&gt;x&lt;/i&gt;</div>")))
        << page.toStdString();
    EXPECT_LT(page.indexOf(QStringLiteral("</table>")), page.indexOf(QStringLiteral("class=podtabela"))) << "under the table";
}

TEST(TabelaStrona, ConditionalLinesAndVariables)
{
    // The cases below show which values make a condition false: an empty text, "nie", a lone
    // blank, and a name that isn't in the list at all, such as Brak. Names and the word If match
    // in any letter case.
    const TZmienneStrony vars{{QStringLiteral("PlikLogo"), QStringLiteral("logo.png")},
                              {QStringLiteral("Pusta"), QString()},
                              {QStringLiteral("Nie"), QStringLiteral("nie")},
                              {QStringLiteral("Blank"), QStringLiteral(" ")}};
    // A line with a false condition goes together with its line end, and empty lines go too. In
    // the third case the Nie line, the empty line and the Blank line all vanish, which leaves just
    // "c".
    const struct {
        QString in;
        QString out;
    } cases[] = {
        {QStringLiteral("[If:PlikLogo]<img src=\"[plikLOGO]\">"), QStringLiteral("<img src=\"logo.png\">")},
        {QStringLiteral("[if:Pusta]<p>x</p>\r\nreszta"), QStringLiteral("reszta")},
        {QStringLiteral("[If:Nie]a\r\n\r\n[If:Blank]b\r\nc"), QStringLiteral("c")},
        {QStringLiteral("[If:Brak]a\r\nb"), QStringLiteral("b")},
    };
    for (const auto& c : cases)
        EXPECT_EQ(WypelnijStroneTabeli(c.in, vars), c.out) << c.in.toStdString();
}

TEST(TabelaStrona, PdfNameCarriesTheFormAndTheDay)
{
    // The form name loses its "Te" as in the export names, and the day has no leading zero while
    // the month does: 5 January gives 5-01-2026.
    const QString name = QFileInfo(PlikPdfTabeli(QStringLiteral("TeFaktury"), QDateToDateTime(QDate(2026, 1, 5)))).fileName();
    EXPECT_EQ(name, QStringLiteral("Tabela Faktury 5-01-2026.pdf"));
}

TEST_F(TabelaTest, PrintToPdfIsA4Landscape)
{
    if (QStandardPaths::findExecutable(QStringLiteral("pdfinfo")).isEmpty())
        GTEST_SKIP() << "pdfinfo (poppler-utils) is not installed";
    fillStandard();
    TeTabela_Wydruk w(window.get());
    w.UstawGrid(grid);
    w.TytulStrony = QStringLiteral("Faktury");
    w.show();
    // Both are needed: a running engine, and the page file that the window writes for it to load.
    if (!tabelaWaitFor([&] { return w.edge->Active() && !w.PlikStrony().isEmpty(); }, 20000))
        GTEST_SKIP() << "the browser engine did not start";
    ASSERT_TRUE(QFileInfo(w.PlikStrony()).isFile());
    bool done = false, ok = false;
    // The condition is never true, so this is a plain pause of 1.5 seconds that keeps handling
    // events and gives the page time to load.
    tabelaWaitFor([] { return false; }, 1500);
    // The result arrives later through the callback, so the test has to keep the event loop
    // running until done is set.
    w.WydrukDoPdf([&](bool result) {
        done = true;
        ok = result;
    });
    if (!tabelaWaitFor([&] { return done; }, 60000))
        GTEST_SKIP() << "the browser engine did not print";
    ASSERT_TRUE(ok);
    const QString info = tabelaTool(QStringLiteral("pdfinfo"), {w.PlikPdf()});
    const QRegularExpressionMatch m = QRegularExpression(QStringLiteral("Page size:\\s+([\\d.]+) x ([\\d.]+) pts")).match(info);
    ASSERT_TRUE(m.hasMatch()) << info.toStdString();
    // A4 is 297 by 210 mm; at 72 points to 25.4 mm that is about 841.9 by 595.3, rounded to 842 by
    // 595. The larger number first means landscape.
    EXPECT_EQ(qRound(m.captured(1).toDouble()), 842) << "A4 across";
    EXPECT_EQ(qRound(m.captured(2).toDouble()), 595);
    EXPECT_TRUE(w.bPapier->isVisibleTo(&w));
}


// ---- The window ----

TEST_F(TabelaTest, StandardColumnsAreTickedAndUntickingHidesTheColumn)
{
    fillStandard();
    TeTabela w;
    w.UstawGrid(grid);
    w.show();
    QApplication::processEvents();
    EXPECT_EQ(w.windowTitle(), QStringLiteral("Tabela Faktury")) << "named after the grid";
    QStringList captions;
    // The "#" column isn't offered, so list item i stands for grid column i + 1.
    for (int i = 0; i < w.lbStandardowe->count(); ++i) {
        captions << w.lbStandardowe->item(i)->text();
        EXPECT_EQ(w.lbStandardowe->item(i)->checkState(), Qt::Checked);
    }
    EXPECT_EQ(captions, (QStringList{QStringLiteral("Nazwa"), QStringLiteral("Miasto"), QStringLiteral("Kwota")}));
    // Changing the state in code sends the same signal as a click. Item 1 is Miasto, so column 2
    // must be hidden at once and column 1 left alone.
    w.lbStandardowe->item(1)->setCheckState(Qt::Unchecked);
    EXPECT_FALSE(grid->IsColumnVisible(2));
    EXPECT_TRUE(grid->IsColumnVisible(1));
    EXPECT_TRUE(w.pc->isTabVisible(w.pc->indexOf(w.tsCache)));
    w.pc->setCurrentWidget(w.tsCache);
    // The table has one row for each grid row, the header included. The header has no document
    // behind it and shows "nil", while row 1 shows the class of its document.
    EXPECT_EQ(w.dg->rowCount(), grid->RowCount());
    EXPECT_EQ(w.dg->item(1, 1)->text(), QStringLiteral("TTabelaDoc"));
    EXPECT_EQ(w.dg->item(0, 1)->text(), QStringLiteral("nil"));
}

TEST_F(TabelaTest, AGridOfPlainTextsHidesTheObjectTabs)
{
    fillStandard();
    // The rows were filled from documents, yet once the grid is marked static the window must
    // treat it as plain text: both object tabs and the panel of standard columns are hidden.
    grid->SetStatic(true);
    // A name set on the grid takes precedence in the title over the one derived from its object
    // name sgFaktury.
    grid->SetNazwaTabeli(QStringLiteral("Stawki"));
    TeTabela w;
    w.UstawGrid(grid);
    w.show();
    QApplication::processEvents();
    EXPECT_EQ(w.windowTitle(), QStringLiteral("Tabela Stawki"));
    EXPECT_EQ(w.InfoTekst(), QStringLiteral("Tabela nie zawiera obiektów z bazy danych."));
    EXPECT_TRUE(w.lbTabInfo->text().endsWith(w.InfoTekst()));
    EXPECT_FALSE(w.pc->isTabVisible(w.pc->indexOf(w.tsCache)));
    EXPECT_FALSE(w.pc->isTabVisible(w.pc->indexOf(w.tsObiekt)));
    EXPECT_FALSE(w.pStandardowe->isVisibleTo(&w));
}
