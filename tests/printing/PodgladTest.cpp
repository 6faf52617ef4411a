// The choice of output at the start of a job, the margins of trade documents, and the preview
// window over a real job: stepping through a three-page table, its menu, the printable-area
// frame, dragging the page, and printing from it as the only way a preview job succeeds.
#include "DrukPrzezDialog.h"
#include "PrintingFixture.h"
#include "TekstNaStroniePdf.h"
#include "core/woxIndeks.h"
#include "documents/Wox_dm_Faktury.h"
#include "OdpowiedziOkien.h"
#include "ScriptedMessages.h"
#include "platform/Folders.h"
#include "printing/ui/podgladWydruku.h"

#include <QAction>
#include <QCoreApplication>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QInputDialog>
#include <QLabel>
#include <QMenu>
#include <QMouseEvent>
#include <QPrinter>
#include <QPushButton>
#include <QRegularExpression>
#include <QScreen>
#include <QScrollArea>
#include <QTest>
#include <QWheelEvent>
#include <QWidget>

#include <cmath>
#include <csignal>

#include <sys/resource.h>

namespace {

std::unique_ptr<QPrinter> pdfPrinter(const QString& file)
{
    auto printer = std::make_unique<QPrinter>(QPrinter::HighResolution);
    printer->setOutputFormat(QPrinter::PdfFormat);
    printer->setOutputFileName(file);
    printer->setPageSize(QPageSize(QPageSize::A4));
    printer->setPageMargins(QMarginsF(10, 12, 10, 12), QPageLayout::Millimeter);
    return printer;
}

QString tableText(int rows)
{
    QStringList l{QStringLiteral("<table header=true frame=true>"), QStringLiteral("Lp|Nazwa|Kwota")};
    for (int i = 1; i <= rows; ++i)
        l << QStringLiteral("%1|Pozycja %1|%2,00").arg(i).arg(i * 10);
    l << QStringLiteral("</table>");
    return l.join(QStringLiteral("\r\n"));
}

QStringList menuTexts(QMenu* menu)
{
    QStringList out;
    for (QAction* a : menu->actions()) {
        out << a->text();
        if (a->menu())
            for (const QString& t : menuTexts(a->menu()))
                out << a->text() + QLatin1Char('/') + t;
    }
    return out;
}

int pagesOf(const QString& info)
{
    return QRegularExpression(QStringLiteral("Pages:\\s+(\\d+)")).match(info).captured(1).toInt();
}

} // namespace

TEST_F(PrintingTest, ChoiceDialogOffersTheFourOutputsAndAutomaticPrintingStopsAsking)
{
    QStringList entries;
    int asked = 0;
    PickHook = [&](const QStringList& lines, int selected, const QString& caption, const QString& hint) {
        ++asked;
        entries = lines;
        EXPECT_EQ(selected, 1);
        EXPECT_EQ(caption, QStringLiteral("Wybierz, co zrobić z tym dokumentem."));
        EXPECT_TRUE(hint.startsWith(QStringLiteral("Aby zmienić ustawienia drukowania")));
        TPickResult r;
        r.Chosen = true;
        r.Index = 3;
        return r;
    };
    const QString file = testenv::makeDir(QStringLiteral("drukarka")) + QStringLiteral("/auto.pdf");
    StanWydruku().Drukarka = pdfPrinter(file);
    ASSERT_TRUE(RozpocznijWydruk(QStringLiteral("Poziomy"), woPoziomo));
    ZakonczWydruk();
    ASSERT_EQ(entries.size(), 4);
    EXPECT_TRUE(entries[0].contains(QStringLiteral("<b>DRUKUJ</b>")));
    EXPECT_TRUE(entries[0].contains(QStringLiteral(" w poziomie (niezalecane)")));
    EXPECT_TRUE(entries[1].contains(QStringLiteral("<b>ZOBACZ DOKUMENT</b>")));
    EXPECT_TRUE(entries[2].contains(QStringLiteral("<b>ZAPISZ PDF</b>")));
    EXPECT_TRUE(entries[3].startsWith(QStringLiteral("Włącz druk automatyczny.")));
    EXPECT_TRUE(StanWydruku().Sukces);
    EXPECT_TRUE(QFileInfo(file).size() > 0);

    // Every later job of the run prints at once, in portrait again.
    ASSERT_TRUE(DrukujTekst(QStringLiteral("Drugi"), QStringLiteral("tekst")));
    EXPECT_EQ(asked, 1);
    EXPECT_EQ(StanWydruku().Drukarka->pageLayout().orientation(), QPageLayout::Portrait);

    // A cancelled choice cancels the operation silently and prints nothing.
    StanWydruku().DrukAutomatyczny = false;
    PickHook = [](const QStringList&, int, const QString&, const QString&) { return TPickResult{}; };
    EXPECT_THROW(DrukujTekst(QStringLiteral("Trzeci"), QStringLiteral("tekst")), EAbort);
    EXPECT_FALSE(StanWydruku().Trwa);
}

TEST_F(PrintingTest, TradeDocumentJobsTakeTheInvoiceMargins)
{
    settings->texts[57] = QStringLiteral("25");   // invoice left margin
    settings->texts[59] = QStringLiteral("30");   // invoice top margin
    TIndeks invoice;
    invoice.Dokument = 1;
    QRect seen;
    bool trade = false;
    WydrukHooks.PokazPodglad = [&] {
        seen = StanWydruku().Strona;
        trade = StanWydruku().Faktura;
        return true;
    };
    pickIndex = 1;
    ASSERT_TRUE(DrukujTekstIndeksu(&invoice, QStringLiteral("Faktura"), QStringLiteral("x")));
    EXPECT_TRUE(trade);
    EXPECT_EQ(seen.left(), MmNaPikseleX(250));
    EXPECT_EQ(seen.top(), MmNaPikseleY(300));
    EXPECT_FALSE(StanWydruku().Faktura);   // the mark lasts one job

    ASSERT_TRUE(DrukujTekstIndeksu(nullptr, QStringLiteral("Pismo"), QStringLiteral("x")));
    EXPECT_FALSE(trade);
    EXPECT_EQ(seen.left(), MmNaPikseleX(100));
    EXPECT_EQ(seen.top(), MmNaPikseleY(150));
}

TEST_F(PrintingTest, PreviewWindowOverAThreePageTable)
{
    bool checked = false;
    WydrukHooks.PokazPodglad = [&] {
        TePodgladWydruku w;
        EXPECT_EQ(w.EtykietaStrony(), QStringLiteral("1 / 3"));
        const QStringList menu = menuTexts(w.Menu());
        for (const char* item : {"Wydrukuj", "Ta strona/Skopiuj do Schowka", "Powiększenie/Cała strona na ekranie",
                                 "Nawigacja/Przesuń w dół", "Więcej/Pokaż obszar drukowania bieżącej drukarki", "Zamknij"})
            EXPECT_TRUE(menu.contains(QString::fromUtf8(item))) << item;
        EXPECT_TRUE(menu.contains(QStringLiteral("794 × 1123 px · 21,0 × 29,7 cm @ 96 × 96 dpi"))) << menu.join(QLatin1Char('|')).toStdString();

        // Each page has its own picture; the last shows "str. 3".
        w.UstawZoom(100);
        const QImage first = w.Obraz();
        w.IdzDoStrony(3);
        EXPECT_EQ(w.EtykietaStrony(), QStringLiteral("3 / 3"));
        EXPECT_NE(w.Obraz(), first);
        w.Nastepna();
        EXPECT_EQ(w.Strona(), 3);

        // The printable-area frame of a printer with 10 mm side and 12 mm top margins.
        StanWydruku().Drukarka = pdfPrinter(testenv::makeDir(QStringLiteral("ramka")) + QStringLiteral("/r.pdf"));
        const QRect area = w.ObszarDrukarki();
        EXPECT_EQ(area.left(), 38);
        EXPECT_EQ(area.top(), 45);
        auto frameAt = [&w, &area] {
            const QImage img = w.Obraz();
            int hits = 0;
            for (int y = 300; y < 340; ++y)
                hits += img.pixelColor(area.left(), y) == QColor(203, 63, 26);
            return hits;
        };
        EXPECT_EQ(frameAt(), 0);
        w.UstawObszarDrukowania(true);
        EXPECT_GT(frameAt(), 5);
        w.UstawObszarDrukowania(false);
        EXPECT_EQ(frameAt(), 0);

        // Beside the main window: its client height and, for this portrait page, 60 % of its
        // width at its right edge, so a small screen shows all of it.
        {
            QWidget glowne;
            glowne.setGeometry(QRect(0, 0, 500, 400).translated(w.screen()->availableGeometry().topLeft()));
            glowne.show();
            w.UstawObokOkna(&glowne);
            EXPECT_EQ(w.geometry(), QRect(glowne.geometry().left() + 200, glowne.geometry().top(), 300, 400));
            w.UstawObokOkna(nullptr);
            EXPECT_TRUE(w.screen()->availableGeometry().contains(w.geometry())) << "beside the largest window shown";
        }

        // Dragging the page down with the left button scrolls it up.
        w.resize(500, 400);
        w.show();
        w.UstawZoom(200);
        QWidget* page = w.findChild<QScrollArea*>()->widget();
        w.Przesun(100, 300);
        const QPoint before = w.Przewiniecie();
        auto send = [page](QEvent::Type type, QPoint at, Qt::MouseButtons buttons) {
            QMouseEvent e(type, at, page->mapToGlobal(at), type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton, buttons,
                          Qt::NoModifier);
            QCoreApplication::sendEvent(page, &e);
        };
        send(QEvent::MouseButtonPress, QPoint(100, 400), Qt::LeftButton);
        EXPECT_EQ(page->cursor().shape(), Qt::ClosedHandCursor);
        send(QEvent::MouseMove, QPoint(130, 480), Qt::LeftButton);
        send(QEvent::MouseButtonRelease, QPoint(130, 480), Qt::NoButton);
        EXPECT_EQ(w.Przewiniecie(), before - QPoint(30, 80));
        EXPECT_EQ(page->cursor().shape(), Qt::OpenHandCursor);
        checked = true;
        return w.Wydrukowano();
    };
    pickIndex = 1;
    // Closed without printing: the operation is cancelled and the job did not succeed.
    EXPECT_THROW(DrukujTekst(QStringLiteral("Tabela"), tableText(120)), EAbort);
    EXPECT_TRUE(checked);
    EXPECT_FALSE(StanWydruku().Sukces);
}

// The preview's save dialogs propose the desktop folder: a PDF of a printed record takes the
// record's export name, anything else (and every PNG) the job's own name.
TEST_F(PrintingTest, PreviewSaveDialogsProposeTheDesktopAndTheRecordsName)
{
    TFaktura f;
    f.SetNumer(QStringLiteral("FV 7/2026"));
    f.SetDataWystawienia(EncodeDateTime(2026, 6, 15, 0));
    TIndeks faktury(&f);
    const QString pulpit = platform::Folders::desktopFolder();
    ASSERT_TRUE(QDir().mkpath(pulpit)) << "the user's desktop is there";
    struct Przypadek {
        TIndeks* indeks;
        bool pdf;
        QString oczekiwany;   // the file name; empty: the job's default name
    };
    const Przypadek przypadki[] = {
        {&faktury, true, QFileInfo(f.GetExportFileName(0, QStringLiteral(".woz"))).completeBaseName() + QStringLiteral(".pdf")},
        {nullptr, true, QString()},
        {&faktury, false, QString()},
    };
    for (const Przypadek& c : przypadki) {
        SCOPED_TRACE(c.pdf ? "pdf" : "png");
        QString proponowany, oczekiwany = c.oczekiwany;
        WydrukHooks.PokazPodglad = [&] {
            TePodgladWydruku w;
            if (oczekiwany.isEmpty())
                oczekiwany = DomyslnaNazwaPDF() + (c.pdf ? QStringLiteral(".pdf") : QStringLiteral(".png"));
            ScriptedMessages::instance().answer({true});
            OdpowiedziOkien odpowiedzi({[&proponowany](QWidget* okno) {
                if (auto* d = qobject_cast<QFileDialog*>(okno))
                    proponowany = d->selectedFiles().value(0);
            }});
            if (c.pdf) {
                w.ZapiszPdf();
            } else {
                for (QAction* a : w.actions())
                    if (a->text() == QLatin1String("Zapisz do PNG..."))
                        a->trigger();
            }
            return w.Wydrukowano();
        };
        pickIndex = 1;
        EXPECT_THROW(DrukujTekstIndeksu(c.indeks, QStringLiteral("Faktura"), QStringLiteral("x")), EAbort);
        EXPECT_FALSE(oczekiwany.isEmpty());
        EXPECT_EQ(QFileInfo(proponowany).absoluteFilePath(), QFileInfo(QDir(pulpit).filePath(oczekiwany)).absoluteFilePath());
    }
}

TEST_F(PrintingTest, PreviewJobSucceedsOnlyWhenThePreviewPrintedIt)
{
    const QString file = testenv::makeDir(QStringLiteral("z podglądu")) + QStringLiteral("/strony.pdf");
    WydrukHooks.PokazPodglad = [&file] {
        TePodgladWydruku w;
        StanWydruku().Drukarka = pdfPrinter(file);
        w.UstawObszarDrukowania(true);
        w.DrukujStrony(2, 3);
        EXPECT_EQ(w.result(), QDialog::Accepted);
        return w.Wydrukowano();
    };
    pickIndex = 1;
    ASSERT_TRUE(DrukujTekst(QStringLiteral("Pięć stron"), QStringLiteral("1\r\n<newpage>\r\n2\r\n<newpage>\r\n3\r\n<newpage>\r\n4\r\n<newpage>\r\n5")));
    EXPECT_TRUE(StanWydruku().Sukces);
    EXPECT_EQ(pagesOf(run(QStringLiteral("pdfinfo"), {file})), 2);
    // the text lies on the sheets of the 1200 dpi printer, not beside them
    const QString text = testpdf::TekstNaStronie(file);
    EXPECT_TRUE(text.contains(QLatin1Char('2')) && text.contains(QLatin1Char('3'))) << text.toStdString();
    EXPECT_FALSE(text.contains(QLatin1Char('4')));
    EXPECT_EQ(StanWydruku().Drukarka->resolution(), 1200) << "the printer keeps its own resolution for direct jobs";
    EXPECT_EQ(StanWydruku().Strony.size(), 0);   // the pages are freed after the window

    // The same job whose preview was closed: nothing counts as printed.
    WydrukHooks.PokazPodglad = [] { return false; };
    EXPECT_THROW(DrukujTekst(QStringLiteral("Pięć stron"), QStringLiteral("1")), EAbort);
    EXPECT_FALSE(StanWydruku().Sukces);
}

// "Drukuj" in the preview, then the print dialog's file entry and its print button: the pages
// written at the printer's high resolution carry their text on the sheet, at the size of the
// preview's own PDF, for a fresh printer as for one set up before.
TEST_F(PrintingTest, PrintDialogToAPdfFilePutsThePageOnTheSheet)
{
    if (!testpdf::MaPoppler())
        GTEST_SKIP() << "pdftotext is not installed";
    WydrukHooks.PokazPodglad = [] { return PokazPodgladWydruku(); };
    const QString folder = testenv::makeDir(QStringLiteral("przez dialog"));
    const QString tresc = QStringLiteral("Karta opłat lokalu\r\nSaldo: −73,40 zł\r\n<newpage>\r\nDruga strona karty");
    for (const bool ustawiona : {false, true}) {
        StanWydruku().Drukarka.reset();
        if (ustawiona)
            StanWydruku().Drukarka = pdfPrinter(folder + QStringLiteral("/ustawiona.pdf"));
        const QString file = folder + (ustawiona ? QStringLiteral("/z ustawionej.pdf") : QStringLiteral("/z dialogu.pdf"));
        {
            DrukujDoPlikuPrzezDialog dialog(file);
            pickIndex = 1;
            ASSERT_TRUE(DrukujTekst(QStringLiteral("Karta opłat"), tresc)) << allMessages().toStdString();
            EXPECT_TRUE(dialog.bylPlik) << dialog.otwarte.join(QLatin1Char(',')).toStdString();
            EXPECT_EQ(dialog.otwarte, (QStringList{QStringLiteral("TePodgladWydruku"), QStringLiteral("QPrintDialog")}));
        }
        ASSERT_TRUE(QFileInfo::exists(file)) << allMessages().toStdString();
        EXPECT_EQ(pagesOf(run(QStringLiteral("pdfinfo"), {file})), 2);
        const QString text = testpdf::TekstNaStronie(file);
        for (const char* slowo : {"Karta", "opłat", "lokalu", "−73,40", "Druga", "strona"})
            EXPECT_TRUE(text.contains(QString::fromUtf8(slowo))) << slowo << " | " << text.toStdString();
    }
}

// A print cancelled at its start (the choice of output, or the PDF's save dialog) takes its
// record with it: the next job is no trade-document job and proposes no file of that record.
TEST_F(PrintingTest, ACancelledStartLeavesNoRecordForTheNextJob)
{
    TIndeks faktury;
    faktury.Dokument = 1;
    struct Przypadek {
        const char* nazwa;
        int wybor;   // -1: the choice closed
    };
    for (const Przypadek p : {Przypadek{"wybór zamknięty", -1}, Przypadek{"zapis PDF anulowany", 2}}) {
        SCOPED_TRACE(p.nazwa);
        pickIndex = p.wybor;
        {
            OdpowiedziOkien anuluj({[](QWidget* okno) {
                if (auto* d = qobject_cast<QFileDialog*>(okno))
                    d->reject();
            }});
            EXPECT_THROW(DrukujTekstIndeksu(&faktury, QStringLiteral("Faktura"), QStringLiteral("x")), EAbort);
        }
        EXPECT_EQ(StanWydruku().Indeks, nullptr);
        EXPECT_FALSE(StanWydruku().WyjsciePDF);

        bool trade = true;
        QRect seen;
        WydrukHooks.PokazPodglad = [&] {
            trade = StanWydruku().Faktura;
            seen = StanWydruku().Strona;
            return true;
        };
        pickIndex = 1;
        ASSERT_TRUE(DrukujTekst(QStringLiteral("Pismo"), QStringLiteral("x")));
        EXPECT_FALSE(trade);
        EXPECT_EQ(seen.top(), MmNaPikseleY(150)) << "the document margins, not the invoice's";
    }
}

// The page number in the bar asks for a page when clicked, and the wheel zooms over a page
// larger than the view as over a small one.
TEST_F(PrintingTest, PreviewPageLabelAsksForAPageAndTheWheelZoomsOverALargePage)
{
    bool checked = false;
    WydrukHooks.PokazPodglad = [&] {
        TePodgladWydruku w;
        w.resize(500, 400);
        w.show();
        QLabel* etykieta = nullptr;
        for (QLabel* l : w.findChildren<QLabel*>())
            if (l->text() == w.EtykietaStrony())
                etykieta = l;
        if (!etykieta) {
            ADD_FAILURE() << "no page label";
            return false;
        }
        QString zapytanie;
        {
            OdpowiedziOkien odpowiedz({[&zapytanie](QWidget* okno) {
                if (auto* d = qobject_cast<QInputDialog*>(okno)) {
                    zapytanie = d->windowTitle() + QLatin1Char('|') + d->labelText();
                    d->setIntValue(3);
                    d->accept();
                }
            }});
            QTest::mouseClick(etykieta, Qt::LeftButton);
        }
        EXPECT_EQ(zapytanie, QStringLiteral("Przejdź do strony|Numer strony (1..3)"));
        EXPECT_EQ(w.Strona(), 3);
        EXPECT_EQ(etykieta->text(), QStringLiteral("3 / 3"));

        // at 200 % the page is far larger than the view: the wheel still zooms, up in, down out
        QScrollArea* scroll = w.findChild<QScrollArea*>();
        struct Krok {
            int delta;
            int zoom;
        };
        w.UstawZoom(200);
        for (const Krok k : {Krok{120, 220}, Krok{-120, 200}, Krok{-120, 180}}) {
            const QPoint at(50, 50);
            QWheelEvent e(at, scroll->viewport()->mapToGlobal(at), QPoint(), QPoint(0, k.delta), Qt::NoButton, Qt::NoModifier,
                          Qt::NoScrollPhase, false);
            QCoreApplication::sendEvent(scroll->viewport(), &e);
            EXPECT_EQ(w.Zoom(), k.zoom) << k.delta;
        }
        EXPECT_EQ(w.Przewiniecie(), QPoint(0, 0)) << "the wheel zooms and does not scroll";
        checked = true;
        return true;
    };
    pickIndex = 1;
    ASSERT_TRUE(DrukujTekst(QStringLiteral("Trzy strony"), QStringLiteral("1\r\n<newpage>\r\n2\r\n<newpage>\r\n3")));
    EXPECT_TRUE(checked);
}

// "Zapisz PDF" and "Zapisz do PNG..." of the preview that cannot write their file say so with its
// name; a PDF file of that name already there stays as it was.
TEST_F(PrintingTest, PreviewSavesThatFailSaySoAndKeepTheOldFile)
{
    const QString folder = testenv::makeDir(QStringLiteral("zapis z podglądu"));
    const QString stary = folder + QStringLiteral("/brudnopis.pdf");
    {
        QFile f(stary);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("stara treść");
    }
    struct Przypadek {
        const char* nazwa;
        QString plik;
        bool pdf;
        bool malyDysk;   // files above 2 kB cannot be written
        QString komunikat;
    };
    const Przypadek przypadki[] = {
        {"PDF w miejscu starego", stary, true, true, QStringLiteral("Nie udało się zapisać pliku PDF.")},
        {"PDF w folderze, którego nie ma", folder + QStringLiteral("/brak/plik.pdf"), true, false, QStringLiteral("Nie udało się zapisać pliku PDF.")},
        {"PNG w folderze, którego nie ma", folder + QStringLiteral("/brak/strona.png"), false, false, QStringLiteral("Nie udało się zapisać pliku PNG.")},
    };
    for (const Przypadek& c : przypadki) {
        SCOPED_TRACE(c.nazwa);
        ScriptedMessages::instance().clear();
        WydrukHooks.PokazPodglad = [&c] {
            TePodgladWydruku w;
            if (c.pdf)
                ScriptedMessages::instance().answer({true});   // "Czy zapisać PDF z tego miejsca?"
            OdpowiedziOkien odpowiedzi({[&c](QWidget* okno) {
                if (auto* d = qobject_cast<QFileDialog*>(okno)) {
                    // the user has agreed to replace the file that is there
                    d->setOption(QFileDialog::DontConfirmOverwrite);
                    d->selectFile(c.plik);
                    static_cast<QDialog*>(d)->accept();   // QFileDialog::accept
                }
            }});
            rlimit dawny{};
            getrlimit(RLIMIT_FSIZE, &dawny);
            if (c.malyDysk) {
                std::signal(SIGXFSZ, SIG_IGN);
                const rlimit maly{2048, dawny.rlim_max};
                setrlimit(RLIMIT_FSIZE, &maly);
            }
            for (QPushButton* b : w.findChildren<QPushButton*>())
                if (c.pdf && b->text() == QLatin1String("Zapisz PDF"))
                    b->click();
            for (QAction* a : w.actions())
                if (!c.pdf && a->text() == QLatin1String("Zapisz do PNG..."))
                    a->trigger();
            setrlimit(RLIMIT_FSIZE, &dawny);
            return w.Wydrukowano();
        };
        pickIndex = 1;
        EXPECT_THROW(DrukujTekst(QStringLiteral("Brudnopis"), QStringLiteral("Treść brudnopisu\r\n<newpage>\r\nDruga strona")), EAbort);
        bool powiedziane = false;
        for (const auto& m : ScriptedMessages::instance().shown)
            powiedziane |= m.text.startsWith(c.komunikat) && m.text.contains(c.plik);
        EXPECT_TRUE(powiedziane) << allMessages().toStdString();
        QFile f(stary);
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        EXPECT_EQ(f.readAll(), QByteArray("stara treść"));
        EXPECT_FALSE(QFileInfo::exists(c.plik) && c.plik != stary);
    }
    EXPECT_EQ(QDir(folder).entryList(QDir::Files | QDir::Hidden), QStringList{QStringLiteral("brudnopis.pdf")}) << "no file left half written";
}
