#pragma once
// "Numerowanie i ceny dla dokumentów": every numbering series of the program in the list grid
// with its prefix, pattern, today's suffix and price type; invalid formats are marked, a
// double click edits and Space shows the series' next number.
#include "ui/woxForm.h"

class QAction;
class QMenu;
class TNumerowanie;
class TWoxPanelGrida;
class TwoxClickableLabel;
class TwoxGrid;

class TeNumerowania : public TwoxForm {
    Q_OBJECT
public:
    explicit TeNumerowania(QWidget* owner = nullptr);

    void FormShow();
    void sgNDblClick();
    void PokazKolejnyNumer();
    void WypelnijNumerowania();
    TNumerowanie* WybraneNumerowanie() const;

    TwoxClickableLabel* bZmien = nullptr;
    TWoxPanelGrida* panelGrida = nullptr;
    TwoxGrid* sgN = nullptr;
    QMenu* pm = nullptr;
    QAction* miZmien = nullptr;
    QAction* miKolejnyNumer = nullptr;
};

// Control-panel applets have no counterpart here: the user is told so.
void UruchomAplet(const QString& Applet);
void UstawieniaODBC();
