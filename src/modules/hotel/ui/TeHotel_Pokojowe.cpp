/*
 * Builds the housekeeping chart of one day, in which a room appears when it is dirty, was taken
 * the day before or is taken on the day itself. NaGrafiku chooses the rooms and WypelnijWiersz
 * fills a row for each, comparing the reservation of the previous day with that of the current
 * one. Countable cells hold a number beside their text. OpisGosciaHotelu words a reservation both
 * here and in the meals chart.
 */
#include "modules/hotel/ui/TeHotel_Pokojowe.h"

#include "core/woxDane.h"
#include "core/woxDaneTeksty.h"
#include "core/woxDaty.h"
#include "core/woxJoin.h"
#include "modules/hotel/ui/woxHotelWspolne.h"
#include "modules/hotel/wox_dm_Hotel.h"
#include "ui/woxColor.h"
#include "ui/woxGrid.h"
#include "ui/woxHandlers.h"

#include <QAction>
#include <QHBoxLayout>
#include <QMenu>
#include <QPushButton>

#include <cmath>

namespace {
// Column numbers in the order of the headings given to UlozGrafik. They start at 1 because "lp" is
// column 0; a change in one place needs the same change in the other.
enum { hkPokoj = 1, hkPietro, hkOsob, hkGosc, hkSprzatanie, hkReczniki, hkPosciel, hkPrzyjazd };
} // namespace

QString OpisGosciaHotelu(TRezerwacja& r, bool zOsobami)
{
    return JoinValues(QStringLiteral(" "), {r.ZnacznikGrupy().trimmed(), zOsobami ? r.IkonyOsob() : QString(), SafeDaneNazwa(r.Klient())});
}

TeHotel_Pokojowe::TeHotel_Pokojowe(QWidget* owner)
    : THotelGrafikDnia(owner, QStringLiteral("TeHotel_Pokojowe"), QStringLiteral("Hotel - Housekeeping"))
{
    DodajPrzyciskDrukuj();
    bWiecej = new QPushButton(QStringLiteral("Więcej"), this);
    bWiecej->setObjectName(QStringLiteral("bWiecej"));
    bWiecej->setFlat(true);
    gora->addWidget(bWiecej);
    // The closing list names the columns for which WypelnijWiersz stores a number with SetInt64
    // beside the text.
    UlozGrafik({QStringLiteral("lp"), QStringLiteral("pokój"), QStringLiteral("piętro"), QStringLiteral("osób"), QStringLiteral("gość"),
                QStringLiteral("sprzątanie"), QStringLiteral("ręczniki"), QStringLiteral("pościel"), QStringLiteral("przyjazd")},
               QStringLiteral("Dzienny grafik pokojowych"), {hkGosc, hkReczniki, hkPosciel, hkPrzyjazd});
    sg->SetColWidth(hkGosc, 240);
    sg->SetColWidth(hkPrzyjazd, 240);
    sg->OnGetCellColor3 = [](T_WoxGrid*, TWoxBaseObject* obj, int, bool sel, QColor& tlo, QColor&, bool&, QFont&) {
        if (auto* p = dynamic_cast<TPokoj*>(obj); p && !sel)
            tlo = ToQColor(p->KolorWiersza(false));
    };
    // "Więcej" opens the window's menu
    pm = new QMenu(this);
    pm->setObjectName(QStringLiteral("pm"));
    QAction* drukuj = pm->addAction(QStringLiteral("Drukuj grafik"));
    addAction(drukuj);
    connect(drukuj, &QAction::triggered, this, [this] { RunHandler([this] { DrukujClick(); }); });
    sg->PopupMenu = pm;
    connect(bWiecej, &QPushButton::clicked, this, [this] { pm->popup(bWiecej->mapToGlobal(QPoint(0, bWiecej->height()))); });
}

bool TeHotel_Pokojowe::NaGrafiku(TPokoj& p, double d)
{
    // The day before is asked about as well because a guest who leaves on day d is found only
    // through d - 1, and that room still needs cleaning.
    return p.Brudny() || p.RezerwacjaNaDzien(false, d - 1) || p.RezerwacjaNaDzien(false, d);
}

void TeHotel_Pokojowe::WypelnijWiersz(T_WoxGrid* g, TPokoj& pokoj, TwoxFakeRow* row, double d)
{
    TPokoj* p = &pokoj;
    g->PutText(row, hkPokoj, p->Numer());
    g->PutText(row, hkPietro, PietroTekst(p));
    g->PutText(row, hkOsob, p->IkonyMiejsc());
    // a row that cannot be filled (a damaged reservation) stays partly empty
    try {
        TRezerwacja* r1 = p->RezerwacjaNaDzien(false, d - 1);
        TRezerwacja* r2 = p->RezerwacjaNaDzien(false, d);
        if (r1) {
            g->PutText(row, hkGosc, linki.Link(r1, OpisGosciaHotelu(*r1, true)));
            // The cell shows the guest's name, but the number behind it is the head count: 2
            // adults and 1 child store 3.
            row->SetInt64(hkGosc, r1->IleOsob() + r1->IleDzieci());
            // Cleaning due on this day takes precedence over the dirty mark. The departure is
            // rounded down before the comparison, so a time of day in it does not hide the match:
            // 45000.46 counts as day 45000.
            if (p->SprzatanieNaDzien(d))
                g->PutText(row, hkSprzatanie, d == std::floor(r1->DataWyjazdu()) ? QStringLiteral("<B>WYJAZD") : QStringLiteral("bieżące"));
            else if (p->Brudny())
                g->PutText(row, hkSprzatanie, QStringLiteral("* BRUDNY"));
            const int reczniki = p->RecznikiNaDzien(d), posciel = p->PoscielNaDzien(d);
            // Zero sets leave the cell blank for the reader, while the number 0 is still stored.
            g->PutText(row, hkReczniki, reczniki ? QString::number(reczniki) : QString());
            row->SetInt64(hkReczniki, reczniki);
            g->PutText(row, hkPosciel, posciel ? QString::number(posciel) : QString());
            row->SetInt64(hkPosciel, posciel);
        }
        // The same reservation on both days is a stay that goes on, not an arrival. When one party
        // leaves on the 14th and another comes that day, r1 and r2 differ and both guest columns
        // are filled.
        if (r2 && r2 != r1) {
            g->PutText(row, hkPrzyjazd, linki.Link(r2, OpisGosciaHotelu(*r2, true)));
            row->SetInt64(hkPrzyjazd, r2->IleOsob() + r2->IleDzieci());
        }
    } catch (const std::exception&) {
    }
}
