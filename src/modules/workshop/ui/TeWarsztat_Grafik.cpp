/*
 * Draws one set of loaded orders as a day grid and a week grid, with stations as rows. A filter
 * bar gives the period, wczytaj loads its orders into zlecenia_ and rebuilds stanowiska_, and then
 * cell texts, colours and clicks find their orders through ZleceniaKomorkiGrafiku. Both grids
 * share zlecenia_, which holds only the period loaded last, so changing tabs loads again.
 * ostatnie_ is loaded once, at the first showing, and only supplies station names. A row's data
 * index is its index in stanowiska_, so the stations must be settled before a grid is filled.
 */
#include "modules/workshop/ui/TeWarsztat_Grafik.h"

#include "core/woxDane.h"
#include "core/woxDaneTeksty.h"
#include "core/woxDaty.h"
#include "core/woxDefs.h"
#include "core/woxJoin.h"
#include "core/woxKalendarz.h"
#include "core/woxStrings.h"
#include "core/woxTeksty.h"
#include "modules/workshop/wox_Dm_Warsztat.h"
#include "store/woxBazaX1.h"
#include "store/WoxList.h"
#include "store/ui/Wox_dmTabele.h"
#include "ui/WoxBelkaFiltrujaca.h"
#include "ui/woxColor.h"
#include "ui/woxGrid.h"
#include "ui/woxHandlers.h"
#include "ui/woxPickDlg.h"

#include <QApplication>
#include <QColor>
#include <QTabWidget>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

namespace {
// Windows colour numbers, turned into a QColor only when a cell is painted. The Saturday shade
// also marks the early and late hours of a working day.
constexpr TColor wgSobota = 16382457;
constexpr TColor wgNiedziela = 15724527;
constexpr TColor wgZlecenie = 16705221;
// The daily "-" column: 0 is "lp", 1 the station, 2 to 19 the hours 6 to 23, and 20 takes the
// rest.
constexpr int wgKolumnaInna = 20;

// Monday comes first, because weekly column 2 is the first day of the week and dzienKolumny counts
// on from there.
const QStringList& wgDniTygodnia()
{
    static const QStringList dni {QStringLiteral("poniedziałek"), QStringLiteral("wtorek"), QStringLiteral("środa"),
                                  QStringLiteral("czwartek"), QStringLiteral("piątek"), QStringLiteral("sobota"),
                                  QStringLiteral("niedziela")};
    return dni;
}

TwoxGrid* wgGrid(QWidget* parent, const char* nazwa, const QStringList& kolumny)
{
    auto* g = new TwoxGrid(parent);
    g->setObjectName(QString::fromLatin1(nazwa));
    g->SetColCount(kolumny.size());
    g->SetColumnHeaders(kolumny);
    g->SetColWidth(0, 32);
    g->SetColWidth(1, 110);
    // The daily grid has 21 columns and gets narrow ones of 64; the weekly grid has 9 and gets
    // 120.
    for (int i = 2; i < kolumny.size(); ++i)
        g->SetColWidth(i, kolumny.size() > 12 ? 64 : 120);
    g->Loaded();
    return g;
}

// The whole part of a TDateTime is the day and the fraction the time, so 45000.25 (six in the
// morning) becomes 45000.
TDateTime wgDzien(TDateTime d) { return std::floor(d); }

// The row of the orders given no station reads as such, not as an empty name.
const QString wgBezStanowiska = QStringLiteral("bez stanowiska");
// For display only. stanowiska_ keeps the empty string, since orders are matched to a row by their
// exact station text.
QString wgNazwaStanowiska(const QString& stanowisko) { return stanowisko.isEmpty() ? wgBezStanowiska : stanowisko; }
} // namespace

// Takes the first text that is not empty: registration number, make with model, client's name,
// order number. An order without a plate can still be told apart in its cell.
QString EtykietaZleceniaGrafiku(TWarsztat& z)
{
    QString tekst = z.NrRej();
    if (tekst.isEmpty())
        tekst = JoinScalarValues({z.Marka(), z.Model()});
    if (tekst.isEmpty())
        tekst = SafeDaneNazwa(z.Klient());
    if (tekst.isEmpty())
        tekst = z.Numer();
    return ShortenText(12, tekst, true, QStringLiteral("\r\n ,.;"));
}

int KolumnaDniaZlecenia(TDateTime termin)
{
    // Hour 6 gives column 2 and 23 gives 19, while 5 gives 20. A date without a time has hour 0
    // and so lands in the "-" column too.
    const int h = HourOfTime(termin);
    return h >= 6 && h <= 23 ? h - 4 : wgKolumnaInna;
}

// In the daily grid the order's hour and the asked hour are both turned into a column and
// compared: an order due at 8:45 has hour 8 and column 4, the same as godzina 8. The weekly grid
// skips that test and ignores godzina. The result points at the list's own objects, so it must not
// be used after the list is loaded again.
QList<TWarsztat*> ZleceniaKomorkiGrafiku(TwoxTempList& lista, const QString& stanowisko, TDateTime dzien, int godzina,
                                        bool tygodniowy)
{
    QList<TWarsztat*> wynik;
    for (int i = 0; i < lista.Count(); ++i) {
        auto* z = dynamic_cast<TWarsztat*>(lista.GetItem(i));
        // A zero date means the order has no due day, so it appears in neither grid.
        if (!z || z->Zakonczone() || z->Stanowisko() != stanowisko || !z->TerminWykonania())
            continue;
        // Both sides are cut to whole days; otherwise an order due at 7:30 would not match its
        // day.
        if (wgDzien(z->TerminWykonania()) != wgDzien(dzien))
            continue;
        // the "-" column takes every order it shows: no time, or a time outside 6 to 23
        if (!tygodniowy && KolumnaDniaZlecenia(z->TerminWykonania()) != (godzina == GodzinaInna ? wgKolumnaInna : godzina - 4))
            continue;
        wynik << z;
    }
    return wynik;
}

TColor KolorKomorkiGrafiku(bool tygodniowy, int kolumna, TDateTime dzien, int ileZlecen)
{
    TColor k = clWhite;
    if (tygodniowy) {
        // Saturday is tested before the holiday, so a holiday falling on a Saturday keeps the
        // Saturday shade, here and in the daily branch.
        if (kolumna == 7)
            k = wgSobota;
        else if (kolumna == 8 || IsPublicHoliday(dzien))
            k = wgNiedziela;
    } else {
        // In the daily grid the day's kind colours the whole row. Only on a working day do the
        // columns differ: up to 3 (hours 6 and 7) and from 14 (hour 18 onwards and "-") are
        // shaded, leaving 8 to 17 white.
        const int dt = DayOfWeekMondayFirst(dzien);
        if (dt == 6)
            k = wgSobota;
        else if (dt == 7 || IsPublicHoliday(dzien))
            k = wgNiedziela;
        else if (kolumna <= 3 || kolumna >= 14)
            k = wgSobota;
    }
    // Orders override the day's shade. From two on, the first factor grows by a twentieth per
    // order: 1.1 for two, 1.3 for six. Currency keeps the fraction, which an int division would
    // cut to 0.
    if (ileZlecen == 1)
        k = wgZlecenie;
    else if (ileZlecen > 1)
        k = ColorDivide(wgZlecenie, Currency::fromInt(1) + Currency::fromInt(ileZlecen) / Currency::fromInt(20),
                        Currency::fromUnits(13000));
    return k;
}

// Null lists are skipped. Even with no orders the result has one row, the one without a station.
QStringList StanowiskaGrafiku(const QList<TwoxTempList*>& listy)
{
    QStringList s;
    for (TwoxTempList* l : listy)
        for (int i = 0; l && i < l->Count(); ++i)
            if (auto* z = dynamic_cast<TWarsztat*>(l->GetItem(i)); z && !z->Stanowisko().isEmpty() && !s.contains(z->Stanowisko()))
                s << z->Stanowisko();
    // QString compares by character code, so names starting with a Polish letter such as "Ś" come
    // after "Z".
    std::sort(s.begin(), s.end());
    // Added after sorting, and the loop leaves empty names out, so index 0 is the row without a
    // station and occurs just once.
    s.prepend(QString());
    return s;
}

TWarsztat* NoweZlecenieGrafiku(const QString& stanowisko, TDateTime dzien, int godzina)
{
    // An hour is a twenty-fourth of a day: 18 adds 0.75. With GodzinaInna nothing is added, and
    // the order shows in the "-" column.
    return TWarsztat::CreateNaStanowisko(stanowisko, wgDzien(dzien) + (godzina == GodzinaInna ? 0.0 : godzina / 24.0));
}

TeWarsztat_Grafik::TeWarsztat_Grafik(QWidget* owner)
    : TwoxForm(owner), zlecenia_(new TwoxTempList()), ostatnie_(new TwoxTempList())
{
    setWindowTitle(QStringLiteral("Grafik stanowisk"));
    resize(1200, 600);
    auto* uklad = new QVBoxLayout(this);
    pc = new QTabWidget(this);
    pc->setObjectName(QStringLiteral("pc"));
    uklad->addWidget(pc);

    // One flag chooses between a day bar and a week bar; year and month are switched off in both.
    auto belka = [](QWidget* parent, const char* nazwa, bool dzien) {
        auto* b = new TWoxBelkaFiltrujaca(parent);
        b->setObjectName(QString::fromLatin1(nazwa));
        b->SetAllowRok(false);
        b->SetAllowMiesiac(false);
        b->SetAllowDzien(dzien);
        b->SetAllowTyDzien(!dzien);
        b->Loaded();
        return b;
    };
    tsDzienny = new QWidget(pc);
    tsDzienny->setObjectName(QStringLiteral("tsDzienny"));
    auto* ld = new QVBoxLayout(tsDzienny);
    belkaDzien = belka(tsDzienny, "belkaDzien", true);
    ld->addWidget(belkaDzien);
    // These headings must add up to wgKolumnaInna + 1: two leading columns, 18 hours and "-" make
    // 21.
    QStringList kolumny {QStringLiteral("lp"), QStringLiteral("stanowisko")};
    for (int h = 6; h <= 23; ++h)
        kolumny << QString::number(h);
    kolumny << QStringLiteral("-");
    gridDzien = wgGrid(tsDzienny, "gridDzien", kolumny);
    ld->addWidget(gridDzien, 1);
    pc->addTab(tsDzienny, QStringLiteral("Grafik dzienny"));

    tsTygodniowy = new QWidget(pc);
    tsTygodniowy->setObjectName(QStringLiteral("tsTygodniowy"));
    auto* lt = new QVBoxLayout(tsTygodniowy);
    belkaTydzien = belka(tsTygodniowy, "belkaTydzien", false);
    lt->addWidget(belkaTydzien);
    gridTydzien = wgGrid(tsTygodniowy, "gridTydzien", QStringList {QStringLiteral("lp"), QStringLiteral("stanowisko")} + wgDniTygodnia());
    lt->addWidget(gridTydzien, 1);
    pc->addTab(tsTygodniowy, QStringLiteral("Grafik tygodniowy"));

    belkaDzien->OnChange = [this](TWoxBelkaFiltrujaca*) { RunHandler([this] { RefillDzienny(); }); };
    belkaTydzien->OnChange = [this](TWoxBelkaFiltrujaca*) { RunHandler([this] { RefillTygodniowy(); }); };
    // Index 0 is the daily tab, which holds because it is added first. Connecting after both
    // addTab calls keeps the change signal of the first tab from arriving here.
    connect(pc, &QTabWidget::currentChanged, this, [this](int i) {
        RunHandler([this, i] {
            if (i == 0)
                RefillDzienny();
            else
                RefillTygodniowy();
        });
    });
    for (TwoxGrid* g : {gridDzien, gridTydzien}) {
        const bool tydzien = g == gridTydzien;
        // Focused and fixed cells keep the grid's own colours, as do the "lp" and station columns.
        g->OnGetCellColor = [this, tydzien](T_WoxGrid* grid, int wiersz, int kol, unsigned stan, QColor& tlo, QFont&) {
            if ((stan & gdFocused) || (stan & gdFixed) || kol < 2)
                return;
            // The painted row is translated to its index in stanowiska_. A row outside the list,
            // as in a grid not filled yet, keeps its background.
            const int s = grid->DataIndex(wiersz);
            if (s < 0 || s >= stanowiska_.size())
                return;
            const TDateTime dzien = dzienKolumny(tydzien, kol);
            // Runs for every painted cell, but only walks the orders already in memory.
            const int ile = ZleceniaKomorkiGrafiku(*zlecenia_, stanowiska_.at(s), dzien,
                                                   tydzien ? GodzinaInna : godzinaKolumny(kol), tydzien)
                                .size();
            tlo = ToQColor(KolorKomorkiGrafiku(tydzien, kol, dzien, ile));
        };
        g->OnCellClick = [this, tydzien](TwoxGrid* grid, TwoxGridCellType obszar, int kol, int wiersz, TWoxBaseObject*,
                                         TwoxMouseButton, bool dbl, bool& zrobione) {
            // The second click of a double click is ignored, so the list of orders is not offered
            // twice.
            if (obszar != gcCell || dbl)
                return;
            const int w = grid->DataIndex(wiersz);
            // The lambda writes the result into the grid's own variable through a reference, so
            // RunHandler has to call it before returning.
            RunHandler([&] { zrobione = KliknijKomorke(tydzien, kol, w); });
        };
    }
}

TeWarsztat_Grafik::~TeWarsztat_Grafik()
{
    // The lists are not Qt children of the form, so it deletes them itself.
    delete zlecenia_;
    delete ostatnie_;
}

void TeWarsztat_Grafik::showEvent(QShowEvent* event)
{
    TwoxForm::showEvent(event);
    // Preparation happens once. A later showing leaves the period and the grids as they were, and
    // new data comes through Refill.
    if (pokazany_)
        return;
    const TDateTime dzis = std::floor(Date());
    // The periods are set while pokazany_ is still false, so a change reported by a bar ends at
    // the guard in the refill methods and loads nothing. The week runs from its first day to that
    // day plus 6, both included.
    belkaTydzien->SetTypOkresu(tzTydzien);
    belkaTydzien->UstawOkres(StartOfWeek(dzis), StartOfWeek(dzis) + 6);
    belkaDzien->SetTypOkresu(tzDzien);
    belkaDzien->UstawOkres(dzis, dzis);
    RunHandler([this, dzis] {
        // Orders of the last 90 days supply the station rows, so a station keeps its row on a day
        // with nothing due there.
        TWarsztat::WczytajZleceniaWarsztatowe(ostatnie_, QString(), false, dzis - 90, dzis, nullptr, false, false);
        stanowiska_ = StanowiskaGrafiku({ostatnie_});
    });
    // Also done before pokazany_ is set, so a tab change here does not load; the one load is the
    // RefillDzienny below.
    pc->setCurrentIndex(0);
    pokazany_ = true;
    RunHandler([this] { RefillDzienny(); });
}

// The wait cursor is a stack in Qt, so each set needs one restore, on failure too. The exception
// goes on to the caller, which then leaves its grid unfilled. On success the stations are rebuilt,
// as the row count depends on them.
void TeWarsztat_Grafik::wczytaj(TWoxBelkaFiltrujaca* belka)
{
    QApplication::setOverrideCursor(Qt::WaitCursor);
    try {
        TWarsztat::WczytajZleceniaWarsztatowe(zlecenia_, QString(), true, belka->GetDataOd(), belka->GetDataDo(), nullptr,
                                              false, false);
    } catch (...) {
        QApplication::restoreOverrideCursor();
        throw;
    }
    QApplication::restoreOverrideCursor();
    uzupelnijStanowiska();
}

void TeWarsztat_Grafik::uzupelnijStanowiska()
{
    // a station whose orders are all older than the recent ones still gets its row when an
    // order at it is due in the shown period
    stanowiska_ = StanowiskaGrafiku({ostatnie_, zlecenia_});
}

// The reverse of KolumnaDniaZlecenia: column 2 is hour 6, column 19 is 23, and column 20 gives
// GodzinaInna.
int TeWarsztat_Grafik::godzinaKolumny(int kolumna) const
{
    return kolumna >= 2 && kolumna <= 19 ? kolumna + 4 : GodzinaInna;
}

// In the week, column 2 adds 0 days and column 8 adds 6, counted from the start of the week in
// which the bar's period begins. In the day view the column plays no part.
TDateTime TeWarsztat_Grafik::dzienKolumny(bool tygodniowy, int kolumna)
{
    if (tygodniowy)
        return StartOfWeek(belkaTydzien->GetDataOd()) + (kolumna - 2);
    return std::floor(belkaDzien->GetDataOd());
}

void TeWarsztat_Grafik::Refill()
{
    if (pc->currentWidget() == tsTygodniowy)
        RefillTygodniowy();
    else
        RefillDzienny();
}

void TeWarsztat_Grafik::RefillDzienny()
{
    if (!pokazany_)
        return;
    // Must come first: it settles stanowiska_, whose size is the number of rows passed below.
    wczytaj(belkaDzien);
    const TDateTime dzien = dzienKolumny(false, 2);
    // the grid puts its own "lp" column first
    QStringList naglowki {QStringLiteral("stanowisko")};
    for (int h = 6; h <= 23; ++h)
        naglowki << QString::number(h);
    naglowki << QStringLiteral("-");
    WypelnijTabeleTekstami(gridDzien, stanowiska_.size(), naglowki, false,
                           [this, dzien](T_WoxGrid* g, TWoxBaseObject*, int s, TwoxFakeRow* row) {
                               if (s < 0 || s >= stanowiska_.size())
                                   return;
                               g->PutText(row, 1, wgNazwaStanowiska(stanowiska_.at(s)));
                               for (int kol = 2; kol <= wgKolumnaInna; ++kol) {
                                   QString tekst;
                                   // Orders sharing an hour are joined in one cell, separated by
                                   // commas.
                                   for (TWarsztat* z : ZleceniaKomorkiGrafiku(*zlecenia_, stanowiska_.at(s), dzien,
                                                                             godzinaKolumny(kol), false))
                                       AppendSep(tekst, EtykietaZleceniaGrafiku(*z), QStringLiteral(", "));
                                   g->PutText(row, kol, tekst);
                               }
                           },
                           this);
    // The rows stay in station order, with the one without a station on top.
    gridDzien->SetCanSort(false);
}

void TeWarsztat_Grafik::RefillTygodniowy()
{
    if (!pokazany_)
        return;
    // Replaces the orders of the day view in the shared list; the daily grid loads its own again
    // when its tab is opened.
    wczytaj(belkaTydzien);
    QStringList naglowki {QStringLiteral("stanowisko")};
    naglowki << wgDniTygodnia();
    WypelnijTabeleTekstami(gridTydzien, stanowiska_.size(), naglowki, false,
                           [this](T_WoxGrid* g, TWoxBaseObject*, int s, TwoxFakeRow* row) {
                               if (s < 0 || s >= stanowiska_.size())
                                   return;
                               g->PutText(row, 1, wgNazwaStanowiska(stanowiska_.at(s)));
                               for (int kol = 2; kol <= 8; ++kol) {
                                   QString tekst;
                                   // Here the day changes with the column. GodzinaInna only fills
                                   // the parameter, since the weekly search does not look at the
                                   // hour.
                                   for (TWarsztat* z : ZleceniaKomorkiGrafiku(*zlecenia_, stanowiska_.at(s),
                                                                             dzienKolumny(true, kol), GodzinaInna, true))
                                       AppendSep(tekst, EtykietaZleceniaGrafiku(*z), QStringLiteral(", "));
                                   g->PutText(row, kol, tekst);
                               }
                           },
                           this);
    gridTydzien->SetCanSort(false);
}

// Returns true once the list was offered, even if the user then chose nothing.
bool TeWarsztat_Grafik::KliknijKomorke(bool tygodniowy, int kolumna, int wiersz)
{
    if (kolumna < 2 || kolumna > (tygodniowy ? 8 : wgKolumnaInna) || wiersz < 0 || wiersz >= stanowiska_.size())
        return false;
    // Copied, because the refill at the end rebuilds stanowiska_.
    const QString stanowisko = stanowiska_.at(wiersz);
    const TDateTime dzien = dzienKolumny(tygodniowy, kolumna);
    const int godzina = tygodniowy ? GodzinaInna : godzinaKolumny(kolumna);
    const QString nazwa = stanowisko.isEmpty() ? wgBezStanowiska : QString(QLatin1Char('"') + stanowisko + QLatin1Char('"'));
    QString tytul = JoinScalarValues({nazwa, QStringLiteral("na"), DateTimeText(0, dzien)});
    if (godzina != GodzinaInna)
        tytul += QStringLiteral(" godzina ") + QString::number(godzina);
    TWoxStrings pozycje;
    for (TWarsztat* z : ZleceniaKomorkiGrafiku(*zlecenia_, stanowisko, dzien, godzina, tygodniowy))
        pozycje.AddObject(z->GetZnacznikText(), z);
    // The new order comes last, after however many orders the cell has, so its position is
    // remembered: 0 in an empty cell, 3 after three orders.
    const int nowe = pozycje.Add(QStringLiteral("- nowe zlecenie ") + tytul);
    TPickResult wynik;
    WybierzZListy(&pozycje, tytul, tygodniowy ? QStringLiteral("Pokaż zlecenie") : QStringLiteral("Wybierz zlecenie"), 0,
                  QString(), 0, wynik);
    if (wynik.Chosen) {
        // The new entry carries no object and is told apart by its position; the others bring
        // their order along.
        if (wynik.Index == nowe)
            DodajDoListy(BazaZlecenWarsztatowych(), NoweZlecenieGrafiku(stanowisko, dzien, godzina), false);
        else if (auto* z = dynamic_cast<TWarsztat*>(wynik.Object))
            z->PokazObiekt();
    }
    // Reloads after a cancelled choice as well. It comes after the last use of the picked order,
    // since loading replaces the contents of zlecenia_.
    if (tygodniowy)
        RefillTygodniowy();
    else
        RefillDzienny();
    return true;
}
