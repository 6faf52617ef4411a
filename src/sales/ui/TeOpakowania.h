#pragma once
// "Opakowania": the returnable-packaging cases by their state, with new cases (also from an
// invoice) and the debit and credit notes of their deposits.
#include "ui/woxForm.h"

class QTabBar;
class TwoxClickableLabel;
class TwoxGrid;
class TWoxPanelGrida;

class TeOpakowania : public TwoxForm {
    Q_OBJECT
public:
    Q_INVOKABLE explicit TeOpakowania(QWidget* owner = nullptr);
    ~TeOpakowania() override;

    void Odswiez();
    void bNowezRekiClick();
    void bNoweDoFakturyClick();
    void bPobierzKaucjeClick();
    void bZwrocKaucjeClick();

    QTabBar* ts = nullptr;
    TwoxGrid* sg = nullptr;
    TWoxPanelGrida* panelGrida = nullptr;
    TwoxClickableLabel *bNowezReki = nullptr, *bNoweDoFaktury = nullptr, *bPobierzKaucje = nullptr, *bZwrocKaucje = nullptr;

protected:
    void showEvent(QShowEvent* event) override;
};
