#pragma once
// The tyre storage module "Opony": the orders of the store on the tabs in storage, due for
// release and all; new, edit, delete, continuation, receipt, labels and the list print.
#include "core/woxHTML.h"
#include "core/woxTypes.h"
#include "ui/woxForm.h"

class QMenu;
class QTabBar;
class TZlecenieOpon;
class TwoxClickableLabel;
class TwoxGrid;
class TwoxTempList;

class TeOpony : public TwoxForm {
    Q_OBJECT
public:
    Q_INVOKABLE explicit TeOpony(QWidget* owner = nullptr);
    ~TeOpony() override;

    Q_INVOKABLE void Refill();
    // The selected order; with none selected the user is told to select one.
    TZlecenieOpon* Wybrane() const;
    void bNowaClick();
    void bEdytujClick();
    void bUsunClick();
    void bDuplikujClick();
    void bKwitClick();
    void bEtykietyClick();
    void bWykazClick();
    void GetStanModulu(TPodsumowanieModulu& rec) override;

    QTabBar* ts = nullptr;
    TwoxGrid* sg = nullptr;
    QMenu* pm = nullptr;
    TwoxClickableLabel* bNowa = nullptr;
    TwoxClickableLabel* bEtykiety = nullptr;
    TwoxClickableLabel* bDuplikuj = nullptr;

protected:
    void showEvent(QShowEvent* event) override;

private:
    TwoxTempList* lista_ = nullptr;
    bool pokazany_ = false;
};

// Which tab takes an order: 0 "w przechowaniu", 1 "do wydania", 2 "wszystko".
bool ZlecenieOponNaZakladce(const TZlecenieOpon& zlecenie, int zakladka);
// The row colour of an order (Windows colour number; clNone for the grid's own).
TColor KolorZleceniaOpon(const TZlecenieOpon& zlecenie, TDateTime dzis);
