#pragma once
// The window "Koszty wspólnoty": the cost invoices that carry one community's GUID, new ones,
// clones and full corrections, payments, correction notes and the cost documents window.
#include "modules/housing/ui/woxWspolnotaOknoListy.h"

class TFaKosztowa;
class TWspolnota;

class TeWspolnota_Koszty : public TWspolnotaOknoListy {
    Q_OBJECT
public:
    Q_INVOKABLE explicit TeWspolnota_Koszty(QWidget* owner = nullptr);

    Q_INVOKABLE void Refill() override;
    void bNowyClick();
    void bSklonujClick();
    void bKorektaClick();
    void bZmienClick();
    void bDrukujClick();
    void bRozliczClick();
    void bNotaClick();
    void bWykazClick();
    void bDokumentyClick();

    static bool Pokaz(TWspolnota& wspolnota);

private:
    TFaKosztowa* wybrany();
};
