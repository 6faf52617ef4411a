#pragma once
// The equipment's history "Historia sprzętu": its service orders of the period with their lines.
#include "ui/woxForm.h"

class QLabel;
class TSprzet;
class TWoxBelkaFiltrujaca;
class TwoxGrid;

class TeSprzet_Historia : public TwoxForm {
    Q_OBJECT
public:
    Q_INVOKABLE explicit TeSprzet_Historia(QWidget* owner = nullptr);

    void UstawSprzet(TSprzet* sprzet);
    Q_INVOKABLE void Refill();
    void sgClick();

    TWoxBelkaFiltrujaca* belka = nullptr;
    QLabel* lbSprzet = nullptr;
    TwoxGrid* sg = nullptr;
    TwoxGrid* sgDolny = nullptr;

private:
    TSprzet* sprzet_ = nullptr;
};

// The history modal; nullptr shows "nie ustawiono sprzętu" and an empty list.
void HistoriaSprzetu(TSprzet* sprzet);
