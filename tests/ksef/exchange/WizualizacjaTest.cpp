// FA(3) pages and comparisons: our style sheets' markers filled with escaped values, Unicode
// kept, the official sheet rendering every sample offline (country names through the schema
// catalogue), a hostile sheet or invoice reaching neither the network nor the disk; the field
// by field comparison of two invoices, and rebuilt invoices valid against the schema.
#include "WymianaFixture.h"

#include "core/woxFileInfo.h"
#include "ksef/exchange/ksefBibliotekaXslt.h"
#include "ksef/exchange/ksefFaktury_Porownanie.h"
#include "ksef/exchange/ksefTransformata.h"
#include "ksef/model/ksefSekcjeFA3.h"
#include "ksef/model/woxWalidatorFA3.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTcpServer>

using namespace wymiana;

namespace {

// Holds the helpers the cases share and drops the transforms after each one. The cases reach the
// sheets through TransformataNowa, TransformataStara and TransformataRzadowa and never delete what
// these return.
class WizualizacjaTest : public WymianaTest {
protected:
    void TearDown() override
    {
        // The transforms go before the base fixture takes its own set-up down, the reverse of the
        // order in which they came.
        ZwolnijTransformaty();
        WymianaTest::TearDown();
    }

    // Sets just the three KSeF values the pages print. An empty text or a date of 0 stands for a
    // value that is not known, and the rest of the metadata keeps its defaults.
    static TNumerDataLinkKSEF rekord(const QString& numer, const QString& link, TDateTime data)
    {
        TNumerDataLinkKSEF r;
        r.Metadane.NumerKSEF = numer;
        r.Metadane.DataNumeruKSEF = data;
        r.Link = link;
        return r;
    }
    // Changes the first occurrence only, in a copy, so the caller's text stays as it was. A text
    // that is not found fails the case but comes back unchanged, so a sample that has moved on is
    // reported here and not as a puzzling page later.
    static QString zamien(QString xml, const QString& z, const QString& na)
    {
        const qsizetype at = xml.indexOf(z);
        EXPECT_GE(at, 0) << z.toStdString();
        return at < 0 ? xml : xml.replace(at, z.size(), na);
    }
};

TEST_F(WizualizacjaTest, OurSheetFillsItsMarkers)
{
    const TXMLFaktura f = LoadFakturaXML(probka(QStringLiteral("FA_3_Przykład_1.xml")));
    const QString numer = numerKSEF(1);
    const QString link = QStringLiteral("https://qr.ksef.mf.gov.pl/invoice/9999999999/15-02-2026/abc");
    // The record carries 09:30 as its time, but the number's span below expects the day alone,
    // 15-02-2026.
    const QString strona = TransformataNowa()->Transformuj(f, rekord(numer, link, EncodeDateTime(2026, 2, 15, 9, 30)));
    EXPECT_TRUE(strona.contains(QStringLiteral("FV2026/02/150")));
    EXPECT_TRUE(strona.contains(QStringLiteral("<span id=\"woxNumerKSEF\" class=\"woxLabelSpan label-data-info--value\">Numer KSEF: "
                                               "<a href=\"%1\">%2</a> z 15-02-2026</span>")
                                    .arg(link, numer)))
        << strona.toStdString();
    // The address stands twice, as the target and as the words of the link; a single arg call
    // fills both %1 places.
    EXPECT_TRUE(strona.contains(QStringLiteral("<span id=\"woxQR\" class=\"woxLabelSpan woxQR label-data-info--value\" >"
                                               "Sprawdź tę fakturę w KSEF: <a href=\"%1\">%1</a></span>")
                                    .arg(link)));
    // This moment is not the record's but a constant, so the case holds only while the program's
    // clock stands at 02-03-2026 10:00.
    EXPECT_TRUE(strona.contains(QStringLiteral("<div id=\"woxInfo\">wizualizacja z 02-03-2026 10:00"))) << strona.right(600).toStdString();
    EXPECT_TRUE(strona.contains(QStringLiteral("- bez dokumentu")));
    EXPECT_TRUE(strona.contains(QStringLiteral("style=\"clear: both;\">wizualizacja z")));
    // A filled marker replaces its empty form. One of these still on the page would mean that the
    // text was added beside the marker or never reached it.
    for (const char* pusty : {"<span id=\"woxNumerKSEF\"></span>", "<span id=\"woxQR\"></span>", "<span id=\"woxInfo\"></span>",
                              "<!--woxInfo-->"})
        EXPECT_FALSE(strona.contains(QString::fromLatin1(pusty))) << pusty;
}

// An invoice marked for split payment (P_18A = 1) shows the words the law asks for on both of
// our pages; marked 2, it does not.
TEST_F(WizualizacjaTest, SplitPaymentShowsItsWords)
{
    const QString xml = probka(QStringLiteral("FA_3_Przykład_1.xml"));
    // The sample has to start from 2, or the unmarked round would prove nothing and the marked one
    // would have nothing to replace.
    ASSERT_TRUE(xml.contains(QStringLiteral("<P_18A>2</P_18A>")));
    for (const bool mpp : {false, true}) {
        const QString tekst = mpp ? zamien(xml, QStringLiteral("<P_18A>2</P_18A>"), QStringLiteral("<P_18A>1</P_18A>")) : xml;
        const TXMLFaktura f = LoadFakturaXML(tekst);
        for (TTransformataKSEF* t : {TransformataNowa(), TransformataStara()}) {
            const QString strona = t->Transformuj(f, TNumerDataLinkKSEF());
            // Comparing with mpp checks both directions: the words have to be there for 1 and
            // absent for 2, on either sheet.
            EXPECT_EQ(strona.contains(QStringLiteral("mechanizm podzielonej płatności")), mpp) << t->Plik().toStdString();
        }
    }
}

TEST_F(WizualizacjaTest, MissingKsefDataLeavesTheNumberAndSaysSo)
{
    const TXMLFaktura f = LoadFakturaXML(probka(QStringLiteral("FA_3_Przykład_1.xml")));
    struct Przypadek {
        QString numer, link;
        TDateTime data;
        QString numerSpan;   // what the number span holds; empty: left as the sheet wrote it
        bool qrBezLinku;
    };
    const QString n = numerKSEF(2);
    const QString l = QStringLiteral("https://qr.ksef.mf.gov.pl/invoice/x");
    // The rows take away one thing after another. The second has a date but no link, and its span
    // ends right after the number, so a date without a link is not printed. The third has a link
    // but no date, and the " z ..." part is left out.
    const Przypadek przypadki[] = {
        {QString(), QString(), 0, QString(), true},
        {n, QString(), EncodeDateTime(2026, 2, 15), QStringLiteral("Numer KSEF: ") + n, true},
        {n, l, 0, QStringLiteral("Numer KSEF: <a href=\"%1\">%2</a>").arg(l, n), false},
    };
    for (const Przypadek& c : przypadki) {
        const QString strona = TransformataNowa()->Transformuj(f, rekord(c.numer, c.link, c.data));
        if (c.numerSpan.isEmpty())
            EXPECT_TRUE(strona.contains(QStringLiteral("<span id=\"woxNumerKSEF\"></span>")));
        else
            EXPECT_TRUE(strona.contains(QStringLiteral("label-data-info--value\">") + c.numerSpan + QStringLiteral("</span>")))
                << strona.toStdString();
        // The sentence follows the missing link, not the missing number: the second row has a
        // number and still expects it.
        EXPECT_EQ(strona.contains(QStringLiteral(
                      "Wizualizację wygenerowano bez metadanych KSEF. Nie zawiera linku weryfikacyjnego KSEF.")),
                  c.qrBezLinku);
    }
}

TEST_F(WizualizacjaTest, ValuesAreTextAndUnicodeStays)
{
    QString xml = probka(QStringLiteral("FA_3_Przykład_1.xml"));
    // Reading the XML turns the entities into real angle brackets, so the invoice number becomes a
    // live script tag. The sheet has to escape it again on output, which is why the entities are
    // looked for in the page.
    xml = zamien(xml, QStringLiteral("<P_2>FV2026/02/150</P_2>"), QStringLiteral("<P_2>&lt;script&gt;alert(1)&lt;/script&gt;</P_2>"));
    const qsizetype nazwa = xml.indexOf(QStringLiteral("<Nazwa>"));
    ASSERT_GT(nazwa, 0);
    // The tag <Nazwa> is 7 characters long, so the Greek and Cyrillic words land at the very start
    // of the name.
    xml.insert(nazwa + 7, QStringLiteral("Ωμέγα Жук "));
    const TXMLFaktura f = LoadFakturaXML(xml);
    // The link and the number come from outside too.
    const TNumerDataLinkKSEF r = rekord(QStringLiteral("<b>1</b>"), QStringLiteral("https://x/\"><script>"), 0);
    for (TTransformataKSEF* t : {TransformataNowa(), TransformataStara()}) {
        const QString strona = t->Transformuj(f, r);
        // This covers two ways in: the invoice number, and the link, whose quote and bracket would
        // close the href attribute and open a tag if they were written raw.
        EXPECT_FALSE(strona.contains(QStringLiteral("<script")));
        EXPECT_TRUE(strona.contains(QStringLiteral("&lt;script&gt;alert(1)&lt;/script&gt;")));
        EXPECT_FALSE(strona.contains(QStringLiteral("<b>1</b>")));
        EXPECT_TRUE(strona.contains(QStringLiteral("Ωμέγα Жук")));
    }
}

TEST_F(WizualizacjaTest, OfficialSheetRendersEverySampleOffline)
{
    // Anything that reaches for the network would knock here.
    QTcpServer pulapka;
    ASSERT_TRUE(pulapka.listen(QHostAddress::LocalHost));
    // Code that honours http_proxy would send its request to the trap whatever host it asked for.
    // The port is the free one the system gave to listen.
    qputenv("http_proxy", QStringLiteral("http://127.0.0.1:%1").arg(pulapka.serverPort()).toLatin1());
    const QDir dir(QStringLiteral(WOX_TEST_REFERENCE "/fa3/samples"));
    const QStringList pliki = dir.entryList({QStringLiteral("*.xml")}, QDir::Files, QDir::Name);
    // The exact count keeps the loop from passing on an empty or half-filled folder.
    ASSERT_EQ(pliki.size(), 21);
    TTransformataKSEF* t = TransformataRzadowa();
    int zPolska = 0;
    for (const QString& p : pliki) {
        const QString xml = probka(p);
        const TXMLFaktura f = LoadFakturaXML(xml);
        const QString strona = t->Transformuj(f, TNumerDataLinkKSEF());
        // A transformation that fails can answer with a page of its own words, so a page that is
        // merely not empty would prove little.
        EXPECT_FALSE(strona.startsWith(QStringLiteral("Nie udało się"))) << p.toStdString() << strona.left(400).toStdString();
        const QString numer = f.Fa().Text(QStringLiteral("P_2"));
        // The number is escaped before the search, because a number with & or < stands in the page
        // in its escaped form.
        EXPECT_TRUE(strona.contains(numer.toHtmlEscaped())) << p.toStdString();
        // Not every sample needs a country, so the pages that show one are counted and a single
        // one is enough.
        zPolska += strona.contains(QStringLiteral("(POLSKA)")) ? 1 : 0;
        // The official sheet carries none of our markers: nothing is added.
        EXPECT_FALSE(strona.contains(QStringLiteral("woxInfo")));
    }
    EXPECT_GT(zPolska, 0);   // country names come through the catalogue
    // The server learns of a waiting connection through the event loop; without this turn the
    // check below would pass even after a knock.
    QCoreApplication::processEvents();
    EXPECT_FALSE(pulapka.hasPendingConnections());
    // The variable belongs to the whole process, and later cases would inherit the proxy.
    qunsetenv("http_proxy");
}

TEST_F(WizualizacjaTest, AHostileSheetReachesNeitherDiskNorNetwork)
{
    QTcpServer pulapka;
    ASSERT_TRUE(pulapka.listen(QHostAddress::LocalHost));
    const QString zapis = folder + QStringLiteral("zapisany.txt");
    const QString arkusz = folder + QStringLiteral("zly.xsl");
    QFile f(arkusz);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    // The sheet tries both directions: document() reads from the trap's port (%1), and
    // exsl:document writes a file at the path in %2.
    f.write(QStringLiteral(
                "<xsl:stylesheet version=\"1.0\" xmlns:xsl=\"http://www.w3.org/1999/XSL/Transform\" "
                "xmlns:exsl=\"http://exslt.org/common\" extension-element-prefixes=\"exsl\">"
                "<xsl:template match=\"/\"><html><body>"
                "<p>n=<xsl:value-of select=\"count(document('http://127.0.0.1:%1/x.xml'))\"/></p>"
                "<exsl:document href=\"%2\" method=\"text\">sekret</exsl:document>"
                "<p>ok</p></body></html></xsl:template></xsl:stylesheet>")
                .arg(pulapka.serverPort())
                .arg(zapis)
                .toUtf8());
    // Closing flushes the text to disk before the transform opens the same path.
    f.close();
    TTransformataKSEF t(arkusz);
    const QString strona = t.Transformuj(LoadFakturaXML(probka(QStringLiteral("FA_3_Przykład_1.xml"))), TNumerDataLinkKSEF());
    QCoreApplication::processEvents();
    EXPECT_FALSE(pulapka.hasPendingConnections());
    EXPECT_FALSE(QFileInfo::exists(zapis));
    // A document that was loaded counts as one node and would print n=1. The case does not ask
    // whether the rest of the page is made or the whole transformation is given up.
    EXPECT_FALSE(strona.contains(QStringLiteral("n=1")));
}

TEST_F(WizualizacjaTest, AMissingSheetStopsWithItsName)
{
    const QString brak = folder + QStringLiteral("ksef/brak.xsl");
    // The constructor itself stops, so no object without a sheet can exist; the message is shown
    // before EAbort leaves it.
    EXPECT_THROW(TTransformataKSEF t(brak), EAbort);
    ASSERT_FALSE(ScriptedMessages::instance().shown.isEmpty());
    const QString tekst = ScriptedMessages::instance().shown.last().text;
    EXPECT_TRUE(tekst.contains(QStringLiteral("Nie znalazłem pliku transformaty."))) << tekst.toStdString();
    EXPECT_TRUE(tekst.contains(brak));
    EXPECT_TRUE(tekst.contains(QStringLiteral("Pobierz kolejną aktualizację.")));
    // The shipped sheets are always at hand.
    EXPECT_NE(TransformataNowa(), nullptr);
    // A failed attempt at another sheet does not spoil the shared ones.
    EXPECT_NE(TransformataStara(), nullptr);
}

// The library's own words about a sheet it cannot compile reach the user, and its error
// reporter is given back as it was after the attempt.
TEST_F(WizualizacjaTest, ABrokenSheetStopsWithTheLibrarysReportAndItsReporterIsPutBack)
{
    const FunkcjeXslt* x = BibliotekaXslt();
    ASSERT_NE(x, nullptr);
    // The table holds pointers to the library's global variables, so the values behind them are
    // copied now. Keeping the pointers would compare each variable with itself at the end.
    const xmlGenericErrorFunc reporter = *x->xsltGenericError;
    void* const kontekst = *x->xsltGenericErrorContext;
    // The blank and the Polish letters in the name also put the path's way into the library to the
    // test.
    const QString arkusz = folder + QStringLiteral("zepsuty ąę.xsl");
    QFile f(arkusz);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    // The file exists and is well-formed XML; only the XPath expression is broken. The failure
    // therefore comes from compiling the sheet and brings a different message than a missing file.
    f.write("<xsl:stylesheet version=\"1.0\" xmlns:xsl=\"http://www.w3.org/1999/XSL/Transform\">"
            "<xsl:template match=\"/\"><xsl:value-of select=\"wox(((\"/></xsl:template></xsl:stylesheet>");
    f.close();
    EXPECT_THROW(TTransformataKSEF t(arkusz), EAbort);
    ASSERT_FALSE(ScriptedMessages::instance().shown.isEmpty());
    const QString tekst = ScriptedMessages::instance().shown.last().text;
    EXPECT_TRUE(tekst.contains(QStringLiteral("Nie udało się odczytać pliku transformaty."))) << tekst.toStdString();
    // This fragment stands only in the sheet, so finding it in the message shows that the
    // library's report was passed on.
    EXPECT_TRUE(tekst.contains(QStringLiteral("wox((("))) << tekst.toStdString();
    EXPECT_EQ(*x->xsltGenericError, reporter);
    EXPECT_EQ(*x->xsltGenericErrorContext, kontekst);
}

// ---- comparison ----

TEST_F(WizualizacjaTest, IdenticalInvoicesGiveNoRows)
{
    const QString xml = probka(QStringLiteral("FA_3_Przykład_1.xml"));
    const TXMLFaktura a = LoadFakturaXML(xml);
    // The same text is read twice, so the comparison meets two separate documents and has to judge
    // them by content.
    const TXMLFaktura b = LoadFakturaXML(xml);
    const QByteArray przed = a.Xml();
    TPorownajPolaResult w;
    TPorownaniePolFakturyKSEF::Porownaj(a, b, w, true);
    EXPECT_TRUE(w.Gotowe);
    EXPECT_EQ(w.IloscElementow, 0);
    // The extent of the comparison is pinned exactly. Adding or dropping a compared path or field
    // calls for new numbers here, and for paths also in the summary below.
    EXPECT_EQ(w.Sciezek, 64);
    EXPECT_EQ(w.Pol, 231);
    EXPECT_EQ(w.RozneIlosci + w.RozneWartosci + w.Oba + w.TylkoWPierwszej + w.TylkoWDrugiej + w.Nieobecne, 0);
    EXPECT_EQ(TPorownaniePolFakturyKSEF::Opis(w).toStdString(),
              QStringLiteral("Porównałem 64 ścieżki obu faktur XML.\nElementy zgodne: 0 · nieobecne: 0 pola zgodne: 0").toStdString());
    // Comparing only reads: the first invoice has to serialise to the same bytes as before.
    EXPECT_EQ(a.Xml(), przed);

    // The result object is used again on purpose. Gotowe was true after the first run, so an
    // unassigned invoice has to set it back to false.
    TPorownaniePolFakturyKSEF::Porownaj(a, TXMLFaktura(), w, true);
    EXPECT_FALSE(w.Gotowe);
}

TEST_F(WizualizacjaTest, DifferencesNameTheirPlace)
{
    const QString xml = probka(QStringLiteral("FA_3_Przykład_1.xml"));
    const TXMLFaktura a = LoadFakturaXML(xml);
    // With a row already present, the added one makes the counts differ instead of making a
    // collection appear.
    ASSERT_GE(a.Fa().List(QStringLiteral("FaWiersz")).Count(), 1);
    struct Przypadek {
        const char* opis;
        std::function<void(TXMLFaktura&)> zmiana;
        // The expected row: number of the path, number of the field within the comparison, and
        // state. State 1 means absent from the second invoice, 3 means present in both but
        // different.
        int sciezka, pole, stan;
        const char* podsumowanie;
    };
    // Each change yields a single row. Raising P_15 by 1 gives path 19, field 102, state 3;
    // emptying P_1M gives field 77 on the same path with state 1; an extra FaWiersz gives path 47
    // with field 0, as the collection's size differs and not a field.
    const Przypadek przypadki[] = {
        {"kwota", [](TXMLFaktura& d) { d.Fa().SetDecimal(QStringLiteral("P_15"), d.Fa().Decimal(QStringLiteral("P_15")) + Currency::fromInt(1)); },
         19, 102, 3, "UWAGA - pola różnej wartosci: 1"},
        {"miejsce", [](TXMLFaktura& d) { d.Fa().SetText(QStringLiteral("P_1M"), QString()); }, 19, 77, 1,
         "Elementy z mojej faktury, których nie ma w drugiej: 1"},
        {"wiersz", [](TXMLFaktura& d) { d.Fa().List(QStringLiteral("FaWiersz")).Add().SetText(QStringLiteral("P_7"), QStringLiteral("x")); },
         47, 0, 3, "UWAGA - różne ilości w kolekcjach: 1"},
    };
    for (const Przypadek& c : przypadki) {
        // A fresh copy for each change keeps the differences from piling up, so one row stays the
        // right count.
        TXMLFaktura b = LoadFakturaXML(xml);
        c.zmiana(b);
        TPorownajPolaResult w;
        TPorownaniePolFakturyKSEF::Porownaj(a, b, w, true);
        // This has to stop the case, because the first element is read next.
        ASSERT_EQ(w.IloscElementow, 1) << c.opis;
        const TElementPorownania& e = w.Elementy[0];
        EXPECT_EQ(e.Sciezka, c.sciezka) << c.opis;
        EXPECT_EQ(e.Pole, c.pole) << c.opis;
        EXPECT_EQ(e.StanElementu, c.stan) << c.opis;
        EXPECT_NE(e.Wartosc1, e.Wartosc2) << c.opis;
        EXPECT_TRUE(TPorownaniePolFakturyKSEF::Opis(w).contains(QString::fromUtf8(c.podsumowanie)))
            << c.opis << TPorownaniePolFakturyKSEF::Opis(w).toStdString();
    }
    EXPECT_EQ(TPorownaniePolFakturyKSEF::OpisStanu(1), QStringLiteral("brak w drugiej"));
    // None of the changes above takes anything from the first invoice, so state 2 is checked by
    // its wording alone.
    EXPECT_EQ(TPorownaniePolFakturyKSEF::OpisStanu(2), QStringLiteral("brak w pierwszej"));
}

TEST_F(WizualizacjaTest, RebuiltInvoicesWithoutRemarksAreValidFA3)
{
    const QDir dir(QStringLiteral(WOX_TEST_REFERENCE "/fa3/samples"));
    // Samples may be passed over below, so the count shows at the end that at least one went the
    // whole way.
    int sprawdzonych = 0;
    for (const QString& p : dir.entryList({QStringLiteral("*.xml")}, QDir::Files, QDir::Name)) {
        const QString xml = probka(p);
        TWynikImportuFakturyKSEF w;
        std::unique_ptr<TFaktura> d;
        try {
            // The invoice is read into a sales document and then built back into XML. A sample the
            // import refuses with an exception is skipped, not failed.
            d = TFakturaKSEF::UtworzDokumentZXML(tdSprzedaz, xml, w, EncodeDateTime(2026, 2, 15), numerKSEF(7));
        } catch (const std::exception&) {
            continue;
        }
        // Remarks from the import also rule a sample out; the promise of valid XML is tested only
        // for invoices taken in without any.
        if (!d || !w.Komunikaty.trimmed().isEmpty())
            continue;
        QString blad;
        const TXMLFaktura odtworzona = BudujXMLKSEF(*d, blad);
        // An unassigned result could not be validated or compared, so the case stops here and
        // shows the builder's own reason.
        ASSERT_TRUE(odtworzona.Przypisany()) << p.toStdString() << blad.toStdString();
        const TWynikWalidatorFA3 v = TwoxWalidatorFA3::WalidujFakture(odtworzona);
        EXPECT_TRUE(v.Poprawny) << p.toStdString() << v.Bledy.toStdString();
        TPorownajPolaResult wynik;
        TPorownaniePolFakturyKSEF::Porownaj(LoadFakturaXML(xml), odtworzona, wynik, true);
        // The comparison with the source only has to run to its end; differences between the two
        // are allowed.
        EXPECT_TRUE(wynik.Gotowe);
        ++sprawdzonych;
    }
    EXPECT_GT(sprawdzonych, 0);
}

} // namespace
