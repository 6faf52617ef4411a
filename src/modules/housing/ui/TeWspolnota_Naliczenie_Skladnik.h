#pragma once
// The component window "Składnik naliczenia": one component of a charge, its kind changed
// from the list of component kinds.
#include "ui/woxForm.h"

class TSkladnik;
class TwoxPropGrid;

class TeWspolnota_Naliczenie_Skladnik : public TwoxForm {
    Q_OBJECT
public:
    Q_INVOKABLE explicit TeWspolnota_Naliczenie_Skladnik(QWidget* owner = nullptr);

    void Wczytaj(TSkladnik* skladnik);
    void bZmienTypClick();
    void bGotoweClick();
    TSkladnik* Skladnik() const { return s_; }

    // The window for the component; True when closed with "Gotowe".
    static bool Pokaz(TSkladnik& skladnik);

    TwoxPropGrid* g = nullptr;

private:
    TSkladnik* s_ = nullptr;
};
