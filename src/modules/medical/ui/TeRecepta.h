#pragma once
// The window "Recepta papierowa": one paper prescription with its checks of the number, REGON
// and PESEL, a number from the pool, the patient picker and the preview of the form.
#include "ui/woxForm.h"

#include <memory>

class QComboBox;
class QDateEdit;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class TRecepta;
class T_woxEdit;

class TeRecepta : public TwoxForm {
    Q_OBJECT
public:
    explicit TeRecepta(TRecepta& recepta, QWidget* owner = nullptr);
    // A window over a new prescription of its own (the window register's way to make one).
    Q_INVOKABLE explicit TeRecepta(QWidget* owner = nullptr);
    ~TeRecepta() override;
    static bool Pokaz(TRecepta& recepta);

    void FormShow();
    void bOKClick();
    void bWstawNumerClick();
    void eNumerChange();
    void eRegonChange();
    void ePESELChange();
    void bWstawPacjentaClick();
    void bPodgladClick();
    // The controls into the record.
    void Zapisz();

    QLineEdit *eNumer = nullptr, *eLekarz = nullptr, *ePWZ = nullptr;
    T_woxEdit *eRegon = nullptr, *ePESEL = nullptr;
    QLabel* lbNumer = nullptr;
    QPushButton *bWstawNumer = nullptr, *bWstawPacjenta = nullptr, *bPodglad = nullptr, *bOK = nullptr;
    QPlainTextEdit *eWystawca = nullptr, *ePacjent = nullptr;
    QComboBox *eNFZ = nullptr, *eUprawnienia = nullptr;
    QLineEdit* eLek[5] = {};
    QLineEdit* eDawkowanie[5] = {};
    QLineEdit* eOdplatnosc[5] = {};
    QDateEdit *eDataWystawienia = nullptr, *eRealizacjaOd = nullptr;

private:
    void ustawPacjenta();
    std::unique_ptr<TRecepta> wlasna_;
    TRecepta& r_;
};

// The combo items of the payer and of the entitlements.
QStringList PozycjeNFZ();
QStringList PozycjeUprawnien();
// The code part of a combo text (before the first ":").
QString KodZPozycji(const QString& tekst);
