#include "core/woxGly.h"

#include <QFile>

std::function<QString(TWoxGlyph)> GlyphResourceNameHook;
std::function<QImage(const QString&)> GlyphImageHook;

namespace {

const QRgb glyphAqua = qRgb(0, 255, 255);

bool validGlyph(TWoxGlyph g) { return g > 0 && g < WoxGlyphCount; }

QImage loadGlyphImage(const QString& name)
{
    if (GlyphImageHook)
        return GlyphImageHook(name);
    for (const char* ext : {".png", ".bmp"}) {
        const QString path = QStringLiteral(":/glyphs/") + name + QLatin1String(ext);
        if (QFile::exists(path))
            return QImage(path);
    }
    return {};
}

} // namespace

QImage GreyedGlyph(const QImage& Normal)
{
    QImage img = Normal.convertToFormat(QImage::Format_ARGB32);
    for (int y = 0; y < img.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(img.scanLine(y));
        for (int x = 0; x < img.width(); ++x) {
            const QRgb p = line[x];
            if ((p & 0xFFFFFF) == (glyphAqua & 0xFFFFFF))
                continue;
            const int g = (qRed(p) + qGreen(p) + qBlue(p)) / 3;
            line[x] = qRgba(g, g, g, qAlpha(p));
        }
    }
    return img;
}

TwoxGly& TwoxGly::Instance()
{
    static TwoxGly gly;
    return gly;
}

void TwoxGly::load(TWoxGlyph Glyph)
{
    if (!validGlyph(Glyph) || !normal_[Glyph].isNull())
        return;
    QImage img = loadGlyphImage(ResourceName(Glyph));
    if (img.isNull()) {
        img = QImage(16, 16, QImage::Format_ARGB32);
        img.fill(glyphAqua);
    }
    normal_[Glyph] = img.convertToFormat(QImage::Format_ARGB32);
    greyed_[Glyph] = GreyedGlyph(normal_[Glyph]);
}

QImage TwoxGly::Normal(TWoxGlyph Glyph)
{
    load(Glyph);
    return validGlyph(Glyph) ? normal_[Glyph] : QImage();
}

QImage TwoxGly::Greyed(TWoxGlyph Glyph)
{
    load(Glyph);
    return validGlyph(Glyph) ? greyed_[Glyph] : QImage();
}

void TwoxGly::Draw(QPainter* Canvas, int X, int Y, bool Enabled, int MaxSize, TWoxGlyph Overlay, TWoxGlyph Glyph, QSize& Size)
{
    Size = QSize(0, 0);
    if (Glyph == b_None || !validGlyph(Glyph))
        return;
    const QImage img = Enabled ? Normal(Glyph) : Greyed(Glyph);
    // Aqua is the transparent colour of every glyph.
    QImage shown = img.convertToFormat(QImage::Format_ARGB32);
    for (int y = 0; y < shown.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(shown.scanLine(y));
        for (int x = 0; x < shown.width(); ++x)
            if ((line[x] & 0xFFFFFF) == (glyphAqua & 0xFFFFFF))
                line[x] = qRgba(0, 0, 0, 0);
    }
    const bool square = img.width() == img.height();
    if (MaxSize > 0 && square && MaxSize < img.width() && MaxSize < img.height())
        Size = QSize(MaxSize, MaxSize);
    else
        Size = img.size();
    if (!Canvas)
        return;
    Canvas->save();
    Canvas->drawImage(QRect(QPoint(X, Y), Size), shown);
    if (Overlay != b_None && validGlyph(Overlay)) {
        QSize overlaySize;
        Draw(Canvas, X, Y, true, 0, b_None, Overlay, overlaySize);
    }
    Canvas->restore();
}

void TwoxGly::DrawAligned(QPainter* Canvas, const QRect& Rect, QSize& Size, bool Enabled, int VAlign, int HAlign, TWoxGlyph Glyph)
{
    Size = QSize(0, 0);
    if (Glyph == b_None || !validGlyph(Glyph))
        return;
    const QImage measured = Enabled ? Normal(Glyph) : Greyed(Glyph);
    int x = Rect.left();
    int y = Rect.top();
    if (HAlign == 1)
        x = Rect.left() + Rect.width() - measured.width();
    else if (HAlign == 2)
        x = Rect.left() + (Rect.width() - measured.width()) / 2;
    if (VAlign == 1)
        y = Rect.top() + (Rect.height() - measured.height()) / 2;
    else if (VAlign == 2)
        y = Rect.top() + Rect.height() - measured.height();
    Draw(Canvas, x, y, true, 16, b_None, Glyph, Size);
}

QPoint TwoxGly::GlyphSize(TWoxGlyph Glyph)
{
    if (Glyph == b_None || !validGlyph(Glyph))
        return {0, 0};
    const QImage img = Normal(Glyph);
    if (img.width() > 16 && img.height() > 16)
        return {16, 16};
    return {img.width(), img.height()};
}

QString TwoxGly::ResourceName(TWoxGlyph Glyph) const
{
    return GlyphResourceNameHook ? GlyphResourceNameHook(Glyph) : QString();
}

QString TwoxGly::ImgTag(TWoxGlyph Glyph) const
{
    if (Glyph == b_None)
        return {};
    return QStringLiteral("<IMG src=\"res://") + ResourceName(Glyph) + QStringLiteral("\"> ");
}

TWoxGlyph TwoxGly::CarMakeGlyph(const QString& Make) const
{
    if (Make.isEmpty())
        return 0;
    static const std::pair<const char*, const char*> aliases[] = {
        {"CITROËN", "CITROEN"}, {"VOLKSWAGEN", "VW"}, {"MERCEDES-BENZ", "MERCEDES"}, {"HYUNDAY", "HYUNDAI"}, {"POLONEZ", "FSO"},
        {"REAULT", "RENAULT"}, {"LAND ROVER", "LANDROVER"}, {"ALFA ROMEO", "ALFAROMEO"}, {"PLYMOUTH", "CHRYSLER"},
    };
    QString make = Make;
    for (const auto& [from, to] : aliases)
        if (make.compare(QString::fromUtf8(from), Qt::CaseInsensitive) == 0 ||
            make.toUpper() == QString::fromUtf8(from))
            make = QString::fromUtf8(to);
    for (TWoxGlyph g = FirstCarGlyph; g <= LastCarGlyph; ++g)
        if (ResourceName(g) == QStringLiteral("S_") + make)
            return g;
    return 0;
}

void TwoxGly::Clear()
{
    for (int i = 0; i < WoxGlyphCount; ++i) {
        normal_[i] = QImage();
        greyed_[i] = QImage();
    }
}
