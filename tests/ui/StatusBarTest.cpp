#include "ui/woxStatusBar.h"

#include "core/woxTypes.h"
#include "ui/woxColor.h"
#include "ui/woxForm.h"

#include <QFontMetrics>
#include <QFontMetricsF>
#include <QImage>
#include <QPalette>
#include <QPushButton>
#include <gtest/gtest.h>

#include <cmath>

TEST(StatusBar, ColumnTextCreatesMissingColumns)
{
    TwoxStatusBar bar;
    bar.SetColumnText(3, QStringLiteral("gotowe"));
    EXPECT_EQ(bar.Status(), (QStringList{QString(), QString(), QString(), QStringLiteral("gotowe")}));
    EXPECT_EQ(bar.GetText(), QStringLiteral("\n\n\ngotowe"));
    bar.SetColumnText(-1, QStringLiteral("x"));
    EXPECT_EQ(bar.Status().size(), 4);
    // beyond the first twelve a column must exist already
    EXPECT_THROW(bar.SetColumnText(12, QStringLiteral("x")), Exception);
    bar.SetText(QStringLiteral("a\nb"));
    EXPECT_EQ(bar.Status(), (QStringList{QStringLiteral("a"), QStringLiteral("b")}));
}

TEST(StatusBar, CaptionWritesTheStretchingColumnOnly)
{
    TwoxStatusBar bar;
    bar.SetText(QStringLiteral("a\nb\nc"));
    bar.SetCaption(QStringLiteral("nowy"));
    EXPECT_EQ(bar.GetText(), QStringLiteral("a\nb\nc"));
    bar.SetMaxCol(1);
    bar.SetCaption(QStringLiteral("nowy"));
    EXPECT_EQ(bar.GetText(), QStringLiteral("a\nnowy\nc"));
}

TEST(StatusBar, StretchingColumnTakesTheFreeWidth)
{
    TwoxStatusBar bar;
    bar.resize(600, 24);
    auto* button = new QPushButton(&bar);
    button->resize(50, 24);
    SetAlign(button, alLeft);
    bar.SetText(QStringLiteral("Firma\nWczytywanie\n12:30"));
    const QFontMetricsF fm(bar.font());
    const int ib = bar.InnerBorder(), gap = bar.Gap();
    const int w0 = int(std::ceil(fm.horizontalAdvance(QStringLiteral("Firma")))) + 2 * ib;
    const int w2 = int(std::ceil(fm.horizontalAdvance(QStringLiteral("12:30")))) + 2 * ib;

    // without a stretching column every column is as wide as its text, all right-aligned
    EXPECT_EQ(bar.ColumnRect(0).width(), w0);
    EXPECT_EQ(bar.ColumnRect(0).left(), 50);
    EXPECT_EQ(bar.ColumnAlignment(0), Qt::AlignRight);

    bar.SetMaxCol(1);
    EXPECT_EQ(bar.ColumnRect(1).width(), 600 - 50 - w0 - w2 - 2 * gap);
    EXPECT_EQ(bar.ColumnRect(1).left(), 50 + w0 + gap);
    EXPECT_EQ(bar.ColumnRect(2).right(), 599);
    EXPECT_EQ(bar.ColumnAlignment(0), Qt::AlignLeft);
    EXPECT_EQ(bar.ColumnAlignment(2), Qt::AlignRight);
    bar.SetMaxCenter(true);
    EXPECT_EQ(bar.ColumnAlignment(1), Qt::AlignHCenter);

    // a stretching column that does not exist is dropped at the next measuring
    bar.SetMaxCol(5);
    bar.MeasureColumns();
    EXPECT_EQ(bar.MaxCol(), -1);
    bar.grab();   // paints without failing
}

namespace {

// Counts the pixels of a colour inside a rectangle of a painted bar.
int statusPixels(const QImage& img, const QRect& r, QRgb colour)
{
    int n = 0;
    for (int y = r.top(); y <= r.bottom(); ++y)
        for (int x = r.left(); x <= r.right(); ++x)
            if ((img.pixel(x, y) & 0xFFFFFF) == (colour & 0xFFFFFF))
                ++n;
    return n;
}

} // namespace

// Only the gap lines take the line colour: every column's text stays in the text colour.
TEST(StatusBar, TextsAfterAGapLineKeepTheTextColour)
{
    TwoxStatusBar bar;
    bar.resize(700, 24);
    bar.SetGapLine(true);
    bar.SetLineColor(RGBToColor(0xFF, 0, 0));
    QPalette pal = bar.palette();
    pal.setColor(bar.foregroundRole(), QColor(0, 0, 255));
    bar.setPalette(pal);
    bar.SetText(QStringLiteral("Dzień dobry\nFirma\nWWWWW\nMMMMM"));
    bar.SetMaxCol(1);
    const QImage img = bar.grab().toImage();
    for (int i : {0, 2, 3}) {
        const QRect r = bar.ColumnRect(i).adjusted(bar.InnerBorder(), bar.InnerBorder(), -bar.InnerBorder(),
                                                   -bar.InnerBorder());
        SCOPED_TRACE(i);
        EXPECT_EQ(statusPixels(img, r, qRgb(255, 0, 0)), 0);
        EXPECT_GT(statusPixels(img, r, qRgb(0, 0, 255)), 0);
    }
}

// A column is as wide as its text: none of these is cut with an ellipsis.
TEST(StatusBar, ColumnsFitTheirWholeText)
{
    TwoxStatusBar bar;
    bar.resize(1400, 24);
    const QStringList texts{QStringLiteral("piątek, 18 grudnia 2026"), QStringLiteral("Firma Handlowa „Łąka” sp. z o.o."),
                            QStringLiteral("12:30:45"), QStringLiteral("Pamięć: 123,4 MB"),
                            QStringLiteral("iiiiiiiiiiiiiiiiiiil"), QStringLiteral("źdźbło ćma żółw")};
    bar.SetText(texts.join(QLatin1Char('\n')));
    const QFontMetricsF fm(bar.font());
    for (int i = 0; i < texts.size(); ++i) {
        SCOPED_TRACE(texts[i].toStdString());
        const int inner = bar.ColumnRect(i).width() - 2 * bar.InnerBorder();
        EXPECT_GE(double(inner), fm.horizontalAdvance(texts[i]));
        EXPECT_EQ(QFontMetrics(bar.font()).elidedText(texts[i], Qt::ElideRight, inner), texts[i]);
    }
}

// Without a stretching column every column is after it, so each one has its line on the left
// (the first one's falls before the bar's own left edge).
TEST(StatusBar, GapLinesWithoutAStretchingColumn)
{
    TwoxStatusBar bar;
    bar.resize(500, 24);
    bar.SetGapLine(true);
    bar.SetLineColor(RGBToColor(0xFF, 0, 0));
    bar.SetText(QStringLiteral("a\nb\nc"));
    ASSERT_EQ(bar.MaxCol(), -1);
    const QImage img = bar.grab().toImage();
    for (int i = 1; i < 3; ++i) {
        const int x = bar.ColumnRect(i).left() - bar.Gap() / 2;
        SCOPED_TRACE(i);
        EXPECT_GT(statusPixels(img, QRect(x, 0, 1, 24), qRgb(255, 0, 0)), 0);
    }
}
