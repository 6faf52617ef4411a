#pragma once
// "Potwierdzenie salda": the contractor, the amounts, the title and the accounts of a balance
// confirmation request; "Gotowe" prints it and closes when the page was printed.
#include "core/woxTypes.h"
#include "ui/woxForm.h"

class QCheckBox;
class QLabel;
class QWidget;
class TWoxPanelDane;
class TwoxCalcEdit;
class TwoxDateEdit;
class TwoxEdit;
struct TDanePotwierdzeniaSalda;

class TePotwierdzenieSalda : public TwoxForm {
    Q_OBJECT
public:
    Q_INVOKABLE explicit TePotwierdzenieSalda(QWidget* owner = nullptr);

    // The balance: 0 with "brak salda" ticked.
    Currency Saldo() const;
    // The amounts panel, the balance and its words.
    void Odswiez();
    // What goes to the print (the own company and the contractor are the caller's to fill).
    TDanePotwierdzeniaSalda Dane() const;
    void bDrukujClick();

    TWoxPanelDane* frame = nullptr;
    QCheckBox* cbBrakSalda = nullptr;
    QWidget* pKwoty = nullptr;
    TwoxCalcEdit* ceNaleznosc = nullptr;
    TwoxCalcEdit* ceWplynelo = nullptr;
    QLabel* lbSaldo = nullptr;
    QLabel* lbSaldoSlownie = nullptr;
    TwoxEdit* eKontoWinien = nullptr;
    TwoxEdit* eKontoMa = nullptr;
    TwoxEdit* eTytulem = nullptr;
    TwoxDateEdit* eData = nullptr;
    QCheckBox* cbStronaAdresowa = nullptr;

protected:
    void showEvent(QShowEvent* event) override;
};
