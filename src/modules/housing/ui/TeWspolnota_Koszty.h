#pragma once
// The window "Koszty wspólnoty": the cost invoices that carry one community's GUID, new ones,
// clones and full corrections, payments, correction notes and the cost documents window.
#include "ui/woxForm.h"

class QLineEdit;
class TFaKosztowa;
class TWoxBelkaFiltrujaca;
class TWspolnota;
class TwoxGrid;

class TeWspolnota_Koszty : public TwoxForm {
    Q_OBJECT
public:
    Q_INVOKABLE explicit TeWspolnota_Koszty(QWidget* owner = nullptr);

    void Ustaw(TWspolnota* wspolnota);
    Q_INVOKABLE void Refill();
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

    TWoxBelkaFiltrujaca* belka = nullptr;
    QLineEdit* eFiltr = nullptr;
    TwoxGrid* sg = nullptr;

protected:
    void showEvent(QShowEvent* event) override;

private:
    TFaKosztowa* wybrany();
    TWspolnota* w_ = nullptr;
    bool pokazany_ = false;
};
