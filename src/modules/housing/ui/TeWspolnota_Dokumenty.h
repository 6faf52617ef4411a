#pragma once
// The window "Dokumenty wspólnoty": the letters and other documents of one community, sent
// in its own name or to one of its premises, and new ones of either kind.
#include "ui/woxForm.h"

class QLineEdit;
class TWoxBelkaFiltrujaca;
class TWspolnota;
class TwoxGrid;

class TeWspolnota_Dokumenty : public TwoxForm {
    Q_OBJECT
public:
    Q_INVOKABLE explicit TeWspolnota_Dokumenty(QWidget* owner = nullptr);

    void Ustaw(TWspolnota* wspolnota);
    Q_INVOKABLE void Refill();
    void bNowyClick();
    void bDlaLokaluClick();

    static bool Pokaz(TWspolnota& wspolnota);

    TWoxBelkaFiltrujaca* belka = nullptr;
    QLineEdit* eFiltr = nullptr;
    TwoxGrid* sg = nullptr;

protected:
    void showEvent(QShowEvent* event) override;

private:
    TWspolnota* w_ = nullptr;
    bool pokazany_ = false;
};
