#pragma once
// The module window "Hotel - Housekeeping": for the chosen day the rooms to clean, the towel and
// bedding sets to change, the guests who leave and who arrive, with the day's totals.
#include "modules/hotel/ui/woxHotelGrafikDnia.h"

class QMenu;
class TRezerwacja;

class TeHotel_Pokojowe : public THotelGrafikDnia {
    Q_OBJECT
public:
    Q_INVOKABLE explicit TeHotel_Pokojowe(QWidget* owner = nullptr);

    QPushButton* bWiecej = nullptr;
    QMenu* pm = nullptr;

protected:
    bool NaGrafiku(TPokoj& pokoj, double dzien) override;
    void WypelnijWiersz(T_WoxGrid* g, TPokoj& pokoj, TwoxFakeRow* row, double dzien) override;
};

// A reservation as a cell of the daily charts: group mark, persons and customer.
QString OpisGosciaHotelu(TRezerwacja& r, bool zOsobami);
