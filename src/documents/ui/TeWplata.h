#pragma once
// The payment window: the payment's fields in a property grid, its remarks, and a cash receipt
// for a new payment of a document. The grid edits a copy; the payment takes the copy's values
// only on "Gotowe", so closing the window any other way leaves it as it was.
#include "ui/woxForm.h"

#include <memory>

class QPushButton;
class TWplata;
class TwoxCheckBox;
class TwoxMemo;
class TwoxPanel;
class TwoxPropGrid;

bool EdytujWplate(TWplata* wplata);

class TeWplata : public TwoxForm {
    Q_OBJECT
public:
    explicit TeWplata(QWidget* owner = nullptr);
    ~TeWplata() override;

    void Ustaw(TWplata* wplata);
    void FormShow();
    void bOKClick();
    // The copy the grid edits.
    TWplata* Kopia() const { return kopia_.get(); }

    TwoxPropGrid* szczegoly = nullptr;
    TwoxMemo* mUwagi = nullptr;
    TwoxPanel* pTransakcja = nullptr;
    TwoxCheckBox* cbPowiazanaTransakcja = nullptr;
    TwoxCheckBox* cbWystawKP = nullptr;
    QPushButton* bOK = nullptr;

private:
    void wystawKP();

    TWplata* wplata_ = nullptr;
    std::unique_ptr<TWplata> kopia_;
};
