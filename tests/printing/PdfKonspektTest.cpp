// Finishing a written PDF through the PDF files module: the outline, exact page boxes and the
// owner-password protection; a file it cannot read is left as it was, with no temporary beside it.
#include "TestEnv.h"
#include "printing/woxPdfKonspekt.h"
#include "warehouse/woxTekstPDF.h"

#include <QDir>
#include <QFile>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <gtest/gtest.h>

namespace {

// A file that cannot be opened reads as empty, the same as an empty one.
QByteArray czytaj(const QString& plik)
{
    QFile f(plik);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// The painter is declared after the writer, so it is destroyed first and ends the painting; the
// PDF is complete on disk once the function returns.
void dwieStrony(const QString& plik)
{
    QPdfWriter w(plik);
    w.setPageSize(QPageSize(QPageSize::A4));
    QPainter p(&w);
    p.drawText(100, 100, QStringLiteral("Zażółć gęślą jaźń"));
    w.newPage();
    p.drawText(100, 100, QStringLiteral("Strona druga"));
}

} // namespace

TEST(PdfKonspekt, AddsTheOutlineThePageBoxAndTheProtection)
{
    const QString folder = testenv::makeDir(QStringLiteral("konspekt pdf"));
    struct Przypadek {
        bool chron;
        QSizeF mm;
    };
    // The default QSizeF is invalid and stands for no page box requested; the second case asks for
    // protection and exact A4 together.
    const Przypadek przypadki[] = {{false, QSizeF()}, {true, QSizeF(210, 297)}};
    for (const Przypadek& p : przypadki) {
        const QString plik = QDir(folder).filePath(QStringLiteral("wydruk żółć %1.pdf").arg(p.chron));
        dwieStrony(plik);
        QString blad;
        ASSERT_TRUE(UzupelnijPdf(plik, QStringLiteral("Faktura źródłowa"), p.chron, QStringLiteral("hasło"), &blad, p.mm))
            << blad.toStdString();
        EXPECT_FALSE(QFile::exists(plik + QStringLiteral(".tmp")));
        const QByteArray bajty = czytaj(plik);
        // Searches the raw bytes: the key must be there with protection and absent without it.
        EXPECT_EQ(bajty.contains("/Encrypt"), p.chron);
        if (!p.chron)
            EXPECT_TRUE(bajty.contains("/Outlines"));
        // no open password: the file still reads, both pages
        EXPECT_EQ(LiczbaStronPDF(plik), 2);
        // 210 mm is 210 / 25.4 * 72 = 595.276 points, so the tolerance of 0.01 rejects a width
        // rounded to 595. Page 2 is measured to show that the box reaches beyond the first page.
        if (p.mm.isValid())
            EXPECT_NEAR(RozmiarStronyPDF(plik, 2).width(), 210 / 25.4 * 72, 0.01);
    }
}

TEST(PdfKonspekt, AFileThatIsNoPdfIsLeftAsItWas)
{
    const QString plik = QDir(testenv::makeDir(QStringLiteral("zły pdf"))).filePath(QStringLiteral("wydruk.pdf"));
    QFile f(plik);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("to nie jest PDF");
    // Closing flushes the text, so UzupelnijPdf meets the full content and the later comparison is
    // with what was really on disk.
    f.close();
    QString blad;
    EXPECT_FALSE(UzupelnijPdf(plik, QStringLiteral("Tytuł"), true, QStringLiteral("hasło"), &blad));
    EXPECT_FALSE(blad.isEmpty());
    EXPECT_EQ(czytaj(plik), QByteArray("to nie jest PDF"));
    EXPECT_FALSE(QFile::exists(plik + QStringLiteral(".tmp")));
}
