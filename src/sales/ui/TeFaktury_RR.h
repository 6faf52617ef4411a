#pragma once
// "Faktury RR": the register of RR invoices of the period with, for the selected one, its lines
// and its promotion-fund charges; new invoices, payments, fund charges, corrections, printing.
#include "ui/woxForm.h"

class QTabBar;
class TwoxClickableLabel;
class TwoxGrid;

class TeFaktury_RR : public TwoxForm {
    Q_OBJECT
public:
    enum { frLp, frNumer, frData, frRolnik, frPESEL, frDowod, frZZP, frBrutto, frFPNalezne, frFPNaliczone, frPoPotraceniu,
           frDoZaplaty, frPlatnosc, frTermin, frDostawa, frDnia, frWaga, frTresc };

    Q_INVOKABLE explicit TeFaktury_RR(QWidget* owner = nullptr);
    ~TeFaktury_RR() override;

    Q_INVOKABLE void Refill();
    void sgClick();
    void bNowaClick();
    void bRozliczenieZaplatyClick();
    void bNaliczFunduszeClick();
    void miDrukujClick();
    void miKorektaClick();
    void miEdytujClick();
    void miDrukujWykazClick();

    QTabBar* tc = nullptr;
    TwoxGrid *sg = nullptr, *sgDolny = nullptr, *sgFundusze = nullptr;
    TwoxClickableLabel *bNowa = nullptr, *bRozliczenieZaplaty = nullptr, *bNaliczFundusze = nullptr;

protected:
    void showEvent(QShowEvent* event) override;

private:
    bool pokazany_ = false;
};

// The farm-purchase modules and the card payments, deliveries, packaging and school payments
// lists as module windows (program start).
void ZarejestrujOknoFakturRR();
