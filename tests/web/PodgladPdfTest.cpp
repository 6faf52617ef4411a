// The program's PDF view, its pages drawn by the PDF module: a file that is no PDF or is gone is
// refused and leaves the view empty, and page moves stay within the document.
#include "TestEnv.h"
#include "ui/web/woxPodgladPdf.h"

#include <QAbstractScrollArea>
#include <QDir>
#include <QFile>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <gtest/gtest.h>

namespace {

QString dwieStronyA4(const QString& folder)
{
    const QString plik = QDir(folder).filePath(QStringLiteral("dwie strony żółć.pdf"));
    QPdfWriter w(plik);
    w.setPageSize(QPageSize(QPageSize::A4));
    QPainter p(&w);
    p.drawText(100, 100, QStringLiteral("Strona pierwsza"));
    w.newPage();
    p.drawText(100, 100, QStringLiteral("Strona druga"));
    return plik;
}

} // namespace

TEST(PodgladPdf, OpensAPdfAndMovesWithinItsPages)
{
    const QString folder = testenv::makeDir(QStringLiteral("podgląd pdf"));
    TwoxPodgladPdf widok;
    ASSERT_TRUE(widok.Blad().isEmpty()) << widok.Blad().toStdString();
    ASSERT_NE(widok.Widok(), nullptr);
    widok.UstawJednaStrone(true);
    widok.resize(400, 600);
    widok.show();
    ASSERT_TRUE(widok.Otworz(dwieStronyA4(folder)));
    EXPECT_TRUE(widok.Gotowy());
    EXPECT_EQ(widok.LiczbaStron(), 2);
    EXPECT_NEAR(widok.RozmiarStrony(1).width(), 595, 1);
    EXPECT_NEAR(widok.RozmiarStrony(1).height(), 842, 1);
    widok.IdzDoStrony(1);
    EXPECT_EQ(widok.BiezacaStrona(), 1);
    // a page the document lacks leaves the view where it was
    for (int strona : {-1, 2, 100}) {
        widok.IdzDoStrony(strona);
        EXPECT_EQ(widok.BiezacaStrona(), 1) << strona;
    }
    widok.Zamknij();
    EXPECT_FALSE(widok.Gotowy());
    EXPECT_EQ(widok.LiczbaStron(), 0);
}

TEST(PodgladPdf, RefusesWhatIsNoPdf)
{
    const QString folder = testenv::makeDir(QStringLiteral("nie pdf"));
    const QString tekst = QDir(folder).filePath(QStringLiteral("faktura.pdf"));
    QFile f(tekst);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("%PDF-1.4 to nie jest dokument");
    f.close();
    TwoxPodgladPdf widok;
    for (const QString& plik : {tekst, QDir(folder).filePath(QStringLiteral("nie ma.pdf")), QString()}) {
        // a good file first, so that a refused one shows it leaves nothing of the last behind
        ASSERT_TRUE(widok.Otworz(dwieStronyA4(folder)));
        EXPECT_FALSE(widok.Otworz(plik)) << plik.toStdString();
        EXPECT_FALSE(widok.Gotowy());
        EXPECT_EQ(widok.LiczbaStron(), 0);
    }
}
