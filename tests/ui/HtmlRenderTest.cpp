#include "ui/woxHtml.h"

#include <QFontMetrics>
#include <QImage>
#include <QLabel>
#include <QPainter>
#include <gtest/gtest.h>

namespace {

// A white canvas with one fixed font, so widths are repeatable.
struct Canvas {
    QImage image{400, 200, QImage::Format_ARGB32};
    QPainter painter;
    QFont font{QStringLiteral("DejaVu Sans")};
    Canvas()
    {
        image.fill(Qt::white);
        painter.begin(&image);
        font.setPixelSize(13);
        painter.setFont(font);
        painter.setPen(Qt::black);
    }
    int gh() const { return QFontMetrics(font).height(); }
    int advance(const QString& s, bool bold = false) const
    {
        QFont f = font;
        f.setBold(bold);
        return QFontMetrics(f).horizontalAdvance(s);
    }
    QPoint measure(const QString& html, int width = 380)
    {
        QPoint size;
        HtmlTextSize(painter, html, QRect(0, 0, width, 200), size);
        return size;
    }
    void draw(const QString& html, int width = 380)
    {
        HtmlDrawAt(painter, html, QRect(0, 0, width, 200), -100, -100);
    }
    // Counts pixels in a column range that match a test.
    template <typename Test> int count(int x0, int x1, Test test) const
    {
        int n = 0;
        for (int y = 0; y < image.height(); ++y)
            for (int x = std::max(0, x0); x < std::min(image.width(), x1); ++x)
                if (test(QColor(image.pixel(x, y))))
                    ++n;
        return n;
    }
    int leftmostInk() const
    {
        for (int x = 0; x < image.width(); ++x)
            for (int y = 0; y < image.height(); ++y)
                if (QColor(image.pixel(x, y)).lightness() < 200)
                    return x;
        return -1;
    }
};

bool isReddish(const QColor& c) { return c.red() > 150 && c.green() < 100 && c.blue() < 100; }
bool isInk(const QColor& c) { return c.lightness() < 200; }

} // namespace

TEST(HtmlEntities, DecodeLeftToRightOnce)
{
    struct Case {
        const char* word;
        const char* shown;
    } cases[] = {
        {"&lt;b&gt;", "<b>"},
        {"&gt;&lt;", "><"},          // the entity before a decoded one is decoded too
        {"&amp;lt;", "&lt;"},        // a decoded "&" does not start a new entity
        {"&QUOT;x&Amp;", "\"x&"},    // case does not matter
        {"a&b", "a&b"},
        {"&unknown;", "&unknown;"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(HtmlDecodeWordEntities(QString::fromUtf8(c.word)), QString::fromUtf8(c.shown)) << c.word;
}

TEST(HtmlColours, NamesAndHexValues)
{
    EXPECT_EQ(HtmlColorValue(QStringLiteral("clRed")), RGBToColor(255, 0, 0));
    EXPECT_EQ(HtmlColorValue(QStringLiteral("clnavy")), RGBToColor(0, 0, 128));
    EXPECT_EQ(HtmlColorValue(QStringLiteral("clBtnFace")), 0xFF00000Fu);
    EXPECT_EQ(HtmlColorValue(QStringLiteral("clNoSuchName")), RGBToColor(0, 0, 0));
    EXPECT_EQ(HtmlColorValue(QStringLiteral("#1A2b3C")), RGBToColor(0x1A, 0x2B, 0x3C));
    EXPECT_EQ(HtmlColorValue(QStringLiteral("red")), clNone);
    EXPECT_EQ(HtmlColorValue(QString()), clNone);
}

TEST(HtmlRender, MeasuresWordsLinesAndTheCasesOfTheMarkup)
{
    Canvas c;
    const int gh = c.gh();
    // entities show as their characters
    EXPECT_EQ(c.measure(QStringLiteral("a &lt;b&gt; c")).x(),
              c.advance(QStringLiteral("a ")) + c.advance(QStringLiteral("<b> ")) + c.advance(QStringLiteral("c")));
    EXPECT_EQ(c.measure(QStringLiteral("&gt;&lt;")).x(), c.advance(QStringLiteral("><")));
    // an unterminated tag ends the text
    EXPECT_EQ(c.measure(QStringLiteral("abc <unclosed")), QPoint(c.advance(QStringLiteral("abc")), gh));
    // a custom tag shows as text
    EXPECT_EQ(c.measure(QStringLiteral("<#pole>")).x(), c.advance(QStringLiteral("#pole")));
    // unknown tags vanish
    EXPECT_EQ(c.measure(QStringLiteral("a<zzz>b")).x(), c.advance(QStringLiteral("ab")));
    // BR and HR end lines; the closing H tag does nothing
    EXPECT_EQ(c.measure(QStringLiteral("a<br>b")).y(), 2 * gh);
    EXPECT_EQ(c.measure(QStringLiteral("x<h1>Title</h1>")).y(), 2 * gh);
    // two list items give two lines, each indented by the depth
    const QPoint list = c.measure(QStringLiteral("<UL><LI>one<LI>two</UL>"));
    EXPECT_EQ(list.y(), 2 * gh);
    EXPECT_EQ(list.x(), 12 + c.advance(QStringLiteral("one")));
    // words wrap at the width; the trailing blank does not count
    const int w = c.advance(QStringLiteral("alpha ")) + c.advance(QStringLiteral("beta"));
    EXPECT_EQ(c.measure(QStringLiteral("alpha beta gamma"), w + 3), QPoint(w, 2 * gh));
    // a word wider than the rectangle stays where it comes up
    EXPECT_EQ(c.measure(QStringLiteral("Konstantynopolitańczykowianeczka"), 40).y(), gh);
    EXPECT_EQ(c.measure(QStringLiteral("ab Konstantynopolitańczykowianeczka"), 40).y(), gh);
    // an empty text is one line high
    QPoint size;
    HtmlTextHeight(c.painter, QString(), QRect(0, 0, 100, 100), size);
    EXPECT_EQ(size, QPoint(2, gh));
}

TEST(HtmlRender, BoldRunIsWiderThanPlainText)
{
    Canvas c;
    const QString word = QStringLiteral("Faktura sprzedaży");
    const int plain = c.measure(word).x();
    const int bold = c.measure(QStringLiteral("<b>") + word + QStringLiteral("</b>")).x();
    // words are measured one by one, each with its trailing blank
    EXPECT_EQ(plain, c.advance(QStringLiteral("Faktura ")) + c.advance(QStringLiteral("sprzedaży")));
    EXPECT_EQ(bold, c.advance(QStringLiteral("Faktura "), true) + c.advance(QStringLiteral("sprzedaży"), true));
    EXPECT_GT(bold, plain);
}

TEST(HtmlRender, ColoursStartAndEndWhereTheTagsSay)
{
    {
        Canvas c;
        c.draw(QStringLiteral("<b>bold</b> <font color=\"clred\">red</font> back"));
        const int redStart = c.advance(QStringLiteral("bold "), true);
        const int redEnd = redStart + c.advance(QStringLiteral("red "));
        EXPECT_EQ(c.count(0, redStart, isReddish), 0);
        EXPECT_GT(c.count(redStart, redEnd, isReddish), 5);
        EXPECT_EQ(c.count(redEnd, 400, isReddish), 0);
        EXPECT_GT(c.count(redEnd, 400, isInk), 5);
    }
    {
        Canvas c;   // a value without quotes leaves the colour alone
        c.draw(QStringLiteral("<font color=red>x</font>"));
        EXPECT_EQ(c.count(0, 400, isReddish), 0);
        EXPECT_GT(c.count(0, 400, isInk), 0);
    }
    {
        Canvas c;   // closing a link inside a font returns to the base colour
        c.draw(QStringLiteral("<font color=\"clred\">a <a href=\"x\">link</a> b</font>"));
        const int bStart = c.advance(QStringLiteral("a link "));
        EXPECT_GT(c.count(0, bStart - 3, isReddish), 0);
        EXPECT_EQ(c.count(bStart, 400, isReddish), 0);
        EXPECT_GT(c.count(bStart, 400, isInk), 0);
    }
}

TEST(HtmlRender, ParagraphAlignmentCarriesToLaterLines)
{
    Canvas c;
    c.draw(QStringLiteral("<p align=\"alRight\">r<br>s"), 300);
    const int left = c.leftmostInk();
    EXPECT_GT(left, 300 - c.advance(QStringLiteral("s")) - 4);
}

TEST(HtmlRender, ShorthandImagesComeFromTheGlyphLookup)
{
    QStringList asked;
    SetHtmlBitmapLookup([&](const QString& name) {
        asked << name;
        QPixmap p(20, 10);
        p.fill(Qt::blue);
        return p;
    });
    Canvas c;
    const QPoint size = c.measure(QStringLiteral("<yes>a"));
    EXPECT_EQ(size.x(), 20 + c.advance(QStringLiteral("a")));
    c.measure(QStringLiteral("<NO>"));
    c.measure(QStringLiteral("<img src=\"file://x\">"));
    EXPECT_EQ(asked, (QStringList{QStringLiteral("grid_OK_Yes"), QStringLiteral("grid_OK_No")}));
    SetHtmlBitmapLookup(nullptr);
}

TEST(HtmlRender, BarcodeTagIsDrawnInItsLineByTheInstalledDrawer)
{
    // the drawer measures without a canvas and draws with one; a bar code of 3 × 40 per character
    QStringList gdzie;
    SetHtmlBarcodeDrawer([&gdzie](QPainter* canvas, const QPoint& at, const QString& text) {
        const QSize size(int(text.size()) * 3, 40);
        if (canvas) {
            gdzie << QStringLiteral("%1@%2,%3").arg(text).arg(at.x()).arg(at.y());
            canvas->fillRect(QRect(at, size), Qt::black);
        }
        return size;
    });
    Canvas c;
    const QPoint size = c.measure(QStringLiteral("a<EAN128=\"0123456789\">b"));
    EXPECT_EQ(size.x(), c.advance(QStringLiteral("a")) + 30 + c.advance(QStringLiteral("b")));
    EXPECT_GE(size.y(), 40);
    c.draw(QStringLiteral("a<EAN128=\"0123456789\">b"));
    ASSERT_EQ(gdzie.size(), 1);
    EXPECT_TRUE(gdzie.first().startsWith(QStringLiteral("0123456789@"))) << gdzie.first().toStdString();
    // the bars sit right of the "a", in the drawer's width
    const int a = c.advance(QStringLiteral("a"));
    EXPECT_GT(c.count(a + 2, a + 28, isInk), 20 * 30);
    // a second line starts below the barcode's height
    EXPECT_GE(c.measure(QStringLiteral("<EAN128=\"1\"><br>x")).y(), 40 + c.gh());
    SetHtmlBarcodeDrawer(nullptr);
    EXPECT_EQ(c.measure(QStringLiteral("<EAN128=\"0123456789\">")).x(), 0);
}

TEST(HtmlRender, BarcodeTextQuotedOrBare)
{
    const struct {
        const char* tag;
        const char* text;
    } przypadki[] = {
        {"<EAN128=\"30 12\">", "30 12"}, {"<EAN128=42>", "42"}, {"<EAN128=\"bez końca>", ""}, {"<EAN128>", ""},
    };
    for (const auto& p : przypadki)
        EXPECT_EQ(HtmlBarcodeText(QString::fromUtf8(p.tag)), QString::fromUtf8(p.text)) << p.tag;
}

TEST(HtmlRender, PointOnALinkIsReported)
{
    Canvas c;
    int w = 0, h = 0;
    const int linkX = c.advance(QStringLiteral("see ")) + 3;
    EXPECT_TRUE(HtmlDraw(c.painter, QStringLiteral("see <a href=\"x\">here</a> now"), QRect(0, 0, 300, 100), linkX, c.gh() / 2, false, w, h));
    EXPECT_FALSE(HtmlDraw(c.painter, QStringLiteral("see <a href=\"x\">here</a> now"), QRect(0, 0, 300, 100), 2, c.gh() / 2, false, w, h));
}

TEST(HtmlPrintMode, MeasuresInThePrintersResolution)
{
    // A 600 dpi canvas, as a printer gives: the text must be laid out for that resolution.
    QImage page(2000, 400, QImage::Format_ARGB32);
    page.setDotsPerMeterX(23622);
    page.setDotsPerMeterY(23622);
    page.fill(Qt::white);
    QPainter painter(&page);
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setPointSize(10);
    painter.setFont(font);
    painter.setPen(Qt::black);

    THtmlDrawArgs print;
    print.MeasureOnly = true;
    print.PrintMode = true;
    HtmlDrawText(painter, QStringLiteral("Suma do zapłaty"), QRect(0, 0, 2000, 400), print);
    const QFontMetrics printer(font, &page);
    EXPECT_EQ(print.Height, printer.height());
    EXPECT_EQ(print.Width, printer.horizontalAdvance(QStringLiteral("Suma do zapłaty")));

    // Drawn in print mode, the text lands inside the measured box.
    THtmlDrawArgs draw;
    draw.PrintMode = true;
    draw.PointX = draw.PointY = -1;
    HtmlDrawText(painter, QStringLiteral("Suma"), QRect(0, 0, 2000, 400), draw);
    painter.end();
    int inkBottom = -1;
    for (int y = 0; y < page.height(); ++y)
        for (int x = 0; x < page.width(); ++x)
            if (QColor(page.pixel(x, y)).lightness() < 128)
                inkBottom = y;
    EXPECT_GT(inkBottom, QFontMetrics(font).height());
    EXPECT_LT(inkBottom, draw.Height);
}

// A plain Qt label given the program's glyph tag draws the glyph, not a missing-image box.
TEST(HtmlRender, QtLabelsDrawTheProgramsResourcePictures)
{
    SetHtmlBitmapLookup([](const QString& name) {
        QPixmap p(16, 16);
        p.fill(name.compare(QStringLiteral("B_UWAGA"), Qt::CaseInsensitive) == 0 ? Qt::red : Qt::transparent);
        return p;
    });
    QLabel label;
    label.setTextFormat(Qt::RichText);
    label.setText(QStringLiteral("<IMG src=\"res://B_UWAGA\"> uwaga"));
    label.adjustSize();
    const QImage obraz = label.grab().toImage();
    int czerwonych = 0;
    for (int y = 0; y < obraz.height(); ++y)
        for (int x = 0; x < obraz.width(); ++x)
            if (obraz.pixelColor(x, y) == QColor(Qt::red))
                ++czerwonych;
    EXPECT_GE(czerwonych, 16 * 16) << "the glyph is drawn whole";
    SetHtmlBitmapLookup(nullptr);
}
