/*
 * Scales a picture in two passes, first along the rows and then down the columns, with any filter
 * function. The weights depend only on the coordinate along one axis, so resampleWagi works them
 * out once per axis and resampleMieszaj reuses them for each pixel. Between the passes the picture
 * has the target's width and the source's height.
 */
#include "ui/woxResample.h"

#include <QtGlobal>
#include <cmath>
#include <vector>

namespace {

struct Wagi {
    int Od = 0;                  // the first source pixel
    std::vector<double> Wagi_;   // one weight per source pixel from Od on, summing to 1
};

// For every target coordinate, the source pixels it draws from and their weights.
std::vector<Wagi> resampleWagi(int zrodlo, int cel, TResampleFilter filtr, double szerokosc)
{
    std::vector<Wagi> wynik(cel);
    const double skala = double(cel) / zrodlo;
    // Shrinking stretches the filter so that no source pixel is skipped: from 100 to 50 pixels
    // with a reach of 2, it covers 4 source pixels each way. Enlarging leaves the reach alone.
    const double rozciagniecie = skala < 1.0 ? skala : 1.0;
    const double zasieg = szerokosc / rozciagniecie;
    for (int x = 0; x < cel; ++x) {
        // Maps pixel centres, not corners: from 100 to 50 pixels, target 0 lands at 0.5, midway
        // between source pixels 0 and 1.
        const double srodek = (x + 0.5) / skala - 0.5;
        const int lewy = int(std::ceil(srodek - zasieg)), prawy = int(std::floor(srodek + zasieg));
        Wagi& w = wynik[x];
        // pixels beyond the edge repeat the edge pixel
        w.Od = qBound(0, lewy, zrodlo - 1);
        const int koniec = qBound(0, prawy, zrodlo - 1);
        w.Wagi_.assign(koniec - w.Od + 1, 0.0);
        double suma = 0;
        for (int i = lewy; i <= prawy; ++i) {
            const double waga = filtr((i - srodek) * rozciagniecie);
            w.Wagi_[qBound(0, i, zrodlo - 1) - w.Od] += waga;
            suma += waga;
        }
        // Dividing by the sum keeps a flat area at its own colour, whatever the filter's samples
        // add up to.
        if (suma != 0)
            for (double& waga : w.Wagi_)
                waga /= suma;
        else
            w.Wagi_[qBound(0, int(std::lround(srodek)), zrodlo - 1) - w.Od] = 1.0;
    }
    return wynik;
}

// krok is the distance in pixels between neighbouring samples: 1 along a row, a full row's length
// down a column.
QRgb resampleMieszaj(const QRgb* linia, int krok, const Wagi& w)
{
    double r = 0, g = 0, b = 0, a = 0;
    for (size_t i = 0; i < w.Wagi_.size(); ++i) {
        const QRgb c = linia[(w.Od + int(i)) * krok];
        const double waga = w.Wagi_[i];
        r += qRed(c) * waga;
        g += qGreen(c) * waga;
        b += qBlue(c) * waga;
        a += qAlpha(c) * waga;
    }
    // Filters with negative parts can overshoot the channel range near sharp edges, hence the
    // clamp.
    auto kanal = [](double v) { return qBound(0, int(std::lround(v)), 255); };
    return qRgba(kanal(r), kanal(g), kanal(b), kanal(a));
}

} // namespace

// Symmetric around 0. The two pieces meet at 1 with the value 1/18, and the second dips below
// zero, to about -0.035 at 1.5.
double MitchellFilter(double X)
{
    const double x = std::fabs(X);
    if (x < 1.0)
        return (7.0 * x * x * x - 12.0 * x * x + 16.0 / 3.0) / 6.0;
    if (x < 2.0)
        return (-7.0 / 3.0 * x * x * x + 12.0 * x * x - 20.0 * x + 32.0 / 3.0) / 6.0;
    return 0.0;
}

QImage ResampleBitmap(const QImage& Source, const QSize& Size, TResampleFilter Filter, double Width)
{
    if (Source.isNull() || Size.width() <= 0 || Size.height() <= 0 || !Filter)
        return QImage();
    // The passes read each line as an array of QRgb, which needs this 32-bit format.
    const QImage src = Source.convertToFormat(QImage::Format_ARGB32);
    const int w = src.width(), h = src.height();
    const std::vector<Wagi> poziomo = resampleWagi(w, Size.width(), Filter, Width);
    const std::vector<Wagi> pionowo = resampleWagi(h, Size.height(), Filter, Width);
    QImage wiersze(Size.width(), h, QImage::Format_ARGB32);
    for (int y = 0; y < h; ++y) {
        const auto* z = reinterpret_cast<const QRgb*>(src.constScanLine(y));
        auto* d = reinterpret_cast<QRgb*>(wiersze.scanLine(y));
        for (int x = 0; x < Size.width(); ++x)
            d[x] = resampleMieszaj(z, 1, poziomo[x]);
    }
    QImage wynik(Size, QImage::Format_ARGB32);
    const int krok = int(wiersze.bytesPerLine() / sizeof(QRgb));
    const auto* baza = reinterpret_cast<const QRgb*>(wiersze.constBits());
    for (int y = 0; y < Size.height(); ++y) {
        auto* d = reinterpret_cast<QRgb*>(wynik.scanLine(y));
        for (int x = 0; x < Size.width(); ++x)
            d[x] = resampleMieszaj(baza + x, krok, pionowo[y]);
    }
    return wynik;
}
