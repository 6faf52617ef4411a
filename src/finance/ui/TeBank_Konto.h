#pragma once
// "Konto": one own bank account: holder, name, number (white when it is a valid bank account
// or card number, yellow otherwise), bank, currency, opening date and balance.
#include "ui/woxForm.h"

#include <QString>

class QComboBox;
class QPushButton;
class TKontoBankowe;
class TWoxPanelDane;
class TwoxCalcEdit;
class TwoxDateEdit;
class TwoxEdit;

// The colour of an account number: white for empty, a bank account passing its check or a
// 16-digit card number passing the Luhn sum, yellow otherwise.
bool NumerKontaPoprawny(const QString& numer);

class TeBank_Konto : public TwoxForm {
    Q_OBJECT
public:
    explicit TeBank_Konto(QWidget* owner = nullptr);

    void Ustaw(TKontoBankowe* konto) { konto_ = konto; }
    void FormShow();
    void eNumerChange();
    void bZastosujClick();
    static bool Edytuj(TKontoBankowe& konto);

    TWoxPanelDane* posiadacz = nullptr;
    TwoxEdit* eNazwa = nullptr;
    TwoxEdit* eNumer = nullptr;
    TwoxEdit* eBank = nullptr;
    QComboBox* luWaluta = nullptr;
    TwoxDateEdit* eDataOtwarcia = nullptr;
    TwoxCalcEdit* eSaldoPoczatkowe = nullptr;
    QPushButton* bZastosuj = nullptr;

private:
    TKontoBankowe* konto_ = nullptr;
    // the bank's name this window put in from the number (the user's own text is left alone)
    QString bankZNumeru_;
};
