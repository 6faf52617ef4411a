#pragma once
// "Dostawy": the orders to suppliers of the window's own filter panel, newest first.
#include "ui/woxForm.h"

class QMenu;
class TWoxPanelFiltrow;
class TWoxPanelGrida;
class TWoxPanelObiektu;
class TwoxGrid;

class TeDostawy : public TwoxForm {
    Q_OBJECT
public:
    enum { zdLp, zdData, zdNumer, zdDostawca, zdDostawa, zdTerminD, zdNetto, zdBrutto, zdZaliczki, zdDoZaplaty, zdTermin, zdTresc };
    Q_INVOKABLE explicit TeDostawy(QWidget* owner = nullptr);
    ~TeDostawy() override;

    void Odswiez();
    void bNoweClick();
    void bZmienClick();
    void bDrukujZamowienieClick();
    void bDrukujWykazClick();

    TWoxPanelFiltrow* filtry = nullptr;
    // "Zmień", "Drukuj", "PDF", "Wyślij" and "Nowe zamówienie dostawy" on the current order
    TWoxPanelObiektu* WoxPanelObiektu1 = nullptr;
    // the printed list and the popup menu
    TWoxPanelGrida* panelGrida = nullptr;
    TwoxGrid* sg = nullptr;
    QMenu* pm = nullptr;

protected:
    void showEvent(QShowEvent* event) override;
};
