#pragma once
// "Transakcja": one transaction of an own bank account: counterparty, dates, credit and debit,
// title, number, description, the statement mark and the invoice and payment it concerns.
#include "ui/woxForm.h"

class QLabel;
class TwoxClickableLabel;
class QPushButton;
class TTransakcja;
class TWoxPanelDane;
class TwoxCalcEdit;
class TwoxCheckBox;
class TwoxDateEdit;
class TwoxEdit;
class TwoxMemo;

class TeBank_Transakcja : public TwoxForm {
    Q_OBJECT
public:
    explicit TeBank_Transakcja(QWidget* owner = nullptr);

    void Ustaw(TTransakcja* transakcja) { transakcja_ = transakcja; }
    void FormShow();
    void eDataExit();
    void bOKClick();
    static bool Edytuj(TTransakcja& transakcja);

    TWoxPanelDane* posiadacz = nullptr;
    TwoxClickableLabel* lbKonto = nullptr;   // the account with its bank glyph
    TwoxDateEdit* eData = nullptr;
    TwoxDateEdit* eDataKsiegowania = nullptr;
    TwoxCalcEdit* eMa = nullptr;
    TwoxCalcEdit* eWinien = nullptr;
    TwoxEdit* eTytulem = nullptr;
    TwoxEdit* eNumer = nullptr;
    TwoxMemo* eOpis = nullptr;
    TwoxCheckBox* cbPotwierdzona = nullptr;
    TwoxEdit* eNumerFaktury = nullptr;
    TwoxEdit* eDataFaktury = nullptr;
    TwoxEdit* eTytulWplaty = nullptr;
    TwoxEdit* eDataWplaty = nullptr;
    TwoxEdit* eNumerKP = nullptr;
    TwoxCalcEdit* eSaldo = nullptr;
    TwoxCheckBox* cbDodajJakoWplate = nullptr;
    QPushButton* bOK = nullptr;

private:
    TTransakcja* transakcja_ = nullptr;
    bool pokazane_ = false;
};
