#pragma once
// The rentals module "Wypożyczenia": the rentals issued in the main window's period, newest
// first; a new rental, a clone, and the linked car, repair order and invoice.
#include "ui/woxForm.h"

class QAction;
class QMenu;
class TWypozyczenie;
class TwoxGrid;

class TeWypozyczenia : public TwoxForm {
    Q_OBJECT
public:
    Q_INVOKABLE explicit TeWypozyczenia(QWidget* owner = nullptr);

    Q_INVOKABLE void Refill();
    void bNowaClick();
    void bSklonujClick();
    void PokazSamochod();
    void PokazZlecenie();
    void PokazFakture();

    TwoxGrid* sg = nullptr;
    QMenu* pm = nullptr;
    QAction* miSamochod = nullptr;
    QAction* miZlecenie = nullptr;
    QAction* miFaktura = nullptr;

protected:
    void showEvent(QShowEvent* event) override;

private:
    TWypozyczenie* wybrane();
    bool pokazany_ = false;
};

// The row of a rental in the rentals' grids from the column "numer" on (first column given).
class T_WoxGrid;
class TwoxFakeRow;
void WierszWypozyczenia(T_WoxGrid* grid, TwoxFakeRow* row, TWypozyczenie& w, int kolumna, bool zGrupa);
