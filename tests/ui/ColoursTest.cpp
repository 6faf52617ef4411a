/*
 * Checks colour conversions, the separator's progress bar, the RAL picker and the chart palettes
 * by calling the widgets directly and reading their public state. The picker is driven by setting
 * the grid's current cell and then calling its click handler, which updates the name label. The
 * palette tests hand UtworzPaleteWykresu a chart and a label, pick a palette through the menu, and
 * read back the slots, the mean colour and the label text. FakeChart stands in for the chart, so
 * no real one is drawn.
 */
#include "ui/woxClickableLabel.h"
#include "ui/woxColor.h"
#include "ui/woxRAL.h"
#include "ui/woxcolorbutton.h"
#include "ui/woxSeparator.h"

#include "core/woxTypes.h"

#include <QDialog>
#include <QLabel>
#include <QMenu>
#include <QTableWidget>
#include <gtest/gtest.h>

TEST(HousePalette, ConversionsBothWays)
{
    EXPECT_EQ(ColorToWoxColor(RGBToColor(0xF9, 0xF9, 0xF9)), cSzary_jasny_Velto);   // 3, not 5
    EXPECT_EQ(ColorToWoxColor(clBlack), cCzarny_Velto);
    // A colour outside the house palette maps to c_Nieznany instead of to the nearest entry.
    EXPECT_EQ(ColorToWoxColor(clBtnFace), c_Nieznany);
    // Numbers without a colour, here 0 and 32, give clNone.
    EXPECT_EQ(WoxColorToColor(0), clNone);
    EXPECT_EQ(WoxColorToColor(32), clNone);
    EXPECT_EQ(WoxColorToColor(cNiebieski_Kormano), RGBToColor(0x00, 0x70, 0xB4));
    // 6017209 is 0x5BD0B9, and the lowest byte is red, so the colour is red B9, green D0, blue 5B.
    EXPECT_EQ(WoxColorToColor(cZielony_jasny_Velto), 6017209);
}

TEST(Separator, TypeCursorAndProgress)
{
    TwoxSeparator sep;
    sep.resize(200, 8);
    sep.SetTyp(sepRight);
    EXPECT_EQ(sep.Typ(), sepRight);
    EXPECT_EQ(sep.cursor().shape(), Qt::SizeHorCursor);
    sep.SetTyp(sepTop);
    EXPECT_EQ(sep.Typ(), sepTop);
    EXPECT_EQ(sep.height(), 8);
    sep.SetProgress(30);
    // 101 and -1 are dropped, not clamped: clamping the last call would leave 0 instead of 30.
    sep.SetProgress(101);
    sep.SetProgress(-1);
    EXPECT_EQ(sep.Progress(), 30);
    sep.resize(200, 8);
    // 30 percent of 200 is 60 pixels, so the remaining part starts at x 60 and is 140 wide.
    // Nothing has set the direction yet, so reversed is the default.
    EXPECT_EQ(sep.ProgressRect(), QRect(60, 0, 140, 8));   // reversed: the part still to do
    sep.SetProgressReverse(false);
    EXPECT_EQ(sep.ProgressRect(), QRect(0, 0, 60, 8));
}

// The picker names the chosen colour by its RAL entry, and the line under the name takes the
// chosen colour; "Wybierz ten kolor" is the program's confirming green.
TEST(RAL, PickerNamesTheChosenColourAndUnderlinesItInIt)
{
    TeRAL picker;
    // Set before show, so that the grid opens on the cell of this number, row 14 and column 10.
    picker.NumerPoczatkowy = 9010;
    picker.show();   // shown: the cells share out the whole grid
    EXPECT_EQ(picker.bOK->Color(), TColor(6017209));
    // The starting cell is already current, but the label keeps its neutral grey, 0x4D4D4D, until
    // dgClick runs.
    EXPECT_EQ(picker.lbRAL->DownLineColor(), TColor(5066061));
    EXPECT_EQ(picker.dg->currentRow(), 14);
    EXPECT_EQ(picker.dg->currentColumn(), 10);
    EXPECT_GT(picker.dg->viewport()->width(), 800);
    // The grid is 14 columns by 16 rows. With whole-number division a viewport 840 wide would give
    // 840 / 14 - 2 = 58 for a column.
    EXPECT_EQ(picker.dg->columnWidth(13), picker.dg->viewport()->width() / 14 - 2);
    EXPECT_EQ(picker.dg->rowHeight(15), picker.dg->viewport()->height() / 16 - 2);
    picker.dgClick();
    EXPECT_EQ(picker.lbRAL->Caption(), QStringLiteral("9010 Pure white #FFFFFF"));
    EXPECT_EQ(picker.lbRAL->DownLineColor(), TColor(0xFFFFFF));

    picker.dg->setCurrentCell(2, 8);   // the longest name shows whole
    picker.dgClick();
    EXPECT_EQ(picker.lbRAL->Caption(), QStringLiteral("2007 Luminous bright orange #FFA420"));
    // The caption writes the colour as red, green, blue, while TColor keeps red in the low byte,
    // so #FFA420 is 0x20A4FF here.
    EXPECT_EQ(picker.lbRAL->DownLineColor(), TColor(0x20A4FF));
    EXPECT_GE(picker.lbRAL->width(), picker.lbRAL->fontMetrics().horizontalAdvance(picker.lbRAL->Caption()));
    picker.dg->setCurrentCell(0, 0);
    picker.dgClick();
    EXPECT_EQ(picker.lbRAL->Caption(), QStringLiteral("1000 Green beige #CDBA88"));
    picker.bOKClick();
    EXPECT_EQ(picker.Wybrany.Nazwa.trimmed(), QStringLiteral("Green beige"));
    EXPECT_EQ(picker.result(), QDialog::Accepted);

    // Row 15, column 13 is the last cell of the grid and holds no colour, so the caption goes back
    // to the prompt.
    picker.dg->setCurrentCell(15, 13);   // past the last colour
    picker.dgClick();
    EXPECT_EQ(picker.lbRAL->Caption(), QStringLiteral("Wybierz kolor z palety"));
}

namespace {
// Records what a palette does to a chart. The slots are a map keyed by index, so its size counts
// distinct slots and colouring one twice does not raise it.
struct FakeChart : TWoxPaletteChart {
    int series = 0, points = 0;
    QMap<int, TColor> slots;
    TColor fore = 0;
    bool updating = false;
    int begins = 0;
    int NSeries() const override { return series; }
    int NPoint() const override { return points; }
    void SetSeriesColor(int index, TColor color) override { slots[index] = color; }
    void SetForeColor(TColor color) override { fore = color; }
    bool IsUpdating() const override { return updating; }
    void BeginUpdate() override { updating = true; ++begins; }
    void EndUpdate() override { updating = false; }
};
} // namespace

TEST(ChartPalettes, ApplyingFillsSlotsAndTheMeanColourPerChannel)
{
    // Stops the test here if the count differs, because the palettes are read by fixed index
    // below.
    ASSERT_EQ(Palety().size(), 36);
    EXPECT_EQ(Palety().at(18).Kolory.first(), RGBToColor(0xDD, 0x6E, 0x42));   // "#dd6e42ff"
    FakeChart chart;
    chart.series = 3;
    chart.points = 12;
    QLabel label;
    std::unique_ptr<TPaletaObject> palette(UtworzPaleteWykresu(&chart, &label));
    std::unique_ptr<QMenu> menu(palette->Menu());
    ASSERT_EQ(menu->actions().size(), 36);
    QAction* mocne = menu->actions().at(1);
    // Picks the second palette by handing its action straight to the handler, without going
    // through the menu's signal.
    palette->ItemClick(mocne);
    EXPECT_EQ(chart.begins, 1);
    EXPECT_EQ(label.text(), QStringLiteral("paleta kolorów: mocne"));
    const QVector<TColor>& colours = Palety().at(1).Kolory;
    // With 3 series and 12 points the larger number decides how many slots are filled.
    ASSERT_EQ(chart.slots.size(), 12);
    // Slots count from 1 and the five colours repeat, so slot 6 takes index 5 % 5 = 0, the first
    // colour again.
    for (int i = 1; i <= 12; ++i)
        EXPECT_EQ(chart.slots[i], colours.at((i - 1) % 5)) << i;
    // The mean is taken over the filled slots, not over the palette: with 12 slots and 5 colours
    // the first two colours count three times and the others twice. Adding 0.5 before the cut to
    // int rounds to the nearest value.
    int r = 0, g = 0, b = 0;
    for (int i = 0; i < 12; ++i) {
        r += ColorRed(colours.at(i % 5));
        g += ColorGreen(colours.at(i % 5));
        b += ColorBlue(colours.at(i % 5));
    }
    EXPECT_EQ(chart.fore, RGBToColor(int(r / 12.0 + 0.5), int(g / 12.0 + 0.5), int(b / 12.0 + 0.5)));

    FakeChart empty;   // no series and no points: one slot, the first colour
    // The chosen palette outlives the change of chart, so ZastosujPalete needs no new click.
    palette->SetChart(&empty);
    palette->ZastosujPalete();
    EXPECT_EQ(empty.slots.size(), 1);
    EXPECT_EQ(empty.fore, colours.first());
}

// A clickable label opens the palette menu as its drop-down and shows the chosen palette.
TEST(ChartPalettes, AClickableLabelOpensTheMenuAndNamesThePalette)
{
    FakeChart chart;
    chart.series = 2;
    TwoxClickableLabel label;
    label.SetCaption(QStringLiteral("kolory wykresu"));
    std::unique_ptr<TPaletaObject> palette(UtworzPaleteWykresu(&chart, &label));
    EXPECT_EQ(label.DropDownMenu(), palette->Menu());
    EXPECT_EQ(label.Caption(), QStringLiteral("kolory wykresu")) << "the caption stays until a palette is applied";
    // Goes through the action's own signal, so this also proves that the menu is connected to the
    // palette.
    palette->Menu()->actions().at(2)->trigger();
    EXPECT_EQ(label.Caption(), QStringLiteral("paleta kolorów: ") + Palety().at(2).Nazwa);
    // Slot 2 takes the colour at index 1; the remainder keeps the index valid for a palette of a
    // single colour.
    EXPECT_EQ(chart.slots.value(2), Palety().at(2).Kolory.at(1 % Palety().at(2).Kolory.size()));
}
