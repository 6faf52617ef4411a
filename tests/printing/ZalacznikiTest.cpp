// Attachments: the inline threshold, one temporary copy per large file, the links of the page
// acting only on the object's own paths, escaping of names, and the copies going with the window.
#include "PrintingFixture.h"

#include "printing/ui/Zalaczniki.h"
#include "store/WoxGenericList.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

// Covers the attachment page and the window that shows it. StronaZalacznikow turns a list of paths
// into HTML, embeds small files and notes the copies of large ones in a map from original path to
// copy. TeZalaczniki does this for an object, acts on the page's links and owns the copies. This
// class is the smallest object with a Zalaczniki property, holding one path per line.
class TZalacznikiDoc : public TwoxGenericItem {
    WOX_CLASS(TZalacznikiDoc, TwoxGenericItem)
public:
    using TwoxGenericItem::TwoxGenericItem;
    // The index 0 must be the same in the getter, the setter and WOX_GENERIC_STRING below, or the
    // property would read another string.
    QString Zalaczniki() const { return GetString(0); }
    void SetZalaczniki(const QString& v) { SetString(0, v); }
};
// The property is what makes an object able to have attachments: a plain TwoxGenericItem gives a
// count of -1 in the last test.
WOX_DEFINE_CLASS(TZalacznikiDoc, WOX_GENERIC_STRING(Zalaczniki, 0))

namespace {

// Makes a file of exactly the given size. The content is only letters x, so the image type the
// page shows has to come from the name's extension.
QString zalPlik(const QTemporaryDir& dir, const QString& name, qint64 size)
{
    const QString path = dir.filePath(name);
    QFile f(path);
    f.open(QIODevice::WriteOnly);
    f.write(QByteArray(size, 'x'));
    return path;
}

} // namespace

class ZalacznikiTest : public PrintingTest {
protected:
    // Removes its files, the cache folder included, when the test object is destroyed.
    QTemporaryDir dir;
    TZalacznikiDoc doc{0, nullptr};
    QString cache() const { return dir.filePath(QStringLiteral("cache")); }
};

TEST_F(ZalacznikiTest, ThresholdBetweenInlineAndCopy)
{
    const struct {
        qint64 size;
        // True when the file is embedded in the page: 51199 bytes still are, 51200 bytes already
        // go to a copy.
        bool inline_;
    } cases[] = {{0, true}, {51199, true}, {51200, false}, {200000, false}};
    for (const auto& c : cases) {
        const QString path = zalPlik(dir, QStringLiteral("obraz %1.png").arg(c.size), c.size);
        QMap<QString, QString> copies;
        const TStronaZalacznikow s = StronaZalacznikow(&doc, {path}, copies, cache());
        EXPECT_EQ(s.Html.contains(QStringLiteral("data:image/png;base64,")), c.inline_) << c.size;
        EXPECT_EQ(copies.contains(path), !c.inline_) << c.size;
        EXPECT_EQ(s.Ile, 1);
        // The total counts the bytes of the file on disk, not the longer base64 text.
        EXPECT_EQ(s.Suma, c.size);
    }
}

TEST_F(ZalacznikiTest, OneCopyForALargeFileListedTwiceAndMissingFilesShown)
{
    const QString big = zalPlik(dir, QStringLiteral("duży ąę.jpg"), 60000);
    const QString missing = dir.filePath(QStringLiteral("nie ma.png"));
    QMap<QString, QString> copies;
    const TStronaZalacznikow s = StronaZalacznikow(&doc, {big, big, missing}, copies, cache());
    ASSERT_EQ(copies.size(), 1);
    EXPECT_EQ(QDir(cache()).entryList(QDir::Files).size(), 1);
    EXPECT_TRUE(copies.value(big).endsWith(QStringLiteral(".jpg")));
    EXPECT_EQ(s.Html.count(QStringLiteral("(plik nie jest dostępny)")), 1);
    // Both listings of the large file count, the missing one does not, though the page shows it.
    EXPECT_EQ(s.Ile, 2);
    EXPECT_EQ(s.Html.count(QStringLiteral("<head>")), 1);
    EXPECT_EQ(s.Html.count(QStringLiteral("<title>")), 1) << "the head template once, inside <head>";
}

TEST_F(ZalacznikiTest, CountVariableAndEmptyTotal)
{
    QMap<QString, QString> copies;
    const TStronaZalacznikow none = StronaZalacznikow(&doc, {}, copies, cache());
    EXPECT_TRUE(none.Html.contains(QStringLiteral("brak załączników")));
    // Polish needs three forms of the noun, so 1, 3 and 5 take one case each.
    const struct {
        int n;
        QString text;
    } cases[] = {{1, QStringLiteral("1 załącznik")}, {3, QStringLiteral("3 załączniki")}, {5, QStringLiteral("5 załączników")}};
    for (const auto& c : cases) {
        QStringList paths;
        // The same names are written again for each count. At 10 bytes the files stay embedded, so
        // the shared map gets no copies.
        for (int i = 0; i < c.n; ++i)
            paths << zalPlik(dir, QStringLiteral("p%1.png").arg(i), 10);
        EXPECT_TRUE(StronaZalacznikow(&doc, paths, copies, cache()).Html.contains(c.text)) << c.n;
    }
}

TEST_F(ZalacznikiTest, NamesAreEscapedAndLinksPercentEncoded)
{
    // The quote would end an attribute and the tag would open a script if the name went into the
    // page as it is.
    const QString evil = zalPlik(dir, QStringLiteral("a\"><script>alert(1)<"), 10);
    QMap<QString, QString> copies;
    const QString html = StronaZalacznikow(&doc, {evil}, copies, cache()).Html;
    EXPECT_FALSE(html.contains(QStringLiteral("<script>")));
    EXPECT_TRUE(html.contains(QStringLiteral("script-src 'none'")));
    // The link of the page decodes back to the exact path.
    const int at = html.indexOf(QStringLiteral("href=\"show:"));
    ASSERT_GE(at, 0);
    // Skips the six characters of href=" and reads up to the next quote. A quote of the file name
    // left unencoded would cut the link short here.
    const QString href = html.mid(at + 6, html.indexOf(QLatin1Char('"'), at + 6) - at - 6);
    const TLinkZalacznika l = RozpoznajLinkZalacznika(QUrl(href));
    EXPECT_EQ(l.Akcja, TAkcjaZalacznika::Pokaz);
    EXPECT_EQ(l.Sciezka, evil);
}

// Link tells whether it took the address, not whether it did anything: a show: or delete: link
// with a foreign path gives true and has no effect, while an https address gives false.
TEST_F(ZalacznikiTest, LinksActOnlyOnTheObjectsOwnPaths)
{
    const QString own = zalPlik(dir, QStringLiteral("własny.png"), 10);
    const QString other = zalPlik(dir, QStringLiteral("obcy.sh"), 10);
    doc.SetZalaczniki(own + QStringLiteral("\r\n") + own);
    EXPECT_EQ(IleZalacznikow(&doc), 2);
    TeZalaczniki w;
    w.UstawObiekt(&doc);
    QStringList opened;
    TeZalaczniki::OtworzPlik = [&](const QString& p) { opened << p; };
    // Encodes the UTF-8 bytes of the path but leaves the slashes. The "SHOW:" call below checks
    // that the case of the scheme does not matter.
    auto url = [](const QString& prefix, const QString& p) {
        return QUrl(prefix + QString::fromLatin1(QUrl::toPercentEncoding(p, "/")));
    };
    EXPECT_TRUE(w.Link(url(QStringLiteral("show:"), other)));
    EXPECT_TRUE(opened.isEmpty()) << "a path not in the list does nothing";
    EXPECT_TRUE(w.Link(url(QStringLiteral("SHOW:"), own)));
    EXPECT_EQ(opened, QStringList{own});
    EXPECT_TRUE(w.Link(url(QStringLiteral("delete:"), other)));
    EXPECT_EQ(IleZalacznikow(&doc), 2) << "nothing removed for a foreign path";
    EXPECT_FALSE(w.Link(QUrl(QStringLiteral("https://example.org/"))));
    w.UsunLacze(own, false);
    EXPECT_EQ(IleZalacznikow(&doc), 0) << "both lines of a path go";
    // The hook is static and refers to the local opened, so it must not outlive this test.
    TeZalaczniki::OtworzPlik = nullptr;
}

TEST_F(ZalacznikiTest, ClosingTheWindowDeletesItsCopies)
{
    const QString big = zalPlik(dir, QStringLiteral("duży.png"), 70000);
    doc.SetZalaczniki(big);
    QString copy;
    {
        // The inner block ends the window's life; the copy's path is saved before that, as the
        // window's map goes with it.
        TeZalaczniki w;
        w.UstawObiekt(&doc);
        w.Zbuduj();
        ASSERT_EQ(w.Kopie().size(), 1);
        copy = w.Kopie().value(big);
        EXPECT_TRUE(QFileInfo(copy).isFile());
        EXPECT_TRUE(QFileInfo(w.PlikStrony()).isFile());
    }
    EXPECT_FALSE(QFileInfo(copy).exists());
    EXPECT_TRUE(QFileInfo(big).isFile()) << "the attached file itself stays";
}

// -1 stands for no such property or no object, and differs from 0, an empty list. The window is
// then not shown and Pokaz gives false.
TEST(ZalacznikiBezWlasciwosci, AnObjectWithoutThePropertyHasNone)
{
    TwoxGenericItem plain(0, nullptr);
    EXPECT_EQ(IleZalacznikow(&plain), -1);
    EXPECT_EQ(IleZalacznikow(nullptr), -1);
    EXPECT_FALSE(TeZalaczniki::Pokaz(&plain));
}
