// The windows built on the browser control, driven without showing them modally.
#include "ui/web/Drukuj.h"
#include "ui/web/Pomoc_Aktywna.h"
#include "ui/web/TiponiPDF.h"
#include "ui/web/woxEdgeConfig.h"
#include "ui/web/woxEdytor.h"

#include "ScriptedMessages.h"
#include "TestEnv.h"
#include "core/woxDefs.h"
#include "core/woxFileInfo.h"
#include "ui/web/woxEdge.h"
#include "ui/woxMessageBox.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QPushButton>
#include <QToolButton>
#include <QTimer>
#include <gtest/gtest.h>
#include <unistd.h>

namespace {

void writeFile(const QString& name, const QByteArray& bytes)
{
    QFile f(name);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

// Closes every message box as soon as it is shown and keeps its text.
struct BoxCloser {
    QStringList texts;
    BoxCloser()
    {
        TeWoxMessageBox::BeforeShowHook = [this](TeWoxMessageBox* box) {
            texts << box->ShownMessage();
            QTimer::singleShot(0, box, [box] { box->CloseWith(false); });
        };
    }
    ~BoxCloser() { TeWoxMessageBox::BeforeShowHook = nullptr; }
};

} // namespace

TEST(ActiveHelp, HelpPdfIsLookedForInKsefThenDocThenTheProgramFolder)
{
    const QString program = testenv::makeDir(QStringLiteral("program"));
    qputenv("WOX_PROGRAM_DIR", program.toUtf8());
    QDir().mkpath(program + QStringLiteral("/ksef"));
    QDir().mkpath(program + QStringLiteral("/doc"));
    writeFile(program + QStringLiteral("/doc/pomoc.pdf"), "%PDF");
    EXPECT_EQ(TePomoc_Aktywna::ResolveHelpPdf(QStringLiteral("pomoc.pdf")), program + QStringLiteral("/doc/pomoc.pdf"));
    writeFile(program + QStringLiteral("/ksef/pomoc.pdf"), "%PDF");
    EXPECT_EQ(TePomoc_Aktywna::ResolveHelpPdf(QStringLiteral("pomoc.pdf")), program + QStringLiteral("/ksef/pomoc.pdf"));
    writeFile(program + QStringLiteral("/sam.pdf"), "%PDF");
    EXPECT_EQ(TePomoc_Aktywna::ResolveHelpPdf(QStringLiteral("sam.pdf")), program + QStringLiteral("/sam.pdf"));
    EXPECT_EQ(TePomoc_Aktywna::ResolveHelpPdf(QStringLiteral("brak.pdf")), QStringLiteral("brak.pdf"));
    EXPECT_EQ(TePomoc_Aktywna::ResolveHelpPdf(QStringLiteral("/x/pomoc.pdf")), QStringLiteral("/x/pomoc.pdf"));
    // a name with its folder is read under the program folder, not the working folder
    EXPECT_EQ(TePomoc_Aktywna::ResolveHelpPdf(QStringLiteral("ksef/pomoc.pdf")), program + QStringLiteral("/ksef/pomoc.pdf"));
    // the KSeF page the program carries itself, when the program folder has none
    for (const QString& nazwa : {QStringLiteral("ksef-etap-trzeci.pdf"), QStringLiteral("ksef/ksef-etap-trzeci.pdf")}) {
        const QString wbudowana = TePomoc_Aktywna::ResolveHelpPdf(nazwa);
        ASSERT_TRUE(QFileInfo(wbudowana).isFile()) << qPrintable(nazwa);
        QFile f(wbudowana);
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        EXPECT_TRUE(f.read(5) == "%PDF-");
        EXPECT_FALSE(wbudowana.startsWith(program));
        // written into a folder of this process alone, never a shared fixed one
        const QFileInfo folder(QFileInfo(wbudowana).absolutePath());
        EXPECT_NE(folder.fileName(), QStringLiteral("pomoc"));
        EXPECT_EQ(folder.permissions() & (QFileDevice::ReadGroup | QFileDevice::ReadOther | QFileDevice::ExeOther), 0);
        EXPECT_EQ(folder.ownerId(), ::geteuid());
    }
    qunsetenv("WOX_PROGRAM_DIR");
}

TEST(ActiveHelp, MissingHelpPdfIsReportedAndNoWindowMade)
{
    BoxCloser boxes;
    BoxesSuppressed = false;
    TePomoc_Aktywna::PokazPDF(QStringLiteral("nie-ma-takiej-pomocy.pdf"));
    EXPECT_EQ(TePomoc_Aktywna::Instance(), nullptr);
    EXPECT_FALSE(TePomoc_Aktywna::Widoczna());
    ASSERT_FALSE(boxes.texts.isEmpty());
    EXPECT_TRUE(boxes.texts.join(QLatin1Char(' ')).contains(QStringLiteral("Plik pomocy PDF nie jest dostępny.")));
}

TEST(ActiveHelp, PlacementAtTheRightEdge)
{
    const struct {
        QRect work;
        QRect placed;
    } cases[] = {
        {QRect(0, 0, 1920, 1040), QRect(1920 - 48 - 640, 48, 640, 944)},
        {QRect(0, 0, 1280, 720), QRect(1280 - 48 - 480, 48, 480, 624)},       // at least 480
        {QRect(100, 20, 3840, 2100), QRect(100 + 3840 - 48 - 720, 68, 720, 2004)},   // at most 720
    };
    for (const auto& c : cases)
        EXPECT_EQ(TePomoc_Aktywna::PlacementFor(c.work), c.placed);
}

TEST(PdfViewer, MissingFileGivesInformationAndFalse)
{
    AppHooks.HasMainWindow = [] { return true; };
    ScriptedMessages::instance().clear();
    EXPECT_FALSE(TePDF::Pokaz(QStringLiteral("/nie/ma/faktura.pdf")));
    ASSERT_EQ(ScriptedMessages::instance().shown.size(), 1);
    EXPECT_TRUE(ScriptedMessages::instance().shown[0].text.startsWith(QStringLiteral("Nie udało się otworzyć żądanego pliku PDF.")));
    EXPECT_TRUE(ScriptedMessages::instance().shown[0].text.contains(QStringLiteral("Plik nie istnieje.")));
    AppHooks.HasMainWindow = nullptr;
}

TEST(PdfViewer, XmlIsShownAsEscapedText)
{
    const QString file = testenv::makeDir(QStringLiteral("xml")) + QStringLiteral("/faktura.xml");
    writeFile(file, "<Faktura><Nazwa>Zażółć &amp; spółka</Nazwa></Faktura>");
    const QString text = TePDF::XmlAsText(file);
    EXPECT_FALSE(text.contains(QLatin1Char('<')));
    EXPECT_TRUE(text.startsWith(QStringLiteral("&lt;Faktura&gt;&lt;Nazwa&gt;Zażółć"))) << qPrintable(text);
}

TEST(PdfViewer, CaptionLabelAndOpenButtonFollowTheFile)
{
    TePDF viewer;
    viewer.SetFile(QString());
    EXPECT_EQ(viewer.windowTitle(), QStringLiteral("Tiponi PDF"));
    EXPECT_FALSE(viewer.bOtworz->isHidden());
    const QString file = testenv::makeDir(QStringLiteral("pdfv")) + QStringLiteral("/dokument.pdf");
    writeFile(file, "%PDF-1.4 uszkodzony");
    viewer.SetFile(file);
    EXPECT_EQ(viewer.windowTitle(), QStringLiteral("Tiponi PDF · dokument.pdf"));
    EXPECT_TRUE(viewer.bOtworz->isHidden());
    // a document's own name, when given, captions its PDF instead of the file's name
    viewer.SetFile(file, QStringLiteral("Składki ZUS · 02/2026"));
    EXPECT_EQ(viewer.windowTitle(), QStringLiteral("Tiponi PDF · Składki ZUS · 02/2026"));
    // A damaged file is told in the label, not thrown.
    EXPECT_EQ(viewer.lbPDf->text(), QStringLiteral("Nie udało się otworzyć pliku PDF."));
}

TEST(HtmlPrint, PdfNameAndSaveBeforeAnyPrintCopiesNothing)
{
    const QString dir = testenv::makeDir(QStringLiteral("print"));
    const QString html = dir + QStringLiteral("/wydruk.faktury.html");
    writeFile(html, "<p>x</p>");
    const QString target = dir + QStringLiteral("/kopia.pdf");
    writeFile(target, "stara treść");
    FileDialogHook = [&](const TFileDialogRequest& r) -> std::optional<QString> {
        EXPECT_EQ(r.title, QStringLiteral("Zapisz PDF"));
        return target;
    };
    {
        TeDrukuj w;
        w.SetHtmlFile(html);
        EXPECT_EQ(w.PdfFileName(), dir + QStringLiteral("/wydruk.faktury.pdf"));
        EXPECT_TRUE(w.bEdgeDrukuj->isHidden());
        EXPECT_FALSE(w.bEdgePDF->isHidden());
        w.Zapisz();
    }
    FileDialogHook = nullptr;
    QFile f(target);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), QByteArray("stara treść"));   // the user's file is left as it was
}

// The picture buttons of the left panel reach the commands of their labels and menu items.
TEST(HtmlPrint, PictureButtonsReachTheirCommands)
{
    const QString dir = testenv::makeDir(QStringLiteral("print-buttons"));
    const QString html = dir + QStringLiteral("/wydruk.html");
    writeFile(html, "<p>x</p>");
    QStringList tytuly;
    FileDialogHook = [&](const TFileDialogRequest& r) -> std::optional<QString> {
        tytuly << r.title;
        return std::nullopt;   // cancelled: nothing is printed or copied
    };
    {
        TeDrukuj w;
        w.SetHtmlFile(html);
        w.show();
        w.iPDF->click();
        w.iZapisz->click();
        EXPECT_EQ(tytuly, (QStringList{QStringLiteral("Zapisz plik PDF"), QStringLiteral("Zapisz PDF")}));
        w.bEdgePDF->hide();
        w.iOdswiez->click();
        EXPECT_FALSE(w.bEdgePDF->isHidden()) << "refreshing shows the PDF print again";
        EXPECT_TRUE(w.isVisible());
        w.iExit->click();
        EXPECT_FALSE(w.isVisible());
    }
    FileDialogHook = nullptr;
}

TEST(HtmlEditor, ScriptResultsAreCleaned)
{
    const struct {
        const char* json;
        const char* html;
        const char* text;
    } cases[] = {
        {"\"\"", "", ""},
        {"null", "", ""},
        {"\"Ala\\nma kota\"", "Ala\r\nma kota", "Ala\r\nma kota"},
        {"\"\\u003Cb>gruby\\u003C/b>&nbsp;x\"", "<b>gruby</b> x", "<b>gruby</b>&nbsp;x"},
        {"\"cudzys\\u0142\\u00F3w \\\"a\\\"\\ttab\"", "cudzysłów \"a\"\ttab", "cudzysłów \"a\"\ttab"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(TeWoxEdytor::CleanHtmlResult(QString::fromUtf8(c.json)), QString::fromUtf8(c.html)) << c.json;
        EXPECT_EQ(TeWoxEdytor::CleanTextResult(QString::fromUtf8(c.json)), QString::fromUtf8(c.text)) << c.json;
    }
}

TEST(HtmlEditor, PageHasTheToolBarAndTheEditBox)
{
    const QString page = TeWoxEdytor::BuildPage();
    EXPECT_TRUE(page.startsWith(QStringLiteral("<html> <head> <title>Ruviro WOX Velto | Edycja tekstu</title>")));
    EXPECT_EQ(page.count(QStringLiteral("class=\"intLink\"")), 13);
    EXPECT_TRUE(page.contains(QStringLiteral("title=\"Usuń formatowanie\" onclick=\"formatDoc('removeFormat');\"")));
    EXPECT_TRUE(page.endsWith(QStringLiteral("<div id=\"textBox\" contenteditable=\"true\">  </div></form></body></html>")));
}

TEST(HtmlEditor, WithoutReadBackDoneReturnsTheBuiltPage)
{
    TeWoxEdytor w;
    w.ReadBack = false;
    w.Gotowe();
    EXPECT_EQ(w.result(), int(QDialog::Accepted));
    EXPECT_TRUE(w.Text.isEmpty());
}

TEST(HtmlEditor, ReadBackClosesOnlyWhenBothTextsArrived)
{
    TeWoxEdytor w;
    w.ReadBack = true;
    int both = 0;
    w.OnBothArrived = [&both](TeWoxEdytor*) { ++both; };
    w.TextArrived(QStringLiteral("\"a\\nb\""));
    EXPECT_EQ(both, 0);
    EXPECT_NE(w.result(), int(QDialog::Accepted));
    w.HtmlArrived(QStringLiteral("\"a<br>b\""));
    EXPECT_EQ(both, 1);
    EXPECT_EQ(w.result(), int(QDialog::Accepted));
    EXPECT_EQ(w.Text, QStringLiteral("a\r\nb"));
    EXPECT_EQ(w.Html, QStringLiteral("a<br>b"));
}

TEST(EdgeSettingsDialog, RefusesWithoutAnActiveControlAndCountsFolders)
{
    EXPECT_FALSE(TewoxEdgeConfig::Pokaz(nullptr));
    TwoxEdge inactive;
    EXPECT_FALSE(TewoxEdgeConfig::Pokaz(&inactive));
    EXPECT_EQ(TewoxEdgeConfig::FolderStatsText(QStringLiteral("/nie/ma/folderu")), QStringLiteral("-"));
    const QString dir = testenv::makeDir(QStringLiteral("stats"));
    QDir().mkpath(dir + QStringLiteral("/pod"));
    writeFile(dir + QStringLiteral("/a.bin"), QByteArray(1000, 'a'));
    writeFile(dir + QStringLiteral("/pod/b.bin"), QByteArray(24, 'b'));
    EXPECT_TRUE(TewoxEdgeConfig::FolderStatsText(dir).startsWith(QStringLiteral("plików: 2 · ")));
    EXPECT_EQ(TewoxEdgeConfig::TrackingLevelText(false, 2), QStringLiteral("- wyłączone"));
    EXPECT_EQ(TewoxEdgeConfig::TrackingLevelText(true, 3), QStringLiteral("*** ścisłe"));
    EXPECT_EQ(TewoxEdgeConfig::TrackingLevelText(true, 7), QStringLiteral("nieznane"));
}
