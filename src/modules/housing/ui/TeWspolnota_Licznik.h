#pragma once
// The meter editor "Licznik": the kind menu, status and settlement rows, the meter's readings
// oldest first with "Nowy odczyt" and "Zmień", its location and replacement, its technical data.
#include "ui/woxForm.h"

class QPushButton;
class QTabWidget;
class TLicznik;
class TOdczytLicznika;
class TWoxMenuLabel;
class TwoxGrid;
class TwoxPropGrid;

class TeWspolnota_Licznik : public TwoxForm {
    Q_OBJECT
public:
    Q_INVOKABLE explicit TeWspolnota_Licznik(QWidget* owner = nullptr);

    void Wczytaj(TLicznik* licznik);
    void RefillOdczyty();
    void bNowyOdczytClick();
    void bZmienClick();
    void bGotoweClick();

    TWoxMenuLabel* lbRodzaj = nullptr;
    TwoxPropGrid* uf = nullptr;
    QTabWidget* pc = nullptr;
    TwoxGrid* sgOdczyty = nullptr;
    TwoxPropGrid* uMontaz = nullptr;
    TwoxPropGrid* uTechniczne = nullptr;
    QPushButton* bGotowe = nullptr;

private:
    // the kind and the property rows written into the meter, as "Gotowe" writes them
    void zapiszWOknie();
    void przebuduj();
    TLicznik* l_ = nullptr;
};

// The editor for the meter; True when closed with "Gotowe".
bool EdytujLicznik(TLicznik& licznik);
