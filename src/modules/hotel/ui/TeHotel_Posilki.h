#pragma once
// The module window "Hotel - Posiłki": for the chosen day how many persons of which room eat
// the board's meals, the next morning's breakfast among them, with the day's totals.
#include "modules/hotel/ui/woxHotelGrafikDnia.h"

class QLabel;

class TeHotel_Posilki : public THotelGrafikDnia {
    Q_OBJECT
public:
    Q_INVOKABLE explicit TeHotel_Posilki(QWidget* owner = nullptr);

    // The print's title: the period and the day of the breakfast.
    QString TytulWydruku() const override;

    QLabel* lbSniadanie = nullptr;

protected:
    bool NaGrafiku(TPokoj& pokoj, double dzien) override;
    void WypelnijWiersz(T_WoxGrid* g, TPokoj& pokoj, TwoxFakeRow* row, double dzien) override;
};
