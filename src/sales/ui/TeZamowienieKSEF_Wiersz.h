#pragma once
// "Wiersz zamówienia KSEF": one line of a KSeF order; the values follow the quantity, the rate
// and the unit price of the line's price mode.
#include "ui/woxForm.h"

class TWierszZamowieniaKSEF;
class TwoxButton;
class TwoxCalcEdit;
class TwoxEdit;

class TeZamowienieKSEF_Wiersz : public TwoxForm {
    Q_OBJECT
public:
    Q_INVOKABLE explicit TeZamowienieKSEF_Wiersz(QWidget* owner = nullptr);

    static bool Edytuj(TWierszZamowieniaKSEF& wiersz);
    void Ustaw(TWierszZamowieniaKSEF* wiersz);
    void FormShow();
    void Przelicz();
    void bGotoweClick();
    void bInstrukcjaClick();

    TwoxEdit *eNazwa = nullptr, *eIndeks = nullptr, *eEAN = nullptr, *ePKWiU = nullptr, *eCN = nullptr, *ePKOB = nullptr,
             *eJm = nullptr, *eStawkaVAT = nullptr, *eGTU = nullptr, *eProcedura = nullptr;
    TwoxCalcEdit *eIlosc = nullptr, *eCenaNetto = nullptr, *eCenaBrutto = nullptr, *eKwotaAkcyzy = nullptr,
                 *eWartoscNetto = nullptr, *eKwotaVAT = nullptr, *eWartoscBrutto = nullptr;
    TwoxButton *bInstrukcja = nullptr, *bJakToDziala = nullptr, *bGotowe = nullptr;

private:
    TWierszZamowieniaKSEF* w_ = nullptr;
};

// The Ministry's brochure on the FA(3) structure.
extern const char* const InstrukcjaFA3Url;
