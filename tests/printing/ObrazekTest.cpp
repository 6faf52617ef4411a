// The picture viewer: zoom steps, fitting without enlarging, the Mitchell filter and the
// smoothing worker that hands back only its picture, brightening, stepping through a list.
#include "PrintingFixture.h"

#include "printing/ui/Obrazek.h"

#include <QCoreApplication>
#include <QEvent>
#include <QLabel>
#include <QTemporaryDir>

namespace {

QStringList obrazekKroki(Currency start, Currency (*step)(Currency), int count)
{
    QStringList out;
    Currency z = start;
    for (int i = 0; i < count; ++i) {
        z = step(z);
        out << QString::number(z.units() / 100) + QLatin1Char('%');
    }
    return out;
}

} // namespace

TEST(Obrazek, ZoomSequences)
{
    EXPECT_EQ(obrazekKroki(Currency::fromInt(1), &PowiekszZoom, 15).join(QLatin1Char(' ')),
              QStringLiteral("120% 140% 170% 200% 240% 290% 350% 420% 500% 600% 720% 860% 1030% 1030% 1030%"));
    EXPECT_EQ(obrazekKroki(Currency::fromInt(1), &PomniejszZoom, 8).join(QLatin1Char(' ')),
              QStringLiteral("80% 70% 60% 50% 40% 30% 30% 30%"));
}

TEST(Obrazek, FittingNeverEnlargesAndCentres)
{
    const struct {
        QSize window, picture;
        Currency zoom;
        QRect rect;
    } cases[] = {
        {{1000, 600}, {400, 300}, Currency::fromInt(1), {300, 150, 400, 300}},          // smaller: 1:1
        {{1000, 600}, {2000, 600}, Currency::fromInt(1), {0, 150, 1000, 300}},          // wider: half
        {{1000, 600}, {400, 300}, Currency::fromUnits(12000), {260, 120, 480, 360}},    // zoomed 120%
        {{1000, 600}, {0, 300}, Currency::fromInt(1), {500, 300, 0, 0}},                // empty picture
    };
    for (const auto& c : cases)
        EXPECT_EQ(ProstokatObrazu(c.window, c.picture, c.zoom, QPoint()), c.rect) << c.picture.width();
    EXPECT_EQ(ProstokatObrazu({1000, 600}, {400, 300}, Currency::fromInt(1), QPoint(10, -5)), QRect(310, 145, 400, 300));
}

TEST(Obrazek, MitchellWeightsAndResampling)
{
    EXPECT_NEAR(WagaMitchella(0), 16.0 / 18.0, 1e-12);
    EXPECT_NEAR(WagaMitchella(1), 1.0 / 18.0, 1e-12);
    EXPECT_NEAR(WagaMitchella(-1), 1.0 / 18.0, 1e-12);
    EXPECT_EQ(WagaMitchella(2), 0.0);
    EXPECT_EQ(WagaMitchella(2.5), 0.0);
    QImage flat(40, 30, QImage::Format_RGB32);
    flat.fill(QColor(100, 150, 200));
    for (const QSize& size : {QSize(17, 11), QSize(90, 70)}) {
        const QImage out = PrzeskalujMitchell(flat, size);
        ASSERT_EQ(out.size(), size);
        EXPECT_EQ(out.pixelColor(size.width() / 2, size.height() / 2), QColor(100, 150, 200)) << "a flat picture stays flat";
        EXPECT_EQ(out.pixelColor(0, 0), QColor(100, 150, 200));
    }
}

TEST(Obrazek, BrighteningIsClamped)
{
    QImage img(2, 1, QImage::Format_RGB32);
    img.setPixelColor(0, 0, QColor(250, 10, 128));
    img.setPixelColor(1, 0, QColor(0, 0, 0));
    Rozjasnij(img, 60);
    EXPECT_EQ(img.pixelColor(0, 0), QColor(255, 70, 188));
    EXPECT_EQ(img.pixelColor(1, 0), QColor(60, 60, 60));
    Rozjasnij(img, -100);
    EXPECT_EQ(img.pixelColor(1, 0), QColor(0, 0, 0));
}

TEST_F(PrintingTest, ViewerStepsThroughTheListAndSmoothsOnAWorker)
{
    QTemporaryDir dir;
    QStringList files;
    for (int i = 0; i < 3; ++i) {
        QImage img(800 + 100 * i, 600, QImage::Format_RGB32);
        img.fill(QColor(10 * i, 100, 200));
        files << dir.filePath(QStringLiteral("zdjęcie %1.png").arg(i));
        ASSERT_TRUE(img.save(files.last()));
    }
    files << dir.filePath(QStringLiteral("opis.txt"));
    TeObrazek w;
    w.resize(500, 400);
    w.Ustaw(QImage(), files, 1);
    EXPECT_EQ(w.Biezacy(), 1);
    EXPECT_TRUE(w.pLista->isVisibleTo(&w));
    w.Nastepny();
    EXPECT_EQ(w.Biezacy(), 0) << "Następny goes back in list order";
    w.Nastepny();
    EXPECT_EQ(w.Biezacy(), 2) << "wrapping to the last picture (the text file has none)";
    w.Poprzedni();
    EXPECT_EQ(w.Biezacy(), 0);
    w.Powieksz();
    EXPECT_EQ(w.ZoomTekst(), QStringLiteral("120%"));
    w.show();
    w.Jasniej(20);
    EXPECT_TRUE(w.Wygladzony()) << "the worker's picture arrived";
    EXPECT_EQ(w.lbZoom->text(), QStringLiteral("20"));
    EXPECT_THROW(PokazObrazek(nullptr, nullptr, nullptr, -1), Exception);
    const QStringList none;
    EXPECT_THROW(PokazObrazek(nullptr, &none, nullptr, -1), Exception);
}

// While the worker smooths the picture the viewer shows the busy cursor, and only until the
// smoothed picture is there.
TEST_F(PrintingTest, SmoothingShowsTheBusyCursorUntilThePictureArrives)
{
    struct Kursory : QObject {
        QWidget* obszar = nullptr;
        QList<Qt::CursorShape> ksztalty;
        bool eventFilter(QObject* o, QEvent* e) override
        {
            if (o == obszar && e->type() == QEvent::CursorChange)
                ksztalty << obszar->cursor().shape();
            return false;
        }
    } kursory;
    QImage img(1600, 1200, QImage::Format_RGB32);
    img.fill(QColor(40, 120, 200));
    TeObrazek w;
    w.resize(500, 400);
    w.Ustaw(img, QStringList(), -1);
    w.show();
    QCoreApplication::processEvents();
    w.CzekajNaWygladzenie();
    kursory.obszar = w.obszar;
    w.obszar->installEventFilter(&kursory);
    w.Jasniej(10);
    EXPECT_TRUE(w.Wygladzony());
    ASSERT_FALSE(kursory.ksztalty.isEmpty());
    EXPECT_EQ(kursory.ksztalty.first(), Qt::BusyCursor);
    EXPECT_NE(w.obszar->cursor().shape(), Qt::BusyCursor) << "taken away with the smoothed picture";
    w.obszar->removeEventFilter(&kursory);
}

TEST_F(PrintingTest, OnePictureHidesTheList)
{
    QImage img(50, 40, QImage::Format_RGB32);
    img.fill(Qt::red);
    TeObrazek w;
    w.Ustaw(img, {}, -1);
    EXPECT_FALSE(w.pLista->isVisibleTo(&w));
}
