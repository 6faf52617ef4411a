#pragma once
// The equipment picker "Wybierz sprzęt": the equipment of the store by its own filter, with new,
// change, delete and the repair history on the way.
#include "ui/woxForm.h"

class QLineEdit;
class TSprzet;
class TwoxGrid;

class TeSprzet_Wybierz : public TwoxForm {
    Q_OBJECT
public:
    Q_INVOKABLE explicit TeSprzet_Wybierz(QWidget* owner = nullptr);

    Q_INVOKABLE void Refill();
    TSprzet* Wybrany() const;
    // Closes with OK when a row holds equipment; else nothing.
    void bWybierzClick();
    void bNowyClick();
    void bHistoriaClick();

    QLineEdit* eFiltr = nullptr;
    TwoxGrid* sg = nullptr;

protected:
    void showEvent(QShowEvent* event) override;
};

// The chosen equipment; closing without a choice cancels silently.
TSprzet* WybierzSprzet();
