/*
 * Shows room occupancy over a period as a grid of rooms by days and starts the front desk's
 * actions from it. Wypelnij is the centre: it takes the period from the filter bar, asks the rooms
 * who occupies them on its days, keeps the answers in hashes keyed by room and column, then builds
 * the rows and the day summary. Cell colours and the lookup of the current reservation read those
 * hashes, so the check-in, check-out, add, edit and move handlers refill the chart.
 * PodsumowanieDnia also leaves the wake-up text that Zegar shows on a minute timer.
 */
#include "modules/hotel/ui/TeHotel_Grafik.h"

#include "core/woxDane.h"
#include "core/woxDaneTeksty.h"
#include "core/woxDaty.h"
#include "core/woxDefs.h"
#include "core/woxGly.h"
#include "core/woxJednostki.h"
#include "core/woxJoin.h"
#include "core/woxKwoty.h"
#include "modules/hotel/ui/TeCheckIn.h"
#include "modules/hotel/ui/TeCheckOut.h"
#include "modules/hotel/ui/TeHotel_Rezerwacja_Nowa.h"
#include "modules/hotel/ui/TeHotel_Rezerwacje.h"
#include "modules/hotel/ui/woxHotelWspolne.h"
#include "modules/hotel/wox_dm_Hotel.h"
#include "store/WoxList.h"
#include "store/ui/Wox_dmTabele.h"
#include "ui/WoxBelkaFiltrujaca.h"
#include "ui/woxColor.h"
#include "ui/woxGrid.h"
#include "ui/woxHandlers.h"
#include "warehouse/ui/TeListaOkresu.h"

#include <QAction>
#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QTextBrowser>
#include <QTimer>
#include <QVBoxLayout>

#include <cmath>

namespace {
const QString hgNl = QStringLiteral("\r\n");
// a day column is as wide as its longest header ("20 NIEDZ.")
constexpr int hgSzerokosc = 68;
// The first day column ("lp" and "pokój" before it).
constexpr int hgPierwszyDzien = 2;
constexpr int hgMaxDniWydruku = 31;

// Makes a flat button with a hand cursor, so it looks like a link. The parent w owns it.
QPushButton* hgLink(QWidget* w, const QString& napis, const char* nazwa)
{
    auto* b = new QPushButton(napis, w);
    b->setObjectName(QString::fromLatin1(nazwa));
    b->setFlat(true);
    b->setCursor(Qt::PointingHandCursor);
    return b;
}

// The time of day as a fraction of a day: for 45000.75 the result is 0.75, that is 18:00. Only
// such fractions can be compared with each other regardless of the date.
double hgCzas(TDateTime t) { return t - std::floor(t); }
} // namespace

TeHotel_Grafik::TeHotel_Grafik(QWidget* owner) : TwoxForm(owner), pokoje_(std::make_unique<TwoxTempList>())
{
    setObjectName(QStringLiteral("TeHotel_Grafik"));
    setWindowTitle(QStringLiteral("Hotel -  Grafik rezerwacji"));
    resize(1200, 650);
    auto* uklad = new QVBoxLayout(this);
    auto* gora = new QHBoxLayout;
    belka = new TWoxBelkaFiltrujaca(this);
    belka->setObjectName(QStringLiteral("belka"));
    belka->SetAllowRok(false);
    belka->SetAllowMiesiac(false);
    belka->SetAllowDzien(true);
    belka->SetAllowTyDzien(true);
    belka->SetAllowKwartal(true);
    belka->SetAllowInnaData(true);
    belka->Loaded();
    gora->addWidget(belka, 1);
    auto pole = [this, gora](const char* nazwa, const QString& napis, bool wlaczone) {
        auto* c = new QCheckBox(napis, this);
        c->setObjectName(QString::fromLatin1(nazwa));
        c->setChecked(wlaczone);
        gora->addWidget(c);
        // Wired to clicked, which only a user's click emits. DrukujGrafikClick can therefore
        // change cbGrafika with setChecked without starting a refill of its own.
        connect(c, &QCheckBox::clicked, this, [this] { RunHandler([this] { Wypelnij(); }); });
        return c;
    };
    cbNazwisko = pole("cbNazwisko", QStringLiteral("nazwy"), false);
    cbCeny = pole("cbCeny", QStringLiteral("ceny"), false);
    cbGrafika = pole("cbGrafika", QStringLiteral("grafika"), true);
    bZamelduj = hgLink(this, QStringLiteral("ZAMELDUJ"), "bZamelduj");
    bWymelduj = hgLink(this, QStringLiteral("WYMELDUJ"), "bWymelduj");
    bWyszukajRezerwacje = hgLink(this, QStringLiteral("Znajdź"), "bWyszukajRezerwacje");
    woxClickableLabel2 = hgLink(this, QStringLiteral("Grafik"), "woxClickableLabel2");
    for (QPushButton* b : {bZamelduj, bWymelduj, bWyszukajRezerwacje, woxClickableLabel2})
        gora->addWidget(b);
    uklad->addLayout(gora);
    auto* srodek = new QHBoxLayout;
    sg = TabelaListy(this, QStringLiteral("sg"), {QStringLiteral("lp"), QStringLiteral("pokój")});
    sg->SetNazwaTabeli(QStringLiteral("Grafik rezerwacji"));
    sg->SetColWidth(1, 110);
    srodek->addWidget(sg, 1);
    auto* prawa = new QVBoxLayout;
    lbCzas = new QLabel(this);
    lbCzas->setObjectName(QStringLiteral("lbCzas"));
    lbCzas->setTextFormat(Qt::RichText);
    lbCzas->setStyleSheet(QStringLiteral("font-size: 18px;"));
    prawa->addWidget(lbCzas);
    lbInfo = new QTextBrowser(this);
    lbInfo->setObjectName(QStringLiteral("lbInfo"));
    lbInfo->setFixedWidth(300);
    prawa->addWidget(lbInfo, 1);
    srodek->addLayout(prawa);
    uklad->addLayout(srodek, 1);

    pm = new QMenu(this);
    pm->setObjectName(QStringLiteral("pm"));
    auto akcja = [this](const QString& napis, void (TeHotel_Grafik::*f)(), const QKeySequence& skrot = {}) {
        QAction* a = pm->addAction(napis);
        a->setShortcut(skrot);
        a->setShortcutContext(Qt::WidgetWithChildrenShortcut);
        // The action is added to the window as well as to the menu, so that its shortcut works
        // while the menu is closed, as long as the focus is within this window.
        addAction(a);
        connect(a, &QAction::triggered, this, [this, f] { RunHandler([this, f] { (this->*f)(); }); });
        return a;
    };
    akcja(QStringLiteral("Check-In: Zamelduj"), &TeHotel_Grafik::ZameldujClick, QKeySequence(Qt::CTRL | Qt::Key_I));
    akcja(QStringLiteral("Check-Out: Wymelduj"), &TeHotel_Grafik::WymeldujClick);
    akcja(QStringLiteral("Wyszukaj rezerwację"), &TeHotel_Grafik::ZnajdzClick, QKeySequence(Qt::Key_F3));
    pm->addSeparator();
    akcja(QStringLiteral("Dodaj rezerwację"), &TeHotel_Grafik::DodajRezerwacjeClick, QKeySequence(Qt::CTRL | Qt::Key_Insert));
    akcja(QStringLiteral("Edytuj rezerwację"), &TeHotel_Grafik::EdytujClick, QKeySequence(Qt::ALT | Qt::Key_Return));
    akcja(QStringLiteral("Przenieś tę rezerwację na inny pokój..."), &TeHotel_Grafik::PrzeniesClick);
    akcja(QStringLiteral("Zamelduj gościa do tej rezerwacji"), &TeHotel_Grafik::ZameldujRezerwacjeClick,
          QKeySequence(Qt::CTRL | Qt::Key_M));
    akcja(QStringLiteral("Wymelduj gościa z tej rezerwacji"), &TeHotel_Grafik::WymeldujRezerwacjeClick,
          QKeySequence(Qt::CTRL | Qt::Key_T));
    akcja(QStringLiteral("Potwierdź mailem"), &TeHotel_Grafik::PotwierdzMailemClick);
    akcja(QStringLiteral("Drukuj potwierdzenie"), &TeHotel_Grafik::DrukujPotwierdzenieClick, QKeySequence(Qt::CTRL | Qt::Key_P));
    akcja(QStringLiteral("Drukuj grafik"), &TeHotel_Grafik::DrukujGrafikClick, QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_P));
    sg->PopupMenu = pm;

    auto klik = [this](QPushButton* b, void (TeHotel_Grafik::*f)()) {
        connect(b, &QPushButton::clicked, this, [this, f] { RunHandler([this, f] { (this->*f)(); }); });
    };
    klik(bZamelduj, &TeHotel_Grafik::ZameldujClick);
    klik(bWymelduj, &TeHotel_Grafik::WymeldujClick);
    klik(bWyszukajRezerwacje, &TeHotel_Grafik::ZnajdzClick);
    connect(woxClickableLabel2, &QPushButton::clicked, this,
            [this] { pm->popup(woxClickableLabel2->mapToGlobal(QPoint(0, woxClickableLabel2->height()))); });
    sg->OnDblClick = [this](TwoxGrid*) { RunHandler([this] { EdytujClick(); }); };
    // Colours an occupied day cell with its reservation's colour. The key is the room pointer and
    // column stored by Wypelnij, so the row object must be the same TPokoj instance. Selected
    // cells are left alone, and columns 0 and 1 find nothing because entries start at
    // hgPierwszyDzien.
    sg->OnGetCellColor3 = [this](T_WoxGrid*, TWoxBaseObject* obj, int kolumna, bool sel, QColor& tlo, QColor&, bool&, QFont&) {
        auto* p = dynamic_cast<TPokoj*>(obj);
        if (!p || sel)
            return;
        if (TRezerwacja* r = komorki_.value({p, kolumna}, nullptr))
            tlo = ToQColor(r->KolorRezerwacji());
    };
    // Attached after the bar is set up and the grid and labels exist, since Wypelnij uses them
    // all.
    belka->OnChange = [this](TWoxBelkaFiltrujaca*) { RunHandler([this] { Wypelnij(); }); };
    Timer1 = new QTimer(this);
    Timer1->setObjectName(QStringLiteral("Timer1"));
    Timer1->setInterval(60000);
    connect(Timer1, &QTimer::timeout, this, [this] { Zegar(); });
    Timer1->start();
}

// The body runs while pokoje_ is still alive, and the child widgets are deleted later by the
// QWidget base. Leaving the clearing to the member destructors would free the rooms while the grid
// still points at them.
TeHotel_Grafik::~TeHotel_Grafik()
{
    // the grid refers to the listed rooms; it lets go first
    if (sg)
        sg->Clear();
}

// The first fill waits for the first show because Wypelnij derives the number of day columns from
// the grid's visible width. Later shows keep the chart, the selection and the chosen period.
void TeHotel_Grafik::showEvent(QShowEvent* event)
{
    TwoxForm::showEvent(event);
    if (pokazany_)
        return;
    // Set before the work starts, so a show event arriving during the fill, or after a failed one,
    // does not begin it again.
    pokazany_ = true;
    RunHandler([this] {
        UstawBelkeNaDzis(belka);
        Wypelnij();
        // Selects today when it is in the chart. Columns 2 and 3 are the first two days and need
        // no scrolling; from column 4 on, today becomes the leftmost scrolled column.
        if (const int k = KolumnaDnia(Date()); k > 0) {
            sg->SetCol(k);
            if (k > 3)
                sg->SetLeftCol(k);
        }
        Zegar();
    });
}

// Maps a date to its column, ignoring the time of day. With od_ at 45000, the moment 45002.6 falls
// in column 2 + 2 = 4. Zero is free to mean "not shown" because day columns begin at 2; it is also
// the answer before the first fill, while od_ is 0.
int TeHotel_Grafik::KolumnaDnia(TDateTime dzien) const
{
    const double d = std::floor(dzien);
    if (od_ == 0 || d < od_ || d > do_)
        return 0;
    return hgPierwszyDzien + int(d - od_);
}

// Rebuilds the chart in a fixed order: period, occupants and texts, headers, rows, then the
// summary. The new rooms are collected in a separate list, because the old rows still refer to the
// rooms in pokoje_ until the grid is cleared.
void TeHotel_Grafik::Wypelnij()
{
    // The overbooking list is shared through ListaOverbookingu(). It is emptied first so that the
    // warning written at the end reflects this refill and not an earlier one.
    while (ListaOverbookingu().Count() > 0)
        ListaOverbookingu().RemoveItem(ListaOverbookingu().GetItem(ListaOverbookingu().Count() - 1));
    od_ = std::floor(belka->GetDataOd());
    do_ = std::floor(belka->GetDataDo());
    // Without a start date the chart begins today, and an end before the start is pulled up to it,
    // so there is at least one day.
    if (od_ == 0)
        od_ = Date();
    if (do_ < od_)
        do_ = od_;
    // Widens a short period to fill the window and never shortens a long one. A viewport 1000 wide
    // gives 1000 / 68 = 14, so a single chosen day is extended to od_ + 14, fifteen day columns in
    // all. Printing skips this and keeps the chosen period.
    const int mieszczace = qMax(1, sg->viewport()->width()) / hgSzerokosc;
    if (!drukowanie_ && od_ + mieszczace > do_)
        do_ = od_ + mieszczace;
    // Both ends count: from the 10th to the 12th is three days.
    const int dni = int(do_ - od_) + 1;

    auto nowe = std::make_unique<TwoxTempList>();
    WszystkiePokoje(*nowe);
    komorki_.clear();
    teksty_.clear();
    zajeteKomorki_ = 0;
    for (int i = 0; i < nowe->Count(); ++i) {
        auto* p = dynamic_cast<TPokoj*>(nowe->GetItem(i));
        if (!p)
            continue;
        for (int d = 0; d < dni; ++d) {
            TRezerwacja* r = p->RezerwacjaNaDzien(true, od_ + d);
            if (!r)
                continue;
            // Counted here for the average occupancy that PodsumowanieDnia writes at the end of
            // the refill.
            ++zajeteKomorki_;
            komorki_.insert({p, hgPierwszyDzien + d}, r);
            if (!cbNazwisko->isChecked())
                teksty_.insert({p, hgPierwszyDzien + d}, r->TekstKomorki(cbGrafika->isChecked(), cbCeny->isChecked(), od_ + d));
        }
    }
    // each day column is headed with its date, shorter within the current month
    QStringList naglowki{QStringLiteral("lp"), QStringLiteral("pokój")};
    const QDate dzis = DateTimeToQDate(Date());
    for (int d = 0; d < dni; ++d) {
        const QDate q = DateTimeToQDate(od_ + d);
        naglowki << (q.year() == dzis.year() && q.month() == dzis.month() ? FormatDatePL(QStringLiteral("d ddd"), od_ + d)
                                                                          : FormatDatePL(QStringLiteral("d/m/yy"), od_ + d));
    }
    // Remembered because the grid is cleared and its columns are set anew. It is restored below by
    // number, not by date, so after a change of period the same column may stand for another day.
    const int kolumna = sg->Col();
    sg->Clear();
    sg->SetColCount(int(naglowki.size()));
    sg->SetColumnHeaders(naglowki);
    WypelnijTabele(sg, nowe.get(), 0, false, [this](T_WoxGrid* g, TWoxBaseObject* obj, int, TwoxFakeRow* row) {
        auto* p = dynamic_cast<TPokoj*>(obj);
        if (!p)
            return;
        g->PutText(row, 1, JoinValues(QStringLiteral(" "), {p->Numer(), PietroTekst(p)}));
        // A room and day without an entry yields an empty string, so free cells come out blank.
        for (int k = hgPierwszyDzien; k < g->ColCount(); ++k)
            g->PutText(row, k, teksty_.value({p, k}));
    });
    // The old rooms are freed only now, when the grid has been cleared and its rows refer to the
    // new ones. Moving this above sg->Clear() would leave the grid with dangling pointers.
    pokoje_ = std::move(nowe);
    sg->SetColWidth(1, 110);
    for (int k = hgPierwszyDzien; k < sg->ColCount(); ++k)
        sg->SetColWidth(k, hgSzerokosc);
    if (sg->LastDataRow() >= sg->FirstDataRow())
        sg->SetRowHeight(sg->LastDataRow(), 50);
    if (kolumna > 0 && kolumna < sg->ColCount())
        sg->SetCol(kolumna);
    // Comes last because it reads od_, do_, zajeteKomorki_ and the overbooking list of this
    // refill. The day described is the first one in the chart.
    info_ = PodsumowanieDnia(od_);
    lbInfo->setHtml(HotelInfoHtml(info_));
}

// Builds the text in two scopes: the figures for day x come from a pass over all reservations and
// rooms, while the average occupancy and overbookings describe the chart of the last refill. It
// also replaces budzenie_, so a call for another day changes what Zegar shows.
QString TeHotel_Grafik::PodsumowanieDnia(TDateTime x)
{
    const double dzien = x == 0 ? Date() : std::floor(x);
    const double teraz = hgCzas(Now());
    TwoxTempList wszystkie;
    WszystkieRezerwacje(wszystkie, true);
    int przyjazdy = 0, wyjazdy = 0, zajete = 0;
    QString tPrzyjazdy, tZameldowani, tWyjazdy, budzenie;
    Currency rozliczenia, doZaplaty, przychod;
    for (int i = 0; i < wszystkie.Count(); ++i) {
        auto* r = dynamic_cast<TRezerwacja*>(wszystkie.GetItem(i));
        // Cancelled reservations and those without an arrival date take no part in any figure
        // below.
        if (!r || r->Anulowana() || r->DataPrzyjazdu() == 0)
            continue;
        const double przyjazd = std::floor(r->DataPrzyjazdu());
        const double wyjazd = std::floor(r->DataWyjazdu());
        const QString pozycja = SafeDaneNazwa(r->Klient()) + QStringLiteral(" ") + r->NrPokoju();
        // An arrival counts here until Zrealizowana is set. From then on, while not Zamknieta, the
        // next test lists it among the guests in house.
        if (dzien == przyjazd && !r->Zrealizowana()) {
            ++przyjazdy;
            AppendSep(tPrzyjazdy, pozycja, QStringLiteral(", "));
        }
        // For a stay from the 10th to the 12th, the 11th qualifies by its dates alone, the 10th
        // only once the stay is Zrealizowana and not yet Zamknieta, and the 12th not at all.
        if ((dzien > przyjazd || (dzien == przyjazd && r->Zrealizowana() && !r->Zamknieta())) && dzien < wyjazd) {
            AppendSep(tZameldowani, pozycja, QStringLiteral(", "));
            const double pobudka = hgCzas(r->GodzinaBudzenia());
            // Picks calls not yet made that fall due within the next hour, 1.0 / 24 of a day. At
            // 05:45 a call for 06:30 is listed and one for 06:50 is not. A zero time means that no
            // call was ordered.
            if (r->GodzinaBudzenia() != 0 && !r->BudzenieWykonano() && pobudka > teraz && pobudka < teraz + 1.0 / 24)
                AppendSep(budzenie, r->NrPokoju() + QStringLiteral(" ") + TimeHHMMText(r->GodzinaBudzenia()), QStringLiteral(", "));
        }
        // Only departures still open are listed and summed; once the reservation is Zamknieta it
        // drops out of the names and of both amounts.
        if (dzien == wyjazd && r->Zrealizowana() && !r->Zamknieta()) {
            ++wyjazdy;
            AppendSep(tWyjazdy, pozycja, QStringLiteral(", "));
            rozliczenia += r->SumaNaleznosci();
            doZaplaty += r->DoZaplaty();
        }
        // Nights are counted, so the arrival day is occupied and the departure day is not.
        if (przyjazd <= dzien && dzien < wyjazd) {
            ++zajete;
            // The day's revenue takes an even share of each stay's dues, rounded per reservation:
            // 600 over 3 days adds 200. The test for IleDni prevents a division by zero.
            if (r->IleDni() > 0)
                przychod += RoundMoney(r->SumaNaleznosci() / Currency::fromInt(r->IleDni()));
        }
    }
    TwoxTempList pokoje;
    WszystkiePokoje(pokoje);
    int brudne = 0;
    QString tBrudne;
    for (int i = 0; i < pokoje.Count(); ++i)
        if (auto* p = dynamic_cast<TPokoj*>(pokoje.GetItem(i)); p && !p->Remont() && p->Brudny()) {
            ++brudne;
            AppendSep(tBrudne, p->Numer(), QStringLiteral(", "));
        }
    // Includes rooms with Remont set, which the dirty list above leaves out, so the free rooms and
    // both percentages refer to the full number of rooms.
    const int wszystkichPokoi = pokoje.Count();
    // A zero count or amount becomes an empty value. Arrivals bypass this helper and show 0.
    auto liczba = [](int n) { return n == 0 ? QString() : QString::number(n); };
    auto kwota = [](Currency c) { return c.isZero() ? QString() : MoneyText(true, c); };

    QString s;
    AddLabelValueLine(s, QStringLiteral("Przyjazdy"), QString::number(przyjazdy));
    if (dzien != Date()) {
        AddLine(s, tPrzyjazdy);
        AddLine(s, QStringLiteral(" "));
    }
    AddLine(s, tZameldowani);
    AddLine(s, QStringLiteral(" "));
    AddLabelValueLine(s, QStringLiteral("Wyjazdy"), liczba(wyjazdy));
    AddLine(s, tWyjazdy);
    AddLabelValueLine(s, QStringLiteral("Suma rozliczeń"), kwota(rozliczenia), true);
    AddLabelValueLine(s, QStringLiteral("- pozostaje do zapłaty"), kwota(doZaplaty), true);
    AddLine(s, QStringLiteral(" "));
    AddLabelValueLine(s, QStringLiteral("Zajętych pokoi"), liczba(zajete));
    AddLabelValueLine(s, QStringLiteral("Wolne pokoje"), liczba(wszystkichPokoi - zajete));
    AddLabelValueLine(s, QStringLiteral("Pokoje brudne"), liczba(brudne));
    AddLine(s, tBrudne);
    AddLine(s, QStringLiteral(" "));
    AddLabelValueLine(s, QStringLiteral("Obłożenie dnia"),
                      PercentTextZero(0, Currency::fromInt(zajete), Currency::fromInt(wszystkichPokoi)));
    AddLabelValueLine(s, QStringLiteral("Przychód dnia"), kwota(przychod), true);
    AddLine(s, QStringLiteral(" "));
    AddLine(s, QStringLiteral("Cały grafik do ") + DayMonthYearText(do_ ? do_ : dzien) + QStringLiteral(":"));
    // the average occupancy: the occupied cells of the chart over its days x rooms
    const int dni = od_ && do_ ? int(do_ - od_) + 1 : 0;
    // With 10 rooms, 15 days and 45 occupied cells this is 45 of 150, or 30 per cent. The product
    // is computed in qint64 so that it cannot overflow an int.
    AddLabelValueLine(s, QStringLiteral("Średnie obłożenie"),
                      PercentTextZero(0, Currency::fromInt(zajeteKomorki_), Currency::fromInt(qint64(dni) * wszystkichPokoi)));
    TwoxTempList& overbooking = ListaOverbookingu();
    if (overbooking.Count() > 0) {
        QStringList numery;
        for (int i = 0; i < overbooking.Count(); ++i)
            if (auto* r = dynamic_cast<TRezerwacja*>(overbooking.GetItem(i)))
                numery << r->Numer();
        AddLine(s, TwoxGly::ImgTag(grid_Uwaga));
        AddLabelValueLine(s, QStringLiteral("Wykryte overbookingi"), QString::number(overbooking.Count()));
        AddLine(s, numery.join(QStringLiteral(", ")));
        AddLine(s, QStringLiteral("Grafik nie jest poprawny. Przejdź do modułu Rezerwacje, overbookingi będą podświetlone na "
                                  "czerwono. Aby usunąć problem, albo przenieś jedną z tych rezerwacji na inny pokój, albo "
                                  "anuluj jedną z nich."));
    }
    budzenie_ = budzenie;
    return s;
}

void TeHotel_Grafik::Zegar()
{
    const TDateTime teraz = Now();
    // The quoted parts of the format are literal text, so the tags pass through and only the hour
    // is bold: five past eleven at night gives <b>23</b>:05.
    QString t = FormatDatePL(QStringLiteral("\"<b>\"hh\"</b>\":nn"), teraz);
    if (!budzenie_.isEmpty())
        t += QStringLiteral("<br>Zbudzić ") + TwoxGly::ImgTag(grid_Uwaga) + QStringLiteral(" ") + budzenie_;
    lbCzas->setText(t);
}

// The pointer comes from the last refill. Handlers use it first and refill afterwards.
TRezerwacja* TeHotel_Grafik::RezerwacjaKomorki() const
{
    auto* p = dynamic_cast<TPokoj*>(sg->CurrentObject());
    return p ? komorki_.value({p, sg->Col()}, nullptr) : nullptr;
}

// Ends in one of three ways: the reservation of the cell, a message when no row is selected, or
// the grid's own refusal when the cell is free. The row object is a TPokoj, so the final cast can
// give null, which is why the callers test the result.
TRezerwacja* TeHotel_Grafik::BiezacaRezerwacja()
{
    if (TRezerwacja* r = RezerwacjaKomorki())
        return r;
    if (!sg->CurrentObject())
        MsgErrorAbort(QStringLiteral("Zaznacz w grafiku rezerwację."));
    // an empty cell holds a room: the grid refuses it as it refuses any other object
    return dynamic_cast<TRezerwacja*>(sg->RequireObject(&TRezerwacja::StaticClass()));
}

void TeHotel_Grafik::ZameldujClick()
{
    ZameldujGoscia(nullptr);
    Wypelnij();
}

void TeHotel_Grafik::WymeldujClick()
{
    // With no reservation passed, the user picks one of today's departures;
    // WymeldujRezerwacjeClick passes the current cell's instead. The result is not examined: the
    // chart is refilled even after a cancelled window.
    WymeldujGoscia(nullptr);
    Wypelnij();
}

void TeHotel_Grafik::ZnajdzClick() { ZnajdzRezerwacje(); }

void TeHotel_Grafik::DodajRezerwacjeClick()
{
    if (TeHotel_Rezerwacja_Nowa::Pokaz())
        Wypelnij();
}

void TeHotel_Grafik::EdytujClick()
{
    TRezerwacja* r = BiezacaRezerwacja();
    if (!r)
        return;
    // Both are noted before the edit because Wypelnij rebuilds the grid and by itself restores
    // only the column. The position is set again only if the refilled chart still has that row and
    // column.
    const int kolumna = sg->Col(), wiersz = sg->Row();
    if (!r->EdytujProsto())
        return;
    Wypelnij();
    if (wiersz <= sg->LastDataRow() && kolumna < sg->ColCount()) {
        sg->SetRow(wiersz);
        sg->SetCol(kolumna);
    }
}

void TeHotel_Grafik::PrzeniesClick()
{
    if (TRezerwacja* r = BiezacaRezerwacja()) {
        r->PrzeniesNaInnyPokoj();
        Wypelnij();
    }
}

void TeHotel_Grafik::ZameldujRezerwacjeClick()
{
    if (TRezerwacja* r = BiezacaRezerwacja()) {
        ZameldujGoscia(r);
        Wypelnij();
    }
}

void TeHotel_Grafik::WymeldujRezerwacjeClick()
{
    if (TRezerwacja* r = BiezacaRezerwacja()) {
        WymeldujGoscia(r);
        Wypelnij();
    }
}

void TeHotel_Grafik::PotwierdzMailemClick()
{
    if (TRezerwacja* r = BiezacaRezerwacja())
        r->PotwierdzMailem();
}

void TeHotel_Grafik::DrukujPotwierdzenieClick()
{
    if (TRezerwacja* r = BiezacaRezerwacja())
        r->WybierzWzorzecWydruku();
}

// The limit is the period the user chose: the chart widens it to the columns that fit.
void TeHotel_Grafik::DrukujGrafikClick()
{
    const TDateTime od = std::floor(belka->GetDataOd()), doDnia = std::floor(belka->GetDataDo());
    // The count includes both ends: the 1st to the 31st is 31 days and passes, one day more is
    // refused. The check stands before anything is changed, so a refusal needs no restoring.
    if (od != 0 && doDnia - od + 1 > hgMaxDniWydruku)
        MsgErrorAbort(QStringLiteral("Nie można drukować grafiku na więcej niż miesiąc, kolumny nie zmieszczą się na wydruku."));
    const bool grafika = cbGrafika->isChecked();
    cbGrafika->setChecked(false);
    // Brings the screen back when the function is left, whether normally or by an exception: first
    // the checkbox, then a refill that reads it. Errors of the refill are swallowed because an
    // exception leaving a destructor would end the program.
    struct Przywroc {
        TeHotel_Grafik* okno;
        bool grafika;
        ~Przywroc()
        {
            okno->cbGrafika->setChecked(grafika);
            try {
                okno->Wypelnij();
            } catch (...) {
            }
        }
    } przywroc{this, grafika};
    // the print covers the chosen period only
    drukowanie_ = true;
    // The flag is on only for this refill and is cleared on both ways out. Left set, it would make
    // the refill in the guard's destructor, and later ones, skip the widening to the window.
    try {
        Wypelnij();
    } catch (...) {
        drukowanie_ = false;
        throw;
    }
    drukowanie_ = false;
    // Prints the narrow chart still in the grid; the guard refills it only after this call
    // returns.
    DrukujTabele(sg, belka->GetOkresTekst(), 1);
}
