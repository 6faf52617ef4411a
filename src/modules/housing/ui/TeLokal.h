#pragma once
// The premises editor "Lokal": the premises' place in its community, areas, shares, fixed
// advances and rent, delivery preferences and online access on property pages, the occupant's
// party data, the account statement with running balances, remarks and the premises' meters.
#include "ui/woxForm.h"

class QLabel;
class QPlainTextEdit;
class QPushButton;
class QTabWidget;
class TLokal;
class TWoxBelkaFiltrujaca;
class TWoxPanelDane;
class TwoxGrid;
class TwoxPropGrid;
class TwoxTempList;

class TeLokal : public TwoxForm {
    Q_OBJECT
public:
    Q_INVOKABLE explicit TeLokal(QWidget* owner = nullptr);
    ~TeLokal() override;

    void Wczytaj(TLokal* lokal);
    TLokal* Lokal() const { return l_; }
    void bGotoweClick();
    void bNoweHasloClick();
    void WypelnijKartoteke();
    void bWykazRozliczenClick();
    void WypelnijLiczniki();
    void bNowyLicznikClick();
    void bEdycjaLicznikaClick();

    // The editor for the premises, shown modally; True when closed with "Gotowe".
    static bool Edytuj(TLokal& lokal);

    QLabel* lWspolnota = nullptr;
    QTabWidget* pc = nullptr;
    TwoxPropGrid* uLokal = nullptr;
    TwoxPropGrid* uPowierzchnia = nullptr;
    TwoxPropGrid* uUdzialy = nullptr;
    TwoxPropGrid* uOplaty = nullptr;
    TwoxPropGrid* uNaliczenia = nullptr;
    TWoxPanelDane* panelDane = nullptr;
    TWoxBelkaFiltrujaca* belka = nullptr;
    TwoxGrid* sgR = nullptr;
    QPlainTextEdit* mUwagi = nullptr;
    TwoxGrid* sgLiczniki = nullptr;
    QPushButton* bGotowe = nullptr;

private:
    void przebudujNaliczanie();
    TLokal* l_ = nullptr;
    TwoxTempList* kartoteka_ = nullptr;
    TwoxTempList* liczniki_ = nullptr;
};
