// Print jobs end to end: PDF files checked with the poppler and qpdf tools, tables too wide for
// the page, tables over several pages, the preview window and the address page.
#include "PrintingFixture.h"
#include "printing/ui/podgladWydruku.h"
#include "documents/Wox_dm_Faktury.h"
#include "printing/ui/woxDrukowanie.h"
#include "printing/woxPdfKonspekt.h"
#include "printing/woxUkladyWydruku.h"
#include "core/woxClasses.h"
#include "core/woxDane.h"
#include "core/woxFolder.h"
#include "core/woxIndeks.h"
#include "core/woxTypes.h"

#include <QDir>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QPrinter>
#include <QRegularExpression>

#include <cmath>
#include <functional>

namespace {

QString manyLines(int n)
{
    QStringList l;
    for (int i = 1; i <= n; ++i)
        l << QStringLiteral("Wiersz tekstu numer %1").arg(i);
    return l.join(QStringLiteral("\r\n"));
}

} // namespace

TEST_F(PrintingTest, TwoPagePdfIsA4WithOutlineAndProtection)
{
    settings->flags[34] = true;   // protected against changes
    const QString file = pdfPreset(QStringLiteral("dwie strony.pdf"));
    ASSERT_TRUE(DrukujTekst(QStringLiteral("Raport"), QStringLiteral("Pierwsza\r\n<newpage>\r\nDruga")));
    ASSERT_TRUE(QFileInfo(file).size() > 0);
    EXPECT_EQ(StanWydruku().OstatniPDF, file);

    const QString info = run(QStringLiteral("pdfinfo"), {file});
    EXPECT_TRUE(info.contains(QRegularExpression(QStringLiteral("Pages:\\s+2")))) << info.toStdString();
    EXPECT_TRUE(info.contains(QStringLiteral("595.28 x 841.89 pts"))) << info.toStdString();

    const QJsonObject json = QJsonDocument::fromJson(run(QStringLiteral("qpdf"), {QStringLiteral("--json"), QStringLiteral("--json-key=outlines"),
                                                                                  QStringLiteral("--password=dwie strony.pdf"), file})
                                                         .toUtf8())
                                 .object();
    const QJsonArray outlines = json.value(QStringLiteral("outlines")).toArray();
    ASSERT_EQ(outlines.size(), 1);
    const QJsonObject top = outlines.at(0).toObject();
    EXPECT_EQ(top.value(QStringLiteral("title")).toString(), QStringLiteral("Raport"));
    const QJsonArray kids = top.value(QStringLiteral("kids")).toArray();
    ASSERT_EQ(kids.size(), 2);
    EXPECT_EQ(kids.at(0).toObject().value(QStringLiteral("title")).toString(), QStringLiteral("Strona 1"));
    EXPECT_EQ(kids.at(1).toObject().value(QStringLiteral("title")).toString(), QStringLiteral("Strona 2"));

    const QString enc = run(QStringLiteral("qpdf"), {QStringLiteral("--show-encryption"), file});
    EXPECT_TRUE(enc.contains(QStringLiteral("User password = \n")) || enc.contains(QStringLiteral("User password = \r\n")) ||
                enc.contains(QStringLiteral("User password =\n")))
        << enc.toStdString();
    EXPECT_TRUE(enc.contains(QStringLiteral("modify other: not allowed"))) << enc.toStdString();
    // Readable without any password.
    EXPECT_TRUE(run(QStringLiteral("pdftotext"), {file, QStringLiteral("-")}).contains(QStringLiteral("Druga")));
}

// "<right>date<left>" and "<center>§ 1<left>" as the contracts and bills write them: the line
// itself takes its first alignment, the lines after it go back to the left.
TEST_F(PrintingTest, ALineClosedByLeftAlignsOnlyItselfAndSendsTheNextLinesLeft)
{
    const QString file = pdfPreset(QStringLiteral("akapity.pdf"));
    ASSERT_TRUE(DrukujTekst(QStringLiteral("Umowa"), QStringLiteral("<right>Płock, 15-06-2026<left>\r\nStrony umowy\r\n"
                                                                      "<center>Paragraf pierwszy<left>\r\nTreść paragrafu")));
    const QString bbox = run(QStringLiteral("pdftotext"), {QStringLiteral("-bbox"), file, QStringLiteral("-")});
    auto xMin = [&bbox](const QString& word) {
        const QRegularExpression re(QStringLiteral("<word xMin=\"([0-9.]+)\"[^>]*>") + QRegularExpression::escape(word) +
                                    QStringLiteral("</word>"));
        const QRegularExpressionMatch m = re.match(bbox);
        return m.hasMatch() ? m.captured(1).toDouble() : -1.0;
    };
    // an A4 page is 595 pt wide; the text starts 10 mm (28 pt) in
    EXPECT_GT(xMin(QStringLiteral("15-06-2026")), 450.0) << bbox.toStdString();
    EXPECT_LT(xMin(QStringLiteral("Strony")), 60.0) << bbox.toStdString();
    const double srodek = xMin(QStringLiteral("Paragraf"));
    EXPECT_GT(srodek, 200.0) << bbox.toStdString();
    EXPECT_LT(srodek, 300.0) << bbox.toStdString();
    EXPECT_LT(xMin(QStringLiteral("Treść")), 60.0) << bbox.toStdString();
}

TEST_F(PrintingTest, OwnerPasswordSettingReplacesTheFileNameRule)
{
    EXPECT_EQ(HasloWlascicielaPdf(QStringLiteral("/x/faktura.pdf")), QStringLiteral("faktura.pdf"));
    UstawHasloWlascicielaPdf(QStringLiteral("tajne hasło"));
    EXPECT_EQ(HasloWlascicielaPdf(QStringLiteral("/x/faktura.pdf")), QStringLiteral("tajne hasło"));
    UstawHasloWlascicielaPdf(QString());
    EXPECT_EQ(HasloWlascicielaPdf(QStringLiteral("/x/faktura.pdf")), QStringLiteral("faktura.pdf"));
}

TEST_F(PrintingTest, PdfThatCannotBeWrittenIsNoSuccess)
{
    TStanWydruku& s = StanWydruku();
    s.Podglad = s.WyjsciePDF = s.PominPytanie = true;
    s.PlikPDF = testenv::makeDir(QStringLiteral("ro")) + QStringLiteral("/brak/folderu/plik.pdf");
    EXPECT_FALSE(DrukujTekst(QStringLiteral("T"), QStringLiteral("tekst")));
    EXPECT_FALSE(StanWydruku().Sukces);
    EXPECT_TRUE(allMessages().contains(QStringLiteral("Nie udało się zapisać pliku PDF.")));
}

// A PDF named without a folder goes into the folder catalogue's PDF folder of the identity,
// the folder the settings name, not into the user's documents.
TEST_F(PrintingTest, APdfWithoutAFolderGoesIntoTheCataloguesPdfFolder)
{
    TStanWydruku& s = StanWydruku();
    s.Podglad = s.WyjsciePDF = s.PominPytanie = true;
    s.PlikPDF = QStringLiteral("bez folderu.pdf");
    ASSERT_TRUE(DrukujTekst(QStringLiteral("T"), QStringLiteral("tekst")));
    const QString oczekiwany = QDir(TWoxFolder::PathOf(12, Now())).filePath(QStringLiteral("bez folderu.pdf"));
    EXPECT_EQ(QFileInfo(StanWydruku().OstatniPDF).absoluteFilePath(), QFileInfo(oczekiwany).absoluteFilePath());
    EXPECT_GT(QFileInfo(oczekiwany).size(), 0);
}

// A job whose caller failed before its end holds the printer only until the next job: that one
// is refused with the busy text, the pending job is ended, and the one after prints.
TEST_F(PrintingTest, AnAbandonedJobIsEndedByTheNextJobInsteadOfHoldingThePrinter)
{
    const QString folder = testenv::makeDir(QStringLiteral("porzucony"));
    TStanWydruku& s = StanWydruku();
    s.Podglad = s.WyjsciePDF = s.PominPytanie = true;
    s.PlikPDF = folder + QStringLiteral("/porzucony.pdf");
    ASSERT_TRUE(RozpocznijWydruk(QStringLiteral("Porzucony"), 0));
    // ...and its caller never calls ZakonczWydruk.

    s.Podglad = s.WyjsciePDF = s.PominPytanie = true;
    s.PlikPDF = folder + QStringLiteral("/drugi.pdf");
    EXPECT_THROW(DrukujTekst(QStringLiteral("Drugi"), QStringLiteral("tekst")), EAbort) << "the calling operation ends";
    EXPECT_TRUE(allMessages().contains(QStringLiteral("Drukarka jest zajęta przygotowywaniem innego wydruku.")));
    EXPECT_FALSE(StanWydruku().Trwa);

    s.Podglad = s.WyjsciePDF = s.PominPytanie = true;
    s.PlikPDF = folder + QStringLiteral("/trzeci.pdf");
    EXPECT_TRUE(DrukujTekst(QStringLiteral("Trzeci"), QStringLiteral("tekst")));
    EXPECT_TRUE(QFileInfo(folder + QStringLiteral("/trzeci.pdf")).size() > 0);
}

TEST_F(PrintingTest, ThreePageTableRepeatsItsHeader)
{
    QStringList rows{QStringLiteral("Lp|Nazwa|Kwota")};
    for (int i = 1; i <= 120; ++i)
        rows << QStringLiteral("%1|Pozycja %1|%2,00").arg(i).arg(i * 10);
    const QString file = pdfPreset(QStringLiteral("tabela.pdf"));
    const QString text = QStringLiteral("<table header=true frame=true>\r\n") + rows.join(QStringLiteral("\r\n")) +
                         QStringLiteral("\r\n</table>");
    ASSERT_TRUE(DrukujTekst(QStringLiteral("Tabela"), text));
    const QString info = run(QStringLiteral("pdfinfo"), {file});
    const int count = QRegularExpression(QStringLiteral("Pages:\\s+(\\d+)")).match(info).captured(1).toInt();
    ASSERT_GE(count, 3) << info.toStdString();
    QStringList pages;
    for (int p = 1; p <= 3; ++p)
        pages << run(QStringLiteral("pdftotext"), {QStringLiteral("-f"), QString::number(p), QStringLiteral("-l"), QString::number(p),
                                                   QStringLiteral("-layout"), file, QStringLiteral("-")});
    EXPECT_TRUE(pages[0].contains(QStringLiteral(">>")));
    EXPECT_FALSE(pages[1].contains(QStringLiteral(">>")));
    EXPECT_TRUE(pages[1].contains(QStringLiteral("str. 2")));
    EXPECT_TRUE(pages[2].contains(QStringLiteral("str. 3")));
    for (const QString& page : pages)
        EXPECT_TRUE(page.contains(QRegularExpression(QStringLiteral("Lp\\s+Nazwa\\s+Kwota"))));
}

TEST_F(PrintingTest, TooWideTableOnAPrinterAndInAPreview)
{
    // Five columns of unbreakable words, about 50 mm each.
    const QString word = QStringLiteral("X").repeated(28);
    QStringList rows{QStringList(5, word).join(QLatin1Char('|')), QStringList(5, QStringLiteral("a")).join(QLatin1Char('|'))};

    auto printer = std::make_unique<QPrinter>(QPrinter::HighResolution);
    printer->setOutputFormat(QPrinter::PdfFormat);
    printer->setOutputFileName(testenv::makeDir(QStringLiteral("drukarka")) + QStringLiteral("/wydruk.pdf"));
    printer->setPageSize(QPageSize(QPageSize::A4));
    printer->setPageMargins(QMarginsF(0, 0, 0, 0));
    StanWydruku().Drukarka = std::move(printer);
    pickIndex = 0;   // "DRUKUJ"
    ASSERT_TRUE(DrukujDokument(rows, false, QStringLiteral("Szeroka"), {}, -1, 0));
    const QString msg = allMessages();
    EXPECT_TRUE(msg.contains(QStringLiteral("- dostępna szerokość zadruku: 190,00 mm"))) << msg.toStdString();
    const int needed = StanWydruku().OstatniaPotrzebna;
    EXPECT_GT(needed, 1900);
    EXPECT_TRUE(msg.contains(QStringLiteral("- potrzebne minimum ") + TekstMm(needed) + QStringLiteral(" mm")));

    // The same table in a preview: no message, a second pass on a wider page.
    ScriptedMessages::instance().clear();
    int widthSeen = 0;
    WydrukHooks.PokazPodglad = [&widthSeen] {
        widthSeen = StanWydruku().Strony.value(0) ? StanWydruku().Strony.value(0)->boundingRect().width() : 0;
        return true;
    };
    pickIndex = 1;   // "ZOBACZ DOKUMENT"
    StanWydruku().Drukarka.reset();
    EXPECT_TRUE(DrukujDokument(rows, false, QStringLiteral("Szeroka"), {}, -1, 0));
    EXPECT_TRUE(allMessages().isEmpty()) << allMessages().toStdString();
    const int missing = StanWydruku().OstatniaPotrzebna - StanWydruku().OstatniaDostepna + 50;
    const int extraPx = int(std::floor(96.0 * std::floor(missing * 1.5 + 0.5) / 254.0 + 0.5));
    EXPECT_EQ(widthSeen, 794 + extraPx);
    EXPECT_EQ(StanWydruku().DodatkowaSzerokosc, 0);
}

TEST_F(PrintingTest, PreviewZoomAndPages)
{
    struct Step {
        int from;
        bool in;
        int to;
    };
    const Step steps[] = {{100, true, 120}, {120, true, 140}, {50, true, 60}, {110, false, 100}, {140, false, 120},
                          {100, false, 90}, {50, false, 50}, {400, true, 400}};
    for (const Step& s : steps)
        EXPECT_EQ(s.in ? PodgladPowieksz(s.from) : PodgladPomniejsz(s.from), s.to) << s.from;
    EXPECT_EQ(PodgladDopasuj(1123, 1123), 100);
    EXPECT_EQ(PodgladDopasuj(700, 1123), 60);

    int pages = 0;
    WydrukHooks.PokazPodglad = [&pages] {
        TePodgladWydruku w;
        pages = StanWydruku().Strony.size();
        EXPECT_EQ(w.EtykietaStrony(), QStringLiteral("1 / 3"));
        w.Poprzednia();
        EXPECT_EQ(w.Strona(), 1);
        w.Nastepna();
        w.Nastepna();
        w.Nastepna();
        EXPECT_EQ(w.EtykietaStrony(), QStringLiteral("3 / 3"));
        w.UstawZoom(100);
        w.Powieksz();
        EXPECT_EQ(w.EtykietaZoomu(), QStringLiteral("120%"));
        EXPECT_THROW(w.IdzDoStrony(4), Exception);
        return true;
    };
    pickIndex = 1;
    EXPECT_TRUE(DrukujTekst(QStringLiteral("Podgląd"), QStringLiteral("a\r\n<newpage>\r\nb\r\n<newpage>\r\nc")));
    EXPECT_EQ(pages, 3);
}

// A record's address page is addressed to its client: the invoice's buyer stands in the window;
// a record without one prints the page with no address.
TEST_F(PrintingTest, AddressPageOfARecordTakesItsClient)
{
    if (!FindClassById(DaneClassId))
        ZarejestrujKlaseDane();
    TFaktura f;
    f.Nabywca()->SetFirma(QStringLiteral("Klient Okienkowy"));
    f.Nabywca()->SetAdres(QStringLiteral("Krótka 2"));
    f.Nabywca()->SetKod(QStringLiteral("90-001"));
    f.Nabywca()->SetMiasto(QStringLiteral("Łódź"));
    const QString file = pdfPreset(QStringLiteral("klient.pdf"));
    ASSERT_TRUE(TStronaAdresowa::DrukujObiekt(&f, QStringLiteral("List"), {}, {}, {}, QStringLiteral("Treść listu")));
    const QString tekst = run(QStringLiteral("pdftotext"), {file, QStringLiteral("-")});
    EXPECT_TRUE(tekst.contains(QStringLiteral("Klient Okienkowy")) && tekst.contains(QStringLiteral("90-001"))) << tekst.toStdString();
}

TEST_F(PrintingTest, EnvelopeWindowPositions)
{
    EXPECT_EQ(OkienkoKoperty(4, 5), QRect(1100, 430, 900, 460));   // DL, right: 10 mm from the right and the bottom
    EXPECT_EQ(OkienkoKoperty(1, 2).top(), 920);                    // B5, lower left: 148 − 56 mm
    EXPECT_EQ(OkienkoKoperty(1, 2).left(), 100);
    settings->flags[217] = true;
    EXPECT_EQ(UkladStronyAdresowej().Okienko, 5);
    settings->flags[198] = true;
    EXPECT_EQ(UkladStronyAdresowej().Okienko, 2);

    // Measured on the PDF: the address block starts at the window's top-left corner.
    TDane party;
    party.SetFirma(QStringLiteral("Odbiorca Listu"));
    party.SetAdres(QStringLiteral("Długa 1"));
    party.SetKod(QStringLiteral("00-001"));
    party.SetMiasto(QStringLiteral("Łódź"));
    for (int kind : {4, 1}) {
        const int position = kind == 4 ? 5 : 2;
        const QString file = pdfPreset(QStringLiteral("koperta%1.pdf").arg(kind));
        ASSERT_TRUE(TStronaAdresowa::DrukujStrone(kind, position, {}, {}, {}, {}, QStringLiteral("List"), &party));
        const QString bbox = run(QStringLiteral("pdftotext"), {QStringLiteral("-bbox"), file, QStringLiteral("-")});
        const QRegularExpression word(QStringLiteral("<word xMin=\"([0-9.]+)\" yMin=\"([0-9.]+)\"[^>]*>Odbiorca"));
        const auto m = word.match(bbox);
        ASSERT_TRUE(m.hasMatch()) << bbox.toStdString();
        const QRect w = OkienkoKoperty(kind, position);
        const double xMm = m.captured(1).toDouble() / 72.0 * 25.4, yMm = m.captured(2).toDouble() / 72.0 * 25.4;
        EXPECT_NEAR(xMm, w.left() / 10.0, 1.5) << kind;
        EXPECT_NEAR(yMm, w.top() / 10.0, 2.5) << kind;
    }

    // The letter's text begins 2 mm below the window: 5 mm under the side area, which ends 3 mm
    // above the window's bottom.
    for (const int position : {2, 5}) {
        const QString file = pdfPreset(QStringLiteral("list%1.pdf").arg(position));
        ASSERT_TRUE(TStronaAdresowa::DrukujStrone(1, position, {}, {}, QStringLiteral("Bok"), QStringLiteral("Treściwy początek listu"),
                                                  QStringLiteral("List"), &party));
        const QString bbox = run(QStringLiteral("pdftotext"), {QStringLiteral("-bbox"), file, QStringLiteral("-")});
        const QRegularExpression word(QStringLiteral("<word xMin=\"[0-9.]+\" yMin=\"([0-9.]+)\"[^>]*>Treściwy"));
        const auto m = word.match(bbox);
        ASSERT_TRUE(m.hasMatch()) << bbox.toStdString();
        const QRect w = OkienkoKoperty(1, position);
        const double yMm = m.captured(1).toDouble() / 72.0 * 25.4;
        EXPECT_NEAR(yMm, (w.top() + w.height()) / 10.0 + 2, 1.2) << position;
    }
}

// A table too wide for the page in the PDF of a print that lays itself out once (a template's
// text, two tables on one job, the body of an address page) is written cut at the right edge,
// with the message that says so, instead of coming out as nothing; and the job leaves no marks
// of its own for the next job.
TEST_F(PrintingTest, ATooWideTableOfAOnePassPrintIsWrittenCutAndTold)
{
    const QString word = QStringLiteral("X").repeated(28);
    const QStringList rows{QStringList(5, word).join(QLatin1Char('|')), QStringLiteral("Ostatni|wiersz|tabeli|jest|tu")};
    const QString table = QStringLiteral("<table header=true>\r\n") + rows.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n</table>");
    TDane party;
    party.SetFirma(QStringLiteral("Odbiorca Listu"));
    TIndeks faktury;
    faktury.Dokument = 1;
    struct Przypadek {
        const char* nazwa;
        std::function<bool()> drukuj;
    };
    const Przypadek przypadki[] = {
        {"tekst wzorca", [&] { return DrukujTekstIndeksu(&faktury, QStringLiteral("Umowa"), QStringLiteral("Nad tabelą\r\n") + table); }},
        {"dwie tabele", [&] { return DrukujDwaWykazy(rows, {QStringLiteral("Druga|tabela")}, QStringLiteral("Dwie"), -1, false, true, {}, {}); }},
        {"strona adresowa",
         [&] { return TStronaAdresowa::DrukujStrone(3, 1, {}, {}, {}, QStringLiteral("Nad tabelą\r\n") + table, QStringLiteral("List"), &party); }},
    };
    int n = 0;
    for (const Przypadek& p : przypadki) {
        SCOPED_TRACE(p.nazwa);
        ScriptedMessages::instance().clear();
        const QString file = pdfPreset(QStringLiteral("szeroka%1.pdf").arg(++n));
        EXPECT_TRUE(p.drukuj()) << allMessages().toStdString();
        ASSERT_GT(QFileInfo(file).size(), 0);
        EXPECT_TRUE(run(QStringLiteral("pdftotext"), {file, QStringLiteral("-")}).contains(QStringLiteral("Ostatni")));
        EXPECT_TRUE(allMessages().contains(QStringLiteral("Niestety, wydruk zostanie obcięty."))) << allMessages().toStdString();
        EXPECT_TRUE(allMessages().contains(QStringLiteral("- dostępna szerokość zadruku: ")));
        EXPECT_EQ(StanWydruku().OstatniPDF, file);
        EXPECT_EQ(StanWydruku().Indeks, nullptr);
        EXPECT_FALSE(StanWydruku().WyjsciePDF);
        EXPECT_TRUE(StanWydruku().PlikPDF.isEmpty());
    }
}

// A listing that does not fit its PDF page is written once, on the wider page, to the file
// that was chosen for it.
TEST_F(PrintingTest, ATooWideListingGoesToItsPdfOnAWiderPage)
{
    const QString word = QStringLiteral("X").repeated(28);
    const QStringList rows{QStringList(5, word).join(QLatin1Char('|')), QStringList(5, QStringLiteral("a")).join(QLatin1Char('|'))};
    const QString file = pdfPreset(QStringLiteral("szeroki wykaz.pdf"));
    ASSERT_TRUE(DrukujDokument(rows, false, QStringLiteral("Szeroka"), {}, -1, 0)) << allMessages().toStdString();
    EXPECT_TRUE(allMessages().isEmpty()) << allMessages().toStdString();
    EXPECT_EQ(StanWydruku().OstatniPDF, file);
    // 210 mm and one and a half times the missing width with its 5 mm
    const int missing = StanWydruku().OstatniaPotrzebna - StanWydruku().OstatniaDostepna + 50;
    const double widthMm = 210.0 + std::floor(missing * 1.5 + 0.5) / 10.0;
    const QRegularExpressionMatch size =
        QRegularExpression(QStringLiteral("Page size:\\s+([0-9.]+) x")).match(run(QStringLiteral("pdfinfo"), {file}));
    ASSERT_TRUE(size.hasMatch());
    EXPECT_NEAR(size.captured(1).toDouble() / 72.0 * 25.4, widthMm, 0.5);
    EXPECT_FALSE(StanWydruku().WyjsciePDF);
    EXPECT_EQ(StanWydruku().DodatkowaSzerokosc, 0);
}
