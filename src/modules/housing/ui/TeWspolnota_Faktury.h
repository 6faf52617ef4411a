#pragma once
// The window "Faktury do naliczeń wspólnoty": the invoices one community issued for its
// charges, their edit, print, mail and payment, and a correction in the community's own
// number sequence.
#include "ui/woxForm.h"

class QLineEdit;
class TFaktura;
class TWoxBelkaFiltrujaca;
class TWspolnota;
class TwoxGrid;

class TeWspolnota_Faktury : public TwoxForm {
    Q_OBJECT
public:
    Q_INVOKABLE explicit TeWspolnota_Faktury(QWidget* owner = nullptr);

    void Ustaw(TWspolnota* wspolnota);
    Q_INVOKABLE void Refill();
    void bZmienClick();
    void bZaplataClick();
    void bDrukujClick();
    void bWyslijClick();
    void bKorektaClick();
    void bWykazClick();

    // The window for the community; True when closed with OK.
    static bool Pokaz(TWspolnota& wspolnota);

    TWoxBelkaFiltrujaca* belka = nullptr;
    QLineEdit* eFiltr = nullptr;
    TwoxGrid* sg = nullptr;

protected:
    void showEvent(QShowEvent* event) override;

private:
    TFaktura* wybrana();
    TWspolnota* w_ = nullptr;
    bool pokazany_ = false;
};
