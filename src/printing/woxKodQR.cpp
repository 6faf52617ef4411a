/*
 * Encodes text as a QR matrix and paints it on a canvas with square modules of whole pixels.
 * RysujKodQR gets the matrix from MacierzKoduQR, works out the size, and only then decides whether
 * to paint, so measuring and drawing give the same size.
 */
#include "printing/woxKodQR.h"

#include <QPainter>

#include <qrencode.h>

#include <memory>

namespace {

constexpr int qrCiszaModulow = 4;

} // namespace

QImage MacierzKoduQR(const QString& Text)
{
    if (Text.isEmpty())
        return {};
    const QByteArray bytes = Text.toUtf8();
    // Version 0 lets the library choose the smallest symbol that holds the bytes.
    std::unique_ptr<QRcode, void (*)(QRcode*)> code(
        QRcode_encodeData(bytes.size(), reinterpret_cast<const unsigned char*>(bytes.constData()), 0, QR_ECLEVEL_M), QRcode_free);
    if (!code || code->width <= 0)
        return {};
    const int n = code->width;
    QImage image(n, n, QImage::Format_Mono);
    image.setColor(0, qRgb(255, 255, 255));
    image.setColor(1, qRgb(0, 0, 0));
    // Only the lowest bit of each byte tells black from white; the others carry information about
    // the module's role.
    for (int y = 0; y < n; ++y)
        for (int x = 0; x < n; ++x)
            image.setPixel(x, y, code->data[y * n + x] & 1);
    return image;
}

QSize RysujKodQR(QPainter* Canvas, const QRect& Rect, const QString& Text, bool MeasureOnly, int Resolution)
{
    const QImage matrix = MacierzKoduQR(Text);
    if (matrix.isNull())
        return {0, 0};
    const int modules = matrix.width() + 2 * qrCiszaModulow;
    const int limit = qRound(30.0 / 25.4 * qMax(1, Resolution));
    const int side = qMin(qMin(Rect.width(), Rect.height()), limit);
    // Division rounds down to whole pixels. At 300 dpi the limit is 354; a 21-module code with its
    // quiet zone has 29 modules, so each takes 12 pixels and the side is 348.
    const int module = side / modules;
    if (module < 1)
        return {0, 0};
    const int drawn = module * modules;
    if (MeasureOnly || !Canvas)
        return {drawn, drawn};
    Canvas->save();
    Canvas->setPen(Qt::NoPen);
    // The white ground covers the quiet zone too, so the code stays readable over a coloured
    // background.
    Canvas->fillRect(QRect(Rect.topLeft(), QSize(drawn, drawn)), Qt::white);
    const int x0 = Rect.left() + qrCiszaModulow * module;
    const int y0 = Rect.top() + qrCiszaModulow * module;
    for (int y = 0; y < matrix.height(); ++y)
        for (int x = 0; x < matrix.width(); ++x)
            if (matrix.pixelIndex(x, y) == 1)
                Canvas->fillRect(QRect(x0 + x * module, y0 + y * module, module, module), Qt::black);
    Canvas->restore();
    return {drawn, drawn};
}
