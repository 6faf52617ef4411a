#pragma once
// Pictures of the program: the resource names of the built-in glyphs and the PNG glyph store
// "png.wox" in the program folder (a 1024-byte header with the item count, then one object
// record per picture).
#include <QByteArray>
#include <QImage>
#include <QString>
#include <memory>
#include <vector>

// Resource name of a built-in glyph: "B_API_DEMO" for b_API_DEMO, "H2M" for glyph_h2M,
// "Z_BANK_VW" for z_Bank_VolksWagen, "B_NONE" for b_None and anything outside the list.
QString GlyphResourceName(int glyph);
constexpr int kGlyphCount = 419;

// Pictures kept in the glyph store.
enum TwoxIdSimplePNG : uint16_t {
    png_Brak = 0,
    png_Informacja, png_Blad, png_Pytanie, png_Uwaga, png_OK, png_Nie,
    png_Szukaj, png_Drukuj, png_Zapisz, png_Mail, png_Pomoc, png_Ustawienia,
    png_Dodaj, png_Usun, png_Zmien, png_Kalendarz, png_Folder, png_Komputer,
};

class TwoxSimplePNG {
public:
    static constexpr uint16_t kTypeId = 59001;
    TwoxSimplePNG() = default;
    TwoxSimplePNG(TwoxIdSimplePNG id, QString name, QByteArray png);

    TwoxIdSimplePNG Id() const { return id_; }
    const QString& Nazwa() const { return nazwa_; }
    const QByteArray& PngData() const { return png_; }
    QImage Picture() const;
    QByteArray Reserved;   // 254 bytes, kept as read
    static QSize GlyphSize() { return QSize(32, 32); }

    void WriteBody(QByteArray& out) const;
    // Reads the body at pos; false when it is cut short.
    bool ReadBody(const QByteArray& in, int& pos);

private:
    TwoxIdSimplePNG id_ = png_Brak;
    QString nazwa_;
    QByteArray png_;
};

class TwoxSimpleList {
public:
    TwoxSimpleList() = default;
    explicit TwoxSimpleList(const QString& fileName);
    virtual ~TwoxSimpleList() = default;

    void LoadFromFile(const QString& fileName);
    void Reload();
    bool SaveToFile(const QString& fileName) const;
    QByteArray SaveToBytes() const;
    void LoadFromBytes(const QByteArray& data);

    TwoxSimplePNG* FindById(int id) const;
    TwoxSimplePNG* FindByName(const QString& name) const;
    void Add(std::unique_ptr<TwoxSimplePNG> item) { items_.push_back(std::move(item)); }
    int Count() const { return int(items_.size()); }
    TwoxSimplePNG* Item(int i) const { return items_.at(size_t(i)).get(); }
    void Clear() { items_.clear(); }
    const QString& FileName() const { return fileName_; }

private:
    QString fileName_;
    std::vector<std::unique_ptr<TwoxSimplePNG>> items_;
};

class TwoxSimpleListPNG : public TwoxSimpleList {
public:
    using TwoxSimpleList::TwoxSimpleList;
};

QString PngGlyphsFileName();
// The program-wide store, read on first use (empty when the file is missing or damaged).
TwoxSimpleListPNG& PngGlyphs();
QImage PngGlyphImage(TwoxIdSimplePNG id);
// Installs the store as the source of "res://" pictures of the mini-HTML renderer; a name it
// lacks is looked up among the built-in glyphs.
void UsePngGlyphsForHtml();
