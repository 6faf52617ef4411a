#pragma once
// "Przelew": a plain transfer's recipient and sender, title, amount, date and flags, with the
// split-payment panel shown while the split box is ticked; written to the transfer only on "Gotowe".
#include "ui/woxForm.h"

class QCheckBox;
class QWidget;
class TPrzelew;
class TWoxPanelDane;
class TwoxCalcEdit;
class TwoxClickableLabel;
class TwoxDateEdit;
class TwoxEdit;

class TePrzelew : public TwoxForm {
    Q_OBJECT
public:
    Q_INVOKABLE explicit TePrzelew(QWidget* owner = nullptr);
    ~TePrzelew() override;

    static bool Edytuj(TPrzelew& przelew);
    void Ustaw(TPrzelew* przelew) { przelew_ = przelew; }
    void FormShow();
    void PokazSplit();
    void OdbiorcaZmieniony();
    void bGotoweClick();

    TwoxClickableLabel* lbKalkulator = nullptr;
    TWoxPanelDane* pOdbiorca = nullptr;
    TWoxPanelDane* pNadawca = nullptr;
    TwoxEdit* eTytul = nullptr;
    TwoxCalcEdit* eKwota = nullptr;
    TwoxDateEdit* eData = nullptr;
    QCheckBox* cbPlanowany = nullptr;
    QCheckBox* cbZrealizowany = nullptr;
    QCheckBox* cbSplit = nullptr;
    QCheckBox* cbDrukujDate = nullptr;
    QCheckBox* cbGotowkowy = nullptr;
    QWidget* pSplit = nullptr;
    TwoxCalcEdit* eVAT = nullptr;
    TwoxEdit* eFaktura = nullptr;
    TwoxEdit* eNIP = nullptr;

private:
    TPrzelew* przelew_ = nullptr;
};
