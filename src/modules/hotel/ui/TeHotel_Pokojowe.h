#pragma once
// The module window "Hotel - Housekeeping": for the chosen day the rooms to clean, the towel and
// bedding sets to change, the guests who leave and who arrive, with the day's totals.
#include "core/woxTypes.h"
#include "ui/woxForm.h"

#include <memory>

class QMenu;
class QPushButton;
class TRezerwacja;
class TWoxBelkaFiltrujaca;
class TwoxGrid;
class TwoxTempList;

class TeHotel_Pokojowe : public TwoxForm {
    Q_OBJECT
public:
    Q_INVOKABLE explicit TeHotel_Pokojowe(QWidget* owner = nullptr);
    ~TeHotel_Pokojowe() override;

    void Wypelnij();
    void DrukujClick();
    TDateTime Dzien() const { return dzien_; }

    TWoxBelkaFiltrujaca* belka = nullptr;
    TwoxGrid* sg = nullptr;
    QPushButton *bDrukuj = nullptr, *bWiecej = nullptr;
    QMenu* pm = nullptr;

protected:
    void showEvent(QShowEvent* event) override;

private:
    std::unique_ptr<TwoxTempList> pokoje_;
    TDateTime dzien_ = 0;
    bool pokazany_ = false;
};

// A reservation as a cell of the daily charts: group mark, persons and customer.
QString OpisGosciaHotelu(TRezerwacja& r, bool zOsobami);
