#pragma once
// The vehicle's history "Historia pojazdu": its repair orders of the period with their lines,
// modal or embedded in the vehicle window's page.
#include "ui/woxForm.h"

class QLabel;
class TPojazd;
class TWoxBelkaFiltrujaca;
class TwoxGrid;

class TePojazd_Historia : public TwoxForm {
    Q_OBJECT
public:
    Q_INVOKABLE explicit TePojazd_Historia(QWidget* owner = nullptr);

    void UstawPojazd(TPojazd* pojazd);
    Q_INVOKABLE void Refill();
    void sgClick();
    static void Pokaz(TPojazd& pojazd);

    TWoxBelkaFiltrujaca* belka = nullptr;
    QLabel* lbSamochod = nullptr;
    TwoxGrid* sg = nullptr;
    TwoxGrid* sgDolny = nullptr;

private:
    TPojazd* pojazd_ = nullptr;
};

// Embeds the history of the vehicle in the page, or refills the one already there.
void PokazHistorieWZakladce(QWidget* strona, TPojazd* pojazd);
