#pragma once
// The window "Dokumenty wspólnoty": the letters and other documents of one community, sent
// in its own name or to one of its premises, and new ones of either kind.
#include "modules/housing/ui/woxWspolnotaOknoListy.h"

class TWspolnota;

class TeWspolnota_Dokumenty : public TWspolnotaOknoListy {
    Q_OBJECT
public:
    Q_INVOKABLE explicit TeWspolnota_Dokumenty(QWidget* owner = nullptr);

    Q_INVOKABLE void Refill() override;
    void bNowyClick();
    void bDlaLokaluClick();

    static bool Pokaz(TWspolnota& wspolnota);
};
