/*
 * Encodes texts as QR matrices, enlarges them to pictures and draws them on a painter, and also
 * builds and parses the payment text. kqKod is the one place that calls the encoder; BitmapaKoduQR
 * adds margin and module size to its matrix, and RysujKodQR paints the picture made with the
 * stored options. A null image stands for failure all along this path. ZlozTekstKoduQR and
 * RozbierzKod agree on the field order, so a change in one needs the same change in the other.
 */
#include "printing/qr/woxKodQR.h"

#include "core/Ustawienia.h"
#include "printing/qr/woxBibliotekaQR.h"

#include <QBuffer>
#include <QPainter>
#include <QStringList>

#include <cmath>
#include <memory>

namespace {

QImage kqKod(const QString& Text, QRecLevel level)
{
    if (Text.isEmpty())
        return {};
    const FunkcjeQR* qr = BibliotekaQR();
    if (!qr)
        return {};
    const QByteArray bytes = Text.toUtf8();
    // The byte count is passed along, so the encoder needs no terminating zero. Version 0 lets the
    // library pick the smallest symbol that holds the data. The smart pointer hands the result
    // back to the library's own free function on each way out.
    std::unique_ptr<QRcode, void (*)(QRcode*)> code(
        qr->QRcode_encodeData(bytes.size(), reinterpret_cast<const unsigned char*>(bytes.constData()), 0, level), qr->QRcode_free);
    if (!code || code->width <= 0)
        return {};
    const int n = code->width;
    QImage image(n, n, QImage::Format_Mono);
    image.setColor(0, qRgb(255, 255, 255));
    image.setColor(1, qRgb(0, 0, 0));
    for (int y = 0; y < n; ++y)
        for (int x = 0; x < n; ++x)
            image.setPixel(x, y, code->data[y * n + x] & 1);
    return image;
}

int kqZaokr(double v) { return int(std::floor(v + 0.5)); }

// The printer-independent unit of code pictures: one picture pixel is one screen pixel.
constexpr int kqPikseleEkranu = 96;

} // namespace

QImage MacierzKoduQR(const QString& Text) { return kqKod(Text, QR_ECLEVEL_M); }

QImage BitmapaKoduQR(const QString& Text, int Level, int Margin, int ModuleSize)
{
    static const QRecLevel levels[4] = {QR_ECLEVEL_L, QR_ECLEVEL_M, QR_ECLEVEL_Q, QR_ECLEVEL_H};
    const QImage matrix = kqKod(Text, levels[(Level >= 0 && Level <= 3) ? Level : 2]);
    if (matrix.isNull())
        return {};
    const int margin = qMax(0, Margin);
    const int module = qMax(1, ModuleSize);
    // The margin counts on both sides: 21 modules with margin 4 and 2 pixels a module give (21 +
    // 8) * 2 = 58 pixels.
    const int side = (matrix.width() + 2 * margin) * module;
    QImage out(side, side, QImage::Format_ARGB32);
    out.fill(Qt::white);
    for (int y = 0; y < matrix.height(); ++y)
        for (int x = 0; x < matrix.width(); ++x)
            if (matrix.pixelIndex(x, y) == 1)
                for (int dy = 0; dy < module; ++dy)
                    for (int dx = 0; dx < module; ++dx)
                        out.setPixel((x + margin) * module + dx, (y + margin) * module + dy, qRgb(0, 0, 0));
    return out;
}

int PoziomKoduQRzUstawien()
{
    // The option counts from 1 and the level from 0. Option 3 and a value never stored both end at
    // level 2.
    switch (OpcjaLiczba(46)) {
    case 1: return 0;
    case 2: return 1;
    case 4: return 3;
    default: return 2;
    }
}

int WielkoscPikselaQRzUstawien()
{
    const int v = OpcjaLiczba(47);
    // Never stored: two pixels a module, which phones read from paper at any printer.
    if (v <= 0)
        return 2;
    return qMin(v, 4);
}

QImage BitmapaKoduQRzUstawien(const QString& Text)
{
    return BitmapaKoduQR(Text, PoziomKoduQRzUstawien(), 4, WielkoscPikselaQRzUstawien());
}

QSize RysujKodQR(QPainter* Canvas, const QPoint& Origin, const QString& Text, bool MeasureOnly, int DpiX, int DpiY)
{
    if (Text.isEmpty())
        return {0, 0};
    const QImage picture = BitmapaKoduQRzUstawien(Text);
    if (picture.isNull())
        return {0, 0};
    // The picture is made even when only measuring, so the measured and the drawn size agree. 58
    // picture pixels at 600 dpi are 58 * 600 / 96 = 362.5, rounded to 363.
    const QSize size(kqZaokr(double(picture.width()) * DpiX / kqPikseleEkranu),
                     kqZaokr(double(picture.height()) * DpiY / kqPikseleEkranu));
    if (!MeasureOnly && Canvas) {
        // The dark pixels go on the page as filled runs, not as a picture: a picture may be
        // scaled and stored lossy on the way to a PDF or a printer, and the blur runs the small
        // modules together so that no reader decodes them.
        Canvas->save();
        Canvas->setRenderHint(QPainter::Antialiasing, false);
        Canvas->setPen(Qt::NoPen);
        // The scale comes from the rounded size, not from the dpi, so the last module ends exactly
        // at the reported edge: 363 / 58 is about 6.26 device pixels for each picture pixel.
        const double sx = double(size.width()) / picture.width();
        const double sy = double(size.height()) / picture.height();
        // The white ground includes the margin, so whatever was drawn there before cannot reach
        // into the quiet zone.
        Canvas->fillRect(QRect(Origin, size), Qt::white);
        for (int y = 0; y < picture.height(); ++y) {
            int x = 0;
            while (x < picture.width()) {
                if (qGray(picture.pixel(x, y)) >= 128) {
                    ++x;
                    continue;
                }
                const int od = x;
                // Neighbouring dark pixels are joined into one rectangle, which leaves no seams
                // between them. A run from 8 up to 22 is 14 pixels, about 87.6 device pixels wide
                // at the scale above.
                while (x < picture.width() && qGray(picture.pixel(x, y)) < 128)
                    ++x;
                Canvas->fillRect(QRectF(Origin.x() + od * sx, Origin.y() + y * sy, (x - od) * sx, sy), Qt::black);
            }
        }
        Canvas->restore();
    }
    return size;
}

QString GrafikaJakoDataURI(const QImage& Picture)
{
    if (Picture.isNull())
        return {};
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    if (!Picture.save(&buffer, "PNG"))
        return {};
    return QStringLiteral("data:image/png;base64,") + QString::fromLatin1(bytes.toBase64());
}

QString TeQR::OczyscTekst(const QString& Text)
{
    static const QString dozwolone =
        QStringLiteral(": abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789,./\\-@#&*ąćęłńóśźżĄĆĘŁŃŚŻŹ\u2014_");
    QString out;
    out.reserve(Text.size());
    for (QChar c : Text)
        if (dozwolone.contains(c))
            out += c;
    return out;
}

TDaneKoduQR TeQR::RozbierzKod(const QString& Text)
{
    TDaneKoduQR d;
    const QStringList f = Text.split(QLatin1Char('|'));
    auto pole = [&f](int i, int length) { return i < f.size() ? f.at(i).left(length) : QString(); };
    d.NIPOdbiorcy = pole(0, 10);
    d.KodKraju = pole(1, 2);
    d.KontoOdbiorcy = pole(2, 26);
    bool ok = false;
    const qint64 grosze = f.size() > 3 ? f.at(3).trimmed().toLongLong(&ok) : 0;
    // Currency units are hundredths of a grosz here: "001234" reads as 1234 grosze and becomes
    // 123400 units, that is 12.34.
    d.KwotaWplaty = ok ? Currency::fromUnits(grosze * 100) : Currency();
    d.Odbiorca = pole(4, 20);
    d.Tytul = pole(5, 32);
    d.Rezerwa1 = pole(6, 20);
    d.Rezerwa2 = pole(7, 24);
    return d;
}

QString ZlozTekstKoduQR(const QString& NIP, const QString& KodKraju, const QString& Konto, Currency Kwota,
                        const QString& Odbiorca, const QString& Tytul)
{
    // Spaces, dashes and a country prefix fall away, so "PL 12-34" gives "1234".
    auto cyfry = [](const QString& s) {
        QString out;
        for (QChar c : s)
            if (c >= u'0' && c <= u'9')
                out += c;
        return out;
    };
    const qint64 units = Kwota.units();
    // Halves go up for both signs: 150 units give 2 grosze, -150 give -1 and -151 give -2. The
    // negative branch is needed because integer division cuts towards zero.
    const qint64 grosze = units >= 0 ? (units + 50) / 100 : -((-units + 49) / 100);
    // Fields are cleaned before they are cut, so dropped characters do not use up the length. The
    // padding gives "001234" for 1234 and leaves an amount longer than six digits whole.
    return QStringList{cyfry(NIP).left(10), KodKraju, cyfry(Konto).left(26),
                       QString::number(grosze).rightJustified(6, QLatin1Char('0')), TeQR::OczyscTekst(Odbiorca).left(20),
                       TeQR::OczyscTekst(Tytul).left(32), QString(), QString(), QString()}
        .join(QLatin1Char('|'));
}
