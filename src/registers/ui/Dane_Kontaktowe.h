#pragma once
// The contact person of a party record: first name, surname, three phones and the e-mail,
// edited in place in a small modal dialog. Lists of contractors and of service and workshop
// orders open it for the party of their current row.
#include "ui/woxForm.h"

class QPushButton;
class TDane;
class T_woxEdit;

class TeDane_Kontaktowe : public TwoxForm {
    Q_OBJECT
public:
    explicit TeDane_Kontaktowe(TDane* Dane, QWidget* owner = nullptr);

    void PokazDane();
    void bGotoweClick();

    T_woxEdit *eImie, *eNazwisko, *eTelefon, *eTelefon2, *eTelefon3, *eEmail;
    QPushButton* bGotowe;

private:
    TDane* dane_;
};

// Locks the record, shows the dialog and unlocks (a change commits to the record's owner);
// true when the dialog was confirmed. Cancelling writes nothing.
bool EdytujDaneKontaktowe(TDane* Dane);
