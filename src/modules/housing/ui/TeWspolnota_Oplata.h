#pragma once
// The fee-rate editor "Stawka opłaty we wspólnocie": the rate's rows on two pages, and on the
// page "Obliczanie" the single choices of what the fee is charged for and what multiplies it.
#include "ui/woxForm.h"

class QTabWidget;
class TStawkaOplat;
class TWoxCheckListBox;
class TwoxPropGrid;

class TeWspolnota_Oplata : public TwoxForm {
    Q_OBJECT
public:
    Q_INVOKABLE explicit TeWspolnota_Oplata(QWidget* owner = nullptr);

    void Wczytaj(TStawkaOplat* stawka);
    void bGotoweClick();
    // The ticked items into the rate's charging and multiplier.
    void ZapiszWybory();

    QTabWidget* pc = nullptr;
    TwoxPropGrid* gOplata = nullptr;
    TwoxPropGrid* gObliczanie = nullptr;
    TWoxCheckListBox* clNaliczanie = nullptr;
    TWoxCheckListBox* clMnoznik = nullptr;

private:
    void zaznaczWybory();
    void odswiezStrone();
    TStawkaOplat* s_ = nullptr;
    bool wypelniony_ = false;
    int strona_ = 0;
};

bool EdytujStawkeOplaty(TStawkaOplat& stawka);
