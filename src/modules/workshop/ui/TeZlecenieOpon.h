#pragma once
// The tyre storage order window "Komplet opon": the order's fields, its customer and its tyres;
// new tyres (a first one may stand for a set of four), the vehicle link and the attachments.
#include "ui/woxForm.h"

class TOpona;
class TWoxPanelDane;
class TZlecenieOpon;
class TwoxClickableLabel;
class TwoxGrid;
class TwoxPropGrid;

class TeZlecenieOpon : public TwoxForm {
    Q_OBJECT
public:
    Q_INVOKABLE explicit TeZlecenieOpon(QWidget* owner = nullptr);

    void Wczytaj(TZlecenieOpon* zlecenie);
    void WypelnijOpony();
    void bOponkaClick();
    void bSamochodClick();
    void bZalacznikiClick();
    void bGotoweClick();
    static bool Edytuj(TZlecenieOpon& zlecenie);

    TwoxPropGrid* uf = nullptr;
    TWoxPanelDane* frame = nullptr;
    TwoxGrid* sg = nullptr;
    TwoxClickableLabel* bOponka = nullptr;
    TwoxClickableLabel* bSamochod = nullptr;
    TwoxClickableLabel* bZalaczniki = nullptr;

private:
    void wierszeWlasciwosci();
    TZlecenieOpon* zlecenie_ = nullptr;
};

// A tyre just added with "komplet 4 opon" becomes the front-left one and three copies follow
// it for the other positions.
void RozwinKomplet4(TZlecenieOpon& zlecenie, TOpona& opona);
