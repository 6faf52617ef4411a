#pragma once
// The community editor "Wspólnota": six pages of property rows over the community and its
// party record; "Gotowe" refuses a community without a name or with another one's name.
#include "ui/woxForm.h"

class QLabel;
class QPushButton;
class QTabWidget;
class TWspolnota;
class TwoxPropGrid;

class TeWspolnota : public TwoxForm {
    Q_OBJECT
public:
    Q_INVOKABLE explicit TeWspolnota(QWidget* owner = nullptr);

    void Wczytaj(TWspolnota* wspolnota);
    void bGotoweClick();
    void lZmienDaneClick();
    // Builds the rows of every page again from the community.
    void Przebuduj();

    QTabWidget* pc = nullptr;
    TwoxPropGrid* gWspolnota = nullptr;
    TwoxPropGrid* gKontakty = nullptr;
    TwoxPropGrid* gRozliczenia = nullptr;
    TwoxPropGrid* gFakturowanie = nullptr;
    TwoxPropGrid* gRegon = nullptr;
    TwoxPropGrid* gPodsumowanie = nullptr;
    QPushButton* bGotowe = nullptr;

private:
    TWspolnota* w_ = nullptr;
    bool wypelniony_ = false;
};

// The editor for the community; True when closed with "Gotowe".
bool EdytujWspolnote(TWspolnota& wspolnota);
