#pragma once
// The window "Pokój": one room of the hotel with its number, floor, beds, capacity, price,
// kind, equipment and state; a stored room keeps its number.
#include "ui/woxForm.h"

#include <memory>

class QCheckBox;
class QLabel;
class QPlainTextEdit;
class QPushButton;
class TPokoj;
class TwoxCalcEdit;
class TwoxEdit;
class TwoxIntEdit;

class TeHotel_Pokoj : public TwoxForm {
    Q_OBJECT
public:
    explicit TeHotel_Pokoj(TPokoj& pokoj, QWidget* owner = nullptr);
    // A window over a new room of its own (the window register's way to make one).
    Q_INVOKABLE explicit TeHotel_Pokoj(QWidget* owner = nullptr);
    ~TeHotel_Pokoj() override;
    static bool Pokaz(TPokoj& pokoj);

    void FormShow();
    void Pojemnosc();
    void bGotoweClick();

    QLabel* lbGUID = nullptr;
    TwoxEdit *eNumer = nullptr, *eNazwa = nullptr, *eNrTelefonu = nullptr;
    TwoxIntEdit *ePietro = nullptr, *ePowierzchnia = nullptr, *eIleLozek = nullptr, *eOsobMax = nullptr;
    TwoxCalcEdit* eCena = nullptr;
    QCheckBox *cbLozkoMalzenskie = nullptr, *cbMozliwaDostawka = nullptr, *cbApartament = nullptr, *cbPremium = nullptr,
              *cbDlaPalacych = nullptr, *cbDlaNiepelnosprawnych = nullptr, *cbBalkon = nullptr, *cbSalon = nullptr,
              *cbKlima = nullptr, *cbWanna = nullptr, *cbPrysznic = nullptr, *cbKuchnia = nullptr, *cbRezerwa = nullptr,
              *cbBrudny = nullptr, *cbRemont = nullptr;
    QPlainTextEdit *mOpis = nullptr, *mUwagi = nullptr;
    QPushButton *bZalaczniki = nullptr, *nOK = nullptr;

private:
    std::unique_ptr<TPokoj> wlasny_;
    TPokoj& p_;
};
