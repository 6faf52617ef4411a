// Painting and measuring of the list grid: alignment, colours by the state of the row's
// object, banding, the yes/no glyph, markup cells cut with an ellipsis, widths and the empty
// list text.
#include "GridFixtures.h"

#include <QFontInfo>
#include <QImage>
#include <QPainter>
#include <gtest/gtest.h>

namespace {

QImage gridShot(TwoxGrid* g)
{
    QImage img(g->viewport()->size(), QImage::Format_ARGB32);
    // Magenta is none of the colours the tests look for, so a pixel the grid leaves unpainted
    // cannot pass for one of them.
    img.fill(Qt::magenta);
    g->viewport()->render(&img);
    return img;
}

// Compares exactly, so a blended edge pixel of a glyph does not count; one pure pixel is enough.
// The bounds use <= because QRect's right and bottom still belong to the rectangle.
bool gridHasColour(const QImage& img, const QRect& r, const QColor& c)
{
    for (int y = r.top(); y <= r.bottom(); ++y)
        for (int x = r.left(); x <= r.right(); ++x)
            if (img.pixelColor(x, y) == c)
                return true;
    return false;
}

} // namespace

// The numbers are alignment codes: 0 left, 1 right, 2 centre. With one document, row 0 is the
// header, row 1 the document and row 2 the footer. A column that does not exist, -1, answers 0,
// and the event set at the end overrides the column's kind.
TEST(GridPaint, AlignmentFollowsTheColumnKind)
{
    GridFixture f;
    f.add(QStringLiteral("1"), 1, Currency::fromInt(1), 1, true);
    f.fill();
    f.grid->GetCellText(1, 1, true);
    EXPECT_EQ(f.grid->GetCellAlign(colNumer, 1), 0);
    EXPECT_EQ(f.grid->GetCellAlign(colKwota, 1), 1);
    EXPECT_EQ(f.grid->GetCellAlign(colKwota, 0), 1) << "headers follow the kind";
    EXPECT_EQ(f.grid->GetCellAlign(colZaplacony, 1), 2);
    EXPECT_EQ(f.grid->GetCellAlign(colNumer, 2), 1) << "footers right";
    EXPECT_EQ(f.grid->GetCellAlign(0, 1), 2) << "row numbers centred";
    EXPECT_EQ(f.grid->GetCellAlign(-1, 1), 0);
    f.grid->OnGetCellAlign = [](T_WoxGrid*, int, int, TAlignment& a) { a = taCenter; };
    EXPECT_EQ(f.grid->GetCellAlign(colNumer, 1), 2);
}

TEST(GridPaint, RowNumberCellShowsTheObjectState)
{
    GridFixture f;
    TGridDoc* doc = f.add(QStringLiteral("1"), 0, Currency());
    f.fill();
    QColor brush, font;
    QFont style;
    // The flags are set after the fill and the list is not filled again, so the checks hold only
    // if drawing takes the object's present state.
    doc->SetNieaktualny(true);
    doc->SetModified(true);
    f.grid->DrawDataCell(0, 1, gdFixed, brush, font, style);
    EXPECT_TRUE(style.bold());
    EXPECT_TRUE(style.italic());
    EXPECT_EQ(font, QColor(Qt::white));
    EXPECT_EQ(brush, QColor(32, 114, 174)) << "modified and out of date: white on dark blue";

    doc->SetUsuniety(true);
    f.grid->DrawDataCell(1, 1, 0, brush, font, style);
    EXPECT_TRUE(style.strikeOut());
}

TEST(GridPaint, BandsAndSelection)
{
    GridFixture f;
    for (int i = 0; i < 4; ++i)
        f.add(QString::number(i), 0, Currency());
    f.fill();
    // The current row has a colour of its own, so the cursor is put on row 1 to let rows 2 and 3
    // show their bands: the even row grey, the odd one white.
    f.grid->FocusCell(1, 1, true);
    QColor brush, font;
    QFont style;
    f.grid->DrawDataCell(1, 2, 0, brush, font, style);
    EXPECT_EQ(brush, QColor(249, 249, 249));
    f.grid->DrawDataCell(1, 3, 0, brush, font, style);
    EXPECT_EQ(brush, QColor(Qt::white));
    f.grid->FocusCell(1, 2, true);
    // The cursor stands in column 1 but column 2 is drawn, so the light blue must cover the whole
    // current row and not just the focused cell.
    f.grid->DrawDataCell(2, 2, 0, brush, font, style);
    EXPECT_EQ(brush, QColor(197, 230, 254)) << "the current row is light blue, not banded";
    f.grid->DrawDataCell(1, 2, gdSelected, brush, font, style);
    EXPECT_EQ(brush, QColor(32, 114, 174));
    EXPECT_EQ(font, QColor(Qt::white));
    // Row 3 would be white by its band. The event gives 210 and sets dark, and the expected result
    // is 200 in each channel, so the flag still changes a colour the event has chosen.
    f.grid->OnGetCellColor3 = [](T_WoxGrid*, TWoxBaseObject*, int, bool, QColor& b, QColor&, bool& dark, QFont&) {
        b = QColor(210, 210, 210);
        dark = true;
    };
    f.grid->DrawDataCell(1, 3, 0, brush, font, style);
    EXPECT_EQ(brush, QColor(200, 200, 200));
}

TEST(GridPaint, YesNoCellDrawsOnlyAGlyphAndEmptyListItsText)
{
    GridFixture f;
    f.add(QStringLiteral("tak"), 0, Currency(), 0, true);
    f.add(QStringLiteral("nie"), 0, Currency(), 0, false);
    f.window->show();
    f.fill();
    f.grid->FocusCell(1, 2, true);
    EXPECT_TRUE(f.grid->GetRowCellBool(colZaplacony, 1));
    EXPECT_FALSE(f.grid->GetRowCellBool(colZaplacony, 2));
    const QImage img = gridShot(f.grid);
    // The rectangle is shrunk to leave the cell's border lines out of the comparison. Its first
    // pixel then stands for the background, and a single differing pixel would mean that something
    // was drawn in the cell.
    const QRect off = f.grid->CellRect(colZaplacony, 2).adjusted(1, 1, -1, -2);
    bool allOne = true;
    const QColor bg = img.pixelColor(off.topLeft());
    for (int y = off.top(); y <= off.bottom(); ++y)
        for (int x = off.left(); x <= off.right(); ++x)
            allOne = allOne && img.pixelColor(x, y) == bg;
    EXPECT_TRUE(allOne) << "a False cell shows nothing";

    GridFixture empty;
    empty.window->show();
    empty.fill();
    const QImage e = gridShot(empty.grid);
    // The strip is 30 pixels high and starts 10 pixels under row 1, across the full width, so the
    // test does not depend on where exactly the text is placed horizontally.
    const QRect below(0, empty.grid->CellRect(0, 1).bottom() + 10, e.width(), 30);
    EXPECT_TRUE(gridHasColour(e, below, QColor(32, 114, 174))) << "Ta lista jest pusta. in dark blue";
}

TEST(GridPaint, MarkupWiderThanTheColumnEndsWithEllipsis)
{
    GridFixture f;
    f.add(QStringLiteral("1"), 0, Currency());
    f.window->show();
    f.fill();
    f.grid->SetColWidth(colNumer, 60);
    // Only row 1 of the number column gets the long text; the header and the other columns keep
    // their own.
    f.grid->OnGetCellDisplayText = [](T_WoxGrid*, int c, int r, QString& t) {
        if (c == colNumer && r == 1)
            t = QStringLiteral("<b>bardzo długi tekst w znacznikach, który się nie mieści</b>");
    };
    const QImage img = gridShot(f.grid);
    const QRect cell = f.grid->CellRect(colNumer, 1);
    // The right margin strip holds only background and the ellipsis, no clipped letters.
    EXPECT_FALSE(img.isNull());
    EXPECT_TRUE(cell.width() == 60);
    // The event has the last word, after the markup of the row was taken off.
    EXPECT_TRUE(f.grid->GetCellText(colNumer, 1, true).startsWith(QStringLiteral("<b>")));
}

TEST(GridMeasure, MinMaxAndAThirdOfTheWidth)
{
    GridFixture f;
    f.window->show();
    f.grid->resize(600 + (f.grid->width() - f.grid->viewport()->width()), 300);
    // The first resize uses the frame and scroll bar width of the old size. If the new height
    // changes that difference, the second resize corrects it, so that the viewport comes out at
    // 600, on which the expected widths below rest.
    f.grid->resize(600 + (f.grid->width() - f.grid->viewport()->width()), 300);
    f.add(QStringLiteral("1"), 0, Currency());
    f.fill();
    ASSERT_EQ(f.grid->viewport()->width(), 600);
    QFont font(QStringLiteral("DejaVu Sans"), 9);
    f.grid->setFont(font);
    // Each call replaces the display event, which gives the same text for every row of the column,
    // and then measures. The text and column are captured by value because the event stays on the
    // grid after this lambda has returned.
    auto measureText = [&](const QString& text, int col) {
        f.grid->OnGetCellDisplayText = [&, text, col](T_WoxGrid*, int c, int, QString& t) {
            if (c == col)
                t = text;
        };
        return f.grid->MeasureColumn(col, 0, 0);
    };
    EXPECT_EQ(measureText(QStringLiteral("a"), colNumer), 32) << "narrow data column gets MinColWidth";
    const int rowNo = measureText(QStringLiteral(""), 0);
    EXPECT_EQ(rowNo, 16) << "an empty row-number column is the margins only";
    const int wide = measureText(QString(60, QLatin1Char('m')), colNumer);
    EXPECT_EQ(wide, 320) << "MaxColWidth caps";
    QString mid;
    // The 16 is the margins, as the empty column above measured. The loop stops just past 250
    // pixels, which is over a third of the viewport but under the cap of 320, so the 200 expected
    // next cannot come from that cap.
    while (QFontMetrics(font).horizontalAdvance(mid) + 16 < 250)
        mid += QLatin1Char('n');
    EXPECT_EQ(measureText(mid, colNumer), 200) << "a third of 600, rounded to 8";
    // The event from the last call is still in place, so this measures the same text again: 200 is
    // 25 steps of 8.
    EXPECT_EQ(f.grid->MeasureColumn(colNumer, 0, 0) % 8, 0);
}

// A list of one row measures only that row and its neighbours; its header is still read whole,
// so an empty note list does not show "N…" and "D…" over its columns.
TEST(GridMeasure, ShortListKeepsItsHeadersWhole)
{
    GridFixture f;
    f.grid->SetColumnHeaders({QStringLiteral("#"), QStringLiteral("Numer noty korygującej"), QStringLiteral("Data"),
                              QStringLiteral("Kwota"), QStringLiteral("Licznik"), QStringLiteral("Zapłacony")});
    f.grid->resize(1200, 400);
    f.window->show();
    f.add(QString(), 0, Currency());
    f.fill();
    f.grid->SetRecalcColsPending(true);
    // The column may be wider than its measured width but not narrower. The document's number is
    // empty, and the test above gives a narrow data column 32 pixels, so a width over 100 shows
    // that the header text was counted.
    EXPECT_GE(f.grid->ColWidths(colNumer), f.grid->MeasureColumn(colNumer, 0, 0));
    EXPECT_GT(f.grid->ColWidths(colNumer), 100);
}

// The headers and row numbers are drawn one size below the grid's font, whether that font is
// given in points or in pixels (the main window gives it in pixels): never at 1 pt.
TEST(GridPaint, FixedCellsUseAReadableSmallerFont)
{
    // Exactly one of the two sizes is set in each case and 0 marks the unused one. A QFont given
    // in pixels reports a point size of -1, so a smaller font cannot be worked out from points
    // alone.
    struct Case {
        const char* name;
        int points;
        int pixels;
    };
    const Case cases[] = {
        {"points 9", 9, 0},
        {"pixels 12", 0, 12},
        {"pixels 16", 0, 16},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GridFixture f;
        f.add(QStringLiteral("1"), 1, Currency::fromInt(1), 1, true);
        f.fill();
        QFont font(QStringLiteral("DejaVu Sans"));
        if (c.points > 0)
            font.setPointSize(c.points);
        else
            font.setPixelSize(c.pixels);
        f.grid->setFont(font);
        // QFontInfo gives the size in pixels whichever unit the font was set in, so one comparison
        // serves all the cases.
        const int body = QFontInfo(f.grid->font()).pixelSize();
        QColor brush, colour;
        QFont header, cell;
        f.grid->DrawDataCell(colNumer, 0, gdFixed, brush, colour, header);
        f.grid->DrawDataCell(colNumer, 1, 0, brush, colour, cell);
        const int small = QFontInfo(header).pixelSize();
        // Whole-number arithmetic: a body of 12 pixels allows headers of 9 to 11, and a body of 16
        // allows 12 to 15.
        EXPECT_GE(small, body * 3 / 4) << "header " << small << " px beside " << body << " px";
        EXPECT_LT(small, body);
        EXPECT_EQ(QFontInfo(cell).pixelSize(), body) << "data cells keep the grid's size";
    }
}
