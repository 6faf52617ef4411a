/*
 * Runs a popup menu that picks a period by kind, by stepping to a neighbour or by a free choice of
 * dates. The state is the kind typ_ with the bounds d1_ and d2_. Choosing a kind works the bounds
 * out anew through SetTyp(), and Move() takes them from the neighbouring period. Such changes end
 * in Changed(), which refreshes the panel and the menu before it calls the handlers.
 */
#include "ui/woxMenuDat.h"

#include "core/woxDaty.h"
#include "core/woxJoin.h"
#include "ui/woxGetOkres.h"
#include "ui/woxHandlers.h"

#include <QActionGroup>
#include <cmath>

TWoxMenuDat::TWoxMenuDat(QWidget* parent) : QMenu(parent) { RebuildItems(); }

TWoxMenuDat::~TWoxMenuDat() { clear(); }

QString TWoxMenuDat::KindName(TwoxTypOkresu kind)
{
    switch (kind) {
    case tzRok: return QStringLiteral("rok");
    case tzKwartal: return QStringLiteral("kwartał");
    case tzMiesiac: return QStringLiteral("miesiąc");
    case tzTydzien: return QStringLiteral("tydzień");
    case tzDzien: return QStringLiteral("dzień");
    case tzInnaData: return QStringLiteral("wybrany okres");
    case tzWszystko: return QStringLiteral("wszystko");
    }
    return {};
}

// Announces the change at once, so setting both bounds one after the other notifies twice, the
// first time with only one of them new.
void TWoxMenuDat::SetD1(TDateTime value)
{
    if (value == d1_)
        return;
    d1_ = value;
    Changed();
}

void TWoxMenuDat::SetD2(TDateTime value)
{
    if (value == d2_)
        return;
    d2_ = value;
    Changed();
}

// A chosen period and "wszystko" have no computed bounds, so for them the dates stay as they are.
void TWoxMenuDat::setPeriodOf(TwoxTypOkresu kind, TDateTime d)
{
    if (kind == tzInnaData || kind == tzWszystko)
        return;
    PeriodOfKind(kind, d, d1_, d2_);
}

void TWoxMenuDat::SetTyp(TwoxTypOkresu value)
{
    if (value == typ_ || !dozwolone_.Contains(value))
        return;
    typ_ = value;
    // The new period is worked out from the old start date, not from today.
    setPeriodOf(value, d1_);
    Changed();
}

void TWoxMenuDat::SetDozwolone(TwoxTypyOkresu value)
{
    if (value == dozwolone_)
        return;
    dozwolone_ = value;
    if (!dozwolone_.Contains(typ_))
        for (int k = tzRok; k <= tzWszystko; ++k)
            if (dozwolone_.Contains(TwoxTypOkresu(k)))
                SetTyp(TwoxTypOkresu(k));
    // Rebuilds the items too, which is needed because their enabled state is set only in
    // RebuildItems().
    ResetToToday();
    Changed();
}

TwoxPeriodHost* TWoxMenuDat::host() const { return dynamic_cast<TwoxPeriodHost*>(panel_.data()); }

void TWoxMenuDat::SetPanel(QWidget* value)
{
    if (value == panel_)
        return;
    // Null or a widget that is not a TwoxPeriodHost detaches the panel and leaves the period
    // alone. A valid one moves the period to today without calling OnChange.
    if (!dynamic_cast<TwoxPeriodHost*>(value)) {
        panel_ = nullptr;
        return;
    }
    panel_ = value;
    ResetToToday();
    UpdatePanelLabels();
}

void TWoxMenuDat::ResetToToday()
{
    setPeriodOf(typ_, std::trunc(Date()));
    RebuildItems();
}

void TWoxMenuDat::RebuildItems()
{
    clear();
    // clear() deletes the actions the menu owns, so the old pointers must not be used again.
    for (QAction*& a : kindItems_)
        a = nullptr;
    prev_ = addAction(QString());
    connect(prev_, &QAction::triggered, this, [this] { RunHandler([this] { Move(-1); }); });
    selected_ = addAction(QString());
    next_ = addAction(QString());
    connect(next_, &QAction::triggered, this, [this] { RunHandler([this] { Move(+1); }); });
    addSeparator();
    // Runs while the kind items are still null, which is why the loop in UpdateCaptions() tests
    // each of them.
    UpdateCaptions();
    auto* group = new QActionGroup(this);
    for (int k = tzRok; k <= tzWszystko; ++k) {
        const auto kind = TwoxTypOkresu(k);
        QAction* a = addAction(KindName(kind));
        a->setCheckable(true);
        a->setChecked(kind == typ_);
        a->setEnabled(dozwolone_.Contains(kind));
        group->addAction(a);
        connect(a, &QAction::triggered, this, [this, kind] { RunHandler([this, kind] { KindItemClick(kind); }); });
        kindItems_[k] = a;
    }
}

// Returns false and leaves both dates 0 when there is no neighbour: for a chosen period, for
// "wszystko", or while a bound is 0.
bool TWoxMenuDat::neighbour(int delta, TDateTime& from, TDateTime& to) const
{
    from = to = 0;
    if (typ_ == tzInnaData || typ_ == tzWszystko || d1_ == 0 || d2_ == 0)
        return false;
    NeighbourPeriod(typ_, delta, d1_, d2_, from, to);
    return from != 0 && to != 0;
}

QString TWoxMenuDat::PeriodText() const
{
    if (typ_ == tzWszystko)
        return QStringLiteral("wszystko");
    // The :: is needed to reach the free function, since the method of the same name hides it.
    return ::PeriodText(true, d1_, d2_);
}

QString TWoxMenuDat::PreviousText() const
{
    TDateTime f = 0, t = 0;
    return neighbour(-1, f, t) ? ::PeriodText(true, f, t) : QString();
}

QString TWoxMenuDat::NextText() const
{
    TDateTime f = 0, t = 0;
    return neighbour(+1, f, t) ? ::PeriodText(true, f, t) : QString();
}

void TWoxMenuDat::UpdateCaptions()
{
    if (!prev_)
        return;
    // In a menu, Qt shows the text after a tab in the right-hand shortcut column, which lines the
    // periods up.
    const QString tab = QStringLiteral("\t");
    prev_->setText(JoinValues(tab, {QStringLiteral("« poprzedni"), PreviousText()}));
    prev_->setEnabled(PreviousAllowed());
    selected_->setText(QStringLiteral("- wybrany") + tab + PeriodText());
    selected_->setEnabled(false);
    next_->setText(JoinValues(tab, {QStringLiteral("następny »"), NextText()}));
    next_->setEnabled(NextAllowed());
    // setChecked() does not emit triggered(), so ticking an item here does not start
    // KindItemClick() again.
    for (int k = tzRok; k <= tzWszystko; ++k)
        if (kindItems_[k])
            kindItems_[k]->setChecked(k == typ_);
}

void TWoxMenuDat::KindItemClick(TwoxTypOkresu kind)
{
    if (!dozwolone_.Contains(kind))
        return;
    SetTyp(kind);
    // SetTyp() ignores a kind that is already set, but the date dialog still opens, so a second
    // click lets the user change a chosen period. Cancelling keeps the dates.
    if (kind != tzInnaData)
        return;
    TOkresWybrany wynik;
    TeWOXGetOkres::Wybierz(false, wynik, d1_, d2_);
    if (wynik.Ok) {
        d1_ = wynik.DataOd;
        d2_ = wynik.DataDo;
        Changed();
    }
}

void TWoxMenuDat::Move(int Delta)
{
    TDateTime from = d1_, to = d2_;
    if (d1_ != 0 && d2_ != 0 && typ_ != tzInnaData && typ_ != tzWszystko)
        neighbour(Delta, from, to);
    // A step beyond MinDate() or MaxDate() is dropped and the period stays, but Changed() is still
    // called.
    if (from >= MinDate() && to <= MaxDate()) {
        d1_ = from;
        d2_ = to;
    }
    Changed();
    UpdatePanelLabels();
}

void TWoxMenuDat::UpdatePanelLabels()
{
    if (TwoxPeriodHost* h = host())
        h->UpdatePeriodLabels(*this);
}

// Labels and captions are refreshed first, so a handler already sees them in step with the new
// period; the host's PeriodChanged() comes last.
void TWoxMenuDat::Changed()
{
    UpdatePanelLabels();
    UpdateCaptions();
    if (OnChange)
        OnChange(this);
    if (OnDateChange)
        OnDateChange(this, typ_, D1(), D2());
    if (TwoxPeriodHost* h = host())
        h->PeriodChanged();
}
