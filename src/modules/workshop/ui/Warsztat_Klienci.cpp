/*
 * Groups the period's repair orders by client and lists the chosen clients' orders in a table,
 * which can be narrowed to one vehicle. Data passes through three lists: Refill loads zlecenia_,
 * lbClick picks the chosen clients' orders into wybrane_, and WybierzPojazd filters those into
 * pokazane_. Each stage reads the one before it, so they must run in that order; showing the
 * window starts the chain. Clients are matched by name, the same text that labels the list rows.
 */
#include "modules/workshop/ui/Warsztat_Klienci.h"

#include "core/woxDaneTeksty.h"
#include "core/woxDaty.h"
#include "core/woxJoin.h"
#include "core/woxKwoty.h"
#include "core/woxOdmiana.h"
#include "core/woxTeksty.h"
#include "modules/workshop/woxDef_Pojazdy.h"
#include "modules/workshop/wox_Dm_Warsztat.h"
#include "shell/ui/strona_glowna.h"
#include "store/WoxList.h"
#include "store/ui/Wox_dmTabele.h"
#include "ui/WoxBelkaFiltrujaca.h"
#include "ui/woxGrid.h"
#include "ui/woxHandlers.h"
#include "ui/woxPanelGrida.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QPainter>
#include <QPushButton>
#include <QSplitter>
#include <QStyledItemDelegate>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

// Counts orders per client name; clients sharing a name are merged into one entry. Orders for B, A
// and B give (A, 1), (B, 2). An empty list gives an empty result.
QList<QPair<QString, int>> KlienciZlecen(const TwoxObjectList& zlecenia)
{
    QMap<QString, int> ile;
    for (int i = 0; i < zlecenia.Count(); ++i)
        if (auto* z = dynamic_cast<TWarsztat*>(zlecenia.GetItem(i)))
            ++ile[SafeDaneNazwa(z->Klient())];
    QList<QPair<QString, int>> wynik;
    for (auto it = ile.cbegin(); it != ile.cend(); ++it)
        wynik << qMakePair(it.key(), it.value());
    // QMap orders its keys by character code, which would put "Ł" after "Z"; the locale-aware sort
    // gives the alphabetical order a user expects.
    std::sort(wynik.begin(), wynik.end(),
              [](const auto& a, const auto& b) { return QString::localeAwareCompare(a.first, b.first) < 0; });
    return wynik;
}

// Bar length in pixels, rounded to the nearest: 2 orders of at most 3 in a 100 pixel row give
// 66.67 + 0.5, cut to 67. The highest count fills the row, and a maximum below 1 is taken as 1 to
// avoid dividing by zero.
int SzerokoscPaska(int ile, int najwiecej, int szerokosc)
{
    if (najwiecej < 1)
        najwiecej = 1;
    return int(std::floor(double(ile) * szerokosc / najwiecej + 0.5));
}

namespace {
// The count is kept under its own role, so the item's text remains the bare client name that
// lbClick compares with.
constexpr int klRolaIle = Qt::UserRole + 1;

// Each client: the order count in italics, the name 20 pixels further and a bar as long as the
// count is of the highest.
class TKlienciDelegate : public QStyledItemDelegate {
public:
    // Takes the address of the maximum, not its value, so that bars follow each new maximum set by
    // Refill. The number must exist for as long as the delegate paints.
    TKlienciDelegate(QObject* parent, const int* najwiecej) : QStyledItemDelegate(parent), najwiecej_(najwiecej) {}
    void paint(QPainter* p, const QStyleOptionViewItem& opt, const QModelIndex& index) const override
    {
        QStyleOptionViewItem o = opt;
        initStyleOption(&o, index);
        const QString nazwa = o.text;
        // With the text removed, the base class paints just the background, selection and check
        // box; the count and name are drawn by hand below.
        o.text.clear();
        QStyledItemDelegate::paint(p, o, index);
        const int ile = index.data(klRolaIle).toInt();
        QRect r = o.rect;
        // Leaves 22 pixels for the check box, or a 2 pixel margin when the row has none.
        const int znacznik = o.features & QStyleOptionViewItem::HasCheckIndicator ? 22 : 2;
        r.setLeft(r.left() + znacznik);
        p->save();
        QFont kursywa = o.font;
        kursywa.setItalic(true);
        p->setFont(kursywa);
        p->drawText(r, Qt::AlignLeft | Qt::AlignVCenter, QString::number(ile));
        p->setFont(o.font);
        // The offset grows with the count's width so that longer counts do not run into the name:
        // a count 14 pixels wide puts the name at 34.
        p->drawText(r.adjusted(20 + p->fontMetrics().horizontalAdvance(QString::number(ile)), 0, 0, 0),
                    Qt::AlignLeft | Qt::AlignVCenter, nazwa);
        // bottom() is the last pixel row inside the rectangle, so starting 2 above it keeps the 3
        // pixel bar within the item. The colour number holds red in its lowest byte, then green,
        // then blue.
        p->fillRect(QRect(o.rect.left(), o.rect.bottom() - 2, SzerokoscPaska(ile, *najwiecej_, o.rect.width()), 3),
                    QColor(3808964 & 0xFF, (3808964 >> 8) & 0xFF, (3808964 >> 16) & 0xFF));
        p->restore();
    }

private:
    const int* najwiecej_;
};
} // namespace

TeWarsztat_Klienci::TeWarsztat_Klienci(QWidget* owner) : TwoxForm(owner)
{
    setWindowTitle(QStringLiteral("Warsztat | Klienci"));
    resize(1100, 600);
    // Plain pointers without a Qt parent, so the destructor has to delete them.
    zlecenia_ = new TwoxTempList();
    wybrane_ = new TwoxTempList();
    pokazane_ = new TwoxTempList();
    auto* uklad = new QHBoxLayout(this);
    auto* podzial = new QSplitter(this);
    lb = new QListWidget(podzial);
    lb->setObjectName(QStringLiteral("lb"));
    lb->setSelectionMode(QAbstractItemView::ExtendedSelection);
    lb->setItemDelegate(new TKlienciDelegate(lb, &najwiecej_));
    auto* prawa = new QWidget(podzial);
    auto* lp = new QVBoxLayout(prawa);
    lp->setContentsMargins(0, 0, 0, 0);
    lbKlienci = new QLabel(QStringLiteral("Zlecenia wg klienta"), prawa);
    lbKlienci->setObjectName(QStringLiteral("lbKlienci"));
    lbKlienci->setWordWrap(true);
    lp->addWidget(lbKlienci);
    tsPojazdy = new QPushButton(QStringLiteral("w toku/zakończone"), prawa);
    tsPojazdy->setObjectName(QStringLiteral("tsPojazdy"));
    tsPojazdy->setFlat(true);
    pmPojazdy = new QMenu(this);
    tsPojazdy->setMenu(pmPojazdy);
    lp->addWidget(tsPojazdy, 0, Qt::AlignLeft);
    panelGrida = new TWoxPanelGrida(prawa);
    panelGrida->setObjectName(QStringLiteral("panelGrida"));
    lp->addWidget(panelGrida, 0, Qt::AlignRight);
    sg = new TwoxGrid(prawa);
    sg->setObjectName(QStringLiteral("sg"));
    // The order of these columns is tied to the widths below and to the column numbers written in
    // pokaz; change all three together.
    const QStringList kolumny {QStringLiteral("lp"), QStringLiteral("data"), QStringLiteral("zlecenie"), QStringLiteral("treść"),
                               QStringLiteral("wartość"), QStringLiteral("pojazd")};
    sg->SetColCount(kolumny.size());
    sg->SetColumnHeaders(kolumny);
    const int szer[] = {32, 80, 100, 260, 90, 260};
    for (int i = 0; i < kolumny.size(); ++i)
        sg->SetColWidth(i, szer[i]);
    sg->Loaded();
    lp->addWidget(sg, 1);
    // print, list and more
    panelGrida->SetLabelTypeSet({ltDrukuj, ltWykaz, ltWiecej});
    panelGrida->SetGrid(sg);
    panelGrida->Loaded();
    podzial->setStretchFactor(0, 1);
    podzial->setStretchFactor(1, 3);
    uklad->addWidget(podzial);
    // Clients can be chosen by selecting or by ticking, and the list reports these through two
    // different signals; both lead to the same recalculation.
    connect(lb, &QListWidget::itemSelectionChanged, this, [this] { RunHandler([this] { lbClick(); }); });
    connect(lb, &QListWidget::itemChanged, this, [this] { RunHandler([this] { lbClick(); }); });
}

TeWarsztat_Klienci::~TeWarsztat_Klienci()
{
    delete pokazane_;
    delete wybrane_;
    delete zlecenia_;
}

// Reloads whenever the window is shown, which also clears the ticks and returns the selection to
// the first client.
void TeWarsztat_Klienci::showEvent(QShowEvent* event)
{
    TwoxForm::showEvent(event);
    RunHandler([this] { Refill(); });
}

// The period's text for the label, empty when there is no main window or filter bar.
QString TeWarsztat_Klienci::okres() const
{
    return GlowneOkno() && GlowneOkno()->belka ? GlowneOkno()->belka->GetOkresTekst() : QString();
}

// Loads the orders of the filter bar's period, or passes 0 for both dates without a bar, and
// rebuilds the client list from them.
void TeWarsztat_Klienci::Refill()
{
    TDateTime od = 0, do_ = 0;
    if (GlowneOkno() && GlowneOkno()->belka) {
        od = GlowneOkno()->belka->GetDataOd();
        do_ = GlowneOkno()->belka->GetDataDo();
    }
    TWarsztat::WczytajZleceniaWarsztatowe(zlecenia_, QString(), false, od, do_, nullptr, false, false);
    klienci_ = KlienciZlecen(*zlecenia_);
    // Starts at 1, so the delegate has a usable maximum even when no orders were loaded.
    najwiecej_ = 1;
    for (const auto& k : klienci_)
        najwiecej_ = std::max(najwiecej_, k.second);
    {
        // Filling the list would otherwise emit selection and item changes, each running lbClick
        // on a half-filled list. The block ends before the single call below, which also runs for
        // an empty list and so clears the table.
        const QSignalBlocker blokada(lb);
        lb->clear();
        for (const auto& k : klienci_) {
            auto* it = new QListWidgetItem(k.first, lb);
            it->setFlags(it->flags() | Qt::ItemIsUserCheckable);
            it->setCheckState(Qt::Unchecked);
            it->setData(klRolaIle, k.second);
        }
        if (lb->count())
            lb->setCurrentRow(0);
    }
    lbClick();
}

// Ticked clients take precedence over selected ones: with A selected and B and C ticked the result
// is B and C. The selection counts only when nothing is ticked; with neither, the result is empty.
QStringList TeWarsztat_Klienci::WybraniKlienci() const
{
    QStringList zaznaczeni, wybrani;
    for (int i = 0; i < lb->count(); ++i) {
        QListWidgetItem* it = lb->item(i);
        if (it->checkState() == Qt::Checked)
            zaznaczeni << it->text();
        if (it->isSelected())
            wybrani << it->text();
    }
    return zaznaczeni.isEmpty() ? wybrani : zaznaczeni;
}

// Fills the table from either filtered list, one order per row. The number is escaped because it
// is placed in HTML as a link, and an order without a vehicle gets an empty last cell.
void TeWarsztat_Klienci::pokaz(TwoxObjectList* lista)
{
    WypelnijTabeleKlasy(&TWarsztat::StaticClass(), sg, lista, 0, false,
                        [](T_WoxGrid* g, TWoxBaseObject* obj, int, TwoxFakeRow* row) {
                            auto* z = dynamic_cast<TWarsztat*>(obj);
                            if (!z)
                                return;
                            TPojazd* p = z->GetPojazd();
                            g->PutDate(row, 1, z->DataZlecenia());
                            g->PutText(row, 2, QStringLiteral("<a href=\"%1\">%1</a>").arg(z->Numer().toHtmlEscaped()));
                            g->PutText(row, 3, z->Awaria());
                            g->PutCurrency(row, 4, z->SumaBrutto(), pfKwotaBezWaluty);
                            g->PutText(row, 5, p ? JoinScalarValues({p->OpisRejestracji(), p->OpisPojazdu()}) : QString());
                        },
                        this);
}

// Recomputes everything that depends on the chosen clients: their orders, the total, the vehicle
// menu, the table and the label.
void TeWarsztat_Klienci::lbClick()
{
    const QStringList wybrani = WybraniKlienci();
    wybrane_->Oproznij();
    suma_ = Currency();
    QList<TPojazd*> pojazdy;
    for (int i = 0; i < zlecenia_->Count(); ++i) {
        auto* z = dynamic_cast<TWarsztat*>(zlecenia_->GetItem(i));
        // Uses the same name function as KlienciZlecen; a different one here would leave clients
        // counted in the list but without orders in the table.
        if (!z || !wybrani.contains(SafeDaneNazwa(z->Klient())))
            continue;
        wybrane_->Add(z);
        suma_ += z->SumaBrutto();
        // Vehicles are told apart by pointer, so one with several orders gets a single menu entry.
        if (TPojazd* p = z->GetPojazd(); p && !pojazdy.contains(p))
            pojazdy << p;
    }
    // Clearing deletes the menu's old actions along with their connections, so entries for the
    // previous clients cannot fire any more.
    pmPojazdy->clear();
    QAction* wszystkie = pmPojazdy->addAction(QStringLiteral("wszystkie pojazdy (%1)").arg(pojazdy.size()));
    // The caption is captured by value, so the handler does not depend on the action object.
    connect(wszystkie, &QAction::triggered, this, [this, t = wszystkie->text()] { RunHandler([this, t] { WybierzPojazd(nullptr, t); }); });
    for (TPojazd* p : pojazdy) {
        const QString opis = JoinScalarValues({p->NumerRej(), p->Marka(), p->Model()});
        QAction* a = pmPojazdy->addAction(opis);
        connect(a, &QAction::triggered, this, [this, p, opis] { RunHandler([this, p, opis] { WybierzPojazd(p, opis); }); });
    }
    pokaz(wybrane_);
    const QString klienci = PluralText(int(wybrani.size()), QStringLiteral("klient"), QStringLiteral("klienci"), QStringLiteral("klientów"));
    // A single chosen client is named on the label's first line; for none or several there is just
    // the line break.
    naglowek_ = klienci + QStringLiteral(" z ") + QString::number(klienci_.size()) + QLatin1Char(' ')
                + (wybrani.size() == 1 ? wybrani.first() + QLatin1Char('\n') : QStringLiteral("\n"));
    lbKlienci->setText(naglowek_ + PluralText(wybrane_->Count(), QStringLiteral("zlecenie"), QStringLiteral("zlecenia"), QStringLiteral("zleceń"))
                       + QStringLiteral(" z ") + QString::number(zlecenia_->Count()) + QStringLiteral(" · ")
                       + MoneyText(true, suma_) + QStringLiteral(" · ") + okres());
}

// Narrows the chosen clients' orders to one vehicle; null keeps them all. It reads wybrane_
// without changing it, so another vehicle can be picked from the same menu afterwards.
void TeWarsztat_Klienci::WybierzPojazd(TPojazd* pojazd, const QString& opis)
{
    tsPojazdy->setText(opis);
    pokazane_->Oproznij();
    for (int i = 0; i < wybrane_->Count(); ++i) {
        auto* z = dynamic_cast<TWarsztat*>(wybrane_->GetItem(i));
        if (z && (!pojazd || z->GetPojazd() == pojazd))
            pokazane_->Add(z);
    }
    pokaz(pokazane_);
    const QStringList wybrani = WybraniKlienci();
    // The order counts run from narrowest to widest: shown, belonging to the chosen clients,
    // loaded, for example 3, 5 and 40.
    lbKlienci->setText(JoinScalarValues(
        {PluralText(int(wybrani.size()), QStringLiteral("klient"), QStringLiteral("klienci"), QStringLiteral("klientów")),
         QStringLiteral("z"), QString::number(klienci_.size()), wybrani.size() == 1 ? wybrani.first() : QStringLiteral("\n"),
         PluralText(pokazane_->Count(), QStringLiteral("zlecenie"), QStringLiteral("zlecenia"), QStringLiteral("zleceń")),
         opis, QStringLiteral("z"), QString::number(wybrane_->Count()), QStringLiteral("/"),
         QString::number(zlecenia_->Count()), QStringLiteral("·"), MoneyText(true, suma_), QStringLiteral("·"), okres()}));
}

// Prints the table as lbClick or WybierzPojazd last filled it, together with the label text
// describing that choice.
void TeWarsztat_Klienci::Drukuj() { DrukujTabele(sg, lbKlienci->text(), 1); }
