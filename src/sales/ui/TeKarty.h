#pragma once
// "Karty płatnicze": the card and BLIK payments of the main window's period and text filter.
#include "ui/woxForm.h"

class TwoxClickableLabel;
class TwoxGrid;

class TeKarty : public TwoxForm {
    Q_OBJECT
public:
    enum { kpLp, kpData, kpBrand, kpNumer, kpOpis, kpKwota, kpWaluta, kpRozliczono, kpWyciag, kpProwizja };
    Q_INVOKABLE explicit TeKarty(QWidget* owner = nullptr);
    ~TeKarty() override;

    Q_INVOKABLE void Refill();
    void bPlatnoscKartaClick();
    void Patnodofaktury1Click();
    void miZmienClick();
    void miDrukujWykazClick();

    TwoxGrid* sg = nullptr;
    TwoxClickableLabel *bPlatnoscKarta = nullptr, *lbWiecej = nullptr;

protected:
    void showEvent(QShowEvent* event) override;
};
