#pragma once
// The rental fleet module "Wypożyczalnia": the fleet with each car's rental state, the selected
// car's rentals below it, a new car and a rental of the selected car at once.
#include "ui/woxForm.h"

class QMenu;
class TSamochod;
class TwoxGrid;

class TeWypozyczalnia : public TwoxForm {
    Q_OBJECT
public:
    Q_INVOKABLE explicit TeWypozyczalnia(QWidget* owner = nullptr);

    Q_INVOKABLE void Refiff();
    void bNowaClick();
    // A rental of the selected car from now, refused while the car is rented.
    void bWypozyczTerazClick();
    void sgClick();

    TwoxGrid* sg = nullptr;
    TwoxGrid* sgDolny = nullptr;
    QMenu* pm = nullptr;

protected:
    void showEvent(QShowEvent* event) override;
};
