/*
 * Builds small picture lists in memory, saves them with TwoxSimpleList and checks both the exact
 * bytes on disk and what the readers make of them. A store is a 1024-byte header followed by
 * records, where a picture record is a 16-bit -1, a 128-byte marker, 256 bytes of fixed body, a
 * length-prefixed name and the raw PNG. The tests walk or patch these offsets by hand to produce
 * foreign, deleted and shortened records, so a change of layout has to be matched here. Reading is
 * always done from a file, written into a folder of the test's own.
 */
#include "ui/woxPngStore.h"

#include "TestEnv.h"

#include <QBuffer>
#include <QFile>
#include <QtEndian>
#include <gtest/gtest.h>

namespace {

// The buffer writes straight into bytes, so the array holds the whole encoded picture once save
// returns.
QByteArray pngOf(int w, int h, QColor colour)
{
    QImage image(w, h, QImage::Format_ARGB32);
    image.fill(colour);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

} // namespace

TEST(PngStore, WrittenAndReadBackByteExact)
{
    // The two pictures differ in size as well as colour, so swapped records show up in the lengths
    // too.
    const QByteArray red = pngOf(32, 32, Qt::red), blue = pngOf(16, 8, Qt::blue);
    TwoxSimpleList list;
    list.Add(std::make_unique<TwoxSimplePNG>(png_Informacja, QStringLiteral("Informacja"), red));
    list.Add(std::make_unique<TwoxSimplePNG>(png_Blad, QStringLiteral("Błąd"), blue));
    // Repeats the id of the first item on purpose: duplicates are kept in the list, and lookup by
    // id has to choose between them.
    list.Add(std::make_unique<TwoxSimplePNG>(png_Informacja, QStringLiteral("drugi"), blue));
    const QString file = testenv::makeDir(QStringLiteral("png")) + QStringLiteral("/png.wox");
    ASSERT_TRUE(list.SaveToFile(file));

    QFile f(file);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray bytes = f.readAll();
    // header: the count, then zeros up to 1024 bytes
    EXPECT_EQ(qFromLittleEndian<qint32>(bytes.constData()), 3);
    EXPECT_EQ(bytes.mid(4, 1020), QByteArray(1020, '\0'));
    // first record: -1, the marker with type id 59001 at offset 55, then the body
    int p = 1024;
    EXPECT_EQ(qFromLittleEndian<qint16>(bytes.constData() + p), -1);
    // Marker offsets count from the marker's own start, so the 2 bytes of the -1 come first: 1024
    // + 2 + 55 = 1081.
    EXPECT_EQ(qFromLittleEndian<quint16>(bytes.constData() + p + 2 + 55), 59001);
    p += 2 + 128;
    EXPECT_EQ(qFromLittleEndian<quint16>(bytes.constData() + p), quint16(png_Informacja));
    // The id takes 2 bytes and zeros fill the other 254, which gives the 256 stepped over next.
    EXPECT_EQ(bytes.mid(p + 2, 254), QByteArray(254, '\0'));
    p += 256;
    EXPECT_EQ(qFromLittleEndian<qint16>(bytes.constData() + p), 10);
    EXPECT_EQ(bytes.mid(p + 2, 10), QByteArray("Informacja"));
    p += 12;
    // The picture follows the name directly, and the next record starts right after its last byte.
    EXPECT_EQ(bytes.mid(p, red.size()), red);
    p += red.size();
    // second record: its name in Windows-1250
    p += 2 + 128 + 256;
    // The length counts encoded bytes: "Błąd" is 4 bytes in this code page but would be 6 in
    // UTF-8.
    EXPECT_EQ(qFromLittleEndian<qint16>(bytes.constData() + p), 4);
    // The literal is split before "d" because a hex escape takes in every hex digit that follows
    // it.
    EXPECT_EQ(bytes.mid(p + 2, 4), QByteArray("B\xb3\xb9" "d"));

    TwoxSimpleListPNG back(file);
    ASSERT_EQ(back.Count(), 3);
    EXPECT_EQ(back.Item(1)->Nazwa(), QStringLiteral("Błąd"));
    EXPECT_EQ(back.Item(1)->PngData(), blue);
    EXPECT_EQ(back.FindById(png_Informacja)->Nazwa(), QStringLiteral("Informacja"));   // the first of two
    EXPECT_EQ(back.FindById(png_Informacja)->Picture().size(), QSize(32, 32));
    EXPECT_EQ(back.SaveToBytes(), bytes);
    // Lookup by name ignores case, Polish letters included.
    EXPECT_EQ(back.FindByName(QStringLiteral("BŁĄD")), back.Item(1));
}

TEST(PngStore, EmptyDamagedAndForeignRecords)
{
    const QString dir = testenv::makeDir(QStringLiteral("png2"));
    // The file closes when f goes out of scope, so the bytes are on disk before a list opens the
    // returned path.
    auto write = [&](const QString& name, const QByteArray& bytes) {
        QFile f(dir + QLatin1Char('/') + name);
        f.open(QIODevice::WriteOnly);
        f.write(bytes);
        return f.fileName();
    };
    EXPECT_EQ(TwoxSimpleList(write(QStringLiteral("zero.wox"), QByteArray(1024, '\0'))).Count(), 0);
    EXPECT_EQ(TwoxSimpleList(write(QStringLiteral("short.wox"), QByteArray("\x05\x00"))).Count(), 0);
    EXPECT_EQ(TwoxSimpleList(dir + QStringLiteral("/missing.wox")).Count(), 0);

    TwoxSimpleList one;
    one.Add(std::make_unique<TwoxSimplePNG>(png_OK, QStringLiteral("ok"), pngOf(4, 4, Qt::green)));
    QByteArray bytes = one.SaveToBytes();
    QByteArray foreign = bytes;
    // Only the type id changes; the header still counts one record, yet the list comes out empty.
    qToLittleEndian(quint16(123), foreign.data() + 1024 + 2 + 55);
    EXPECT_EQ(TwoxSimpleList(write(QStringLiteral("foreign.wox"), foreign)).Count(), 0);
    QByteArray deleted = bytes;
    // A non-zero byte at marker offset 81 marks the record as deleted, and loading leaves it out.
    deleted[1024 + 2 + 81] = 1;
    EXPECT_EQ(TwoxSimpleList(write(QStringLiteral("deleted.wox"), deleted)).Count(), 0);
    QByteArray cut = bytes.left(bytes.size() - 20);   // a picture cut short is left out
    TwoxSimpleList damaged(write(QStringLiteral("cut.wox"), cut));
    // The record itself stays in the list; only its picture is null.
    ASSERT_EQ(damaged.Count(), 1);
    EXPECT_TRUE(damaged.Item(0)->Picture().isNull());
}

// A record of another class between two pictures is stepped over by its marker's length (and
// its extra bytes): the pictures after it are still read.
TEST(PngStore, ARecordOfAnotherClassIsSkippedAndReadingGoesOn)
{
    const QByteArray green = pngOf(4, 4, Qt::green), red = pngOf(6, 2, Qt::red);
    TwoxSimpleList one, two;
    one.Add(std::make_unique<TwoxSimplePNG>(png_OK, QStringLiteral("ok"), green));
    two.Add(std::make_unique<TwoxSimplePNG>(png_OK, QStringLiteral("ok"), green));
    two.Add(std::make_unique<TwoxSimplePNG>(png_Blad, QStringLiteral("błąd"), red));
    const QByteArray first = one.SaveToBytes().mid(1024);
    // Both lists begin with the same item, so first.size() is also the length of the first record
    // in the second list.
    const QByteArray second = two.SaveToBytes().mid(1024 + first.size());

    // -1, a marker of class 123 whose length counts 128 + a 7-byte body, 3 extra bytes
    QByteArray foreign(2 + 128 + 7 + 3, '\x5A');
    // The 0x5A filler stays in the body and the extra bytes, so a reader that stops inside them
    // finds no -1 there.
    qToLittleEndian(qint16(-1), foreign.data());
    QByteArray marker(128, '\0');
    qToLittleEndian(quint16(123), marker.data() + 55);
    // The length includes the marker but neither the leading -1 nor the extra bytes: the next
    // record is 2 + 135 + 3 = 140 bytes on.
    qToLittleEndian(qint32(128 + 7), marker.data() + 65);
    qToLittleEndian(qint32(3), marker.data() + 69);
    foreign.replace(2, 128, marker);

    QByteArray bytes(1024, '\0');
    // The header counts the foreign record too, so it says 3 while the loaded list has 2.
    qToLittleEndian(qint32(3), bytes.data());
    bytes += first + foreign + second;
    const QString file = testenv::makeDir(QStringLiteral("png3")) + QStringLiteral("/png.wox");
    QFile f(file);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
    f.close();
    TwoxSimpleList back(file);
    ASSERT_EQ(back.Count(), 2);
    EXPECT_EQ(back.Item(0)->Nazwa(), QStringLiteral("ok"));
    EXPECT_EQ(back.Item(1)->Nazwa(), QStringLiteral("błąd"));
    EXPECT_EQ(back.Item(1)->PngData(), red);
}

// Numbers just outside the table, -1 and 419, give the same name as glyph 0, and 418 still has its
// own.
TEST(PngStore, GlyphResourceNames)
{
    struct Case {
        int glyph;
        const char* name;
    } cases[] = {{0, "B_NONE"}, {1, "B_API_DEMO"}, {419, "B_NONE"}, {-1, "B_NONE"}, {418, "B_QR"}};
    for (const auto& c : cases)
        EXPECT_EQ(GlyphResourceName(c.glyph), QString::fromLatin1(c.name)) << c.glyph;
    // Starting from -1 makes a name that the loop doesn't find fail the checks below.
    int h2m = -1, vw = -1;
    for (int i = 0; i < kGlyphCount; ++i) {
        if (GlyphResourceName(i) == QLatin1String("H2M"))
            h2m = i;
        if (GlyphResourceName(i) == QLatin1String("Z_BANK_VW"))
            vw = i;
    }
    EXPECT_GT(h2m, 0);
    EXPECT_GT(vw, 0);
}
