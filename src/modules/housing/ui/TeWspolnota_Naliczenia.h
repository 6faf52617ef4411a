#pragma once
// The window "Naliczenia wspólnoty": the community's premises with the totals of their charges
// on the left, the charges window of the clicked premises on the right, and the monthly charge
// wizard for the whole community or one premises, with the community's data, rates and meters.
#include "ui/woxForm.h"

class QMenu;
class QWidget;
class TLokal;
class TWspolnota;
class TeLokal_Naliczenia;
class TwoxGrid;

class TeWspolnota_Naliczenia : public TwoxForm {
    Q_OBJECT
public:
    Q_INVOKABLE explicit TeWspolnota_Naliczenia(QWidget* owner = nullptr);
    ~TeWspolnota_Naliczenia() override;

    void Ustaw(TWspolnota* wspolnota) { w_ = wspolnota; }
    TWspolnota* Wspolnota() const { return w_; }
    Q_INVOKABLE void Refill();

    void sgClick();
    void bNaliczeniaWspolnotyClick();
    void bNaliczenieLokaluClick();
    void bDaneLokaluClick();
    void bDaneWspolnotyClick();
    void bStawkiClick(int strona);
    void bLicznikiClick();
    TeLokal_Naliczenia* Osadzone() const { return osadzone_; }

    static bool Pokaz(TWspolnota& wspolnota);

    TwoxGrid* sg = nullptr;
    QWidget* pPrawy = nullptr;
    QMenu* pm = nullptr;

protected:
    void showEvent(QShowEvent* event) override;

private:
    TLokal* wybrany() const;
    void odswiezWiersz();

    TWspolnota* w_ = nullptr;
    TeLokal_Naliczenia* osadzone_ = nullptr;
    bool pokazany_ = false;
};
