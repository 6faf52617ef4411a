#pragma once
// "Transakcja elektroniczna": one card or BLIK payment with its amount, description, dates,
// card data, currency and the document it settles.
#include "ui/woxForm.h"

class QLabel;
class QPushButton;
class TPlatnoscKarta;
class TwoxCalcEdit;
class TwoxCheckBox;
class TwoxClickableLabel;
class TwoxDateEdit;
class TwoxEdit;
class TwoxPropGrid;

class TeKarta : public TwoxForm {
    Q_OBJECT
public:
    explicit TeKarta(QWidget* owner = nullptr);
    ~TeKarta() override;

    void Ustaw(TPlatnoscKarta* platnosc) { platnosc_ = platnosc; }
    void FormShow();
    void bZmienWaluteClick();
    void PrzypiszSprzedazClick();
    void PrzypiszZakupClick();
    void bGotoweClick();
    static bool Edytuj(TPlatnoscKarta& platnosc);

    TwoxCalcEdit* eKwota = nullptr;
    TwoxEdit* eNumer = nullptr;
    TwoxEdit* eOpis = nullptr;
    TwoxDateEdit* eDataOperacji = nullptr;
    TwoxDateEdit* eDataRozliczenia = nullptr;
    TwoxCheckBox* cbRozliczono = nullptr;
    TwoxCheckBox* cbMOTO = nullptr;
    TwoxCheckBox* cbCVC = nullptr;
    TwoxCheckBox* cbBlik = nullptr;
    TwoxClickableLabel* lbWaluta = nullptr;   // the rate text with the currency's flag
    TwoxClickableLabel* lbSprzedaz = nullptr;
    TwoxClickableLabel* lbZakup = nullptr;
    TwoxPropGrid* szczegoly = nullptr;

private:
    void zapiszEdycje();
    void pokaz();
    TPlatnoscKarta* platnosc_ = nullptr;
};
