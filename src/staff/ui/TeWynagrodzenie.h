#pragma once
// "Wynagrodzenie": one bill with the settings of its contract that drive the computation, its
// own fields, the computed amounts, and the bill and its settlement as pages. A new bill is
// computed when the window opens; a stored one keeps its amounts until "Przelicz składniki".
#include "ui/woxForm.h"

class QTabWidget;
class TwoxEdge;
class TUmowa;
class TWynagrodzenie;
class TwoxPropGrid;

class TeWynagrodzenie : public TwoxForm {
    Q_OBJECT
public:
    Q_INVOKABLE explicit TeWynagrodzenie(QWidget* owner = nullptr);
    ~TeWynagrodzenie() override;

    static bool Pokaz(TWynagrodzenie& rachunek);
    void Ustaw(TWynagrodzenie* rachunek);
    void FormShow();
    void WypelnijObliczenie();
    // With a sender the user is asked first; the window's own run asks nothing.
    void bPrzeliczClick(bool zPytaniem);
    void bDrukujWykazClick();
    void PokazRozliczenie();

    QTabWidget* pc = nullptr;
    QWidget *tsWynagrodzenie = nullptr, *tsRachunek = nullptr, *tsRozliczenie2 = nullptr;
    TwoxPropGrid* uu = nullptr;
    TwoxPropGrid* ww = nullptr;
    TwoxPropGrid* oblicz = nullptr;
    // the bill's visualisation and the settlement page, in the program's browser
    TwoxEdge* edgeRachunek = nullptr;
    TwoxEdge* edgeRozliczenie = nullptr;

private:
    TWynagrodzenie* rachunek_ = nullptr;
    TUmowa* umowa_ = nullptr;
    bool wypelnione_ = false;
};
