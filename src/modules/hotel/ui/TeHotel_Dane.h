#pragma once
// The window "Dane hotelu": the published fields of the hotel record (name, description,
// category, prices, hours, housekeeping and meal times) edited in the property grid.
#include "ui/woxForm.h"

class QPushButton;
class THotel;
class TwoxPropGrid;

class TeHotel_Dane : public TwoxForm {
    Q_OBJECT
public:
    Q_INVOKABLE explicit TeHotel_Dane(QWidget* owner = nullptr);
    static bool Pokaz(THotel& hotel);

    void Wczytaj(THotel* hotel);
    void bDaneClick();
    void bGotoweClick();

    TwoxPropGrid* g = nullptr;
    QPushButton *bDane = nullptr, *bGotowe = nullptr;

private:
    THotel* hotel_ = nullptr;
};
