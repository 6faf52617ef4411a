#pragma once
// The booking window "Umów nową wizytę": day, hour, duration, doctor, chair and name of a new
// visit, or of a visit being moved; shows whether the chosen moment is taken and proposes the
// next allowed and the first free term.
#include "core/woxTypes.h"
#include "ui/woxForm.h"

class QCheckBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class TPacjent;
class TWizyta;
class TwoxDateEdit;
class TwoxEdit;
class TwoxTimeEdit;

class TeWizyta_Umawianie : public TwoxForm {
    Q_OBJECT
public:
    Q_INVOKABLE explicit TeWizyta_Umawianie(QWidget* owner = nullptr);
    // Booking for the patient (wizyta nil) or moving the visit; the visit on OK, else nil.
    static TWizyta* Pokaz(TPacjent* pacjent, TWizyta* wizyta);
    void Ustaw(TPacjent* pacjent, TWizyta* wizyta);

    void FormShow();
    // The patient label: name, ID and PESEL with the party's glyph.
    void PokazPacjenta();
    void bPierwszaWolnaClick();
    void bPozniejClick();
    void OdswiezStan();
    // Confirm; edytuj opens the visit window afterwards.
    void Potwierdz(bool edytuj);
    TDateTime Moment() const;
    TWizyta* Wizyta() const { return wizyta_; }

    QPushButton* lbPacjent = nullptr;
    // the program's own date and time edits: a typed day or hour counts as one picked
    TwoxDateEdit* eData = nullptr;
    TwoxTimeEdit *eGodzina = nullptr, *eCzasTrwania = nullptr;
    QPushButton *lbCzasOdDo = nullptr, *bZajete = nullptr, *bPozniej = nullptr, *bPierwszaWolna = nullptr;
    QPushButton *woxClickableLabel2 = nullptr, *woxClickableLabel1 = nullptr;
    TwoxEdit *eLekarz = nullptr, *eFotel = nullptr, *eNazwa = nullptr;
    QPlainTextEdit* mUwagi = nullptr;
    QCheckBox* cbZabieg = nullptr;
    QLabel *Zabieg = nullptr, *Lekarska = nullptr;
    QPushButton *bGotowe = nullptr, *bWizytaTeraz = nullptr;

private:
    void ustawMoment(TDateTime m);
    TPacjent* pacjent_ = nullptr;
    TWizyta* wizyta_ = nullptr;
    bool edytujPo_ = false;
};
