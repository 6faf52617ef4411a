#pragma once
// The wizard "Instalacja i wymiana liczników": one series of identical meters of a kind for the
// ticked premises of a community; a premises' meter of that kind in service is recorded as
// replaced on the installation date.
#include "ui/woxForm.h"

class QLabel;
class QPlainTextEdit;
class QPushButton;
class TWoxCheckListBox;
class TWoxLabel;
class TWspolnota;
class TwoxCalcEdit;
class TwoxDateEdit;
class TwoxEdit;
class TwoxWizard;

class TeWspolnota_Liczniki_Instalacja : public TwoxForm {
    Q_OBJECT
public:
    Q_INVOKABLE explicit TeWspolnota_Liczniki_Instalacja(QWidget* owner = nullptr);

    // Fills the fields and the premises for the community and the kind (1, 2 or 3).
    void Ustaw(TWspolnota* wspolnota, int rodzaj);
    void Podsumuj();
    // The check before leaving a page; raises to keep it.
    void SprawdzStrone(int strona);
    // The final question and the installation.
    void Wykonaj();

    // The wizard for the community and kind, shown modally; True when closed with OK.
    static bool Pokaz(TWspolnota& wspolnota, int rodzaj);

    TwoxWizard* wiz = nullptr;
    QLabel* lbWspolnotaRodzaj = nullptr;
    TwoxDateEdit* eData = nullptr;
    TwoxEdit* eProducent = nullptr;
    TwoxEdit* eTyp = nullptr;
    TwoxDateEdit* eLegalizacjaDo = nullptr;
    TwoxEdit* eJednostka = nullptr;
    TWoxCheckListBox* lbLokale = nullptr;
    QLabel* lbPodsumowanie = nullptr;
    QPlainTextEdit* mGotowe = nullptr;
    QPushButton* bWstecz = nullptr;
    QPushButton* bDalej = nullptr;
    TWoxLabel* lbPostep = nullptr;
    int Wymienionych = 0;
    int Nowych = 0;

private:
    TWspolnota* w_ = nullptr;
    int rodzaj_ = 0;
};
