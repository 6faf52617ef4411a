#include "ui/woxPngStore.h"

#include "platform/CodePages.h"
#include "ui/woxHtml.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QPixmap>
#include <QSaveFile>
#include <QtEndian>

namespace {

const char* const kGlyphNames[kGlyphCount] = {
#include "ui/woxGlyphNames.inc"
};

constexpr int kHeaderSize = 1024;
constexpr int kMarkerSize = 128;
constexpr int kMarkerClassIdAt = 55;
constexpr int kMarkerDeletedAt = 81;
constexpr int kMarkerLengthAt = 65;
constexpr int kMarkerExtraAt = 69;
constexpr int kReservedSize = 254;

void putLE16(QByteArray& out, qint16 v)
{
    char b[2];
    qToLittleEndian(v, b);
    out.append(b, 2);
}

void putLE32(QByteArray& out, qint32 v)
{
    char b[4];
    qToLittleEndian(v, b);
    out.append(b, 4);
}

bool takeLE16(const QByteArray& in, int& pos, qint16& v)
{
    if (pos + 2 > in.size())
        return false;
    v = qFromLittleEndian<qint16>(in.constData() + pos);
    pos += 2;
    return true;
}

bool takeLE32(const QByteArray& in, int& pos, qint32& v)
{
    if (pos + 4 > in.size())
        return false;
    v = qFromLittleEndian<qint32>(in.constData() + pos);
    pos += 4;
    return true;
}

// The length of a complete PNG stream at pos (signature and chunks up to IEND); 0 when none.
int pngStreamLength(const QByteArray& in, int pos)
{
    static const QByteArray signature("\x89PNG\r\n\x1a\n", 8);
    if (in.mid(pos, 8) != signature)
        return 0;
    int p = pos + 8;
    while (p + 12 <= in.size()) {
        const quint32 len = qFromBigEndian<quint32>(in.constData() + p);
        const QByteArray type = in.mid(p + 4, 4);
        if (len > quint32(in.size()))
            return 0;
        p += 12 + int(len);
        if (p > in.size())
            return 0;
        if (type == "IEND")
            return p - pos;
    }
    return 0;
}

} // namespace

QString GlyphResourceName(int glyph)
{
    if (glyph <= 0 || glyph >= kGlyphCount)
        return QStringLiteral("B_NONE");
    QString name = QString::fromLatin1(kGlyphNames[glyph]);
    if (name == QLatin1String("z_Bank_VolksWagen"))
        return QStringLiteral("Z_BANK_VW");
    if (name.startsWith(QLatin1String("glyph_")))
        name = name.mid(6);
    return name.toUpper();
}

TwoxSimplePNG::TwoxSimplePNG(TwoxIdSimplePNG id, QString name, QByteArray png)
    : Reserved(kReservedSize, '\0'), id_(id), nazwa_(std::move(name)), png_(std::move(png))
{
}

QImage TwoxSimplePNG::Picture() const
{
    QImage image;
    if (!png_.isEmpty())
        image.loadFromData(png_, "PNG");
    return image;
}

void TwoxSimplePNG::WriteBody(QByteArray& out) const
{
    putLE16(out, qint16(id_));
    QByteArray reserved = Reserved;
    reserved.resize(kReservedSize, '\0');
    out.append(reserved);
    const QByteArray name = platform::encode(nazwa_, platform::CodePage::Windows1250);
    if (name.size() < 0x7FFF) {
        putLE16(out, qint16(name.size()));
    } else {
        putLE16(out, -1);
        putLE32(out, qint32(name.size()));
    }
    out.append(name);
    out.append(png_);
}

bool TwoxSimplePNG::ReadBody(const QByteArray& in, int& pos)
{
    qint16 id = 0;
    if (!takeLE16(in, pos, id) || pos + kReservedSize > in.size())
        return false;
    id_ = TwoxIdSimplePNG(quint16(id));
    Reserved = in.mid(pos, kReservedSize);
    pos += kReservedSize;
    qint16 len16 = 0;
    if (!takeLE16(in, pos, len16))
        return false;
    qint32 len = len16;
    if (len16 == -1 && !takeLE32(in, pos, len))
        return false;
    if (len < 0 || pos + len > in.size())
        return false;
    nazwa_ = platform::decode(in.mid(pos, len), platform::CodePage::Windows1250);
    pos += len;
    const int pngLen = pngStreamLength(in, pos);
    png_ = in.mid(pos, pngLen);   // a picture that cannot be read leaves the item without one
    pos += pngLen;
    return true;
}

TwoxSimpleList::TwoxSimpleList(const QString& fileName)
{
    LoadFromFile(fileName);
}

void TwoxSimpleList::LoadFromFile(const QString& fileName)
{
    items_.clear();
    fileName_ = fileName;
    QFile f(fileName);
    if (!f.exists() || !f.open(QIODevice::ReadOnly))
        return;
    LoadFromBytes(f.readAll());
}

void TwoxSimpleList::Reload()
{
    if (fileName_.isEmpty())
        throw std::runtime_error("Nie podano nazwy pliku magazynu obrazków.");
    LoadFromFile(fileName_);
}

void TwoxSimpleList::LoadFromBytes(const QByteArray& data)
{
    items_.clear();
    if (data.size() < kHeaderSize)
        return;
    const qint32 count = qFromLittleEndian<qint32>(data.constData());
    int pos = kHeaderSize;
    for (qint32 i = 0; i < count; ++i) {
        qint16 type = 0;
        if (!takeLE16(data, pos, type))
            break;
        quint16 classId;
        bool deleted = false;
        qint64 recordEnd = -1;
        if (type == -1) {
            if (pos + kMarkerSize > data.size())
                break;
            classId = qFromLittleEndian<quint16>(data.constData() + pos + kMarkerClassIdAt);
            deleted = data.at(pos + kMarkerDeletedAt) != 0;
            // the marker's length counts from the marker on; the extra bytes follow the body
            const qint32 length = qFromLittleEndian<qint32>(data.constData() + pos + kMarkerLengthAt);
            const qint32 extra = qFromLittleEndian<qint32>(data.constData() + pos + kMarkerExtraAt);
            if (length >= kMarkerSize && extra >= 0)
                recordEnd = qint64(pos) + length + extra;
            pos += kMarkerSize;
        } else {
            classId = quint16(type);
        }
        if (classId != TwoxSimplePNG::kTypeId) {
            // a record of another class is dropped: its marker's length steps over it; without
            // one its end cannot be told, so reading stops there
            if (recordEnd < 0 || recordEnd > data.size())
                break;
            pos = int(recordEnd);
            continue;
        }
        auto item = std::make_unique<TwoxSimplePNG>();
        if (!item->ReadBody(data, pos))
            break;
        if (!deleted)
            items_.push_back(std::move(item));
    }
}

QByteArray TwoxSimpleList::SaveToBytes() const
{
    QByteArray out(kHeaderSize, '\0');
    qToLittleEndian(qint32(items_.size()), out.data());
    for (const auto& item : items_) {
        putLE16(out, -1);
        QByteArray marker(kMarkerSize, '\0');
        qToLittleEndian(quint16(TwoxSimplePNG::kTypeId), marker.data() + kMarkerClassIdAt);
        out.append(marker);
        item->WriteBody(out);
    }
    return out;
}

bool TwoxSimpleList::SaveToFile(const QString& fileName) const
{
    QSaveFile f(fileName);
    if (!f.open(QIODevice::WriteOnly))
        return false;
    f.write(SaveToBytes());
    return f.commit();
}

TwoxSimplePNG* TwoxSimpleList::FindById(int id) const
{
    for (const auto& item : items_)
        if (item->Id() == id)
            return item.get();
    return nullptr;
}

TwoxSimplePNG* TwoxSimpleList::FindByName(const QString& name) const
{
    for (const auto& item : items_)
        if (item->Nazwa().compare(name, Qt::CaseInsensitive) == 0)
            return item.get();
    return nullptr;
}

QString PngGlyphsFileName()
{
    return QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("png.wox"));
}

TwoxSimpleListPNG& PngGlyphs()
{
    static TwoxSimpleListPNG store;
    static bool loaded = false;
    if (!loaded) {
        loaded = true;
        try {
            store.LoadFromFile(PngGlyphsFileName());
        } catch (...) {
            store.Clear();
        }
    }
    return store;
}

QImage PngGlyphImage(TwoxIdSimplePNG id)
{
    TwoxSimplePNG* item = PngGlyphs().FindById(id);
    return item ? item->Picture() : QImage();
}

void UsePngGlyphsForHtml()
{
    SetHtmlBitmapLookup([](const QString& name) {
        if (TwoxSimplePNG* item = PngGlyphs().FindByName(name))
            return QPixmap::fromImage(item->Picture());
        // a name the store lacks may be one of the built-in glyphs compiled into the program
        QPixmap builtIn;
        builtIn.load(QStringLiteral(":/glyphs/") + name.toUpper() + QStringLiteral(".png"));
        return builtIn;
    });
}
