#include "FakturaWydrukFixture.h"

#include "core/woxSlownie.h"
#include "printing/qr/woxKodQR.h"
#include "printing/ui/woxTabela.h"

#include <QFile>
#include <QFileInfo>

namespace {

// zbarimg's answers for a picture: one decoded text per line ("" when nothing was read).
QString odczytajKody(const QString& picture)
{
    QProcess p;
    p.start(QStringLiteral("zbarimg"), {QStringLiteral("--raw"), QStringLiteral("-q"), QStringLiteral("-Sqrcode.enable"),
                                        QStringLiteral("-Sbinary"), picture});
    p.waitForFinished(60000);
    QString out = QString::fromUtf8(p.readAllStandardOutput());
    while (out.endsWith(QLatin1Char('\n')))
        out.chop(1);
    return out;
}

bool maZbar() { return !QStandardPaths::findExecutable(QStringLiteral("zbarimg")).isEmpty(); }

} // namespace

TEST_F(FakturaWydrukTest, FakturaWalutowaWPdf)
{
    auto f = walutowa();
    const QString pdf = pdfPreset(QStringLiteral("fv-eur.pdf"));
    ASSERT_TRUE(DrukujFakture(*f)) << allMessages().toStdString();
    ASSERT_TRUE(QFileInfo::exists(pdf));
    const QString text = tekstPdf(pdf);
    for (const QString& expected :
         {QStringLiteral("Faktura FV/1/2025"), QStringLiteral("Suma brutto: EUR"),
          QStringLiteral("Przeliczono wg kursu 4,3215 zł/ 1 EUR z dnia 2-01-2025 tabela 001/A/NBP/2025"),
          QStringLiteral("Łąka Sp. z o.o."), QStringLiteral("Kowalski i Syn"), QStringLiteral("Usługa doradcza"),
          QStringLiteral("Książka"), QStringLiteral("termin"), QStringLiteral("przelew"), QStringLiteral("data wystawienia:")})
        EXPECT_TRUE(text.contains(expected)) << expected.toStdString() << "\n" << text.toStdString();
    // 2 × 100 + 23 % = 246, 50 + 5 % = 52,50, 3 × 10 + 8 % = 32,40: 330,90 EUR gross.
    EXPECT_TRUE(text.contains(QStringLiteral("330,90"))) << text.toStdString();
    EXPECT_FALSE(OstatniWydrukFaktury().KodQR.isEmpty()) << "the code stands beside the payment list";
    // The picture of the page in the repository's docs is made from this run:
    // WOX_INVOICE_PNG=docs/invoice-page build/tests/test_printing --gtest_filter=*FakturaWalutowaWPdf
    const QString picture = qEnvironmentVariable("WOX_INVOICE_PNG");
    if (!picture.isEmpty())
        run(QStringLiteral("pdftoppm"), {QStringLiteral("-r"), QStringLiteral("80"), QStringLiteral("-png"),
                                          QStringLiteral("-singlefile"), pdf, picture});
}

TEST_F(FakturaWydrukTest, KodQRNaStronieCzytaSieJakTekstPlatnosci)
{
    if (!maZbar())
        GTEST_SKIP() << "zbarimg (zbar-tools) is not installed";
    auto f = walutowa();
    const QString expected = f->GetQRcode();
    ASSERT_FALSE(expected.isEmpty());
    EXPECT_TRUE(expected.startsWith(QStringLiteral("5260250274||49102010260000120201234567|")))
        << "a NIP written with the prefix, dashes and blanks enters as its ten digits: " << expected.toStdString();
    const QString pdf = pdfPreset(QStringLiteral("fv-qr.pdf"));
    ASSERT_TRUE(DrukujFakture(*f));
    EXPECT_EQ(OstatniWydrukFaktury().TekstQR, expected);
    const QString png = testenv::makeDir(QStringLiteral("png")) + QStringLiteral("/strona");
    run(QStringLiteral("pdftoppm"), {QStringLiteral("-r"), QStringLiteral("150"), QStringLiteral("-png"),
                                      QStringLiteral("-singlefile"), pdf, png});
    ASSERT_TRUE(QFileInfo::exists(png + QStringLiteral(".png")));
    EXPECT_EQ(odczytajKody(png + QStringLiteral(".png")), expected);
}

TEST_F(FakturaWydrukTest, WielkoscKoduNieZalezyOdDrukarki)
{
    // The code is sized in device pixels of the job: the same millimetres at 96 and 600 dpi, and
    // the block below it does not grow with the printer's resolution.
    const QString text = QStringLiteral("5260250274||49102010260000120201234567|033090|Łąka Sp. z o.o.|Faktura FV/1/2025|||");
    const QSize at96 = RysujKodQR(nullptr, QPoint(), text, true, 96, 96);
    const QSize at600 = RysujKodQR(nullptr, QPoint(), text, true, 600, 600);
    ASSERT_GT(at96.width(), 0);
    EXPECT_NEAR(at96.width() * 25.4 / 96, at600.width() * 25.4 / 600, 0.1);
    EXPECT_EQ(RysujKodQR(nullptr, QPoint(), QString(), true, 600, 600), QSize(0, 0));
}

TEST_F(FakturaWydrukTest, KwotaSlownieNaFakturzeRR)
{
    // Only documents that print their amount in words (the farmer's invoice) get the line.
    auto rr = nowa(TFakturaRR::StaticClass());
    linia(*rr, QStringLiteral("Jabłka"), "100", "2", "7", QStringLiteral("kg"));
    const QString pdf = pdfPreset(QStringLiteral("rr.pdf"));
    ASSERT_TRUE(DrukujFakture(*rr)) << allMessages().toStdString();
    const QString text = tekstPdf(pdf).simplified();
    const QString slownie = KwotaSlownie(rr->SumaWalutowaStawek().Brutto).simplified();
    EXPECT_TRUE(text.contains(QStringLiteral("słownie PLN:"))) << text.toStdString();
    EXPECT_TRUE(text.contains(slownie.left(20))) << slownie.toStdString() << "\n" << text.toStdString();

    auto fv = walutowa();
    const QString pdf2 = pdfPreset(QStringLiteral("fv.pdf"));
    ASSERT_TRUE(DrukujFakture(*fv));
    EXPECT_FALSE(tekstPdf(pdf2).contains(QStringLiteral("słownie")));
}

TEST_F(FakturaWydrukTest, DrukujDokumentuIdzieDoRenderera)
{
    // The document's own print operation reaches the renderer through the registered hook.
    auto f = walutowa();
    const QString pdf = pdfPreset(QStringLiteral("hak.pdf"));
    EXPECT_TRUE(f->WybierzWzorzecWydruku());
    EXPECT_TRUE(tekstPdf(pdf).contains(QStringLiteral("Suma brutto:")));
}

TEST_F(FakturaWydrukTest, BlokPlatnosciBezKoduGdyNicDoZaplaty)
{
    struct Case {
        const char* opis;
        bool opcjaQR;
        bool nicDoZaplaty;
        bool kod;
    };
    const Case cases[] = {
        {"kod przy kwocie do zapłaty", true, false, true},
        {"opcja wyłączona", false, false, false},
        {"nic do zapłaty", true, true, false},
    };
    for (const Case& c : cases) {
        settings->flags[45] = c.opcjaQR;
        auto f = nowa();
        linia(*f, QStringLiteral("Śruba"), "2", c.nicDoZaplaty ? "0" : "10", "23");
        pdfPreset(QStringLiteral("p.pdf"));
        ASSERT_TRUE(DrukujFakture(*f)) << c.opis;
        EXPECT_EQ(!OstatniWydrukFaktury().KodQR.isEmpty(), c.kod) << c.opis;
    }
}

TEST_F(FakturaWydrukTest, ZlotowkowaZaplaconaWCzesci)
{
    // A złoty invoice paid in part: the paid amount, "pozostaje do zapłaty" with the rest, and with
    // the payments option the table of payments ending with the amount still due.
    settings->flags[170] = true;
    auto f = nowa();
    linia(*f, QStringLiteral("Śruba"), "10", "10", "23");   // 123,00 zł gross
    f->ListaWplat(true)->AddItem(TWplata::CreateZDanymi(2, nullptr, QStringLiteral("zaliczka"), f->Numer(), kw("23"),
                                                        EncodeDateTime(2025, 1, 3), false, true));
    const QString pdf = pdfPreset(QStringLiteral("pln.pdf"));
    ASSERT_TRUE(DrukujFakture(*f)) << allMessages().toStdString();
    const QString text = tekstPdf(pdf).simplified();
    for (const QString& expected : {QStringLiteral("zapłacono"), QStringLiteral("pozostaje"), QStringLiteral("100,00 zł"),
                                    QStringLiteral("suma brutto faktury · płatna przelew"), QStringLiteral("123,00 zł"),
                                    QStringLiteral("-23,– zł"), QStringLiteral("pozostaje do zapłaty: 100,– zł")})
        EXPECT_TRUE(text.contains(expected)) << expected.toStdString() << "\n" << text.toStdString();
    EXPECT_FALSE(text.contains(QStringLiteral("Przeliczono"))) << "no exchange-rate line on a złoty invoice";
}

TEST_F(FakturaWydrukTest, TytulIListaDat)
{
    struct Case {
        const char* opis;
        bool typPonizej;
        bool bezDaty;
        const char* jest;
        const char* niema;
    };
    const Case cases[] = {
        {"tytuł z nazwą", false, false, "Faktura FV/1/2025", nullptr},
        {"typ dokumentu poniżej numeru", true, false, "FV/1/2025", "Faktura FV/1/2025"},
        {"bez daty wystawienia", false, true, "data wystawienia:", "3 stycznia 2025"},
    };
    for (const Case& c : cases) {
        settings->flags[168] = c.typPonizej;
        auto f = nowa();
        linia(*f, QStringLiteral("Śruba"), "1", "10", "23");
        if (c.bezDaty) {
            f->SetDataWystawienia(0);
            f->SetDataSprzedazy(0);
            f->SetTerminPlatnosci(0);
        }
        const QString pdf = pdfPreset(QStringLiteral("t.pdf"));
        ASSERT_TRUE(DrukujFakture(*f)) << c.opis;
        const QString text = tekstPdf(pdf).simplified();
        EXPECT_TRUE(text.contains(QString::fromUtf8(c.jest))) << c.opis << "\n" << text.toStdString();
        if (c.niema)
            EXPECT_FALSE(text.contains(QString::fromUtf8(c.niema))) << c.opis << "\n" << text.toStdString();
    }
}
