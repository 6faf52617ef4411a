// The payment QR text, its read-back and the code pictures of the QR settings.
#include "PrintingFixture.h"
#include "printing/qr/ui/TeQR.h"
#include "printing/qr/woxKodQR.h"

#include <QPlainTextEdit>
#include <QSlider>

#include <QStandardPaths>

namespace {

// Runs zbarimg on a picture file and returns the text it reads, waiting up to 60 seconds. If the
// program fails to start or finds no code the result is an empty string, so the caller's
// comparison fails instead of hanging. Newlines at the end are cut because zbarimg adds one, so a
// text that itself ends in a newline could not be compared this way.
QString zbarOdczyt(const QString& picture)
{
    QProcess p;
    // --raw leaves out the symbol type before the text, and -Sbinary hands the bytes over without
    // a guess at their encoding. The Polish letters need that, as the output is decoded as UTF-8
    // below.
    p.start(QStringLiteral("zbarimg"), {QStringLiteral("--raw"), QStringLiteral("-q"), QStringLiteral("-Sbinary"), picture});
    p.waitForFinished(60000);
    QString out = QString::fromUtf8(p.readAllStandardOutput());
    while (out.endsWith(QLatin1Char('\n')))
        out.chop(1);
    return out;
}

} // namespace

using KodQRPlatnosciTest = PrintingTest;

TEST_F(KodQRPlatnosciTest, BitmapaKoduCzytaSieZPowrotem)
{
    if (QStandardPaths::findExecutable(QStringLiteral("zbarimg")).isEmpty())
        GTEST_SKIP() << "zbarimg (zbar-tools) is not installed";
    struct Case {
        const char* text;
        int level, margin, module;
    };
    // Levels count from 0: 0 is L, 2 is Q and 3 is H. The second text has letters outside ASCII,
    // so it also checks that the code carries UTF-8.
    const Case cases[] = {
        {"5260250274||49102010260000120201234567|003477|Wox Sp. z o.o.|Faktura FV/7/2026|||", 2, 4, 2},
        {"Zażółć gęślą jaźń — ĄĆĘŁŃÓŚŹŻ", 0, 4, 3},
        {"https://ksef-test.mf.gov.pl/client-app/invoice/5265877635/01-02-2026/AbCdEf", 3, 4, 4},
        {"x", 9, 2, 1},   // any other level is Q
    };
    const QString dir = testenv::makeDir(QStringLiteral("qr"));
    int i = 0;
    for (const Case& c : cases) {
        const QString text = QString::fromUtf8(c.text);
        const QImage picture = BitmapaKoduQR(text, c.level, c.margin, c.module);
        ASSERT_FALSE(picture.isNull()) << c.text;
        // The format matters for the next check too: qRgb sets alpha to 255, so the corner must be
        // opaque as well as white.
        EXPECT_EQ(picture.format(), QImage::Format_ARGB32);
        // The quiet zone is white and the picture a whole number of modules.
        EXPECT_EQ(picture.pixel(0, 0), qRgb(255, 255, 255));
        // Margin and code are both drawn in modules, so the width divides by the module size. With
        // a module of 1 this holds for any width.
        EXPECT_EQ(picture.width() % c.module, 0);
        const QString file = dir + QStringLiteral("/kod%1.png").arg(i++);
        // zbar reads small modules badly: the picture is enlarged without smoothing.
        ASSERT_TRUE(picture.scaled(picture.size() * 4, Qt::KeepAspectRatio, Qt::FastTransformation).save(file));
        EXPECT_EQ(zbarOdczyt(file), text) << c.text;
    }
    // An empty text gives a null picture, not a blank one.
    EXPECT_TRUE(BitmapaKoduQR(QString(), 2, 4, 1).isNull());
    EXPECT_EQ(BitmapaKoduQR(QStringLiteral("x"), 9, 2, 1), BitmapaKoduQR(QStringLiteral("x"), 2, 2, 1));
}

TEST_F(KodQRPlatnosciTest, UstawieniaKodu)
{
    const QString text = QStringLiteral("5260250274||49102010260000120201234567|000150|Wox|FV 1|||");
    struct Case {
        const char* jakosc;
        const char* piksel;
        int level, module;
    };
    // Never stored: level Q and two pixels a module; 1 L, 2 M, 4 H; pixel size 1..4.
    const Case cases[] = {{"", "", 2, 2}, {"1", "1", 0, 1}, {"2", "3", 1, 3}, {"3", "4", 2, 4}, {"4", "9", 3, 4}, {"7", "2", 2, 2}};
    for (const Case& c : cases) {
        // Text 46 holds the quality and text 47 the pixel size. Both are read at each call, so a
        // change here counts at once.
        settings->texts[46] = QString::fromLatin1(c.jakosc);
        settings->texts[47] = QString::fromLatin1(c.piksel);
        EXPECT_EQ(PoziomKoduQRzUstawien(), c.level) << c.jakosc;
        EXPECT_EQ(WielkoscPikselaQRzUstawien(), c.module) << c.piksel;
        EXPECT_EQ(BitmapaKoduQRzUstawien(text), BitmapaKoduQR(text, c.level, 4, c.module)) << c.jakosc << " " << c.piksel;
    }
}

TEST_F(KodQRPlatnosciTest, TekstPlatnosciIOdczyt)
{
    struct Kwota {
        const char* opis;
        qint64 units;
        const char* pole;
    };
    // One grosz is 100 units, so 12345600 units are 1 234,56 zł. The field holds grosze, padded
    // with zeros to six digits but never cut: 123400 units give 001234, and seven digits stay
    // seven.
    const Kwota kwoty[] = {
        {"1 234,56 zł", 12345600, "123456"},
        {"12,34 zł", 123400, "001234"},
        {"12 345,67 zł: siedem cyfr, nie przycięte", 123456700, "1234567"},
        {"pół grosza w górę", 50, "000001"},
    };
    for (const Kwota& k : kwoty) {
        // The tax number comes with a prefix and hyphens and the account with blanks; the
        // read-back below expects bare digits for both.
        const QString t = ZlozTekstKoduQR(QStringLiteral("PL 526-025-02-74"), QStringLiteral("PL"),
                                          QStringLiteral("49 1020 1026 0000 1202 0123 4567"), Currency::fromUnits(k.units),
                                          QStringLiteral("ZUS"), QStringLiteral("Składki za styczeń"));
        EXPECT_EQ(t.section(QLatin1Char('|'), 3, 3), QString::fromLatin1(k.pole)) << k.opis;
        EXPECT_TRUE(t.endsWith(QStringLiteral("|||"))) << k.opis;
        // Five bars part the six filled fields and three more close the text, which makes eight
        // even when the last fields are empty.
        EXPECT_EQ(t.count(QLatin1Char('|')), 8) << k.opis;
        const TDaneKoduQR d = TeQR::RozbierzKod(t);
        EXPECT_EQ(d.NIPOdbiorcy, QStringLiteral("5260250274"));
        EXPECT_EQ(d.KodKraju, QStringLiteral("PL"));
        EXPECT_EQ(d.KontoOdbiorcy, QStringLiteral("49102010260000120201234567"));
        // The text keeps whole grosze, so the expected amount is rounded half up: 50 units become
        // (50 + 50) / 100 = 1 grosz, that is 100 units.
        EXPECT_EQ(d.KwotaWplaty, Currency::fromUnits(((k.units + 50) / 100) * 100)) << k.opis;
        EXPECT_EQ(d.Odbiorca, QStringLiteral("ZUS"));
        EXPECT_EQ(d.Tytul, QStringLiteral("Składki za styczeń"));
    }

    // Fewer than eight fields: the missing ones are empty; an unreadable amount is 0; long fields are cut.
    const TDaneKoduQR krotki = TeQR::RozbierzKod(QStringLiteral("12345678901234|PLN|1|kwota"));
    // The tax number is cut to 10 characters and the country code to 2, so PLN reads as PL.
    EXPECT_EQ(krotki.NIPOdbiorcy, QStringLiteral("1234567890"));
    EXPECT_EQ(krotki.KodKraju, QStringLiteral("PL"));
    EXPECT_EQ(krotki.KontoOdbiorcy, QStringLiteral("1"));
    EXPECT_EQ(krotki.KwotaWplaty, Currency());
    EXPECT_EQ(krotki.Odbiorca, QString());
    EXPECT_EQ(krotki.Tytul, QString());
    EXPECT_EQ(krotki.Rezerwa2, QString());
    const TDaneKoduQR rezerwy =
        TeQR::RozbierzKod(QStringLiteral("1|PL|2|000100|a|b|") + QString(30, u'r') + QLatin1Char('|') + QString(30, u's') + QStringLiteral("|x"));
    // Both reserve fields get 30 characters but have different limits, 20 and 24. The ninth field,
    // x, is dropped and does not run into the second reserve.
    EXPECT_EQ(rezerwy.Rezerwa1, QString(20, u'r'));
    EXPECT_EQ(rezerwy.Rezerwa2, QString(24, u's'));
    EXPECT_EQ(rezerwy.KwotaWplaty, Currency::fromInt(1));
}

TEST_F(KodQRPlatnosciTest, OczyszczanieTekstu)
{
    struct Case {
        const char* in;
        const char* out;
    };
    // Characters outside the set are removed, not replaced by a blank, so words parted only by a
    // tab or a newline run together. The bar has to go because it separates the fields of the
    // payment text.
    const Case cases[] = {
        {"ÓLA óla", "LA óla"},   // the capital Ó is not in the set, the small ó is
        {"ĄĆĘŁŃŚŹŻ ąćęłńóśźż", "ĄĆĘŁŃŚŹŻ ąćęłńóśźż"},
        {"a|b\"c<d>e—f_g", "abcde—f_g"},
        {": ,./\\-@#&*", ": ,./\\-@#&*"},
        {"tab\tnowa\nlinia€", "tabnowalinia"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(TeQR::OczyscTekst(QString::fromUtf8(c.in)), QString::fromUtf8(c.out)) << c.in;
}

TEST_F(KodQRPlatnosciTest, GrafikaJakoDataURI)
{
    const QImage picture = BitmapaKoduQR(QStringLiteral("abc"), 2, 4, 2);
    const QString uri = GrafikaJakoDataURI(picture);
    ASSERT_TRUE(uri.startsWith(QStringLiteral("data:image/png;base64,")));
    QImage back;
    // 22 is the length of the prefix checked above; the rest is the Base64 of the PNG.
    ASSERT_TRUE(back.loadFromData(QByteArray::fromBase64(uri.mid(22).toLatin1()), "PNG"));
    // QImage compares formats as well as pixels, and the PNG reader picks its own format, so the
    // picture is converted back first.
    EXPECT_EQ(back.convertToFormat(QImage::Format_ARGB32), picture);
    EXPECT_EQ(GrafikaJakoDataURI(QImage()), QString());
}

TEST_F(KodQRPlatnosciTest, OknoKoduQR)
{
    const QString text = QStringLiteral("5260250274|PL|49102010260000120201234567|012345|ZUS|Składki 01/2025|||");
    TeQROkno okno(text);
    // Never stored: the bars show quality Q (3) and one pixel a module.
    EXPECT_EQ(okno.tbJakosc->value(), 3);
    EXPECT_EQ(okno.tbPiksel->value(), 1);
    const QString memo = okno.memo->toPlainText();
    // The amount is matched only up to its whole złote: 012345 is 123,45, and how the grosze are
    // written is not checked.
    for (const QString& line : {QStringLiteral("Odbiorca: ZUS"), QStringLiteral("NIP odbiorcy: 5260250274"),
                                QStringLiteral("Kod kraju: PL"), QStringLiteral("Numer konta: 49102010260000120201234567"),
                                QStringLiteral("Kwota wpłaty: 123"), QStringLiteral("Tytułem: Składki 01/2025")})
        EXPECT_TRUE(memo.contains(line)) << line.toStdString() << "\n" << memo.toStdString();
    // Moving a bar writes its option at once and remakes the code.
    const QSize before = okno.Kod.size();
    okno.tbPiksel->setValue(4);
    EXPECT_EQ(settings->texts.value(47), QStringLiteral("4"));
    // The width doubles although the bar goes from 1 to 4: with nothing stored the code is made
    // with 2 pixels a module, and now it has 4.
    EXPECT_EQ(okno.Kod.width(), before.width() * 2);
    okno.tbJakosc->setValue(4);
    EXPECT_EQ(settings->texts.value(46), QStringLiteral("4"));
    // The bar counts from 1 like the stored text, so 4 is level 3, H.
    EXPECT_EQ(PoziomKoduQRzUstawien(), 3);
    EXPECT_THROW(TeQR::Pokaz(QString()), EAbort);
    EXPECT_TRUE(allMessages().contains(QStringLiteral("Nie podano kodu QR! ")));
}
