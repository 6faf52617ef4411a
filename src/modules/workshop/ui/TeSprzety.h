#pragma once
// The equipment module "Sprzęt": every piece of equipment of the store by the main window's text
// filter, with details and guarantee columns on demand, new equipment, a new service order for
// the selected one and its repair history.
#include "ui/woxForm.h"

class QCheckBox;
class TSprzet;
class TwoxGrid;

class TeSprzety : public TwoxForm {
    Q_OBJECT
public:
    Q_INVOKABLE explicit TeSprzety(QWidget* owner = nullptr);

    Q_INVOKABLE void Refill();
    // The selected equipment; none cancels silently.
    TSprzet* Wybrany() const;
    void bNowyClick();
    void bZlecenieClick();
    void bHistoriaClick();
    // Writes both column options back and refills.
    void cbKolumnyClick();

    QCheckBox* cbSzczegoly = nullptr;
    QCheckBox* cbGwarancja = nullptr;
    TwoxGrid* sg = nullptr;

protected:
    void showEvent(QShowEvent* event) override;

private:
    bool pokazany_ = false;
};

// The grid of the equipment lists: the "kolor" cell of a row whose colour names a RAL colour
// gets a swatch in its right and bottom edges.
TwoxGrid* UtworzSiatkeSprzetu(QWidget* parent, int kolumnaKoloru);
