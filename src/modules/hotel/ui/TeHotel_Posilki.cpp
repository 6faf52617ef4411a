/*
 * Builds the meals chart of one day: rooms with a reservation for that day, with the persons who
 * get dinner, supper and the next morning's breakfast. NaGrafiku picks the rooms, and
 * WypelnijWiersz decides from the reservation's service which meal cells to fill. Each filled meal
 * cell stores the head count behind its icons, in the columns that the constructor names to
 * UlozGrafik. The breakfast belongs to the day after the chart's date, which the departure column
 * and the print title take into account.
 */
#include "modules/hotel/ui/TeHotel_Posilki.h"

#include "core/woxDaty.h"
#include "core/woxJoin.h"
#include "core/woxOdmiana.h"
#include "modules/hotel/ui/TeHotel_Pokojowe.h"
#include "modules/hotel/ui/woxHotelWspolne.h"
#include "modules/hotel/wox_dm_Hotel.h"
#include "ui/WoxBelkaFiltrujaca.h"
#include "ui/woxColor.h"
#include "ui/woxGrid.h"
#include "ui/woxHandlers.h"

#include <QHBoxLayout>
#include <QLabel>

#include <cmath>

namespace {
// The order follows the headings given to UlozGrafik, with "lp" as column 0; the two lists must be
// changed together.
enum { hmPokoj = 1, hmOsob, hmGosc, hmObiad, hmKolacja, hmSniadanie, hmWyjezdza, hmUwagi };
} // namespace

TeHotel_Posilki::TeHotel_Posilki(QWidget* owner)
    : THotelGrafikDnia(owner, QStringLiteral("TeHotel_Posilki"), QStringLiteral("Hotel - Posiłki"))
{
    lbSniadanie = new QLabel(QStringLiteral("(śniadanie na dzień następny)"), this);
    lbSniadanie->setObjectName(QStringLiteral("lbSniadanie"));
    gora->addWidget(lbSniadanie);
    DodajPrzyciskDrukuj();
    UlozGrafik({QStringLiteral("lp"), QStringLiteral("pokój"), QStringLiteral("osób"), QStringLiteral("gość"), QStringLiteral("obiad"),
                QStringLiteral("kolacja"), QStringLiteral("śniadanie (D+1)"), QStringLiteral("wyjeżdża"), QStringLiteral("uwagi")},
               QStringLiteral("Dzienny grafik posiłków"), {hmOsob, hmObiad, hmKolacja, hmSniadanie});
    sg->SetColWidth(hmGosc, 260);
    sg->SetColWidth(hmSniadanie, 140);
    sg->OnGetCellColor3 = [](T_WoxGrid*, TWoxBaseObject* obj, int, bool sel, QColor& tlo, QColor&, bool&, QFont&) {
        // Odd floors are tinted and even ones white, so neighbouring floors stand apart. The test
        // is "!= 0" and not "== 1" because in C++ the remainder of -1 is -1, and a floor below
        // ground would otherwise count as even.
        if (auto* p = dynamic_cast<TPokoj*>(obj); p && !sel)
            tlo = ToQColor(p->Pietro() % 2 != 0 ? 0xE3F2F0 : 0xFFFFFF);
    };
}

bool TeHotel_Posilki::NaGrafiku(TPokoj& p, double d) { return p.RezerwacjaNaDzien(false, d); }

void TeHotel_Posilki::WypelnijWiersz(T_WoxGrid* g, TPokoj& pokoj, TwoxFakeRow* row, double d)
{
    TPokoj* p = &pokoj;
    g->PutText(row, hmPokoj, p->Numer());
    // a row that cannot be filled (a damaged reservation) stays partly empty
    try {
        TRezerwacja* r = p->RezerwacjaNaDzien(false, d);
        if (!r)
            return;
        const int osob = r->IleOsob() + r->IleDzieci();
        // Puts a text in the cell and the same head count behind it, whatever the text says. Meals
        // without such a call have neither text nor number.
        auto wartosc = [&](int kolumna, const QString& tekst) {
            g->PutText(row, kolumna, tekst);
            row->SetInt64(kolumna, osob);
        };
        // Children are named only when there are some: 2 adults and 1 child read "2+1D" with 3
        // stored, 2 adults alone read "2".
        wartosc(hmOsob, QString::number(r->IleOsob()) +
                            (r->IleDzieci() > 0 ? QStringLiteral("+") + QString::number(r->IleDzieci()) + QStringLiteral("D")
                                                : QString()));
        g->PutText(row, hmGosc, JoinValues(QStringLiteral(" "), {linki.Link(r, OpisGosciaHotelu(*r, false)), r->UwagaDoPosilkow()}));
        // The service decides the meals: dinner needs serwisFB, supper serwisHB or serwisFB, and
        // breakfast any value from serwisBB to serwisFB. The last test is a range, so renumbering
        // these constants would change who is given breakfast.
        const int serwis = r->_Serwis();
        if (serwis == serwisFB)
            wartosc(hmObiad, r->IkonyPosilkow(true, false, false));
        if (serwis == serwisHB || serwis == serwisFB)
            wartosc(hmKolacja, r->IkonyPosilkow(false, true, false));
        if (serwis >= serwisBB && serwis <= serwisFB)
            wartosc(hmSniadanie, JoinValues(QStringLiteral(" "), {r->IkonyPosilkow(false, false, true),
                                                                  r->GodzinaSniadania() != 0 ? TimeHHMMText(r->GodzinaSniadania()) : QString()}));
        // Leaving on the next day is stressed because the breakfast in this row is then the
        // guest's last meal: on a chart for the 14th a departure on the 15th reads "TAK", any
        // other departure shows its date.
        g->PutText(row, hmWyjezdza, std::floor(r->DataWyjazdu()) == d + 1 ? QStringLiteral("<B>TAK")
                                                                             : FormatDatePL(QStringLiteral("d-mm-yyyy"), r->DataWyjazdu()));
    } catch (const std::exception&) {
    }
}

QString TeHotel_Posilki::TytulWydruku() const
{
    // The breakfast date is one day ahead of the chart: a print for the 14th names the 15th.
    return belka->GetOkresTekst() + QStringLiteral(" ") + WrapInParentheses(QStringLiteral("śniadanie: ") + LongDateText(Dzien() + 1));
}
