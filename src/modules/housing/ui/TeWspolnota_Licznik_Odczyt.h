#pragma once
// The reading entry "Odczyt licznika": date and state with the consumption, 30-day rate and
// value they give; a new reading must follow the last one.
#include "ui/woxForm.h"

class QLabel;
class QPushButton;
class TOdczytLicznika;
class TwoxCalcEdit;
class TwoxDateEdit;

class TeWspolnota_Licznik_Odczyt : public TwoxForm {
    Q_OBJECT
public:
    Q_INVOKABLE explicit TeWspolnota_Licznik_Odczyt(QWidget* owner = nullptr);

    void Wczytaj(TOdczytLicznika* odczyt);
    void Informacja();
    void bGotoweClick();

    QLabel* lbNazwa = nullptr;
    TwoxDateEdit* eData = nullptr;
    TwoxCalcEdit* eStan = nullptr;
    QLabel* lbStan = nullptr;
    TwoxDateEdit* eDataMontazu = nullptr;
    TwoxDateEdit* ePoprzedniOdczyt = nullptr;
    TwoxCalcEdit* ePoprzedniStan = nullptr;
    QLabel* lbInfo = nullptr;
    QPushButton* bGotowe = nullptr;

private:
    TOdczytLicznika* o_ = nullptr;
    bool nowy_ = false;
};

// The reading entry for the reading; True when closed with "Gotowe".
bool EdytujOdczytLicznika(TOdczytLicznika& odczyt);
