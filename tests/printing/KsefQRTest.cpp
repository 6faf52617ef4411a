// The KSeF verification QR window: the code of the link it holds, level Q, 4-pixel modules.
#include "PrintingFixture.h"
#include "printing/qr/ui/TeKsefQR.h"
#include "printing/qr/woxKodQR.h"

#include <QLabel>
#include <QLineEdit>
#include <QStandardPaths>

namespace {

QString ksefQRCzytaj(const QString& picture)
{
    QProcess p;
    p.start(QStringLiteral("zbarimg"), {QStringLiteral("--raw"), QStringLiteral("-q"), QStringLiteral("-Sbinary"), picture});
    p.waitForFinished(60000);
    QString out = QString::fromUtf8(p.readAllStandardOutput());
    while (out.endsWith(QLatin1Char('\n')))
        out.chop(1);
    return out;
}

} // namespace

TEST(KsefQR, OknoPokazujeKodLaczaWeryfikacyjnego)
{
    const QString link = QStringLiteral("https://qr-test.ksef.mf.gov.pl/invoice/5265877635/15-12-2026/"
                                        "UtQp9Gpc51y-u3xApZjIjgkpZ01js-J8KflSPW8WzIE");
    TeKsefQR okno;
    EXPECT_EQ(okno.windowTitle(), QStringLiteral("Kod QR I  - weryfikacja faktury KSEF"));
    EXPECT_TRUE(okno.Kod.isNull()) << "no link, no code";

    // Pasted into the edit as a user does it, with a stray blank.
    okno.eLink->setText(QStringLiteral(" ") + link);
    Q_EMIT okno.eLink->textEdited(okno.eLink->text());
    EXPECT_EQ(okno.Link(), link);
    // Level Q, a 4-module margin and 4 pixels a module, whatever the QR settings say.
    const QImage oczekiwany = BitmapaKoduQR(link, 2, 4, 4);
    ASSERT_FALSE(okno.Kod.isNull());
    EXPECT_EQ(okno.Kod, oczekiwany);
    EXPECT_EQ(okno.Kod.width() % 4, 0);
    // A quiet zone of 4 modules (16 pixels) on every side, then the finder pattern's dark corner.
    const int w = okno.Kod.width();
    for (int i = 0; i < w; ++i)
        for (int d = 0; d < 16; ++d)
            ASSERT_TRUE(okno.Kod.pixelColor(i, d) == Qt::white && okno.Kod.pixelColor(d, i) == Qt::white &&
                        okno.Kod.pixelColor(i, w - 1 - d) == Qt::white && okno.Kod.pixelColor(w - 1 - d, i) == Qt::white)
                << i << " " << d;
    EXPECT_EQ(okno.Kod.pixelColor(16, 16), QColor(Qt::black));
    EXPECT_EQ(okno.Kod.pixelColor(19, 19), QColor(Qt::black)) << "a module is 4 pixels";

    // Shown, the picture fills the window with whole modules.
    okno.resize(600, 700);
    okno.show();
    const QPixmap pokazany = okno.obraz->pixmap();
    ASSERT_FALSE(pokazany.isNull());
    EXPECT_EQ(pokazany.width() % okno.Kod.width(), 0);
    EXPECT_GE(pokazany.width(), okno.Kod.width());
    EXPECT_LE(pokazany.width(), qMin(okno.obraz->width(), okno.obraz->height()));

    if (QStandardPaths::findExecutable(QStringLiteral("zbarimg")).isEmpty())
        GTEST_SKIP() << "zbarimg (zbar-tools) is not installed";
    const QString png = testenv::makeDir(QStringLiteral("ksefqr")) + QStringLiteral("/kod.png");
    ASSERT_TRUE(okno.Kod.save(png));
    EXPECT_EQ(ksefQRCzytaj(png), link);

    okno.SetLink(QString());
    EXPECT_TRUE(okno.Kod.isNull());
    EXPECT_TRUE(okno.obraz->pixmap().isNull());
}
