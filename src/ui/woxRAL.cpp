/*
 * Lets the user pick one RAL colour from a modal grid, and recolours a chart from a menu of named
 * palettes. WybierzRAL runs the window and returns the entry left in Wybrany. The palettes sit in
 * one shared list, filled on first use, and the index in that list ties a menu entry to its
 * colours. A click on an entry goes through ItemClick to ZastosujPalete, which finds the ticked
 * action in the menu and hands the colours to the chart.
 */
#include "ui/woxRAL.h"

#include "core/woxHTML.h"
#include "core/woxKwoty.h"
#include "core/woxJoin.h"
#include "ui/woxClickableLabel.h"
#include "ui/woxPanel.h"
#include "ui/woxcolorbutton.h"

#include <QAction>
#include <QActionGroup>
#include <QHeaderView>
#include <QLabel>
#include <QMenu>
#include <QPainter>
#include <QPushButton>
#include <QTableWidget>
#include <QWidgetAction>

namespace {

// Entries fill the grid row by row: index 30 is row 2, column 2, and 2 * 14 + 2 leads back to 30.
constexpr int kRALColumns = 14;
// Offset of a palette's index in its action's data: palette 3 travels as 503, and ZastosujPalete
// subtracts it again.
constexpr int kPaletteTagBase = 500;

struct PaletteSource {
    const char* name;
    std::initializer_list<const char*> colours;
};

QVector<TPaleta>& paletteList()
{
    static QVector<TPaleta> list;
    return list;
}

// Menu entries paint their own name and swatches.
class PaletteItem : public QWidget {
public:
    PaletteItem(TPaletaObject* owner, QAction* action, int palette, QWidget* parent)
        : QWidget(parent), owner_(owner), action_(action), palette_(palette)
    {
        setMinimumSize(320, 20);
        setMouseTracking(true);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.fillRect(rect(), palette().color(QPalette::Window));
        owner_->DrawItem(p, rect(), palette_, action_->isChecked());
    }
    // A custom widget has to pass the click on itself; the action's triggered signal is what
    // reaches ItemClick.
    void mouseReleaseEvent(QMouseEvent*) override { action_->trigger(); }

private:
    TPaletaObject* owner_;
    QAction* action_;
    int palette_;
};

} // namespace

TRAL WybierzRAL(bool abortIfNone, int numer)
{
    TRAL result;
    PrzeliczKoloryRAL();
    {
        TeRAL window;
        window.NumerPoczatkowy = numer;
        if (window.exec() == QDialog::Accepted)
            result = window.Wybrany;
    }
    // An empty Hex means no choice, as after a cancelled window. The inner scope has already
    // destroyed the window when the exception leaves.
    if (result.Hex.isEmpty() && abortIfNone)
        throw EAbort();
    return result;
}

const QVector<TPaleta>& Palety()
{
    if (paletteList().isEmpty())
        ZbudujPalety();
    return paletteList();
}

void DodajPalete(const QString& nazwa, const QStringList& kolory)
{
    TPaleta p;
    p.Nazwa = nazwa;
    // Only "#RRGGBB" counts; an alpha pair after it ("#dd6e42ff") is ignored.
    for (const QString& k : kolory)
        p.Kolory << HtmlToColor(k.left(7));
    paletteList() << p;
}

void ZbudujPalety()
{
    static const PaletteSource sources[] = {
#include "ui/woxPaletyTable.inc"
    };
    // Clearing first lets a repeated call rebuild the list without duplicates; it also drops
    // palettes added through DodajPalete.
    paletteList().clear();
    for (const PaletteSource& s : sources) {
        QStringList colours;
        for (const char* c : s.colours)
            colours << QString::fromLatin1(c);
        DodajPalete(QString::fromUtf8(s.name), colours);
    }
}

// A menu that was given a parent is left to that parent; one already deleted reads as null through
// the QPointer.
TPaletaObject::~TPaletaObject()
{
    if (menu_ && !menu_->parent())
        delete menu_.data();
}

void TPaletaObject::SetLabel(QWidget* label)
{
    label_ = label;
    przypnijMenu();
}

void TPaletaObject::SetMenu(QMenu* menu)
{
    menu_ = menu;
    przypnijMenu();
}

// Both setters call this, so label and menu may come in either order; nothing is attached until
// both are there.
void TPaletaObject::przypnijMenu()
{
    if (!label_ || !menu_)
        return;
    if (auto* klikana = qobject_cast<T_woxLabel*>(label_.data())) {
        klikana->SetDropDownMenu(menu_);
        return;
    }
    label_->setContextMenuPolicy(Qt::CustomContextMenu);
    QObject::connect(label_, &QWidget::customContextMenuRequested, menu_, [m = menu_, l = label_](const QPoint& at) {
        if (m && l)
            m->popup(l->mapToGlobal(at));
    });
}

// Swatches run leftwards from the right edge, the first colour rightmost. In a rect from 0 with
// width 320, colour 0 covers x 303 to 319 and colour 1 covers 287 to 303. Drawing from the last
// colour down lets the lower index win the shared column.
void TPaletaObject::DrawItem(QPainter& canvas, const QRect& rect, int palette, bool checked)
{
    const TPaleta& p = Palety().at(palette);
    canvas.setPen(Qt::black);
    canvas.drawText(rect.left() + 4, rect.top() + 2 + canvas.fontMetrics().ascent(), p.Nazwa);
    const int right = rect.left() + rect.width();
    for (int k = p.Kolory.size() - 1; k >= 0; --k)
        canvas.fillRect(QRect(QPoint(right - 16 * k - 17, rect.top()), QPoint(right - 16 * k - 1, rect.bottom())),
                        ToQColor(p.Kolory.at(k)));
    if (checked) {
        canvas.setPen(Qt::black);
        canvas.setBrush(Qt::NoBrush);
        // A one-pixel pen draws the right and bottom edges just outside the given rect, hence the
        // shrinking.
        canvas.drawRect(rect.adjusted(0, 0, -1, -1));
    }
}

void TPaletaObject::ItemClick(QAction* item)
{
    if (!item)
        return;
    // ZastosujPalete takes its palette from the ticked action, so the tick must be set before it
    // runs.
    item->setChecked(true);
    // When the chart is already inside an update, the bracket belongs to the caller and must not
    // be closed here.
    if (chart_ && !chart_->IsUpdating()) {
        chart_->BeginUpdate();
        ZastosujPalete();
        chart_->EndUpdate();
    } else {
        ZastosujPalete();
    }
}

// Falls back to palette 0 without a menu or a ticked entry. The label gets its caption even when
// there is no chart.
void TPaletaObject::ZastosujPalete()
{
    const QVector<TPaleta>& all = Palety();
    int chosen = 0;
    if (menu_) {
        const QList<QAction*> actions = menu_->actions();
        for (int i = 0; i < actions.size(); ++i)
            if (actions[i]->isChecked()) {
                chosen = actions[i]->data().toInt() - kPaletteTagBase;
                break;
            }
    }
    const TPaleta& p = all.at(chosen);
    const QString napis = JoinValues(QStringLiteral(" "), {QStringLiteral("paleta kolorów:"), p.Nazwa});
    if (auto* klikana = qobject_cast<T_woxLabel*>(label_.data()))
        klikana->SetCaption(napis);
    else if (auto* l = qobject_cast<QLabel*>(label_.data()))
        l->setText(napis);
    // An empty palette would make the modulo below divide by zero.
    if (!chart_ || p.Kolory.isEmpty())
        return;
    // Colours repeat when the palette is shorter than n, and repeats count in the mean: reds 10
    // and 20 with n = 3 give (10 + 20 + 10) / 3, rounded to 13. The floor of 1 keeps the division
    // defined for an empty chart.
    const int n = std::max({chart_->NSeries(), chart_->NPoint(), 1});
    // The fore colour is the mean colour, taken channel by channel.
    qint64 red = 0, green = 0, blue = 0;
    for (int i = 1; i <= n; ++i) {
        const TColor c = p.Kolory.at((i - 1) % p.Kolory.size());
        chart_->SetSeriesColor(i, c);
        red += ColorRed(c);
        green += ColorGreen(c);
        blue += ColorBlue(c);
    }
    chart_->SetForeColor(RGBToColor(int(RoundHalfUp(double(red) / n)), int(RoundHalfUp(double(green) / n)),
                                    int(RoundHalfUp(double(blue) / n))));
}

// The returned object has no parent, so the caller must delete it. It keeps a plain pointer to the
// chart, which therefore has to outlive its use.
TPaletaObject* UtworzPaleteWykresu(TWoxPaletteChart* chart, QWidget* label)
{
    auto* object = new TPaletaObject;
    object->SetChart(chart);
    object->SetLabel(label);
    auto* menu = new QMenu;
    object->SetMenu(menu);
    auto* group = new QActionGroup(menu);
    group->setExclusive(true);
    const QVector<TPaleta>& all = Palety();
    for (int i = 0; i < all.size(); ++i) {
        auto* action = new QWidgetAction(menu);
        action->setText(all[i].Nazwa);
        action->setCheckable(true);
        action->setData(kPaletteTagBase + i);
        action->setDefaultWidget(new PaletteItem(object, action, i, menu));
        group->addAction(action);
        menu->addAction(action);
        // Ticking in code does not emit triggered, so the chart keeps its colours until a click or
        // a call to ZastosujPalete.
        if (i == 0)
            action->setChecked(true);
        QObject::connect(action, &QAction::triggered, object, [object, action] { object->ItemClick(action); });
    }
    return object;
}

TeRAL::TeRAL(QWidget* owner) : TwoxForm(owner)
{
    setWindowTitle(QStringLiteral("Paleta kolorów RAL"));
    resize(961, 617);
    auto* bottom = new TwoxPanel(this);
    bottom->resize(961, 51);
    SetAlign(bottom, alBottom);
    auto* area = new TwoxPanel(this);
    area->SetBorderWidth(16);
    SetAlign(area, alClient);
    dg = new QTableWidget((kRALCount + kRALColumns - 1) / kRALColumns, kRALColumns, area);
    dg->horizontalHeader()->hide();
    dg->verticalHeader()->hide();
    dg->setEditTriggers(QAbstractItemView::NoEditTriggers);
    SetAlign(dg, alClient);
    PrzeliczKoloryRAL();
    for (int i = 0; i < kRALCount; ++i) {
        auto* cell = new QTableWidgetItem;
        const TRAL& r = RALTable().at(i);
        // An entry without a six-digit Hex still takes its cell, uncoloured, so that cell and
        // index stay in step.
        if (r.Hex.size() == 6)
            cell->setBackground(ToQColor(r.Kolor));
        dg->setItem(i / kRALColumns, i % kRALColumns, cell);
    }
    lbRAL = new TwoxClickableLabel(bottom);
    lbRAL->setObjectName(QStringLiteral("lbRAL"));
    lbRAL->SetCaption(QStringLiteral("Wybierz kolor z palety"));
    lbRAL->SetDownLine(true);
    lbRAL->SetDownLineColor(5066061);
    lbRAL->SetDownColor(0);
    lbRAL->move(16, 15);
    lbRAL->adjustSize();
    bOK = new TwoxButton(bottom);
    bOK->setObjectName(QStringLiteral("bOK"));
    bOK->setText(QStringLiteral("Wybierz ten kolor"));
    bOK->SetColor(6017209);
    bOK->resize(193, 33);
    bOK->setDefault(true);
    connect(dg, &QTableWidget::cellClicked, this, [this] { dgClick(); });
    connect(dg, &QTableWidget::cellDoubleClicked, this, [this] { bOKClick(); });
    connect(bOK, &QPushButton::clicked, this, [this] { bOKClick(); });
    OnShow = [this](TwoxForm*) { FormShow(); };
}

void TeRAL::resizeEvent(QResizeEvent* event)
{
    TwoxForm::resizeEvent(event);
    FormResize();
}

void TeRAL::FormResize()
{
    if (!dg)
        return;
    // Rounding down and taking two pixels off keeps the columns inside the viewport: 929 / 14 - 2
    // = 64, and 14 * 64 = 896. The minimum of 4 applies in a very small window.
    const int w = dg->viewport()->width() / kRALColumns - 2;
    const int h = dg->viewport()->height() / dg->rowCount() - 2;
    for (int c = 0; c < kRALColumns; ++c)
        dg->setColumnWidth(c, std::max(4, w));
    for (int r = 0; r < dg->rowCount(); ++r)
        dg->setRowHeight(r, std::max(4, h));
    bOK->move((width() - bOK->width()) / 2, 9);
}

// An unknown or negative NumerPoczatkowy leaves the first cell current. Moving the current cell
// does not emit cellClicked, so Wybrany and the caption stay as they were.
void TeRAL::FormShow()
{
    // The first resize comes before the grid has its size: the cells are sized again here.
    FormResize();
    dg->setCurrentCell(0, 0);
    if (NumerPoczatkowy < 0)
        return;
    for (int i = 0; i < kRALCount; ++i)
        if (RALTable().at(i).Numer == NumerPoczatkowy) {
            dg->setCurrentCell(i / kRALColumns, i % kRALColumns);
            return;
        }
}

void TeRAL::dgClick()
{
    // The last row can have cells past the final entry, and without a current cell the index is -1
    // * 14 - 1 = -15; both end in the range check.
    const int index = dg->currentRow() * kRALColumns + dg->currentColumn();
    if (index < 0 || index >= kRALCount) {
        lbRAL->SetCaption(QStringLiteral("Wybierz kolor z palety"));
        lbRAL->adjustSize();
        return;
    }
    Wybrany = RALTable().at(index);
    lbRAL->SetCaption(JoinValues(QStringLiteral(" "), {Wybrany.NumerTekst, Wybrany.Nazwa.trimmed(), ColorToHtml(Wybrany.Kolor)}));
    // the line under the name takes the chosen colour
    lbRAL->SetDownLineColor(Wybrany.Kolor);
    lbRAL->adjustSize();   // the longest names are wider than the first caption
}

// Reads the current cell afresh, so a preselected colour can be confirmed without clicking it
// first. On a cell without an entry the window stays open.
void TeRAL::bOKClick()
{
    const int index = dg->currentRow() * kRALColumns + dg->currentColumn();
    if (index < 0 || index >= kRALCount)
        return;
    Wybrany = RALTable().at(index);
    accept();
}
