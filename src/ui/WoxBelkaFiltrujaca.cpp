#include "ui/WoxBelkaFiltrujaca.h"

#include "core/woxDaty.h"
#include "core/woxFilters.h"
#include "core/woxKalendarz.h"
#include "ui/woxGetOkres.h"
#include "ui/woxHandlers.h"
#include "ui/woxLabel.h"

#include <QActionGroup>
#include <QApplication>
#include <QMenu>
#include <QTimer>
#include <cmath>

namespace {

// The cursor shows the hourglass while a change is announced, also when a handler throws.
struct BelkaBusyCursor {
    BelkaBusyCursor() { QApplication::setOverrideCursor(Qt::WaitCursor); }
    ~BelkaBusyCursor() { QApplication::restoreOverrideCursor(); }
};

constexpr TwoxTypOkresu kBelkaMenuOrder[] = {tzWszystko, tzRok,     tzKwartal, tzMiesiac,
                                             tzDzien,    tzTydzien, tzInnaData};

QString belkaMenuCaption(TwoxTypOkresu kind)
{
    switch (kind) {
    case tzWszystko: return QStringLiteral("- wszystko");
    case tzInnaData: return QStringLiteral("- inna data...");
    default: return TWoxBelkaFiltrujaca::KindCaption(kind);
    }
}

} // namespace

TWoxBelkaFiltrujaca::TWoxBelkaFiltrujaca(QWidget* parent) : TwoxPanel(parent)
{
    SetBorderWidth(2);
    resize(242, 25);
    SetParentColor(true);
    const TDateTime today = Date();
    dataOd_ = StartOfYear(today);
    dataDo_ = EndOfYear(today);
}

TWoxBelkaFiltrujaca::~TWoxBelkaFiltrujaca()
{
    delete delay_;
    delay_ = nullptr;
}

TWoxLabel* TWoxBelkaFiltrujaca::makeLabel(TWoxGlyph glyph, int width, bool autoSize)
{
    auto* l = new TWoxLabel(this);
    // The bar lays its labels out itself: only the kind label takes the width of its caption.
    l->SetAutoSize(autoSize);
    // Quick clicks must step again, and an arrow keeps the state its refresh gave it.
    l->DisableOnClick = false;
    l->SetGlyph(glyph);
    l->resize(width, qMax(1, height() - 2 * BorderWidth()));
    l->show();
    return l;
}

TWoxLabel* TWoxBelkaFiltrujaca::KindLabel()
{
    if (!kindLabel_) {
        kindLabel_ = makeLabel(b_Kalendarz, 40, true);
        kindLabel_->SetDropDownMenu(Menu());
    }
    return kindLabel_;
}

TWoxLabel* TWoxBelkaFiltrujaca::PreviousArrow()
{
    if (!previousArrow_) {
        previousArrow_ = makeLabel(b_Play_Rewind, 27, false);
        previousArrow_->OnClick = [this](T_woxLabel*) { RunHandler([this] { Previous(); }); };
    }
    return previousArrow_;
}

TWoxLabel* TWoxBelkaFiltrujaca::NextArrow()
{
    if (!nextArrow_) {
        nextArrow_ = makeLabel(b_Play_FF, 27, false);
        nextArrow_->OnClick = [this](T_woxLabel*) { RunHandler([this] { Next(); }); };
    }
    return nextArrow_;
}

TWoxLabel* TWoxBelkaFiltrujaca::PeriodLabel()
{
    if (!periodLabel_) {
        periodLabel_ = makeLabel(b_None, 320, false);
        periodLabel_->SetDropDownMenu(Menu());
        periodLabel_->setContextMenuPolicy(Qt::CustomContextMenu);
        connect(periodLabel_, &QWidget::customContextMenuRequested, this,
                [this](const QPoint& p) { Menu()->popup(periodLabel_->mapToGlobal(p)); });
    }
    return periodLabel_;
}

QMenu* TWoxBelkaFiltrujaca::Menu()
{
    if (!menu_) {
        menu_ = new QMenu(this);
        connect(menu_, &QMenu::aboutToShow, this, [this] { RebuildMenu(); });
    }
    return menu_;
}

void TWoxBelkaFiltrujaca::Loaded()
{
    const TDateTime today = Date();
    if (AllowRok()) {
        SetTypOkresu(tzRok);
        dataOd_ = StartOfYear(today);
    } else if (AllowMiesiac()) {
        SetTypOkresu(tzMiesiac);
        dataOd_ = StartOfMonth(today);
    } else if (AllowTyDzien()) {
        SetTypOkresu(tzTydzien);
        dataOd_ = StartOfWeek(today);
    } else {
        if (AllowDzien())
            SetTypOkresu(tzDzien);
        dataOd_ = std::trunc(today);
    }
    caption_ = QStringLiteral(" ");
    loaded_ = true;
    Refresh();
}

void TWoxBelkaFiltrujaca::ensureLoaded()
{
    if (loaded_)
        return;
    // A period the owner set before showing the bar stays; otherwise the bar starts as loading
    // would start it, with the first allowed kind.
    if (!okresUstawiony_) {
        Loaded();
        return;
    }
    caption_ = QStringLiteral(" ");
    loaded_ = true;
    Refresh();
}

void TWoxBelkaFiltrujaca::showEvent(QShowEvent* event)
{
    TwoxPanel::showEvent(event);
    ensureLoaded();
}

TDateTime TWoxBelkaFiltrujaca::normalisedStart() const
{
    const TDateTime start = dataOd_ != 0 ? dataOd_ : std::trunc(Date());
    switch (typ_) {
    case tzRok: return StartOfYear(start);
    case tzKwartal: return StartOfQuarter(start);
    case tzMiesiac: return StartOfMonth(start);
    case tzTydzien: return StartOfWeek(start);
    case tzDzien:
    case tzInnaData: return start;
    case tzWszystko: return 0;
    }
    return start;
}

TDateTime TWoxBelkaFiltrujaca::GetDataOd()
{
    if (dataOd_ == 0 && typ_ != tzWszystko)
        SetDataOd(std::trunc(Date()));
    dataOd_ = normalisedStart();
    return dataOd_;
}

TDateTime TWoxBelkaFiltrujaca::GetDataDo()
{
    const TDateTime start = GetDataOd();
    switch (typ_) {
    case tzRok: dataDo_ = EndOfYear(start); break;
    case tzKwartal: dataDo_ = EndOfQuarter(start); break;
    case tzMiesiac: dataDo_ = EndOfMonth(start); break;
    case tzTydzien: dataDo_ = EndOfWeek(start); break;
    case tzDzien: dataDo_ = start; break;
    case tzInnaData: break;
    case tzWszystko: dataDo_ = 0; break;
    }
    return dataDo_;
}

void TWoxBelkaFiltrujaca::SetDataOd(TDateTime Value)
{
    okresUstawiony_ = true;
    dataOd_ = Value;
    AnnounceChange();
}

void TWoxBelkaFiltrujaca::SetDataDo(TDateTime Value)
{
    okresUstawiony_ = true;
    dataDo_ = Value;
    AnnounceChange();
}

bool TWoxBelkaFiltrujaca::WOkresie(TDateTime D)
{
    const TDateTime from = GetDataOd();
    return DateInRange(false, D, from, GetDataDo());
}

QString TWoxBelkaFiltrujaca::GetOkresTekst() const
{
    if (typ_ == tzWszystko)
        return QStringLiteral("wszystko");
    return PeriodText(true, dataOd_, dataDo_);
}

int TWoxBelkaFiltrujaca::GetRok()
{
    if (typ_ == tzTydzien || typ_ == tzDzien || typ_ == tzInnaData || typ_ == tzWszystko)
        SetTypOkresu(tzRok);
    return DateTimeToQDate(GetDataOd()).year();
}

int TWoxBelkaFiltrujaca::GetMiesiac()
{
    SetTypOkresu(tzMiesiac);
    return DateTimeToQDate(GetDataOd()).month();
}

QString TWoxBelkaFiltrujaca::KindCaption(TwoxTypOkresu Kind)
{
    switch (Kind) {
    case tzRok: return QStringLiteral("rok");
    case tzKwartal: return QStringLiteral("kwartał");
    case tzMiesiac: return QStringLiteral("miesiąc");
    case tzTydzien: return QStringLiteral("tydzień");
    case tzDzien: return QStringLiteral("dzień");
    case tzInnaData: return QStringLiteral("wybrane daty");
    case tzWszystko: return QStringLiteral("wszystko");
    }
    return {};
}

QString TWoxBelkaFiltrujaca::GetTypOkresuTekst() const { return KindCaption(typ_); }

void TWoxBelkaFiltrujaca::SetTypOkresu(TwoxTypOkresu Kind)
{
    okresUstawiony_ = true;
    if (dataOd_ == 0 && Kind != tzWszystko)
        dataOd_ = std::trunc(Date());
    if (Kind == typ_)
        return;
    switch (Kind) {
    case tzInnaData: {
        TOkresWybrany wynik;
        TeWOXGetOkres::Wybierz(false, wynik, dataOd_, dataDo_);
        if (wynik.Ok) {
            dataOd_ = wynik.DataOd;
            dataDo_ = wynik.DataDo;
        }
        break;
    }
    case tzWszystko: dataOd_ = dataDo_ = 0; break;
    default: PeriodOfKind(Kind, dataOd_, dataOd_, dataDo_); break;
    }
    typ_ = Kind;
    KindLabel()->SetCaption(GetTypOkresuTekst());
    AnnounceChange();
}

void TWoxBelkaFiltrujaca::UstawOkres(TDateTime Od, TDateTime Do)
{
    const TDateTime od = std::trunc(Od);
    const TDateTime do_ = std::trunc(Do);
    TwoxTypOkresu kind = tzInnaData;
    if (od == do_)
        kind = tzDzien;
    else if (od == StartOfWeek(od) && do_ == EndOfWeek(od))
        kind = tzTydzien;
    else if (od == StartOfMonth(od) && do_ == EndOfMonth(od))
        kind = tzMiesiac;
    else if (od == StartOfQuarter(od) && do_ == EndOfQuarter(od))
        kind = tzKwartal;
    else if (od == StartOfYear(od) && do_ == EndOfYear(od))
        kind = tzRok;
    okresUstawiony_ = true;
    typ_ = kind;
    dataOd_ = od;
    dataDo_ = do_;
    KindLabel()->SetCaption(GetTypOkresuTekst());
    AnnounceChange();
}

void TWoxBelkaFiltrujaca::UstawOkresBiezacy(int Months)
{
    const TDateTime today = std::trunc(Date());
    TwoxTypOkresu kind;
    if (Months < 0) {
        okresUstawiony_ = true;
        typ_ = tzInnaData;
        KindLabel()->SetCaption(GetTypOkresuTekst());
        SetDataOd(AddMonths(Months, today));
        SetDataDo(today);
        return;
    }
    switch (Months) {
    case 1: kind = tzMiesiac; break;
    case 3: kind = tzKwartal; break;
    case 12: kind = tzRok; break;
    default: return;
    }
    TDateTime from = 0, to = 0;
    PeriodOfKind(kind, today, from, to);
    SetTypOkresu(kind);
    SetDataOd(from);
    SetDataDo(to);
}

TDateTime TWoxBelkaFiltrujaca::GetDataMin() const
{
    const TDateTime earliest = EarliestFilterDate();
    return dataMin_ != 0 && dataMin_ > earliest ? dataMin_ : earliest;
}

TDateTime TWoxBelkaFiltrujaca::GetDataMax() const { return LatestFilterDate(); }

// An arrow is offered only when the step it would take stays inside the allowed dates.
bool TWoxBelkaFiltrujaca::NextAllowed()
{
    if (GetDataMax() <= GetDataDo())
        return false;
    TDateTime od = 0, do_ = 0;
    NeighbourPeriod(typ_, +1, GetDataOd(), GetDataDo(), od, do_);
    return od == 0 || do_ == 0 || do_ <= GetDataMax();
}

bool TWoxBelkaFiltrujaca::PreviousAllowed()
{
    if (GetDataMin() >= GetDataOd())
        return false;
    TDateTime od = 0, do_ = 0;
    NeighbourPeriod(typ_, -1, GetDataOd(), GetDataDo(), od, do_);
    return od == 0 || do_ == 0 || od >= GetDataMin();
}

int TWoxBelkaFiltrujaca::GetKodOkresu() const
{
    switch (typ_) {
    case tzRok: return 2;
    case tzKwartal: return 3;
    case tzMiesiac:
    case tzDzien: return 4;
    case tzWszystko: return 1;
    case tzTydzien: return 4;
    case tzInnaData: {
        // Chart buckets follow the length of the range in 30-day months.
        const int months = dataOd_ != 0 && dataDo_ > dataOd_ ? int(dataDo_ - dataOd_) / 30 : 0;
        return months > 12 ? 1 : months > 3 ? 2 : months <= 1 ? 4 : 3;
    }
    }
    return 4;
}

int TWoxBelkaFiltrujaca::GetNumerOkresu()
{
    const TDateTime from = GetDataOd();
    return CountBuckets(GetKodOkresu(), nullptr, from, GetDataDo(), 0);
}

int TWoxBelkaFiltrujaca::GetNumerDnia(TDateTime D)
{
    const TDateTime from = GetDataOd();
    int index = -1;
    CountBuckets(GetKodOkresu(), &index, from, GetDataDo(), D);
    return index;
}

void TWoxBelkaFiltrujaca::step(int delta)
{
    if (!loaded_)
        return;
    if (delta < 0 && (dataOd_ == 0 || dataDo_ == 0))
        return;
    const TDateTime from = GetDataOd(), to = GetDataDo();
    TDateTime newFrom = 0, newTo = 0;
    NeighbourPeriod(typ_, delta, from, to, newFrom, newTo);
    if (newFrom != 0 && newTo != 0 && newFrom >= GetDataMin() && newTo <= GetDataMax()) {
        dataOd_ = newFrom;
        dataDo_ = newTo;
        AnnounceChange();
    } else {
        Refresh();
    }
}

void TWoxBelkaFiltrujaca::Previous() { step(-1); }
void TWoxBelkaFiltrujaca::Next() { step(+1); }

void TWoxBelkaFiltrujaca::CurrentPeriod()
{
    if (!loaded_)
        return;
    const TDateTime today = std::trunc(Date());
    if (typ_ == tzInnaData) {
        // A chosen range keeps its length and starts today.
        const TDateTime length = dataOd_ != 0 && dataDo_ > dataOd_ ? dataDo_ - dataOd_ : 0;
        dataOd_ = today;
        dataDo_ = today + length;
    } else {
        PeriodOfKind(typ_, today, dataOd_, dataDo_);
    }
    AnnounceChange();
}

void TWoxBelkaFiltrujaca::Refresh()
{
    if (!loaded_)
        return;
    const bool next = NextAllowed();
    const bool previous = PreviousAllowed();
    const bool arrows = dataOd_ != 0 && dataDo_ != 0;
    PreviousArrow()->setVisible(arrows);
    NextArrow()->setVisible(arrows);
    NextArrow()->setEnabled(next);
    PreviousArrow()->setEnabled(previous);
    if (menuPrevious_)
        menuPrevious_->setEnabled(previous);
    if (menuNext_)
        menuNext_->setEnabled(next);
    KindLabel()->SetCaption(GetTypOkresuTekst());
    KindLabel()->setEnabled(true);
    PeriodLabel()->SetCaption(GetOkresTekst());

    // an auto-sized bar takes the width of its labels; a fixed one cuts the last label to fit
    const int total = naturalTotal();
    if (autoSize_ && total != width()) {
        updateGeometry();
        if (!parentWidget() || !parentWidget()->layout())
            resize(total, height());
    }
    const int top = BorderWidth(), h = qMax(1, height() - 2 * BorderWidth());
    int x = 0;
    for (TWoxLabel* l : {KindLabel(), PreviousArrow(), NextArrow(), PeriodLabel()}) {
        if (l->isHidden())
            continue;
        const int w = qMin(naturalWidth(l), qMax(0, width() - x));
        l->setGeometry(x, top, w, h);
        x += w;
    }
}

int TWoxBelkaFiltrujaca::naturalWidth(TWoxLabel* l) const
{
    if (l == kindLabel_)
        return l->GetPreferredSize().width();
    return l == periodLabel_ ? 320 : 27;
}

int TWoxBelkaFiltrujaca::naturalTotal() const
{
    int x = 0;
    for (TWoxLabel* l : {kindLabel_, previousArrow_, nextArrow_, periodLabel_})
        if (l && !l->isHidden())
            x += naturalWidth(l);
    return x;
}

QSize TWoxBelkaFiltrujaca::sizeHint() const
{
    return QSize(qMax(naturalTotal(), 40), 25);
}

QSize TWoxBelkaFiltrujaca::minimumSizeHint() const
{
    return QSize(kindLabel_ ? naturalWidth(kindLabel_) : 40, 25);
}

void TWoxBelkaFiltrujaca::RebuildMenu()
{
    QMenu* menu = Menu();
    menu->clear();
    auto* group = new QActionGroup(menu);
    for (TwoxTypOkresu kind : kBelkaMenuOrder) {
        if (!allow_.Contains(kind))
            continue;
        QAction* a = menu->addAction(belkaMenuCaption(kind));
        a->setCheckable(true);
        a->setChecked(kind == typ_);
        a->setData(int(kind));
        group->addAction(a);
        connect(a, &QAction::triggered, this, [this, kind] { RunHandler([this, kind] { KindItemClick(kind); }); });
    }
    if (typ_ == tzInnaData || typ_ == tzWszystko)
        return;
    if (!menu->actions().isEmpty() && !menu->actions().last()->isSeparator())
        menu->addSeparator();
    const TDateTime from = GetDataOd(), to = GetDataDo();
    QAction* line = menu->addAction(PeriodText(true, from, to) + QLatin1Char('\t') + PeriodCaption(typ_, from, to));
    line->setEnabled(false);

    QAction* prev = menu->addAction(QStringLiteral("« poprzedni\t"));
    prev->setEnabled(PreviousAllowed());
    menuPrevious_ = prev;
    connect(prev, &QAction::triggered, this, [this] { RunHandler([this] { Previous(); }); });

    const TDateTime today = std::trunc(Date());
    QAction* current = menu->addAction(PeriodCaption(typ_, today, today));
    menu->setDefaultAction(current);
    connect(current, &QAction::triggered, this, [this] { RunHandler([this] { CurrentPeriod(); }); });

    QAction* next = menu->addAction(QStringLiteral("następny »\t"));
    next->setEnabled(NextAllowed());
    menuNext_ = next;
    connect(next, &QAction::triggered, this, [this] { RunHandler([this] { Next(); }); });
}

void TWoxBelkaFiltrujaca::KindItemClick(TwoxTypOkresu Kind)
{
    if (!loaded_)
        return;
    SetTypOkresu(Kind);
    AnnounceChange();
}

void TWoxBelkaFiltrujaca::SetAutoSize(bool value)
{
    autoSize_ = value;
    Refresh();
}

void TWoxBelkaFiltrujaca::setAllow(TwoxTypOkresu kind, bool value)
{
    if (allow_.Contains(kind) == value)
        return;
    if (value)
        allow_.Include(kind);
    else
        allow_.Exclude(kind);
    Refresh();
}

void TWoxBelkaFiltrujaca::AnnounceChange()
{
    BelkaBusyCursor busy;
    Refresh();
    repaint();
    if (!timerMode_) {
        if (OnChange)
            OnChange(this);
    } else {
        StartDelay(true);
    }
}

void TWoxBelkaFiltrujaca::StartDelay(bool restart)
{
    if (delay_) {
        delete delay_;
        delay_ = nullptr;
        KindLabel()->SetGlyph(b_Kalendarz);
    }
    if (!restart)
        return;
    delay_ = new QTimer(this);
    delay_->setSingleShot(true);
    const int len = int(caption_.length());
    delay_->setInterval(len < 2 ? 1000 : len <= 3 ? 750 : 500);
    connect(delay_, &QTimer::timeout, this, [this] { RunHandler([this] { DelayElapsed(); }); });
    KindLabel()->SetGlyph(b_Wait);
    delay_->start();
}

void TWoxBelkaFiltrujaca::DelayElapsed()
{
    if (delay_) {
        delay_->deleteLater();
        delay_ = nullptr;
    }
    KindLabel()->SetGlyph(b_Kalendarz);
    if (OnChange)
        OnChange(this);
}

void TWoxBelkaFiltrujaca::resizeEvent(QResizeEvent* event)
{
    TwoxPanel::resizeEvent(event);
    Refresh();
}
