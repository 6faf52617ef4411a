#pragma once
// The media-price editor "Stawka za media": one price list's rows and "Gotowe".
#include "ui/woxForm.h"

class TStawkaZaMedia;
class TwoxPropGrid;

class TeWspolnota_Stawka : public TwoxForm {
    Q_OBJECT
public:
    Q_INVOKABLE explicit TeWspolnota_Stawka(QWidget* owner = nullptr);

    void Wczytaj(TStawkaZaMedia* stawka);
    void bGotoweClick();

    TwoxPropGrid* g = nullptr;
};

bool EdytujStawkeZaMedia(TStawkaZaMedia& stawka);
