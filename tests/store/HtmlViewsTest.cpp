// Record pages built from ".apka" templates: the document page, the item table, the
// conditional lines, escaping of record values, the stock templates and the right panel.
#include "CommonFixtures.h"

#include "core/WoxFiles.h"
#include "core/woxHTML.h"
#include "core/woxReg.h"
#include "core/woxStrings.h"
#include "store/WoxList.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QScopeGuard>

namespace {

// A fixed sGUID makes whole pages comparable as text: dok() stores it in the record, and the
// full-page checks expect it in the last body line.
const QString htmlGuid = QStringLiteral("{11111111-2222-3333-4444-555555555555}");

// Wraps the body lines a test expects in the fixed head, style and closing tags, joined with CRLF
// and with no break after the last line. Comparing against the result checks the order, the
// separators and the absence of blank lines across the whole page. The title is written in, so it
// fits only records numbered FV 1/2026.
QString htmlPage(const QStringList& body)
{
    QStringList lines{QStringLiteral("<html>"), QStringLiteral("<head>"), QStringLiteral("<meta charset=\"utf-8\">"),
                      QStringLiteral("<meta http-equiv=\"Content-Security-Policy\" content=\"script-src 'none'; object-src 'none'\">"),
                      QStringLiteral("<title>FV 1/2026</title>"), QStringLiteral("</head>"), QStringLiteral("<style>"),
                      QStringLiteral("body { font-family: sans-serif; }"), QStringLiteral("</style>"), QStringLiteral("<body>")};
    lines << body << QStringLiteral("</body>") << QStringLiteral("</html>");
    return lines.join(QStringLiteral("\r\n"));
}

class HtmlViewsTest : public ApkaRecordTest {
protected:
    void SetUp() override
    {
        ApkaRecordTest::SetUp();
        // Each test starts without the user's copies of the view.
        for (const QString& f : QDir(ApkaFolder()).entryList({QStringLiteral("ApkaDok.*")}, QDir::Files))
            QFile::remove(ApkaFolder() + f);
    }
    // Each value exercises a different rule: the ampersand in Opis must come out escaped,
    // Zaplacono keeps its conditional line, and the markup in htmlUwagi must reach the page
    // unescaped. Every call makes another record.
    TApkaDok* dok()
    {
        TApkaDok* d = newDok(QStringLiteral("FV 1/2026"));
        d->Lock();
        d->SetOpis(QStringLiteral("Śruby & nakrętki"));
        d->SetZaplacono(true);
        d->SethtmlUwagi(QStringLiteral("<b>pilne</b>"));
        d->SetsGUID(htmlGuid);
        d->Unlock();
        return d;
    }
};

} // namespace

TEST_F(HtmlViewsTest, DocumentPageFromTemplates)
{
    // The text under 214 comes back in the page's woxvelto line, with its ampersand escaped. The
    // item table test sets no such text and expects that line to end after the word.
    TTestUstawienia::values = {{214, QStringLiteral("Dziękujemy & zapraszamy")}, {163, true}, {133, true}};
    const QString html = dok()->HTMLDokumentu(QStringLiteral("ApkaDok"), true);
    // Blank template lines are gone, the field "numer" took the property Numer, the line of
    // [If:Zaplacono] stays bare, and the [If:IlePozycji] line of a page without a table goes.
    EXPECT_EQ(html, htmlPage({QStringLiteral("<h1>Faktura FV 1/2026</h1>"), QStringLiteral("<p>Śruby &amp; nakrętki</p>"),
                              QStringLiteral("<p>Zapłacono</p>"), QStringLiteral("<p><b>pilne</b></p>"),
                              QStringLiteral("<p>woxvelto <span class=C>Dziękujemy &amp; zapraszamy</span></p>"),
                              QStringLiteral("<small>") + htmlGuid + QStringLiteral("</small>")}));
    EXPECT_TRUE(dok()->HTMLDokumentu(QStringLiteral("ApkaDok"), false).isEmpty());
}

TEST_F(HtmlViewsTest, ItemTableNumbersRowsAndCountsThem)
{
    TApkaDok* d = dok();
    TWoxList items;   // a plain list: the lines are the test's to free
    // Declared after items, so it is destroyed first and frees the lines while the list still
    // exists, also when the test leaves early.
    const auto freeLines = qScopeGuard([&items] { items.FreeAll(); });
    // The second line covers two edge cases: the quotes in the name must become &quot;, and a
    // quantity of 0 must give a cell holding a single space instead of "0".
    for (const auto& [name, qty] : {std::pair{QStringLiteral("Śruba"), 10}, std::pair{QStringLiteral("Nakrętka \"M8\""), 0}}) {
        auto* line = new TApkaPozycja(1, nullptr);
        line->SetNazwa(name);
        line->SetIlosc(qty);
        items.AddItem(line);
    }
    // The last argument is 0, yet two rows and "Pozycji: 2" are expected: a list that is passed in
    // decides the count itself.
    const QString html = d->HTMLTabeli(QStringLiteral("ApkaDok"), &items, true, 0);
    EXPECT_EQ(html, htmlPage({QStringLiteral("<h1>Faktura FV 1/2026</h1>"), QStringLiteral("<p>Śruby &amp; nakrętki</p>"),
                              QStringLiteral("<p>Zapłacono</p>"), QStringLiteral("<p>Pozycji: 2</p>"), QStringLiteral("<table>"),
                              QStringLiteral("<tr><td>1</td><td>Śruba</td><td>10</td></tr>"),
                              QStringLiteral("<tr><td>2</td><td>Nakrętka &quot;M8&quot;</td><td> </td></tr>"),
                              QStringLiteral("</table>"), QStringLiteral("<p><b>pilne</b></p>"), QStringLiteral("<p>woxvelto </p>"),
                              QStringLiteral("<small>") + htmlGuid + QStringLiteral("</small>")}));
}

TEST_F(HtmlViewsTest, TableWithoutItemsAndRowsFromTheObjectItself)
{
    TApkaDok* d = dok();
    TWoxList none;
    // The reverse case: the count argument says 5 but the list is empty, so the page must report 0
    // items and leave out the table's opening and closing lines as well as its rows.
    const QString empty = d->HTMLTabeli(QStringLiteral("ApkaDok"), &none, false, 5);
    EXPECT_FALSE(empty.contains(QStringLiteral("<table>")));
    EXPECT_FALSE(empty.contains(QStringLiteral("</table>")));
    EXPECT_TRUE(empty.contains(QStringLiteral("<p>Pozycji: 0</p>")));

    // Without a list the object fills each row itself while CurItem walks the rows; "[#]" stays.
    const QString own = d->HTMLTabeli(QStringLiteral("ApkaDok"), nullptr, false, 2);
    // Both rows are matched as one text with a single CRLF between them, so they must be adjacent
    // and in order. The names poz1 and poz2 show that rows count from 1.
    EXPECT_TRUE(own.contains(QStringLiteral("<tr><td>[#]</td><td>poz1</td><td> </td></tr>\r\n<tr><td>[#]</td><td>poz2</td><td> </td></tr>")))
        << own;
    // After two rows CurItem is 0 again, so the object is not left standing on its last row.
    EXPECT_EQ(d->CurItem, 0);
}

TEST_F(HtmlViewsTest, ConditionalLines)
{
    const TCustomWoxStrings none;
    // Only "False", "nie" in either case, and empty or blank text hide the line. Any other text
    // keeps it, and that includes "0", which does not count as false here.
    struct Case {
        const char* value;
        bool kept;
    } cases[] = {{"TAK", true}, {"True", true}, {"0", true}, {"False", false}, {"nie", false}, {"NIE", false}, {" ", false}, {"", false}};
    for (const Case& c : cases) {
        TCustomWoxStrings fields;
        fields.SetLine(QStringLiteral("Zaplacono"), QString::fromUtf8(c.value));
        // The template writes the condition in lower case while the field is named Zaplacono, so
        // the match must ignore case. A hidden line takes its break with it: the result is a,
        // CRLF, b, with no blank line between.
        const QString page = WypelnijSzablonHTML(QStringLiteral("a\r\n[if:zaplacono]Zapłacono\r\nb"), fields, {});
        EXPECT_EQ(page, c.kept ? QStringLiteral("a\r\nZapłacono\r\nb") : QStringLiteral("a\r\nb")) << c.value;
    }
    // A field that is not in the list at all hides its line too.
    EXPECT_EQ(WypelnijSzablonHTML(QStringLiteral("[If:Brak]x\r\n\r\ny"), none, {}), QStringLiteral("y"));
}

TEST_F(HtmlViewsTest, RecordValuesCannotBringMarkupOrScripts)
{
    // A party or description received from outside may hold entities that decode to a script.
    TApkaDok* d = dok();
    // Mixes literal tags with entities that are already escaped, so neither form may turn into a
    // live tag in the page.
    d->SetOpis(QStringLiteral("<i>x</i>&lt;script&gt;alert(1)&lt;/script&gt;"));
    const QString html = d->HTMLDokumentu(QStringLiteral("ApkaDok"), true);
    EXPECT_FALSE(html.contains(QStringLiteral("<script")));
    EXPECT_FALSE(html.contains(QStringLiteral("<i>")));
    EXPECT_TRUE(html.contains(QStringLiteral("script-src 'none'")));
    // The own company's data keeps its line breaks while its texts are escaped.
    TDane firm;
    firm.SetFirma(QStringLiteral("A&B <Sp. z o.o.>"));
    firm.SetAdres(QStringLiteral("Polna 1"));
    StoreServices().WlasnaFirma = [&firm]() -> const TWoxBaseObject* { return &firm; };
    QFile own(ApkaFolder() + QStringLiteral("ApkaDok.body.extra.apka"));
    ASSERT_TRUE(own.open(QIODevice::WriteOnly | QIODevice::Truncate));
    // Template files are Windows-1250 text.
    own.write("<div>[app.U\xbf" "ytkownik.Dane]</div>\n");
    own.close();
    // The extra template was written after the first page was built, so this call has to read the
    // template files again. In the expected text the <BR> between name and address stays markup,
    // while the company name's own & and < are escaped.
    const QString withFirm = d->HTMLDokumentu(QStringLiteral("ApkaDok"), true);
    EXPECT_TRUE(withFirm.contains(QStringLiteral("<div>A&amp;B &lt;Sp. z o.o.&gt; <BR> Polna 1"))) << withFirm;
    // The service holds a reference to the local firm, so it is cleared before firm goes out of
    // scope.
    StoreServices().WlasnaFirma = nullptr;
}

TEST_F(HtmlViewsTest, StockTemplateNeverOverwritesTheUsersCopy)
{
    TApkaDok* d = dok();
    const QString own = ApkaFolder() + QStringLiteral("ApkaDok.head.apka");
    QFile f(own);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write("<title>Moja [Numer]</title>\n");
    f.close();
    const QString html = d->HTMLDokumentu(QStringLiteral("ApkaDok"), true);
    EXPECT_TRUE(html.contains(QStringLiteral("<title>Moja FV 1/2026</title>")));
    // The file must still hold the [Numer] placeholder: fields are filled in the page text and
    // never written back to the template.
    EXPECT_EQ(LoadTextReplace(own), QStringLiteral("<title>Moja [Numer]</title>"));
    // Missing files are taken from the program folder.
    EXPECT_TRUE(QFileInfo::exists(ApkaFolder() + QStringLiteral("ApkaDok.body.top.apka")));
    EXPECT_FALSE(QFileInfo::exists(ApkaFolder() + QStringLiteral("ApkaDok.table.row.apka")))
        << "the document page copies only its own five templates";
}

TEST_F(HtmlViewsTest, RightPanelFollowsTheClassLayout)
{
    TApkaDok* d = dok();
    EXPECT_EQ(d->GetPrawyPanel(), d->GetZnacznikText()) << "no layout: the one-line description";

    const QString key = QStringLiteral("Software\\WOX\\Tożsamości\\Firma\\Prawy panel");
    // The layout is stored under the class name as one line, where "|" stands for a line break;
    // reading it back gives two lines.
    TwoxReg(key).SetString(QStringLiteral("TApkaDok"), QStringLiteral("Nr: [Numer]|[Opis]"));
    TwoxReg(key).SetString(QStringLiteral("TApkaDok-bold"), QStringLiteral("True"));
    EXPECT_EQ(d->GetUkladPrawegoPanelu(), QStringLiteral("Nr: [Numer]\r\n[Opis]"));
    // Bold wraps only the values put in for the fields, so the layout's own "Nr: " stays plain.
    EXPECT_EQ(d->GetPrawyPanel(), ToLabelHtml(QStringLiteral("Nr: <B>FV 1/2026</B>\r\n<B>Śruby &amp; nakrętki</B>")));

    // The layout in the subkey now replaces the two-line one, so Opis and "Nr: " disappear. The
    // "-nazwa" value puts the field's name before its value, and the bold setting from the main
    // key still applies.
    TwoxReg(key + QStringLiteral("\\Inny format")).SetString(QStringLiteral("TApkaDok"), QStringLiteral("[Numer]"));
    TwoxReg(key).SetString(QStringLiteral("TApkaDok-nazwa"), QStringLiteral("1"));
    EXPECT_EQ(d->GetPrawyPanel(), ToLabelHtml(QStringLiteral("Numer: <B>FV 1/2026</B>")));
}

TEST_F(HtmlViewsTest, PrintHtmlWritesThePageAndOpensThePrintWindow)
{
    TApkaDok* d = dok();
    EXPECT_THROW(d->DrukujHTML(QStringLiteral("ApkaDok"), nullptr, false, 0), EAbort) << "no print window registered";
    QString shown;
    WspolneUslugi().PokazDrukowanie = [&shown](const QString& file) {
        shown = file;
        return true;
    };
    // The window callback runs within this call and receives the path of the page file, which must
    // still be readable once the call has returned.
    EXPECT_TRUE(d->DrukujHTML(QStringLiteral("ApkaDok"), nullptr, false, 0));
    EXPECT_EQ(shown, d->GetHtmlFileName());
    EXPECT_TRUE(LoadTextReplace(shown).contains(QStringLiteral("<h1>Faktura FV 1/2026</h1>")));
}
