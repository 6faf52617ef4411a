#pragma once
// The receivable window: title, remarks, amount and date in edits, the rest in a property grid.
// Like the payment window it edits a copy and writes the receivable only on "Gotowe".
#include "ui/woxForm.h"

#include <memory>

class QPushButton;
class TNaleznosc;
class TwoxCalcEdit;
class TwoxDateEdit;
class TwoxEdit;
class TwoxMemo;
class TwoxPropGrid;

bool EdytujNaleznosc(TNaleznosc* naleznosc);

class TeNaleznosc : public TwoxForm {
    Q_OBJECT
public:
    explicit TeNaleznosc(QWidget* owner = nullptr);
    ~TeNaleznosc() override;

    void Ustaw(TNaleznosc* naleznosc);
    void FormShow();
    void bOKClick();
    TNaleznosc* Kopia() const { return kopia_.get(); }

    TwoxEdit* eTytulem = nullptr;
    TwoxMemo* eUwagi = nullptr;
    TwoxCalcEdit* eKwota = nullptr;
    TwoxDateEdit* eData = nullptr;
    TwoxPropGrid* szczegoly = nullptr;
    QPushButton* bOK = nullptr;

private:
    TNaleznosc* naleznosc_ = nullptr;
    std::unique_ptr<TNaleznosc> kopia_;
};
