// Barcodes, QR codes, the logo at the top of a text and on the address page, two tables on one
// job and address labels.
#include "PrintingFixture.h"
#include "core/woxDane.h"
#include "core/woxStatus.h"
#include "printing/ui/woxDrukowanie.h"
#include "printing/woxKodKreskowy.h"
#include "printing/qr/woxKodQR.h"
#include "printing/woxUkladyWydruku.h"

#include <QImage>
#include <QPainter>
#include <QRegularExpression>

#include <cmath>

namespace {

QString bits(const QList<bool>& modules, int from, int count)
{
    QString out;
    for (int i = from; i < from + count && i < modules.size(); ++i)
        out += modules[i] ? QLatin1Char('1') : QLatin1Char('0');
    return out;
}

// The top of the first word "word" of a PDF page, in millimetres from the sheet's top.
double wordTopMm(const QString& bbox, const QString& word)
{
    const QRegularExpression re(QStringLiteral("<word xMin=\"[0-9.]+\" yMin=\"([0-9.]+)\"[^>]*>") + QRegularExpression::escape(word) +
                                QStringLiteral("</word>"));
    const auto m = re.match(bbox);
    return m.hasMatch() ? m.captured(1).toDouble() / 72.0 * 25.4 : -1;
}

QString writePng(const QString& name, int w, int h)
{
    QImage img(w, h, QImage::Format_RGB32);
    img.fill(Qt::darkBlue);
    const QString file = testenv::makeDir(QStringLiteral("logo")) + QLatin1Char('/') + name;
    img.save(file, "PNG");
    return file;
}

} // namespace

TEST(KodKreskowyTest, Code128OfTheKeptCharacters)
{
    EXPECT_EQ(ZnakiKoduKreskowego(QStringLiteral("wox-A1 ż/Z")), QStringLiteral("-A1 /Z"));
    EXPECT_TRUE(ModulyKoduKreskowego(QStringLiteral("ąę")).isEmpty());

    // Six characters of one code set: start, six symbols, check symbol (11 modules each) and
    // the 13-module stop.
    const QList<bool> m = ModulyKoduKreskowego(QStringLiteral("WOX-A1"));
    ASSERT_EQ(m.size(), 11 * 8 + 13);
    EXPECT_TRUE(bits(m, 0, 11) == QStringLiteral("11010000100") || bits(m, 0, 11) == QStringLiteral("11010010000")) << bits(m, 0, 11).toStdString();
    EXPECT_EQ(bits(m, m.size() - 13, 13), QStringLiteral("1100011101011"));
}

TEST_F(PrintingTest, BarcodeBarsAreWholeScreenPixelsOnTheDevice)
{
    struct Case {
        int dpi;
        int module;
    };
    for (const Case c : {Case{96, 1}, Case{300, 3}, Case{600, 6}}) {
        StanWydruku().DpiX = StanWydruku().DpiY = c.dpi;
        QImage img(2000, 400, QImage::Format_RGB32);
        img.fill(Qt::white);
        QPainter p(&img);
        const QSize size = RysujKodKreskowy(p, 10, 5, QStringLiteral("WOX-A1"));
        p.end();
        EXPECT_EQ(size.width(), 101 * c.module) << c.dpi;
        EXPECT_EQ(size.height(), int(std::floor(c.dpi * 50 / 254.0 + 0.5))) << c.dpi;
        // The start bar pair: two modules black, then white.
        EXPECT_EQ(img.pixelColor(10 + 2 * c.module - 1, 6), QColor(Qt::black)) << c.dpi;
        EXPECT_EQ(img.pixelColor(10 + 2 * c.module, 6), QColor(Qt::white)) << c.dpi;
        EXPECT_EQ(img.pixelColor(10 + size.width(), 6), QColor(Qt::white)) << c.dpi;
    }
    WysokoscKoduKreskowego = 100;
    EXPECT_EQ(RysujKodKreskowy(*std::make_unique<QPainter>().get(), 0, 0, QString()).width(), 0);
    WysokoscKoduKreskowego = 50;
}

TEST(KodQRTest, DrawsTheSettingsCodeInWholeModules)
{
    const QImage m = MacierzKoduQR(QStringLiteral("https://ksef.mf.gov.pl/faktura/ąę"));
    ASSERT_FALSE(m.isNull());
    ASSERT_EQ(m.width(), m.height());
    EXPECT_EQ((m.width() - 21) % 4, 0);
    // The finder patterns: dark corners, a light ring inside.
    for (const QPoint corner : {QPoint(0, 0), QPoint(m.width() - 1, 0), QPoint(0, m.width() - 1)})
        EXPECT_EQ(m.pixelIndex(corner), 1);
    EXPECT_EQ(m.pixelIndex(1, 1), 0);
    EXPECT_EQ(m.pixelIndex(3, 3), 1);
    EXPECT_TRUE(MacierzKoduQR(QString()).isNull());

    // the drawn code has the settings' error-correction level: its modules with the quiet zone,
    // two picture pixels a module while the pixel size was never set, one picture pixel a screen
    // pixel on the device
    const int modules = BitmapaKoduQR(QStringLiteral("https://ksef.mf.gov.pl/faktura/ąę"), PoziomKoduQRzUstawien(), 4, 1).width();
    ASSERT_GT(modules, m.width() + 8) << "the default level (Q) needs more modules than M";
    struct Case {
        int dpi;
        int side;
    };
    const Case cases[] = {
        {96, modules * 2},
        {600, int(std::floor(modules * 2 * 600 / 96.0 + 0.5))},
    };
    for (const Case& c : cases)
        EXPECT_EQ(RysujKodQR(nullptr, QPoint(), QStringLiteral("https://ksef.mf.gov.pl/faktura/ąę"), true, c.dpi, c.dpi),
                  QSize(c.side, c.side))
            << c.dpi;

    QImage img(300, 300, QImage::Format_RGB32);
    img.fill(Qt::red);
    QPainter p(&img);
    const QSize drawn = RysujKodQR(&p, QPoint(10, 20), QStringLiteral("https://ksef.mf.gov.pl/faktura/ąę"), false, 96, 96);
    p.end();
    const int module = drawn.width() / modules;
    ASSERT_EQ(module, 2);
    EXPECT_EQ(img.pixelColor(10, 20), QColor(Qt::white));                                   // quiet zone
    EXPECT_EQ(img.pixelColor(10 + 4 * module, 20 + 4 * module), QColor(Qt::black));        // finder
    EXPECT_EQ(img.pixelColor(10 + drawn.width(), 20), QColor(Qt::red));                   // nothing beyond
}

TEST_F(PrintingTest, LogoHeadsATextSizedByItsSettings)
{
    const QString logo = writePng(QStringLiteral("logo ż.png"), 96, 48);
    settings->flags[158] = settings->flags[192] = true;
    settings->texts[187] = logo;
    struct Case {
        QString scale;
        bool stretch;
        double logoMm;     // height of the logo on the page
        QString storedScale;
    };
    const Case cases[] = {
        {QStringLiteral("200"), false, 25.4, QStringLiteral("200")},
        {QStringLiteral("5"), false, 12.7, QStringLiteral("100")},   // out of range: reset and stored
        {QStringLiteral("100"), true, 95.0, QStringLiteral("100")},  // the page width (190 mm) wide
    };
    for (const Case& c : cases) {
        settings->texts[211] = c.scale;
        settings->flags[193] = c.stretch;
        const QString file = pdfPreset(QStringLiteral("logo.pdf"));
        ASSERT_TRUE(DrukujTekst(QStringLiteral("Zlecenie"), QStringLiteral("Treść")));
        const double top = wordTopMm(run(QStringLiteral("pdftotext"), {QStringLiteral("-bbox"), file, QStringLiteral("-")}), QStringLiteral("Treść"));
        EXPECT_NEAR(top, 15.0 + c.logoMm, 1.5) << c.scale.toStdString();
        EXPECT_EQ(settings->texts[211], c.storedScale);
        EXPECT_TRUE(run(QStringLiteral("pdfimages"), {QStringLiteral("-list"), file}).contains(QStringLiteral("image")));
    }
    // Without "Na zleceniach" no logo.
    settings->flags[192] = false;
    const QString file = pdfPreset(QStringLiteral("bez logo.pdf"));
    ASSERT_TRUE(DrukujTekst(QStringLiteral("Zlecenie"), QStringLiteral("Treść")));
    EXPECT_NEAR(wordTopMm(run(QStringLiteral("pdftotext"), {QStringLiteral("-bbox"), file, QStringLiteral("-")}), QStringLiteral("Treść")), 15.0, 1.5);
}

TEST_F(PrintingTest, AddressPageCarriesQrCodeAndLogoBesideTheWindow)
{
    TDane party;
    party.SetFirma(QStringLiteral("Odbiorca"));
    party.SetMiasto(QStringLiteral("Łódź"));
    settings->flags[158] = settings->flags[191] = true;
    settings->texts[187] = writePng(QStringLiteral("logo.png"), 96, 48);
    settings->texts[211] = QStringLiteral("100");
    const QString file = pdfPreset(QStringLiteral("adresowa.pdf"));
    ASSERT_TRUE(TStronaAdresowa::DrukujStrone(3, 1, QStringLiteral("https://woxvelto.pl/list/1"), {}, QStringLiteral("Bok"),
                                              QStringLiteral("Treść listu"), QStringLiteral("List"), &party));
    const QRect window = TStronaAdresowa::OstatnieOkienko;
    const QRect qr = TStronaAdresowa::OstatniKodQR;
    ASSERT_FALSE(qr.isEmpty());
    // Window on the left: the code starts at its right edge, at the page rectangle's top.
    EXPECT_EQ(qr.left(), window.right());
    EXPECT_EQ(qr.top(), MmNaPikseleY(150));
    EXPECT_LE(qr.width(), MmNaPikseleX(300) + 1);
    // Below the code the logo (12.7 mm), then the side text.
    const QString bbox = run(QStringLiteral("pdftotext"), {QStringLiteral("-bbox"), file, QStringLiteral("-")});
    EXPECT_NEAR(wordTopMm(bbox, QStringLiteral("Bok")), (qr.bottom() + 1) * 25.4 / 96 + 12.7, 1.5);
    EXPECT_TRUE(run(QStringLiteral("pdfimages"), {QStringLiteral("-list"), file}).contains(QStringLiteral("image")));

    // A logo file that is gone is reported and the page still prints.
    settings->texts[187] = QStringLiteral("/nie/ma/logo.png");
    pdfPreset(QStringLiteral("adresowa2.pdf"));
    ASSERT_TRUE(TStronaAdresowa::DrukujStrone(3, 1, {}, {}, {}, QStringLiteral("Treść"), QStringLiteral("List"), &party));
    EXPECT_TRUE(allMessages().contains(QStringLiteral("Plik logo nie jest dostępny!")));
    EXPECT_TRUE(TStronaAdresowa::OstatniKodQR.isNull());
}

// "Wielkość piksela" sizes the address page's code as every code of the identity: the picture of
// the settings (quiet zone of four modules, that many pixels a module) in screen pixels on the
// page, at the side area's top-left corner.
TEST_F(PrintingTest, AddressPageCodeTakesThePixelSizeSetting)
{
    TDane party;
    party.SetFirma(QStringLiteral("Odbiorca"));
    const QString tekst = QStringLiteral("https://woxvelto.pl/list/1");
    const int modules = BitmapaKoduQR(tekst, PoziomKoduQRzUstawien(), 4, 1).width();
    for (const int piksel : {1, 3, 4}) {
        SCOPED_TRACE(piksel);
        settings->texts[47] = QString::number(piksel);
        pdfPreset(QStringLiteral("piksel%1.pdf").arg(piksel));
        ASSERT_TRUE(TStronaAdresowa::DrukujStrone(3, 1, tekst, {}, {}, QStringLiteral("Treść"), QStringLiteral("List"), &party));
        const QRect qr = TStronaAdresowa::OstatniKodQR;
        // the preview's pages are 96 dpi: one picture pixel, one page pixel
        EXPECT_EQ(qr.size(), QSize(modules * piksel, modules * piksel));
        EXPECT_EQ(qr.topLeft(), QPoint(TStronaAdresowa::OstatnieOkienko.right(), MmNaPikseleY(150)));
    }
}

TEST_F(PrintingTest, TwoTablesShareASheetWhenTheFirstLeavesTheLowerHalf)
{
    const QStringList small{QStringLiteral("Nazwa|Kwota"), QStringLiteral("Alfa|1,00")};
    const QStringList second{QStringLiteral("Druga|Tabela"), QStringLiteral("Omega|2,00")};
    QString file = pdfPreset(QStringLiteral("dwie.pdf"));
    ASSERT_TRUE(DrukujDwaWykazy(small, second, QStringLiteral("Dwie"), -1, false, true, {}, {}));
    QString info = run(QStringLiteral("pdfinfo"), {file});
    EXPECT_TRUE(info.contains(QRegularExpression(QStringLiteral("Pages:\\s+1"))));
    // Half the page rectangle's top plus its middle: 7.5 + (15 + 282) / 2 mm, plus the cell margin.
    const QString bbox = run(QStringLiteral("pdftotext"), {QStringLiteral("-bbox"), file, QStringLiteral("-")});
    EXPECT_NEAR(wordTopMm(bbox, QStringLiteral("Omega")), 7.5 + 148.5 + 2.0, 8.0);
    EXPECT_LT(wordTopMm(bbox, QStringLiteral("Alfa")), 30.0);

    // A first table past the middle pushes the second to a new page. The row height depends on the font
    // the system gives for the print font, so the row count is taken from the first print: the table
    // should end about three quarters down the page, well past the middle and short of the page end.
    const double pitch = wordTopMm(bbox, QStringLiteral("Alfa")) - wordTopMm(bbox, QStringLiteral("Nazwa"));
    ASSERT_GT(pitch, 2.0);
    const int rows = int((220.0 - wordTopMm(bbox, QStringLiteral("Alfa"))) / pitch);
    QStringList big{QStringLiteral("Nazwa|Kwota")};
    for (int i = 0; i < rows; ++i)
        big << QStringLiteral("Pozycja %1|%1,00").arg(i);
    file = pdfPreset(QStringLiteral("dwie2.pdf"));
    ASSERT_TRUE(DrukujDwaWykazy(big, second, QStringLiteral("Dwie"), -1, false, true, {}, {}));
    info = run(QStringLiteral("pdfinfo"), {file});
    EXPECT_TRUE(info.contains(QRegularExpression(QStringLiteral("Pages:\\s+2")))) << info.toStdString();
    const QString page2 = run(QStringLiteral("pdftotext"), {QStringLiteral("-f"), QStringLiteral("2"), QStringLiteral("-bbox"), file, QStringLiteral("-")});
    EXPECT_LT(wordTopMm(page2, QStringLiteral("Omega")), 40.0);
}

TEST_F(PrintingTest, LabelWithoutItsPrinter)
{
    QStringList statuses;
    StatusHooks.HasStatusBar = [] { return true; };
    StatusHooks.SetCaption = [&statuses](const QString& text) { statuses << text; };
    struct Case {
        QString printer;
        bool silent;
        QString expected;
    };
    const Case cases[] = {
        {QString(), true, QStringLiteral("Brak ustawionej drukarki etykiet!")},
        {QString(), false, QStringLiteral("Wybierz najpierw tę drukarkę w ustawieniach programu.")},
        {QStringLiteral("Brother QL-700 nieistniejąca"), true, QStringLiteral("Brak poprawnie ustawionej drukarki etykiet!")},
        {QStringLiteral("Brother QL-700 nieistniejąca"), false, QStringLiteral("Nie znalazłem drukarki etykiet! Sprawdź ustawienia programu.")},
    };
    for (const Case& c : cases) {
        statuses.clear();
        ScriptedMessages::instance().clear();
        settings->texts[31] = c.printer;
        if (c.silent) {
            EXPECT_FALSE(DrukujEtykieteAdresowa(QStringLiteral("Etykieta"), QStringLiteral("<b>Adres</b>"), true));
            EXPECT_TRUE(statuses.contains(c.expected)) << statuses.join(QLatin1Char('|')).toStdString();
            EXPECT_TRUE(ScriptedMessages::instance().shown.isEmpty());
        } else {
            EXPECT_THROW(DrukujEtykieteAdresowa(QStringLiteral("Etykieta"), QStringLiteral("<b>Adres</b>"), false), EAbort);
            EXPECT_TRUE(allMessages().contains(c.expected)) << allMessages().toStdString();
        }
    }
    StatusHooks = TStatusHooks();
    EXPECT_TRUE(JestDrukarkaEtykiet(QStringLiteral("dymo labelwriter 450")));
    EXPECT_TRUE(JestDrukarkaEtykiet(QStringLiteral("Brother QL-820NWB")));
    EXPECT_FALSE(JestDrukarkaEtykiet(QStringLiteral("HP LaserJet")));
}
