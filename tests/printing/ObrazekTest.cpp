// The picture viewer: zoom steps, fitting without enlarging, the Mitchell filter and the
// smoothing worker that hands back only its picture, brightening, stepping through a list.
#include "PrintingFixture.h"

#include "printing/ui/Obrazek.h"
#include "ui/woxAlign.h"

#include <QAction>
#include <QCoreApplication>
#include <QEvent>
#include <QFile>
#include <QLabel>
#include <QMenu>
#include <QPixmap>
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

// Fitting a picture into an image control: the smaller scale of the two sides (the larger when
// covering with enlarging), no enlarging unless allowed, the docked side left to the docking,
// centred with negative offsets when larger. Sizes worked out by hand from the scales.
TEST_F(PrintingTest, DopasujObrazSkalujeWedlugBokowIUkladu)
{
    const struct {
        const char* opis;
        QSize obraz, cel;
        TAlign uklad;
        bool centruj, pokryj, powiekszaj;
        QSize rozmiar;
        QPoint miejsce;   // checked with centruj only
        bool rozciagniety;
    } przypadki[] = {
        // 400×300 into 200×200: 0.5 and 0.6667, the smaller
        {"smaller side wins", {400, 300}, {200, 200}, alNone, false, false, false, {200, 150}, {}, true},
        // 100×50 into 400×400 would be ×4: no enlarging, the picture's own size
        {"no enlarging", {100, 50}, {400, 400}, alNone, false, false, false, {100, 50}, {}, true},
        {"enlarging allowed", {100, 50}, {400, 400}, alNone, false, false, true, {400, 200}, {}, true},
        // covering takes ×8 of the two (×4, ×8): 800×400, centred 200 px out on the left
        {"cover and centre", {100, 50}, {400, 400}, alNone, true, true, true, {800, 400}, {-200, 0}, true},
        // 400×300 into 100×100: ×0.25, 100×75 centred 12 px down
        {"centred inside", {400, 300}, {100, 100}, alNone, true, false, false, {100, 75}, {0, 12}, true},
        // 400×300 into 400×200 with 1:1 client docking turned off: ×0.6667 → 267×200
        {"client docking given up", {400, 300}, {400, 200}, alClient, false, false, false, {267, 200}, {}, true},
    };
    for (const auto& p : przypadki) {
        SCOPED_TRACE(p.opis);
        QWidget rodzic;
        rodzic.resize(500, 500);
        auto* l = new QLabel(&rodzic);
        QPixmap obraz(p.obraz);
        obraz.fill(Qt::red);
        l->setPixmap(obraz);
        if (p.uklad != alNone)
            SetAlign(l, p.uklad);
        DopasujObraz(l, p.cel.width(), p.cel.height(), p.centruj, p.pokryj, p.powiekszaj);
        EXPECT_EQ(l->size(), p.rozmiar);
        if (p.centruj)
            EXPECT_EQ(l->pos(), p.miejsce);
        EXPECT_EQ(l->hasScaledContents(), p.rozciagniety);
        EXPECT_NE(GetAlign(l), alClient);
    }
}

// The image control shows a picture file: hidden for no name, a missing file or one that does not
// load (its old picture cleared); fitted into the parent without enlarging, or centred in itself.
TEST_F(PrintingTest, PokazObrazekWImagePokazujeTylkoObrazekZPliku)
{
    QTemporaryDir dir;
    QImage img(400, 300, QImage::Format_RGB32);
    img.fill(Qt::blue);
    const QString zdjecie = dir.filePath(QStringLiteral("zdjęcie łąki.png"));
    ASSERT_TRUE(img.save(zdjecie));
    const QString zly = dir.filePath(QStringLiteral("nie obrazek.png"));
    {
        QFile f(zly);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("to nie jest PNG");
    }
    QWidget rodzic;
    rodzic.resize(200, 100);
    auto* l = new QLabel(&rodzic);
    rodzic.show();
    const struct {
        const char* opis;
        QString plik;
        bool widoczny;
    } ukryte[] = {{"no name", QString(), false}, {"missing file", dir.filePath(QStringLiteral("brak.png")), false},
                  {"not a picture", zly, false}};
    for (const auto& u : ukryte) {
        SCOPED_TRACE(u.opis);
        QPixmap stary(10, 10);
        stary.fill(Qt::green);
        l->setPixmap(stary);
        l->show();
        PokazObrazekWImage(u.plik, l, false);
        EXPECT_FALSE(l->isVisible());
        EXPECT_TRUE(l->pixmap().isNull()) << "a hidden control's picture is cleared";
    }
    // into the parent's 200×100: ×0.3333 → 133×100
    PokazObrazekWImage(zdjecie, l, false);
    EXPECT_TRUE(l->isVisible());
    EXPECT_EQ(l->size(), QSize(133, 100));
    // centred in its own 100×100: ×0.25 → 100×75, 12 px down
    l->setGeometry(0, 0, 100, 100);
    PokazObrazekWImage(zdjecie, l, true);
    EXPECT_EQ(l->geometry(), QRect(0, 12, 100, 75));
}

// The list's items: a picture as high as the list is wide at its proportions, a file without a
// picture 64 (its icon and name), a missing file 32 (its name).
TEST(Obrazek, WysokosciPozycjiListy)
{
    EXPECT_EQ(WysokoscPozycjiListy(180, QImage(800, 600, QImage::Format_RGB32), true), 135);
    EXPECT_EQ(WysokoscPozycjiListy(181, QImage(800, 600, QImage::Format_RGB32), true), 136) << "135.75 rounds up";
    EXPECT_EQ(WysokoscPozycjiListy(180, QImage(), true), 64);
    EXPECT_EQ(WysokoscPozycjiListy(180, QImage(), false), 32);
}

// The info line: the size in megapixels, the file's time with how long ago it was, and the
// position in the list, which is given also when the shown picture's file is not on disk.
TEST_F(PrintingTest, LiniaInformacjiObrazka)
{
    QTemporaryDir dir;
    QStringList pliki;
    for (int i = 0; i < 2; ++i) {
        QImage img(800, 600, QImage::Format_RGB32);
        img.fill(QColor(10 * i, 100, 200));
        pliki << dir.filePath(QStringLiteral("zdjęcie %1.png").arg(i));
        ASSERT_TRUE(img.save(pliki.last()));
    }
    pliki << dir.filePath(QStringLiteral("usunięte.png"));
    TeObrazek w;
    w.resize(600, 400);
    w.Ustaw(QImage(), pliki, 0);
    // 800 × 600 / 1048576 = 0.4578
    const QString info = w.lbInfo->text();
    EXPECT_TRUE(info.startsWith(QStringLiteral("0,46 Mpx — 800×600 — "))) << info.toStdString();
    EXPECT_TRUE(info.contains(QStringLiteral("\r\nprzed chwilą — "))) << info.toStdString();
    EXPECT_TRUE(info.endsWith(QStringLiteral(" — 1 z 3"))) << info.toStdString();

    // a picture handed in for the list's third entry, whose file is gone
    QImage img(100, 100, QImage::Format_RGB32);
    img.fill(Qt::red);
    TeObrazek bezPliku;
    bezPliku.Ustaw(img, pliki, 2);
    EXPECT_EQ(bezPliku.lbInfo->text(), QStringLiteral("0,01 Mpx — 100×100 — 3 z 3"));
}

// Opening the menu ticks "Pokaż listę obrazów" as the panel stands and shows it only for a list
// of more than one; "Pełny ekran" is ticked while the window is maximised.
TEST_F(PrintingTest, MenuObrazkaZaznaczaStanOkna)
{
    QTemporaryDir dir;
    QStringList pliki;
    for (int i = 0; i < 2; ++i) {
        QImage img(80, 60, QImage::Format_RGB32);
        img.fill(Qt::darkGreen);
        pliki << dir.filePath(QStringLiteral("a%1.png").arg(i));
        ASSERT_TRUE(img.save(pliki.last()));
    }
    TeObrazek w;
    w.resize(600, 400);
    w.Ustaw(QImage(), pliki, 0);
    w.show();
    Q_EMIT w.pm->aboutToShow();
    EXPECT_TRUE(w.aLista->isVisible());
    EXPECT_TRUE(w.aLista->isChecked());
    EXPECT_FALSE(w.aPelnyEkran->isChecked());
    w.pLista->hide();
    Q_EMIT w.pm->aboutToShow();
    EXPECT_FALSE(w.aLista->isChecked()) << "the tick follows the panel";
    w.aPelnyEkran->trigger();
    QCoreApplication::processEvents();
    Q_EMIT w.pm->aboutToShow();
    EXPECT_EQ(w.aPelnyEkran->isChecked(), w.isMaximized());

    TeObrazek jeden;
    jeden.Ustaw(QImage(), {pliki.first()}, 0);
    Q_EMIT jeden.pm->aboutToShow();
    EXPECT_FALSE(jeden.aLista->isVisible());
}
