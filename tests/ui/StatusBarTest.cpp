#include "ui/woxStatusBar.h"

#include "core/woxTypes.h"
#include "ui/woxForm.h"

#include <QFontMetrics>
#include <QPushButton>
#include <gtest/gtest.h>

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
    const QFontMetrics fm(bar.font());
    const int ib = bar.InnerBorder(), gap = bar.Gap();
    const int w0 = fm.horizontalAdvance(QStringLiteral("Firma")) + 2 * ib;
    const int w2 = fm.horizontalAdvance(QStringLiteral("12:30")) + 2 * ib;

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
