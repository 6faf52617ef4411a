#pragma once
// The window "Faktury do naliczeń wspólnoty": the invoices one community issued for its
// charges, their edit, print, mail and payment, and a correction in the community's own
// number sequence.
#include "modules/housing/ui/woxWspolnotaOknoListy.h"

class TFaktura;
class TWspolnota;

class TeWspolnota_Faktury : public TWspolnotaOknoListy {
    Q_OBJECT
public:
    Q_INVOKABLE explicit TeWspolnota_Faktury(QWidget* owner = nullptr);

    Q_INVOKABLE void Refill() override;
    void bZmienClick();
    void bZaplataClick();
    void bDrukujClick();
    void bWyslijClick();
    void bKorektaClick();
    void bWykazClick();

    // The window for the community; True when closed with OK.
    static bool Pokaz(TWspolnota& wspolnota);

protected:
    // The invoices still kept in the community's own list move to the store first.
    void PrzedPierwszymWypelnieniem() override;

private:
    TFaktura* wybrana();
};
