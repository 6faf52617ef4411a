#pragma once
// "Szkoła - Płatności": the course settlements of the school's students in the period, by kind.
// The school records come from the school module through SzkolaPlatnosciHooks.
#include "ui/woxForm.h"

class TwoxClickableLabel;
class TwoxGrid;
class TWoxMenuLabel;

class TeSzkola_Platnosci : public TwoxForm {
    Q_OBJECT
public:
    Q_INVOKABLE explicit TeSzkola_Platnosci(QWidget* owner = nullptr);
    ~TeSzkola_Platnosci() override;

    Q_INVOKABLE void Refill();
    void bDodajRozliczenieClick();
    void bKPClick();

    // the kind of settlements listed: all, unpaid, overdue, paid
    TWoxMenuLabel* cbJakie = nullptr;
    TwoxGrid* sg = nullptr;
    TwoxClickableLabel *bDodajRozliczenie = nullptr, *bKP = nullptr, *lbFaktura = nullptr;

protected:
    void showEvent(QShowEvent* event) override;
};
